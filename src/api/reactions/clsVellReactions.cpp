#include "api/reactions/clsVellReactions.h"

#include "api/clsVellConnectionManager.h"
#include "api/globalJsonKey.h"
#include "api/globalLogText.h"
#include "api/ICloudMainWindow.h"
#include "util/BoundedNetworkAccessManager.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"
#include "util/OutsideText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMetaEnum>

using VCM = clsVellConnectionManager;

namespace {

// The reactions service takes the instructor's course role.
constexpr int kInstructorServiceType = 7;
const QByteArray kPost = QByteArrayLiteral("POST");
const QByteArray kGet = QByteArrayLiteral("GET");
const QByteArray kEmptyBody = QByteArrayLiteral("{}");

clsVellConnectionManager *connectionManager()
{
    return ICloudMainWindow::registeredConnectionManager();
}

QString accessToken()
{
    return IMainWindow::g_singleton ? IMainWindow::g_singleton->m_webLoginAccessToken : QString();
}

QString instructorId()
{
    const clsVellConnectionManager *manager = connectionManager();
    return manager ? manager->userId() : QString();
}

QByteArray compactBytes(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// What a finished reply holds, logged scrubbed after `label`.
QByteArray readAndLog(QNetworkReply &reply, const char *label)
{
    const QByteArray body = reply.bytesAvailable() > 0 ? reply.readAll() : QByteArray();
    qCDebug(qxCategory).noquote() << label << OutsideText::forLog(VCM::FilterOutSecurityInfo(body));
    return body;
}

// A period in milliseconds; anything but an integral number counts as 0.
QString periodText(const QJsonObject &object, const QString &key)
{
    return QString::number(object.value(key).toInteger(0));
}

} // namespace

clsVellReactions::clsVellReactions()
    : QObject(nullptr)
    , m_networkAccessManager(new BoundedNetworkAccessManager(this))
{
    qCDebug(qxCategory) << "clsVellReactions created";
}

clsVellReactions::~clsVellReactions()
{
    qCDebug(qxCategory) << "~clsVellReactions";
    // Replies in flight must not reach a half-destroyed client, and the one
    // whose finished signal may be running right now (a listener deleting
    // the client) must outlive this destructor: the manager, parent of the
    // replies, goes later instead of with its parent.
    releaseReply(m_reactionsReply);
    releaseReply(m_clearReactionsReply);
    releaseReply(m_reactionsConfigReply);
    releaseReply(m_reactionsStatusReply);
    m_networkAccessManager->setParent(nullptr);
    m_networkAccessManager->deleteLater();
    m_networkAccessManager = nullptr;
}

// ---- Operations

void clsVellReactions::setMeetingId(QString meetingId)
{
    if (meetingId.isEmpty()) {
        qCCritical(qxCategory) << "meeting id is empty.";
        return;
    }
    m_meetingId = meetingId;
}

void clsVellReactions::turnReactionsOnOff(bool turnOn, bool endMeeting)
{
    qCDebug(qxCategory).noquote() << QStringLiteral("turnReactionsOnOff turnOn=%1, endMeeting=%2")
                                         .arg(turnOn ? "true" : "false", endMeeting ? "true" : "false");

    // The end of the class always switches off.
    if (!endMeeting) {
        if (m_switchInProgress) {
            qCDebug(qxCategory) << "Reactions API handling is in-progress. Not attempting another one.";
            return;
        }
        if (turnOn && m_reactionsState == 1) {
            qCDebug(qxCategory) << "Reactions are already on. Not trying to turn on again.";
            return;
        }
        if (!turnOn && m_reactionsState == 0) {
            qCDebug(qxCategory) << "Reactions are already off. Not trying to turn off again.";
            return;
        }
    }

    // sendCall lets the earlier reply go before it sends. The flag
    // belongs to the switch sent: a refused call leaves that of the switch in
    // flight, so a failed switch-off at the end of the class still counts as done.
    m_endingMeeting = endMeeting;
    m_switchInProgress = true;
    m_requestedOn = turnOn;
    QJsonObject body;
    body.insert(globalJsonKey::JSON_KEY_MEETING_ID, m_meetingId);
    body.insert(QStringLiteral("instructorId"), instructorId());
    sendCall("turnReactionsOnOff", turnOn ? VCM::REACTIONS_TURN_ON_POST : VCM::REACTIONS_TURN_OFF_POST, kPost,
             compactBytes(body), m_switchTransferTimeoutMs, m_reactionsRequest, m_reactionsReply,
             &clsVellReactions::handleReactionsRequestFinished, &clsVellReactions::handleReactionsRequestError);
}

void clsVellReactions::clearReactions()
{
    QJsonObject body;
    body.insert(globalJsonKey::JSON_KEY_MEETING_ID, m_meetingId);
    sendCall("clearReactions", VCM::REACTIONS_CLEAR_POST, kPost, compactBytes(body), m_switchTransferTimeoutMs,
             m_clearReactionsRequest, m_clearReactionsReply, &clsVellReactions::handleClearReactionsRequestFinished,
             &clsVellReactions::handleClearReactionsRequestError);
}

void clsVellReactions::getReactionsConfiguration()
{
    sendCall("getReactionsConfiguration", VCM::REACTIONS_CONFIG_GET, kGet, kEmptyBody, m_queryTransferTimeoutMs,
             m_reactionsConfigRequest, m_reactionsConfigReply, &clsVellReactions::handleConfigReactionsRequestFinished,
             &clsVellReactions::handleReactionsRequestError);
}

void clsVellReactions::getReactionsStatus()
{
    // The id is encoded as a query value, so it cannot add query items.
    const QString path =
        VCM::fillPlaceholders(VCM::REACTIONS_STATUS_GET, {{QStringLiteral(":meetingId:"), m_meetingId}});
    sendCall("getReactionsStatus", path, kGet, kEmptyBody, m_queryTransferTimeoutMs, m_reactionsStatusRequest,
             m_reactionsStatusReply, &clsVellReactions::handleStatusReactionsRequestFinished,
             &clsVellReactions::handleStatusReactionsRequestError);
}

void clsVellReactions::reset()
{
    qCDebug(qxCategory) << "reset reactions state";
    m_switchInProgress = false;
    m_reactionsState = 0;
}

// ---- Replies

void clsVellReactions::handleReactionsRequestFinished()
{
    if (!m_reactionsReply) {
        m_switchInProgress = false;
        qCCritical(qxCategory) << "m_reactionsReply is NULL";
        return;
    }
    const QPointer<QNetworkReply> handled = m_reactionsReply;
    const QPointer<clsVellReactions> self(this);
    const bool turningOn = m_requestedOn;

    readAndLog(*handled, "m_reactionsReply :");

    // A failed switch while the class ends is reported as done, so
    // the exit goes on.
    if (handled->error() != QNetworkReply::NoError) {
        qCCritical(qxCategory).noquote() << "error:" << networkErrorName(handled->error());
        emit on_reactionsStateSwitchRequestComplete(turningOn, m_endingMeeting);
        if (!self)
            return;
    } else {
        emit on_reactionsStateSwitchRequestComplete(turningOn, true);
        if (!self)
            return;
        m_reactionsState = turningOn ? 1 : 0;
    }

    // A switch that a listener started meanwhile (only the end of the
    // class can) stays in flight with its own request and reply.
    if (m_reactionsReply == handled)
        m_switchInProgress = false;
    finishCall(handled, m_reactionsReply, m_reactionsRequest);
}

void clsVellReactions::handleReactionsRequestError(QNetworkReply::NetworkError errorCode)
{
    qCDebug(qxCategory).noquote() << "errorCode: " + networkErrorName(errorCode);
}

void clsVellReactions::handleClearReactionsRequestFinished()
{
    if (!m_clearReactionsReply) {
        qCCritical(qxCategory) << "m_clearReactionsReply is NULL";
        return;
    }
    const QPointer<QNetworkReply> handled = m_clearReactionsReply;
    const QPointer<clsVellReactions> self(this);

    readAndLog(*handled, "m_clearReactionsReply :");
    const bool success = handled->error() == QNetworkReply::NoError;
    if (!success)
        qCCritical(qxCategory).noquote() << "error:" << networkErrorName(handled->error());
    emit on_clearReactionsRequestComplete(success);
    if (!self)
        return;
    finishCall(handled, m_clearReactionsReply, m_clearReactionsRequest);
}

void clsVellReactions::handleClearReactionsRequestError(QNetworkReply::NetworkError errorCode)
{
    qCDebug(qxCategory).noquote() << "errorCode: " + networkErrorName(errorCode);
}

void clsVellReactions::handleConfigReactionsRequestFinished()
{
    if (!m_reactionsConfigReply) {
        qCCritical(qxCategory) << "m_reactionsConfigReply is NULL";
        return;
    }
    const QPointer<QNetworkReply> handled = m_reactionsConfigReply;
    const QPointer<clsVellReactions> self(this);

    // Listeners keep what they had when the configuration cannot be read.
    if (handled->error() != QNetworkReply::NoError) {
        qCCritical(qxCategory).noquote() << "error:" << networkErrorName(handled->error());
        finishCall(handled, m_reactionsConfigReply, m_reactionsConfigRequest);
        return;
    }
    const QByteArray body = readAndLog(*handled, "m_reactionsConfigReply :");
    emit on_reactionsConfigRequestComplete(parseReactionsConfig(body));
    if (!self)
        return;
    finishCall(handled, m_reactionsConfigReply, m_reactionsConfigRequest);
}

void clsVellReactions::handleStatusReactionsRequestFinished()
{
    if (!m_reactionsStatusReply) {
        qCCritical(qxCategory) << "m_reactionsStatusReply is NULL";
        return;
    }
    const QPointer<QNetworkReply> handled = m_reactionsStatusReply;
    const QPointer<clsVellReactions> self(this);

    if (handled->error() != QNetworkReply::NoError) {
        qCCritical(qxCategory).noquote() << "error:" << networkErrorName(handled->error());
        finishCall(handled, m_reactionsStatusReply, m_reactionsStatusRequest);
        return;
    }
    const QByteArray body = handled->bytesAvailable() > 0 ? handled->readAll() : QByteArray();
    const bool isReactionsActive = parseReactionsStatus(body);
    qCDebug(qxCategory).noquote() << "jsonResponse=" + OutsideText::forLog(VCM::FilterOutSecurityInfo(body))
                                         + ", isReactionsActive=" + (isReactionsActive ? "true" : "false");
    emit on_reactionsStatusRequestComplete(isReactionsActive);
    if (!self)
        return;
    finishCall(handled, m_reactionsStatusReply, m_reactionsStatusRequest);
}

void clsVellReactions::handleStatusReactionsRequestError(QNetworkReply::NetworkError errorCode)
{
    qCDebug(qxCategory).noquote() << "errorCode: " + networkErrorName(errorCode);
}

// ---- Reply bodies

QList<QStringList> clsVellReactions::parseReactionsConfig(const QByteArray &body)
{
    const QJsonObject config = QJsonDocument::fromJson(body).object();
    const QString pause = periodText(config, globalJsonKey::JSON_KEY_SUBMISSION_PAUSE_PERIOD_MILLIS);
    const QString hold = periodText(config, globalJsonKey::JSON_KEY_DISPLAY_HOLD_PERIOD_MILLIS);
    const QJsonArray emojis = config.value(globalJsonKey::JSON_KEY_REACTIONS_EMOJIS).toArray();

    QList<QStringList> rows;
    rows.reserve(emojis.size());
    for (const QJsonValue &entry : emojis) {
        const QJsonObject emoji = entry.toObject();
        rows.append({pause, hold, emoji.value(globalJsonKey::JSON_KEY_CODE).toString(),
                     emoji.value(globalJsonKey::JSON_KEY_URL).toString()});
    }
    return rows;
}

bool clsVellReactions::parseReactionsStatus(const QByteArray &body)
{
    return QJsonDocument::fromJson(body).object().value(globalJsonKey::JSON_KEY_IS_REACTIONS_ACTIVE).toBool(false);
}

// ---- The shape every call shares

void clsVellReactions::sendCall(const char *operation, const QString &path, const QByteArray &method,
                                const QByteArray &body, int transferTimeoutMs,
                                std::unique_ptr<QNetworkRequest> &request, QPointer<QNetworkReply> &reply,
                                FinishedSlot finished, ErrorSlot error)
{
    // The earlier call of this kind goes first: its completion must never
    // be read as this one's.
    releaseReply(reply);
    request = std::make_unique<QNetworkRequest>(VCM::StdznVellAPIUrl(path, false, false));
    // Without a time-out a stalled cloud would hold the call, and its
    // signal, forever.
    request->setTransferTimeout(transferTimeoutMs);

    if (const clsVellConnectionManager *manager = connectionManager())
        manager->addVellHeadersTo(request.get(), method == kPost, true, QString::fromLatin1(method),
                                  static_cast<unsigned long>(body.size()), VCM::MIME_APPLICATION_JSON, accessToken(),
                                  kInstructorServiceType);
    else
        qCCritical(qxCategory) << operation << "no connection manager: the cloud will refuse the call";

    const QString loggedBody = VCM::FilterOutSecurityInfo(body);
    qCDebug(qxCategory).noquote() << operation << "body:" << loggedBody;
    qCDebug(qxCategory).noquote() << operation << "url:" << scrubbedUrl(request->url()) << "body:" << loggedBody;

    reply = m_networkAccessManager->sendCustomRequest(*request, method, body);
    connect(reply.data(), &QNetworkReply::finished, this, finished);
    connect(reply.data(), &QNetworkReply::errorOccurred, this, error);
}

void clsVellReactions::releaseReply(QPointer<QNetworkReply> &reply)
{
    if (!reply)
        return;
    QNetworkReply *pending = reply;
    reply.clear();
    pending->disconnect(this);
    pending->abort();
    pending->deleteLater();
}

void clsVellReactions::finishCall(const QPointer<QNetworkReply> &handled, QPointer<QNetworkReply> &reply,
                                  std::unique_ptr<QNetworkRequest> &request)
{
    if (!handled || reply != handled)
        return;
    reply.clear();
    handled->close();
    handled->deleteLater();
    request.reset();
}
