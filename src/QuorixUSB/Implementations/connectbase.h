#pragma once
// The connect loop: polls for a base, reports it opening and open, then waits
// while it stays open, forever.

#include "QuorixUSB/Interfaces/IConnectBase.h"

#include <atomic>
#include <memory>

class ISleeper;
class IBaseManagement;
class IProtocol;
class IInputReportsParser;

class ConnectBase : public IConnectBase
{
public:
    ConnectBase();
    // Uses a SleeperBoost of its own and no parser.
    ConnectBase(IProtocol *protocol, IBaseManagement *manager);
    ConnectBase(ISleeper *sleeper, IProtocol *protocol, IBaseManagement *manager, IInputReportsParser *parser);
    ~ConnectBase() override;
    ConnectBase(const ConnectBase &) = delete;
    ConnectBase &operator=(const ConnectBase &) = delete;

    void connectLoop() override;
    void connectOnce() override;
    void baseIsPresent() override;
    bool testBaseIsPresent() override;
    void waitForABase() override;
    void waitForOpenBase() override;

    // Makes connectLoop return at its next step and wakes its waits; the
    // product never calls it.
    void stop();

private:
    bool stopRequested() const { return m_stopRequested.load(); }

    std::unique_ptr<ISleeper> m_ownSleeper;
    ISleeper *m_sleeper = nullptr;           // not owned unless m_ownSleeper
    IBaseManagement *m_manager = nullptr;    // not owned
    IProtocol *m_protocol = nullptr;         // not owned
    IInputReportsParser *m_parser = nullptr; // not owned
    std::atomic<bool> m_stopRequested{false};
};
