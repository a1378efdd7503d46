/*
 * Claims the login manager's name over a connection of its own and sends the sleep signal through
 * it. The constructor connects first and then registers; m_ready holds whether both worked, and
 * prepareForSleep sends nothing without it.
 */
#include "support/StandInLogind.h"

#include <atomic>

namespace {
const char *const kLogindService = "org.freedesktop.login1";
const char *const kLogindPath = "/org/freedesktop/login1";
const char *const kLogindManager = "org.freedesktop.login1.Manager";

QString nextConnectionName()
{
    // connectToBus returns the existing connection for a name already in use, so each instance
    // counts up: -1, then -2.
    static std::atomic<int> count{0};
    return QStringLiteral("qxtest-standin-logind-%1").arg(++count);
}
} // namespace

StandInLogind::StandInLogind(const QString &busAddress)
    : m_connectionName(nextConnectionName())
    , m_bus(QDBusConnection::connectToBus(busAddress, m_connectionName))
{
    m_ready = m_bus.isConnected() && m_bus.registerService(QString::fromLatin1(kLogindService));
}

StandInLogind::~StandInLogind()
{
    QDBusConnection::disconnectFromBus(m_connectionName);
}

bool StandInLogind::prepareForSleep(bool start)
{
    return m_ready && m_bus.send(prepareForSleepSignal(start));
}

QDBusMessage StandInLogind::prepareForSleepSignal(bool start)
{
    QDBusMessage signal = QDBusMessage::createSignal(
        QString::fromLatin1(kLogindPath), QString::fromLatin1(kLogindManager), QStringLiteral("PrepareForSleep"));
    signal << start;
    return signal;
}
