#pragma once

#include <QJsonDocument>
#include <QObject>

class IRosterWindow;

// The inbound event queue of attendance check-ins, drained by its own listener
// thread into the roster window.
class IAttendanceEventsParser : public QObject
{
    Q_OBJECT

public:
    ~IAttendanceEventsParser() override = default;

    virtual void listenWait() = 0;
    virtual void addAttendanceEventIntoQueue(QJsonDocument doc) = 0;
    virtual void initializeParser() = 0;
    virtual void setRosterWindow(IRosterWindow *rosterWindow) = 0;
    virtual void stopListening() = 0;

signals:
    void on_attendanceSessionCheckedIn(QJsonDocument doc);

protected:
    IAttendanceEventsParser() = default;
};
