/*
 * Checks a compact answer row without a label above it: how wide its filled part is, which theme
 * colour the fill takes, and which signals hovering and mouse releases produce. CompactRow sets up
 * a chart with one record and fetches the row the chart made for it. The tests then read the row's
 * numbers, compare pixels of a grab, or send it events. Response type and value sum live in the
 * chart, grade and preference in the record, and the row draws on both.
 */
#include <gtest/gtest.h>

#include <QHoverEvent>
#include <QImage>
#include <QSignalSpy>

#include "ui/barchart/ChartRig.h"
#include "ui/charts/BarChartRig.h"

namespace {

struct CompactRow
{
    CompactRow(int count, int sum, int responseType = clsVellBarChart::RESPONSE_UNGRADED, bool isOther = false)
        : rig(VellChartKinds::DISPLAY_HORIZONTAL_NO_TOP_LABEL, QSize(300, 100))
    {
        rig.chart->m_scrollBarEnabled = false;
        rig.chart->setResponseType(static_cast<clsVellBarChart::RESPONSE_t>(responseType));
        data = rig.add(QStringLiteral("ConfidencePercentBar"), count, isOther);
        rig.chart->setBarValueSum(sum);
        row = rig.chart->horizontalBarsNoTopLabel()[0];
        // At 200 px each percent is 2 px of fill, so expected widths can be checked by eye.
        row->setGeometry(0, 0, 200, 22);
    }
    ChartRig rig;
    clsVellBarData *data = nullptr;
    clsVellBarChartHorizontalBarNoTopLabel *row = nullptr;
};

TEST(NoTopLabelBar, FillIsTheRoundedShareOfTheTrack)
{
    struct Case
    {
        int count, sum, responseType, fill;
    };
    // The percentage is rounded before it is applied: 2 of 3 is 66.7, taken as 67, hence 134 px
    // and not 133. Graded rows lose 37 px at both ends, so 50 % of the remaining 126 px is 63.
    const Case cases[] = {
        {1, 3, 0, 66},  // 33 % of 200
        {2, 3, 0, 134}, // 67 %
        {3, 3, 0, 200}, // 100 %
        {2, 0, 0, 0},   // no sum: empty track
        {1, 2, 1, 63},  // 50 % of 200 − 2·37
    };
    for (const Case &c : cases) {
        CompactRow row(c.count, c.sum, c.responseType);
        EXPECT_EQ(row.row->filledWidth(), c.fill) << c.count << "/" << c.sum << " type " << c.responseType;
        EXPECT_EQ(row.row->trackIndent(), c.responseType == 1 ? 37 : 0);
    }
    CompactRow any(1, 3);
    for (int width : {-5, 0, 500})
        EXPECT_EQ(any.row->requiredHeight(width), 22);
}

TEST(NoTopLabelBar, FillColourFollowsResponseTypeAndGrade)
{
    struct Case
    {
        int responseType;
        clsVellBarData::GRADESELECTION_t grade;
        const char *key;
    };
    // For types 2 and 3 the response type decides the colour although the record is graded
    // correct.
    const Case cases[] = {
        {0, clsVellBarData::SELECTION_UNGRADED, "barchart/notoplabel/ungraded"},
        {1, clsVellBarData::SELECTION_CORRECT, "barchart/graded/correct"},
        {1, clsVellBarData::SELECTION_INCORRECT, "barchart/graded/incorrect"},
        {0, clsVellBarData::SELECTION_PARTIALLY_CORRECT, "barchart/graded/partially/correct"},
        {2, clsVellBarData::SELECTION_CORRECT, "barchart/anon"},
        {3, clsVellBarData::SELECTION_CORRECT, "barchart/horizontal/notoplabel/brush"},
    };
    for (const Case &c : cases) {
        // 3 of 3 fills the track, so the point sampled 20 px past the indent is sure to lie in the
        // fill.
        CompactRow row(3, 3, c.responseType);
        row.data->m_selection = c.grade;
        const QImage image = row.row->grab().toImage();
        const int x = row.row->trackIndent() + 20;
        EXPECT_EQ(image.pixelColor(x, 9).rgb() & 0xffffff, barThemeColor(c.key).rgb() & 0xffffff) << c.key;
    }
    CompactRow other(3, 3, 0, true);
    const QImage image = other.row->grab().toImage();
    EXPECT_TRUE(pixelsOfColour(image, barThemeColor("barchart/notoplabel/ungraded")).isNull());
    EXPECT_TRUE(pixelsOfColour(image, barThemeColor("barchart/horizontal/notoplabel/brush")).isNull());
}

TEST(NoTopLabelBar, HoverAndReleaseReports)
{
    CompactRow row(1, 3);
    QSignalSpy hovering(row.row, &clsVellBarChartHorizontalBarNoTopLabel::on_hovering);
    QSignalSpy click(row.row, &clsVellBarChartHorizontalBarNoTopLabel::on_click);
    QSignalSpy best(row.row, &clsVellBarChartHorizontalBarNoTopLabel::on_toggleBest);
    QHoverEvent move(QEvent::HoverMove, QPointF(5, 5), QPointF(5, 5), QPointF(4, 4));
    QCoreApplication::sendEvent(row.row, &move);
    EXPECT_TRUE(row.row->isHovered());
    // A second move over a row already hovered must not report again.
    QCoreApplication::sendEvent(row.row, &move);
    EXPECT_EQ(hovering.count(), 1);
    // The chart keeps no highlight of compact rows.
    EXPECT_EQ(row.rig.chart->getCurrentBarIndex(), -1);

    sendMouse(row.row, QEvent::MouseButtonRelease, row.row->bestBadgeRect().center());
    EXPECT_EQ(click.count(), 1); // never made preferred: a plain click
    // A correct answer that is explicitly not preferred turns the same spot into the toggle.
    row.data->setCorrect();
    row.data->setPreferred(clsVellBarData::PREFERRED_NOT);
    sendMouse(row.row, QEvent::MouseButtonRelease, row.row->bestBadgeRect().center());
    EXPECT_EQ(best.count(), 1);

    // With grading disabled a release is ignored, so the count stays at 1.
    row.rig.chart->disableGrading();
    sendMouse(row.row, QEvent::MouseButtonRelease, QPointF(5, 5));
    EXPECT_EQ(click.count(), 1);
}

} // namespace
