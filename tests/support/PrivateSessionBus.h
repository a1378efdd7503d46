#pragma once
// A private session bus for one test: its own dbus-daemon on a socket in a
// temporary folder, with no service files (nothing is started on demand).
// The daemon is killed when the object goes.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class PrivateSessionBus
{
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    // Starts the daemon and waits for its address; false with error() set
    // when it cannot run.
    bool start();
    void stop();

    QString address() const { return m_address; }
    QString error() const { return m_error; }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QString m_error;
};
