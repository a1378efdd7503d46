// The event toolbar picking up an event that is still open in the cloud, on
// the toolbar base it shares with the class toolbar: the question lists of
// both forms, the records a second resume replaces, the running poll taken
// over, the socket re-open delays and its own window sizes.

#include "data/clsQuestionResults.h"
#include "support/LogCapture.h"
#include "support/ToolbarTestFixtures.h"
#include "ui/toolbar/EventToolbar.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QScreen>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

class ResumeEventToolbar : public ToolbarRecordsProbe<EventToolbar>
{
public:
    using EventToolbar::handleActivityAllQuestionsConfidencesReceivedForResumedClass;
    using EventToolbar::handleActivityAllQuestionsReceivedForQuizzingAfterReconnection;
    using EventToolbar::handleActivityAllQuestionsReceivedForResumedClass;
    using EventToolbar::handleAllQuestionsReceivedForQuizzingAfterReconnection;
    using EventToolbar::handleAllQuestionsReceivedForResumedClass;
    using EventToolbar::handleRestoreToolbarDefaultDisplayMode;
    using EventToolbar::m_currentQuestionNumber;
    using EventToolbar::m_isPolling;
    using EventToolbar::m_lastQuizResultsWindowSize;
    using EventToolbar::m_lastResultsWindowSize;
    using EventToolbar::m_lastRosterWindowSize;
    using EventToolbar::m_openRetryDelay;
    using EventToolbar::m_openRetryDelayPrevious;
    using EventToolbar::m_pollQuestionType;
    using EventToolbar::m_pollResultsAvailable;
    using EventToolbar::m_questions;
    using EventToolbar::m_quizQuestions;
    using EventToolbar::m_resumedClassQuestions;
    using EventToolbar::m_selectedCaptureScreen;
    using EventToolbar::m_showScreenShotSelectionDialogPollStart;
};

QJsonArray resumeEventJson(const char *json)
{
    return QJsonDocument::fromJson(json).array();
}

// Runs the deferred deletions the toolbar scheduled.
void resumeEventFlushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QList<int> resumeEventNumbers(const QList<clsQuestionResults *> &records)
{
    QList<int> numbers;
    for (const clsQuestionResults *record : records)
        numbers << record->m_questionIndex;
    return numbers;
}

} // namespace

// The activity form numbers by position, the session form by the server's
// "questionNumber" (never going back, skipped numbers get no record).
TEST(EventResumeQuestionLists, BothFormsNumberTheirRecords)
{
    ResumeEventToolbar toolbar;
    toolbar.handleActivityAllQuestionsReceivedForResumedClass(
        "act-1", 2, {}, "cls-1", resumeEventJson(R"([{"questionNumber":7},{"ended":"2024"},{}])"), 0);
    EXPECT_EQ(resumeEventNumbers(toolbar.m_questions), (QList<int>{1, 2, 3}));
    EXPECT_EQ(toolbar.m_resumedClassQuestions, toolbar.m_questions);
    EXPECT_EQ(toolbar.m_questions.at(1)->m_questionState, 4);
    EXPECT_EQ(toolbar.m_questions.at(2)->m_questionState, 1);

    const struct
    {
        const char *questions;
        QList<int> numbers;
    } cases[] = {
        {R"([{"questionNumber":1},{"questionNumber":2},{"questionNumber":5}])", {1, 2, 5}},
        {R"([{"questionNumber":3},{"questionNumber":3}])", {3, 4}},
        {R"([{},{},{}])", {1, 2, 3}},
        {R"([])", {}},
    };
    for (const auto &c : cases) {
        toolbar.handleAllQuestionsReceivedForResumedClass("act-1", 2, {}, "cls-1", resumeEventJson(c.questions));
        EXPECT_EQ(resumeEventNumbers(toolbar.m_questions), c.numbers) << c.questions;
        EXPECT_EQ(toolbar.m_resumedClassQuestions, toolbar.m_questions) << c.questions;
        // No results window: the list is still taken as results.
        EXPECT_TRUE(toolbar.m_pollResultsAvailable);
    }
}

// A quiz session's records move to the quiz list, in both forms; the poll
// list is left empty.
TEST(EventResumeQuestionLists, QuizSessionRecordsMoveToTheQuizList)
{
    ResumeEventToolbar toolbar;
    toolbar.handleActivityAllQuestionsReceivedForResumedClass("quiz-1", 3, {}, "cls-1",
                                                              resumeEventJson(R"([{"name":"A"},{"name":"B"}])"), 1);
    ASSERT_EQ(toolbar.m_quizQuestions.size(), 2);
    EXPECT_TRUE(toolbar.m_quizQuestions.at(0)->m_isQuiz);
    EXPECT_TRUE(toolbar.m_questions.isEmpty());
    EXPECT_EQ(toolbar.m_currentQuestionNumber, 0);

    toolbar.handleAllQuestionsReceivedForResumedClass(
        "quiz-2", 3, {}, "cls-1",
        resumeEventJson(R"([{"questionNumber":1,"id":"q1","sessionId":"s"},{"questionNumber":2,"id":"q2"}])"));
    ASSERT_EQ(toolbar.m_quizQuestions.size(), 2);
    EXPECT_EQ(toolbar.m_quizQuestions.at(1)->m_questionUuid, QStringLiteral("q2"));
    EXPECT_EQ(toolbar.m_quizQuestions.at(0)->m_sessionId, QStringLiteral("s"));
    EXPECT_TRUE(toolbar.m_questions.isEmpty());
}

// Resuming again, or refetching a quiz after a reconnection, replaces the
// records: the old ones are released once the lists hold the new ones, the
// ones still listed stay.
TEST(EventResumeQuestionLists, ReplacedRecordsAreReleasedAndKeptOnesSurvive)
{
    ResumeEventToolbar toolbar;
    toolbar.handleAllQuestionsReceivedForResumedClass("act-1", 2, {}, "cls-1",
                                                      resumeEventJson(R"([{"name":"A"},{"name":"B"}])"));
    QList<QPointer<clsQuestionResults>> first;
    for (clsQuestionResults *record : toolbar.m_questions)
        first << record;
    ASSERT_EQ(first.size(), 2);

    toolbar.handleAllQuestionsReceivedForResumedClass("act-1", 2, {}, "cls-1", resumeEventJson(R"([{"name":"C"}])"));
    QPointer<clsQuestionResults> second = toolbar.m_questions.at(0);
    resumeEventFlushDeletes();
    for (const QPointer<clsQuestionResults> &record : first)
        EXPECT_TRUE(record.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(second->m_questionName, QStringLiteral("C"));

    // A quiz refetch leaves the resumed poll list alone, so its record
    // stays; a quiz held in the quiz list survives a poll list rebuild, and
    // a later quiz refetch releases the quiz records it replaces.
    toolbar.handleActivityAllQuestionsReceivedForQuizzingAfterReconnection("quiz-1", 3, {}, "cls-1",
                                                                           resumeEventJson(R"([{},{}])"));
    QList<QPointer<clsQuestionResults>> quiz;
    for (clsQuestionResults *record : toolbar.m_quizQuestions)
        quiz << record;
    resumeEventFlushDeletes();
    EXPECT_FALSE(second.isNull());
    EXPECT_EQ(toolbar.m_resumedClassQuestions, (QList<clsQuestionResults *>{second.data()}));
    toolbar.handleAllQuestionsReceivedForResumedClass("act-1", 2, {}, "cls-1", resumeEventJson(R"([{}])"));
    resumeEventFlushDeletes();
    for (const QPointer<clsQuestionResults> &record : quiz)
        EXPECT_FALSE(record.isNull());
    EXPECT_TRUE(second.isNull());
    toolbar.handleActivityAllQuestionsReceivedForQuizzingAfterReconnection("quiz-1", 3, {}, "cls-1",
                                                                           resumeEventJson(R"([{}])"));
    resumeEventFlushDeletes();
    for (const QPointer<clsQuestionResults> &record : quiz)
        EXPECT_TRUE(record.isNull());
    ASSERT_EQ(toolbar.m_quizQuestions.size(), 1);
}

// The activity form's poll list waits for the confidence ratings: the
// records it replaced stay until then.
TEST(EventResumeQuestionLists, PollRecordsAreReleasedOnlyWithTheConfidenceHandOver)
{
    ResumeEventToolbar toolbar;
    toolbar.handleActivityAllQuestionsReceivedForResumedClass("act-1", 2, {}, "cls-1", resumeEventJson(R"([{}])"), 0);
    toolbar.handleActivityAllQuestionsConfidencesReceivedForResumedClass("act-1", 2, {}, "cls-1", {});
    QPointer<clsQuestionResults> old = toolbar.m_questions.at(0);

    toolbar.handleActivityAllQuestionsReceivedForResumedClass("act-1", 2, {}, "cls-1", resumeEventJson(R"([{},{}])"),
                                                              0);
    resumeEventFlushDeletes();
    EXPECT_FALSE(old.isNull());
    toolbar.handleActivityAllQuestionsConfidencesReceivedForResumedClass("act-1", 2, {}, "cls-1", {});
    resumeEventFlushDeletes();
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(toolbar.m_resumedClassQuestions.size(), 2);
    EXPECT_TRUE(toolbar.m_pollResultsAvailable);
}

// The session-form refresh after a reconnection goes by "questionNumber" and
// refuses a list of another length.
TEST(EventResumeQuestionLists, SessionFormReconnectionRefreshesRecordsByNumber)
{
    LogCapture log;
    ResumeEventToolbar toolbar;
    toolbar.handleActivityAllQuestionsReceivedForQuizzingAfterReconnection("quiz-1", 3, {}, "cls-1",
                                                                           resumeEventJson(R"([{},{},{}])"));
    const QList<clsQuestionResults *> records = toolbar.m_quizQuestions;

    toolbar.handleAllQuestionsReceivedForQuizzingAfterReconnection(
        "quiz-1", 3, {}, "cls-1",
        resumeEventJson(
            R"([{"questionNumber":3,"instructorFeedback":"third"},{"questionNumber":1,"instructorFeedback":"first"},{"questionNumber":9}])"));
    EXPECT_EQ(toolbar.m_quizQuestions, records);
    EXPECT_EQ(records.at(0)->m_quizFeedback, QStringLiteral("first"));
    EXPECT_EQ(records.at(2)->m_quizFeedback, QStringLiteral("third"));

    toolbar.handleAllQuestionsReceivedForQuizzingAfterReconnection("quiz-1", 3, {}, "cls-1",
                                                                   resumeEventJson(R"([{"questionNumber":1}])"));
    EXPECT_EQ(records.at(0)->m_quizFeedback, QStringLiteral("first"));
    EXPECT_TRUE(log.anyContains(QStringLiteral("Number of questions does not match")));
}

// Only a running last record is taken over as the running poll.
TEST(EventResumePoll, OnlyARunningLastRecordRestartsThePoll)
{
    ResumeEventToolbar toolbar;
    toolbar.handleAllQuestionsReceivedForResumedClass(
        "act-1", 2, {}, "cls-1",
        resumeEventJson(R"([{"questionType":1},{"questionType":2},{"questionType":6,"endDate":"x"}])"));
    toolbar.startPollingForResumedSession();
    EXPECT_FALSE(toolbar.m_isPolling);

    toolbar.handleAllQuestionsReceivedForResumedClass(
        "act-1", 2, {}, "cls-1",
        resumeEventJson(R"([{"questionType":2,"endDate":"x"},{"questionType":1,"enableGroups":true}])"));
    toolbar.startPollingForResumedSession();
    EXPECT_TRUE(toolbar.m_isPolling);
    EXPECT_EQ(toolbar.m_pollQuestionType, 7);
    EXPECT_TRUE(toolbar.isGroupsQuestion());
}

TEST(EventResumeBackoff, ReopenDelaysFollowFibonacciUpToTheCap)
{
    ResumeEventToolbar toolbar;
    toolbar.resetOpenRetryDelay();
    QList<int> delays;
    for (int i = 0; i < 22; ++i) {
        toolbar.advanceOpenRetryDelay();
        delays << toolbar.m_openRetryDelay;
    }
    EXPECT_EQ(delays.mid(0, 5), (QList<int>{1, 2, 3, 5, 8}));
    EXPECT_EQ(delays.at(18), 6765);
    EXPECT_EQ(delays.at(19), 10946);
    EXPECT_EQ(delays.at(21), 10946);
    toolbar.resetOpenRetryDelay();
    EXPECT_EQ(toolbar.m_openRetryDelayPrevious, 0);
    toolbar.advanceOpenRetryDelay();
    EXPECT_EQ(toolbar.m_openRetryDelay, 1);
}

// The event toolbar's defaults: a narrower roster than the class toolbar's.
TEST(EventResumeScreens, DefaultDisplayModeRestoresTheEventWindowSizes)
{
    ResumeEventToolbar toolbar;
    toolbar.m_lastResultsWindowSize = QSize(900, 800);
    toolbar.m_lastRosterWindowSize = QSize(900, 800);
    toolbar.handleRestoreToolbarDefaultDisplayMode();
    EXPECT_EQ(toolbar.m_lastResultsWindowSize, QSize(472, 375));
    EXPECT_EQ(toolbar.m_lastQuizResultsWindowSize, QSize(472, 375));
    EXPECT_EQ(toolbar.m_lastRosterWindowSize, QSize(630, 500));
}

TEST(EventResumeScreens, RemovingTheCaptureScreenAsksForANewChoice)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    ResumeEventToolbar toolbar;
    toolbar.m_selectedCaptureScreen = screen;
    toolbar.handleScreenRemoved(nullptr);
    EXPECT_EQ(toolbar.m_selectedCaptureScreen, screen);
    EXPECT_FALSE(toolbar.m_showScreenShotSelectionDialogPollStart);
    toolbar.handleScreenRemoved(screen);
    EXPECT_TRUE(toolbar.m_selectedCaptureScreen.isNull());
    EXPECT_TRUE(toolbar.m_showScreenShotSelectionDialogPollStart);
}
