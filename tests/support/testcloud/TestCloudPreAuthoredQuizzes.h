#pragma once
// The activity service as quiz set-up uses it for pre-authored quizzes: the
// course's quizzes that no meeting has started yet, and the start of one of
// them in a meeting.
//
//     testcloud::TestCloudPreAuthoredQuizzes quizzes;
//     quizzes.addQuiz({"c-1", "quiz-1", "Chapter 1", 12, 24.0});
//     quizzes.install(cloud);
//     ... the client lists the course's quizzes and starts one ...
//     EXPECT_EQ(quizzes.starts().front().meetingId, "m-1");
//
// Both routes take the instructor's bearer token with the client tag (401
// otherwise). The list route takes exactly the query
// "activityType=QUIZ&meetingId=null" (400 otherwise) and answers the course's
// waiting quizzes as an array of {"activityId", "name", "activityAggregates":
// {"totalQuestions", "totalPerformancePoints"}} ("activityAggregates" left
// out for a quiz added without aggregates); an unknown course has none. The
// start route takes "application/json" with {"meetingId": "<non-empty
// string>"} and nothing else (400 otherwise), 404 for an unknown quiz, 400 for
// one already started; it answers the quiz document with the meeting id.
//
// Both patterns are shared (TestCloudMeeting::ACTIVITIES_GET,
// TestCloudActivities::ACTIVITY_PATCH): installed after those, this service
// takes the list query and the bodies with "meetingId" and hands every other
// request to the route it found there. Copies share one state, and
// the installed routes hold it too. Thread-safe.

#include "support/testcloud/TestCloud.h"

#include <memory>
#include <string>
#include <vector>

namespace testcloud {

class TestCloudPreAuthoredQuizzes
{
public:
    static const char *const QUIZ_LIST_GET; // "/v2/courses/:courseid/activities"
    static const char *const START_PATCH;   // "/v2/activities/:activityid"

    struct Quiz
    {
        std::string courseId;
        std::string activityId;
        std::string name;
        int totalQuestions = 0;
        double totalPerformancePoints = 0;
        bool withAggregates = true;
        std::string meetingId; // set once started
    };

    struct Start
    {
        std::string activityId;
        std::string meetingId;
    };

    TestCloudPreAuthoredQuizzes();

    void install(TestCloud &cloud) const;

    void addQuiz(const Quiz &quiz);
    std::vector<Quiz> quizzes() const;
    // Starts that passed the checks, in arrival order.
    std::vector<Start> starts() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace testcloud
