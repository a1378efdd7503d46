#include "platforms/IAppLauncher.h"

#include "platforms/LinuxAppLauncher.h"

namespace {
IAppLauncher *g_installedAppLauncher = nullptr;
} // namespace

IAppLauncher *IAppLauncher::instance()
{
    if (g_installedAppLauncher)
        return g_installedAppLauncher;
    static LinuxAppLauncher linuxLauncher;
    return &linuxLauncher;
}

void IAppLauncher::setInstance(IAppLauncher *launcher)
{
    g_installedAppLauncher = launcher;
}
