/*
 * Supplies the class toolbar's own part of showing, hiding and button handling, on top of a base
 * that runs the motion. The main buttons share one numbering: the index into m_svgButton, the one
 * motionMainButtonReleased receives and the one handleMainButtonClicked switches on. Hiding also
 * ends pending Bluetooth attendance work, while showing goes on to the launch directive. The two
 * pulse methods let the base act first and then bring in the Bluetooth button.
 */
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
#include "ui/animation/clsAnimator.h"
#include "ui/toolbar/ToolbarButtonKeys.h"
#include "ui/toolbar/clsTopmostCustomTooltipWindow.h"
#include "ui/customcontrols/clsCustomFocusFrame.h"
#include "ui/customcontrols/clsErrorMask.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/dialogs/dlgEndQuizSessionPrompt.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/participants/clsParticipantsWindow.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsResultsCompare.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/roster/clsRosterWindow.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/toolbar/ToolbarWindowShape.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "util/VellDebugOutput.h"
#include "util/globalAccessibility.h"

// Static, so the count is shared by all toolbar instances; onShowHide hands it to
// showWithBookkeeping and does not change it itself.
int clsMainToolbarWindow::s_onShowHideCount = 0;
int clsMainToolbarWindow::s_justShowHideCount = 0;

namespace {

constexpr int kClsMotionBluetoothExtraPx = 8;

// The button keeps its tooltip dismissal a slot of its own.
void clsMotionKillTooltip(clsMainToolbarSvgButton *button)
{
    // The slot is found by its name at run time, so renaming it still compiles and the call then
    // simply fails. The direct connection runs it before this function returns, which is why
    // motionMainButtonReleased has the tooltip dismissed before it emits the click.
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
        // Together with the new generation, these resets leave no probe, request or fallback
        // marked as pending when the toolbar is shown again.
        m_bleProbeInFlight = false;
        m_bleAdvertiseRequested = false;
        m_bleAdvertiseRequestSource = None;
        m_bleFallbackInFlight = false;
        if (m_bleUnavailableDialog) {
            // Disconnected first, because closing an open dialog emits finished, and this
            // toolbar's handlers must not take a close caused by hiding for the user's answer.
            disconnect(m_bleUnavailableDialog, &QDialog::finished, this, nullptr);
            m_bleUnavailableDialog->close();
        }
        return;
    }
    showWithBookkeeping(s_onShowHideCount, "onShowHide");
    processLaunchDirective("onShowHide", true);
}

bool clsMainToolbarWindow::hasAttendanceBluetoothButton()
{
    // The feature flag and both course settings must hold. motionAttendanceExtraPx relies on the
    // same answer, so the 8 extra pixels come and go with the button.
    return bleFeatureFlag() && m_courseAttendanceEnabled && m_courseBleAttendanceEnabled;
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
    // Read before on_cancelChildActions goes out, since its receivers may change these states; the
    // switch then decides on what held at the moment of the click.
    const bool pollOpen = motionPollRuns();
    const bool quizOpen = motionQuizRuns();
    const bool quizInProgress = m_courseSession && m_courseSession->inProgress() == clsVellCourseSession::ACTIVITY_QUIZ;
    emit on_cancelChildActions();
    switch (pVarToolbarButton) {
    case 0:
        enterToolbarDisplayMode(pollOpen ? MODE_POLLACT : MODE_POLLING, false);
        break;
    case 1:
        // The running quiz is tested first. If motionQuizRuns() was false but the session's
        // activity is ACTIVITY_QUIZ, the toolbar returns to MODE_QUIZZING; without a session
        // quizInProgress is false, so the setup is shown.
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

// ---- The base's motion with this toolbar's buttons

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
        // The pulse counts as running from the course setting alone; a missing or suspended
        // Bluetooth button only skips the start of its animation.
        pulses = true;
        clsSvgActionButton *bluetooth = m_actionButtons.value(ToolbarButtonKeys::attendanceBluetooth());
        if (bluetooth && !m_bleAttendanceSuspended)
            bluetooth->handleStartAnimation(m_bluetoothButtonAnimator);
    }
    return pulses;
}

bool clsMainToolbarWindow::motionAdvanceAttendancePulse()
{
    // The Bluetooth button gets a frame only in calls where the base reports nothing to advance.
    // False therefore means that neither side had a frame to draw.
    if (MainToolbarBase::motionAdvanceAttendancePulse())
        return true;
    clsSvgActionButton *bluetooth = m_actionButtons.value(ToolbarButtonKeys::attendanceBluetooth());
    if (!bluetooth || m_bleAttendanceSuspended)
        return false;
    bluetooth->handleAnimationFrame();
    return true;
}
