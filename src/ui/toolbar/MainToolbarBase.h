#pragma once

#include <QColor>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPushButton>
#include <QRect>
#include <QSize>
#include <QString>

#include <atomic>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>

#include "api/AnswerEventTally.h"
#include "api/clsQuestionTypes.h"
#include "ui/toolbar/MainToolbarBaseHooks.h"
#include "ui/toolbar/MainToolbarBaseOptions.h"
#include "ui/toolbar/MainToolbarBaseTexts.h"
#include "ui/toolbar/MainToolbarEventQueues.h"
#include "ui/toolbar/ToolbarCaptureSequence.h"
#include "ui/toolbar/ToolbarDisplayModes.h"
#include "ui/toolbar/ToolbarLowerWindowSizer.h"
#include "ui/toolbar/ToolbarPollingDecisions.h"
#include "ui/toolbar/ToolbarReopenBackoff.h"
#include "ui/toolbar/ToolbarWindowShape.h"
#include "util/AnswerBody.h"

class clsMainToolbarSvgButton;
class clsQuestionResults;
class clsQuizResultsWindow;
class clsQuizV2ResultsWindow;
class clsQuizWithPreAuthoredResultsWindow;
class clsResultsWindow;
class clsResumePrompt;
class clsVellSizeGripper;
class IClsQuizResultsWindow;
class MainToolbarBasePrivate;
class QDialog;
class PreAuthoredQuizSelection;
class ScreenFlash;
class ToolbarRetryCommands;

// What the class toolbar and the event toolbar share as widgets and code.
// Each toolbar derives from it and implements the rest of
// IMainToolbarWindow; the rest of the system keeps holding the interface.
// Three layers lie below it, each with its own header listing its files:
// MainToolbarMotion (mouse and drag, screen placement, show and hide,
// expansion); on it MainToolbarMenus (the tools menu and reactions, the
// settings menus' keys, opening and focus, the focus frame, the windows
// hidden around a dialog or a capture); on that MainToolbarEventQueues (the
// inbound queues, their listeners and the counters the vote collection
// reads). What the toolbars hand the base is in MainToolbarBaseOptions.h,
// the hooks they give it with defaults of their own in
// MainToolbarBaseHooks.h; the state only the base's files read is in
// MainToolbarBasePrivate.h.
// The declarations here come by area, each with the files that implement it:
// - Shell: texts, set-up, connections, keys, closing and the quiz results
//   window's set-up (MainToolbarBaseShell.cpp); window shape, paint and mask
//   (MainToolbarBaseShape.cpp); theme and display scaling
//   (MainToolbarBaseTheme.cpp); size grippers (MainToolbarBaseGrippers.cpp);
//   screen capture (MainToolbarBaseCapture.cpp); teardown
//   (MainToolbarBaseTeardown.cpp)
// - Buttons: the settings menus' choices, the main button, main row,
//   accessibility texts, live counts, countdown and action buttons
//   (MainToolbarBaseButtons.cpp)
// - Layout: display modes and action groups (MainToolbarBaseLayout.cpp);
//   building the widgets (MainToolbarBaseBuilding.cpp); rebuilding them
//   (MainToolbarBaseRelayout.cpp); the results windows below the strip
//   (MainToolbarBaseLowerWindows.cpp)
// - ClassStart: a class's start, status, course session wiring, the retry
//   and fatal-error dialogs, bringing the toolbar to the front
//   (MainToolbarBaseClassStart.cpp); its end and the session socket's stop
//   and re-open (MainToolbarBaseClassEnd.cpp)
// - Polling: a poll from its start to its stop (MainToolbarBasePolling.cpp)
// - Quizzing: quiz set-up and start, the poll settings menu, the instructor
//   web application's session messages (MainToolbarBaseQuizzing.cpp)
// - LiveEvents: what the listeners hand on (session messages, answers) and
//   live-channel events (MainToolbarBaseLiveEvents.cpp)
// - Resume: a resumed class's questions (MainToolbarBaseResume.cpp)
//
// GUI thread only, except where a member says otherwise (the session
// messages and live-channel events, which the listeners and the live channel
// call on their own threads).
class MainToolbarBase : public MainToolbarEventQueues, public MainToolbarBaseTexts, public MainToolbarBaseHooks
{
    Q_OBJECT

public:
    MainToolbarBase(ActionList *actionList, Controller *controller, IScreenshot *screenshot, IDesignStyle *designStyle,
                    MainWindow *mainWindow, QWidget *parent);
    ~MainToolbarBase() override;

    // What both toolbars share, moved here from the class toolbar so that the
    // event toolbar runs the same code with its own constants; grouped by the
    // areas the opening paragraph lists with their files.
    // ==== Shell
public:
    QSize sizeHint() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    void init() override;
    void initQuizResultWindow() override;
    void cleanUpQuizResultWindow() override;
    void cleanUp() override;
    void cleanUpGroups() override;
    void cleanUpEventsQr() override;
    int getDisplayScalingFactorAndUpdateFontSize(int &, int &, int &, int &, int &, int &, int &, int &, int &, int &,
                                                 int &, int &, int &) override;
    void updateDisplayScalingFactorAndFontSize() override;
    clsUPixmap dequeuePixmap() override;
    void onSetUserId(QString pVarUserId) override;
    void handleTriggerScreenCaptureWarning() override;
    void modifyActionButton(QString, QString, clsVellTheme *, QString, QString, QString) override;
    void applyTheme(clsVellTheme *) override;
    void drawDivider(QPainter &, int, int) override;
    void ReconstructWindowMask(QSize size) override;
    QString captureCurrentScreen(bool) override;
    int dumpCapturedScreens() override;
    void resetQuestionData() override;
    void resetQuizQuestionDataOnly() override;
    void setPreAuthoredQuizActivityId(QString) override;
    void showScreenShotIndicatorDlg(QPixmap const &) override;
    void showScreenShotSelectionDlg() override;
    bool multipleOptionsAvailableForScreenShot() override;
    bool isSelectedAppWindowClosed() override;
    void resetScreenShotSelections() override;
    void scaleScreenShotToMinimumWidth(QPixmap &) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void handleThemeChange(clsVellTheme *newTheme) override;
    void handlePreScreenCapture(bool isQuizzing = false) override;
    void handleScreenCaptureAgain() override;
    void handleScreenCapture(bool isQuizzing = false) override;
    void handlePostScreenCapture(bool isQuizzing = false) override;
    void handleGripperMouseDown(SizeGripperTypes::_GripperType whichGripper) override;
    void handleGripperMouseMove(SizeGripperTypes::_GripperType whichGripper, QPoint mousePosition) override;
    void handleGripperMouseUp(SizeGripperTypes::_GripperType whichGripper, QPoint mousePosition) override;
    void handleContinueShowScreenShotIndicatorDlg() override;

    using ShellOptions = ToolbarShellOptions;
    void setShellOptions(const ShellOptions &options);

    // The constructors' shared steps. setUpShell comes first (window frame,
    // fatal-error dialog); each toolbar then makes its own resume prompt,
    // and finishShellSetUp does the rest: theme,
    // target controls, animation, mouse tracking, screenshot queues, the
    // controller's wiring and the capture objects.
    void setUpShell(const ShellOptions &options);
    void finishShellSetUp();
    void setUpWindowFrame();
    void setUpTargetControls();
    void colourAccessibleWindow();
    void connectControllerAndApplication();
    void createCaptureObjects();
    // The destructors' shared steps: what the shell created.
    void releaseCaptureObjects();

    // The shape of the window for the size: mask (outside accessibility
    // mode), outline, lower window, trailing buttons and target controls.
    void applyWindowShape(QSize size, bool accessibleResize);
    ToolbarWindowShape::State windowShapeState();
    ToolbarWindowShape::Widgets windowShapeWidgets();
    // What the capture records for the question being started: the settings
    // the begin-polling and begin-quizzing handlers stored just before it.
    CaptureQuestionSettings currentQuestionSettings() const;

    int m_mainToolsWidth = 262;
    int m_pollingToolsWidth = 330;
    QLabel m_targetLabel{this};
    QPushButton m_targetCancelButton{this};
    QPushButton m_targetSaveButton{this};
    clsQuizWithPreAuthoredResultsWindow *m_quizWithPreAuthoredResultsWindow = nullptr;
    clsQuizV2ResultsWindow *m_quizV2ResultsWindow = nullptr;
    clsQuizResultsWindow *m_plainQuizResultsWindow = nullptr;
    ScreenFlash *m_screenFlashWindow = nullptr;
    // What the next poll question takes over.
    int m_quizQuestionIndex = 0;
    QString m_nextQuestionName;
    std::atomic<int> m_pollQuestionType{clsQuestionTypes::POLL_QUESTION_MC}; // read by the vote thread
    bool m_pollAnonymous = false;
    std::atomic<bool> m_pollConfidence{false}; // read by the vote thread
    bool m_enableShortAnswerCaseSensitivity = false;

    // Lets go of the widgets and the mouse tracker both toolbars hold, in
    // their teardown; each main button's tooltip goes with it.
    void releaseSharedToolbarWidgets(clsMainToolbarSvgButton **mainButtons, int mainButtonCount);
    // Lets go of the menus, the theme manager, the retry and fatal-error
    // dialogs and the compare window the base made for both toolbars; a
    // retry dialog still shown is left alone.
    void releaseSharedMenusAndDialogs();
    // A toolbar's destructor: first the threads that call in stop, then the
    // timers, the class info's connections, the widgets, menus and windows
    // both toolbars hold go; `releaseOwn` lets go of the toolbar's own
    // dialogs and windows before the capture objects go last.
    using Teardown = ToolbarTeardown;
    void tearDownToolbar(const Teardown &own);
private:
    class ShellCaptureHost;
    void connectGrippers(const QList<clsVellSizeGripper *> &grippers, bool wire);
    void wireQuizResultWindow(bool wire);
    // The capture choice lives in the interface's members (course settings
    // and the start-poll button read them) and in the capture source.
    void pushCaptureChoice();
    void pullCaptureChoice();
    // ==== Buttons
public slots:
    void handleRespondentCountReset(int questionType) override;
    void handleRespondentCountChanged(int respondentCount, int questionType, AnswerBody answerBody,
                                      QMap<QString, int> answers, QMap<QString, int> answersSecond) override;
    void handleRespondentChanged(int count, int questionType, AnswerBody answerBody, QMap<QString, int> answers,
                                 QMap<QString, int> answersSecond) override;
    void handlePresentGroupsCountChanged(int groupsCount, int respondentCount, int questionType) override;
    void handleSubmitQuizMap(QMap<QString, QString> quizMap, int totalSubmittedCount) override;
    void handleSubmitQuizCount(int submittedCount) override;
protected slots:
    void handleCountdownTimeout() override;
    void handleActionButton(QString buttonPrefix) override;
    void handleMainDuruvButtonClick(bool bClickedByUser, bool isCloseEvent) override;
    void handleMenuSettingChanged(QString settingKey, QString settingValue) override;
    void handleMainMoreMenuSettingChanged(QString settingKey, QString settingValue) override;
public:
    void setEnabledAllButtons(bool enabled) override;
    void addActionButton(QString section, QString name, QString normalImage, QString hoverImage, QString tooltip,
                         QRect rect, QColor background, QColor hoverBackground, QString) override;
    void deleteActionButton(QString section, QString name) override;
    void setSpinnerVisibility() override;
    void setButtonVisibility(QString key, bool visible) override;
    void adjustCountdownRemaining(int seconds) override;
    void getLabelStyleSheetForTheme(clsVellTheme *theme, QString &valueStyle, QString &headerStyle) override;

protected:
    // Each toolbar's own accessibility texts of its main buttons.
    virtual ButtonsMainAccessibilityTexts mainButtonAccessibilityTexts() const;

    static QString lookupAccessibleName(ButtonsTextTable table, const QString &section, const QString &name);
    static QString getQuestionTypeDisplayName(const QString &key);
    void setupButtonAccessibility(clsSvgActionButton *button, const QString &section, const QString &name,
                                  const QString &third = QString());
    void setupMainToolbarButtonAccessibility(QWidget *button, const QString &key, const QString &tooltip);
    void updateButtonAccessibilityState(const QString &key, const QString &state);
    void setupPollingTabOrder();
    // Main button -> first focusable main button -> the rest, skipping
    // buttons with an empty size hint; then the polling group.
    void setupTabOrder();

    // A registry over m_actionButtons that wires new buttons to this toolbar.
    void wireButtonsRegistry(ToolbarActionButtonRegistry &registry);
    // A count in the count labels' rich-text format.
    void setCountLabelText(QLabel *label, const QString &text);
    // The dispatch's branches.
    void buttonsBackOut(IMainToolbarWindow::MODE_t newMode, const QString &section);
    void buttonsStartPoll(const QString &key);
    // The registered action button is being pressed by a mouse click.
    bool actionButtonPressedByMouse(const QString &key) const;
    void buttonsStop(const QString &key);
    bool buttonsMainAction(const QString &key);
    void buttonsLowerWindowAction(const QString &key);

    // The main-button row: one themed, wired and accessible button at
    // rect; a parentless placeholder that goes with the toolbar; the old
    // row's buttons hidden and deleted later.
    clsMainToolbarSvgButton *createMainToolbarButton(const QRect &rect, const QString &enabledImageKey,
                                                     const QString &disabledImageKey, const QString &key,
                                                     const QString &tooltip);
    clsMainToolbarSvgButton *createMainToolbarButtonPlaceholder();
    static void discardMainToolbarButton(clsMainToolbarSvgButton *&button);
    using MainRowTables = ToolbarMainRowTables;
    // Discards the old row, then lays the buttons out left to right from
    // topLeft, `size` square each; a button `absent` names is a placeholder
    // and takes no room.
    void buildMainButtonRow(clsMainToolbarSvgButton **buttons, int count, const MainRowTables &tables, QPoint topLeft,
                            int size, const std::function<bool(int)> &absent);
    // Hovering the exit button paints no highlight and keeps its image.
    static void clearRollover(clsMainToolbarSvgButton *button);
    // With accessibility on, the toolbar's layout stacks the buttons and the
    // lower windows.
    void addLowerWindowsToAccessibleLayout();

    // A countdown the poll settings menu switches to counts down from this.
    static constexpr int MENU_COUNTDOWN_SECONDS = 60;

    clsVellCountdownWidget *m_quizCountdownWidget = nullptr;
    PreAuthoredQuizSelection *m_preAuthoredQuizSelection = nullptr;
    // ==== Layout
public:
    void reInitializeUIs() override;
    void handleShowResultsWindow(bool showResults, int enableResults, bool isQuizzing) override;
    void handleUpdateButtonImageFeatureFlagChanged(bool flagValue) override;
    void handleUpdateUIElementsForToolbarOnGroupsFeatureFlagChange(bool flagValue) override;
    void handleUpdateUIElementsForToolbarOnScreenCaptureFeatureFlagChange(bool flagValue) override;
    void handleUpdateUIElementsForToolbarOnTimerOrReactionsFeatureFlagChange() override;
    void handleQuestionTypeComboSelectionChanged(QString questionTypeKey) override;
    void reInitializeCustomCombos() override;
    void applyToActionButtons(QString prefix, QChar operation) override;
    void setupUIElementsForToolbar() override;
    void setupUIElementsForToolbarWithNewImage() override;
    void updateUIElementsForToolbarOnImageChange() override;
    void updateUIElementsForToolbarOnGroupsFlagChange() override;
    void updateUIElementsForToolbarOnScreenCaptureFlagChange() override;
    void addAttendanceLocationButton() override;
    void deleteAttendanceLocationButton() override;
    void setCountdownMode(bool countdown, int seconds) override;
    void setCountdownModeForQuizzing(bool countdown, int seconds) override;
    void hideMainFourRightButtons() override;
    void showMainFourRightButtons() override;
    void enterToolbarDisplayMode(IMainToolbarWindow::MODE_t mode, bool force) override;

protected:
    // The quiz results windows whose bar charts take the keyboard.
    virtual void layoutQuizResultsFocusPolicy();

    // A toolbar's main-button array as the list mainToolbarButtons hands over.
    template <std::size_t N>
    static QList<clsMainToolbarSvgButton *> layoutButtonList(clsMainToolbarSvgButton *const (&buttons)[N])
    {
        return QList<clsMainToolbarSvgButton *>(std::begin(buttons), std::end(buttons));
    }

    // The display-mode mechanics and the group registry, created on first use.
    struct LayoutParts;
    LayoutParts &layoutParts();
    // The action groups of the display modes.
    ToolbarActionButtonRegistry &layoutGroups();
    // Hands each activity group its widgets besides the buttons.
    void registerLayoutGroupWidgets();
    void buildActivityAnimations();
    void buildActivityLabels();
    void buildPollSettingsMenu();
    // Group questions take neither confidence nor anonymity; other types get
    // back what the instructor had chosen.
    void applyQuestionTypeToPollSettings(const QString &questionTypeKey);
    void buildMainMoreMenu();
    // The "POLLACT.menu" rectangle in screen coordinates, where both menus
    // are first placed.
    QRect pollMenuAnchor();
    QString layoutThemeResource(const QString &key) const;
    // True when this call built the UI (the first of the flag handlers).
    bool buildLayoutOnce();
    void buildLayoutMainButton();
    void addLayoutActionGroup(const QString &group);
    // In the accessibility mode the combo is a child of the button window
    // when inButtonWindow is set, else always of the toolbar.
    void createQuestionTypeCombo(bool inButtonWindow = true);
    void setLayoutTrailingButtonFields();
    void addLayoutRequirementButton(const QString &name, const QString &image, const QString &onImage,
                                    const QString &offImage, int width, bool suspended, const QString &onTooltip,
                                    const QString &offTooltip);
    void enterLayoutModeExtras(IMainToolbarWindow::MODE_t mode);
    void setLayoutMainButtonEnabled(int index, bool enabled);
    void setLayoutCountdownMode(IMainToolbarWindow::MODE_t runningMode, clsVellCountdownWidget *countdown,
                                bool countdownMode, int seconds, bool start);
    // What the lower windows' sizes depend on, read now.
    ToolbarLowerWindowState layoutLowerWindowState();
    void rememberLayoutLowerWindowSize(QWidget *window, QSize &remembered);
    void applyLayoutClosedSize(QSize size);

    QLabel *m_attendeesCountLabel = nullptr;
    QLabel *m_absentCountLabel = nullptr;
    QLabel *m_respondentCountLabel = nullptr;
    QLabel *m_submittedCountLabel = nullptr;
    QLabel *m_pollGroupsIconLabel = nullptr;
    QLabel *m_responsesGroupsIconLabel = nullptr;
    QList<QLabel *> m_pollingActiveLabels;
    QList<QLabel *> m_groupsQuestionLabels;
    QList<QLabel *> m_attendanceLabels;
    QList<QLabel *> m_quizzingLabels;
    // ==== ClassStart
    // Class start, the start/resume decision, course session wiring, the
    // retry and fatal-error dialogs: one algorithm for both toolbars, with
    // each toolbar's own steps behind the hooks below.
public:
    // How long a let-go course session lives on, unwired, so that its
    // end-meeting reply can still arrive (tests shorten it).
    void setCourseSessionCleanupDelayMs(int ms);
    // How long a begun class start waits for the cloud unseen before the
    // toolbar shows it waiting (tests shorten it).
    void setClassStartWaitShowDelayMs(int ms);
    void CourseAssertExistence() override;
    void CourseCreateAndConnect(QString, QString, bool) override;
    void CourseDisconnectAndDelete() override;
    void AssertDialog(clsPollingQuestionWorker *) override;
    void DeassertDialog(clsPollingQuestionWorker *) override;
    void beginClassSession() override;

public slots:
    void showAndRaise() override;
    void showAndRaiseTriggeredBySelectCaptureInAccessibilityMode() override;
    void handleStartClass(QString courseId, clsVellClassInfo *classInfo) override;
    void handleContinueStartClass(QString courseId) override;
    void handleRetryDialog(clsPollingQuestionWorker *worker, QString jsonData) override;
    void handleFatalError(QString header, QString body) override;
    void handleDecidedClassResume(Decision::DECIDED_t decision) override;
    void handleResumeReactions() override;
protected slots:
    int onSetCourseId(QString pVarCourseId) override;
    int continueOnSetCourseId(QString pVarCourseId) override;
    void resetCourseStartDecision() override;
    void handleReceivedUserProfile(QString userId, QJsonDocument userProfile) override;
    void handleUIRetryDialog(clsPollingQuestionWorker *worker, QString jsonData) override;
    void handleDisableStopButton() override;
    void handleReceivedClassSessionId(QString classSessionId) override;
    void handleUpdatedUserProfile(QJsonDocument userProfile) override;
    void handleUpdatedCourseSettings(clsVellCourseSettings const &courseSettings) override;
    void handleReceivedClassStatus(QJsonDocument classStatusDoc) override;
    void handleFailedUserProfile(QString failureInfo) override;
    void handleFailedCourseSettings(QString failureInfo) override;
    void handleFailedClassStatus(QString failureInfo) override;
    void handleFailedClassStatusDueToTimeout(QString failureInfo) override;
    void emit_onGroupsStatusChangedToActive() override;
    void handleSessionStartStop(int sessionStarting) override;
protected:
    // Each toolbar's own steps of the shared class start whose defaults use
    // the toolbar; the others are in MainToolbarBaseHooks.h.
    // Runs onResult(true) when the class may begin; the default lets it at once.
    virtual void gateClassStart(std::function<void(bool)> onResult);
    // The prompt that asks whether to resume the open class.
    virtual clsResumePrompt *resumePrompt();
    // A decision value outside the known four.
    virtual void showAfterUnexpectedDecision();
    // The main button whose animation stops when the class ends during a
    // running poll (polling) or quiz; null stops none, and for a quiz also
    // leaves the quiz running into the end request.
    virtual clsMainToolbarSvgButton *activityMainButton(bool polling);
    // After a socket stop: the re-open when errors were counted.
    void scheduleSocketReopen();
    // The class ended: its socket's errors, and re-opens already scheduled,
    // open it no more.
    void forgetSocketErrors();

    // The end of a class on this side: a running question is stopped, the
    // class session let go (and, with sendEndRequest, the meeting ended in
    // the cloud with the exit poll as asked), and the toolbar left without a
    // course and hidden.
    void finishClassLocally(bool exitPoll, bool sendEndRequest);
    // What a poll, a quiz or their set-up held back, as their own ends give
    // it back: the main buttons and the reactions' receiving.
    void giveBackWhatTheClassHeld();
    // The exit button's part of an end prompt: while a prompt shows, the
    // button is disabled, so a second click opens none; runPrompt shows the
    // toolbar's prompt modally, then the button is enabled again.
    void runEndPromptFromExitButton(clsMainToolbarSvgButton *exitButton, const std::function<void()> &runPrompt);

    // Restores the application cursor the class start set, once.
    void restoreClassStartCursor();
    // A begun class start that still waits for the cloud shows the toolbar
    // disabled under the busy cursor, not an empty screen; the wait ends
    // when the class session shows the toolbar, or the start fails or ends.
    void beginClassStartWait();
    void showWhileClassStartWaits();
    void endClassStartWait();
    ToolbarRetryCommands *retryCommands();
    void createRetryCommands();
    void syncStartDecisionMembers();
    // Undecided again, then acts once on a pending launch directive. A show
    // of the event toolbar only notes "startquiz"; elsewhere it opens the
    // quiz set-up and settles the decision like the other directives.
    void processLaunchDirective(const char *who, bool quizOpensSetup);
    void continueHandleReceivedClassStatus(QJsonDocument classStatusDoc);
    void continueHandleDecidedClassResume(Decision::DECIDED_t decision);

    static constexpr int COURSE_SESSION_CLEANUP_DELAY_MS = 15000;
    static constexpr int CLASS_START_WAIT_SHOW_DELAY_MS = 1000;
    QString m_instructorRemoteId;
    // The socket re-open delays; guarded by m_sessionStartStopMutex.
    ToolbarReopenBackoff m_reopenBackoff;
    QMutex m_courseSessionMutex; // guards m_courseSession against the vote and listener threads

private:
    class StartDecisionActions;
    friend class StartDecisionActions;
    // Shows the toolbar in front; plainShow skips the display bookkeeping.
    void raiseToFront(bool plainShow, bool &focusFrameInitialized);
    // Both halves of the class session wiring, made or removed.
    void wireCourseSession(clsVellCourseSession *session, bool connecting, bool firstHalf);
    // ==== Polling
    // Polls from both toolbars: begin, capture continuation, start and stop
    // confirmations, stop by type or by the remote, the confidence grace
    // period after a stop, the results keys and the main buttons a poll
    // disables. Each toolbar names its own main buttons through the hooks.
public:
    void startPollByType(int questionType) override;
    void makePreviousQuestionInCloseState() override;
    void adjustPollingActiveLabelsForGroupsQuestion() override;
    void enableMainQuizButton() override;
    void enableMainPollingButton() override;
    void enableMainGroupsButton() override;

    // The results window's grace-period tick and start value (its
    // clsResultContents constants, checked equal where both are seen).
    static constexpr int CONFIDENCE_COUNTDOWN_TIMER_INTERVAL_MS = 1000;
    static constexpr int CONFIDENCE_COUNTDOWN_INITIAL_SECONDS = 5;
    // How long a quiz that is not resumed keeps its stop button disabled.
    static constexpr int POLLING_ENABLE_STOP_QUIZ_BUTTON_DELAY_MS = 6000;

public slots:
    void handleStartSession() override;
    void handleQuizzingQuestionStartFailure(int stopDelay = 3000) override;
    void handleDeferredReturnToQuizzing() override;
    void handlePreAuthoredQuizStarted(int totalQuestions, QString activityId) override;
    void handleStopSession(int stopDelay = 3000) override;
    void handleBeginPolling() override;
    void handleBeginPollingByType(int questionType) override;
    void handleContinuePollingByType() override;
    void handleEndPolling() override;
    void handleDeferredReturnToPolling() override;
    void handlePollQuestionStartConfirmation(bool startedSuccessfully) override;
    void handlePollQuestionStopConfirmation(bool stoppedSuccessfully) override;
    void handlePollingStartMC() override;
    void handlePollingStartMA() override;
    void handlePollingStartNumeric() override;
    void handlePollingStartSA() override;
    void handlePollingStartTarget() override;
    void handlePollingStop() override;
    void handleSelectNextQuestionType() override;
    void handleSelectPreviousQuestionType() override;
    void handleSelectNextQuestionOnResultsChart() override;
    void handleSelectPreviousQuestionOnResultsChart() override;
    void handleHilightNextResponseOnResultsChart() override;
    void handleHilightPreviousResponseOnResultsChart() override;
    void handleSelectNextCorrectAnswer() override;
    void handleToggleStartStopPolling(bool polling, bool isTriggeredFromKeyboard) override;
    void handleToggleResultsChart() override;
    // The quick-start quiz also sets the welcome text.
    void handleStartQuizzingQuestions(bool isSessionResumed) override;
    void handlePreAuthoredQuizzingQuestions(bool isSessionResumed, QString activityId) override;
protected slots:
    void handleResultsButtonEnable(bool enable) override;
    void handleQuizzingResultsButtonEnable(bool enable) override;
    void handlePollQuestionStopRequested(QString questionId) override;
    void handleContinuePollQuestionStopRequested() override;
    void handleConfidenceCountdownTimedout() override;
    void handleGroupsModalClosed(bool isGroupsReadyHintFromModal) override;
protected:
    // Tells assistive technology of an action button's new state.
    virtual void pollingAnnounceButtonState(const QString &key, const QString &state);
    // Shows the toolbar when a quiz was set up.
    virtual void pollingShowForQuiz();

    // Intervals of a poll stop, settable so tests shorten them.
    static constexpr int POLL_CLOSE_EXTRA_DELAY_MS = 1000;
    void setConfidenceCountdownIntervalMs(int ms);
    void setPollCloseDelayMs(int ms);
    void setEnableStopQuizButtonDelayMs(int ms);

    // The class session has a poll (quiz) question open.
    bool pollingPollIsOpen() const;
    bool pollingQuizIsOpen() const;
    // An activity runs here or is being begun: the class session has one in
    // progress, or the capture for a question of this toolbar's is under way.
    bool pollingActivityUnderWayHere() const;
    // A quiz that is not resumed opens with its stop button held disabled
    // for a while; the timer gives it back.
    void pollingHoldQuizStopButton(const char *functionName);
    // What both quiz starts share: the stop button held, the toolbar's own
    // preparation, the quiz-open display mode, then its own follow-up.
    void pollingOpenQuizDisplay(const char *functionName, bool isSessionResumed);
    void pollingShowWithFocus();
    // Clears the per-quiz bookkeeping and shows "0" submissions.
    void pollingClearQuizMaps();
    // Resets the quiz results and counts and asks the class session for a
    // quick-start quiz with these settings.
    void pollingCreateQuiz(int questionType, const QString &quizName, int numberOfQuestions,
                           double pointsForCorrectResp, double pointsPerQuestion, bool isShareResults);
    // The poll header for a question type (group types read as their
    // ordinary type).
    void pollingSetHeaderForType(int questionType);
    using PollingStartedQuestion = ToolbarPollingStartedQuestion;
    // Completes the record of the started question (found by image id).
    void pollingCompleteStartedRecord(const PollingStartedQuestion &started);
    // Renumbers the list after the cloud named the record "Question N".
    void pollingFollowServerNumber(clsQuestionResults *record, int serverNumber);
    // One grace-period tick and the close of one pending stop; each pending
    // stop keeps its own question id and countdown.
    void pollingConfidenceTick(const QString &questionId);
    void pollingCloseStoppedQuestion(const QString &questionId);
    // The results-navigation keys: act on the open quiz results window in
    // a quiz mode or on the open poll results panel in MODE_POLLING.
    void pollingNavigateResults(const char *functionName, void (clsResultsWindow::*pollOperation)(),
                                void (IClsQuizResultsWindow::*quizOperation)());
    void pollingSetActionButtonEnabled(const QString &key, bool enable);
    // The poll results buttons' state as a screen reader reads and hears it.
    void announcePollResultsAvailability(bool available);
    void pollingSetPollRunning(bool running);

    // Set when the cloud confirms the running poll's start (or a poll
    // started elsewhere is taken over); the stop slot needs it.
    bool m_pollStartConfirmed = false;
    QString m_confidencePendingQuestionId;
    QString m_pollImageId;
    bool m_pollResultsAvailable = false;
    // ==== Quizzing
signals:
    // The course session fetches the question's votes again.
    void on_votesUpdateNeeded(QString questionId);
public:
    // Asks for the question's votes again; with force the next reply is
    // taken even when its counts did not change. False without a session.
    bool updateVotes(QString questionId, bool force) override;
    bool updatePresentGroupsCount() override;
    bool updateConfidenceRatingSummary(QString) override;
    clsQuestionResults *findQuestionByImageId(QString, int *) override;
    clsQuestionResults *findQuestionByQuestionId(QString, int *) override;
    clsQuestionResults *findQuizQuestionByImageId(QString, int *) override;
    clsQuestionResults *findQuizQuestionByQuestionId(QString, int *) override;
    bool isGroupsQuestion() override;
    // Drops the compare window; with closeFirst it is closed as well.
    void dropCompareWindow(bool closeFirst);
public slots:
    void handleDestroyCompareWindow() override;
    void handleBeginQuizzingByType(int questionType, bool isSessionResumed) override;
    void handleBeginPreAuthoredQuizzingByType(int questionType, bool isSessionResumed, QString activityId) override;
    void handleStopQuizzingQuestions() override;
    void handleQuizzingQuestionStartConfirmation(bool startedSuccessfully) override;
    void handleQuizzingQuestionStopConfirmation(bool startedSuccessfully) override;
    void handleCompareWindowClosed() override;
    void handleQuizzingSetupCancelClicked() override;
    void handleQuizzingV2SetupCancelClicked() override;
    void handleQuizzingWithPreAuthoredSetupCancelClicked() override;
    void handleCreateQuizCompleted(bool isError) override;
    void handleStartPreAuthoredQuizCompleted(bool isError, QString activityId) override;
    void handleSelectCaptureOrSecondFeatureFlagChanged(bool flagValue, bool flagValue2) override;
    void handleSessionQuestionEventReceived(QString sessionId, int questionType, bool isAnonymous) override;
    void handleSessionQuestionEndEventReceived(QString sessionId) override;
    void handleSessionSlideEventReceived(QString sessionId, QString slideType) override;
    void handleSessionToggleResultsEventReceived(QString sessionId) override;
    void handleSessionEndInstructorEventReceived(QString sessionId, bool createExitPoll) override;
protected slots:
    void handleAnswersReceived(QString questionId, AnswerBody answerBody, QMap<QString, int> answers,
                               QMap<QString, int> answersSecond, QMap<QString, QString> resultIdMap) override;
    void handleConfidenceRatingSummaryReceived(QString questionId,
                                               ConfidenceRatingSummaryBody confidenceRatingSummaryBody,
                                               QMap<QString, unsigned int> confidenceRatings) override;
    void handleAllQuestionsReceived(bool isQuizzing, QString activityId, QJsonArray questions, int questionType,
                                    QString quizName, int numberOfQuestions, double pointsPerQuestion,
                                    double pointsForCorrectResp = 0, bool isShareResults = false) override;
    void handleAllQuestionsStarted(int quizType, bool isQuizzing, QString activityId, QJsonArray questions,
                                   QJsonArray questionsResults, int questionType, QString quizName,
                                   int numberOfQuestions, double pointsPerQuestion, double pointsForCorrectResp = 0,
                                   bool isShareResults = false) override;
    void handleQuestionDeletionStarted(clsQuestionResults *questionData) override;
    void handleQuestionDeletionCompleted(clsQuestionResults *questionData, bool wasSuccessful) override;
    void handleEnterLeaveTargetGrading(bool entering, clsQuestionResults *questionData) override;
    void handleShowCompareWindow(int questionNumber, bool isQuestionListViewVisible) override;
    void handleEnableStopQuizButton() override;

protected:
    // The number of questions a quiz question start announces.
    virtual int quizNumberOfQuestionsForStart(bool isSessionResumed);
    // Begins the next quiz question: capture, countdown and the start signal
    // (the pre-authored one with activityId).
    void beginQuizzing(const char *name, int questionType, bool isSessionResumed, const QString *activityId);
    // The countdown a poll or quiz question runs with: the menu's choice,
    // the course's length (30 s when it sets none).
    ToolbarPollingDecisions::Countdown courseCountdown() const;

    void returnFromQuizzingSetup();
    // In accessibility mode the toolbar takes the keyboard when it comes
    // back after a modal flow (a quiz choice, the groups window), and frames
    // the focus once the focus events are in.
    void focusToolbarForAccessibility();
    void handleQuizSetupResult(const char *signature, bool isError, const QString *preAuthoredActivityId);
    clsQuestionResults *findQuestionIn(const QList<clsQuestionResults *> &list, const QString &key, bool byImageId,
                                       const char *name, int *index);
    template <class Store>
    void storeQuestionData(const char *name, const QString &questionId, Store store);
    clsQuestionResults *newQuizQuestionRecord(int number, int questionType);
    void configureQuizResultsWindow(const char *name, const QString &activityId, int questionType,
                                    const QString &quizName, int questionCount, int numberOfQuestions,
                                    double pointsPerQuestion, int quizType, bool retrieveImages);
    void applyStartedQuizResult(clsQuestionResults *record, const QJsonObject &result, int questionType,
                                int &resultType);
    void focusCompareWindow();
    // Places the poll settings menu below its button.
    void placePollSettingsMenu();
    void forgetGradeHold(const QString &questionId);

    // State the poll, capture and class-start code share with the quizzes.
    bool m_quizStartConfirmed = false;
    // ==== LiveEvents
public:
    // ---- Session messages (the binary listener's thread or the GUI thread)
    void processWebSocketBinaryMessage(QByteArray frame) override;
    void processWebSocketJsonDocument(QJsonDocument eventDocument) override;

    // ---- Answers (GUI thread)
    void processAnswerEvent(QJsonDocument answerEvent) override;
    void processReadAnswerEvent(QJsonDocument answerEvent, AnswerEventTally tally) override;
    void processAnswerEventOnQuiz(QJsonDocument answerEvent) override;

    // ---- Live-channel events both toolbars treat alike (live channel's
    // thread; the confidence, submit-quiz and group handlers hand themselves
    // to the GUI thread and run there)
    void processConfidenceEvent(QJsonDocument confidenceEvent, bool isPusher) override;
    void processSubmitQuizEvent(QJsonDocument submitQuizEvent, bool isPusher) override;
    void processGroupAnswerEvent(QJsonDocument groupAnswerEvent, bool isPusher) override;
    void processGroupsStateUpdatedEvent(QJsonDocument groupsStateEvent, bool isPusher) override;
    void processParticipantJoinedEvent(QJsonDocument event, bool isPusher) override;
    void processMeetingStartedEvent(QJsonDocument event, bool isPusher) override;
    void processAttendanceStartedEvent(QJsonDocument event, bool isPusher) override;
    void processAttendanceEndedEvent(QJsonDocument event, bool isPusher) override;
    void processCourseChannelSubscriptionSucceededEvent(QJsonDocument event, bool isPusher) override;

    // ---- The course's meeting, question types and attendance figures (GUI thread)
    QString meetingId() override;
    void updateQuestionTypesForToolbar(bool groupsActive) override;
    void purgeAttendanceInfo() override;

public slots:
    // ---- The attendance windows and the results' own resizing (GUI thread)
    void handleShowRosterWindow(bool showRoster, int enableRoster) override;
    void handleShowParticipantsWindow(bool showParticipants, int enableParticipants) override;
    void handleQuestionListVisibilityChange(bool questionListVisible, int newWidth) override;
    void handleAccordionResponseVisibilityChange(bool responseVisible, int numOfAccordions, int heightDelta) override;

protected slots:
    void handleAttendanceSessionGeolocationSuspendChanged(QString attendanceId, QString classSessionId,
                                                          bool geolocationSuspended) override;
    void handleAttendanceCountsReceived(int attendeesCount, int absentCount, bool geolocationSuspended,
                                        bool geolocationSet) override;

protected:
    // What differs between the toolbars' live-event handling.
    // The count labels the end of a class sets back to 0.
    virtual QList<QLabel *> liveEventsAttendanceCountLabels() const;

    // What the lower windows' sizes depend on, with the screen the toolbar
    // is on; the sizes with this toolbar's metrics.
    ToolbarLowerWindowState liveEventsLowerWindowState();
    ToolbarLowerWindowSizer liveEventsLowerWindowSizer() const;
    // Records the size for the present expansion state, then takes it.
    void applyToolbarSize(QSize size);
    // The roster button shows whether its window (roster or participants) is open.
    void markRosterButton(bool windowShown, const QString &closeText, const QString &openText);
    // The minimum height the open responses of the poll results need.
    int m_minimumHeight = 60;
    // How far showing the results' question list widened the toolbar; hiding
    // the list gives it back.
    int m_questionListWidenedPx = 0;

    // One answer document's tallies as the live-event parser reads them.
    using LiveEventsTally = AnswerEventTally;
    // `read`: the event's tally as the queue's listener read it; null when it is read here.
    void takeAnswerEvent(const QJsonDocument &answerEvent, const LiveEventsTally *read);
    void takeQuizAnswerEvent(const QJsonDocument &answerEvent, const LiveEventsTally *read);
    // Judges a poll tally against the running question and hands it on; the
    // GUI thread, with m_courseSessionMutex released.
    void publishPollTally(LiveEventsTally &tally, bool shortAnswerStep);
    // Sets the respondent count and emits the tallies and respondent signals.
    void publishAcceptedTally(const LiveEventsTally &tally, int questionType);
    void refreshShortAnswerGrading(const LiveEventsTally &tally);
    void processAnswerEventForRemoteOnlyCourseUSBVote(QJsonDocument answerEvent);
    // The course session's attendance id of a live attendance start, applied
    // on the GUI thread where the session lives.
    void adoptAttendanceIdFromPusherEvent(QString attendanceId);
    // Off the GUI thread: posts call to it through the gate and answers true,
    // so the caller returns; on the GUI thread: false, the caller goes on.
    bool handedToGuiThread(std::function<void()> call);
    // A count in the value labels' rich-text form, at the large font size.
    void setCountLabel(QLabel *label, int count);
protected slots:
    // The class information's word that the live channel stayed down, or is
    // up again after refusals: the instructor's notice follows it, and an
    // attendance announced meanwhile is asked for.
    void handleLiveChannelDown(bool down);
public:
    // The live channel's notice while it shows, else null.
    QDialog *liveChannelNotice() const;
    // ==== Resume
public slots:
    void handleAllQuestoinImagesDownloadedForResumedSession() override;
    void handleScreenRemoved(QScreen *screen) override;
protected slots:
    void handleSocketDisconnectError() override;
    // A resume the instructor gave up on: the class ends, with no error
    // shown first.
    void handleResumeAbandoned();
    void handleSystemSleep() override;
    void handleSystemWake() override;
    void handleAllQuestionsReceivedForResumedClass(QString activityId, int sessionType, QJsonObject activityStatusObj,
                                                   QString classSessionId, QJsonArray questions) override;
    void handleAllQuestionsReceivedForQuizzingAfterReconnection(QString activityId, int sessionType,
                                                                QJsonObject activityStatusObj, QString classSessionId,
                                                                QJsonArray questions) override;
    void handleAllParticipantsReceivedForResumedClass(QString activityId, int sessionType,
                                                      QJsonObject activityStatusObj, QString classSessionId,
                                                      QJsonArray participants, int submittedCount) override;
    void handleActivityAllQuestionsReceivedForResumedClass(QString activityId, int sessionType,
                                                           QJsonObject activityStatusObj, QString classSessionId,
                                                           QJsonArray questions, int quizType) override;
    void handleActivityAllQuestionsReceivedForQuizzingAfterReconnection(QString activityId, int sessionType,
                                                                        QJsonObject activityStatusObj,
                                                                        QString classSessionId,
                                                                        QJsonArray questions) override;
    void handleActivityAllQuestionsReceivedForCommonPart(QString activityId, int sessionType,
                                                         QJsonObject activityStatusObj, QString classSessionId,
                                                         QJsonArray questions) override;
    void handleActivityAllQuestionsConfidencesReceivedForResumedClass(QString activityId, int sessionType,
                                                                      QJsonObject activityStatusObj,
                                                                      QString classSessionId,
                                                                      QJsonArray questionsConfidences) override;
    void handleNetworkStateChange(clsNetworkErrorEvent::NETWORK_ERROR_STATE_t newState, QString stateDescription,
                                  QDateTime stateChangeTime) override;
    void handleNetworkOperationSuspensionCancelled() override;
    void handleScreenChange() override;
private:
    // After a notice of the toolbar's is shown: the notice that the sign-in
    // ended, while up, is raised above it, as its Sign In is the way on
    // whatever else the class meets.
    void keepSignInEndedNoticeOnTop();
    // The connection is back, or the instructor stopped waiting: the
    // countdown the outage held runs on.
    void releaseCountdownHeldForOutage();
protected slots:
    void handleRestoreToolbarSavedDisplayMode() override;
    void handleRestoreToolbarDefaultDisplayMode() override;
public:
    void resetOpenRetryDelay() override;
    void advanceOpenRetryDelay() override;
    void startPollingForResumedSession() override;

    // The wait before a quiz's questions are fetched again after the
    // connection came back.
    static constexpr int RECONNECT_QUIZ_REFETCH_DELAY_MS = 1000;
    using ResumedParticipant = ToolbarResumedParticipant;
    const QList<ResumedParticipant> &resumedParticipants() const;

protected:
    void setReconnectQuizRefetchDelayMs(int ms);
    // Whether the connection coming back refetches the running quiz's
    // questions.
    virtual bool isQuizRunningForReconnect() const { return m_isQuizzing; }
    // A running poll this toolbar did not begin (a resumed class's last
    // question, or one started elsewhere) becomes the toolbar's running
    // poll: `adopt` tells the class session, whose confirmation comes back
    // at once; the record is shown only while `current` still returns it.
    void runAdoptedPoll(clsQuestionResults *record, bool startedElsewhere, const std::function<void()> &adopt,
                        const std::function<clsQuestionResults *()> &current);
    // Empties m_questions and restarts the numbering.
    void resumeClearQuestions();
    // Hands a rebuilt quiz to the quiz results window: configuration, list
    // and the class session's quiz (the activity and the session form differ
    // only in the quiz type, the started questions and the count fallback).
    void resumeAdoptQuiz(const QString &activityId, const QJsonObject &activityStatusObj, int quizType,
                         const QJsonArray &startedQuestions, bool countFallsBackToRecords);
    // The rebuilt poll list goes to the results window, which fetches the
    // images after a running poll was adopted.
    void resumeHandOverPollList();
    // The last record of the results list when it is a running question.
    clsQuestionResults *resumeRunningLastRecord() const;
    // Every record the toolbar's lists hold now goes on the release list; a
    // rebuild calls it before it replaces them.
    void noteRecordsBeingReplaced();
    // Releases the noted records that no list holds any more, once the
    // windows hold the new lists.
    void releaseReplacedRecords();
    // Releases those of the records that no list of the toolbar holds.
    void releaseRecordsNoListHolds(const QList<clsQuestionResults *> &records);

    // Whether the running quiz was started by a push event.
    bool m_quizStartedFromPushEvent = false;

private:
    // The state only the base's own files read (MainToolbarBasePrivate.h);
    // last, so that it is made after the members it refers to.
    friend class MainToolbarBasePrivate;
    std::unique_ptr<MainToolbarBasePrivate> d;
};
