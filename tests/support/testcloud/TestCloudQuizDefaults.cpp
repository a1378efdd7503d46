/*
 * Serves quiz defaults per course from a map of raw JSON bodies, with a fixed fallback body for
 * courses not in it. The route handler and the test-facing methods work on one shared state under
 * its mutex, so a test may change a body while the cloud is answering. Bodies are stored and sent
 * without being parsed.
 */
#include "support/testcloud/TestCloudQuizDefaults.h"
#include "support/testcloud/TestCloudJson.h"
#include "support/testcloud/TestCloudRequestChecks.h"

#include <map>
#include <mutex>

namespace testcloud {

const char *const TestCloudQuizDefaults::DEFAULTS_GET = "/v2/courses/:courseid/activities/default";
const char *const TestCloudQuizDefaults::DEFAULT_BODY =
    R"({"count":0,"name":"","numberOfQuestions":0,"correctAnswerPoints":1,"answerPoints":0,)"
    R"("quizSettings":{"shareResults":false}})";

struct TestCloudQuizDefaults::State
{
    mutable std::mutex mutex;
    std::map<std::string, std::string> bodies;
    std::vector<std::string> received;
};

TestCloudQuizDefaults::TestCloudQuizDefaults()
    : m_state(std::make_shared<State>())
{
}

void TestCloudQuizDefaults::install(TestCloud &cloud) const
{
    const std::shared_ptr<State> state = m_state;
    cloud.addRoute("GET", DEFAULTS_GET,
                   [state](const TestCloudRequest &request) {
                       // Compares the raw query whole, so a further item or another spelling such
                       // as "activityType=quiz" is refused too.
                       if (request.query != "activityType=QUIZ")
                           return refuse(400, "BAD_QUERY", "unexpected query " + request.query);
                       if (!request.body.empty())
                           return badBody("the body must be empty");
                       const std::string courseId = param(request, "courseid");
                       std::lock_guard lock(state->mutex);
                       // Comes after both checks: a request refused with 400 leaves no entry,
                       // while a repeated one adds its course id again.
                       state->received.push_back(courseId);
                       const auto found = state->bodies.find(courseId);
                       return TestCloudReply::json(200, found == state->bodies.end() ? DEFAULT_BODY : found->second);
                   },
                   {TestCloudAuth::Bearer, true, {}});
}

void TestCloudQuizDefaults::setDefaults(const std::string &courseId, const std::string &json)
{
    std::lock_guard lock(m_state->mutex);
    m_state->bodies[courseId] = json;
}

std::vector<std::string> TestCloudQuizDefaults::received() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->received;
}

} // namespace testcloud
