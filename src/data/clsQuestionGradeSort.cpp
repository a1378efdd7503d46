/*
 * Orders a question's answer keys, answer buckets and confidence ratings by arrival, grade,
 * response or count. Each getSorted method first stores the requested question type in the grade,
 * since that type decides whether responses compare as numbers, and then one KeySource is
 * collected for each key. buildAndSort turns the sources into text of sort key, tab and key, and
 * sorts them by the comparison orderFor picks. The result is cut down to keys, to buckets or, for
 * the raw lists, to the sort strings. A missing body, or one with a count of zero, gives an empty
 * list.
 */
#include "data/clsQuestionGrade.h"

#include "data/clsPollingResults.h"
#include "util/AnswerBody.h"
#include "util/ConfidenceRatingSummaryBody.h"
#include "util/OutsideText.h"
#include "util/qxlog.h"

#include <QDebug>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Ranks for the order by grade, lowest first. sortKeyFor prints them in front of the arrival and
// the result is compared as text, so every rank must stay a single digit: a rank of 10 would come
// before 4.
constexpr int RANK_BEST = 1;
constexpr int RANK_CORRECT = 4;
constexpr int RANK_OTHER_GRADED = 8;
constexpr int RANK_UNGRADED = 9;

// One key with its sort string and the forms the comparisons read, computed
// once per key rather than once per comparison.
struct SortEntry
{
    QString sortString;
    QString key;
    QString lower;
    // Filled only for the numeric orders, by reading sortString back; lower is likewise filled
    // only for the lower-case orders.
    double number = 0.0;
    QString label;
    int count = 0;
};

enum class Order {
    LowerAscending,
    LowerDescending,
    CaseAwareAscending,
    CaseAwareDescending,
    NumericAscending,
    NumericDescending,
    Unsorted
};

// The first differing code unit decides; letters equal but for case put
// the upper-case unit first. A prefix comes before the longer string.
bool caseAwareLess(const QString &a, const QString &b)
{
    const int n = std::min(a.size(), b.size());
    const QChar *pa = a.constData();
    const QChar *pb = b.constData();
    for (int i = 0; i < n; ++i) {
        if (pa[i] == pb[i])
            continue;
        const QChar la = pa[i].toLower();
        const QChar lb = pb[i].toLower();
        // With "Ab" and "aa" the first units differ by case alone, so "Ab" comes first although b
        // follows a; the later letters are not looked at.
        if (la == lb)
            return pa[i].unicode() < pb[i].unicode();
        return la.unicode() < lb.unicode();
    }
    return a.size() < b.size();
}

// Which comparison a sort value uses; `caseAware` only matters for the
// response orders of answer keys, `numeric` for numeric questions.
Order orderFor(int sort, bool numeric, bool caseAware)
{
    switch (sort) {
    case clsQuestionGrade::SORT_ARRIVAL_DESCENDING:
    case clsQuestionGrade::SORT_COUNT_DESCENDING:
        return Order::LowerDescending;
    case clsQuestionGrade::SORT_ARRIVAL_ASCENDING:
    case clsQuestionGrade::SORT_GRADE_THEN_ARRIVAL:
    case clsQuestionGrade::SORT_COUNT_ASCENDING:
        return Order::LowerAscending;
    case clsQuestionGrade::SORT_RESPONSE_ASCENDING:
        // Numeric wins over caseAware, which is not consulted for numeric questions.
        if (numeric)
            return Order::NumericAscending;
        return caseAware ? Order::CaseAwareAscending : Order::LowerAscending;
    case clsQuestionGrade::SORT_RESPONSE_DESCENDING:
        if (numeric)
            return Order::NumericDescending;
        return caseAware ? Order::CaseAwareDescending : Order::LowerDescending;
    default:
        return Order::Unsorted;
    }
}

// What sortKeyFor may draw on for one key. An arrival that is unknown or was not asked for stays
// 0, and between keys of equal arrival the text behind the tab decides.
struct KeySource
{
    QString key;
    QString label;
    qint64 count = 0;
    int rank = RANK_UNGRADED;
    qint64 arrival = 0;
};

// An integer printed as printf's "%0<width>lld" (zeros) or "%<width>lld"
// (spaces) prints it: a lecture's tally prints thousands of them at each
// refill, and the formatting printf parses costs more than the sort.
QString paddedNumber(qint64 value, int width, QChar fill)
{
    // Negating in unsigned arithmetic also covers the smallest qint64, whose positive counterpart
    // does not fit the signed type.
    const quint64 magnitude = value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
    QString digits = QString::number(magnitude);
    // The sign goes before the zeros and takes one place of the width: -42 at width 6 gives
    // -00042. With spaces the sign stays next to the digits, after three spaces.
    if (value < 0 && fill == QLatin1Char('0'))
        return QLatin1Char('-') + digits.rightJustified(width - 1, fill);
    if (value < 0)
        digits.prepend(QLatin1Char('-'));
    // rightJustified does not cut, so a number longer than the width is printed whole.
    return digits.rightJustified(width, fill);
}

// Zeros make text order agree with number order for values from 0 up to width digits: 7 and 12
// become 000000007 and 000000012 at width 9, while a bare 12 would come before 7.
QString zeroPadded(qint64 value, int width)
{
    return paddedNumber(value, width, QLatin1Char('0'));
}

// The sort key of one key, printed so that text order is the wanted order;
// a null string for an unknown sort value.
QString sortKeyFor(int sort, bool numeric, const KeySource &source)
{
    switch (sort) {
    case clsQuestionGrade::SORT_ARRIVAL_DESCENDING:
    case clsQuestionGrade::SORT_ARRIVAL_ASCENDING:
        return zeroPadded(source.arrival, 9);
    case clsQuestionGrade::SORT_GRADE_THEN_ARRIVAL:
        // Rank 4 with arrival 1200 gives "4 000001200", so the earlier arrival settles equal
        // ranks.
        return QString::number(source.rank) + QLatin1Char(' ') + zeroPadded(source.arrival, 9);
    case clsQuestionGrade::SORT_RESPONSE_ASCENDING:
    case clsQuestionGrade::SORT_RESPONSE_DESCENDING:
        if (numeric) {
            // A label reading as nan is not a number either: it sorts as 0,
            // and no nan reaches the numeric comparison.
            double value = source.label.toDouble();
            if (std::isnan(value))
                value = 0.0;
            // Eight significant digits are kept, and buildAndSort reads the number back from this
            // text, so 1.000000001 and 1 compare as equal.
            return QString::asprintf("%15.8g", value);
        }
        return source.label;
    case clsQuestionGrade::SORT_COUNT_DESCENDING:
        // The second number is a constant 0 because no arrival times are fetched for answers in
        // this order; keys with equal counts then follow by their lower-cased text, descending.
        return zeroPadded(source.count, 8) + QLatin1Char(' ') + paddedNumber(0, 12, QLatin1Char(' '));
    case clsQuestionGrade::SORT_COUNT_ASCENDING:
        // Count 12 is printed as 00000012, and the arrival after it puts the earlier of two equal
        // counts first.
        return zeroPadded(source.count, 8) + QLatin1Char(' ') + paddedNumber(source.arrival, 12, QLatin1Char(' '));
    default:
        return QString();
    }
}

QStringList sortStringsOf(const std::vector<SortEntry> &entries)
{
    QStringList out;
    out.reserve(static_cast<int>(entries.size()));
    for (const SortEntry &entry : entries)
        out << entry.sortString;
    return out;
}

QStringList keysOf(const std::vector<SortEntry> &entries)
{
    QStringList out;
    out.reserve(static_cast<int>(entries.size()));
    for (const SortEntry &entry : entries)
        out << entry.key;
    return out;
}

// Label and count travel with each entry through the sort, so no second lookup in the answer body
// is needed here.
QList<QuestionAnswerBucket> bucketsOf(const std::vector<SortEntry> &entries)
{
    QList<QuestionAnswerBucket> out;
    out.reserve(static_cast<int>(entries.size()));
    for (const SortEntry &entry : entries)
        out << QuestionAnswerBucket{entry.label, entry.count};
    return out;
}

// Builds the sort strings of the sources (in their order) and sorts them.
// `caller` names the messages.
std::vector<SortEntry> buildAndSort(const QList<KeySource> &sources, int sort, bool numeric, bool caseAware,
                                    const char *caller)
{
    std::vector<SortEntry> entries;
    entries.reserve(sources.size());
    // The range test relies on the sort constants running without a gap between these two. An
    // unknown value still yields an entry for each source, left in source order, with nothing
    // before its tab.
    const bool knownSort =
        sort >= clsQuestionGrade::SORT_ARRIVAL_DESCENDING && sort <= clsQuestionGrade::SORT_COUNT_ASCENDING;
    for (const KeySource &source : sources) {
        if (!knownSort)
            qCritical() << caller << "unknown sort type" << sort;
        SortEntry entry;
        const QString sortKey = sortKeyFor(sort, numeric, source);
        // The tab sorts below the space and the printable characters, so label "ab" comes before
        // "ab c", and the key behind the tab settles equal sort keys.
        entry.sortString = sortKey + QLatin1Char('\t') + source.key;
        entry.key = source.key;
        entry.label = source.label;
        entry.count = static_cast<int>(source.count);
        entries.push_back(std::move(entry));
    }
    if (qxCategory().isDebugEnabled())
        qCDebug(qxCategory).noquote() << "valueKeyList=" << OutsideText::listForLog(sortStringsOf(entries));

    const Order order = orderFor(sort, numeric, caseAware);
    switch (order) {
    case Order::LowerAscending:
    case Order::LowerDescending:
        // Lower-casing covers the key as well as the sort key, so entries that differ in case
        // alone compare as equal here.
        for (SortEntry &entry : entries)
            entry.lower = entry.sortString.toLower();
        if (order == Order::LowerAscending)
            std::sort(entries.begin(), entries.end(),
                      [](const SortEntry &a, const SortEntry &b) { return a.lower < b.lower; });
        else
            std::sort(entries.begin(), entries.end(),
                      [](const SortEntry &a, const SortEntry &b) { return b.lower < a.lower; });
        break;
    case Order::CaseAwareAscending:
        std::sort(entries.begin(), entries.end(),
                  [](const SortEntry &a, const SortEntry &b) { return caseAwareLess(a.sortString, b.sortString); });
        break;
    case Order::CaseAwareDescending:
        // The arguments are swapped rather than the result negated: a negated less-than would be
        // true for two equal strings, which std::sort does not allow.
        std::sort(entries.begin(), entries.end(),
                  [](const SortEntry &a, const SortEntry &b) { return caseAwareLess(b.sortString, a.sortString); });
        break;
    case Order::NumericAscending:
    case Order::NumericDescending:
        for (SortEntry &entry : entries) {
            // The printed number holds no tab, so the first one ends it even if the key contains
            // tabs of its own.
            const int tab = entry.sortString.indexOf(QLatin1Char('\t'));
            entry.number = entry.sortString.left(tab).toDouble();
        }
        if (order == Order::NumericAscending) {
            std::sort(entries.begin(), entries.end(),
                      [](const SortEntry &a, const SortEntry &b) { return a.number < b.number; });
            if (qxCategory().isDebugEnabled())
                qCDebug(qxCategory).noquote()
                    << "Aescending order: valueKeyList=" << OutsideText::listForLog(sortStringsOf(entries));
        } else {
            std::sort(entries.begin(), entries.end(),
                      [](const SortEntry &a, const SortEntry &b) { return b.number < a.number; });
            if (qxCategory().isDebugEnabled())
                qCDebug(qxCategory).noquote()
                    << "Descending order: valueKeyList=" << OutsideText::listForLog(sortStringsOf(entries));
        }
        break;
    // Reached for an unknown sort value even when there are no sources, in which case the loop
    // above has logged nothing.
    case Order::Unsorted:
        qCritical() << caller << "unhandled sort type" << sort;
        break;
    }
    return entries;
}

// The type stays stored in the grade after the call: the raw lists, which take no type, use
// whatever is stored at that time.
void alignQuestionType(int *current, int requested)
{
    if (*current == requested)
        return;
    qCDebug(qxCategory).noquote()
        << "m_questionType != questionType"
        << QStringLiteral(", m_questionType=%1, questionType=%2").arg(*current).arg(requested);
    *current = requested;
}

} // namespace

// Inverts the buckets into a map from label to key, since graded answers are held as labels while
// ranks are kept by key. Without an answer body the map is left empty, so no label of an earlier
// body can be found.
void clsQuestionGrade::_rebuildLabelMap()
{
    m_labelMap.clear();
    if (!m_answerBodyPtr)
        return;
    for (auto it = m_answerBodyPtr->questionAnswerBuckets.cbegin(); it != m_answerBodyPtr->questionAnswerBuckets.cend();
         ++it)
        m_labelMap.insert(it.value().bucketLabel, it.key());
}

// Sorted entries of the answer keys (second: the second answer buckets).
static std::vector<SortEntry> sortedAnswerEntries(clsQuestionGrade *grade, int sort, bool caseAware, bool second)
{
    const AnswerBody *body = grade->m_answerBodyPtr;
    // A count of 0 gives an empty list whatever the buckets hold.
    if (!body || body->count == 0)
        return {};
    const QMap<QString, QuestionAnswerBucket> &buckets = second ? body->answerBuckets : body->questionAnswerBuckets;

    // Only the keys graded correct or best rank apart from the rest: a
    // lecture's thousands of answers are not copied into a map at each refill.
    QHash<QString, int> ranks;
    // Once correct answers are set, the remaining keys rank 8; without them they stay at 9, even
    // if a best answer is given.
    const int baseRank = grade->m_correctAnswerData.isEmpty() ? RANK_UNGRADED : RANK_OTHER_GRADED;
    // The labels' keys serve only to find the graded ones: an ungraded
    // tally of thousands does not map them at each refill.
    if (!grade->m_correctAnswerData.isEmpty() || !grade->m_bestCorrectAnswerResponse.isEmpty())
        grade->_rebuildLabelMap();
    for (const QString &label : std::as_const(grade->m_correctAnswerData)) {
        const auto found = grade->m_labelMap.constFind(label);
        if (found != grade->m_labelMap.cend())
            ranks[found.value()] = RANK_CORRECT;
        else
            qWarning().noquote() << "_rawSortList"
                                 << "no" << label << "in label-key map";
    }
    // Runs after the loop above so that an answer both correct and best ends with rank 1 rather
    // than 4. A label without a bucket is passed over without a warning.
    for (const QString &label : std::as_const(grade->m_bestCorrectAnswerResponse)) {
        const auto found = grade->m_labelMap.constFind(label);
        if (found != grade->m_labelMap.cend())
            ranks[found.value()] = RANK_BEST;
    }

    // The count and response orders never read when a key came.
    const bool byArrival = sort != clsQuestionGrade::SORT_COUNT_DESCENDING
                           && sort != clsQuestionGrade::SORT_RESPONSE_ASCENDING
                           && sort != clsQuestionGrade::SORT_RESPONSE_DESCENDING;
    // The times are matched to the buckets by position, so this list must follow the order in
    // which the loop below walks the map.
    const QList<qint64> arrivals = byArrival && grade->m_pollingStore
                                       ? grade->m_pollingStore->bucketArrivalTimesOf(buckets, second)
                                       : QList<qint64>();
    QList<KeySource> sources;
    sources.reserve(buckets.size());
    int i = 0;
    for (auto it = buckets.cbegin(); it != buckets.cend(); ++it, ++i) {
        KeySource source;
        source.key = it.key();
        source.label = it.value().bucketLabel;
        source.count = it.value().countValue;
        source.rank = ranks.isEmpty() ? baseRank : ranks.value(it.key(), baseRank);
        // A shorter or empty list leaves the remaining arrivals at 0.
        if (i < arrivals.size())
            source.arrival = arrivals[i];
        sources << source;
    }
    const bool numeric = grade->m_questionType == clsQuestionTypes::POLL_QUESTION_NUMERIC;
    // The second answer keys never compare case-aware.
    return buildAndSort(sources, sort, numeric, caseAware && !second, "_rawSortList");
}

// Ratings have no label of their own, so the key serves as both. All carry the same rank, which
// makes the order by grade equal to the ascending order by arrival. Without a polling store every
// arrival is 0.
static std::vector<SortEntry> sortedConfidenceEntries(clsQuestionGrade *grade, int sort)
{
    const ConfidenceRatingSummaryBody *summary = grade->m_confidenceSummaryPtr;
    if (!summary || summary->totalCount == 0)
        return {};

    QList<KeySource> sources;
    sources.reserve(summary->confidenceRatings.size());
    for (auto it = summary->confidenceRatings.cbegin(); it != summary->confidenceRatings.cend(); ++it) {
        KeySource source;
        source.key = it.key();
        source.label = it.key();
        source.count = it.value();
        source.rank = RANK_UNGRADED;
        source.arrival = grade->m_pollingStore ? grade->m_pollingStore->getBucketArrivalTime(it.key()) : 0;
        sources << source;
    }
    const bool numeric = grade->m_questionType == clsQuestionTypes::POLL_QUESTION_NUMERIC;
    return buildAndSort(sources, sort, numeric, false, "_rawConfidenceRatingSortList");
}

// Gives the full sort strings, sort key and tab included, rather than the keys alone.
QStringList clsQuestionGrade::_rawSortList(SORT_t sort, bool caseAware, bool second)
{
    return sortStringsOf(sortedAnswerEntries(this, sort, caseAware, second));
}

QStringList clsQuestionGrade::_rawConfidenceRatingSortList(SORT_t sort)
{
    return sortStringsOf(sortedConfidenceEntries(this, sort));
}

// The type is stored before the sort because sortedAnswerEntries reads m_questionType to choose
// the numeric comparison and gets no type as a parameter.
QStringList clsQuestionGrade::getSortedAnswerKeys(SORT_t sort, bool caseAware,
                                                  clsQuestionTypes::POLL_QUESTION_TYPE questionType)
{
    alignQuestionType(&m_questionType, questionType);
    return keysOf(sortedAnswerEntries(this, sort, caseAware, false));
}

QList<QuestionAnswerBucket> clsQuestionGrade::getSortedAnswerBuckets(SORT_t sort, bool caseAware,
                                                                     clsQuestionTypes::POLL_QUESTION_TYPE questionType)
{
    alignQuestionType(&m_questionType, questionType);
    return bucketsOf(sortedAnswerEntries(this, sort, caseAware, false));
}

// Sorts answerBuckets instead of questionAnswerBuckets. Responses compare in lower case here
// unless the question is numeric.
QStringList clsQuestionGrade::getSortedAnswerKeysSecond(SORT_t sort, clsQuestionTypes::POLL_QUESTION_TYPE questionType)
{
    alignQuestionType(&m_questionType, questionType);
    return keysOf(sortedAnswerEntries(this, sort, false, true));
}

QStringList clsQuestionGrade::getSortedConfidenceRatingKeys(SORT_t sort,
                                                            clsQuestionTypes::POLL_QUESTION_TYPE questionType)
{
    alignQuestionType(&m_questionType, questionType);
    return keysOf(sortedConfidenceEntries(this, sort));
}
