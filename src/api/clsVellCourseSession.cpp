/*
 * Runs the cloud side of one class session: it ties a web socket, network managers, timers and
 * retry dialogs to one object, starts and stops the session, and gives its requests a common
 * shape. A start passes through _AssertSessionStarted(), which holds back while an earlier start
 * is waiting, and the real beginning follows on a later turn of the event loop. A stop resets the
 * state first and then reports it through on_sessionStartStop, the signal that also sets the
 * heartbeat going. A request gets its path from fillPath(), then its headers, and leaves through
 * sendRequest(), which catches ids left unfilled. At the end handleDeferredCleanup() may keep the
 * object alive for a while before it is deleted.
 */
#include "api/clsVellCourseSession.h"

#include "api/clsPollingQuestionThread.h"
#include "api/clsVellConnectionManager.h"
#include "api/globalLogText.h"
#include "api/ICloudMainWindow.h"
#include "platforms/AllocatorPolicy.h"
#include "util/IMainWindow.h"
#include "util/IRetryDialog.h"
#include "util/qxlog.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>

using VCM = clsVellConnectionManager;

// The texts are not unique: an activity's name and a meeting's name both use "name", and "id" and
// "_id" are two separate keys. The object being read decides which constant applies.
const QString clsVellCourseSession::JSON_KEY_ID = QStringLiteral("id");
const QString clsVellCourseSession::JSON_KEY__ID = QStringLiteral("_id");
const QString clsVellCourseSession::JSON_KEY_TYPE = QStringLiteral("type");
const QString clsVellCourseSession::JSON_KEY_ACTIVITY_TYPE = QStringLiteral("activityType");
const QString clsVellCourseSession::JSON_KEY_ACTIVITY_NAME = QStringLiteral("name");
const QString clsVellCourseSession::JSON_KEY_ACTIVITY_AGGREGATES = QStringLiteral("activityAggregates");
const QString clsVellCourseSession::JSON_KEY_ACTIVITY_TOTAL_SUBMITTED = QStringLiteral("totalSubmitted");
const QString clsVellCourseSession::JSON_KEY_SESSION_NAME = QStringLiteral("sessionName");
const QString clsVellCourseSession::JSON_KEY_NUMBER_OF_QUESTIONS = QStringLiteral("numberOfQuestions");
const QString clsVellCourseSession::JSON_KEY_DEFAULT_QUESTION_TYPE = QStringLiteral("defaultQuestionType");
const QString clsVellCourseSession::JSON_KEY_DEFAULT_POINTS_PER_QUESTION = QStringLiteral("defaultPointsPerQuestion");
const QString clsVellCourseSession::JSON_KEY_QUESTION_ID = QStringLiteral("questionId");
const QString clsVellCourseSession::JSON_KEY_POINTS_PER_QUESTION = QStringLiteral("answerPoints");
const QString clsVellCourseSession::JSON_KEY_POINTS_FOR_CORRECT_ANSWER = QStringLiteral("correctAnswerPoints");
const QString clsVellCourseSession::JSON_KEY_MEETING_ID = QStringLiteral("meetingId");
const QString clsVellCourseSession::JSON_KEY_MEETING_Type = QStringLiteral("meetingType");
const QString clsVellCourseSession::JSON_KEY_MEETING_NAME = QStringLiteral("name");
const QString clsVellCourseSession::JSON_KEY_GROUPS_STATE = QStringLiteral("groupsState");
const QString clsVellCourseSession::JSON_KEY_MESSAGE = QStringLiteral("message");
const QString clsVellCourseSession::JSON_VALUE_PRE_CREATED = QStringLiteral("PRE_CREATED");
const QString clsVellCourseSession::JSON_VALUE_QUICK_START = QStringLiteral("QUICK_START");
const QString clsVellCourseSession::JSON_VALUE_QUESTION_IS_INACTIVE = QStringLiteral("Question is inactive.");

namespace {

// The part of an endpoint template from its last "/", the slash included.
QString lastPathPart(const QString &endpointTemplate)
{
    // With a template such as "/a/b/stop" this gives "/stop". Without a slash lastIndexOf()
    // returns -1, and mid(-1) gives the whole text back.
    return endpointTemplate.mid(endpointTemplate.lastIndexOf(QLatin1Char('/')));
}

// One factory for the whole process. As a function-local static it is built on first use, so it
// can be set from other start-up code without depending on the order of static initialisation.
clsVellCourseSession::RetryDialogFactory &retryDialogFactory()
{
    static clsVellCourseSession::RetryDialogFactory factory;
    return factory;
}

void registerSignalTypes()
{
    // The lambda runs once however many sessions are built, and the language makes that first run
    // thread-safe. Qt needs these types registered to carry them as arguments through queued
    // connections, as between threads.
    static const bool registered = [] {
        qRegisterMetaType<Answers>("Answers");
        qRegisterMetaType<StringToStringMap>("StringToStringMap");
        qRegisterMetaType<IntToStringMap>("IntToStringMap");
        qRegisterMetaType<ConfidenceRatings>("ConfidenceRatings");
        qRegisterMetaType<AnswerBody>("AnswerBody");
        qRegisterMetaType<ConfidenceRatingSummaryBody>("ConfidenceRatingSummaryBody");
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace

// Has to be called before a session is constructed: the constructor makes the two stop dialogs
// straight away, and a session built without a factory goes on without them.
void clsVellCourseSession::setRetryDialogFactory(RetryDialogFactory factory)
{
    retryDialogFactory() = std::move(factory);
}

void clsVellCourseSession::setScreenShotQueues(clsScreenShotQueue *screenShotQueue,
                                               clsScreenShotQueue *quizScreenShotQueue)
{
    // Plain pointers are stored and the destructor does not delete them, so the queues stay the
    // caller's and must outlive their use here.
    m_screenShotQueue = screenShotQueue;
    m_quizScreenShotQueue = quizScreenShotQueue;
}

// May return null, either for want of a factory or because the factory made nothing, so callers
// test the result before connecting to it. A dialog that does not implement IRetryDialog is still
// returned, but without the texts.
QDialog *clsVellCourseSession::makeRetryDialog(const char *dialogClass, const QString &title, const QString &context,
                                               const QString &details, bool onToolbar)
{
    if (!retryDialogFactory()) {
        qCCritical(qxCategory).noquote() << "makeRetryDialog" << dialogClass << "no dialog factory";
        return nullptr;
    }
    // The toolbar is known here by its interface, so the cast across to QWidget can fail; the
    // dialog is then made without a parent.
    QDialog *dialog = retryDialogFactory()(dialogClass, onToolbar ? dynamic_cast<QWidget *>(m_toolbar) : nullptr);
    if (auto *form = dynamic_cast<IRetryDialog *>(dialog)) {
        form->setTitle(title);
        form->setContext(context);
        form->setDetails(details);
    }
    return dialog;
}

// The toolbar, where it is a QObject, becomes the parent and deletes the session with itself.
// Nothing is sent from here: the constructor sets intervals and connections, and the session
// begins with handleStartCourseSession().
clsVellCourseSession::clsVellCourseSession(IToolbarEventSink *toolbar, QString userId, QString courseId,
                                           bool courseAttendanceEnabled, bool isEventCourse)
    : QObject(dynamic_cast<QObject *>(toolbar))
    , m_courseId(courseId)
    , m_isEventCourse(isEventCourse)
    , m_userId(userId)
    , m_courseAttendanceEnabled(courseAttendanceEnabled)
    , m_networkRequestTimer(this)
    , m_createQuizTimer(this)
    , m_questionCloseTimer(this)
    , m_quizStopTimer(this)
    , m_webSocket(QString(), QWebSocketProtocol::Version13, nullptr)
    , m_heartbeatTimer(this)
    , m_socketOpenTimer(this)
    , m_pongDeadlineTimer(this)
{
    registerSignalTypes();

    // Parent of the dialogs: the current toolbar, which may go first.
    m_toolbar = toolbar;
    m_dlgStopPollRetry =
        makeRetryDialog("dlgErrorRetryOnTopStopPoll", tr("Question stop failed"), tr("Failed to stop question."),
                        tr("An unexpected error prevented Quorix from stopping the question. "
                           "Please try again."));
    m_dlgStopQuizRetry =
        makeRetryDialog("dlgErrorRetryOnTop", tr("Stop quiz failed"), tr("Could not stop quiz on server"),
                        tr("Failed to stop quiz. If the network connection has been restored, try "
                           "again."));
    // Made once and kept for the waits on a retry dialog. While m_retryWaitRunning is set, an
    // exec() of this loop is on the stack, and the destructor has to respect that.
    m_retryEventLoop = new QEventLoop(this);

    // Taken from the endpoint templates themselves, so a changed template needs no second change
    // here.
    m_lastPartOfEndActivityApiUrl = lastPathPart(VCM::ACTIVITIES_V2_STDZN_ACTIVITY_STOP_POST);
    m_lastPartOfEndQuestionApiUrl = lastPathPart(VCM::ACTIVITIES_V2_STDZN_QUESTION_END_POST);
    qCDebug(qxCategory).noquote() << QStringLiteral(
                                         "m_lastPartOfEndActivityApiUrl=%1, m_lastPartOfEndQuestionApiUrl=%2")
                                         .arg(m_lastPartOfEndActivityApiUrl, m_lastPartOfEndQuestionApiUrl);

    // Only intervals are set here; no timer starts yet. The socket-open and pong timers fire once
    // per start, while the other five keep firing until they are stopped.
    m_createQuizTimer.setInterval(CREATE_QUIZ_TIMEOUT_MS);
    m_questionCloseTimer.setInterval(QUESTION_CLOSE_TIMEOUT_MS);
    m_quizStopTimer.setInterval(QUIZ_STOP_TIMEOUT_MS);
    m_heartbeatTimer.setInterval(HEARTBEAT_INTERVAL_MS);
    m_networkRequestTimer.setInterval(NETWORK_REQUEST_TIMEOUT_MS);
    m_socketOpenTimer.setInterval(SOCKET_OPEN_TIMEOUT_MS);
    m_socketOpenTimer.setSingleShot(true);
    m_pongDeadlineTimer.setInterval(PONG_DEADLINE_MS);
    m_pongDeadlineTimer.setSingleShot(true);

    // A session message is a small document: one past a document's bound
    // closes the socket, which is then a lost one, before it is held whole.
    m_webSocket.setMaxAllowedIncomingFrameSize(quint64(BoundedNetworkAccessManager::DEFAULT_ANSWER_LIMIT_BYTES));
    // A message can be split over many frames, so the frame bound alone would not limit the size
    // of the assembled message.
    m_webSocket.setMaxAllowedIncomingMessageSize(quint64(BoundedNetworkAccessManager::DEFAULT_ANSWER_LIMIT_BYTES));
    connect(&m_webSocket, &QWebSocket::binaryMessageReceived, this,
            &clsVellCourseSession::onHandleBinaryMessageReceived);
    connect(&m_webSocket, &QWebSocket::connected, this, &clsVellCourseSession::onHandleSocketConnected);
    connect(&m_webSocket, &QWebSocket::disconnected, this, &clsVellCourseSession::onHandleSocketDisconnected);
    connect(&m_webSocket, &QWebSocket::aboutToClose, this, &clsVellCourseSession::handleSocketAboutToClose);
    connect(&m_webSocket, &QWebSocket::stateChanged, this, &clsVellCourseSession::handleSocketStateChanged);
    // Qt 6.4's socket has only the older error signal; errorOccurred comes
    // with 6.5, so onHandleSocketErrorOccurred stays for that signal.
    connect(&m_webSocket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            &clsVellCourseSession::onHandleSocketError);
    connect(&m_webSocket, &QWebSocket::sslErrors, this, &clsVellCourseSession::onHandleSocketSSLErrors);
    connect(&m_webSocket, &QWebSocket::pong, this, &clsVellCourseSession::handleSocketPingResponse);

    // The manager is looked up once for this connection. If none is registered at construction,
    // the session hears of no asynchronous completions later either, though its requests look the
    // manager up afresh.
    if (clsVellConnectionManager *manager = connectionManager())
        connect(manager, &VCM::asyncRequestComplete, this, &clsVellCourseSession::onHandleAsyncRequestCompletion);
    // Connected on the manager and not on a reply, so a reply reaches this handler whichever
    // method sent it. releaseReply() is the way to keep a dropped one out.
    connect(&m_networkManager, &QNetworkAccessManager::finished, this,
            &clsVellCourseSession::handleNetworkRequestCompletion);
    connect(&m_networkRequestTimer, &QTimer::timeout, this, &clsVellCourseSession::handleNetworkRequestTimedout);
    connect(&m_heartbeatTimer, &QTimer::timeout, this, &clsVellCourseSession::handleHeartbeat);
    connect(&m_socketOpenTimer, &QTimer::timeout, this, &clsVellCourseSession::handleSocketOpenTimedout);
    connect(&m_pongDeadlineTimer, &QTimer::timeout, this, &clsVellCourseSession::handlePongDeadlinePassed);
    // The session listens to its own signal, so whoever emits a start also gets the heartbeat
    // going, with no separate call.
    connect(this, &clsVellCourseSession::on_sessionStartStop, this, &clsVellCourseSession::handleStartStopSession);
    connect(&m_otherNetworkManager, &QNetworkAccessManager::finished, this,
            &clsVellCourseSession::handleOtherNetworkRequestCompletion);
    connect(&m_createQuizTimer, &QTimer::timeout, this, &clsVellCourseSession::handleCreateQuizTimedout);
    connect(&m_questionCloseTimer, &QTimer::timeout, this, &clsVellCourseSession::handleCloseQuestionTimedout);
    connect(&m_quizStopTimer, &QTimer::timeout, this, &clsVellCourseSession::handleStopQuizTimedout);
    connect(&m_lateQuizCreationEnds, &clsClassEndRequests::on_refusedForToken, this,
            &clsVellCourseSession::handleLateRequestRefusedForToken);
    // The dialogs come from the GUI layer: their signals are known by name only.
    if (m_dlgStopPollRetry) {
        // Connections by name are checked at run time: a renamed signal or slot still compiles,
        // and Qt merely logs a warning and leaves the button without effect.
        connect(m_dlgStopPollRetry.data(), SIGNAL(on_clickedCancel()), this, SLOT(handleDlgErrorRetryCancelClicked()));
        connect(m_dlgStopPollRetry.data(), SIGNAL(on_clickedRetry()), this, SLOT(handleDlgErrorRetryRetryClicked()));
        // A dialog that goes with its toolbar ends the wait on it as a Cancel.
        connect(m_dlgStopPollRetry.data(), &QObject::destroyed, this, [this] {
            if (m_retryWaitRunning)
                m_retryEventLoop->exit(0);
        });
    }
    if (m_dlgStopQuizRetry) {
        connect(m_dlgStopQuizRetry.data(), SIGNAL(on_clickedCancel()), this,
                SLOT(handleDlgErrorRetryStopQuizzingCancelClicked()));
        connect(m_dlgStopQuizRetry.data(), SIGNAL(on_clickedRetry()), this,
                SLOT(handleDlgErrorRetryStopQuizzingRetryClicked()));
    }
    qCInfo(qxCategory).noquote() << "Starting session for course" << m_courseId;
}

// The order matters. Work that can still use this object ends first (vote collection, question
// threads, a retry wait), then the dialogs go, and last the signal sources held as members are
// silenced before C++ destroys them.
clsVellCourseSession::~clsVellCourseSession()
{
    // No vote-collection loop outlives the object.
    stopAndJoinVoteCollection();
    // A class end the toolbar took waits for no question end of ours any more.
    if (m_classEnd && m_classEnd->parent() != this)
        m_classEnd->releaseHold();
    // Question workers read this object's state from their own thread, so their
    // thread ends before any member goes, one already handed to deleteLater too.
    const auto questionThreads = findChildren<clsPollingQuestionThread *>(Qt::FindDirectChildrenOnly);
    // Cleared before the deletion, so nothing run by it can reach a thread that is going. The
    // threads are found as children and not through this pointer, which also covers those
    // _StopSession() has let go of. Deleting one with a pending deleteLater() is sound, as QObject
    // drops its posted events.
    m_pollingThread = nullptr;
    qDeleteAll(questionThreads);
    // A retry wait still running keeps its event loop: it deletes it once
    // its exec() has returned.
    if (m_retryWaitRunning && m_retryEventLoop) {
        // As a child the loop would be deleted by the QObject base destructor while its exec() is
        // still on the stack. Without a parent it survives until the wait has returned.
        m_retryEventLoop->setParent(nullptr);
        m_retryEventLoop->exit(0);
    }
    if (m_dlgStopPollRetry) {
        // Disconnected before the delete, or the dialog's destroyed signal would run the
        // constructor's lambda on an object already being torn down. The dialog may have gone with
        // its parent, hence the test of the guarded pointer.
        m_dlgStopPollRetry->disconnect(this);
        delete m_dlgStopPollRetry.data();
    }
    if (m_dlgStopQuizRetry) {
        m_dlgStopQuizRetry->disconnect(this);
        delete m_dlgStopQuizRetry.data();
    }
    // These three are not made by the constructor, so any of them may still be null. The list
    // holds the addresses of the guarded pointers, which is why the test and the delete go through
    // one more level.
    for (QPointer<QDialog> *dialog : {&m_dlgSignInEnded, &m_dlgResumeRetry, &m_dlgCreateQuizRetry}) {
        if (*dialog) {
            (*dialog)->disconnect(this);
            delete dialog->data();
        }
    }
    m_heartbeatTimer.stop();
    m_socketOpenTimer.stop();
    m_pongDeadlineTimer.stop();
    // The members are destroyed after this body. A socket that is still open closes in its own
    // destructor, and its signals would otherwise call handlers that use timers and state already
    // gone.
    m_webSocket.disconnect(this);
    m_networkManager.disconnect(this);
    m_otherNetworkManager.disconnect(this);
    m_auxNetworkManager.disconnect(this);
}

// ---- Identifiers and start option

void clsVellCourseSession::setUserId(QString userId)
{
    if (userId == m_userId)
        return;
    // Stopped before the new id is stored, so slots called directly by the stop still see the user
    // the session belonged to. The same id returns early and leaves a running session alone; a new
    // one does not start a session by itself.
    _StopSession();
    m_userId = userId;
}

void clsVellCourseSession::setCourseId(QString courseId)
{
    if (courseId == m_courseId)
        return;
    // The same order as in setUserId(): the old course's session ends while m_courseId still names
    // that course.
    _StopSession();
    m_courseId = courseId;
}

void clsVellCourseSession::setStartClassOption(IToolbarEventSink::START_CLASS_t option, QString resumedMeetingId)
{
    m_startClassOption = option;
    // The option is stored whatever its value, but a meeting id is taken over just for value 1
    // with a non-empty id. Otherwise the meeting id stays as it was.
    if (int(option) == 1 && !resumedMeetingId.isEmpty()) {
        qCDebug(qxCategory).noquote() << "setStartClassOption"
                                      << "set meetingId with resumedMeetingId" << resumedMeetingId;
        adoptMeetingId(resumedMeetingId);
    }
}

// ---- Start, stop, disposal

void clsVellCourseSession::handleStartCourseSession()
{
    _AssertSessionStarted();
}

// Returns 0 while an earlier start is waiting for its reply, 1 when a start has just been
// scheduled, and otherwise the current state. A 1 is therefore no proof of a running session:
// neither this method nor _StartSession() sets m_sessionState.
int clsVellCourseSession::_AssertSessionStarted()
{
    const int state = m_sessionState.load();
    if (state == 0) {
        // Both ends of the range count as waiting. A second start inside it would ask for the
        // class twice.
        if (m_initStage >= INIT_START_CLASS && m_initStage <= INIT_SESSION_STARTED) {
            qCCritical(qxCategory).noquote() << "_AssertSessionStarted"
                                             << "waiting for reply, stage:" << m_initStage;
            return 0;
        }
        _StartSession();
        return 1;
    }
    // A repeated request on a running session emits the known id again, so a listener that
    // connected late still gets it.
    if (state > 0 && !m_classSessionId.isEmpty())
        emit on_gotClassSessionId(m_classSessionId);
    return state;
}

int clsVellCourseSession::_StartSession()
{
    m_respondentCount = 0;
    emit on_respondentCountReset(0);
    // Deferred to the event loop, so the caller finishes first and listeners have handled the
    // count reset. As this object is the timer's context, the call is dropped if the session is
    // deleted before it is due.
    QTimer::singleShot(0, this, &clsVellCourseSession::handleBeginClassUnifiedSession);
    return 1;
}

// The toolbar's counts are reset even if no session is running; the rest needs a state of at least
// 1. The result tells whether a running session was stopped, so a second call gives false.
bool clsVellCourseSession::_StopSession()
{
    if (m_toolbar) {
        m_toolbar->resetAnswerEventCount();
        m_toolbar->clearParticipantJoinedEventCount();
    }
    if (m_sessionState.load() < 1)
        return false;
    // Set before the signal: a slot that calls back into _StopSession() finds state 0 and returns,
    // instead of stopping the session again.
    m_sessionState.store(0);
    emit on_sessionStartStop(0);
    m_inProgress = ACTIVITY_NONE;
    m_inProgressQuestionType = 0;
    if (m_pollingThread) {
        // Cut off first, so a worker finishing late is no longer handled as part of a current
        // question. Then the thread is told to retire by itself and the pointer is forgotten,
        // leaving room for the next session's thread.
        disconnect(m_pollingThread, &clsPollingQuestionThread::on_taskCompleted, this,
                   &clsVellCourseSession::handleCompletedPollingWorker);
        // What its workers made after the end is still heard of and ended.
        m_pollingThread->retireWhenSettled();
        m_pollingThread = nullptr;
    }
    return true;
}

void clsVellCourseSession::onHandleCloseCourseSession()
{
    qCDebug(qxCategory).noquote() << "Called onHandleCloseCourseSession() to end a class session";
    _StopSession();
}

void clsVellCourseSession::handleStartStopSession(int startedSession)
{
    // A stop arrives here as 0 and leaves the heartbeat timer untouched.
    if (startedSession <= 0)
        return;
    // The first ping goes at once; the timer paces the rest.
    if (!m_heartbeatTimer.isActive())
        handleHeartbeat();
    // Starting an active timer restarts its interval, so a repeated start sends no extra ping but
    // moves the next one back.
    m_heartbeatTimer.start();
}

// Calls itself again through a timer until nothing is pending or the time is up, so one call from
// outside is enough. The object must not be used after that call, since deletion may follow at any
// later turn of the event loop.
void clsVellCourseSession::handleDeferredCleanup()
{
    // A creation may still answer, or the end of what one made is still
    // tried: the cloud would keep it open if the session went now.
    const int pending = lateCreationsPending();
    if (pending > 0) {
        // The clock is invalid until its first start, so the warning and the connection to the
        // quit are made once, not on each later check.
        if (!m_keptForLateAnswers.isValid()) {
            m_keptForLateAnswers.start();
            qCWarning(qxCategory).noquote() << "handleDeferredCleanup" << m_courseId << "kept for" << pending
                                            << "creations or ends still on their way";
            // The quit does not wait for them.
            connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
                qCWarning(qxCategory).noquote() << "handleDeferredCleanup" << m_courseId << "quitting: given up"
                                                << lateCreationsPending() << "creations or ends still on their way";
                deleteLater();
            });
        }
        // The limit is twice the creation wait, counted from the first check: a wait of 10000 ms
        // gives up at the first check after 20000 ms. Widening to 64 bits before doubling keeps a
        // large wait from overflowing an int.
        if (!m_keptForLateAnswers.hasExpired(2 * qint64(m_lateCreationWaitMs))) {
            QTimer::singleShot(LATE_ANSWER_CHECK_MS, this, &clsVellCourseSession::handleDeferredCleanup);
            return;
        }
        qCCritical(qxCategory).noquote() << "handleDeferredCleanup" << m_courseId << "given up" << pending
                                         << "creations or ends still on their way";
    }
    qCDebug(qxCategory).noquote() << "handleDeferredCleanup" << m_courseId;
    // Not a plain delete, because this method runs as a slot of the object itself and still has to
    // return through it.
    deleteLater();
    // What the class's session held (its questions' answers, its threads')
    // goes back to the system once it has gone.
    platformReturnFreedMemoryLater(QCoreApplication::instance());
}

void clsVellCourseSession::onHandleAsyncRequestCompletion(QJsonDocument jsonDoc)
{
    // The answer is just logged here, filtered before it is turned into text.
    qCDebug(qxCategory).noquote() << "async request complete:"
                                  << QString::fromUtf8(
                                         VCM::FilterOutSecurityInfo(jsonDoc).toJson(QJsonDocument::Indented));
}

// ---- The shape every request shares

clsVellConnectionManager *clsVellCourseSession::connectionManager()
{
    // Asked for at every use and not cached, so a manager registered or replaced later is picked
    // up. The result can be null, and the callers here check for that.
    return ICloudMainWindow::registeredConnectionManager();
}

QString clsVellCourseSession::accessToken()
{
    // Read afresh for each request, so a renewed token counts from the next request on. Without a
    // main window the token is empty.
    return IMainWindow::g_singleton ? IMainWindow::g_singleton->m_webLoginAccessToken : QString();
}

IToolbarEventSink *clsVellCourseSession::currentToolbar()
{
    return ICloudMainWindow::registeredToolbar();
}

// Fills a template from the session's current ids. The ids are read at the time of the call, so
// m_meetingId, m_activityId and m_questionId must be set before a path that needs them is built.
QString clsVellCourseSession::fillPath(const QString &endpointTemplate,
                                       const QList<QPair<QString, QString>> &extra) const
{
    QList<QPair<QString, QString>> values{
        {QStringLiteral(":courseid:"), m_courseId},     {QStringLiteral(":meetingId:"), m_meetingId},
        {QStringLiteral(":activityid:"), m_activityId}, {QStringLiteral(":questionid:"), m_questionId},
        {QStringLiteral(":userId:"), m_userId},
    };
    // Values the caller names win over the members.
    for (const auto &pair : extra) {
        // The member's value is removed before the caller's is added, so a placeholder has one
        // value in the list. Names are compared exactly, so ":meetingid:" would not replace
        // ":meetingId:". If the caller names one twice, the last wins.
        values.erase(std::remove_if(values.begin(), values.end(),
                                    [&](const QPair<QString, QString> &v) { return v.first == pair.first; }),
                     values.end());
        values.append(pair);
    }

    // An empty id leaves its placeholder in the path, where sendRequest finds
    // it: "/v1/meetings//end-meeting" names no meeting. Query values may be empty.
    const qsizetype queryStart = endpointTemplate.indexOf(QLatin1Char('?'));
    const QString pathPart = queryStart < 0 ? endpointTemplate : endpointTemplate.left(queryStart);
    QList<QPair<QString, QString>> pathValues;
    QStringList missing;
    for (const auto &pair : std::as_const(values)) {
        // An empty value is held back only if its placeholder occurs in the path. One used just in
        // the query, or nowhere in the template, does not count as missing.
        if (pair.second.isEmpty() && pathPart.contains(pair.first))
            missing << pair.first;
        else
            pathValues.append(pair);
    }
    if (missing.isEmpty())
        return VCM::fillPlaceholders(endpointTemplate, values);
    qCWarning(qxCategory).noquote() << "fillPath" << endpointTemplate << "empty:" << missing.join(QLatin1Char(' '));
    // Path and query are filled separately because the same empty id is treated differently in
    // each. With no meeting id, "/m/:meetingId:/end?id=:meetingId:" becomes
    // "/m/:meetingId:/end?id=".
    return VCM::fillPlaceholders(pathPart, pathValues)
           + (queryStart < 0 ? QString() : VCM::fillPlaceholders(endpointTemplate.mid(queryStart), values));
}

bool clsVellCourseSession::pathLacksAnId(const QUrl &url)
{
    // Matches letters between two colons, so ":meetingId:" is found while a time such as
    // "10:30:45" is not. A new placeholder name has to consist of letters alone, or an unfilled
    // one would go unnoticed. The query is not looked at.
    static const QRegularExpression placeholder(QStringLiteral(":[A-Za-z]+:"));
    return url.path().contains(placeholder);
}

void clsVellCourseSession::addBearerHeaders(QNetworkRequest &request, bool jsonBody, const QString &method,
                                            unsigned long bodyLength)
{
    // Read once, so the Authorization header and the headers added by the manager carry the same
    // token. Without a manager the request gets just the two headers set here.
    const QString token = accessToken();
    request.setRawHeader(VCM::VELL_API_HEADER_NAME_AUTHORIZATION.toUtf8(), QByteArray("Bearer ") + token.toUtf8());
    request.setRawHeader("Accept", VCM::MIME_APPLICATION_JSON.toUtf8());
    if (clsVellConnectionManager *manager = connectionManager())
        manager->addVellHeadersTo(&request, jsonBody, false, method, bodyLength, QString(), token, 1);
}

void clsVellCourseSession::addSignedHeaders(QNetworkRequest &request, const QString &method, unsigned long bodyLength,
                                            const QString &contentType, bool withToken)
{
    // Everything is left to the manager, so without one the request stays as it was. withToken
    // decides whether the session's token is handed over.
    if (clsVellConnectionManager *manager = connectionManager())
        manager->addVellHeadersTo(&request, false, true, method, bodyLength, contentType,
                                  withToken ? accessToken() : QString(), 9);
}

void clsVellCourseSession::logRequest(const char *operation, const char *requestName, const QNetworkRequest &request,
                                      bool bearerForm)
{
    // Leaves early, as building and filtering the texts would be wasted work when debug output is
    // off.
    if (!qxCategory().isDebugEnabled())
        return;
    qCDebug(qxCategory).noquote() << operation << QStringLiteral("%1->url()=").arg(QLatin1String(requestName))
                                  << scrubbedUrl(request.url());
    const QByteArray authorization = VCM::VELL_API_HEADER_NAME_AUTHORIZATION.toUtf8();
    for (const QByteArray &name : request.rawHeaderList()) {
        // The Authorization header is left out altogether, not just filtered. Header names are
        // case-insensitive in HTTP, so the comparison has to be as well.
        if (name.compare(authorization, Qt::CaseInsensitive) == 0)
            continue;
        const QString value = VCM::FilterOutSecurityInfo(request.rawHeader(name));
        if (bearerForm)
            qCDebug(qxCategory).noquote() << "header - " + QString::fromUtf8(name) + " : " + value;
        else
            qCDebug(qxCategory).noquote() << QString::fromUtf8(name) + ": " + value;
    }
}

QNetworkReply *clsVellCourseSession::sendRequest(QNetworkAccessManager &manager, QNetworkRequest &request,
                                                 const QByteArray &method, const QByteArray &body)
{
    // Set on the caller's own request. In Qt this limits the time without any transfer, not the
    // total time, so a slow answer that keeps arriving is not cut off.
    request.setTransferTimeout(m_transferTimeoutMs);
    if (!pathLacksAnId(request.url()))
        return manager.sendCustomRequest(request, method, body);
    // Not sent: the reply fails at once, through the caller's failure path,
    // with no request on the network (no access handles this scheme).
    qCCritical(qxCategory).noquote() << "not sent, a path without its id:" << scrubbedUrl(request.url());
    // A copy takes the changed scheme, so the caller's request keeps its real URL.
    QNetworkRequest unsent(request);
    QUrl url = request.url();
    url.setScheme(QStringLiteral("qx-unsent"));
    unsent.setUrl(url);
    return manager.sendCustomRequest(unsent, method, body);
}

// The caller's pointer is passed by reference and emptied, ready for the next reply. An empty one
// is accepted, so no test is needed before the call.
void clsVellCourseSession::releaseReply(QPointer<QNetworkReply> &reply)
{
    if (!reply)
        return;
    QNetworkReply *pending = reply;
    reply.clear();
    // Every connection goes, the manager's as well, so a dropped reply
    // reaches no handler and cannot be read as the newer one.
    pending->disconnect();
    // Closing discards the unread data. The deletion is left to the event loop, so this can also
    // be called from a slot of the very reply being dropped.
    pending->close();
    pending->deleteLater();
}

// Sends a GET whose reply has slots of its own. The caller's request and reply variables hold one
// request at a time, so a new call drops the one still pending and its answer is never handled.
void clsVellCourseSession::sendOwnSlotGet(const char *operation, const char *requestName,
                                          const QString &endpointTemplate, QNetworkAccessManager &manager,
                                          std::unique_ptr<QNetworkRequest> &request, QPointer<QNetworkReply> &reply,
                                          ReplyFinishedSlot finished, ReplyErrorSlot error)
{
    // The pending reply goes first: its slot must never read the new one.
    releaseReply(reply);
    request.reset();

    request = std::make_unique<QNetworkRequest>(VCM::MeetingServiceAPIUrl(fillPath(endpointTemplate), false, false));
    addBearerHeaders(*request, false, QStringLiteral("GET"), 0);
    logRequest(operation, requestName, *request, true);

    reply = sendRequest(manager, *request, QByteArrayLiteral("GET"));
    // Connected after sending, on the reply itself. Qt normally follows errorOccurred with
    // finished, so after a failure both slots run, and the finished slot must cope with a reply
    // that carries an error.
    connect(reply.data(), &QNetworkReply::finished, this, finished);
    connect(reply.data(), &QNetworkReply::errorOccurred, this, error);
}

// One timer serves the requests that use it: a restart gives the newest a full interval and also
// moves back the time-out of one still waiting. It repeats, so it has to be stopped once the
// answer is in.
void clsVellCourseSession::restartNetworkRequestTimer()
{
    if (m_networkRequestTimer.isActive())
        m_networkRequestTimer.stop();
    m_networkRequestTimer.start();
}
