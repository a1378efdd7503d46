/*
 * Declares the callbacks through which base state, frequency results, attendance documents and
 * instructor remote commands reach a receiver. Every operation is pure virtual, so a concrete
 * receiver must implement them all. Because calls arrive on worker threads, a receiver must pass
 * work on thread-bound objects such as Qt widgets to their own thread.
 */
#pragma once
// The receiver of the base life-cycle events of the USB layer. The layer calls
// these operations from its worker threads.

#include "QuorixUSB/Interfaces/ClickerID.h"
#include "QuorixUSB/Interfaces/VoteAnswer.h"

#include <QJsonDocument>

class IBaseManagementEvents
{
public:
    virtual ~IBaseManagementEvents() = default;

    virtual void baseOpening() = 0;
    virtual void baseIsOpen() = 0;
    virtual void baseDisconnected() = 0;
    virtual void basePingFailed() = 0;
    virtual void frequenciesAreFree() = 0;
    virtual void frequenciesAreOccupied() = 0;
    virtual void sendAttendanceEventSignal(QJsonDocument doc) = 0;
    // Carries the remote's id and answer by value; the commands below take no arguments, so they
    // do not tell the receiver which remote was used.
    virtual void instructorRemoteCommandReceived(ClickerID remoteId, VoteAnswer answer) = 0;
    virtual void instructorRemoteCommandStartStopSelect() = 0;
    virtual void instructorRemoteCommandShowResults() = 0;
    virtual void instructorRemoteCommandNext() = 0;
    virtual void instructorRemoteCommandPrev() = 0;
    virtual void instructorRemoteCommandSelectAnswer() = 0;
    virtual void instructorRemoteCommandLeft() = 0;
    virtual void instructorRemoteCommandRight() = 0;
    virtual void instructorRemoteCommandUp() = 0;
    virtual void instructorRemoteCommandDown() = 0;
    virtual void instructorRemoteCommandPrevBis() = 0;
    virtual void instructorRemoteCommandNextBis() = 0;
    virtual void instructorRemoteCommandUnrecognized() = 0;
    virtual void instructorRemoteCommandPressedTwice() = 0;
};
