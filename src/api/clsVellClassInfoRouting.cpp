// Live event routing: the handler of every event of a connection, the
// subscription of the course and user channels once the connection announces
// its socket id, and the table that hands each class event to the active
// toolbar.
#include "api/clsVellClassInfo.h"

#include "api/clsToolbarSinkGate.h"
#include "api/clsVellClassInfoLiveState.h"
#include "api/clsVellConnectionManager.h"
#include "api/globalLogText.h"
#include "api/pusher/pusher_client.h"
#include "api/IToolbarEventSink.h"
#include "util/LogRepeats.h"
#include "util/OutsideText.h"
#include "util/qxlog.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QMetaObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <utility>

using namespace ClassInfoLive;

namespace {

using ToolbarCall = std::function<void(IToolbarEventSink *, const QJsonDocument &)>;
using ProcessOperation = void (IToolbarEventSink::*)(QJsonDocument, bool);

std::string toUtf8(const QString &text)
{
    return text.toUtf8().toStdString();
}

// An event's data as its per-event trace holds it: short, without
// credentials and without a person's name.
QString loggedData(const std::string &data)
{
    return eventDataForLog(QByteArray::fromStdString(data));
}

QJsonDocument parsed(const std::string &data, QJsonParseError *error = nullptr)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(data), error);
}

QString courseChannelName()
{
    return fromUtf8(COURSE_CHANNEL_NAME_TEMPLATE).replace(QStringLiteral(":courseid:"), globalCourseId);
}

QString userChannelName()
{
    return fromUtf8(NON_SHARED_CHANNEL_NAME_TEMPLATE)
        .replace(QStringLiteral(":courseid:"), globalCourseId)
        .replace(QStringLiteral(":userid:"), globalUserId);
}

ToolbarCall process(ProcessOperation operation)
{
    return [operation](IToolbarEventSink *toolbar, const QJsonDocument &document) {
        (toolbar->*operation)(document, true);
    };
}

// Course channel: event name -> toolbar operation. "reactionsOn" is handled
// apart; "update" is bound but routed nowhere.
const QHash<QString, ToolbarCall> &courseRoutes()
{
    using C = clsVellClassInfo;
    using T = IToolbarEventSink;
    static const QHash<QString, ToolbarCall> routes = {
        {C::ANSWER_EVENT_NAME,
         [](T *toolbar, const QJsonDocument &document) { toolbar->addAnswerEventIntoQueue(document, true, false); }},
        {C::CONFIDENCE_EVENT_NAME, process(&T::processConfidenceEvent)},
        {C::SUBMIT_QUIZ_EVENT_NAME, process(&T::processSubmitQuizEvent)},
        {C::GROUPS_STATE_UPDATED_EVENT_NAME, process(&T::processGroupsStateUpdatedEvent)},
        {C::PARTICIPANT_JOINED_EVENT_NAME, process(&T::addParticipantJoinedEventIntoQueue)},
        {C::MEETING_STARTED_EVENT_NAME, process(&T::processMeetingStartedEvent)},
        {C::MEETING_ENDED_EVENT_NAME, process(&T::processMeetingEndedEvent)},
        {C::ATTENDANCE_STARTED_EVENT_NAME, process(&T::processAttendanceStartedEvent)},
        {C::ATTENDANCE_ENDED_EVENT_NAME, process(&T::processAttendanceEndedEvent)},
        {C::SUBSCRIPTION_SUCCEEDED_EVENT_NAME, process(&T::processCourseChannelSubscriptionSucceededEvent)},
        {C::QUESTION_STARTED_EVENT_NAME, process(&T::processQuestionStartEvent)},
        {C::QUESTION_ENDED_EVENT_NAME, process(&T::processQuestionEndEvent)},
        {C::QUIZ_STARTED_EVENT_NAME, process(&T::processQuizStartEvent)},
        {C::QUIZ_ENDED_EVENT_NAME, process(&T::processQuizEndEvent)},
    };
    return routes;
}

// The instructor's own channel.
const QHash<QString, ToolbarCall> &userRoutes()
{
    using C = clsVellClassInfo;
    using T = IToolbarEventSink;
    static const QHash<QString, ToolbarCall> routes = {
        {C::PARTICIPANT_JOINED_EVENT_NAME, process(&T::addParticipantJoinedEventIntoQueue)},
        {C::QUESTION_GRADED_EVENT_NAME, process(&T::processQuestionGradeEvent)},
    };
    return routes;
}

LogRepeats::Sink debugLine(const char *function)
{
    return [function](const QString &line) { qCDebug(qxCategory).noquote() << function << line; };
}

// What one channel handler traces for each event: its name and its data.
struct ChannelTraces
{
    explicit ChannelTraces(const char *function)
        : named(debugLine(function))
        , data(debugLine(function))
    {
    }
    void flush()
    {
        named.flush();
        data.flush();
    }
    LogRepeats named;
    LogRepeats data;
};

} // namespace

// The per-event traces of one connection. In a lecture every answer writes
// the same lines: each site writes its line once per burst with a count.
struct ClassInfoLive::ConnectionTraces
{
    LogRepeats entered{debugLine("operator()")};
    LogRepeats named{debugLine("operator()")};
    LogRepeats data{debugLine("operator()")};
    LogRepeats parsed{debugLine("operator()")};
    ChannelTraces endSession{"endSessionHandler"};
    ChannelTraces course{"courseChannelHandler"};
    ChannelTraces user{"userChannelHandler"};

    void flush()
    {
        for (LogRepeats *site : {&entered, &named, &data, &parsed})
            site->flush();
        for (ChannelTraces *handler : {&endSession, &course, &user})
            handler->flush();
    }
};

namespace {

using Traces = std::shared_ptr<ConnectionTraces>;

// clearPusherError runs on the GUI thread.
void queueClearPusherError()
{
    clsToolbarSinkGate::post([](IToolbarEventSink &toolbar) { toolbar.clearPusherError(); });
}

// The toolbar's reactions setting and the meeting it was set in; false when
// there is no toolbar or the setting is off.
bool isToolbarReactionSettingOn(QString &toolbarMeetingId)
{
    bool isOn = false;
    clsToolbarSinkGate::call(
        [&](IToolbarEventSink &toolbar) { isOn = toolbar.isToolsMenuReactionSettingOn(toolbarMeetingId); });
    return isOn;
}

// The trace every channel handler writes first. Names, channels and data are
// whatever the sender chose: escaped and cut.
void traceChannelEvent(ChannelTraces &traces, const QString &stdoutPrefix, const QString &logPrefix,
                       const pusher::event &event)
{
    const QString data = loggedData(event.data);
    const QString name = OutsideText::forLog(fromUtf8(event.name), MAX_EVENT_NAME_CHARS);
    traceToStdout(stdoutPrefix + name + QStringLiteral(", ") + data);
    traces.named.write(logPrefix + QStringLiteral("eventName=") + name + QStringLiteral(" event.channel=")
                       + OutsideText::forLog(fromUtf8(event.channel), MAX_EVENT_NAME_CHARS));
    traces.data.write(logPrefix + QStringLiteral("event.data=") + data);
}

void handleReactionsOn(const QJsonDocument &document)
{
    QString toolbarMeetingId;
    if (!isToolbarReactionSettingOn(toolbarMeetingId))
        return;
    const QString eventMeetingId = document.object().value(QStringLiteral("meetingId")).toString();
    if (!toolbarMeetingId.isEmpty() && toolbarMeetingId != eventMeetingId) {
        qCWarning(qxCategory).noquote() << QStringLiteral("There is a difference between %1 and %2)")
                                               .arg(toolbarMeetingId, OutsideText::forLog(eventMeetingId));
    }
    globalMeetingId = eventMeetingId;
    clsVellClassInfo::subscribeToReactionsPusherChannel(globalMeetingId);
}

void endSessionHandler(ConnectionTraces &traces, const pusher::event &event)
{
    traceChannelEvent(traces.endSession, QStringLiteral("event.name="), QStringLiteral("Pusher: "), event);
    const QJsonDocument document = parsed(event.data);
    clsToolbarSinkGate::call(
        [&](IToolbarEventSink &toolbar) { toolbar.addPusherEventIntoQueue(fromUtf8(event.name), document); });
}

void courseChannelHandler(ConnectionTraces &traces, const pusher::event &event)
{
    traceChannelEvent(traces.course, QStringLiteral("event.name="), QStringLiteral("Pusher: "), event);
    const QJsonDocument document = parsed(event.data);
    const QString name = fromUtf8(event.name);
    if (name == clsVellClassInfo::REACTIONS_ON_EVENT_NAME) {
        handleReactionsOn(document);
        return;
    }
    const auto route = courseRoutes().constFind(name);
    if (route != courseRoutes().constEnd())
        clsToolbarSinkGate::call([&](IToolbarEventSink &toolbar) { route.value()(&toolbar, document); });
}

void userChannelHandler(ConnectionTraces &traces, const pusher::event &event)
{
    traceChannelEvent(traces.user, QStringLiteral("Non-shared event.name="), QStringLiteral("Non-shared pusher: "),
                      event);
    const QJsonDocument document = parsed(event.data);
    const auto route = userRoutes().constFind(fromUtf8(event.name));
    if (route != userRoutes().constEnd())
        clsToolbarSinkGate::call([&](IToolbarEventSink &toolbar) { route.value()(&toolbar, document); });
}

void subscribeReactionsIfWanted()
{
    QString toolbarMeetingId;
    const bool isReactionsOn = isToolbarReactionSettingOn(toolbarMeetingId);
    if (isReactionsOn && !toolbarMeetingId.isEmpty() && toolbarMeetingId != globalMeetingId) {
        qCWarning(qxCategory).noquote() << QStringLiteral(
                                               "There is a difference between meetingId=%1 and toolbarMeetingId=%2)")
                                               .arg(OutsideText::forLog(globalMeetingId), toolbarMeetingId);
    }
    qCDebug(qxCategory).noquote() << "Pusher: Subscribe to a reactions pusher channle - "
                                  << QStringLiteral("isReactionsOn=%1, meetingId=%2")
                                         .arg(isReactionsOn ? 1 : 0)
                                         .arg(OutsideText::forLog(globalMeetingId));
    if (isReactionsOn && !globalMeetingId.isEmpty()) {
        clsVellClassInfo::subscribeToReactionsPusherChannel(globalMeetingId);
    } else if (clsVellClassInfo::m_isSubscribeToReactionsChannel && clsVellClassInfo::m_isResumeClass
               && !globalMeetingId.isEmpty()) {
        clsVellClassInfo::subscribeToReactionsPusherChannel(globalMeetingId);
    }
}

// A channel handler bound for one connection, with that connection's traces.
pusher::handler boundTo(void (*handler)(ConnectionTraces &, const pusher::event &), const Traces &traces)
{
    return [handler, traces](const pusher::event &event) { handler(*traces, event); };
}

void runSubscriptionSequence(const QString &socketId, const Traces &traces)
{
    clsVellClassInfo *object = liveObject();
    globalSocketId = socketId;
    noteConnectionReached();
    qCDebug(qxCategory).noquote() << QStringLiteral("Pusher: globalSocketId=%1").arg(globalSocketId);

    const QString auth = object ? object->handlePusherChannelAuthRequest(globalSocketId) : QString();
    qCDebug(qxCategory).noquote() << "Pusher: auth=" + masked(auth) << " - before calling subscribe()";
    // A subscription without its authorisation is refused by the cloud: the
    // connection is made again, with a new socket id to authorise.
    if (auth.isEmpty()) {
        reconnectAfterRefusedSetup(QStringLiteral("the course channel's authorisation"));
        return;
    }
    const QString channelName = courseChannelName();
    pusher::detail::client::signal_filter &channel = client->subscribe(toUtf8(channelName), toUtf8(auth));
    qCDebug(qxCategory).noquote() << "Pusher: channel_name=" + channelName;
    qCDebug(qxCategory).noquote() << "Pusher: channel.bind eventName="
                                  << "endSession";
    channel.bind("endSession", boundTo(&endSessionHandler, traces));
    for (const QString &name : std::as_const(clsVellClassInfo::m_pusherEventList)) {
        qCDebug(qxCategory).noquote() << "Pusher: channel.bind eventName=" + name;
        channel.bind(toUtf8(name), boundTo(&courseChannelHandler, traces));
    }

    const QString userChannelText = userChannelName();
    const QString nonSharedAuth =
        object ? object->handleNonSharedPusherChannelAuthRequest(globalSocketId, userChannelText) : QString();
    qCDebug(qxCategory).noquote() << "Non-shared pusher: nonSharedAuth=" + masked(nonSharedAuth)
                                  << " - before calling subscribe() on non-shared channel";
    if (nonSharedAuth.isEmpty()) {
        reconnectAfterRefusedSetup(QStringLiteral("the instructor's channel's authorisation"));
        return;
    }
    pusher::detail::client::signal_filter &userChannel =
        client->subscribe(toUtf8(userChannelText), toUtf8(nonSharedAuth));
    qCDebug(qxCategory).noquote() << "Non-shared pusher: non_shared_channel_name=" + userChannelText;
    for (const QString &name : std::as_const(clsVellClassInfo::m_nonSharedPusherEventList)) {
        qCDebug(qxCategory).noquote() << "Non-shared pusher: non_shared_channel.bind eventName=" + name;
        userChannel.bind(toUtf8(name), boundTo(&userChannelHandler, traces));
    }

    subscribeReactionsIfWanted();

    if (clsToolbarSinkGate::call([](IToolbarEventSink &toolbar) { toolbar.setNetworkErrorDuringPolling(); }))
        queueClearPusherError();
}

void recordPong()
{
    const qint64 pongAt = QDateTime::currentMSecsSinceEpoch();
    clsVellClassInfo::m_lastPusherPongAtMs = pongAt;
    clsVellClassInfo::m_isWaitingForWakePong = false;
    queueClearPusherError();
    const qint64 pingAt = clsVellClassInfo::m_wakePingSentAtMs;
    const qint64 roundTripMs = (pingAt <= 0 || pongAt < pingAt) ? -1 : pongAt - pingAt;
    qCInfo(qxCategory).noquote() << "Pusher wake health: received pong."
                                 << "wakePingAtMs=" << pingAt << "pongAtMs=" << pongAt << "roundTripMs=" << roundTripMs;
}

// The course channel's subscription ends a run of refused set-ups; a
// class channel the cloud refused to subscribe is set up again on a new
// connection. The reactions channel retries on its own.
void noteSubscriptionOutcome(const pusher::event &event)
{
    const QString channel = fromUtf8(event.channel);
    const QString courseChannel = courseChannelName();
    if (event.name == toUtf8(clsVellClassInfo::SUBSCRIPTION_SUCCEEDED_EVENT_NAME) && channel == courseChannel) {
        noteSetupSucceeded();
        return;
    }
    if (event.name == "pusher:subscription_error" && (channel == courseChannel || channel == userChannelName()))
        reconnectAfterRefusedSetup(QStringLiteral("the subscription of ") + channel);
}

// The protocol's own announcement of a new connection: no channel, and the
// only event whose socket id is the connection's. Events of a channel (client
// events any member relays included) carry whatever data their sender chose.
bool isConnectionEstablished(const pusher::event &event)
{
    return event.channel.empty() && event.name == "pusher:connection_established";
}

// `subscribed` belongs to one connection: its channels are authorised and
// bound once, however often an announcement comes.
void catchAllHandler(const pusher::event &event, bool &subscribed, const Traces &traces)
{
    traces->entered.write(QStringLiteral("first line of client->bind_all {} block"));
    const QString data = loggedData(event.data);
    traceToStdout(data);
    traces->named.write(
        QStringLiteral("Pusher: event.name=") + OutsideText::forLog(fromUtf8(event.name), MAX_EVENT_NAME_CHARS)
        + QStringLiteral(" event.channel=") + OutsideText::forLog(fromUtf8(event.channel), MAX_EVENT_NAME_CHARS));
    traces->data.write(QStringLiteral("Pusher: event.data=") + data);

    QJsonParseError parseError;
    const QJsonDocument document = parsed(event.data, &parseError);
    traces->parsed.write(QStringLiteral("jsonDoc=") + eventDataForLog(document));

    if (event.name == "pusher:pong")
        recordPong();
    noteSubscriptionOutcome(event);

    if (parseError.error != QJsonParseError::NoError || !isConnectionEstablished(event))
        return;
    if (subscribed) {
        qCDebug(qxCategory).noquote() << "operator()"
                                      << "Pusher: connection already set up, announcement ignored";
        return;
    }
    const QJsonValue socketId = document.object().value(QStringLiteral("socket_id"));
    if (socketId.isNull())
        return;
    const QString socketIdText = socketId.toString();
    if (socketIdText.isEmpty())
        return;

    subscribed = true;
    runSubscriptionSequence(socketIdText, traces);
}

} // namespace

namespace ClassInfoLive {

ConnectionRouting makeConnectionRouting()
{
    // One handler per connection: a reconnect makes a new one, which sets
    // the new connection up from its own announcement.
    auto subscribed = std::make_shared<bool>(false);
    auto traces = std::make_shared<ConnectionTraces>();
    ConnectionRouting routing;
    routing.handler = [subscribed, traces](const pusher::event &event) { catchAllHandler(event, *subscribed, traces); };
    routing.flushTraces = [traces] { traces->flush(); };
    return routing;
}

} // namespace ClassInfoLive
