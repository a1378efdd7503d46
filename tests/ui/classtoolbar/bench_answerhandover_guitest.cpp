// Fetched answer tallies handed from the answer listener to the class toolbar:
// a few per turn of the GUI thread's event loop, in order, and a stop that
// ends the listener while the toolbar has not taken the last hand-over.

#include "api/implementations/BaseDataEvents.h"
#include "api/implementations/IRawData.h"
#include "api/implementations/InboundEventQueue.h"
#include "support/TestWait.h"
#include "ui/toolbar/clsMainToolbarWindow.h"

#include <QJsonObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

class BenchHandoverToolbar : public clsMainToolbarWindow
{
public:
    // Built as the main window builds a toolbar: init makes the queues.
    BenchHandoverToolbar()
        : clsMainToolbarWindow(nullptr, nullptr, nullptr, nullptr, nullptr)
    {
        init();
    }
    // What the listener hands over: the event and the tally it read from it.
    void processReadAnswerEvent(QJsonDocument answerEvent, AnswerEventTally) override
    {
        received << answerEvent.object().value(QStringLiteral("questionId")).toString();
    }
    QStringList received;
};

QJsonDocument benchHandoverTally(int index)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("questionId"), QStringLiteral("q%1").arg(index)}});
}

} // namespace

TEST(BenchAnswerHandover, TheListenerWaitsUntilTheReceiverRanTheCall)
{
    IRawData rawData;
    BaseDataEvents dataEvents;
    InboundEventQueue queue(nullptr, &rawData, &dataEvents, nullptr, nullptr);
    QObject receiver;
    std::atomic<bool> posting{false};
    std::atomic<bool> returned{false};
    bool returnedBeforeRun = true;
    std::thread listener([&] {
        posting = true;
        EXPECT_TRUE(queue.postToReceiverAndWait(&receiver, [&] { returnedBeforeRun = returned.load(); }));
        returned = true;
    });
    while (!posting.load())
        pauseBetweenPasses();
    ASSERT_TRUE(waitUntil([&] { return returned.load(); }));
    listener.join();
    EXPECT_FALSE(returnedBeforeRun);

    // Without a receiver nothing is posted and nothing is waited for.
    EXPECT_FALSE(queue.postToReceiverAndWait(nullptr, [] {}));
}

TEST(BenchAnswerHandover, AStopEndsTheWaitForAReceiverThatDoesNotRun)
{
    IRawData rawData;
    BaseDataEvents dataEvents;
    InboundEventQueue queue(nullptr, &rawData, &dataEvents, nullptr, nullptr);
    QObject receiver;
    std::atomic<bool> posting{false};
    std::atomic<bool> returned{false};
    bool ran = false;
    std::thread listener([&] {
        posting = true;
        queue.postToReceiverAndWait(&receiver, [&] { ran = true; });
        returned = true;
    });
    while (!posting.load())
        pauseBetweenPasses();
    queue.stopListening();
    // This thread runs no events meanwhile, so only the stop can end the wait.
    listener.join();
    EXPECT_TRUE(returned.load());
    EXPECT_FALSE(ran);
    // The call posted before the stop still runs, once.
    ASSERT_TRUE(waitUntil([&] { return ran; }));
}

TEST(BenchAnswerHandover, ABurstReachesTheToolbarWholeAndInOrder)
{
    BenchHandoverToolbar toolbar;
    toolbar.launchAnswerEventsParser();
    // Not a multiple of a hand-over, so a short last one is needed too.
    constexpr int kTallies = 203;
    QStringList sent;
    for (int i = 0; i < kTallies; ++i) {
        toolbar.addAnswerEventIntoQueue(benchHandoverTally(i), false, false);
        sent << QStringLiteral("q%1").arg(i);
    }
    ASSERT_TRUE(waitUntil([&] { return toolbar.received.size() >= kTallies; }));
    EXPECT_EQ(toolbar.received, sent);
    toolbar.stopAnswerEventsThread();
}

TEST(BenchAnswerHandover, StoppingDuringABurstReturnsWithoutTheRest)
{
    BenchHandoverToolbar toolbar;
    toolbar.launchAnswerEventsParser();
    constexpr int kTallies = 2000;
    for (int i = 0; i < kTallies; ++i)
        toolbar.addAnswerEventIntoQueue(benchHandoverTally(i), false, false);
    // The GUI thread takes no hand-over before the stop: the listener is
    // waiting on it, and the stop must not wait for the whole queue.
    toolbar.stopAnswerEventsThread();
    QCoreApplication::sendPostedEvents();
    EXPECT_LT(toolbar.received.size(), kTallies);
    for (int i = 0; i < toolbar.received.size(); ++i)
        EXPECT_EQ(toolbar.received.at(i), QStringLiteral("q%1").arg(i));
}
