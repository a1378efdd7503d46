/*
 * Stores the identity as given, keeping only the serial's pointer.
 */
#include "QuorixUSB/Implementations/deviceidhid.h"

DeviceIDHID::DeviceIDHID(uint16_t vendorId, uint16_t productId, const wchar_t *serial)
    : m_vendorId(vendorId)
    , m_productId(productId)
    , m_serial(serial)
{
}
