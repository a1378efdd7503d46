// Count and status lines of the base display. No base is attached here, so
// nothing reaches a station; the formatted lines are read from the display state.

#include "QuorixUSB/gateway/QuorixDisplayState.h"
#include "QuorixUSB/gateway/QuorixGateway.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Kept at namespace scope because the error callback is a free function that gets only the text
// and no context pointer.
std::vector<std::string> g_displayTestErrors;

void recordDisplayTestError(const char *text)
{
    g_displayTestErrors.emplace_back(text);
}

// Both seed lines are exactly sixteen characters long and occur in no display text, so finding one
// afterwards proves that the update left that line alone.
const char kPreviousLine1[] = "previous line 1!";
const char kPreviousLine2[] = "previous line 2!";
// A blanked line must hold sixteen spaces. The comparisons use the full string, so an empty line
// would not match.
const std::string kBlank16(16, ' ');

class DisplayTexts : public ::testing::Test
{
protected:
    // The table tests also call this by hand before each case, so it has to restore everything a
    // case can change: mode, recorded errors and both lines. The lines are seeded last, so nothing
    // done by the calls before them survives in the buffers.
    void SetUp() override
    {
        API_init();
        API_registerError(recordDisplayTestError);
        g_displayTestErrors.clear();
        API_setDisplayMode(2);
        strcpy(g_displayLine1, kPreviousLine1);
        strcpy(g_displayLine2, kPreviousLine2);
    }
    void TearDown() override
    {
        // The callback and the display mode are process-wide and outlive the fixture, so both are
        // put back for whichever test runs next.
        API_registerError(nullptr);
        API_setDisplayMode(2);
    }
};

} // namespace

TEST_F(DisplayTexts, LinesOfEachUpdateFitSixteenCharacters)
{
    const std::string answer20 = "abcdefghijklmnopqrst";
    const struct
    {
        const char *name;
        int mode;
        std::function<void()> update;
        std::string line1;
        // For answers, 13 characters of text plus 3 of count fill the line. A short answer of 14
        // characters drops the count and one of 20 is cut at 16, whereas a numeric answer is cut
        // at 13 and keeps its count. With no respondents the text is "No votes", unpadded,
        // whatever count was passed.
        std::string line2;
    } cases[] = {
        {"choice numbers", 2, [] { API_pollingUpdateDisplayMultipleChoice(7, "01:05", 5, 42, 0, 120, 99); },
         "7      NUM 01:05", "  5 42  0+99 99"},
        {"choice percent keeps line 2", 1,
         [] { API_pollingUpdateDisplayMultipleChoice(7, "01:05", 5, 42, 0, 120, 99); }, "7      PCT 01:05",
         kPreviousLine2},
        {"choice blank mode", 7, [] { API_pollingUpdateDisplayMultipleChoice(7, "01:05", 1, 1, 1, 1, 1); },
         "7          01:05", kBlank16},
        {"choice long time cut", 2, [] { API_pollingUpdateDisplayMultipleChoice(7, "100:00", 0, 0, 0, 0, -3); },
         "7      NUM 100:0", "  0  0  0  0 -3"},
        {"short answer no votes", 2, [] { API_pollingUpdateDisplayShortAnswer(0, "00:09", "Paris", 3); },
         "0          00:09", "No votes"},
        {"short answer with count", 2, [] { API_pollingUpdateDisplayShortAnswer(4, "00:09", "Paris", 3); },
         "4          00:09", "Paris          3"},
        {"short answer 13 characters", 2, [] { API_pollingUpdateDisplayShortAnswer(4, "00:09", "abcdefghijklm", 150); },
         "4          00:09", "abcdefghijklm+99"},
        {"short answer 14 characters", 2, [] { API_pollingUpdateDisplayShortAnswer(4, "00:09", "abcdefghijklmn", 5); },
         "4          00:09", "abcdefghijklmn  "},
        {"short answer 20 characters", 2, [&] { API_pollingUpdateDisplayShortAnswer(4, "00:09", answer20.c_str(), 5); },
         "4          00:09", "abcdefghijklmnop"},
        {"numeric no votes", 2, [] { API_pollingUpdateDisplayNumeric(0, "00:09", "42", 3); }, "0          00:09",
         "No votes"},
        {"numeric 20 characters", 2, [&] { API_pollingUpdateDisplayNumeric(4, "00:09", answer20.c_str(), 120); },
         "4          00:09", "abcdefghijklm+99"},
        {"numeric short", 2, [] { API_pollingUpdateDisplayNumeric(4, "00:09", "3.14", 4); }, "4          00:09",
         "3.14           4"},
        {"target", 2, [] { API_pollingUpdateDisplayTarget(12, "10:00"); }, "12         10:00", "     TARGET     "},
        {"stem", 1, [] { API_pollingUpdateDisplayStem(12, "10:00"); }, "12         10:00", " Formula/Symbol "},
        {"pre-authored quiz", 2, [] { API_quizzingUpdateDisplay(1, 3, "00:30"); }, "3          00:30",
         "PRE-AUTHOREDQUIZ"},
        {"pre-authored quiz without time", 2, [] { API_quizzingUpdateDisplay(1, 3, nullptr); }, kBlank16,
         "PRE-AUTHOREDQUIZ"},
        {"quiz before quizzing", 2, [] { API_quizzingUpdateDisplay(0, 3, "00:30"); }, " Ready to Start ", kBlank16},
        {"quiz percent keeps both", 1, [] { API_quizzingUpdateDisplay(0, 3, "00:30"); }, kPreviousLine1,
         kPreviousLine2},
        {"quiz blank mode", 5, [] { API_quizzingUpdateDisplay(2, 3, "00:30"); }, kBlank16, kBlank16},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest runs SetUp once per test, not per row. Without this call a row that expects
        // an untouched line would see the previous row's output. The row's mode must be set after
        // it, since SetUp selects mode 2.
        SetUp();
        API_setDisplayMode(c.mode);
        c.update();
        EXPECT_EQ(std::string(g_displayLine1), c.line1);
        EXPECT_EQ(std::string(g_displayLine2), c.line2);
        EXPECT_TRUE(g_displayTestErrors.empty());
    }
}

TEST_F(DisplayTexts, OtherQuizTypesDoNotTouchTheRespondentCount)
{
    API_pollingUpdateDisplayTarget(12, "10:00");
    // Quiz type 0 ignores the 40 it is given, so the 12 of the poll stays; type 1 stores it.
    API_quizzingUpdateDisplay(0, 40, "00:30");
    EXPECT_EQ(g_respondentCount, 12);
    EXPECT_STREQ(g_countText, "12");
    API_quizzingUpdateDisplay(1, 40, "00:30");
    EXPECT_EQ(g_respondentCount, 40);
}

TEST_F(DisplayTexts, FinalLinesOfPollAndQuiz)
{
    // The label of the final line follows the question type and not the mode: types 0 and 4 give
    // NUM even though mode 1 stands for PCT, and type 5 leaves the three label columns blank.
    const struct
    {
        int mode;
        uint16_t questionType;
        std::string line1;
        std::string labelAfter;
    } cases[] = {
        {1, 0, "12     NUM --:--", "NUM"}, {1, 4, "12     NUM --:--", "NUM"}, {2, 5, "12         --:--", ""},
        {1, 6, "12     PCT --:--", "PCT"}, {1, 8, "12     PCT --:--", "PCT"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.questionType);
        SetUp();
        API_setDisplayMode(c.mode);
        API_pollingUpdateDisplayTarget(12, "10:00");
        quorixDisplayPollStopped(c.questionType);
        EXPECT_EQ(std::string(g_displayLine1), c.line1);
        EXPECT_EQ(std::string(g_displayLine2), "     TARGET     ");
        EXPECT_EQ(std::string(g_displayModeText), c.labelAfter);
    }

    // The label stays changed for later updates until the mode is set again.
    API_pollingUpdateDisplayMultipleChoice(3, "00:01", 1, 2, 0, 0, 0);
    EXPECT_EQ(std::string(g_displayLine1), "3      PCT 00:01");
    quorixDisplayPollStopped(5);
    API_pollingUpdateDisplayMultipleChoice(3, "00:01", 1, 2, 0, 0, 0);
    // The mode is still 1, whose own label is PCT, so the blank columns can only come from the
    // stop with type 5.
    EXPECT_EQ(std::string(g_displayLine1), "3          00:01");

    strcpy(g_displayLine2, kPreviousLine2);
    quorixDisplayQuizStopped();
    EXPECT_EQ(std::string(g_displayLine1), " Session Ended  ");
    EXPECT_EQ(std::string(g_displayLine2), kPreviousLine2);
}

TEST_F(DisplayTexts, DisplayModeLabels)
{
    // Modes 0 and -1 are stored as 7. The label is then three blanks, not the empty text that a
    // stopped type 5 poll leaves.
    const struct
    {
        int mode;
        int expectedMode;
        const char *label;
    } cases[] = {{1, 1, "PCT"}, {2, 2, "NUM"}, {7, 7, "   "}, {0, 7, "   "}, {-1, 7, "   "}};
    API_setDisplayMode(1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        API_setDisplayMode(c.mode);
        EXPECT_EQ(g_displayMode, c.expectedMode);
        EXPECT_STREQ(g_displayModeText, c.label);
    }
}

TEST_F(DisplayTexts, NullTextsAreReportedAndChangeNothing)
{
    const struct
    {
        std::function<void()> update;
        const char *report;
    } cases[] = {
        {[] { API_pollingUpdateDisplayMultipleChoice(3, nullptr, 1, 1, 1, 1, 1); },
         "API_pollingUpdateDisplayMultipleChoice : Invalid Parameter"},
        {[] { API_pollingUpdateDisplayShortAnswer(3, nullptr, "x", 1); },
         "API_pollingUpdateDisplayShortAnswer : Invalid Parameter"},
        {[] { API_pollingUpdateDisplayShortAnswer(3, "00:01", nullptr, 1); },
         "API_pollingUpdateDisplayShortAnswer : Invalid Parameter"},
        {[] { API_pollingUpdateDisplayNumeric(3, "00:01", nullptr, 1); },
         "API_pollingUpdateDisplayNumeric : Invalid Parameter"},
        {[] { API_pollingUpdateDisplayTarget(3, nullptr); }, "API_pollingUpdateDisplayTarget : Invalid Parameter"},
        {[] { API_pollingUpdateDisplayStem(3, nullptr); }, "API_pollingUpdateDisplayStem : Invalid Parameter"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.report);
        SetUp();
        c.update();
        EXPECT_EQ(g_displayTestErrors, std::vector<std::string>{c.report});
        EXPECT_STREQ(g_displayLine1, kPreviousLine1);
        EXPECT_STREQ(g_displayLine2, kPreviousLine2);
        // The calls pass a count of 3, so a zero shows that the text check comes before the count
        // is stored.
        EXPECT_EQ(g_respondentCount, 0);
    }
}
