/*
 * Takes the results-sharing choice for a quiz session and keeps the last value for each session id
 * in a map shared by the handler and the query method. The handler checks the request first,
 * stores the value under the mutex, then echoes id and value. A refused request therefore changes
 * nothing.
 */
#include "support/testcloud/TestCloudQuizShare.h"
#include "support/testcloud/TestCloudJson.h"
#include "support/testcloud/TestCloudRequestChecks.h"

#include <QJsonObject>
#include <QJsonValue>

#include <map>
#include <mutex>

namespace testcloud {

const char *const TestCloudQuizShare::OPTIONS_POST = "/pelvar/v1/session/quiz/results/options/:sessionid";

struct TestCloudQuizShare::State
{
    mutable std::mutex mutex;
    std::map<std::string, bool> resultsViewable;
};

TestCloudQuizShare::TestCloudQuizShare()
    : m_state(std::make_shared<State>())
{
}

void TestCloudQuizShare::install(TestCloud &cloud) const
{
    const std::shared_ptr<State> state = m_state;
    cloud.addRoute("POST", OPTIONS_POST,
                   [state](const TestCloudRequest &request) {
                       const std::string sessionId = param(request, "sessionid");
                       QJsonObject body;
                       // The type is checked strictly because toBool() turns a non-boolean into
                       // false: {"resultsViewable": "true"} gets 400 instead of being stored as
                       // false.
                       if (sessionId.empty() || !parseObject(request.body, body)
                           || !body.value("resultsViewable").isBool())
                           return badBody("expected {\"resultsViewable\": boolean}");
                       const bool viewable = body.value("resultsViewable").toBool();
                       {
                           // Held just for the write; the reply is built from locals.
                           std::lock_guard lock(state->mutex);
                           state->resultsViewable[sessionId] = viewable;
                       }
                       return TestCloudReply::json(
                           200, compact(QJsonObject{{"sessionId", q(sessionId)}, {"resultsViewable", viewable}}));
                   },
                   {TestCloudAuth::Signed, true, {"application/json"}});
}

std::optional<bool> TestCloudQuizShare::resultsViewableOf(const std::string &sessionId) const
{
    std::lock_guard lock(m_state->mutex);
    const auto found = m_state->resultsViewable.find(sessionId);
    // An absent session is told apart from one set to false.
    if (found == m_state->resultsViewable.end())
        return std::nullopt;
    return found->second;
}

} // namespace testcloud
