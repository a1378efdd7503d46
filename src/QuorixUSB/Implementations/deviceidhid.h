#pragma once
// A USB HID device identity: vendor, product and an optional serial text.

#include "QuorixUSB/Interfaces/IDeviceID.h"

#include <cstdint>

class DeviceIDHID : public IDeviceID
{
public:
    static constexpr uint16_t kGen1VendorId = 0x1881;
    static constexpr uint16_t kGen1ProductId = 0x0150;

    // serial may be null; it is not copied and must outlive the identity.
    DeviceIDHID(uint16_t vendorId, uint16_t productId, const wchar_t *serial = nullptr);
    ~DeviceIDHID() override = default;

    uint16_t vendorId() const { return m_vendorId; }
    uint16_t productId() const { return m_productId; }
    const wchar_t *serial() const { return m_serial; }

private:
    uint16_t m_vendorId;
    uint16_t m_productId;
    const wchar_t *m_serial;
};
