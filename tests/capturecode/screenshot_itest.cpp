// The screenshot service on a real X display (a private Xvfb): the child run
// of this program grabs what the X server shows, at once and off the GUI
// thread.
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

#include <memory>
#include <optional>
#include <utility>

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

    // The same pixels read off the GUI thread, handed over through the
    // context's event queue.
    QObject context;
    std::optional<std::pair<bool, QImage>> answer;
    service.grabInBackground(screen, nullptr, &context,
                             [&](bool ok, const QPixmap &grabbed) { answer.emplace(ok, grabbed.toImage()); });
    EXPECT_FALSE(answer) << "the grab held the GUI thread";
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(answer->first);
    EXPECT_EQ(answer->second.convertToFormat(QImage::Format_RGB888),
              ofScreen.toImage().convertToFormat(QImage::Format_RGB888))
        << "not the picture the window system's own grab gives";
    EXPECT_EQ(qAlpha(answer->second.pixel(5, 5)), 255);

    // A context gone before its answer gets none. The grabs run one after
    // another: once the next one has answered, the one before has ended.
    auto gone = std::make_unique<QObject>();
    bool late = false;
    service.grabInBackground(screen, nullptr, gone.get(), [&](bool, const QPixmap &) { late = true; });
    gone.reset();
    QSize ofWindow;
    service.grabInBackground(nullptr, &window, &context, [&](bool ok, const QPixmap &grabbed) {
        EXPECT_TRUE(ok);
        ofWindow = grabbed.size();
    });
    ASSERT_TRUE(waitUntil([&] { return ofWindow.isValid(); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(late) << "an answer reached a context that had gone";
    EXPECT_EQ(ofWindow, QSize(1024, 768)) << "the window's screen";
}

} // namespace
