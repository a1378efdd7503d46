/*
 * Answers a client's update check, first validating the client id, the content type and the body,
 * then choosing the reply. A queued reply goes first, then the fixed reply, then the scripted
 * release, and failing these the client's own version is reported back as supported. Scripted
 * answers are looked at only after validation, so a malformed check does not use up a queued one.
 * The setters and the route share one State under one mutex, and the route keeps that state alive.
 */
#include "support/testcloud/TestCloudUpdate.h"
#include "support/testcloud/TestCloudJson.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <deque>
#include <mutex>
#include <regex>

namespace testcloud {

const char *const TestCloudUpdate::CHECK_FOR_UPDATE_POST = "/v1/clients/:clientid/check-for-update";

const char *const TestCloudUpdate::KEY_OPERATING_SYSTEM = "operatingSystem";
const char *const TestCloudUpdate::KEY_UPDATE_CHECK_TYPE = "updateCheckType";
const char *const TestCloudUpdate::KEY_USER_ID = "userId";
const char *const TestCloudUpdate::KEY_USER_VERSION = "userVersion";

struct TestCloudUpdate::State
{
    mutable std::mutex mutex;
    std::string clientId;
    std::optional<Release> release;
    std::optional<TestCloudReply> reply;
    std::deque<TestCloudReply> queued;
};

namespace {

// Accepts lower-case hex digits only, so the same id written in capitals does not match.
const std::regex UUID_FORM("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
const QStringList OPERATING_SYSTEMS{QStringLiteral("MAC_OS"), QStringLiteral("WINDOWS"), QStringLiteral("WEB")};
const QStringList CHECK_TYPES{QStringLiteral("MANUAL"), QStringLiteral("LAUNCH")};

// The version the client reports; empty with `why` set when the body is not
// a well-formed check.
QString userVersionOf(const std::string &body, std::string &why)
{
    // An empty result can mark failure because a valid version always has at least five
    // characters: "5.2.1" is returned, while "5.2" returns empty with the reason in why.
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(body), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        why = "body is not a JSON object";
        return {};
    }
    const QJsonObject check = doc.object();
    // Runs before the required members are checked, so a misspelt "userversion" is reported as an
    // unknown member and not as a missing version.
    for (auto it = check.begin(); it != check.end(); ++it) {
        const QString key = it.key();
        if (key != QLatin1String(TestCloudUpdate::KEY_OPERATING_SYSTEM)
            && key != QLatin1String(TestCloudUpdate::KEY_UPDATE_CHECK_TYPE)
            && key != QLatin1String(TestCloudUpdate::KEY_USER_ID)
            && key != QLatin1String(TestCloudUpdate::KEY_USER_VERSION)) {
            why = "unknown member " + key.toStdString();
            return {};
        }
    }
    // toString() yields an empty string for an absent or non-text member, so both fail the lookup
    // just as an unknown name does. The comparison is case-sensitive.
    if (!OPERATING_SYSTEMS.contains(check.value(QLatin1String(TestCloudUpdate::KEY_OPERATING_SYSTEM)).toString())) {
        why = "operatingSystem missing or unknown";
        return {};
    }
    if (!CHECK_TYPES.contains(check.value(QLatin1String(TestCloudUpdate::KEY_UPDATE_CHECK_TYPE)).toString())) {
        why = "updateCheckType missing or unknown";
        return {};
    }
    const QJsonValue userId = check.value(QLatin1String(TestCloudUpdate::KEY_USER_ID));
    // Only an absent member is undefined. An explicit null is present but not text, so it is
    // rejected like a number or an empty string.
    if (!userId.isUndefined() && (!userId.isString() || userId.toString().isEmpty())) {
        why = "userId must be a non-empty text when present";
        return {};
    }
    // Compiled once, on first use. "10.0.3" fits; "10.0" and "10.0.3-beta" do not. The size of the
    // numbers is not limited.
    static const QRegularExpression versionForm(QStringLiteral("^[0-9]+\\.[0-9]+\\.[0-9]+$"));
    const QString version = check.value(QLatin1String(TestCloudUpdate::KEY_USER_VERSION)).toString();
    if (!versionForm.match(version).hasMatch()) {
        why = "userVersion must be three dot-separated numbers";
        return {};
    }
    return version;
}

} // namespace

// An empty id is allowed and makes the route accept any client id in UUID form.
TestCloudUpdate::TestCloudUpdate(const std::string &clientId)
    : m_state(std::make_shared<State>())
{
    m_state->clientId = clientId;
}

void TestCloudUpdate::install(TestCloudRouter &router, TestCloudAuth &) const
{
    // The handler captures the state and not this object, so later calls to the setters reach a
    // route that is already installed.
    const std::shared_ptr<State> state = m_state;
    // No credentials: the service is asked before anyone signs in.
    TestCloudAuth::Policy policy;
    policy.contentTypes = {"application/json"};
    router.addRoute(
        "POST", CHECK_FOR_UPDATE_POST,
        [state](const TestCloudRequest &request) {
            const std::string &clientId = request.params.at("clientid");
            {
                // This block must end before the lock below is taken, since the mutex is not
                // recursive. The body is parsed unlocked in between, so the reply follows whatever
                // script is set by the time of the second lock.
                std::lock_guard lock(state->mutex);
                // With no id configured, "123" gets 404 and a lower-case UUID passes; with one
                // configured, only that exact text passes, UUID or not.
                const bool known =
                    state->clientId.empty() ? std::regex_match(clientId, UUID_FORM) : clientId == state->clientId;
                if (!known)
                    return TestCloudReply::error(404, "unknown client");
            }
            // A request without the header gets its own 415 before the body is read.
            if (!request.hasHeader("Content-Type"))
                return TestCloudReply::error(415, "content type missing");
            std::string why;
            const QString userVersion = userVersionOf(request.body, why);
            if (userVersion.isEmpty())
                return TestCloudReply::error(400, why);

            std::lock_guard lock(state->mutex);
            // Each queued reply serves one check, in the order queued. With A and B queued and C
            // as the fixed reply, four checks get A, B, C, C.
            if (!state->queued.empty()) {
                // Moved out before pop_front, which destroys the element.
                TestCloudReply reply = std::move(state->queued.front());
                state->queued.pop_front();
                return reply;
            }
            if (state->reply)
                return *state->reply;
            Release release;
            if (state->release) {
                release = *state->release;
            } else {
                // With nothing scripted, a client that reports 5.2.1 is told that 5.2.1 is the
                // release, so it sees no newer version. The remaining fields keep the defaults of
                // Release.
                release.version = userVersion.toStdString();
                release.supportState = "SUPPORTED";
                release.updateCheckTypes = {"LAUNCH", "MANUAL"};
            }
            return TestCloudReply::json(200, detailsDocument(release));
        },
        policy);
}

void TestCloudUpdate::setClientId(const std::string &clientId)
{
    std::lock_guard lock(m_state->mutex);
    m_state->clientId = clientId;
}

std::string TestCloudUpdate::clientId() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->clientId;
}

// Has no visible effect while a fixed reply is set or queued replies remain, as both come first.
void TestCloudUpdate::setRelease(const Release &release)
{
    std::lock_guard lock(m_state->mutex);
    m_state->release = release;
}

// Stays in force for every later valid check until it is replaced or clearReplies is called.
void TestCloudUpdate::setReply(const TestCloudReply &reply)
{
    std::lock_guard lock(m_state->mutex);
    m_state->reply = reply;
}

void TestCloudUpdate::queueReply(const TestCloudReply &reply)
{
    std::lock_guard lock(m_state->mutex);
    m_state->queued.push_back(reply);
}

// Brings back the echo of the client's own version. The client id is kept, so the same clients are
// accepted as before.
void TestCloudUpdate::clearReplies()
{
    std::lock_guard lock(m_state->mutex);
    m_state->release.reset();
    m_state->reply.reset();
    m_state->queued.clear();
}

// Takes no lock, so the route can call it while holding the mutex. Members are written even when
// the release leaves them empty: an empty updateCheckTypes becomes [] and is not left out.
std::string TestCloudUpdate::detailsDocument(const Release &release)
{
    QJsonObject downloadUrls;
    downloadUrls.insert(QStringLiteral("MAC_OS"), q(release.macDownloadUrl));
    downloadUrls.insert(QStringLiteral("WEB"), q(release.webDownloadUrl));
    QJsonArray checkTypes;
    for (const std::string &type : release.updateCheckTypes)
        checkTypes.append(q(type));

    QJsonObject details;
    details.insert(QStringLiteral("downloadUrls"), downloadUrls);
    details.insert(QStringLiteral("version"), q(release.version));
    details.insert(QStringLiteral("released"), q(release.released));
    details.insert(QStringLiteral("supportState"), q(release.supportState));
    details.insert(QStringLiteral("updateCheckTypes"), checkTypes);
    details.insert(QStringLiteral("title"), q(release.title));
    details.insert(QStringLiteral("description"), q(release.description));
    details.insert(QStringLiteral("releaseNotesUrl"), q(release.releaseNotesUrl));
    // Everything sits one level down, under "details": a check answered by the fallback finds
    // "SUPPORTED" at details.supportState.
    QJsonObject document;
    document.insert(QStringLiteral("details"), details);
    return QJsonDocument(document).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace testcloud
