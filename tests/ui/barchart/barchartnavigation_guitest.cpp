/*
 * Drives a chart through its sort buttons, wheel, scroll bar, highlight commands and focus chain,
 * and checks the state and signals that follow. The tests build their own ChartRig, fill it with
 * bars where rows matter, then act on rig.chart. State carries over from one step to the next
 * within a chart, so the expected values in the step tables depend on the steps before them.
 * Signal spies count only what is emitted after they are made, so their place among the clicks is
 * part of the test.
 */
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>

#include "ui/barchart/ChartRig.h"

namespace {

// Takes the first argument of each recorded emission, oldest first, so a whole click sequence can
// be compared with one list of sort codes. The argument is read back as the enum and stored as a
// plain int.
QList<int> emittedOrders(const QSignalSpy &spy)
{
    QList<int> orders;
    for (const QList<QVariant> &args : spy)
        orders << args.at(0).value<clsQuestionGrade::SORT_t>();
    return orders;
}

TEST(BarChartSorting, ButtonsCycleAndResetEachOther)
{
    struct Case
    {
        const char *clicks; // R = Response, C = Count
        QList<int> emitted;
        // Expected tristate of the two buttons after the last click: -1 for a button that is not
        // sorting, 0 after its first click, 1 after its second.
        int value, votes;
    };
    // RRR emits 4, then 3, and the third click falls back to 1 with both buttons at -1. In RC the
    // Count button starts at 5 and the Response button drops from 0 to -1, so at most one button
    // holds a sort.
    const Case cases[] = {
        {"RRR", {4, 3, 1}, -1, -1}, {"RC", {4, 5}, -1, 0}, {"CC", {5, 6}, -1, 1},
        {"CCC", {5, 6, 1}, -1, -1}, {"CR", {5, 4}, 0, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.clicks);
        // A new chart for each case, because the order left by one click sequence would change
        // what the next click means.
        ChartRig rig(VellChartKinds::DISPLAY_HORIZONTAL);
        QSignalSpy spy(rig.chart.get(), &clsVellBarChart::on_sortOrderChanged);
        for (const char *k = c.clicks; *k; ++k)
            (*k == 'R' ? rig.chart->sortByValueButton() : rig.chart->sortByVotesButton())->click();
        EXPECT_EQ(emittedOrders(spy), c.emitted);
        EXPECT_EQ(rig.chart->sortByValueButton()->tristate(), c.value);
        EXPECT_EQ(rig.chart->sortByVotesButton()->tristate(), c.votes);
        // The chart has to store the same order it announced last.
        EXPECT_EQ(rig.chart->sortOrder(), c.emitted.last());
    }
}

TEST(BarChartSorting, AccessibleNamesDescribeTheSortState)
{
    ChartRig rig(VellChartKinds::DISPLAY_HORIZONTAL);
    // Before the first click the name has another wording, "Sort By Response"; the "Sort Response
    // column" form appears once a click has been handled.
    EXPECT_EQ(rig.chart->sortByValueButton()->accessibleName(), QStringLiteral("Sort By Response, unsorted"));
    EXPECT_EQ(rig.chart->sortByValueButton()->objectName(), QStringLiteral("Sort by value"));
    rig.chart->sortByValueButton()->click();
    EXPECT_EQ(rig.chart->sortByValueButton()->accessibleName(),
              QStringLiteral("Sort Response column, sorted descending"));
    // The Count button was not clicked, yet its name has to state that it is unsorted while
    // Response holds the sort.
    EXPECT_EQ(rig.chart->sortByVotesButton()->accessibleName(), QStringLiteral("Sort Count column, unsorted"));
    rig.chart->sortByValueButton()->click();
    EXPECT_EQ(rig.chart->sortByValueButton()->accessibleName(),
              QStringLiteral("Sort Response column, sorted ascending"));
}

TEST(BarChartSorting, StoredOrderSetsTheButtonsWithoutASignal)
{
    ChartRig rig(VellChartKinds::DISPLAY_HORIZONTAL);
    rig.chart->sortByVotesButton()->click(); // 5
    rig.chart->sortByVotesButton()->click(); // 6
    // Made after the two clicks, so the zero expected below covers only the button change and the
    // restore, not the orders 5 and 6.
    QSignalSpy spy(rig.chart.get(), &clsVellBarChart::on_sortOrderChanged);
    // Puts the Response button at odds with the stored order 6. Restoring has to clear this button
    // as well as set the Count button, or both would look active.
    rig.chart->sortByValueButton()->setTristate(clsSvgActionButton::TRISTATE_ACTIVE);
    rig.chart->deconstructSortValue();
    EXPECT_EQ(rig.chart->sortByValueButton()->tristate(), clsSvgActionButton::TRISTATE_NORMAL);
    EXPECT_EQ(rig.chart->sortByVotesButton()->tristate(), clsSvgActionButton::TRISTATE_ACTIVE);
    EXPECT_EQ(spy.count(), 0);

    // In the vertical layout the sort and overview buttons stay hidden even after the header has
    // been requested and the order restored.
    ChartRig vertical(VellChartKinds::DISPLAY_VERTICAL);
    vertical.chart->showToMakeCorrectHeader();
    vertical.chart->deconstructSortValue();
    EXPECT_TRUE(vertical.chart->sortByValueButton()->isHidden());
    EXPECT_TRUE(vertical.chart->resultsOverviewButton()->isHidden());

    QSignalSpy overview(rig.chart.get(), &clsVellBarChart::on_resultsOverviewClicked);
    rig.chart->resultsOverviewButton()->click();
    EXPECT_EQ(overview.count(), 1);
}

// Sends a wheel turn; whether the chart accepted it.
bool turnWheel(QWidget *widget, int delta)
{
    // The pixel delta is empty and only the vertical angle delta is set, so the chart has to work
    // from the angle, as with an ordinary mouse wheel.
    QWheelEvent event(QPointF(10, 100), widget->mapToGlobal(QPointF(10, 100)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // A QEvent starts out accepted. Clearing the flag first means that a true result comes from
    // the delivery and not from the constructor.
    event.setAccepted(false);
    QCoreApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

TEST(BarChartScrolling, WheelMovesOneRowWithinTheRange)
{
    // A height of 200 is too little for the five rows added below, which is what brings up the
    // scroll bar.
    ChartRig rig(VellChartKinds::DISPLAY_HORIZONTAL, QSize(600, 200));
    for (int i = 0; i < 5; ++i)
        rig.add(QString::number(i), 1);
    QScrollBar *bar = rig.chart->scrollBar();
    ASSERT_FALSE(bar->isHidden());
    // The maximum is the index of the last row, so even row 4 of the five can be scrolled to the
    // top.
    ASSERT_EQ(bar->maximum(), 4);
    struct Step
    {
        int delta, value;
    };
    // Only the sign of the delta counts. Starting at 0, +120 stays at 0, -120 goes to 1, -960 goes
    // just one further to 2, and -1 is still a whole row, to 3. The next two reach 4 and stop
    // there, and +480 goes back one to 3.
    const Step steps[] = {{120, 0}, {-120, 1}, {-960, 2}, {-1, 3}, {-120, 4}, {-120, 4}, {480, 3}};
    for (const Step &s : steps) {
        // The turn is accepted at both ends of the range too, where the value does not change.
        EXPECT_TRUE(turnWheel(rig.chart.get(), s.delta));
        EXPECT_EQ(bar->value(), s.value) << s.delta;
    }
    // Scrolling re-lays the rows: the first shown is the scroll value.
    EXPECT_EQ(rig.chart->firstBarShown(), 3);
    // Row 2 lies just above the first shown row and has to be hidden, while row 3 takes the top
    // place at y 37.
    EXPECT_TRUE(rig.chart->horizontalBars()[2]->isHidden());
    EXPECT_EQ(rig.chart->horizontalBars()[3]->y(), 37);

    // With a single row everything fits and the bar is hidden. The wheel turn is still accepted,
    // but the value must not move.
    ChartRig fits(VellChartKinds::DISPLAY_HORIZONTAL);
    fits.add("a");
    fits.forceLayout();
    ASSERT_TRUE(fits.chart->scrollBar()->isHidden());
    EXPECT_TRUE(turnWheel(fits.chart.get(), -120));
    EXPECT_EQ(fits.chart->scrollBar()->value(), 0);
}

TEST(BarChartScrolling, ScrollToBarOnlyMovesForRowsOutsideTheWindow)
{
    ChartRig rig(VellChartKinds::DISPLAY_HORIZONTAL, QSize(600, 250));
    for (int i = 0; i < 6; ++i)
        rig.add(QString::number(i), 1);
    rig.forceLayout();
    // The number of rows that fit depends on the layout, so the two asserts secure what the steps
    // need: row 1 inside the window and row 5 outside it.
    const int last = rig.chart->lastBarShown();
    ASSERT_GE(last, 1);
    ASSERT_LT(last, 5);
    QScrollBar *bar = rig.chart->scrollBar();

    // Row 1 is already in view, so the scroll value stays at 0 although row 1 is not the first
    // row.
    rig.chart->scrollToBar(rig.chart->horizontalBars()[1]);
    EXPECT_EQ(bar->value(), 0);
    // A row below the window becomes the first one shown, value 5, instead of being brought just
    // into view at the bottom.
    rig.chart->scrollToBar(rig.chart->horizontalBars()[5]);
    EXPECT_EQ(bar->value(), 5);
    EXPECT_EQ(rig.chart->firstBarShown(), 5);
    // The window now starts at 5, so row 2 is above it and the value goes back to 2.
    rig.chart->scrollToBar(rig.chart->horizontalBars()[2]);
    EXPECT_EQ(bar->value(), 2);

    // A row that belongs to another chart and a null row are both ignored, leaving the value at 2.
    ChartRig other(VellChartKinds::DISPLAY_HORIZONTAL);
    other.add("x");
    rig.chart->scrollToBar(other.chart->horizontalBars()[0]);
    rig.chart->scrollToBar(nullptr);
    EXPECT_EQ(bar->value(), 2);
}

TEST(BarChartHighlight, NextAndPreviousWrapAndUnhoverThePrevious)
{
    struct Step
    {
        char command; // n next, p previous
        // Index expected after the command, counted from 0.
        int index;
    };
    struct Case
    {
        // 1 reads the horizontal bar list and 0 the vertical one.
        int display;
        QList<Step> steps;
    };
    // With nothing highlighted, next starts at bar 0 and previous at the last bar, 2. Later steps
    // wrap at both ends: next from 2 gives 0, and previous from 0 gives 2.
    const Case cases[] = {
        {1, {{'n', 0}, {'n', 1}, {'n', 2}, {'n', 0}, {'p', 2}, {'p', 1}}},
        {1, {{'p', 2}, {'n', 0}, {'p', 2}}},
        {0, {{'n', 0}, {'p', 2}, {'n', 0}, {'n', 1}}},
    };
    for (const Case &c : cases) {
        ChartRig rig(c.display);
        for (const char *label : {"A", "B", "C"})
            rig.add(QString::fromLatin1(label), 1);
        auto hovered = [&](int i) {
            return c.display == 1 ? rig.chart->horizontalBars()[i]->isHovered()
                                  : rig.chart->verticalBars()[i]->isHovered();
        };
        for (const Step &s : c.steps) {
            if (s.command == 'n')
                rig.chart->handleHilightNextResponseOnResultsChart();
            else
                rig.chart->handleHilightPreviousResponseOnResultsChart();
            EXPECT_EQ(rig.chart->getCurrentBarIndex(), s.index) << c.display << s.command;
            // Checks all three bars after each step, since moving the highlight has to clear the
            // old bar as well as set the new one.
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(hovered(i), i == s.index) << c.display << " bar " << i;
        }
    }
}

TEST(BarChartHighlight, MouseHoverMovesTheHighlightToo)
{
    ChartRig rig(VellChartKinds::DISPLAY_VERTICAL);
    rig.add("A");
    rig.add("B");
    rig.chart->handleHilightNextResponseOnResultsChart();
    // Setting the hover state on the bar itself takes the path of the mouse, not of the commands.
    // The chart has to follow: its index goes from 0 to 1 and bar 0 loses its hover.
    rig.chart->verticalBars()[1]->setHoverState(true);
    EXPECT_EQ(rig.chart->getCurrentBarIndex(), 1);
    EXPECT_FALSE(rig.chart->verticalBars()[0]->isHovered());
    // The command continues from the hovered bar 1 and wraps to 0, so mouse and commands share one
    // current index.
    rig.chart->handleHilightNextResponseOnResultsChart();
    EXPECT_EQ(rig.chart->getCurrentBarIndex(), 0);
}

TEST(BarChartHighlight, SelectClicksOnlyTheHighlightedBar)
{
    ChartRig vertical(VellChartKinds::DISPLAY_VERTICAL);
    vertical.add("A");
    vertical.add("B");
    QSignalSpy clickA(vertical.chart->verticalBars()[0], &clsVellBarChartVerticalBar::on_click);
    QSignalSpy clickB(vertical.chart->verticalBars()[1], &clsVellBarChartVerticalBar::on_click);
    // Nothing is highlighted yet, so selecting must not click a bar.
    vertical.chart->handleSelectNextCorrectAnswer();
    EXPECT_EQ(clickA.count() + clickB.count(), 0);
    // Previous from no highlight lands on the last bar, B, so only its spy may count the click
    // that follows.
    vertical.chart->handleHilightPreviousResponseOnResultsChart();
    vertical.chart->handleSelectNextCorrectAnswer();
    EXPECT_EQ(clickA.count(), 0);
    EXPECT_EQ(clickB.count(), 1);

    ChartRig rows(VellChartKinds::DISPLAY_HORIZONTAL);
    rows.add("x");
    QSignalSpy clickX(rows.chart->horizontalBars()[0], &clsVellBarChartHorizontalBar::on_click);
    rows.chart->handleHilightNextResponseOnResultsChart();
    rows.chart->handleSelectNextCorrectAnswer();
    EXPECT_EQ(clickX.count(), 1);
}

TEST(BarChartHighlight, CompactLayoutIgnoresHighlightCommands)
{
    // In this layout the three commands do nothing: the index stays at -1, no bar is hovered and
    // no click is emitted, although two bars exist.
    ChartRig rig(VellChartKinds::DISPLAY_HORIZONTAL_NO_TOP_LABEL);
    rig.add("a");
    rig.add("b");
    QSignalSpy click(rig.chart->horizontalBarsNoTopLabel()[0], &clsVellBarChartHorizontalBarNoTopLabel::on_click);
    rig.chart->handleHilightNextResponseOnResultsChart();
    rig.chart->handleHilightPreviousResponseOnResultsChart();
    rig.chart->handleSelectNextCorrectAnswer();
    EXPECT_EQ(rig.chart->getCurrentBarIndex(), -1);
    EXPECT_FALSE(rig.chart->horizontalBarsNoTopLabel()[0]->isHovered());
    EXPECT_FALSE(rig.chart->horizontalBarsNoTopLabel()[1]->isHovered());
    EXPECT_EQ(click.count(), 0);

    // With no bars, next has nothing to move to and has to leave the index at -1 instead of 0.
    ChartRig empty(VellChartKinds::DISPLAY_HORIZONTAL);
    empty.chart->handleHilightNextResponseOnResultsChart();
    EXPECT_EQ(empty.chart->getCurrentBarIndex(), -1);
}

TEST(BarChartFocus, TabChainRunsFromTheCountButtonThroughTheBars)
{
    // Only focusable widgets are chained, which they are in the accessibility mode.
    AccessibilitySwitch accessibility(true);
    // Declared after the accessibility switch, so the chart is destroyed before the switch is.
    ChartRig rig(VellChartKinds::DISPLAY_VERTICAL);
    rig.add("A");
    rig.add("B");
    rig.add("C");
    // Without the chain the overview button, made after the Count button, would come next.
    QWidget *link = rig.chart->sortByVotesButton();
    // Walks the chain one link at a time: Count button, A, B, C. Each bar has to be the direct
    // successor of the widget before it, so a widget slipping in between fails the test.
    for (clsVellBarChartVerticalBar *bar : rig.chart->verticalBars()) {
        EXPECT_EQ(link->nextInFocusChain(), bar);
        link = bar;
    }
    // The chart itself takes no focus, so Tab does not stop on the container between its buttons
    // and bars.
    EXPECT_EQ(rig.chart->focusPolicy(), Qt::NoFocus);
}

} // namespace
