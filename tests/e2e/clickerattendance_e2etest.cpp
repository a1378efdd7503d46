// A class that missed its attendance's start asks the cloud for it when a
// poll starts; the clickers that vote while the cloud is slow to answer still
// reach it under that attendance, and a failed answer holds no vote back.

#include "E2eClassSteps.h"

#include "support/testcloud/TestCloudAttendance.h"
#include "support/testcloud/TestCloudClicker.h"
#include "support/testcloud/TestCloudFault.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using testcloud::TestCloudFault;
using testcloud::TestCloudMeeting;

// Far longer than a poll takes to start and its clickers' first upload.
constexpr std::chrono::milliseconds kAttendanceAnswerLate{4000};

// The cloud opens the class's attendance; the live event that says so never
// reaches the class. Its id.
std::string openAttendanceUnannounced(testcloud::TestCloudServices &services)
{
    const std::string meetingId = services.meetings.meetings().back().meetingId;
    const std::string attendanceId = services.meetings.setOpenAttendances(meetingId, 1).at(0);
    testcloud::TestCloudAttendance::Attendance attendance;
    attendance.attendanceId = attendanceId;
    attendance.meetingId = meetingId;
    services.attendance.addAttendance(attendance);
    return attendanceId;
}

TEST_F(E2e, AClickerVoteCastWhileTheCloudIsSlowToGiveTheAttendanceReachesItUnderThatAttendance)
{
    const QString toolbar = startClass("00-class");
    ASSERT_FALSE(toolbar.isEmpty());
    // The class starts without an open attendance.
    ASSERT_TRUE(waitFor("the class start's attendance answered",
                        [&] { return answered("GET", TestCloudMeeting::ATTENDANCES_GET) > 0; }));
    const std::string attendanceId = openAttendanceUnannounced(*services);
    cloud.queueFault("GET", TestCloudMeeting::ATTENDANCES_GET, TestCloudFault::delayed(kAttendanceAnswerLate));

    const std::string questionId = startPoll(toolbar, classbar::kPolling);
    ASSERT_FALSE(questionId.empty());
    ASSERT_TRUE(answerPoll(questionId, {}, {"A", "C"}));
    waitForCount(toolbar, 2);
    screenshot("01-count-2");

    EXPECT_EQ(e2eUploadedAttendanceIds(services->clicker), std::vector<std::string>{attendanceId})
        << "the clickers' votes went without the attendance the cloud gave";

    ASSERT_TRUE(stopPoll(toolbar, questionId));
    EXPECT_TRUE(endClass(toolbar, "02-end"));
}

TEST_F(E2e, AClickerVoteCastWhileTheAttendanceIsAskedInVainArrivesWithoutOne)
{
    const QString toolbar = startClass("00-class");
    ASSERT_FALSE(toolbar.isEmpty());
    // The class starts without an open attendance.
    ASSERT_TRUE(waitFor("the class start's attendance answered",
                        [&] { return answered("GET", TestCloudMeeting::ATTENDANCES_GET) > 0; }));
    // Every later ask fails, the poll start's only after a while.
    cloud.setFault("GET", TestCloudMeeting::ATTENDANCES_GET,
                   TestCloudFault::withStatus(500).after(kAttendanceAnswerLate));
    const std::size_t asksBefore = requestsTo("GET", TestCloudMeeting::ATTENDANCES_GET).size();

    const std::string questionId = startPoll(toolbar, classbar::kPolling);
    ASSERT_FALSE(questionId.empty());
    ASSERT_TRUE(answerPoll(questionId, {}, {"B"}));
    waitForCount(toolbar, 1);

    EXPECT_EQ(e2eUploadedAttendanceIds(services->clicker), std::vector<std::string>{""});
    // Held only while the poll start's ask ran: the vote went once it
    // failed, before the class asked again.
    const auto asks = requestsTo("GET", TestCloudMeeting::ATTENDANCES_GET);
    ASSERT_GT(asks.size(), asksBefore);
    EXPECT_EQ(asks[asksBefore].replyStatus, 500);
    const auto uploads = requestsTo("POST", testcloud::TestCloudClicker::REMOTE_BATCH_POST);
    ASSERT_FALSE(uploads.empty());
    if (asks.size() > asksBefore + 1) {
        EXPECT_LT(uploads.front().sequence, asks[asksBefore + 1].sequence) << "the vote waited for the next ask";
    }

    ASSERT_TRUE(stopPoll(toolbar, questionId));
    EXPECT_TRUE(endClass(toolbar, "01-end"));
}

} // namespace
