#pragma once

#include "platforms/IProcessActivity.h"

#include <QDBusConnection>
#include <QHash>
#include <QString>

// The process-info service on a Linux desktop. The only activity a desktop
// session offers is keeping the display from idle sleep: the screen-saver
// inhibition of the session bus. Latency requests have no counterpart.
class LinuxProcessActivity : public IProcessActivity
{
public:
    static constexpr const char *SERVICE = "org.freedesktop.ScreenSaver";
    static constexpr const char *INTERFACE = "org.freedesktop.ScreenSaver";
    // Desktops publish the object under one of these paths, in this order.
    static constexpr const char *PATHS[] = {"/org/freedesktop/ScreenSaver", "/ScreenSaver"};
    // A screen saver that does not answer must not hold up start-up.
    static constexpr int CALL_TIMEOUT_MS = 5000;

    explicit LinuxProcessActivity(const QDBusConnection &bus);

    // How long one bus call may wait for the screen saver's answer.
    void setCallTimeoutMs(int ms) { m_callTimeoutMs = ms; }

    QString operatingSystemVersionString() const override;
    std::optional<Token> beginActivity(quint64 options, const QString &reason) override;
    void endActivity(Token token) override;

private:
    void reportUnavailable(const QString &why);

    QDBusConnection m_bus;
    int m_callTimeoutMs = CALL_TIMEOUT_MS;
    // The object path each held cookie was given on.
    QHash<Token, QString> m_paths;
    bool m_unavailableReported = false;
};
