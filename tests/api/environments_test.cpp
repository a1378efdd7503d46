#include "api/clsVellConnectionManager.h"
#include "config/clsApplicationJSONConfigSettings.h"
#include "support/testcloud/TestCloud.h"
#include "util/IMainWindow.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <climits>
#include <functional>
#include <vector>

namespace {

using VCM = clsVellConnectionManager;

// Taken before main runs and before any test changes them; all are
// constant-initialised, so reading them here is safe.
const int g_envIndexAtStart = VCM::BRANCH_SELECTION;
const int g_envWindowIndexAtStart = IMainWindow::BRANCH_SELECTION;
const bool g_envOlderHostsAtStart = VCM::g_usePreAccountRevampUrls;
const QString g_envConfiguredAtStart = VCM::g_apiUrl + VCM::g_gatewayUrl + VCM::g_authproxyUrl
                                       + VCM::g_activityServiceUrl + VCM::g_wordcloudUrl + VCM::g_eventLogUrl
                                       + VCM::g_eventAmplitudeUrl + VCM::g_courseServiceUrl + VCM::g_remoteServiceUrl;

// The statics as at process start.
class Environments : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    static void reset()
    {
        IMainWindow::BRANCH_SELECTION = 4;
        IMainWindow::g_webUrl.clear();
        VCM::BRANCH_SELECTION = 4;
        VCM::g_usePreAccountRevampUrls = false;
        for (QString *url : {&VCM::g_apiUrl, &VCM::g_gatewayUrl, &VCM::g_authproxyUrl, &VCM::g_activityServiceUrl,
                             &VCM::g_wordcloudUrl, &VCM::g_eventLogUrl, &VCM::g_eventAmplitudeUrl,
                             &VCM::g_courseServiceUrl, &VCM::g_remoteServiceUrl})
            url->clear();
    }

    // Distinct configured URLs, so each operation shows which one it took.
    static void configureLocal(bool withAuthproxy)
    {
        VCM::g_apiUrl = QStringLiteral("http://127.0.0.1:1001");
        VCM::g_gatewayUrl = QStringLiteral("http://127.0.0.1:1002/activity");
        VCM::g_authproxyUrl = withAuthproxy ? QStringLiteral("http://127.0.0.1:1003") : QString();
        VCM::g_activityServiceUrl = QStringLiteral("http://127.0.0.1:1004");
        VCM::g_wordcloudUrl = QStringLiteral("http://127.0.0.1:1005/wc");
        VCM::g_eventLogUrl = QStringLiteral("http://127.0.0.1:1006");
        VCM::g_eventAmplitudeUrl = QStringLiteral("http://127.0.0.1:1007");
        VCM::g_courseServiceUrl = QStringLiteral("http://127.0.0.1:1008");
        VCM::g_remoteServiceUrl = QStringLiteral("http://127.0.0.1:1009");
    }
};

enum Member { DevDeprecated, QaDeprecated, BetaDeprecated, Dev, Qa, Beta, Prod, MemberCount };
using Family = std::vector<const QString *>;

// clang-format off
#define FAMILY(name)                                                                                          \
    Family{&VCM::name##_DEV_DEPRECATED, &VCM::name##_QA_DEPRECATED, &VCM::name##_BETA_DEPRECATED,             \
           &VCM::name##_DEV,            &VCM::name##_QA,            &VCM::name##_BETA,                       \
           &VCM::name##_PROD}
// clang-format on

QString wss(const QString &https)
{
    QString s = https;
    return s.replace(QLatin1String("https:"), QLatin1String("wss:"));
}

struct AuthorityOperation
{
    const char *what;
    std::function<QString(int)> call;
    Family family;
    bool webSocket;            // the host comes back as a wss authority
    const QString *configured; // what index 0 gives
};

std::vector<AuthorityOperation> authorityOperations()
{
    const Family eventLog{&VCM::EVENT_LOG_PREFIX_DEV, &VCM::EVENT_LOG_PREFIX_DEV, &VCM::EVENT_LOG_PREFIX_DEV,
                          &VCM::EVENT_LOG_PREFIX_DEV, &VCM::EVENT_LOG_PREFIX_DEV, &VCM::EVENT_LOG_PREFIX_DEV,
                          &VCM::EVENT_LOG_PREFIX_PROD};
    return {
        {"VellAPIAuthorityPrefix", [](int i) { return VCM::VellAPIAuthorityPrefix(i, false, false); },
         FAMILY(API_SCHEME_AUTHORITY_PREFIX), false, &VCM::g_apiUrl},
        {"VellAPIAuthorityPrefix gateway", [](int i) { return VCM::VellAPIAuthorityPrefix(i, false, true); },
         FAMILY(APIGATEWAY_SCHEME_AUTHORITY_PREFIX), false, &VCM::g_gatewayUrl},
        {"VellAPIAuthorityPrefix web socket", [](int i) { return VCM::VellAPIAuthorityPrefix(i, true, false); },
         FAMILY(API_SCHEME_AUTHORITY_PREFIX), true, &VCM::g_apiUrl},
        {"VellAPIRealAuthorityPrefix gateway", [](int i) { return VCM::VellAPIRealAuthorityPrefix(i, false, true); },
         FAMILY(APIGATEWAY_SCHEME_AUTHORITY_PREFIX), false, &VCM::g_authproxyUrl},
        {"StdznVellAPIAuthorityPrefix", [](int i) { return VCM::StdznVellAPIAuthorityPrefix(i, false, false); },
         FAMILY(STDZN_API_SCHEME_AUTHORITY_PREFIX), false, &VCM::g_apiUrl},
        {"StdznVellAPIAuthorityPrefix gateway", [](int i) { return VCM::StdznVellAPIAuthorityPrefix(i, false, true); },
         FAMILY(STDZN_APIGATEWAY_SCHEME_AUTHORITY_PREFIX), false, &VCM::g_gatewayUrl},
        {"StdznVellAPIRealAuthorityPrefix", [](int i) { return VCM::StdznVellAPIRealAuthorityPrefix(i, false, false); },
         FAMILY(STDZN_API_SCHEME_AUTHORITY_PREFIX), false, &VCM::g_authproxyUrl},
        {"ActivityServiceAPIAuthorityPrefix",
         [](int i) { return VCM::ActivityServiceAPIAuthorityPrefix(i, false, true); },
         FAMILY(API_ACTIVITY_SERVICE_SCHEME_AUTHORITY_PREFIX), false, &VCM::g_activityServiceUrl},
        {"StdznActivityServiceAPIAuthorityPrefix service host",
         [](int i) { return VCM::StdznActivityServiceAPIAuthorityPrefix(i, false, true, false); },
         FAMILY(API_ACTIVITY_SERVICE_SCHEME_AUTHORITY_PREFIX), false, &VCM::g_activityServiceUrl},
        {"StdznActivityServiceAPIAuthorityPrefix standardized",
         [](int i) { return VCM::StdznActivityServiceAPIAuthorityPrefix(i, false, false, true); },
         FAMILY(STDZN_API_SCHEME_AUTHORITY_PREFIX), false, &VCM::g_activityServiceUrl},
        {"StdznCourseServiceAPIAuthorityPrefix",
         [](int i) { return VCM::StdznCourseServiceAPIAuthorityPrefix(i, false, true); },
         FAMILY(STDZN_API_SCHEME_AUTHORITY_PREFIX), false, &VCM::g_apiUrl},
        {"StdznRemoteServiceAPIAuthorityPrefix",
         [](int i) { return VCM::StdznRemoteServiceAPIAuthorityPrefix(i, false, false); },
         FAMILY(STDZN_API_SCHEME_AUTHORITY_PREFIX), false, &VCM::g_apiUrl},
        {"StdznMeetingServiceAPIAuthorityPrefix web socket",
         [](int i) { return VCM::StdznMeetingServiceAPIAuthorityPrefix(i, true, false); },
         FAMILY(STDZN_API_SCHEME_AUTHORITY_PREFIX), true, &VCM::g_apiUrl},
        {"VellAPIWSSAuthorityPrefix", [](int i) { return VCM::VellAPIWSSAuthorityPrefix(i); },
         FAMILY(API_WSS_SCHEME_AUTHORITY_PREFIX), true, &VCM::g_apiUrl},
        {"StdznAPIWSSAuthorityPrefix", [](int i) { return VCM::StdznAPIWSSAuthorityPrefix(i); },
         FAMILY(STDZN_API_WSS_SCHEME_AUTHORITY_PREFIX), true, &VCM::g_apiUrl},
        {"VellWordcloudAuthorityPrefix", [](int i) { return VCM::VellWordcloudAuthorityPrefix(i); },
         FAMILY(WORDCLOUD_SCHEME_AUTHORITY_PREFIX), false, &VCM::g_wordcloudUrl},
        {"VellEventLogAuthorityPrefix", [](int i) { return VCM::VellEventLogAuthorityPrefix(i); }, eventLog, false,
         &VCM::g_eventLogUrl},
        {"VellEventAmplitudeAuthorityPrefix", [](int i) { return VCM::VellEventAmplitudeAuthorityPrefix(i); },
         FAMILY(EVENT_AMPLITUDE_PREFIX), false, &VCM::g_eventAmplitudeUrl},
    };
}

QString readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

TEST(EnvironmentDefaults, ProcessStartsInProductionWithNothingConfigured)
{
    EXPECT_EQ(g_envIndexAtStart, 4);
    EXPECT_EQ(g_envWindowIndexAtStart, 4);
    EXPECT_FALSE(g_envOlderHostsAtStart);
    EXPECT_TRUE(g_envConfiguredAtStart.isEmpty()) << qPrintable(g_envConfiguredAtStart);
}

TEST_F(Environments, IndexAndFlagPickTheFamilyMember)
{
    const struct
    {
        int index;
        bool older;
        Member member;
    } rows[] = {
        {1, false, Qa},   {1, true, QaDeprecated},        {2, false, Dev},       {2, true, DevDeprecated},
        {3, false, Beta}, {3, true, BetaDeprecated},      {4, false, Prod},      {4, true, Prod},
        {7, false, Dev},  {7, true, DevDeprecated},       {-1, false, Dev},      {-1, true, DevDeprecated},
        {5, false, Dev},  {INT_MIN, true, DevDeprecated}, {INT_MAX, false, Dev},
    };
    for (const auto &op : authorityOperations()) {
        ASSERT_EQ(op.family.size(), size_t(MemberCount));
        for (const auto &r : rows) {
            VCM::g_usePreAccountRevampUrls = r.older;
            const QString host = *op.family[r.member];
            EXPECT_EQ(op.call(r.index), op.webSocket ? wss(host) : host)
                << op.what << " index " << r.index << " older " << r.older;
        }
    }
}

TEST_F(Environments, LocalModeTakesTheConfiguredUrl)
{
    configureLocal(true);
    for (const auto &op : authorityOperations()) {
        QString expected = *op.configured;
        if (op.webSocket)
            expected.replace(QLatin1String("http:"), QLatin1String("ws:"));
        EXPECT_EQ(op.call(0), expected) << op.what;
    }
    // Without a proxy URL the real authority falls back to the API or gateway URL.
    VCM::g_authproxyUrl.clear();
    EXPECT_EQ(VCM::VellAPIRealAuthorityPrefix(0, false, true), VCM::g_gatewayUrl);
    EXPECT_EQ(VCM::StdznVellAPIRealAuthorityPrefix(0, true, false), QStringLiteral("ws://127.0.0.1:1001"));
}

TEST_F(Environments, HostSettingsKeepTheirShape)
{
    const Family api = FAMILY(API_SCHEME_AUTHORITY_PREFIX), gateway = FAMILY(APIGATEWAY_SCHEME_AUTHORITY_PREFIX),
                 apiWss = FAMILY(API_WSS_SCHEME_AUTHORITY_PREFIX), stdzn = FAMILY(STDZN_API_SCHEME_AUTHORITY_PREFIX),
                 stdznGateway = FAMILY(STDZN_APIGATEWAY_SCHEME_AUTHORITY_PREFIX),
                 stdznWss = FAMILY(STDZN_API_WSS_SCHEME_AUTHORITY_PREFIX),
                 activity = FAMILY(API_ACTIVITY_SERVICE_SCHEME_AUTHORITY_PREFIX),
                 wordcloud = FAMILY(WORDCLOUD_SCHEME_AUTHORITY_PREFIX), amplitude = FAMILY(EVENT_AMPLITUDE_PREFIX);
    QSet<QString> distinctHosts;
    for (int m = 0; m < MemberCount; ++m) {
        EXPECT_EQ(*apiWss[m], *api[m]) << m;
        EXPECT_EQ(*stdznWss[m], *stdzn[m]) << m;
        EXPECT_EQ(*amplitude[m], *stdzn[m]) << m;
        EXPECT_EQ(*stdznGateway[m], *stdzn[m] + QStringLiteral("/activity")) << m;
        EXPECT_TRUE(gateway[m]->endsWith(QLatin1String("/activity"))) << m;
        EXPECT_NE(*api[m], *stdzn[m]) << m;
        for (const Family *f : {&api, &gateway, &stdzn, &activity, &wordcloud}) {
            const QUrl url(*(*f)[m], QUrl::StrictMode);
            EXPECT_TRUE(url.isValid()) << f->at(m)->toStdString();
            EXPECT_EQ(url.scheme(), QStringLiteral("https"));
            EXPECT_FALSE(f->at(m)->endsWith(QLatin1Char('/')));
            EXPECT_TRUE(url.host().endsWith(QLatin1String(".example"))) << f->at(m)->toStdString();
            distinctHosts.insert(*(*f)[m]);
        }
    }
    // Every environment and family has its own host.
    EXPECT_EQ(distinctHosts.size(), 5 * MemberCount);
    EXPECT_NE(VCM::EVENT_LOG_PREFIX_DEV, VCM::EVENT_LOG_PREFIX_PROD);
}

TEST_F(Environments, WebSocketTransformationIsCaseSensitive)
{
    const struct
    {
        const char *in;
        bool webSocket;
        const char *out;
    } rows[] = {
        {"https://a.example", true, "wss://a.example"},
        {"http://127.0.0.1:8", true, "ws://127.0.0.1:8"},
        {"https://a.example", false, "https://a.example"},
        {"HTTPS://a.example", true, "HTTPS://a.example"},
        {"Http://a.example", true, "Http://a.example"},
        {"ftp://a.example", true, "ftp://a.example"},
        {"", true, ""},
        {"http://a.example/?next=https://b.example", true, "ws://a.example/?next=wss://b.example"},
    };
    for (const auto &r : rows)
        EXPECT_EQ(VCM::transformForWebSocket(QString::fromUtf8(r.in), r.webSocket), QString::fromUtf8(r.out))
            << r.in << " " << r.webSocket;
}

TEST_F(Environments, UrlOperationsJoinAuthorityAndPath)
{
    enum Setup { Hosted, LocalWithProxy, LocalWithoutProxy, LocalEmpty };
    using Op = std::function<QUrl()>;
    const struct
    {
        const char *what;
        Setup setup;
        int index;
        Op call;
        QString expected;
    } rows[] = {
        // The proxy sits at the root of the gateway host; other paths keep "/activity".
        {"stdzn proxy path, gateway", Hosted, 4,
         [] { return VCM::StdznVellAPIUrl(QStringLiteral("/authproxy/pusher/channel/connect"), false, true); },
         VCM::STDZN_API_SCHEME_AUTHORITY_PREFIX_PROD + QStringLiteral("/authproxy/pusher/channel/connect")},
        {"stdzn proxy path, no gateway", Hosted, 4,
         [] { return VCM::StdznVellAPIUrl(QStringLiteral("/authproxy/pusher/channel/connect"), false, false); },
         VCM::STDZN_API_SCHEME_AUTHORITY_PREFIX_PROD + QStringLiteral("/authproxy/pusher/channel/connect")},
        {"stdzn other path, gateway", Hosted, 4,
         [] { return VCM::StdznVellAPIUrl(QStringLiteral("/pelvar/class/resume"), false, true); },
         VCM::STDZN_API_SCHEME_AUTHORITY_PREFIX_PROD + QStringLiteral("/activity/pelvar/class/resume")},
        {"older login path, gateway", Hosted, 1,
         [] { return VCM::VellAPIUrl(QStringLiteral("/x/authproxy/login?next=1"), false, true); },
         QStringLiteral("https://gateway.qa.quorix.example/x/authproxy/login?next=1")},
        {"proxy path match is case-sensitive", Hosted, 1,
         [] { return VCM::VellAPIUrl(QStringLiteral("/AuthProxy/login"), false, true); },
         VCM::APIGATEWAY_SCHEME_AUTHORITY_PREFIX_QA + QStringLiteral("/AuthProxy/login")},
        {"placeholders stay as they are", Hosted, 2,
         [] { return VCM::MeetingServiceAPIUrl(QStringLiteral("/v1/courses/:courseid:/start-meeting"), false, false); },
         VCM::STDZN_API_SCHEME_AUTHORITY_PREFIX_DEV + QStringLiteral("/v1/courses/:courseid:/start-meeting")},
        {"activity service host", Hosted, 3,
         [] { return VCM::StdznActivityServiceAPIUrl(QStringLiteral("/v2/activities"), false, false, false); },
         VCM::API_ACTIVITY_SERVICE_SCHEME_AUTHORITY_PREFIX_BETA + QStringLiteral("/v2/activities")},
        {"activity standardized", Hosted, 3,
         [] { return VCM::StdznActivityServiceAPIUrl(QStringLiteral("/v2/activities"), false, false, true); },
         VCM::STDZN_API_SCHEME_AUTHORITY_PREFIX_BETA + QStringLiteral("/v2/activities")},
        {"older web socket", Hosted, 4, [] { return VCM::VellAPIWSSUrl(QStringLiteral("/pelvar/v1/j")); },
         wss(VCM::API_WSS_SCHEME_AUTHORITY_PREFIX_PROD) + QStringLiteral("/pelvar/v1/j")},
        {"local login goes to the proxy", LocalWithProxy, 0,
         [] { return VCM::VellAPIUrl(QStringLiteral("/authproxy/login"), false, false); },
         QStringLiteral("http://127.0.0.1:1003/authproxy/login")},
        {"local pusher auth goes to the proxy", LocalWithProxy, 0,
         [] { return VCM::StdznVellAPIUrl(QStringLiteral("/authproxy/pusher/channel/connect"), false, true); },
         QStringLiteral("http://127.0.0.1:1003/authproxy/pusher/channel/connect")},
        {"local other path, API", LocalWithProxy, 0,
         [] { return VCM::VellAPIUrl(QStringLiteral("/pelvar/v4/profile"), false, false); },
         QStringLiteral("http://127.0.0.1:1001/pelvar/v4/profile")},
        {"local other path, gateway", LocalWithProxy, 0,
         [] { return VCM::StdznVellAPIUrl(QStringLiteral("/pelvar/class/resume"), false, true); },
         QStringLiteral("http://127.0.0.1:1002/activity/pelvar/class/resume")},
        {"local login without proxy: gateway root", LocalWithoutProxy, 0,
         [] { return VCM::VellAPIUrl(QStringLiteral("/authproxy/login"), false, true); },
         QStringLiteral("http://127.0.0.1:1002/authproxy/login")},
        {"local course service uses the API URL", LocalWithProxy, 0,
         [] { return VCM::CourseServiceAPIUrl(QStringLiteral("/v1/c"), false, false); },
         QStringLiteral("http://127.0.0.1:1001/v1/c")},
        {"local remote service uses the API URL", LocalWithProxy, 0,
         [] { return VCM::RemoteServiceAPIUrl(QStringLiteral("/v1/r"), false, true); },
         QStringLiteral("http://127.0.0.1:1001/v1/r")},
        {"local meeting service uses the API URL", LocalWithProxy, 0,
         [] { return VCM::MeetingServiceAPIUrl(QStringLiteral("/v1/m"), false, false); },
         QStringLiteral("http://127.0.0.1:1001/v1/m")},
        {"local activity, service host", LocalWithProxy, 0,
         [] { return VCM::StdznActivityServiceAPIUrl(QStringLiteral("/v2/a"), false, false, false); },
         QStringLiteral("http://127.0.0.1:1004/v2/a")},
        {"local activity, standardized", LocalWithProxy, 0,
         [] { return VCM::StdznActivityServiceAPIUrl(QStringLiteral("/v2/a"), false, false, true); },
         QStringLiteral("http://127.0.0.1:1004/v2/a")},
        {"local web socket of an http API is ws", LocalWithProxy, 0,
         [] { return VCM::VellAPIWSSUrl(QStringLiteral("/pelvar/v1/j")); },
         QStringLiteral("ws://127.0.0.1:1001/pelvar/v1/j")},
        {"local standardized web socket", LocalWithProxy, 0, [] { return VCM::StdznAPIWSSUrl(QStringLiteral("/s")); },
         QStringLiteral("ws://127.0.0.1:1001/s")},
        {"local with nothing configured: the path alone", LocalEmpty, 0,
         [] { return VCM::VellAPIUrl(QStringLiteral("/pelvar/v4/profile"), false, false); },
         QStringLiteral("/pelvar/v4/profile")},
    };
    for (const auto &r : rows) {
        reset();
        if (r.setup == LocalWithProxy || r.setup == LocalWithoutProxy)
            configureLocal(r.setup == LocalWithProxy);
        VCM::BRANCH_SELECTION = r.index;
        // The main window's own index never steers the REST URLs.
        IMainWindow::BRANCH_SELECTION = r.index == 4 ? 2 : 4;
        EXPECT_EQ(r.call().toString(), r.expected) << r.what;
    }
}

TEST_F(Environments, LocalModeFilePointsEveryServiceAtLoopback)
{
    const QString source = QStringLiteral(QX_SOURCE_DIR "/resources/config/quorix-cloud-config.local.json");
    QString text = readFile(source);
    ASSERT_FALSE(text.isEmpty()) << source.toStdString();
    // Every URL key the reader knows is present, so no service is left on a hosted default.
    for (const QString &key : {clsApplicationJSONConfigSettings::JSON_CONFIGKEY_TARGET_WEB_URL,
                               clsApplicationJSONConfigSettings::JSON_CONFIGKEY_TARGET_API_URL,
                               clsApplicationJSONConfigSettings::JSON_CONFIGKEY_TARGET_GATEWAY_URL,
                               clsApplicationJSONConfigSettings::JSON_CONFIGKEY_TARGET_REMOTE_SERVICE_URL,
                               clsApplicationJSONConfigSettings::JSON_CONFIGKEY_TARGET_COURSE_SERVICE_URL,
                               clsApplicationJSONConfigSettings::JSON_CONFIGKEY_TARGET_AUTHPROXY_URL,
                               clsApplicationJSONConfigSettings::JSON_CONFIGKEY_TARGET_PYTHON_ACTIVITY_URL,
                               clsApplicationJSONConfigSettings::JSON_CONFIGKEY_TARGET_WORDCLOUD_URL,
                               clsApplicationJSONConfigSettings::JSON_CONFIGKEY_TARGET_EVENT_LOG_URL,
                               clsApplicationJSONConfigSettings::JSON_CONFIGKEY_TARGET_EVENT_AMPLITUDE_URL})
        EXPECT_TRUE(text.contains(QLatin1Char('"') + key + QLatin1Char('"'))) << key.toStdString();

    const int port = 47613;
    text.replace(QLatin1String("@QX_TESTCLOUD_PORT@"), QString::number(port));
    text.replace(QLatin1String("@QX_TESTCLOUD_TLS_PORT@"), QString::number(port + 1));
    text.replace(QLatin1String("@QX_TESTCLOUD_CA_FILE@"),
                 QString::fromStdString(testcloud::TestCloud::caCertificatePath()));
    ASSERT_FALSE(text.contains(QLatin1Char('@')));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + clsApplicationJSONConfigSettings::JSON_CONFIG_FILENAME;
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }

    clsApplicationJSONConfigSettings reader;
    ASSERT_TRUE(reader.parseAndApplySettingsFromFile(path)) << reader.lastError().toStdString();
    EXPECT_EQ(IMainWindow::BRANCH_SELECTION, 0);
    ASSERT_EQ(VCM::BRANCH_SELECTION, 0);

    const auto loopback = [port](const QUrl &url, const QString &scheme, const char *what) {
        EXPECT_TRUE(url.isValid()) << what;
        EXPECT_EQ(url.host(), QStringLiteral("127.0.0.1")) << what << " " << url.toString().toStdString();
        EXPECT_EQ(url.port(), port) << what;
        EXPECT_EQ(url.scheme(), scheme) << what;
    };
    const QString http = QStringLiteral("http"), ws = QStringLiteral("ws");
    loopback(QUrl(IMainWindow::g_webUrl), http, "web application");

    const QString path0 = QStringLiteral("/v1/x");
    for (bool webSocket : {false, true}) {
        const QString scheme = webSocket ? ws : http;
        for (bool flag : {false, true}) {
            for (const QString &p :
                 {path0, QStringLiteral("/authproxy/login"), QStringLiteral("/authproxy/pusher/channel/connect")}) {
                loopback(VCM::VellAPIUrl(p, webSocket, flag), scheme, "VellAPIUrl");
                loopback(VCM::StdznVellAPIUrl(p, webSocket, flag), scheme, "StdznVellAPIUrl");
            }
            loopback(VCM::ActivityServiceAPIUrl(path0, webSocket, flag), scheme, "ActivityServiceAPIUrl");
            loopback(VCM::StdznActivityServiceAPIUrl(path0, webSocket, false, flag), scheme,
                     "StdznActivityServiceAPIUrl");
            loopback(VCM::CourseServiceAPIUrl(path0, webSocket, flag), scheme, "CourseServiceAPIUrl");
            loopback(VCM::RemoteServiceAPIUrl(path0, webSocket, flag), scheme, "RemoteServiceAPIUrl");
            loopback(VCM::MeetingServiceAPIUrl(path0, webSocket, flag), scheme, "MeetingServiceAPIUrl");
        }
    }
    loopback(VCM::VellAPIWSSUrl(path0), ws, "VellAPIWSSUrl");
    loopback(VCM::StdznAPIWSSUrl(path0), ws, "StdznAPIWSSUrl");
    // Services whose callers take the authority directly.
    const int index = VCM::BRANCH_SELECTION;
    loopback(QUrl(VCM::VellWordcloudAuthorityPrefix(index)), http, "VellWordcloudAuthorityPrefix");
    loopback(QUrl(VCM::VellEventLogAuthorityPrefix(index) + QStringLiteral("/log-event/")), http,
             "VellEventLogAuthorityPrefix");
    loopback(QUrl(VCM::VellEventAmplitudeAuthorityPrefix(index) + QStringLiteral("/v1/meeting-events")), http,
             "VellEventAmplitudeAuthorityPrefix");
}
