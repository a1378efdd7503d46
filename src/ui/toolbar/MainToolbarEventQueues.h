#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QString>

#include <atomic>
#include <memory>

#include "ui/toolbar/MainToolbarMenus.h"
#include "ui/toolbar/ToolbarEventPipelines.h"
#include "ui/toolbar/ToolbarLiveEventCounters.h"
#include "util/clsSharedSnapshot.h"

class clsVellClassInfo;

// The inbound live-event queues with their listener threads, and the
// counters and flags the vote collection reads (MainToolbarEventQueues.cpp).
// MainToolbarBase builds on it and handles what the listeners hand on.
//
// The queues' producers (the session socket, the live channel, the base
// station) and the vote collection call in on their own threads; building,
// launching and stopping the listeners is the GUI thread's. The producers
// read the course kind from what the GUI thread publishes, never the class
// information itself, which the GUI thread rewrites at each class start.
class MainToolbarEventQueues : public MainToolbarMenus
{
    Q_OBJECT

public:
    MainToolbarEventQueues(ActionList *actionList, Controller *controller, IScreenshot *screenshot,
                           IDesignStyle *designStyle, MainWindow *mainWindow, QWidget *parent);

    // ---- Inbound queues and their listeners (enqueue: any thread)
    void addWebSocketBinaryMessageIntoQueue(QByteArray message) override;
    void addPusherEventIntoQueue(QString eventName, QJsonDocument data) override;
    void addAnswerEventIntoQueue(QJsonDocument answerEvent, bool isPusher, bool isLocalClickerVote) override;
    void addParticipantJoinedEventIntoQueue(QJsonDocument event, bool isPusher) override;
    void addAttendanceEventIntoQueue(QJsonDocument event) override;
    void launchWebSocketBinaryMessageParser() override;
    void launchAnswerEventsParser() override;
    void launchParticipantJoinedEventsParser() override;
    void launchAttendanceEventsParser() override;
    void stopWebSocketBinaryMessageParser() override;
    void stopAnswerEventsThread() override;
    void stopParticipantJoinedEventsThread() override;
    void stopAttendanceEventsThread() override;

    // ---- Counters and flags the vote collection reads (any thread)
    void incrementAnswerEventCount(QString questionId) override;
    void decrementAnswerEventCount() override;
    void resetAnswerEventCount() override;
    int getAnswerEventCount(bool &networkErrorDuringPolling, bool &pusherError, bool &isQuizzing,
                            QString &questionId) override;
    void clearNetworkErrorDuringPolling() override;
    void clearPusherError() override;
    void setPusherError() override;
    void decrementParticipantJoinedEventCount() override;
    void clearParticipantJoinedEventCount() override;
    int getParticipantJoinedEventCount(bool &networkErrorDuringPolling, bool &isQuizzing, QString &text) override;

    // Any thread: the session socket's drop and the live channel's
    // re-subscription make the vote collection fetch once.
    void setNetworkErrorDuringPolling() override;

protected:
    // What differs between the toolbars' queues.
    virtual ToolbarEventPipelines::AnswerRule liveEventsAnswerRule() const = 0;
    virtual ToolbarEventPipelines::BinaryDispatch liveEventsBinaryDispatch() const = 0;

    // Built by init on the GUI thread; the queues, or null (logged with the
    // operation's name) before init.
    void buildLiveEventPipelines();
    ToolbarEventPipelines *liveEventPipelines(const char *operation);
    void launchLiveEventListener(ToolbarEventPipelines::Pipeline pipeline, const char *operation);
    void stopLiveEventListener(ToolbarEventPipelines::Pipeline pipeline);
    // Joins every listener.
    void stopLiveEventPipelines();
    // The toolbars' destructors call it first: joins the listeners and lets
    // the class session go, so no other thread calls in while state goes.
    void stopCallersBeforeTeardown();
    bool remoteOnlyFeatureFlag() const;
    // GUI thread, at each class start: the course kind the answer filter
    // reads on the producers' threads follows this class information, and is
    // published again whenever its settings arrive or it goes.
    void followCourseKind(clsVellClassInfo *classInfo);
    void publishCourseKind();

    ToolbarLiveEventCounters m_liveEventCounters{false};
    std::unique_ptr<ToolbarEventPipelines> m_liveEventPipelines;
    // Set once init has built the pipelines; read by the producers' threads.
    std::atomic<bool> m_liveEventPipelinesBuilt{false};
    // Whether the course is remote-only, as the GUI thread published it last.
    clsSharedSnapshot<bool> m_courseRemoteOnly;
};
