// Confidence rating summaries: the caller's map under the cloud's level
// names, the returned summary under the chart labels.
#include "ReaderTestSupport.h"

#include "support/LogCapture.h"

using P = clsVellSocketJsonParser;

namespace {

// Builds the record a case expects back from the reader. The total is passed in rather than summed
// from `ratings`, because the two may differ: when CONFIDENT comes twice with counts 2 and 5, the
// map keeps only 5 while the total is 7.
ConfidenceRatingSummaryBody summary(const char *questionId, quint32 total, ConfidenceRatings ratings)
{
    ConfidenceRatingSummaryBody s;
    s.questionId = QString::fromUtf8(questionId);
    s.totalCount = total;
    s.confidenceRatings = std::move(ratings);
    return s;
}

// One document with everything a single call should give. `ratings` uses the level names as they
// stand in the JSON, such as NOT_CONFIDENT, while `expected` holds the same counts under the
// labels, such as "Not confident", so a new case has to spell both maps out.
struct ConfidenceCase
{
    const char *name;
    const char *document;
    bool found;
    // The id expected in the caller's variable, kept apart from `expected.questionId` because they
    // can differ: for a question without a summary the caller still gets "q1", while the returned
    // record stays empty.
    const char *questionId;
    ConfidenceRatings ratings;
    ConfidenceRatingSummaryBody expected;
    // The whole list of expected warning lines, in order. An empty list means that the call must
    // log no warning.
    QStringList warnings;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ConfidenceCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ConfidenceCase &c, std::ostream *os)
{
    *os << c.name;
}

class ConfidenceSummaryReader : public ::testing::TestWithParam<ConfidenceCase>
{};

// Runs each case against a new parser and compares the return value, the parser's own record, the
// caller's variables and the log. The least obvious case is the capped total: three counts of
// 2147483647 add up to 6442450941, which does not fit in a quint32, so 4294967295 is expected
// instead of a wrapped sum, while the three ratings keep their full counts.
TEST_P(ConfidenceSummaryReader, ReadsFirstSummary)
{
    const ConfidenceCase &c = GetParam();
    // Has to exist before the reader is called, or its warnings would not be captured.
    LogCapture log(LogCapture::Warnings);
    clsVellSocketJsonParser parser;
    // Stale content shows whether the reader clears what the caller passes in. Even the cases that
    // find nothing expect an empty map, so the "stale" entry must be gone after the call.
    ConfidenceRatings ratings{{"stale", 3}};
    QString questionId = QStringLiteral("stale");
    // Starts as the opposite of the expected value, so a reader that never writes the flag fails
    // in both the true and the false cases.
    bool found = !c.found;

    const ConfidenceRatingSummaryBody result =
        parser.confidenceRatingSummaryBody(0, ratings, questionId, found, jsonDoc(c.document));

    EXPECT_EQ(result, c.expected);
    // The parser keeps the summary it returned last, and that copy must equal the returned one,
    // also when nothing was found and both are empty.
    EXPECT_EQ(parser.currentConfidenceSummary, c.expected);
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(questionId, QString::fromUtf8(c.questionId));
    EXPECT_EQ(ratings, c.ratings);
    EXPECT_EQ(log.lines(), c.warnings);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Fixtures, ConfidenceSummaryReader,
    ::testing::Values(
        ConfidenceCase{"FourLevels",
                       R"([{"questionId":"q1","confidenceSummary":[
                            {"confidenceRating":"NOT_CONFIDENT","count":2},
                            {"confidenceRating":"SOMEWHAT_CONFIDENT","count":5},
                            {"confidenceRating":"CONFIDENT","count":7},
                            {"confidenceRating":"VERY_CONFIDENT","count":1}]},
                           {"questionId":"q2","confidenceSummary":[{"confidenceRating":"CONFIDENT","count":9}]}])",
                       true,
                       "q1",
                       {{"NOT_CONFIDENT", 2}, {"SOMEWHAT_CONFIDENT", 5}, {"CONFIDENT", 7}, {"VERY_CONFIDENT", 1}},
                       summary("q1", 15,
                               {{"Not confident", 2}, {"Somewhat confident", 5}, {"Confident", 7}, {"Very confident", 1}}),
                       {}},
        ConfidenceCase{"LevelWithoutCountCountsZero",
                       R"([{"questionId":"q1","confidenceSummary":[{"confidenceRating":"CONFIDENT"}]}])", true, "q1",
                       {{"CONFIDENT", 0}}, summary("q1", 0, {{"Confident", 0}}), {}},
        ConfidenceCase{"ElementWithoutLevelIsSkippedWithWarning",
                       R"([{"questionId":"q1","confidenceSummary":[{"count":4},
                            {"confidenceRating":"VERY_CONFIDENT","count":3}]}])",
                       true, "q1", {{"VERY_CONFIDENT", 3}}, summary("q1", 3, {{"Very confident", 3}}),
                       {R"(There is no key: confidenceRating in {"count":4})"}},
        ConfidenceCase{"UnknownLevelKeepsItsText",
                       R"([{"questionId":"q1","confidenceSummary":[{"confidenceRating":"not_confident","count":2},
                            {"confidenceRating":"NOT_CONFIDENT","count":1}]}])",
                       true, "q1", {{"not_confident", 2}, {"NOT_CONFIDENT", 1}},
                       summary("q1", 3, {{"not_confident", 2}, {"Not confident", 1}}),
                       {"Unsupported API confidence rating key: not_confident"}},
        ConfidenceCase{"RepeatedLevelKeepsLastCountTotalCountsBoth",
                       R"([{"questionId":"q1","confidenceSummary":[{"confidenceRating":"CONFIDENT","count":2},
                            {"confidenceRating":"CONFIDENT","count":5}]}])",
                       true, "q1", {{"CONFIDENT", 5}}, summary("q1", 7, {{"Confident", 5}}), {}},
        ConfidenceCase{"NegativeOrFractionalCountsAsZero",
                       R"([{"questionId":"q1","confidenceSummary":[{"confidenceRating":"CONFIDENT","count":-4},
                            {"confidenceRating":"VERY_CONFIDENT","count":2.5},
                            {"confidenceRating":"NOT_CONFIDENT","count":6}]}])",
                       true, "q1", {{"CONFIDENT", 0}, {"VERY_CONFIDENT", 0}, {"NOT_CONFIDENT", 6}},
                       summary("q1", 6, {{"Confident", 0}, {"Very confident", 0}, {"Not confident", 6}}), {}},
        ConfidenceCase{"TotalStopsAtLargestValue",
                       R"([{"questionId":"q1","confidenceSummary":[{"confidenceRating":"CONFIDENT","count":2147483647},
                            {"confidenceRating":"NOT_CONFIDENT","count":2147483647},
                            {"confidenceRating":"VERY_CONFIDENT","count":2147483647}]}])",
                       true, "q1", {{"CONFIDENT", 2147483647u}, {"NOT_CONFIDENT", 2147483647u}, {"VERY_CONFIDENT", 2147483647u}},
                       summary("q1", 4294967295u,
                               {{"Confident", 2147483647u}, {"Not confident", 2147483647u}, {"Very confident", 2147483647u}}),
                       {}},
        ConfidenceCase{"FirstElementWithoutQuestionIdIsNotRead",
                       R"([{"confidenceSummary":[{"confidenceRating":"CONFIDENT","count":2}]},
                           {"questionId":"q2","confidenceSummary":[{"confidenceRating":"CONFIDENT","count":2}]}])",
                       false, "", {}, ConfidenceRatingSummaryBody(), {}},
        ConfidenceCase{"WithoutSummaryNothingFound", R"([{"questionId":"q1"}])", false, "q1", {},
                       ConfidenceRatingSummaryBody(), {}},
        ConfidenceCase{"EmptySummaryNothingFound", R"([{"questionId":"q1","confidenceSummary":[]}])", false, "q1", {},
                       ConfidenceRatingSummaryBody(), {}},
        ConfidenceCase{"NotAnArray", R"({"questionId":"q1","confidenceSummary":[{"confidenceRating":"CONFIDENT"}]})",
                       false, "", {}, ConfidenceRatingSummaryBody(), {}},
        ConfidenceCase{"EmptyArray", "[]", false, "", {}, ConfidenceRatingSummaryBody(), {}}),
    [](const ::testing::TestParamInfo<ConfidenceCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST(ConfidenceSummaryReaderState, SecondCallThatFindsNothingReturnsClearedSummary)
{
    // The same parser and caller variables serve both calls, so anything left over from the first
    // one would show up in the second.
    clsVellSocketJsonParser parser;
    ConfidenceRatings ratings;
    QString questionId;
    bool found = false;
    parser.confidenceRatingSummaryBody(
        0, ratings, questionId, found,
        jsonDoc(R"([{"questionId":"q1","confidenceSummary":[{"confidenceRating":"CONFIDENT","count":2}]}])"));
    // Stops the test here if the first call found nothing, since a cleared result afterwards would
    // then prove nothing.
    ASSERT_TRUE(found);

    const ConfidenceRatingSummaryBody second =
        parser.confidenceRatingSummaryBody(0, ratings, questionId, found, jsonDoc("[]"));
    EXPECT_FALSE(found);
    EXPECT_EQ(second, ConfidenceRatingSummaryBody());
    // These two checks name the empty values themselves. The comparison above only shows that the
    // result equals a default record, whatever that record holds.
    EXPECT_TRUE(second.questionId.isEmpty());
    EXPECT_EQ(second.totalCount, 0u);
    EXPECT_TRUE(ratings.isEmpty());
}

TEST(ConfidenceLabels, ConvertsLevelNamesExactly)
{
    LogCapture log(LogCapture::Warnings);
    // The fifth key, "Confident " with a trailing space, equals neither a level name nor a label.
    // Keys are matched exactly, so it is expected back unchanged with its count of 5 and is the
    // one key that causes a warning.
    const ConfidenceRatings ui = P::convertConfidenceRatingKeyFromApiToUi(
        {{"NOT_CONFIDENT", 1}, {"SOMEWHAT_CONFIDENT", 2}, {"CONFIDENT", 3}, {"VERY_CONFIDENT", 4}, {"Confident ", 5}});
    // The extra parentheses are needed: without them the preprocessor would split the braced map
    // at its commas and hand the macro too many arguments.
    EXPECT_EQ(ui, (ConfidenceRatings{{ConfidenceBarLabels::CONFIDENCE_NOT_BAR_LABEL, 1},
                                     {ConfidenceBarLabels::CONFIDENCE_SOMEWHAT_BAR_LABEL, 2},
                                     {ConfidenceBarLabels::CONFIDENCE_YES_BAR_LABEL, 3},
                                     {ConfidenceBarLabels::CONFIDENCE_VERY_BAR_LABEL, 4},
                                     {"Confident ", 5}}));
    EXPECT_EQ(log.lines(), QStringList{"Unsupported API confidence rating key: Confident "});
    // Pins the text of the labels. The map comparison above uses the same constants on its
    // expected side, so it would still pass if a label were reworded. EXPECT_STREQ compares
    // characters, not pointers.
    EXPECT_STREQ(ConfidenceBarLabels::CONFIDENCE_NOT_BAR_LABEL, "Not confident");
    EXPECT_STREQ(ConfidenceBarLabels::CONFIDENCE_SOMEWHAT_BAR_LABEL, "Somewhat confident");
    EXPECT_STREQ(ConfidenceBarLabels::CONFIDENCE_YES_BAR_LABEL, "Confident");
    EXPECT_STREQ(ConfidenceBarLabels::CONFIDENCE_VERY_BAR_LABEL, "Very confident");
}

} // namespace
