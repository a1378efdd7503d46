// The capture controller over the X window list of a private Xvfb.
#include "capturecode/CaptureController.h"
#include "platforms/LinuxWindowListService.h"
#include "support/WindowListDisplay.h"
#include "support/WindowListPrinters.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QTemporaryDir>

namespace {

// Installs a service for the controllers made while it lives.
struct CaptureServiceInstall
{
    explicit CaptureServiceInstall(IWindowListService *service) { IWindowListService::setInstance(service); }
    ~CaptureServiceInstall() { IWindowListService::setInstance(nullptr); }
};

TEST(CaptureControllerItest, ListsAndCapturesApplicationWindowsOfTheDisplay)
{
    if (!WindowListDisplay::xvfbInstalled())
        GTEST_SKIP() << "Xvfb is not installed";
    WindowListDisplay display;
    ASSERT_TRUE(display.start()) << "Xvfb did not start";
    const auto editor = display.createWindow({10, 10, 200, 150}, 0xd02010, "Editor");
    const auto small = display.createWindow({300, 10, 50, 50}, 0x2040d0, "Small");
    const auto nameless = display.createWindow({400, 10, 150, 120}, 0x20b040, QByteArray());
    const auto popup = display.createWindow({10, 300, 200, 200}, 0x808080, "Popup", true);
    const auto dock = display.createWindow({600, 10, 300, 100}, 0x808080, "Dock");
    display.setAtomList(dock, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DOCK"});
    for (const auto w : {editor, small, nameless, popup, dock})
        display.map(w);
    display.sync();

    LinuxWindowListService service(display.name());
    CaptureServiceInstall install(&service);
    QTemporaryDir folder;
    CaptureController controller(nullptr, folder.path());
    controller.updateWindowList();

    EXPECT_EQ(controller.getCaptureAppNameList(), QStringList({"((unknown))", "Editor"}));
    EXPECT_EQ(controller.getCaptureAppWindowIdList(), QList<unsigned int>({nameless, editor}));
    ASSERT_EQ(controller.getCaptureImageList().size(), 2);
    EXPECT_EQ(controller.getCaptureImageList().at(0).size(), QSize(150, 120));

    const QImage picture = controller.captureImageByWindowId(editor).toImage();
    ASSERT_EQ(picture.size(), QSize(200, 150));
    EXPECT_EQ(picture.pixelColor(100, 75), QColor(0xd0, 0x20, 0x10));

    display.destroy(editor);
    display.sync();
    EXPECT_TRUE(controller.captureImageByWindowId(editor).isNull());
}

} // namespace
