#include "api/clsVellCourseSession.h"

#include "api/clsPollingQuestionThread.h"

#include "api/clsVellConnectionManager.h"
#include "api/globalLogText.h"
#include "util/Decision.h"
#include "util/OutsideText.h"
#include "util/qxlog.h"

#include <QDateTime>
#include <QDialog>
#include <QEventLoop>
#include <QJsonParseError>
#include <QTimer>
#include <QMetaEnum>

#include <array>

using VCM = clsVellConnectionManager;

namespace {

// The last "/"-separated section of an endpoint template.
QString lastSection(const QString &endpointTemplate)
{
    return endpointTemplate.section(QLatin1Char('/'), -1);
}

QString withoutPlaceholder(QString text, const QString &placeholder)
{
    return text.remove(placeholder);
}

// One kind of reply that has a slot of its own on the other manager.
struct OtherReplyFragment
{
    const char *logName;
    QString fragment;
};

// Computed on every call, so they follow the endpoint table.
std::array<OtherReplyFragment, 5> otherReplyFragments()
{
    return {{
        {"getMeetingPresentGroupsCountUrl", lastSection(VCM::MEETING_SERVICE_API_PRESENT_GROUP_COUNT_GET)},
        {"getMeetingServiceAttendancesUrl", lastSection(VCM::MEETING_SERVICE_API_ATTENDANCES_GET)},
        {"patchMeetingServiceAttendancesUrl",
         withoutPlaceholder(VCM::MEETING_SERVICE_API_ATTENDANCES_PATCH, QStringLiteral(":attendanceid:"))},
        {"getActivitiesOneQuestionConfidenceUrl",
         withoutPlaceholder(lastSection(VCM::ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_ONE_QUESTION_CONFIDENCE_GET),
                            QStringLiteral(":questionid:"))},
        {"getVotesUrl",
         withoutPlaceholder(lastSection(VCM::ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_ONE_QUESTION_VIEW_GET),
                            QStringLiteral(":questionid:"))},
    }};
}

} // namespace

// ---- Stage INIT_COMPLETED: the quiz sub-stage and the attendance roster

void clsVellCourseSession::handleCompletedStageReply(QNetworkReply *requestReply, const QByteArray &body,
                                                     const QJsonDocument &jsonDoc, bool isError, bool isEndQuestion)
{
    Q_UNUSED(isEndQuestion);
    qCInfo(qxCategory).noquote() << "Already completed, no further action";
    // The creation reply is the one of the attempt in flight, never just any
    // reply that arrives while the sub-stage is set.
    const bool isCreateQuizReply = m_createQuizReply && requestReply == m_createQuizReply.data();
    if (isCreateQuizReply)
        requestReply->setProperty(READ_BODY_PROPERTY, body);
    const bool isRosterReply = m_rosterReply && requestReply == m_rosterReply.data();
    if (isRosterReply)
        m_rosterReply.clear();
    // The sub-stage stays set on a failure: the next attempt's reply is read as its reply.
    if (isError) {
        if (isRosterReply && m_courseAttendanceEnabled)
            rosterNotLoaded("roster refused", &clsVellCourseSession::sendAttendanceRosterRequest);
        return;
    }

    if (isCreateQuizReply) {
        m_initSubStage = INIT_SUB_NONE;
        qCDebug(qxCategory).noquote() << "INIT_SUB_CREATE_QUIZ jsonDoc=" << scrubbedJson(jsonDoc);
        const QJsonObject created = jsonDoc.object();
        if (jsonDoc.isObject() && created.contains(QStringLiteral("activityId"))) {
            m_quizId = created.value(QStringLiteral("activityId")).toVariant().toString();
            m_activityId = m_quizId;
        }
        qCDebug(qxCategory).noquote() << "INIT_SUB_CREATE_QUIZ m_quizId: m_quizId=" << m_quizId;
        return;
    }
    if (!m_courseAttendanceEnabled)
        return;

    const QJsonObject info = jsonDoc.object();
    const QJsonValue id = info.value(JSON_KEY_ID);
    qCDebug(qxCategory).noquote() << "jsonDoc[id].toString()=" << OutsideText::forLog(id.toString());
    qCDebug(qxCategory).noquote() << "jsonDoc[checkedInCount].toInt()="
                                  << info.value(QStringLiteral("checkedInCount")).toInt();
    qCDebug(qxCategory).noquote() << "jsonDoc[notAttendingCount].toInt()="
                                  << info.value(QStringLiteral("notAttendingCount")).toInt();
    qCDebug(qxCategory).noquote() << "jsonDoc[notCheckedInCount].toInt()="
                                  << info.value(QStringLiteral("notCheckedInCount")).toInt();
    qCDebug(qxCategory).noquote() << "jsonDoc[active].toBool()="
                                  << boolText(info.value(QStringLiteral("active")).toBool());
    qCDebug(qxCategory).noquote() << "jsonDoc[geoLocationSuspended].toBool()="
                                  << boolText(info.value(QStringLiteral("geoLocationSuspended")).toBool());
    const QJsonArray participants = info.value(QStringLiteral("participants")).toArray();
    qCDebug(qxCategory).noquote() << "participantSize=" << participants.size();
    if (isRosterReply && !id.isString()) {
        rosterNotLoaded("roster without its id", &clsVellCourseSession::sendAttendanceRosterRequest);
        return;
    }
    if (isRosterReply)
        m_rosterRetry.reset();
    // Only the roster of the attendance that is open now is passed on.
    if (id.isString() && id.toString() == m_attendanceId) {
        emit on_attendanceInfoReceived(id.toString(), jsonDoc);
        qCDebug(qxCategory).noquote() << "emit on_attendanceInfoReceived(id, jsonDoc)";
    }
}

// ---- Replies on the other manager

void clsVellCourseSession::handleOtherNetworkRequestCompletion(QNetworkReply *requestReply)
{
    if (!requestReply)
        return;
    qCDebug(qxCategory).noquote() << "handleOtherNetworkRequestCompletion" << requestReply->bytesAvailable()
                                  << boolText(requestReply->isReadable()) << networkErrorName(requestReply->error());

    const auto fragments = otherReplyFragments();
    for (const OtherReplyFragment &fragment : fragments)
        qCDebug(qxCategory).noquote() << QStringLiteral("%1=%2").arg(QLatin1String(fragment.logName),
                                                                     fragment.fragment);

    const QString url = requestReply->url().toString();
    for (const OtherReplyFragment &fragment : fragments) {
        if (url.contains(fragment.fragment, Qt::CaseSensitive)) {
            // Left unread for the reply's own slot, which also releases it.
            qCDebug(qxCategory).noquote() << "handleOtherNetworkRequestCompletion"
                                          << "the reply will not be handled here";
            return;
        }
    }

    const QByteArray body = requestReply->readAll();
    const QJsonDocument jsonDoc = QJsonDocument::fromJson(body);
    qCDebug(qxCategory).noquote() << "replyBody=" << scrubbedJson(jsonDoc);
    if (m_quizStopReply && requestReply == m_quizStopReply.data())
        requestReply->setProperty(READ_BODY_PROPERTY, body);
    // Nobody else owns a reply that ends here; a slot of its own (the quiz
    // stop) still runs before the deferred delete.
    requestReply->deleteLater();

    const QJsonValue error = jsonDoc.object().value(QStringLiteral("error"));
    if (error.isObject()) {
        const QJsonObject errorObj = error.toObject();
        qCCritical(qxCategory).noquote() << "handleOtherNetworkRequestCompletion"
                                         << "Critical error: error code:"
                                         << errorObj.value(QStringLiteral("code")).toVariant().toString() << "desc:"
                                         << errorObj.value(QStringLiteral("description")).toVariant().toString();
    }
    if (requestReply->error() != QNetworkReply::NoError) {
        qCCritical(qxCategory).noquote() << "handleOtherNetworkRequestCompletion"
                                         << "error code:" << networkErrorName(requestReply->error());
        return;
    }

    qCDebug(qxCategory).noquote() << "requestReply.url()=" << VCM::FilterOutSecurityInfo(url);

    // Questions of a running quiz asked for again after a reconnection.
    if (m_inProgress == ACTIVITY_QUIZ && m_inProgressQuestionType != 0
        && url.contains(QStringLiteral("/questions/view"), Qt::CaseSensitive)) {
        const QJsonValue data = jsonDoc.object().value(QStringLiteral("data"));
        const QJsonValue questionsValue = data.toObject().value(QStringLiteral("questions"));
        if (data.isObject() && questionsValue.isArray()) {
            const QJsonArray questions = questionsValue.toArray();
            qCDebug(qxCategory).noquote()
                << "Activity service: INIT_RETRIEVE_ALL_QUESTIONS questions="
                << VCM::FilterOutSecurityInfo(QJsonDocument(questions)).toJson(QJsonDocument::Compact);
            qCDebug(qxCategory).noquote()
                << "Activity service: INIT_RETRIEVE_ALL_QUESTIONS m_activityId=" << m_activityId;
            qCDebug(qxCategory).noquote()
                << "Activity service: INIT_RETRIEVE_ALL_QUESTIONS questions.size()=" << questions.size();
            emit on_activityAllQuestionsReceivedForQuizzingAfterReconnection(m_activityId, 3, QJsonObject(),
                                                                             m_classSessionId, questions);
        }
    }
}

// ---- Class end

void clsVellCourseSession::handleEndClassUnifiedSession(bool bExitPoll, bool bFromResumeDialog,
                                                        QString meetingIdFromResume)
{
    qCDebug(qxCategory).noquote() << "handleEndClassUnifiedSession" << m_classSessionId;
    m_heartbeatTimer.stop();
    m_pongDeadlineTimer.stop();

    m_isEndFromResumeDialog = bFromResumeDialog;
    if (bFromResumeDialog)
        adoptMeetingId(meetingIdFromResume);
    newClassEnd();
    // A question whose end is on its way is ended first: once its activity
    // has ended the cloud refuses to end it.
    if (m_questionCloseReply && m_questionCloseReply->isRunning())
        m_classEnd->hold();
    m_resumeDecisionAwaitsEnd = bFromResumeDialog;

    // The running poll activity ends before the meeting, and so does a quiz
    // the class left open.
    handleEndPollingActivity();
    endQuizActivityWithClass();

    m_initStage = INIT_END_CLASS;
    // What the class was still asking again for is no longer asked.
    m_rosterRetry.reset();
    m_presentGroupsCountRetry.reset();
    // A retry of a question's or quiz's stop, or of a quiz's creation,
    // offered before the end can no longer be made.
    closeQuestionRetriesOfEndedClass();
    if (m_meetingId.isEmpty()) {
        // No meeting was started (its start failed): there is none to end.
        qCDebug(qxCategory).noquote() << "handleEndClassUnifiedSession"
                                      << "no meeting to end";
        if (m_resumeDecisionAwaitsEnd)
            QTimer::singleShot(0, this, &clsVellCourseSession::continueResumeDecision);
        return;
    }

    const QString path =
        fillPath(VCM::MEETING_SERVICE_API_END_POST,
                 {{QStringLiteral(":meetingid:"), m_meetingId}, {QStringLiteral(":boolean:"), boolText(bExitPoll)}});
    const QUrl url = VCM::MeetingServiceAPIUrl(path, false, true);
    // Built again for every try, with the token of that moment.
    const auto buildEndMeeting = [url] {
        auto request = std::make_unique<QNetworkRequest>(url);
        addBearerHeaders(*request, true, QStringLiteral("POST"), 0);
        return request;
    };
    const QByteArray requestBody;
    logRequest("handleEndClassUnifiedSession", "classStopRequest", *buildEndMeeting(), true);
    qCDebug(qxCategory).noquote() << "requestBody=" << VCM::FilterOutSecurityInfo(requestBody);

    addClassEndRequest(clsClassEndRequests::Kind::MeetingEnd, QByteArrayLiteral("POST"), requestBody, buildEndMeeting);

    // The main window holds back quitting for a moment after a class end.
    if (m_toolbar)
        m_toolbar->setClassEndedTime(QDateTime::currentMSecsSinceEpoch());
}

void clsVellCourseSession::newClassEnd()
{
    // A second end while the first is still held here replaces it.
    if (m_classEnd && m_classEnd->parent() == this)
        delete m_classEnd.data();
    m_classEnd = new clsClassEndRequests(m_courseId, m_meetingId, this);
    m_activitiesEndedWithClass.clear();
    m_classEnd->setRetryDelays(m_classEndRetryFirstMs, m_classEndRetryMaxMs);
    m_classEnd->setTransferTimeout(m_transferTimeoutMs);
    connect(m_classEnd.data(), &clsClassEndRequests::on_requestAnswered, this,
            [this](clsClassEndRequests::Kind kind, bool taken, QNetworkReply::NetworkError error, int,
                   const QByteArray &body) {
                if (kind == clsClassEndRequests::Kind::MeetingEnd)
                    handleEndMeetingAnswer(taken, error, body);
            });
}

void clsVellCourseSession::addClassEndRequest(clsClassEndRequests::Kind kind, const QByteArray &method,
                                              const QByteArray &body, clsClassEndRequests::RequestBuilder build)
{
    // Once taken over, the class end still takes what its class adds late.
    if (!m_classEnd)
        newClassEnd();
    m_classEnd->addRequest(kind, method, body, std::move(build));
}

void clsVellCourseSession::setClassEndRetryDelays(int firstMs, int maxMs)
{
    m_classEndRetryFirstMs = firstMs;
    m_classEndRetryMaxMs = maxMs;
    m_lateQuizCreationEnds.setRetryDelays(firstMs, maxMs);
    if (m_pollingThread)
        m_pollingThread->setLateCreationEndRetryDelays(firstMs, maxMs);
}

void clsVellCourseSession::setLateCreationWaitMs(int ms)
{
    m_lateCreationWaitMs = ms;
    if (m_pollingThread)
        m_pollingThread->setLateCreationEndGiveUpMs(ms);
}

int clsVellCourseSession::lateCreationsPending() const
{
    int pending = m_lateQuizCreationsAwaited + m_lateQuizCreationEnds.pendingCount();
    if (m_createQuizReply && m_createQuizReply->isRunning())
        ++pending;
    if (m_classEnd && m_classEnd->parent() == this)
        pending += m_classEnd->pendingCount();
    for (clsPollingQuestionThread *thread : findChildren<clsPollingQuestionThread *>(Qt::FindDirectChildrenOnly))
        pending += thread->pendingCount();
    return pending;
}

clsClassEndRequests *clsVellCourseSession::takeClassEnd()
{
    if (!m_classEnd || m_classEnd->parent() != this)
        return nullptr;
    m_classEnd->setParent(nullptr);
    return m_classEnd.data();
}

void clsVellCourseSession::handleEndClassStageReply(QNetworkReply *requestReply, const QByteArray &body,
                                                    const QJsonDocument &jsonDoc, bool isError)
{
    Q_UNUSED(body);
    Q_UNUSED(jsonDoc);
    Q_UNUSED(isError);
    // The class end's own requests answer on their own manager; whatever
    // else this one still answers (a late roster) is not the class end.
    qCDebug(qxCategory).noquote() << "handleNetworkRequestCompletion"
                                  << "not the end-meeting reply, ignored:" << scrubbedUrl(requestReply->url());
}

void clsVellCourseSession::handleEndMeetingAnswer(bool taken, QNetworkReply::NetworkError error, const QByteArray &body)
{
    if (taken) {
        const QJsonDocument jsonDoc = QJsonDocument::fromJson(body);
        qCInfo(qxCategory).noquote() << "handleNetworkRequestCompletion"
                                     << "ended class with sectionId"
                                     << jsonDoc.object().value(QStringLiteral("classSessionId")).toVariant().toString();
    } else {
        qCWarning(qxCategory).noquote() << "handleNetworkRequestCompletion"
                                        << "end class failed" << networkErrorName(error);
    }
    // Even after a failed end the toolbar goes on to start the new class;
    // the old meeting's end is tried again meanwhile.
    if (m_resumeDecisionAwaitsEnd)
        continueResumeDecision();
}

void clsVellCourseSession::continueResumeDecision()
{
    if (!m_resumeDecisionAwaitsEnd)
        return;
    m_resumeDecisionAwaitsEnd = false;
    if (m_toolbar)
        m_toolbar->handleDecidedClassResume(Decision::DECIDED_START_NEW_SESSION_AFTER_END_EXISTING_MEETING);
}
