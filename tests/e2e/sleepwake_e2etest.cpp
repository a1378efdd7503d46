// The laptop sleeps between two polls of a class: the login manager's
// PrepareForSleep on the system bus (a stand-in on a private bus) before and
// after; the live channel the cloud forgot meanwhile is found dead and
// connected anew, the session socket's heartbeat starts over, and the next
// poll is answered as the first.

#include "E2eClassSteps.h"

#include "support/PrivateSessionBus.h"
#include "support/StandInLogind.h"
#include "support/testcloud/TestCloudSessionSocket.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST_F(E2e, SleepAndWake)
{
    step("a private system bus with a stand-in login manager");
    PrivateSessionBus systemBus;
    ASSERT_TRUE(systemBus.start()) << systemBus.error().toStdString();
    StandInLogind logind(systemBus.address());
    ASSERT_TRUE(logind.isReady());
    // The application listens on the system bus from its start.
    app->stop();
    extraEnvironment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), systemBus.address());
    ASSERT_TRUE(startApplication());

    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    const std::string firstQuestion = startPoll(toolbar, classbar::kPolling);
    ASSERT_FALSE(firstQuestion.empty());
    ASSERT_TRUE(answerPoll(firstQuestion, {"A", "B"}, {"C"}));
    waitForCount(toolbar, 3);
    ASSERT_TRUE(stopPoll(toolbar, firstQuestion));

    step("the computer goes to sleep");
    const std::size_t liveConnections = services->pusher.connectionsTaken();
    const std::size_t sessionSockets = services->sessionSocket.connectionsTaken();
    // While the computer sleeps the cloud forgets its live connection: the
    // connection stays open but answers nothing.
    services->pusher.withholdPongs(true);
    ASSERT_TRUE(logind.prepareForSleep(true));
    ASSERT_TRUE(waitForLog(QStringLiteral("handleSystemSleep")));
    ASSERT_TRUE(waitForLog(QStringLiteral("MainToolbarBase::handleSystemSleep")));

    step("the computer wakes");
    const std::size_t pingsBeforeWake = services->sessionSocket.pingCount();
    ASSERT_TRUE(logind.prepareForSleep(false));
    ASSERT_TRUE(waitForLog(QStringLiteral("handleSystemWakeup")));
    EXPECT_TRUE(waitForLog(QStringLiteral("handleRestartHeartbeatTimer restart")))
        << "the session socket's heartbeat did not start over";
    ASSERT_TRUE(waitForLog(QStringLiteral("Pusher wake health: check failed (missing pong), forcing reconnect.")));
    services->pusher.withholdPongs(false);
    screenshot("02-woken");

    step("the live channel is connected anew");
    ASSERT_TRUE(waitFor("a new live connection, subscribed, and the forgotten one closed", [&] {
        return services->pusher.connectionsTaken() > liveConnections && services->pusher.connectedClients() == 1
               && !services->pusher.subscribedChannels().empty();
    }));

    step("the session socket lives on with its heartbeat");
    // The restarted heartbeat pings within its period, and the cloud answers.
    EXPECT_TRUE(waitFor("a heartbeat ping on the session socket after the wake",
                        [&] { return services->sessionSocket.pingCount() > pingsBeforeWake; }));
    EXPECT_EQ(services->sessionSocket.connectionsTaken(), sessionSockets) << "the session socket was opened again";
    EXPECT_EQ(services->sessionSocket.connectedClients(), 1u);

    step("back to the main row for the next poll");
    ASSERT_TRUE(clickIn(toolbar, pollrow::kBack) && waitForRow(toolbar, false));
    const std::string secondQuestion = startPoll(toolbar, classbar::kPolling);
    ASSERT_FALSE(secondQuestion.empty());
    ASSERT_NE(secondQuestion, firstQuestion);
    ASSERT_TRUE(answerPoll(secondQuestion, {"D", "B", "B"}, {"A", "B"}));
    waitForCount(toolbar, 5);
    screenshot("03-second-poll-count-5");
    ASSERT_TRUE(stopPoll(toolbar, secondQuestion));

    EXPECT_TRUE(endClass(toolbar));
    screenshot("04-courses-again");
}

} // namespace
