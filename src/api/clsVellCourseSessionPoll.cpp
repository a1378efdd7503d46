// The road of one poll question: started through a question worker, or
// adopted when another client (or the resumed class) runs it; stopped in the
// cloud with a time-out and a retry dialog; and the poll activity ended with
// the class.
#include "api/clsVellCourseSession.h"

#include "api/clsPollingQuestionThread.h"
#include "api/clsVellClassInfo.h"
#include "api/clsPollingQuestionWorker.h"
#include "api/clsQuestionV8.h"
#include "api/clsVellConnectionManager.h"
#include "api/clsVellCourseSettings.h"
#include "api/globalLogText.h"
#include "config/globalStdznApi.h"
#include "util/IRetryDialog.h"
#include "util/NoticePlacement.h"
#include "util/qxlog.h"

#include <QDateTime>
#include <QDialog>
#include <QWidget>
#include <QMetaEnum>

using VCM = clsVellConnectionManager;

namespace {

// {"ended": now in UTC, ISO 8601 with milliseconds and Z}: the older form's
// end body of a question or an activity.
QJsonObject endedNowBody()
{
    QJsonObject body;
    body.insert(QStringLiteral("ended"),
                QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")));
    return body;
}

clsVellCourseSession::SignInAgainHandler &signInAgainHandler()
{
    static clsVellCourseSession::SignInAgainHandler handler;
    return handler;
}

clsVellCourseSession::SignInEndedHandler &signInEndedHandler()
{
    static clsVellCourseSession::SignInEndedHandler handler;
    return handler;
}

constexpr int kHttpUnauthorized = 401;

} // namespace

void clsVellCourseSession::setSignInAgainHandler(SignInAgainHandler handler)
{
    signInAgainHandler() = std::move(handler);
}

void clsVellCourseSession::setSignInEndedHandler(SignInEndedHandler handler)
{
    signInEndedHandler() = std::move(handler);
}

QDialog *clsVellCourseSession::signInEndedDialog() const
{
    return m_dlgSignInEnded.data();
}

void clsVellCourseSession::reportSignInEnded(const char *requestName)
{
    qCWarning(qxCategory).noquote() << "reportSignInEnded" << requestName << "refused for its token: the sign-in ended";
    m_signInEndedToldFor = accessToken();
    if (signInEndedHandler())
        signInEndedHandler()(m_signInEndedToldFor);
    // After End Class the class's end tells what the sign-in holds up.
    if (!signInAgainHandler() || m_initStage == INIT_END_CLASS)
        return;
    if (!m_dlgSignInEnded) {
        m_dlgSignInEnded =
            makeRetryDialog("dlgErrorRetryOnTop", tr("Signed out"), tr("Your sign-in has ended."), QString());
        if (!m_dlgSignInEnded)
            return;
        if (auto *form = dynamic_cast<IRetryDialog *>(m_dlgSignInEnded.data())) {
            form->setRetryBtn(tr("Sign In"), tr("Show the sign-in page"));
        }
        connect(m_dlgSignInEnded.data(), SIGNAL(on_clickedRetry()), this, SLOT(handleSignInAgainChosen()));
    }
    if (m_dlgSignInEnded->isVisible())
        return;
    if (auto *form = dynamic_cast<IRetryDialog *>(m_dlgSignInEnded.data())) {
        form->setCancelBtn(tr("Later"), clsVellClassInfo::isCourseTypeEventStatic ? tr("Go on with the event")
                                                                                  : tr("Go on with the class"));
        form->setDetails(signInEndedDetails());
    }
    qCInfo(qxCategory).noquote() << "telling the instructor:" << signInEndedDetails();
    // Beside the toolbar, whose buttons the class goes on with.
    keepNoticeBeside(m_dlgSignInEnded.data(), dynamic_cast<QWidget *>(m_toolbar));
    m_dlgSignInEnded->show();
    m_dlgSignInEnded->raise();
}

QString clsVellCourseSession::signInEndedDetails() const
{
    // What waits for the sign-in: the running question's stop, if any, and
    // the class's end; an event course runs an event.
    const bool questionRunning = m_inProgressQuestionType != 0;
    const bool poll = questionRunning && m_inProgress.load() == ACTIVITY_POLL;
    const bool quiz = questionRunning && m_inProgress.load() == ACTIVITY_QUIZ;
    if (clsVellClassInfo::isCourseTypeEventStatic) {
        if (poll)
            return tr("The event goes on. Sign in again to stop the poll and end the event.");
        if (quiz)
            return tr("The event goes on. Sign in again to stop the quiz and end the event.");
        return tr("The event goes on. Sign in again to end the event.");
    }
    if (poll)
        return tr("The class goes on. Sign in again to stop the poll and end the class.");
    if (quiz)
        return tr("The class goes on. Sign in again to stop the quiz and end the class.");
    return tr("The class goes on. Sign in again to end the class.");
}

void clsVellCourseSession::reportRefusedForToken(const QString &refusedToken, const char *requestName)
{
    if (refusedToken != accessToken() || refusedToken == m_signInEndedToldFor)
        return;
    reportSignInEnded(requestName);
}

void clsVellCourseSession::handleSignInAgainChosen()
{
    qCInfo(qxCategory).noquote() << "handleSignInAgainChosen";
    if (signInAgainHandler())
        signInAgainHandler()();
}

QDialog *clsVellCourseSession::stopPollRetryDialog() const
{
    return m_dlgStopPollRetry.data();
}

// ---- Starting a poll question

void clsVellCourseSession::handleStartPollingQuestion(int questionType, bool countdownTimer, int timerValue,
                                                      bool isAnonymous, bool isConfidence, int questionNumber,
                                                      QString questionId)
{
    m_pointsCorrectResponse = clsVellCourseSettings::g_lastPointsCorrectResponse;
    m_pointsAnyResponse = clsVellCourseSettings::g_lastPointsAnyResponse;

    // A running activity is left as it is.
    if (m_inProgress.load() != ACTIVITY_NONE) {
        qCDebug(qxCategory).noquote() << "m_inProgress in NOT ACTIVITY_NONE. it is " << m_inProgress.load();
    } else {
        onHandleStartPolling(ACTIVITY_POLL);
        if (m_sessionState.load() < 0) {
            qCCritical(qxCategory).noquote() << "Critical error: cannot start polling question, socket open failed";
            emit on_pollQuestionConfirm(false);
            return;
        }
    }

    m_inProgressQuestionNumber = questionNumber;
    m_inProgressQuestionType = questionType;
    m_respondentCount = 0;
    QPointer<clsVellCourseSession> self(this);
    emit on_respondentCountReset(questionType);
    if (!self)
        return;

    auto *worker = new clsPollingQuestionWorker();
    worker->setQuestionNumber(questionNumber);
    worker->setQuestionType(questionType);
    worker->setCountdownEnabled(countdownTimer);
    worker->setCountdownSeconds(timerValue);
    worker->setAnonymous(isAnonymous);
    worker->setConfidenceRating(isConfidence);
    worker->setImageId(questionId);

    // Later questions go into the class's poll activity.
    if (questionNumber > 1) {
        if (!m_pollActivityId.isEmpty() && m_pollActivityId != m_activityId)
            m_activityId = m_pollActivityId;
        worker->setLatestActivityId(m_activityId);
        worker->setPollActivityId(m_pollActivityId);
    }

    worker->setClassSectionId(m_classSessionId);
    worker->setCourseId(m_courseId);
    worker->setLastPointsCorrectResponse(m_pointsCorrectResponse);
    worker->setLastPointsAnyResponse(m_pointsAnyResponse);
    worker->setScreenShotQueue(m_screenShotQueue);
    worker->setConnectionManager(connectionManager());
    worker->setCourseSession(this);
    worker->setConnectionState(&m_sessionState, m_classSessionId);
    worker->setLateCreationWaitMs(m_lateCreationWaitMs);

    if (m_pollingThread) {
        m_pollingThread->startWorker(worker);
        return;
    }
    qCCritical(qxCategory).noquote() << "Critical error: no polling thread, discarding worker object";
    worker->deleteLater();
    emit on_pollQuestionConfirm(false);
}

void clsVellCourseSession::handlePollingWorkerStatus(clsPollingQuestionWorker *worker, int workerStatus)
{
    qCWarning(qxCategory).noquote() << "polling worker status for" << (worker ? worker->getTaskId() : QString())
                                    << workerStatus;
    const bool signedOut = workerStatus == clsPollingQuestionWorker::WORKER_STATUS_SIGNED_OUT;
    if (workerStatus != clsPollingQuestionWorker::WORKER_STATUS_FAILED && !signedOut)
        return;
    qCCritical(qxCategory).noquote() << "Critical error: clsPollingQuestionWorker::WORKER_STATUS_FAILED";
    if (m_inProgress.load() == ACTIVITY_POLL || m_inProgress.load() == ACTIVITY_QUIZ) {
        m_inProgress = ACTIVITY_NONE;
        m_inProgressQuestionType = 0;
    }
    QPointer<clsVellCourseSession> self(this);
    if (worker && worker->isQuizWorker())
        emit on_quizzingQuestionConfirm(false);
    else
        emit on_pollQuestionConfirm(false);
    if (self && signedOut)
        reportSignInEnded("questions");
}

void clsVellCourseSession::handleCompletedPollingWorker(clsPollingQuestionWorker *worker)
{
    Q_UNUSED(worker);
}

void clsVellCourseSession::handleQuestionCreated(clsQuestionV8 *question, QString imageId)
{
    if (!question) {
        qCCritical(qxCategory).noquote() << "handleQuestionCreated"
                                         << "no question";
        return;
    }
    qCDebug(qxCategory).noquote() << "handleQuestionCreated" << scrubbedJson(question->toJsonDoc()) << imageId;
    if (endedWithClass(question->m_activityId, question->m_questionId))
        return;

    m_questionNumber = question->m_questionNumber;
    m_questionId = question->m_questionId;
    m_questionType = question->m_questionType;
    m_questionName = question->m_questionName;
    m_hasQuestionName = question->m_hasQuestionName;
    m_imageId = imageId;

    QPointer<clsVellCourseSession> self(this);
    const QString newActivityId = question->m_activityId;
    const QString newSessionId = question->m_sessionId;
    if (!newActivityId.isEmpty() && newActivityId != m_activityId) {
        qCDebug(qxCategory).noquote() << "handleQuestionCreated"
                                      << "new activityId:" << newActivityId << "was:" << m_activityId;
        m_activityId = newActivityId;
        emit on_gotActivityId(newActivityId);
        if (!self)
            return;
    }

    m_activityId = newActivityId;
    m_pollActivityId = m_activityId;
    m_sessionId = newSessionId;
    qCDebug(qxCategory).noquote() << "m_activityId=" << m_activityId << ", m_sessionId=" << m_sessionId;

    emit on_pollQuestionConfirm(true);
    if (!self)
        return;

    emit on_pollQuestionDataPreUpload(m_questionNumber, m_questionId, m_questionType, imageId);
    if (!self)
        return;
    qCDebug(qxCategory).noquote() << "m_questionId=" << m_questionId << ", m_questionType=" << m_questionType;

    announcePollAndCollectVotes();
}

// ---- Adopting a poll that runs already

void clsVellCourseSession::handlePollStartedForResumedSession(QString sessionId, int questionType, int questionNumber,
                                                              QString questionId)
{
    setRunningPollQuestion(questionType, questionNumber, questionId);
    m_sessionId = sessionId;

    adoptRunningPoll();
}

void clsVellCourseSession::handlePollStartedOnPusherEvent(QString sessionId, QString activityId, int questionType,
                                                          int questionNumber, QString questionId)
{
    Q_UNUSED(sessionId);
    setRunningPollQuestion(questionType, questionNumber, questionId);
    m_respondentCount = 0;
    if (!activityId.isEmpty()) {
        m_pollActivityId = activityId;
        m_activityId = activityId;
    }
    adoptRunningPoll();
}

void clsVellCourseSession::setRunningPollQuestion(int questionType, int questionNumber, const QString &questionId)
{
    m_questionNumber = questionNumber;
    m_questionId = questionId;
    m_questionType = questionType;
    // A poll adopted from elsewhere has no screenshot of ours and no name
    // from a creation reply: the last own poll's must not stay current.
    m_imageId.clear();
    m_questionName.clear();
    m_hasQuestionName = false;
    m_inProgress = ACTIVITY_POLL;
    m_inProgressQuestionNumber = questionNumber;
    m_inProgressQuestionType = questionType;
}

void clsVellCourseSession::adoptRunningPoll()
{
    qCDebug(qxCategory).noquote() << "m_activityId=" << m_activityId << ", m_sessionId=" << m_sessionId;
    qCDebug(qxCategory).noquote() << "m_questionNumber=" << m_questionNumber << ", m_questionId=" << m_questionId
                                  << ", m_questionType=" << m_questionType;
    QPointer<clsVellCourseSession> self(this);
    emit on_pollQuestionConfirm(true);
    if (!self)
        return;
    qCDebug(qxCategory).noquote() << "m_questionId=" << m_questionId << ", m_questionType=" << m_questionType;
    announcePollAndCollectVotes();
}

void clsVellCourseSession::announcePollAndCollectVotes()
{
    QPointer<clsVellCourseSession> self(this);
    adoptMeetingId(m_classSessionId);
    // Without the class's attendance the clickers' votes would name none: it
    // is asked for, and the votes still waiting take it once it comes.
    if (m_attendanceId.isEmpty() && !m_getAttendancesReply)
        handleRequestAttendanceId();
    emit on_startPollingQuestion(m_courseId, m_meetingId, m_activityId, m_attendanceId, m_questionId,
                                 uint(m_questionType), m_sessionId);
    if (!self)
        return;
    startVoteCollection();
}

// ---- Stopping the question

void clsVellCourseSession::handleStopPollingQuestion()
{
    m_questionCloseRetryCount = 0;
    m_stopRefusedForSignIn = false;
    m_questionEndHandedToClassEnd = false;
    ++m_questionStopCount;

    if (m_inProgressQuestionType == 0) {
        qCWarning(qxCategory).noquote() << "Ending question #" << m_inProgressQuestionNumber
                                        << "but no apparent question active";
    } else if (m_activityId.isEmpty() || m_questionId.isEmpty()) {
        // Nothing to end in the cloud.
        qCDebug(qxCategory).noquote() << "m_activityId or m_questionId is empty: m_activityId=" << m_activityId
                                      << ", m_questionId=" << m_questionId;
        if (m_questionCloseTimer.isActive())
            m_questionCloseTimer.stop();
        m_inProgress = ACTIVITY_NONE;
        m_inProgressQuestionType = 0;
        emit on_pollQuestionStopConfirm(true);
        return;
    } else {
        if (globalStdznApiReady) {
            m_questionCloseJsonBody = QJsonObject();
            qCDebug(qxCategory).noquote() << "jsonDoc=" << compactJson(m_questionCloseJsonBody);
            qCDebug(qxCategory).noquote() << "requestBody=" << compactJson(m_questionCloseJsonBody);
            const QUrl url = VCM::StdznActivityServiceAPIUrl(fillPath(VCM::ACTIVITIES_V2_STDZN_QUESTION_END_POST),
                                                             false, false, true);
            clsVellConnectionManager *manager = connectionManager();
            m_questionCloseRequest.reset(manager ? manager->handleRawRequest(
                                             url, QStringLiteral("POST"), compactJson(m_questionCloseJsonBody).toUtf8(),
                                             true, VCM::MIME_APPLICATION_JSON, accessToken())
                                                 : nullptr);
            if (m_questionCloseRequest)
                logRequest("handleStopPollingQuestion", "questionCloseRequest", *m_questionCloseRequest, false);
        } else {
            m_questionCloseRequest = std::make_unique<QNetworkRequest>(
                VCM::ActivityServiceAPIUrl(fillPath(VCM::ACTIVITIES_V2_QUESTION_END_PATCH), false, false));
            qCDebug(qxCategory).noquote()
                << "questionCloseRequest->url()=" << scrubbedUrl(m_questionCloseRequest->url());
            m_questionCloseJsonBody = endedNowBody();
            const QByteArray body = compactJson(m_questionCloseJsonBody).toUtf8();
            if (clsVellConnectionManager *manager = connectionManager())
                manager->addVellHeadersTo(m_questionCloseRequest.get(), true, true, QStringLiteral("PATCH"),
                                          body.size(), VCM::MIME_APPLICATION_JSON, QString(), 9);
        }
        QPointer<clsVellCourseSession> self(this);
        handleClosePollingQuestionAttempt();
        if (!self)
            return;
    }

    emit on_pollQuestionStopRequested(m_questionId);
}

void clsVellCourseSession::handleClosePollingQuestionAttempt()
{
    if (m_questionCloseRequest)
        logRequest("handleClosePollingQuestionAttempt", "m_questionCloseRequest", *m_questionCloseRequest, false);
    releaseQuestionCloseReply();

    if (globalStdznApiReady) {
        m_questionCloseJsonBody = QJsonObject();
        qCDebug(qxCategory).noquote() << "jsonDoc=" << compactJson(m_questionCloseJsonBody);
        qCDebug(qxCategory).noquote() << "requestBody=" << compactJson(m_questionCloseJsonBody);
        if (m_questionCloseRequest) {
            qCDebug(qxCategory).noquote()
                << "m_questionCloseRequest->url()=" << scrubbedUrl(m_questionCloseRequest->url());
            m_questionCloseReply = sendRequest(m_networkManager, *m_questionCloseRequest, QByteArrayLiteral("POST"),
                                               compactJson(m_questionCloseJsonBody).toUtf8());
        }
    } else if (m_questionCloseRequest) {
        qCDebug(qxCategory).noquote() << "m_questionCloseJsonBody=" << compactJson(m_questionCloseJsonBody);
        qCDebug(qxCategory).noquote() << "jsonDoc=" << compactJson(m_questionCloseJsonBody);
        qCDebug(qxCategory).noquote() << "requestBoby=" << compactJson(m_questionCloseJsonBody);
        m_questionCloseReply = sendRequest(m_networkManager, *m_questionCloseRequest, QByteArrayLiteral("PATCH"),
                                           compactJson(m_questionCloseJsonBody).toUtf8());
    }

    if (m_questionCloseTimer.isActive())
        m_questionCloseTimer.stop();

    if (m_questionCloseReply) {
        m_questionCloseTimer.start();
        connect(m_questionCloseReply.data(), &QNetworkReply::finished, this,
                &clsVellCourseSession::handleCloseQuestionCompleted);
        connect(m_questionCloseReply.data(), &QNetworkReply::errorOccurred, this,
                &clsVellCourseSession::handleCloseQuestionFailure);
        return;
    }
    // Nothing was sent (the REST core is not signed in): the stop failed now,
    // not when a time-out nothing can end runs out.
    qCCritical(qxCategory).noquote() << "void clsVellCourseSession::handleClosePollingQuestionAttempt()"
                                     << "m_questionCloseReply is NULL";
    ++m_questionCloseRetryCount;
    QTimer::singleShot(0, this, [this, stop = m_questionStopCount] {
        if (stop != m_questionStopCount)
            return;
        QPointer<clsVellCourseSession> self(this);
        emit on_pollQuestionStopConfirm(false);
        if (self)
            handleCloseQuestionRetry();
    });
}

void clsVellCourseSession::handleCloseQuestionCompleted()
{
    if (m_questionCloseTimer.isActive())
        m_questionCloseTimer.stop();

    if (m_questionCloseReply) {
        QByteArray body;
        if (m_questionCloseReply->bytesAvailable() > 0) {
            body = m_questionCloseReply->readAll();
            qCDebug(qxCategory).noquote() << "handleCloseQuestionCompleted"
                                          << " " << loggedOutsideText(body);
        }
        const QJsonDocument jsonDoc = QJsonDocument::fromJson(body);
        qCDebug(qxCategory).noquote() << "handleCloseQuestionCompleted"
                                      << "jsonDoc=" << scrubbedJson(jsonDoc);
        handQuestionEndToClassEnd();
        releaseQuestionCloseReply();
    } else {
        qCDebug(qxCategory).noquote() << "m_questionCloseReply is NULL";
    }

    // A failure of this stop was counted: the retry follows the toolbar's
    // news, queued first so that a stop sent on that news is not its own.
    if (m_questionCloseRetryCount != 0) {
        queueRetryOfStop(m_questionStopCount, &clsVellCourseSession::handleCloseQuestionRetry);
        emit on_pollQuestionStopConfirm(false);
        return;
    }

    m_inProgress = ACTIVITY_NONE;
    m_inProgressQuestionType = 0;
    QPointer<clsVellCourseSession> self(this);
    emit on_pollQuestionStopConfirm(true);
    if (!self)
        return;
    emit on_pollQuestionSuccessfullyStopped(m_questionId);
}

void clsVellCourseSession::handleCloseQuestionFailure(QNetworkReply::NetworkError code)
{
    if (m_questionCloseTimer.isActive())
        m_questionCloseTimer.stop();

    const QByteArray body = m_questionCloseReply ? m_questionCloseReply->readAll() : QByteArray();
    const QJsonDocument replyJsonDoc = QJsonDocument::fromJson(body);
    qCDebug(qxCategory).noquote()
        << "void clsVellCourseSession::handleCloseQuestionFailure(QNetworkReply::NetworkError)"
        << "replyJsonDoc=" << scrubbedJson(replyJsonDoc);

    // Already ended in the cloud: the reply's finished completes the stop.
    const QString message = replyJsonDoc.object().value(JSON_KEY_MESSAGE).toString();
    if (message.contains(JSON_VALUE_QUESTION_IS_INACTIVE, Qt::CaseInsensitive)) {
        qCDebug(qxCategory).noquote()
            << "void clsVellCourseSession::handleCloseQuestionFailure(QNetworkReply::NetworkError)" << message;
        return;
    }

    qCCritical(qxCategory).noquote() << "Question stop FAILED:" << networkErrorName(code);
    if (m_questionCloseReply
        && m_questionCloseReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == kHttpUnauthorized)
        m_stopRefusedForSignIn = true;
    // The reply's finished, which may come a moment later, tells the toolbar
    // and queues the retry: a retry run before it would drop the reply.
    ++m_questionCloseRetryCount;
}

void clsVellCourseSession::handleCloseQuestionTimedout()
{
    m_questionCloseTimer.stop();
    qCCritical(qxCategory).noquote() << "Question stop FAILED: timed out";
    ++m_questionCloseRetryCount;
    handQuestionEndToClassEnd();
    // Aborted: a late answer to it must not end, or fail, a later stop.
    releaseQuestionCloseReply();
    queueRetryOfStop(m_questionStopCount, &clsVellCourseSession::handleCloseQuestionRetry);
    emit on_pollQuestionStopConfirm(false);
}

// A retry runs after the failure's confirm, which lets the toolbar stop
// again: a stop sent in between (the count moved on) is not its to undo.
void clsVellCourseSession::queueRetryOfStop(const quint64 &stops, void (clsVellCourseSession::*retry)())
{
    QTimer::singleShot(0, this, [this, &stops, stop = stops, retry] {
        if (stop == stops)
            (this->*retry)();
    });
}

bool clsVellCourseSession::retryGoneWithClass(const char *where, const char *what) const
{
    if (m_initStage != INIT_END_CLASS)
        return false;
    // The class end ends what the class left open.
    qCWarning(qxCategory).noquote() << where << what << "failed after its class ended; not offered again";
    return true;
}

void clsVellCourseSession::closeQuestionRetriesOfEndedClass()
{
    for (QDialog *dialog : {m_dlgStopPollRetry.data(), m_dlgStopQuizRetry.data(), m_dlgCreateQuizRetry.data()}) {
        if (!dialog || !dialog->isVisible())
            continue;
        qCWarning(qxCategory).noquote() << "closeQuestionRetriesOfEndedClass" << dialog->metaObject()->className()
                                        << "a failed request of the ended class is no longer offered again";
        dialog->setResult(QDialog::Rejected);
        dialog->hide();
    }
    // The quiz's creation is given up once the class end's work is done.
    if (m_dlgCreateQuizRetry)
        QMetaObject::invokeMethod(this, "handleCreateQuizRetryAnswered", Qt::QueuedConnection);
    // The poll stop's wait reads the result and ends as a Cancel.
    if (m_retryWaitRunning)
        m_retryEventLoop->exit(0);
}

void clsVellCourseSession::handleCloseQuestionRetry()
{
    releaseQuestionCloseReply();

    // One dialog, one wait at a time.
    if (m_retryWaitRunning || (m_dlgStopPollRetry && m_dlgStopPollRetry->isVisible()))
        return;
    if (retryGoneWithClass("handleCloseQuestionRetry", "the question's end")) {
        handQuestionEndToClassEnd();
        m_questionCloseRequest.reset();
        if (m_questionCloseTimer.isActive())
            m_questionCloseTimer.stop();
        return;
    }
    if (m_stopRefusedForSignIn) {
        // Trying again with the same token cannot help: the poll goes on
        // until the instructor has signed in and stops it again.
        m_questionCloseRequest.reset();
        if (m_questionCloseTimer.isActive())
            m_questionCloseTimer.stop();
        reportSignInEnded("end-question");
        return;
    }
    if (!m_dlgStopPollRetry) {
        // Without a dialog nobody can choose Retry: the stop ends as a Cancel.
        qCCritical(qxCategory).noquote() << "handleCloseQuestionRetry"
                                         << "no retry dialog";
        m_questionCloseRequest.reset();
        return;
    }

    // The wait runs a nested event loop: timers, replies and live events
    // go on meanwhile, and this object may be deleted before it returns.
    keepNoticeBeside(m_dlgStopPollRetry.data(), dynamic_cast<QWidget *>(m_toolbar));
    m_dlgStopPollRetry->show();
    m_dlgStopPollRetry->raise();
    QPointer<clsVellCourseSession> self(this);
    QEventLoop *loop = m_retryEventLoop;
    m_retryWaitRunning = true;
    loop->exec();
    if (!self) {
        // The destructor left the loop to this frame.
        delete loop;
        return;
    }
    m_retryWaitRunning = false;

    const int result = m_dlgStopPollRetry ? m_dlgStopPollRetry->result() : 0;
    if (result > 0 && m_initStage != INIT_END_CLASS) {
        handleStopPollingQuestion();
    } else {
        // The poll stays in progress. The user gave up this stop: a close
        // time-out still pending must not bring the dialog back.
        m_questionCloseRequest.reset();
        if (m_questionCloseTimer.isActive())
            m_questionCloseTimer.stop();
    }
}

void clsVellCourseSession::handleDlgErrorRetryRetryClicked()
{
    m_retryEventLoop->exit(0);
}

void clsVellCourseSession::handleDlgErrorRetryCancelClicked()
{
    m_retryEventLoop->exit(0);
}

void clsVellCourseSession::releaseQuestionCloseReply()
{
    releaseReply(m_questionCloseReply);
    // The question's end was answered, timed out or dropped: a class end
    // waiting for it goes on.
    if (m_classEnd)
        m_classEnd->releaseHold();
}

void clsVellCourseSession::handlePollQuestionStopOnPusherEvent()
{
    qCDebug(qxCategory).noquote() << "void clsVellCourseSession::handlePollQuestionStopOnPusherEvent()";
    m_inProgress = ACTIVITY_NONE;
    m_inProgressQuestionType = 0;
    QPointer<clsVellCourseSession> self(this);
    emit on_pollQuestionStopConfirm(true);
    if (!self)
        return;
    emit on_pollQuestionSuccessfullyStopped(m_questionId);
}

// ---- Ending the poll activity with the class

void clsVellCourseSession::handleEndPollingActivity()
{
    qCDebug(qxCategory).noquote() << "handleEndPollingActivity";
    if (!m_activityId.isEmpty()) {
        if (!m_pollActivityId.isEmpty() && m_pollActivityId != m_activityId)
            m_activityId = m_pollActivityId;
        qCDebug(qxCategory).noquote() << "handleEndPollingActivity" << m_classSessionId;
        addActivityEndToClassEnd(m_activityId);
    }
    // A poll activity whose question was never created ends too.
    for (const QString &made : std::as_const(m_pollActivitiesMade))
        addActivityEndToClassEnd(made);
}

void clsVellCourseSession::handlePollActivityMade(QString activityId)
{
    if (activityId.isEmpty() || m_pollActivitiesMade.contains(activityId))
        return;
    qCDebug(qxCategory).noquote() << "handlePollActivityMade" << activityId;
    m_pollActivitiesMade.append(activityId);
    // Made after End Class: ended as it is heard of.
    endedWithClass(activityId, QString());
}

void clsVellCourseSession::handleLateRequestRefusedForToken(QString token)
{
    if (m_initStage == INIT_END_CLASS) {
        // The class end tells its own refusals; the late request is tried
        // again with each sign-in the application gets.
        qCWarning(qxCategory).noquote() << "handleLateRequestRefusedForToken"
                                        << "a request of the ended class was refused for its token";
        return;
    }
    reportRefusedForToken(token, "lost creation");
}

void clsVellCourseSession::addActivityEndToClassEnd(const QString &activityId)
{
    if (m_activitiesEndedWithClass.contains(activityId))
        return;
    // Sent with the meeting's end, and again until the cloud takes it; each
    // try is built anew with the token of that moment.
    m_activitiesEndedWithClass.insert(activityId);
    ActivityEnd end = activityEnd(activityId);
    addClassEndRequest(clsClassEndRequests::Kind::ActivityEnd, end.method, end.body, std::move(end.build));
}

clsVellCourseSession::ActivityEnd clsVellCourseSession::activityEnd(const QString &activityId) const
{
    const QList<QPair<QString, QString>> activity{{QStringLiteral(":activityid:"), activityId}};
    if (globalStdznApiReady) {
        const QByteArray requestBody("{}");
        qCDebug(qxCategory).noquote() << "jsonObj=" << compactJson(QJsonObject());
        qCDebug(qxCategory).noquote() << "requestBody=" << QString::fromUtf8(requestBody);
        const QUrl url = VCM::StdznActivityServiceAPIUrl(
            fillPath(VCM::ACTIVITIES_V2_STDZN_ACTIVITY_STOP_POST, activity), false, false, true);
        return {QByteArrayLiteral("POST"), requestBody, signedPostBuilder(url, requestBody, "activityStopRequest")};
    }

    const QUrl url =
        VCM::ActivityServiceAPIUrl(fillPath(VCM::ACTIVITIES_V2_ACTIVITY_STOP_PATCH, activity), false, false);
    const QByteArray requestBody = compactJson(endedNowBody()).toUtf8();
    qCDebug(qxCategory).noquote() << "requestBody=" << QString::fromUtf8(requestBody);
    return {QByteArrayLiteral("PATCH"), requestBody, [url, requestBody] {
                auto request = std::make_unique<QNetworkRequest>(url);
                if (clsVellConnectionManager *manager = connectionManager())
                    manager->addVellHeadersTo(request.get(), true, true, QStringLiteral("PATCH"), requestBody.size(),
                                              VCM::MIME_APPLICATION_JSON, QString(), 9);
                logRequest("handleEndPollingActivity", "activityStopRequest", *request, false);
                return request;
            }};
}

clsClassEndRequests::RequestBuilder
clsVellCourseSession::signedPostBuilder(const QUrl &url, const QByteArray &requestBody, const char *name)
{
    return [url, requestBody, name]() -> std::unique_ptr<QNetworkRequest> {
        clsVellConnectionManager *manager = connectionManager();
        if (!manager)
            return nullptr;
        std::unique_ptr<QNetworkRequest> request(manager->handleRawRequest(
            url, QStringLiteral("POST"), requestBody, true, VCM::MIME_APPLICATION_JSON, accessToken()));
        if (request)
            logRequest("handleEndPollingActivity", name, *request, false);
        return request;
    };
}

void clsVellCourseSession::endQuizActivityWithClass()
{
    // A quiz still running, or whose stop the cloud never took, ends with
    // the class: the poll activity's end above is another activity's.
    if (m_openQuizActivityId.isEmpty() || m_openQuizActivityId == m_activityId)
        return;
    qCDebug(qxCategory).noquote() << "endQuizActivityWithClass" << m_openQuizActivityId;
    addActivityEndToClassEnd(m_openQuizActivityId);
}

void clsVellCourseSession::addQuestionEndToClassEnd(const QString &questionId)
{
    if (questionId.isEmpty() || !globalStdznApiReady)
        return;
    const QByteArray requestBody("{}");
    const QUrl url = VCM::StdznActivityServiceAPIUrl(
        fillPath(VCM::ACTIVITIES_V2_STDZN_QUESTION_END_POST, {{QStringLiteral(":questionid:"), questionId}}), false,
        false, true);
    addClassEndRequest(clsClassEndRequests::Kind::QuestionEnd, QByteArrayLiteral("POST"), requestBody,
                       signedPostBuilder(url, requestBody, "questionEndRequest"));
}

// The class ended while its question's end failed: no stop of the gone
// toolbar tries it again, so the class's end does, ahead of the activity's
// end it holds (once the activity has ended the cloud refuses to end it).
void clsVellCourseSession::handQuestionEndToClassEnd()
{
    if (m_initStage != INIT_END_CLASS || m_questionCloseRetryCount == 0 || m_questionEndHandedToClassEnd)
        return;
    m_questionEndHandedToClassEnd = true;
    qCWarning(qxCategory).noquote() << "the question's end failed after its class ended: the class's end retries it";
    addQuestionEndToClassEnd(m_questionId);
}

bool clsVellCourseSession::endedWithClass(const QString &activityId, const QString &questionId)
{
    if (m_initStage != INIT_END_CLASS)
        return false;
    // What the cloud made after the class ended is ended as it is heard of.
    qCWarning(qxCategory).noquote() << "made after the class ended, ending it: activity" << activityId << "question"
                                    << questionId;
    addQuestionEndToClassEnd(questionId);
    if (!activityId.isEmpty() && !m_activitiesEndedWithClass.contains(activityId))
        addActivityEndToClassEnd(activityId);
    return true;
}
