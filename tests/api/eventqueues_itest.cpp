// The four inbound event queues: producers on any thread, one listener thread
// per queue, hand-over to the toolbar or the roster on the GUI thread.
#include "api/implementations/AnswerEventsParser.h"
#include "api/implementations/AttendanceEventsParser.h"
#include "api/implementations/BaseDataEvents.h"
#include "api/implementations/BinaryMessageParser.h"
#include "api/implementations/IRawData.h"
#include "api/implementations/IRosterWindow.h"
#include "api/implementations/ParticipantJoinedEventsParser.h"

#include "support/LogCapture.h"
#include "support/RecordingToolbarSink.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QThread>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace {

// Only guards against a hang; nothing here is timed. Under the thread
// sanitizer the 800,000 hand-overs of the four-producer case took longer than
// three minutes on a loaded machine, still within the suite's time limit.
#if defined(__SANITIZE_THREAD__)
constexpr int kHangGuardMs = 900000;
#else
// In milliseconds: three minutes in a plain build, fifteen under the thread sanitizer. Both the
// waits on the GUI thread and the wait for a listener's end use this one limit.
constexpr int kHangGuardMs = 180000;
#endif

// False means the condition did not come true within the hang guard, so tests wrap the call in
// ASSERT_TRUE and stop there instead of reading results that never arrived.
bool spinUntil(const std::function<bool()> &done)
{
    return waitUntil(done, kHangGuardMs);
}

bool onGuiThread()
{
    // The thread that owns the application object counts as the GUI thread. An application object
    // must therefore exist before a test calls this.
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Receives what the queues hand over and what the enqueue operations count.
class QueueToolbar : public RecordingToolbarWidget
{
public:
    void processAnswerEvent(QJsonDocument doc) override { record(QStringLiteral("answer"), doc); }
    void processWebSocketBinaryMessage(QByteArray frame) override
    {
        // Bytes that are not valid JSON parse to a null document but are still recorded. The raw
        // bytes are kept as well, so a test can compare a frame byte for byte.
        record(QStringLiteral("frame"), QJsonDocument::fromJson(frame));
        frames << frame;
    }
    void processWebSocketJsonDocument(QJsonDocument doc) override { record(QStringLiteral("json"), doc); }
    void incrementAnswerEventCount(QString questionId) override
    {
        // Counting runs on the thread that calls the enqueue operation, so four producers can be
        // in here at once. The hand-overs recorded in handed and frames are expected on the GUI
        // thread alone and take no lock.
        std::lock_guard<std::mutex> lock(countMutex);
        answerCounts << questionId;
        countsOffGuiThread += onGuiThread() ? 0 : 1;
    }
    void incrementParticipantJoinedEventCount(QString participantId, QString enrollmentId) override
    {
        std::lock_guard<std::mutex> lock(countMutex);
        ++participantCount;
        // With both ids empty this becomes a lone slash, which tells a call with empty ids from no
        // call at all.
        lastParticipant = participantId + QLatin1Char('/') + enrollmentId;
    }

    // Every hand-over in order: kind and document (frames parsed as JSON).
    QList<QPair<QString, QJsonDocument>> handed;
    QList<QByteArray> frames;
    // Hand-overs that ran on a wrong thread. Zero is what justifies reading handed and frames
    // without a lock.
    int offGuiThread = 0;

    // Guards the four counters below. Tests read them without the lock, but only after the threads
    // that counted have been joined.
    std::mutex countMutex;
    QStringList answerCounts;
    int countsOffGuiThread = 0;
    int participantCount = 0;
    QString lastParticipant;

private:
    void record(const QString &kind, const QJsonDocument &doc)
    {
        offGuiThread += onGuiThread() ? 0 : 1;
        handed << qMakePair(kind, doc);
    }
};

// Being a QObject ties the roster to the thread that created it and makes Qt discard events still
// posted to it when it is destroyed. The last test depends on that second point.
class TestRoster : public QObject, public IRosterWindow
{
public:
    void processAttendanceSessionCheckedIn(QJsonDocument doc) override
    {
        offGuiThread += onGuiThread() ? 0 : 1;
        docs << doc;
    }
    QList<QJsonDocument> docs;
    int offGuiThread = 0;
};

// One queue as its creator builds it: its own queue object and wake-up
// object, the parser, and a listener thread started on demand.
template <class Parser>
struct Pipeline
{
    // Declared before the parser, which is given pointers to both objects. Members are destroyed
    // in reverse order, so the parser goes first and its pointers stay valid for its whole life.
    IRawData rawData;
    BaseDataEvents dataEvents;
    // Built without a receiver. Tests set the toolbar or roster before start(), or leave it out on
    // purpose to see what happens to the elements.
    Parser parser{nullptr, &rawData, &dataEvents, nullptr, nullptr};
    std::thread listener;
    // Becomes ready when listenWait() has returned. A std::thread has no join with a time limit,
    // so this future supplies the limit.
    std::future<void> ended;

    // Call at most once per pipeline: assigning to a std::thread that is still joinable ends the
    // program.
    void start()
    {
        std::promise<void> done;
        ended = done.get_future();
        // The promise can only be moved, so it travels into the lambda, and mutable is needed
        // because set_value() changes it.
        listener = std::thread([this, done = std::move(done)]() mutable {
            parser.listenWait();
            done.set_value();
        });
    }
    // True when listenWait() has returned (within the hang guard).
    bool stopAndJoin()
    {
        parser.stopListening();
        // Needs an earlier start(), since without one there is no shared state to wait on. Joining
        // straight away would hang the whole run if the listener never came back.
        const bool returned = ended.wait_for(std::chrono::milliseconds(kHangGuardMs)) == std::future_status::ready;
        if (returned)
            listener.join();
        else
            listener.detach();
        // After either outcome the thread is no longer joinable, so the destructor does not wait
        // for it a second time.
        return returned;
    }
    // Covers tests that leave early through a failed ASSERT or never call stopAndJoin().
    // Destroying a joinable std::thread would end the program. This join has no time limit.
    ~Pipeline()
    {
        if (listener.joinable()) {
            parser.stopListening();
            listener.join();
        }
    }
    // Zero says that the listener has taken the elements out, not that the receiver has them yet:
    // the call to the receiver may still be waiting on the GUI thread.
    size_t queued()
    {
        std::lock_guard<std::mutex> lock(rawData.rawDataMutex);
        return rawData.rawDataQueue.size();
    }
};

QJsonDocument object(std::initializer_list<QPair<QString, QJsonValue>> members)
{
    return QJsonDocument(QJsonObject(members));
}

bool sawLine(const LogCapture &log, const QString &line)
{
    // Compares whole lines, unlike anyContains(), so the expected text must match to the last
    // space.
    return log.lines().contains(line);
}

// Debug lines switched off while a test floods the queues.
struct QuietDebug
{
    // Filter rules hold for the whole process, which is why the destructor resets them for the
    // tests that follow and match log lines.
    QuietDebug() { QLoggingCategory::setFilterRules(QStringLiteral("qxCategory.debug=false")); }
    ~QuietDebug() { QLoggingCategory::setFilterRules(QString()); }
};

} // namespace

// The receivers belong to the fixture and the pipelines are locals of the test bodies, so
// listeners are joined while the receivers still exist. Each test gets a new fixture and starts
// with empty records.
class EventQueues : public ::testing::Test
{
protected:
    QueueToolbar toolbar;
    TestRoster roster;
};

TEST_F(EventQueues, FourProducersReachGuiThreadOnceAndInProducerOrder)
{
    constexpr int kProducers = 4;
    constexpr int kPerProducer = 50000;
    constexpr int kTotal = kProducers * kPerProducer;
    QuietDebug quiet;

    Pipeline<AnswerEventsParser> answers;
    Pipeline<BinaryMessageParser> binary;
    Pipeline<AttendanceEventsParser> attendance;
    Pipeline<ParticipantJoinedEventsParser> joined;
    // Receivers are set before the listeners start, so no listener can read the pointer while it
    // is being written.
    answers.parser.setMainToolbarWindow(&toolbar);
    binary.parser.setMainToolbarWindow(&toolbar);
    joined.parser.setMainToolbarWindow(&toolbar);
    attendance.parser.setRosterWindow(&roster);
    answers.start();
    binary.start();
    attendance.start();
    joined.start();

    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        // p is captured by value because the loop goes on changing it. The rest can be captured by
        // reference, as the producers are joined before those locals go away.
        producers.emplace_back([&, p] {
            for (int i = 0; i < kPerProducer; ++i) {
                const QJsonDocument doc = object({{"p", p}, {"i", i}});
                // Every third document (i = 0, 3, 6 and so on) is marked as a local clicker vote.
                // The flag must not change its place in the queue, so the later order check treats
                // them all alike.
                answers.parser.addWebSocketEventIntoQueue(doc, false, (i % 3) == 0);
                // Frames and live-channel events share one queue and one order.
                if (i % 2)
                    binary.parser.addWebSocketBinaryMessageIntoQueue(doc.toJson(QJsonDocument::Compact));
                else
                    binary.parser.addPusherEventIntoQueue(QStringLiteral("e"), doc);
                attendance.parser.addAttendanceEventIntoQueue(doc);
                // With the live-channel flag set this is counted on the producer's own thread and
                // nothing is queued, hence the check for an empty queue at the end.
                joined.parser.addWebSocketEventIntoQueue(object({{"participantId", p}}), true, false);
            }
        });
    }
    for (std::thread &t : producers)
        t.join();

    // Counted as they arrive: a recount of everything handed over at each
    // turn of the wait made the wait itself the slowest part.
    size_t answerCount = 0, binaryCount = 0, counted = 0;
    ASSERT_TRUE(spinUntil([&] {
        // counted keeps its value between turns, so each entry is looked at once. Anything that is
        // not an answer came through the binary queue.
        for (; counted < size_t(toolbar.handed.size()); ++counted)
            ++(toolbar.handed.at(qsizetype(counted)).first == QLatin1String("answer") ? answerCount : binaryCount);
        // At least rather than exactly: a surplus hand-over then ends the wait and shows up in the
        // size checks below, instead of running into the hang guard.
        return answerCount >= size_t(kTotal) && binaryCount >= size_t(kTotal) && roster.docs.size() >= kTotal;
    }));
    ASSERT_TRUE(answers.stopAndJoin());
    ASSERT_TRUE(binary.stopAndJoin());
    ASSERT_TRUE(attendance.stopAndJoin());
    ASSERT_TRUE(joined.stopAndJoin());
    // With the listeners ended nothing new can be posted. This last round delivers what is still
    // pending, so that an element handed over twice is seen.
    QCoreApplication::processEvents();

    // Exactly once and in order: each producer's next index follows its last.
    auto checkOrder = [&](const char *queue, const std::function<QJsonObject(int)> &at, int count) {
        // next[p] is the index expected from producer p. How the producers interleave with one
        // another is left open.
        std::vector<int> next(kProducers, 0);
        int faults = 0;
        for (int k = 0; k < count; ++k) {
            const QJsonObject o = at(k);
            const int p = o.value("p").toInt(-1);
            // The range test on p comes first and keeps next[p] within bounds. Indexes 0, 1, 1, 2
            // from one producer meet the expectations 0, 1, 2, 3 and give two faults; a missing
            // member reads as -1 and is a fault too.
            if (p < 0 || p >= kProducers || o.value("i").toInt(-1) != next[p]++)
                ++faults;
        }
        EXPECT_EQ(faults, 0) << queue;
        // Catches a loss at the tail, which the order check cannot see: indexes 0 to 49998 cause
        // no fault but leave next at 49999 instead of 50000.
        EXPECT_EQ(next, std::vector<int>(kProducers, kPerProducer)) << queue;
    };
    QList<QJsonObject> answerDocs, binaryDocs;
    // Frames and wrapped events go into one list because they came through one queue. Odd indexes
    // arrive as frames, even ones inside a wrapper under "e", which has to be opened to reach p
    // and i.
    for (const auto &h : toolbar.handed) {
        if (h.first == QLatin1String("answer"))
            answerDocs << h.second.object();
        else if (h.first == QLatin1String("frame"))
            binaryDocs << h.second.object();
        else
            binaryDocs << h.second.object().value("e").toObject();
    }
    EXPECT_EQ(answerDocs.size(), kTotal);
    EXPECT_EQ(binaryDocs.size(), kTotal);
    EXPECT_EQ(roster.docs.size(), kTotal);
    checkOrder(
        "answers", [&](int k) { return answerDocs.at(k); }, answerDocs.size());
    checkOrder(
        "binary", [&](int k) { return binaryDocs.at(k); }, binaryDocs.size());
    checkOrder(
        "attendance", [&](int k) { return roster.docs.at(k).object(); }, roster.docs.size());
    EXPECT_EQ(toolbar.offGuiThread, 0);
    EXPECT_EQ(roster.offGuiThread, 0);
    EXPECT_EQ(toolbar.participantCount, kTotal);
    EXPECT_EQ(joined.queued(), 0u);
}

TEST_F(EventQueues, ElementsAppendedBeforeTheListenerStartsAreHandedOverInOrder)
{
    Pipeline<AnswerEventsParser> answers;
    answers.parser.setMainToolbarWindow(&toolbar);
    for (int i = 0; i < 3; ++i)
        answers.parser.addWebSocketEventIntoQueue(object({{"i", i}}), false, false);
    // No listener runs yet, so the wake-ups of these three appends reach nobody. The listener has
    // to look at the queue before it goes to sleep, or it would wait with work pending.
    ASSERT_EQ(answers.queued(), 3u);

    answers.start();
    ASSERT_TRUE(spinUntil([&] { return toolbar.handed.size() == 3; }));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(toolbar.handed.at(i).second, object({{"i", i}}));
    EXPECT_TRUE(answers.stopAndJoin());
}

TEST_F(EventQueues, AnswerFlagsDecideBetweenCountingAndQueueing)
{
    Pipeline<AnswerEventsParser> answers;
    answers.parser.setMainToolbarWindow(&toolbar);
    answers.start();
    LogCapture log;

    // Live-channel answers are counted at once on the caller's thread.
    std::thread([&] {
        answers.parser.addWebSocketEventIntoQueue(object({{"questionId", "q-1"}}), true, false);
        // A missing id, or a number in its place as in the next call, is still counted. The next
        // call also sets both flags: the live-channel flag wins and nothing is queued.
        answers.parser.addWebSocketEventIntoQueue(object({{"other", 1}}), true, false);
        answers.parser.addWebSocketEventIntoQueue(object({{"questionId", 5}}), true, true);
    }).join();
    // A local clicker vote is queued like any other answer document.
    const QJsonDocument vote = object({{"questionId", "q-1"}, {"answer", "b"}});
    answers.parser.addWebSocketEventIntoQueue(vote, false, true);
    const QJsonDocument reply = object({{"questionId", "q-2"}});
    answers.parser.addWebSocketEventIntoQueue(reply, false, false);

    // The wait accepts more than two. The exact number is checked after the stop and one more
    // round of events, when a wrongly queued live-channel answer would have arrived.
    ASSERT_TRUE(spinUntil([&] { return toolbar.handed.size() >= 2; }));
    EXPECT_TRUE(answers.stopAndJoin());
    QCoreApplication::processEvents();

    EXPECT_EQ(toolbar.answerCounts, (QStringList{"q-1", "", ""}));
    EXPECT_EQ(toolbar.countsOffGuiThread, 3);
    ASSERT_EQ(toolbar.handed.size(), 2);
    EXPECT_EQ(toolbar.handed.at(0), qMakePair(QStringLiteral("answer"), vote));
    EXPECT_EQ(toolbar.handed.at(1), qMakePair(QStringLiteral("answer"), reply));
    // The expected line starts with the full signature of the method, so renaming it or changing
    // its parameters breaks the match.
    EXPECT_TRUE(sawLine(log, "virtual void AnswerEventsParser::addWebSocketEventIntoQueue(QJsonDocument, bool, bool) "
                             "isPusher= true isLocalClickerVote= false"));
    EXPECT_TRUE(sawLine(log, "virtual void AnswerEventsParser::addWebSocketEventIntoQueue(QJsonDocument, bool, bool) "
                             "isPusher= false isLocalClickerVote= true"));
}

TEST_F(EventQueues, ParticipantJoinedIsOnlyCountedAndOnlyFromTheLiveChannel)
{
    Pipeline<ParticipantJoinedEventsParser> joined;
    joined.parser.setMainToolbarWindow(&toolbar);

    // No listener is started in this test. Counting happens inside the call itself, so the results
    // can be checked without waiting. Off the live channel the event is neither counted nor
    // queued.
    joined.parser.addWebSocketEventIntoQueue(object({{"participantId", "u-1"}, {"enrollmentId", "e-1"}}), false, false);
    EXPECT_EQ(toolbar.participantCount, 0);
    joined.parser.addWebSocketEventIntoQueue(object({{"participantId", "u-2"}, {"enrollmentId", "e-2"}}), true, false);
    EXPECT_EQ(toolbar.lastParticipant, "u-2/e-2");
    // A document holding an array yields an empty object, so both ids come out empty, yet the
    // event still counts.
    joined.parser.addWebSocketEventIntoQueue(QJsonDocument(QJsonArray{1}), true, true);
    EXPECT_EQ(toolbar.lastParticipant, "/");
    EXPECT_EQ(toolbar.participantCount, 2);
    EXPECT_EQ(joined.queued(), 0u);

    // The members that take no binary messages or live-channel events ignore them.
    joined.parser.addWebSocketBinaryMessageIntoQueue("frame");
    joined.parser.addPusherEventIntoQueue("e", object({{"a", 1}}));
    EXPECT_EQ(joined.queued(), 0u);
    Pipeline<BinaryMessageParser> binary;
    binary.parser.addWebSocketEventIntoQueue(object({{"a", 1}}), false, false);
    EXPECT_EQ(binary.queued(), 0u);
}

TEST_F(EventQueues, LiveChannelEventsAreWrappedUnderTheirName)
{
    struct Case
    {
        QString name;
        QJsonDocument data;
        QJsonDocument wrapper;
    };
    const QJsonObject payload{{"questionId", "q-9"}, {"nested", QJsonObject{{"x", 1}}}};
    // Only an object can be wrapped as it is. For an array or a null document
    // QJsonDocument::object() returns an empty object, so the name gets through and the array's
    // content does not.
    const std::vector<Case> cases{
        {"question_start", QJsonDocument(payload), object({{"question_start", payload}})},
        {"attendance_started", QJsonDocument(QJsonArray{1, 2}), object({{"attendance_started", QJsonObject()}})},
        {"meeting_ended", QJsonDocument(), object({{"meeting_ended", QJsonObject()}})},
        {"", QJsonDocument(QJsonObject()), object({{"", QJsonObject()}})},
    };
    Pipeline<BinaryMessageParser> binary;
    binary.parser.setMainToolbarWindow(&toolbar);
    for (const Case &c : cases)
        binary.parser.addPusherEventIntoQueue(c.name, c.data);
    binary.start();
    ASSERT_TRUE(spinUntil([&] { return toolbar.handed.size() == int(cases.size()); }));
    // The events were appended in the order of the cases, so entry k must belong to case k. The
    // pipeline's destructor stops the listener here.
    for (size_t k = 0; k < cases.size(); ++k)
        EXPECT_EQ(toolbar.handed.at(int(k)), qMakePair(QStringLiteral("json"), cases[k].wrapper)) << k;
}

TEST_F(EventQueues, ZeroByteFrameIsQueuedButReachesNoReceiver)
{
    LogCapture log;
    Pipeline<BinaryMessageParser> binary;
    binary.parser.setMainToolbarWindow(&toolbar);
    binary.parser.addWebSocketBinaryMessageIntoQueue(QByteArray());
    EXPECT_EQ(binary.queued(), 1u);
    binary.parser.addWebSocketBinaryMessageIntoQueue(R"({"n":2})");
    binary.start();
    // The zero-byte frame is ahead in the queue, so once the second frame has arrived the first
    // has had its turn.
    ASSERT_TRUE(spinUntil([&] { return !toolbar.frames.isEmpty(); }));
    EXPECT_TRUE(binary.stopAndJoin());
    QCoreApplication::processEvents();

    EXPECT_EQ(toolbar.frames, QList<QByteArray>{R"({"n":2})"});
    EXPECT_EQ(toolbar.handed.size(), 1);
    // Both frames are logged, including the one that reaches no receiver. The spelling has to be
    // the one the parser writes, as whole lines are compared.
    EXPECT_EQ(log.lines().count("bianryMessage= "), 1);
    EXPECT_EQ(log.lines().count("bianryMessage= {\"n\":2}"), 1);
    // The size is logged after each append. Without a running listener it can only grow, giving 1
    // and then 2.
    EXPECT_EQ(log.lines().count("in RawDataQueue size: 1"), 1);
    EXPECT_EQ(log.lines().count("in RawDataQueue size: 2"), 1);
}

TEST_F(EventQueues, LoggedPayloadsCarryNoCredentials)
{
    LogCapture log;
    Pipeline<BinaryMessageParser> binary;
    Pipeline<AttendanceEventsParser> attendance;
    binary.parser.setMainToolbarWindow(&toolbar);
    attendance.parser.setRosterWindow(&roster);
    const QByteArray frame = R"({"resource":["sessionJoin"],"password":"pw-secret-1"})";
    const QJsonDocument checkIn = object({{"attendanceId", "a-1"}, {"password", "pw-secret-2"}});
    binary.parser.addWebSocketBinaryMessageIntoQueue(frame);
    attendance.parser.addAttendanceEventIntoQueue(checkIn);
    binary.start();
    attendance.start();
    ASSERT_TRUE(spinUntil([&] { return toolbar.frames.size() == 1 && roster.docs.size() == 1; }));

    // Receivers get the payload as it came; only the log is scrubbed.
    EXPECT_EQ(toolbar.frames.first(), frame);
    EXPECT_EQ(roster.docs.first(), checkIn);
    // These three checks show that the payloads were logged at all and that harmless members
    // survive. Without them an empty log would pass the check that follows.
    EXPECT_TRUE(log.anyContains("bianryMessage= "));
    EXPECT_TRUE(log.anyContains("attendanceEvent= "));
    EXPECT_TRUE(log.anyContains("a-1"));
    EXPECT_FALSE(log.anyContains("pw-secret")) << log.lines().join('\n').toStdString();
}

TEST_F(EventQueues, StopWakesASleepingListener)
{
    LogCapture log;
    Pipeline<AnswerEventsParser> answers;
    answers.parser.setMainToolbarWindow(&toolbar);
    answers.start();
    // The line is written with the wake-up mutex held and the mutex is only
    // released by the wait itself, so once stopListening() gets the mutex the
    // listener is asleep. Its wait has no time-out: only the stop's wake-up
    // can end it.
    ASSERT_TRUE(spinUntil([&] { return sawLine(log, "listenWait listenWait waiting"); }));
    EXPECT_TRUE(answers.stopAndJoin());
    answers.parser.stopListening(); // a second stop changes nothing
    QCoreApplication::processEvents();
    EXPECT_TRUE(toolbar.handed.isEmpty());
    // Woken out of its wait, it went round once more and saw the stop.
    EXPECT_EQ(log.lines().count("listenWait running"), 1);
    // A second such line would mean that the listener went back to sleep after the stop.
    EXPECT_EQ(log.lines().count("listenWait listenWait waiting"), 1);
}

TEST_F(EventQueues, AnAppendWakesTheSleepingListener)
{
    LogCapture log;
    Pipeline<AttendanceEventsParser> attendance;
    attendance.parser.setRosterWindow(&roster);
    attendance.start();
    // Appending only after this line makes sure the element meets a sleeping listener; earlier it
    // could be picked up without any wake-up.
    ASSERT_TRUE(spinUntil([&] { return sawLine(log, "listenWait listenWait waiting"); }));
    std::thread([&] { attendance.parser.addAttendanceEventIntoQueue(object({{"attendanceId", "a-7"}})); }).join();
    ASSERT_TRUE(spinUntil([&] { return roster.docs.size() == 1; }));
    EXPECT_EQ(roster.docs.first(), object({{"attendanceId", "a-7"}}));
    EXPECT_TRUE(sawLine(log, "listenWait running"));
    EXPECT_TRUE(attendance.stopAndJoin());
}

TEST_F(EventQueues, StopBeforeTheListenerStartsReturnsWithoutSleeping)
{
    LogCapture log;
    Pipeline<BinaryMessageParser> binary;
    binary.parser.setMainToolbarWindow(&toolbar);
    binary.parser.addWebSocketBinaryMessageIntoQueue(R"({"n":1})");
    // The stop has to be remembered by the parser, since there is no listener to wake yet. It also
    // wins over the element already queued, which is never handed over.
    binary.parser.stopListening();
    binary.start();
    EXPECT_TRUE(binary.stopAndJoin());
    QCoreApplication::processEvents();
    // Neither the waiting nor the running line may appear: the listener left before reaching
    // either.
    EXPECT_FALSE(log.anyContains("listenWait"));
    EXPECT_TRUE(toolbar.handed.isEmpty());
}

TEST_F(EventQueues, WithoutReceiverElementsAreDroppedWithACriticalLine)
{
    // Typed puts the severity in front of each line, which the checks for "critical" below need.
    LogCapture log(LogCapture::Typed);
    Pipeline<AnswerEventsParser> answers;
    Pipeline<AttendanceEventsParser> attendance;
    answers.parser.addWebSocketEventIntoQueue(object({{"questionId", "q"}}), false, false);
    // The counted variant finds the missing toolbar on the calling thread; the queued ones find it
    // on their listeners.
    answers.parser.addWebSocketEventIntoQueue(object({{"questionId", "q"}}), true, false);
    attendance.parser.addAttendanceEventIntoQueue(object({{"attendanceId", "a"}}));
    answers.start();
    attendance.start();
    ASSERT_TRUE(spinUntil([&] { return answers.queued() == 0 && attendance.queued() == 0; }));
    // An empty queue does not yet mean that the listener has written its line. Joining it first
    // makes the log complete.
    EXPECT_TRUE(answers.stopAndJoin());
    EXPECT_TRUE(attendance.stopAndJoin());
    EXPECT_TRUE(sawLine(log, "critical processAnswerEvent unexpected null"));
    EXPECT_TRUE(sawLine(log, "critical incrementAnswerEventCount unexpected null"));
    EXPECT_TRUE(sawLine(log, "critical processAttendanceSessionCheckedIn unexpected null"));
}

TEST_F(EventQueues, CallsPostedToADestroyedReceiverAreDropped)
{
    // The roster lives in storage of the test's own, so a new roster can take
    // its address once it is gone: a call still aimed at that address would
    // land on the newcomer and show in its record.
    alignas(TestRoster) unsigned char storage[sizeof(TestRoster)];
    // Placement new into the test's own storage means that the destructor has to be called by
    // hand.
    auto *gone = new (storage) TestRoster;
    Pipeline<AttendanceEventsParser> attendance;
    attendance.parser.setRosterWindow(gone);
    attendance.parser.addAttendanceEventIntoQueue(object({{"attendanceId", "a"}}));
    attendance.start();
    // Without spinning the GUI thread: the call gets posted but cannot run.
    QElapsedTimer guard;
    guard.start();
    // spinUntil() would not do here, as it could let the posted call run while the roster still
    // exists.
    while (attendance.queued() != 0 && guard.elapsed() < kHangGuardMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(attendance.queued(), 0u);
    // The drain that took the element posts before listenWait() can return.
    EXPECT_TRUE(attendance.stopAndJoin());
    // Shows that the call was still pending when the roster went away. Had it run already, the
    // rest of the test would prove nothing.
    EXPECT_TRUE(gone->docs.isEmpty());
    gone->~TestRoster();

    auto *newcomer = new (storage) TestRoster;
    // The check on the newcomer's record means something only if it sits at the old address.
    ASSERT_EQ(static_cast<void *>(newcomer), static_cast<void *>(storage));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(newcomer->docs.isEmpty()) << "a call posted to the destroyed roster ran";
    newcomer->~TestRoster();
}
