#pragma once

#include <QColor>
#include <QString>
#include <Qt>

#include <functional>

#include "data/clsVellBarData.h"
#include "util/IMainWindow.h"

class QEvent;
class QWidget;

// The rules the vertical and horizontal answer bars share: percentages and
// bar lengths, the toolbar's scaled font size, theme look-ups, accessible
// names and the screen-reader focus report.
class clsVellBarChartBarSupport
{
public:
    // count × 100 / sum rounded half away from zero; 0 without data or when
    // the sum is not positive.
    static int percentOf(const clsVellBarData *data);
    // Length of a bar from the rounded percentage; 0 when nothing is available.
    static int lengthFor(int percent, int available);
    // The seventh display-scaled font size of the class toolbar; fallback
    // when there is no class toolbar or it leaves the value alone.
    static int scaledFontSize(int fallback);
    // The active toolbar's current theme; the shared tables without one.
    static QColor themeColor(const QString &key);
    static QString themeResource(const QString &key);
    // "Answer A, 3 responses, 25 percent, correct" (percent form), or
    // without the percentage when it is below 1 or percentForm is false.
    static QString accessibleName(const clsVellBarData *data, bool percentForm);
    static QString focusReasonName(Qt::FocusReason reason);
    // Tells a running screen reader that the widget has the focus; whether
    // an event was sent.
    static bool reportFocusToScreenReader(QWidget *widget);
    // The bound record's grade selection; ungraded (with a critical line)
    // without one.
    static clsVellBarData::GRADESELECTION_t selectionOf(const clsVellBarData *data);
    // Hover enter, leave and a move that missed its enter; true when the
    // event is consumed. onEnter runs whenever the bar becomes hovered.
    static bool handleHoverEvent(QWidget *bar, QEvent *e, bool &hovered, bool hoverVisible,
                                 const std::function<void()> &onEnter);
    // Delivers a hover enter (true) or leave (false) to the bar at once.
    static void sendHoverEvent(QWidget *bar, bool hovered);
    // Strong focus and the keyboard-focus-change attribute in accessibility
    // mode, no focus otherwise.
    static void applyFocusPolicy(QWidget *bar);
    // The main window's STEM support flag (on without a main window).
    static bool stemSupportEnabled()
    {
        return !IMainWindow::g_singleton || IMainWindow::g_singleton->getStemSupportFeatureFlag();
    }
};
