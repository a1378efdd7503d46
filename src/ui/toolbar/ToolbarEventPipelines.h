#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QString>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class IAttendanceEventsParser;
class IBaseDataEvents;
class IMainToolbarWindow;
class IRawData;
class IRosterWindow;
class IWebSocketEventsParser;

// A toolbar's four inbound live-event queues (session messages and named
// live-channel events, answers, participant joins, attendance check-ins),
// each an event parser on its own raw-data queue and wake-up condition,
// drained in queue order by a listener thread of its own. Listeners hand
// every element to the receiver's thread (the toolbar or the roster window,
// both on the GUI thread) as a queued call that is dropped when the receiver
// is gone; live-channel answers and participant joins are only counted, on
// the caller's thread, through the toolbar's counter operations.
//
// Threads: the enqueue operations may be called from any thread and never
// wait for a listener. Construction, start, stop and destruction belong to
// the owner's thread; a stop called on a listener's own thread is refused.
// Locks are the parsers' (queue mutex, then wake-up mutex, never both held by
// a producer); this class adds none.
class ToolbarEventPipelines
{
public:
    // In the order they are built, started and stopped.
    enum Pipeline { BinaryMessages = 0, AnswerEvents, ParticipantJoinedEvents, AttendanceEvents, PipelineCount };

    // Which toolbar's answer filter applies: the class toolbar drops
    // single-answer cloud events of a remote-only course while polling and
    // local clicker votes while quizzing; the event toolbar takes a
    // remote-only course's answers only from the local clicker base.
    enum class AnswerRule { ClassToolbar, EventToolbar };

    // What the toolbar knows when an answer event arrives.
    struct AnswerContext
    {
        bool remoteOnlyFeatureFlag = false;
        bool courseRemoteOnly = false; // false without class info
        bool isQuizzing = false;
    };

    enum class AnswerRoute { Drop, PassOn, PassOnAsLocalClickerVote };

    // The parsers are given the toolbar (binary, answer and participant
    // queues) and the roster window (binary, answer and attendance queues);
    // either may be null, and what would reach a null receiver is logged and
    // dropped. Nothing runs until the listeners are started.
    // Where the session messages are dispatched: posted to the toolbar's
    // thread like every other element, or run on the binary listener itself
    // (the dispatch touches no widget), in which case the toolbar stops the
    // pipelines before any of its own state goes.
    enum class BinaryDispatch { OnToolbarThread, OnListenerThread };

    ToolbarEventPipelines(AnswerRule answerRule, IMainToolbarWindow *toolbar, IRosterWindow *rosterWindow,
                          BinaryDispatch binaryDispatch = BinaryDispatch::OnToolbarThread);
    // Stops and joins every listener; elements still queued are discarded.
    ~ToolbarEventPipelines();
    ToolbarEventPipelines(const ToolbarEventPipelines &) = delete;
    ToolbarEventPipelines &operator=(const ToolbarEventPipelines &) = delete;

    // ---- Enqueue operations; any thread.
    void addWebSocketBinaryMessageIntoQueue(const QByteArray &message);
    void addPusherEventIntoQueue(const QString &eventName, const QJsonDocument &data);
    void addAnswerEventIntoQueue(const QJsonDocument &answerEvent, bool isPusher, bool isLocalClickerVote,
                                 const AnswerContext &context);
    void addParticipantJoinedEventIntoQueue(const QJsonDocument &event, bool isPusher);
    void addAttendanceEventIntoQueue(const QJsonDocument &event);

    // The answer filter alone: whether an answer event is passed to the
    // answer parser, and with which local-clicker mark. Logs its decision.
    static AnswerRoute routeAnswerEvent(AnswerRule rule, const AnswerContext &context, bool isPusher,
                                        bool isLocalClickerVote, const QJsonDocument &answerEvent);

    // ---- Listeners; the owner's thread.
    // Starts the pipeline's listener thread running threadBody, which must
    // end up in listen(pipeline) (the toolbar's launch operation). False when
    // it was started before, stopped or not: listeners are not restarted.
    bool startListener(Pipeline pipeline, std::function<void()> threadBody);
    // Starts every listener not yet started, with listen() as the body.
    void startAll();
    // A listener thread's body: logs the launch operation's name and drains
    // the queue until the pipeline is stopped.
    void listen(Pipeline pipeline);
    // Asks the listener to end and joins it; true once it has ended (or never
    // ran). Refused, false, on the listener's own thread.
    bool stop(Pipeline pipeline);
    // Stops every pipeline in building order.
    void stopAll();
    bool isListenerRunning(Pipeline pipeline) const;

    static const char *launchName(Pipeline pipeline);

private:
    struct Queue;

    IWebSocketEventsParser *webSocketParser(Pipeline pipeline) const;
    void stopListening(Pipeline pipeline);

    const AnswerRule m_answerRule;
    std::array<std::unique_ptr<Queue>, PipelineCount> m_queues;
    std::array<std::thread, PipelineCount> m_threads;
    std::array<bool, PipelineCount> m_started{};
    // Read by stop() on any thread to refuse a join of the caller itself.
    std::array<std::atomic<std::thread::id>, PipelineCount> m_listenerIds;
};
