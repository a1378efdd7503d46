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
class ScreenCaptureIndicator;
class ScreenFlash;
class ToolbarCaptureIndicator;
class ToolbarCaptureSource;
class clsQuizV2ResultsWindow;
class clsQuizWithPreAuthoredResultsWindow;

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
    static constexpr int ROSTER_WINDOW_LEFT_OFFSET = 16;
    static constexpr int PARTICIPANTS_WINDOW_LEFT_OFFSET = 16;
    static constexpr int POLLING_DEFAULT_COUNTDOWN = 30;
    static constexpr int SCREENSHOT_INDICATOR_OFFSET_X = 80;
    static constexpr int SCREENSHOT_INDICATOR_DURATION_MS = 3000;
    static constexpr int DELAY_ENABLE_STOP_QUIZ_BUTTON_MS = 6000;
    static constexpr int RESULTS_QUIZ_WINDOW_DEFAULT_HEIGHT = 520;
    static constexpr int RESULTS_WINDOW_MAX_HEIGHT_MA_CORRECT_BAR_CHART = 75;
    static constexpr int MARGIN_TARGET_PRE_SAVE = 10;
    static constexpr int RESULTS_WINDOW_DEFAULT_WIDTH_QLIST = 650;
    static constexpr int ROSTER_WINDOW_MIN_WIDTH = 750;
    static constexpr int ROSTER_WINDOW_DEFAULT_HEIGHT = 500;
    static constexpr int ROSTER_WINDOW_DEFAULT_WIDTH = 630;
    static constexpr int PARTICIPANTS_WINDOW_MIN_HEIGHT = 500;
    static constexpr int PARTICIPANTS_WINDOW_MIN_WIDTH = 500;
    static constexpr int PARTICIPANTS_WINDOW_DEFAULT_HEIGHT = 500;
    static constexpr int PARTICIPANTS_WINDOW_DEFAULT_WIDTH = 500;
    static constexpr int TOOLBAR_WINDOW_MOVE_THRESHOLD = 6;

    // Main-button indexes: every per-button array below uses them.
    static constexpr int MAIN_BUTTON_COUNT = 7;

    static const QString TT_PARTICIPANTS;
    static const QString TT_POLLING_OPTIONS;
    static const QString TT_BACK_TO_CLASS;
    static const QString TT_BLUETOOTH_ON;
    static const QString TT_BLUETOOTH_OFF;
    static const QString MAIN_TOOLBAR_BTN_PREFIX[MAIN_BUTTON_COUNT];
    static const QString SVG_RESOURCE_ENABLED_V3[MAIN_BUTTON_COUNT];
    static const QString SVG_RESOURCE_DISABLED_V3[MAIN_BUTTON_COUNT];
    static const QString TOOLTIP_TEXT[MAIN_BUTTON_COUNT];
    static const QString WELCOME_MSG_WELCOME;

    clsMainToolbarWindow(ActionList *actionList, Controller *controller, IScreenshot *screenshot,
                         IDesignStyle *designStyle, MainWindow *mainWindow, QWidget *parent = nullptr);
    ~clsMainToolbarWindow() override;

signals:
    void on_requestOpenCourseSettings(QString courseId);
    void on_delayGradeChangedFromPusherEvent();
    void on_startPollingQuestionOnPusherEvent(QJsonDocument rawDoc);
    void on_stopPollingQuestionOnPusherEvent(QJsonDocument rawDoc);
    void on_startQuizOnPusherEvent(QJsonDocument rawDoc);
    void on_stopQuizOnPusherEvent(QJsonDocument rawDoc);

    // ==== Object, theme, painting, gripper resizing, display scaling, initialisation and screen capture (clsMainToolbarWindow.cpp)
    // The operations are the base's (MainToolbarBaseShell.cpp); these are
    // the class toolbar's own parts of them.
private:
    // Shell: members of this group
protected:
    QList<ThemedMainButton> themedMainButtons() override;
    ToolbarWindowShape::AttendanceStrip attendanceStrip() override;
    bool closeNeedsPrompt() override;
    bool runClosePrompt() override;
    void connectResultsWindowExtras(clsResultsWindow *results) override;
    void finishInit() override;
private:
    // Shell: end

    // ==== Mouse, dragging, expansion animation, placement, showing and hiding (clsMainToolbarWindowMotion.cpp)
public:
    clsMainToolbarSvgButton *getMainToolsButton() override;
protected slots:
    void onShowHide(bool pVarShow) override;
    void handleMainButtonClicked(int pVarToolbarButton) override;
public:
    bool isTimerFeatureFlagOn() override;
    bool isReactionFeatureFlagOn() override;
private:
    // Motion: members of this group
protected:
    // True when the main window's Bluetooth flag and both course attendance
    // flags are on.
    bool hasAttendanceBluetoothButton();
    bool hasAttendanceTrailingButton() override;
    // The base's motion with this toolbar's buttons and widths.
    clsMainToolbarSvgButton *motionPollingMainButton() const override;
    clsMainToolbarSvgButton *motionQuizzingMainButton() const override;
    void motionMainButtonReleased(int index, clsMainToolbarSvgButton *button) override;
    int motionButtonRowWidth() const override { return m_mainToolsWidth; }
    int motionPollingRowWidth() const override { return m_pollingToolsWidth; }
    QList<ToolbarSavedDisplayMode> motionSavedDisplayModes() const override;
    const char *motionToolbarLogName() const override { return "clsMainToolbar"; }
    int &motionJustShowHideCount() override { return s_justShowHideCount; }
    int motionAttendanceExtraPx() override;
    bool motionStartAttendancePulse() override;
    bool motionAdvanceAttendancePulse() override;

    // How often each show operation has shown a toolbar in this process.
    static int s_onShowHideCount;
    static int s_justShowHideCount;
private:
    // Motion: end

    // ==== Main buttons, menus, action buttons, counts and focus (clsMainToolbarWindowButtons.cpp)
protected slots:
    void handleMainPollingButtonClick() override;
    void handleMainQuizzingButtonClick() override;
    void handleMainAttendeesButtonClick() override;
    void handleMainExitButtonClick() override;
    void handleMainGroupsButtonClick() override;
    void handleMainToolsButtonClick() override;
    void handleMainMoreButtonClick() override;
    void handleMenuSettingChanged(QString settingKey, QString settingValue) override;
public:
    void setupMainToolbarButtons() override;
    void showQuizzingSetup() override;
    void showGroupsWindow() override;
private:
    // Buttons: members of this group
protected:
    // Screen-reader texts of the toolbar's buttons.
    static QString createAccessibleName(const QString &section, const QString &name);
    ButtonsTextTable accessibleNameTable() const override;
    ButtonsMainAccessibilityTexts mainButtonAccessibilityTexts() const override;
    QList<clsMainToolbarSvgButton *> mainToolbarButtons() const override;
    void updateQuestionTypeComboAccessibility(const QString &displayName) override;
    int countUpStartSeconds(const clsVellCountdownWidget *widget) const override;
    bool focusFrameOnKeyboardList(const QString &className) const override;
    // "groups" and "bluetooth" are this toolbar's alone.
    bool buttonsOwnAction(const QString &key) override;
    // The seconds a countdown widget shows, 0 without one.
    static int buttonsShownSeconds(const clsVellCountdownWidget *widget);
private:
    // Buttons: end

    // ==== Layout building, display modes and re-initialisation (clsMainToolbarWindowLayout.cpp)
public slots:
    void updateMultiControllerFeatureFlag() override;
    void handleUpdateRosterAccessColumn() override;
private:
    // Layout: members of this group
public:
    void addAttendanceBluetoothButton();
    void deleteAttendanceBluetoothButton();

protected:
    LayoutConfig layoutConfig() const override;
    QString layoutMainButtonImage(int index, bool enabled) const override;
    QList<QWidget *> layoutTargetWidgets() override;
    void layoutModeEntered(IMainToolbarWindow::MODE_t mode) override;
    bool layoutHasBluetoothButton() override;
    void layoutSetBluetoothButton(bool present) override;
    void layoutQuestionTypeChosen(const QString &questionTypeKey) override;
    // Layout: end

    // ==== Class start, course session wiring, exit and dialogs (clsMainToolbarWindowClassStart.cpp)
protected slots:
    void handleExitAction() override;
protected slots:
    void handleExitActionConfirmed(bool bExitPoll) override;
private:
    // ClassStart: members of this group
public:
    // Bluetooth availability gates; onResult runs at most once, on the GUI thread.
    void gateClassStartOnBleAvailabilityAsync(std::function<void(bool)> onResult);
    void gateBluetoothToggleOnAvailabilityAsync(std::function<void(bool)> onResult);
    void ensureBleAdvertiser();
    // The main window's Bluetooth attendance feature flag.
    static bool bleFeatureFlag();
    void setBleAdvertiseRequested(bool requested, BleAdvertiseRequestSource source);
    void showBleUnavailableAndTearDown(const QString &heading, const QString &message, const QString &detail);
    void showBleUnavailableInMeetingAck(const QString &detail);
    void revertBluetoothToggleToOffAfterAdvertiseFailure();
private:
    // The two gates' shared steps: an answer of true posted for later, and
    // one availability probe at a time, whose stale answers are dropped.
    void allowBleGateLater(std::function<void(bool)> onResult);
    void probeBleGate(const char *gate, std::function<void(bool)> onResult,
                      std::function<void(clsMainToolbarWindow *, const BleAdvertiser::Availability &)> onUnavailable);

protected:
    // The class toolbar's steps of the shared class start.
    void gateClassStart(std::function<void(bool)> onResult) override;
    void forgetCourseResults() override;
    void resetPollSettingsForNewCourse() override;
    void adoptOwnCourseSettings(clsVellCourseSettings const &courseSettings) override;
    void wireOwnCourseSession(clsVellCourseSession *session, bool connecting) override;
    void resetQuestionCountersLocked() override;
    clsMainToolbarSvgButton *activityMainButton(bool polling) override;
    void finishOwnClassEnd() override;
    // Bluetooth advertising follows the class session.
    void classSessionStopping() override;
    void classSessionStarted() override;

private slots:
    void handleContinueExitActionConfirmed(bool turningOn, bool success);
    void endMeetingOnPusherEvent();
    void handleBleAdvertiserError(const QString &error);
    void handleBleStartGateTimeout();
    void handleBleAdvertiserStateChanged(BleAdvertiser::State state);

private:
    // The end of a class once the reactions switch-off is settled.
    void finishClassAfterExit(bool sendEndRequest);

protected:
    bool m_exitPoll = false;
private:
    // ClassStart: end

    // ==== Polls, poll confirmations, keyboard navigation and stop requests (clsMainToolbarWindowPolling.cpp)
public:
public slots:
    void handleCreateQuiz() override;
protected slots:
    void handleQuizQuestionStopRequested(QString quizId) override;
private:
    // Polling: members of this group
public:
    // Take over a poll that another controller of the class started: the
    // live-event handling appended its record last in m_questions.
    void startPollingForPusherQuestionStartEvent();
    // Closes (does not destroy) the windows in the way of an activity that a
    // live event started.
    void closeOpenWindowsToStartActivityFromPusherEvent();

protected:
    clsMainToolbarSvgButton *pollingMainPollingButton() const override;
    clsMainToolbarSvgButton *pollingMainQuizButton() const override;
    clsMainToolbarSvgButton *pollingMainGroupsButton() const override;
    bool pollingAllowsAnonymous() const override;
    void pollingAnnounceButtonState(const QString &key, const QString &state) override;
    void pollingShowForQuiz() override;
    // A quiz a live event started closes the windows in its way; the
    // toolbar, grown by the quiz row, is placed again.
    void pollingQuizDisplayOpening(bool isSessionResumed) override;
    void pollingQuizDisplayOpened() override;

private:
    // Polling: end

    // ==== Quizzes, grades, tallies, question look-ups and target grading (clsMainToolbarWindowQuizzing.cpp)
public:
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
    // Grade events held back so far; a redraw walk sees those arriving during it.
    int m_gradeHoldCount = 0;

private:
    // Quizzing: end

    // ==== Live-event queues and dispatch, lower windows and attendance (clsMainToolbarWindowLiveEvents.cpp)
public:
    void processMeetingEndedEvent(QJsonDocument, bool) override;
    void processReactionsChannelSubscriptionSucceededEvent(QJsonDocument, bool) override;
    void processQuestionStartEvent(QJsonDocument, bool) override;
    void processQuestionEndEvent(QJsonDocument, bool) override;
    void processQuestionUpdateEvent(QJsonDocument, bool) override;
    void processQuestionGradeEvent(QJsonDocument, bool) override;
    void processQuizStartEvent(QJsonDocument, bool) override;
    void processQuizEndEvent(QJsonDocument, bool) override;
    void incrementParticipantJoinedEventCount(QString, QString) override;
    void updateParticipantCount(QJsonDocument) override;
public slots:
    void handleSetLocation(bool locationRequired, int enableLocation) override;
    void handleSetBluetooth(bool bleAttendanceSuspended, int enableBluetooth);
    void handleGeolocationSuspendRequestComplete(bool isRequestSuccess);
    void handleBluetoothSuspendRequestComplete(bool isRequestSuccess);
protected slots:
    void handleParticipantsCountsReceived(int participantsCount) override;
private:
    // LiveEvents: members of this group
protected:
    ToolbarEventPipelines::AnswerRule liveEventsAnswerRule() const override;
    ToolbarEventPipelines::BinaryDispatch liveEventsBinaryDispatch() const override;
    bool liveEventsGradesCloudShortAnswers() const override;
    bool liveEventsOffersStemType() const override;
private slots:
    void handleStartPollingQuestionOnPusherEvent(QJsonDocument rawDoc);
    void handleStopPollingQuestionOnPusherEvent(QJsonDocument rawDoc);
    void handleStartQuizOnPusherEvent(QJsonDocument rawDoc);
    void handleStopQuizOnPusherEvent(QJsonDocument rawDoc);
    void handleUpdateQuestionMoreMenuSettingsOnPusherEvent(bool anonymousFromPusher, bool confidenceFromPusher);
private:
    static bool liveEventsFlagIsOn(const QJsonObject &object, const QString &key);

    // LiveEvents: end

    // ==== Resumed class, network, screen, sleep and wake (clsMainToolbarWindowResume.cpp)
public slots:
    void handleQuestoinImageDownloadedForQuestionFromPusherEvent();
private:
    // Resume: members of this group
protected:
    void restoreLowerWindowDefaultSizes() override;
private:
    // Resume: end

protected:
    // The class toolbar's own state (the shared state is the interface's).
    bool m_createExitPoll = false;
    clsMainToolbarSvgButton *m_svgButton[MAIN_BUTTON_COUNT] = {};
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
    PreAuthoredQuizDialog *m_qmlQuizSelectionDialog = nullptr;
};
