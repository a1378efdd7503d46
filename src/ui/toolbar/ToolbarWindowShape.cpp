/*
 * Computes where a floating toolbar's parts go and how its frame is painted, from plain numbers
 * and flags. Geometry and painting run separately: layout() or accessibleLayout() build a Layout
 * that apply() carries out on the widgets, while plan() turns a PaintState into a FramePlan that
 * paintFrame() draws. Both sides work out the same strip on their own, so button places, outline
 * widths and divider offsets have to change together. Without a lower window the buttons sit at
 * fixed x positions; with one they are counted from the window's right edge. The two agree when
 * the window is 34 px wider than the outline.
 */
#include "ui/toolbar/ToolbarWindowShape.h"

#include <QPainter>
#include <QWidget>

#include "ui/toolbar/ToolbarButtonKeys.h"
#include "util/qxlog.h"

namespace {

// Display modes as IMainToolbarWindow::MODE_t numbers them.
constexpr int kToolbarShapeModeMain = 0;
// Both quiz bounds are inclusive. Modes without a constant here, such as 1 and 2, end up in the
// polling branches of the functions below.
constexpr int kToolbarShapeModeQuizFirst = 3;
constexpr int kToolbarShapeModeQuizLast = 5;
constexpr int kToolbarShapeModeAttendance = 6;
constexpr int kToolbarShapeModeTarget = 7;
constexpr int kToolbarShapeModeCollapsed = 8;

// Inclusive range of animationState in which plan() draws an outline for a collapsed main strip; 0
// and anything above 9 count as at rest.
constexpr int kToolbarShapeAnimationFirst = 1;
constexpr int kToolbarShapeAnimationLast = 9;

bool toolbarShapeIsQuizMode(int mode)
{
    return mode >= kToolbarShapeModeQuizFirst && mode <= kToolbarShapeModeQuizLast;
}

bool toolbarShapeIsMainMode(int mode)
{
    return mode == kToolbarShapeModeMain || mode == kToolbarShapeModeCollapsed;
}

// All keys of one list get the same point, so they share a single place in the strip.
void toolbarShapeAddAll(QList<ToolbarWindowShape::ButtonSpot> &spots, const QStringList &keys, QPoint at)
{
    for (const QString &key : keys)
        spots.append({key, at});
}

// The width counts from the strip's left edge, not the window's: 377 puts the right end at x = 34
// + 377 = 411.
QPainterPath toolbarShapeStripRect(int width)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(ToolbarWindowShape::STRIP_LEFT_PX, ToolbarWindowShape::STRIP_TOP_PX, width,
                               ToolbarWindowShape::STRIP_HEIGHT_PX),
                        ToolbarWindowShape::CORNER_RADIUS_PX, ToolbarWindowShape::CORNER_RADIUS_PX, Qt::AbsoluteSize);
    return path;
}

// Rounded top corners, square bottom corners where the lower window joins.
QPainterPath toolbarShapeOpenBottomOutline(int w)
{
    // The literals repeat the strip constants: left 34, top 6, bottom 54 (6 + 48) and corners of 5
    // px (34 to 39, 11 to 6). A change to those constants has to be made here too.
    QPainterPath path;
    path.moveTo(34, 54);
    path.lineTo(34, 11);
    path.quadTo(34.01, 6.01, 39, 6);
    path.lineTo(w - 5, 6);
    path.quadTo(w - 0.01, 6.01, w, 11);
    path.lineTo(w, 54);
    path.lineTo(34, 54);
    return path;
}

// An empty resolver gives an invalid QColor instead of a call on an empty std::function, which
// would throw. paintFrame() filters out ColourRef::None before it calls this.
QColor toolbarShapeResolve(const ToolbarWindowShape::ColourRef &ref, const ToolbarWindowShape::ColourResolver &colour)
{
    if (ref.source == ToolbarWindowShape::ColourRef::Transparent)
        return QColor(Qt::transparent);
    return colour ? colour(ref) : QColor();
}

} // namespace

// Only one window is ever reported, so the order settles overlapping flags: with roster and
// participants both set, the roster wins.
ToolbarWindowShape::LowerWindow ToolbarWindowShape::attachedLowerWindow(bool results, bool quizResults, bool roster,
                                                                        bool participants)
{
    if (results)
        return LowerWindow::Results;
    if (quizResults)
        return LowerWindow::QuizResults;
    if (roster)
        return LowerWindow::Roster;
    if (participants)
        return LowerWindow::Participants;
    return LowerWindow::None;
}

// Fixed and right-based places describe the same spots for a window of 34 + outlineWidth. With
// trailing and Bluetooth, base is 320 and the outline 367, so the window is 401 wide: the roster
// button is at 296 = 401 - 105 and the trailing one at 345 = 401 - 56. Changing one number of a
// pair makes the button jump when the roster window attaches.
ToolbarWindowShape::AttendanceStrip ToolbarWindowShape::classAttendanceStrip(bool trailing, bool bluetooth)
{
    // The Bluetooth button narrows the strip's right end by 8 px.
    const int narrow = bluetooth ? 8 : 0;
    const int base = trailing ? 312 + narrow : 264;
    // Takes the 8 px back out, so with a trailing button x is 312 whether or not Bluetooth is set;
    // only the outline and the right-based values grow.
    const int x = base - narrow;
    AttendanceStrip strip;
    strip.outlineWidth = base + 47;
    strip.hasTrailing = trailing;
    if (trailing) {
        strip.rosterX = x - 16;
        strip.trailingX = x + 33;
        strip.rosterFromRight = 97 + narrow;
        strip.trailingFromRight = 48 + narrow;
        strip.dividerLinesFromRight = {98 + narrow, 49 + narrow};
    } else {
        strip.rosterX = x + 33;
        strip.rosterFromRight = 48 + narrow;
        strip.dividerLinesFromRight = {49 + narrow};
    }
    return strip;
}

// The braces fill AttendanceStrip in declaration order, so reordering its fields would silently
// change these values. With a location button the window is 34 + 359 = 393 wide, and 393 - 89 =
// 304 and 393 - 44 = 349 match the fixed places.
ToolbarWindowShape::AttendanceStrip ToolbarWindowShape::eventAttendanceStrip(bool location)
{
    if (!location)
        return AttendanceStrip{311, false, 301, 0, 44, 0, {45}};
    return AttendanceStrip{359, true, 304, 349, 89, 44, {90, 45}};
}

ToolbarWindowShape::Config ToolbarWindowShape::classToolbar()
{
    Config config;
    config.attendanceTrailingKeys = {ToolbarButtonKeys::attendanceBluetooth(), ToolbarButtonKeys::attendanceLocation()};
    // Offsets from the right leave room for the 81 px that drawDivider() adds: -179 gives a line
    // at w - 98, -130 one at w - 49 and -228 one at w - 147. The other two divider lists stay
    // empty, so outside accessibility mode the main strip has no dividers from here.
    config.mainExpandedAccessibleDividers = {{0, false}, {-179, true}, {-130, true}, {-228, true}};
    return config;
}

ToolbarWindowShape::Config ToolbarWindowShape::eventToolbar()
{
    Config config;
    config.attendanceTrailingKeys = {ToolbarButtonKeys::attendanceLocation()};
    // The main strip's leading divider, left of the round main button.
    const QList<DividerSpot> leading = {{-8, false}};
    // With the 81 px added, offset -8 draws at x = 73. All three main-strip states share this one
    // divider.
    config.mainExpandedDividers = leading;
    config.mainExpandedAccessibleDividers = leading;
    config.mainCollapsedDividers = leading;
    return config;
}

// An attached lower window takes precedence over the mode, so with results attached the poll
// buttons are placed even in a quiz mode.
QList<ToolbarWindowShape::ButtonSpot> ToolbarWindowShape::placeButtons(int w, const State &state) const
{
    QList<ButtonSpot> spots;
    const AttendanceStrip &strip = state.attendance;
    // Without a trailing button the strip's trailing values are 0 or unset defaults; the
    // hasTrailing check keeps them from being used as a position.
    auto placeAttendance = [&](int rosterX, int trailingX) {
        spots.append({ToolbarButtonKeys::attendanceRoster(), QPoint(rosterX, STRIP_TOP_PX)});
        if (strip.hasTrailing)
            toolbarShapeAddAll(spots, m_config.attendanceTrailingKeys, QPoint(trailingX, STRIP_TOP_PX));
    };
    switch (state.lower) {
    case LowerWindow::Results:
        toolbarShapeAddAll(spots, ToolbarButtonKeys::pollResults(), QPoint(w - 89, STRIP_TOP_PX));
        toolbarShapeAddAll(spots, ToolbarButtonKeys::pollMenus(), QPoint(w - 44, STRIP_TOP_PX));
        return spots;
    case LowerWindow::QuizResults:
        toolbarShapeAddAll(spots, ToolbarButtonKeys::quizResults(), QPoint(w - 48, STRIP_TOP_PX));
        return spots;
    case LowerWindow::Roster:
        placeAttendance(w - strip.rosterFromRight, w - strip.trailingFromRight);
        return spots;
    case LowerWindow::Participants:
        spots.append({ToolbarButtonKeys::attendanceRoster(), QPoint(w - 48, STRIP_TOP_PX)});
        return spots;
    case LowerWindow::None:
        break;
    }
    // Main and target modes also reach the polling branch at the end. With a pollingToolsWidth of
    // 330 the buttons go to 322 and 367, the same as w - 89 and w - 44 in a window 411 wide.
    if (toolbarShapeIsQuizMode(state.mode)) {
        toolbarShapeAddAll(spots, ToolbarButtonKeys::quizResults(), QPoint(QUIZ_RESULTS_BUTTON_X_PX, STRIP_TOP_PX));
    } else if (state.mode == kToolbarShapeModeAttendance) {
        placeAttendance(strip.rosterX, strip.trailingX);
    } else {
        toolbarShapeAddAll(spots, ToolbarButtonKeys::pollResults(), QPoint(state.pollingToolsWidth - 8, STRIP_TOP_PX));
        toolbarShapeAddAll(spots, ToolbarButtonKeys::pollMenus(), QPoint(state.pollingToolsWidth + 37, STRIP_TOP_PX));
    }
    return spots;
}

ToolbarWindowShape::Layout ToolbarWindowShape::places(QSize size, const State &state) const
{
    const int w = size.width();
    Layout out;
    out.buttons = placeButtons(w, state);
    // Centres the label between x = 26 and the right edge, in integer arithmetic: w = 411 and a
    // label of 100 give 26 + 192 - 50 = 168.
    out.targetLabel = QPoint(26 + (w - 26) / 2 - state.targetLabelWidth / 2, STRIP_TOP_PX);
    out.targetCancel = QPoint(w - 114, 18);
    out.targetSave = QPoint(w - 58, 18);
    if (state.lower != LowerWindow::None) {
        out.lowerWindow = state.lower;
        // Starts at y = 54, exactly where the strip ends, and takes the rest of the window's
        // height.
        out.lowerWindowRect = QRect(LOWER_LEFT_PX, LOWER_TOP_PX, w - LOWER_LEFT_PX, size.height() - LOWER_TOP_PX);
    }
    return out;
}

ToolbarWindowShape::Layout ToolbarWindowShape::layout(QSize size, const State &state) const
{
    const int w = size.width();
    const QRegion handle(0, 0, HANDLE_SIZE_PX, HANDLE_SIZE_PX);
    // Returns before places() runs, leaving the outline empty and the points at their defaults;
    // handleOnly tells apply() not to move widgets there.
    if (w <= HANDLE_SIZE_PX) {
        Layout out;
        out.mask = handle;
        out.handleOnly = true;
        return out;
    }
    Layout out = places(size, state);
    // From x = 34 a width of w - 33 includes column w, where the open-bottom outline has its right
    // edge.
    const QRegion strip(STRIP_LEFT_PX, STRIP_MASK_TOP_PX, w - 33, STRIP_MASK_HEIGHT_PX);
    if (out.lowerWindow != LowerWindow::None) {
        out.mask = handle.united(QRegion(out.lowerWindowRect)).united(strip);
        out.outline = toolbarShapeOpenBottomOutline(w);
        return out;
    }
    out.mask = handle.united(strip);
    // Used for any mode that is neither quiz nor attendance; 330 + 47 gives 377, the same as the
    // fixed quiz width.
    int outlineWidth = state.pollingToolsWidth + 47;
    if (toolbarShapeIsQuizMode(state.mode))
        outlineWidth = QUIZ_OUTLINE_WIDTH_PX;
    else if (state.mode == kToolbarShapeModeAttendance)
        outlineWidth = state.attendance.outlineWidth;
    out.outline = toolbarShapeStripRect(outlineWidth);
    return out;
}

// Works on the result of layout() for the same state; the final intersection means it can shrink
// the mask but never extend it.
QRegion ToolbarWindowShape::paintedMask(const Layout &layout, const State &state) const
{
    QRegion painted(QRect(LOGO_LEFT_PX, LOGO_TOP_PX, LOGO_DIAMETER_PX, LOGO_DIAMETER_PX), QRegion::Ellipse);
    if (!layout.handleOnly) {
        // In the main modes layout.outline is based on the polling tools' width, while plan()
        // fills a body of mainToolsWidth + 26. Taking the outline here would keep or cut the wrong
        // part of the strip. The expression has to match plan.mainBody.
        const QPainterPath body = toolbarShapeIsMainMode(state.mode) && layout.lowerWindow == LowerWindow::None
                                      ? toolbarShapeStripRect(state.mainToolsWidth + 26)
                                      : layout.outline;
        painted += QRegion(body.toFillPolygon().toPolygon(), Qt::WindingFill);
        if (layout.lowerWindow != LowerWindow::None)
            painted += layout.lowerWindowRect;
    }
    return layout.mask.intersected(painted);
}

// The window is cleared only after places() has run, so the buttons still take their attached
// positions while apply() leaves the roster or participants window alone. handleOnly stays false,
// so widgets are moved at any width.
ToolbarWindowShape::Layout ToolbarWindowShape::accessibleLayout(QSize size, const State &state) const
{
    Layout out = places(size, state);
    // The roster and participants windows keep their own geometry here.
    if (out.lowerWindow == LowerWindow::Roster || out.lowerWindow == LowerWindow::Participants)
        out.lowerWindow = LowerWindow::None;
    return out;
}

void ToolbarWindowShape::apply(const Layout &layout, const Widgets &widgets)
{
    if (layout.handleOnly)
        return;
    if (layout.lowerWindow != LowerWindow::None) {
        if (QWidget *lower = widgets.lowerWindows.value(layout.lowerWindow, nullptr)) {
            lower->move(layout.lowerWindowRect.topLeft());
            lower->resize(layout.lowerWindowRect.size());
        }
    }
    if (widgets.actionButton) {
        for (const ButtonSpot &spot : layout.buttons) {
            // A key the toolbar did not create is skipped.
            if (QWidget *button = widgets.actionButton(spot.key))
                button->move(spot.topLeft);
        }
    }
    if (widgets.targetLabel)
        widgets.targetLabel->move(layout.targetLabel);
    if (widgets.targetCancel)
        widgets.targetCancel->move(layout.targetCancel);
    if (widgets.targetSave)
        widgets.targetSave->move(layout.targetSave);
}

// Returns x arguments, not line positions: drawDivider() adds 81. In a polling mode with w = 411,
// w - 171 = 240 becomes a line at 321, one pixel left of the results button at 322.
QList<int> ToolbarWindowShape::dividers(const PaintState &state) const
{
    const int w = state.width;
    if (toolbarShapeIsMainMode(state.mode)) {
        // Collapsed is tested first, so accessibility makes a difference only while the strip is
        // expanded.
        const QList<DividerSpot> &spots =
            !state.expanded
                ? m_config.mainCollapsedDividers
                : (state.accessibility ? m_config.mainExpandedAccessibleDividers : m_config.mainExpandedDividers);
        QList<int> xs;
        for (const DividerSpot &spot : spots)
            xs.append(spot.fromRight ? w + spot.offset : spot.offset);
        return xs;
    }
    if (state.mode == kToolbarShapeModeTarget)
        return {};
    QList<int> xs = {0};
    if (toolbarShapeIsQuizMode(state.mode)) {
        xs.append(w - 130);
    } else if (state.mode == kToolbarShapeModeAttendance) {
        // The stored values are final distances from the right edge, so the 81 px is subtracted
        // here to cancel what drawDivider() adds.
        for (int line : state.attendance.dividerLinesFromRight)
            xs.append(w - line - DIVIDER_OFFSET_PX);
    } else {
        xs.append(w - 171);
        xs.append(w - 126);
    }
    return xs;
}

// In accessibility mode shape stays None and the background goes into buttonWindowColour, so
// paintFrame() then draws just separators and dividers. The main branch looks at expanded, not at
// which of modes 0 and 8 is set, except for the border's theme.
ToolbarWindowShape::FramePlan ToolbarWindowShape::plan(const PaintState &state) const
{
    using C = ColourRef;
    FramePlan plan;
    plan.dividers = dividers(state);
    if (toolbarShapeIsMainMode(state.mode)) {
        plan.dividerPen = {C::Divider, {}};
        if (state.expanded) {
            plan.buttonSeparators = true;
            if (state.accessibility) {
                plan.buttonWindowColour = {C::MainBackground, {}};
                return plan;
            }
            plan.fill = {C::MainBackground, {}};
            plan.border = {state.mode == kToolbarShapeModeMain ? C::DefaultTheme : C::CurrentTheme,
                           QStringLiteral("toolbar/window/border")};
            plan.shape = Shape::MainBody;
            plan.mainBody = QRectF(STRIP_LEFT_PX, STRIP_TOP_PX, state.mainToolsWidth + 26, STRIP_HEIGHT_PX);
            return plan;
        }
        // Collapsed: only the expansion and collapse animation shows the
        // outline, in the colours of the mode that was left.
        const bool animating =
            state.animationState >= kToolbarShapeAnimationFirst && state.animationState <= kToolbarShapeAnimationLast;
        // Any other saved mode, including the initial 0, takes the default theme.
        const C::Source saved =
            (state.savedDisplayMode == 'P' || state.savedDisplayMode == 'A') ? C::CurrentTheme : C::DefaultTheme;
        const C colour = animating ? C{saved, QStringLiteral("toolbar/polling/background")} : C{C::Transparent, {}};
        if (state.accessibility) {
            plan.buttonWindowColour = colour;
            return plan;
        }
        // At rest this is transparent and shape remains None, so paintFrame() does not use the
        // fill.
        plan.fill = colour;
        if (animating) {
            plan.border = {saved, QStringLiteral("toolbar/window/border")};
            plan.shape = Shape::WindowPath;
        }
        return plan;
    }
    // Target mode is the mixed case: its background comes from the default theme, but its border
    // and divider pen from the current one. Polling modes take all three from the current theme.
    const bool defaultBackground = toolbarShapeIsQuizMode(state.mode) || state.mode == kToolbarShapeModeAttendance
                                   || state.mode == kToolbarShapeModeTarget;
    const bool defaultBorder = toolbarShapeIsQuizMode(state.mode) || state.mode == kToolbarShapeModeAttendance;
    const C::Source borderTheme = defaultBorder ? C::DefaultTheme : C::CurrentTheme;
    const C fill{defaultBackground ? C::DefaultTheme : C::CurrentTheme, QStringLiteral("toolbar/polling/background")};
    plan.dividerPen = {borderTheme, QStringLiteral("toolbar/polling/divider")};
    if (state.accessibility) {
        plan.buttonWindowColour = fill;
        return plan;
    }
    plan.fill = fill;
    plan.border = {borderTheme, QStringLiteral("toolbar/window/border")};
    plan.shape = Shape::WindowPath;
    return plan;
}

bool ToolbarWindowShape::shouldPaint(bool visible, bool accessibility, const QRegion &region)
{
    if (!visible) {
        qCDebug(qxCategory).noquote() << "the toolbar is hidden, return";
        return false;
    }
    // An empty region stops the paint only outside accessibility mode.
    if (!accessibility && region.isEmpty()) {
        qCDebug(qxCategory).noquote() << "pVarEventPtr->region().isEmpty() - null repaint, return";
        return false;
    }
    return true;
}

// Order matters: the body goes first, so that separators and dividers lie on top of its fill.
void ToolbarWindowShape::paintFrame(QPainter &painter, const FramePlan &plan, const QPainterPath &windowPath,
                                    const ColourResolver &colour, const SeparatorPainter &separators)
{
    if (plan.shape != Shape::None) {
        const QBrush brush =
            plan.fill.source == ColourRef::None ? QBrush(Qt::NoBrush) : QBrush(toolbarShapeResolve(plan.fill, colour));
        painter.setBrush(brush);
        if (plan.border.source == ColourRef::None)
            painter.setPen(Qt::NoPen);
        else
            painter.setPen(toolbarShapeResolve(plan.border, colour));
        if (plan.shape == Shape::MainBody) {
            painter.setBackground(brush);
            painter.drawRoundedRect(plan.mainBody, CORNER_RADIUS_PX, CORNER_RADIUS_PX, Qt::AbsoluteSize);
        } else {
            painter.drawPath(windowPath);
        }
    }
    // Clears what the body left on the painter, so the separator callback does not start with the
    // strip's fill as its brush.
    painter.setBrush(Qt::NoBrush);
    painter.setBackground(Qt::NoBrush);
    if (plan.dividerPen.source == ColourRef::None)
        return;
    // Set before the callback, which therefore inherits the divider pen. The dividers afterwards
    // use whatever pen the callback leaves behind.
    painter.setPen(toolbarShapeResolve(plan.dividerPen, colour));
    if (plan.buttonSeparators && separators)
        separators(painter);
    for (int x : plan.dividers)
        drawDivider(painter, x, STRIP_TOP_PX);
}

// Called with y = 6, the line runs down to 54, the strip's full height.
void ToolbarWindowShape::drawDivider(QPainter &painter, int x, int y)
{
    painter.drawLine(x + DIVIDER_OFFSET_PX, y, x + DIVIDER_OFFSET_PX, y + STRIP_HEIGHT_PX);
}
