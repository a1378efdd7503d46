#include "platforms/LogindSleepWatcher.h"

#include <QString>

namespace {
const char *const kLogindService = "org.freedesktop.login1";
const char *const kLogindPath = "/org/freedesktop/login1";
const char *const kLogindManager = "org.freedesktop.login1.Manager";
} // namespace

LogindSleepWatcher::LogindSleepWatcher(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
{
    if (!bus.isConnected())
        return;
    // Naming the service makes the bus deliver the signal from the name's
    // owner only.
    QDBusConnection connection(bus);
    m_watching = connection.connect(QString::fromLatin1(kLogindService), QString::fromLatin1(kLogindPath),
                                    QString::fromLatin1(kLogindManager), QStringLiteral("PrepareForSleep"), this,
                                    SLOT(handlePrepareForSleep(bool)));
}

void LogindSleepWatcher::handlePrepareForSleep(bool start)
{
    if (start)
        emit goingToSleep();
    else
        emit wokeUp();
}
