#pragma once
// The meeting service's attendance side as the class session uses it once a
// class runs: the roster information of an attendance (signed form, no
// token), the merge-patch switches of an attendance's location and Bluetooth
// requirements (bearer), the participants of a meeting and the number of
// groups present in it (bearer). Every route requires the client tag.
//
//     testcloud::TestCloudAttendance attendance;
//     attendance.install(cloud.router(), cloud.auth());
//     attendance.addAttendance({"a-1", "m-1"});
//     attendance.setPresentGroupsCount("m-1", 3);
//
// Unknown attendances are refused with 404; a meeting with nothing set has no
// participants and no groups. Copies share one state, and the installed routes
// hold it too. Thread-safe.

#include "support/testcloud/TestCloudAuth.h"
#include "support/testcloud/TestCloudReply.h"
#include "support/testcloud/TestCloudRouter.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testcloud {

class TestCloudAttendance
{
public:
    static const char *const ROSTER_GET;               // "/pelvar/v3/course/attendance/info/:attendanceid"
    static const char *const ATTENDANCE_PATCH;         // "/v1/attendances/:attendanceid"
    static const char *const PARTICIPANTS_GET;         // "/v1/meetings/:meetingId/participants"
    static const char *const PRESENT_GROUPS_COUNT_GET; // "/v1/meetings/:meetingId/views/present-groups-count"
    static const char *const MERGE_PATCH_CONTENT_TYPE; // "application/merge-patch+json"

    // The two members a switch may patch.
    static const char *const KEY_REQUIRE_LOCATION;  // "requireLocation"
    static const char *const KEY_REQUIRE_BLUETOOTH; // "requireBluetooth"
    // The session message's resource of students' check-ins.
    static const char *const CHECK_IN_RESOURCE; // "attendanceSessionCheckIn"
    // The statuses a check-in carries; present and late count a student
    // checked in.
    static const char *const STATUS_PRESENT; // "PRESENT"
    static const char *const STATUS_LATE;    // "LATE"
    static const char *const STATUS_ABSENT;  // "ABSENT"

    struct Participant
    {
        std::string participantId;
        std::string userId;
        std::string firstName;
        std::string lastName;
        // The student's "attendeeAccess" on the roster; none when empty.
        std::string attendeeAccess{};
    };

    // A student's latest check-in, as the cloud keeps it.
    struct CheckIn
    {
        std::string status; // one of the STATUS_ texts
        long long checkInMs = 0;
    };

    struct Attendance
    {
        std::string attendanceId;
        std::string meetingId;
        bool requireLocation = false;
        bool requireBluetooth = false;
        bool active = true;
        bool geoLocationSuspended = false;
        int checkedInCount = 0;
        int notAttendingCount = 0;
        int notCheckedInCount = 0;
        std::vector<Participant> roster{}; // the course's students, as the roster information lists them
        // By user id: the roster information gives each participant the
        // status of its latest check-in ("checked in", "late"; "-" when absent
        // or not checked in) and its time.
        std::map<std::string, CheckIn> checkIns{};
    };

    TestCloudAttendance();

    void install(TestCloudRouter &router, TestCloudAuth &auth) const;

    // Adds the attendance, or replaces the one with its id.
    void addAttendance(const Attendance &attendance);
    std::optional<Attendance> attendance(const std::string &attendanceId) const;
    // Well-formed patches of a known attendance so far.
    int patchCount() const;
    // How often the roster information of the attendance was asked.
    int rosterReads(const std::string &attendanceId) const;

    // The students check in with this status: the attendance counts each of
    // them once, checked in or not as their latest status says (a student
    // first heard of was among the not checked in); the body of the session
    // message that tells the desktop, to push with CHECK_IN_RESOURCE, each
    // check-in with the student's names from the roster and the check-in
    // time, as the cloud's own carry them. Empty for an unknown attendance.
    std::string checkIn(const std::string &attendanceId, const std::vector<std::string> &userIds,
                        const std::string &status = STATUS_PRESENT);

    void setParticipants(const std::string &meetingId, const std::vector<Participant> &participants);
    void setPresentGroupsCount(const std::string &meetingId, int count);

    // The demo course's students, by name; their user ids are those the demo
    // students answer polls as. The first five are always the same; a bigger
    // class gets made-up names of its own.
    static std::vector<Participant> demoStudents(std::size_t count = 5);

    // The documents the routes answer with, compact.
    static std::string rosterDocument(const Attendance &attendance);
    static std::string attendanceDocument(const Attendance &attendance);
    static std::string participantsDocument(const std::vector<Participant> &participants);
    // Check-ins of these students, at this time (milliseconds since the epoch).
    static std::string checkInsDocument(const std::string &attendanceId, const std::vector<Participant> &students,
                                        long long checkInMs, const std::string &status = STATUS_PRESENT);

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace testcloud
