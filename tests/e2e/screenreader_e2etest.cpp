// The sign-in page as a screen reader on this desktop reads it: over the
// accessibility bus (AT-SPI) that the session bus names, the main window's
// web page holds the address and password fields and the Sign In button,
// with their names.

#include "E2eClassSteps.h"

#include "support/AccessibleNodes.h"
#include "support/AtSpiStandInRegistry.h"
#include "support/PrivateSessionBus.h"

#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QList>
#include <QThread>

#include <memory>
#include <string>

namespace {

// How deep the page's elements lie under the application's root.
const int kMaxAccessibleDepth = 30;
const char *const kAtSpiRoot = "/org/a11y/atspi/accessible/root";
const char *const kAtSpiAccessible = "org.a11y.atspi.Accessible";

// One accessible as read from the bus: its role as the text GetRoleName returns, such as "push
// button", and its Name property.
struct AtSpiNode
{
    QString role;
    QString name;
};

// A screen reader's view of the applications on the accessibility bus.
class AtSpiReader
{
public:
    // Qt keeps connections by name, so two readers alive at once would share this one, and the
    // first destroyed would take the name away from the other.
    explicit AtSpiReader(const QString &address)
        : m_bus(QDBusConnection::connectToBus(address, QStringLiteral("qxtest-e2e-screenreader")))
    {
    }
    ~AtSpiReader() { QDBusConnection::disconnectFromBus(QStringLiteral("qxtest-e2e-screenreader")); }

    // Every accessible of every application but the reader, in tree order.
    QList<AtSpiNode> everything()
    {
        QList<AtSpiNode> nodes;
        // Without a connection the list is empty, which the test's wait takes as the button not
        // being read yet.
        if (!m_bus.isConnected() || !m_bus.interface())
            return nodes;
        for (const QString &service : m_bus.interface()->registeredServiceNames().value()) {
            // Each connection has a unique name such as ":1.3" and may own well-known names too;
            // taking only the unique ones keeps an application from being walked twice. The
            // reader's own connection is left out.
            if (service.startsWith(QLatin1Char(':')) && service != m_bus.baseService())
                collect(service, QString::fromLatin1(kAtSpiRoot), 0, nodes);
        }
        return nodes;
    }

private:
    QDBusMessage call(const QString &service, const QString &path, const char *interface, const char *member,
                      const QVariantList &args = {})
    {
        QDBusMessage message =
            QDBusMessage::createMethodCall(service, path, QString::fromLatin1(interface), QString::fromLatin1(member));
        message.setArguments(args);
        // Blocks for up to 5 seconds; an error or a timeout comes back as a message whose type is
        // not ReplyMessage, which collect() checks for.
        return m_bus.call(message, QDBus::Block, 5000);
    }

    void collect(const QString &service, const QString &path, int depth, QList<AtSpiNode> &nodes)
    {
        // The root is at depth 0, so nodes at depth 30 are still read and those at 31 are not.
        // This also ends the walk if children link back to a parent.
        if (depth > kMaxAccessibleDepth)
            return;
        const QDBusMessage role = call(service, path, kAtSpiAccessible, "GetRoleName");
        const QDBusMessage name = call(service, path, "org.freedesktop.DBus.Properties", "Get",
                                       {QString::fromLatin1(kAtSpiAccessible), QStringLiteral("Name")});
        // An accessible that gives no role, perhaps because it vanished during the walk, is
        // dropped with all below it. A failed name alone only leaves the name empty.
        if (role.type() != QDBusMessage::ReplyMessage)
            return;
        // The node goes in before its children, so list order is the tree's reading order, which
        // the test's index comparisons depend on.
        nodes.append({role.arguments().value(0).toString(),
                      name.arguments().value(0).value<QDBusVariant>().variant().toString()});
        const QDBusMessage children = call(service, path, kAtSpiAccessible, "GetChildren");
        if (children.type() != QDBusMessage::ReplyMessage || children.arguments().isEmpty())
            return;
        // The reply is an array of structures, each a bus name and an object path; the reads below
        // must follow that layout exactly.
        const QDBusArgument list = children.arguments().at(0).value<QDBusArgument>();
        QList<std::pair<QString, QString>> found;
        list.beginArray();
        while (!list.atEnd()) {
            QString childService;
            QDBusObjectPath childPath;
            list.beginStructure();
            list >> childService >> childPath;
            list.endStructure();
            found.append({childService, childPath.path()});
        }
        list.endArray();
        // Each child is asked at the service named with it, which need not be its parent's, so the
        // walk can cross from one connection to another.
        for (const auto &[childService, childPath] : found)
            collect(childService, childPath, depth + 1, nodes);
    }

    QDBusConnection m_bus;
};

// The registry on the session bus, served from a thread of its own while
// the application asks it from its GUI thread.
class AccessibilityRegistry
{
public:
    AccessibilityRegistry(const QString &sessionAddress, const QString &accessibilityAddress)
        : m_bus(QDBusConnection::connectToBus(sessionAddress, QStringLiteral("qxtest-e2e-a11y-registry")))
        , m_registry(accessibilityAddress)
    {
        m_thread.start();
        // The registry moves before it is registered, so calls to it are handled in the thread's
        // event loop even while the test's own thread is blocked in a wait.
        m_registry.moveToThread(&m_thread);
        // The object comes first, so whoever sees the service name finds the object already there;
        // if it cannot be registered, the name is not requested.
        m_serving = m_bus.registerVirtualObject(QStringLiteral("/org/a11y/bus"), &m_registry)
                    && m_bus.registerService(QStringLiteral("org.a11y.Bus"));
    }
    ~AccessibilityRegistry()
    {
        // Calls are cut off first, then the thread is ended and waited for: a QThread must not be
        // destroyed while it runs, and the registry must not go while its thread could still use
        // it.
        m_bus.unregisterObject(QStringLiteral("/org/a11y/bus"));
        QDBusConnection::disconnectFromBus(QStringLiteral("qxtest-e2e-a11y-registry"));
        m_thread.quit();
        m_thread.wait();
    }
    bool serving() const { return m_serving; }

private:
    QDBusConnection m_bus;
    AtSpiStandInRegistry m_registry;
    QThread m_thread;
    bool m_serving = false;
};

std::string describeAtSpi(const QList<AtSpiNode> &nodes)
{
    // Each node gets a line of its own, such as push button "Sign In"; an empty list gives an
    // empty string.
    std::string text;
    for (const AtSpiNode &node : nodes)
        text += "\n  " + node.role.toStdString() + " \"" + node.name.toStdString() + "\"";
    return text;
}

} // namespace

TEST_F(E2e, AScreenReaderReadsTheSignInPagesFieldsAndButton)
{
    step("a session bus naming an accessibility bus, as a desktop with a screen reader has");
    // Declared before the registry that connects to them, the two buses are destroyed after it.
    PrivateSessionBus session;
    PrivateSessionBus accessibility;
    ASSERT_TRUE(session.start()) << session.error().toStdString();
    ASSERT_TRUE(accessibility.start()) << accessibility.error().toStdString();
    AccessibilityRegistry registry(session.address(), accessibility.address());
    ASSERT_TRUE(registry.serving());
    // A process receives its environment when it starts, so the application is stopped, the
    // variables are set, and it is started anew.
    app->stop();
    extraEnvironment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), session.address());
    // The screen reader is on: the toolkit serves the accessibility bus.
    extraEnvironment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    ASSERT_TRUE(startApplication());

    step("the sign-in page on the accessibility bus");
    ASSERT_TRUE(waitForWindow(kSignInTitle, LONG_WAIT_MS));
    ASSERT_TRUE(waitForLog(QStringLiteral("New page title: Quorix Duruv Sign In"), LONG_WAIT_MS));
    // The reader joins the accessibility bus directly by its address, without asking the registry
    // for it.
    AtSpiReader reader(accessibility.address());
    QList<AtSpiNode> nodes;
    const bool signInRead = waitFor("the Sign In button read", [&] {
        // Every try replaces the list, so the last walk remains for the failure text and for the
        // order checks below.
        nodes = reader.everything();
        return accessibleNodeIndex(nodes, QStringLiteral("push button"), QStringLiteral("Sign In")) >= 0;
    });
    // Taken before the assertion, so there is a picture of the page even when the button was not
    // read.
    screenshot("02-sign-in-page");
    ASSERT_TRUE(signInRead) << "read:" << describeAtSpi(nodes);
    // The fields by their labels, read in the page's order.
    const int email = accessibleNodeIndex(nodes, QStringLiteral("text"), QStringLiteral("Email"));
    const int password = accessibleNodeIndex(nodes, QStringLiteral("text"), QStringLiteral("Password"));
    const int signIn = accessibleNodeIndex(nodes, QStringLiteral("push button"), QStringLiteral("Sign In"));
    // The three checks form a chain: the email field is found, the password field comes after it
    // and the button after that, as with indexes 12, 15 and 19.
    EXPECT_GE(email, 0) << describeAtSpi(nodes);
    EXPECT_GT(password, email) << describeAtSpi(nodes);
    EXPECT_GT(signIn, password) << describeAtSpi(nodes);

    // The application goes before the buses it reads.
    app->stop();
}
