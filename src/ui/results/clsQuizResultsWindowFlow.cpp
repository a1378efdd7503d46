// Question list, selection, navigation and the quiz's flow through the
// classic quiz results window.

#include <QCheckBox>
#include <QSignalBlocker>

#include "data/clsQuestionResults.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCustomToolbar.h"
#include "ui/customcontrols/clsVellCustomTrayHandle.h"
#include "ui/customcontrols/clsVellTargetGrader.h"
#include "ui/results/clsQuizCoverScreen.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsResultContents.h"
#include "ui/results/clsResultsQuestionList.h"
#include "ui/results/clsVellQuestionListView.h"
#include "util/qxlog.h"

// ---- List and selection

void clsQuizResultsWindow::handleQuestionListUpdate(QList<clsQuestionResults *> *questionList, int quizType)
{
    // Reads the incoming pointer, since m_questionList still holds the previous list until the
    // next call stores this one.
    updateTotalQuestionNumber(clsResultsQuestionList::length(questionList));
    takeQuestionList(questionList, "handleQuestionListUpdate", listDisplayMode(quizType));

    // A null list is accepted and leaves the arrows as they were.
    if (m_questionList)
        setLeftRightNavEnabled(int(m_questionList->size()));

    // The callback selects through m_questionList, so the list has to be stored and handed over
    // before the selection is settled.
    clsResultsQuestionList::settleSelection(m_questionListView, clsResultsQuestionList::length(m_questionList),
                                            m_instance, "nothing selected, selecting question 1", 0,
                                            [this] { handleSelectLastQuestion(); });

    update();
}

// Here the caller decides both the selection and the tray state, and the toolbar's question total
// is not touched.
void clsQuizResultsWindow::handleQuestionListUpdateAndSetCurrentQuestion(QList<clsQuestionResults *> *questionList,
                                                                         int questionNumber,
                                                                         bool isQuestionListViewVisible)
{
    takeQuestionList(questionList, "handleQuestionListUpdateAndSetCurrentQuestion", listDisplayMode(0));
    if (m_questionList)
        setLeftRightNavEnabled(int(m_questionList->size()));
    // Question numbers start at 1 and list positions at 0, so question 3 is position 2.
    m_questionListView->navigateAbsolute(questionNumber - 1);
    // Handle and list get the same state, which keeps them in the agreement that
    // handleTrayClicked() checks for.
    m_trayHandle->handlePull(isQuestionListViewVisible, true);
    m_questionListView->setVisible(isQuestionListViewVisible);
    update();
}

// Shared by both update slots; operation only labels the log lines. The pointer is kept without
// copying the list, so the list must outlive its use here or be replaced by another call. Null is
// stored like any other value.
void clsQuizResultsWindow::takeQuestionList(QList<clsQuestionResults *> *questionList, const char *operation,
                                            int displayMode)
{
    m_questionList = questionList;
    if (m_instance > 0)
        qCDebug(qxCategory) << operation << "instance:" << m_instance;
    qCDebug(qxCategory) << operation << "question list:" << clsResultsQuestionList::length(m_questionList);
    clsResultsQuestionList::handOver(m_toolbar, m_questionListView, m_questionList, displayMode);
}

int clsQuizResultsWindow::listDisplayMode(int quizType) const
{
    // For quiz type 2 this gives 2 when the variant follows the quiz type, and 0 otherwise, as in
    // the classic window.
    return m_variant.listFollowsQuizType ? quizType : 0;
}

// Keeps the stored list and hands the same pointer over again in layout 0, then sets the arrows
// for 0. With no list stored it changes nothing.
void clsQuizResultsWindow::handleQuestionListReset()
{
    qCDebug(qxCategory) << "handleQuestionListReset";
    if (m_instance > 0)
        qCDebug(qxCategory) << "handleQuestionListReset"
                            << "instance:" << m_instance << m_questionList;
    if (!m_questionList)
        return;
    clsResultsQuestionList::handOver(m_toolbar, m_questionListView, m_questionList, listDisplayMode(0));
    setLeftRightNavEnabled(0);
}

// The cover counts only when both the list view and the cover exist, so a call without either is
// treated as uncovered.
void clsQuizResultsWindow::setLeftRightNavEnabled(int n)
{
    // The cover keeps the arrows as they were until the results are shown.
    const bool covered = m_questionListView && m_quizCoverScreen && m_quizCoverScreen->isShown();
    clsResultsQuestionList::setNavArrows(m_toolbar, m_questionListView, n, covered);
}

// Changes both arrows or neither: if one lookup fails, the other button stays as it is.
void clsQuizResultsWindow::setLeftRightNavDisabled()
{
    clsSvgActionButton *left = m_toolbar->getButton(QStringLiteral("RESULTS.left"));
    clsSvgActionButton *right = m_toolbar->getButton(QStringLiteral("RESULTS.right"));
    if (!left || !right) {
        qCWarning(qxCategory) << "setLeftRightNavDisabled"
                              << "RESULTS' leftButton or rightButton is null. Failed";
        return;
    }
    left->setEnabled(false);
    right->setEnabled(false);
}

// Handles the list's selection signal, whose number starts at 1. The arrows are set and child
// actions cancelled before the range test, so both also happen for a number that is then rejected.
void clsQuizResultsWindow::handleQuestionSelectionChanged(int newQuestionNumber, bool bForceUpdate)
{
    qCDebug(qxCategory) << "handleQuestionSelectionChanged"
                        << "instance:" << m_instance << newQuestionNumber;
    setLeftRightNavEnabled(newQuestionNumber);
    emit on_cancelChildActions();

    // A missing list counts as 0 questions, so the test below rejects any number. With 5
    // questions, 1 to 5 pass while 0 and 6 are logged and dropped.
    const int count = m_questionList ? int(m_questionList->size()) : 0;
    if (newQuestionNumber < 1 || newQuestionNumber > count) {
        qCWarning(qxCategory) << logClassName() << "handleQuestionSelectionChanged"
                              << "out of range:" << count;
        return;
    }
    // Number 1 reads position 0; the range test above keeps at() within bounds. The window's
    // instance goes along as the origin of the change.
    emit on_changedSelectedQuestion(m_questionList->at(newQuestionNumber - 1), m_instance, bForceUpdate);
}

void clsQuizResultsWindow::handleChangedQuestionData(clsQuestionResults *questionData)
{
    // The list view decides whether the data belongs to its selected question; the result is used
    // only for the log.
    if (m_questionListView && m_questionListView->refreshQuestionViewIfSelected(questionData))
        qCDebug(qxCategory) << "handleChangedQuestionData"
                            << "refreshed";
}

void clsQuizResultsWindow::handlePollQuestionDataPreUpload(int questionNumber, QString questionId, int questionType,
                                                           QString imageId)
{
    Q_UNUSED(questionType);
    Q_UNUSED(imageId);
    // The selected position is turned into a question number, so position 2 compares as question
    // 3. Navigation is repeated only for the question already selected, so an upload for another
    // one does not move the selection.
    const int current = m_questionListView->selectedIndex() + 1;
    qCDebug(qxCategory) << "handlePollQuestionDataPreUpload" << questionNumber << questionId << current;
    if (questionNumber == current)
        m_questionListView->navigateAbsolute(questionNumber - 1);
}

void clsQuizResultsWindow::handleRefreshQuestionListView()
{
    if (m_questionListView)
        m_questionListView->update();
}

void clsQuizResultsWindow::handleCancelledAction()
{
    // Passes the cancellation on through the signal that build() connects to the contents pane.
    emit on_cancelChildActions();
}

// ---- Queries

int clsQuizResultsWindow::handleGetIndex(clsQuestionResults *questionData)
{
    return clsResultsQuestionList::indexOf(m_questionList, questionData);
}

int clsQuizResultsWindow::handleGetLast(bool includeDeleted)
{
    return clsResultsQuestionList::lastIndex(m_questionList, includeDeleted);
}

int clsQuizResultsWindow::handleGetQuestionCount(bool includeDeleted)
{
    return clsResultsQuestionList::count(m_questionList, includeDeleted);
}

// ---- Moving the selection

void clsQuizResultsWindow::handleSelectLastQuestion()
{
    // Deleted questions are included, so the target may be one of them. A negative result means
    // there is nothing to select: it is logged and the selection stays.
    const int last = handleGetLast(true);
    if (last < 0) {
        qCCritical(qxCategory) << "handleSelectLastQuestion"
                               << "last" << last << "listlen:" << clsResultsQuestionList::length(m_questionList);
        return;
    }
    qCDebug(qxCategory) << "handleSelectLastQuestion"
                        << "nav to" << last;
    clsResultsQuestionList::selectAndShow(m_questionListView, last);
}

void clsQuizResultsWindow::handleSelectNextQuestion()
{
    // Same step as the toolbar's "right" button, but without the cancellation that
    // handleToolbarButton() sends first.
    clsResultsQuestionList::moveSelection(m_questionListView, 1);
}

void clsQuizResultsWindow::handleSelectPreviousQuestion()
{
    clsResultsQuestionList::moveSelection(m_questionListView, -1);
}

void clsQuizResultsWindow::handleKeyDownArrow()
{
    m_questionListView->handleKeyDownArrow();
}

void clsQuizResultsWindow::handleKeyUpArrow()
{
    m_questionListView->handleKeyUpArrow();
}

// Receives the bare button name, "right" and not "RESULTS.right". Child actions are cancelled for
// any press, including one that no branch handles.
void clsQuizResultsWindow::handleToolbarButton(QString buttonName)
{
    emit on_cancelChildActions();
    if (buttonName == QLatin1String("right")) {
        clsResultsQuestionList::moveSelection(m_questionListView, 1);
    } else if (buttonName == QLatin1String("left")) {
        clsResultsQuestionList::moveSelection(m_questionListView, -1);
    } else if (buttonName == QLatin1String("delete")) {
        // Deleting applies to the target grader, so the press has no effect while the grader is
        // hidden.
        if (m_targetGrader->isVisible())
            m_targetGrader->handleDeleteSelected();
    } else if (buttonName == QLatin1String("compare") && m_instance == 0) {
        // Only instance 0 opens the compare window; in another instance the press ends in the
        // unhandled log line. The current question number and tray state travel with the signal.
        emit on_showCompareWindow(m_questionListView->selectedIndex() + 1, m_trayHandle->isPulledOut());
    } else if (buttonName == QLatin1String("select")) {
        // Has its own branch so the press is not logged as unhandled.
        qCDebug(qxCategory) << "handleToolbarButton"
                            << "no action currently";
    } else {
        qCDebug(qxCategory) << "results toolbar unhandled:" << buttonName;
    }
}

void clsQuizResultsWindow::handleHilightNextResponseOnResultsChart()
{
    // The destructor sets this pointer to null when it releases the pane, and it is null-tested in
    // the forwarding methods below as well.
    if (m_resultContents)
        m_resultContents->handleHilightNextResponseOnResultsChart();
}

void clsQuizResultsWindow::handleHilightPreviousResponseOnResultsChart()
{
    if (m_resultContents)
        m_resultContents->handleHilightPreviousResponseOnResultsChart();
}

void clsQuizResultsWindow::handleSelectNextCorrectAnswer()
{
    if (m_resultContents)
        m_resultContents->handleSelectNextCorrectAnswer();
}

void clsQuizResultsWindow::handleExcludedWordMapUpdate(const clsExcludedWordMap *excludedWordMap)
{
    if (m_resultContents)
        m_resultContents->handleExcludedWordMapUpdate(excludedWordMap);
}

// ---- Quiz flow

void clsQuizResultsWindow::handleQuizzingStarting(int quizType, QString courseId, QString meetingId, QString activityId,
                                                  QString attendanceId, IntToStringMap quizQuestionMap,
                                                  QString sessionId, int questionType, QString quizName,
                                                  int numberOfQuestions, double pointsPerQuestion)
{
    Q_UNUSED(quizType);
    Q_UNUSED(courseId);
    Q_UNUSED(meetingId);
    Q_UNUSED(activityId);
    Q_UNUSED(attendanceId);
    Q_UNUSED(quizQuestionMap);
    // The cloud's count is taken as it is, 0 included.
    m_sessionId = sessionId;
    // Members are stored first, then the list view gets the same values, and the contents pane
    // handles its current question last, when both are up to date.
    m_questionType = questionType;
    m_quizName = quizName;
    m_numberOfQuestions = numberOfQuestions;
    m_pointsPerQuestion = pointsPerQuestion;
    m_questionListView->setQuizConfigurations(m_sessionId, m_questionType, m_quizName, m_numberOfQuestions,
                                              m_pointsPerQuestion);
    m_resultContents->handleCurrentQuestionData();
}

void clsQuizResultsWindow::setQuizConfigurations(QString sessionId, int questionType, QString quizName,
                                                 int numberOfQuestions, double pointsPerQuestion)
{
    m_sessionId = sessionId;
    m_questionType = questionType;
    m_quizName = quizName;
    // Unlike at quiz start, 0 or less does not overwrite the stored total: with 10 stored, a call
    // with 0 keeps 10. The list view below still receives the number as it was passed.
    if (numberOfQuestions > 0)
        m_numberOfQuestions = numberOfQuestions;
    qCDebug(qxCategory) << "numberOfQuestions=" << numberOfQuestions;
    m_pointsPerQuestion = pointsPerQuestion;
    m_questionListView->setQuizConfigurations(sessionId, questionType, quizName, numberOfQuestions, pointsPerQuestion);
}

void clsQuizResultsWindow::updateTotalQuestionNumber(int n)
{
    // Without the label, neither the text nor the stored total changes.
    if (!m_toolbar->getWidget(QStringLiteral("label1")))
        return;
    // Stored as well as displayed, because showResultsChrome() writes the label again from this
    // member.
    m_numberOfQuestions = n;
    setToolbarLabel(toolbarLabelText(QString::number(n)));
}

void clsQuizResultsWindow::enableQuestionListViewQuizButtons()
{
    m_questionListView->enableQuestionListViewQuizButtons();
}

void clsQuizResultsWindow::disableQuestionListViewQuizButtons()
{
    m_questionListView->disableQuestionListViewQuizButtons();
}

void clsQuizResultsWindow::handlePollQuestionStop(QString questionId)
{
    qCDebug(qxCategory) << "handlePollQuestionStop" << questionId;
    // Only the contents pane is told; list, arrows and selection stay as they are.
    if (m_resultContents)
        m_resultContents->handlePollQuestionStop(questionId);
}

void clsQuizResultsWindow::handleQuizQuestionStop(QString questionId)
{
    // The window keeps showing the stopped quiz.
    qCDebug(qxCategory) << "handleQuizQuestionStop" << questionId;
}

void clsQuizResultsWindow::handleAllQuestionsReceived(bool isQuizzing, QString activityId, QJsonArray questions,
                                                      int questionType, QString quizName, int numberOfQuestions,
                                                      double pointsPerQuestion)
{
    // Runs before the signal, so its receivers already find the share box cleared. The quiz values
    // are passed on unchanged and not stored here.
    clearQuizShare();
    emit on_allQuestionsReceived(isQuizzing, activityId, questions, questionType, quizName, numberOfQuestions,
                                 pointsPerQuestion);
}

void clsQuizResultsWindow::clearQuizShare()
{
    // A new quiz is not shared until all of it is graded; nothing is sent.
    {
        // Unticking would otherwise emit toggled and run handleQuizShare(). The inner braces end
        // the block early: the blocker's destructor restores the box's signals there.
        const QSignalBlocker blocker(m_shareCheckBox);
        m_shareCheckBox->setChecked(false);
        m_shareCheckBox->setEnabled(false);
    }
    m_gradedQuestions.clear();
}

// Returns the window to how it stands before results are shown. The stored question list and total
// are not cleared.
void clsQuizResultsWindow::resetToInitialState()
{
    showContentsView(false);
    // Writes the buttons directly, so it takes effect even under the cover, where
    // setLeftRightNavEnabled() leaves them alone.
    setLeftRightNavDisabled();
    closeTrayAndHideQuestionView();
    // Closing the tray leaves the handle on screen, so it is hidden separately;
    // showResultsChrome() brings it back.
    m_trayHandle->hide();
    clearQuizShare();
    m_questionListView->setSelection(0);
}

void clsQuizResultsWindow::handleQuestionDeleteStarted(clsQuestionResults *questionData)
{
    qCDebug(qxCategory) << "handleQuestionDeleteStarted" << questionData;
    // Only schedules a repaint of the list; the selection and m_questionList do not change at this
    // point.
    if (m_questionListView)
        m_questionListView->update();
}

void clsQuizResultsWindow::handleQuestionDeleteCompleted(clsQuestionResults *questionData, bool wasSuccessful)
{
    qCDebug(qxCategory) << "handleQuestionDeleteCompleted" << questionData << wasSuccessful;
    // The callback holds references to this call's parameters, so it must run before the method
    // returns. When it runs, it reports the deletion as successful.
    clsResultsQuestionList::endDeletion(m_questionListView, wasSuccessful,
                                        [&] { emit on_questionDeletionCompleted(questionData, true); });
}
