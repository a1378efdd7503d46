// The event toolbar's live events: session messages dispatched on their
// listener thread in each producer's order, listeners joined when the toolbar
// goes, and the answer and participant counts the vote collection reads.

#include "support/TestToolbar.h"
#include "support/TestWait.h"
#include "ui/toolbar/EventToolbar.h"
#include "ui/toolbar/ToolbarEventPipelines.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>

#include <atomic>
#include <functional>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace {

class LiveEventsProbe : public EventToolbar
{
public:
    // Built as the main window builds a toolbar: init makes the queues.
    LiveEventsProbe()
        : EventToolbar(nullptr, nullptr, nullptr, nullptr, nullptr)
    {
        init();
    }
    // The listeners make virtual calls on this object: they are joined
    // before any destructor changes its type under them.
    ~LiveEventsProbe() override
    {
        stopLiveEventPipelines();
        stopAttendanceEventsThread();
    }
    using EventToolbar::m_participantsCountLabel;
    bool pipelineRunning(ToolbarEventPipelines::Pipeline pipeline)
    {
        return liveEventPipelines("pipelineRunning")->isListenerRunning(pipeline);
    }
    void startAll()
    {
        launchWebSocketBinaryMessageParser();
        launchAnswerEventsParser();
        launchParticipantJoinedEventsParser();
        launchAttendanceEventsParser();
    }
};

void liveEventsProduce(int producers, int n, const std::function<void(int, int)> &perProducer)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < producers; ++t) {
        threads.emplace_back([=] {
            for (int i = 0; i < n; ++i)
                perProducer(t, i);
        });
    }
    for (std::thread &thread : threads)
        thread.join();
}

TEST(EventToolbarLiveEvents, SessionMessagesRunOnTheListenerThreadInEachProducersOrder)
{
    constexpr int kProducers = 4;
    constexpr int kEach = 100;
    TestToolbar toolbar;
    auto pipelines =
        std::make_unique<ToolbarEventPipelines>(ToolbarEventPipelines::AnswerRule::EventToolbar, &toolbar, nullptr,
                                                ToolbarEventPipelines::BinaryDispatch::OnListenerThread);
    pipelines->startAll();
    liveEventsProduce(kProducers, kEach, [&](int t, int i) {
        pipelines->addWebSocketBinaryMessageIntoQueue(QByteArray::number(t) + '-' + QByteArray::number(i));
        pipelines->addPusherEventIntoQueue(QStringLiteral("sessionEndInstructorEvent"),
                                           QJsonDocument(QJsonObject{{"p", t}, {"i", i}}));
    });
    // No event loop turns: the calls must arrive without the GUI thread.
    ASSERT_TRUE(waitUntil([&] {
        return toolbar.callCount("processWebSocketBinaryMessage") + toolbar.callCount("processWebSocketJsonDocument")
               == 2 * kProducers * kEach;
    }));
    std::map<int, std::vector<int>> seen;
    for (const TestToolbar::Call &call : toolbar.calls()) {
        if (!call.name.startsWith(QLatin1String("processWebSocket")))
            continue;
        EXPECT_NE(call.thread, QCoreApplication::instance()->thread()) << call.name.toStdString();
        int producer = 0;
        int index = 0;
        if (call.name == QLatin1String("processWebSocketBinaryMessage")) {
            const QList<QByteArray> parts = call.args.value(0).toByteArray().split('-');
            producer = parts.value(0).toInt();
            index = parts.value(1).toInt();
        } else {
            const QJsonObject object = call.args.value(0).value<QJsonDocument>().object();
            ASSERT_EQ(object.keys(), QStringList{"sessionEndInstructorEvent"});
            const QJsonObject data = object.value("sessionEndInstructorEvent").toObject();
            producer = data.value("p").toInt();
            index = data.value("i").toInt();
        }
        seen[producer].push_back(index);
    }
    for (int t = 0; t < kProducers; ++t) {
        ASSERT_EQ(int(seen[t].size()), 2 * kEach) << "producer " << t;
        // Frame i, then event i, then frame i + 1.
        for (int k = 0; k < 2 * kEach; ++k)
            EXPECT_EQ(seen[t][k], k / 2) << "producer " << t << " element " << k;
    }
    pipelines->stopAll();
    for (int p = 0; p < ToolbarEventPipelines::PipelineCount; ++p)
        EXPECT_FALSE(pipelines->isListenerRunning(static_cast<ToolbarEventPipelines::Pipeline>(p)));
}

TEST(EventToolbarLiveEvents, ToolbarGoesWhileProducersRunAndEveryListenerIsJoined)
{
    // Built and torn down more than once, with frames still arriving.
    for (int round = 0; round < 2; ++round) {
        auto toolbar = std::make_unique<LiveEventsProbe>();
        toolbar->startAll();
        for (int p = 0; p < ToolbarEventPipelines::PipelineCount; ++p)
            EXPECT_TRUE(toolbar->pipelineRunning(static_cast<ToolbarEventPipelines::Pipeline>(p)));
        std::atomic<bool> stop{false};
        std::atomic<int> queued{0};
        std::thread producer([&] {
            while (!stop.load()) {
                toolbar->addPusherEventIntoQueue(QStringLiteral("session"),
                                                 QJsonDocument(QJsonObject{{"id", QString::number(queued.load())}}));
                ++queued;
                std::this_thread::yield();
            }
        });
        EXPECT_TRUE(waitUntil([&] { return queued.load() >= 200; }));
        stop.store(true);
        producer.join();
        toolbar.reset(); // must return: every listener ends and is joined
        QCoreApplication::processEvents();
    }
}

TEST(EventToolbarLiveEvents, LiveAnswersFromSeveralThreadsAreAllCounted)
{
    LiveEventsProbe toolbar;
    bool networkError = false;
    bool pusherError = false;
    bool quizzing = true;
    QString questionId = QStringLiteral("unchanged");
    // The live channel counts as failed until it has subscribed once.
    EXPECT_EQ(toolbar.getAnswerEventCount(networkError, pusherError, quizzing, questionId), 0);
    EXPECT_TRUE(pusherError);
    EXPECT_FALSE(quizzing);
    EXPECT_TRUE(questionId.isEmpty());
    toolbar.clearPusherError();
    // The channel up owes one fetch, for what it could not announce before.
    toolbar.getAnswerEventCount(networkError, pusherError, quizzing, questionId);
    EXPECT_TRUE(pusherError);

    toolbar.startAll();
    constexpr int kProducers = 4;
    constexpr int kEach = 250;
    liveEventsProduce(kProducers, kEach, [&](int, int) {
        toolbar.addAnswerEventIntoQueue(QJsonDocument(QJsonObject{{"questionId", "q1"}}), true, false);
    });
    EXPECT_EQ(toolbar.getAnswerEventCount(networkError, pusherError, quizzing, questionId), kProducers * kEach);
    EXPECT_FALSE(pusherError);
    // A local clicker vote of a course that is not clicker-only is not counted
    // nor queued.
    toolbar.addAnswerEventIntoQueue(QJsonDocument(QJsonObject{{"questionId", "q1"}}), true, true);
    toolbar.decrementAnswerEventCount();
    EXPECT_EQ(toolbar.getAnswerEventCount(networkError, pusherError, quizzing, questionId), kProducers * kEach - 1);
    toolbar.resetAnswerEventCount();
    EXPECT_EQ(toolbar.getAnswerEventCount(networkError, pusherError, quizzing, questionId), 0);
}

TEST(EventToolbarLiveEvents, ParticipantsAreCountedOnceAndShownOnTheLabel)
{
    LiveEventsProbe toolbar;
    QLabel label;
    toolbar.m_participantsCountLabel = &label;
    QSignalSpy counts(&toolbar, &EventToolbar::on_participantsCountsReceived);

    toolbar.incrementParticipantJoinedEventCount("p1", "e1");
    toolbar.incrementParticipantJoinedEventCount("p1", "e2"); // same participant, later enrollment
    toolbar.incrementParticipantJoinedEventCount("", "e3");   // no id: ignored
    ASSERT_EQ(counts.count(), 2);
    EXPECT_EQ(counts.at(1).at(0).toInt(), 1);

    // The reply merges into the announced set: p1 counts once.
    const QJsonArray reply{QJsonObject{{"participantId", "p1"}, {"enrollmentId", "e1"}},
                           QJsonObject{{"participantId", "p2"}, {"enrollmentId", "e2"}},
                           QJsonObject{{"participantId", "p3"}, {"enrollmentId", "e3"}}};
    toolbar.updateParticipantCount(QJsonDocument(reply));
    toolbar.updateParticipantCount(QJsonDocument(QJsonArray())); // empty: no change
    ASSERT_EQ(counts.count(), 3);
    EXPECT_EQ(counts.at(2).at(0).toInt(), 3);
    EXPECT_TRUE(label.text().contains(QLatin1String(">3</span>"))) << label.text().toStdString();

    bool networkError = true;
    bool quizzing = true;
    QString text = QStringLiteral("x");
    EXPECT_EQ(toolbar.getParticipantJoinedEventCount(networkError, quizzing, text), 3);
    EXPECT_FALSE(quizzing);
    EXPECT_TRUE(text.isEmpty());
    toolbar.clearParticipantJoinedEventCount();
    EXPECT_EQ(toolbar.getParticipantJoinedEventCount(networkError, quizzing, text), 0);
    // The set went with the count: a known participant counts again from 1.
    toolbar.incrementParticipantJoinedEventCount("p2", "e2");
    EXPECT_EQ(toolbar.getParticipantJoinedEventCount(networkError, quizzing, text), 1);
}

} // namespace
