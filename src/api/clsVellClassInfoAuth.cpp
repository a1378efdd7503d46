// Channel authorisation: the synchronous requests of the live-channel thread
// for the course channel and the instructor's own channel, their completion
// on the GUI thread, and the reactions channel's request, sent and answered
// on the GUI thread so that the live channel reads on meanwhile.
#include "api/clsVellClassInfo.h"

#include "api/clsEventLoop.h"
#include "api/clsVellClassInfoLiveState.h"
#include "api/clsVellConnectionManager.h"
#include "api/globalLogText.h"
#include "util/BoundedNetworkAccessManager.h"
#include "util/IMainWindow.h"
#include "util/clsWebLoginAccessToken.h"
#include "util/postGatedCall.h"
#include "util/qxlog.h"

#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <functional>

using namespace ClassInfoLive;
using VCM = clsVellConnectionManager;

namespace {

// The one authorisation wait of the live-channel thread. A completion slot
// (GUI thread), the wait's time limit and a stop request may each end it;
// whichever comes first wins, and the others find the wait gone, so a late
// completion never ends or fills a later wait.
struct AuthWait
{
    quint64 id = 0; // 0: no wait
    clsEventLoop *loop = nullptr;
    bool completed = false; // a completion slot handled the reply
    bool timedOut = false;
};
std::mutex s_authMutex;
AuthWait s_authWait;      // guarded by s_authMutex
quint64 s_lastAuthId = 0; // guarded by s_authMutex

// Runs on the live-channel thread, inside the wait's event loop.
void exitWaitIfCurrent(quint64 id)
{
    std::lock_guard<std::mutex> lock(s_authMutex);
    if (s_authWait.id == id && s_authWait.loop)
        s_authWait.loop->exit(0);
}

void postExitWait(clsEventLoop *loop, quint64 id)
{
    postGatedCall(loop, [id] { exitWaitIfCurrent(id); });
}

QByteArray formValue(const QString &value)
{
    // Percent-encoded, so that a "&" or "=" inside a value cannot add or
    // change a field of what is authorised.
    return QUrl::toPercentEncoding(value);
}

void logRequest(const char *function, const QNetworkRequest &request, const QByteArray &body)
{
    qCDebug(qxCategory).noquote() << function << "pusherChannelAuthRequest->url()=" << scrubbedUrl(request.url());
    qCDebug(qxCategory).noquote() << function << "requestBody=" << VCM::FilterOutSecurityInfo(body);
    const QList<QByteArray> names = request.rawHeaderList();
    for (const QByteArray &name : names) {
        if (VCM::isCredentialName(QString::fromLatin1(name)))
            continue;
        qCDebug(qxCategory).noquote() << function << QString::fromLatin1(name) + QLatin1Char(':')
                                      << VCM::FilterOutSecurityInfo(request.rawHeader(name));
    }
}

// Sends the request on manager and waits in the live-channel thread's event
// loop until `complete` (run on the object's thread) has handled the reply,
// the time limit passed or a stop came. Returns the result member's value on
// completion, else an empty text.
QString postAndWait(const char *function, clsVellClassInfo *object, QNetworkAccessManager *manager,
                    const QNetworkRequest &request, const QByteArray &body,
                    const std::function<void(QNetworkReply *)> &complete, const QString &result)
{
    clsEventLoop *loop = clsVellClassInfo::m_pusherThreadEventLoop; // this thread replaces it
    if (!loop) {
        qCCritical(qxCategory).noquote() << function << "no live-channel event loop to wait in";
        return QString();
    }
    quint64 id = 0;
    {
        // Registered before sending, so a stop cannot slip in between.
        std::lock_guard<std::mutex> lock(s_authMutex);
        if (clsVellClassInfo::m_stopPusherThread) {
            qCDebug(qxCategory).noquote() << function << "not sent: the live channel is stopping";
            return QString();
        }
        id = ++s_lastAuthId;
        s_authWait = AuthWait{id, loop, false, false};
    }

    QNetworkReply *reply = manager->post(request, body);
    // Finished is seen on this thread; the reply is then handed to the
    // object's thread (the GUI thread), where the completion slot reads it.
    QObject::connect(reply, &QNetworkReply::finished, reply, [object, reply, id, loop, complete, function] {
        postGatedCall(object, [reply, id, loop, complete, function] {
            std::lock_guard<std::mutex> lock(s_authMutex);
            if (s_authWait.id != id || s_authWait.completed) {
                // Its wait ended already (time limit or stop); the reply is not read.
                qCDebug(qxCategory).noquote() << function << "late reply ignored";
                return;
            }
            complete(reply);
            s_authWait.completed = true;
            postExitWait(loop, id);
        });
    });
    qCDebug(qxCategory).noquote() << function << (reply->isFinished() ? "true" : "false") << scrubbedUrl(request.url());

    const int limitMs = channelAuthTimeoutMs();
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, loop, [id] {
        std::lock_guard<std::mutex> lock(s_authMutex);
        if (s_authWait.id == id && !s_authWait.completed) {
            s_authWait.timedOut = true;
            s_authWait.loop->exit(0);
        }
    });
    limit.start(limitMs);
    const int returned = loop->exec();
    limit.stop();

    bool completed = false;
    bool timedOut = false;
    QString value;
    {
        std::lock_guard<std::mutex> lock(s_authMutex);
        completed = s_authWait.completed;
        timedOut = s_authWait.timedOut;
        if (completed)
            value = result;
        s_authWait = AuthWait{};
    }
    if (!reply->isFinished())
        reply->abort();
    reply->deleteLater();

    if (returned == -1) {
        qCDebug(qxCategory).noquote() << function << "m_pusherThreadEventLoop->exec() returned -1";
        return QString();
    }
    if (timedOut) {
        qCCritical(qxCategory).noquote() << function
                                         << QStringLiteral("no reply within %1 ms; request aborted").arg(limitMs);
        return QString();
    }
    if (!completed) {
        qCDebug(qxCategory).noquote() << function << "wait ended by a stop request";
        return QString();
    }
    return value;
}

// The completion of one authorisation reply; the result stays empty on failure.
void readAuthReply(const char *function, QNetworkReply *reply, QString &result, const QString &networkErrorText,
                   const QString &emptyText, const QString &invalidText)
{
    result.clear();
    if (reply->error() != QNetworkReply::NoError) {
        qCCritical(qxCategory).noquote() << function << networkErrorText + loggedReplyError(*reply);
        return;
    }
    const QByteArray body = reply->readAll();
    if (body.isEmpty()) {
        qCCritical(qxCategory).noquote() << function << emptyText;
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || document.isNull()) {
        qCCritical(qxCategory).noquote() << function << invalidText;
        return;
    }
    QJsonObject logged = document.object();
    logged.remove(QStringLiteral("auth"));
    qCDebug(qxCategory).noquote() << function << scrubbedJson(QJsonDocument(logged));
    const QJsonValue auth = document.object().value(QStringLiteral("auth"));
    if (!auth.isUndefined() && !auth.isNull())
        result = auth.toString();
}

} // namespace

namespace ClassInfoLive {

void endPendingAuthWait()
{
    std::lock_guard<std::mutex> lock(s_authMutex);
    if (s_authWait.id != 0 && s_authWait.loop)
        postExitWait(s_authWait.loop, s_authWait.id);
}

} // namespace ClassInfoLive

// ---- Requests (live-channel thread)

QString clsVellClassInfo::handlePusherChannelAuthRequest(QString socketId)
{
    static const char *const function = "handlePusherChannelAuthRequest";
    const QString channelName =
        QString::fromStdString(COURSE_CHANNEL_NAME_TEMPLATE).replace(QStringLiteral(":courseid:"), globalCourseId);
    if (socketId.isEmpty())
        return QString();
    clsVellConnectionManager *manager = connectionManager();
    if (!manager) {
        qCCritical(qxCategory).noquote() << function << "No connection manager";
        return QString();
    }

    const bool failover = IMainWindow::g_singleton ? IMainWindow::g_singleton->getPusherFailoverFeatureFlag() : true;
    QNetworkRequest request;
    QByteArray body;
    if (failover) {
        body = "socket_id=" + formValue(socketId) + "&channel_name=" + formValue(channelName);
        request.setUrl(VCM::MeetingServiceAPIUrl(VCM::PUSHER_FAILOVER_AUTH_POST, false, true));
        QString token = mainWindowToken();
        {
            std::lock_guard<std::mutex> lock(stateMutex());
            m_accessToken = token;
        }
        request.setRawHeader(VCM::VELL_API_HEADER_NAME_AUTHORIZATION.toLatin1(), "Bearer " + token.toUtf8());
        request.setRawHeader("Accept", VCM::MIME_APPLICATION_JSON.toLatin1());
        request.setRawHeader("Content-Type", VCM::MIME_APPLICATION_PUSHER_AUTH_X.toLatin1());
        manager->addVellHeadersTo(&request, false, false, QStringLiteral("POST"),
                                  static_cast<unsigned long>(body.size()), QString(), token, 1);
    } else {
        body = "channel_name=" + formValue(channelName) + "&socket_id=" + formValue(socketId);
        request.setUrl(VCM::StdznVellAPIUrl(VCM::PUSHER_AUTH_POST, false, true));
        QString token;
        {
            std::lock_guard<std::mutex> lock(stateMutex());
            token = m_accessToken;
        }
        manager->addVellHeadersTo(&request, true, false, QStringLiteral("POST"),
                                  static_cast<unsigned long>(body.size()), VCM::MIME_APPLICATION_PUSHER_AUTH_X, token,
                                  9);
    }
    logRequest(function, request, body);

    delete m_pusherChannelAuthManager;
    m_pusherChannelAuthManager = new BoundedNetworkAccessManager();

    return postAndWait(
        function, this, m_pusherChannelAuthManager, request, body,
        [this](QNetworkReply *reply) { handlePusherChannelAuthComplete(reply); }, m_pusherChannelAuth);
}

QString clsVellClassInfo::handleNonSharedPusherChannelAuthRequest(QString socketId, QString nonSharedChannelName)
{
    static const char *const function = "handleNonSharedPusherChannelAuthRequest";
    QNetworkRequest request;
    QByteArray body;
    if (!buildUserChannelAuthRequest(function, socketId, nonSharedChannelName, request, body))
        return QString();

    if (!m_nonSharedPusherChannelAuthManager) {
        m_nonSharedPusherChannelAuthManager = new BoundedNetworkAccessManager();
        connect(m_nonSharedPusherChannelAuthManager, &QNetworkAccessManager::sslErrors, this,
                &clsVellClassInfo::handleNonSharedPusherChannelAuthSSLErrors);
        qCDebug(qxCategory).noquote() << function << "new - m_nonSharedPusherChannelAuthManager="
                                      << QString::number(
                                             reinterpret_cast<quintptr>(m_nonSharedPusherChannelAuthManager), 16);
    } else {
        qCDebug(qxCategory).noquote() << function << "m_nonSharedPusherChannelAuthManager="
                                      << QString::number(
                                             reinterpret_cast<quintptr>(m_nonSharedPusherChannelAuthManager), 16);
    }

    return postAndWait(
        function, this, m_nonSharedPusherChannelAuthManager, request, body,
        [this](QNetworkReply *reply) { handleNonSharedPusherChannelAuthComplete(reply); },
        m_nonSharedPusherChannelAuth);
}

bool clsVellClassInfo::buildUserChannelAuthRequest(const char *function, const QString &socketId,
                                                   const QString &channelName, QNetworkRequest &request,
                                                   QByteArray &body)
{
    if (socketId.isEmpty())
        return false;
    clsVellConnectionManager *manager = connectionManager();
    if (!manager) {
        qCCritical(qxCategory).noquote() << function << "No connection manager";
        return false;
    }

    body = "socket_id=" + formValue(socketId) + "&channel_name=" + formValue(channelName);
    request = QNetworkRequest(VCM::MeetingServiceAPIUrl(VCM::PUSHER_FAILOVER_AUTH_POST, false, true));
    const QString token = refreshAccessToken();
    request.setRawHeader(VCM::VELL_API_HEADER_NAME_AUTHORIZATION.toLatin1(), "Bearer " + token.toUtf8());
    request.setRawHeader("Accept", VCM::MIME_APPLICATION_JSON.toLatin1());
    request.setRawHeader("Content-Type", VCM::MIME_APPLICATION_PUSHER_AUTH_X.toLatin1());
    manager->addVellHeadersTo(&request, false, false, QStringLiteral("POST"), static_cast<unsigned long>(body.size()),
                              QString(), token, 1);
    logRequest(function, request, body);
    return true;
}

// ---- The reactions channel's authorisation (GUI thread)

void clsVellClassInfo::handleReactionsPusherChannelAuthRequest(QString socketId, QString reactionsChannelName,
                                                               std::function<void(const QString &)> done)
{
    static const char *const function = "handleReactionsPusherChannelAuthRequest";
    qCDebug(qxCategory).noquote()
        << function << QStringLiteral("socketId=%1, reactionsChannelName=%2").arg(socketId, reactionsChannelName);
    QNetworkRequest request;
    QByteArray body;
    if (!buildUserChannelAuthRequest(function, socketId, reactionsChannelName, request, body)) {
        done(QString());
        return;
    }
    if (!m_reactionsChannelAuthManager) {
        m_reactionsChannelAuthManager = new BoundedNetworkAccessManager(this);
        connect(m_reactionsChannelAuthManager, &QNetworkAccessManager::sslErrors, this,
                &clsVellClassInfo::handleNonSharedPusherChannelAuthSSLErrors);
    }

    // Answered on this thread: the live channel reads on meanwhile. The
    // reply has the wait limit of the other channels' authorisations.
    QNetworkReply *reply = m_reactionsChannelAuthManager->post(request, body);
    auto *limit = new QTimer(reply);
    limit->setSingleShot(true);
    const int limitMs = channelAuthTimeoutMs();
    connect(limit, &QTimer::timeout, reply, [reply, limitMs] {
        qCCritical(qxCategory).noquote() << function
                                         << QStringLiteral("no reply within %1 ms; request aborted").arg(limitMs);
        reply->abort();
    });
    limit->start(limitMs);
    connect(reply, &QNetworkReply::finished, this, [reply, done = std::move(done)] {
        QString auth;
        readAuthReply("handleReactionsPusherChannelAuthComplete", reply, auth,
                      tr("reactionsPusherChannelAuthRequest request failed due to network error: "),
                      tr("Empty reply from reactionsPusherChannelAuthRequest"),
                      tr("Missing or invalid response from reactionsPusherChannelAuthRequest"));
        reply->deleteLater();
        done(auth);
    });
}

// ---- Completion (GUI thread)

void clsVellClassInfo::handlePusherChannelAuthComplete(QNetworkReply *reply)
{
    noteRefusedForSignIn(reply);
    readAuthReply("handlePusherChannelAuthComplete", reply, m_pusherChannelAuth,
                  tr("PusherChannelAuthRequest request failed due to network error: "),
                  tr("Empty reply from PusherChannelAuthRequest"),
                  tr("Missing or invalid response from PusherChannelAuthRequest"));
}

void clsVellClassInfo::handleNonSharedPusherChannelAuthComplete(QNetworkReply *reply)
{
    noteRefusedForSignIn(reply);
    readAuthReply("handleNonSharedPusherChannelAuthComplete", reply, m_nonSharedPusherChannelAuth,
                  tr("nonSharedPusherChannelAuthRequest request failed due to network error: "),
                  tr("Empty reply from nonSharedPusherChannelAuthRequest"),
                  tr("Missing or invalid response from nonSharedPusherChannelAuthRequest"));
}

void clsVellClassInfo::handleNonSharedPusherChannelAuthSSLErrors(QNetworkReply *, QList<QSslError> errors)
{
    // Only logged: the errors are not ignored, so the reply ends as a network
    // error. The reply may be gone by now and is not touched.
    QStringList texts;
    for (const QSslError &error : errors)
        texts << error.errorString();
    qCDebug(qxCategory).noquote() << "handleNonSharedPusherChannelAuthSSLErrors"
                                  << "error=" << texts.join(QStringLiteral(", "));
}

QString ClassInfoLive::mainWindowToken()
{
    // Read on the live channel's thread: the published copy, never the
    // main window's field.
    return clsWebLoginAccessToken::current();
}
