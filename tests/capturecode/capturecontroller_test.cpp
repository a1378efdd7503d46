// The capture controller's window list, pictures and saved files over a
// recording window service.
#include "capturecode/CaptureController.h"
#include "support/FakeMainWindow.h"
#include "support/LogCapture.h"
#include "support/WindowListPrinters.h"
#include "support/WindowListRecorder.h"
#include "util/qxlog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLoggingCategory>
#include <QTemporaryDir>

namespace {

using WLS = IWindowListService;

// The logging switches are process-wide: each test puts them back.
class CaptureControllerTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        bLogFileOn = m_logFileOn;
        bImageCaptureFilePresent = m_imageCapturePresent;
    }

    QString captureFolder() const { return folder.path() + QLatin1Char('/') + QX_IMAGECAPTUREFOLDER_NAME; }
    QStringList savedFiles() const { return QDir(captureFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    WindowListRecorder service;
    FakeMainWindow mainWindow;
    QTemporaryDir folder;

private:
    const bool m_logFileOn = bLogFileOn;
    const bool m_imageCapturePresent = bImageCaptureFilePresent;
};

TEST_F(CaptureControllerTest, ListsNormalShareableWindowsWithFullPicturesFrontToBack)
{
    service.addWindow("Editor", 11, {200, 150}, WLS::NORMAL_LEVEL, WLS::SharingReadOnly, Qt::red);
    service.addWindow("Panel", 12, {300, 300}, WLS::FLOATING_LEVEL);
    service.addWindow("Vault", 13, {300, 300}, WLS::NORMAL_LEVEL, WLS::SharingNone);
    service.addWindow("Viewer", 14, {300, 300}, WLS::NORMAL_LEVEL, WLS::SharingReadWrite);
    service.addWindow("Square", 15, {100, 100});
    service.addWindow("Narrow", 16, {99, 200});
    service.addWindow("Flat", 17, {200, 99});
    service.addWindow(QString(), 18, {120, 120});
    service.addWindow("Gone", 19, QSize());
    service.addWindow("Editor", 20, {150, 160}, WLS::NORMAL_LEVEL, WLS::SharingReadOnly, Qt::blue);

    LogCapture log;
    CaptureController controller(&mainWindow, folder.path());
    controller.updateWindowList();

    EXPECT_EQ(controller.getCaptureAppNameList(), QStringList({"Editor", "Viewer", "Square", "((unknown))", "Editor"}));
    EXPECT_EQ(controller.getCaptureAppWindowIdList(), QList<unsigned int>({11, 14, 15, 18, 20}));
    const QList<QPixmap> images = controller.getCaptureImageList();
    ASSERT_EQ(images.size(), 5);
    EXPECT_EQ(images.at(0).size(), QSize(200, 150));
    EXPECT_EQ(images.at(0).toImage().pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(images.at(2).size(), QSize(100, 100));
    EXPECT_EQ(images.at(4).toImage().pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(controller.appWindowInfoList().size(), 5);
    EXPECT_EQ(controller.appWindowInfoList().at(4).windowId, 20u);

    // One picture per entry the platform kept, in its order.
    QList<quint32> pictured;
    for (const auto &shot : service.shots)
        pictured << shot.windowId;
    EXPECT_EQ(pictured, QList<quint32>({11, 14, 15, 16, 17, 18, 19, 20}));
    EXPECT_TRUE(log.has("count= 8"));
    EXPECT_TRUE(log.has("appName= \"Narrow\""));
    EXPECT_TRUE(log.has("windowID= 16"));
    EXPECT_TRUE(log.has("app image capture size: QSize(99, 200)"));
    EXPECT_EQ(log.lines().count("skipping this app"), 3);
    EXPECT_TRUE(savedFiles().isEmpty());
}

TEST_F(CaptureControllerTest, ListIsRebuiltFromNothingAndAnEmptyListStopsAtTheCount)
{
    service.addWindow("Editor", 11, {200, 150});
    CaptureController controller(&mainWindow, folder.path());
    controller.updateWindowList();
    ASSERT_EQ(controller.getCaptureAppWindowIdList(), QList<unsigned int>({11}));

    service.windows.clear();
    LogCapture log;
    controller.updateWindowList();
    EXPECT_TRUE(controller.appWindowInfoList().isEmpty());
    EXPECT_TRUE(controller.getCaptureImageFileNameList().isEmpty());
    EXPECT_EQ(log.lines(), QStringList({"count= 0"}));
}

TEST_F(CaptureControllerTest, PicturesAreSavedOnlyWithFileLoggingAndTheMarkerBoth)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir(QX_IMAGECAPTUREFOLDER_NAME));
    service.addWindow("Narrow", 16, {99, 200});
    service.addWindow("Editor", 11, {200, 150}, WLS::NORMAL_LEVEL, WLS::SharingReadOnly, Qt::green);
    CaptureController controller(&mainWindow, folder.path());

    const struct
    {
        bool logFileOn;
        bool markerPresent;
    } offCases[] = {{false, false}, {true, false}, {false, true}};
    for (const auto &c : offCases) {
        bLogFileOn = c.logFileOn;
        bImageCaptureFilePresent = c.markerPresent;
        controller.updateWindowList();
        EXPECT_EQ(controller.getCaptureAppWindowIdList().size(), 1);
        EXPECT_TRUE(savedFiles().isEmpty()) << c.logFileOn << c.markerPresent;
    }

    bLogFileOn = true;
    bImageCaptureFilePresent = true;
    LogCapture log;
    controller.updateWindowList();
    // Numbered by the position among the entries, skipped ones included.
    const QString expected = captureFolder() + "/Editor_11_1.png";
    EXPECT_EQ(savedFiles(), QStringList({"Editor_11_1.png"}));
    EXPECT_TRUE(log.has(qPrintable("fileName= \"" + expected + "\"")));
    const QImage saved(expected);
    EXPECT_EQ(saved.size(), QSize(200, 150));
    EXPECT_EQ(saved.pixelColor(10, 10), QColor(Qt::green));
}

TEST_F(CaptureControllerTest, FailedSaveIsLoggedAndTheWindowStaysListed)
{
    // No capture folder: saving cannot succeed.
    bLogFileOn = true;
    bImageCaptureFilePresent = true;
    service.addWindow("Editor", 11, {200, 150});
    CaptureController controller(&mainWindow, folder.path());
    LogCapture log;
    controller.updateWindowList();
    EXPECT_TRUE(log.has("saveApplicationWindowImage() failed to save application window image"));
    EXPECT_EQ(controller.getCaptureAppWindowIdList(), QList<unsigned int>({11}));
}

TEST_F(CaptureControllerTest, FileNamesKeepForeignApplicationNamesInsideTheirFolder)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir(QX_IMAGECAPTUREFOLDER_NAME));
    service.addWindow("Preview", 4711, {200, 150});
    service.addWindow("../../escape", 8, {200, 150});
    service.addWindow("50%2 off", 9, {200, 150});
    CaptureController controller(&mainWindow, folder.path());
    bLogFileOn = true;
    bImageCaptureFilePresent = true;
    controller.updateWindowList();

    const QString f = folder.path();
    EXPECT_EQ(controller.getCaptureImageFileNameList(),
              QStringList({f + "/Preview_4711_0.png", f + "/.._.._escape_8_1.png", f + "/50%2 off_9_2.png"}));
    EXPECT_EQ(savedFiles(), QStringList({".._.._escape_8_1.png", "50%2 off_9_2.png", "Preview_4711_0.png"}));
    EXPECT_EQ(QDir(f).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(f).dir().filePath("escape_8_1.png")));
}

TEST_F(CaptureControllerTest, CaptureByWindowIdGivesThePictureOrNullForAnUnknownWindow)
{
    service.addWindow("Editor", 11, {200, 150}, WLS::NORMAL_LEVEL, WLS::SharingReadOnly, Qt::magenta);
    CaptureController controller(&mainWindow, folder.path());
    controller.updateWindowList();

    const QPixmap picture = controller.captureImageByWindowId(11);
    EXPECT_EQ(picture.size(), QSize(200, 150));
    EXPECT_EQ(picture.toImage().pixelColor(100, 100), QColor(Qt::magenta));
    EXPECT_TRUE(controller.captureImageByWindowId(12345).isNull());
    EXPECT_EQ(service.shots.last().windowId, 12345u);
    EXPECT_EQ(controller.getCaptureAppWindowIdList(), QList<unsigned int>({11}));
}

TEST_F(CaptureControllerTest, PictureSizeLineIsWrittenWhenTheProgramsCategoryIsQuiet)
{
    service.addWindow("Editor", 11, {200, 150});
    CaptureController controller(&mainWindow, folder.path());
    LogCapture log;
    QLoggingCategory::setFilterRules(QStringLiteral("qxCategory.debug=false"));
    controller.updateWindowList();
    QLoggingCategory::setFilterRules(QString());
    EXPECT_EQ(log.lines(), QStringList({"app image capture size: QSize(200, 150)"}));
}

} // namespace
