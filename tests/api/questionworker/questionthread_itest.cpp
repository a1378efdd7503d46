// The question worker thread: workers run on its executor thread, their
// signals are relayed on the GUI thread, and finished workers are deleted
// once their final signal has been relayed.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

#include "api/clsPollingQuestionThread.h"
#include "api/clsPollingQuestionWorker.h"
#include "api/clsQuestionV8.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"

namespace {

// Set on the thread that deletes the object (QPointer is not for that).
std::shared_ptr<std::atomic_bool> watchDestroyed(QObject *object)
{
    // The flag is shared because it must outlive both the object and this call. The connection
    // names no receiver, so the lambda runs directly on whichever thread deletes the object; the
    // test reads the flag from another thread, hence the atomic.
    auto flag = std::make_shared<std::atomic_bool>(false);
    QObject::connect(object, &QObject::destroyed, [flag] { flag->store(true); });
    return flag;
}

// A worker whose task is a script run on the executor thread.
class ScriptedWorker : public clsPollingQuestionWorker
{
public:
    using clsPollingQuestionWorker::m_isQuizWorker;
    using clsPollingQuestionWorker::m_question;
    using clsPollingQuestionWorker::m_taskSucceeded;

    // The thread is noted before the script runs and scriptDone is set after it, so a test that
    // sees scriptDone knows that every report of the script has been emitted. With no script the
    // task returns without a final report, and the worker stays registered.
    void handleRunTask() override
    {
        runThread = QThread::currentThread();
        ++runs;
        if (script)
            script(this);
        scriptDone = true;
    }
    void handleClassSessionIdReceived(QString classSessionId) override
    {
        // The id is stored before idThread is set. A test waits for idThread and may then read the
        // plain QString, since the atomic store makes the earlier write visible to it.
        receivedId = classSessionId;
        clsPollingQuestionWorker::handleClassSessionIdReceived(classSessionId);
        idThread = QThread::currentThread();
    }

    // As the real workers do, each report follows a hand-over to the GUI thread.
    void emitStatus(int status)
    {
        fromExecutor().publish();
        emit on_taskStatusChanged(this, status);
    }
    void emitCompleted()
    {
        fromExecutor().publish();
        emit on_taskCompleted(this);
    }
    void emitQuestionCreated()
    {
        // The signal carries a pointer to the worker's own question record. The worker may
        // therefore be deleted only after the receivers have had their turn.
        fromExecutor().publish();
        emit on_questionCreated(this, &m_question);
    }
    void emitQuizStarted()
    {
        fromExecutor().publish();
        emit on_quizStarted(this);
    }

    // Read on the executor thread, so it has to be set before startWorker and left alone
    // afterwards.
    std::function<void(ScriptedWorker *)> script;
    std::atomic<int> runs{0};
    std::atomic_bool scriptDone{false};
    std::atomic<QThread *> runThread{nullptr};
    std::atomic<QThread *> idThread{nullptr};
    // Not atomic: read it only once idThread is seen to be set.
    QString receivedId;
};

class QuestionThreadTest : public ::testing::Test
{
protected:
    // The worker has no parent. It belongs to the test until startWorker, after which the question
    // thread deletes it, so a test may touch the pointer only while it knows the worker is still
    // there.
    ScriptedWorker *newWorker(std::function<void(ScriptedWorker *)> script = {})
    {
        auto *worker = new ScriptedWorker;
        worker->script = std::move(script);
        return worker;
    }

    // Made anew for each test. Its destructor also clears away workers that a test leaves running.
    clsPollingQuestionThread thread;
};

TEST_F(QuestionThreadTest, StartRunsTheTaskOnceOnTheExecutorThread)
{
    ScriptedWorker *worker = newWorker();
    thread.startWorker(worker);
    ASSERT_TRUE(waitUntil([&] { return worker->runs.load() == 1; }));
    EXPECT_NE(worker->runThread.load(), QThread::currentThread());
    // The worker object itself lives on the executor thread, not merely its task, so calls queued
    // to it run there too.
    EXPECT_EQ(worker->runThread.load(), worker->thread());
    // No final report has been sent, so the worker still counts although its task function has
    // returned.
    EXPECT_EQ(thread.workerCount(), 1);

    // A class session id reaches the running worker on its own thread.
    thread.handleClassSessionIdReceived(QStringLiteral("section-9"));
    ASSERT_TRUE(waitUntil([&] { return worker->idThread.load() != nullptr; }));
    EXPECT_EQ(worker->idThread.load(), worker->runThread.load());
    EXPECT_EQ(worker->receivedId, QStringLiteral("section-9"));
    EXPECT_EQ(worker->runs.load(), 1);
}

TEST_F(QuestionThreadTest, CompletionIsRelayedByTheSuccessFlagAndTheWorkerIsDeletedAfterwards)
{
    struct Case
    {
        bool succeeded;
        int completed;
        int failedStatus;
    };
    // Success gives one on_taskCompleted and no status. The same signal from the worker with the
    // flag unset gives no completion but one status, WORKER_STATUS_FAILED.
    for (const Case c : {Case{true, 1, 0}, Case{false, 0, 1}}) {
        SCOPED_TRACE(c.succeeded);
        QSignalSpy completed(&thread, &clsPollingQuestionThread::on_taskCompleted);
        QSignalSpy status(&thread, &clsPollingQuestionThread::on_taskStatus);
        ScriptedWorker *worker = newWorker([c](ScriptedWorker *w) {
            w->m_taskSucceeded = c.succeeded;
            w->emitCompleted();
        });
        const auto gone = watchDestroyed(worker);
        bool aliveAtRelay = false;
        // Notes at the moment of the relay that the worker is the right one and not yet destroyed.
        // Deleting it before the relay would leave receivers holding a dead pointer.
        auto relay = [&](clsPollingQuestionWorker *w) { aliveAtRelay = !gone->load() && w == worker; };
        const auto c1 = QObject::connect(&thread, &clsPollingQuestionThread::on_taskCompleted, relay);
        const auto c2 = QObject::connect(&thread, &clsPollingQuestionThread::on_taskStatus,
                                         [&](clsPollingQuestionWorker *w, int) { relay(w); });
        thread.startWorker(worker);
        // Waiting for the deletion covers the relay as well, since the relay has to come first;
        // the counts below are final by then.
        ASSERT_TRUE(waitUntil([&] { return gone->load(); }));
        // The lambdas refer to variables of this round of the loop, while the thread lives on into
        // the next, so they must be disconnected before the round ends.
        QObject::disconnect(c1);
        QObject::disconnect(c2);
        EXPECT_TRUE(aliveAtRelay);
        EXPECT_EQ(completed.count(), c.completed);
        EXPECT_EQ(status.count(), c.failedStatus);
        if (c.failedStatus) {
            EXPECT_EQ(status.at(0).at(1).toInt(), clsPollingQuestionWorker::WORKER_STATUS_FAILED);
        }
        EXPECT_EQ(thread.workerCount(), 0);
    }
}

TEST_F(QuestionThreadTest, OtherStatusIsRelayedAndKeepsTheWorker)
{
    QSignalSpy status(&thread, &clsPollingQuestionThread::on_taskStatus);
    // A status of 2 is not a final one, unlike WORKER_STATUS_FAILED: it is passed on as it is and
    // the worker remains.
    ScriptedWorker *worker = newWorker([](ScriptedWorker *w) { w->emitStatus(2); });
    const auto gone = watchDestroyed(worker);
    thread.startWorker(worker);
    ASSERT_TRUE(waitUntil([&] { return status.count() == 1; }));
    EXPECT_EQ(status.at(0).at(0).value<clsPollingQuestionWorker *>(), worker);
    EXPECT_EQ(status.at(0).at(1).toInt(), 2);

    LogCapture log;
    // Calls the cleanup by name, directly on this thread, as though it had fallen due with no
    // worker listed for deletion. It must neither delete the running worker nor log anything.
    ASSERT_TRUE(QMetaObject::invokeMethod(&thread, "handleDeferredCleanup", Qt::DirectConnection));
    EXPECT_EQ(thread.workerCount(), 1);
    EXPECT_FALSE(gone->load());
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString(); // empty list: nothing to do
}

TEST_F(QuestionThreadTest, QuestionCreatedCarriesTheWorkersImageIdAndEndsAPollWorker)
{
    QSignalSpy created(&thread, &clsPollingQuestionThread::on_questionCreated);
    ScriptedWorker *worker = newWorker([](ScriptedWorker *w) {
        w->m_question.m_questionId = QStringLiteral("q-1");
        w->m_question.m_activityId = QStringLiteral("a-1");
        w->emitQuestionCreated();
    });
    worker->setImageId(QStringLiteral("img-7"));
    worker->setQuestionNumber(4);
    const auto gone = watchDestroyed(worker);
    QString idSeenByReceiver;
    // The id is copied while the signal is being handled. The spy keeps just the pointer, and the
    // record behind it goes with the worker, so it cannot be read after the wait below.
    QObject::connect(&thread, &clsPollingQuestionThread::on_questionCreated,
                     [&](clsQuestionV8 *question, QString) { idSeenByReceiver = question->m_questionId; });
    LogCapture log;
    thread.startWorker(worker);
    ASSERT_TRUE(waitUntil([&] { return gone->load(); }));
    ASSERT_EQ(created.count(), 1);
    EXPECT_EQ(created.at(0).at(1).toString(), QStringLiteral("img-7"));
    EXPECT_EQ(idSeenByReceiver, QStringLiteral("q-1"));
    EXPECT_TRUE(log.anyContains(QStringLiteral("#: 4 id: \"q-1\" activity: \"a-1\"")));
    EXPECT_EQ(thread.workerCount(), 0);
}

TEST_F(QuestionThreadTest, QuizStartedCarriesTheQuizValuesAndIsNeverResumed)
{
    QSignalSpy started(&thread, &clsPollingQuestionThread::on_quizStarted);
    QSignalSpy created(&thread, &clsPollingQuestionThread::on_questionCreated);
    ScriptedWorker *worker = newWorker([](ScriptedWorker *w) { w->emitQuizStarted(); });
    const auto gone = watchDestroyed(worker);
    // Set before startWorker, like the values that follow, because the executor thread reads them
    // once the worker runs.
    worker->m_isQuizWorker = true;
    worker->setQuizType(1);
    worker->setQuizId(QStringLiteral("quiz-1"));
    worker->setQuestionType(6);
    worker->setQuizName(QStringLiteral("Week 3"));
    worker->setNumberOfQuestions(5);
    worker->setPointsPerQuestion(2.5);
    worker->setPointsForCorrectResp(1.5);
    worker->setShareResults(true);
    thread.startWorker(worker);
    ASSERT_TRUE(waitUntil([&] { return started.count() == 1; }));
    const QList<QVariant> args = started.at(0);
    // Asserted first because the checks below index up to 10. The worker's setters supply the
    // first eight values; the two arrays were never filled and come out empty, and the last
    // argument, the resumed mark, is false.
    ASSERT_EQ(args.size(), 11);
    EXPECT_EQ(args.at(0).toInt(), 1);
    EXPECT_EQ(args.at(1).toString(), QStringLiteral("quiz-1"));
    EXPECT_EQ(args.at(2).toInt(), 6);
    EXPECT_EQ(args.at(3).toString(), QStringLiteral("Week 3"));
    EXPECT_EQ(args.at(4).toInt(), 5);
    EXPECT_DOUBLE_EQ(args.at(5).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(args.at(6).toDouble(), 1.5);
    EXPECT_TRUE(args.at(7).toBool());
    EXPECT_TRUE(args.at(8).toJsonArray().isEmpty());
    EXPECT_TRUE(args.at(9).toJsonArray().isEmpty());
    EXPECT_FALSE(args.at(10).toBool());
    // The announcement is the quiz worker's end: it goes once relayed.
    ASSERT_TRUE(waitUntil([&] { return gone->load(); }));
    EXPECT_EQ(thread.workerCount(), 0);
    EXPECT_EQ(created.count(), 0);
}

TEST_F(QuestionThreadTest, AWorkerListedTwiceIsDeletedOnceAndTheSecondEntryIsReported)
{
    QSignalSpy status(&thread, &clsPollingQuestionThread::on_taskStatus);
    // Each of the two reports ends the worker, so it is listed for deletion twice. The first entry
    // deletes it, and the second must be recognised as gone instead of being deleted again.
    ScriptedWorker *worker = newWorker([](ScriptedWorker *w) {
        w->emitStatus(clsPollingQuestionWorker::WORKER_STATUS_FAILED);
        w->emitCompleted();
    });
    std::atomic<int> destroyed{0};
    QObject::connect(worker, &QObject::destroyed, [&] { ++destroyed; });
    LogCapture log;
    thread.startWorker(worker);
    // Both reports are queued before this thread relays the first, as when
    // the worker sends them back to back; otherwise the first cleanup may
    // come between them and the late report is dropped as unregistered.
    QElapsedTimer waited;
    waited.start();
    // This loop must not run the event loop as waitUntil does, or the first report would be
    // relayed too early. The elapsed time bounds it in case the script never finishes.
    while (!worker->scriptDone.load() && waited.elapsed() < kWaitMs)
        pauseBetweenPasses();
    ASSERT_TRUE(worker->scriptDone.load());
    ASSERT_TRUE(waitUntil([&] { return destroyed.load() == 1 && log.anyContains("Cannot find deletion candidate"); }));
    EXPECT_EQ(status.count(), 2); // the failed status, then the unsuccessful completion
    int reports = 0;
    // Exactly one line is expected: two entries less the one that found its worker.
    for (const QString &line : log.lines())
        reports += line.startsWith(QStringLiteral("Cannot find deletion candidate")) ? 1 : 0;
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(thread.workerCount(), 0);
}

TEST_F(QuestionThreadTest, SeveralFailedWorkersAreAllDeleted)
{
    // The flags are kept instead of the workers, whose pointers become invalid one after another
    // while the test waits.
    QList<std::shared_ptr<std::atomic_bool>> gone;
    for (int i = 0; i < 3; ++i) {
        ScriptedWorker *worker =
            newWorker([](ScriptedWorker *w) { w->emitStatus(clsPollingQuestionWorker::WORKER_STATUS_FAILED); });
        gone << watchDestroyed(worker);
        thread.startWorker(worker);
    }
    ASSERT_TRUE(waitUntil([&] {
        for (const auto &flag : gone) {
            if (!flag->load())
                return false;
        }
        return true;
    }));
    EXPECT_EQ(thread.workerCount(), 0);
}

TEST(QuestionThreadLifetime, DestructionStopsTheThreadAndDeletesWorkersStillRunning)
{
    std::shared_ptr<std::atomic_bool> gone;
    QThread *executor = nullptr;
    {
        clsPollingQuestionThread thread;
        // It has no script and so sends no final report; nothing but the destructor of the
        // question thread can delete it.
        auto *worker = new ScriptedWorker; // its task never ends
        gone = watchDestroyed(worker);
        thread.startWorker(worker);
        ASSERT_TRUE(waitUntil([&] { return worker->runs.load() == 1; }));
        // Compared with null alone after the block, never used, as the thread it points to may be
        // gone by then.
        executor = worker->runThread.load();
        EXPECT_FALSE(gone->load());
    }
    // Checked without waiting: the worker must already be deleted when the destructor returns.
    EXPECT_TRUE(gone->load());
    EXPECT_NE(executor, nullptr);
}

} // namespace
