/*
 * Decides for each incoming vote whether it is kept only for ownership, counted, or announced.
 * addVote filters by session status and by passesAcceptance, hands votes of a fitting mode to the
 * TotalAnswers tally, then raises the event. The tally reports back through
 * callbackCompleteInsertion or callbackRejectInsertion, which maintain the per-clicker maps, split
 * by question for AN_QUIZ. Correct answers and precision changes are also passed on to the tally,
 * and the optional stack pointer links the session to registered remotes and the usage count.
 */
#include "implementations/VoteSession.h"

#include "implementations/TotalAnswers.h"
#include "interfaces/IVoteElement.h"
#include "interfaces/IVoteEvents.h"
#include "interfaces/IVoteSessionStack.h"
#include "util/qxlog.h"

#include <QStringList>

const QString VoteSession::voteFQstr = QStringLiteral("F");
const QString VoteSession::voteForLogin = QStringLiteral("LOGIN");
const QString VoteSession::voteEmptyQstr;

namespace {
// Ranges of changePrecision per question type.
constexpr int kVoteSessionAlphaPrecisionMin = 1;
constexpr int kVoteSessionAlphaPrecisionMax = 16;
constexpr int kVoteSessionNumericPrecisionMin = 1;
constexpr int kVoteSessionNumericPrecisionMax = 8;
constexpr int kVoteSessionHistogramBinsMin = 3;
constexpr int kVoteSessionHistogramBinsMax = 10;
} // namespace

VoteSession::VoteSession(VoteSessionID id, IVoteConstants::VoteMode mode, bool anonymous, bool demographicsPolling,
                         unsigned int whichQuestion, IVoteEvents *events, QuorixSettings *settings,
                         IVoteSessionStack *stack, int sppQuestionCount, int sppQuizId)
    : IVoteSession(id, mode, anonymous, demographicsPolling, whichQuestion, events, settings, stack, sppQuestionCount,
                   sppQuizId)
    , m_totalAnswers(new TotalAnswers(this, settings))
{
    // Only MC starts with a default container, since its choices are known before the first vote.
    if (mode == IVoteConstants::MC)
        m_totalAnswers->createDefaultContainer();
}

VoteSession::~VoteSession()
{
    qCDebug(qxCategory) << "Called VoteSession destructor";
    delete m_totalAnswers;
    m_totalAnswers = nullptr;
    m_correctAnswers.clear();
}

// The order matters: ownership is taken before any early return, so a dropped vote is not leaked,
// and the tally is updated before the event, so a listener reading it sees this vote included.
// Votes that arrive after the session finished are logged but still processed.
void VoteSession::addVote(IVoteElement *vote)
{
    if (!vote)
        return;
    // The session owns every vote handed to it.
    m_allVotes.append(vote);

    const VoteStatus status = getVoteStatus();
    const QString answer = QString::fromStdString(vote->getVoteAnswer());

    if (status == NotStarted) {
        qCDebug(qxCategory) << "Received vote while voteStatus == NotStarted !";
        return;
    }
    if (status == Finished)
        qCDebug(qxCategory) << "Received votes while voteStatus == Finished !";

    // Dropped votes stay owned but are neither counted nor announced.
    if (!passesAcceptance(vote, answer))
        return;

    // An accepted vote of another mode is not counted, yet it is still announced below: a NU vote
    // in an MC session raises voteAnswerReceived without reaching the tally.
    if (isCountedInSession(vote->getVoteMode())) {
        qCDebug(qxCategory) << "Inserting in vote session vote of length" << answer.size();
        m_totalAnswers->addAnswer(vote, m_sppQuestionCount, m_sppQuizId);
    }

    if (!m_voteEvents)
        return;
    const QString clickerId = QString::fromStdString(vote->getClickerID());
    if (m_voteMode == IVoteConstants::AN_QUIZ)
        m_voteEvents->voteAnswerReceived(clickerId, true, vote->getQuizQuestionNum());
    else
        m_voteEvents->voteAnswerReceived(clickerId, false, 0);
}

// Judges the vote by its own mode, not by the session's; whether the two fit is left to
// isCountedInSession.
bool VoteSession::passesAcceptance(const IVoteElement *vote, const QString &answer) const
{
    const bool emptyText = answer.trimmed() == voteEmptyQstr;
    switch (vote->getVoteMode()) {
    case IVoteConstants::MC:
        return isValidMCResponse(answer) && answer != voteFQstr && answer != voteForLogin
               && !vote->getRemoteVkNotAlpha();
    case IVoteConstants::NU:
        return !vote->getRemoteVk();
    case IVoteConstants::AN:
    case IVoteConstants::LA:
        return !emptyText && !vote->getRemoteVk();
    // With session quiz 7, a vote for quiz 7 and question 1 passes, while question 0 or quiz 8 is
    // dropped.
    case IVoteConstants::AN_QUIZ:
        return !emptyText && !vote->getRemoteVk() && vote->getQuizId() >= 0 && vote->getQuizQuestionNum() >= 1
               && vote->getQuizId() == m_sppQuizId;
    }
    return true;
}

// The exception works one way: AN votes count in an LA session, but LA votes do not count in an AN
// session.
bool VoteSession::isCountedInSession(IVoteConstants::VoteMode voteMode) const
{
    return voteMode == m_voteMode || (voteMode == IVoteConstants::AN && m_voteMode == IVoteConstants::LA);
}

// Accepts exactly one letter in either case: "b" passes as "B", "AB" and "F" do not.
bool VoteSession::isValidMCResponse(QString answer) const
{
    static const QStringList validAnswers = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                             QStringLiteral("D"), QStringLiteral("E")};
    return validAnswers.contains(answer.toUpper());
}

namespace {
// The vote's clicker id, sharing the caller's text when it is the same, so
// the maps keep one copy of each id rather than one per map.
QString sessionClickerId(const IVoteElement *vote, const QString &known)
{
    const QString id = QString::fromStdString(vote->getClickerID());
    return id == known ? known : id;
}
} // namespace

// Makes this the current accepted vote of the clicker and withdraws an earlier rejected one, so a
// clicker sits in one of the two maps at most. An earlier accepted vote is replaced in the map but
// stays in m_completedVotes, which keeps the history.
void VoteSession::callbackCompleteInsertion(IVoteElement *vote, QString clickerId)
{
    const QString c = sessionClickerId(vote, clickerId);
    if (m_voteMode == IVoteConstants::AN_QUIZ) {
        const int q = vote->getQuizQuestionNum();
        // find() is used so that a question without rejected votes does not gain an empty entry;
        // the insert below may create its entry.
        auto rejected = m_sppRejectedVotesByQuestion.find(q);
        if (rejected != m_sppRejectedVotesByQuestion.end())
            rejected->remove(c);
        m_sppVotesByQuestion[q].insert(c, vote);
    } else {
        m_rejectedVotesByClicker.remove(c);
        m_votesByClicker.insert(c, vote);
    }
    // QMultiMap::insert puts the new value before the earlier ones of the key.
    m_completedVotes.insert(clickerId, vote);
}

// The mirror of callbackCompleteInsertion: a rejected vote also takes away the clicker's earlier
// accepted vote for that question or session. The history in m_completedVotes is left untouched.
void VoteSession::callbackRejectInsertion(IVoteElement *vote, QString clickerId)
{
    const QString c = sessionClickerId(vote, clickerId);
    if (m_voteMode == IVoteConstants::AN_QUIZ) {
        const int q = vote->getQuizQuestionNum();
        auto accepted = m_sppVotesByQuestion.find(q);
        if (accepted != m_sppVotesByQuestion.end())
            accepted->remove(c);
        m_sppRejectedVotesByQuestion[q].insert(c, vote);
    } else {
        m_votesByClicker.remove(c);
        m_rejectedVotesByClicker.insert(c, vote);
    }
}

TotalAnswers *VoteSession::ptrTotalAnswers() const
{
    return m_totalAnswers;
}

unsigned int VoteSession::getPrecision() const
{
    return m_totalAnswers->getPrecision();
}

// Goes straight to the tally, without the range check of changePrecision and without clearing the
// correct answers.
void VoteSession::setPrecision(unsigned int precision)
{
    m_totalAnswers->setPrecision(precision);
}

// Picks the allowed range from the mode and, for NU, the chart type, then passes a value within it
// to the tally. Both bounds are inclusive: as a histogram NU accepts 3 to 10, otherwise 1 to 8, so
// 9 works only for the histogram. Other modes than AN and NU stop with a log entry.
void VoteSession::changePrecision(const int &precision, int questionNumber)
{
    // Correct answers never survive a precision request.
    m_correctAnswers.clear();

    int minimum = 0;
    int maximum = 0;
    const char *outOfBound = nullptr;
    if (m_voteMode == IVoteConstants::AN) {
        qCDebug(qxCategory) << "ChangePrecision alphanumeric mode";
        minimum = kVoteSessionAlphaPrecisionMin;
        maximum = kVoteSessionAlphaPrecisionMax;
        outOfBound = "Change precision out of bound for alphanumeric question";
    } else if (m_voteMode == IVoteConstants::NU && isChartTypeNotHisto()) {
        qCDebug(qxCategory) << "ChangePrecision numeric mode";
        minimum = kVoteSessionNumericPrecisionMin;
        maximum = kVoteSessionNumericPrecisionMax;
        outOfBound = "Change precision out of bound for numeric question";
    } else if (m_voteMode == IVoteConstants::NU) {
        qCDebug(qxCategory) << "Histogram ChangePrecision numeric mode";
        minimum = kVoteSessionHistogramBinsMin;
        maximum = kVoteSessionHistogramBinsMax;
        outOfBound = "Histogram Change precision out of bound for numeric question";
    } else {
        qCDebug(qxCategory) << "Error: trying to change precision for a not allowed question type";
        return;
    }

    if (precision < minimum || precision > maximum) {
        qCDebug(qxCategory) << outOfBound << precision;
        return;
    }
    m_totalAnswers->changePrecision(precision, questionNumber, m_sppQuestionCount, m_sppQuizId);
}

bool VoteSession::isChartTypeNotHisto() const
{
    return m_chartTypeNotHisto;
}

void VoteSession::setChartTypeNotHisto(const bool &notHisto, int questionNumber)
{
    // The flag must be set first, because changePrecision reads it to choose the range. The
    // current precision is then tested against the new range: a value of 2 is below the histogram
    // minimum of 3, so the tally is not called. The correct answers are cleared either way.
    m_chartTypeNotHisto = notHisto;
    changePrecision(static_cast<int>(getPrecision()), questionNumber);
}

// Records the answer here, then in the tally, then in the stack. Without a tally the stack is not
// told either.
void VoteSession::setCorrectAnswer(const QVoteAnswer &answer)
{
    m_correctAnswers.insert(answer);
    if (!m_totalAnswers) {
        qCDebug(qxCategory) << "Ops! totalAnswer is NULL! Not going to send message to totalanswer";
        return;
    }
    m_totalAnswers->setCorrectAnswer(answer);
    if (m_voteSessionStack)
        m_voteSessionStack->exportCorrectAnswer(m_voteSessionId, answer);
}

void VoteSession::unsetCorrectAnswer(const QVoteAnswer &answer)
{
    m_correctAnswers.remove(answer);
    if (!m_totalAnswers) {
        qCDebug(qxCategory) << "Ops! totalAnswer is NULL! Not going to send message to totalanswer";
        return;
    }
    m_totalAnswers->unSetCorrectAnswer(answer);
    if (m_voteSessionStack)
        m_voteSessionStack->unExportCorrectAnswer(m_voteSessionId, answer);
}

bool VoteSession::isACorrectAnswer(const QVoteAnswer &answer) const
{
    return m_correctAnswers.contains(answer);
}

// The order of the list is unspecified, as it comes from a hash set.
QStringList VoteSession::getCorrectAnswers() const
{
    return QStringList(m_correctAnswers.cbegin(), m_correctAnswers.cend());
}

bool VoteSession::isRegisteredRemote(QClickerID id) const
{
    if (!m_voteSessionStack)
        return false;
    const bool registered = m_voteSessionStack->isRegisteredRemote(id);
    qCDebug(qxCategory) << "is Registered Remote??" << id << ":" << (registered ? "true" : "false");
    return registered;
}

// Must be paired with unregisterUsage: the stack's waitUnusage blocks until the shared count is
// back at zero.
void VoteSession::registerUsage()
{
    if (m_voteSessionStack)
        m_voteSessionStack->registerUsage();
}

void VoteSession::unregisterUsage()
{
    if (m_voteSessionStack)
        m_voteSessionStack->unregisterUsage();
}

// Groups one clicker's accepted votes by question. Votes A on question 1, B on question 2 and C on
// question 1 give out[1] = C, A and out[2] = B for that clicker. The lists are appended to, so a
// second call with the same out doubles the entries. The vote pointers still belong to the
// session.
void VoteSession::getQuizFullVoteListByClickerId(QString clickerId, QuizVoteLists &out)
{
    // values() of one key come newest first, so each list ends newest first.
    const QList<IVoteElement *> votes = m_completedVotes.values(clickerId);
    for (IVoteElement *vote : votes)
        out[vote->getQuizQuestionNum()][clickerId].append(vote);
}
