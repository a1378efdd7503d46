// A running class whose connections go silent without closing, as behind a
// path that died without a word: the live channel pings after its activity
// time-out and is made again when nothing answers, the poll counting the
// cloud's answers meanwhile; the session socket whose pongs stop is reopened.

#include "ClassToolbarActivitiesCloud.h"

#include "api/clsVellCourseSession.h"
#include "api/pusher/pusher_client.h"
#include "data/clsQuestionResults.h"

#include "support/LabelText.h"
#include "support/QtText.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudServices.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>

#include <chrono>
#include <string>

namespace {

using namespace std::chrono_literals;

class SilentPeersToolbar : public CloudClassToolbar
{
public:
    using CloudClassToolbar::CloudClassToolbar;

    using clsMainToolbarWindow::handlePollingStartMC;
    using clsMainToolbarWindow::m_pollStartConfirmed;
    using clsMainToolbarWindow::m_questions;
    using clsMainToolbarWindow::m_respondentCountLabel;
};

class SilentPeersCloud : public ClassToolbarActivitiesCloud<SilentPeersToolbar>
{
protected:
    void SetUp() override
    {
        // The pong time-out outlasts many passes of the vote collection.
        pusher::basic_client::set_activity_timeout(300ms);
        pusher::basic_client::set_pong_timeout(2s);
        ClassToolbarActivitiesCloud::SetUp();
    }

    void TearDown() override
    {
        ClassToolbarActivitiesCloud::TearDown();
        pusher::basic_client::set_activity_timeout(pusher::ACTIVITY_TIMEOUT);
        pusher::basic_client::set_pong_timeout(pusher::PONG_TIMEOUT);
    }

    // The class session once the class is shown, quick to collect votes.
    clsVellCourseSession *waitForSession()
    {
        if (!waitUntil([&] { return classShown(); }))
            return nullptr;
        toolbar->m_courseSession->setVoteCollectionPassInterval(50);
        return toolbar->m_courseSession;
    }

    QString countShown() const { return labelPlainText(toolbar->m_respondentCountLabel); }
};

TEST_F(SilentPeersCloud, ALiveChannelGoneSilentIsMadeAgainAndThePollCountsTheCloudsAnswersMeanwhile)
{
    startClass();
    clsVellCourseSession *session = waitForSession();
    ASSERT_TRUE(session) << "no class session with a meeting";
    session->setHeartbeatInterval(600000);
    ASSERT_TRUE(rig.pusher.waitForSubscription(rig.courseChannel())) << "the live channel was not connected";
    toolbar->handlePollingStartMC();
    ASSERT_TRUE(waitForPollStart()) << "the poll start was not confirmed";
    const std::string questionId = s(toolbar->m_questions.last()->m_questionUuid);
    const std::size_t connections = rig.pusher.connectionsTaken();
    QSignalSpy told(rig.classInfo.get(), &clsVellClassInfo::on_liveChannelDown);

    ASSERT_EQ(rig.pusher.goSilent(), 1u);
    for (const char *student : {"student-1", "student-2", "student-3"}) {
        rig.base.activities.addAnswer(questionId, student, "A");
        EXPECT_EQ(testcloud::TestCloudServices::announceAnswer(rig.pusher, questionId), 0u)
            << "the silent connection took the announcement";
    }
    EXPECT_TRUE(waitUntil([&] { return countShown() == QStringLiteral("3"); })) << "count label: " << s(countShown());

    // Made again on a new connection, which announces answers again.
    ASSERT_TRUE(rig.pusher.waitForSubscription(rig.courseChannel())) << "the live channel was not made again";
    EXPECT_EQ(rig.pusher.connectionsTaken(), connections + 1);
    rig.base.activities.addAnswer(questionId, "student-4", "B");
    EXPECT_EQ(testcloud::TestCloudServices::announceAnswer(rig.pusher, questionId), 1u);
    EXPECT_TRUE(waitUntil([&] { return countShown() == QStringLiteral("4"); })) << "count label: " << s(countShown());
    EXPECT_TRUE(told.isEmpty()) << "the instructor was told of a channel that came back at once";
}

TEST_F(SilentPeersCloud, ASessionSocketWhosePongsStopIsReopened)
{
    startClass();
    clsVellCourseSession *session = waitForSession();
    ASSERT_TRUE(session) << "no class session with a meeting";
    // The cloud takes the connection on its own thread: the client may see
    // it open before the cloud has counted it.
    testcloud::TestCloudSessionSocket &cloudSocket = rig.base.sessionSocket;
    ASSERT_TRUE(waitUntil([&] { return session->sessionState() == 1 && cloudSocket.connectedClients() == 1; }))
        << "the session socket did not connect";
    ASSERT_EQ(cloudSocket.connectionsTaken(), 1u);
    session->setPongDeadline(1000);
    session->setHeartbeatInterval(200);

    cloudSocket.withholdPongs();
    ASSERT_TRUE(waitUntil([&] { return cloudSocket.pongsWithheld() >= 1; }))
        << "no ping of the toolbar's socket went unanswered";
    ASSERT_TRUE(waitUntil([&] { return cloudSocket.connectionsTaken() >= 2; }))
        << "the socket whose pongs stopped was not reopened";
    cloudSocket.answerPings();
    const qint64 pongs = session->pongCount();
    EXPECT_TRUE(waitUntil([&] {
        return toolbar->m_courseSession == session && session->sessionState() == 1 && session->pongCount() > pongs;
    })) << "the reopened socket does not answer";
}

} // namespace
