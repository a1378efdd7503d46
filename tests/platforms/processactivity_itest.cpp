/*
 * Runs the Linux idle-inhibition code against a fake screen-saver service on a private D-Bus bus,
 * then checks the operating system version it reports. Tests in the fixture get a new bus and a
 * client connection from SetUp, and those that need an answering service call publishFake before
 * they begin an activity. The fake lives on its own thread, because a blocking call from the test
 * thread could not be answered there. What it records, behind a mutex, is compared with the exact
 * calls expected. TearDown stops that thread before it deletes the fake.
 */
#include "platforms/CocoaAppNapController.h"
#include "platforms/LinuxProcessActivity.h"
#include "platforms/SetAppNap.h"

#include "support/LogCapture.h"
#include "support/PrivateSessionBus.h"
#include "support/TestThread.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QSysInfo>
#include <QThread>

namespace {

// The desktop's screen-saver service as far as inhibition goes: records every
// call as "<path> Inhibit <application> <reason>" / "<path> UnInhibit <cookie>"
// and hands out cookies from 7001.
class FakeScreenSaver : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    QStringList calls() const
    {
        // Inhibit and UnInhibit run on the service thread while the test thread reads here, so the
        // list is copied under the lock.
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }
    // true: Inhibit is recorded and never answered, like a hung screen saver.
    void setStalled(bool stalled)
    {
        QMutexLocker lock(&m_mutex);
        m_stalled = stalled;
    }

public slots:
    uint Inhibit(const QString &application, const QString &reason)
    {
        // Taking the lock before recording also means a stall set by the test is seen in full by
        // the next call.
        QMutexLocker lock(&m_mutex);
        m_calls << QStringLiteral("%1 Inhibit %2 %3").arg(message().path(), application, reason);
        if (m_stalled) {
            // With a delayed reply QtDBus sends no answer of its own, so the 0 returned below
            // never reaches the caller, which waits until its own time-out.
            setDelayedReply(true);
            return 0;
        }
        // The first answered call gets 7001 and the next 7002. A new fake starts at 7001 again,
        // and stalled calls use up no cookie.
        return m_nextCookie++;
    }
    void UnInhibit(uint cookie)
    {
        QMutexLocker lock(&m_mutex);
        m_calls << QStringLiteral("%1 UnInhibit %2").arg(message().path()).arg(cookie);
    }

private:
    mutable QMutex m_mutex;
    QStringList m_calls;
    uint m_nextCookie = 7001;
    bool m_stalled = false;
};

// A private bus, a connection for the code under test and, on demand, the
// fake service on its own connection and thread (the code under test blocks
// the test's thread while it waits for the answer).
class ScreenSaverBus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_bus.start()) << m_bus.error().toStdString();
        m_client = QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("qxtest-client"));
        ASSERT_TRUE(m_client.isConnected()) << m_client.lastError().message().toStdString();
    }

    void TearDown() override
    {
        // EXPECT rather than ASSERT, so that the rest of the clean-up still runs when the join
        // fails.
        EXPECT_TRUE(m_serviceThread.join());
        // Gone before its connection closes, the fake unregisters itself on
        // this thread; Qt's bus thread, closing the connection, would
        // otherwise disconnect it there.
        delete m_fake;
        // TearDown can run more than once in a test, and some tests publish no fake. The null
        // pointer makes the next delete do nothing.
        m_fake = nullptr;
        // Qt keeps connections by name, and connectToBus returns the existing one for a known
        // name. Without these two calls a second SetUp would get the connection to the old bus.
        QDBusConnection::disconnectFromBus(QStringLiteral("qxtest-service"));
        QDBusConnection::disconnectFromBus(QStringLiteral("qxtest-client"));
        m_bus.stop();
    }

    // Publishes the fake service at the given object path.
    void publishFake(const QString &path)
    {
        // The fake has no parent, as moveToThread requires, so the fixture has to delete it.
        m_fake = new FakeScreenSaver;
        m_fake->moveToThread(&m_serviceThread);
        m_serviceThread.start();
        QDBusConnection service = QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("qxtest-service"));
        ASSERT_TRUE(service.isConnected());
        // The object is registered before the service name, so whoever sees the name on the bus
        // also finds the object.
        ASSERT_TRUE(service.registerObject(path, m_fake, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    }

    PrivateSessionBus m_bus;
    // QDBusConnection has no default constructor, so the member needs some name until SetUp
    // assigns the real connection.
    QDBusConnection m_client{QString()};
    TestLoopThread m_serviceThread;
    FakeScreenSaver *m_fake = nullptr;
};

// The options with which these tests expect the idle inhibition to be asked for, in contrast to
// LATENCY_CRITICAL alone.
constexpr quint64 kAppNapOptions = 0x1FF00000000ULL;

} // namespace

TEST_F(ScreenSaverBus, InhibitsOnEitherPathAndGivesTheCookieBack)
{
    for (const char *path : {"/org/freedesktop/ScreenSaver", "/ScreenSaver"}) {
        SCOPED_TRACE(path);
        // gtest has already run SetUp once. Starting over for each path gives a bus where only
        // that path is published, and a fake with an empty list and its first cookie.
        TearDown();
        SetUp();
        publishFake(QLatin1String(path));
        LinuxProcessActivity activity(m_client);

        const auto token = activity.beginActivity(kAppNapOptions, QStringLiteral("Good reason"));
        ASSERT_EQ(token, std::optional<IProcessActivity::Token>(7001));
        activity.endActivity(*token);
        // An ended or unknown token is not sent again.
        activity.endActivity(*token);
        activity.endActivity(1234);

        const QString app = QCoreApplication::applicationName();
        // The whole list is compared, so a second UnInhibit 7001 or an UnInhibit 1234 would fail
        // here. Nothing waits for the fake, so the release must be recorded by the time
        // endActivity returns.
        EXPECT_EQ(m_fake->calls(), QStringList({QStringLiteral("%1 Inhibit %2 Good reason").arg(path, app),
                                                QStringLiteral("%1 UnInhibit 7001").arg(path)}));
    }
}

TEST_F(ScreenSaverBus, AppNapObjectHoldsTheInhibitionUntilSwitchedOn)
{
    publishFake(QStringLiteral("/org/freedesktop/ScreenSaver"));
    LinuxProcessActivity activity(m_client);
    // SetAppNap is given no activity object, it reaches this one through the shared instance. The
    // instance is reset below, before the local object goes out of scope.
    IProcessActivity::setInstance(&activity);

    SetAppNap nap;
    nap.turnOffAppNap();
    EXPECT_EQ(nap.activity(), std::optional<IProcessActivity::Token>(7001));
    nap.turnOnAppNap();
    IProcessActivity::setInstance(nullptr);

    const QString path = QStringLiteral("/org/freedesktop/ScreenSaver");
    EXPECT_EQ(m_fake->calls(),
              QStringList({path + QStringLiteral(" Inhibit %1 Good reason").arg(QCoreApplication::applicationName()),
                           path + QStringLiteral(" UnInhibit 7001")}));
}

TEST_F(ScreenSaverBus, OnlyIdleDisplaySleepCanBeHeld)
{
    publishFake(QStringLiteral("/org/freedesktop/ScreenSaver"));
    LinuxProcessActivity activity(m_client);
    // The service is present and would answer, so the empty result comes from the options and not
    // from a failed call.
    EXPECT_EQ(activity.beginActivity(IProcessActivity::LATENCY_CRITICAL, QStringLiteral("Good reason")), std::nullopt);
    EXPECT_TRUE(m_fake->calls().isEmpty());
}

TEST_F(ScreenSaverBus, WithoutTheServiceNothingIsHeldAndItIsLoggedOnce)
{
    // No fake is published, so nobody on the bus owns the screen-saver name and both attempts
    // below fail.
    LinuxProcessActivity activity(m_client);
    LogCapture log;
    EXPECT_EQ(activity.beginActivity(kAppNapOptions, QStringLiteral("Good reason")), std::nullopt);
    EXPECT_EQ(activity.beginActivity(kAppNapOptions, QStringLiteral("Good reason")), std::nullopt);
    activity.endActivity(7001);

    int reports = 0;
    for (const QString &line : log.lines())
        reports += line.startsWith(QStringLiteral("Idle display sleep cannot be held:")) ? 1 : 0;
    EXPECT_EQ(reports, 1);
}

TEST_F(ScreenSaverBus, AHungScreenSaverTimesOutAndNothingIsHeld)
{
    const QString path = QStringLiteral("/org/freedesktop/ScreenSaver");
    publishFake(path);
    // Has to be set before beginActivity, as the fake looks at the flag while it handles the call.
    m_fake->setStalled(true);
    LinuxProcessActivity activity(m_client);
    // The fake never answers, so the test lasts as long as this limit. 200 ms keeps it short.
    activity.setCallTimeoutMs(200);
    LogCapture log;

    EXPECT_EQ(activity.beginActivity(kAppNapOptions, QStringLiteral("Good reason")), std::nullopt);
    // A time-out is no missing object: the other path is not asked.
    EXPECT_EQ(m_fake->calls(),
              QStringList({path + QStringLiteral(" Inhibit %1 Good reason").arg(QCoreApplication::applicationName())}));
    EXPECT_TRUE(log.anyContains(QStringLiteral("Idle display sleep cannot be held:")));
}

TEST(LinuxProcessActivity, WithoutABusNothingIsHeld)
{
    // connectToBus reports no failure by itself. It returns a connection that is not connected,
    // which is the state this test needs.
    const QDBusConnection none =
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/qx-bus"), QStringLiteral("qxtest-nobus"));
    ASSERT_FALSE(none.isConnected());
    LinuxProcessActivity activity(none);
    EXPECT_EQ(activity.beginActivity(kAppNapOptions, QStringLiteral("Good reason")), std::nullopt);
    activity.endActivity(1);
    QDBusConnection::disconnectFromBus(QStringLiteral("qxtest-nobus"));
}

TEST(LinuxProcessActivity, VersionStringReadsAsTheDistributionRelease)
{
    // A connection name that was never opened is enough, since the version is read without a bus.
    LinuxProcessActivity activity(QDBusConnection(QStringLiteral("qxtest-unused")));
    const QString version = activity.operatingSystemVersionString();
    // With kernel 6.8.0 the string has to end in " (6.8.0)".
    EXPECT_TRUE(version.endsWith(QStringLiteral(" (") + QSysInfo::kernelVersion() + QLatin1Char(')')))
        << version.toStdString();

    IProcessActivity::setInstance(&activity);
    const CocoaAppNapController controller;
    IProcessActivity::setInstance(nullptr);
    EXPECT_EQ(controller.osVersion(), QSysInfo::productVersion());
    // The major version is the part before the first dot: "24.04" gives 24 and "12" gives 12. A
    // version that is no number gives 0 on the expected side.
    EXPECT_EQ(controller.majorVersion(), QSysInfo::productVersion().section(QLatin1Char('.'), 0, 0).toInt());
}

#include "processactivity_itest.moc"
