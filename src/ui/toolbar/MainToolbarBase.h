#pragma once

#include <QColor>
#include <QJsonDocument>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <QMutex>

#include <functional>

#include "ui/toolbar/ToolbarReopenBackoff.h"
#include "ui/toolbar/ToolbarStartDecision.h"
#include "util/IMainToolbarWindow.h"

class ToolbarRetryCommands;
class clsResumePrompt;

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
    // Class start, the start/resume decision, course session wiring, the
    // retry and fatal-error dialogs: one algorithm for both toolbars, with
    // each toolbar's own steps behind the hooks below.
public:
    // How long a let-go course session lives on, unwired, so that its
    // end-meeting reply can still arrive (tests shorten it).
    void setCourseSessionCleanupDelayMs(int ms) { m_courseSessionCleanupDelayMs = ms; }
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
public:
    void CourseAssertExistence() override;
    void CourseCreateAndConnect(QString, QString, bool) override;
    void CourseDisconnectAndDelete() override;
    void AssertDialog(clsPollingQuestionWorker *) override;
    void DeassertDialog(clsPollingQuestionWorker *) override;
    void beginClassSession() override;

protected:
    // Each toolbar's own steps of the shared class start.
    // Runs onResult(true) when the class may begin; the default lets it at once.
    virtual void gateClassStart(std::function<void(bool)> onResult);
    // Toolbar state a new class start clears.
    virtual void resetForClassStart() {}
    // A new course id (or none): what this toolbar knew of the course's results goes.
    virtual void forgetCourseResults() {}
    // The poll settings menu and labels of a new course.
    virtual void resetPollSettingsForNewCourse() {}
    // Course settings only this toolbar keeps; runs before the attendance
    // buttons are chosen.
    virtual void adoptOwnCourseSettings(clsVellCourseSettings const &) {}
    // The prompt that asks whether to resume the open class.
    virtual clsResumePrompt *resumePrompt();
    virtual void noteClassStartCancelled() {}
    // A decision value outside the known four.
    virtual void showAfterUnexpectedDecision();
    // Whether the course session announces the class session as started as
    // soon as its socket connects.
    virtual bool courseSessionAnnouncesStart() const { return false; }
    // Connections of the course session only this toolbar makes.
    virtual void wireOwnCourseSession(clsVellCourseSession *, bool) {}
    // The question counters go with a let-go session; m_courseSessionMutex is held.
    virtual void resetQuestionCountersLocked() {}
    // The main button whose animation stops when the class ends during a
    // running poll (polling) or quiz; null stops none, and for a quiz also
    // leaves the quiz running into the end request.
    virtual clsMainToolbarSvgButton *activityMainButton(bool polling) { Q_UNUSED(polling) return nullptr; }
    virtual bool stopsQuizOnClassEnd() const { return true; }
    // The class session's socket stopped or (again) started; called with
    // m_sessionStartStopMutex held.
    virtual void classSessionStopping() {}
    virtual void classSessionStarted() {}
    // This toolbar's own state and windows once its class has ended.
    virtual void finishOwnClassEnd() {}

    // The end of a class on this side: a running question is stopped, the
    // class session let go (and, with sendEndRequest, the meeting ended in
    // the cloud with the exit poll as asked), and the toolbar left without a
    // course and hidden.
    void finishClassLocally(bool exitPoll, bool sendEndRequest);

    // Restores the application cursor the class start set, once.
    void restoreClassStartCursor();
    ToolbarRetryCommands *retryCommands();
    void syncStartDecisionMembers();
    void continueHandleReceivedClassStatus(QJsonDocument classStatusDoc);
    void continueHandleDecidedClassResume(Decision::DECIDED_t decision);

    static constexpr int COURSE_SESSION_CLEANUP_DELAY_MS = 15000;
    ToolbarStartDecision m_startDecision;
    ToolbarRetryCommands *m_retryCommands = nullptr;
    QString m_instructorRemoteId;
    // The socket re-open delays; guarded by m_sessionStartStopMutex.
    ToolbarReopenBackoff m_reopenBackoff;
    QMutex m_courseSessionMutex; // guards m_courseSession against the vote and listener threads
    int m_courseSessionCleanupDelayMs = COURSE_SESSION_CLEANUP_DELAY_MS;

private:
    class StartDecisionActions;
    friend class StartDecisionActions;
    // Shows the toolbar in front; plainShow skips the display bookkeeping.
    void raiseToFront(bool plainShow, bool &focusFrameInitialized);
    // Both halves of the class session wiring, made or removed.
    void wireCourseSession(clsVellCourseSession *session, bool connecting, bool firstHalf);
    // BaseClassStart: end
private:
    // BasePolling: members of this group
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
