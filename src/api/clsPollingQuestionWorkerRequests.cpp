// The network steps of the poll question worker: poll activity, question,
// and the separate image upload.

#include "api/clsPollingQuestionWorker.h"

#include <QBuffer>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>

#include "api/clsQuestionTypes.h"
#include "api/clsVellConnectionManager.h"
#include "api/globalLogText.h"
#include "config/globalStdznApi.h"
#include "util/IMainWindow.h"
#include "util/NoLinkFile.h"
#include "util/OutsideText.h"
#include "util/clsScreenShotQueue.h"
#include "util/clsUPixmap.h"
#include "util/clsWebLoginAccessToken.h"
#include "util/qxlog.h"

using W = clsPollingQuestionWorker;
using VCM = clsVellConnectionManager;

namespace {

const QByteArray kContentTransferEncoding = QByteArrayLiteral("Content-Transfer-Encoding");
const QString kImageJpeg = QStringLiteral("image/jpeg");

// The screenshot travels base64 inside the question body; the log gets
// neither that nor any member named "attachment" at any depth.
QJsonValue withoutAttachment(const QJsonValue &value)
{
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        object.remove(clsQuestionV8::JSON_KEY_ATTACHMENT);
        for (auto it = object.begin(); it != object.end(); ++it)
            *it = withoutAttachment(*it);
        return object;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (int i = 0; i < array.size(); ++i)
            array[i] = withoutAttachment(array.at(i));
        return array;
    }
    return value;
}

QString headerNames(const QNetworkRequest *request)
{
    QStringList names;
    for (const QByteArray &name : request->rawHeaderList())
        names << QString::fromLatin1(name);
    return names.join(QLatin1Char(','));
}

QString loggedDocWithoutAttachment(const QJsonDocument &doc)
{
    const QJsonDocument filtered = VCM::FilterOutSecurityInfo(doc);
    if (filtered.isObject())
        return OutsideText::forLog(QString::fromUtf8(
            QJsonDocument(withoutAttachment(filtered.object()).toObject()).toJson(QJsonDocument::Compact)));
    if (filtered.isArray())
        return OutsideText::forLog(QString::fromUtf8(
            QJsonDocument(withoutAttachment(filtered.array()).toArray()).toJson(QJsonDocument::Compact)));
    return QStringLiteral("null");
}

void logErrorObject(const char *where, const QJsonDocument &doc)
{
    if (!doc.isObject() || !doc.object().value(QStringLiteral("error")).isObject())
        return;
    const QJsonObject error = doc.object().value(QStringLiteral("error")).toObject();
    qCCritical(qxCategory).noquote() << where << "error:"
                                     << loggedOutsideText(error.value(QStringLiteral("code")).toVariant().toString())
                                     << loggedOutsideText(
                                            error.value(QStringLiteral("description")).toVariant().toString());
}

} // namespace

// ---- Shared helpers

void W::logRequestHeaders(const QNetworkRequest *request)
{
    if (!request)
        return;
    for (const QByteArray &name : request->rawHeaderList()) {
        const QString headerName = QString::fromLatin1(name);
        if (headerName.compare(VCM::VELL_API_HEADER_NAME_AUTHORIZATION, Qt::CaseInsensitive) == 0
            || VCM::isCredentialName(headerName))
            continue;
        qCDebug(qxCategory).noquote() << headerName + QStringLiteral(": ")
                                             + VCM::FilterOutSecurityInfo(
                                                 QString::fromLatin1(request->rawHeader(name)));
    }
}

QString W::bodyForLog(const QByteArray &body)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return QStringLiteral("<%1 bytes, not JSON>").arg(body.size());
    return loggedDocWithoutAttachment(doc);
}

QString W::loginAccessToken()
{
    // On the executor thread, at each request: a rotated token is taken.
    return clsWebLoginAccessToken::current();
}

QNetworkRequest *W::buildRawRequest(const QUrl &url, const QString &method, const QByteArray &body,
                                    const QString &contentType, const QString &token)
{
    if (!m_connectionManager)
        return nullptr;
    return m_connectionManager->handleRawRequest(url, method, body, true, contentType, token);
}

void W::releaseCreateReply(bool abort)
{
    QNetworkReply *reply = m_createQuestionReply;
    if (!reply)
        return;
    m_createQuestionReply = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    if (abort && reply->isRunning())
        reply->abort();
    reply->deleteLater();
}

void W::releaseImageUploadReply(bool abort)
{
    QNetworkReply *reply = m_imageUploadReply;
    if (!reply)
        return;
    m_imageUploadReply = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    if (abort && reply->isRunning())
        reply->abort();
    reply->deleteLater();
}

// ---- Poll activity

bool W::beginCreateStep(bool activityStep)
{
    if (m_taskCancelled || m_taskFailed)
        return false;
    m_activityPollStepActive = activityStep;

    if (!activityStep)
        m_question.m_activityId = m_pollActivityId;
    m_question.m_anonymous = m_anonymous;
    m_question.m_enableConfidenceRating = m_confidenceRating;
    m_question.m_questionNumber = m_questionNumber;
    m_question.m_questionType = m_questionType;
    m_question.m_classSessionId = m_classSectionId;

    m_createErrorCount = 0;
    return true;
}

void W::handleCreateActivityPoll()
{
    if (!beginCreateStep(true))
        return;

    const bool standardized = globalStdznApiReady;
    const QJsonDocument jsonDoc = m_question.toStdznActivitiesPollActivityJsonDoc(
        m_courseId, m_classSectionId, m_lastPointsCorrectResponse, m_lastPointsAnyResponse, standardized);
    m_questionJsonBody = jsonDoc.toJson(QJsonDocument::Compact);
    qCDebug(qxCategory).noquote() << "m_questionJsonBody=" << bodyForLog(m_questionJsonBody)
                                  << ", jsonDoc=" << loggedDocWithoutAttachment(jsonDoc);

    const QString path = standardized ? VCM::fillPlaceholders(VCM::ACTIVITIES_V2_STDZN_POST,
                                                              {{QStringLiteral(":courseid:"), m_courseId}})
                                      : VCM::ACTIVITIES_V2_POST;
    const QUrl url = VCM::StdznActivityServiceAPIUrl(path, false, true, standardized);
    delete m_questionCreateRequest;
    m_questionCreateRequest =
        buildRawRequest(url, QStringLiteral("POST"), m_questionJsonBody, VCM::MIME_APPLICATION_JSON,
                        standardized ? loginAccessToken() : QString());
    if (!m_questionCreateRequest) {
        // Not signed in: nothing can be sent, so the poll cannot start.
        qCCritical(qxCategory).noquote() << "handleCreateActivityPoll"
                                         << "no request (not signed in), task failed";
        failTask();
        return;
    }
    handleCreateActivityPollAttempt();
}

void W::sendCreateStep(QTimer *timer, void (W::*completed)(), void (W::*failure)(QNetworkReply::NetworkError),
                       const QByteArray &method)
{
    if (m_taskCancelled || m_taskFailed || !m_questionCreateRequest || !m_networkManager)
        return;
    const QUrl url = m_questionCreateRequest->url();
    qCDebug(qxCategory).noquote() << "Attempting question create in thread" << QThread::currentThread()
                                  << "this:" << this << "createreq:" << m_questionCreateRequest
                                  << "json:" << bodyForLog(m_questionJsonBody) << "url:" << scrubbedUrl(url);
    logRequestHeaders(m_questionCreateRequest);
    qCDebug(qxCategory).noquote() << ".flush";
    qCDebug(qxCategory).noquote() << "m_questionCreateRequest->url()=" << scrubbedUrl(url);

    releaseCreateReply(true);
    m_createQuestionReply = m_networkManager->sendCustomRequest(*m_questionCreateRequest, method, m_questionJsonBody);
    m_createMayHaveActed = true;

    if (timer->isActive())
        timer->stop();
    timer->start();

    // Through the virtual slots, so a subclass's handlers take the reply.
    connect(m_createQuestionReply, &QNetworkReply::finished, this, completed, Qt::DirectConnection);
    connect(m_createQuestionReply, &QNetworkReply::errorOccurred, this, failure, Qt::DirectConnection);
}

void W::offerCreateRetry()
{
    releaseCreateReply(false);
    if (m_taskCancelled || m_taskFailed)
        return;
    qCDebug(qxCategory).noquote() << "createQuestionRetry:" << ++m_createRetryCount;
    sendDialogCommand(createFailedDialogCommand());
}

void W::countCreateFailure(QTimer *timer, const QString &failure, bool abortReply, void (W::*retry)())
{
    timer->stop();
    qCCritical(qxCategory).noquote() << failure;
    ++m_createErrorCount;
    // A timed-out request may still reach the cloud (a slow link, a proxy):
    // its answer is awaited, and what it made then is ended unless taken.
    if (abortReply) {
        QNetworkReply *reply = m_createQuestionReply;
        m_createQuestionReply = nullptr;
        awaitLateCreation(reply, m_activityPollStepActive);
    }
    QTimer::singleShot(0, this, retry);
}

bool W::readCreateReply(QTimer *timer, const char *function, const char *created, QJsonDocument &jsonDoc)
{
    if (timer->isActive())
        timer->stop();
    QNetworkReply *reply = m_createQuestionReply;
    if (!reply)
        return false;

    const qint64 available = reply->bytesAvailable();
    qCDebug(qxCategory).noquote() << created << "error count:" << m_createErrorCount << "Data:" << available;
    QByteArray body;
    if (available > 0) {
        body = reply->readAll();
        qCDebug(qxCategory).noquote() << bodyForLog(body);
    }
    jsonDoc = QJsonDocument::fromJson(body);
    qCDebug(qxCategory).noquote() << function << "m_createQuestionReply->url()=" << scrubbedUrl(reply->url())
                                  << "jsonDoc=" << loggedDocWithoutAttachment(jsonDoc);
    logErrorObject(function, jsonDoc);
    return true;
}

void W::handleCreateActivityPollAttempt()
{
    if (m_taskCancelled || m_taskFailed)
        return;
    // What the class holds before the creation is sent, so that a lost
    // answer's look-up tells the activity it made from any other.
    if (!m_activitiesBeforeListed) {
        lookUpCreatedQuestion(LostCreation::ListBefore);
        return;
    }
    sendCreateStep(m_activityPollCreateTimer, &W::handleCreateActivityPollCompleted,
                   &W::handleCreateActivityPollFailure);
}

void W::handleCreateActivityPollRetry()
{
    // The cloud may have made the activity and lost only its answer.
    if (m_createMayHaveActed) {
        releaseCreateReply(false);
        lookUpCreatedQuestion(LostCreation::OfferRetry);
        return;
    }
    offerCreateRetry();
}

void W::handleCreateActivityPollCompleted()
{
    QJsonDocument jsonDoc;
    if (!readCreateReply(m_activityPollCreateTimer, "handleCreateActivityPollCompleted", "activity poll created,",
                         jsonDoc))
        return;
    if (m_createErrorCount > 0)
        return;

    m_createQuestionReply->close();
    releaseCreateReply(false);

    const QString activityId = jsonDoc.object().value(QStringLiteral("activityId")).toString();
    if (activityId.isEmpty()) {
        // The request is kept, so the user's retry sends it again.
        qCCritical(qxCategory).noquote() << "Create activity poll FAILED: no activityId in reply";
        ++m_createErrorCount;
        QTimer::singleShot(0, this, &W::handleCreateActivityPollRetry);
        return;
    }
    takeCreatedActivity(activityId);
}

void W::takeCreatedActivity(const QString &activityId)
{
    m_createMayHaveActed = false;
    delete m_questionCreateRequest;
    m_questionCreateRequest = nullptr;

    m_question.m_activityId = activityId;
    m_pollActivityId = activityId;
    m_latestActivityId = activityId;
    m_question.m_sessionId = activityId;
    qCDebug(qxCategory).noquote() << "questionId:" << m_question.m_questionId
                                  << "activityId:" << m_question.m_activityId;
    fromExecutor().publish();
    emit on_pollActivityMade(this, activityId);
    m_waitQuestionImageTimes = 0;
    QTimer::singleShot(0, this, &W::handleCreateQuestion);
}

void W::handleCreateActivityPollFailure(QNetworkReply::NetworkError networkError)
{
    if (endTaskIfRefusedForToken(m_createQuestionReply))
        return;
    countCreateFailure(m_activityPollCreateTimer,
                       QStringLiteral("Create question FAILED: ") + networkErrorName(networkError), false,
                       &W::handleCreateActivityPollRetry);
}

void W::handleCreateActivityPollTimedout()
{
    countCreateFailure(m_activityPollCreateTimer, QStringLiteral("Create activity poll FAILED: timed out"), true,
                       &W::handleCreateActivityPollRetry);
}

// ---- Question

bool W::takeScreenShotJpeg(const char *function, void (W::*again)())
{
    if (queuedScreenShotCount() == 0 && m_waitQuestionImageTimes < MAX_WAIT_QUESTION_IMAGE_TIMES) {
        ++m_waitQuestionImageTimes;
        qCDebug(qxCategory).noquote()
            << QStringLiteral("clsPollingQuestionWorker::%1() - m_waitQuestionImageTimes:").arg(QLatin1String(function))
            << m_waitQuestionImageTimes;
        QTimer::singleShot(WAIT_QUESTION_IMAGE_MS, Qt::PreciseTimer, this, again);
        return false;
    }

    const clsUPixmap pixmap = m_screenShotGate ? m_screenShotGate->deQueue() : clsUPixmap();
    if (bLogFileOn)
        dumpCapturedQuestionScreen(pixmap, m_questionNumber);
    if (pixmap.isNull()) {
        qCCritical(qxCategory).noquote()
            << QStringLiteral("clsPollingQuestionWorker::%1() - null screen shot, count:").arg(QLatin1String(function))
            << queuedScreenShotCount();
        failTask();
        return false;
    }
    if (pixmap.m_id != m_imageId)
        qCWarning(qxCategory).noquote() << "handleWaitForConnection: unexpected screen shot id" << pixmap.m_id
                                        << "mismatch with specified" << m_imageId;

    m_imageUploadBody.clear();
    {
        QBuffer buffer(&m_imageUploadBody);
        buffer.open(QIODevice::WriteOnly);
        pixmap.save(&buffer, "JPG");
    }
    m_imageUploadErrorCount = 0;
    qCDebug(qxCategory).noquote() << "m_imageUploadBody.length()=" << m_imageUploadBody.length();
    if (m_imageUploadBody.isEmpty()) {
        qCCritical(qxCategory).noquote()
            << QStringLiteral("clsPollingQuestionWorker::%1() - screen shot not encoded").arg(QLatin1String(function));
        failTask();
        return false;
    }
    return true;
}

void W::handleCreateQuestion()
{
    if (!beginCreateStep(false))
        return;

    if (!takeScreenShotJpeg("handleCreateQuestion", &W::handleCreateQuestion))
        return;

    const bool groupQuestion = clsQuestionTypes::isGroupQuestion(m_question.m_questionType);
    const bool standardized = globalStdznApiReady || groupQuestion;
    const QJsonDocument jsonDoc =
        groupQuestion ? m_question.toActivitiesGroupQuestionJsonDoc(m_imageUploadBody)
                      : m_question.toStdznActivitiesQuestionJsonDoc(m_imageUploadBody, globalStdznApiReady);
    m_questionJsonBody = jsonDoc.toJson(QJsonDocument::Compact);
    qCDebug(qxCategory).noquote() << "questionBodyWithoutImage=" << bodyForLog(m_questionJsonBody);

    const QString path = VCM::fillPlaceholders(standardized ? VCM::ACTIVITIES_V2_STDZN_QUESTION_START_POST
                                                            : VCM::ACTIVITIES_V2_QUESTION_START_POST,
                                               {{QStringLiteral(":activityid:"), m_pollActivityId}});
    const QUrl url = VCM::StdznActivityServiceAPIUrl(path, false, true, standardized);
    delete m_questionCreateRequest;
    m_questionCreateRequest =
        buildRawRequest(url, QStringLiteral("POST"), m_questionJsonBody, VCM::MIME_APPLICATION_JSON,
                        standardized ? loginAccessToken() : QString());
    if (!m_questionCreateRequest) {
        qCCritical(qxCategory).noquote() << "handleCreateQuestion"
                                         << "no request (not signed in), task failed";
        failTask();
        return;
    }
    qCDebug(qxCategory).noquote() << "Create a question along uploading image:" << headerNames(m_questionCreateRequest)
                                  << m_questionCreateRequest->header(QNetworkRequest::ContentTypeHeader).toString()
                                  << m_questionJsonBody.size();
    qCDebug(qxCategory).noquote() << ".flush";
    handleCreateQuestionAttempt();
}

void W::handleCreateQuestionAttempt()
{
    sendCreateStep(m_questionCreateTimer, &W::handleCreateQuestionCompleted, &W::handleCreateQuestionFailure);
}

void W::handleCreateQuestionRetry()
{
    // The cloud may have made the question and lost only its answer.
    if (m_createMayHaveActed) {
        releaseCreateReply(false);
        lookUpCreatedQuestion(LostCreation::OfferRetry);
        return;
    }
    offerCreateRetry();
}

void W::handleCreateQuestionCompleted()
{
    QJsonDocument jsonDoc;
    if (!readCreateReply(m_questionCreateTimer, "handleCreateQuestionCompleted", "question created,", jsonDoc))
        return;
    if (m_createErrorCount > 0)
        return;

    m_createQuestionReply->close();
    releaseCreateReply(false);

    if (takeCreatedQuestion(jsonDoc.object()))
        return;
    // Without an id the question cannot be followed; the user may send the
    // same request again or cancel the poll.
    qCCritical(qxCategory).noquote() << "no question id yet:" << loggedDocWithoutAttachment(jsonDoc);
    ++m_createErrorCount;
    QTimer::singleShot(0, this, &W::handleCreateQuestionRetry);
}

bool W::takeCreatedQuestion(QJsonObject object)
{
    if (object.contains(QStringLiteral("question")))
        object = object.value(QStringLiteral("question")).toObject();

    QString activityId;
    if (object.contains(QStringLiteral("questionId"))) {
        m_question.m_questionId = object.value(QStringLiteral("questionId")).toString();
        activityId = object.value(QStringLiteral("activityId")).toString();
        m_question.m_activityId = activityId;
        if (object.contains(QStringLiteral("name"))) {
            m_question.m_questionName = object.value(QStringLiteral("name")).toString();
            m_question.m_hasQuestionName = true;
        } else {
            m_question.m_hasQuestionName = false;
        }
    }
    m_question.m_sessionId = activityId;
    qCDebug(qxCategory).noquote() << "questionId:" << m_question.m_questionId
                                  << "activityId:" << m_question.m_activityId;

    m_waitQuestionImageTimes = 0;
    if (m_question.m_questionId.isEmpty())
        return false;
    m_createMayHaveActed = false;
    delete m_questionCreateRequest;
    m_questionCreateRequest = nullptr;
    fromExecutor().publish();
    emit on_questionCreated(this, &m_question);
    return true;
}

void W::handleCreateQuestionFailure(QNetworkReply::NetworkError networkError)
{
    if (endTaskIfRefusedForToken(m_createQuestionReply))
        return;
    countCreateFailure(m_questionCreateTimer,
                       QStringLiteral("Create question FAILED: ") + networkErrorName(networkError), false,
                       &W::handleCreateQuestionRetry);
}

void W::handleCreateQuestionTimedout()
{
    countCreateFailure(m_questionCreateTimer, QStringLiteral("Create question FAILED: timed out"), true,
                       &W::handleCreateQuestionRetry);
}

// ---- Separate image upload

void W::handleUploadImage()
{
    if (m_taskCancelled || m_taskFailed)
        return;
    if (!takeScreenShotJpeg("handleUploadImage", &W::handleUploadImage))
        return;

    const QString path = VCM::fillPlaceholders(
        VCM::ATTACHMENT_API_STORE_QUESTION_ATTACHMENT_PUT,
        {{QStringLiteral(":questionid:"), m_question.m_questionId}, {QStringLiteral(":attachmentid:"), m_imageId}});
    const QUrl url = VCM::StdznVellAPIUrl(path, false, false);
    delete m_imageUploadRequest;
    m_imageUploadRequest = buildRawRequest(url, QStringLiteral("PUT"), m_imageUploadBody, kImageJpeg, QString());
    if (!m_imageUploadRequest) {
        qCCritical(qxCategory).noquote() << "handleUploadImage"
                                         << "no request (not signed in), task failed";
        failTask();
        return;
    }
    // The body is the picture itself, whatever content type the REST core
    // gives its raw requests.
    m_imageUploadRequest->setRawHeader(QByteArrayLiteral("Content-Type"), kImageJpeg.toLatin1());
    qCDebug(qxCategory).noquote() << "m_imageUploadRequest->url()=" << scrubbedUrl(url);
    qCDebug(qxCategory).noquote() << "upload image:" << headerNames(m_imageUploadRequest)
                                  << m_imageUploadRequest->header(QNetworkRequest::ContentTypeHeader).toString()
                                  << m_imageUploadBody.size();
    if (!m_imageUploadRequest->hasRawHeader(kContentTransferEncoding)) {
        qCDebug(qxCategory).noquote() << "Adding: cte binary";
        m_imageUploadRequest->setRawHeader(kContentTransferEncoding, QByteArrayLiteral("binary"));
    }
    logRequestHeaders(m_imageUploadRequest);
    qCDebug(qxCategory).noquote() << ".flush";
    handleUploadImageAttempt();
}

void W::handleUploadImageAttempt()
{
    if (m_taskCancelled || m_taskFailed || !m_imageUploadRequest || !m_networkManager)
        return;
    qCDebug(qxCategory).noquote() << "Attempting image upload in thread" << QThread::currentThread() << "this:" << this
                                  << "upload req:" << m_imageUploadRequest;
    qCDebug(qxCategory).noquote() << ".flush";

    releaseImageUploadReply(true);
    m_imageUploadReply =
        m_networkManager->sendCustomRequest(*m_imageUploadRequest, QByteArrayLiteral("PUT"), m_imageUploadBody);

    if (m_imageUploadTimer->isActive())
        m_imageUploadTimer->stop();
    m_imageUploadTimer->start();

    connect(m_imageUploadReply, &QNetworkReply::finished, this, &W::handleImageUploadCompleted, Qt::DirectConnection);
    connect(m_imageUploadReply, &QNetworkReply::errorOccurred, this, &W::handleImageUploadFailure,
            Qt::DirectConnection);
}

void W::handleUploadImageRetry()
{
    releaseImageUploadReply(false);
    if (m_taskCancelled || m_taskFailed)
        return;
    qCDebug(qxCategory).noquote() << "uploadImageRetry:" << ++m_uploadRetryCount;
    sendDialogCommand(uploadFailedDialogCommand());
}

void W::handleImageUploadCompleted()
{
    if (m_imageUploadTimer->isActive())
        m_imageUploadTimer->stop();
    QNetworkReply *reply = m_imageUploadReply;
    if (!reply)
        return;
    const qint64 available = reply->bytesAvailable();
    qCDebug(qxCategory).noquote() << "handleImageUploadCompleted(): Image upload completed, error count:"
                                  << m_imageUploadErrorCount << "Data:" << available;
    if (available > 0)
        qCDebug(qxCategory).noquote() << bodyForLog(reply->readAll());
    if (m_imageUploadErrorCount > 0)
        return;

    reply->close();
    releaseImageUploadReply(false);
    delete m_imageUploadRequest;
    m_imageUploadRequest = nullptr;
    m_taskSucceeded = true;
    qCDebug(qxCategory).noquote() << "clsPollingQuestionWorker exit with task complete";
    qCDebug(qxCategory).noquote() << ".flush";
    fromExecutor().publish();
    emit on_taskCompleted(this);
}

void W::handleImageUploadFailure(QNetworkReply::NetworkError networkError)
{
    if (m_imageUploadTimer->isActive())
        m_imageUploadTimer->stop();
    qCCritical(qxCategory).noquote() << "Image upload FAILED:" << networkErrorName(networkError);
    qCDebug(qxCategory).noquote() << "handleImageUploadFailure(): Image upload FAILED:"
                                  << networkErrorName(networkError);
    ++m_imageUploadErrorCount;
    QTimer::singleShot(0, this, &W::handleUploadImageRetry);
}

void W::handleImageUploadTimedout()
{
    m_imageUploadTimer->stop();
    qCCritical(qxCategory).noquote() << "Image upload FAILED: timed out";
    ++m_imageUploadErrorCount;
    releaseImageUploadReply(true);
    QTimer::singleShot(0, this, &W::handleUploadImageRetry);
}

// ---- Screenshot copy for the log folder

bool W::dumpCapturedQuestionScreen(const clsUPixmap &pixmap, int questionNumber)
{
    const QString fileName = QStringLiteral("capture-")
                             + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))
                             + QString::asprintf("-%03d.png", questionNumber);
    if (pixmap.isNull()) {
        qCWarning(qxCategory).noquote() << "Invalid image #" << 0
                                        << QStringLiteral(", questionNumber=%1: ").arg(questionNumber);
        return false;
    }
    if (NoLinkFile::savePicture(pixmap, fileName, "PNG")) {
        qCDebug(qxCategory).noquote() << "Saving=" << fileName << ", count=" << 1;
        return true;
    }
    qCWarning(qxCategory).noquote() << "Failed to save";
    return false;
}
