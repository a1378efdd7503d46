/*
 * Plays the two endpoints that take clicker votes: each route handler validates a posted batch,
 * and those that pass are recorded. Handlers and setters share one mutex-guarded state, so a
 * setting changed after install() applies to later requests. The text route checks a token inside
 * the body, while the batch route leaves credentials to its route policy, then applies the
 * refusals a test has set. A test follows accepted batches through the recorded lists, or through
 * a hook called for remote events.
 */
#include "support/testcloud/TestCloudClicker.h"

#include "support/testcloud/TestCloudJson.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <mutex>
#include <set>

namespace testcloud {

const char *const TestCloudClicker::CLICKER_SESSION_PROCESS_POST = "/pelvar/v1/clicker/session/process";
const char *const TestCloudClicker::REMOTE_BATCH_POST = "/v1/remote-batch";
const char *const TestCloudClicker::DEFAULT_UPLOAD_TOKEN = "Qx7cLk24Vt9RmB3";

// Held by a shared pointer that the route handlers copy, so an installed route keeps its data
// after the TestCloudClicker that installed it is destroyed.
struct TestCloudClicker::State
{
    mutable std::mutex mutex;
    std::string uploadToken = DEFAULT_UPLOAD_TOKEN;
    std::vector<TestCloudRequest> uploads;
    std::vector<TestCloudRequest> remoteBatches;
    std::function<void(const RemoteEvent &)> remoteEventHook;
    std::string refusedEventValue;
    std::string refusedBearerToken;
    std::string refusedActivity;
    std::vector<std::string> refusedRemotes;
    std::function<bool(std::size_t)> answerScript;
    // Number the next batch gets from the script; it does not advance while no script is set.
    std::size_t scriptedPosts = 0;
};

namespace {

// An absent key reads as undefined, which is not a string, so presence and type are tested at
// once. An empty string passes.
bool clickerAllStrings(const QJsonObject &object, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        if (!object.value(QLatin1String(key)).isString())
            return false;
    }
    return true;
}

// The text body's events: {"eventType", "eventTimestamp", "eventDataMessages": [{"label","value"}...]}.
bool clickerGatewayEventsWellFormed(const QJsonValue &events)
{
    if (!events.isArray())
        return false;
    for (const QJsonValue &value : events.toArray()) {
        // A number or text in place of an event converts to an empty object, then fails for want
        // of eventType.
        const QJsonObject event = value.toObject();
        if (!clickerAllStrings(event, {"eventType", "eventTimestamp"}) || !event.value("eventDataMessages").isArray())
            return false;
        for (const QJsonValue &message : event.value("eventDataMessages").toArray()) {
            const QJsonObject pair = message.toObject();
            // The isObject() test is needed because toObject() turns a number into an empty
            // object, and empty pairs are let through. So {} passes, while 5 and {"label": "A"}
            // are refused.
            if (!message.isObject() || (!pair.isEmpty() && !clickerAllStrings(pair, {"label", "value"})))
                return false;
        }
    }
    return true;
}

bool clickerRemoteEventsWellFormed(const QJsonValue &events)
{
    static const std::set<QString> kinds{"LOGIN_EVENT", "BUTTON_INPUT_EVENT", "TEXT_INPUT_EVENT", "OTHER_EVENT"};
    if (!events.isArray())
        return false;
    for (const QJsonValue &value : events.toArray()) {
        if (!value.isObject())
            return false;
        const QJsonObject event = value.toObject();
        if (event.isEmpty())
            continue; // an event kind the uploader does not convert
        if (!kinds.count(event.value("remoteEventType").toString()) || !event.value("eventTime").isString())
            return false;
    }
    return true;
}

} // namespace

TestCloudClicker::TestCloudClicker()
    : m_state(std::make_shared<State>())
{
}

void TestCloudClicker::install(TestCloudRouter &router, TestCloudAuth &auth) const
{
    const std::shared_ptr<State> state = m_state;
    // Registers the token as it stands now, so a custom one has to be set before install() to be
    // listed among the secrets.
    auth.addIssuedSecret(uploadToken());

    TestCloudAuth::Policy textPolicy;
    textPolicy.contentTypes = {"application/json"}; // also refuses a body that is not JSON
    router.addRoute(
        "POST", CLICKER_SESSION_PROCESS_POST,
        [state](const TestCloudRequest &request) {
            QJsonObject body;
            if (!parseObject(request.body, body))
                return badBody("body must be a JSON object");
            std::lock_guard lock(state->mutex);
            // Checked before the other members, so a wrong token gives 401 even when the rest of
            // the body is malformed.
            if (body.value("authToken").toString().toStdString() != state->uploadToken)
                return refuse(401, "UNAUTHORIZED", "unknown upload token");
            if (!clickerAllStrings(body, {"sessionId", "sessionOther", "sessionType"}))
                return badBody("sessionId, sessionOther and sessionType must be texts");
            // Comparing the two contains() results refuses a body with just one of the keys; with
            // neither, the second half is skipped and the body passes.
            if (body.contains("questionId") != body.contains("questionTypeId")
                || (body.contains("questionId") && !clickerAllStrings(body, {"questionId", "questionTypeId"})))
                return badBody("questionId and questionTypeId come together, as texts");
            if (!clickerGatewayEventsWellFormed(body.value("gatewayEvents")))
                return badBody("gatewayEvents malformed");
            state->uploads.push_back(request);
            QJsonObject reply;
            reply.insert("status", "processed");
            reply.insert("events", body.value("gatewayEvents").toArray().size());
            return TestCloudReply::json(200, compact(reply));
        },
        textPolicy);

    router.addRoute("POST", REMOTE_BATCH_POST,
                    [state](const TestCloudRequest &request) {
                        QJsonObject body;
                        if (!parseObject(request.body, body))
                            return badBody("body must be a JSON object");
                        if (!clickerAllStrings(body, {"courseId", "meetingId", "activityId", "attendanceId"}))
                            return badBody("courseId, meetingId, activityId and attendanceId must be texts");
                        if (!clickerRemoteEventsWellFormed(body.value("remoteEvents")))
                            return badBody("remoteEvents malformed");
                        // Copied under the lock but called after it is released: the mutex is not
                        // recursive, so a hook calling uploads() or a setter would otherwise
                        // deadlock.
                        std::function<void(const RemoteEvent &)> hook;
                        {
                            std::lock_guard lock(state->mutex);
                            // Malformed batches have already been turned away and use up no
                            // number. The post-increment hands the first batch 0, so a script
                            // returning post == 1 refuses just the second. A batch that a later
                            // rule refuses has still used its number. The script runs with the
                            // mutex held and must not call back into this object.
                            if (state->answerScript && state->answerScript(state->scriptedPosts++))
                                return badBody("the upload was refused");
                            if (!state->refusedBearerToken.empty()
                                && request.header("Authorization") == "Bearer " + state->refusedBearerToken)
                                return refuse(401, "UNAUTHORIZED", "the bearer token has expired");
                            if (!state->refusedActivity.empty()
                                && body.value("activityId").toString().toStdString() == state->refusedActivity)
                                return refuse(409, "CONFLICT", "the activity is closed");
                            // The guard matters: an event without a "value" reads as an empty
                            // string, which would match the empty default and refuse the batch.
                            if (!state->refusedEventValue.empty()) {
                                const QString refused = QString::fromStdString(state->refusedEventValue);
                                for (const QJsonValue &value : body.value("remoteEvents").toArray()) {
                                    if (value.toObject().value("value").toString() == refused)
                                        return badBody("remoteEvents malformed: an event's value is not allowed");
                                }
                            }
                            for (const QJsonValue &value : body.value("remoteEvents").toArray()) {
                                const std::string remote =
                                    value.toObject().value("remoteIdentifier").toString().toStdString();
                                // No guard is needed here, since an empty list matches nothing.
                                if (std::find(state->refusedRemotes.begin(), state->refusedRemotes.end(), remote)
                                    != state->refusedRemotes.end())
                                    return badBody("remoteEvents refused: a remote is not allowed");
                            }
                            // Recorded before the hook runs, so a hook that looks at
                            // remoteBatches() finds the batch it is being told about.
                            state->remoteBatches.push_back(request);
                            hook = state->remoteEventHook;
                        }
                        const QJsonArray events = body.value("remoteEvents").toArray();
                        for (const QJsonValue &value : events) {
                            const QJsonObject event = value.toObject();
                            // Empty events are not passed to the hook but do count in the reply:
                            // [{}, {...}] gives one call and "accepted": 2.
                            if (hook && !event.isEmpty())
                                hook({event.value("remoteEventType").toString().toStdString(),
                                      event.value("questionId").toString().toStdString(),
                                      event.value("remoteIdentifier").toString().toStdString(),
                                      event.value("value").toString().toStdString()});
                        }
                        QJsonObject reply;
                        reply.insert("accepted", events.size());
                        return TestCloudReply::json(200, compact(reply));
                    },
                    {TestCloudAuth::Bearer, true, {"application/json"}});
}

void TestCloudClicker::setUploadToken(const std::string &token)
{
    std::lock_guard lock(m_state->mutex);
    m_state->uploadToken = token;
}

std::string TestCloudClicker::uploadToken() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->uploadToken;
}

void TestCloudClicker::setRefusedBearerToken(const std::string &token)
{
    std::lock_guard lock(m_state->mutex);
    m_state->refusedBearerToken = token;
}

void TestCloudClicker::setRefusedActivity(const std::string &activityId)
{
    std::lock_guard lock(m_state->mutex);
    m_state->refusedActivity = activityId;
}

void TestCloudClicker::setRefusedRemotes(const std::vector<std::string> &remoteIdentifiers)
{
    std::lock_guard lock(m_state->mutex);
    m_state->refusedRemotes = remoteIdentifiers;
}

// Script and counter change under one lock, so no batch can meet the new script with a number left
// from the previous one.
void TestCloudClicker::setAnswerScript(std::function<bool(std::size_t post)> refuses)
{
    std::lock_guard lock(m_state->mutex);
    m_state->answerScript = std::move(refuses);
    m_state->scriptedPosts = 0;
}

void TestCloudClicker::setRefusedEventValue(const std::string &value)
{
    std::lock_guard lock(m_state->mutex);
    m_state->refusedEventValue = value;
}

// A batch whose handler has already copied the previous hook may still call it after this returns,
// so what that hook captured must live on until such requests are done.
void TestCloudClicker::setRemoteEventHook(std::function<void(const RemoteEvent &)> hook)
{
    std::lock_guard lock(m_state->mutex);
    m_state->remoteEventHook = std::move(hook);
}

// Returns a copy, which the caller can walk while the server thread appends further requests.
std::vector<TestCloudRequest> TestCloudClicker::uploads() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->uploads;
}

std::vector<TestCloudRequest> TestCloudClicker::remoteBatches() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->remoteBatches;
}

// Drops the recorded batches only; the token, the refusals, the hook and the script with its count
// stay as set.
void TestCloudClicker::clear()
{
    std::lock_guard lock(m_state->mutex);
    m_state->uploads.clear();
    m_state->remoteBatches.clear();
}

} // namespace testcloud
