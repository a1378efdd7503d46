#pragma once
// The base life cycle seen by the USB layer, reported to a receiver, and the
// instructor remote's answers turned into named commands with a repeated
// press inside the double-press window dropped.

#include "QuorixUSB/Interfaces/IBaseManagement.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class BaseManagement : public IBaseManagement
{
public:
    // The same answer again within this window counts as one press.
    static constexpr int64_t kDoublePressWindowMicroseconds = 250000;

    explicit BaseManagement(IBaseManagementEvents *receiver);
    ~BaseManagement() override = default;

    void blockUntilBaseConnected() override;
    void baseNotPluggedIn() override;
    void basePluggedIn() override;
    void baseOpening() override;
    void baseIsOpen() override;
    void baseDisconnected() override;
    void basePingFailed() override;
    void instructorRemoteCommandReceived(ClickerID remoteId, VoteAnswer answer) override;
    void frequenceFree() override;
    void frequenceOccupied(std::string text) override;
    void sendAttendanceEventSignal(QJsonDocument doc) override;

    // Lets a thread blocked in blockUntilBaseConnected return without a base
    // and makes later calls return at once, so the threads that wait here can
    // be ended.
    void stopWaiting();
    bool isStopping() const { return m_stopping.load(); }

protected:
    // The clock of the double-press check (tests replace it).
    virtual boost::posix_time::ptime currentTime() const;

private:
    void dispatchCommand(const VoteAnswer &answer);

    boost::posix_time::ptime lastCommandTime; // not-a-date-time until the first command
    VoteAnswer lastAnswer;
    // Guards setting baseOpen; the reader waits here until a base is open.
    std::mutex m_openMutex;
    std::condition_variable m_openCondition;
    std::atomic<bool> m_stopping{false};
};
