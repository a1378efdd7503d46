// Answer documents through the session message parser's readers, as the
// toolbar handles them: the event text parsed as JSON, then read and tallied.
// Reports documents per second and answer entries per second.
//
// - AnswerEvent: an answer event of a short-answer question whose overview and
//   "allAnswers" list hold N distinct answers (5, 200, 2000), plus a few
//   graded results.
// - ActivityServiceReader: the same question object already parsed, through
//   the activity-service reader alone (the share of reading and tallying).
// - RemoteOnlyVotes: one document relaying the votes of 500 clicker remotes for
//   a multiple-answer question, into an empty class-wide vote map.
// - RemoteOnlyVoteInFullClass: one vote event while the class-wide map already
//   holds the votes of 500 remotes (the cost of each event later in a poll).
#include "api/clsVellSocketJsonParser.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include "AnswerParserOutputs.h"
#include "QtBenchmarkMain.h"

namespace {

// Builds one question whose "answerOverview" and "allAnswers" lists describe the same answers with
// the same texts, counts and result ids. The texts are distinct, since each carries its index, and
// BM_AnswerEvent relies on that when it compares the tally's size with answerCount.
QJsonObject shortAnswerQuestion(int answerCount)
{
    QJsonArray overview;
    QJsonArray allAnswers;
    for (int i = 0; i < answerCount; ++i) {
        const QString answer = QStringLiteral("Answer text %1").arg(i);
        // The index is padded to four digits, so ids keep one length up to 9999: 7 gives the
        // suffix 0007 and 1999 gives 1999.
        const QString resultId = QStringLiteral("65f0c1d2e3a4b5c6d7e8%1").arg(i, 4, 10, QLatin1Char('0'));
        // Counts cycle from 1 to 7, so index 6 gets 7 and index 7 gets 1 again.
        const int count = 1 + i % 7;
        overview.append(QJsonObject{{"answer", answer}, {"count", count}, {"resultId", resultId}});
        // Every eleventh entry is correct, starting at 0: a document of 5 answers has one correct
        // entry, one of 200 has 19 (0, 11, up to 198).
        allAnswers.append(QJsonObject{{"answer", answer}, {"answers", QJsonArray{answer}}, {"count", count},
                                      {"correct", i % 11 == 0}, {"resultId", resultId}});
    }
    QJsonArray results;
    // The three graded results reuse the texts of answers 0 to 2, which exist at each registered
    // size. The first is the instructor's, the second the best, and the third merely correct.
    for (int i = 0; i < 3; ++i) {
        results.append(QJsonObject{{"answer", QStringLiteral("Answer text %1").arg(i)},
                                   {"correct", true},
                                   {"instructorAnswer", i == 0},
                                   {"best", i == 1},
                                   {"resultId", QStringLiteral("r%1").arg(i)}});
    }
    return QJsonObject{{"questionId", "65f0c1d2e3a4b5c6d7e8f901"},
                       {"answerType", "SHORT_ANSWER"},
                       {"responseCount", answerCount},
                       {"answerOverview", overview},
                       {"answerBuckets", QJsonObject{{"allAnswers", allAnswers}}},
                       {"results", results}};
}

// Wraps the question as data.questions[0] and serialises it, so that the timed loop can start from
// bytes and pay for JSON parsing too.
QByteArray answerEvent(int answerCount)
{
    const QJsonObject event{{"data", QJsonObject{{"questions", QJsonArray{shortAnswerQuestion(answerCount)}}}}};
    return QJsonDocument(event).toJson(QJsonDocument::Compact);
}

// Makes one vote event per remote, numbered from firstRemote. Identifier and vote both depend on
// the absolute index, so a later call with an overlapping range names the same remotes again.
QByteArray remoteVotes(int remotes, int firstRemote = 0)
{
    // The mix covers upper and lower case, single and multiple letters, commas, and blanks around
    // and between letters, so the reader has to handle each form.
    static const char *const votes[] = {"A", "b", " a,c ", "BD", "e", "ab", "C", "d e"};
    QJsonArray events;
    for (int i = firstRemote; i < firstRemote + remotes; ++i) {
        events.append(QJsonObject{{"remoteEventType", "BUTTON_INPUT_EVENT"},
                                  {"remoteIdentifier", QStringLiteral("%1").arg(0x1A0000 + i, 6, 16)},
                                  {"value", votes[i % 8]},
                                  {"questionId", "65f0c1d2e3a4b5c6d7e8f901"}});
    }
    // "allAnswers" is empty, so the votes in this document come from "remoteEvents" alone.
    const QJsonObject doc{{"questionId", "65f0c1d2e3a4b5c6d7e8f901"},
                          {"answerBuckets", QJsonObject{{"allAnswers", QJsonArray()}}},
                          {"remoteEvents", events}};
    return QJsonDocument(doc).toJson(QJsonDocument::Compact);
}

void BM_AnswerEvent(benchmark::State &state)
{
    const int answerCount = int(state.range(0));
    const QByteArray bytes = answerEvent(answerCount);
    for (auto _ : state) {
        // A fresh parser and fresh outputs for each document keep one round's tally from adding to
        // the next; building them is part of the measured time.
        clsVellSocketJsonParser parser;
        EventOutputs out;
        const AnswerBody body =
            parser.answerBody(3, out.answers, out.answersSecond, out.questionId, out.found, out.count, out.second,
                              out.resultIdMap, out.answerType, out.questionsObj, QJsonDocument::fromJson(bytes));
        benchmark::DoNotOptimize(body.questionAnswerBuckets.size());
        // Compares distinct answers, not the sum of their counts. A mismatch marks the run as
        // failed, and the break is needed because SkipWithError does not leave the loop itself.
        if (out.answers.size() != answerCount) {
            state.SkipWithError("tally does not match the document");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    // kIsRate divides the total by the measured time: 1,000 documents of 200 answers in half a
    // second show as 400,000 per second.
    state.counters["answers_per_s"] =
        benchmark::Counter(double(state.iterations()) * answerCount, benchmark::Counter::kIsRate);
    state.counters["doc_bytes"] = double(bytes.size());
}

void BM_ActivityServiceReader(benchmark::State &state)
{
    const int answerCount = int(state.range(0));
    // Built once before the loop, so neither making the object nor parsing JSON text is timed
    // here.
    const QJsonObject question = shortAnswerQuestion(answerCount);
    for (auto _ : state) {
        Answers answers;
        Answers answersSecond;
        StringToStringMap resultIdMap;
        QStringList correctAnswerData;
        QStringList correctAnswerOtherResponse;
        bool correctAnswerOther = false;
        QJsonArray correctLocationsArray;
        QStringList bestCorrectAnswerResponse;
        bool bestCorrectAnswerOther = false;
        const AnswerBody body = clsVellSocketJsonParser::answerBodyForActivityService(
            question, answers, answersSecond, resultIdMap, correctAnswerData, correctAnswerOtherResponse,
            correctAnswerOther, correctLocationsArray, bestCorrectAnswerResponse, bestCorrectAnswerOther);
        benchmark::DoNotOptimize(body.questionAnswerBuckets.size());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["answers_per_s"] =
        benchmark::Counter(double(state.iterations()) * answerCount, benchmark::Counter::kIsRate);
}

void BM_RemoteOnlyVotes(benchmark::State &state)
{
    const int remotes = int(state.range(0));
    const QByteArray bytes = remoteVotes(remotes);
    for (auto _ : state) {
        clsVellSocketJsonParser parser;
        // Declared inside the loop so that each document meets an empty map; moved outside, later
        // rounds would measure updates of votes already held.
        RemoteVoteMap votes;
        EventOutputs out;
        const AnswerBody body = parser.answerBodyForRemoteOnlyCourse(
            6, out.answers, out.answersSecond, out.questionId, out.found, out.count, out.second, out.resultIdMap,
            out.answerType, out.questionsObj, QJsonDocument::fromJson(bytes), votes);
        // One vote is expected per remote, however many letters it chose: " a,c " adds one to the
        // count, not two.
        if (body.count != remotes) {
            state.SkipWithError("vote count does not match the document");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["votes_per_s"] =
        benchmark::Counter(double(state.iterations()) * remotes, benchmark::Counter::kIsRate);
}

void BM_RemoteOnlyVoteInFullClass(benchmark::State &state)
{
    const int remotes = int(state.range(0));
    // Lives across all iterations, unlike the parser and outputs, because the votes already held
    // are what this case measures.
    RemoteVoteMap votes;
    {
        clsVellSocketJsonParser parser;
        EventOutputs out;
        // Fills the map before timing starts; the block then drops this parser and its outputs,
        // leaving only the votes.
        parser.answerBodyForRemoteOnlyCourse(6, out.answers, out.answersSecond, out.questionId, out.found, out.count,
                                             out.second, out.resultIdMap, out.answerType, out.questionsObj,
                                             QJsonDocument::fromJson(remoteVotes(remotes)), votes);
    }
    // One remote changes its vote: the class size stays the same.
    const QByteArray bytes = remoteVotes(1, remotes / 2);
    for (auto _ : state) {
        clsVellSocketJsonParser parser;
        EventOutputs out;
        const AnswerBody body = parser.answerBodyForRemoteOnlyCourse(
            6, out.answers, out.answersSecond, out.questionId, out.found, out.count, out.second, out.resultIdMap,
            out.answerType, out.questionsObj, QJsonDocument::fromJson(bytes), votes);
        // The event's remote lies within the seeded range (index 250 of 500, identifier 1a00fa),
        // so its vote must replace an entry rather than add one. A count of 501 would mean the
        // remote was taken for a new one.
        if (body.count != remotes) {
            state.SkipWithError("vote count does not match the class");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_AnswerEvent)->ArgName("answers")->Arg(5)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);
// The sizes match those of BM_AnswerEvent, so the two can be compared row by row.
BENCHMARK(BM_ActivityServiceReader)->ArgName("answers")->Arg(5)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RemoteOnlyVotes)->ArgName("remotes")->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RemoteOnlyVoteInFullClass)->ArgName("remotes")->Arg(500)->Unit(benchmark::kMicrosecond);

QX_QT_BENCHMARK_MAIN()
