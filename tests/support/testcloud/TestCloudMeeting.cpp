/*
 * Plays the cloud's meeting service: a POST or a test starts a meeting, the GET routes report its
 * attendances, class section, activities, questions and confidences, and end-meeting closes it.
 * The handlers and the test-side methods work on one State under one mutex. Ended meetings stay in
 * the list, and a course's running meeting is the latest started one that has not ended.
 * Activities come from two sources: the one set per course and those an ActivityLister reports,
 * which is asked before the lock is taken.
 */
#include "support/testcloud/TestCloudMeeting.h"
#include "support/testcloud/TestCloudJson.h"
#include "support/testcloud/TestCloudRequestChecks.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QString>

#include <map>
#include <mutex>

namespace testcloud {

// The name after a colon is the key under which the handler looks in request.params, so both must
// agree to the letter: the attendances route says meetingId, the end-meeting route meetingid.
const char *const TestCloudMeeting::START_MEETING_POST = "/v1/courses/:courseid/start-meeting";
const char *const TestCloudMeeting::ATTENDANCES_GET = "/v1/meetings/:meetingId/attendances";
const char *const TestCloudMeeting::END_MEETING_POST = "/v1/meetings/:meetingid/end-meeting";
const char *const TestCloudMeeting::CLASS_SECTIONS_GET = "/v2/courses/:courseid/class-sections";
const char *const TestCloudMeeting::ACTIVITIES_GET = "/v2/courses/:courseid/activities";
const char *const TestCloudMeeting::QUESTIONS_VIEW_GET =
    "/v2/reporting/courses/:courseid/activities/:activityid/questions/view";
const char *const TestCloudMeeting::CONFIDENCES_GET = "/v2/activities/:activityid/questions/confidence";

// find(), running() and activityById() need the mutex held and return pointers into the containers
// here. Such a pointer must not be used after the lock is released, since a push_back may move the
// meetings and an erase may remove the activity.
struct TestCloudMeeting::State
{
    mutable std::mutex mutex;
    // When empty, every non-empty course id counts as known; otherwise just this one does.
    std::string courseId;
    // Preset for the next start-meeting request, which uses it up; startMeeting() does not look at
    // it.
    Meeting next;
    std::vector<Meeting> meetings;              // in order of starting
    std::map<std::string, Activity> activities; // course id -> running activity
    ActivityLister lister;

    // Without the lock: what the lister holds for the course.
    std::vector<HeldActivity> held(const std::string &course) const
    {
        // Copied under the lock but called after its release: the mutex is not recursive, so a
        // lister that called back into this object would otherwise lock it twice. For the same
        // reason the caller must not hold the mutex.
        ActivityLister copy;
        {
            std::lock_guard lock(mutex);
            copy = lister;
        }
        return copy ? copy(course) : std::vector<HeldActivity>();
    }

    // Caller holds mutex.
    bool knownCourse(const std::string &id) const { return courseId.empty() ? !id.empty() : id == courseId; }
    // Finds ended meetings too; null for an unknown id. With a repeated id the one started first
    // is returned.
    Meeting *find(const std::string &meetingId)
    {
        for (Meeting &m : meetings) {
            if (m.meetingId == meetingId)
                return &m;
        }
        return nullptr;
    }
    // Walks back from the latest start, so of two open meetings in a course the later one wins.
    // Null when the course has no open meeting.
    const Meeting *running(const std::string &course) const
    {
        for (auto it = meetings.rbegin(); it != meetings.rend(); ++it) {
            if (it->courseId == course && !it->ended)
                return &*it;
        }
        return nullptr;
    }
    // The map is keyed by course, so an activity id is found by a scan; `course` is written only
    // on a hit. Activities known only to the lister are not searched, so the questions and
    // confidence routes answer 404 for them.
    const Activity *activityById(const std::string &activityId, std::string *course = nullptr) const
    {
        for (const auto &entry : activities) {
            if (entry.second.activityId == activityId) {
                if (course)
                    *course = entry.first;
                return &entry.second;
            }
        }
        return nullptr;
    }
};

namespace {

// UTC, ISO 8601 with milliseconds, as the cloud writes its times.
std::string utcNow()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
}

// An activity another service holds belongs to the meeting it was created
// in; the older creation form names the meeting's class section.
bool heldBy(const TestCloudMeeting::HeldActivity &held, const TestCloudMeeting::Meeting &meeting)
{
    // For meeting "m1" both "m1" and "section-m1" match, the second being the _id the
    // class-sections route sends. An activity with an empty meeting id belongs to no meeting.
    return !held.meetingId.empty()
           && (held.meetingId == meeting.meetingId || held.meetingId == "section-" + meeting.meetingId);
}

// Text that does not parse or is not an array gives an empty array, so a slip in a test's JSON
// shows as an empty list and not as an error.
QJsonArray arrayOf(const std::string &json)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(json)).array();
}

// Members both activity views share.
void addActivityDetails(QJsonObject &object, const TestCloudMeeting::Activity &activity)
{
    // The id is left to the callers, which name it differently: _id in a class section, activityId
    // in the activity list. Details that are not set are left out, not sent as null or as empty
    // text.
    object.insert("activityType", q(activity.activityType));
    object.insert("name", q(activity.name));
    if (!activity.groupsState.empty())
        object.insert("groupsState", q(activity.groupsState));
    // Asks whether a count is set, not whether it is above zero, so a count of 0 is still sent.
    if (activity.numberOfQuestions)
        object.insert("numberOfQuestions", *activity.numberOfQuestions);
    if (activity.aggregates) {
        QJsonObject aggregates;
        aggregates.insert("totalSubmitted", activity.aggregates->totalSubmitted);
        aggregates.insert("totalQuestions", activity.aggregates->totalQuestions);
        object.insert("activityAggregates", aggregates);
    }
    if (!activity.quizType.empty()) {
        QJsonObject settings;
        settings.insert("quizType", q(activity.quizType));
        object.insert("quizSettings", settings);
    }
}

// The query items a route needs, exactly; a refusal when one is missing or other.
std::optional<TestCloudReply> checkQuery(const TestCloudRequest &request,
                                         const std::vector<std::pair<const char *, const char *>> &items)
{
    // The first item that differs ends the check and is named in the reply. Values are compared as
    // text, so active=true fails where active=1 is needed; query items not listed are not looked
    // at.
    for (const auto &item : items) {
        if (request.queryItem(item.first) != item.second)
            return refuse(400, "BAD_QUERY",
                          std::string("query item ") + item.first + " must be " + item.second + ", got \""
                              + request.queryItem(item.first) + "\"");
    }
    return std::nullopt;
}

} // namespace

// Declared in TestCloudJson.h, so the other services that refuse a request or call badBody() need
// this definition linked in.
TestCloudReply refuse(int status, const std::string &code, const std::string &description)
{
    return TestCloudReply::json(status, TestCloudMeeting::errorDocument(code, description));
}

TestCloudMeeting::TestCloudMeeting(const std::string &courseId)
    : m_state(std::make_shared<State>())
{
    m_state->courseId = courseId;
}

std::string TestCloudMeeting::errorDocument(const std::string &code, const std::string &description)
{
    QJsonObject error;
    error.insert("code", q(code));
    error.insert("description", q(description));
    QJsonObject reply;
    // insert() takes the inner object by value, so it has to be complete by now; members added to
    // it later would not reach the reply.
    reply.insert("error", error);
    return compact(QJsonDocument(reply));
}

// Used for the replies of both start-meeting and end-meeting. The exit poll choice and the open
// attendances are not part of it; a test reads those through meeting().
std::string TestCloudMeeting::meetingDocument(const Meeting &meeting)
{
    QJsonObject object;
    object.insert("meetingId", q(meeting.meetingId));
    object.insert("courseId", q(meeting.courseId));
    object.insert("meetingType", q(meeting.meetingType));
    object.insert("name", q(meeting.name));
    object.insert("groupsState", q(meeting.groupsState));
    object.insert("ended", meeting.ended);
    if (!meeting.started.empty())
        object.insert("started", q(meeting.started));
    return compact(QJsonDocument(object));
}

void TestCloudMeeting::install(TestCloudRouter &router, TestCloudAuth &) const
{
    // The handlers capture the state and not `this`, so they keep working when this object is
    // gone, and they see what its setters change after install().
    const std::shared_ptr<State> state = m_state;
    // Every route below is registered with this one policy, so the handlers themselves do not look
    // at credentials.
    const TestCloudAuth::Policy bearer{TestCloudAuth::Bearer, true, {}};

    router.addRoute(
        "POST", START_MEETING_POST,
        [state](const TestCloudRequest &request) {
            // A Content-Type header is refused even when the body is empty. This comes before the
            // course lookup, so a request with a body to an unknown course gets 400 and not 404.
            if (!request.body.empty() || request.hasHeader("Content-Type"))
                return refuse(400, "BAD_REQUEST", "start-meeting takes no body");
            const std::string &courseId = request.params.at("courseid");
            std::lock_guard lock(state->mutex);
            if (!state->knownCourse(courseId))
                return refuse(404, "COURSE_NOT_FOUND", "unknown course");
            // Starts from the preset, whose id and start time are kept when given and made up when
            // empty. Course, ended and exit poll are overwritten in any case: the path decides the
            // course, and a meeting that starts has neither ended nor been asked for a poll.
            Meeting meeting = state->next;
            if (meeting.meetingId.empty())
                meeting.meetingId = TestCloudAuth::newUuid();
            meeting.courseId = courseId;
            meeting.ended = false;
            meeting.createExitPoll.reset();
            if (meeting.started.empty())
                meeting.started = utcNow();
            // The preset serves one start. If it stayed, a second start would reuse a preset id,
            // and find() would go on returning the first of the two meetings.
            state->next = Meeting();
            // An earlier open meeting of the course is not ended by this; running() passes over it
            // for as long as the newer one is open.
            state->meetings.push_back(meeting);
            return TestCloudReply::json(200, meetingDocument(meeting));
        },
        bearer);

    router.addRoute(
        "GET", ATTENDANCES_GET,
        [state](const TestCloudRequest &request) {
            // openAttendances is the list of open ones, so asking for ended=null needs no
            // filtering below.
            if (auto refusal = checkQuery(request, {{"ended", "null"}}))
                return *refusal;
            std::lock_guard lock(state->mutex);
            // An ended meeting is still found. Its list was emptied by end-meeting, so it answers
            // with an empty array and 200; 404 is for unknown ids.
            const Meeting *meeting = state->find(request.params.at("meetingId"));
            if (!meeting)
                return refuse(404, "MEETING_NOT_FOUND", "unknown meeting");
            QJsonArray open;
            for (const std::string &id : meeting->openAttendances) {
                QJsonObject attendance;
                attendance.insert("attendanceId", q(id));
                attendance.insert("meetingId", q(meeting->meetingId));
                attendance.insert("ended", QJsonValue::Null);
                open.append(attendance);
            }
            return TestCloudReply::json(200, compact(QJsonDocument(open)));
        },
        bearer);

    router.addRoute(
        "POST", END_MEETING_POST,
        [state](const TestCloudRequest &request) {
            if (auto refusal = checkQuery(request, {{"cascade", "true"}}))
                return *refusal;
            // Read apart from checkQuery(), which accepts one exact value per item, while here
            // both true and false are valid and the choice is stored.
            const std::string exitPoll = request.queryItem("createExitPoll");
            if (exitPoll != "true" && exitPoll != "false")
                return refuse(400, "BAD_QUERY", "createExitPoll must be true or false");
            std::lock_guard lock(state->mutex);
            Meeting *meeting = state->find(request.params.at("meetingid"));
            if (!meeting)
                return refuse(404, "MEETING_NOT_FOUND", "unknown meeting");
            // An ended meeting can be ended again: the request succeeds and the later exit poll
            // choice replaces the former.
            meeting->ended = true;
            meeting->createExitPoll = exitPoll == "true";
            // Cascade: the meeting's attendances and activity end with it.
            meeting->openAttendances.clear();
            state->activities.erase(meeting->courseId);
            return TestCloudReply::json(200, meetingDocument(*meeting));
        },
        bearer);

    router.addRoute(
        "GET", CLASS_SECTIONS_GET,
        [state](const TestCloudRequest &request) {
            if (auto refusal = checkQuery(request, {{"expandChild", "activities"}, {"active", "1"}}))
                return *refusal;
            if (auto refusal = checkDate(request))
                return *refusal;
            const std::string &courseId = request.params.at("courseid");
            // held() locks the same mutex, so it has to run before the lock below; the other way
            // round one thread would lock it twice. The lister is therefore asked even when the
            // course then proves unknown.
            const std::vector<HeldActivity> held = state->held(courseId);
            std::lock_guard lock(state->mutex);
            if (!state->knownCourse(courseId))
                return refuse(404, "COURSE_NOT_FOUND", "unknown course");
            // Stays empty, with status 200, when no meeting runs. Otherwise it gets exactly one
            // section, that of the meeting running() picks.
            QJsonArray sections;
            if (const Meeting *meeting = state->running(courseId)) {
                QJsonArray activities;
                const auto it = state->activities.find(courseId);
                if (it != state->activities.end()) {
                    QJsonObject activity;
                    activity.insert("_id", q(it->second.activityId));
                    addActivityDetails(activity, it->second);
                    activities.append(activity);
                }
                // The list was taken before the lock, so it is matched against the meeting that
                // runs now; activities of any other meeting drop out.
                for (const HeldActivity &other : held) {
                    if (!heldBy(other, *meeting))
                        continue;
                    QJsonObject activity;
                    activity.insert("_id", q(other.activity.activityId));
                    addActivityDetails(activity, other.activity);
                    activities.append(activity);
                }
                QJsonObject section;
                // heldBy() builds the same "section-" form to match activities, so the two have to
                // change together.
                section.insert("_id", q("section-" + meeting->meetingId));
                section.insert("meetingId", q(meeting->meetingId));
                section.insert("activities", activities);
                sections.append(section);
            }
            return TestCloudReply::json(200, compact(QJsonDocument(sections)));
        },
        bearer);

    router.addRoute(
        "GET", ACTIVITIES_GET,
        [state](const TestCloudRequest &request) {
            if (auto refusal = checkQuery(request, {{"active", "1"}, {"sort", "-started"}}))
                return *refusal;
            if (auto refusal = checkDate(request))
                return *refusal;
            const std::string &courseId = request.params.at("courseid");
            // Taken ahead of the lock here too, because held() locks the mutex itself.
            const std::vector<HeldActivity> held = state->held(courseId);
            std::lock_guard lock(state->mutex);
            if (!state->knownCourse(courseId))
                return refuse(404, "COURSE_NOT_FOUND", "unknown course");
            QJsonArray active;
            // Points into state->activities and into the local `held`. Both stay unchanged until
            // the reply is built, the first because the lock is kept to the end of the handler.
            std::vector<const Activity *> listed;
            const auto it = state->activities.find(courseId);
            // The course's own activity goes first and is listed even when no meeting runs; those
            // from the lister need a running meeting.
            if (it != state->activities.end())
                listed.push_back(&it->second);
            // Newest first, as asked; only those of the class that runs.
            const Meeting *meeting = state->running(courseId);
            // Walks the lister's order backwards: if it gave a, then b, both of the running
            // meeting, the reply lists the course's own activity, then b, then a.
            for (auto other = held.rbegin(); other != held.rend(); ++other) {
                if (meeting && heldBy(*other, *meeting))
                    listed.push_back(&other->activity);
            }
            for (const Activity *running : listed) {
                QJsonObject activity;
                activity.insert("activityId", q(running->activityId));
                activity.insert("courseId", q(courseId));
                addActivityDetails(activity, *running);
                active.append(activity);
            }
            return TestCloudReply::json(200, compact(QJsonDocument(active)));
        },
        bearer);

    router.addRoute(
        "GET", QUESTIONS_VIEW_GET,
        [state](const TestCloudRequest &request) {
            if (auto refusal = checkDate(request))
                return *refusal;
            std::lock_guard lock(state->mutex);
            std::string courseId;
            // The id is searched across all courses and its course compared afterwards, so a real
            // activity under the wrong course gets the same 404 as an unknown one.
            const Activity *activity = state->activityById(request.params.at("activityid"), &courseId);
            if (!activity || courseId != request.params.at("courseid"))
                return refuse(404, "ACTIVITY_NOT_FOUND", "no such activity in the course");
            QJsonObject view;
            view.insert("activityId", q(activity->activityId));
            view.insert("questions", arrayOf(activity->questionsJson));
            return TestCloudReply::json(200, compact(QJsonDocument(view)));
        },
        bearer);

    router.addRoute(
        "GET", CONFIDENCES_GET,
        [state](const TestCloudRequest &request) {
            if (auto refusal = checkDate(request))
                return *refusal;
            std::lock_guard lock(state->mutex);
            // This path names no course, so the activity id alone decides.
            const Activity *activity = state->activityById(request.params.at("activityid"));
            if (!activity)
                return refuse(404, "ACTIVITY_NOT_FOUND", "no such activity");
            // The array is the whole reply, unlike the questions view, which wraps its array in an
            // object with the activity's id.
            return TestCloudReply::json(200, compact(QJsonDocument(arrayOf(activity->confidencesJson))));
        },
        bearer);
}

// An empty function takes the lister away again. A request that has already copied the former
// lister in held() still calls that one.
void TestCloudMeeting::setActivityLister(ActivityLister lister)
{
    std::lock_guard lock(m_state->mutex);
    m_state->lister = std::move(lister);
}

// Replaces a preset that has not been used yet; presets do not queue up.
void TestCloudMeeting::setNextMeeting(const Meeting &meeting)
{
    std::lock_guard lock(m_state->mutex);
    m_state->next = meeting;
}

std::string TestCloudMeeting::startMeeting(const std::string &courseId)
{
    return startMeeting(courseId, Meeting());
}

// Starts a meeting without a request. The course id is not checked against the known course, and a
// preset from setNextMeeting() stays in place for the next POST. Id and start time are made up
// only when empty, and the id is returned for use in later calls.
std::string TestCloudMeeting::startMeeting(const std::string &courseId, Meeting meeting)
{
    if (meeting.meetingId.empty())
        meeting.meetingId = TestCloudAuth::newUuid();
    meeting.courseId = courseId;
    meeting.ended = false;
    if (meeting.started.empty())
        meeting.started = utcNow();
    std::lock_guard lock(m_state->mutex);
    m_state->meetings.push_back(meeting);
    return meeting.meetingId;
}

// Replaces the meeting's open attendances by `count` new ids; a count of 0 or less empties the
// list. For an unknown meeting nothing is stored and the result is empty, so a caller can tell
// from a positive count whether it worked.
std::vector<std::string> TestCloudMeeting::setOpenAttendances(const std::string &meetingId, int count)
{
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back(TestCloudAuth::newUuid());
    std::lock_guard lock(m_state->mutex);
    if (Meeting *meeting = m_state->find(meetingId))
        meeting->openAttendances = ids;
    else
        ids.clear();
    return ids;
}

// A course has one such activity, so this replaces the former one. No meeting needs to run, but
// the class-sections route shows the activity only while one does.
std::string TestCloudMeeting::setRunningActivity(const std::string &courseId, Activity activity)
{
    if (activity.activityId.empty())
        activity.activityId = TestCloudAuth::newUuid();
    std::lock_guard lock(m_state->mutex);
    m_state->activities[courseId] = activity;
    return activity.activityId;
}

// The meeting itself runs on, and activities from the lister are not affected. Without an activity
// for the course nothing happens.
void TestCloudMeeting::clearRunningActivity(const std::string &courseId)
{
    std::lock_guard lock(m_state->mutex);
    m_state->activities.erase(courseId);
}

// Gives a copy taken under the lock. To see what a later end-meeting request set, such as
// createExitPoll, call it again.
std::optional<TestCloudMeeting::Meeting> TestCloudMeeting::meeting(const std::string &meetingId) const
{
    std::lock_guard lock(m_state->mutex);
    if (const Meeting *found = m_state->find(meetingId))
        return *found;
    return std::nullopt;
}

// A copy as well, in order of starting and with the ended meetings included.
std::vector<TestCloudMeeting::Meeting> TestCloudMeeting::meetings() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->meetings;
}

} // namespace testcloud
