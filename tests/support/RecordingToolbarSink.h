#pragma once
// The toolbar as the layers below the GUI see it: records the name of every
// call, from any thread, in order. Answers are empty unless set before use.

#include "api/IToolbarEventSink.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

class RecordingToolbarSink : public IToolbarEventSink
{
public:
    int count(const QString &name) const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls.count(name);
    }
    QStringList calls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_calls.clear();
    }

    QString runningMeetingId; // what meetingId() answers
    QString courseId;         // what getCourseId() answers

    void addWebSocketBinaryMessageIntoQueue(QByteArray) override { record("addWebSocketBinaryMessageIntoQueue"); }
    void addAnswerEventIntoQueue(QJsonDocument, bool, bool) override { record("addAnswerEventIntoQueue"); }
    void addParticipantJoinedEventIntoQueue(QJsonDocument, bool) override
    {
        record("addParticipantJoinedEventIntoQueue");
    }
    void addAttendanceEventIntoQueue(QJsonDocument) override { record("addAttendanceEventIntoQueue"); }
    void addPusherEventIntoQueue(QString, QJsonDocument) override { record("addPusherEventIntoQueue"); }
    void processConfidenceEvent(QJsonDocument, bool) override { record("processConfidenceEvent"); }
    void processSubmitQuizEvent(QJsonDocument, bool) override { record("processSubmitQuizEvent"); }
    void processGroupsStateUpdatedEvent(QJsonDocument, bool) override { record("processGroupsStateUpdatedEvent"); }
    void processMeetingStartedEvent(QJsonDocument, bool) override { record("processMeetingStartedEvent"); }
    void processMeetingEndedEvent(QJsonDocument, bool) override { record("processMeetingEndedEvent"); }
    void processAttendanceStartedEvent(QJsonDocument, bool) override { record("processAttendanceStartedEvent"); }
    void processAttendanceEndedEvent(QJsonDocument, bool) override { record("processAttendanceEndedEvent"); }
    void processCourseChannelSubscriptionSucceededEvent(QJsonDocument, bool) override
    {
        record("processCourseChannelSubscriptionSucceededEvent");
    }
    void processReactionsChannelSubscriptionSucceededEvent(QJsonDocument, bool) override
    {
        record("processReactionsChannelSubscriptionSucceededEvent");
    }
    void processReactionsEvent(QJsonDocument const &, bool) override { record("processReactionsEvent"); }
    void processQuestionStartEvent(QJsonDocument, bool) override { record("processQuestionStartEvent"); }
    void processQuestionEndEvent(QJsonDocument, bool) override { record("processQuestionEndEvent"); }
    void processQuestionGradeEvent(QJsonDocument, bool) override { record("processQuestionGradeEvent"); }
    void processQuizStartEvent(QJsonDocument, bool) override { record("processQuizStartEvent"); }
    void processQuizEndEvent(QJsonDocument, bool) override { record("processQuizEndEvent"); }
    bool isToolsMenuReactionSettingOn(QString &) override { return record("isToolsMenuReactionSettingOn"), false; }
    void processWebSocketBinaryMessage(QByteArray) override { record("processWebSocketBinaryMessage"); }
    void processWebSocketJsonDocument(QJsonDocument) override { record("processWebSocketJsonDocument"); }
    void processAnswerEvent(QJsonDocument) override { record("processAnswerEvent"); }
    void incrementAnswerEventCount(QString) override { record("incrementAnswerEventCount"); }
    void decrementAnswerEventCount() override { record("decrementAnswerEventCount"); }
    void resetAnswerEventCount() override { record("resetAnswerEventCount"); }
    int getAnswerEventCount(bool &, bool &, bool &, QString &) override { return record("getAnswerEventCount"), 0; }
    void incrementParticipantJoinedEventCount(QString, QString) override
    {
        record("incrementParticipantJoinedEventCount");
    }
    void decrementParticipantJoinedEventCount() override { record("decrementParticipantJoinedEventCount"); }
    void clearParticipantJoinedEventCount() override { record("clearParticipantJoinedEventCount"); }
    int getParticipantJoinedEventCount(bool &, bool &, QString &) override
    {
        return record("getParticipantJoinedEventCount"), 0;
    }
    void clearNetworkErrorDuringPolling() override { record("clearNetworkErrorDuringPolling"); }
    void setNetworkErrorDuringPolling() override { record("setNetworkErrorDuringPolling"); }
    void clearPusherError() override { record("clearPusherError"); }
    void setPusherError() override { record("setPusherError"); }
    void updateParticipantCount(QJsonDocument) override { record("updateParticipantCount"); }
    bool updatePresentGroupsCount() override { return record("updatePresentGroupsCount"), false; }
    bool updateConfidenceRatingSummary(QString) override { return record("updateConfidenceRatingSummary"), false; }
    bool updateVotes(QString, bool) override { return record("updateVotes"), false; }
    void showAndRaise() override { record("showAndRaise"); }
    void handleFatalError(QString, QString) override { record("handleFatalError"); }
    void handleRetryDialog(clsPollingQuestionWorker *, QString) override { record("handleRetryDialog"); }
    void handleDeferredCleanup() override { record("handleDeferredCleanup"); }
    void handleResumeReactions() override { record("handleResumeReactions"); }
    void handleDecidedClassResume(Decision::DECIDED_t) override { record("handleDecidedClassResume"); }
    void setClassEndedTime(qint64) override { record("setClassEndedTime"); }
    QString getCourseId() override { return record("getCourseId"), courseId; }
    QString meetingId() override { return record("meetingId"), runningMeetingId; }
    void updateFocusFrame() override { record("updateFocusFrame"); }
    void hideFocusFrame() override { record("hideFocusFrame"); }

private:
    void record(const char *name)
    {
        QMutexLocker lock(&m_mutex);
        m_calls << QString::fromLatin1(name);
    }

    mutable QMutex m_mutex;
    QStringList m_calls;
};
