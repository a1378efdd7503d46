#pragma once
// Records what the live-event dispatch leads to, one line per call.

#include "ui/toolbar/IToolbarLiveEventTarget.h"

#include <QJsonDocument>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QThread>

class RecordingLiveEventTarget : public IToolbarLiveEventTarget
{
public:
    QStringList calls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }
    QList<QThread *> threads() const
    {
        QMutexLocker lock(&m_mutex);
        return m_threads;
    }

    void classSessionJoined(const QJsonDocument &doc) override { record("classSessionJoined " + json(doc)); }
    void classSessionLeft(const QJsonDocument &doc) override { record("classSessionLeft " + json(doc)); }
    void attendanceSessionGeolocationSuspendChanged(const QString &attendanceId, const QString &classSessionId,
                                                    bool suspended) override
    {
        record(QStringLiteral("geolocation %1 %2 %3").arg(attendanceId, classSessionId).arg(suspended));
    }
    void sessionQuestionEventReceived(const QString &sessionId, int questionType, bool isAnonymous) override
    {
        record(QStringLiteral("question %1 %2 %3").arg(sessionId).arg(questionType).arg(isAnonymous));
    }
    void sessionQuestionEndEventReceived(const QString &sessionId) override { record("questionEnd " + sessionId); }
    void sessionSlideEventReceived(const QString &sessionId, const QString &slideType) override
    {
        record(QStringLiteral("slide %1 %2").arg(sessionId, slideType));
    }
    void sessionToggleResultsEventReceived(const QString &sessionId) override { record("toggleResults " + sessionId); }
    void sessionEndInstructorEventReceived(const QString &sessionId, bool createExitPoll) override
    {
        record(QStringLiteral("endInstructor %1 %2").arg(sessionId).arg(createExitPoll));
    }
    void attendanceCheckInReceived(const QJsonDocument &doc) override { record("checkIn " + json(doc)); }

private:
    static QString json(const QJsonDocument &doc) { return QString::fromUtf8(doc.toJson(QJsonDocument::Compact)); }
    void record(const QString &line)
    {
        QMutexLocker lock(&m_mutex);
        m_calls << line;
        m_threads << QThread::currentThread();
    }

    mutable QMutex m_mutex;
    QStringList m_calls;
    QList<QThread *> m_threads;
};
