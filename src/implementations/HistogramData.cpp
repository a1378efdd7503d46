/*
 * Sorts numeric votes into equal-width bins and hands out the counts, labels and statistics for a
 * chart. One recompute clears the results, filters the votes, picks a range, builds the edges and
 * then bins the records, in that order because each step reads what the one before left. It also
 * writes the bin index and label back into the vote records. Setting the recompute flag only marks
 * the results as stale; the vote getters act on it under the lock, while the JSON text recomputes
 * on every call.
 */
#include "implementations/HistogramData.h"

#include "config/QuorixSettings.h"
#include "util/qxlog.h"

#include <QLocale>
#include <QStringList>

#include <boost/accumulators/accumulators.hpp>
#include <boost/accumulators/statistics/count.hpp>
#include <boost/accumulators/statistics/max.hpp>
#include <boost/accumulators/statistics/median.hpp>
#include <boost/accumulators/statistics/min.hpp>
#include <boost/accumulators/statistics/stats.hpp>
#include <boost/accumulators/statistics/sum.hpp>
#include <boost/accumulators/statistics/variance.hpp>

#include <cmath>
#include <mutex>
#include <shared_mutex>

namespace bacc = boost::accumulators;

namespace {
using HistogramAccumulator =
    bacc::accumulator_set<double, bacc::stats<bacc::tag::min, bacc::tag::max, bacc::tag::count, bacc::tag::sum,
                                              bacc::tag::median, bacc::tag::variance>>;

const QString kHistogramRegisteredKey = QStringLiteral("Registered");
const QString kHistogramRegisteredYes = QStringLiteral("1");

// The range of a single distinct value: 10 % each side. Ordered for negative
// values, and a unit range around zero, so the answer lands in a bin.
void singleValueRange(double value, double &lower, double &upper)
{
    if (value == 0) {
        lower = -0.5;
        upper = 0.5;
        return;
    }
    lower = std::min(0.9 * value, 1.1 * value);
    upper = std::max(0.9 * value, 1.1 * value);
}
} // namespace

// Only finite values enter the statistics, so their count can be smaller than the number of kept
// records, and can be zero while records were kept.
struct HistogramData::KeptValues
{
    HistogramAccumulator stats;
    // Value of the first kept record with a finite value.
    double first = 0;
};

HistogramData::HistogramData(VoteMap *votes, QuorixSettings *settings, int binNumber)
    : m_votes(votes)
    , m_settings(settings)
    , m_binNumber(binNumber >= 1 ? binNumber : 1)
{
    qCDebug(qxCategory) << "HistogramData constructor";
    recomputeHistogramFromSratchUnlocked();
}

// Takes no lock itself: apart from the constructor, callers hold m_lock exclusively.
// std::shared_mutex is not recursive, so a method that already holds the lock must call this one
// and not the public variant. With no votes, or none left after filtering, the cleared state
// stays: zeros and empty lists.
void HistogramData::recomputeHistogramFromSratchUnlocked()
{
    m_toBeRecomputed = false;
    m_ticks.clear();
    m_binCounts.clear();
    m_tickLabels.clear();
    m_totalVotesByResponse.clear();
    m_min = m_max = m_mean = m_median = m_stdDev = 0;
    m_visualizedCount = 0;
    m_shownCount = 0;
    m_totalCount = m_votes ? m_votes->size() : 0;
    qCDebug(qxCategory) << "HistogramData recomputeHistogramFromSratch";
    if (m_totalCount == 0)
        return;

    // Either setting alone is enough to drop unregistered votes; without a settings object every
    // vote is kept.
    const bool registeredOnly =
        m_settings && (m_settings->getLMSOnlyRegistered() || m_settings->getChartShowRegisteredRemoteOnly());
    VoteMap kept;
    KeptValues values;
    for (auto it = m_votes->constBegin(); it != m_votes->constEnd(); ++it) {
        RichQClickerAnswer *record = it.value();
        if (registeredOnly && !record->doesPropertyMatch(kHistogramRegisteredKey, kHistogramRegisteredYes))
            continue;
        // Kept before the finite test, so a vote with no usable number still counts as visualized
        // and is later marked as not shown.
        kept.insert(it.key(), record);
        // A value that is not finite fits no range and would spoil the
        // statistics of all the others.
        const double v = record->getNumericAnswer();
        if (!std::isfinite(v))
            continue;
        if (bacc::count(values.stats) == 0)
            values.first = v;
        values.stats(v);
    }
    if (kept.isEmpty())
        return;

    m_visualizedCount = kept.size();
    // Without a finite value there is no range, so no edges are built and binRecords marks every
    // kept record as not shown.
    if (bacc::count(values.stats) > 0) {
        chooseRange(values);
        buildEdges();
    }
    binRecords(kept);
    logSummary();
}

void HistogramData::chooseRange(const KeptValues &kept)
{
    const auto n = static_cast<double>(bacc::count(kept.stats));
    // Returning here also avoids the division by n - 1 below. A lone vote of 10 gives the range 9
    // to 11 and leaves the deviation at 0.
    if (n == 1) {
        singleValueRange(kept.first, m_min, m_max);
        m_mean = m_median = kept.first;
        return;
    }
    m_mean = bacc::sum(kept.stats) / n;
    // Boost estimates this median while values stream in, without storing them, so it can differ
    // slightly from the exact one.
    m_median = bacc::median(kept.stats);
    // Boost's variance divides by n; the factor n / (n - 1) turns it into the sample variance. For
    // 1, 2, 3 it is 2/3, times 3/2 gives 1, so the deviation is 1.
    m_stdDev = std::sqrt(n * bacc::variance(kept.stats) / (n - 1));
    const double minimum = bacc::min(kept.stats);
    const double maximum = bacc::max(kept.stats);
    // Equal values would give bins of zero width, and binRecords divides by the width. Five votes
    // of 20 therefore span 18 to 22.
    if (maximum == minimum) {
        singleValueRange(kept.first, m_min, m_max);
    } else if (n < m_minCountForSpread) {
        m_min = minimum;
        m_max = maximum;
    } else {
        // With enough votes the range follows the spread around the median, so outliers don't
        // stretch the bins. With median 50, deviation 10 and a factor of 2 it would be 30 to 70,
        // and a vote of 90 would not be shown.
        m_min = m_median - m_spreadFactor * m_stdDev;
        m_max = m_median + m_spreadFactor * m_stdDev;
    }
}

// Makes one more edge than bins: a range of 0 to 10 with 5 bins has the edges 0, 2, 4, 6, 8, 10.
// Each label starts at zero in the response totals, so empty bins appear there too; the last
// edge's entry stays 0 because votes are filed under their bin's lower edge.
void HistogramData::buildEdges()
{
    const double width = (m_max - m_min) / m_binNumber;
    for (int i = 0; i <= m_binNumber; ++i) {
        const double edge = m_min + i * width;
        const QString label = tickDoubleAsQString(edge);
        m_ticks.append(edge);
        m_tickLabels.append(label);
        m_totalVotesByResponse[label] = 0;
        qCDebug(qxCategory) << QString::number(edge, 'e', 20) << label;
    }
    for (int i = 0; i < m_binNumber; ++i)
        m_binCounts.append(0);
}

void HistogramData::binRecords(const VoteMap &kept)
{
    const double width = (m_max - m_min) / m_binNumber;
    const bool haveBins = !m_binCounts.isEmpty();
    for (RichQClickerAnswer *record : kept) {
        const double v = record->getNumericAnswer();
        const double position = (v - m_min) / width;
        // With the range 0 to 10 and 5 bins, a vote of 3 is at position 1.5 and goes to bin 1,
        // labelled "2"; a vote of 10 is at position 5 and is put in bin 4. The finite test comes
        // before the conversion to int, which is undefined for NaN or infinity.
        if (haveBins && std::isfinite(position) && position >= 0 && v <= m_max) {
            // The upper end belongs to the last bin.
            const int bin = position >= m_binNumber ? m_binNumber - 1 : static_cast<int>(std::floor(position));
            const QString &label = m_tickLabels.at(bin);
            ++m_shownCount;
            ++m_binCounts[bin];
            record->setHistogramIndex(bin, true);
            record->setUsedAnswer(label);
            ++m_totalVotesByResponse[label];
        } else {
            record->setHistogramIndex(-1, false);
        }
    }
}

void HistogramData::logSummary() const
{
    qCDebug(qxCategory) << "min =" << m_min << "; max =" << m_max << "; mean =" << m_mean << "; median =" << m_median
                        << "; std dev =" << m_stdDev;
    qCDebug(qxCategory) << m_ticks << m_binCounts;
    qCDebug(qxCategory) << "Shown in histo:" << m_shownCount << "Not Shown:" << m_visualizedCount - m_shownCount;
}

void HistogramData::recomputeHistogramFromSratch()
{
    std::unique_lock<std::shared_mutex> locker(m_lock);
    recomputeHistogramFromSratchUnlocked();
}

void HistogramData::changeBinNumber(int binNumber)
{
    // The bin width is a division by this number, so anything below 1 is refused and the previous
    // bins stay.
    if (binNumber < 1) {
        qCDebug(qxCategory) << "HistogramData bin number refused:" << binNumber;
        return;
    }
    std::unique_lock<std::shared_mutex> locker(m_lock);
    m_binNumber = binNumber;
    recomputeHistogramFromSratchUnlocked();
}

int HistogramData::getBinNumber() const
{
    return m_binNumber;
}

void HistogramData::setHistoToBeRecomputed()
{
    m_toBeRecomputed = true;
}

int HistogramData::getTotalVotes()
{
    // Exclusive even in a getter, because a stale histogram is rebuilt here.
    std::unique_lock<std::shared_mutex> locker(m_lock);
    if (m_toBeRecomputed)
        recomputeHistogramFromSratchUnlocked();
    // Counts all votes, including unregistered ones that the filter drops.
    return m_totalCount;
}

int HistogramData::getVisualizedTotalVotes()
{
    std::unique_lock<std::shared_mutex> locker(m_lock);
    if (m_toBeRecomputed)
        recomputeHistogramFromSratchUnlocked();
    return m_shownCount;
}

VoteSummary HistogramData::getVisualizedDataSource()
{
    std::unique_lock<std::shared_mutex> locker(m_lock);
    if (m_toBeRecomputed)
        recomputeHistogramFromSratchUnlocked();
    qCDebug(qxCategory) << "totalVotesByResponse:" << m_totalVotesByResponse.size();
    return m_totalVotesByResponse;
}

void HistogramData::getIntervals(BinListQString &intervals, BinListQString &ticks) const
{
    // Uses the edges of the last recompute and does not trigger one. Without edges both lists are
    // left as passed in; otherwise ticks is replaced while intervals is appended to.
    if (m_tickLabels.isEmpty())
        return;
    ticks = m_tickLabels.mid(0, m_tickLabels.size() - 1);
    const int bins = m_ticks.size() - 1;
    for (int i = 0; i < bins; ++i) {
        // Only the last interval includes its upper end, matching binRecords: edges 0, 2, 4 give
        // "[0 ; 2[" and "[2 ; 4]".
        const QString form = i + 1 < bins ? QStringLiteral("[%1 ; %2[") : QStringLiteral("[%1 ; %2]");
        intervals.append(form.arg(tickDoubleAsQString(m_ticks.at(i)), tickDoubleAsQString(m_ticks.at(i + 1))));
    }
    qCDebug(qxCategory) << intervals;
}

QString HistogramData::tickDoubleAsQString(const double &value) const
{
    // The shortest text that reads back as the same double, so different edges keep different
    // labels, which serve as map keys. It can be long: an edge computed as 3 * 0.1 reads
    // 0.30000000000000004.
    return QStringLiteral("%1").arg(value, 0, 'G', QLocale::FloatingPointShortest);
}

void HistogramData::centerBinsOnPosition(double &lower, double &upper, int width, double position)
{
    // Multiplying by 0.5 keeps the half of an odd width: 3 around 10 gives 8.5 and 11.5.
    lower = position - width * 0.5;
    upper = position + width * 0.5;
}

// Builds a JavaScript object literal with unquoted keys, which a strict JSON parser rejects.
// totalVotes is the caller's number, while the other counts come from the recompute.
QString HistogramData::getHistogramDataJSON(unsigned int totalVotes)
{
    QStringList entries;
    QStringList items;
    {
        std::unique_lock<std::shared_mutex> locker(m_lock);
        recomputeHistogramFromSratchUnlocked();
        const bool showStat = m_settings && m_settings->getShowMeanAndStd();
        QStringList quotedLabels;
        for (const QString &label : std::as_const(m_tickLabels))
            quotedLabels.append(QStringLiteral("\"%1\"").arg(label));
        QStringList counts;
        for (int count : std::as_const(m_binCounts))
            counts.append(QString::number(count));
        entries << QStringLiteral("mean: \"%1\"").arg(QString::number(m_mean, 'g', 3))
                << QStringLiteral("median: %1").arg(QString::number(m_median, 'g', 3))
                << QStringLiteral("stdev: \"%1\"").arg(QString::number(m_stdDev, 'g', 3))
                << QStringLiteral("binNum: %1").arg(m_binNumber) << QStringLiteral("numInHisto: %1").arg(m_shownCount)
                << QStringLiteral("totalVotesRegistered: %1").arg(m_visualizedCount)
                << QStringLiteral("totalVotes: %1").arg(totalVotes)
                << QStringLiteral("min: %1").arg(QString::number(m_min, 'g', QLocale::FloatingPointShortest))
                << QStringLiteral("max: %1").arg(QString::number(m_max, 'g', QLocale::FloatingPointShortest))
                << QStringLiteral("showStat: %1").arg(showStat ? 1 : 0)
                << QStringLiteral("binTicks: [%1]").arg(quotedLabels.join(QLatin1Char(',')))
                << QStringLiteral("histoValues: [%1]").arg(counts.join(QLatin1Char(',')));
        // Pairs each bin with its lower edge, leaving the final edge out: counts 3 and 1 on edges
        // 0, 2, 4 give {key:"0", value:3} and {key:"2", value:1}.
        for (int i = 0; i < m_binCounts.size(); ++i)
            items.append(QStringLiteral("{key:\"%1\", value:%2}").arg(m_tickLabels.at(i)).arg(m_binCounts.at(i)));
    }
    entries << QStringLiteral("chartData: [%1]").arg(items.join(QLatin1Char(',')));
    const QString text = QStringLiteral("{%1}").arg(entries.join(QLatin1Char(',')));
    qCDebug(qxCategory) << "JSON HERE" << text;
    return text;
}
