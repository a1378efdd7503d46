/*
 * Holds the data of a single vote behind the IVoteElement interface. The fields are set in the
 * constructor and read through getters that return copies, so a caller can change what it gets
 * without touching the vote.
 */
#pragma once
// One decoded vote; immutable after construction.

#include "interfaces/IVoteElement.h"

class VoteElement : public IVoteElement
{
public:
    VoteElement(boost::posix_time::ptime dateTime, ClickerID clickerID, VoteAnswer voteAnswer,
                IVoteConstants::VoteMode voteMode, unsigned char packetNumber, bool remoteVk, bool remoteVkNotAlpha,
                int quizId, int quizQuestionNum);
    ~VoteElement() override;

    IVoteConstants::VoteMode getVoteMode() const override { return m_voteMode; }
    boost::posix_time::ptime getDateTime() const override { return m_dateTime; }
    ClickerID getClickerID() const override { return m_clickerID; }
    VoteAnswer getVoteAnswer() const override { return m_voteAnswer; }
    unsigned char getPacketNumber() const override { return m_packetNumber; }
    bool getRemoteVk() const override { return m_remoteVk; }
    bool getRemoteVkNotAlpha() const override { return m_remoteVkNotAlpha; }
    int getQuizId() const override { return m_quizId; }
    int getQuizQuestionNum() const override { return m_quizQuestionNum; }

private:
    // Const members also rule out assigning one vote to another, which is why votes are passed
    // around and stored by pointer.
    const IVoteConstants::VoteMode m_voteMode;
    const boost::posix_time::ptime m_dateTime;
    const ClickerID m_clickerID;
    const VoteAnswer m_voteAnswer;
    const unsigned char m_packetNumber;
    const bool m_remoteVk;
    const bool m_remoteVkNotAlpha;
    // The quiz fields matter for AN_QUIZ votes: VoteSession accepts those only with the id of its
    // own quiz and a question number from 1.
    const int m_quizId;
    const int m_quizQuestionNum;
};
