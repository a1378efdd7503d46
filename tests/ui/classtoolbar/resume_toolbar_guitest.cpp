// The class toolbar picking up a class that is still open in the cloud: the
// question list rebuilt from the activity service's document, the quiz list
// after a reconnection, the participants who already submitted, the running
// poll taken over; and the toolbar's reactions to the socket breaking, the
// re-open delay and a removed capture screen.

#include "data/clsQuestionResults.h"
#include "support/LogCapture.h"
#include "support/ToolbarTestFixtures.h"
#include "ui/toolbar/clsMainToolbarWindow.h"
#include "util/clsNetworkErrorManager.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Feeds the class toolbar the JSON documents and events it gets when a class is resumed, then
// reads the lists, counters and flags it leaves. The question handler turns an array into records,
// and the session type passed with it decides whether they stay in the class's list (2) or go to
// the quiz list (3); taking over a running poll works on the list left by that handler, so it has
// to come second. The participant, re-open delay, socket and screen tests call their handlers
// directly. Each toolbar is built anew for a test or a loop pass, because the handlers leave their
// results in its members.
class ResumeToolbar : public ToolbarRecordsProbe<clsMainToolbarWindow>
{
public:
    using clsMainToolbarWindow::handleActivityAllQuestionsReceivedForQuizzingAfterReconnection;
    using clsMainToolbarWindow::handleActivityAllQuestionsReceivedForResumedClass;
    using clsMainToolbarWindow::handleAllParticipantsReceivedForResumedClass;
    using clsMainToolbarWindow::handleSocketDisconnectError;
    using clsMainToolbarWindow::m_currentQuestionNumber;
    using clsMainToolbarWindow::m_isPolling;
    using clsMainToolbarWindow::m_openRetryDelay;
    using clsMainToolbarWindow::m_pollQuestionType;
    using clsMainToolbarWindow::m_questions;
    using clsMainToolbarWindow::m_quizQuestions;
    using clsMainToolbarWindow::m_quizStartedFromPushEvent;
    using clsMainToolbarWindow::m_resumedClassQuestions;
    using clsMainToolbarWindow::m_reopenBackoff;
    using clsMainToolbarWindow::m_selectedCaptureScreen;
    using clsMainToolbarWindow::m_sessionStartStopMutex;
    using clsMainToolbarWindow::m_showScreenShotSelectionDialogPollStart;
    using clsMainToolbarWindow::m_submitQuizMap;
};

// Text that does not parse gives a null document and so an empty array: a typing error in a
// literal would look like an empty list from the service.
QJsonArray resumeJson(const char *json)
{
    return QJsonDocument::fromJson(json).array();
}

// One question as the service sends it, with the type, state and image address its record must end
// up with.
struct ResumeRecordCase
{
    // Also used as the test's name suffix, so it has to be unique in the suite and made of
    // letters, digits or underscores.
    const char *name;
    const char *question;
    int type;
    int state;
    const char *imageUrl;
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const ResumeRecordCase &c, std::ostream *os)
{
    *os << c.name;
}

class ResumeRecordRebuild : public ::testing::TestWithParam<ResumeRecordCase>
{};

// Each case is the second of three questions, so its number must be 2
// whatever the document says.
TEST_P(ResumeRecordRebuild, FieldsComeFromTheDocumentAndTheNumberFromItsPlace)
{
    const ResumeRecordCase &c = GetParam();
    const QJsonObject question = QJsonDocument::fromJson(c.question).object();
    // The neighbours' names contradict their places on purpose: the first is called "Q3" and must
    // get number 1, the third "Q2" and must get 3.
    QJsonArray questions{QJsonObject{{"name", "Q3"}, {"questionId", "a"}}, question,
                         QJsonObject{{"name", "Q2"}, {"questionId", "c"}}};
    ResumeToolbar toolbar;
    toolbar.handleActivityAllQuestionsReceivedForResumedClass("act-1", 2, {}, "cls-1", questions, 0);

    ASSERT_EQ(toolbar.m_questions.size(), 3);
    // The lists hold pointers, so equality means both refer to the same record objects in the same
    // order, not to equal copies.
    EXPECT_EQ(toolbar.m_resumedClassQuestions, toolbar.m_questions);
    // The current number is the count of rebuilt questions, so the next one asked would follow the
    // resumed ones.
    EXPECT_EQ(toolbar.m_currentQuestionNumber, 3);
    const clsQuestionResults *record = toolbar.m_questions.at(1);
    EXPECT_EQ(record->m_questionIndex, 2);
    EXPECT_EQ(record->m_questionType, c.type);
    EXPECT_EQ(record->m_questionState, c.state);
    EXPECT_EQ(record->m_imageUrl, QString::fromUtf8(c.imageUrl));
    EXPECT_EQ(record->m_activityId, QStringLiteral("act-1"));
    EXPECT_EQ(record->m_sessionId, QStringLiteral("cls-1"));
    EXPECT_FALSE(record->m_isQuiz);
    EXPECT_EQ(toolbar.m_questions.at(0)->m_questionIndex, 1);
    EXPECT_EQ(toolbar.m_questions.at(2)->m_questionIndex, 3);
}

// A question counts as closed (4) as soon as "ended" holds a non-null value, even false; null or a
// missing field leaves it running (1). "enableGroups" turns a single answer into type 7 but leaves
// numeric at 2, and an unknown or missing answer type falls back to 1. An image address is kept
// for https, while the file and ftp ones become empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResumeRecordRebuild,
    ::testing::Values(
        ResumeRecordCase{"EndedFalseCloses", R"({"name":"Q1","answerType":"NUMERIC_ANSWER","ended":false})", 2, 4, ""},
        ResumeRecordCase{"EndedNullRuns", R"({"name":"Q1","answerType":"SHORT_ANSWER","ended":null})", 3, 1, ""},
        ResumeRecordCase{"NoEndedRuns", R"({"name":"Q1","answerType":"MULTIPLE_ANSWER"})", 6, 1, ""},
        ResumeRecordCase{"GroupsMakeSingleAnswerGroupType", R"({"answerType":"SINGLE_ANSWER","enableGroups":true})", 7,
                         1, ""},
        ResumeRecordCase{"GroupsLeaveNumericAlone", R"({"answerType":"NUMERIC_ANSWER","enableGroups":true})", 2, 1, ""},
        ResumeRecordCase{"UnknownAnswerTypeIsMultipleChoice", R"({"answerType":"DRAWING"})", 1, 1, ""},
        ResumeRecordCase{"HttpsImageKept", R"({"imageUrl":"https://img.example/q.png"})", 1, 1,
                         "https://img.example/q.png"},
        ResumeRecordCase{"LocalFileImageDropped", R"({"imageUrl":"file:///etc/passwd"})", 1, 1, ""},
        ResumeRecordCase{"OtherSchemeImageDropped", R"({"imageUrl":"ftp://img.example/q.png"})", 1, 1, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ResumeQuestionLists, EmptyPollingListLeavesBothListsEmpty)
{
    ResumeToolbar toolbar;
    toolbar.handleActivityAllQuestionsReceivedForResumedClass("act-1", 2, {}, "cls-1", QJsonArray(), 0);
    EXPECT_TRUE(toolbar.m_questions.isEmpty());
    EXPECT_TRUE(toolbar.m_resumedClassQuestions.isEmpty());
    EXPECT_EQ(toolbar.m_currentQuestionNumber, 0);
}

TEST(ResumeQuestionLists, UnsupportedSessionTypeKeepsTheRebuildAndSaysSo)
{
    LogCapture log;
    ResumeToolbar toolbar;
    // Type 5 is neither polling (2) nor quiz (3). The records are built whatever the type, so both
    // class lists hold two and just the move to the quiz list is left out.
    toolbar.handleActivityAllQuestionsReceivedForResumedClass("act-1", 5, {}, "cls-1",
                                                              resumeJson(R"([{"name":"A"},{"name":"B"}])"), 0);
    EXPECT_EQ(toolbar.m_questions.size(), 2);
    EXPECT_EQ(toolbar.m_resumedClassQuestions.size(), 2);
    EXPECT_TRUE(toolbar.m_quizQuestions.isEmpty());
    EXPECT_TRUE(log.anyContains(QStringLiteral("do not support this resumed session type:  5")));
}

// A resumed quiz owns its records alone, unless a push event started it:
// then the class's list keeps them too.
TEST(ResumeQuestionLists, QuizResumeMovesTheRecordsToTheQuizListUnlessStartedByPush)
{
    for (const bool byPush : {false, true}) {
        ResumeToolbar toolbar;
        // Set before the call, since the handler decides by this flag whether the class's list
        // keeps the records.
        toolbar.m_quizStartedFromPushEvent = byPush;
        toolbar.handleActivityAllQuestionsReceivedForResumedClass("quiz-1", 3, {}, "cls-1",
                                                                  resumeJson(R"([{"name":"A"},{"name":"B"}])"), 0);
        ASSERT_EQ(toolbar.m_quizQuestions.size(), 2) << byPush;
        EXPECT_TRUE(toolbar.m_quizQuestions.at(0)->m_isQuiz);
        EXPECT_EQ(toolbar.m_questions.size(), byPush ? 2 : 0) << byPush;
        // The number follows the class's own list: 0 once the records have moved out, 2 when a
        // push event made it keep them.
        EXPECT_EQ(toolbar.m_currentQuestionNumber, byPush ? 2 : 0) << byPush;
    }
}

TEST(ResumeQuestionLists, ReconnectionRefillsOnlyTheQuizList)
{
    ResumeToolbar toolbar;
    // Four of the five objects are empty: an entry without fields still gets a record, and its
    // number comes from its place, 1 to 5.
    toolbar.handleActivityAllQuestionsReceivedForQuizzingAfterReconnection(
        "quiz-1", 3, {}, "cls-1", resumeJson(R"([{},{},{},{},{"name":"last"}])"));
    ASSERT_EQ(toolbar.m_quizQuestions.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(toolbar.m_quizQuestions.at(i)->m_questionIndex, i + 1);
        EXPECT_TRUE(toolbar.m_quizQuestions.at(i)->m_isQuiz);
    }
    EXPECT_TRUE(toolbar.m_questions.isEmpty());
    EXPECT_EQ(toolbar.m_currentQuestionNumber, 0);

    // A second answer replaces the list instead of adding to it, so an empty document must clear
    // the five records from before.
    toolbar.handleActivityAllQuestionsReceivedForQuizzingAfterReconnection("quiz-1", 3, {}, "cls-1", QJsonArray());
    EXPECT_TRUE(toolbar.m_quizQuestions.isEmpty());
}

struct ResumeParticipantsCase
{
    const char *name;
    const char *participants;
    // The count handed over beside the list, as the handler's last argument; the count expected in
    // the log is a separate field.
    int submittedCount;
    int participantCount;
    // The count logged after the list was read; -1: the list was empty.
    int loggedCount;
};

void PrintTo(const ResumeParticipantsCase &c, std::ostream *os)
{
    *os << c.name;
}

class ResumeParticipants : public ::testing::TestWithParam<ResumeParticipantsCase>
{};

TEST_P(ResumeParticipants, SubmittedParticipantsFormTheMapAndTheListKeepsEveryone)
{
    const ResumeParticipantsCase &c = GetParam();
    ResumeToolbar toolbar;
    LogCapture log;
    // A known entry put in beforehand, so that replacing or clearing the map would show at the
    // end.
    const QMap<QString, QString> before{{"old", "Old"}};
    toolbar.m_submitQuizMap = before;
    toolbar.handleAllParticipantsReceivedForResumedClass("quiz-1", 3, {}, "cls-1", resumeJson(c.participants),
                                                         c.submittedCount);
    // Counts entries, submitted or not: three participants with two submissions give 3.
    EXPECT_EQ(toolbar.resumedParticipants().size(), c.participantCount);
    if (c.loggedCount < 0)
        EXPECT_FALSE(log.anyContains(QStringLiteral("submittedCount=")));
    else
        EXPECT_TRUE(log.anyContains(QStringLiteral("submittedCount= %1").arg(c.loggedCount)));
    // Without a class session the toolbar's submission map is not replaced.
    EXPECT_EQ(toolbar.m_submitQuizMap, before);
}

// The logged count is taken from the list, not from the argument: the first case passes 0 and logs
// 2. It counts flagged entries rather than different users, so u1 listed twice also gives 2. With
// an empty list nothing is logged, even though 7 was passed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResumeParticipants,
    ::testing::Values(ResumeParticipantsCase{"FirstAndThirdSubmitted",
                                             R"([{"name":"Ann","userId":"u1","assessmentSubmitted":true},
                                   {"name":"Bob","userId":"u2","assessmentSubmitted":false},
                                   {"name":"Cy","userId":"u3","assessmentSubmitted":true}])",
                                             0, 3, 2},
                      ResumeParticipantsCase{"EmptyListWithServerCount", "[]", 7, 0, -1},
                      ResumeParticipantsCase{"SameUserTwice",
                                             R"([{"name":"Ann","userId":"u1","assessmentSubmitted":true},
                                   {"name":"Ann","userId":"u1","assessmentSubmitted":true}])",
                                             0, 2, 2}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ResumeParticipantsOrder, RecordsKeepDocumentOrderAndSubmissionFlags)
{
    ResumeToolbar toolbar;
    // Bob has no "assessmentSubmitted" field at all; a missing flag must read as not submitted.
    toolbar.handleAllParticipantsReceivedForResumedClass(
        "quiz-1", 3, {}, "cls-1",
        resumeJson(R"([{"name":"Ann","userId":"u1","assessmentSubmitted":true},{"name":"Bob","userId":"u2"}])"), 0);
    ASSERT_EQ(toolbar.resumedParticipants().size(), 2);
    EXPECT_EQ(toolbar.resumedParticipants().at(0).name, QStringLiteral("Ann"));
    EXPECT_TRUE(toolbar.resumedParticipants().at(0).submitted);
    EXPECT_EQ(toolbar.resumedParticipants().at(1).userId, QStringLiteral("u2"));
    EXPECT_FALSE(toolbar.resumedParticipants().at(1).submitted);
}

// Only the last question of the resumed list is a candidate for the running poll.
TEST(ResumeRunningPoll, AdoptsOnlyARunningLastQuestion)
{
    struct Case
    {
        const char *questions;
        bool adopted;
        // Compared only when the poll is adopted; otherwise the type from before the call is
        // expected.
        int type;
    };
    // In the first case the numeric question has no "ended" but is not the last, and the last one
    // has ended, so nothing is adopted. In the second the order is turned round: the last question
    // still runs and its type 2 is taken over. An empty list has no last question and must not
    // start a poll.
    const Case cases[] = {
        {R"([{"answerType":"NUMERIC_ANSWER"},{"answerType":"SHORT_ANSWER","ended":"2024-01-01"}])", false, 0},
        {R"([{"answerType":"SHORT_ANSWER","ended":true},{"answerType":"NUMERIC_ANSWER"}])", true, 2},
        {"[]", false, 0},
    };
    for (const Case &c : cases) {
        ResumeToolbar toolbar;
        // A poll not adopted leaves the toolbar's question type as it was.
        const int typeBefore = toolbar.m_pollQuestionType;
        // Fills the list that the next call takes its candidate from, so the two cannot change
        // places.
        toolbar.handleActivityAllQuestionsReceivedForResumedClass("act-1", 2, {}, "cls-1", resumeJson(c.questions), 0);
        toolbar.startPollingForResumedSession();
        EXPECT_EQ(toolbar.m_isPolling, c.adopted) << c.questions;
        EXPECT_EQ(toolbar.m_pollQuestionType, c.adopted ? c.type : typeBefore) << c.questions;
    }
}

TEST(ResumeReopenDelay, GrowsAlongFibonacciUntilItPassesTheLimitAndResets)
{
    ResumeToolbar toolbar;
    // Each delay is the sum of the two before it, as in 4181 + 6765 = 10946. 6765 still grows, but
    // 10946 stays for all further calls, so the delay neither runs on nor overflows however long
    // the re-opening fails.
    const int expected[] = {1,   2,   3,   5,   8,    13,   21,   34,   55,    89,    144,
                            233, 377, 610, 987, 1597, 2584, 4181, 6765, 10946, 10946, 10946};
    for (int delay : expected) {
        toolbar.advanceOpenRetryDelay();
        EXPECT_EQ(toolbar.m_openRetryDelay, delay);
    }
    toolbar.resetOpenRetryDelay();
    // The first step after a reset gives 1 again, not 2: the reset goes back to the state before
    // the first step, so both terms of the sequence have to be restored.
    toolbar.advanceOpenRetryDelay();
    EXPECT_EQ(toolbar.m_openRetryDelay, 1);
}

TEST(ResumeSocket, DisconnectCountsAndReportsTheSocketState)
{
    clsNetworkErrorManager manager;
    // Connected before the first disconnect, because a spy records only what is emitted after it
    // was made.
    QSignalSpy states(&manager, &clsNetworkErrorManager::on_stateChange);
    ResumeToolbar toolbar;
    toolbar.handleSocketDisconnectError();
    toolbar.handleSocketDisconnectError();
    // Two disconnects in a row count as two errors and send two reports; repeats are not merged.
    EXPECT_EQ(toolbar.m_reopenBackoff.socketErrorCount(), 2);
    ASSERT_EQ(states.size(), 2);
    // The first index picks the emission, the second the signal's argument: the state, then its
    // text.
    EXPECT_EQ(int(states.at(0).at(0).value<clsNetworkErrorEvent::NETWORK_ERROR_STATE_t>()), 3);
    EXPECT_EQ(states.at(0).at(1).toString(), QStringLiteral("Socket disconnected"));
    // The mutex is free again once the report went out.
    EXPECT_TRUE(toolbar.m_sessionStartStopMutex.tryLock());
    // The successful tryLock() above left this thread holding the mutex; it has to be released
    // before the toolbar, and the mutex with it, is destroyed.
    toolbar.m_sessionStartStopMutex.unlock();
}

TEST(ResumeScreens, OnlyRemovingTheCaptureScreenAsksForANewChoice)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    // Without a real screen the first removal below would be the same as the null case, so the
    // test stops here.
    ASSERT_NE(screen, nullptr);
    ResumeToolbar toolbar;
    // The test has chosen no capture screen yet, so losing this one must not ask for a new choice.
    toolbar.handleScreenRemoved(screen);
    EXPECT_FALSE(toolbar.m_showScreenShotSelectionDialogPollStart);

    toolbar.m_selectedCaptureScreen = screen;
    // A null screen matches no selection: the chosen screen stays and no dialog is asked for.
    toolbar.handleScreenRemoved(nullptr);
    EXPECT_FALSE(toolbar.m_showScreenShotSelectionDialogPollStart);
    EXPECT_EQ(toolbar.m_selectedCaptureScreen, screen);

    toolbar.handleScreenRemoved(screen);
    EXPECT_TRUE(toolbar.m_showScreenShotSelectionDialogPollStart);
    // The selection must be dropped along with the request, since Qt deletes a removed QScreen and
    // a kept pointer would dangle.
    EXPECT_EQ(toolbar.m_selectedCaptureScreen, nullptr);
}

} // namespace
