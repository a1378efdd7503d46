/*
 * Creates a quiz in the cloud and later stops it, with a timer, a failure count and a retry notice
 * for each of the two requests. The creation's body is built once and sent by an attempt that can
 * be repeated; the reply or the time-out then leads either to on_createQuizCompleted or to the
 * notice, whose answer starts another attempt or gives up. A stop follows the same pattern but
 * builds a new body each time, and a pushed stop event can also end the quiz locally. Both paths
 * share m_inProgress, m_inProgressQuestionType and the quiz's ids.
 */
#include "api/clsVellCourseSession.h"

#include "api/clsVellConnectionManager.h"
#include "api/globalLogText.h"
#include "config/globalStdznApi.h"
#include "util/IRetryDialog.h"
#include "util/NoticePlacement.h"
#include "util/qxlog.h"

#include <QDateTime>
#include <QDialog>
#include <QMetaEnum>
#include <QWidget>

using VCM = clsVellConnectionManager;

// Quick-start quiz creation and the quiz stop.

namespace {

const QString kQuizActivityType = QStringLiteral("QUIZ");
const QString kKeyActivityId = QStringLiteral("activityId");
// Key for m_classSessionId in the plain creation body; the standardized body sends the same value
// under JSON_KEY_MEETING_ID.
const QString kKeyClassSectionId = QStringLiteral("classSectionId");
const QString kKeyCourseId = QStringLiteral("courseId");
const QString kKeyStarted = QStringLiteral("started");
// Sent by the PATCH form of the stop; the standardized POST stop carries an empty object.
const QString kKeyEnded = QStringLiteral("ended");
const QString kKeyQuizSettings = QStringLiteral("quizSettings");
const QString kKeyShareResults = QStringLiteral("shareResults");
const QString kKeyError = QStringLiteral("error");

// ISO 8601 in UTC with milliseconds, e.g. 2024-03-05T14:07:09.123Z.
QString utcNowText()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

// The reply's body: what is still unread, else what a dispatcher read first.
QByteArray takeReplyBody(QNetworkReply *reply)
{
    // Bytes read from a reply are gone from it, so an earlier reader has to leave its copy in the
    // property. With neither present the result is an empty array, which parses to a null document
    // and so shows no error and no activity id.
    if (reply->bytesAvailable() > 0)
        return reply->readAll();
    return reply->property(clsVellCourseSession::READ_BODY_PROPERTY).toByteArray();
}

// The "error" object of a reply document, or an empty object.
QJsonObject errorObjectOf(const QJsonDocument &doc)
{
    // A body that is not a JSON object gives an undefined value here and so an empty result. An
    // "error" that is a plain string or number also counts as no error object.
    const QJsonValue error = doc.object().value(kKeyError);
    return error.isObject() ? error.toObject() : QJsonObject();
}

// Going through QVariant lets a code arrive as a number or as text: 404 and "404" both give "404".
// A missing key gives an empty string.
QString errorText(const QJsonObject &error, const char *key)
{
    return error.value(QLatin1String(key)).toVariant().toString();
}

// A slot reached by a reply's signal: true when the signal came from a reply
// other than the one in flight (an abandoned one), which must be ignored.
bool fromOtherReply(QObject *sender, const QPointer<QNetworkReply> &current)
{
    // With no sender, or a sender that is not a reply, the cast gives null and the result is
    // false, so a direct call of the slot is processed. When no reply is current, a signal from
    // any reply counts as foreign.
    auto *reply = qobject_cast<QNetworkReply *>(sender);
    return reply && reply != current.data();
}

} // namespace

// ---- Creation

void clsVellCourseSession::handleCreateQuiz(int questionType, QString quizName, int numberOfQuestions,
                                            double pointsForCorrectResp, double pointsPerQuestion, bool isShareResults)
{
    qCDebug(qxCategory).noquote() << "handleCreateQuiz"
                                  << QStringLiteral("questionType=%1, quizName=%2, numberOfQuestions=%3")
                                         .arg(questionType)
                                         .arg(quizName)
                                         .arg(numberOfQuestions);
    qCDebug(qxCategory).noquote() << QStringLiteral("pointsForCorrectResp=%1, pointsPerQuestion=%2, isShareResults=%3")
                                         .arg(pointsForCorrectResp)
                                         .arg(pointsPerQuestion)
                                         .arg(boolText(isShareResults));

    // The question type stays the quiz's own (m_quizQuestionType).
    m_numberOfQuestions = numberOfQuestions;
    m_quizName = quizName;
    m_pointsForCorrectResp = pointsForCorrectResp;
    m_pointsPerQuestion = pointsPerQuestion;
    m_isShareResults = isShareResults;

    // Polling is started only when no activity is in progress. The outcome is read from
    // m_sessionState right after the call, where a negative value means failure; then
    // on_quizzingQuestionConfirm(false) goes out and no creation request is built.
    if (m_inProgress != ACTIVITY_NONE) {
        qCDebug(qxCategory).noquote() << "m_inProgress in NOT ACTIVITY_NONE. it is" << m_inProgress.load();
    } else {
        onHandleStartPolling(ACTIVITY_QUIZ);
        if (m_sessionState.load() < 0) {
            qCCritical(qxCategory).noquote() << "cannot start polling question, socket open failed";
            emit on_quizzingQuestionConfirm(false);
            return;
        }
    }

    m_initSubStage = INIT_SUB_CREATE_QUIZ;
    m_inProgressQuestionNumber = 0;
    // While this is 0, handleStopQuizzingQuestion returns before it sends anything, so a new quiz
    // has nothing to stop until a question type is set.
    m_inProgressQuestionType = 0;
    m_respondentCount = 0;
    emit on_respondentCountReset(0);

    // Kept as it is for every retry, the first "started" time included.
    const bool standardized = globalStdznApiReady;
    QJsonObject body{
        {JSON_KEY_ACTIVITY_TYPE, kQuizActivityType},
        {JSON_KEY_NUMBER_OF_QUESTIONS, numberOfQuestions},
        {JSON_KEY_ACTIVITY_NAME, quizName},
        {standardized ? JSON_KEY_MEETING_ID : kKeyClassSectionId, m_classSessionId},
        {kKeyCourseId, m_courseId},
        {kKeyStarted, utcNowText()},
        {JSON_KEY_POINTS_PER_QUESTION, pointsPerQuestion},
        {JSON_KEY_POINTS_FOR_CORRECT_ANSWER, pointsForCorrectResp},
        {kKeyQuizSettings, QJsonObject{{kKeyShareResults, isShareResults}}},
    };
    // handleCreateQuizAttempt takes its body from this member alone. A quiz started at
    // 14:07:09.123 and retried a minute later therefore still reports 14:07:09.123.
    m_createQuizJsonBody = body;

    handleCreateQuizAttempt();
}

// Sends the stored body once and arms the time-out. Both the first try and an accepted retry come
// through here, so it clears what the previous attempt left behind before it builds a request.
void clsVellCourseSession::handleCreateQuizAttempt()
{
    qCDebug(qxCategory).noquote() << "handleCreateQuizAttempt";
    // Zero means that this attempt has not failed yet. The failure paths raise it, and
    // handleCreateActivityQuizCompleted reports success only while it is still zero.
    m_createQuizRetryCount = 0;
    m_initSubStage = INIT_SUB_CREATE_QUIZ;

    // An attempt still out is dropped: its reply must not be read as this one's.
    releaseReply(m_createQuizReply);
    m_createQuizRequest.reset();

    const QJsonDocument jsonDoc(m_createQuizJsonBody);
    const QByteArray requestBody = jsonDoc.toJson(QJsonDocument::Indented);
    qCDebug(qxCategory).noquote() << "jsonDoc=" << scrubbedJson(jsonDoc);
    qCDebug(qxCategory).noquote() << "requestBody=" << VCM::FilterOutSecurityInfo(QString::fromUtf8(requestBody));

    const bool standardized = globalStdznApiReady;
    const QString path = standardized ? fillPath(VCM::ACTIVITIES_V2_STDZN_POST) : VCM::ACTIVITIES_V2_POST;
    const QUrl url = VCM::StdznActivityServiceAPIUrl(path, false, true, standardized);
    // Without a connection manager the request stays null, and the code below then sends nothing.
    // The access token is passed only for the standardized service; otherwise an empty string goes
    // in its place.
    if (clsVellConnectionManager *core = connectionManager()) {
        m_createQuizRequest.reset(core->handleRawRequest(url, QStringLiteral("POST"), requestBody, true,
                                                         VCM::MIME_APPLICATION_JSON,
                                                         standardized ? accessToken() : QString()));
    }
    if (m_createQuizRequest) {
        if (standardized)
            logRequest("handleCreateQuizAttempt", "m_createQuizRequest", *m_createQuizRequest, false);
        // The attempt has its own timer; no transfer time-out cuts it shorter.
        m_createQuizReply = m_networkManager.sendCustomRequest(*m_createQuizRequest, "POST", requestBody);

        qCDebug(qxCategory).noquote() << "handleCreateQuizAttempt" << boolText(m_createQuizReply->isFinished())
                                      << scrubbedUrl(m_createQuizRequest->url())
                                      << VCM::FilterOutSecurityInfo(QString::fromUtf8(requestBody));
    } else {
        // Not signed in: nothing goes out, the time-out offers the retry.
        qCWarning(qxCategory).noquote() << "handleCreateQuizAttempt"
                                        << "no request built, nothing sent";
    }

    if (m_createQuizTimer.isActive())
        m_createQuizTimer.stop();
    m_createQuizTimer.start();
    // A failing reply emits errorOccurred before finished. handleCreateQuizFailure then counts the
    // failure and queues the next step, and handleCreateActivityQuizCompleted afterwards logs the
    // body, releases the reply and returns without reporting success.
    if (m_createQuizReply) {
        connect(m_createQuizReply.data(), &QNetworkReply::finished, this,
                &clsVellCourseSession::handleCreateActivityQuizCompleted);
        connect(m_createQuizReply.data(), &QNetworkReply::errorOccurred, this,
                &clsVellCourseSession::handleCreateQuizFailure);
    }
}

// Decides what a finished creation means: a network error is left to the failure handler, an error
// object in the body becomes a failed attempt, and otherwise the new quiz's id is stored and
// success is reported.
void clsVellCourseSession::handleCreateActivityQuizCompleted()
{
    if (fromOtherReply(sender(), m_createQuizReply)) {
        qCDebug(qxCategory).noquote() << "handleCreateActivityQuizCompleted"
                                      << "reply of an abandoned attempt, ignored";
        return;
    }

    qCDebug(qxCategory).noquote() << "handleCreateActivityQuizCompleted";
    if (m_createQuizTimer.isActive())
        m_createQuizTimer.stop();

    if (!m_createQuizReply) {
        qCDebug(qxCategory).noquote() << "m_createQuizReply is NULL";
    } else {
        // The body is read before the network error is looked at, because an error reply can carry
        // an "error" object whose code and description are worth logging.
        const QByteArray body = takeReplyBody(m_createQuizReply);
        qCDebug(qxCategory).noquote() << "handleCreateActivityQuizCompleted" << loggedOutsideText(body);
        const QJsonDocument jsonDoc = QJsonDocument::fromJson(body);
        qCDebug(qxCategory).noquote() << "jsonDoc=" << scrubbedJson(jsonDoc);

        const QJsonObject error = errorObjectOf(jsonDoc);
        if (!error.isEmpty()) {
            qCCritical(qxCategory).noquote() << "handleCreateActivityQuizCompleted"
                                             << "error:" << errorText(error, "code") << errorText(error, "description");
        }

        // Taken before the reply is released, since the decisions below still depend on it.
        const QNetworkReply::NetworkError code = m_createQuizReply->error();
        releaseReply(m_createQuizReply);
        m_createQuizRequest.reset();

        const QJsonValue activityId = jsonDoc.object().value(kKeyActivityId);
        // The id is adopted only if the transfer succeeded, the body has no error object and an
        // activityId is present. It may be a number or a string; 4711 is stored as "4711".
        if (code == QNetworkReply::NoError && error.isEmpty() && !activityId.isUndefined()) {
            // A quiz made after the class ended is ended, not started.
            if (endedWithClass(activityId.toVariant().toString(), QString()))
                return;
            m_quizId = activityId.toVariant().toString();
            m_activityId = m_quizId;
            m_openQuizActivityId = m_quizId;
        }

        // The failure handler has queued the retry.
        if (code != QNetworkReply::NoError)
            return;

        // The cloud refused the creation in the body: no quiz exists, so
        // this is a failed attempt, not a created quiz.
        if (!error.isEmpty()) {
            qCCritical(qxCategory).noquote() << "Create quiz FAILED:" << errorText(error, "code");
            ++m_createQuizRetryCount;
            // Queued, so the notice is built after this slot has returned to the event loop and
            // not inside the reply's signal.
            QTimer::singleShot(0, this, &clsVellCourseSession::handleCreateQuizRetry);
            return;
        }
    }

    if (m_createQuizRetryCount != 0)
        return;
    // The flag reports failure: false here means the quiz was created, while finishCreateQuizRetry
    // sends true when the creation is given up.
    emit on_createQuizCompleted(false);
}

// Counts the failure and queues what follows. The zero delay lets a finished signal emitted right
// after this one still find the reply in m_createQuizReply; handleCreateQuizRetry would release
// it.
void clsVellCourseSession::handleCreateQuizFailure(QNetworkReply::NetworkError code)
{
    if (fromOtherReply(sender(), m_createQuizReply))
        return;
    if (m_createQuizTimer.isActive())
        m_createQuizTimer.stop();
    qCCritical(qxCategory).noquote() << "Create quiz FAILED:" << networkErrorName(code);
    ++m_createQuizRetryCount;
    if (m_createQuizReply && m_createQuizReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 401) {
        // The same token is refused again: no quiz starts, and the sign-in
        // notice tells what helps, at once.
        qCWarning(qxCategory).noquote() << "Create quiz refused for its token: the sign-in ended";
        QTimer::singleShot(0, this, [this] {
            // Runs the cancel path first, so m_inProgress is reset and the failed creation is
            // reported before the sign-in notice is raised.
            finishCreateQuizRetry(false);
            reportSignInEnded("activities");
        });
        return;
    }
    QTimer::singleShot(0, this, &clsVellCourseSession::handleCreateQuizRetry);
}

// A time-out does not prove that the cloud made no quiz. The running reply is therefore handed to
// awaitLateQuizCreation before the retry is queued; in the other order of events
// handleCreateQuizRetry would release it and its answer would be lost.
void clsVellCourseSession::handleCreateQuizTimedout()
{
    m_createQuizTimer.stop();
    qCCritical(qxCategory).noquote() << "Create quiz FAILED: timed out";
    ++m_createQuizRetryCount;
    awaitLateQuizCreation();
    QTimer::singleShot(0, this, &clsVellCourseSession::handleCreateQuizRetry);
}

// Detaches a timed-out creation from the normal handlers and keeps listening to it. If it turns
// out to have made a quiz, that quiz is ended, so that a retry does not leave a second one open. A
// reply that is missing or already finished is left alone.
void clsVellCourseSession::awaitLateQuizCreation()
{
    QNetworkReply *late = m_createQuizReply;
    if (!late || !late->isRunning())
        return;
    // Cleared first, so a new attempt can fill the pointer with its own reply while this one lives
    // on in the lambdas below.
    m_createQuizReply.clear();
    // No handler of the creation (nor the manager's) reads it any more.
    late->disconnect();
    ++m_lateQuizCreationsAwaited;
    connect(late, &QNetworkReply::finished, this, [this, late] {
        late->deleteLater();
        --m_lateQuizCreationsAwaited;
        const QJsonObject made = QJsonDocument::fromJson(late->readAll()).object();
        const QString id = late->error() == QNetworkReply::NoError && !made.value(kKeyError).isObject()
                               ? made.value(kKeyActivityId).toVariant().toString()
                               : QString();
        qCDebug(qxCategory).noquote() << "awaitLateQuizCreation" << networkErrorName(late->error()) << id;
        // An empty id means that nothing usable was made. An id equal to m_quizId is the quiz now
        // in use and must not be ended. endedWithClass comes last, so it is asked only about a
        // real, different quiz.
        if (id.isEmpty() || id == m_quizId || endedWithClass(id, QString()))
            return;
        qCWarning(qxCategory).noquote() << "awaitLateQuizCreation"
                                        << "a quiz creation that timed out made" << id << "after all; ending it";
        // Tried again until the cloud takes it, as the class end's are.
        m_lateQuizCreationEnds.setGiveUpAfter(m_lateCreationWaitMs);
        m_lateQuizCreationEnds.setTransferTimeout(m_transferTimeoutMs);
        ActivityEnd end = activityEnd(id);
        m_lateQuizCreationEnds.addRequest(clsClassEndRequests::Kind::ActivityEnd, end.method, end.body,
                                          std::move(end.build));
    });
    // Bounded: after this the cloud is not heard of it any more.
    QTimer::singleShot(m_lateCreationWaitMs, late, [late] {
        // The reply is the timer's context object, so this does not run once the reply is deleted.
        // abort() makes the reply emit finished with an error: the handler above then gets an
        // empty id, ends nothing, and still lowers m_lateQuizCreationsAwaited and deletes the
        // reply.
        if (late->isRunning())
            late->abort();
    });
}

// Offers the user another attempt after a failure. If the class has ended or no dialog can be
// made, there is nobody to answer, so the creation is finished as cancelled; otherwise
// on_createQuizCompleted would not be sent.
void clsVellCourseSession::handleCreateQuizRetry()
{
    releaseReply(m_createQuizReply);
    m_createQuizRequest.reset();

    if (retryGoneWithClass("handleCreateQuizRetry", "the quiz's creation")) {
        finishCreateQuizRetry(false);
        return;
    }
    // One notice a creation: a failure while it shows leaves it to the answer.
    if (m_dlgCreateQuizRetry)
        return;
    QDialog *dialog =
        makeRetryDialog("dlgErrorRetry", tr("Create quiz failed"), tr("Could not create quiz on server"),
                        tr("Failed to create quiz. If the network connection has been restored, try again."));
    if (!dialog) {
        finishCreateQuizRetry(false);
        return;
    }
    m_dlgCreateQuizRetry = dialog;
    // The string-based form is needed because QDialog itself does not declare these signals; they
    // are looked up by name at run time. Both lead to one slot that reads result(), so the dialog
    // must have set its result before it emits either.
    connect(dialog, SIGNAL(on_clickedRetry()), this, SLOT(handleCreateQuizRetryAnswered()));
    connect(dialog, SIGNAL(on_clickedCancel()), this, SLOT(handleCreateQuizRetryAnswered()));
    // Not modal, beside the toolbar: its End Class stays within reach.
    keepNoticeBeside(dialog, dynamic_cast<QWidget *>(m_toolbar));
    dialog->show();
    dialog->raise();
}

void clsVellCourseSession::handleCreateQuizRetryAnswered()
{
    // Answered once: a close after the class end comes after the notice went.
    if (!m_dlgCreateQuizRetry)
        return;
    finishCreateQuizRetry(m_dlgCreateQuizRetry->result() == QDialog::Accepted);
}

// Common end of the retry notice, whether it was answered, could not be shown or was overtaken by
// the class end. It either starts a new attempt or gives the creation up.
void clsVellCourseSession::finishCreateQuizRetry(bool retry)
{
    if (QDialog *dialog = m_dlgCreateQuizRetry.data()) {
        // The pointer is cleared and the signals are cut before hide(), so closing the dialog
        // cannot lead to a second answer. deleteLater() is used because this can run inside a
        // signal of that same dialog.
        m_dlgCreateQuizRetry.clear();
        dialog->disconnect(this);
        dialog->hide();
        dialog->deleteLater();
    }
    // A Retry answered after the class ended goes as a Cancel.
    if (retry && m_initStage != INIT_END_CLASS) {
        handleCreateQuizAttempt();
        return;
    }
    // With no activity in progress, the next handleCreateQuiz starts polling again. The true sent
    // below reports the creation as failed.
    m_inProgress = ACTIVITY_NONE;
    emit on_createQuizCompleted(true);
}

// ---- Stop

void clsVellCourseSession::handleStopQuizzingQuestion()
{
    qCDebug(qxCategory).noquote() << "handleStopQuizzingQuestion";
    // Each stop starts without failures, a retried one included. handleStopQuizCompleted treats a
    // count of zero as success, so a value left from the previous try would turn a good reply into
    // a failure.
    m_quizStopRetryCount = 0;
    // Numbers the stops; the current number is passed to queueRetryOfStop together with the retry
    // handler.
    ++m_quizStopCount;

    if (m_inProgressQuestionType == 0)
        return;

    const bool standardized = globalStdznApiReady;
    // The standardized service gets a POST with an empty object, the other one a PATCH such as
    // {"ended": "2024-03-05T14:07:09.123Z"}. Unlike the creation's "started", this time is taken
    // anew for each retry.
    m_quizStopJsonBody = standardized ? QJsonObject() : QJsonObject{{kKeyEnded, utcNowText()}};
    const QJsonDocument jsonDoc(m_quizStopJsonBody);
    const QByteArray requestBody = jsonDoc.toJson(QJsonDocument::Indented);
    const QString method = standardized ? QStringLiteral("POST") : QStringLiteral("PATCH");

    // A stop still out is replaced: its late reply must not count.
    releaseReply(m_quizStopReply);
    m_quizStopRequest.reset();
    const QString path =
        fillPath(standardized ? VCM::ACTIVITIES_V2_STDZN_ACTIVITY_STOP_POST : VCM::ACTIVITIES_V2_ACTIVITY_STOP_PATCH);
    const QUrl url = VCM::StdznActivityServiceAPIUrl(path, false, true, standardized);
    if (clsVellConnectionManager *core = connectionManager()) {
        m_quizStopRequest.reset(core->handleRawRequest(url, method, requestBody, true, VCM::MIME_APPLICATION_JSON,
                                                       standardized ? accessToken() : QString()));
    }
    if (!m_quizStopRequest) {
        qCWarning(qxCategory).noquote() << "handleStopQuizzingQuestion"
                                        << "no request built, nothing sent";
        return;
    }

    qCDebug(qxCategory).noquote() << "jsonDoc=" << scrubbedJson(jsonDoc);
    qCDebug(qxCategory).noquote() << "requestBody=" << VCM::FilterOutSecurityInfo(QString::fromUtf8(requestBody));
    if (standardized)
        logRequest("handleStopQuizzingQuestion", "m_quizStopRequest", *m_quizStopRequest, false);
    m_quizStopReply = m_otherNetworkManager.sendCustomRequest(*m_quizStopRequest, method.toLatin1(), requestBody);

    qCDebug(qxCategory).noquote() << "handleStopQuizzingQuestion" << boolText(m_quizStopReply->isFinished())
                                  << scrubbedUrl(m_quizStopRequest->url())
                                  << VCM::FilterOutSecurityInfo(QString::fromUtf8(requestBody));
    qCDebug(qxCategory).noquote() << ".flush";
    if (m_quizStopTimer.isActive())
        m_quizStopTimer.stop();
    // While this timer runs a stop counts as under way, and handleQuizStopOnPusherEvent leaves the
    // outcome to it.
    m_quizStopTimer.start();
    connect(m_quizStopReply.data(), &QNetworkReply::finished, this, &clsVellCourseSession::handleStopQuizCompleted);
    connect(m_quizStopReply.data(), &QNetworkReply::errorOccurred, this, &clsVellCourseSession::handleStopQuizFailure);
}

// Settles a stop, good or bad, and tells the toolbar through on_quizStopConfirm. Network failures
// were already counted by handleStopQuizFailure, so this slot adds only refusals found in the
// body.
void clsVellCourseSession::handleStopQuizCompleted()
{
    if (fromOtherReply(sender(), m_quizStopReply)) {
        qCDebug(qxCategory).noquote() << "handleStopQuizCompleted"
                                      << "reply of an abandoned stop, ignored";
        return;
    }

    if (m_quizStopTimer.isActive())
        m_quizStopTimer.stop();

    if (m_quizStopReply) {
        const QByteArray body = takeReplyBody(m_quizStopReply);
        qCDebug(qxCategory).noquote() << "handleStopQuizCompleted" << loggedOutsideText(body);
        const QJsonDocument jsonDoc = QJsonDocument::fromJson(body);
        qCDebug(qxCategory).noquote() << "jsonDoc=" << scrubbedJson(jsonDoc);
        const bool networkError = m_quizStopReply->error() != QNetworkReply::NoError;
        releaseReply(m_quizStopReply);

        // The cloud refused the stop in the body: the quiz still runs there.
        const QJsonObject error = errorObjectOf(jsonDoc);
        // The network check keeps one failure from being counted twice. An HTTP 500 with an error
        // object raises the count once, in handleStopQuizFailure; a 200 with an error object
        // raises it once, here.
        if (!networkError && !error.isEmpty()) {
            qCCritical(qxCategory).noquote()
                << "Quiz stop FAILED:" << errorText(error, "code") << errorText(error, "description");
            ++m_quizStopRetryCount;
        }
    } else {
        qCDebug(qxCategory).noquote() << "m_quizStopReply is NULL";
    }

    // A clean reply leaves the count at 0, so the local state is reset and true is confirmed.
    // After one failure it is 1: the quiz keeps its state, a retry is queued and false is
    // confirmed.
    const bool stopped = m_quizStopRetryCount == 0;
    if (stopped) {
        m_inProgress = ACTIVITY_NONE;
        m_inProgressQuestionType = 0;
        m_openQuizActivityId.clear();
        emit on_quizQuestionStopRequested(m_quizId);
    } else {
        queueRetryOfStop(m_quizStopCount, &clsVellCourseSession::handleStopQuizRetry);
    }

    emit on_quizStopConfirm(stopped);
}

// Only stops the timer and counts; no signal is emitted to the toolbar from here.
void clsVellCourseSession::handleStopQuizFailure(QNetworkReply::NetworkError code)
{
    if (fromOtherReply(sender(), m_quizStopReply))
        return;
    if (m_quizStopTimer.isActive())
        m_quizStopTimer.stop();
    qCCritical(qxCategory).noquote() << "Quiz stop FAILED:" << networkErrorName(code);
    // The reply's finished, which may come a moment later, tells the toolbar
    // and queues the retry: a retry run before it would drop the reply.
    ++m_quizStopRetryCount;
}

// No finished signal can be counted on after a time-out, so this slot does both jobs itself: it
// queues the retry and confirms the stop as failed. The quiz's state stays as it was, because the
// cloud has not confirmed an end.
void clsVellCourseSession::handleStopQuizTimedout()
{
    m_quizStopTimer.stop();
    qCCritical(qxCategory).noquote() << "Quiz stop FAILED: timed out";
    ++m_quizStopRetryCount;
    queueRetryOfStop(m_quizStopCount, &clsVellCourseSession::handleStopQuizRetry);
    emit on_quizStopConfirm(false);
}

// Can be null; handleStopQuizRetry checks for that before it shows the dialog.
QDialog *clsVellCourseSession::stopQuizRetryDialog() const
{
    return m_dlgStopQuizRetry.data();
}

// Releases the failed stop and shows the retry notice. This dialog is kept and reused, whereas the
// creation's is made anew and deleted after each answer. Nothing is shown once the class end has
// made the stop pointless.
void clsVellCourseSession::handleStopQuizRetry()
{
    releaseReply(m_quizStopReply);
    m_quizStopRequest.reset();

    if (retryGoneWithClass("handleStopQuizRetry", "the quiz's stop"))
        return;
    if (!m_dlgStopQuizRetry) {
        qCCritical(qxCategory).noquote() << "handleStopQuizRetry"
                                         << "no retry dialog";
        return;
    }
    // The texts are set on each showing through the IRetryDialog interface; a dialog that does not
    // implement it is shown with the texts it has.
    if (auto *texts = dynamic_cast<IRetryDialog *>(m_dlgStopQuizRetry.data())) {
        texts->setTitle(tr("Stop quiz failed"));
        texts->setContext(tr("Could not stop quiz on server"));
        texts->setDetails(tr("Failed to stop quiz. If the network connection has been restored, try again."));
    }

    // Not modal: the session goes on working while it is up.
    if (m_dlgStopQuizRetry->isVisible())
        return;
    keepNoticeBeside(m_dlgStopQuizRetry.data(), dynamic_cast<QWidget *>(m_toolbar));
    m_dlgStopQuizRetry->show();
    m_dlgStopQuizRetry->raise();
}

// Checks the class again, since it may have ended while the notice was up. The retry is a complete
// new stop with its own number, body and timer.
void clsVellCourseSession::handleDlgErrorRetryStopQuizzingRetryClicked()
{
    if (retryGoneWithClass("handleDlgErrorRetryStopQuizzingRetryClicked", "the quiz's stop"))
        return;
    handleStopQuizzingQuestion();
}

void clsVellCourseSession::handleDlgErrorRetryStopQuizzingCancelClicked()
{
    // The quiz stays running here until a retry or a live quiz end.
    qCDebug(qxCategory).noquote() << "handleDlgErrorRetryStopQuizzingCancelClicked";
}

// Ends the quiz locally when the cloud pushes its stop. During a request the event is ignored,
// because that reply makes the same changes and would emit the same signals a second time. After a
// failed or timed-out stop the timer is off, so a pushed stop is then accepted.
void clsVellCourseSession::handleQuizStopOnPusherEvent()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;

    // The request under way decides.
    if (m_quizStopTimer.isActive()) {
        qCDebug(qxCategory).noquote() << "Stop quiz request is in progress. Ignoring this quiz stop pusher event.";
        return;
    }

    m_inProgress = ACTIVITY_NONE;
    m_inProgressQuestionType = 0;
    m_openQuizActivityId.clear();
    // Same order as in handleStopQuizCompleted: the state is reset before the signals go out, so
    // receivers already see no activity in progress.
    emit on_quizQuestionStopRequested(m_quizId);
    emit on_quizStopConfirm(true);
}
