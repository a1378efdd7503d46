// The chart view's structure, the chart it picks for each question and the
// view preference it records.

#include <gtest/gtest.h>

#include "ChartViewRig.h"
#include "support/LogCapture.h"

#include <QLayout>

using namespace chartviewtest;
using Q = clsQuestionTypes;
namespace K = VellChartKinds;

namespace {

// Reads back the preference that the view writes into the question. Returning a plain int lets
// EXPECT_EQ compare it with the PREF_ constants as well as with a marker value such as 77.
int prefOf(const clsQuestionResults &q)
{
    return q.m_chartType;
}

} // namespace

TEST(ChartViewStructure, StacksEveryChartInOrderAndStartsOnTheOptionBars)
{
    // The second argument makes the rig supply the feedback and answer-key panels. Both take up
    // layout slots, so the list below needs them.
    ChartViewRig rig(0, true);
    clsVellChartView *v = rig.view;
    QLayout *layout = v->chartLayout();
    // The order here is the slot order in the layout, compared by pointer. A chart added to the
    // view needs its entry at the same position, not just at the end.
    const QList<QWidget *> expected{v->barChart(),
                                    v->emptyView(),
                                    v->maCorrectHeaderChart(),
                                    v->maPartiallyCorrectHeaderChart(),
                                    v->maPartiallyCorrectResponsesChart(),
                                    v->maIncorrectHeaderChart(),
                                    v->maIncorrectResponsesChart(),
                                    v->maResponsesChart(),
                                    v->confidenceChart(),
                                    v->wordDuruv(),
                                    v->targetViewer(),
                                    rig.feedback,
                                    rig.answerKey};
    // This has to be fatal: itemAt() returns null past the last slot, and the loop below
    // dereferences its result.
    ASSERT_EQ(layout->count(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(layout->itemAt(i)->widget(), expected[i]) << "layout slot " << i;
    EXPECT_EQ(layout->contentsMargins(), clsVellChartView::MARGIN_NONE);
    EXPECT_EQ(layout->spacing(), 0);

    // Until the first switch only the main chart and the empty view are left visible.
    EXPECT_EQ(rig.shown(), (QStringList{"bar", "empty"}));
    // The option bars exist with a count of 0 before any question arrives. barsOf() gives each bar
    // as label:count, in chart order.
    EXPECT_EQ(barsOf(v->barChart()), (QStringList{"A:0", "B:0", "C:0", "D:0", "E:0"}));
    EXPECT_EQ(v->barChart()->displayType(), K::DISPLAY_VERTICAL);
    EXPECT_EQ(barsOf(v->confidenceChart()),
              (QStringList{"Not confident:0", "Somewhat confident:0", "Confident:0", "Very confident:0"}));
    EXPECT_EQ(v->confidenceChart()->responseType(), clsVellBarChart::RESPONSE_CONFIDENCE);
    for (clsVellBarChart *header :
         {v->maCorrectHeaderChart(), v->maPartiallyCorrectHeaderChart(), v->maIncorrectHeaderChart()}) {
        EXPECT_EQ(header->maximumHeight(), clsVellChartView::MA_HEADER_CHART_MAX_HEIGHT);
        EXPECT_EQ(header->displayType(), K::DISPLAY_HORIZONTAL);
        EXPECT_EQ(header->m_questionType, Q::POLL_QUESTION_MA);
    }
    // Word-cloud updates are held off at the start. The flag drops once a short-answer question
    // has been handled, as the word-cloud tests check.
    EXPECT_TRUE(v->isIgnoringWordDuruvUpdates());
    EXPECT_EQ(v->chartDisplayed(), K::CHART_BAR);
}

// Covers ownership. A widget put in a layout becomes a child of the layout's widget, and Qt
// deletes children with their parent, so the two panels survive only if they have left that parent
// before the view's children are destroyed.
TEST(ChartViewStructure, QuizPanelsStayThePanesWhenTheViewGoes)
{
    ToolbarRig toolbars;
    TestPane pane(0);
    auto *feedback = new clsVellQuizFeedback(nullptr, false);
    auto *answerKey = new clsVellQuizAnswerKey(nullptr);
    // A QPointer turns null when its object is destroyed, so it can be tested after the delete,
    // where a raw pointer would tell nothing.
    QPointer<clsVellQuizFeedback> feedbackAlive(feedback);
    QPointer<clsVellQuizAnswerKey> answerKeyAlive(answerKey);
    QPointer<clsVellBarChart> mainChart;
    {
        auto *view = new clsVellChartView(&pane, feedback, answerKey);
        mainChart = view->barChart();
        delete view;
    }
    // No event loop runs here, so anything released through deleteLater() would still be alive.
    // Delivering the deferred deletes first makes a panel that was merely scheduled for deletion
    // count as lost too.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(feedbackAlive);
    EXPECT_TRUE(answerKeyAlive);
    EXPECT_FALSE(mainChart) << "the view's own charts go with it";
    // The panels were created without a parent and outlived the view, so the test frees them
    // itself.
    delete feedback;
    delete answerKey;
}

TEST(ChartViewStructure, InstanceComesFromTheEnclosingPane)
{
    ToolbarRig toolbars;
    TestPane pane(2);
    // The frame sits between pane and view, so looking at the direct parent alone would not find
    // the instance. Declared after the pane, it is also destroyed first and leaves its parent
    // before the pane deletes its children.
    QWidget frame(&pane);
    auto *view = new clsVellChartView(&frame, nullptr, nullptr);
    EXPECT_EQ(view->getInstance(), 2);

    // The capture starts before the orphan is built, so the message is caught whether the
    // constructor or getInstance() logs it. Without a pane the instance falls back to 0, the main
    // window's number.
    LogCapture log(LogCapture::Typed);
    auto *orphan = new clsVellChartView(nullptr, nullptr, nullptr);
    EXPECT_EQ(orphan->getInstance(), 0);
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("unexpected null")));
    delete view;
    delete orphan;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(ChartViewSelection, NullQuestionChangesNothing)
{
    ChartViewRig rig;
    // A real question comes first so that there is a current one to keep; otherwise question()
    // could not show that the null call left it alone.
    auto q = record(Q::POLL_QUESTION_NUMERIC, {{"4", 2}});
    rig.view->handleQuestionData(q.get(), 0, false);
    LogCapture log(LogCapture::Typed);
    // Created after the first call, so a count of 0 speaks for the null call alone.
    QSignalSpy graded(rig.view, &clsVellChartView::on_gradedChange);
    rig.view->handleQuestionData(nullptr, 0, false);
    EXPECT_EQ(rig.view->question(), q.get());
    EXPECT_EQ(graded.count(), 0);
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("handleQuestionData")));
}

// A quiz numeric or short-answer question with nothing to show gets the empty
// view, and its preference goes back to the chart even from a compare window.
TEST(ChartViewSelection, EmptyQuizQuestionShowsThePlaceholderAndResetsThePreference)
{
    for (int type : {int(Q::POLL_QUESTION_NUMERIC), int(Q::POLL_QUESTION_SA)}) {
        SCOPED_TRACE(type);
        ChartViewRig rig(1, true);
        auto q = record(type, {});
        q->m_isQuiz = true;
        // Starting from another preference makes the reset to the bar chart visible.
        q->m_chartType = clsVellChartView::PREF_QUIZ_ANSWER_KEY;
        rig.view->handleQuestionData(q.get(), 1, false);
        // Asks for the bars explicitly: the placeholder must still stand in for them. The rig is
        // instance 1, whose own bar switches record nothing, so the PREF_BAR_CHART expected below
        // has to come from the handling of the empty question.
        rig.view->handleSwitchChart(K::CHART_BAR, 0);
        EXPECT_EQ(rig.shown(), QStringList{"empty"});
        EXPECT_EQ(prefOf(*q), clsVellChartView::PREF_BAR_CHART);
    }
}

TEST(ChartViewSelection, QuizQuestionWithAnswersOrAnswerKeyShowsTheChart)
{
    ChartViewRig rig(0, true);
    auto q = record(Q::POLL_QUESTION_SA, {{"paris", 2}});
    q->m_isQuiz = true;
    rig.view->handleQuestionData(q.get(), 0, false);
    EXPECT_EQ(rig.shown(), QStringList{"bar"});

    // No student answers at all here. The answer key "Paris" set below is enough for the chart to
    // be chosen over the empty view.
    auto keyOnly = record(Q::POLL_QUESTION_SA, {}, -1, {}, 4);
    keyOnly->m_isQuiz = true;
    keyOnly->updateGradeInfoFromServerForResumedClass(true, {}, {QStringLiteral("Paris")});
    // Moves away from the bars first, so that finding them afterwards proves that the second
    // question brought them back.
    rig.view->handleSwitchChart(K::CHART_WORD_CLOUD, 0);
    rig.view->handleQuestionData(keyOnly.get(), 0, false);
    EXPECT_EQ(rig.shown(), QStringList{"bar"});
}

TEST(ChartViewSelection, SwitchToAVisibleChartOnlyRecordsTheRequest)
{
    ChartViewRig rig;
    auto q = record(Q::POLL_QUESTION_MC, {{"A", 1}});
    rig.view->handleQuestionData(q.get(), 0, false);
    ASSERT_EQ(rig.shown(), QStringList{"bar"});

    QSignalSpy displayed(rig.view, &clsVellChartView::on_chartDisplayed);
    QSignalSpy wordCloud(rig.view, &clsVellChartView::on_wordDuruvDisplayed);
    // Confidence hides the bars and the next line brings them back, so both are real changes. The
    // third request, further down, finds the bars already visible. Over the three calls
    // on_chartDisplayed counts 1, 2, 3 while on_wordDuruvDisplayed counts 1, 2, 2.
    rig.view->handleSwitchChart(K::CHART_CONFIDENCE, 0);
    rig.view->handleSwitchChart(K::CHART_BAR, 0);
    EXPECT_EQ(rig.shown(), QStringList{"bar"});
    ASSERT_EQ(wordCloud.count(), 2) << "one from each switch that changed the chart";

    rig.view->handleSwitchChart(K::CHART_BAR, 0);
    EXPECT_EQ(displayed.count(), 3);
    EXPECT_EQ(displayed.last().at(0).value<K::CHART_t>(), K::CHART_BAR);
    EXPECT_EQ(wordCloud.count(), 2) << "an ignored switch sends no word-cloud report";
    EXPECT_EQ(rig.view->chartDisplayed(), K::CHART_BAR);
}

// Who records the preference: the main window's view records 0 and 1 only
// for its own switches and 2, 5, 6 whoever asked; a compare window never.
TEST(ChartViewSelection, PreferenceIsRecordedOnlyByTheMainWindowsView)
{
    // ownInstance is the window the view belongs to, and trigger is the instance passed with the
    // switch, so a row with 0 and 1 is the main view reacting to a switch made in a compare
    // window.
    struct Case
    {
        int ownInstance;
        int trigger;
        int type;
        K::CHART_t chart;
        int expected;
    };
    // A marker written just before the switch under test; finding it afterwards means that nothing
    // was recorded.
    const int untouched = 77;
    // For each chart, compare the rows that differ only in instance numbers. The bars and the
    // multiple-answer chart need own 0 with trigger 0, while the word cloud and the quiz panels
    // are recorded for own 0 even with trigger 1. The last two rows have no preference of their
    // own, so even the main window's own switch leaves the marker alone.
    const Case cases[] = {
        {0, 0, Q::POLL_QUESTION_SA, K::CHART_BAR, clsVellChartView::PREF_BAR_CHART},
        {0, 1, Q::POLL_QUESTION_SA, K::CHART_BAR, untouched},
        {1, 1, Q::POLL_QUESTION_SA, K::CHART_BAR, untouched},
        {0, 0, Q::POLL_QUESTION_MA, K::CHART_MULTIPLE_ANSWER, clsVellChartView::PREF_MA_RESPONSES},
        {0, 1, Q::POLL_QUESTION_MA, K::CHART_MULTIPLE_ANSWER, untouched},
        {1, 1, Q::POLL_QUESTION_MA, K::CHART_MULTIPLE_ANSWER, untouched},
        {0, 1, Q::POLL_QUESTION_SA, K::CHART_WORD_CLOUD, clsVellChartView::PREF_WORD_CLOUD},
        {1, 1, Q::POLL_QUESTION_SA, K::CHART_WORD_CLOUD, untouched},
        {0, 1, Q::POLL_QUESTION_SA, K::CHART_QUIZ_FEEDBACK, clsVellChartView::PREF_QUIZ_FEEDBACK},
        {1, 1, Q::POLL_QUESTION_SA, K::CHART_QUIZ_FEEDBACK, untouched},
        {0, 1, Q::POLL_QUESTION_SA, K::CHART_QUIZ_ANSWER_KEY, clsVellChartView::PREF_QUIZ_ANSWER_KEY},
        {1, 1, Q::POLL_QUESTION_SA, K::CHART_QUIZ_ANSWER_KEY, untouched},
        {0, 0, Q::POLL_QUESTION_SA, K::CHART_TARGET, untouched},
        {0, 0, Q::POLL_QUESTION_SA, K::CHART_CONFIDENCE, untouched},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("own %1 trigger %2 type %3 chart %4")
                         .arg(c.ownInstance)
                         .arg(c.trigger)
                         .arg(c.type)
                         .arg(c.chart)
                         .toStdString());
        ChartViewRig rig(c.ownInstance, true);
        auto q = record(c.type, {{"A", 1}});
        rig.view->handleQuestionData(q.get(), c.ownInstance, false);
        // Hides the chart that the question opened on. A switch to a chart that is already visible
        // is ignored, so without this step the bar rows would not test a real change.
        rig.view->handleSwitchChart(K::CHART_CONFIDENCE, c.ownInstance);
        // Set only now, because handling a question can change the preference by itself and would
        // overwrite the marker.
        q->m_chartType = untouched;
        rig.view->handleSwitchChart(c.chart, c.trigger);
        EXPECT_EQ(prefOf(*q), c.expected);
    }
}

TEST(ChartViewSelection, EachChartIsShownAloneWithItsMargins)
{
    struct Case
    {
        K::CHART_t chart;
        QStringList shown;
        QMargins margins;
    };
    const Case cases[] = {
        {K::CHART_BAR, {"bar"}, clsVellChartView::MARGIN_NONE},
        {K::CHART_WORD_CLOUD, {"wordcloud"}, clsVellChartView::MARGIN_NONE},
        {K::CHART_TARGET, {"target"}, clsVellChartView::MARGIN_TARGET_WINDOW},
        {K::CHART_CONFIDENCE, {"confidence"}, clsVellChartView::MARGIN_NONE},
        {K::CHART_QUIZ_FEEDBACK, {"feedback"}, clsVellChartView::MARGIN_NONE},
        {K::CHART_QUIZ_ANSWER_KEY, {"answerKey"}, clsVellChartView::MARGIN_NONE},
        {K::CHART_MULTIPLE_ANSWER, {"maResponses"}, clsVellChartView::MARGIN_NONE},
    };
    // One rig serves all rows, so a chart or margin left over from an earlier switch would show up
    // in a later row.
    ChartViewRig rig(0, true);
    // The question stays short-answer for every row: which chart appears follows the requested
    // switch, not the question type. That is why the multiple-answer row can expect maResponses
    // here.
    auto q = record(Q::POLL_QUESTION_SA, {{"A", 1}});
    rig.view->handleQuestionData(q.get(), 0, false);
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.chart));
        // From the target viewer, whose margins every other chart must undo.
        rig.view->handleSwitchChart(K::CHART_TARGET, 0);
        // In the target row the viewer is already visible and the switch would be ignored. Going
        // through the bars first resets the margins, so the row checks that they are applied
        // again.
        if (c.chart == K::CHART_TARGET)
            rig.view->handleSwitchChart(K::CHART_BAR, 0);
        rig.view->handleSwitchChart(c.chart, 0);
        EXPECT_EQ(rig.shown(), c.shown);
        EXPECT_EQ(rig.view->chartLayout()->contentsMargins(), c.margins);
    }
}

TEST(ChartViewSelection, AnswerKeySwitchWithoutPanelLogsAndStillRecords)
{
    // This rig is built without the quiz panels, so the view has no answer key to show.
    ChartViewRig rig;
    auto q = record(Q::POLL_QUESTION_SA, {{"A", 1}});
    rig.view->handleQuestionData(q.get(), 0, false);
    LogCapture log(LogCapture::Typed);
    // The old chart is hidden and the preference written although the panel is absent. The result
    // is an error in the log, an updated preference and no chart at all.
    rig.view->handleSwitchChart(K::CHART_QUIZ_ANSWER_KEY, 0);
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("m_quizAnswerKey is NULL")));
    EXPECT_EQ(prefOf(*q), clsVellChartView::PREF_QUIZ_ANSWER_KEY);
    EXPECT_TRUE(rig.shown().isEmpty());
}

TEST(ChartViewSelection, MultipleAnswerPreferenceFollowsTheGrading)
{
    // The two tables describe the same two students: one answered AC and one A, which gives A two
    // votes and C one. The response count of 2 passed to record() is therefore smaller than the
    // three votes.
    const Buckets options{{"A", 2}, {"C", 1}};
    const Buckets combinations{{"AC", 1}, {"A", 1}};
    {
        ChartViewRig rig;
        auto q = record(Q::POLL_QUESTION_MA, options, 2, combinations);
        // With correct answers present the question is graded, so the responses preference set
        // below is replaced by the graded overview and its three header charts appear.
        q->updateGradeInfoFromServerForResumedClass(false, {QStringLiteral("A"), QStringLiteral("C")}, {});
        q->m_correctAnswerLabels = {QStringLiteral("A"), QStringLiteral("C")};
        q->m_chartType = clsVellChartView::PREF_MA_RESPONSES;
        rig.view->handleQuestionData(q.get(), 0, false);
        EXPECT_EQ(prefOf(*q), clsVellChartView::PREF_MA_GRADED_OVERVIEW);
        EXPECT_EQ(rig.shown(), (QStringList{"maCorrect", "maPartial", "maIncorrect"}));
    }
    {
        // The reverse case: no correct answers, yet the overview is preferred. It runs as instance
        // 1 because this correction, unlike the recording of a switch, is also made in compare
        // windows.
        ChartViewRig rig(1);
        auto q = record(Q::POLL_QUESTION_MA, options, 2, combinations);
        q->m_chartType = clsVellChartView::PREF_MA_GRADED_OVERVIEW;
        rig.view->handleQuestionData(q.get(), 1, false);
        EXPECT_EQ(prefOf(*q), clsVellChartView::PREF_MA_RESPONSES) << "corrected in any window";
        EXPECT_EQ(rig.shown(), QStringList{"maResponses"});
    }
}

TEST(ChartViewSelection, MultipleAnswerButtonsAndLayout)
{
    ChartViewRig rig;
    auto q = record(Q::POLL_QUESTION_MA, {{"A", 2}}, 2, {{"A", 2}});
    // The spies must exist before the question is handled, since the reports are sent during that
    // call.
    QSignalSpy wc(rig.view, &clsVellChartView::on_wordDuruvEnabled);
    QSignalSpy individual(rig.view, &clsVellChartView::on_individualResponsesEnabled);
    QSignalSpy individualShown(rig.view, &clsVellChartView::on_individualResponsesDisplayed);
    rig.view->handleQuestionData(q.get(), 0, false);
    // The counts are asserted fatally because at(0) on an empty list is not allowed and would
    // bring down the whole test program.
    ASSERT_EQ(wc.count(), 1);
    EXPECT_EQ(wc.at(0), (QList<QVariant>{false, false, false}));
    ASSERT_EQ(individual.count(), 1);
    EXPECT_EQ(individual.at(0), (QList<QVariant>{true, true, false}));
    ASSERT_EQ(individualShown.count(), 1);
    EXPECT_FALSE(individualShown.at(0).at(0).toBool());
    // The main chart is filled from the per-option votes, and options without a bucket stay at 0.
    EXPECT_EQ(barsOf(rig.view->barChart()), (QStringList{"A:2", "B:0", "C:0", "D:0", "E:0"}));
    EXPECT_EQ(rig.view->barChart()->m_questionType, Q::POLL_QUESTION_MA);
    EXPECT_TRUE(rig.view->maResponsesChart()->isToMakeCorrectHeaderShown()) << "a closed poll can be graded";
}

TEST(ChartViewSelection, NonQuizMultipleChoiceWithAStrayPreferenceShowsTheBars)
{
    ChartViewRig rig;
    auto q = record(Q::POLL_QUESTION_MC, {{"A", 1}});
    // The feedback panel belongs to quiz questions, and m_isQuiz is not set here. The view logs a
    // warning and falls back to the bars instead of asking for a panel.
    q->m_chartType = clsVellChartView::PREF_QUIZ_FEEDBACK;
    LogCapture log(LogCapture::Typed);
    QSignalSpy wc(rig.view, &clsVellChartView::on_wordDuruvEnabled);
    rig.view->handleQuestionData(q.get(), 0, false);
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("should not get here")));
    EXPECT_EQ(rig.shown(), QStringList{"bar"});
    ASSERT_EQ(wc.count(), 1);
    EXPECT_EQ(wc.at(0), (QList<QVariant>{false, false, true}));
}

// A quiz multiple-choice question shown on its feedback panel still gets its
// option bars, so switching back to the responses shows the right chart.
TEST(ChartViewSelection, QuizMultipleChoiceOnFeedbackKeepsTheOptionBars)
{
    ChartViewRig rig(0, true);
    // A short-answer question first leaves the main chart horizontal with a text bar. The next
    // question must rebuild it as five options although it stays hidden behind the feedback panel.
    auto sa = record(Q::POLL_QUESTION_SA, {{"paris", 1}}, -1, {}, 1);
    rig.view->handleQuestionData(sa.get(), 0, false);
    // Confirms the starting state; if the chart were not horizontal here, the check at the end
    // would prove little.
    ASSERT_EQ(rig.view->barChart()->displayType(), K::DISPLAY_HORIZONTAL);

    auto mc = record(Q::POLL_QUESTION_MC, {{"B", 3}}, -1, {}, 2);
    mc->m_isQuiz = true;
    mc->m_chartType = clsVellChartView::PREF_QUIZ_FEEDBACK;
    QSignalSpy feedbackShown(rig.view, &clsVellChartView::on_quizFeedbackDisplayed);
    rig.view->handleQuestionData(mc.get(), 0, false);
    EXPECT_EQ(rig.shown(), QStringList{"feedback"});
    EXPECT_EQ(feedbackShown.count(), 1);
    // Read while the chart is hidden. The "paris" bar is gone and the three votes sit on B.
    EXPECT_EQ(barsOf(rig.view->barChart()), (QStringList{"A:0", "B:3", "C:0", "D:0", "E:0"}));
}

TEST(ChartViewSelection, QuizShortAnswerOffersItsPanels)
{
    ChartViewRig rig(0, true);
    auto q = record(Q::POLL_QUESTION_SA, {{"paris", 1}});
    q->m_isQuiz = true;
    // The preference is set before the question is handled, so the view opens directly on the
    // answer key without a switch from the toolbar.
    q->m_chartType = clsVellChartView::PREF_QUIZ_ANSWER_KEY;
    QSignalSpy keyEnabled(rig.view, &clsVellChartView::on_quizAnswerKeyEnabled);
    QSignalSpy keyShown(rig.view, &clsVellChartView::on_quizAnswerKeyDisplayed);
    QSignalSpy responsesShown(rig.view, &clsVellChartView::on_quizResponsesDisplayed);
    QSignalSpy feedbackEnabled(rig.view, &clsVellChartView::on_quizFeedbackEnabled);
    QSignalSpy wc(rig.view, &clsVellChartView::on_wordDuruvEnabled);
    rig.view->handleQuestionData(q.get(), 0, false);
    EXPECT_EQ(rig.shown(), QStringList{"answerKey"});
    ASSERT_EQ(keyEnabled.count(), 1);
    EXPECT_EQ(keyEnabled.at(0), (QList<QVariant>{true, true, false}));
    EXPECT_EQ(keyShown.count(), 1);
    // Availability and display are reported separately: feedback is announced as available
    // although it is not shown, and the responses send no display report because the answer key is
    // the panel in view.
    EXPECT_EQ(responsesShown.count(), 0);
    EXPECT_EQ(feedbackEnabled.count(), 1);
    EXPECT_EQ(wc.count(), 0) << "quiz results offer no word cloud";

    // No preference has this value. The view logs it and makes no switch, so the answer key from
    // the first call stays in place.
    q->m_chartType = 9;
    LogCapture log(LogCapture::Typed);
    rig.view->handleQuestionData(q.get(), 0, false);
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected view preference 9 for Quiz")));
    EXPECT_EQ(rig.shown(), QStringList{"answerKey"}) << "no switch";
}

TEST(ChartViewSelection, PollShortAnswerComesBackOnItsWordCloud)
{
    ChartViewRig rig;
    auto q = record(Q::POLL_QUESTION_SA, {{"paris", 1}});
    q->m_chartType = clsVellChartView::PREF_WORD_CLOUD;
    QSignalSpy wc(rig.view, &clsVellChartView::on_wordDuruvEnabled);
    // The display report can come more than once during one call, so the checks below look at the
    // last one, which is the state that listeners end up with.
    QSignalSpy wcShown(rig.view, &clsVellChartView::on_wordDuruvDisplayed);
    rig.view->handleQuestionData(q.get(), 0, false);
    EXPECT_EQ(rig.shown(), QStringList{"wordcloud"});
    ASSERT_EQ(wc.count(), 1);
    EXPECT_EQ(wc.at(0), (QList<QVariant>{true, true, false}));
    ASSERT_FALSE(wcShown.isEmpty());
    EXPECT_TRUE(wcShown.last().at(0).toBool());
    // Handling a poll short-answer question lifts the hold on word-cloud updates that is in force
    // when the view is built.
    EXPECT_FALSE(rig.view->isIgnoringWordDuruvUpdates());
}

TEST(ChartViewSelection, TargetQuestionIsGradedOnlyInTheMainWindow)
{
    // Runs the same question in the main window and in a compare window. Chart, layout and counts
    // must agree; only the grading permission differs.
    for (int instance : {0, 1}) {
        SCOPED_TRACE(instance);
        ChartViewRig rig(instance);
        auto q = targetRecord();
        QSignalSpy counts(rig.view, &clsVellChartView::on_gradingChanged);
        QSignalSpy layout(rig.view, &clsVellChartView::on_chartTypeDisplayed);
        rig.view->handleQuestionData(q.get(), instance, false);
        EXPECT_EQ(rig.shown(), QStringList{"target"});
        // The permission is read from the main bar chart even though the target viewer is the one
        // shown.
        EXPECT_EQ(rig.view->barChart()->isGradingEnabled(), instance == 0);
        ASSERT_EQ(counts.count(), 1);
        // targetRecord() holds three responses, one of them correct, which gives 3 and 1.
        EXPECT_EQ(counts.at(0), (QList<QVariant>{3, 1})) << "total is the response count";
        ASSERT_EQ(layout.count(), 1);
        EXPECT_EQ(layout.at(0).at(0).value<K::DISPLAY_t>(), K::DISPLAY_TARGET);
    }
}

// Grades are applied to the bars of a question shown again only once a push
// event brought grade information for it, or when the update is forced.
TEST(ChartViewSelection, SameMultipleChoiceQuestionReappliesGradesOnlyWhenAsked)
{
    ChartViewRig rig;
    auto q = record(Q::POLL_QUESTION_MC, {{"A", 2}, {"B", 1}});
    rig.view->handleQuestionData(q.get(), 0, false);
    // Looks the bar up anew on each use, because a refill may replace the bar data and leave a
    // stored pointer stale.
    const auto barA = [&rig] { return rig.view->barChart()->getBarData(QStringLiteral("A")); };
    ASSERT_NE(barA(), nullptr);
    ASSERT_FALSE(barA()->isCorrect());

    // Correct answers that come by this route do not mark the bars when the same question is
    // handled again without force: A stays unmarked until the forced call below.
    q->updateGradeInfoFromServerForResumedClass(false, {QStringLiteral("A")}, {});
    rig.view->handleQuestionData(q.get(), 0, false);
    EXPECT_FALSE(barA()->isCorrect());

    rig.view->handleQuestionData(q.get(), 0, true);
    EXPECT_TRUE(barA()->isCorrect());

    // Clears the grade with a forced update, so that the last step starts from an unmarked bar and
    // its mark can only come from the push event.
    q->updateGradeInfoFromServerForResumedClass(false, {}, {});
    rig.view->handleQuestionData(q.get(), 0, true);
    ASSERT_FALSE(barA()->isCorrect());
    q->updateGradeInfoFromPusherEvent(false, {QStringLiteral("A")}, {});
    rig.view->handleQuestionData(q.get(), 0, false);
    EXPECT_TRUE(barA()->isCorrect());
}

TEST(ChartViewSelection, ResponseTypeAndGradedSignal)
{
    struct Case
    {
        bool anonymous;
        QStringList correct;
        clsVellBarChart::RESPONSE_t response;
        int gradedSignals;
        bool graded;
    };
    // The first row has a correct answer and is still reported as anonymous, with no graded
    // signal: anonymity wins over grading. The other two differ only in the correct answers and
    // give graded and ungraded.
    const Case cases[] = {
        {true, {QStringLiteral("A")}, clsVellBarChart::RESPONSE_ANONYMOUS, 0, false},
        {false, {QStringLiteral("A")}, clsVellBarChart::RESPONSE_GRADED, 1, true},
        {false, {}, clsVellBarChart::RESPONSE_UNGRADED, 1, false},
    };
    for (const Case &c : cases) {
        ChartViewRig rig(0);
        // The last argument, 6, comes back as the second value of on_gradedChange. It cannot be a
        // response count, which is 2 here.
        auto q = record(Q::POLL_QUESTION_MC, {{"A", 2}}, -1, {}, 6);
        q->m_isAnonymous = c.anonymous;
        q->updateGradeInfoFromServerForResumedClass(false, c.correct, {});
        QSignalSpy graded(rig.view, &clsVellChartView::on_gradedChange);
        rig.view->handleQuestionData(q.get(), 0, false);
        EXPECT_EQ(rig.view->barChart()->responseType(), c.response);
        ASSERT_EQ(graded.count(), c.gradedSignals);
        // An anonymous question sends no signal, so there is no entry to read.
        if (c.gradedSignals) {
            EXPECT_EQ(graded.at(0), (QList<QVariant>{c.graded, 6, 0, true}));
        }
        // Grading is allowed whenever the question is not anonymous, even with no correct answer
        // set yet, as in the third row.
        EXPECT_EQ(rig.view->barChart()->isGradingEnabled(), !c.anonymous);
    }
}

// No chart handles this question type, so both the choice of chart and the fill complain. The two
// grading signals are still sent once each, so listeners do not keep the values of an earlier
// question.
TEST(ChartViewSelection, LongAnswerIsLoggedButStillReported)
{
    ChartViewRig rig;
    auto q = record(Q::POLL_QUESTION_LA, {{"essay", 1}});
    LogCapture log(LogCapture::Typed);
    QSignalSpy graded(rig.view, &clsVellChartView::on_gradedChange);
    QSignalSpy counts(rig.view, &clsVellChartView::on_gradingChanged);
    rig.view->handleQuestionData(q.get(), 0, false);
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("unhandled question type")));
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("Unsupported question type")));
    EXPECT_EQ(graded.count(), 1);
    EXPECT_EQ(counts.count(), 1);
}
