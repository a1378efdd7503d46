#pragma once

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>

// Answer key (answer text or bucket label) to the number of answers with it.
typedef QMap<QString, int> Answers;
// Answer key to the result id the cloud gave that answer; also other text maps.
typedef QMap<QString, QString> StringToStringMap;

// The records below exist only as parts of AnswerBody.
struct UserAnswer
{
    QString userId;
    int userAnswerCount = 0;
    bool isClicker = false; // answered with a clicker remote
};

struct QuestionAnswerBucket
{
    QString bucketLabel;
    int countValue = 0;
};

// One point a student placed on a target question's image.
struct TargetAnswerLocation
{
    bool answerCorrect = false;
    int index = 0;
    double x = 0;
    double y = 0;
};

struct TargetGradedAnswerData
{
    bool answerGraded = false;
    QString answerId;
    QString userId;
    QList<TargetAnswerLocation> answerLocations;
};

// The live answer tallies of one question. A value: copies share their
// containers until written, so handing one to another thread copies nothing.
struct AnswerBody
{
    QString questionId;
    QList<UserAnswer> userAnswers;
    int count = 0;
    QMap<QString, QuestionAnswerBucket> questionAnswerBuckets;
    QMap<QString, QuestionAnswerBucket> answerBuckets;
    QList<TargetGradedAnswerData> targetGradedAnswers;
};

Q_DECLARE_METATYPE(AnswerBody)
