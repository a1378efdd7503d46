// Hiding the whole application on Linux: the windows on screen are iconified
// (the taskbar brings them back); hidden windows stay hidden and windows that
// cannot be iconified are left alone.
#include "platforms/IApplicationHider.h"
#include "platforms/LinuxApplicationHider.h"
#include "RecordingApplicationHider.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QWidget>

namespace {

TEST(ApplicationHider, IconifiesTheWindowsOnScreenOnly)
{
    QWidget window;
    window.show();
    QDialog dialog;
    dialog.show();
    QWidget hidden;
    QWidget tool(nullptr, Qt::Tool);
    tool.show();
    QWidget alreadyMinimised;
    alreadyMinimised.showMinimized();

    LinuxApplicationHider hider;
    EXPECT_TRUE(hider.hideApplication(QStringLiteral("quorix-duruv")));

    EXPECT_TRUE(window.isMinimized());
    EXPECT_TRUE(dialog.isMinimized());
    EXPECT_FALSE(hidden.isVisible());
    EXPECT_FALSE(hidden.isMinimized());
    EXPECT_FALSE(tool.isMinimized());
    EXPECT_TRUE(tool.isVisible());
    EXPECT_TRUE(alreadyMinimised.isMinimized());
}

TEST(ApplicationHider, TheInstalledServiceStandsInForTheLinuxOneWhileItLives)
{
    IApplicationHider *linuxHider = IApplicationHider::instance();
    ASSERT_NE(dynamic_cast<LinuxApplicationHider *>(linuxHider), nullptr);
    {
        RecordingApplicationHider recorder;
        EXPECT_EQ(IApplicationHider::instance(), &recorder);
    }
    EXPECT_EQ(IApplicationHider::instance(), linuxHider);
}

} // namespace
