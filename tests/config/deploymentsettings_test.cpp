#include "config/clsDeploymentSettings.h"
#include "config/clsLiveChannelSettings.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

using DS = clsDeploymentSettings;
using Live = clsLiveChannelSettings;

const QString kApiKey = QStringLiteral("0123456789ABCDEF0123456789ABC ");
const QString kUuid = QStringLiteral("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d");
const QString kAlnum32 = QStringLiteral("abcdEFGH0123ijklMNOP4567qrstUVWX");

struct FormCase
{
    QString key;
    QString value;
    bool wellFormed;
};

TEST(DeploymentSettings, EachKeyAcceptsOnlyItsForm)
{
    const FormCase cases[] = {
        {DS::KEY_AUTH_APIKEY, kApiKey, true},
        {DS::KEY_AUTH_APIKEY, kApiKey.trimmed(), false}, // the blank belongs to the key
        {DS::KEY_AUTH_APIKEY, kApiKey.toLower(), false},
        {DS::KEY_AUTH_APIKEY, QStringLiteral("0") + kApiKey, false},
        {DS::KEY_WORDCLOUD_APIKEY, kAlnum32, true},
        {DS::KEY_UPDATE_APIKEY, kAlnum32.left(31), false},
        {DS::KEY_WORDCLOUD_APIKEY, kAlnum32.left(31) + QLatin1Char('-'), false},
        {DS::KEY_DESKTOP_CLIENT_ID, kUuid, true},
        {DS::KEY_DESKTOP_CLIENT_ID, kUuid.toUpper(), false},
        {DS::KEY_ROLLOUT_KEY_PROD, kUuid, true},
        {DS::KEY_ROLLOUT_KEY_QA, kUuid.left(35), false},
        {DS::KEY_FLAG_SERVICE_URL, QStringLiteral("http://127.0.0.1:4000/ff"), true},
        {DS::KEY_FLAG_SERVICE_URL, QStringLiteral("https://flags.example"), true},
        {DS::KEY_FLAG_SERVICE_URL, QStringLiteral("file:///etc/passwd"), false},
        {DS::KEY_FLAG_SERVICE_URL, QStringLiteral("javascript:alert(1)"), false},
        {QStringLiteral("cloud/unknown"), kUuid, false},
        {DS::KEY_EXTRA_SERIAL_PORT, QStringLiteral("/dev/pts/7"), true},
        {DS::KEY_EXTRA_SERIAL_PORT, QStringLiteral("/dev/serial/by-id/usb-Base_1.0-if00:x+y"), true},
        {DS::KEY_EXTRA_SERIAL_PORT, QStringLiteral("/dev/../etc/passwd"), false},
        {DS::KEY_EXTRA_SERIAL_PORT, QStringLiteral("/dev/./pts/7"), false},
        {DS::KEY_EXTRA_SERIAL_PORT, QStringLiteral("/dev//pts/7"), false},
        {DS::KEY_EXTRA_SERIAL_PORT, QStringLiteral("/dev/"), false},
        {DS::KEY_EXTRA_SERIAL_PORT, QStringLiteral("/tmp/pts/7"), false},
        {DS::KEY_EXTRA_SERIAL_PORT, QStringLiteral("pts/7"), false},
        {DS::KEY_EXTRA_SERIAL_PORT, QStringLiteral("/dev/pts/7 "), false},
        {Live::KEY_DOMAIN, QStringLiteral("pusher.localhost"), true},
        {Live::KEY_DOMAIN, QStringLiteral("localhost"), true},
        {Live::KEY_DOMAIN, QStringLiteral("ws-1.Example-2.org"), true},
        {Live::KEY_DOMAIN, QStringLiteral("-bad.example"), false},
        {Live::KEY_DOMAIN, QStringLiteral("bad-.example"), false},
        {Live::KEY_DOMAIN, QStringLiteral("a..b"), false},
        {Live::KEY_DOMAIN, QStringLiteral("example.org."), false},
        {Live::KEY_DOMAIN, QStringLiteral("host:443"), false},
        {Live::KEY_DOMAIN, QStringLiteral("evil.example/path"), false},
        {Live::KEY_DOMAIN, QString(64, QLatin1Char('a')) + QStringLiteral(".org"), false},
        {Live::KEY_DOMAIN, QString(), false},
        {Live::KEY_PORT, QStringLiteral("1"), true},
        {Live::KEY_PORT, QStringLiteral("65535"), true},
        {Live::KEY_PORT, QStringLiteral("0"), false},
        {Live::KEY_PORT, QStringLiteral("65536"), false},
        {Live::KEY_PORT, QStringLiteral("0443"), false},
        {Live::KEY_PORT, QStringLiteral("443 "), false},
        {Live::KEY_PORT, QStringLiteral("-1"), false},
        {Live::KEY_TLS, QStringLiteral("true"), true},
        {Live::KEY_TLS, QStringLiteral("false"), true},
        {Live::KEY_TLS, QStringLiteral("TRUE"), false},
        {Live::KEY_TLS, QStringLiteral("1"), false},
        {Live::KEY_CONNECT_ADDRESS, QStringLiteral("127.0.0.1"), true},
        {Live::KEY_CONNECT_ADDRESS, QStringLiteral("::1"), true},
        {Live::KEY_CONNECT_ADDRESS, QStringLiteral("2001:db8::7"), true},
        {Live::KEY_CONNECT_ADDRESS, QStringLiteral("127.1"), false},
        {Live::KEY_CONNECT_ADDRESS, QStringLiteral("256.0.0.1"), false},
        {Live::KEY_CONNECT_ADDRESS, QStringLiteral("localhost"), false},
        {Live::KEY_CONNECT_ADDRESS, QStringLiteral("fe80::1%eth0"), false},
    };
    for (const FormCase &c : cases)
        EXPECT_EQ(DS::isWellFormed(c.key, c.value), c.wellFormed) << qPrintable(c.key) << " " << qPrintable(c.value);
}

TEST(DeploymentSettings, LoadsWellFormedValuesAndDropsTheRestWithoutLoggingThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(DS::FILENAME);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[cloud]\n"
               "authApiKey=\"0123456789ABCDEF0123456789ABC \"\n"
               "desktopClientId=0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d\n"
               "wordcloudApiKey=not-a-key-SECRETVALUE\n"
               "[featureFlags]\n"
               "serviceUrl=http://127.0.0.1:4000\n");
    file.close();

    LogCapture log(LogCapture::Warnings);
    ASSERT_TRUE(DS::load(path));
    EXPECT_EQ(DS::value(DS::KEY_AUTH_APIKEY), kApiKey);
    EXPECT_EQ(DS::value(DS::KEY_DESKTOP_CLIENT_ID), kUuid);
    EXPECT_EQ(DS::value(DS::KEY_FLAG_SERVICE_URL), QStringLiteral("http://127.0.0.1:4000"));
    EXPECT_TRUE(DS::value(DS::KEY_WORDCLOUD_APIKEY).isEmpty());
    EXPECT_TRUE(DS::value(DS::KEY_UPDATE_APIKEY).isEmpty());
    EXPECT_TRUE(log.anyContains(DS::KEY_WORDCLOUD_APIKEY));
    EXPECT_FALSE(log.anyContains(QStringLiteral("SECRETVALUE")));

    // A missing file keeps what was loaded before and says so.
    EXPECT_FALSE(DS::load(dir.filePath(QStringLiteral("absent.ini"))));
    EXPECT_EQ(DS::value(DS::KEY_AUTH_APIKEY), kApiKey);
    DS::clear();
    EXPECT_TRUE(DS::value(DS::KEY_AUTH_APIKEY).isEmpty());
}

// The live channel takes the file's well-formed values; a missing or
// malformed one keeps its default.
TEST(DeploymentSettings, LiveChannelTakesTheWellFormedDeploymentValues)
{
    struct Row
    {
        const char *what;
        QByteArray section;
        QString domain;
        quint16 port;
        bool tls;
        QString connectAddress;
    };
    const Row rows[] = {
        // "tls=false" waits for the JSON configuration's local mode.
        {"all given", "domain=live.example\nport=8443\ntls=false\nconnectAddress=10.0.0.7\n",
         QStringLiteral("live.example"), 8443, true, QStringLiteral("10.0.0.7")},
        {"none given", "", QString(), Live::DEFAULT_PORT, true, QString()},
        {"malformed ones keep defaults", "domain=live.example\nport=99999\ntls=no\nconnectAddress=live.example\n",
         QStringLiteral("live.example"), Live::DEFAULT_PORT, true, QString()},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        const QString path = dir.filePath(DS::FILENAME);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[liveChannel]\n" + r.section);
        file.close();
        // What an earlier load left is replaced, not merged.
        Live::Values earlier;
        earlier.connectAddress = QStringLiteral("192.0.2.1");
        earlier.caFile = QStringLiteral("/earlier/ca.pem");
        Live::setValues(earlier);

        ASSERT_TRUE(DS::load(path));
        Live::loadFromDeployment();
        const Live::Values v = Live::values();
        EXPECT_EQ(v.domain, r.domain);
        EXPECT_EQ(v.port, r.port);
        EXPECT_EQ(v.tls, r.tls);
        EXPECT_EQ(v.connectAddress, r.connectAddress);
        EXPECT_TRUE(v.caFile.isEmpty());
    }
    DS::clear();
    Live::reset();
}

} // namespace
