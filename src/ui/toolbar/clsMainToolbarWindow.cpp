/*
 * Builds and tears down the class toolbar on top of a shared base and answers the base's questions
 * about buttons, attendance strip and closing. The constructor fills in the shell options, runs
 * the base's set-up in two halves with its own state set between them, then wires the live-event
 * signals to their handlers. The per-button tables and m_svgButton share one index, which ties a
 * button to its key, images and tooltip. The destructor hands the base the buttons and a callback
 * that lets go of this class's own dialogs.
 */
#include "ui/toolbar/clsMainToolbarWindow.h"

#include "api/clsPollingQuestionWorker.h"
#include "api/clsVellClassInfo.h"
#include "api/clsVellCourseSession.h"
#include "capturecode/CaptureController.h"
#include "capturecode/ScreenCaptureIndicator.h"
#include "capturecode/ScreenFlash.h"
#include "capturecode/clsSelectCapture.h"
#include "data/clsQuestionResults.h"
#include "implementations/Controller.h"
#include "implementations/screenshot/IScreenshot.h"
#include "platforms/PMNotifier.h"
#include "ui/animation/clsAnimator.h"
#include "ui/toolbar/clsMouseTracker.h"
#include "ui/customcontrols/clsErrorMask.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCountdownWidget.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/customcontrols/clsVellSizeGripper.h"
#include "ui/customcontrols/clsVellSvgButtonToolbar.h"
#include "ui/dialogs/dlgConfirmResumeClassSession.h"
#include "ui/dialogs/dlgEndClassSessionPrompt.h"
#include "ui/dialogs/dlgErrorRetryOnTopStartPoll.h"
#include "ui/dialogs/dlgFatalError.h"
#include "ui/groups/groupsModal.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/participants/clsParticipantsWindow.h"
#include "ui/quiz/PreAuthoredQuizDialog.h"
#include "ui/quiz/PreAuthoredQuizSelection.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsQuizV2ResultsWindow.h"
#include "ui/results/clsQuizWithPreAuthoredResultsWindow.h"
#include "ui/results/clsResultContents.h"
#include "ui/results/clsResultsCompare.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "ui/roster/clsRosterWindow.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/ToolbarCaptureIndicator.h"
#include "ui/toolbar/ToolbarCaptureSequence.h"
#include "ui/toolbar/ToolbarCaptureSource.h"
#include "ui/toolbar/ToolbarDisplayScaling.h"
#include "util/AnswerBody.h"
#include "util/ConfidenceRatingSummaryBody.h"
#include "util/clsLoggerLoggly.h"
#include "util/clsNetworkErrorManager.h"
#include "util/clsScreenShotQueue.h"
#include "util/clsUPixmap.h"
#include "util/globalAccessibility.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>

const QString clsMainToolbarWindow::TT_PARTICIPANTS = QStringLiteral("Participants");
const QString clsMainToolbarWindow::TT_POLLING_OPTIONS = QStringLiteral("Polling Options");
const QString clsMainToolbarWindow::TT_BACK_TO_CLASS = QStringLiteral("Back to Class Toolbar");
// The two names give the current state and the texts the opposite action, which is what a click
// would do.
const QString clsMainToolbarWindow::TT_BLUETOOTH_ON = QStringLiteral("Turn off Bluetooth requirement");
const QString clsMainToolbarWindow::TT_BLUETOOTH_OFF = QStringLiteral("Turn on Bluetooth requirement");
// Index 0 is polling and 6 is exit, in this table and the three below. A new button needs an entry
// at the same place in each: a table left too short still compiles and yields empty strings at its
// end.
const QString clsMainToolbarWindow::MAIN_TOOLBAR_BTN_PREFIX[MAIN_BUTTON_COUNT] = {
    QStringLiteral("polling"), QStringLiteral("quizzing"), QStringLiteral("attendees"), QStringLiteral("groups"),
    QStringLiteral("tools"),   QStringLiteral("more"),     QStringLiteral("exit")};
const QString clsMainToolbarWindow::SVG_RESOURCE_ENABLED_V3[MAIN_BUTTON_COUNT] = {
    QStringLiteral("images/enabled/toolbar-polling-v2"),   QStringLiteral("images/enabled/toolbar-quizzing-v2"),
    QStringLiteral("images/enabled/toolbar-attendees-v3"), QStringLiteral("images/enabled/toolbar-groups"),
    QStringLiteral("images/enabled/toolbar-tools"),        QStringLiteral("images/enabled/toolbar-main-more"),
    QStringLiteral("images/enabled/toolbar-x-left-v2")};
// Not derivable from the enabled table by swapping the folder: the exit button uses
// toolbar-x-left-v2 there and toolbar-x-v2 here.
const QString clsMainToolbarWindow::SVG_RESOURCE_DISABLED_V3[MAIN_BUTTON_COUNT] = {
    QStringLiteral("images/disabled/toolbar-polling-v2"),   QStringLiteral("images/disabled/toolbar-quizzing-v2"),
    QStringLiteral("images/disabled/toolbar-attendees-v3"), QStringLiteral("images/disabled/toolbar-groups"),
    QStringLiteral("images/disabled/toolbar-tools"),        QStringLiteral("images/disabled/toolbar-main-more"),
    QStringLiteral("images/disabled/toolbar-x-v2")};
const QString clsMainToolbarWindow::TOOLTIP_TEXT[MAIN_BUTTON_COUNT] = {
    QStringLiteral("Polling"), QStringLiteral("Quizzing"), QStringLiteral("Attendees"),        QStringLiteral("Groups"),
    QStringLiteral("Tools"),   QStringLiteral("More"),     QStringLiteral("End Class Session")};
const QString clsMainToolbarWindow::WELCOME_MSG_WELCOME = QStringLiteral("WELCOME");

clsMainToolbarWindow::clsMainToolbarWindow(ActionList *actionList, Controller *controller, IScreenshot *screenshot,
                                           IDesignStyle *designStyle, MainWindow *mainWindow, QWidget *parent)
    : MainToolbarBase(actionList, controller, screenshot, designStyle, mainWindow, parent)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "globalAccessibility=" << (globalAccessibility ? "true" : "false");
    setObjectName(QStringLiteral("MainToolbarWindow"));
    m_collapsedSize = QSize(60, 60);
    // Both sizes are 60 high, so expanding changes the width alone. m_expandedWidth is read once
    // here; a later change to it does not reach m_expandedSize by itself.
    m_expandedSize = QSize(m_expandedWidth, 60);
    m_mainRowHeight = 60;
    ShellOptions options;
    options.shape = ToolbarWindowShape::classToolbar();
    options.displayScalingSize8 = ToolbarDisplayScaling::CLASS_TOOLBAR_SIZE_8;
    // The starting size comes from the minimum constants: 750 wide, more than the 630 of
    // ROSTER_WINDOW_DEFAULT_WIDTH.
    options.rosterDefaultSize = QSize(ROSTER_WINDOW_MIN_WIDTH, ROSTER_WINDOW_MIN_HEIGHT);
    options.quizResultsInAccessibleLayout = true;
    // Called from this constructor, not the base's: while a base constructor runs, virtual calls
    // do not reach this class's overrides.
    setUpShell(options);
    // themedMainButtons lists these pointers as they are, so a button not built yet appears there
    // as null.
    std::fill(std::begin(m_svgButton), std::end(m_svgButton), nullptr);

    m_confirmResumeDialog = new dlgConfirmResumeClassSession();
    connect(m_confirmResumeDialog, &dlgConfirmResumeClassSession::on_decided, this,
            &clsMainToolbarWindow::handleDecidedClassResume);
    // Set before the second half of the set-up, so code running in it already finds this toolbar
    // through the pointer.
    g_singleton = this;
    m_resultsVisible = false;
    m_quizResultsVisible = false;
    m_rosterVisible = false;
    m_resultsWindow = nullptr;
    m_quizResultsWindow = nullptr;
    m_rosterWindow = nullptr;
    m_resultsResizeMode = 0;
    m_quizResultsResizeMode = 0;
    finishShellSetUp();

    // The four push-event signals come from the listener threads and arrive
    // queued.
    connect(this, &clsMainToolbarWindow::on_startPollingQuestionOnPusherEvent, this,
            &clsMainToolbarWindow::handleStartPollingQuestionOnPusherEvent);
    // The default connection type compares threads at each emit: from a listener thread the
    // document is copied into this object's event queue, from the GUI thread the handler runs
    // directly. Forcing a direct connection would run the handler on the listener thread.
    connect(this, &clsMainToolbarWindow::on_stopPollingQuestionOnPusherEvent, this,
            &clsMainToolbarWindow::handleStopPollingQuestionOnPusherEvent);
    connect(this, &clsMainToolbarWindow::on_startQuizOnPusherEvent, this,
            &clsMainToolbarWindow::handleStartQuizOnPusherEvent);
    connect(this, &clsMainToolbarWindow::on_stopQuizOnPusherEvent, this,
            &clsMainToolbarWindow::handleStopQuizOnPusherEvent);

    m_gradeChangedSignalTimer = new QTimer(this);
    // Repeats every 6 seconds once started, as it is not single-shot. It is only set up here, and
    // as a child of the window it is deleted with it.
    m_gradeChangedSignalTimer->setInterval(6000);
    connect(m_gradeChangedSignalTimer, &QTimer::timeout, this,
            &clsMainToolbarWindow::handleSendGradeChangedSignalFromPusherEvent);
    connect(this, &clsMainToolbarWindow::on_delayGradeChangedFromPusherEvent, this,
            &clsMainToolbarWindow::handleDelayGradeChangedSignalFromPusherEvent);

    // No quiz set-up window is built here. The two set-up forms are never
    // shown (the QML dialogs set quizzes up) and nothing reads them; the quiz
    // picker and its selection form are built by the first quizzing click
    // (showQuizzingSetup), as their QML screens and native windows would hold
    // the GUI thread for a good part of a second here.
    if (!m_groupsModal) {
        auto *modal = new groupsModal();
        m_groupsModal = modal;
        // The two connections run in opposite directions: the toolbar tells the modal that it is
        // closing, and the modal tells the toolbar that it was closed.
        connect(this, &clsMainToolbarWindow::emitToolbarClosing, modal, &groupsModal::handleMainToolbarClosing);
        connect(modal, &groupsModal::on_closed, this, &clsMainToolbarWindow::handleGroupsModalClosed);
    }
}

clsMainToolbarWindow::~clsMainToolbarWindow()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "before stopping the threads that call in";
    // Done in this destructor because the class's members and overrides still exist; in the base's
    // destructor m_svgButton would be gone and virtual calls would no longer arrive here.
    tearDownToolbar({m_svgButton, MAIN_BUTTON_COUNT, {}, [this] {
                         // Made without parent: nothing else would let go of it.
                         Teardown::forgetLater(m_confirmResumeDialog);
                         // This and the next window are built by the first quizzing click, so a
                         // toolbar that never had one gets here without them.
                         Teardown::closeAndForget(m_preAuthoredQuizSelection);
                         Teardown::closeAndForget(m_qmlQuizSelectionDialog);
                     }});
    // A newer toolbar may have taken the pointer over. If B is built before A is destroyed, A
    // finds B here and leaves it in place.
    if (g_singleton == this)
        g_singleton = nullptr;
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "reached the end of destructor";
}

// Built afresh for each call, so it carries the current pointers; buttons replaced later are
// missing from a list kept by the caller.
QList<MainToolbarBase::ThemedMainButton> clsMainToolbarWindow::themedMainButtons()
{
    QList<ThemedMainButton> buttons;
    for (int i = 0; i < MAIN_BUTTON_COUNT; ++i)
        buttons.append({m_svgButton[i], SVG_RESOURCE_ENABLED_V3[i], SVG_RESOURCE_DISABLED_V3[i]});
    return buttons;
}

// Both flags are asked at each call, so the answer can change when the course or its attendance
// settings do.
ToolbarWindowShape::AttendanceStrip clsMainToolbarWindow::attendanceStrip()
{
    return ToolbarWindowShape::classAttendanceStrip(hasAttendanceTrailingButton(), hasAttendanceBluetoothButton());
}

// Without a started class there is nothing to end, and the prompt is not needed.
bool clsMainToolbarWindow::closeNeedsPrompt()
{
    return isClassSessionStarted();
}

// Returns false when the instructor backs out, and then nothing has been ended. exec() runs its
// own event loop, so timers and queued live events are still handled while the prompt is open.
bool clsMainToolbarWindow::runClosePrompt()
{
    auto prompt = std::make_unique<dlgEndClassSessionPrompt>();
    prompt->setModal(true);
    prompt->setCourseAttendanceOnly(isAttendanceOnly());
    if (prompt->exec() != QDialog::Accepted)
        return false;
    // The choice is copied before reset() destroys the dialog: 2 gives true, every other value
    // false. The prompt is gone before the exit work starts.
    const bool exitPoll = prompt->m_exitChoice == 2;
    prompt.reset();
    handleExitActionConfirmed(exitPoll);
    return true;
}

void clsMainToolbarWindow::connectResultsWindowExtras(clsResultsWindow *results)
{
    // A plain connect adds a connection each time, so a second call for the same window would run
    // the handler twice per download.
    connect(results, &clsResultsWindow::on_questionImageDownloadedForQuestionFromPusherEvent, this,
            &clsMainToolbarWindow::handleQuestoinImageDownloadedForQuestionFromPusherEvent);
}

void clsMainToolbarWindow::finishInit()
{
    // The one step this toolbar adds at the end of initialisation.
    initializeFocusFrame();
}
