/*
 * Computes the sizes of the windows below the toolbar and of their question list and accordion,
 * without resizing anything. modeWidth() finds the bar's width for a window and display mode, and
 * openSize() and closedSize() build on it, the former also taking in the window's remembered size.
 * The results depend only on the arguments and the stored metrics, so the functions can be called
 * in any order.
 */
#include "ui/toolbar/ToolbarLowerWindowSizer.h"

#include <algorithm>

#include "util/qxlog.h"

ToolbarLayoutMetrics ToolbarLayoutMetrics::classToolbar()
{
    return ToolbarLayoutMetrics();
}

ToolbarLayoutMetrics ToolbarLayoutMetrics::eventToolbar()
{
    // Starting from the defaults means that only the differences are listed: a changed default
    // reaches both toolbars unless it is overridden here.
    ToolbarLayoutMetrics m;
    m.rosterMinimum = QSize(630, 500);
    m.accessibleQuizAndRosterUseStrip = false;
    m.accessibleQuestionListResizes = false;
    return m;
}

int ToolbarLayoutMetrics::attendanceWidth(bool locationButton, bool bluetoothButton) const
{
    if (!locationButton && !bluetoothButton)
        return attendanceBareWidth;
    // The trailing width applies as soon as either button is there. The location button alone adds
    // nothing to it, while the Bluetooth button adds its extra with or without the location
    // button.
    return attendanceTrailingWidth + (bluetoothButton ? attendanceBluetoothExtra : 0);
}

ToolbarLowerWindowSizer::ToolbarLowerWindowSizer(const ToolbarLayoutMetrics &metrics)
    : m_metrics(metrics)
{
}

bool ToolbarLowerWindowSizer::inMainView(const ToolbarLowerWindowState &state) const
{
    return state.displayMode == IMainToolbarWindow::MODE_MAIN
           || state.displayMode == IMainToolbarWindow::MODE_COLLAPSED;
}

int ToolbarLowerWindowSizer::modeWidth(ToolbarLowerWindow window, const ToolbarLowerWindowState &state) const
{
    // The display mode is tested first, so the kind of window affects the width only outside the
    // main view.
    if (inMainView(state))
        return state.mainButtonsWidth + m_metrics.modeWidthExtra;
    switch (window) {
    case ToolbarLowerWindow::PollResults:
        return state.actionAreaWidth + m_metrics.modeWidthExtra;
    case ToolbarLowerWindow::QuizResults:
        return m_metrics.quizModeWidth;
    case ToolbarLowerWindow::Roster:
        return m_metrics.attendanceWidth(state.locationButton, state.bluetoothButton);
    case ToolbarLowerWindow::Participants:
        return m_metrics.attendanceBareWidth;
    }
    // Reached only if window holds a value outside the enumerators handled above.
    return state.mainButtonsWidth + m_metrics.modeWidthExtra;
}

QSize ToolbarLowerWindowSizer::raisedRememberedSize(ToolbarLowerWindow window, QSize remembered) const
{
    switch (window) {
    case ToolbarLowerWindow::PollResults:
        return remembered.expandedTo(m_metrics.resultsMinimum);
    case ToolbarLowerWindow::Roster:
        // expandedTo() raises each dimension on its own: a remembered 700 x 400 against a minimum
        // of 630 x 500 becomes 700 x 500.
        return remembered.expandedTo(m_metrics.rosterMinimum);
    case ToolbarLowerWindow::QuizResults:
    case ToolbarLowerWindow::Participants:
        break;
    }
    return remembered;
}

QSize ToolbarLowerWindowSizer::openSize(ToolbarLowerWindow window, QSize remembered,
                                        const ToolbarLowerWindowState &state) const
{
    const int barWidth = modeWidth(window, state);
    // The participants window has a fixed height and ignores the remembered size.
    if (window == ToolbarLowerWindow::Participants)
        return QSize(barWidth, m_metrics.participantsHeight);

    const QSize size = raisedRememberedSize(window, remembered);
    // Poll results are stacked whenever accessibility is on. The quiz results and the roster also
    // need the metric, which eventToolbar() turns off.
    const bool stacked =
        state.accessibility && (window == ToolbarLowerWindow::PollResults || m_metrics.accessibleQuizAndRosterUseStrip);
    // The unstacked layout adds the window margin and the fixed strip height; the stacked one
    // below adds no margin and uses the measured strip height.
    if (!stacked)
        return QSize(std::max(barWidth, size.width() + m_metrics.lowerWindowMargin),
                     size.height() + m_metrics.stripHeight);

    QSize open(std::max(barWidth, size.width()), state.measuredStripHeight + size.height());
    // A roster taller than its screen would put its bottom rows out of reach.
    if (window == ToolbarLowerWindow::Roster && state.screenAvailableHeight > 0
        && state.screenAvailableHeight < open.height()) {
        // With 700 px available and a decoration of 40, a roster that wants 820 is cut to 660,
        // which leaves room for the decoration. The width stays, and an available height of 0
        // turns the limit off.
        open.setHeight(state.screenAvailableHeight - state.decorationHeight);
        qCDebug(qxCategory).noquote() << "Requested Height= " << open.height();
    }
    return open;
}

QSize ToolbarLowerWindowSizer::closedSize(ToolbarLowerWindow window, const ToolbarLowerWindowState &state) const
{
    return QSize(modeWidth(window, state), m_metrics.closedHeight);
}

std::optional<QSize> ToolbarLowerWindowSizer::questionListSize(bool listVisible, QSize frameSize, bool accessibility,
                                                               int widenedPx) const
{
    // An empty result tells the caller to leave the frame as it is.
    if (accessibility && !m_metrics.accessibleQuestionListResizes)
        return std::nullopt;
    const int minimum = questionListMinimumWidth(listVisible);
    // Showing the list only raises the width to its minimum, while hiding it gives back the
    // widening. With a hidden minimum of 600 and 200 px of widening, a frame of 900 shrinks to 700
    // and one of 700 to 600. A negative widening counts as 0.
    const int width = listVisible ? std::max(minimum, frameSize.width())
                                  : std::max(minimum, frameSize.width() - std::max(widenedPx, 0));
    if (width == frameSize.width())
        return std::nullopt;
    return QSize(width, frameSize.height());
}

int ToolbarLowerWindowSizer::questionListMinimumWidth(bool listVisible) const
{
    return listVisible ? m_metrics.questionListShownWidth : m_metrics.questionListHiddenWidth;
}

int ToolbarLowerWindowSizer::accordionMinimumHeight(bool responseVisible, int accordionCount) const
{
    if (!responseVisible)
        return m_metrics.accordionHiddenHeight;
    // A visible response with no accordion gets the one-accordion height too; two or more share
    // the larger case.
    return accordionCount < 2 ? m_metrics.accordionOneHeight : m_metrics.accordionTwoHeight;
}

int ToolbarLowerWindowSizer::accordionHeight(int frameHeight, int heightDelta, int minimumHeight) const
{
    // With a minimum of 400, a frame of 500 and a delta of 50 gives 450, and a delta of 120 gives
    // 400. A negative delta counts as 0, so it cannot make the accordion taller.
    return std::max(frameHeight - std::max(heightDelta, 0), minimumHeight);
}
