/*
 * Passes incoming live events to the queues and serves the counts and flags that the vote
 * collection reads. Enqueue and launch calls go through liveEventPipelines, which logs a warning
 * and yields null until buildLiveEventPipelines has run, so events arriving earlier are dropped.
 * Stop calls test the same flag but stay silent. The queues and counters do the work in
 * m_liveEventPipelines and m_liveEventCounters; this class adds the readiness check, the context
 * of an answer and the current quizzing state.
 */
#include "ui/toolbar/MainToolbarEventQueues.h"

#include "api/clsVellClassInfo.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/roster/clsRosterWindow.h"
#include "util/qxlog.h"

#include <QThread>

// The queues are not built here: building calls pure virtual functions, which a concrete toolbar's
// overrides can answer only once construction has moved past this class.
MainToolbarEventQueues::MainToolbarEventQueues(ActionList *actionList, Controller *controller, IScreenshot *screenshot,
                                               IDesignStyle *designStyle, MainWindow *mainWindow, QWidget *parent)
    : MainToolbarMenus(actionList, controller, screenshot, designStyle, mainWindow, parent)
{
}

// ---- Queues and their listeners

void MainToolbarEventQueues::buildLiveEventPipelines()
{
    // Once, on the GUI thread, after the roster window the attendance queue
    // hands its check-ins to.
    if (m_liveEventPipelinesBuilt.load(std::memory_order_acquire))
        return;
    m_liveEventPipelines = std::make_unique<ToolbarEventPipelines>(liveEventsAnswerRule(), this, m_rosterWindow,
                                                                   liveEventsBinaryDispatch());
    // Set only after the pointer is assigned. The release store pairs with the acquire loads
    // elsewhere, so a producer thread that reads true also sees the finished object; setting the
    // flag earlier would let it use a null pointer.
    m_liveEventPipelinesBuilt.store(true, std::memory_order_release);
}

// The operation name serves only the log message. The returned pointer stays owned by this class,
// and callers must check it for null.
ToolbarEventPipelines *MainToolbarEventQueues::liveEventPipelines(const char *operation)
{
    if (m_liveEventPipelinesBuilt.load(std::memory_order_acquire))
        return m_liveEventPipelines.get();
    qCWarning(qxCategory).noquote() << operation << "before the toolbar's init: the live-event queues do not exist yet,"
                                    << "dropped";
    return nullptr;
}

// Does nothing when the queues were never built. An ordinary teardown comes through here twice,
// from stopCallersBeforeTeardown and again from the MainToolbarBase destructor, so stopAll has to
// accept a repeated call.
void MainToolbarEventQueues::stopLiveEventPipelines()
{
    if (m_liveEventPipelinesBuilt.load(std::memory_order_acquire))
        m_liveEventPipelines->stopAll();
}

void MainToolbarEventQueues::stopCallersBeforeTeardown()
{
    // The listeners, and the class session's vote collection, call this
    // toolbar's overrides on their own threads: both end before a
    // destructor lets any of the toolbar's state go.
    stopLiveEventPipelines();
    // Comes after the join, so no listener is still handing on events while the class session
    // goes.
    CourseDisconnectAndDelete();
}

void MainToolbarEventQueues::addWebSocketBinaryMessageIntoQueue(QByteArray message)
{
    if (ToolbarEventPipelines *pipelines = liveEventPipelines("addWebSocketBinaryMessageIntoQueue"))
        pipelines->addWebSocketBinaryMessageIntoQueue(message);
}

void MainToolbarEventQueues::addPusherEventIntoQueue(QString eventName, QJsonDocument data)
{
    if (ToolbarEventPipelines *pipelines = liveEventPipelines("addPusherEventIntoQueue"))
        pipelines->addPusherEventIntoQueue(eventName, data);
}

bool MainToolbarEventQueues::remoteOnlyFeatureFlag() const
{
    // The flag is on in every build; a toolbar without a main window keeps it.
    return m_mainWindow ? m_mainWindow->getRemoteOnlyFeatureFlag() : true;
}

// Runs at each class start, possibly with the same object again. UniqueConnection keeps a repeated
// call from adding a second connection, which works because the slot is a member function and not
// a lambda. With null nothing is connected and only the current kind is published.
void MainToolbarEventQueues::followCourseKind(clsVellClassInfo *classInfo)
{
    if (classInfo) {
        using Q = MainToolbarEventQueues;
        connect(classInfo, &clsVellClassInfo::on_receivedSettingsPriorClass, this, &Q::publishCourseKind,
                Qt::UniqueConnection);
        connect(classInfo, &clsVellClassInfo::on_receivedSettings, this, &Q::publishCourseKind, Qt::UniqueConnection);
        connect(classInfo, &QObject::destroyed, this, &Q::publishCourseKind, Qt::UniqueConnection);
    }
    // Published at once as well, so that readers need not wait for the first settings signal to
    // see the kind for this class.
    publishCourseKind();
}

// As a slot of this object it runs on the toolbar's thread even when the signal comes from another
// one, so isRemoteOnly is evaluated there and the other threads see only the resulting bool.
void MainToolbarEventQueues::publishCourseKind()
{
    m_courseRemoteOnly.publish(isRemoteOnly());
}

void MainToolbarEventQueues::addAnswerEventIntoQueue(QJsonDocument answerEvent, bool isPusher, bool isLocalClickerVote)
{
    ToolbarEventPipelines *pipelines = liveEventPipelines("addAnswerEventIntoQueue");
    if (!pipelines)
        return;
    // The context is collected when the answer is queued, so it describes the course and quiz
    // state at arrival, not at the time a listener gets to it.
    ToolbarEventPipelines::AnswerContext context;
    context.remoteOnlyFeatureFlag = remoteOnlyFeatureFlag();
    // On the toolbar's own thread the kind is asked for directly and is current. Other threads
    // take the last published value: a vote arriving after a settings change but before
    // publishCourseKind has run still sees the previous kind.
    context.courseRemoteOnly = QThread::currentThread() == thread() ? isRemoteOnly() : m_courseRemoteOnly.read();
    context.isQuizzing = m_isQuizzing.load();
    pipelines->addAnswerEventIntoQueue(answerEvent, isPusher, isLocalClickerVote, context);
}

void MainToolbarEventQueues::addParticipantJoinedEventIntoQueue(QJsonDocument event, bool isPusher)
{
    if (ToolbarEventPipelines *pipelines = liveEventPipelines("addParticipantJoinedEventIntoQueue"))
        pipelines->addParticipantJoinedEventIntoQueue(event, isPusher);
}

void MainToolbarEventQueues::addAttendanceEventIntoQueue(QJsonDocument event)
{
    if (ToolbarEventPipelines *pipelines = liveEventPipelines("addAttendanceEventIntoQueue"))
        pipelines->addAttendanceEventIntoQueue(event);
}

void MainToolbarEventQueues::launchLiveEventListener(ToolbarEventPipelines::Pipeline pipeline, const char *operation)
{
    // The listener captures the pipelines pointer by value and not this toolbar, so the pipelines
    // must outlive the thread. Joining the listeners before the toolbar's state goes ensures that.
    if (ToolbarEventPipelines *pipelines = liveEventPipelines(operation))
        pipelines->startListener(pipeline, [pipelines, pipeline] { pipelines->listen(pipeline); });
}

void MainToolbarEventQueues::launchWebSocketBinaryMessageParser()
{
    launchLiveEventListener(ToolbarEventPipelines::BinaryMessages, "launchWebSocketBinaryMessageParser");
}

void MainToolbarEventQueues::launchAnswerEventsParser()
{
    launchLiveEventListener(ToolbarEventPipelines::AnswerEvents, "launchAnswerEventsParser");
}

void MainToolbarEventQueues::launchParticipantJoinedEventsParser()
{
    launchLiveEventListener(ToolbarEventPipelines::ParticipantJoinedEvents, "launchParticipantJoinedEventsParser");
}

void MainToolbarEventQueues::launchAttendanceEventsParser()
{
    launchLiveEventListener(ToolbarEventPipelines::AttendanceEvents, "launchAttendanceEventsParser");
}

// Stops the given listener and leaves the others running. Before init there is nothing to stop, so
// unlike launching it logs no warning.
void MainToolbarEventQueues::stopLiveEventListener(ToolbarEventPipelines::Pipeline pipeline)
{
    if (m_liveEventPipelinesBuilt.load(std::memory_order_acquire))
        m_liveEventPipelines->stop(pipeline);
}

void MainToolbarEventQueues::stopWebSocketBinaryMessageParser()
{
    stopLiveEventListener(ToolbarEventPipelines::BinaryMessages);
}

void MainToolbarEventQueues::stopAnswerEventsThread()
{
    stopLiveEventListener(ToolbarEventPipelines::AnswerEvents);
}

void MainToolbarEventQueues::stopParticipantJoinedEventsThread()
{
    stopLiveEventListener(ToolbarEventPipelines::ParticipantJoinedEvents);
}

void MainToolbarEventQueues::stopAttendanceEventsThread()
{
    stopLiveEventListener(ToolbarEventPipelines::AttendanceEvents);
}

// ---- Counters and flags read by the vote collection

void MainToolbarEventQueues::incrementAnswerEventCount(QString questionId)
{
    // The counters keep their own quizzing state, so it is refreshed from m_isQuizzing before they
    // count; otherwise they would work with the state left by an earlier call.
    m_liveEventCounters.setQuizzing(m_isQuizzing.load());
    m_liveEventCounters.incrementAnswerEventCount(questionId);
}

void MainToolbarEventQueues::decrementAnswerEventCount()
{
    m_liveEventCounters.setQuizzing(m_isQuizzing.load());
    m_liveEventCounters.decrementAnswerEventCount();
}

void MainToolbarEventQueues::resetAnswerEventCount()
{
    m_liveEventCounters.resetAnswerEventCount();
}

// Returns the count and reports the flags and the question through the reference arguments. The
// error flags have clearing calls of their own, so a caller can read them first and clear them
// once handled.
int MainToolbarEventQueues::getAnswerEventCount(bool &networkErrorDuringPolling, bool &pusherError, bool &isQuizzing,
                                                QString &questionId)
{
    // Refreshed before reading, so the counters answer with the toolbar's present quizzing state.
    m_liveEventCounters.setQuizzing(m_isQuizzing.load());
    return m_liveEventCounters.getAnswerEventCount(networkErrorDuringPolling, pusherError, isQuizzing, questionId);
}

void MainToolbarEventQueues::clearNetworkErrorDuringPolling()
{
    m_liveEventCounters.clearNetworkErrorDuringPolling();
}

void MainToolbarEventQueues::clearPusherError()
{
    m_liveEventCounters.clearPusherError();
}

void MainToolbarEventQueues::setPusherError()
{
    m_liveEventCounters.setPusherError();
}

// Joined participants are counted apart from answers but depend on the same quizzing state, hence
// the same refresh first.
void MainToolbarEventQueues::decrementParticipantJoinedEventCount()
{
    m_liveEventCounters.setQuizzing(m_isQuizzing.load());
    m_liveEventCounters.decrementParticipantJoinedEventCount();
}

void MainToolbarEventQueues::clearParticipantJoinedEventCount()
{
    m_liveEventCounters.clearParticipantJoinedEventCount();
}

// Works like getAnswerEventCount, but reports no pusher error and returns a text in place of the
// question id.
int MainToolbarEventQueues::getParticipantJoinedEventCount(bool &networkErrorDuringPolling, bool &isQuizzing,
                                                           QString &text)
{
    m_liveEventCounters.setQuizzing(m_isQuizzing.load());
    return m_liveEventCounters.getParticipantJoinedEventCount(networkErrorDuringPolling, isQuizzing, text);
}

// Needs no built queues, as the counters are a plain member: an error raised before init is
// recorded and not dropped.
void MainToolbarEventQueues::setNetworkErrorDuringPolling()
{
    m_liveEventCounters.setNetworkErrorDuringPolling();
}
