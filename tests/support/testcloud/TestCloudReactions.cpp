/*
 * Plays the reactions service with in-memory state: an on/off flag and a count of clear requests
 * per meeting, plus one configuration. install() registers handlers that hold the shared state by
 * pointer, so they can outlive the object they were installed from. The instructor handlers check
 * role and date, then body or query, and touch the state last, under its mutex; a refused request
 * changes nothing. The demo and served configurations and the SVG pictures come from static
 * helpers that need no state.
 */
#include "support/testcloud/TestCloudReactions.h"
#include "support/testcloud/TestCloudJson.h"
#include "support/testcloud/TestCloudRequestChecks.h"

#include "support/testcloud/TestCloudMeeting.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QString>
#include <QUrl>

#include <cstdio>
#include <map>
#include <mutex>
#include <optional>

namespace testcloud {

const char *const TestCloudReactions::TURN_ON_POST = "/reactions/on";
const char *const TestCloudReactions::TURN_OFF_POST = "/reactions/off";
const char *const TestCloudReactions::CLEAR_POST = "/reactions/clear";
const char *const TestCloudReactions::CONFIG_GET = "/reactions/config";
const char *const TestCloudReactions::STATUS_GET = "/reactions/status";
const char *const TestCloudReactions::EMOJI_IMAGE_GET = "/reactions/emoji/:name";

// Each member is read and written with the mutex held. A meeting has no entry until it is first
// switched or cleared; readers take a missing entry as off or as zero clears.
struct TestCloudReactions::State
{
    mutable std::mutex mutex;
    Config config = TestCloudReactions::demoConfig();
    std::map<std::string, bool> active;     // meeting id -> reactions on
    std::map<std::string, int> clearCounts; // meeting id -> clear requests
    SwitchHook switchHook;
};

namespace {

// What every reactions route checks beyond the bearer token and client tag.
std::optional<TestCloudReply> checkInstructorRequest(const TestCloudRequest &request)
{
    // Exact, case-sensitive match of the value; a missing header reads as empty and is refused the
    // same way.
    if (request.header("Course-Role-Type") != "INSTRUCTOR")
        return refuse(403, "ROLE_REQUIRED", "Course-Role-Type must be INSTRUCTOR");
    return checkDate(request);
}

// The JSON object of a POST body; a refusal when it is none.
std::optional<TestCloudReply> readBody(const TestCloudRequest &request, QJsonObject &object)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(request.body), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return refuse(400, "BAD_BODY", "the body must be a JSON object");
    object = doc.object();
    return std::nullopt;
}

// A non-empty string member; a refusal when it is missing or of another type.
std::optional<TestCloudReply> readId(const QJsonObject &object, const char *key, std::string &value)
{
    const QJsonValue member = object.value(QLatin1String(key));
    // A missing key yields an undefined value, for which isString() is false, so this one test
    // covers absent, wrongly typed and empty.
    if (!member.isString() || member.toString().isEmpty())
        return refuse(400, "BAD_BODY", std::string(key) + " must be a non-empty string");
    value = member.toString().toStdString();
    return std::nullopt;
}

} // namespace

TestCloudReactions::TestCloudReactions()
    : m_state(std::make_shared<State>())
{
}

TestCloudReactions::Config TestCloudReactions::demoConfig()
{
    Config config;
    config.emojis = {
        {"thumbs_up", "https://cdn.example.test/reactions/thumbs_up.png"},
        {"confused", "https://cdn.example.test/reactions/confused.png"},
        {"clap", "https://cdn.example.test/reactions/clap.png"},
    };
    return config;
}

const std::vector<TestCloudReactions::ServedEmoji> &TestCloudReactions::servedEmojis()
{
    // Built once, at the first call, even when threads race for it; the returned reference stays
    // valid until program exit.
    static const std::vector<ServedEmoji> emojis = {
        {"{1F44D}", "thumbs-up", 0x00a0e0},
        {"{1F44F}", "clap", 0xe08000},
        {"{2753}", "question-mark", 0x20c040},
    };
    return emojis;
}

TestCloudReactions::Config TestCloudReactions::servedConfig(const std::string &baseUrl)
{
    Config config;
    for (const ServedEmoji &emoji : servedEmojis()) {
        std::string path = EMOJI_IMAGE_GET;
        path.replace(path.find(":name"), 5, emoji.name + ".svg");
        config.emojis.push_back({emoji.code, baseUrl + path});
    }
    return config;
}

std::string TestCloudReactions::emojiImage(const ServedEmoji &emoji)
{
    char colour[8];
    // The buffer fits exactly '#', six digits and the terminator. Masking to 24 bits keeps the
    // number within six digits, and the zero padding matters for 0x00a0e0, which becomes
    // "#00a0e0".
    std::snprintf(colour, sizeof colour, "#%06x", emoji.rgb & 0xffffffu);
    return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="25" height="30" viewBox="0 0 25 30">)")
           + R"(<circle cx="12.5" cy="15" r="12" fill=")" + colour + R"("/></svg>)";
}

// Replaces the earlier hook; an empty function switches the calls off. Handlers copy the hook at
// each switch, so one already copied may still run after this returns.
void TestCloudReactions::setSwitchHook(SwitchHook hook)
{
    std::lock_guard lock(m_state->mutex);
    m_state->switchHook = std::move(hook);
}

std::string TestCloudReactions::configDocument(const Config &config)
{
    QJsonArray emojis;
    for (const Emoji &emoji : config.emojis) {
        QJsonObject entry;
        entry.insert("code", q(emoji.code));
        entry.insert("url", q(emoji.url));
        emojis.append(entry);
    }
    QJsonObject reply;
    reply.insert("submissionPausePeriodMillis", qint64(config.submissionPausePeriodMillis));
    reply.insert("displayHoldPeriodMillis", qint64(config.displayHoldPeriodMillis));
    reply.insert("reactionsEmojis", emojis);
    return compact(reply);
}

std::string TestCloudReactions::statusDocument(bool active)
{
    QJsonObject reply;
    reply.insert("isReactionsActive", active);
    return compact(reply);
}

void TestCloudReactions::install(TestCloud &cloud) const
{
    const std::shared_ptr<State> state = m_state;
    const TestCloudAuth::Policy bearer{TestCloudAuth::Bearer, true, {"application/json"}};

    // Makes the handler for one direction, so on and off share their checks and differ in the
    // captured flag alone.
    const auto switchRoute = [state](bool turnOn) {
        return [state, turnOn](const TestCloudRequest &request) {
            if (auto refusal = checkInstructorRequest(request))
                return *refusal;
            QJsonObject body;
            if (auto refusal = readBody(request, body))
                return *refusal;
            std::string meetingId;
            std::string instructorId;
            if (auto refusal = readId(body, "meetingId", meetingId))
                return *refusal;
            if (auto refusal = readId(body, "instructorId", instructorId))
                return *refusal;
            // Compared after the body has been read because the id comes from it; authUserId is
            // the account the cloud found in the request's credentials.
            if (instructorId != request.authUserId)
                return refuse(403, "NOT_INSTRUCTOR", "instructorId is not the signed-in instructor");
            // Copied out under the lock and called after it is released: a hook that calls
            // isActive() or setActive() would otherwise wait on a mutex its own thread holds. The
            // state is already written by then, so the hook sees the new value.
            SwitchHook hook;
            {
                std::lock_guard lock(state->mutex);
                state->active[meetingId] = turnOn;
                hook = state->switchHook;
            }
            if (hook)
                hook(meetingId, turnOn);
            QJsonObject reply;
            reply.insert("meetingId", q(meetingId));
            reply.insert("isReactionsActive", turnOn);
            return TestCloudReply::json(200, compact(reply));
        };
    };
    cloud.addRoute("POST", TURN_ON_POST, switchRoute(true), bearer);
    cloud.addRoute("POST", TURN_OFF_POST, switchRoute(false), bearer);

    cloud.addRoute(
        "POST", CLEAR_POST,
        [state](const TestCloudRequest &request) {
            if (auto refusal = checkInstructorRequest(request))
                return *refusal;
            QJsonObject body;
            if (auto refusal = readBody(request, body))
                return *refusal;
            std::string meetingId;
            if (auto refusal = readId(body, "meetingId", meetingId))
                return *refusal;
            {
                std::lock_guard lock(state->mutex);
                // operator[] starts a new meeting at 0, so its first clear gives 1. The on/off
                // flag is not looked at, so a clear counts for a meeting that is off as well.
                ++state->clearCounts[meetingId];
            }
            QJsonObject reply;
            reply.insert("meetingId", q(meetingId));
            reply.insert("cleared", true);
            return TestCloudReply::json(200, compact(reply));
        },
        bearer);

    cloud.addRoute(
        "GET", CONFIG_GET,
        [state](const TestCloudRequest &request) {
            if (auto refusal = checkInstructorRequest(request))
                return *refusal;
            std::lock_guard lock(state->mutex);
            return TestCloudReply::json(200, configDocument(state->config));
        },
        bearer);

    cloud.addRoute("GET", EMOJI_IMAGE_GET, [](const TestCloudRequest &request) {
        for (const ServedEmoji &emoji : servedEmojis()) {
            // The name must carry the ".svg" ending that servedConfig() writes; "clap.svg"
            // matches, "clap" ends in the 404.
            if (request.params.count("name") && request.params.at("name") == emoji.name + ".svg") {
                TestCloudReply reply = TestCloudReply::text(200, emojiImage(emoji));
                // text() sets a plain-text type, which has to be replaced for the body to be taken
                // as a picture.
                reply.contentType = "image/svg+xml";
                return reply;
            }
        }
        return TestCloudReply::error(404, "no such picture");
    });

    cloud.addRoute(
        "GET", STATUS_GET,
        [state](const TestCloudRequest &request) {
            if (auto refusal = checkInstructorRequest(request))
                return *refusal;
            // queryItem() returns the value undecoded, so an id such as "a%2Fb" is decoded to
            // "a/b" here to match the key the switch handler took from JSON.
            const std::string meetingId =
                QUrl::fromPercentEncoding(QByteArray::fromStdString(request.queryItem("meetingId"))).toStdString();
            if (meetingId.empty())
                return refuse(400, "BAD_QUERY", "query item meetingId missing");
            std::lock_guard lock(state->mutex);
            const auto it = state->active.find(meetingId);
            return TestCloudReply::json(200, statusDocument(it != state->active.end() && it->second));
        },
        bearer);
}

void TestCloudReactions::setConfig(const Config &config)
{
    std::lock_guard lock(m_state->mutex);
    m_state->config = config;
}

TestCloudReactions::Config TestCloudReactions::config() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->config;
}

// Writes the flag directly: no switch hook is called, unlike a switch that arrives by request.
void TestCloudReactions::setActive(const std::string &meetingId, bool active)
{
    std::lock_guard lock(m_state->mutex);
    m_state->active[meetingId] = active;
}

bool TestCloudReactions::isActive(const std::string &meetingId) const
{
    std::lock_guard lock(m_state->mutex);
    const auto it = m_state->active.find(meetingId);
    return it != m_state->active.end() && it->second;
}

int TestCloudReactions::clearCount(const std::string &meetingId) const
{
    std::lock_guard lock(m_state->mutex);
    const auto it = m_state->clearCounts.find(meetingId);
    return it == m_state->clearCounts.end() ? 0 : it->second;
}

} // namespace testcloud
