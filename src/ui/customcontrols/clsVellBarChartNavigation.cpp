/*
 * Handles scrolling by whole rows, the two sort buttons, the tab order of the bars and the
 * highlighted bar. A scroll step reruns the horizontal layout, which refreshes the range of shown
 * rows that scrollToBar tests. Sort clicks turn button states into an order and emit it, while
 * deconstructSortValue sets the buttons from m_sortOrder. Mouse hover and keyboard share
 * m_selectedBarIndex: the hover handlers write it, and the keyboard methods start from it.
 */
#include "ui/customcontrols/clsVellBarChart.h"

#include "ui/customcontrols/clsVellBarChartHorizontalBar.h"
#include "ui/customcontrols/clsVellBarChartHorizontalBarNoTopLabel.h"
#include "ui/customcontrols/clsVellBarChartVerticalBar.h"
#include "util/qxlog.h"

#include <QAccessible>
#include <QWheelEvent>

#include <algorithm>
#include <array>

// Scrolling, the sort buttons, the focus chain, the keyboard highlight and hover.

namespace {

// Sort order → states of the value and the votes button.
struct ChartSortStates
{
    clsQuestionGrade::SORT_t order;
    clsSvgActionButton::TRISTATE_t value;
    clsSvgActionButton::TRISTATE_t votes;
};

// At most one button differs from TRISTATE_NORMAL in a row. The first three orders look the same
// on the buttons, so they cannot be told apart by rebuildSortValue, which reads two normal buttons
// as SORT_ARRIVAL_ASCENDING.
constexpr std::array<ChartSortStates, 7> kChartSortStates{{
    {clsQuestionGrade::SORT_ARRIVAL_DESCENDING, clsSvgActionButton::TRISTATE_NORMAL,
     clsSvgActionButton::TRISTATE_NORMAL},
    {clsQuestionGrade::SORT_ARRIVAL_ASCENDING, clsSvgActionButton::TRISTATE_NORMAL,
     clsSvgActionButton::TRISTATE_NORMAL},
    {clsQuestionGrade::SORT_GRADE_THEN_ARRIVAL, clsSvgActionButton::TRISTATE_NORMAL,
     clsSvgActionButton::TRISTATE_NORMAL},
    {clsQuestionGrade::SORT_RESPONSE_ASCENDING, clsSvgActionButton::TRISTATE_ACTIVE,
     clsSvgActionButton::TRISTATE_NORMAL},
    {clsQuestionGrade::SORT_RESPONSE_DESCENDING, clsSvgActionButton::TRISTATE_DISABLED,
     clsSvgActionButton::TRISTATE_NORMAL},
    {clsQuestionGrade::SORT_COUNT_DESCENDING, clsSvgActionButton::TRISTATE_NORMAL,
     clsSvgActionButton::TRISTATE_DISABLED},
    {clsQuestionGrade::SORT_COUNT_ASCENDING, clsSvgActionButton::TRISTATE_NORMAL, clsSvgActionButton::TRISTATE_ACTIVE},
}};

// Links the bars from `from` on after `previous`.
template <class Bar>
void chartChainTabOrder(QWidget *previous, const QList<Bar *> &bars, int from = 0)
{
    for (int i = from; i < bars.size(); ++i) {
        Bar *bar = bars[i];
        if (!bar)
            continue;
        // Each link starts at the last bar that exists, so a null entry does not break the chain.
        QWidget::setTabOrder(previous, bar);
        previous = bar;
    }
}

} // namespace

// ---- Scrolling

void clsVellBarChart::wheelEvent(QWheelEvent *e)
{
    const int delta = e->angleDelta().y();
    if (delta != 0 && !m_scrollBar.isHidden()) {
        qCDebug(qxCategory) << "wheelEvent->angleDelta()=" << delta;
        const int v = m_scrollBar.value();
        // Moves one row per event, whatever the size of the delta. Up from 5 gives 4 and up from 0
        // stays at 0; down stops at the maximum.
        const int next = delta > 0 ? std::max(v, 1) - 1 : std::min(v + 1, m_scrollBar.maximum());
        if (next != v)
            m_scrollBar.setValue(next);
    }
    // Accepted even at either end or without a scroll bar, so the wheel does not go on to scroll a
    // parent widget.
    e->accept();
}

void clsVellBarChart::handleScrollValueChanged(int scrollValue)
{
    qCDebug(qxCategory) << "handleScrollValueChanged" << scrollValue;
    if (m_displayType != VellChartKinds::DISPLAY_HORIZONTAL)
        return;
    qCDebug(qxCategory) << "handleScrollValueChanged"
                        << "recalc size:" << size() << "framesize:" << frameGeometry().size();
    // The layout reads the scroll bar's value itself, so scrollValue serves only for the log.
    recalcSizesHorizontal(size(), false);
}

void clsVellBarChart::scrollToBar(clsVellBarChartHorizontalBar *bar)
{
    if (!bar || m_displayType != VellChartKinds::DISPLAY_HORIZONTAL)
        return;
    const int i = static_cast<int>(m_horizontalBars.indexOf(bar));
    if (i < 0) {
        qCWarning(qxCategory) << "scrollToBar: bar not found in chart";
        return;
    }
    const int y = bar->y();
    qCDebug(qxCategory) << "scrollToBar: barIndex=" << i << "m_firstBarShown=" << m_firstBarShown
                        << "m_lastBarShown=" << m_lastBarShown << "bar y=" << y;
    // Rows parked for screen readers sit far above the chart and fail this test.
    const bool placedOnScreen = y >= 0 && y <= 5000;
    // Needed besides the position, because a row that was merely hidden keeps the geometry of its
    // last placement and may still have a plausible y.
    const bool inWindow = i >= m_firstBarShown && i <= m_lastBarShown;
    if (placedOnScreen && inWindow) {
        qCDebug(qxCategory) << "scrollToBar: bar is already visible on screen";
        return;
    }
    // The three branches differ only in what they log; the scroll itself is the same for each.
    if (i > m_lastBarShown) {
        qCDebug(qxCategory) << "scrollToBar: scrolling down to show bar" << i;
    } else if (i < m_firstBarShown) {
        qCDebug(qxCategory) << "scrollToBar: scrolling up to show bar" << i;
    } else {
        qCDebug(qxCategory) << "scrollToBar: bar is off-screen, scrolling to" << i;
    }
    // The value is a row index, so the bar becomes the top row: with rows 3 to 6 shown, asking for
    // row 8 starts the next layout at row 8, provided the scroll bar's maximum allows it.
    m_scrollBar.setValue(i);
}

// ---- Sorting

void clsVellBarChart::cycleSortButtons(clsSvgActionButton *clicked, clsSvgActionButton *other)
{
    switch (clicked->tristate()) {
    case clsSvgActionButton::TRISTATE_NORMAL:
        clicked->setTristate(clsSvgActionButton::TRISTATE_DISABLED);
        break;
    case clsSvgActionButton::TRISTATE_DISABLED:
        clicked->setTristate(clsSvgActionButton::TRISTATE_ACTIVE);
        break;
    case clsSvgActionButton::TRISTATE_ACTIVE:
        clicked->setTristate(clsSvgActionButton::TRISTATE_NORMAL);
        break;
    default:
        break;
    }
    // Has to come before rebuildSortValue, which looks at the votes button first: a state left
    // there would outweigh a click on the value button.
    other->setTristate(clsSvgActionButton::TRISTATE_NORMAL);
    const clsQuestionGrade::SORT_t order = rebuildSortValue();
    // m_sortOrder is set before the signal, so a receiver that reads it back finds the new order.
    if (order != m_sortOrder) {
        m_sortOrder = order;
        emit on_sortOrderChanged(order);
    }
    updateSortButtonAccessibility();
}

void clsVellBarChart::handleSortByValueClick(bool)
{
    cycleSortButtons(m_sortByValueButton, m_sortByVotesButton);
}

void clsVellBarChart::handleSortByVotesClick(bool)
{
    cycleSortButtons(m_sortByVotesButton, m_sortByValueButton);
}

clsQuestionGrade::SORT_t clsVellBarChart::rebuildSortValue()
{
    const auto votes = m_sortByVotesButton->tristate();
    const auto value = m_sortByValueButton->tristate();
    // The votes button takes precedence; the value button counts only while votes is normal.
    if (votes == clsSvgActionButton::TRISTATE_ACTIVE)
        return clsQuestionGrade::SORT_COUNT_ASCENDING;
    if (votes == clsSvgActionButton::TRISTATE_DISABLED)
        return clsQuestionGrade::SORT_COUNT_DESCENDING;
    if (value == clsSvgActionButton::TRISTATE_DISABLED)
        return clsQuestionGrade::SORT_RESPONSE_DESCENDING;
    if (value == clsSvgActionButton::TRISTATE_ACTIVE)
        return clsQuestionGrade::SORT_RESPONSE_ASCENDING;
    return clsQuestionGrade::SORT_ARRIVAL_ASCENDING;
}

// The reverse of rebuildSortValue: sets the buttons from m_sortOrder and emits no
// on_sortOrderChanged. Outside DISPLAY_HORIZONTAL it hides the buttons and leaves their states
// alone.
void clsVellBarChart::deconstructSortValue()
{
    if (m_displayType != VellChartKinds::DISPLAY_HORIZONTAL) {
        m_sortByValueButton->setVisibility(false);
        m_sortByVotesButton->setVisibility(false);
        m_resultsOverviewButton->setVisibility(false);
        return;
    }
    m_sortByValueButton->setVisibility(true);
    m_sortByVotesButton->setVisibility(true);
    // An order missing from the table leaves both buttons in their previous state.
    for (const ChartSortStates &states : kChartSortStates) {
        if (states.order == m_sortOrder) {
            m_sortByValueButton->setTristate(states.value);
            m_sortByVotesButton->setTristate(states.votes);
        }
    }
    updateSortButtonAccessibility();
}

QString clsVellBarChart::sortStateDescription(clsSvgActionButton::TRISTATE_t state)
{
    switch (state) {
    case clsSvgActionButton::TRISTATE_ACTIVE:
        return QStringLiteral("sorted ascending");
    case clsSvgActionButton::TRISTATE_DISABLED:
        return QStringLiteral("sorted descending");
    default:
        return QStringLiteral("unsorted");
    }
}

void clsVellBarChart::updateSortButtonAccessibility()
{
    m_sortByValueButton->setAccessibleName(
        QStringLiteral("Sort Response column, %1").arg(sortStateDescription(m_sortByValueButton->tristate())));
    m_sortByVotesButton->setAccessibleName(
        QStringLiteral("Sort Count column, %1").arg(sortStateDescription(m_sortByVotesButton->tristate())));
    // The names above are set in any case, so a screen reader started later finds them current;
    // only the change events are skipped while none is active.
    if (!QAccessible::isActive())
        return;
    for (clsSvgActionButton *button : {m_sortByValueButton, m_sortByVotesButton}) {
        QAccessibleEvent event(button, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void clsVellBarChart::handleResultsOverviewClicked(bool checked)
{
    emit on_resultsOverviewClicked(checked);
}

// ---- Focus chain, keyboard highlight and hover

void clsVellBarChart::setupBarTabOrder()
{
    switch (m_displayType) {
    case VellChartKinds::DISPLAY_VERTICAL:
        chartChainTabOrder(m_sortByVotesButton, m_verticalBars);
        break;
    case VellChartKinds::DISPLAY_HORIZONTAL:
        chartChainTabOrder(m_sortByVotesButton, m_horizontalBars);
        break;
    case VellChartKinds::DISPLAY_HORIZONTAL_NO_TOP_LABEL:
        chartChainTabOrder(m_sortByVotesButton, m_horizontalBarsNoTopLabel);
        break;
    default:
        qCDebug(qxCategory) << "setupBarTabOrder: unsupported display type" << m_displayType;
        break;
    }
}

// A refill's rows: those above `first` are the last fill's at their places,
// already linked; a lecture's list linked again row by row at each tally
// held the GUI thread.
void clsVellBarChart::linkTabOrderFrom(int first)
{
    // With first at 3, bar 2 is the anchor and linking starts at bar 3. If first is 0, lies beyond
    // the list or follows a null entry, there is no anchor and the whole chain is linked again.
    QWidget *previous = first > 0 && first <= m_horizontalBars.size() ? m_horizontalBars[first - 1] : nullptr;
    if (!previous) {
        chartChainTabOrder(m_sortByVotesButton, m_horizontalBars);
        return;
    }
    chartChainTabOrder(previous, m_horizontalBars, first);
}

void clsVellBarChart::handleHilightNextResponseOnResultsChart()
{
    const int n = m_barCount;
    const int s = m_selectedBarIndex;
    if (n < 1)
        return;
    // Wraps around: with 5 bars, -1 (no selection) leads to 0, 2 to 3, and 4 back to 0. An index
    // left over from a longer list also restarts at 0.
    const int index = (s >= -1 && s + 1 < n) ? s + 1 : 0;
    // m_barCount dates from the last layout, so the index is checked against the list too before
    // it is used.
    if (m_displayType == VellChartKinds::DISPLAY_HORIZONTAL && index < m_horizontalBars.size()) {
        // Only the highlight is requested; m_selectedBarIndex is moved by the hover handlers,
        // which also clear the former bar.
        m_horizontalBars[index]->setHoverState(true);
    } else if (m_displayType == VellChartKinds::DISPLAY_VERTICAL && index < m_verticalBars.size()) {
        m_verticalBars[index]->setHoverState(true);
    } else {
        qCCritical(qxCategory) << "handleHilightNextResponseOnResultsChart"
                               << "unexpected display" << m_displayType;
    }
}

void clsVellBarChart::handleHilightPreviousResponseOnResultsChart()
{
    const int n = m_barCount;
    const int s = m_selectedBarIndex;
    if (n < 1)
        return;
    // Steps back with wrap-around: with 5 bars, -1 and 0 lead to 4, 3 leads to 2, and a stale 9 is
    // cut to 5 and gives 4.
    const int index = s <= 0 ? n - 1 : std::min(s, n) - 1;
    if (m_displayType == VellChartKinds::DISPLAY_HORIZONTAL && index < m_horizontalBars.size()) {
        m_horizontalBars[index]->setHoverState(true);
    } else if (m_displayType == VellChartKinds::DISPLAY_VERTICAL && index < m_verticalBars.size()) {
        m_verticalBars[index]->setHoverState(true);
    } else {
        qCCritical(qxCategory) << "handleHilightPreviousResponseOnResultsChart"
                               << "unexpected display" << m_displayType;
    }
}

void clsVellBarChart::handleHoveringOnHorizontalBar(clsVellBarChartHorizontalBar *horizontalBar)
{
    if (!horizontalBar)
        return;
    // A bar that is not in the list gives -1, which clears the current highlight and leaves no
    // selection.
    const int i = static_cast<int>(m_horizontalBars.indexOf(horizontalBar));
    if (i == m_selectedBarIndex)
        return;
    // The list may have become shorter or hold nulls since the index was stored, so the old entry
    // is checked before use.
    if (m_selectedBarIndex >= 0 && m_selectedBarIndex < m_horizontalBars.size() && m_horizontalBars[m_selectedBarIndex])
        m_horizontalBars[m_selectedBarIndex]->setHoverState(false);
    // Written last, because the old index is needed above to find the bar losing its highlight.
    m_selectedBarIndex = i;
}

void clsVellBarChart::handleHoveringOnVerticalBar(clsVellBarChartVerticalBar *verticalBar)
{
    const int i = static_cast<int>(m_verticalBars.indexOf(verticalBar));
    if (i == m_selectedBarIndex)
        return;
    if (m_selectedBarIndex >= 0 && m_selectedBarIndex < m_verticalBars.size() && m_verticalBars[m_selectedBarIndex])
        m_verticalBars[m_selectedBarIndex]->setHoverState(false);
    // The same index serves vertical and horizontal bars, so it has meaning only together with the
    // current display type.
    m_selectedBarIndex = i;
}

void clsVellBarChart::handleSelectNextCorrectAnswer()
{
    // Without a highlighted bar the key press does nothing, and nothing is logged.
    if (m_barCount <= 0 || m_selectedBarIndex < 0 || m_selectedBarIndex > m_barCount - 1)
        return;
    if (m_displayType == VellChartKinds::DISPLAY_HORIZONTAL && m_selectedBarIndex < m_horizontalBars.size()) {
        m_horizontalBars[m_selectedBarIndex]->emitOnClick();
    } else if (m_displayType == VellChartKinds::DISPLAY_VERTICAL && m_selectedBarIndex < m_verticalBars.size()) {
        clsVellBarChartVerticalBar *bar = m_verticalBars[m_selectedBarIndex];
        // A bar may have no record yet, so the label in the log falls back to an empty string.
        qCDebug(qxCategory) << QStringLiteral("label=%1, m_selectedBarIndex=%2")
                                   .arg(bar->data() ? bar->data()->getLabel() : QString())
                                   .arg(m_selectedBarIndex);
        bar->emitOnClick();
    } else {
        qCCritical(qxCategory) << "handleSelectNextCorrectAnswer"
                               << "unexpected display" << m_displayType;
    }
}
