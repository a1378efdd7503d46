// The toolbar floats over whatever the instructor presents, on whichever
// virtual desktop that is: the window manager keeps it on every desktop.

#include "E2eClassSteps.h"

#include <gtest/gtest.h>

namespace {

constexpr quint32 kEveryDesktop = 0xFFFFFFFF;

TEST_F(E2e, ToolbarOnEveryDesktop)
{
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());

    step("the window manager keeps the toolbar on every desktop");
    // Openbox keeps stickiness as the desktop alone; its state list has no
    // sticky entry.
    EXPECT_EQ(display.netWmDesktop(toolbar), std::optional<quint32>(kEveryDesktop));

    step("the instructor switches to the second desktop");
    ASSERT_EQ(display.currentDesktop(), std::optional<int>(0));
    ASSERT_TRUE(display.switchToDesktop(1));
    ASSERT_TRUE(waitFor("the second desktop shown", [&] { return display.currentDesktop() == 1; }));
    ASSERT_TRUE(waitFor("the toolbar shown on the second desktop",
                        [&] { return display.visibleWindows(kClassToolbarTitle).contains(toolbar); }));
    screenshot("02-second-desktop");

    step("its controls answer there");
    ASSERT_TRUE(clickIn(toolbar, classbar::kPolling) && waitForRow(toolbar, true));
    ASSERT_TRUE(clickIn(toolbar, pollrow::kBack) && waitForRow(toolbar, false));

    step("back on the first desktop, the toolbar is there too");
    ASSERT_TRUE(display.switchToDesktop(0));
    ASSERT_TRUE(waitFor("the first desktop shown", [&] { return display.currentDesktop() == 0; }));
    ASSERT_TRUE(waitFor("the toolbar shown on the first desktop",
                        [&] { return display.visibleWindows(kClassToolbarTitle).contains(toolbar); }));
    ASSERT_TRUE(clickIn(toolbar, classbar::kPolling) && waitForRow(toolbar, true));
    ASSERT_TRUE(endClass(toolbar));
}

} // namespace
