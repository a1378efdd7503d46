// The sink recorder the cloud and base-station tests drive: it must keep
// every call of every thread with its arguments, answer what was set, and
// let a test wait for a call another thread makes.

#include "support/RecordingToolbarSink.h"
#include "support/TestThread.h"

#include <gtest/gtest.h>

#include <QJsonObject>

#include <memory>
#include <vector>

// Four threads call the sink at once, and each argument names its thread and a running index. Lost
// calls show in the count and swapped ones in the index. How the threads interleave is left open.
TEST(ToolbarSinkRecorder, KeepsEveryCallOfEveryThreadInItsOrderWithItsArguments)
{
    RecordingToolbarSink sink;
    const int threads = 4;
    const int callsPerThread = 500;
    std::vector<std::unique_ptr<TestThread>> runs;
    // Worker t sits at index t, so a recorded thread pointer can be turned back into the number in
    // its arguments.
    QList<QThread *> workers;
    for (int t = 0; t < threads; ++t) {
        runs.push_back(std::make_unique<TestThread>([&sink, t] {
            for (int i = 0; i < callsPerThread; ++i)
                sink.incrementAnswerEventCount(QStringLiteral("%1-%2").arg(t).arg(i));
        }));
        workers.append(runs.back()->thread());
    }
    for (auto &run : runs)
        run->start();
    // Waited for on this thread while the others still call.
    ASSERT_TRUE(sink.waitForCalls(QStringLiteral("incrementAnswerEventCount"), threads * callsPerThread));
    // The workers hold the sink by reference, so they have to end before it goes out of scope.
    for (auto &run : runs)
        ASSERT_TRUE(run->join());

    const QList<RecordingToolbarSink::Call> calls = sink.callsTo(QStringLiteral("incrementAnswerEventCount"));
    ASSERT_EQ(calls.size(), threads * callsPerThread);
    QMap<QThread *, int> nextIndex;
    for (const RecordingToolbarSink::Call &call : calls) {
        ASSERT_TRUE(workers.contains(call.thread));
        const int t = int(workers.indexOf(call.thread));
        // operator[] starts an unseen thread at 0 and the increment moves it on, so thread 2 must
        // show "2-0", then "2-1", up to "2-499".
        EXPECT_EQ(call.args.value(0).toString(), QStringLiteral("%1-%2").arg(t).arg(nextIndex[call.thread]++));
    }
}

TEST(ToolbarSinkRecorder, AnswersWhatWasSetAfterTheHookAndEmptyElse)
{
    RecordingToolbarSink sink;
    EXPECT_EQ(sink.meetingId(), QString());
    // Without a set result the sink answers with the type's empty value: an empty string, or
    // false.
    EXPECT_FALSE(sink.updateVotes(QStringLiteral("q-1"), true));

    sink.setResult(QStringLiteral("getCourseId"), QStringLiteral("C-1"));
    // Written on the caller's thread and read here after join, so the two accesses can't overlap.
    QThread *hookThread = nullptr;
    // A hook may change the answer of the very call it runs on.
    sink.setHook(QStringLiteral("getCourseId"), [&](const RecordingToolbarSink::Call &call) {
        hookThread = call.thread;
        sink.setResult(QStringLiteral("getCourseId"), QStringLiteral("C-2"));
    });
    // Getting C-2 proves that the hook runs before the answer is looked up; the other order would
    // give C-1.
    TestThread caller([&] { EXPECT_EQ(sink.getCourseId(), QStringLiteral("C-2")); });
    caller.start();
    ASSERT_TRUE(caller.join());
    // The hook runs on the thread that makes the call, not on the one that set it.
    EXPECT_EQ(hookThread, caller.thread());

    sink.clearCalls();
    int worker = 0;
    // The test needs just a distinct pointer to find again in the record, so the address of a
    // local int will do.
    auto *address = reinterpret_cast<clsPollingQuestionWorker *>(&worker);
    sink.addAnswerEventIntoQueue(QJsonDocument(QJsonObject{{"a", 1}}), false, true);
    sink.handleRetryDialog(address, QStringLiteral("{}"));
    EXPECT_EQ(sink.callNames(), (QStringList{"addAnswerEventIntoQueue", "handleRetryDialog"}));
    const RecordingToolbarSink::Call queued = sink.callsTo(QStringLiteral("addAnswerEventIntoQueue")).value(0);
    EXPECT_EQ(queued.args.value(0).value<QJsonDocument>().object().value("a").toInt(), 1);
    EXPECT_EQ(queued.args.value(2).toBool(), true);
    EXPECT_EQ(sink.callsTo(QStringLiteral("handleRetryDialog")).value(0).args.value(0),
              RecordingToolbarSink::address(address));
    // No such call was made, so the wait has to run out after 50 ms and say so.
    EXPECT_FALSE(sink.waitForCall(QStringLiteral("showAndRaise"), 50));
}
