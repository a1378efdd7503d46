/*
 * Checks the TLS side of TestCloud with a real Qt client: the handshake succeeds when the client
 * is given the test CA and fails with the default ones, and plain HTTP on the TLS port gets no
 * answer. The cloud's request log tells whether anything got past the handshake.
 */
#include "support/testcloud/TestCloud.h"
#include "testcloud_testutil.h"

#include <gtest/gtest.h>

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>

using testcloud::TestCloud;
using testcloud::TestCloudReply;
using namespace testcloudtest;

namespace {

class TestCloudTls : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QSslSocket::supportsSsl());
        cloud.addRoute("GET", "/probe", [](const auto &) { return TestCloudReply::json(200, "{\"tls\":true}"); });
        ASSERT_TRUE(cloud.start()) << cloud.lastError();
        noProxy(nam);
    }

    TestCloud cloud;
    QNetworkAccessManager nam;
};

// The client trusts the build's test CA and nothing else; no error is ignored.
TEST_F(TestCloudTls, HandshakeIsTrustedThroughTheTestCaOnly)
{
    // A missing or unreadable file gives an empty list, so the count is checked before the list is
    // used as trust store.
    const auto ca = QSslCertificate::fromPath(QString::fromStdString(TestCloud::caCertificatePath()));
    ASSERT_EQ(ca.size(), 1);

    const struct
    {
        const char *host;
        bool trustTestCa;
        bool expectOk;
    } cases[] = {
        {"127.0.0.1", true, true},
        {"localhost", true, true},
        {"127.0.0.1", false, false},
        {"localhost", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.host) + (c.trustTestCa ? " with the test CA" : " with the system CAs"));
        cloud.clearRequests();
        nam.clearConnectionCache();
        QNetworkRequest request(QUrl(QStringLiteral("https://%1:%2/probe").arg(c.host).arg(cloud.tlsPort())));
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // This replaces the default CA list and does not add to it, so the test CA alone is
        // trusted.
        if (c.trustTestCa)
            tls.setCaCertificates(ca);
        request.setSslConfiguration(tls);

        const HttpResult result = send(nam, request, "GET");
        ASSERT_TRUE(result.finished);
        if (c.expectOk) {
            EXPECT_EQ(result.error, QNetworkReply::NoError);
            EXPECT_TRUE(result.sslErrors.isEmpty());
            EXPECT_EQ(result.status, 200);
            EXPECT_EQ(result.body, "{\"tls\":true}");
            const auto seen = cloud.requests();
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_TRUE(seen.front().tls);
        } else {
            EXPECT_EQ(result.error, QNetworkReply::SslHandshakeFailedError);
            EXPECT_FALSE(result.sslErrors.isEmpty());
            EXPECT_EQ(cloud.requestCount(), 0u) << "nothing passes a refused handshake";
        }
    }
}

TEST_F(TestCloudTls, PlainHttpOnTheTlsPortIsNotServed)
{
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/probe").arg(cloud.tlsPort())));
    // Shorter than the 60 seconds send() waits, so a silent server ends as a finished reply with
    // an error.
    request.setTransferTimeout(30000);
    const HttpResult result = send(nam, request, "GET");
    ASSERT_TRUE(result.finished);
    EXPECT_NE(result.error, QNetworkReply::NoError);
    EXPECT_EQ(cloud.requestCount(), 0u);
}

} // namespace
