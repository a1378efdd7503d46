/*
 * Serves the list of a course's waiting quizzes and the start of one of them, both from one
 * `State` guarded by a mutex and shared by the object, its copies and the installed route
 * handlers. `install` lifts any route already on the same pattern out of the router and puts its
 * own in front, which passes on the requests that are not its own. A start writes the meeting id
 * into the quiz, and that field alone decides whether the quiz is still listed and can still be
 * started. Installing has to follow the services whose routes are to be wrapped.
 */
#include "support/testcloud/TestCloudPreAuthoredQuizzes.h"

#include "support/testcloud/TestCloudJson.h"
#include "support/testcloud/TestCloudRequestChecks.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <mutex>

namespace testcloud {

// `list` and `start` read the path values by the names after the colons, so a name changed here
// must change there too.
const char *const TestCloudPreAuthoredQuizzes::QUIZ_LIST_GET = "/v2/courses/:courseid/activities";
const char *const TestCloudPreAuthoredQuizzes::START_PATCH = "/v2/activities/:activityid";

namespace {
// Compared as a whole string, so the order of the items counts: "meetingId=null&activityType=QUIZ"
// does not match.
const char *const kPreAuthoredListQuery = "activityType=QUIZ&meetingId=null";
}

struct TestCloudPreAuthoredQuizzes::State
{
    mutable std::mutex mutex;
    std::vector<Quiz> quizzes;
    std::vector<Start> starts;

    TestCloudReply list(const TestCloudRequest &request)
    {
        // Repeats the test made in the route handler, because without a sibling route every query
        // arrives here.
        if (request.query != kPreAuthoredListQuery)
            return refuse(400, "BAD_QUERY", std::string("the query is ") + kPreAuthoredListQuery);
        if (!request.body.empty())
            return badBody("a list request has no body");
        const std::string courseId = param(request, "courseid");
        QJsonArray array;
        std::lock_guard lock(mutex);
        for (const Quiz &quiz : quizzes) {
            // An empty `meetingId` marks a quiz as waiting; one added with the field filled counts
            // as started.
            if (quiz.courseId != courseId || !quiz.meetingId.empty())
                continue;
            QJsonObject object{{"activityId", q(quiz.activityId)},
                               {"name", q(quiz.name)},
                               {"activityType", "QUIZ"},
                               {"courseId", q(quiz.courseId)}};
            if (quiz.withAggregates) {
                object.insert("activityAggregates",
                              QJsonObject{{"totalQuestions", quiz.totalQuestions},
                                          {"totalPerformancePoints", quiz.totalPerformancePoints}});
            }
            array.append(object);
        }
        return TestCloudReply::json(200, compact(array));
    }

    TestCloudReply start(const TestCloudRequest &request)
    {
        QJsonObject body;
        // The size test refuses extra members: {"meetingId": "m-1", "name": "x"} gets 400 although
        // the id is usable.
        if (!parseObject(request.body, body) || body.size() != 1 || !body.value("meetingId").isString()
            || body.value("meetingId").toString().isEmpty())
            return badBody("the body is {\"meetingId\": \"...\"}");
        const std::string activityId = param(request, "activityid");
        std::lock_guard lock(mutex);
        // The search and the write below happen under one lock, so of two simultaneous starts of a
        // quiz one succeeds and the other gets 400. The first quiz with the id is taken.
        const auto found = std::find_if(quizzes.begin(), quizzes.end(),
                                        [&](const Quiz &quiz) { return quiz.activityId == activityId; });
        if (found == quizzes.end())
            return refuse(404, "ACTIVITY_NOT_FOUND", "unknown activity");
        if (!found->meetingId.empty())
            return refuse(400, "ACTIVITY_NOT_STARTABLE", "the quiz has been started");
        found->meetingId = body.value("meetingId").toString().toStdString();
        starts.push_back({activityId, found->meetingId});
        QJsonObject reply{{"activityId", q(found->activityId)},
                          {"name", q(found->name)},
                          {"activityType", "QUIZ"},
                          {"meetingId", q(found->meetingId)}};
        if (found->withAggregates) {
            reply.insert("activityAggregates", QJsonObject{{"totalQuestions", found->totalQuestions},
                                                           {"totalPerformancePoints", found->totalPerformancePoints}});
        }
        return TestCloudReply::json(200, compact(reply));
    }
};

TestCloudPreAuthoredQuizzes::TestCloudPreAuthoredQuizzes()
    : m_state(std::make_shared<State>())
{
}

namespace {
// The route another service installed on the pattern, taken out of the table
// so this service can hand it the requests that are not its own.
TestCloudRouter::Handler takePreAuthoredSibling(TestCloud &cloud, const char *method, const std::string &samplePath,
                                                const char *pattern, TestCloudAuth::Policy &policy)
{
    // The lookup goes by pattern but the removal by a sample path, so the sample must match the
    // pattern. With no such route the handler is empty and `policy` keeps the caller's default.
    if (!cloud.router().hasRoute(method, pattern))
        return {};
    TestCloudRouter::Match match = cloud.router().take(method, samplePath);
    if (match.handler)
        policy = match.policy;
    return match.handler;
}
} // namespace

void TestCloudPreAuthoredQuizzes::install(TestCloud &cloud) const
{
    const std::shared_ptr<State> state = m_state;

    // The meeting service's list of running activities shares the list's
    // pattern and keeps every other query.
    TestCloudAuth::Policy listPolicy{TestCloudAuth::Bearer, true, {}};
    const TestCloudRouter::Handler otherList =
        takePreAuthoredSibling(cloud, "GET", "/v2/courses/any/activities", QUIZ_LIST_GET, listPolicy);
    // A pattern has one policy for both services, so the sibling's is kept if there was one. It
    // may admit other forms of authorisation, which is why the handler tests for the bearer form
    // itself before `list`.
    cloud.addRoute(
        "GET", QUIZ_LIST_GET,
        [state, otherList](const TestCloudRequest &request) {
            if (otherList && request.query != kPreAuthoredListQuery)
                return otherList(request);
            if (request.header("Authorization").rfind("Bearer ", 0) != 0)
                return refuse(401, "UNAUTHORIZED", "the quiz list takes the bearer form");
            return state->list(request);
        },
        listPolicy);

    // The activity service's other PATCH on the start's pattern (an
    // activity's end, the older quiz start) keeps every body without "meetingId".
    TestCloudAuth::Policy startPolicy{TestCloudAuth::Bearer, true, {"application/json"}};
    const TestCloudRouter::Handler otherPatch =
        takePreAuthoredSibling(cloud, "PATCH", "/v2/activities/any", START_PATCH, startPolicy);
    cloud.addRoute(
        "PATCH", START_PATCH,
        [state, otherPatch](const TestCloudRequest &request) {
            QJsonObject body;
            // Only the presence of "meetingId" is tested here. A body such as {"meetingId": 5}
            // therefore goes to `start` and gets its 400, not to the sibling.
            const bool meetingStart = parseObject(request.body, body) && body.contains("meetingId");
            if (otherPatch && !meetingStart)
                return otherPatch(request);
            if (request.header("Authorization").rfind("Bearer ", 0) != 0)
                return refuse(401, "UNAUTHORIZED", "a quiz start takes the bearer form");
            return state->start(request);
        },
        startPolicy);
}

void TestCloudPreAuthoredQuizzes::addQuiz(const Quiz &quiz)
{
    // The routes read the same state, so a quiz can be added before or after `install`.
    std::lock_guard lock(m_state->mutex);
    m_state->quizzes.push_back(quiz);
}

std::vector<TestCloudPreAuthoredQuizzes::Quiz> TestCloudPreAuthoredQuizzes::quizzes() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->quizzes;
}

std::vector<TestCloudPreAuthoredQuizzes::Start> TestCloudPreAuthoredQuizzes::starts() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->starts;
}

} // namespace testcloud
