#include "platforms/IGlobalKeyPressEventTracker.h"

#include "platforms/GlobalKeyPressEventTrackerLinux.h"

namespace {
IGlobalKeyPressEventTracker *g_installedKeyTracker = nullptr;
} // namespace

IGlobalKeyPressEventTracker::IGlobalKeyPressEventTracker(QObject *parent)
    : QObject(parent)
{
}

IGlobalKeyPressEventTracker *IGlobalKeyPressEventTracker::getSingleton()
{
    if (g_installedKeyTracker)
        return g_installedKeyTracker;
    static GlobalKeyPressEventTrackerLinux platformTracker;
    return &platformTracker;
}

void IGlobalKeyPressEventTracker::setSingleton(IGlobalKeyPressEventTracker *tracker)
{
    g_installedKeyTracker = tracker;
}

void IGlobalKeyPressEventTracker::enableKeyboardShotcuts(bool enabled)
{
    m_keyboardShortcutsEnabled = enabled;
}

bool IGlobalKeyPressEventTracker::keyboardShortcutsEnabled() const
{
    return m_keyboardShortcutsEnabled;
}
