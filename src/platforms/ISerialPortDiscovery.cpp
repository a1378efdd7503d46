#include "platforms/ISerialPortDiscovery.h"

#include "platforms/LinuxSerialPortDiscovery.h"

#include <atomic>

namespace {
// Read on the threads that enumerate bases.
std::atomic<ISerialPortDiscovery *> g_installedSerialPortDiscovery{nullptr};
} // namespace

ISerialPortDiscovery *ISerialPortDiscovery::instance()
{
    if (ISerialPortDiscovery *installed = g_installedSerialPortDiscovery.load())
        return installed;
    static LinuxSerialPortDiscovery linuxDiscovery;
    return &linuxDiscovery;
}

void ISerialPortDiscovery::setInstance(ISerialPortDiscovery *discovery)
{
    g_installedSerialPortDiscovery = discovery;
}
