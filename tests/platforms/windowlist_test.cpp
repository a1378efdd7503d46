// The platform window-list controller over a recording window service, and
// the X service without a display.
#include "platforms/CaptureWindowListController.h"
#include "platforms/LinuxWindowListService.h"
#include "support/LogCapture.h"
#include "support/WindowListPrinters.h"
#include "support/WindowListRecorder.h"

#include <gtest/gtest.h>

#include <QVariantMap>

namespace {

using WLS = IWindowListService;

// Only windows at NORMAL_LEVEL whose sharing is not SharingNone become entries. Of these six,
// Menu, Desk and Panel drop out by level and Vault by sharing, which leaves Editor and the unnamed
// window.
TEST(CaptureWindowListControllerTest, KeepsShareableNormalWindowsAsNumberedEntries)
{
    WindowListRecorder service;
    service.windows = {
        {QStringLiteral("Editor"), 41, WLS::NORMAL_LEVEL, WLS::SharingReadOnly, QRectF(12.4, -3.6, 640, 480.4)},
        {QStringLiteral("Menu"), 42, WLS::POPUP_LEVEL, WLS::SharingReadOnly, QRectF(0, 0, 300, 300)},
        {QStringLiteral("Vault"), 43, WLS::NORMAL_LEVEL, WLS::SharingNone, QRectF(0, 0, 300, 300)},
        {QStringLiteral("Desk"), 44, WLS::DESKTOP_LEVEL, WLS::SharingReadOnly, QRectF(0, 0, 300, 300)},
        {QString(), 4000000000u, WLS::NORMAL_LEVEL, WLS::SharingReadWrite, QRectF(1.4, 2.6, 99.4, 100)},
        {QStringLiteral("Panel"), 46, WLS::FLOATING_LEVEL, WLS::SharingReadWrite, QRectF(0, 0, 300, 300)},
    };
    CaptureWindowListController controller(&service);
    controller.init();
    controller.updateWindowList();

    const QVariantList entries = controller.getWindowList();
    ASSERT_EQ(entries.size(), 2);
    const QVariantMap first = entries.at(0).toMap();
    // QVariantMap returns its keys in ascending order, so the expected list has to stay
    // alphabetical whatever order the controller inserts them in.
    EXPECT_EQ(first.keys(),
              QStringList({"applicationName", "windowID", "windowLevel", "windowOrder", "windowOrigin", "windowSize"}));
    EXPECT_EQ(first.value("applicationName").toString(), "Editor");
    // Coordinates are rounded to the nearest integer: 12.4 gives 12 and -3.6 gives -4, where plain
    // truncation would give -3.
    EXPECT_EQ(first.value("windowOrigin").toString(), "12/-4");
    EXPECT_EQ(first.value("windowSize").toString(), "640*480");
    EXPECT_EQ(first.value("windowID").toUInt(), 41u);
    EXPECT_EQ(first.value("windowLevel").toInt(), 0);
    EXPECT_EQ(first.value("windowOrder").toInt(), 0);
    const QVariantMap second = entries.at(1).toMap();
    // An empty application name is replaced by a placeholder, so the entry still has a text to
    // show.
    EXPECT_EQ(second.value("applicationName").toString(), "((unknown))");
    // This id exceeds the largest signed 32-bit value, 2147483647, so it only survives if it stays
    // unsigned all the way into the map.
    EXPECT_EQ(second.value("windowID").toUInt(), 4000000000u);
    EXPECT_EQ(second.value("windowOrigin").toString(), "1/3");
    // The order counts kept entries, not positions in the service's list: the fifth window gets 1.
    EXPECT_EQ(second.value("windowOrder").toInt(), 1);

    // A later listing starts from nothing.
    service.windows.removeFirst();
    // With Editor gone only the unnamed window qualifies. Had the counter or the list carried
    // over, there would be three entries and the last would have order 2.
    controller.updateWindowList();
    ASSERT_EQ(controller.getWindowList().size(), 1);
    EXPECT_EQ(controller.getWindowList().at(0).toMap().value("windowOrder").toInt(), 0);
    EXPECT_EQ(controller.windowListData()->order, 1);
}

TEST(CaptureWindowListControllerTest, ListsHiddenWindowsTooAndPicturesOneUnframedWindow)
{
    WindowListRecorder service;
    service.addWindow(QStringLiteral("Editor"), 7, {120, 130});
    CaptureWindowListController controller(&service);
    controller.init();
    EXPECT_TRUE(controller.getWindowList().isEmpty());
    // init() alone lists nothing, and a shot taken before the first listing uses infinite bounds
    // and default image options. The listing below changes both for later shots.
    controller.createSingleWindowShot(7);
    ASSERT_EQ(service.shots.size(), 1);
    EXPECT_EQ(service.shots.at(0).bounds, WLS::infiniteBounds());
    EXPECT_EQ(service.shots.at(0).listOptions, quint32(WLS::ListIncludingWindow));
    EXPECT_EQ(service.shots.at(0).imageOptions, quint32(WLS::ImageDefault));

    controller.updateWindowList();
    EXPECT_EQ(service.listCalls, QList<quint32>({WLS::ListExcludeDesktopElements}));
    controller.createSingleWindowShot(7);
    ASSERT_EQ(service.shots.size(), 2);
    EXPECT_TRUE(service.shots.at(1).bounds.isNull());
    EXPECT_EQ(service.shots.at(1).windowId, 7u);
    EXPECT_EQ(service.shots.at(1).listOptions, quint32(WLS::ListIncludingWindow));
    EXPECT_EQ(service.shots.at(1).imageOptions, quint32(WLS::ImageBoundsIgnoreFraming));
    EXPECT_EQ(controller.getSingleWindowRef().size(), QSize(120, 130));

    // The kept picture is replaced, never left over from the window before.
    controller.createSingleWindowShot(8);
    // The recorder was given no window 8, so the shot yields a null image, which must displace the
    // 120 by 130 picture of window 7.
    EXPECT_TRUE(controller.getSingleWindowRef().isNull());
}

TEST(LinuxWindowListServiceTest, WithoutDisplayNothingIsListedAndThatIsLoggedOnce)
{
    // The capture is made before the service, so a message logged as early as the constructor is
    // caught too.
    LogCapture log;
    LinuxWindowListService service{QByteArray()};
    EXPECT_TRUE(service.windowList(WLS::ListExcludeDesktopElements).isEmpty());
    EXPECT_TRUE(service.windowList(WLS::ListAllWindows).isEmpty());
    EXPECT_TRUE(service.windowImage(QRectF(), WLS::ListIncludingWindow, 5, WLS::ImageBoundsIgnoreFraming).isNull());
    // Two listings and one picture request together leave a single line, so repeated polling
    // cannot flood the log.
    EXPECT_EQ(log.lines().count(QStringLiteral("No window list is available: no X display")), 1);
}

} // namespace
