// Answer documents: question-list buckets, graded target answers, session
// message bodies and answer events; answer-type conversions.
#include "ReaderTestSupport.h"

#include <QCryptographicHash>

using P = clsVellSocketJsonParser;

namespace {

QuestionAnswerBucket bucket(const char *label, int count)
{
    return QuestionAnswerBucket{QString::fromUtf8(label), count};
}

// Bucket shape --------------------------------------------------------------

struct BucketShapeCase
{
    const char *name;
    const char *question;
    int questionType;
    QMap<QString, QuestionAnswerBucket> buckets;
    // Number of buckets read, not the sum of their counts: kTwoBuckets holds counts of 3 and 0 and
    // gives 2.
    int count;
    // Entries the reading should add. Question type 1 lowers labels, so "A" with 1 and "a" with 4
    // meet in "a"; the later one wins and leaves 4, not 5. Type 3 keeps labels as written.
    Answers answers;
};

void PrintTo(const BucketShapeCase &c, std::ostream *os)
{
    *os << c.name;
}

// Values of the wrong type become defaults instead of dropping the bucket: label 5 reads as empty,
// count "7" and the fractional 1.5 as 0, and the member y, a plain 3, as an empty bucket. Those
// three buckets give two answers, since two of them share the empty label.
class BucketShapeReader : public ::testing::TestWithParam<BucketShapeCase>
{};

TEST_P(BucketShapeReader, ReadsQuestionAnswerBuckets)
{
    const BucketShapeCase &c = GetParam();
    // The seeded entry has to survive, which shows that this overload adds to the caller's map
    // rather than clearing it.
    Answers answers{{"kept", 9}};
    const AnswerBody body = P::answerBody(jsonObject(c.question), c.questionType, answers);

    AnswerBody expected;
    expected.questionAnswerBuckets = c.buckets;
    expected.count = c.count;
    EXPECT_EQ(body, expected);
    Answers expectedAnswers = c.answers;
    expectedAnswers.insert("kept", 9);
    EXPECT_EQ(answers, expectedAnswers);
}

// Shared by two cases that differ in question type alone, so a difference in their answers comes
// from the type. k2 lacks countValue to cover the default 0.
const char *const kTwoBuckets =
    R"({"questionAnswerBuckets":{"k1":{"bucketLabel":"A","countValue":3},"k2":{"bucketLabel":"B"}}})";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Fixtures, BucketShapeReader,
    ::testing::Values(
        BucketShapeCase{"MultipleChoiceLowersLabels", kTwoBuckets, 1, {{"k1", bucket("A", 3)}, {"k2", bucket("B", 0)}},
                        2, {{"a", 3}, {"b", 0}}},
        BucketShapeCase{"ShortAnswerKeepsLabels", kTwoBuckets, 3, {{"k1", bucket("A", 3)}, {"k2", bucket("B", 0)}}, 2,
                        {{"A", 3}, {"B", 0}}},
        BucketShapeCase{"RepeatedLabelOverwritesAnswers",
                        R"({"questionAnswerBuckets":{"x":{"bucketLabel":"A","countValue":1},
                                                     "y":{"bucketLabel":"a","countValue":4}}})",
                        1, {{"x", bucket("A", 1)}, {"y", bucket("a", 4)}}, 2, {{"a", 4}}},
        BucketShapeCase{"WrongTypesReadAsDefaults",
                        R"({"questionAnswerBuckets":{"x":{"bucketLabel":5,"countValue":"7"},"y":3,
                                                     "z":{"bucketLabel":"C","countValue":1.5}}})",
                        3, {{"x", bucket("", 0)}, {"y", bucket("", 0)}, {"z", bucket("C", 0)}}, 3, {{"", 0}, {"C", 0}}},
        BucketShapeCase{"NotAnObject", R"({"questionAnswerBuckets":[{"bucketLabel":"A","countValue":1}]})", 1, {}, 0,
                        {}}),
    [](const ::testing::TestParamInfo<BucketShapeCase> &info) { return std::string(info.param.name); });
// clang-format on

// Target shape --------------------------------------------------------------

struct TargetShapeCase
{
    const char *name;
    const char *gradedAnswers;
    QList<TargetGradedAnswerData> expected;
};

void PrintTo(const TargetShapeCase &c, std::ostream *os)
{
    *os << c.name;
}

class TargetShapeReader : public ::testing::TestWithParam<TargetShapeCase>
{};

TEST_P(TargetShapeReader, ReadsGradedAnswersAndCountsThem)
{
    const TargetShapeCase &c = GetParam();
    Answers answers{{"kept", 1}};
    const AnswerBody body = P::answerBody(jsonArray(c.gradedAnswers), 5, answers);

    AnswerBody expected;
    expected.targetGradedAnswers = c.expected;
    // The count is the number of array elements, including those that hold nothing usable. size()
    // may be wider than int, hence the cast.
    expected.count = int(c.expected.size());
    EXPECT_EQ(body, expected);
    EXPECT_EQ(answers, (Answers{{"kept", 1}}));
}

// An element is kept even if it can't be read: {} and 1 each give an ungraded entry without ids or
// locations, so the second case expects three entries. Locations follow the same rule, where
// {"y":2} becomes index 0, x 0, y 2 and the text "p" becomes all zeros. An answerLocations that is
// not an array gives an empty list.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, TargetShapeReader,
    ::testing::Values(TargetShapeCase{"FullEntries",
                                      R"([{"answerGraded":true,"answerId":"a1","userId":"u1","answerLocations":[
                               {"answerCorrect":true,"index":2,"x":0.5,"y":0.75},{"index":1,"x":3,"y":4}]},
                            {"answerId":"a2","userId":"u2","answerLocations":[]}])",
                                      {targetEntry(true, {location(2, 0.5, 0.75, true), location(1, 3, 4)}, "a1", "u1"),
                                       targetEntry(false, {}, "a2", "u2")}},
                      TargetShapeCase{"MissingKeysGiveDefaults",
                                      R"([{"answerLocations":[{"y":2},"p"]},{},1])",
                                      {targetEntry(false, {location(0, 0, 2), location(0, 0, 0)}),
                                       targetEntry(false, {}), targetEntry(false, {})}},
                      TargetShapeCase{
                          "WrongTypes",
                          R"([{"answerGraded":"yes","answerId":4,"answerLocations":{"x":1},"userId":["u"]}])",
                          {targetEntry(false, {})}},
                      TargetShapeCase{"Empty", "[]", {}}),
    [](const ::testing::TestParamInfo<TargetShapeCase> &info) { return std::string(info.param.name); });

// Session message body ------------------------------------------------------

QByteArray frameFor(const QByteArray &body)
{
    // Content-Length is the size in bytes and the MD5 is taken over the same bytes, so both must
    // come from the body exactly as it is sent. For the body {} the length is 2; the separator is
    // not counted.
    const QByteArray leader = "{\"content-type\":\"text/json\",\"Content-Length\":" + QByteArray::number(body.size())
                              + ",\"Content-MD5\":\"" + QCryptographicHash::hash(body, QCryptographicHash::Md5).toHex()
                              + "\",\"resource\":[\"sessionQuestionEvent\"]}";
    return leader + "\n\n" + body;
}

struct MessageBodyCase
{
    const char *name;
    const char *body;
    int questionType;
    // Compared with both the returned body and parser.currentAnswerBody. If questionId is not text
    // the rest is skipped, so count 4 and bucket A vanish along with the id; if just the other
    // members have wrong types, the id stays.
    AnswerBody expected;
    Answers answers;
};

void PrintTo(const MessageBodyCase &c, std::ostream *os)
{
    *os << c.name;
}

class MessageBodyReader : public ::testing::TestWithParam<MessageBodyCase>
{};

TEST_P(MessageBodyReader, ReadsParsedBody)
{
    const MessageBodyCase &c = GetParam();
    clsVellSocketJsonParser parser;
    // ASSERT stops the test if the frame is rejected. Two cases expect an empty body, and
    // answerBody gives one for a parser that has parsed nothing, so they would otherwise pass
    // without reading the message.
    ASSERT_TRUE(parser.parse(frameFor(QByteArray(c.body))));
    // What an earlier reading left is cleared first.
    parser.currentAnswerBody.questionId = QStringLiteral("stale");
    parser.currentAnswerBody.count = 99;
    Answers answers;
    EXPECT_EQ(parser.answerBody(c.questionType, answers), c.expected);
    EXPECT_EQ(parser.currentAnswerBody, c.expected);
    EXPECT_EQ(answers, c.answers);
}

AnswerBody fullMessageBody()
{
    AnswerBody b;
    b.questionId = QStringLiteral("q1");
    // Taken from the message's own count member. It is not the number of buckets, which is 1 here,
    // unlike in the bucket cases above.
    b.count = 4;
    b.targetGradedAnswers = {targetEntry(true, {location(1, 2, 3)}, "a1", "u1")};
    b.userAnswers = {UserAnswer{"u1", 2, true}, UserAnswer{"u2", 0, false}};
    b.questionAnswerBuckets = {{"k", bucket("A", 4)}};
    return b;
}

AnswerBody idOnly(const char *id)
{
    AnswerBody b;
    b.questionId = QString::fromUtf8(id);
    return b;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Fixtures, MessageBodyReader,
    ::testing::Values(
        MessageBodyCase{"FullBody",
                        R"({"questionId":"q1","count":4,
                            "targetGradedAnswers":[{"answerGraded":true,"answerId":"a1","userId":"u1",
                                                    "answerLocations":[{"index":1,"x":2,"y":3}]}],
                            "userAnswers":[{"userId":"u1","userAnswerCount":2,"isClicker":true},{"userId":"u2"}],
                            "questionAnswerBuckets":{"k":{"bucketLabel":"A","countValue":4}}})",
                        1, fullMessageBody(), {{"a", 4}}},
        MessageBodyCase{"QuestionIdNotTextReadsNothing",
                        R"({"questionId":12,"count":4,"questionAnswerBuckets":{"k":{"bucketLabel":"A"}}})", 1,
                        AnswerBody(), {}},
        MessageBodyCase{"WrongTypesLeaveDefaults",
                        R"({"questionId":"q2","count":"4","targetGradedAnswers":{},"userAnswers":"u",
                            "questionAnswerBuckets":[]})",
                        1, idOnly("q2"), {}},
        MessageBodyCase{"BodyThatIsAnArray", R"([{"questionId":"q3"}])", 1, AnswerBody(), {}}),
    [](const ::testing::TestParamInfo<MessageBodyCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST(MessageBodyReaderState, WithoutParsedMessageGivesClearedBody)
{
    clsVellSocketJsonParser parser;
    Answers answers;
    EXPECT_EQ(parser.answerBody(1, answers), AnswerBody());
    EXPECT_TRUE(answers.isEmpty());
}

// Answer events -------------------------------------------------------------

struct AnswerEventCase
{
    const char *name;
    const char *event;
    // Tells whether the last question has a questionId member at all. A number there gives true
    // with an empty questionId; a missing member gives false.
    bool found;
    const char *questionId;
    // Read independently of the id: a question without one still gives 4. Text such as "x" reads
    // as 0.
    int responseCount;
    const char *answerType;
    // The text "{}" differs from nullptr: if the last element exists but is no object, the
    // caller's object is replaced by an empty one.
    const char *questionsObj; // nullptr: left as the caller passed it
    ActivityOutputs expected;
};

void PrintTo(const AnswerEventCase &c, std::ostream *os)
{
    *os << c.name;
}

class AnswerEventReader : public ::testing::TestWithParam<AnswerEventCase>
{};

TEST_P(AnswerEventReader, ReadsLastQuestion)
{
    const AnswerEventCase &c = GetParam();
    clsVellSocketJsonParser parser;
    ActivityOutputs out;
    // Each of the three maps starts with a stale entry that no case expects. Unlike the bucket
    // reader, which keeps the caller's entries, this overload has to clear them first.
    out.answers = {{"stale", 1}};
    out.answersSecond = {{"stale", 1}};
    out.resultIdMap = {{"stale", "r"}};
    QString questionId = QStringLiteral("stale");
    // Starts as true, and the two counters as 5, so an output the reader fails to set can't match
    // in the cases that expect false or 0.
    bool found = true;
    int responseCount = 5;
    int second = 5;
    QString answerType = QStringLiteral("stale");
    const QJsonObject callerObject{{"caller", true}};
    QJsonObject questionsObj = callerObject;

    // The question type passed is 1 throughout, but the event's answerType decides how it is read:
    // the MULTIPLE_ANSWER case still fills combinations.
    out.body = parser.answerBody(1, out.answers, out.answersSecond, questionId, found, responseCount, second,
                                 out.resultIdMap, answerType, questionsObj, jsonDoc(c.event));

    expectSameOutputs(out, c.expected);
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(questionId, QString::fromUtf8(c.questionId));
    EXPECT_EQ(responseCount, c.responseCount);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(answerType, QString::fromUtf8(c.answerType));
    EXPECT_EQ(questionsObj, c.questionsObj ? jsonObject(c.questionsObj) : callerObject);
    // The static lookup has to agree with the full reading of the same document, including the
    // empty text when there is no question.
    EXPECT_EQ(P::getAnswerTypeFromPythonFetchAnswerEvent(jsonDoc(c.event)), QString::fromUtf8(c.answerType));
}

const char *const kSingleQuestion =
    R"({"questionId":"q1","answerType":"SINGLE_ANSWER","responseCount":3,
        "answerOverview":[{"answer":"A","count":3,"resultId":"ra"}]})";

// A questions array inside data takes precedence: the top-level one with id "top" is ignored. If
// data is not an object, the top level is used. With several questions just the last is read, so
// q1 and q2 leave no trace. Parts keep their input order: B, A gives "BA" and tally "ba", not
// "AB".
INSTANTIATE_TEST_SUITE_P(
    Fixtures, AnswerEventReader,
    ::testing::Values(
        AnswerEventCase{
            "TopLevelQuestions",
            R"({"questions":[)"
            R"({"questionId":"q1","answerType":"SINGLE_ANSWER",
                          "responseCount":3,"answerOverview":[{"answer":"A","count":3,"resultId":"ra"}]}]})",
            true, "q1", 3, "SINGLE_ANSWER", kSingleQuestion,
            ActivityOutputs().id("q1").count(3).buckets({{"A", 3}}).tally({{"a", 3}}).resultIds({{"a", "ra"}})},
        AnswerEventCase{
            "QuestionsInsideData",
            R"({"questions":[{"questionId":"top"}],"data":{"questions":[{"questionId":"q1",
                          "answerType":"SINGLE_ANSWER","responseCount":3,
                          "answerOverview":[{"answer":"A","count":3,"resultId":"ra"}]}]}})",
            true, "q1", 3, "SINGLE_ANSWER", kSingleQuestion,
            ActivityOutputs().id("q1").count(3).buckets({{"A", 3}}).tally({{"a", 3}}).resultIds({{"a", "ra"}})},
        AnswerEventCase{"DataNotAnObjectIsIgnored",
                        R"({"data":"x","questions":[{"questionId":"q2","answerType":"SHORT_ANSWER"}]})", true, "q2", 0,
                        "SHORT_ANSWER", R"({"questionId":"q2","answerType":"SHORT_ANSWER"})",
                        ActivityOutputs().id("q2")},
        AnswerEventCase{"OnlyTheLastOfThreeQuestions",
                        R"({"questions":[{"questionId":"q1","responseCount":1},{"questionId":"q2","responseCount":2},
                                         {"questionId":"q3","responseCount":"x","answerType":"MULTIPLE_ANSWER",
                                          "answerBuckets":{"allAnswers":[{"answers":["B","A"],"count":2}]}}]})",
                        true, "q3", 0, "MULTIPLE_ANSWER",
                        R"({"questionId":"q3","responseCount":"x","answerType":"MULTIPLE_ANSWER",
                            "answerBuckets":{"allAnswers":[{"answers":["B","A"],"count":2}]}})",
                        ActivityOutputs().id("q3").comboBuckets({{"BA", 2}}).tallySecond({{"ba", 2}})},
        AnswerEventCase{"EmptyQuestions", R"({"questions":[]})", false, "", 0, "", nullptr, ActivityOutputs()},
        AnswerEventCase{"QuestionWithoutId", R"({"questions":[{"responseCount":4,"answerType":"SHORT_ANSWER"}]})",
                        false, "", 4, "SHORT_ANSWER", R"({"responseCount":4,"answerType":"SHORT_ANSWER"})",
                        ActivityOutputs()},
        AnswerEventCase{"QuestionIdNotTextIsFoundButEmpty",
                        R"({"questions":[{"questionId":5,"answerType":"SINGLE_ANSWER",
                            "results":[{"answer":"C","resultId":"rc"}]}]})",
                        true, "", 0, "SINGLE_ANSWER",
                        R"({"questionId":5,"answerType":"SINGLE_ANSWER","results":[{"answer":"C","resultId":"rc"}]})",
                        ActivityOutputs().resultIds({{"C", "rc"}})},
        AnswerEventCase{"NotAnObject", R"([{"questions":[{"questionId":"q1"}]}])", false, "", 0, "", nullptr,
                        ActivityOutputs()},
        AnswerEventCase{"QuestionNotAnObject", R"({"questions":["q1"]})", false, "", 0, "", "{}", ActivityOutputs()}),
    [](const ::testing::TestParamInfo<AnswerEventCase> &info) { return std::string(info.param.name); });

// What matters is a top-level member remoteEvents that is an array, even an empty one. Unlike
// questions, it is not looked up inside data, and a root array or a null document gives false.
TEST(AnswerEventTests, RemoteEventsArrayMarksClickerVotes)
{
    EXPECT_TRUE(P::isUSBAnswerEvent(jsonDoc(R"({"remoteEvents":[]})")));
    EXPECT_TRUE(P::isUSBAnswerEvent(jsonDoc(R"({"remoteEvents":[{"value":"A"}],"questionId":"q"})")));
    EXPECT_FALSE(P::isUSBAnswerEvent(jsonDoc(R"({"remoteEvents":{}})")));
    EXPECT_FALSE(P::isUSBAnswerEvent(jsonDoc(R"({"data":{"remoteEvents":[]}})")));
    EXPECT_FALSE(P::isUSBAnswerEvent(jsonDoc(R"([{"remoteEvents":[]}])")));
    EXPECT_FALSE(P::isUSBAnswerEvent(QJsonDocument()));
}

// Conversions ---------------------------------------------------------------

TEST(AnswerTypeConversions, QuestionTypeToAnswerType)
{
    // Types 4 and 7 and the numbers outside 1 to 8 fall back to SINGLE_ANSWER, so the mapping
    // can't be undone for them: 4 becomes SINGLE_ANSWER, which converts back to 1.
    const std::pair<int, const char *> rows[] = {
        {1, "SINGLE_ANSWER"}, {2, "NUMERIC_ANSWER"},  {3, "SHORT_ANSWER"},   {4, "SINGLE_ANSWER"},
        {5, "TARGET_ANSWER"}, {6, "MULTIPLE_ANSWER"}, {7, "SINGLE_ANSWER"},  {8, "STEM_ANSWER"},
        {0, "SINGLE_ANSWER"}, {9, "SINGLE_ANSWER"},   {-1, "SINGLE_ANSWER"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(P::convertQuestionTypeIntToAnswerType(row.first), QString::fromUtf8(row.second)) << row.first;
}

// Matching is exact: a different letter case, a leading space or an empty text gives 1, the same
// result as SINGLE_ANSWER. A caller can't tell an unknown type from a single answer by the number
// alone.
TEST(AnswerTypeConversions, AnswerTypeToQuestionType)
{
    const std::pair<const char *, int> rows[] = {
        {"SINGLE_ANSWER", 1},  {"MULTIPLE_ANSWER", 6}, {"SHORT_ANSWER", 3},   {"STEM_ANSWER", 8},
        {"NUMERIC_ANSWER", 2}, {"TARGET_ANSWER", 5},   {"numeric_answer", 1}, {"", 1},
        {" SHORT_ANSWER", 1},
    };
    for (const auto &row : rows)
        EXPECT_EQ(P::convertAnswerTypeToQuestionTypeInt(QString::fromUtf8(row.first)), row.second) << row.first;
}

} // namespace
