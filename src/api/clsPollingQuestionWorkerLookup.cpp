// A question creation whose answer went missing (a gateway time-out, our own
// time-out, a dropped connection) may still have made the question in the
// cloud. Before the creation is offered again, sent again or given up, the
// poll activity's questions are listed: the one started with this task's
// body is taken as the created question, or ended when the user cancelled,
// so no second question runs beside it and none is left open.

#include "api/clsPollingQuestionWorker.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include "api/clsVellConnectionManager.h"
#include "api/globalLogText.h"
#include "util/qxlog.h"

using W = clsPollingQuestionWorker;
using VCM = clsVellConnectionManager;

namespace {

// The "started" stamp of the question body sent, flat or in its older
// wrapping; the cloud keeps it with the question it made.
QString startedOf(const QByteArray &questionBody)
{
    QJsonObject object = QJsonDocument::fromJson(questionBody).object();
    if (object.value(QStringLiteral("question")).isObject())
        object = object.value(QStringLiteral("question")).toObject();
    return object.value(QStringLiteral("started")).toString();
}

// The same instant, however the cloud writes it back.
bool sameStart(const QString &listed, const QString &sent)
{
    const QDateTime listedTime = QDateTime::fromString(listed, Qt::ISODateWithMs);
    const QDateTime sentTime = QDateTime::fromString(sent, Qt::ISODateWithMs);
    if (listedTime.isValid() && sentTime.isValid())
        return listedTime == sentTime;
    return listed == sent;
}

int httpStatus(const QNetworkReply *reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

QNetworkRequest *W::buildSignedGet(const QString &path) const
{
    // The REST core signs nothing before the sign-in has reached the secret key.
    if (!m_connectionManager || m_connectionManager->state() < VCM::STATE_SECRET_KEY_RECEIVED)
        return nullptr;
    auto *request = new QNetworkRequest(VCM::StdznActivityServiceAPIUrl(path, false, false, true));
    m_connectionManager->addVellHeadersTo(request, false, true, QStringLiteral("GET"), 0, QString(), loginAccessToken(),
                                          9);
    return request;
}

QJsonObject W::createdQuestionIn(const QJsonDocument &list) const
{
    const QString started = startedOf(m_questionJsonBody);
    if (started.isEmpty())
        return {};
    for (const QJsonValue &value : list.array()) {
        const QJsonObject question = value.toObject();
        const QJsonValue ended = question.value(QStringLiteral("ended"));
        if (sameStart(question.value(QStringLiteral("started")).toString(), started)
            && (ended.isNull() || ended.isUndefined())
            && !question.value(QStringLiteral("questionId")).toString().isEmpty())
            return question;
    }
    return {};
}

void W::lookUpCreatedQuestion(LostCreation next)
{
    // One look-up at a time: the answer of an earlier one decides nothing now.
    if (m_lookupReply) {
        disconnect(m_lookupReply, nullptr, this, nullptr);
        m_lookupReply->abort();
        m_lookupReply->deleteLater();
        m_lookupReply = nullptr;
    }
    const std::unique_ptr<QNetworkRequest> request(buildSignedGet(VCM::fillPlaceholders(
        VCM::ACTIVITIES_V2_STDZN_ACTIVITIES_QUESTIONS_GET, {{QStringLiteral(":activityid:"), m_pollActivityId}})));
    if (!request || !m_networkManager) {
        qCCritical(qxCategory).noquote() << "lookUpCreatedQuestion"
                                         << "no request (not signed in)";
        QTimer::singleShot(0, this, [this, next] { handleCreatedQuestionLookedUp(next); });
        return;
    }
    qCDebug(qxCategory).noquote() << "lookUpCreatedQuestion" << scrubbedUrl(request->url());
    logRequestHeaders(request.get());
    // Bounded as the creation itself.
    request->setTransferTimeout(m_questionCreateTimer->interval());
    m_lookupReply = m_networkManager->get(*request);
    connect(
        m_lookupReply, &QNetworkReply::finished, this, [this, next] { handleCreatedQuestionLookedUp(next); },
        Qt::DirectConnection);
}

void W::handleCreatedQuestionLookedUp(LostCreation next)
{
    QNetworkReply *reply = m_lookupReply;
    m_lookupReply = nullptr;
    bool listed = false;
    QJsonObject found;
    if (reply) {
        disconnect(reply, nullptr, this, nullptr);
        const QByteArray body = reply->readAll();
        const QJsonDocument list = QJsonDocument::fromJson(body);
        listed = reply->error() == QNetworkReply::NoError && list.isArray();
        qCDebug(qxCategory).noquote() << "handleCreatedQuestionLookedUp" << networkErrorName(reply->error())
                                      << httpStatus(reply) << body.size() << "bytes";
        if (listed)
            found = createdQuestionIn(list);
        reply->deleteLater();
        if (!listed && next != LostCreation::EndFound && endTaskIfRefusedForToken(reply))
            return;
    }

    if (next == LostCreation::EndFound) {
        if (found.isEmpty()) {
            if (!listed)
                qCCritical(qxCategory).noquote() << "handleCreatedQuestionLookedUp"
                                                 << "questions not listed: a question made may stay open";
            failTask();
        } else {
            endOrphanedQuestion(found.value(QStringLiteral("questionId")).toString());
        }
        return;
    }
    if (m_taskCancelled || m_taskFailed)
        return;
    if (!found.isEmpty()) {
        qCWarning(qxCategory).noquote() << "handleCreatedQuestionLookedUp"
                                        << "the cloud made the question; taking"
                                        << found.value(QStringLiteral("questionId")).toString();
        m_createErrorCount = 0;
        takeCreatedQuestion(found);
        return;
    }
    if (next == LostCreation::SendAgain && listed) {
        handleCreateQuestionAttempt();
        return;
    }
    // Not known whether the cloud made it: the user decides again.
    if (m_createErrorCount == 0)
        ++m_createErrorCount;
    offerCreateRetry();
}

void W::endOrphanedQuestion(const QString &questionId)
{
    const QUrl url =
        VCM::StdznActivityServiceAPIUrl(VCM::fillPlaceholders(VCM::ACTIVITIES_V2_STDZN_QUESTION_END_POST,
                                                              {{QStringLiteral(":questionid:"), questionId}}),
                                        false, false, true);
    const QByteArray body = QByteArrayLiteral("{}");
    const std::unique_ptr<QNetworkRequest> request(
        buildRawRequest(url, QStringLiteral("POST"), body, VCM::MIME_APPLICATION_JSON, loginAccessToken()));
    if (!request || !m_networkManager) {
        qCCritical(qxCategory).noquote() << "endOrphanedQuestion"
                                         << "no request (not signed in):" << questionId << "stays open";
        failTask();
        return;
    }
    qCWarning(qxCategory).noquote() << "endOrphanedQuestion" << questionId;
    request->setTransferTimeout(m_questionCreateTimer->interval());
    m_lookupReply = m_networkManager->post(*request, body);
    connect(
        m_lookupReply, &QNetworkReply::finished, this,
        [this, questionId] {
            QNetworkReply *reply = m_lookupReply;
            m_lookupReply = nullptr;
            if (reply) {
                disconnect(reply, nullptr, this, nullptr);
                if (reply->error() != QNetworkReply::NoError)
                    qCCritical(qxCategory).noquote()
                        << "endOrphanedQuestion" << questionId << "not ended:" << networkErrorName(reply->error())
                        << httpStatus(reply);
                reply->deleteLater();
            }
            failTask();
        },
        Qt::DirectConnection);
}
