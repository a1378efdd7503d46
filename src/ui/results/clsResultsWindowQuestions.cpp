// Question list, selection, toolbar buttons, deletion and grading mirroring
// of the results window.

#include <QDateTime>
#include <QLabel>

#include "api/clsQuestionTypes.h"
#include "data/clsQuestionResults.h"
#include "ui/customcontrols/clsEmptyPollingResultsView.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCustomToolbar.h"
#include "ui/customcontrols/clsVellCustomTrayHandle.h"
#include "ui/customcontrols/clsVellPollAnswerEdit.h"
#include "ui/customcontrols/clsVellTargetGrader.h"
#include "ui/results/clsQuestionImageWindow.h"
#include "ui/results/clsResultContents.h"
#include "ui/results/clsResultsQuestionList.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/results/clsVellQuestionListView.h"
#include "util/qxlog.h"

int clsResultsWindow::handleGetQuestionCount(bool includeDeleted)
{
    return clsResultsQuestionList::count(m_questionList, includeDeleted);
}

int clsResultsWindow::handleGetIndex(clsQuestionResults *questionData)
{
    return clsResultsQuestionList::indexOf(m_questionList, questionData);
}

int clsResultsWindow::handleGetLast(bool includeDeleted)
{
    return clsResultsQuestionList::lastIndex(m_questionList, includeDeleted);
}

// Only asks for a repaint; the list is not handed over again. A missing view is tolerated.
void clsResultsWindow::handleRefreshQuestionListView()
{
    if (m_questionListView)
        m_questionListView->update();
}

clsQuestionResults *clsResultsWindow::questionAtNumber(int questionNumber) const
{
    return clsResultsQuestionList::atNumber(m_questionList, questionNumber);
}

// Common first half of both list update handlers. The window keeps the caller's pointer, not a
// copy, so the list must stay alive until another one is set. A null list is accepted and counts
// as empty.
void clsResultsWindow::setQuestionListAndEmptyView(QList<clsQuestionResults *> *questionList)
{
    m_questionList = questionList;
    const int n = m_questionList ? m_questionList->size() : 0;
    if (m_instance > 0)
        qCDebug(qxCategory) << "handleQuestionListUpdate"
                            << "instance:" << m_instance << "question list:" << n;
    else
        qCDebug(qxCategory) << "handleQuestionListUpdate"
                            << "question list:" << n;
    clsResultsQuestionList::handOver(m_toolbar, m_questionListView, m_questionList, 0);
    // The argument is the same one that handleQuestionSelectionChanged() fills with the selected
    // number, so passing the count sets the arrows as for the last question: with five questions,
    // 5.
    setLeftRightNavEnabled(n);
    handleShowHideEmptyPollingResults(n == 0);
}

void clsResultsWindow::handleQuestionListUpdate(QList<clsQuestionResults *> *questionList)
{
    setQuestionListAndEmptyView(questionList);
    const int n = clsResultsQuestionList::length(m_questionList);
    // The fourth argument is the last index, held at 0 for short lists: five questions give 4, one
    // or none gives 0. Selecting is passed as a callback, so settleSelection() decides whether
    // handleSelectLastQuestion() runs.
    clsResultsQuestionList::settleSelection(m_questionListView, n, m_instance,
                                            "nothing selected, selecting last question", n > 1 ? n - 1 : 0,
                                            [this] { handleSelectLastQuestion(); });
    update();
}

// Unlike handleQuestionListUpdate(), the caller dictates both the selection and the tray state
// here, with no fallback to the last question.
void clsResultsWindow::handleQuestionListUpdateAndSetCurrentQuestion(QList<clsQuestionResults *> *questionList,
                                                                     int questionNumber, bool isQuestionListViewVisible)
{
    setQuestionListAndEmptyView(questionList);
    // Question numbers start at 1 and view positions at 0, so question 3 becomes position 2. The
    // new list must already be handed over, or the position would refer to the old one.
    m_questionListView->navigateAbsolute(questionNumber - 1);
    // Tray and list are set after the list switch, because that step can itself push the tray in
    // and hide the view.
    m_trayHandle->handlePull(isQuestionListViewVisible, true);
    m_questionListView->setVisible(isQuestionListViewVisible);
    emit on_changedQuestionListVisibility(isQuestionListViewVisible, 0);
    update();
}

// Does not clear m_questionList: the list already held is handed over once more, and the arrows
// are set for question number 0.
void clsResultsWindow::handleQuestionListReset()
{
    qCDebug(qxCategory) << "handleQuestionListReset"
                        << "instance:" << m_instance;
    if (m_questionList)
        clsResultsQuestionList::handOver(m_toolbar, m_questionListView, m_questionList, 0);
    setLeftRightNavEnabled(0);
}

void clsResultsWindow::setLeftRightNavEnabled(int n)
{
    clsResultsQuestionList::setNavArrows(m_toolbar, m_questionListView, n);
}

// Switches between the empty view and the question pane. Each branch sets the tray, the empty view
// and the answer editor explicitly, so it can be called repeatedly and from either state.
void clsResultsWindow::handleShowHideEmptyPollingResults(bool noQuestions)
{
    if (noQuestions) {
        if (m_trayHandle->isPulledOut()) {
            m_trayHandle->handlePull(false, true);
            m_questionListView->hide();
        }
        // With no questions there is no list to pull out, so the handle stays disabled until a
        // list with entries arrives.
        m_trayHandle->setEnabled(false);
        m_emptyResultsView->show();
        enableTargetGrading(false);
        // Leaving target grading restores the list; the tray stays in here.
        m_questionListView->hide();
        // Must come after enableTargetGrading(false), which shows the result contents again.
        m_resultContents->hide();
        m_pollAnswerEditor->hide();
        return;
    }
    m_trayHandle->setEnabled(true);
    m_emptyResultsView->hide();
    m_pollAnswerEditor->hide();
    showQuestionPane();
}

void clsResultsWindow::handleChangedQuestionData(clsQuestionResults *questionData)
{
    if (m_questionListView->refreshQuestionViewIfSelected(questionData))
        qCDebug(qxCategory) << "refreshed at "
                            << QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss.zzz"));
}

void clsResultsWindow::handlePollQuestionDataPreUpload(int questionNumber, QString questionId, int questionType,
                                                       QString imageId)
{
    qCDebug(qxCategory) << "handlePollQuestionDataPreUpload" << questionNumber << questionId << questionType << imageId;
    // The selected index starts at 0 and the question number at 1, hence the + 1. If question 4 is
    // reported while index 3 is selected, the view navigates to 3 again; for a question that is
    // not selected the data is merely logged.
    if (questionNumber == m_questionListView->selectedIndex() + 1)
        m_questionListView->navigateAbsolute(questionNumber - 1);
}

// The arrows are updated and child actions cancelled before the range check, so both happen for a
// bad number too. With five questions, 1 to 5 pass, while 0 and 6 are logged and
// on_changedSelectedQuestion is not emitted.
void clsResultsWindow::handleQuestionSelectionChanged(int newQuestionNumber, bool bForceUpdate)
{
    qCDebug(qxCategory) << "handleQuestionSelectionChanged"
                        << "instance:" << m_instance << newQuestionNumber;
    setLeftRightNavEnabled(newQuestionNumber);
    emit on_cancelChildActions();
    const int count = m_questionList ? m_questionList->size() : 0;
    if (newQuestionNumber < 1 || newQuestionNumber > count) {
        qCWarning(qxCategory) << "clsResultsWindow"
                              << "handleQuestionSelectionChanged"
                              << "out of range:" << newQuestionNumber << count;
        return;
    }
    clsQuestionResults *question = m_questionList->at(newQuestionNumber - 1);
    // A list entry may be null. The editor is then left as it is, but the signal below still goes
    // out with a null question, so receivers must cope with that.
    if (question) {
        // Closes an answer editor left open for the previous question before the editor is
        // switched to the new question's type.
        hideCorrectAnswerEditorViewForPoll();
        m_pollAnswerEditor->setQuestionType(
            static_cast<clsQuestionTypes::POLL_QUESTION_TYPE>(question->getQuestionType()));
    }
    emit on_changedSelectedQuestion(question, m_instance, bForceUpdate);
}

// Brings an image window that is already open to the front; opening one takes a double click.
void clsResultsWindow::handleQuestionSelectionClicked(int newQuestionNumber)
{
    if (questionAtNumber(newQuestionNumber) && m_questionImageWindow)
        m_questionImageWindow->raise();
}

void clsResultsWindow::handleQuestionSelectionDoubleClicked(int newQuestionNumber)
{
    clsQuestionResults *question = questionAtNumber(newQuestionNumber);
    if (!question || question->m_image.isNull())
        return;
    // Compare windows share the main window's image window.
    clsResultsWindow *holder = (m_instance > 0 && m_siblingWindow) ? m_siblingWindow : this;
    // An open image window is reused and shows the new question, so a holder keeps at most one at
    // a time.
    if (holder->m_questionImageWindow) {
        holder->m_questionImageWindow->handleShowQuestionImage(newQuestionNumber, question);
        return;
    }
    holder->m_questionImageWindow = new clsQuestionImageWindow(newQuestionNumber, question, this, nullptr, false);
    // The receiver is the holder, not necessarily this window, so that closing clears the pointer
    // in the object that stores it.
    connect(holder->m_questionImageWindow, &clsQuestionImageWindow::on_closed, holder,
            &clsResultsWindow::handleQuestionImageWindowClosed);
    holder->m_questionImageWindow->show();
}

// Forgets the closed window without deleting it. With the pointer null, the next double click
// creates a new window instead of reusing the closed one.
void clsResultsWindow::handleQuestionImageWindowClosed()
{
    if (!m_questionImageWindow)
        return;
    m_questionImageWindow->disconnect(this);
    m_questionImageWindow = nullptr;
}

void clsResultsWindow::handleDestroyQuestionImageWindow()
{
    if (!m_questionImageWindow)
        return;
    // Disconnecting has to come first. Otherwise close() could lead to
    // handleQuestionImageWindowClosed(), which nulls the pointer, and the deleteLater() call below
    // would then go through null.
    m_questionImageWindow->disconnect(this);
    m_questionImageWindow->close();
    // Deletion waits for the event loop, so code of the image window that is still running can
    // finish.
    m_questionImageWindow->deleteLater();
    m_questionImageWindow = nullptr;
}

// Shared by the next and previous slots and the toolbar arrows, so both routes behave alike. The
// offset is +1 for forward and -1 for back.
void clsResultsWindow::moveSelection(int offset)
{
    clsResultsQuestionList::moveSelection(m_questionListView, offset);
}

// Picks the position count - 1, so five questions give 4. A null or empty list is logged as
// critical and the selection stays unchanged.
void clsResultsWindow::handleSelectLastQuestion()
{
    const int count = m_questionList ? m_questionList->size() : 0;
    const int last = count - 1;
    if (last < 0) {
        qCCritical(qxCategory) << "handleSelectLastQuestion"
                               << "last" << -1 << "listlen:" << count;
        return;
    }
    qCDebug(qxCategory) << "nav to" << last;
    clsResultsQuestionList::selectAndShow(m_questionListView, last);
}

void clsResultsWindow::handleSelectNextQuestion()
{
    moveSelection(1);
}

void clsResultsWindow::handleSelectPreviousQuestion()
{
    moveSelection(-1);
}

void clsResultsWindow::handleKeyDownArrow()
{
    m_questionListView->handleKeyDownArrow();
}

void clsResultsWindow::handleKeyUpArrow()
{
    m_questionListView->handleKeyUpArrow();
}

// Without a list view the result is the pair of 0 and null. As question numbers start at 1, 0
// cannot be mistaken for a real question.
QPair<int, clsQuestionResults *> clsResultsWindow::getCurrentlySelectedQuestionNumber()
{
    if (!m_questionListView) {
        qCCritical(qxCategory) << "getCurrentlySelectedQuestionNumber"
                               << "unexpected NULL. m_questionListView";
        return qMakePair(0, static_cast<clsQuestionResults *>(nullptr));
    }
    return m_questionListView->getCurrentlySelectedQuestionNumber();
}

// Child actions are cancelled for every button name, even one that is then only logged.
void clsResultsWindow::handleToolbarButton(QString buttonName)
{
    emit on_cancelChildActions();
    if (buttonName == QLatin1String("right")) {
        moveSelection(1);
    } else if (buttonName == QLatin1String("left")) {
        moveSelection(-1);
    } else if (buttonName == QLatin1String("delete")) {
        // Deletes the selected target area, not a question, so it acts only while the grader is on
        // screen.
        if (m_targetGrader->isVisible())
            m_targetGrader->handleDeleteSelected();
    } else if (buttonName == QLatin1String("compare") && m_instance == 0) {
        emit on_showCompareWindow(m_questionListView->selectedIndex() + 1, isTrayHandlePulledOut());
    } else if (buttonName == QLatin1String("collapse") && m_instance > 0) {
        emit on_collapseCompareWindow();
    } else if (buttonName == QLatin1String("select")) {
        qCDebug(qxCategory) << "handleToolbarButton"
                            << "no action currently";
    } else {
        qCDebug(qxCategory) << "results toolbar unhandled:" << buttonName;
    }
}

// The list is repainted whichever window caused the change. If instance 0 receives a change
// triggered by instance 1, the repaint is all that happens.
void clsResultsWindow::handleQuestionGradedChanged(bool isGraded, int questionNumber, int triggerInstance)
{
    m_questionListView->update();
    // Grading that reached the pane from a sibling is not sent back.
    if (triggerInstance == m_instance)
        emit on_questionGradedChanged(questionNumber, isGraded, triggerInstance);
}

// Receiving end of the mirroring. The trigger instance is passed along unchanged, as the
// comparison in handleQuestionGradedChanged() relies on it. Mind the argument order: number and
// flag are swapped between the two methods, and a mix-up would still compile because int and bool
// convert silently.
void clsResultsWindow::handleQuestionGradedChangedFromSibling(int questionNumber, bool isGraded, int triggerInstance)
{
    clsResultsQuestionList::showGradedBySibling(m_questionListView, m_resultContents, m_instance, questionNumber,
                                                isGraded, triggerInstance);
}

// Opens a deletion that handleQuestionDeleteCompleted() must close. The list view is disabled in
// between, so the user cannot change the selection there while the deletion runs. A null question
// is guarded for the log and passed on in the signal.
void clsResultsWindow::handleQuestionDeleteStarted(clsQuestionResults *questionData)
{
    qCDebug(qxCategory) << "handleQuestionDeleteStarted" << (questionData ? questionData->m_questionUuid : QString());
    emit on_questionDeletionStarted(questionData);
    m_questionListView->setEnabled(false);
    m_questionListView->update();
}

void clsResultsWindow::handleQuestionDeleteCompleted(clsQuestionResults *questionData, bool wasSuccessful)
{
    qCDebug(qxCategory) << "handleQuestionDeleteCompleted" << wasSuccessful;
    // The callback captures by reference, so endDeletion() has to run it before returning. Its
    // result decides whether the list view is enabled again.
    if (clsResultsQuestionList::endDeletion(m_questionListView, wasSuccessful,
                                            [&] { emit on_questionDeletionCompleted(questionData, true); }))
        m_questionListView->setEnabled(true);
}

// ---- Correct-answer editor and target grading

void clsResultsWindow::showCorrectAnswerEditorViewForPoll()
{
    qCDebug(qxCategory) << "clsResultsWindow::showCorrectAnswerEditorViewForPoll";
    // Result contents and answer editor take turns in the pane, so one is hidden before the other
    // is shown.
    m_resultContents->hide();
    m_pollAnswerEditor->show();
    // The instructor opened it to type the answer.
    m_pollAnswerEditor->focusAnswerText();
}

// Undoes showCorrectAnswerEditorViewForPoll(). It neither stores nor clears the text, which lets
// saving, cancelling and a change of question all use it.
void clsResultsWindow::hideCorrectAnswerEditorViewForPoll()
{
    qCDebug(qxCategory) << "clsResultsWindow::hideCorrectAnswerEditorViewForPoll";
    m_resultContents->show();
    m_pollAnswerEditor->hide();
}

void clsResultsWindow::handleAddCorrectAnswerButtonClickedOnPollResults()
{
    qCDebug(qxCategory) << "clsResultsWindow::handleAddCorrectAnswerButtonClickedOnPollResults()";
    showCorrectAnswerEditorViewForPoll();
}

// Takes the same route as adding: the editor opens with whatever text it already holds, and
// nothing is loaded here.
void clsResultsWindow::handleEditCorrectAnswerButtonClickedOnPollResults()
{
    qCDebug(qxCategory) << "clsResultsWindow::handleEditCorrectAnswerButtonClickedOnPollResults()";
    showCorrectAnswerEditorViewForPoll();
}

// Empties the text held by the editor without opening it or changing which pane is visible.
void clsResultsWindow::handleDeleteCorrectAnswerButtonClickedOnPollResults()
{
    qCDebug(qxCategory) << "clsResultsWindow::handleDeleteCorrectAnswerButtonClickedOnPollResults()";
    m_pollAnswerEditor->setAnswerText(QString());
}

// Stores nothing itself; it only returns the pane to the results.
void clsResultsWindow::handleAnswerSavedOnEditor()
{
    qCDebug(qxCategory) << "clsResultsWindow::handleAnswerSavedOnEditor";
    hideCorrectAnswerEditorViewForPoll();
}

void clsResultsWindow::handleAnswerEditCancelledOnEditor()
{
    qCDebug(qxCategory) << "clsResultsWindow::handleAnswerEditCancelledOnEditor";
    hideCorrectAnswerEditorViewForPoll();
}

// The question must be set first, because the save and cancel handlers return early when the
// grader has none. Its stored areas are restored last, once the grader is visible and listeners
// know that grading has begun.
void clsResultsWindow::handleStartTargetGrading(clsQuestionResults *questionData)
{
    m_targetGrader->setQuestionData(questionData);
    enableTargetGrading(true);
    emit on_enterLeaveTargetGrading(true, questionData);
    m_targetGrader->restoreFromQuestionData();
}

// Swaps the whole window between results and target grading: tray, list, caption, toolbar group
// and pane. Only widgets change here; setting, saving and resetting the grader's data is left to
// the callers.
void clsResultsWindow::enableTargetGrading(bool on)
{
    m_targetGradingEnabled = on;
    // The cast gives null if the toolbar has no such widget or it is not a label, and the caption
    // is then skipped.
    auto *label = qobject_cast<QLabel *>(m_toolbar->getWidget(QStringLiteral("label1")));
    if (on) {
        // Has to be read before the list is hidden below, as isVisible() would report false
        // afterwards. Switching on twice in a row would likewise overwrite the remembered state
        // with false.
        m_listVisibleBeforeTargetGrading = m_questionListView->isVisible();
        m_trayHandle->hide();
        m_questionListView->hide();
        if (label)
            label->setText(tr(TEXT_TOOLBAR_TARGET));
        m_toolbar->setGroupVisibility(QStringLiteral("RESULTS"), false);
        m_toolbar->setGroupVisibility(QStringLiteral("TARGET"), true);
        m_resultContents->hide();
        m_pollAnswerEditor->hide();
        m_targetGrader->show();
    } else {
        m_targetGrader->hide();
        // Uses the state remembered at the last switch-on. Switching off outside grading also
        // applies it, so a caller that wants the list hidden must hide it afterwards.
        m_questionListView->setVisible(m_listVisibleBeforeTargetGrading);
        m_trayHandle->show();
        if (label)
            label->setText(tr(TEXT_TOOLBAR_LABEL));
        m_toolbar->setGroupVisibility(QStringLiteral("TARGET"), false);
        m_toolbar->setGroupVisibility(QStringLiteral("RESULTS"), true);
        m_resultContents->show();
    }
    // The grading caption is longer than the results title.
    m_toolbar->fitLabel(QStringLiteral("label1"));
    m_rightGripper->show();
    m_bottomGripper->show();
    m_cornerGripper->show();
}

// A negative index means that no area is selected and disables the delete button. Index 0 is the
// first area and enables it.
void clsResultsWindow::handleTargetAreaSelectionChanged(int targetAreaIndex)
{
    if (clsSvgActionButton *button = m_toolbar->getButton(QStringLiteral("TARGET.delete")))
        button->setEnabled(targetAreaIndex >= 0);
}

void clsResultsWindow::handleSaveTargetGrading()
{
    qCDebug(qxCategory) << "void clsResultsWindow::handleSaveTargetGrading()";
    if (!m_targetGrader->getQuestionData())
        return;
    // The areas must be written to the question before the signals, so that listeners find the new
    // data, and before resetAll() empties the grader. The returned value is used for the log
    // alone.
    const int saved = m_targetGrader->saveToQuestionData();
    emit on_enterLeaveTargetGrading(false, nullptr);
    emit on_targetGradingChanged();
    m_targetGrader->resetAll();
    enableTargetGrading(false);
    qCDebug(qxCategory) << "handleSaveTargetGrading"
                        << "save:" << saved;
}

// Leaves grading without writing to the question, so resetAll() drops the edits. The results are
// back on screen before listeners are told, whereas saving notifies them first.
void clsResultsWindow::handleCancelTargetGrading()
{
    qCDebug(qxCategory) << "void clsResultsWindow::handleCancelTargetGrading()";
    if (!m_targetGrader->getQuestionData())
        return;
    enableTargetGrading(false);
    emit on_enterLeaveTargetGrading(false, nullptr);
    m_targetGrader->resetAll();
}

// Can be called at any time: while the grader is not visible it does nothing.
void clsResultsWindow::cancelTargetGrading()
{
    if (m_targetGrader->isVisible())
        handleCancelTargetGrading();
}
