/*
 * Starts a quiz on the server: once a connection and a class section id are there, it either posts
 * a batch of generated questions or, for a pre-authored quiz, fetches the questions and then the
 * results. One request is in flight at a time; m_quizStep says which step it serves and
 * m_quizErrorCount whether it has already failed. A failure, time-out or refusal leads to a
 * dialog, and nothing is resent until handleWaitErrorHide runs, while handleWaitErrorCancelled
 * ends the task. Success stores the received arrays and emits on_quizStarted.
 */
#include "api/clsQuizzingQuestionWorker.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <atomic>

#include "api/clsVellConnectionManager.h"
#include "api/globalLogText.h"
#include "config/globalStdznApi.h"
#include "util/BoundedNetworkAccessManager.h"
#include "util/qxlog.h"
#include "util/OutsideText.h"

using QW = clsQuizzingQuestionWorker;
using VCM = clsVellConnectionManager;

namespace {

// Must match the placeholder in the path templates letter for letter, or the id is not filled in.
const QString kActivityIdTemplateField = QStringLiteral(":activityid:");
const QString kErrorKey = QStringLiteral("error");
const QByteArray kPostVerb = QByteArrayLiteral("POST");
const QByteArray kGetVerb = QByteArrayLiteral("GET");
const QByteArray kPut = QByteArrayLiteral("PUT");

// Process-wide counters, only written to the log.
std::atomic_int g_createQuizRetryCount{0};
std::atomic_int g_createQuestionRetryCount{0};

// Gives the text of a document for the log, with the filter applied first. Compact form keeps it
// on one line, and a null document, such as the result of unparsable input, appears as "null".
QString loggedDoc(const QJsonDocument &doc)
{
    const QJsonDocument filtered = VCM::FilterOutSecurityInfo(doc);
    return filtered.isNull() ? QStringLiteral("null") : QString::fromUtf8(filtered.toJson(QJsonDocument::Compact));
}

QString loggedArray(const QJsonArray &array)
{
    return loggedDoc(QJsonDocument(array));
}

// The detour through QVariant also prints numbers: a code of 404 gives "404", where
// QJsonValue::toString() would give an empty text. A missing member gives an empty text as well.
QString errorMemberText(const QJsonObject &error, const char *key)
{
    return VCM::FilterOutSecurityInfo(error.value(QLatin1String(key)).toVariant().toString());
}

} // namespace

QW::clsQuizzingQuestionWorker(QObject *parent)
    : clsPollingQuestionWorker(parent)
{
    m_isQuizWorker = true;
}

QW::~clsQuizzingQuestionWorker() = default;

// ---- Bodies, paths and commands

QJsonDocument QW::quickStartBatchJsonDoc(int numberOfQuestions, bool anonymous, const QString &activityId,
                                         bool standardized, const QString &started)
{
    // The count decides the names: 2 gives "Question 1" and "Question 2", and 0 or less gives an
    // empty list.
    QJsonArray questions;
    for (int i = 1; i <= numberOfQuestions; ++i) {
        QJsonObject question;
        question.insert(clsQuestionV8::JSON_KEY_NAME, QStringLiteral("Question %1").arg(i));
        question.insert(clsQuestionV8::JSON_KEY_ANSWER_TYPE, clsQuestionV8::QUESTION_ANSWER_TYPE_SINGLE_ANSWER);
        // One start time, passed in by the caller, goes into each question, so the whole batch
        // shares it.
        question.insert(clsQuestionV8::JSON_KEY_STARTED, started);
        question.insert(clsQuestionV8::JSON_ANONYMOUS, anonymous);
        question.insert(clsQuestionV8::JSON_KEY_GRADED, false);
        // The two APIs expect different shapes. Standardised: a bare array whose elements each
        // carry the activity id. Older: each question wrapped in a "question" member and the list
        // in a "questions" member, with the activity id left to the path.
        if (standardized) {
            question.insert(clsQuestionV8::JSON_ACTIVITY_ID, activityId);
            question.insert(clsQuestionV8::JSON_ENABLE_CONFIDENCE_RATING, false);
            questions.append(question);
        } else {
            questions.append(QJsonObject{{clsQuestionV8::JSON_KEY_QUESTION, question}});
        }
    }
    if (standardized)
        return QJsonDocument(questions);
    return QJsonDocument(QJsonObject{{QStringLiteral("questions"), questions}});
}

// Shared by the batch POST and both pre-authored GETs, so the id is inserted the same way in each
// path.
QString QW::fillActivityPath(const QString &pathTemplate, const QString &activityId)
{
    // An id is one path segment whatever it holds, a dot segment included.
    return VCM::fillPlaceholders(pathTemplate, {{kActivityIdTemplateField, activityId}});
}

// One text serves the quick start and both pre-authored steps, whatever the cause of the failure;
// the cause itself goes to the log.
QString QW::startQuizFailedDialogCommand()
{
    return dialogCommand({
        {"cmd", QStringLiteral("show")},
        {"title", QStringLiteral("Start quiz failed")},
        {"context", QStringLiteral("Could not start quiz on server")},
        {"details", QStringLiteral("Failed to start quiz. If the network connection has been restored, try again.")},
    });
}

// ---- Start and the wait for the connection

void QW::handleRunTask()
{
    qCDebug(qxCategory).noquote() << "clsQuizzingQuestionWorker::handleRunTask() entry";

    // Without an activity id every path would name no activity at all.
    if (!m_screenShotQueue || !m_connectionManager || !m_courseSession || !m_connectionState || m_questionType == 0
        || m_classSectionId.isEmpty() || m_pollActivityId.isEmpty()) {
        // Logs each checked value, so the log shows which one was missing.
        qCCritical(qxCategory) << "clsPollingQuestionWorker::handleRunTask() - incomplete parameters:"
                               << m_screenShotQueue << m_connectionManager << m_courseSession << m_connectionState
                               << m_questionType << m_classSectionId << m_pollActivityId;
        failTask();
        return;
    }
    if (m_questionNumber < 1) {
        qCCritical(qxCategory).noquote() << "clsPollingQuestionWorker::handleRunTask() - invalid number (must be >= 1)";
        failTask();
        return;
    }

    // Created only after the parameter checks, which is why the sending methods test the pointer
    // for null. As a child of this worker it is deleted along with it.
    m_networkManager = new BoundedNetworkAccessManager(this);

    if (connectionState() <= 0)
        qCDebug(qxCategory) << "Waiting for connection, mgr=" << m_networkManager;
    else
        qCDebug(qxCategory) << "Connection appears to be already active, mgr=" << m_networkManager;
    // Called directly even when the connection is already up, so both cases pass through the same
    // settling of the class section id.
    handleWaitForConnection();
}

void QW::handleWaitForConnection()
{
    if (stopped())
        return;

    // The sign decides: negative ends the task, positive allows the start once a class section id
    // is known, and 0 keeps waiting.
    const int state = connectionState();
    if (state < 0) {
        qCWarning(qxCategory).noquote() << "handleWaitForConnection() - terminating";
        failTask();
        return;
    }

    const int ticksBefore = m_waitForConnectionCount;
    if (state > 0 && (!m_classSectionId.isEmpty() || !m_lateArrivedClassSectionId.isEmpty())) {
        // 2 is the only state in which a hide command is sent; setting 1 straight after keeps it
        // from being sent again.
        if (m_waitDialogState == 2) {
            sendDialogCommand(hideDialogCommand());
            m_waitDialogState = 1;
        }
        if (ticksBefore > 0)
            qCDebug(qxCategory).noquote() << "Waitforconnection completed after" << ticksBefore << "attempts @500ms";
        else
            qCDebug(qxCategory).noquote() << "There was no wait for connection";
        qCDebug(qxCategory).noquote() << "m_classSectionId=" << m_classSectionId
                                      << ", m_lateArrivedClassSectionId=" << m_lateArrivedClassSectionId;

        if (!m_classSectionId.isEmpty() && !m_lateArrivedClassSectionId.isEmpty()
            && m_classSectionId != m_lateArrivedClassSectionId) {
            qCCritical(qxCategory).noquote()
                << "handleWaitForConnection"
                << "unexpected mismatch, classSectionId" << m_classSectionId << "late" << m_lateArrivedClassSectionId;
            // When the two ids differ, the late one wins: "A" at the start and "B" later continues
            // with "B".
            m_classSectionId = m_lateArrivedClassSectionId;
        } else if (m_classSectionId.isEmpty()) {
            // The enclosing condition requires at least one id, so m_classSectionId is never empty
            // past this point.
            m_classSectionId = m_lateArrivedClassSectionId;
        }

        if (m_quizType == QUIZ_TYPE_PRE_AUTHORED)
            handleStartPreAuthoredQuizStep1();
        else
            handleStartQuiz();
        // Leaves before keepWaitingForConnection(), otherwise the wait would go on beside the
        // started quiz.
        return;
    }

    keepWaitingForConnection();
}

// ---- Quick start

void QW::handleStartQuiz()
{
    if (stopped())
        return;
    qCDebug(qxCategory).noquote() << "handleStartQuiz";
    // Recorded before anything is sent, because the time-out and the retry use the step to decide
    // what to do.
    m_quizStep = QuizStep::QuickStart;
    m_quizErrorCount = 0;

    // Read once into a local, so that body, path, URL and token all follow the same API even if
    // the global changes in between.
    const bool standardized = globalStdznApiReady;
    const QJsonDocument jsonDoc = quickStartBatchJsonDoc(m_numberOfQuestions, m_anonymous, m_pollActivityId,
                                                         standardized, clsQuestionV8::startedNow());
    // Kept in a member because a retry sends these same bytes again, including the original start
    // time.
    m_quizJsonBody = jsonDoc.toJson(QJsonDocument::Compact);
    qCDebug(qxCategory).noquote() << "jsonDoc=" << loggedDoc(jsonDoc);

    const QString pathTemplate = standardized ? VCM::ACTIVITIES_V2_STDZN_QUESTION_BATCH_START_POST
                                              : VCM::ACTIVITIES_V2_QUESTION_BATCH_START_POST;
    const QUrl url =
        VCM::StdznActivityServiceAPIUrl(fillActivityPath(pathTemplate, m_pollActivityId), false, false, standardized);
    // The older form is signed rather than carrying the token.
    const QString token = standardized ? loginAccessToken() : QString();

    delete m_questionCreateRequest;
    m_questionCreateRequest =
        buildRawRequest(url, QString::fromLatin1(kPostVerb), m_quizJsonBody, VCM::MIME_APPLICATION_JSON, token);
    // A null request cannot be retried, so this ends the task instead of offering the dialog.
    if (!m_questionCreateRequest) {
        failUnbuiltRequest("handleStartQuiz");
        return;
    }
    handleStartQuizAttempt();
}

void QW::handleStartQuizAttempt()
{
    // Entered for the first try and for each retry, the latter through a zero timer, so the task
    // may have stopped in the meantime. The request is reused, not rebuilt.
    if (stopped() || !m_questionCreateRequest || !m_networkManager)
        return;
    const QUrl url = m_questionCreateRequest->url();
    qCDebug(qxCategory).noquote() << "handleStartQuizAttempt";
    qCDebug(qxCategory).noquote() << "Attempting start quiz in thread" << QThread::currentThread() << "this:" << this
                                  << "createreq:" << m_questionCreateRequest << "json:" << bodyForLog(m_quizJsonBody)
                                  << "url:" << scrubbedUrl(url);
    logRequestHeaders(m_questionCreateRequest);
    qCDebug(qxCategory).noquote() << ".flush";

    // The old reply must go before the pointer is overwritten; the slots below accept a signal
    // only from the reply stored in m_createQuestionReply.
    releaseCreateReply(true);
    m_createQuestionReply = m_networkManager->sendCustomRequest(*m_questionCreateRequest, kPostVerb, m_quizJsonBody);

    if (m_questionCreateTimer->isActive())
        m_questionCreateTimer->stop();
    // Started afresh for each attempt, so a retry gets the full time-out.
    m_questionCreateTimer->start();

    connect(m_createQuestionReply, &QNetworkReply::finished, this, &QW::handleStartQuizCompleted, Qt::DirectConnection);
    // Qt normally emits finished after errorOccurred for the same reply, so both slots run; the
    // error count set by the first keeps the second from reporting success.
    connect(m_createQuestionReply, &QNetworkReply::errorOccurred, this, &QW::handleStartQuizFailure,
            Qt::DirectConnection);
}

// ---- Pre-authored quiz

bool QW::buildPreAuthoredRequest(const QString &pathTemplate)
{
    // Replaces the request of an earlier step; deleting a null pointer is harmless. The caller
    // must handle false, since no request exists then.
    delete m_questionCreateRequest;
    m_questionCreateRequest = buildSignedGet(fillActivityPath(pathTemplate, m_pollActivityId));
    if (!m_questionCreateRequest)
        return false;
    logRequestHeaders(m_questionCreateRequest);
    qCDebug(qxCategory).noquote() << ".flush";
    return true;
}

void QW::sendPreAuthoredRequest()
{
    if (stopped() || !m_questionCreateRequest || !m_networkManager)
        return;
    // The step selects the completion slot, so one sender serves both GETs, and a retry repeats
    // just the step that failed: a failure in step 2 does not fetch the questions again.
    const bool step1 = m_quizStep == QuizStep::PreAuthoredStep1;
    const char *stepName = step1 ? "handleStartPreAuthoredQuizStep1" : "handleStartPreAuthoredQuizStep2";

    releaseCreateReply(true);
    m_createQuestionReply = m_networkManager->sendCustomRequest(*m_questionCreateRequest, kGetVerb);
    qCDebug(qxCategory).noquote() << stepName << (m_createQuestionReply->isFinished() ? "true" : "false")
                                  << scrubbedUrl(m_questionCreateRequest->url());

    if (m_questionCreateTimer->isActive())
        m_questionCreateTimer->stop();
    m_questionCreateTimer->start();

    connect(m_createQuestionReply, &QNetworkReply::finished, this,
            step1 ? &QW::handleStartPreAuthoredQuizStep1Completed : &QW::handleStartPreAuthoredQuizStep2Completed,
            Qt::DirectConnection);
    connect(m_createQuestionReply, &QNetworkReply::errorOccurred, this, &QW::handleStartQuizFailure,
            Qt::DirectConnection);
}

void QW::handleStartPreAuthoredQuizStep1()
{
    if (stopped())
        return;
    qCDebug(qxCategory).noquote() << "handleStartPreAuthoredQuizStep1";
    m_quizStep = QuizStep::PreAuthoredStep1;
    m_quizErrorCount = 0;
    if (!buildPreAuthoredRequest(VCM::ACTIVITIES_V2_STDZN_ACTIVITIES_QUESTIONS_GET)) {
        failUnbuiltRequest("handleStartPreAuthoredQuizStep1");
        return;
    }
    sendPreAuthoredRequest();
}

void QW::handleStartPreAuthoredQuizStep2()
{
    // Reached through a zero timer from step 1, so a stop may have come in between.
    if (stopped())
        return;
    qCDebug(qxCategory).noquote() << "handleStartPreAuthoredQuizStep2";
    m_quizStep = QuizStep::PreAuthoredStep2;
    // Each step starts with a clean count; a leftover value would make its completion be ignored.
    m_quizErrorCount = 0;
    if (!buildPreAuthoredRequest(VCM::ACTIVITIES_V2_STDZN_ACTIVITIES_QUESTIONS_RESULTS_GET)) {
        failUnbuiltRequest("handleStartPreAuthoredQuizStep2");
        return;
    }
    sendPreAuthoredRequest();
}

// ---- Completions

QJsonDocument QW::readCompletedReply(const char *slotName)
{
    // The time-out is stopped before anything else, for failed replies too, as finished arrives
    // for both.
    if (m_questionCreateTimer->isActive())
        m_questionCreateTimer->stop();
    QNetworkReply *reply = m_createQuestionReply;
    const qint64 available = reply ? reply->bytesAvailable() : 0;
    qCDebug(qxCategory).noquote() << "quiz started, error count:" << m_quizErrorCount << "Data:" << available;
    QByteArray body;
    if (available > 0) {
        // Reading empties the reply, so the body can be taken only once; callers work with the
        // returned document.
        body = reply->readAll();
        qCDebug(qxCategory).noquote() << slotName << OutsideText::forLog(VCM::FilterOutSecurityInfo(body));
    }
    // An empty or unparsable body gives a null document, for which array() and object() return
    // empty values.
    const QJsonDocument jsonDoc = QJsonDocument::fromJson(body);
    qCDebug(qxCategory).noquote() << "jsonDoc=" << loggedDoc(jsonDoc);
    return jsonDoc;
}

bool QW::isErrorDocument(const QJsonDocument &doc, const char *slotName)
{
    // Only an object under "error" counts: {"error":{"code":5}} is an error document, while
    // {"error":"text"} or a plain array is not.
    if (!doc.isObject() || !doc.object().value(kErrorKey).isObject())
        return false;
    const QJsonObject error = doc.object().value(kErrorKey).toObject();
    qCCritical(qxCategory).noquote() << slotName << "error:" << errorMemberText(error, "code")
                                     << errorMemberText(error, "description");
    return true;
}

void QW::releaseFinishedRequest()
{
    // Used on success only. After a failure the request has to survive, because the retry sends it
    // again.
    if (m_createQuestionReply)
        m_createQuestionReply->close();
    releaseCreateReply(false);
    delete m_questionCreateRequest;
    // Nulling the pointer makes the sending methods return early should a retry still arrive.
    m_questionCreateRequest = nullptr;
}

void QW::handleStartQuizCompleted()
{
    // Ignores a reply that has since been released or replaced by a newer attempt.
    if (!m_createQuestionReply || sender() != m_createQuestionReply)
        return;
    const QJsonDocument jsonDoc = readCompletedReply("handleStartQuizCompleted");
    // A failure of this same reply has been counted and offered for retry.
    if (m_quizErrorCount > 0 || stopped())
        return;
    // The cloud refused the batch: nothing was started, so the user decides.
    if (isErrorDocument(jsonDoc, "handleStartQuizCompleted")) {
        countFailedAttempt();
        return;
    }

    m_allQuestionsStarted = jsonDoc.array();
    qCDebug(qxCategory).noquote() << "data=" << loggedArray(m_allQuestionsStarted);
    releaseFinishedRequest();
    // With the step back at None, a late time-out does nothing.
    m_quizStep = QuizStep::None;
    // Here and in the other success paths publish() comes before the signal; keep that order.
    fromExecutor().publish();
    emit on_quizStarted(this);
    qCDebug(qxCategory).noquote() << "handleStartQuizCompleted"
                                  << "timeStamp="
                                  << QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss.zzz"));
}

void QW::handleStartPreAuthoredQuizStep1Completed()
{
    if (!m_createQuestionReply || sender() != m_createQuestionReply)
        return;
    const QJsonDocument jsonDoc = readCompletedReply("handleStartPreAuthoredQuizStep1Completed");
    if (m_quizErrorCount > 0 || stopped())
        return;
    // Without the quiz's questions no answer could be matched to a question.
    if (isErrorDocument(jsonDoc, "handleStartPreAuthoredQuizStep1Completed")) {
        countFailedAttempt();
        return;
    }

    // Stored for the receiver of on_quizStarted, which is emitted only after step 2 has succeeded.
    m_allQuestionsStarted = jsonDoc.array();
    qCDebug(qxCategory).noquote() << "data=" << loggedArray(m_allQuestionsStarted);
    releaseFinishedRequest();
    // The zero timer lets this slot return to the reply that called it before the next request is
    // sent.
    QTimer::singleShot(0, this, &QW::handleStartPreAuthoredQuizStep2);
}

void QW::handleStartPreAuthoredQuizStep2Completed()
{
    if (!m_createQuestionReply || sender() != m_createQuestionReply)
        return;
    const QJsonDocument jsonDoc = readCompletedReply("handleStartPreAuthoredQuizStep2Completed");
    if (m_quizErrorCount > 0 || stopped())
        return;
    if (isErrorDocument(jsonDoc, "handleStartPreAuthoredQuizStep2Completed")) {
        countFailedAttempt();
        return;
    }

    // Kept apart from m_allQuestionsStarted, so the questions of step 1 remain available beside
    // their results.
    m_allQuestionsResults = jsonDoc.array();
    qCDebug(qxCategory).noquote() << "data=" << loggedArray(m_allQuestionsResults);
    releaseFinishedRequest();
    m_quizStep = QuizStep::None;
    fromExecutor().publish();
    emit on_quizStarted(this);
}

// ---- Failure, time-out and retry

void QW::countFailedAttempt()
{
    // Counted at once, but the retry is queued: signals of the same reply that still follow see
    // the count and stop, and the reply is not released from inside its own signal. The callers
    // let only the first failure through, so the count goes from 0 to 1.
    ++m_quizErrorCount;
    QTimer::singleShot(0, this, &QW::handleStartQuizRetry);
}

void QW::failUnbuiltRequest(const char *stepName)
{
    qCCritical(qxCategory).noquote() << stepName << "cannot build the request (not signed in); nothing sent";
    m_quizStep = QuizStep::None;
    failTask();
}

void QW::handleStartQuizFailure(QNetworkReply::NetworkError networkError)
{
    // Only the reply in flight counts; one failure per reply.
    if (!m_createQuestionReply || sender() != m_createQuestionReply || m_quizErrorCount > 0)
        return;
    // Stopped here so that the failed attempt is not reported a second time as a time-out.
    if (m_questionCreateTimer->isActive())
        m_questionCreateTimer->stop();
    qCCritical(qxCategory).noquote() << "Start quiz FAILED:" << networkErrorName(networkError);
    countFailedAttempt();
}

void QW::handleCreateQuestionTimedout()
{
    // Stops the timer even when the tick is ignored, so it does not fire again before the next
    // attempt starts it.
    m_questionCreateTimer->stop();
    if (m_quizStep == QuizStep::None || m_quizErrorCount > 0 || stopped())
        return;
    qCCritical(qxCategory).noquote() << "Start quiz FAILED: timed out";
    // Detached at once: a late answer of this request must change nothing.
    releaseCreateReply(true);
    countFailedAttempt();
}

void QW::handleStartQuizRetry()
{
    // A late answer of the failed request is ignored from here on.
    releaseCreateReply(false);
    if (stopped())
        return;
    qCDebug(qxCategory).noquote() << "createQuizRetry:" << g_createQuizRetryCount.fetch_add(1);
    // Nothing is resent here; the request and the step stay as they are until the user answers.
    sendDialogCommand(startQuizFailedDialogCommand());
}

// ---- The user's answers

void QW::handleWaitErrorHide()
{
    qCDebug(qxCategory).noquote() << "Wait error hide and retry";
    qCDebug(qxCategory).noquote() << ".flush";
    if (stopped())
        return;
    // Moves the dialog's reference point to the current tick count, with state 1 marking it as no
    // longer shown.
    m_waitDialogShownAt = m_waitForConnectionCount;
    m_waitDialogState = 1;

    // This answer serves two dialogs, the wait for a connection and the failed start; a count
    // above 0 identifies the second.
    if (m_quizErrorCount > 0) {
        qCDebug(qxCategory).noquote() << "Question retry";
        // Must be cleared before the resend, or the completion of the new reply would be taken for
        // that of a failed one.
        m_quizErrorCount = 0;
        // Quick start has its own sender; both pre-authored steps share the other, which reads
        // m_quizStep itself. Passing this as the timer's context drops the call if the worker is
        // destroyed first.
        if (m_quizStep == QuizStep::QuickStart)
            QTimer::singleShot(0, this, &QW::handleStartQuizAttempt);
        else
            QTimer::singleShot(0, this, [this] { sendPreAuthoredRequest(); });
        return;
    }
    // With no failed request there is nothing to send, so this part only logs.
    const int state = connectionState();
    if (state <= 0)
        qCDebug(qxCategory).noquote() << "Continuing to wait for active connection:" << state;
    else
        qCDebug(qxCategory).noquote() << "Spurious call, no errors to retry";
}

void QW::handleWaitErrorCancelled()
{
    qCDebug(qxCategory).noquote() << "Wait error cancelled";
    qCDebug(qxCategory).noquote() << ".flush";
    sendDialogCommand(hideDialogCommand());
    m_taskCancelled = true;
    // Timer, reply and step are cleared before failTask(), so no time-out or late answer of this
    // request can bring the dialog back.
    m_questionCreateTimer->stop();
    releaseCreateReply(true);
    m_quizStep = QuizStep::None;
    failTask();
}

void QW::handleClassSessionIdReceived(QString classSessionId)
{
    clsPollingQuestionWorker::handleClassSessionIdReceived(classSessionId);
}

// ---- The create-question chain: a quiz creates no single question.

void QW::handleCreateQuestion()
{
    // Overrides the inherited entry point with a log entry alone, so a stray call sends no
    // request.
    qCCritical(qxCategory).noquote() << "Noone should call "
                                     << "handleCreateQuestion";
}

void QW::handleCreateQuestionAttempt()
{
    sendCreateStep(m_questionCreateTimer, &clsPollingQuestionWorker::handleCreateQuestionCompleted,
                   &clsPollingQuestionWorker::handleCreateQuestionFailure, kPut);
}

void QW::handleCreateQuestionCompleted()
{
    if (m_questionCreateTimer->isActive())
        m_questionCreateTimer->stop();
    QNetworkReply *reply = m_createQuestionReply;
    if (!reply)
        return;
    const qint64 available = reply->bytesAvailable();
    qCDebug(qxCategory).noquote() << "question created, error count:" << m_createErrorCount << "Data:" << available;
    QByteArray body;
    if (available > 0) {
        body = reply->readAll();
        qCDebug(qxCategory).noquote() << bodyForLog(body);
    }
    const QJsonDocument jsonDoc = QJsonDocument::fromJson(body);
    qCDebug(qxCategory).noquote() << "jsonDoc=" << loggedDoc(jsonDoc);
    // Called for its log entry; an error document holds no question id at the expected place and
    // so ends in the last branch below.
    isErrorDocument(jsonDoc, "handleCreateQuestionCompleted");
    if (m_createErrorCount > 0)
        return;

    reply->close();
    releaseCreateReply(false);
    delete m_questionCreateRequest;
    m_questionCreateRequest = nullptr;

    QJsonObject object = jsonDoc.object();
    // Accepts both answer shapes, the fields under "question" or directly at the top level.
    if (object.contains(clsQuestionV8::JSON_KEY_QUESTION))
        object = object.value(clsQuestionV8::JSON_KEY_QUESTION).toObject();
    m_question.m_questionId = object.value(clsQuestionV8::JSON_QUESTION_ID).toString();
    m_question.m_activityId = object.value(clsQuestionV8::JSON_ACTIVITY_ID).toString();
    // The activity id doubles as the session id.
    m_question.m_sessionId = m_question.m_activityId;
    if (!m_question.m_questionId.isEmpty()) {
        fromExecutor().publish();
        // Hands out the address of a member, so receivers may use the question only while this
        // worker lives.
        emit on_questionCreated(this, &m_question);
        QTimer::singleShot(0, this, &QW::handleUploadImage);
    } else {
        qCCritical(qxCategory).noquote() << "no question id yet:"
                                         << QString::fromUtf8(VCM::FilterOutSecurityInfo(jsonDoc).toJson());
    }
}

void QW::handleCreateQuestionFailure(QNetworkReply::NetworkError networkError)
{
    if (m_questionCreateTimer->isActive())
        m_questionCreateTimer->stop();
    qCCritical(qxCategory).noquote() << "Create question FAILED:" << networkErrorName(networkError);
    // A separate counter from m_quizErrorCount; it makes handleCreateQuestionCompleted return
    // before it reads an id.
    ++m_createErrorCount;
    QTimer::singleShot(0, this, &QW::handleCreateQuestionRetry);
}

void QW::handleCreateQuestionRetry()
{
    releaseCreateReply(false);
    if (stopped())
        return;
    // fetch_add returns the value before the increment, so the first retry is logged as 0.
    qCDebug(qxCategory).noquote() << "createQuestionRetry:" << g_createQuestionRetryCount.fetch_add(1);
    sendDialogCommand(createFailedDialogCommand());
}
