#pragma once

#include <QLabel>
#include <QList>
#include <QMap>
#include <QString>

#include <array>

#include "ui/toolbar/MainToolbarBase.h"
#include "util/qxlog.h"

class clsMainToolbarSvgButton;
class dlgConfirmResumeEventSession;
class dlgEndEventPrompt;
class eventsQrModal;
class QLabel;
class QTimer;

// The floating toolbar an event course (a conference or town-hall session)
// runs from: join, polling, tools and exit, polls that are never anonymous,
// the End Event prompt and its survey. It shares the class toolbar's base and
// mechanics, with its own constants. Its code is spread over several files by
// area; each area's own helpers and state are declared with the area below.
class EventToolbar : public MainToolbarBase
{
    Q_OBJECT

public:
    EventToolbar(ActionList *actionList, Controller *controller, IScreenshot *screenshot, IDesignStyle *designStyle,
                 MainWindow *mainWindow, QWidget *parent = nullptr);
    ~EventToolbar() override;

    // ==== Object, theme, painting, gripper resizing, display scaling, initialisation and screen capture (EventToolbar.cpp)
    // The operations are the base's (MainToolbarBaseShell.cpp); these are
    // the event toolbar's own parts of them.
public:
    // Shell: members of this group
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
    static constexpr int RESULTS_WINDOW_DEFAULT_WIDTH_QLIST = 650;
    static constexpr int MARGIN_TARGET_PRE_SAVE = 10;
    static constexpr int ROSTER_WINDOW_MIN_WIDTH = 630;
    static constexpr int ROSTER_WINDOW_DEFAULT_HEIGHT = 500;
    static constexpr int ROSTER_WINDOW_DEFAULT_WIDTH = 630;
    static constexpr int PARTICIPANTS_WINDOW_MIN_HEIGHT = 500;
    static constexpr int PARTICIPANTS_WINDOW_MIN_WIDTH = 500;
    static constexpr int PARTICIPANTS_WINDOW_DEFAULT_HEIGHT = 500;
    static constexpr int PARTICIPANTS_WINDOW_DEFAULT_WIDTH = 500;
    static constexpr int TOOLBAR_WINDOW_MOVE_THRESHOLD = 6;
    static constexpr int EVENT_TOOLBAR_MAIN_BTN_DIAMETER = 60;
    static constexpr int MAIN_BUTTON_COUNT = 4;
    static constexpr int TRANSITION_RING_SIZE = 6;

    static EventToolbar *g_singleton;
    static QMap<QString, int> g_mapAPIModuleToButtonIndex;
    static const QString SVG_RESOURCE_ENABLED_V3[MAIN_BUTTON_COUNT];
    static const QString SVG_RESOURCE_DISABLED_V3[MAIN_BUTTON_COUNT];
    static int initializeStaticValues();

signals:
    void emitToolbarCollapsed();
    void on_participantsCountsReceived(int participantsCount);

protected:
    QList<ThemedMainButton> themedMainButtons() override;
    ToolbarWindowShape::AttendanceStrip attendanceStrip() override;
    bool closeNeedsPrompt() override;
    bool runClosePrompt() override;

    // The row right of the main button, as wide as its buttons make it
    // (m_expansionWidth); the base's m_mainToolsWidth follows it.
    int m_buttonRowWidth = 266;
    char m_savedExpandedDisplayMode = 0;
    QLabel *m_participantsCountLabel = nullptr;
    QLabel *m_participantsCaptionLabel = nullptr;
    // [0] join, [1] polling, [2] tools, [3] exit
    clsMainToolbarSvgButton *m_svgButtonEvent[MAIN_BUTTON_COUNT] = {};
    bool m_waitCursorShown = false;
    QTimer *m_generalTimer = nullptr;
    // The last application activation changes, oldest overwritten first;
    // m_transitionIndex is the slot written next.
    qint64 m_transitionTimes[TRANSITION_RING_SIZE] = {};
    int m_transitionIndex = 0;
    // The interface's m_confirmResumeDialog is the class toolbar's dialog.
    dlgConfirmResumeEventSession *m_confirmResumeEventDialog = nullptr;
    dlgEndEventPrompt *m_endEventPrompt = nullptr;
    Qt::WindowFlags m_savedWindowFlags;
    bool m_savedNoSystemBackground = false;
    bool m_savedTranslucentBackground = false;
    Qt::FocusPolicy m_savedFocusPolicy = Qt::NoFocus;
    // Shell: end

    // ==== Mouse, dragging, expansion animation, placement, showing and hiding (EventToolbarMotion.cpp)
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
public:
    // Raises the toolbar unless the application has been flipping between
    // active and inactive; true when it raised it.
    virtual bool assertTopmost(bool force);
protected:
    void recordTransitionTime() override;
    clsMainToolbarSvgButton *motionPollingMainButton() const override;
    void motionMainButtonReleased(int index, clsMainToolbarSvgButton *button) override;
    int motionButtonRowWidth() const override { return m_buttonRowWidth; }
    int motionPollingRowWidth() const override { return m_pollingToolsWidth; }
    QList<ToolbarSavedDisplayMode> motionSavedDisplayModes() const override;
    const char *motionToolbarLogName() const override { return "Event Toolbar"; }
    int &motionJustShowHideCount() override { return s_justShowHideCount; }

    // How often each show operation has shown an event toolbar in this process.
    static int s_onShowHideCount;
    static int s_justShowHideCount;
private:
    // Motion: end

    // ==== Main buttons, menus, action buttons, counts and focus (EventToolbarButtons.cpp)
protected slots:
    void handleMainPollingButtonClick() override;
    void handleMainQuizzingButtonClick() override;
    void handleMainAttendeesButtonClick() override;
    void handleMainExitButtonClick() override;
    void handleMainGroupsButtonClick() override;
    void handleMainToolsButtonClick() override;
    void handleMainMoreButtonClick() override;
public:
    void setupMainToolbarButtons() override;
    void showQuizzingSetup() override;
    void showGroupsWindow() override;
private:
    // Buttons: members of this group
public:
    // The main buttons by index: 0 join, 1 polling, 2 tools, 3 exit.
    static constexpr int EVENT_BUTTON_COUNT = 4;
    static const QString EVENT_TOOLBAR_BTN_PREFIX[EVENT_BUTTON_COUNT];
    static const QString TOOLTIP_TEXT[EVENT_BUTTON_COUNT];

protected:
    // Screen-reader texts of the toolbar's buttons.
    static QString createAccessibleName(const QString &group, const QString &name);
    static QString createAccessibleDescription(const QString &group, const QString &name, const QString &tooltip);
    ButtonsTextTable accessibleNameTable() const override;
    ButtonsMainAccessibilityTexts mainButtonAccessibilityTexts() const override;
    QList<clsMainToolbarSvgButton *> mainToolbarButtons() const override;
    QList<QLabel *> mainRowLabels() const override;
    ButtonsConfig buttonsConfig() const override;
    // "join" opens the join QR code.
    bool buttonsOwnAction(const QString &key) override;
    void updateQuestionTypeComboAccessibility(const QString &displayName) override;
    int countUpStartSeconds(const clsVellCountdownWidget *widget) const override;

    QLabel *m_participantsHeaderLabel = nullptr;
    int m_participantsLabelWidth = 100;
    // Added to the collapsed width when expanded.
    int m_expansionWidth = 266;
    QColor m_toolbarBackgroundColor;
    QColor m_toolbarDividerColor;
private:
    // Buttons: end

    // ==== Layout building, display modes and re-initialisation (EventToolbarLayout.cpp)
public slots:
    void updateMultiControllerFeatureFlag() override;
    void handleUpdateRosterAccessColumn() override;
private:
    // Layout: members of this group
protected:
    LayoutConfig layoutConfig() const override;
    QString layoutMainButtonImage(int index, bool enabled) const override;
    QList<QWidget *> layoutTargetWidgets() override;
    void layoutModeEntered(IMainToolbarWindow::MODE_t mode) override;
    // Layout: end

    // ==== Class start, course session wiring, exit and dialogs (EventToolbarClassStart.cpp)
    // The class start, the start/resume decision, the course session's
    // wiring and the retry and fatal-error dialogs are the toolbar base's.
protected slots:
    void handleExitAction() override;
protected slots:
    void handleExitActionConfirmed(bool bExitPoll) override;
private:
    // ClassStart: members of this group
protected:
    // The event toolbar's steps of the shared class start.
    void resetForClassStart() override;
    void resetPollSettingsForNewCourse() override;
    clsResumePrompt *resumePrompt() override;
    void noteClassStartCancelled() override;
    void showAfterUnexpectedDecision() override;
    bool courseSessionAnnouncesStart() const override { return true; }
    // Only a running poll is stopped when the event ends.
    clsMainToolbarSvgButton *activityMainButton(bool polling) override;
    bool stopsQuizOnClassEnd() const override { return false; }
    void finishOwnClassEnd() override;

    // Main-button index of the exit button.
    static constexpr int EVENT_EXIT_BUTTON = 3;
    static constexpr int EVENT_POLLING_BUTTON = 1;
    // Shared with the main buttons' set-up, which fills it.
    // The "End Event?" prompt, made at the first exit and reused.
    bool m_isShowRequested = false;
private:
    // ClassStart: end

    // ==== Polls, poll confirmations, keyboard navigation and stop requests (EventToolbarPolling.cpp)
public slots:
    void handleCreateQuiz() override;
protected slots:
    void handleQuizQuestionStopRequested(QString quizId) override;
private:
    // Polling: members of this group
protected:
    // No quiz or groups button, and no anonymous polls: the base's
    // defaults hold for those.
    clsMainToolbarSvgButton *pollingMainPollingButton() const override;
    void pollingQuizDisplayOpening(bool isSessionResumed) override;

    // The running quiz was started for a resumed session.
    bool m_quizStartedForResumedSession = false;
private:
    // Polling: end

    // ==== Quizzes, grades, tallies, question look-ups and target grading (EventToolbarQuizzing.cpp)
public slots:
    void handleSendGradeChangedSignalFromPusherEvent() override;
private:
    // Quizzing: members of this group
protected:
    void showTargetGradingCaption(const QString &caption) override;
    // Quiz records built from a question list carry no image of their own.
    bool queuesQuizQuestionPlaceholders() const override { return false; }
    // The number of questions the quiz was set up with.
    int quizNumberOfQuestionsForStart(bool) override { return m_quizNumberOfQuestions; }

    int m_quizNumberOfQuestions = 0;

    // The target-grading row's caption of the graded question: the base's
    // target label, which the row lays out and shows.
    QLabel &m_targetGradingLabel = m_targetLabel;
private:
    // Quizzing: end

    // ==== Live-event queues and dispatch, lower windows and attendance (EventToolbarLiveEvents.cpp)
public:
    void processMeetingEndedEvent(QJsonDocument, bool) override;
    void processReactionsChannelSubscriptionSucceededEvent(QJsonDocument, bool) override;
    void processQuestionStartEvent(QJsonDocument, bool) override;
    void processQuestionEndEvent(QJsonDocument, bool) override;
    void handleSessionQuestionEndEventReceived(QString sessionId) override;
    void processQuestionUpdateEvent(QJsonDocument, bool) override;
    void processQuestionGradeEvent(QJsonDocument, bool) override;
    void processQuizStartEvent(QJsonDocument, bool) override;
    void processQuizEndEvent(QJsonDocument, bool) override;
    void incrementParticipantJoinedEventCount(QString, QString) override;
    void updateParticipantCount(QJsonDocument) override;
public slots:
    void handleSetLocation(bool locationRequired, int enableLocation) override;
protected slots:
    void handleParticipantsCountsReceived(int participantsCount) override;
private:
    // LiveEvents: members of this group
protected:
    ToolbarEventPipelines::AnswerRule liveEventsAnswerRule() const override;
    ToolbarEventPipelines::BinaryDispatch liveEventsBinaryDispatch() const override;
    bool liveEventsGradesCloudShortAnswers() const override;
    // The participants count goes back to 0 with the attendance figures.
    QList<QLabel *> liveEventsAttendanceCountLabels() const override;

private:
    // Counts the live channel as failed until its channels are subscribed
    // for the first time, and shows each participant count as it comes.
    bool liveEventsInitialise();
    const bool m_liveEventsInitialised = liveEventsInitialise();
    // LiveEvents: end

    // ==== Resumed class, network, screen, sleep and wake (EventToolbarResume.cpp)
private:
    // Resume: members of this group
protected:
    // The connection coming back refetches the questions of a quiz the class
    // session still runs; the last capture's kind outlives an ended quiz.
    bool isQuizRunningForReconnect() const override { return pollingQuizIsOpen(); }
    void restoreLowerWindowDefaultSizes() override;
private:
    // Resume: end
};
