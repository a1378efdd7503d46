#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QString>
#include <QStringList>

// Checks one binary session message (JSON leader, blank line, JSON body whose
// length and MD5 digest the leader carries) and keeps its resource names and
// body. One instance per message, on the thread that handles it.
//
// Its key table names every JSON member the answer readers look for; the log
// scrubbing also removes the image-URL members, since those URLs are signed.
class clsVellSocketJsonParser
{
public:
    clsVellSocketJsonParser() = default;

    // True when every check passed and the body is JSON. A failure logs one
    // warning saying why and keeps what an earlier call on this instance kept.
    bool parse(const QByteArray &message);

    // The body's value for `key`; a null value when there is no body document,
    // an undefined one when the body lacks the key.
    QJsonValue value(const QString &key) const;
    QJsonDocument doc() const { return document; }
    QStringList resources() const { return resourceNames; }

    // JSON key texts, compared exactly (case-sensitive, no trimming).
    static const QString QuestionIdKey;
    static const QString CountKey;
    static const QString UserAnswersKey;
    static const QString UserIdKey;
    static const QString UserAnswerCountKey;
    static const QString IsClickerKey;
    static const QString QuestionAnswerBuckets;
    static const QString BucketLabelKey;
    static const QString CountValueKey;
    static const QString TARGET_GRADED_ANSWERS_KEY;
    static const QString ANSWER_ID_KEY;
    static const QString USER_ID_KEY;
    static const QString ANSWER_GRADED_KEY;
    static const QString ANSWER_LOCATIONS_KEY;
    static const QString ANSWER_LOCATION_INDEX_KEY;
    static const QString ANSWER_LOCATION_X_KEY;
    static const QString ANSWER_LOCATION_Y_KEY;
    static const QString ANSWER_LOCATION_ANSWER_CORRECT_KEY;
    static const QString JSON_KEY_DATA;
    static const QString JSON_KEY_QUESTIONS;
    static const QString JSON_KEY_TOTAL_RESPONSES;
    static const QString JSON_KEY_RESPONSE_COUNT;
    static const QString JSON_KEY_ANSWER_OVERVIEW;
    static const QString JSON_KEY_ANSWER_TYPE;
    static const QString JSON_KEY_ANSWER;
    static const QString JSON_KEY_ANSWERS;
    static const QString JSON_KEY_COUNT;
    static const QString JSON_KEY_CORRECT;
    static const QString JSON_KEY_INSTRUCTOR_ANSWER;
    static const QString JSON_KEY_ANSWER_BUCKETS;
    static const QString JSON_KEY_RESULTS;
    static const QString JSON_KEY_REGION;
    static const QString JSON_KEY_GRADED;
    static const QString JSON_KEY_BEST;
    static const QString JSON_KEY_CORDINATES;
    static const QString JSON_KEY_USER_SUBMITTED_COORDINATES;
    static const QString JSON_KEY_ALL_ANSWERS;
    static const QString JSON_KEY_CORRECT_ANSWERS;
    static const QString JSON_KEY_INCORRECT_ANSWERS;
    static const QString JSON_KEY_PARTIALLY_CORRECT_ANSWERS;
    static const QString JSON_KEY_IMAGE_URL;
    static const QString JSON_KEY_SMALL_THUMBNAIL_IMAGE_URL;
    static const QString JSON_KEY_LARGE_THUMBNAIL_IMAGE_URL;
    static const QString JSON_KEY_STDZN_IMAGE_URL;
    static const QString JSON_KEY_STDZN_SMALL_THUMBNAIL_IMAGE_URL;
    static const QString JSON_KEY_STDZN_LARGE_THUMBNAIL_IMAGE_URL;
    static const QString JSON_KEY_ANONYMOUS;
    static const QString JSON_KEY_CONFIDENCE;
    static const QString JSON_KEY_ENDED;
    static const QString JSON_KEY_FEEDBACK;
    static const QString JSON_KEY_CONFIDENCE_SUMMARY;
    static const QString JSON_KEY_CONFIDENCE_RATING;
    static const QString JSON_KEY_CONFIDENCE_COUNT;
    static const QString JSON_KEY_CONFIDENCE_RATING_NOT_CONFIDENT;
    static const QString JSON_KEY_CONFIDENCE_RATING_SOMEWHAT_CONFIDENT;
    static const QString JSON_KEY_CONFIDENCE_RATING_CONFIDENT;
    static const QString JSON_KEY_CONFIDENCE_RATING_VERY_CONFIDENT;
    static const QString JSON_KEY_ENABLE_GROUPS;

private:
    QByteArray rawMessage;
    bool valid = false;
    QStringList resourceNames;
    QJsonDocument document;
};
