#pragma once
// A word-cloud view wired to a question's cache the way the chart view wires
// it, short-answer questions with given answers, and small PNG images.

#include "api/clsQuestionTypes.h"
#include "data/clsExcludedWordMap.h"
#include "data/clsQuestionResults.h"
#include "ui/customcontrols/clsVellWordDuruv.h"
#include "util/AnswerBody.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QObject>

#include <memory>
#include <utility>
#include <vector>

namespace wordduruvtest {

// A short-answer record whose answers are the given (text, count) buckets.
inline std::unique_ptr<clsQuestionResults> shortAnswer(const std::vector<std::pair<QString, int>> &buckets,
                                                       const QString &questionId = QStringLiteral("q-17"))
{
    auto question = std::make_unique<clsQuestionResults>(clsUPixmap(), 4, false, QStringLiteral("q"));
    question->m_questionType = clsQuestionTypes::POLL_QUESTION_SA;
    question->m_questionUuid = questionId;
    AnswerBody body;
    int key = 0;
    for (const auto &bucket : buckets) {
        QuestionAnswerBucket b;
        b.bucketLabel = bucket.first;
        b.countValue = bucket.second;
        body.questionAnswerBuckets.insert(QStringLiteral("k%1").arg(key++, 3, 10, QLatin1Char('0')), b);
    }
    if (!buckets.empty())
        question->saveAnswers(body, Answers(), Answers(), StringToStringMap());
    return question;
}

inline QByteArray pngOf(QColor colour, int width = 24, int height = 12)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// "the" is a common word, "darn" an offensive one.
inline const char *excludedWordsJson()
{
    return R"({"excludeMap":{"OFFENSIVE":["darn"],"COMMON":["the"]}})";
}

// What the chart view does: the view's signals feed the question's cache.
inline void wireToCache(clsVellWordDuruv &view, clsQuestionResults &question)
{
    QObject::connect(&view, &clsVellWordDuruv::on_wordListRebuilt, &question,
                     &clsQuestionResults::handleWordListRebuilt);
    QObject::connect(&view, &clsVellWordDuruv::on_svgReceived, &question, &clsQuestionResults::handleSvgUpdated);
}

} // namespace wordduruvtest
