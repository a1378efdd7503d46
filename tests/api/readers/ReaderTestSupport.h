#pragma once
// Shared by the answer-reader tests: JSON fixtures from text, readable gtest
// output for the tally records, and the full set of outputs of an
// activity-service reader with a builder for expected values.

#include "api/clsVellSocketJsonParser.h"

#include <gtest/gtest.h>

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <ostream>
#include <string>

inline QDebug operator<<(QDebug dbg, const QuestionAnswerBucket &b)
{
    QDebugStateSaver saver(dbg);
    dbg.nospace() << "{" << b.bucketLabel << "," << b.countValue << "}";
    return dbg;
}

inline QDebug operator<<(QDebug dbg, const TargetAnswerLocation &l)
{
    QDebugStateSaver saver(dbg);
    dbg.nospace() << "{" << l.answerCorrect << "," << l.index << "," << l.x << "," << l.y << "}";
    return dbg;
}

inline QDebug operator<<(QDebug dbg, const TargetGradedAnswerData &t)
{
    QDebugStateSaver saver(dbg);
    dbg.nospace() << "{graded=" << t.answerGraded << " id=" << t.answerId << " user=" << t.userId
                  << " locations=" << t.answerLocations << "}";
    return dbg;
}

inline QDebug operator<<(QDebug dbg, const UserAnswer &u)
{
    QDebugStateSaver saver(dbg);
    dbg.nospace() << "{" << u.userId << "," << u.userAnswerCount << "," << u.isClicker << "}";
    return dbg;
}

template <typename T>
std::string debugText(const T &value)
{
    QString text;
    QDebug(&text).nospace() << value;
    return text.toStdString();
}

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << debugText(l);
}
template <typename K, typename V>
void PrintTo(const QMap<K, V> &m, std::ostream *os)
{
    *os << debugText(m);
}
inline void PrintTo(const QJsonArray &a, std::ostream *os)
{
    *os << QJsonDocument(a).toJson(QJsonDocument::Compact).toStdString();
}
inline void PrintTo(const QJsonObject &o, std::ostream *os)
{
    *os << QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}
inline void PrintTo(const AnswerBody &b, std::ostream *os)
{
    *os << "AnswerBody{id=" << b.questionId.toStdString() << " count=" << b.count
        << " userAnswers=" << debugText(b.userAnswers)
        << " questionAnswerBuckets=" << debugText(b.questionAnswerBuckets)
        << " answerBuckets=" << debugText(b.answerBuckets)
        << " targetGradedAnswers=" << debugText(b.targetGradedAnswers) << "}";
}
inline void PrintTo(const ConfidenceRatingSummaryBody &s, std::ostream *os)
{
    *os << "Summary{id=" << s.questionId.toStdString() << " total=" << s.totalCount
        << " ratings=" << debugText(s.confidenceRatings) << "}";
}

// Fixture texts must be valid JSON: a typo fails the test, not the reader.
inline QJsonDocument jsonDoc(const char *text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << "fixture: " << text;
    return doc;
}
inline QJsonObject jsonObject(const char *text)
{
    return jsonDoc(text).object();
}
inline QJsonArray jsonArray(const char *text)
{
    return jsonDoc(text).array();
}

// Buckets whose label equals their key, as the activity-service readers store them.
inline QMap<QString, QuestionAnswerBucket> sameLabelBuckets(std::initializer_list<std::pair<const char *, int>> rows)
{
    QMap<QString, QuestionAnswerBucket> buckets;
    for (const auto &row : rows)
        buckets.insert(QString::fromUtf8(row.first), QuestionAnswerBucket{QString::fromUtf8(row.first), row.second});
    return buckets;
}

// Every output of an activity-service reader, also used as its inputs.
struct ActivityOutputs
{
    AnswerBody body;
    Answers answers;
    Answers answersSecond;
    StringToStringMap resultIdMap;
    QStringList correctAnswerData;
    QStringList correctAnswerOtherResponse;
    bool correctAnswerOther = false;
    QJsonArray correctLocationsArray;
    QStringList bestCorrectAnswerResponse;
    bool bestCorrectAnswerOther = false;

    // Builder for expected values.
    ActivityOutputs &id(const char *questionId)
    {
        body.questionId = QString::fromUtf8(questionId);
        return *this;
    }
    ActivityOutputs &count(int n)
    {
        body.count = n;
        return *this;
    }
    ActivityOutputs &buckets(std::initializer_list<std::pair<const char *, int>> rows)
    {
        body.questionAnswerBuckets = sameLabelBuckets(rows);
        return *this;
    }
    ActivityOutputs &comboBuckets(std::initializer_list<std::pair<const char *, int>> rows)
    {
        body.answerBuckets = sameLabelBuckets(rows);
        return *this;
    }
    ActivityOutputs &targets(QList<TargetGradedAnswerData> entries)
    {
        body.targetGradedAnswers = std::move(entries);
        return *this;
    }
    ActivityOutputs &tally(Answers m)
    {
        answers = std::move(m);
        return *this;
    }
    ActivityOutputs &tallySecond(Answers m)
    {
        answersSecond = std::move(m);
        return *this;
    }
    ActivityOutputs &resultIds(StringToStringMap m)
    {
        resultIdMap = std::move(m);
        return *this;
    }
    ActivityOutputs &correct(QStringList l)
    {
        correctAnswerData = std::move(l);
        return *this;
    }
    ActivityOutputs &otherResponse(QStringList l, bool other)
    {
        correctAnswerOtherResponse = std::move(l);
        correctAnswerOther = other;
        return *this;
    }
    ActivityOutputs &regions(const char *jsonArrayText)
    {
        correctLocationsArray = jsonArray(jsonArrayText);
        return *this;
    }
    ActivityOutputs &best(QStringList l, bool other)
    {
        bestCorrectAnswerResponse = std::move(l);
        bestCorrectAnswerOther = other;
        return *this;
    }
};

inline void expectSameOutputs(const ActivityOutputs &actual, const ActivityOutputs &expected)
{
    EXPECT_EQ(actual.body, expected.body);
    EXPECT_EQ(actual.answers, expected.answers);
    EXPECT_EQ(actual.answersSecond, expected.answersSecond);
    EXPECT_EQ(actual.resultIdMap, expected.resultIdMap);
    EXPECT_EQ(actual.correctAnswerData, expected.correctAnswerData);
    EXPECT_EQ(actual.correctAnswerOtherResponse, expected.correctAnswerOtherResponse);
    EXPECT_EQ(actual.correctAnswerOther, expected.correctAnswerOther);
    EXPECT_EQ(actual.correctLocationsArray, expected.correctLocationsArray);
    EXPECT_EQ(actual.bestCorrectAnswerResponse, expected.bestCorrectAnswerResponse);
    EXPECT_EQ(actual.bestCorrectAnswerOther, expected.bestCorrectAnswerOther);
}

inline TargetAnswerLocation location(int index, double x, double y, bool answerCorrect = false)
{
    TargetAnswerLocation l;
    l.answerCorrect = answerCorrect;
    l.index = index;
    l.x = x;
    l.y = y;
    return l;
}

inline TargetGradedAnswerData targetEntry(bool graded, QList<TargetAnswerLocation> locations, const char *answerId = "",
                                          const char *userId = "")
{
    TargetGradedAnswerData t;
    t.answerGraded = graded;
    t.answerId = QString::fromUtf8(answerId);
    t.userId = QString::fromUtf8(userId);
    t.answerLocations = std::move(locations);
    return t;
}
