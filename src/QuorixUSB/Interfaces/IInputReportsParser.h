#pragma once
// The consumer end of the raw-event path: turns queued base-station events
// into votes for the current vote session and into instructor commands and
// management notifications for the base management.

#include "QuorixUSB/Interfaces/ClickerID.h"

#include <atomic>
#include <mutex>

class IVoteSessionMutators;

class IInputReportsParser
{
public:
    virtual ~IInputReportsParser() = default;

    // The listener thread's body.
    virtual void listenWait() = 0;
    virtual void initializeParser() = 0;
    // Both may be called from any thread while the listener runs.
    virtual void setVoteSessionMutators(IVoteSessionMutators *voteSession) { m_voteSession.store(voteSession); }
    virtual void setInstructorRemoteId(ClickerID id)
    {
        std::lock_guard<std::mutex> lock(m_instructorRemoteIdMutex);
        m_instructorRemoteId = std::move(id);
    }
    virtual int getParserState() const { return m_parserState; }

protected:
    IVoteSessionMutators *voteSession() const { return m_voteSession.load(); }
    ClickerID instructorRemoteId() const
    {
        std::lock_guard<std::mutex> lock(m_instructorRemoteIdMutex);
        return m_instructorRemoteId;
    }

    std::atomic<IVoteSessionMutators *> m_voteSession{nullptr}; // not owned
    mutable std::mutex m_instructorRemoteIdMutex;
    ClickerID m_instructorRemoteId;
    int m_parserState = 0;
};
