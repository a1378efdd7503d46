// One post of a batch: both bodies, the attempts and the network slots, all
// on the uploader's thread.

#include "QuorixUSB/gateway/QuorixGateway.h"
#include "QuorixUSB/gateway/QuorixGatewayLog.h"
#include "QuorixUSB/gateway/VoteHandler.h"
#include "api/clsVellEndpointTable.h"
#include "api/clsVellLogScrubber.h"
#include "util/OutsideText.h"
#include "util/qxlog.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <iterator>

namespace {

using Scrubber = clsVellLogScrubber;

// Pause before the wait loop is run again when it reported that it was busy.
constexpr unsigned long kVoteHandlerBusyLoopPauseMs = 2000;

const QByteArray kVoteHandlerJsonType = QByteArrayLiteral("application/json");

// The text body as it may be shown: the upload token's member is cut out,
// from "authToken" up to the next comma.
QString voteHandlerWithoutAuthToken(QString text)
{
    const qsizetype start = text.indexOf(QLatin1String("authToken"));
    if (start < 0)
        return text;
    const qsizetype comma = text.indexOf(QLatin1Char(','), start);
    text.remove(start, comma < 0 ? text.size() - start : comma - start);
    return text;
}

} // namespace

VoteHandler::UploadOutcome VoteHandler::server_SendClickerMessages(const VoteHandlerEventList &pending,
                                                                   VoteHandlerEventList::const_iterator first,
                                                                   int count, const ClickerUploadBody::Context &context,
                                                                   bool remoteEvents)
{
    const QString host = m_uploadUrl.host();
    const int port = m_uploadUrl.port(443);
    const QString path = m_uploadUrl.path();
    count = std::min(count, int(std::distance(first, pending.cend())));
    const std::pair<const QByteArray *, const char *> ids[] = {
        {&context.courseId, "courseId is empty"},
        {&context.meetingId, "meetingId is empty"},
        {&context.activityId, "activityId is empty"},
        {&context.attendanceId, "attendanceId is empty"},
    };
    // A retry of votes told refused tells only an answer that changed.
    for (const auto &[id, warning] : ids) {
        if (id->isEmpty() && requestTold())
            qCWarning(qxCategory).noquote() << "server_SendClickerMessages" << warning;
    }
    const VoteHandlerEventList batch(first, std::next(first, count));
    const ClickerUploadBody bodies = uploadBodies(batch, context, requestTold());
    if (requestTold())
        qCDebug(qxCategory).noquote() << "server_SendClickerMessages"
                                      << "remoteBatchJsonBody=" << count << "remote events";
    // The receiver gets the body the way the log would show it.
    if (m_clickerMessageCallback && _debugLevel.load() > 1)
        m_clickerMessageCallback(voteHandlerWithoutAuthToken(bodies.textBody).toUtf8().constData());
    int status = 0;
    SendJsonMessage(host, port, path, bodies.textBody, bodies.jsonBody, status, context, remoteEvents);
    if (status == 200) {
        noteTaken(pending, first, count, context);
        return UploadOutcome::Delivered;
    }
    if (m_sentTokenOwner != TokenOwner::Ours)
        return UploadOutcome::NotOurToken;
    if (lastFailureRefusedCredentials()) {
        qCWarning(qxCategory).noquote()
            << QStringLiteral("VoteHandler: the cloud refused the credentials of %1 clicker votes (HTTP %2); they are "
                              "held for the current token")
                   .arg(count)
                   .arg(m_httpStatus);
        return UploadOutcome::CredentialsRefused;
    }
    if (lastFailureIsRefusal()) {
        if (answerTold())
            qCWarning(qxCategory).noquote()
                << QStringLiteral("VoteHandler: the cloud refused a batch of %1 clicker votes (HTTP %2)")
                       .arg(count)
                       .arg(m_httpStatus);
        return UploadOutcome::Refused;
    }
    return UploadOutcome::Failed;
}

bool VoteHandler::lastFailureRefusedCredentials() const
{
    return m_httpStatus == 401 || m_httpStatus == 403;
}

bool VoteHandler::lastFailureIsRefusal() const
{
    // A client error other than a time-out, throttling or refused credentials
    // says the same bytes will be refused again.
    return m_httpStatus >= 400 && m_httpStatus < 500 && m_httpStatus != 408 && m_httpStatus != 429
           && !lastFailureRefusedCredentials();
}

QString VoteHandler::SendJsonMessage(const QString &host, int port, const QString &path, const QString &textBody,
                                     const QJsonObject &jsonBody, int &status,
                                     const ClickerUploadBody::Context &context, bool remoteEvents)
{
    const quint16 questionType = context.questionType;
    const QByteArray textBytes = textBody.toUtf8();
    // Counts and lengths only: the bodies pair each remote with its answer.
    const QString logText =
        QStringLiteral("- GATEWAY %1:%2%3 SendJsonMessage - %4 events, %5 bytes, questionTypeId=%6")
            .arg(host, QString::number(port), path,
                 QString::number(jsonBody.value(ClickerUploadBody::KEY_REMOTE_EVENTS).toArray().size()),
                 QString::number(textBytes.size()), QString::number(questionType));
    QNetworkRequest textRequest(m_uploadUrl);
    textRequest.setHeader(QNetworkRequest::ContentLengthHeader, textBytes.size());
    textRequest.setHeader(QNetworkRequest::ContentTypeHeader, kVoteHandlerJsonType);
    const QJsonDocument jsonDocument(jsonBody);
    const QByteArray jsonBytes = jsonDocument.toJson(QJsonDocument::Indented);
    QNetworkRequest jsonRequest(QUrl(QString::fromUtf8(remoteServiceUrl)));
    jsonRequest.setHeader(QNetworkRequest::ContentLengthHeader, jsonBytes.size());
    jsonRequest.setHeader(QNetworkRequest::ContentTypeHeader, kVoteHandlerJsonType);
    const QByteArray authorization = clsVellEndpointTable::VELL_API_HEADER_NAME_AUTHORIZATION.toLatin1();
    jsonRequest.setRawHeader(authorization, QByteArrayLiteral("Bearer ") + m_accessToken->read().token);
    if (m_services.signRequest)
        m_services.signRequest(jsonRequest, jsonBytes);
    if (qxCategory().isDebugEnabled() && requestTold()) {
        qCDebug(qxCategory).noquote() << "requestJsonDoc=" << jsonBytes.size() << "bytes";
        for (const QByteArray &name : jsonRequest.rawHeaderList()) {
            if (name.compare(authorization, Qt::CaseInsensitive) == 0
                || Scrubber::isCredentialName(QString::fromLatin1(name)))
                continue;
            qCDebug(qxCategory).noquote() << name << jsonRequest.rawHeader(name);
        }
    }

    // What an earlier post was answered says nothing of this one: stopped by
    // the quit's deadline before its first attempt, it was not answered.
    m_error = true;
    m_httpStatus = 0;
    m_errorCode = -1;
    m_errorText.clear();
    m_sentTokenOwner = TokenOwner::Ours;
    for (int attempt = 1; attempt <= SEND_ATTEMPTS; ++attempt) {
        // The quit's deadline ends the attempts; what is left is reported lost.
        if (m_quitting.load() && Clock::now() >= m_quitDeadline)
            break;
        if (sendOnce(textRequest, textBytes, jsonRequest, jsonBytes, logText, remoteEvents)) {
            status = 200;
            if (questionType == 1)
                handToToolbar(jsonBody);
            return m_response;
        }
        if (m_sentTokenOwner != TokenOwner::Ours)
            break; // not posted: the token is not this uploader's instructor's
        // The address posted to, and the cloud's own status where it answered.
        const QString postedPath = remoteEvents ? jsonRequest.url().path() : path;
        const int code = m_httpStatus != 0 ? m_httpStatus : m_errorCode;
        const QString errMsg = QStringLiteral("%1 %2 %3").arg(postedPath, QString::number(code), m_errorText);
        if (answerTold()) {
            qCWarning(qxCategory).noquote()
                << "errMsg=" << OutsideText::forLog(Scrubber::FilterOutSecurityInfo(errMsg));
            logMessage(errMsg.toUtf8().constData());
        }
        // The same bytes would be refused again: the caller decides.
        if (lastFailureIsRefusal() || lastFailureRefusedCredentials())
            break;
        // The cloud may stay away: what is held goes on disk before the
        // next attempt waits for it.
        journalNow();
        // The class learnt its attendance meanwhile: the next round posts
        // these votes with it, not these bytes again.
        if (!learntAttendance(context).isEmpty())
            break;
    }
    status = 0;
    return QString();
}

bool VoteHandler::sendOnce(const QNetworkRequest &textRequest, const QByteArray &textBytes,
                           const QNetworkRequest &jsonRequest, const QByteArray &jsonBytes, const QString &logText,
                           bool remoteEvents)
{
    if (requestTold())
        qCDebug(qxCategory).noquote() << logText;
    m_error = true;
    m_httpStatus = 0;
    m_errorCode = -1;
    m_errorText.clear();
    m_response.clear();
    m_sentTokenOwner = TokenOwner::Ours;

    QNetworkReply *reply = nullptr;
    if (remoteEvents) {
        // Each attempt carries the token published last, and only when it is
        // this uploader's instructor's: read with its owner in one go.
        QNetworkRequest request = jsonRequest;
        const auto [credentials, generation] = m_accessToken->readWithGeneration();
        m_sentTokenGeneration = generation;
        m_sentTokenOwner = ownerOf(credentials);
        if (m_sentTokenOwner != TokenOwner::Ours)
            return false;
        request.setRawHeader(clsVellEndpointTable::VELL_API_HEADER_NAME_AUTHORIZATION.toLatin1(),
                             QByteArrayLiteral("Bearer ") + credentials.token);
        reply = m_replyJson = m_manager->sendCustomRequest(request, QByteArrayLiteral("POST"), jsonBytes);
        if (requestTold())
            qCDebug(qxCategory).noquote()
                << "SendJsonMessage" << (reply->isFinished() ? "true" : "false")
                << Scrubber::FilterOutSecurityInfo(jsonRequest.url().toString()) << jsonBytes.size() << "bytes";
    } else {
        reply = m_replyText = m_manager->post(textRequest, textBytes);
    }

    m_attemptStartedAt = Clock::now();
    m_attemptJournaled = false;
    m_attemptDeadline = m_attemptStartedAt + std::chrono::milliseconds(m_requestTimeoutMs);
    armRequestTimer();
    if (m_waitLoop->exec() == -1) {
        qCWarning(qxCategory).noquote() << "QEventLoop::exec: instance has already called exec()";
        m_waitLoop->quit();
        QThread::msleep(kVoteHandlerBusyLoopPauseMs);
        m_waitLoop->exec();
    }
    m_requestTimer->stop();

    // A reply that has not finished (time-out) is abandoned, so that it cannot
    // end the wait of a later attempt.
    m_replyText = nullptr;
    m_replyJson = nullptr;
    if (!reply->isFinished())
        reply->abort();
    delete reply;
    return !m_error;
}

// The batch goes with the class session it was collected in (its body names
// it): a stopped class's held votes must not count in the next class.
void VoteHandler::handToToolbar(const QJsonObject &jsonBody) const
{
    if (m_services.takeAnswers)
        m_services.takeAnswers(jsonBody, jsonBody.value(QLatin1String("meetingId")).toString());
}

void VoteHandler::requestFinished(QNetworkReply *reply)
{
    if (!reply || (reply != m_replyText && reply != m_replyJson))
        return; // abandoned after a time-out
    m_error = true;
    m_errorCode = -1;
    m_errorText.clear();
    m_httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool told = answerTold();
    if (told)
        qCDebug(qxCategory).noquote() << "requestFinished";
    if (reply->error() != QNetworkReply::NoError) {
        m_errorCode = int(reply->error());
        m_errorText = reply->errorString();
        m_response = QString::fromUtf8(reply->readAll());
        m_waitLoop->quit();
        // The answer may quote the votes it refused: its length only.
        if (told)
            qCCritical(qxCategory).noquote()
                << QStringLiteral("_errCode=%1, _errStr=%2, _response=%3 bytes")
                       .arg(QString::number(m_errorCode),
                            OutsideText::forLog(Scrubber::FilterOutSecurityInfo(m_errorText)),
                            QString::number(m_response.size()));
        return;
    }
    m_error = false;
    m_response = QString::fromUtf8(reply->readAll());
    m_waitLoop->quit();
    if (told)
        qCDebug(qxCategory).noquote()
            << QStringLiteral("QNetworkReply::NoError - _response=%1 bytes").arg(m_response.size());
}

VoteHandler::Clock::time_point VoteHandler::attemptEnd() const
{
    if (m_quitting.load())
        return std::min(m_attemptDeadline, m_quitDeadline);
    return m_attemptDeadline;
}

void VoteHandler::armRequestTimer()
{
    using std::chrono::milliseconds;
    const auto left = std::chrono::duration_cast<milliseconds>(attemptEnd() - Clock::now());
    m_requestTimer->start(int(std::clamp(left, milliseconds(0), milliseconds(QUIT_CHECK_MS)).count()));
}

void VoteHandler::timeouted()
{
    if (Clock::now() < attemptEnd()) {
        journalWhileWaiting();
        armRequestTimer();
        return;
    }
    m_error = true;
    m_errorCode = 701;
    m_errorText = QStringLiteral("Network connection timed out");
    m_waitLoop->quit();
    qCCritical(qxCategory).noquote() << "_errCode=701, _errStr=Network connection timed out";
}

void VoteHandler::ignoreSslError(QNetworkReply *, const QList<QSslError> &error)
{
    // Certificates are checked as usual: the reply fails and requestFinished
    // reports it.
    for (const QSslError &sslError : error)
        qCWarning(qxCategory).noquote() << "ignoreSslError" << sslError.errorString();
}
