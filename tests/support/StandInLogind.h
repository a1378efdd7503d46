#pragma once
// A stand-in of the login manager on a private bus put in the system bus's
// place: it owns the login manager's bus name and sends PrepareForSleep on
// demand, true just before a sleep and false after the wake, as the login
// manager does.
//
//     PrivateSessionBus bus;
//     ASSERT_TRUE(bus.start());
//     StandInLogind logind(bus.address());
//     ASSERT_TRUE(logind.isReady());
//     logind.prepareForSleep(true);

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

class StandInLogind
{
public:
    explicit StandInLogind(const QString &busAddress);
    ~StandInLogind();
    StandInLogind(const StandInLogind &) = delete;
    StandInLogind &operator=(const StandInLogind &) = delete;

    // Connected to the bus and owner of the login manager's name.
    bool isReady() const { return m_ready; }
    // Sends the signal; false when the bus did not take it.
    bool prepareForSleep(bool start);

    // The signal as the login manager sends it, for a sender of any name.
    static QDBusMessage prepareForSleepSignal(bool start);

private:
    QString m_connectionName;
    QDBusConnection m_bus;
    bool m_ready = false;
};
