/*
 * Drives the toolbar's animation, mouse, placement, saved state, activation and mask code
 * directly, through two subclasses that expose protected members and record what the handlers
 * would open. The first subclass sets the animation state by hand and shortens the delays, and the
 * helpers from the shared tables then tick it frame by frame. The second leaves the main-button
 * handler in place and replaces what that handler calls. Tests build a fresh toolbar per case
 * where state such as the click count or saved mode would carry over.
 */
#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "support/ToolbarSharedTables.h"
#include "ui/toolbar/clsTopmostCustomTooltipWindow.h"
#include "ui/participants/clsParticipantsWindow.h"
#include "ui/toolbar/EventToolbar.h"
#include "ui/toolbar/ToolbarScreenPlacement.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "util/VellDebugOutput.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Opens the event toolbar's motion state to the tests; the action dispatch
// is recorded instead of run.
class EventMotionToolbar : public EventToolbar
{
public:
    // Passes null for all five constructor arguments and fills in by hand the state that the tests
    // rely on.
    EventMotionToolbar()
        : EventToolbar(nullptr, nullptr, nullptr, nullptr, nullptr)
    {
        m_uiElementsCreated = true;
        m_useAnimation = true;
        // 25 frames per second make a tick of 1000 / 25 = 40 ms, the interval the first animation
        // test expects.
        m_animationFramesPerSecond = 25;
        m_collapsedSize = QSize(COLLAPSED_SIDE_PX, COLLAPSED_SIDE_PX);
        // The three delays are cut to 10 ms so that follow-up work falls due quickly in a test.
        m_returnToPositionDelayMs = 10;
        m_codeTriggeredMoveResetMs = 10;
        m_deferredCleanupDelayMs = 10;
        // indexOf gives -1 for a screen that is not in the list; qMax turns that into index 0.
        m_screenIndex = qMax(0, int(QGuiApplication::screens().indexOf(screen())));
    }

    // Collapse, restore and roster requests end up here as keys, so a test can check which were
    // asked for and in what order.
    void handleActionButton(QString key) override { actions.push_back(key.toStdString()); }
    // A click's own work (the join page, the exit prompt) is not this suite's.
    void handleMainButtonClicked(int) override {}

    std::vector<std::string> actions;

    using EventToolbar::assertScreenPlacementOn;
    using EventToolbar::assertTopmost;
    using EventToolbar::handleApplicationStateChange;
    using EventToolbar::handleLowerWindowHidden;
    using EventToolbar::m_animationState;
    using EventToolbar::m_debugClickCount;
    using EventToolbar::m_displayMode;
    using EventToolbar::m_expanded;
    using EventToolbar::m_expandedStateFlags;
    using EventToolbar::m_expansionStepper;
    using EventToolbar::m_mouseCaptured;
    using EventToolbar::m_mouseCaptureType;
    using EventToolbar::m_participantsVisible;
    using EventToolbar::m_participantsWindow;
    using EventToolbar::m_resultsVisible;
    using EventToolbar::m_rosterVisible;
    using EventToolbar::m_savedDisplayMode;
    using EventToolbar::m_svgButtonEvent;
    using EventToolbar::m_transitionIndex;
    using EventToolbar::m_transitionTimes;
    using EventToolbar::mousePressEvent;
    using EventToolbar::mouseReleaseEvent;
    using EventToolbar::mouseMoveEvent;
    using EventToolbar::onAnimationFrame;
    using EventToolbar::onCollapseToolbar;
    using EventToolbar::onExpandToolbar;

    // Sets the flag and the geometry together, because an expansion test needs both to agree
    // before onExpandToolbar.
    void collapsedAt(QPoint topLeft)
    {
        m_expanded = false;
        setGeometry(QRect(topLeft, QSize(COLLAPSED_SIDE_PX, COLLAPSED_SIDE_PX)));
    }

    // The same rectangle serves as the button's area and as its region, so a press at its centre
    // lands on the button.
    clsMainToolbarSvgButton *addMainButton(int index, QRect rect)
    {
        m_svgButtonEvent[index] =
            new clsMainToolbarSvgButton(this, QString(), QString(), rect, QRegion(rect), QString());
        return m_svgButtonEvent[index];
    }
};

TEST(EventMotionAnimation, TicksEvery40MsInAcceleratingStepsToTheRowWidth)
{
    EventMotionToolbar toolbar;
    EXPECT_EQ(toolbar.m_expansionStepper.tickIntervalMs(), 40);
    toolbar.collapsedAt(QPoint(100, 100));
    // The spy has to exist before the expansion starts, since it counts just the emissions that
    // follow its construction.
    QSignalSpy expanded(&toolbar, &IMainToolbarWindow::emitToolbarExpanded);
    toolbar.onExpandToolbar(false);
    EXPECT_EQ(toolbar.m_animationState, 1);
    // The button row of 266 plus the main button.
    EXPECT_EQ(toolbarTickUntilIdle(toolbar), (std::vector<int>{110, 160, 211, 264, 321, 327}));
    EXPECT_TRUE(toolbar.m_expanded);
    EXPECT_EQ(expanded.count(), 1);
    // Held at the nominal 326 x 60 of the main row by the next tick.
    toolbar.onAnimationFrame();
    EXPECT_EQ(toolbar.size(), QSize(326, 60));

    // The frame above left the window at 326, so the width is put back to 327 to start the
    // collapse from where the expansion ended.
    toolbar.resize(327, 60);
    toolbar.onCollapseToolbar();
    // The flag drops as soon as the collapse begins, before a tick has narrowed the window.
    EXPECT_FALSE(toolbar.m_expanded);
    // The steps mirror the expansion: 60, 60, 61 and 63 pixels, then 23 to stop exactly at 60.
    EXPECT_EQ(toolbarTickUntilIdle(toolbar), (std::vector<int>{267, 207, 146, 83, 60}));
}

TEST(EventMotionAnimation, ExpansionTargetFollowsTheSavedDisplayMode)
{
    const struct
    {
        // Zero means that no mode was saved. The unknown code 'X' gets the same 327, so an
        // unrecognised code falls back to the plain button row.
        char code;
        int target;
    } cases[] = {{0, 327}, {'P', 411}, {'A', 411}, {'G', 411}, {'Q', 411}, {'I', 411}, {'E', 345}, {'X', 327}};
    for (const auto &c : cases) {
        EventMotionToolbar toolbar;
        toolbar.collapsedAt(QPoint(100, 100));
        toolbar.m_savedDisplayMode = c.code;
        toolbar.onExpandToolbar(false);
        const std::vector<int> widths = toolbarTickUntilIdle(toolbar);
        // Stops here on an empty list, because back() on an empty vector is undefined.
        ASSERT_FALSE(widths.empty()) << c.code;
        EXPECT_EQ(widths.back(), c.target) << c.code;
    }
}

TEST(EventMotionMouse, DragBandAndClickTolerance)
{
    expectToolbarDragBand<EventMotionToolbar>(326);
}

TEST(EventMotionMouse, ReleaseNearThePressClicksTheMainButtonUnderIt)
{
    const struct
    {
        const char *name;
        int index;
        // One pixel along a single axis still counts as a click. (1, 1) is already a drag,
        // although neither axis moved by more than one pixel.
        QPoint releaseOffset;
        bool enabled;
        int emitted; // -1: no click signal
    } cases[] = {
        {"join still", 0, QPoint(0, 0), true, 0},
        {"polling one pixel", 1, QPoint(0, 1), true, 1},
        {"exit", 3, QPoint(-1, 0), true, 3},
        {"diagonal pixel is a drag", 0, QPoint(1, 1), true, -1},
        {"two pixels is a drag", 0, QPoint(2, 0), true, -1},
        {"disabled", 1, QPoint(0, 0), false, -1},
        // The tools button opens the tools menu itself instead.
        {"tools", 2, QPoint(0, 0), true, -1},
    };
    for (const auto &c : cases) {
        EventMotionToolbar toolbar;
        toolbar.setGeometry(300, 200, 326, 60);
        // Buttons sit 50 apart: index 3 starts at x 250 and ends at 297, inside the 326 wide
        // toolbar.
        const QRect rect(100 + 50 * c.index, 0, 48, 48);
        toolbar.addMainButton(c.index, rect)->setEnabled(c.enabled);
        SCOPED_TRACE(c.name);
        expectToolbarClickAt(toolbar, rect.center(), c.releaseOffset, c.emitted);
    }
}

TEST(EventMotionMouse, SevenQuickClicksOpenTheDebugWindowAnEighthSpoilsIt)
{
    const QPoint local(60, 20); // inside (48, 0) - (80, 47)
    // Sends presses without releases. The global position repeats the toolbar's origin of 300,
    // 200, so both coordinates of the event describe the same point.
    const auto pressTimes = [&](EventMotionToolbar &toolbar, int times) {
        for (int i = 0; i < times; ++i) {
            QMouseEvent e = toolbarMouseEvent(QEvent::MouseButtonPress, local, QPoint(300, 200) + local, Qt::LeftButton,
                                              Qt::LeftButton);
            toolbar.mousePressEvent(&e);
        }
    };
    {
        EventMotionToolbar toolbar;
        // The gesture is judged after this pause, not at the seventh press; a short pause keeps
        // the wait brief.
        toolbar.setGestureSettleMs(30);
        toolbar.setGeometry(300, 200, 326, 60);
        pressTimes(toolbar, 6);
        // The count trails the presses by one, as the first press begins the series at zero: six
        // presses give 5, seven give 6.
        EXPECT_EQ(toolbar.m_debugClickCount, 5);
        pressTimes(toolbar, 1);
        EXPECT_EQ(toolbar.m_debugClickCount, 6);
        EXPECT_FALSE(toolbar.m_mouseCaptured); // the hot spot starts no drag
        // The window appears once the pause is over, so the test waits for it and checks the
        // static pointer before using it.
        EXPECT_TRUE(waitUntil([] { return VellDebugOutput::g_s && VellDebugOutput::g_s->isVisible(); }));
        // The debug window is shared through a static pointer and outlives this toolbar. Left
        // visible, it would fail the check at the end of the next block.
        VellDebugOutput::g_s->hide();
    }
    {
        EventMotionToolbar toolbar;
        toolbar.setGestureSettleMs(30);
        toolbar.setGeometry(300, 200, 326, 60);
        LogCapture log;
        // All eight presses arrive before the pause ends, so the series is judged as eight and
        // logged as a mismatch.
        pressTimes(toolbar, 8);
        EXPECT_TRUE(waitUntil([&] { return log.anyContains("mismatch: expected"); }));
        EXPECT_FALSE(VellDebugOutput::g_s && VellDebugOutput::g_s->isVisible());
    }
}

TEST(EventMotionPlacement, HalfOffTheRightEdgeIsPulledBack)
{
    EventMotionToolbar toolbar;
    toolbar.setGeometry(900, 100, 326, 60);
    // The first rectangle is the whole screen, the second the available part, which starts 25
    // pixels down.
    const QList<ToolbarScreenArea> screens{{QRect(0, 0, 1024, 768), QRect(0, 25, 1024, 743)}};
    // The toolbar would reach x 1226 on a 1024 wide screen. True reports that it was moved.
    EXPECT_TRUE(toolbar.assertScreenPlacementOn(326, screens));
    // Its left edge at the available right edge less its width.
    EXPECT_EQ(toolbar.pos(), QPoint(1023 - 326, 100));
    // The corrected position needs no second move, so repeating the call returns false.
    EXPECT_FALSE(toolbar.assertScreenPlacementOn(326, screens));
}

TEST(EventMotionExpandedState, CollapseClosesWindowsAndExpansionReopensThemInReverse)
{
    EventMotionToolbar toolbar;
    // Flags without windows record nothing; the roster flag with its window does.
    toolbar.m_resultsVisible = true;
    toolbar.m_rosterVisible = true;
    toolbar.saveExpandedState();
    EXPECT_TRUE(toolbar.m_expandedStateFlags.isEmpty());

    clsParticipantsWindow participants(nullptr);
    toolbar.m_participantsWindow = &participants;
    toolbar.m_participantsVisible = true;
    toolbar.saveExpandedState();
    EXPECT_EQ(toolbar.m_expandedStateFlags, "T");
    // Restoring uses up the saved flags, so the second call finds nothing and returns false.
    EXPECT_TRUE(toolbar.restoreExpandedState());
    EXPECT_FALSE(toolbar.restoreExpandedState());
    // One "roster" comes from the save that closes the window and one from the restore that
    // reopens it. The first save, without windows, asked for nothing.
    EXPECT_EQ(toolbar.actions, (std::vector<std::string>{"roster", "roster"}));
    // participants is declared after toolbar and so is destroyed first; the pointer is cleared so
    // that the toolbar is not left with a dangling one.
    toolbar.m_participantsWindow = nullptr;
}

TEST(EventMotionExpandedState, DisplayModeIsSavedOnceAndAttendanceIsNotReentered)
{
    EventMotionToolbar toolbar;
    toolbar.m_displayMode = IMainToolbarWindow::MODE_ATTENDANCEACT;
    EXPECT_TRUE(toolbar.saveExpandedDisplayMode());
    EXPECT_EQ(toolbar.m_savedDisplayMode, 'E');
    toolbar.m_displayMode = IMainToolbarWindow::MODE_POLLING;
    // A saved code is not overwritten: the second save returns false, keeps 'E' and sends no
    // further "collapse".
    EXPECT_FALSE(toolbar.saveExpandedDisplayMode());
    EXPECT_EQ(toolbar.m_savedDisplayMode, 'E');
    EXPECT_EQ(toolbar.actions, (std::vector<std::string>{"collapse"}));

    LogCapture log;
    // The restore succeeds and clears the code, yet the mode stays at polling, because 'E' does
    // not bring attendance back.
    EXPECT_TRUE(toolbar.restoreExpandedDisplayMode());
    EXPECT_EQ(toolbar.m_savedDisplayMode, 0);
    EXPECT_FALSE(toolbar.restoreExpandedDisplayMode());
    EXPECT_EQ(toolbar.m_displayMode, IMainToolbarWindow::MODE_POLLING);
}

TEST(EventMotionLowerWindows, ClosingTheResultsLetsTheToolbarShrinkToItsStrip)
{
    EventMotionToolbar toolbar;
    toolbar.setGeometry(100, 100, 486, 495);
    // The response accordions of the open results raised the minimum.
    toolbar.setMinimumHeight(495);
    toolbar.handleLowerWindowHidden();
    toolbar.resize(411, 60);
    EXPECT_EQ(toolbar.size(), QSize(411, 60));
}

TEST(EventMotionActivation, TransitionsFillARingAndHoldBackRaisingWhileFlipping)
{
    EventMotionToolbar toolbar;
    // The slots start out with one common time, so the ring holds no gaps that could look like
    // transitions.
    const qint64 start = toolbar.m_transitionTimes[0];
    for (qint64 t : toolbar.m_transitionTimes)
        EXPECT_EQ(t, start);
    // Repeats and other states record nothing.
    toolbar.handleApplicationStateChange(Qt::ApplicationActive);
    toolbar.handleApplicationStateChange(Qt::ApplicationHidden);
    EXPECT_EQ(toolbar.m_transitionIndex, 0);
    // Leaving and regaining the active state are two transitions, so the index moves by 2.
    toolbar.handleApplicationStateChange(Qt::ApplicationInactive);
    toolbar.handleApplicationStateChange(Qt::ApplicationActive);
    EXPECT_EQ(toolbar.m_transitionIndex, 2);

    // Two transitions just now: flipping, so not raised, and one more recorded.
    EXPECT_FALSE(toolbar.assertTopmost(false));
    // The refused call itself took a slot. The forced call below and the successful one later take
    // none, which the final index depends on.
    EXPECT_EQ(toolbar.m_transitionIndex, 3);
    // Forced, but the newest transition is too recent.
    EXPECT_FALSE(toolbar.assertTopmost(true));

    // Old transitions: raised.
    for (qint64 &t : toolbar.m_transitionTimes)
        t = QDateTime::currentMSecsSinceEpoch() - 10000;
    EXPECT_TRUE(toolbar.assertTopmost(false));

    for (int i = 0; i < 3; ++i) {
        toolbar.handleApplicationStateChange(Qt::ApplicationInactive);
        toolbar.handleApplicationStateChange(Qt::ApplicationActive);
    }
    // Three inactive/active pairs add 6 to the index of 3, and the modulo covers the wrap at the
    // end of the ring.
    EXPECT_EQ(toolbar.m_transitionIndex, (3 + 6) % EventToolbar::TRANSITION_RING_SIZE);
}

// ---- Main-button clicks and the window mask

// The event toolbar whose main-button click runs for real; what a click
// opens (display modes, the tools menu, the exit prompt) is recorded.
class EventMotionClicksToolbar : public EventToolbar
{
public:
    EventMotionClicksToolbar()
        : EventToolbar(nullptr, nullptr, nullptr, nullptr, nullptr)
    {
        // The join page is a web modal: this suite does not load it.
        delete m_eventsQrModal;
        // Cleared after the delete so that later code sees null and not a freed object.
        m_eventsQrModal = nullptr;
    }

    void enterToolbarDisplayMode(MODE_t mode, bool force) override
    {
        // The mode is written as its enum number, so the ready poll shows up as "mode 1".
        calls.push_back("mode " + std::to_string(int(mode)) + (force ? " forced" : ""));
    }
    void showToolsMenu() override { calls.push_back("tools menu"); }
    void handleExitAction() override { calls.push_back("exit"); }

    std::vector<std::string> calls;

    using EventToolbar::handleMainButtonClicked;
    using EventToolbar::m_windowPath;
};

// Index 0 records nothing here because its modal was deleted in the constructor. Indices 4 and -1
// belong to no button and open nothing, but the cancel signal still goes out for them.
TEST(EventMotionClicks, EachMainButtonIndexOpensItsOwnPartAfterCancellingChildActions)
{
    const struct
    {
        int index;
        std::vector<std::string> calls;
    } cases[] = {
        {0, {}},
        // Without a running poll the polling button opens the ready poll.
        {1, {"mode 1"}},
        {2, {"tools menu"}},
        {3, {"exit"}},
        {4, {}},
        {-1, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        EventMotionClicksToolbar toolbar;
        QSignalSpy cancelled(&toolbar, &IMainToolbarWindow::on_cancelChildActions);
        toolbar.handleMainButtonClicked(c.index);
        EXPECT_EQ(cancelled.count(), 1);
        EXPECT_EQ(toolbar.calls, c.calls);
    }
}

TEST(EventMotionMask, TheMaskIsRebuiltForTheSizeItIsGivenNotTheWindowsOwn)
{
    EventMotionClicksToolbar toolbar;
    toolbar.resize(411, 60);
    const struct
    {
        QSize size;
        QList<QPoint> inside;
        QList<QPoint> outside;
    } cases[] = {
        // At the handle's width only the round main button's disc is left.
        {QSize(60, 60), {{24, 30}, {43, 30}}, {{0, 0}, {59, 59}, {60, 30}, {200, 30}}},
        // The bar's outline from x 34, cut at the window's right edge.
        {QSize(300, 60), {{30, 30}, {34, 30}, {299, 53}}, {{301, 30}, {200, 4}, {200, 56}}},
        {QSize(500, 60), {{200, 30}}, {{200, 5}, {501, 30}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width());
        // The window stays 411 wide throughout, so a mask built from its own size would fail: x
        // 301 must be outside at 300 and x 200 outside at 60.
        toolbar.ReconstructWindowMask(c.size);
        const QRegion mask = toolbar.mask();
        for (const QPoint &p : c.inside)
            EXPECT_TRUE(mask.contains(p)) << p.x() << "," << p.y();
        for (const QPoint &p : c.outside)
            EXPECT_FALSE(mask.contains(p)) << p.x() << "," << p.y();
    }
    // A handle-wide mask leaves the outline as the last wider one made it.
    const QRectF outline = toolbar.m_windowPath.boundingRect();
    toolbar.ReconstructWindowMask(QSize(60, 60));
    EXPECT_EQ(toolbar.m_windowPath.boundingRect(), outline);
}

} // namespace
