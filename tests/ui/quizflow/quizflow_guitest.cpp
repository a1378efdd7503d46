// The classic quiz results window following a quiz: its question list and
// selection, the previous/next arrows, the queries about the list, and the
// steps from a new quiz to its confirmation.

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QPair>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "QuizFlowRig.h"
#include "support/LogCapture.h"
#include "ui/customcontrols/clsVellCustomTrayHandle.h"
#include "ui/results/clsQuizCoverScreen.h"

using quizflowtest::QuizWindowRig;

// Arrow states are worked out from the selection only while the results are uncovered. Under the
// cover the selection still moves, but the buttons keep their last state until
// showContentsView(true).
TEST(QuizFlow, FirstListSelectsQuestionOneAndTheCoverFreezesTheArrows)
{
    QuizWindowRig rig;
    clsQuizResultsWindow &w = *rig.window;
    w.showContentsView(true);
    // Attached before the list arrives, since the announcement of question one comes from loading
    // it.
    QSignalSpy selected(&w, &clsQuizResultsWindow::on_changedSelectedQuestion);
    rig.load(3);
    EXPECT_EQ(rig.label(), QStringLiteral("Total Questions: 3"));
    EXPECT_EQ(w.numberOfQuestions(), 3);
    EXPECT_EQ(rig.selected(), 1);
    ASSERT_FALSE(selected.isEmpty());
    EXPECT_EQ(rig.announced.last(), rig.list.at(0));
    EXPECT_EQ(selected.last().at(1).toInt(), 0);
    EXPECT_EQ(w.resultContents()->questionData(), rig.list.at(0));
    EXPECT_FALSE(rig.button("RESULTS.left")->isEnabled());
    EXPECT_TRUE(rig.button("RESULTS.right")->isEnabled());

    // Question 2: both ways open. Covered, moving to the last question
    // leaves the arrows as they were.
    w.handleSelectNextQuestion();
    EXPECT_TRUE(rig.button("RESULTS.left")->isEnabled());
    EXPECT_TRUE(rig.button("RESULTS.right")->isEnabled());
    w.showContentsView(false);
    w.handleSelectNextQuestion();
    EXPECT_EQ(rig.selected(), 3);
    // Question 3 is the last, so an uncovered window would have disabled this arrow; it is still
    // enabled from question 2.
    EXPECT_TRUE(rig.button("RESULTS.right")->isEnabled());

    // Uncovering re-evaluates them.
    w.showContentsView(true);
    EXPECT_TRUE(rig.button("RESULTS.left")->isEnabled());
    EXPECT_FALSE(rig.button("RESULTS.right")->isEnabled());
}

TEST(QuizFlow, GrowingListFollowsTheNewQuestionOnlyInTheMainWindowLookingAtTheLast)
{
    struct Case
    {
        int instance;
        int selectedBefore;
        int selectedAfter;
    };
    // Instance 0 on question 3 of 3 moves on to the new question 4. On question 2 it stays, and
    // instance 1 stays even on the last question, so neither pulls the user away from what is
    // being read.
    const Case cases[] = {{0, 3, 4}, {0, 2, 2}, {1, 3, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "instance " << c.instance << " selected " << c.selectedBefore);
        QuizWindowRig rig(c.instance);
        rig.load(3);
        // The list view takes a zero-based index while the rig reports a number from 1, hence the
        // minus one.
        rig.window->questionListView()->navigateAbsolute(c.selectedBefore - 1);
        // Forgets the announcements from the first load and the move, so those checked below come
        // from the growth alone.
        rig.announced.clear();
        rig.load(1);
        EXPECT_EQ(rig.selected(), c.selectedAfter);
        EXPECT_EQ(rig.label(), QStringLiteral("Total Questions: 4"));
        // The selection is announced (again) either way.
        ASSERT_FALSE(rig.announced.isEmpty());
        EXPECT_EQ(rig.announced.last(), rig.list.at(c.selectedAfter - 1));
        EXPECT_EQ(rig.window->resultContents()->questionData(), rig.list.at(c.selectedAfter - 1));
    }
}

TEST(QuizFlow, QueriesCountDeletedQuestionsOnlyWhenAsked)
{
    QuizWindowRig rig;
    clsQuizResultsWindow &w = *rig.window;
    // Before any list arrives the count is 0, and -1 stands for no index.
    EXPECT_EQ(w.handleGetQuestionCount(true), 0);
    EXPECT_EQ(w.handleGetLast(true), -1);
    EXPECT_EQ(w.handleGetIndex(nullptr), -1);

    rig.addQuestions(5);
    // Indexes 1 and 4 are deleted, which leaves 3 of 5 questions. The last index is then 4 with
    // deleted questions counted and 3 without.
    rig.list.at(1)->setQuestionState(clsQuestionResults::STATE_DELETED);
    rig.list.at(4)->setQuestionState(clsQuestionResults::STATE_DELETED);
    w.handleQuestionListUpdate(&rig.list);
    EXPECT_EQ(w.handleGetQuestionCount(true), 5);
    EXPECT_EQ(w.handleGetQuestionCount(false), 3);
    EXPECT_EQ(w.handleGetLast(true), 4);
    EXPECT_EQ(w.handleGetLast(false), 3);
    EXPECT_EQ(w.handleGetIndex(rig.list.at(3)), 3);
    // A record that was never in the list gives -1, the same answer as a null pointer.
    auto stranger = chartviewtest::record(clsQuestionTypes::POLL_QUESTION_MC, {});
    EXPECT_EQ(w.handleGetIndex(stranger.get()), -1);
    // Deleted questions still count for the label.
    EXPECT_EQ(rig.label(), QStringLiteral("Total Questions: 5"));

    // The states change without a new list update, yet the answers below follow, so the window
    // reads the states when asked and does not keep counts from the last update.
    for (clsQuestionResults *question : rig.list)
        question->setQuestionState(clsQuestionResults::STATE_DELETED);
    EXPECT_EQ(w.handleGetLast(false), -1);
    EXPECT_EQ(w.handleGetQuestionCount(false), 0);
}

TEST(QuizFlow, SelectionOutsideTheListIsLoggedAndNotAnnounced)
{
    QuizWindowRig rig;
    clsQuizResultsWindow &w = *rig.window;
    QSignalSpy selected(&w, &clsQuizResultsWindow::on_changedSelectedQuestion);
    QSignalSpy cancels(&w, &clsQuizResultsWindow::on_cancelChildActions);
    {
        // Before any list.
        LogCapture log;
        // The assertion only proves that the slot was found and called by name; the refusal itself
        // shows up in the log.
        ASSERT_TRUE(rig.selectionChanged(1));
        EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("out of range:")));
    }
    rig.load(2);
    selected.clear();
    cancels.clear();
    LogCapture log;
    // Numbers run from 1 to 2 here, so 0 and 3 are the nearest values outside on either side.
    ASSERT_TRUE(rig.selectionChanged(0));
    ASSERT_TRUE(rig.selectionChanged(3));
    EXPECT_EQ(selected.count(), 0);
    // Child actions are cancelled even for a refused number, once for each of the two calls.
    EXPECT_EQ(cancels.count(), 2);
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("out of range:")));

    // Selecting the last question of an empty window changes nothing.
    QuizWindowRig empty;
    QSignalSpy none(empty.window.get(), &clsQuizResultsWindow::on_changedSelectedQuestion);
    LogCapture critical;
    empty.window->handleSelectLastQuestion();
    EXPECT_TRUE(critical.contains(QtCriticalMsg, QStringLiteral("listlen:")));
    EXPECT_EQ(none.count(), 0);
    // The list view has index -1 when nothing is selected, which the rig turns into 0.
    EXPECT_EQ(empty.selected(), 0);
}

TEST(QuizFlow, ToolbarArrowsStopAtTheEndsAndCompareOnlyOpensFromTheMainWindow)
{
    QuizWindowRig rig;
    clsQuizResultsWindow &w = *rig.window;
    w.showContentsView(true);
    rig.load(3);
    QSignalSpy cancels(&w, &clsQuizResultsWindow::on_cancelChildActions);

    // The rig emits the toolbar's signal and does not click the button, so a press gets through
    // even where the arrow is disabled. That is how right can be tried on the last question below.
    rig.press("right");
    rig.press("right");
    EXPECT_EQ(rig.selected(), 3);
    // Right on the last question: it stays and is announced again.
    rig.announced.clear();
    rig.press("right");
    EXPECT_EQ(rig.selected(), 3);
    EXPECT_EQ(rig.announced, QList<clsQuestionResults *>{rig.list.at(2)});
    rig.press("left");
    EXPECT_EQ(rig.selected(), 2);
    // Each of the four presses cancels child actions, including the one that did not move the
    // selection.
    EXPECT_GE(cancels.count(), 4);

    QSignalSpy compare(&w, &clsQuizResultsWindow::on_showCompareWindow);
    w.trayHandle()->click();
    rig.press("compare");
    ASSERT_EQ(compare.count(), 1);
    // The compare request carries the selected question's number counted from 1, here 2 after
    // stepping back from 3.
    EXPECT_EQ(compare.at(0).at(0).toInt(), 2);
    EXPECT_TRUE(compare.at(0).at(1).toBool());

    // In a window with another instance number, compare is treated just like a name the toolbar
    // does not know, so both presses end up in the log.
    QuizWindowRig other(1);
    other.load(2);
    QSignalSpy otherCompare(other.window.get(), &clsQuizResultsWindow::on_showCompareWindow);
    LogCapture log;
    other.press("compare");
    other.press("nonsense");
    EXPECT_EQ(otherCompare.count(), 0);
    EXPECT_EQ(log.lines().filter(QStringLiteral("results toolbar unhandled:")).size(), 2);
}

TEST(QuizFlow, ListWithAChosenQuestionSetsTheTrayWithoutReportingIt)
{
    QuizWindowRig rig;
    clsQuizResultsWindow &w = *rig.window;
    rig.addQuestions(3);
    // Watches both calls below. The tray opens and closes through them, but no visibility change
    // is reported, because that signal is not sent for changes made by code here.
    QSignalSpy visibility(&w, &clsQuizResultsWindow::on_changedQuestionListVisibility);

    // The chosen question is given by its number from 1, so 2 stands for index 1 in the list.
    w.handleQuestionListUpdateAndSetCurrentQuestion(&rig.list, 2, true);
    EXPECT_EQ(rig.selected(), 2);
    EXPECT_EQ(w.resultContents()->questionData(), rig.list.at(1));
    EXPECT_TRUE(w.trayHandle()->isPulledOut());
    EXPECT_TRUE(w.isQuestionListVisible());
    // The label is left alone here.
    EXPECT_EQ(rig.label(), QStringLiteral("Total Questions: "));

    w.handleQuestionListUpdateAndSetCurrentQuestion(&rig.list, 3, false);
    EXPECT_EQ(rig.selected(), 3);
    EXPECT_FALSE(w.trayHandle()->isPulledOut());
    EXPECT_FALSE(w.isQuestionListVisible());
    EXPECT_EQ(visibility.count(), 0);
}

// Both handlers compare the changed question with the selected one: the first gets a record
// pointer, the second a number from 1.
TEST(QuizFlow, ChangedAndUploadedQuestionsAreReannouncedOnlyWhenSelected)
{
    QuizWindowRig rig;
    clsQuizResultsWindow &w = *rig.window;
    rig.load(3);
    // Index 1 is question 2, so the calls for questions 1 and 3 must stay silent.
    w.questionListView()->navigateAbsolute(1);
    rig.announced.clear();

    w.handleChangedQuestionData(rig.list.at(0));
    w.handlePollQuestionDataPreUpload(3, QStringLiteral("q-3"), 1, QString());
    EXPECT_TRUE(rig.announced.isEmpty());

    w.handleChangedQuestionData(rig.list.at(1));
    w.handlePollQuestionDataPreUpload(2, QStringLiteral("q-2"), 1, QString());
    // The same question appears twice, once for the changed data and once for the upload, and the
    // selection does not move.
    EXPECT_EQ(rig.announced, (QList<clsQuestionResults *>{rig.list.at(1), rig.list.at(1)}));
    EXPECT_EQ(rig.selected(), 2);
}

TEST(QuizFlow, QuizConfigurationKeepsACountOfZeroOutButTheConfirmationTakesIt)
{
    QuizWindowRig rig;
    clsQuizResultsWindow &w = *rig.window;
    w.setQuizConfigurations(QStringLiteral("sess-1"), 3, QStringLiteral("Quiz A"), 6, 2.0);
    EXPECT_EQ(w.numberOfQuestions(), 6);
    // The count is handed on to the list view as well, so both have to agree.
    EXPECT_EQ(w.questionListView()->quizNumberOfQuestions(), 6);

    w.setQuizConfigurations(QStringLiteral("sess-2"), 4, QStringLiteral("Quiz B"), 0, 3.0);
    EXPECT_EQ(w.sessionId(), QStringLiteral("sess-2"));
    EXPECT_EQ(w.questionType(), 4);
    EXPECT_EQ(w.quizName(), QStringLiteral("Quiz B"));
    // A count of 0 is skipped and the earlier 6 stays, although the session, type, name and points
    // of the same call are all taken over.
    EXPECT_EQ(w.numberOfQuestions(), 6);
    EXPECT_DOUBLE_EQ(w.pointsPerQuestion(), 3.0);

    // The confirmation writes its count as given, so 0 does replace the 6 here.
    rig.startQuiz(QStringLiteral("sess-3"), 0);
    EXPECT_EQ(w.sessionId(), QStringLiteral("sess-3"));
    EXPECT_EQ(w.questionType(), 1);
    EXPECT_EQ(w.quizName(), QStringLiteral("Quiz 1"));
    EXPECT_EQ(w.numberOfQuestions(), 0);
    EXPECT_DOUBLE_EQ(w.pointsPerQuestion(), 2.5);
}

// Every piece of state is first moved away from its starting value: uncovered, tray used, last
// question selected, all graded and shared. A part that the reset forgets would therefore show.
TEST(QuizFlow, ResetReturnsToTheCoveredUnsharedStartWithQuestionOneSelected)
{
    QuizWindowRig rig;
    clsQuizResultsWindow &w = *rig.window;
    w.showContentsView(true);
    rig.load(3);
    w.trayHandle()->click();
    w.handleSelectLastQuestion();
    rig.startQuiz(QStringLiteral("sess-1"), 3);
    // The quiz was confirmed with three questions, and grading all three is what makes the share
    // box available in this test.
    for (int number : {1, 2, 3})
        emit w.resultContents()->on_questionGradedChanged(true, number, 0);
    ASSERT_TRUE(w.shareCheckBox()->isEnabled());
    {
        // No connection manager here: the tick sends nothing.
        LogCapture quiet;
        w.shareCheckBox()->setChecked(true);
    }
    // Attached after the tick above, so it would count only a change made by the reset. The box
    // ends up unticked without a toggled signal, which means listeners are not told that the user
    // stopped sharing.
    QSignalSpy toggled(w.shareCheckBox(), &QCheckBox::toggled);
    rig.announced.clear();

    w.resetToInitialState();
    EXPECT_TRUE(w.quizCoverScreen()->isShown());
    EXPECT_FALSE(w.resultContents()->isVisible());
    EXPECT_FALSE(rig.button("RESULTS.left")->isEnabled());
    EXPECT_FALSE(rig.button("RESULTS.right")->isEnabled());
    EXPECT_FALSE(w.trayHandle()->isPulledOut());
    EXPECT_FALSE(w.trayHandle()->isVisible());
    EXPECT_FALSE(w.isQuestionListVisible());
    EXPECT_FALSE(w.shareCheckBox()->isChecked());
    EXPECT_FALSE(w.shareCheckBox()->isEnabled());
    EXPECT_EQ(toggled.count(), 0);
    EXPECT_TRUE(w.gradedQuestions().isEmpty());
    // The selection was on question 3 before the reset, so this is a real move back.
    EXPECT_EQ(rig.selected(), 1);
    ASSERT_FALSE(rig.announced.isEmpty());
    EXPECT_EQ(rig.announced.last(), rig.list.at(0));

    // Uncovered again: handle back, arrows from the selection.
    w.showContentsView(true);
    EXPECT_TRUE(w.trayHandle()->isVisible());
    EXPECT_FALSE(rig.button("RESULTS.left")->isEnabled());
    // The arrows come from the selection again: on question 1 of 3 there is no way left but one to
    // the right.
    EXPECT_TRUE(rig.button("RESULTS.right")->isEnabled());
}

TEST(QuizFlow, AllQuestionsReceivedClearsSharingAndPassesTheQuizOn)
{
    QuizWindowRig rig;
    clsQuizResultsWindow &w = *rig.window;
    rig.load(1);
    // Gives the window a graded question to forget; without it the empty list checked below would
    // prove nothing.
    emit w.resultContents()->on_questionGradedChanged(true, 1, 0);
    ASSERT_EQ(w.gradedQuestions().size(), 1);
    QSignalSpy toggled(w.shareCheckBox(), &QCheckBox::toggled);
    QSignalSpy received(&w, &clsQuizResultsWindow::on_allQuestionsReceived);

    const QJsonArray questions{QJsonObject{{QStringLiteral("questionId"), QStringLiteral("q-1")}}};
    // The two plain numbers differ, 3 and 7, so passing them on in the wrong order would be
    // noticed.
    w.handleAllQuestionsReceived(true, QStringLiteral("act-9"), questions, 3, QStringLiteral("Quiz 9"), 7, 1.5);
    EXPECT_FALSE(w.shareCheckBox()->isEnabled());
    EXPECT_FALSE(w.shareCheckBox()->isChecked());
    // The box is reset quietly here too, without a toggled signal.
    EXPECT_EQ(toggled.count(), 0);
    EXPECT_TRUE(w.gradedQuestions().isEmpty());
    ASSERT_EQ(received.count(), 1);
    const QList<QVariant> args = received.at(0);
    EXPECT_TRUE(args.at(0).toBool());
    EXPECT_EQ(args.at(1).toString(), QStringLiteral("act-9"));
    EXPECT_EQ(args.at(2).toJsonArray(), questions);
    EXPECT_EQ(args.at(3).toInt(), 3);
    EXPECT_EQ(args.at(4).toString(), QStringLiteral("Quiz 9"));
    EXPECT_EQ(args.at(5).toInt(), 7);
    EXPECT_DOUBLE_EQ(args.at(6).toDouble(), 1.5);
}

TEST(QuizFlow, OnlyASuccessfulDeletionIsPassedOn)
{
    QuizWindowRig rig;
    clsQuizResultsWindow &w = *rig.window;
    rig.load(2);
    QList<QPair<clsQuestionResults *, bool>> completed;
    // Collects the question and the result as a pair, so one comparison at the end covers the
    // number of reports, their order and their content.
    QObject::connect(&w, &clsQuizResultsWindow::on_questionDeletionCompleted, &w,
                     [&completed](clsQuestionResults *question, bool ok) { completed << qMakePair(question, ok); });

    // The request and the failed completion come first and must leave the list empty; only the
    // completion with true adds an entry.
    emit w.resultContents()->on_questionDeleteRequested(rig.list.at(1));
    emit w.resultContents()->on_questionDeleteCompleted(rig.list.at(1), false);
    EXPECT_EQ(completed.count(), 0);
    emit w.resultContents()->on_questionDeleteCompleted(rig.list.at(1), true);
    EXPECT_EQ(completed, (QList<QPair<clsQuestionResults *, bool>>{qMakePair(rig.list.at(1), true)}));
}
