/*
 * Checks the JSON envelope that clsQuorixDuruvRequest builds, and the member names shared with
 * code that reads cloud documents. Setters fill the envelope and toJson writes it in compact or
 * indented form. Compact output is compared byte for byte, which works because QJsonObject keeps
 * its members sorted by key; where layout does not matter, the text is parsed back and compared as
 * an object. The last test holds the name constants of three classes against literal texts.
 */
#include "api/clsQuorixDuruvRequest.h"
#include "api/clsVellSocketJsonParser.h"
#include "api/globalJsonKey.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <climits>

namespace {

// Invalid text is recorded as a failure, yet the caller still gets a result: object() of a null
// document is an empty object.
QJsonObject parsed(const QByteArray &json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json.constData();
    return doc.object();
}

// The class keeps its envelope apart from the QJsonDocument it is based on. Even a new request
// writes ws-version, while the inherited isEmpty() still reports an empty document, so callers
// have to go through toJson.
TEST(DuruvRequest, NewEnvelopeCarriesOnlyTheSocketVersion)
{
    const clsQuorixDuruvRequest request;
    EXPECT_EQ(request.toJson(QJsonDocument::Compact), QByteArray(R"({"ws-version":"4"})"));
    // The base document is not the envelope.
    EXPECT_TRUE(request.isEmpty());
}

// The length is sent as a JSON string and its range is not checked: -5 is written as given.
// INT_MIN is included because it has no positive counterpart in an int, so a conversion that
// negates first would overflow.
TEST(DuruvRequest, ContentLengthIsDecimalText)
{
    const struct
    {
        int length;
        const char *json;
    } cases[] = {
        {120, R"({"Content-Length":"120","ws-version":"4"})"},
        {-5, R"({"Content-Length":"-5","ws-version":"4"})"},
        {0, R"({"Content-Length":"0","ws-version":"4"})"},
        {INT_MIN, R"({"Content-Length":"-2147483648","ws-version":"4"})"},
    };
    for (const auto &c : cases) {
        clsQuorixDuruvRequest request;
        request.setContentLength(c.length);
        EXPECT_EQ(request.toJson(QJsonDocument::Compact), QByteArray(c.json)) << c.length;
    }
}

// Method and length are set twice, and the second value must replace the first instead of adding a
// member. Keys sort by character code, so the capitalised Content- names come before datems, and
// ws-version is last although it was there from the start.
TEST(DuruvRequest, SettersReplaceAndMembersComeInKeyOrder)
{
    clsQuorixDuruvRequest request;
    request.setStatus(QStringLiteral("200"));
    request.setResource(QJsonArray{QStringLiteral("courses"), QStringLiteral("c-1")});
    request.setRequestId(QStringLiteral("r-9"));
    request.setMethod(QStringLiteral("GET"));
    request.setMethod(QStringLiteral("POST"));
    request.setDateMS(QStringLiteral("1700000000000"));
    request.setContentType(QStringLiteral("application/json"));
    request.setContentMD5(QStringLiteral("1B2M2Y8AsgTpgAmY7PhCfg=="));
    request.setContentLength(7);
    request.setContentLength(42);

    const QByteArray compact = request.toJson(QJsonDocument::Compact);
    EXPECT_EQ(compact,
              QByteArray(R"({"Content-Length":"42","Content-MD5":"1B2M2Y8AsgTpgAmY7PhCfg==",)"
                         R"("Content-Type":"application/json","datems":"1700000000000","method":"POST",)"
                         R"("request-id":"r-9","resource":["courses","c-1"],"status":"200","ws-version":"4"})"));

    // The indented form holds the same members, one per line.
    const QByteArray indented = request.toJson(QJsonDocument::Indented);
    // Comparing the parsed objects ignores blanks and line breaks, so this holds for any
    // indentation.
    EXPECT_EQ(parsed(indented), parsed(compact));
    const QList<QByteArray> lines = indented.trimmed().split('\n');
    ASSERT_GE(lines.size(), 2);
    // A member line starts with a quote and contains a quote, colon and blank. The array entries
    // "courses" and "c-1" also start with a quote but have no colon, so they are not counted.
    int memberLines = 0;
    for (const QByteArray &line : lines)
        memberLines += line.trimmed().startsWith('"') && line.contains("\": ") ? 1 : 0;
    // Eight members were set, and ws-version makes nine.
    EXPECT_EQ(memberLines, 9) << indented.constData();
}

TEST(DuruvRequest, EmptyResourceIsAnEmptyArray)
{
    clsQuorixDuruvRequest request;
    request.setResource(QJsonArray());
    const QJsonObject envelope = parsed(request.toJson(QJsonDocument::Compact));
    // Without this check a missing member would pass as well: value() then gives an undefined
    // value, whose toArray() is empty too.
    ASSERT_TRUE(envelope.value(clsQuorixDuruvRequest::JSON_RESOURCE).isArray());
    EXPECT_TRUE(envelope.value(clsQuorixDuruvRequest::JSON_RESOURCE).toArray().isEmpty());
}

// Member names other code reads from cloud documents; a wrong letter case
// silently reads nothing.
TEST(JsonKeyNames, HoldTheExactMemberNames)
{
    const struct
    {
        // A reference, so each row compares the constant itself. Watch for names that differ in
        // letter case alone, such as ImageURL and imageUrl, or userid beside participantId.
        const QString &member;
        const char *value;
    } keys[] = {
        {clsQuorixDuruvRequest::JSON_CONTENT_MD5, "Content-MD5"},
        {clsQuorixDuruvRequest::JSON_CONTENT_TYPE, "Content-Type"},
        {clsQuorixDuruvRequest::JSON_CONTENT_LENGTH, "Content-Length"},
        {clsQuorixDuruvRequest::JSON_DATEMS, "datems"},
        {clsQuorixDuruvRequest::JSON_METHOD, "method"},
        {clsQuorixDuruvRequest::JSON_REQUEST_ID, "request-id"},
        {clsQuorixDuruvRequest::JSON_RESOURCE, "resource"},
        {clsQuorixDuruvRequest::JSON_STATUS, "status"},
        {clsQuorixDuruvRequest::JSON_WS_VERSION, "ws-version"},
        {globalJsonKey::JSON_KEY_PARTICIPANT_ID, "participantId"},
        {globalJsonKey::JSON_KEY_ENROLLMENT_ID, "enrollmentId"},
        {globalJsonKey::JSON_KEY_USERID, "userid"},
        {globalJsonKey::JSON_KEY_MEETING_ID, "meetingId"},
        {globalJsonKey::JSON_KEY_SUBMISSION_PAUSE_PERIOD_MILLIS, "submissionPausePeriodMillis"},
        {globalJsonKey::JSON_KEY_DISPLAY_HOLD_PERIOD_MILLIS, "displayHoldPeriodMillis"},
        {globalJsonKey::JSON_KEY_CODE, "code"},
        {globalJsonKey::JSON_KEY_URL, "url"},
        {globalJsonKey::JSON_KEY_REACTIONS_EMOJIS, "reactionsEmojis"},
        {globalJsonKey::JSON_KEY_IS_REACTIONS_ACTIVE, "isReactionsActive"},
        {clsVellSocketJsonParser::JSON_KEY_IMAGE_URL, "ImageURL"},
        {clsVellSocketJsonParser::JSON_KEY_SMALL_THUMBNAIL_IMAGE_URL, "SmallThumbnailImageURL"},
        {clsVellSocketJsonParser::JSON_KEY_LARGE_THUMBNAIL_IMAGE_URL, "LargeThumbnailImageURL"},
        {clsVellSocketJsonParser::JSON_KEY_STDZN_IMAGE_URL, "imageUrl"},
        {clsVellSocketJsonParser::JSON_KEY_STDZN_SMALL_THUMBNAIL_IMAGE_URL, "smallThumbnailImageUrl"},
        {clsVellSocketJsonParser::JSON_KEY_STDZN_LARGE_THUMBNAIL_IMAGE_URL, "largeThumbnailImageUrl"},
    };
    for (const auto &k : keys)
        EXPECT_EQ(k.member, QString::fromLatin1(k.value));
}

} // namespace
