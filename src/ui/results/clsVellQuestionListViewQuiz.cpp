// The classic quiz list's question-count update: the quiz's configuration
// with the new count goes to the cloud, then the quiz's questions are fetched
// and handed to the quiz results window.

#include "ui/results/clsVellQuestionListView.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTimer>

#include "api/clsVellConnectionManager.h"
#include "api/globalLogText.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/results/IClsQuizResultsWindow.h"
#include "api/ICloudMainWindow.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"

namespace {

constexpr int kQuizUpdateApiServiceType = 9;

const char *quizListErrorName(QNetworkReply::NetworkError error)
{
    return QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error);
}

clsVellConnectionManager *quizListConnection()
{
    return ICloudMainWindow::registeredConnectionManager();
}

} // namespace

void clsVellQuestionListView::setQuizConfigurations(QString quizId, int questionType, QString quizName,
                                                    int numberOfQuestions, double pointsPerQuestion)
{
    m_quizId = quizId;
    m_quizQuestionType = questionType;
    m_quizName = quizName;
    m_quizPointsPerQuestion = pointsPerQuestion;
    if (numberOfQuestions > 0)
        m_quizNumberOfQuestions = numberOfQuestions;
    qCDebug(qxCategory) << "numberOfQuestions=" << numberOfQuestions;
}

void clsVellQuestionListView::handleActionButton(QString buttonName)
{
    if (buttonName == QLatin1String("plus")) {
        if (m_quizNumberOfQuestions >= MAX_TOTAL_QUESTION_QUIZ) {
            disableQuizPlusButton();
            return;
        }
        ++m_quizNumberOfQuestions;
        if (m_quizNumberOfQuestions == MAX_TOTAL_QUESTION_QUIZ)
            disableQuizPlusButton();
        else
            updateQuizButtonState(+1);
    } else if (buttonName == QLatin1String("minus")) {
        if (m_quizNumberOfQuestions <= MIN_TOTAL_QUESTIOM_QUIZ) {
            disableQuizMinusButton();
            return;
        }
        --m_quizNumberOfQuestions;
        if (m_quizNumberOfQuestions == MIN_TOTAL_QUESTIOM_QUIZ)
            disableQuizMinusButton();
        else
            updateQuizButtonState(-1);
    } else {
        return;
    }

    if (m_newQuizUpdateRequestCount != 0 || !m_quizUpdateReady) {
        ++m_newQuizUpdateRequestCount;
        return;
    }
    m_newQuizUpdateRequestCount = 1;
    m_quizUpdateReady = false;
    handleQuizUpdate(m_quizId, m_quizQuestionType, m_quizName, m_quizNumberOfQuestions, m_quizPointsPerQuestion);
}

void clsVellQuestionListView::handleQuizUpdate(QString quizId, int questionType, QString quizName,
                                               int numberOfQuestions, double pointsPerQuestion)
{
    QJsonObject body;
    body.insert(QStringLiteral("activityId"), quizId);
    body.insert(QStringLiteral("defaultQuestionType"), QString::number(questionType));
    body.insert(QStringLiteral("name"), quizName);
    body.insert(QStringLiteral("numberOfQuestions"), numberOfQuestions);
    body.insert(QStringLiteral("pointsPerQuestion"), pointsPerQuestion);
    const QJsonDocument jsonDoc(body);
    const QByteArray requestBody = jsonDoc.toJson(QJsonDocument::Indented);
    qCDebug(qxCategory) << "jsonDoc=" << jsonDoc;
    qCDebug(qxCategory) << "requestBody=" << requestBody;

    clsVellConnectionManager *connection = quizListConnection();
    if (!connection) {
        qCCritical(qxCategory) << "handleQuizUpdate"
                               << "no connection manager";
        abandonQuizUpdate();
        return;
    }
    QNetworkRequest request(
        clsVellConnectionManager::VellAPIUrl(clsVellConnectionManager::ACTIVITY_QUIZ_UPDATE_PUT, false, true));
    // A reply that never comes must still end the sequence.
    request.setTransferTimeout(connection->requestTimeout());
    connection->addVellHeadersTo(
        &request, true, true, QStringLiteral("PUT"), static_cast<unsigned long>(requestBody.size()),
        clsVellConnectionManager::MIME_APPLICATION_QUIZ_UPDATEV1_JSON, QString(), kQuizUpdateApiServiceType);
    QNetworkReply *reply = m_quizUpdateNetworkManager->sendCustomRequest(request, "PUT", requestBody);
    qCDebug(qxCategory) << "handleQuizUpdate"
                        << "isFinished:" << reply->isFinished() << "url:" << request.url() << "body:" << requestBody;
    connect(reply, &QNetworkReply::finished, this, &clsVellQuestionListView::handleQuizUpdateRequestFinished);
    connect(reply, &QNetworkReply::errorOccurred, this, &clsVellQuestionListView::handleQuizUpdateRequestError);
}

bool clsVellQuestionListView::readQuizReply(QNetworkReply *reply, const char *step, QJsonObject &object)
{
    const bool failed = reply->error() != QNetworkReply::NoError;
    if (failed)
        qCCritical(qxCategory) << step << "network request completed failed:" << loggedReplyError(*reply);
    qCDebug(qxCategory) << step << "isFinished:" << reply->isFinished() << "bytesAvailable:" << reply->bytesAvailable()
                        << quizListErrorName(reply->error());
    if (failed)
        return false;
    const QByteArray data = reply->readAll();
    if (qstrcmp(step, "handleGetAllQuestionsNetworkRequestCompleted") == 0)
        qCDebug(qxCategory) << "dataReceived=" << data;
    object = QJsonDocument::fromJson(data).object();
    const QJsonValue error = object.value(QStringLiteral("error"));
    if (error.isObject()) {
        const QJsonObject details = error.toObject();
        qCCritical(qxCategory) << step << "error code:" << details.value(QStringLiteral("code")).toVariant().toString()
                               << "desc:" << details.value(QStringLiteral("description")).toString();
        return false;
    }
    return true;
}

// A failed step ends the sequence; the list goes back to ready so that the
// next press sends again instead of only changing the wanted count.
void clsVellQuestionListView::abandonQuizUpdate()
{
    m_newQuizUpdateRequestCount = 0;
    m_quizUpdateReady = true;
}

void clsVellQuestionListView::handleQuizUpdateNetworkRequestCompleted(QNetworkReply *networkReply)
{
    networkReply->deleteLater();
    QJsonObject object;
    if (!readQuizReply(networkReply, "handleQuizUpdateNetworkRequestCompleted", object)) {
        abandonQuizUpdate();
        return;
    }
    QTimer::singleShot(0, this, &clsVellQuestionListView::handleGetAllQuestions);
}

void clsVellQuestionListView::handleGetAllQuestions()
{
    clsVellConnectionManager *connection = quizListConnection();
    if (!connection) {
        qCCritical(qxCategory) << "handleGetAllQuestions"
                               << "no connection manager";
        abandonQuizUpdate();
        return;
    }
    const QString path = clsVellConnectionManager::fillPlaceholders(
        clsVellConnectionManager::QUESTION_API_RETRIEVE_SESSION_LIST_GET, {{QStringLiteral(":sessionid:"), m_quizId}});
    QNetworkRequest request(clsVellConnectionManager::VellAPIUrl(path, false, false));
    request.setTransferTimeout(connection->requestTimeout());
    connection->addVellHeadersTo(&request, false, true, QStringLiteral("GET"), 0, QString(), QString(),
                                 kQuizUpdateApiServiceType);
    QNetworkReply *reply = m_allQuestionsNetworkManager->sendCustomRequest(request, "GET");
    qCDebug(qxCategory) << "handleGetAllQuestions"
                        << "isFinished:" << reply->isFinished() << "url:" << request.url();
    connect(reply, &QNetworkReply::finished, this, &clsVellQuestionListView::handleGetAllQuestionsRequestFinished);
    connect(reply, &QNetworkReply::errorOccurred, this, &clsVellQuestionListView::handleGetAllQuestionsRequestError);
}

void clsVellQuestionListView::handleGetAllQuestionsNetworkRequestCompleted(QNetworkReply *networkReply)
{
    networkReply->deleteLater();
    QJsonObject object;
    if (!readQuizReply(networkReply, "handleGetAllQuestionsNetworkRequestCompleted", object)) {
        abandonQuizUpdate();
        return;
    }
    const QJsonValue questions = object.value(QStringLiteral("questions"));
    if (!questions.isArray()) {
        abandonQuizUpdate();
        return;
    }
    m_allQuestions = questions.toArray();
    QTimer::singleShot(0, this, &clsVellQuestionListView::handleAllQuestionsReceived);
    qCDebug(qxCategory) << "questions.size()=" << m_allQuestions.size();
}

void clsVellQuestionListView::handleAllQuestionsReceived()
{
    if (m_isQuiz && m_quizResultsWindow)
        m_quizResultsWindow->handleAllQuestionsReceived(true, m_quizId, m_allQuestions, m_quizQuestionType, m_quizName,
                                                        -1, m_quizPointsPerQuestion);
    qCDebug(qxCategory) << "m_newQuizUpdateRequestCount=" << m_newQuizUpdateRequestCount
                        << ", m_quizNumberOfQuestions=" << m_quizNumberOfQuestions;
    if (m_newQuizUpdateRequestCount <= 0) {
        m_quizUpdateReady = true;
        return;
    }
    if (m_allQuestions.size() == m_quizNumberOfQuestions) {
        m_quizUpdateReady = true;
    } else {
        handleQuizUpdate(m_quizId, m_quizQuestionType, m_quizName, m_quizNumberOfQuestions, m_quizPointsPerQuestion);
    }
    m_newQuizUpdateRequestCount = 0;
}

void clsVellQuestionListView::handleQuizUpdateRequestFinished()
{
    qCDebug(qxCategory) << "handleQuizUpdateRequestFinished";
}

void clsVellQuestionListView::handleGetAllQuestionsRequestFinished()
{
    qCDebug(qxCategory) << "handleGetAllQuestionsRequestFinished";
}

void clsVellQuestionListView::handleQuizUpdateRequestError(QNetworkReply::NetworkError errorCode)
{
    qCWarning(qxCategory) << "handleQuizUpdateRequestError" << quizListErrorName(errorCode);
}

void clsVellQuestionListView::handleGetAllQuestionsRequestError(QNetworkReply::NetworkError errorCode)
{
    qCWarning(qxCategory) << "handleGetAllQuestionsRequestError" << quizListErrorName(errorCode);
}
