/*
 * Builds a clsQuestionResults in memory: it sets the type and id, turns each pair into a bucket
 * under a generated key, and hands the buckets over in a single saveAnswers call. The caller owns
 * the record.
 */
#pragma once
// Short-answer question records whose answers are given (text, count) buckets.

#include "api/clsQuestionTypes.h"
#include "data/clsQuestionResults.h"
#include "util/AnswerBody.h"

#include <QLatin1Char>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

inline std::unique_ptr<clsQuestionResults> shortAnswerRecord(const std::vector<std::pair<QString, int>> &buckets,
                                                             int type = clsQuestionTypes::POLL_QUESTION_SA,
                                                             const QString &questionId = QString(), int answerCount = 1)
{
    auto question = std::make_unique<clsQuestionResults>(clsUPixmap(), answerCount, false, QStringLiteral("q"));
    question->m_questionType = type;
    // Tests for null and not for empty: the default QString() keeps the id the record already has.
    if (!questionId.isNull())
        question->m_questionUuid = questionId;
    AnswerBody body;
    // Three digits keep text order equal to number order: k002 sorts before k010.
    int key = 0;
    for (const auto &bucket : buckets) {
        QuestionAnswerBucket b;
        b.bucketLabel = bucket.first;
        b.countValue = bucket.second;
        // Keys fix the bucket order: the order in which words are first met.
        body.questionAnswerBuckets.insert(QStringLiteral("k%1").arg(key++, 3, 10, QLatin1Char('0')), b);
    }
    if (!buckets.empty())
        question->saveAnswers(body, Answers(), Answers(), StringToStringMap());
    return question;
}
