#pragma once

#include "platforms/ISerialPortDiscovery.h"

#include <string>

// Finds the serial ports of USB devices through sysfs: each
// <root>/class/tty/<name>/device is followed up its parents to the first level
// that carries idVendor or idProduct; the port is "/dev/<name>".
class LinuxSerialPortDiscovery : public ISerialPortDiscovery
{
public:
    // sysfsRoot: "/sys" on a real system; tests pass a folder laid out alike.
    explicit LinuxSerialPortDiscovery(std::string sysfsRoot = "/sys", std::string devRoot = "/dev");

    std::vector<std::string> serialPorts(uint16_t vendorId, uint16_t productId) override;

private:
    std::string m_sysfsRoot;
    std::string m_devRoot;
};
