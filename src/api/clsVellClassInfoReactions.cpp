// The reactions channel: its subscription with a bounded authorisation
// retry, its events handed to the GUI thread, and the hold-back of count
// events while the reactions window is dragged.
#include "api/clsVellClassInfo.h"

#include "api/clsVellClassInfoLiveState.h"
#include "api/clsVellConnectionManager.h"
#include "api/globalLogText.h"
#include "api/pusher/pusher_client.h"
#include "api/IToolbarEventSink.h"
#include "api/clsToolbarSinkGate.h"
#include "util/OutsideText.h"
#include "util/postGatedCall.h"
#include "util/qxlog.h"

#include <QMetaObject>

#include <set>
#include <utility>

using namespace ClassInfoLive;
using VCM = clsVellConnectionManager;

const int clsVellClassInfo::MAX_REACTIONS_CHANNEL_AUTH_RETRY = 3;
int clsVellClassInfo::m_reactionsChannelAuthRetryTimes = 0;
bool clsVellClassInfo::m_pauseProcessingReactionsCountPusherEvent = false;
QJsonDocument clsVellClassInfo::m_reactionsCountPusherData;

namespace {

// Reactions channels whose handler is bound on the current client: a second
// "reactionsOn" for the same meeting must not bind it twice, or every
// reactions event would reach the toolbar twice. Live-channel thread only.
std::set<std::string> s_boundReactionsChannels;

} // namespace

namespace ClassInfoLive {

void forgetReactionsBindings()
{
    s_boundReactionsChannels.clear();
}

} // namespace ClassInfoLive

// ---- Subscription (live-channel thread)

void clsVellClassInfo::subscribeToReactionsPusherChannel(QString meetingId)
{
    static const char *const function = "subscribeToReactionsPusherChannel";
    qCDebug(qxCategory).noquote() << function
                                  << QStringLiteral("it's thread=%1, passedMeetingId=%2, globalSocketId=%3")
                                         .arg(currentThreadHex(), OutsideText::forLog(meetingId), globalSocketId);
    globalMeetingId = meetingId;
    const QString channelName =
        fromUtf8(REACTIONS_CHANNEL_NAME_TEMPLATE).replace(QStringLiteral(":meetingid:"), globalMeetingId);
    clsVellClassInfo *object = liveObject();
    if (!object)
        return;

    QString auth = object->handleReactionsPusherChannelAuthRequest(globalSocketId, channelName);
    while (auth.isEmpty() && m_reactionsChannelAuthRetryTimes < MAX_REACTIONS_CHANNEL_AUTH_RETRY) {
        if (!pauseUnlessStopped(reactionsAuthRetryPauseMs()))
            break; // stopping: no further attempt
        qCDebug(qxCategory).noquote() << function
                                      << QStringLiteral("it's thread=%1, m_reactionsChannelAuthRetryTimes=%2")
                                             .arg(currentThreadHex())
                                             .arg(m_reactionsChannelAuthRetryTimes);
        auth = object->handleReactionsPusherChannelAuthRequest(globalSocketId, channelName);
        ++m_reactionsChannelAuthRetryTimes;
    }
    m_reactionsChannelAuthRetryTimes = 0;

    if (auth.isEmpty() || !client)
        return;

    const std::string channel = channelName.toUtf8().toStdString();
    pusher::detail::client::signal_filter &dispatcher = client->subscribe(channel, auth.toUtf8().toStdString());
    qCDebug(qxCategory).noquote() << "pusher: reactionsChannelAuth="
                                  << " - before calling subscribe() on reactions channel";
    qCDebug(qxCategory).noquote() << "pusher: reactions_channel_name=" + OutsideText::forLog(channelName);
    if (!s_boundReactionsChannels.insert(channel).second) {
        qCDebug(qxCategory).noquote() << function << "reactions channel already bound on this connection";
        return;
    }

    const pusher::handler handler = [](const pusher::event &event) {
        const QString name = fromUtf8(event.name);
        const QString loggedName = OutsideText::forLog(name);
        const QString data = OutsideText::forLog(VCM::FilterOutSecurityInfo(QByteArray::fromStdString(event.data)));
        traceToStdout(QStringLiteral("Reactions event.name=") + loggedName + QStringLiteral(", ") + data);
        qCDebug(qxCategory).noquote() << "Reactions pusher: "
                                      << "eventName=" + loggedName
                                             + " event.channel=" + OutsideText::forLog(fromUtf8(event.channel));
        qCDebug(qxCategory).noquote() << "Reactions pusher: "
                                      << "event.data=" + data;
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(event.data));
        clsVellClassInfo *target = liveObject();
        if (!target)
            return;
        postGatedCall(target, [target, name, document] { target->handleReactionsEventOnGuiThread(name, document); });
    };
    for (const QString &name : std::as_const(m_reactionsPusherEventList)) {
        qCDebug(qxCategory).noquote() << "Reactions pusher: reactions_channel.bind eventName=" + name;
        dispatcher.bind(name.toUtf8().toStdString(), handler);
    }
}

// ---- Events, pause, resume, reset (GUI thread)

void clsVellClassInfo::handleReactionsEventOnGuiThread(const QString &eventName, const QJsonDocument &document)
{
    if (eventName == REACTIONS_EVENT_NAME) {
        if (m_pauseProcessingReactionsCountPusherEvent) {
            m_reactionsCountPusherData = document;
            return;
        }
        clsToolbarSinkGate::call([&](IToolbarEventSink &toolbar) { toolbar.processReactionsEvent(document, true); });
        return;
    }
    if (eventName == SUBSCRIPTION_SUCCEEDED_EVENT_NAME) {
        clsToolbarSinkGate::call([&](IToolbarEventSink &toolbar) {
            toolbar.processReactionsChannelSubscriptionSucceededEvent(QJsonDocument(document), true);
        });
        m_isSubscribeToReactionsChannel = false;
        m_isResumeClass = false;
    }
    // Only the two names are bound.
}

void clsVellClassInfo::pauseReactionsCountEventProcessing()
{
    qCDebug(qxCategory).noquote() << "pauseReactionsCountEventProcessing";
    if (m_pauseProcessingReactionsCountPusherEvent) {
        qCDebug(qxCategory).noquote() << "reactionsCount processing is alrady paused";
        return;
    }
    qCDebug(qxCategory).noquote() << "Paused processing reactionsCount event";
    m_pauseProcessingReactionsCountPusherEvent = true;
}

void clsVellClassInfo::resumeReactionsCountEventProcessing()
{
    qCDebug(qxCategory).noquote() << "resumeReactionsCountEventProcessing";
    if (!m_pauseProcessingReactionsCountPusherEvent) {
        qCDebug(qxCategory).noquote() << "reactionsCount is laredy being processed";
        return;
    }
    qCDebug(qxCategory).noquote()
        << "Resume processing reactionsCount event m_reactionsCountPusherData:"
        << VCM::FilterOutSecurityInfo(m_reactionsCountPusherData).toJson(QJsonDocument::Compact);
    m_pauseProcessingReactionsCountPusherEvent = false;
    if (!m_reactionsCountPusherData.isEmpty()) {
        const QJsonDocument held = m_reactionsCountPusherData;
        m_reactionsCountPusherData = QJsonDocument();
        clsToolbarSinkGate::call([&](IToolbarEventSink &toolbar) { toolbar.processReactionsEvent(held, true); });
    }
}

void clsVellClassInfo::resetPausedReactionsState()
{
    qCDebug(qxCategory).noquote() << "resetPausedReactionsState";
    m_pauseProcessingReactionsCountPusherEvent = false;
    m_reactionsCountPusherData = QJsonDocument();
}
