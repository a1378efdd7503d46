#pragma once

#include "util/AnswerBody.h"
#include "util/ConfidenceRatingSummaryBody.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

// Checks one binary session message (JSON leader, blank line, JSON body whose
// length and MD5 digest the leader carries) and keeps its resource names and
// body, and reads every answer document of the cloud into answer tallies,
// result ids and grading inputs. One instance per message or document, on the
// thread that handles it; the static readers touch only their arguments.
//
// Readers never fail: an absent key or a value of the wrong JSON type leaves
// the field at its default, and callers judge by a found flag or an empty
// question id.
//
// Its key table names every JSON member the answer readers look for; the log
// scrubbing also removes the image-URL members, since those URLs are signed.
class clsVellSocketJsonParser
{
public:
    clsVellSocketJsonParser() = default;

    // Filled by the member readers, which return copies of them.
    AnswerBody currentAnswerBody;
    ConfidenceRatingSummaryBody currentConfidenceSummary;

    void clearAnswerBody();
    void clearConfidenceRatingSummaryBody();

    // True when every check passed and the body is JSON. A failure logs one
    // warning saying why and keeps what an earlier call on this instance kept.
    bool parse(const QByteArray &message);

    // The body's value for `key`; a null value when there is no body document,
    // an undefined one when the body lacks the key.
    QJsonValue value(const QString &key) const;
    QJsonDocument doc() const { return document; }
    QStringList resources() const { return resourceNames; }

    // --- Answer documents ---

    // A question object of a class's question list: its "questionAnswerBuckets".
    // `answers` gains the count under each label (lower-cased for type 1).
    static AnswerBody answerBody(const QJsonObject &question, int questionType, Answers &answers);
    // The graded answers of a target question; `answers` is not touched.
    static AnswerBody answerBody(const QJsonArray &targetGradedAnswers, int questionType, Answers &answers);
    // The body of the last parsed session message.
    AnswerBody answerBody(int questionType, Answers &answers);
    // An answer event of the push channel: its last question, read by
    // answerBodyForActivityService. `found` tells whether it named a question.
    AnswerBody answerBody(int questionType, Answers &answers, Answers &answersSecond, QString &questionId, bool &found,
                          int &responseCount, int &unused, StringToStringMap &resultIdMap, QString &answerType,
                          QJsonObject &questionsObj, QJsonDocument doc);

    static QString getAnswerTypeFromPythonFetchAnswerEvent(QJsonDocument doc);
    // True when a questions-view reply is the tally of `questionId`: its last
    // question names that question, and its response count, when it has one,
    // is whole and non-negative. Anything else is no tally at all, never a
    // tally of zero.
    static bool isTallyOfQuestion(const QJsonDocument &doc, const QString &questionId);
    // True when the event relays clicker votes ("remoteEvents").
    static bool isUSBAnswerEvent(QJsonDocument doc);
    static QString convertQuestionTypeIntToAnswerType(int questionType);
    static int convertAnswerTypeToQuestionTypeInt(QString answerType);

    // --- Clicker votes of remote-only courses ---

    // Records each remote's latest vote per question in `remoteVotesByQuestion`
    // (kept by the caller for the whole class), then tallies the question.
    AnswerBody answerBodyForRemoteOnlyCourse(int questionType, Answers &answers, Answers &answersSecond,
                                             QString &questionId, bool &found, int &answerCount, int &unused,
                                             StringToStringMap &resultIdMap, QString &answerType,
                                             QJsonObject &questionsObj, QJsonDocument doc,
                                             RemoteVoteMap &remoteVotesByQuestion);
    // The vote as the tallies key it: trimmed for typed answers; for a
    // multiple-answer question the letters A to E it holds, in order.
    static QString trimAndFilterVote(QString vote, QString answerType);

    // --- Confidence rating summaries ---

    // `ratings` gets the counts under the cloud's level names; the returned
    // summary carries them under the display labels.
    ConfidenceRatingSummaryBody confidenceRatingSummaryBody(int unused, ConfidenceRatings &ratings, QString &questionId,
                                                            bool &found, QJsonDocument doc);
    static ConfidenceRatings convertConfidenceRatingKeyFromApiToUi(const ConfidenceRatings &apiRatings);

    // --- Activity-service question objects ---

    // `answers`, `answersSecond`, `resultIdMap` and `correctLocationsArray` are
    // added to; the other outputs are reset first.
    static AnswerBody answerBodyForActivityService(QJsonObject question, Answers &answers, Answers &answersSecond,
                                                   StringToStringMap &resultIdMap, QStringList &correctAnswerData,
                                                   QStringList &correctAnswerOtherResponse, bool &correctAnswerOther,
                                                   QJsonArray &correctLocationsArray,
                                                   QStringList &bestCorrectAnswerResponse,
                                                   bool &bestCorrectAnswerOther);
    // As above, but the option tallies come from the clicker votes recorded
    // for the question, and only the "allAnswers" bucket list is read.
    static AnswerBody answerBodyForActivityServiceForRemoteOnlyCourse(
        QJsonObject question, Answers &answers, Answers &answersSecond, StringToStringMap &resultIdMap,
        QStringList &correctAnswerData, QStringList &correctAnswerOtherResponse, bool &correctAnswerOther,
        QJsonArray &correctLocationsArray, QStringList &bestCorrectAnswerResponse, bool &bestCorrectAnswerOther,
        const RemoteVoteMap &remoteVotesByQuestion);
    // A question of a pre-authored quiz that has just started.
    static AnswerBody answerBodyForPreAuthoredQuiz(QJsonObject question, Answers &answers, Answers &answersSecond,
                                                   StringToStringMap &resultIdMap, QStringList &correctAnswerData,
                                                   QStringList &correctAnswerOtherResponse, bool &correctAnswerOther,
                                                   QJsonArray &correctLocationsArray);
    // The correct answers of a single-answer question from a grade push event.
    static AnswerBody correctAnswerForActivityService(QJsonObject question, Answers &answers, Answers &answersSecond,
                                                      StringToStringMap &resultIdMap, QStringList &correctAnswerData,
                                                      QStringList &correctAnswerOtherResponse, bool &correctAnswerOther,
                                                      QJsonArray &correctLocationsArray,
                                                      QStringList &bestCorrectAnswerResponse,
                                                      bool &bestCorrectAnswerOther);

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
