// The classic quiz results window passing work on to its pane, list view and
// target grader: hiding and showing, the quiz start, the list reset, the
// start of target grading and the slots it only forwards.

#include <QLabel>
#include <QMetaObject>
#include <QSignalSpy>

#include <functional>

#include <gtest/gtest.h>

#include "QuizFlowRig.h"
#include "data/clsExcludedWordMap.h"
#include "data/clsVellTargetGradingArea.h"
#include "support/LogCapture.h"
#include "ui/customcontrols/clsVellBarChart.h"
#include "ui/customcontrols/clsVellBarChartHorizontalBar.h"
#include "ui/customcontrols/clsVellBarChartVerticalBar.h"
#include "ui/customcontrols/clsVellChartView.h"
#include "ui/customcontrols/clsVellQuizFeedbackBase.h"
#include "ui/customcontrols/clsVellTargetGrader.h"
#include "ui/customcontrols/clsVellWordDuruv.h"
#include "ui/target/TargetRig.h"

using quizflowtest::QuizWindowRig;

namespace {

// Whether the pane shows the text in one of its labels (the question title).
bool quizPaneShowsLabel(clsResultContents *pane, const QString &text)
{
    for (const QLabel *label : pane->findChildren<QLabel *>()) {
        if (label->text() == text)
            return true;
    }
    return false;
}

} // namespace

TEST(QuizFlowMore, HidingSendsPendingFeedbackAndShowingRefreshesThePane)
{
    QuizWindowRig rig;
    clsQuizResultsWindow &w = rig.uncoveredWith(2);
    rig.list.at(0)->m_questionUuid = QStringLiteral("q-1");
    ASSERT_NE(w.resultContents()->quizFeedback(), nullptr);
    emit w.resultContents()->quizFeedback()->on_textChanged(QStringLiteral("Well done"));
    ASSERT_TRUE(w.resultContents()->pendingFeedbackQuestionIds().isEmpty());

    {
        // No main window here: the feedback stays pending, unsent.
        LogCapture log;
        w.handleShowHide(false, true);
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("no connection manager, not sent:")));
    }
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.resultContents()->pendingFeedbackQuestionIds(), QList<QString>{QStringLiteral("q-1")});

    // Changed while hidden: showing again puts the new title up.
    rig.list.at(0)->m_caption = QStringLiteral("Renamed while hidden");
    ASSERT_FALSE(quizPaneShowsLabel(w.resultContents(), QStringLiteral("Renamed while hidden")));
    w.handleShowHide(true, true);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(quizPaneShowsLabel(w.resultContents(), QStringLiteral("Renamed while hidden")));
}

TEST(QuizFlowMore, QuizStartReshowsTheCurrentQuestion)
{
    QuizWindowRig rig;
    clsQuizResultsWindow &w = rig.uncoveredWith(2);
    rig.list.at(0)->m_caption = QStringLiteral("Title at the start");
    ASSERT_FALSE(quizPaneShowsLabel(w.resultContents(), QStringLiteral("Title at the start")));

    rig.startQuiz(QStringLiteral("sess-1"), 2);
    EXPECT_EQ(w.resultContents()->questionData(), rig.list.at(0));
    EXPECT_TRUE(quizPaneShowsLabel(w.resultContents(), QStringLiteral("Title at the start")));
    EXPECT_EQ(w.questionListView()->quizNumberOfQuestions(), 2);
}

TEST(QuizFlowMore, ConfigurationHandsTheListViewTheGivenCountNotTheWindowsOwn)
{
    QuizWindowRig rig;
    clsQuizResultsWindow &w = *rig.window;
    w.setQuizConfigurations(QStringLiteral("sess-1"), 1, QStringLiteral("Quiz A"), 6, 1.0);
    // The list sets the window's count to 3; the list view keeps 6.
    rig.load(3);
    ASSERT_EQ(w.numberOfQuestions(), 3);
    ASSERT_EQ(w.questionListView()->quizNumberOfQuestions(), 6);

    w.setQuizConfigurations(QStringLiteral("sess-2"), 1, QStringLiteral("Quiz B"), 0, 1.0);
    EXPECT_EQ(w.numberOfQuestions(), 3);
    EXPECT_EQ(w.questionListView()->quizNumberOfQuestions(), 6);

    w.setQuizConfigurations(QStringLiteral("sess-3"), 1, QStringLiteral("Quiz C"), 9, 1.0);
    EXPECT_EQ(w.numberOfQuestions(), 9);
    EXPECT_EQ(w.questionListView()->quizNumberOfQuestions(), 9);
}

TEST(QuizFlowMore, ListResetHandsTheListOverAgainAndReevaluatesTheArrows)
{
    QuizWindowRig empty;
    empty.window->handleQuestionListReset();
    EXPECT_EQ(empty.window->questionListView()->listLength(), 0);

    QuizWindowRig rig;
    clsQuizResultsWindow &w = rig.uncoveredWith(2);
    w.handleSelectNextQuestion();
    ASSERT_EQ(rig.selected(), 2);
    ASSERT_FALSE(rig.button("RESULTS.right")->isEnabled());

    // The list grew without the window being told.
    rig.addQuestions(1);
    ASSERT_EQ(w.questionListView()->listLength(), 2);
    w.handleQuestionListReset();
    EXPECT_EQ(w.questionListView()->listLength(), 3);
    EXPECT_EQ(rig.selected(), 2);
    EXPECT_TRUE(rig.button("RESULTS.left")->isEnabled());
    EXPECT_TRUE(rig.button("RESULTS.right")->isEnabled());
}

TEST(QuizFlowMore, TargetGradingStartsWithTheQuestionsSavedArea)
{
    QuizWindowRig rig;
    clsQuizResultsWindow &w = rig.uncoveredWith(1);
    auto target = targetrig::makeQuestion(QSize(500, 500));
    clsVellTargetGradingArea stored(nullptr, QRect(0, 0, 16, 16));
    stored.setAPIRect(QRectF(0.2, 0.2, 0.2, 0.2));
    target->updateTargetGradeInfoForResumedClass(&stored);

    w.handleStartTargetGrading(target.get());
    clsVellTargetGrader *grader = w.targetGrader();
    ASSERT_EQ(grader->getTargetAreaCount(), 1);
    EXPECT_EQ(grader->getTargetArea(0)->parentWidget(), grader);
    EXPECT_TRUE(grader->getTargetArea(0)->isVisible());
    w.handleCancelTargetGrading();
    grader->setQuestionResultsToNull(target.get());
}

TEST(QuizFlowMore, ForwardingSlotsReachTheirTargets)
{
    struct Row
    {
        const char *name;
        std::function<void(QuizWindowRig &)> arrange;
        std::function<void(QuizWindowRig &)> act;
        std::function<bool(QuizWindowRig &)> reached;
    };
    int clicks = 0;
    int rebuilds = 0;
    clsExcludedWordMap excluded;
    const auto chart = [](QuizWindowRig &r) { return r.window->resultContents()->chartView()->barChart(); };
    const auto invoke = [](QuizWindowRig &r, const char *slot) {
        ASSERT_TRUE(QMetaObject::invokeMethod(r.window.get(), slot));
    };
    const Row rows[] = {
        {"poll stop",
         [](QuizWindowRig &r) { r.window->resultContents()->handlePollQuestionStart(QStringLiteral("q-1"), 1); },
         [](QuizWindowRig &r) { r.window->handlePollQuestionStop(QStringLiteral("q-1")); },
         [](QuizWindowRig &r) { return !r.window->resultContents()->isPollRunning(); }},
        {"highlight next", [](QuizWindowRig &) {},
         [](QuizWindowRig &r) { r.window->handleHilightNextResponseOnResultsChart(); },
         [&](QuizWindowRig &r) { return chart(r)->getCurrentBarIndex() == 0; }},
        {"highlight previous",
         [](QuizWindowRig &r) {
             r.window->resultContents()->handleHilightNextResponseOnResultsChart();
             r.window->resultContents()->handleHilightNextResponseOnResultsChart();
         },
         [](QuizWindowRig &r) { r.window->handleHilightPreviousResponseOnResultsChart(); },
         [&](QuizWindowRig &r) { return chart(r)->getCurrentBarIndex() == 0; }},
        {"next correct answer",
         [&](QuizWindowRig &r) {
             r.window->resultContents()->handleHilightNextResponseOnResultsChart();
             // The first bar, whichever way the chart lays its bars out.
             clsVellBarChart *c = chart(r);
             if (!c->verticalBars().isEmpty())
                 QObject::connect(c->verticalBars()[0], &clsVellBarChartVerticalBar::on_click, r.window.get(),
                                  [&] { ++clicks; });
             else if (!c->horizontalBars().isEmpty())
                 QObject::connect(c->horizontalBars()[0], &clsVellBarChartHorizontalBar::on_click, r.window.get(),
                                  [&] { ++clicks; });
             else
                 ADD_FAILURE() << "the chart has no bars";
         },
         [](QuizWindowRig &r) { r.window->handleSelectNextCorrectAnswer(); },
         [&](QuizWindowRig &) { return clicks == 1; }},
        {"excluded words",
         [&](QuizWindowRig &r) {
             clsVellWordDuruv *words = r.window->resultContents()->chartView()->wordDuruv();
             QObject::connect(words, &clsVellWordDuruv::on_wordListRebuilt, r.window.get(), [&] { ++rebuilds; });
         },
         [&](QuizWindowRig &r) { r.window->handleExcludedWordMapUpdate(&excluded); },
         [&](QuizWindowRig &) { return rebuilds == 1; }},
        {"key down", [](QuizWindowRig &) {}, [&](QuizWindowRig &r) { invoke(r, "handleKeyDownArrow"); },
         [](QuizWindowRig &r) { return r.selected() == 2; }},
        {"key up", [](QuizWindowRig &r) { r.window->questionListView()->navigateAbsolute(2); },
         [&](QuizWindowRig &r) { invoke(r, "handleKeyUpArrow"); }, [](QuizWindowRig &r) { return r.selected() == 2; }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QuizWindowRig rig;
        rig.uncoveredWith(3);
        clicks = 0;
        rebuilds = 0;
        row.arrange(rig);
        ASSERT_FALSE(row.reached(rig));
        row.act(rig);
        EXPECT_TRUE(row.reached(rig));
    }
}
