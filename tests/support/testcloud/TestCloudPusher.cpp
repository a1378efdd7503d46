/*
 * Plays the push service on the test cloud: a WebSocket endpoint with subscriptions, the routes
 * that sign channel authorisations and name the cluster, and the signed HTTP call that publishes
 * events. A client connects and is given a socket id, has that id and a channel name signed by the
 * authorisation route, and subscribes with the result, which is recomputed here from the same
 * secret. Published events then go to the open connections that list the channel. Everything lives
 * in one `State`, shared by copies and route handlers; its mutex guards the changing fields and is
 * released before anything is sent on a socket. Changes that a test may wait for are announced
 * through `changed`.
 */
#include "support/testcloud/TestCloudPusher.h"
#include "support/testcloud/TestCloudWait.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMessageAuthenticationCode>

#include <openssl/crypto.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <regex>

namespace testcloud {

// The names after the colons here and in `TRIGGER_PATH` are the keys that `opened` and
// `triggerApi` look up in `request.params`.
const char *const TestCloudPusher::APP_PATH = "/app/:key";
const char *const TestCloudPusher::TRIGGER_PATH = "/apps/:appid/events";
const char *const TestCloudPusher::MEETING_AUTH_PATH = "/v1/websockets/authenticate-pusher-channel";
const char *const TestCloudPusher::PROXY_AUTH_PATH = "/authproxy/pusher/channel/connect";
const char *const TestCloudPusher::CLUSTER_PATH = "/v1/settings/pusher-cluster-primary/value";
const char *const TestCloudPusher::DOMAIN = "pusher.localhost";

namespace {

constexpr int PROTOCOL_VERSION = 7;
// Error codes of the protocol: 4001 application unknown, 4007 protocol
// version not served; 4009 is the code a client is refused a channel with.
constexpr std::uint16_t ERROR_APP_UNKNOWN = 4001;
constexpr std::uint16_t ERROR_PROTOCOL = 4007;
// Sent as "status" inside the subscription error event, not as the status of an HTTP reply.
constexpr int AUTH_ERROR_STATUS = 401;
// The trigger API refuses signatures whose timestamp is further off than this.
constexpr std::chrono::seconds TRIGGER_CLOCK_SKEW{600};

const char FORM_CONTENT_TYPE[] = "application/x-www-form-urlencoded";
// "12.34" passes; "12" and "12.34:x" do not. Keeping colons out of the id means the signed text
// "<socket id>:<channel>" has one reading.
const std::regex SOCKET_ID_FORM(R"(^[0-9]+\.[0-9]+$)");

// Lowercase hex. Qt takes the message first and the key second, the reverse of this function's
// parameters.
std::string hmacSha256Hex(const std::string &secret, const std::string &text)
{
    return QMessageAuthenticationCode::hash(QByteArray::fromStdString(text), QByteArray::fromStdString(secret),
                                            QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

std::string md5Hex(const std::string &bytes)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Md5).toHex().toStdString();
}

// The lengths are compared first because `CRYPTO_memcmp` reads the same number of bytes from both.
// Its running time does not depend on where the contents differ.
bool sameSecret(const std::string &a, const std::string &b)
{
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// A JSON string literal: quotes, backslashes and control characters escaped;
// other bytes (UTF-8 included) go unchanged.
std::string jsonString(const std::string &text)
{
    static const char HEX[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        // Where `char` is signed, UTF-8 bytes are negative and would pass for control characters
        // below; the unsigned copy prevents that.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (u < 0x20) {
                out += "\\u00";
                out += HEX[u >> 4];
                out += HEX[u & 0xf];
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

// {"event":..,"channel":..,"data":..}; `data` is JSON text, put in as it is.
std::string frame(const std::string &event, const std::string &channel, const std::string &data)
{
    // An empty `channel` leaves the member out, as for events that concern the connection itself.
    // Because `data` is not escaped here, callers wanting a JSON string must pass it through
    // `jsonString` first.
    std::string out = "{\"event\":" + jsonString(event);
    if (!channel.empty())
        out += ",\"channel\":" + jsonString(channel);
    return out + ",\"data\":" + data + "}";
}

std::string errorFrame(std::uint16_t code, const std::string &message)
{
    // Code 0 stands for "no code" and is written as null. Here "data" is an object, whereas the
    // connection and channel events carry it as a string.
    return frame("pusher:error", {},
                 "{\"code\":" + (code ? std::to_string(code) : std::string("null"))
                     + ",\"message\":" + jsonString(message) + "}");
}

std::string formDecoded(const std::string &text)
{
    return percentDecoded(text, true);
}

// "a=1&b=2" as decoded pairs, in order.
std::vector<std::pair<std::string, std::string>> formItems(const std::string &text)
{
    std::vector<std::pair<std::string, std::string>> items;
    std::size_t start = 0;
    // `<=` lets the pass at the very end of the text run; `find` then yields npos, `min` turns it
    // into the size, and `start` moves past the end to finish the loop. "a=1&&b" gives ("a", "1")
    // and ("b", ""), since empty items are skipped.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('&', start), text.size());
        const std::string item = text.substr(start, end - start);
        if (!item.empty()) {
            // Split at the first "=" and decoded afterwards, so "a=1=2" has the value "1=2" and an
            // encoded "%26" or "%3D" cannot act as a separator.
            const auto eq = item.find('=');
            items.emplace_back(formDecoded(item.substr(0, eq)),
                               eq == std::string::npos ? std::string() : formDecoded(item.substr(eq + 1)));
        }
        start = end + 1;
    }
    return items;
}

std::optional<std::string> itemValue(const std::vector<std::pair<std::string, std::string>> &items,
                                     const std::string &name)
{
    // The first item of that name wins. An item with an empty value is still found, unlike a
    // missing one.
    for (const auto &[key, value] : items) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

// The text to publish as event data. A string is returned bare, without quotes, because `trigger`
// quotes the whole text again; objects and arrays become compact JSON.
std::string compact(const QJsonValue &value)
{
    if (value.isString())
        return value.toString().toStdString();
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact).toStdString();
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact).toStdString();
    // Scalars: serialised as the single element of an array, brackets taken off.
    const std::string wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
    return wrapped.substr(1, wrapped.size() - 2);
}

} // namespace

// The state behind all copies and handlers. Methods that take the mutex themselves must not be
// called with it held, as it is not recursive.
struct TestCloudPusher::State
{
    explicit State(Options o)
        : options(std::move(o))
        , random(std::random_device{}())
    {
    }

    struct Connection
    {
        // Weak, so that this table does not keep a socket alive; `sockets` has to lock it and skip
        // those that are gone.
        std::weak_ptr<TestCloudWebSocket> socket;
        std::string socketId;
        std::vector<std::string> channels;
        // Set by `goSilent` and not reset: later messages are ignored and the sends to clients
        // pass the connection over.
        bool silent = false;
    };

    // Constant after construction, hence read without the mutex.
    const Options options;
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::mt19937_64 random;
    std::map<std::uint64_t, Connection> connections; // open ones, by connection id
    // Needed beside the map, which sorts by id; `opened` and `closed` must change the two
    // together.
    std::vector<std::uint64_t> order;                // connection ids in the order taken
    // Counts refused connections as well, whereas `socketIds` gains an entry only for accepted
    // ones. Neither shrinks when a connection closes.
    std::size_t taken = 0;
    std::vector<std::string> socketIds;
    std::vector<std::string> frames;
    std::vector<std::uint16_t> closeCodes;
    std::size_t pings = 0;
    bool withholdPongs = false;
    // How many of the next authorisation requests are still to be refused.
    int authRefusals = 0;
    std::size_t authRequests = 0;
    // Replies handed out once each, oldest first, ahead of the regular cluster reply.
    std::deque<std::string> clusterBodies;

    // Caller holds the mutex.
    std::string newSocketId()
    {
        // Both parts are plain decimal numbers from 1 up, so the result fits `SOCKET_ID_FORM`, for
        // example "51.7020". The generator changes with each draw, which is why the mutex is
        // needed.
        std::uniform_int_distribution<std::uint32_t> part(1, 999999999);
        return std::to_string(part(random)) + "." + std::to_string(part(random));
    }

    // Open sockets whose connection passes the filter, silent ones left out
    // unless asked for; caller holds the mutex.
    template <class Filter>
    std::vector<std::shared_ptr<TestCloudWebSocket>> sockets(Filter filter, bool withSilent = false) const
    {
        std::vector<std::shared_ptr<TestCloudWebSocket>> out;
        for (const std::uint64_t id : order) {
            const auto it = connections.find(id);
            if (it == connections.end() || (it->second.silent && !withSilent) || !filter(it->second))
                continue;
            // The shared pointers returned keep the sockets alive after the caller gives up the
            // mutex, so it can send without holding it.
            if (auto socket = it->second.socket.lock(); socket && socket->isOpen())
                out.push_back(std::move(socket));
        }
        return out;
    }

    // Waits, keeping the Qt events of the application thread flowing, until
    // the condition (evaluated under the mutex) holds or the time is up.
    template <class Condition>
    bool waitFor(Condition condition, std::chrono::milliseconds timeout) const
    {
        // A steady clock, so that a change of the system time neither shortens nor stretches the
        // wait.
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        const bool pumpEvents = waitPumpsEvents();
        for (;;) {
            {
                std::unique_lock lock(mutex);
                // Tested before the deadline, so a timeout of zero still reports a condition that
                // already holds. The condition runs with the mutex held and must not lock it
                // again.
                if (condition())
                    return true;
                const auto now = std::chrono::steady_clock::now();
                if (now >= deadline)
                    return false;
                // When events are pumped, the wait is cut into slices, because the client under
                // test may need this thread's event loop to make the awaited change. Otherwise a
                // single wait runs to the deadline and the notifications wake it.
                const auto until = pumpEvents ? std::min(deadline, now + PUMP_SLICE) : deadline;
                if (changed.wait_until(lock, until, condition))
                    return true;
            }
            // Outside the lock's block: code run by these events may call back into this object
            // and take the mutex.
            if (pumpEvents)
                QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
    }

    void opened(const std::shared_ptr<TestCloudWebSocket> &socket, const TestCloudRequest &request);
    void message(TestCloudWebSocket &socket, const std::string &payload);
    void subscribe(TestCloudWebSocket &socket, const QJsonObject &data);
    void closed(TestCloudWebSocket &socket);

    TestCloudReply authorise(TestCloudAuth &auth, const TestCloudRequest &request);
    TestCloudReply cluster();
    TestCloudReply triggerApi(const TestCloudRequest &request);
    std::size_t trigger(const std::string &channel, const std::string &event, const std::string &data,
                        const std::string &exceptSocketId);
};

void TestCloudPusher::State::opened(const std::shared_ptr<TestCloudWebSocket> &socket, const TestCloudRequest &request)
{
    // Refusals come as the protocol sends them: an error event, then the close.
    std::uint16_t refusal = 0;
    std::string reason;
    const auto key = request.params.find("key");
    // The key is tested before the protocol version, so a client with both wrong is told 4001.
    if (key == request.params.end() || key->second != options.key) {
        refusal = ERROR_APP_UNKNOWN;
        reason = "Could not find app by key";
    } else if (formDecoded(request.queryItem("protocol")) != std::to_string(PROTOCOL_VERSION)) {
        refusal = ERROR_PROTOCOL;
        reason = "Unsupported protocol version";
    }

    std::string socketId;
    {
        std::lock_guard lock(mutex);
        ++taken;
        if (!refusal) {
            socketId = newSocketId();
            socketIds.push_back(socketId);
            // Entered in the table before the greeting is sent, so that a client subscribing as
            // soon as it has its socket id is found by `subscribe`. A refused connection gets no
            // entry.
            connections[socket->connectionId()] = {socket, socketId, {}};
            order.push_back(socket->connectionId());
        }
    }
    changed.notify_all();

    if (refusal) {
        socket->sendText(errorFrame(refusal, reason));
        socket->close(refusal, reason);
        return;
    }
    // "data" is JSON text inside a JSON string, so it is escaped twice: the client sees
    // "data":"{\"socket_id\":\"51.7020\",...}" and has to parse it a second time.
    const std::string established = "{\"socket_id\":" + jsonString(socketId)
                                    + ",\"activity_timeout\":" + std::to_string(options.activityTimeoutSeconds) + "}";
    socket->sendText(frame("pusher:connection_established", {}, jsonString(established)));
}

void TestCloudPusher::State::message(TestCloudWebSocket &socket, const std::string &payload)
{
    {
        std::lock_guard lock(mutex);
        // Read just before the connection went silent: it is never answered.
        if (const auto it = connections.find(socket.connectionId()); it != connections.end() && it->second.silent)
            return;
        // Recorded before parsing, so malformed text also shows up in `framesReceived`.
        frames.push_back(payload);
    }
    changed.notify_all();

    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(payload), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()
        || !document.object().value("event").isString()) {
        socket.sendText(errorFrame(0, "Malformed message: a JSON object with an \"event\" string expected"));
        return;
    }
    const QJsonObject object = document.object();
    const std::string event = object.value("event").toString().toStdString();
    // "data" is an object, or its text as a JSON string.
    QJsonObject data = object.value("data").toObject();
    // `toObject` gives an empty object for a string, so the text form is parsed separately. Text
    // that is not a JSON object leaves `data` empty, and a subscription then fails for want of a
    // channel.
    if (object.value("data").isString())
        data = QJsonDocument::fromJson(object.value("data").toString().toUtf8()).object();

    if (event == "pusher:ping") {
        bool answer = false;
        {
            std::lock_guard lock(mutex);
            // Counted even when the pong is withheld, so a test can see that the client kept
            // asking.
            ++pings;
            answer = !withholdPongs;
        }
        changed.notify_all();
        if (answer)
            socket.sendText(frame("pusher:pong", {}, "{}"));
    } else if (event == "pusher:subscribe") {
        subscribe(socket, data);
    } else if (event == "pusher:unsubscribe") {
        const std::string channel = data.value("channel").toString().toStdString();
        std::lock_guard lock(mutex);
        if (auto it = connections.find(socket.connectionId()); it != connections.end()) {
            auto &channels = it->second.channels;
            // Unsubscribing gets no reply, and a channel that was not subscribed changes nothing.
            channels.erase(std::remove(channels.begin(), channels.end(), channel), channels.end());
        }
    }
    // Anything else (client events included) is only recorded.
}

// Checks the signature between two short locks: the first fetches the socket id, the second
// records the channel. For id "51.7020" and channel "private-a" the expected value is the key, a
// colon and the HMAC of "51.7020:private-a", the same text that `authorise` signs. Channels
// without the "private-" or "presence-" prefix need no signature.
void TestCloudPusher::State::subscribe(TestCloudWebSocket &socket, const QJsonObject &data)
{
    const std::string channel = data.value("channel").toString().toStdString();
    const std::string auth = data.value("auth").toString().toStdString();
    std::string socketId;
    {
        std::lock_guard lock(mutex);
        const auto it = connections.find(socket.connectionId());
        if (it != connections.end())
            socketId = it->second.socketId;
    }
    auto refuse = [&](const std::string &why) {
        socket.sendText(frame("pusher:subscription_error", channel,
                              "{\"type\":\"AuthError\",\"error\":" + jsonString(why)
                                  + ",\"status\":" + std::to_string(AUTH_ERROR_STATUS) + "}"));
    };
    // An empty socket id means that the connection has already left the table.
    if (channel.empty() || socketId.empty())
        return refuse("No channel to subscribe");
    if (channel.rfind("presence-", 0) == 0)
        return refuse("Presence channels are not served here");
    if (channel.rfind("private-", 0) == 0) {
        const std::string expected = options.key + ":" + hmacSha256Hex(options.secret, socketId + ":" + channel);
        if (auth.empty() || !sameSecret(auth, expected))
            return refuse("Invalid signature for channel " + channel);
    }
    {
        std::lock_guard lock(mutex);
        // Looked up again, since the connection may have closed while the mutex was free.
        auto it = connections.find(socket.connectionId());
        if (it == connections.end())
            return;
        auto &channels = it->second.channels;
        // A repeated subscription is confirmed again but stored once, so `subscribedChannels` does
        // not list it twice for this connection.
        if (std::find(channels.begin(), channels.end(), channel) == channels.end())
            channels.push_back(channel);
    }
    changed.notify_all();
    // Sent after the channel is stored, so an event triggered once the client has seen the
    // confirmation finds it subscribed.
    socket.sendText(frame("pusher_internal:subscription_succeeded", channel, jsonString("{}")));
}

void TestCloudPusher::State::closed(TestCloudWebSocket &socket)
{
    {
        std::lock_guard lock(mutex);
        // Only the live entries go; `socketIds`, `frames` and the counters stay as a record until
        // `clearCounts`.
        connections.erase(socket.connectionId());
        order.erase(std::remove(order.begin(), order.end(), socket.connectionId()), order.end());
    }
    changed.notify_all();
}

// Signs a channel for a socket id. The request is counted first, then a pending refusal is used
// up, and only then are the token, content type and form items checked. After `refuseAuth(2)` the
// next two requests get 403 whatever they contain, and the third is judged on its merits.
TestCloudReply TestCloudPusher::State::authorise(TestCloudAuth &auth, const TestCloudRequest &request)
{
    {
        std::lock_guard lock(mutex);
        ++authRequests;
        if (authRefusals > 0) {
            --authRefusals;
            changed.notify_all();
            return TestCloudReply::error(403, "channel authorisation refused");
        }
    }
    changed.notify_all();

    TestCloudAuth::Policy policy;
    policy.schemes = TestCloudAuth::Bearer;
    policy.clientTag = true;
    policy.contentTypes = {FORM_CONTENT_TYPE};
    const TestCloudAuth::Verdict verdict = auth.check(request, policy);
    if (!verdict.ok())
        return TestCloudReply::error(verdict.status, verdict.reason);
    const auto items = formItems(request.body);
    const auto socketId = itemValue(items, "socket_id");
    const auto channel = itemValue(items, "channel_name");
    if (!socketId || !channel || channel->empty())
        return TestCloudReply::error(400, "socket_id and channel_name are required");
    // Only the form of the id is checked, not whether such a connection is open. An id that does
    // not belong to the subscribing connection fails later, in `subscribe`, where the signature
    // does not match.
    if (!std::regex_match(*socketId, SOCKET_ID_FORM))
        return TestCloudReply::error(400, "invalid socket_id");
    const std::string mac = hmacSha256Hex(options.secret, *socketId + ":" + *channel);
    // Channel authorisations must not reach a log: the end-of-suite scan looks for them.
    auth.addIssuedSecret(mac);
    return TestCloudReply::json(200, "{\"auth\":" + jsonString(options.key + ":" + mac) + "}");
}

TestCloudReply TestCloudPusher::State::cluster()
{
    std::lock_guard lock(mutex);
    // After `queueClusterBody(x, 2)` two requests get `x` unchanged, even if it is not valid JSON,
    // and the third gets the regular key and cluster.
    if (!clusterBodies.empty()) {
        std::string body = std::move(clusterBodies.front());
        clusterBodies.pop_front();
        return TestCloudReply::json(200, std::move(body));
    }
    return TestCloudReply::json(200, "{\"key\":" + jsonString(options.key)
                                         + ",\"cluster\":" + jsonString(options.cluster) + "}");
}

// Verifies a signed publish request and passes its event on. The signature covers the method, path
// and query but not the body directly; the body is bound to it through the "body_md5" item.
// Signature failures are 401, and only a request that passes has its JSON examined, with 400 for a
// bad one.
TestCloudReply TestCloudPusher::State::triggerApi(const TestCloudRequest &request)
{
    const auto appId = request.params.find("appid");
    if (appId == request.params.end() || appId->second != options.appId)
        return TestCloudReply::error(404, "Unknown app");

    // The signed query: every item but the signature, sorted by name, decoded.
    auto items = formItems(request.query);
    const auto signature = itemValue(items, "auth_signature");
    const auto authKey = itemValue(items, "auth_key");
    const auto timestamp = itemValue(items, "auth_timestamp");
    const auto version = itemValue(items, "auth_version");
    const auto bodyMd5 = itemValue(items, "body_md5");
    if (!signature || !authKey || !timestamp || !version)
        return TestCloudReply::error(401, "auth_key, auth_timestamp, auth_version and auth_signature are required");
    if (*authKey != options.key)
        return TestCloudReply::error(401, "Unknown auth_key");
    if (*version != "1.0")
        return TestCloudReply::error(401, "auth_version must be 1.0");
    char *end = nullptr;
    const long long seconds = std::strtoll(timestamp->c_str(), &end, 10);
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    // The empty text is tested by itself because `strtoll` would leave `end` at its terminator and
    // pass the second test; "12x" is caught by that one. An offset of 600 seconds either way is
    // accepted, 601 is not.
    if (timestamp->empty() || *end != '\0'
        || std::chrono::abs(now - std::chrono::seconds(seconds)) > TRIGGER_CLOCK_SKEW)
        return TestCloudReply::error(401, "Timestamp expired");
    // An empty body needs no digest, though it is refused further down as not being a JSON object.
    if (!request.body.empty() && (!bodyMd5 || *bodyMd5 != md5Hex(request.body)))
        return TestCloudReply::error(401, "body_md5 does not match the body");

    // The values read above are copies, so removing and reordering items does not affect them.
    items.erase(
        std::remove_if(items.begin(), items.end(), [](const auto &item) { return item.first == "auth_signature"; }),
        items.end());
    // Lowercased before sorting, because the case of a name can change its place in the order and
    // so the signed text.
    for (auto &item : items)
        std::transform(item.first.begin(), item.first.end(), item.first.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
    std::sort(items.begin(), items.end());
    std::string signedQuery;
    for (const auto &[key, value] : items)
        signedQuery += (signedQuery.empty() ? "" : "&") + key + "=" + value;
    // Three parts joined by newlines, such as "POST", "/apps/1/events" and
    // "auth_key=k&auth_timestamp=100&auth_version=1.0&body_md5=...". The values stand decoded, so
    // a client that signs the percent-encoded form gets a different result.
    const std::string expected =
        hmacSha256Hex(options.secret, request.method + "\n" + request.path + "\n" + signedQuery);
    if (!sameSecret(*signature, expected))
        return TestCloudReply::error(401, "Invalid signature");

    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(request.body), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return TestCloudReply::error(400, "the body must be a JSON object");
    const QJsonObject body = document.object();
    const std::string name = body.value("name").toString().toStdString();
    if (name.empty())
        return TestCloudReply::error(400, "\"name\" is required");
    std::vector<std::string> channels;
    // The list is checked in full before anything is sent, so one bad name stops the whole event.
    // A "channels" array takes precedence: if it is empty, "channel" is not consulted.
    if (body.value("channels").isArray()) {
        for (const QJsonValue &channel : body.value("channels").toArray()) {
            if (!channel.isString() || channel.toString().isEmpty())
                return TestCloudReply::error(400, "\"channels\" must hold channel names");
            channels.push_back(channel.toString().toStdString());
        }
    } else if (body.value("channel").isString()) {
        channels.push_back(body.value("channel").toString().toStdString());
    }
    if (channels.empty())
        return TestCloudReply::error(400, "\"channels\" or \"channel\" is required");
    const std::string data = compact(body.value("data"));
    const std::string except = body.value("socket_id").toString().toStdString();
    // A client subscribed to two of the channels gets the event twice, once per channel. The reply
    // is 200 even if nobody is subscribed.
    for (const std::string &channel : channels)
        trigger(channel, name, data, except);
    return TestCloudReply::json(200, "{}");
}

// Sends an event to the open, non-silent subscribers and returns how many sockets it was sent to,
// not how many clients have read it. The receivers are picked under the mutex and written to after
// it is released.
std::size_t TestCloudPusher::State::trigger(const std::string &channel, const std::string &event,
                                            const std::string &data, const std::string &exceptSocketId)
{
    std::vector<std::shared_ptr<TestCloudWebSocket>> targets;
    {
        std::lock_guard lock(mutex);
        targets = sockets([&](const Connection &c) {
            // Lets a publisher leave out its own connection. An empty `exceptSocketId` excludes
            // nobody, since registered connections have non-empty ids.
            return c.socketId != exceptSocketId
                   && std::find(c.channels.begin(), c.channels.end(), channel) != c.channels.end();
        });
    }
    // The data text is quoted as a string whatever it holds: {"a":1} travels as
    // "data":"{\"a\":1}".
    const std::string text = frame(event, channel, jsonString(data));
    for (const auto &socket : targets)
        socket->sendText(text);
    return targets.size();
}

TestCloudPusher::TestCloudPusher()
    : TestCloudPusher(Options())
{
}

TestCloudPusher::TestCloudPusher(Options options)
    : m_state(std::make_shared<State>(std::move(options)))
{
}

// Registers the socket endpoint and the HTTP routes. The handlers share ownership of the state, so
// they keep working after this object is gone. The cloud's `auth` is captured as a plain pointer
// and has to exist for as long as the authorisation routes are served.
void TestCloudPusher::install(TestCloud &cloud) const
{
    std::shared_ptr<State> state = m_state;
    TestCloudAuth *auth = &cloud.auth();
    auth->addIssuedSecret(m_state->options.secret);

    TestCloudWebSocketHandler handler;
    handler.opened = [state](const std::shared_ptr<TestCloudWebSocket> &socket, const TestCloudRequest &request) {
        state->opened(socket, request);
    };
    handler.message = [state](TestCloudWebSocket &socket, const std::string &payload, bool binary) {
        // Binary messages are only recorded; they are not parsed as protocol events and get no
        // answer.
        if (binary) {
            std::lock_guard lock(state->mutex);
            state->frames.push_back(payload);
            return;
        }
        state->message(socket, payload);
    };
    // Notes the code the client sent; the connection leaves the table in the `closed` handler.
    handler.closeReceived = [state](TestCloudWebSocket &, std::uint16_t code, const std::string &) {
        {
            std::lock_guard lock(state->mutex);
            state->closeCodes.push_back(code);
        }
        state->changed.notify_all();
    };
    handler.closed = [state](TestCloudWebSocket &socket) { state->closed(socket); };
    cloud.addWebSocketRoute(APP_PATH, std::move(handler));

    // Checked in the handler, so that refused requests are counted too.
    for (const char *path : {MEETING_AUTH_PATH, PROXY_AUTH_PATH}) {
        cloud.addRoute("POST", path,
                       [state, auth](const TestCloudRequest &request) { return state->authorise(*auth, request); });
    }
    cloud.addRoute("GET", CLUSTER_PATH, [state](const TestCloudRequest &) { return state->cluster(); },
                   {TestCloudAuth::Bearer, true, {}});
    // No bearer token is asked for, as `triggerApi` checks the signature in the query itself.
    cloud.addRoute("POST", TRIGGER_PATH,
                   [state](const TestCloudRequest &request) { return state->triggerApi(request); },
                   {TestCloudAuth::NoAuth, false, {"application/json"}});
}

const TestCloudPusher::Options &TestCloudPusher::options() const
{
    return m_state->options;
}

std::string TestCloudPusher::authFor(const std::string &socketId, const std::string &channel) const
{
    // The same value a client gets from the authorisation routes, computed without a request: it
    // is not counted and uses up no refusal.
    return m_state->options.key + ":" + hmacSha256Hex(m_state->options.secret, socketId + ":" + channel);
}

std::size_t TestCloudPusher::connectedClients() const
{
    std::lock_guard lock(m_state->mutex);
    // Silent connections are included here because they are still open, unlike in the sending
    // methods.
    return m_state->sockets([](const State::Connection &) { return true; }, true).size();
}

std::size_t TestCloudPusher::connectionsTaken() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->taken;
}

std::vector<std::string> TestCloudPusher::socketIds() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->socketIds;
}

bool TestCloudPusher::waitForConnections(std::size_t taken, std::chrono::milliseconds timeout) const
{
    State &s = *m_state;
    // Refused connections count too, and `clearCounts` sets the number back, so `taken` is meant
    // since the last clearing.
    return s.waitFor([&s, taken] { return s.taken >= taken; }, timeout);
}

std::vector<std::string> TestCloudPusher::subscribedChannels() const
{
    std::lock_guard lock(m_state->mutex);
    std::vector<std::string> out;
    // Goes through the connections in the order they were taken; a channel held by two of them
    // appears twice.
    for (const std::uint64_t id : m_state->order) {
        const auto it = m_state->connections.find(id);
        if (it != m_state->connections.end())
            out.insert(out.end(), it->second.channels.begin(), it->second.channels.end());
    }
    return out;
}

bool TestCloudPusher::waitForSubscription(const std::string &channel, std::chrono::milliseconds timeout) const
{
    State &s = *m_state;
    return s.waitFor(
        [&s, &channel] {
            for (const auto &entry : s.connections) {
                // A connection made silent keeps its channels but receives no events, so it does
                // not satisfy the wait; a new connection has to subscribe.
                if (entry.second.silent)
                    continue;
                const auto &channels = entry.second.channels;
                if (std::find(channels.begin(), channels.end(), channel) != channels.end())
                    return true;
            }
            return false;
        },
        timeout);
}

std::vector<std::string> TestCloudPusher::framesReceived() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->frames;
}

std::vector<std::uint16_t> TestCloudPusher::closeCodesReceived() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->closeCodes;
}

std::size_t TestCloudPusher::pusherPingsReceived() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->pings;
}

std::size_t TestCloudPusher::trigger(const std::string &channel, const std::string &event, const std::string &data)
{
    return m_state->trigger(channel, event, data, {});
}

std::size_t TestCloudPusher::sendRaw(const std::string &frameText)
{
    // The text goes out as given, with no framing or check, so malformed frames can be sent as
    // well.
    std::vector<std::shared_ptr<TestCloudWebSocket>> targets;
    {
        std::lock_guard lock(m_state->mutex);
        targets = m_state->sockets([](const State::Connection &) { return true; });
    }
    for (const auto &socket : targets)
        socket->sendText(frameText);
    return targets.size();
}

void TestCloudPusher::withholdPongs(bool withhold)
{
    std::lock_guard lock(m_state->mutex);
    m_state->withholdPongs = withhold;
}

// Makes the present connections look dead without closing them: nothing more is answered or sent,
// and their sockets stop reading. Connections taken later behave normally.
std::size_t TestCloudPusher::goSilent()
{
    std::vector<std::shared_ptr<TestCloudWebSocket>> targets;
    {
        std::lock_guard lock(m_state->mutex);
        // Collected before the flags are set, because `sockets` leaves silent connections out. A
        // second call therefore returns 0 unless new clients have connected.
        targets = m_state->sockets([](const State::Connection &) { return true; });
        for (auto &entry : m_state->connections)
            entry.second.silent = true;
    }
    for (const auto &socket : targets)
        socket->setReadMode(TestCloudWebSocket::ReadMode::Hold);
    return targets.size();
}

std::size_t TestCloudPusher::closeClients(std::uint16_t code, const std::string &reason)
{
    std::vector<std::shared_ptr<TestCloudWebSocket>> targets;
    {
        std::lock_guard lock(m_state->mutex);
        // Silent connections are passed over, here and in `dropClients`, so they stay as they are.
        targets = m_state->sockets([](const State::Connection &) { return true; });
    }
    for (const auto &socket : targets)
        socket->close(code, reason);
    return targets.size();
}

std::size_t TestCloudPusher::dropClients()
{
    std::vector<std::shared_ptr<TestCloudWebSocket>> targets;
    {
        std::lock_guard lock(m_state->mutex);
        targets = m_state->sockets([](const State::Connection &) { return true; });
    }
    // Ends the connections through `drop` with no code or reason, in contrast to `closeClients`.
    for (const auto &socket : targets)
        socket->drop();
    return targets.size();
}

void TestCloudPusher::refuseAuth(int count)
{
    std::lock_guard lock(m_state->mutex);
    // Replaces the number still pending rather than adding to it; zero or a negative count cancels
    // the refusals.
    m_state->authRefusals = std::max(0, count);
}

void TestCloudPusher::queueClusterBody(const std::string &body, int count)
{
    std::lock_guard lock(m_state->mutex);
    // Adds behind bodies already queued; a count of zero or less adds none.
    for (int i = 0; i < count; ++i)
        m_state->clusterBodies.push_back(body);
}

std::size_t TestCloudPusher::authRequests() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->authRequests;
}

// Clears what has been recorded, not how the service behaves: open connections with their
// subscriptions, pending refusals, queued cluster bodies and withheld pongs all remain.
void TestCloudPusher::clearCounts()
{
    std::lock_guard lock(m_state->mutex);
    m_state->taken = 0;
    m_state->socketIds.clear();
    m_state->frames.clear();
    m_state->closeCodes.clear();
    m_state->pings = 0;
    m_state->authRequests = 0;
}

} // namespace testcloud
