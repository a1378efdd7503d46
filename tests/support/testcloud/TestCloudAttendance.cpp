/*
 * Attendance rosters, requirement switches, meeting participants and a present-groups count are
 * served from in-memory state that tests fill and read back. Requests and test calls meet in one
 * shared state behind one mutex, which the installed routes keep alive. A simulated check-in
 * updates that state, so the next roster read shows it, and returns the matching event document
 * for the caller to use. The document builders work only on what they are passed and take no lock,
 * which lets them run while the mutex is held.
 */
#include "support/testcloud/TestCloudAttendance.h"
#include "support/testcloud/TestCloudJson.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QString>

#include <algorithm>
#include <map>
#include <mutex>

namespace testcloud {

// The ":name" parts are the keys the handlers look up in the request's parameters, so a rename
// here must be made in install() too. The spelling differs between routes: "attendanceid" but
// "meetingId".
const char *const TestCloudAttendance::ROSTER_GET = "/pelvar/v3/course/attendance/info/:attendanceid";
const char *const TestCloudAttendance::ATTENDANCE_PATCH = "/v1/attendances/:attendanceid";
const char *const TestCloudAttendance::PARTICIPANTS_GET = "/v1/meetings/:meetingId/participants";
const char *const TestCloudAttendance::PRESENT_GROUPS_COUNT_GET = "/v1/meetings/:meetingId/views/present-groups-count";
const char *const TestCloudAttendance::MERGE_PATCH_CONTENT_TYPE = "application/merge-patch+json";
// These two keys are both what a patch may contain and what the attendance document reports back,
// so the two directions cannot drift apart.
const char *const TestCloudAttendance::KEY_REQUIRE_LOCATION = "requireLocation";
const char *const TestCloudAttendance::KEY_REQUIRE_BLUETOOTH = "requireBluetooth";
const char *const TestCloudAttendance::CHECK_IN_RESOURCE = "attendanceSessionCheckIn";
const char *const TestCloudAttendance::STATUS_PRESENT = "PRESENT";
const char *const TestCloudAttendance::STATUS_LATE = "LATE";
const char *const TestCloudAttendance::STATUS_ABSENT = "ABSENT";

// The mutex guards every other member. Attendances and roster reads are keyed by attendance id,
// participants and group counts by meeting id, and nothing here links a meeting's participants to
// an attendance's roster.
struct TestCloudAttendance::State
{
    mutable std::mutex mutex;
    std::map<std::string, Attendance> attendances;
    std::map<std::string, std::vector<Participant>> participants;
    std::map<std::string, int> groupsCounts;
    int patches = 0;
    std::map<std::string, int> rosterReads; // by attendance
};

namespace {

// Late counts as present, so a change between the two moves no head count. Any other text, not
// just "ABSENT", counts as not present.
bool attendanceCountsPresent(const std::string &status)
{
    return status == TestCloudAttendance::STATUS_PRESENT || status == TestCloudAttendance::STATUS_LATE;
}

QJsonObject participantObject(const TestCloudAttendance::Participant &p)
{
    QJsonObject participant;
    participant.insert(QStringLiteral("participantId"), q(p.participantId));
    participant.insert(QStringLiteral("userId"), q(p.userId));
    participant.insert(QStringLiteral("firstName"), q(p.firstName));
    participant.insert(QStringLiteral("lastName"), q(p.lastName));
    // The key is left out when there is no access state, so a reader sees it as missing and not as
    // empty text.
    if (!p.attendeeAccess.empty())
        participant.insert(QStringLiteral("attendeeAccess"), q(p.attendeeAccess));
    return participant;
}

QJsonArray participantsArray(const std::vector<TestCloudAttendance::Participant> &participants)
{
    QJsonArray array;
    for (const TestCloudAttendance::Participant &p : participants)
        array.append(participantObject(p));
    return array;
}

// The roster's participants with the status and time of each one's latest
// check-in, as the roster information carries them.
QJsonArray rosterParticipantsArray(const TestCloudAttendance::Attendance &attendance)
{
    QJsonArray array;
    for (const TestCloudAttendance::Participant &p : attendance.roster) {
        QJsonObject participant = participantObject(p);
        const auto checkIn = attendance.checkIns.find(p.userId);
        // The dash stays, without a "checkInDate", both for a student who never checked in and for
        // one whose latest status is absent.
        QString status = QStringLiteral("-");
        if (checkIn != attendance.checkIns.end() && attendanceCountsPresent(checkIn->second.status)) {
            status = checkIn->second.status == TestCloudAttendance::STATUS_LATE ? QStringLiteral("late")
                                                                                : QStringLiteral("checked in");
            // JSON numbers are doubles here; present-day epoch milliseconds, around 1.7e12, are
            // far below 2^53 and so are carried exactly.
            participant.insert(QStringLiteral("checkInDate"), double(checkIn->second.checkInMs));
        }
        participant.insert(QStringLiteral("attendanceStatus"), status);
        array.append(participant);
    }
    return array;
}

// The members of a well-formed switch patch: a JSON object of one or both
// requirement switches, each a boolean. False, with `why`, for anything else.
bool readPatch(const std::string &body, std::optional<bool> &location, std::optional<bool> &bluetooth, std::string &why)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(body), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        why = "body is not a JSON object";
        return false;
    }
    const QJsonObject patch = doc.object();
    // An empty object is valid JSON but is refused, so an accepted patch sets at least one switch.
    if (patch.isEmpty()) {
        why = "nothing to patch";
        return false;
    }
    // A switch may already be stored when a later member is refused: with {"requireBluetooth":
    // true, "x": 1} the first is set and the result is still false. Callers must therefore ignore
    // both outputs on false.
    for (auto it = patch.begin(); it != patch.end(); ++it) {
        const bool isLocation = it.key() == QLatin1String(TestCloudAttendance::KEY_REQUIRE_LOCATION);
        const bool isBluetooth = it.key() == QLatin1String(TestCloudAttendance::KEY_REQUIRE_BLUETOOTH);
        if (!isLocation && !isBluetooth) {
            why = "member not patchable: " + it.key().toStdString();
            return false;
        }
        // Nothing is converted: 1, "true" and null are all refused.
        if (!it.value().isBool()) {
            why = it.key().toStdString() + " must be a boolean";
            return false;
        }
        (isLocation ? location : bluetooth) = it.value().toBool();
    }
    return true;
}

TestCloudAuth::Policy bearerPolicy(std::vector<std::string> contentTypes = {})
{
    return {TestCloudAuth::Bearer, true, std::move(contentTypes)};
}

} // namespace

TestCloudAttendance::TestCloudAttendance()
    : m_state(std::make_shared<State>())
{
}

void TestCloudAttendance::install(TestCloudRouter &router, TestCloudAuth &) const
{
    // The handlers hold the state itself and not this object, so the routes keep working after the
    // object that installed them is gone.
    const std::shared_ptr<State> state = m_state;

    // The roster information is asked in the signed form without a token.
    router.addRoute("GET", ROSTER_GET,
                    [state](const TestCloudRequest &request) {
                        // The lock stays until the reply text is built, because the document is
                        // made from the entry inside the map, not from a copy.
                        std::lock_guard lock(state->mutex);
                        const auto found = state->attendances.find(request.params.at("attendanceid"));
                        if (found == state->attendances.end())
                            return TestCloudReply::error(404, "unknown attendance");
                        // Only reads that found the attendance are counted; a 404 leaves no trace.
                        ++state->rosterReads[found->first];
                        return TestCloudReply::json(200, rosterDocument(found->second));
                    },
                    {TestCloudAuth::Signed, true, {}});

    router.addRoute(
        "PATCH", ATTENDANCE_PATCH,
        [state](const TestCloudRequest &request) {
            if (!request.hasHeader("Content-Type"))
                return TestCloudReply::error(415, "content type missing");
            std::optional<bool> location;
            std::optional<bool> bluetooth;
            std::string why;
            // The body is judged before the lookup, so a malformed patch for an unknown attendance
            // gets 400, not 404. It also keeps parsing outside the lock.
            if (!readPatch(request.body, location, bluetooth, why))
                return TestCloudReply::error(400, why);
            std::lock_guard lock(state->mutex);
            const auto found = state->attendances.find(request.params.at("attendanceid"));
            if (found == state->attendances.end())
                return TestCloudReply::error(404, "unknown attendance");
            // The optional tells an absent switch from one set to false: {"requireLocation":
            // false} turns location off and leaves Bluetooth as it was.
            if (location)
                found->second.requireLocation = *location;
            if (bluetooth)
                found->second.requireBluetooth = *bluetooth;
            // Refused patches return earlier, so this counts applied ones only, including those
            // that set a switch to the value it already had.
            ++state->patches;
            return TestCloudReply::json(200, attendanceDocument(found->second));
        },
        bearerPolicy({MERGE_PATCH_CONTENT_TYPE}));

    router.addRoute(
        "GET", PARTICIPANTS_GET,
        [state](const TestCloudRequest &request) {
            std::lock_guard lock(state->mutex);
            // An unknown meeting is not an error on this route: it answers 200 with an empty
            // array.
            const auto found = state->participants.find(request.params.at("meetingId"));
            return TestCloudReply::json(
                200,
                participantsDocument(found == state->participants.end() ? std::vector<Participant>{} : found->second));
        },
        bearerPolicy());

    // A plain number, not a JSON document of its own.
    router.addRoute(
        "GET", PRESENT_GROUPS_COUNT_GET,
        [state](const TestCloudRequest &request) {
            std::lock_guard lock(state->mutex);
            const auto found = state->groupsCounts.find(request.params.at("meetingId"));
            return TestCloudReply::json(200, std::to_string(found == state->groupsCounts.end() ? 0 : found->second));
        },
        bearerPolicy());
}

void TestCloudAttendance::addAttendance(const Attendance &attendance)
{
    std::lock_guard lock(m_state->mutex);
    // An entry with the same id is replaced whole, check-ins and counts included. Its roster read
    // count lives in a separate map and carries on.
    m_state->attendances[attendance.attendanceId] = attendance;
}

std::optional<TestCloudAttendance::Attendance> TestCloudAttendance::attendance(const std::string &attendanceId) const
{
    std::lock_guard lock(m_state->mutex);
    const auto found = m_state->attendances.find(attendanceId);
    if (found == m_state->attendances.end())
        return std::nullopt;
    // The caller gets a snapshot; later patches and check-ins do not show in it.
    return found->second;
}

int TestCloudAttendance::rosterReads(const std::string &attendanceId) const
{
    std::lock_guard lock(m_state->mutex);
    // A lookup with find, unlike operator[], adds no zero entry for an id that was merely asked
    // about.
    const auto found = m_state->rosterReads.find(attendanceId);
    return found == m_state->rosterReads.end() ? 0 : found->second;
}

int TestCloudAttendance::patchCount() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->patches;
}

void TestCloudAttendance::setParticipants(const std::string &meetingId, const std::vector<Participant> &participants)
{
    std::lock_guard lock(m_state->mutex);
    m_state->participants[meetingId] = participants;
}

void TestCloudAttendance::setPresentGroupsCount(const std::string &meetingId, int count)
{
    std::lock_guard lock(m_state->mutex);
    // The number is reported exactly as set; check-ins do not alter it.
    m_state->groupsCounts[meetingId] = count;
}

std::string TestCloudAttendance::rosterDocument(const Attendance &attendance)
{
    QJsonObject roster;
    roster.insert(QStringLiteral("id"), q(attendance.attendanceId));
    roster.insert(QStringLiteral("checkedInCount"), attendance.checkedInCount);
    roster.insert(QStringLiteral("notAttendingCount"), attendance.notAttendingCount);
    // The three counts are the attendance's own fields and are not derived from the participants
    // listed below, so a test that fills the roster must set matching counts itself.
    roster.insert(QStringLiteral("notCheckedInCount"), attendance.notCheckedInCount);
    roster.insert(QStringLiteral("active"), attendance.active);
    roster.insert(QStringLiteral("geoLocationSuspended"), attendance.geoLocationSuspended);
    roster.insert(QStringLiteral("participants"), rosterParticipantsArray(attendance));
    return compact(QJsonDocument(roster));
}

std::string TestCloudAttendance::attendanceDocument(const Attendance &attendance)
{
    QJsonObject object;
    object.insert(QStringLiteral("attendanceId"), q(attendance.attendanceId));
    object.insert(QStringLiteral("meetingId"), q(attendance.meetingId));
    object.insert(QLatin1String(KEY_REQUIRE_LOCATION), attendance.requireLocation);
    object.insert(QLatin1String(KEY_REQUIRE_BLUETOOTH), attendance.requireBluetooth);
    // The key is written with an explicit null, so a reader finds "ended" present but without a
    // value.
    object.insert(QStringLiteral("ended"), QJsonValue::Null);
    return compact(QJsonDocument(object));
}

std::string TestCloudAttendance::participantsDocument(const std::vector<Participant> &participants)
{
    return compact(QJsonDocument(participantsArray(participants)));
}

std::vector<TestCloudAttendance::Participant> TestCloudAttendance::demoStudents(std::size_t count)
{
    // Every access state the roster shows, so its Access column is not blank.
    std::vector<Participant> students{
        {"p-demo-1", "demo-student-1", "Nadia", "Brennan", "active"},
        {"p-demo-2", "demo-student-2", "Tomas", "Varga", "expiring_soon"},
        {"p-demo-3", "demo-student-3", "Keiko", "Lindqvist", "active"},
        {"p-demo-4", "demo-student-4", "Omar", "Feld", "expired"},
        {"p-demo-5", "demo-student-5", "Priya", "Castell", "upgrade_required"},
    };
    static const char *const firstNames[] = {"Ada",  "Bruno", "Chen", "Dalia", "Emeka", "Freya", "Goran", "Hana",
                                             "Ilse", "Jonas", "Kofi", "Lena",  "Mateo", "Noor",  "Oskar", "Pia"};
    static const char *const lastNames[] = {"Abara", "Berg",    "Costa",  "Dahl", "Eze",  "Fischer", "Grau",
                                            "Holm",  "Ivanova", "Juarez", "Kaur", "Lund", "Moreau"};
    const std::size_t firsts = sizeof firstNames / sizeof firstNames[0];
    const std::size_t lasts = sizeof lastNames / sizeof lastNames[0];
    // A small count cuts the fixed list, 3 keeping the first three and 0 none; the loop then has
    // nothing to add. A larger count leaves all five.
    students.resize(std::min(count, students.size()));
    // First names change with each student and the last name moves on after every 16. Index 5
    // gives "Freya" "Abara 6", and index 16 gives "Ada" "Berg 17".
    for (std::size_t i = students.size(); i < count; ++i) {
        const std::string number = std::to_string(i + 1);
        // The pairs repeat past 208 students; the number keeps each name apart.
        students.push_back({"p-demo-" + number, "demo-student-" + number, firstNames[i % firsts],
                            std::string(lastNames[(i / firsts) % lasts]) + " " + number, "active"});
    }
    return students;
}

// An unknown attendance returns an empty string and changes nothing. An empty user list for a
// known one still returns an event, with an empty array.
std::string TestCloudAttendance::checkIn(const std::string &attendanceId, const std::vector<std::string> &userIds,
                                         const std::string &status)
{
    std::lock_guard lock(m_state->mutex);
    const auto found = m_state->attendances.find(attendanceId);
    if (found == m_state->attendances.end())
        return {};
    Attendance &attendance = found->second;
    // One time is taken for the whole batch, so the stored check-ins and the returned event agree.
    const long long now = QDateTime::currentMSecsSinceEpoch();
    const bool present = attendanceCountsPresent(status);
    std::vector<Participant> students;
    for (const std::string &userId : userIds) {
        const auto before = attendance.checkIns.find(userId);
        // Counts move only when a student crosses between present and not present. PRESENT
        // followed by LATE changes neither, and ABSENT for someone who never checked in changes
        // neither. An id listed twice is counted once, as its second turn sees the check-in stored
        // by the first, yet it appears twice in the event.
        const bool wasPresent = before != attendance.checkIns.end() && attendanceCountsPresent(before->second.status);
        if (present && !wasPresent) {
            ++attendance.checkedInCount;
            // The floor matters when the counts do not cover the student, such as one outside the
            // roster: 4 checked in and 0 waiting become 5 and 0, not 5 and -1.
            attendance.notCheckedInCount = std::max(0, attendance.notCheckedInCount - 1);
        } else if (!present && wasPresent) {
            attendance.checkedInCount = std::max(0, attendance.checkedInCount - 1);
            ++attendance.notCheckedInCount;
        }
        // This overwrites the entry that the comparison above reads, so it has to come after the
        // counts are settled.
        attendance.checkIns[userId] = CheckIn{status, now};
        // A student the roster does not list checks in under the id alone.
        const auto &roster = attendance.roster;
        const auto listed =
            std::find_if(roster.begin(), roster.end(), [&userId](const Participant &p) { return p.userId == userId; });
        students.push_back(listed == roster.end() ? Participant{"", userId, "", ""} : *listed);
    }
    return checkInsDocument(attendanceId, students, now, status);
}

std::string TestCloudAttendance::checkInsDocument(const std::string &attendanceId,
                                                  const std::vector<Participant> &students, long long checkInMs,
                                                  const std::string &status)
{
    QJsonArray checkIns;
    for (const Participant &student : students) {
        QJsonObject checkIn;
        checkIn.insert(QStringLiteral("userId"), q(student.userId));
        // Names go in as a pair: both are left out for a student known by id alone, while one
        // known name brings the other along as empty text.
        if (!student.firstName.empty() || !student.lastName.empty()) {
            checkIn.insert(QStringLiteral("firstName"), q(student.firstName));
            checkIn.insert(QStringLiteral("lastName"), q(student.lastName));
        }
        checkIn.insert(QStringLiteral("checkInDate"), double(checkInMs));
        // The status goes out as given, for example "LATE", whereas the roster document turns it
        // into "late".
        checkIn.insert(QStringLiteral("attendanceStatus"), q(status));
        checkIns.append(checkIn);
    }
    QJsonObject event;
    event.insert(QStringLiteral("attendanceId"), q(attendanceId));
    event.insert(QStringLiteral("attendanceSessionCheckIns"), checkIns);
    return compact(QJsonDocument(event));
}

} // namespace testcloud
