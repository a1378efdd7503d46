/*
 * Serves one web-socket route whose callbacks check the handshake, remember each opened socket and
 * record the pings and data frames that arrive. The methods that script or read the service work
 * on the same State, which the callbacks hold through a shared_ptr, so it outlives the object that
 * installed them. One mutex guards that state, and frames are sent or connections ended only after
 * it is released. The static message builders touch no state; their result is what a test hands to
 * pushBinary.
 */
#include "support/testcloud/TestCloudSessionSocket.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <mutex>

namespace testcloud {

const char *const TestCloudSessionSocket::JOIN_PATH = "/pelvar/v1/facilitator/session/join/:courseid:";

namespace {

const char WS_ACK_HEADER[] = "VELL-WS-ACK";
const char WS_ACK_VALUE[] = "false";
const char WS_VER_HEADER[] = "VELL-WS-VER";
const char WS_VER_VALUE[] = "4";

} // namespace

struct TestCloudSessionSocket::State
{
    mutable std::mutex mutex;
    // Asked at each ping of every connection: a hold set while a client
    // connects, or before it reconnects, cannot miss it.
    TestCloudWebSocket::PongRule pongRule;
    // Weak, so this list does not keep a finished connection alive; openClients drops the entries
    // that have expired or closed.
    std::vector<std::weak_ptr<TestCloudWebSocket>> clients;
    std::size_t taken = 0;
    // Counts only the refusals asked for through refuseHandshakes. A 401 for a bad signature or a
    // wrong header leaves it unchanged.
    std::size_t refused = 0;
    bool refuseHandshakes = false;
    std::vector<std::string> pings;
    // Raised when a ping arrives under Hold and not lowered when the rule changes later: two pings
    // under Hold, then one under Read, leave it at 2.
    std::size_t withheld = 0;
    std::vector<std::string> messages;

    // Open clients; the closed ones are forgotten. Caller holds the mutex.
    std::vector<std::shared_ptr<TestCloudWebSocket>> openClients()
    {
        std::vector<std::shared_ptr<TestCloudWebSocket>> open;
        std::vector<std::weak_ptr<TestCloudWebSocket>> kept;
        for (const auto &weak : clients) {
            // An entry can fail in two ways: the socket object is gone, or it still exists but is
            // no longer open. The shared_ptr put in the result keeps the socket alive after the
            // caller lets go of the mutex.
            if (auto client = weak.lock(); client && client->isOpen()) {
                open.push_back(client);
                kept.push_back(weak);
            }
        }
        clients.swap(kept);
        return open;
    }

    // Replaces mode and delay under one lock, so a ping sees a matching pair and no delay from an
    // earlier rule lingers.
    void setPongRule(TestCloudWebSocket::ReadMode mode, std::chrono::milliseconds delay)
    {
        std::lock_guard lock(mutex);
        pongRule = {mode, delay};
    }
};

TestCloudSessionSocket::TestCloudSessionSocket()
    : m_state(std::make_shared<State>())
{
}

void TestCloudSessionSocket::install(TestCloud &cloud) const
{
    // Captured as a pointer into the cloud that also receives the handler, so the callback depends
    // on that cloud still being alive.
    TestCloudAuth *auth = &cloud.auth();
    std::shared_ptr<State> state = m_state;
    TestCloudWebSocketHandler handler;
    // Returning a reply refuses the handshake; std::nullopt lets it go on.
    handler.handshake = [auth, state](TestCloudRequest &request) -> std::optional<TestCloudReply> {
        {
            // The scripted refusal comes before the credential check, so even a badly signed
            // handshake counts as refused while it is on. The inner block ends the lock before
            // auth is called.
            std::lock_guard lock(state->mutex);
            if (state->refuseHandshakes) {
                ++state->refused;
                return TestCloudReply::error(401, "the cloud refuses this client's session socket");
            }
        }
        TestCloudAuth::Policy policy;
        policy.schemes = TestCloudAuth::Signed;
        policy.clientTag = true;
        const TestCloudAuth::Verdict verdict = auth->check(request, policy);
        if (!verdict.ok())
            return TestCloudReply::error(401, verdict.reason);
        // Set only once the verdict is good, so a refused handshake leaves no user id from this
        // check.
        request.authUserId = verdict.userId;
        // The client adds the web-socket headers to its secure (wss) handshakes
        // only; when a plain one carries them they must be right as well.
        for (const auto &[name, value] :
             {std::pair{WS_ACK_HEADER, WS_ACK_VALUE}, std::pair{WS_VER_HEADER, WS_VER_VALUE}}) {
            // Over plain ws, a handshake with neither header passes, while one carrying
            // "VELL-WS-VER: 3" gets 401. Over TLS nothing is skipped, so both headers are
            // required. Each pair deduces to two const char pointers, which lets values of
            // different lengths share one list.
            if (!request.tls && !request.hasHeader(name))
                continue;
            if (request.header(name) != value)
                return TestCloudReply::error(401, std::string(name) + " missing or not " + value);
        }
        return std::nullopt;
    };
    // A connection is counted here, when its socket opens, and not when the handshake callback
    // lets it through.
    handler.opened = [state](const std::shared_ptr<TestCloudWebSocket> &socket, const TestCloudRequest &) {
        std::lock_guard lock(state->mutex);
        state->clients.push_back(socket);
        ++state->taken;
    };
    // The ping is recorded and the rule read under one lock, so pingCount and pongsWithheld agree
    // with each other. A delayed pong is not counted as withheld.
    handler.ping = [state](TestCloudWebSocket &, const std::string &payload) {
        std::lock_guard lock(state->mutex);
        state->pings.push_back(payload);
        if (state->pongRule.mode == TestCloudWebSocket::ReadMode::Hold)
            ++state->withheld;
        return std::optional(state->pongRule);
    };
    handler.message = [state](TestCloudWebSocket &, const std::string &payload, bool) {
        std::lock_guard lock(state->mutex);
        state->messages.push_back(payload);
    };
    cloud.addWebSocketRoute(JOIN_PATH, std::move(handler));
}

void TestCloudSessionSocket::answerPings()
{
    m_state->setPongRule(TestCloudWebSocket::ReadMode::Read, std::chrono::milliseconds(0));
}

void TestCloudSessionSocket::withholdPongs()
{
    m_state->setPongRule(TestCloudWebSocket::ReadMode::Hold, std::chrono::milliseconds(0));
}

void TestCloudSessionSocket::delayPongs(std::chrono::milliseconds delay)
{
    m_state->setPongRule(TestCloudWebSocket::ReadMode::Delay, delay);
}

// The open clients are collected under the mutex, but closed after it is released: the mutex is
// not recursive, so a callback run from within close would deadlock on it. The result counts the
// clients open when the list was taken, even if one goes away before its turn.
std::size_t TestCloudSessionSocket::closeClients(std::uint16_t code, const std::string &reason)
{
    std::vector<std::shared_ptr<TestCloudWebSocket>> open;
    {
        std::lock_guard lock(m_state->mutex);
        open = m_state->openClients();
    }
    for (const auto &client : open)
        client->close(code, reason);
    return open.size();
}

std::size_t TestCloudSessionSocket::dropClients()
{
    std::vector<std::shared_ptr<TestCloudWebSocket>> open;
    {
        std::lock_guard lock(m_state->mutex);
        open = m_state->openClients();
    }
    for (const auto &client : open)
        client->drop();
    return open.size();
}

// Works on a snapshot like closeClients, so a client that connects while the frames go out is not
// sent this one.
std::size_t TestCloudSessionSocket::pushBinary(const std::string &bytes)
{
    std::vector<std::shared_ptr<TestCloudWebSocket>> open;
    {
        std::lock_guard lock(m_state->mutex);
        open = m_state->openClients();
    }
    for (const auto &client : open)
        client->sendBinary(bytes);
    return open.size();
}

// Const for the caller, yet it prunes closed entries from the shared list; that compiles because
// constness does not reach through m_state.
std::size_t TestCloudSessionSocket::connectedClients() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->openClients().size();
}

void TestCloudSessionSocket::refuseHandshakes(bool refuse)
{
    std::lock_guard lock(m_state->mutex);
    m_state->refuseHandshakes = refuse;
}

std::size_t TestCloudSessionSocket::handshakesRefused() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->refused;
}

std::size_t TestCloudSessionSocket::connectionsTaken() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->taken;
}

std::size_t TestCloudSessionSocket::pingCount() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->pings.size();
}

std::size_t TestCloudSessionSocket::pongsWithheld() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->withheld;
}

std::vector<std::string> TestCloudSessionSocket::pingPayloads() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->pings;
}

std::vector<std::string> TestCloudSessionSocket::messagesReceived() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->messages;
}

// Resets the records only. The pong rule, the refusal switch and the client list stay, so with one
// client connected connectionsTaken() then gives 0 while connectedClients() still gives 1.
void TestCloudSessionSocket::clearCounts()
{
    std::lock_guard lock(m_state->mutex);
    m_state->pings.clear();
    m_state->withheld = 0;
    m_state->messages.clear();
    m_state->taken = 0;
    m_state->refused = 0;
}

// The 16-byte digest becomes 32 lower-case hex digits. The conversion goes by length, so zero
// bytes inside the input are hashed too.
std::string TestCloudSessionSocket::md5Hex(const std::string &bytes)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Md5).toHex().toStdString();
}

// The length and digest describe exactly the bytes appended after the blank line, so the body must
// not be reformatted afterwards. For the body {"userId":"u1"} Content-Length is 15; it counts
// bytes, so a two-byte UTF-8 character adds 2. Compact JSON escapes line breaks inside strings, so
// the first empty line is the end of the leader.
std::string TestCloudSessionSocket::message(const std::vector<std::string> &resources, const std::string &body)
{
    QJsonArray names;
    for (const std::string &name : resources)
        names.append(QString::fromStdString(name));
    QJsonObject leader;
    leader.insert(QStringLiteral("content-type"), QStringLiteral("text/json"));
    leader.insert(QStringLiteral("Content-Length"), qint64(body.size()));
    leader.insert(QStringLiteral("Content-MD5"), QString::fromStdString(md5Hex(body)));
    leader.insert(QStringLiteral("resource"), names);
    return QJsonDocument(leader).toJson(QJsonDocument::Compact).toStdString() + "\n\n" + body;
}

namespace {

// Takes the body by value to add the common members, then wraps it with kind as the only resource.
// An empty userId leaves the member out: session "s1" alone gives {"sessionId":"s1"}, and with
// user "u1" {"sessionId":"s1","userId":"u1"}.
std::string sessionSocketWebAppMessage(const char *kind, const std::string &sessionId, QJsonObject body,
                                       const std::string &userId = {})
{
    body.insert(QStringLiteral("sessionId"), QString::fromStdString(sessionId));
    if (!userId.empty())
        body.insert(QStringLiteral("userId"), QString::fromStdString(userId));
    return TestCloudSessionSocket::message({kind}, QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString());
}

} // namespace

// The type goes out as a JSON number with no range check. QJsonObject sorts its keys, so ("s1", 2,
// true) gives {"isAnonymous":true,"questionType":2,"sessionId":"s1"}.
std::string TestCloudSessionSocket::sessionQuestionEvent(const std::string &sessionId, int questionType,
                                                         bool isAnonymous)
{
    return sessionSocketWebAppMessage(
        "sessionQuestionEvent", sessionId,
        QJsonObject{{QStringLiteral("questionType"), questionType}, {QStringLiteral("isAnonymous"), isAnonymous}});
}

std::string TestCloudSessionSocket::sessionQuestionEndEvent(const std::string &sessionId, const std::string &userId)
{
    return sessionSocketWebAppMessage("sessionQuestionEndEvent", sessionId, QJsonObject(), userId);
}

// slideType is passed on as given; no list of known types is checked here.
std::string TestCloudSessionSocket::sessionSlideEvent(const std::string &sessionId, const std::string &slideType)
{
    return sessionSocketWebAppMessage("sessionSlideEvent", sessionId,
                                      QJsonObject{{QStringLiteral("slideType"), QString::fromStdString(slideType)}});
}

// The body does not say whether results are to be shown or hidden; it names just the session and,
// if given, the user.
std::string TestCloudSessionSocket::sessionToggleResultsEvent(const std::string &sessionId, const std::string &userId)
{
    return sessionSocketWebAppMessage("sessionToggleResultsEvent", sessionId, QJsonObject(), userId);
}

// createExitPoll is written even when false, so the receiver can tell a refusal from an absent
// member.
std::string TestCloudSessionSocket::sessionEndInstructorEvent(const std::string &sessionId, bool createExitPoll)
{
    return sessionSocketWebAppMessage("sessionEndInstructorEvent", sessionId,
                                      QJsonObject{{QStringLiteral("createExitPoll"), createExitPoll}});
}

} // namespace testcloud
