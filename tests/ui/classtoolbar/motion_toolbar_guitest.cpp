/*
 * Drives the class toolbar window through its own slots and event handlers and checks the state,
 * geometry and signals that result. A subclass makes the inherited members public, so a test can
 * put the toolbar into a state directly instead of clicking its way there. Animation ticks are run
 * by hand, one call per frame, which makes every intermediate width exact and repeatable. Effects
 * that come later, such as the return to a remembered place, are awaited with waitUntil, so the
 * event loop has to run in between. An expansion consumes the saved display mode and a collapse
 * saves it again, and several tests rely on that round trip.
 */
#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "support/ToolbarSharedTables.h"
#include "ui/participants/clsParticipantsWindow.h"
#include "ui/toolbar/clsTopmostCustomTooltipWindow.h"
#include "ui/roster/clsRosterWindow.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "ui/toolbar/clsMainToolbarWindow.h"
#include "util/globalAccessibility.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Opens the class toolbar's state to the tests.
class MotionToolbar : public clsMainToolbarWindow
{
public:
    // The five null arguments mean that no collaborator is behind the toolbar. A test that needs a
    // roster, a participants window or a button puts it into the matching member itself.
    MotionToolbar()
        : clsMainToolbarWindow(nullptr, nullptr, nullptr, nullptr, nullptr)
    {
        // A tick returns without touching the window while this is false, so no animation test
        // could get anywhere without it.
        m_uiElementsCreated = true;
        m_useAnimation = true;
        m_animationFramesPerSecond = 25;
        // The side is 60 pixels, the width at which the tests' expansions start and their
        // collapses end.
        m_collapsedSize = QSize(COLLAPSED_SIDE_PX, COLLAPSED_SIDE_PX);
        // This and the next two delays are cut to 10 ms so that the tests waiting for the delayed
        // effects finish quickly. They are still not zero: the tests also check the state that
        // holds before the delay has run out.
        m_returnToPositionDelayMs = 10;
        m_codeTriggeredMoveResetMs = 10;
        m_deferredCleanupDelayMs = 10;
        // Already seen on its screen: the first tick's screen refresh (collapse
        // and expand again) is tested on its own and would blur these checks.
        m_screenIndex = qMax(0, int(QGuiApplication::screens().indexOf(screen())));
    }

    using clsMainToolbarWindow::assertScreenPlacementOn;
    using clsMainToolbarWindow::m_animationState;
    using clsMainToolbarWindow::m_codeTriggerMoveCount;
    using clsMainToolbarWindow::m_collapsedByMainButton;
    using clsMainToolbarWindow::m_courseStartDecision;
    using clsMainToolbarWindow::m_debugClickCount;
    using clsMainToolbarWindow::m_displayMode;
    using clsMainToolbarWindow::m_dragOffset;
    using clsMainToolbarWindow::m_expanded;
    using clsMainToolbarWindow::m_expandedStateFlags;
    using clsMainToolbarWindow::m_launchDirective;
    using clsMainToolbarWindow::m_lastMouseEventTime;
    using clsMainToolbarWindow::m_lowerWindowShown;
    using clsMainToolbarWindow::m_mainButtonRegion;
    using clsMainToolbarWindow::m_mouseCaptured;
    using clsMainToolbarWindow::m_mouseCaptureType;
    using clsMainToolbarWindow::m_mouseMoved;
    using clsMainToolbarWindow::m_movedSinceCollapse;
    using clsMainToolbarWindow::m_movedSincePrevPosition;
    using clsMainToolbarWindow::m_participantsVisible;
    using clsMainToolbarWindow::m_participantsWindow;
    using clsMainToolbarWindow::m_prevCollapsedPosition;
    using clsMainToolbarWindow::m_prevCollapsedPositionSettled;
    using clsMainToolbarWindow::m_prevCollapsedPositionValid;
    using clsMainToolbarWindow::m_prevPosition;
    using clsMainToolbarWindow::m_rosterVisible;
    using clsMainToolbarWindow::m_rosterWindow;
    using clsMainToolbarWindow::m_savedDisplayMode;
    using clsMainToolbarWindow::m_svgButton;
    using clsMainToolbarWindow::m_toolbarExpansionDoneCount;
    using clsMainToolbarWindow::m_useAnimation;
    using clsMainToolbarWindow::m_uiElementsCreated;
    using clsMainToolbarWindow::m_pollingToolsWidth;
    using clsMainToolbarWindow::m_applicationActive;
    using clsMainToolbarWindow::mouseMoveEvent;
    using clsMainToolbarWindow::mousePressEvent;
    using clsMainToolbarWindow::mouseReleaseEvent;
    using clsMainToolbarWindow::handleApplicationStateChange;
    using clsMainToolbarWindow::handleBackToPrevCollapsedPosition;
    using clsMainToolbarWindow::handleToolbarExpansionEmitted;
    using clsMainToolbarWindow::handleClearCodeTriggeredMove;
    using clsMainToolbarWindow::onAnimationFrame;
    using clsMainToolbarWindow::onCollapseToolbar;
    using clsMainToolbarWindow::onExpandToolbar;
    using clsMainToolbarWindow::onGlobalCursor;
    using clsMainToolbarWindow::onShowHide;
    using clsMainToolbarWindow::justShowHide;
    using clsMainToolbarWindow::handleLowerWindowShown;
    using clsMainToolbarWindow::handleLowerWindowHidden;

    // The collapsed shape the toolbar is in before an expansion.
    void collapsedAt(QPoint topLeft)
    {
        // Only the flag and the geometry change here. The animation state and the saved display
        // mode stay as they were, so a test can set the mode before or after this call.
        m_expanded = false;
        setGeometry(QRect(topLeft, QSize(COLLAPSED_SIDE_PX, COLLAPSED_SIDE_PX)));
    }
};

// Follows one full round trip. The quiz target is the polling tools' width of 330 plus 81, which
// makes 411. The last growing step is cut to fit: from 387 a step of 90 would give 477, so the
// window stops at 411.
TEST(MotionToolbarAnimation, ExpandsFrom60To411AndCollapsesBackInAcceleratingSteps)
{
    MotionToolbar toolbar;
    toolbar.collapsedAt(QPoint(100, 100));
    // The saved letter, not m_displayMode, picks the width the expansion grows to. m_displayMode
    // is set as well because the collapse further down saves the mode again from the toolbar's
    // state.
    toolbar.m_savedDisplayMode = 'Q';
    toolbar.m_displayMode = IMainToolbarWindow::MODE_QUIZZING;
    QSignalSpy expandedSpy(&toolbar, &IMainToolbarWindow::emitToolbarExpanded);

    // While this expansion runs the state is 1, a running collapse has state 2, and 0 means idle.
    // m_expanded turns true only when the last tick has reached the full width.
    toolbar.onExpandToolbar(false);
    // The expansion only starts; the window keeps its size until the ticks.
    EXPECT_EQ(toolbar.m_animationState, 1);
    EXPECT_EQ(toolbar.width(), 60);
    EXPECT_FALSE(toolbar.m_expanded);

    // 50, 50, 51, 53, 57 and 66 pixels, then the step of 90 would pass 411.
    EXPECT_EQ(toolbarTickUntilIdle(toolbar), (std::vector<int>{110, 160, 211, 264, 321, 387, 411}));
    EXPECT_TRUE(toolbar.m_expanded);
    EXPECT_EQ(toolbar.m_animationState, 0);
    EXPECT_EQ(toolbar.height(), 60);
    EXPECT_EQ(expandedSpy.count(), 1);
    EXPECT_EQ(toolbar.m_savedDisplayMode, 0); // the first tick took it

    // A collapse clears m_expanded at once, before the window has shrunk, whereas an expansion
    // sets it at the end. Code that reads the flag during a collapse therefore sees a wide window
    // that already counts as collapsed.
    toolbar.onCollapseToolbar();
    EXPECT_FALSE(toolbar.m_expanded);
    EXPECT_EQ(toolbar.m_animationState, 2);
    EXPECT_EQ(toolbar.m_toolbarExpansionDoneCount, 1);
    // The full width stays available after the collapse has begun, although the window is about to
    // leave it.
    EXPECT_EQ(toolbar.getExpandedWidth(), 411);
    // 60, 60, 61, 63 and 69 pixels, and the sixth tick lands on 60.
    EXPECT_EQ(toolbarTickUntilIdle(toolbar), (std::vector<int>{351, 291, 230, 167, 98, 60}));
    EXPECT_EQ(toolbar.size(), QSize(60, 60));
    EXPECT_EQ(toolbar.m_animationState, 0);
    // The collapse left the quiz mode saved, so the next expansion grows to
    // the quiz width again.
    EXPECT_EQ(toolbar.m_savedDisplayMode, 'Q');
    toolbar.onExpandToolbar(false);
    EXPECT_EQ(toolbarTickUntilIdle(toolbar).back(), 411);
}

// The window system can report sizes late: the first tick asks for the mode's
// full width and then for the first step, and a tick can run between the two
// reports. The expansion still ends at its full width.
TEST(MotionToolbarAnimation, LateReportsOfTheWindowsSizeNeitherEndNorBendTheExpansion)
{
    // The animation has to keep its own idea of the current width. Its second tick goes from 110
    // to 160 while the window claims 323, and the next one gives 160 + 51 = 211. Stepping from the
    // reported width would end the expansion early at 323, or give 161 after the late report of
    // 110.
    MotionToolbar toolbar;
    toolbar.collapsedAt(QPoint(100, 100));
    toolbar.onExpandToolbar(false);
    toolbar.onAnimationFrame();
    ASSERT_EQ(toolbar.width(), 110);

    toolbar.resize(323, 60); // the late report of the mode's full width
    toolbar.onAnimationFrame();
    toolbar.resize(110, 60); // then the late report of the first step
    // The second tick was run by hand above, so its 160 is missing from this list.
    std::vector<int> widths = toolbarTickUntilIdle(toolbar);
    EXPECT_EQ(widths, (std::vector<int>{211, 264, 321, 323}));
    EXPECT_EQ(toolbar.size(), QSize(323, 60));
    EXPECT_TRUE(toolbar.m_expanded);
    EXPECT_EQ(toolbar.m_animationState, 0);
}

TEST(MotionToolbarAnimation, ExpansionTargetFollowsTheSavedDisplayMode)
{
    // The tick counts follow from the same growing steps. Widths run 110, 160, 211, 264, 321, 387,
    // so targets of 323 and 345 are reached by the sixth tick, and 411 and 441 by the seventh. The
    // main strip's 323 implies a tools width of 262.
    const struct
    {
        char saved;
        int pollingToolsWidth;
        int lastWidth;
        int ticks;
    } cases[] = {
        {0, 330, 323, 6},                       // the main strip: m_mainToolsWidth + 61
        {'A', 360, 441, 7},                     // polling modes: m_pollingToolsWidth + 81
        {'Q', 330, 411, 7}, {'E', 330, 345, 6}, // attendance without location or Bluetooth button
        {'x', 330, 323, 6},                     // unknown letter: the default width
    };
    for (const auto &c : cases) {
        // A new toolbar for each row, because an expansion uses up the saved mode and leaves the
        // window wide.
        MotionToolbar toolbar;
        toolbar.collapsedAt(QPoint(100, 100));
        toolbar.m_savedDisplayMode = c.saved;
        toolbar.m_pollingToolsWidth = c.pollingToolsWidth;
        LogCapture log;
        toolbar.onExpandToolbar(false);
        const std::vector<int> widths = toolbarTickUntilIdle(toolbar);
        // This has to stop the test, since back() on an empty vector in the next check is
        // undefined.
        ASSERT_FALSE(widths.empty()) << c.saved;
        EXPECT_EQ(widths.back(), c.lastWidth) << c.saved;
        EXPECT_EQ(int(widths.size()), c.ticks) << c.saved;
        // The comparison works both ways: the unknown letter must be logged, and none of the known
        // ones may be.
        EXPECT_EQ(log.anyContains("Critical error: Invalid expanded state saved"), c.saved == 'x') << c.saved;
    }
}

TEST(MotionToolbarAnimation, TicksKeepTheSizeConsistentWithTheState)
{
    MotionToolbar toolbar;
    // Expanded in the main mode one pixel wider than the strip: back to it.
    toolbar.setGeometry(100, 100, 323, 60);
    // No animation is running here. An idle tick still compares the window with its state, which
    // is also how an expansion that ended at 323 settles to the strip's 322.
    toolbar.onAnimationFrame();
    EXPECT_EQ(toolbar.size(), QSize(322, 60));
    // A window of exactly the strip's size is left alone.
    toolbar.onAnimationFrame();
    EXPECT_EQ(toolbar.size(), QSize(322, 60));
    // Collapsed and too small: 60 x 60 within one tick.
    toolbar.collapsedAt(QPoint(100, 100));
    toolbar.resize(40, 60);
    toolbar.onAnimationFrame();
    EXPECT_EQ(toolbar.size(), QSize(60, 60));
    // Before the layout exists a tick does nothing at all.
    toolbar.resize(40, 30);
    // Takes back what the constructor set. The size of 40 x 30 is wrong for either state, so any
    // correction by the tick would show.
    toolbar.m_uiElementsCreated = false;
    toolbar.onAnimationFrame();
    EXPECT_EQ(toolbar.size(), QSize(40, 30));
}

TEST(MotionToolbarAnimation, WithoutAnimationBothChangesAreAtOnce)
{
    MotionToolbar toolbar;
    // With animation off each change is complete when the call returns. The state is back at 0 and
    // no tick is run in this test.
    toolbar.m_useAnimation = false;
    toolbar.setGeometry(100, 100, 322, 60);
    toolbar.onCollapseToolbar();
    EXPECT_FALSE(toolbar.m_expanded);
    EXPECT_EQ(toolbar.m_animationState, 0);
    // Created after the collapse, so that it counts the signals of the expansion alone.
    QSignalSpy expandedSpy(&toolbar, &IMainToolbarWindow::emitToolbarExpanded);
    toolbar.onExpandToolbar(false);
    EXPECT_TRUE(toolbar.m_expanded);
    EXPECT_EQ(toolbar.m_animationState, 0);
    EXPECT_EQ(expandedSpy.count(), 1);
    // Already expanded: no second signal.
    toolbar.setExpansionState(true, true);
    EXPECT_EQ(expandedSpy.count(), 1);
}

TEST(MotionToolbarAnimation, CollapsedToolbarReturnsToItsPlaceUnlessMoved)
{
    // The window starts 300 pixels right of and 150 below the remembered place, so a return cannot
    // be mistaken for staying put.
    for (const bool moved : {false, true}) {
        MotionToolbar toolbar;
        toolbar.m_useAnimation = false;
        toolbar.setGeometry(500, 300, 322, 60);
        toolbar.m_prevCollapsedPosition = QPoint(200, 150);
        toolbar.m_prevCollapsedPositionValid = true;
        toolbar.m_movedSinceCollapse = moved;
        toolbar.onCollapseToolbar();
        EXPECT_FALSE(toolbar.m_prevCollapsedPositionSettled);
        // The flag settles in both rows, whether or not the toolbar goes back. Waiting for it
        // means the position is read after the decision has been taken, which matters most for the
        // row that expects no move.
        ASSERT_TRUE(waitUntil([&] { return toolbar.m_prevCollapsedPositionSettled; }));
        EXPECT_EQ(toolbar.pos(), moved ? QPoint(500, 300) : QPoint(200, 150)) << moved;
    }
}

TEST(MotionToolbarAnimation, SettlingCountersNeverGoBelowZero)
{
    MotionToolbar toolbar;
    toolbar.m_toolbarExpansionDoneCount = 1;
    toolbar.m_codeTriggerMoveCount = 1;
    // The first pass takes both counters from 1 to 0. The second would take them to -1 if the
    // handlers did not stop at zero.
    for (int i = 0; i < 2; ++i) {
        toolbar.handleToolbarExpansionEmitted();
        toolbar.handleClearCodeTriggeredMove();
    }
    EXPECT_EQ(toolbar.m_toolbarExpansionDoneCount, 0);
    EXPECT_EQ(toolbar.m_codeTriggerMoveCount, 0);
}

// Two screens side by side: a 1440 x 900 one with a menu bar, and a
// 1920 x 1080 one to its right.
const QList<ToolbarScreenArea> kMotionTwoScreens = {
    {QRect(QPoint(0, 0), QPoint(1439, 899)), QRect(QPoint(0, 25), QPoint(1439, 899))},
    {QRect(QPoint(1440, 0), QPoint(3359, 1079)), QRect(QPoint(1440, 0), QPoint(3359, 1079))},
};
// The same pair, the large one on the left.
const QList<ToolbarScreenArea> kMotionTwoScreensLeft = {
    {QRect(QPoint(0, 0), QPoint(1919, 1079)), QRect(QPoint(0, 0), QPoint(1919, 1079))},
    {QRect(QPoint(1920, 0), QPoint(3359, 899)), QRect(QPoint(1920, 25), QPoint(3359, 899))},
};

// Positions are worked out from the inclusive right and bottom edges. On the first screen the
// right edge is 1439, so a width of 322 ends up at 1439 - 322 = 1117. With a 375 pixel lower
// window the top is 899 - 60 - 375 = 464. A stack that cannot fit starts at the menu bar's lower
// edge, 25, and the roster shrinks to 900 - 25 - 60 = 815.
TEST(MotionToolbarPlacement, KeepsTheToolbarOnItsScreenInTwoScreenLayouts)
{
    const struct
    {
        const char *name;
        QList<ToolbarScreenArea> screens;
        QRect toolbar;
        // The width the toolbar is about to take, not the one it has. Placement is settled for the
        // coming expansion while the window is still 60 pixels wide.
        int width;
        int rosterHeight; // 0: no lower window
        // The expected return value: true only if something had to be moved. A toolbar that lies
        // on no screen at all is left where it is and gives false.
        bool moved;
        QPoint position;
        int rosterHeightAfter;
    } cases[] = {
        {"collapsed near the right edge expands", kMotionTwoScreens, QRect(1300, 100, 60, 60), 322, 0, true,
         QPoint(1117, 100), 0},
        // The right corners lie on the second screen; the first one decides.
        {"across the screen border", kMotionTwoScreens, QRect(1400, 100, 60, 60), 322, 0, true, QPoint(1117, 100), 0},
        {"fits on the second screen", kMotionTwoScreens, QRect(2000, 100, 60, 60), 322, 0, false, QPoint(2000, 100), 0},
        {"lower window below the bottom", kMotionTwoScreens, QRect(100, 800, 60, 60), 500, 375, true, QPoint(100, 464),
         375},
        {"stack taller than the screen", kMotionTwoScreens, QRect(100, 800, 60, 60), 500, 900, true, QPoint(100, 25),
         815},
        // Left of every screen: the right corners' screen holds it.
        {"only the right corner on a screen", kMotionTwoScreens, QRect(-30, 100, 60, 60), 60, 0, true, QPoint(0, 99),
         0},
        {"second screen on the right", kMotionTwoScreensLeft, QRect(3300, 500, 60, 60), 322, 0, true, QPoint(3037, 500),
         0},
        {"off every screen", kMotionTwoScreens, QRect(5000, 5000, 60, 60), 322, 0, false, QPoint(5000, 5000), 0},
    };
    for (const auto &c : cases) {
        MotionToolbar toolbar;
        toolbar.m_expanded = false;
        toolbar.setGeometry(c.toolbar);
        std::unique_ptr<clsRosterWindow> roster;
        if (c.rosterHeight > 0) {
            roster = std::make_unique<clsRosterWindow>(nullptr);
            roster->resize(630, c.rosterHeight);
            // The toolbar gets a plain pointer, while the unique_ptr keeps ownership. The visible
            // flag is set by hand because the roster itself is not shown here.
            toolbar.m_rosterWindow = roster.get();
            toolbar.m_rosterVisible = true;
        }
        EXPECT_EQ(toolbar.assertScreenPlacementOn(c.width, c.screens), c.moved) << c.name;
        EXPECT_EQ(toolbar.pos(), c.position) << c.name;
        if (roster) {
            EXPECT_EQ(roster->height(), c.rosterHeightAfter) << c.name;
        }
        // The roster is declared after the toolbar and so is destroyed first. Clearing the pointer
        // while both exist keeps the toolbar's destructor from meeting a deleted window.
        toolbar.m_rosterWindow = nullptr;
    }
}

TEST(MotionToolbarPlacement, WiderThanTheScreenIsNarrowed)
{
    MotionToolbar toolbar;
    toolbar.m_expanded = false;
    toolbar.setGeometry(100, 100, 60, 60);
    // A width of 1600 cannot fit on the 1440 pixel screen, so the toolbar moves to the left edge
    // and takes the full 1440. The vertical position is kept.
    EXPECT_TRUE(toolbar.assertScreenPlacementOn(1600, kMotionTwoScreens));
    EXPECT_EQ(toolbar.geometry(), QRect(0, 100, 1440, 60));
}

TEST(MotionToolbarPlacement, MovesWhileExpandedCountAsTheProgramsForAMoment)
{
    MotionToolbar toolbar;
    toolbar.m_expanded = true;
    toolbar.setGeometry(1300, 100, 60, 60);
    // The toolbar goes from 1300 to 1117, and the counter marks that move as the program's own. A
    // timer takes the mark off again after m_codeTriggeredMoveResetMs.
    EXPECT_TRUE(toolbar.assertScreenPlacementOn(322, kMotionTwoScreens));
    EXPECT_EQ(toolbar.m_codeTriggerMoveCount, 1);
    EXPECT_TRUE(waitUntil([&] { return toolbar.m_codeTriggerMoveCount == 0; }));
    // A placement that moves nothing counts nothing.
    EXPECT_FALSE(toolbar.assertScreenPlacementOn(60, kMotionTwoScreens));
    EXPECT_EQ(toolbar.m_codeTriggerMoveCount, 0);
}

TEST(MotionToolbarPlacement, ApplicationStateFollowsActiveAndInactiveOnly)
{
    MotionToolbar toolbar;
    // The rows run in order on one toolbar, so each starts from the value the row before left.
    // Hidden follows Inactive and is expected to leave the 0 in place; it still has to appear in
    // the log.
    const struct
    {
        Qt::ApplicationState state;
        int active;
    } steps[] = {{Qt::ApplicationActive, 1},
                 {Qt::ApplicationInactive, 0},
                 {Qt::ApplicationInactive, 0},
                 {Qt::ApplicationHidden, 0},
                 {Qt::ApplicationActive, 1}};
    LogCapture log;
    for (const auto &s : steps) {
        toolbar.handleApplicationStateChange(s.state);
        EXPECT_EQ(toolbar.m_applicationActive, s.active) << int(s.state);
    }
    EXPECT_TRUE(log.anyContains("Application state: ApplicationHidden"));
}

TEST(MotionToolbarMouse, PressInTheTopBandStartsADragThatMovesTheWindow)
{
    // The steps are in a shared template instantiated with this class, which therefore has to
    // expose the members they use. 322 is the main strip's width.
    expectToolbarDragBand<MotionToolbar>(322);
}

// What decides is the distance between press and release. The rows agree with a limit on the sum
// of both offsets: 1 + 0 is still a click, while 1 + 1 and 2 + 0 are drags.
TEST(MotionToolbarMouse, ShortReleaseClicksTheMainButtonUnderIt)
{
    const struct
    {
        const char *name;
        QPoint releaseOffset;
        bool enabled;
        int expectedButton; // -1: no click
    } cases[] = {
        {"still", QPoint(0, 0), true, 5},
        {"one pixel", QPoint(1, 0), true, 5},
        {"diagonal pixel is a drag", QPoint(1, 1), true, -1},
        {"two pixels is a drag", QPoint(2, 0), true, -1},
        {"disabled button", QPoint(0, 0), false, -1},
    };
    for (const auto &c : cases) {
        MotionToolbar toolbar;
        toolbar.setGeometry(300, 200, 422, 60);
        // Covers x from 300 to 347 and y from 0 to 47, so the press at (320, 20) is inside it, and
        // so are all the releases. The toolbar is made 422 wide to have room for it.
        const QRect buttonRect(300, 0, 48, 48);
        toolbar.m_svgButton[5] =
            new clsMainToolbarSvgButton(&toolbar, QString(), QString(), buttonRect, QRegion(buttonRect), QString());
        toolbar.m_svgButton[5]->setEnabled(c.enabled);
        // The checks are made inside a shared helper, so the trace is what names the failing row.
        SCOPED_TRACE(c.name);
        expectToolbarClickAt(toolbar, QPoint(320, 20), c.releaseOffset, c.expectedButton);
    }
}

TEST(MotionToolbarMouse, ClicksOnButtonsAreIgnoredOutsideTheMainMode)
{
    MotionToolbar toolbar;
    toolbar.setGeometry(300, 200, 422, 60);
    const QRect buttonRect(300, 0, 48, 48);
    toolbar.m_svgButton[5] =
        new clsMainToolbarSvgButton(&toolbar, QString(), QString(), buttonRect, QRegion(buttonRect), QString());
    // The click below is the still one that does press button 5 in the main mode, so the mode is
    // the only reason for silence here.
    toolbar.m_displayMode = IMainToolbarWindow::MODE_POLLACT;
    QSignalSpy clicked(&toolbar, &IMainToolbarWindow::emitButtonClicked);
    const QPoint local(320, 20);
    QMouseEvent press =
        toolbarMouseEvent(QEvent::MouseButtonPress, local, QPoint(300, 200) + local, Qt::LeftButton, Qt::LeftButton);
    toolbar.mousePressEvent(&press);
    // A release event reports the buttons still held, hence NoButton, while the button that went
    // up is passed separately.
    QMouseEvent release =
        toolbarMouseEvent(QEvent::MouseButtonRelease, local, QPoint(300, 200) + local, Qt::LeftButton, Qt::NoButton);
    toolbar.mouseReleaseEvent(&release);
    EXPECT_EQ(clicked.count(), 0);
}

TEST(MotionToolbarMouse, MovedEnoughNeedsMoreThanSixPixels)
{
    // Each axis is judged by itself and in either direction. (6, 6) is not enough although the
    // diagonal is about 8.5 pixels long, and 7 on one axis is.
    const struct
    {
        QPoint delta;
        bool moved;
    } cases[] = {{QPoint(6, 6), false}, {QPoint(-6, 0), false}, {QPoint(7, 0), true}, {QPoint(0, -7), true}};
    for (const auto &c : cases) {
        MotionToolbar toolbar;
        const std::string name = std::to_string(c.delta.x()) + "," + std::to_string(c.delta.y());
        // This is more than a question: a true result also sets the two moved flags checked below.
        // m_movedSinceCollapse is the one that keeps a collapsed toolbar from returning to its
        // remembered place.
        EXPECT_EQ(toolbar.isPositionMovedEnough(QPoint(100, 100) + c.delta, QPoint(100, 100)), c.moved) << name;
        EXPECT_EQ(toolbar.m_movedSinceCollapse, c.moved) << name;
        EXPECT_EQ(toolbar.m_movedSincePrevPosition, c.moved) << name;
    }
}

TEST(MotionToolbarMouse, QuickClickGestureCountsOnlyUnbrokenSequences)
{
    MotionToolbar toolbar;
    toolbar.setGeometry(300, 200, 322, 60);
    const QPoint local(60, 20);
    const auto press = [&] {
        QMouseEvent e = toolbarMouseEvent(QEvent::MouseButtonPress, local, QPoint(300, 200) + local, Qt::LeftButton,
                                          Qt::LeftButton);
        toolbar.mousePressEvent(&e);
    };
    for (int i = 0; i < 7; ++i)
        press();
    // The first press only starts the sequence at 0, so seven presses count as six.
    EXPECT_EQ(toolbar.m_debugClickCount, 6);
    EXPECT_FALSE(toolbar.m_mouseCaptured); // the gesture area starts no drag
    // An eighth quick press spoils the armed gesture.
    press();
    // Capturing starts after the eighth press, so the message must come later, while waitUntil
    // lets the event loop run.
    LogCapture log;
    EXPECT_TRUE(waitUntil([&] { return log.anyContains("mismatch: expected"); }));
    // A press elsewhere starts the count again.
    QMouseEvent elsewhere =
        toolbarMouseEvent(QEvent::MouseButtonPress, QPoint(200, 20), QPoint(500, 220), Qt::LeftButton, Qt::LeftButton);
    toolbar.mousePressEvent(&elsewhere);
    EXPECT_EQ(toolbar.m_debugClickCount, 0);
}

// Both drags start at x = 400. Three pixels are within the tolerance and the toolbar goes back to
// m_prevPosition; twenty count as a deliberate move and the toolbar stays.
TEST(MotionToolbarLowerWindows, ClosingALowerWindowReturnsUnlessTheInstructorMovedIt)
{
    const struct
    {
        const char *name;
        QPoint dragTo;
        bool stays;
    } cases[] = {{"3 px drag", QPoint(403, 200), false}, {"20 px drag", QPoint(420, 200), true}};
    for (const auto &c : cases) {
        MotionToolbar toolbar;
        toolbar.setGeometry(400, 200, 322, 60);
        toolbar.m_collapsedByMainButton = true;
        toolbar.m_prevPosition = QPoint(400, 200);
        toolbar.handleLowerWindowShown();
        EXPECT_TRUE(toolbar.m_lowerWindowShown);
        toolbar.move(c.dragTo);
        // Qt holds back the move event of a widget that is not shown, so move() alone would not
        // tell the toolbar about the drag. The event is sent by hand with the old and new
        // positions.
        QMoveEvent moved(c.dragTo, QPoint(400, 200));
        QCoreApplication::sendEvent(&toolbar, &moved);
        toolbar.handleLowerWindowHidden();
        EXPECT_FALSE(toolbar.m_lowerWindowShown);
        EXPECT_EQ(toolbar.pos(), c.stays ? c.dragTo : QPoint(400, 200)) << c.name;
    }
}

TEST(MotionToolbarShowHide, LaunchDirectiveActsOnceAndOnlyThroughOnShowHide)
{
    MotionToolbar toolbar;
    toolbar.m_launchDirective = "StartPoll";
    // A marker that is neither of the results 0 and 1 expected below, so an untouched decision can
    // be told from a new one.
    toolbar.m_courseStartDecision = 5;
    toolbar.justShowHide(true);
    EXPECT_TRUE(toolbar.isClassSessionStarted());
    EXPECT_EQ(toolbar.m_courseStartDecision, 5);
    EXPECT_EQ(toolbar.m_launchDirective, "StartPoll");

    // Uses up the directive: the decision becomes 1 and the text is cleared. The next call finds
    // no directive and sets the decision to 0, so a poll is not asked for twice.
    toolbar.onShowHide(true);
    EXPECT_EQ(toolbar.m_courseStartDecision, 1);
    EXPECT_TRUE(toolbar.m_launchDirective.isEmpty());
    toolbar.onShowHide(true);
    EXPECT_EQ(toolbar.m_courseStartDecision, 0);

    // An unknown directive is cleared too, so it is not reported again on the following show.
    toolbar.m_launchDirective = "dance";
    LogCapture log;
    toolbar.onShowHide(true);
    EXPECT_TRUE(log.anyContains("unrecognized directive"));
    EXPECT_EQ(toolbar.m_courseStartDecision, 0);
    EXPECT_TRUE(toolbar.m_launchDirective.isEmpty());

    // Hiding ends the class session as well as the window's visibility. The log message is awaited
    // because it can arrive after the call has returned.
    toolbar.onShowHide(false);
    EXPECT_FALSE(toolbar.isClassSessionStarted());
    EXPECT_FALSE(toolbar.isVisible());
    EXPECT_TRUE(waitUntil([&] { return log.anyContains("course already deleted"); }));
}

TEST(MotionToolbarShowHide, GlobalCursorKillsTooltipsOnceAfterASecondOutside)
{
    MotionToolbar toolbar;
    toolbar.setGeometry(300, 200, 322, 60);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const struct
    {
        const char *name;
        qint64 sinceLastEvent;
        QPoint cursor;
        bool killed;
    } cases[] = {
        {"recent mouse event", 0, QPoint(10, 10), false},
        {"cursor over the toolbar", 5000, QPoint(310, 210), false},
        {"idle and outside", 5000, QPoint(10, 10), true},
    };
    // The flag is set again for each row because a kill clears it. That clearing is also what
    // makes the kill happen once. A row needs both conditions, more than a second without a mouse
    // event and a cursor outside the toolbar.
    for (const auto &c : cases) {
        toolbar.m_mouseMoved = true;
        toolbar.m_lastMouseEventTime = now - c.sinceLastEvent;
        toolbar.onGlobalCursor(c.cursor);
        EXPECT_EQ(toolbar.m_mouseMoved, !c.killed) << c.name;
    }
}

TEST(MotionToolbarShowHide, ResizeModeSetsTheCursorOnce)
{
    MotionToolbar toolbar;
    const struct
    {
        int mode;
        Qt::CursorShape shape;
    } cases[] = {{1, Qt::SizeHorCursor}, {2, Qt::SizeVerCursor}, {3, Qt::SizeFDiagCursor}, {0, Qt::ArrowCursor}};
    for (const auto &c : cases) {
        toolbar.changeResizeMode(c.mode);
        EXPECT_EQ(toolbar.cursor().shape(), c.shape) << c.mode;
    }
    // The same mode again leaves a cursor set meanwhile alone.
    toolbar.changeResizeMode(2);
    // None of the modes uses this shape, so if it survives the repeated call, the cursor was not
    // set again.
    toolbar.setCursor(Qt::WaitCursor);
    toolbar.changeResizeMode(2);
    EXPECT_EQ(toolbar.cursor().shape(), Qt::WaitCursor);
    EXPECT_TRUE(toolbar.getToolsButtonRect().isNull());
}

// The letters P, A and E go through a main-button click, which first sends the cancel signal,
// while Q enters its mode directly and sends none. With nothing saved the call returns false. The
// letter is gone afterwards in every row, so a mode is restored once.
TEST(MotionToolbarExpandedState, RestoringTheDisplayModeClicksOrEntersByCode)
{
    const struct
    {
        char saved;
        int cancelSignals; // a main-button click first cancels child actions
        bool restored;
    } cases[] = {{'P', 1, true}, {'A', 1, true}, {'E', 1, true}, {'Q', 0, true}, {0, 0, false}};
    for (const auto &c : cases) {
        MotionToolbar toolbar;
        toolbar.m_savedDisplayMode = c.saved;
        QSignalSpy cancel(&toolbar, &IMainToolbarWindow::on_cancelChildActions);
        EXPECT_EQ(toolbar.restoreExpandedDisplayMode(), c.restored) << c.saved;
        EXPECT_EQ(cancel.count(), c.cancelSignals) << c.saved;
        EXPECT_EQ(toolbar.m_savedDisplayMode, 0) << c.saved;
    }
}

TEST(MotionToolbarExpandedState, CollapseStacksTheOpenLowerWindowAndExpansionPopsIt)
{
    MotionToolbar toolbar;
    toolbar.m_useAnimation = false;
    toolbar.setGeometry(100, 100, 322, 60);
    clsParticipantsWindow participants(nullptr);
    toolbar.m_participantsWindow = &participants;
    toolbar.m_participantsVisible = true;
    toolbar.onCollapseToolbar();
    // The action that closes the list is another area's; the collapse closes
    // each kind of window at most once even when the list stays flagged.
    EXPECT_EQ(toolbar.m_expandedStateFlags.left(1), "T");
    EXPECT_LE(toolbar.m_expandedStateFlags.size(), 4);
    // The list must count as closed before the stack is unwound. Each call of restoreExpandedState
    // then takes something off the recorded flags, and the loop ends when it returns false.
    toolbar.m_participantsVisible = false;
    while (toolbar.restoreExpandedState()) {
    }
    EXPECT_TRUE(toolbar.m_expandedStateFlags.isEmpty());
    // The participants window is a local declared after the toolbar and is destroyed before it, so
    // the toolbar must let go of the pointer first.
    toolbar.m_participantsWindow = nullptr;
}

} // namespace

namespace {

TEST(MotionToolbarPosition, WithoutAUserTheToolbarGoesToTheTopCentre)
{
    MotionToolbar toolbar;
    // Far from the expected place in both directions, so the final check proves a real move.
    toolbar.setGeometry(5, 300, 322, 60);
    ASSERT_NE(toolbar.screen(), nullptr);
    const QRect area = toolbar.screen()->availableGeometry();
    LogCapture log;
    EXPECT_FALSE(toolbar.saveRestorePosition(true));
    EXPECT_TRUE(log.anyContains("Failing to save, no userid"));
    // Restoring also reports false without a user, yet it still moves the toolbar to the default
    // place. Centring uses the tools' width of 262, not the window's 322: on an area 1440 wide
    // starting at 0, x is (1440 - 262) / 2 = 589.
    EXPECT_FALSE(toolbar.saveRestorePosition(false));
    EXPECT_EQ(toolbar.pos(), QPoint(area.left() + (area.width() - 262) / 2, area.top()));
}

} // namespace
