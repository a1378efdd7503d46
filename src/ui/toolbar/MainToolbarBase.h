#pragma once

#include <QColor>
#include <QJsonDocument>
#include <QList>
#include <QMutex>
#include <QRect>
#include <QSize>
#include <QString>

#include <atomic>

#include "api/clsQuestionTypes.h"
#include "ui/toolbar/ToolbarReopenBackoff.h"
#include "util/IMainToolbarWindow.h"

// What the class toolbar and the event toolbar share as widgets: the tools
// menu with its Timer and Reactions rows, switching reactions in the cloud
// with a retry dialog when the switch fails, the popup menus' closing and
// keyboard navigation, hiding and bringing back the companion windows (timer,
// reactions, compare) around a modal dialog or a screen capture, and the
// size remembered per expansion state. Each toolbar derives from it and
// implements the rest of IMainToolbarWindow; the rest of the system keeps
// holding the interface.
//
// GUI thread only, except processReactionsEvent, which the live channel calls
// on its own thread and which hands its work to the GUI thread.
class MainToolbarBase : public IMainToolbarWindow
{
    Q_OBJECT

public:
    // Width of the tools menu, in pixels.
    static constexpr int TOOLS_MENU_WIDTH = 210;
    // A click on the tools button this soon after the menu was shown or
    // hidden is the click that took the focus away from it: it stays closed.
    static constexpr qint64 TOOLS_MENU_REOPEN_GUARD_MS = 250;

    MainToolbarBase(ActionList *actionList, Controller *controller, IScreenshot *screenshot,
                    IDesignStyle *designStyle, MainWindow *mainWindow, QWidget *parent);
    ~MainToolbarBase() override;

    // Called by the toolbars' painting with the colour behind the buttons;
    // restyles the button window only when the colour changed.
    void updateSvgButtonWindowIfNeeded(QColor color);

    // ---- Live reactions (any thread)
    void processReactionsEvent(QJsonDocument const &eventDocument, bool isPusherEvent) override;

    // ---- Tools menu rows
    bool isToolsMenuReactionSettingOn(QString &meetingIdOut) override;
    void changeToolsMenuReactionSettingToOff() override;
    void changeToolsMenuReactionSettingToOn() override;
    void changeToolsMenuTimerSettingToHide() override;
    void changeToolsMenuTimerSettingToShow() override;

    // ---- Menus, compare window and window hiding
    void hideToolsMenu() override;
    void hidePollSettingsMenu() override;
    void hideMainMoreMenu() override;
    bool isCompareWindowVisible() override;
    void showCompareWindow(bool show) override;
    void hideAllWindowsOnDialogOpen() override;
    void restoreAllWindowsOnDialogClose() override;

    void handleMenuTabPressed(bool isBacktab) override;
    void handleToolsMenuLostFocus() override;
    void handleToolsMenuTabPressed(bool isBacktab) override;
    void handleToolsMenuShown() override;
    void handleToolsMenuHidden() override;
    void handleCancelReactionsStateSwitch() override;
    void handleRetryReactionsStateSwitch() override;
    void hideFocusFrame() override;

    // ---- Building and resetting the tools menu
    void addMainToolbarToolsActionButton() override;
    void addToolsMenuOnMainToolbar() override;
    void reInitializeToolsMenuOnMainToolbar() override;
    void resetToolsMenuSettings() override;
    void updateUIElementsForToolbarOnTimerOrReactionsFeatureFlagChange() override;
    void showToolsMenu() override;
    void updateMainToolbarToolsIcon(bool menuShown) override;
    void hideAllMenus() override;
    void constructReactions() override;
    void disableReceivingReacions() override;
    void enableReceivingReacions() override;
    void hideWindowsBeforeCapture() override;
    void showWindowsAfterCapture() override;
    void saveNewSize(QSize size) override;

protected:
    void handleMainToolsSettingChanged(QString settingKey, QString settingValue) override;
    void handleReactionsStateSwitchRequestComplete(bool turningOn, bool success) override;
    void handleReactionsStatusReceivedForResume(bool isReactionsActive) override;
    void handleReactionsConfigRequestComplete(QList<QList<QString>> reactionsConfigData) override;
    void handleReactionsSubscriptionSucceeded() override;
    void handleEscapeKeyPressedOnRosterWindow() override;
    void handleEscapeKeyPressedOnParticipantsWindow() override;

    // The tools menu's row value; empty without the menu or the row.
    QString toolsMenuValue(const QString &key) const;

private:
    // The current theme's resource path for an image key.
    QString themeResource(const QString &key) const;
    // Builds, places and connects a fresh tools menu (hidden).
    void buildToolsMenu();
    // Selects a value on a row unless the row already shows it.
    void selectToolsMenuValueIfChanged(const QString &key, const QString &value);
    // Selects a Reactions value made by the program: no request follows.
    void selectReactionsValueQuietly(const QString &value);
    // Sends the switch the row asks for; a switch the client declines leaves
    // the row usable and showing what the client holds to.
    void requestReactionsSwitch(const QString &settingValue);
    // Tab or Backtab out of a closed menu onto its button, then one further
    // along the toolbar's tab chain.
    void moveFocusPastMenuButton(QWidget *button, bool isBacktab);
    // The reactions error dialog of a Cancel or Retry: shows the toolbar,
    // lets the dialog go and reads the Reactions row; false when the switch
    // cannot go on (already logged).
    bool takeReactionsErrorAnswer(QString &rowValue, bool raiseWhenRowMissing);
    void processReactionsEventOnGuiThread(const QJsonDocument &eventDocument);
    void focusMainButtonOnEscape(const char *signature);

    // What both toolbars share, moved here from the class toolbar so that the
    // event toolbar runs the same code with its own constants; grouped by the
    // toolbars' areas (MainToolbarBase<Area>.cpp).
private:
    // BaseShell: members of this group
    // BaseShell: end
private:
    // BaseMotion: members of this group
    // BaseMotion: end
private:
    // BaseButtons: members of this group
    // BaseButtons: end
private:
    // BaseLayout: members of this group
    // BaseLayout: end
private:
    // BaseClassStart: members of this group
    // BaseClassStart: end
private:
    // BasePolling: members of this group
    // BasePolling: end
private:
    // BaseQuizzing: members of this group
public:
    bool updatePresentGroupsCount() override;
    bool updateConfidenceRatingSummary(QString) override;
    clsQuestionResults *findQuestionByQuestionId(QString, int *) override;
    clsQuestionResults *findQuizQuestionByImageId(QString, int *) override;
    clsQuestionResults *findQuizQuestionByQuestionId(QString, int *) override;
    bool isGroupsQuestion() override;
    // Drops the compare window; with closeFirst it is closed as well.
    void dropCompareWindow(bool closeFirst);
public slots:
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
    void handleSessionQuestionEndEventReceived(QString sessionId) override;
    void handleSessionSlideEventReceived(QString sessionId, QString slideType) override;
    void handleSessionToggleResultsEventReceived(QString sessionId) override;
    void handleSessionEndInstructorEventReceived(QString sessionId, bool createExitPoll) override;
protected slots:
    void handleAnswersReceived(QString questionId, AnswerBody answerBody, QMap<QString, int> answers, QMap<QString, int> answersSecond, QMap<QString, QString> resultIdMap) override;
    void handleConfidenceRatingSummaryReceived(QString questionId, ConfidenceRatingSummaryBody confidenceRatingSummaryBody, QMap<QString, unsigned int> confidenceRatings) override;
    void handleAllQuestionsReceived(bool isQuizzing, QString activityId, QJsonArray questions, int questionType, QString quizName, int numberOfQuestions, double pointsPerQuestion, double pointsForCorrectResp = 0, bool isShareResults = false) override;
    void handleAllQuestionsStarted(int quizType, bool isQuizzing, QString activityId, QJsonArray questions, QJsonArray questionsResults, int questionType, QString quizName, int numberOfQuestions, double pointsPerQuestion, double pointsForCorrectResp = 0, bool isShareResults = false) override;
    void handleQuestionDeletionStarted(clsQuestionResults *questionData) override;
    void handleQuestionDeletionCompleted(clsQuestionResults *questionData, bool wasSuccessful) override;
    void handleEnterLeaveTargetGrading(bool entering, clsQuestionResults *questionData) override;
    void handleShowCompareWindow(int questionNumber, bool isQuestionListViewVisible) override;
    void handleEnableStopQuizButton() override;

protected:
    // The caption of the question being target-graded, on the toolbar's
    // target-grading row.
    virtual void showTargetGradingCaption(const QString &caption) { Q_UNUSED(caption) }
    // Whether a quiz question record built from a question list also queues
    // an empty image for the quiz worker.
    virtual bool queuesQuizQuestionPlaceholders() const { return true; }
    // The number of questions a quiz question start announces.
    virtual int quizNumberOfQuestionsForStart(bool isSessionResumed)
    {
        return isSessionResumed ? int(m_quizQuestions.size()) : 0;
    }
    // Begins the next quiz question: capture, countdown and the start signal
    // (the pre-authored one with activityId).
    void beginQuizzing(const char *name, int questionType, bool isSessionResumed, const QString *activityId);
    // The countdown a quiz question runs with: the menu's choice, the
    // course's length (30 s when it sets none).
    void quizCountdown(bool &countdownOn, int &seconds);

    // The running class session's id (the meeting id until the session has
    // its own); empty without a session.
    QString runningClassSessionId();
    // A session message names the running session, or one of the two ids is
    // empty; otherwise it is logged and ignored.
    bool isForRunningClassSession(const QString &sessionId, const char *handler);
    void returnFromQuizzingSetup();
    void focusToolbarForAccessibility();
    void handleQuizSetupResult(const char *signature, bool isError, const QString *preAuthoredActivityId);
    clsQuestionResults *findQuestionIn(const QList<clsQuestionResults *> &list, const QString &key,
                                       bool byImageId, const char *name, int *index);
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

    IMainToolbarWindow::MODE_t m_displayModeBeforeTargetGrading = IMainToolbarWindow::MODE_MAIN;
    QList<QMetaObject::Connection> m_compareWindowConnections;
    int m_nextQuizQuestionNumber = 1;
    QString m_currentQuizQuestionName;
    // State the poll, capture and class-start code share with the quizzes.
    bool m_quizStartConfirmed = false;
    QMutex m_courseSessionMutex; // guards m_courseSession against the vote and listener threads
    std::atomic<bool> m_pollConfidence{false}; // read by the vote thread
    int m_activityStartCount = 0;
    int m_quizQuestionIndex = 0;
    bool m_pollAnonymous = false;
    // BaseQuizzing: end
private:
    // BaseLiveEvents: members of this group
    // BaseLiveEvents: end
private:
    // BaseResume: members of this group
public slots:
    void handleAllQuestoinImagesDownloadedForResumedSession() override;
    void handleScreenRemoved(QScreen *screen) override;
protected slots:
    void handleSessionStartStop(int sessionStarting) override;
    void handleSocketDisconnectError() override;
    void handleSystemSleep() override;
    void handleSystemWake() override;
    void handleAllQuestionsReceivedForResumedClass(QString activityId, int sessionType, QJsonObject activityStatusObj, QString classSessionId, QJsonArray questions) override;
    void handleAllQuestionsReceivedForQuizzingAfterReconnection(QString activityId, int sessionType, QJsonObject activityStatusObj, QString classSessionId, QJsonArray questions) override;
    void handleAllParticipantsReceivedForResumedClass(QString activityId, int sessionType, QJsonObject activityStatusObj, QString classSessionId, QJsonArray participants, int submittedCount) override;
    void handleActivityAllQuestionsReceivedForResumedClass(QString activityId, int sessionType, QJsonObject activityStatusObj, QString classSessionId, QJsonArray questions, int quizType) override;
    void handleActivityAllQuestionsReceivedForQuizzingAfterReconnection(QString activityId, int sessionType, QJsonObject activityStatusObj, QString classSessionId, QJsonArray questions) override;
    void handleActivityAllQuestionsReceivedForCommonPart(QString activityId, int sessionType, QJsonObject activityStatusObj, QString classSessionId, QJsonArray questions) override;
    void handleActivityAllQuestionsConfidencesReceivedForResumedClass(QString activityId, int sessionType, QJsonObject activityStatusObj, QString classSessionId, QJsonArray questionsConfidences) override;
    void handleNetworkStateChange(clsNetworkErrorEvent::NETWORK_ERROR_STATE_t newState, QString stateDescription, QDateTime stateChangeTime) override;
    void handleScreenChange() override;
    void handleRestoreToolbarSavedDisplayMode() override;
    void handleRestoreToolbarDefaultDisplayMode() override;
public:
    void resetOpenRetryDelay() override;
    void advanceOpenRetryDelay() override;
    void startPollingForResumedSession() override;

    // The wait before a quiz's questions are fetched again after the
    // connection came back.
    static constexpr int RECONNECT_QUIZ_REFETCH_DELAY_MS = 1000;
    // A resumed quiz's participant as the session information lists it.
    struct ResumedParticipant
    {
        bool submitted = false;
        QString name;
        QString userId;
    };
    const QList<ResumedParticipant> &resumedParticipants() const { return m_resumedParticipants; }

protected:
    void setReconnectQuizRefetchDelayMs(int ms) { m_reconnectQuizRefetchDelayMs = ms; }
    // The socket's part of a session start or stop: the re-open after a
    // stop with errors, the network state declared normal after a start.
    // The caller holds m_sessionStartStopMutex.
    void followSessionStartStop(int sessionStarting);
    // Whether the connection coming back refetches the running quiz's
    // questions.
    virtual bool isQuizRunningForReconnect() const { return m_isQuizzing; }
    // Sets the remembered results, quiz results and roster window sizes back
    // to the toolbar's defaults.
    virtual void restoreLowerWindowDefaultSizes() {}
    // The poll panel's header for a question type; a group question shows
    // its plain type's name.
    void showPollHeaderForType(int questionType);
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

    ToolbarReopenBackoff m_reopenBackoff;
    QList<ResumedParticipant> m_resumedParticipants;
    int m_reconnectQuizRefetchDelayMs = RECONNECT_QUIZ_REFETCH_DELAY_MS;
    QList<clsQuestionResults *> m_recordsReplacedOnResume;
    // Shared with the poll start: the menu's countdown choice, the running
    // poll's type, whether results are there to show, and whether the
    // running quiz was started by a push event.
    bool m_countdownMenuOn = false;
    int m_pollQuestionType = clsQuestionTypes::POLL_QUESTION_MC;
    bool m_pollResultsAvailable = false;
    bool m_quizStartedFromPushEvent = false;
    // BaseResume: end
};
