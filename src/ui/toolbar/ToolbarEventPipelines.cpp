/*
 * Builds four parser queues, filters answer events before they are queued, and runs one listener
 * thread per queue. An enqueue call goes straight to its queue's parser, except that an answer
 * first passes routeAnswerEvent(), which drops it or settles its local-clicker mark.
 * startListener() makes the thread, whose body is expected to reach listen() and stay in
 * listenWait() until stopListening() ends it. A pipeline can be started once, so stop() is final
 * for it. The parsers work on objects held in m_queues, so the threads must be joined before those
 * go.
 */
#include "ui/toolbar/ToolbarEventPipelines.h"

#include "api/clsVellSocketJsonParser.h"
#include "api/implementations/AnswerEventsParser.h"
#include "api/implementations/AttendanceEventsParser.h"
#include "api/implementations/BaseDataEvents.h"
#include "api/implementations/BinaryMessageParser.h"
#include "api/implementations/IRawData.h"
#include "api/implementations/ParticipantJoinedEventsParser.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "ui/toolbar/ToolbarLogScrub.h"
#include "util/LogRepeats.h"
#include "util/qxlog.h"

#include <QJsonObject>

#include <system_error>

namespace {

const QString kToolbarPipelinesAnswerTypeKey = QStringLiteral("answerType");
const QString kToolbarPipelinesSingleAnswer = QStringLiteral("SINGLE_ANSWER");

// Indexed by Pipeline, so the order must follow the enumerators. The array has a fixed size: a
// forgotten entry would compile and leave a null name.
const char *const kToolbarPipelinesLaunchNames[ToolbarEventPipelines::PipelineCount] = {
    "launchWebSocketBinaryMessageParser",
    "launchAnswerEventsParser",
    "launchParticipantJoinedEventsParser",
    "launchAttendanceEventsParser",
};

using Route = ToolbarEventPipelines::AnswerRoute;
using Context = ToolbarEventPipelines::AnswerContext;

// The tests run from the feature flag to the course to the vote to the answer type, and the first
// match decides. With the flag on and a remote-only course, a local vote is passed on marked while
// polling and dropped while quizzing.
Route toolbarPipelinesClassToolbarRoute(const Context &c, bool isPusher, bool isLocalClickerVote,
                                        const QJsonDocument &answerEvent)
{
    // Local votes were already dropped by routeAnswerEvent() when the flag is off, so this passes
    // on cloud events.
    if (!c.remoteOnlyFeatureFlag)
        return Route::PassOn;
    if (!c.courseRemoteOnly)
        return isLocalClickerVote ? Route::Drop : Route::PassOn;
    if (isLocalClickerVote)
        return c.isQuizzing ? Route::Drop : Route::PassOnAsLocalClickerVote;
    // Clicker votes of a remote-only course arrive as local clicker votes, so
    // the cloud's single-answer events of a running poll would count twice.
    const QString answerType = isPusher ? answerEvent.object().value(kToolbarPipelinesAnswerTypeKey).toString()
                                        : clsVellSocketJsonParser::getAnswerTypeFromPythonFetchAnswerEvent(answerEvent);
    // The empty type is only reported: it does not equal the single-answer type, so the event is
    // still passed on. A quiz is left out because the type does not affect its route.
    if (answerType.isEmpty() && !c.isQuizzing) {
        qCWarning(qxCategory).noquote() << (isPusher
                                                ? "pusher - polling warning: answerType is empty - answerEvent="
                                                : "fetch GET API - polling warning: answerType is empty - answerEvent=")
                                        << ToolbarLogScrub::document(answerEvent);
    }
    // A SINGLE_ANSWER event is dropped when isQuizzing is false; the same event during a quiz
    // passes on.
    if (answerType == kToolbarPipelinesSingleAnswer && !c.isQuizzing)
        return Route::Drop;
    return Route::PassOn;
}

// Unlike the class toolbar's rule, this one ignores isQuizzing and the answer type.
Route toolbarPipelinesEventToolbarRoute(const Context &c, bool isLocalClickerVote)
{
    if (!c.remoteOnlyFeatureFlag)
        return Route::PassOn;
    // A remote-only course takes its answers from the local base only, every
    // other course from the cloud only.
    if (c.courseRemoteOnly)
        return isLocalClickerVote ? Route::PassOnAsLocalClickerVote : Route::Drop;
    return isLocalClickerVote ? Route::Drop : Route::PassOn;
}

// Every answer of a lecture writes the same route line: once a burst. Left
// to the process's end, like the log it writes to.
LogRepeats &answerRouteTrace()
{
    // Answers may be enqueued from several threads; the language guarantees that a function-local
    // static is initialised once even when they arrive together.
    static LogRepeats *const trace = new LogRepeats([](const QString &line) { qCDebug(qxCategory).noquote() << line; });
    return *trace;
}
} // namespace

// One pipeline's objects. The parsers take an event loop and a base
// management as well; the cloud queues never use them, so none is made.
struct ToolbarEventPipelines::Queue
{
    // The parsers are given the addresses of these two objects. Members are destroyed in reverse
    // order, so keep them declared ahead of the parsers, which then go first.
    IRawData rawData;
    BaseDataEvents dataEvents;
    // One of the two parsers is set in each queue: attendanceParser for AttendanceEvents,
    // webSocketParser for the rest. The other stays null.
    std::unique_ptr<IWebSocketEventsParser> webSocketParser;
    std::unique_ptr<IAttendanceEventsParser> attendanceParser;
};

ToolbarEventPipelines::ToolbarEventPipelines(AnswerRule answerRule, IMainToolbarWindow *toolbar,
                                             IRosterWindow *rosterWindow, BinaryDispatch binaryDispatch)
    : m_answerRule(answerRule)
{
    for (auto &queue : m_queues)
        queue = std::make_unique<Queue>();
    // A default id stands for no thread, so stop() on a pipeline that never ran cannot mistake its
    // caller for the listener.
    for (auto &id : m_listenerIds)
        id.store(std::thread::id());

    Queue &binary = *m_queues[BinaryMessages];
    auto binaryParser =
        std::make_unique<BinaryMessageParser>(nullptr, &binary.rawData, &binary.dataEvents, nullptr, nullptr);
    // The dispatch choice is made on the concrete parser, before it moves into the interface
    // pointer and binaryParser becomes empty.
    binaryParser->setDispatchOnListenerThread(binaryDispatch == BinaryDispatch::OnListenerThread);
    binary.webSocketParser = std::move(binaryParser);
    Queue &answers = *m_queues[AnswerEvents];
    answers.webSocketParser =
        std::make_unique<AnswerEventsParser>(nullptr, &answers.rawData, &answers.dataEvents, nullptr, nullptr);
    Queue &joined = *m_queues[ParticipantJoinedEvents];
    joined.webSocketParser =
        std::make_unique<ParticipantJoinedEventsParser>(nullptr, &joined.rawData, &joined.dataEvents, nullptr, nullptr);
    Queue &attendance = *m_queues[AttendanceEvents];
    attendance.attendanceParser = std::make_unique<AttendanceEventsParser>(nullptr, &attendance.rawData,
                                                                           &attendance.dataEvents, nullptr, nullptr);

    // AttendanceEvents must stay out of this loop, because its webSocketParser is null; it is set
    // up separately below.
    for (Pipeline p : {BinaryMessages, AnswerEvents, ParticipantJoinedEvents}) {
        webSocketParser(p)->initializeParser();
        webSocketParser(p)->setMainToolbarWindow(toolbar);
    }
    webSocketParser(BinaryMessages)->setRosterWindow(rosterWindow);
    webSocketParser(AnswerEvents)->setRosterWindow(rosterWindow);
    attendance.attendanceParser->initializeParser();
    attendance.attendanceParser->setRosterWindow(rosterWindow);
}

ToolbarEventPipelines::~ToolbarEventPipelines()
{
    // This has to happen before the members are destroyed: destroying a std::thread that is still
    // joinable terminates the process.
    stopAll();
}

// Returns null for AttendanceEvents, so code that handles any pipeline must branch first, as
// listen() and stopListening() do.
IWebSocketEventsParser *ToolbarEventPipelines::webSocketParser(Pipeline pipeline) const
{
    return m_queues[pipeline]->webSocketParser.get();
}

void ToolbarEventPipelines::addWebSocketBinaryMessageIntoQueue(const QByteArray &message)
{
    qCDebug(qxCategory) << "addWebSocketBinaryMessageIntoQueue";
    qCDebug(qxCategory).noquote() << "hbmr:" << ToolbarLogScrub::bytes(message)
                                  << QStringLiteral(" (%1 bytes)").arg(message.size());
    webSocketParser(BinaryMessages)->addWebSocketBinaryMessageIntoQueue(message);
}

void ToolbarEventPipelines::addPusherEventIntoQueue(const QString &eventName, const QJsonDocument &data)
{
    qCDebug(qxCategory) << "addPusherEventIntoQueue";
    qCDebug(qxCategory).noquote() << "Pusher: pusherEventName=" << ToolbarLogScrub::text(eventName)
                                  << ", pusherEventData=" << ToolbarLogScrub::document(data);
    // Named channel events go to the same parser as the binary messages, so one listener thread
    // serves both.
    webSocketParser(BinaryMessages)->addPusherEventIntoQueue(eventName, data);
}

void ToolbarEventPipelines::addAnswerEventIntoQueue(const QJsonDocument &answerEvent, bool isPusher,
                                                    bool isLocalClickerVote, const AnswerContext &context)
{
    // The route is settled on the caller's thread from the context it passed; a later change of
    // mode does not affect an event already queued.
    const Route route = routeAnswerEvent(m_answerRule, context, isPusher, isLocalClickerVote, answerEvent);
    if (route == Route::Drop)
        return;
    webSocketParser(AnswerEvents)
        ->addWebSocketEventIntoQueue(answerEvent, isPusher, route == Route::PassOnAsLocalClickerVote);
}

ToolbarEventPipelines::AnswerRoute ToolbarEventPipelines::routeAnswerEvent(AnswerRule rule,
                                                                           const AnswerContext &context, bool isPusher,
                                                                           bool isLocalClickerVote,
                                                                           const QJsonDocument &answerEvent)
{
    const auto text = [](bool value) { return value ? QLatin1String("true") : QLatin1String("false"); };
    answerRouteTrace().write(QStringLiteral("isCourseRemoteOnly()= %1 isLocalClickerVote= %2 isPusher= %3")
                                 .arg(text(context.courseRemoteOnly), text(isLocalClickerVote), text(isPusher)));
    // Both rules below pass everything on when the flag is off, so without this check a local vote
    // would get through unmarked.
    if (isLocalClickerVote && !context.remoteOnlyFeatureFlag) {
        qCDebug(qxCategory) << "return because isRemoteOnlyFeatureFlag="
                            << "false"
                            << "isLocalClickerVote="
                            << "true";
        return Route::Drop;
    }
    return rule == AnswerRule::ClassToolbar
               ? toolbarPipelinesClassToolbarRoute(context, isPusher, isLocalClickerVote, answerEvent)
               : toolbarPipelinesEventToolbarRoute(context, isLocalClickerVote);
}

void ToolbarEventPipelines::addParticipantJoinedEventIntoQueue(const QJsonDocument &event, bool isPusher)
{
    qCDebug(qxCategory) << "addParticipantJoinedEventIntoQueue";
    webSocketParser(ParticipantJoinedEvents)->addWebSocketEventIntoQueue(event, isPusher, false);
}

void ToolbarEventPipelines::addAttendanceEventIntoQueue(const QJsonDocument &event)
{
    // The parser writes the "addAttendanceEventIntoQueue" line.
    m_queues[AttendanceEvents]->attendanceParser->addAttendanceEventIntoQueue(event);
}

bool ToolbarEventPipelines::startListener(Pipeline pipeline, std::function<void()> threadBody)
{
    if (m_started[pipeline]) {
        // A stopped queue stays stopped: its listener would return at once.
        qCCritical(qxCategory) << launchName(pipeline) << "listener already started";
        return false;
    }
    // Set before the thread is made and kept if that fails, so a later startAll() skips this
    // pipeline too.
    m_started[pipeline] = true;
    try {
        // The body and the pipeline are held by value because the thread outlives this call; the
        // captured this must stay valid until stop() has joined.
        m_threads[pipeline] = std::thread([this, pipeline, body = std::move(threadBody)] {
            // Stored before the body runs, so a stop() called from inside the body recognises its
            // own thread.
            m_listenerIds[pipeline].store(std::this_thread::get_id());
            body();
        });
    } catch (const std::system_error &error) {
        // The std::thread constructor throws when no thread can be created. m_threads then holds
        // no joinable thread, and stop() skips the join.
        qCCritical(qxCategory) << launchName(pipeline) << "cannot start its thread:" << error.what();
        return false;
    }
    return true;
}

void ToolbarEventPipelines::startAll()
{
    // A pipeline that fails to start does not keep the later ones from being tried.
    for (int p = 0; p < PipelineCount; ++p) {
        const auto pipeline = static_cast<Pipeline>(p);
        if (!m_started[pipeline])
            startListener(pipeline, [this, pipeline] { listen(pipeline); });
    }
}

void ToolbarEventPipelines::listen(Pipeline pipeline)
{
    qCDebug(qxCategory) << launchName(pipeline);
    if (pipeline == AttendanceEvents)
        m_queues[pipeline]->attendanceParser->listenWait();
    else
        webSocketParser(pipeline)->listenWait();
}

void ToolbarEventPipelines::stopListening(Pipeline pipeline)
{
    if (pipeline == AttendanceEvents)
        m_queues[pipeline]->attendanceParser->stopListening();
    else
        webSocketParser(pipeline)->stopListening();
}

bool ToolbarEventPipelines::stop(Pipeline pipeline)
{
    // Checked before stopListening(), so a refused call leaves the listener running.
    if (m_listenerIds[pipeline].load() == std::this_thread::get_id()) {
        // Joining itself would never return; the thread library refuses it too.
        qCCritical(qxCategory) << launchName(pipeline) << "stop refused on its own listener thread";
        return false;
    }
    // The request must come before the join, which would otherwise wait on a listener still inside
    // listenWait(). It is also made when no listener ever ran.
    stopListening(pipeline);
    // False when the thread never started or was joined earlier, which lets stopAll() in the
    // destructor follow an explicit stop().
    if (m_threads[pipeline].joinable())
        m_threads[pipeline].join();
    return true;
}

void ToolbarEventPipelines::stopAll()
{
    for (int p = 0; p < PipelineCount; ++p)
        stop(static_cast<Pipeline>(p));
    answerRouteTrace().flush();
}

bool ToolbarEventPipelines::isListenerRunning(Pipeline pipeline) const
{
    // A thread whose body has returned still counts as joinable until stop() joins it, so true
    // means started and not yet joined.
    return m_threads[pipeline].joinable();
}

const char *ToolbarEventPipelines::launchName(Pipeline pipeline)
{
    // An index outside the table, such as PipelineCount, gives an empty string that can still be
    // logged.
    return pipeline >= 0 && pipeline < PipelineCount ? kToolbarPipelinesLaunchNames[pipeline] : "";
}
