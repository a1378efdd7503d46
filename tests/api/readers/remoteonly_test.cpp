// Clicker votes relayed for remote-only courses: vote normalisation, the
// class-wide map of each remote's latest vote, and the tallies built from it.
#include "ReaderTestSupport.h"

using P = clsVellSocketJsonParser;

namespace {

struct VoteCase
{
    const char *vote;
    const char *answerType;
    const char *expected;
};

// For MULTIPLE_ANSWER the vote is reduced to the letters A to E, in upper case, sorted and without
// repeats: "e1d;B" drops the 1 and the semicolon and becomes "BDE", and "F" leaves nothing. Short
// and numeric answers only lose the white space around them. Other types come back unchanged,
// including "multiple_answer", as the type is matched with its case.
TEST(TrimAndFilterVote, NormalisesPerAnswerType)
{
    const VoteCase cases[] = {
        {" c,a b ", "MULTIPLE_ANSWER", "ABC"}, {"aa", "MULTIPLE_ANSWER", "A"},
        {"F", "MULTIPLE_ANSWER", ""},          {"e1d;B", "MULTIPLE_ANSWER", "BDE"},
        {"", "MULTIPLE_ANSWER", ""},           {"  Paris ", "SHORT_ANSWER", "Paris"},
        {"\t42\n", "NUMERIC_ANSWER", "42"},    {" b ", "SINGLE_ANSWER", " b "},
        {" x^2 ", "STEM_ANSWER", " x^2 "},     {" A ", "TARGET_ANSWER", " A "},
        {" ab ", "multiple_answer", " ab "},   {" ab ", "", " ab "},
    };
    for (const VoteCase &c : cases) {
        // EXPECT lets the loop go on after a mismatch, and the streamed vote and type tell which
        // row failed.
        EXPECT_EQ(P::trimAndFilterVote(QString::fromUtf8(c.vote), QString::fromUtf8(c.answerType)),
                  QString::fromUtf8(c.expected))
            << c.vote << " / " << c.answerType;
    }
}

// What one call of answerBodyForRemoteOnlyCourse gives.
struct RemoteOnlyResult
{
    ActivityOutputs out;
    QString questionId;
    bool found = false;
    // The counters start at -1, a value no step expects, so a reader that leaves one unwritten is
    // noticed.
    int answerCount = -1;
    int second = -1;
    QString answerType;
    QJsonObject questionsObj;
};

// Makes one call with a new parser and stale outputs. Because the parser is new each time, votes
// can only carry over between steps through the caller's `votes` map, which is what the multi-step
// cases rely on.
RemoteOnlyResult readVotes(int questionType, const char *event, RemoteVoteMap &votes)
{
    clsVellSocketJsonParser parser;
    RemoteOnlyResult r;
    // The stale entries must be gone after the call: unlike the pre-authored reader, this one is
    // expected to rebuild both tallies and the result ids from nothing, even when the document
    // holds no events.
    r.out.answers = {{"stale", 1}};
    r.out.answersSecond = {{"stale", 1}};
    r.out.resultIdMap = {{"stale", "r"}};
    r.questionId = QStringLiteral("stale");
    // Starts as true, so the steps without remote events prove that the reader sets it to false.
    r.found = true;
    r.answerType = QStringLiteral("stale");
    // A marker object that the reader should leave alone when it finds no events, and replace with
    // the question's object otherwise.
    r.questionsObj = QJsonObject{{"caller", true}};
    r.out.body = parser.answerBodyForRemoteOnlyCourse(questionType, r.out.answers, r.out.answersSecond, r.questionId,
                                                      r.found, r.answerCount, r.second, r.out.resultIdMap, r.answerType,
                                                      r.questionsObj, jsonDoc(event), votes);
    // Checked here rather than per step because it holds for every event document: this reader
    // sets the second counter to 0 whatever it finds.
    EXPECT_EQ(r.second, 0);
    EXPECT_EQ(parser.currentAnswerBody, r.out.body);
    return r;
}

// Each step: one event document fed to the same vote map, and what it gives.
struct VoteStep
{
    // Passed straight to the reader, which derives the answer type from it. The cases pair 1 with
    // SINGLE_ANSWER, 3 with SHORT_ANSWER and 6 with MULTIPLE_ANSWER, and expect SINGLE_ANSWER for
    // 4 and 7 too.
    int questionType;
    const char *event;
    bool found;
    // The one question the outputs describe. When a document holds votes for q1 and then q2, this
    // is q2, and the votes for q1 show up only in `votesAfter`.
    const char *questionId;
    // Counts remotes with a recorded vote for the question, not events: two events from r1 for q1
    // give 1. It can be 0 while `found` is true, namely when events are present but none could be
    // recorded.
    int answerCount;
    const char *answerType;
    const char *questionsObj; // nullptr: left as the caller passed it
    ActivityOutputs expected;
    // The complete map after the step: question id, then remote id, then the latest vote in
    // normalised form. A multiple-answer vote sent as " b,a " is therefore expected as "AB".
    RemoteVoteMap votesAfter;
};

struct RemoteOnlyCourseCase
{
    const char *name;
    // The order matters, since every step starts from the votes its predecessors left in the map.
    std::vector<VoteStep> steps;
};

void PrintTo(const RemoteOnlyCourseCase &c, std::ostream *os)
{
    *os << c.name;
}

class RemoteOnlyCourseReader : public ::testing::TestWithParam<RemoteOnlyCourseCase>
{};

// Replays the steps of a case on one vote map. In the multiple-answer case, r1 votes A in the
// first step, then r2 votes AB and r3 votes B. The second step therefore expects a count of 3,
// single letters A 2 and B 2, and combinations A, AB and B with 1 each, although its own document
// holds only two events.
TEST_P(RemoteOnlyCourseReader, RecordsLatestVotesAndTalliesThem)
{
    // Declared outside the loop so that it lives through all steps of the case. Moving it inside
    // would break the accumulation being tested.
    RemoteVoteMap votes;
    int stepNumber = 0;
    for (const VoteStep &step : GetParam().steps) {
        // Adds the step number, counted from 1, to every failure in this pass, including those
        // reported inside `readVotes` and `expectSameOutputs`, whose own line numbers would not
        // tell the steps apart.
        SCOPED_TRACE(::testing::Message() << "step " << ++stepNumber);
        const RemoteOnlyResult r = readVotes(step.questionType, step.event, votes);
        expectSameOutputs(r.out, step.expected);
        EXPECT_EQ(r.found, step.found);
        EXPECT_EQ(r.questionId, QString::fromUtf8(step.questionId));
        EXPECT_EQ(r.answerCount, step.answerCount);
        EXPECT_EQ(r.answerType, QString::fromUtf8(step.answerType));
        const QJsonObject callerObject{{"caller", true}};
        EXPECT_EQ(r.questionsObj, step.questionsObj ? jsonObject(step.questionsObj) : callerObject);
        // Compared after every step, so a wrongly stored vote is reported at the step that stored
        // it. Events lacking a type, a remote id or a question id must leave no entry here.
        EXPECT_EQ(votes, step.votesAfter);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Fixtures, RemoteOnlyCourseReader,
    ::testing::Values(
        RemoteOnlyCourseCase{
            "SameRemoteTwiceKeepsSecondVote",
            {{1,
              R"({"questionId":"q1","remoteEvents":[
                   {"remoteEventType":"BUTTON_INPUT_EVENT","remoteIdentifier":"r1","value":"A","questionId":"q1"},
                   {"remoteEventType":"BUTTON_INPUT_EVENT","remoteIdentifier":"r1","value":"B","questionId":"q1"}]})",
              true, "q1", 1, "SINGLE_ANSWER", R"({"questionId":"q1","answerType":"SINGLE_ANSWER","remoteEvents":[
                   {"remoteEventType":"BUTTON_INPUT_EVENT","remoteIdentifier":"r1","value":"A","questionId":"q1"},
                   {"remoteEventType":"BUTTON_INPUT_EVENT","remoteIdentifier":"r1","value":"B","questionId":"q1"}]})",
              ActivityOutputs().id("q1").count(1).buckets({{"B", 1}}).tally({{"b", 1}}),
              {{"q1", {{"r1", "B"}}}}}}},
        RemoteOnlyCourseCase{
            "VotesAccumulateAcrossEventsOfMultipleAnswer",
            {{6,
              R"({"remoteEvents":[{"remoteEventType":"BUTTON_INPUT_EVENT","remoteIdentifier":"r1","value":"a",
                                   "questionId":"q1"}]})",
              true, "q1", 1, "MULTIPLE_ANSWER", R"({"questionId":"q1","answerType":"MULTIPLE_ANSWER","remoteEvents":[
                   {"remoteEventType":"BUTTON_INPUT_EVENT","remoteIdentifier":"r1","value":"a","questionId":"q1"}]})",
              ActivityOutputs()
                  .id("q1")
                  .count(1)
                  .buckets({{"A", 1}})
                  .tally({{"a", 1}})
                  .comboBuckets({{"A", 1}})
                  .tallySecond({{"a", 1}}),
              {{"q1", {{"r1", "A"}}}}},
             {6,
              R"({"remoteEvents":[{"remoteEventType":"TEXT_INPUT_EVENT","remoteIdentifier":"r2","value":" b,a ",
                                   "questionId":"q1"},
                                  {"remoteEventType":"BUTTON_INPUT_EVENT","remoteIdentifier":"r3","value":"B",
                                   "questionId":"q1"}]})",
              true, "q1", 3, "MULTIPLE_ANSWER", R"({"questionId":"q1","answerType":"MULTIPLE_ANSWER","remoteEvents":[
                   {"remoteEventType":"TEXT_INPUT_EVENT","remoteIdentifier":"r2","value":" b,a ","questionId":"q1"},
                   {"remoteEventType":"BUTTON_INPUT_EVENT","remoteIdentifier":"r3","value":"B","questionId":"q1"}]})",
              ActivityOutputs()
                  .id("q1")
                  .count(3)
                  .buckets({{"A", 2}, {"B", 2}})
                  .tally({{"a", 2}, {"b", 2}})
                  .comboBuckets({{"A", 1}, {"AB", 1}, {"B", 1}})
                  .tallySecond({{"a", 1}, {"ab", 1}, {"b", 1}}),
              {{"q1", {{"r1", "A"}, {"r2", "AB"}, {"r3", "B"}}}}}}},
        RemoteOnlyCourseCase{
            "TwoQuestionsInOneDocument",
            {{3,
              R"({"remoteEvents":[
                   {"remoteEventType":"TEXT_INPUT_EVENT","remoteIdentifier":"r1","value":" Oslo ","questionId":"q1"},
                   {"remoteEventType":"TEXT_INPUT_EVENT","remoteIdentifier":"r1","value":"Bern","questionId":"q2"},
                   {"remoteEventType":"TEXT_INPUT_EVENT","remoteIdentifier":"r2","value":"Bern","questionId":"q2"}]})",
              true, "q2", 2, "SHORT_ANSWER", R"({"questionId":"q2","answerType":"SHORT_ANSWER","remoteEvents":[
                   {"remoteEventType":"TEXT_INPUT_EVENT","remoteIdentifier":"r1","value":" Oslo ","questionId":"q1"},
                   {"remoteEventType":"TEXT_INPUT_EVENT","remoteIdentifier":"r1","value":"Bern","questionId":"q2"},
                   {"remoteEventType":"TEXT_INPUT_EVENT","remoteIdentifier":"r2","value":"Bern","questionId":"q2"}]})",
              ActivityOutputs().id("q2").count(2).buckets({{"Bern", 2}}).tally({{"Bern", 2}}),
              {{"q1", {{"r1", "Oslo"}}}, {"q2", {{"r1", "Bern"}, {"r2", "Bern"}}}}}}},
        RemoteOnlyCourseCase{
            "UnknownKindRecordsVoteWithoutAnswerType",
            {{7,
              R"({"questionId":"q1","answerType":"X","remoteEvents":[
                   {"remoteEventType":"KNOB_EVENT","remoteIdentifier":"r1","value":" c ","questionId":"q1"}]})",
              true, "q1", 1, "SINGLE_ANSWER", R"({"questionId":"q1","answerType":"X","remoteEvents":[
                   {"remoteEventType":"KNOB_EVENT","remoteIdentifier":"r1","value":" c ","questionId":"q1"}]})",
              ActivityOutputs().id("q1").count(1).buckets({{" c ", 1}}).tally({{" c ", 1}}),
              {{"q1", {{"r1", " c "}}}}}}},
        RemoteOnlyCourseCase{
            "SkippedAndUnrecordedEvents",
            {{4,
              R"({"questionId":"q1","remoteEvents":[
                   {"remoteIdentifier":"r1","value":"A","questionId":"q9"},
                   {"remoteEventType":"BUTTON_INPUT_EVENT","value":"B","questionId":"q1"},
                   {"remoteEventType":"BUTTON_INPUT_EVENT","remoteIdentifier":"r2","value":"C"},
                   "not an event"]})",
              true, "q1", 0, "SINGLE_ANSWER", R"({"questionId":"q1","answerType":"SINGLE_ANSWER","remoteEvents":[
                   {"remoteIdentifier":"r1","value":"A","questionId":"q9"},
                   {"remoteEventType":"BUTTON_INPUT_EVENT","value":"B","questionId":"q1"},
                   {"remoteEventType":"BUTTON_INPUT_EVENT","remoteIdentifier":"r2","value":"C"},
                   "not an event"]})",
              ActivityOutputs().id("q1"), {}}}},
        RemoteOnlyCourseCase{"NoRemoteEvents",
                             {{1, R"({"questionId":"q1","remoteEvents":[]})", false, "", 0, "", nullptr,
                               ActivityOutputs(), {}},
                              {1, R"({"questionId":"q1"})", false, "", 0, "", nullptr, ActivityOutputs(), {}},
                              {1, R"([{"remoteEvents":[{"remoteEventType":"BUTTON_INPUT_EVENT"}]}])", false, "", 0, "",
                               nullptr, ActivityOutputs(), {}}}}),
    [](const ::testing::TestParamInfo<RemoteOnlyCourseCase> &info) { return std::string(info.param.name); });
// clang-format on

} // namespace
