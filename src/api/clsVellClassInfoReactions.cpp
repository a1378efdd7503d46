// The reactions channel: its subscription, authorised once per connection
// with a bounded retry on the GUI thread while the live channel reads on, its
// events handed to the GUI thread, and the hold-back of count events while
// the reactions window is dragged.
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
#include <QTimer>

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include <atomic>
#include <map>
#include <utility>

using namespace ClassInfoLive;
using VCM = clsVellConnectionManager;

const int clsVellClassInfo::MAX_REACTIONS_CHANNEL_AUTH_RETRY = 3;
int clsVellClassInfo::m_reactionsChannelAuthRetryTimes = 0;
bool clsVellClassInfo::m_pauseProcessingReactionsCountPusherEvent = false;
QJsonDocument clsVellClassInfo::m_reactionsCountPusherData;

namespace {

// The reactions channels of the current connection: asked for (their
// authorisation in flight) or subscribed. A channel is authorised once per
// connection however often "reactionsOn" comes, and its handler bound once,
// or every reactions event would reach the toolbar twice. A refused
// authorisation, once answered, leaves the channel to be asked for again.
// Live-channel thread only.
struct ReactionsChannel
{
    bool subscribed = false;
    pusher::handler handler; // bound to the channel's events once it is subscribed
};
std::map<std::string, ReactionsChannel> s_reactionsChannels;

// The connection the reactions channels above belong to; bumped whenever
// the client is replaced, so an authorisation asked for an earlier
// connection is dropped. Written on the live-channel thread, read with ios.
std::atomic<quint64> s_reactionsConnection{0};

// The answer to a channel's authorisation, on the live-channel thread of
// the connection it was asked for.
void finishReactionsSubscription(const std::string &channel, const QString &auth)
{
    const auto asked = s_reactionsChannels.find(channel);
    if (asked == s_reactionsChannels.end() || asked->second.subscribed)
        return;
    if (auth.isEmpty() || !client) {
        s_reactionsChannels.erase(asked);
        return;
    }
    pusher::detail::client::signal_filter &dispatcher = client->subscribe(channel, auth.toUtf8().toStdString());
    qCDebug(qxCategory).noquote() << "pusher: reactionsChannelAuth="
                                  << " - before calling subscribe() on reactions channel";
    qCDebug(qxCategory).noquote() << "pusher: reactions_channel_name=" + OutsideText::forLog(fromUtf8(channel));
    asked->second.subscribed = true;
    for (const QString &name : std::as_const(clsVellClassInfo::m_reactionsPusherEventList)) {
        qCDebug(qxCategory).noquote() << "Reactions pusher: reactions_channel.bind eventName=" + name;
        dispatcher.bind(name.toUtf8().toStdString(), asked->second.handler);
    }
}

// Any thread: runs the answer on the live-channel thread, unless the
// connection it was asked for is gone (its channels went with it).
void postToReactionsConnection(quint64 connection, const std::string &channel, const QString &auth)
{
    std::lock_guard<std::mutex> lock(stateMutex());
    if (!ios || ios->stopped() || s_reactionsConnection != connection)
        return;
    boost::asio::post(*ios, [connection, channel, auth] {
        if (s_reactionsConnection == connection)
            finishReactionsSubscription(channel, auth);
    });
}

} // namespace

namespace ClassInfoLive {

void forgetReactionsBindings()
{
    s_reactionsChannels.clear();
    ++s_reactionsConnection;
}

} // namespace ClassInfoLive

// ---- Subscription (live-channel thread, authorised on the GUI thread)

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
    if (!object || !client)
        return;

    const std::string channel = channelName.toUtf8().toStdString();
    const auto known = s_reactionsChannels.find(channel);
    if (known != s_reactionsChannels.end()) {
        qCDebug(qxCategory).noquote() << function
                                      << (known->second.subscribed
                                              ? "reactions channel already subscribed on this connection"
                                              : "reactions channel already being authorised on this connection");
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
    s_reactionsChannels.emplace(channel, ReactionsChannel{false, handler});
    const quint64 connection = s_reactionsConnection;
    const QString socketId = globalSocketId;
    if (!postGatedCall(object, [object, connection, socketId, channelName] {
            object->authoriseReactionsChannel(connection, socketId, channelName, 0);
        }))
        s_reactionsChannels.erase(channel);
}

void clsVellClassInfo::authoriseReactionsChannel(quint64 connection, QString socketId, QString channelName, int retries)
{
    m_reactionsChannelAuthRetryTimes = retries;
    handleReactionsPusherChannelAuthRequest(
        socketId, channelName, [this, connection, socketId, channelName, retries](const QString &auth) {
            if (auth.isEmpty() && retries < MAX_REACTIONS_CHANNEL_AUTH_RETRY && !m_stopPusherThread
                && s_reactionsConnection == connection) {
                QTimer::singleShot(reactionsAuthRetryPauseMs(), this,
                                   [this, connection, socketId, channelName, retries] {
                                       qCDebug(qxCategory).noquote()
                                           << "subscribeToReactionsPusherChannel"
                                           << QStringLiteral("it's thread=%1, m_reactionsChannelAuthRetryTimes=%2")
                                                  .arg(currentThreadHex())
                                                  .arg(retries);
                                       authoriseReactionsChannel(connection, socketId, channelName, retries + 1);
                                   });
                return;
            }
            m_reactionsChannelAuthRetryTimes = 0;
            postToReactionsConnection(connection, channelName.toUtf8().toStdString(), auth);
        });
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
    qCDebug(qxCategory).noquote() << "Resume processing reactionsCount event m_reactionsCountPusherData:"
                                  << scrubbedJson(m_reactionsCountPusherData);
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
