#include "ui/toolbar/MainToolbarBase.h"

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
#include "ui/toolbar/clsTopmostCustomTooltipWindow.h"
#include "ui/customcontrols/clsErrorMask.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCountdownWidget.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/customcontrols/clsVellSizeGripper.h"
#include "ui/customcontrols/clsVellSvgButtonToolbar.h"
#include "ui/dialogs/dlgErrorRetryOnTopStartPoll.h"
#include "ui/dialogs/dlgFatalError.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/participants/clsParticipantsWindow.h"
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
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "util/AnswerBody.h"
#include "util/ConfidenceRatingSummaryBody.h"
#include "util/clsLoggerLoggly.h"
#include "util/clsNetworkErrorManager.h"
#include "util/clsScreenShotQueue.h"
#include "util/clsUPixmap.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Both toolbars animate their expansion at this rate.
constexpr int kShellAnimationFramesPerSecond = 25;
constexpr int kShellMsPerSecond = 1000;

} // namespace

const QString MainToolbarBase::TEXT_TARGET_SAVE = QStringLiteral("Save");
const QString MainToolbarBase::TEXT_TARGET_CANCEL = QStringLiteral("Cancel");
const QString MainToolbarBase::STYLE_TARGET_LABEL = QStringLiteral(
    "QLabel { font-family: Montserrat; font-size: 17pt; font-weight: 500; color: #030d1a; text-align: center; }");
const QString MainToolbarBase::STYLE_TARGET_SAVE = QStringLiteral(
    "QPushButton { font-family: 'Open Sans'; font-size: 11px; font-weight: 600; background-color: #2e66ba; "
    "text-align: center; cursor: pointer; transition: all 0.1s ease-out; line-height: 14px; height: 27px; "
    "color: white; border-radius: 6px; border:1px solid #0C4691; border-bottom-width:3px;}"
    "QPushButton:hover, QPushButton:focus { background: #001A4B; border:1px solid #001A4B; "
    "border-bottom-width:3px;}");
const QString MainToolbarBase::STYLE_TARGET_CANCEL = QStringLiteral(
    "QPushButton { font-family: 'Open Sans'; font-size: 11px; background-color: white; color: #1565C0; "
    "border: none; }");
const QString MainToolbarBase::SETTINGS_MENU_KEY_ANONYMOUS = QStringLiteral("anonymous");
const QString MainToolbarBase::SETTINGS_MENU_VALUE_ON = QStringLiteral("ON");
const QString MainToolbarBase::SETTINGS_MENU_VALUE_OFF = QStringLiteral("OFF");
const QString MainToolbarBase::SETTINGS_MENU_KEY_COUNTDOWN = QStringLiteral("countdown");
const QString MainToolbarBase::SETTINGS_MENU_KEY_CAPTURE_SCREEN = QStringLiteral("captureScreen");
const QString MainToolbarBase::SETTINGS_MENU_KEY_MANAGE_SCREEN_CAPTURES = QStringLiteral("manageScreenCaptures");
const QString MainToolbarBase::SETTINGS_MENU_KEY_SELECT_SCREEN = QStringLiteral("selectScreen");
const QString MainToolbarBase::SETTINGS_MENU_KEY_CONFIDENCE = QStringLiteral("confidence");
const QString MainToolbarBase::SETTINGS_MENU_NAME_CAPTURE_SCREEN = QStringLiteral("Capture Screen");
const QString MainToolbarBase::SETTINGS_MENU_NAME_MANAGE_SCREEN_CAPTURES = QStringLiteral("Manage Screen Captures");
const QString MainToolbarBase::SETTINGS_MENU_NAME_SELECT_SCREEN = QStringLiteral("Select Screen");
const QString MainToolbarBase::POLLING_LABEL_HEADER_STYLE_FORMAT =
    QStringLiteral("<span style='font-family:\"Open Sans\"; font-size:%1px;'>%2</span>");
const QString MainToolbarBase::POLLING_LABEL_STYLE_FORMAT =
    QStringLiteral("<span style='font-family:\"Open Sans\"; font-weight: 500; font-size:%1pt;'>%2</span>");
const QString MainToolbarBase::TT_OPEN_RESULTS = QStringLiteral("Open Results Panel");
const QString MainToolbarBase::TT_CLOSE_RESULTS = QStringLiteral("Close Results Panel");
const QString MainToolbarBase::TT_OPEN_ROSTER = QStringLiteral("Open Roster");
const QString MainToolbarBase::TT_CLOSE_ROSTER = QStringLiteral("Close Roster");
const QString MainToolbarBase::TT_OPEN_STUDENT_LIST = QStringLiteral("Open Student List");
const QString MainToolbarBase::TT_CLOSE_STUDENT_LIST = QStringLiteral("Close Student List");
const QString MainToolbarBase::TT_LOCATION_ON = QStringLiteral("Turn off location requirement");
const QString MainToolbarBase::TT_LOCATION_OFF = QStringLiteral("Turn on location requirement");
const QString MainToolbarBase::InstructorRemoteJsonKey = QStringLiteral("instructorRemote");
const QString MainToolbarBase::EnableKeyboardShortcutsJsonKey = QStringLiteral("enableKeyboardShortcuts");
const QString MainToolbarBase::WELCOME_MSG_QUIZZING = QStringLiteral("QUIZZING");

// What the capture sequence asks of the toolbar.
class MainToolbarBase::ShellCaptureHost : public IToolbarCaptureHost
{
public:
    explicit ShellCaptureHost(MainToolbarBase *toolbar) : m_toolbar(toolbar) {}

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
    void captureKindChanged(bool isQuizzing) override
    {
        m_toolbar->m_isQuizzingCapture = isQuizzing;
        m_toolbar->m_isQuizzing = isQuizzing;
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
        MainToolbarBase *t = m_toolbar;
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
    MainToolbarBase *m_toolbar;
};


void MainToolbarBase::setShellOptions(const ShellOptions &options)
{
    m_windowShape = ToolbarWindowShape(options.shape);
    m_displayScalingSize8 = options.displayScalingSize8;
    m_rosterDefaultSize = options.rosterDefaultSize;
    m_grippersOffInAccessibility = options.grippersOffInAccessibility;
    m_quizResultsInAccessibleLayout = options.quizResultsInAccessibleLayout;
}

void MainToolbarBase::colourAccessibleWindow()
{
    if (!globalAccessibility)
        return;
    const QColor colour =
        m_themeManager->getTheme(QStringLiteral("default"))->getColor(QStringLiteral("toolbar/polling/background"));
    qCDebug(qxCategory).noquote() << "set background-color to " << colour;
    const QString style =
        QStringLiteral("background-color: rgb(%1, %2, %3);").arg(colour.red()).arg(colour.green()).arg(colour.blue());
    setStyleSheet(QStringLiteral("#%1 { %2 }").arg(objectName(), style));
    m_pollingBackgroundColor = colour;
    if (m_svgButtonWindow)
        m_svgButtonWindow->setStyleSheet(style);
}

void MainToolbarBase::releaseCaptureObjects()
{
    // The capture windows have no parent; the sequence and indicator go
    // before the host they call.
    for (QWidget *window : {static_cast<QWidget *>(m_selectCapture), static_cast<QWidget *>(m_screenFlashWindow),
                            static_cast<QWidget *>(m_screenCaptureIndicatorWindow)}) {
        if (window)
            window->deleteLater();
    }
    delete m_captureSequence;
    m_captureSequence = nullptr;
    delete m_captureIndicator;
    m_captureIndicator = nullptr;
    delete m_captureHost;
    m_captureHost = nullptr;
    m_selectCapture = nullptr;
    m_screenFlash = m_screenCaptureIndicator = nullptr;
    m_screenFlashWindow = nullptr;
    m_screenCaptureIndicatorWindow = nullptr;
    delete m_pollScreenShotQueue;
    m_pollScreenShotQueue = nullptr;
    delete m_quizScreenShotQueue;
    m_quizScreenShotQueue = nullptr;
}

void MainToolbarBase::setUpShell(const ShellOptions &options)
{
    setShellOptions(options);
    setUpWindowFrame();
    resetOpenRetryDelay();
    qRegisterMetaType<AnswerBody>("AnswerBody");
    qRegisterMetaType<ConfidenceRatingSummaryBody>("ConfidenceRatingSummaryBody");
    qRegisterMetaType<QMap<QString, int>>("QMap<QString,int>");
    qRegisterMetaType<QMap<QString, unsigned int>>("QMap<QString,unsigned int>");
    m_fatalErrorDialog = new dlgFatalError();
    connect(m_fatalErrorDialog, &dlgFatalError::on_fatalErrorDialogDismissed, this,
            &MainToolbarBase::handleExitActionConfirmed);
}

void MainToolbarBase::finishShellSetUp()
{
    m_themeManager = new clsVellThemeManager(this);
    connect(m_themeManager, &clsVellThemeManager::on_themeChanged, this, &MainToolbarBase::handleThemeChange);
    colourAccessibleWindow();
    m_themeName = m_themeManager->getCurrentName();
    setUpTargetControls();
    if (!globalAccessibility) {
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
    }
    m_expanded = true;
    updateDisplayScalingFactorAndFontSize();

    m_useAnimation = true;
    m_animationState = 0;
    m_animationFramesPerSecond = kShellAnimationFramesPerSecond;
    m_animationTimer = new QTimer(this);
    connect(m_animationTimer, &QTimer::timeout, this, &MainToolbarBase::onAnimationFrame);
    m_animationTimer->start(kShellMsPerSecond / m_animationFramesPerSecond);

    connect(this, &IMainToolbarWindow::emitButtonClicked, this, &MainToolbarBase::handleMainButtonClicked);
    setAttribute(Qt::WA_MouseTracking);
    m_mouseTracker = new clsMouseTracker();
    connect(m_mouseTracker, &clsMouseTracker::emitCursorUpdate, this, &MainToolbarBase::onGlobalCursor);
    m_mouseTracker->start(QThread::InheritPriority);
    m_pollScreenShotQueue = new clsScreenShotQueue();
    m_quizScreenShotQueue = new clsScreenShotQueue();
    connectControllerAndApplication();

    setWindowTitle(tr("Quorix Duruv Main Toolbar"));
    createCaptureObjects();
}

void MainToolbarBase::setUpWindowFrame()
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

void MainToolbarBase::setUpTargetControls()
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

void MainToolbarBase::connectControllerAndApplication()
{
    auto *app = qGuiApp;
    connect(app, &QGuiApplication::applicationStateChanged, this, &MainToolbarBase::handleApplicationStateChange);
    connect(app, &QGuiApplication::screenAdded, this, &MainToolbarBase::handleApplicationScreenAdded);
    connect(app, &QGuiApplication::screenRemoved, this, &MainToolbarBase::handleApplicationScreenRemoved);
    connect(app, &QGuiApplication::primaryScreenChanged, this,
            &MainToolbarBase::handleApplicationPrimaryScreenChange);
    if (MainWindow::g_singleton) {
        connect(MainWindow::g_singleton, &MainWindow::on_systemWake, this, &MainToolbarBase::handleSystemWake);
        connect(MainWindow::g_singleton, &MainWindow::on_systemSleep, this, &MainToolbarBase::handleSystemSleep);
    }
    createRetryCommands();
    connect(this, &MainToolbarBase::on_UIRetryDialog, this, &MainToolbarBase::handleUIRetryDialog,
            Qt::QueuedConnection);

    if (!globalAccessibility) {
        qCDebug(qxCategory).noquote() << "Running OSX platform init for NSPanel";
        PMNotifier::getInstance()->platformInitToolbar(winId());
    }
    qCDebug(qxCategory).noquote() << "Connecting event for active space changed";
    connect(PMNotifier::getInstance(), &PMNotifier::on_activeSpaceDidChange, this,
            &MainToolbarBase::handleWorkspaceActiveSpaceDidChange);

    if (Controller *controller = m_controller) {
        using T = MainToolbarBase;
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
        connect(this, shown, this, &MainToolbarBase::handleLowerWindowShown);
    for (auto hidden : {&IMainToolbarWindow::on_resultsWindowHidden, &IMainToolbarWindow::on_quizResultsWindowHidden,
                        &IMainToolbarWindow::on_rosterWindowHidden, &IMainToolbarWindow::on_participantsWindowHidden})
        connect(this, hidden, this, &MainToolbarBase::handleLowerWindowHidden);
    connect(this, &MainToolbarBase::emitToolbarExpanded, this,
            &MainToolbarBase::handleToolbarExpansionEmitted);
    connect(this, &MainToolbarBase::on_toolbarScreenChanged, this, &MainToolbarBase::handleScreenChange);
    connect(this, &MainToolbarBase::on_reactionsSubscriptionSucceeded, this,
            &MainToolbarBase::handleReactionsSubscriptionSucceeded);
}

void MainToolbarBase::createCaptureObjects()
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
    m_captureHost = new ShellCaptureHost(this);
    m_captureSequence =
        new ToolbarCaptureSequence(m_captureHost, m_screenshot, m_pollScreenShotQueue, m_captureSource.get(), this);
    m_captureIndicator = new ToolbarCaptureIndicator(this, m_screenCaptureIndicatorWindow, m_screenFlashWindow,
                                                     m_captureSource.get(), this);
    connect(m_captureIndicator, &ToolbarCaptureIndicator::flashDone, this,
            &MainToolbarBase::handleContinueShowScreenShotIndicatorDlg);
}

CaptureQuestionSettings MainToolbarBase::currentQuestionSettings() const
{
    CaptureQuestionSettings settings;
    settings.number = m_currentQuestionNumber;
    settings.name = m_nextQuestionName;
    settings.anonymous = m_pollAnonymous;
    settings.confidence = m_pollConfidence;
    settings.type = m_pollQuestionType;
    return settings;
}

bool MainToolbarBase::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ScreenChangeInternal)
        qCDebug(qxCategory).noquote() << "QEvent::ScreenChangeInternal";
    return QDialog::eventFilter(watched, event);
}

void MainToolbarBase::keyPressEvent(QKeyEvent *event)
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

QSize MainToolbarBase::sizeHint() const
{
    return m_expanded ? QSize(m_mainToolsWidth + 60, 60) : QSize(60, 60);
}

ToolbarWindowShape::State MainToolbarBase::windowShapeState()
{
    ToolbarWindowShape::State state;
    state.mode = m_displayMode;
    state.lower = ToolbarWindowShape::attachedLowerWindow(m_resultsVisible, m_quizResultsVisible, m_rosterVisible,
                                                          m_participantsVisible);
    state.pollingToolsWidth = m_pollingToolsWidth;
    state.attendance = attendanceStrip();
    state.targetLabelWidth = m_targetLabel.width();
    state.mainToolsWidth = m_mainToolsWidth;
    return state;
}

ToolbarWindowShape::Widgets MainToolbarBase::windowShapeWidgets()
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

void MainToolbarBase::applyWindowShape(QSize size, bool accessibleResize)
{
    if (accessibleResize) {
        ToolbarWindowShape::apply(m_windowShape.accessibleLayout(size, windowShapeState()), windowShapeWidgets());
        return;
    }
    const ToolbarWindowShape::State state = windowShapeState();
    const ToolbarWindowShape::Layout layout = m_windowShape.layout(size, state);
    if (globalAccessibility)
        qCDebug(qxCategory).noquote() << "do not call setMask if globalAccessibility as ON";
    else
        setMask(m_windowShape.paintedMask(layout, state));
    if (layout.handleOnly)
        return;
    m_windowPath = layout.outline;
    ToolbarWindowShape::apply(layout, windowShapeWidgets());
}

void MainToolbarBase::resizeEvent(QResizeEvent *event)
{
    const QSize size = event->size();
    qCDebug(qxCategory).noquote() << "resizeEvent" << "pVarEventPtr->size()" << size;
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

void MainToolbarBase::paintEvent(QPaintEvent *event)
{
    if (!ToolbarWindowShape::shouldPaint(isVisible(), globalAccessibility, event->region()))
        return;
    QPainter painter(this);
    if (!globalAccessibility) {
        // Nothing fills the window before this paint: what it leaves
        // unpainted would keep an earlier row's pixels.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(event->rect(), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    painter.setRenderHint(QPainter::Antialiasing);

    ToolbarWindowShape::PaintState state;
    state.mode = m_displayMode;
    state.expanded = m_expanded;
    state.animationState = m_animationState;
    state.savedDisplayMode = m_savedDisplayMode;
    state.accessibility = globalAccessibility;
    state.width = width();
    state.mainToolsWidth = m_mainToolsWidth;
    state.attendance = attendanceStrip();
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
        for (const ThemedMainButton &main : themedMainButtons()) {
            if (main.button)
                main.button->paintSeparatorAndAnimator(p);
        }
    });
}

void MainToolbarBase::drawDivider(QPainter &painter, int x, int y)
{
    ToolbarWindowShape::drawDivider(painter, x, y);
}

void MainToolbarBase::closeEvent(QCloseEvent *event)
{
    qCDebug(qxCategory).noquote() << "closeEvent" << "entered";
    if (!closeNeedsPrompt()) {
        event->accept();
        qCDebug(qxCategory).noquote() << "closeEvent" << "ended with accept()";
        return;
    }
    if (globalAccessibility) {
        qCDebug(qxCategory).noquote() << "globalAccessibility as ON - back to main toolbar mode if not";
        if (!m_expanded)
            handleMainDuruvButtonClick(false, true);
        handleActionButton(QStringLiteral("close"));
    }
    hideAllWindowsOnDialogOpen();
    if (runClosePrompt()) {
        qCDebug(qxCategory).noquote() << "closeEvent" << "dlgConfirm returned yes";
        event->accept();
        qCDebug(qxCategory).noquote() << "closeEvent" << "ended with accept()";
        return;
    }
    restoreAllWindowsOnDialogClose();
    event->ignore();
    qCDebug(qxCategory).noquote() << "closeEvent" << "ended with ignore()";
}

void MainToolbarBase::onSetUserId(QString pVarUserId)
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

void MainToolbarBase::cleanUpGroups()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    if (!m_groupsModal)
        return;
    qCDebug(qxCategory).noquote() << "m_groupsModal is not Q_NULLPTR";
    m_groupsModal->deleteLater();
    m_groupsModal = nullptr;
}

void MainToolbarBase::cleanUpEventsQr()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    if (!m_eventsQrModal)
        return;
    qCDebug(qxCategory).noquote() << "m_eventsQrModal is not Q_NULLPTR";
    m_eventsQrModal->deleteLater();
    m_eventsQrModal = nullptr;
}

// ---- Theme

void MainToolbarBase::handleThemeChange(clsVellTheme *newTheme)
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

void MainToolbarBase::applyTheme(clsVellTheme *theme)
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

    const QList<ThemedMainButton> mainButtons = themedMainButtons();
    for (const ThemedMainButton &main : mainButtons) {
        if (!main.button)
            continue;
        main.button->setEnabledImageSource(theme->getResource(main.enabledKey));
        main.button->setDisabledImageSource(theme->getResource(main.disabledKey));
        main.button->m_hoverBackgroundColor = QColor(0, 0, 0, 0);
    }
    if (!mainButtons.isEmpty() && mainButtons.last().button)
        mainButtons.last().button->setRolloverCustomImage(QString());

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
    // The running poll's labels: the "Poll" header, the "Responses" header
    // and the count, in the order the layout built them.
    for (int i = 0; i < m_pollingActiveLabels.size(); ++i) {
        QLabel *label = m_pollingActiveLabels.at(i);
        if (!label)
            continue;
        if (i == 1) {
            // Only the first occurrence: the header names the word once.
            const QString from = anonymousOn ? QStringLiteral("Responses") : QStringLiteral("Anonymous");
            const QString to = anonymousOn ? QStringLiteral("Anonymous") : QStringLiteral("Responses");
            QString text = label->text();
            const int at = text.indexOf(from);
            if (at >= 0)
                label->setText(text.replace(at, from.size(), to));
        }
        label->setStyleSheet(i == 2 ? valueStyle : headerStyle);
        label->update();
    }
    update();
}

void MainToolbarBase::modifyActionButton(QString section, QString name, clsVellTheme *theme, QString normalKey,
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

void MainToolbarBase::handleGripperMouseDown(SizeGripperTypes::_GripperType whichGripper)
{
    if (m_grippersOffInAccessibility && globalAccessibility) {
        qCDebug(qxCategory).noquote() << "handleGripperMouseDown" << "ignored in accessibility mode";
        return;
    }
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

void MainToolbarBase::handleGripperMouseMove(SizeGripperTypes::_GripperType, QPoint mousePosition)
{
    if (m_grippersOffInAccessibility && globalAccessibility)
        return;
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

void MainToolbarBase::handleGripperMouseUp(SizeGripperTypes::_GripperType whichGripper, QPoint mousePosition)
{
    if (m_grippersOffInAccessibility && globalAccessibility)
        return;
    handleGripperMouseMove(whichGripper, mousePosition);
    m_resultsResizeMode = 0;
    m_quizResultsResizeMode = 0;
}

// ---- Display scaling

int MainToolbarBase::getDisplayScalingFactorAndUpdateFontSize(int &s1, int &s2, int &s3, int &s4, int &s5, int &s6,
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

void MainToolbarBase::updateDisplayScalingFactorAndFontSize()
{
    const ToolbarDisplayScaling::Result result =
        ToolbarDisplayScaling::forToolbarScreen(screen(), m_displayScalingSize8);
    m_displayScalingFactor = result.factor;
    std::copy(result.sizes.begin(), result.sizes.begin() + ToolbarDisplayScaling::HANDED_OUT_SIZE_COUNT,
              std::begin(m_fontSizes));
    m_smallFontSize = result.size(ToolbarDisplayScaling::HEADER_SIZE_NUMBER);
    m_largeFontSize = result.size(ToolbarDisplayScaling::VALUE_SIZE_NUMBER);
}

// ---- Initialisation

void MainToolbarBase::connectGrippers(const QList<clsVellSizeGripper *> &grippers, bool wire)
{
    using T = MainToolbarBase;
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

void MainToolbarBase::init()
{
    using T = MainToolbarBase;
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
    connectResultsWindowExtras(results);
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
    if (m_grippersOffInAccessibility && globalAccessibility) {
        for (clsVellSizeGripper *gripper : std::as_const(grippers)) {
            if (gripper)
                gripper->setEnabled(false);
        }
    }
    results->hide();
    m_lastResultsWindowSize = QSize(RESULTS_WINDOW_DEFAULT_WIDTH, RESULTS_WINDOW_DEFAULT_HEIGHT);

    // The quiz results window is built when it first becomes current
    // (initQuizResultWindow); the V2 and plain ones are never shown.

    m_errorMask = new clsErrorMask(this);
    connect(m_errorMask, &clsErrorMask::on_suspensionCancelled, this, &T::handleNetworkOperationSuspensionCancelled);
    if (clsNetworkErrorManager::g_singleton)
        connect(clsNetworkErrorManager::g_singleton, &clsNetworkErrorManager::on_stateChange, this,
                &T::handleNetworkStateChange);

    m_rosterWindow = new clsRosterWindow(this);
    connect(m_rosterWindow, &clsRosterWindow::on_escapeKeyPressed, this, &T::handleEscapeKeyPressedOnRosterWindow);
    m_rosterWindow->hide();
    m_lastRosterWindowSize = m_rosterDefaultSize;

    m_participantsWindow = new clsParticipantsWindow(this);
    connect(m_participantsWindow, &clsParticipantsWindow::on_escapeKeyPressed, this,
            &T::handleEscapeKeyPressedOnParticipantsWindow);
    m_participantsWindow->hide();

    // The roster window exists now: the queues hand attendance to it.
    buildLiveEventPipelines();
    launchWebSocketBinaryMessageParser();
    launchAnswerEventsParser();
    launchParticipantJoinedEventsParser();
    launchAttendanceEventsParser();

    finishInit();
}

void MainToolbarBase::wireQuizResultWindow(bool wire)
{
    using T = MainToolbarBase;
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

void MainToolbarBase::initQuizResultWindow()
{
    clsQuizResultsWindow *previous = m_quizResultsWindow;
    if (!m_quizWithPreAuthoredResultsWindow)
        m_quizWithPreAuthoredResultsWindow = new clsQuizWithPreAuthoredResultsWindow(this, 0, nullptr);
    m_quizResultsWindow = m_quizWithPreAuthoredResultsWindow;
    if (!m_quizResultsWindow)
        return;
    if (m_quizResultsInAccessibleLayout && globalAccessibility && !previous && m_layout) {
        qCDebug(qxCategory).noquote() << "add m_quizResultsWindow into m_layout";
        m_layout->addWidget(m_quizResultsWindow);
    }
    // Connections are unique: a second call does not double them.
    wireQuizResultWindow(false);
    wireQuizResultWindow(true);
    m_quizResultsWindow->hide();
    m_lastQuizResultsWindowSize = QSize(RESULTS_WINDOW_DEFAULT_WIDTH, RESULTS_WINDOW_DEFAULT_HEIGHT);
}

void MainToolbarBase::cleanUpQuizResultWindow()
{
    if (!m_quizResultsWindow)
        return;
    wireQuizResultWindow(false);
    m_quizResultsWindow->hide();
}

void MainToolbarBase::cleanUp() {}

// ---- Screen capture

void MainToolbarBase::pushCaptureChoice()
{
    m_captureSource->setAskAtPollStart(m_showScreenShotSelectionDialogPollStart);
    m_captureSource->setShowIndicator(m_showScreenCaptureIndicator);
    m_captureSource->setSelectedScreen(m_selectedCaptureScreen);
    m_captureSource->setSelectedWindowId(quint32(m_selectedCaptureWindowId));
}

void MainToolbarBase::pullCaptureChoice()
{
    m_showScreenShotSelectionDialogPollStart = m_captureSource->askAtPollStart();
    m_showScreenCaptureIndicator = m_captureSource->showIndicator();
    m_selectedCaptureScreen = m_captureSource->selectedScreen();
    m_selectedCaptureWindowId = m_captureSource->selectedWindowId();
}

clsUPixmap MainToolbarBase::dequeuePixmap()
{
    if (!m_pollScreenShotQueue) {
        qCCritical(qxCategory).noquote() << "dequeuePixmap() with no screenshots";
        return clsUPixmap();
    }
    return m_pollScreenShotQueue->deQueue();
}

void MainToolbarBase::handleTriggerScreenCaptureWarning()
{
    QPixmap discarded;
    if (m_screenshot)
        m_screenshot->takeScreenshot(this, discarded);
}

QString MainToolbarBase::captureCurrentScreen(bool isQuizzing)
{
    pushCaptureChoice();
    return m_captureSequence->start(isQuizzing);
}

void MainToolbarBase::handlePreScreenCapture(bool isQuizzing)
{
    m_captureSequence->preCapture(isQuizzing);
}

void MainToolbarBase::handleScreenCapture(bool isQuizzing)
{
    m_captureSequence->capture(isQuizzing);
}

void MainToolbarBase::handleScreenCaptureAgain()
{
    m_captureSequence->captureAgain();
}

void MainToolbarBase::handlePostScreenCapture(bool isQuizzing)
{
    m_captureSequence->postCapture(isQuizzing);
}

int MainToolbarBase::dumpCapturedScreens()
{
    return ToolbarCaptureSequence::dumpCapturedScreens(m_pollScreenShotQueue);
}

void MainToolbarBase::resetQuestionData()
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

void MainToolbarBase::resetQuizQuestionDataOnly()
{
    for (clsQuestionResults *question : std::as_const(m_quizQuestions))
        question->deleteLater();
    m_quizQuestions.clear();
    m_quizQuestionIndex = 0;
    if (m_quizResultsWindow)
        m_quizResultsWindow->handleQuestionListReset();
}

void MainToolbarBase::setPreAuthoredQuizActivityId(QString activityId)
{
    if (m_courseSession)
        m_courseSession->setPreAuthoredQuizActivityId(activityId);
}

void MainToolbarBase::showScreenShotIndicatorDlg(QPixmap const &picture)
{
    pushCaptureChoice();
    m_captureIndicator->show(picture, m_mainWindow && m_mainWindow->getV2ScreenCaptureFeatureFlag());
}

void MainToolbarBase::handleContinueShowScreenShotIndicatorDlg()
{
    pushCaptureChoice();
    m_captureIndicator->continueAfterFlash();
}

void MainToolbarBase::showScreenShotSelectionDlg()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    pushCaptureChoice();
    m_captureSource->runChooser();
    pullCaptureChoice();
}

bool MainToolbarBase::multipleOptionsAvailableForScreenShot()
{
    return m_captureSource->multipleOptionsAvailable();
}

bool MainToolbarBase::isSelectedAppWindowClosed()
{
    pushCaptureChoice();
    return m_captureSource->isSelectedWindowClosed();
}

void MainToolbarBase::resetScreenShotSelections()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    m_captureSource->reset();
    pullCaptureChoice();
}

void MainToolbarBase::scaleScreenShotToMinimumWidth(QPixmap &picture)
{
    ToolbarCaptureSequence::scaleToMinimumWidth(picture, APP_SCREENSHOT_MIN_WIDTH);
}

void MainToolbarBase::releaseSharedToolbarWidgets(clsMainToolbarSvgButton **mainButtons, int mainButtonCount)
{
    if (m_mainButton) {
        QMetaObject::invokeMethod(m_mainButton, "handleKillTooltip");
        m_mainButton->deleteLater();
        m_mainButton = nullptr;
    }
    for (int i = 0; i < mainButtonCount; ++i) {
        clsMainToolbarSvgButton *&button = mainButtons[i];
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
        m_mouseTracker->quit();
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
}

void MainToolbarBase::releaseSharedMenusAndDialogs()
{
    for (QObject **owned : {reinterpret_cast<QObject **>(&m_settingsMenu), reinterpret_cast<QObject **>(&m_mainMoreMenu),
                            reinterpret_cast<QObject **>(&m_themeManager)}) {
        if (*owned)
            (*owned)->deleteLater();
        *owned = nullptr;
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
    handleDestroyCompareWindow();
}

void MainToolbarBase::tearDownToolbar(const Teardown &own)
{
    stopCallersBeforeTeardown();
    QList<QTimer **> timers = own.ownTimers;
    timers << &m_animationTimer;
    for (QTimer **timer : std::as_const(timers)) {
        if (*timer) {
            (*timer)->stop();
            (*timer)->deleteLater();
            *timer = nullptr;
        }
    }
    if (m_classInfo) {
        disconnect(m_classInfo, nullptr, this, nullptr);
        if (m_mainWindow)
            disconnect(m_classInfo, &clsVellClassInfo::on_receivedUserProfile, m_mainWindow,
                       &MainWindow::handleUpdatedUserProfile);
        if (m_resultsWindow)
            disconnect(m_classInfo, &clsVellClassInfo::on_receivedExcludedWords, m_resultsWindow,
                       &clsResultsWindow::handleExcludedWordMapUpdate);
    }

    releaseSharedToolbarWidgets(own.mainButtons, own.mainButtonCount);
    m_pollHeaderLabel = nullptr;
    m_responsesLabel = nullptr;
    for (QList<QWidget *> *row : {&m_pollingRowWidgets, &m_quizzingRowWidgets}) {
        for (QWidget *widget : std::as_const(*row)) {
            if (widget)
                widget->deleteLater();
        }
        row->clear();
    }
    for (QLabel *label : std::as_const(m_attendanceLabels)) {
        if (label)
            label->deleteLater();
    }
    m_attendanceLabels.clear();
    for (clsAnimator **animator : {&m_mainButtonAnimator, &m_pollingButtonAnimator, &m_quizzingButtonAnimator,
                                   &m_locationButtonAnimator, &m_bluetoothButtonAnimator}) {
        if (*animator)
            (*animator)->deleteLater();
        *animator = nullptr;
    }
    releaseSharedMenusAndDialogs();
    if (m_resultsWindow) {
        m_resultsWindow->deleteLater();
        m_resultsWindow = nullptr;
    }
    if (own.releaseOwn)
        own.releaseOwn();
    closeAndForget(m_groupsModal);
    releaseCaptureObjects();
}
