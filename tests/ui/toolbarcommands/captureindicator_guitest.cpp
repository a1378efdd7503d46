// The capture indicator beside the toolbar: its placement below or above
// the toolbar, the name line by what was captured, showing only with the
// thumbnail in the first design, and the flash of the second design
// followed by the right-aligned indicator.
#include "ui/toolbar/ToolbarCaptureIndicator.h"

#include "capturecode/ScreenCaptureIndicator.h"
#include "capturecode/ScreenFlash.h"
#include "platforms/PMNotifier.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "ui/toolbar/ToolbarCaptureSource.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QWidget>
#include <QWindow>

namespace {

// The panel goes below only if its whole height fits: the toolbar ends at 500 + 60 = 560 and the
// panel is 188 high, so a limit of 748 still puts it below, while 747 moves it above, to 500 - 188
// = 312.
TEST(CaptureIndicatorPlacementTest, BelowWhenItFitsElseAboveLeftOrRightAligned)
{
    const QRect toolbar(100, 500, 411, 60); // right edge 510
    const QSize normal(190, 188);
    const struct
    {
        // Left alignment starts 80 pixels in from the toolbar's left edge (100 + 80 = 180). Right
        // alignment ends the panel at QRect::right(), which is left + width - 1 = 510, giving x =
        // 510 - 190 = 320.
        const char *what;
        int availableBottom;
        bool alignRight;
        QPoint expected;
    } cases[] = {
        {"room below", 1000, false, {180, 560}},
        {"exactly fits", 500 + 60 + 188, false, {180, 560}},
        {"one pixel short: above", 500 + 60 + 188 - 1, false, {180, 500 - 188}},
        {"right aligned below", 1000, true, {510 - 190, 560}},
        {"right aligned above", 700, true, {510 - 190, 312}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ToolbarCaptureIndicator::placement(toolbar, normal, c.availableBottom, c.alignRight), c.expected)
            << c.what;
}

class CaptureIndicatorTest : public ::testing::Test
{
protected:
    // The source gets no chooser, actions or window list, so the tests set its choice directly.
    // The indicator keeps pointers to the other members, so it has to stay declared after them: it
    // is then built last and destroyed first.
    CaptureIndicatorTest()
        : source(nullptr, nullptr, nullptr, {})
        , indicator(&toolbar, &panel, &flash, &source)
    {
        screen = QGuiApplication::primaryScreen();
        toolbar.setGeometry(screen->availableGeometry().left() + 40, screen->availableGeometry().top() + 30, 411, 60);
        toolbar.show();
        picture = QPixmap(320, 200);
        picture.fill(Qt::darkMagenta);
        // An hour keeps the panel open for the length of a test, so it closes by time only where a
        // test shortens this first. The flash times are cut to 1 ms so that waiting for flashDone
        // is quick.
        indicator.setDurationMs(3600000);
        indicator.setFlashTimesMs(1, 1);
    }
    // The name must be the object name of a QLabel inside the panel, because the result of
    // findChild is dereferenced without a check.
    QString label(const char *name) { return panel.findChild<QLabel *>(name)->text(); }

    QWidget toolbar;
    ScreenCaptureIndicator panel;
    ScreenFlash flash;
    ToolbarCaptureSource source;
    ToolbarCaptureIndicator indicator;
    QScreen *screen = nullptr;
    QPixmap picture;
};

TEST_F(CaptureIndicatorTest, FirstDesignShowsOnlyWithTheThumbnailAndClosesAfterItsTime)
{
    source.setShowIndicator(false);
    panel.useSmallSize();
    indicator.show(picture, false);
    EXPECT_FALSE(panel.isVisible());
    // The offset is the left-aligned placement below the toolbar: 80 pixels in and the toolbar's
    // 60 pixels down. The position is set even though the panel stays hidden.
    EXPECT_EQ(panel.pos(), toolbar.geometry().topLeft() + QPoint(80, 60)) << "placed all the same";

    source.setShowIndicator(true);
    indicator.setDurationMs(1);
    indicator.show(picture, false);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.size(), QSize(190, 188));
    EXPECT_FALSE(flash.isVisible());
    ASSERT_TRUE(waitUntil([&] { return !panel.isVisible(); }));
}

TEST_F(CaptureIndicatorTest, NameLineFollowsWhatWasCaptured)
{
    source.setShowIndicator(true);
    // A name set beforehand makes the first case observable: with neither screen nor window
    // chosen, show() must leave both text lines as they are.
    panel.setScreenShotName(QStringLiteral("Earlier"), true);
    indicator.show(picture, false);
    EXPECT_EQ(label("bottomTextLabel"), "Earlier") << "nothing chosen keeps the name";
    EXPECT_EQ(label("topTextLabel"), ScreenCaptureIndicator::Top_Header_Window_Captured);

    source.setSelectedScreen(screen);
    // Screen and window are both set here, and the screen decides the name line. The window id
    // stays set, so clearing the screen below is enough to switch to the window header.
    source.setSelectedWindowId(7);
    indicator.show(picture, false);
    EXPECT_EQ(label("bottomTextLabel"), screen->name());
    EXPECT_EQ(label("topTextLabel"), ScreenCaptureIndicator::Top_Header_Desktop_Captured);

    source.setSelectedScreen(nullptr);
    indicator.show(picture, false);
    EXPECT_EQ(label("topTextLabel"), ScreenCaptureIndicator::Top_Header_Window_Captured);
    EXPECT_EQ(label("bottomTextLabel"), "") << "no chooser, no window name";
}

TEST_F(CaptureIndicatorTest, SecondDesignFlashesTheScreenThenShowsTheIndicatorRightAligned)
{
    // With the second design the panel appears for both settings; the thumbnail setting changes
    // just its height, 188 with the picture and 38 without.
    for (const bool thumbnail : {false, true}) {
        source.setShowIndicator(thumbnail);
        // The hour-long duration leaves the panel of the first pass open, which would break the
        // check that it stays hidden during the flash.
        panel.close();
        QSignalSpy done(&indicator, &ToolbarCaptureIndicator::flashDone);
        indicator.show(picture, true);
        EXPECT_TRUE(flash.isVisible());
        EXPECT_EQ(flash.geometry(), screen->geometry());
        EXPECT_EQ(flash.color(), QColor(Qt::white));
        EXPECT_FALSE(panel.isVisible()) << "the indicator waits for the flash";
        ASSERT_TRUE(waitUntil([&] { return done.count() == 1; }));
        EXPECT_FALSE(flash.isVisible());

        // The test takes the step after flashDone itself, so the flash and the panel can be
        // checked apart.
        indicator.continueAfterFlash();
        EXPECT_TRUE(panel.isVisible());
        EXPECT_EQ(panel.size(), thumbnail ? QSize(190, 188) : QSize(190, 38));
        EXPECT_EQ(panel.x(), toolbar.geometry().right() - panel.width());
    }
}

// Each capture reuses the same native windows: made again, the indicator
// would lose its popup level and every capture would wait on the window
// system to build it.
TEST_F(CaptureIndicatorTest, ClosedByItsTimeOrItsButtonTheWindowsStayForTheNextCapture)
{
    source.setShowIndicator(true);
    indicator.setDurationMs(1);
    indicator.show(picture, false);
    ASSERT_TRUE(panel.isVisible());
    const WId panelId = panel.winId();
    ASSERT_TRUE(waitUntil([&] { return !panel.isVisible(); })) << "closed after its time";
    // A closed widget keeps its QWindow, but handle() is null once the native window is destroyed,
    // so a non-null handle shows that closing merely hid it.
    EXPECT_NE(panel.windowHandle()->handle(), nullptr);

    indicator.setDurationMs(3600000);
    indicator.show(picture, false);
    ASSERT_TRUE(panel.isVisible());
    // internalWinId() reports the current id without creating a window, whereas winId() would
    // quietly make a new one if the old were gone. The level below is looked up under the first
    // showing's id for the same reason.
    EXPECT_EQ(panel.internalWinId(), panelId);
    EXPECT_EQ(PMNotifier::getInstance()->showLevel(panelId), 1003);
    panel.findChild<QPushButton *>("closeButton")->click();
    EXPECT_FALSE(panel.isVisible()) << "closed by its button";
    EXPECT_NE(panel.windowHandle()->handle(), nullptr);

    QSignalSpy done(&indicator, &ToolbarCaptureIndicator::flashDone);
    indicator.show(picture, true);
    ASSERT_TRUE(flash.isVisible());
    const WId flashId = flash.winId();
    ASSERT_TRUE(waitUntil([&] { return done.count() == 1; }));
    EXPECT_FALSE(flash.isVisible());
    EXPECT_NE(flash.windowHandle()->handle(), nullptr);
    indicator.show(picture, true);
    EXPECT_TRUE(flash.isVisible());
    EXPECT_EQ(flash.internalWinId(), flashId);
    EXPECT_EQ(flash.geometry(), screen->geometry());
}

// With neither panel nor flash, both entry points must return after logging instead of
// dereferencing null. The log is captured before the calls, and the odd spelling is part of the
// text being matched.
TEST(CaptureIndicatorMissingTest, WithoutAnIndicatorNothingIsShown)
{
    ToolbarCaptureSource source(nullptr, nullptr, nullptr, {});
    QWidget toolbar;
    ToolbarCaptureIndicator indicator(&toolbar, nullptr, nullptr, &source);
    LogCapture log;
    indicator.show(QPixmap(), false);
    indicator.continueAfterFlash();
    EXPECT_TRUE(log.has("showScreenShotIndicatorDlg Unexptectd null"));
    EXPECT_TRUE(log.has("handleContinueShowScreenShotIndicatorDlg Unexptectd null"));
}

} // namespace
