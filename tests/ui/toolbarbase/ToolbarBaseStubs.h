/*
 * Cuts the toolbar-specific half of MainToolbarBase out of a test by answering its virtual calls
 * with nothing. A call made by the base arrives here, changes no state and returns at once; where
 * a result is needed, "return {}" gives zero, false, a null pointer or an empty object. Output
 * parameters are left as the caller passed them. The exceptions are the Qt event handlers and the
 * three liveEvents answers, which return fixed values. A derived class gets real behaviour back by
 * overriding a method again, either with its own code or with a call that names MainToolbarBase.
 */
#pragma once
// MainToolbarBase made concrete: every operation a toolbar itself implements
// does nothing and answers a default value, so a test sees only what the base
// does. Qt's handlers pass through to QDialog. Tests derive from it and give
// the few operations the base calls on its toolbar the behaviour they need.

#include <QDateTime>
#include <QPixmap>

#include "ui/toolbar/MainToolbarBase.h"

// Operations that ToolbarBaseProbe supplies itself, such as meetingId, addActionButton and the
// feature flag queries, have no override here. The override keyword on the methods makes a
// signature changed in the base stop the build, where otherwise a stub would silently become a new
// method that the base does not call.
class ToolbarBaseStubs : public MainToolbarBase
{
public:
    // Of the six constructor arguments of the base only the fifth, the main window, is passed on;
    // the others are null. The main window may be null as well, which is the default for tests
    // that need no companion windows.
    explicit ToolbarBaseStubs(MainWindow *mainWindow = nullptr)
        : MainToolbarBase(nullptr, nullptr, nullptr, nullptr, mainWindow, nullptr)
    {
    }

    // Naming QDialog in the call skips any filter defined between it and this class, so an object
    // that has the toolbar as its event filter gets plain dialog behaviour. This one is public, as
    // in QObject, while the handlers below stay protected as in QWidget.
    bool eventFilter(QObject *watched, QEvent *event) override { return QDialog::eventFilter(watched, event); }

protected:
    // This must forward and not return a default: QWidget hands out paint, mouse, key, show and
    // close events from here. Answering false without forwarding would keep the handlers below
    // from being called, and show or close would lose part of their work.
    bool event(QEvent *event) override { return QDialog::event(event); }
    void mousePressEvent(QMouseEvent *event) override { QDialog::mousePressEvent(event); }
    void mouseReleaseEvent(QMouseEvent *event) override { QDialog::mouseReleaseEvent(event); }
    void mouseMoveEvent(QMouseEvent *event) override { QDialog::mouseMoveEvent(event); }
    // QDialog's own key handling stays in force, so Escape rejects the dialog and thereby hides
    // it. A test that sends Escape to the toolbar itself sees that effect and not one of the
    // toolbar's shortcuts.
    void keyPressEvent(QKeyEvent *event) override { QDialog::keyPressEvent(event); }
    void paintEvent(QPaintEvent *event) override { QDialog::paintEvent(event); }
    void moveEvent(QMoveEvent *event) override { QDialog::moveEvent(event); }
    void resizeEvent(QResizeEvent *event) override { QDialog::resizeEvent(event); }
    void closeEvent(QCloseEvent *event) override { QDialog::closeEvent(event); }

public:
    // Calling init builds no widgets, and the clean-up calls below free nothing. What a test needs
    // must be made by the derived class, as ToolbarBaseProbe does in its constructor, and released
    // through Qt parents or by the test.
    void init() override {}
    void initQuizResultWindow() override {}
    void cleanUpQuizResultWindow() override {}
    void cleanUp() override {}
    void cleanUpGroups() override {}
    void cleanUpEventsQr() override {}
    // None of the thirteen int references is written, and the returned factor is 0. A caller
    // therefore keeps whatever it put in the variables before the call and must set them first.
    // Code that divides by the factor or sizes a font with it needs an override with real numbers.
    int getDisplayScalingFactorAndUpdateFontSize(int &, int &, int &, int &, int &, int &, int &, int &, int &, int &,
                                                 int &, int &, int &) override
    {
        return {};
    }
    void updateDisplayScalingFactorAndFontSize() override {}
    // Messages and events given to the queue methods are dropped, not stored, so nothing can be
    // taken out later and no process method follows from them. A test that wants an event handled
    // has to call the handling method of the base directly.
    void addWebSocketBinaryMessageIntoQueue(QByteArray) override {}
    void addAnswerEventIntoQueue(QJsonDocument, bool, bool) override {}
    void processConfidenceEvent(QJsonDocument, bool) override {}
    void processSubmitQuizEvent(QJsonDocument, bool) override {}
    void processGroupAnswerEvent(QJsonDocument, bool) override {}
    void processGroupsStateUpdatedEvent(QJsonDocument, bool) override {}
    void addParticipantJoinedEventIntoQueue(QJsonDocument, bool) override {}
    void processParticipantJoinedEvent(QJsonDocument, bool) override {}
    void processMeetingStartedEvent(QJsonDocument, bool) override {}
    void processMeetingEndedEvent(QJsonDocument, bool) override {}
    void processAttendanceStartedEvent(QJsonDocument, bool) override {}
    void processAttendanceEndedEvent(QJsonDocument, bool) override {}
    void processCourseChannelSubscriptionSucceededEvent(QJsonDocument, bool) override {}
    // Only the subscription notice of the reactions channel is silenced here. The method
    // processReactionsEvent, which takes the reactions themselves, has no stub, so a test that
    // calls it runs the code of the base.
    void processReactionsChannelSubscriptionSucceededEvent(QJsonDocument, bool) override {}
    void processQuestionStartEvent(QJsonDocument, bool) override {}
    void processQuestionEndEvent(QJsonDocument, bool) override {}
    void processQuestionUpdateEvent(QJsonDocument, bool) override {}
    void processQuestionGradeEvent(QJsonDocument, bool) override {}
    void processQuizStartEvent(QJsonDocument, bool) override {}
    void processQuizEndEvent(QJsonDocument, bool) override {}
    void addAttendanceEventIntoQueue(QJsonDocument) override {}
    void addPusherEventIntoQueue(QString, QJsonDocument) override {}
    // With no queue behind it, this returns a default-constructed clsUPixmap on each call. A loop
    // that waits for a real picture from it would not end.
    clsUPixmap dequeuePixmap() override { return {}; }
    void processWebSocketBinaryMessage(QByteArray) override {}
    void processWebSocketJsonDocument(QJsonDocument) override {}
    void processAnswerEvent(QJsonDocument) override {}
    void processAnswerEventOnQuiz(QJsonDocument) override {}
    void incrementAnswerEventCount(QString) override {}
    void decrementAnswerEventCount() override {}
    // The count stays 0 however often the increment and decrement methods above are called, since
    // those keep no number. The three flags and the string keep the caller's values, so they must
    // be initialised before the call. The same holds for getParticipantJoinedEventCount, with its
    // two flags and one string.
    int getAnswerEventCount(bool &, bool &, bool &, QString &) override { return {}; }
    void clearNetworkErrorDuringPolling() override {}
    void setNetworkErrorDuringPolling() override {}
    void clearPusherError() override {}
    void setPusherError() override {}
    void incrementParticipantJoinedEventCount(QString, QString) override {}
    void decrementParticipantJoinedEventCount() override {}
    void clearParticipantJoinedEventCount() override {}
    int getParticipantJoinedEventCount(bool &, bool &, QString &) override { return {}; }
    void updateParticipantCount(QJsonDocument) override {}
    void updateQuestionTypesForToolbar(bool) override {}
    // The three update methods that return bool answer false, whatever they are given. Code that
    // acts only on true skips that step in a test; to exercise it, a derived class has to override
    // the method and answer true.
    bool updatePresentGroupsCount() override { return {}; }
    bool updateConfidenceRatingSummary(QString) override { return {}; }
    bool updateVotes(QString, bool) override { return {}; }
    // A width of 0 is no usable size: geometry worked out from it, such as a right edge at x + 0,
    // collapses onto the left edge. Tests of expansion need their own value.
    int getExpandedWidth() override { return {}; }
    void reInitializeUIs() override {}
    void showAndRaiseTriggeredBySelectCaptureInAccessibilityMode() override {}
    void onSetUserId(QString) override {}
    // MainToolbarBase has a body for this method, and the empty override hides it from virtual
    // calls. ToolbarBaseProbe::startClass reaches that body by its qualified name. A signal or a
    // caller that uses the virtual method starts no class and leaves the class info untouched.
    void handleStartClass(QString, clsVellClassInfo *) override {}
    void handleContinueStartClass(QString) override {}
    void handleRespondentCountReset(int) override {}
    void handleRespondentCountChanged(int, int, AnswerBody, QMap<QString, int>, QMap<QString, int>) override {}
    void handleRespondentChanged(int, int, AnswerBody, QMap<QString, int>, QMap<QString, int>) override {}
    void handlePresentGroupsCountChanged(int, int, int) override {}
    void handleSubmitQuizMap(QMap<QString, QString>, int) override {}
    void handleSubmitQuizCount(int) override {}
    void handleStartSession() override {}
    void handleCreateQuiz() override {}
    void handleStartQuizzingQuestions(bool) override {}
    void handleQuizzingQuestionStartFailure(int) override {}
    void handleDeferredReturnToQuizzing() override {}
    void handlePreAuthoredQuizStarted(int, QString) override {}
    void handlePreAuthoredQuizzingQuestions(bool, QString) override {}
    void handleStopSession(int) override {}
    void handleBeginPolling() override {}
    void handleBeginPollingByType(int) override {}
    void handleContinuePollingByType() override {}
    void handleBeginQuizzingByType(int, bool) override {}
    void handleBeginPreAuthoredQuizzingByType(int, bool, QString) override {}
    void handleEndPolling() override {}
    void handleStopQuizzingQuestions() override {}
    void handleDeferredReturnToPolling() override {}
    // The show requests for the results, roster and participants windows create no window and keep
    // no visible state. A test can thus let the base ask for them without those windows appearing
    // beside the toolbar.
    void handleShowResultsWindow(bool, int, bool) override {}
    void handleShowRosterWindow(bool, int) override {}
    void handleShowParticipantsWindow(bool, int) override {}
    void handleSetLocation(bool, int) override {}
    void handleWorkspaceActiveSpaceDidChange() override {}
    void handlePollQuestionStartConfirmation(bool) override {}
    void handlePollQuestionStopConfirmation(bool) override {}
    void handleQuizzingQuestionStartConfirmation(bool) override {}
    void handleQuizzingQuestionStopConfirmation(bool) override {}
    void handleRetryDialog(clsPollingQuestionWorker *, QString) override {}
    void handleDeferredCleanup() override {}
    void handleFatalError(QString, QString) override {}
    void handleQuestionListVisibilityChange(bool, int) override {}
    void handleAccordionResponseVisibilityChange(bool, int, int) override {}
    void handleClickSequenceCompleteQuiet() override {}
    void handleSendGradeChangedSignalFromPusherEvent() override {}
    void handleCompareWindowClosed() override {}
    // Neither this nor handleCompareWindowClosed clears m_compareWindow. A test that puts a window
    // of its own into that pointer must set it back to null before the window is destroyed, or the
    // base would be left with a dangling pointer.
    void handleDestroyCompareWindow() override {}
    void handleTriggerScreenCaptureWarning() override {}
    void handlePollingStartMC() override {}
    void handlePollingStartMA() override {}
    void handlePollingStartNumeric() override {}
    void handlePollingStartSA() override {}
    void handlePollingStartTarget() override {}
    void handlePollingStop() override {}
    void handleToggleStartStopPolling(bool, bool) override {}
    void handleToggleResultsChart() override {}
    void handleSelectNextQuestionType() override {}
    void handleSelectPreviousQuestionType() override {}
    void handleSelectNextQuestionOnResultsChart() override {}
    void handleSelectPreviousQuestionOnResultsChart() override {}
    void handleHilightNextResponseOnResultsChart() override {}
    void handleHilightPreviousResponseOnResultsChart() override {}
    void handleSelectNextCorrectAnswer() override {}
    void handleSelectExpandToolbar() override {}
    void handleSelectCollapseToolbar() override {}
    void handleToggleToolbarExpandedState() override {}
    void handleQuizzingSetupCancelClicked() override {}
    void handleQuizzingV2SetupCancelClicked() override {}
    void handleQuizzingWithPreAuthoredSetupCancelClicked() override {}
    void handleCreateQuizCompleted(bool) override {}
    void handleStartPreAuthoredQuizCompleted(bool, QString) override {}
    void handleSessionQuestionEventReceived(QString, int, bool) override {}
    void handleSessionQuestionEndEventReceived(QString) override {}
    void handleSessionSlideEventReceived(QString, QString) override {}
    void handleSessionToggleResultsEventReceived(QString) override {}
    void handleSessionEndInstructorEventReceived(QString, bool) override {}
    void handleAllQuestoinImagesDownloadedForResumedSession() override {}
    void handleMenuLostFocus() override {}
    void handleMainMoreMenuLostFocus() override {}
    void handleScreenRemoved(QScreen *) override {}
    void handleSelectCaptureOrSecondFeatureFlagChanged(bool, bool) override {}
    void handleUpdateButtonImageFeatureFlagChanged(bool) override {}
    void handleUpdateUIElementsForToolbarOnGroupsFeatureFlagChange(bool) override {}
    void handleUpdateUIElementsForToolbarOnScreenCaptureFeatureFlagChange(bool) override {}
    // Nothing is rebuilt when this is called after a timer or reactions flag has changed. A test
    // that flips timerFlag or reactionsFlag in the probe has to call the base method that reads
    // the flag, because the notification alone has no effect here.
    void handleUpdateUIElementsForToolbarOnTimerOrReactionsFeatureFlagChange() override {}
    void updateMultiControllerFeatureFlag() override {}
    void handleUpdateRosterAccessColumn() override {}
    void handleQuestionTypeComboSelectionChanged(QString) override {}
    void handleDecidedClassResume(Decision::DECIDED_t) override {}
    // This one is empty, but handleReactionsStatusReceivedForResume is not stubbed. The answer to
    // a status request therefore still runs the resume code of the base, while a call to this
    // method requests nothing.
    void handleResumeReactions() override {}
    void reInitializeCustomCombos() override {}
    // The default answer is 0 and the course id is not stored. As the base has a body for this
    // method too, a test of a course change needs an override that forwards to it, which is what
    // ToolbarBaseProbe adds.
    int onSetCourseId(QString) override { return {}; }
    int continueOnSetCourseId(QString) override { return {}; }
    void onShowHide(bool) override {}
    void justShowHide(bool) override {}
    void resetCourseStartDecision() override {}
    void onAnimationFrame() override {}
    void onExpandToolbar(bool) override {}
    void onCollapseToolbar() override {}
    void onGlobalCursor(QPoint) override {}
    void onKillAllTooltips() override {}
    void handleActionButton(QString) override {}
    void handleApplicationStateChange(Qt::ApplicationState) override {}
    void handleApplicationScreenAdded(QScreen *) override {}
    void handleApplicationScreenRemoved(QScreen *) override {}
    void handleApplicationPrimaryScreenChange(QScreen *) override {}
    void handleDesktopWidgetScreenCountChange(int) override {}
    void handleCountdownTimeout() override {}
    void handleMainDuruvButtonClick(bool, bool) override {}
    void handleMainPollingButtonClick() override {}
    void handleMainQuizzingButtonClick() override {}
    void handleMainAttendeesButtonClick() override {}
    void handleMainExitButtonClick() override {}
    void handleMainGroupsButtonClick() override {}
    // A click on the tools button that arrives here opens no menu. Tests work on the menu object
    // itself, by selecting one of its items, and so start at the point where the value of a row
    // changes.
    void handleMainToolsButtonClick() override {}
    void handleMainMoreButtonClick() override {}
    void handleMainButtonClicked(int) override {}
    void handleForwardedMouseMove(QMouseEvent *) override {}
    void handleForwardedMousePress(QMouseEvent *) override {}
    void handleForwardedMouseRelease(QMouseEvent *) override {}
    void handleMenuSettingChanged(QString, QString) override {}
    void handleMainMoreMenuSettingChanged(QString, QString) override {}
    // A new theme reaches the toolbar and is ignored, as it is in applyTheme further down. Colours
    // and images set earlier stay as they are, so a test can look at them without a restyle coming
    // in between.
    void handleThemeChange(clsVellTheme *) override {}
    void handleReceivedUserProfile(QString, QJsonDocument) override {}
    void handleNetworkOperationSuspensionCancelled() override {}
    void handleAttendanceCountsReceived(int, int, bool, bool) override {}
    void handleAttendanceSessionGeolocationSuspendChanged(QString, QString, bool) override {}
    void handleParticipantsCountsReceived(int) override {}
    void handleLowerWindowShown() override {}
    void handleLowerWindowHidden() override {}
    void handleAssertScreenPlacement() override {}
    void handleBackToPrevCollapsedPosition() override {}
    void handleToolbarExpansionEmitted() override {}
    void handleSetToolbarExpansionDone() override {}
    void handleClearCodeTriggeredMove() override {}
    void handleUIRetryDialog(clsPollingQuestionWorker *, QString) override {}
    void handleDisableStopButton() override {}
    // The four capture handlers take no picture and do not hide or show anything. The hiding and
    // showing itself sits in hideWindowsBeforeCapture and showWindowsAfterCapture, which have no
    // stub here, so tests call those two on the base.
    void handlePreScreenCapture(bool) override {}
    void handleScreenCaptureAgain() override {}
    void handleScreenCapture(bool) override {}
    void handlePostScreenCapture(bool) override {}
    void handleExitAction() override {}
    void handleExitActionConfirmed(bool) override {}
    void handleResultsButtonEnable(bool) override {}
    void handleQuizzingResultsButtonEnable(bool) override {}
    void handleSessionStartStop(int) override {}
    void handleSocketDisconnectError() override {}
    void handleSystemSleep() override {}
    void handleSystemWake() override {}
    void handlePollQuestionStopRequested(QString) override {}
    void handleContinuePollQuestionStopRequested() override {}
    void handleQuizQuestionStopRequested(QString) override {}
    void handleAnswersReceived(QString, AnswerBody, QMap<QString, int>, QMap<QString, int>,
                               QMap<QString, QString>) override
    {
    }
    void handleConfidenceRatingSummaryReceived(QString, ConfidenceRatingSummaryBody,
                                               QMap<QString, unsigned int>) override
    {
    }
    void handleAllQuestionsReceivedForResumedClass(QString, int, QJsonObject, QString, QJsonArray) override {}
    void handleAllQuestionsReceivedForQuizzingAfterReconnection(QString, int, QJsonObject, QString, QJsonArray) override
    {
    }
    void handleAllParticipantsReceivedForResumedClass(QString, int, QJsonObject, QString, QJsonArray, int) override {}
    void handleActivityAllQuestionsReceivedForResumedClass(QString, int, QJsonObject, QString, QJsonArray, int) override
    {
    }
    void handleActivityAllQuestionsReceivedForQuizzingAfterReconnection(QString, int, QJsonObject, QString,
                                                                        QJsonArray) override
    {
    }
    void handleActivityAllQuestionsReceivedForCommonPart(QString, int, QJsonObject, QString, QJsonArray) override {}
    void handleActivityAllQuestionsConfidencesReceivedForResumedClass(QString, int, QJsonObject, QString,
                                                                      QJsonArray) override
    {
    }
    void handleAllQuestionsReceived(bool, QString, QJsonArray, int, QString, int, double, double, bool) override {}
    void handleAllQuestionsStarted(int, bool, QString, QJsonArray, QJsonArray, int, QString, int, double, double,
                                   bool) override
    {
    }
    void handleReceivedClassSessionId(QString) override {}
    void handleUpdatedUserProfile(QJsonDocument) override {}
    void handleUpdatedCourseSettings(clsVellCourseSettings const &) override {}
    void handleReceivedClassStatus(QJsonDocument) override {}
    void handleFailedUserProfile(QString) override {}
    void handleFailedCourseSettings(QString) override {}
    void handleFailedClassStatus(QString) override {}
    void handleFailedClassStatusDueToTimeout(QString) override {}
    void handleQuestionDeletionStarted(clsQuestionResults *) override {}
    void handleQuestionDeletionCompleted(clsQuestionResults *, bool) override {}
    void handleEnterLeaveTargetGrading(bool, clsQuestionResults *) override {}
    void handleShowCompareWindow(int, bool) override {}
    void handleGripperMouseDown(SizeGripperTypes::_GripperType) override {}
    void handleGripperMouseMove(SizeGripperTypes::_GripperType, QPoint) override {}
    void handleGripperMouseUp(SizeGripperTypes::_GripperType, QPoint) override {}
    void handleNetworkStateChange(clsNetworkErrorEvent::NETWORK_ERROR_STATE_t, QString, QDateTime) override {}
    void handleScreenChange() override {}
    void handleRestoreToolbarSavedDisplayMode() override {}
    void handleRestoreToolbarDefaultDisplayMode() override {}
    void handleConfidenceCountdownTimedout() override {}
    void handleGroupsModalClosed(bool) override {}
    // No signal leaves the toolbar through this method, so a QSignalSpy waiting for one after this
    // call counts nothing.
    void emit_onGroupsStatusChangedToActive() override {}
    void handleContinueShowScreenShotIndicatorDlg() override {}
    void handleEnableStopQuizButton() override {}
    // The stop and launch pairs for the parsers start no thread and wait for none. A launch
    // without a matching stop is harmless here, and with no parser running a test decides itself
    // on which thread an event is delivered.
    void stopWebSocketBinaryMessageParser() override {}
    void launchWebSocketBinaryMessageParser() override {}
    void stopAnswerEventsThread() override {}
    void launchAnswerEventsParser() override {}
    void stopParticipantJoinedEventsThread() override {}
    void launchParticipantJoinedEventsParser() override {}
    void stopAttendanceEventsThread() override {}
    void launchAttendanceEventsParser() override {}

protected:
    // The rule is named in full and not given as "return {}", because for an enumeration that
    // would mean whichever enumerator has the value 0. The answer would then shift if the order in
    // the enumeration changed. The fixed value makes the base treat its live events as those of a
    // class toolbar.
    ToolbarEventPipelines::AnswerRule liveEventsAnswerRule() const override
    {
        return ToolbarEventPipelines::AnswerRule::ClassToolbar;
    }
    // Binary messages are to be dispatched on the thread of the toolbar. The choice is named in
    // full for the same reason as the answer rule above.
    ToolbarEventPipelines::BinaryDispatch liveEventsBinaryDispatch() const override
    {
        return ToolbarEventPipelines::BinaryDispatch::OnToolbarThread;
    }
    // This is the one bool here that answers true; the other bool stubs give false. Tests of the
    // opposite setting need an override.
    bool liveEventsGradesCloudShortAnswers() const override { return true; }

public:
    // False is returned for any argument and the window is not moved. The geometry a derived class
    // sets in its constructor therefore stays in place as far as this call is concerned.
    bool assertScreenPlacement(int) override { return {}; }
    void setExpansionState(bool, bool) override {}
    bool saveRestorePosition(bool) override { return {}; }
    void CourseAssertExistence() override {}
    void CourseCreateAndConnect(QString, QString, bool) override {}
    void CourseDisconnectAndDelete() override {}
    void UpdateLastMouseEvent() override {}
    void ReconstructWindowMask(QSize) override {}
    void captureMouse(int) override {}
    void releaseMouse() override {}
    void setEnabledAllButtons(bool) override {}
    void enterToolbarDisplayMode(IMainToolbarWindow::MODE_t, bool) override {}
    void applyToActionButtons(QString, QChar) override {}
    // Deleting, modifying or applying a change to action buttons leaves the button map alone. In
    // ToolbarBaseProbe, where addActionButton really adds, an entry such as "a.b" would survive a
    // call to deleteActionButton with a and b. Tests of removal need an override that takes the
    // entry out and deletes the button.
    void deleteActionButton(QString, QString) override {}
    void modifyActionButton(QString, QString, clsVellTheme *, QString, QString, QString) override {}
    void setupUIElementsForToolbar() override {}
    void setupUIElementsForToolbarWithNewImage() override {}
    void updateUIElementsForToolbarOnImageChange() override {}
    void updateUIElementsForToolbarOnGroupsFlagChange() override {}
    void updateUIElementsForToolbarOnScreenCaptureFlagChange() override {}
    void addAttendanceLocationButton() override {}
    void deleteAttendanceLocationButton() override {}
    void setSpinnerVisibility() override {}
    void setButtonVisibility(QString, bool) override {}
    void adjustCountdownRemaining(int) override {}
    void applyTheme(clsVellTheme *) override {}
    void drawDivider(QPainter &, int, int) override {}
    void changeResizeMode(int) override {}
    void setCountdownMode(bool, int) override {}
    void setCountdownModeForQuizzing(bool, int) override {}
    void clearExpandedStateFlags() override {}
    void saveExpandedState() override {}
    // Saving and restoring do not pair up: saveExpandedState keeps nothing, and the restore
    // methods answer false without changing the toolbar. A caller takes the path for no stored
    // state, even straight after a save.
    bool saveExpandedDisplayMode() override { return {}; }
    bool restoreExpandedState() override { return {}; }
    bool restoreExpandedDisplayMode() override { return {}; }
    void adjustNetworkNotificationBox(QPoint) override {}
    void resetOpenRetryDelay() override {}
    void advanceOpenRetryDelay() override {}
    void AssertDialog(clsPollingQuestionWorker *) override {}
    void DeassertDialog(clsPollingQuestionWorker *) override {}
    // The result is an empty string, so no file name comes back and no picture is written.
    // dumpCapturedScreens likewise reports 0.
    QString captureCurrentScreen(bool) override { return {}; }
    int dumpCapturedScreens() override { return {}; }
    void resetQuestionData() override {}
    void resetQuizQuestionDataOnly() override {}
    // All four lookups find nothing: they return null and do not write the index behind the int
    // pointer. A caller must test the returned pointer before using either result, since the index
    // still holds what it held before the call.
    clsQuestionResults *findQuestionByImageId(QString, int *) override { return {}; }
    clsQuestionResults *findQuestionByQuestionId(QString, int *) override { return {}; }
    clsQuestionResults *findQuizQuestionByImageId(QString, int *) override { return {}; }
    clsQuestionResults *findQuizQuestionByQuestionId(QString, int *) override { return {}; }
    void beginClassSession() override {}
    void startPollByType(int) override {}
    void purgeAttendanceInfo() override {}
    void hideMainFourRightButtons() override {}
    void showMainFourRightButtons() override {}
    // Since the answer is false for any two points, a press and release far apart, say 0,0 and
    // 200,0, still does not count as a drag for code that asks here.
    bool isPositionMovedEnough(QPoint, QPoint) override { return {}; }
    void showQuizzingSetup() override {}
    void setPreAuthoredQuizActivityId(QString) override {}
    void showGroupsWindow() override {}
    void showMainMoreMenu() override {}
    void startPollingForResumedSession() override {}
    void checkScreenChange() override {}
    // Both output strings keep their old contents. Strings that the caller has just created stay
    // empty, which as a Qt style sheet means no styling of their own.
    void getLabelStyleSheetForTheme(clsVellTheme *, QString &, QString &) override {}
    void makePreviousQuestionInCloseState() override {}
    void showScreenShotIndicatorDlg(QPixmap const &) override {}
    void showScreenShotSelectionDlg() override {}
    bool multipleOptionsAvailableForScreenShot() override { return {}; }
    bool isSelectedAppWindowClosed() override { return {}; }
    void resetScreenShotSelections() override {}
    // The picture is passed by reference and stays at its original size, even when it is narrower
    // than a minimum the caller relies on.
    void scaleScreenShotToMinimumWidth(QPixmap &) override {}
    bool isGroupsQuestion() override { return {}; }
    void adjustPollingActiveLabelsForGroupsQuestion() override {}
    // The answer does not follow addAttendanceLocationButton above: it is false both before and
    // after that call, because adding the button leaves no trace.
    bool hasAttendanceLocationButton() override { return {}; }
    // Enabling these main buttons changes no widget. A test cannot tell from a button's state that
    // the base asked for it; it needs a counter in an override, as the probe keeps for
    // setupMainToolbarButtons.
    void enableMainQuizButton() override {}
    void enableMainPollingButton() override {}
    void enableMainGroupsButton() override {}
};
