#pragma once
// The meeting service and the activity service's view of a running class: a
// course's meeting is started and ended, its open attendances listed, and the
// running activity (poll or quiz) of the course is reported with its
// questions and their confidence ratings.
//
//     testcloud::TestCloudMeeting meetings;
//     meetings.install(cloud.router(), cloud.auth());
//     const std::string running = meetings.startMeeting(courseId); // a class to resume
//     meetings.setOpenAttendances(running, 1);
//     meetings.setRunningActivity(courseId, quiz);
//
// The meeting routes take the instructor's bearer token and the client tag;
// the activity routes take the signed form with a bearer token (client tag,
// "Date" and the token). Each route checks the query items the client must
// send and answers anything else with 400 and an error object
// {"error": {"code": ..., "description": ...}}. Copies share one state, and
// the installed routes hold it too. Thread-safe.

#include "support/testcloud/TestCloudAuth.h"
#include "support/testcloud/TestCloudReply.h"
#include "support/testcloud/TestCloudRouter.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testcloud {

class TestCloudMeeting
{
public:
    // Meeting service (bearer).
    static const char *const START_MEETING_POST; // "/v1/courses/:courseid/start-meeting", no body
    static const char *const ATTENDANCES_GET;    // "/v1/meetings/:meetingId/attendances", "?ended=null"
    static const char *const END_MEETING_POST;   // "/v1/meetings/:meetingid/end-meeting",
                                                 // "?cascade=true&createExitPoll=true|false"
    // Activity service (signed form with a bearer token).
    static const char *const CLASS_SECTIONS_GET; // "/v2/courses/:courseid/class-sections",
                                                 // "?expandChild=activities&active=1"
    static const char *const ACTIVITIES_GET;     // "/v2/courses/:courseid/activities", "?active=1&sort=-started"
    static const char
        *const QUESTIONS_VIEW_GET;            // "/v2/reporting/courses/:courseid/activities/:activityid/questions/view"
    static const char *const CONFIDENCES_GET; // "/v2/activities/:activityid/questions/confidence"

    struct Meeting
    {
        std::string meetingId; // made up when empty
        std::string courseId;
        std::string meetingType = "CLASS";
        std::string name = "Class";
        std::string groupsState = "INACTIVE";
        bool ended = false;
        std::optional<bool> createExitPoll; // what the end request asked for
        std::vector<std::string> openAttendances;
        // UTC ISO 8601 with milliseconds, the meeting document's "started";
        // a started meeting without one gets the time it started.
        std::string started;
    };

    struct Aggregates
    {
        int totalSubmitted = 0;
        int totalQuestions = 0;
    };

    struct Activity
    {
        std::string activityId;            // made up when empty
        std::string activityType = "POLL"; // "POLL" or "QUIZ"
        std::string name = "Activity";
        std::string groupsState; // left out of the replies when empty
        std::string quizType;    // "quizSettings": {"quizType": ...}; left out when empty
        std::optional<int> numberOfQuestions;
        std::optional<Aggregates> aggregates; // "activityAggregates"
        std::string questionsJson = "[]";     // JSON array: "questions" of the questions view
        std::string confidencesJson = "[]";   // JSON array: the confidences reply
    };

    // `courseId` empty: any course id is a known course.
    explicit TestCloudMeeting(const std::string &courseId = {});

    void install(TestCloudRouter &router, TestCloudAuth &auth) const;

    // What the next start-meeting request creates (its course comes from the path).
    void setNextMeeting(const Meeting &meeting);
    // A meeting already running in the cloud, as a class to resume; its id.
    std::string startMeeting(const std::string &courseId);
    std::string startMeeting(const std::string &courseId, Meeting meeting);
    // Replaces the meeting's open attendances with `count` new ones; their ids.
    std::vector<std::string> setOpenAttendances(const std::string &meetingId, int count);

    // The activity the course runs now; its id. clearRunningActivity: none.
    std::string setRunningActivity(const std::string &courseId, Activity activity);
    void clearRunningActivity(const std::string &courseId);

    // Running activities another service holds for a course (the activity
    // service's, which the client created), each with its meeting's id; the
    // class-sections and activities routes list them after the one set
    // above. Called on the server thread without this service's lock.
    struct HeldActivity
    {
        std::string meetingId;
        Activity activity;
    };
    using ActivityLister = std::function<std::vector<HeldActivity>(const std::string &courseId)>;
    void setActivityLister(ActivityLister lister);

    std::optional<Meeting> meeting(const std::string &meetingId) const;
    std::vector<Meeting> meetings() const; // in order of starting

    // Reply documents, compact; the routes answer with these.
    static std::string meetingDocument(const Meeting &meeting);
    static std::string errorDocument(const std::string &code, const std::string &description);

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace testcloud
