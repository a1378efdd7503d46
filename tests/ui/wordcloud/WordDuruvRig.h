#pragma once
// A word-cloud view wired to a question's cache the way the chart view wires
// it, short-answer questions with given answers, and small PNG images.

#include "api/clsQuestionTypes.h"
#include "data/clsExcludedWordMap.h"
#include "data/clsQuestionResults.h"
#include "ui/customcontrols/clsVellWordDuruv.h"
#include "support/ShortAnswerRecords.h"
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
    return shortAnswerRecord(buckets, clsQuestionTypes::POLL_QUESTION_SA, questionId, 4);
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
