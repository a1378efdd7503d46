#pragma once
// The course service and the word-exclusion service as the class information
// asks them when a course starts: the course's information (its settings,
// standardized form), the course's open meetings, the number of its groups
// and the words a word cloud leaves out for an activity.
//
//     testcloud::TestCloudMeeting meetings;
//     testcloud::TestCloudCourse courses(meetings); // open meetings come from here
//     courses.install(cloud.router(), cloud.auth());
//     courses.setCourseInformation(courseId, R"({"pollSettings": {...}})");
//     courses.setGroupsCount(courseId, 4);
//
// The course routes take the instructor's bearer token, the word-exclusion
// route the signed form without a token; every route requires the client tag.
// The user profile is served with the sign-in routes (TestCloudSignIn). Copies
// share one state, and the installed routes hold it too. Thread-safe.

#include "support/testcloud/TestCloudAuth.h"
#include "support/testcloud/TestCloudMeeting.h"
#include "support/testcloud/TestCloudRouter.h"

#include <memory>
#include <string>
#include <vector>

namespace testcloud {

class TestCloudCourse
{
public:
    static const char *const COURSE_GET;        // "/v1/courses/:courseid"
    static const char *const MEETINGS_GET;      // "/v1/courses/:courseid/meetings", "?ended=null"
    static const char *const GROUPS_COUNT_GET;  // "/v1/courses/:courseid/groups/count", plain decimal body
    static const char *const EXCLUDE_WORDS_GET; // "/pelvar/v2/shortanswer/word/exclude/:sessionid"

    // `meetings`: whose meetings the open-meetings route lists (shared state).
    explicit TestCloudCourse(TestCloudMeeting meetings = TestCloudMeeting());

    void install(TestCloudRouter &router, TestCloudAuth &auth) const;

    // The course-information document of the course (JSON text, sent as is);
    // a course without one gets demoCourseInformation(), except the demo
    // event (TestCloudWebApp::DEMO_EVENT_ID), which gets demoEventInformation().
    void setCourseInformation(const std::string &courseId, const std::string &json);
    // The course's "enableShortAnswerCaseSensitivity" poll setting: whether
    // its short answers are told apart by letter case (false when unset).
    bool shortAnswerCaseSensitive(const std::string &courseId) const;
    // 0 for a course without a count.
    void setGroupsCount(const std::string &courseId, int count);
    // The lists of one activity; an activity without lists gets two empty ones.
    void setExcludedWords(const std::string &activityId, const std::vector<std::string> &offensive,
                          const std::vector<std::string> &common);

    // A full course of the standardized form, compact.
    static std::string demoCourseInformation();
    // How a course takes attendance: by roster or not at all, with the
    // student's location (inside the geofence when one is given), by
    // Bluetooth proximity.
    struct Attendance
    {
        bool enableAttendance = true;
        bool requireLocation = false;
        bool geofence = false; // "location": a place and a radius
        bool requireBluetooth = false;
    };
    // The demo course taking attendance so.
    static std::string demoCourseInformation(const Attendance &attendance);
    // The same with the event course type, its own name and join code.
    static std::string demoEventInformation();
    // A course document with its poll timer set: timerType "COUNT_DOWN" or
    // "COUNT_UP", of timerSeconds.
    static std::string withPollTimer(const std::string &courseInformation, const std::string &timerType,
                                     int timerSeconds);
    // A course document with its short-answer case sensitivity set.
    static std::string withShortAnswerCaseSensitivity(const std::string &courseInformation, bool caseSensitive);
    static std::string excludedWordsDocument(const std::vector<std::string> &offensive,
                                             const std::vector<std::string> &common);

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace testcloud
