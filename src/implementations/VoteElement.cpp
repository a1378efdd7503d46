/*
 * Stores the decoded fields of one vote and logs its destruction. The clicker id and answer arrive
 * by value and are moved into const members, so the constructor is the one place where they can be
 * set.
 */
#include "implementations/VoteElement.h"

#include "util/qxlog.h"

#include <utility>

VoteElement::VoteElement(boost::posix_time::ptime dateTime, ClickerID clickerID, VoteAnswer voteAnswer,
                         IVoteConstants::VoteMode voteMode, unsigned char packetNumber, bool remoteVk,
                         bool remoteVkNotAlpha, int quizId, int quizQuestionNum)
    : m_voteMode(voteMode)
    , m_dateTime(dateTime)
    , m_clickerID(std::move(clickerID))
    , m_voteAnswer(std::move(voteAnswer))
    , m_packetNumber(packetNumber)
    , m_remoteVk(remoteVk)
    , m_remoteVkNotAlpha(remoteVkNotAlpha)
    , m_quizId(quizId)
    , m_quizQuestionNum(quizQuestionNum)
{
}

VoteElement::~VoteElement()
{
    qCDebug(qxCategory) << "destructor VoteElement";
}
