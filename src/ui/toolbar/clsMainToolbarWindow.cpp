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
#include "ui/clsAnimator.h"
#include "ui/clsMouseTracker.h"
#include "ui/customcontrols/clsErrorMask.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCountdownWidget.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/customcontrols/clsVellSizeGripper.h"
#include "ui/customcontrols/clsVellSvgButtonToolbar.h"
#include "ui/dlgConfirmResumeClassSession.h"
#include "ui/dlgEndClassSessionPrompt.h"
#include "ui/dlgErrorRetryOnTopStartPoll.h"
#include "ui/dlgFatalError.h"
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

const QString clsMainToolbarWindow::POLLING_LABEL_HEADER_STYLE_FORMAT =
    QStringLiteral("<span style='font-family:\"Open Sans\"; font-size:%1px;'>%2</span>");
const QString clsMainToolbarWindow::POLLING_LABEL_STYLE_FORMAT =
    QStringLiteral("<span style='font-family:\"Open Sans\"; font-weight: 500; font-size:%1pt;'>%2</span>");
const QString clsMainToolbarWindow::SETTINGS_MENU_KEY_ANONYMOUS = QStringLiteral("anonymous");
const QString clsMainToolbarWindow::SETTINGS_MENU_KEY_COUNTDOWN = QStringLiteral("countdown");
const QString clsMainToolbarWindow::SETTINGS_MENU_KEY_CAPTURE_SCREEN = QStringLiteral("captureScreen");
const QString clsMainToolbarWindow::SETTINGS_MENU_KEY_MANAGE_SCREEN_CAPTURES = QStringLiteral("manageScreenCaptures");
const QString clsMainToolbarWindow::SETTINGS_MENU_KEY_SELECT_SCREEN = QStringLiteral("selectScreen");
const QString clsMainToolbarWindow::SETTINGS_MENU_KEY_CONFIDENCE = QStringLiteral("confidence");
const QString clsMainToolbarWindow::SETTINGS_MENU_VALUE_ON = QStringLiteral("ON");
const QString clsMainToolbarWindow::SETTINGS_MENU_VALUE_OFF = QStringLiteral("OFF");
const QString clsMainToolbarWindow::SETTINGS_MENU_NAME_CAPTURE_SCREEN = QStringLiteral("Capture Screen");
const QString clsMainToolbarWindow::SETTINGS_MENU_NAME_MANAGE_SCREEN_CAPTURES = QStringLiteral("Manage Screen Captures");
const QString clsMainToolbarWindow::SETTINGS_MENU_NAME_SELECT_SCREEN = QStringLiteral("Select Screen");
const QString clsMainToolbarWindow::TT_COLLAPSE_MAIN = QStringLiteral("Collapse Toolbar");
const QString clsMainToolbarWindow::TT_EXPAND_MAIN = QStringLiteral("Expand Toolbar");
const QString clsMainToolbarWindow::ANNOUNCE_TOOLBAR_COLLAPSED = QStringLiteral("Toolbar Collapsed, button");
const QString clsMainToolbarWindow::ANNOUNCE_TOOLBAR_EXPANDED = QStringLiteral("Toolbar Expanded, button");
const QString clsMainToolbarWindow::TT_OPEN_RESULTS = QStringLiteral("Open Results Panel");
const QString clsMainToolbarWindow::TT_CLOSE_RESULTS = QStringLiteral("Close Results Panel");
const QString clsMainToolbarWindow::TT_OPEN_ROSTER = QStringLiteral("Open Roster");
const QString clsMainToolbarWindow::TT_CLOSE_ROSTER = QStringLiteral("Close Roster");
const QString clsMainToolbarWindow::TT_PARTICIPANTS = QStringLiteral("Participants");
const QString clsMainToolbarWindow::TT_OPEN_STUDENT_LIST = QStringLiteral("Open Student List");
const QString clsMainToolbarWindow::TT_CLOSE_STUDENT_LIST = QStringLiteral("Close Student List");
const QString clsMainToolbarWindow::TT_POLLING_OPTIONS = QStringLiteral("Polling Options");
const QString clsMainToolbarWindow::TT_BACK_TO_CLASS = QStringLiteral("Back to Class Toolbar");
const QString clsMainToolbarWindow::TT_LOCATION_ON = QStringLiteral("Turn off location requirement");
const QString clsMainToolbarWindow::TT_LOCATION_OFF = QStringLiteral("Turn on location requirement");
const QString clsMainToolbarWindow::TT_BLUETOOTH_ON = QStringLiteral("Turn off Bluetooth requirement");
const QString clsMainToolbarWindow::TT_BLUETOOTH_OFF = QStringLiteral("Turn on Bluetooth requirement");
const QString clsMainToolbarWindow::TEXT_TARGET_SAVE = QStringLiteral("Save");
const QString clsMainToolbarWindow::TEXT_TARGET_CANCEL = QStringLiteral("Cancel");
const QString clsMainToolbarWindow::STYLE_TARGET_LABEL = QStringLiteral(
    "QLabel { font-family: Montserrat; font-size: 17pt; font-weight: 500; color: #030d1a; text-align: center; }");
const QString clsMainToolbarWindow::STYLE_TARGET_SAVE = QStringLiteral(
    "QPushButton { font-family: 'Open Sans'; font-size: 11px; font-weight: 600; background-color: #2e66ba; "
    "text-align: center; cursor: pointer; transition: all 0.1s ease-out; line-height: 14px; height: 27px; "
    "color: white; border-radius: 6px; border:1px solid #0C4691; border-bottom-width:3px;}"
    "QPushButton:hover, QPushButton:focus { background: #001A4B; border:1px solid #001A4B; "
    "border-bottom-width:3px;}");
const QString clsMainToolbarWindow::STYLE_TARGET_CANCEL = QStringLiteral(
    "QPushButton { font-family: 'Open Sans'; font-size: 11px; background-color: white; color: #1565C0; "
    "border: none; }");
const QString clsMainToolbarWindow::MAIN_TOOLBAR_BTN_PREFIX[MAIN_BUTTON_COUNT] = {
    QStringLiteral("polling"), QStringLiteral("quizzing"), QStringLiteral("attendees"), QStringLiteral("groups"),
    QStringLiteral("tools"),   QStringLiteral("more"),     QStringLiteral("exit")};
const QString clsMainToolbarWindow::SVG_RESOURCE_ENABLED_V3[MAIN_BUTTON_COUNT] = {
    QStringLiteral("images/enabled/toolbar-polling-v2"), QStringLiteral("images/enabled/toolbar-quizzing-v2"),
    QStringLiteral("images/enabled/toolbar-attendees-v3"), QStringLiteral("images/enabled/toolbar-groups"),
    QStringLiteral("images/enabled/toolbar-tools"), QStringLiteral("images/enabled/toolbar-main-more"),
    QStringLiteral("images/enabled/toolbar-x-left-v2")};
const QString clsMainToolbarWindow::SVG_RESOURCE_DISABLED_V3[MAIN_BUTTON_COUNT] = {
    QStringLiteral("images/disabled/toolbar-polling-v2"), QStringLiteral("images/disabled/toolbar-quizzing-v2"),
    QStringLiteral("images/disabled/toolbar-attendees-v3"), QStringLiteral("images/disabled/toolbar-groups"),
    QStringLiteral("images/disabled/toolbar-tools"), QStringLiteral("images/disabled/toolbar-main-more"),
    QStringLiteral("images/disabled/toolbar-x-v2")};
const QString clsMainToolbarWindow::TOOLTIP_TEXT[MAIN_BUTTON_COUNT] = {
    QStringLiteral("Polling"), QStringLiteral("Quizzing"), QStringLiteral("Attendees"), QStringLiteral("Groups"),
    QStringLiteral("Tools"),   QStringLiteral("More"),     QStringLiteral("End Class Session")};
const QString clsMainToolbarWindow::TOOLTIP_EMPTY;
const QString clsMainToolbarWindow::InstructorRemoteJsonKey = QStringLiteral("instructorRemote");
const QString clsMainToolbarWindow::EnableKeyboardShortcutsJsonKey = QStringLiteral("enableKeyboardShortcuts");
const QString clsMainToolbarWindow::WELCOME_MSG_WELCOME = QStringLiteral("WELCOME");
const QString clsMainToolbarWindow::WELCOME_MSG_QUIZZING = QStringLiteral("QUIZZING");


// What the capture sequence asks of the class toolbar.
class clsMainToolbarWindow::ShellCaptureHost : public IToolbarCaptureHost
{
public:
    explicit ShellCaptureHost(clsMainToolbarWindow *toolbar) : m_toolbar(toolbar) {}

    QWidget *captureWindow() override { return m_toolbar; }
    bool selectCaptureScreenFeatureFlag() override
    {
        return m_toolbar->m_mainWindow && m_toolbar->m_mainWindow->getSelectCaptureScreenFeatureFlag();
    }
    QPixmap captureApplicationWindow(quint32 windowId) override
    {
        MainWindow *mainWindow = m_toolbar->m_mainWindow;
        if (!mainWindow || !mainWindow->m_captureController)
            return QPixmap();
        return mainWindow->m_captureController->captureImageByWindowId(windowId);
    }
    void hideWindowsBeforeCapture() override { m_toolbar->hideWindowsBeforeCapture(); }
    void showWindowsAfterCapture() override { m_toolbar->showWindowsAfterCapture(); }
    void updateFocusFrame() override { m_toolbar->updateFocusFrame(); }
    void addPollQuestion(const clsUPixmap &picture) override
    {
        CaptureQuestionSettings settings = m_toolbar->currentQuestionSettings();
        settings.shortAnswerCaseSensitive = m_toolbar->m_enableShortAnswerCaseSensitivity;
        m_toolbar->m_questions.append(ToolbarCaptureSequence::makePollQuestion(picture, settings));
    }
    void prepareQuizQuestions(bool setCurrentQuestionType) override
    {
        std::optional<QString> activityId;
        if (m_toolbar->m_courseSession)
            activityId = m_toolbar->m_courseSession->activityId();
        std::optional<int> type;
        if (setCurrentQuestionType)
            type = m_toolbar->m_pollQuestionType;
        m_toolbar->m_quizQuestionIndex =
            ToolbarCaptureSequence::prepareQuizQuestions(m_toolbar->m_quizQuestions, activityId, type);
    }
    void passQuestionListUpdate(bool isQuizzing) override
    {
        clsMainToolbarWindow *t = m_toolbar;
        if (isQuizzing) {
            if (!t->m_quizResultsWindow) {
                qCDebug(qxCategory).noquote() << "handlePostScreenCapture"
                                              << "results window not present";
                return;
            }
            qCDebug(qxCategory).noquote() << "handlePostScreenCapture"
                                          << "passing list update to quiz results window:" << t->m_quizQuestions.size()
                                          << "vis:" << t->m_quizResultsVisible;
            t->m_quizResultsWindow->handleQuestionListUpdate(&t->m_quizQuestions,
                                                             t->m_courseSession ? t->m_courseSession->quizType() : 1);
            return;
        }
        if (!t->m_resultsWindow) {
            qCDebug(qxCategory).noquote() << "handlePostScreenCapture"
                                          << "results window not present";
            return;
        }
        qCDebug(qxCategory).noquote() << "handlePostScreenCapture"
                                      << "passing list update to results window:" << t->m_questions.size()
                                      << "vis:" << t->m_resultsVisible;
        t->m_resultsWindow->handleQuestionListUpdate(&t->m_questions);
        if (t->m_compareWindow)
            t->m_compareWindow->handleQuestionListUpdate(&t->m_questions);
    }
    void showScreenShotIndicatorDlg(const QPixmap &picture) override { m_toolbar->showScreenShotIndicatorDlg(picture); }
    void continuePollingByType() override { m_toolbar->handleContinuePollingByType(); }

private:
    clsMainToolbarWindow *m_toolbar;
};


clsMainToolbarWindow::clsMainToolbarWindow(ActionList *actionList, Controller *controller, IScreenshot *screenshot,
                                           IDesignStyle *designStyle, MainWindow *mainWindow, QWidget *parent)
    : MainToolbarBase(actionList, controller, screenshot, designStyle, mainWindow, parent),
      m_targetLabel(this),
      m_targetCancelButton(this),
      m_targetSaveButton(this)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "globalAccessibility=" << (globalAccessibility ? "true" : "false");
    setObjectName(QStringLiteral("MainToolbarWindow"));
    m_collapsedSize = QSize(60, 60);
    m_expandedSize = QSize(m_expandedWidth, 60);
    m_mainRowHeight = 60;
    setUpWindowFrame();

    resetOpenRetryDelay();
    qRegisterMetaType<AnswerBody>("AnswerBody");
    qRegisterMetaType<ConfidenceRatingSummaryBody>("ConfidenceRatingSummaryBody");
    qRegisterMetaType<QMap<QString, int>>("QMap<QString,int>");
    qRegisterMetaType<QMap<QString, unsigned int>>("QMap<QString,unsigned int>");
    std::fill(std::begin(m_svgButton), std::end(m_svgButton), nullptr);

    createDialogsAndThemeManager();
    if (globalAccessibility) {
        const QColor colour =
            m_themeManager->getTheme(QStringLiteral("default"))->getColor(QStringLiteral("toolbar/polling/background"));
        qCDebug(qxCategory).noquote() << "set background-color to " << colour;
        const QString style =
            QStringLiteral("background-color: rgb(%1, %2, %3);").arg(colour.red()).arg(colour.green()).arg(colour.blue());
        setStyleSheet(QStringLiteral("#%1 { %2 }").arg(objectName(), style));
        m_pollingBackgroundColor = colour;
        m_svgButtonWindow->setStyleSheet(style);
    }

    m_themeName = m_themeManager->getCurrentName();
    setUpTargetControls();
    if (!globalAccessibility) {
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
    }
    g_singleton = this;

    m_expanded = true;
    m_resultsVisible = false;
    m_quizResultsVisible = false;
    m_rosterVisible = false;
    m_resultsWindow = nullptr;
    m_quizResultsWindow = nullptr;
    m_rosterWindow = nullptr;
    m_resultsResizeMode = 0;
    m_quizResultsResizeMode = 0;
    updateDisplayScalingFactorAndFontSize();

    m_useAnimation = true;
    m_animationState = 0;
    m_animationFramesPerSecond = 25;
    m_animationTimer = new QTimer(this);
    connect(m_animationTimer, &QTimer::timeout, this, &clsMainToolbarWindow::onAnimationFrame);
    m_animationTimer->start(ANIMATION_FRAME_BASIS / m_animationFramesPerSecond);

    // The four push-event signals come from the listener threads and arrive
    // queued.
    connect(this, &clsMainToolbarWindow::emitButtonClicked, this, &clsMainToolbarWindow::handleMainButtonClicked);
    connect(this, &clsMainToolbarWindow::on_startPollingQuestionOnPusherEvent, this,
            &clsMainToolbarWindow::handleStartPollingQuestionOnPusherEvent);
    connect(this, &clsMainToolbarWindow::on_stopPollingQuestionOnPusherEvent, this,
            &clsMainToolbarWindow::handleStopPollingQuestionOnPusherEvent);
    connect(this, &clsMainToolbarWindow::on_startQuizOnPusherEvent, this,
            &clsMainToolbarWindow::handleStartQuizOnPusherEvent);
    connect(this, &clsMainToolbarWindow::on_stopQuizOnPusherEvent, this,
            &clsMainToolbarWindow::handleStopQuizOnPusherEvent);
    setAttribute(Qt::WA_MouseTracking);
    m_mouseTracker = new clsMouseTracker();
    connect(m_mouseTracker, &clsMouseTracker::emitCursorUpdate, this, &clsMainToolbarWindow::onGlobalCursor);
    m_mouseTracker->start(QThread::InheritPriority);
    m_pollScreenShotQueue = new clsScreenShotQueue();
    m_quizScreenShotQueue = new clsScreenShotQueue();
    connectControllerAndApplication();

    setWindowTitle(tr("Quorix Duruv Main Toolbar"));
    createCaptureObjects();

    m_gradeChangedSignalTimer = new QTimer(this);
    m_gradeChangedSignalTimer->setInterval(6000);
    connect(m_gradeChangedSignalTimer, &QTimer::timeout, this,
            &clsMainToolbarWindow::handleSendGradeChangedSignalFromPusherEvent);
    connect(this, &clsMainToolbarWindow::on_delayGradeChangedFromPusherEvent, this,
            &clsMainToolbarWindow::handleDelayGradeChangedSignalFromPusherEvent);

    createQuizSetupWindows();
    if (!m_groupsModal) {
        auto *modal = new groupsModal();
        m_groupsModal = modal;
        connect(this, &clsMainToolbarWindow::emitToolbarClosing, modal, &groupsModal::handleMainToolbarClosing);
        connect(modal, &groupsModal::on_closed, this, &clsMainToolbarWindow::handleGroupsModalClosed);
    }
}

void clsMainToolbarWindow::setUpWindowFrame()
{
    if (globalAccessibility) {
        setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
        m_layout = new QVBoxLayout(this);
        m_layout->setSpacing(0);
        m_layout->setContentsMargins(0, 0, 0, 0);
        auto *buttonWindow = new clsVellSvgButtonToolbar(this);
        buttonWindow->setMinimumHeight(60);
        m_svgButtonWindow = buttonWindow;
        m_targetLabel.setParent(buttonWindow);
        m_targetCancelButton.setParent(buttonWindow);
        m_targetSaveButton.setParent(buttonWindow);
        setMinimumWidth(60);
        return;
    }
    setFocusPolicy(Qt::ClickFocus);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
}

void clsMainToolbarWindow::setUpTargetControls()
{
    m_targetLabel.hide();
    m_targetCancelButton.hide();
    m_targetSaveButton.hide();
    m_targetLabel.resize(SIZE_TARGET_LABEL_WIDTH, SIZE_TARGET_LABEL_HEIGHT);
    m_targetCancelButton.resize(SIZE_TARGET_CANCEL_WIDTH, SIZE_TARGET_CANCEL_HEIGHT);
    m_targetSaveButton.resize(SIZE_TARGET_SAVE_WIDTH, SIZE_TARGET_SAVE_HEIGHT);
    m_targetLabel.setStyleSheet(STYLE_TARGET_LABEL);
    m_targetCancelButton.setStyleSheet(STYLE_TARGET_CANCEL);
    m_targetSaveButton.setStyleSheet(STYLE_TARGET_SAVE);
    m_targetLabel.setAlignment(Qt::AlignCenter);
    m_targetCancelButton.setText(TEXT_TARGET_CANCEL);
    m_targetSaveButton.setText(TEXT_TARGET_SAVE);
    m_targetSaveButton.setDefault(true);
}

void clsMainToolbarWindow::createDialogsAndThemeManager()
{
    m_fatalErrorDialog = new dlgFatalError();
    connect(m_fatalErrorDialog, &dlgFatalError::on_fatalErrorDialogDismissed, this,
            &clsMainToolbarWindow::handleExitActionConfirmed);
    m_confirmResumeDialog = new dlgConfirmResumeClassSession();
    connect(m_confirmResumeDialog, &dlgConfirmResumeClassSession::on_decided, this,
            &clsMainToolbarWindow::handleDecidedClassResume);
    m_themeManager = new clsVellThemeManager(this);
    connect(m_themeManager, &clsVellThemeManager::on_themeChanged, this, &clsMainToolbarWindow::handleThemeChange);
}

void clsMainToolbarWindow::connectControllerAndApplication()
{
    auto *app = qGuiApp;
    connect(app, &QGuiApplication::applicationStateChanged, this, &clsMainToolbarWindow::handleApplicationStateChange);
    connect(app, &QGuiApplication::screenAdded, this, &clsMainToolbarWindow::handleApplicationScreenAdded);
    connect(app, &QGuiApplication::screenRemoved, this, &clsMainToolbarWindow::handleApplicationScreenRemoved);
    connect(app, &QGuiApplication::primaryScreenChanged, this,
            &clsMainToolbarWindow::handleApplicationPrimaryScreenChange);
    if (MainWindow::g_singleton) {
        connect(MainWindow::g_singleton, &MainWindow::on_systemWake, this, &clsMainToolbarWindow::handleSystemWake);
        connect(MainWindow::g_singleton, &MainWindow::on_systemSleep, this, &clsMainToolbarWindow::handleSystemSleep);
    }
    connect(this, &clsMainToolbarWindow::on_UIRetryDialog, this, &clsMainToolbarWindow::handleUIRetryDialog,
            Qt::QueuedConnection);

    if (!globalAccessibility) {
        qCDebug(qxCategory).noquote() << "Running OSX platform init for NSPanel";
        PMNotifier::getInstance()->platformInitToolbar(winId());
    }
    qCDebug(qxCategory).noquote() << "Connecting event for active space changed";
    connect(PMNotifier::getInstance(), &PMNotifier::on_activeSpaceDidChange, this,
            &clsMainToolbarWindow::handleWorkspaceActiveSpaceDidChange);

    if (Controller *controller = m_controller) {
        using T = clsMainToolbarWindow;
        connect(controller, &Controller::on_toggledStartStopPolling, this, &T::handleToggleStartStopPolling);
        connect(controller, &Controller::on_toggledResultsChart, this, &T::handleToggleResultsChart);
        connect(controller, &Controller::on_selectedNextQuestionType, this, &T::handleSelectNextQuestionType);
        connect(controller, &Controller::on_selectedPreviousQuestionType, this, &T::handleSelectPreviousQuestionType);
        connect(controller, &Controller::on_selectedNextQuestionOnResultsChart, this,
                &T::handleSelectNextQuestionOnResultsChart);
        connect(controller, &Controller::on_selectedPreviousQuestionOnResultsChart, this,
                &T::handleSelectPreviousQuestionOnResultsChart);
        connect(controller, &Controller::on_highlightNextReponseOnResultsChart, this,
                &T::handleHilightNextResponseOnResultsChart);
        connect(controller, &Controller::on_highlightPreviousReponseOnResultsChart, this,
                &T::handleHilightPreviousResponseOnResultsChart);
        connect(controller, &Controller::on_selectNextCorrectAnswer, this, &T::handleSelectNextCorrectAnswer);
        connect(controller, &Controller::on_selectedExpandToolbar, this, &T::handleSelectExpandToolbar);
        connect(controller, &Controller::on_selectedCollapseToolbar, this, &T::handleSelectCollapseToolbar);
        connect(controller, &Controller::on_toggleToolbarExpandedState, this, &T::handleToggleToolbarExpandedState);
    }
    for (auto shown : {&IMainToolbarWindow::on_resultsWindowShown, &IMainToolbarWindow::on_quizResultsWindowShown,
                       &IMainToolbarWindow::on_rosterWindowShown, &IMainToolbarWindow::on_participantsWindowShown})
        connect(this, shown, this, &clsMainToolbarWindow::handleLowerWindowShown);
    for (auto hidden : {&IMainToolbarWindow::on_resultsWindowHidden, &IMainToolbarWindow::on_quizResultsWindowHidden,
                        &IMainToolbarWindow::on_rosterWindowHidden, &IMainToolbarWindow::on_participantsWindowHidden})
        connect(this, hidden, this, &clsMainToolbarWindow::handleLowerWindowHidden);
    connect(this, &clsMainToolbarWindow::emitToolbarExpanded, this,
            &clsMainToolbarWindow::handleToolbarExpansionEmitted);
    connect(this, &clsMainToolbarWindow::on_toolbarScreenChanged, this, &clsMainToolbarWindow::handleScreenChange);
    connect(this, &clsMainToolbarWindow::on_reactionsSubscriptionSucceeded, this,
            &clsMainToolbarWindow::handleReactionsSubscriptionSucceeded);
}

void clsMainToolbarWindow::createCaptureObjects()
{
    m_selectCapture = new clsSelectCapture(this, m_screenshot, m_mainWindow);
    m_screenFlashWindow = new ScreenFlash();
    m_screenCaptureIndicatorWindow = new ScreenCaptureIndicator();
    m_screenFlash = m_screenFlashWindow;
    m_screenCaptureIndicator = m_screenCaptureIndicatorWindow;
    // The toolbar comes back when the chooser closes, whichever way.
    const auto comeBack = [this] {
        if (globalAccessibility)
            showAndRaiseTriggeredBySelectCaptureInAccessibilityMode();
        else
            show();
    };
    connect(m_selectCapture, &clsSelectCapture::on_closed, this, comeBack);
    connect(m_selectCapture, &QDialog::rejected, this, comeBack);

    m_captureSource = std::make_unique<ToolbarCaptureSource>(m_selectCapture, m_actionList, m_mainWindow, [this] {
        hide();
        hidePollSettingsMenu();
    });
    m_captureHost = std::make_unique<ShellCaptureHost>(this);
    m_captureSequence =
        new ToolbarCaptureSequence(m_captureHost.get(), m_screenshot, m_pollScreenShotQueue, m_captureSource.get(), this);
    m_captureIndicator = new ToolbarCaptureIndicator(this, m_screenCaptureIndicatorWindow, m_screenFlashWindow,
                                                     m_captureSource.get(), this);
    connect(m_captureIndicator, &ToolbarCaptureIndicator::flashDone, this,
            &clsMainToolbarWindow::handleContinueShowScreenShotIndicatorDlg);
}

void clsMainToolbarWindow::createQuizSetupWindows()
{
    if (!m_quizSetupWindow) {
        m_quizSetupWindow = new QuizSetup(m_designStyle, this);
        connect(m_quizSetupWindow, &QuizSetup::on_CancelClicked, this,
                &clsMainToolbarWindow::handleQuizzingV2SetupCancelClicked);
    }
    if (!m_quizWithPreAuthoredSetupWindow) {
        m_quizWithPreAuthoredSetupWindow = new QuizWithPreAuthoredSetup(m_designStyle, this);
        connect(m_quizWithPreAuthoredSetupWindow, &QuizSetup::on_CancelClicked, this,
                &clsMainToolbarWindow::handleQuizzingWithPreAuthoredSetupCancelClicked);
    }
    if (!m_preAuthoredQuizSelection) {
        m_preAuthoredQuizSelection = new PreAuthoredQuizSelection(this);
        connect(m_preAuthoredQuizSelection, &PreAuthoredQuizSelection::on_CancelClicked, this,
                &clsMainToolbarWindow::handleQuizzingWithPreAuthoredSetupCancelClicked);
    }
    if (!m_qmlQuizSelectionDialog) {
        m_qmlQuizSelectionDialog = new PreAuthoredQuizDialog(this);
        connect(m_qmlQuizSelectionDialog, &PreAuthoredQuizDialog::on_CancelClicked, this,
                &clsMainToolbarWindow::handleQuizzingWithPreAuthoredSetupCancelClicked);
    }
}

clsMainToolbarWindow::~clsMainToolbarWindow()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "before handling m_generalTimer";
    for (QTimer **timer : {&m_animationTimer}) {
        if (*timer) {
            (*timer)->stop();
            (*timer)->deleteLater();
            *timer = nullptr;
        }
    }

    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "before handling m_classInfo";
    if (m_classInfo) {
        disconnect(m_classInfo, nullptr, this, nullptr);
        if (m_mainWindow)
            disconnect(m_classInfo, &clsVellClassInfo::on_receivedUserProfile, m_mainWindow,
                       &MainWindow::handleUpdatedUserProfile);
        if (m_resultsWindow)
            disconnect(m_classInfo, &clsVellClassInfo::on_receivedExcludedWords, m_resultsWindow,
                       &clsResultsWindow::handleExcludedWordMapUpdate);
    }

    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "before calling CourseDisconnectAndDelete()";
    CourseDisconnectAndDelete();

    if (m_mainButton) {
        QMetaObject::invokeMethod(m_mainButton, "handleKillTooltip");
        m_mainButton->deleteLater();
        m_mainButton = nullptr;
    }
    for (clsMainToolbarSvgButton *&button : m_svgButton) {
        if (!button)
            continue;
        QMetaObject::invokeMethod(button, "handleKillTooltip");
        button->deleteLater();
        button = nullptr;
    }

    // The tracker sleeps between reports; it must have finished before the
    // toolbar it reports to is gone.
    if (m_mouseTracker) {
        disconnect(m_mouseTracker, nullptr, this, nullptr);
        m_mouseTracker->requestInterruption();
        m_mouseTracker->wait();
        m_mouseTracker->deleteLater();
        m_mouseTracker = nullptr;
    }

    for (auto it = m_actionButtons.begin(); it != m_actionButtons.end(); ++it) {
        if (it.value())
            it.value()->deleteLater();
        it.value() = nullptr;
    }
    m_actionButtons.clear();
    if (m_pollCountdownWidget) {
        m_pollCountdownWidget->pauseTimer();
        m_pollCountdownWidget->deleteLater();
        m_pollCountdownWidget = nullptr;
    }
    m_pollHeaderLabel = nullptr;
    m_responsesLabel = nullptr;
    m_attendeesLabel = nullptr;
    m_absentLabel = nullptr;
    for (QList<QWidget *> *row : {&m_pollingRowWidgets, &m_quizzingRowWidgets}) {
        for (QWidget *widget : std::as_const(*row)) {
            if (widget)
                widget->deleteLater();
        }
        row->clear();
    }

    for (QObject **owned : {reinterpret_cast<QObject **>(&m_settingsMenu), reinterpret_cast<QObject **>(&m_mainMoreMenu),
                            reinterpret_cast<QObject **>(&m_themeManager)}) {
        if (*owned)
            (*owned)->deleteLater();
        *owned = nullptr;
    }
    for (clsAnimator **animator : {&m_mainButtonAnimator, &m_pollingButtonAnimator, &m_quizzingButtonAnimator,
                                   &m_locationButtonAnimator, &m_bluetoothButtonAnimator}) {
        if (*animator)
            (*animator)->deleteLater();
        *animator = nullptr;
    }

    if (m_retryDialog && m_retryDialog->isVisible()) {
        qCWarning(qxCategory).noquote() << "Retry dialog still shown";
    } else if (m_retryDialog) {
        m_retryDialog->deleteLater();
        m_retryDialog = nullptr;
    }
    if (m_fatalErrorDialog) {
        m_fatalErrorDialog->deleteLater();
        m_fatalErrorDialog = nullptr;
    }
    // Made without parent: nothing else would let go of it.
    if (m_confirmResumeDialog) {
        m_confirmResumeDialog->deleteLater();
        m_confirmResumeDialog = nullptr;
    }
    handleDestroyCompareWindow();

    if (m_resultsWindow) {
        qCDebug(qxCategory).noquote() << "call m_resultsWindow->deleteLater()";
        m_resultsWindow->deleteLater();
        m_resultsWindow = nullptr;
    }

    qCDebug(qxCategory).noquote() << "call m_quizzingV2Setup->deleteLater()";
    for (QWidget *window : {static_cast<QWidget *>(m_quizSetupWindow), static_cast<QWidget *>(m_quizWithPreAuthoredSetupWindow),
                            static_cast<QWidget *>(m_preAuthoredQuizSelection),
                            static_cast<QWidget *>(m_qmlQuizSelectionDialog)}) {
        if (!window)
            continue;
        window->close();
        window->deleteLater();
    }
    m_quizSetupWindow = nullptr;
    m_quizWithPreAuthoredSetupWindow = nullptr;
    m_preAuthoredQuizSelection = nullptr;
    m_qmlQuizSelectionDialog = nullptr;

    if (m_groupsModal) {
        qCDebug(qxCategory).noquote() << "m_groupsModal is not Q_NULLPTR";
        m_groupsModal->close();
        m_groupsModal->deleteLater();
        m_groupsModal = nullptr;
    }

    // The capture windows have no parent either; the sequence and indicator
    // (children) go with the toolbar, before the host they call.
    for (QWidget *window : {static_cast<QWidget *>(m_selectCapture), static_cast<QWidget *>(m_screenFlashWindow),
                            static_cast<QWidget *>(m_screenCaptureIndicatorWindow)}) {
        if (window)
            window->deleteLater();
    }
    delete m_captureSequence;
    m_captureSequence = nullptr;
    delete m_captureIndicator;
    m_captureIndicator = nullptr;
    m_selectCapture = nullptr;
    m_screenFlash = m_screenCaptureIndicator = nullptr;
    m_screenFlashWindow = nullptr;
    m_screenCaptureIndicatorWindow = nullptr;
    delete m_pollScreenShotQueue;
    m_pollScreenShotQueue = nullptr;
    delete m_quizScreenShotQueue;
    m_quizScreenShotQueue = nullptr;

    if (g_singleton == this)
        g_singleton = nullptr;
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "reached the end of destructor";
}

CaptureQuestionSettings clsMainToolbarWindow::currentQuestionSettings() const
{
    CaptureQuestionSettings settings;
    settings.number = m_currentQuestionNumber;
    settings.name = m_nextQuestionName;
    settings.anonymous = m_pollAnonymous;
    settings.confidence = m_pollConfidence;
    settings.type = m_pollQuestionType;
    return settings;
}

bool clsMainToolbarWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ScreenChangeInternal)
        qCDebug(qxCategory).noquote() << "QEvent::ScreenChangeInternal";
    return QDialog::eventFilter(watched, event);
}

void clsMainToolbarWindow::keyPressEvent(QKeyEvent *event)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << event->count() << QString::number(event->key(), 16)
                                  << event->modifiers();
    if (!event->isAutoRepeat()) {
        if (event->key() == Qt::Key_Up)
            emit on_keyUpArrow();
        else if (event->key() == Qt::Key_Down)
            emit on_keyDownArrow();
    }
    // Nothing reaches the dialog's own handling: Escape must not close the
    // toolbar and Return must not press a default button.
    event->accept();
}

QSize clsMainToolbarWindow::sizeHint() const
{
    return m_expanded ? QSize(m_mainToolsWidth + 60, 60) : QSize(60, 60);
}

ToolbarWindowShape::State clsMainToolbarWindow::windowShapeState()
{
    ToolbarWindowShape::State state;
    state.mode = m_displayMode;
    state.lower = ToolbarWindowShape::attachedLowerWindow(m_resultsVisible, m_quizResultsVisible, m_rosterVisible,
                                                          m_participantsVisible);
    state.pollingToolsWidth = m_pollingToolsWidth;
    state.attendance =
        ToolbarWindowShape::classAttendanceStrip(hasAttendanceTrailingButton(), hasAttendanceBluetoothButton());
    state.targetLabelWidth = m_targetLabel.width();
    return state;
}

ToolbarWindowShape::Widgets clsMainToolbarWindow::windowShapeWidgets()
{
    using Lower = ToolbarWindowShape::LowerWindow;
    ToolbarWindowShape::Widgets widgets;
    widgets.lowerWindows.insert(Lower::Results, m_resultsWindow);
    widgets.lowerWindows.insert(Lower::QuizResults, m_quizResultsWindow);
    widgets.lowerWindows.insert(Lower::Roster, m_rosterWindow);
    widgets.lowerWindows.insert(Lower::Participants, m_participantsWindow);
    widgets.actionButton = [this](const QString &key) -> QWidget * { return m_actionButtons.value(key, nullptr); };
    widgets.targetLabel = &m_targetLabel;
    widgets.targetCancel = &m_targetCancelButton;
    widgets.targetSave = &m_targetSaveButton;
    return widgets;
}

void clsMainToolbarWindow::applyWindowShape(QSize size, bool accessibleResize)
{
    if (accessibleResize) {
        ToolbarWindowShape::apply(m_windowShape.accessibleLayout(size, windowShapeState()), windowShapeWidgets());
        return;
    }
    const ToolbarWindowShape::Layout layout = m_windowShape.layout(size, windowShapeState());
    if (globalAccessibility)
        qCDebug(qxCategory).noquote() << "do not call setMask if globalAccessibility as ON";
    else
        setMask(layout.mask);
    if (layout.handleOnly)
        return;
    m_windowPath = layout.outline;
    ToolbarWindowShape::apply(layout, windowShapeWidgets());
}

void clsMainToolbarWindow::resizeEvent(QResizeEvent *event)
{
    const QSize size = event->size();
    qCDebug(qxCategory).noquote() << "virtual void clsMainToolbarWindow::resizeEvent(QResizeEvent *)"
                                  << "pVarEventPtr->size()" << size;
    if (!globalAccessibility) {
        qCDebug(qxCategory).noquote() << "globalAccessibility as OFF: resize=" << size;
        if (m_errorMask)
            m_errorMask->setGeometry(0, 0, width(), height());
        applyWindowShape(size, false);
        return;
    }
    qCDebug(qxCategory).noquote() << "globalAccessibility as ON: pVarEventPtr->size()" << size;
    QDialog::resizeEvent(event);
    applyWindowShape(size, true);
}

void clsMainToolbarWindow::paintEvent(QPaintEvent *event)
{
    if (!ToolbarWindowShape::shouldPaint(isVisible(), globalAccessibility, event->region()))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    ToolbarWindowShape::PaintState state;
    state.mode = m_displayMode;
    state.expanded = m_expanded;
    state.animationState = m_animationState;
    state.savedDisplayMode = m_savedDisplayMode;
    state.accessibility = globalAccessibility;
    state.width = width();
    state.mainToolsWidth = m_mainToolsWidth;
    state.attendance =
        ToolbarWindowShape::classAttendanceStrip(hasAttendanceTrailingButton(), hasAttendanceBluetoothButton());
    const ToolbarWindowShape::FramePlan plan = m_windowShape.plan(state);

    const auto colour = [this](const ToolbarWindowShape::ColourRef &ref) -> QColor {
        using C = ToolbarWindowShape::ColourRef;
        switch (ref.source) {
        case C::Transparent:
            return QColor(Qt::transparent);
        case C::MainBackground:
            return m_mainBackgroundColor;
        case C::Divider:
            return m_dividerColor;
        case C::DefaultTheme:
            if (clsVellTheme *theme = m_themeManager ? m_themeManager->getTheme(QStringLiteral("default")) : nullptr)
                return theme->getColor(ref.key);
            return QColor();
        case C::CurrentTheme:
            if (clsVellTheme *theme = m_themeManager ? m_themeManager->getCurrent() : nullptr)
                return theme->getColor(ref.key);
            return QColor();
        case C::None:
            break;
        }
        return QColor();
    };
    if (plan.buttonWindowColour.source != ToolbarWindowShape::ColourRef::None)
        updateSvgButtonWindowIfNeeded(colour(plan.buttonWindowColour));
    ToolbarWindowShape::paintFrame(painter, plan, m_windowPath, colour, [this](QPainter &p) {
        for (clsMainToolbarSvgButton *button : m_svgButton) {
            if (button)
                button->paintSeparatorAndAnimator(p);
        }
    });
}

void clsMainToolbarWindow::drawDivider(QPainter &painter, int x, int y)
{
    ToolbarWindowShape::drawDivider(painter, x, y);
}

void clsMainToolbarWindow::closeEvent(QCloseEvent *event)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "entered";
    if (!m_classSessionStarted) {
        event->accept();
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "ended with accept()";
        return;
    }
    auto *prompt = new dlgEndClassSessionPrompt();
    if (globalAccessibility) {
        qCDebug(qxCategory).noquote() << "globalAccessibility as ON - back to main toolbar mode if not";
        if (!m_expanded)
            handleMainDuruvButtonClick(false, true);
        handleActionButton(QStringLiteral("close"));
    }
    hideAllWindowsOnDialogOpen();
    prompt->setModal(true);
    prompt->setCourseAttendanceOnly(isAttendanceOnly());
    if (prompt->exec() == QDialog::Accepted) {
        qCDebug(qxCategory).noquote() << "dlgConfirm returned yes";
        const bool exitPoll = prompt->m_exitChoice == 2;
        delete prompt;
        handleExitActionConfirmed(exitPoll);
        event->accept();
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "ended with accept()";
        return;
    }
    restoreAllWindowsOnDialogClose();
    event->ignore();
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "ended with ignore()";
    delete prompt;
}

void clsMainToolbarWindow::onSetUserId(QString pVarUserId)
{
    qCDebug(qxCategory).noquote() << "onSetUserId" << this;
    if (pVarUserId == m_userId)
        return;
    qCInfo(qxCategory).noquote() << "User id was" << m_userId << "now" << pVarUserId << "visible:"
                                 << (isVisible() ? "true" : "false");
    m_userId = pVarUserId;
    clsLoggerLoggly::setUserId(pVarUserId);
    qCDebug(qxCategory).noquote() << "calls saveRestorePosition(false)";
    saveRestorePosition(false);
}

void clsMainToolbarWindow::cleanUpGroups()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    if (!m_groupsModal)
        return;
    qCDebug(qxCategory).noquote() << "m_groupsModal is not Q_NULLPTR";
    m_groupsModal->deleteLater();
    m_groupsModal = nullptr;
}

void clsMainToolbarWindow::cleanUpEventsQr()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    if (!m_eventsQrModal)
        return;
    qCDebug(qxCategory).noquote() << "m_eventsQrModal is not Q_NULLPTR";
    m_eventsQrModal->deleteLater();
    m_eventsQrModal = nullptr;
}

// ---- Theme

void clsMainToolbarWindow::handleThemeChange(clsVellTheme *newTheme)
{
    if (!newTheme)
        return;
    if (newTheme->getName() == m_themeName) {
        qCDebug(qxCategory).noquote() << "Ignoring theme change, already" << m_themeName;
        return;
    }
    qCDebug(qxCategory).noquote() << "New theme:" << newTheme->getName() << "was" << m_themeName;
    applyTheme(newTheme);
    if (m_pollCountdownWidget)
        m_pollCountdownWidget->handleThemeChange(newTheme);
    if (m_questionTypeCombo)
        m_questionTypeCombo->handleThemeChange(newTheme);
    if (m_resultsWindow)
        m_resultsWindow->handleThemeChange(newTheme);
}

void clsMainToolbarWindow::applyTheme(clsVellTheme *theme)
{
    if (!theme)
        return;
    m_mainBackgroundColor = theme->getColor(QStringLiteral("toolbar/main/background"));
    m_dividerColor = theme->getColor(QStringLiteral("toolbar/main/divider"));
    if (globalAccessibility) {
        const QString style = QStringLiteral("background-color: rgb(%1, %2, %3);")
                                  .arg(m_mainBackgroundColor.red())
                                  .arg(m_mainBackgroundColor.green())
                                  .arg(m_mainBackgroundColor.blue());
        setStyleSheet(QStringLiteral("#%1 { %2 }").arg(objectName(), style));
    }
    m_themeName = theme->getName();

    for (int i = 0; i < MAIN_BUTTON_COUNT; ++i) {
        if (!m_svgButton[i])
            continue;
        m_svgButton[i]->setEnabledImageSource(theme->getResource(SVG_RESOURCE_ENABLED_V3[i]));
        m_svgButton[i]->setDisabledImageSource(theme->getResource(SVG_RESOURCE_DISABLED_V3[i]));
        m_svgButton[i]->m_hoverBackgroundColor = QColor(0, 0, 0, 0);
    }
    if (m_svgButton[MAIN_BUTTON_COUNT - 1])
        m_svgButton[MAIN_BUTTON_COUNT - 1]->setRolloverCustomImage(QString());

    // The poll sections' images; results and menu buttons also have an
    // active and a disabled image.
    static const struct
    {
        const char *section;
        const char *name;
        const char *normal;
        const char *active;
        const char *disabled;
    } kShellThemedPollButtons[] = {
        {"POLLING", "close", "images/enabled/left-arrow-backtomain-v2", nullptr, nullptr},
        {"POLLING", "start", "images/enabled/activity-start-v2", nullptr, nullptr},
        {"POLLING", "results", "images/enabled/results-button-v2", "images/activated/results-button-v2",
         "images/disabled/results-button-v2"},
        {"POLLING", "menu", "images/enabled/menu-ellipses-v2", "images/activated/menu-ellipses-v2",
         "images/disabled/menu-ellipses-v2"},
        {"POLLACT", "close", "images/enabled/left-arrow-backtomain-v2", nullptr, nullptr},
        {"POLLACT", "stop", "images/enabled/activity-stop-v2", nullptr, nullptr},
        {"POLLACT", "spinup", "images/enabled/countdown-up-arrow-v2", nullptr, nullptr},
        {"POLLACT", "spindown", "images/enabled/countdown-down-arrow-v2", nullptr, nullptr},
        {"POLLACT", "results", "images/enabled/results-button-v2", "images/activated/results-button-v2",
         "images/disabled/results-button-v2"},
        {"POLLACT", "menu", "images/enabled/menu-ellipses-v2", "images/activated/menu-ellipses-v2",
         "images/disabled/menu-ellipses-v2"},
    };
    for (const auto &entry : kShellThemedPollButtons) {
        const QString section = QString::fromLatin1(entry.section);
        const QString name = QString::fromLatin1(entry.name);
        modifyActionButton(section, name, theme, QString::fromLatin1(entry.normal), QString(),
                           entry.active ? QString::fromLatin1(entry.active) : QString());
        if (!entry.disabled)
            continue;
        if (clsSvgActionButton *button = m_actionButtons.value(section + QLatin1Char('.') + name, nullptr))
            button->setDisabledSource(theme->getResource(QString::fromLatin1(entry.disabled)));
    }

    QString valueStyle;
    QString headerStyle;
    getLabelStyleSheetForTheme(theme, valueStyle, headerStyle);
    QString anonymous;
    if (!m_settingsMenu || !m_settingsMenu->getSettingValue(SETTINGS_MENU_KEY_ANONYMOUS, anonymous)) {
        qCWarning(qxCategory).noquote() << "Failed to get anonymous from settings menu";
        anonymous = SETTINGS_MENU_VALUE_OFF;
    }
    const bool anonymousOn = anonymous == SETTINGS_MENU_VALUE_ON;
    for (int i = 0; i < m_pollingRowWidgets.size(); ++i) {
        auto *label = qobject_cast<QLabel *>(m_pollingRowWidgets.at(i));
        if (!label)
            continue;
        if (i == 1) {
            const QString from = anonymousOn ? QStringLiteral("Responses") : QStringLiteral("Anonymous");
            const QString to = anonymousOn ? QStringLiteral("Anonymous") : QStringLiteral("Responses");
            QString text = label->text();
            if (text.contains(from))
                label->setText(text.replace(from, to));
        }
        label->setStyleSheet(i == 2 ? valueStyle : headerStyle);
        label->update();
    }
    update();
}

void clsMainToolbarWindow::modifyActionButton(QString section, QString name, clsVellTheme *theme, QString normalKey,
                                              QString hoverKey, QString activeKey)
{
    const QString key = section + QLatin1Char('.') + name;
    clsSvgActionButton *button = m_actionButtons.value(key, nullptr);
    if (!button || !theme) {
        qCWarning(qxCategory).noquote() << "modifyActionButton missing:" << key;
        return;
    }
    button->setSource(theme->getResource(normalKey));
    if (!hoverKey.isEmpty())
        button->setHoverSource(theme->getResource(hoverKey));
    if (!activeKey.isEmpty())
        button->setActiveSource(theme->getResource(activeKey));
}

// ---- Resizing by the grippers

void clsMainToolbarWindow::handleGripperMouseDown(SizeGripperTypes::_GripperType whichGripper)
{
    m_gripperMoveCount = 0;
    if (QScreen *toolbarScreen = screen())
        m_gripperScreenArea = toolbarScreen->availableGeometry();
    else
        qCWarning(qxCategory).noquote() << "handleGripperMouseDown"
                                        << "QGuiApplication::screens().at(desktop.screenNumber(this)) is null";
    const int kind = int(whichGripper);
    const bool knownKind = kind >= 0 && kind <= 2;
    if (knownKind && m_resultsWindow && m_resultsWindow->isVisible()) {
        m_resultsResizeMode = kind + 1;
        return;
    }
    if (knownKind && m_quizResultsWindow && m_quizResultsWindow->isVisible()) {
        m_quizResultsResizeMode = kind + 1;
        return;
    }
    qCWarning(qxCategory).noquote() << "handleGripperMouseDown"
                                    << "ignoring" << kind;
}

void clsMainToolbarWindow::handleGripperMouseMove(SizeGripperTypes::_GripperType, QPoint mousePosition)
{
    if (m_gripperMoveCount++ == 0) {
        m_gripperLastPoint = mousePosition;
        return;
    }
    const QSize current = globalAccessibility ? geometry().size() : frameSize();
    QSize wanted = current;
    const int dx = mousePosition.x() - m_gripperLastPoint.x();
    const int dy = mousePosition.y() - m_gripperLastPoint.y();

    int mode = 0;
    int minWidth = 0;
    int minHeight = 0;
    bool paneVisible = true;
    if (m_resultsWindow && m_resultsWindow->isVisible()) {
        mode = m_resultsResizeMode;
        minWidth = RESULTS_WINDOW_LEFT_OFFSET
                   + (m_resultsWindow->isQuestionListVisible() ? RESULTS_WINDOW_MIN_WIDTH_QLIST : RESULTS_WINDOW_MIN_WIDTH);
        const int bars = m_resultsWindow->numOfBarsIfAccordionExpanded();
        minHeight = 54 + (bars == 1   ? RESULTS_WINDOW_MIN_HEIGHT_ACCORDION_EXPANSION_WITH_ONE_BAR
                          : bars >= 2 ? RESULTS_WINDOW_MIN_HEIGHT_ACCORDION_EXPANSION_WITH_TWO_BAR
                                      : RESULTS_WINDOW_MIN_HEIGHT);
    } else if (m_quizResultsWindow && m_quizResultsWindow->isVisible()) {
        mode = m_quizResultsResizeMode;
        minWidth = RESULTS_WINDOW_LEFT_OFFSET
                   + (m_quizResultsWindow->isQuestionListVisible() ? RESULTS_WINDOW_MIN_WIDTH_QLIST
                                                                   : RESULTS_WINDOW_MIN_WIDTH);
        minHeight = 54 + RESULTS_WINDOW_MIN_HEIGHT;
    } else {
        paneVisible = false;
    }

    if (paneVisible) {
        // The minimum wins over the maximum on a screen smaller than it.
        const auto clamp = [](int value, int minimum, int maximum) {
            return value < minimum ? minimum : (value > maximum ? maximum : value);
        };
        const bool widthMoves = mode == 1 || mode == 3;
        const bool heightMoves = mode == 2 || mode == 3;
        if (!widthMoves && !heightMoves) {
            qCWarning(qxCategory).noquote() << "Ignoring unsupported resizing mode" << mode;
            return;
        }
        if ((!widthMoves || dx == 0) && (!heightMoves || dy == 0))
            return;
        if (widthMoves)
            wanted.setWidth(clamp(current.width() + dx, minWidth, m_gripperScreenArea.width()));
        if (heightMoves)
            wanted.setHeight(clamp(current.height() + dy, minHeight, m_gripperScreenArea.height()));
        if (wanted == current)
            return;
    }
    m_gripperLastPoint = mousePosition;
    qCDebug(qxCategory).noquote() << "calls resize()";
    saveNewSize(wanted);
    resize(wanted);
}

void clsMainToolbarWindow::handleGripperMouseUp(SizeGripperTypes::_GripperType whichGripper, QPoint mousePosition)
{
    handleGripperMouseMove(whichGripper, mousePosition);
    m_resultsResizeMode = 0;
    m_quizResultsResizeMode = 0;
}

// ---- Display scaling

int clsMainToolbarWindow::getDisplayScalingFactorAndUpdateFontSize(int &s1, int &s2, int &s3, int &s4, int &s5, int &s6,
                                                                  int &s7, int &s8, int &s9, int &s10, int &s11,
                                                                  int &s12, int &s13)
{
    ToolbarDisplayScaling::Result result;
    result.factor = m_displayScalingFactor;
    std::copy(std::begin(m_fontSizes), std::end(m_fontSizes), result.sizes.begin());
    result.sizes[ToolbarDisplayScaling::HEADER_SIZE_NUMBER - 1] = m_smallFontSize;
    result.sizes[ToolbarDisplayScaling::VALUE_SIZE_NUMBER - 1] = m_largeFontSize;
    return ToolbarDisplayScaling::handOut(result, {&s1, &s2, &s3, &s4, &s5, &s6, &s7, &s8, &s9, &s10, &s11, &s12, &s13});
}

void clsMainToolbarWindow::updateDisplayScalingFactorAndFontSize()
{
    const ToolbarDisplayScaling::Result result =
        ToolbarDisplayScaling::forToolbarScreen(screen(), ToolbarDisplayScaling::CLASS_TOOLBAR_SIZE_8);
    m_displayScalingFactor = result.factor;
    std::copy(result.sizes.begin(), result.sizes.begin() + ToolbarDisplayScaling::HANDED_OUT_SIZE_COUNT,
              std::begin(m_fontSizes));
    m_smallFontSize = result.size(ToolbarDisplayScaling::HEADER_SIZE_NUMBER);
    m_largeFontSize = result.size(ToolbarDisplayScaling::VALUE_SIZE_NUMBER);
}

// ---- Initialisation

void clsMainToolbarWindow::connectGrippers(const QList<clsVellSizeGripper *> &grippers, bool wire)
{
    using T = clsMainToolbarWindow;
    for (clsVellSizeGripper *gripper : grippers) {
        if (!gripper)
            continue;
        if (wire) {
            connect(gripper, &clsVellSizeGripper::on_beginResizeDrag, this, &T::handleGripperMouseDown);
            connect(gripper, &clsVellSizeGripper::on_resizeDrag, this, &T::handleGripperMouseMove);
            connect(gripper, &clsVellSizeGripper::on_endResizeDrag, this, &T::handleGripperMouseUp);
        } else {
            disconnect(gripper, &clsVellSizeGripper::on_beginResizeDrag, this, &T::handleGripperMouseDown);
            disconnect(gripper, &clsVellSizeGripper::on_resizeDrag, this, &T::handleGripperMouseMove);
            disconnect(gripper, &clsVellSizeGripper::on_endResizeDrag, this, &T::handleGripperMouseUp);
        }
    }
}

void clsMainToolbarWindow::init()
{
    using T = clsMainToolbarWindow;
    m_resultsWindow = new clsResultsWindow(this, 0, nullptr, nullptr);
    clsResultsWindow *results = m_resultsWindow;
    connect(this, &T::on_changedQuestionData, results, &clsResultsWindow::handleChangedQuestionData);
    connect(this, &T::on_cancelChildActions, results, &clsResultsWindow::handleCancelledAction);
    connect(results, &clsResultsWindow::on_questionDeletionCompleted, this, &T::handleQuestionDeletionCompleted);
    connect(results, &clsResultsWindow::on_changedQuestionListVisibility, this, &T::handleQuestionListVisibilityChange);
    connect(results, &clsResultsWindow::on_changedAccordionResponseVisibility, this,
            &T::handleAccordionResponseVisibilityChange);
    connect(results, &clsResultsWindow::on_enterLeaveTargetGrading, this, &T::handleEnterLeaveTargetGrading);
    connect(results, &clsResultsWindow::on_showCompareWindow, this, &T::handleShowCompareWindow);
    connect(results, &clsResultsWindow::on_allQuestoinImagesDownloadedForResumedSession, this,
            &T::handleAllQuestoinImagesDownloadedForResumedSession);
    connect(results, &clsResultsWindow::on_questionImageDownloadedForQuestionFromPusherEvent, this,
            &T::handleQuestoinImageDownloadedForQuestionFromPusherEvent);
    connect(&m_targetSaveButton, &QPushButton::clicked, results, &clsResultsWindow::handleSaveTargetGrading);
    connect(&m_targetCancelButton, &QPushButton::clicked, results, &clsResultsWindow::handleCancelTargetGrading);

    clsResultContents *contents = results->resultContents();
    QList<clsVellSizeGripper *> grippers;
    for (int kind = 0; kind < 3; ++kind) {
        grippers << (contents ? contents->getGripper(kind) : nullptr)
                 << results->getResultsGripper(SizeGripperTypes::_GripperType(kind));
    }
    if (clsVellSizeGripper *leftRightGripper2 = grippers.at(1)) {
        qCDebug(qxCategory).noquote() << "init"
                                      << "leftRightGripper2->sizeHint()=" << leftRightGripper2->sizeHint();
        qCDebug(qxCategory).noquote() << "init"
                                      << "leftRightGripper2->size()=" << leftRightGripper2->size();
    }
    connectGrippers(grippers, true);
    results->hide();
    m_lastResultsWindowSize = QSize(RESULTS_WINDOW_DEFAULT_WIDTH, RESULTS_WINDOW_DEFAULT_HEIGHT);

    m_quizWithPreAuthoredResultsWindow = new clsQuizWithPreAuthoredResultsWindow(this, 0, nullptr);
    m_quizV2ResultsWindow = new clsQuizV2ResultsWindow(this, 0, nullptr);
    m_plainQuizResultsWindow = new clsQuizResultsWindow(this, 0, nullptr);
    m_quizWithPreAuthoredResultsWindow->hide();
    m_quizV2ResultsWindow->hide();
    m_plainQuizResultsWindow->hide();

    m_errorMask = new clsErrorMask(this);
    connect(m_errorMask, &clsErrorMask::on_suspensionCancelled, this, &T::handleNetworkOperationSuspensionCancelled);
    if (clsNetworkErrorManager::g_singleton)
        connect(clsNetworkErrorManager::g_singleton, &clsNetworkErrorManager::on_stateChange, this,
                &T::handleNetworkStateChange);

    m_rosterWindow = new clsRosterWindow(this);
    connect(m_rosterWindow, &clsRosterWindow::on_escapeKeyPressed, this, &T::handleEscapeKeyPressedOnRosterWindow);
    m_rosterWindow->hide();
    m_lastRosterWindowSize = QSize(ROSTER_WINDOW_MIN_WIDTH, ROSTER_WINDOW_MIN_HEIGHT);

    m_participantsWindow = new clsParticipantsWindow(this);
    connect(m_participantsWindow, &clsParticipantsWindow::on_escapeKeyPressed, this,
            &T::handleEscapeKeyPressedOnParticipantsWindow);
    m_participantsWindow->hide();

    // The roster window exists now: the queues hand attendance to it.
    launchWebSocketBinaryMessageParser();
    launchAnswerEventsParser();
    launchParticipantJoinedEventsParser();
    launchAttendanceEventsParser();

    initializeFocusFrame();
}

void clsMainToolbarWindow::wireQuizResultWindow(bool wire)
{
    using T = clsMainToolbarWindow;
    using Q = clsQuizResultsWindow;
    clsQuizResultsWindow *quiz = m_quizResultsWindow;
    if (wire) {
        connect(this, &T::on_changedQuestionData, quiz, &Q::handleChangedQuestionData);
        connect(this, &T::on_cancelChildActions, quiz, &Q::handleCancelledAction);
        connect(quiz, &Q::on_questionDeletionCompleted, this, &T::handleQuestionDeletionCompleted);
        connect(quiz, &Q::on_changedQuestionListVisibility, this, &T::handleQuestionListVisibilityChange);
        connect(quiz, &Q::on_enterLeaveTargetGrading, this, &T::handleEnterLeaveTargetGrading);
        connect(quiz, &Q::on_showCompareWindow, this, &T::handleShowCompareWindow);
        connect(&m_targetSaveButton, &QPushButton::clicked, quiz, &Q::handleSaveTargetGrading);
        connect(&m_targetCancelButton, &QPushButton::clicked, quiz, &Q::handleCancelTargetGrading);
    } else {
        disconnect(this, &T::on_changedQuestionData, quiz, &Q::handleChangedQuestionData);
        disconnect(this, &T::on_cancelChildActions, quiz, &Q::handleCancelledAction);
        disconnect(quiz, &Q::on_questionDeletionCompleted, this, &T::handleQuestionDeletionCompleted);
        disconnect(quiz, &Q::on_changedQuestionListVisibility, this, &T::handleQuestionListVisibilityChange);
        disconnect(quiz, &Q::on_enterLeaveTargetGrading, this, &T::handleEnterLeaveTargetGrading);
        disconnect(quiz, &Q::on_showCompareWindow, this, &T::handleShowCompareWindow);
        disconnect(&m_targetSaveButton, &QPushButton::clicked, quiz, &Q::handleSaveTargetGrading);
        disconnect(&m_targetCancelButton, &QPushButton::clicked, quiz, &Q::handleCancelTargetGrading);
    }
    QList<clsVellSizeGripper *> grippers;
    for (int kind = 0; kind < 3; ++kind) {
        const auto gripperKind = SizeGripperTypes::_GripperType(kind);
        grippers << qobject_cast<clsVellSizeGripper *>(quiz->getGripper(gripperKind))
                 << quiz->getResultsGripper(gripperKind);
    }
    connectGrippers(grippers, wire);
}

void clsMainToolbarWindow::initQuizResultWindow()
{
    clsQuizResultsWindow *previous = m_quizResultsWindow;
    m_quizResultsWindow = m_quizWithPreAuthoredResultsWindow;
    if (!m_quizResultsWindow)
        return;
    if (globalAccessibility && !previous && m_layout) {
        qCDebug(qxCategory).noquote() << "add m_quizResultsWindow into m_layout";
        m_layout->addWidget(m_quizResultsWindow);
    }
    // Connections are unique: a second call does not double them.
    wireQuizResultWindow(false);
    wireQuizResultWindow(true);
    m_quizResultsWindow->hide();
    m_lastQuizResultsWindowSize = QSize(RESULTS_WINDOW_DEFAULT_WIDTH, RESULTS_WINDOW_DEFAULT_HEIGHT);
}

void clsMainToolbarWindow::cleanUpQuizResultWindow()
{
    if (!m_quizResultsWindow)
        return;
    wireQuizResultWindow(false);
    m_quizResultsWindow->hide();
}

void clsMainToolbarWindow::cleanUp() {}

// ---- Screen capture

void clsMainToolbarWindow::pushCaptureChoice()
{
    m_captureSource->setAskAtPollStart(m_showScreenShotSelectionDialogPollStart);
    m_captureSource->setShowIndicator(m_showScreenCaptureIndicator);
    m_captureSource->setSelectedScreen(m_selectedCaptureScreen);
    m_captureSource->setSelectedWindowId(quint32(m_selectedCaptureWindowId));
}

void clsMainToolbarWindow::pullCaptureChoice()
{
    m_showScreenShotSelectionDialogPollStart = m_captureSource->askAtPollStart();
    m_showScreenCaptureIndicator = m_captureSource->showIndicator();
    m_selectedCaptureScreen = m_captureSource->selectedScreen();
    m_selectedCaptureWindowId = m_captureSource->selectedWindowId();
}

clsUPixmap clsMainToolbarWindow::dequeuePixmap()
{
    if (!m_pollScreenShotQueue) {
        qCCritical(qxCategory).noquote() << "dequeuePixmap() with no screenshots";
        return clsUPixmap();
    }
    return m_pollScreenShotQueue->deQueue();
}

void clsMainToolbarWindow::handleTriggerScreenCaptureWarning()
{
    QPixmap discarded;
    if (m_screenshot)
        m_screenshot->takeScreenshot(this, discarded);
}

QString clsMainToolbarWindow::captureCurrentScreen(bool isQuizzing)
{
    pushCaptureChoice();
    return m_captureSequence->start(isQuizzing);
}

void clsMainToolbarWindow::handlePreScreenCapture(bool isQuizzing)
{
    m_captureSequence->preCapture(isQuizzing);
}

void clsMainToolbarWindow::handleScreenCapture(bool isQuizzing)
{
    m_isQuizzingCapture = isQuizzing;
    m_captureSequence->capture(isQuizzing);
}

void clsMainToolbarWindow::handleScreenCaptureAgain()
{
    m_captureSequence->captureAgain();
}

void clsMainToolbarWindow::handlePostScreenCapture(bool isQuizzing)
{
    m_captureSequence->postCapture(isQuizzing);
}

int clsMainToolbarWindow::dumpCapturedScreens()
{
    return ToolbarCaptureSequence::dumpCapturedScreens(m_pollScreenShotQueue);
}

void clsMainToolbarWindow::resetQuestionData()
{
    for (clsQuestionResults *question : std::as_const(m_questions))
        question->deleteLater();
    m_questions.clear();
    m_resumedClassQuestions.clear();
    m_currentQuestionNumber = 0;
    if (m_resultsWindow)
        m_resultsWindow->handleQuestionListReset();
    if (m_compareWindow)
        m_compareWindow->handleQuestionListReset();
    resetQuizQuestionDataOnly();
}

void clsMainToolbarWindow::resetQuizQuestionDataOnly()
{
    for (clsQuestionResults *question : std::as_const(m_quizQuestions))
        question->deleteLater();
    m_quizQuestions.clear();
    m_quizQuestionIndex = 0;
    if (m_quizResultsWindow)
        m_quizResultsWindow->handleQuestionListReset();
}

void clsMainToolbarWindow::setPreAuthoredQuizActivityId(QString activityId)
{
    if (m_courseSession)
        m_courseSession->setPreAuthoredQuizActivityId(activityId);
}

void clsMainToolbarWindow::showScreenShotIndicatorDlg(QPixmap const &picture)
{
    pushCaptureChoice();
    m_captureIndicator->show(picture, m_mainWindow && m_mainWindow->getV2ScreenCaptureFeatureFlag());
}

void clsMainToolbarWindow::handleContinueShowScreenShotIndicatorDlg()
{
    pushCaptureChoice();
    m_captureIndicator->continueAfterFlash();
}

void clsMainToolbarWindow::showScreenShotSelectionDlg()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    pushCaptureChoice();
    m_captureSource->runChooser();
    pullCaptureChoice();
}

bool clsMainToolbarWindow::multipleOptionsAvailableForScreenShot()
{
    return m_captureSource->multipleOptionsAvailable();
}

bool clsMainToolbarWindow::isSelectedAppWindowClosed()
{
    pushCaptureChoice();
    return m_captureSource->isSelectedWindowClosed();
}

void clsMainToolbarWindow::resetScreenShotSelections()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    m_captureSource->reset();
    pullCaptureChoice();
}

void clsMainToolbarWindow::scaleScreenShotToMinimumWidth(QPixmap &picture)
{
    ToolbarCaptureSequence::scaleToMinimumWidth(picture, APP_SCREENSHOT_MIN_WIDTH);
}
