#pragma once
// The accessibility bus's registry as a session bus offers it to
// applications: the object "/org/a11y/bus" of "org.a11y.Bus", whose GetAddress
// names the accessibility bus. Applications ask it with a blocking call from
// their GUI thread, so a test that is itself the application serves it from a
// thread of its own (moveToThread).

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QString>

#include <utility>

class AtSpiStandInRegistry : public QDBusVirtualObject
{
public:
    explicit AtSpiStandInRegistry(QString address)
        : m_address(std::move(address))
    {
    }
    QString introspect(const QString &) const override { return QString(); }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.interface() != QLatin1String("org.a11y.Bus") || message.member() != QLatin1String("GetAddress"))
            return false;
        return connection.send(message.createReply(m_address));
    }

private:
    QString m_address;
};
