#pragma once

#include "platforms/ISerialPortDiscovery.h"

#include <string>
#include <vector>

// Finds the serial ports of USB devices through sysfs: each
// <root>/class/tty/<name>/device is followed up its parents to the first level
// that carries idVendor or idProduct; the port is "/dev/<name>". The
// deployment's extra serial port (clsDeploymentSettings::KEY_EXTRA_SERIAL_PORT,
// read at each call) follows while it is a character device and not one of
// those already listed: its USB ids cannot be read, so it is taken to be the
// device asked for.
class LinuxSerialPortDiscovery : public ISerialPortDiscovery
{
public:
    // sysfsRoot: "/sys" on a real system; tests pass a folder laid out alike.
    explicit LinuxSerialPortDiscovery(std::string sysfsRoot = "/sys", std::string devRoot = "/dev");

    std::vector<std::string> serialPorts(uint16_t vendorId, uint16_t productId) override;

private:
    // The ports sysfs shows under a USB device with these ids.
    std::vector<std::string> usbSerialPorts(uint16_t vendorId, uint16_t productId) const;

    std::string m_sysfsRoot;
    std::string m_devRoot;
};
