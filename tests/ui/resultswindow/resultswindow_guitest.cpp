/*
 * Checks the poll results window in its two roles, the main window (instance 0) and a compare
 * window (instance above 0). The rig owns the records and a list of pointers to them; load() grows
 * that list and hands it to the window, which picks a question and switches between its panes.
 * Tests emit child widgets' signals or call handlers directly, then look at panes, buttons and
 * outgoing signals. The window is destroyed before the rig's records, and a target record made
 * inside a test is detached from the window before it goes.
 */
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QList>
#include <QBuffer>
#include <QImage>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "api/clsQuestionTypes.h"
#include "data/clsQuestionResults.h"
#include "support/ActivateWindow.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudQuestionImages.h"
#include "ui/chartview/ChartViewRig.h"
#include "ui/customcontrols/CustomControlsRig.h"
#include "ui/customcontrols/clsEmptyPollingResultsView.h"
#include "ui/customcontrols/clsVellBarChartHorizontalBar.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCustomToolbar.h"
#include "ui/customcontrols/clsVellCustomTrayHandle.h"
#include "ui/customcontrols/clsVellPollAnswerEdit.h"
#include "ui/customcontrols/clsVellTargetGrader.h"
#include "ui/results/clsQuestionImageWindow.h"
#include "ui/results/clsResultContents.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/results/clsVellQuestionListView.h"
#include "ui/theme/clsVellTheme.h"

namespace {

// A results window (main or compare) with a session list of n questions
// that the test can grow.
struct ResultsWindowRig
{
    // A compare window is built with an instance above 0 and the main window as its sibling; that
    // main rig has to be declared first so that it outlives the compare rig. The window gets no
    // list here, so tests can also see it before a question has arrived.
    explicit ResultsWindowRig(int instance = 0, clsResultsWindow *sibling = nullptr)
    {
        window = std::make_unique<clsResultsWindow>(nullptr, instance, nullptr, sibling);
        window->resize(window->sizeHint());
        // Child widgets report isVisible() as false while their top-level window is hidden, so the
        // pane checks need the window shown.
        window->show();
    }
    // The window goes first and its deferred deletions are delivered at once, while the list and
    // the records it was given still exist.
    ~ResultsWindowRig()
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void addQuestions(int count)
    {
        for (int i = 0; i < count; ++i) {
            // Continues after the records already held: a second call with 1 after a first with 3
            // adds number 4. The window is not told; load() or the test does that.
            const int number = int(records.size()) + 1;
            records.push_back(
                chartviewtest::record(clsQuestionTypes::POLL_QUESTION_MC, {{"A", 1}, {"B", 2}}, -1, {}, number));
            list.append(records.back().get());
        }
    }
    // Adds count questions and hands the grown list to the window.
    void load(int count)
    {
        addQuestions(count);
        window->handleQuestionListUpdate(&list);
    }
    // Gives null for a button the toolbar does not have, which the construction test uses to tell
    // the two kinds of window apart.
    clsSvgActionButton *button(const char *name) const
    {
        return window->toolbar()->getButton(QString::fromLatin1(name));
    }

    ToolbarRig toolbars;
    std::vector<std::unique_ptr<clsQuestionResults>> records;
    QList<clsQuestionResults *> list;
    std::unique_ptr<clsResultsWindow> window;
};

} // namespace

TEST(ResultsWindow, ConstructionLaysOutPanesTrayAndToolbar)
{
    for (int instance : {0, 2}) {
        SCOPED_TRACE(instance);
        // Has to precede the rig so that the window is built in this mode, which decides its mask
        // and gripper size.
        AccessibilitySwitch accessibility(false);
        ResultsWindowRig rig(instance);
        clsResultsWindow &w = *rig.window;
        EXPECT_EQ(w.sizeHint(), QSize(472, 375));
        EXPECT_EQ(w.minimumSizeHint(), QSize(470, 341));
        EXPECT_EQ(w.getInstance(), instance);

        // Order of the row: list, handle, then the four panes.
        auto *row = qobject_cast<QHBoxLayout *>(w.layout()->itemAt(1)->layout()->itemAt(0)->layout());
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->count(), 6);
        EXPECT_EQ(row->itemAt(0)->widget(), w.questionListView());
        EXPECT_EQ(row->itemAt(1)->widget(), w.trayHandle());
        EXPECT_EQ(row->itemAt(2)->widget(), w.resultContents());
        EXPECT_EQ(row->itemAt(3)->widget(), w.targetGrader());
        EXPECT_EQ(row->itemAt(4)->widget(), w.emptyResultsView());
        EXPECT_EQ(row->itemAt(5)->widget(), w.pollAnswerEditor());
        EXPECT_FALSE(w.questionListView()->isVisible());
        EXPECT_FALSE(w.targetGrader()->isVisible());
        EXPECT_EQ(w.toolbar()->height(), clsResultsWindow::TOOLBAR_HEIGHT);
        EXPECT_EQ(w.trayHandle()->accessibleName(), QStringLiteral("Question list tray, collapsed"));
        for (auto kind :
             {SizeGripperTypes::GRIPPER_RIGHT, SizeGripperTypes::GRIPPER_BOTTOM, SizeGripperTypes::GRIPPER_CORNER}) {
            ASSERT_NE(w.getResultsGripper(kind), nullptr);
            EXPECT_EQ(w.getResultsGripper(kind)->gripperType(), kind);
            EXPECT_TRUE(w.getResultsGripper(kind)->isVisible());
        }

        // Compare in the main window, collapse in a compare window.
        EXPECT_EQ(rig.button("RESULTS.compare") != nullptr, instance == 0);
        // The button that does not belong is absent, not hidden, so a lookup by name yields null.
        EXPECT_EQ(rig.button("RESULTS.collapse") != nullptr, instance > 0);
        ASSERT_NE(rig.button("RESULTS.left"), nullptr);
        EXPECT_EQ(rig.button("RESULTS.left")->accessibleName(), QStringLiteral("Previous Question"));
        EXPECT_EQ(rig.button("RESULTS.right")->accessibleName(), QStringLiteral("Next Question"));
        EXPECT_FALSE(rig.button("RESULTS.left")->isEnabled());
        EXPECT_FALSE(rig.button("RESULTS.right")->isEnabled());
        EXPECT_FALSE(rig.button("_TARGET.select")->isVisible());
        EXPECT_FALSE(rig.button("TARGET.delete")->isVisible());
        auto *label = qobject_cast<QLabel *>(w.toolbar()->getWidget(QStringLiteral("label1")));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QStringLiteral("Poll Results"));

        // Square top corners, rounded bottom ones; masked to the window.
        const QSize size = w.size();
        // Probes the centre of the corner pixel, which a square corner includes. The next probe,
        // in the second-last row at the left edge, falls outside because the rounding cuts it off;
        // at a height of 375 that is y 373.5.
        EXPECT_TRUE(w.framePath().contains(QPointF(0.5, 0.5)));
        EXPECT_FALSE(w.framePath().contains(QPointF(0.5, size.height() - 1.5)));
        // The mask covers the full rectangle, so the rounded bottom corners come from framePath()
        // and not from clipping the window.
        EXPECT_EQ(w.mask(), QRegion(0, 0, size.width(), size.height()));
    }
}

TEST(ResultsWindow, AccessibilityModeSetsNoMaskAndWiderGrippers)
{
    AccessibilitySwitch accessibility(true);
    ResultsWindowRig rig;
    EXPECT_TRUE(rig.window->mask().isEmpty());
    for (auto kind :
         {SizeGripperTypes::GRIPPER_RIGHT, SizeGripperTypes::GRIPPER_BOTTOM, SizeGripperTypes::GRIPPER_CORNER}) {
        EXPECT_GE(rig.window->getResultsGripper(kind)->width(), 8);
        EXPECT_GE(rig.window->getResultsGripper(kind)->height(), 8);
    }
}

TEST(ResultsWindow, EmptyListShowsEmptyViewAndFirstListSelectsLastQuestion)
{
    ResultsWindowRig rig;
    clsResultsWindow &w = *rig.window;
    // An empty list is a valid input: the contents give way to the empty view and the tray is in
    // and disabled.
    w.handleQuestionListUpdate(&rig.list);
    EXPECT_TRUE(w.emptyResultsView()->isVisible());
    EXPECT_FALSE(w.resultContents()->isVisible());
    EXPECT_FALSE(w.trayHandle()->isEnabled());
    EXPECT_FALSE(w.trayHandle()->isPulledOut());
    EXPECT_FALSE(rig.button("RESULTS.left")->isEnabled());
    EXPECT_FALSE(rig.button("RESULTS.right")->isEnabled());

    QSignalSpy selected(&w, &clsResultsWindow::on_changedSelectedQuestion);
    rig.load(3);
    EXPECT_FALSE(w.emptyResultsView()->isVisible());
    EXPECT_TRUE(w.resultContents()->isVisible());
    EXPECT_TRUE(w.trayHandle()->isEnabled());
    EXPECT_EQ(w.getCurrentlySelectedQuestionNumber().first, 3);
    ASSERT_FALSE(selected.isEmpty());
    EXPECT_EQ(selected.last().at(1).toInt(), 0);
    // Numbers count from 1 and list positions from 0, so question 3 is the entry at 2.
    EXPECT_EQ(w.resultContents()->questionData(), rig.list.at(2));
    EXPECT_TRUE(rig.button("RESULTS.left")->isEnabled());
    EXPECT_FALSE(rig.button("RESULTS.right")->isEnabled());

    // Back through the toolbar; the arrows follow.
    emit w.toolbar()->on_actionButton(QStringLiteral("left"));
    EXPECT_EQ(w.getCurrentlySelectedQuestionNumber().first, 2);
    EXPECT_TRUE(rig.button("RESULTS.right")->isEnabled());
}

TEST(ResultsWindow, GrowingListFollowsNewestOnlyInMainWindowLookingAtLast)
{
    struct Case
    {
        int instance;
        int selectedBefore;
        int selectedAfter;
    };
    // The new question is selected only for instance 0 with the last question selected: at 3 of 3
    // it moves to 4, at 2 of 3 it stays. A compare window keeps its question in both positions, so
    // the comparison does not jump when a question is added.
    const Case cases[] = {{0, 3, 4}, {0, 2, 2}, {1, 3, 3}, {1, 2, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("instance %1 selected %2").arg(c.instance).arg(c.selectedBefore).toStdString());
        ResultsWindowRig rig(c.instance);
        rig.load(3);
        rig.window->questionListView()->navigateAbsolute(c.selectedBefore - 1);
        rig.load(1);
        EXPECT_EQ(rig.window->getCurrentlySelectedQuestionNumber().first, c.selectedAfter);
        EXPECT_EQ(rig.window->resultContents()->questionData(), rig.list.at(c.selectedAfter - 1));
    }
}

TEST(ResultsWindow, TrayClickTogglesListAndReportsWidth)
{
    ResultsWindowRig rig;
    clsResultsWindow &w = *rig.window;
    rig.load(2);
    QSignalSpy visibility(&w, &clsResultsWindow::on_changedQuestionListVisibility);
    QSignalSpy cancels(&w, &clsResultsWindow::on_cancelChildActions);

    w.trayHandle()->click();
    EXPECT_TRUE(w.isTrayHandlePulledOut());
    EXPECT_TRUE(w.isQuestionListVisible());
    ASSERT_EQ(visibility.count(), 1);
    EXPECT_TRUE(visibility.at(0).at(0).toBool());
    EXPECT_EQ(visibility.at(0).at(1).toInt(), w.frameSize().width());
    EXPECT_EQ(w.trayHandle()->accessibleName(), QStringLiteral("Question list tray, expanded"));

    // Measured while the list is still out. On closing, the signal reports the width the window
    // would have without it: with a frame of 630 and a list of 160 that is 470.
    const int listWidth = w.questionListView()->frameSize().width();
    w.trayHandle()->click();
    EXPECT_FALSE(w.isTrayHandlePulledOut());
    EXPECT_FALSE(w.isQuestionListVisible());
    ASSERT_EQ(visibility.count(), 2);
    EXPECT_FALSE(visibility.at(1).at(0).toBool());
    EXPECT_EQ(visibility.at(1).at(1).toInt(), w.frameSize().width() - listWidth);
    EXPECT_EQ(w.trayHandle()->accessibleName(), QStringLiteral("Question list tray, collapsed"));
    EXPECT_GE(cancels.count(), 2);

    // An empty session forces the tray in.
    w.trayHandle()->click();
    // The click above pulled the tray out again, so the empty list has something to undo.
    QList<clsQuestionResults *> none;
    w.handleQuestionListUpdate(&none);
    EXPECT_FALSE(w.isTrayHandlePulledOut());
    EXPECT_FALSE(w.isQuestionListVisible());
}

TEST(ResultsWindow, CompareAndCollapseOnlyInTheirKindOfWindow)
{
    ResultsWindowRig main(0);
    main.load(3);
    // Selects question 2, at position 1, so the number in the compare signal is the selected one
    // and not the first or last.
    main.window->questionListView()->navigateAbsolute(1);
    QSignalSpy showCompare(main.window.get(), &clsResultsWindow::on_showCompareWindow);
    QSignalSpy collapseMain(main.window.get(), &clsResultsWindow::on_collapseCompareWindow);
    // The signal is emitted although this window has no such button; it must not answer to the
    // name.
    emit main.window->toolbar()->on_actionButton(QStringLiteral("collapse"));
    EXPECT_EQ(collapseMain.count(), 0);
    emit main.window->toolbar()->on_actionButton(QStringLiteral("compare"));
    ASSERT_EQ(showCompare.count(), 1);
    EXPECT_EQ(showCompare.at(0).at(0).toInt(), 2);
    EXPECT_FALSE(showCompare.at(0).at(1).toBool());

    ResultsWindowRig compare(1, main.window.get());
    QSignalSpy showFromCompare(compare.window.get(), &clsResultsWindow::on_showCompareWindow);
    QSignalSpy collapse(compare.window.get(), &clsResultsWindow::on_collapseCompareWindow);
    LogCapture log;
    emit compare.window->toolbar()->on_actionButton(QStringLiteral("compare"));
    EXPECT_EQ(showFromCompare.count(), 0);
    EXPECT_TRUE(log.anyContains(QStringLiteral("results toolbar unhandled:")));
    emit compare.window->toolbar()->on_actionButton(QStringLiteral("collapse"));
    EXPECT_EQ(collapse.count(), 1);
}

TEST(ResultsWindow, SelectionOutOfRangeWarnsAndSelectionClosesAnswerEditor)
{
    ResultsWindowRig rig;
    clsResultsWindow &w = *rig.window;
    rig.load(2);

    QSignalSpy selected(&w, &clsResultsWindow::on_changedSelectedQuestion);
    LogCapture log;
    // Two questions make 1 and 2 valid, so 3 and 0 are the nearest numbers outside. Calling by
    // name fails the assertion if the slot or its argument types do not match, so silence cannot
    // be mistaken for a rejected number.
    ASSERT_TRUE(QMetaObject::invokeMethod(&w, "handleQuestionSelectionChanged", Q_ARG(int, 3), Q_ARG(bool, false)));
    ASSERT_TRUE(QMetaObject::invokeMethod(&w, "handleQuestionSelectionChanged", Q_ARG(int, 0), Q_ARG(bool, false)));
    EXPECT_EQ(selected.count(), 0);
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("out of range:")));

    w.handleAddCorrectAnswerButtonClickedOnPollResults();
    EXPECT_TRUE(w.pollAnswerEditor()->isVisible());
    EXPECT_FALSE(w.resultContents()->isVisible());
    // The editor belongs to the selected question, so moving from 2 to 1 has to close it and bring
    // the results back.
    w.handleSelectPreviousQuestion();
    EXPECT_EQ(selected.count(), 1);
    EXPECT_FALSE(w.pollAnswerEditor()->isVisible());
    EXPECT_TRUE(w.resultContents()->isVisible());

    // Delete only clears the editor's text.
    w.pollAnswerEditor()->setAnswerText(QStringLiteral("42"));
    w.handleDeleteCorrectAnswerButtonClickedOnPollResults();
    EXPECT_TRUE(w.pollAnswerEditor()->getAnswerText().isEmpty());
    EXPECT_FALSE(w.pollAnswerEditor()->isVisible());
}

TEST(ResultsWindow, GradingMirrorsToSiblingWithoutBouncingBack)
{
    ResultsWindowRig main(0);
    main.load(3);
    ResultsWindowRig compare(1, main.window.get());
    compare.window->handleQuestionListUpdateAndSetCurrentQuestion(&main.list, 3, false);
    // The two connections form a loop: without the check on the instance, a change could pass back
    // and forth between the windows.
    QObject::connect(main.window.get(), &clsResultsWindow::on_questionGradedChanged, compare.window.get(),
                     &clsResultsWindow::handleQuestionGradedChangedFromSibling);
    QObject::connect(compare.window.get(), &clsResultsWindow::on_questionGradedChanged, main.window.get(),
                     &clsResultsWindow::handleQuestionGradedChangedFromSibling);
    QSignalSpy fromMain(main.window.get(), &clsResultsWindow::on_questionGradedChanged);
    QSignalSpy fromCompare(compare.window.get(), &clsResultsWindow::on_questionGradedChanged);

    // The compare window's pane reports a change it made itself.
    emit compare.window->resultContents()->on_questionGradedChanged(true, 3, 1);
    // The pane reports flag, number, instance; the window sends number, flag, instance. With 1
    // being the compare window's own instance, the report goes out.
    ASSERT_EQ(fromCompare.count(), 1);
    EXPECT_EQ(fromCompare.at(0).at(0).toInt(), 3);
    EXPECT_TRUE(fromCompare.at(0).at(1).toBool());
    EXPECT_EQ(fromCompare.at(0).at(2).toInt(), 1);
    // The main window's pane relays what reached it with instance 1: not sent on.
    emit main.window->resultContents()->on_questionGradedChanged(true, 3, 1);
    // The main window has instance 0, so a report marked 1 came from elsewhere and ends here.
    EXPECT_EQ(fromMain.count(), 0);
    EXPECT_EQ(fromCompare.count(), 1);
}

TEST(ResultsWindow, TargetGradingSwapsPanesAndRestoresTray)
{
    // Both states of the tray are run, because leaving the grader has to put back the one found on
    // entry.
    for (bool pulledOut : {true, false}) {
        SCOPED_TRACE(pulledOut);
        ResultsWindowRig rig;
        clsResultsWindow &w = *rig.window;
        rig.load(2);
        if (pulledOut)
            w.trayHandle()->click();
        QSignalSpy enterLeave(&w, &clsResultsWindow::on_enterLeaveTargetGrading);
        QSignalSpy changed(&w, &clsResultsWindow::on_targetGradingChanged);

        // Nothing to save or cancel without a question in the grader.
        w.handleSaveTargetGrading();
        w.handleCancelTargetGrading();
        EXPECT_EQ(enterLeave.count(), 0);
        EXPECT_EQ(changed.count(), 0);

        // Lives inside the loop body and is destroyed before the rig, so the window must let go of
        // it at the end.
        auto target = chartviewtest::targetRecord();
        emit w.resultContents()->on_targetQuestionStart(target.get());
        ASSERT_EQ(enterLeave.count(), 1);
        EXPECT_TRUE(enterLeave.at(0).at(0).toBool());
        EXPECT_TRUE(w.targetGrader()->isVisible());
        EXPECT_FALSE(w.resultContents()->isVisible());
        EXPECT_FALSE(w.trayHandle()->isVisible());
        EXPECT_FALSE(w.isQuestionListVisible());
        EXPECT_FALSE(rig.button("RESULTS.left")->isVisible());
        EXPECT_FALSE(rig.button("RESULTS.compare")->isVisible());
        EXPECT_TRUE(rig.button("TARGET.delete")->isVisible());
        EXPECT_FALSE(rig.button("TARGET.delete")->isEnabled());
        EXPECT_FALSE(rig.button("_TARGET.select")->isVisible());
        auto *caption = qobject_cast<QLabel *>(w.toolbar()->getWidget(QStringLiteral("label1")));
        EXPECT_EQ(caption->text(), QStringLiteral("Select the region you want to mark as correct."));
        // The whole caption is drawn, and ends before the delete button.
        EXPECT_LE(caption->fontMetrics().horizontalAdvance(caption->text()), caption->width());
        EXPECT_LT(caption->geometry().right(), rig.button("TARGET.delete")->geometry().left());
        emit w.targetGrader()->on_selectedAreaChanged(0);
        EXPECT_TRUE(rig.button("TARGET.delete")->isEnabled());

        // Now that a question is in the grader, the same call that did nothing above leaves
        // grading and signals the change once.
        w.handleSaveTargetGrading();
        ASSERT_EQ(enterLeave.count(), 2);
        EXPECT_FALSE(enterLeave.at(1).at(0).toBool());
        EXPECT_EQ(changed.count(), 1);
        EXPECT_FALSE(w.targetGrader()->isVisible());
        EXPECT_TRUE(w.resultContents()->isVisible());
        EXPECT_TRUE(w.trayHandle()->isVisible());
        EXPECT_EQ(w.isQuestionListVisible(), pulledOut);
        EXPECT_TRUE(rig.button("RESULTS.left")->isVisible());
        EXPECT_FALSE(rig.button("TARGET.delete")->isVisible());
        // Detaches the record from the results pane before target goes out of scope; otherwise the
        // window could keep a pointer to a destroyed record.
        w.setResultContentsQuestionResultsToNull(target.get());
    }
}

TEST(ResultsWindow, CountsAndIndexesSkipDeletedQuestionsOnRequest)
{
    ResultsWindowRig rig;
    clsResultsWindow &w = *rig.window;
    // Without a list the count is 0 and the last index is -1, so an empty session can be told from
    // index 0.
    EXPECT_EQ(w.handleGetQuestionCount(true), 0);
    EXPECT_EQ(w.handleGetLast(true), -1);
    rig.addQuestions(3);
    // Marked deleted before the list is handed over. With the flag true the deleted record counts:
    // 3 questions, last index 2. With false it is skipped: 2 questions, last index 1.
    rig.list.at(2)->setQuestionState(clsQuestionResults::STATE_DELETED);
    w.handleQuestionListUpdate(&rig.list);
    EXPECT_EQ(w.handleGetQuestionCount(true), 3);
    EXPECT_EQ(w.handleGetQuestionCount(false), 2);
    EXPECT_EQ(w.handleGetLast(true), 2);
    EXPECT_EQ(w.handleGetLast(false), 1);
    EXPECT_EQ(w.handleGetIndex(rig.list.at(1)), 1);
    auto stranger = chartviewtest::record(clsQuestionTypes::POLL_QUESTION_MC, {});
    EXPECT_EQ(w.handleGetIndex(stranger.get()), -1);

    LogCapture log;
    // The value 7 matches none of the three kinds, so the corner gripper is returned as a fallback
    // and a warning is logged.
    EXPECT_EQ(w.getResultsGripper(static_cast<SizeGripperTypes::_GripperType>(7)),
              w.getResultsGripper(SizeGripperTypes::GRIPPER_CORNER));
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("unexpected value")));
}

TEST(ResultsWindow, DeletionDisablesListUntilDoneAndReportsOnlySuccess)
{
    ResultsWindowRig rig;
    clsResultsWindow &w = *rig.window;
    rig.load(2);
    QSignalSpy started(&w, &clsResultsWindow::on_questionDeletionStarted);
    QSignalSpy completed(&w, &clsResultsWindow::on_questionDeletionCompleted);

    emit w.resultContents()->on_questionDeleteRequested(rig.list.at(1));
    EXPECT_EQ(started.count(), 1);
    // The list is locked while a deletion is pending, so no other question can be picked from it
    // meanwhile.
    EXPECT_FALSE(w.questionListView()->isEnabled());
    // A failed deletion unlocks the list as well but is not signalled; without the unlocking the
    // list would stay unusable.
    emit w.resultContents()->on_questionDeleteCompleted(rig.list.at(1), false);
    EXPECT_EQ(completed.count(), 0);
    EXPECT_TRUE(w.questionListView()->isEnabled());

    emit w.resultContents()->on_questionDeleteRequested(rig.list.at(1));
    emit w.resultContents()->on_questionDeleteCompleted(rig.list.at(1), true);
    ASSERT_EQ(completed.count(), 1);
    EXPECT_TRUE(completed.at(0).at(1).toBool());
    EXPECT_TRUE(w.questionListView()->isEnabled());
}

TEST(ResultsWindow, CompareWindowSharesTheMainWindowsImageWindow)
{
    ResultsWindowRig main(0);
    main.addQuestions(3);
    // Questions 1 and 2 get an image and question 3 does not, which gives both outcomes of a
    // double click.
    main.list.at(0)->m_image = QPixmap(40, 30);
    main.list.at(1)->m_image = QPixmap(40, 30);
    main.window->handleQuestionListUpdate(&main.list);
    ResultsWindowRig compare(1, main.window.get());
    compare.window->handleQuestionListUpdateAndSetCurrentQuestion(&main.list, 1, true);

    // No full image: nothing opens.
    emit compare.window->questionListView()->on_currentSelectionDoubleClicked(3);
    EXPECT_EQ(main.window->questionImageWindow(), nullptr);

    // The double click happens in the compare window, but the image window is held by its sibling,
    // the main window.
    emit compare.window->questionListView()->on_currentSelectionDoubleClicked(1);
    clsQuestionImageWindow *shared = main.window->questionImageWindow();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(compare.window->questionImageWindow(), nullptr);
    // Another question reuses the same window instead of opening a second one.
    emit main.window->questionListView()->on_currentSelectionDoubleClicked(2);
    EXPECT_EQ(main.window->questionImageWindow(), shared);

    // The pointer in shared must not be used after this call; the accessor returns null from here
    // on.
    main.window->handleDestroyQuestionImageWindow();
    EXPECT_EQ(main.window->questionImageWindow(), nullptr);
}

TEST(ResultsWindow, ShowHideAndThemeChange)
{
    ResultsWindowRig rig;
    clsResultsWindow &w = *rig.window;
    QSignalSpy cancels(&w, &clsResultsWindow::on_cancelChildActions);
    w.handleShowHide(false, false);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(cancels.count(), 1);

    // Shown without questions: the empty view.
    w.handleShowHide(true, false);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.emptyResultsView()->isVisible());
    EXPECT_FALSE(w.resultContents()->isVisible());

    rig.load(1);
    auto target = chartviewtest::targetRecord();
    w.handleStartTargetGrading(target.get());
    // Hiding and showing again during target grading must bring back the grader, not the results
    // pane it replaced.
    w.handleShowHide(false, false);
    w.handleShowHide(true, false);
    EXPECT_TRUE(w.targetGrader()->isVisible());
    EXPECT_FALSE(w.resultContents()->isVisible());
    w.cancelTargetGrading();
    EXPECT_FALSE(w.isTargetGradingEnabled());
    EXPECT_TRUE(w.resultContents()->isVisible());
    w.setResultContentsQuestionResultsToNull(target.get());

    clsVellTheme theme(QStringLiteral("rw-test"));
    theme.setColor(QStringLiteral("window/results/background"), QColor(1, 2, 3));
    theme.setColor(QStringLiteral("toolbar/window/border"), QColor(4, 5, 6));
    w.handleThemeChange(&theme);
    EXPECT_EQ(w.backgroundColor(), QColor(1, 2, 3));
    EXPECT_EQ(w.frameColor(), QColor(4, 5, 6));
}

TEST(ResultsWindow, SessionEmptiedDuringTargetGradingKeepsTrayIn)
{
    ResultsWindowRig rig;
    clsResultsWindow &w = *rig.window;
    rig.load(1);
    // Leaving the grader normally puts a pulled-out tray back. Here the session becomes empty
    // meanwhile, so the tray must stay in despite having been out on entry.
    w.trayHandle()->click();
    ASSERT_TRUE(w.isQuestionListVisible());
    auto target = chartviewtest::targetRecord();
    w.handleStartTargetGrading(target.get());
    QList<clsQuestionResults *> none;
    w.handleQuestionListUpdate(&none);
    EXPECT_FALSE(w.isTargetGradingEnabled());
    EXPECT_FALSE(w.targetGrader()->isVisible());
    EXPECT_FALSE(w.isTrayHandlePulledOut());
    EXPECT_FALSE(w.isQuestionListVisible());
    EXPECT_TRUE(w.emptyResultsView()->isVisible());
    w.setResultContentsQuestionResultsToNull(target.get());
}

// A resumed class's question images come down through the window: the list
// becomes the window's own, each question gets its image (kept as the file
// that came down, its pixels decoded when shown) and the window announces
// the end once.
TEST(ResultsWindow, ResumedClassImagesComeDownThroughTheWindow)
{
    // Lets the downloads go straight to the test server, whatever proxy the machine is set up
    // with.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    testcloud::TestCloud cloud;
    testcloud::TestCloudQuestionImages images;
    images.install(cloud);
    QImage picture(60, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray jpeg;
    // QBuffer writes straight into jpeg, so the bytes are complete after save() without closing
    // the buffer.
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG");
    images.setImage("q1.jpg", jpeg.toStdString());
    images.setImage("q2.jpg", jpeg.toStdString());
    ASSERT_TRUE(cloud.start()) << cloud.lastError();

    ResultsWindowRig rig;
    rig.addQuestions(2);
    rig.list.at(0)->m_imageUrl =
        QString::fromStdString(cloud.baseUrl() + testcloud::TestCloudQuestionImages::path("q1.jpg"));
    rig.list.at(1)->m_imageUrl =
        QString::fromStdString(cloud.baseUrl() + testcloud::TestCloudQuestionImages::path("q2.jpg"));
    QSignalSpy done(rig.window.get(), &clsResultsWindow::on_allQuestoinImagesDownloadedForResumedSession);

    rig.window->handleStartRetrieveQuestionImagesForResumedClass(&rig.list);
    ASSERT_TRUE(waitUntil([&] { return done.count() > 0; }, 30000));
    EXPECT_EQ(done.count(), 1);
    // One request per question: no image is fetched twice.
    EXPECT_EQ(cloud.requests("GET", testcloud::TestCloudQuestionImages::IMAGE_GET).size(), 2u);
    // JPEG is lossy, so the expected pixels are decoded from the served bytes and not taken from
    // picture.
    const QImage served = QImage::fromData(jpeg);
    for (clsQuestionResults *question : rig.list) {
        // The bytes kept must be the ones served, which shows that the image was not encoded
        // again.
        EXPECT_EQ(question->m_image.encoded(), jpeg);
        EXPECT_EQ(question->getFullImageSize(), QSize(60, 30));
        EXPECT_EQ(question->m_image.toImage(), served);
    }
}

// "Add correct answer" on a numeric question's results: the editor that opens
// takes what the instructor types next, with no click into it first.
TEST(ResultsWindow, TheCorrectAnswerEditorOpensWithTheKeyboard)
{
    ResultsWindowRig rig;
    clsResultsWindow &w = *rig.window;
    // Built by hand because addQuestions() makes POLL_QUESTION_MC records, and this test needs a
    // numeric one.
    rig.records.push_back(
        chartviewtest::record(clsQuestionTypes::POLL_QUESTION_NUMERIC, {{"42", 3}, {"7", 1}}, -1, {}, 1));
    rig.list.append(rig.records.back().get());
    w.handleQuestionListUpdate(&rig.list);
    // Typed keys reach the focused widget only while the window is active, so this comes before
    // the click and the typing.
    ASSERT_TRUE(activate(&w));

    clsVellBarChartHorizontalBar *other = nullptr;
    // Retried until a visible bar has a valid add button rectangle; if several do, the last one
    // found is used.
    ASSERT_TRUE(waitUntil([&] {
        for (auto *bar : w.findChildren<clsVellBarChartHorizontalBar *>()) {
            bar->grab(); // painting places the add button
            if (bar->isVisible() && bar->addRect().isValid())
                other = bar;
        }
        return other != nullptr;
    })) << "no add button on the results";
    QTest::mouseClick(other, Qt::LeftButton, Qt::NoModifier, other->addRect().center());
    ASSERT_TRUE(w.pollAnswerEditor()->isVisible());

    // The keys go to the window, not to the editor, so 3.5 arrives in the editor only if it took
    // the focus when it opened.
    for (const char key : QByteArrayLiteral("3.5"))
        QTest::keyClick(w.windowHandle(), key);
    EXPECT_EQ(w.pollAnswerEditor()->getAnswerText(), QStringLiteral("3.5"));
}
