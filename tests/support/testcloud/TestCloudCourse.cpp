/*
 * Answers the lookups about a course: its document, its open meetings, its groups count and the
 * words excluded from short answers. The GET routes read one mutex-guarded state that the setters
 * fill by id, and an id with no entry gets a default instead of an error. Course documents are
 * kept as JSON text, so the helpers that vary one parse it, replace members and return new text,
 * which is served once it is given to setCourseInformation(). Meetings come from the
 * TestCloudMeeting passed at construction and are asked for on each request.
 */
#include "support/testcloud/TestCloudCourse.h"
#include "support/testcloud/TestCloudJson.h"
#include "support/testcloud/TestCloudWebApp.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <map>
#include <mutex>
#include <utility>

namespace testcloud {

// The names after the colons are the keys the handlers look up in request.params, so a pattern and
// its handler must be changed together.
const char *const TestCloudCourse::COURSE_GET = "/v1/courses/:courseid";
const char *const TestCloudCourse::MEETINGS_GET = "/v1/courses/:courseid/meetings";
const char *const TestCloudCourse::GROUPS_COUNT_GET = "/v1/courses/:courseid/groups/count";
const char *const TestCloudCourse::EXCLUDE_WORDS_GET = "/pelvar/v2/shortanswer/word/exclude/:sessionid";

struct TestCloudCourse::State
{
    mutable std::mutex mutex;
    TestCloudMeeting meetings;
    std::map<std::string, std::string> information; // course id -> document
    std::map<std::string, int> groupsCounts;
    // Activity id -> offensive words first, common words second; the exclude route passes the pair
    // on in that order.
    std::map<std::string, std::pair<std::vector<std::string>, std::vector<std::string>>> excluded;
};

namespace {

QJsonArray words(const std::vector<std::string> &list)
{
    QJsonArray array;
    for (const std::string &word : list)
        array.append(q(word));
    return array;
}

// The demo course with its type, name and join code.
std::string testCloudCourseDocument(const char *courseType, const char *name, const char *joinCode)
{
    // The poll keys are spelled again in withPollTimer(), withShortAnswerCaseSensitivity() and
    // shortAnswerCaseSensitive(). A key renamed only here would make those helpers add a new
    // member beside it instead of replacing the value.
    QJsonObject poll;
    poll.insert("answerPoints", 1);
    poll.insert("correctAnswerPoints", 2);
    poll.insert("participationPoints", 0);
    poll.insert("participationThreshold", "NONE");
    poll.insert("shareResultsOption", "SHARE_AFTER_CLOSE");
    poll.insert("shareScreenOption", "SHOW");
    poll.insert("captureSetting", "ASK");
    poll.insert("enableShortAnswerCaseSensitivity", false);
    poll.insert("showThumbnailOnQuestionStart", true);
    poll.insert("timerInSeconds", 60);
    poll.insert("timerType", "COUNT_UP");
    QJsonObject device;
    device.insert("baseStationFrequency1", "A");
    device.insert("baseStationFrequency2", "A");
    device.insert("deviceTypes", "DEVICES_AND_REMOTES");
    QJsonObject details;
    details.insert("courseType", courseType);
    details.insert("joinCode", joinCode);
    QJsonObject quiz;
    quiz.insert("answerPoints", 1);
    quiz.insert("correctAnswerPoints", 2);
    quiz.insert("shareResults", true);
    QJsonObject attendance;
    attendance.insert("enableAttendance", true);
    attendance.insert("requireLocation", false);
    attendance.insert("requireBluetooth", false);
    // insert() stores a copy of each section, so the sections have to be complete before they are
    // put into the course.
    QJsonObject course;
    course.insert("name", name);
    course.insert("pollSettings", poll);
    course.insert("deviceSettings", device);
    course.insert("courseDetails", details);
    course.insert("quizSettings", quiz);
    course.insert("attendanceSettings", attendance);
    return compact(QJsonDocument(course));
}

} // namespace

TestCloudCourse::TestCloudCourse(TestCloudMeeting meetings)
    : m_state(std::make_shared<State>())
{
    m_state->meetings = std::move(meetings);
    // The course route falls back to the demo course, so without this entry the event's id would
    // be answered with a FULL_COURSE document.
    m_state->information[TestCloudWebApp::DEMO_EVENT_ID] = demoEventInformation();
}

std::string TestCloudCourse::demoCourseInformation()
{
    return testCloudCourseDocument("FULL_COURSE", TestCloudWebApp::DEMO_COURSE_NAME, "DEMO42");
}

// Starts from the plain demo course and replaces the whole "attendanceSettings" section, so
// nothing of its default remains. Without a geofence the "location" member is left out, not set to
// null.
std::string TestCloudCourse::demoCourseInformation(const Attendance &attendance)
{
    QJsonObject course = QJsonDocument::fromJson(QByteArray::fromStdString(demoCourseInformation())).object();
    QJsonObject settings;
    settings.insert("enableAttendance", attendance.enableAttendance);
    settings.insert("requireLocation", attendance.requireLocation);
    settings.insert("requireBluetooth", attendance.requireBluetooth);
    if (attendance.geofence)
        settings.insert("location", QJsonObject{{"latitude", 40.0076}, {"longitude", -105.2659}, {"radius", 150}});
    course.insert("attendanceSettings", settings);
    return compact(QJsonDocument(course));
}

std::string TestCloudCourse::demoEventInformation()
{
    return testCloudCourseDocument("EVENT", TestCloudWebApp::DEMO_EVENT_NAME, "EVENT7");
}

namespace {

// The course document with the given poll settings replaced.
std::string withPollSettings(const std::string &courseInformation, const QJsonObject &settings)
{
    // Text that does not parse as a JSON object gives an empty one here, so the result would hold
    // nothing but "pollSettings".
    QJsonObject course = QJsonDocument::fromJson(QByteArray::fromStdString(courseInformation)).object();
    // This is a copy, which is why it is inserted into the course again after the loop. Settings
    // not named keep their values: replacing the demo's timer with "COUNT_UP" and 30 changes
    // "timerInSeconds" from 60 to 30 and leaves the points as they were.
    QJsonObject poll = course.value("pollSettings").toObject();
    for (auto it = settings.begin(); it != settings.end(); ++it)
        poll.insert(it.key(), it.value());
    course.insert("pollSettings", poll);
    return compact(course);
}

} // namespace

// The result is a full course document, so it can be passed to withShortAnswerCaseSensitivity() to
// combine both changes.
std::string TestCloudCourse::withPollTimer(const std::string &courseInformation, const std::string &timerType,
                                           int timerSeconds)
{
    return withPollSettings(courseInformation, {{"timerType", q(timerType)}, {"timerInSeconds", timerSeconds}});
}

std::string TestCloudCourse::withShortAnswerCaseSensitivity(const std::string &courseInformation, bool caseSensitive)
{
    return withPollSettings(courseInformation, {{"enableShortAnswerCaseSensitivity", caseSensitive}});
}

// Both lists appear even when empty, as empty arrays, so a reader finds the same two keys in each
// reply.
std::string TestCloudCourse::excludedWordsDocument(const std::vector<std::string> &offensive,
                                                   const std::vector<std::string> &common)
{
    QJsonObject lists;
    lists.insert("OFFENSIVE", words(offensive));
    lists.insert("COMMON", words(common));
    QJsonObject reply;
    reply.insert("excludeMap", lists);
    return compact(QJsonDocument(reply));
}

void TestCloudCourse::install(TestCloudRouter &router, TestCloudAuth &) const
{
    const std::shared_ptr<State> state = m_state;
    // Bearer token and client tag are required; the empty list accepts any content type.
    const TestCloudAuth::Policy bearer{TestCloudAuth::Bearer, true, {}};

    router.addRoute(
        "GET", COURSE_GET,
        [state](const TestCloudRequest &request) {
            std::lock_guard lock(state->mutex);
            // An unknown course id is not an error: it gets the demo course with status 200.
            const auto found = state->information.find(request.params.at("courseid"));
            return TestCloudReply::json(200,
                                        found == state->information.end() ? demoCourseInformation() : found->second);
        },
        bearer);

    router.addRoute(
        "GET", MEETINGS_GET,
        [state](const TestCloudRequest &request) {
            // The item must be the literal text "null", as in ?ended=null, which selects the
            // meetings that have not ended.
            if (request.queryItem("ended") != "null")
                return refuse(400, "BAD_QUERY", "query item ended must be null");
            const std::string &courseId = request.params.at("courseid");
            std::lock_guard lock(state->mutex);
            QJsonArray open;
            for (const TestCloudMeeting::Meeting &meeting : state->meetings.meetings()) {
                // A course with no open meeting yields an empty array and status 200. Each
                // meeting's text is parsed back into an object, because appending it directly
                // would nest it as a quoted string.
                if (meeting.courseId == courseId && !meeting.ended)
                    open.append(
                        QJsonDocument::fromJson(QByteArray::fromStdString(TestCloudMeeting::meetingDocument(meeting)))
                            .object());
            }
            return TestCloudReply::json(200, compact(QJsonDocument(open)));
        },
        bearer);

    router.addRoute(
        "GET", GROUPS_COUNT_GET,
        [state](const TestCloudRequest &request) {
            std::lock_guard lock(state->mutex);
            const auto found = state->groupsCounts.find(request.params.at("courseid"));
            // The body is the bare number as plain text, not JSON; a course with no count set
            // answers 0.
            return TestCloudReply::text(200, std::to_string(found == state->groupsCounts.end() ? 0 : found->second));
        },
        bearer);

    // Asked in the signed form without a token.
    router.addRoute("GET", EXCLUDE_WORDS_GET,
                    [state](const TestCloudRequest &request) {
                        std::lock_guard lock(state->mutex);
                        // The route's "sessionid" is looked up among the activity ids given to
                        // setExcludedWords().
                        const auto found = state->excluded.find(request.params.at("sessionid"));
                        if (found == state->excluded.end())
                            return TestCloudReply::json(200, excludedWordsDocument({}, {}));
                        return TestCloudReply::json(200,
                                                    excludedWordsDocument(found->second.first, found->second.second));
                    },
                    {TestCloudAuth::Signed, true, {}});
}

// The text is stored unparsed and served exactly as given, replacing any earlier document of that
// id, the demo event's included.
void TestCloudCourse::setCourseInformation(const std::string &courseId, const std::string &json)
{
    std::lock_guard lock(m_state->mutex);
    m_state->information[courseId] = json;
}

// Uses the same fallback as the course route, so the result agrees with the document a client
// would be served. The text is copied under the lock and parsed after its release; a missing or
// non-boolean setting counts as false.
bool TestCloudCourse::shortAnswerCaseSensitive(const std::string &courseId) const
{
    std::string document;
    {
        std::lock_guard lock(m_state->mutex);
        const auto found = m_state->information.find(courseId);
        document = found == m_state->information.end() ? demoCourseInformation() : found->second;
    }
    const QJsonObject course = QJsonDocument::fromJson(QByteArray::fromStdString(document)).object();
    return course.value("pollSettings").toObject().value("enableShortAnswerCaseSensitivity").toBool(false);
}

void TestCloudCourse::setGroupsCount(const std::string &courseId, int count)
{
    std::lock_guard lock(m_state->mutex);
    m_state->groupsCounts[courseId] = count;
}

// Replaces both lists of the activity together; words from an earlier call are not kept.
void TestCloudCourse::setExcludedWords(const std::string &activityId, const std::vector<std::string> &offensive,
                                       const std::vector<std::string> &common)
{
    std::lock_guard lock(m_state->mutex);
    m_state->excluded[activityId] = {offensive, common};
}

} // namespace testcloud
