// The screenshot service's saved files and its answer to a missing screen.
#include "implementations/screenshot/Screenshot.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

namespace {

// The id is the first text. The second is filled with other words, which would turn up in the file
// name if the wrong text were used.
DemographicsQuestion screenshotQuestionWithId(const QString &id)
{
    DemographicsQuestion question;
    question.texts[0] = id;
    question.texts[1] = QStringLiteral("shown text");
    return question;
}

TEST(ScreenshotFileName, FollowsTheShotType)
{
    // The cast value 7 gets the same "_C" form as a chart shot: its demographics number 5 and id
    // "9" leave no trace in the name. Only the demographics shot adds both, so 4, 2 and "7" become
    // C4_D2_ID7.
    const struct
    {
        IScreenshot::ShotType shot;
        unsigned number;
        int demographics;
        const char *id;
        const char *expected;
    } cases[] = {
        {IScreenshot::QuestionShot, 12, 0, "", "/f/Images/P_Q12.jpg"},
        {IScreenshot::ChartShot, 12, 0, "", "/f/Images/P_C12.jpg"},
        {IScreenshot::ShotType(7), 3, 5, "9", "/f/Images/P_C3.jpg"},
        {IScreenshot::DemographicsShot, 4, 2, "7", "/f/Images/P_C4_D2_ID7.jpg"},
        // A "%" in the id is kept as it is, not filled in.
        {IScreenshot::DemographicsShot, 0, 1, "%1", "/f/Images/P_C0_D1_ID%1.jpg"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(
            Screenshot::screenshotFileName("/f", "P", c.shot, c.number, c.demographics, screenshotQuestionWithId(c.id)),
            QString::fromUtf8(c.expected))
            << "shot " << c.shot;
    }
}

TEST(ScreenshotSave, WritesAJpegIntoTheImagesFolder)
{
    QTemporaryDir folder;
    // The folder must exist before the save, which does not make it.
    ASSERT_TRUE(QDir(folder.path()).mkdir("Images"));
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    QPixmap picture = QPixmap::fromImage(image);

    LogCapture log;
    Screenshot service;
    service.saveScreenshot(folder.path(), "S1", picture, IScreenshot::QuestionShot, 3, 0, DemographicsQuestion());

    const QImage saved(folder.path() + "/Images/S1_Q3.jpg");
    // Stops the test here if the file is missing or unreadable, since the pixel checks below need
    // a loaded image.
    ASSERT_EQ(saved.size(), QSize(64, 48));
    // JPEG is lossy: near the colour written.
    EXPECT_NEAR(saved.pixelColor(32, 24).red(), 200, 8);
    EXPECT_NEAR(saved.pixelColor(32, 24).green(), 30, 8);
    EXPECT_TRUE(log.anyContains("saveScreenshot() succeeded to save screen shot picture"));
}

TEST(ScreenshotSave, EmptyFolderOrMissingImagesFolderWritesNothing)
{
    QTemporaryDir folder;
    QPixmap picture(20, 20);
    picture.fill(Qt::blue);
    Screenshot service;
    {
        // Each case has a log of its own in its own scope, so a message from the first cannot
        // satisfy or spoil the checks of the second.
        LogCapture log;
        service.saveScreenshot(QString(), "S1", picture, IScreenshot::QuestionShot, 1, 0, DemographicsQuestion());
        EXPECT_TRUE(log.anyContains("Session Mode"));
        // With no folder the service leaves before it logs a file name.
        EXPECT_FALSE(log.anyContains("fileName="));
    }
    {
        // The service does not create "Images": the save fails and says so.
        LogCapture log;
        service.saveScreenshot(folder.path(), "S1", picture, IScreenshot::QuestionShot, 1, 0, DemographicsQuestion());
        EXPECT_TRUE(log.anyContains("saveScreenshot() failed to save screen shot picture"));
        EXPECT_FALSE(log.anyContains("succeeded"));
        // Neither a file nor an "Images" folder has appeared.
        EXPECT_TRUE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }
}

TEST(ScreenshotGrab, NullScreenLeavesThePictureUntouched)
{
    Screenshot service;
    QPixmap picture(30, 10);
    picture.fill(Qt::green);
    // The cache key changes when a pixmap is painted on or replaced. An equal key therefore shows
    // that the picture was left alone, which an equal size could not.
    const qint64 before = picture.cacheKey();
    EXPECT_FALSE(service.takeScreenShotOfScreen(nullptr, picture));
    EXPECT_EQ(picture.cacheKey(), before);
    EXPECT_EQ(picture.size(), QSize(30, 10));
}

} // namespace
