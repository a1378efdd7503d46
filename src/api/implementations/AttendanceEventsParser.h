/*
 * Declares an inbound event parser that holds one InboundEventQueue and the receiver pointers for
 * the roster window, which both start out null. listenLoop is virtual, so a derived class can
 * replace it.
 */
#pragma once

#include "api/implementations/IAttendanceEventsParser.h"
#include "api/implementations/InboundEventQueue.h"

class IBaseDataEvents;
class IBaseManagement;
class IEventLoop;
class IRawData;
class ISettingsAPI;

// Attendance check-in documents queued for the roster window.
class AttendanceEventsParser : public IAttendanceEventsParser
{
    Q_OBJECT

public:
    AttendanceEventsParser(IEventLoop *eventLoop, IRawData *rawData, IBaseDataEvents *dataEvents,
                           IBaseManagement *baseManagement, ISettingsAPI *settings);

    void listenWait() override;
    void addAttendanceEventIntoQueue(QJsonDocument doc) override;
    void initializeParser() override;
    void setRosterWindow(IRosterWindow *rosterWindow) override;
    void stopListening() override;

protected:
    virtual void listenLoop();

private:
    // Borrows the raw data, mutexes and condition behind the constructor's pointers, so these must
    // outlive the listener thread.
    InboundEventQueue m_queue;
    IRosterWindow *m_rosterWindow = nullptr;
    QObject *m_rosterContext = nullptr;
};
