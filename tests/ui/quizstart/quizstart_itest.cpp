// The quiz start worker on the question executor thread, against the loopback
// cloud, for what a quiz start shows the instructor while it waits: the wait
// dialog tick by tick (driven one tick at a time, so the counts are exact),
// the Wait choices, a class session id that changes during the wait, and the
// successful replies that carry no question list.

#include "api/clsQuizzingQuestionWorker.h"
#include "support/LogCapture.h"
#include "support/QtText.h"
#include "support/QuizWorkerRig.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudActivities.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <iterator>
#include <string>

namespace {

using testcloud::TestCloudActivities;
using testcloud::TestCloudReply;

// After a step that must lead nowhere, this long is given to anything that
// would wrongly follow it.
constexpr int kQuizStartSettleMs = 400;
// Longer than any test: the worker's own tick timer never fires, every tick
// is the test's.
constexpr int kNoOwnTickMs = 3600 * 1000;

const QString kQuizStartSessionId = QStringLiteral("5e55105a-0000-4000-8000-00000000a001");
const QString kQuizStartHide = QStringLiteral("{\"cmd\":\"hide\"}");
const QString kQuizStartStillWaiting =
    QStringLiteral("{\"cmd\":\"show\", \"context\":\"Still waiting for a connection\"}");

class QuizStartTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(quiz.start()) << quiz.rig.lastError(); }

    std::string quizActivity() { return quiz.quizActivity(kQuizStartSessionId); }

    void startWorker(int quizType, const std::string &activityId, int tickMs)
    {
        auto *w = new clsQuizzingQuestionWorker();
        w->setQuizType(quizType);
        w->setQuestionNumber(1);
        w->setQuestionType(1);
        w->setAnonymous(false);
        w->setClassSectionId(kQuizStartSessionId);
        w->setPollActivityId(q(activityId));
        w->setQuizId(q(activityId));
        w->setNumberOfQuestions(2);
        w->setQuizName(QStringLiteral("Quiz 1"));
        w->setScreenShotQueue(&quiz.screenShots);
        w->setConnectionManager(quiz.rig.core.get());
        w->setCourseSession(&quiz.courseSession);
        w->setConnectionState(&quiz.connectionState, kQuizStartSessionId);
        w->setWaitForConnectionIntervalMs(tickMs);
        worker = w;
        quiz.thread->startWorker(w);
    }

    // One wait tick on the worker's thread, done when this returns.
    void tick(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(worker);
            ASSERT_TRUE(
                QMetaObject::invokeMethod(worker.data(), "handleWaitForConnection", Qt::BlockingQueuedConnection));
        }
    }
    // The dialog's Wait button, as the toolbar's queued connection delivers it.
    void pressWait()
    {
        ASSERT_TRUE(worker);
        ASSERT_TRUE(QMetaObject::invokeMethod(worker.data(), "handleWaitErrorHide", Qt::BlockingQueuedConnection));
    }

    QStringList dialogCommands() const
    {
        QStringList commands;
        for (const RecordingToolbarSink::Call &call : quiz.rig.toolbar->callsTo(QStringLiteral("handleRetryDialog")))
            commands << call.args.value(1).toString();
        return commands;
    }
    int quizRequestCount() const
    {
        int count = 0;
        for (const testcloud::TestCloudRequest &request : quiz.rig.cloud.requests())
            count += request.path.rfind("/v2/activities/", 0) == 0 ? 1 : 0;
        return count;
    }
    QString dialogTitle(int index) const
    {
        return QJsonDocument::fromJson(dialogCommands().value(index).toUtf8())
            .object()
            .value(QStringLiteral("title"))
            .toString();
    }

    QuizWorkerRig quiz;
    QPointer<clsQuizzingQuestionWorker> worker;
};

// The time-out dialog comes with the 30th tick and stays single while shown;
// each Wait brings "Still waiting" back exactly 60 ticks later. Once the
// connection is up the quiz starts, and the dialog is hidden only when it is
// showing.
TEST_F(QuizStartTest, WaitDialogFollowsTheTicksAndTheWaitChoices)
{
    for (bool shownWhenConnected : {false, true}) {
        SCOPED_TRACE(shownWhenConnected ? "dialog showing at the connection" : "dialog hidden by Wait");
        quiz.rig.toolbar->clearCalls();
        quiz.rig.cloud.clearRequests();
        const int announcedBefore = quiz.started->count();
        quiz.connectionState = 0;
        LogCapture log;
        startWorker(0, quizActivity(), kNoOwnTickMs);
        // The start runs the first tick itself.
        ASSERT_TRUE(waitUntil([&] { return log.anyContains(QStringLiteral("Waiting for connection:")); }));

        tick(28);
        EXPECT_TRUE(dialogCommands().isEmpty()) << "29 ticks";
        tick();
        ASSERT_EQ(dialogCommands().size(), 1) << "the 30th tick";
        EXPECT_EQ(dialogTitle(0), QStringLiteral("Timeout waiting for connection"));
        tick(100);
        EXPECT_EQ(dialogCommands().size(), 1) << "not again while it shows";

        for (int wait = 1; wait <= 2; ++wait) {
            SCOPED_TRACE(wait);
            pressWait();
            EXPECT_TRUE(log.anyContains(QStringLiteral("Continuing to wait for active connection: 0")));
            tick(59);
            EXPECT_EQ(dialogCommands().size(), wait);
            tick();
            ASSERT_EQ(dialogCommands().size(), wait + 1);
            EXPECT_EQ(dialogCommands().last(), kQuizStartStillWaiting);
        }
        if (!shownWhenConnected)
            pressWait();

        // A new class session id during the wait: the id the start was given
        // wins when the connection comes.
        quiz.thread->handleClassSessionIdReceived(QStringLiteral("later-session"));
        ASSERT_TRUE(waitUntil([&] {
            return log.anyContains(QStringLiteral("unexpected mismatch in classSessionId, was ") + kQuizStartSessionId
                                   + QStringLiteral(" now later-session"));
        }));
        EXPECT_EQ(quizRequestCount(), 0);

        quiz.connectionState = 1;
        tick();
        ASSERT_TRUE(waitUntil([&] { return quiz.started->count() == announcedBefore + 1; }));
        EXPECT_TRUE(log.anyContains(QStringLiteral("unexpected mismatch, classSectionId later-session late ")
                                    + kQuizStartSessionId));
        EXPECT_EQ(quiz.rig.cloud.requests("POST", TestCloudActivities::CREATE_QUESTION_BATCH_POST).size(), 1u);

        QStringList expected{kQuizStartStillWaiting, kQuizStartStillWaiting};
        if (shownWhenConnected)
            expected << kQuizStartHide;
        const QStringList commands = dialogCommands();
        EXPECT_EQ(dialogTitle(0), QStringLiteral("Timeout waiting for connection"));
        EXPECT_EQ(commands.mid(1), expected) << commands.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(quiz.status->count(), 0);
    }
}

// A successful reply without a question list (empty, not JSON, an object with
// no "error" object) is an empty list: the batch and the results fetch still
// announce the quiz, and the questions fetch still goes on to the results.
TEST_F(QuizStartTest, SuccessfulRepliesWithoutAListAnnounceAnEmptyList)
{
    struct Case
    {
        const char *name;
        int quizType;
        TestCloudReply first;  // the batch, or the questions
        TestCloudReply second; // the results (pre-authored only)
        int startedCount;
        int resultsCount;
    };
    const TestCloudReply none = TestCloudReply::json(200, "[]");
    const Case cases[] = {
        {"batch with an empty body", 0, TestCloudReply::json(200, ""), none, 0, 0},
        {"batch answered in plain text", 0, TestCloudReply::text(200, "questions started"), none, 0, 0},
        {"batch answered with an object", 0, TestCloudReply::json(200, R"({"questions":[{"questionId":"x"}]})"), none,
         0, 0},
        {"batch error that is no object", 0, TestCloudReply::json(200, R"({"error":"closed"})"), none, 0, 0},
        {"step 1 not JSON", 1, TestCloudReply::json(200, "{not json"),
         TestCloudReply::json(200, R"([{"questionId":"r1"}])"), 0, 1},
        {"step 2 empty", 1, TestCloudReply::json(200, R"([{"questionId":"a1"},{"questionId":"a2"}])"),
         TestCloudReply::json(200, ""), 2, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        quiz.rig.cloud.clearRequests();
        quiz.rig.toolbar->clearCalls();
        const int before = quiz.started->count();
        if (c.quizType == 0) {
            quiz.rig.cloud.queueReply("POST", TestCloudActivities::CREATE_QUESTION_BATCH_POST, c.first);
        } else {
            quiz.rig.cloud.queueReply("GET", TestCloudActivities::QUESTIONS_GET, c.first);
            quiz.rig.cloud.queueReply("GET", TestCloudActivities::QUESTION_RESULTS_GET, c.second);
        }
        startWorker(c.quizType, quizActivity(), 5);

        ASSERT_TRUE(waitUntil([&] { return quiz.started->count() == before + 1; }));
        const QList<QVariant> args = quiz.started->at(before);
        EXPECT_EQ(args.at(0).toInt(), c.quizType);
        EXPECT_EQ(args.at(8).toJsonArray().size(), c.startedCount);
        EXPECT_EQ(args.at(9).toJsonArray().size(), c.resultsCount);
        EXPECT_EQ(quizRequestCount(), c.quizType == 0 ? 1 : 2);
        EXPECT_TRUE(dialogCommands().isEmpty());
    }
    QTest::qWait(kQuizStartSettleMs);
    EXPECT_EQ(quiz.started->count(), static_cast<int>(std::size(cases)));
    EXPECT_EQ(quiz.status->count(), 0);
}

} // namespace
