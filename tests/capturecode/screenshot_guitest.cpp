// The screenshot service's grabs on the offscreen platform, whose screens
// show only this program's own windows: a window of one colour laid over a
// whole screen tells where the grab was taken.
#include "implementations/screenshot/Screenshot.h"
#include "screenshot_childprocess.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

namespace {

// A frameless window of one colour over the given rectangle.
std::unique_ptr<QWidget> screenshotCover(const QRect &rect, const QColor &colour)
{
    // The caller owns the window through the returned pointer: it stays on screen as long as that
    // pointer lives, so the tests hold it in a local until their last grab.
    auto cover = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
    QPalette palette = cover->palette();
    // Auto-fill paints a widget's background with the Window role, so the colour has to be set on
    // that role to show.
    palette.setColor(QPalette::Window, colour);
    cover->setPalette(palette);
    cover->setAutoFillBackground(true);
    cover->setGeometry(rect);
    cover->show();
    return cover;
}

// Compares the middle and two opposite corners exactly. A grab that is shifted, or takes in a
// strip of something else along an edge, then fails at one of the corners; on an 800 x 600 picture
// the points are (400, 300), (0, 0) and (799, 599).
bool screenshotShowsColour(const QPixmap &picture, const QColor &colour)
{
    // A null picture has no pixels to read, and inside a wait it simply means "not yet".
    if (picture.isNull())
        return false;
    const QImage image = picture.toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2) == colour && image.pixelColor(0, 0) == colour
           && image.pixelColor(image.width() - 1, image.height() - 1) == colour;
}

TEST(ScreenshotGuiTest, GrabsTheWholeScreenOfTheWindow)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const auto cover = screenshotCover(screen->geometry(), QColor(10, 120, 200));
    Screenshot service;
    QPixmap picture;
    // show() returns before the window is painted, so an early grab can miss the colour. The grab
    // is therefore repeated until the colour is there.
    ASSERT_TRUE(waitUntil([&] {
        service.takeScreenshot(cover.get(), picture);
        return screenshotShowsColour(picture, QColor(10, 120, 200));
    }));
    EXPECT_EQ(picture.size(), screen->geometry().size());

    QPixmap ofScreen;
    EXPECT_TRUE(service.takeScreenShotOfScreen(screen, ofScreen));
    EXPECT_EQ(ofScreen.size(), screen->geometry().size());
    EXPECT_TRUE(screenshotShowsColour(ofScreen, QColor(10, 120, 200)));
}

TEST(ScreenshotGuiTest, WindowWithoutAScreenGivesANullPicture)
{
    Screenshot service;
    // Starts as a filled picture, so that the null picture at the end can only come from the call.
    QPixmap picture(10, 10);
    picture.fill(Qt::green);
    // The call answers true although there is no picture: the result alone does not tell a caller
    // that something was grabbed.
    EXPECT_TRUE(service.takeScreenshot(nullptr, picture));
    EXPECT_TRUE(picture.isNull());
}

TEST(ScreenshotGuiTest, OnStartSavesTheStoredQuestionOnItsOwnThread)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir("Images"));
    QScreen *screen = QGuiApplication::primaryScreen();
    const auto cover = screenshotCover(screen->geometry(), QColor(240, 240, 0));
    Screenshot service;
    QPixmap probe;
    ASSERT_TRUE(waitUntil([&] {
        service.takeScreenShotOfScreen(screen, probe);
        return screenshotShowsColour(probe, QColor(240, 240, 0));
    }));

    // These three values make up the path awaited below: the folder, then "Run" and 5 as
    // Run_Q5.jpg under Images.
    service.setStoredData(folder.path(), "Run", 5);
    service.takeScreenshotOnStartFromStoredData(cover.get());
    // The picture is there as soon as the call returns; the file comes later from another thread
    // and has to be waited for.
    EXPECT_EQ(service.storedPicture().size(), screen->geometry().size());
    const QString file = folder.path() + "/Images/Run_Q5.jpg";
    ASSERT_TRUE(waitUntil([&] { return !QImage(file).isNull(); }));
    const QImage saved(file);
    EXPECT_EQ(saved.size(), screen->geometry().size());
    // JPEG shifts colours a little, hence the margin of 10. Red near 240 with blue near 0 also
    // rules out swapped channels.
    EXPECT_NEAR(saved.pixelColor(5, 5).blue(), 0, 10);
    EXPECT_NEAR(saved.pixelColor(5, 5).red(), 240, 10);
}

TEST(ScreenshotGuiTest, WindowOnTheSecondOfTwoScreens)
{
    // The filter has to match exactly one test, as the runner looks for "1 test" in the child's
    // summary. The screens differ in size and origin, so a grab of the wrong one shows.
    const ChildTestRun run =
        runChildTestsOnScreens("DISABLED_ScreenshotTwoScreensChild.*",
                               {{"Left", QRect(0, 0, 800, 600)}, {"Right", QRect(800, 100, 1024, 768)}});
    EXPECT_TRUE(run.passed) << qPrintable(run.output);
}

// Runs in the child, on two offscreen screens.
TEST(DISABLED_ScreenshotTwoScreensChild, GrabsTheSecondScreenAtItsOrigin)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    ASSERT_EQ(screens.at(1)->geometry(), QRect(800, 100, 1024, 768));
    const auto cover = screenshotCover(screens.at(1)->geometry(), QColor(30, 160, 60));
    // The other screen gets a colour of its own, so that a grab from the wrong origin cannot pass
    // by chance.
    const auto other = screenshotCover(screens.at(0)->geometry(), QColor(90, 0, 90));
    Screenshot service;
    QPixmap picture;
    ASSERT_TRUE(waitUntil([&] {
        service.takeScreenshot(cover.get(), picture);
        return screenshotShowsColour(picture, QColor(30, 160, 60));
    })) << "screen of the window: "
        << qPrintable(cover->screen()->name());
    EXPECT_EQ(picture.size(), QSize(1024, 768));
    EXPECT_EQ(cover->screen(), screens.at(1));

    QPixmap first;
    ASSERT_TRUE(waitUntil([&] {
        service.takeScreenShotOfScreen(screens.at(0), first);
        return screenshotShowsColour(first, QColor(90, 0, 90));
    }));
    EXPECT_EQ(first.size(), QSize(800, 600));
}

} // namespace
