/*
 * Carries out one question task on the executor thread, from the wait for the course connection to
 * the first creation step, and handles the user's answers to its dialogs. handleRunTask() checks
 * the parameters; handleWaitForConnection() then repeats on a timer until the shared connection
 * state turns positive, and starts an activity or a question. Dialog commands go out through
 * sendDialogCommand(), and the answers arrive in handleWaitErrorCancelled() and
 * handleWaitErrorHide(). m_taskCancelled and m_taskFailed stop later steps, and failTask() reports
 * a failure once. The parameters are to be set before the task is started, since their setters
 * take no lock.
 */
#include "api/clsPollingQuestionWorker.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <initializer_list>
#include <utility>

#include "api/clsVellConnectionManager.h"
#include "api/IToolbarEventSink.h"
#include "api/clsToolbarSinkGate.h"
#include "util/BoundedNetworkAccessManager.h"
#include "util/IMainWindow.h"
#include "util/clsScreenShotQueue.h"
#include "util/clsUuid.h"
#include "util/qxlog.h"

using W = clsPollingQuestionWorker;

const QString W::NETWORK_INTERNAL_SERVER_ERROR = QStringLiteral("Internal Server Error");

namespace {

// The command keys in the order given: QJsonObject would sort them.
QString commandText(std::initializer_list<std::pair<const char *, QString>> members)
{
    // Members are joined by hand: the pair cmd and hide gives {"cmd":"hide"}, and a second pair
    // would follow after a comma and a space. Keys go in unescaped, so they must be plain names.
    QString text = QStringLiteral("{");
    bool first = true;
    for (const auto &member : members) {
        if (!first)
            text += QStringLiteral(", ");
        first = false;
        // A one-element array gives the JSON escaping of the value.
        const QByteArray quoted = QJsonDocument(QJsonArray{QJsonValue(member.second)}).toJson(QJsonDocument::Compact);
        // The array text ["hide"] has 8 bytes; mid(1, 6) drops the brackets and leaves the value
        // with its quotes.
        text += QLatin1Char('"') + QLatin1String(member.first) + QStringLiteral("\":")
                + QString::fromUtf8(quoted.mid(1, quoted.size() - 2));
    }
    text += QLatin1Char('}');
    return text;
}

} // namespace

// The three timers are children of the worker, so moveToThread() takes them along and their
// timeouts run on the executor thread. Each is single-shot and limits one step: the activity, the
// question or the image.
W::clsPollingQuestionWorker(QObject *parent)
    : QObject(parent)
    , m_taskId(clsUuid::createUuid())
{
    m_lifeGate->m_worker = this;
    m_activityPollCreateTimer = new QTimer(this);
    m_activityPollCreateTimer->setSingleShot(true);
    m_activityPollCreateTimer->setInterval(ACTIVITY_POLL_CREATE_TIMEOUT_SECONDS * 1000);
    connect(m_activityPollCreateTimer, &QTimer::timeout, this, &W::handleCreateActivityPollTimedout);

    m_questionCreateTimer = new QTimer(this);
    m_questionCreateTimer->setSingleShot(true);
    m_questionCreateTimer->setInterval(QUESTION_CREATE_TIMEOUT_SECONDS * 1000);
    connect(m_questionCreateTimer, &QTimer::timeout, this, &W::handleCreateQuestionTimedout);

    m_imageUploadTimer = new QTimer(this);
    m_imageUploadTimer->setSingleShot(true);
    m_imageUploadTimer->setInterval(IMAGE_UPLOAD_TIMEOUT_SECONDS * 1000);
    connect(m_imageUploadTimer, &QTimer::timeout, this, &W::handleImageUploadTimedout);
}

W::~clsPollingQuestionWorker()
{
    {
        // Waits for a use() in progress to return; later ones get a null pointer. This comes
        // first, so nobody enters through the gate while the members are torn down.
        std::lock_guard<std::mutex> closing(m_lifeGate->m_lock);
        m_lifeGate->m_worker = nullptr;
    }
    // Replies still in flight must not reach a half-destroyed worker.
    if (m_createQuestionReply)
        disconnect(m_createQuestionReply, nullptr, this, nullptr);
    if (m_imageUploadReply)
        disconnect(m_imageUploadReply, nullptr, this, nullptr);
    if (m_lookupReply)
        disconnect(m_lookupReply, nullptr, this, nullptr);
    // Deleted here although it is a child, since the base class would get to it only after the
    // members of this class are destroyed.
    delete m_networkManager; // its replies go with it
    m_networkManager = nullptr;
    delete m_questionCreateRequest;
    delete m_imageUploadRequest;
}

// A running QTimer can be changed from its own thread only, so this and the two setters below
// belong before the worker's move or on the executor thread.
void W::setActivityPollCreateTimeoutMs(int ms)
{
    m_activityPollCreateTimer->setInterval(ms);
}

void W::setQuestionCreateTimeoutMs(int ms)
{
    m_questionCreateTimer->setInterval(ms);
}

void W::setImageUploadTimeoutMs(int ms)
{
    m_imageUploadTimer->setInterval(ms);
}

void W::setWaitForConnectionIntervalMs(int ms)
{
    m_waitForConnectionIntervalMs = ms;
}

void W::setLostCreationEndRetryMs(int ms)
{
    m_lostCreationEndRetryMs = ms;
}

// ---- Task parameters

QString W::getTaskId()
{
    return m_taskId;
}

QString W::getQuestionId()
{
    return m_question.m_questionId;
}

QString W::getClassSectionId()
{
    return m_classSectionId;
}

void W::setClassSectionId(QString classSectionId)
{
    m_classSectionId = classSectionId;
}

QString W::getCourseId()
{
    return m_courseId;
}

void W::setCourseId(QString courseId)
{
    m_courseId = courseId;
}

int W::getQuestionNumber()
{
    return m_questionNumber;
}

// Counts from 1; lower values fail the task. From 2 on, a question can go into a poll activity
// that exists already.
void W::setQuestionNumber(int questionNumber)
{
    m_questionNumber = questionNumber;
}

int W::getQuestionType()
{
    return m_questionType;
}

// 0 counts as not set and makes handleRunTask() fail the task.
void W::setQuestionType(int questionType)
{
    m_questionType = questionType;
}

bool W::getCountdownEnabled()
{
    return m_countdownEnabled;
}

void W::setCountdownEnabled(bool countdownEnabled)
{
    m_countdownEnabled = countdownEnabled;
}

int W::getCountdownSeconds()
{
    return m_countdownSeconds;
}

void W::setCountdownSeconds(int countdownSeconds)
{
    m_countdownSeconds = countdownSeconds;
}

bool W::isQuizWorker()
{
    return m_isQuizWorker;
}

int W::getQuizType()
{
    return m_quizType;
}

void W::setQuizType(int quizType)
{
    m_quizType = quizType;
}

bool W::getAnonymous()
{
    return m_anonymous;
}

void W::setAnonymous(bool anonymous)
{
    m_anonymous = anonymous;
}

bool W::getConfidenceRating()
{
    return m_confidenceRating;
}

void W::setConfidenceRating(bool confidenceRating)
{
    m_confidenceRating = confidenceRating;
}

QString W::getImageId()
{
    return m_imageId;
}

void W::setImageId(QString imageId)
{
    m_imageId = imageId;
}

clsScreenShotQueue *W::getScreenShotQueue()
{
    return m_screenShotQueue;
}

// The gate is fetched here once, and queuedScreenShotCount() asks it instead of the queue. A null
// queue clears both.
void W::setScreenShotQueue(clsScreenShotQueue *screenShotQueue)
{
    m_screenShotQueue = screenShotQueue;
    m_screenShotGate = screenShotQueue ? screenShotQueue->gate() : nullptr;
}

clsVellConnectionManager *W::getConnectionManager()
{
    return m_connectionManager;
}

void W::setConnectionManager(clsVellConnectionManager *connectionManager)
{
    m_connectionManager = connectionManager;
}

QObject *W::getCourseSession()
{
    return m_courseSession;
}

void W::setCourseSession(QObject *courseSession)
{
    m_courseSession = courseSession;
}

bool W::isTaskSucceeded()
{
    return m_taskSucceeded;
}

// The state is read through the pointer and not owned, so it must outlive the worker's last check.
// A negative value ends the task, 0 keeps it waiting and a positive one lets it go on. The section
// id given here wins over the one from setClassSectionId() if they differ.
void W::setConnectionState(std::atomic_int *connectionState, QString classSectionId)
{
    m_connectionState = connectionState;
    m_lateArrivedClassSectionId = classSectionId;
}

QString W::getPollActivityId()
{
    return m_pollActivityId;
}

void W::setPollActivityId(QString pollActivityId)
{
    m_pollActivityId = pollActivityId;
}

void W::setLatestActivityId(QString latestActivityId)
{
    m_latestActivityId = latestActivityId;
}

double W::getLastPointsCorrectResponse()
{
    return m_lastPointsCorrectResponse;
}

void W::setLastPointsCorrectResponse(double points)
{
    m_lastPointsCorrectResponse = points;
}

double W::getLastPointsAnyResponse()
{
    return m_lastPointsAnyResponse;
}

void W::setLastPointsAnyResponse(double points)
{
    m_lastPointsAnyResponse = points;
}

QString W::getQuizId()
{
    return m_quizId;
}

void W::setQuizId(QString quizId)
{
    m_quizId = quizId;
}

int W::getNumberOfQuestions()
{
    return m_numberOfQuestions;
}

void W::setNumberOfQuestions(int numberOfQuestions)
{
    m_numberOfQuestions = numberOfQuestions;
}

QString W::getQuizName()
{
    return m_quizName;
}

void W::setQuizName(QString quizName)
{
    m_quizName = quizName;
}

double W::getPointsForCorrectResp()
{
    return m_pointsForCorrectResp;
}

void W::setPointsForCorrectResp(double points)
{
    m_pointsForCorrectResp = points;
}

double W::getPointsPerQuestion()
{
    return m_pointsPerQuestion;
}

void W::setPointsPerQuestion(double points)
{
    m_pointsPerQuestion = points;
}

bool W::getShareResults()
{
    return m_shareResults;
}

void W::setShareResults(bool shareResults)
{
    m_shareResults = shareResults;
}

QJsonArray W::getAllQuestionsStarted()
{
    return m_allQuestionsStarted;
}

QJsonArray W::getAllQuestionsResults()
{
    return m_allQuestionsResults;
}

// ---- Helpers

int W::connectionState() const
{
    // Without a state pointer this is 0, which reads as not connected yet.
    return m_connectionState ? m_connectionState->load() : 0;
}

int W::queuedScreenShotCount() const
{
    return m_screenShotGate ? m_screenShotGate->count() : 0;
}

// Reports the failure once: the flag is set before the emit, so later calls return. The publish
// also goes first, because the thread object takes the hand-over when the queued signal arrives.
// It then lists the worker for deletion, so no new step may be started after this.
void W::failTask()
{
    if (m_taskFailed)
        return;
    m_taskFailed = true;
    fromExecutor().publish();
    emit on_taskStatusChanged(this, WORKER_STATUS_FAILED);
}

// True tells the caller to stop, also when the task had failed before and no new status is sent. A
// null reply or one without an HTTP answer gives false: the missing attribute converts to 0, not
// 401.
bool W::endTaskIfRefusedForToken(QNetworkReply *reply)
{
    if (!reply || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 401)
        return false;
    qCWarning(qxCategory).noquote() << "Create question refused for its token: the sign-in ended";
    // Stopped, or a timeout could still fire for a request that has had its answer.
    m_activityPollCreateTimer->stop();
    m_questionCreateTimer->stop();
    if (reply == m_createQuestionReply)
        releaseCreateReply(false);
    if (m_taskFailed)
        return true;
    // The same request would be refused again: only a new sign-in helps.
    m_taskFailed = true;
    // failTask() is not used here because it would report WORKER_STATUS_FAILED; the flag set above
    // still keeps it from adding a second status.
    fromExecutor().publish();
    emit on_taskStatusChanged(this, WORKER_STATUS_SIGNED_OUT);
    return true;
}

// One hand-over object shared by the workers, created at first use. The GUI side publishes before
// it posts to a worker, and event() takes.
clsThreadHandOff &W::toExecutor()
{
    static clsThreadHandOff handOff;
    return handOff;
}

// The opposite direction: a worker publishes before it emits, and the thread object takes in its
// own event() and after its final wait().
clsThreadHandOff &W::fromExecutor()
{
    static clsThreadHandOff handOff;
    return handOff;
}

// Posted slot calls and the deferred deletion pass here before they are carried out, so they see
// what the poster wrote before publishing.
bool W::event(QEvent *event)
{
    toExecutor().take();
    return QObject::event(event);
}

QString W::dialogCommand(std::initializer_list<std::pair<const char *, QString>> members)
{
    return commandText(members);
}

// sendDialogCommand() recognizes this command by comparing the whole text, so the text must be the
// same at each call.
QString W::hideDialogCommand()
{
    return commandText({{"cmd", QStringLiteral("hide")}});
}

QString W::waitTimeoutDialogCommand()
{
    return commandText({
        {"cmd", QStringLiteral("show")},
        {"title", QStringLiteral("Timeout waiting for connection")},
        {"context", QStringLiteral("A timeout has occurred waiting for a connection")},
        {"details", QStringLiteral("The course connection has not responded.\nSometimes this is caused by a network "
                                   "error. If you are not connected to the internet, you should be able to reconnect "
                                   "and continue. Would you like to continue waiting or cancel the operation?")},
        {"retrytext", QStringLiteral("Wait")},
        {"retrytooltip", QStringLiteral("Continue waiting for connection")},
        {"canceltext", QStringLiteral("Cancel")},
        {"canceltooltip", QStringLiteral("Cancel this operation")},
    });
}

QString W::stillWaitingDialogCommand()
{
    return commandText(
        {{"cmd", QStringLiteral("show")}, {"context", QStringLiteral("Still waiting for a connection")}});
}

QString W::createFailedDialogCommand()
{
    return commandText({
        {"cmd", QStringLiteral("show")},
        {"title", QStringLiteral("Create question failed")},
        {"context", QStringLiteral("Could not create question on server")},
        {"details",
         QStringLiteral("Failed to create question. If the network connection has been restored, try again.")},
    });
}

QString W::uploadFailedDialogCommand()
{
    return commandText({
        {"cmd", QStringLiteral("show")},
        {"title", QStringLiteral("Upload image failed")},
        {"context", QStringLiteral("Could not upload image to server")},
        {"details", QStringLiteral("Failed to upload screen shot to server. If the network connection is working or "
                                   "has been restored, you can try again.")},
    });
}

QString W::leftOpenDialogCommand()
{
    // The buttons are named, so none of an earlier notice's stays.
    return commandText({
        {"cmd", QStringLiteral("show")},
        {"title", QStringLiteral("Poll may still be open")},
        {"context", QStringLiteral("Could not end the cancelled poll on server")},
        {"details", QStringLiteral("The server may have started this poll before its answer was lost, and it could "
                                   "not be checked or ended, so students may still be able to answer it. Retry to "
                                   "look for it again and end it, or Cancel to leave it and end it on the web.")},
        {"retrytext", QStringLiteral("Retry")},
        {"retrytooltip", QStringLiteral("Try again or wait")},
        {"canceltext", QStringLiteral("Cancel")},
        // Cancel leaves the poll as it is: it cancels nothing on the cloud.
        {"canceltooltip", QStringLiteral("Leave the poll as it is and end it on the web")},
    });
}

// Returns whether the command was delivered. If not, a command other than hide cancels the task
// before this returns, so callers cannot assume that the task still runs. Hide is exempt because
// the cancel itself sends hide while m_taskCancelled is still false, and an undelivered one would
// otherwise call the cancel again without end.
bool W::sendDialogCommand(const QString &command)
{
    // The executor thread: the toolbar only through the gate, which the main
    // window closes before it retires a toolbar. The toolbar posts the
    // command on to the GUI thread, so nothing waits for it here. Once the
    // class has ended the toolbar is no longer this task's (it may run the
    // next class): nothing is shown to it.
    const bool delivered =
        !m_classEnded.load() && clsToolbarSinkGate::call([this, &command](IToolbarEventSink &toolbar) {
            toolbar.handleRetryDialog(this, command);
        });
    if (delivered)
        return true;
    qCWarning(qxCategory).noquote() << "No toolbar for retry dialog command:" << command;
    // Nobody can answer a dialog that is not shown: the task would wait
    // for good, so it ends as the user's cancel would end it.
    if (command != hideDialogCommand() && !m_taskCancelled && !m_taskFailed)
        handleWaitErrorCancelled();
    return false;
}

// The lock is held while the callback runs, so the worker cannot get through its destructor in the
// meantime. The callback must cope with null, must not call use() again and must not delete the
// worker: both would wait for the lock it runs under.
void W::LifeGate::use(const std::function<void(clsPollingQuestionWorker *)> &use)
{
    std::lock_guard<std::mutex> lock(m_lock);
    use(m_worker);
}

// ---- Start and the wait for the connection

void W::handleRunTask()
{
    // Runs on the executor thread as the posted start. Each early return goes through failTask(),
    // so the thread object hears of the end and can delete the worker.
    qCDebug(qxCategory).noquote() << "clsPollingQuestionWorker::handleRunTask() entry";

    if (!m_screenShotQueue || !m_connectionManager || !m_courseSession || !m_connectionState || m_questionType == 0
        || m_classSectionId.isEmpty()) {
        qCCritical(qxCategory) << "clsPollingQuestionWorker::handleRunTask() - incomplete parameters:"
                               << m_screenShotQueue << m_connectionManager << m_courseSession << m_questionType
                               << m_classSectionId;
        failTask();
        return;
    }
    if (m_questionNumber < 1) {
        qCCritical(qxCategory).noquote() << "clsPollingQuestionWorker::handleRunTask() - invalid number (must be >= 1)";
        failTask();
        return;
    }

    // Made here and not in the constructor, so that it is created on the executor thread, where it
    // is used.
    m_networkManager = new BoundedNetworkAccessManager(this);

    if (connectionState() <= 0) {
        qCDebug(qxCategory) << "Waiting for connection, mgr=" << m_networkManager;
        qCDebug(qxCategory).noquote() << ".flush";
    } else {
        qCDebug(qxCategory) << "Connection appears to be already active, mgr=" << m_networkManager;
    }
    handleWaitForConnection();
}

void W::handleWaitForConnection()
{
    // A check already set when the task ended stops here, and no further one follows. This also
    // covers a cancel from inside sendDialogCommand(), after which keepWaitingForConnection()
    // still sets its timer.
    if (m_taskCancelled || m_taskFailed)
        return;

    const int state = connectionState();
    if (state < 0) {
        qCWarning(qxCategory).noquote() << "handleWaitForConnection() - terminating";
        failTask();
        return;
    }

    if (state > 0 && (!m_classSectionId.isEmpty() || !m_lateArrivedClassSectionId.isEmpty())) {
        // m_waitDialogState is 0 before the first notice, 2 while one is shown and 1 after it was
        // hidden.
        if (m_waitDialogState == 2) {
            sendDialogCommand(hideDialogCommand());
            m_waitDialogState = 1;
        }
        if (m_waitForConnectionCount > 0)
            qCDebug(qxCategory).noquote()
                << "Waitforconnection completed after" << m_waitForConnectionCount << "attempts @500ms";
        else
            qCDebug(qxCategory).noquote() << "There was no wait for connection";
        qCDebug(qxCategory).noquote() << "m_classSectionId=" << m_classSectionId
                                      << ", m_lateArrivedClassSectionId=" << m_lateArrivedClassSectionId;

        // The late id wins: with A set and B arrived late, the task logs the mismatch and goes on
        // with B.
        if (!m_classSectionId.isEmpty() && !m_lateArrivedClassSectionId.isEmpty()
            && m_classSectionId != m_lateArrivedClassSectionId) {
            qCCritical(qxCategory).noquote()
                << "handleWaitForConnection"
                << "unexpected mismatch, classSectionId" << m_classSectionId << "late" << m_lateArrivedClassSectionId;
            m_classSectionId = m_lateArrivedClassSectionId;
        } else if (m_classSectionId.isEmpty()) {
            m_classSectionId = m_lateArrivedClassSectionId;
        }
        qCDebug(qxCategory).noquote() << ".flush";

        // Question 1 makes an activity even if an id is set. Question 3 with activity P goes
        // straight to the question, in P or in the latest activity if that is set and differs.
        // Question 3 without an id makes an activity first.
        if (m_questionNumber >= 2 && !m_pollActivityId.isEmpty()) {
            if (!m_latestActivityId.isEmpty() && m_latestActivityId != m_pollActivityId)
                m_pollActivityId = m_latestActivityId;
            handleCreateQuestion();
        } else {
            handleCreateActivityPoll();
        }
        return;
    }

    keepWaitingForConnection();
}

void W::keepWaitingForConnection()
{
    if (m_waitForConnectionCount % 120 == 0)
        qCDebug(qxCategory).noquote() << "Waiting for connection:" << m_waitForConnectionCount;
    const int checksBefore = m_waitForConnectionCount;
    ++m_waitForConnectionCount;
    // The 30th check finds checksBefore at 29 and shows the first notice, about 14.5 s after the
    // first check if they are 500 ms apart. If the user then chooses to wait at count 40, the next
    // notice comes when the count reaches 100.
    if (m_waitDialogState == 0 && checksBefore >= 29) {
        qCDebug(qxCategory).noquote() << "Showing dialog @" << m_waitForConnectionCount;
        m_waitDialogState = 2;
        sendDialogCommand(waitTimeoutDialogCommand());
    } else if (m_waitDialogState == 1 && m_waitForConnectionCount - m_waitDialogShownAt >= 60) {
        qCDebug(qxCategory).noquote() << "Redisplaying dialog @" << m_waitForConnectionCount;
        m_waitDialogShownAt = m_waitForConnectionCount;
        m_waitDialogState = 2;
        sendDialogCommand(stillWaitingDialogCommand());
    }
    // Through the virtual slot, so a subclass's own check runs next.
    QTimer::singleShot(m_waitForConnectionIntervalMs, Qt::PreciseTimer, this, &W::handleWaitForConnection);
}

// ---- The user's answers

void W::handleWaitErrorCancelled()
{
    // The left-open notice is looked at before m_taskCancelled, because it belongs to a task
    // already cancelled; in the other order its Cancel would be ignored and the task would not
    // end. A first cancel stops requests and timers, and a repeated one changes nothing.
    qCDebug(qxCategory).noquote() << "Wait error cancelled";
    qCDebug(qxCategory).noquote() << ".flush";
    if (m_leftOpenNoticeShown) {
        // The instructor leaves what could not be ended as it is.
        m_leftOpenNoticeShown = false;
        sendDialogCommand(hideDialogCommand());
        qCCritical(qxCategory).noquote() << "handleWaitErrorCancelled"
                                         << "what the lost creation made may stay open";
        failTask();
        return;
    }
    // Already cancelled: the ending of what the creation made is under way.
    if (m_taskCancelled)
        return;
    sendDialogCommand(hideDialogCommand());
    // Set before the replies are released, so that a handler run from there on finds the task
    // cancelled.
    m_taskCancelled = true;
    // Nothing of a cancelled task may still be running on the server side.
    releaseCreateReply(true);
    releaseImageUploadReply(true);
    m_activityPollCreateTimer->stop();
    m_questionCreateTimer->stop();
    m_imageUploadTimer->stop();
    // What the lost answer made would run on without anyone to stop it.
    if (m_createMayHaveActed && !m_taskFailed) {
        // failTask() is held back here: it would get the worker listed for deletion before the
        // look-up could find and end what was created.
        m_endAttemptsLeft = LOST_CREATION_END_ATTEMPTS;
        lookUpCreatedQuestion(LostCreation::EndFound);
        return;
    }
    failTask();
}

void W::handleWaitErrorHide()
{
    // Means go on, whatever the dialog was about: look again after a cancel, retry a failed
    // creation or upload, or keep waiting. The left-open case comes first, since the check for a
    // cancelled task would drop it.
    qCDebug(qxCategory).noquote() << "Wait error hide and retry";
    qCDebug(qxCategory).noquote() << ".flush";
    if (m_leftOpenNoticeShown && !m_taskFailed) {
        // The cancelled task looks again for what its creation made.
        m_leftOpenNoticeShown = false;
        m_endAttemptsLeft = LOST_CREATION_END_ATTEMPTS;
        lookUpCreatedQuestion(LostCreation::EndFound);
        return;
    }
    if (m_taskCancelled || m_taskFailed)
        return;
    m_waitDialogShownAt = m_waitForConnectionCount;

    if (m_createErrorCount > 0) {
        qCDebug(qxCategory).noquote() << "Question retry";
        // Cleared before the retry is posted, so a second answer in the meantime does not post the
        // creation twice. A creation that may have taken effect is looked up before it is sent
        // again, or it could be made twice.
        m_createErrorCount = 0;
        // The step that failed is retried; a poll activity id given by the
        // class session does not make a failed activity creation a question.
        if (m_createMayHaveActed)
            QTimer::singleShot(0, this, [this] { lookUpCreatedQuestion(LostCreation::SendAgain); });
        else if (m_activityPollStepActive)
            QTimer::singleShot(0, this, &W::handleCreateActivityPollAttempt);
        else
            QTimer::singleShot(0, this, &W::handleCreateQuestionAttempt);
    } else if (m_imageUploadErrorCount > 0) {
        qCDebug(qxCategory).noquote() << "Image upload retry";
        m_imageUploadErrorCount = 0;
        QTimer::singleShot(0, this, &W::handleUploadImageAttempt);
    } else {
        // Back to hidden, which lets keepWaitingForConnection() show a notice again after 60 more
        // checks. The state read below serves the log only.
        if (m_waitDialogState == 2)
            m_waitDialogState = 1;
        const int state = connectionState();
        if (state > 0)
            qCDebug(qxCategory).noquote() << "Spurious call, no errors to retry";
        else
            qCDebug(qxCategory).noquote() << "Continuing to wait for active connection:" << state;
    }
}

// Follows the id the class session reports: blank to S1 is taken over, S1 to S1 does nothing, and
// S1 to S2 is logged as a mismatch but taken over too.
void W::handleClassSessionIdReceived(QString classSessionId)
{
    if (classSessionId == m_classSectionId)
        return;
    if (!m_classSectionId.isEmpty())
        qCCritical(qxCategory).noquote() << "handleClassSessionIdReceived"
                                         << "unexpected mismatch in classSessionId, was" << m_classSectionId << "now"
                                         << classSessionId;
    else
        qCInfo(qxCategory).noquote() << "handleClassSessionIdReceived"
                                     << "replacing blank with" << classSessionId;
    m_classSectionId = classSessionId;
}
