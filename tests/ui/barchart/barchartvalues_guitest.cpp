/*
 * Checks how a chart keeps its records and the bars that show them: adding and replacing by label,
 * sums and percentages, resetting, and reusing dropped rows. rig.record makes a record that the
 * test passes to addBar itself, while rig.add also puts it in the chart. recalc then spreads the
 * sum the percentages are based on. A reset empties the chart at once, but the old objects live
 * until events are processed, and within that time takeBackRow can reclaim a record. Checks on
 * dropped rows therefore come before the event flush, and checks on their release after it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QScrollBar>
#include <QSignalSpy>

#include "ui/barchart/ChartRig.h"
#include "ui/customcontrols/clsVellBarChartBarSupport.h"

namespace {

// The record shown by bar i of the chart's current layout.
clsVellBarData *shownRecord(const clsVellBarChart &chart, int i)
{
    // Each layout has its own bar list, so the display type decides which one holds bar i. The
    // index is not checked and must be valid for that list; the default branch serves the compact
    // layout.
    switch (chart.displayType()) {
    case VellChartKinds::DISPLAY_VERTICAL:
        return chart.verticalBars()[i]->data();
    case VellChartKinds::DISPLAY_HORIZONTAL:
        return chart.horizontalBars()[i]->data();
    default:
        return chart.horizontalBarsNoTopLabel()[i]->data();
    }
}

TEST(BarChartValues, SameLabelReplacesTheRecordInEveryLayout)
{
    // 0 is vertical, 1 horizontal and 2 the compact layout without a top label.
    for (int display : {0, 1, 2}) {
        SCOPED_TRACE(display);
        ChartRig rig(display);
        clsVellBarData *first = rig.record(QStringLiteral("B"), 3);
        ASSERT_TRUE(rig.chart->addBar(first));
        ASSERT_TRUE(rig.chart->addBar(rig.record(QStringLiteral("C"), 1)));
        clsVellBarData *second = rig.record(QStringLiteral("B"), 7);
        // False means that no bar was added: the label B exists, so its bar gets the new record
        // and the total stays at 2.
        EXPECT_FALSE(rig.chart->addBar(second));
        EXPECT_EQ(rig.chart->getTotalBarCount(), 2);
        EXPECT_EQ(rig.chart->getBarCount(true), 2);
        // The new record takes over the place of the old one, bar 0, and is not appended after C.
        EXPECT_EQ(shownRecord(*rig.chart, 0), second);
        EXPECT_EQ(second->parent(), rig.chart.get());
        // The replacement also has to learn the chart's bar count, 2, as a newly added record
        // would.
        EXPECT_EQ(second->getBarCount(), 2);
        EXPECT_EQ(rig.chart->getBarData(QStringLiteral("B")), second);
        // The replaced record stays a child of the chart, which as its Qt parent deletes it at the
        // latest when the chart goes.
        EXPECT_EQ(first->parent(), rig.chart.get());
    }
    EXPECT_FALSE(ChartRig().chart->addBar(nullptr));
}

TEST(BarChartValues, OtherRecordWithAnExistingLabel)
{
    struct Case
    {
        const char *name;
        int display;
        bool quiz;
        // Bars expected after both adds: 2 when the other record gets its own bar, 1 when it
        // replaces the plain one.
        int bars;
    };
    const Case cases[] = {
        {"poll other, horizontal: second bar", 1, false, 2},
        {"quiz other, horizontal: replaces", 1, true, 1},
        {"poll other, vertical: second bar", 0, false, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ChartRig rig(c.display);
        clsVellBarData *plain = rig.add(QStringLiteral("42"), 2);
        clsVellBarData *other = rig.record(QStringLiteral("42"), 0, true, c.quiz);
        // addBar has to return true just when a second bar was made, so the result is compared
        // with the expected count.
        EXPECT_EQ(rig.chart->addBar(other), c.bars == 2);
        EXPECT_EQ(rig.chart->getTotalBarCount(), c.bars);
        // A new horizontal other row gets no map entry; the map keeps the answer's record.
        if (c.display == 1 && !c.quiz)
            EXPECT_EQ(rig.chart->getBarData(QStringLiteral("42")), plain);
        else
            EXPECT_EQ(rig.chart->getBarData(QStringLiteral("42")), other);
    }
}

TEST(BarChartValues, HorizontalOtherAndUnlabelledRecordsGetRowsButNoMapEntry)
{
    ChartRig rig(VellChartKinds::DISPLAY_HORIZONTAL);
    EXPECT_TRUE(rig.chart->addBar(rig.record(QStringLiteral("mine"), 0, true)));
    // A record without a label has no key for the map, so it can be reached through its row but
    // not by name.
    EXPECT_TRUE(rig.chart->addBar(rig.record(QString(), 1)));
    EXPECT_EQ(rig.chart->getTotalBarCount(), 2);
    EXPECT_FALSE(rig.chart->hasBar(QStringLiteral("mine")));
    // Two rows exist and the map is still empty, so the map size must not be used as a row count.
    EXPECT_TRUE(rig.chart->barIndexMap().isEmpty());
    EXPECT_TRUE(rig.chart->hasOther());

    // The compact layout differs: the labelled other record does get a map entry, only the
    // unlabelled one is left out, and hasOther stays false.
    ChartRig compact(VellChartKinds::DISPLAY_HORIZONTAL_NO_TOP_LABEL);
    compact.chart->addBar(compact.record(QStringLiteral("mine"), 0, true));
    compact.chart->addBar(compact.record(QString(), 0));
    EXPECT_TRUE(compact.chart->hasBar(QStringLiteral("mine")));
    EXPECT_EQ(compact.chart->barIndexMap().size(), 1);
    EXPECT_FALSE(compact.chart->hasOther());
}

TEST(BarChartValues, ScrollRangeGrowsWithRows)
{
    struct Case
    {
        int display;
        // Scroll maximum after one, two and three rows.
        int maxima[3];
    };
    // A horizontal chart starts at 1, keeps 1 with the second row and goes to 2 with the third.
    // The compact chart starts at 0 and stays at 1 from the second row on.
    const Case cases[] = {{1, {1, 1, 2}}, {2, {0, 1, 1}}};
    for (const Case &c : cases) {
        ChartRig rig(c.display);
        for (int k = 0; k < 3; ++k) {
            rig.add(QString::number(k), 1);
            EXPECT_EQ(rig.chart->scrollBar()->minimum(), 0);
            EXPECT_EQ(rig.chart->scrollBar()->maximum(), c.maxima[k]) << c.display << " rows " << k + 1;
        }
    }
}

TEST(BarChartValues, RecalcTakesTheOutsideSumOnlyForMultipleAnswer)
{
    struct Case
    {
        // outside is the sum passed to recalc, and sum is the one the chart is expected to use.
        int questionType, outside, sum;
        int percents[3];
    };
    // The counts 10, 30 and 25 add up to 65. Type 6 uses the outside sum 40, giving 25, 75 and
    // 62.5 percent, which may total more than 100. Type 2 ignores the 40 and divides by 65: 15.4,
    // 46.2 and 38.5 become 15, 46 and 38. An outside sum of 0 falls back to 65 for type 6 too.
    const Case cases[] = {
        {6, 40, 40, {25, 75, 63}}, // 62.5 rounds away from zero
        {2, 40, 65, {15, 46, 38}},
        {6, 0, 65, {15, 46, 38}},
    };
    for (const Case &c : cases) {
        ChartRig rig(VellChartKinds::DISPLAY_VERTICAL);
        // Set before recalc, which chooses between the outside sum and the chart's own by this
        // type.
        rig.chart->m_questionType = c.questionType;
        clsVellBarData *bars[] = {rig.add("A", 10), rig.add("B", 30), rig.add("C", 25)};
        rig.chart->recalc(true, c.outside);
        EXPECT_EQ(rig.chart->valueSum(), c.sum);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(clsVellBarChartBarSupport::percentOf(bars[i]), c.percents[i]) << c.questionType << " " << i;
    }

    ChartRig zero(VellChartKinds::DISPLAY_HORIZONTAL);
    clsVellBarData *none = zero.add("x", 0);
    zero.add("y", 0);
    // All counts are 0, so the sum is 0 and the percentage has to come out as 0 without a division
    // by zero.
    zero.chart->recalc(false, 0);
    EXPECT_EQ(none->getSum(), 0);
    EXPECT_EQ(clsVellBarChartBarSupport::percentOf(none), 0);

    // The sum and one value can also be set directly, without recalc: 2 of 3 is 66.7 percent,
    // shown as 67.
    zero.chart->setBarValueSum(3);
    zero.chart->setBarValue("x", 2);
    EXPECT_EQ(clsVellBarChartBarSupport::percentOf(none), 67);
    // A label without a bar is ignored. The counts still add up to 2, from x with 2 and y with 0.
    zero.chart->setBarValue("missing", 5);
    EXPECT_EQ(zero.chart->sumBarCounts(), 2);
}

TEST(BarChartValues, ResetBarValuesClearsOnlyVerticalCounts)
{
    ChartRig vertical(VellChartKinds::DISPLAY_VERTICAL);
    clsVellBarData *a = vertical.add("A", 4);
    vertical.chart->resetBarValues();
    EXPECT_EQ(a->m_count, 0);

    ChartRig horizontal(VellChartKinds::DISPLAY_HORIZONTAL);
    clsVellBarData *x = horizontal.add("x", 4);
    // The same call leaves a horizontal chart's count at 4, so a caller that refills rows cannot
    // rely on it to clear them.
    horizontal.chart->resetBarValues();
    EXPECT_EQ(x->m_count, 4);
}

TEST(BarChartValues, ResetBarsReleasesBarsRecordsAndState)
{
    ChartRig rig(VellChartKinds::DISPLAY_HORIZONTAL);
    // A QPointer turns null when its object is destroyed, which lets the test tell a dropped
    // object from a deleted one.
    QPointer<clsVellBarData> data = rig.add("x", 4);
    rig.add("y", 1);
    QPointer<clsVellBarChartHorizontalBar> row = rig.chart->horizontalBars()[0];
    rig.chart->recalc(false, 0);
    // Hovering makes row 0 the current bar, so that the reset has an index to put back to -1.
    row->setHoverState(true);
    ASSERT_EQ(rig.chart->getCurrentBarIndex(), 0);

    rig.chart->resetBars();
    EXPECT_EQ(rig.chart->getTotalBarCount(), 0);
    EXPECT_EQ(rig.chart->getBarCount(true), 0);
    EXPECT_EQ(rig.chart->valueSum(), 0);
    EXPECT_EQ(rig.chart->getCurrentBarIndex(), -1);
    EXPECT_FALSE(rig.chart->hasBar("x"));
    // The look-up that ignores case has to be cleared along with the exact one, so the label is
    // asked for in the other case.
    EXPECT_FALSE(rig.chart->hasBarAnyCase("X"));
    ASSERT_TRUE(row); // released after the current event
    // The dropped row is still alive here. If it still listened to the chart, this call would turn
    // its hover off.
    rig.chart->disableGrading();
    EXPECT_TRUE(row->isHoverVisible()); // no longer connected
    QSignalSpy addAnswer(rig.chart.get(), &clsVellBarChart::on_addCorrectAnswerButtonClickedOnPollResults);
    emit row->on_addCorrectAnswerButtonClicked();
    EXPECT_EQ(addAnswer.count(), 0);      // nor does it reach the chart
    QCoreApplication::sendPostedEvents(); // the spare rows no fill took go
    flushDeferredDeletes();
    EXPECT_FALSE(row);
    EXPECT_FALSE(data);
    // Deleting the old records afterwards must not bring anything back into the map.
    EXPECT_TRUE(rig.chart->barIndexMap().isEmpty());
}

// A lecture's rows go over a few turns of the event loop; every one goes,
// and a fill meanwhile shows only its own.
TEST(BarChartValues, EveryRowOfALectureSizedFillGoesOnceDropped)
{
    ChartRig rig(VellChartKinds::DISPLAY_HORIZONTAL);
    QList<QPointer<QObject>> made;
    // The labels are all different, so each add makes a row of its own and none replaces an
    // earlier record.
    for (int i = 0; i < 3000; ++i) {
        clsVellBarData *data = rig.add(QStringLiteral("answer %1").arg(i), 1);
        // Keeps the record and the row just added for it, 6000 pointers in all, so that one object
        // left behind is noticed.
        made << data << rig.chart->horizontalBars().constLast();
    }
    // Drops the whole fill; the row added next belongs to a new one while the old rows are still
    // waiting to go.
    rig.chart->startFromTop();
    rig.add(QStringLiteral("next"), 2);
    rig.chart->recalc(false, 0);
    // Deletion is spread over several turns, so the condition flushes and looks again until all
    // the pointers are null. A single flush might see only part of them gone.
    EXPECT_TRUE(waitUntil([&] {
        flushDeferredDeletes();
        return std::none_of(made.cbegin(), made.cend(), [](const QPointer<QObject> &o) { return !o.isNull(); });
    })) << "a dropped row or record never went";
    ASSERT_EQ(rig.chart->getTotalBarCount(), 1);
    EXPECT_EQ(rig.chart->getBarData(QStringLiteral("next"))->m_count, 2);
    // Only the count of the new row is in the sum. Any of the 3000 dropped rows still counted
    // would make it larger than 2.
    EXPECT_EQ(rig.chart->valueSum(), 2);
}

TEST(BarChartValues, ARefillTakesBackTheRecordOfItsLabelAsNew)
{
    ChartRig rig(VellChartKinds::DISPLAY_HORIZONTAL);
    QPointer<clsVellBarData> x = rig.add("x", 4);
    QPointer<clsVellBarData> y = rig.add("y", 2);
    QPointer<clsVellBarData> other = rig.add(QString(), 1, true);
    // Gives x a grade, a preference and a text, so that the checks further down can show each of
    // them was cleared.
    x->setCorrect();
    x->setPreferred(clsVellBarData::PREFERRED_YES);
    x->setText(QStringLiteral("kept"));

    rig.chart->resetBars();
    // Asking for the wrong kind returns null and must not use up the record, since the matching
    // call below still has to find it.
    EXPECT_EQ(rig.chart->takeBackRow(QStringLiteral("x"), true), nullptr); // not a formula record
    EXPECT_EQ(rig.chart->takeBackRow(QString(), false), nullptr);          // the other record is not kept
    EXPECT_FALSE(rig.chart->hasBar(QStringLiteral("x")));
    // The very same object comes back and is in the map again, where a moment ago hasBar was
    // false.
    clsVellBarData *again = rig.chart->takeBackRow(QStringLiteral("x"), false);
    ASSERT_EQ(again, x.data());
    EXPECT_EQ(rig.chart->takeBackRow(QStringLiteral("x"), false), nullptr); // taken once
    EXPECT_TRUE(rig.chart->hasBar(QStringLiteral("x")));
    EXPECT_EQ(again->parent(), rig.chart.get());
    EXPECT_EQ(again->getLabel(), QStringLiteral("x"));
    // Only the label survives. Count, grade, preference, mark time, text and sum are all back at
    // their starting values, so nothing of the former fill shows.
    EXPECT_EQ(again->m_count, 0);
    EXPECT_EQ(again->m_selection, clsVellBarData::SELECTION_UNGRADED);
    EXPECT_EQ(again->getPreferred(), clsVellBarData::PREFERRED_NA);
    EXPECT_EQ(again->m_timeMarkedCorrect, -1);
    EXPECT_TRUE(again->m_text.isEmpty());
    EXPECT_EQ(again->getSum(), 0);

    // Only x is in the chart now, so recalc gives 5. The 2 of y and the 1 of the other record must
    // not be added.
    again->setCount(5);
    rig.chart->recalc(false, 0);
    EXPECT_EQ(again->getSum(), 5);
    EXPECT_EQ(rig.chart->getBarData(QStringLiteral("x")), again);
    EXPECT_EQ(rig.chart->horizontalBars()[0]->data(), again);
    // The row taken back hears the chart and reaches it again.
    clsVellBarChartHorizontalBar *row = rig.chart->horizontalBars()[0];
    rig.chart->disableGrading();
    EXPECT_FALSE(row->isHoverVisible());
    QSignalSpy addAnswer(rig.chart.get(), &clsVellBarChart::on_addCorrectAnswerButtonClickedOnPollResults);
    emit row->on_addCorrectAnswerButtonClicked();
    EXPECT_EQ(addAnswer.count(), 1);
    QCoreApplication::sendPostedEvents(); // the spares no fill took go
    flushDeferredDeletes();
    // Events are processed only now, after x was taken back: x has left the spares and survives,
    // while y and the other record are deleted.
    EXPECT_TRUE(x);
    EXPECT_FALSE(y);
    EXPECT_FALSE(other);
    // Once its record has been deleted, a label can no longer be taken back and the caller has to
    // make a new record.
    EXPECT_EQ(rig.chart->takeBackRow(QStringLiteral("y"), false), nullptr);
    EXPECT_EQ(rig.chart->getTotalBarCount(), 1);
}

TEST(BarChartValues, GetBarCountLeavesOutTheUndefinedOther)
{
    ChartRig rig(VellChartKinds::DISPLAY_HORIZONTAL);
    rig.add("a", 1);
    // An other record without a label is the undefined one: counted with true, left out with
    // false, so 2 against 1.
    clsVellBarData *other = rig.add(QString(), 0, true);
    EXPECT_EQ(rig.chart->getBarCount(true), 2);
    EXPECT_EQ(rig.chart->getBarCount(false), 1);
    other->setCorrect(); // a correct other bar counts
    EXPECT_EQ(rig.chart->getBarCount(false), 2);
}

TEST(BarChartValues, ResponseTypeReachesTheBarsOnlyOnAChange)
{
    ChartRig rig(VellChartKinds::DISPLAY_VERTICAL);
    rig.add("A");
    clsVellBarChartVerticalBar *bar = rig.chart->verticalBars()[0];
    bar->m_responseType = 99; // marks an untouched bar
    // The chart already has this type, so nothing is passed on and the marker 99 has to stay.
    rig.chart->setResponseType(clsVellBarChart::RESPONSE_UNGRADED);
    EXPECT_EQ(bar->m_responseType, 99);
    rig.chart->setResponseType(clsVellBarChart::RESPONSE_ANONYMOUS);
    EXPECT_EQ(bar->m_responseType, clsVellBarChart::RESPONSE_ANONYMOUS);

    ChartRig rows(VellChartKinds::DISPLAY_HORIZONTAL);
    // These three settings are made before the row exists. A row added later has to take them over
    // from the chart, while the change to confidence further down has to reach a row already
    // there.
    rows.chart->setResponseType(clsVellBarChart::RESPONSE_GRADED);
    rows.chart->m_showCorrectBadge = false;
    rows.chart->m_showAccordion = true;
    rows.add("x");
    clsVellBarChartHorizontalBar *row = rows.chart->horizontalBars()[0];
    EXPECT_EQ(row->responseType(), clsVellBarChart::RESPONSE_GRADED);
    EXPECT_FALSE(row->m_showCorrectBadge);
    EXPECT_TRUE(row->m_isAccordion);
    rows.chart->setResponseType(clsVellBarChart::RESPONSE_CONFIDENCE);
    EXPECT_EQ(row->responseType(), clsVellBarChart::RESPONSE_CONFIDENCE);

    rows.chart->setCaseSensitive(true);
    EXPECT_TRUE(rows.chart->isShortAnswerCaseSensitive());
}

TEST(BarChartValues, GradingSwitchReachesEveryBar)
{
    for (int display : {0, 1, 2}) {
        ChartRig rig(display);
        rig.add("a");
        rig.add("b");
        auto hoverVisible = [&](int i) {
            switch (display) {
            case 0:
                return rig.chart->verticalBars()[i]->isHoverVisible();
            case 1:
                return rig.chart->horizontalBars()[i]->isHoverVisible();
            default:
                return rig.chart->horizontalBarsNoTopLabel()[i]->isHoverVisible();
            }
        };
        rig.chart->disableGrading();
        // The combined conditions cover both bars: after switching off neither may show hover,
        // after switching on both must.
        EXPECT_FALSE(hoverVisible(0) || hoverVisible(1)) << display;
        rig.chart->enableGrading();
        EXPECT_TRUE(hoverVisible(0) && hoverVisible(1)) << display;
    }
}

TEST(BarChartValues, IndexLookUpChecksRangeAndLayout)
{
    ChartRig rig(VellChartKinds::DISPLAY_HORIZONTAL);
    clsVellBarData *a = rig.add("a");
    EXPECT_EQ(rig.chart->getBarData(0), a);
    // With one row, 0 is the only valid index. One past the end and -1 both give null.
    EXPECT_EQ(rig.chart->getBarData(1), nullptr);
    EXPECT_EQ(rig.chart->getBarData(-1), nullptr);

    ChartRig compact(VellChartKinds::DISPLAY_HORIZONTAL_NO_TOP_LABEL);
    compact.add("a");
    // Look-up by index gives null for the compact layout even though the chart holds a bar, so
    // null does not mean that the chart is empty.
    EXPECT_EQ(compact.chart->getBarData(0), nullptr);
    EXPECT_EQ(compact.chart->getTotalBarCount(), 1);
}

} // namespace
