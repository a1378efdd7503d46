#pragma once

#include <QJsonDocument>

// The roster window as the attendance queue sees it. clsRosterWindow derives
// from this class (and from QObject, which the queue posts to), so a
// clsRosterWindow* is what the queue's creator hands over.
class IRosterWindow
{
public:
    virtual ~IRosterWindow() = default;

    // Applies one attendance check-in document; GUI thread only.
    virtual void processAttendanceSessionCheckedIn(QJsonDocument doc) = 0;
};
