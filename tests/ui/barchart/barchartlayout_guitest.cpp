/*
 * Checks where the chart places its bars, rows, header buttons and scroll bar in its three
 * displays, and what it paints. A test builds a ChartRig of fixed size, adds records and calls
 * forceLayout, so geometry can be read without waiting for a repaint; the painting tests use
 * grab() instead and look at single pixels. The scroll bar's width is read from the chart where a
 * horizontal position depends on it.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QScrollBar>

#include "ui/barchart/ChartRig.h"
#include "ui/charts/BarChartRig.h"

namespace {

TEST(BarChartLayout, VerticalCellsTileThePlotAndMayPassTheRightEdge)
{
    struct Case
    {
        // The first two are inputs, the last two expected results. At 600 px the plot is 600 − 62
        // = 538 and two bars get (538 − 40) / 2 = 249 each.
        int width, bars, chartWidth, barWidth;
    };
    // 300 px: plot 238, bar (238 − 100) / 5 = 27 raised to 35. 100 px: plot raised to 40·5 − 20.
    const Case cases[] = {{300, 5, 238, 35}, {600, 2, 538, 249}, {100, 5, 180, 35}};
    for (const Case &c : cases) {
        ChartRig rig(VellChartKinds::DISPLAY_VERTICAL, QSize(c.width, 300));
        for (int i = 0; i < c.bars; ++i)
            rig.add(QString(QChar('A' + i)), i);
        rig.forceLayout();
        SCOPED_TRACE(c.width);
        EXPECT_EQ(rig.chart->chartWidth(), c.chartWidth);
        EXPECT_EQ(rig.chart->barWidth(), c.barWidth);
        // The same in all cases, as they share the height of 300.
        EXPECT_EQ(rig.chart->barHeight(), 180);
        const auto &bars = rig.chart->verticalBars();
        ASSERT_EQ(bars.size(), c.bars);
        for (int i = 0; i < c.bars; ++i)
            EXPECT_EQ(bars[i]->geometry(), QRect(62 + i * (c.barWidth + 20), 9, c.barWidth + 20, 283));
    }
    ChartRig fiveIn300(VellChartKinds::DISPLAY_VERTICAL, QSize(300, 300));
    for (int i = 0; i < 5; ++i)
        fiveIn300.add(QString(QChar('A' + i)));
    fiveIn300.forceLayout();
    // A cell is 35 + 20 = 55 wide, so the fifth starts at 62 + 4 · 55 = 282 and ends at 282 + 55 −
    // 1 = 336, past the chart's last column at 299.
    EXPECT_EQ(fiveIn300.chart->verticalBars()[4]->geometry().right(), 336);
}

TEST(BarChartLayout, VerticalChartWithoutBarsKeepsBarWidthAndDrawsTheGrid)
{
    ChartRig rig(VellChartKinds::DISPLAY_VERTICAL, QSize(400, 300));
    rig.forceLayout();
    // Without bars there is no count to divide the plot by, so the width keeps its earlier value.
    EXPECT_EQ(rig.chart->barWidth(), 32);
    const QImage image = rig.chart->grab().toImage();
    // The comparisons mask with 0xffffff to drop the alpha byte and compare the colour alone.
    const QColor grid(Qt::lightGray);
    // 100 %, 50 % and 0 lines at y 52, 52 + 90 and 52 + 180 from x 52.
    for (int y : {52, 142, 232})
        EXPECT_EQ(image.pixelColor(200, y).rgb() & 0xffffff, grid.rgb() & 0xffffff) << y;
    // A point between the lines at 52 and 142, which shows that the grid colour doesn't fill the
    // plot.
    EXPECT_NE(image.pixelColor(200, 100).rgb() & 0xffffff, grid.rgb() & 0xffffff);
    EXPECT_TRUE(hasDarkPixel(image, QRect(8, 42, 38, 20)));  // "100%"
    EXPECT_FALSE(hasDarkPixel(image, QRect(8, 70, 38, 20))); // nothing between the labels
}

TEST(BarChartLayout, HorizontalRowsStartUnderTheBandsAndTheHeader)
{
    struct Case
    {
        const char *name;
        bool header, markCorrect, quizChart;
        // Rows start at 1; the header adds 36, the to-mark-correct band another 36 and the quiz
        // band 80. So 1 + 36 + 80 = 117, and with both bands asked for 1 + 36 + 36 = 73.
        int questionType, firstRowY;
    };
    const Case cases[] = {
        {"header", true, false, false, 2, 37},
        {"no header", false, false, false, 2, 1},
        {"to-mark-correct band", true, true, false, 2, 73},
        {"quiz band numeric", true, false, true, 2, 117},
        {"quiz band short answer", true, false, true, 3, 117},
        {"quiz chart, multiple answer: no band", true, false, true, 6, 37},
        {"band wins over quiz", true, true, true, 3, 73},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ChartRig rig(VellChartKinds::DISPLAY_HORIZONTAL, QSize(600, 500), c.quizChart);
        rig.chart->m_showHeader = c.header;
        rig.chart->m_questionType = c.questionType;
        if (c.markCorrect)
            rig.chart->showToMakeCorrectHeader();
        rig.add(QStringLiteral("north"), 1);
        rig.add(QStringLiteral("south"), 2);
        rig.forceLayout();
        const auto &rows = rig.chart->horizontalBars();
        EXPECT_EQ(rows[0]->y(), c.firstRowY);
        // Rows follow one another without a gap.
        EXPECT_EQ(rows[1]->y(), c.firstRowY + rows[0]->height());
        EXPECT_GE(rows[0]->height(), 77);
        // The scroll bar's width stays reserved even when the rows fit and it is hidden.
        EXPECT_EQ(rows[0]->width(), 600 - rig.chart->scrollBar()->width());
    }
}

TEST(BarChartLayout, ScrollBarFollowsWhetherRowsFit)
{
    ChartRig fits(VellChartKinds::DISPLAY_HORIZONTAL, QSize(600, 500));
    fits.add(QStringLiteral("a"), 1);
    fits.add(QStringLiteral("b"), 1);
    fits.forceLayout();
    EXPECT_TRUE(fits.chart->scrollBar()->isHidden());
    // An index, so 1 means that both rows are shown.
    EXPECT_EQ(fits.chart->lastBarShown(), 1);

    // The first row would start at 37, not above 80 − 50.
    ChartRig low(VellChartKinds::DISPLAY_HORIZONTAL, QSize(600, 80));
    low.add(QStringLiteral("a"), 1);
    low.forceLayout();
    // 37 is past the limit of 30, so the row is hidden altogether and the scroll bar appears
    // instead.
    EXPECT_TRUE(low.chart->horizontalBars()[0]->isHidden());
    EXPECT_FALSE(low.chart->scrollBar()->isHidden());

    // Switching the scroll bar off wins even though the row still doesn't fit.
    low.chart->m_scrollBarEnabled = false;
    low.forceLayout();
    EXPECT_TRUE(low.chart->scrollBar()->isHidden());
}

TEST(BarChartLayout, AccessibilityKeepsScrolledOffRowsShownFarAbove)
{
    // Declared before the chart, so it is in force while the chart is built and outlives it.
    AccessibilitySwitch accessibility(true);
    // Four rows of at least 77 px need 308 px, more than the 263 px left below y 37, so the chart
    // has to scroll.
    ChartRig rig(VellChartKinds::DISPLAY_HORIZONTAL, QSize(600, 300));
    for (const char *label : {"a", "b", "c", "d"})
        rig.add(QString::fromLatin1(label), 1);
    // The scroll value counts rows, so 1 moves the first row off.
    rig.chart->scrollBar()->setValue(1);
    rig.forceLayout();
    const auto &rows = rig.chart->horizontalBars();
    EXPECT_EQ(rig.chart->firstBarShown(), 1);
    // With accessibility on, a scrolled-off row is moved far above the chart and not hidden, while
    // the next row takes the first place at y 37.
    EXPECT_EQ(rows[0]->y(), -10000);
    EXPECT_FALSE(rows[0]->isHidden());
    EXPECT_EQ(rows[1]->y(), 37);
    EXPECT_FALSE(rig.chart->scrollBar()->isHidden());
    EXPECT_EQ(rig.chart->focusPolicy(), Qt::NoFocus);
}

TEST(BarChartLayout, GradedChartShiftsHeaderButtonsAndShortensRows)
{
    ChartRig rig(VellChartKinds::DISPLAY_HORIZONTAL, QSize(600, 500));
    rig.add(QStringLiteral("a"), 1);
    rig.forceLayout();
    const int sbw = rig.chart->scrollBar()->width();
    const QRect value = rig.chart->sortByValueButton()->geometry();
    const QRect votes = rig.chart->sortByVotesButton()->geometry();
    const int rowLength = rig.chart->barWidth();
    EXPECT_EQ(votes, QRect(600 - sbw - 34, 16, 9, 6));
    EXPECT_EQ(value.size(), QSize(9, 6));
    EXPECT_EQ(rowLength, 600 - sbw - 48);
    EXPECT_FALSE(rig.chart->sortByValueButton()->isHidden());

    rig.chart->setResponseType(clsVellBarChart::RESPONSE_GRADED);
    rig.forceLayout();
    // Both buttons move inwards by 34, which is why the rows below lose 2 · 34 = 68 of their
    // length.
    EXPECT_EQ(rig.chart->sortByValueButton()->geometry(), value.translated(34, 0));
    EXPECT_EQ(rig.chart->sortByVotesButton()->geometry(), votes.translated(-34, 0));
    EXPECT_EQ(rig.chart->barWidth(), rowLength - 68);

    rig.chart->setResponseType(clsVellBarChart::RESPONSE_CONFIDENCE);
    rig.forceLayout();
    EXPECT_TRUE(rig.chart->sortByValueButton()->isHidden());
    EXPECT_TRUE(rig.chart->sortByVotesButton()->isHidden());
}

TEST(BarChartLayout, BandsMoveTheSortButtonsAndPlaceTheOverviewButton)
{
    ChartRig banded(VellChartKinds::DISPLAY_HORIZONTAL, QSize(600, 500));
    banded.chart->showToMakeCorrectHeader();
    banded.forceLayout();
    // The buttons shift with the rows: 16 + 36 = 52 under this band and 16 + 80 = 96 under the
    // quiz band.
    EXPECT_EQ(banded.chart->sortByVotesButton()->y(), 52);
    EXPECT_FALSE(banded.chart->resultsOverviewButton()->isHidden());
    EXPECT_EQ(banded.chart->resultsOverviewButton()->geometry().size(), QSize(59, 11));
    EXPECT_EQ(banded.chart->resultsOverviewButton()->y(), 14);
    EXPECT_GT(banded.chart->resultsOverviewButton()->x(), 20);

    ChartRig quiz(VellChartKinds::DISPLAY_HORIZONTAL, QSize(600, 500), true);
    quiz.chart->m_questionType = 3;
    quiz.forceLayout();
    EXPECT_EQ(quiz.chart->sortByVotesButton()->y(), 96);
    EXPECT_TRUE(quiz.chart->resultsOverviewButton()->isHidden());
}

TEST(BarChartLayout, HorizontalPaintingDrawsHeaderBandAndBackground)
{
    ChartRig rig(VellChartKinds::DISPLAY_HORIZONTAL, QSize(600, 300));
    rig.chart->setBackgroundColor(QColor(0x12, 0x34, 0x56));
    rig.chart->showToMakeCorrectHeader();
    const QImage image = rig.chart->grab().toImage();
    const QColor banner = barThemeColor("barchart/horizontal/banner/brush");
    const QColor header = barThemeColor("barchart/response/count/header/background");
    // With no rows added, y 4 lies in the band, y 40 in the header that starts below its 36 px,
    // and y 200 on the bare background.
    EXPECT_EQ(image.pixelColor(300, 4).rgb(), banner.rgb());
    EXPECT_EQ(image.pixelColor(300, 40).rgb(), header.rgb());
    EXPECT_EQ(image.pixelColor(300, 200).rgb(), QColor(0x12, 0x34, 0x56).rgb());
    EXPECT_TRUE(hasDarkPixel(image, QRect(20, 45, 72, 22))); // "Response"
    // The whole word, also where it is wider than its 72 px column: its end
    // is ink, not cut off.
    const int word =
        QFontMetrics(QFont(QStringLiteral("Open Sans"), 13, 600)).horizontalAdvance(QStringLiteral("Response"));
    // Guards the next check: the strip searched starts 74 px into the word, so a narrower word
    // would leave little or nothing to search.
    ASSERT_GT(word, 76);
    EXPECT_TRUE(hasDarkPixel(image, QRect(20 + 74, 45, word - 74, 22)));
}

TEST(BarChartLayout, SetChartTypeResetsBarsAndSortOrderOnlyOnAChange)
{
    ChartRig rig(VellChartKinds::DISPLAY_HORIZONTAL);
    rig.add(QStringLiteral("a"), 1);
    rig.chart->sortByVotesButton()->click();
    ASSERT_EQ(rig.chart->sortOrder(), clsQuestionGrade::SORT_COUNT_DESCENDING);
    // Setting the same type again returns false and keeps the rows.
    EXPECT_FALSE(rig.chart->setChartType(VellChartKinds::DISPLAY_HORIZONTAL));
    EXPECT_EQ(rig.chart->getTotalBarCount(), 1);

    ASSERT_TRUE(rig.chart->setChartType(VellChartKinds::DISPLAY_VERTICAL));
    EXPECT_EQ(rig.chart->getTotalBarCount(), 0);
    EXPECT_TRUE(rig.chart->scrollBar()->isHidden());
    EXPECT_TRUE(rig.chart->sortByVotesButton()->isHidden());
    // Going to vertical drops the bars but keeps the sort order; it is the return to horizontal
    // that resets it to arrival.
    EXPECT_EQ(rig.chart->sortOrder(), clsQuestionGrade::SORT_COUNT_DESCENDING);

    // Created before the change back, to show that the sort order is reset without a signal.
    QSignalSpy sortSpy(rig.chart.get(), &clsVellBarChart::on_sortOrderChanged);
    ASSERT_TRUE(rig.chart->setChartType(VellChartKinds::DISPLAY_HORIZONTAL));
    EXPECT_EQ(rig.chart->sortOrder(), clsQuestionGrade::SORT_ARRIVAL_ASCENDING);
    EXPECT_EQ(rig.chart->sortByVotesButton()->tristate(), clsSvgActionButton::TRISTATE_NORMAL);
    EXPECT_FALSE(rig.chart->scrollBar()->isHidden());
    // The scroll bar is shown again but has nothing to scroll, as the chart is empty.
    EXPECT_EQ(rig.chart->scrollBar()->maximum(), 0);
    EXPECT_EQ(sortSpy.count(), 0);
}

TEST(BarChartLayout, NoTopLabelRowsAreCompactUnderTheHeader)
{
    ChartRig rig(VellChartKinds::DISPLAY_HORIZONTAL_NO_TOP_LABEL, QSize(400, 200));
    rig.add(QStringLiteral("ConfidencePercentBar"), 1);
    rig.add(QStringLiteral("second"), 2);
    rig.forceLayout();
    const auto &rows = rig.chart->horizontalBarsNoTopLabel();
    // Compact rows are 22 high, so the second starts at 37 + 22 = 59; the bar itself takes 10 of
    // that height.
    EXPECT_EQ(rows[0]->geometry(), QRect(0, 37, 400 - rig.chart->scrollBar()->width(), 22));
    EXPECT_EQ(rows[1]->y(), 59);
    EXPECT_EQ(rig.chart->barHeight(), 10);
    EXPECT_FALSE(rig.chart->sortByValueButton()->isHidden());
    EXPECT_EQ(rig.chart->getBarCount(true), 2);
}

} // namespace
