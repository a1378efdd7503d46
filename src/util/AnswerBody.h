#pragma once

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>

// Answer key (answer text or bucket label) to the number of answers with it.
typedef QMap<QString, int> Answers;
// Answer key to the result id the cloud gave that answer; also other text maps.
typedef QMap<QString, QString> StringToStringMap;
// Question id to remote identifier to that remote's latest normalised vote.
// Kept by the toolbar for the whole class; a newer vote of a remote replaces
// its older one, so an inner map's size is the number of remotes that answered.
typedef QMap<QString, QMap<QString, QString>> RemoteVoteMap;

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

inline bool operator==(const UserAnswer &a, const UserAnswer &b)
{
    return a.userId == b.userId && a.userAnswerCount == b.userAnswerCount && a.isClicker == b.isClicker;
}
inline bool operator!=(const UserAnswer &a, const UserAnswer &b)
{
    return !(a == b);
}

inline bool operator==(const QuestionAnswerBucket &a, const QuestionAnswerBucket &b)
{
    return a.bucketLabel == b.bucketLabel && a.countValue == b.countValue;
}
inline bool operator!=(const QuestionAnswerBucket &a, const QuestionAnswerBucket &b)
{
    return !(a == b);
}

inline bool operator==(const TargetAnswerLocation &a, const TargetAnswerLocation &b)
{
    return a.answerCorrect == b.answerCorrect && a.index == b.index && a.x == b.x && a.y == b.y;
}
inline bool operator!=(const TargetAnswerLocation &a, const TargetAnswerLocation &b)
{
    return !(a == b);
}

inline bool operator==(const TargetGradedAnswerData &a, const TargetGradedAnswerData &b)
{
    return a.answerGraded == b.answerGraded && a.answerId == b.answerId && a.userId == b.userId
           && a.answerLocations == b.answerLocations;
}
inline bool operator!=(const TargetGradedAnswerData &a, const TargetGradedAnswerData &b)
{
    return !(a == b);
}

inline bool operator==(const AnswerBody &a, const AnswerBody &b)
{
    return a.questionId == b.questionId && a.userAnswers == b.userAnswers && a.count == b.count
           && a.questionAnswerBuckets == b.questionAnswerBuckets && a.answerBuckets == b.answerBuckets
           && a.targetGradedAnswers == b.targetGradedAnswers;
}
inline bool operator!=(const AnswerBody &a, const AnswerBody &b)
{
    return !(a == b);
}

Q_DECLARE_METATYPE(AnswerBody)

// Registers "AnswerBody", "ConfidenceRatingSummaryBody", "Answers",
// "StringToStringMap" and "ConfidenceRatings" by name, so queued connections
// can carry them. Safe to call any number of times from any thread, and next
// to other code that registers the same names.
void registerAnswerTallyMetaTypes();
