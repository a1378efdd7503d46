#pragma once
// The quiz service's results-sharing switch: whether the students of a quiz
// session may see their results and feedback once the quiz has ended.
//
//     testcloud::TestCloudQuizShare share;
//     share.install(cloud);
//     ... the client ticks its share box ...
//     EXPECT_EQ(share.resultsViewableOf("sess-1"), true);
//
// POST "/pelvar/v1/session/quiz/results/options/:sessionid" takes a signed
// JSON object with a boolean "resultsViewable" (400 otherwise) and answers
// {"sessionId": id, "resultsViewable": value}. A path without a session id
// reaches no route (404). Copies share one state, and the installed route
// holds it too. Thread-safe.

#include "support/testcloud/TestCloud.h"

#include <memory>
#include <optional>
#include <string>

namespace testcloud {

class TestCloudQuizShare
{
public:
    static const char *const OPTIONS_POST; // "/pelvar/v1/session/quiz/results/options/:sessionid"

    TestCloudQuizShare();

    void install(TestCloud &cloud) const;

    // The sharing a session was given last; nullopt before any accepted request.
    std::optional<bool> resultsViewableOf(const std::string &sessionId) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace testcloud
