#include "platforms/AtSpiEventSender.h"

#include <QAccessible>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariantMap>
#include <QWidget>

namespace {
// The connection Qt's own bridge makes to the accessibility bus.
const char *const kQtBridgeConnection = "a11y";
const char *const kOwnConnection = "qx-atspi-events";
const char *const kObjectPathPrefix = "/org/a11y/atspi/accessible/";
} // namespace

AtSpiEventSender &AtSpiEventSender::instance()
{
    static AtSpiEventSender sender;
    return sender;
}

AtSpiEventSender::AtSpiEventSender()
    : m_sessionBus(QDBusConnection::sessionBus())
    , m_ownConnectionName(QString::fromLatin1(kOwnConnection))
{
}

void AtSpiEventSender::setSessionBus(const QDBusConnection &bus)
{
    m_sessionBus = bus;
    if (!m_ownAddress.isEmpty())
        QDBusConnection::disconnectFromBus(m_ownConnectionName);
    m_ownAddress.clear();
}

QString AtSpiEventSender::objectPath(QWidget *widget)
{
    QAccessibleInterface *accessible = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    if (!accessible || !accessible->isValid())
        return QString::fromLatin1(kObjectPathPrefix) + QStringLiteral("root");
    return QString::fromLatin1(kObjectPathPrefix) + QString::number(QAccessible::uniqueId(accessible));
}

QDBusConnection AtSpiEventSender::accessibilityBus()
{
    QDBusConnection bridge(QString::fromLatin1(kQtBridgeConnection));
    if (bridge.isConnected())
        return bridge;
    if (!m_ownAddress.isEmpty()) {
        QDBusConnection own(m_ownConnectionName);
        if (own.isConnected())
            return own;
        QDBusConnection::disconnectFromBus(m_ownConnectionName);
        m_ownAddress.clear();
    }
    // Asked again each time until found: the bus may start after us.
    if (!m_sessionBus.isConnected())
        return QDBusConnection(m_ownConnectionName);
    const QDBusMessage ask =
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                       QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    const QDBusMessage reply = m_sessionBus.call(ask, QDBus::Block, BUS_ADDRESS_TIMEOUT_MS);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1
        || reply.arguments().first().userType() != QMetaType::QString)
        return QDBusConnection(m_ownConnectionName);
    const QString address = reply.arguments().first().toString();
    if (address.isEmpty())
        return QDBusConnection(m_ownConnectionName);
    QDBusConnection own = QDBusConnection::connectToBus(address, m_ownConnectionName);
    if (own.isConnected())
        m_ownAddress = address;
    else
        QDBusConnection::disconnectFromBus(m_ownConnectionName);
    return own;
}

bool AtSpiEventSender::send(QWidget *source, const QString &interface, const QString &member, int detail1,
                            const QVariant &anyData)
{
    QDBusConnection bus = accessibilityBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage event = QDBusMessage::createSignal(objectPath(source), interface, member);
    event << QString() << detail1 << 0 << QVariant::fromValue(QDBusVariant(anyData)) << QVariantMap();
    return bus.send(event);
}

bool AtSpiEventSender::sendAnnouncement(QWidget *source, const QString &text)
{
    if (text.isEmpty())
        return false;
    return send(source, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("Announcement"), LIVE_POLITE,
                text);
}

bool AtSpiEventSender::sendWindowActivate(QWidget *widget)
{
    if (!widget)
        return false;
    QWidget *window = widget->window();
    return send(window, QStringLiteral("org.a11y.atspi.Event.Window"), QStringLiteral("Activate"), 0,
                window->windowTitle());
}
