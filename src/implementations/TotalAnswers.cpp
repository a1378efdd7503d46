/*
 * Turns incoming votes into counts that charts and reports read. A vote is converted to its used
 * answer (cut text, or a number at the set precision), replaces the remote's earlier record, and
 * moves the counts by one pair of helpers, countAnswerUnlocked() and uncountAnswerUnlocked(). The
 * maps and totals are shared between threads under m_lock, which is not recursive, so methods that
 * lock must not call each other while holding it. For numeric sessions with a histogram chart, the
 * visualized getters hand over to HistogramData, which works on the same records.
 */
#include "implementations/TotalAnswers.h"

#include "config/QuorixSettings.h"
#include "implementations/FromString.h"
#include "implementations/HistogramData.h"
#include "interfaces/IVoteElement.h"
#include "interfaces/IVoteSession.h"
#include "util/qxlog.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <shared_mutex>

namespace {
const QString kTallyRegisteredKey = QStringLiteral("Registered");
const QString kTallyRegisteredYes = QStringLiteral("1");
const QString kTallyRegisteredNo = QStringLiteral("0");
const QStringList kTallyDefaultChoices = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                          QStringLiteral("D"), QStringLiteral("E")};
// Showable numbers outside these bounds are written in E notation.
constexpr double kTallyShowableSmallest = 1e-14;
constexpr double kTallyShowableLargest = 1e14;
constexpr unsigned int kTallyDefaultNumericPrecision = 8;
constexpr unsigned int kTallyDefaultBinCount = 5;
constexpr unsigned int kTallyDefaultAlphaPrecision = 16;

QString tallyTrimmedAndCut(const QString &text, unsigned int characters)
{
    return text.trimmed().left(static_cast<int>(characters));
}

// floor(v * 10^k) / 10^k with k = p - floor(log10 |v|) - 1, worked on the
// exact decimal digits of the double: the truncation sees what the double
// really holds (4.35 is 4.34999...), and neither log10 nor 10^k can round
// across a power of ten or overflow. v is finite and not 0.
double truncateToSignificantDigits(double v, int p, int &k)
{
    // Enough digits that the rounding of the last never reaches the first p.
    static constexpr int kExactDigits = 60;
    // For 4.35 and p = 3 the text starts 4.3499 with exponent 0, so k is 2, the kept digits are
    // 434, and the result is 434e-2, which is 4.34.
    const QByteArray text = QByteArray::number(std::fabs(v), 'e', kExactDigits);
    const int exponentAt = text.indexOf('e');
    const int exponent = text.mid(exponentAt + 1).toInt();
    QByteArray digits;
    for (char c : text.left(exponentAt)) {
        if (c >= '0' && c <= '9')
            digits.append(c);
    }
    // k is the number of decimals left and may be negative: 1234.5 at p = 2 has exponent 3, so k
    // is -2 and 12e2 gives 1200.
    k = p - exponent - 1;
    QByteArray kept = digits.left(p);
    // True when at least one digit cut off is not 0, that is, when the value really loses
    // something. An exact negative value such as -2.5 at p = 2 must not grow.
    const bool droppedNonZero = digits.mid(p).count('0') != digits.size() - kept.size();
    // Towards minus infinity: a negative value cut short grows by one unit.
    if (v < 0 && droppedNonZero) {
        // Adds one to the last kept digit and carries over nines. -4.35 at p = 2 keeps 43 and
        // becomes -4.4; -9.99 keeps 99, which turns to 00 and gets a leading 1, so 100e-1 gives
        // -10.
        int i = kept.size() - 1;
        for (; i >= 0 && kept[i] == '9'; --i)
            kept[i] = '0';
        if (i >= 0)
            ++kept[i];
        else
            kept.prepend('1');
    }
    // Parsing the decimal text rounds to a double just once, where scaling by a power of ten would
    // add its own error.
    const QByteArray truncated = (v < 0 ? QByteArray("-") : QByteArray()) + kept + 'e' + QByteArray::number(-k);
    return truncated.toDouble();
}

// The answer as text; a choice letter shares the tally's constant, so a
// class's records do not hold a copy of "A" each.
QString tallyAnswerText(const std::string &answer)
{
    QString text = QString::fromStdString(answer);
    for (const QString &choice : kTallyDefaultChoices) {
        if (choice == text)
            return choice;
    }
    return text;
}

// Count down a map entry; with dropEmpty an entry no longer above 0 leaves.
void lowerTallyCount(QMap<QString, int> &counts, const QString &answer, bool dropEmpty)
{
    // With dropEmpty, an answer at 1 disappears from the map; without it, the answer stays at 0
    // and still shows in the chart.
    int &count = counts[answer];
    --count;
    if (dropEmpty && count <= 0)
        counts.remove(answer);
}
} // namespace

// The histogram gets the address of m_answerRecords, not a copy, so it sees later votes. It is
// built from m_binCount, so m_histogram has to stay declared after both members. Without settings
// the default precisions apply.
TotalAnswers::TotalAnswers(IVoteSession *session, QuorixSettings *settings)
    : m_session(session)
    , m_settings(settings)
    , m_numericPrecision(settings ? settings->getNumericPrecision() : kTallyDefaultNumericPrecision)
    , m_binCount(settings ? settings->getNumBins() : kTallyDefaultBinCount)
    , m_alphaPrecision(settings ? settings->getAlphaPrecision() : kTallyDefaultAlphaPrecision)
    , m_histogram(new HistogramData(&m_answerRecords, settings, static_cast<int>(m_binCount)))
{
}

TotalAnswers::~TotalAnswers()
{
    // The histogram goes first because it points to the record map whose records are deleted next.
    delete m_histogram;
    qDeleteAll(m_answerRecords);
    for (const VoteMap &records : std::as_const(m_questionAnswerRecords))
        qDeleteAll(records);
}

void TotalAnswers::createDefaultContainer()
{
    // insert() overwrites, so this belongs before the first vote: called later, it would put the
    // five counts back to 0 while the totals keep their values.
    std::unique_lock<std::shared_mutex> locker(m_lock);
    for (const QString &choice : kTallyDefaultChoices) {
        m_answerCounts.insert(choice, 0);
        m_registeredAnswerCounts.insert(choice, 0);
    }
}

// Calls out to the session, so the methods here ask it before they take m_lock.
bool TotalAnswers::isNumericHistogram() const
{
    return m_session->getVoteMode() == IVoteConstants::NU && !m_session->isChartTypeNotHisto();
}

// Either setting is enough; without settings all remotes are shown.
bool TotalAnswers::isRegisteredOnly() const
{
    return m_settings && (m_settings->getLMSOnlyRegistered() || m_settings->getChartShowRegisteredRemoteOnly());
}

// Reads the precision members, so the caller holds m_lock, for reading at least. Only NU looks at
// value. With an alpha precision of 2, the text " cat " is trimmed first and then cut to "ca";
// cutting first would leave " c". Other modes, such as MC, pass the text through unchanged.
QString TotalAnswers::usedAnswerFor(IVoteConstants::VoteMode mode, const QString &answerText, double value) const
{
    switch (mode) {
    case IVoteConstants::NU:
        return showableNumericAnswer(value, answerText, m_numericPrecision);
    case IVoteConstants::AN:
    case IVoteConstants::AN_QUIZ:
        return tallyTrimmedAndCut(answerText, m_alphaPrecision);
    default:
        return answerText;
    }
}

// Works in three stages: convert the vote, swap the remote's record and counts under the write
// lock, then tell the session. A remote has at most one record, or one per question in AN_QUIZ
// mode, so voting again changes an answer instead of adding one.
void TotalAnswers::addAnswer(IVoteElement *vote, int questionCount, int)
{
    const QString clickerId = QString::fromStdString(vote->getClickerID());
    const QString answerText = tallyAnswerText(vote->getVoteAnswer());
    const IVoteConstants::VoteMode mode = vote->getVoteMode();
    const int questionNumber = vote->getQuizQuestionNum();
    double value = 0;
    bool accepted = true;

    m_histogram->setHistoToBeRecomputed();
    qCDebug(qxCategory) << "Vote Answer in Total Answer, length" << answerText.size();

    // Only a numeric vote can be rejected: accepted starts as true and the other modes leave it
    // so.
    if (mode == IVoteConstants::NU)
        value = RichQClickerAnswer::QuorixtoDouble(answerText, &accepted);
    QString usedAnswer;
    {
        // A read lock is enough for the precision, and it has to end before the write lock below,
        // since a shared_mutex cannot be upgraded.
        std::shared_lock<std::shared_mutex> locker(m_lock);
        usedAnswer = usedAnswerFor(mode, answerText, value);
    }
    // Asked before the lock: the look-up reaches the session stack.
    const bool registered = m_session->isRegisteredRemote(clickerId);

    {
        // Replacing the earlier answer and counting the new one happen under
        // one lock, so no reader sees the remote counted twice or not at all.
        std::unique_lock<std::shared_mutex> locker(m_lock);
        // Only AN_QUIZ votes are kept per question; the operator creates the question's map on its
        // first vote. Votes of other modes go to the map the histogram reads.
        VoteMap &records = mode == IVoteConstants::AN_QUIZ ? m_questionAnswerRecords[questionNumber] : m_answerRecords;
        // A rejected vote still takes the earlier answer back.
        if (RichQClickerAnswer *previous = records.take(clickerId)) {
            // Choice letters and answers marked correct stay listed at 0 votes; other answers
            // leave the counts with their last vote.
            const bool dropEmpty = mode != IVoteConstants::MC && !m_correctAnswers.contains(previous->getUsedAnswer());
            // Take back what was counted, also when the registration changed.
            uncountAnswerUnlocked(previous->getUsedAnswer(),
                                  previous->doesPropertyMatch(kTallyRegisteredKey, kTallyRegisteredYes), dropEmpty,
                                  questionNumber, questionCount);
            delete previous;
        }
        if (accepted) {
            auto *record = new RichQClickerAnswer(clickerId, answerText, usedAnswer, value);
            // The registration is stored with the record, so a later take-back or recount uses the
            // state that was counted, whatever the session says by then.
            record->setProperty(kTallyRegisteredKey, registered ? kTallyRegisteredYes : kTallyRegisteredNo);
            records.insert(clickerId, record);
            // For a regular poll, a change from A to B lowers A and the total above, then raises B
            // and the total here, so the total ends where it was.
            countAnswerUnlocked(clickerId, usedAnswer, registered, questionNumber, questionCount);
        }
    }

    // Called with the lock released: a session that reads the tally from its callback would
    // otherwise block on m_lock.
    if (accepted)
        m_session->callbackCompleteInsertion(vote, clickerId);
    else
        m_session->callbackRejectInsertion(vote, clickerId);
}

// Moves the counts only and creates no record, so getUsedAnswer() does not find such an answer and
// changePrecision() cannot recount it.
void TotalAnswers::addAnswer(const QClickerID &clickerId, const QVoteAnswer &usedAnswer, int questionNumber,
                             int questionCount, int)
{
    const bool registered = m_session->isRegisteredRemote(clickerId);
    std::unique_lock<std::shared_mutex> locker(m_lock);
    countAnswerUnlocked(clickerId, usedAnswer, registered, questionNumber, questionCount);
}

void TotalAnswers::removeAnswer(const QString &clickerId, const QString &usedAnswer, const bool &dropEmpty,
                                int questionNumber, int questionCount)
{
    // Asked before locking, as in addAnswer(). The remote's record, if it has one, stays.
    const bool registered = m_session->isRegisteredRemote(clickerId);
    std::unique_lock<std::shared_mutex> locker(m_lock);
    uncountAnswerUnlocked(usedAnswer, registered, dropEmpty, questionNumber, questionCount);
}

// The two question arguments select the case. A questionCount below 1 is a regular poll; with both
// at 1 or more the vote belongs to a self-paced question; a self-paced poll without a question
// number counts the answer but not the total.
void TotalAnswers::countAnswerUnlocked(const QString &clickerId, const QString &usedAnswer, bool registered,
                                       int questionNumber, int questionCount)
{
    const bool selfPaced = questionCount >= 1 && questionNumber >= 1;
    if (selfPaced)
        ++m_questionAnswerCounts[questionNumber][usedAnswer];
    else
        ++m_answerCounts[usedAnswer];
    if (registered) {
        qCDebug(qxCategory) << "registered remote!";
        if (selfPaced) {
            ++m_questionRegisteredAnswerCounts[questionNumber][usedAnswer];
            ++m_questionRegisteredVoteCounts[static_cast<unsigned int>(questionNumber)];
        } else {
            ++m_registeredAnswerCounts[usedAnswer];
            ++m_totalRegisteredVotes;
        }
    }
    // In a regular poll each vote counts in the total at once, and there is no progress to keep.
    if (questionCount < 1) {
        ++m_totalVotes;
        return;
    }
    if (questionNumber < 1)
        return;

    // The remote's answers are keyed by question number, so answering a question again replaces
    // the entry and the size stays the number of different questions answered.
    QMap<int, QVoteAnswer> answers = m_quizAnswers.value(clickerId);
    const int answeredBefore = answers.size();
    answers[questionNumber] = usedAnswer;
    m_quizAnswers[clickerId] = answers;
    // In a self-paced poll the total counts remotes that have finished. With 4 questions the first
    // three answers leave it alone and the fourth adds one; changing an answer afterwards finds
    // answeredBefore at 4 already and adds nothing.
    if (answeredBefore < questionCount && answers.size() == questionCount)
        ++m_totalVotes;

    QuizProgress progress;
    progress.clickerId = clickerId;
    // Three of 4 questions answered gives 75 percent; questionCount is at least 1 here, so the
    // division is defined.
    progress.percentComplete = answers.size() * 100.0 / questionCount;
    m_quizProgress[clickerId] = progress;
    ++m_questionVoteCounts[questionNumber];
}

// Mirrors countAnswerUnlocked() and must get the same registered flag and question arguments as
// the count it undoes. For a self-paced question it leaves m_quizAnswers, the progress and
// m_totalVotes alone: when an answer is replaced, the following count overwrites the same
// question, and the remote stays as far along as it was.
void TotalAnswers::uncountAnswerUnlocked(const QString &usedAnswer, bool registered, bool dropEmpty, int questionNumber,
                                         int questionCount)
{
    const bool selfPaced = questionCount >= 1 && questionNumber >= 1;
    if (!selfPaced) {
        lowerTallyCount(m_answerCounts, usedAnswer, dropEmpty);
        if (registered) {
            lowerTallyCount(m_registeredAnswerCounts, usedAnswer, dropEmpty);
            // The counter is unsigned, so going below 0 would wrap to a huge number.
            if (m_totalRegisteredVotes > 0)
                --m_totalRegisteredVotes;
        }
        // A self-paced session never counted a vote without a question
        // number in the total, so it does not take one back either.
        if (questionCount < 1)
            --m_totalVotes;
        return;
    }

    // find() instead of the index operator, so taking back from a question without counts does not
    // create an empty entry for it.
    const auto counts = m_questionAnswerCounts.find(questionNumber);
    if (counts != m_questionAnswerCounts.end())
        lowerTallyCount(counts.value(), usedAnswer, dropEmpty);
    if (registered) {
        const auto registeredCounts = m_questionRegisteredAnswerCounts.find(questionNumber);
        if (registeredCounts != m_questionRegisteredAnswerCounts.end())
            lowerTallyCount(registeredCounts.value(), usedAnswer, dropEmpty);
        const auto votes = m_questionRegisteredVoteCounts.find(static_cast<unsigned int>(questionNumber));
        if (votes != m_questionRegisteredVoteCounts.end())
            --votes.value();
    }
    const auto votes = m_questionVoteCounts.find(questionNumber);
    // Lowers by one but stops at 0: 3 becomes 2, 1 becomes 0, and 0 stays 0.
    if (votes != m_questionVoteCounts.end())
        votes.value() = std::max(votes.value(), 1) - 1;
}

void TotalAnswers::insertAnswers(QString answer, unsigned int count, int, int)
{
    std::unique_lock<std::shared_mutex> locker(m_lock);
    m_answerCounts[answer] = static_cast<int>(count);
    m_totalVotes += static_cast<int>(count);
}

// What the number means depends on the session: significant digits for a numeric chart without
// histogram, the number of bins with one, characters of text in the remaining modes. With the
// defaults these are 8, 5 and 16.
unsigned int TotalAnswers::getPrecision() const
{
    const IVoteConstants::VoteMode mode = m_session->getVoteMode();
    if (mode == IVoteConstants::MC)
        return kMultipleChoicePrecision;
    const bool notHisto = m_session->isChartTypeNotHisto();
    std::shared_lock<std::shared_mutex> locker(m_lock);
    if (mode == IVoteConstants::NU)
        return notHisto ? m_numericPrecision : m_binCount;
    return m_alphaPrecision;
}

// Stores the number only; answers already recorded keep their used text until changePrecision()
// works them out again.
void TotalAnswers::setPrecision(unsigned int precision)
{
    const IVoteConstants::VoteMode mode = m_session->getVoteMode();
    const bool notHisto = m_session->isChartTypeNotHisto();
    std::unique_lock<std::shared_mutex> locker(m_lock);
    if (mode != IVoteConstants::NU)
        m_alphaPrecision = precision;
    else if (notHisto)
        m_numericPrecision = precision;
    else
        m_binCount = precision;
}

void TotalAnswers::changePrecision(const int &precision, int questionNumber, int questionCount, int)
{
    // Has to come before the lock below, because setPrecision() takes m_lock itself.
    setPrecision(static_cast<unsigned int>(precision));
    qCDebug(qxCategory) << "Change precision in TotalAnswer";
    const bool histogram = isNumericHistogram();
    const IVoteConstants::VoteMode mode = m_session->getVoteMode();

    // The whole recount holds the write lock: it rewrites the records that
    // readers of getUsedAnswer look at.
    std::unique_lock<std::shared_mutex> locker(m_lock);
    // Cleared in full because the recount adds every record again; leftover counts would be
    // doubled.
    m_answerCounts.clear();
    m_registeredAnswerCounts.clear();
    m_totalVotes = 0;
    m_totalRegisteredVotes = 0;
    // The histogram works out its own bins from the records, so the regular counts stay empty in
    // this case.
    if (histogram) {
        m_histogram->changeBinNumber(precision);
        return;
    }
    // Starts from the original answer because a shortened one cannot be extended again. 1234.5
    // shows as 1200 at precision 2, and going to 3 must give 1230, which 1200 no longer contains.
    for (RichQClickerAnswer *record : std::as_const(m_answerRecords)) {
        const QString usedAnswer = mode == IVoteConstants::NU || mode == IVoteConstants::AN
                                       ? usedAnswerFor(mode, record->getOriginalAnswer(), record->getNumericAnswer())
                                       : record->getUsedAnswer();
        record->setUsedAnswer(usedAnswer);
        countAnswerUnlocked(record->getClickerID(), usedAnswer,
                            record->doesPropertyMatch(kTallyRegisteredKey, kTallyRegisteredYes), questionNumber,
                            questionCount);
    }
}

QString TotalAnswers::studentInputToShowableAnswer(const double &value, const QString &rawText) const
{
    unsigned int precision;
    {
        // The lock covers just the copy of the precision; the formatting needs no shared state.
        std::shared_lock<std::shared_mutex> locker(m_lock);
        precision = m_numericPrecision;
    }
    return showableNumericAnswer(value, rawText, precision);
}

// Cuts the value to p significant digits, writes it plainly or in E notation, and removes zeros
// that say nothing. It truncates and does not round: 4.35 at precision 3 shows as 4.34.
QString TotalAnswers::showableNumericAnswer(double value, const QString &rawText, unsigned int precision)
{
    // Precision 0 would mean no digit at all; one is the least shown.
    const int p = static_cast<int>(std::max(precision, 1u));
    QString result;
    // Zero, infinity and NaN have no leading digit to count from, so they must not reach
    // truncateToSignificantDigits().
    if (value == 0 || !std::isfinite(value)) {
        result = value == 0 ? QStringLiteral("0") : QString::number(value, 'E', p - 1);
    } else {
        int k = 0;
        const double truncated = truncateToSignificantDigits(value, p, k);
        // Exactly 1e14 is still written plainly, while 2e15 at precision 3 becomes 2.00E+15. The
        // early return also skips the raw text rule at the end.
        if (std::fabs(truncated) < kTallyShowableSmallest || std::fabs(truncated) > kTallyShowableLargest
            || std::isnan(truncated)) {
            result = QString::number(truncated, 'E', p - 1);
            qCDebug(qxCategory) << "processedAnswer =" << result;
            return result;
        }
        // k is negative for large numbers cut short, and no decimals are asked for then: 1234.5 at
        // precision 2 gives 1200.
        result = QString::number(truncated, 'f', std::max(k, 0));
        // Without this check the zeros of 1200 could be taken for padding. With a point, 2.50
        // becomes 2.5, and 5.00 loses both zeros and then the bare point.
        if (result.contains(QLatin1Char('.'))) {
            for (int removed = 0; removed < k && result.endsWith(QLatin1Char('0')); ++removed)
                result.chop(1);
            if (result.endsWith(QLatin1Char('.')))
                result.chop(1);
        }
    }
    // From precision 4 on, an input that FromString recognises is shown as it was typed, without
    // outer spaces, instead of the formatted number. This also applies when the value is 0.
    if (p >= 4 && FromString::isSpecial4DigitStringForDouble(rawText))
        result = rawText.trimmed();
    qCDebug(qxCategory) << "processedAnswer =" << result;
    return result;
}

void TotalAnswers::setCorrectAnswer(const QVoteAnswer &answer)
{
    qCDebug(qxCategory) << "setCorrectAnswer" << answer << answer.trimmed();
    std::unique_lock<std::shared_mutex> locker(m_lock);
    // Trimmed so that it equals the used answers of text votes, which addAnswer() looks up here to
    // decide whether an answer stays listed at 0.
    m_correctAnswers.insert(answer.trimmed());
}

void TotalAnswers::unSetCorrectAnswer(const QString &answer)
{
    std::unique_lock<std::shared_mutex> locker(m_lock);
    // Matches the text as stored, so the caller passes it without outer spaces.
    m_correctAnswers.remove(answer);
}

// The histogram's getters recompute and rewrite the records' used answers,
// so they run under the tally's write lock.
int TotalAnswers::getTotalNumberOfVotes()
{
    if (isNumericHistogram()) {
        std::unique_lock<std::shared_mutex> locker(m_lock);
        return m_histogram->getTotalVotes();
    }
    std::shared_lock<std::shared_mutex> locker(m_lock);
    return m_totalVotes;
}

unsigned int TotalAnswers::getTotalNumberOfVotesRegistered() const
{
    std::shared_lock<std::shared_mutex> locker(m_lock);
    return m_totalRegisteredVotes;
}

int TotalAnswers::getVisualizedTotalVotes()
{
    if (isNumericHistogram()) {
        std::unique_lock<std::shared_mutex> locker(m_lock);
        return m_histogram->getVisualizedTotalVotes();
    }
    // Read before locking, so the lock is held just for the counters.
    const bool registeredOnly = isRegisteredOnly();
    std::shared_lock<std::shared_mutex> locker(m_lock);
    return registeredOnly ? static_cast<int>(m_totalRegisteredVotes) : m_totalVotes;
}

// The histogram covers the whole record map, so questionNumber has no effect in that case.
// Otherwise a question without votes gives 0.
int TotalAnswers::getVisualizedTotalVotes(int questionNumber)
{
    if (isNumericHistogram()) {
        std::unique_lock<std::shared_mutex> locker(m_lock);
        return m_histogram->getVisualizedTotalVotes();
    }
    const bool registeredOnly = isRegisteredOnly();
    std::shared_lock<std::shared_mutex> locker(m_lock);
    return registeredOnly ? m_questionRegisteredVoteCounts.value(static_cast<unsigned int>(questionNumber))
                          : m_questionVoteCounts.value(questionNumber);
}

VoteSummary TotalAnswers::getTotalDataSource() const
{
    std::shared_lock<std::shared_mutex> locker(m_lock);
    return m_answerCounts;
}

VoteSummary TotalAnswers::getVisualizedDataSource(VoteMap &records)
{
    // records is filled for multiple choice only and keeps the caller's content in other modes.
    // The map copies pointers: the records still belong to the tally, and the caller must not
    // delete them.
    if (m_session->getVoteMode() == IVoteConstants::MC) {
        std::shared_lock<std::shared_mutex> locker(m_lock);
        records = m_answerRecords;
    }
    if (isNumericHistogram()) {
        std::unique_lock<std::shared_mutex> locker(m_lock);
        return m_histogram->getVisualizedDataSource();
    }
    const bool registeredOnly = isRegisteredOnly();
    std::shared_lock<std::shared_mutex> locker(m_lock);
    return registeredOnly ? m_registeredAnswerCounts : m_answerCounts;
}

VoteSummary TotalAnswers::getVisualizedDataSource(int questionNumber)
{
    if (isNumericHistogram()) {
        std::unique_lock<std::shared_mutex> locker(m_lock);
        return m_histogram->getVisualizedDataSource();
    }
    const bool registeredOnly = isRegisteredOnly();
    std::shared_lock<std::shared_mutex> locker(m_lock);
    // value() returns an empty map for a question nobody has answered and does not add the
    // question.
    return registeredOnly ? m_questionRegisteredAnswerCounts.value(questionNumber)
                          : m_questionAnswerCounts.value(questionNumber);
}

QString TotalAnswers::getHistogramDataJSON(unsigned int totalVotes)
{
    // Locked for writing in every mode, since the histogram may recompute here too.
    std::unique_lock<std::shared_mutex> locker(m_lock);
    return m_histogram->getHistogramDataJSON(totalVotes);
}

// The caller holds m_lock. A at 3, B at 3 and C at 1 gives A. As bestCount starts at 0, a tally
// holding only zero counts gives an empty string.
QString TotalAnswers::mostVotedResponseUnlocked() const
{
    const QMap<QString, int> &counts = isRegisteredOnly() ? m_registeredAnswerCounts : m_answerCounts;
    QString best;
    int bestCount = 0;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
        // Strictly more: a tie stays with the answer first in text order.
        if (it.value() > bestCount) {
            best = it.key();
            bestCount = it.value();
        }
    }
    return best;
}

QString TotalAnswers::getMostVotedResponse() const
{
    std::shared_lock<std::shared_mutex> locker(m_lock);
    return mostVotedResponseUnlocked();
}

int TotalAnswers::getMaxValue() const
{
    std::shared_lock<std::shared_mutex> locker(m_lock);
    // Uses the unlocked helper because getMostVotedResponse() would take m_lock a second time on
    // this thread.
    const QString best = mostVotedResponseUnlocked();
    return best.isEmpty() ? 0 : m_answerCounts.value(best);
}

// Serves the four public look-ups; nullopt selects the regular records. The two kinds of miss
// differ: a question without any record map gives a null string, and a remote without a record
// gives IVoteSession::NoAnswer.
QString TotalAnswers::recordAnswer(const QString &clickerId, std::optional<int> questionNumber, bool previous) const
{
    std::shared_lock<std::shared_mutex> locker(m_lock);
    const VoteMap *records = &m_answerRecords;
    if (questionNumber) {
        const auto question = m_questionAnswerRecords.constFind(*questionNumber);
        if (question == m_questionAnswerRecords.constEnd())
            return QString();
        records = &question.value();
    }
    const RichQClickerAnswer *record = records->value(clickerId);
    if (!record)
        return IVoteSession::NoAnswer;
    return previous ? record->getPrevUsedAnswer() : record->getUsedAnswer();
}

QString TotalAnswers::getUsedAnswer(QString clickerId) const
{
    return recordAnswer(clickerId, std::nullopt, false);
}

QString TotalAnswers::getPrevUsedAnswer(QString clickerId) const
{
    return recordAnswer(clickerId, std::nullopt, true);
}

QString TotalAnswers::getUsedAnswer(QString clickerId, int questionNumber) const
{
    return recordAnswer(clickerId, questionNumber, false);
}

QString TotalAnswers::getPrevUsedAnswer(QString clickerId, int questionNumber) const
{
    return recordAnswer(clickerId, questionNumber, true);
}

// Returns true for an unknown remote as well; the caller recognises that case by the empty
// clickerId and 0 percent set at the start.
bool TotalAnswers::getQuizProgress(const QString &clickerId, QuizProgress &progress) const
{
    progress.clickerId = QString();
    progress.percentComplete = 0;
    std::shared_lock<std::shared_mutex> locker(m_lock);
    const auto stored = m_quizProgress.constFind(clickerId);
    if (stored != m_quizProgress.constEnd())
        progress = stored.value();
    return true;
}

QString TotalAnswers::getAverageComplete() const
{
    return QString();
}

// The tally keeps ownership, and the pointer is valid as long as the tally lives.
HistogramData *TotalAnswers::refHistogramData()
{
    return m_histogram;
}

const HistogramData *TotalAnswers::refHistogramDataConst() const
{
    return m_histogram;
}

void TotalAnswers::inspect() const
{
    // Held over the loop so that no vote changes the map under the iterator.
    std::shared_lock<std::shared_mutex> locker(m_lock);
    qCDebug(qxCategory) << "TotalAnswers::inspect() ---------";
    for (auto it = m_answerCounts.constBegin(); it != m_answerCounts.constEnd(); ++it)
        qCDebug(qxCategory) << "answer of length" << it.key().size() << " value " << it.value();
    qCDebug(qxCategory) << "-----------------";
}
