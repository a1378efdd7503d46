/*
 * Checks how a horizontal chart finds records by label, follows a label that was edited and lets
 * go of its rows. The chart keeps a map from labels to records and a separate one from labels to
 * row indexes, and the second is not brought up to date by edits or removals. Rows and records are
 * released with deleteLater, so the tests hold them in QPointers and run flushDeferredDeletes
 * before expecting them gone.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "ui/barchart/ChartRig.h"

namespace {

TEST(BarChartLabels, LookUpsExactAndIgnoringCase)
{
    ChartRig rig(VellChartKinds::DISPLAY_HORIZONTAL);
    EXPECT_FALSE(rig.chart->hasBarAnyCase(QStringLiteral("Paris")));
    EXPECT_EQ(rig.chart->getBarDataAnyCase(QStringLiteral("Paris")), nullptr);

    clsVellBarData *lower = rig.add(QStringLiteral("paris"), 1);
    clsVellBarData *upper = rig.add(QStringLiteral("Paris"), 2);
    struct Case
    {
        const char *label;
        bool exact, anyCase;
        // When labels differ just in case, the lookup ignoring case returns the first in sort
        // order. 'P' sorts before 'p', so "paris" finds its own record exactly but the one for
        // "Paris" when case is ignored.
        clsVellBarData *exactData, *anyCaseData;
    };
    const Case cases[] = {
        {"PARIS", false, true, nullptr, upper}, // upper case sorts first
        {"paris", true, true, lower, upper},
        {"Paris", true, true, upper, upper},
        {"Pari", false, false, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        const QString label = QString::fromLatin1(c.label);
        EXPECT_EQ(rig.chart->hasBar(label), c.exact) << c.label;
        EXPECT_EQ(rig.chart->hasBarAnyCase(label), c.anyCase) << c.label;
        EXPECT_EQ(rig.chart->getBarData(label), c.exactData) << c.label;
        EXPECT_EQ(rig.chart->getBarDataAnyCase(label), c.anyCaseData) << c.label;
    }
    // The lookup goes by record, so it also finds a row that isn't marked as other.
    EXPECT_EQ(rig.chart->findOtherBar(lower), rig.chart->horizontalBars()[0]);
    EXPECT_EQ(rig.chart->findOtherBar(nullptr), nullptr);
}

TEST(BarChartLabels, UpdateBarDataMapRekeysEditedRecords)
{
    ChartRig rig(VellChartKinds::DISPLAY_HORIZONTAL);
    clsVellBarData *north = rig.add(QStringLiteral("north"), 1);
    // Editing the record doesn't tell the chart; updateBarDataMap has to follow.
    north->m_label = QStringLiteral("south");
    rig.chart->updateBarDataMap(north);
    EXPECT_EQ(rig.chart->getBarData(QStringLiteral("north")), nullptr);
    EXPECT_EQ(rig.chart->getBarData(QStringLiteral("south")), north);
    // The index map still holds the old label. The default of -1 tells a missing entry from index
    // 0.
    EXPECT_EQ(rig.chart->barIndexMap().value(QStringLiteral("north"), -1), 0);

    struct Case
    {
        const char *name;
        bool quiz;
        bool entered;
    };
    // Both cases share one chart, so the quiz case must run first: the poll case leaves an entry
    // under the empty key.
    const Case cases[] = {{"quiz other, empty: left out", true, false}, {"poll other, empty: empty key", false, true}};
    for (const Case &c : cases) {
        clsVellBarData *other = rig.add(QStringLiteral("typed"), 0, true, c.quiz);
        other->m_label = QStringLiteral("typed");
        // Enters the record under "typed", so the second call has an old entry to drop.
        rig.chart->updateBarDataMap(other);
        ASSERT_EQ(rig.chart->getBarData(QStringLiteral("typed")), other) << c.name;
        other->m_label.clear();
        rig.chart->updateBarDataMap(other);
        EXPECT_FALSE(rig.chart->hasBar(QStringLiteral("typed"))) << c.name;
        EXPECT_EQ(rig.chart->hasBar(QString()), c.entered) << c.name;
    }
}

TEST(BarChartLabels, RemoveHBarDropsOneRowAndItsEntry)
{
    ChartRig rig(VellChartKinds::DISPLAY_HORIZONTAL);
    rig.add(QStringLiteral("a"), 1);
    QPointer<clsVellBarData> b = rig.add(QStringLiteral("b"), 2);
    rig.add(QStringLiteral("c"), 3);
    QPointer<clsVellBarChartHorizontalBar> row = rig.chart->horizontalBars()[1];
    QSignalSpy count(rig.chart.get(), &clsVellBarChart::on_barCountUpdated);

    rig.chart->removeHBar(row);
    EXPECT_EQ(rig.chart->getTotalBarCount(), 2);
    EXPECT_EQ(rig.chart->getBarCount(true), 2);
    ASSERT_EQ(count.count(), 1);
    EXPECT_EQ(count.at(0).at(0).toInt(), 2);
    EXPECT_FALSE(rig.chart->hasBar(QStringLiteral("b")));
    EXPECT_FALSE(rig.chart->barIndexMap().contains(QStringLiteral("b")));
    // Row "c" now sits at position 1 but keeps the index 2 it was added with.
    EXPECT_EQ(rig.chart->barIndexMap().value(QStringLiteral("c")), 2); // not renumbered
    ASSERT_TRUE(row);
    rig.chart->disableGrading();
    EXPECT_TRUE(row->isHoverVisible()); // disconnected from the chart
    flushDeferredDeletes();
    EXPECT_FALSE(row);
    EXPECT_FALSE(b);

    // Null is ignored and the count stays.
    rig.chart->removeHBar(nullptr);
    EXPECT_EQ(rig.chart->getTotalBarCount(), 2);
}

TEST(BarChartLabels, ClearHorizontalBarsReleasesMappedRecordsSilently)
{
    ChartRig rig(VellChartKinds::DISPLAY_HORIZONTAL);
    QPointer<clsVellBarData> a = rig.add(QStringLiteral("a"), 1);
    QPointer<clsVellBarData> other = rig.add(QStringLiteral("mine"), 0, true);
    QSignalSpy count(rig.chart.get(), &clsVellBarChart::on_barCountUpdated);
    rig.chart->clearHorizontalBars();
    EXPECT_EQ(rig.chart->getBarCount(true), 0);
    EXPECT_EQ(rig.chart->getTotalBarCount(), 0);
    EXPECT_EQ(count.count(), 0);
    // Clearing leaves the index map as it was.
    EXPECT_EQ(rig.chart->barIndexMap().value(QStringLiteral("a"), -1), 0);
    flushDeferredDeletes();
    EXPECT_FALSE(a);
    EXPECT_TRUE(other); // outside the map: stays with the chart
}

} // namespace
