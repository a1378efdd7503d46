/*
 * Takes a session message apart at its first blank line and accepts it only if the leader's
 * content type, length, MD5 digest and resource list all hold. The checks build on each other: the
 * leader must be readable before its members are looked up, and the body is decoded as JSON only
 * after its size and digest match. parse() fills the state that value() and the inline accessors
 * read, so it has to run before them; until then they give null or empty results. The key texts
 * defined here also serve the readers of activity question objects.
 */
#include "api/clsVellSocketJsonParser.h"

#include "api/clsVellConnectionManager.h"
#include "api/globalLogText.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>

// Some texts stand under more than one constant, such as "count" for CountKey, JSON_KEY_COUNT and
// JSON_KEY_CONFIDENCE_COUNT. Changing one of them leaves the others as they are.
const QString clsVellSocketJsonParser::QuestionIdKey = QStringLiteral("questionId");
const QString clsVellSocketJsonParser::CountKey = QStringLiteral("count");
const QString clsVellSocketJsonParser::UserAnswersKey = QStringLiteral("userAnswers");
const QString clsVellSocketJsonParser::UserIdKey = QStringLiteral("userId");
const QString clsVellSocketJsonParser::UserAnswerCountKey = QStringLiteral("userAnswerCount");
const QString clsVellSocketJsonParser::IsClickerKey = QStringLiteral("isClicker");
const QString clsVellSocketJsonParser::QuestionAnswerBuckets = QStringLiteral("questionAnswerBuckets");
const QString clsVellSocketJsonParser::BucketLabelKey = QStringLiteral("bucketLabel");
const QString clsVellSocketJsonParser::CountValueKey = QStringLiteral("countValue");
const QString clsVellSocketJsonParser::TARGET_GRADED_ANSWERS_KEY = QStringLiteral("targetGradedAnswers");
const QString clsVellSocketJsonParser::ANSWER_ID_KEY = QStringLiteral("answerId");
const QString clsVellSocketJsonParser::USER_ID_KEY = QStringLiteral("userId");
const QString clsVellSocketJsonParser::ANSWER_GRADED_KEY = QStringLiteral("answerGraded");
const QString clsVellSocketJsonParser::ANSWER_LOCATIONS_KEY = QStringLiteral("answerLocations");
const QString clsVellSocketJsonParser::ANSWER_LOCATION_INDEX_KEY = QStringLiteral("index");
const QString clsVellSocketJsonParser::ANSWER_LOCATION_X_KEY = QStringLiteral("x");
const QString clsVellSocketJsonParser::ANSWER_LOCATION_Y_KEY = QStringLiteral("y");
const QString clsVellSocketJsonParser::ANSWER_LOCATION_ANSWER_CORRECT_KEY = QStringLiteral("answerCorrect");
const QString clsVellSocketJsonParser::JSON_KEY_DATA = QStringLiteral("data");
const QString clsVellSocketJsonParser::JSON_KEY_QUESTIONS = QStringLiteral("questions");
const QString clsVellSocketJsonParser::JSON_KEY_TOTAL_RESPONSES = QStringLiteral("totalResponses");
const QString clsVellSocketJsonParser::JSON_KEY_RESPONSE_COUNT = QStringLiteral("responseCount");
const QString clsVellSocketJsonParser::JSON_KEY_ANSWER_OVERVIEW = QStringLiteral("answerOverview");
const QString clsVellSocketJsonParser::JSON_KEY_ANSWER_TYPE = QStringLiteral("answerType");
// "answer" holds one text, while "answers" holds an array of parts that the bucket readers join
// into one text.
const QString clsVellSocketJsonParser::JSON_KEY_ANSWER = QStringLiteral("answer");
const QString clsVellSocketJsonParser::JSON_KEY_ANSWERS = QStringLiteral("answers");
const QString clsVellSocketJsonParser::JSON_KEY_COUNT = QStringLiteral("count");
const QString clsVellSocketJsonParser::JSON_KEY_CORRECT = QStringLiteral("correct");
const QString clsVellSocketJsonParser::JSON_KEY_INSTRUCTOR_ANSWER = QStringLiteral("instructorAnswer");
const QString clsVellSocketJsonParser::JSON_KEY_ANSWER_BUCKETS = QStringLiteral("answerBuckets");
const QString clsVellSocketJsonParser::JSON_KEY_RESULTS = QStringLiteral("results");
const QString clsVellSocketJsonParser::JSON_KEY_REGION = QStringLiteral("region");
const QString clsVellSocketJsonParser::JSON_KEY_GRADED = QStringLiteral("graded");
const QString clsVellSocketJsonParser::JSON_KEY_BEST = QStringLiteral("best");
const QString clsVellSocketJsonParser::JSON_KEY_CORDINATES = QStringLiteral("coordinates");
const QString clsVellSocketJsonParser::JSON_KEY_USER_SUBMITTED_COORDINATES =
    QStringLiteral("user_submitted_coordinates");
const QString clsVellSocketJsonParser::JSON_KEY_ALL_ANSWERS = QStringLiteral("allAnswers");
const QString clsVellSocketJsonParser::JSON_KEY_CORRECT_ANSWERS = QStringLiteral("correctAnswers");
const QString clsVellSocketJsonParser::JSON_KEY_INCORRECT_ANSWERS = QStringLiteral("incorrectAnswers");
const QString clsVellSocketJsonParser::JSON_KEY_PARTIALLY_CORRECT_ANSWERS = QStringLiteral("partiallyCorrectAnswers");
// The image members exist in two spellings, "ImageURL" here and "imageUrl" below. Lookups are
// exact, so neither constant finds the other's member.
const QString clsVellSocketJsonParser::JSON_KEY_IMAGE_URL = QStringLiteral("ImageURL");
const QString clsVellSocketJsonParser::JSON_KEY_SMALL_THUMBNAIL_IMAGE_URL = QStringLiteral("SmallThumbnailImageURL");
const QString clsVellSocketJsonParser::JSON_KEY_LARGE_THUMBNAIL_IMAGE_URL = QStringLiteral("LargeThumbnailImageURL");
const QString clsVellSocketJsonParser::JSON_KEY_STDZN_IMAGE_URL = QStringLiteral("imageUrl");
const QString clsVellSocketJsonParser::JSON_KEY_STDZN_SMALL_THUMBNAIL_IMAGE_URL =
    QStringLiteral("smallThumbnailImageUrl");
const QString clsVellSocketJsonParser::JSON_KEY_STDZN_LARGE_THUMBNAIL_IMAGE_URL =
    QStringLiteral("largeThumbnailImageUrl");
const QString clsVellSocketJsonParser::JSON_KEY_ANONYMOUS = QStringLiteral("anonymous");
const QString clsVellSocketJsonParser::JSON_KEY_CONFIDENCE = QStringLiteral("confidence");
const QString clsVellSocketJsonParser::JSON_KEY_ENDED = QStringLiteral("ended");
const QString clsVellSocketJsonParser::JSON_KEY_FEEDBACK = QStringLiteral("feedback");
const QString clsVellSocketJsonParser::JSON_KEY_CONFIDENCE_SUMMARY = QStringLiteral("confidenceSummary");
const QString clsVellSocketJsonParser::JSON_KEY_CONFIDENCE_RATING = QStringLiteral("confidenceRating");
const QString clsVellSocketJsonParser::JSON_KEY_CONFIDENCE_COUNT = QStringLiteral("count");
const QString clsVellSocketJsonParser::JSON_KEY_CONFIDENCE_RATING_NOT_CONFIDENT = QStringLiteral("NOT_CONFIDENT");
const QString clsVellSocketJsonParser::JSON_KEY_CONFIDENCE_RATING_SOMEWHAT_CONFIDENT =
    QStringLiteral("SOMEWHAT_CONFIDENT");
const QString clsVellSocketJsonParser::JSON_KEY_CONFIDENCE_RATING_CONFIDENT = QStringLiteral("CONFIDENT");
const QString clsVellSocketJsonParser::JSON_KEY_CONFIDENCE_RATING_VERY_CONFIDENT = QStringLiteral("VERY_CONFIDENT");
const QString clsVellSocketJsonParser::JSON_KEY_ENABLE_GROUPS = QStringLiteral("enableGroups");

namespace {

// Two bare line feeds. Lines ended by carriage return and line feed do not contain this sequence.
const QByteArray kSeparator = QByteArrayLiteral("\n\n");
// Lower case, unlike the two Content- keys below; the spelling has to match the leader's member
// exactly.
const QString kContentTypeKey = QStringLiteral("content-type");
const QString kContentLengthKey = QStringLiteral("Content-Length");
const QString kContentMd5Key = QStringLiteral("Content-MD5");
const QString kResourceKey = QStringLiteral("resource");
const QString kJsonContentType = QStringLiteral("text/json");

// Leaders and frames come from the network: only their scrubbed, escaped
// and cut form is logged.
QString loggable(const QByteArray &bytes)
{
    return loggedOutsideText(bytes);
}

QString loggable(const QString &text)
{
    return loggedOutsideText(text);
}

// Null, or an object or array without members.
bool isNullOrEmpty(const QJsonDocument &doc)
{
    if (doc.isNull())
        return true;
    // Only the top level counts: an object whose single member is itself an empty object is not
    // empty.
    if (doc.isObject())
        return doc.object().isEmpty();
    if (doc.isArray())
        return doc.array().isEmpty();
    return false;
}

} // namespace

bool clsVellSocketJsonParser::parse(const QByteArray &message)
{
    // Keep the message (shared, not copied).
    rawMessage = message;
    // Reset before the first check, so that every early return below leaves the flag false.
    valid = false;

    // The leader ends at the first blank line, which may not open the frame.
    const qsizetype separatorIndex = message.indexOf(kSeparator);
    // indexOf() gives -1 when there is no blank line and 0 when the message opens with one, so a
    // single test refuses both.
    if (separatorIndex <= 0) {
        qWarning().noquote() << "Bad separator index:" << separatorIndex << "in:" << loggable(message);
        return false;
    }

    // The leader is a non-empty JSON object.
    const QByteArray leaderBytes = message.left(separatorIndex);
    const QJsonDocument leaderDoc = QJsonDocument::fromJson(leaderBytes);
    // A syntax error yields a null document, so malformed leaders and empty ones are refused
    // together.
    if (isNullOrEmpty(leaderDoc)) {
        qWarning().noquote() << "Failed to parse leader from:" << loggable(leaderBytes);
        return false;
    }
    // A non-empty array also gets this far, but object() then gives an empty object and the
    // content-type check refuses it.
    const QJsonObject leader = leaderDoc.object();

    // Content type, exact letters and case.
    const QString contentType = leader.value(kContentTypeKey).toString();
    // An absent or non-text member reads as empty text and fails here as well.
    if (contentType != kJsonContentType) {
        qWarning().noquote() << "No content-type or not text/json:" << loggable(contentType);
        return false;
    }

    // Length, digest and resource array.
    const QJsonValue resourceValue = leader.value(kResourceKey);
    // Presence is tested separately because the reads further down fall back to defaults: a
    // missing length would pass for 0 and a missing digest for empty text.
    if (!leader.contains(kContentLengthKey) || !leader.contains(kContentMd5Key) || !resourceValue.isArray()) {
        qWarning() << "Failed to get Content-Length, Content-MD5 and resource";
        return false;
    }

    const QJsonArray resourceArray = resourceValue.toArray();
    if (resourceArray.isEmpty()) {
        qWarning() << "resource type is empty";
        return false;
    }

    // Non-text elements become empty names.
    resourceNames.clear();
    // The names keep the leader's order and any duplicates. The list was emptied just before, so a
    // second call does not add to the names of the first.
    for (const QJsonValue &resource : resourceArray)
        resourceNames << resource.toString();

    // A length that is not a whole JSON number counts as 0.
    const QByteArray body = message.mid(separatorIndex + kSeparator.size());
    // A length sent as text, such as "28", therefore matches only an empty body, and that is
    // refused later because it is not JSON.
    const qint64 expectedLength = leader.value(kContentLengthKey).toInteger(0);
    // With the separator at index 120 the body starts at 122, so a message of 150 bytes has 28
    // body bytes and must announce 28. A truncated message and one with trailing bytes both stop
    // here.
    if (body.size() != expectedLength) {
        qWarning() << "Content-length mismatch:" << body.size() << expectedLength;
        return false;
    }

    // Lower-case hexadecimal, compared case-sensitively.
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Md5).toHex());
    const QString receivedDigest = leader.value(kContentMd5Key).toString();
    // The digest covers the body bytes exactly as received and not the leader, which is why it is
    // computed before any decoding.
    if (digest != receivedDigest) {
        qWarning().noquote() << "Hash mismatch:" << digest << loggable(receivedDigest);
        return false;
    }

    document = QJsonDocument::fromJson(body);
    // fromJson() gives a null document for a body that is not a JSON object or array, so matching
    // length and digest alone do not make the message valid.
    valid = !document.isNull();
    qInfo() << "Valid socket json";
    return valid;
}

QJsonValue clsVellSocketJsonParser::value(const QString &key) const
{
    if (document.isNull())
        return QJsonValue(QJsonValue::Null);
    // When the body is an array, object() is empty and every key gives an undefined value.
    return document.object().value(key);
}

void clsVellSocketJsonParser::clearAnswerBody()
{
    // Assigning a fresh object resets all fields at once, including any added to the type later.
    currentAnswerBody = AnswerBody();
}

void clsVellSocketJsonParser::clearConfidenceRatingSummaryBody()
{
    currentConfidenceSummary = ConfidenceRatingSummaryBody();
}
