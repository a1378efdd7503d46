#pragma once
// The sizes a floating toolbar takes for its lower windows (poll results,
// quiz results, roster, participants), which hang below the button strip as
// child widgets: the toolbar grows to hold the open one and shrinks back to
// its strip when it closes. Pure arithmetic on the toolbar's state; the
// toolbar's handleShowResultsWindow, handleShowRosterWindow,
// handleShowParticipantsWindow, handleQuestionListVisibilityChange and
// handleAccordionResponseVisibilityChange ask it for the size and then call
// saveNewSize and resize themselves. The two toolbars differ only in the
// metrics they pass in.

#include <QSize>

#include <optional>

#include "ui/toolbar/IMainToolbarWindow.h"

enum class ToolbarLowerWindow { PollResults, QuizResults, Roster, Participants };

// Pixel constants of one toolbar's strip and lower windows.
struct ToolbarLayoutMetrics
{
    int closedHeight = 60;             // toolbar with no lower window open
    int stripHeight = 54;              // strip above an open lower window (normal layout)
    int lowerWindowMargin = 15;        // added to a lower window's width (normal layout)
    int resultsReopenMargin = 16;      // added to a remembered results width by a mode change
    int modeWidthExtra = 81;           // added to the main-button or action-area width
    int quizModeWidth = 411;           // quiz modes without their results open
    QSize resultsMinimum{470, 341};    // smallest remembered poll results size
    QSize rosterMinimum{750, 500};     // smallest remembered roster size
    int participantsHeight = 554;      // toolbar height with the participants list open
    int attendanceBareWidth = 345;     // attendance mode without requirement buttons
    int attendanceTrailingWidth = 393; // with a location or Bluetooth requirement button
    int attendanceBluetoothExtra = 8;  // more with the Bluetooth button
    int questionListShownWidth = 666;  // results with the question list shown
    int questionListHiddenWidth = 486;
    int accordionHiddenHeight = 395; // minimum heights of the poll results: responses hidden,
    int accordionOneHeight = 495;    // one response accordion,
    int accordionTwoHeight = 575;    // two or more
    // In the accessibility layout the class toolbar stacks the quiz results
    // and the roster under the measured strip without a margin; the event
    // toolbar sizes them as in the normal layout.
    bool accessibleQuizAndRosterUseStrip = true;
    // The event toolbar's question list only sets a minimum width in the
    // accessibility layout; the class toolbar resizes in both layouts.
    bool accessibleQuestionListResizes = true;

    static ToolbarLayoutMetrics classToolbar();
    static ToolbarLayoutMetrics eventToolbar();

    // Width of the attendance mode strip for its requirement buttons.
    int attendanceWidth(bool locationButton, bool bluetoothButton) const;
};

// What the sizes depend on, read from the toolbar when a window opens or
// closes.
struct ToolbarLowerWindowState
{
    IMainToolbarWindow::MODE_t displayMode = IMainToolbarWindow::MODE_MAIN;
    int mainButtonsWidth = 0;     // the main button row (without the round main button)
    int actionAreaWidth = 360;    // the action area of the activity modes
    bool locationButton = false;  // the attendance location requirement button exists
    bool bluetoothButton = false; // the Bluetooth requirement button applies
    bool accessibility = false;   // globalAccessibility
    int measuredStripHeight = 0;  // accessibility: strip height measured when a window last closed
    // Accessibility roster only: the available height of the toolbar's screen
    // (0: unknown, no limit) and the toolbar's window decoration height.
    int screenAvailableHeight = 0;
    int decorationHeight = 0;
};

class ToolbarLowerWindowSizer
{
public:
    explicit ToolbarLowerWindowSizer(const ToolbarLayoutMetrics &metrics = ToolbarLayoutMetrics::classToolbar());

    const ToolbarLayoutMetrics &metrics() const { return m_metrics; }

    // The width the strip needs for the window in the current display mode.
    int modeWidth(ToolbarLowerWindow window, const ToolbarLowerWindowState &state) const;

    // The remembered size raised to the window's minimum (poll results and
    // roster); other windows' sizes are returned as they are.
    QSize raisedRememberedSize(ToolbarLowerWindow window, QSize remembered) const;

    // The toolbar's size with the window open, from the window's remembered
    // size (raised first where a minimum applies; participants ignore it).
    QSize openSize(ToolbarLowerWindow window, QSize remembered, const ToolbarLowerWindowState &state) const;
    // The toolbar's size with the window closed.
    QSize closedSize(ToolbarLowerWindow window, const ToolbarLowerWindowState &state) const;

    // The toolbar's new size when the results' question list is shown or
    // hidden; nothing when the toolbar is wide enough already (or, for a
    // toolbar that does not resize in accessibility mode, there). Hiding
    // the list also takes back widenedPx, what showing it added, so the
    // results keep their width and their buttons their place.
    std::optional<QSize> questionListSize(bool listVisible, QSize frameSize, bool accessibility,
                                          int widenedPx = 0) const;
    // The minimum width the accessibility layout sets for the question list.
    int questionListMinimumWidth(bool listVisible) const;

    // Minimum toolbar height for the open poll results.
    int accordionMinimumHeight(bool responseVisible, int accordionCount) const;
    // New toolbar height after the responses changed by heightDelta: only a
    // positive delta is taken off, and never below the minimum.
    int accordionHeight(int frameHeight, int heightDelta, int minimumHeight) const;

private:
    bool inMainView(const ToolbarLowerWindowState &state) const;

    ToolbarLayoutMetrics m_metrics;
};
