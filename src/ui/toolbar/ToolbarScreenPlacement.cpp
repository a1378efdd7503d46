/*
 * Fits a toolbar and the window hanging below it onto a screen, and saves and restores the
 * toolbar's corner per user. currentScreens() takes a snapshot of the screens, plan() picks one by
 * the corners it holds and computes position and sizes from plain rectangles, and apply() carries
 * the result out on the widgets. savePosition() and restoredPosition() share the key from
 * positionKey() but use no plan: a restored point comes from clsWindowPlacementValidator. Nothing
 * is remembered here between calls.
 */
#include "ui/toolbar/ToolbarScreenPlacement.h"

#include "config/clsSettings.h"
#include "ui/toolbar/clsWindowPlacementValidator.h"
#include "util/qxlog.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>

namespace {

// The last screens in the list holding a left and a right corner of the toolbar.
struct ToolbarScreenPlacementHits
{
    int left = -1;
    int right = -1;
};

// A toolbar reaching from screen 0 onto screen 1 gives left 0 and right 1. One wholly on screen 0
// gives left 0 and right -1, because a screen with a left corner is not tested for right ones. The
// warning is logged for each screen without a corner, so it also appears when another screen has a
// hit.
ToolbarScreenPlacementHits ToolbarScreenPlacementFindHits(QRect r, const QList<ToolbarScreenArea> &screens)
{
    ToolbarScreenPlacementHits hits;
    for (int i = 0; i < screens.size(); ++i) {
        const QRect g = screens.at(i).geometry;
        if (g.contains(r.topLeft()) || g.contains(r.bottomLeft()))
            hits.left = i;
        else if (g.contains(r.bottomRight()) || g.contains(r.topRight()))
            hits.right = i;
        else
            qCWarning(qxCategory) << "No hit for" << r << "in" << g;
    }
    return hits;
}

// The toolbar's left edge stays, or is pulled in so that the width fits the
// area; the top stays unless the stack would pass the bottom.
ToolbarScreenPlacement::Plan ToolbarScreenPlacementLeftAnchored(QRect f, int width, int stackHeight, QRect b)
{
    ToolbarScreenPlacement::Plan plan;
    plan.move = true;
    // In an area from 0 to 1919, a 600 wide toolbar at 1500 would reach 2100 and moves to 1919 -
    // 600 = 1319. With a width of 2000 this gives -81, which the next test turns into left edge 0
    // and width 1920.
    int x = f.left() + width > b.right() ? b.right() - width : f.left();
    if (x < b.left()) {
        // Narrowed only when the width does not fit the area: a left edge
        // that merely lies under a dock moves in at its size.
        if (b.left() + width > b.right())
            plan.narrowedWidth = b.width();
        x = b.left();
    }
    // For a stack taller than the area the first branch yields a y above the area's top. plan()
    // relies on that to shorten the lower window, so clamping y here would lose the signal.
    const int y = f.top() + stackHeight > b.bottom() ? b.bottom() - stackHeight : qMax(f.top(), b.top());
    plan.position = QPoint(x, y);
    return plan;
}

// Keeps the right edge and the bottom instead of the left edge and the top, and leaves the width
// alone. A 600 wide toolbar from -100 to 499 gives 499 - 600 = -101, which becomes 0 in an area
// starting at 0.
ToolbarScreenPlacement::Plan ToolbarScreenPlacementRightAnchored(QRect f, int width, int stackHeight, QRect b)
{
    ToolbarScreenPlacement::Plan plan;
    plan.move = true;
    const int x = qMax(f.right() - width, b.left());
    int y = f.bottom() - stackHeight;
    if (y < b.top())
        y = b.top();
    else if (f.bottom() > b.bottom())
        y = b.bottom() - stackHeight;
    plan.position = QPoint(x, y);
    return plan;
}

} // namespace

QList<ToolbarScreenArea> ToolbarScreenPlacement::currentScreens()
{
    QList<ToolbarScreenArea> areas;
    const QList<QScreen *> screens = QGuiApplication::screens();
    // Indexes into this list, such as Plan::hitScreen, hold only for this snapshot: screens may
    // come, go or change order before the next call.
    for (QScreen *screen : screens)
        areas.append({screen->geometry(), screen->availableGeometry()});
    return areas;
}

QWidget *ToolbarScreenPlacement::shownLowerWindow(const QList<QPair<bool, QWidget *>> &flaggedWindows)
{
    for (const auto &entry : flaggedWindows) {
        // The first set flag decides even if its window is null; later entries are not tried then.
        if (entry.first)
            return entry.second;
    }
    return nullptr;
}

int ToolbarScreenPlacement::stackHeight(const QWidget *lowerWindow)
{
    return lowerWindow ? lowerWindow->height() + STRIP_HEIGHT_PX : STRIP_HEIGHT_PX;
}

ToolbarScreenPlacement::Plan ToolbarScreenPlacement::plan(QRect toolbar, int width, int stackHeight,
                                                          const QList<ToolbarScreenArea> &screens)
{
    const ToolbarScreenPlacementHits hits = ToolbarScreenPlacementFindHits(toolbar, screens);
    if (hits.left < 0 && hits.right < 0)
        return {};

    Plan plan;
    QRect area;
    if (hits.left >= 0) {
        area = screens.at(hits.left).available;
        // The tested point lies one pixel past the stack, as right() and bottom() are inclusive.
        // In an area ending at 1919, a 600 wide toolbar at 1320 tests 1920 and is moved; at 1319,
        // where the left anchoring puts it, it passes.
        const bool fits = area.contains(QPoint(toolbar.left() + width, toolbar.top() + stackHeight))
                          && area.contains(toolbar.topLeft());
        if (!fits) {
            plan = ToolbarScreenPlacementLeftAnchored(toolbar, width, stackHeight, area);
            plan.hitScreen = hits.left;
        }
    }
    // Still no move means that no screen holds a left corner, or that the stack fits on the one
    // that does.
    if (!plan.move) {
        if (hits.right < 0)
            return {};
        area = screens.at(hits.right).available;
        if (area.contains(QPoint(toolbar.right() - width, toolbar.bottom() - stackHeight)))
            return {};
        plan = ToolbarScreenPlacementRightAnchored(toolbar, width, stackHeight, area);
        plan.hitScreen = hits.right;
    }

    // For an area from 0 to 799 and a stack of 900 the anchoring gives y = -101: the lower window
    // gets 800 - 60 = 740 and y becomes 0. The qMax keeps the height from going negative, which
    // apply() would read as "leave it alone".
    if (plan.position.y() < area.top()) {
        // The stack is taller than the area: the lower window gives way.
        if (stackHeight > STRIP_HEIGHT_PX)
            plan.lowerWindowHeight = qMax(0, area.height() - STRIP_HEIGHT_PX);
        plan.position.setY(area.top());
    }
    return plan;
}

bool ToolbarScreenPlacement::apply(const Plan &plan, QWidget *toolbar, QWidget *lowerWindow,
                                   const std::function<void(QSize)> &recordSize, const char *logContext)
{
    if (!plan.move || !toolbar)
        return false;
    // -1 stands for "unchanged", so 0 counts as a real size here and for the lower window below.
    if (plan.narrowedWidth >= 0) {
        const QSize narrowed(plan.narrowedWidth, toolbar->height());
        qCDebug(qxCategory).noquote() << logContext << "calls resize()";
        if (recordSize)
            recordSize(narrowed);
        toolbar->resize(narrowed);
    }
    if (plan.lowerWindowHeight >= 0 && lowerWindow)
        lowerWindow->resize(lowerWindow->width(), plan.lowerWindowHeight);
    qCDebug(qxCategory).noquote()
        << logContext << QStringLiteral("calls move to %1, %2").arg(plan.position.x()).arg(plan.position.y());
    toolbar->move(plan.position);
    return true;
}

QString ToolbarScreenPlacement::positionKey(const QString &userId)
{
    // Both callers turn away an empty user id first; otherwise the bare prefix would become a key
    // shared by everyone without an id.
    return clsSettings::UI_TOOLBAR_USER_POSITION + userId;
}

bool ToolbarScreenPlacement::savePosition(clsSettings *store, const QString &userId, QPoint topLeft,
                                          const char *logContext)
{
    qCDebug(qxCategory).noquote() << logContext << "bSave="
                                  << "true";
    if (userId.isEmpty()) {
        qCWarning(qxCategory).noquote() << logContext << "Failing to save, no userid";
        return false;
    }
    const QString key = positionKey(userId);
    qCInfo(qxCategory).noquote() << logContext << "Position key:" << key << "save:"
                                 << "true";
    if (!store) {
        qCWarning(qxCategory).noquote() << logContext << "Failing to save, no settings store";
        return true;
    }
    store->setDirectValue(key, QVariant(topLeft));
    qCDebug(qxCategory).noquote() << logContext << "this->frameGeometry().topLeft()=" << topLeft;
    return true;
}

QPoint ToolbarScreenPlacement::restoredPosition(clsSettings *store, QWidget *toolbar, const QString &userId,
                                                int checkWidth, int defaultWidth, bool accessibility,
                                                const char *logContext, bool *hadUserId)
{
    qCDebug(qxCategory).noquote() << logContext << "bSave="
                                  << "false";
    // Set before the first return, so the caller gets an answer on each path; a null pointer means
    // it does not want one.
    if (hadUserId)
        *hadUserId = !userId.isEmpty();
    const QRect defaultRect(0, 0, defaultWidth, POSITION_CHECK_HEIGHT_PX);
    // A lambda, so that the validator is asked for the default only on the two paths that return
    // it.
    const auto defaultPlacement = [&]() {
        return clsWindowPlacementValidator::getDefaultPlacement(toolbar, defaultRect,
                                                                clsWindowPlacementValidator::PLACEMENT_TOP_CENTER, -1);
    };
    if (userId.isEmpty()) {
        const QPoint p = defaultPlacement();
        qCInfo(qxCategory).noquote() << logContext << "No last user: default position" << p;
        return p;
    }
    const QString key = positionKey(userId);
    qCInfo(qxCategory).noquote() << logContext << "Position key:" << key << "save:"
                                 << "false";
    // A missing key gives an invalid QVariant, which toPoint() turns into (0, 0), the same value
    // used without a store. The one isNull() test below therefore covers both.
    const QPoint saved = store ? store->getDirectValue(key, QVariant()).toPoint() : QPoint();
    qCDebug(qxCategory).noquote() << logContext << "savedPos=" << saved;
    if (saved.isNull()) {
        const QPoint p = defaultPlacement();
        qCDebug(qxCategory).noquote() << logContext << "savedPos is Null - no saved position: default position" << p;
        return p;
    }
    // Built from two inclusive corners: saved (100, 20) with checkWidth 600 ends at (700, 68) and
    // so measures 601 by 49, one more each way than defaultRect's width and height arguments would
    // give.
    const QRect checked(saved, saved + QPoint(checkWidth, POSITION_CHECK_HEIGHT_PX));
    qCDebug(qxCategory).noquote() << logContext << "Rect=" << checked;
    const QPoint p = clsWindowPlacementValidator::validatePlacement(
        toolbar, checked, clsWindowPlacementValidator::PLACEMENT_TOP_CENTER, !accessibility);
    qCInfo(qxCategory).noquote() << logContext << "Moving to" << p << "saved was" << saved;
    return p;
}
