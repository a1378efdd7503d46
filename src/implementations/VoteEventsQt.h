#pragma once
// Turns the events of a vote session into Qt signals. The signals are
// emitted on the thread that feeds the session; widgets connect queued.

#include "implementations/VoteEventsQtSignals.h"
#include "interfaces/IVoteEvents.h"

class VoteEventsQt : public VoteEventsQtSignals, public IVoteEvents
{
public:
    VoteEventsQt() = default;

    void voteAnswerReceived(const QString &clickerID, bool isSppPolling, int qIndex) override;
    void voteStarted() override;
    void voteStopping() override;
    void voteStopped() override;
    void registerRemote(const QString &code, const QString &clickerID) override;
    void unregisterRemote(const QString &clickerID) override;
    void captureRemoteID(const QString &code, const QString &clickerID) override;
};
