#pragma once

#include <QJsonDocument>
#include <QString>

// Where the session messages of the live-event dispatch lead: the course
// session's signals of the running class and the attendance queue of the
// active toolbar. The toolbars use ToolbarCourseSessionSignals; tests record.
// Called on the thread that runs the dispatch, with values already read.
class IToolbarLiveEventTarget
{
public:
    virtual ~IToolbarLiveEventTarget() = default;

    virtual void classSessionJoined(const QJsonDocument &doc) = 0;
    virtual void classSessionLeft(const QJsonDocument &doc) = 0;
    virtual void attendanceSessionGeolocationSuspendChanged(const QString &attendanceId, const QString &classSessionId,
                                                            bool geoLocationSuspended) = 0;
    virtual void sessionQuestionEventReceived(const QString &sessionId, int questionType, bool isAnonymous) = 0;
    virtual void sessionQuestionEndEventReceived(const QString &sessionId) = 0;
    virtual void sessionSlideEventReceived(const QString &sessionId, const QString &slideType) = 0;
    virtual void sessionToggleResultsEventReceived(const QString &sessionId) = 0;
    virtual void sessionEndInstructorEventReceived(const QString &sessionId, bool createExitPoll) = 0;
    // An attendance check-in for the roster; needs no course session.
    virtual void attendanceCheckInReceived(const QJsonDocument &doc) = 0;
};
