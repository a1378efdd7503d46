/*
 * Registers the four routes a sign-in passes through. Accounts, one-time keys and tokens live in
 * TestCloudAuth, so nothing is stored here, and the handlers capture auth by reference: it must
 * outlive the router's use of them. The first two handlers find the account from what the request
 * carries, while the last two take the user from request.authUserId.
 */
#include "support/testcloud/TestCloudSignIn.h"
#include "support/testcloud/TestCloudJson.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace testcloud {

const char *const TestCloudSignIn::AUTOLOGIN_TOKEN_GET = "/vell/lti/v1/account/autologintoken/:token";
const char *const TestCloudSignIn::AUTOLOGIN_POST = "/vell/lti/v1/account/autologin";
const char *const TestCloudSignIn::PROFILE_GET = "/pelvar/v4/profile";
const char *const TestCloudSignIn::CREATE_AUTOLOGIN_TOKEN_POST = "/pelvar/v1/account/autologintoken";

const char *const TestCloudSignIn::KEY_USER_ID = "userId";
const char *const TestCloudSignIn::KEY_EXCHANGE = "autologinToken";
const char *const TestCloudSignIn::KEY_SECRET = "seckey";
const char *const TestCloudSignIn::KEY_WEB_TOKEN = "token";

namespace {

TestCloudReply jsonReply(const QJsonObject &object)
{
    return TestCloudReply::json(200, QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString());
}

// For the steps before the client has received its secret key, when it has nothing to sign with.
TestCloudAuth::Policy apiKeyPolicy()
{
    return {TestCloudAuth::ApiKey, true, {"application/json"}};
}

// For requests made after the exchange has delivered the secret key.
TestCloudAuth::Policy signedPolicy()
{
    return {TestCloudAuth::Signed, true, {"application/json"}};
}

} // namespace

void TestCloudSignIn::install(TestCloudRouter &router, TestCloudAuth &auth)
{
    // Login token -> user id and the one-time key of the exchange.
    router.addRoute(
        "GET", AUTOLOGIN_TOKEN_GET,
        [&auth](const TestCloudRequest &request) {
            // The name given to at() must match ":token" in the route's path; at() throws when the
            // parameter is absent.
            const auto account = auth.accountByLoginToken(request.params.at("token"));
            if (!account)
                return TestCloudReply::error(401, "unknown login token");
            QJsonObject reply;
            reply.insert(KEY_USER_ID, q(account->userId));
            // Reached only for a known login token, so an unknown one causes no key to be issued.
            reply.insert(KEY_EXCHANGE, q(auth.issueExchangeKey(account->userId)));
            return jsonReply(reply);
        },
        apiKeyPolicy());

    // The document of the GET comes back; its key is good once.
    router.addRoute(
        "POST", AUTOLOGIN_POST,
        [&auth](const TestCloudRequest &request) {
            const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(request.body));
            // Covers text that does not parse as well as valid JSON of another kind, such as an
            // array.
            if (!doc.isObject())
                return TestCloudReply::error(400, "auto-login document expected");
            const QJsonObject sent = doc.object();
            // A missing or non-text member arrives here as an empty string, so it is left to the
            // redemption to judge and does not get the 400 above.
            const auto account = auth.redeemExchangeKey(sent.value(KEY_USER_ID).toString().toStdString(),
                                                        sent.value(KEY_EXCHANGE).toString().toStdString());
            if (!account)
                return TestCloudReply::error(401, "auto-login refused");
            QJsonObject reply;
            reply.insert(KEY_USER_ID, q(account->userId));
            // The only one of these replies that carries the secret key.
            reply.insert(KEY_SECRET, q(account->secretKey));
            return jsonReply(reply);
        },
        apiKeyPolicy());

    router.addRoute(
        "GET", PROFILE_GET,
        [&auth](const TestCloudRequest &request) {
            // Credentials that passed can still name a user without an account; that gives 401
            // too, not 404.
            const auto account = auth.accountByUserId(request.authUserId);
            if (!account)
                return TestCloudReply::error(401, "unknown user");
            QJsonObject reply;
            // Spelled "userid" in the profile, unlike KEY_USER_ID. JSON member names are
            // case-sensitive, so the constant cannot stand in for it.
            reply.insert("userid", q(account->userId));
            reply.insert("email", q(account->email));
            reply.insert("firstName", q(account->firstName));
            reply.insert("lastName", q(account->lastName));
            reply.insert("institutionId", q(account->institutionId));
            // Tests whether the setting is present, not its value: unset leaves the member out,
            // while a set false is sent as false.
            if (account->keyboardShortcuts)
                reply.insert("enableKeyboardShortcuts", *account->keyboardShortcuts);
            return jsonReply(reply);
        },
        // The web application's bearer token asks for its own user's profile too.
        TestCloudAuth::Policy{TestCloudAuth::Signed | TestCloudAuth::Bearer, true, {"application/json"}});

    router.addRoute(
        "POST", CREATE_AUTOLOGIN_TOKEN_POST,
        [&auth](const TestCloudRequest &request) {
            QJsonObject reply;
            // The fresh token goes out under "token", not under the "autologinToken" name that the
            // exchange uses for its one-time key.
            reply.insert(KEY_WEB_TOKEN, q(auth.issueAutologinToken(request.authUserId)));
            return jsonReply(reply);
        },
        signedPolicy());
}

} // namespace testcloud
