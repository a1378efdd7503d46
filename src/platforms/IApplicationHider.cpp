#include "platforms/IApplicationHider.h"

#include "platforms/LinuxApplicationHider.h"

namespace {
IApplicationHider *g_installedApplicationHider = nullptr;
} // namespace

IApplicationHider *IApplicationHider::instance()
{
    if (g_installedApplicationHider)
        return g_installedApplicationHider;
    static LinuxApplicationHider linuxHider;
    return &linuxHider;
}

void IApplicationHider::setInstance(IApplicationHider *hider)
{
    g_installedApplicationHider = hider;
}
