// The poll question worker without a network: parameter checks, the wait for
// the class session's connection and its dialog commands, the user's answers,
// the class section id, and the steps that end before any request.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

#include "api/clsPollingQuestionWorker.h"
#include "api/clsQuestionTypes.h"
#include "api/clsVellConnectionManager.h"
#include "config/QuorixVariables.h"
#include "support/FakeMainWindow.h"
#include "support/LogCapture.h"
#include "support/RecordingToolbarSink.h"
#include "support/TestWait.h"
#include "util/clsScreenShotQueue.h"
#include "util/clsUPixmap.h"

namespace {

// Opens the working state and stands in for the creation steps, which need
// a cloud; each check of the wait can be followed.
class ProbeWorker : public clsPollingQuestionWorker
{
public:
    using clsPollingQuestionWorker::createFailedDialogCommand;
    using clsPollingQuestionWorker::hideDialogCommand;
    using clsPollingQuestionWorker::m_classSectionId;
    using clsPollingQuestionWorker::m_createErrorCount;
    using clsPollingQuestionWorker::m_networkManager;
    using clsPollingQuestionWorker::m_pollActivityId;
    using clsPollingQuestionWorker::m_waitDialogState;
    using clsPollingQuestionWorker::m_waitForConnectionCount;
    using clsPollingQuestionWorker::m_waitQuestionImageTimes;
    using clsPollingQuestionWorker::stillWaitingDialogCommand;
    using clsPollingQuestionWorker::uploadFailedDialogCommand;
    using clsPollingQuestionWorker::waitTimeoutDialogCommand;

    // The real check runs first and the hook after it, so a hook reads the count that this check
    // left behind. A change the hook makes to the connection state is therefore seen by the next
    // check, not by the one that has just ended.
    void handleWaitForConnection() override
    {
        clsPollingQuestionWorker::handleWaitForConnection();
        if (afterCheck)
            afterCheck(this);
    }
    // With `stepsReal` off the step only leaves its name in `steps` and returns. No task status
    // follows from it, so tests using the recorded steps wait for `steps` to fill, while tests
    // with real steps wait for the status signal.
    void handleCreateActivityPoll() override
    {
        if (stepsReal)
            return clsPollingQuestionWorker::handleCreateActivityPoll();
        steps << QStringLiteral("activityPoll");
    }
    void handleCreateQuestion() override
    {
        if (stepsReal)
            return clsPollingQuestionWorker::handleCreateQuestion();
        // The activity id is recorded along with the step's name, which lets a test tell which of
        // two known activities the worker settled on.
        steps << QStringLiteral("question:") + m_pollActivityId;
    }
    // This step has no `stepsReal` branch, unlike the other three, so it is recorded in both
    // modes.
    void handleCreateActivityPollAttempt() override { steps << QStringLiteral("activityPollAttempt"); }
    void handleCreateQuestionAttempt() override
    {
        if (stepsReal)
            return clsPollingQuestionWorker::handleCreateQuestionAttempt();
        steps << QStringLiteral("questionAttempt");
    }

    QStringList steps;
    // Set this before `handleRunTask()`: with the connection already up, the first step runs
    // inside that call, and a later change would miss it.
    bool stepsReal = false;
    // Empty by default. It also runs after a check that a test calls directly, so a test clears it
    // when such a call must not trigger it again.
    std::function<void(ProbeWorker *)> afterCheck;
};

class QuestionWorkerTest : public ::testing::Test
{
protected:
    // The main window is reached through a global pointer, so the fake is installed here with its
    // recording toolbar already attached, and the previous pointer is kept for `TearDown()`.
    void SetUp() override
    {
        mainWindow.toolbar = &toolbar;
        m_savedSingleton = IMainWindow::g_singleton;
        IMainWindow::g_singleton = &mainWindow;
        core = std::make_unique<clsVellConnectionManager>(&variables);
    }
    // `mainWindow` is a member of the fixture and dies with it. Without this the global pointer
    // would dangle when the next test starts.
    void TearDown() override { IMainWindow::g_singleton = m_savedSingleton; }

    // A worker with every parameter the class session sets for a poll.
    std::unique_ptr<ProbeWorker> makeWorker(int questionNumber = 1)
    {
        // The setters below hand over plain pointers to fixture members. A worker held in a test's
        // body is destroyed before the fixture, so those pointers stay valid for its whole life.
        auto worker = std::make_unique<ProbeWorker>();
        worker->setQuestionNumber(questionNumber);
        worker->setQuestionType(clsQuestionTypes::POLL_QUESTION_MC);
        worker->setImageId(QStringLiteral("img-1"));
        worker->setClassSectionId(QStringLiteral("section-1"));
        worker->setCourseId(QStringLiteral("course-1"));
        worker->setScreenShotQueue(&queue);
        worker->setConnectionManager(core.get());
        worker->setCourseSession(&session);
        // The hand-over carries the same section id as `setClassSectionId()` above, so a default
        // worker logs no mismatch. The worker reads `state` through this pointer, which is how a
        // test changes the connection in the middle of a wait.
        worker->setConnectionState(&state, QStringLiteral("section-1"));
        // A 1 ms interval keeps tests that run through 200 or more checks short. The limits they
        // assert are counted in checks, not in time, so the interval does not alter them.
        worker->setWaitForConnectionIntervalMs(1);
        return worker;
    }

    // Gives the dialog commands in the order they were sent. The command text is the second
    // argument of each recorded `handleRetryDialog` call.
    QStringList dialogCommands() const
    {
        QStringList commands;
        for (const RecordingToolbarSink::Call &call : toolbar.callsTo(QStringLiteral("handleRetryDialog")))
            commands << call.args.at(1).toString();
        return commands;
    }

    // Declared before `core`, which holds a pointer to it. Members are destroyed in reverse order,
    // so the manager goes first.
    QuorixVariables variables;
    std::unique_ptr<clsVellConnectionManager> core; // never signed in here
    FakeMainWindow mainWindow;
    RecordingToolbarWidget toolbar;
    clsScreenShotQueue queue;
    QObject session;
    // The tests use three kinds of value: 0 keeps the worker waiting, 1 lets it start its first
    // step, and a negative value ends the wait as a failure.
    std::atomic_int state{0};

private:
    IMainWindow *m_savedSingleton = nullptr;
};

// ---- Start

TEST_F(QuestionWorkerTest, IncompleteParametersFailAtOnceWithoutNetworkOrDialog)
{
    // Each case starts from a complete worker and spoils a single parameter, so a failing case
    // points straight at the check for that parameter.
    struct Case
    {
        const char *name;
        std::function<void(ProbeWorker &)> spoil;
        const char *logged;
    };
    const char *incomplete = "clsPollingQuestionWorker::handleRunTask() - incomplete parameters:";
    // The question number has a check and a message of its own. Numbers start at 1, so 0 and -4
    // are both refused, while question type 0 counts as a missing parameter.
    const char *badNumber = "clsPollingQuestionWorker::handleRunTask() - invalid number (must be >= 1)";
    const Case cases[] = {
        {"no queue", [](ProbeWorker &w) { w.setScreenShotQueue(nullptr); }, incomplete},
        {"no core", [](ProbeWorker &w) { w.setConnectionManager(nullptr); }, incomplete},
        {"no session", [](ProbeWorker &w) { w.setCourseSession(nullptr); }, incomplete},
        {"no state", [](ProbeWorker &w) { w.setConnectionState(nullptr, QStringLiteral("section-1")); }, incomplete},
        {"type 0", [](ProbeWorker &w) { w.setQuestionType(0); }, incomplete},
        {"empty section", [](ProbeWorker &w) { w.setClassSectionId(QString()); }, incomplete},
        {"number 0", [](ProbeWorker &w) { w.setQuestionNumber(0); }, badNumber},
        {"number -4", [](ProbeWorker &w) { w.setQuestionNumber(-4); }, badNumber},
    };
    // The connection is up on purpose. A worker that slipped past the parameter checks would start
    // a step at once, so the empty `steps` below shows that the checks stopped it.
    state = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        toolbar.clearCalls();
        auto worker = makeWorker();
        c.spoil(*worker);
        QSignalSpy status(worker.get(), &clsPollingQuestionWorker::on_taskStatusChanged);
        LogCapture log;
        worker->handleRunTask();
        // No event loop has run since `handleRunTask()`, so this also requires the failure to be
        // signalled from within the call.
        ASSERT_EQ(status.count(), 1);
        EXPECT_EQ(status.at(0).at(1).toInt(), clsPollingQuestionWorker::WORKER_STATUS_FAILED);
        EXPECT_EQ(status.at(0).at(0).value<clsPollingQuestionWorker *>(), worker.get());
        EXPECT_TRUE(log.anyContains(QString::fromUtf8(c.logged)));
        // The network manager is made only after the parameters pass; the next test finds it set
        // once the run gets further.
        EXPECT_EQ(worker->m_networkManager, nullptr);
        EXPECT_TRUE(worker->steps.isEmpty());
        EXPECT_TRUE(dialogCommands().isEmpty());
    }
}

TEST_F(QuestionWorkerTest, ConnectedAtFirstCheckStartsTheFirstStepAtOnce)
{
    state = 1;
    auto worker = makeWorker();
    LogCapture log;
    worker->handleRunTask();
    // Nothing waits between the call and this line, so the first check has to happen inside
    // `handleRunTask()` and not on the first timer tick.
    EXPECT_EQ(worker->steps, QStringList{QStringLiteral("activityPoll")});
    EXPECT_TRUE(log.has("There was no wait for connection"));
    EXPECT_FALSE(log.anyContains(QStringLiteral("Waiting for connection:")));
    EXPECT_NE(worker->m_networkManager, nullptr);
    // As a child of the worker, the manager is deleted together with it.
    EXPECT_EQ(worker->m_networkManager->parent(), worker.get());
    EXPECT_TRUE(dialogCommands().isEmpty());
}

TEST_F(QuestionWorkerTest, FirstStepFollowsQuestionNumberAndKnownActivities)
{
    struct Case
    {
        int number;
        const char *pollId;
        const char *latestId;
        const char *step;
    };
    // Question 1 gets a new activity whatever ids are known. A later question joins a known
    // activity: with only poll-1 it uses poll-1, and with poll-1 and poll-2 as the latest it uses
    // poll-2. With neither id known, question 2 also falls back to creating an activity.
    const Case cases[] = {
        {1, "", "", "activityPoll"},
        {1, "poll-1", "poll-2", "activityPoll"}, // a first question always gets a new activity
        {2, "", "", "activityPoll"},
        {2, "poll-1", "", "question:poll-1"},
        {2, "poll-1", "poll-1", "question:poll-1"},
        {3, "poll-1", "poll-2", "question:poll-2"}, // the newer activity wins
    };
    state = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.number).arg(c.pollId, c.latestId).toStdString());
        auto worker = makeWorker(c.number);
        worker->setPollActivityId(QString::fromUtf8(c.pollId));
        worker->setLatestActivityId(QString::fromUtf8(c.latestId));
        worker->handleRunTask();
        EXPECT_EQ(worker->steps, QStringList{QString::fromUtf8(c.step)});
    }
}

TEST_F(QuestionWorkerTest, ClassSectionIdOfTheHandOverWinsOverAChangedOne)
{
    state = 1;
    {
        // The id set on the worker and the id handed over with the connection state now differ.
        // The check takes section-1 from the hand-over and logs the clash as critical.
        auto worker = makeWorker();
        worker->setClassSectionId(QStringLiteral("section-new"));
        LogCapture log(LogCapture::Typed);
        worker->handleRunTask();
        EXPECT_EQ(worker->getClassSectionId(), QStringLiteral("section-1"));
        EXPECT_TRUE(log.anyContains(QStringLiteral(
            "critical handleWaitForConnection unexpected mismatch, classSectionId section-new late section-1")));
    }
    {
        auto worker = makeWorker();
        // An empty id in the hand-over does not count as a mismatch: the worker keeps the id it
        // was given and logs no clash.
        worker->setConnectionState(&state, QString());
        LogCapture log(LogCapture::Typed);
        worker->handleRunTask();
        EXPECT_EQ(worker->getClassSectionId(), QStringLiteral("section-1"));
        EXPECT_FALSE(log.anyContains(QStringLiteral("unexpected mismatch")));
    }
}

// ---- The wait and its dialog

TEST_F(QuestionWorkerTest, NeverConnectedShowsTheTimeoutOnceAtTheThirtiethCheck)
{
    state = 0;
    auto worker = makeWorker();
    QList<int> commandAtCount;
    // The hook notes the check count at the moment a command reaches the toolbar, which ties each
    // command to the check that sent it.
    toolbar.setHook(QStringLiteral("handleRetryDialog"),
                    [&](const RecordingToolbarSink::Call &) { commandAtCount << worker->m_waitForConnectionCount; });
    // Ends a wait that would otherwise go on. Count 250 lies well past 30, so a second dialog
    // would have had time to show up, and past 240, so the third progress line is covered too.
    worker->afterCheck = [this](ProbeWorker *w) {
        if (w->m_waitForConnectionCount == 250)
            state = -1;
    };
    QSignalSpy status(worker.get(), &clsPollingQuestionWorker::on_taskStatusChanged);
    LogCapture log;
    worker->handleRunTask();
    ASSERT_TRUE(waitUntil([&] { return status.count() > 0; }));

    // One command in 250 checks: with no button pressed the dialog is not sent again. Repeats come
    // only after the user chooses Wait, as the next test shows.
    EXPECT_EQ(dialogCommands(), QStringList{ProbeWorker::waitTimeoutDialogCommand()});
    EXPECT_EQ(commandAtCount, QList<int>{30});
    // The value is 2 while the dialog is up; the next test finds 1 after the dialog has been
    // hidden.
    EXPECT_EQ(worker->m_waitDialogState, 2);
    QStringList waitingLines;
    for (const QString &line : log.lines()) {
        if (line.startsWith(QStringLiteral("Waiting for connection:")))
            waitingLines << line;
    }
    // A progress line is written at every 120th count, starting with 0, so a wait that ends at 250
    // leaves three of them.
    EXPECT_EQ(waitingLines,
              (QStringList{QStringLiteral("Waiting for connection: 0"), QStringLiteral("Waiting for connection: 120"),
                           QStringLiteral("Waiting for connection: 240")}));
    EXPECT_TRUE(log.has("handleWaitForConnection() - terminating"));
    EXPECT_EQ(status.count(), 1);
    EXPECT_EQ(status.at(0).at(1).toInt(), clsPollingQuestionWorker::WORKER_STATUS_FAILED);
    EXPECT_TRUE(worker->steps.isEmpty());
}

TEST_F(QuestionWorkerTest, ChoosingWaitRedisplaysSixtyChecksLaterThenConnectionHides)
{
    state = 0;
    auto worker = makeWorker();
    QList<int> commandAtCount;
    toolbar.setHook(QStringLiteral("handleRetryDialog"),
                    [&](const RecordingToolbarSink::Call &) { commandAtCount << worker->m_waitForConnectionCount; });
    worker->afterCheck = [this](ProbeWorker *w) {
        const int count = w->m_waitForConnectionCount;
        if (count == 40 || count == 130)
            w->handleWaitErrorHide(); // the user chooses Wait
        // Set after check 200 has run. The following check sees the connection and hides the
        // dialog without raising the count, so the hide is noted at 200 and not at 201.
        if (count == 200)
            state = 1;
    };
    LogCapture log;
    worker->handleRunTask();
    ASSERT_TRUE(waitUntil([&] { return !worker->steps.isEmpty(); }));

    EXPECT_EQ(dialogCommands(),
              (QStringList{ProbeWorker::waitTimeoutDialogCommand(), ProbeWorker::stillWaitingDialogCommand(),
                           ProbeWorker::stillWaitingDialogCommand(), ProbeWorker::hideDialogCommand()}));
    // The timeout shows at check 30. Wait chosen at 40 brings the dialog back at 40 + 60 = 100,
    // and chosen again at 130 brings it back at 190. The connection at 200 then hides it.
    EXPECT_EQ(commandAtCount, (QList<int>{30, 100, 190, 200}));
    EXPECT_EQ(worker->m_waitDialogState, 1);
    EXPECT_EQ(worker->steps, QStringList{QStringLiteral("activityPoll")});
    EXPECT_TRUE(log.has("Waitforconnection completed after 200 attempts @500ms"));
    EXPECT_TRUE(log.anyContains(QStringLiteral("Continuing to wait for active connection: 0")));
}

TEST_F(QuestionWorkerTest, CancelDuringTheWaitHidesFailsAndStartsNothingLater)
{
    state = 0;
    auto worker = makeWorker();
    // The user presses Cancel once; a tick already queued may still call
    // this hook at the same count.
    bool pressed = false;
    worker->afterCheck = [&pressed](ProbeWorker *w) {
        if (w->m_waitForConnectionCount == 35 && !pressed) {
            pressed = true;
            w->handleWaitErrorCancelled();
        }
    };
    // The cancel comes at check 35, after the dialog went up at 30, which is why a hide command is
    // expected after the timeout command.
    QSignalSpy status(worker.get(), &clsPollingQuestionWorker::on_taskStatusChanged);
    worker->handleRunTask();
    ASSERT_TRUE(waitUntil([&] { return status.count() > 0; }));
    EXPECT_EQ(status.at(0).at(1).toInt(), clsPollingQuestionWorker::WORKER_STATUS_FAILED);
    EXPECT_EQ(dialogCommands(),
              (QStringList{ProbeWorker::waitTimeoutDialogCommand(), ProbeWorker::hideDialogCommand()}));

    // The connection arrives with a check still pending: nothing starts.
    worker->afterCheck = nullptr;
    state = 1;
    // This direct call plays the part of a timer tick that was already pending at the cancel.
    // Neither it nor the Wait button pressed afterwards may revive the task, even though the
    // connection is now up.
    worker->handleWaitForConnection();
    worker->handleWaitErrorHide();
    EXPECT_TRUE(worker->steps.isEmpty());
    EXPECT_EQ(status.count(), 1);
    EXPECT_EQ(dialogCommands().size(), 2);
    // The late check returns before counting, so the count stays where the cancel left it.
    EXPECT_EQ(worker->m_waitForConnectionCount, 35);
}

// The state turns negative after check 5, long before the dialog is due at 30, so there is nothing
// to hide. The check that finds the negative value does not count itself, and the count stays at
// 5.
TEST_F(QuestionWorkerTest, NegativeConnectionStateEndsTheWaitWithoutDialog)
{
    state = 0;
    auto worker = makeWorker();
    worker->afterCheck = [this](ProbeWorker *w) {
        if (w->m_waitForConnectionCount == 5)
            state = -1;
    };
    QSignalSpy status(worker.get(), &clsPollingQuestionWorker::on_taskStatusChanged);
    LogCapture log(LogCapture::Typed);
    worker->handleRunTask();
    ASSERT_TRUE(waitUntil([&] { return status.count() > 0; }));
    EXPECT_EQ(status.at(0).at(1).toInt(), clsPollingQuestionWorker::WORKER_STATUS_FAILED);
    EXPECT_TRUE(log.has("warning handleWaitForConnection() - terminating"));
    EXPECT_TRUE(dialogCommands().isEmpty());
    EXPECT_TRUE(worker->steps.isEmpty());
    EXPECT_EQ(worker->m_waitForConnectionCount, 5);
}

// The dialog's Wait and Retry answers arrive at the same method. Outside the wait it goes by the
// error count: at 0 there is nothing to retry and the call is merely logged.
TEST_F(QuestionWorkerTest, RetryButtonDispatchesToTheFailedStepOrIsSpurious)
{
    state = 1;
    auto worker = makeWorker(2);
    worker->setPollActivityId(QStringLiteral("poll-1"));
    worker->handleRunTask();
    ASSERT_EQ(worker->steps, QStringList{QStringLiteral("question:poll-1")});

    LogCapture log;
    worker->handleWaitErrorHide();
    EXPECT_TRUE(log.has("Spurious call, no errors to retry"));
    // Delivers whatever has been queued for the worker, so a retry wrongly posted by the spurious
    // call would show up in `steps` here.
    QCoreApplication::sendPostedEvents(worker.get());
    EXPECT_EQ(worker->steps.size(), 1);

    // A failed question step is retried as a question.
    worker->m_createErrorCount = 1;
    worker->handleWaitErrorHide();
    // The error count is cleared at once, while the retry itself comes later through the event
    // loop, hence the wait on the next line.
    EXPECT_EQ(worker->m_createErrorCount, 0);
    ASSERT_TRUE(waitUntil([&] { return worker->steps.size() == 2; }));
    // The retry goes to the attempt, not back to the question step that came before it.
    EXPECT_EQ(worker->steps.last(), QStringLiteral("questionAttempt"));
}

// ---- The class section id arriving later

TEST_F(QuestionWorkerTest, ClassSessionIdReceivedReplacesOnlyADifferentId)
{
    struct Case
    {
        const char *current;
        const char *received;
        const char *logged; // empty: nothing logged
    };
    // The received id is in force afterwards in all three cases; only the log differs. An equal id
    // is silent, filling a blank is information, and replacing another id is critical.
    const Case cases[] = {
        {"section-1", "section-1", ""},
        {"", "section-2", "info handleClassSessionIdReceived replacing blank with section-2"},
        {"section-1", "section-2",
         "critical handleClassSessionIdReceived unexpected mismatch in classSessionId, was section-1 now section-2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.received);
        auto worker = makeWorker();
        worker->setClassSectionId(QString::fromUtf8(c.current));
        LogCapture log(LogCapture::Typed);
        worker->handleClassSessionIdReceived(QString::fromUtf8(c.received));
        EXPECT_EQ(worker->getClassSectionId(), QString::fromUtf8(c.received));
        if (*c.logged) {
            // Compares the whole list of lines, so an additional message would fail the case as
            // well.
            EXPECT_EQ(log.lines(), QStringList{QString::fromUtf8(c.logged)});
        } else {
            EXPECT_TRUE(log.lines().isEmpty());
        }
    }
}

// ---- Dialog commands

TEST_F(QuestionWorkerTest, DialogCommandsAreJsonWithTheirKeysInOrder)
{
    // These two commands are compared as complete strings, so the spaces between their pairs count
    // too.
    EXPECT_EQ(ProbeWorker::hideDialogCommand(), QStringLiteral("{\"cmd\":\"hide\"}"));
    EXPECT_EQ(ProbeWorker::stillWaitingDialogCommand(),
              QStringLiteral("{\"cmd\":\"show\", \"context\":\"Still waiting for a connection\"}"));

    struct Case
    {
        QString text;
        QStringList keys;
        QString title;
    };
    const Case cases[] = {
        {ProbeWorker::waitTimeoutDialogCommand(),
         {"cmd", "title", "context", "details", "retrytext", "retrytooltip", "canceltext", "canceltooltip"},
         "Timeout waiting for connection"},
        {ProbeWorker::createFailedDialogCommand(), {"cmd", "title", "context", "details"}, "Create question failed"},
        {ProbeWorker::uploadFailedDialogCommand(), {"cmd", "title", "context", "details"}, "Upload image failed"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        QJsonParseError error;
        const QJsonObject object = QJsonDocument::fromJson(c.text.toUtf8(), &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError);
        EXPECT_EQ(object.value("cmd").toString(), QStringLiteral("show"));
        EXPECT_EQ(object.value("title").toString(), c.title);
        QStringList keysInText;
        // `QJsonObject` keeps its keys sorted, so the order in which they were written has to be
        // read from the raw text. The pattern takes a lower-case word in quotes directly followed
        // by a colon: `"cmd":"show"` yields cmd and skips show.
        const QRegularExpression key(QStringLiteral("\"([a-z]+)\":"));
        for (auto it = key.globalMatch(c.text); it.hasNext();)
            keysInText << it.next().captured(1);
        EXPECT_EQ(keysInText, c.keys);
    }
    const QJsonObject timeout = QJsonDocument::fromJson(ProbeWorker::waitTimeoutDialogCommand().toUtf8()).object();
    EXPECT_TRUE(timeout.value("details").toString().startsWith(
        QStringLiteral("The course connection has not responded.\nSometimes this is caused by a network error.")));
    // In the command text the line break must stay escaped, as a backslash and an n. The check
    // above sees it as a real newline because the JSON parser has already decoded it.
    EXPECT_TRUE(ProbeWorker::waitTimeoutDialogCommand().contains(QStringLiteral("responded.\\nSometimes")));
}

// ---- Steps that end before any request

TEST_F(QuestionWorkerTest, NotSignedInSendsNothingAndFailsTheTask)
{
    state = 1;
    auto worker = makeWorker(1);
    // With real steps the worker gets as far as the connection manager, which has not been signed
    // in, and the request is dropped there. The failure arrives inside `handleRunTask()`, so the
    // test does not wait for it.
    worker->stepsReal = true;
    QSignalSpy status(worker.get(), &clsPollingQuestionWorker::on_taskStatusChanged);
    LogCapture log;
    worker->handleRunTask();
    ASSERT_EQ(status.count(), 1);
    EXPECT_EQ(status.at(0).at(1).toInt(), clsPollingQuestionWorker::WORKER_STATUS_FAILED);
    EXPECT_TRUE(log.anyContains(QStringLiteral("ignoring handleRawRequest")));
    EXPECT_FALSE(log.anyContains(QStringLiteral("Attempting question create")));
    EXPECT_TRUE(dialogCommands().isEmpty());
}

TEST_F(QuestionWorkerTest, EmptyScreenshotQueueFailsAfterTwentyWaits)
{
    state = 1;
    // Question 2 with a known activity goes directly to the question step, the one that needs a
    // screenshot.
    auto worker = makeWorker(2);
    worker->setPollActivityId(QStringLiteral("poll-1"));
    worker->stepsReal = true;
    QSignalSpy status(worker.get(), &clsPollingQuestionWorker::on_taskStatusChanged);
    LogCapture log(LogCapture::Typed);
    worker->handleRunTask();
    ASSERT_TRUE(waitUntil([&] { return status.count() > 0; }));
    EXPECT_EQ(status.at(0).at(1).toInt(), clsPollingQuestionWorker::WORKER_STATUS_FAILED);
    // The worker gives up once the counter reaches its limit, which the log line below shows to be
    // 20. It fails before any request is built and without asking the user.
    EXPECT_EQ(worker->m_waitQuestionImageTimes, clsPollingQuestionWorker::MAX_WAIT_QUESTION_IMAGE_TIMES);
    EXPECT_TRUE(log.has("critical clsPollingQuestionWorker::handleCreateQuestion() - null screen shot, count: 0"));
    EXPECT_TRUE(log.has("debug clsPollingQuestionWorker::handleCreateQuestion() - m_waitQuestionImageTimes: 20"));
    EXPECT_FALSE(log.anyContains(QStringLiteral("handleRawRequest")));
    EXPECT_TRUE(dialogCommands().isEmpty());
}

TEST_F(QuestionWorkerTest, LateScreenshotIsTakenAfterSomeWaits)
{
    state = 1;
    auto worker = makeWorker(2);
    worker->setPollActivityId(QStringLiteral("poll-1"));
    worker->stepsReal = true;
    // The queue is empty when the worker starts and is filled 100 ms later, so at least one wait
    // has to happen, yet fewer than the limit.
    QTimer::singleShot(100, [this] { queue.enQueue(clsUPixmap(QPixmap(8, 8), QStringLiteral("img-other"))); });
    QSignalSpy status(worker.get(), &clsPollingQuestionWorker::on_taskStatusChanged);
    LogCapture log(LogCapture::Typed);
    worker->handleRunTask();
    ASSERT_TRUE(waitUntil([&] { return status.count() > 0; })); // not signed in: ends at the request
    EXPECT_GE(worker->m_waitQuestionImageTimes, 1);
    EXPECT_LT(worker->m_waitQuestionImageTimes, clsPollingQuestionWorker::MAX_WAIT_QUESTION_IMAGE_TIMES);
    EXPECT_FALSE(log.anyContains(QStringLiteral("null screen shot")));
    // A screenshot with another id than the one asked for is worth a warning but is used all the
    // same: the run goes on to the request.
    EXPECT_TRUE(
        log.has("warning handleWaitForConnection: unexpected screen shot id img-other mismatch with specified img-1"));
    EXPECT_TRUE(log.anyContains(QStringLiteral("ignoring handleRawRequest")));
    // The picture has been taken out of the queue, not merely looked at.
    EXPECT_TRUE(queue.m_queue.isEmpty());
}

TEST_F(QuestionWorkerTest, CapturedScreenIsSavedAsNumberedPng)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString previous = QDir::currentPath();
    // The picture is written to the current directory, so the test moves into a temporary folder
    // to find the file there and leave nothing behind.
    ASSERT_TRUE(QDir::setCurrent(folder.path()));

    {
        LogCapture log(LogCapture::Typed);
        // An empty picture is refused and writes no file; the folder listing after both calls
        // holds just the second call's picture.
        EXPECT_FALSE(clsPollingQuestionWorker::dumpCapturedQuestionScreen(clsUPixmap(), 7));
        EXPECT_TRUE(log.has("warning Invalid image # 0 , questionNumber=7: "));
    }
    QPixmap picture(4, 4);
    picture.fill(Qt::red);
    EXPECT_TRUE(clsPollingQuestionWorker::dumpCapturedQuestionScreen(clsUPixmap(picture, QStringLiteral("x")), 7));
    const QStringList files = QDir(folder.path()).entryList(QDir::Files);
    // Restored before the assertion below, which would leave the test early on failure and let
    // later tests run in a folder that is about to be removed.
    QDir::setCurrent(previous);
    ASSERT_EQ(files.size(), 1);
    // The question number is padded to three digits, so 7 becomes 007. The two groups before it
    // are matched by length only, since they change from run to run.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^capture-\\d{8}-\\d{6}-007\\.png$")).match(files.first()).hasMatch())
        << files.first().toStdString();
}

} // namespace
