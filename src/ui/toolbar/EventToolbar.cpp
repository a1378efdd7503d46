#include "ui/toolbar/EventToolbar.h"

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
#include "ui/dialogs/dlgConfirmResumeEventSession.h"
#include "ui/dialogs/dlgEndEventPrompt.h"
#include "ui/events/eventsQrModal.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "ui/dialogs/dlgErrorRetryOnTopStartPoll.h"
#include "ui/dialogs/dlgFatalError.h"
#include "ui/groups/groupsModal.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/participants/clsParticipantsWindow.h"
#include "ui/quiz/PreAuthoredQuizDialog.h"
#include "ui/quiz/PreAuthoredQuizSelection.h"
#include "ui/quiz/QuizSetup.h"
#include "ui/quiz/QuizWithPreAuthoredSetup.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsQuizV2ResultsWindow.h"
#include "ui/results/clsQuizWithPreAuthoredResultsWindow.h"
#include "ui/results/clsResultContents.h"
#include "ui/results/clsResultsCompare.h"
#include "ui/results/clsResultsWindow.h"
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
#include <QDateTime>
#include <QTimer>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>

EventToolbar *EventToolbar::g_singleton = nullptr;
QMap<QString, int> EventToolbar::g_mapAPIModuleToButtonIndex;
const QString EventToolbar::SVG_RESOURCE_ENABLED_V3[MAIN_BUTTON_COUNT] = {
    QStringLiteral("images/enabled/event-toolbar-join-qr"), QStringLiteral("images/enabled/toolbar-polling-v2"),
    QStringLiteral("images/enabled/toolbar-tools"), QStringLiteral("images/enabled/toolbar-x-left-v2")};
const QString EventToolbar::SVG_RESOURCE_DISABLED_V3[MAIN_BUTTON_COUNT] = {
    QStringLiteral("images/disabled/event-toolbar-join-qr"), QStringLiteral("images/disabled/toolbar-polling-v2"),
    QStringLiteral("images/disabled/toolbar-tools"), QStringLiteral("images/disabled/toolbar-x-v2")};

int EventToolbar::initializeStaticValues()
{
    // The polling button is the second main button, after the join button.
    g_mapAPIModuleToButtonIndex.insert(QStringLiteral("POLLING"), 1);
    return 0;
}

namespace {
const int kEventShellStaticsReady = EventToolbar::initializeStaticValues();
} // namespace

EventToolbar::EventToolbar(ActionList *actionList, Controller *controller, IScreenshot *screenshot,
                           IDesignStyle *designStyle, MainWindow *mainWindow, QWidget *parent)
    : MainToolbarBase(actionList, controller, screenshot, designStyle, mainWindow, parent)
{
    Q_UNUSED(kEventShellStaticsReady);
    m_mainToolsWidth = m_buttonRowWidth;
    m_expandedWidth = m_mainToolsWidth + EVENT_TOOLBAR_MAIN_BTN_DIAMETER;
    setObjectName(QStringLiteral("EventToolbarWindow"));
    m_collapsedSize = QSize(EVENT_TOOLBAR_MAIN_BTN_DIAMETER, EVENT_TOOLBAR_MAIN_BTN_DIAMETER);
    m_expandedSize = QSize(m_expandedWidth, EVENT_TOOLBAR_MAIN_BTN_DIAMETER);
    m_mainRowHeight = EVENT_TOOLBAR_MAIN_BTN_DIAMETER;
    ShellOptions options;
    options.shape = ToolbarWindowShape::eventToolbar();
    options.displayScalingSize8 = ToolbarDisplayScaling::EVENT_TOOLBAR_SIZE_8;
    options.rosterDefaultSize = QSize(ROSTER_WINDOW_MIN_WIDTH, ROSTER_WINDOW_MIN_HEIGHT);
    options.grippersOffInAccessibility = true;
    options.classesAreEvents = true;
    setUpShell(options);
    if (globalAccessibility) {
        m_savedWindowFlags = windowFlags();
        m_savedNoSystemBackground = testAttribute(Qt::WA_NoSystemBackground);
        m_savedTranslucentBackground = testAttribute(Qt::WA_TranslucentBackground);
        m_savedFocusPolicy = focusPolicy();
    }

    m_confirmResumeEventDialog = new dlgConfirmResumeEventSession();
    connect(m_confirmResumeEventDialog, &clsResumePrompt::on_decided, this, &EventToolbar::handleDecidedClassResume);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    std::fill(std::begin(m_transitionTimes), std::end(m_transitionTimes), now);
    m_transitionIndex = 0;
    g_singleton = this;
    finishShellSetUp();

    if (!m_eventsQrModal) {
        auto *modal = new eventsQrModal();
        m_eventsQrModal = modal;
        connect(this, &EventToolbar::emitToolbarClosing, modal, &eventsQrModal::handleMainToolbarClosing);
    }
    if (!m_endEventPrompt) {
        m_endEventPrompt = new dlgEndEventPrompt();
        connect(m_endEventPrompt, &clsEndSessionPrompt::on_continueExit, this, &EventToolbar::handleExitActionConfirmed,
                Qt::QueuedConnection);
    }
}

EventToolbar::~EventToolbar()
{
    qCDebug(qxCategory).noquote() << "~EventToolbar";
    tearDownToolbar({m_svgButtonEvent, MAIN_BUTTON_COUNT, {&m_generalTimer}, [this] {
                         m_participantsCountLabel = nullptr;
                         m_participantsCaptionLabel = nullptr;
                         // Made without parent: nothing else would let go of it.
                         Teardown::forgetLater(m_confirmResumeEventDialog);
                         for (QDialog **window : {&m_quizzingV2Setup, &m_eventsQrModal})
                             Teardown::closeAndForget(*window);
                         Teardown::closeAndForget(m_endEventPrompt);
                     }});
    if (g_singleton == this)
        g_singleton = nullptr;
}

QList<MainToolbarBase::ThemedMainButton> EventToolbar::themedMainButtons()
{
    QList<ThemedMainButton> buttons;
    for (int i = 0; i < MAIN_BUTTON_COUNT; ++i)
        buttons.append({m_svgButtonEvent[i], SVG_RESOURCE_ENABLED_V3[i], SVG_RESOURCE_DISABLED_V3[i]});
    return buttons;
}

ToolbarWindowShape::AttendanceStrip EventToolbar::attendanceStrip()
{
    return ToolbarWindowShape::eventAttendanceStrip(hasAttendanceLocationButton());
}

bool EventToolbar::closeNeedsPrompt()
{
    return isClassSessionStarted();
}

bool EventToolbar::runClosePrompt()
{
    // The prompt answers the exit itself, queued (on_continueExit), once
    // this close handler has returned.
    if (!m_endEventPrompt)
        return true;
    m_endEventPrompt->setModal(true);
    m_endEventPrompt->updateUIPerFF();
    m_endEventPrompt->exec();
    return m_endEventPrompt->m_exitChoice != 0;
}
