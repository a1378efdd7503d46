/*
 * Answers flag evaluations from a table of environments that tests fill through the setters. A
 * request passes a content-type check (415), a body check (400) and the key lookup (403) before it
 * gets its flags as a JSON object. The table and its mutex sit in one State, which this object and
 * the route's handler both hold, so a change made by a test shows in the next evaluation. The
 * table is read and changed only under that mutex.
 */
#include "support/testcloud/TestCloudFlags.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QString>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace testcloud {

const char *const TestCloudFlags::SERVICE_PATH = "/featureflags";
const char *const TestCloudFlags::FLAGS_POST = "/featureflags/flags";

const char *const TestCloudFlags::KEY_ENVIRONMENT = "key";
const char *const TestCloudFlags::KEY_NAMESPACES = "namespaces";
const char *const TestCloudFlags::KEY_PROPERTIES = "properties";

// The presence of a key in environments is what makes it known; its flag map may well be empty.
struct TestCloudFlags::State
{
    mutable std::mutex mutex;
    std::map<std::string, FlagValues> environments;
};

namespace {

// Compared with the result of mediaType(), so it has to be lower case and without parameters.
const char CONTENT_TYPE_ACCEPTED[] = "text/plain";

// Without it the browser hides the answer from the page, refusals included.
TestCloudReply allowingAnyOrigin(TestCloudReply reply)
{
    reply.headers.emplace_back("Access-Control-Allow-Origin", "*");
    return reply;
}

// Reduces a Content-Type value to its bare type: "Text/Plain; charset=UTF-8" becomes "text/plain".
// Without a semicolon find() gives npos and substr() keeps the whole text.
std::string mediaType(const std::string &contentType)
{
    std::string media = contentType.substr(0, contentType.find(';'));
    // The unsigned char parameter matters here and below: isspace() and tolower() are undefined
    // for the negative values a plain char can hold.
    media.erase(std::remove_if(media.begin(), media.end(), [](unsigned char c) { return std::isspace(c); }),
                media.end());
    std::transform(media.begin(), media.end(), media.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return media;
}

// True for an empty array, so a request may list no namespaces at all.
bool allStrings(const QJsonArray &array)
{
    return std::all_of(array.begin(), array.end(), [](const QJsonValue &v) { return v.isString(); });
}

bool allStrings(const QJsonObject &object)
{
    // Iterating a QJsonObject gives its values, so the test is on those and not on the names; an
    // empty object passes.
    return std::all_of(object.begin(), object.end(), [](const QJsonValue &v) { return v.isString(); });
}

// The environment key of a well-formed evaluation request; empty with `why`
// set otherwise.
std::string environmentKeyOf(const std::string &body, std::string &why)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(body), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        why = "body is not a JSON object";
        return {};
    }
    const QJsonObject request = doc.object();
    const QJsonValue key = request.value(QLatin1String(TestCloudFlags::KEY_ENVIRONMENT));
    const QJsonValue namespaces = request.value(QLatin1String(TestCloudFlags::KEY_NAMESPACES));
    const QJsonValue properties = request.value(QLatin1String(TestCloudFlags::KEY_PROPERTIES));
    // An empty key has to be refused here, because the caller takes an empty result as the sign of
    // failure.
    if (!key.isString() || key.toString().isEmpty()) {
        why = "environment key missing";
        return {};
    }
    if (!namespaces.isArray() || !allStrings(namespaces.toArray())) {
        why = "namespaces must be an array of texts";
        return {};
    }
    if (!properties.isObject() || !allStrings(properties.toObject())) {
        why = "properties must be an object of texts";
        return {};
    }
    return key.toString().toStdString();
}

} // namespace

TestCloudFlags::TestCloudFlags()
    : m_state(std::make_shared<State>())
{
}

void TestCloudFlags::install(TestCloudRouter &router, TestCloudAuth &) const
{
    const std::shared_ptr<State> state = m_state;
    router.addRoute("POST", FLAGS_POST, [state](const TestCloudRequest &request) {
        if (mediaType(request.header("Content-Type")) != CONTENT_TYPE_ACCEPTED)
            return allowingAnyOrigin(
                TestCloudReply::error(415, "content type not accepted: " + request.header("Content-Type")));
        std::string why;
        const std::string key = environmentKeyOf(request.body, why);
        if (key.empty())
            return allowingAnyOrigin(TestCloudReply::error(400, why));

        // Filled under the lock and turned into JSON after its release, so a setter waits for the
        // copy only.
        FlagValues values;
        {
            std::lock_guard lock(state->mutex);
            const auto it = state->environments.find(key);
            if (it == state->environments.end())
                return allowingAnyOrigin(TestCloudReply::error(403, "unknown environment key"));
            values = it->second;
        }
        // A known key without flags ends as {} with status 200, which sets it apart from the 403
        // of an unknown key.
        QJsonObject answer;
        for (const auto &flag : values)
            answer.insert(QString::fromStdString(flag.first), flag.second);
        return allowingAnyOrigin(
            TestCloudReply::json(200, QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString()));
    });
}

void TestCloudFlags::addEnvironment(const std::string &key)
{
    std::lock_guard lock(m_state->mutex);
    // operator[] adds an empty flag map for a new key and leaves the flags of a known one alone,
    // so a repeated call changes nothing.
    m_state->environments[key];
}

void TestCloudFlags::removeEnvironment(const std::string &key)
{
    std::lock_guard lock(m_state->mutex);
    // The flags go with the key: adding it again later starts with none. An unknown key is
    // ignored.
    m_state->environments.erase(key);
}

bool TestCloudFlags::hasEnvironment(const std::string &key) const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->environments.count(key) != 0;
}

std::vector<std::string> TestCloudFlags::environments() const
{
    std::lock_guard lock(m_state->mutex);
    std::vector<std::string> keys;
    // The map is ordered, so the keys come out sorted and not in the order they were added.
    for (const auto &entry : m_state->environments)
        keys.push_back(entry.first);
    return keys;
}

void TestCloudFlags::setFlag(const std::string &key, const std::string &flag, bool on)
{
    std::lock_guard lock(m_state->mutex);
    m_state->environments[key][flag] = on;
}

void TestCloudFlags::setFlags(const std::string &key, const FlagValues &values)
{
    std::lock_guard lock(m_state->mutex);
    m_state->environments[key] = values;
}

TestCloudFlags::FlagValues TestCloudFlags::flags(const std::string &key) const
{
    std::lock_guard lock(m_state->mutex);
    // find() and not operator[], which would make the key known just by asking. An unknown key and
    // a known key without flags both give an empty map; hasEnvironment() tells them apart.
    const auto it = m_state->environments.find(key);
    return it == m_state->environments.end() ? FlagValues() : it->second;
}

} // namespace testcloud
