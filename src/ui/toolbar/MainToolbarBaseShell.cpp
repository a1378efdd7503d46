#include "ui/toolbar/MainToolbarBase.h"

#include "api/clsPollingQuestionWorker.h"
#include "api/clsVellCourseSession.h"
#include "data/clsQuestionResults.h"
#include "implementations/Controller.h"
#include "platforms/PMNotifier.h"
#include "ui/toolbar/MainToolbarBasePrivate.h"
#include "ui/toolbar/clsMouseTracker.h"
#include "ui/customcontrols/clsErrorMask.h"
#include "ui/customcontrols/clsVellCountdownWidget.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellSizeGripper.h"
#include "ui/customcontrols/clsVellSvgButtonToolbar.h"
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
#include "ui/toolbar/ToolbarCaptureSequence.h"
#include "ui/toolbar/ToolbarCaptureSource.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "util/AnswerBody.h"
#include "util/ConfidenceRatingSummaryBody.h"
#include "util/clsLoggerLoggly.h"
#include "util/clsNetworkErrorManager.h"
#include "util/clsScreenShotQueue.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

// The toolbar's frame: its shared texts, its set-up and the connections it
// makes, its keys, closing, and the set-up of its quiz results window.

namespace {

// Both toolbars animate their expansion at this rate.
constexpr int kShellAnimationFramesPerSecond = 25;
constexpr int kShellMsPerSecond = 1000;

// The target-grading label and its Save and Cancel buttons.
constexpr int SIZE_TARGET_LABEL_HEIGHT = 48;
constexpr int SIZE_TARGET_LABEL_WIDTH = 300;
constexpr int SIZE_TARGET_CANCEL_HEIGHT = 27;
constexpr int SIZE_TARGET_CANCEL_WIDTH = 46;
constexpr int SIZE_TARGET_SAVE_HEIGHT = 27;
constexpr int SIZE_TARGET_SAVE_WIDTH = 46;
const QString TEXT_TARGET_SAVE = QStringLiteral("Save");
const QString TEXT_TARGET_CANCEL = QStringLiteral("Cancel");
const QString STYLE_TARGET_LABEL = QStringLiteral(
    "QLabel { font-family: Montserrat; font-size: 17pt; font-weight: 500; color: #030d1a; text-align: center; }");
const QString STYLE_TARGET_SAVE = QStringLiteral(
    "QPushButton { font-family: 'Open Sans'; font-size: 11px; font-weight: 600; background-color: #2e66ba; "
    "text-align: center; cursor: pointer; transition: all 0.1s ease-out; line-height: 14px; height: 27px; "
    "color: white; border-radius: 6px; border:1px solid #0C4691; border-bottom-width:3px;}"
    "QPushButton:hover, QPushButton:focus { background: #001A4B; border:1px solid #001A4B; "
    "border-bottom-width:3px;}");
const QString STYLE_TARGET_CANCEL =
    QStringLiteral("QPushButton { font-family: 'Open Sans'; font-size: 11px; background-color: white; color: #1565C0; "
                   "border: none; }");

} // namespace

MainToolbarBase::MainToolbarBase(ActionList *actionList, Controller *controller, IScreenshot *screenshot,
                                 IDesignStyle *designStyle, MainWindow *mainWindow, QWidget *parent)
    : MainToolbarEventQueues(actionList, controller, screenshot, designStyle, mainWindow, parent)
    , d(std::make_unique<MainToolbarBasePrivate>(m_courseSessionMutex, m_courseSession))
{
    connect(&d->classEnds, &ToolbarClassEnds::on_endAnswered, this, &IMainToolbarWindow::on_classEndAnswered);
    connect(&d->classEnds, &ToolbarClassEnds::on_meetingEndedInCloud, this, [this](const QString &meetingId) {
        if (m_controller)
            m_controller->classEnded(meetingId);
    });
    d->classEnds.setNoticeAnchor(this);
    d->classEnds.setSignIn([this](std::function<void()> signedIn) {
        if (m_mainWindow)
            m_mainWindow->signInForClassEnd(std::move(signedIn));
    });
}

const QString MainToolbarBaseTexts::POLLING_LABEL_HEADER_STYLE_FORMAT =
    QStringLiteral("<span style='font-family:\"Open Sans\"; font-size:%1px;'>%2</span>");
const QString MainToolbarBaseTexts::POLLING_LABEL_STYLE_FORMAT =
    QStringLiteral("<span style='font-family:\"Open Sans\"; font-weight: 500; font-size:%1pt;'>%2</span>");
const QString MainToolbarBaseTexts::TT_OPEN_RESULTS = QStringLiteral("Open Results Panel");
const QString MainToolbarBaseTexts::TT_CLOSE_RESULTS = QStringLiteral("Close Results Panel");
const QString MainToolbarBaseTexts::TT_OPEN_ROSTER = QStringLiteral("Open Roster");
const QString MainToolbarBaseTexts::TT_CLOSE_ROSTER = QStringLiteral("Close Roster");
const QString MainToolbarBaseTexts::TT_OPEN_STUDENT_LIST = QStringLiteral("Open Student List");
const QString MainToolbarBaseTexts::TT_CLOSE_STUDENT_LIST = QStringLiteral("Close Student List");
const QString MainToolbarBaseTexts::TT_LOCATION_ON = QStringLiteral("Turn off location requirement");
const QString MainToolbarBaseTexts::TT_LOCATION_OFF = QStringLiteral("Turn on location requirement");
const QString MainToolbarBaseTexts::InstructorRemoteJsonKey = QStringLiteral("instructorRemote");
const QString MainToolbarBaseTexts::EnableKeyboardShortcutsJsonKey = QStringLiteral("enableKeyboardShortcuts");
const QString MainToolbarBaseTexts::WELCOME_MSG_QUIZZING = QStringLiteral("QUIZZING");

void MainToolbarBase::setShellOptions(const ShellOptions &options)
{
    d->windowShape = ToolbarWindowShape(options.shape);
    d->displayScalingSize8 = options.displayScalingSize8;
    d->rosterDefaultSize = options.rosterDefaultSize;
    d->grippersOffInAccessibility = options.grippersOffInAccessibility;
    d->quizResultsInAccessibleLayout = options.quizResultsInAccessibleLayout;
    d->classEnds.setForEvents(options.classesAreEvents);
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
    m_mouseTracker->setPositionWanted(
        [toolbar = QPointer<MainToolbarBase>(this)] { return toolbar && toolbar->wantsGlobalCursor(); });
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
    connect(app, &QGuiApplication::primaryScreenChanged, this, &MainToolbarBase::handleApplicationPrimaryScreenChange);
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
    connect(this, &MainToolbarBase::emitToolbarExpanded, this, &MainToolbarBase::handleToolbarExpansionEmitted);
    connect(this, &MainToolbarBase::on_toolbarScreenChanged, this, &MainToolbarBase::handleScreenChange);
    connect(this, &MainToolbarBase::on_reactionsSubscriptionSucceeded, this,
            &MainToolbarBase::handleReactionsSubscriptionSucceeded);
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

void MainToolbarBase::closeEvent(QCloseEvent *event)
{
    qCDebug(qxCategory).noquote() << "closeEvent"
                                  << "entered";
    // At the session's end nobody is there to answer the prompt.
    if (!closeNeedsPrompt() || (m_mainWindow && m_mainWindow->sessionEnding())) {
        event->accept();
        qCDebug(qxCategory).noquote() << "closeEvent"
                                      << "ended with accept()";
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
        qCDebug(qxCategory).noquote() << "closeEvent"
                                      << "dlgConfirm returned yes";
        // A toolbar that came back to wait for the end (the reactions'
        // switch-off) stays until the end hides it: closed now, no window
        // would show, and the application would quit with the class open.
        if (isVisible()) {
            event->ignore();
            qCDebug(qxCategory).noquote() << "closeEvent"
                                          << "ended with ignore(): the end waits";
            return;
        }
        event->accept();
        qCDebug(qxCategory).noquote() << "closeEvent"
                                      << "ended with accept()";
        return;
    }
    restoreAllWindowsOnDialogClose();
    event->ignore();
    qCDebug(qxCategory).noquote() << "closeEvent"
                                  << "ended with ignore()";
}

void MainToolbarBase::onSetUserId(QString pVarUserId)
{
    qCDebug(qxCategory).noquote() << "onSetUserId" << this;
    if (pVarUserId == m_userId)
        return;
    qCInfo(qxCategory).noquote() << "User id was" << m_userId << "now" << pVarUserId
                                 << "visible:" << (isVisible() ? "true" : "false");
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
    if (d->grippersOffInAccessibility && accessibleLayout()) {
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
    m_lastRosterWindowSize = d->rosterDefaultSize;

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
    if (d->quizResultsInAccessibleLayout && accessibleLayout() && !previous && m_layout) {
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
