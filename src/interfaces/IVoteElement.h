#pragma once
// One decoded vote of a clicker remote, read-only.

#include "QuorixUSB/Interfaces/ClickerID.h"
#include "QuorixUSB/Interfaces/VoteAnswer.h"
#include "interfaces/IVoteConstants.h"

#include <boost/date_time/posix_time/ptime.hpp>

class IVoteElement
{
public:
    virtual ~IVoteElement() = default;

    virtual IVoteConstants::VoteMode getVoteMode() const = 0;
    virtual boost::posix_time::ptime getDateTime() const = 0;
    virtual ClickerID getClickerID() const = 0;
    virtual VoteAnswer getVoteAnswer() const = 0;
    virtual unsigned char getPacketNumber() const = 0;
    // A key press of the remote rather than an answer text.
    virtual bool getRemoteVk() const = 0;
    // That key is not a letter key.
    virtual bool getRemoteVkNotAlpha() const = 0;
    // -1 and 0 unless the vote answers a question of a self-paced quiz.
    virtual int getQuizId() const = 0;
    virtual int getQuizQuestionNum() const = 0;
};
