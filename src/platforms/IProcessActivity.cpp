#include "platforms/IProcessActivity.h"

#include "platforms/LinuxProcessActivity.h"

#include <QDBusConnection>

namespace {
IProcessActivity *g_installed = nullptr;
} // namespace

IProcessActivity *IProcessActivity::instance()
{
    if (g_installed)
        return g_installed;
    // Never deleted: an activity is held for the rest of the process and the
    // session bus drops it when the process's connection closes.
    static IProcessActivity *const sessionBusActivity = new LinuxProcessActivity(QDBusConnection::sessionBus());
    return sessionBusActivity;
}

void IProcessActivity::setInstance(IProcessActivity *activity)
{
    g_installed = activity;
}
