// Scrubbing time of logged cloud traffic, as text and as JSON documents, at
// 1 KB, 100 KB and 1 MB; bytes per second should stay flat as sizes grow.
#include "api/clsVellLogScrubber.h"

#include <benchmark/benchmark.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace {

using Scrubber = clsVellLogScrubber;

// Both %1 markers take the same n. The escapes %2F, %2B and %3D also read as QString place
// markers, and they survive only because arg() is called once and fills the lowest number; a
// second chained arg() would overwrite each %2.
QString signedImageUrl(int n)
{
    return QStringLiteral("https://media.quorix.example/questions/%1/image.png?X-Amz-Security-Token=FQoGZXIvYXdzEJr"
                          "%2F%2F%2F%2F%2F%2F%2F%2F%2F%2FwEaDNk3b1Yq&AWSAccessKeyId=ASIAJ4QUORIX%1"
                          "&Expires=1700000000&Signature=k2%2Bq7T%3D")
        .arg(n);
}

QJsonObject question(int n)
{
    // QJsonObject keeps its keys sorted, so the serialised text starts with ImageURL, not id. The
    // attachment value is a signed URL under a key that does not mention an image, and owner puts
    // a token one level down.
    return QJsonObject{{QStringLiteral("id"), QStringLiteral("q-%1").arg(n)},
                       {QStringLiteral("title"), QStringLiteral("Which of these is a prime number? (%1)").arg(n)},
                       {QStringLiteral("ImageURL"), signedImageUrl(n)},
                       {QStringLiteral("SmallThumbnailImageURL"), signedImageUrl(n)},
                       {QStringLiteral("LargeThumbnailImageURL"), signedImageUrl(n)},
                       {QStringLiteral("answers"), QJsonArray{QStringLiteral("2"), QStringLiteral("4"),
                                                              QStringLiteral("6"), QStringLiteral("9")}},
                       {QStringLiteral("owner"), QJsonObject{{QStringLiteral("userId"), QStringLiteral("u-17")},
                                                             {QStringLiteral("token"), QStringLiteral("eyJhbGciOi")}}},
                       {QStringLiteral("attachment"), signedImageUrl(n + 1)}};
}

// Question documents under "data" (the image rule keeps the objects), and a
// flat event feed (the image rule leaves it whole), about `bytes` long.
QJsonDocument questionDocument(qsizetype bytes)
{
    QJsonArray questions;
    qsizetype size = 0;
    for (int n = 0; size < bytes; ++n) {
        const QJsonObject q = question(n);
        // Each question is serialised alone just to measure it, which keeps the build linear.
        // Commas and the outer wrapper are not counted, so the document ends somewhat above the
        // requested size.
        size += QJsonDocument(q).toJson(QJsonDocument::Compact).size();
        questions.append(q);
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("data"), QJsonObject{{QStringLiteral("questions"), questions}}}});
}

QJsonDocument eventFeed(qsizetype bytes)
{
    QJsonArray events;
    qsizetype size = 0;
    for (int n = 0; size < bytes; ++n) {
        // Each event carries five signed URLs: four inside the question and one under link.
        const QJsonObject e{{QStringLiteral("event"), QStringLiteral("question-started")},
                            {QStringLiteral("question"), question(n)},
                            {QStringLiteral("link"), signedImageUrl(n)}};
        size += QJsonDocument(e).toJson(QJsonDocument::Compact).size();
        events.append(e);
    }
    return QJsonDocument(events);
}

// Log text as the REST core writes it: request lines with signed URLs and
// reply bodies with tokens.
QString trafficText(qsizetype bytes)
{
    // The text is pure ASCII, so size() in UTF-16 units equals the UTF-8 byte count.
    QString text;
    for (int n = 0; text.size() < bytes; ++n) {
        text += QStringLiteral("GET %1 status 200\n").arg(signedImageUrl(n));
        text += QStringLiteral("POST https://api.quorix.example/pelvar/v2/account/login reply ");
        text += QString::fromUtf8(QJsonDocument(question(n)).toJson(QJsonDocument::Compact));
        text += QStringLiteral(" {\"userId\":\"u-17\",\"seckey\":\"c2VjcmV0LWtleQ==\",\"token\":\"eyJ%1\"}\n").arg(n);
    }
    // Cuts to the exact size, so the last line may stop in the middle of a URL or JSON body.
    text.truncate(bytes);
    return text;
}

// Shapes that would make a rescanning scrubber quadratic.
QString adversarialText(qsizetype bytes)
{
    QString text;
    // In the second piece every quote after the value's opening one is escaped, so the string
    // stays open until the next copy begins. The last piece opens three levels and closes none.
    const QString pieces[] = {QStringLiteral("a=b=token="), QStringLiteral("\"x\":\"\\\"\\\\\\\""),
                              QStringLiteral("://u:p:"), QStringLiteral("{\"token\":[{")};
    for (int n = 0; text.size() < bytes; ++n)
        text += pieces[(n / 1000) % 4];
    text.truncate(bytes);
    return text;
}

void BM_Text(benchmark::State &state, QString (*make)(qsizetype))
{
    // Built once, outside the timed loop, and const, so every iteration scrubs the same unscrubbed
    // input.
    const QString text = make(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(Scrubber::FilterOutSecurityInfo(text));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_Json(benchmark::State &state, QJsonDocument (*make)(qsizetype))
{
    const QJsonDocument doc = make(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(Scrubber::FilterOutSecurityInfo(doc));
    // Counts the requested size, not the document's own compact length.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK_CAPTURE(BM_Text, traffic, trafficText)->Arg(1 << 10)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Text, adversarial, adversarialText)->Arg(1 << 10)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Json, questions, questionDocument)->Arg(1 << 10)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Json, event_feed, eventFeed)->Arg(1 << 10)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
