/*
 * Compares rectangles with the screens Qt reports and picks positions or sizes that fit them,
 * keeping no state between calls. Screen choice goes by full screen geometry, while the fitting
 * tests and placements use the available area, which excludes taskbars and docks.
 * validatePlacement tries the proposal on each screen and falls back to getDefaultPlacement;
 * adjustHeight picks its screen through getLikelyScreenIndex. An index is good only while the
 * screen list stays the same, so callers should use it at once.
 */
#include "ui/toolbar/clsWindowPlacementValidator.h"

#include <QGuiApplication>
#include <QList>
#include <QScreen>
#include <QWidget>

#include "util/qxlog.h"

int clsWindowPlacementValidator::getLikelyScreenIndex(QRect rect)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    int best = 0;
    // Starting below zero lets the first real overlap win, even on screen 0. The strict comparison
    // further down then keeps the earlier screen on a tie.
    qint64 bestArea = -1;
    for (int i = 0; i < screens.size(); ++i) {
        const QRect overlap = screens.at(i)->geometry().intersected(rect);
        if (overlap.isEmpty())
            continue;
        // Widened before multiplying so the area of a very large overlap cannot overflow int.
        const qint64 area = qint64(overlap.width()) * overlap.height();
        if (area > bestArea) {
            bestArea = area;
            best = i;
        }
    }
    return best;
}

QPoint clsWindowPlacementValidator::validatePlacement(QWidget *widget, QRect proposed, int placement, bool proper)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    QScreen *widgetScreen = widget ? widget->screen() : nullptr;
    int widgetScreenIndex = 0;
    for (int i = 0; i < screens.size(); ++i) {
        const QRect available = screens.at(i)->availableGeometry();
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "screen->availableGeometry()=" << available;
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "pVarProposedPlacement=" << proposed;
        if (available.contains(proposed, proper)) {
            qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "contains() returns true";
            return proposed.topLeft();
        }
        // Index 0 doubles as "not found", so a null widget or one on an unlisted screen falls back
        // to the first screen.
        if (widgetScreenIndex == 0 && screens.at(i) == widgetScreen)
            widgetScreenIndex = i;
    }
    return getDefaultPlacement(widget, proposed, placement, widgetScreenIndex);
}

QPoint clsWindowPlacementValidator::getDefaultPlacement(QWidget *widget, QRect rect, int placement, int screenIndex)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return rect.topLeft(); // nowhere to place it: leave it as proposed
    QScreen *screen = nullptr;
    if (screenIndex >= 0 && screenIndex < screens.size()) {
        screen = screens.at(screenIndex);
    } else {
        // A null or no longer listed screen fails the contains() test, which leaves the first
        // screen.
        QScreen *own = widget ? widget->screen() : nullptr;
        screen = screens.contains(own) ? own : screens.first();
    }
    const QRect a = screen->availableGeometry();
    const int w = rect.width();
    const int h = rect.height();
    switch (placement) {
    case PLACEMENT_TOP_CENTER:
        return QPoint(a.left() + (a.width() - w) / 2, a.top());
    case PLACEMENT_CLAMPED:
        // The far edge is tested first, and the near edge is clamped only when the far one fits.
        // With an area spanning x 0 to 1919, a 100 wide rectangle at 1900 ends at 1999 and is
        // moved to 1819.
        return QPoint(rect.right() > a.right() ? a.right() - w : qMax(rect.left(), a.left()),
                      rect.bottom() > a.bottom() ? a.bottom() - h : qMax(rect.top(), a.top()));
    case PLACEMENT_BOTTOM_RIGHT:
        return QPoint(a.right() - w, a.bottom() - h);
    case PLACEMENT_BOTTOM_LEFT:
        return QPoint(a.left(), a.bottom() - h);
    case PLACEMENT_TOP_RIGHT:
        return QPoint(a.right() - w, a.top());
    case PLACEMENT_TOP_LEFT:
        return QPoint(a.left(), a.top());
    default:
        // Takes PLACEMENT_CENTER and every unlisted value. A rectangle larger than the area
        // overhangs both sides: 1200 wide in 1000 starts 100 pixels left of it.
        return QPoint(a.left() + (a.width() - w) / 2, a.top() + (a.height() - h) / 2);
    }
}

bool clsWindowPlacementValidator::extendsPastScreen(QRect rect, int screenIndex, int edges)
{
    // Tested before the index, so asking about no edges yields false even for an invalid screen.
    if (edges == 0)
        return false;
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screenIndex < 0 || screenIndex >= screens.size()) {
        qCWarning(qxCategory).noquote() << Q_FUNC_INFO << "extendsPastScreen(" << rect << "," << screenIndex
                                        << ",...) - invalid screen index, count=" << screens.size();
        return true;
    }
    const QRect a = screens.at(screenIndex)->availableGeometry();
    // Edges are inclusive: with an area bottom of 1039, a rectangle bottom of 1039 still fits and
    // 1040 crosses.
    return ((edges & EDGE_LEFT) && rect.left() < a.left()) || ((edges & EDGE_TOP) && rect.top() < a.top())
           || ((edges & EDGE_RIGHT) && rect.right() > a.right())
           || ((edges & EDGE_BOTTOM) && rect.bottom() > a.bottom());
}

bool clsWindowPlacementValidator::adjustHeight(QRect &rect)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    // getLikelyScreenIndex returns 0 even for an empty list, so this check must precede the lookup
    // by index.
    if (screens.isEmpty())
        return false;
    const int idx = getLikelyScreenIndex(rect);
    const QRect a = screens.at(idx)->availableGeometry();
    // Strict containment: a rectangle touching an edge of the area goes on to the steps below.
    if (a.contains(rect, true))
        return false;
    bool changed = false;
    const int limit = a.bottom() - 2 * a.top() + 1;
    if (rect.height() > limit) {
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "adjustHeight"
                                      << "adjusting height from" << rect.height() << "down to" << a.height() << "screen"
                                      << idx << "adjusted" << a.top();
        // The bottom edge is inclusive, hence the minus one: top 100 and limit 1040 give bottom
        // 1139. The top stays put until the move below.
        rect.setBottom(rect.top() + limit - 1);
        changed = true;
    }
    if (a.contains(rect, true)) {
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "adjustHeight"
                                      << "screen" << a << "fully contains" << rect;
        return changed;
    }
    if (rect.top() != a.top()) {
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "adjustHeight"
                                      << "moving to fit from" << rect.top() << "to" << a.top();
        // moveTop keeps the height; left and width are not changed anywhere in this method.
        rect.moveTop(a.top());
        return true;
    }
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "adjustHeight"
                                  << "top match" << a << rect;
    // A rectangle already at the area's top counts as changed only if it was shrunk above.
    return changed;
}
