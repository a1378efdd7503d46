// The event toolbar against the loopback cloud when the connection comes back
// during a quiz: one second later (shortened here) the class session fetches
// the quiz's questions again and the toolbar renews its quiz records; a
// session let go before the delay is over is never called.

#include "api/clsVellCourseSession.h"
#include "config/globalStdznApi.h"
#include "data/clsQuestionResults.h"
#include "support/CourseSessionRig.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloud.h"
#include "ui/customcontrols/clsErrorMask.h"
#include "ui/toolbar/EventToolbar.h"
#include "util/clsScreenShotQueue.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testcloud::TestCloudReply;

const char *const kResumeCloudQuestionsView = "/v2/reporting/courses/:courseid/activities/:activityid/questions/view";

class ResumeCloudToolbar : public EventToolbar
{
public:
    ResumeCloudToolbar()
        : EventToolbar(nullptr, nullptr, nullptr, nullptr, nullptr)
    {
        m_errorMask = new clsErrorMask(this);
        setReconnectQuizRefetchDelayMs(50);
    }
    ~ResumeCloudToolbar() override
    {
        setSession(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qDeleteAll(m_quizQuestions);
        m_quizQuestions.clear();
    }

    void setSession(clsVellCourseSession *session)
    {
        clsVellCourseSession *previous = m_courseSession;
        m_courseSession = session;
        if (previous)
            previous->deleteLater();
        if (session)
            connect(session, &clsVellCourseSession::on_activityAllQuestionsReceivedForQuizzingAfterReconnection, this,
                    &ResumeCloudToolbar::handleActivityAllQuestionsReceivedForQuizzingAfterReconnection);
    }

    // The network broke while the toolbar was shown, then came back.
    void breakAndReconnect()
    {
        handleNetworkStateChange(clsNetworkErrorEvent::NETWORK_ERROR_STATE_t(3), QStringLiteral("Socket"),
                                 QDateTime::currentDateTime());
        handleNetworkStateChange(clsNetworkErrorEvent::NETWORK_ERROR_STATE_t(0), QString(),
                                 QDateTime::currentDateTime());
    }

    // The session's socket reports wired the way course creation wires them.
    void followSocket(clsVellCourseSession *session)
    {
        connect(session, &clsVellCourseSession::on_sessionStartStop, this, &ResumeCloudToolbar::handleSessionStartStop);
        connect(session, &clsVellCourseSession::on_socketDisconnectError, this,
                &ResumeCloudToolbar::handleSocketDisconnectError);
    }

    using EventToolbar::handleActivityAllQuestionsReceivedForQuizzingAfterReconnection;
    using EventToolbar::handleSessionStartStop;
    using EventToolbar::handleSocketDisconnectError;
    using EventToolbar::m_openRetryDelay;
    using EventToolbar::m_errorMask;
    using EventToolbar::m_isQuizzingCapture;
    using EventToolbar::m_quizQuestions;

    clsScreenShotQueue pollShots;
    clsScreenShotQueue quizShots;
};

class ResumeCloud : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedStdzn = globalStdznApiReady;
        globalStdznApiReady = true;
        ASSERT_TRUE(rig.start()) << rig.lastError();
        rig.cloud.setReply("POST", "/v1/courses/:courseid/start-meeting",
                           TestCloudReply::json(200, R"({"meetingId":"meet-1","meetingType":"EVENT",)"
                                                     R"("name":"Town hall","groupsState":"INACTIVE"})"));
        rig.cloud.setReply("GET", "/v1/meetings/:meetingid/attendances", TestCloudReply::json(200, "[]"));
        rig.cloud.setReply("GET", "/pelvar/v3/course/attendance/info/*",
                           TestCloudReply::json(200, R"({"id":"att-0"})"));
        rig.cloud.setReply("GET", "/v2/activities/:activityid/questions",
                           TestCloudReply::json(200, R"([{"question":{"questionId":"q1","questionNumber":1,)"
                                                     R"("answerType":"SINGLE_ANSWER"}}])"));
        rig.cloud.setReply("GET", "/v2/activities/:activityid/questions/results",
                           TestCloudReply::json(200, R"([{"questionId":"q1"}])"));
        rig.cloud.setReply("GET", kResumeCloudQuestionsView,
                           TestCloudReply::json(200, R"({"data":{"questions":[{"questionId":"q1","name":"One"},)"
                                                     R"({"questionId":"q2","ended":"2024-01-01"}]}})"));
    }
    void TearDown() override { globalStdznApiReady = m_savedStdzn; }

    CourseSessionRig rig;
    bool m_savedStdzn = true;
};

} // namespace

TEST_F(ResumeCloud, QuizRecordsAreRefetchedAfterAReconnection)
{
    ResumeCloudToolbar toolbar;
    toolbar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&toolbar));
    auto *session = new clsVellCourseSession(&toolbar, rig.userId, rig.courseId, false, true);
    toolbar.setSession(session);
    // A pre-authored quiz runs in the session, as the toolbar's quiz start
    // leaves it.
    session->setScreenShotQueues(&toolbar.pollShots, &toolbar.quizShots);
    session->handleStartCourseSession();
    ASSERT_TRUE(waitUntil([session] { return session->initStage() == clsVellCourseSession::INIT_COMPLETED; }));
    session->setPreAuthoredQuizActivityId(QStringLiteral("quiz-7"));
    session->handleStartPreAuthoredQuizzingQuestion(1, false, 0, false, false, 1, QStringLiteral("img-1"), 1, false);
    ASSERT_TRUE(waitUntil([session] { return session->inProgress() == clsVellCourseSession::ACTIVITY_QUIZ; }));

    rig.cloud.clearRequests();
    toolbar.breakAndReconnect();
    const auto fetched = rig.cloud.waitForRequest("GET", kResumeCloudQuestionsView);
    ASSERT_TRUE(fetched.has_value());
    EXPECT_NE(fetched->path.find("/activities/quiz-7/"), std::string::npos);
    ASSERT_TRUE(waitUntil([&] { return toolbar.m_quizQuestions.size() == 2; }));
    EXPECT_EQ(toolbar.m_quizQuestions.at(0)->m_questionUuid, QStringLiteral("q1"));
    EXPECT_TRUE(toolbar.m_quizQuestions.at(0)->m_isQuiz);
    EXPECT_EQ(toolbar.m_quizQuestions.at(0)->m_questionState, 1);
    EXPECT_EQ(toolbar.m_quizQuestions.at(1)->m_questionState, 4);

    // The quiz ends; when the connection breaks and comes back again, the
    // ended quiz's questions are not fetched.
    rig.cloud.queueReply("POST", "/v2/activities/:activityid/end-activity",
                         TestCloudReply::json(200, R"({"activityId":"quiz-7"})"));
    session->handleStopQuizzingQuestion();
    ASSERT_TRUE(waitUntil([session] { return session->inProgress() == clsVellCourseSession::ACTIVITY_NONE; }))
        << "the quiz did not end";
    rig.cloud.clearRequests();
    toolbar.breakAndReconnect();
    EXPECT_FALSE(
        rig.cloud.waitForRequest("GET", kResumeCloudQuestionsView, std::chrono::milliseconds(1000)).has_value())
        << "the ended quiz's questions were fetched again";
}

// Not quizzing, or the session let go within the delay: nothing is fetched.
TEST_F(ResumeCloud, NoRefetchWithoutAQuizOrAfterTheSessionWent)
{
    ResumeCloudToolbar toolbar;
    toolbar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&toolbar));
    auto *session = new clsVellCourseSession(&toolbar, rig.userId, rig.courseId, false, true);
    session->setPreAuthoredQuizActivityId(QStringLiteral("quiz-7"));
    toolbar.setSession(session);
    rig.cloud.clearRequests();
    toolbar.breakAndReconnect();

    toolbar.m_isQuizzingCapture = true;
    toolbar.breakAndReconnect();
    toolbar.setSession(nullptr); // deletion pending while the delay runs
    QTest::qWait(300);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(
        rig.cloud.waitForRequest("GET", kResumeCloudQuestionsView, std::chrono::milliseconds(200)).has_value());
    EXPECT_TRUE(toolbar.m_quizQuestions.isEmpty());
}

// The cloud drops the session's socket again and again: each time the
// toolbar has the session re-open it, after 1, 2, 3, 5 and 8 ms.
TEST_F(ResumeCloud, DroppedSessionSocketIsReopenedAfterGrowingDelays)
{
    ResumeCloudToolbar toolbar;
    toolbar.resetOpenRetryDelay();
    auto *session = new clsVellCourseSession(&toolbar, rig.userId, rig.courseId, false, true);
    toolbar.setSession(session);
    toolbar.followSocket(session);
    session->handleStartCourseSession();
    ASSERT_TRUE(waitUntil([&] { return rig.sessionSocket.connectionsTaken() == 1; }));

    QList<int> delays;
    for (std::size_t reopened = 2; reopened <= 6; ++reopened) {
        QTest::qWait(50); // the session settles on its open socket
        ASSERT_EQ(rig.sessionSocket.dropClients(), 1u);
        ASSERT_TRUE(waitUntil([&] { return rig.sessionSocket.connectionsTaken() == reopened; }))
            << "no re-open " << reopened;
        delays << toolbar.m_openRetryDelay;
    }
    EXPECT_EQ(delays, (QList<int>{1, 2, 3, 5, 8}));
}

// A session let go while its re-open waits is never asked to re-open.
TEST_F(ResumeCloud, NoReopenForASessionLetGo)
{
    ResumeCloudToolbar toolbar;
    toolbar.resetOpenRetryDelay();
    for (int i = 0; i < 12; ++i) // the next delay is 377 ms
        toolbar.advanceOpenRetryDelay();
    auto *session = new clsVellCourseSession(&toolbar, rig.userId, rig.courseId, false, true);
    toolbar.setSession(session);
    toolbar.followSocket(session);
    session->handleStartCourseSession();
    ASSERT_TRUE(waitUntil([&] { return rig.sessionSocket.connectionsTaken() == 1; }));
    QTest::qWait(50);
    ASSERT_EQ(rig.sessionSocket.dropClients(), 1u);
    ASSERT_TRUE(waitUntil([&] { return toolbar.m_openRetryDelay == 377; }));
    toolbar.setSession(nullptr);
    QTest::qWait(800);
    EXPECT_EQ(rig.sessionSocket.connectionsTaken(), 1u);
}
