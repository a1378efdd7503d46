#pragma once

#include <QLabel>
#include <QString>

#include "ui/toolbar/MainToolbarBase.h"
#include "util/qxlog.h"

// Logged by an operation of the event toolbar that is not written yet, so a
// run shows what it reached.
#define QX_EVENT_TOOLBAR_NOT_BUILT() qCWarning(qxCategory) << "event toolbar: not built yet:" << Q_FUNC_INFO

// The floating toolbar an event course (a conference or town-hall session)
// runs from: join, polling, tools and exit, polls that are never anonymous,
// the End Event prompt and its survey. It shares the class toolbar's base and
// mechanics, with its own constants. Its code is spread over several files by
// area; each area's own helpers and state are declared with the area below.
class EventToolbar : public MainToolbarBase
{
    Q_OBJECT

public:
    EventToolbar(ActionList *actionList, Controller *controller, IScreenshot *screenshot,
                 IDesignStyle *designStyle, MainWindow *mainWindow, QWidget *parent = nullptr);
    ~EventToolbar() override;

    // ==== Object, theme, painting, gripper resizing, display scaling, initialisation and screen capture (EventToolbar.cpp)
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
    // Shell: end

    // ==== Mouse, dragging, expansion animation, placement, showing and hiding (EventToolbarMotion.cpp)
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
    // Motion: end

    // ==== Main buttons, menus, action buttons, counts and focus (EventToolbarButtons.cpp)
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
    // Buttons: end

    // ==== Layout building, display modes and re-initialisation (EventToolbarLayout.cpp)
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
    // Layout: end

    // ==== Class start, course session wiring, exit and dialogs (EventToolbarClassStart.cpp)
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
    // ClassStart: end

    // ==== Polls, poll confirmations, keyboard navigation and stop requests (EventToolbarPolling.cpp)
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
    // Polling: end

    // ==== Quizzes, grades, tallies, question look-ups and target grading (EventToolbarQuizzing.cpp)
public:
    bool updateVotes(QString, bool) override;
public slots:
    void handleSendGradeChangedSignalFromPusherEvent() override;
    void handleSessionQuestionEventReceived(QString sessionId, int questionType, bool isAnonymous) override;
private:
    // Quizzing: members of this group
protected:
    void showTargetGradingCaption(const QString &caption) override;
    // Quiz records built from a question list carry no image of their own.
    bool queuesQuizQuestionPlaceholders() const override { return false; }
    // The number of questions the quiz was set up with.
    int quizNumberOfQuestionsForStart(bool) override { return m_quizNumberOfQuestions; }

    int m_quizNumberOfQuestions = 0;

    // The target-grading row's caption of the graded question.
    QLabel m_targetGradingLabel;
private:
    // Quizzing: end

    // ==== Live-event queues and dispatch, lower windows and attendance (EventToolbarLiveEvents.cpp)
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
    void handleQuestionListVisibilityChange(bool questionListVisible, int newWidth) override;
    void handleAccordionResponseVisibilityChange(bool responseVisible, int numOfAccordions, int heightDelta) override;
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
    // LiveEvents: end

    // ==== Resumed class, network, screen, sleep and wake (EventToolbarResume.cpp)
private:
    // Resume: members of this group
protected:
    // The connection coming back refetches the quiz whose question was
    // captured last.
    bool isQuizRunningForReconnect() const override { return m_isQuizzingCapture; }
    void restoreLowerWindowDefaultSizes() override;
private:
    // Resume: end
};
