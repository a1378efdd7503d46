// A creation whose answer went missing (a gateway time-out, our own time-out,
// a dropped connection) may still have made the poll activity or the question
// in the cloud. Before the creation is offered again, sent again or given up,
// what it may have made is listed: a poll activity of the class that was not
// listed before the creation was sent (the cloud's own ids tell it, whatever
// the clocks say), or the activity's question started with this task's body.
// It is taken as the one created, or ended when the user cancelled, so no
// second one runs beside it and none is left open; a cancel keeps looking for
// a while when the cloud does not answer, then tells the instructor.

#include "api/clsPollingQuestionWorker.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include "api/clsClassEndRequests.h"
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

// The active poll activities of the meeting in a list of the course's class
// sections, in the list's order.
QStringList pollActivitiesIn(const QJsonDocument &sections, const QString &meetingId)
{
    QStringList ids;
    for (const QJsonValue &value : sections.array()) {
        const QJsonObject section = value.toObject();
        // A section of another meeting holds another class's activities.
        const QJsonValue meeting = section.value(QStringLiteral("meetingId"));
        if (!meeting.isUndefined() && meeting.toString() != meetingId)
            continue;
        for (const QJsonValue &listed : section.value(QStringLiteral("activities")).toArray()) {
            const QJsonObject activity = listed.toObject();
            const QString id = activity.value(QStringLiteral("_id")).toString();
            if (activity.value(QStringLiteral("activityType")).toString() == QLatin1String("POLL") && !id.isEmpty())
                ids << id;
        }
    }
    return ids;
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

QStringList W::createdActivitiesIn(const QJsonDocument &sections) const
{
    QStringList made;
    for (const QString &id : pollActivitiesIn(sections, m_classSectionId)) {
        if (!m_activitiesBefore.contains(id))
            made << id;
    }
    return made;
}

void W::noteActivitiesBefore(bool listed, const QJsonDocument &sections)
{
    if (m_taskCancelled || m_taskFailed)
        return;
    if (!listed) {
        // Nothing was sent yet: the user decides, as for a failed creation.
        qCCritical(qxCategory).noquote() << "noteActivitiesBefore"
                                         << "the class's activities could not be listed before the creation";
        ++m_createErrorCount;
        offerCreateRetry();
        return;
    }
    const QStringList before = pollActivitiesIn(sections, m_classSectionId);
    m_activitiesBefore = QSet<QString>(before.begin(), before.end());
    m_activitiesBeforeListed = true;
    qCDebug(qxCategory).noquote() << "noteActivitiesBefore" << before.size() << "poll activities";
    handleCreateActivityPollAttempt();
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
    const QString path = m_activityPollStepActive
                             ? VCM::fillPlaceholders(VCM::ACTIVITIES_V2_STDZN_COURSES_CLASS_ACTIVITY_STATUS_GET,
                                                     {{QStringLiteral(":courseid:"), m_courseId}})
                             : VCM::fillPlaceholders(VCM::ACTIVITIES_V2_STDZN_ACTIVITIES_QUESTIONS_GET,
                                                     {{QStringLiteral(":activityid:"), m_pollActivityId}});
    const std::unique_ptr<QNetworkRequest> request(buildSignedGet(path));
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
    QJsonDocument list;
    QString refusedToken;
    if (reply) {
        disconnect(reply, nullptr, this, nullptr);
        const QByteArray body = reply->readAll();
        list = QJsonDocument::fromJson(body);
        listed = reply->error() == QNetworkReply::NoError && list.isArray();
        qCDebug(qxCategory).noquote() << "handleCreatedQuestionLookedUp" << networkErrorName(reply->error())
                                      << httpStatus(reply) << body.size() << "bytes";
        reply->deleteLater();
        if (!listed && next != LostCreation::EndFound && endTaskIfRefusedForToken(reply))
            return;
        if (!listed)
            refusedToken = clsClassEndRequests::refusedToken(reply);
    }
    if (next == LostCreation::ListBefore) {
        noteActivitiesBefore(listed, list);
        return;
    }
    QStringList foundActivities;
    QJsonObject found;
    if (listed && m_activityPollStepActive)
        foundActivities = createdActivitiesIn(list);
    else if (listed)
        found = createdQuestionIn(list);

    if (next == LostCreation::EndFound) {
        if (!listed) {
            lookAgainBeforeGivingUp(refusedToken);
            return;
        }
        m_orphans.clear();
        for (const QString &activityId : std::as_const(foundActivities))
            m_orphans.append({VCM::fillPlaceholders(VCM::ACTIVITIES_V2_STDZN_ACTIVITY_STOP_POST,
                                                    {{QStringLiteral(":activityid:"), activityId}}),
                              activityId});
        if (!found.isEmpty()) {
            const QString questionId = found.value(QStringLiteral("questionId")).toString();
            m_orphans.append({VCM::fillPlaceholders(VCM::ACTIVITIES_V2_STDZN_QUESTION_END_POST,
                                                    {{QStringLiteral(":questionid:"), questionId}}),
                              questionId});
        }
        endNextOrphan();
        return;
    }
    if (m_taskCancelled || m_taskFailed)
        return;
    if (!foundActivities.isEmpty()) {
        if (foundActivities.size() > 1)
            qCWarning(qxCategory).noquote() << "handleCreatedQuestionLookedUp"
                                            << "more than one poll activity appeared:" << foundActivities.join(',');
        qCWarning(qxCategory).noquote() << "handleCreatedQuestionLookedUp"
                                        << "the cloud made the poll activity; taking" << foundActivities.first();
        m_createErrorCount = 0;
        takeCreatedActivity(foundActivities.first());
        return;
    }
    if (!found.isEmpty()) {
        qCWarning(qxCategory).noquote() << "handleCreatedQuestionLookedUp"
                                        << "the cloud made the question; taking"
                                        << found.value(QStringLiteral("questionId")).toString();
        m_createErrorCount = 0;
        takeCreatedQuestion(found);
        return;
    }
    if (next == LostCreation::SendAgain && listed) {
        if (m_activityPollStepActive)
            handleCreateActivityPollAttempt();
        else
            handleCreateQuestionAttempt();
        return;
    }
    // Not known whether the cloud made it: the user decides again.
    if (m_createErrorCount == 0)
        ++m_createErrorCount;
    offerCreateRetry();
}

void W::lookAgainBeforeGivingUp(const QString &refusedToken)
{
    if (m_taskFailed)
        return;
    if (!refusedToken.isEmpty() && !m_classEnded.load()) {
        // Not a fault of the cloud's: only a sign-in helps, so the class
        // tells the instructor that one ended, and what the creation made
        // is looked for again until one is here (or the cloud takes this
        // one again), while the class runs.
        qCWarning(qxCategory).noquote() << "lookAgainBeforeGivingUp"
                                        << "refused for its token: the sign-in ended; looking again in"
                                        << m_lostCreationEndRetryMs << "ms";
        fromExecutor().publish();
        emit on_refusedForToken(this, refusedToken);
        QTimer::singleShot(m_lostCreationEndRetryMs, this, [this] { lookUpCreatedQuestion(LostCreation::EndFound); });
        return;
    }
    if (--m_endAttemptsLeft > 0) {
        qCWarning(qxCategory).noquote() << "lookAgainBeforeGivingUp"
                                        << "what the lost creation made is not ended yet; looking again in"
                                        << m_lostCreationEndRetryMs << "ms," << m_endAttemptsLeft << "attempts left";
        QTimer::singleShot(m_lostCreationEndRetryMs, this, [this] { lookUpCreatedQuestion(LostCreation::EndFound); });
        return;
    }
    qCCritical(qxCategory).noquote() << "lookAgainBeforeGivingUp"
                                     << "what the lost creation made may stay open; telling the instructor";
    m_leftOpenNoticeShown = true;
    if (sendDialogCommand(leftOpenDialogCommand()))
        return;
    m_leftOpenNoticeShown = false;
    failTask();
}

void W::endNextOrphan()
{
    if (m_orphans.isEmpty()) {
        failTask();
        return;
    }
    const QString path = m_orphans.first().first;
    const QString id = m_orphans.first().second;
    const QUrl url = VCM::StdznActivityServiceAPIUrl(path, false, false, true);
    const QByteArray body = QByteArrayLiteral("{}");
    const std::unique_ptr<QNetworkRequest> request(
        buildRawRequest(url, QStringLiteral("POST"), body, VCM::MIME_APPLICATION_JSON, loginAccessToken()));
    if (!request || !m_networkManager) {
        qCCritical(qxCategory).noquote() << "endNextOrphan"
                                         << "no request (not signed in):" << id << "not ended";
        lookAgainBeforeGivingUp();
        return;
    }
    qCWarning(qxCategory).noquote() << "endNextOrphan" << id;
    request->setTransferTimeout(m_questionCreateTimer->interval());
    m_lookupReply = m_networkManager->post(*request, body);
    connect(
        m_lookupReply, &QNetworkReply::finished, this,
        [this, id] {
            QNetworkReply *reply = m_lookupReply;
            m_lookupReply = nullptr;
            if (!reply)
                return;
            disconnect(reply, nullptr, this, nullptr);
            reply->deleteLater();
            if (reply->error() != QNetworkReply::NoError) {
                qCCritical(qxCategory).noquote()
                    << "endNextOrphan" << id << "not ended:" << networkErrorName(reply->error()) << httpStatus(reply);
                lookAgainBeforeGivingUp(clsClassEndRequests::refusedToken(reply));
                return;
            }
            m_orphans.removeFirst();
            endNextOrphan();
        },
        Qt::DirectConnection);
}

void W::awaitLateCreation(QNetworkReply *reply, bool activityStep)
{
    if (!reply)
        return;
    disconnect(reply, nullptr, this, nullptr);
    if (!reply->isRunning()) {
        reply->deleteLater();
        return;
    }
    ++m_lateCreationsAwaited;
    connect(
        reply, &QNetworkReply::finished, this,
        [this, reply, activityStep] { handleLateCreationAnswered(reply, activityStep); }, Qt::DirectConnection);
    // Bounded: after this the cloud is not heard of it any more.
    QTimer::singleShot(m_lateCreationWaitMs, reply, [reply] {
        if (reply->isRunning())
            reply->abort();
    });
}

void W::handleLateCreationAnswered(QNetworkReply *reply, bool activityStep)
{
    disconnect(reply, nullptr, this, nullptr);
    reply->deleteLater();
    QJsonObject made = QJsonDocument::fromJson(reply->readAll()).object();
    if (!activityStep && made.value(QStringLiteral("question")).isObject())
        made = made.value(QStringLiteral("question")).toObject();
    const QString id =
        reply->error() == QNetworkReply::NoError
            ? made.value(activityStep ? QStringLiteral("activityId") : QStringLiteral("questionId")).toString()
            : QString();
    const bool taken = activityStep ? id == m_pollActivityId : id == m_question.m_questionId;
    qCDebug(qxCategory).noquote() << "handleLateCreationAnswered" << networkErrorName(reply->error())
                                  << httpStatus(reply) << (activityStep ? "activity" : "question") << id
                                  << (taken ? "taken" : "");
    if (!id.isEmpty() && !taken) {
        qCWarning(qxCategory).noquote() << "handleLateCreationAnswered"
                                        << "a timed-out creation made" << (activityStep ? "activity" : "question") << id
                                        << "after all; ending it";
        // Ended on the GUI thread, with retries that outlive this worker.
        fromExecutor().publish();
        emit on_lateCreationMade(this, activityStep, id);
    }
    --m_lateCreationsAwaited;
}

std::unique_ptr<QNetworkRequest> W::buildLateCreationEnd(clsVellConnectionManager *connectionManager, bool activity,
                                                         const QString &id, const QByteArray &body)
{
    if (!connectionManager)
        return nullptr;
    const QString path =
        activity
            ? VCM::fillPlaceholders(VCM::ACTIVITIES_V2_STDZN_ACTIVITY_STOP_POST, {{QStringLiteral(":activityid:"), id}})
            : VCM::fillPlaceholders(VCM::ACTIVITIES_V2_STDZN_QUESTION_END_POST, {{QStringLiteral(":questionid:"), id}});
    return std::unique_ptr<QNetworkRequest>(connectionManager->handleRawRequest(
        VCM::StdznActivityServiceAPIUrl(path, false, false, true), QStringLiteral("POST"), body, true,
        VCM::MIME_APPLICATION_JSON, loginAccessToken()));
}
