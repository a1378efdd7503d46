// Putting one question into the result contents pane: header, badges, view
// buttons, counters, answer panels, chart and menu; grading reports; the
// short-answer case-sensitivity row.

#include "ui/results/clsResultContents.h"

#include "api/clsQuestionTypes.h"
#include "api/clsQuestionV8.h"
#include "config/clsSettings.h"
#include "data/clsQuestionResults.h"
#include "ui/customcontrols/ClsDataTable.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellBarChart.h"
#include "ui/customcontrols/clsVellChartView.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomList.h"
#include "ui/customcontrols/clsVellPairedCounter.h"
#include "ui/customcontrols/clsVellPollAnswerEdit.h"
#include "ui/customcontrols/clsVellQuizAnswerKey.h"
#include "ui/customcontrols/clsVellQuizFeedbackBase.h"
#include "ui/customcontrols/clsVellSeparator.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/IMainWindow.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

#include <QLabel>
#include <QString>
#include <QWidget>

namespace {

// The zero-padded pointer form of the question-switch line; Qt pads %p with
// zeros although GCC's format check calls that flag undefined for printf.
QString resultContentsSwitchLine(const void *shown, const void *next)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
    return QString::asprintf("m_questionData %08p = questionData %08p", shown, next);
#pragma GCC diagnostic pop
}

} // namespace

// Prefixes are put in front one after the other, so the group prefix ends up outermost. For a type
// shown as X, an anonymous group question gives, untranslated, four spaces and then "Anonymous,
// X". hasDifference compares the label with this result, so the label must be filled from here as
// well or each update would look like a change.
QString clsResultContents::questionContentSubtitle(clsQuestionResults *questionData)
{
    if (!questionData) {
        qCCritical(qxCategory) << "questionContentSubtitle"
                               << "unexpected null";
        return QString();
    }
    QString subtitle = clsQuestionV8::getQuestionTypeDisplay(questionData->getQuestionType());
    if (questionData->m_isAnonymous)
        subtitle = tr("  Anonymous, ") + subtitle;
    if (clsQuestionTypes::isGroupQuestion(questionData->getQuestionType()))
        subtitle = tr("  ") + subtitle;
    return subtitle;
}

// Redraws the current question in full even if nothing seems to have changed. With no question the
// call ends at the null check.
void clsResultContents::handleCurrentQuestionData()
{
    handleQuestionData(m_questionData, 0, true);
}

// The unforced form: a full redraw happens only for another question or a visible difference.
void clsResultContents::handleQuestionData(clsQuestionResults *questionData, int triggerInstance)
{
    handleQuestionData(questionData, triggerInstance, false);
}

// Sets the view buttons, separators and first counter from the question type and quiz mode alone,
// so it can run on each update without knowing what was shown before.
void clsResultContents::applyViewButtonVisibility(int type)
{
    using QT = clsQuestionTypes;
    const bool preAuthored = m_isQuiz && m_quizFeatureType == 1;
    const bool sa = type == QT::POLL_QUESTION_SA;
    const bool ma = type == QT::POLL_QUESTION_MA;
    const bool target = type == QT::POLL_QUESTION_TARGET;
    m_btnBarChart->setVisible(!preAuthored && sa);
    m_btnWordDuruv->setVisible(!preAuthored && sa);
    m_btnOverview->setVisible(ma);
    m_btnIndividualResponses->setVisible(ma);
    // The answer key view applies to numeric and short-answer questions of a pre-authored quiz.
    // Its separator follows the same value, so it never stands alone.
    const bool answerKey = preAuthored && (type == QT::POLL_QUESTION_NUMERIC || sa);
    m_btnQuizAnswerKey->setVisible(answerKey);
    m_separatorAfterAnswerKey->setVisible(answerKey);
    m_btnQuizResponses->setVisible(preAuthored);
    m_btnQuizFeedback->setVisible(preAuthored);
    // True exactly when at least one of the view buttons above is shown.
    m_separatorBeforeViews->setVisible(preAuthored || sa || ma);
    m_counterFirst->setVisible(target);
    m_labelCounterFirst->setVisible(target);
    // The second counter is only ever hidden here. Whether a target question shows it depends on
    // grading, which handleGradedChange decides.
    if (!target) {
        m_counterSecond->hide();
        m_labelCounterSecond->hide();
    }
}

// Finds changes made inside the question object that is already shown, which a pointer comparison
// can't reveal. It compares what the widgets display with what the question holds and stops at the
// first difference. Response counts are not compared; the quiet path of handleQuestionData takes
// care of them.
bool clsResultContents::hasDifference(clsQuestionResults *questionData) const
{
    if (m_quizFeedback && m_quizFeedback->getText() != questionData->m_quizFeedback)
        return true;
    if (m_quizAnswerKey && m_quizAnswerKey->getCorrectAnswerText() != questionData->getOtherAnswerText())
        return true;
    // The enabled state of the delete item doubles as the record of whether the question was
    // closed at the last update.
    const bool deleteEnabled = m_listMenu->getItemEnabled(MENU_DELETE_QUESTION_KEY);
    const int state = questionData->m_questionState;
    if (m_labelTitle->text() != questionData->m_caption
        || m_labelSubtitle->text() != questionContentSubtitle(questionData)) {
        qCDebug(qxCategory) << "handleQuestionData"
                            << "content change, delete enable" << deleteEnabled << "state" << state;
        return true;
    }
    const bool closed = state >= clsQuestionResults::STATE_CLOSED;
    if (deleteEnabled != closed) {
        qCDebug(qxCategory) << "handleQuestionData"
                            << "delete enable" << deleteEnabled << "new" << closed;
        return true;
    }
    // isVisibleTo(this) tells whether the badge would show if the pane were visible. isVisible()
    // would be false for each badge while the pane is hidden and so report a change for an
    // anonymous question on each call.
    if (m_btnAnonymous->isVisibleTo(this) != questionData->m_isAnonymous) {
        qCDebug(qxCategory) << "handleQuestionData"
                            << "anon changed" << m_btnAnonymous->isVisibleTo(this) << "new"
                            << questionData->m_isAnonymous;
        return true;
    }
    const bool group = clsQuestionTypes::isGroupQuestion(questionData->getQuestionType());
    if (m_btnGroup->isVisibleTo(this) != group) {
        qCDebug(qxCategory) << "handleQuestionData"
                            << "group flag changed. Old" << m_btnGroup->isVisibleTo(this) << "new " << group;
        return true;
    }
    return false;
}

// Writes each value that hasDifference compares. The two must stay matched: a value compared there
// but not written here would cause a full redraw on each update.
void clsResultContents::applyFullUpdate(clsQuestionResults *questionData)
{
    m_labelTitle->setText(questionData->m_caption);
    if (m_quizFeedback)
        m_quizFeedback->setText(questionData->m_quizFeedback);
    if (m_quizAnswerKey)
        m_quizAnswerKey->setCorrectAnswerText(questionData->getOtherAnswerText());
    // The poll answer panel belongs to poll panes; in a quiz pane the answer key above shows the
    // same text.
    if (!m_isQuiz && m_pollAnswerEdit)
        m_pollAnswerEdit->setAnswerText(questionData->getOtherAnswerText());
    m_labelSubtitle->setText(questionContentSubtitle(questionData));
    m_listMenu->setItemEnabled(MENU_DELETE_QUESTION_KEY,
                               questionData->m_questionState >= clsQuestionResults::STATE_CLOSED);
    m_btnAnonymous->setVisible(questionData->m_isAnonymous);
    m_btnGroup->setVisible(clsQuestionTypes::isGroupQuestion(questionData->getQuestionType()));
    if (m_listMenu->isVisible())
        m_listMenu->update();
}

// Updates the counters of a target question; other types are left alone. It runs on both paths of
// handleQuestionData, so handleGradedChange emits its signal on each update of such a question,
// even if the grading is the same as before.
void clsResultContents::applyTargetCounters(clsQuestionResults *questionData, int triggerInstance)
{
    if (questionData->getQuestionType() != clsQuestionTypes::POLL_QUESTION_TARGET)
        return;
    const bool graded = questionData->hasGrading();
    // Comes first because it shows or hides the second counter and sets the response type of the
    // first.
    handleGradedChange(graded, questionData->m_questionIndex, triggerInstance, false);
    const int responses = questionData->getResponseCount();
    const int correct = questionData->getCorrectAnswerCount();
    // With 10 responses of which 7 are correct, a graded question shows 7 and 3. An ungraded one
    // has only the first counter, which shows responses minus correct.
    if (graded) {
        m_counterFirst->handleUpdateCount(correct);
        m_counterSecond->handleUpdateCount(responses - correct);
    } else {
        m_counterFirst->handleUpdateCount(responses - correct);
    }
}

// The quiet argument only goes to the log; bForceUpdate is what the chart view receives.
void clsResultContents::applyChart(clsQuestionResults *questionData, int triggerInstance, bool bForceUpdate, bool quiet)
{
    qCDebug(qxCategory) << "handleQuestionData"
                        << "title or answers or confidence ratings updated";
    qCDebug(qxCategory) << "skipTitleUpdate=" << quiet
                        << ", getAnswerUpdateCount()=" << questionData->getAnswerUpdateCount()
                        << ", getConfidenceRatingUpdateCount()=" << questionData->getConfidenceRatingUpdateCount();
    // Marks the arrived answers and ratings as drawn. The quiet path calls this method again only
    // once one of the two counts is no longer zero. The log lines above have to come before the
    // reset to show the real counts.
    questionData->m_answerUpdateCount = 0;
    questionData->m_confidenceRatingUpdateCount = 0;
    m_chartView->handleQuestionData(questionData, triggerInstance, bForceUpdate);
    // The table takes its rows from the chart's bars, so it can be filled only after the chart has
    // the new data.
    if (m_isShowingDataTable)
        populateDataTable();
}

// Entry point for each update of the shown question and for switching to another one. Pending
// feedback must be flushed before m_questionData is replaced, because the sending code reads text
// and id from that field. The menu comes last, since it depends on the state set on the way.
void clsResultContents::handleQuestionData(clsQuestionResults *questionData, int triggerInstance, bool bForceUpdate)
{
    qCDebug(qxCategory) << "handleQuestionData"
                        << "m_quizFeatureType=" << m_quizFeatureType;
    if (!questionData)
        return;

    // Feedback typed for the question being left goes out under its id.
    flushPendingFeedback(questionData);

    // Header state that every call applies again.
    const int type = questionData->getQuestionType();
    if (!m_isQuiz)
        m_btnMenu->setVisible(true);
    if (m_btnGraded->isVisibleTo(this) != questionData->hasGrading())
        m_btnGraded->setVisible(questionData->hasGrading());
    updateConfidenceRows(questionData, 0, false, questionData->m_isConfidenceRatingEnabled);
    // This only hides the row; updateCaseSensitivityRow is the method that can show it again.
    if (type != clsQuestionTypes::POLL_QUESTION_SA)
        m_widgetCaseSensitivity->hide();
    applyViewButtonVisibility(type);

    // A new question, a forced update or a visible difference redraws everything.
    bool full = bForceUpdate;
    // Identity of the object decides, not its id: another object for the same question also counts
    // as a switch.
    if (questionData != m_questionData) {
        qCDebug(qxCategory).noquote() << resultContentsSwitchLine(m_questionData, questionData);
        m_questionData = questionData;
        // A switch goes back to the chart view, so the table never stays up with the rows of the
        // question just left.
        if (m_isShowingDataTable) {
            m_isShowingDataTable = false;
            m_dataTable->hide();
            m_chartView->show();
        }
        if (globalAccessibility)
            m_dataTable->sortByColumn(0, Qt::AscendingOrder);
        full = true;
    } else if (!full) {
        full = hasDifference(questionData);
    }

    if (full) {
        // The counters and the chart read the current type through m_questionData, which is
        // already the new question at this point.
        applyFullUpdate(questionData);
        applyTargetCounters(questionData, triggerInstance);
        applyChart(questionData, triggerInstance, bForceUpdate, false);
    } else {
        // Quiet path: the chart only when answers or ratings arrived.
        qCDebug(qxCategory) << "clsResultContents::"
                            << "handleQuestionData"
                            << "no change" << questionData << questionData->m_questionState
                            << questionData->m_questionUuid;
        // New responses alone do not count as a visible difference, so the counters are brought up
        // to date here as well.
        applyTargetCounters(questionData, triggerInstance);
        if (questionData->getAnswerUpdateCount() != 0 || questionData->getConfidenceRatingUpdateCount() != 0)
            applyChart(questionData, triggerInstance, bForceUpdate, true);
    }
    // Needed even when nothing else changed, because the enabled states also depend on the
    // question state and the bar counts.
    rebuildContentMenu();
}

// Takes the type from m_questionData, so that field must be set before the call. With no question,
// only the badge changes and the signal goes out. The unnamed last argument is ignored.
void clsResultContents::handleGradedChange(bool isGraded, int questionNumber, int triggerInstance, bool)
{
    m_btnGraded->setVisible(isGraded);
    const int type = m_questionData ? m_questionData->getQuestionType() : clsQuestionTypes::POLL_QUESTION_UNKNOWN;
    if (type == clsQuestionTypes::POLL_QUESTION_MA) {
        IMainToolbarWindow *toolbar = IMainToolbarWindow::active();
        // The user id is part of the key, so each user on this machine gets the hint once. With no
        // active toolbar the plain key is used.
        const QString key = SETTING_RESPONSES_TOOLTIP_SHOWN + (toolbar ? toolbar->getUserId() : QString());
        clsSettings settings;
        m_responsesTooltipShown = settings.getDirectValue(key, false).toBool();
        if (!m_responsesTooltipShown && isGraded && getInstance() == 0 && triggerInstance == 0) {
            // The hint text is set just for this one showing and then replaced by
            // TOOLTIP_EMPTY_TEXT.
            m_btnIndividualResponses->setCustomTooltip(TOOLTIP_BTN_INDIVIDUALRESPONSES);
            m_btnIndividualResponses->handleShowTooltip();
            m_responsesTooltipShown = true;
            m_btnIndividualResponses->setCustomTooltip(TOOLTIP_EMPTY_TEXT);
            settings.setDirectValue(key, true);
        }
    }
    if (type == clsQuestionTypes::POLL_QUESTION_TARGET) {
        m_counterSecond->setVisible(isGraded);
        m_labelCounterSecond->setVisible(isGraded);
        clsQuestionTypes::POLL_RESPONSE_t responseType = clsQuestionTypes::POLL_RESPONSE_UNGRADED;
        // Anonymous wins over graded: an anonymous graded question still counts as anonymous here.
        // m_questionData can't be null, since the type was read from it.
        if (m_questionData->m_isAnonymous)
            responseType = clsQuestionTypes::POLL_RESPONSE_ANONYMOUS;
        else if (isGraded)
            responseType = clsQuestionTypes::POLL_RESPONSE_CORRECT;
        m_counterFirst->handleUpdateResponseType(responseType);
    }
    emit on_questionGradedChanged(isGraded, questionNumber, triggerInstance);
}

// Stores the text in the question and only marks it as unsent. handleCheckAndSendQuestionFeedback
// uploads it later, at the latest when flushPendingFeedback sees a switch to another question.
void clsResultContents::handleAddQuestionFeedback(QString text)
{
    if (!m_questionData)
        return;
    m_questionData->m_quizFeedback = text;
    m_questionFeedbackChanged = true;
}

void clsResultContents::updateCaseSensitivityRow()
{
    if (!m_questionData)
        return;
    // With no main window to ask, the feature counts as switched on.
    const bool flag = !IMainWindow::g_singleton || IMainWindow::g_singleton->getSaCaseSensitivityFeatureFlag();
    if (!flag || isEventCourse())
        return;
    const int type = m_questionData->getQuestionType();
    qCDebug(qxCategory) << "updateCaseSensitivityRow"
                        << "questionType=" << type;
    bool visible = false;
    if (type == clsQuestionTypes::POLL_QUESTION_SA) {
        const bool barGraph = isButtonActive(m_btnBarChart);
        qCDebug(qxCategory) << "updateCaseSensitivityRow"
                            << "m_btnBarChart->getActive()=" << barGraph;
        if (barGraph) {
            // Only a stored 1 selects entry 1; any other value selects entry 0. The combo is set
            // before the row becomes visible.
            m_comboCaseSensitivity->handleSetCurrent(m_questionData->m_shortAnswerCaseSensitivity == 1 ? 1 : 0);
            enableCaseSensitivityComboByState();
            visible = true;
        }
    }
    // For another type, or with the bar chart button not active, the row is hidden. The early
    // returns above leave it as it was.
    m_widgetCaseSensitivity->setVisible(visible);
}
