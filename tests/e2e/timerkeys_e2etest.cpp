// The desktop timer takes the time typed into it: under the window manager
// the instructor clicks the timer's minutes once, types a time there and
// starts it, and the countdown starts from what was typed, not from the time
// the timer offered. Nothing is deleted or selected first: the click does it.

#include "E2eClassSteps.h"
#include "E2eSideWindows.h"
#include "E2eTimerWindow.h"

#include <gtest/gtest.h>

namespace {

using namespace e2eside;
using namespace e2etimer;

// Typed over the two minutes the timer offers.
const int kTypedMinutes = 5;

TEST_F(E2e, TheTimerCountsDownFromTheMinutesTypedIntoIt)
{
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());

    step("the tools menu shows the timer");
    const auto timer = showTimerFromToolsMenu(display, toolbar, WAIT_MS);
    ASSERT_TRUE(timer) << "no timer window";
    screenshot("02-timer-set-up");

    step("one click on the minutes, then type them");
    ASSERT_TRUE(clickIn(*timer, kTimerMinutes));
    // The window manager hands the clicked timer the keyboard on its own
    // time: keys typed before go to the window that still has it. The
    // window found by its size may be the manager's frame around the
    // timer, which has the timer's place and size.
    ASSERT_TRUE(waitFor("the timer has the keyboard",
                        [&] {
                            const auto focused = display.geometry(display.focusedWindow());
                            return focused && focused == display.geometry(*timer);
                        }))
        << "the keyboard is with " << display.focusedWindow().toStdString();
    ASSERT_TRUE(display.type(QString::number(kTypedMinutes)));
    ASSERT_TRUE(waitForLog(QStringLiteral("timeSetting= 0:%1:00").arg(kTypedMinutes)))
        << "the minutes did not take what was typed";
    screenshot("03-typed");

    step("start it: it counts down from what was typed");
    ASSERT_TRUE(clickIn(*timer, kTimerStart));
    const int typed = kTypedMinutes * 60;
    E2eTextMatch first;
    const bool fromTyped = waitFor("the countdown on screen", [&] {
        first = timerDigits(display, *timer, kTypedMinutes);
        return first.mismatch < 0.5 && secondsOf(first.text) > typed - 60 && secondsOf(first.text) < typed;
    });
    screenshot("04-counting");
    ASSERT_TRUE(fromTyped) << "the digits read " << first.text.toStdString() << " (mismatch " << first.mismatch
                           << "), not a countdown from " << kTypedMinutes << " minutes";
    E2eTextMatch later;
    EXPECT_TRUE(waitFor("the count going down",
                        [&] {
                            later = timerDigits(display, *timer, kTypedMinutes);
                            return later.mismatch < 0.5 && secondsOf(later.text) > 0
                                   && secondsOf(later.text) < secondsOf(first.text) - 1;
                        }))
        << "first " << first.text.toStdString() << ", then " << later.text.toStdString();
    screenshot("05-counted-down");
}

} // namespace
