// Word-cloud cache and filter, accordions, target grading, sorting and the
// quiz empty view of the chart view.

#include <gtest/gtest.h>

#include "ChartViewRig.h"
#include "data/clsPollingResults.h"
#include "data/clsVellTargetGradingArea.h"
#include "data/clsWordDuruvInput.h"
#include "support/LogCapture.h"

using namespace chartviewtest;
using Q = clsQuestionTypes;
namespace K = VellChartKinds;

namespace {

// A graded multiple-answer question on its graded overview: options A and C
// correct, two partially correct and one incorrect combination.
std::unique_ptr<clsQuestionResults> accordionQuestion()
{
    // The option counts follow from the combinations: A is in AC, A and AB, which makes 3; B is in
    // AB once and alone twice, also 3; C is in AC only. The combinations add up to the 5 students.
    auto q = record(Q::POLL_QUESTION_MA, {{"A", 3}, {"B", 3}, {"C", 1}}, 5, {{"AC", 1}, {"A", 1}, {"AB", 1}, {"B", 2}});
    q->updateGradeInfoFromServerForResumedClass(false, {QStringLiteral("A"), QStringLiteral("C")}, {});
    // With A and C correct, AC is correct, A and AB are partially correct and B is incorrect. The
    // bodies so hold two bars and one bar, which lets the tests tell them apart by count.
    q->m_correctAnswerLabels = {QStringLiteral("A"), QStringLiteral("C")};
    q->m_chartType = clsVellChartView::PREF_MA_GRADED_OVERVIEW;
    return q;
}

} // namespace

TEST(ChartViewAccordion, OpeningOneBodyClosesTheOther)
{
    ChartViewRig rig;
    auto q = accordionQuestion();
    rig.view->handleQuestionData(q.get(), 0, false);
    clsVellChartView *v = rig.view;
    // The bodies are filled by now, but their bars count only while one of them is open.
    EXPECT_EQ(v->numOfBarsIfAccordionExpanded(), 0);

    QSignalSpy visibility(v, &clsVellChartView::on_changedAccordionResponseVisibility);
    // The header's signal is emitted directly, as if its accordion had been clicked; the view does
    // the opening.
    emit v->maPartiallyCorrectHeaderChart()->on_accordionOpen();
    EXPECT_TRUE(rig.shown().contains(QStringLiteral("maPartialBody")));
    EXPECT_FALSE(v->isMAPartiallyCorrectResponsesStale());
    EXPECT_EQ(v->numOfBarsIfAccordionExpanded(), 2);
    ASSERT_EQ(visibility.count(), 1);
    // The arguments are whether a body is open, how many bars it shows and the height given back.
    // Nothing was closed, so the height is 0.
    EXPECT_EQ(visibility.at(0), (QList<QVariant>{true, 2, 0}));

    // Emitting the signal by hand does not go through the header's own click, so its bar is marked
    // open here. The later check then proves that the view closes it again.
    v->maPartiallyCorrectHeaderChart()->getBarData(0)->m_accordionClosed = false;
    emit v->maIncorrectHeaderChart()->on_accordionOpen();
    EXPECT_FALSE(rig.shown().contains(QStringLiteral("maPartialBody")));
    EXPECT_TRUE(rig.shown().contains(QStringLiteral("maIncorrectBody")));
    EXPECT_TRUE(v->maPartiallyCorrectHeaderChart()->getBarData(0)->m_accordionClosed);
    ASSERT_EQ(visibility.count(), 2) << "one report for the switch of bodies";
    // The single report describes the body now open, with its one bar "B". The partially correct
    // body closed by the switch gets no report and no height of its own.
    EXPECT_EQ(visibility.at(1), (QList<QVariant>{true, 1, 0}));
    EXPECT_EQ(v->numOfBarsIfAccordionExpanded(), 1);
    EXPECT_TRUE(v->isMAAccordionOpen());
}

TEST(ChartViewAccordion, ClosingGivesBackTheBodysHeight)
{
    ChartViewRig rig;
    auto q = accordionQuestion();
    rig.view->handleQuestionData(q.get(), 0, false);
    clsVellChartView *v = rig.view;
    emit v->maIncorrectHeaderChart()->on_accordionOpen();
    // Lets the pending layout work run, so that the opened body has its real size when the height
    // is read.
    QCoreApplication::processEvents();
    // Read while the body is still open; this is the value the closing report has to carry.
    const int height = v->maIncorrectResponsesChart()->frameGeometry().height();
    ASSERT_GT(height, 0);
    // Created after the opening, so the only report it can count is that of the closing.
    QSignalSpy visibility(v, &clsVellChartView::on_changedAccordionResponseVisibility);
    emit v->maIncorrectHeaderChart()->on_accordionClosed();
    ASSERT_EQ(visibility.count(), 1);
    EXPECT_EQ(visibility.at(0), (QList<QVariant>{false, 0, height}));
    EXPECT_FALSE(v->isMAAccordionOpen());
    EXPECT_EQ(v->numOfBarsIfAccordionExpanded(), 0);
}

// A body can also be left without a click on its header, by a switch of chart or of question. Both
// ways must bring the expanded bar count back to 0, or it would go on counting bars that are no
// longer shown.
TEST(ChartViewAccordion, LeavingTheChartsClosesAnOpenBody)
{
    ChartViewRig rig;
    auto q = accordionQuestion();
    rig.view->handleQuestionData(q.get(), 0, false);
    emit rig.view->maPartiallyCorrectHeaderChart()->on_accordionOpen();
    QSignalSpy visibility(rig.view, &clsVellChartView::on_changedAccordionResponseVisibility);
    rig.view->handleSwitchChart(K::CHART_BAR, 0);
    EXPECT_EQ(rig.shown(), QStringList{"bar"});
    ASSERT_FALSE(visibility.isEmpty());
    // Only the first report is examined: leaving the charts has to announce the closing, however
    // many reports follow.
    EXPECT_FALSE(visibility.at(0).at(0).toBool());
    EXPECT_FALSE(rig.view->isMAAccordionOpen());

    auto sa = record(Q::POLL_QUESTION_SA, {{"x", 1}}, -1, {}, 9);
    rig.view->handleQuestionData(sa.get(), 0, false);
    EXPECT_EQ(rig.view->numOfBarsIfAccordionExpanded(), 0);
}

TEST(ChartViewAccordion, OverviewButtonOfTheResponseListIsRelayed)
{
    ChartViewRig rig;
    QSignalSpy overview(rig.view, &clsVellChartView::on_resultsOverviewClicked);
    // The flag is passed as true and read back from the view's signal, which shows that the
    // argument is relayed and not just the click.
    emit rig.view->maResponsesChart()->on_resultsOverviewClicked(true);
    ASSERT_EQ(overview.count(), 1);
    EXPECT_TRUE(overview.at(0).at(0).toBool());
}

// Late word-cloud results of the question being left never reach a question.
TEST(ChartViewWordDuruv, ResultsAfterASelectionChangeAreNotStored)
{
    ChartViewRig rig;
    auto q = record(Q::POLL_QUESTION_SA, {{"blue sky", 2}});
    rig.view->handleQuestionData(q.get(), 0, false);
    // Guards the test's starting point: with a question selected, word-cloud results are accepted,
    // so the refusal below comes from handleSelectionAboutToChange() alone.
    ASSERT_FALSE(rig.view->isIgnoringWordDuruvUpdates());

    rig.view->handleSelectionAboutToChange();
    clsWordDuruvInput list;
    // The record is still alive and still the last one shown, so without the ignoring both results
    // would be written into it.
    emit rig.view->wordDuruv()->on_wordListRebuilt(list, true);
    emit rig.view->wordDuruv()->on_svgReceived(QByteArray("png"), 2);
    EXPECT_FALSE(q->m_isWordListRebuilt);
    EXPECT_TRUE(q->m_wordDuruvSvg.isEmpty());

    // Choosing the word cloud ends the ignoring. The same two signals now reach the record, this
    // time with the filter flag false, and that value is what gets stored.
    rig.view->handleSwitchChart(K::CHART_WORD_CLOUD, 0);
    emit rig.view->wordDuruv()->on_wordListRebuilt(list, false);
    emit rig.view->wordDuruv()->on_svgReceived(QByteArray("png"), 2);
    EXPECT_TRUE(q->m_isWordListRebuilt);
    EXPECT_FALSE(q->m_wordDuruvWithFilter);
    // The bytes are kept exactly as received; they need not form a real picture for this test.
    EXPECT_EQ(q->m_wordDuruvSvg, QByteArray("png"));
    EXPECT_EQ(q->m_numberOfWordsDropped, 2);
}

TEST(ChartViewWordDuruv, FilterTogglesAndRebuildsEachTime)
{
    ChartViewRig rig;
    auto q = record(Q::POLL_QUESTION_SA, {{"blue sky", 2}});
    rig.view->handleQuestionData(q.get(), 0, false);
    // Fixes the starting side, so that the two toggles go from false to true and back to false
    // whatever the default is.
    rig.view->wordDuruv()->m_filter = false;
    EXPECT_FALSE(rig.view->isWordDuruvFiltered());
    LogCapture log;
    // The return value is the new state of the filter, not the one before the toggle.
    EXPECT_TRUE(rig.view->toggleWordDuruvFilter());
    EXPECT_TRUE(rig.view->isWordDuruvFiltered());
    EXPECT_FALSE(rig.view->toggleWordDuruvFilter());
    EXPECT_FALSE(q->m_wordDuruvWithFilter);
    // Rebuilds are counted by their log line. The capture began after the question was shown, so
    // the first fill is not among them, and two toggles must give exactly two.
    int rebuilds = 0;
    for (const QString &line : log.lines())
        rebuilds += line.contains(QStringLiteral("new count:")) ? 1 : 0;
    EXPECT_EQ(rebuilds, 2);

    auto mc = record(Q::POLL_QUESTION_MC, {{"A", 1}}, -1, {}, 5);
    rig.view->handleQuestionData(mc.get(), 0, false);
    EXPECT_FALSE(rig.view->isWordDuruvFiltered()) << "only short answers have a word cloud";
}

TEST(ChartViewWordDuruv, RefreshButtonFollowsThePollOnlyForShortAnswers)
{
    ChartViewRig rig;
    auto q = record(Q::POLL_QUESTION_SA, {{"blue", 2}});
    rig.view->handleQuestionData(q.get(), 0, false);
    rig.view->handleSwitchChart(K::CHART_WORD_CLOUD, 0);
    rig.view->handleEnableWordDuruvRefresh(true);
    // isHidden() reads the button's own hidden state, so the check does not depend on whether its
    // parent window is on the screen.
    EXPECT_FALSE(rig.view->wordDuruv()->refreshButton()->isHidden());
    rig.view->handleEnableWordDuruvRefresh(false);
    EXPECT_TRUE(rig.view->wordDuruv()->refreshButton()->isHidden());

    auto numeric = record(Q::POLL_QUESTION_NUMERIC, {{"4", 2}}, -1, {}, 5);
    rig.view->handleQuestionData(numeric.get(), 0, false);
    // The button was hidden by the last request for the short answer; asking for it on a numeric
    // question must leave it so.
    rig.view->handleEnableWordDuruvRefresh(true);
    EXPECT_TRUE(rig.view->wordDuruv()->refreshButton()->isHidden());
}

TEST(ChartViewTarget, ClickStartsGradingOfTheShownQuestion)
{
    ChartViewRig rig;
    // Collects the pointers themselves, so the final comparison proves both that there was one
    // start and that it named this very record.
    QList<clsQuestionResults *> started;
    QObject::connect(rig.view, &clsVellChartView::on_targetQuestionStart,
                     [&started](clsQuestionResults *question) { started << question; });
    // No question has been shown yet, so the click must not send a start with a null record.
    emit rig.view->targetViewer()->on_clicked();
    EXPECT_TRUE(started.isEmpty()) << "nothing to grade yet";
    auto q = targetRecord();
    rig.view->handleQuestionData(q.get(), 0, false);
    emit rig.view->targetViewer()->on_clicked();
    EXPECT_EQ(started, QList<clsQuestionResults *>{q.get()});
}

TEST(ChartViewTarget, GradingOutcomeUpdatesTheCounters)
{
    ChartViewRig rig(1);
    auto q = targetRecord();
    // The question is handed over with 1, yet both on_gradedChange reports below carry 0 in third
    // place.
    rig.view->handleQuestionData(q.get(), 1, false);

    QSignalSpy counters(rig.view, &clsVellChartView::on_updatedCounts);
    QSignalSpy graded(rig.view, &clsVellChartView::on_gradedChange);
    rig.view->handleTargetGradingChanged();
    ASSERT_EQ(counters.count(), 1);
    EXPECT_EQ(counters.at(0), (QList<QVariant>{3, 1}));
    EXPECT_EQ(graded.at(0), (QList<QVariant>{false, 3, 0, false}));

    // Declared after the rig, so it is destroyed before the pane it was given.
    clsVellTargetGradingArea area(&rig.pane, QRect(0, 0, 10, 10));
    area.setAPIRect(QRectF(500, 500, 1, 1));
    q->updateTargetGradeInfoForResumedClass(&area);
    // Without grading the second call would only repeat the first, so the test stops here if the
    // record did not take it.
    ASSERT_TRUE(q->hasGrading());
    rig.view->handleTargetGradingChanged();
    ASSERT_EQ(counters.count(), 2);
    // 1 correct and 2 incorrect make up the 3 that on_gradedChange carries both before and after
    // the grading.
    EXPECT_EQ(counters.at(1), (QList<QVariant>{1, 2})) << "graded: correct, then incorrect";
    EXPECT_EQ(graded.at(1), (QList<QVariant>{true, 3, 0, false})) << "always as the main window";
    EXPECT_EQ(rig.view->targetViewer()->getTargetAreaCount(), 1);
}

TEST(ChartViewSort, RefillsTheSortedChartOrLogs)
{
    ChartViewRig rig;
    auto mc = record(Q::POLL_QUESTION_MC, {{"A", 1}});
    rig.view->handleQuestionData(mc.get(), 0, false);
    LogCapture log;
    // A multiple-choice chart is not refilled by a sort request; the view only logs that it made
    // no update.
    emit rig.view->barChart()->on_sortOrderChanged(clsQuestionGrade::SORT_COUNT_DESCENDING);
    EXPECT_TRUE(log.anyContains(QStringLiteral("no update, sort not supported")));

    auto sa = record(Q::POLL_QUESTION_SA, {{"blue", 1}, {"red", 3}}, -1, {}, 4);
    rig.view->handleQuestionData(sa.get(), 0, false);
    // The first fill keeps the order of the record, with "blue" at 1 ahead of "red" at 3, so the
    // swap below can only come from the sort.
    ASSERT_EQ(rig.view->barChart()->getBarData(0)->getLabel(), QStringLiteral("blue"));
    // The chart's sort buttons store the order in the chart before they report it.
    rig.view->barChart()->sortByVotesButton()->click();
    // Lets anything the click has queued finish before the order of the bars is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.view->barChart()->getBarData(0)->getLabel(), QStringLiteral("red"));
}

// The view goes by the number the chart reports: at 0 a quiz gives way to the placeholder while an
// ordinary poll keeps its empty chart.
TEST(ChartViewQuizEmpty, BarCountDecidesBetweenChartAndPlaceholderForQuizzes)
{
    struct Case
    {
        bool quiz;
        QStringList shownAtZero;
    };
    for (const Case &c : {Case{true, {"empty"}}, Case{false, {"bar"}}}) {
        SCOPED_TRACE(c.quiz);
        ChartViewRig rig(0, true);
        auto q = record(Q::POLL_QUESTION_SA, {{"blue", 1}});
        // Set before the question is handed over, since the view reads the record from then on.
        q->m_isQuiz = c.quiz;
        rig.view->handleQuestionData(q.get(), 0, false);
        ASSERT_EQ(rig.shown(), QStringList{"bar"});
        // The chart still holds its "blue" bar; only the reported 0 drives the switch, and the 2
        // reported next brings the chart back.
        emit rig.view->barChart()->on_barCountUpdated(0);
        EXPECT_EQ(rig.shown(), c.shownAtZero);
        emit rig.view->barChart()->on_barCountUpdated(2);
        EXPECT_EQ(rig.shown(), QStringList{"bar"});
    }
}

TEST(ChartViewForwarding, NavigationAndCaseSensitivityReachTheMainChart)
{
    ChartViewRig rig;
    // Both values are sent, so a chart that merely kept its default would fail one of the two
    // checks.
    rig.view->updateCaseSensitivity(true);
    EXPECT_TRUE(rig.view->barChart()->isShortAnswerCaseSensitive());
    rig.view->updateCaseSensitivity(false);
    EXPECT_FALSE(rig.view->barChart()->isShortAnswerCaseSensitive());

    auto q = record(Q::POLL_QUESTION_SA, {{"blue", 1}, {"red", 3}});
    rig.view->handleQuestionData(q.get(), 0, false);
    // No response is highlighted at first, which is index -1, so the first step forward lands on
    // bar 0.
    ASSERT_EQ(rig.view->barChart()->getCurrentBarIndex(), -1);
    rig.view->handleHilightNextResponseOnResultsChart();
    EXPECT_EQ(rig.view->barChart()->getCurrentBarIndex(), 0);
    // A step forward and one back cancel out: with two bars the index goes from 0 to 1 and returns
    // to 0.
    rig.view->handleHilightNextResponseOnResultsChart();
    rig.view->handleHilightPreviousResponseOnResultsChart();
    EXPECT_EQ(rig.view->barChart()->getCurrentBarIndex(), 0);
}
