// Question objects of the activity service: tallies, result ids and grading
// inputs, for ordinary and for remote-only courses.
#include "ReaderTestSupport.h"

#include "support/LogCapture.h"

#include <QLoggingCategory>

using P = clsVellSocketJsonParser;

namespace {

// Taking io by value lets a test seed starting contents while its own object stays unchanged. The
// default {} gives each parameterised case a fresh set, so nothing carries over from one question
// to the next.
ActivityOutputs readActivity(const char *questionJson, ActivityOutputs io = {})
{
    // The arguments are members of the local copy, so what the reader writes through them travels
    // back together with the returned body. Their order matters: a swap between members of the
    // same type, such as answers and answersSecond, would still compile.
    io.body = P::answerBodyForActivityService(jsonObject(questionJson), io.answers, io.answersSecond, io.resultIdMap,
                                              io.correctAnswerData, io.correctAnswerOtherResponse,
                                              io.correctAnswerOther, io.correctLocationsArray,
                                              io.bestCorrectAnswerResponse, io.bestCorrectAnswerOther);
    return io;
}

ActivityOutputs readRemoteOnly(const char *questionJson, const RemoteVoteMap &votes, ActivityOutputs io = {})
{
    io.body = P::answerBodyForActivityServiceForRemoteOnlyCourse(
        jsonObject(questionJson), io.answers, io.answersSecond, io.resultIdMap, io.correctAnswerData,
        io.correctAnswerOtherResponse, io.correctAnswerOther, io.correctLocationsArray, io.bestCorrectAnswerResponse,
        io.bestCorrectAnswerOther, votes);
    return io;
}

struct ActivityCase
{
    // Becomes the last part of the test name through the lambda at the end of the suite.
    // GoogleTest needs these names to be unique within the suite and made of letters and digits.
    const char *name;
    // Grading of results depends on the type. A correct instructorAnswer goes to the correct
    // answers for SINGLE_ANSWER (q8, "42") but to the other-response list for NUMERIC_ANSWER (q7).
    // For SHORT_ANSWER, best entries are collected: "Lyon" given twice is listed once, and one
    // marked instructorAnswer sets the flag instead of joining the list.
    const char *question;
    // Start from ActivityOutputs() and set what the question should change. Anything left unset
    // has to equal the state readActivity starts from, so an absent setter is an expectation too.
    ActivityOutputs expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// ActivityCase. Without it a failure message would show the parameter as raw bytes instead of the
// case name.
void PrintTo(const ActivityCase &c, std::ostream *os)
{
    *os << c.name;
}

// Counting and grading are separate in the expected results. An entry whose count is missing, 0,
// -2, 2.5 or the text "4" adds no bucket or tally, yet q5 still gets the correct answer "a" and
// the ids "ra" and "rb".
class ActivityServiceReader : public ::testing::TestWithParam<ActivityCase>
{};

// The letter case of keys depends on type and source. For SINGLE_ANSWER the overview entry "B"
// gives bucket "B" but tally, correct answer and result id under "b", while an id from results
// stays under "B". SHORT_ANSWER keeps "Paris" throughout, and the unrecognised type
// "single_answer" also keeps "B".
TEST_P(ActivityServiceReader, FillsBodyMapsAndGradingInputs)
{
    expectSameOutputs(readActivity(GetParam().question), GetParam().expected);
}

// Lists are read in turn and a later count replaces an earlier one: for q6, A has 5 in allAnswers
// and 4 in correctAnswers, giving 4. Its partiallyCorrectAnswers entry Z is not tallied, whereas
// the MULTIPLE_ANSWER question q4 takes that list. In q11 the point without an index gets 0, the
// entry 7 becomes a point of zeros, and the one region that is both correct and has coordinates is
// kept. A questionId that is not text leaves id, count and tallies at their defaults while results
// are still graded.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, ActivityServiceReader,
    ::testing::Values(
        ActivityCase{"SingleOverviewLowerCasesKeys",
                     R"({"answerType":"SINGLE_ANSWER","questionId":"q1","responseCount":7,
                         "answerOverview":[{"answer":"B","count":3,"correct":true,"resultId":"r1"}]})",
                     ActivityOutputs()
                         .id("q1")
                         .count(7)
                         .buckets({{"B", 3}})
                         .tally({{"b", 3}})
                         .correct({"b"})
                         .resultIds({{"b", "r1"}})},
        ActivityCase{"ShortAnswerKeepsCase",
                     R"({"answerType":"SHORT_ANSWER","questionId":"q2",
                         "answerOverview":[{"answer":"Paris","count":2,"resultId":"r2","correct":true}]})",
                     ActivityOutputs()
                         .id("q2")
                         .buckets({{"Paris", 2}})
                         .tally({{"Paris", 2}})
                         .correct({"Paris"})
                         .resultIds({{"Paris", "r2"}})},
        ActivityCase{"MultipleAllAnswersJoinsPartsIntoCombinations",
                     R"({"answerType":"MULTIPLE_ANSWER","questionId":"q3",
                         "answerBuckets":{"allAnswers":[{"answer":"ignored","answers":["A","B"],"count":2,
                                                          "correct":true,"resultId":"r3"}]}})",
                     ActivityOutputs()
                         .id("q3")
                         .comboBuckets({{"AB", 2}})
                         .tallySecond({{"ab", 2}})
                         .correct({"a", "b"})
                         .resultIds({{"ab", "r3"}})},
        ActivityCase{"MultipleListsAllGoToCombinationsAndOverviewToOptions",
                     R"({"answerType":"MULTIPLE_ANSWER","questionId":"q4",
                         "answerOverview":[{"answer":"A","count":4},{"answer":"C","count":1}],
                         "answerBuckets":{
                           "correctAnswers":[{"answers":["A","C"],"count":1,"correct":true}],
                           "incorrectAnswers":[{"answers":["B"],"count":2}],
                           "partiallyCorrectAnswers":[{"answers":["A"],"count":3}]}})",
                     ActivityOutputs()
                         .id("q4")
                         .buckets({{"A", 4}, {"C", 1}})
                         .tally({{"a", 4}, {"c", 1}})
                         .comboBuckets({{"AC", 1}, {"B", 2}, {"A", 3}})
                         .tallySecond({{"ac", 1}, {"b", 2}, {"a", 3}})},
        ActivityCase{"EntryWithoutPositiveCountStillGradesAndMapsResultId",
                     R"({"answerType":"SINGLE_ANSWER","questionId":"q5",
                         "answerOverview":[{"answer":"A","correct":true,"resultId":"ra"},
                                           {"answer":"B","count":0,"resultId":"rb"},
                                           {"answer":"C","count":-2},
                                           {"answer":"D","count":2.5},
                                           {"answer":"E","count":"4"}]})",
                     ActivityOutputs().id("q5").correct({"a"}).resultIds({{"a", "ra"}, {"b", "rb"}})},
        ActivityCase{"LaterListReplacesEarlierTallyOfSameAnswer",
                     R"({"answerType":"SINGLE_ANSWER","questionId":"q6",
                         "answerBuckets":{"allAnswers":[{"answer":"A","count":5,"correct":true}],
                                          "correctAnswers":[{"answer":"A","count":4}],
                                          "partiallyCorrectAnswers":[{"answer":"Z","count":9}]}})",
                     ActivityOutputs().id("q6").buckets({{"A", 4}}).tally({{"a", 4}}).correct({"a"})},
        ActivityCase{"NumericCorrectInstructorAnswerIsOtherResponse",
                     R"({"answerType":"NUMERIC_ANSWER","questionId":"q7",
                         "results":[{"answer":"42","correct":true,"instructorAnswer":true,"resultId":"r42"}]})",
                     ActivityOutputs().id("q7").otherResponse({"42"}, true).resultIds({{"42", "r42"}})},
        ActivityCase{"SingleCorrectInstructorAnswerIsCorrectData",
                     R"({"answerType":"SINGLE_ANSWER","questionId":"q8",
                         "results":[{"answer":"42","correct":true,"instructorAnswer":true,"best":true},
                                    {"answer":"7","best":true}]})",
                     ActivityOutputs().id("q8").correct({"42"})},
        ActivityCase{"ShortBestAnswers",
                     R"({"answerType":"SHORT_ANSWER","questionId":"q9",
                         "results":[{"answer":"Lyon","best":true},
                                    {"answer":"Nice","best":true,"instructorAnswer":true},
                                    {"answer":"Lyon","best":true,"resultId":"rl"}]})",
                     ActivityOutputs().id("q9").best({"Lyon"}, true).resultIds({{"Lyon", "rl"}})},
        ActivityCase{"ShortCorrectBestInstructorAnswerSetsBothFlags",
                     R"({"answerType":"SHORT_ANSWER","questionId":"q9b",
                         "results":[{"answer":"Rome","correct":true,"instructorAnswer":true,"best":true}]})",
                     ActivityOutputs().id("q9b").otherResponse({"Rome"}, true).best({}, true)},
        ActivityCase{"WithoutQuestionIdOnlyGradingIsRead",
                     R"({"answerType":"SINGLE_ANSWER","questionId":17,"responseCount":3,
                         "answerOverview":[{"answer":"A","count":3}],
                         "results":[{"answer":"A","correct":true,"instructorAnswer":true,"resultId":"ra"}]})",
                     ActivityOutputs().correct({"A"}).resultIds({{"A", "ra"}})},
        ActivityCase{"ResultIdsFromResultsKeepCaseOverviewLowers",
                     R"({"answerType":"SINGLE_ANSWER","questionId":"q10",
                         "answerOverview":[{"answer":"B","count":1,"resultId":"r-over"}],
                         "results":[{"answer":"B","resultId":"r-res"}]})",
                     ActivityOutputs()
                         .id("q10")
                         .buckets({{"B", 1}})
                         .tally({{"b", 1}})
                         .resultIds({{"b", "r-over"}, {"B", "r-res"}})},
        ActivityCase{"TargetRegionsAndPlacedPoints",
                     R"({"answerType":"TARGET_ANSWER","questionId":"q11","graded":true,
                         "results":[{"correct":true,"region":{"coordinates":[[1,2],[3,4]],"radius":5}},
                                    {"correct":true,"region":{"radius":5}},
                                    {"correct":false,"region":{"coordinates":[]}}],
                         "user_submitted_coordinates":[{"index":3,"x":0.25,"y":0.5},{"x":1,"y":2},7]})",
                     ActivityOutputs()
                         .id("q11")
                         .regions(R"([{"coordinates":[[1,2],[3,4]],"radius":5}])")
                         .targets({targetEntry(true, {location(3, 0.25, 0.5), location(0, 1, 2), location(0, 0, 0)})})},
        ActivityCase{"TargetEmptyPointListStillAddsEntry",
                     R"({"answerType":"TARGET_ANSWER","questionId":"q12","user_submitted_coordinates":[]})",
                     ActivityOutputs().id("q12").targets({targetEntry(false, {})})},
        ActivityCase{"WrongTypesLeaveDefaults",
                     R"({"answerType":7,"questionId":"q13","responseCount":"9",
                         "answerOverview":{"answer":"A","count":1},"answerBuckets":[1,2],
                         "results":{"answer":"A"},"user_submitted_coordinates":[{"x":1}]})",
                     ActivityOutputs().id("q13")},
        ActivityCase{"NonObjectEntriesReadAsEmpty",
                     R"({"answerType":"SINGLE_ANSWER","questionId":"q14","responseCount":2.5,
                         "answerOverview":[null,"A",3,[]],"results":[true,"x"]})",
                     ActivityOutputs().id("q14").resultIds({})},
        ActivityCase{"AnswerTypeIsCaseSensitive",
                     R"({"answerType":"single_answer","questionId":"q15",
                         "answerOverview":[{"answer":"B","count":2,"correct":true}]})",
                     ActivityOutputs().id("q15").buckets({{"B", 2}}).tally({{"B", 2}}).correct({"B"})},
        ActivityCase{"CorrectListsNeverRepeatAText",
                     R"({"answerType":"SINGLE_ANSWER","questionId":"q16",
                         "answerOverview":[{"answer":"A","count":1,"correct":true},{"answer":"a","count":2,"correct":true}],
                         "results":[{"answer":"a","correct":true,"instructorAnswer":true}]})",
                     ActivityOutputs().id("q16").buckets({{"A", 1}, {"a", 2}}).tally({{"a", 2}}).correct({"a"})}),
    [](const ::testing::TestParamInfo<ActivityCase> &info) { return std::string(info.param.name); });

// Outputs that already hold something are treated in two ways. The tally maps, the result ids and
// the region array keep what was there and gain new entries; the correct and best answer lists are
// emptied and their flags cleared. A caller that reuses its variables for another question
// therefore carries the first kind over.
TEST(ActivityServiceReaderOutputs, TallyMapsAndRegionsAreAddedToGradingListsAreReset)
{
    ActivityOutputs start;
    start.answers = {{"old", 1}};
    start.answersSecond = {{"oldab", 1}};
    start.resultIdMap = {{"old", "r0"}};
    start.correctLocationsArray = jsonArray(R"([{"coordinates":[]}])");
    // Stale texts and true flags are the opposite of what this question produces, so a list or
    // flag the reader leaves alone shows up as a failure.
    start.correctAnswerData = {"stale"};
    start.correctAnswerOtherResponse = {"stale"};
    start.bestCorrectAnswerResponse = {"stale"};
    start.correctAnswerOther = true;
    start.bestCorrectAnswerOther = true;

    const ActivityOutputs out = readActivity(R"({"answerType":"TARGET_ANSWER","questionId":"q",
        "results":[{"correct":true,"region":{"coordinates":[1]}}]})",
                                             start);

    EXPECT_EQ(out.answers, (Answers{{"old", 1}}));
    EXPECT_EQ(out.answersSecond, (Answers{{"oldab", 1}}));
    EXPECT_EQ(out.resultIdMap, (StringToStringMap{{"old", "r0"}}));
    // The region already held stays first and the new one follows. The old element survives with
    // empty coordinates because that filter applies to the regions being read, not to the array's
    // contents.
    EXPECT_EQ(out.correctLocationsArray, jsonArray(R"([{"coordinates":[]},{"coordinates":[1]}])"));
    EXPECT_TRUE(out.correctAnswerData.isEmpty());
    EXPECT_TRUE(out.correctAnswerOtherResponse.isEmpty());
    EXPECT_TRUE(out.bestCorrectAnswerResponse.isEmpty());
    EXPECT_FALSE(out.correctAnswerOther);
    EXPECT_FALSE(out.bestCorrectAnswerOther);
}

// The message is tied to a list being an array, not to its having entries. The empty allAnswers
// gives one line, correctAnswers the second, and incorrectAnswers is an object and gives none,
// hence two.
TEST(ActivityServiceReaderOutputs, DebugLineAfterEachBucketListRead)
{
    // Filter rules apply to the whole process. Debug output of this category has to be enabled
    // before the reading, since a disabled category drops its messages before a handler sees them.
    QLoggingCategory::setFilterRules(QStringLiteral("qxCategory.debug=true"));
    LogCapture log;
    readActivity(R"({"answerType":"MULTIPLE_ANSWER","questionId":"q",
        "answerBuckets":{"allAnswers":[],"correctAnswers":[{"answers":["A"],"count":1}],"incorrectAnswers":{}}})");
    QStringList lines;
    for (const QString &line : log.lines()) {
        if (line.startsWith(QStringLiteral("answerBuckets: ")))
            lines << line;
    }
    // ASSERT rather than EXPECT, because last() on an empty list is invalid and the test must stop
    // before reaching it.
    ASSERT_EQ(lines.size(), 2);
    // A count, not the answers themselves.
    EXPECT_TRUE(lines.last().contains(QStringLiteral("answersSecond:1,"))) << lines.last().toStdString();
}

// Remote-only courses: option tallies from the recorded clicker votes.

struct RemoteOnlyCase
{
    const char *name;
    // The responseCount in this text does not decide the total. With votes recorded, the count is
    // the number of votes: 3 for q1 although the document says 99. For q9, which has no votes, the
    // document's 4 is not taken over either.
    const char *question;
    // The outer key is the question id, the inner key the voter, the value the answer text. Votes
    // under another id are ignored: the "C" recorded for q2 does not appear in the tallies of q1.
    RemoteVoteMap votes;
    ActivityOutputs expected;
};

void PrintTo(const RemoteOnlyCase &c, std::ostream *os)
{
    *os << c.name;
}

// For MULTIPLE_ANSWER a vote counts both per option and as a combination. The votes A, AB and B
// give 1+1=2 for option A and 1+1=2 for option B, while A, AB and B each count once as
// combinations.
class RemoteOnlyActivityReader : public ::testing::TestWithParam<RemoteOnlyCase>
{};

// The order matters because document counts replace vote counts. In the third case the votes give
// A 1 and B 2, then the overview sets A to 10 and allAnswers sets B to 6; the total remains 3, the
// number of votes.
TEST_P(RemoteOnlyActivityReader, TalliesVotesThenDocument)
{
    expectSameOutputs(readRemoteOnly(GetParam().question, GetParam().votes), GetParam().expected);
}

// From answerBuckets the allAnswers list is used here; the correctAnswers entry C with 8 stays out
// of the tallies, unlike in the ordinary reader for the same type. For TARGET_ANSWER the point
// list and the region add nothing, although an empty point list gives an entry in the ordinary
// case q12, while the instructor's correct answer "x" is still graded.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, RemoteOnlyActivityReader,
    ::testing::Values(
        RemoteOnlyCase{"MultipleVotesCountOptionsAndCombinations",
                       R"({"answerType":"MULTIPLE_ANSWER","questionId":"q1","responseCount":99})",
                       {{"q1", {{"r1", "A"}, {"r2", "AB"}, {"r3", "B"}}}, {"q2", {{"r1", "C"}}}},
                       ActivityOutputs()
                           .id("q1")
                           .count(3)
                           .buckets({{"A", 2}, {"B", 2}})
                           .tally({{"a", 2}, {"b", 2}})
                           .comboBuckets({{"A", 1}, {"AB", 1}, {"B", 1}})
                           .tallySecond({{"a", 1}, {"ab", 1}, {"b", 1}})},
        RemoteOnlyCase{"QuestionWithoutVotesStillReadsOverview",
                       R"({"answerType":"SINGLE_ANSWER","questionId":"q9","responseCount":4,
                           "answerOverview":[{"answer":"C","count":4}]})",
                       {{"q1", {{"r1", "A"}}}},
                       ActivityOutputs().id("q9").buckets({{"C", 4}}).tally({{"c", 4}})},
        RemoteOnlyCase{"OverviewAndAllAnswersReplaceVoteCounts",
                       R"({"answerType":"SINGLE_ANSWER","questionId":"q1",
                           "answerOverview":[{"answer":"A","count":10}],
                           "answerBuckets":{"allAnswers":[{"answer":"B","count":6}],
                                            "correctAnswers":[{"answer":"C","count":8}]}})",
                       {{"q1", {{"r1", "A"}, {"r2", "B"}, {"r3", "B"}}}},
                       ActivityOutputs().id("q1").count(3).buckets({{"A", 10}, {"B", 6}}).tally({{"a", 10}, {"b", 6}})},
        RemoteOnlyCase{"ShortAnswerVotesKeepCase",
                       R"({"answerType":"SHORT_ANSWER","questionId":"q1"})",
                       {{"q1", {{"r1", "Paris"}, {"r2", "paris"}, {"r3", "Paris"}}}},
                       ActivityOutputs()
                           .id("q1")
                           .count(3)
                           .buckets({{"Paris", 2}, {"paris", 1}})
                           .tally({{"Paris", 2}, {"paris", 1}})},
        RemoteOnlyCase{"TargetStepSkippedGradingStillRead",
                       R"({"answerType":"TARGET_ANSWER","questionId":"q1","user_submitted_coordinates":[],
                           "results":[{"answer":"x","correct":true,"instructorAnswer":true,
                                       "region":{"coordinates":[1]}}]})",
                       {},
                       ActivityOutputs().id("q1").otherResponse({"x"}, true)}),
    [](const ::testing::TestParamInfo<RemoteOnlyCase> &info) { return std::string(info.param.name); });

} // namespace
