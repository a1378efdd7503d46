#include "api/clsVellCourseSession.h"

#include "api/clsVellConnectionManager.h"
#include "api/globalLogText.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"

#include <QDialog>
#include <QMetaEnum>
#include <QPointer>

using VCM = clsVellConnectionManager;

namespace {

// Marks the replies of the start-up chain, so a new start-up request can find
// one still pending on the manager and drop it.
const char kStartupReplyProperty[] = "qxStartupReply";

QString scrubbed(const QJsonDocument &doc)
{
    return scrubbedJson(doc);
}

QString scrubbed(const QJsonObject &object)
{
    return scrubbed(QJsonDocument(object));
}

QString scrubbed(const QJsonArray &array)
{
    return scrubbed(QJsonDocument(array));
}

// Only one start-up reply is ever awaited: one still pending when the next
// start-up request goes out would be read by the wrong stage.
void dropPendingStartupReplies(QNetworkAccessManager &manager)
{
    const auto replies = manager.findChildren<QNetworkReply *>(QString(), Qt::FindDirectChildrenOnly);
    for (QNetworkReply *reply : replies) {
        if (reply->property(kStartupReplyProperty).toBool() && !reply->isFinished()) {
            qCWarning(qxCategory).noquote() << "dropping pending start-up reply" << scrubbedUrl(reply->url());
            reply->disconnect();
            reply->close();
            reply->deleteLater();
        }
    }
}

bool hasMeetingId(const QJsonDocument &doc)
{
    const QJsonValue id = doc.object().value(clsVellCourseSession::JSON_KEY_MEETING_ID);
    return doc.isObject() && id.isString() && !id.toString().isEmpty();
}

// Why a resume stage's answer cannot be read as what the stage asked for;
// empty when it can. A failed request is no "nothing running".
QString unreadableResumeAnswer(int stage, bool isError, const QJsonDocument &doc)
{
    if (isError)
        return QStringLiteral("the request failed");
    const QJsonArray array = doc.array();
    switch (stage) {
    case clsVellCourseSession::INIT_RETRIEVE_CLASS_ACTIVITY_SATUS: {
        if (!doc.isArray())
            return QStringLiteral("the class sections are not a list");
        const QJsonValue first = array.isEmpty() ? QJsonValue(QJsonObject()) : array.at(0);
        const QJsonValue activities = first.toObject().value(QStringLiteral("activities"));
        if (!first.isObject() || !(activities.isUndefined() || activities.isArray()))
            return QStringLiteral("the class section is not one");
        return {};
    }
    case clsVellCourseSession::INIT_RETRIEVE_ACTIVE_ACTIVITIES:
        return doc.isArray() ? QString() : QStringLiteral("the active activities are not a list");
    case clsVellCourseSession::INIT_RETRIEVE_ALL_QUESTIONS:
        return doc.object().value(QStringLiteral("questions")).isArray()
                   ? QString()
                   : QStringLiteral("the questions view holds no questions list");
    case clsVellCourseSession::INIT_RETRIEVE_ALL_QUESTIONS_CONFIDENCES:
        return doc.isArray() ? QString() : QStringLiteral("the confidences are not a list");
    default:
        return {};
    }
}

// The request each resume stage sends, to send it again.
struct ResumeStageRequest
{
    int stage;
    void (clsVellCourseSession::*send)();
};
const ResumeStageRequest kResumeStageRequests[] = {
    {clsVellCourseSession::INIT_RETRIEVE_CLASS_ACTIVITY_SATUS,
     &clsVellCourseSession::handleSendClassActivityStatusRequest},
    {clsVellCourseSession::INIT_RETRIEVE_ACTIVE_ACTIVITIES,
     &clsVellCourseSession::handleGetActiveActivitiesForResumedClass},
    {clsVellCourseSession::INIT_RETRIEVE_ALL_QUESTIONS,
     &clsVellCourseSession::handleGetActivityAllQuestionsForResumedClass},
    {clsVellCourseSession::INIT_RETRIEVE_ALL_QUESTIONS_CONFIDENCES,
     &clsVellCourseSession::handleGetAllQuestionsConfidencesForResumedClass},
};

struct QuizTypeName
{
    const QString *name;
    int quizType;
};

} // namespace

// ---- Start-up requests

void clsVellCourseSession::handleBeginClassUnifiedSession()
{
    m_startRetriedWithNewToken = false;
    sendClassStartWithToken();
}

void clsVellCourseSession::sendClassStartWithToken()
{
    // The stage is set before the wait, so a second start asked meanwhile
    // waits for this one's reply.
    m_initStage = int(m_startClassOption) == 1 ? INIT_RESUME_CLASS : INIT_START_CLASS;
    m_startTimedOut = false;
    if (!accessToken().isEmpty() || !IMainWindow::g_singleton) {
        sendClassStartRequest();
        return;
    }
    qCInfo(qxCategory).noquote() << "class start waits for the page's access token";
    IMainWindow::g_singleton->renewWebLoginAccessToken(this, [this] {
        if (!classStartPending())
            return;
        if (accessToken().isEmpty()) {
            qCCritical(qxCategory).noquote() << "handleBeginClassUnifiedSession"
                                             << "Critical error: no access token from the page, class not started";
            showClassStartFatalError();
            return;
        }
        sendClassStartRequest();
    });
}

void clsVellCourseSession::sendClassStartRequest()
{
    QNetworkRequest request;
    QByteArray method;
    if (m_initStage == INIT_RESUME_CLASS) {
        qCDebug(qxCategory).noquote() << "Resuming existing session"
                                      << "m_meetingId=" << m_meetingId;
        method = QByteArrayLiteral("GET");
        request.setUrl(VCM::MeetingServiceAPIUrl(fillPath(VCM::MEETING_SERVICE_API_ATTENDANCES_GET), false, false));
        addBearerHeaders(request, false, QString::fromLatin1(method), 0);
    } else {
        qCDebug(qxCategory).noquote() << "starting a meeting";
        method = QByteArrayLiteral("POST");
        request.setUrl(VCM::MeetingServiceAPIUrl(fillPath(VCM::MEETING_SERVICE_API_START_POST), false, false));
        addBearerHeaders(request, false, QString::fromLatin1(method), 0);
    }
    logRequest("handleBeginClassUnifiedSession", "classStartRequest", request, true);

    dropPendingStartupReplies(m_networkManager);
    m_startTimedOut = false;
    QNetworkReply *reply = sendRequest(m_networkManager, request, method);
    reply->setProperty(kStartupReplyProperty, true);
    restartNetworkRequestTimer();

    qCDebug(qxCategory).noquote() << "handleBeginClassUnifiedSession" << boolText(reply->isFinished())
                                  << scrubbedUrl(reply->url()) << "requestBody="
                                  << "";
    qCDebug(qxCategory).noquote() << ".flush";
}

// Still the start this wait was for: the class has not been ended or
// started anew meanwhile.
bool clsVellCourseSession::classStartPending() const
{
    return m_initStage == INIT_START_CLASS || m_initStage == INIT_RESUME_CLASS;
}

bool clsVellCourseSession::retryClassStartWithNewToken(QNetworkReply *requestReply)
{
    const int status = requestReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 401 || m_startRetriedWithNewToken || !IMainWindow::g_singleton)
        return false;
    m_startRetriedWithNewToken = true;
    qCWarning(qxCategory).noquote() << "the class start was refused for its token; reading the page's again";
    IMainWindow::g_singleton->renewWebLoginAccessToken(this, [this] {
        if (classStartPending())
            sendClassStartRequest();
    });
    return true;
}

void clsVellCourseSession::sendResumeStageRequest(INIT_STAGE_t stage, const QString &pathTemplate, const char *function,
                                                  const char *requestName)
{
    m_initStage = stage;
    ++m_resumeStageSends;
    QNetworkRequest request(VCM::StdznActivityServiceAPIUrl(fillPath(pathTemplate), false, false, true));
    addSignedHeaders(request, QStringLiteral("GET"), 0, QString(), true);
    logRequest(function, requestName, request, false);
    dropPendingStartupReplies(m_networkManager);
    QNetworkReply *reply = sendRequest(m_networkManager, request, QByteArrayLiteral("GET"));
    reply->setProperty(kStartupReplyProperty, true);
    qCDebug(qxCategory).noquote() << function << boolText(reply->isFinished()) << scrubbedUrl(reply->url());
}

void clsVellCourseSession::handleResumeStageFailure(const QString &why)
{
    const int stage = m_initStage;
    ++m_resumeStageFailures;
    qCWarning(qxCategory).noquote() << "handleResumeStageFailure stage" << stage << why << "failures"
                                    << m_resumeStageFailures;
    if (m_resumeStageFailures <= RESUME_STAGE_QUIET_RETRIES) {
        // The same request once more, unless the chain has moved on (a new
        // start, the class ended) or sent it again meanwhile.
        const quint64 sends = m_resumeStageSends;
        QTimer::singleShot(m_resumeStageRetryPauseMs * m_resumeStageFailures, this, [this, stage, sends] {
            if (m_initStage == stage && m_resumeStageSends == sends)
                resendResumeStage();
        });
        return;
    }
    askToRetryResume();
}

void clsVellCourseSession::resendResumeStage()
{
    for (const ResumeStageRequest &request : kResumeStageRequests) {
        if (request.stage == m_initStage) {
            (this->*request.send)();
            return;
        }
    }
}

void clsVellCourseSession::askToRetryResume()
{
    if (!m_dlgResumeRetry) {
        // Not on the toolbar: a toolbar that waits is disabled, and with it
        // the windows it holds.
        m_dlgResumeRetry = makeRetryDialog("dlgErrorRetryOnTop", tr("Resume class failed"),
                                           tr("Could not load the running class from the server"),
                                           tr("The class and its running question are kept in the cloud. Try again, "
                                              "or cancel to end the class."),
                                           false);
        if (!m_dlgResumeRetry) {
            // Nobody to ask: the start failed.
            giveUpResume(false);
            return;
        }
        connect(m_dlgResumeRetry.data(), SIGNAL(on_clickedRetry()), this, SLOT(handleResumeRetryChosen()));
        connect(m_dlgResumeRetry.data(), SIGNAL(on_clickedCancel()), this, SLOT(handleResumeRetryCancelled()));
    }
    if (m_dlgResumeRetry->isVisible())
        return;
    m_dlgResumeRetry->show();
    m_dlgResumeRetry->raise();
}

void clsVellCourseSession::handleResumeRetryChosen()
{
    qCInfo(qxCategory).noquote() << "handleResumeRetryChosen stage" << m_initStage;
    m_resumeStageFailures = 0;
    resendResumeStage();
}

void clsVellCourseSession::handleResumeRetryCancelled()
{
    qCWarning(qxCategory).noquote() << "handleResumeRetryCancelled stage" << m_initStage;
    giveUpResume(true);
}

void clsVellCourseSession::giveUpResume(bool instructorCancelled)
{
    m_resumeStageFailures = 0;
    if (m_initStage < INIT_RETRIEVE_CLASS_ACTIVITY_SATUS || m_initStage > INIT_RETRIEVE_ALL_QUESTIONS_CONFIDENCES)
        return;
    if (m_isQuizStartFromPusherEvent) {
        // The class runs already: only the other client's quiz is not loaded.
        m_isQuizStartFromPusherEvent = false;
        m_initStage = INIT_COMPLETED;
        return;
    }
    if (!instructorCancelled) {
        qCCritical(qxCategory).noquote() << "giveUpResume"
                                         << "Critical error: the running class could not be loaded, class not resumed";
        showClassStartFatalError();
        return;
    }
    qCWarning(qxCategory).noquote() << "giveUpResume"
                                    << "the running class could not be loaded: the instructor ends it";
    emit on_resumeAbandoned();
}

void clsVellCourseSession::handleSendClassActivityStatusRequest()
{
    sendResumeStageRequest(INIT_RETRIEVE_CLASS_ACTIVITY_SATUS,
                           VCM::ACTIVITIES_V2_STDZN_COURSES_CLASS_ACTIVITY_STATUS_GET,
                           "handleSendClassActivityStatusRequest", "classActivityStatusRequest");
}

void clsVellCourseSession::handleGetActiveActivitiesForResumedClass()
{
    sendResumeStageRequest(INIT_RETRIEVE_ACTIVE_ACTIVITIES, VCM::ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_VIEW_GET,
                           "handleGetActiveActivitiesForResumedClass", "activeActivitiesRequest");
}

void clsVellCourseSession::handleGetActivityAllQuestionsForResumedClass()
{
    sendResumeStageRequest(INIT_RETRIEVE_ALL_QUESTIONS, VCM::ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_QUESTIONS_VIEW_GET,
                           "handleGetActivityAllQuestionsForResumedClass", "activityAllQuestionsRequest");
}

void clsVellCourseSession::handleGetAllQuestionsConfidencesForResumedClass()
{
    sendResumeStageRequest(INIT_RETRIEVE_ALL_QUESTIONS_CONFIDENCES,
                           VCM::ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_QUESTIONS_CONFIDENCES_GET,
                           "handleGetAllQuestionsConfidencesForResumedClass", "allQuestionsConfidencesRequest");
}

void clsVellCourseSession::handleResumeDesktopTimer()
{
    qCDebug(qxCategory).noquote() << "handleResumeDesktopTimer";
    if (IMainWindow::g_singleton)
        IMainWindow::g_singleton->handleResumeDesktopTimer();
}

void clsVellCourseSession::handleResumeReactions()
{
    qCDebug(qxCategory).noquote() << "handleResumeReactions";
    if (m_toolbar)
        m_toolbar->handleResumeReactions();
}

// ---- Reply dispatch

int clsVellCourseSession::convertQuizTypeFromStringToInt(QString quizType)
{
    static const QuizTypeName names[] = {
        {&JSON_VALUE_PRE_CREATED, 1},
        {&JSON_VALUE_QUICK_START, 0},
    };
    for (const QuizTypeName &entry : names) {
        if (quizType == *entry.name)
            return entry.quizType;
    }
    qCWarning(qxCategory).noquote() << "convertQuizTypeFromStringToInt"
                                    << "Unsupported quiz type " + quizType;
    return 0;
}

void clsVellCourseSession::failClassStart(QNetworkReply *requestReply)
{
    qCCritical(qxCategory).noquote() << "handleNetworkRequestCompletion"
                                     << "Critical error: empty response, class not started"
                                     << networkErrorName(requestReply->error());
    showClassStartFatalError();
}

void clsVellCourseSession::showClassStartFatalError()
{
    if (IToolbarEventSink *toolbar = currentToolbar())
        toolbar->handleFatalError(tr("Fatal Error"),
                                  tr("Unexpected response from server attempting to start class. Returning to "
                                     "course list"));
}

void clsVellCourseSession::handleNetworkRequestTimedout()
{
    qCDebug(qxCategory).noquote() << "handleNetworkRequestTimedout";
    m_networkRequestTimer.stop();
    if (m_initStage == INIT_START_CLASS || m_initStage == INIT_RESUME_CLASS) {
        qCCritical(qxCategory).noquote() << "handleNetworkRequestTimedout"
                                         << "Critical error: timed out, class not started";
        // The start is over: a reply arriving after this must not carry on.
        m_startTimedOut = true;
        showClassStartFatalError();
    } else if (m_initStage >= INIT_RETRIEVE_CLASS_ACTIVITY_SATUS && m_initStage <= INIT_END_CLASS) {
        // Later stages carry no time-out of their own.
    } else {
        qCWarning(qxCategory).noquote() << "unexpected init stage:" << m_initStage;
    }
}

void clsVellCourseSession::handleNetworkRequestCompletion(QNetworkReply *requestReply)
{
    if (!requestReply)
        return;
    QPointer<QNetworkReply> reply(requestReply);
    QPointer<clsVellCourseSession> self(this);

    // A start or resume reply that comes after its time-out already showed
    // the fatal error: the class start is over, nothing more happens.
    if (m_startTimedOut && (m_initStage == INIT_START_CLASS || m_initStage == INIT_RESUME_CLASS)) {
        qCWarning(qxCategory).noquote() << "handleNetworkRequestCompletion"
                                        << "late reply after the start timed out, ignored; stage:" << m_initStage
                                        << scrubbedUrl(requestReply->url());
        releaseReply(reply);
        return;
    }

    // A quiz-creation reply belongs to the running class, whatever stage the
    // start chain is in: it neither stops that stage's timer nor is read as
    // that stage's reply.
    const bool isCreateQuizReply = m_createQuizReply && requestReply == m_createQuizReply.data();

    if (!isCreateQuizReply)
        m_networkRequestTimer.stop();
    qCDebug(qxCategory).noquote() << "handleNetworkRequestCompletion" << requestReply->bytesAvailable()
                                  << boolText(requestReply->isReadable()) << networkErrorName(requestReply->error());
    const QByteArray body = requestReply->readAll();
    const QJsonDocument jsonDoc = QJsonDocument::fromJson(body);
    qCDebug(qxCategory).noquote() << "m_initStage: " << m_initStage;
    qCDebug(qxCategory).noquote() << "requestReply->url()=" << scrubbedUrl(requestReply->url());
    qCDebug(qxCategory).noquote() << "replyBody=" << scrubbed(jsonDoc);

    bool isEndQuestion = false;
    bool isError = false;
    const QString url = requestReply->url().toString();
    if (url.endsWith(m_lastPartOfEndActivityApiUrl, Qt::CaseSensitive)) {
        qCDebug(qxCategory).noquote() << QStringLiteral("isEndActivity=%1").arg(1);
    } else if (url.endsWith(m_lastPartOfEndQuestionApiUrl, Qt::CaseSensitive)) {
        isEndQuestion = true;
        qCDebug(qxCategory).noquote() << QStringLiteral("isEndQuestion=%1").arg(1);
    }

    const QJsonValue errorValue = jsonDoc.object().value(QStringLiteral("error"));
    if (errorValue.isObject()) {
        const QJsonObject error = errorValue.toObject();
        qCCritical(qxCategory).noquote() << "handleNetworkRequestCompletion"
                                         << "Critical error: error code:"
                                         << error.value(QStringLiteral("code")).toVariant().toString()
                                         << "desc:" << error.value(QStringLiteral("description")).toString();
        emit on_pollQuestionConfirm(false);
        isError = true;
    }
    if (!self) {
        releaseReply(reply);
        return;
    }

    if (requestReply->error() != QNetworkReply::NoError) {
        qCCritical(qxCategory).noquote() << "handleNetworkRequestCompletion"
                                         << "error code:" << networkErrorName(requestReply->error());
        isError = true;
        if (isEndQuestion) {
            const QString message = jsonDoc.object().value(JSON_KEY_MESSAGE).toString();
            if (message.contains(JSON_VALUE_QUESTION_IS_INACTIVE, Qt::CaseInsensitive)) {
                qCDebug(qxCategory).noquote() << loggedOutsideText(message);
                isError = false;
            }
        }
    }

    // The stages' handling, each as the next step of the chain.
    const auto queue = [this](void (clsVellCourseSession::*step)()) { QTimer::singleShot(0, this, step); };

    const auto startClass = [&] {
        if (isError && retryClassStartWithNewToken(requestReply))
            return;
        if (isError) {
            failClassStart(requestReply);
            return;
        }
        if (body.isEmpty()) {
            emit on_pollQuestionConfirm(false);
            failClassStart(requestReply);
            return;
        }
        qCDebug(qxCategory).noquote() << "INIT_START_CLASS jsonDoc=" << scrubbed(jsonDoc);
        const QJsonObject meeting = jsonDoc.object();
        // A page or an empty object in place of the meeting is no started
        // class: the class would run without a meeting to poll in or to end.
        if (!hasMeetingId(jsonDoc)) {
            qCCritical(qxCategory).noquote() << "handleNetworkRequestCompletion"
                                             << "Critical error: the start answer names no meeting, class not started";
            emit on_pollQuestionConfirm(false);
            if (self)
                showClassStartFatalError();
            return;
        }
        adoptMeetingId(meeting.value(JSON_KEY_MEETING_ID).toString());
        m_classSessionId = m_meetingId;
        m_meetingType = meeting.value(JSON_KEY_MEETING_Type).toString();
        m_meetingName = meeting.value(JSON_KEY_MEETING_NAME).toString();
        m_groupsState = meeting.value(JSON_KEY_GROUPS_STATE).toString();
        qCInfo(qxCategory).noquote() << "start class completed, classSessionId" << m_classSessionId
                                     << "attendanceSessionId" << m_attendanceId;
        emit on_gotClassSessionId(m_classSessionId);
        if (self)
            queue(&clsVellCourseSession::handleContinueStartSession);
    };

    const auto resumeClass = [&] {
        if (isError && retryClassStartWithNewToken(requestReply))
            return;
        if (isError) {
            failClassStart(requestReply);
            return;
        }
        if (body.isEmpty()) {
            emit on_pollQuestionConfirm(false);
            failClassStart(requestReply);
            return;
        }
        qCDebug(qxCategory).noquote() << "INIT_RESUME_CLASS jsonDoc=" << scrubbed(jsonDoc);
        const QJsonArray attendances = jsonDoc.array();
        if (!jsonDoc.isArray()) {
            qCCritical(qxCategory).noquote() << "handleNetworkRequestCompletion" << tr("jsonDoc is not an array.");
        } else if (attendances.isEmpty()) {
            qCDebug(qxCategory).noquote()
                << "handleNetworkRequestCompletion" << tr("attendacesReplyJsonDoc array has no entries.");
        } else if (attendances.size() == 1) {
            setAttendanceId(attendances.at(0).toObject().value(QStringLiteral("attendanceId")).toString());
            qCDebug(qxCategory).noquote() << "attendanceId=" << m_attendanceId;
        } else {
            qCCritical(qxCategory).noquote()
                << "handleNetworkRequestCompletion" << tr("attendacesReplyJsonDoc array has more than one entries.");
        }
        m_classSessionId = m_meetingId;
        qCInfo(qxCategory).noquote() << "Start class completed, classSessionId" << m_classSessionId
                                     << "attendanceSessionId" << m_attendanceId;
        emit on_gotClassSessionId(m_classSessionId);
        if (self)
            queue(&clsVellCourseSession::handleSendClassActivityStatusRequest);
    };

    const auto classActivityStatus = [&] {
        const QJsonArray sections = jsonDoc.array();
        const QJsonArray activities =
            sections.isEmpty() ? QJsonArray() : sections.at(0).toObject().value(QStringLiteral("activities")).toArray();
        if (!jsonDoc.isArray() || activities.isEmpty()) {
            queue(&clsVellCourseSession::handleContinueStartSession);
        } else {
            const QJsonObject activity = activities.at(0).toObject();
            m_activityStatusJsonObj = activity;
            if (activity.contains(JSON_KEY__ID))
                m_activityId = activity.value(JSON_KEY__ID).toString();
            m_isQuizzingResumed = false;
            const QString activityType = activity.value(JSON_KEY_ACTIVITY_TYPE).toString();
            if (activity.contains(JSON_KEY_ACTIVITY_TYPE) && activityType == QLatin1String("QUIZ")) {
                m_quizId = m_activityId;
                m_isQuizzingResumed = true;
                m_sessionType = 3;
            }
            if (activity.contains(JSON_KEY_ACTIVITY_AGGREGATES)) {
                const QJsonObject aggregates = activity.value(JSON_KEY_ACTIVITY_AGGREGATES).toObject();
                m_resumedSessionTotalSubmitted = aggregates.value(JSON_KEY_ACTIVITY_TOTAL_SUBMITTED).toInt();
                m_resumedSessionNumberOfQuestions = aggregates.value(QStringLiteral("totalQuestions")).toInt();
            }
            if (activity.contains(JSON_KEY_NUMBER_OF_QUESTIONS))
                m_resumedSessionNumberOfQuestions = activity.value(JSON_KEY_NUMBER_OF_QUESTIONS).toInt();
            if (activity.contains(JSON_KEY_GROUPS_STATE))
                m_groupsState = activity.value(JSON_KEY_GROUPS_STATE).toString();
            if (activity.contains(QStringLiteral("quizSettings")))
                m_quizType = convertQuizTypeFromStringToInt(activity.value(QStringLiteral("quizSettings"))
                                                                .toObject()
                                                                .value(QStringLiteral("quizType"))
                                                                .toString());
            qCDebug(qxCategory).noquote() << "INIT_RETRIEVE_CLASS_ACTIVITY_SATUS m_activityId=" << m_activityId
                                          << " , activityType=" << activityType;
            qCDebug(qxCategory).noquote()
                << "INIT_RETRIEVE_CLASS_ACTIVITY_SATUS m_isQuizzingResumed=" << boolText(m_isQuizzingResumed)
                << " , m_resumedSessionTotalSubmitted=" << m_resumedSessionTotalSubmitted;
            qCDebug(qxCategory).noquote() << "INIT_RETRIEVE_CLASS_ACTIVITY_SATUS m_resumedSessionNumberOfQuestions="
                                          << m_resumedSessionNumberOfQuestions;
            qCDebug(qxCategory).noquote() << "INIT_RETRIEVE_CLASS_ACTIVITY_SATUS m_groupsState= " << m_groupsState;
            qCDebug(qxCategory).noquote() << "INIT_RETRIEVE_CLASS_ACTIVITY_SATUS m_quizType= " << m_quizType;
            queue(&clsVellCourseSession::handleGetActiveActivitiesForResumedClass);
            if (m_groupsState == QLatin1String("ACTIVE") && m_toolbar) {
                IToolbarEventSink *toolbar = m_toolbar;
                if (QObject *context = dynamic_cast<QObject *>(toolbar))
                    QTimer::singleShot(0, context, [toolbar] { toolbar->updatePresentGroupsCount(); });
            }
        }
        if (!m_isQuizStartFromPusherEvent) {
            QTimer::singleShot(m_resumeRestoreDelayMs, this, &clsVellCourseSession::handleResumeDesktopTimer);
            QTimer::singleShot(m_resumeRestoreDelayMs, this, &clsVellCourseSession::handleResumeReactions);
        }
    };

    const auto activeActivities = [&] {
        const QJsonArray activities = jsonDoc.array();
        if (jsonDoc.isArray() && !activities.isEmpty()) {
            const QJsonObject activity = activities.at(0).toObject();
            m_activityStatusJsonObj = activity;
            m_isQuizzingResumed = false;
            const QString activityIdKey = QStringLiteral("activityId");
            QString activityType;
            if (activity.contains(activityIdKey) && activity.contains(JSON_KEY_ACTIVITY_TYPE)) {
                activityType = activity.value(JSON_KEY_ACTIVITY_TYPE).toString();
                if (activityType == QLatin1String("POLL")) {
                    m_activityId = activity.value(activityIdKey).toString();
                    m_pollActivityId = m_activityId;
                } else if (activityType == QLatin1String("QUIZ")) {
                    m_activityId = activity.value(activityIdKey).toString();
                    m_quizId = m_activityId;
                    m_isQuizzingResumed = true;
                    m_sessionType = 3;
                    if (activity.contains(JSON_KEY_NUMBER_OF_QUESTIONS))
                        m_resumedSessionNumberOfQuestions = activity.value(JSON_KEY_NUMBER_OF_QUESTIONS).toInt();
                    const bool hasAggregates = activity.contains(JSON_KEY_ACTIVITY_AGGREGATES);
                    const QJsonObject aggregates = activity.value(JSON_KEY_ACTIVITY_AGGREGATES).toObject();
                    if (hasAggregates) {
                        m_resumedSessionTotalSubmitted = aggregates.value(JSON_KEY_ACTIVITY_TOTAL_SUBMITTED).toInt();
                        m_resumedSessionNumberOfQuestions = aggregates.value(QStringLiteral("totalQuestions")).toInt();
                    }
                    if (activity.contains(QStringLiteral("quizSettings")))
                        m_quizType = convertQuizTypeFromStringToInt(activity.value(QStringLiteral("quizSettings"))
                                                                        .toObject()
                                                                        .value(QStringLiteral("quizType"))
                                                                        .toString());
                    if (hasAggregates) {
                        emit on_allParticipantsReceivedForResumedClass(
                            m_activityId, m_sessionType, m_activityStatusJsonObj, m_classSessionId, QJsonArray(),
                            aggregates.value(JSON_KEY_ACTIVITY_TOTAL_SUBMITTED).toInt());
                        if (!self)
                            return;
                    }
                }
            }
            qCDebug(qxCategory).noquote()
                << "INIT_RETRIEVE_ACTIVE_ACTIVITIES activeActivityJson=" << scrubbed(activity);
            qCDebug(qxCategory).noquote() << "INIT_RETRIEVE_ACTIVE_ACTIVITIES m_activityId=" << m_activityId;
            qCDebug(qxCategory).noquote() << "INIT_RETRIEVE_ACTIVE_ACTIVITIES activityType=" << activityType;
            qCDebug(qxCategory).noquote() << "INIT_RETRIEVE_ACTIVE_ACTIVITIES m_pollActivityId=" << m_pollActivityId;
            qCDebug(qxCategory).noquote() << "INIT_RETRIEVE_ACTIVE_ACTIVITIES m_resumedSessionNumberOfQuestions="
                                          << m_resumedSessionNumberOfQuestions;
            qCDebug(qxCategory).noquote()
                << "INIT_RETRIEVE_ACTIVE_ACTIVITIES m_isQuizzingResumed=" << boolText(m_isQuizzingResumed)
                << " , m_resumedSessionTotalSubmitted=" << m_resumedSessionTotalSubmitted;
            qCDebug(qxCategory).noquote() << "INIT_RETRIEVE_ACTIVE_ACTIVITIES m_quizId=" << m_quizId;
            qCDebug(qxCategory).noquote() << "INIT_RETRIEVE_ACTIVE_ACTIVITIES m_quizType=" << m_quizType;
        }
        queue(&clsVellCourseSession::handleGetActivityAllQuestionsForResumedClass);
    };

    const auto allQuestions = [&] {
        const QJsonValue questionsValue = jsonDoc.object().value(QStringLiteral("questions"));
        if (jsonDoc.isObject() && questionsValue.isArray()) {
            const QJsonArray questions = questionsValue.toArray();
            qCDebug(qxCategory).noquote()
                << "Activity service: INIT_RETRIEVE_ALL_QUESTIONS questions=" << scrubbed(questions);
            qCDebug(qxCategory).noquote()
                << "Activity service: INIT_RETRIEVE_ALL_QUESTIONS m_activityId=" << m_activityId;
            qCDebug(qxCategory).noquote()
                << "Activity service: INIT_RETRIEVE_ALL_QUESTIONS questions.size()=" << questions.size();
            emit on_activityAllQuestionsReceivedForResumedClass(m_activityId, m_sessionType, m_activityStatusJsonObj,
                                                                m_classSessionId, questions, m_quizType);
            if (!self)
                return;
        }
        if (!m_isQuizzingResumed) {
            queue(&clsVellCourseSession::handleGetAllQuestionsConfidencesForResumedClass);
        } else if (m_isQuizStartFromPusherEvent) {
            // The socket is open already: the quiz of another client is loaded.
            m_initStage = INIT_COMPLETED;
            m_isQuizStartFromPusherEvent = false;
        } else {
            queue(&clsVellCourseSession::handleContinueStartSession);
        }
    };

    const auto allQuestionsConfidences = [&] {
        if (jsonDoc.isArray() || !jsonDoc.isObject() || jsonDoc.object().isEmpty()) {
            const QJsonArray confidences = jsonDoc.array();
            emit on_activityAllQuestionsConfidencesReceivedForResumedClass(
                m_activityId, m_sessionType, m_activityStatusJsonObj, m_classSessionId, confidences);
            if (!self)
                return;
            qCDebug(qxCategory).noquote()
                << "Activity service: INIT_RETRIEVE_ALL_QUESTIONS_CONFIDENCES questions=" << scrubbed(confidences);
            qCDebug(qxCategory).noquote()
                << "Activity service: INIT_RETRIEVE_ALL_QUESTIONS_CONFIDENCES m_activityId=" << m_activityId;
            qCDebug(qxCategory).noquote()
                << "Activity service: INIT_RETRIEVE_ALL_QUESTIONS_CONFIDENCES questions.size()=" << confidences.size();
        }
        queue(&clsVellCourseSession::handleContinueStartSession);
    };

    const int stage = isCreateQuizReply ? INIT_COMPLETED : m_initStage;
    if (stage >= INIT_RETRIEVE_CLASS_ACTIVITY_SATUS && stage <= INIT_RETRIEVE_ALL_QUESTIONS_CONFIDENCES) {
        const QString unreadable = unreadableResumeAnswer(stage, isError, jsonDoc);
        if (!unreadable.isEmpty()) {
            handleResumeStageFailure(unreadable);
            if (reply)
                reply->deleteLater();
            return;
        }
        m_resumeStageFailures = 0;
    }

    switch (stage) {
    case INIT_START_CLASS:
        startClass();
        break;
    case INIT_RESUME_CLASS:
        resumeClass();
        break;
    case INIT_RETRIEVE_CLASS_ACTIVITY_SATUS:
        classActivityStatus();
        break;
    case INIT_RETRIEVE_ACTIVE_ACTIVITIES:
        activeActivities();
        break;
    case INIT_RETRIEVE_ALL_QUESTIONS:
        allQuestions();
        break;
    case INIT_RETRIEVE_ALL_QUESTIONS_CONFIDENCES:
        allQuestionsConfidences();
        break;
    case INIT_COMPLETED:
        handleCompletedStageReply(requestReply, body, jsonDoc, isError, isEndQuestion);
        break;
    case INIT_END_CLASS:
        handleEndClassStageReply(requestReply, body, jsonDoc, isError);
        break;
    default:
        qCWarning(qxCategory).noquote() << "unexpected init stage:" << m_initStage;
        break;
    }

    // Nothing of this dispatcher reads the reply after its stage; a slot of
    // the reply's own (quiz creation, question end) still runs in this
    // emission, so the reply is neither disconnected nor closed here.
    if (reply)
        reply->deleteLater();
}
