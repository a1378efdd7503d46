/*
 * Tests a clsVellCustomTrayHandle in a small window: its pulled-out state with log lines and
 * repaints, its arrow and outline shapes, its theme colours and its keyboard clicks. The fixture
 * counts paints through an event filter. Its theme manager becomes reachable only once
 * registerTheme() has set the process-wide singletons. Those pointers and the accessibility flag
 * outlive a single test, so TearDown resets them.
 */
#include "support/ActivateWindow.h"
#include "support/FakeMainWindow.h"
#include "support/LogCapture.h"
#include "support/TestToolbar.h"
#include "support/TestWait.h"
#include "ui/customcontrols/clsVellCustomTrayHandle.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/IMainWindow.h"
#include "util/globalAccessibility.h"

#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

#include "PaintCounter.h"

namespace {

// A results window stand-in: 321 high with the tray starting at 21.
class TrayHandleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(200, 321);
        handle = new clsVellCustomTrayHandle(&window, 21);
        handle->resize(handle->sizeHint());
        handle->installEventFilter(&counter);
    }
    void TearDown() override
    {
        // The singletons may point at members of this fixture, so they are cleared before those
        // members are destroyed.
        IMainWindow::g_singleton = nullptr;
        clsMainToolbarWindowStatics::g_singleton = nullptr;
        globalAccessibility = false;
    }
    void registerTheme()
    {
        // The fake toolbar is given its answer before the singletons publish it.
        toolbar.setResult(QStringLiteral("getThemeManager"), TestToolbar::address(&themes));
        mainWindow.toolbar = &toolbar;
        IMainWindow::g_singleton = &mainWindow;
        clsMainToolbarWindowStatics::g_singleton = &toolbar;
    }
    // grab() renders the handle afresh even when it is not shown, so each call here counts as a
    // paint for the handle.
    QColor pixel(QPoint p) const { return handle->grab().toImage().pixelColor(p); }

    clsVellThemeManager themes;
    TestToolbar toolbar;
    FakeMainWindow mainWindow;
    QWidget window;
    clsVellCustomTrayHandle *handle = nullptr;
    PaintCounter counter;
};

TEST_F(TrayHandleTest, PullChangesStateLogsAndRepaintsUnlessDeferredOrUnchanged)
{
    window.show();
    // Lets the first paint from showing the window pass, so that it is not taken for a repaint by
    // the first step.
    ASSERT_TRUE(waitUntil([&] { return counter.paints > 0; }));
    struct Step
    {
        bool pulledOut, defer;
        const char *line;
        bool repaints;
    };
    // Each step starts from the state the previous one left. A deferred pull changes the state
    // without painting, and a repeated state is only logged, with the state in the line in place
    // of the defer flag.
    const Step steps[] = {
        {true, false, "handlePull true defer: false", true},  {true, false, "handlePull no change: true", false},
        {false, true, "handlePull false defer: true", false}, {false, false, "handlePull no change: false", false},
        {true, true, "handlePull true defer: true", false},   {false, false, "handlePull false defer: false", true},
    };
    for (const Step &s : steps) {
        LogCapture log;
        const int before = counter.paints;
        handle->handlePull(s.pulledOut, s.defer);
        EXPECT_TRUE(log.has(s.line)) << s.line << " got: " << log.lines().join(" | ").toStdString();
        EXPECT_EQ(handle->isPulledOut(), s.pulledOut) << s.line;
        // No events run between the call and this check, so the repaint has to happen inside
        // handlePull.
        EXPECT_EQ(counter.paints > before, s.repaints) << s.line;
    }
}

TEST_F(TrayHandleTest, PointerGeometryFollowsTheSize)
{
    // The height is the window's 321 less the 21 above the tray.
    EXPECT_EQ(handle->sizeHint(), QSize(14, 300));
    ASSERT_EQ(handle->size(), QSize(14, 300));

    // The arrow is centred on half the height: 144.4259 and 155.5741 average to 150.
    const QRectF right = handle->arrowRightPath().boundingRect();
    EXPECT_NEAR(right.left(), 4.0, 1e-4);
    EXPECT_NEAR(right.right(), 9.1852, 1e-3);
    EXPECT_NEAR(right.top(), 144.4259, 1e-3);
    EXPECT_NEAR(right.bottom(), 155.5741, 1e-3);
    // Both arrows fill the same bounding box, so single points tell them apart. At 8.5,146, near
    // the upper right corner, the left-pointing arrow has its wide base while the right-pointing
    // one has already narrowed.
    EXPECT_TRUE(handle->arrowRightPath().contains(QPointF(9.1, 150)));
    EXPECT_TRUE(handle->arrowLeftPath().contains(QPointF(4.1, 150)));
    EXPECT_TRUE(handle->arrowLeftPath().contains(QPointF(8.5, 146)));
    EXPECT_FALSE(handle->arrowRightPath().contains(QPointF(8.5, 146)));
    EXPECT_EQ(handle->arrowLeftPath().boundingRect(), right);

    // Resizing rebuilds the shapes around the new middle.
    window.show();
    // Qt sends the resize event at once only to a visible widget, hence the show() before it.
    handle->resize(14, 100);
    EXPECT_NEAR(handle->arrowRightPath().boundingRect().center().y(), 50.0, 1e-3);
    EXPECT_EQ(handle->outlinePath().boundingRect().toRect(), QRect(0, 0, 13, 100));
}

TEST_F(TrayHandleTest, ThemeColoursArePickedUpOnTheFirstPaintThatHasATheme)
{
    clsVellTheme *theme = themes.getCurrent();
    const QColor background(0, 0, 255);
    const QColor pointer(0, 255, 0);
    theme->setColor("trayhandle/results/background", background);
    theme->setColor("trayhandle/results/pointer", pointer);
    theme->setColor("trayhandle/results/frame", QColor(255, 0, 0));

    // This paint happens without a theme and must not settle the colours for good, since the same
    // pixel has to turn blue after registration.
    EXPECT_NE(pixel({2, 20}), background);

    registerTheme();
    EXPECT_EQ(pixel({2, 20}), background);
    // The antialiased edge line is half on the last column.
    const QColor edge = pixel({13, 20});
    EXPECT_GT(edge.red(), edge.green() + 60);
    EXPECT_GT(edge.red(), edge.blue() + 60);
    // Left of the right-pointing apex, then inside the left-pointing base.
    EXPECT_EQ(pixel({5, 150}), pointer);
    EXPECT_EQ(pixel({8, 146}), background);
    // Pulling the handle out swaps the right-pointing arrow for the left-pointing one, whose base
    // covers 8,146.
    handle->handlePull(true, false);
    EXPECT_EQ(pixel({8, 146}), pointer);

    // Already painted: later theme changes do not reach it.
    theme->setColor("trayhandle/results/background", QColor(1, 2, 3));
    EXPECT_EQ(pixel({2, 20}), background);
}

TEST_F(TrayHandleTest, ReturnAndEnterClickOnlyInAccessibilityMode)
{
    ASSERT_TRUE(activate(&window));
    struct Case
    {
        bool accessibility;
        bool enabled;
        int key;
        bool clicks;
    };
    // Beyond the two keys in both modes, these cover a disabled handle and a key that must not
    // click even in accessibility mode.
    const Case cases[] = {
        {false, true, Qt::Key_Return, false}, {false, true, Qt::Key_Enter, false},  {true, true, Qt::Key_Return, true},
        {true, true, Qt::Key_Enter, true},    {true, false, Qt::Key_Return, false}, {true, true, Qt::Key_Escape, false},
    };
    for (const Case &c : cases) {
        globalAccessibility = c.accessibility;
        handle->setEnabled(c.enabled);
        QSignalSpy clicked(handle, &QAbstractButton::clicked);
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &press);
        // animateClick shows the button down at once and clicks shortly after.
        EXPECT_EQ(handle->isDown(), c.clicks) << c.key << " a11y " << c.accessibility;
        if (c.clicks) {
            // The click may already have been recorded, and wait() would then look for a further
            // one, so the size is tested first.
            EXPECT_TRUE(clicked.size() == 1 || clicked.wait(kWaitMs)) << c.key;
        } else {
            EXPECT_EQ(clicked.size(), 0) << c.key;
        }
        // A click does not move the handle by itself; the state stays as it was until handlePull
        // is called.
        EXPECT_FALSE(handle->isPulledOut());
    }

    // Space stays the base button's: press and release click.
    globalAccessibility = false;
    handle->setEnabled(true);
    QSignalSpy clicked(handle, &QAbstractButton::clicked);
    QTest::keyClick(handle, Qt::Key_Space);
    EXPECT_EQ(clicked.size(), 1);
}

} // namespace
