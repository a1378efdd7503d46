#pragma once
// The activity service's results as grading uses them: results of a
// question's answers are created, updated one by one or in a batch, and the
// instructor's own answer is removed.
//
//     testcloud::TestCloudResults results;
//     results.install(cloud.router(), cloud.auth());
//     results.queueResultId("r-1");
//     ... the client grades answer "b" ...
//     auto created = results.received(testcloud::TestCloudResults::Kind::Create);
//     EXPECT_EQ(results.result("r-1")->answer, "b");
//
// Checks, as the activity service makes them: the instructor's bearer token
// (a token the cloud issued) with the client tag and a "Date" (401 / 400
// otherwise). Bodies are JSON objects whatever content type they come with
// (the desktop client sends none); 400 when a key is missing or of another
// type, 404 for a result this service does not hold, and 404 for a grade
// sent under an activity that is not the question's (the activity of the
// question's results held).
//
// Replies: a created or updated result is answered with its document
// ("resultId", "activityId", "questionId", "answer" or, for an answer sent
// as "answers", "answers", "correct", "best", "instructorAnswer", "region"
// when it has one); a batch with {"results": [documents...]}; a removal with
// {"resultId": id}.
//
// Every request that reaches a handler is kept with its receive time, so a
// test can read the order and spacing in which the client sent them. Scripted
// replies and faults are the router's (cloud.queueReply / queueFault on the
// route patterns below); requests they answer are in cloud.requests().
//
// Copies share one state, and the installed routes hold it too. Thread-safe.

#include "support/testcloud/TestCloudAuth.h"
#include "support/testcloud/TestCloudReply.h"
#include "support/testcloud/TestCloudRouter.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testcloud {

class TestCloudResults
{
public:
    // Route patterns (the router's ":name" form). The batch route is added
    // before the single-result route that would otherwise take "batch" as an id.
    static const char *const CREATE_RESULT_POST; // "/v2/activities/:activityid/questions/:questionid/results"
    static const char *const BATCH_UPDATE_PATCH; // "/v2/activities/:activityid/questions/:questionid/results/batch"
    // "/v2/activities/:activityid/questions/:questionid/results/:resultid"
    static const char *const UPDATE_RESULT_PATCH;
    static const char *const REMOVE_INSTRUCTOR_ANSWER_POST; // "/v2/results/:resultid/remove-instructor-answer"

    enum class Kind { Create, Update, Batch, RemoveInstructorAnswer };

    struct Result
    {
        std::string resultId; // made up when empty
        std::string activityId;
        std::string questionId;
        std::string answer;        // "answers" joined in order for a multiple-answer result
        bool answerAsList = false; // came as "answers"
        bool correct = false;
        bool best = false;
        bool instructorAnswer = false;
        std::string region;   // compact JSON of "region"; empty without one
        int updates = 0;      // update and batch entries that reached it
        bool removed = false; // the instructor answer was removed
    };

    // One request a handler took, refused ones included.
    struct Received
    {
        Kind kind = Kind::Create;
        std::string activityId; // decoded path values; empty where the route has none
        std::string questionId;
        std::string resultId;
        std::string body;
        std::string contentType;
        int status = 0; // what the handler answered
        std::chrono::steady_clock::time_point receivedSteady;
        std::chrono::system_clock::time_point receivedAt;
    };

    TestCloudResults();

    void install(TestCloudRouter &router, TestCloudAuth &auth) const;

    // ---- State the requests made.
    std::optional<Result> result(const std::string &resultId) const;
    std::vector<std::string> resultIds() const; // in order of creation
    std::vector<Received> received() const;     // in order of arrival
    std::vector<Received> received(Kind kind) const;
    void clearReceived();

    // ---- Scripting.
    // A result as if it existed already; its id.
    std::string addResult(Result result);
    // The ids the next created results get, in order (made up once used up).
    void queueResultId(const std::string &resultId);

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace testcloud
