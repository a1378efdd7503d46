/*
 * Serves the question edit routes from memory and lets a test read back what arrived. Each handler
 * checks the request first, then takes the mutex and records the edit; the getters read the same
 * state under the same mutex. The handlers share ownership of that state, so they keep working
 * after the object that installed them is gone. No handler checks that a question exists: a
 * non-empty id is enough.
 */
#include "support/testcloud/TestCloudQuestionEdits.h"
#include "support/testcloud/TestCloudJson.h"
#include "support/testcloud/TestCloudRequestChecks.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <mutex>

namespace testcloud {

const char *const TestCloudQuestionEdits::QUESTION_DELETE = "/v2/questions/:questionid";
const char *const TestCloudQuestionEdits::QUESTION_PATCH = "/v2/questions/:questionid";
const char *const TestCloudQuestionEdits::BATCH_PATCH = "/v2/questions/batch";

struct TestCloudQuestionEdits::State
{
    mutable std::mutex mutex;
    // Keeps duplicates: deleting "q-3" twice leaves two entries. A deletion does not touch the two
    // maps below, so feedback stored earlier can still be read.
    std::vector<std::string> deleted;
    std::map<std::string, std::string> feedback;
    std::map<std::string, bool> caseSensitivity;
};

TestCloudQuestionEdits::TestCloudQuestionEdits()
    : m_state(std::make_shared<State>())
{
}

void TestCloudQuestionEdits::install(TestCloud &cloud) const
{
    const std::shared_ptr<State> state = m_state;
    const TestCloudAuth::Policy jsonPolicy{TestCloudAuth::Bearer, true, {"application/json"}};

    cloud.addRoute("DELETE", QUESTION_DELETE,
                   [state](const TestCloudRequest &request) {
                       const std::string id = param(request, "questionid");
                       if (id.empty())
                           return badBody("question id missing");
                       std::lock_guard lock(state->mutex);
                       state->deleted.push_back(id);
                       return TestCloudReply::json(200, compact(QJsonObject{{"questionId", q(id)}, {"deleted", true}}));
                   },
                   {TestCloudAuth::Bearer, true, {}});

    cloud.addRoute(
        "PATCH", QUESTION_PATCH,
        [state](const TestCloudRequest &request) {
            const std::string id = param(request, "questionid");
            QJsonObject body;
            if (id.empty() || !parseObject(request.body, body))
                return badBody("the body must be a JSON object");
            const QJsonValue feedback = body.value("feedback");
            const QJsonValue caseSensitive = body.value("enableShortAnswerCaseSensitivity");
            // An absent member reads as Undefined, which is not the same as JSON null:
            // {"feedback":null} is refused, while {"feedback":""} is stored as an empty text. One
            // member of the wrong type refuses the whole request, even if the other is valid, so
            // nothing is stored by halves.
            if ((!feedback.isUndefined() && !feedback.isString())
                || (!caseSensitive.isUndefined() && !caseSensitive.isBool())
                || (feedback.isUndefined() && caseSensitive.isUndefined()))
                return badBody("expected \"feedback\" (string) or \"enableShortAnswerCaseSensitivity\" (boolean)");
            QJsonObject reply{{"questionId", q(id)}};
            std::lock_guard lock(state->mutex);
            if (feedback.isString()) {
                state->feedback[id] = feedback.toString().toStdString();
                reply.insert("feedback", feedback);
            }
            if (caseSensitive.isBool()) {
                state->caseSensitivity[id] = caseSensitive.toBool();
                reply.insert("enableShortAnswerCaseSensitivity", caseSensitive);
            }
            return TestCloudReply::json(200, compact(reply));
        },
        jsonPolicy);

    cloud.addRoute(
        "PATCH", BATCH_PATCH,
        [state](const TestCloudRequest &request) {
            QJsonObject body;
            if (!parseObject(request.body, body) || !body.value("questions").isArray())
                return badBody("the body must be {\"questions\":[...]}");
            const QJsonArray questions = body.value("questions").toArray();
            // The whole batch is checked before anything is stored, so a bad third element also
            // keeps the first two from being applied. An element that is not an object converts to
            // an empty one and fails the questionId test. An empty array passes and is answered
            // with [].
            for (const QJsonValue &entry : questions) {
                const QJsonObject question = entry.toObject();
                if (!question.value("questionId").isString() || question.value("questionId").toString().isEmpty()
                    || !question.value("feedback").isString())
                    return badBody("each question needs a \"questionId\" and a \"feedback\" string");
            }
            QJsonArray reply;
            // Held across the loop, so a getter sees the batch either not at all or in full. If an
            // id occurs twice, the later feedback stays stored, but the reply still has both
            // elements.
            std::lock_guard lock(state->mutex);
            for (const QJsonValue &entry : questions) {
                const QJsonObject question = entry.toObject();
                state->feedback[question.value("questionId").toString().toStdString()] =
                    question.value("feedback").toString().toStdString();
                // Echoes the element as it came, extra members included.
                reply.append(QJsonObject{{"question", question}});
            }
            return TestCloudReply::json(200, compact(reply));
        },
        jsonPolicy);
}

std::vector<std::string> TestCloudQuestionEdits::deletedIds() const
{
    // The copy is made under the lock, so the caller can walk it while further deletions arrive.
    std::lock_guard lock(m_state->mutex);
    return m_state->deleted;
}

std::optional<std::string> TestCloudQuestionEdits::feedbackOf(const std::string &questionId) const
{
    std::lock_guard lock(m_state->mutex);
    const auto found = m_state->feedback.find(questionId);
    if (found == m_state->feedback.end())
        return std::nullopt;
    return found->second;
}

// An empty optional means no setting was ever taken for this id, which differs from a stored
// false; check has_value() before the value.
std::optional<bool> TestCloudQuestionEdits::caseSensitivityOf(const std::string &questionId) const
{
    std::lock_guard lock(m_state->mutex);
    const auto found = m_state->caseSensitivity.find(questionId);
    if (found == m_state->caseSensitivity.end())
        return std::nullopt;
    return found->second;
}

} // namespace testcloud
