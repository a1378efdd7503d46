// Filling the charts of each question type from the question's tallies.

#include <gtest/gtest.h>

#include "ChartViewRig.h"
#include "support/LogCapture.h"

using namespace chartviewtest;
using Q = clsQuestionTypes;
namespace K = VellChartKinds;

TEST(ChartViewFill, ReportsTheMainChartLayoutPerQuestionType)
{
    // Each type is paired with the layout that the view must announce for it. Group multiple
    // choice shares the vertical option bars, while formulas are laid out like numeric and short
    // answers.
    const std::pair<int, K::DISPLAY_t> cases[] = {
        {Q::POLL_QUESTION_MC, K::DISPLAY_VERTICAL},        {Q::POLL_QUESTION_GROUP_MC, K::DISPLAY_VERTICAL},
        {Q::POLL_QUESTION_NUMERIC, K::DISPLAY_HORIZONTAL}, {Q::POLL_QUESTION_SA, K::DISPLAY_HORIZONTAL},
        {Q::POLL_QUESTION_TARGET, K::DISPLAY_TARGET},      {Q::POLL_QUESTION_MA, K::DISPLAY_VERTICAL},
        {Q::POLL_QUESTION_STEM, K::DISPLAY_HORIZONTAL},
    };
    // A single view takes all the questions in turn, so a layout kept from the row before would be
    // caught wherever two neighbouring rows differ.
    ChartViewRig rig;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        auto q = record(c.first, {{"A", 1}});
        // A new spy per row, so that the count of 1 covers this question alone.
        QSignalSpy layout(rig.view, &clsVellChartView::on_chartTypeDisplayed);
        rig.view->handleQuestionData(q.get(), 0, false);
        ASSERT_EQ(layout.count(), 1);
        EXPECT_EQ(layout.at(0).at(0).value<K::DISPLAY_t>(), c.second);
    }
}

TEST(ChartViewFill, MultipleChoiceBucketsSetTheirOptionBars)
{
    ChartViewRig rig;
    // Each bucket tests one rule: "b" is matched to option B regardless of case, "F" lies outside
    // the five options, and the last is a letter beyond ASCII. The latter two are dropped with a
    // warning, so the sum is 1 + 3 = 4 and not 10.
    auto q = record(Q::POLL_QUESTION_MC, {{"b", 3}, {"F", 4}, {"A", 1}, {QString::fromUtf8("\xc3\xa4"), 2}});
    LogCapture log(LogCapture::Typed);
    rig.view->handleQuestionData(q.get(), 0, false);
    EXPECT_EQ(barsOf(rig.view->barChart()), (QStringList{"A:1", "B:3", "C:0", "D:0", "E:0"}));
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("ignoring")));
    EXPECT_EQ(rig.view->barChart()->valueSum(), 4) << "the percentage base is the sum of the bars";

    // A later fill re-values the same five bars.
    auto next = record(Q::POLL_QUESTION_MC, {{"E", 2}}, -1, {}, 4);
    rig.view->handleQuestionData(next.get(), 0, false);
    // Options absent from the new tallies fall back to 0; the earlier 1 and 3 must not linger on A
    // and B.
    EXPECT_EQ(barsOf(rig.view->barChart()), (QStringList{"A:0", "B:0", "C:0", "D:0", "E:2"}));
}

// The instructor's correct answer counts as one more correct answer only when
// no student bar already carries its text.
TEST(ChartViewFill, CorrectOtherAnswerCountsOnceByTheCaseRule)
{
    struct Case
    {
        bool caseSensitive;
        int expectedCorrect;
    };
    // The answer key is "Paris" and a student wrote "paris". When case is ignored the two match
    // and nothing is added, giving 0; when case matters no student bar carries the text, so the
    // key counts as 1.
    for (const Case &c : {Case{false, 0}, Case{true, 1}}) {
        SCOPED_TRACE(c.caseSensitive);
        ChartViewRig rig;
        auto q = record(Q::POLL_QUESTION_SA, {{"paris", 2}, {"rome", 1}});
        q->m_shortAnswerCaseSensitivity = c.caseSensitive ? 1 : 0;
        q->updateGradeInfoFromServerForResumedClass(true, {}, {QStringLiteral("Paris")});
        QSignalSpy counts(rig.view, &clsVellChartView::on_gradingChanged);
        rig.view->handleQuestionData(q.get(), 0, false);
        ASSERT_GE(counts.count(), 1);
        // The total is 2 + 1 = 3 responses in both cases, since the key is not a response.
        EXPECT_EQ(counts.at(0), (QList<QVariant>{3, c.expectedCorrect})) << "response count and correct bars";
        // In a poll the key gets its own bar with a count of 0 even when it matches a student's
        // answer. The quiz test below expects the opposite.
        EXPECT_EQ(barsOf(rig.view->barChart()), (QStringList{"paris:2", "rome:1", "Paris:0"}));
        EXPECT_TRUE(rig.view->barChart()->hasOther());
    }
}

TEST(ChartViewFill, QuizAnswerKeyEqualToAStudentAnswerFlagsThatBar)
{
    ChartViewRig rig(0, true);
    auto q = record(Q::POLL_QUESTION_SA, {{"paris", 2}, {"rome", 1}});
    q->m_isQuiz = true;
    q->updateGradeInfoFromServerForResumedClass(true, {}, {QStringLiteral("PARIS")});
    rig.view->handleQuestionData(q.get(), 0, false);
    clsVellBarChart *chart = rig.view->barChart();
    // Passing true also counts an other bar that has no answer yet, so 2 proves that no extra row
    // was added.
    ASSERT_EQ(chart->getBarCount(true), 2) << "no separate answer-key row";
    clsVellBarData *paris = chart->getBarData(0);
    // Compared in lower case because the test leaves open whether the merged bar carries the
    // student's spelling or the key's.
    EXPECT_EQ(paris->getLabel().toLower(), QStringLiteral("paris"));
    // Merging only flags the bar; the two student votes stay as they were.
    EXPECT_EQ(paris->m_count, 2);
    EXPECT_TRUE(paris->isOther());
    EXPECT_TRUE(paris->m_isQuiz);
    EXPECT_FALSE(chart->getBarData(1)->isOther());
}

TEST(ChartViewFill, QuizAnswerKeyWithoutTextIsNotShown)
{
    ChartViewRig rig(0, true);
    auto q = record(Q::POLL_QUESTION_SA, {{"paris", 2}});
    q->m_isQuiz = true;
    // A quiz without a key text gets no other bar, whereas a poll offers an empty one for the
    // instructor to fill.
    rig.view->handleQuestionData(q.get(), 0, false);
    EXPECT_EQ(barsOf(rig.view->barChart()), QStringList{"paris:2"});
    EXPECT_FALSE(rig.view->barChart()->hasOther());
}

TEST(ChartViewFill, ShortAnswerWithoutResponsesStillOffersTheOtherBar)
{
    ChartViewRig rig;
    // The third argument sets the response count to 0, and that decides: the "paris" bucket is not
    // drawn although it holds 2.
    auto q = record(Q::POLL_QUESTION_SA, {{"paris", 2}}, 0);
    rig.view->handleQuestionData(q.get(), 0, false);
    ASSERT_EQ(rig.view->barChart()->getBarCount(true), 1);
    EXPECT_TRUE(rig.view->barChart()->getBarData(0)->isOther());
    EXPECT_EQ(rig.view->barChart()->getBarCount(false), 0) << "an undefined other bar is not counted";

    // A poll still running cannot be graded: no other bar.
    auto running = record(Q::POLL_QUESTION_SA, {{"paris", 2}}, 0, {}, 5);
    // Set before the question is handled, since the state decides whether grading is allowed. The
    // other bar left by the closed poll has to disappear as well.
    running->setQuestionState(clsQuestionResults::STATE_RUNNING);
    rig.view->handleQuestionData(running.get(), 0, false);
    EXPECT_EQ(rig.view->barChart()->getBarCount(true), 0);
    EXPECT_FALSE(rig.view->barChart()->isGradingEnabled());
}

// The word list follows the fills while the word cloud is shown; a hidden one
// is rebuilt as it is shown.
TEST(ChartViewFill, ShortAnswerFillRebuildsTheWordListOfAShownWordCloud)
{
    ChartViewRig rig;
    auto q = record(Q::POLL_QUESTION_SA, {{"paris", 2}});
    // The word cloud logs this text when it is asked to rebuild, which makes it the sign of a
    // request.
    const QString asked = QStringLiteral("no exclusion list yet");
    {
        // Each step has its own capture, so that a message from one step cannot satisfy or spoil
        // the check of the next.
        LogCapture log;
        rig.view->handleQuestionData(q.get(), 0, false);
        // Updates are already accepted here, so it is being hidden, not the ignore flag, that
        // keeps the word cloud from being asked.
        EXPECT_FALSE(rig.view->isIgnoringWordDuruvUpdates());
        EXPECT_FALSE(log.anyContains(asked)) << "the hidden word cloud was asked to rebuild";
    }
    {
        LogCapture log;
        rig.view->handleSwitchChart(K::CHART_WORD_CLOUD, 0);
        EXPECT_TRUE(log.anyContains(asked)) << "the word cloud shown was not asked to rebuild";
    }
    LogCapture log;
    // The same question again, this time with the word cloud in view, so the fill itself must ask
    // for the rebuild.
    rig.view->handleQuestionData(q.get(), 0, false);
    EXPECT_TRUE(log.anyContains(asked)) << "the word cloud shown was not asked to rebuild";
}

TEST(ChartViewFill, NumericAnswersBecomeHorizontalBarsWithTheirOtherBar)
{
    ChartViewRig rig;
    auto q = record(Q::POLL_QUESTION_NUMERIC, {{"4", 2}, {"5.5", 1}});
    q->updateGradeInfoFromServerForResumedClass(false, {QStringLiteral("4")}, {});
    QSignalSpy counts(rig.view, &clsVellChartView::on_gradingChanged);
    QSignalSpy graded(rig.view, &clsVellChartView::on_gradedChange);
    rig.view->handleQuestionData(q.get(), 0, false);
    clsVellBarChart *chart = rig.view->barChart();
    EXPECT_EQ(chart->displayType(), K::DISPLAY_HORIZONTAL);
    EXPECT_EQ(chart->m_questionType, Q::POLL_QUESTION_NUMERIC);
    // Two answers plus the other bar, which comes last at index 2. The assertion guards the
    // lookups by index below.
    ASSERT_EQ(chart->getBarCount(true), 3);
    EXPECT_EQ(chart->getBarData(0)->getLabel(), QStringLiteral("4"));
    EXPECT_TRUE(chart->getBarData(0)->isCorrect());
    EXPECT_TRUE(chart->getBarData(2)->isOther());
    EXPECT_FALSE(chart->getBarData(2)->m_isQuiz);
    ASSERT_GE(counts.count(), 1);
    // Three responses, but one correct: the second value counts correct bars, not the two students
    // who answered 4.
    EXPECT_EQ(counts.at(0), (QList<QVariant>{3, 1}));
    // Handling the question reports the grading first and the fill reports it again, so the entry
    // of interest is the second.
    ASSERT_GE(graded.count(), 2);
    EXPECT_EQ(graded.at(1), (QList<QVariant>{true, 3, 0, true})) << "the fill reports the grading";
}

TEST(ChartViewFill, FormulaAnswersAreMatchedExactlyAndHaveNoOtherBar)
{
    ChartViewRig rig;
    // The two keys differ only in case and must stay separate bars; folding them as for short
    // answers would give a single bar of 3.
    auto q = record(Q::POLL_QUESTION_STEM, {{"x^2", 2}, {"X^2", 1}});
    rig.view->handleQuestionData(q.get(), 0, false);
    clsVellBarChart *chart = rig.view->barChart();
    EXPECT_EQ(barsOf(chart), (QStringList{"x^2:2", "X^2:1"}));
    EXPECT_FALSE(chart->hasOther());
    EXPECT_TRUE(chart->getBarData(0)->m_isLatex);
    EXPECT_EQ(chart->m_questionType, Q::POLL_QUESTION_STEM);
}

TEST(ChartViewFill, ConfidenceLevelsComeFirstThenOtherKeys)
{
    ChartViewRig rig;
    auto q = record(Q::POLL_QUESTION_MC, {{"A", 3}});
    ConfidenceRatingSummaryBody summary;
    summary.totalCount = 4;
    // "Unsure" is not one of the four standard levels, so it gets a bar of its own after them,
    // while levels nobody chose stay at 0. The sum is 2 + 1 + 1 = 4.
    summary.confidenceRatings = {
        {QStringLiteral("Confident"), 2}, {QStringLiteral("Unsure"), 1}, {QStringLiteral("Very confident"), 1}};
    q->saveConfidenceRatings(summary, ConfidenceRatings());
    rig.view->handleQuestionData(q.get(), 0, false);
    clsVellBarChart *chart = rig.view->confidenceChart();
    EXPECT_EQ(barsOf(chart),
              (QStringList{"Not confident:0", "Somewhat confident:0", "Confident:2", "Very confident:1", "Unsure:1"}));
    EXPECT_TRUE(chart->m_scrollBarEnabled);
    EXPECT_FALSE(chart->isGradingEnabled());
    EXPECT_EQ(chart->valueSum(), 4);

    // A quiz question leaves the confidence chart as it was.
    auto quiz = record(Q::POLL_QUESTION_MC, {{"A", 3}}, -1, {}, 8);
    quiz->m_isQuiz = true;
    ConfidenceRatingSummaryBody other;
    other.totalCount = 1;
    other.confidenceRatings = {{QStringLiteral("Confident"), 1}};
    // The quiz has ratings of its own, with one "Confident". The chart must still show 2 and keep
    // its five bars, so the ratings are skipped because it is a quiz and not for lack of data.
    quiz->saveConfidenceRatings(other, ConfidenceRatings());
    rig.view->handleQuestionData(quiz.get(), 0, false);
    EXPECT_EQ(chart->getBarData(QStringLiteral("Confident"))->m_count, 2);
    EXPECT_EQ(chart->getBarCount(true), 5);
}

TEST(ChartViewFill, TargetCountersBeforeAndAfterGrading)
{
    ChartViewRig rig(1);
    auto q = targetRecord();
    QSignalSpy counters(rig.view, &clsVellChartView::on_updatedCounts);
    QSignalSpy graded(rig.view, &clsVellChartView::on_gradedChange);
    rig.view->handleQuestionData(q.get(), 1, false);
    ASSERT_EQ(counters.count(), 1);
    EXPECT_EQ(counters.at(0), (QList<QVariant>{3, 1})) << "ungraded: responses, then correct";
    ASSERT_EQ(graded.count(), 2);
    // The third value is the instance of the view, 1 here; the numeric test, run in the main
    // window, gets 0 in that place.
    EXPECT_EQ(graded.at(1), (QList<QVariant>{false, 3, 1, false}));

    // A target question without responses must send zeros, otherwise the counters would go on
    // showing the 3 and 1 of the question before it.
    auto empty = record(Q::POLL_QUESTION_TARGET, {}, -1, {}, 4);
    rig.view->handleQuestionData(empty.get(), 1, false);
    ASSERT_EQ(counters.count(), 2);
    EXPECT_EQ(counters.at(1), (QList<QVariant>{0, 0}));
}
