// The view buttons of the result contents pane, the chart view's reports that
// keep them in step, and the relays between the chart view and the window.

#include "ui/results/clsResultContents.h"

#include "api/clsQuestionTypes.h"
#include "api/clsVellClassInfo.h"
#include "data/clsQuestionResults.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellChartView.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellPairedCounter.h"
#include "ui/customcontrols/clsVellPollAnswerEdit.h"
#include "ui/customcontrols/clsVellQuizAnswerKey.h"
#include "ui/customcontrols/clsVellSeparator.h"
#include "ui/customcontrols/clsVellSizeGripper.h"
#include "ui/results/IResultContentsOwner.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"

// ---- Button groups shown by the chart view

void clsResultContents::enableButtonGroup(clsSvgActionButton *first, clsSvgActionButton *second,
                                          clsVellSeparator *separator, bool show, bool enabled, bool hideSeparator)
{
    // The first button's active flag decides which of the two is current, so a caller passes no
    // selection. With show false both buttons go, and enabled is not looked at.
    if (!show) {
        first->hide();
        // The separator can serve more than one group, so it is hidden only when the caller asks;
        // the two buttons go either way.
        if (hideSeparator)
            separator->hide();
        second->hide();
        return;
    }
    first->show();
    separator->show();
    second->show();
    // The flag goes to the button that is not current, and the current one keeps its enabled
    // state. With first active and enabled false, second ends up inactive and disabled while first
    // is untouched. If neither is active, the else branch makes second the current one.
    if (isButtonActive(first)) {
        second->setActive(false);
        second->setEnabled(enabled);
    } else {
        second->setActive(true);
        first->setEnabled(enabled);
    }
}

void clsResultContents::handleEnableWordDuruv(bool show, bool enabled, bool hideSeparator)
{
    // With feature type 1 the pair is left exactly as it is, neither shown nor hidden, whatever
    // the arguments say.
    if (m_quizFeatureType == 1)
        return;
    enableButtonGroup(m_btnBarChart, m_btnWordDuruv, m_separatorBeforeViews, show, enabled, hideSeparator);
}

void clsResultContents::handleEnableIndividualResponses(bool show, bool enabled, bool hideSeparator)
{
    // Uses the same separator as the bar chart pair and the quiz feedback group, so hiding it here
    // removes it for them as well.
    enableButtonGroup(m_btnOverview, m_btnIndividualResponses, m_separatorBeforeViews, show, enabled, hideSeparator);
}

void clsResultContents::handleEnableQuizAnswerKey(bool show, bool enabled, bool hideSeparator)
{
    // Works like enableButtonGroup, but written out because three buttons take part: either of the
    // other two being active makes the answer key button inactive.
    if (!show) {
        m_btnQuizAnswerKey->hide();
        if (hideSeparator)
            m_separatorAfterAnswerKey->hide();
        // The responses button also belongs to the group in handleEnableQuizFeedback, so of two
        // calls with different show values the later one decides whether it is visible.
        m_btnQuizResponses->hide();
        return;
    }
    m_btnQuizAnswerKey->show();
    m_separatorAfterAnswerKey->show();
    m_btnQuizResponses->show();
    if (isButtonActive(m_btnQuizResponses) || isButtonActive(m_btnQuizFeedback)) {
        m_btnQuizAnswerKey->setActive(false);
        m_btnQuizAnswerKey->setEnabled(enabled);
    } else {
        // The other two of the quiz group take the flag.
        m_btnQuizAnswerKey->setActive(true);
        m_btnQuizResponses->setEnabled(enabled);
        m_btnQuizFeedback->setEnabled(enabled);
    }
}

void clsResultContents::handleEnableQuizFeedback(bool show, bool enabled, bool hideSeparator)
{
    if (!show) {
        m_btnQuizResponses->hide();
        if (hideSeparator)
            m_separatorBeforeViews->hide();
        m_btnQuizFeedback->hide();
        return;
    }
    m_btnQuizResponses->show();
    m_separatorBeforeViews->show();
    m_btnQuizFeedback->show();
    // Feedback becomes the current view only if neither of the other two quiz buttons is active.
    // With responses active and enabled false, feedback is shown but inactive and disabled.
    if (isButtonActive(m_btnQuizAnswerKey) || isButtonActive(m_btnQuizResponses)) {
        m_btnQuizFeedback->setActive(false);
        m_btnQuizFeedback->setEnabled(enabled);
    } else {
        m_btnQuizFeedback->setActive(true);
        m_btnQuizResponses->setEnabled(enabled);
    }
}

// ---- The displayed view reported by the chart view

void clsResultContents::followPairDisplayed(clsSvgActionButton *first, clsSvgActionButton *second, bool secondShown)
{
    // Marks the displayed button active and gives its enabled state to the other one, so both end
    // up equally enabled. With secondShown true and second enabled, first becomes inactive but
    // enabled, which lets the user switch back. Repeating the call with the same value changes
    // nothing further.
    first->setActive(!secondShown);
    if (secondShown)
        first->setEnabled(second->isEnabled());
    else
        second->setEnabled(first->isEnabled());
    second->setActive(secondShown);
}

void clsResultContents::handleWordDuruvDisplayed(bool shown)
{
    qCDebug(qxCategory) << "handleWordDuruvDisplayed" << shown;
    // Also called directly by the two click handlers of this pair, so a click and a report from
    // the chart view leave the buttons in the same state.
    followPairDisplayed(m_btnBarChart, m_btnWordDuruv, shown);
    rebuildContentMenu();
    // The case sensitivity row depends on which view of this pair is displayed, so it is brought
    // up to date after the buttons are.
    updateCaseSensitivityRow();
}

void clsResultContents::handleIndividualResponsesDisplayed(bool shown)
{
    qCDebug(qxCategory) << "handleIndividualResponsesDisplayed" << shown;
    followPairDisplayed(m_btnOverview, m_btnIndividualResponses, shown);
    rebuildContentMenu();
}

void clsResultContents::activateQuizButton(clsSvgActionButton *active)
{
    // Keeps at most one of the three quiz buttons active by clearing the other two in the same
    // pass. Enabled states are not touched, unlike in followPairDisplayed.
    for (clsSvgActionButton *button : {m_btnQuizAnswerKey, m_btnQuizResponses, m_btnQuizFeedback})
        button->setActive(button == active);
}

void clsResultContents::handleQuizAnswerKeyDisplayed()
{
    activateQuizButton(m_btnQuizAnswerKey);
    rebuildContentMenu();
}

void clsResultContents::handleQuizResponsesDisplayed()
{
    activateQuizButton(m_btnQuizResponses);
    rebuildContentMenu();
}

void clsResultContents::handleQuizFeedbackDisplayed()
{
    activateQuizButton(m_btnQuizFeedback);
    rebuildContentMenu();
}

// ---- Clicks on the view buttons

void clsResultContents::switchChart(VellChartKinds::CHART_t chart)
{
    // Needs an existing m_chartView, as there is no null check here. The chart view's own
    // getInstance() result is handed back to it with the chart kind.
    m_chartView->handleSwitchChart(chart, m_chartView->getInstance());
}

bool clsResultContents::beginViewClick(clsSvgActionButton *button, const char *name)
{
    // The tooltip is dismissed before the active check, so it goes away even when the click is
    // then ignored.
    button->handleKillTooltip();
    // A click on the view already displayed must not switch the chart or rebuild the menu again;
    // callers return at once on false.
    if (isButtonActive(button)) {
        qCDebug(qxCategory) << name << "ignoring, already active";
        return false;
    }
    return true;
}

bool clsResultContents::isEventCourse() const
{
    // The static flag counts only while the class info singleton exists; without it the answer is
    // false.
    return clsVellClassInfo::g_singleton && clsVellClassInfo::isCourseTypeEventStatic;
}

void clsResultContents::applyConfidenceButtonsRule(int type)
{
    // Rule (a): a closed question of the type with confidence ratings gets
    // its confidence buttons back.
    if (!m_questionData || !m_questionData->m_isConfidenceRatingEnabled || m_questionData->getQuestionType() != type
        || m_questionData->m_questionState != clsQuestionResults::STATE_CLOSED)
        return;
    // The details button comes back only if the confidence header is hidden too, so the two are
    // not put on screen together from here. The question button below has no such condition.
    if (m_widgetConfidenceHeader->isHidden() && m_btnConfidenceDetails->isHidden())
        m_btnConfidenceDetails->show();
    if (m_btnConfidenceQuestion->isHidden())
        m_btnConfidenceQuestion->show();
}

void clsResultContents::applyCaseSensitivityRowForBarGraph()
{
    // Without a main window the feature counts as switched on; otherwise its flag decides.
    const bool flag = !IMainWindow::g_singleton || IMainWindow::g_singleton->getSaCaseSensitivityFeatureFlag();
    if (!m_questionData || !flag || isEventCourse()
        || m_questionData->getQuestionType() != clsQuestionTypes::POLL_QUESTION_SA)
        return;
    // The combo's state is set before the row is shown, so the row does not appear with an
    // outdated enabled state or background.
    enableCaseSensitivityComboByState();
    if (m_widgetCaseSensitivity->isHidden())
        m_widgetCaseSensitivity->show();
}

void clsResultContents::handleBarChartClicked(bool)
{
    if (!beginViewClick(m_btnBarChart, "handleBarChartClicked"))
        return;
    // CHART_BAR also serves the overview and the quiz responses; the buttons, not the chart kind,
    // tell these views apart.
    switchChart(VellChartKinds::CHART_BAR);
    if (m_questionData) {
        applyConfidenceButtonsRule(clsQuestionTypes::POLL_QUESTION_SA);
        applyCaseSensitivityRowForBarGraph();
    }
    handleWordDuruvDisplayed(false);
}

void clsResultContents::handleWordDuruvClicked(bool)
{
    if (!beginViewClick(m_btnWordDuruv, "handleWordDuruvClicked"))
        return;
    switchChart(VellChartKinds::CHART_WORD_CLOUD);
    // None of these three belongs to this view; applyConfidenceButtonsRule and
    // applyCaseSensitivityRowForBarGraph can bring them back on the bar chart. The casts give the
    // braced list a single element type, which the range-for needs to deduce it.
    for (QWidget *w : {static_cast<QWidget *>(m_btnConfidenceDetails), static_cast<QWidget *>(m_btnConfidenceQuestion),
                       m_widgetCaseSensitivity}) {
        if (w->isVisible())
            w->hide();
    }
    handleWordDuruvDisplayed(true);
}

void clsResultContents::handleOverviewClicked(bool)
{
    if (!beginViewClick(m_btnOverview, "handleOverviewClicked"))
        return;
    // The switch itself sits in handleResultsOverviewClicked, which has no already-active check
    // and so runs in full when called directly.
    handleResultsOverviewClicked(true);
    // The table is filled last, once the chart and the buttons stand for the new view.
    if (m_isShowingDataTable)
        populateDataTable();
}

void clsResultContents::handleResultsOverviewClicked(bool)
{
    switchChart(VellChartKinds::CHART_BAR);
    // The overview belongs to multiple answer questions, hence MA here where the bar chart handler
    // passes SA.
    applyConfidenceButtonsRule(clsQuestionTypes::POLL_QUESTION_MA);
    m_btnOverview->setActive(true);
    m_btnIndividualResponses->setEnabled(m_btnOverview->isEnabled());
    m_btnIndividualResponses->setActive(false);
    rebuildContentMenu();
}

void clsResultContents::handleIndividualResponsesClicked(bool)
{
    if (!beginViewClick(m_btnIndividualResponses, "handleIndividualResponsesClicked"))
        return;
    switchChart(VellChartKinds::CHART_MULTIPLE_ANSWER);
    for (clsSvgActionButton *button : {m_btnConfidenceDetails, m_btnConfidenceQuestion}) {
        if (button->isVisible())
            button->hide();
    }
    // Same result as followPairDisplayed with secondShown true: overview turns inactive and takes
    // over the enabled state of the clicked button.
    m_btnOverview->setActive(false);
    m_btnOverview->setEnabled(m_btnIndividualResponses->isEnabled());
    m_btnIndividualResponses->setActive(true);
    rebuildContentMenu();
    if (m_isShowingDataTable)
        populateDataTable();
}

void clsResultContents::handleQuizAnswerKeyClicked(bool)
{
    if (!beginViewClick(m_btnQuizAnswerKey, "handleQuizAnswerKeyClicked"))
        return;
    switchChart(VellChartKinds::CHART_QUIZ_ANSWER_KEY);
    handleQuizAnswerKeyDisplayed();
}

void clsResultContents::handleQuizResponsesClicked(bool)
{
    if (!beginViewClick(m_btnQuizResponses, "handleQuizResponsesClicked"))
        return;
    switchChart(VellChartKinds::CHART_BAR);
    handleQuizResponsesDisplayed();
}

void clsResultContents::handleQuizFeedbackClicked(bool)
{
    if (!beginViewClick(m_btnQuizFeedback, "handleQuizFeedbackClicked"))
        return;
    switchChart(VellChartKinds::CHART_QUIZ_FEEDBACK);
    handleQuizFeedbackDisplayed();
}

// ---- Poll start and stop, grading reports

void clsResultContents::handlePollQuestionStart(QString questionId, unsigned int questionType)
{
    // Set before the calls below, so code they reach already sees the poll as running.
    m_isPollRunning = true;
    if (m_chartView) {
        m_chartView->handlePollQuestionStart(questionId, questionType);
        // Word view refresh is off while the poll runs and is turned on again in
        // handlePollQuestionStop. Feature type 1 is skipped in both places, as in
        // handleEnableWordDuruv.
        if (m_quizFeatureType != 1)
            m_chartView->handleEnableWordDuruvRefresh(false);
    }
    setContentMenuItemEnableState();
}

void clsResultContents::handlePollQuestionStop(QString questionId)
{
    m_isPollRunning = false;
    if (m_chartView) {
        m_chartView->handlePollQuestionStop(questionId);
        if (m_quizFeatureType != 1)
            m_chartView->handleEnableWordDuruvRefresh(true);
    }
    setContentMenuItemEnableState();
}

void clsResultContents::handlePollQuestionSuccessfullyStopped(QString) {}

void clsResultContents::handleGradingChanged(int totalBars, int correctBars)
{
    // Both counts are stored first, so the menu update and the table refresh below work with the
    // new values.
    m_totalBars = totalBars;
    m_correctBars = correctBars;
    setContentMenuItemEnableState();
    // A quiz left with no correct bar cannot stay shared: with 4 bars and 0 correct sharing is
    // turned off, with 1 correct it is left alone.
    if (correctBars == 0 && m_isQuiz && m_quizResultsWindow)
        m_quizResultsWindow->turnOffQuizShareIfOn();
    if (m_isShowingDataTable)
        populateDataTable();
}

void clsResultContents::handleGradingApiReqConfirmed(int apiReqStatus)
{
    if (m_isQuiz)
        return;
    // Only status 4 is passed on as true; any other value, such as 3, reaches the editor as false.
    if (m_pollAnswerEdit)
        m_pollAnswerEdit->handleSaveConfirmed(apiReqStatus == 4);
}

void clsResultContents::handleUpdatedCounts(long correctOrUngraded, long incorrect)
{
    qCDebug(qxCategory) << "handleUpdatedCounts" << correctOrUngraded << incorrect;
    m_counterFirst->handleUpdateCount(correctOrUngraded);
    m_counterSecond->handleUpdateCount(incorrect);
}

// ---- Answer keys

void clsResultContents::handleAnswerKeyChangedForQuiz(QString oldAnswerKey, QString newAnswerKey)
{
    qCDebug(qxCategory) << "handleAnswerKeyChangedForQuiz"
                        << "oldAnswerKey: " << oldAnswerKey << "newAnswerKey: " << newAnswerKey;
    if (m_chartView)
        m_chartView->handleAnswerKeyChangedForQuiz(oldAnswerKey, newAnswerKey);
}

void clsResultContents::handleAnswerKeyChangedForPoll(QString oldAnswerKey, QString newAnswerKey)
{
    qCDebug(qxCategory) << "handleAnswerKeyChangedForPoll"
                        << "oldAnswerKey: " << oldAnswerKey << "newAnswerKey: " << newAnswerKey;
    if (m_chartView)
        m_chartView->handleAnswerKeyChangedForPoll(oldAnswerKey, newAnswerKey);
}

void clsResultContents::handleQuizOtherCorrectBarClicked()
{
    if (m_quizAnswerKey)
        m_quizAnswerKey->clearAnswerKey();
}

void clsResultContents::handleAddCorrectAnswerButtonClickedOnPollResults()
{
    qCDebug(qxCategory) << "handleAddCorrectAnswerButtonClickedOnPollResults";
    // The editor is emptied before the signal goes out, so a directly connected receiver that
    // opens it finds no text from an earlier answer.
    if (m_pollAnswerEdit)
        m_pollAnswerEdit->setAnswerText(QString());
    emit on_addCorrectAnswerButtonClickedOnPollResults();
}

void clsResultContents::handleEditCorrectAnswerButtonClickedOnPollResults(QString &answer)
{
    qCDebug(qxCategory) << "handleEditCorrectAnswerButtonClickedOnPollResults";
    // The editor gets the existing answer before the signal, the counterpart of the empty text
    // used when adding.
    if (m_pollAnswerEdit)
        m_pollAnswerEdit->setAnswerText(answer);
    emit on_editCorrectAnswerButtonClickedOnPollResults();
}

void clsResultContents::handleDeleteCorrectAnswerButtonClickedOnPollResults()
{
    qCDebug(qxCategory) << "handleDeleteCorrectAnswerButtonClickedOnPollResults";
    emit on_deleteCorrectAnswerButtonClickedOnPollResults();
}

void clsResultContents::setCorrectAnswerEditorViewForPoll(clsVellPollAnswerEdit *editorView)
{
    // Cuts every connection from the old editor to this object, so a replaced editor can no longer
    // report key changes. It also keeps a second call with the same editor from connecting twice.
    // The old editor is not deleted.
    if (m_pollAnswerEdit)
        disconnect(m_pollAnswerEdit, nullptr, this, nullptr);
    m_pollAnswerEdit = editorView;
    // Passing null is allowed and just detaches; the other handlers test m_pollAnswerEdit before
    // using it.
    if (m_pollAnswerEdit) {
        connect(m_pollAnswerEdit, &clsVellPollAnswerEdit::on_answerKeyChanged, this,
                &clsResultContents::handleAnswerKeyChangedForPoll);
    }
}

// ---- Relays

void clsResultContents::handleTargetQuestionStart(clsQuestionResults *questionData)
{
    emit on_targetQuestionStart(questionData);
}

void clsResultContents::handleTargetGradingChanged()
{
    emit on_targetGradingChanged();
}

void clsResultContents::handleAccordionResponseVisibilityChange(bool responseVisiblity, int numOfAccordions,
                                                                int heightDelta)
{
    emit on_changedAccordionResponseVisibility(responseVisiblity, numOfAccordions, heightDelta);
}

void clsResultContents::handleExcludedWordMapUpdate(const clsExcludedWordMap *excludedWordMap)
{
    if (m_chartView)
        m_chartView->handleExcludedWordMapUpdated(excludedWordMap);
}

void clsResultContents::handleSelectionAboutToChange()
{
    if (m_chartView)
        m_chartView->handleSelectionAboutToChange();
}

void clsResultContents::handleHilightNextResponseOnResultsChart()
{
    if (m_chartView)
        m_chartView->handleHilightNextResponseOnResultsChart();
}

void clsResultContents::handleHilightPreviousResponseOnResultsChart()
{
    if (m_chartView)
        m_chartView->handleHilightPreviousResponseOnResultsChart();
}

void clsResultContents::handleSelectNextCorrectAnswer()
{
    if (m_chartView)
        m_chartView->handleSelectNextCorrectAnswer();
}

void clsResultContents::setQuestionResultsToNull(clsQuestionResults *questionData)
{
    // Drops this object's references to a question without deleting it. The argument is only
    // compared, never dereferenced, and null is ignored. Both members are tested separately
    // because they may point to the same question.
    if (questionData && questionData == m_questionData)
        m_questionData = nullptr;
    if (questionData && questionData == m_questionDataBeingDeleted)
        m_questionDataBeingDeleted = nullptr;
}

void clsResultContents::connectGripperToChartView(clsVellSizeGripper *gripper)
{
    if (!gripper) {
        qCDebug(qxCategory) << "connectGripperToChartView"
                            << "Unexpcted NULL";
        return;
    }
    // These are plain connections, so calling this twice with one gripper makes each of its slots
    // run twice per signal.
    connect(m_chartView, &clsVellChartView::on_chartTypeDisplayed, gripper,
            &clsVellSizeGripper::handleChartTypeDisplayed);
    connect(m_chartView, &clsVellChartView::on_chartDisplayed, gripper, &clsVellSizeGripper::handleChartDisplayed);
}

clsVellSizeGripper *clsResultContents::getGripper(int) const
{
    // Returns null for every argument, so callers have to test the result;
    // connectGripperToChartView accepts null and merely logs it.
    return nullptr;
}

void clsResultContents::enableCaseSensitivityComboByState()
{
    // Needs a non-null m_questionData, which applyCaseSensitivityRowForBarGraph checks before
    // calling. The combo can be used only once the question is closed, and its background follows
    // the same condition.
    const bool closed = m_questionData->m_questionState == clsQuestionResults::STATE_CLOSED;
    m_comboCaseSensitivity->setEnabled(closed);
    if (closed)
        m_comboCaseSensitivity->setBackgroundBrushEnabledColor();
    else
        m_comboCaseSensitivity->setBackgroundBrushDisabledColor();
}
