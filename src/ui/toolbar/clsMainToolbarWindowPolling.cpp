/*
 * Connects the class toolbar to the shared poll code and handles quizzes and polls that are
 * started or stopped from elsewhere. The small polling overrides answer the shared code's
 * questions about buttons and windows. Creating a quiz takes its values from the quick-start
 * dialog and passes them to pollingCreateQuiz, while a poll announced by a push event is adopted
 * from the last record in m_questions. Both push-event paths clear the way by closing the same set
 * of windows.
 */
#include "ui/toolbar/clsMainToolbarWindow.h"

#include "api/clsQuestionTypes.h"
#include "api/clsVellClassInfo.h"
#include "api/clsVellCourseSession.h"
#include "data/clsQuestionResults.h"
#include "implementations/Controller.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCountdownWidget.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/quiz/IQuickStartQuizWindow.h"
#include "ui/quiz/PreAuthoredQuizDialog.h"
#include "ui/quiz/QuickStartQuizCore.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/toolbar/ToolbarLogScrub.h"
#include "ui/toolbar/ToolbarPollingDecisions.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"

#include <QTimer>

// The delay exists as two constants, one here and one in the base. Changing only one of them stops
// the build, so the two toolbars' delays cannot drift apart.
static_assert(clsMainToolbarWindow::DELAY_ENABLE_STOP_QUIZ_BUTTON_MS
                  == MainToolbarBase::POLLING_ENABLE_STOP_QUIZ_BUTTON_DELAY_MS,
              "the quiz stop button is held back as long as the class toolbar's constant says");

namespace {

} // namespace

// ---- The class toolbar's main buttons and quiz windows for the shared poll code

clsMainToolbarSvgButton *clsMainToolbarWindow::pollingMainPollingButton() const
{
    return m_svgButton[0];
}

clsMainToolbarSvgButton *clsMainToolbarWindow::pollingMainQuizButton() const
{
    return m_svgButton[1];
}

clsMainToolbarSvgButton *clsMainToolbarWindow::pollingMainGroupsButton() const
{
    // Index 3 is also the case that opens the groups window in handleMainButtonClicked, so
    // reordering m_svgButton means changing both places.
    return m_svgButton[3];
}

bool clsMainToolbarWindow::pollingAllowsAnonymous() const
{
    return true;
}

void clsMainToolbarWindow::pollingAnnounceButtonState(const QString &key, const QString &state)
{
    updateButtonAccessibilityState(key, state);
}

void clsMainToolbarWindow::pollingShowForQuiz()
{
    pollingShowWithFocus();
}

void clsMainToolbarWindow::handleCreateQuiz()
{
    qCDebug(qxCategory).noquote() << "handleCreateQuiz";
    IQuickStartQuizWindow *window =
        m_qmlQuizSelectionDialog ? m_qmlQuizSelectionDialog->quickStartQuizDialog() : nullptr;
    // The cast gives null both when there is no dialog and when the window is not a
    // QuickStartQuizCore, so the single check below covers the two cases.
    auto *settings = dynamic_cast<QuickStartQuizCore *>(window);
    // Done before the check, so the toolbar comes back into view even when no quiz can be created.
    pollingShowWithFocus();
    // Only the quick-start dialog that confirmed the quiz holds its values.
    if (!settings) {
        qCWarning(qxCategory).noquote() << "handleCreateQuiz"
                                        << "no quick-start quiz dialog; quiz not created";
        return;
    }
    pollingCreateQuiz(settings->m_questionType, settings->m_quizName, settings->m_numberOfQuestions,
                      settings->m_pointsForCorrectResp, settings->m_pointsPerQuestion, settings->m_isShareResults);
}

void clsMainToolbarWindow::pollingQuizDisplayOpening(bool)
{
    // Windows are closed only for a quiz that came in through a push event; for one started at
    // this toolbar they are left alone.
    if (m_quizStartedFromPushEvent)
        closeOpenWindowsToStartActivityFromPusherEvent();
}

void clsMainToolbarWindow::pollingQuizDisplayOpened()
{
    assertScreenPlacement(width());
}

// Announces the close first, while m_isQuizzing still has its old value, then clears the flag
// before enabling the buttons and entering MODE_QUIZENDED. The records come last, so receivers of
// on_changedQuestionData find a toolbar that has already left quizzing.
void clsMainToolbarWindow::handleQuizQuestionStopRequested(QString quizId)
{
    qCDebug(qxCategory).noquote() << "Stopping quizzing, timeout:" << ToolbarLogScrub::flag(pollingPollIsOpen());
    emit on_closeQuizzingQuestion();
    if (!m_expanded && m_mainButton)
        m_mainButton->handleStopAnimation();
    m_isQuizzing = false;
    enableMainPollingButton();
    enableMainGroupsButton();
    enableReceivingReacions();
    enterToolbarDisplayMode(MODE_QUIZENDED, false);
    assertScreenPlacement(height());
    if (m_controller)
        m_controller->setWelcomeMessage(WELCOME_MSG_WELCOME);
    if (m_quizCountdownWidget)
        m_quizCountdownWidget->pauseTimer();
    qCDebug(qxCategory).noquote() << "handleQuizQuestionStopRequested"
                                  << "quizId=" << quizId;
    // Every quiz record closes; the quiz id is not compared.
    for (clsQuestionResults *record : QList<clsQuestionResults *>(m_quizQuestions)) {
        if (!record)
            continue;
        record->setQuestionState(clsQuestionResults::STATE_CLOSED);
        emit on_changedQuestionData(record);
    }
}

void clsMainToolbarWindow::startPollingForPusherQuestionStartEvent()
{
    qCDebug(qxCategory).noquote() << "void clsMainToolbarWindow::startPollingForPusherQuestionStartEvent()";
    // The record must already be in the list, last and running. An empty list, a null entry or any
    // other state ends the call with nothing changed.
    if (m_questions.isEmpty() || !m_questions.last()
        || m_questions.last()->m_questionState != clsQuestionResults::STATE_RUNNING)
        return;
    clsQuestionResults *record = m_questions.last();
    // The steps are handed over as callbacks, so runAdoptedPoll decides when they run: the first
    // tells the session about the poll and then closes the windows, the second looks the last
    // record up afresh and yields null once the list is empty.
    runAdoptedPoll(
        record, true,
        [this, record] {
            if (m_courseSession)
                m_courseSession->handlePollStartedOnPusherEvent(record->m_sessionId, record->m_activityId,
                                                                record->m_questionType, record->m_questionIndex,
                                                                record->m_questionUuid);
            closeOpenWindowsToStartActivityFromPusherEvent();
        },
        // The record may have gone while the class session's confirmation ran.
        [this] { return m_questions.isEmpty() ? nullptr : m_questions.last(); });
}

void clsMainToolbarWindow::closeOpenWindowsToStartActivityFromPusherEvent()
{
    qCDebug(qxCategory).noquote() << "void clsMainToolbarWindow::closeOpenWindowsToStartActivityFromPusherEvent()";
    if (m_groupsModal)
        m_groupsModal->close();
    if (m_quizzingSetup)
        m_quizzingSetup->close();
    if (m_qmlQuizSelectionDialog) {
        if (m_qmlQuizSelectionDialog->isVisible())
            m_qmlQuizSelectionDialog->close();
        // Looked up even when the selection dialog is hidden, since the quick-start window is a
        // separate window and may be open on its own.
        IQuickStartQuizWindow *quickStart = m_qmlQuizSelectionDialog->quickStartQuizDialog();
        QWidget *window = quickStart ? quickStart->quickStartWindow() : nullptr;
        if (window && window->isVisible())
            window->close();
    }
}
