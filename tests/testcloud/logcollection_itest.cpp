#include "config/QuorixVariables.h"
#include "support/testcloud/TestCloud.h"
#include "support/testcloud/TestCloudLogCollection.h"
#include "testcloud_testutil.h"
#include "util/clsLoggerLoggly.h"
#include "util/qxlog.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using testcloud::TestCloud;
using testcloud::TestCloudLogCollection;
using testcloud::TestCloudRequest;
using namespace testcloudtest;

namespace {

constexpr int kWaitMs = 60000;

void writeCollectionSettings(const QString &host, const QString &token, const QString &subdomain)
{
    const QuorixVariables identity;
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, identity.OrganizationIdentifier,
                       identity.ApplicationFolderName);
    settings.setValue(clsLoggerLoggly::SETTINGS_HOST_KEY, host);
    settings.setValue(clsLoggerLoggly::SETTINGS_TOKEN_KEY, token);
    settings.setValue(clsLoggerLoggly::SETTINGS_SUBDOMAIN_KEY, subdomain);
    settings.sync();
}

void removeCollectionSettings()
{
    const QuorixVariables identity;
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, identity.OrganizationIdentifier,
                       identity.ApplicationFolderName);
    settings.remove(QStringLiteral("logCollection"));
    settings.sync();
}

// The shipper talks to the cloud's TLS port with its default scheme; the
// process trusts the test CA for as long as the test runs.
class LogCollection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_collection.install(m_cloud.router(), m_cloud.auth());
        ASSERT_TRUE(m_cloud.start()) << m_cloud.lastError();

        m_savedTls = QSslConfiguration::defaultConfiguration();
        const auto ca = QSslCertificate::fromPath(QString::fromStdString(TestCloud::caCertificatePath()));
        ASSERT_EQ(ca.size(), 1);
        QSslConfiguration tls = m_savedTls;
        tls.addCaCertificates(ca);
        QSslConfiguration::setDefaultConfiguration(tls);
    }
    void TearDown() override
    {
        QSslConfiguration::setDefaultConfiguration(m_savedTls);
        removeCollectionSettings();
    }

    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_cloud.tlsPort()); }
    QString token() const { return QString::fromStdString(m_collection.token()); }
    QString subdomain() const { return QString::fromStdString(m_collection.subdomain()); }

    // A shipper configured through the application's settings, its local copy
    // open so the handling of the cloud's answer can be seen.
    std::unique_ptr<clsLoggerLoggly> makeShipper(const QString &token)
    {
        writeCollectionSettings(host(), token, subdomain());
        auto shipper = std::make_unique<clsLoggerLoggly>();
        EXPECT_TRUE(shipper->isShipping());
        EXPECT_TRUE(shipper->openLocalCopy(m_dir.filePath(QStringLiteral("copy.txt"))));
        return shipper;
    }

    QString localCopy() const
    {
        QFile file(m_dir.filePath(QStringLiteral("copy.txt")));
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }

    static void logCritical(const char *text)
    {
        const QtMessageHandler previous = qInstallMessageHandler(&clsLoggerLoggly::debugHandler);
        qCCritical(qxCategory).noquote() << text;
        qInstallMessageHandler(previous);
    }

    QTemporaryDir m_dir;
    TestCloudLogCollection m_collection;
    TestCloud m_cloud;
    QSslConfiguration m_savedTls;
};

TEST_F(LogCollection, CriticalLineIsShippedOverTlsAndAccepted)
{
    const auto shipper = makeShipper(token());
    logCritical("base station lost");

    const auto seen = m_cloud.waitForRequest("POST", TestCloudLogCollection::INPUT_POST);
    ASSERT_TRUE(seen);
    EXPECT_TRUE(seen->tls);
    EXPECT_EQ(seen->replyStatus, 200);
    EXPECT_EQ(seen->params.at("token"), m_collection.token());
    EXPECT_EQ(seen->header("Content-Type"), "application/json");
    const QJsonObject record = QJsonDocument::fromJson(QByteArray::fromStdString(seen->body)).object();
    EXPECT_EQ(record.value("message").toString(), QStringLiteral("base station lost"));
    EXPECT_EQ(record.value("severity").toInt(), 2);
    EXPECT_EQ(record.value("context").toString(), QStringLiteral("qxCategory"));

    // The shipper read the acceptance; nothing it wrote carries the token.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return localCopy().contains(QString::fromLatin1(TestCloudLogCollection::ACCEPTED_REPLY)); }, kWaitMs));
    EXPECT_TRUE(localCopy().contains(QStringLiteral("https://%1/inputs/tag/tier_dev/product_duruv/").arg(host())));
    EXPECT_FALSE(localCopy().contains(token()));
    EXPECT_EQ(m_cloud.requests().size(), 1u);
}

// A token the service does not know is refused; the shipper only notes the
// error, without the token, and does not send again.
TEST_F(LogCollection, RecordOfAnUnknownCustomerIsRefused)
{
    const QString otherToken = QStringLiteral("0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9");
    const auto shipper = makeShipper(otherToken);
    logCritical("refused line");

    const auto seen = m_cloud.waitForRequest("POST", TestCloudLogCollection::INPUT_POST);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->replyStatus, 403);
    ASSERT_TRUE(QTest::qWaitFor([&] { return localCopy().contains(QStringLiteral("Forbidden")); }, kWaitMs))
        << qPrintable(localCopy());
    EXPECT_FALSE(localCopy().contains(otherToken));
    EXPECT_FALSE(localCopy().contains(QString::fromLatin1(TestCloudLogCollection::ACCEPTED_REPLY)));
    EXPECT_EQ(m_cloud.requests().size(), 1u);
}

// What the service checks, with a plain client.
TEST_F(LogCollection, InputChecksTokenContentTypeAndRecord)
{
    QNetworkAccessManager nam;
    noProxy(nam);
    const QByteArray good = token().toUtf8();
    const QByteArray other = "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9";
    const auto record = [&](const QByteArray &tokenInRecord, const QByteArray &subdomainInRecord) {
        return "{\"token\":\"" + tokenInRecord + "\",\"subdomain\":\"" + subdomainInRecord
               + "\",\"json\":true,\"message\":\"m\"}";
    };
    const QByteArray sub = subdomain().toUtf8();
    const struct
    {
        const char *name;
        QByteArray pathToken;
        QByteArray contentType;
        QByteArray body;
        int status;
    } cases[] = {
        {"the shipper's form", good, "application/json", record(good, sub), 200},
        {"unknown token", other, "application/json", record(other, sub), 403},
        {"record's token differs", good, "application/json", record(other, sub), 403},
        {"another subdomain", good, "application/json", record(good, "elsewhere"), 403},
        {"plain text", good, "text/plain", record(good, sub), 415},
        {"not JSON", good, "application/json", "token=" + good, 400},
        {"not an object", good, "application/json", "[\"" + good + "\"]", 400},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/inputs/%2/tag/tier_dev/product_duruv/")
                                         .arg(m_cloud.port())
                                         .arg(QString::fromUtf8(c.pathToken))));
        request.setRawHeader("Content-Type", c.contentType);
        const HttpResult result = send(nam, request, "POST", c.body);
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.status, c.status) << result.body.constData();
        if (c.status == 200) {
            EXPECT_EQ(result.body, TestCloudLogCollection::ACCEPTED_REPLY);
        }
    }
}

} // namespace
