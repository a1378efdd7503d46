/*
 * Turns a widget size into positions for bars, scroll bar and buttons, and paints the grid, bands
 * and header around them. A horizontal pass places the buttons and scroll bar, lets beginRowPass
 * choose the first row from the scroll value, stacks the rows, and then decides whether the scroll
 * bar is needed. The scroll value is a row index, not a pixel offset. Painting reuses the sizes
 * and flags the layout works with, so band heights and their order of priority must stay the same
 * in both.
 */
#include "ui/customcontrols/clsVellBarChart.h"

#include "ui/customcontrols/clsVellBarChartBarSupport.h"
#include "ui/customcontrols/clsVellBarChartHorizontalBar.h"
#include "ui/customcontrols/clsVellBarChartHorizontalBarNoTopLabel.h"
#include "ui/customcontrols/clsVellBarChartVerticalBar.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

// The chart's three layouts: where the bars, bands and buttons go for a size,
// and what the chart paints around its bars.

namespace {

// Vertical plot: the grid starts right of the percent labels, the bars 10 px further.
constexpr int kChartGridLeft =
    clsVellBarChart::MARGIN_LEFT + clsVellBarChart::SIZE_PCT_LABEL_WIDTH + clsVellBarChart::MARGIN_POST_PCT_LABEL;
constexpr int kChartBarsLeft = kChartGridLeft + clsVellBarChart::MARGIN_POST_PCT_LINE;
// Taken off the widget height to get the plot height: a 420 px high chart has a 300 px plot.
constexpr int kChartVerticalReservedHeight = 120;
constexpr int kChartVerticalCellTop = 9;
constexpr int kChartVerticalCellBottomMargin = 17;
constexpr int kChartMinVerticalBarWidth = 35;
// The plot is at least this wide per bar, less one gap.
constexpr int kChartMinVerticalBarPitch = 40;

// Horizontal bands (heights include their bottom line).
constexpr int kChartMarkCorrectBand = 36;
constexpr int kChartQuizInfoBand = 80;
constexpr int kChartHeaderRow = 36;
// The graded shifts and the shortening apply only for RESPONSE_GRADED; text and buttons move by
// slightly different amounts.
constexpr int kChartGradedTextShift = 37;
constexpr int kChartGradedButtonShift = 34;
constexpr int kChartGradedRowShortening = 68;
constexpr int kChartMinRowLength = 60;
constexpr int kChartRowTextInset = 116;
constexpr int kChartMinRowHeight = 77;
constexpr int kChartRowsBottomReserve = 50;
// Negative on purpose: scrollToBar takes a row with y below 0 as not placed on screen.
constexpr int kChartOffScreenY = -10000;

QColor chartColor(const char *key)
{
    return clsVellBarChartBarSupport::themeColor(QString::fromLatin1(key));
}

// One pass over the rows of a horizontal layout: rows before the first shown
// or from limitY down are left off screen (kept far above in the
// accessibility mode, for screen readers), the others stacked from top.
struct ChartRowPass
{
    int width;
    int top;
    // Compared with a row's top edge, not its bottom, so the last shown row may run past it.
    int limitY;
    int textWidth;
    // Applies to shown rows only; rows parked off screen keep their plain requiredHeight.
    int minHeight;
    int firstShown;
};

// Works for both row classes, which need only requiredHeight(int) besides the QWidget calls.
// Returns the y just below the last shown row, or pass.top if none was placed; lastShown is then
// left as it was.
template <class Row>
int chartPlaceRows(const QList<Row *> &rows, const ChartRowPass &pass, int &lastShown, bool &leftOff)
{
    int y = pass.top;
    leftOff = false;
    for (int i = 0; i < rows.size(); ++i) {
        Row *row = rows[i];
        if (!row)
            continue;
        // With top 37, limitY 250 and rows 77 high, rows start at 37, 114 and 191; the next would
        // start at 268, so it is left off and 268 is returned.
        if (i < pass.firstShown || y >= pass.limitY) {
            if (globalAccessibility) {
                row->setGeometry(0, kChartOffScreenY, pass.width, row->requiredHeight(pass.textWidth));
                row->show();
            } else {
                row->hide();
            }
            // Set for rows above the first shown as well, so the scroll bar stays when the user
            // has scrolled to the last row.
            leftOff = true;
            continue;
        }
        const int height = std::max(row->requiredHeight(pass.textWidth), pass.minHeight);
        row->setGeometry(0, y, pass.width, height);
        row->show();
        y += height;
        lastShown = i;
    }
    return y;
}

} // namespace

// ---- Vertical layout

void clsVellBarChart::recalcSizesVertical(QSize size)
{
    const int n = static_cast<int>(m_verticalBars.size());
    m_chartWidth = size.width() - kChartBarsLeft;
    m_barHeight = size.height() - kChartVerticalReservedHeight;
    m_barCount = n;
    // Ten bars make the plot at least 400 px less one gap, even if the widget is narrower.
    m_chartWidth = std::max(m_chartWidth, kChartMinVerticalBarPitch * n - MARGIN_INTER_BAR);
    // Leaves before the division by n below; the plot size is already set, so the empty grid can
    // still be painted.
    if (n == 0)
        return;
    // Each bar gives up one gap from its share of the plot. Integer division drops the remainder,
    // and the minimum width wins when the share is smaller.
    m_barWidth = std::max(kChartMinVerticalBarWidth, (m_chartWidth - MARGIN_INTER_BAR * n) / n);
    for (int i = 0; i < n; ++i) {
        // A null entry is skipped but its slot stays empty, since positions come from the index.
        if (clsVellBarChartVerticalBar *bar = m_verticalBars[i]) {
            // The cell includes the gap after the bar, so neighbouring cells touch and leave no
            // strip between them.
            bar->setGeometry(kChartBarsLeft + i * (m_barWidth + MARGIN_INTER_BAR), kChartVerticalCellTop,
                             m_barWidth + MARGIN_INTER_BAR, size.height() - kChartVerticalCellBottomMargin);
        }
    }
}

// Relies on m_chartWidth and m_barHeight from recalcSizesVertical, which has to run first for the
// current size.
void clsVellBarChart::paintVertical(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(m_gridPen);
    // For a 300 px plot the lines lie 0, 150 and 300 px below MARGIN_TOP; labels below are matched
    // to them by index.
    const std::array<int, 3> lines{MARGIN_TOP, MARGIN_TOP + m_barHeight / 2, MARGIN_TOP + m_barHeight};
    for (int y : lines)
        painter.drawLine(kChartGridLeft, y, kChartGridLeft + m_chartWidth, y);
    painter.setFont(m_percentLabelFont);
    painter.setPen(m_percentLabelPen);
    const std::array<const char *, 3> labels{"100%", "50%", "0"};
    for (size_t i = 0; i < lines.size(); ++i) {
        painter.drawText(QRect(MARGIN_LEFT, lines[i] - 10, SIZE_PCT_LABEL_WIDTH, SIZE_PCT_LABEL_HEIGHT),
                         Qt::AlignRight | Qt::AlignVCenter, QString::fromLatin1(labels[i]));
    }
}

// ---- Horizontal layouts

bool clsVellBarChart::isQuizInfoShown() const
{
    return m_isQuizChart
           && (m_questionType == clsQuestionTypes::POLL_QUESTION_NUMERIC
               || m_questionType == clsQuestionTypes::POLL_QUESTION_SA);
}

// Top of the first row under the bands and the header.
int clsVellBarChart::rowsTop(bool withQuizInfo) const
{
    int top = 0;
    if (m_showToMakeCorrectHeader)
        top = kChartMarkCorrectBand;
    else if (withQuizInfo)
        top = kChartQuizInfoBand;
    return top + (m_showHeader ? kChartHeaderRow + 1 : 1);
}

void clsVellBarChart::placeScrollBar(int width, int height, int top)
{
    const int sbw = m_scrollBar.width();
    m_scrollBar.setGeometry(width - sbw, top, sbw, height - top);
}

void clsVellBarChart::showScrollBar(bool wanted)
{
    // The two are equal exactly when the state has to change, so setVisible is not called
    // needlessly. isHidden reports the scroll bar's own state even while the chart itself is not
    // visible.
    if (wanted == m_scrollBar.isHidden())
        m_scrollBar.setVisible(wanted);
}

// False without rows (the scroll bar is hidden then); else the first row shown.
bool clsVellBarChart::beginRowPass(int n)
{
    if (n == 0) {
        if (!m_scrollBar.isHidden())
            m_scrollBar.hide();
        return false;
    }
    const int v = m_scrollBarEnabled ? m_scrollBar.value() : 0;
    // Clamps a value left over from a longer list: with 5 rows, a value of 9 starts at row 4.
    m_firstBarShown = (n < 2 || v <= 0) ? 0 : std::min(v, n - 1);
    return true;
}

void clsVellBarChart::recalcSizesHorizontal(QSize size, bool)
{
    const int W = size.width();
    const int H = size.height();
    const int n = static_cast<int>(m_horizontalBars.size());
    // Emitted only when the count changes, since this pass also runs on every scroll step;
    // m_barCount is updated first so that receivers see the new count.
    if (n != m_barCount) {
        m_barCount = n;
        emit on_barCountUpdated(n);
    }
    const bool sortShown = m_responseType != RESPONSE_CONFIDENCE;
    m_sortByValueButton->setVisibility(sortShown);
    m_sortByVotesButton->setVisibility(sortShown);
    adjustSortControlPositions();

    const int sbw = m_scrollBar.width();
    // Used as a 0 or 1 factor, so the graded shortening drops out for other response types.
    const int graded = m_responseType == RESPONSE_GRADED ? 1 : 0;
    const bool quizInfo = isQuizInfoShown();
    m_barWidth =
        std::max(kChartMinRowLength, W - sbw - (MARGIN_HLEFT + MARGIN_HRIGHT) - kChartGradedRowShortening * graded);
    m_barHeight = SIZE_BAR_HEIGHT;
    // The scroll bar starts at 37 px with the mark-correct band, 81 with the quiz info and 15
    // otherwise.
    if (m_scrollBarEnabled)
        placeScrollBar(W, H, (m_showToMakeCorrectHeader ? 22 : quizInfo ? 66 : 0) + 15);
    if (!beginRowPass(n))
        return;

    bool leftOff = false;
    // The rows always leave the scroll bar's width free, even while it is hidden, so their width
    // does not jump when it appears.
    const ChartRowPass pass{W - sbw,
                            rowsTop(quizInfo),
                            H - kChartRowsBottomReserve,
                            m_barWidth - kChartRowTextInset,
                            kChartMinRowHeight,
                            m_firstBarShown};
    const int y = chartPlaceRows(m_horizontalBars, pass, m_lastBarShown, leftOff);
    // A row may start above the limit and still end below the widget: with H 300, a 77 px row at
    // 240 ends at 317, so y is tested as well as leftOff.
    showScrollBar(m_scrollBarEnabled && (leftOff || y > H));
}

void clsVellBarChart::recalcSizesHorizontalNoTopLabel(QSize size, bool)
{
    const int W = size.width();
    const int H = size.height();
    const int n = static_cast<int>(m_horizontalBarsNoTopLabel.size());
    m_barCount = n;
    m_sortByValueButton->setVisibility(true);
    m_sortByVotesButton->setVisibility(true);
    adjustSortControlPositions();

    const int sbw = m_scrollBar.width();
    m_barWidth = std::max(kChartMinRowLength, W - sbw);
    m_barHeight = SIZE_BAR_HEIGHT_SHORT;
    if (m_scrollBarEnabled)
        placeScrollBar(W, H, kChartHeaderRow + 1);
    if (!beginRowPass(n))
        return;

    bool leftOff = false;
    // Unlike the full layout, rows may start anywhere above the bottom edge, and no quiz info band
    // is reserved.
    const ChartRowPass pass{W - sbw,
                            rowsTop(false),
                            H,
                            m_barWidth - kChartRowTextInset,
                            clsVellBarChartHorizontalBarNoTopLabel::ROW_HEIGHT,
                            m_firstBarShown};
    const int y = chartPlaceRows(m_horizontalBarsNoTopLabel, pass, m_lastBarShown, leftOff);
    showScrollBar(m_scrollBarEnabled && (leftOff || y > H));
}

void clsVellBarChart::paintHorizontal(QPaintEvent *)
{
    const int W = width();
    const int sbw = m_scrollBar.width();
    const int graded = m_responseType == RESPONSE_GRADED ? 1 : 0;
    const QColor linePen = chartColor("barchart/horizontal/pen");
    const QColor headerBrush = chartColor("barchart/response/count/header/background");

    QPainter painter(this);
    painter.setFont(m_headerFont);
    painter.setBrush(headerBrush);
    painter.setPen(Qt::NoPen);
    painter.setPen(linePen);
    if (m_showTopLine)
        painter.drawLine(0, 0, W, 0);

    int top = 0;
    if (m_showToMakeCorrectHeader) {
        painter.setFont(m_bannerFont);
        painter.setBrush(chartColor("barchart/horizontal/banner/brush"));
        painter.drawRect(0, 0, W - 1, kChartMarkCorrectBand - 1);
        painter.setPen(linePen);
        painter.drawLine(0, 0, W, 0);
        painter.drawLine(0, kChartMarkCorrectBand, W, kChartMarkCorrectBand);
        painter.setPen(Qt::black);
        painter.drawText(
            QRect(graded ? 57 : 20, MARGIN_HBAR_HEADER_TOP, m_markCorrectTextWidth, SIZE_HBAR_HEADER_TEXT_HEIGHT),
            Qt::AlignLeft | Qt::AlignTop, TEXT_HEADER_TO_MARK_CORRECT);
        // The header row and everything below it are drawn from this offset.
        top = kChartMarkCorrectBand;
    } else if (m_displayType == VellChartKinds::DISPLAY_HORIZONTAL && isQuizInfoShown()) {
        // Limited to DISPLAY_HORIZONTAL because the no-top-label chart is painted here too, and
        // its rows leave no space for this band.
        painter.setFont(m_quizInfoFont);
        painter.setPen(linePen);
        painter.drawLine(0, 0, W, 0);
        painter.drawLine(0, kChartQuizInfoBand, W, kChartQuizInfoBand);
        painter.setPen(QColor(0x66, 0x66, 0x66));
        painter.drawText(QRect(20, MARGIN_HBAR_HEADER_TOP, W - 24, SIZE_HBAR_QUIZ_INFO_HEADER_TEXT_HEIGHT),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, TEXT_HEADER_QUIZ_INFO);
        top = kChartQuizInfoBand;
    }

    if (!m_showHeader)
        return;
    painter.setFont(m_headerFont);
    painter.setBrush(headerBrush);
    painter.setPen(Qt::NoPen);
    painter.drawRect(0, top, W - 1, kChartHeaderRow - 1);
    // Filled before the lines are drawn, otherwise it would cover the divider under the header.
    if (m_hasBackgroundColor) {
        painter.setBrush(m_backgroundColor);
        painter.drawRect(0, top + kChartHeaderRow, W, height() - (top + kChartHeaderRow));
    }
    QPen pen(linePen);
    // Only the upper line can be bold; the width goes back to 1 for the divider.
    pen.setWidth(m_boldHeaderLine ? 3 : 1);
    painter.setPen(pen);
    painter.drawLine(0, top, W, top);
    pen.setWidth(1);
    painter.setPen(pen);
    painter.drawLine(0, top + kChartHeaderRow, W, top + kChartHeaderRow);
    painter.setPen(Qt::black);
    // The header font follows the display scaling, so the word may need more
    // than the fixed width; the sort button already sits after the whole word.
    painter.drawText(QRect(20 + kChartGradedTextShift * graded, top + MARGIN_HBAR_HEADER_TOP,
                           std::max(int(SIZE_HBAR_HEADER_TEXT_RESPONSE_WIDTH), m_responseHeaderTextWidth),
                           SIZE_HBAR_HEADER_TEXT_HEIGHT),
                     Qt::AlignLeft | Qt::AlignTop, TEXT_HEADER_RESPONSES);
    // Placed from the right edge, clear of the scroll bar: with W 800 and a 16 px scroll bar it
    // starts at 674, or at 637 when graded.
    painter.drawText(QRect(W - sbw - 110 - kChartGradedTextShift * graded, top + MARGIN_HBAR_HEADER_TOP,
                           SIZE_HBAR_HEADER_TEXT_COUNT_WIDTH, SIZE_HBAR_HEADER_TEXT_HEIGHT),
                     Qt::AlignRight | Qt::AlignTop, TEXT_HEADER_COUNT);
}

void clsVellBarChart::paintHorizontalNoTopLabel(QPaintEvent *e)
{
    paintHorizontal(e);
}

void clsVellBarChart::adjustSortControlPositions()
{
    const int g34 = m_responseType == RESPONSE_GRADED ? kChartGradedButtonShift : 0;
    const bool quizInfo = isQuizInfoShown();
    int sortTop = 16;
    if (quizInfo || m_showToMakeCorrectHeader) {
        m_resultsOverviewButton->setGeometry(m_markCorrectTextWidth + 20 + g34, 14, SIZE_RESULTS_OVERVIEW_BTN_WIDTH,
                                             SIZE_RESULTS_OVERVIEW_BTN_HEIGHT);
        // Keeps the buttons 16 px into the header row: 36 + 16 is 52 under the mark-correct band,
        // 80 + 16 is 96 under the quiz info.
        sortTop = m_showToMakeCorrectHeader ? 52 : quizInfo ? 96 : 30;
    }
    if (m_showHeader) {
        m_sortByValueButton->setGeometry(m_responseHeaderTextWidth + 32 + g34, sortTop, SIZE_SORT_BTN_WIDTH,
                                         SIZE_SORT_BTN_HEIGHT);
        // Uses the widget's current width(), not the size handed to the layout, so the two must
        // match when this is called.
        m_sortByVotesButton->setGeometry(width() - m_scrollBar.width() - 34 - g34, sortTop, SIZE_SORT_BTN_WIDTH,
                                         SIZE_SORT_BTN_HEIGHT);
    }
}
