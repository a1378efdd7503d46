// The question menu of the result contents pane, the chart/table switch and
// the header refresh.

#include "ui/results/clsResultContents.h"

#include "api/clsQuestionTypes.h"
#include "data/clsQuestionResults.h"
#include "platforms/FocusFrameManager.h"
#include "ui/customcontrols/ClsDataTable.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellChartView.h"
#include "ui/customcontrols/clsVellCustomList.h"
#include "ui/customcontrols/clsVellPollAnswerEdit.h"
#include "ui/customcontrols/clsVellQuizAnswerKey.h"
#include "ui/customcontrols/clsVellQuizFeedbackBase.h"
#include "ui/results/IResultContentsOwner.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

#include <QLabel>
#include <QRect>
#include <QTextDocument>

namespace {

// The last test is a range: each type value from POLL_QUESTION_STEM upward qualifies, so a new
// type numbered above it gets the item without a change here. rebuildContentMenu and
// setContentMenuItemEnableState both ask this method and so agree on whether the item exists.
bool resultContentsTypeHasMarkAll(int type)
{
    return type == clsQuestionTypes::POLL_QUESTION_NUMERIC || type == clsQuestionTypes::POLL_QUESTION_SA
           || type == clsQuestionTypes::POLL_QUESTION_LA || type >= clsQuestionTypes::POLL_QUESTION_STEM;
}

// The choice types whose answers can be listed as rows. populateDataTable does not test the type
// itself; this check keeps the menu item away from the other types.
bool resultContentsTypeHasDataTable(int type)
{
    return type == clsQuestionTypes::POLL_QUESTION_MC || type == clsQuestionTypes::POLL_QUESTION_MA
           || type == clsQuestionTypes::POLL_QUESTION_GROUP_MC;
}

} // namespace

// A null button reads as not active, so callers need no null test of their own.
bool clsResultContents::isButtonActive(const clsSvgActionButton *button)
{
    // isActive() is the toggled state; the active image is set for every view button.
    return button && button->isActive();
}

bool clsResultContents::isWordDuruvShown() const
{
    return isButtonActive(m_btnWordDuruv);
}

// Without a question this yields an empty string and a critical log entry from
// questionContentSubtitle.
QString clsResultContents::contentSubtitle() const
{
    return questionContentSubtitle(m_questionData);
}

// Builds the menu from nothing for the current question type and view, then sets the enabled
// states in one last step. It must run again whenever the type, the active view, the word filter
// or the chart/table switch changes, because the labels are fixed here. With no question the old
// items stay.
void clsResultContents::rebuildContentMenu()
{
    if (!m_questionData)
        return;
    const int type = m_questionData->getQuestionType();
    // Without this, repeated calls would add the same items again.
    m_listMenu->removeAllItems();
    m_listMenu->addItem(MENU_DELETE_QUESTION_KEY, MENU_DELETE_QUESTION_LABEL, false, QString());
    if (resultContentsTypeHasMarkAll(type)) {
        m_listMenu->addItem(MENU_SELECT_ALL_KEY, MENU_SELECT_ALL_LABEL, false, QString());
        // In the word view of a short-answer question this item switches the word filter and does
        // not mark answers. handleMenuItemSelected tests the same two conditions to pick the
        // action, so label and action have to be changed together.
        if (type == clsQuestionTypes::POLL_QUESTION_SA && isWordDuruvShown()) {
            m_listMenu->updateItemLabel(MENU_SELECT_ALL_KEY, m_chartView->isWordDuruvFiltered()
                                                                 ? MENU_SHOW_FILTERED_LABEL
                                                                 : MENU_HIDE_FILTERED_LABEL);
        }
    }
    // The label names the view the item leads to, not the one now on screen.
    if (globalAccessibility && resultContentsTypeHasDataTable(type)) {
        m_listMenu->addItem(MENU_VIEW_DATA_TABLE_KEY,
                            m_isShowingDataTable ? MENU_VIEW_CHART_LABEL : MENU_VIEW_DATA_TABLE_LABEL, false,
                            QString());
    }
    setContentMenuItemEnableState();
}

// Expects the items that rebuildContentMenu has just added for this type.
void clsResultContents::setContentMenuItemEnableState()
{
    if (!m_questionData)
        return;
    const int type = m_questionData->getQuestionType();
    // A comparison and not an equality test, so states ordered after STATE_CLOSED count as closed
    // too.
    const bool closed = m_questionData->m_questionState >= clsQuestionResults::STATE_CLOSED;
    m_listMenu->setItemEnabled(MENU_DELETE_QUESTION_KEY, closed);
    if (resultContentsTypeHasMarkAll(type)) {
        bool enabled = closed;
        // Outside the word view, marking all needs a closed question, answers that are not
        // anonymous and something left to mark. With 4 bars of which 4 are correct the item is
        // off, with 3 correct it is on. With 0 bars allCorrect is false, so the item is not
        // disabled for that reason.
        if (!isWordDuruvShown()) {
            const bool allCorrect = m_totalBars > 0 && m_totalBars == m_correctBars;
            enabled = closed && !m_questionData->m_isAnonymous && !allCorrect;
        }
        m_listMenu->setItemEnabled(MENU_SELECT_ALL_KEY, enabled);
    }
    // rebuildContentMenu adds this item only in some cases; a negative index means it is absent.
    if (m_listMenu->findIndex(MENU_VIEW_DATA_TABLE_KEY) >= 0)
        m_listMenu->setItemEnabled(MENU_VIEW_DATA_TABLE_KEY, true);
}

void clsResultContents::hideMenuPopup()
{
    m_listMenu->hide();
}

// Works as a toggle based on the popup's real visibility; toggleValue is only logged.
void clsResultContents::handleMenuClicked(bool toggleValue)
{
    qCDebug(qxCategory) << "handleMenuClicked" << m_listMenu->isVisible() << toggleValue;
    if (m_listMenu->isVisible()) {
        hideMenuPopup();
        return;
    }
    // The button's frame in the coordinates of the popup's window: the pane,
    // its window and that window's parent each add their offsets.
    QRect anchor = m_btnMenu->frameGeometry();
    // Either ancestor may be missing; it then adds no offset and appears as an empty rectangle in
    // the log.
    QWidget *results = parentWidget();
    QWidget *toolbar = results ? results->parentWidget() : nullptr;
    anchor.translate(frameGeometry().topLeft());
    if (results)
        anchor.translate(results->frameGeometry().topLeft());
    if (toolbar)
        anchor.translate(toolbar->frameGeometry().topLeft());
    // QRect::setLeft and setTop move one edge and leave the opposite one in place, so the right
    // and bottom edges need the same offsets. In effect the rectangle shifts by the offsets and
    // grows by the two increments.
    anchor.setLeft(anchor.left() + DELETE_MENU_LEFT_OFFSET);
    anchor.setTop(anchor.top() + DELETE_MENU_TOP_OFFSET);
    anchor.setRight(anchor.right() + DELETE_MENU_LEFT_OFFSET + DELETE_MENU_WIDTH_INCREMENT);
    anchor.setBottom(anchor.bottom() + DELETE_MENU_TOP_OFFSET + DELETE_MENU_HEIGHT_INCREMENT);
    qCDebug(qxCategory) << "handleMenuClicked"
                        << "btnMenu" << m_btnMenu->frameGeometry() << "resultContents" << frameGeometry() << "results"
                        << (results ? results->frameGeometry() : QRect()) << "toolbar"
                        << (toolbar ? toolbar->frameGeometry() : QRect());
    m_listMenu->placeSelectionOver(anchor);
    m_listMenu->show();
    if (globalAccessibility) {
        // Only a popup opened by keyboard has its hover and keyboard position reset.
        if (FocusFrameManager::wasLastInteractionKeyboard())
            m_listMenu->resetHoverAndKeyboardIndex();
        m_listMenu->raise();
        m_listMenu->activateWindow();
    } else {
        m_listMenu->raise();
    }
    // The popup takes the focus so that it gets the key presses; when the focus leaves again,
    // handleMenuLostFocus closes it.
    m_listMenu->setFocus(Qt::OtherFocusReason);
}

// Gives the focus back to the menu button only after keyboard use. After a mouse click the focus
// stays where the click put it.
void clsResultContents::handleMenuLostFocus()
{
    qCDebug(qxCategory) << "handleMenuLostFocus" << m_listMenu->isVisible();
    if (m_listMenu->isVisible())
        hideMenuPopup();
    if (globalAccessibility && FocusFrameManager::wasLastInteractionKeyboard()) {
        qCDebug(qxCategory) << "Restoring focus to menu button with keyboard focus reason";
        m_btnMenu->setFocus(Qt::TabFocusReason);
    }
}

void clsResultContents::handleMenuTabPressed(bool isBacktab)
{
    qCDebug(qxCategory) << "handleMenuTabPressed"
                        << "isBacktab:" << isBacktab;
    if (!globalAccessibility || !m_btnMenu)
        return;
    // The button gets the focus first because focusNextPrevChild moves on from the focused widget.
    // Tab in the popup thus lands on the widget after the button, and Backtab on the one before
    // it.
    m_btnMenu->setFocus(isBacktab ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    focusNextPrevChild(!isBacktab);
}

void clsResultContents::handleCancelledAction()
{
    if (m_listMenu->isVisible())
        hideMenuPopup();
}

// Decides by key and not by index, because the position of an item varies: the second item is
// MENU_SELECT_ALL_KEY for a numeric question but the data table switch for a multiple-choice one.
void clsResultContents::handleMenuItemSelected(int menuItemIndex)
{
    qCDebug(qxCategory) << "handleMenuItemSelected" << menuItemIndex;
    const QString key = m_listMenu->getItemKey(menuItemIndex);
    qCDebug(qxCategory) << "handleMenuItemSelected"
                        << "menuItemKey:" << key;
    if (key == MENU_DELETE_QUESTION_KEY) {
        openQuestionDeleteDialog();
    } else if (key == MENU_SELECT_ALL_KEY) {
        if (!m_chartView)
            return;
        if (m_questionData && m_questionData->getQuestionType() == clsQuestionTypes::POLL_QUESTION_SA
            && isWordDuruvShown()) {
            m_chartView->toggleWordDuruvFilter();
            // The filter state has just flipped, so the item needs its other label.
            rebuildContentMenu();
        } else {
            m_chartView->handleChangeAllGrades(clsVellBarData::SELECTION_CORRECT);
        }
    } else if (key == MENU_VIEW_DATA_TABLE_KEY) {
        handleViewDataTableToggle();
    } else {
        qCWarning(qxCategory) << "handleMenuItemSelected"
                              << "unexpected menu key:" << key << "at index:" << menuItemIndex;
    }
}

// Swaps chart and table so that one of the two is visible. All three pointers are checked before
// anything changes, so a refusal leaves flag and widgets in step.
void clsResultContents::handleViewDataTableToggle()
{
    qCDebug(qxCategory) << "handleViewDataTableToggle"
                        << "m_isShowingDataTable:" << m_isShowingDataTable;
    if (!m_questionData || !m_chartView || !m_dataTable) {
        qCWarning(qxCategory) << "handleViewDataTableToggle"
                              << "NULL pointer";
        return;
    }
    // Flipped first, since rebuildContentMenu at the end reads the flag to choose the label.
    m_isShowingDataTable = !m_isShowingDataTable;
    if (!m_isShowingDataTable) {
        m_dataTable->hide();
        m_chartView->show();
    } else {
        m_chartView->hide();
        // Filled while still hidden, so that the table appears with the current rows.
        populateDataTable();
        m_dataTable->show();
    }
    rebuildContentMenu();
}

// Writes the header, badges and answer panels again from the current question, without touching
// the chart, the counters or the menu items. Does nothing when the owner window is missing or
// reports no questions.
void clsResultContents::refresh()
{
    IResultContentsOwner *owner = m_isQuiz ? m_quizResultsWindow : m_resultsWindow;
    if (!owner || owner->handleGetQuestionCount(false) == 0)
        return;
    if (!m_questionData) {
        qCCritical(qxCategory) << "refresh"
                               << "unexpected null";
        return;
    }
    const QString title = m_questionData->m_caption;
    // A caption that Qt would take for rich text, such as one with a bold tag, is not written; the
    // label keeps its earlier text. The subtitle is treated the same way.
    if (!Qt::mightBeRichText(title))
        m_labelTitle->setText(title);
    const QString subtitle = questionContentSubtitle(m_questionData);
    if (!Qt::mightBeRichText(subtitle))
        m_labelSubtitle->setText(subtitle);
    m_btnAnonymous->setVisible(m_questionData->m_isAnonymous);
    m_btnGroup->setVisible(clsQuestionTypes::isGroupQuestion(m_questionData->getQuestionType()));
    m_btnGraded->setVisible(m_questionData->hasGrading());
    if (m_isQuiz) {
        if (m_quizFeedback)
            m_quizFeedback->setText(m_questionData->m_quizFeedback);
        if (m_quizAnswerKey) {
            qCDebug(qxCategory) << "refresh"
                                << "setting correct answer on answerKey" << m_questionData->getOtherAnswerText();
            m_quizAnswerKey->setCorrectAnswerText(m_questionData->getOtherAnswerText());
        }
    } else if (m_pollAnswerEdit) {
        m_pollAnswerEdit->setAnswerText(m_questionData->getOtherAnswerText());
    }
    if (m_listMenu->isVisible())
        m_listMenu->update();
}
