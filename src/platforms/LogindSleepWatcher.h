#pragma once
// Hears the login manager's PrepareForSleep signal on the system bus: true
// just before the machine sleeps, false once it has woken. Only the owner of
// the login manager's bus name is listened to. Where the bus is not
// connected or no login manager runs, nothing is ever emitted.

#include <QDBusConnection>
#include <QObject>

class LogindSleepWatcher : public QObject
{
    Q_OBJECT

public:
    explicit LogindSleepWatcher(const QDBusConnection &bus, QObject *parent = nullptr);

    bool isWatching() const { return m_watching; }

signals:
    void goingToSleep();
    void wokeUp();

private slots:
    void handlePrepareForSleep(bool start);

private:
    bool m_watching = false;
};
