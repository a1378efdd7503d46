#include "ui/toolbar/ToolbarCourseSessionSignals.h"

#include "api/IToolbarEventSink.h"
#include "api/clsToolbarSinkGate.h"
#include "api/clsVellCourseSession.h"
#include "util/qxlog.h"

#include <QMutexLocker>

ToolbarCourseSessionSignals::ToolbarCourseSessionSignals(QMutex &courseSessionMutex,
                                                         clsVellCourseSession *const &courseSession)
    : m_courseSessionMutex(courseSessionMutex)
    , m_courseSession(courseSession)
{
}

template <class Emit>
void ToolbarCourseSessionSignals::emitOnSession(Emit emitSignal)
{
    // Read under the lock, emitted after it: a receiver called directly may
    // take the lock again or run an event loop. The session is only let go
    // on this thread, so it cannot go between the two.
    clsVellCourseSession *session = nullptr;
    {
        QMutexLocker lock(&m_courseSessionMutex);
        session = m_courseSession;
    }
    if (session)
        emitSignal(*session);
}

void ToolbarCourseSessionSignals::classSessionJoined(const QJsonDocument &doc)
{
    emitOnSession([&](clsVellCourseSession &session) { emit session.on_classSessionJoined(doc); });
}

void ToolbarCourseSessionSignals::classSessionLeft(const QJsonDocument &doc)
{
    emitOnSession([&](clsVellCourseSession &session) { emit session.on_classSessionLeft(doc); });
}

void ToolbarCourseSessionSignals::attendanceSessionGeolocationSuspendChanged(const QString &attendanceId,
                                                                             const QString &classSessionId,
                                                                             bool geoLocationSuspended)
{
    emitOnSession([&](clsVellCourseSession &session) {
        emit session.on_attendanceSessionGeolocationSuspendChanged(attendanceId, classSessionId, geoLocationSuspended);
    });
}

void ToolbarCourseSessionSignals::sessionQuestionEventReceived(const QString &sessionId, int questionType,
                                                               bool isAnonymous)
{
    emitOnSession([&](clsVellCourseSession &session) {
        emit session.on_sessionQuestionEventReceived(sessionId, questionType, isAnonymous);
    });
}

void ToolbarCourseSessionSignals::sessionQuestionEndEventReceived(const QString &sessionId)
{
    emitOnSession([&](clsVellCourseSession &session) { emit session.on_sessionQuestionEndEventReceived(sessionId); });
}

void ToolbarCourseSessionSignals::sessionSlideEventReceived(const QString &sessionId, const QString &slideType)
{
    emitOnSession(
        [&](clsVellCourseSession &session) { emit session.on_sessionSlideEventReceived(sessionId, slideType); });
}

void ToolbarCourseSessionSignals::sessionToggleResultsEventReceived(const QString &sessionId)
{
    emitOnSession([&](clsVellCourseSession &session) { emit session.on_sessionToggleResultsEventReceived(sessionId); });
}

void ToolbarCourseSessionSignals::sessionEndInstructorEventReceived(const QString &sessionId, bool createExitPoll)
{
    emitOnSession([&](clsVellCourseSession &session) {
        emit session.on_sessionEndInstructorEventReceived(sessionId, createExitPoll);
    });
}

void ToolbarCourseSessionSignals::attendanceCheckInReceived(const QJsonDocument &doc)
{
    // The binary listener's thread: the active toolbar only through the gate.
    if (!clsToolbarSinkGate::call([&](IToolbarEventSink &toolbar) { toolbar.addAttendanceEventIntoQueue(doc); }))
        qCCritical(qxCategory) << "addAttendanceEventIntoQueue"
                               << "unexpected null";
}
