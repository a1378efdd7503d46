#pragma once
// Decisions of a frameless toolbar's mouse handling, shared by the class and
// the event toolbar: where a left press starts a window drag, the hidden
// quick-click gesture that opens the debug output window, whether a release
// was a click or ended a drag, the lower-window grip resize and whether the
// window moved far enough to count as moved by the instructor.
//
// The mouse state itself (press position, gesture count and time) stays in
// the toolbar's members; the operations read it as arguments or update the
// references they are given, so the toolbar keeps one copy of its state. Each
// toolbar passes its own Config. GUI thread only, like the handlers.

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QtGlobal>

class ToolbarDragClassifier
{
public:
    struct Config
    {
        // A press with local y below this starts a window drag.
        int dragBandBottomPx = 49;
        // The gesture area in local coordinates, both ends included.
        QRect gestureArea = QRect(QPoint(48, 0), QPoint(80, 47));
        // A release this far (|dx| + |dy|) or nearer from the press is a click.
        int clickTolerancePx = 1;
        // A move of more than this on either axis counts as the instructor's.
        int moveThresholdPx = 6;
        // Gesture presses further apart than this start the count again.
        qint64 gestureMaxGapMs = 900;
        // The count the gesture reaches on its seventh quick press (the first
        // press only starts the timing).
        int gestureArmCount = 6;
        // The gesture acts this long after it is armed, when no further quick
        // press came in between.
        int gestureSettleMs = 1000;
        // Grip resize limits of the lower results windows.
        int resizeMinWidthPx = 470;
        int resizeMinWidthQuestionListPx = 650;
        int resizeMinHeightPx = 341;
        int resizeMinHeightOneBarPx = 441;
        int resizeMinHeightTwoBarsPx = 521;
    };

    // What a left press that reached the gesture/drag decision does.
    enum class Press {
        Gesture,      // in the gesture area, counted; no drag
        GestureArmed, // in the gesture area and the count has just armed: start the settle timer
        Drag,         // in the drag band: capture the mouse for a move
        NoDrag,       // below the drag band: nothing is captured
    };

    // Grip resize modes of the lower windows.
    enum ResizeMode { RESIZE_NONE = 0, RESIZE_HORIZONTAL = 1, RESIZE_VERTICAL = 2, RESIZE_DIAGONAL = 3 };

    ToolbarDragClassifier();
    explicit ToolbarDragClassifier(const Config &config);

    const Config &config() const { return m_config; }

    // Mouse positions rounded to whole pixels, halves away from zero.
    static QPoint roundedPosition(QPointF position);

    // Classifies a left press at the rounded local position and keeps the
    // gesture state: a press in the gesture area counts when it follows the
    // previous gesture press within the gap (else the count restarts at 0);
    // any other press resets the count. lastGesturePressMs is updated only by
    // gesture presses.
    Press classifyPress(QPoint local, qint64 nowMs, qint64 &lastGesturePressMs, int &gestureCount) const;
    // Whether the armed gesture still stands when its settle time is over.
    bool isGestureComplete(int gestureCount) const { return gestureCount == m_config.gestureArmCount; }

    // True when the release lies within the click tolerance of the press.
    bool isClick(QPoint pressGlobal, QPoint releaseGlobal) const;
    // True when the new position differs from the earlier one by more than
    // the threshold on either axis.
    bool isMovedEnough(QPoint newPos, QPoint origPos) const;

    // The smallest frame a grip resize may leave: wider while the window's
    // question list is shown, higher while accordion bars of the poll results
    // are expanded (the quiz results pass 0 bars).
    QSize resizeMinimum(bool questionListVisible, int expandedAccordionBars) const;
    static bool isKnownResizeMode(int mode) { return mode >= RESIZE_NONE && mode <= RESIZE_DIAGONAL; }
    // The frame size after a grip move of delta from the press: the
    // horizontal grip changes the width when the pointer moved along x, the
    // vertical one the height when it moved along y, the diagonal one both
    // when it moved at all; a changed dimension is held at its minimum.
    // Unknown modes and RESIZE_NONE return the frame unchanged.
    static QSize resizedFrame(int mode, QSize frame, QPoint delta, QSize minimum);

private:
    Config m_config;
};
