/*
 * Checks the geometry and painting rules of ToolbarWindowShape, first as plain values and then on
 * a real widget. Small helpers build the layout state and turn results into regions and maps, so
 * that expected tables compare whole values at once. The layout tests feed a size and a state to
 * layout() or accessibleLayout(), and the apply test hands such a layout to real child widgets.
 * The plan tests compare symbolic colour references and divider offsets without drawing anything.
 * The last test joins both halves in a probe window: its resize event stores the mask and outline
 * that its paint event then uses, so a size has to be delivered before a grab means anything.
 */
#include "support/LogCapture.h"
#include "ui/toolbar/ToolbarWindowShape.h"

#include <QImage>
#include <QMap>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Shape = ToolbarWindowShape;
using Lower = ToolbarWindowShape::LowerWindow;
using C = ToolbarWindowShape::ColourRef;

// Unites the rectangles into one region. Regions compare by the area they cover, so overlaps and
// the order of the rectangles don't matter to the tests.
QRegion shapeTestRegion(std::initializer_list<QRect> rects)
{
    QRegion region;
    for (const QRect &r : rects)
        region += r;
    return region;
}

// Keyed by button name so that the order of layout.buttons doesn't matter. If a key came twice,
// the later spot would replace the earlier one and the map would hold one entry for both.
QMap<QString, QPoint> shapeTestButtons(const Shape::Layout &layout)
{
    QMap<QString, QPoint> out;
    for (const Shape::ButtonSpot &spot : layout.buttons)
        out.insert(spot.key, spot.topLeft);
    return out;
}

// Builds the state that the tests share. Callers that leave out the strip get the plain class
// attendance one, and no lower window unless they name it.
Shape::State shapeTestState(int mode, Lower lower = Lower::None,
                            Shape::AttendanceStrip strip = Shape::classAttendanceStrip(false, false))
{
    Shape::State state;
    state.mode = mode;
    state.lower = lower;
    state.pollingToolsWidth = 330;
    state.attendance = strip;
    return state;
}

// A rounded rectangle outline at (34, 6) of the width, 48 high.
void expectStripOutline(const QPainterPath &outline, int width)
{
    EXPECT_EQ(outline.boundingRect(), QRectF(34, 6, width, 48));
    // The point lies 0.3 pixels inside the corner of the bounding rectangle, so a square corner
    // would contain it and a curved one doesn't.
    EXPECT_FALSE(outline.contains(QPointF(34.3, 6.3))) << "rounded corner";
    EXPECT_FALSE(outline.contains(QPointF(34.3, 53.7))) << "rounded corner";
    // Two pixels inside the left edge at half height, which shows that the path encloses an area
    // there.
    EXPECT_TRUE(outline.contains(QPointF(36, 30)));
}

} // namespace

// The limit is inclusive: 60 still gives the bare handle, and 61 is the first width that gets a
// strip and buttons.
TEST(ToolbarWindowShape, HandleOnlyUpToSixtyPixelsWide)
{
    const Shape shape(Shape::classToolbar());
    for (int width : {40, 60}) {
        // A lower window is asked for on purpose: the narrow width has to win over it, so the
        // result reports Lower::None.
        const Shape::Layout layout = shape.layout(QSize(width, 60), shapeTestState(1, Lower::Results));
        EXPECT_TRUE(layout.handleOnly) << width;
        // The handle's mask stays 60 by 60 even in the window that is 40 wide; it isn't cut down
        // to the window.
        EXPECT_EQ(layout.mask, QRegion(0, 0, 60, 60)) << width;
        EXPECT_TRUE(layout.buttons.isEmpty());
        EXPECT_EQ(layout.lowerWindow, Lower::None) << "nothing is moved";
    }
    const Shape::Layout wider = shape.layout(QSize(61, 60), shapeTestState(1));
    EXPECT_FALSE(wider.handleOnly);
    // The strip is width - 33 = 28 wide from x = 34, so it covers columns 34 to 61, one past the
    // window's last column, 60.
    EXPECT_EQ(wider.mask, shapeTestRegion({QRect(0, 0, 60, 60), QRect(34, 5, 28, 50)}));
    EXPECT_FALSE(wider.buttons.isEmpty());
}

// Runs the same expectations against both configurations, since the join with the lower window
// doesn't depend on which toolbar it is.
TEST(ToolbarWindowShape, LowerWindowJoinsTheStripWithSquareBottomCorners)
{
    const struct
    {
        const char *what;
        Shape::Config config;
        QSize size;
    } cases[] = {{"class", Shape::classToolbar(), QSize(500, 300)}, {"event", Shape::eventToolbar(), QSize(700, 500)}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const int w = c.size.width();
        const int h = c.size.height();
        const Shape::Layout layout = Shape(c.config).layout(c.size, shapeTestState(1, Lower::Results));
        // The strip covers rows 5 to 54 and the lower window starts at row 54, so they share one
        // row and the mask has no gap between them. For 500 by 300 the strip is 467 wide and the
        // lower rectangle is (16, 54, 484, 246).
        EXPECT_EQ(layout.mask,
                  shapeTestRegion({QRect(0, 0, 60, 60), QRect(34, 5, w - 33, 50), QRect(16, 54, w - 16, h - 54)}));
        EXPECT_EQ(layout.lowerWindow, Lower::Results);
        EXPECT_EQ(layout.lowerWindowRect, QRect(16, 54, w - 16, h - 54));
        const QMap<QString, QPoint> buttons = shapeTestButtons(layout);
        // The POLLING and POLLACT buttons share their spots, so a button stays in place when the
        // toolbar goes from one set to the other. Results and menu are 45 pixels apart.
        EXPECT_EQ(buttons.value("POLLING.results"), QPoint(w - 89, 6));
        EXPECT_EQ(buttons.value("POLLACT.results"), QPoint(w - 89, 6));
        EXPECT_EQ(buttons.value("POLLING.menu"), QPoint(w - 44, 6));
        EXPECT_EQ(buttons.value("POLLACT.menu"), QPoint(w - 44, 6));
        // The lookups above return a null point for a missing key but don't notice extra ones; the
        // count rules out any further button.
        EXPECT_EQ(buttons.size(), 4);
        // The outline ends exactly at the window's right edge: 34 + (w - 34) = w.
        EXPECT_EQ(layout.outline.boundingRect(), QRectF(34, 6, w - 34, 48));
        EXPECT_FALSE(layout.outline.contains(QPointF(34.3, 6.3))) << "rounded top corner";
        EXPECT_FALSE(layout.outline.contains(QPointF(w - 0.3, 6.3))) << "rounded top corner";
        // These are the bottom probe points that expectStripOutline wants outside the path. With a
        // lower window attached they have to be inside, which is why that helper isn't used here.
        EXPECT_TRUE(layout.outline.contains(QPointF(34.3, 53.7))) << "square bottom corner";
        EXPECT_TRUE(layout.outline.contains(QPointF(w - 0.3, 53.7))) << "square bottom corner";
    }
    // The 500 x 300 example in numbers.
    const Shape::Layout example =
        Shape(Shape::classToolbar()).layout(QSize(500, 300), shapeTestState(1, Lower::Results));
    // Literal numbers check the formulas used in the loop: 500 - 16 = 484, 300 - 54 = 246, 500 -
    // 89 = 411 and 500 - 44 = 456.
    EXPECT_EQ(example.lowerWindowRect, QRect(16, 54, 484, 246));
    EXPECT_EQ(shapeTestButtons(example).value("POLLING.results"), QPoint(411, 6));
    EXPECT_EQ(shapeTestButtons(example).value("POLLING.menu"), QPoint(456, 6));
}

// Without a lower window the outline and buttons keep to the strip's own width, not the window's.
// The polling rows expect the same spots at window widths 411 and 322, and the quiz rows the same
// ones at 411 and 700.
TEST(ToolbarWindowShape, StripOutlineAndTrailingButtonsByModeWithoutALowerWindow)
{
    const Shape classShape(Shape::classToolbar());
    const Shape eventShape(Shape::eventToolbar());
    // The rows expect the bluetooth strip to be 8 pixels wider than the location one (367 against
    // 359) with the buttons at the same x, so the extra room is to their right.
    const Shape::AttendanceStrip classBluetooth = Shape::classAttendanceStrip(true, true);
    const Shape::AttendanceStrip classLocation = Shape::classAttendanceStrip(true, false);
    const Shape::AttendanceStrip classPlain = Shape::classAttendanceStrip(false, false);
    const Shape::AttendanceStrip eventLocation = Shape::eventAttendanceStrip(true);
    const Shape::AttendanceStrip eventPlain = Shape::eventAttendanceStrip(false);
    // clang-format off
    const struct
    {
        const char *what;
        const Shape *shape;
        int mode;
        int width;
        Shape::AttendanceStrip strip;
        int outlineWidth;
        // The complete set for the row: the maps are compared whole, so a missing, extra or
        // misplaced button fails.
        QMap<QString, QPoint> buttons;
    } cases[] = {
        {"polling", &classShape, 1, 411, classPlain, 377,
         {{"POLLING.results", {322, 6}}, {"POLLACT.results", {322, 6}}, {"POLLING.menu", {367, 6}},
          {"POLLACT.menu", {367, 6}}}},
        {"main strip", &classShape, 0, 322, classPlain, 377,
         {{"POLLING.results", {322, 6}}, {"POLLACT.results", {322, 6}}, {"POLLING.menu", {367, 6}},
          {"POLLACT.menu", {367, 6}}}},
        {"quiz 411", &classShape, 3, 411, classPlain, 377,
         {{"QUIZZING.results", {363, 6}}, {"QUIZOPEN.results", {363, 6}}, {"QUIZENDED.results", {363, 6}}}},
        {"quiz ended 700", &classShape, 5, 700, classPlain, 377,
         {{"QUIZZING.results", {363, 6}}, {"QUIZOPEN.results", {363, 6}}, {"QUIZENDED.results", {363, 6}}}},
        {"class attendance bluetooth", &classShape, 6, 411, classBluetooth, 367,
         {{"ATTENDANCEACT.roster", {296, 6}}, {"ATTENDANCEACT.bluetooth", {345, 6}},
          {"ATTENDANCEACT.location", {345, 6}}}},
        {"class attendance location", &classShape, 6, 411, classLocation, 359,
         {{"ATTENDANCEACT.roster", {296, 6}}, {"ATTENDANCEACT.bluetooth", {345, 6}},
          {"ATTENDANCEACT.location", {345, 6}}}},
        {"class attendance plain", &classShape, 6, 411, classPlain, 311, {{"ATTENDANCEACT.roster", {297, 6}}}},
        {"event attendance location", &eventShape, 6, 411, eventLocation, 359,
         {{"ATTENDANCEACT.roster", {304, 6}}, {"ATTENDANCEACT.location", {349, 6}}}},
        {"event attendance plain", &eventShape, 6, 411, eventPlain, 311, {{"ATTENDANCEACT.roster", {301, 6}}}},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Shape::Layout layout = c.shape->layout(QSize(c.width, 60), shapeTestState(c.mode, Lower::None, c.strip));
        // The mask does follow the window. In the row 700 wide its strip part is 667 wide, while
        // the outline stays at 377.
        EXPECT_EQ(layout.mask, shapeTestRegion({QRect(0, 0, 60, 60), QRect(34, 5, c.width - 33, 50)}));
        EXPECT_EQ(layout.lowerWindow, Lower::None);
        expectStripOutline(layout.outline, c.outlineWidth);
        EXPECT_EQ(shapeTestButtons(layout), c.buttons);
    }
}

// With a window attached the buttons count from the right edge instead. Rows with the same window
// differ by configuration and attendance strip.
TEST(ToolbarWindowShape, AttachedWindowsPlaceTheirButtonsFromTheRightEdge)
{
    const int w = 500;
    // clang-format off
    const struct
    {
        const char *what;
        Shape::Config config;
        Lower lower;
        Shape::AttendanceStrip strip;
        // For the class location strip the base is 500 - 81 = 419, which puts the roster button 16
        // to the left at 403 and the trailing ones 33 to the right at 452. The plain strips have
        // no trailing buttons.
        QMap<QString, QPoint> buttons;
    } cases[] = {
        {"quiz results", Shape::classToolbar(), Lower::QuizResults, Shape::classAttendanceStrip(false, false),
         {{"QUIZZING.results", {452, 6}}, {"QUIZOPEN.results", {452, 6}}, {"QUIZENDED.results", {452, 6}}}},
        {"participants", Shape::eventToolbar(), Lower::Participants, Shape::eventAttendanceStrip(true),
         {{"ATTENDANCEACT.roster", {452, 6}}}},
        // x = w - 81 - 8 = 411: roster 16 left of it, trailing 33 right.
        {"class roster bluetooth", Shape::classToolbar(), Lower::Roster, Shape::classAttendanceStrip(true, true),
         {{"ATTENDANCEACT.roster", {395, 6}}, {"ATTENDANCEACT.bluetooth", {444, 6}},
          {"ATTENDANCEACT.location", {444, 6}}}},
        {"class roster location", Shape::classToolbar(), Lower::Roster, Shape::classAttendanceStrip(true, false),
         {{"ATTENDANCEACT.roster", {403, 6}}, {"ATTENDANCEACT.bluetooth", {452, 6}},
          {"ATTENDANCEACT.location", {452, 6}}}},
        {"class roster plain", Shape::classToolbar(), Lower::Roster, Shape::classAttendanceStrip(false, false),
         {{"ATTENDANCEACT.roster", {452, 6}}}},
        {"event roster location", Shape::eventToolbar(), Lower::Roster, Shape::eventAttendanceStrip(true),
         {{"ATTENDANCEACT.roster", {411, 6}}, {"ATTENDANCEACT.location", {456, 6}}}},
        {"event roster plain", Shape::eventToolbar(), Lower::Roster, Shape::eventAttendanceStrip(false),
         {{"ATTENDANCEACT.roster", {456, 6}}}},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Mode 6 is passed in every row, yet the quiz results row expects quiz buttons: the
        // attached window decides which buttons are placed, not the mode.
        const Shape::Layout layout = Shape(c.config).layout(QSize(w, 400), shapeTestState(6, c.lower, c.strip));
        EXPECT_EQ(layout.lowerWindow, c.lower);
        EXPECT_EQ(layout.lowerWindowRect, QRect(16, 54, 484, 346));
        EXPECT_EQ(shapeTestButtons(layout), c.buttons);
    }
    // The flags are tried in argument order and the first true one wins, so here the second flag
    // hides the third and fourth.
    EXPECT_EQ(Shape::attachedLowerWindow(false, true, true, true), Lower::QuizResults) << "first one set";
    EXPECT_EQ(Shape::attachedLowerWindow(false, false, false, true), Lower::Participants);
    EXPECT_EQ(Shape::attachedLowerWindow(false, false, false, false), Lower::None);
}

TEST(ToolbarWindowShape, TargetControlsFollowTheWidth)
{
    Shape::State state = shapeTestState(7);
    // The layout has no widget to measure, so the caller must supply the label's width before the
    // label can be centred.
    state.targetLabelWidth = 101;
    const Shape::Layout layout = Shape(Shape::classToolbar()).layout(QSize(411, 60), state);
    // 26 + 385 / 2 - 101 / 2, halves truncated.
    EXPECT_EQ(layout.targetLabel, QPoint(168, 6));
    EXPECT_EQ(layout.targetCancel, QPoint(297, 18));
    EXPECT_EQ(layout.targetSave, QPoint(353, 18));
}

// The accessible layout places buttons and some lower windows but gives no mask or outline.
TEST(ToolbarWindowShape, AccessibleLayoutPlacesWithoutMaskAndLeavesRosterAndParticipants)
{
    const Shape shape(Shape::classToolbar());
    const struct
    {
        Lower lower;
        // The window the layout reports as placed. Lower::None means the requested window is left
        // where it is.
        Lower moved;
    } cases[] = {{Lower::Results, Lower::Results},
                 {Lower::QuizResults, Lower::QuizResults},
                 {Lower::Roster, Lower::None},
                 {Lower::Participants, Lower::None}};
    for (const auto &c : cases) {
        const Shape::Layout layout = shape.accessibleLayout(
            QSize(500, 300), shapeTestState(6, c.lower, Shape::classAttendanceStrip(true, false)));
        EXPECT_TRUE(layout.mask.isEmpty());
        EXPECT_TRUE(layout.outline.isEmpty());
        EXPECT_EQ(layout.lowerWindow, c.moved);
        EXPECT_FALSE(layout.buttons.isEmpty());
        // The rectangle is checked just for windows that get moved; for the others this test sets
        // no rule about its value.
        if (c.moved != Lower::None) {
            EXPECT_EQ(layout.lowerWindowRect, QRect(16, 54, 484, 246));
        }
    }
    // The roster buttons move even though the roster window does not.
    const Shape::Layout roster = shape.accessibleLayout(
        QSize(500, 300), shapeTestState(6, Lower::Roster, Shape::classAttendanceStrip(true, false)));
    // The spot is the same as in the ordinary layout for this width: 500 - 81 - 16 = 403.
    EXPECT_EQ(shapeTestButtons(roster).value("ATTENDANCEACT.roster"), QPoint(403, 6));
    // No width limit in accessibility mode.
    EXPECT_FALSE(shape.accessibleLayout(QSize(60, 60), shapeTestState(1)).handleOnly);
}

// Applies a layout to real widgets, with some of the buttons that the layout names absent.
TEST(ToolbarWindowShape, ApplyMovesWhatTheToolbarHas)
{
    QWidget toolbar;
    // The children belong to the toolbar, which deletes them when the test ends, so the raw
    // pointers need no cleanup.
    auto *results = new QWidget(&toolbar);
    auto *roster = new QWidget(&toolbar);
    roster->setGeometry(1, 2, 3, 4);
    auto *pollingResults = new QWidget(&toolbar);
    auto *menu = new QWidget(&toolbar);
    auto *label = new QWidget(&toolbar);
    label->resize(101, 20);
    // The layout also places POLLACT.results and POLLACT.menu. They aren't in this map, so
    // actionButton returns null for them and apply() has to pass over them.
    QMap<QString, QWidget *> buttons{{"POLLING.results", pollingResults}, {"POLLING.menu", menu}};
    Shape::Widgets widgets;
    widgets.lowerWindows = {{Lower::Results, results}, {Lower::Roster, roster}};
    // The lambda holds the map by reference, so the map must outlive each call to apply().
    widgets.actionButton = [&](const QString &key) { return buttons.value(key, nullptr); };
    widgets.targetLabel = label;

    const Shape shape(Shape::classToolbar());
    Shape::State state = shapeTestState(1, Lower::Results);
    // Read after the label was resized to 101; taken earlier, the width would centre the label
    // wrongly.
    state.targetLabelWidth = label->width();
    Shape::apply(shape.layout(QSize(500, 300), state), widgets);
    EXPECT_EQ(results->geometry(), QRect(16, 54, 484, 246));
    EXPECT_EQ(pollingResults->pos(), QPoint(411, 6));
    EXPECT_EQ(menu->pos(), QPoint(456, 6));
    // The strip is 500 - 26 = 474 wide, so the label lands at 26 + 237 - 50 = 213. It is placed in
    // mode 1 too, not just in the target mode.
    EXPECT_EQ(label->pos(), QPoint(26 + 474 / 2 - 50, 6));

    // Narrowed to the handle: nothing moves.
    Shape::apply(shape.layout(QSize(60, 60), state), widgets);
    // The handle layout carries no buttons and no lower window, so the places from the 500-pixel
    // layout have to survive. Widening the window again then starts from valid positions.
    EXPECT_EQ(results->geometry(), QRect(16, 54, 484, 246));
    EXPECT_EQ(pollingResults->pos(), QPoint(411, 6));
}

// Checks which theme, outline and dividers the plan picks, as references that name a source and a
// key. No theme has to be loaded, and a mix-up of default and current theme shows even if both
// would give the same colour.
TEST(ToolbarWindowShape, FramePlanPicksThemesOutlineAndDividersByMode)
{
    const Shape classShape(Shape::classToolbar());
    const Shape eventShape(Shape::eventToolbar());
    const C defBg{C::DefaultTheme, "toolbar/polling/background"};
    const C curBg{C::CurrentTheme, "toolbar/polling/background"};
    const C defBorder{C::DefaultTheme, "toolbar/window/border"};
    const C curBorder{C::CurrentTheme, "toolbar/window/border"};
    const C defDivider{C::DefaultTheme, "toolbar/polling/divider"};
    const C curDivider{C::CurrentTheme, "toolbar/polling/divider"};
    const C mainBg{C::MainBackground, {}};
    const C divider{C::Divider, {}};
    const C transparent{C::Transparent, {}};
    // A default-constructed reference, expected where the plan names no colour.
    const C none;
    const int W = 411;
    // clang-format off
    const struct
    {
        const char *what;
        const Shape *shape;
        int mode;
        bool expanded;
        // Matters in the rows that aren't expanded: at 5 and 9 the frame of the strip being closed
        // is still drawn, while at 0 and 10 there is none.
        int animation;
        // Tells a collapsing toolbar which frame to keep, since its mode has already changed: 'A'
        // gives the polling colours and 'Q' the quiz colours.
        char saved;
        bool accessible;
        Shape::AttendanceStrip strip;
        // The accessible rows expect a colour for the button window and no outline; the other rows
        // expect no button window colour.
        C buttonWindow, fill, border;
        // WindowPath stands for the path handed to paintFrame(), and MainBody for the rectangle
        // that the plan itself carries.
        Shape::Shape outline;
        C dividerPen;
        // Offsets, not window coordinates, which is why the event toolbar can have one at -8.
        QList<int> dividers;
        bool separators;
    } cases[] = {
        {"polling", &classShape, 1, true, 0, 0, false, {}, none, curBg, curBorder, Shape::Shape::WindowPath,
         curDivider, {0, W - 171, W - 126}, false},
        {"poll running, accessible", &classShape, 2, true, 0, 0, true, {}, curBg, curBg, none, Shape::Shape::None,
         curDivider, {0, W - 171, W - 126}, false},
        {"quiz", &classShape, 4, true, 0, 0, false, {}, none, defBg, defBorder, Shape::Shape::WindowPath, defDivider,
         {0, W - 130}, false},
        {"class attendance bluetooth", &classShape, 6, true, 0, 0, false, Shape::classAttendanceStrip(true, true),
         none, defBg, defBorder, Shape::Shape::WindowPath, defDivider, {0, W - 106 - 81, W - 57 - 81}, false},
        {"class attendance plain", &classShape, 6, true, 0, 0, false, Shape::classAttendanceStrip(false, false), none,
         defBg, defBorder, Shape::Shape::WindowPath, defDivider, {0, W - 130}, false},
        {"event attendance location", &eventShape, 6, true, 0, 0, false, Shape::eventAttendanceStrip(true), none,
         defBg, defBorder, Shape::Shape::WindowPath, defDivider, {0, W - 171, W - 126}, false},
        {"event attendance plain", &eventShape, 6, true, 0, 0, false, Shape::eventAttendanceStrip(false), none, defBg,
         defBorder, Shape::Shape::WindowPath, defDivider, {0, W - 126}, false},
        {"target grading", &classShape, 7, true, 0, 0, false, {}, none, defBg, curBorder, Shape::Shape::WindowPath,
         curDivider, {}, false},
        {"class main", &classShape, 0, true, 0, 0, false, {}, none, mainBg, defBorder, Shape::Shape::MainBody, divider,
         {}, true},
        {"class main, mode 8", &classShape, 8, true, 0, 0, false, {}, none, mainBg, curBorder, Shape::Shape::MainBody,
         divider, {}, true},
        {"class main, accessible", &classShape, 0, true, 0, 0, true, {}, mainBg, none, none, Shape::Shape::None,
         divider, {0, W - 179, W - 130, W - 228}, true},
        {"event main", &eventShape, 0, true, 0, 0, false, {}, none, mainBg, defBorder, Shape::Shape::MainBody, divider,
         {-8}, true},
        {"collapsed idle", &classShape, 0, false, 0, 'P', false, {}, none, transparent, none, Shape::Shape::None,
         divider, {}, false},
        {"collapsed pulsing", &classShape, 0, false, 10, 'P', false, {}, none, transparent, none, Shape::Shape::None,
         divider, {}, false},
        {"collapsing from polling", &classShape, 0, false, 5, 'A', false, {}, none, curBg, curBorder,
         Shape::Shape::WindowPath, divider, {}, false},
        {"collapsing from quiz", &eventShape, 8, false, 9, 'Q', false, {}, none, defBg, defBorder,
         Shape::Shape::WindowPath, divider, {-8}, false},
        {"event collapsed, accessible", &eventShape, 8, false, 0, 'P', true, {}, transparent, none, none,
         Shape::Shape::None, divider, {-8}, false},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh state for each row, so that nothing carries over from the row before.
        Shape::PaintState state;
        state.mode = c.mode;
        state.expanded = c.expanded;
        state.animationState = c.animation;
        state.savedDisplayMode = c.saved;
        state.accessibility = c.accessible;
        state.width = W;
        state.attendance = c.strip;
        const Shape::FramePlan plan = c.shape->plan(state);
        EXPECT_EQ(plan.buttonWindowColour, c.buttonWindow);
        // Fill and border are compared just where an outline is drawn. In rows with Shape::None
        // the table's values for them are not checked.
        if (c.outline != Shape::Shape::None) {
            EXPECT_EQ(plan.fill, c.fill);
            EXPECT_EQ(plan.border, c.border);
        }
        EXPECT_EQ(plan.shape, c.outline);
        EXPECT_EQ(plan.dividerPen, c.dividerPen);
        // The lists compare in order, so the accessible main strip must give 0, 232, 281, 183 in
        // that sequence, although it isn't ascending.
        EXPECT_EQ(plan.dividers, c.dividers);
        EXPECT_EQ(plan.buttonSeparators, c.separators);
        if (c.outline == Shape::Shape::MainBody) {
            // The body is 288 wide from x = 34 and so ends at 322, the window width used for the
            // main strip elsewhere in these tests.
            EXPECT_EQ(plan.mainBody, QRectF(34, 6, 262 + 26, 48));
        }
    }
}

// The arguments are visibility, accessibility mode and the region to repaint. Each refusal must
// log exactly one line, compared word for word, so a change to the wording has to be made here
// too.
TEST(ToolbarWindowShape, PaintGuardsLogWhyNothingIsPainted)
{
    {
        LogCapture log;
        // The region is not empty, so being hidden is the sole reason to refuse.
        EXPECT_FALSE(Shape::shouldPaint(false, false, QRegion(0, 0, 5, 5)));
        EXPECT_EQ(log.lines(), QStringList{"the toolbar is hidden, return"});
    }
    {
        LogCapture log;
        EXPECT_FALSE(Shape::shouldPaint(true, false, QRegion()));
        EXPECT_EQ(log.lines(), QStringList{"pVarEventPtr->region().isEmpty() - null repaint, return"});
    }
    LogCapture log;
    EXPECT_TRUE(Shape::shouldPaint(true, true, QRegion())) << "accessibility mode paints an empty region";
    EXPECT_TRUE(Shape::shouldPaint(true, false, QRegion(0, 0, 5, 5)));
    // Covers both calls above: a paint that goes ahead logs nothing.
    EXPECT_TRUE(log.lines().isEmpty());
}

// ---------------------------------------------------------------------------
// A frameless window that delegates its mask and painting as a toolbar does.

namespace {

// Layout and painting have separate states here. Tests change the paint state directly, while the
// layout state stays in mode 1, so the mask and path follow the window's size alone.
class ShapedWindowProbe : public QWidget
{
public:
    explicit ShapedWindowProbe(Shape::Config config)
        : QWidget(nullptr, Qt::FramelessWindowHint)
        , shape(std::move(config))
    {
    }

    Shape shape;
    Shape::State state = shapeTestState(1);
    Shape::PaintState paint;
    // The outline from the last layout that was wider than the handle, kept for paintEvent().
    QPainterPath windowPath;
    // Adds up over all repaints and isn't reset.
    int separatorCalls = 0;

    // Static so that it can be passed to paintFrame() as a plain function. Each role gets a colour
    // of its own, so a sampled pixel tells both the role and the theme it came from.
    static QColor colourOf(const C &ref)
    {
        switch (ref.source) {
        case C::DefaultTheme:
        case C::CurrentTheme: {
            // Default theme colours twice as bright as the current theme's.
            const int v = ref.source == C::DefaultTheme ? 200 : 100;
            if (ref.key.endsWith("background"))
                return QColor(0, v, 0);
            // Keys that end neither in background nor in divider, such as the window border,
            // become blue.
            return ref.key.endsWith("divider") ? QColor(v, 0, v) : QColor(0, 0, v);
        }
        case C::MainBackground:
            return QColor(250, 250, 0);
        case C::Divider:
            return QColor(0, 250, 250);
        // Transparent and unset references give an invalid colour.
        default:
            return QColor();
        }
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        const Shape::Layout layout = shape.layout(event->size(), state);
        setMask(layout.mask);
        // A handle-only layout has no strip outline to offer, so the earlier path stays. It is
        // then up to the plan not to draw it.
        if (!layout.handleOnly)
            windowPath = layout.outline;
    }
    void paintEvent(QPaintEvent *event) override
    {
        // Leaves before a painter is created, so a refused paint touches nothing.
        if (!Shape::shouldPaint(isVisible(), false, event->region()))
            return;
        QPainter painter(this);
        // Must come before plan(), which counts the dividers from the right edge; a stale width
        // would leave them at the old window's places.
        paint.width = width();
        // The separator callback just counts, as the probe has no buttons to separate.
        Shape::paintFrame(painter, shape.plan(paint), windowPath, &ShapedWindowProbe::colourOf,
                          [this](QPainter &) { ++separatorCalls; });
    }
};

} // namespace

TEST(ToolbarWindowShape, WindowTakesTheMaskAndPaintsTheStrip)
{
    ShapedWindowProbe window(Shape::classToolbar());
    // Set before show(), because showing the window may already paint it.
    window.paint.mode = 1;
    window.paint.expanded = true;
    window.resize(411, 60);
    window.show();
    // Qt holds back the resize event of a hidden widget until it is shown, so the mask is read
    // after show(). Its strip part is 411 - 33 = 378 wide.
    EXPECT_EQ(window.mask(), shapeTestRegion({QRect(0, 0, 60, 60), QRect(34, 5, 378, 50)}));

    // grab() paints the widget on the spot, so there is no need to wait for the screen. Pixel and
    // widget coordinates agree at a device pixel ratio of 1.
    const QImage image = window.grab().toImage();
    // Polling colours come from the current theme.
    const QColor fill(0, 100, 0);
    const QColor border(0, 0, 100);
    const QColor divider(100, 0, 100);
    // Between the outline's left edge at 34 and the first divider at 81, clear of both lines.
    EXPECT_EQ(QColor(image.pixel(60, 30)), fill);
    // The plan's offsets 0, 240 and 285 for this mode appear 81 pixels further right, at 81, 321
    // and 366.
    EXPECT_EQ(QColor(image.pixel(81, 30)), divider) << "first divider";
    EXPECT_EQ(QColor(image.pixel(321, 30)), divider) << "W - 90";
    EXPECT_EQ(QColor(image.pixel(366, 30)), divider) << "W - 45";
    EXPECT_EQ(QColor(image.pixel(200, 6)), border) << "outline's top edge";
    // The point is inside the mask but left of the outline, which starts at x = 34.
    EXPECT_NE(QColor(image.pixel(20, 30)), fill) << "the handle left of the strip is not filled";

    // Collapsed and idle: nothing of the frame shows.
    window.paint.mode = 0;
    // Changed before the resize, so that a repaint caused by it already uses the collapsed state.
    window.paint.expanded = false;
    window.resize(60, 60);
    EXPECT_EQ(window.mask(), QRegion(0, 0, 60, 60));
    const QImage collapsed = window.grab().toImage();
    // Sampled from the grab itself, so the check doesn't depend on the palette's window colour.
    const QColor background = collapsed.pixel(1, 1);
    // The first two points lie on the top edge and in the fill of the outline still stored from
    // the wide layout, so they would show it if it were drawn.
    for (QPoint p : {QPoint(40, 6), QPoint(50, 30), QPoint(59, 59)})
        EXPECT_EQ(QColor(collapsed.pixel(p)), background) << p.x() << "," << p.y();

    // Expanded main strip: the body, then the buttons' separators.
    window.paint.expanded = true;
    // Gives a body 262 + 26 = 288 wide, which fills the 322-pixel window from x = 34 to its right
    // edge.
    window.paint.mainToolsWidth = 262;
    window.resize(322, 60);
    const QImage main = window.grab().toImage();
    EXPECT_EQ(QColor(main.pixel(200, 30)), QColor(250, 250, 0));
    EXPECT_EQ(QColor(main.pixel(200, 6)), QColor(0, 0, 200)) << "default theme's border in mode 0";
    // A lower bound, because the window system may ask for repaints besides the one that grab()
    // makes.
    EXPECT_GE(window.separatorCalls, 1);
}
