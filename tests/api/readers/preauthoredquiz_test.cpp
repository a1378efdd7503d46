// Questions of a pre-authored quiz that has started, and the correct answers
// of a grade push event.
#include "ReaderTestSupport.h"

#include "support/LogCapture.h"

#include <QLoggingCategory>

using P = clsVellSocketJsonParser;

namespace {

// Inputs every case starts from: tallies and regions must come back as they
// went in where the reader does not write them; grading lists are reset.
ActivityOutputs startingOutputs()
{
    ActivityOutputs start;
    // The keys "kept" and "keptab" occur in no case's JSON, so these entries can't collide with
    // what a reader adds. Keep it that way when adding cases.
    start.answers = {{"kept", 1}};
    start.answersSecond = {{"keptab", 2}};
    start.resultIdMap = {{"kept", "r0"}};
    start.correctLocationsArray = jsonArray(R"([{"coordinates":[0]}])");
    // No case expects "stale" back in a list the reader is given, so a reader that appends without
    // clearing first fails the comparison.
    start.correctAnswerData = {"stale"};
    start.correctAnswerOtherResponse = {"stale"};
    start.bestCorrectAnswerResponse = {"stale"};
    // Both flags start as true, so a reader has to write false itself to match a case whose added
    // outputs hold false.
    start.correctAnswerOther = true;
    start.bestCorrectAnswerOther = true;
    return start;
}

// The expected outputs: the starting maps and regions plus what the case adds.
ActivityOutputs expectedFrom(ActivityOutputs added, bool bestReset)
{
    const ActivityOutputs start = startingOutputs();
    // The body, the answer lists and the other-response flag are taken from the case as they are.
    // Only the maps and regions below are merged with the starting values, because only those are
    // expected to survive a call.
    ActivityOutputs e = added;
    // Inserting a map replaces values under equal keys, so a case that used "kept" itself would
    // have its own value overwritten here.
    e.answers.insert(start.answers);
    e.answersSecond.insert(start.answersSecond);
    e.resultIdMap.insert(start.resultIdMap);
    // JSON arrays compare in order, so the starting region goes first and the case's regions
    // follow, just as a reader that appends would leave them. For TargetRegionsAndPoints this
    // gives [{"coordinates":[0]},{"coordinates":[[1,1]]}].
    QJsonArray regions = start.correctLocationsArray;
    for (const QJsonValue &v : added.correctLocationsArray)
        regions.append(v);
    e.correctLocationsArray = regions;
    // When `bestReset` is true, the best-answer values of `added` stand, which means the stale
    // list and the true flag must have been reset by the reader. When it is false, the starting
    // values are expected back untouched.
    if (!bestReset) {
        // The pre-authored reader has no best-answer outputs.
        e.bestCorrectAnswerResponse = start.bestCorrectAnswerResponse;
        e.bestCorrectAnswerOther = start.bestCorrectAnswerOther;
    }
    return e;
}

// Shared by both suites in this file. `added` lists only what the reader contributes;
// `expectedFrom` turns it into the full set of outputs, so a default ActivityOutputs stands for a
// question from which nothing is read.
struct QuizCase
{
    const char *name;
    const char *question;
    ActivityOutputs added;
};

void PrintTo(const QuizCase &c, std::ostream *os)
{
    *os << c.name;
}

class PreAuthoredQuizReader : public ::testing::TestWithParam<QuizCase>
{};

// Feeds one question to the reader and compares all outputs at once. In
// SingleAnswerNeedsInstructorAnswer, B is correct but has no instructorAnswer flag, so only its
// result id "rb" is recorded. C carries both flags and appears twice, yet the list of correct
// answers holds it once. Result ids are keyed here by the answer in its own case ("B"), unlike in
// the other reader below.
TEST_P(PreAuthoredQuizReader, ReadsIdCountTargetsAndCorrectInstructorAnswers)
{
    // Serves as input and output: the reader changes these members in place, and only the body
    // comes back as a return value.
    ActivityOutputs io = startingOutputs();
    io.body = P::answerBodyForPreAuthoredQuiz(jsonObject(GetParam().question), io.answers, io.answersSecond,
                                              io.resultIdMap, io.correctAnswerData, io.correctAnswerOtherResponse,
                                              io.correctAnswerOther, io.correctLocationsArray);
    expectSameOutputs(io, expectedFrom(GetParam().added, false));
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, PreAuthoredQuizReader,
    ::testing::Values(
        QuizCase{"WithoutQuestionIdNothingIsRead",
                 R"({"answerType":"TARGET_ANSWER","responseCount":2,
                     "results":[{"answer":"A","correct":true,"instructorAnswer":true,"resultId":"ra",
                                 "region":{"coordinates":[1]}}]})",
                 ActivityOutputs()},
        QuizCase{"ShortAnswerBestHasNoEffect",
                 R"({"answerType":"SHORT_ANSWER","questionId":"q1","responseCount":6,
                     "results":[{"answer":"Rome","correct":true,"instructorAnswer":true,"best":true,"resultId":"r1"},
                                {"answer":"Pisa","best":true}]})",
                 ActivityOutputs().id("q1").count(6).otherResponse({"Rome"}, true).resultIds({{"Rome", "r1"}})},
        QuizCase{"SingleAnswerNeedsInstructorAnswer",
                 R"({"answerType":"SINGLE_ANSWER","questionId":"q2",
                     "results":[{"answer":"B","correct":true,"resultId":"rb"},
                                {"answer":"C","correct":true,"instructorAnswer":true},
                                {"answer":"C","correct":true,"instructorAnswer":true}]})",
                 ActivityOutputs().id("q2").correct({"C"}).resultIds({{"B", "rb"}})},
        QuizCase{"OverviewAndBucketsAreNotRead",
                 R"({"answerType":"SINGLE_ANSWER","questionId":"q3",
                     "answerOverview":[{"answer":"A","count":2,"correct":true,"resultId":"ra"}],
                     "answerBuckets":{"allAnswers":[{"answer":"A","count":2}]}})",
                 ActivityOutputs().id("q3")},
        QuizCase{"TargetRegionsAndPoints",
                 R"({"answerType":"TARGET_ANSWER","questionId":"q4","graded":true,
                     "results":[{"answer":"t","correct":true,"instructorAnswer":true,
                                 "region":{"coordinates":[[1,1]]}},
                                {"correct":true,"region":{"coordinates":"no"}}],
                     "user_submitted_coordinates":[{"index":1,"x":0.5,"y":0.25}]})",
                 ActivityOutputs()
                     .id("q4")
                     .regions(R"([{"coordinates":[[1,1]]}])")
                     .targets({targetEntry(true, {location(1, 0.5, 0.25)})})
                     .otherResponse({"t"}, true)}),
    [](const ::testing::TestParamInfo<QuizCase> &info) { return std::string(info.param.name); });

// A fixture of its own, although it adds nothing, because GoogleTest runs every TEST_P of a
// fixture with every parameter set instantiated for it. With one shared fixture, each reader would
// also be run on the other's cases.
class CorrectAnswerReader : public ::testing::TestWithParam<QuizCase>
{};

// Two cases need tracing. With numeric flags, 1 and 2.5 count as correct, while 0, -1 and 0.9 do
// not, and neither does the string "true", so only A and G are kept. With answers C, c and C, the
// list tells case apart and gives {"C", "c"}, but result ids are stored under the lowered answer,
// so "rc" is replaced by "rC" under the one key "c".
TEST_P(CorrectAnswerReader, ReadsCorrectAnswersOfSingleAnswerQuestions)
{
    ActivityOutputs io = startingOutputs();
    io.body = P::correctAnswerForActivityService(jsonObject(GetParam().question), io.answers, io.answersSecond,
                                                 io.resultIdMap, io.correctAnswerData, io.correctAnswerOtherResponse,
                                                 io.correctAnswerOther, io.correctLocationsArray,
                                                 io.bestCorrectAnswerResponse, io.bestCorrectAnswerOther);
    // Passes true because this reader is also given the best-answer list and flag. No case adds a
    // best answer, so both are expected back reset.
    expectSameOutputs(io, expectedFrom(GetParam().added, true));
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, CorrectAnswerReader,
    ::testing::Values(QuizCase{"CorrectAnswerKeepsCaseResultIdLowered",
                               R"({"answerType":"SINGLE_ANSWER","questionId":"q1",
                     "correctAnswers":[{"answer":"B","correct":true,"resultId":"r7"}]})",
                               ActivityOutputs().id("q1").correct({"B"}).resultIds({{"b", "r7"}})},
                      QuizCase{"NumberFlagsAndOtherValues",
                               R"({"answerType":"SINGLE_ANSWER","questionId":"q2","correctAnswers":[
                     {"answer":"A","correct":1},{"answer":"B","correct":0},{"answer":"C","correct":-1},
                     {"answer":"D","correct":"true"},{"answer":"E","correct":false},{"answer":"F","correct":null},
                     {"answer":"G","correct":2.5},{"answer":"H","correct":0.9},{"answer":"I"}]})",
                               ActivityOutputs().id("q2").correct({"A", "G"})},
                      QuizCase{"EmptyOrMissingAnswerIsSkippedWhole",
                               R"({"answerType":"SINGLE_ANSWER","questionId":"q3","correctAnswers":[
                     {"answer":"","correct":true,"resultId":"r1"},{"correct":true,"resultId":"r2"},
                     {"answer":5,"correct":true,"resultId":"r3"},"A"]})",
                               ActivityOutputs().id("q3")},
                      QuizCase{"SameAnswerTwiceHeldOnce",
                               R"({"answerType":"SINGLE_ANSWER","questionId":"q4","correctAnswers":[
                     {"answer":"C","correct":true},{"answer":"c","correct":true,"resultId":"rc"},
                     {"answer":"C","correct":true,"resultId":"rC"}]})",
                               ActivityOutputs().id("q4").correct({"C", "c"}).resultIds({{"c", "rC"}})},
                      QuizCase{"MultipleAnswerReadsOnlyQuestionId",
                               R"({"answerType":"MULTIPLE_ANSWER","questionId":"q5",
                     "correctAnswers":[{"answer":"A","correct":true,"resultId":"ra"}]})",
                               ActivityOutputs().id("q5")},
                      QuizCase{"TargetReadsOnlyQuestionId",
                               R"({"answerType":"TARGET_ANSWER","questionId":"q6","results":[{"correct":true,
                     "region":{"coordinates":[1]}}],"correctAnswers":[{"answer":"A","correct":true}]})",
                               ActivityOutputs().id("q6")},
                      QuizCase{"WithoutQuestionIdNothingIsRead",
                               R"({"answerType":"SINGLE_ANSWER","questionId":["q7"],
                     "correctAnswers":[{"answer":"A","correct":true,"resultId":"ra"}]})",
                               ActivityOutputs()},
                      QuizCase{"CorrectAnswersNotAnArray",
                               R"({"answerType":"SINGLE_ANSWER","questionId":"q8","correctAnswers":{"answer":"A"}})",
                               ActivityOutputs().id("q8")}),
    [](const ::testing::TestParamInfo<QuizCase> &info) { return std::string(info.param.name); });

TEST(CorrectAnswerReaderLog, NumberFlagAndSummaryLines)
{
    // Has to come before the call, so that the category's debug output is switched on when the
    // reader logs. The rules apply to the whole process, not just to this test.
    QLoggingCategory::setFilterRules(QStringLiteral("qxCategory.debug=true"));
    // Created without the Warnings argument that the confidence tests pass, because the lines
    // checked here are switched on by a debug rule.
    LogCapture log;
    // Uses default outputs instead of `startingOutputs()`. The last line logs the size of the
    // result id map, and the "kept" entry would make that 2 instead of the expected 1.
    ActivityOutputs io;
    // The flag is the number 1 on purpose: the second expected line reports that the flag is not a
    // bool.
    P::correctAnswerForActivityService(jsonObject(R"({"answerType":"SINGLE_ANSWER","questionId":"q",
                                           "correctAnswers":[{"answer":"A","correct":1,"resultId":"r"}]})"),
                                       io.answers, io.answersSecond, io.resultIdMap, io.correctAnswerData,
                                       io.correctAnswerOtherResponse, io.correctAnswerOther, io.correctLocationsArray,
                                       io.bestCorrectAnswerResponse, io.bestCorrectAnswerOther);
    const QStringList lines = log.lines();
    ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("correctAnswerForActivityService")));
    // Only the end of each line is compared, so whatever the message starts with is left open. The
    // quotes around the value come from QDebug, which quotes a QString when streaming it.
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("answerType= \"SINGLE_ANSWER\""))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("correctAnswerObj[JSON_KEY_CORRECT].isBool()= false")))
        << lines[1].toStdString();
    // The spelling QList("A") and the space before the comma are QDebug's own formatting of a
    // string list and of separately streamed items, so this text depends on Qt as well as on the
    // reader.
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("correctAnswerData= QList(\"A\") ,resultIds: 1")))
        << lines[2].toStdString();
}

} // namespace
