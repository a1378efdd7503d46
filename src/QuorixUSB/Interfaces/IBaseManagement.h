#pragma once
// The base life cycle of the USB layer: whether a base is open, the step-by-
// step reports to a receiver and the instructor remote's commands.

#include "QuorixUSB/Interfaces/ClickerID.h"
#include "QuorixUSB/Interfaces/VoteAnswer.h"

#include <QJsonDocument>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

class IBaseManagementEvents;

class IBaseManagement
{
public:
    explicit IBaseManagement(IBaseManagementEvents *receiver)
        : m_receiver(receiver)
    {
    }
    virtual ~IBaseManagement() = default;
    IBaseManagement(const IBaseManagement &) = delete;
    IBaseManagement &operator=(const IBaseManagement &) = delete;

    virtual void blockUntilBaseConnected() = 0;
    virtual void baseNotPluggedIn() = 0;
    virtual void basePluggedIn() = 0;
    virtual void baseOpening() = 0;
    virtual void baseIsOpen() = 0;
    virtual void baseDisconnected() = 0;
    virtual void basePingFailed() = 0;
    virtual bool isBaseOpen() const { return baseOpen.load(); }
    virtual void instructorRemoteCommandReceived(ClickerID remoteId, VoteAnswer answer) = 0;
    virtual void frequenceFree() = 0;
    virtual void frequenceOccupied(std::string text) = 0;
    virtual void sendAttendanceEventSignal(QJsonDocument doc) = 0;

    IBaseManagementEvents *m_receiver; // not owned
    std::atomic<bool> baseOpen{false};
    // Guards clearing baseOpen; the connect loop waits here while a base is open.
    std::mutex m_presenceMutex;
    std::condition_variable m_presenceCondition;
};
