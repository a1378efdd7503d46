#pragma once
// The side of a vote session that base-station code feeds: it hands votes
// over, moves the session through its life cycle and reads the mode and the
// self-paced quiz parameters.

#include "interfaces/IVoteConstants.h"

class IVoteElement;

class IVoteSessionMutators
{
public:
    enum VoteStatus {
        NotStarted = 0,
        Starting = 1, // nothing sets it; kept for the numbering
        Running = 2,
        Stopping = 3,
        Finished = 4,
    };

    virtual ~IVoteSessionMutators() = default;

    // Takes the vote and its ownership.
    virtual void addVote(IVoteElement *vote) = 0;
    virtual void setVoteStatus(VoteStatus status) = 0;
    virtual VoteStatus getVoteStatus() const = 0;
    virtual bool isVoteFinished() const = 0;
    virtual void aVoteIsLostSlot() = 0;
    virtual void aReportIsLostSlot() = 0;
    virtual IVoteConstants::VoteMode getVoteMode() const = 0;
    virtual int getSppQuestionCount() const = 0;
    virtual int getSppQuizId() const = 0;
};
