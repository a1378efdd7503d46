#include "ui/toolbar/clsMainToolbarWindow.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QScreen>
#include <QTimer>

#include <cstdlib>

#include "api/clsVellCourseSession.h"
#include "capturecode/clsSelectCapture.h"
#include "config/clsSettings.h"
#include "platforms/AccessibilityHelper.h"
#include "platforms/FocusFrameManager.h"
#include "platforms/PMNotifier.h"
#include "ui/clsAnimator.h"
#include "ui/clsTopmostCustomTooltipWindow.h"
#include "ui/customcontrols/clsCustomFocusFrame.h"
#include "ui/customcontrols/clsErrorMask.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/dlgEndQuizSessionPrompt.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/participants/clsParticipantsWindow.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsResultsCompare.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/roster/clsRosterWindow.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/toolbar/ToolbarStartDecision.h"
#include "ui/toolbar/ToolbarWindowShape.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "util/VellDebugOutput.h"
#include "util/globalAccessibility.h"

int clsMainToolbarWindow::s_onShowHideCount = 0;
int clsMainToolbarWindow::s_justShowHideCount = 0;

namespace {

constexpr int kClsMotionBluetoothExtraPx = 8;
const QString kClsMotionBluetoothButton = QStringLiteral("ATTENDANCEACT.bluetooth");

// The button keeps its tooltip dismissal a slot of its own.
void clsMotionKillTooltip(clsMainToolbarSvgButton *button)
{
    QMetaObject::invokeMethod(button, "handleKillTooltip", Qt::DirectConnection);
}

} // namespace

// ---- Showing, dispatch and this toolbar's answers to the base's motion

void clsMainToolbarWindow::onShowHide(bool pVarShow)
{
    if (!pVarShow) {
        hideWithBookkeeping();
        if (m_focusFrame)
            m_focusFrame->hide();
        // A running availability probe's answer is stale from now on.
        ++m_bleProbeGeneration;
        m_bleProbeInFlight = false;
        m_bleAdvertiseRequested = false;
        m_bleAdvertiseRequestSource = None;
        m_bleFallbackInFlight = false;
        if (m_bleUnavailableDialog) {
            disconnect(m_bleUnavailableDialog, &QDialog::finished, this, nullptr);
            m_bleUnavailableDialog->close();
        }
        return;
    }
    showWithBookkeeping(s_onShowHideCount, "onShowHide");
    m_courseStartDecision = 0;
    m_startClassOption = START_CLASS_NONE;
    if (m_launchDirective.isEmpty()) {
        qCDebug(qxCategory) << "onShowHide" << "course start decision" << m_courseStartDecision;
        return;
    }
    qCDebug(qxCategory) << "onShowHide" << "processing launch directive" << m_launchDirective;
    switch (ToolbarStartDecision::readLaunchDirective(m_launchDirective)) {
    case ToolbarStartDecision::LaunchDirective::StartClass:
        m_courseStartDecision = 1;
        break;
    case ToolbarStartDecision::LaunchDirective::StartPoll:
        enterToolbarDisplayMode(MODE_POLLING, false);
        m_courseStartDecision = 1;
        break;
    case ToolbarStartDecision::LaunchDirective::StartQuiz:
        showQuizzingSetup();
        m_courseStartDecision = 1;
        break;
    case ToolbarStartDecision::LaunchDirective::None:
    case ToolbarStartDecision::LaunchDirective::Unrecognized:
        qCCritical(qxCategory) << "unrecognized directive" << m_launchDirective;
        break;
    }
    m_launchDirective.clear();
}

void clsMainToolbarWindow::handleDestroyCompareWindow()
{
    dropCompareWindow(true);
}

bool clsMainToolbarWindow::hasAttendanceBluetoothButton()
{
    return MainWindow::g_singleton && MainWindow::g_singleton->getBLEFeatureFlag() && m_courseAttendanceEnabled
        && m_courseBleAttendanceEnabled;
}

bool clsMainToolbarWindow::hasAttendanceTrailingButton()
{
    return hasAttendanceLocationButton() || hasAttendanceBluetoothButton();
}

clsMainToolbarSvgButton *clsMainToolbarWindow::getMainToolsButton()
{
    return m_svgButton[4];
}

bool clsMainToolbarWindow::isTimerFeatureFlagOn()
{
    return m_timerFeatureFlag;
}

bool clsMainToolbarWindow::isReactionFeatureFlagOn()
{
    return m_reactionsFeatureFlag;
}

void clsMainToolbarWindow::handleMainButtonClicked(int pVarToolbarButton)
{
    const bool pollOpen = motionPollRuns();
    const bool quizOpen = motionQuizRuns();
    const bool quizInProgress =
        m_courseSession && m_courseSession->inProgress() == clsVellCourseSession::ACTIVITY_QUIZ;
    emit on_cancelChildActions();
    switch (pVarToolbarButton) {
    case 0:
        enterToolbarDisplayMode(pollOpen ? MODE_POLLACT : MODE_POLLING, false);
        break;
    case 1:
        if (quizOpen)
            enterToolbarDisplayMode(MODE_QUIZOPEN, false);
        else if (quizInProgress)
            enterToolbarDisplayMode(MODE_QUIZZING, false);
        else
            showQuizzingSetup();
        break;
    case 2:
        enterToolbarDisplayMode(MODE_ATTENDANCEACT, false);
        break;
    case 3:
        showGroupsWindow();
        break;
    case 4:
        showToolsMenu();
        break;
    case 5:
        showMainMoreMenu();
        break;
    case 6:
        handleExitAction();
        break;
    default:
        break;
    }
}

void clsMainToolbarWindow::handleActionButton(QString buttonPrefix)
{
    const QString &key = buttonPrefix;
    qCDebug(qxCategory) << Q_FUNC_INFO << key << " button pressed";
    onKillAllTooltips();
    const QString section = m_displayMode == MODE_POLLING ? QStringLiteral("POLLING.")
        : m_displayMode == MODE_POLLACT                   ? QStringLiteral("POLLACT.")
                                                          : QString();
    emit on_cancelChildActions();
    if (key != QLatin1String("menu"))
        handleMenuLostFocus();
    if (key != QLatin1String("tools"))
        handleToolsMenuLostFocus();

    if (key == QLatin1String("close") || key == QLatin1String("collapse"))
        actionBackOut(key == QLatin1String("close") ? MODE_MAIN : MODE_COLLAPSED, section);
    else if (key == QLatin1String("start"))
        actionStart(key);
    else if (key == QLatin1String("stop"))
        actionStop(key);
    else if (key == QLatin1String("spinup") || key == QLatin1String("spindown")) {
        if (m_displayMode == MODE_POLLACT || m_displayMode == MODE_QUIZOPEN)
            adjustCountdownRemaining(key == QLatin1String("spinup") ? 30 : -30);
        else
            qCWarning(qxCategory) << "Invalid action" << key << "for non-polling";
    } else if (key == QLatin1String("menu"))
        actionToggleSettingsMenu(section);
    else if (key == QLatin1String("main"))
        handleMainDuruvButtonClick(true, false);
    else if (!actionMainButton(key))
        actionLowerWindowOrAttendance(key);
}

bool clsMainToolbarWindow::actionMainButton(const QString &key)
{
    using Handler = void (clsMainToolbarWindow::*)();
    struct Entry
    {
        const char *key;
        Handler handler;
        bool reassertPlacement;
    };
    static const Entry entries[] = {
        {"polling", &clsMainToolbarWindow::handleMainPollingButtonClick, true},
        {"quizzing", &clsMainToolbarWindow::handleMainQuizzingButtonClick, true},
        {"attendees", &clsMainToolbarWindow::handleMainAttendeesButtonClick, true},
        {"exit", &clsMainToolbarWindow::handleMainExitButtonClick, false},
        {"groups", &clsMainToolbarWindow::handleMainGroupsButtonClick, false},
        {"tools", &clsMainToolbarWindow::handleMainToolsButtonClick, false},
        {"more", &clsMainToolbarWindow::handleMainMoreButtonClick, false},
    };
    for (const Entry &entry : entries) {
        if (key != QLatin1String(entry.key))
            continue;
        (this->*entry.handler)();
        if (entry.reassertPlacement)
            assertScreenPlacement(width());
        return true;
    }
    return false;
}

void clsMainToolbarWindow::actionLowerWindowOrAttendance(const QString &key)
{
    const auto dismissTooltips = [this](std::initializer_list<const char *> keys) {
        for (const char *tooltipKey : keys)
            if (clsSvgActionButton *button = m_actionButtons.value(QLatin1String(tooltipKey)))
                button->handleKillTooltip();
    };
    if (key == QLatin1String("results")) {
        if (isQuizDisplayMode()) {
            dismissTooltips({"QUIZZING.results", "QUIZOPEN.results", "QUIZENDED.results"});
            qCDebug(qxCategory) << "handleShowResults:" << !m_quizResultsVisible;
            handleShowResultsWindow(!m_quizResultsVisible, -1, true);
        } else {
            dismissTooltips({"POLLING.results", "POLLACT.results"});
            qCDebug(qxCategory) << "handleShowResults:" << !m_resultsVisible;
            handleShowResultsWindow(!m_resultsVisible, -1, false);
        }
    } else if (key == QLatin1String("roster")) {
        dismissTooltips({"ATTENDANCEACT.roster"});
        if (m_courseAttendanceEnabled) {
            qCDebug(qxCategory) << "handleShowRoster:" << !m_rosterVisible;
            handleShowRosterWindow(!m_rosterVisible, -1);
        } else {
            qCDebug(qxCategory) << "handleShowParticipantsWindow:" << !m_participantsVisible;
            handleShowParticipantsWindow(!m_participantsVisible, -1);
        }
    } else if (key == QLatin1String("location")) {
        if (!m_courseAttendanceGeolocation.isEmpty()) {
            qCDebug(qxCategory) << "handleSetLocation:" << !m_locationAttendanceSuspended;
            handleSetLocation(!m_locationAttendanceSuspended, -1);
        }
    } else if (key == QLatin1String("bluetooth")) {
        qCDebug(qxCategory) << "handleSetBluetooth:" << !m_bleAttendanceSuspended;
        if (!m_bleAttendanceSuspended) {
            handleSetBluetooth(true, -1);
        } else {
            // Turning the requirement back on waits for Bluetooth to be usable.
            QPointer<clsMainToolbarWindow> self(this);
            gateBluetoothToggleOnAvailabilityAsync([self](bool available) {
                if (!self || !available)
                    return;
                qCDebug(qxCategory) << "handleSetBluetooth (gated):" << false;
                self->handleSetBluetooth(false, -1);
            });
        }
    } else {
        qCWarning(qxCategory) << "Ignoring unknown action btn" << key;
    }
}

void clsMainToolbarWindow::actionBackOut(MODE_t newMode, const QString &section)
{
    if (m_displayMode == MODE_POLLING || m_displayMode == MODE_POLLACT) {
        if (clsSvgActionButton *menu = m_actionButtons.value(section + QLatin1String("menu")))
            menu->setActive(false);
    } else if (m_displayMode == MODE_ATTENDANCEACT) {
        clsSvgActionButton *location = m_actionButtons.value(QStringLiteral("ATTENDANCEACT.location"));
        if (hasAttendanceLocationButton() && location)
            location->handleStopAnimation();
        clsSvgActionButton *bluetooth = m_actionButtons.value(QStringLiteral("ATTENDANCEACT.bluetooth"));
        if (hasAttendanceBluetoothButton() && bluetooth)
            bluetooth->handleStopAnimation();
    }
    enterToolbarDisplayMode(newMode, false);

    // The main buttons pulse while an activity left behind still runs.
    if (motionQuizRuns()) {
        if (m_svgButton[1])
            m_svgButton[1]->handleStartAnimation(m_quizzingButtonAnimator);
        m_animationState = 13;
    } else if (motionPollRuns()) {
        if (m_svgButton[0])
            m_svgButton[0]->handleStartAnimation(m_pollingButtonAnimator);
        m_animationState = 11;
    } else {
        for (int index : {0, 1})
            if (m_svgButton[index])
                m_svgButton[index]->handleStopAnimation();
        m_animationState = 0;
        if (m_courseSession)
            qCDebug(qxCategory) << "Not finishing course session, polling:"
                                << (m_courseSession->inProgress() == clsVellCourseSession::ACTIVITY_POLL);
    }
}

void clsMainToolbarWindow::actionStart(const QString &key)
{
    if (m_displayMode == MODE_QUIZZING) {
        handleStartQuizzingQuestions(false);
        qCDebug(qxCategory) << key + " button pressed for mode MODE_QUIZZING";
        return;
    }
    if (m_displayMode != MODE_POLLING) {
        qCWarning(qxCategory) << "Invalid action" << key << " button pressed for mode" << m_displayMode;
        return;
    }
    qCDebug(qxCategory) << "start button pressed";
    if (clsSvgActionButton *menu = m_actionButtons.value(QStringLiteral("POLLING.menu")))
        menu->setActive(false);
    makePreviousQuestionInCloseState();
    if (MainWindow::g_singleton && MainWindow::g_singleton->getSelectCaptureScreenFeatureFlag()) {
        if (isSelectedAppWindowClosed())
            resetScreenShotSelections();
        if (m_showScreenShotSelectionDialogPollStart) {
            if (multipleOptionsAvailableForScreenShot()) {
                showScreenShotSelectionDlg();
                // Closed without a choice, or the chosen window went meanwhile.
                if (!m_selectedCaptureScreen && m_selectedCaptureWindowId == 0)
                    return;
                if (isSelectedAppWindowClosed()) {
                    resetScreenShotSelections();
                    return;
                }
            } else if (!QGuiApplication::screens().isEmpty()) {
                m_selectedCaptureScreen = QGuiApplication::screens().first();
            }
        }
    }
    if (clsSvgActionButton *stop = m_actionButtons.value(QStringLiteral("POLLACT.stop")))
        if (stop->isEnabled())
            stop->setEnabled(false);
    handleStartSession();
    qCDebug(qxCategory) << key + " button pressed for mode MODE_POLLING";
}

void clsMainToolbarWindow::actionStop(const QString &key)
{
    if (m_displayMode == MODE_QUIZOPEN) {
        auto *prompt = new dlgEndQuizSessionPrompt(nullptr);
        prompt->setModal(true);
        qCDebug(qxCategory) << "Created a dlgEndQuizSessionPrompt";
        hideAllWindowsOnDialogOpen();
        prompt->exec();
        restoreAllWindowsOnDialogClose();
        const bool confirmed = prompt->m_endConfirmed;
        delete prompt;
        if (confirmed) {
            handleStopQuizzingQuestions();
            handleDeferredReturnToPolling();
        }
        return;
    }
    if (m_displayMode != MODE_POLLACT) {
        qCWarning(qxCategory) << "Invalid action" << key << "for mode" << m_displayMode;
        return;
    }
    // Stopped once: by the countdown or by this button, and only a poll the
    // cloud confirmed.
    if (m_isCountdownTimerTriggeredStop || !m_isPolling)
        return;
    m_isButtonTriggeredStop = true;
    if (clsSvgActionButton *start = m_actionButtons.value(QStringLiteral("POLLING.start")))
        if (start->isEnabled())
            start->setEnabled(false);
    handleEndPolling();
    handleDeferredReturnToPolling();
}

void clsMainToolbarWindow::actionToggleSettingsMenu(const QString &section)
{
    if (!m_settingsMenu)
        return;
    clsSvgActionButton *menuButton = m_actionButtons.value(section + QLatin1String("menu"));
    if (!m_settingsMenu->isVisible()) {
        // The click that took the focus from the open menu hid it; it must
        // not open it again.
        if (m_settingsMenu->getElapsedSinceLastStateChange() < SETTINGS_MENU_BLUR_WINDOW_MS) {
            if (menuButton && menuButton->isActive()) {
                qCDebug(qxCategory) << "menu hidden via blur, forcing inactive";
                menuButton->setActive(false);
            } else {
                qCDebug(qxCategory) << "menu hidden via blur";
            }
            return;
        }
        if (menuButton) {
            QRect anchor = menuButton->frameGeometry().translated(frameGeometry().topLeft());
            auto *buttonWindow = qobject_cast<QWidget *>(m_svgButtonWindow.object());
            if (globalAccessibility && buttonWindow) {
                anchor.translate(buttonWindow->frameGeometry().topLeft());
                qCDebug(qxCategory) << "globalAccessibility as ON - menu btn:" << menuButton->frameGeometry()
                                    << anchor;
            }
            m_settingsMenu->placeOverlapped(anchor);
        }
    }
    const bool shown = m_settingsMenu->toggleShowState();
    if (menuButton)
        menuButton->setActive(shown);
    qCDebug(qxCategory) << "menu showing:" << shown;
}

void clsMainToolbarWindow::ReconstructWindowMask(QSize size)
{
    applyWindowShape(size, false);
}

// ---- The base's motion with this toolbar's buttons

QList<clsMainToolbarSvgButton *> clsMainToolbarWindow::motionMainButtons() const
{
    return QList<clsMainToolbarSvgButton *>(std::begin(m_svgButton), std::end(m_svgButton));
}

clsMainToolbarSvgButton *clsMainToolbarWindow::motionPollingMainButton() const
{
    return m_svgButton[0];
}

clsMainToolbarSvgButton *clsMainToolbarWindow::motionQuizzingMainButton() const
{
    return m_svgButton[1];
}

void clsMainToolbarWindow::motionMainButtonReleased(int index, clsMainToolbarSvgButton *button)
{
    // The tools, more and exit buttons open something that takes the
    // tooltip's place by itself.
    if (index <= 3)
        clsMotionKillTooltip(button);
    emit emitButtonClicked(index);
}

QList<ToolbarSavedDisplayMode> clsMainToolbarWindow::motionSavedDisplayModes() const
{
    return ToolbarExpandedState::classToolbarModes();
}

int clsMainToolbarWindow::motionAttendanceExtraPx()
{
    return hasAttendanceBluetoothButton() ? kClsMotionBluetoothExtraPx : 0;
}

bool clsMainToolbarWindow::motionStartAttendancePulse()
{
    bool pulses = MainToolbarBase::motionStartAttendancePulse();
    if (m_courseBleAttendanceEnabled) {
        pulses = true;
        clsSvgActionButton *bluetooth = m_actionButtons.value(kClsMotionBluetoothButton);
        if (bluetooth && !m_bleAttendanceSuspended)
            bluetooth->handleStartAnimation(m_bluetoothButtonAnimator);
    }
    return pulses;
}

bool clsMainToolbarWindow::motionAdvanceAttendancePulse()
{
    if (MainToolbarBase::motionAdvanceAttendancePulse())
        return true;
    clsSvgActionButton *bluetooth = m_actionButtons.value(kClsMotionBluetoothButton);
    if (!bluetooth || m_bleAttendanceSuspended)
        return false;
    bluetooth->handleAnimationFrame();
    return true;
}
