// The REST core against the loopback cloud: the sign-in exchange as the cloud
// sees it (it verifies the API key, the client tag and every signature), the
// reply transitions of the login machine, and asynchronous requests.

#include "api/clsVellConnectionManager.h"
#include "config/QuorixVariables.h"
#include "support/FakeMainWindow.h"
#include "support/LogCapture.h"
#include "support/QtText.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloud.h"
#include "support/testcloud/TestCloudSignIn.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QNetworkProxy>
#include <QTest>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace {

using VCM = clsVellConnectionManager;
using testcloud::TestCloud;
using testcloud::TestCloudAuth;
using testcloud::TestCloudFault;
using testcloud::TestCloudReply;
using testcloud::TestCloudRequest;
using testcloud::TestCloudSignIn;
using namespace std::chrono_literals;

// Replies the REST core has taken from its manager (handled or dropped).
int repliesSeen(const LogCapture &log)
{
    // Each reply is counted by one of two log lines, whether it was handled or dropped. This gives
    // the tests something to wait for when a reply causes no signal. The capture must exist before
    // the request is sent: an exchange of two replies counts 2 only if both fall within it.
    int n = 0;
    for (const QString &line : log.lines()) {
        if (line.contains(QStringLiteral("Reply finished, length:"))
            || line.contains(QStringLiteral("Dropping a reply of an earlier sign-in")))
            ++n;
    }
    return n;
}

// One cloud and one REST core, with every signal recorded in order.
struct Rig
{
    // The order matters: the cloud must be started before its base URL is read, and g_apiUrl is
    // set before the manager is built. The result of start() is kept in started, because an ASSERT
    // cannot be used in a constructor; newRig() checks it.
    Rig()
    {
        started = cloud.start();
        VCM::g_apiUrl = q(cloud.baseUrl());
        manager = std::make_unique<VCM>(&variables);
        // The cloud is told which client tag to expect, taken from the same constant that the
        // manager's requests are later compared with.
        cloud.auth().setExpectedClientTag(VCM::VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER.toStdString());
        ada = cloud.auth().instructor();
        VCM *m = manager.get();
        // The lambdas hold this, so a Rig must stay where it was built; the fixture keeps it
        // behind a unique_ptr. Each event is a name, then a blank and its values, which is the
        // form eventNames() relies on.
        QObject::connect(m, &VCM::gotUserId, [this](const QString &id) { events << "gotUserId " + id; });
        QObject::connect(m, &VCM::gotSecretKey, [this](const QString &key) { events << "gotSecretKey " + key; });
        QObject::connect(m, &VCM::on_receivedUserProfile, [this](const QString &id, const QJsonDocument &profile) {
            events << "profile " + id + ' ' + profile.object().value("email").toString();
        });
        QObject::connect(m, &VCM::asyncRequestComplete, [this](const QJsonDocument &doc) {
            // A null document gets a name of its own, so a reply body that was not JSON can be
            // told from one that was.
            events << (doc.isNull() ? QStringLiteral("asyncNull")
                                    : "async " + QString::fromUtf8(doc.toJson(QJsonDocument::Compact)));
        });
    }

    QStringList eventNames() const
    {
        // Keeps the text before the first blank, so "profile 12 mail" becomes "profile". An entry
        // without a blank, such as asyncNull, stays whole.
        QStringList names;
        for (const QString &e : events)
            names << e.section(QLatin1Char(' '), 0, 0);
        return names;
    }

    // Signed in from the saved credentials, nothing outstanding.
    bool signInAutomatically()
    {
        // Starting with a user id and secret key skips the login token and auto-login steps, so
        // just the profile request goes out. The wait runs the event loop, which the reply needs
        // in order to arrive.
        manager->advanceToAuthState(q(ada.userId), q(ada.secretKey));
        return QTest::qWaitFor([this] { return manager->state() == VCM::STATE_AUTHENTICATED; }, kWaitMs);
    }

    TestCloud cloud;
    bool started = false;
    // The manager receives the address of this object. It is declared before the manager and
    // therefore destroyed after it.
    QuorixVariables variables;
    std::unique_ptr<VCM> manager;
    TestCloudAuth::Account ada;
    QStringList events;
};

// The manager's settings and the main window pointer are static and shared by the whole process.
// SetUp saves the settings before changing them and TearDown puts them back, so no test passes its
// values on to the next.
class ConnectionManagerCloud : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Requests to the loopback cloud must go out directly, whatever proxy the machine running
        // the test has configured.
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        m_savedBranch = VCM::BRANCH_SELECTION;
        m_savedApiUrl = VCM::g_apiUrl;
        m_savedAuthproxyUrl = VCM::g_authproxyUrl;
        m_savedApiKey = VCM::AUTH_APIKEY;
        VCM::BRANCH_SELECTION = 0;
        VCM::g_authproxyUrl.clear();
        VCM::AUTH_APIKEY = QString::fromLatin1(TestCloudAuth::DEFAULT_API_KEY);
        // The returned word is recorded behind the name of each main window call. It tells whether
        // the profile had already been announced at that moment, which is how a test checks the
        // order of a call and a signal.
        m_mainWindow.annotate = [this] {
            return m_rig && m_rig->eventNames().contains("profile") ? "after" : "before";
        };
        IMainWindow::g_singleton = &m_mainWindow;
    }

    void TearDown() override
    {
        // The rig goes first, so its manager no longer exists when the main window pointer is
        // cleared and the static settings change back.
        m_rig.reset();
        IMainWindow::g_singleton = nullptr;
        VCM::BRANCH_SELECTION = m_savedBranch;
        VCM::g_apiUrl = m_savedApiUrl;
        VCM::g_authproxyUrl = m_savedAuthproxyUrl;
        VCM::AUTH_APIKEY = m_savedApiKey;
    }

    Rig &newRig()
    {
        // The old rig is destroyed before the new one is built, and the recorded calls are cleared
        // in between, so nothing the old manager did counts for the new one. References returned
        // earlier become invalid here.
        m_rig.reset();
        m_mainWindow.calls.clear();
        m_rig = std::make_unique<Rig>();
        // EXPECT is used because an ASSERT needs a function returning void, while this one returns
        // a reference.
        EXPECT_TRUE(m_rig->started) << m_rig->cloud.lastError();
        return *m_rig;
    }

    FakeMainWindow m_mainWindow;
    std::unique_ptr<Rig> m_rig;

private:
    int m_savedBranch = 0;
    QString m_savedApiUrl;
    QString m_savedAuthproxyUrl;
    QString m_savedApiKey;
};

QUrl createAutologinTokenUrl()
{
    // The tests call this after newRig(), whose Rig constructor has by then pointed g_apiUrl at
    // the current cloud.
    return VCM::StdznVellAPIUrl(VCM::ACCOUNT_API_CREATE_AUTOLOGIN_TOKEN_POST, false, false);
}

TEST_F(ConnectionManagerCloud, LoginTokenRunsTheWholeExchangeAcceptedByTheCloud)
{
    Rig &rig = newRig();
    const QString userId = q(rig.ada.userId);
    LogCapture log;
    // Set before the token is handed over, so the request is already pending when the sign-in
    // completes and follows as the fourth step.
    rig.manager->setPostAuthAsyncRequest(createAutologinTokenUrl(), QStringLiteral("POST"));
    rig.manager->onLoginTokenChanged(q(rig.ada.loginToken));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.events.size() >= 4; }, kWaitMs))
        << rig.events.join('\n').toStdString();

    // The cloud makes up the web token during the exchange, so the expected text of the last event
    // can be built only after the exchange has finished.
    const std::vector<std::string> webTokens = rig.cloud.auth().autologinTokens();
    ASSERT_EQ(webTokens.size(), 1u);
    EXPECT_EQ(rig.events, QStringList({"gotUserId " + userId, "gotSecretKey " + q(rig.ada.secretKey),
                                       "profile " + userId + ' ' + q(rig.ada.email),
                                       "async {\"token\":\"" + q(webTokens[0]) + "\"}"}));
    EXPECT_EQ(rig.manager->state(), VCM::STATE_AUTHENTICATED);
    EXPECT_TRUE(rig.manager->stateStack().isEmpty());
    // The pending address is empty again, which shows that the request was taken from its slot
    // when it was sent.
    EXPECT_TRUE(rig.manager->postAuthRequestUrl().isEmpty());
    // The word "before" shows that the main window is called ahead of the profile signal, not
    // after it.
    EXPECT_EQ(m_mainWindow.calls, QStringList{"checkAndShowOptionalUpdateNotificationAfterLogin before"});
    EXPECT_EQ(m_mainWindow.lastProfile.object().value("email").toString(), q(rig.ada.email));

    const std::vector<TestCloudRequest> seen = rig.cloud.requests();
    // This must be an ASSERT: the loop below uses the index of each seen request for routes as
    // well, which has exactly four entries.
    ASSERT_EQ(seen.size(), 4u);
    const std::vector<std::string> routes = {std::string("GET ") + TestCloudSignIn::AUTOLOGIN_TOKEN_GET,
                                             std::string("POST ") + TestCloudSignIn::AUTOLOGIN_POST,
                                             std::string("GET ") + TestCloudSignIn::PROFILE_GET,
                                             std::string("POST ") + TestCloudSignIn::CREATE_AUTOLOGIN_TOKEN_POST};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(routes[i]);
        EXPECT_EQ(seen[i].route, routes[i]);
        EXPECT_EQ(seen[i].replyStatus, 200);
        EXPECT_EQ(seen[i].header("Client-Tag"), VCM::VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER.toStdString());
    }

    // The login token travels in the path, with the API key and no signature.
    EXPECT_EQ(seen[0].path, "/vell/lti/v1/account/autologintoken/" + rig.ada.loginToken);
    // The key's trailing blank is optional white space on the wire.
    EXPECT_EQ(seen[0].header("Authorization") + ' ', "ApiKey " + std::string(TestCloudAuth::DEFAULT_API_KEY));
    EXPECT_FALSE(seen[0].hasHeader("Date"));
    EXPECT_TRUE(seen[0].body.empty());

    // The whole first reply goes back, indented.
    EXPECT_EQ(seen[1].header("Content-Type"), "application/json; charset=UTF-8");
    EXPECT_FALSE(seen[1].hasHeader("Date"));
    const QJsonObject sent = QJsonDocument::fromJson(QByteArray::fromStdString(seen[1].body)).object();
    EXPECT_EQ(sent.value("userId").toString(), userId);
    // This member comes from the cloud's first reply and not from the test, so finding it here
    // shows that the reply was returned with more than the user id.
    EXPECT_TRUE(sent.contains(TestCloudSignIn::KEY_EXCHANGE));
    // A line feed, four blanks and a quote occur in Qt's indented JSON output; the compact form
    // would have no line feed.
    EXPECT_NE(seen[1].body.find("\n    \""), std::string::npos);

    // Signed: the cloud recomputes each signature from the secret it issued.
    for (std::size_t i : {std::size_t(2), std::size_t(3)}) {
        // Even the profile GET carries the two bytes of an empty object as its body, hence the
        // Content-Length of 2.
        EXPECT_EQ(seen[i].body, "{}");
        EXPECT_EQ(seen[i].header("Content-Type"), "application/json");
        EXPECT_EQ(seen[i].header("Content-Length"), "2");
        EXPECT_EQ(rig.cloud.auth().checkSigned(seen[i]).userId, rig.ada.userId);
    }
    EXPECT_EQ(seen[2].method, "GET");

    // Nothing the cloud issued, nor any credential sent to it, reached the log.
    std::vector<std::string> secrets = rig.cloud.auth().issuedSecrets();
    // The credential is what follows the first blank of the Authorization header: "ApiKey K" gives
    // "K". The scheme name is left out because it is no secret and may well appear in a log.
    for (const TestCloudRequest &r : seen)
        secrets.push_back(r.header("Authorization").substr(r.header("Authorization").find(' ') + 1));
    for (const std::string &secret : secrets) {
        // Pieces shorter than 12 characters are skipped, since they could occur in unrelated log
        // text by chance.
        if (secret.size() >= 12) {
            EXPECT_FALSE(log.anyContains(q(secret))) << "leaked: " << secret;
        }
    }
}

TEST_F(ConnectionManagerCloud, ASignInLogsNeitherTheInstructorsNameNorTheirEmail)
{
    Rig &rig = newRig();
    const TestCloudAuth::Account zelda =
        rig.cloud.auth().addAccount("zelda.q7@school-test.invalid", "Zelphine", "Quartermaine");
    // Typed capture puts the message type in front of each line, which is why the texts expected
    // below begin with "debug" and "info".
    LogCapture log(LogCapture::Typed);
    rig.manager->setPostAuthAsyncRequest(createAutologinTokenUrl(), QStringLiteral("POST"));
    rig.manager->onLoginTokenChanged(q(zelda.loginToken));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.eventNames().contains("async"); }, kWaitMs))
        << rig.events.join('\n').toStdString();
    // Shows that the address really passed through the manager. Without this, its absence from the
    // log would prove nothing.
    ASSERT_TRUE(rig.events.contains("profile " + q(zelda.userId) + ' ' + q(zelda.email)));

    // Debug lines included: the profile is described by its members, the
    // sign-in by the record id.
    EXPECT_TRUE(log.anyContains(QStringLiteral("debug Profile: 5 members: ")));
    EXPECT_TRUE(log.anyContains("info Completed user authentication for user " + q(zelda.userId)));
    // The part before the @ is searched for separately, so an address logged without its domain is
    // found as well.
    for (const std::string &personal : {zelda.email, std::string("zelda.q7"), zelda.firstName, zelda.lastName}) {
        EXPECT_FALSE(log.anyContains(q(personal))) << "logged: " << personal;
    }
}

TEST_F(ConnectionManagerCloud, AutomaticSignInSendsThePostCompletionRequestThenTheProfile)
{
    Rig &rig = newRig();
    // With a request address given, the call sends that request at once and returns the waiting
    // state STATE_HSM_BASE. The state to resume is left on the stack, and the profile is fetched
    // after the reply has popped it.
    EXPECT_EQ(rig.manager->advanceToAuthState(q(rig.ada.userId), q(rig.ada.secretKey), createAutologinTokenUrl(),
                                              QStringLiteral("POST")),
              VCM::STATE_HSM_BASE);
    EXPECT_EQ(rig.manager->stateStack(), QList<int>{VCM::STATE_SECRET_KEY_RECEIVED});
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.manager->state() == VCM::STATE_AUTHENTICATED; }, kWaitMs));

    // No gotUserId or gotSecretKey appears, because both values were supplied by the caller and
    // not read from a reply.
    EXPECT_EQ(rig.eventNames(), QStringList({"async", "profile"}));
    const std::vector<TestCloudRequest> seen = rig.cloud.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].route, std::string("POST ") + TestCloudSignIn::CREATE_AUTOLOGIN_TOKEN_POST);
    EXPECT_EQ(seen[1].route, std::string("GET ") + TestCloudSignIn::PROFILE_GET);
    EXPECT_EQ(seen[0].replyStatus, 200);
    EXPECT_EQ(seen[1].replyStatus, 200);
}

TEST_F(ConnectionManagerCloud, TheCloudRefusesAWrongSecretKeyOrApiKey)
{
    {
        Rig &rig = newRig();
        LogCapture log;
        // A fresh random id takes the place of the issued secret, so the user is known to the
        // cloud but the signature does not match.
        rig.manager->advanceToAuthState(q(rig.ada.userId), q(TestCloudAuth::newUuid()));
        // A refused reply raises no signal and leaves the state as it was, so the log is the only
        // sign here that the reply has been processed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return repliesSeen(log) == 1; }, kWaitMs));
        const auto seen = rig.cloud.requests();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].replyStatus, 401);
        EXPECT_EQ(rig.manager->state(), VCM::STATE_ATTEMPT_USER_PROFILE);
        EXPECT_TRUE(rig.events.isEmpty());
    }
    {
        // Replaced before newRig(), so the key is wrong from the manager's first request on.
        // TearDown restores the saved key.
        VCM::AUTH_APIKEY = QStringLiteral("FFFFFFFFFFFFFFFFFFFFFFFFFFFFF ");
        Rig &rig = newRig();
        LogCapture log;
        rig.manager->onLoginTokenChanged(q(rig.ada.loginToken));
        ASSERT_TRUE(QTest::qWaitFor([&] { return repliesSeen(log) == 1; }, kWaitMs));
        EXPECT_EQ(rig.cloud.requests().at(0).replyStatus, 401);
        EXPECT_EQ(rig.manager->state(), VCM::STATE_LOGIN_TOKEN_RECEIVED);
        EXPECT_TRUE(rig.events.isEmpty());
    }
}

// Where the machine waits when the reply arrives.
enum class From { LoginToken, AutoLogin, Profile, Async };

// One row of the transition table. The names use the numeric states: 1 waits for the login token
// reply, 3 for auto-login, 6 for the profile, 8 is signed in, 100 waits for an asynchronous reply
// and -1 is the error state.
struct SignInReplyCase
{
    const char *name;
    From from;
    std::optional<TestCloudReply> reply; // replaces the route's own answer
    // Applied to the same route as reply. When both are empty, the cloud's own handler answers.
    std::optional<TestCloudFault> fault;
    bool tls = false; // the cloud's TLS port, whose CA the application does not trust
    bool shortTimeout = false;
    bool resetInFlight = false;
    // Counted from the start of the case, including the replies needed to reach the tested state.
    // An auto-login row has 2: the login token reply and then the auto-login reply. A dropped
    // reply counts too.
    int replies = 1; // replies the REST core takes in the case
    int state = 0;
    // The states still to be resumed. A refused asynchronous request leaves STATE_AUTHENTICATED
    // here, because only an accepted reply pops it.
    QList<int> stack;
    QStringList events;
    // Null means that the row expects no particular log line; the check is then skipped.
    const char *logged = nullptr;
    const char *asyncPath = "/pelvar/v1/echo";
};

// Contains the auto-login-token path, so the reply must carry "token".
const char *const kAsyncAutologinPath = "/vell/lti/v1/account/autologintoken/abc/more";

TEST_F(ConnectionManagerCloud, ReplyTransitions)
{
    const auto json = [](const char *body) { return TestCloudReply::json(200, body); };
    // clang-format off
    const std::vector<SignInReplyCase> cases = {
        {"0/1 -> 2: user id read, auto-login sent", From::LoginToken, {}, {}, false, false, false, 1,
         VCM::STATE_ATTEMPT_AUTOLOGIN, {}, {"gotUserId"}},
        {"1 -> 2 -> -1: no userId", From::LoginToken, json(R"({"user":"x"})"), {}, false, false, false, 1,
         VCM::STATE_ERROR, {}, {}, "userId is undefined:"},
        {"1 -> 2 -> -1: body not JSON, no document", From::LoginToken, TestCloudReply::text(200, "<html>"), {}, false,
         false, false, 1, VCM::STATE_ERROR, {}, {}, "No JSON reply received"},
        {"1 stays: 401", From::LoginToken, {}, TestCloudFault::withStatus(401), false, false, false, 1,
         VCM::STATE_LOGIN_TOKEN_RECEIVED, {}, {}, "AuthenticationRequiredError"},
        {"1 stays: 500", From::LoginToken, {}, TestCloudFault::withStatus(500), false, false, false, 1,
         VCM::STATE_LOGIN_TOKEN_RECEIVED, {}, {}, "InternalServerError"},
        {"1 stays: TLS error", From::LoginToken, {}, {}, true, false, false, 1, VCM::STATE_LOGIN_TOKEN_RECEIVED, {}, {},
         "SSL errors:"},
        {"1 stays: time-out", From::LoginToken, {}, TestCloudFault::delayed(20s), false, true, false, 1,
         VCM::STATE_LOGIN_TOKEN_RECEIVED, {}, {}, "OperationCanceledError"},
        {"reply after reset is dropped", From::LoginToken, {}, {}, false, false, true, 1,
         VCM::STATE_INITIAL_WAIT_FOR_LOGIN_TOKEN, {}, {}},
        {"3 -> 4 -> 5 -> 6: secret key read, profile sent", From::AutoLogin, {}, {}, false, false, false, 2,
         VCM::STATE_ATTEMPT_USER_PROFILE, {}, {"gotUserId", "gotSecretKey"}},
        {"3 -> 4 -> -1: no seckey", From::AutoLogin, json(R"({"userId":"x"})"), {}, false, false, false, 2,
         VCM::STATE_ERROR, {}, {"gotUserId"}, "Secret key is undefined"},
        {"3 -> 6: empty seckey announced", From::AutoLogin, json(R"({"seckey":""})"), {}, false, false, false, 2,
         VCM::STATE_ATTEMPT_USER_PROFILE, {}, {"gotUserId", "gotSecretKey"}, "Secret key is empty"},
        {"3 stays: 503", From::AutoLogin, {}, TestCloudFault::withStatus(503), false, false, false, 2,
         VCM::STATE_ATTEMPT_AUTOLOGIN, {}, {"gotUserId"}, "ServiceUnavailableError"},
        {"6 -> 7 -> 8: profile announced", From::Profile, {}, {}, false, false, false, 1, VCM::STATE_AUTHENTICATED, {},
         {"profile"}, "Completed user authentication for"},
        {"6 -> 7 -> 6: profile not JSON", From::Profile, TestCloudReply::text(200, "oops"), {}, false, false, false, 1,
         VCM::STATE_ATTEMPT_USER_PROFILE, {}, {}, "No user profile, attempting user profile fetch"},
        {"6 stays: 404", From::Profile, {}, TestCloudFault::withStatus(404), false, false, false, 1,
         VCM::STATE_ATTEMPT_USER_PROFILE, {}, {}, "ContentNotFoundError"},
        {"100 -> 8: asynchronous reply announced", From::Async, json(R"({"ok":true})"), {}, false, false, false, 2,
         VCM::STATE_AUTHENTICATED, {}, {"async"}},
        {"100 -> 8: body not JSON announced as null", From::Async, TestCloudReply::text(200, "plain"), {}, false, false,
         false, 2, VCM::STATE_AUTHENTICATED, {}, {"asyncNull"}},
        {"100 stays: 500", From::Async, {}, TestCloudFault::withStatus(500), false, false, false, 2,
         VCM::STATE_HSM_BASE, {VCM::STATE_AUTHENTICATED}, {}},
        {"100 stays: auto-login-token reply without token", From::Async, json(R"({"userId":"x"})"), {}, false, false,
         false, 2, VCM::STATE_HSM_BASE, {VCM::STATE_AUTHENTICATED}, {}, nullptr, kAsyncAutologinPath},
        {"asynchronous reply after reset is dropped", From::Async, json(R"({"ok":true})"), {}, false, false, true, 2,
         VCM::STATE_INITIAL_WAIT_FOR_LOGIN_TOKEN, {}, {}},
    };
    // clang-format on

    for (const SignInReplyCase &c : cases) {
        SCOPED_TRACE(c.name);
        Rig &rig = newRig();
        if (c.shortTimeout)
            rig.manager->setRequestTimeout(300);
        // The switch comes after newRig(), because the Rig constructor sets the plain address, and
        // before any request is sent.
        if (c.tls)
            VCM::g_apiUrl = q(rig.cloud.tlsBaseUrl());

        std::string method = "GET";
        std::string pattern;
        switch (c.from) {
        case From::LoginToken:
            pattern = TestCloudSignIn::AUTOLOGIN_TOKEN_GET;
            // The request that follows the tested transition gets a body that never completes. The
            // machine therefore stops in STATE_ATTEMPT_AUTOLOGIN, where it can be inspected,
            // instead of running on to the signed-in state.
            rig.cloud.setFault("POST", TestCloudSignIn::AUTOLOGIN_POST, TestCloudFault::stalledBody());
            break;
        case From::AutoLogin:
            method = "POST";
            pattern = TestCloudSignIn::AUTOLOGIN_POST;
            // The same holds one step later: the stalled profile reply keeps the machine in
            // STATE_ATTEMPT_USER_PROFILE after the secret key has been read.
            rig.cloud.setFault("GET", TestCloudSignIn::PROFILE_GET, TestCloudFault::stalledBody());
            break;
        case From::Profile:
            pattern = TestCloudSignIn::PROFILE_GET;
            break;
        case From::Async:
            pattern = c.asyncPath;
            break;
        }
        if (c.reply)
            rig.cloud.setReply(method, pattern, *c.reply);
        if (c.fault)
            rig.cloud.setFault(method, pattern, *c.fault);

        // The capture begins before the first request of the case, so the sign-in that precedes an
        // asynchronous request is counted in replies.
        LogCapture log;
        switch (c.from) {
        case From::LoginToken:
        case From::AutoLogin:
            rig.manager->onLoginTokenChanged(q(rig.ada.loginToken));
            break;
        case From::Profile:
            rig.manager->advanceToAuthState(q(rig.ada.userId), q(rig.ada.secretKey));
            break;
        case From::Async:
            ASSERT_TRUE(rig.signInAutomatically());
            // The profile event of the preliminary sign-in is removed, which leaves only what the
            // asynchronous reply causes.
            rig.events.clear();
            ASSERT_TRUE(rig.manager->asyncWebRequest(QUrl(q(rig.cloud.baseUrl() + pattern))));
            break;
        }
        // No event loop has run since the request was sent, so its reply cannot have been handled
        // yet. It reaches a machine that has already been reset and must be dropped.
        if (c.resetInFlight)
            rig.manager->resetAuthStateToLoggedOut();

        // The condition is tested between passes of the event loop, so the handler that logged the
        // last reply has returned before the state, stack and events are compared.
        ASSERT_TRUE(QTest::qWaitFor([&] { return repliesSeen(log) >= c.replies; }, kWaitMs));
        EXPECT_EQ(rig.manager->state(), c.state);
        EXPECT_EQ(rig.manager->stateStack(), c.stack);
        EXPECT_EQ(rig.eventNames(), c.events);
        if (c.logged) {
            EXPECT_TRUE(log.anyContains(QString::fromLatin1(c.logged))) << c.logged;
        }
        VCM::g_apiUrl = q(rig.cloud.baseUrl());
    }
}

// The main window's call in state 7 runs an update check in a nested event
// loop. Whatever moved the machine meanwhile stands; the run that made the
// call neither announces the profile nor moves the machine again.
TEST_F(ConnectionManagerCloud, AMachineMovedDuringTheProfileCallIsNotMovedAgain)
{
    struct Case
    {
        const char *name;
        bool reset; // otherwise a new login token runs state 7 again inside the call
        int state;
        QStringList events;
        std::size_t postAuthRequests;
        int replies;
        int mainWindowCalls;
    };
    // In the second row, the token given inside the first main window call runs state 7 again,
    // which makes the second call, announces the profile and sends the pending request. The outer
    // run then resumes and does nothing more. That gives two calls and two replies, but a single
    // profile event and a single request.
    const std::vector<Case> cases = {
        {"reset during the call", true, VCM::STATE_INITIAL_WAIT_FOR_LOGIN_TOKEN, {}, 0, 1, 1},
        {"state 7 run again during the call", false, VCM::STATE_AUTHENTICATED, {"profile", "async"}, 1, 2, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Rig &rig = newRig();
        bool acted = false;
        m_mainWindow.annotate = [&]() -> QString {
            // The flag is set before the machine is touched, because the new token leads back into
            // this lambda. Without it the calls would nest without end.
            if (!acted) {
                acted = true;
                if (c.reset)
                    rig.manager->resetAuthStateToLoggedOut();
                else
                    rig.manager->onLoginTokenChanged(QStringLiteral("another"));
            }
            return QString();
        };
        rig.manager->setPostAuthAsyncRequest(createAutologinTokenUrl(), QStringLiteral("POST"));
        LogCapture log;
        rig.manager->advanceToAuthState(q(rig.ada.userId), q(rig.ada.secretKey));
        const bool settled = QTest::qWaitFor([&] { return repliesSeen(log) >= c.replies; }, kWaitMs);
        // Cleared before an ASSERT can leave the loop, since the lambda refers to locals of this
        // pass while the manager lives on until the rig is replaced or torn down.
        m_mainWindow.annotate = nullptr;
        ASSERT_TRUE(settled);

        EXPECT_TRUE(acted);
        EXPECT_EQ(m_mainWindow.count(QStringLiteral("checkAndShowOptionalUpdateNotificationAfterLogin")),
                  c.mainWindowCalls);
        EXPECT_EQ(rig.manager->state(), c.state);
        EXPECT_TRUE(rig.manager->stateStack().isEmpty());
        EXPECT_EQ(rig.eventNames(), c.events);
        EXPECT_EQ(rig.cloud.requests("POST", TestCloudSignIn::CREATE_AUTOLOGIN_TOKEN_POST).size(), c.postAuthRequests);
    }
}

TEST_F(ConnectionManagerCloud, AsynchronousReplyBodiesAreLoggedCutAndTheAutologinExchangeNotAtAll)
{
    Rig &rig = newRig();
    ASSERT_TRUE(rig.signInAutomatically());
    // A JSON object of exactly `size` bytes whose letters show where a cut fell.
    const auto bodyOf = [](std::size_t size) {
        std::string body = R"({"note":")";
        // The opening text has 9 characters and the closing text 2, so a size of 60 gets 49
        // letters. The size must be at least 11, or the unsigned subtraction wraps around.
        const std::size_t fill = size - body.size() - 2;
        for (std::size_t i = 0; i < fill; ++i)
            body += char('a' + i % 26);
        return body + R"("})";
    };
    const std::string path = "/pelvar/v1/echo";

    // The sizes lie on both sides of the limit: 60 and 79 are logged whole, 85 and 200 are marked
    // as cut.
    for (const std::size_t size : {std::size_t(60), std::size_t(79), std::size_t(85), std::size_t(200)}) {
        SCOPED_TRACE(size);
        const std::string body = bodyOf(size);
        ASSERT_EQ(body.size(), size);
        rig.cloud.setReply("GET", path, TestCloudReply::json(200, body));
        rig.events.clear();
        LogCapture log;
        ASSERT_TRUE(rig.manager->asyncWebRequest(QUrl(q(rig.cloud.baseUrl() + path))));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.events.isEmpty(); }, kWaitMs));
        // The limit that decides about the cut (79) is lower than the length kept (90). A body of
        // 85 characters is therefore logged completely and still followed by dots, while one of
        // 200 loses its last 110.
        const QString logged = q(body.size() > 79 ? body.substr(0, 90) + "..." : body);
        EXPECT_TRUE(log.anyContains(QStringLiteral(" bytes: %1 ").arg(size) + logged));
        // The check above would also pass if dots followed a whole body, so their absence is
        // tested separately.
        if (size <= 79) {
            EXPECT_FALSE(log.anyContains(logged + "..."));
        }
    }

    // A reply from a URL of the auto-login exchange: announced, but neither
    // its URL nor its body is written about the reply.
    const std::string marker = "kept-out-of-the-log-7f3a";
    // The reply includes a token, because a reply from a path of the auto-login exchange is not
    // accepted without one.
    rig.cloud.setReply("GET", kAsyncAutologinPath,
                       TestCloudReply::json(200, R"({"token":"t1","note":")" + marker + R"("})"));
    rig.events.clear();
    // A new capture is needed: the absence checks below would otherwise meet lines written for
    // other replies.
    LogCapture log;
    ASSERT_TRUE(rig.manager->asyncWebRequest(QUrl(q(rig.cloud.baseUrl() + kAsyncAutologinPath))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.events.isEmpty(); }, kWaitMs));
    EXPECT_EQ(rig.eventNames(), QStringList{"async"});
    EXPECT_EQ(rig.manager->state(), VCM::STATE_AUTHENTICATED);
    // These two lines show that the reply was handled and that logging was active, which gives the
    // absence checks after them their meaning.
    EXPECT_TRUE(log.anyContains(QStringLiteral("Reply finished, length:")));
    EXPECT_TRUE(log.anyContains(QStringLiteral("State pop to 8")));
    EXPECT_FALSE(log.anyContains(q(marker)));
    EXPECT_FALSE(log.anyContains(QStringLiteral("Reply finished,  url:")));
    EXPECT_FALSE(log.anyContains(QStringLiteral("reply->url().toString()=")));
    EXPECT_FALSE(log.anyContains(QStringLiteral(" bytes:")));
}

TEST_F(ConnectionManagerCloud, TheErrorStateRefusesRequestsUntilANewLoginToken)
{
    Rig &rig = newRig();
    // The reply is queued and not set, so it serves one request; the second attempt below gets the
    // route's normal answer.
    rig.cloud.queueReply("GET", TestCloudSignIn::AUTOLOGIN_TOKEN_GET, TestCloudReply::json(200, R"({"user":"x"})"));
    rig.manager->onLoginTokenChanged(q(rig.ada.loginToken));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.manager->state() == VCM::STATE_ERROR; }, kWaitMs));

    LogCapture log(LogCapture::Typed);
    const QUrl url = createAutologinTokenUrl();
    EXPECT_FALSE(rig.manager->asyncWebRequest(url, QStringLiteral("POST")));
    // The lower-level call refuses as well and returns a null pointer in place of a reply, so a
    // caller has to check the result.
    EXPECT_EQ(rig.manager->handleRawRequest(url, QStringLiteral("POST"), "{}", true, VCM::MIME_APPLICATION_JSON),
              nullptr);
    EXPECT_TRUE(log.anyContains(QStringLiteral("critical Ignoring asyncWebRequest")));
    EXPECT_EQ(rig.manager->state(), VCM::STATE_ERROR);

    // The same token again leaves the error state and runs the whole exchange.
    rig.manager->onLoginTokenChanged(q(rig.ada.loginToken));
    // Read before the event loop runs again: the token moves the machine out of the error state at
    // once, not when the reply arrives.
    EXPECT_EQ(rig.manager->state(), VCM::STATE_LOGIN_TOKEN_RECEIVED);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.manager->state() == VCM::STATE_AUTHENTICATED; }, kWaitMs));
    EXPECT_EQ(rig.cloud.requests("GET", TestCloudSignIn::AUTOLOGIN_TOKEN_GET).size(), 2u);
    // The list covers both attempts. The first one failed before a user id could be announced, so
    // each name appears once.
    EXPECT_EQ(rig.eventNames(), QStringList({"gotUserId", "gotSecretKey", "profile"}));
}

TEST_F(ConnectionManagerCloud, NewLoginTokensRestartTheExchangeOnlyWhenTheyDiffer)
{
    Rig &rig = newRig();
    const std::string route = TestCloudSignIn::AUTOLOGIN_TOKEN_GET;
    // A reply that never completes holds the machine in state 1, where it still reacts to new
    // tokens.
    rig.cloud.setFault("GET", route, TestCloudFault::stalledBody());
    auto tokenRequests = [&](const std::string &token) {
        std::size_t n = 0;
        // The token is looked up only when the parameter exists, since at() throws for a missing
        // key. The whole condition is evaluated first and then adds 1 or 0.
        for (const TestCloudRequest &r : rig.cloud.requests())
            n += r.params.count("token") && r.params.at("token") == token ? 1 : 0;
        return n;
    };
    auto arrived = [&](const std::string &token) {
        return rig.cloud
            .waitForRequest(
                [&](const TestCloudRequest &r) { return r.params.count("token") && r.params.at("token") == token; })
            .has_value();
    };

    rig.manager->onLoginTokenChanged(QStringLiteral("tokenA"));
    ASSERT_TRUE(arrived("tokenA"));
    // Waiting in 1, a new token sends the request again with it.
    rig.manager->onLoginTokenChanged(QStringLiteral("tokenB"));
    ASSERT_TRUE(arrived("tokenB"));
    EXPECT_EQ(rig.manager->state(), VCM::STATE_LOGIN_TOKEN_RECEIVED);

    // The held token again restarts nothing; a different one does.
    rig.manager->onResetLoginToken(QStringLiteral("tokenB"));
    rig.manager->onResetLoginToken(QStringLiteral("tokenC"));
    ASSERT_TRUE(arrived("tokenC"));
    // Checked after tokenC has arrived. A restart caused by repeating tokenB would have been
    // issued before that request, so it is not simply still to come.
    EXPECT_EQ(tokenRequests("tokenB"), 1u);
    EXPECT_EQ(rig.manager->state(), VCM::STATE_LOGIN_TOKEN_RECEIVED);
}

TEST_F(ConnectionManagerCloud, SignedInMachineSendsThePostAuthenticationRequestOnce)
{
    Rig &rig = newRig();
    ASSERT_TRUE(rig.signInAutomatically());
    // A signed-in machine ignores the new id and key: the state is returned unchanged, and
    // userId() below still gives the first account.
    EXPECT_EQ(rig.manager->advanceToAuthState(QStringLiteral("x"), QStringLiteral("y")), VCM::STATE_AUTHENTICATED);
    rig.manager->onLoginTokenChanged(QStringLiteral("late"));
    EXPECT_EQ(rig.manager->state(), VCM::STATE_AUTHENTICATED);
    EXPECT_EQ(rig.manager->userId(), q(rig.ada.userId));

    rig.manager->setPostAuthAsyncRequest(createAutologinTokenUrl(), QStringLiteral("POST"));
    // The token itself is not used here. The call makes the machine run in state 8 again, where it
    // finds the pending request and sends it.
    rig.manager->onLoginTokenChanged(QStringLiteral("later"));
    EXPECT_EQ(rig.manager->state(), VCM::STATE_HSM_BASE);
    EXPECT_EQ(rig.manager->stateStack(), QList<int>{VCM::STATE_AUTHENTICATED});
    // The address is cleared when the request is sent, not when its reply arrives. This is what
    // keeps a later run from sending it twice.
    EXPECT_TRUE(rig.manager->postAuthRequestUrl().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.eventNames().contains("async"); }, kWaitMs));
    EXPECT_EQ(rig.manager->state(), VCM::STATE_AUTHENTICATED);

    // A later run in 8 has nothing left to send.
    rig.manager->onLoginTokenChanged(QStringLiteral("latest"));
    EXPECT_EQ(rig.manager->state(), VCM::STATE_AUTHENTICATED);
    EXPECT_TRUE(rig.manager->stateStack().isEmpty());
    EXPECT_EQ(rig.cloud.requests(std::string("POST"), std::string(TestCloudSignIn::CREATE_AUTOLOGIN_TOKEN_POST)).size(),
              1u);
}

TEST_F(ConnectionManagerCloud, AsynchronousRequestsGoOutSignedWithTheirVerbAndAnEmptyObject)
{
    Rig &rig = newRig();
    ASSERT_TRUE(rig.signInAutomatically());
    // Drops the sign-in traffic, leaving only the requests made below in the cloud's record.
    rig.cloud.clearRequests();
    const std::string path = "/pelvar/v1/session/end/:id";
    for (const char *verb : {"GET", "POST", "PUT"})
        rig.cloud.setReply(verb, path, TestCloudReply::json(200, "{}"));

    const QUrl url(q(rig.cloud.baseUrl() + "/pelvar/v1/session/end/7"));
    // The empty string stands for a call without a verb, which must go out as GET.
    for (const QString &verb : {QString(), QStringLiteral("POST"), QStringLiteral("PUT")}) {
        SCOPED_TRACE(verb.toStdString());
        rig.events.clear();
        ASSERT_TRUE(verb.isEmpty() ? rig.manager->asyncWebRequest(url) : rig.manager->asyncWebRequest(url, verb));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.events.isEmpty(); }, kWaitMs));
        // The last recorded request belongs to this pass, because each pass waits for its reply
        // before the next one starts.
        const TestCloudRequest seen = rig.cloud.requests().back();
        EXPECT_EQ(seen.method, verb.isEmpty() ? "GET" : verb.toStdString());
        EXPECT_EQ(seen.body, "{}");
        EXPECT_EQ(rig.cloud.auth().checkSigned(seen).userId, rig.ada.userId);
        // The machine must be signed in again after each reply, or the next pass would start from
        // the waiting state.
        EXPECT_EQ(rig.manager->state(), VCM::STATE_AUTHENTICATED);
    }
}

} // namespace
