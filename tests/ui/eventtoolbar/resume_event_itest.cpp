// An event resumed against the loopback cloud, through the event toolbar:
// the class session's resume flow reads the running activity's questions (the
// activity form) and hands them to the toolbar the way course creation wires
// it; a running poll comes back running with its confidence ratings, a
// running quiz comes back as the quiz list. The session form, which only a
// poll-session service raises, is fed from the same session signal.

#include "api/clsVellCourseSession.h"
#include "data/clsQuestionResults.h"
#include "support/CourseSessionRig.h"
#include "support/TestWait.h"
#include "support/ToolbarTestFixtures.h"
#include "support/testcloud/TestCloudMeeting.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/toolbar/EventToolbar.h"

#include <QCoreApplication>
#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using testcloud::TestCloudMeeting;

QString resumeEventQ(const std::string &text)
{
    return QString::fromStdString(text);
}

class ResumeEventToolbar : public ToolbarRecordsProbe<EventToolbar>
{
public:
    // With the results window the running poll is handed over to.
    ResumeEventToolbar() { m_resultsWindow = new clsResultsWindow(this, 0, nullptr, nullptr); }
    ~ResumeEventToolbar() override
    {
        delete m_courseSession;
        m_courseSession = nullptr;
        delete m_resultsWindow;
        m_resultsWindow = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The records go with the probe.
    }

    // A session resuming meetingId, wired to the toolbar's resume slots.
    clsVellCourseSession *resume(const CourseSessionRig &rig, const QString &meetingId)
    {
        m_courseSession = new clsVellCourseSession(this, rig.userId, rig.courseId, false, true);
        m_courseSession->setStartClassOption(IMainToolbarWindow::START_CLASS_t(1), meetingId);
        m_courseSession->setResumeRestoreDelay(20);
        connect(m_courseSession, &clsVellCourseSession::on_activityAllQuestionsReceivedForResumedClass, this,
                &ResumeEventToolbar::handleActivityAllQuestionsReceivedForResumedClass);
        connect(m_courseSession, &clsVellCourseSession::on_activityAllQuestionsConfidencesReceivedForResumedClass, this,
                &ResumeEventToolbar::handleActivityAllQuestionsConfidencesReceivedForResumedClass);
        connect(m_courseSession, &clsVellCourseSession::on_allQuestionsReceivedForResumedClass, this,
                &ResumeEventToolbar::handleAllQuestionsReceivedForResumedClass);
        connect(m_courseSession, &clsVellCourseSession::on_allParticipantsReceivedForResumedClass, this,
                &ResumeEventToolbar::handleAllParticipantsReceivedForResumedClass);
        m_courseSession->handleStartCourseSession();
        return m_courseSession;
    }

    using EventToolbar::handleActivityAllQuestionsConfidencesReceivedForResumedClass;
    using EventToolbar::handleActivityAllQuestionsReceivedForResumedClass;
    using EventToolbar::handleAllParticipantsReceivedForResumedClass;
    using EventToolbar::handleAllQuestionsReceivedForResumedClass;
    using EventToolbar::m_isPolling;
    using EventToolbar::m_pollQuestionType;
    using EventToolbar::m_pollResultsAvailable;
    using EventToolbar::m_questions;
    using EventToolbar::m_quizQuestions;
    using EventToolbar::m_resumedClassQuestions;
};

class ResumeEventCloud : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.start()) << rig.lastError();
        meetings.install(rig.cloud.router(), rig.cloud.auth());
    }

    CourseSessionRig rig;
    TestCloudMeeting meetings{rig.courseId.toStdString()};
};

const char *const kResumeEventQuestions =
    R"([{"questionId":"q-1","name":"First","answerType":"NUMERIC_ANSWER","ended":"2024-01-01T10:00:00Z"},)"
    R"({"questionId":"q-2","name":"Second","answerType":"SINGLE_ANSWER","enableConfidenceRating":true}])";

} // namespace

TEST_F(ResumeEventCloud, RunningPollComesBackRunningWithItsConfidenceRatings)
{
    const std::string meetingId = meetings.startMeeting(rig.courseId.toStdString());
    TestCloudMeeting::Activity poll;
    poll.activityType = "POLL";
    poll.questionsJson = kResumeEventQuestions;
    poll.confidencesJson = R"([{"questionId":"q-2","confidenceSummary":[{"level":"HIGH","count":2}]}])";
    const std::string activityId = meetings.setRunningActivity(rig.courseId.toStdString(), poll);

    ResumeEventToolbar toolbar;
    toolbar.resume(rig, resumeEventQ(meetingId));
    ASSERT_TRUE(waitUntil([&] { return toolbar.m_pollResultsAvailable; }));

    ASSERT_EQ(toolbar.m_questions.size(), 2);
    EXPECT_EQ(toolbar.m_resumedClassQuestions, toolbar.m_questions);
    const clsQuestionResults *first = toolbar.m_questions.at(0);
    const clsQuestionResults *second = toolbar.m_questions.at(1);
    EXPECT_EQ(first->m_questionUuid, QStringLiteral("q-1"));
    EXPECT_EQ(first->m_questionState, 4);
    EXPECT_EQ(second->m_questionState, 1);
    EXPECT_EQ(second->m_activityId, resumeEventQ(activityId));
    EXPECT_EQ(second->m_sessionId, resumeEventQ(meetingId));
    // The running last question is the toolbar's running poll again.
    EXPECT_TRUE(toolbar.m_isPolling);
    EXPECT_EQ(toolbar.m_pollQuestionType, 1);
    EXPECT_TRUE(toolbar.m_quizQuestions.isEmpty());
}

TEST_F(ResumeEventCloud, RunningQuizComesBackAsTheQuizList)
{
    const std::string meetingId = meetings.startMeeting(rig.courseId.toStdString());
    TestCloudMeeting::Activity quiz;
    quiz.activityType = "QUIZ";
    quiz.quizType = "PRE_CREATED";
    quiz.numberOfQuestions = 2;
    quiz.questionsJson = kResumeEventQuestions;
    meetings.setRunningActivity(rig.courseId.toStdString(), quiz);

    ResumeEventToolbar toolbar;
    toolbar.resume(rig, resumeEventQ(meetingId));
    ASSERT_TRUE(waitUntil([&] { return toolbar.m_quizQuestions.size() == 2; }));
    EXPECT_TRUE(toolbar.m_quizQuestions.at(0)->m_isQuiz);
    EXPECT_EQ(toolbar.m_quizQuestions.at(1)->m_questionUuid, QStringLiteral("q-2"));
    EXPECT_TRUE(toolbar.m_questions.isEmpty());
    EXPECT_FALSE(toolbar.m_isPolling);
}

// The session form: the server's numbering, and a second resume releases the
// records of the first.
TEST_F(ResumeEventCloud, SessionFormQuestionsAreNumberedByTheServer)
{
    const std::string meetingId = meetings.startMeeting(rig.courseId.toStdString());
    ResumeEventToolbar toolbar;
    clsVellCourseSession *session = toolbar.resume(rig, resumeEventQ(meetingId));
    const QJsonArray questions =
        QJsonDocument::fromJson(
            R"([{"id":"s-1","questionNumber":2,"sessionId":"sess","questionType":3,"endDate":"x"},)"
            R"({"id":"s-2","questionNumber":5,"sessionId":"sess","questionType":1,"enableGroups":true}])")
            .array();
    emit session->on_allQuestionsReceivedForResumedClass(resumeEventQ(meetingId), 2, {}, resumeEventQ(meetingId),
                                                         questions);
    ASSERT_EQ(toolbar.m_questions.size(), 2);
    QPointer<clsQuestionResults> firstResume = toolbar.m_questions.at(0);
    EXPECT_EQ(toolbar.m_questions.at(0)->m_questionIndex, 2);
    EXPECT_EQ(toolbar.m_questions.at(1)->m_questionIndex, 5);
    EXPECT_EQ(toolbar.m_questions.at(1)->m_sessionId, QStringLiteral("sess"));
    EXPECT_TRUE(toolbar.m_isPolling);
    EXPECT_EQ(toolbar.m_pollQuestionType, 7);

    emit session->on_allQuestionsReceivedForResumedClass(resumeEventQ(meetingId), 2, {}, resumeEventQ(meetingId),
                                                         questions);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(firstResume.isNull());
    EXPECT_EQ(toolbar.m_questions.size(), 2);
}
