#pragma once

#include <QColor>
#include <QJsonDocument>
#include <QList>
#include <QRect>
#include <QSize>
#include <QMap>
#include <QString>

#include <atomic>

#include "api/clsQuestionTypes.h"
#include "util/IMainToolbarWindow.h"

class IClsQuizResultsWindow;
class clsMainToolbarSvgButton;
class clsQuestionResults;
class clsResultsWindow;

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
    // Polls from both toolbars: begin, capture continuation, start and stop
    // confirmations, stop by type or by the remote, the confidence grace
    // period after a stop, the results keys and the main buttons a poll
    // disables. Each toolbar names its own main buttons through the hooks.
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
protected slots:
    void handleResultsButtonEnable(bool enable) override;
    void handleQuizzingResultsButtonEnable(bool enable) override;
    void handlePollQuestionStopRequested(QString questionId) override;
    void handleContinuePollQuestionStopRequested() override;
    void handleConfidenceCountdownTimedout() override;
    void handleGroupsModalClosed(bool isGroupsReadyHintFromModal) override;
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

protected:
    // The main buttons of polls, quizzes and groups; null where a toolbar
    // has no such button (the event toolbar has no quiz or groups button).
    virtual clsMainToolbarSvgButton *pollingMainPollingButton() const { return nullptr; }
    virtual clsMainToolbarSvgButton *pollingMainQuizButton() const { return nullptr; }
    virtual clsMainToolbarSvgButton *pollingMainGroupsButton() const { return nullptr; }
    // Whether the settings menu's anonymous choice applies to a poll.
    virtual bool pollingAllowsAnonymous() const { return false; }
    // Tells assistive technology of an action button's new state.
    virtual void pollingAnnounceButtonState(const QString &key, const QString &state);
    // Shows the toolbar when a quiz was set up.
    virtual void pollingShowForQuiz();

    // Intervals of a poll stop, settable so tests shorten them.
    static constexpr int POLL_CLOSE_EXTRA_DELAY_MS = 1000;
    void setConfidenceCountdownIntervalMs(int ms) { m_confidenceCountdownIntervalMs = ms; }
    void setPollCloseDelayMs(int ms) { m_pollCloseDelayMs = ms; }
    void setEnableStopQuizButtonDelayMs(int ms) { m_enableStopQuizButtonDelayMs = ms; }

    // The class session has a poll (quiz) question open.
    bool pollingPollIsOpen() const;
    bool pollingQuizIsOpen() const;
    // A quiz that is not resumed opens with its stop button held disabled
    // for a while; the timer gives it back.
    void pollingHoldQuizStopButton(const char *functionName);
    // In accessibility mode the toolbar takes the keyboard when it comes
    // back after a quiz choice or the groups window.
    void pollingTakeKeyboardFocus();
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
    int m_enableStopQuizButtonDelayMs = POLLING_ENABLE_STOP_QUIZ_BUTTON_DELAY_MS;
    // The poll being begun, between its begin and its captured screen.
    int m_activityStartCount = 0;
    QString m_nextQuestionName;
    QString m_pollImageId;
    int m_pollQuestionType = clsQuestionTypes::POLL_QUESTION_MC;
    bool m_pollAnonymous = false;
    std::atomic<bool> m_pollConfidence{false}; // read by the vote thread
    bool m_pollResultsAvailable = false;
    bool m_countdownMenuOn = false;
    // The running poll's value label and the group icons beside its labels.
    QLabel *m_respondentCountLabel = nullptr;
    QLabel *m_pollGroupsIconLabel = nullptr;
    QLabel *m_responsesGroupsIconLabel = nullptr;
private:
    // BasePolling: end
private:
    // BaseQuizzing: members of this group
    // BaseQuizzing: end
private:
    // BaseLiveEvents: members of this group
    // BaseLiveEvents: end
private:
    // BaseResume: members of this group
    // BaseResume: end
};
