// The toolbar's four live-event queues with their real listener threads:
// order per queue under several producers, the hand-off to the GUI thread,
// stop and destruction while events are still coming, and the log lines.

#include "RecordingLiveEventTarget.h"
#include "api/implementations/IRosterWindow.h"
#include "support/LogCapture.h"
#include "support/TestToolbar.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudSessionSocket.h"
#include "ui/toolbar/ToolbarEventPipelines.h"
#include "ui/toolbar/ToolbarLiveEventDispatch.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Pipelines = ToolbarEventPipelines;

// Runs ToolbarEventPipelines with its real listener threads against a TestToolbar and a roster
// that record the calls they receive. Test threads queue elements, the listeners take them, and
// the resulting calls are expected on the application's thread, where the test body waits for the
// recorded counts. Most elements carry a producer number and an index, so order is checked within
// one producer and the interleaving between producers is left open. The pipelines hold raw
// pointers to the toolbar and the roster, so the fixture destroys the pipelines before either of
// them.
class PipelinesTestRoster : public QObject, public IRosterWindow
{
public:
    void processAttendanceSessionCheckedIn(QJsonDocument doc) override
    {
        // One lock covers both appends, so entry n of m_threads is the thread that delivered entry
        // n of m_docs.
        QMutexLocker lock(&m_mutex);
        m_docs << doc;
        m_threads << QThread::currentThread();
    }
    QList<QJsonDocument> docs() const
    {
        // The caller gets a copy made under the lock and can iterate over it without holding the
        // mutex. docs() and threads() lock separately, so their lengths can differ while events
        // still arrive.
        QMutexLocker lock(&m_mutex);
        return m_docs;
    }
    QList<QThread *> threads() const
    {
        QMutexLocker lock(&m_mutex);
        return m_threads;
    }

private:
    // Mutable because the const getters have to lock it too.
    mutable QMutex m_mutex;
    QList<QJsonDocument> m_docs;
    QList<QThread *> m_threads;
};

// The object has two keys on purpose: pipelinesTestKey() unwraps objects with a single key, so a
// bare event is not mistaken for a wrapped one.
QJsonDocument pipelinesTestEvent(int producer, int index)
{
    return QJsonDocument(QJsonObject{{"p", producer}, {"i", index}});
}

// (producer, index) of a recorded element, whichever road it took.
std::pair<int, int> pipelinesTestKey(const TestToolbar::Call &call)
{
    // value(0) gives an invalid QVariant when a call has no arguments. Such a call falls through
    // to the JSON branch and reads as (0, 0).
    const QVariant arg = call.args.value(0);
    // canConvert() tells only that a conversion is possible, so the call's name is checked as
    // well. A frame "2-17" splits into "2" and "17" and gives (2, 17).
    if (arg.canConvert<QByteArray>() && call.name == QLatin1String("processWebSocketBinaryMessage")) {
        const QList<QByteArray> parts = arg.toByteArray().split('-');
        return {parts.value(0).toInt(), parts.value(1).toInt()};
    }
    QJsonObject object = arg.value<QJsonDocument>().object();
    // A named event arrives as {"endSession":{"p":2,"i":7}}; its single value is an object, so
    // that object replaces the wrapper and gives (2, 7).
    if (object.size() == 1 && object.begin().value().isObject())
        object = object.begin().value().toObject(); // {event name: data}
    return {object.value("p").toInt(), object.value("i").toInt()};
}

// SetUp() makes only the toolbar. Each test calls make() itself, so hooks and log captures can be
// in place before any pipeline exists.
class ToolbarPipelinesTest : public ::testing::Test
{
protected:
    void SetUp() override { toolbar = std::make_unique<TestToolbar>(); }
    void TearDown() override
    {
        // Destroying the pipelines joins the listeners, so this has to come before the toolbar
        // they call into is deleted. Tests that have already reset either pointer are fine, since
        // resetting a null unique_ptr does nothing.
        pipelines.reset();
        // Calls posted to the toolbar must be dropped, not run, once it is gone.
        toolbar.reset();
        // Running the event loop here makes a call to the deleted toolbar show up in the test that
        // posted it and not in a later one.
        QCoreApplication::processEvents();
    }

    // Passes raw pointers; the fixture keeps ownership of both objects. No listener runs until the
    // test calls startAll() or startListener(), so elements can be queued before that.
    void make(Pipelines::AnswerRule rule = Pipelines::AnswerRule::ClassToolbar)
    {
        pipelines = std::make_unique<Pipelines>(rule, toolbar.get(), &roster);
    }

    // Runs `perProducer(t, i)` for i in [0, n) on each of `producers` threads.
    template <class Body>
    static void produce(int producers, int n, Body perProducer)
    {
        // The body is copied into each thread, so whatever it captures by reference is shared
        // between the producers. When this returns, every element has been offered to the
        // pipelines, but delivery may still be under way.
        std::vector<std::thread> threads;
        for (int t = 0; t < producers; ++t) {
            threads.emplace_back([=] {
                for (int i = 0; i < n; ++i)
                    perProducer(t, i);
            });
        }
        // Joining here keeps the caller's captured references valid for as long as a producer can
        // use them.
        for (std::thread &thread : threads)
            thread.join();
    }

    // Every producer's elements arrived once each, in the order it queued them.
    static void expectInProducerOrder(const QList<TestToolbar::Call> &calls, int producers, int n, int elementsPerIndex)
    {
        // One list per producer, because the order between different producers depends on
        // scheduling and is not checked.
        std::vector<std::vector<int>> seen(producers);
        for (const TestToolbar::Call &call : calls) {
            EXPECT_EQ(call.thread, QCoreApplication::instance()->thread()) << call.name.toStdString();
            const auto [producer, index] = pipelinesTestKey(call);
            // The range is asserted before the number is used as an index into seen. A failed
            // ASSERT leaves this helper only; the calling test carries on.
            ASSERT_GE(producer, 0);
            ASSERT_LT(producer, producers);
            seen[producer].push_back(index);
        }
        for (int t = 0; t < producers; ++t) {
            // The exact count catches lost and doubled elements.
            ASSERT_EQ(int(seen[t].size()), n * elementsPerIndex) << "producer " << t;
            // With two elements per index the expected sequence is 0, 0, 1, 1, 2, 2, so k = 5 must
            // hold index 5 / 2 = 2. With one element per index it is simply k.
            for (int k = 0; k < int(seen[t].size()); ++k)
                EXPECT_EQ(seen[t][k], k / elementsPerIndex) << "producer " << t << " element " << k;
        }
    }

    // Members are destroyed in reverse order, so the roster declared first outlives the toolbar
    // and the pipelines that point to it.
    PipelinesTestRoster roster;
    std::unique_ptr<TestToolbar> toolbar;
    std::unique_ptr<Pipelines> pipelines;
};

// Frames and named events end in different toolbar calls, yet those queued by one thread must not
// overtake each other.
TEST_F(ToolbarPipelinesTest, SessionMessagesAndNamedEventsKeepEachProducersOrderOnTheGuiThread)
{
    constexpr int kProducers = 4;
    constexpr int kEach = 150;
    make();
    pipelines->startAll();
    produce(kProducers, kEach, [this](int t, int i) {
        // A session frame and then a named event from the same thread.
        pipelines->addWebSocketBinaryMessageIntoQueue(QByteArray::number(t) + '-' + QByteArray::number(i));
        pipelines->addPusherEventIntoQueue(QStringLiteral("endSession"), pipelinesTestEvent(t, i));
    });
    // Waits for the sum of both kinds, 2 * 4 * 150 = 1200, because neither count alone shows that
    // the other kind has been delivered.
    ASSERT_TRUE(waitUntil([this] {
        return toolbar->callCount("processWebSocketBinaryMessage") + toolbar->callCount("processWebSocketJsonDocument")
               == 2 * kProducers * kEach;
    }));
    QList<TestToolbar::Call> calls;
    for (const TestToolbar::Call &call : toolbar->calls()) {
        if (call.name.startsWith(QLatin1String("processWebSocket")))
            calls << call;
    }
    // This sees each index twice but cannot tell which of the two was the frame; the loop below
    // checks that for producer 0.
    expectInProducerOrder(calls, kProducers, kEach, 2);
    // Within one producer the frame of index i comes before its event.
    int lastFrameIndexOfProducer0 = -1;
    // The start value -1 makes an event that comes before its frame fail: at index 0 the
    // comparison would be -1 against 0.
    for (const TestToolbar::Call &call : calls) {
        const auto [producer, index] = pipelinesTestKey(call);
        if (producer != 0)
            continue;
        if (call.name == QLatin1String("processWebSocketBinaryMessage"))
            lastFrameIndexOfProducer0 = index;
        else
            EXPECT_EQ(lastFrameIndexOfProducer0, index);
    }
    // The event name must be the only key of the delivered document, with the queued data as its
    // value.
    const QJsonObject wrapped =
        toolbar->callsTo("processWebSocketJsonDocument").value(0).args.value(0).value<QJsonDocument>().object();
    EXPECT_EQ(wrapped.keys(), QStringList{"endSession"});
}

TEST_F(ToolbarPipelinesTest, AnswersQueueInOrderAndPushedAnswersAreOnlyCountedOnTheCallersThread)
{
    constexpr int kProducers = 3;
    constexpr int kEach = 100;
    make();
    pipelines->startAll();
    // The members are flag, remoteOnly and quizzing, as the routing tests fill them: flag set,
    // course not remote-only, poll running. Under the class rule, cloud answers then pass and
    // local votes are dropped.
    const Pipelines::AnswerContext polling{true, false, false};
    // Each producer writes only its own slot, so no lock is needed, and the join in produce()
    // makes the values visible to the test thread.
    std::vector<QThread *> producerThreads(kProducers);
    produce(kProducers, kEach, [&](int t, int i) {
        producerThreads[t] = QThread::currentThread();
        pipelines->addAnswerEventIntoQueue(pipelinesTestEvent(t, i), false, false, polling);
        QJsonObject pushed = pipelinesTestEvent(t, i).object();
        // The question id carries the producer number, since the count call is checked for that id
        // and not for the document.
        pushed.insert("questionId", QStringLiteral("q%1").arg(t));
        pipelines->addAnswerEventIntoQueue(QJsonDocument(pushed), true, false, polling);
        // Not a remote-only course: a local clicker vote is dropped.
        pipelines->addAnswerEventIntoQueue(pipelinesTestEvent(t, i), false, true, polling);
    });
    // Of the 900 answers offered, only the 300 fetched ones may reach processAnswerEvent.
    ASSERT_TRUE(waitUntil([this] { return toolbar->callCount("processAnswerEvent") == kProducers * kEach; }));
    expectInProducerOrder(toolbar->callsTo("processAnswerEvent"), kProducers, kEach, 1);

    // No wait is needed: counting happens inside the add call, so all counts are recorded once the
    // producers have been joined.
    const QList<TestToolbar::Call> counted = toolbar->callsTo("incrementAnswerEventCount");
    ASSERT_EQ(counted.size(), kProducers * kEach);
    for (const TestToolbar::Call &call : counted) {
        // "q2" without its first character gives producer 2, whose own thread must have made the
        // call.
        const int producer = call.args.value(0).toString().mid(1).toInt();
        EXPECT_EQ(call.thread, producerThreads[producer]);
    }
    // Nothing further trickles in.
    QCoreApplication::processEvents();
    // A pushed answer or local vote that had been queued after all would push the count past 300.
    EXPECT_EQ(toolbar->callCount("processAnswerEvent"), kProducers * kEach);
}

TEST_F(ToolbarPipelinesTest, ParticipantJoinsAreCountedAtOnceAndNeverQueued)
{
    make();
    pipelines->startAll();
    pipelines->addParticipantJoinedEventIntoQueue(
        QJsonDocument(QJsonObject{{"participantId", "p1"}, {"enrollmentId", "e1"}}), true);
    pipelines->addParticipantJoinedEventIntoQueue(
        QJsonDocument(QJsonObject{{"participantId", "p2"}, {"enrollmentId", "e2"}}), false);
    // Read without waiting, because the count is made before the add call returns. Only p1, added
    // with true, is counted; p2, added with false, leaves no trace.
    const QList<TestToolbar::Call> counted = toolbar->callsTo("incrementParticipantJoinedEventCount");
    ASSERT_EQ(counted.size(), 1);
    EXPECT_EQ(counted[0].args, (QVariantList{"p1", "e1"}));
    EXPECT_EQ(counted[0].thread, QThread::currentThread());
}

TEST_F(ToolbarPipelinesTest, AttendanceCheckInsReachTheRosterOnTheGuiThreadInOrder)
{
    make();
    pipelines->startAll();
    std::thread producer([this] {
        for (int i = 0; i < 50; ++i)
            pipelines->addAttendanceEventIntoQueue(pipelinesTestEvent(0, i));
    });
    producer.join();
    // The size is asserted before the loop indexes the list, so a shortfall ends the test here.
    ASSERT_TRUE(waitUntil([this] { return roster.docs().size() == 50; }));
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(roster.docs()[i], pipelinesTestEvent(0, i));
    for (QThread *thread : roster.threads())
        EXPECT_EQ(thread, QCoreApplication::instance()->thread());
}

TEST_F(ToolbarPipelinesTest, ElementsQueuedBeforeTheListenerStartsAreHandled)
{
    make();
    pipelines->addAnswerEventIntoQueue(pipelinesTestEvent(0, 0), false, false, {});
    pipelines->addWebSocketBinaryMessageIntoQueue("0-0");
    pipelines->startAll();
    // Answers and session messages have separate listeners, so both counts are awaited together
    // and neither is assumed to come first.
    EXPECT_TRUE(waitUntil([this] {
        return toolbar->callCount("processAnswerEvent") == 1
               && toolbar->callCount("processWebSocketBinaryMessage") == 1;
    }));
    // Each queued element is handed over exactly once, also after many
    // wake-ups with nothing to do.
    for (int i = 1; i < 200; ++i)
        pipelines->addAnswerEventIntoQueue(pipelinesTestEvent(0, i), false, false, {});
    ASSERT_TRUE(waitUntil([this] { return toolbar->callCount("processAnswerEvent") == 200; }));
    // The sequence includes index 0, which was queued before the start, so the early element must
    // also come first.
    expectInProducerOrder(toolbar->callsTo("processAnswerEvent"), 1, 200, 1);
}

TEST_F(ToolbarPipelinesTest, StopEndsEveryListenerWhileProducersRun)
{
    make();
    pipelines->startAll();
    // There is no wait here: a listener has to count as running as soon as startAll() returns.
    for (int p = 0; p < Pipelines::PipelineCount; ++p)
        EXPECT_TRUE(pipelines->isListenerRunning(Pipelines::Pipeline(p)));
    std::atomic<bool> go{true};
    std::atomic<int> produced{0};
    std::vector<std::thread> producers;
    for (int t = 0; t < 3; ++t) {
        // t is captured by value because the loop variable changes; the rest is shared by
        // reference until the threads are joined below.
        producers.emplace_back([&, t] {
            for (int i = 0; go.load(); ++i) {
                pipelines->addWebSocketBinaryMessageIntoQueue(QByteArray::number(t) + '-' + QByteArray::number(i));
                pipelines->addAnswerEventIntoQueue(pipelinesTestEvent(t, i), false, false, {});
                pipelines->addAttendanceEventIntoQueue(pipelinesTestEvent(t, i));
                produced.fetch_add(1);
            }
        });
    }
    // More than 300 rounds, each adding to three queues, show that the producers are busy when the
    // stop comes.
    ASSERT_TRUE(waitUntil([&] { return produced.load() > 300; }));
    pipelines->stopAll(); // returns only once every listener has ended
    for (int p = 0; p < Pipelines::PipelineCount; ++p)
        EXPECT_FALSE(pipelines->isListenerRunning(Pipelines::Pipeline(p)));
    // Producers keep queueing into stopped pipelines without blocking.
    const int atStop = produced.load();
    // Another 100 rounds can only complete if the add calls return although nobody takes elements
    // any more.
    EXPECT_TRUE(waitUntil([&] { return produced.load() > atStop + 100; }));
    go = false;
    for (std::thread &producer : producers)
        producer.join();
    // A stopped pipeline is not restarted.
    EXPECT_FALSE(pipelines->startListener(Pipelines::AnswerEvents, [] {}));
    // The refused start must not leave a thread behind either.
    EXPECT_FALSE(pipelines->isListenerRunning(Pipelines::AnswerEvents));
}

// The toolbar is deleted after the listeners have been joined, but while calls they posted to it
// may still be waiting.
TEST_F(ToolbarPipelinesTest, DestroyedWithPendingEventsWhileTheToolbarGoesFirst)
{
    make();
    pipelines->startAll();
    for (int i = 0; i < 2000; ++i) {
        pipelines->addAnswerEventIntoQueue(pipelinesTestEvent(0, i), false, false, {});
        pipelines->addWebSocketBinaryMessageIntoQueue("0-" + QByteArray::number(i));
    }
    pipelines.reset(); // joins the listeners; what they had not taken is freed
    // How many calls have arrived by now depends on timing, so the test only bounds the number by
    // the 2000 queued. Its main point is that the steps below run without touching deleted
    // objects.
    const int delivered = toolbar->callCount("processAnswerEvent");
    toolbar.reset(); // posted calls still in the event queue are dropped
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_LE(delivered, 2000);
}

TEST_F(ToolbarPipelinesTest, NeverStartedPipelinesDestroyWithTheirQueues)
{
    make();
    for (int i = 0; i < 100; ++i)
        pipelines->addAttendanceEventIntoQueue(pipelinesTestEvent(0, i));
    // Stopping a pipeline that has no listener succeeds, so callers need not check whether it was
    // started.
    EXPECT_TRUE(pipelines->stop(Pipelines::AttendanceEvents));
    pipelines.reset();
    QCoreApplication::processEvents();
    // The 100 queued documents are discarded with the pipelines and must not be delivered late.
    EXPECT_TRUE(roster.docs().isEmpty());
}

TEST_F(ToolbarPipelinesTest, StopOnTheListenersOwnThreadIsRefusedAndStartsOnlyOnce)
{
    make();
    // The start value -1 keeps "the listener has not tried yet" apart from a refused stop, 0, and
    // an accepted one, 1.
    std::atomic<int> ownStop{-1};
    // The body runs on the listener thread. A stop from there would have to wait for its own
    // thread to end, so it must return false, after which listen() works normally.
    ASSERT_TRUE(pipelines->startListener(Pipelines::AttendanceEvents, [this, &ownStop] {
        ownStop = pipelines->stop(Pipelines::AttendanceEvents) ? 1 : 0;
        pipelines->listen(Pipelines::AttendanceEvents);
    }));
    EXPECT_FALSE(pipelines->startListener(Pipelines::AttendanceEvents, [] {}));
    pipelines->addAttendanceEventIntoQueue(pipelinesTestEvent(0, 0));
    // The delivery shows that the refused stop did not end the pipeline. The body stores ownStop
    // before it calls listen(), so the value is final once the document has arrived.
    ASSERT_TRUE(waitUntil([this] { return roster.docs().size() == 1; }));
    EXPECT_EQ(ownStop.load(), 0);
    EXPECT_TRUE(pipelines->stop(Pipelines::AttendanceEvents));
    EXPECT_FALSE(pipelines->isListenerRunning(Pipelines::AttendanceEvents));
}

TEST_F(ToolbarPipelinesTest, ListenersLogTheirLaunchNames)
{
    // Captures before the start, so lines written while the listeners launch are not missed.
    LogCapture log;
    make();
    pipelines->startAll();
    ASSERT_TRUE(waitUntil([&] { return log.anyContains(QStringLiteral("launchAttendanceEventsParser")); }));
    // Ending all listeners first means that none of them is still logging while the lines are
    // read.
    pipelines->stopAll();
    for (const char *name : {"launchWebSocketBinaryMessageParser", "launchAnswerEventsParser",
                             "launchParticipantJoinedEventsParser", "launchAttendanceEventsParser"})
        EXPECT_TRUE(log.has(name)) << name;
}

TEST_F(ToolbarPipelinesTest, EnqueueLogLinesCarryNoCredentialsOrUrlQueries)
{
    const std::string body =
        R"({"sessionId":"s1","slideType":"right","slideUrl":"https://cdn.example/s.png?X-Amz-Signature=sig-secret-2"})";
    const QByteArray frame =
        QByteArray::fromStdString(testcloud::TestCloudSessionSocket::message({"sessionSlideEvent"}, body));
    const QJsonDocument data =
        QJsonDocument::fromJson(R"({"token":"tok-secret-1","url":"https://cdn.example/e.png?Policy=pol-secret-3"})");
    LogCapture log;
    make();
    pipelines->startAll();
    pipelines->addWebSocketBinaryMessageIntoQueue(frame);
    pipelines->addPusherEventIntoQueue(QStringLiteral("endSession"), data);
    // Waiting for the named event is enough: the frame was queued before it by the same thread, so
    // it has already been taken.
    ASSERT_TRUE(waitUntil([this] { return toolbar->callCount("processWebSocketJsonDocument") == 1; }));
    pipelines->stopAll();
    const QString all = log.lines().join('\n');
    EXPECT_TRUE(all.contains(QStringLiteral("hbmr:"))) << all.toStdString();
    // The frame's size must appear in the log, which ties the line to this very frame.
    EXPECT_TRUE(all.contains(QStringLiteral(" (%1 bytes)").arg(frame.size()))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral(", pusherEventData="))) << all.toStdString();
    // The address without its query has to survive, so the test cannot pass by logging nothing of
    // the event.
    EXPECT_TRUE(all.contains(QStringLiteral("https://cdn.example/e.png"))) << all.toStdString();
    for (const char *secret : {"sig-secret-2", "tok-secret-1", "pol-secret-3"})
        EXPECT_FALSE(all.contains(QString::fromUtf8(secret))) << secret << "\n" << all.toStdString();
}

TEST_F(ToolbarPipelinesTest, SessionFramesReachTheDispatchTargetOnTheGuiThread)
{
    // The toolbar's processing operation delegates to the dispatch.
    RecordingLiveEventTarget target;
    // Hooks are set before the pipelines exist, so no delivered call can miss them.
    toolbar->setHook("processWebSocketBinaryMessage", [&target](const TestToolbar::Call &call) {
        ToolbarLiveEventDispatch::processWebSocketBinaryMessage(call.args.value(0).toByteArray(), target);
    });
    toolbar->setHook("processWebSocketJsonDocument", [&target](const TestToolbar::Call &call) {
        ToolbarLiveEventDispatch::processWebSocketJsonDocument(call.args.value(0).value<QJsonDocument>(), target);
    });
    make();
    pipelines->startAll();
    std::thread socketThread([this] {
        for (int i = 0; i < 20; ++i) {
            const std::string body = "{\"sessionId\":\"s" + std::to_string(i) + "\"}";
            pipelines->addWebSocketBinaryMessageIntoQueue(QByteArray::fromStdString(
                testcloud::TestCloudSessionSocket::message({"sessionQuestionEndEvent"}, body)));
        }
    });
    std::thread liveChannelThread([this] {
        pipelines->addPusherEventIntoQueue(QStringLiteral("sessionSlideEvent"),
                                           QJsonDocument(QJsonObject{{"sessionId", "p"}, {"slideType", "left"}}));
    });
    socketThread.join();
    liveChannelThread.join();
    // Twenty frames and one named event. They come from two threads, so the place of the slide
    // event among the frames is open.
    ASSERT_TRUE(waitUntil([&] { return target.calls().size() == 21; }));
    QStringList frames;
    for (const QString &call : target.calls()) {
        // Leaves the slide event out, so the order of the frames can be compared as a whole list.
        if (call.startsWith(QLatin1String("questionEnd")))
            frames << call;
    }
    QStringList expected;
    for (int i = 0; i < 20; ++i)
        expected << QStringLiteral("questionEnd s%1").arg(i);
    EXPECT_EQ(frames, expected);
    // The queued object with session id "p" and slide type "left" must reach the target as "slide
    // p left", which shows that the wrapped event name was used to dispatch it.
    EXPECT_TRUE(target.calls().contains(QStringLiteral("slide p left")));
    for (QThread *thread : target.threads())
        EXPECT_EQ(thread, QCoreApplication::instance()->thread());
}

} // namespace
