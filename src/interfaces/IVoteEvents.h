#pragma once
// What happens to a vote session: a vote arrived, voting started, is
// stopping, stopped; a remote was registered, unregistered or captured.
// Raised on the thread that feeds the session.

#include <QString>

class IVoteEvents
{
public:
    virtual ~IVoteEvents() = default;

    virtual void voteAnswerReceived(const QString &clickerID, bool isSppPolling, int qIndex) = 0;
    virtual void voteStarted() = 0;
    virtual void voteStopping() = 0;
    virtual void voteStopped() = 0;
    virtual void registerRemote(const QString &code, const QString &clickerID) = 0;
    virtual void unregisterRemote(const QString &clickerID) = 0;
    virtual void captureRemoteID(const QString &code, const QString &clickerID) = 0;
};
