#include "implementations/CaptureBaseCodeSession.h"

#include "implementations/CaptureBaseCodeModel.h"
#include "interfaces/IVoteElement.h"
#include "util/qxlog.h"

const QString CaptureBaseCodeSession::voteForLogin = QStringLiteral("LOGIN");
const QString CaptureBaseCodeSession::voteFQstr = QStringLiteral("F");

CaptureBaseCodeSession::CaptureBaseCodeSession(CaptureBaseCodeModel *model, IVoteEvents *events)
    : IVoteSession(0, IVoteConstants::MC, false, false, 0, events, nullptr, nullptr, 0, 0)
    , m_model(model)
{
}

void CaptureBaseCodeSession::addVote(IVoteElement *vote)
{
    if (!vote)
        return;
    m_allVotes.append(vote);

    const VoteStatus status = getVoteStatus();
    const QClickerID clickerId = QString::fromStdString(vote->getClickerID());
    const QVoteAnswer answer = QString::fromStdString(vote->getVoteAnswer());
    qCDebug(qxCategory) << "Vote arrived" << clickerId << answer;
    if (answer != voteForLogin)
        return;

    // The status only picks the log line: a login counts in every status.
    switch (status) {
    case NotStarted:
        qCDebug(qxCategory) << "Received vote while voteStatus == NotStarted !";
        break;
    case Running:
        qCDebug(qxCategory) << "Received vote while voteStatus == Running !";
        break;
    case Finished:
        qCDebug(qxCategory) << "Received votes while voteStatus == Finished !" << static_cast<int>(status);
        break;
    default:
        break;
    }
    qCDebug(qxCategory) << "Inserting vote in capture base code model:" << answer;
    if (m_model)
        m_model->insertVote(clickerId, answer);
}
