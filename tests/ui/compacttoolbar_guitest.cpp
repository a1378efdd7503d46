// The compact legacy toolbar offscreen: its window shell, where it places
// itself against the desktop and the stored position, its layouts, styles,
// dragging and keys.
#include "ui/toolbar/QuorixToolbar.h"

#include "config/QuorixSettings.h"
#include "config/QuorixVariables.h"
#include "implementations/IDesignStyle.h"
#include "implementations/VoteEventsQt.h"
#include "implementations/VoteSessionStack.h"
#include "platforms/PMNotifier.h"

#include "support/LogCapture.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTest>

#include <memory>

namespace {

// Checks the compact toolbar against real settings and vote objects and a style provider with
// known sheets. Tests place the toolbar, apply a layout, setting or event, and compare its
// position with the virtual desktop's geometry. Two positions matter throughout: where the toolbar
// is now, and the original position it returns to, which some actions update and others leave
// alone. When a position is off the desktop, the toolbar falls back to a default place near the
// left edge.
class CompactToolbarStyle : public IDesignStyle
{
public:
    CompactToolbarStyle()
    {
        // Each sheet has its own colour, so comparing styleSheet() with one of them tells exactly
        // which was applied.
        m_normalStyleSheet = QStringLiteral("QDialog { background: #101010; }");
        m_smallStyleSheet = QStringLiteral("QDialog { background: #202020; }");
        m_sppNormalStyleSheet = QStringLiteral("QDialog { background: #303030; }");
        m_sppSmallStyleSheet = QStringLiteral("QDialog { background: #404040; }");
    }
};

class CompactToolbarTest : public ::testing::Test
{
protected:
    // desktop() takes the first screen without checking for one. A fatal failure here keeps the
    // test body from running on an empty list.
    void SetUp() override { ASSERT_FALSE(QGuiApplication::screens().isEmpty()); }

    std::unique_ptr<QuorixToolbar> makeToolbar()
    {
        // The toolbar receives plain pointers to fixture members. Each test holds it in a local
        // variable, so it is destroyed before the objects it points to.
        return std::make_unique<QuorixToolbar>(qApp, &stack, nullptr, &settings, nullptr, nullptr, nullptr, &style);
    }

    // Covers all screens of the virtual desktop. QRect::right() is the last pixel inside: a
    // desktop 800 wide starting at 0 has right() 799, so right() + 1 is the first x outside. The
    // same goes for bottom().
    static QRect desktop() { return QGuiApplication::screens().first()->virtualGeometry(); }
    // Only x follows the desktop's edge; y is a fixed 100.
    static QPoint defaultPosition() { return QPoint(desktop().left() + 200, 100); }

    // Declaration order matters: the settings take the address of the variables, and the stack
    // those of the events and settings. Members are constructed in this order and destroyed in
    // reverse.
    QuorixVariables variables;
    QuorixSettings settings{&variables, nullptr};
    VoteEventsQt events;
    VoteSessionStack stack{&events, &settings, nullptr};
    CompactToolbarStyle style;
};

} // namespace

TEST_F(CompactToolbarTest, ConstructionBuildsAHiddenStayOnTopShell)
{
    auto toolbar = makeToolbar();

    EXPECT_EQ(toolbar->objectName(), QStringLiteral("QuorixToolbarGUI"));
    EXPECT_EQ(toolbar->windowTitle(), QStringLiteral("QuorixBox"));
    const Qt::WindowFlags flags = toolbar->windowFlags();
    // Qt::Dialog consists of several bits and shares one with Qt::Window, so the masked type is
    // compared as a whole instead of testing a flag.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(toolbar->testAttribute(Qt::WA_TranslucentBackground));
    // winId() creates the native window if there is none yet, but does not show it, so the
    // visibility check below still holds.
    EXPECT_EQ(PMNotifier::getInstance()->showLevel(toolbar->winId()), 101);
    EXPECT_EQ(toolbar->accessibleName(), QStringLiteral("QuorixLite main Toolbar"));
    EXPECT_EQ(toolbar->accessibleDescription(), QStringLiteral("QuorixLite main Toolbar"));
    EXPECT_EQ(toolbar->locale(), QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(toolbar->styleSheet(), QString());
    EXPECT_FALSE(toolbar->isVisible());

    // Read by name through the meta-object system, which also covers the property declarations and
    // not just the getters.
    EXPECT_TRUE(toolbar->property("displayWin").toBool());
    EXPECT_FALSE(toolbar->property("polling").toBool());
    EXPECT_FALSE(toolbar->property("minimized").toBool());
    EXPECT_EQ(toolbar->widgetLayout(), 0);

    // One page, holding the hidden stacked widget; no spacing anywhere.
    ASSERT_EQ(toolbar->stackedLayout()->count(), 1);
    EXPECT_EQ(toolbar->stackedLayout()->widget(0), toolbar->pageWidget());
    EXPECT_EQ(toolbar->stackedWidget()->count(), 0);
    EXPECT_EQ(toolbar->stackedWidget()->parentWidget(), toolbar->pageWidget());
    // isHidden() reports the widget's own state. isVisible() would be false for every child here,
    // as the toolbar itself has not been shown.
    EXPECT_TRUE(toolbar->stackedWidget()->isHidden());
    EXPECT_EQ(toolbar->layout()->spacing(), 0);
    EXPECT_EQ(toolbar->stackedLayout()->spacing(), 0);
    EXPECT_EQ(toolbar->pageWidget()->layout()->spacing(), 0);
    // The layout keeps the window at its size hint, so the toolbar's size follows whichever pages
    // are shown.
    EXPECT_EQ(toolbar->layout()->sizeConstraint(), QLayout::SetFixedSize);
}

TEST_F(CompactToolbarTest, StartPositionComesFromTheSettingsWhenOnTheDesktop)
{
    const QRect d = desktop();
    struct Row
    {
        const char *name;
        QPoint stored;
        QPoint expected;
    };
    // With a desktop of 800 by 600 at (0, 0), the default is (200, 100). A stored (800, 150) is
    // one pixel too far right and gives the default, while (799, 599) is the last pixel and is
    // kept. A stored (0, 0) counts as nothing stored, even where that point is on the desktop.
    const Row rows[] = {
        {"nothing stored (0, 0)", {0, 0}, defaultPosition()},
        {"on the desktop", {d.left() + 300, d.top() + 150}, {d.left() + 300, d.top() + 150}},
        {"right of the desktop", {d.right() + 1, d.top() + 150}, defaultPosition()},
        {"below the desktop", {d.left() + 300, d.bottom() + 1}, defaultPosition()},
        {"left of the desktop", {d.left() - 1, d.top() + 150}, defaultPosition()},
        {"last pixel of the desktop", {d.right(), d.bottom()}, {d.right(), d.bottom()}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Written before the toolbar is made, because the constructor reads the stored position.
        settings.setToolBarLeft(row.stored.x());
        settings.setToolBarTop(row.stored.y());
        auto toolbar = makeToolbar();
        EXPECT_EQ(toolbar->pos(), row.expected);
        // The start position also becomes the one to return to.
        EXPECT_EQ(toolbar->getOriginalPosition(), row.expected);
    }

    // Without a settings store: the default position.
    QuorixToolbar bare(qApp, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(bare.pos(), defaultPosition());
    EXPECT_EQ(bare.getDefaultPosition(), defaultPosition());
}

TEST_F(CompactToolbarTest, StyleSwitchesApplyTheProvidersSheets)
{
    // With the small size set before construction, the toolbar starts with the small sheet; with
    // untouched settings it starts with none.
    settings.setToolBarSize(false);
    auto toolbar = makeToolbar();
    EXPECT_EQ(toolbar->styleSheet(), style.getSmallStyleSheet());

    // Back to normal size in the settings: the small style stays.
    toolbar->switchSppNormalStyle();
    settings.setToolBarSize(true);
    settings.settingsUpdated(false, true);
    // An update with the normal size leaves the applied sheet alone, here the one from
    // switchSppNormalStyle(). The update with the small size further down does replace it, with
    // the plain small sheet.
    EXPECT_EQ(toolbar->styleSheet(), style.getSppNormalStyleSheet());
    settings.setToolBarSize(false);
    settings.settingsUpdated(false, true);
    EXPECT_EQ(toolbar->styleSheet(), style.getSmallStyleSheet());

    struct Row
    {
        const char *name;
        void (QuorixToolbar::*slot)();
        QString expected;
    };
    // The rows run in order on one toolbar. switchNormalStyle() changes nothing, so its row
    // expects the sheet left by the row before it; moving rows around changes what it must expect.
    const Row rows[] = {
        {"switchNoneSppNormalStyle", &QuorixToolbar::switchNoneSppNormalStyle, style.getNormalStyleSheet()},
        {"switchSmallStyle", &QuorixToolbar::switchSmallStyle, style.getSmallStyleSheet()},
        {"switchSppSmallStyle", &QuorixToolbar::switchSppSmallStyle, style.getSppSmallStyleSheet()},
        {"switchNormalStyle (no effect)", &QuorixToolbar::switchNormalStyle, style.getSppSmallStyleSheet()},
        {"switchSppNormalStyle", &QuorixToolbar::switchSppNormalStyle, style.getSppNormalStyleSheet()},
        {"switchNoneSppSmallStyle", &QuorixToolbar::switchNoneSppSmallStyle, style.getSmallStyleSheet()},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        (toolbar.get()->*row.slot)();
        EXPECT_EQ(toolbar->styleSheet(), row.expected);
    }
}

TEST_F(CompactToolbarTest, PositionCheckKeepsOneEdgeEachWayOnTheDesktop)
{
    auto toolbar = makeToolbar();
    const QRect d = desktop();
    const int w = toolbar->width();
    const int h = toolbar->height();
    struct Row
    {
        const char *name;
        QPoint at;
        bool staysPut;
    };
    // One edge on the desktop in each direction is enough. With a width of 100 and the desktop
    // starting at 0, x = -50 puts the right edge at 49 and the toolbar stays; x = -101 puts it at
    // -2 and the toolbar goes to the default position, not to the nearest edge.
    const Row rows[] = {
        {"left edge off, right edge on", {d.left() - w / 2, d.top() + 200}, true},
        {"top edge off, bottom edge on", {d.left() + 300, d.top() - h / 2}, true},
        {"wholly left of the desktop", {d.left() - w - 1, d.top() + 200}, false},
        {"wholly right of the desktop", {d.right() + 1, d.top() + 200}, false},
        {"wholly below the desktop", {d.left() + 300, d.bottom() + 1}, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        toolbar->move(row.at);
        toolbar->validateToolbarPosition();
        EXPECT_EQ(toolbar->pos(), row.staysPut ? row.at : defaultPosition());
    }

    // The periodic check does the same while the toolbar is to be displayed...
    toolbar->move(d.right() + 1, d.top() + 200);
    // The shorter interval lets the periodic check come round within the wait; nothing here calls
    // the check directly.
    toolbar->setTopmostInterval(20);
    ASSERT_TRUE(waitUntil([&] { return toolbar->pos() == defaultPosition(); }));

    // ...and nothing while it is not.
    toolbar->setDisplayWin(false);
    toolbar->move(d.right() + 1, d.top() + 200);
    // Both calls are made directly and the position is read with no event loop turn between, so
    // this covers the calls themselves and not the timer.
    toolbar->sendTop();
    toolbar->initAlwaysOnTop();
    EXPECT_EQ(toolbar->pos(), QPoint(d.right() + 1, d.top() + 200));
}

TEST_F(CompactToolbarTest, PollingLayoutPullsTheToolbarBackFromTheRightEdge)
{
    auto toolbar = makeToolbar();
    const QRect d = desktop();
    // Only the toolbar's first few pixels are on the desktop, so it has to move left to be seen
    // whole.
    const QPoint crossing(d.right() - 5, d.top() + 200);
    toolbar->move(crossing);

    // Layout 4 is the polling layout: it sets the polling property and reveals the stacked widget,
    // and layout 5 below undoes both.
    toolbar->setWidgetLayout(4);
    EXPECT_TRUE(toolbar->getPolling());
    EXPECT_FALSE(toolbar->stackedWidget()->isHidden());
    EXPECT_EQ(toolbar->getOriginalPosition(), crossing);
    // The move is queued.
    ASSERT_TRUE(waitUntil([&] { return toolbar->pos() != crossing; }));
    // With the desktop's last pixel at 799, a toolbar starting at 794 is moved left until its
    // frame ends at 798.
    EXPECT_EQ(toolbar->frameGeometry().right(), d.right() - 1);
    EXPECT_EQ(toolbar->y(), crossing.y());
    // Pulling the toolbar back does not touch the original position, so the place chosen before
    // polling is still known.
    EXPECT_EQ(toolbar->getOriginalPosition(), crossing);

    toolbar->setWidgetLayout(5);
    EXPECT_FALSE(toolbar->getPolling());
    EXPECT_TRUE(toolbar->stackedWidget()->isHidden());
    EXPECT_FALSE(toolbar->pageWidget()->isHidden());
}

TEST_F(CompactToolbarTest, LayoutsShowAndHideThePagesAndReturnToTheOriginalPosition)
{
    auto toolbar = makeToolbar();
    const QRect d = desktop();

    // Searching and connecting hide the page unless minimised.
    for (const int layout : {2, 3}) {
        SCOPED_TRACE(layout);
        // Shown again before each layout, so that the hidden state checked below comes from this
        // layout and not from the previous round.
        toolbar->pageWidget()->show();
        LogCapture log;
        toolbar->setWidgetLayout(layout);
        EXPECT_TRUE(toolbar->pageWidget()->isHidden());
        EXPECT_TRUE(log.has(layout == 2 ? "toolbar searching" : "toolbar connecting"));
    }

    // Closing forgets the position: the next other layout goes to (0, 0).
    toolbar->move(d.left() + 300, d.top() + 200);
    toolbar->setWidgetLayout(4);
    toolbar->setWidgetLayout(8);
    EXPECT_EQ(toolbar->getOriginalPosition(), QPoint(0, 0));
    EXPECT_TRUE(toolbar->pageWidget()->isHidden());
    // A number without a layout of its own takes the general path: it ends polling, shows the page
    // and returns to the original position.
    toolbar->setWidgetLayout(99);
    // The forgotten position (0, 0) gets the usual desktop check. If the desktop started at x =
    // 100, (0, 0) would lie outside and the toolbar would go to (300, 100) instead.
    const QPoint origin = d.contains(QPoint(0, 0)) ? QPoint(0, 0) : defaultPosition();
    EXPECT_EQ(toolbar->pos(), origin);
    EXPECT_EQ(toolbar->getOriginalPosition(), origin);
    EXPECT_FALSE(toolbar->getPolling());
    EXPECT_FALSE(toolbar->pageWidget()->isHidden());
    EXPECT_TRUE(toolbar->stackedWidget()->isHidden());
    EXPECT_EQ(toolbar->stackedLayout()->currentIndex(), 0);

    // Layout 7 takes the current position as the one to return to.
    toolbar->move(d.left() + 310, d.top() + 210);
    // Records (310, 210) relative to the desktop's corner. Layout 1 then leaves the toolbar at the
    // later (320, 220), and layout 0 takes it back to the recorded point.
    toolbar->setWidgetLayout(7);
    toolbar->move(d.left() + 320, d.top() + 220);
    toolbar->setWidgetLayout(1);
    EXPECT_EQ(toolbar->pos(), QPoint(d.left() + 320, d.top() + 220));
    toolbar->setWidgetLayout(0);
    EXPECT_EQ(toolbar->pos(), QPoint(d.left() + 310, d.top() + 210));

    // Minimised: the page goes and the layout is applied again.
    {
        LogCapture log;
        toolbar->setWidgetLayout(6);
        toolbar->setMinimized(true);
        EXPECT_TRUE(log.has("setMinimized() true"));
    }
    EXPECT_TRUE(toolbar->pageWidget()->isHidden());
    // Minimising applies the current layout again without changing its number.
    EXPECT_EQ(toolbar->widgetLayout(), 6);
    toolbar->setWidgetLayout(2);
    // The polling layout brings the page back even though the toolbar was minimised.
    toolbar->setWidgetLayout(4);
    EXPECT_FALSE(toolbar->pageWidget()->isHidden());
}

TEST_F(CompactToolbarTest, DraggingMovesTheToolbarAndEscapeDoesNotCloseIt)
{
    auto toolbar = makeToolbar();
    const QRect d = desktop();
    toolbar->move(d.left() + 300, d.top() + 200);
    toolbar->show();
    // Mouse and key events need a window that is really on screen, so the test stops here if it
    // never appears.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(toolbar.get()));

    LogCapture log;
    const QPoint grip(5, 5);
    QTest::mousePress(toolbar.get(), Qt::LeftButton, Qt::NoModifier, grip);
    QTest::mouseMove(toolbar.get(), grip + QPoint(40, 30));
    QTest::mouseRelease(toolbar.get(), Qt::LeftButton, Qt::NoModifier, grip + QPoint(40, 30));
    // The pointer went from (5, 5) to (45, 35) within the toolbar, a shift of (40, 30), so 300
    // becomes 340 and 200 becomes 230.
    EXPECT_EQ(toolbar->pos(), QPoint(d.left() + 340, d.top() + 230));
    // A drag also sets the original position, so later layouts return to where the user dropped
    // the toolbar.
    EXPECT_EQ(toolbar->getOriginalPosition(), toolbar->pos());
    EXPECT_TRUE(log.has("Release"));

    // A move without a button held does not drag.
    QTest::mouseMove(toolbar.get(), grip + QPoint(60, 60));
    EXPECT_EQ(toolbar->pos(), QPoint(d.left() + 340, d.top() + 230));

    // QDialog by default answers Escape with reject(), which hides the window. Still being visible
    // after pending events are processed shows that the key was swallowed.
    QTest::keyClick(toolbar.get(), Qt::Key_Escape);
    QTest::keyClick(toolbar.get(), Qt::Key_A);
    QCoreApplication::processEvents();
    EXPECT_TRUE(toolbar->isVisible());
    EXPECT_EQ(toolbar->result(), 0);
}

TEST_F(CompactToolbarTest, DisplayWinHidesButNeverShows)
{
    auto toolbar = makeToolbar();
    toolbar->show();
    toolbar->setProperty("displayWin", false);
    EXPECT_FALSE(toolbar->isVisible());
    EXPECT_FALSE(toolbar->getDisplayWin());
    // Setting the property to true only permits display; showing the window again is up to the
    // caller. Processing events afterwards would reveal a show that was merely queued.
    toolbar->setDisplayWin(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(toolbar->isVisible());
    EXPECT_TRUE(toolbar->getDisplayWin());
}

TEST_F(CompactToolbarTest, PositionIsStoredOnClosingAndResetOnRequest)
{
    auto toolbar = makeToolbar();
    const QRect d = desktop();
    toolbar->move(d.left() + 350, d.top() + 250);
    toolbar->windowClosing();
    EXPECT_EQ(settings.getToolBarLeft(), d.left() + 350);
    EXPECT_EQ(settings.getToolBarTop(), d.top() + 250);

    // The request travels from the settings to the toolbar, which moves to the default position
    // and writes it back, replacing the values stored on closing.
    settings.emitSignalToMoveToolBar();
    EXPECT_EQ(toolbar->pos(), defaultPosition());
    EXPECT_EQ(settings.getToolBarLeft(), defaultPosition().x());
    EXPECT_EQ(settings.getToolBarTop(), defaultPosition().y());

    // Going back: the original position when on the desktop, else the default.
    toolbar->move(d.left() + 360, d.top() + 260);
    toolbar->storeCurrentPosition();
    // Going to the default position leaves the original one untouched, which is why the next call
    // can still return to (360, 260).
    toolbar->moveBackToDefaultPosition();
    EXPECT_EQ(toolbar->pos(), defaultPosition());
    toolbar->moveBackToOriginalPosition();
    EXPECT_EQ(toolbar->pos(), QPoint(d.left() + 360, d.top() + 260));
    toolbar->move(d.right() + 5, d.top() + 260);
    // An off-desktop position is accepted when stored and checked only on the way back. The
    // fallback then also replaces the original position, so the bad value is not tried again.
    toolbar->storeCurrentPosition();
    toolbar->moveBackToOriginalPosition();
    EXPECT_EQ(toolbar->pos(), defaultPosition());
    EXPECT_EQ(toolbar->getOriginalPosition(), defaultPosition());
}

TEST_F(CompactToolbarTest, ScreenChangesAndDeactivationBringTheToolbarBack)
{
    auto toolbar = makeToolbar();
    const QRect d = desktop();

    toolbar->move(d.left() + 400, d.top() + 300);
    {
        LogCapture log;
        // Called directly, since the test cannot add a screen. The toolbar goes to the default
        // position even though it was on the desktop, unlike in the position check.
        toolbar->desktopDisplayScreenCountChanged(1);
        EXPECT_TRUE(log.has("Number of screens: 1"));
        EXPECT_TRUE(log.anyContains(QStringLiteral("  Virtual geometry:")));
        EXPECT_TRUE(log.has(QStringLiteral("QuorixToolbar::desktopDisplayResolutionChanged(): x=%1, y=%2")
                                .arg(defaultPosition().x())
                                .arg(defaultPosition().y())
                                .toUtf8()
                                .constData()));
    }
    EXPECT_EQ(toolbar->pos(), defaultPosition());
    EXPECT_EQ(toolbar->getOriginalPosition(), defaultPosition());

    // Deactivation checks the position while the toolbar is to be displayed.
    const QPoint off(d.right() + 1, d.top() + 200);
    toolbar->move(off);
    QEvent deactivate(QEvent::WindowDeactivate);
    // sendEvent() delivers at once, so the position can be read straight after, and the event may
    // live on the stack and be sent again below.
    EXPECT_TRUE(QCoreApplication::sendEvent(toolbar.get(), &deactivate));
    EXPECT_EQ(toolbar->pos(), defaultPosition());

    toolbar->setDisplayWin(false);
    toolbar->move(off);
    QCoreApplication::sendEvent(toolbar.get(), &deactivate);
    // With displayWin off, deactivation skips the check and the toolbar stays off the desktop.
    EXPECT_EQ(toolbar->pos(), off);
}
