/*
 * Runs question workers on one executor thread and passes what they report on to receivers on the
 * GUI thread. startWorker() registers a worker, moves it over and posts its run; the worker's
 * signals come back queued and are relayed, and the final ones list the worker for
 * handleDeferredCleanup(), which unregisters and deletes it. The register of workers and the list
 * of deletion candidates share one mutex. toExecutor() is published before work is posted to the
 * executor thread, and fromExecutor() is taken before an event is handled here. A finished worker
 * stays registered while it still awaits late answers.
 */
#include "api/clsPollingQuestionThread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QMutexLocker>
#include <QTimer>

#include "api/clsPollingQuestionWorker.h"
#include "api/clsQuestionV8.h"
#include "api/clsVellConnectionManager.h"
#include "util/qxlog.h"

using Thread = clsPollingQuestionThread;
using W = clsPollingQuestionWorker;

void Thread::ExecutorThread::run()
{
    exec();
    // Workers let go at the end are deleted here, as the thread's own finish
    // would, so that their deletion comes before the hand-over back.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    W::fromExecutor().publish();
}

// Runs for each event delivered to this object, queued worker signals included, so the take()
// precedes the slot that reads what the worker wrote before its publish().
bool Thread::event(QEvent *event)
{
    W::fromExecutor().take();
    return QObject::event(event);
}

Thread::clsPollingQuestionThread(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<clsPollingQuestionWorker *>();
    qRegisterMetaType<clsQuestionV8 *>();
    m_lateCreationEnds.setGiveUpAfter(W::LATE_CREATION_WAIT_MS);
    connect(&m_lateCreationEnds, &clsClassEndRequests::on_refusedForToken, this, &Thread::on_refusedForToken);
    // The name has to be set before start(), as QThread hands it to the system thread when that
    // starts.
    m_executorThread.setObjectName(QStringLiteral("QuestionExecutor"));
    m_executorThread.start(QThread::InheritPriority);
}

Thread::~clsPollingQuestionThread()
{
    // Workers still registered go with their thread: their deferred deletion
    // runs as the thread finishes, on that thread.
    {
        QMutexLocker locker(&m_mutex);
        int awaited = 0;
        for (clsPollingQuestionWorker *worker : std::as_const(m_workers))
            awaited += worker->lateCreationsAwaited();
        if (awaited > 0 || m_lateCreationEnds.pendingCount() > 0)
            qCWarning(qxCategory).noquote() << "clsPollingQuestionThread"
                                            << "going with" << awaited << "late creations still awaited and"
                                            << m_lateCreationEnds.pendingCount() << "of their ends not taken";
        W::toExecutor().publish();
        for (clsPollingQuestionWorker *worker : std::as_const(m_workers))
            worker->deleteLater();
        m_workers.clear();
        m_deletionCandidates.clear();
    }
    // quit() ends exec(), run() then carries out the posted deletions and publishes, and wait()
    // blocks the GUI thread until that is done. The take() after wait() pairs with the publish in
    // run().
    m_executorThread.quit();
    qCDebug(qxCategory).noquote() << "Waiting for executor thread to quit...";
    m_executorThread.wait();
    W::fromExecutor().take();
    qCDebug(qxCategory).noquote() << "Executor thread destroyed";
}

int Thread::workerCount()
{
    QMutexLocker locker(&m_mutex);
    return static_cast<int>(m_workers.size());
}

// workerCount() takes the mutex itself, so a caller must not hold it. Two workers and one end not
// yet taken give 3.
int Thread::pendingCount()
{
    return workerCount() + m_lateCreationEnds.pendingCount();
}

// Looks again every LATE_ANSWER_CHECK_MS until the count is zero, then deletes this object through
// the event loop. With nothing pending at the first call it goes without a warning. m_retiring
// keeps the warning and the setClassEnded() calls to the first round that finds something pending.
void Thread::retireWhenSettled()
{
    const int pending = pendingCount();
    if (pending == 0) {
        deleteLater();
        return;
    }
    if (!m_retiring) {
        qCWarning(qxCategory).noquote() << "clsPollingQuestionThread"
                                        << "kept after its class session for" << pending
                                        << "creations or their ends still on their way";
        QMutexLocker locker(&m_mutex);
        for (clsPollingQuestionWorker *worker : std::as_const(m_workers))
            worker->setClassEnded();
    }
    m_retiring = true;
    QTimer::singleShot(LATE_ANSWER_CHECK_MS, this, &Thread::retireWhenSettled);
}

void Thread::startWorker(clsPollingQuestionWorker *workObject)
{
    qCDebug(qxCategory).noquote() << "startWorker"
                                  << "Starting worker object";
    if (!workObject) {
        qCCritical(qxCategory).noquote() << "startWorker"
                                         << "no worker";
        return;
    }
    const QString taskId = workObject->getTaskId();
    {
        QMutexLocker locker(&m_mutex);
        // Registered before the worker can run, so that isRegistered() knows it when its first
        // signal arrives.
        m_workers.insert(taskId, workObject);
    }
    // Kept for handleLateCreationMade(), which may need it after the worker is gone.
    m_connectionManager = workObject->getConnectionManager();
    // moveToThread() takes the worker's child timers along and demands a worker without a parent.
    // From here on its queued slots run on the executor thread.
    workObject->moveToThread(&m_executorThread);

    // These connections are made before the run is posted, so no signal of the task is missed.
    // Being queued, the slots run on this object's thread while the worker goes on.
    connect(workObject, &clsPollingQuestionWorker::on_taskCompleted, this, &Thread::handleTaskCompleted,
            Qt::QueuedConnection);
    connect(workObject, &clsPollingQuestionWorker::on_taskStatusChanged, this, &Thread::handleTaskStatusChanged,
            Qt::QueuedConnection);
    connect(workObject, &clsPollingQuestionWorker::on_questionCreated, this, &Thread::handleQuestionCreated,
            Qt::QueuedConnection);
    connect(workObject, &clsPollingQuestionWorker::on_quizStarted, this, &Thread::handleQuizStarted,
            Qt::QueuedConnection);
    connect(workObject, &clsPollingQuestionWorker::on_lateCreationMade, this, &Thread::handleLateCreationMade,
            Qt::QueuedConnection);
    connect(workObject, &clsPollingQuestionWorker::on_pollActivityMade, this, &Thread::handlePollActivityMade,
            Qt::QueuedConnection);
    connect(workObject, &clsPollingQuestionWorker::on_refusedForToken, this, &Thread::handleRefusedForToken,
            Qt::QueuedConnection);
    connect(this, &Thread::on_classSessionIdReceived, workObject,
            &clsPollingQuestionWorker::handleClassSessionIdReceived, Qt::QueuedConnection);

    // By name: the call is then posted without a slot object of ours, whose
    // hand-over the thread sanitizer could not see.
    W::toExecutor().publish();
    QMetaObject::invokeMethod(workObject, "handleRunTask", Qt::QueuedConnection);
    qCDebug(qxCategory).noquote() << "Started" << taskId;
}

bool Thread::isRegistered(clsPollingQuestionWorker *workObject)
{
    // Compared by address only: a worker already deleted is never touched.
    QMutexLocker locker(&m_mutex);
    // The loop compares pointers instead of looking up by task id, because asking for the id would
    // read the worker.
    for (clsPollingQuestionWorker *worker : std::as_const(m_workers)) {
        if (worker == workObject)
            return true;
    }
    qCCritical(qxCategory).noquote() << "threadmgr: signal of a worker no longer registered";
    return false;
}

// Reads the worker, so callers check isRegistered() first. A task may be listed twice, for
// instance if handleQuizStarted() and handleTaskCompleted() both run before the cleanup; the
// second cleanup then finds no worker, logs that and returns.
void Thread::addDeletionCandidate(clsPollingQuestionWorker *workObject)
{
    {
        QMutexLocker locker(&m_mutex);
        m_deletionCandidates.append(workObject->getTaskId());
    }
    // Queued: runs once this relay (and every queued delivery it caused on
    // this thread) is over.
    QMetaObject::invokeMethod(this, &Thread::handleDeferredCleanup, Qt::QueuedConnection);
}

// The result is read from the worker: success is relayed as a completion, anything else as a
// failed status. The worker is listed for deletion after the emit, so directly connected receivers
// can still read it.
void Thread::handleTaskCompleted(clsPollingQuestionWorker *workObject)
{
    if (!isRegistered(workObject))
        return;
    if (workObject->isTaskSucceeded())
        emit on_taskCompleted(workObject);
    else
        emit on_taskStatus(workObject, clsPollingQuestionWorker::WORKER_STATUS_FAILED);
    addDeletionCandidate(workObject);
}

void Thread::handleTaskStatusChanged(clsPollingQuestionWorker *workObject, int newStatus)
{
    if (!isRegistered(workObject))
        return;
    qCDebug(qxCategory) << "threadmgr: task status:" << workObject << "value:" << newStatus;
    qCDebug(qxCategory).noquote() << ".flush";
    emit on_taskStatus(workObject, newStatus);
    // Just these two statuses end a task; after others the worker stays registered and goes on.
    if (newStatus == clsPollingQuestionWorker::WORKER_STATUS_FAILED
        || newStatus == clsPollingQuestionWorker::WORKER_STATUS_SIGNED_OUT)
        addDeletionCandidate(workObject);
}

void Thread::handleQuestionCreated(clsPollingQuestionWorker *workObject, clsQuestionV8 *question)
{
    if (!isRegistered(workObject))
        return;
    qCDebug(qxCategory) << "Received question:" << workObject << "#:" << workObject->getQuestionNumber()
                        << "id:" << question->m_questionId << "activity:" << question->m_activityId
                        << "session:" << question->m_sessionId;
    emit on_questionCreated(question, workObject->getImageId());
    // A poll worker's task ends with its question; the quiz worker reports
    // its own end.
    if (!workObject->isQuizWorker())
        addDeletionCandidate(workObject);
}

void Thread::handleQuizStarted(clsPollingQuestionWorker *workObject)
{
    if (!isRegistered(workObject))
        return;
    emit on_quizStarted(workObject->getQuizType(), workObject->getQuizId(), workObject->getQuestionType(),
                        workObject->getQuizName(), workObject->getNumberOfQuestions(),
                        workObject->getPointsPerQuestion(), workObject->getPointsForCorrectResp(),
                        workObject->getShareResults(), workObject->getAllQuestionsStarted(),
                        workObject->getAllQuestionsResults(), false);
    // A quiz worker stays idle once its quiz is announced: that is its end.
    addDeletionCandidate(workObject);
}

void Thread::handleLateCreationMade(clsPollingQuestionWorker *workObject, bool activity, QString id)
{
    // The worker may be gone already: only what its signal carries is read.
    Q_UNUSED(workObject)
    const QPointer<clsVellConnectionManager> manager = m_connectionManager;
    const QByteArray body = QByteArrayLiteral("{}");
    // The lambda builds the request when it is called and captures copies, not this object. The
    // manager is held by QPointer, so one destroyed in the meantime arrives as null in
    // buildLateCreationEnd().
    m_lateCreationEnds.addRequest(
        activity ? clsClassEndRequests::Kind::ActivityEnd : clsClassEndRequests::Kind::QuestionEnd,
        QByteArrayLiteral("POST"), body,
        [manager, activity, id, body] { return W::buildLateCreationEnd(manager.data(), activity, id, body); });
}

void Thread::handlePollActivityMade(clsPollingQuestionWorker *workObject, QString activityId)
{
    // Only what the signal carries is read: the worker may be gone.
    Q_UNUSED(workObject)
    emit on_pollActivityMade(activityId);
}

void Thread::handleRefusedForToken(clsPollingQuestionWorker *workObject, QString token)
{
    Q_UNUSED(workObject)
    emit on_refusedForToken(token);
}

void Thread::handleClassSessionIdReceived(QString classSessionId)
{
    qCDebug(qxCategory).noquote() << "clsPollingQuestionThread"
                                  << "handleClassSessionIdReceived" << classSessionId;
    W::toExecutor().publish();
    emit on_classSessionIdReceived(classSessionId);
}

// Handles one candidate per call, the oldest. With A and B listed and A still awaiting an answer,
// A's call moves it behind B and sets a timer; B's own call takes B, and the timer's call looks at
// A again.
void Thread::handleDeferredCleanup()
{
    QString taskId;
    clsPollingQuestionWorker *worker = nullptr;
    {
        QMutexLocker locker(&m_mutex);
        if (m_deletionCandidates.isEmpty())
            return;
        taskId = m_deletionCandidates.takeFirst();
        const auto it = m_workers.find(taskId);
        if (it == m_workers.end()) {
            qCCritical(qxCategory).noquote() << "Cannot find deletion candidate" << taskId;
            return;
        }
        worker = it.value();
        // A creation that timed out may still answer: the worker stays
        // (registered, so that this object's end still deletes it) until
        // its answer was read or given up.
        if (worker->lateCreationsAwaited() > 0) {
            m_deletionCandidates.append(taskId);
            QTimer::singleShot(LATE_ANSWER_CHECK_MS, this, &Thread::handleDeferredCleanup);
            return;
        }
        // Unregistered before the deletion is posted, so worker signals still queued are dropped
        // by the slots that check isRegistered().
        m_workers.erase(it);
    }
    qCDebug(qxCategory).noquote() << "Deleting polling question worker" << taskId;
    W::toExecutor().publish();
    // Deleted on the executor thread, where its timers and replies live; an immediate delete here
    // could meet a slot of the worker in progress.
    worker->deleteLater();
}
