#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Finds the serial ports of attached USB devices. One implementation is
// selected for the whole process; tests install one that lists a pty.
class ISerialPortDiscovery
{
public:
    virtual ~ISerialPortDiscovery() = default;

    // Device paths ("/dev/ttyACM0") of the serial ports whose USB device has
    // these ids, in a stable order; empty when there are none.
    virtual std::vector<std::string> serialPorts(uint16_t vendorId, uint16_t productId) = 0;

    // The process-wide service: the one installed with setInstance, else the
    // Linux one.
    static ISerialPortDiscovery *instance();
    // Installs a service (not owned); null goes back to the Linux one.
    static void setInstance(ISerialPortDiscovery *discovery);
};
