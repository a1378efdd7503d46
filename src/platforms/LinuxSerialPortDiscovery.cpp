#include "platforms/LinuxSerialPortDiscovery.h"

#include "config/clsDeploymentSettings.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <utility>

#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>

namespace {

// A USB id file holds four hex digits and a newline.
bool readSysfsHexId(const std::string &file, uint16_t *value)
{
    std::ifstream in(file);
    std::string text;
    if (!in || !(in >> text))
        return false;
    errno = 0;
    char *end = nullptr;
    const unsigned long parsed = std::strtoul(text.c_str(), &end, 16);
    if (errno != 0 || end == text.c_str() || *end != '\0' || parsed > 0xFFFF)
        return false;
    *value = static_cast<uint16_t>(parsed);
    return true;
}

std::string parentFolder(const std::string &path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return std::string();
    return path.substr(0, slash);
}

// Walks from the tty's device up its parents; stops at the first level where
// either id is found, or at the top of the device tree.
bool usbIdsOfTtyDevice(const std::string &deviceLink, const std::string &stopAt, uint16_t *vendorId,
                       uint16_t *productId)
{
    char resolved[PATH_MAX];
    if (!::realpath(deviceLink.c_str(), resolved))
        return false;
    for (std::string level = resolved; level.size() > stopAt.size() && level.compare(0, stopAt.size(), stopAt) == 0;
         level = parentFolder(level)) {
        const bool hasVendor = readSysfsHexId(level + "/idVendor", vendorId);
        const bool hasProduct = readSysfsHexId(level + "/idProduct", productId);
        if (hasVendor || hasProduct)
            return hasVendor && hasProduct;
    }
    return false;
}

std::string serialDiscoveryResolvedPath(const std::string &path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

// The configured port, when it names a character device that is not one of
// `listed` under another name (a by-id link of a port sysfs found).
void serialDiscoveryAppendExtraPort(std::vector<std::string> &listed)
{
    const std::string extra = clsDeploymentSettings::value(clsDeploymentSettings::KEY_EXTRA_SERIAL_PORT).toStdString();
    if (extra.empty())
        return;
    struct stat info;
    if (::stat(extra.c_str(), &info) != 0 || !S_ISCHR(info.st_mode))
        return;
    const std::string target = serialDiscoveryResolvedPath(extra);
    for (const std::string &port : listed) {
        if (port == extra || (!target.empty() && serialDiscoveryResolvedPath(port) == target))
            return;
    }
    listed.push_back(extra);
}

} // namespace

LinuxSerialPortDiscovery::LinuxSerialPortDiscovery(std::string sysfsRoot, std::string devRoot)
    : m_sysfsRoot(std::move(sysfsRoot))
    , m_devRoot(std::move(devRoot))
{
}

std::vector<std::string> LinuxSerialPortDiscovery::serialPorts(uint16_t vendorId, uint16_t productId)
{
    std::vector<std::string> ports = usbSerialPorts(vendorId, productId);
    serialDiscoveryAppendExtraPort(ports);
    return ports;
}

std::vector<std::string> LinuxSerialPortDiscovery::usbSerialPorts(uint16_t vendorId, uint16_t productId) const
{
    std::vector<std::string> ports;
    const std::string ttyClass = m_sysfsRoot + "/class/tty";
    char rootResolved[PATH_MAX];
    if (!::realpath(m_sysfsRoot.c_str(), rootResolved))
        return ports;
    const std::string stopAt = rootResolved;

    DIR *dir = ::opendir(ttyClass.c_str());
    if (!dir)
        return ports;
    std::vector<std::string> names;
    while (dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());

    for (const std::string &name : names) {
        const std::string deviceLink = ttyClass + "/" + name + "/device";
        struct stat info;
        if (::stat(deviceLink.c_str(), &info) != 0)
            continue; // virtual terminals have no device
        uint16_t foundVendor = 0;
        uint16_t foundProduct = 0;
        if (usbIdsOfTtyDevice(deviceLink, stopAt, &foundVendor, &foundProduct) && foundVendor == vendorId
            && foundProduct == productId)
            ports.push_back(m_devRoot + "/" + name);
    }
    return ports;
}
