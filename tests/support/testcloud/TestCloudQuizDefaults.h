#pragma once
// The activity service's quiz defaults of a course, which quick-start quiz
// set-up reads before it proposes a quiz: the course's quiz count, the name of
// the next quiz, the default number of questions and scoring, and results
// sharing.
//
//     testcloud::TestCloudQuizDefaults defaults;
//     defaults.setDefaults("c-1", R"({"count": 3, "name": ""})");
//     defaults.install(cloud);
//     ... the client asks ...
//     EXPECT_EQ(defaults.received(), std::vector<std::string>{"c-1"});
//
// The route takes the instructor's bearer token with the client tag (401
// otherwise), exactly the query "activityType=QUIZ" and an empty body (400
// otherwise). It answers the JSON set for the course, as set (so a test can
// give any shape); a course without one gets {"count": 0, "name": "",
// "numberOfQuestions": 0, "correctAnswerPoints": 1, "answerPoints": 0,
// "quizSettings": {"shareResults": false}}. Copies share one state, and the
// installed route holds it too. Thread-safe.

#include "support/testcloud/TestCloud.h"

#include <memory>
#include <string>
#include <vector>

namespace testcloud {

class TestCloudQuizDefaults
{
public:
    static const char *const DEFAULTS_GET; // "/v2/courses/:courseid/activities/default"
    static const char *const DEFAULT_BODY;

    TestCloudQuizDefaults();

    void install(TestCloud &cloud) const;

    // The reply body for the course's requests from now on.
    void setDefaults(const std::string &courseId, const std::string &json);
    // Course ids of the requests that passed the checks, in arrival order.
    std::vector<std::string> received() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace testcloud
