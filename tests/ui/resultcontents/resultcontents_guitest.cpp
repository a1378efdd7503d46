// The result contents pane: its kinds, the question menu, the data table and
// the question hand-over.

#include <gtest/gtest.h>

#include "ResultContentsRig.h"
#include "support/LogCapture.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellChartView.h"
#include "ui/customcontrols/clsVellQuizAnswerKey.h"
#include "ui/customcontrols/clsVellQuizFeedback.h"
#include "ui/customcontrols/clsVellQuizWithPreAuthoredFeedback.h"

#include <QSignalSpy>

using namespace resultcontentstest;
using Q = clsQuestionTypes;

namespace {

// Collects the names in the fixed order of the list below, so a test can compare the result with a
// literal list. A button the rig does not find is left out just like a hidden one.
QStringList visibleViewButtons(const ResultContentsRig &rig)
{
    QStringList names;
    for (const char *name : {"Responses", "Overview", "Quiz Answer Key", "Quiz Responses", "Word Duruv",
                             "Individual Responses", "Quiz Feedback"}) {
        auto *button = rig.child<clsSvgActionButton>(QString::fromLatin1(name));
        // isVisibleTo asks whether the button would show if the pane did, so the answer does not
        // depend on the rig's window being on screen; isVisible would be false for every button in
        // a window that is not shown.
        if (button && button->isVisibleTo(rig.pane))
            names << QString::fromLatin1(name);
    }
    return names;
}

} // namespace

// Each block builds a new pane of one kind, so nothing carries over from the kind before. All
// three get the same short-answer question; only the third marks it as a quiz.
TEST(ResultContentsPane, KindsDifferInMenuPanelsAndButtons)
{
    {
        ResultContentsRig rig(PaneKind::Results);
        // Checked before a question is handed over: the kind alone decides that the menu button
        // shows.
        EXPECT_TRUE(rig.child<clsSvgActionButton>("Question Menu")->isVisibleTo(rig.pane));
        EXPECT_EQ(rig.pane->quizFeedback(), nullptr);
        EXPECT_EQ(rig.pane->quizAnswerKey(), nullptr);
        auto q = record(Q::POLL_QUESTION_SA, {{"paris", 2}});
        rig.pane->handleQuestionData(q.get(), 0, false);
        EXPECT_EQ(visibleViewButtons(rig), (QStringList{"Responses", "Word Duruv"}));
        // q is declared after rig and so is destroyed before it. The pane holds the bare pointer,
        // so it has to let go of the question while the record still exists.
        rig.pane->setQuestionResultsToNull(q.get());
    }
    {
        ResultContentsRig rig(PaneKind::ClassicQuiz);
        EXPECT_FALSE(rig.child<clsSvgActionButton>("Question Menu")->isVisibleTo(rig.pane));
        ASSERT_NE(dynamic_cast<clsVellQuizFeedback *>(rig.pane->quizFeedback()), nullptr);
        EXPECT_TRUE(rig.pane->quizFeedback()->isVisibleTo(rig.pane));
        EXPECT_EQ(rig.pane->quizAnswerKey(), nullptr);
        auto q = record(Q::POLL_QUESTION_SA, {{"paris", 2}});
        rig.pane->handleQuestionData(q.get(), 0, false);
        // Asked a second time because handing over a question must not bring the menu button back.
        EXPECT_FALSE(rig.child<clsSvgActionButton>("Question Menu")->isVisibleTo(rig.pane));
        rig.pane->setQuestionResultsToNull(q.get());
    }
    {
        ResultContentsRig rig(PaneKind::PreAuthoredQuiz);
        ASSERT_NE(dynamic_cast<clsVellQuizWithPreAuthoredFeedback *>(rig.pane->quizFeedback()), nullptr);
        ASSERT_NE(rig.pane->quizAnswerKey(), nullptr);
        // The chart view shows both panels; the pane does not place them.
        EXPECT_EQ(rig.pane->quizFeedback()->parentWidget(), rig.pane->chartView());
        EXPECT_EQ(rig.pane->quizAnswerKey()->parentWidget(), rig.pane->chartView());
        auto q = record(Q::POLL_QUESTION_SA, {{"paris", 2}});
        // Set before the hand-over, so that the pane already meets a quiz question when it chooses
        // its buttons.
        q->m_isQuiz = true;
        rig.pane->handleQuestionData(q.get(), 0, false);
        // Tested name by name rather than as a whole list, so the buttons not named here may show
        // or not without failing the test.
        const QStringList shown = visibleViewButtons(rig);
        EXPECT_FALSE(shown.contains("Responses"));
        EXPECT_FALSE(shown.contains("Word Duruv"));
        EXPECT_TRUE(shown.contains("Quiz Answer Key"));
        EXPECT_TRUE(shown.contains("Quiz Responses"));
        EXPECT_TRUE(shown.contains("Quiz Feedback"));
        rig.pane->setQuestionResultsToNull(q.get());
    }
}

TEST(ResultContentsPane, PaintWithoutQuestionOnlyWarns)
{
    // No question is handed over. grab renders the pane into a pixmap and so runs its painting at
    // once, without a visible window; the log capture has to exist before that to see the warning.
    ResultContentsRig rig;
    LogCapture log;
    rig.pane->grab();
    EXPECT_TRUE(log.anyContains("paint w/o question data"));
}

// Compares the complete key list, so an extra item or another order fails as well as a missing
// one.
TEST(ResultContentsMenu, ItemsFollowTypeAndAccessibility)
{
    struct Case
    {
        int type;
        bool accessible;
        QStringList keys;
    };
    // In these rows "delete" is there for each type. "viewdatatable" joins it for the two
    // multiple-choice types when accessibility is on, but not for the target type. "allcorrect"
    // comes with the numeric, LA and STEM types, whichever way the switch is set in their row.
    const QList<Case> cases{
        {Q::POLL_QUESTION_MC, false, {"delete"}},
        {Q::POLL_QUESTION_MC, true, {"delete", "viewdatatable"}},
        {Q::POLL_QUESTION_GROUP_MC, true, {"delete", "viewdatatable"}},
        {Q::POLL_QUESTION_TARGET, true, {"delete"}},
        {Q::POLL_QUESTION_MA, false, {"delete"}},
        {Q::POLL_QUESTION_NUMERIC, true, {"delete", "allcorrect"}},
        {Q::POLL_QUESTION_LA, false, {"delete", "allcorrect"}},
        {Q::POLL_QUESTION_STEM, false, {"delete", "allcorrect"}},
    };
    for (const Case &c : cases) {
        // Declared before the rig, so the pane is built, used and destroyed while the setting
        // holds.
        AccessibilitySwitch accessibility(c.accessible);
        ResultContentsRig rig;
        auto q = record(c.type, {});
        rig.pane->handleQuestionData(q.get(), 0, false);
        EXPECT_EQ(rig.menuKeys(), c.keys) << "type " << c.type << " accessible " << c.accessible;
        EXPECT_EQ(rig.menuLabel("delete"), "Delete Question");
        rig.pane->setQuestionResultsToNull(q.get());
    }
}

// Takes one record through running, closed and anonymous. The fields are written directly, so each
// change is followed by another hand-over before the menu is asked again.
TEST(ResultContentsMenu, EnableRules)
{
    ResultContentsRig rig;
    auto q = record(Q::POLL_QUESTION_NUMERIC, {});
    q->setQuestionState(clsQuestionResults::STATE_RUNNING);
    rig.pane->handleQuestionData(q.get(), 0, false);
    EXPECT_FALSE(rig.menuEnabled("delete"));
    EXPECT_FALSE(rig.menuEnabled("allcorrect"));

    q->setQuestionState(clsQuestionResults::STATE_CLOSED);
    rig.pane->handleQuestionData(q.get(), 0, false);
    EXPECT_TRUE(rig.menuEnabled("delete"));
    // No bars reported yet: marking all correct is offered.
    EXPECT_TRUE(rig.menuEnabled("allcorrect"));

    // The chart's signal is emitted by hand with the total and the correct bars. With 3 of 3
    // correct nothing is left to mark and the item is off; with 3 and 1 two bars remain and it is
    // on again.
    emit rig.pane->chartView()->on_gradingChanged(3, 3);
    EXPECT_FALSE(rig.menuEnabled("allcorrect"));
    emit rig.pane->chartView()->on_gradingChanged(3, 1);
    EXPECT_TRUE(rig.menuEnabled("allcorrect"));
    EXPECT_EQ(rig.pane->totalBars(), 3);
    EXPECT_EQ(rig.pane->correctBars(), 1);

    q->m_isAnonymous = true;
    rig.pane->handleQuestionData(q.get(), 0, false);
    // The question is still closed, so it is the anonymous flag that turns the item off here.
    EXPECT_FALSE(rig.menuEnabled("allcorrect"));
    rig.pane->setQuestionResultsToNull(q.get());
}

// While the word cloud is the active view, the "allcorrect" item switches the word filter instead
// of marking answers, and its label says what choosing it would do.
TEST(ResultContentsMenu, WordFilterItemOnShownWordCloud)
{
    ResultContentsRig rig;
    auto q = record(Q::POLL_QUESTION_SA, {{"paris", 2}, {"rome", 1}});
    q->m_isAnonymous = true;
    rig.pane->handleQuestionData(q.get(), 0, false);
    auto *wordCloud = rig.child<clsSvgActionButton>("Word Duruv");
    ASSERT_TRUE(wordCloud->isVisibleTo(rig.pane));
    wordCloud->click();
    ASSERT_TRUE(wordCloud->isActive());

    // The starting state is read, not assumed. If the cloud starts filtered, the label is "Show
    // filtered words", choosing it turns the filter off, and the label becomes "Hide filtered
    // words"; if it starts unfiltered, all of this is reversed.
    const bool filtered = rig.pane->chartView()->isWordDuruvFiltered();
    EXPECT_EQ(rig.menuLabel("allcorrect"), filtered ? "Show filtered words" : "Hide filtered words");
    // Anonymous, but the word filter only needs a closed question.
    EXPECT_TRUE(rig.menuEnabled("allcorrect"));
    rig.chooseMenuItem("allcorrect");
    EXPECT_EQ(rig.pane->chartView()->isWordDuruvFiltered(), !filtered);
    EXPECT_EQ(rig.menuLabel("allcorrect"), filtered ? "Hide filtered words" : "Show filtered words");
    rig.pane->setQuestionResultsToNull(q.get());
}

TEST(ResultContentsMenu, PopupOpensAtTheSamePlaceAndCloses)
{
    ResultContentsRig rig;
    auto q = record(Q::POLL_QUESTION_MC, {});
    rig.pane->handleQuestionData(q.get(), 0, false);
    auto *button = rig.child<clsSvgActionButton>("Question Menu");
    clsVellCustomList *menu = rig.pane->contentMenu();

    button->click();
    ASSERT_TRUE(menu->isVisible());
    // Kept for comparison with the second opening, which would reveal a position that shifts each
    // time the menu is placed.
    const QPoint first = menu->pos();
    button->click();
    EXPECT_FALSE(menu->isVisible());
    button->click();
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->pos(), first);
    // The second way to close the menu, without its button.
    rig.pane->handleCancelledAction();
    EXPECT_FALSE(menu->isVisible());
    rig.pane->setQuestionResultsToNull(q.get());
}

TEST(ResultContentsMenu, RefreshNeedsQuestionsInTheWindow)
{
    ResultContentsRig rig;
    auto q = record(Q::POLL_QUESTION_MC, {});
    q->m_caption = QStringLiteral("Question 3");
    rig.pane->handleQuestionData(q.get(), 0, false);
    // The title is found by position, as the first label among the pane's children. The check of
    // its text stops the test if another label comes first, before the later checks could look at
    // the wrong one.
    auto *title = rig.pane->findChildren<QLabel *>().first();
    ASSERT_EQ(title->text(), "Question 3");

    // The record changes without a new hand-over, so refresh is the only step here that can bring
    // the new caption and flag into the pane.
    q->m_caption = QStringLiteral("Renamed");
    q->m_isAnonymous = true;
    // With no questions in the window, refresh leaves the pane as it was: the old caption stays
    // and the anonymous button stays hidden.
    rig.window.questionCount = 0;
    rig.pane->refresh();
    EXPECT_EQ(title->text(), "Question 3");
    EXPECT_FALSE(rig.child<clsSvgActionButton>("Anonymous")->isVisibleTo(rig.pane));

    rig.window.questionCount = 2;
    rig.pane->refresh();
    EXPECT_EQ(title->text(), "Renamed");
    EXPECT_TRUE(rig.child<clsSvgActionButton>("Anonymous")->isVisibleTo(rig.pane));
    rig.pane->setQuestionResultsToNull(q.get());
}

TEST(ResultContentsDataTable, ToggleFillsTableAndNewQuestionBringsChartBack)
{
    AccessibilitySwitch accessibility(true);
    ResultContentsRig rig;
    // The 12 is the number of responses, which is not the sum of the bars (4 + 1 = 5). Percentages
    // are taken of the responses, so A shows 33% and not 80%.
    auto q = record(Q::POLL_QUESTION_MC, {{"A", 4}, {"B", 1}}, 12);
    rig.pane->handleQuestionData(q.get(), 0, false);
    ASSERT_EQ(rig.menuLabel("viewdatatable"), "Show Data Table");

    rig.chooseMenuItem("viewdatatable");
    ASSERT_TRUE(rig.pane->isShowingDataTable());
    EXPECT_TRUE(rig.pane->dataTable()->isVisibleTo(rig.pane));
    EXPECT_FALSE(rig.pane->chartView()->isVisibleTo(rig.pane));
    EXPECT_EQ(rig.menuLabel("viewdatatable"), "Show Chart");
    // Five rows although the record has counts for two: choices without answers get a row too.
    ASSERT_EQ(rig.pane->dataTable()->rowCount(), 5);
    // 4 of 12 is 33%; ungraded: the Correct column stays empty.
    EXPECT_EQ(rig.tableRow(0), (QStringList{"A", "4", "33%", ""}));
    EXPECT_EQ(rig.tableRow(1), (QStringList{"B", "1", "8%", ""}));

    // The last argument gives this record another question id than q has. That makes it a new
    // question for the pane, which returns to the chart; an update of the same question would keep
    // the table.
    auto next = record(Q::POLL_QUESTION_MC, {{"C", 2}}, -1, {}, 4);
    rig.pane->handleQuestionData(next.get(), 0, false);
    EXPECT_FALSE(rig.pane->isShowingDataTable());
    EXPECT_FALSE(rig.pane->dataTable()->isVisibleTo(rig.pane));
    EXPECT_TRUE(rig.pane->chartView()->isVisibleTo(rig.pane));
    EXPECT_EQ(rig.menuLabel("viewdatatable"), "Show Data Table");
    rig.pane->setQuestionResultsToNull(next.get());
}

TEST(ResultContentsDataTable, PercentagesRoundHalfUpAndZeroWithoutResponses)
{
    AccessibilitySwitch accessibility(true);
    ResultContentsRig rig;
    // 1 of 8 is 12.5% and 7 of 8 is 87.5%. Each row rounds up by itself to 13% and 88%, so the
    // column may add up to more than 100.
    auto q = record(Q::POLL_QUESTION_MC, {{"A", 1}, {"B", 7}}, 8);
    rig.pane->handleQuestionData(q.get(), 0, false);
    rig.chooseMenuItem("viewdatatable");
    EXPECT_EQ(rig.tableRow(0), (QStringList{"A", "1", "13%", ""}));
    EXPECT_EQ(rig.tableRow(1), (QStringList{"B", "7", "88%", ""}));

    // The cloud reports no responses while the bars still hold counts.
    q->m_pollingResults->m_answerBody.count = 0;
    // The grading report makes the open table fill again. With a response count of zero the
    // percentage has to be 0% without dividing, while the Count column keeps the bars' numbers.
    emit rig.pane->chartView()->on_gradingChanged(5, 0);
    EXPECT_EQ(rig.tableRow(0), (QStringList{"A", "1", "0%", ""}));
    EXPECT_EQ(rig.tableRow(1), (QStringList{"B", "7", "0%", ""}));
    rig.pane->setQuestionResultsToNull(q.get());
}

TEST(ResultContentsDataTable, GradedRowsAndKeptSort)
{
    AccessibilitySwitch accessibility(true);
    ResultContentsRig rig;
    auto q = record(Q::POLL_QUESTION_MC, {{"A", 4}, {"B", 1}}, 5);
    // Grading must be in the record before the hand-over. It turns the Correct column from empty
    // into "Yes" for the listed answer and "No" for the others.
    q->updateGradeInfoFromServerForResumedClass(false, {QStringLiteral("A")}, {});
    rig.pane->handleQuestionData(q.get(), 0, false);
    ASSERT_TRUE(q->hasGrading());
    rig.chooseMenuItem("viewdatatable");
    EXPECT_EQ(rig.tableRow(0), (QStringList{"A", "4", "80%", "Yes"}));
    EXPECT_EQ(rig.tableRow(1), (QStringList{"B", "1", "20%", "No"}));

    // The user's sort survives a refill by a same-question update.
    rig.pane->dataTable()->sortByColumn(2, Qt::DescendingOrder);
    // A waiting answer update makes the hand-over of the same question refill what is shown;
    // without one the pane would have no new answers to draw.
    q->m_answerUpdateCount = 1;
    rig.pane->handleQuestionData(q.get(), 0, false);
    EXPECT_EQ(rig.pane->dataTable()->sortColumn(), 2);
    EXPECT_EQ(rig.pane->dataTable()->sortOrder(), Qt::DescendingOrder);
    // The first column is read row by row to get the shown order. By percentage A has 80% and B
    // 20%, and C, D and E tie. Ascending and stable that is C, D, E, B, A, and reversed it gives
    // the order expected below.
    QStringList order;
    for (int r = 0; r < rig.pane->dataTable()->rowCount(); ++r)
        order << rig.tableRow(r).first();
    // Descending is the reverse of the stable ascending order.
    EXPECT_EQ(order, (QStringList{"A", "B", "E", "D", "C"}));
    rig.pane->setQuestionResultsToNull(q.get());
}

TEST(ResultContentsQuestion, QuietPathRedrawsChartOnlyForNewAnswers)
{
    ResultContentsRig rig;
    auto q = record(Q::POLL_QUESTION_SA, {{"paris", 2}});
    rig.pane->handleQuestionData(q.get(), 0, false);
    EXPECT_EQ(q->getAnswerUpdateCount(), 0);

    // The chart's word cloud report serves as the count of redraws. The spy is attached after the
    // first hand-over, so the drawing of the new question is not in it.
    QSignalSpy reports(rig.pane->chartView(), &clsVellChartView::on_wordDuruvEnabled);
    rig.pane->handleQuestionData(q.get(), 0, false);
    EXPECT_EQ(reports.count(), 0);

    // Two waiting answer updates lead to one redraw, not two, and the hand-over sets the counter
    // back to 0, so the next one is quiet again.
    q->m_answerUpdateCount = 2;
    rig.pane->handleQuestionData(q.get(), 0, false);
    EXPECT_EQ(reports.count(), 1);
    EXPECT_EQ(q->getAnswerUpdateCount(), 0);

    // Forcing always redraws.
    rig.pane->handleCurrentQuestionData();
    EXPECT_EQ(reports.count(), 2);
    rig.pane->setQuestionResultsToNull(q.get());
}

TEST(ResultContentsQuestion, SubtitleCarriesAnonymousAndGroupRoom)
{
    auto q = record(Q::POLL_QUESTION_GROUP_MC, {});
    q->m_isAnonymous = true;
    // Called without a pane, as it needs only the record. Just the start is compared: the comma
    // shows that more text follows the anonymous mark, and what that text says is left open.
    const QString subtitle = clsResultContents::questionContentSubtitle(q.get());
    EXPECT_TRUE(subtitle.startsWith("    Anonymous, ")) << subtitle.toStdString();
    EXPECT_TRUE(clsResultContents::questionContentSubtitle(nullptr).isEmpty());
}
