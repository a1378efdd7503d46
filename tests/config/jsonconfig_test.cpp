#include "config/clsApplicationJSONConfigSettings.h"
#include "config/clsLiveChannelSettings.h"
#include "config/clsVellServerEnvironment.h"
#include "util/IMainWindow.h"
#include "support/LogCapture.h"
#include "support/testcloud/TestCloud.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStringList>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace {

using Env = clsVellServerEnvironment;
using Reader = clsApplicationJSONConfigSettings;

// The statics the reader writes, in one order for the table below.
enum UrlSlot { Web, Api, Gateway, Remote, Course, Authproxy, Activity, Wordcloud, EventLog, Amplitude, SlotCount };

QString &urlStatic(UrlSlot s)
{
    QString *const statics[SlotCount] = {
        &IMainWindow::g_webUrl,     &Env::g_apiUrl,           &Env::g_gatewayUrl,
        &Env::g_remoteServiceUrl,   &Env::g_courseServiceUrl, &Env::g_authproxyUrl,
        &Env::g_activityServiceUrl, &Env::g_wordcloudUrl,     &Env::g_eventLogUrl,
        &Env::g_eventAmplitudeUrl,
    };
    return *statics[s];
}

// A value a file never holds, so an unchanged URL is told apart from a written one.
QString priorValue(int s)
{
    return QStringLiteral("http://prior.invalid/%1").arg(s);
}

void resetStatics(bool flag)
{
    IMainWindow::BRANCH_SELECTION = 4;
    Env::BRANCH_SELECTION = 4;
    Env::g_usePreAccountRevampUrls = flag;
    for (int s = 0; s < SlotCount; ++s)
        urlStatic(UrlSlot(s)) = priorValue(s);
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

const char kFourUrls[] = R"("targetApiUrl": "http://h:1/api", "targetGatewayUrl": "http://h:1/gw",
    "targetRemoteServiceUrl": "http://h:1/remote", "targetCourseServiceUrl": "http://h:1/course")";

const std::vector<std::pair<UrlSlot, const char *>> kFourUrlsWritten = {
    {Api, "http://h:1/api"}, {Gateway, "http://h:1/gw"}, {Remote, "http://h:1/remote"}, {Course, "http://h:1/course"},
    {Authproxy, ""},
};

} // namespace

TEST(JsonConfig, FileContentDecidesSelectionsUrlsAndFlag)
{
    enum Source { NoFile, Directory, File };
    struct Row
    {
        const char *what;
        Source source;
        QByteArray content;
        bool priorFlag;
        bool ok;
        const char *error; // %1 is the file's path
        int mainSelection;
        int restSelection;
        bool flag;
        std::vector<std::pair<UrlSlot, const char *>> written; // every other URL keeps its value
        QtMsgType logType;
        const char *logged; // a message that must appear, or nullptr
    };
    const QByteArray fourUrls(kFourUrls);
    // clang-format off
    const Row rows[] = {
        {"no file", NoFile, {}, false, false, "No config file %1", 4, 4, false, {}, QtDebugMsg, nullptr},
        {"path is a folder", Directory, {}, false, false, "Failed to open %1", 4, 4, false, {}, QtDebugMsg, nullptr},
        {"not JSON", File, "targetWebServer=qa", false, false, "Empty - failed validation", 4, 4, false, {},
         QtDebugMsg, nullptr},
        {"empty file", File, "", false, false, "Empty - failed validation", 4, 4, false, {}, QtDebugMsg, nullptr},
        {"JSON scalar", File, R"("qa")", false, false, "Empty - failed validation", 4, 4, false, {}, QtDebugMsg,
         nullptr},
        {"object with trailing garbage", File, R"({"targetWebServer": "qa"} x)", false, false,
         "Empty - failed validation", 4, 4, false, {}, QtDebugMsg, nullptr},
        {"empty object", File, "{}", false, true, "", 4, 4, false, {}, QtInfoMsg, "Applied settings from"},
        {"web server QA in capitals sets both", File, R"({"targetWebServer": "QA"})", false, true, "", 1, 1, false,
         {}, QtDebugMsg, "Reading:"},
        {"local web app with web URL keeps REST in production", File,
         R"({"targetWebServer": "localhost", "targetWebUrl": "http://127.0.0.1:8/"})", false, true, "", 0, 4,
         false, {{Web, "http://127.0.0.1:8/"}}, QtDebugMsg, nullptr},
        {"local with API URL alone: both local, no URL taken", File,
         R"({"targetWebServer": "LocalHost", "targetApiUrl": "http://127.0.0.1:8"})", false, true, "", 0, 0, false,
         {}, QtDebugMsg, nullptr},
        {"beta web server, dev API server", File, R"({"targetWebServer": "beta", "targetApiServer": "dev"})", false,
         true, "", 3, 2, false, {}, QtDebugMsg, nullptr},
        {"API server overrides a local web server", File,
         R"({"targetWebServer": "localhost", "targetApiServer": "Prod", "targetApiUrl": "http://h:1"})", false,
         true, "", 0, 4, false, {}, QtDebugMsg, nullptr},
        {"unknown API server name selects development", File, R"({"targetApiServer": "staging"})", false, true, "",
         4, 2, false, {}, QtWarningMsg, "Unrecognized product release type \"staging\"  - defaulting to dev"},
        {"unknown web server name selects development for both", File, R"({"targetWebServer": "Stage"})", false,
         true, "", 2, 2, false, {}, QtWarningMsg, "Unrecognized product release type"},
        {"four service URLs without proxy empty the proxy URL", File, "{" + fourUrls + "}", false, true, "", 4, 4,
         false, kFourUrlsWritten, QtDebugMsg, "applyTestConfigSettings apiUrl: http://h:1/api"},
        {"four service URLs take the optional ones", File,
         "{" + fourUrls + R"(, "targetAuthproxyUrl": "http://h:1/proxy", "targetPythonActivityUrl": "http://h:1/act",
            "targetWordcloudUrl": "http://h:1/wc", "targetEventLogUrl": "http://h:1/log",
            "targetEventAmplitudeUrl": "http://h:1/amp"})",
         false, true, "", 4, 4, false,
         {{Api, "http://h:1/api"}, {Gateway, "http://h:1/gw"}, {Remote, "http://h:1/remote"},
          {Course, "http://h:1/course"}, {Authproxy, "http://h:1/proxy"}, {Activity, "http://h:1/act"},
          {Wordcloud, "http://h:1/wc"}, {EventLog, "http://h:1/log"}, {Amplitude, "http://h:1/amp"}},
         QtDebugMsg, "applyTestConfigSettings wordcloudUrl: http://h:1/wc"},
        {"proxy key of another type counts as absent", File, "{" + fourUrls + R"(, "targetAuthproxyUrl": 5})",
         false, true, "", 4, 4, false, kFourUrlsWritten, QtDebugMsg, nullptr},
        {"word cloud without the four service URLs is ignored", File, R"({"targetWordcloudUrl": "http://h:1/wc"})",
         false, true, "", 4, 4, false, {}, QtDebugMsg, nullptr},
        {"three of the four service URLs take nothing", File,
         R"({"targetApiUrl": "http://h:1/api", "targetGatewayUrl": "http://h:1/gw",
            "targetRemoteServiceUrl": "http://h:1/remote", "targetCourseServiceUrl": "",
            "targetAuthproxyUrl": "http://h:1/proxy", "targetEventLogUrl": "http://h:1/log"})",
         false, true, "", 4, 4, false, {}, QtDebugMsg, nullptr},
        {"flag as JSON boolean changes nothing", File, R"({"usePreAccountRevampUrls": true})", false, true, "", 4,
         4, false, {}, QtDebugMsg, nullptr},
        {"flag as JSON boolean keeps a flag that was set", File, R"({"usePreAccountRevampUrls": true})", true, true,
         "", 4, 4, true, {}, QtDebugMsg, nullptr},
        {"flag as \"TRUE\" sets it", File, R"({"usePreAccountRevampUrls": "TRUE"})", false, true, "", 4, 4, true, {},
         QtDebugMsg, "applyTestConfigSettings usePreAccountRevampUrls: true"},
        {"flag as \"yes\" clears it", File, R"({"usePreAccountRevampUrls": "yes"})", true, true, "", 4, 4, false, {},
         QtDebugMsg, nullptr},
        {"flag as empty string counts as absent", File, R"({"usePreAccountRevampUrls": ""})", true, true, "", 4, 4,
         true, {}, QtDebugMsg, nullptr},
        {"web server as a number changes nothing", File, R"({"targetWebServer": 1, "targetApiServer": ["qa"]})",
         false, true, "", 4, 4, false, {}, QtDebugMsg, nullptr},
        {"empty strings count as absent", File,
         R"({"targetWebServer": "", "targetWebUrl": "", "targetApiUrl": "", "targetGatewayUrl": "http://h:1/gw",
            "targetRemoteServiceUrl": "http://h:1/remote", "targetCourseServiceUrl": "http://h:1/course"})",
         false, true, "", 4, 4, false, {}, QtDebugMsg, nullptr},
        {"array is accepted and changes nothing", File, R"([{"targetWebServer": "qa", "targetWebUrl": "http://x"}])",
         false, true, "", 4, 4, false, {}, QtInfoMsg, "Applied settings from"},
    };
    // clang-format on

    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.path() + Reader::JSON_CONFIG_FILENAME;
        if (r.source == Directory) {
            ASSERT_TRUE(QDir().mkdir(path));
        } else if (r.source == File) {
            ASSERT_TRUE(writeFile(path, r.content));
        }

        resetStatics(r.priorFlag);
        LogCapture log;
        Reader reader;
        EXPECT_EQ(reader.parseAndApplySettingsFromFile(path), r.ok);
        EXPECT_EQ(reader.lastError(), QString::fromUtf8(r.error).replace(QLatin1String("%1"), path));

        EXPECT_EQ(IMainWindow::BRANCH_SELECTION, r.mainSelection);
        EXPECT_EQ(Env::BRANCH_SELECTION, r.restSelection);
        EXPECT_EQ(Env::g_usePreAccountRevampUrls, r.flag);
        for (int s = 0; s < SlotCount; ++s) {
            QString expected = priorValue(s);
            for (const auto &w : r.written) {
                if (w.first == s)
                    expected = QString::fromUtf8(w.second);
            }
            EXPECT_EQ(urlStatic(UrlSlot(s)), expected) << "URL slot " << s;
        }
        if (r.logged) {
            EXPECT_TRUE(log.contains(r.logType, QString::fromUtf8(r.logged))) << r.logged << "\n"
                                                                              << log.lines().join('\n').toStdString();
        }
        EXPECT_EQ(log.contains(QtInfoMsg, QStringLiteral("Applied settings from \"%1\"").arg(path)), r.ok);
    }
    resetStatics(false);
    for (int s = 0; s < SlotCount; ++s)
        urlStatic(UrlSlot(s)).clear();
}

TEST(JsonConfig, ErrorTextIsClearedByTheNextSuccess)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + Reader::JSON_CONFIG_FILENAME;
    Reader reader;
    EXPECT_FALSE(reader.parseAndApplySettingsFromFile(path));
    EXPECT_FALSE(reader.lastError().isEmpty());
    ASSERT_TRUE(writeFile(path, "{}"));
    EXPECT_TRUE(reader.parseAndApplySettingsFromFile(path));
    EXPECT_EQ(reader.lastError(), QString());
}

TEST(JsonConfig, EnvironmentNamesIgnoreLetterCase)
{
    const struct
    {
        const char *name;
        int value;
        bool warned;
    } rows[] = {
        {"localhost", 0, false}, {"LOCALHOST", 0, false}, {"qa", 1, false},   {"Qa", 1, false},
        {"dev", 2, false},       {"beta", 3, false},      {"BeTa", 3, false}, {"prod", 4, false},
        {"PROD", 4, false},      {"production", 2, true}, {" qa", 2, true},   {"", 2, true},
        {"4", 2, true},
    };
    for (const auto &r : rows) {
        LogCapture log;
        EXPECT_EQ(Reader::ProductReleaseStringToBranchval(QString::fromUtf8(r.name)), r.value) << r.name;
        EXPECT_EQ(log.contains(QtWarningMsg, QStringLiteral("Unrecognized product release type")), r.warned) << r.name;
    }
}

TEST(JsonConfig, LoggedUrlsCarryNoUserInformation)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + Reader::JSON_CONFIG_FILENAME;
    // Every password begins "Hunt"; the forms are those a hand-written file may hold.
    const QByteArray content = R"({
        "targetWebServer": "localhost",
        "targetWebUrl": "http://admin:Hunter2@127.0.0.1:9/",
        "targetApiUrl": "http://admin:Hunter2@127.0.0.1:9/api",
        "targetGatewayUrl": "admin:Hunter2@127.0.0.1:9/gw",
        "targetRemoteServiceUrl": "http://admin:Hunt@er2@127.0.0.1:9/remote",
        "targetCourseServiceUrl": "HTTP://admin:Hunt%40er2@127.0.0.1:9/course",
        "targetAuthproxyUrl": "http://admin:Hunt er2@[::1]:9/proxy",
        "targetPythonActivityUrl": "ws://admin:Hunter2@127.0.0.1:9/act",
        "targetWordcloudUrl": "//admin:Hunter2@127.0.0.1:9/wc",
        "targetEventLogUrl": "http://admin:Hunter2@127.0.0.1:9/a@b",
        "targetEventAmplitudeUrl": "http://admin@127.0.0.1:9/amp?x=1",
        "usePreAccountRevampUrls": "false"
    })";
    ASSERT_TRUE(writeFile(path, content));

    resetStatics(false);
    {
        LogCapture log;
        Reader reader;
        ASSERT_TRUE(reader.parseAndApplySettingsFromFile(path)) << reader.lastError().toStdString();
        const QString all = log.lines().join(QLatin1Char('\n'));
        EXPECT_FALSE(all.contains(QLatin1String("Hunt"))) << all.toStdString();
        EXPECT_FALSE(all.contains(QLatin1String("admin"))) << all.toStdString();
        // The URLs themselves are still logged, host and path.
        const char *const logged[] = {
            "apiUrl: http://127.0.0.1:9/api",
            "gatewayUrl: 127.0.0.1:9/gw",
            "remoteServiceUrl: http://127.0.0.1:9/remote",
            "courseServiceUrl: http://127.0.0.1:9/course",
            "authproxyUrl: http://[::1]:9/proxy",
            "activityServiceUrl: ws://127.0.0.1:9/act",
            "wordcloudUrl: //127.0.0.1:9/wc",
            "eventLogUrl: http://127.0.0.1:9/a@b",
            "eventAmplitudeUrl: http://127.0.0.1:9/amp?x=1",
        };
        for (const char *l : logged)
            EXPECT_TRUE(log.contains(QtDebugMsg, QStringLiteral("applyTestConfigSettings ") + QLatin1String(l)))
                << l << "\n"
                << all.toStdString();
    }
    // The stored URLs stay exactly as configured.
    EXPECT_EQ(Env::g_apiUrl, QStringLiteral("http://admin:Hunter2@127.0.0.1:9/api"));
    EXPECT_EQ(IMainWindow::g_webUrl, QStringLiteral("http://admin:Hunter2@127.0.0.1:9/"));

    resetStatics(false);
    for (int s = 0; s < SlotCount; ++s)
        urlStatic(UrlSlot(s)).clear();
}

// The live channel and the trusted CA follow the file in local mode only.
TEST(JsonConfig, LocalModeSetsLiveChannelAndTrustedCa)
{
    using Live = clsLiveChannelSettings;
    const QString caFile = QString::fromStdString(testcloud::TestCloud::caCertificatePath());
    const QList<QSslCertificate> ca = QSslCertificate::fromPath(caFile);
    ASSERT_EQ(ca.size(), 1);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString notPem = dir.filePath(QStringLiteral("not-a-certificate.pem"));
    ASSERT_TRUE(writeFile(notPem, "-----BEGIN CERTIFICATE-----\nnot base64\n"));

    const QString liveKeys = QStringLiteral(R"("targetLiveChannelDomain": "pusher.localhost",
        "targetLiveChannelPort": "8443", "targetLiveChannelTls": "true",
        "targetLiveChannelConnectAddress": "127.0.0.1", "targetTrustedCaFile": "%1")");
    struct Row
    {
        const char *what;
        QString content;
        QString domain;
        quint16 port;
        bool tls;
        QString connectAddress;
        bool caTrusted;
        QtMsgType logType;
        const char *logged;
    };
    const Row rows[] = {
        {"local mode takes every key",
         QStringLiteral(R"({"targetApiServer": "localhost", %1})").arg(liveKeys.arg(caFile)),
         QStringLiteral("pusher.localhost"), 8443, true, QStringLiteral("127.0.0.1"), true, QtDebugMsg,
         "trusted CA file"},
        {"a hosted environment takes none",
         QStringLiteral(R"({"targetApiServer": "qa", %1})").arg(liveKeys.arg(caFile)),
         QStringLiteral("deployed.example"), 443, true, QString(), false, QtWarningMsg,
         "\"targetTrustedCaFile\" ignored: local mode only"},
        {"local web application with hosted REST takes none",
         QStringLiteral(R"({"targetWebServer": "localhost", %1})").arg(liveKeys.arg(caFile)),
         QStringLiteral("deployed.example"), 443, true, QString(), false, QtWarningMsg,
         "\"targetLiveChannelDomain\" ignored: local mode only"},
        {"plain port, no address", QStringLiteral(R"({"targetApiServer": "localhost",
            "targetLiveChannelPort": "8080", "targetLiveChannelTls": "false"})"),
         QStringLiteral("deployed.example"), 8080, false, QString(), false, QtDebugMsg, nullptr},
        {"malformed values keep the deployment's", QStringLiteral(R"({"targetApiServer": "localhost",
            "targetLiveChannelDomain": "bad host/x", "targetLiveChannelPort": "70000",
            "targetLiveChannelTls": "yes", "targetLiveChannelConnectAddress": "example.org"})"),
         QStringLiteral("deployed.example"), 443, true, QString(), false, QtWarningMsg,
         "\"targetLiveChannelConnectAddress\" malformed, ignored"},
        {"a number for the port counts as absent", QStringLiteral(R"({"targetApiServer": "localhost",
            "targetLiveChannelPort": 8443})"),
         QStringLiteral("deployed.example"), 443, true, QString(), false, QtDebugMsg, nullptr},
        {"a CA file without a certificate is not trusted",
         QStringLiteral(R"({"targetApiServer": "localhost", "targetTrustedCaFile": "%1"})").arg(notPem),
         QStringLiteral("deployed.example"), 443, true, QString(), false, QtCriticalMsg,
         "holds no readable certificate"},
        {"a missing CA file is not trusted",
         QStringLiteral(R"({"targetApiServer": "localhost", "targetTrustedCaFile": "%1"})")
             .arg(dir.filePath("absent.pem")),
         QStringLiteral("deployed.example"), 443, true, QString(), false, QtCriticalMsg,
         "holds no readable certificate"},
    };

    const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
    ASSERT_FALSE(original.caCertificates().contains(ca.first()));
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        const QString path = dir.path() + Reader::JSON_CONFIG_FILENAME;
        ASSERT_TRUE(writeFile(path, r.content.toUtf8()));
        resetStatics(false);
        QSslConfiguration::setDefaultConfiguration(original);
        Live::Values deployed;
        deployed.domain = QStringLiteral("deployed.example");
        Live::setValues(deployed);

        LogCapture log;
        Reader reader;
        ASSERT_TRUE(reader.parseAndApplySettingsFromFile(path)) << reader.lastError().toStdString();
        const Live::Values v = Live::values();
        EXPECT_EQ(v.domain, r.domain);
        EXPECT_EQ(v.port, r.port);
        EXPECT_EQ(v.tls, r.tls);
        EXPECT_EQ(v.connectAddress, r.connectAddress);
        EXPECT_EQ(v.caFile, r.caTrusted ? caFile : QString());
        const QList<QSslCertificate> trusted = QSslConfiguration::defaultConfiguration().caCertificates();
        EXPECT_EQ(trusted.contains(ca.first()), r.caTrusted);
        // Added beside the system's roots, never instead of them.
        EXPECT_EQ(trusted.size(), original.caCertificates().size() + (r.caTrusted ? 1 : 0));
        if (r.logged) {
            EXPECT_TRUE(log.contains(r.logType, QString::fromUtf8(r.logged))) << r.logged << "\n"
                                                                              << log.lines().join('\n').toStdString();
        }
    }
    QSslConfiguration::setDefaultConfiguration(original);
    Live::reset();
    resetStatics(false);
    for (int s = 0; s < SlotCount; ++s)
        urlStatic(UrlSlot(s)).clear();
}
