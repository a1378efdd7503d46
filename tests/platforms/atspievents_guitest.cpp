/*
 * Posts announcements and focus changes through the quorix_mac_ functions and reads what reaches
 * an accessibility bus. The sender is given a private session bus, asks the registry there for the
 * address of the second bus, and emits its signals on that one, where a listener collects them in
 * order. The sender is a process-wide singleton, so each test hands it a bus and takes it away
 * again at the end. Silence is proved by a marker: it is sent last on the same connection, so
 * anything wrongly sent before it would already be in the list.
 */
#include "platforms/AccessibilityBridge.h"
#include "platforms/AccessibilityHelper.h"
#include "platforms/AtSpiEventSender.h"

#include "support/AtSpiStandInRegistry.h"
#include "support/PrivateSessionBus.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QLineEdit>
#include <QList>
#include <QThread>
#include <QtTest/QTest>

#include <memory>

namespace {

// An upper limit only: the wait returns as soon as its condition holds, so the full time is spent
// just on a failure.
constexpr int kAtSpiWaitMs = 30000;

} // namespace

// What a screen reader hears on the accessibility bus.
class AtSpiListener : public QObject
{
    Q_OBJECT
public:
    QList<QDBusMessage> events;
public slots:
    // Connected by its SLOT() text, which needs the moc output included at the end of the file.
    void handleEvent(const QDBusMessage &message) { events.append(message); }
};

namespace {

// A private session bus naming a private accessibility bus, with a listener
// on the latter for both event kinds.
class AtSpiEventsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both buses must run first, since the registry is built with the address of the second
        // one.
        ASSERT_TRUE(m_session.start()) << m_session.error().toStdString();
        ASSERT_TRUE(m_accessibility.start()) << m_accessibility.error().toStdString();
        m_registryConnection = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(m_session.address(), QStringLiteral("qxtest-atspi-registry")));
        // The application asks it with a blocking call from this thread, so
        // it answers from a thread of its own.
        m_registry = std::make_unique<AtSpiStandInRegistry>(m_accessibility.address());
        m_registryThread.start();
        // Moved before it is registered, so that calls are handled in the worker thread; answered
        // in this thread, the blocking call would wait for itself.
        m_registry->moveToThread(&m_registryThread);
        // The object goes up before the name, so a caller who finds the name also finds the
        // object.
        ASSERT_TRUE(m_registryConnection->registerVirtualObject(QStringLiteral("/org/a11y/bus"), m_registry.get()));
        ASSERT_TRUE(m_registryConnection->registerService(QStringLiteral("org.a11y.Bus")));

        m_listenerConnection = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(m_accessibility.address(), QStringLiteral("qxtest-atspi-listener")));
        for (const auto &[interface, member] : {std::pair{"org.a11y.atspi.Event.Object", "Announcement"},
                                                std::pair{"org.a11y.atspi.Event.Window", "Activate"}}) {
            // Empty service and path match any sender and any object, which is needed because the
            // path differs with the window.
            ASSERT_TRUE(m_listenerConnection->connect(QString(), QString(), QString::fromLatin1(interface),
                                                      QString::fromLatin1(member), &listener,
                                                      SLOT(handleEvent(QDBusMessage))));
        }
        // Comes last, when the registry answers and the listener is subscribed, so no early event
        // is missed.
        AtSpiEventSender::instance().setSessionBus(
            QDBusConnection::connectToBus(m_session.address(), QStringLiteral("qxtest-atspi-app")));
    }

    void TearDown() override
    {
        // A name that was never opened gives a disconnected bus, which makes the singleton drop
        // its reference to this test's session bus.
        AtSpiEventSender::instance().setSessionBus(QDBusConnection(QStringLiteral("qxtest-atspi-none")));
        m_listenerConnection.reset();
        // TearDown also runs after a failed assertion in SetUp, when the connection may not have
        // been created.
        if (m_registryConnection)
            m_registryConnection->unregisterObject(QStringLiteral("/org/a11y/bus"));
        m_registryConnection.reset();
        m_registryThread.quit();
        // The thread must have stopped before the registry living in it is deleted from here. Both
        // calls do nothing if it was never started.
        m_registryThread.wait();
        m_registry.reset();
        // Qt keeps connections by name: without this, the next test's connectToBus would get back
        // the old connection to a bus that is gone.
        for (const char *name : {"qxtest-atspi-registry", "qxtest-atspi-listener", "qxtest-atspi-app"})
            QDBusConnection::disconnectFromBus(QString::fromLatin1(name));
    }

    bool waitForEvents(int count)
    {
        // Runs the event loop of this thread, which the slot needs in order to be called. More
        // events than asked for also satisfy it, so tests check the exact count themselves.
        return QTest::qWaitFor([&] { return listener.events.size() >= count; }, kAtSpiWaitMs);
    }

    static QString spokenText(const QDBusMessage &event)
    {
        const QList<QVariant> args = event.arguments();
        // The text is the fourth of five arguments, wrapped in a variant. Any other shape gives an
        // empty string, which fails the comparison instead of indexing past the end.
        return args.size() == 5 ? args.at(3).value<QDBusVariant>().variant().toString() : QString();
    }

    // Declared first and so destroyed last, after the connections that use them.
    PrivateSessionBus m_session;
    PrivateSessionBus m_accessibility;
    std::unique_ptr<QDBusConnection> m_registryConnection;
    std::unique_ptr<AtSpiStandInRegistry> m_registry;
    QThread m_registryThread;
    std::unique_ptr<QDBusConnection> m_listenerConnection;
    AtSpiListener listener;
};

} // namespace

TEST_F(AtSpiEventsTest, AnnouncementsArriveWithTheirTextFromTheWindowAndEmptyOnesAreDropped)
{
    QWidget window;
    auto *field = new QLineEdit(&window);
    window.show();

    quorix_mac_post_announcement(field, "");
    quorix_mac_post_announcement(field, nullptr);
    // The two bytes are one UTF-8 character, so text decoded as Latin-1 would arrive as two
    // characters and fail below.
    quorix_mac_post_announcement(field, "Grade saved \xC3\xA9");
    quorix_mac_post_announcement(nullptr, "Poll started");
    ASSERT_TRUE(waitForEvents(2));

    const QDBusMessage &fromField = listener.events.at(0);
    EXPECT_EQ(fromField.member(), QStringLiteral("Announcement"));
    EXPECT_EQ(fromField.signature(), QStringLiteral("siiva{sv}"));
    EXPECT_EQ(spokenText(fromField), QString::fromUtf8("Grade saved \xC3\xA9"));
    EXPECT_EQ(fromField.arguments().at(1).toInt(), AtSpiEventSender::LIVE_POLITE);
    // The event comes from the field's window and not from the field itself. The next check rules
    // out that both paths are merely the root path used for a null widget.
    EXPECT_EQ(fromField.path(), AtSpiEventSender::objectPath(&window));
    EXPECT_NE(fromField.path(), AtSpiEventSender::objectPath(nullptr));

    EXPECT_EQ(spokenText(listener.events.at(1)), QStringLiteral("Poll started"));
    EXPECT_EQ(listener.events.at(1).path(), QStringLiteral("/org/a11y/atspi/accessible/root"));
    EXPECT_EQ(listener.events.size(), 2);
}

// Offscreen no assistive client can be active: the helper's announcement
// must then stay off the bus. The marker, sent after it on the same
// connection, arrives after anything the helper sent.
TEST_F(AtSpiEventsTest, TheHelperSendsNothingWhileNoAssistiveClientIsActive)
{
    ASSERT_FALSE(QAccessible::isActive());
    QWidget window;
    window.show();

    AccessibilityHelper::announceToScreenReader(QStringLiteral("Not heard"));
    // Posted directly, without the helper's check for an active client, so its arrival also proves
    // that the route to the bus works.
    quorix_mac_post_announcement(nullptr, "Marker");
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(spokenText(listener.events.first()), QStringLiteral("Marker"));
    EXPECT_EQ(listener.events.size(), 1);
}

// A floating panel given the keyboard without being activated is named to
// the screen reader as the window it now works in.
TEST_F(AtSpiEventsTest, FocusIntoAnotherInactiveWindowActivatesItForTheScreenReader)
{
    QWidget main;
    auto *mainField = new QLineEdit(&main);
    QWidget panel;
    panel.setWindowTitle(QStringLiteral("Timer"));
    auto *first = new QLineEdit(&panel);
    auto *second = new QLineEdit(&panel);
    main.show();
    panel.show();
    main.activateWindow();
    // The panel has to be the inactive window; if it were active, focus moving into it would send
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

    quorix_mac_sync_voiceover_focus(first, second);    // within one window
    quorix_mac_sync_voiceover_focus(first, mainField); // into the active window
    quorix_mac_sync_voiceover_focus(first, nullptr);
    quorix_mac_post_focus_changed_for_widget(nullptr);
    quorix_mac_post_focus_changed_for_widget(mainField);
    // The five calls above send nothing. This one and the next two each send one Activate for the
    // panel, which with the marker makes four events.
    quorix_mac_sync_voiceover_focus(mainField, first);
    // With no previous widget there is no shared window to suppress the event.
    quorix_mac_sync_voiceover_focus(nullptr, second);
    quorix_mac_post_focus_changed_for_widget(second);
    quorix_mac_post_announcement(nullptr, "Marker");
    ASSERT_TRUE(waitForEvents(4));
    ASSERT_EQ(listener.events.size(), 4);
    for (int i = 0; i < 3; ++i) {
        const QDBusMessage &event = listener.events.at(i);
        EXPECT_EQ(event.member(), QStringLiteral("Activate")) << i;
        EXPECT_EQ(event.path(), AtSpiEventSender::objectPath(&panel)) << i;
        EXPECT_EQ(spokenText(event), QStringLiteral("Timer")) << i;
    }
    EXPECT_EQ(spokenText(listener.events.at(3)), QStringLiteral("Marker"));
}

TEST(AtSpiNoBusTest, WithoutAnAccessibilityBusNothingIsSentAndNothingFails)
{
    PrivateSessionBus session; // no registry on it
    ASSERT_TRUE(session.start()) << session.error().toStdString();
    AtSpiEventSender &sender = AtSpiEventSender::instance();
    QWidget window;
    // Two ways to have no accessibility bus: a session connection that was never opened, and a
    // working session bus on which nobody owns the registry's name.
    for (const QDBusConnection &bus :
         {QDBusConnection(QStringLiteral("qxtest-atspi-none")),
          QDBusConnection::connectToBus(session.address(), QStringLiteral("qxtest-atspi-bare"))}) {
        sender.setSessionBus(bus);
        EXPECT_FALSE(sender.sendAnnouncement(&window, QStringLiteral("Poll started")));
        EXPECT_FALSE(sender.sendWindowActivate(&window));
        quorix_mac_post_announcement(&window, "Poll started");
    }
    // The singleton must let go of its copy first, as Qt closes a named connection only when no
    // reference to it remains.
    sender.setSessionBus(QDBusConnection(QStringLiteral("qxtest-atspi-none")));
    QDBusConnection::disconnectFromBus(QStringLiteral("qxtest-atspi-bare"));
}

#include "atspievents_guitest.moc"
