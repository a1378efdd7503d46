// The REST core without a server: state names, gating, the client tag and the
// header sets with their signature. Requests that the login machine sends here
// go to the local environment with no URL configured, so they fail inside Qt
// without opening a socket.

#include "api/clsVellConnectionManager.h"
#include "config/QuorixVariables.h"
#include "support/FakeMainWindow.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QSysInfo>

#include <utility>
#include <vector>

namespace {

using VCM = clsVellConnectionManager;
using Headers = std::vector<std::pair<QByteArray, QByteArray>>;

const QString kApiKey = QStringLiteral("0123456789ABCDEF0123456789ABC ");
const QString kUserId = QStringLiteral("1b4e28ba-2fa1-11d2-883f-0016d3cca427");
const QString kSecretKey = QStringLiteral("6fa459ea-ee8a-3ca4-894e-db77e160355e");
// Tue, 05 Mar 2024 14:03:09 GMT
const QDateTime kWhen(QDate(2024, 3, 5), QTime(14, 3, 9), Qt::UTC);
const QByteArray kDate = "Tue, 05 Mar 2024 14:03:09 GMT";
// Computed apart from this code base (openssl dgst -sha1 -mac HMAC) over the
// strings to sign named in each case, keyed with kSecretKey's bytes.
const QByteArray kUserIdBase64 = "G04oui+hEdKIPwAW08ykJw==";
const QByteArray kSigGetJson2 = "tgF4Hf44gHs9YR0oW84ngRMb0tA=";         // GET,,application/json,2,<date>
const QByteArray kSigDeleteJson0 = "Os7rjp0xUQr35v6aeA6we5Yqcj0=";      // DELETE,,application/json,,<date>
const QByteArray kSigPostClassStart57 = "DSUPY5EO9dKVQkgsZfI6p6ZPC1w="; // POST,,<vnd class start>,57,<date>
const QByteArray kSigPutJson2 = "/F4JY3wQE7a0HpCghhP3QajUKcg=";         // PUT,,application/json,2,<date>
const QByteArray kSigGetJson2NextSecond = "4ExWnLo1gbKjqwl70w+b/NTPVhk=";

QByteArray signedValue(const QByteArray &signature)
{
    return "PLVR " + kUserIdBase64 + ':' + signature;
}

Headers headersOf(const QNetworkRequest &request)
{
    Headers out;
    for (const QByteArray &name : request.rawHeaderList())
        out.emplace_back(name, request.rawHeader(name));
    return out;
}

// "name: value" lines, so a failure reads as text.
std::vector<std::string> readable(const Headers &headers)
{
    std::vector<std::string> out;
    for (const auto &[name, value] : headers)
        out.push_back((name + ": " + value).toStdString());
    return out;
}

class ConnectionManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedBranch = VCM::BRANCH_SELECTION;
        m_savedApiUrl = VCM::g_apiUrl;
        m_savedApiKey = VCM::AUTH_APIKEY;
        VCM::BRANCH_SELECTION = 0;
        VCM::g_apiUrl.clear();
        VCM::AUTH_APIKEY = kApiKey;
        IMainWindow::g_singleton = &m_mainWindow;
        m_manager = std::make_unique<VCM>(&m_variables);
        m_manager->setClock([] { return kWhen; });
    }

    void TearDown() override
    {
        m_manager.reset();
        IMainWindow::g_singleton = nullptr;
        VCM::BRANCH_SELECTION = m_savedBranch;
        VCM::g_apiUrl = m_savedApiUrl;
        VCM::AUTH_APIKEY = m_savedApiKey;
    }

    // Signed in from saved credentials; the profile request it sends fails
    // locally and the machine waits in 6.
    void signIn() { ASSERT_EQ(m_manager->advanceToAuthState(kUserId, kSecretKey), VCM::STATE_ATTEMPT_USER_PROFILE); }

    QByteArray tag() const { return VCM::VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER.toUtf8(); }
    QByteArray apiKeyAuth() const { return "ApiKey " + kApiKey.toUtf8(); }

    QuorixVariables m_variables;
    FakeMainWindow m_mainWindow;
    std::unique_ptr<VCM> m_manager;

private:
    int m_savedBranch = 0;
    QString m_savedApiUrl;
    QString m_savedApiKey;
};

TEST(ConnectionManagerStateStr, NamesEveryRange)
{
    const std::vector<std::pair<int, QString>> cases = {
        {-1, "[-1] Unknown"},
        {-7, "[-7] Unknown"},
        {0, "[0] STATE_INITIAL_WAIT_FOR_LOGIN_TOKEN"},
        {1, "[1] STATE_LOGIN_TOKEN_RECEIVED"},
        {2, "[2] STATE_USERID_RECEIVED"},
        {3, "[3] STATE_ATTEMPT_AUTOLOGIN"},
        {4, "[4] STATE_AUTOLOGIN_REPLY_RECEIVED"},
        {5, "[5] STATE_SECRET_KEY_RECEIVED"},
        {6, "[6] STATE_ATTEMPT_USER_PROFILE"},
        {7, "[7] STATE_RECEIVED_USER_PROFILE"},
        {8, "[8] STATE_AUTHENTICATED"},
        {9, "[9] Unknown"},
        {99, "[99] Unknown"},
        {100, "[100] STATE_HSM_BASE"},
        {102, "[102] STATE_HSM_BASE+2"},
        {999, "[999] STATE_HSM_BASE+899"},
        {1000, "[1000] Unknown"},
    };
    for (const auto &[state, text] : cases)
        EXPECT_EQ(VCM::stateStr(state), text) << state;
}

TEST_F(ConnectionManagerTest, ClientTagCarriesVersionBuildAndKernel)
{
    QuorixVariables other;
    other.versionString = QStringLiteral("9.2.1");
    other.BuildNumber = QStringLiteral("305");
    VCM manager(&other);
    EXPECT_EQ(VCM::VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER,
              QStringLiteral("QUORIX/INSTRUCTOR-DESKTOP/9.2.1.305/MAC_OS/") + QSysInfo::kernelVersion());
    EXPECT_EQ(manager.getSoftwareVersion(), QStringLiteral("9.2.1"));
}

TEST_F(ConnectionManagerTest, RequestsAreRefusedUntilTheSecretKeyIsKnown)
{
    LogCapture log(LogCapture::Typed);
    // No authority: what is sent fails inside Qt.
    const QUrl url(QStringLiteral("/pelvar/v1/session/end/7"));

    EXPECT_FALSE(m_manager->asyncWebRequest(url, QStringLiteral("PUT")));
    EXPECT_EQ(m_manager->handleRawRequest(url, QStringLiteral("PUT"), "{}", true, QString()), nullptr);
    EXPECT_TRUE(log.anyContains(QStringLiteral("critical Ignoring asyncWebRequest")));
    EXPECT_TRUE(log.anyContains(QStringLiteral("critical ignoring handleRawRequest")));
    EXPECT_EQ(m_manager->state(), VCM::STATE_INITIAL_WAIT_FOR_LOGIN_TOKEN);
    EXPECT_TRUE(m_manager->stateStack().isEmpty());

    // An empty login token starts nothing.
    m_manager->onLoginTokenChanged(QString());
    EXPECT_EQ(m_manager->state(), VCM::STATE_INITIAL_WAIT_FOR_LOGIN_TOKEN);

    // Saved credentials with a post-completion request: 5 waits on the stack.
    EXPECT_EQ(m_manager->advanceToAuthState(kUserId, kSecretKey, url, QStringLiteral("POST")), VCM::STATE_HSM_BASE);
    EXPECT_EQ(m_manager->stateStack(), QList<int>{VCM::STATE_SECRET_KEY_RECEIVED});
    // Above 4 the call changes nothing.
    EXPECT_EQ(m_manager->advanceToAuthState(QStringLiteral("other"), QStringLiteral("other")), VCM::STATE_HSM_BASE);
    EXPECT_EQ(m_manager->userId(), kUserId);

    std::unique_ptr<QNetworkRequest> raw(
        m_manager->handleRawRequest(url, QStringLiteral("PUT"), "{}", true, VCM::MIME_APPLICATION_JSON));
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->url(), url);
    EXPECT_EQ(headersOf(*raw), (Headers{{"Accept", "application/json"},
                                        {"Date", kDate},
                                        {"Content-Length", "2"},
                                        {"Content-Type", "application/json"},
                                        {"Authorization", signedValue(kSigPutJson2)},
                                        {"Client-Tag", tag()}}));

    m_manager->resetAuthStateToLoggedOut();
    EXPECT_EQ(VCM::stateStr(m_manager->state()), QStringLiteral("[0] STATE_INITIAL_WAIT_FOR_LOGIN_TOKEN"));
    EXPECT_TRUE(m_manager->stateStack().isEmpty());
    EXPECT_TRUE(m_manager->userId().isEmpty());
    EXPECT_FALSE(m_manager->asyncWebRequest(url));
}

TEST_F(ConnectionManagerTest, ReplaceJsonDocumentKeepsTheHeldDocumentOnBadInput)
{
    LogCapture log(LogCapture::Typed);
    QJsonDocument *held = nullptr;
    EXPECT_FALSE(VCM::replaceJsonDocument(held, "not json"));
    EXPECT_EQ(held, nullptr);
    EXPECT_TRUE(log.anyContains(QStringLiteral("critical JSON parse error:")));

    ASSERT_TRUE(VCM::replaceJsonDocument(held, R"({"userId":"a"})"));
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(VCM::replaceJsonDocument(held, ""));
    EXPECT_EQ(held->object().value("userId").toString(), QStringLiteral("a"));
    ASSERT_TRUE(VCM::replaceJsonDocument(held, "[1]"));
    EXPECT_TRUE(held->isArray());
    delete held;
}

TEST_F(ConnectionManagerTest, DateIsEnglishUtcWithGmt)
{
    EXPECT_EQ(m_manager->jsToUTCString().toUtf8(), kDate);
    m_manager->setClock([] { return QDateTime(QDate(2025, 12, 1), QTime(23, 59, 59), Qt::OffsetFromUTC, 3600); });
    EXPECT_EQ(m_manager->jsToUTCString(), QStringLiteral("Mon, 01 Dec 2025 22:59:59 GMT"));
}

struct HeaderCase
{
    const char *name;
    bool signIn;
    QString url;
    bool withContent;
    bool withSecretKey;
    QString method;
    unsigned long length;
    QString contentType;
    QString token;
    int type;
    // "<tag>", "<apikey>" stand for the values the fixture computes.
    Headers expected;
};

TEST_F(ConnectionManagerTest, HeaderSetsByServiceTypeAndFlags)
{
    const QString json = QStringLiteral("application/json");
    const QString https = QStringLiteral("https://api.example.invalid/x");
    const QString wss = QStringLiteral("wss://api.example.invalid/x");
    const QString vndStart = QStringLiteral("application/vnd.vell.class-start-request-v1+json");
    const QByteArray jsonUtf8 = "application/json; charset=UTF-8";
    const QByteArray TAG = "<tag>";
    const QByteArray KEY = "<apikey>";

    // clang-format off
    const std::vector<HeaderCase> cases = {
        {"type 0 tag only", false, https, true, true, "GET", 2, json, "tok", 0, {{"Client-Tag", TAG}}},
        {"type 1 tag only", false, https, true, true, "GET", 2, json, "tok", 1, {{"Client-Tag", TAG}}},
        {"type 3 tag only", false, https, false, false, "GET", 0, "", "", 3, {{"Client-Tag", TAG}}},
        {"auto-login-token request", false, https, false, false, "GET", 0, "", "", 9,
         {{"Authorization", KEY}, {"Client-Tag", TAG}}},
        {"auto-login request", false, https, true, false, "POST", 0, "", "", 9,
         {{"Authorization", KEY}, {"Content-Type", jsonUtf8}, {"Client-Tag", TAG}}},
        {"type 7 unsigned json", false, https, false, false, "GET", 0, json, "", 7,
         {{"Course-Role-Type", "INSTRUCTOR"}, {"Accept", "application/json"}, {"Authorization", KEY},
          {"Client-Tag", TAG}}},
        {"negative type is the full set", false, https, false, false, "GET", 0, json, "", -1,
         {{"Accept", "application/json"}, {"Authorization", KEY}, {"Client-Tag", TAG}}},
        {"vnd type is accepted as anything", false, https, false, false, "GET", 0,
         "application/vnd.vell.question-add-v1+json", "", 9,
         {{"Accept", "*/*"}, {"Authorization", KEY}, {"Client-Tag", TAG}}},
        {"merge patch accepted as itself", false, https, false, false, "PATCH", 0, "application/merge-patch+json",
         "", 9, {{"Accept", "application/merge-patch+json"}, {"Authorization", KEY}, {"Client-Tag", TAG}}},
        {"unsigned bearer", false, https, false, false, "GET", 0, json, "tok", 9,
         {{"Accept", "application/json"}, {"Authorization", "Bearer tok"}, {"Client-Tag", TAG}}},
        {"login proxy: no authorization", false, https, true, true, "POST", 10,
         "application/vnd.vell.login-proxy-request-v1+json", "tok", 7,
         {{"Course-Role-Type", "INSTRUCTOR"}, {"Content-Type", "application/vnd.vell.login-proxy-request-v1+json"},
          {"Client-Tag", TAG}}},
        {"form: bearer even when empty", false, https, true, true, "POST", 10, "application/x-www-form-urlencoded",
         "", 9,
         {{"Content-Type", "application/x-www-form-urlencoded"}, {"Authorization", "Bearer "}, {"Client-Tag", TAG}}},
        {"signed profile request", true, https, false, true, "GET", 2, json, "", 9,
         {{"Accept", "application/json"}, {"Date", kDate}, {"Content-Length", "2"}, {"Content-Type", "application/json"},
          {"Authorization", signedValue(kSigGetJson2)}, {"Client-Tag", TAG}}},
        {"signed, length 0", true, https, false, true, "DELETE", 0, json, "", 9,
         {{"Accept", "application/json"}, {"Date", kDate}, {"Content-Type", "application/json"},
          {"Authorization", signedValue(kSigDeleteJson0)}, {"Client-Tag", TAG}}},
        {"signed vnd with content", true, https, true, true, "POST", 57, vndStart, "", 9,
         {{"Accept", "*/*"}, {"Date", kDate}, {"Content-Length", "57"}, {"Content-Type", vndStart.toUtf8()},
          {"Authorization", signedValue(kSigPostClassStart57)}, {"Client-Tag", TAG}}},
        {"signed with token keeps bearer", true, https, true, true, "GET", 2, json, "tok", 9,
         {{"Accept", "application/json"}, {"Authorization", "Bearer tok"}, {"Date", kDate}, {"Content-Length", "2"},
          {"Content-Type", "application/json"}, {"Client-Tag", TAG}}},
        {"signed type 7 to wss", true, wss, false, true, "GET", 2, json, "", 7,
         {{"Course-Role-Type", "INSTRUCTOR"}, {"Accept", "application/json"}, {"Date", kDate},
          {"Content-Length", "2"}, {"Content-Type", "application/json"}, {"Authorization", signedValue(kSigGetJson2)},
          {"VELL-WS-ACK", "false"}, {"VELL-WS-VER", "4"}, {"Client-Tag", TAG}}},
        {"unsigned to wss", false, wss, false, false, "GET", 0, json, "", 9,
         {{"Accept", "application/json"}, {"Authorization", KEY}, {"Client-Tag", TAG}}},
    };
    // clang-format on

    for (const HeaderCase &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.signIn && m_manager->state() == VCM::STATE_INITIAL_WAIT_FOR_LOGIN_TOKEN)
            signIn();
        Headers expected = c.expected;
        for (auto &header : expected) {
            if (header.second == TAG)
                header.second = tag();
            else if (header.second == KEY)
                header.second = apiKeyAuth();
        }
        QNetworkRequest request{QUrl(c.url)};
        m_manager->addVellHeadersTo(&request, c.withContent, c.withSecretKey, c.method, c.length, c.contentType,
                                    c.token, c.type);
        EXPECT_EQ(readable(headersOf(request)), readable(expected));
    }
}

TEST_F(ConnectionManagerTest, SignatureFollowsTheSecondAndNeverReachesTheLog)
{
    signIn();
    LogCapture log;
    const QUrl url(QStringLiteral("https://api.example.invalid/pelvar/v4/profile"));
    auto sign = [&] {
        QNetworkRequest request(url);
        m_manager->addVellHeadersTo(&request, false, true, QStringLiteral("GET"), 2, VCM::MIME_APPLICATION_JSON);
        return std::make_pair(request.rawHeader("Date"), request.rawHeader("Authorization"));
    };
    const auto first = sign();
    const auto sameSecond = sign();
    EXPECT_EQ(first, sameSecond);

    m_manager->setClock([] { return kWhen.addSecs(1); });
    const auto next = sign();
    EXPECT_EQ(next.first, QByteArray("Tue, 05 Mar 2024 14:03:10 GMT"));
    EXPECT_EQ(next.second, signedValue(kSigGetJson2NextSecond));
    EXPECT_NE(next.second, first.second);

    EXPECT_TRUE(log.anyContains(QStringLiteral("authStr= GET,,application/json,2,Tue, 05 Mar 2024 14:03:09 GMT")));
    QString secretHex = kSecretKey;
    secretHex.remove(QLatin1Char('-'));
    for (const QString &secret : {kSecretKey, secretHex, QString::fromLatin1(kSigGetJson2),
                                  QString::fromLatin1(kSigGetJson2NextSecond), QStringLiteral("PLVR ")}) {
        EXPECT_FALSE(log.anyContains(secret)) << secret.toStdString();
    }
}

TEST_F(ConnectionManagerTest, AbsentRequestIsLoggedAndCommonHeadersAreTheTagOnly)
{
    LogCapture log(LogCapture::Typed);
    m_manager->addVellHeadersTo(nullptr, true, true, QStringLiteral("GET"), 2, VCM::MIME_APPLICATION_JSON);
    EXPECT_TRUE(log.anyContains(QStringLiteral("pVarNetRequestPtr is NULL.")));

    QNetworkRequest request{QUrl(QStringLiteral("https://wordcloud.example.invalid/x"))};
    m_manager->addCommonHeadersToNewApiService(&request, true, true, QStringLiteral("POST"), 9,
                                               VCM::MIME_APPLICATION_JSON, QStringLiteral("tok"), 7);
    EXPECT_EQ(headersOf(request), (Headers{{"Client-Tag", tag()}}));
}

} // namespace
