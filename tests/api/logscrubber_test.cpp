#include "api/clsVellConnectionManager.h"
#include "api/clsVellSocketJsonParser.h"
#include "api/globalLogText.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QString>
#include <QUrl>

#include <string>

namespace {

using VCM = clsVellConnectionManager;

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

struct TextCase
{
    const char *name;
    const char *input;
    const char *expected;
};

const TextCase kTextCases[] = {
    {"pre-signed storage URL keeps its path, expiry and item names",
     "GET https://media.quorix.example/q/17/image.png?X-Amz-Security-Token=FQoGZXIvYXdzEJr%2F%2F&"
     "AWSAccessKeyId=ASIAJ4QUORIX&Expires=1700000000&Signature=k2%2Bq%3D status 200",
     "GET https://media.quorix.example/q/17/image.png?X-Amz-Security-Token=&"
     "AWSAccessKeyId=&Expires=1700000000&Signature= status 200"},
    {"names compared without regard to case", "?X-AMZ-SECURITY-TOKEN=FQoG&awsaccesskeyid=AS&x=1",
     "?X-AMZ-SECURITY-TOKEN=&awsaccesskeyid=&x=1"},
    {"JSON seckey emptied, userId kept", "{\"userId\":\"u-17\",\"seckey\":\"c2VjcmV0LWtleQ==\"}",
     "{\"userId\":\"u-17\",\"seckey\":\"\"}"},
    {"empty text", "", ""},
    {"text without credentials unchanged",
     "GET https://api.quorix.example/v1/courses?page=2&size=50 {\"userId\":\"u-17\",\"n\":3} a:b@c",
     "GET https://api.quorix.example/v1/courses?page=2&size=50 {\"userId\":\"u-17\",\"n\":3} a:b@c"},
    {"form fields", "username=ann&password=hunter2;secret=s1 apiKey=K9\ttoken=t2",
     "username=ann&password=;secret= apiKey=\ttoken="},
    {"value ends at hash, quotation mark and blank", "a?token=t1#/x \"autologintoken=t2\" seckey=t3 done",
     "a?token=#/x \"autologintoken=\" seckey= done"},
    {"name runs back past an equals sign", "x=token=t1&y=2", "x=token=&y=2"},
    {"Authorization only as the whole name", "Authorization=PLVR%20u%3As&myauthorization=kept",
     "Authorization=&myauthorization=kept"},
    {"JSON members with blanks", "{ \"apiKey\" :\n \"K123\", \"Authorization\": \"Bearer eyJ\" }",
     "{ \"apiKey\" :\n \"\", \"Authorization\": \"\" }"},
    {"escaped quotation mark inside the value", "{\"token\":\"ab\\\"cd\",\"n\":1}", "{\"token\":\"\",\"n\":1}"},
    {"value ending in a backslash", "{\"token\":\"ab\\\\\",\"n\":1}", "{\"token\":\"\",\"n\":1}"},
    {"cut-off value", "reply {\"token\":\"abcdef", "reply {\"token\":\""},
    {"user information password", "load https://ann:s3cr%40t@web.quorix.example/#/home ok",
     "load https://ann:@web.quorix.example/#/home ok"},
    {"user name alone kept", "https://ann@web.quorix.example/x", "https://ann@web.quorix.example/x"},
    {"at-sign after the path is not user information", "https://web.quorix.example/u:p@x",
     "https://web.quorix.example/u:p@x"},
    {"password holding an at-sign", "wss://u:p@ss@live.quorix.example/app", "wss://u:@live.quorix.example/app"},
    // JSON inside the text at any depth, and values of any type.
    {"credential member holding an object", "{\"credentials\":{\"sessionKey\":\"k\",\"n\":[1]},\"ok\":true}",
     "{\"credentials\":\"\",\"ok\":true}"},
    {"credential member holding a number or an array", "{\"token\":12345,\"signatures\":[\"a\",{\"b\":1}],\"n\":2}",
     "{\"token\":\"\",\"signatures\":\"\",\"n\":2}"},
    {"credential member holding null or a boolean", "{\"token\":null,\"hasPassword\":true}",
     "{\"token\":null,\"hasPassword\":true}"},
    {"deep inside objects and arrays", "{\"a\":{\"b\":[{\"secretKey\":\"x\"},{\"c\":\"d\"}]}}",
     "{\"a\":{\"b\":[{\"secretKey\":\"\"},{\"c\":\"d\"}]}}"},
    {"JSON escaped inside a JSON string", "{\"body\":\"{\\\"token\\\":\\\"abc\\\",\\\"n\\\":1}\"}",
     "{\"body\":\"{\\\"token\\\":\\\"\\\",\\\"n\\\":1}\"}"},
    {"JSON escaped twice", "{\"o\":\"{\\\"i\\\":\\\"{\\\\\\\"password\\\\\\\":\\\\\\\"pw\\\\\\\"}\\\"}\"}",
     "{\"o\":\"{\\\"i\\\":\\\"{\\\\\\\"password\\\\\\\":\\\\\\\"\\\\\\\"}\\\"}\"}"},
    {"escaped object value", "{\"body\":\"{\\\"credential\\\":{\\\"k\\\":\\\"v\\\"},\\\"n\\\":1}\"}",
     "{\"body\":\"{\\\"credential\\\":\\\"\\\",\\\"n\\\":1}\"}"},
    {"signed URL inside escaped JSON keeps the escaping", "{\"m\":\"{\\\"u\\\":\\\"https://s/x?Signature=abc\\\"}\"}",
     "{\"m\":\"{\\\"u\\\":\\\"https://s/x?Signature=\\\"}\"}"},
    // Mangled text: what one step removes brings a match together.
    {"a replaced value's end opens the next name", "{\"token\":1token\":2}", "{\"token\":\"\"token\":\"\"}"},
    {"a deleted password joins a name", "xtoken://u:&@h=1", "xtoken://u:@h="},
    // Each emptied value brings the next password's end into the user
    // information, and each deleted password joins the next name.
    {"removals joining the next match, settled", "https://token:&@h=//u&@h=//u&@h=1", "https://token:@h="},
    {"removals joining the next match past the rounds", "https://token:&@h=//u&@h=//u&@h=//u&@h=1",
     "[log text of 40 characters withheld: its credentials could not be removed]"},
    {"quoted text that is no member name", "said \"token\" and \"secret\", then \"x\": \"y\"",
     "said \"token\" and \"secret\", then \"x\": \"y\""},
};

class TextForm : public ::testing::TestWithParam<TextCase>
{};

} // namespace

TEST_P(TextForm, ScrubsCredentials)
{
    const TextCase &c = GetParam();
    const QString input = text(c.input);
    const QString once = VCM::FilterOutSecurityInfo(input);
    EXPECT_EQ(once.toStdString(), c.expected) << c.name;
    EXPECT_EQ(VCM::FilterOutSecurityInfo(once).toStdString(), once.toStdString())
        << "scrubbing twice changes nothing: " << c.name;
    EXPECT_EQ(VCM::FilterOutSecurityInfo(input.toUtf8()).toStdString(), once.toStdString()) << "byte form: " << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, TextForm, ::testing::ValuesIn(kTextCases),
                         [](const ::testing::TestParamInfo<TextCase> &info) {
                             return "case" + std::to_string(info.index);
                         });

TEST(LogScrubber, BinaryTextOfNestedUserInformationAndSignaturesScrubsToItself)
{
    // Found by the fuzz target; its seed of the same name.
    QFile finding(QStringLiteral(QX_SOURCE_DIR "/fuzz/corpus/fuzz_logscrubber/nested-user-info-and-signature"));
    ASSERT_TRUE(finding.open(QIODevice::ReadOnly));
    const QByteArray bytes = finding.readAll();
    ASSERT_EQ(bytes.size(), 372);

    const QString once = VCM::FilterOutSecurityInfo(bytes);
    EXPECT_EQ(VCM::FilterOutSecurityInfo(once).toStdString(), once.toStdString());
    // No credential-named item keeps a value.
    EXPECT_FALSE(once.contains(QStringLiteral("rs=:")));
}

TEST(LogScrubber, BytesThatAreNotUtf8AreDecodedWithReplacements)
{
    const QByteArray bytes("\xff\xfe?token=t\xc3\x28&k=v");
    EXPECT_EQ(VCM::FilterOutSecurityInfo(bytes), QStringLiteral("\uFFFD\uFFFD?token=&k=v"));
}

TEST(LogScrubber, LoggedUrlsKeepEncodedBlanksInsideTheirValues)
{
    // A decoded blank would end the value early and leave the rest of the
    // credential in the log.
    const struct
    {
        const char *url;
        const char *logged;
    } rows[] = {
        {"https://h.example/p?Authorization=PLVR%20u-17%3As1g&x=1", "https://h.example/p?Authorization=&x=1"},
        {"https://h.example/p?token=abc%20def%C2%A0ghi%E2%80%83jkl&x=1", "https://h.example/p?token=&x=1"},
        {"https://h.example/#/home?autologintoken=t1%20t2&v=1", "https://h.example/#/home?autologintoken=&v=1"},
        {"wss://ann:p%20w%C2%A0d@h.example/app", "wss://ann:@h.example/app"},
        {"https://h.example/a%20b?q=%C3%A9", "https://h.example/a%20b?q=%C3%A9"},
    };
    for (const auto &r : rows)
        EXPECT_EQ(scrubbedUrl(QUrl(QString::fromUtf8(r.url))).toStdString(), r.logged) << r.url;
}

TEST(LogScrubber, CredentialNames)
{
    for (const QString &name :
         {VCM::SECURITY_INFO_TOKEN, VCM::SECURITY_INFO_AUTOLOGINTOKEN, VCM::SECURITY_INFO_AMZ_SECURITY_TOKEN,
          VCM::SECURITY_INFO_AWSACCESSKEYID, QStringLiteral("X-Amz-Signature"), QStringLiteral("X-Amz-Credential"),
          QStringLiteral("seckey"), QStringLiteral("SECRET"), QStringLiteral("apikey"), QStringLiteral("newPassword"),
          QStringLiteral("authorization"), QStringLiteral("accessKeyIdV2")})
        EXPECT_TRUE(VCM::isCredentialName(name)) << qPrintable(name);
    for (const QString &name : {QStringLiteral("userId"), QStringLiteral("tokn"), QStringLiteral("Authorizations"),
                                QStringLiteral("X-Amz-Expires"), QStringLiteral("key"), QStringLiteral("")})
        EXPECT_FALSE(VCM::isCredentialName(name)) << qPrintable(name);
}

namespace {

struct JsonCase
{
    const char *name;
    const char *input;
    const char *expected; // compact form
};

const JsonCase kJsonCases[] = {
    {"older questions under data: only the objects, without image URLs",
     R"({"status":"ok","data":{"page":1,"questions":[
         {"id":"q1","ImageURL":"https://m/1.png?Signature=a","SmallThumbnailImageURL":"s","LargeThumbnailImageURL":"l"},
         {"id":"q2","imageUrl":"kept: not an older name"},
         7]}})",
     R"({"data":{"questions":[{"id":"q1"},{"id":"q2","imageUrl":"kept: not an older name"}]}})"},
    {"standardized questions at the top",
     R"({"meta":{"n":1},"data":5,"questions":[
         {"id":"q1","imageUrl":"u","smallThumbnailImageUrl":"s","largeThumbnailImageUrl":"l","ImageURL":"o"},"x"]})",
     R"({"questions":[{"ImageURL":"o","id":"q1"}]})"},
    {"one older question under data", R"({"x":1,"data":{"ImageURL":"u","LargeThumbnailImageURL":"l","id":"q"}})",
     R"({"data":{"id":"q"}})"},
    {"other data stays", R"({"x":1,"data":{"id":"q","questions":{"not":"an array"}}})",
     R"({"data":{"id":"q","questions":{"not":"an array"}},"x":1})"},
    {"older question at the top", R"({"ImageURL":"u","SmallThumbnailImageURL":"s","id":"q"})", R"({"id":"q"})"},
    {"ImageURL that is not a string", R"({"ImageURL":3,"id":"q"})", R"({"ImageURL":3,"id":"q"})"},
    {"credential members removed at every depth, whatever the case",
     R"({"data":{"questions":[{"id":"q","token":"t","a":{"seckey":"s","b":[{"Authorization":"x","c":1}]}}]}})",
     R"({"data":{"questions":[{"a":{"b":[{"c":1}]},"id":"q"}]}})"},
    {"credential member holding an object",
     R"({"credentials":{"k":"v"},"user":{"profile":{"token":"t","name":"Ann"}}})",
     R"({"user":{"profile":{"name":"Ann"}}})"},
    {"array document", R"([{"token":"x"},{"k":"v"},"plain"])", R"([{},{"k":"v"},"plain"])"},
    // String values carrying credentials, at any depth and in arrays.
    {"signed URL left in by the image rule",
     R"({"data":{"imageUrl":"https://m/x.png?X-Amz-Signature=abc&X-Amz-Expires=60"}})",
     R"({"data":{"imageUrl":"https://m/x.png?X-Amz-Signature=&X-Amz-Expires=60"}})"},
    {"URLs in arrays", R"({"links":["https://h/p?token=abc","plain",["wss://u:pw@h/"]]})",
     R"({"links":["https://h/p?token=","plain",["wss://u:@h/"]]})"},
    {"JSON text inside a string value", R"({"payload":"{\"seckey\":\"k\",\"n\":1}"})",
     R"({"payload":"{\"seckey\":\"\",\"n\":1}"})"},
    {"document without credentials unchanged", R"({"a":[1,2,{"b":"c=d"}],"e":null})",
     R"({"a":[1,2,{"b":"c=d"}],"e":null})"},
};

class JsonForm : public ::testing::TestWithParam<JsonCase>
{};

QJsonDocument parse(const char *json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return doc;
}

} // namespace

TEST_P(JsonForm, ScrubsDocuments)
{
    const JsonCase &c = GetParam();
    const QJsonDocument input = parse(c.input);
    const QJsonDocument inputCopy = input;
    const QJsonDocument once = VCM::FilterOutSecurityInfo(input);
    EXPECT_EQ(once.toJson(QJsonDocument::Compact), parse(c.expected).toJson(QJsonDocument::Compact)) << c.name;
    EXPECT_EQ(input, inputCopy) << "the argument stays as it was: " << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, JsonForm, ::testing::ValuesIn(kJsonCases),
                         [](const ::testing::TestParamInfo<JsonCase> &info) {
                             return "case" + std::to_string(info.index);
                         });

TEST(LogScrubber, NullDocumentStaysNull)
{
    EXPECT_TRUE(VCM::FilterOutSecurityInfo(QJsonDocument()).isNull());
}

TEST(LogScrubber, ImageUrlNamesAreTheParsersMembers)
{
    // The JSON form removes exactly the parser's member names.
    const QJsonDocument doc(QJsonObject{{clsVellSocketJsonParser::JSON_KEY_IMAGE_URL, QStringLiteral("u")},
                                        {clsVellSocketJsonParser::JSON_KEY_SMALL_THUMBNAIL_IMAGE_URL, 1},
                                        {clsVellSocketJsonParser::JSON_KEY_LARGE_THUMBNAIL_IMAGE_URL, 2},
                                        {QStringLiteral("id"), 3}});
    EXPECT_EQ(VCM::FilterOutSecurityInfo(doc).object(), (QJsonObject{{QStringLiteral("id"), 3}}));
}

namespace {

// A logged document tells a list of people by its size: a roster of a
// lecture would fill the line with its students' names.
TEST(LoggedJson, ListsOfPeopleAreToldByTheirSizeAndTheRestStays)
{
    const struct
    {
        const char *document;
        const char *logged;
    } cases[] = {
        {R"({"id":"a-1","participants":[{"firstName":"Nadia","lastName":"Brennan"},{"lastName":"Varga"}]})",
         R"({"id":"a-1","participants":"[2 people]"})"},
        {R"({"data":{"rosterEntries":[{"userId":"u-1","email":"n@example.test"}]},"count":[1,2]})",
         R"({"count":[1,2],"data":{"rosterEntries":"[1 people]"}})"},
        {R"([{"nickname":"nb"},{"nickname":"tv"},{"nickname":"kl"}])", R"(["[3 people]"])"},
        {R"({"questions":[{"questionId":"q-1","name":"Quiz 1"}]})",
         R"({"questions":[{"name":"Quiz 1","questionId":"q-1"}]})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.document);
        EXPECT_EQ(scrubbedJson(QJsonDocument::fromJson(c.document)).toStdString(), c.logged);
    }
}

} // namespace
