#include "platforms/LogindSleepWatcher.h"
#include "platforms/PMNotifier.h"
#include "platforms/X11DesktopWatcher.h"

#include "support/PrivateSessionBus.h"
#include "support/StandInLogind.h"
#include "support/WindowListDisplay.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSignalSpy>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

#include <functional>
#include <memory>

namespace {

constexpr int kPmSourcesWaitMs = 30000;

// A connection name that is never opened: the notifier listens nowhere.
QDBusConnection pmSourcesNoBus()
{
    return QDBusConnection(QStringLiteral("qxtest-pm-nobus"));
}

} // namespace

// A stand-in login manager on a private bus in the system bus's place.
TEST(PMNotifierSleepTest, LoginManagerSleepAndWakeBecomeTheSignalsAndNoOtherSenderIsHeard)
{
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.start()) << bus.error().toStdString();
    QDBusConnection client = QDBusConnection::connectToBus(bus.address(), QStringLiteral("qxtest-pm-client"));
    QDBusConnection impostor = QDBusConnection::connectToBus(bus.address(), QStringLiteral("qxtest-pm-impostor"));
    ASSERT_TRUE(client.isConnected() && impostor.isConnected());
    StandInLogind logind(bus.address());
    ASSERT_TRUE(logind.isReady());

    PMNotifier *notifier = PMNotifier::getInstance();
    notifier->watchSleepOn(client);
    QSignalSpy sleeps(notifier, &PMNotifier::systemSleep);
    QSignalSpy wakes(notifier, &PMNotifier::systemWake);

    // The impostor's signal reaches the bus before the login manager's: its
    // blocking call is answered only after the bus handled what it sent.
    ASSERT_TRUE(impostor.send(StandInLogind::prepareForSleepSignal(true)));
    impostor.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.login1"));
    ASSERT_TRUE(logind.prepareForSleep(false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return wakes.count() == 1; }, kPmSourcesWaitMs));
    EXPECT_EQ(sleeps.count(), 0);

    ASSERT_TRUE(logind.prepareForSleep(true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sleeps.count() == 1; }, kPmSourcesWaitMs));
    ASSERT_TRUE(logind.prepareForSleep(false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return wakes.count() == 2; }, kPmSourcesWaitMs));
    EXPECT_EQ(sleeps.count(), 1);

    notifier->watchSleepOn(pmSourcesNoBus());
    QDBusConnection::disconnectFromBus(QStringLiteral("qxtest-pm-client"));
    QDBusConnection::disconnectFromBus(QStringLiteral("qxtest-pm-impostor"));
}

TEST(PMNotifierSourcesTest, WithoutBusOrDisplayNothingIsWatched)
{
    LogindSleepWatcher sleep(pmSourcesNoBus());
    EXPECT_FALSE(sleep.isWatching());

    X11DesktopWatcher desktops;
    for (const QByteArray &display : {QByteArray(), QByteArrayLiteral(":987654")}) {
        EXPECT_FALSE(desktops.start(display)) << display.constData();
        EXPECT_FALSE(desktops.isWatching()) << display.constData();
    }
    EXPECT_FALSE(PMNotifier::getInstance()->watchDesktopsOn(QByteArrayLiteral(":987654")));
}

// The test plays the window manager: it writes the root window's property.
// The watcher reads the value when it hears of a write, so the test waits
// for each switch to be heard before the next write.
TEST(PMNotifierDesktopTest, OnlyASwitchToAnotherDesktopIsASpaceChange)
{
    if (!WindowListDisplay::xvfbInstalled())
        GTEST_SKIP() << "Xvfb not installed; run scripts/install-deps";
    WindowListDisplay display;
    ASSERT_TRUE(display.start());

    // The window manager shows desktop 0 before the watching starts.
    display.setValues(display.root(), "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL, {0});
    display.sync();
    PMNotifier *notifier = PMNotifier::getInstance();
    ASSERT_TRUE(notifier->watchDesktopsOn(display.name()));
    struct StopWatching
    {
        PMNotifier *notifier;
        ~StopWatching() { notifier->watchDesktopsOn(QByteArray()); }
    } stopWatching{notifier};
    QSignalSpy changes(notifier, &PMNotifier::on_activeSpaceDidChange);

    const auto write = [&](const QList<uint32_t> &value) {
        display.setValues(display.root(), "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL, value);
        display.sync();
    };
    const auto switchTo = [&](uint32_t desktop, int heard) {
        write({desktop});
        return QTest::qWaitFor([&] { return changes.count() >= heard; }, kPmSourcesWaitMs);
    };
    ASSERT_TRUE(switchTo(1, 1));
    write({1}); // written again, same desktop
    write({});  // emptied, as by a window manager going away
    write({1}); // back, on the same desktop
    ASSERT_TRUE(switchTo(3, 2));
    ASSERT_TRUE(switchTo(4, 3));
    display.sync();
    QCoreApplication::processEvents();
    EXPECT_EQ(changes.count(), 3);
}

// Each step acts on the same shown window, so a step that fails to take the
// hint away (or to give it back) is seen by the next.
TEST(PMNotifierLevelTest, LevelsAboveNormalKeepTheWindowOnTopAndNormalReleasesIt)
{
    PMNotifier *notifier = PMNotifier::getInstance();
    QWidget window;
    window.resize(160, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const struct
    {
        const char *name;
        std::function<void(WId)> apply;
        int level;
        bool onTop;
    } steps[] = {
        {"popup offset 2", [&](WId id) { notifier->raisePopupLevel(id, 2); }, 1003, true},
        {"normal", [&](WId id) { notifier->setWindowLevel(id, PMNotifier::NORMAL_LEVEL); }, 0, false},
        {"floating", [&](WId id) { notifier->setWindowLevel(id, PMNotifier::FLOATING_LEVEL); }, 101, true},
        {"front regardless", [&](WId id) { notifier->_orderFrontRegardless(id); }, 1001, true},
        {"below normal", [&](WId id) { notifier->setWindowLevel(id, -1); }, -1, false},
        {"key only if needed", [&](WId id) { notifier->setBecomesKeyOnlyIfNeeded(id); }, 101, true},
    };
    for (const auto &step : steps) {
        step.apply(window.winId());
        EXPECT_EQ(notifier->showLevel(window.winId()), step.level) << step.name;
        EXPECT_EQ(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint), step.onTop) << step.name;
        ASSERT_NE(window.windowHandle(), nullptr) << step.name;
        // What the window system is given.
        EXPECT_EQ(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), step.onTop) << step.name;
        EXPECT_TRUE(window.isVisible()) << step.name;
    }
}

TEST(PMNotifierLevelTest, ALevelSetOffTheGuiThreadReachesTheWindow)
{
    PMNotifier *notifier = PMNotifier::getInstance();
    QWidget window;
    const WId id = window.winId();
    std::unique_ptr<QThread> thread(QThread::create([&] { notifier->raisePopupLevel(id, 0); }));
    thread->start();
    ASSERT_TRUE(thread->wait(kPmSourcesWaitMs));
    EXPECT_EQ(notifier->showLevel(id), PMNotifier::POPUP_BASE_LEVEL);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint); }, kPmSourcesWaitMs));
}
