/*
 * Checks how HistogramData bins numeric answers, by filling a shared record map, building a
 * histogram over it and comparing its chart text, intervals and counts with worked values. The
 * fixture owns the records and settings, and the histogram receives pointers to both, so a test
 * can change either after construction and observe what the histogram picks up. Results flow back
 * two ways: through the histogram's getters and through the bin index and used answer written on
 * individual records. Most tests add their records before building the histogram, because the vote
 * total is already taken at construction.
 */
#include "implementations/HistogramData.h"

#include "config/QuorixSettings.h"
#include "config/QuorixVariables.h"
#include "implementations/RichQClickerAnswer.h"
#include "support/WindowListPrinters.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include <limits>
#include <memory>
#include <vector>

namespace {

class NumericHistogramTest : public ::testing::Test
{
protected:
    // The map holds raw pointers, so the records are deleted here, after any histogram local to a
    // test body is gone.
    ~NumericHistogramTest() override { qDeleteAll(records); }

    // Returns a pointer the map still owns; callers use it to inspect what binning wrote on the
    // record and must not delete it.
    RichQClickerAnswer *add(const char *clickerId, double value, bool registered = true)
    {
        auto *record = new RichQClickerAnswer(QString::fromLatin1(clickerId), QString::number(value),
                                              QStringLiteral("as voted"), value);
        record->setProperty(QStringLiteral("Registered"), registered ? QStringLiteral("1") : QStringLiteral("0"));
        records.insert(record->getClickerID(), record);
        return record;
    }

    std::unique_ptr<HistogramData> histogram(int bins = 5)
    {
        return std::make_unique<HistogramData>(&records, &settings, bins);
    }

    // A number entry of the chart text, quoted or bare.
    static double entry(const QString &chart, const char *key)
    {
        // The colon right after the key keeps "totalVotes" from matching "totalVotesRegistered".
        // The optional quote is needed because mean and stdev are quoted while median, min and max
        // are not.
        const QRegularExpression re(QStringLiteral("%1: \"?([^,\"]+)").arg(QLatin1String(key)));
        const QRegularExpressionMatch match = re.match(chart);
        // Without this check a missing key would read as 0 and satisfy a test that expects 0.
        EXPECT_TRUE(match.hasMatch()) << key;
        return match.captured(1).toDouble();
    }

    static QString section(const QString &chart, const char *key)
    {
        // Captures up to the first closing bracket, so "histoValues: [1,0,0,0,1]" yields
        // "1,0,0,0,1". An empty list and a missing key both give an empty string.
        const QRegularExpression re(QStringLiteral("%1: \\[([^\\]]*)\\]").arg(QLatin1String(key)));
        return re.match(chart).captured(1);
    }

    QuorixVariables variables;
    // Takes the address of variables, which therefore has to be declared first.
    QuorixSettings settings{&variables, nullptr};
    VoteMap records;
};

} // namespace

TEST_F(NumericHistogramTest, NoAnswersGiveAnEmptyChart)
{
    settings.setShowMeanAndStd(true);
    auto h = histogram();
    EXPECT_EQ(h->getHistogramDataJSON(0),
              QStringLiteral("{mean: \"0\",median: 0,stdev: \"0\",binNum: 5,numInHisto: 0,totalVotesRegistered: 0,"
                             "totalVotes: 0,min: 0,max: 0,showStat: 1,binTicks: [],histoValues: [],chartData: []}"));
    EXPECT_EQ(h->getVisualizedDataSource(), VoteSummary());
    // The marker entries show that with no bins getIntervals neither clears nor extends the lists.
    BinListQString intervals{QStringLiteral("kept")};
    BinListQString ticks{QStringLiteral("kept")};
    h->getIntervals(intervals, ticks);
    EXPECT_EQ(intervals, BinListQString{QStringLiteral("kept")});
    EXPECT_EQ(ticks, BinListQString{QStringLiteral("kept")});
}

TEST_F(NumericHistogramTest, TwoAnswersSpanTheRangeAndTheTopEdgeBelongsToTheLastBin)
{
    RichQClickerAnswer *low = add("A1", 0);
    RichQClickerAnswer *high = add("B2", 10);
    auto h = histogram();
    // The argument 7 comes back as totalVotes, independent of the two records. The stdev divides
    // by n - 1: (25 + 25) / 1 = 50, whose root is 7.07.
    EXPECT_EQ(
        h->getHistogramDataJSON(7),
        QStringLiteral("{mean: \"5\",median: 0,stdev: \"7.07\",binNum: 5,numInHisto: 2,totalVotesRegistered: 2,"
                       "totalVotes: 7,min: 0,max: 10,showStat: 0,binTicks: [\"0\",\"2\",\"4\",\"6\",\"8\",\"10\"],"
                       "histoValues: [1,0,0,0,1],chartData: [{key:\"0\", value:1},{key:\"2\", value:0},"
                       "{key:\"4\", value:0},{key:\"6\", value:0},{key:\"8\", value:1}]}"));
    EXPECT_EQ(low->getHistogramIndex(), 0);
    EXPECT_EQ(high->getHistogramIndex(), 4);
    EXPECT_TRUE(high->isInHistogram());
    // The used answer becomes the lower edge of the record's bin, so a value of 10 in the bin from
    // 8 to 10 reads "8".
    EXPECT_EQ(high->getUsedAnswer(), QStringLiteral("8"));
    EXPECT_EQ(high->getPrevUsedAnswer(), QStringLiteral("8"));
    EXPECT_EQ(h->getVisualizedDataSource(), VoteSummary({{"0", 1}, {"2", 0}, {"4", 0}, {"6", 0}, {"8", 1}, {"10", 0}}));

    BinListQString intervals{QStringLiteral("kept")};
    BinListQString ticks;
    h->getIntervals(intervals, ticks);
    // Only lower edges are listed here, whereas binTicks in the chart text also has the closing
    // edge 10.
    EXPECT_EQ(ticks, BinListQString({"0", "2", "4", "6", "8"}));
    EXPECT_EQ(intervals, BinListQString({"kept", "[0 ; 2[", "[2 ; 4[", "[4 ; 6[", "[6 ; 8[", "[8 ; 10]"}));
}

TEST_F(NumericHistogramTest, RangeAndBinsFollowTheData)
{
    struct Case
    {
        std::vector<double> values;
        double min;
        double max;
        double median;
        double stdev;
        const char *counts;
    };
    // The expected range depends on the data. {0, 2, 10} runs from smallest to largest, while {1,
    // 2, 3, 4} spans 3 ± 4 * 1.291, giving -2.16 to 8.16. Equal values are widened by a tenth of
    // their size, so 7 gives 6.3 to 7.7, and a lone 0 gets half a unit each side.
    const std::vector<Case> cases = {
        {{5}, 4.5, 5.5, 5, 0, "0,0,1,0,0"},
        // An inner edge starts the bin above it.
        {{0, 2, 10}, 0, 10, 10, 5.29, "1,1,0,0,1"},
        {{1, 2, 3, 4}, -2.16, 8.16, 3, 1.29, "0,1,3,0,0"},
        {{1, 2, 3, 4, 100}, -171.47, 177.47, 3, 43.6, "0,0,4,1,0"},
        {{7, 7, 7, 7}, 6.3, 7.7, 7, 0, "0,0,4,0,0"},
        // One value at or below zero still lands in a bin.
        {{-5}, -5.5, -4.5, -5, 0, "0,0,1,0,0"},
        {{0}, -0.5, 0.5, 0, 0, "0,0,1,0,0"},
    };
    for (const Case &c : cases) {
        qDeleteAll(records);
        // qDeleteAll leaves the dangling pointers in the map; without clear they would be deleted
        // again.
        records.clear();
        int i = 0;
        for (double v : c.values)
            add(QStringLiteral("R%1").arg(i++).toLatin1().constData(), v);
        const QString chart = histogram()->getHistogramDataJSON(0);
        SCOPED_TRACE(chart.toStdString());
        EXPECT_NEAR(entry(chart, "min"), c.min, 0.005);
        EXPECT_NEAR(entry(chart, "max"), c.max, 0.005);
        EXPECT_NEAR(entry(chart, "median"), c.median, 1e-9);
        // The text carries three significant digits: 43.618 is expected as 43.6, although the
        // range above uses the unrounded value.
        EXPECT_NEAR(entry(chart, "stdev"), c.stdev, 0.005);
        EXPECT_EQ(section(chart, "histoValues"), QString::fromLatin1(c.counts));
        EXPECT_EQ(entry(chart, "numInHisto"), static_cast<double>(c.values.size()));
    }
}

TEST_F(NumericHistogramTest, RegisteredOnlyLeavesOtherRecordsUntouched)
{
    add("A1", 1);
    RichQClickerAnswer *unregistered = add("B2", 2, false);
    add("C3", 3);
    // A preset index that binning would not produce by chance, so any write to the skipped record
    // shows up below.
    unregistered->setHistogramIndex(4, true);
    settings.setLMSOnlyRegistered(true);
    auto h = histogram();
    EXPECT_EQ(h->getTotalVotes(), 3);
    EXPECT_EQ(h->getVisualizedTotalVotes(), 2);
    EXPECT_EQ(unregistered->getHistogramIndex(), 4);
    EXPECT_EQ(unregistered->getUsedAnswer(), QStringLiteral("as voted"));

    // Nothing registered: an empty chart, but every record still counted.
    settings.setLMSOnlyRegistered(false);
    // Either setting alone is enough to filter, so the first is switched off to test this one by
    // itself.
    settings.setChartShowRegisteredRemoteOnly(true);
    records.value("A1")->setProperty(QStringLiteral("Registered"), QStringLiteral("0"));
    records.value("C3")->setProperty(QStringLiteral("Registered"), QStringLiteral("0"));
    // No call to setHistoToBeRecomputed comes first; the chart text must still reflect the changed
    // setting and properties.
    const QString chart = h->getHistogramDataJSON(3);
    EXPECT_EQ(section(chart, "binTicks"), QString());
    EXPECT_EQ(entry(chart, "totalVotesRegistered"), 0);
    EXPECT_EQ(h->getTotalVotes(), 3);
}

TEST_F(NumericHistogramTest, RecomputesLazilyAndOnBinChanges)
{
    add("A1", 0);
    add("B2", 10);
    auto h = histogram();
    add("C3", 11);
    // The third record is in the map, but the count stays at 2 until a recompute is requested.
    EXPECT_EQ(h->getTotalVotes(), 2);
    h->setHistoToBeRecomputed();
    EXPECT_EQ(h->getTotalVotes(), 3);
    EXPECT_EQ(h->getVisualizedTotalVotes(), 3);

    h->changeBinNumber(2);
    EXPECT_EQ(h->getBinNumber(), 2);
    // Three values span 0 to 11, so two bins meet at 5.5: 0 falls below, 10 and 11 above.
    EXPECT_EQ(section(h->getHistogramDataJSON(3), "histoValues"), QStringLiteral("1,2"));
    // A bin count of zero is ignored and the previous one stays in force.
    h->changeBinNumber(0);
    EXPECT_EQ(h->getBinNumber(), 2);
    EXPECT_EQ(section(h->getHistogramDataJSON(3), "histoValues"), QStringLiteral("1,2"));
}

TEST_F(NumericHistogramTest, ValueThatIsNotANumberStaysOutOfTheBins)
{
    add("A1", 0);
    RichQClickerAnswer *nan = add("B2", std::numeric_limits<double>::quiet_NaN());
    add("C3", 10);
    auto h = histogram();
    const QString chart = h->getHistogramDataJSON(3);
    EXPECT_EQ(section(chart, "histoValues"), QStringLiteral("1,0,0,0,1"));
    // The NaN record still counts as a registered vote, but not in numInHisto, and its index is
    // -1. The range stays 0 to 10.
    EXPECT_EQ(entry(chart, "totalVotesRegistered"), 3);
    EXPECT_EQ(entry(chart, "numInHisto"), 2);
    EXPECT_EQ(nan->getHistogramIndex(), -1);
}

TEST_F(NumericHistogramTest, EdgeLabelsAreShortestRoundTripTexts)
{
    auto h = histogram();
    EXPECT_EQ(h->tickDoubleAsQString(1e20), QStringLiteral("1E+20"));
    // The sum is not exactly 0.3 in binary floating point, and 17 significant digits are needed to
    // read back the same double.
    EXPECT_EQ(h->tickDoubleAsQString(0.1 + 0.2), QStringLiteral("0.30000000000000004"));
    EXPECT_EQ(h->tickDoubleAsQString(-2.5), QStringLiteral("-2.5"));
    double lower = 0;
    double upper = 0;
    // Writes both edges through its first two arguments: width 3 around 10 gives 10 - 1.5 and 10 +
    // 1.5.
    h->centerBinsOnPosition(lower, upper, 3, 10);
    EXPECT_EQ(lower, 8.5);
    EXPECT_EQ(upper, 11.5);
}
