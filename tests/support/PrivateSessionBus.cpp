/*
 * Runs a dbus-daemon of the test's own and learns the address it listens on. start() writes a
 * configuration into the temporary folder, launches the daemon with it and reads one line of its
 * standard output into m_address. A step that fails leaves its reason in m_error, and stop() kills
 * the process, from the destructor at the latest.
 */
#include "support/PrivateSessionBus.h"

#include <QFile>
#include <QStandardPaths>

namespace {
// Generous: the daemon starts in milliseconds, but test machines are loaded.
constexpr int kStartWaitMs = 30000;

// Builds the bus configuration: sockets go into socketDir, and the policy lets any client own any
// name and send to any destination.
QByteArray configFor(const QString &socketDir)
{
    // The folder path is escaped because it becomes XML text; a plain & in it would make the file
    // malformed.
    return QByteArrayLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig>\n"
                             "  <type>session</type>\n"
                             "  <listen>unix:dir=")
           + socketDir.toHtmlEscaped().toUtf8()
           + QByteArrayLiteral("</listen>\n"
                               "  <auth>EXTERNAL</auth>\n"
                               "  <policy context=\"default\">\n"
                               "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                               "    <allow eavesdrop=\"true\"/>\n"
                               "    <allow own=\"*\"/>\n"
                               "  </policy>\n"
                               "</busconfig>\n");
}
} // namespace

PrivateSessionBus::PrivateSessionBus() = default;

PrivateSessionBus::~PrivateSessionBus()
{
    stop();
}

bool PrivateSessionBus::start()
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) {
        m_error = QStringLiteral("dbus-daemon not found; run scripts/install-deps");
        return false;
    }
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder for the bus");
        return false;
    }
    const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write(configFor(m_dir.path())) < 0) {
        m_error = QStringLiteral("cannot write ") + config;
        return false;
    }
    // Closing flushes QFile's buffer, so the daemon, started next, finds the whole configuration
    // on disk.
    file.close();

    // Warnings on standard error stay out of the channel the address is read from, and can be
    // quoted if no address comes.
    m_daemon.setProcessChannelMode(QProcess::SeparateChannels);
    // With --nofork the daemon remains the process QProcess started, so kill() in stop() reaches
    // it.
    m_daemon.start(daemon, {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                            QStringLiteral("--print-address=1"), QStringLiteral("--nopidfile")});
    if (!m_daemon.waitForStarted(kStartWaitMs)) {
        m_error = QStringLiteral("dbus-daemon did not start: ") + m_daemon.errorString();
        return false;
    }
    // Output may arrive in pieces, so this loops until a full line is there. Each wait has its own
    // 30 seconds, and a daemon that exits early ends the wait with false.
    while (!m_daemon.canReadLine()) {
        if (!m_daemon.waitForReadyRead(kStartWaitMs)) {
            m_error = QStringLiteral("dbus-daemon printed no address: ")
                      + QString::fromLocal8Bit(m_daemon.readAllStandardError());
            stop();
            return false;
        }
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    return !m_address.isEmpty();
}

void PrivateSessionBus::stop()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.kill();
    m_daemon.waitForFinished(kStartWaitMs);
}
