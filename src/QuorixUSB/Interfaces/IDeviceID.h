#pragma once
// The identity of a USB device.

class IDeviceID
{
public:
    virtual ~IDeviceID() = default;
};
