/*
 * Posts requests to a running test cloud and checks how its flag endpoint answers. Flags are
 * registered per key first, then a table of requests goes through one loop that compares status,
 * headers and, for a 200, the JSON body. The server keeps running while a key is removed at the
 * end, so the last request shows that the change reaches a live server.
 */
#include "support/testcloud/TestCloud.h"
#include "support/testcloud/TestCloudFlags.h"
#include "testcloud_testutil.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

using testcloud::TestCloud;
using testcloud::TestCloudFlags;
using namespace testcloudtest;

namespace {

const char kKeyA[] = "0a1b2c3d-0000-4000-8000-00000000000a";
const char kKeyB[] = "0a1b2c3d-0000-4000-8000-00000000000b";
const char kKeyBare[] = "0a1b2c3d-0000-4000-8000-00000000000c";

// The flag page's request, written here from the wire format alone.
QByteArray evaluation(const char *key, const char *properties = "{}")
{
    // Both arguments are pasted in unescaped, so properties must already be JSON text. One row
    // below relies on this to send a number where a text is expected.
    return QByteArrayLiteral("{\"key\":\"") + key
           + "\",\"namespaces\":[\"quorix_duruv_desktop\"],\"properties\":" + properties + "}";
}

TEST(TestCloudFlagService, AnswersEachKnownKeyWithItsFlagsAndRefusesTheRest)
{
    TestCloud cloud;
    TestCloudFlags flags;
    flags.install(cloud.router(), cloud.auth());
    flags.setFlags(kKeyA, {{"v1LateAttendance", true}, {"v1RosterAccess", false}, {"v1BLE", true}});
    flags.setFlag(kKeyB, "v1BLE", false);
    // A key can be known and still have no flags: it must get 200 with an empty object, whereas an
    // unknown key gets 403.
    flags.addEnvironment(kKeyBare);
    ASSERT_TRUE(cloud.start()) << cloud.lastError();
    QNetworkAccessManager nam;
    noProxy(nam);

    const QByteArray pagesType = "text/plain;charset=UTF-8";
    // clang-format off
    const struct {
        const char *name;
        QByteArray contentType;
        QByteArray body;
        // A wrong content type gives 415 even with a good body and a known key. A malformed body
        // gives 400 before the key is looked up: the row with key "k", which is not registered,
        // expects 400 and not 403.
        int status;
        QByteArray answer; // compared as JSON when the status is 200
    } cases[] = {
        {"key A", pagesType, evaluation(kKeyA), 200, R"({"v1BLE":true,"v1LateAttendance":true,"v1RosterAccess":false})"},
        {"key B, with user properties", pagesType, evaluation(kKeyB, R"({"user id":"u-1","email":"a\"b"})"), 200,
         R"({"v1BLE":false})"},
        {"known key without flags", pagesType, evaluation(kKeyBare), 200, "{}"},
        {"unknown key", pagesType, evaluation("0a1b2c3d-0000-4000-8000-0000000000ff"), 403, {}},
        {"JSON content type", "application/json", evaluation(kKeyA), 415, {}},
        {"form content type", "application/x-www-form-urlencoded", evaluation(kKeyA), 415, {}},
        {"body not JSON", pagesType, "key=" + QByteArray(kKeyA), 400, {}},
        {"key missing", pagesType, R"({"namespaces":[],"properties":{}})", 400, {}},
        {"namespaces not a list", pagesType, R"({"key":"k","namespaces":"quorix_duruv_desktop","properties":{}})", 400, {}},
        {"property not a text", pagesType, evaluation(kKeyA, R"({"user id":7})"), 400, {}},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QNetworkRequest request(QUrl(QString::fromStdString(cloud.baseUrl() + TestCloudFlags::FLAGS_POST)));
        request.setRawHeader("Content-Type", c.contentType);
        const HttpResult result = send(nam, request, "POST", c.body);
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.status, c.status) << result.body.constData();
        // Refusals too: otherwise the page could not even see the status.
        EXPECT_EQ(result.headers.value("access-control-allow-origin"), "*");
        // Comparing parsed documents keeps the order of the flags and the spacing out of the
        // check.
        if (c.status == 200) {
            EXPECT_EQ(result.headers.value("content-type"), "application/json");
            EXPECT_EQ(QJsonDocument::fromJson(result.body), QJsonDocument::fromJson(c.answer))
                << result.body.constData();
        }
    }

    // A key taken away is refused from then on.
    flags.removeEnvironment(kKeyA);
    // The same key and body got 200 in the first row, so a 403 here can only come from the
    // removal.
    QNetworkRequest request(QUrl(QString::fromStdString(cloud.baseUrl() + TestCloudFlags::FLAGS_POST)));
    request.setRawHeader("Content-Type", pagesType);
    EXPECT_EQ(send(nam, request, "POST", evaluation(kKeyA)).status, 403);
}

} // namespace
