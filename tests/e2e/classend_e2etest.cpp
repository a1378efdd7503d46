// End Class while the cloud answers 503 to the meeting's end: the course
// list comes back with a notice that the class could not be ended, and once
// the cloud answers again the application's next try ends the meeting in the
// cloud and the notice goes.

#include "E2eClassSteps.h"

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

} // namespace
