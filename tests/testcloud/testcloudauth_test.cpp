/*
 * Tests TestCloudAuth without a network: requests are built by hand as TestCloudRequest values and
 * passed to check() with a policy, and the verdict's status is compared. The signatures come from
 * the Qt helper in testcloud_testutil.h, so two implementations have to agree. The signed-request
 * tests start from one valid request and change a detail, signing again where the signature is not
 * the detail under test. The rest covers API keys, bearer tokens, one-time exchange keys, issued
 * secrets and date parsing.
 */
#include "support/QtText.h"
#include "support/testcloud/TestCloudAuth.h"
#include "testcloud_testutil.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <functional>

using testcloud::TestCloudAuth;
using testcloud::TestCloudRequest;
using namespace testcloudtest;

namespace {

std::string s(const QByteArray &bytes)
{
    return bytes.toStdString();
}

// The profile request as the desktop client sends it: a GET carrying "{}",
// signed over "GET,,application/json,2,<date>".
class SignedRequest : public ::testing::Test
{
protected:
    // Also called by the table tests before each case. It assigns method, path, body and the whole
    // header list, so changes made by the previous case are undone, and it takes a new date, so
    // the request stays fresh. The auth object is not reset: settings changed there last until the
    // end of the test.
    void SetUp() override
    {
        account = auth.instructor();
        date = httpDate(QDateTime::currentDateTimeUtc());
        request.method = "GET";
        request.path = "/pelvar/v4/profile";
        request.body = "{}";
        request.headers = {
            {"Accept", "application/json"},
            {"Date", s(date)},
            {"Content-Length", "2"},
            {"Content-Type", "application/json"},
            {"Authorization", sign("GET", "application/json", 2, date, account.secretKey)},
            {"Client-Tag", s(CLIENT_TAG)},
        };
    }

    // An empty userId stands for the fixture's own account; only the case with an unknown user
    // passes another one.
    std::string sign(const QString &method, const QString &contentType, qint64 length, const QString &when,
                     const std::string &secretKey, const std::string &userId = {}) const
    {
        return s(signedAuthorization(method, contentType, length, when,
                                     QString::fromStdString(userId.empty() ? account.userId : userId),
                                     QString::fromStdString(secretKey)));
    }

    // Replaces the first header whose name matches exactly, case included, or appends a new one,
    // so a test never ends up with two values for one name.
    void setHeader(const std::string &name, const std::string &value)
    {
        for (auto &h : request.headers) {
            if (h.first == name) {
                h.second = value;
                return;
            }
        }
        request.headers.emplace_back(name, value);
    }

    void removeHeader(const std::string &name)
    {
        auto &h = request.headers;
        h.erase(std::remove_if(h.begin(), h.end(), [&](const auto &f) { return f.first == name; }), h.end());
    }

    TestCloudAuth auth;
    TestCloudAuth::Account account;
    QString date;
    TestCloudRequest request;
    // The second value switches the client tag check on: here a request without a tag gets 400,
    // while the API key and bearer policies below pass false and accept requests that have none.
    // The list holds the accepted content types.
    const TestCloudAuth::Policy policy{TestCloudAuth::Signed, true, {"application/json"}};
};

TEST_F(SignedRequest, ARequestSignedWithTheIssuedSecretPassesAsItsAccount)
{
    const auto verdict = auth.check(request, policy);
    EXPECT_TRUE(verdict.ok()) << verdict.reason;
    EXPECT_EQ(verdict.scheme, TestCloudAuth::Signed);
    EXPECT_EQ(verdict.userId, account.userId);
}

TEST_F(SignedRequest, AnyDeviationFromWhatWasSignedIsRefused)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Each case signs a date taken after `now`, possibly a second later:
    // only an earlier second is sure to differ from it.
    const QString otherDate = httpDate(now.addSecs(-1));
    // The lambdas capture by reference, so they read date and account when they run, after SetUp()
    // has renewed them, and not when the table is built. The expected status is 401 throughout,
    // also for a missing or malformed Date.
    const struct
    {
        const char *name;
        std::function<void()> tamper;
    } cases[] = {
        {"another secret key",
         [&] { setHeader("Authorization", sign("GET", "application/json", 2, date, TestCloudAuth::newUuid())); }},
        {"another method signed",
         [&] { setHeader("Authorization", sign("POST", "application/json", 2, date, account.secretKey)); }},
        {"another content type signed",
         [&] {
             setHeader("Authorization",
                       sign("GET", "application/vnd.vell.activity-v1+json", 2, date, account.secretKey));
         }},
        {"another length signed",
         [&] { setHeader("Authorization", sign("GET", "application/json", 0, date, account.secretKey)); }},
        {"another date sent than signed", [&] { setHeader("Date", s(otherDate)); }},
        {"another body sent than signed", [&] { request.body = "{ }"; }},
        {"no Date", [&] { removeHeader("Date"); }},
        {"Date in another form", [&] { setHeader("Date", s(now.toString(Qt::RFC2822Date))); }},
        {"Date with a weekday that does not fit",
         [&] {
             // Only the weekday is exchanged, for example "Tue, 05 Mar 2024 ..." becomes "Wed, 05
             // Mar 2024 ...". The new text is signed again, so the signature fits and the refusal
             // must come from the date itself.
             const QString wrongDay = httpDate(now.addDays(1)).left(3) + date.mid(3);
             setHeader("Date", s(wrongDay));
             setHeader("Authorization", sign("GET", "application/json", 2, wrongDay, account.secretKey));
         }},
        {"Date an hour away",
         [&] {
             // Signed again as well, which leaves the distance from the cloud's clock as the only
             // reason to refuse.
             const QString late = httpDate(now.addSecs(3600));
             setHeader("Date", s(late));
             setHeader("Authorization", sign("GET", "application/json", 2, late, account.secretKey));
         }},
        {"unknown user id",
         [&] {
             setHeader("Authorization",
                       sign("GET", "application/json", 2, date, account.secretKey, TestCloudAuth::newUuid()));
         }},
        {"scheme in lower case",
         [&] {
             // The first four characters are the scheme name; the credentials after it stay
             // correct, so this shows that the scheme is compared with regard to case.
             auto v = request.header("Authorization");
             v.replace(0, 4, "plvr");
             setHeader("Authorization", v);
         }},
        {"signature without its fill character",
         [&] {
             // Drops the final "=" of the Base64 signature, leaving 57 characters. A lenient
             // decoder would still read the same 20 bytes, so the verifier has to insist on the
             // exact form.
             auto v = request.header("Authorization");
             v.pop_back();
             setHeader("Authorization", v);
         }},
        {"no Authorization", [&] { removeHeader("Authorization"); }},
        {"API key instead of a signature",
         [&] { setHeader("Authorization", "ApiKey " + std::string(TestCloudAuth::DEFAULT_API_KEY)); }},
    };
    for (const auto &c : cases) {
        // Must come before tamper(), which expects the untouched, validly signed request.
        SetUp();
        c.tamper();
        const auto verdict = auth.check(request, policy);
        EXPECT_EQ(verdict.status, 401) << c.name << ": " << verdict.reason;
    }
}

TEST_F(SignedRequest, TheSignedValueHasTheLengthOfTheWireFormat)
{
    // "PLVR ", 24 Base64 characters ending "==", ":", 28 ending "=".
    const std::string value = request.header("Authorization");
    // 5 + 24 + 1 + 28 = 58: the 16 bytes of a user id take 24 Base64 characters and the 20 bytes
    // of a SHA-1 HMAC take 28.
    ASSERT_EQ(value.size(), 58u);
    // The user id's Base64 text fills positions 5 to 28, so its "==" stands at 27 and 28 and the
    // colon at 29.
    EXPECT_EQ(value.substr(27, 3), "==:");
    EXPECT_EQ(value.back(), '=');
}

TEST_F(SignedRequest, WithoutBodyTheLengthFieldIsEmpty)
{
    request.method = "PUT";
    request.body.clear();
    removeHeader("Content-Length");
    // A length of 0 is written as nothing, so the signed text is "PUT,,application/json,,<date>"
    // with two commas before the date, not a "0" between them.
    setHeader("Authorization", sign("PUT", "application/json", 0, date, account.secretKey));
    EXPECT_TRUE(auth.check(request, policy).ok());
}

TEST_F(SignedRequest, ClockSkewCheckCanBeSwitchedOff)
{
    const QString old = QStringLiteral("Tue, 05 Mar 2024 14:03:09 GMT");
    // The old date is both sent and signed, so the signature is right and the first check can fail
    // on the date's age alone.
    setHeader("Date", s(old));
    setHeader("Authorization", sign("GET", "application/json", 2, old, account.secretKey));
    EXPECT_EQ(auth.check(request, policy).status, 401);
    // Zero turns the check off; it does not mean that no deviation is allowed. The same request
    // passes afterwards.
    auth.setMaxClockSkew(std::chrono::seconds(0));
    EXPECT_TRUE(auth.check(request, policy).ok());
}

TEST_F(SignedRequest, ClientTagAndContentTypeAreChecked)
{
    // The status tells the failures apart: 400 for a bad client tag or body, 415 for a content
    // type outside the policy's list. In the tag, an empty last part is refused, while one such as
    // "6.1.0-18-amd64" is accepted.
    const struct
    {
        const char *name;
        std::function<void()> change;
        int status;
    } cases[] = {
        {"no client tag", [&] { removeHeader("Client-Tag"); }, 400},
        {"empty client tag (tag not built yet)", [&] { setHeader("Client-Tag", ""); }, 400},
        {"version template left in", [&] { setHeader("Client-Tag", "QUORIX/INSTRUCTOR-DESKTOP/5.0.0/MAC_OS/"); }, 400},
        {"another product", [&] { setHeader("Client-Tag", "OTHER/INSTRUCTOR-DESKTOP/8.1.0.17/MAC_OS/23.4.0"); }, 400},
        {"linux kernel version",
         [&] { setHeader("Client-Tag", "QUORIX/INSTRUCTOR-DESKTOP/8.1.0.17/MAC_OS/6.1.0-18-amd64"); }, 200},
        {"text content type",
         [&] {
             // The content type is part of the signed text, so it has to be signed again;
             // otherwise the signature would no longer fit and the case would not reach 415.
             setHeader("Content-Type", "text/plain");
             setHeader("Authorization", sign("GET", "text/plain", 2, date, account.secretKey));
         },
         415},
        {"JSON content type with parameter",
         [&] {
             // The parameter counts for the signature but not for the comparison with the policy's
             // list, which names just "application/json".
             setHeader("Content-Type", "application/json; charset=UTF-8");
             setHeader("Authorization", sign("GET", "application/json; charset=UTF-8", 2, date, account.secretKey));
         },
         200},
        {"body that is not JSON",
         [&] {
             // Two bytes long like "{}", so Content-Length and signature still fit and only the
             // JSON parsing can fail.
             request.body = "{'";
             setHeader("Authorization", sign("GET", "application/json", 2, date, account.secretKey));
         },
         400},
    };
    for (const auto &c : cases) {
        SetUp();
        c.change();
        EXPECT_EQ(auth.check(request, policy).status, c.status) << c.name;
    }
}

TEST(TestCloudAuthApiKey, OnlyTheDeploymentKeyInItsFormPasses)
{
    TestCloudAuth auth;
    const std::string key = TestCloudAuth::DEFAULT_API_KEY;
    const struct
    {
        std::string authorization;
        int status;
    } cases[] = {
        {"ApiKey " + key, 200},
        {"ApiKey " + key.substr(0, 29), 200}, // the key's blank read as trailing white space
        {"ApiKey " + QString::fromStdString(key).toLower().toStdString(), 401},
        {"ApiKey 0000000000000000000000000000A ", 401},
        {"apikey " + key, 401},
        {"ApiKey ", 401},
        {"Bearer " + key, 401},
    };
    // With false and an empty list, neither client tag nor content type is required, so the
    // Authorization value alone decides each case.
    const TestCloudAuth::Policy policy{TestCloudAuth::ApiKey, false, {}};
    for (const auto &c : cases) {
        TestCloudRequest request;
        request.method = "GET";
        request.headers = {{"Authorization", c.authorization}};
        EXPECT_EQ(auth.check(request, policy).status, c.status) << c.authorization;
    }

    // Too short. The next key has the full 30 characters but ends in a letter where the blank has
    // to be, so length alone is not enough.
    EXPECT_FALSE(auth.setApiKey("ABC")) << "a key of another form is refused";
    EXPECT_FALSE(auth.setApiKey("7C2C0E6B06C5D57EA654DAE960D043")) << "the blank belongs to the key";
    EXPECT_TRUE(auth.setApiKey("0123456789ABCDEF0123456789ABC "));
    EXPECT_EQ(auth.apiKey(), "0123456789ABCDEF0123456789ABC ");
}

TEST(TestCloudAuthBearer, OnlyIssuedAndUnrevokedTokensPass)
{
    TestCloudAuth auth;
    const std::string token = auth.issueBearerToken(auth.instructor().userId);
    const TestCloudAuth::Policy policy{TestCloudAuth::Bearer, false, {}};
    TestCloudRequest request;
    request.headers = {{"Authorization", "Bearer " + token}};

    const auto verdict = auth.check(request, policy);
    EXPECT_TRUE(verdict.ok());
    EXPECT_EQ(verdict.userId, auth.instructor().userId);

    request.headers = {{"Authorization", "Bearer "}};
    EXPECT_EQ(auth.check(request, policy).status, 401) << "the client sends \"Bearer \" with an empty token";

    // Revoking ends the token's use but keeps it in issuedSecrets(), as the last check of this
    // test shows.
    auth.revokeBearerToken(token);
    request.headers = {{"Authorization", "Bearer " + token}};
    EXPECT_EQ(auth.check(request, policy).status, 401);
    const auto secrets = auth.issuedSecrets();
    EXPECT_NE(std::find(secrets.begin(), secrets.end(), token), secrets.end()) << "a revoked token stays secret";
}

TEST(TestCloudAuthExchange, TheExchangeKeyIsGoodOnceAndOnlyForItsUser)
{
    TestCloudAuth auth;
    const auto ada = auth.instructor();
    const auto other = auth.addAccount("grace@quorix-test.invalid", "Grace", "Other");
    const std::string key = auth.issueExchangeKey(ada.userId);

    // The wrong user is tried first on purpose: the failed attempt must not use up the key, since
    // its owner redeems it on the next line.
    EXPECT_FALSE(auth.redeemExchangeKey(other.userId, key).has_value());
    const auto redeemed = auth.redeemExchangeKey(ada.userId, key);
    ASSERT_TRUE(redeemed.has_value());
    EXPECT_EQ(redeemed->secretKey, ada.secretKey);
    EXPECT_FALSE(auth.redeemExchangeKey(ada.userId, key).has_value());
}

TEST(TestCloudAuthIssued, CredentialsAreFreshPerCloudAndListedAsSecrets)
{
    TestCloudAuth a;
    TestCloudAuth b;
    EXPECT_NE(a.instructor().userId, b.instructor().userId);
    EXPECT_NE(a.instructor().secretKey, b.instructor().secretKey);
    EXPECT_NE(a.instructor().loginToken, b.instructor().loginToken);

    // Lower-case hex in groups of 8-4-4-4-12. Without the hyphens that is 32 digits or 16 bytes,
    // the size the signature helper relies on for user id and secret key.
    const QRegularExpression uuid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    EXPECT_TRUE(uuid.match(QString::fromStdString(a.instructor().userId)).hasMatch());
    EXPECT_TRUE(uuid.match(QString::fromStdString(a.instructor().secretKey)).hasMatch());

    // Issued before the list is fetched, so that the list can contain it.
    const std::string autologinToken = a.issueAutologinToken(a.instructor().userId);
    const auto secrets = a.issuedSecrets();
    for (const std::string &expected : {a.instructor().secretKey, a.instructor().loginToken, autologinToken})
        EXPECT_NE(std::find(secrets.begin(), secrets.end(), expected), secrets.end());
    EXPECT_EQ(std::find(secrets.begin(), secrets.end(), a.instructor().userId), secrets.end())
        << "user ids are not secret";
}

TEST(TestCloudAuthDate, ParsesOnlyTheImfFixdateForm)
{
    // The invalid texts each miss the form in their own way. 30 February 2024 would roll over to 1
    // March, which was a Friday, so its weekday cannot give it away and the day has to be checked
    // against the month. 5 March was a Tuesday, so "Wed" is refused.
    const struct
    {
        const char *text;
        bool valid;
    } cases[] = {
        {"Tue, 05 Mar 2024 14:03:09 GMT", true},
        {"Thu, 29 Feb 2024 23:59:59 GMT", true},
        {"Fri, 30 Feb 2024 00:00:00 GMT", false},
        {"Wed, 05 Mar 2024 14:03:09 GMT", false},
        {"Tue, 5 Mar 2024 14:03:09 GMT", false},
        {"Tue, 05 Mar 2024 14:03:09 UTC", false},
        {"Di., 05 März 2024 14:03:09 GMT", false},
        {"Tue, 05 Mar 2024 24:03:09 GMT", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TestCloudAuth::parseDate(c.text).has_value(), c.valid) << c.text;

    const auto t = TestCloudAuth::parseDate("Tue, 05 Mar 2024 14:03:09 GMT");
    ASSERT_TRUE(t.has_value());
    // 19787 days of 86400 seconds since 1970 plus 50589 seconds for 14:03:09. The value holds in
    // any local time zone only if the text is read as UTC.
    EXPECT_EQ(std::chrono::system_clock::to_time_t(*t), 1709647389);
}

} // namespace
