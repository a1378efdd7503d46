// The grade and the chart bars: marking bars from the grade elements, taking
// the elements back from the bars, the cloud's updates and the two counts.

#include "data/clsQuestionGrade.h"
#include "data/clsVellBarData.h"
#include "support/LogCapture.h"
#include "util/AnswerBody.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using G = clsQuestionGrade;
using QT = clsQuestionTypes;
using Bar = clsVellBarData;

// The constructor lets a case name only the elements it needs: {{"A"}} is one correct label with
// no other answer and no best. What is left out is empty or false, so apply also clears it in the
// grade.
struct Elements
{
    Elements(QStringList c = {}, bool o = false, QStringList oResponse = {}, QStringList b = {}, bool bOther = false)
        : correct(c)
        , other(o)
        , otherResponse(oResponse)
        , best(b)
        , bestOther(bOther)
    {
    }
    QStringList correct;
    bool other;
    QStringList otherResponse;
    QStringList best;
    bool bestOther;
};

// Sets the five elements only; the question type and the counts keep their values, so a test sets
// those separately.
void apply(G &g, const Elements &e)
{
    g.m_correctAnswerData = e.correct;
    g.m_correctAnswerOther = e.other;
    g.m_correctAnswerOtherResponse = e.otherResponse;
    g.m_bestCorrectAnswerResponse = e.best;
    g.m_bestCorrectAnswerOther = e.bestOther;
}

// The inputs are the grade's elements and the bar as it stands before marking; the last three
// fields are the bar's expected state afterwards. startSelection is acted on only when it means
// correct.
struct MarkCase
{
    const char *name;
    int type;
    Elements elements;
    bool isOther;
    QString label;
    bool quizKeyMark;
    bool caseInsensitive;
    int startSelection; // the bar's grading before the marking
    int selection;
    int preferred;
    QString labelAfter;
};

// Best marking appears once there is a choice to make: one correct answer gives PREFERRED_NA,
// while "A" and "B" with "B" best give NOT and YES. A best-other flag makes the other bar YES even
// when it is the only answer. A label outside a filled correct list is incorrect, but with nothing
// correct at all a bar is ungraded. Case counts only for short answers marked case-sensitively;
// choice labels match "a" with "A" either way.
TEST(GradeMarks, BarsAreMarkedFromTheGradeElements)
{
    const QString paris = QStringLiteral("Paris");
    // clang-format off
    const std::vector<MarkCase> cases{
        {"single correct answer: correct, no best marking", QT::POLL_QUESTION_MC, {{"A"}}, false, "A", false, true, 0,
         Bar::SELECTION_CORRECT, Bar::PREFERRED_NA, "A"},
        {"best of two correct answers", QT::POLL_QUESTION_MC, {{"A", "B"}, false, {}, {"B"}}, false, "B", false, true,
         0, Bar::SELECTION_CORRECT, Bar::PREFERRED_YES, "B"},
        {"correct but not best", QT::POLL_QUESTION_MC, {{"A", "B"}, false, {}, {"B"}}, false, "A", false, true, 0,
         Bar::SELECTION_CORRECT, Bar::PREFERRED_NOT, "A"},
        {"not among the correct answers: incorrect", QT::POLL_QUESTION_MC, {{"A"}}, false, "C", false, true, 0,
         Bar::SELECTION_INCORRECT, Bar::PREFERRED_NA, "C"},
        {"no correct answer at all: ungraded, even from correct", QT::POLL_QUESTION_MC, {}, false, "C", false, true,
         1, Bar::SELECTION_UNGRADED, Bar::PREFERRED_NA, "C"},
        {"choice labels ignore case", QT::POLL_QUESTION_MC, {{"a"}}, false, "A", false, false, 0,
         Bar::SELECTION_CORRECT, Bar::PREFERRED_NA, "A"},
        {"case-sensitive short answer tells paris from Paris", QT::POLL_QUESTION_SA, {{paris, "Lyon"}}, false, "paris",
         false, false, 0, Bar::SELECTION_INCORRECT, Bar::PREFERRED_NA, "paris"},
        {"case-insensitive short answer matches paris", QT::POLL_QUESTION_SA, {{paris, "Lyon"}, false, {}, {paris}},
         false, "paris", false, true, 0, Bar::SELECTION_CORRECT, Bar::PREFERRED_YES, "paris"},
        {"case-sensitive best needs the exact label", QT::POLL_QUESTION_SA, {{paris, "paris"}, false, {}, {paris}},
         false, "paris", false, false, 0, Bar::SELECTION_CORRECT, Bar::PREFERRED_NOT, "paris"},
        {"quiz answer-key bar matches the other answer ignoring case", QT::POLL_QUESTION_SA, {{}, false, {"Lyon"}},
         false, "LYON", true, false, 0, Bar::SELECTION_CORRECT, Bar::PREFERRED_NA, "LYON"},
        {"unmarked bar does not look at the other answer", QT::POLL_QUESTION_SA, {{"Nice"}, false, {"Lyon"}}, false,
         "Lyon", false, false, 0, Bar::SELECTION_INCORRECT, Bar::PREFERRED_NA, "Lyon"},
        {"other bar takes the other answer's text and is correct", QT::POLL_QUESTION_SA,
         {{paris}, true, {"Lyon"}, {}, true}, true, "", false, false, 0, Bar::SELECTION_CORRECT, Bar::PREFERRED_YES,
         "Lyon"},
        {"other bar, correct other answer not best among two", QT::POLL_QUESTION_NUMERIC, {{"3"}, true, {"4"}}, true,
         "", false, false, 0, Bar::SELECTION_CORRECT, Bar::PREFERRED_NOT, "4"},
        {"other bar as the only correct answer shows no best", QT::POLL_QUESTION_NUMERIC, {{}, true, {"4"}}, true, "",
         false, false, 0, Bar::SELECTION_CORRECT, Bar::PREFERRED_NA, "4"},
        {"other bar best when flagged even as the only answer", QT::POLL_QUESTION_STEM, {{}, true, {"x^2"}, {}, true},
         true, "", false, false, 0, Bar::SELECTION_CORRECT, Bar::PREFERRED_YES, "x^2"},
        {"other bar of a short answer follows the other flag, not the best list", QT::POLL_QUESTION_SA,
         {{paris, "Lyon"}, true, {"Lyon"}, {"Lyon"}, false}, true, "", false, true, 0, Bar::SELECTION_CORRECT,
         Bar::PREFERRED_NOT, "Lyon"},
        {"other bar whose other answer is not correct", QT::POLL_QUESTION_SA, {{paris}, false, {"Lyon"}}, true, "",
         false, false, 0, Bar::SELECTION_INCORRECT, Bar::PREFERRED_NA, "Lyon"},
        {"other bar of a choice question is marked once, like any bar", QT::POLL_QUESTION_MC, {{"A"}, true, {}}, true,
         "Other", false, false, 0, Bar::SELECTION_CORRECT, Bar::PREFERRED_NA, "Other"},
        {"an empty other answer blanks the other bar's label", QT::POLL_QUESTION_SA, {{paris}, false, {""}}, true,
         "typed", false, false, 0, Bar::SELECTION_INCORRECT, Bar::PREFERRED_NA, ""},
    };
    // clang-format on

    for (const MarkCase &c : cases) {
        SCOPED_TRACE(c.name);
        G grade(nullptr, nullptr, nullptr, nullptr);
        grade.m_questionType = c.type;
        apply(grade, c.elements);
        Bar bar(c.isOther);
        bar.m_label = c.label;
        // This flag opens an extra match for an ordinary bar: "LYON" is correct through the other
        // answer "Lyon", ignoring case, although the correct list is empty and the other flag is
        // off. Without it the bar is compared with the correct labels alone.
        bar.m_isQuiz = c.quizKeyMark;
        // Starts the bar as correct and preferred, so the case without any correct answer proves
        // that marking clears both old values instead of leaving them.
        if (c.startSelection == Bar::SELECTION_CORRECT) {
            bar.setCorrect();
            bar.setPreferred(Bar::PREFERRED_YES);
        }
        grade.updateToBarData(&bar, c.caseInsensitive);
        EXPECT_EQ(bar.m_selection, c.selection);
        EXPECT_EQ(bar.m_preferred, c.preferred);
        // An other bar takes its label from the other response, even when that is an empty string,
        // which blanks "typed". With no response in the list, as in the choice case, the label
        // "Other" stays.
        EXPECT_EQ(bar.getLabel(), c.labelAfter);
    }
}

TEST(GradeMarks, NullBarsAndQuestionsAreReportedAndIgnored)
{
    G grade(nullptr, nullptr, nullptr, nullptr);
    grade.m_questionType = QT::POLL_QUESTION_SA;
    // The null bar below is passed together with a count of 0, so a 3 that survives shows that the
    // method returns before it stores the count.
    grade.m_currentCorrectCount = 3;
    LogCapture log(LogCapture::Typed);
    grade.updateToBarData(nullptr, true);
    grade.updateFromBarData(nullptr, 0);
    grade.updateFromQuestionData(nullptr);
    EXPECT_EQ(grade.m_currentCorrectCount, 3);
    EXPECT_EQ(grade.m_questionType, QT::POLL_QUESTION_SA);
    EXPECT_TRUE(log.has("critical updateToBarData unexpected null"));
    EXPECT_TRUE(log.has("critical updateFromBarData unexpected null"));
    EXPECT_TRUE(log.has("critical updateFromQuestionData unexpected null"));
}

// Plain numbers for the bar's state, cast to its enums when the bar is built. In the cases below a
// preferred value of 2 is what marks a bar as best.
struct BarSetup
{
    bool isOther;
    QString label;
    int selection;
    int preferred;
};

struct PassCase
{
    const char *name;
    std::vector<BarSetup> bars;
    Elements expected;
};

// The elements are rebuilt one bar at a time, so the order of the bars matters. Each ordinary
// preferred bar replaces the best list, and a preferred other bar empties it and sets the
// best-other flag. An ordinary bar does not clear that flag, which is why an other bar followed by
// a best "A" leaves both marked.
TEST(GradeMarks, APassOverTheBarsRebuildsTheElements)
{
    const int C = Bar::SELECTION_CORRECT;
    const int I = Bar::SELECTION_INCORRECT;
    const std::vector<PassCase> cases{
        {"correct labels in bar order, duplicates kept",
         {{false, "B", C, 1}, {false, "A", I, 0}, {false, "C", C, 1}, {false, "B", C, 1}},
         {{"B", "C", "B"}}},
        {"the last preferred bar wins", {{false, "A", C, 2}, {false, "B", C, 2}}, {{"A", "B"}, false, {}, {"B"}}},
        {"a preferred other bar after the best bar clears it",
         {{false, "A", C, 2}, {true, "Lyon", C, 2}},
         {{"A"}, true, {"Lyon"}, {}, true}},
        {"an other bar before the best bar leaves both marked",
         {{true, "Lyon", C, 2}, {false, "A", C, 2}},
         {{"A"}, true, {"Lyon"}, {"A"}, true}},
        {"an unlabelled correct other bar is Other", {{true, "", C, 1}}, {{}, true, {"Other"}, {}, false}},
        {"an other bar that is not correct changes nothing", {{true, "Lyon", I, 0}, {false, "A", C, 1}}, {{"A"}}},
    };
    for (const PassCase &c : cases) {
        SCOPED_TRACE(c.name);
        G grade(nullptr, nullptr, nullptr, nullptr);
        // Fills every element with old values first, so anything the reset misses would turn up in
        // the comparison.
        apply(grade, {{"stale"}, true, {"old"}, {"stale"}, true});
        // The reset must come before the pass: updateFromBarData adds each correct label to the
        // list and never empties it, so "stale" would otherwise stay in front of the new labels.
        grade.resetGradeElements();
        std::vector<std::unique_ptr<Bar>> bars;
        for (const BarSetup &setup : c.bars) {
            bars.push_back(std::make_unique<Bar>(setup.isOther));
            bars.back()->m_label = setup.label;
            bars.back()->m_selection = static_cast<Bar::GRADESELECTION_t>(setup.selection);
            bars.back()->m_preferred = static_cast<Bar::PREFERRED_t>(setup.preferred);
            grade.updateFromBarData(bars.back().get(), 2);
        }
        EXPECT_EQ(grade.m_correctAnswerData, c.expected.correct);
        EXPECT_EQ(grade.m_correctAnswerOther, c.expected.other);
        EXPECT_EQ(grade.m_correctAnswerOtherResponse, c.expected.otherResponse);
        EXPECT_EQ(grade.m_bestCorrectAnswerResponse, c.expected.best);
        EXPECT_EQ(grade.m_bestCorrectAnswerOther, c.expected.bestOther);
    }
}

// Dropping to no correct bars also sets the previous count to 0. That count feeds the create body,
// where a single correct other answer is best if the count before was not one, so a stale value
// could change that decision.
TEST(GradeMarks, TheCorrectBarCountIsKeptAndZeroForgetsThePreviousCount)
{
    G grade(nullptr, nullptr, nullptr, nullptr);
    // A default bar is ungraded, so it adds no label and the calls below show the effect of the
    // count argument alone.
    Bar bar;
    grade.m_prevCorrectCount = 2;
    grade.updateFromBarData(&bar, 3);
    EXPECT_EQ(grade.m_currentCorrectCount, 3);
    EXPECT_EQ(grade.m_prevCorrectCount, 2);
    grade.updateFromBarData(&bar, 0);
    EXPECT_EQ(grade.m_currentCorrectCount, 0);
    EXPECT_EQ(grade.m_prevCorrectCount, 0);
    EXPECT_TRUE(grade.m_correctAnswerData.isEmpty()); // the bar is ungraded
}

TEST(GradeMarks, CloudUpdatesReplaceTheirElementsOnly)
{
    G grade(nullptr, nullptr, nullptr, nullptr);
    grade.updateFromServerForSA(true, {"a", "b"}, {"o"}, {"b"}, true);
    EXPECT_EQ(grade.m_correctAnswerData, QStringList({"a", "b"}));
    EXPECT_TRUE(grade.m_correctAnswerOther);
    EXPECT_EQ(grade.m_correctAnswerOtherResponse, QStringList{"o"});
    EXPECT_EQ(grade.m_bestCorrectAnswerResponse, QStringList{"b"});
    EXPECT_TRUE(grade.m_bestCorrectAnswerOther);

    using Update = void (G::*)(bool, QStringList, QStringList);
    // The three updates have the same signature and the same expected effect, so one loop over
    // member pointers covers them. They carry the correct labels, the other flag and the other
    // responses, but nothing about the best answer.
    const std::vector<Update> updates{&G::updateFromServerForResumedClass, &G::updateFromPusherEvent,
                                      &G::updateFromServerForQuizzingAfterReconnection};
    for (Update update : updates) {
        G g(nullptr, nullptr, nullptr, nullptr);
        // Filling all five elements first makes both halves visible: the three that are sent must
        // change, and the empty list must really clear "o", while the two best elements must keep
        // their values.
        g.updateFromServerForSA(true, {"a"}, {"o"}, {"a"}, true);
        (g.*update)(false, {"c"}, {});
        EXPECT_EQ(g.m_correctAnswerData, QStringList{"c"});
        EXPECT_FALSE(g.m_correctAnswerOther);
        EXPECT_TRUE(g.m_correctAnswerOtherResponse.isEmpty());
        // The best elements stay.
        EXPECT_EQ(g.m_bestCorrectAnswerResponse, QStringList{"a"});
        EXPECT_TRUE(g.m_bestCorrectAnswerOther);
    }

    // A reset clears the elements and the label map, nothing else.
    grade.m_labelMap.insert("x", "y");
    // Values other than the defaults, so the checks after the reset can tell "left alone" from
    // "set back".
    grade.m_currentCorrectCount = 4;
    grade.m_questionType = QT::POLL_QUESTION_SA;
    grade.resetGradeElements();
    EXPECT_TRUE(grade.m_correctAnswerData.isEmpty());
    EXPECT_FALSE(grade.m_correctAnswerOther);
    EXPECT_TRUE(grade.m_correctAnswerOtherResponse.isEmpty());
    EXPECT_TRUE(grade.m_bestCorrectAnswerResponse.isEmpty());
    EXPECT_FALSE(grade.m_bestCorrectAnswerOther);
    EXPECT_TRUE(grade.m_labelMap.isEmpty());
    EXPECT_EQ(grade.m_currentCorrectCount, 4);
    EXPECT_EQ(grade.m_questionType, QT::POLL_QUESTION_SA);
}

TEST(GradeMarks, CorrectAndResponseCounts)
{
    // One body carries both kinds of tallies: buckets of 3 and 4, and three target locations of
    // which two are correct. The question type decides which kind is counted.
    AnswerBody body;
    body.questionAnswerBuckets.insert("a", QuestionAnswerBucket{"a", 3});
    body.questionAnswerBuckets.insert("b", QuestionAnswerBucket{"b", 4});
    TargetGradedAnswerData first;
    first.answerLocations = {TargetAnswerLocation{true, 0, 1, 1}, TargetAnswerLocation{false, 0, 2, 2}};
    TargetGradedAnswerData second;
    second.answerLocations = {TargetAnswerLocation{true, 0, 3, 3}};
    body.targetGradedAnswers = {first, second};
    G grade(&body, nullptr, nullptr, nullptr);

    struct Row
    {
        const char *name;
        Elements elements;
        int count;
    };
    // The other answer counts only if its flag is set, it has text, and that text is not already a
    // correct label. So "a" plus "Lyon" is 2, but "lyon" plus "Lyon" is 1, because the same answer
    // in another case must not count twice.
    const std::vector<Row> rows{
        {"correct labels", {{"a", "b"}}, 2},
        {"the other answer adds one", {{"a"}, true, {"Lyon"}}, 2},
        {"the other answer already among the labels, any case", {{"lyon"}, true, {"Lyon"}}, 1},
        {"an other flag without text adds nothing", {{"a"}, true, {}}, 1},
        {"other text without the flag adds nothing", {{"a"}, false, {"Lyon"}}, 1},
    };
    grade.m_questionType = QT::POLL_QUESTION_SA;
    for (const Row &r : rows) {
        apply(grade, r.elements);
        EXPECT_EQ(grade.getCorrectAnswerCount(), r.count) << r.name;
    }
    // The response count is the sum over the buckets, 3 + 4 = 7, and does not depend on which
    // labels are correct.
    EXPECT_EQ(grade.getResponseCount(), 7);

    // Changing the type alone moves both counts to the target locations, across all graded
    // answers: 1 + 1 correct, 2 + 1 in total. The correct labels left from the last row no longer
    // matter.
    grade.m_questionType = QT::POLL_QUESTION_TARGET;
    EXPECT_EQ(grade.getCorrectAnswerCount(), 2);
    EXPECT_EQ(grade.getResponseCount(), 3);

    // Without tallies the counts that need them are 0, for target and short-answer questions
    // alike, so the pointer has to be checked on both paths.
    G noTallies(nullptr, nullptr, nullptr, nullptr);
    noTallies.m_questionType = QT::POLL_QUESTION_TARGET;
    EXPECT_EQ(noTallies.getCorrectAnswerCount(), 0);
    EXPECT_EQ(noTallies.getResponseCount(), 0);
    noTallies.m_questionType = QT::POLL_QUESTION_SA;
    EXPECT_EQ(noTallies.getResponseCount(), 0);
}

} // namespace
