/*
 * Carries a class through its start, its Bluetooth attendance and its end. Before the start, a
 * gate probes Bluetooth if both the feature flag and the course setting ask for it; once the
 * session has started, the meeting id is advertised as a UUID. A latch, its source and a short
 * timer then sort advertiser errors into failed starts, which close the class again, and later
 * drops, which show a dialog and let the class go on. Both the exit prompt and an end coming from
 * outside finish in finishClassAfterExit(), the former after reactions have been switched off.
 */
#include "ui/toolbar/clsMainToolbarWindow.h"

#include "api/clsQuestionTypes.h"
#include "api/clsVellClassInfo.h"
#include "api/clsVellConnectionManager.h"
#include "api/clsVellCourseSession.h"
#include "api/clsVellCourseSettings.h"
#include "api/reactions/clsVellReactions.h"
#include "capturecode/clsSelectCapture.h"
#include "ui/toolbar/ToolbarButtonKeys.h"
#include "ui/toolbar/ToolbarLogScrub.h"
#include "ui/toolbar/ToolbarWiring.h"
#include "util/clsNetworkErrorManager.h"
#include "platforms/FocusFrameManager.h"
#include "platforms/IGlobalKeyPressEventTracker.h"
#include "platforms/PMNotifier.h"
#include "ui/toolbar/clsTopmostCustomTooltipWindow.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/dialogs/dlgBleAttendanceUnavailable.h"
#include "ui/dialogs/dlgBleAttendanceUnavailableInMeeting.h"
#include "ui/dialogs/dlgConfirmResumeClassSession.h"
#include "ui/dialogs/dlgEndClassSessionPrompt.h"
#include "ui/dialogs/dlgFatalError.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/participants/clsParticipantsWindow.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/roster/clsRosterWindow.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "util/globalAccessibility.h"

#include <QApplication>
#include <QBluetoothUuid>
#include <QCursor>
#include <QJsonObject>
#include <QMutexLocker>
#include <QUuid>

namespace {

// Indexes into m_svgButton, in the same order as ButtonsMainIndex in
// clsMainToolbarWindowButtons.cpp; the two sets must agree or the wrong button is used.
constexpr int ClassStart_kExitButton = 6;
constexpr int ClassStart_kPollingButton = 0;
constexpr int ClassStart_kQuizzingButton = 1;
constexpr int ClassStart_kAttendeesButton = 2;
// How long advertising must hold before the start counts as successful. Raising it makes more
// early errors count as failed starts, which tear the class down.
constexpr int ClassStart_kBleStartGateMs = 500;

} // namespace

// ---- The class toolbar's steps of the shared class start

void clsMainToolbarWindow::gateClassStart(std::function<void(bool)> onResult)
{
    gateClassStartOnBleAvailabilityAsync(std::move(onResult));
}

void clsMainToolbarWindow::forgetCourseResults()
{
    m_pollResultsAvailable = false;
}

void clsMainToolbarWindow::resetPollSettingsForNewCourse()
{
    // Without a settings menu the whole reset is skipped, including the caption further down.
    if (!m_settingsMenu)
        return;
    m_settingsMenu->selectItem(SETTINGS_MENU_KEY_ANONYMOUS, SETTINGS_MENU_VALUE_OFF);
    if (m_settingsMenu->isSettingPresent(SETTINGS_MENU_KEY_CONFIDENCE))
        m_settingsMenu->selectItem(SETTINGS_MENU_KEY_CONFIDENCE, SETTINGS_MENU_VALUE_OFF);
    // The responses caption of the running-poll row loses its anonymous wording.
    if (m_responsesLabel)
        m_responsesLabel->setText(
            m_responsesLabel->text().replace(QStringLiteral("Anonymous"), QStringLiteral("Responses")));
}

void clsMainToolbarWindow::adoptOwnCourseSettings(clsVellCourseSettings const &courseSettings)
{
    // The class-start gate and classSessionStarted() both read this flag, so the settings must be
    // adopted before the gate runs, or it decides on the previous course's value.
    m_courseBleAttendanceEnabled = courseSettings.getCourseBLEAttendanceEnabled();
    // The wording depends on m_courseAttendanceEnabled, which is not set here and must already
    // hold the new course's value.
    if (clsMainToolbarSvgButton *attendees = m_svgButton[ClassStart_kAttendeesButton])
        attendees->setToolTip(m_courseAttendanceEnabled ? QStringLiteral("Attendees") : QStringLiteral("Participants"));
    m_enableShortAnswerCaseSensitivity = courseSettings.m_pollingEnableShortAnswerCaseSensitivity;
    qCDebug(qxCategory) << "m_enableShortAnswerCaseSensitivity: "
                        << ToolbarLogScrub::flag(m_enableShortAnswerCaseSensitivity);
}

void clsMainToolbarWindow::wireOwnCourseSession(clsVellCourseSession *s, bool on)
{
    using T = clsMainToolbarWindow;
    using C = clsVellCourseSession;
    // The same links serve both directions: on makes them and off removes them, so a signal added
    // here is also released when the session goes.
    ToolbarWiring::link(on, m_participantsWindow, &clsParticipantsWindow::on_participantsCountsReceived, this,
                        &T::handleParticipantsCountsReceived);
    ToolbarWiring::link(on, s, &C::on_geolocationSuspendRequestComplete, this,
                        &T::handleGeolocationSuspendRequestComplete);
    // The reply is settled only after the slot that sent it has returned.
    ToolbarWiring::link(on, s, &C::on_bluetoothSuspendRequestComplete, this, &T::handleBluetoothSuspendRequestComplete,
                        Qt::QueuedConnection);
}

void clsMainToolbarWindow::resetQuestionCountersLocked()
{
    // Takes no lock itself, so any locking these counters need is the caller's job.
    m_nextQuestionName.clear();
    m_quizQuestionIndex = 0;
}

// ---- Bluetooth attendance

void clsMainToolbarWindow::gateClassStartOnBleAvailabilityAsync(std::function<void(bool)> onResult)
{
    // Checked before anything starts, since neither a probe nor a posted answer would have anyone
    // to report to.
    if (!onResult) {
        qCWarning(qxCategory) << "ignored: null onResult";
        return;
    }
    // If either switch is off, Bluetooth is not needed and the class may start without a probe.
    // With the feature flag on and the course setting off, for example, onResult(true) follows
    // from the event loop.
    if (!bleFeatureFlag() || !m_courseBleAttendanceEnabled) {
        allowBleGateLater(std::move(onResult));
        return;
    }
    // At class start a failed probe ends the attempt: the dialog and the teardown run first, then
    // onResult(false).
    probeBleGate("gateClassStartOnBleAvailabilityAsync", std::move(onResult),
                 [](clsMainToolbarWindow *toolbar, const BleAdvertiser::Availability &verdict) {
                     toolbar->showBleUnavailableAndTearDown(verdict.heading, verdict.message, verdict.detail);
                 });
}

void clsMainToolbarWindow::gateBluetoothToggleOnAvailabilityAsync(std::function<void(bool)> onResult)
{
    if (!onResult) {
        qCWarning(qxCategory) << "ignored: null onResult";
        return;
    }
    // ensureBleAdvertiser() creates the advertiser on the first probe or Bluetooth class start.
    // Until then there is nothing to probe with, and the toggle is let through.
    if (!m_bleAdvertiser) {
        qCDebug(qxCategory) << "[v1BLE] gateBluetoothToggleOnAvailabilityAsync:"
                            << "no m_bleAdvertiser; allowing through";
        allowBleGateLater(std::move(onResult));
        return;
    }
    // Unlike the class-start gate, a failure here just shows a dialog; the running class is left
    // alone.
    probeBleGate("gateBluetoothToggleOnAvailabilityAsync", std::move(onResult),
                 [](clsMainToolbarWindow *toolbar, const BleAdvertiser::Availability &verdict) {
                     toolbar->showBleUnavailableInMeetingAck(
                         QStringLiteral("gate (status=%1) %2").arg(int(verdict.status)).arg(verdict.detail));
                 });
}

void clsMainToolbarWindow::allowBleGateLater(std::function<void(bool)> onResult)
{
    // Posted to the application so it does not rest on the toolbar's own
    // event handling; it runs only while the toolbar exists.
    QPointer<clsMainToolbarWindow> self(this);
    // The queued call answers after the caller has returned, so callers may finish their own work
    // before onResult runs, even when no probe is needed.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, onResult = std::move(onResult)]() {
            if (self)
                onResult(true);
        },
        Qt::QueuedConnection);
}

void clsMainToolbarWindow::probeBleGate(
    const char *gate, std::function<void(bool)> onResult,
    std::function<void(clsMainToolbarWindow *, const BleAdvertiser::Availability &)> onUnavailable)
{
    // A request that arrives during a probe is dropped and its onResult is not called, so a double
    // click leads to one probe and one answer.
    if (m_bleProbeInFlight) {
        qCWarning(qxCategory) << "[v1BLE]" << gate << ": probe already in flight; dropping duplicate request";
        return;
    }
    // Set before the probe starts, because the callback is what clears it.
    m_bleProbeInFlight = true;
    ensureBleAdvertiser();
    // A probe answered after a newer one started is stale.
    const quint64 generation = ++m_bleProbeGeneration;
    qCDebug(qxCategory) << "[v1BLE]" << gate << ": starting probe"
                        << "generation=" << generation << "courseId=" << m_courseId << "meetingId=" << meetingId();
    QPointer<clsMainToolbarWindow> self(this);
    // The callback keeps the gate pointer itself, not a copy of its text, so callers must pass a
    // string that outlives the probe; a literal does.
    m_bleAdvertiser->checkAvailabilityAsync(
        [self, gate, generation, onResult = std::move(onResult),
         onUnavailable = std::move(onUnavailable)](const BleAdvertiser::Availability &verdict) {
            if (!self)
                return;
            // Cleared before any handler runs, so a stale answer does not block the next probe and
            // a handler may start a new one.
            self->m_bleProbeInFlight = false;
            qCDebug(qxCategory) << "[v1BLE]" << gate << "callback: generation=" << generation
                                << "live=" << self->m_bleProbeGeneration << "status=" << int(verdict.status)
                                << "detail=" << verdict.detail;
            // If the counter stood at 4, this probe carries 5; should it read 6 when the answer
            // arrives, the answer is dropped and onResult is not called.
            if (self->m_bleProbeGeneration != generation) {
                qCWarning(qxCategory) << "[v1BLE]" << gate << "callback: generation mismatch (stale probe); dropping";
                return;
            }
            // Every status other than Available counts as a refusal.
            if (verdict.status == BleAdvertiser::Available) {
                onResult(true);
                return;
            }
            // The user is told first and the caller second. At class start the dialog is modal, so
            // onResult(false) comes after it has been answered and the toolbar torn down.
            onUnavailable(self.data(), verdict);
            onResult(false);
        });
}

bool clsMainToolbarWindow::bleFeatureFlag()
{
    // Without a main window the feature counts as off.
    return IMainWindow::g_singleton && IMainWindow::g_singleton->getBLEFeatureFlag();
}

void clsMainToolbarWindow::ensureBleAdvertiser()
{
    // Callers may call this freely: the advertiser and its connections are made once.
    if (m_bleAdvertiser)
        return;
    // The toolbar is the parent, so the advertiser is deleted with it.
    m_bleAdvertiser = new BleAdvertiser(this);
    connect(m_bleAdvertiser, &BleAdvertiser::errorOccurred, this, &clsMainToolbarWindow::handleBleAdvertiserError);
    m_bleStartGateTimer.setSingleShot(true);
    m_bleStartGateTimer.setInterval(ClassStart_kBleStartGateMs);
    // The timer is a member and does not depend on the advertiser's lifetime; the unique
    // connection keeps one timeout from being handled twice.
    connect(&m_bleStartGateTimer, &QTimer::timeout, this, &clsMainToolbarWindow::handleBleStartGateTimeout,
            Qt::UniqueConnection);
    connect(m_bleAdvertiser, &BleAdvertiser::stateChanged, this,
            &clsMainToolbarWindow::handleBleAdvertiserStateChanged);
    qCInfo(qxCategory) << "[v1BLE] BleAdvertiser created";
}

void clsMainToolbarWindow::setBleAdvertiseRequested(bool requested, BleAdvertiseRequestSource source)
{
    // Keeps the rule that a request has a source and no request has None. (false, ClassStart) is
    // stored as (false, None), and (true, None) as (true, ClassStart), so
    // handleBleAdvertiserError() can pick a dialog for an armed request.
    if (!requested && source != None) {
        qCWarning(qxCategory)
            << "[v1BLE] setBleAdvertiseRequested: clearing latch but source != None; coercing source to None";
        source = None;
    } else if (requested && source == None) {
        qCWarning(qxCategory) << "[v1BLE] setBleAdvertiseRequested: arming latch but source == None; this is a "
                                 "programming error -- coercing source to ClassStart so the errorOccurred fallback "
                                 "still surfaces a dialog. Fix the caller to pass a valid source.";
        source = ClassStart;
    }
    m_bleAdvertiseRequested = requested;
    m_bleAdvertiseRequestSource = source;
    // A new request must pass the start gate again; a leftover true would turn a failed start into
    // a mid-class drop. Clearing the latch leaves the gate flag as it is, since errors are ignored
    // while nothing is requested.
    if (requested) {
        m_blePastStartGate = false;
        m_bleStartGateTimer.stop();
    }
}

void clsMainToolbarWindow::showBleUnavailableAndTearDown(const QString &heading, const QString &message,
                                                         const QString &detail)
{
    qCWarning(qxCategory) << "[v1BLE] Bluetooth unavailable at class-start;"
                          << "surfacing dialog. detail:" << detail;
    // The cursor is restored before the dialog opens, because exec() blocks and the user would
    // otherwise face it with the class-start cursor.
    restoreClassStartCursor();
    hideAllWindowsOnDialogOpen();
    dlgBleAttendanceUnavailable dialog(this);
    dialog.setReasonHeading(heading);
    dialog.setReasonMessage(message);
    // Result 1 stands for reviewing the settings; any other result, closing the dialog included,
    // is a plain cancel. Both close the class.
    const bool reviewSettings = dialog.exec() == 1;
    qCInfo(qxCategory) << "[v1BLE] instructor declined to start class due to BLE unavailability;"
                       << "follow-up=" << (reviewSettings ? "ReviewSettings" : "Cancel");
    // Copied now because onSetCourseId() below replaces the id with an empty one, while the
    // settings request at the end still needs it.
    const QString courseId = m_courseId;
    emit emitToolbarClosing();
    forgetSocketErrors();
    emit on_finishedWithCourseSession();
    onSetCourseId(QString());
    onShowHide(false);
    // Comes last, so the course settings open when the toolbar has let go of the course and is
    // hidden.
    if (reviewSettings)
        emit on_requestOpenCourseSettings(courseId);
}

void clsMainToolbarWindow::showBleUnavailableInMeetingAck(const QString &detail)
{
    qCWarning(qxCategory) << "[v1BLE] Bluetooth unavailable during in-meeting toggle;"
                          << "surfacing in-meeting dialog. detail:" << detail;
    // One dialog at a time: a further failure while it is open is just logged. The test relies on
    // this pointer turning null once the closed dialog has been deleted.
    if (m_bleUnavailableDialog) {
        qCDebug(qxCategory) << "[v1BLE] showBleUnavailableInMeetingAck:"
                            << "in-meeting dialog already visible; skipping"
                            << "duplicate surface. new detail:" << detail;
        return;
    }
    hideAllWindowsOnDialogOpen();
    auto *dialog = new dlgBleAttendanceUnavailableInMeeting(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_bleUnavailableDialog = dialog;
    QPointer<clsMainToolbarWindow> self(this);
    // show() does not block, so the hidden windows are brought back when the dialog finishes,
    // however it is closed.
    connect(dialog, &QDialog::finished, this, [self]() {
        if (self)
            self->restoreAllWindowsOnDialogClose();
    });
    dialog->show();
}

void clsMainToolbarWindow::revertBluetoothToggleToOffAfterAdvertiseFailure()
{
    // With attendance already suspended the button shows off, and repeating the steps would only
    // disturb its tooltip and animation.
    if (m_bleAttendanceSuspended) {
        qCDebug(qxCategory) << "[v1BLE] revertBluetoothToggleToOffAfterAdvertiseFailure:"
                            << "m_bleAttendanceSuspended already true; visual is already OFF, no-op";
        return;
    }
    qCInfo(qxCategory) << "[v1BLE] revertBluetoothToggleToOffAfterAdvertiseFailure:"
                       << "flipping m_bleAttendanceSuspended false -> true and syncing BT button to OFF state";
    // The flag changes even when the button does not exist, so classSessionStarted() and the next
    // click see the state as off. This method itself sends no request to the session.
    m_bleAttendanceSuspended = true;
    if (clsSvgActionButton *button = m_actionButtons.value(ToolbarButtonKeys::attendanceBluetooth())) {
        button->handleKillTooltip();
        button->handleStopAnimation();
        button->setTristate(clsSvgActionButton::TRISTATE_t(0));
        // The tooltip names what the next click does, so the off state offers to turn the
        // requirement on.
        button->setCustomTooltip(QStringLiteral("Turn on Bluetooth requirement"));
        button->emptyHoverSource();
    }
}

void clsMainToolbarWindow::handleBleAdvertiserError(const QString &error)
{
    qCWarning(qxCategory) << "[v1BLE] advertiser error:" << error << "advertiseRequested=" << m_bleAdvertiseRequested
                          << "source=" << int(m_bleAdvertiseRequestSource) << "pastStartGate=" << m_blePastStartGate
                          << "fallbackInFlight=" << m_bleFallbackInFlight;
    // Errors count only while advertising is wanted. Since the latch is cleared below, a second
    // error from the same attempt ends here and opens no second dialog.
    if (!m_bleAdvertiseRequested || m_bleFallbackInFlight)
        return;
    // Both values are read before the latch is cleared, because the branches below choose by them.
    const BleAdvertiseRequestSource source = m_bleAdvertiseRequestSource;
    const bool pastStartGate = m_blePastStartGate;
    // The class-start dialog runs its own event loop, in which further advertiser errors can
    // arrive; this flag turns them away until the handling is done.
    m_bleFallbackInFlight = true;
    m_bleAdvertiseRequested = false;
    m_bleAdvertiseRequestSource = None;
    revertBluetoothToggleToOffAfterAdvertiseFailure();
    // Passing the gate outweighs the source. For a ClassStart request, an error 200 ms after
    // advertising began tears the class down, while one after 2 seconds shows the in-meeting
    // dialog and the class goes on.
    if (pastStartGate) {
        qCInfo(qxCategory) << "[v1BLE] errorOccurred AFTER pastStartGate"
                           << "promotion -- classifying as mid-class"
                           << "radio drop and surfacing the in-meeting"
                           << "dialog regardless of source"
                           << "(snapshot source=" << int(source) << ")";
        showBleUnavailableInMeetingAck(QStringLiteral("BleAdvertiser::errorOccurred (mid-class radio drop, "
                                                      "pastStartGate=true, snapshot source=%1): ")
                                           .arg(int(source))
                                       + error);
    } else if (source == MidMeetingToggle) {
        showBleUnavailableInMeetingAck(
            QStringLiteral("BleAdvertiser::errorOccurred (post-gate fallback, source=MidMeetingToggle): ") + error);
    } else if (source == ClassStart) {
        // The user reads the fixed heading and message; the advertiser's own error text goes into
        // the detail, which is logged.
        showBleUnavailableAndTearDown(
            QStringLiteral("Quorix Duruv can't access Bluetooth."),
            QStringLiteral("Quorix Duruv doesn't have permission to use Bluetooth on this device."),
            QStringLiteral("BleAdvertiser::errorOccurred (post-gate fallback, source=ClassStart): ") + error);
    } else if (source == None) {
        qCWarning(qxCategory) << "[v1BLE] advertiser error with"
                              << "requested=true but source=None;"
                              << "not showing any dialog (defense-in-depth"
                              << "path -- the setter is supposed to make"
                              << "this unreachable, so seeing this in the"
                              << "log indicates source field was mutated"
                              << "outside setBleAdvertiseRequested).";
    }
    m_bleFallbackInFlight = false;
}

void clsMainToolbarWindow::handleBleStartGateTimeout()
{
    // The latch may have been cleared while the timer ran, and a withdrawn request must not be
    // promoted.
    if (m_bleAdvertiseRequested) {
        m_blePastStartGate = true;
        qCInfo(qxCategory) << "[v1BLE] advertiser past start gate"
                           << "(Advertising stable for" << ClassStart_kBleStartGateMs
                           << "ms); subsequent errorOccurred will be"
                           << "treated as mid-class radio drop";
    } else {
        qCDebug(qxCategory) << "[v1BLE] pastStartGateTimer fired but"
                            << "advertiseRequested=false; ignoring";
    }
}

void clsMainToolbarWindow::handleBleAdvertiserStateChanged(BleAdvertiser::State state)
{
    qCDebug(qxCategory) << "[v1BLE] advertiser state ->" << int(state) << "pastStartGate=" << m_blePastStartGate
                        << "timerActive=" << m_bleStartGateTimer.isActive();
    // The gate needs an unbroken spell of advertising. If it begins at 0 ms, stops at 300 and
    // resumes at 400, the timer starts afresh and the gate is passed at about 900. Once passed,
    // further Advertising states do not restart the timer, and states not listed leave it running.
    switch (state) {
    case BleAdvertiser::Stopped:
    case BleAdvertiser::Stopping:
    case BleAdvertiser::Aborted:
        m_bleStartGateTimer.stop();
        break;
    case BleAdvertiser::Advertising:
        if (!m_blePastStartGate)
            m_bleStartGateTimer.start();
        break;
    default:
        break;
    }
}

void clsMainToolbarWindow::classSessionStopping()
{
    if (!m_bleAdvertiser)
        return;
    qCInfo(qxCategory) << "[v1BLE] class session ending -- stopping BLE advertiser";
    // The latch is cleared before the stop, so an error raised while stopping is ignored instead
    // of opening a dialog over a class that is ending.
    setBleAdvertiseRequested(false, None);
    m_bleAdvertiser->stopAdvertising();
}

void clsMainToolbarWindow::classSessionStarted()
{
    const QString meeting = meetingId();
    const bool featureFlag = bleFeatureFlag();
    qCInfo(qxCategory) << "[v1BLE] class session starting -- FF" << featureFlag << "courseBLEAttendanceEnabled"
                       << m_courseBleAttendanceEnabled << "meetingId" << meeting;
    if (!featureFlag || !m_courseBleAttendanceEnabled)
        return;
    // No latch is set on this path, so a later call with a meeting id starts from a clean state.
    if (meeting.isEmpty()) {
        qCWarning(qxCategory) << "[v1BLE] class session starting but meetingId is empty"
                              << "-- skipping startAdvertising; will try again if the"
                              << "session-start slot re-fires (e.g. socket reconnect)";
        return;
    }
    // Created even if attendance is suspended: the toggle gate probes Bluetooth only when an
    // advertiser exists, so a later click to turn it on is checked.
    ensureBleAdvertiser();
    if (m_bleAttendanceSuspended) {
        qCDebug(qxCategory) << "[v1BLE] class session starting but instructor"
                            << "previously suspended BLE attendance via the"
                            << "toolbar button -- skipping startAdvertising;"
                            << "advertiser remains Stopped until the next"
                            << "explicit toggle-on click";
        return;
    }
    // QUuid turns text it cannot parse, such as "12345", into a null id, which must not be
    // advertised.
    const QUuid uuid(meeting);
    if (uuid.isNull()) {
        qCWarning(qxCategory) << "[v1BLE] meetingId is not parseable as a UUID:" << meeting
                              << "-- skipping startAdvertising";
        return;
    }
    // Armed before the start, so an error raised from within startAdvertising() already finds the
    // request, its source and a reset gate.
    setBleAdvertiseRequested(true, ClassStart);
    m_bleAdvertiser->startAdvertising(QBluetoothUuid(uuid));
}

// ---- Exit and end of class

void clsMainToolbarWindow::handleExitAction()
{
    runEndPromptFromExitButton(m_svgButton[ClassStart_kExitButton], [this] {
        // A prompt of its own each time, with no parent.
        dlgEndClassSessionPrompt prompt;
        // Queued, so ending the class does not run inside the prompt's own signal, while the
        // prompt still lives on this stack.
        connect(&prompt, &dlgEndClassSessionPrompt::on_continueExit, this,
                &clsMainToolbarWindow::handleExitActionConfirmed, Qt::QueuedConnection);
        prompt.setModal(true);
        prompt.setCourseAttendanceOnly(isAttendanceOnly());
        hideAllWindowsOnDialogOpen();
        const int result = prompt.exec();
        // An end keeps the toolbar hidden: the class is closing, and a toolbar
        // mapped for the moment before the end hides it again only holds the
        // end up on the display. The wait for the reactions' switch-off shows it.
        if (result == QDialog::Rejected)
            restoreAllWindowsOnDialogClose();
        qCDebug(qxCategory) << "handleExitAction" << result;
    });
}

void clsMainToolbarWindow::handleExitActionConfirmed(bool bExitPoll)
{
    // Stored because the end may have to wait for the reactions' reply, whose slot does not carry
    // this choice; finishClassAfterExit() reads it.
    m_exitPoll = bExitPoll;
    QString unusedMeetingId;
    // Reactions that are still on are switched off first, and the reply signal then continues the
    // end. If they are off, or there is no reactions object, the end follows directly.
    if (isToolsMenuReactionSettingOn(unusedMeetingId) && m_reactions) {
        // The unique connection keeps a second confirmation during the wait from ending the class
        // twice on one reply.
        connect(m_reactions, &clsVellReactions::on_reactionsStateSwitchRequestComplete, this,
                &clsMainToolbarWindow::handleContinueExitActionConfirmed, Qt::UniqueConnection);
        // Waits for the switch-off, successful or not, with the toolbar up.
        show();
        m_reactions->turnReactionsOnOff(false, true);
        return;
    }
    handleContinueExitActionConfirmed(false, false);
}

void clsMainToolbarWindow::handleContinueExitActionConfirmed(bool, bool)
{
    // The reply's two values are ignored, so a failed switch-off does not keep the class open.
    finishClassAfterExit(true);
}

void clsMainToolbarWindow::endMeetingOnPusherEvent()
{
    // The end came from outside, so the class is closed locally without sending an end request.
    finishClassAfterExit(false);
}

void clsMainToolbarWindow::finishClassAfterExit(bool sendEndRequest)
{
    // Removed before finishing, so a late reply from the reactions cannot run the end a second
    // time, for instance when the outside event overtakes the wait.
    if (m_reactions)
        disconnect(m_reactions, &clsVellReactions::on_reactionsStateSwitchRequestComplete, this,
                   &clsMainToolbarWindow::handleContinueExitActionConfirmed);
    finishClassLocally(m_exitPoll, sendEndRequest);
}

clsMainToolbarSvgButton *clsMainToolbarWindow::activityMainButton(bool polling)
{
    // The entry may be null, as elsewhere in this array, so callers must test the result.
    return m_svgButton[polling ? ClassStart_kPollingButton : ClassStart_kQuizzingButton];
}

void clsMainToolbarWindow::finishOwnClassEnd()
{
    // A suspension lasts for one class; if it were kept, classSessionStarted() would skip
    // advertising in the next one.
    m_bleAttendanceSuspended = false;
}
