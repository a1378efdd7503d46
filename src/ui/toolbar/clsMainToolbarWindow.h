#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <climits>
#include <functional>
#include <memory>
#include <mutex>

#include "api/clsQuestionTypes.h"
#include "ui/toolbar/MainToolbarBase.h"
#include "ble/BleAdvertiser.h"
#include "ui/toolbar/ToolbarCaptureSequence.h"
#include "ui/toolbar/ToolbarCourseSessionSignals.h"
#include "ui/toolbar/ToolbarDragClassifier.h"
#include "ui/toolbar/ToolbarEventPipelines.h"
#include "ui/toolbar/ToolbarExpandedState.h"
#include "ui/toolbar/ToolbarExpansionStepper.h"
#include "ui/toolbar/ToolbarLiveEventCounters.h"
#include "ui/toolbar/ToolbarLowerWindowSizer.h"
#include "ui/toolbar/ToolbarReopenBackoff.h"
#include "ui/toolbar/ToolbarRetryCommands.h"
#include "ui/toolbar/ToolbarScreenPlacement.h"
#include "ui/toolbar/ToolbarStartDecision.h"
#include "ui/toolbar/ToolbarWindowShape.h"
#include "util/qxlog.h"

#include <memory>

class BleAdvertiser;
class IClsQuizResultsWindow;
class PreAuthoredQuizDialog;
class PreAuthoredQuizSelection;
class ToolbarActionButtonRegistry;
class QKeyEvent;
class QuizSetup;
class QuizWithPreAuthoredSetup;
class ScreenCaptureIndicator;
class ScreenFlash;
class ToolbarCaptureIndicator;
class ToolbarCaptureSource;
class clsQuizV2ResultsWindow;
class clsQuizWithPreAuthoredResultsWindow;

// Logged by an operation of the class toolbar that is not written yet, so a
// run shows what it reached.
#define QX_TOOLBAR_NOT_BUILT() qCWarning(qxCategory) << "class toolbar: not built yet:" << Q_FUNC_INFO

// The floating toolbar a class runs from: seven main buttons (polling,
// quizzing, attendees, groups, tools, more, exit), an activity row for the
// running poll or quiz with its counts and countdown, and the results, roster
// and participants windows below it. Frameless, non-activating and always on
// top, so that it never takes the keyboard from what the instructor presents.
// Its code is spread over several files by area; each area's own helpers and
// state are declared with the area below.
//
// GUI thread, except the live-event entry points, which the live channel and
// the event queues' listener threads call and which hand their work on.
class clsMainToolbarWindow : public MainToolbarBase, public clsMainToolbarWindowStatics
{
    Q_OBJECT

public:
    // Who asked for Bluetooth advertising.
    enum BleAdvertiseRequestSource { None = 0, ClassStart = 1, MidMeetingToggle = 2 };
    Q_ENUM(BleAdvertiseRequestSource)

    static constexpr int ANIMATION_FRAME_BASIS = 1000;
    static constexpr int ANIMATION_EXPANSION_INCREMENT = 50;
    static constexpr int ANIMATION_COLLAPSE_INCREMENT = -60;
    static constexpr int RESULTS_WINDOW_LEFT_OFFSET = 16;
    static constexpr int ROSTER_WINDOW_LEFT_OFFSET = 16;
    static constexpr int PARTICIPANTS_WINDOW_LEFT_OFFSET = 16;
    static constexpr int POLLING_DEFAULT_COUNTDOWN = 30;
    static constexpr int SCREENSHOT_INDICATOR_OFFSET_X = 80;
    static constexpr int SCREENSHOT_INDICATOR_DURATION_MS = 3000;
    static constexpr int DELAY_ENABLE_STOP_QUIZ_BUTTON_MS = 6000;
    static constexpr int RESULTS_WINDOW_MIN_HEIGHT = 341;
    static constexpr int RESULTS_QUIZ_WINDOW_MIN_HEIGHT = 500;
    static constexpr int RESULTS_WINDOW_DEFAULT_HEIGHT = 375;
    static constexpr int RESULTS_QUIZ_WINDOW_DEFAULT_HEIGHT = 520;
    static constexpr int RESULTS_WINDOW_MIN_HEIGHT_ACCORDION_EXPANSION_WITH_ONE_BAR = 441;
    static constexpr int RESULTS_WINDOW_MIN_HEIGHT_ACCORDION_EXPANSION_WITH_TWO_BAR = 521;
    static constexpr int RESULTS_WINDOW_MAX_HEIGHT_MA_CORRECT_BAR_CHART = 75;
    static constexpr int RESULTS_WINDOW_MIN_WIDTH = 470;
    static constexpr int MARGIN_TARGET_PRE_SAVE = 10;
    static constexpr int APP_SCREENSHOT_MIN_WIDTH = 750;
    static constexpr int RESULTS_WINDOW_MIN_WIDTH_QLIST = 650;
    static constexpr int RESULTS_WINDOW_DEFAULT_WIDTH = 472;
    static constexpr int RESULTS_WINDOW_DEFAULT_WIDTH_QLIST = 650;
    static constexpr int ROSTER_WINDOW_MIN_HEIGHT = 500;
    static constexpr int ROSTER_WINDOW_MIN_WIDTH = 750;
    static constexpr int ROSTER_WINDOW_DEFAULT_HEIGHT = 500;
    static constexpr int ROSTER_WINDOW_DEFAULT_WIDTH = 630;
    static constexpr int PARTICIPANTS_WINDOW_MIN_HEIGHT = 500;
    static constexpr int PARTICIPANTS_WINDOW_MIN_WIDTH = 500;
    static constexpr int PARTICIPANTS_WINDOW_DEFAULT_HEIGHT = 500;
    static constexpr int PARTICIPANTS_WINDOW_DEFAULT_WIDTH = 500;
    static constexpr int TOOLBAR_WINDOW_MOVE_THRESHOLD = 6;
    static constexpr int CODE_TRIGGERED_UI_MOVE_RESET_TIMER_VALUE = 1000;
    static constexpr int SIZE_TARGET_LABEL_HEIGHT = 48;
    static constexpr int SIZE_TARGET_LABEL_WIDTH = 300;
    static constexpr int SIZE_TARGET_CANCEL_HEIGHT = 27;
    static constexpr int SIZE_TARGET_CANCEL_WIDTH = 46;
    static constexpr int SIZE_TARGET_SAVE_HEIGHT = 27;
    static constexpr int SIZE_TARGET_SAVE_WIDTH = 46;

    // Main-button indexes: every per-button array below uses them.
    static constexpr int MAIN_BUTTON_COUNT = 7;

    static const QString POLLING_LABEL_HEADER_STYLE_FORMAT;
    static const QString POLLING_LABEL_STYLE_FORMAT;
    static const QString SETTINGS_MENU_KEY_ANONYMOUS;
    static const QString SETTINGS_MENU_KEY_COUNTDOWN;
    static const QString SETTINGS_MENU_KEY_CAPTURE_SCREEN;
    static const QString SETTINGS_MENU_KEY_MANAGE_SCREEN_CAPTURES;
    static const QString SETTINGS_MENU_KEY_SELECT_SCREEN;
    static const QString SETTINGS_MENU_KEY_CONFIDENCE;
    static const QString SETTINGS_MENU_VALUE_ON;
    static const QString SETTINGS_MENU_VALUE_OFF;
    static const QString SETTINGS_MENU_NAME_CAPTURE_SCREEN;
    static const QString SETTINGS_MENU_NAME_MANAGE_SCREEN_CAPTURES;
    static const QString SETTINGS_MENU_NAME_SELECT_SCREEN;
    static const QString TT_COLLAPSE_MAIN;
    static const QString TT_EXPAND_MAIN;
    static const QString ANNOUNCE_TOOLBAR_COLLAPSED;
    static const QString ANNOUNCE_TOOLBAR_EXPANDED;
    static const QString TT_OPEN_RESULTS;
    static const QString TT_CLOSE_RESULTS;
    static const QString TT_OPEN_ROSTER;
    static const QString TT_CLOSE_ROSTER;
    static const QString TT_PARTICIPANTS;
    static const QString TT_OPEN_STUDENT_LIST;
    static const QString TT_CLOSE_STUDENT_LIST;
    static const QString TT_POLLING_OPTIONS;
    static const QString TT_BACK_TO_CLASS;
    static const QString TT_LOCATION_ON;
    static const QString TT_LOCATION_OFF;
    static const QString TT_BLUETOOTH_ON;
    static const QString TT_BLUETOOTH_OFF;
    static const QString TEXT_TARGET_SAVE;
    static const QString TEXT_TARGET_CANCEL;
    static const QString STYLE_TARGET_LABEL;
    static const QString STYLE_TARGET_SAVE;
    static const QString STYLE_TARGET_CANCEL;
    static const QString MAIN_TOOLBAR_BTN_PREFIX[MAIN_BUTTON_COUNT];
    static const QString SVG_RESOURCE_ENABLED_V3[MAIN_BUTTON_COUNT];
    static const QString SVG_RESOURCE_DISABLED_V3[MAIN_BUTTON_COUNT];
    static const QString TOOLTIP_TEXT[MAIN_BUTTON_COUNT];
    static const QString TOOLTIP_EMPTY;
    static const QString InstructorRemoteJsonKey;
    static const QString EnableKeyboardShortcutsJsonKey;
    static const QString WELCOME_MSG_WELCOME;
    static const QString WELCOME_MSG_QUIZZING;

    clsMainToolbarWindow(ActionList *actionList, Controller *controller, IScreenshot *screenshot,
                         IDesignStyle *designStyle, MainWindow *mainWindow, QWidget *parent = nullptr);
    ~clsMainToolbarWindow() override;

    // Strong focus on the main buttons while expanded, none while collapsed.
    void setFocusPolicyOnMainToolbarButtons();
    void removeFocusPolicyOnMainToolbarButton();

signals:
    void emitToolbarCollapsed();
    void on_requestOpenCourseSettings(QString courseId);
    void on_delayGradeChangedFromPusherEvent();
    void on_votesUpdateNeeded(QString questionId);
    void on_startPollingQuestionOnPusherEvent(QJsonDocument rawDoc);
    void on_stopPollingQuestionOnPusherEvent(QJsonDocument rawDoc);
    void on_startQuizOnPusherEvent(QJsonDocument rawDoc);
    void on_stopQuizOnPusherEvent(QJsonDocument rawDoc);

    // ==== Object, theme, painting, gripper resizing, display scaling, initialisation and screen capture (clsMainToolbarWindow.cpp)
public:
    bool eventFilter(QObject *watched, QEvent *event) override;
protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
public:
    void init() override;
    void initQuizResultWindow() override;
    void cleanUpQuizResultWindow() override;
    void cleanUp() override;
    void cleanUpGroups() override;
    void cleanUpEventsQr() override;
    int getDisplayScalingFactorAndUpdateFontSize(int &, int &, int &, int &, int &, int &, int &, int &, int &, int &, int &, int &, int &) override;
    void updateDisplayScalingFactorAndFontSize() override;
    clsUPixmap dequeuePixmap() override;
public slots:
    void onSetUserId(QString pVarUserId) override;
    void handleTriggerScreenCaptureWarning() override;
protected slots:
    void handleThemeChange(clsVellTheme *newTheme) override;
    void handlePreScreenCapture(bool isQuizzing = false) override;
    void handleScreenCaptureAgain() override;
    void handleScreenCapture(bool isQuizzing = false) override;
    void handlePostScreenCapture(bool isQuizzing = false) override;
    void handleGripperMouseDown(SizeGripperTypes::_GripperType whichGripper) override;
    void handleGripperMouseMove(SizeGripperTypes::_GripperType whichGripper, QPoint mousePosition) override;
    void handleGripperMouseUp(SizeGripperTypes::_GripperType whichGripper, QPoint mousePosition) override;
    void handleContinueShowScreenShotIndicatorDlg() override;
public:
    void modifyActionButton(QString, QString, clsVellTheme *, QString, QString, QString) override;
    void applyTheme(clsVellTheme *) override;
    void drawDivider(QPainter &, int, int) override;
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
private:
    // Shell: members of this group
public:
    QSize sizeHint() const override;
private:
    class ShellCaptureHost;
    // Window set-up, dialogs and connections of the constructor.
    void setUpWindowFrame();
    void setUpTargetControls();
    void createDialogsAndThemeManager();
    void connectControllerAndApplication();
    void createCaptureObjects();
    void createQuizSetupWindows();
    // The shape of the window for the size: mask (outside accessibility
    // mode), outline, lower window, trailing buttons and target controls.
    void applyWindowShape(QSize size, bool accessibleResize);
    ToolbarWindowShape::State windowShapeState();
    ToolbarWindowShape::Widgets windowShapeWidgets();
    // The six grippers of a results pane, kinds 0, 1, 2 of the pane and
    // the window alternating.
    void connectGrippers(const QList<clsVellSizeGripper *> &grippers, bool wire);
    void wireQuizResultWindow(bool wire);
    // The capture choice lives in the base's members (course settings and
    // the start-poll button read them) and in the capture source.
    void pushCaptureChoice();
    void pullCaptureChoice();

    ToolbarWindowShape m_windowShape{ToolbarWindowShape::classToolbar()};
    clsQuizWithPreAuthoredResultsWindow *m_quizWithPreAuthoredResultsWindow = nullptr;
    clsQuizV2ResultsWindow *m_quizV2ResultsWindow = nullptr;
    clsQuizResultsWindow *m_plainQuizResultsWindow = nullptr;
    // The quiz set-up windows (not dialogs, so not in the base's slots).
    QuizSetup *m_quizSetupWindow = nullptr;
    QuizWithPreAuthoredSetup *m_quizWithPreAuthoredSetupWindow = nullptr;
    // Gripper resizing: drag events since the press, the point of the last
    // resize and the screen's available area taken at the press.
    int m_gripperMoveCount = 0;
    QPoint m_gripperLastPoint;
    QRect m_gripperScreenArea;
    std::unique_ptr<ShellCaptureHost> m_captureHost;
    std::unique_ptr<ToolbarCaptureSource> m_captureSource;
    ToolbarCaptureSequence *m_captureSequence = nullptr;
    ToolbarCaptureIndicator *m_captureIndicator = nullptr;
    ScreenCaptureIndicator *m_screenCaptureIndicatorWindow = nullptr;
    ScreenFlash *m_screenFlashWindow = nullptr;
protected:
    // What the capture records for the question being started: the settings
    // the begin-polling and begin-quizzing handlers stored just before it.
    CaptureQuestionSettings currentQuestionSettings() const;
    // Shell: end

    // ==== Mouse, dragging, expansion animation, placement, showing and hiding (clsMainToolbarWindowMotion.cpp)
protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
public:
    int getExpandedWidth() override;
public slots:
    void handleWorkspaceActiveSpaceDidChange() override;
    void handleDeferredCleanup() override;
    void handleClickSequenceCompleteQuiet() override;
    void handleDestroyCompareWindow() override;
    void handleSelectExpandToolbar() override;
    void handleSelectCollapseToolbar() override;
    void handleToggleToolbarExpandedState() override;
public:
    QRect getToolsButtonRect() override;
    clsMainToolbarSvgButton *getMainToolsButton() override;
protected slots:
    void onShowHide(bool pVarShow) override;
    void justShowHide(bool bShow) override;
    void onAnimationFrame() override;
    void onExpandToolbar(bool isCloseEvent) override;
    void onCollapseToolbar() override;
    void onGlobalCursor(QPoint pVarCursorPos) override;
    void onKillAllTooltips() override;
    void handleActionButton(QString buttonPrefix) override;
    void handleApplicationStateChange(Qt::ApplicationState newState) override;
    void handleApplicationScreenAdded(QScreen *screen) override;
    void handleApplicationScreenRemoved(QScreen *screen) override;
    void handleApplicationPrimaryScreenChange(QScreen *primaryScreen) override;
    void handleDesktopWidgetScreenCountChange(int screenCount) override;
    void handleMainButtonClicked(int pVarToolbarButton) override;
    void handleForwardedMouseMove(QMouseEvent *moveEvent) override;
    void handleForwardedMousePress(QMouseEvent *pressEvent) override;
    void handleForwardedMouseRelease(QMouseEvent *releaseEvent) override;
    void handleNetworkOperationSuspensionCancelled() override;
    void handleLowerWindowShown() override;
    void handleLowerWindowHidden() override;
    void handleAssertScreenPlacement() override;
    void handleBackToPrevCollapsedPosition() override;
    void handleToolbarExpansionEmitted() override;
    void handleSetToolbarExpansionDone() override;
    void handleClearCodeTriggeredMove() override;
public:
    bool assertScreenPlacement(int) override;
    void setExpansionState(bool, bool) override;
    bool saveRestorePosition(bool) override;
    void UpdateLastMouseEvent() override;
    void ReconstructWindowMask(QSize) override;
    void captureMouse(int) override;
    void releaseMouse() override;
    void changeResizeMode(int) override;
    void clearExpandedStateFlags() override;
    void saveExpandedState() override;
    bool saveExpandedDisplayMode() override;
    bool restoreExpandedState() override;
    bool restoreExpandedDisplayMode() override;
    void adjustNetworkNotificationBox(QPoint) override;
    bool isPositionMovedEnough(QPoint, QPoint) override;
    void checkScreenChange() override;
    bool hasAttendanceLocationButton() override;
    bool featureFlagSupportForMainTools() override;
    bool isTimerFeatureFlagOn() override;
    bool isReactionFeatureFlagOn() override;
private:
    // Motion: members of this group
protected:
    // True when the main window's Bluetooth flag and both course attendance
    // flags are on.
    bool hasAttendanceBluetoothButton();
    bool hasAttendanceTrailingButton();
    // assertScreenPlacement over the given screens (the application's, or a
    // made-up layout in tests).
    bool assertScreenPlacementOn(int width, const QList<ToolbarScreenArea> &screens);
    // Closes one open lower window for the collapse; false when none is open.
    bool saveOneExpandedWindow();
    // Calls step until it answers false, letting pending events run after
    // each true answer (the windows open and close through the event loop).
    // A collapse closes at most one window of each kind, so a window whose
    // action does not close it cannot keep the loop going.
    void repeatWhileTrueProcessingEvents(const std::function<bool()> &step, int maxCalls = INT_MAX);
    // Whether the class session has a poll or a quiz question open.
    bool motionPollRuns() const;
    bool motionQuizRuns() const;
    // The tick's pieces.
    void keepEmbeddedWindowSizes();
    void keepSizeForState(QSize defaultSize);
    bool stepExpansion();
    bool stepCollapse();
    void runAnimationState(bool &repaint);
    // The width an animated expansion grows to.
    int expansionTargetWidth();
    // The results panel's grip resize while the mouse is captured for it.
    void resizeEmbeddedPanel(QMouseEvent *event);
    // A press on a results panel while it has a resize mode; false when the
    // mode is 0 and the press goes on to the drag decision.
    bool pressOnResizablePanel(int mode, const QRegion &h, const QRegion &v, const QRegion &d, QPoint local);
    // Moves made by this code while expanded are not the instructor's.
    void countCodeTriggeredMove();
    void hideWithBookkeeping();
    void showWithBookkeeping(int &showCount, const char *who);

    ToolbarDragClassifier m_dragClassifier;
    ToolbarExpansionStepper m_expansionStepper;
    QString m_expandedStateFlags;
    ToolbarExpandedState m_expandedState{m_expandedStateFlags, m_savedDisplayMode,
                                         ToolbarExpandedState::classToolbarModes()};
    bool m_toolbarShown = false;
    // Where the toolbar was when it was last expanded by its button or a
    // lower window opened; a move beyond the threshold from it is the
    // instructor's.
    QPoint m_moveReferencePosition;
    int m_resizeMode = 0;
    int m_lastReleaseEventType = -1;
    // Intervals, settable so tests need not wait the full time.
    int m_returnToPositionDelayMs = RETURN_TO_POSITION_DELAY_MS;
    int m_deferredCleanupDelayMs = DEFERRED_CLEANUP_DELAY_MS;
    int m_codeTriggeredMoveResetMs = CODE_TRIGGERED_UI_MOVE_RESET_TIMER_VALUE;
    int m_tooltipIdleMs = TOOLTIP_IDLE_MS;
    // How often each show operation has shown a toolbar in this process.
    static int s_onShowHideCount;
    static int s_justShowHideCount;

public:
    static constexpr int RETURN_TO_POSITION_DELAY_MS = 500;
    static constexpr int DEFERRED_CLEANUP_DELAY_MS = 500;
    static constexpr int TOOLTIP_IDLE_MS = 1000;
    static constexpr int COLLAPSED_SIDE_PX = 60;
    static constexpr int MAX_LOWER_WINDOWS_CLOSED = 4;
private:
    // Motion: end

    // ==== Main buttons, menus, action buttons, counts and focus (clsMainToolbarWindowButtons.cpp)
public slots:
    void handleRespondentCountReset(int questionType) override;
    void handleRespondentCountChanged(int respondentCount, int questionType, AnswerBody answerBody, QMap<QString, int> answers, QMap<QString, int> answersSecond) override;
    void handleRespondentChanged(int count, int questionType, AnswerBody answerBody, QMap<QString, int> answers, QMap<QString, int> answersSecond) override;
    void handlePresentGroupsCountChanged(int groupsCount, int respondentCount, int questionType) override;
    void handleSubmitQuizMap(QMap<QString, QString> quizMap, int totalSubmittedCount) override;
    void handleSubmitQuizCount(int submittedCount) override;
    void handleMenuLostFocus() override;
    void handleMainMoreMenuLostFocus() override;
    void updateFocusFrame() override;
    void updateFocusFrame(QWidget *focusedWidget) override;
protected slots:
    void handleCountdownTimeout() override;
    void handleMainDuruvButtonClick(bool bClickedByUser, bool isCloseEvent) override;
    void handleMainPollingButtonClick() override;
    void handleMainQuizzingButtonClick() override;
    void handleMainAttendeesButtonClick() override;
    void handleMainExitButtonClick() override;
    void handleMainGroupsButtonClick() override;
    void handleMainToolsButtonClick() override;
    void handleMainMoreButtonClick() override;
    void handleMenuSettingChanged(QString settingKey, QString settingValue) override;
    void handleMainMoreMenuSettingChanged(QString settingKey, QString settingValue) override;
public:
    void setEnabledAllButtons(bool) override;
    void addActionButton(QString, QString, QString, QString, QString, QRect, QColor, QColor, QString) override;
    void deleteActionButton(QString, QString) override;
    void setupMainToolbarButtons() override;
    void setSpinnerVisibility() override;
    void setButtonVisibility(QString, bool) override;
    void adjustCountdownRemaining(int) override;
    void showQuizzingSetup() override;
    void showGroupsWindow() override;
    void showMainMoreMenu() override;
    void getLabelStyleSheetForTheme(clsVellTheme *, QString &, QString &) override;
private:
    // Buttons: members of this group
protected:
    // Screen-reader texts and keyboard order of the toolbar's buttons.
    void setupButtonAccessibility(clsSvgActionButton *button, const QString &section, const QString &name,
                                  const QString &third = QString());
    static QString createAccessibleName(const QString &section, const QString &name);
    void setupMainToolbarButtonAccessibility(QWidget *button, const QString &key, const QString &tooltip);
    void updateButtonAccessibilityState(const QString &key, const QString &state);
    void setupPollingTabOrder();
    static QString getQuestionTypeDisplayName(const QString &key);
    void updateQuestionTypeComboAccessibility(const QString &displayName);
    void setupTabOrder();
public:
    void initializeFocusFrame() override;
protected:
    // Gives a registry over m_actionButtons this toolbar's wiring of new
    // buttons and its focus fallback.
    void wireButtonsRegistry(ToolbarActionButtonRegistry &registry);
    // Opens or closes a settings menu over its action button. A closed menu
    // is not reopened by the very click that made it lose focus.
    void toggleMenuOverActionButton(clsVellCustomSettingsList *menu, const QString &buttonKey,
                                    bool shiftForAccessibility);
    void hideFocusFrameWhileToolbarHidden();
    // A count in the count labels' rich-text format.
    void setCountLabelText(QLabel *label, const QString &text);
    // The seconds a countdown widget shows, 0 without one.
    static int buttonsShownSeconds(const clsVellCountdownWidget *widget);

    // The cloud confirmed the running poll question started.
    bool m_pollQuestionStarted = false;
    // A click on a menu button this soon after its menu hid itself is the
    // click that took the focus away: the menu stays closed.
    static constexpr qint64 MENU_REOPEN_GUARD_MS = 250;
private:
    // Buttons: end

    // ==== Layout building, display modes and re-initialisation (clsMainToolbarWindowLayout.cpp)
public:
    void reInitializeUIs() override;
public slots:
    void handleShowResultsWindow(bool showResults, int enableResults, bool isQuizzing) override;
    void handleUpdateButtonImageFeatureFlagChanged(bool flagValue) override;
    void handleUpdateUIElementsForToolbarOnGroupsFeatureFlagChange(bool flagValue) override;
    void handleUpdateUIElementsForToolbarOnScreenCaptureFeatureFlagChange(bool flagValue) override;
    void handleUpdateUIElementsForToolbarOnTimerOrReactionsFeatureFlagChange() override;
    void updateMultiControllerFeatureFlag() override;
    void handleUpdateRosterAccessColumn() override;
    void handleQuestionTypeComboSelectionChanged(QString questionTypeKey) override;
public:
    void reInitializeCustomCombos() override;
    void applyToActionButtons(QString, QChar) override;
    void setupUIElementsForToolbar() override;
    void setupUIElementsForToolbarWithNewImage() override;
    void updateUIElementsForToolbarOnImageChange() override;
    void updateUIElementsForToolbarOnGroupsFlagChange() override;
    void updateUIElementsForToolbarOnScreenCaptureFlagChange() override;
    void addAttendanceLocationButton() override;
    void deleteAttendanceLocationButton() override;
    void setCountdownMode(bool, int) override;
    void setCountdownModeForQuizzing(bool, int) override;
    void hideMainFourRightButtons() override;
    void showMainFourRightButtons() override;
    void enterToolbarDisplayMode(IMainToolbarWindow::MODE_t, bool) override;
private:
    // Layout: members of this group
public:
    void addAttendanceBluetoothButton();
    void deleteAttendanceBluetoothButton();

protected:
    // The display-mode mechanics and the group registry, created on first use.
    struct LayoutParts;
    LayoutParts &layoutParts();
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
    void createQuestionTypeCombo();
    void setLayoutTrailingButtonFields();
    void addLayoutRequirementButton(const QString &name, const QString &image, const QString &onImage,
                                    const QString &offImage, int width, bool suspended, const QString &onTooltip,
                                    const QString &offTooltip);
    // A mode's own work once its group is shown.
    void enterLayoutModeExtras(IMainToolbarWindow::MODE_t mode);
    void enterLayoutAttendanceMode();
    void setLayoutMainButtonEnabled(int index, bool enabled);
    void rememberLayoutLowerWindowSize(QWidget *window, QSize &remembered);
    void applyLayoutClosedSize(QSize size);
    void setLayoutCountdownMode(IMainToolbarWindow::MODE_t runningMode, clsVellCountdownWidget *countdown,
                                bool countdownMode, int seconds, bool start);

    std::shared_ptr<LayoutParts> m_layoutParts;
    int m_actionRowTop = 6;
    bool m_rosterButtonEnabled = true;
    QLabel *m_attendeesCountLabel = nullptr;
    QLabel *m_absentCountLabel = nullptr;
    QList<QLabel *> m_pollingActiveLabels;
    QList<QLabel *> m_groupsQuestionLabels;
    QList<QLabel *> m_attendanceLabels;
    QList<QLabel *> m_quizzingLabels;
    // Layout: end

    // ==== Class start, course session wiring, exit and dialogs (clsMainToolbarWindowClassStart.cpp)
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
    void handleExitAction() override;
    void handleSessionStartStop(int sessionStarting) override;
    void handleReceivedClassSessionId(QString classSessionId) override;
    void handleUpdatedUserProfile(QJsonDocument userProfile) override;
    void handleUpdatedCourseSettings(clsVellCourseSettings const &courseSettings) override;
    void handleReceivedClassStatus(QJsonDocument classStatusDoc) override;
    void handleFailedUserProfile(QString failureInfo) override;
    void handleFailedCourseSettings(QString failureInfo) override;
    void handleFailedClassStatus(QString failureInfo) override;
    void handleFailedClassStatusDueToTimeout(QString failureInfo) override;
    void emit_onGroupsStatusChangedToActive() override;
public:
    void CourseAssertExistence() override;
    void CourseCreateAndConnect(QString, QString, bool) override;
    void CourseDisconnectAndDelete() override;
    void AssertDialog(clsPollingQuestionWorker *) override;
    void DeassertDialog(clsPollingQuestionWorker *) override;
    void beginClassSession() override;
protected slots:
    void handleExitActionConfirmed(bool bExitPoll) override;
private:
    // ClassStart: members of this group
public:
    // How long a let-go course session lives on, unwired, so that its
    // end-meeting reply can still arrive (tests shorten it).
    void setCourseSessionCleanupDelayMs(int ms) { m_courseSessionCleanupDelayMs = ms; }
    // Bluetooth availability gates; onResult runs at most once, on the GUI thread.
    void gateClassStartOnBleAvailabilityAsync(std::function<void(bool)> onResult);
    void gateBluetoothToggleOnAvailabilityAsync(std::function<void(bool)> onResult);
    void ensureBleAdvertiser();
    void setBleAdvertiseRequested(bool requested, BleAdvertiseRequestSource source);
    void showBleUnavailableAndTearDown(const QString &heading, const QString &message, const QString &detail);
    void showBleUnavailableInMeetingAck(const QString &detail);
    void revertBluetoothToggleToOffAfterAdvertiseFailure();

private slots:
    void handleContinueExitActionConfirmed(bool turningOn, bool success);
    void endMeetingOnPusherEvent();
    void handleBleAdvertiserError(const QString &error);
    void handleBleStartGateTimeout();
    void handleBleAdvertiserStateChanged(BleAdvertiser::State state);

private:
    class StartDecisionActions;
    friend class StartDecisionActions;

    void continueHandleReceivedClassStatus(QJsonDocument classStatusDoc);
    void continueHandleDecidedClassResume(Decision::DECIDED_t decision);
    // Both toolbar-side halves of the class session wiring, made or removed.
    void wireCourseSession(clsVellCourseSession *session, bool connecting, bool firstHalf);
    // Restores the application cursor the class start set, once.
    void restoreClassStartCursor();
    // Shows the toolbar in front; plainShow skips the display bookkeeping.
    void raiseToFront(bool plainShow, bool &focusFrameInitialized);
    // Everything the end of a class does after the end-meeting request.
    void finishClassLocally(bool sendEndRequest);
    ToolbarRetryCommands *retryCommands();
    void syncStartDecisionMembers();

protected:
    ToolbarStartDecision m_startDecision;
    ToolbarRetryCommands *m_retryCommands = nullptr;
    QString m_instructorRemoteId;
    QMap<QString, QMap<QString, QString>> m_remoteOnlyVoteMap;
    bool m_exitPoll = false;
    static constexpr int COURSE_SESSION_CLEANUP_DELAY_MS = 15000;
    int m_courseSessionCleanupDelayMs = COURSE_SESSION_CLEANUP_DELAY_MS;
private:
    // ClassStart: end

    // ==== Polls, poll confirmations, keyboard navigation and stop requests (clsMainToolbarWindowPolling.cpp)
public:
    void setNetworkErrorDuringPolling() override;
public slots:
    void handleStartSession() override;
    void handleCreateQuiz() override;
    void handleStartQuizzingQuestions(bool isSessionResumed) override;
    void handleQuizzingQuestionStartFailure(int stopDelay = 3000) override;
    void handleDeferredReturnToQuizzing() override;
    void handlePreAuthoredQuizStarted(int totalQuestions, QString activityId) override;
    void handlePreAuthoredQuizzingQuestions(bool isSessionResumed, QString activityId) override;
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
protected slots:
    void handleResultsButtonEnable(bool enable) override;
    void handleQuizzingResultsButtonEnable(bool enable) override;
    void handlePollQuestionStopRequested(QString questionId) override;
    void handleContinuePollQuestionStopRequested() override;
    void handleQuizQuestionStopRequested(QString quizId) override;
    void handleConfidenceCountdownTimedout() override;
    void handleGroupsModalClosed(bool) override;
public:
    clsQuestionResults *findQuestionByImageId(QString, int *) override;
    void startPollByType(int) override;
    void makePreviousQuestionInCloseState() override;
    void adjustPollingActiveLabelsForGroupsQuestion() override;
    void enableMainQuizButton() override;
    void enableMainPollingButton() override;
    void enableMainGroupsButton() override;
public slots:
    void handleToggleStartStopPolling(bool polling, bool isTriggeredFromKeyboard) override;
    void handleToggleResultsChart() override;
private:
    // Polling: members of this group
public:
    // The results window's grace-period tick and start value (its
    // clsResultContents constants, checked equal where both are seen).
    static constexpr int CONFIDENCE_COUNTDOWN_TIMER_INTERVAL_MS = 1000;
    static constexpr int CONFIDENCE_COUNTDOWN_INITIAL_SECONDS = 5;
    // Take over a poll that another controller of the class started: the
    // live-event handling appended its record last in m_questions.
    void startPollingForPusherQuestionStartEvent();
    // Closes (does not destroy) the windows in the way of an activity that a
    // live event started.
    void closeOpenWindowsToStartActivityFromPusherEvent();

protected:
    // Intervals of a poll stop, settable so tests shorten them.
    static constexpr int POLL_CLOSE_EXTRA_DELAY_MS = 1000;
    void setConfidenceCountdownIntervalMs(int ms) { m_confidenceCountdownIntervalMs = ms; }
    void setPollCloseDelayMs(int ms) { m_pollCloseDelayMs = ms; }
    void setEnableStopQuizButtonDelayMs(int ms) { m_enableStopQuizButtonDelayMs = ms; }

    // The class session has a poll (quiz) question open.
    bool pollingPollIsOpen() const;
    bool pollingQuizIsOpen() const;
    // Steps 2 to 4 of opening a quiz, common to quick-start and pre-authored.
    void pollingOpenQuizDisplay(const char *functionName, bool isSessionResumed);
    // In accessibility mode the toolbar takes the keyboard when it comes
    // back after a quiz choice or the groups window.
    void pollingTakeKeyboardFocus();
    void pollingShowWithFocus();
    // Clears the per-quiz bookkeeping and shows "0" submissions.
    void pollingClearQuizMaps();
    // The poll header for a question type (group types read as their
    // ordinary type).
    void pollingSetHeaderForType(int questionType);
    // What the class session tells of a poll question it started.
    struct PollingStartedQuestion
    {
        QString questionId;
        int questionType = 0;
        QString imageId;
        QString activityId;
        QString sessionId;
        QString classSectionId;
        QString name;
        bool hasName = false;
        int courseQuestionNumber = 0;
    };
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
    void pollingSetPollRunning(bool running);

    // Set when the cloud confirms the running poll's start (or a poll
    // started elsewhere is taken over); the stop slot needs it.
    bool m_pollStartConfirmed = false;
    QString m_confidencePendingQuestionId;
    // Seconds left of each stopped question still in its grace period.
    QMap<QString, int> m_confidenceCountdowns;
    int m_confidenceCountdownIntervalMs = CONFIDENCE_COUNTDOWN_TIMER_INTERVAL_MS;
    int m_pollCloseDelayMs = -1; // -1: from the class session's polling cycle
    int m_enableStopQuizButtonDelayMs = DELAY_ENABLE_STOP_QUIZ_BUTTON_MS;

private:
    // Polling: end

    // ==== Quizzes, grades, tallies, question look-ups and target grading (clsMainToolbarWindowQuizzing.cpp)
public:
    bool updateVotes(QString, bool) override;
public slots:
    void handleSendGradeChangedSignalFromPusherEvent() override;
private:
    // Quizzing: members of this group
public slots:
    // A "grade" live event: the question's answers and correct answers as
    // another controller set them.
    void handleSelectCorrectAnswerFromPusherEvent(QJsonDocument pusherDoc);
    // Restarts the wait before held-back questions are redrawn.
    void handleDelayGradeChangedSignalFromPusherEvent();

public:
    static constexpr int DELAY_GRADE_CHANGED_FROM_PUSHER_EVENT_MS = 6000;
    // Shortens the grade hold-back (tests).
    void setGradeChangedDelayMs(int ms);

protected:
    void showTargetGradingCaption(const QString &caption) override;
    int quizNumberOfQuestionsForStart(bool isSessionResumed) override;

private:
    // Which list a held-back grade redraw looks its question up in.
    enum GradeHoldList { GRADE_HOLD_POLL = 0, GRADE_HOLD_QUIZ = 1 };

    QTimer *gradeChangedDelayTimer();

    int m_gradeChangedDelayMs = DELAY_GRADE_CHANGED_FROM_PUSHER_EVENT_MS;

private:
    // Quizzing: end

    // ==== Live-event queues and dispatch, lower windows and attendance (clsMainToolbarWindowLiveEvents.cpp)
public:
    void addWebSocketBinaryMessageIntoQueue(QByteArray) override;
    void addAnswerEventIntoQueue(QJsonDocument, bool, bool) override;
    void processConfidenceEvent(QJsonDocument, bool) override;
    void processSubmitQuizEvent(QJsonDocument, bool) override;
    void processGroupAnswerEvent(QJsonDocument, bool) override;
    void processGroupsStateUpdatedEvent(QJsonDocument, bool) override;
    void addParticipantJoinedEventIntoQueue(QJsonDocument, bool) override;
    void processParticipantJoinedEvent(QJsonDocument, bool) override;
    void processMeetingStartedEvent(QJsonDocument, bool) override;
    void processMeetingEndedEvent(QJsonDocument, bool) override;
    void processAttendanceStartedEvent(QJsonDocument, bool) override;
    void processAttendanceEndedEvent(QJsonDocument, bool) override;
    void processCourseChannelSubscriptionSucceededEvent(QJsonDocument, bool) override;
    void processReactionsChannelSubscriptionSucceededEvent(QJsonDocument, bool) override;
    void processQuestionStartEvent(QJsonDocument, bool) override;
    void processQuestionEndEvent(QJsonDocument, bool) override;
    void processQuestionUpdateEvent(QJsonDocument, bool) override;
    void processQuestionGradeEvent(QJsonDocument, bool) override;
    void processQuizStartEvent(QJsonDocument, bool) override;
    void processQuizEndEvent(QJsonDocument, bool) override;
    void addAttendanceEventIntoQueue(QJsonDocument) override;
    void addPusherEventIntoQueue(QString, QJsonDocument) override;
    QString meetingId() override;
    void processWebSocketBinaryMessage(QByteArray) override;
    void processWebSocketJsonDocument(QJsonDocument) override;
    void processAnswerEvent(QJsonDocument) override;
    void processAnswerEventOnQuiz(QJsonDocument) override;
    void incrementAnswerEventCount(QString) override;
    void decrementAnswerEventCount() override;
    int getAnswerEventCount(bool &, bool &, bool &, QString &) override;
    void clearNetworkErrorDuringPolling() override;
    void clearPusherError() override;
    void setPusherError() override;
    void incrementParticipantJoinedEventCount(QString, QString) override;
    void decrementParticipantJoinedEventCount() override;
    void clearParticipantJoinedEventCount() override;
    int getParticipantJoinedEventCount(bool &, bool &, QString &) override;
    void updateParticipantCount(QJsonDocument) override;
    void updateQuestionTypesForToolbar(bool) override;
public slots:
    void handleShowRosterWindow(bool showRoster, int enableRoster) override;
    void handleShowParticipantsWindow(bool showParticipants, int enableParticipants) override;
    void handleSetLocation(bool locationRequired, int enableLocation) override;
    void handleSetBluetooth(bool bleAttendanceSuspended, int enableBluetooth);
    void handleGeolocationSuspendRequestComplete(bool isRequestSuccess);
    void handleBluetoothSuspendRequestComplete(bool isRequestSuccess);
    void handleQuestionListVisibilityChange(bool questionListVisible, int newWidth) override;
    void handleAccordionResponseVisibilityChange(bool responseVisible, int numOfAccordions, int heightDelta) override;
    void handleSessionQuestionEventReceived(QString sessionId, int questionType, bool isAnonymous) override;
protected slots:
    void handleAttendanceCountsReceived(int attendeesCount, int absentCount, bool geolocationSuspended, bool geolocationSet) override;
    void handleAttendanceSessionGeolocationSuspendChanged(QString attendanceId, QString classSessionId, bool geolocationSuspended) override;
    void handleParticipantsCountsReceived(int participantsCount) override;
public:
    void stopWebSocketBinaryMessageParser() override;
    void launchWebSocketBinaryMessageParser() override;
    void stopAnswerEventsThread() override;
    void launchAnswerEventsParser() override;
    void stopParticipantJoinedEventsThread() override;
    void launchParticipantJoinedEventsParser() override;
    void stopAttendanceEventsThread() override;
    void launchAttendanceEventsParser() override;
    void purgeAttendanceInfo() override;
private:
    // LiveEvents: members of this group
public:
    void resetAnswerEventCount() override;
private slots:
    void handleStartPollingQuestionOnPusherEvent(QJsonDocument rawDoc);
    void handleStopPollingQuestionOnPusherEvent(QJsonDocument rawDoc);
    void handleStartQuizOnPusherEvent(QJsonDocument rawDoc);
    void handleStopQuizOnPusherEvent(QJsonDocument rawDoc);
    void handleUpdateQuestionMoreMenuSettingsOnPusherEvent(bool anonymousFromPusher, bool confidenceFromPusher);
    // The course session's attendance id of a live attendance start, applied
    // on the GUI thread where the session lives.
    void adoptAttendanceIdFromPusherEvent(QString attendanceId);
private:
    void processAnswerEventForRemoteOnlyCourseUSBVote(QJsonDocument answerEvent);
    // One answer document's tallies as the live-event parser reads them.
    struct LiveEventsTally
    {
        AnswerBody answerBody;
        QMap<QString, int> answers;
        QMap<QString, int> answersSecond;
        QMap<QString, QString> resultIdMap;
        QString questionId;
        bool found = false;
        int answerCount = 0;
        QString answerType;
        QJsonObject questionObj;
    };
    // Judges a poll tally against the running question and hands it on;
    // m_courseSessionMutex is held and m_courseSession set.
    void publishPollTally(LiveEventsTally &tally);
    // Sets the respondent count and emits the tallies and respondent signals.
    void publishAcceptedTally(const LiveEventsTally &tally, int questionType);
    void refreshShortAnswerGrading(const LiveEventsTally &tally);
    ToolbarEventPipelines &liveEventPipelines();
    bool remoteOnlyFeatureFlag() const;
    ToolbarLowerWindowState lowerWindowState();
    void applyToolbarSize(QSize size);
    void setCountLabel(QLabel *label, int count);
    static bool liveEventsFlagIsOn(const QJsonObject &object, const QString &key);

    // Guards m_courseSession between the GUI thread and the threads that
    // read it (listeners, the live channel).
    ToolbarCourseSessionSignals m_courseSessionSignals{m_courseSessionMutex, m_courseSession};
    ToolbarLiveEventCounters m_liveEventCounters{false};
    std::once_flag m_liveEventPipelinesOnce;
    std::unique_ptr<ToolbarEventPipelines> m_liveEventPipelines;
    ToolbarLowerWindowSizer m_lowerWindowSizer;
    int m_minimumHeight = 60;
    // LiveEvents: end

    // ==== Resumed class, network, screen, sleep and wake (clsMainToolbarWindowResume.cpp)
public slots:
    void handleQuestoinImageDownloadedForQuestionFromPusherEvent();
private:
    // Resume: members of this group
protected:
    void restoreLowerWindowDefaultSizes() override;

    // The action-button dispatcher's branches.
    // A hidden settings menu clicked again within this time was hidden by
    // that very click.
    static constexpr int SETTINGS_MENU_BLUR_WINDOW_MS = 250;
    void actionBackOut(MODE_t newMode, const QString &section);
    void actionStart(const QString &key);
    void actionStop(const QString &key);
    void actionToggleSettingsMenu(const QString &section);
    // A main button's key; false for any other key.
    bool actionMainButton(const QString &key);
    void actionLowerWindowOrAttendance(const QString &key);
private:
    // Resume: end

protected:
    // The class toolbar's own state (the shared state is the interface's).
    int m_mainToolsWidth = 262;
    int m_pollingToolsWidth = 330;
    bool m_createExitPoll = false;
    int m_expandedWidth = 322;
    clsMainToolbarSvgButton *m_svgButton[MAIN_BUTTON_COUNT] = {};
    int m_actionButtonTop = 6;
    int m_actionButtonWidth = 48;
    int m_actionButtonHeight = 48;
    QLabel m_targetLabel;
    QPushButton m_targetCancelButton;
    QPushButton m_targetSaveButton;
    QPointer<BleAdvertiser> m_bleAdvertiser;
    bool m_bleProbeInFlight = false;
    quint64 m_bleProbeGeneration = 0;
    bool m_bleAdvertiseRequested = false;
    BleAdvertiseRequestSource m_bleAdvertiseRequestSource = None;
    bool m_bleFallbackInFlight = false;
    bool m_blePastStartGate = false;
    QTimer m_bleStartGateTimer;
    QPointer<QDialog> m_bleUnavailableDialog;
    bool m_courseBleAttendanceEnabled = false;
    bool m_bleAttendanceSuspended = false;

    // State more than one area of the toolbar reads and writes.
    QString m_nextQuestionName;
    QString m_pollImageId;
    bool m_enableShortAnswerCaseSensitivity = false;
    QLabel *m_respondentCountLabel = nullptr;
    QLabel *m_submittedCountLabel = nullptr;
    QLabel *m_pollGroupsIconLabel = nullptr;
    QLabel *m_responsesGroupsIconLabel = nullptr;
    clsVellCountdownWidget *m_quizCountdownWidget = nullptr;
    PreAuthoredQuizSelection *m_preAuthoredQuizSelection = nullptr;
    PreAuthoredQuizDialog *m_qmlQuizSelectionDialog = nullptr;
};
