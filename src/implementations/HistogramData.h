#pragma once
// The numeric histogram of a tally's answer records: a range chosen from the
// data, equal-width bins, per-bin counts and the chart text.

#include "implementations/RichQClickerAnswer.h"
#include "interfaces/VoteSummary.h"

#include <QList>
#include <QString>

#include <atomic>

#include <shared_mutex>

class QuorixSettings;

using BinListQString = QList<QString>;

class HistogramData
{
public:
    // From this many visualised answers on, the range centres on the median.
    static constexpr int kMinCountForSpread = 4;
    // The range then spans this many standard deviations each side.
    static constexpr int kSpreadFactor = 4;

    // votes and settings are not owned; the records' used answer and bin are
    // written by every recomputation.
    HistogramData(VoteMap *votes, QuorixSettings *settings, int binNumber);
    HistogramData(const HistogramData &) = delete;
    HistogramData &operator=(const HistogramData &) = delete;

    // The caller holds m_lock for writing.
    void recomputeHistogramFromSratchUnlocked();
    void recomputeHistogramFromSratch();
    // A count below 1 is refused and the previous count kept.
    void changeBinNumber(int binNumber);
    int getBinNumber() const;
    void setHistoToBeRecomputed();

    // Each recomputes first when a vote arrived since the last recomputation.
    int getTotalVotes();
    int getVisualizedTotalVotes();
    VoteSummary getVisualizedDataSource();

    // Legend texts: appends one interval text per bin to intervals and sets
    // ticks to the bins' lower-edge labels. Neither recomputes nor locks.
    void getIntervals(BinListQString &intervals, BinListQString &ticks) const;
    QString tickDoubleAsQString(const double &value) const;
    void centerBinsOnPosition(double &lower, double &upper, int width, double position);

    // Recomputes and renders the object literal the chart page reads.
    QString getHistogramDataJSON(unsigned int totalVotes);

private:
    struct KeptValues;
    void chooseRange(const KeptValues &kept);
    void buildEdges();
    void binRecords(const VoteMap &kept);
    void logSummary() const;

    QList<double> m_ticks;
    QList<int> m_binCounts;
    BinListQString m_tickLabels;
    VoteMap *m_votes;
    QuorixSettings *m_settings;
    int m_binNumber;
    std::shared_mutex m_lock; // standard, so the thread sanitizer sees it
    double m_min = 0;
    double m_max = 0;
    double m_mean = 0;
    double m_median = 0;
    double m_stdDev = 0;
    const int m_minCountForSpread = kMinCountForSpread;
    const int m_spreadFactor = kSpreadFactor;
    int m_visualizedCount = 0;
    int m_shownCount = 0;
    int m_totalCount = 0;
    VoteSummary m_totalVotesByResponse;
    // Set from the vote path without this lock.
    std::atomic<bool> m_toBeRecomputed{true};
};
