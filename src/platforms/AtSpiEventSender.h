#pragma once
// Sends events of our own to assistive technology on the accessibility bus
// (AT-SPI), for what Qt's accessibility bridge does not say itself:
// announcements, and the activation of a floating window that takes the
// keyboard without becoming the active window. Events go out on the
// connection of Qt's bridge when it has one, so the screen reader finds the
// objects they name; else on a connection of our own to the bus the session
// bus names (org.a11y.Bus). Without a session bus or an accessibility bus
// nothing is sent and nothing fails. GUI thread only.

#include <QDBusConnection>
#include <QString>

class QWidget;

class AtSpiEventSender
{
public:
    // Politeness of an announcement, as AT-SPI numbers it.
    static constexpr int LIVE_POLITE = 1;
    // How long the session bus may take to name the accessibility bus.
    static constexpr int BUS_ADDRESS_TIMEOUT_MS = 1000;

    static AtSpiEventSender &instance();

    // The session bus that names the accessibility bus (the process's
    // session bus unless set); the connection made from an earlier one goes.
    void setSessionBus(const QDBusConnection &bus);

    // An Object "Announcement" event with the text from the widget's
    // accessible object (the application's root for null). False when no
    // accessibility bus was reached or the text is empty.
    bool sendAnnouncement(QWidget *source, const QString &text);
    // A Window "Activate" event for the widget's top-level window.
    bool sendWindowActivate(QWidget *widget);

    // The object path Qt's bridge gives the widget's accessible object.
    static QString objectPath(QWidget *widget);

private:
    AtSpiEventSender();
    QDBusConnection accessibilityBus();
    bool send(QWidget *source, const QString &interface, const QString &member, int detail1, const QVariant &anyData);

    QDBusConnection m_sessionBus;
    QString m_ownConnectionName;
    QString m_ownAddress;
};
