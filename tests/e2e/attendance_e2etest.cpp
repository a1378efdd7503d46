// Attendance as an instructor meets it: students checking in while the
// attendance row is open, read off the screen, and the requirement toggles a
// course's settings give the class: the location requirement switched off in
// the cloud from its button, and Bluetooth attendance, which this machine
// cannot advertise, refused at the class start with its dialog.

#include "E2eClassSteps.h"

#include "support/testcloud/TestCloudAttendance.h"
#include "support/testcloud/TestCloudAuth.h"
#include "support/testcloud/TestCloudCourse.h"
#include "support/testcloud/TestCloudDemo.h"
#include "support/testcloud/TestCloudSessionSocket.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <string>
#include <vector>

namespace {

using testcloud::TestCloudAttendance;
using testcloud::TestCloudCourse;

namespace attendancerow {
const QPoint kAttendees(198, 25);   // the main row's attendees button
const QPoint kRequirement(369, 30); // the location or Bluetooth toggle
// The two counts, above the toolbar's lower edge.
const QRect kPresent(89, 25, 75, 26);
const QRect kAbsent(179, 25, 69, 26);
} // namespace attendancerow

const QString kBleUnavailableTitle = QStringLiteral("^Bluetooth Attendance Unavailable$");
const QPoint kBleCancel(313, 137);

// The demo course takes attendance so, and its next class opens an
// attendance of these counts; the attendance's id.
std::string prepareAttendanceClass(testcloud::TestCloudServices &services, const TestCloudCourse::Attendance &settings,
                                   int checkedIn, int notCheckedIn)
{
    services.courses.setCourseInformation(TestCloudWebApp::DEMO_COURSE_ID,
                                          TestCloudCourse::demoCourseInformation(settings));
    testcloud::TestCloudMeeting::Meeting next;
    next.meetingId = testcloud::TestCloudAuth::newUuid();
    const std::string attendanceId = testcloud::TestCloudAuth::newUuid();
    next.openAttendances = {attendanceId};
    services.meetings.setNextMeeting(next);
    TestCloudAttendance::Attendance open;
    open.attendanceId = attendanceId;
    open.meetingId = next.meetingId;
    open.requireLocation = settings.requireLocation;
    open.requireBluetooth = settings.requireBluetooth;
    open.checkedInCount = checkedIn;
    open.notCheckedInCount = notCheckedIn;
    services.attendance.addAttendance(open);
    return attendanceId;
}

// The number shown in the region of the toolbar; empty when unreadable.
E2eTextMatch attendanceCount(const E2eDisplay &display, const QString &toolbar, const QRect &region)
{
    const QImage screen = display.screenshot();
    const auto frame = display.geometry(toolbar);
    if (!frame || screen.isNull())
        return {};
    return e2eBestTextMatch(screen.copy(region.translated(frame->topLeft())), e2eNumbers(40), kCountFamily,
                            kCountWeight, 14, 40);
}

TEST_F(E2e, AttendanceCheckIns)
{
    const std::string attendanceId = prepareAttendanceClass(*services, {}, 0, 12);
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    const auto rowShows = [&](int present, int absent) {
        step("the attendance row shows " + std::to_string(present) + " present, " + std::to_string(absent) + " absent");
        E2eTextMatch shownPresent, shownAbsent;
        const bool shown = waitFor("the attendance counts", [&] {
            shownPresent = attendanceCount(display, toolbar, attendancerow::kPresent);
            shownAbsent = attendanceCount(display, toolbar, attendancerow::kAbsent);
            return shownPresent.text == QString::number(present) && shownAbsent.text == QString::number(absent);
        });
        EXPECT_TRUE(shown) << "the row reads " << shownPresent.text.toStdString() << " and "
                           << shownAbsent.text.toStdString();
        return shown;
    };
    step("open the attendance row");
    ASSERT_TRUE(clickIn(toolbar, attendancerow::kAttendees));
    ASSERT_TRUE(rowShows(0, 12));
    screenshot("02-attendance-row");

    step("three students check in from their phones");
    const std::string checkIns = services->attendance.checkIn(attendanceId, {"s-21", "s-22", "s-23"});
    ASSERT_FALSE(checkIns.empty());
    ASSERT_EQ(services->sessionSocket.pushBinary(
                  testcloud::TestCloudSessionSocket::message({TestCloudAttendance::CHECK_IN_RESOURCE}, checkIns)),
              1u);
    rowShows(3, 12);
    screenshot("03-checked-in");

    ASSERT_TRUE(endClass(toolbar, "04-end-class"));
}

// The demo class of the run command asked to check in: each student checks
// in once the attendance opens, and the row counts the whole class present.
TEST_F(E2e, ADemoClassAskedToCheckInIsCountedPresent)
{
    constexpr std::size_t kStudents = 40;
    testcloud::TestCloudDemo::Timing timing = testcloud::TestCloudDemo::classOf(kStudents, std::chrono::seconds(4));
    timing.checkIns = true;
    timing.checkInPause = timing.answerPause;
    const auto demo = std::make_unique<testcloud::TestCloudDemo>(cloud, *services, timing);

    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    const std::string meetingId = services->meetings.meetings().back().meetingId;
    ASSERT_TRUE(waitFor("the class's attendance", [&] { return !demo->attendanceOf(meetingId).empty(); }));
    ASSERT_TRUE(waitFor("every student checked in", [&] {
        const auto attendance = services->attendance.attendance(demo->attendanceOf(meetingId));
        return attendance && attendance->checkedInCount == int(kStudents);
    }));
    step("the attendance row counts the class present");
    ASSERT_TRUE(clickIn(toolbar, attendancerow::kAttendees));
    E2eTextMatch present, absent;
    const bool shown = waitFor("the attendance counts", [&] {
        present = attendanceCount(display, toolbar, attendancerow::kPresent);
        absent = attendanceCount(display, toolbar, attendancerow::kAbsent);
        return present.text == QString::number(kStudents) && absent.text == "0";
    });
    screenshot("02-checked-in");
    EXPECT_TRUE(shown) << "the row reads " << present.text.toStdString() << " and " << absent.text.toStdString();
    ASSERT_TRUE(endClass(toolbar, "03-end-class"));
}

TEST_F(E2e, AttendanceRequirementToggles)
{
    TestCloudCourse::Attendance location;
    location.requireLocation = true;
    location.geofence = true;
    const std::string attendanceId = prepareAttendanceClass(*services, location, 0, 12);
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    step("open the attendance row");
    ASSERT_TRUE(clickIn(toolbar, attendancerow::kAttendees));
    ASSERT_TRUE(waitFor("the attendance row", [&] {
        return attendanceCount(display, toolbar, attendancerow::kPresent).text == QStringLiteral("0");
    }));
    screenshot("02-location-on");

    step("switch the location requirement off");
    ASSERT_TRUE(clickIn(toolbar, attendancerow::kRequirement));
    const auto patch = waitForRequest("PATCH", TestCloudAttendance::ATTENDANCE_PATCH);
    ASSERT_TRUE(patch);
    EXPECT_EQ(patch->params.at("attendanceid"), attendanceId);
    const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(patch->body)).object();
    EXPECT_EQ(body, QJsonObject({{TestCloudAttendance::KEY_REQUIRE_LOCATION, false}})) << patch->body;
    EXPECT_EQ(patch->replyStatus, 200);
    EXPECT_FALSE(services->attendance.attendance(attendanceId)->requireLocation);
    EXPECT_TRUE(waitForLog(QStringLiteral("handleGeolocationSuspendRequestComplete Location Off")));
    screenshot("03-location-off");
    ASSERT_TRUE(endClass(toolbar, {}));

    step("a course with Bluetooth attendance, on a machine without Bluetooth");
    TestCloudCourse::Attendance bluetooth;
    bluetooth.requireBluetooth = true;
    prepareAttendanceClass(*services, bluetooth, 0, 12);
    for (const std::string &key : deployment.rolloutKeys)
        services->flags.setFlag(key, "v1BLE", true);
    const std::size_t startsBefore = requestsTo("POST", testcloud::TestCloudMeeting::START_MEETING_POST).size();
    // The earlier start's line is in the log already: only a new one tells
    // that the pick was taken.
    step("pick the course again");
    const auto courses = waitForWindow(kCoursesTitle);
    ASSERT_TRUE(courses);
    const QString started = QStringLiteral("Starting course ") + QLatin1String(TestCloudWebApp::DEMO_COURSE_ID);
    const qsizetype startsSoFar = app->logSinceStart().count(started);
    ASSERT_TRUE(typeIntoPage(
        *courses, [] {}, "the second course pick", [&] { return app->logSinceStart().count(started) > startsSoFar; },
        kFirstCourse));
    const auto refused = waitForWindow(kBleUnavailableTitle);
    ASSERT_TRUE(refused) << "no Bluetooth dialog at the class start";
    EXPECT_TRUE(waitForLog(QStringLiteral("[v1BLE] Bluetooth unavailable at class-start;")));
    screenshot("04-bluetooth-unavailable");
    // No class begins behind the dialog.
    EXPECT_EQ(requestsTo("POST", testcloud::TestCloudMeeting::START_MEETING_POST).size(), startsBefore);

    step("cancel: the class start is abandoned");
    // On a loaded machine the dialog may show before it takes a click.
    ASSERT_TRUE(clickUntil(*refused, kBleCancel, "the dialog's Cancel",
                           [&] { return app->logSinceStart().contains(QStringLiteral("follow-up= Cancel")); }));
    EXPECT_TRUE(waitForNoWindow(kBleUnavailableTitle));
    EXPECT_TRUE(waitForWindow(kCoursesTitle));
    EXPECT_TRUE(waitForNoWindow(kClassToolbarTitle));
    EXPECT_EQ(requestsTo("POST", testcloud::TestCloudMeeting::START_MEETING_POST).size(), startsBefore);
    screenshot("05-courses-again");
}

} // namespace
