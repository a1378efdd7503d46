// The application through what goes wrong around a class: the cloud away in
// the middle of a poll.

#include "E2eClassSteps.h"

#include "support/testcloud/TestCloudClicker.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <string>

namespace {

constexpr qint64 kOutageMs = 20000;

// Votes of the question in the remote batches the cloud took, by remote.
std::map<std::string, int> uploadedVotes(const testcloud::TestCloudClicker &clicker, const std::string &questionId)
{
    std::map<std::string, int> votes;
    for (const auto &batch : clicker.remoteBatches()) {
        const QJsonArray events =
            QJsonDocument::fromJson(QByteArray::fromStdString(batch.body)).object().value("remoteEvents").toArray();
        for (const QJsonValue &value : events) {
            const QJsonObject event = value.toObject();
            if (event.value("questionId").toString().toStdString() == questionId)
                ++votes[event.value("remoteIdentifier").toString().toStdString()];
        }
    }
    return votes;
}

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
    EXPECT_TRUE(waitFor("the outage's end, the application trying meanwhile", [&] {
        return outage.elapsed() >= kOutageMs && cloud.refusedConnections() > refusedBefore;
    }));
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
    const auto votes = uploadedVotes(services->clicker, questionId);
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

} // namespace
