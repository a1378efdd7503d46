// The classic quiz results window's grading bookkeeping (the share box opens
// once every question is graded), grading changes between sibling windows,
// and the target-grading mode.

#include <QCheckBox>
#include <QSignalBlocker>
#include <QSignalSpy>

#include <vector>

#include <gtest/gtest.h>

#include "QuizFlowRig.h"
#include "ui/customcontrols/clsVellCustomTrayHandle.h"
#include "ui/customcontrols/clsVellTargetGrader.h"
#include "ui/target/TargetRig.h"

using quizflowtest::QuizWindowRig;

TEST(QuizGrading, ShareBoxOpensOnlyWhileEveryQuestionIsGraded)
{
    struct Step
    {
        int number;
        bool graded;
        bool enabledAfter;
    };
    struct Case
    {
        int questions;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {3, {{1, true, false}, {2, true, false}, {2, true, false}, {3, true, true}, {2, false, false}}},
        {4,
         {{3, true, false}, {1, true, false}, {4, true, false}, {2, true, true}, {4, false, false}, {4, true, true}}},
        // Ungrading a question that never counted leaves an open box open.
        {2, {{1, true, false}, {2, true, true}, {5, false, true}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.questions << " questions");
        QuizWindowRig rig;
        clsQuizResultsWindow &w = *rig.window;
        rig.load(c.questions);
        rig.startQuiz(QStringLiteral("sess-1"), c.questions);
        w.handleAllQuestionsReceived(true, QStringLiteral("act-1"), {}, 1, QStringLiteral("Quiz 1"), c.questions, 1.0);
        ASSERT_FALSE(w.shareCheckBox()->isEnabled());
        QSignalSpy toggled(w.shareCheckBox(), &QCheckBox::toggled);
        for (const Step &step : c.steps) {
            SCOPED_TRACE(testing::Message() << "question " << step.number << (step.graded ? " graded" : " ungraded"));
            emit w.resultContents()->on_questionGradedChanged(step.graded, step.number, 0);
            EXPECT_EQ(w.shareCheckBox()->isEnabled(), step.enabledAfter);
        }
        EXPECT_EQ(toggled.count(), 0);
    }
}

TEST(QuizGrading, DisablingTheShareBoxKeepsItTicked)
{
    QuizWindowRig rig;
    clsQuizResultsWindow &w = *rig.window;
    rig.load(1);
    emit w.resultContents()->on_questionGradedChanged(true, 1, 0);
    {
        QSignalBlocker blocker(w.shareCheckBox());
        w.shareCheckBox()->setChecked(true);
    }
    emit w.resultContents()->on_questionGradedChanged(false, 1, 0);
    EXPECT_FALSE(w.shareCheckBox()->isEnabled());
    EXPECT_TRUE(w.shareCheckBox()->isChecked());
}

TEST(QuizGrading, OnlyOwnGradingGoesToSiblingsWhichReshowTheirSelectedQuestion)
{
    QuizWindowRig main(0);
    main.load(3);
    QuizWindowRig sibling(1);
    sibling.window->handleQuestionListUpdateAndSetCurrentQuestion(&main.list, 2, false);
    QSignalSpy fromMain(main.window.get(), &clsQuizResultsWindow::on_questionGradedChanged);

    // A change that reached the main window's pane from instance 1 is not sent on.
    emit main.window->resultContents()->on_questionGradedChanged(true, 2, 1);
    EXPECT_EQ(fromMain.count(), 0);
    // Its own change is, number first.
    emit main.window->resultContents()->on_questionGradedChanged(false, 2, 0);
    ASSERT_EQ(fromMain.count(), 1);
    EXPECT_EQ(fromMain.at(0).at(0).toInt(), 2);
    EXPECT_FALSE(fromMain.at(0).at(1).toBool());
    EXPECT_EQ(fromMain.at(0).at(2).toInt(), 0);

    // The sibling's pane shows question 1 while question 2 is selected in its list.
    clsResultContents *pane = sibling.window->resultContents();
    const auto fromSibling = [&](int number, int trigger) {
        return QMetaObject::invokeMethod(sibling.window.get(), "handleQuestionGradedChangedFromSibling",
                                         Q_ARG(int, number), Q_ARG(bool, true), Q_ARG(int, trigger));
    };
    pane->handleQuestionData(main.list.at(0), 1, false);
    ASSERT_TRUE(fromSibling(3, 0));
    EXPECT_EQ(pane->questionData(), main.list.at(0));
    ASSERT_TRUE(fromSibling(2, 1));
    EXPECT_EQ(pane->questionData(), main.list.at(0)) << "its own instance is ignored";
    ASSERT_TRUE(fromSibling(2, 0));
    EXPECT_EQ(pane->questionData(), main.list.at(1));
    // The graded set is not the sibling's business.
    EXPECT_TRUE(sibling.window->gradedQuestions().isEmpty());
}

TEST(QuizGrading, TargetGradingReplacesThePaneAndCancelRestoresTheTray)
{
    for (bool listOpen : {true, false}) {
        SCOPED_TRACE(listOpen ? "list open" : "list closed");
        QuizWindowRig rig;
        clsQuizResultsWindow &w = *rig.window;
        w.showContentsView(true);
        rig.load(2);
        if (listOpen)
            w.trayHandle()->click();
        QSignalSpy enterLeave(&w, &clsQuizResultsWindow::on_enterLeaveTargetGrading);
        auto target = targetrig::makeQuestion(QSize(500, 500));

        emit w.resultContents()->on_targetQuestionStart(target.get());
        ASSERT_EQ(enterLeave.count(), 1);
        EXPECT_TRUE(enterLeave.at(0).at(0).toBool());
        EXPECT_EQ(w.targetGrader()->getQuestionData(), target.get());
        EXPECT_TRUE(w.targetGrader()->isVisible());
        EXPECT_FALSE(w.resultContents()->isVisible());
        EXPECT_FALSE(w.trayHandle()->isVisible());
        EXPECT_FALSE(w.isQuestionListVisible());
        EXPECT_EQ(rig.label(), QStringLiteral("Select the region you want to mark as correct."));
        EXPECT_FALSE(rig.button("RESULTS.left")->isVisible());
        EXPECT_FALSE(rig.button("RESULTS.right")->isVisible());
        EXPECT_TRUE(rig.button("TARGET.delete")->isVisible());
        EXPECT_FALSE(rig.button("TARGET.delete")->isEnabled());
        EXPECT_FALSE(rig.button("_TARGET.select")->isVisible());

        // Saving does nothing in this window.
        w.handleSaveTargetGrading();
        EXPECT_TRUE(w.targetGrader()->isVisible());
        EXPECT_EQ(enterLeave.count(), 1);

        w.handleCancelTargetGrading();
        ASSERT_EQ(enterLeave.count(), 2);
        EXPECT_FALSE(enterLeave.at(1).at(0).toBool());
        EXPECT_EQ(rig.targetQuestions, (QList<clsQuestionResults *>{target.get(), nullptr}));
        EXPECT_FALSE(w.targetGrader()->isVisible());
        EXPECT_TRUE(w.resultContents()->isVisible());
        EXPECT_TRUE(w.trayHandle()->isVisible());
        EXPECT_EQ(w.isQuestionListVisible(), listOpen);
        EXPECT_EQ(rig.label(), QStringLiteral("Total Questions: 2"));
        EXPECT_TRUE(rig.button("RESULTS.left")->isVisible());
        EXPECT_FALSE(rig.button("TARGET.delete")->isVisible());
        w.targetGrader()->setQuestionResultsToNull(target.get());
    }
}

TEST(QuizGrading, DeleteActionRemovesTheSelectedAreaOnlyWhileTheGraderIsShown)
{
    QuizWindowRig rig;
    clsQuizResultsWindow &w = *rig.window;
    w.showContentsView(true);
    rig.load(1);
    auto target = targetrig::makeQuestion(QSize(500, 500));
    w.handleStartTargetGrading(target.get());
    clsVellTargetGrader *grader = w.targetGrader();
    clsSvgActionButton *remove = rig.button("TARGET.delete");

    targetrig::drag(grader, QPoint(60, 60), {}, QPoint(120, 120));
    ASSERT_EQ(grader->getTargetAreaCount(), 1);
    ASSERT_EQ(grader->getSelectedIndex(), 0);
    EXPECT_TRUE(remove->isEnabled());

    // Hidden with its window: the action is ignored.
    w.hide();
    rig.press("delete");
    EXPECT_EQ(grader->getTargetAreaCount(), 1);
    w.show();

    rig.press("delete");
    EXPECT_EQ(grader->getTargetAreaCount(), 0);
    EXPECT_FALSE(remove->isEnabled());

    // Cancelling drops what was drawn.
    targetrig::drag(grader, QPoint(60, 60), {}, QPoint(120, 120));
    ASSERT_EQ(grader->getTargetAreaCount(), 1);
    w.handleCancelTargetGrading();
    EXPECT_EQ(grader->getTargetAreaCount(), 0);
    EXPECT_FALSE(remove->isEnabled());
    grader->setQuestionResultsToNull(target.get());
}
