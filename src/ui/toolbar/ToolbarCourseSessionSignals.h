#pragma once

#include "ui/toolbar/IToolbarLiveEventTarget.h"

class QMutex;
class clsVellCourseSession;

// The live-event dispatch's target in a toolbar: each session message becomes
// a signal of the running class's course session, read under the toolbar's
// course-session mutex and emitted after it is released, only when a course
// session is set. Check-ins go to the attendance queue of the active toolbar,
// with or without a course session.
//
// Holds references to the toolbar's pointer and mutex; lives no longer than
// the toolbar. The session messages come on the GUI thread, which alone lets
// a session go (the listeners hand the messages there); check-ins come on
// any thread.
class ToolbarCourseSessionSignals : public IToolbarLiveEventTarget
{
public:
    ToolbarCourseSessionSignals(QMutex &courseSessionMutex, clsVellCourseSession *const &courseSession);

    void classSessionJoined(const QJsonDocument &doc) override;
    void classSessionLeft(const QJsonDocument &doc) override;
    void attendanceSessionGeolocationSuspendChanged(const QString &attendanceId, const QString &classSessionId,
                                                    bool geoLocationSuspended) override;
    void sessionQuestionEventReceived(const QString &sessionId, int questionType, bool isAnonymous) override;
    void sessionQuestionEndEventReceived(const QString &sessionId) override;
    void sessionSlideEventReceived(const QString &sessionId, const QString &slideType) override;
    void sessionToggleResultsEventReceived(const QString &sessionId) override;
    void sessionEndInstructorEventReceived(const QString &sessionId, bool createExitPoll) override;
    // To the main window's active toolbar, through clsToolbarSinkGate.
    void attendanceCheckInReceived(const QJsonDocument &doc) override;

private:
    template <class Emit>
    void emitOnSession(Emit emitSignal);

    QMutex &m_courseSessionMutex;
    clsVellCourseSession *const &m_courseSession;
};
