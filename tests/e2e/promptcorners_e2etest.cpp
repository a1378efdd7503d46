// The End Class prompt under the window manager without a compositor, as
// the e2e display runs: outside its rounded frame the desktop shows, no
// black corners around it.

#include "E2eClassSteps.h"
#include "E2eSideWindows.h"

#include <gtest/gtest.h>

#include <QColor>

#include <string>

namespace {

// A desktop colour the prompt does not use.
const QString kPromptBackdrop = QStringLiteral("#2e7d32");
const QRgb kPromptBackdropRgb = qRgb(0x2e, 0x7d, 0x32);

// Whether the window's four corner pixels show the desktop; what they show
// goes to `seen`.
bool desktopInTheCorners(const E2eDisplay &display, const QString &window, std::string &seen)
{
    const auto frame = display.geometry(window);
    const QImage screen = display.screenshot();
    if (!frame || screen.isNull())
        return false;
    seen.clear();
    int desktop = 0;
    for (const QPoint &corner : {frame->topLeft(), frame->topRight(), frame->bottomLeft(), frame->bottomRight()}) {
        const QRgb pixel = screen.pixel(corner);
        seen += QColor(pixel).name().toStdString() + " ";
        desktop += e2eside::pixelsOf(screen, QRect(corner, QSize(1, 1)), kPromptBackdropRgb);
    }
    return desktop == 4;
}

TEST_F(E2e, TheEndClassPromptShowsNoBlackCorners)
{
    ASSERT_TRUE(display.setBackdrop(kPromptBackdrop));
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());

    step("End Class asks");
    ASSERT_TRUE(clickIn(toolbar, classbar::kExit));
    const auto prompt = waitForWindow(kEndClassTitle);
    ASSERT_TRUE(prompt) << "no End Class prompt";
    std::string seen;
    const bool clear =
        waitFor("the desktop in the prompt's corners", [&] { return desktopInTheCorners(display, *prompt, seen); });
    screenshot("02-end-class-prompt");
    EXPECT_TRUE(clear) << "the corners show " << seen;

    ASSERT_TRUE(clickIn(*prompt, kEndClassButton));
    EXPECT_TRUE(waitForRequest("POST", testcloud::TestCloudMeeting::END_MEETING_POST).has_value());
    EXPECT_TRUE(waitForWindow(kCoursesTitle));
}

} // namespace
