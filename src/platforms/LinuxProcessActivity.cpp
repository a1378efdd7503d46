#include "platforms/LinuxProcessActivity.h"

#include "util/qxlog.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>
#include <QSysInfo>

LinuxProcessActivity::LinuxProcessActivity(const QDBusConnection &bus)
    : m_bus(bus)
{
}

QString LinuxProcessActivity::operatingSystemVersionString() const
{
    // The controller reads the second word as "major.minor". The
    // distribution's release (Debian 12 gives "12") is what the application's
    // support is stated in; the kernel release stands in for the build.
    return QStringLiteral("Version %1 (%2)").arg(QSysInfo::productVersion(), QSysInfo::kernelVersion());
}

std::optional<IProcessActivity::Token> LinuxProcessActivity::beginActivity(quint64 options, const QString &reason)
{
    if (!(options & IDLE_DISPLAY_SLEEP_DISABLED)) {
        reportUnavailable(QStringLiteral("only idle display sleep can be held here"));
        return std::nullopt;
    }
    if (!m_bus.isConnected()) {
        reportUnavailable(QStringLiteral("no session bus: ") + m_bus.lastError().message());
        return std::nullopt;
    }
    QString lastError;
    for (const char *path : PATHS) {
        QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(SERVICE), QLatin1String(path),
                                                           QLatin1String(INTERFACE), QStringLiteral("Inhibit"));
        call << QCoreApplication::applicationName() << reason;
        const QDBusReply<uint> reply = m_bus.call(call, QDBus::Block, m_callTimeoutMs);
        if (reply.isValid()) {
            const Token cookie = reply.value();
            m_paths.insert(cookie, QLatin1String(path));
            qCDebug(qxCategory) << "Screen saver inhibited, cookie" << cookie;
            return cookie;
        }
        lastError = reply.error().name() + QLatin1Char(' ') + reply.error().message();
        // Only a missing object is worth asking the other path for.
        const QDBusError::ErrorType type = reply.error().type();
        if (type != QDBusError::UnknownObject && type != QDBusError::UnknownMethod
            && type != QDBusError::UnknownInterface)
            break;
    }
    reportUnavailable(lastError);
    return std::nullopt;
}

void LinuxProcessActivity::endActivity(Token token)
{
    const auto it = m_paths.constFind(token);
    if (it == m_paths.constEnd())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(SERVICE), it.value(), QLatin1String(INTERFACE),
                                                       QStringLiteral("UnInhibit"));
    call << uint(token);
    m_paths.erase(it);
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, m_callTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage)
        qCDebug(qxCategory) << "Screen saver UnInhibit failed:" << reply.errorName() << reply.errorMessage();
}

void LinuxProcessActivity::reportUnavailable(const QString &why)
{
    if (m_unavailableReported)
        return;
    m_unavailableReported = true;
    qCDebug(qxCategory).noquote() << "Idle display sleep cannot be held:" << why;
}
