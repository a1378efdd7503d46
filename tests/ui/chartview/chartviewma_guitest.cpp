// The charts of a multiple-answer question: overview, combinations and the
// graded overview with its accordion bodies.

#include <gtest/gtest.h>

#include "ChartViewRig.h"
#include "support/LogCapture.h"

using namespace chartviewtest;
using Q = clsQuestionTypes;
namespace K = VellChartKinds;

namespace {

// Students' option picks and the combinations they submitted: 16 students.
const Buckets kMaOptions{{"A", 9}, {"B", 11}, {"C", 7}, {"D", 1}, {"E", 1}};
// The counts add up to 4 + 1 + 2 + 3 + 5 + 1 = 16, the student count given to record(). A key is
// the option letters run together, "AC", while the charts label the same combination "A, C".
const Buckets kMaCombinations{{"AC", 4}, {"A", 1}, {"AB", 2}, {"BC", 3}, {"B", 5}, {"BDE", 1}};

// The defaulted combinations let a test vary only the correct options. The chart type is set here,
// before the record reaches handleQuestionData(), because the view picks its charts from it.
std::unique_ptr<clsQuestionResults> gradedMA(const QStringList &correct, const Buckets &combinations = kMaCombinations)
{
    auto q = record(Q::POLL_QUESTION_MA, kMaOptions, 16, combinations);
    // An empty list leaves the record without grading, so a caller can add grading of its own
    // afterwards.
    if (!correct.isEmpty())
        q->updateGradeInfoFromServerForResumedClass(false, correct, {});
    // Assigned after the grading call, so the field holds `correct` whatever that call did to it.
    q->m_correctAnswerLabels = correct;
    q->m_chartType = clsVellChartView::PREF_MA_GRADED_OVERVIEW;
    return q;
}

} // namespace

TEST(ChartViewMultipleAnswer, CombinationLabelsAndThePartiallyCorrectRule)
{
    EXPECT_EQ(clsVellChartView::maConvertToCommaSeparateResponse(QStringLiteral("ACD")), QStringLiteral("A, C, D"));
    EXPECT_EQ(clsVellChartView::maConvertToCommaSeparateResponse(QStringLiteral("B")), QStringLiteral("B"));
    EXPECT_EQ(clsVellChartView::maConvertToCommaSeparateResponse(QString()), QString());

    // The lower-case "a" is deliberate: "AB" has to match it through the upper-casing of the
    // options, since B is not a correct option.
    const QStringList correct{QStringLiteral("a"), QStringLiteral("C")};
    EXPECT_TRUE(clsVellChartView::isPartallyCorrectOnMA(QStringLiteral("AB"), correct)) << "options are upper-cased";
    EXPECT_TRUE(clsVellChartView::isPartallyCorrectOnMA(QStringLiteral("BC"), correct));
    // None of B, D and E is among A and C; a single shared option would be enough, as "BC" shows
    // through its C.
    EXPECT_FALSE(clsVellChartView::isPartallyCorrectOnMA(QStringLiteral("BDE"), correct));
    EXPECT_FALSE(clsVellChartView::isPartallyCorrectOnMA(QStringLiteral("ab"), correct)) << "the response is not";
    EXPECT_FALSE(clsVellChartView::isPartallyCorrectOnMA(QStringLiteral("AB"), QStringList()));
    // The overload for an already split response follows the same rule: B misses, C matches.
    EXPECT_TRUE(
        clsVellChartView::isPartallyCorrectOnMA(QStringList{QStringLiteral("B"), QStringLiteral("C")}, correct));
}

TEST(ChartViewMultipleAnswer, OverviewPercentagesAreSharesOfTheStudents)
{
    ChartViewRig rig;
    auto q = record(Q::POLL_QUESTION_MA, kMaOptions, 16, kMaCombinations);
    rig.view->handleQuestionData(q.get(), 0, false);
    EXPECT_EQ(barsOf(rig.view->barChart()), (QStringList{"A:9", "B:11", "C:7", "D:1", "E:1"}));
    // A student may pick several options, so the bars add up to 9 + 11 + 7 + 1 + 1 = 29. Dividing
    // by 16 makes option A 9/16, about 56 %; dividing by 29 would show only 31 %.
    EXPECT_EQ(rig.view->barChart()->valueSum(), 16) << "the response count, not the sum of the bars";
}

// The record is never graded here, so no combination may be coloured as right or wrong, whichever
// options it holds.
TEST(ChartViewMultipleAnswer, ResponseListShowsEveryCombinationAsNeutral)
{
    ChartViewRig rig;
    auto q = record(Q::POLL_QUESTION_MA, kMaOptions, 16, kMaCombinations);
    q->m_chartType = clsVellChartView::PREF_MA_RESPONSES;
    rig.view->handleQuestionData(q.get(), 0, false);
    clsVellBarChart *list = rig.view->maResponsesChart();
    EXPECT_EQ(rig.shown(), QStringList{"maResponses"});
    // One bar for each entry of kMaCombinations, not for each of the five options.
    EXPECT_EQ(list->getBarCount(true), 6);
    EXPECT_TRUE(list->hasBar(QStringLiteral("A, C")));
    EXPECT_TRUE(list->hasBar(QStringLiteral("B, D, E")));
    for (int i = 0; i < list->getBarCount(true); ++i)
        EXPECT_EQ(list->getBarData(i)->m_selection, clsVellBarData::SELECTION_NEUTRAL);
    EXPECT_FALSE(list->isGradingEnabled());
    EXPECT_TRUE(list->m_scrollBarEnabled);
    EXPECT_EQ(list->valueSum(), 16);
}

TEST(ChartViewMultipleAnswer, ScrollBarFromThreeCombinationsOrTwoWithConfidence)
{
    struct Case
    {
        Buckets combinations;
        bool confidence;
        bool scroll;
    };
    // Both sides of each limit: without confidence rating two combinations do not scroll and three
    // do; with it one does not and two do.
    const Case cases[] = {
        {{{"A", 1}, {"B", 1}, {"C", 1}}, false, true},
        {{{"A", 1}, {"B", 1}}, false, false},
        {{{"A", 1}, {"B", 1}}, true, true},
        {{{"A", 1}}, true, false},
    };
    for (const Case &c : cases) {
        // Gives each case its own number in a failure message: 30, 20, 21 and 10.
        SCOPED_TRACE(c.combinations.size() * 10 + c.confidence);
        ChartViewRig rig;
        // The option bucket and the student count stay the same in all cases, so only the
        // combinations and the confidence flag can change the result.
        auto q = record(Q::POLL_QUESTION_MA, {{"A", 1}}, 3, c.combinations);
        q->m_isConfidenceRatingEnabled = c.confidence;
        q->m_chartType = clsVellChartView::PREF_MA_RESPONSES;
        rig.view->handleQuestionData(q.get(), 0, false);
        EXPECT_EQ(rig.view->maResponsesChart()->m_scrollBarEnabled, c.scroll);
    }
}

// Correct options A and C: A, C is correct; A, A, B and B, C are partially
// correct; B and B, D, E are incorrect.
TEST(ChartViewMultipleAnswer, GradedOverviewClassesEveryCombination)
{
    ChartViewRig rig;
    auto q = gradedMA({QStringLiteral("A"), QStringLiteral("C")});
    // Attached before the question is handed over, because the closing reports checked at the end
    // are sent while the view fills its charts.
    QSignalSpy accordion(rig.view, &clsVellChartView::on_changedAccordionResponseVisibility);
    rig.view->handleQuestionData(q.get(), 0, false);
    clsVellChartView *v = rig.view;
    EXPECT_EQ(rig.shown(), (QStringList{"maCorrect", "maPartial", "maIncorrect"}));

    EXPECT_EQ(barsOf(v->maPartiallyCorrectResponsesChart()), (QStringList{"A:1", "A, B:2", "B, C:3"}));
    EXPECT_EQ(barsOf(v->maIncorrectResponsesChart()), (QStringList{"B:5", "B, D, E:1"}));
    ASSERT_EQ(v->maCorrectHeaderChart()->getBarCount(true), 1);
    // Only "AC" holds exactly the correct options, and 4 students submitted it.
    EXPECT_EQ(v->maCorrectHeaderChart()->getBarData(0)->m_count, 4);
    EXPECT_EQ(v->maCorrectHeaderChart()->getBarData(0)->m_selection, clsVellBarData::SELECTION_CORRECT);
    // A header sums the students of its body's bars, not the bars: 1 + 2 + 3 = 6 here, and 5 + 1 =
    // 6 for the incorrect ones.
    EXPECT_EQ(barsOf(v->maPartiallyCorrectHeaderChart()), QStringList{"Partially Correct:6"});
    EXPECT_EQ(barsOf(v->maIncorrectHeaderChart()), QStringList{"Incorrect:6"});
    EXPECT_EQ(v->maPartiallyCorrectHeaderChart()->getBarData(0)->m_selection,
              clsVellBarData::SELECTION_PARTIALLY_CORRECT);
    EXPECT_EQ(v->maCorrectHeaderChart()->correctAnswerList(), (QStringList{"A", "C"}));
    EXPECT_FALSE(v->maCorrectHeaderChart()->m_showCorrectBadge);
    EXPECT_TRUE(v->maPartiallyCorrectHeaderChart()->m_showAccordion);

    // Every header divides by the 16 students of the list, so they add up to 100 %.
    EXPECT_EQ(v->maValueSum(), 16);
    for (clsVellBarChart *chart :
         {v->maCorrectHeaderChart(), v->maPartiallyCorrectHeaderChart(), v->maIncorrectHeaderChart(),
          v->maPartiallyCorrectResponsesChart(), v->maIncorrectResponsesChart()})
        EXPECT_EQ(chart->valueSum(), 16);
    // The bodies already hold their bars but still count as stale; the flag of a body is cleared
    // when its accordion opens.
    EXPECT_TRUE(v->isMAPartiallyCorrectResponsesStale());
    EXPECT_TRUE(v->isMAIncorrectResponsesStale());

    // Both bodies were closed with a report of the height they gave back.
    ASSERT_FALSE(accordion.isEmpty());
    // The number of reports is left open; each one must say closed, with no expanded bars.
    for (const QList<QVariant> &report : accordion) {
        EXPECT_FALSE(report.at(0).toBool());
        EXPECT_EQ(report.at(1).toInt(), 0);
    }
}

TEST(ChartViewMultipleAnswer, WithoutMarkedOptionsEveryCombinationIsIncorrect)
{
    ChartViewRig rig;
    // The empty list makes the helper skip its own grading call. The Z graded below occurs in none
    // of the six combinations, so nothing can match it.
    auto q = gradedMA({});
    // Graded elsewhere: the record has grading but no options marked here.
    q->updateGradeInfoFromServerForResumedClass(false, {QStringLiteral("Z")}, {});
    rig.view->handleQuestionData(q.get(), 0, false);
    clsVellChartView *v = rig.view;
    // The header keeps its bar at a count of 0, so reading bar 0 is valid even when nobody was
    // correct.
    EXPECT_EQ(v->maCorrectHeaderChart()->getBarData(0)->m_count, 0);
    EXPECT_EQ(barsOf(v->maPartiallyCorrectHeaderChart()), QStringList{"Partially Correct:0"});
    EXPECT_EQ(barsOf(v->maIncorrectHeaderChart()), QStringList{"Incorrect:16"});
    EXPECT_EQ(v->maIncorrectResponsesChart()->getBarCount(true), 6);
    // A header with an empty body has its grading switched off, while the incorrect one, with six
    // combinations below it, keeps it.
    EXPECT_FALSE(v->maPartiallyCorrectHeaderChart()->isGradingEnabled()) << "nothing to open";
    EXPECT_TRUE(v->maIncorrectHeaderChart()->isGradingEnabled());
}

TEST(ChartViewMultipleAnswer, AccordionBodySortRefillsFromTheAnswerData)
{
    ChartViewRig rig;
    auto q = gradedMA({QStringLiteral("A"), QStringLiteral("C")});
    rig.view->handleQuestionData(q.get(), 0, false);
    clsVellBarChart *partial = rig.view->maPartiallyCorrectResponsesChart();
    clsVellBarChart *incorrect = rig.view->maIncorrectResponsesChart();
    // Objects given to deleteLater() go only when their deferred-delete event is delivered, and no
    // event loop runs here. Delivering it now clears what the first fill left pending before the
    // sort refills the charts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Emitting the signal by hand runs the view's refill without the chart's own button, which is
    // what stores the order in the chart. The checks therefore look at which bars are there and
    // not at their sequence.
    emit partial->on_sortOrderChanged(clsQuestionGrade::SORT_COUNT_DESCENDING);
    EXPECT_EQ(barsOf(partial).size(), 3);
    for (const QString &label : {QStringLiteral("A"), QStringLiteral("A, B"), QStringLiteral("B, C")})
        EXPECT_TRUE(partial->hasBar(label)) << label.toStdString();
    // The refill creates the bars anew from the record, so it has to class them again; a neutral
    // bar here would mean that step was lost.
    for (int i = 0; i < partial->getBarCount(true); ++i)
        EXPECT_EQ(partial->getBarData(i)->m_selection, clsVellBarData::SELECTION_PARTIALLY_CORRECT);

    emit incorrect->on_sortOrderChanged(clsQuestionGrade::SORT_COUNT_DESCENDING);
    EXPECT_EQ(incorrect->getBarCount(true), 2);
    EXPECT_TRUE(incorrect->hasBar(QStringLiteral("B, D, E")));
    EXPECT_EQ(incorrect->getBarData(0)->m_selection, clsVellBarData::SELECTION_INCORRECT);
}

TEST(ChartViewMultipleAnswer, MissingQuestionIsLoggedAndChangesNothing)
{
    // No question is handed to the view, so the sort request finds nothing to refill from. It must
    // end in a critical log entry and leave the chart empty.
    ChartViewRig rig;
    LogCapture log(LogCapture::Typed);
    emit rig.view->maPartiallyCorrectResponsesChart()->on_sortOrderChanged(clsQuestionGrade::SORT_COUNT_DESCENDING);
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("unexpected null")));
    EXPECT_EQ(rig.view->maPartiallyCorrectResponsesChart()->getBarCount(true), 0);
}
