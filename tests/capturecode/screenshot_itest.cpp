// The screenshot service on a real X display (a private Xvfb): the child run
// of this program grabs what the X server shows.
#include "implementations/screenshot/Screenshot.h"
#include "screenshot_childprocess.h"
#include "support/TestWait.h"
#include "support/WindowListDisplay.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

TEST(ScreenshotItest, GrabsTheScreenOfAnXDisplay)
{
    if (!WindowListDisplay::xvfbInstalled())
        GTEST_SKIP() << "Xvfb is not installed";
    WindowListDisplay display;
    ASSERT_TRUE(display.start()) << "Xvfb did not start";
    // A window of another client, drawn by the server itself.
    const auto window = display.createWindow({300, 200, 120, 90}, 0xd02010, "Editor");
    display.map(window);
    display.sync();
    const ChildTestRun run = runChildTests("DISABLED_ScreenshotX11Child.*",
                                           {QStringLiteral("-platform"), QStringLiteral("xcb")}, display.name());
    EXPECT_TRUE(run.passed) << qPrintable(run.output);
}

// Runs in the child, on the Xvfb display (1024 x 768).
TEST(DISABLED_ScreenshotX11Child, GrabsTheWholeDisplay)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_EQ(screen->geometry(), QRect(0, 0, 1024, 768));
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setGeometry(20, 20, 100, 100);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));

    Screenshot service;
    QPixmap picture;
    EXPECT_TRUE(service.takeScreenshot(&window, picture));
    ASSERT_EQ(picture.size(), QSize(1024, 768));
    EXPECT_EQ(picture.toImage().pixelColor(360, 245), QColor(0xd0, 0x20, 0x10));

    QPixmap ofScreen;
    EXPECT_TRUE(service.takeScreenShotOfScreen(screen, ofScreen));
    ASSERT_EQ(ofScreen.size(), QSize(1024, 768));
    EXPECT_EQ(ofScreen.toImage().pixelColor(300, 200), QColor(0xd0, 0x20, 0x10));
    EXPECT_EQ(ofScreen.toImage().pixelColor(419, 289), QColor(0xd0, 0x20, 0x10));
}

} // namespace
