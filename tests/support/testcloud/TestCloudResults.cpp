/*
 * Keeps activity results in memory and serves their creation, single and batch updates and the
 * removal of instructor answers. install() wraps each State handler so that one lock covers both
 * its work and the log entry that record() adds, whether the request was accepted or refused.
 * Handlers finish their checks before they write, so a refusal leaves the stored results as they
 * were. Tests seed results and queue ids through the same state and read back copies.
 */
#include "support/testcloud/TestCloudResults.h"
#include "support/testcloud/TestCloudJson.h"
#include "support/testcloud/TestCloudRequestChecks.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <utility>

namespace testcloud {

const char *const TestCloudResults::CREATE_RESULT_POST = "/v2/activities/:activityid/questions/:questionid/results";
const char *const TestCloudResults::BATCH_UPDATE_PATCH =
    "/v2/activities/:activityid/questions/:questionid/results/batch";
const char *const TestCloudResults::UPDATE_RESULT_PATCH =
    "/v2/activities/:activityid/questions/:questionid/results/:resultid";
const char *const TestCloudResults::REMOVE_INSTRUCTOR_ANSWER_POST = "/v2/results/:resultid/remove-instructor-answer";

namespace {

// A key that, when present, must be of the type; a description of the fault.
std::optional<std::string> wrongType(const QJsonObject &object, const char *key, QJsonValue::Type type, bool required)
{
    const QJsonValue value = object.value(QLatin1String(key));
    // An explicit null is not undefined: it has a type of its own and falls to the type check, so
    // {"best": null} is refused though "best" is optional.
    if (value.isUndefined())
        return required ? std::optional<std::string>(std::string("\"") + key + "\" missing") : std::nullopt;
    if (value.type() != type)
        return std::string("\"") + key + "\" of another type";
    return std::nullopt;
}

// "answer" (a string) or "answers" (an array of strings); nullopt when
// neither is there, an error text when one is malformed.
struct AnswerField
{
    // With neither key, present stays false and error empty, which an update reads as "keep the
    // stored answer".
    bool present = false;
    bool asList = false;
    std::string text;
    std::string error;
};

AnswerField answerField(const QJsonObject &object)
{
    AnswerField field;
    if (object.contains(QStringLiteral("answer"))) {
        if (!object.value(QStringLiteral("answer")).isString()) {
            field.error = "\"answer\" of another type";
            return field;
        }
        field.present = true;
        field.text = object.value(QStringLiteral("answer")).toString().toStdString();
    }
    if (object.contains(QStringLiteral("answers"))) {
        const QJsonValue list = object.value(QStringLiteral("answers"));
        // Catches both keys at once: field.present is already true here when "answer" was read.
        if (!list.isArray() || field.present) {
            field.error = "\"answers\" of another type or beside \"answer\"";
            return field;
        }
        field.present = true;
        field.asList = true;
        for (const QJsonValue &part : list.toArray()) {
            if (!part.isString()) {
                field.error = "\"answers\" holds a non-string";
                return field;
            }
            // The parts are joined without a separator: ["a", "c"] is kept as "ac" with asList
            // set. An empty array counts as present with an empty text.
            field.text += part.toString().toStdString();
        }
    }
    return field;
}

// Builds the JSON the create, update and batch replies carry; the removal mark and the update
// count stay out of it.
QJsonObject resultDocument(const TestCloudResults::Result &result)
{
    QJsonObject object;
    object.insert(QStringLiteral("resultId"), q(result.resultId));
    object.insert(QStringLiteral("activityId"), q(result.activityId));
    object.insert(QStringLiteral("questionId"), q(result.questionId));
    if (result.answerAsList) {
        QJsonArray parts;
        // Gives each character a part of its own, so the stored "ac" becomes ["a", "c"] again. The
        // list form thus relies on one-character parts.
        for (const QChar c : q(result.answer))
            parts.append(QString(c));
        object.insert(QStringLiteral("answers"), parts);
    } else if (!result.answer.empty()) {
        // An empty text answer is left out, so a target result without an answer shows no "answer"
        // key.
        object.insert(QStringLiteral("answer"), q(result.answer));
    }
    object.insert(QStringLiteral("correct"), result.correct);
    object.insert(QStringLiteral("best"), result.best);
    object.insert(QStringLiteral("instructorAnswer"), result.instructorAnswer);
    if (!result.region.empty())
        object.insert(QStringLiteral("region"),
                      QJsonDocument::fromJson(QByteArray::fromStdString(result.region)).object());
    return object;
}

} // namespace

// The mutex is taken by install()'s wrapper or by the public methods, and the members here expect
// it held. std::mutex is not recursive, so a handler must not lock it again.
struct TestCloudResults::State
{
    std::mutex mutex;
    // Grows at the end and loses no entry; a removal sets a mark. Pointers from find() hold until
    // the next push_back(), which may move the elements.
    std::vector<Result> results;
    std::deque<std::string> nextIds;
    std::vector<Received> received;
    int madeUp = 0;

    // Returns the first match, removed results included; nullptr when there is none. Ids are not
    // compared on the way in, so with a repeated id the earlier result is the one found.
    Result *find(const std::string &resultId)
    {
        for (Result &result : results) {
            if (result.resultId == resultId)
                return &result;
        }
        return nullptr;
    }

    // The activity a question's results belong to, from those held; empty
    // when none is held.
    std::string activityOfQuestion(const std::string &questionId) const
    {
        for (const Result &result : results) {
            if (result.questionId == questionId && !result.activityId.empty())
                return result.activityId;
        }
        return {};
    }

    // A grade sent under an activity that is not the question's.
    std::optional<TestCloudReply> otherActivity(const TestCloudRequest &request) const
    {
        // With nothing held for the question its owner is unknown and any activity passes. Once a
        // result for "q1" is held under "a1", a request for "q1" under "a2" gets 404.
        const std::string owner = activityOfQuestion(param(request, "questionid"));
        if (owner.empty() || owner == param(request, "activityid"))
            return std::nullopt;
        return refuse(404, "NOT_FOUND", "the question is not of this activity");
    }

    // Ids queued by a test go out first, in the order queued. After that the counter gives ids
    // starting "result-1-", "result-2-" and so on, each with eight characters of a fresh UUID
    // behind.
    std::string newId()
    {
        if (!nextIds.empty()) {
            std::string id = nextIds.front();
            nextIds.pop_front();
            return id;
        }
        return "result-" + std::to_string(++madeUp) + "-" + TestCloudAuth::newUuid().substr(0, 8);
    }

    // Logs the request with the status of the reply already made for it and hands that reply on. A
    // route without one of the three path segments leaves that field empty, as param() does: a
    // batch has no resultId.
    TestCloudReply record(Kind kind, const TestCloudRequest &request, TestCloudReply reply)
    {
        Received seen;
        seen.kind = kind;
        seen.activityId = param(request, "activityid");
        seen.questionId = param(request, "questionid");
        seen.resultId = param(request, "resultid");
        seen.body = request.body;
        seen.contentType = request.header("Content-Type");
        seen.status = reply.status;
        seen.receivedSteady = request.receivedSteady;
        seen.receivedAt = request.receivedAt;
        received.push_back(std::move(seen));
        return reply;
    }

    // ---- Route handlers (the caller holds the mutex).

    // A dated request whose body is a JSON object; otherwise the refusal.
    std::optional<TestCloudReply> readDatedObject(const TestCloudRequest &request, QJsonObject &body)
    {
        if (auto refusal = checkDate(request))
            return refusal;
        if (!parseObject(request.body, body))
            return badBody("body is not a JSON object");
        return std::nullopt;
    }

    TestCloudReply create(const TestCloudRequest &request)
    {
        QJsonObject body;
        if (auto refusal = readDatedObject(request, body))
            return *refusal;
        for (const auto &key :
             {std::make_pair("activityId", QJsonValue::String), std::make_pair("questionId", QJsonValue::String),
              std::make_pair("correct", QJsonValue::Bool), std::make_pair("instructorAnswer", QJsonValue::Bool)}) {
            if (auto fault = wrongType(body, key.first, key.second, true))
                return badBody(*fault);
        }
        if (auto fault = wrongType(body, "best", QJsonValue::Bool, false))
            return badBody(*fault);
        if (auto fault = wrongType(body, "region", QJsonValue::Object, false))
            return badBody(*fault);
        // The ids stand in path and body and must agree; param() decodes the path's, so "q%201" in
        // the path equals "q 1" in the body.
        if (body.value("activityId").toString().toStdString() != param(request, "activityid")
            || body.value("questionId").toString().toStdString() != param(request, "questionid"))
            return badBody("\"activityId\" or \"questionId\" differs from the path");
        if (auto refusal = otherActivity(request))
            return *refusal;
        const AnswerField answer = answerField(body);
        if (!answer.error.empty())
            return badBody(answer.error);
        // Only a target result (an area, or none at all) goes without an answer.
        if (!answer.present && body.contains(QStringLiteral("best")))
            return badBody("\"answer\" missing");

        Result result;
        // Drawn after all checks, so a refused creation uses up no queued id.
        result.resultId = newId();
        result.activityId = param(request, "activityid");
        result.questionId = param(request, "questionid");
        result.answer = answer.text;
        result.answerAsList = answer.asList;
        result.correct = body.value("correct").toBool();
        result.best = body.value("best").toBool();
        result.instructorAnswer = body.value("instructorAnswer").toBool();
        if (body.contains(QStringLiteral("region")))
            result.region = compact(body.value("region").toObject());
        results.push_back(result);
        return TestCloudReply::json(200, compact(resultDocument(result)));
    }

    // Changes one result in place. Flags are replaced on each update, with an absent "best"
    // becoming false, whereas an absent answer or region keeps its stored value.
    TestCloudReply update(const TestCloudRequest &request)
    {
        QJsonObject body;
        if (auto refusal = readDatedObject(request, body))
            return *refusal;
        for (const auto &key :
             {std::make_pair("correct", QJsonValue::Bool), std::make_pair("instructorAnswer", QJsonValue::Bool)}) {
            if (auto fault = wrongType(body, key.first, key.second, true))
                return badBody(*fault);
        }
        if (auto fault = wrongType(body, "best", QJsonValue::Bool, false))
            return badBody(*fault);
        if (auto fault = wrongType(body, "region", QJsonValue::Object, false))
            return badBody(*fault);
        const AnswerField answer = answerField(body);
        if (!answer.error.empty())
            return badBody(answer.error);
        if (auto refusal = otherActivity(request))
            return *refusal;
        Result *result = find(param(request, "resultid"));
        // The result must belong to the question in the path; a known id under another question
        // gets the same 404 as an unknown one.
        if (!result || result->questionId != param(request, "questionid"))
            return refuse(404, "NOT_FOUND", "no such result");
        if (answer.present) {
            result->answer = answer.text;
            result->answerAsList = answer.asList;
        }
        result->correct = body.value("correct").toBool();
        result->best = body.value("best").toBool();
        result->instructorAnswer = body.value("instructorAnswer").toBool();
        if (body.contains(QStringLiteral("region")))
            result->region = compact(body.value("region").toObject());
        // An update brings a removed result back.
        result->removed = false;
        ++result->updates;
        return TestCloudReply::json(200, compact(resultDocument(*result)));
    }

    // Works in two passes over the entries, the first collecting a target for each and the second
    // writing to it. An empty "results" array passes both and is answered with an empty list.
    TestCloudReply batch(const TestCloudRequest &request)
    {
        QJsonObject body;
        if (auto refusal = readDatedObject(request, body))
            return *refusal;
        if (auto fault = wrongType(body, "results", QJsonValue::Array, true))
            return badBody(*fault);
        if (auto refusal = otherActivity(request))
            return *refusal;
        const QJsonArray entries = body.value("results").toArray();
        // Checked whole before anything changes: a refused batch changes nothing.
        std::vector<Result *> targets;
        for (const QJsonValue &value : entries) {
            if (!value.isObject())
                return badBody("a batch entry is not an object");
            const QJsonObject entry = value.toObject();
            for (const auto &key :
                 {std::make_pair("resultId", QJsonValue::String), std::make_pair("correct", QJsonValue::Bool),
                  std::make_pair("instructorAnswer", QJsonValue::Bool)}) {
                if (auto fault = wrongType(entry, key.first, key.second, true))
                    return badBody(*fault);
            }
            if (auto fault = wrongType(entry, "best", QJsonValue::Bool, false))
                return badBody(*fault);
            const AnswerField answer = answerField(entry);
            if (!answer.error.empty())
                return badBody(answer.error);
            // The pointer stays good through the second pass: the lock is held and a batch adds no
            // result.
            Result *result = find(entry.value("resultId").toString().toStdString());
            if (!result || result->questionId != param(request, "questionid"))
                return refuse(404, "NOT_FOUND", "no such result: " + entry.value("resultId").toString().toStdString());
            targets.push_back(result);
        }
        QJsonArray documents;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            // targets was filled one per entry in order, so index i names the same pair in both. A
            // result named twice is written twice: updates grows by 2, the later entry's flags
            // stay, and each document shows the result as it was after its own entry.
            const QJsonObject entry = entries.at(static_cast<int>(i)).toObject();
            Result *result = targets[i];
            const AnswerField answer = answerField(entry);
            if (answer.present) {
                result->answer = answer.text;
                result->answerAsList = answer.asList;
            }
            result->correct = entry.value("correct").toBool();
            result->best = entry.value("best").toBool();
            result->instructorAnswer = entry.value("instructorAnswer").toBool();
            ++result->updates;
            documents.append(resultDocument(*result));
        }
        QJsonObject reply;
        reply.insert(QStringLiteral("results"), documents);
        return TestCloudReply::json(200, compact(reply));
    }

    // Marks the result as removed and keeps it, along with its instructorAnswer flag, so a
    // repeated removal is accepted again and result() still returns it.
    TestCloudReply removeInstructorAnswer(const TestCloudRequest &request)
    {
        if (auto refusal = checkDate(request))
            return *refusal;
        if (!request.body.empty())
            return badBody("the removal takes no body");
        Result *result = find(param(request, "resultid"));
        if (!result)
            return refuse(404, "NOT_FOUND", "no such result");
        if (!result->instructorAnswer)
            return badBody("not an instructor answer");
        result->removed = true;
        QJsonObject reply;
        reply.insert(QStringLiteral("resultId"), q(result->resultId));
        return TestCloudReply::json(200, compact(reply));
    }
};

TestCloudResults::TestCloudResults()
    : m_state(std::make_shared<State>())
{
}

void TestCloudResults::install(TestCloudRouter &router, TestCloudAuth &auth) const
{
    const std::shared_ptr<State> state = m_state;
    // Bodies come without a content type from the desktop client: any is taken.
    const TestCloudAuth::Policy bearer{TestCloudAuth::Bearer, true, {}};
    // Ties a log kind to a State member function. The lambda shares ownership of the state, so the
    // routes work after this object is gone.
    const auto handled = [state](Kind kind, TestCloudReply (State::*handler)(const TestCloudRequest &)) {
        return [state, kind, handler](const TestCloudRequest &request) {
            std::lock_guard lock(state->mutex);
            return state->record(kind, request, ((*state).*handler)(request));
        };
    };

    // "batch" also fits the :resultid segment of the next pattern; registered first, this route
    // comes ahead of it for a router that takes the first match.
    router.addRoute("PATCH", BATCH_UPDATE_PATCH, handled(Kind::Batch, &State::batch), bearer);
    router.addRoute("PATCH", UPDATE_RESULT_PATCH, handled(Kind::Update, &State::update), bearer);
    router.addRoute("POST", CREATE_RESULT_POST, handled(Kind::Create, &State::create), bearer);
    router.addRoute("POST", REMOVE_INSTRUCTOR_ANSWER_POST,
                    handled(Kind::RemoveInstructorAnswer, &State::removeInstructorAnswer), bearer);
    (void)auth;
}

std::optional<TestCloudResults::Result> TestCloudResults::result(const std::string &resultId) const
{
    std::lock_guard lock(m_state->mutex);
    if (const Result *found = m_state->find(resultId))
        return *found;
    return std::nullopt;
}

std::vector<std::string> TestCloudResults::resultIds() const
{
    std::lock_guard lock(m_state->mutex);
    std::vector<std::string> ids;
    for (const Result &result : m_state->results)
        ids.push_back(result.resultId);
    return ids;
}

std::vector<TestCloudResults::Received> TestCloudResults::received() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->received;
}

std::vector<TestCloudResults::Received> TestCloudResults::received(Kind kind) const
{
    std::lock_guard lock(m_state->mutex);
    std::vector<Received> list;
    std::copy_if(m_state->received.begin(), m_state->received.end(), std::back_inserter(list),
                 [kind](const Received &seen) { return seen.kind == kind; });
    return list;
}

// Empties the log alone; results, queued ids and the id counter stay.
void TestCloudResults::clearReceived()
{
    std::lock_guard lock(m_state->mutex);
    m_state->received.clear();
}

// Takes the result as given, without the route's checks. An empty id is filled by newId(), which
// takes a queued id if there is one; the id returned is the one stored.
std::string TestCloudResults::addResult(Result result)
{
    std::lock_guard lock(m_state->mutex);
    if (result.resultId.empty())
        result.resultId = m_state->newId();
    m_state->results.push_back(result);
    return result.resultId;
}

// Each queued entry is used once, by the next creation or by an addResult() call without an id.
void TestCloudResults::queueResultId(const std::string &resultId)
{
    std::lock_guard lock(m_state->mutex);
    m_state->nextIds.push_back(resultId);
}

} // namespace testcloud
