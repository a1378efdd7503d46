#include "platforms/ISerialPortDiscovery.h"

#include "platforms/LinuxSerialPortDiscovery.h"

namespace {
ISerialPortDiscovery *g_installedSerialPortDiscovery = nullptr;
} // namespace

ISerialPortDiscovery *ISerialPortDiscovery::instance()
{
    if (g_installedSerialPortDiscovery)
        return g_installedSerialPortDiscovery;
    static LinuxSerialPortDiscovery linuxDiscovery;
    return &linuxDiscovery;
}

void ISerialPortDiscovery::setInstance(ISerialPortDiscovery *discovery)
{
    g_installedSerialPortDiscovery = discovery;
}
