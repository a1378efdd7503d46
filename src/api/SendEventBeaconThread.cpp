#include "api/SendEventBeaconThread.h"

#include "api/clsVellConnectionManager.h"
#include "api/globalLogText.h"
#include "api/IToolbarEventSink.h"
#include "api/ICloudMainWindow.h"
#include "util/BoundedNetworkAccessManager.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"
#include "util/OutsideText.h"

#include <QJsonDocument>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSysInfo>
#include <QUrl>

#include <memory>
#include <utility>

bool globalSendEventBeacon = false;

const QString SendEventBeaconThread::LOG_TYPE_CONFIDENCE_DETAILS_CLICKED_ACTION =
    QStringLiteral("quorix_duruv_desktop_confidence_detail_action");
const QString SendEventBeaconThread::ACTION_TYPE_CONFIDENCE_DETAILS_CLICKED =
    QStringLiteral("confidence_rating_details_clicked");
const QString SendEventBeaconThread::LogEventJsonKey = QStringLiteral("log_event");
const QString SendEventBeaconThread::AnalyticLogJsonKey = QStringLiteral("ANALYTIC_LOG");
const QString SendEventBeaconThread::LogTypeJsonKey = QStringLiteral("log_type");
const QString SendEventBeaconThread::ActionTypeJsonKey = QStringLiteral("action_type");
const QString SendEventBeaconThread::IdentificationIdJsonKey = QStringLiteral("identificationId");
const QString SendEventBeaconThread::UserIdJsonKey = QStringLiteral("userId");
const QString SendEventBeaconThread::CourseIdJsonKey = QStringLiteral("courseId");
const QString SendEventBeaconThread::SessionIdJsonKey = QStringLiteral("sessionId");
const QString SendEventBeaconThread::ClassSectionIdJsonKey = QStringLiteral("classSectionId");
const QString SendEventBeaconThread::QuestionNumberJsonKey = QStringLiteral("questionNumber");
const QString SendEventBeaconThread::QuestionIdJsonKey = QStringLiteral("questionId");
const QString SendEventBeaconThread::ActivityIdJsonKey = QStringLiteral("activityId");
const QString SendEventBeaconThread::ProductVersionJsonKey = QStringLiteral("productVersion");
const QString SendEventBeaconThread::OsJsonKey = QStringLiteral("os");
const QString SendEventBeaconThread::OsVersionJsonKey = QStringLiteral("osVersion");

namespace {

constexpr int TYPE_CONFIDENCE_DETAILS_CLICKED = 0;

} // namespace

SendEventBeaconThread::SendEventBeaconThread(int logType, QString identificationId, QString activityId,
                                             int questionNumber, QString questionId, IController *controller,
                                             QObject *parent)
    : QThread(parent)
    , m_eventBeaconType(logType)
    , m_identificationId(std::move(identificationId))
    , m_activityId(std::move(activityId))
    , m_questionNumber(questionNumber)
    , m_questionId(std::move(questionId))
    , m_controller(controller)
    , m_vellManager(ICloudMainWindow::registeredConnectionManager())
    , m_networkAccessManager(new BoundedNetworkAccessManager(this))
{
}

void SendEventBeaconThread::run()
{
    qCDebug(qxCategory).noquote() << "m_eventBeaconType=" << m_eventBeaconType;

    bool posted = false;
    if (!prepareRequestJson()) {
        // prepareRequestJson has said why
    } else if (!m_vellManager) {
        qCWarning(qxCategory).noquote() << "encountered NULL pointer m_vellManager";
    } else {
        posted = postRequest();
    }
    // Nobody else holds the sender: when no reply will come to release it, it goes now.
    if (!posted)
        deleteLater();
}

bool SendEventBeaconThread::postRequest()
{
    using VCM = clsVellConnectionManager;
    const QUrl url(VCM::VellEventLogAuthorityPrefix(VCM::BRANCH_SELECTION) + VCM::LOG_EVENT_BEACON_POST);
    const QByteArray requestBody = QJsonDocument(m_requestJson).toJson(QJsonDocument::Compact);

    const std::unique_ptr<QNetworkRequest> request(
        m_vellManager->handleRawRequest(url, QStringLiteral("POST"), requestBody, true, VCM::MIME_APPLICATION_JSON));
    if (!request)
        return false; // not signed in far enough: the beacon is dropped
    request->setTransferTimeout(m_transferTimeoutMs);

    qCDebug(qxCategory).noquote() << "event beacon url:" << scrubbedUrl(url);
    for (const QByteArray &name : request->rawHeaderList()) {
        const QString headerName = QString::fromLatin1(name);
        // A credential header is listed by name only: its value is the bearer token or the signature.
        if (VCM::isCredentialName(headerName))
            qCDebug(qxCategory).noquote() << headerName;
        else
            qCDebug(qxCategory).noquote()
                << headerName + QStringLiteral(": ") + VCM::FilterOutSecurityInfo(request->rawHeader(name));
    }
    qCDebug(qxCategory).noquote() << "requestbody: " << VCM::FilterOutSecurityInfo(requestBody);

    m_reply = m_networkAccessManager->post(*request, requestBody);
    connect(m_reply, &QNetworkReply::finished, this, &SendEventBeaconThread::handleEventLogCompleted);
    connect(m_reply, &QNetworkReply::errorOccurred, this, &SendEventBeaconThread::handleEventLogFailure);
    return true;
}

void SendEventBeaconThread::handleEventLogCompleted()
{
    QByteArray replyData;
    if (m_reply && m_reply->bytesAvailable() > 0) {
        replyData = m_reply->readAll();
        qCDebug(qxCategory).noquote() << OutsideText::forLog(
            clsVellConnectionManager::FilterOutSecurityInfo(replyData));
    }
    const QJsonDocument jsonDoc = QJsonDocument::fromJson(replyData);
    qCDebug(qxCategory).noquote() << "handleEventLogCompleted"
                                  << " jsonDoc=" << scrubbedJson(jsonDoc);

    const QJsonValue error = jsonDoc.object().value(QStringLiteral("error"));
    if (error.isObject()) {
        const QJsonObject errorObject = error.toObject();
        const auto member = [&errorObject](const char *name) {
            return loggedOutsideText(errorObject.value(QLatin1String(name)).toVariant().toString());
        };
        qCWarning(qxCategory).noquote() << "handleEventLogCompleted"
                                        << "error:" << member("code") << member("description");
    }

    if (m_reply) {
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    deleteLater();
}

void SendEventBeaconThread::handleEventLogFailure(QNetworkReply::NetworkError networkError)
{
    qCDebug(qxCategory).noquote() << "handleEventLogFailure"
                                  << QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(networkError);
}

bool SendEventBeaconThread::prepareRequestJson()
{
    switch (m_eventBeaconType) {
    case TYPE_CONFIDENCE_DETAILS_CLICKED:
        prepareConfidenceDetailsClickedActionRequestJson();
        return true;
    default:
        qCWarning(qxCategory).noquote() << "unkown event beacon type :" << m_eventBeaconType;
        return false;
    }
}

void SendEventBeaconThread::prepareConfidenceDetailsClickedActionRequestJson()
{
    QJsonObject record;
    record.insert(LogTypeJsonKey, LOG_TYPE_CONFIDENCE_DETAILS_CLICKED_ACTION);
    record.insert(ActionTypeJsonKey, ACTION_TYPE_CONFIDENCE_DETAILS_CLICKED);
    prepareCommonRequestData(record);
    record.insert(IdentificationIdJsonKey, m_identificationId);
    record.insert(SessionIdJsonKey, m_identificationId);
    record.insert(ClassSectionIdJsonKey, m_identificationId);
    record.insert(ActivityIdJsonKey, m_activityId);
    record.insert(QuestionNumberJsonKey, m_questionNumber);
    record.insert(QuestionIdJsonKey, m_questionId);
    IToolbarEventSink *classToolbar = ICloudMainWindow::registeredClassToolbar();
    record.insert(CourseIdJsonKey, classToolbar ? classToolbar->getCourseId() : QString());
    packAnalyticalLog(record);
}

void SendEventBeaconThread::prepareCommonRequestData(QJsonObject &json) const
{
    json.insert(UserIdJsonKey, m_vellManager ? m_vellManager->userId() : QString());
    json.insert(OsJsonKey, QSysInfo::productType());
    json.insert(OsVersionJsonKey, QSysInfo::productVersion());
    json.insert(ProductVersionJsonKey, m_vellManager ? m_vellManager->getSoftwareVersion() : QString());
}

void SendEventBeaconThread::packAnalyticalLog(const QJsonObject &record)
{
    QJsonObject analyticLog;
    analyticLog.insert(AnalyticLogJsonKey, record);
    m_requestJson = QJsonObject();
    m_requestJson.insert(LogEventJsonKey, analyticLog);
}
