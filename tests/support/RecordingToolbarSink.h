#pragma once
// The toolbar as the layers below the GUI see it: records every call with its
// arguments and the calling thread, in order, from any thread. Answers are
// empty unless set with setResult before use; a hook runs on a call.
//
// Arguments are kept as QVariants: values as themselves, pointers as their
// address (compare with address(pointer)); reference arguments with the value
// they had on entry.

#include "api/IToolbarEventSink.h"
#include "support/TestWait.h"

#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QThread>
#include <QVariant>
#include <QVariantList>
#include <QWidget>

#include <algorithm>
#include <functional>

class RecordingToolbarSink : public IToolbarEventSink
{
public:
    struct Call
    {
        QString name;
        QVariantList args;
        QThread *thread = nullptr;
    };

    // Each read copies what it needs under the lock: a list shared with the
    // recording threads would be detached or moved unordered with them.
    QList<Call> calls() const
    {
        QMutexLocker lock(&m_mutex);
        return QList<Call>(m_calls.cbegin(), m_calls.cend());
    }
    QList<Call> callsTo(const QString &name) const
    {
        QList<Call> matching;
        QMutexLocker lock(&m_mutex);
        for (const Call &call : m_calls) {
            if (call.name == name)
                matching << call;
        }
        return matching;
    }
    QStringList callNames() const
    {
        QStringList names;
        QMutexLocker lock(&m_mutex);
        for (const Call &call : m_calls)
            names << call.name;
        return names;
    }
    int callCount(const QString &name) const
    {
        QMutexLocker lock(&m_mutex);
        return int(
            std::count_if(m_calls.cbegin(), m_calls.cend(), [&](const Call &call) { return call.name == name; }));
    }
    void clearCalls()
    {
        QMutexLocker lock(&m_mutex);
        m_calls.clear();
    }
    // Runs this thread's events until name has been called count times in
    // all; false when the time ran out first.
    bool waitForCalls(const QString &name, int count, int timeoutMs = kWaitMs) const
    {
        return waitUntil([&] { return callCount(name) >= count; }, timeoutMs);
    }
    bool waitForCall(const QString &name, int timeoutMs = kWaitMs) const { return waitForCalls(name, 1, timeoutMs); }

    // What name answers from now on; pointers through address().
    void setResult(const QString &name, const QVariant &value)
    {
        QMutexLocker lock(&m_mutex);
        m_results.insert(name, value);
    }
    // Runs on the calling thread after name's call has been recorded.
    void setHook(const QString &name, std::function<void(const Call &)> hook)
    {
        QMutexLocker lock(&m_mutex);
        m_hooks.insert(name, std::move(hook));
    }

    template <class T>
    static QVariant address(T *pointer)
    {
        return QVariant::fromValue(reinterpret_cast<quintptr>(pointer));
    }

    void addWebSocketBinaryMessageIntoQueue(QByteArray a0) override
    {
        record("addWebSocketBinaryMessageIntoQueue", {a0});
    }
    void addAnswerEventIntoQueue(QJsonDocument a0, bool a1, bool a2) override
    {
        record("addAnswerEventIntoQueue", {a0, a1, a2});
    }
    void addParticipantJoinedEventIntoQueue(QJsonDocument a0, bool a1) override
    {
        record("addParticipantJoinedEventIntoQueue", {a0, a1});
    }
    void addAttendanceEventIntoQueue(QJsonDocument a0) override { record("addAttendanceEventIntoQueue", {a0}); }
    void addPusherEventIntoQueue(QString a0, QJsonDocument a1) override { record("addPusherEventIntoQueue", {a0, a1}); }
    void processConfidenceEvent(QJsonDocument a0, bool a1) override { record("processConfidenceEvent", {a0, a1}); }
    void processSubmitQuizEvent(QJsonDocument a0, bool a1) override { record("processSubmitQuizEvent", {a0, a1}); }
    void processGroupsStateUpdatedEvent(QJsonDocument a0, bool a1) override
    {
        record("processGroupsStateUpdatedEvent", {a0, a1});
    }
    void processMeetingStartedEvent(QJsonDocument a0, bool a1) override
    {
        record("processMeetingStartedEvent", {a0, a1});
    }
    void processMeetingEndedEvent(QJsonDocument a0, bool a1) override { record("processMeetingEndedEvent", {a0, a1}); }
    void processAttendanceStartedEvent(QJsonDocument a0, bool a1) override
    {
        record("processAttendanceStartedEvent", {a0, a1});
    }
    void processAttendanceEndedEvent(QJsonDocument a0, bool a1) override
    {
        record("processAttendanceEndedEvent", {a0, a1});
    }
    void processCourseChannelSubscriptionSucceededEvent(QJsonDocument a0, bool a1) override
    {
        record("processCourseChannelSubscriptionSucceededEvent", {a0, a1});
    }
    void processReactionsChannelSubscriptionSucceededEvent(QJsonDocument a0, bool a1) override
    {
        record("processReactionsChannelSubscriptionSucceededEvent", {a0, a1});
    }
    void processReactionsEvent(QJsonDocument const &a0, bool a1) override { record("processReactionsEvent", {a0, a1}); }
    void processQuestionStartEvent(QJsonDocument a0, bool a1) override
    {
        record("processQuestionStartEvent", {a0, a1});
    }
    void processQuestionEndEvent(QJsonDocument a0, bool a1) override { record("processQuestionEndEvent", {a0, a1}); }
    void processQuestionGradeEvent(QJsonDocument a0, bool a1) override
    {
        record("processQuestionGradeEvent", {a0, a1});
    }
    void processQuizStartEvent(QJsonDocument a0, bool a1) override { record("processQuizStartEvent", {a0, a1}); }
    void processQuizEndEvent(QJsonDocument a0, bool a1) override { record("processQuizEndEvent", {a0, a1}); }
    bool isToolsMenuReactionSettingOn(QString &a0) override
    {
        return record("isToolsMenuReactionSettingOn", {a0}).toBool();
    }
    void processWebSocketBinaryMessage(QByteArray a0) override { record("processWebSocketBinaryMessage", {a0}); }
    void processWebSocketJsonDocument(QJsonDocument a0) override { record("processWebSocketJsonDocument", {a0}); }
    void processAnswerEvent(QJsonDocument a0) override { record("processAnswerEvent", {a0}); }
    void incrementAnswerEventCount(QString a0) override { record("incrementAnswerEventCount", {a0}); }
    void decrementAnswerEventCount() override { record("decrementAnswerEventCount"); }
    void resetAnswerEventCount() override { record("resetAnswerEventCount"); }
    int getAnswerEventCount(bool &a0, bool &a1, bool &a2, QString &a3) override
    {
        return record("getAnswerEventCount", {a0, a1, a2, a3}).toInt();
    }
    void incrementParticipantJoinedEventCount(QString a0, QString a1) override
    {
        record("incrementParticipantJoinedEventCount", {a0, a1});
    }
    void decrementParticipantJoinedEventCount() override { record("decrementParticipantJoinedEventCount"); }
    void clearParticipantJoinedEventCount() override { record("clearParticipantJoinedEventCount"); }
    int getParticipantJoinedEventCount(bool &a0, bool &a1, QString &a2) override
    {
        return record("getParticipantJoinedEventCount", {a0, a1, a2}).toInt();
    }
    void clearNetworkErrorDuringPolling() override { record("clearNetworkErrorDuringPolling"); }
    void setNetworkErrorDuringPolling() override { record("setNetworkErrorDuringPolling"); }
    void clearPusherError() override { record("clearPusherError"); }
    void setPusherError() override { record("setPusherError"); }
    void updateParticipantCount(QJsonDocument a0) override { record("updateParticipantCount", {a0}); }
    bool updatePresentGroupsCount() override { return record("updatePresentGroupsCount").toBool(); }
    bool updateConfidenceRatingSummary(QString a0) override
    {
        return record("updateConfidenceRatingSummary", {a0}).toBool();
    }
    bool updateVotes(QString a0, bool a1) override { return record("updateVotes", {a0, a1}).toBool(); }
    void showAndRaise() override { record("showAndRaise"); }
    void handleFatalError(QString a0, QString a1) override { record("handleFatalError", {a0, a1}); }
    void handleRetryDialog(clsPollingQuestionWorker *a0, QString a1) override
    {
        record("handleRetryDialog", {address(a0), a1});
    }
    void handleDeferredCleanup() override { record("handleDeferredCleanup"); }
    void handleResumeReactions() override { record("handleResumeReactions"); }
    void handleDecidedClassResume(Decision::DECIDED_t a0) override
    {
        record("handleDecidedClassResume", {QVariant::fromValue(a0)});
    }
    void setClassEndedTime(qint64 a0) override { record("setClassEndedTime", {a0}); }
    QString getCourseId() override { return record("getCourseId").toString(); }
    QString meetingId() override { return record("meetingId").toString(); }
    void updateFocusFrame() override { record("updateFocusFrame"); }
    void hideFocusFrame() override { record("hideFocusFrame"); }

protected:
    // Records the call, runs its hook outside the lock (a hook may call the
    // sink again) and then gives the answer set for it, else an empty one.
    QVariant record(const char *name, QVariantList args = {})
    {
        Call call{QString::fromLatin1(name), std::move(args), QThread::currentThread()};
        std::function<void(const Call &)> hook;
        {
            QMutexLocker lock(&m_mutex);
            m_calls << call;
            hook = m_hooks.value(call.name);
        }
        if (hook)
            hook(call);
        QMutexLocker lock(&m_mutex);
        return m_results.value(call.name);
    }

private:
    mutable QMutex m_mutex;
    QList<Call> m_calls;
    QMap<QString, QVariant> m_results;
    QMap<QString, std::function<void(const Call &)>> m_hooks;
};

// The recorder as a widget, as the real toolbars are: the cloud code parents
// its sessions and retry dialogs to a toolbar that is one, and its queue
// listeners post to it.
class RecordingToolbarWidget : public QWidget, public RecordingToolbarSink
{};
