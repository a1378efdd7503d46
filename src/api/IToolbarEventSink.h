#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QObject>
#include <QString>

#include "api/AnswerEventTally.h"
#include "platforms/IFocusFrameOwner.h"
#include "util/Decision.h"

class clsPollingQuestionWorker;

// The active toolbar as the layers below the GUI see it: only the operations
// the live channel, the queue listeners, the vote collection, the uploader,
// the question workers and the course session call. Both toolbars implement
// it through IMainToolbarWindow; cloud tests record it. No state of its own.
// The focus-frame calls (IFocusFrameOwner) are the GUI thread's.
//
// Each group says which threads may call it. Threads other than the GUI
// thread hold no plain pointer to a toolbar: they reach it through
// clsToolbarSinkGate, which closes before the toolbar goes.
class IToolbarEventSink : public IFocusFrameOwner
{
    Q_GADGET

public:
    virtual ~IToolbarEventSink() = default;

    // How the class session is started.
    enum START_CLASS_t {
        START_CLASS_NONE = 0,
        START_CLASS_RESUME = 1,
        START_CLASS_NEW = 2,
    };
    Q_ENUM(START_CLASS_t)

    // ---- Queue entries. Any thread: each takes the event into the toolbar's
    // queue under the queue's own lock; its listener hands it on.
    virtual void addWebSocketBinaryMessageIntoQueue(QByteArray) = 0;
    virtual void addAnswerEventIntoQueue(QJsonDocument, bool, bool) = 0;
    virtual void addParticipantJoinedEventIntoQueue(QJsonDocument, bool) = 0;
    virtual void addAttendanceEventIntoQueue(QJsonDocument) = 0;
    virtual void addPusherEventIntoQueue(QString, QJsonDocument) = 0;

    // ---- Live events of the course and reactions channels. The live-channel
    // thread, which hands them over as they arrive.
    virtual void processConfidenceEvent(QJsonDocument, bool) = 0;
    virtual void processSubmitQuizEvent(QJsonDocument, bool) = 0;
    virtual void processGroupsStateUpdatedEvent(QJsonDocument, bool) = 0;
    virtual void processMeetingStartedEvent(QJsonDocument, bool) = 0;
    virtual void processMeetingEndedEvent(QJsonDocument, bool) = 0;
    virtual void processAttendanceStartedEvent(QJsonDocument, bool) = 0;
    virtual void processAttendanceEndedEvent(QJsonDocument, bool) = 0;
    virtual void processCourseChannelSubscriptionSucceededEvent(QJsonDocument, bool) = 0;
    virtual void processReactionsChannelSubscriptionSucceededEvent(QJsonDocument, bool) = 0;
    virtual void processReactionsEvent(QJsonDocument const &, bool) = 0;
    virtual void processQuestionStartEvent(QJsonDocument, bool) = 0;
    virtual void processQuestionEndEvent(QJsonDocument, bool) = 0;
    virtual void processQuestionGradeEvent(QJsonDocument, bool) = 0;
    virtual void processQuizStartEvent(QJsonDocument, bool) = 0;
    virtual void processQuizEndEvent(QJsonDocument, bool) = 0;
    // The live-channel thread, at each (re)subscription: answers from state
    // the GUI thread publishes.
    virtual bool isToolsMenuReactionSettingOn(QString &) = 0;

    // ---- What the queue listeners hand on. GUI thread: the listeners post
    // them there and wait.
    virtual void processWebSocketBinaryMessage(QByteArray) = 0;
    virtual void processWebSocketJsonDocument(QJsonDocument) = 0;
    virtual void processAnswerEvent(QJsonDocument) = 0;
    // The same event with the tally the listener read from it on its own
    // thread; a sink that does not take it reads the event itself.
    virtual void processReadAnswerEvent(QJsonDocument answerEvent, AnswerEventTally)
    {
        processAnswerEvent(answerEvent);
    }

    // ---- Pending-event counters: the queue producers count in (any thread),
    // the vote collection reads and counts out (its own thread); atomic or
    // under the toolbar's counter lock.
    virtual void incrementAnswerEventCount(QString) = 0;
    virtual void decrementAnswerEventCount() = 0;
    virtual void resetAnswerEventCount() = 0;
    virtual int getAnswerEventCount(bool &, bool &, bool &, QString &) = 0;
    virtual void incrementParticipantJoinedEventCount(QString, QString) = 0;
    virtual void decrementParticipantJoinedEventCount() = 0;
    virtual void clearParticipantJoinedEventCount() = 0;
    virtual int getParticipantJoinedEventCount(bool &, bool &, QString &) = 0;

    // ---- Error flags. The live-channel thread and the vote collection set and
    // clear them; atomic. clearPusherError is posted to the GUI thread.
    virtual void clearNetworkErrorDuringPolling() = 0;
    virtual void setNetworkErrorDuringPolling() = 0;
    virtual void clearPusherError() = 0;
    virtual void setPusherError() = 0;

    // ---- Model updates. The vote collection (its own thread) asks for the
    // groups count and the confidence summary; the rest run on the GUI thread.
    virtual void updateParticipantCount(QJsonDocument) = 0;
    virtual bool updatePresentGroupsCount() = 0;
    virtual bool updateConfidenceRatingSummary(QString) = 0;
    virtual bool updateVotes(QString, bool) = 0;

    // ---- The question workers' dialog commands. Any thread (the question
    // executor's, through the gate): the command is posted to the GUI thread
    // with the worker guarded by its life gate.
    virtual void handleRetryDialog(clsPollingQuestionWorker *worker, QString jsonData) = 0;

    // ---- The course session's calls. GUI thread only.
    virtual void showAndRaise() = 0;
    virtual void handleFatalError(QString header, QString body) = 0;
    virtual void handleDeferredCleanup() = 0;
    virtual void handleResumeReactions() = 0;
    virtual void handleDecidedClassResume(Decision::DECIDED_t decision) = 0;
    virtual void setClassEndedTime(qint64 classEndedTime) = 0;

    // ---- Identity. Any thread: the course id is fixed before the toolbar is
    // handed out; meetingId reads the running class session's id.
    virtual QString getCourseId() = 0;
    virtual QString meetingId() = 0;
};
