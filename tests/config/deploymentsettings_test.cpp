#include "config/clsDeploymentSettings.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

using DS = clsDeploymentSettings;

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
        {DS::KEY_AUTH_APIKEY, kApiKey.trimmed(), false},           // the blank belongs to the key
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

} // namespace
