// End Class while the cloud answers 503 to the meeting's end: the course
// list comes back with a notice that the class could not be ended, and once
// the cloud answers again the application's next try ends the meeting in the
// cloud and the notice goes. With reactions on, End Class first waits for
// the cloud to switch them off, the toolbar up meanwhile.

#include "E2eClassSteps.h"
#include "E2eWindowManagerClose.h"

#include "support/testcloud/TestCloudFault.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const QString kClassNotEndedTitle = QStringLiteral("^Class Not Ended$");

TEST_F(E2e, AClassEndTheCloudRefusesIsToldAndDoneOnceTheCloudAnswers)
{
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    const std::string meetingId = services->meetings.meetings().back().meetingId;

    step("end the class while the cloud answers 503 to its end");
    const std::string endRoute = testcloud::TestCloudMeeting::END_MEETING_POST;
    cloud.setFault("POST", endRoute, testcloud::TestCloudFault::withStatus(503, "{}"));
    ASSERT_TRUE(clickIn(toolbar, classbar::kExit));
    const auto confirm = waitForWindow(kEndClassTitle);
    ASSERT_TRUE(confirm);
    ASSERT_TRUE(clickIn(*confirm, kEndClassButton));
    ASSERT_TRUE(waitForRequest("POST", endRoute, [](const TestCloudRequest &r) { return r.replyStatus == 503; }));

    step("the instructor is told the class could not be ended");
    const auto notice = waitForWindow(kClassNotEndedTitle);
    ASSERT_TRUE(notice);
    EXPECT_TRUE(waitForWindow(kCoursesTitle));
    screenshot("02-class-not-ended");
    EXPECT_FALSE(services->meetings.meeting(meetingId)->ended);

    step("once the cloud answers, the meeting ends in the cloud");
    cloud.clearScripts("POST", endRoute);
    ASSERT_TRUE(
        waitFor("the meeting ended in the cloud", [&] { return services->meetings.meeting(meetingId)->ended; }));
    EXPECT_TRUE(waitForNoWindow(kClassNotEndedTitle));
    EXPECT_EQ(requestsTo("POST", endRoute).back().replyStatus, 200);
    screenshot("03-ended");
}

TEST_F(E2e, WithReactionsOnEndClassWaitsForTheirSwitchOffWithTheToolbarUp)
{
    expectTheEndToAwaitTheReactionsSwitchOff("End Class", [&](const QString &toolbar) {
        // The tools menu stays open after its pick; a click beside it only closes it.
        const auto prompt = [&] { return !display.visibleWindows(kEndClassTitle).empty(); };
        return clickUntil(toolbar, classbar::kExit, "the End Class prompt", prompt)
               && clickIn(display.visibleWindows(kEndClassTitle).back(), kEndClassButton);
    });
}

// The window manager's close of the toolbar asks the same: the toolbar waits
// for the switch-off, and the application does not end for the moment no
// window shows.
TEST_F(E2e, WithReactionsOnTheWindowManagersCloseWaitsForTheirSwitchOffWithTheToolbarUp)
{
    expectTheEndToAwaitTheReactionsSwitchOff("the window manager closes the toolbar", [&](const QString &toolbar) {
        const auto confirm =
            e2eCloseThroughWindowManager(display.name(), toolbar) ? waitForWindow(kEndClassTitle) : std::nullopt;
        return confirm && clickIn(*confirm, kEndClassButton);
    });
}

} // namespace
