// The application through what goes wrong around a class: the cloud away in
// the middle of a poll, the base station unplugged and plugged in again, a
// resume whose first request fails.

#include "E2eClassSteps.h"

#include "support/testcloud/TestCloudClicker.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <string>
#include <vector>

namespace {

constexpr qint64 kOutageMs = 20000;

TEST_F(E2e, CloudOutage)
{
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    const std::string questionId = startPoll(toolbar, classbar::kPolling);
    ASSERT_FALSE(questionId.empty());
    ASSERT_TRUE(answerPoll(questionId, {"A", "B"}, {"B", "C"}));
    waitForCount(toolbar, 4);

    step("the cloud goes away for 20 s");
    const std::size_t liveConnections = services->pusher.connectionsTaken();
    const std::size_t refusedBefore = cloud.refusedConnections();
    QElapsedTimer outage;
    outage.start();
    cloud.setAway(true);
    // Clickers 3 to 6 vote while nothing reaches the cloud.
    const char outageVotes[] = "DDAB";
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(base->vote(basesim::RemoteId(0x51, 0x00, uint8_t(3 + i)), std::string(1, outageVotes[i])));
    EXPECT_TRUE(waitForLog(QStringLiteral("showing \"Socket disconnected\"")))
        << "the toolbar did not show the connection's loss";
    screenshot("02-outage");
    EXPECT_TRUE(waitFor("the outage's end, the application trying meanwhile",
                        [&] { return outage.elapsed() >= kOutageMs && cloud.refusedConnections() > refusedBefore; }));
    EXPECT_TRUE(services->pusher.subscribedChannels().empty());
    cloud.setAway(false);

    step("the cloud is back");
    ASSERT_TRUE(waitFor("the live channel again", [&] {
        return services->pusher.connectionsTaken() > liveConnections && !services->pusher.subscribedChannels().empty();
    }));
    EXPECT_TRUE(waitForLog(QStringLiteral("handleNetworkStateChange reconnected")));
    phoneAnswer(questionId, "phone-student-3", "C");
    phoneAnswer(questionId, "phone-student-4", "B");
    EXPECT_TRUE(waitFor("the six clicker votes uploaded", [&] {
        std::size_t fromClickers = 0;
        for (const auto &answer : services->activities.answers(questionId))
            fromClickers += answer.isClicker;
        return fromClickers == 6;
    }));
    const auto votes = e2eUploadedClickerVotes(services->clicker, questionId);
    EXPECT_EQ(votes.size(), 6u);
    for (const auto &[remote, times] : votes)
        EXPECT_EQ(times, 1) << "remote " << remote << " uploaded " << times << " times";
    waitForCount(toolbar, 10);
    screenshot("03-back-count-10");

    // Nothing was left waiting for an answer: the poll stops and the class ends.
    ASSERT_TRUE(stopPoll(toolbar, questionId));
    EXPECT_TRUE(endClass(toolbar));
    screenshot("04-courses-again");
}

// The application is killed mid-poll; started again, its resume finds the
// class sections failing once: the resume asks again, and the toolbar comes
// back on the running poll with every answer, which Stop ends in the cloud.
TEST_F(E2e, AResumeWhoseFirstRequestFailsStillBringsBackTheRunningPoll)
{
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    const std::string questionId = startPoll(toolbar, classbar::kPolling);
    ASSERT_FALSE(questionId.empty());
    ASSERT_TRUE(answerPoll(questionId, {"A", "B", "B"}, {"C", "A"}));
    waitForCount(toolbar, 5);
    const std::size_t activities = services->activities.activityIds().size();

    step("the application is killed mid-poll; the class sections will fail once");
    app->kill();
    reportRunningPoll(questionId);
    const std::string sections = testcloud::TestCloudMeeting::CLASS_SECTIONS_GET;
    // The poll's start listed them before it made its activity.
    const std::size_t askedBefore = requestsTo("GET", sections).size();
    cloud.queueFault("GET", sections, testcloud::TestCloudFault::withStatus(500));
    const QString resumed = restartAndResumeClass("02-resumed");
    ASSERT_FALSE(resumed.isEmpty());
    waitForCount(resumed, 5);
    screenshot("03-resumed-count-5");
    const auto asked = requestsTo("GET", sections);
    ASSERT_EQ(asked.size(), askedBefore + 2);
    EXPECT_EQ(asked[askedBefore].replyStatus, 500);
    EXPECT_EQ(asked[askedBefore + 1].replyStatus, 200);

    ASSERT_TRUE(stopPoll(resumed, questionId));
    EXPECT_EQ(services->activities.activityIds().size(), activities) << "a second activity was made";
    screenshot("04-stopped");
}

// The page's base item in the last address the application's page handler
// took (its own reloads come back through it, as the user's changes do).
QString lastBaseItem(const QString &log)
{
    const qsizetype line = log.lastIndexOf(QStringLiteral("url chg: "));
    if (line < 0)
        return {};
    const QString item = QStringLiteral("qt.app.base.connected=");
    const qsizetype at = log.indexOf(item, line);
    const qsizetype end = log.indexOf(QLatin1Char('\n'), line);
    return at < 0 || (end >= 0 && at > end) ? QString() : log.mid(at + item.size(), 1);
}

// The cloud makes the poll's question and its answer is lost on the way (a
// gateway gave up waiting): the poll runs on the question the cloud made,
// counts every answer it gets, and Stop ends it; no second one is made.
TEST_F(E2e, APollWhoseCreationAnswerWasLostRunsOnTheQuestionTheCloudMade)
{
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    cloud.queueFault("POST", testcloud::TestCloudActivities::CREATE_QUESTION_POST,
                     testcloud::TestCloudFault::lostAfterActing(504));
    const std::string questionId = startPoll(toolbar, classbar::kPolling);
    ASSERT_FALSE(questionId.empty());
    ASSERT_TRUE(answerPoll(questionId, {"A", "B"}, {"B", "C"}));
    waitForCount(toolbar, 4);
    screenshot("02-count-4");
    EXPECT_EQ(cloud.requests("POST", testcloud::TestCloudActivities::CREATE_QUESTION_POST).size(), 1u)
        << "the creation was sent again";
    EXPECT_EQ(services->activities.questionIds().size(), 1u);
    ASSERT_TRUE(stopPoll(toolbar, questionId));
    ASSERT_TRUE(endClass(toolbar, "03-end-class"));
}

// The first poll of the class makes its poll activity; the cloud makes it
// and the answer is lost. The poll runs in that activity: no second one is
// made, and Stop and the class's end close it.
TEST_F(E2e, APollWhoseActivityAnswerWasLostRunsInTheActivityTheCloudMade)
{
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    for (const char *route : {testcloud::TestCloudActivities::CREATE_ACTIVITY_STDZN_POST,
                              testcloud::TestCloudActivities::CREATE_ACTIVITY_POST})
        cloud.queueFault("POST", route, testcloud::TestCloudFault::lostAfterActing(504));
    const std::string questionId = startPoll(toolbar, classbar::kPolling);
    ASSERT_FALSE(questionId.empty());
    const std::vector<std::string> activities = services->activities.activityIds();
    ASSERT_EQ(activities.size(), 1u) << "a second poll activity was made";
    EXPECT_EQ(services->activities.questionIds(activities.front()), std::vector<std::string>{questionId});
    ASSERT_TRUE(answerPoll(questionId, {"A"}, {"B", "C"}));
    waitForCount(toolbar, 3);
    screenshot("02-count-3");
    ASSERT_TRUE(stopPoll(toolbar, questionId));
    ASSERT_TRUE(endClass(toolbar, "03-end-class"));
    EXPECT_TRUE(
        waitFor("the poll activity ended", [&] { return services->activities.activity(activities.front())->ended; }));
}

TEST_F(E2e, BaseReplug)
{
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    const std::size_t starts = requestsTo("POST", testcloud::TestCloudMeeting::START_MEETING_POST).size();
    ASSERT_EQ(starts, 1u);
    ASSERT_TRUE(waitForLog(QStringLiteral("emit(oneBaseConnected())")));

    // Each change of the base: the controller's signal that moves the state
    // machine, the page's base item, and the class left as it was: no second
    // start, the window still behind the toolbar, the toolbar still up.
    const struct
    {
        const char *step;
        const char *signal;
        const char *item;
        const char *shot;
    } changes[] = {
        {"the base is unplugged", "emit(oneBaseDisconnected())", "0", "02-unplugged"},
        {"the base is plugged in again", "emit(oneBaseConnected())", "1", "03-plugged-in"},
    };
    for (const auto &change : changes) {
        step(change.step);
        const qsizetype before = app->logSinceStart().size();
        if (QLatin1String(change.item) == QLatin1String("0"))
            ASSERT_TRUE(unplugBase());
        else
            ASSERT_TRUE(plugInBase());
        ASSERT_TRUE(waitFor(std::string(change.signal) + " and the page's base item " + change.item, [&] {
            const QString since = app->logSinceStart().mid(before);
            return since.contains(QLatin1String(change.signal)) && lastBaseItem(since) == QLatin1String(change.item);
        }));
        screenshot(change.shot);
        EXPECT_EQ(requestsTo("POST", testcloud::TestCloudMeeting::START_MEETING_POST).size(), starts)
            << "the class was started again";
        EXPECT_TRUE(display.visibleWindows(kCoursesTitle).isEmpty()) << "the main window came up during the class";
        EXPECT_FALSE(display.visibleWindows(kClassToolbarTitle).isEmpty()) << "the toolbar went away";
    }

    const std::string questionId = startPoll(toolbar, classbar::kPolling);
    ASSERT_FALSE(questionId.empty());
    ASSERT_TRUE(answerPoll(questionId, {"C"}, {"A", "B", "B"}));
    waitForCount(toolbar, 4);
    screenshot("04-votes-after-replug");
    ASSERT_TRUE(stopPoll(toolbar, questionId));
    EXPECT_EQ(requestsTo("POST", testcloud::TestCloudMeeting::START_MEETING_POST).size(), starts);
    EXPECT_TRUE(display.visibleWindows(kCoursesTitle).isEmpty()) << "the main window came up during the class";
    EXPECT_TRUE(endClass(toolbar, "05-end-class"));
}

} // namespace
