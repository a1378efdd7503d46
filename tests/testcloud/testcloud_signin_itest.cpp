/*
 * Plays the client's half of the sign-in over real HTTP against a running TestCloud and compares
 * the replies with the account the cloud holds. A login token, sent with the API key, yields the
 * user id and a document; posting that document yields the secret key, and user id and secret key
 * then sign the later requests. The other tests change a credential or header and expect the
 * matching status. The fixture is built anew for each test, so the account, API key and request
 * log do not carry over.
 */
#include "support/testcloud/TestCloud.h"
#include "testcloud_testutil.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

using testcloud::TestCloud;
using testcloud::TestCloudAuth;
using namespace testcloudtest;

namespace {

// The desktop client's sign-in, written here from the wire format alone.
class TestCloudSignInExchange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cloud.start()) << cloud.lastError();
        noProxy(nam);
        ada = cloud.auth().instructor();
    }

    QNetworkRequest request(const QString &path) const
    {
        QNetworkRequest r(QUrl(QString::fromStdString(cloud.baseUrl()) + path));
        return r;
    }

    QNetworkRequest apiKeyRequest(const QString &path) const
    {
        QNetworkRequest r = request(path);
        r.setRawHeader("Authorization", "ApiKey " + QByteArray(TestCloudAuth::DEFAULT_API_KEY));
        r.setRawHeader("Client-Tag", CLIENT_TAG);
        return r;
    }

    // Signed the way the client signs its JSON requests carrying "{}".
    QNetworkRequest signedRequest(const QString &path, const QString &method, const QString &userId,
                                  const QString &secretKey) const
    {
        // Taken once and used for both the Date header and the signature: two separate readings of
        // the clock could fall in different seconds and the signature would no longer fit.
        const QString date = httpDate(QDateTime::currentDateTimeUtc());
        QNetworkRequest r = request(path);
        r.setRawHeader("Accept", "application/json");
        r.setRawHeader("Date", date.toUtf8());
        // The length is fixed at 2 here and in the signature below, so callers must send exactly
        // "{}" as the body.
        r.setRawHeader("Content-Length", "2");
        r.setRawHeader("Content-Type", "application/json");
        r.setRawHeader("Authorization",
                       signedAuthorization(method, QStringLiteral("application/json"), 2, date, userId, secretKey));
        r.setRawHeader("Client-Tag", CLIENT_TAG);
        return r;
    }

    // A body that is not a JSON object gives an empty object, whose values read as empty strings,
    // so a bad reply fails the caller's comparison and does not crash.
    static QJsonObject object(const HttpResult &r) { return QJsonDocument::fromJson(r.body).object(); }

    // Declared before nam and so destroyed after it: the client and its connections are gone
    // before the server goes.
    TestCloud cloud;
    QNetworkAccessManager nam;
    TestCloudAuth::Account ada;
};

TEST_F(TestCloudSignInExchange, LoginTokenBecomesUserIdSecretKeyProfileAndAutologinToken)
{
    const QString userId = QString::fromStdString(ada.userId);

    // The login token, API key only.
    const HttpResult token =
        send(nam,
             apiKeyRequest(
                 QStringLiteral("/vell/lti/v1/account/autologintoken/%1").arg(QString::fromStdString(ada.loginToken))),
             "GET");
    ASSERT_EQ(token.status, 200) << token.body.constData();
    const QJsonObject tokenReply = object(token);
    EXPECT_EQ(tokenReply.value("userId").toString(), userId);

    // The whole document goes back, indented.
    QNetworkRequest autologin = apiKeyRequest(QStringLiteral("/vell/lti/v1/account/autologin"));
    autologin.setRawHeader("Content-Type", "application/json; charset=UTF-8");
    const QByteArray document = QJsonDocument(tokenReply).toJson(QJsonDocument::Indented);
    const HttpResult login = send(nam, autologin, "POST", document);
    ASSERT_EQ(login.status, 200) << login.body.constData();
    const QString secretKey = object(login).value("seckey").toString();
    EXPECT_EQ(secretKey.toStdString(), ada.secretKey);
    EXPECT_EQ(send(nam, autologin, "POST", document).status, 401) << "the exchange works once";

    // The profile: a GET carrying "{}", signed.
    const HttpResult profile =
        send(nam, signedRequest(QStringLiteral("/pelvar/v4/profile"), "GET", userId, secretKey), "GET", "{}");
    ASSERT_EQ(profile.status, 200) << profile.body.constData();
    EXPECT_EQ(object(profile).value("email").toString().toStdString(), ada.email);
    EXPECT_EQ(object(profile).value("userid").toString(), userId);

    // The post-authentication request for the web application's token.
    const HttpResult web =
        send(nam, signedRequest(QStringLiteral("/pelvar/v1/account/autologintoken"), "POST", userId, secretKey), "POST",
             "{}");
    ASSERT_EQ(web.status, 200) << web.body.constData();
    const std::string webToken = object(web).value("token").toString().toStdString();
    // Comparing the whole vector also shows that the sign-in issued exactly one such token.
    EXPECT_EQ(cloud.auth().autologinTokens(), std::vector<std::string>{webToken});

    // The log counts refused requests too: 0 is the login token, 1 the exchange, 2 its refused
    // repeat, 3 the signed profile request and 4 the web token. Index 3 is thus the first entry
    // with a signature to take a user id from.
    const auto seen = cloud.requests();
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].route, "GET /vell/lti/v1/account/autologintoken/:token");
    EXPECT_EQ(seen[3].authUserId, ada.userId);
}

TEST_F(TestCloudSignInExchange, AWrongSignatureIsRefusedWith401)
{
    const QString userId = QString::fromStdString(ada.userId);
    const QString path = QStringLiteral("/pelvar/v4/profile");

    const HttpResult good =
        send(nam, signedRequest(path, "GET", userId, QString::fromStdString(ada.secretKey)), "GET", "{}");
    EXPECT_EQ(good.status, 200);

    // A fresh UUID is a well-formed key of 16 bytes, so the refusal comes from the differing HMAC
    // and not from the key's form.
    const HttpResult wrongKey =
        send(nam, signedRequest(path, "GET", userId, QString::fromStdString(TestCloudAuth::newUuid())), "GET", "{}");
    EXPECT_EQ(wrongKey.status, 401);
    EXPECT_EQ(wrongKey.error, QNetworkReply::AuthenticationRequiredError);

    // The signed text starts with "POST,," while the request goes out as GET.
    const HttpResult wrongMethod =
        send(nam, signedRequest(path, "POST", userId, QString::fromStdString(ada.secretKey)), "GET", "{}");
    EXPECT_EQ(wrongMethod.status, 401);
}

TEST_F(TestCloudSignInExchange, UnknownLoginTokenOrMissingApiKeyIsRefused)
{
    const QString known =
        QStringLiteral("/vell/lti/v1/account/autologintoken/%1").arg(QString::fromStdString(ada.loginToken));
    EXPECT_EQ(send(nam, apiKeyRequest(QStringLiteral("/vell/lti/v1/account/autologintoken/0badc0de")), "GET").status,
              401);

    QNetworkRequest noKey = request(known);
    noKey.setRawHeader("Client-Tag", CLIENT_TAG);
    EXPECT_EQ(send(nam, noKey, "GET").status, 401);

    QNetworkRequest noTag = apiKeyRequest(known);
    // A null QByteArray takes the header out of the request. The API key stays valid, which is why
    // the answer is 400 and not 401.
    noTag.setRawHeader("Client-Tag", QByteArray());
    EXPECT_EQ(send(nam, noTag, "GET").status, 400);

    QNetworkRequest signedInstead =
        signedRequest(known, "GET", QString::fromStdString(ada.userId), QString::fromStdString(ada.secretKey));
    EXPECT_EQ(send(nam, signedInstead, "GET", "{}").status, 401) << "this route takes the API key only";
}

TEST_F(TestCloudSignInExchange, TheApiKeyIsTheConfiguredOne)
{
    ASSERT_TRUE(cloud.auth().setApiKey("0123456789ABCDEF0123456789ABC "));
    const QString path =
        QStringLiteral("/vell/lti/v1/account/autologintoken/%1").arg(QString::fromStdString(ada.loginToken));
    EXPECT_EQ(send(nam, apiKeyRequest(path), "GET").status, 401);

    // Only the Authorization value is replaced. The 200 also shows that the 401 before it did not
    // use up the login token.
    QNetworkRequest configured = apiKeyRequest(path);
    configured.setRawHeader("Authorization", "ApiKey 0123456789ABCDEF0123456789ABC ");
    EXPECT_EQ(send(nam, configured, "GET").status, 200);
}

} // namespace
