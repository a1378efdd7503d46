#pragma once

#include <QColor>
#include <QLabel>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QRect>
#include <QSize>
#include <QString>

#include "ui/toolbar/ToolbarCourseSessionSignals.h"
#include "ui/toolbar/ToolbarEventPipelines.h"
#include "ui/toolbar/ToolbarLiveEventCounters.h"
#include "util/AnswerBody.h"
#include "util/IMainToolbarWindow.h"

#include <atomic>
#include <memory>
#include <mutex>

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
    // BaseQuizzing: end
private:
    // BaseLiveEvents: members of this group
public:
    // ---- Inbound queues and their listeners (enqueue: any thread)
    void addWebSocketBinaryMessageIntoQueue(QByteArray message) override;
    void addPusherEventIntoQueue(QString eventName, QJsonDocument data) override;
    void addAnswerEventIntoQueue(QJsonDocument answerEvent, bool isPusher, bool isLocalClickerVote) override;
    void addParticipantJoinedEventIntoQueue(QJsonDocument event, bool isPusher) override;
    void addAttendanceEventIntoQueue(QJsonDocument event) override;
    void launchWebSocketBinaryMessageParser() override;
    void launchAnswerEventsParser() override;
    void launchParticipantJoinedEventsParser() override;
    void launchAttendanceEventsParser() override;
    void stopWebSocketBinaryMessageParser() override;
    void stopAnswerEventsThread() override;
    void stopParticipantJoinedEventsThread() override;
    void stopAttendanceEventsThread() override;

    // ---- Counters and flags the vote collection reads (any thread)
    void incrementAnswerEventCount(QString questionId) override;
    void decrementAnswerEventCount() override;
    void resetAnswerEventCount() override;
    int getAnswerEventCount(bool &networkErrorDuringPolling, bool &pusherError, bool &isQuizzing,
                            QString &questionId) override;
    void clearNetworkErrorDuringPolling() override;
    void clearPusherError() override;
    void setPusherError() override;
    void decrementParticipantJoinedEventCount() override;
    void clearParticipantJoinedEventCount() override;
    int getParticipantJoinedEventCount(bool &networkErrorDuringPolling, bool &isQuizzing, QString &text) override;

    // ---- Session messages (the binary listener's thread or the GUI thread)
    void processWebSocketBinaryMessage(QByteArray frame) override;
    void processWebSocketJsonDocument(QJsonDocument eventDocument) override;

    // ---- Answers (GUI thread)
    void processAnswerEvent(QJsonDocument answerEvent) override;
    void processAnswerEventOnQuiz(QJsonDocument answerEvent) override;

    // ---- Live-channel events both toolbars treat alike (live channel's thread)
    void processConfidenceEvent(QJsonDocument confidenceEvent, bool isPusher) override;
    void processSubmitQuizEvent(QJsonDocument submitQuizEvent, bool isPusher) override;
    void processGroupAnswerEvent(QJsonDocument groupAnswerEvent, bool isPusher) override;
    void processGroupsStateUpdatedEvent(QJsonDocument groupsStateEvent, bool isPusher) override;
    void processParticipantJoinedEvent(QJsonDocument event, bool isPusher) override;
    void processMeetingStartedEvent(QJsonDocument event, bool isPusher) override;
    void processAttendanceStartedEvent(QJsonDocument event, bool isPusher) override;
    void processAttendanceEndedEvent(QJsonDocument event, bool isPusher) override;
    void processCourseChannelSubscriptionSucceededEvent(QJsonDocument event, bool isPusher) override;

protected slots:
    void handleAttendanceSessionGeolocationSuspendChanged(QString attendanceId, QString classSessionId,
                                                          bool geolocationSuspended) override;
    void handleAttendanceCountsReceived(int attendeesCount, int absentCount, bool geolocationSuspended,
                                        bool geolocationSet) override;

protected:
    // What differs between the toolbars' live-event handling.
    virtual ToolbarEventPipelines::AnswerRule liveEventsAnswerRule() const = 0;
    virtual ToolbarEventPipelines::BinaryDispatch liveEventsBinaryDispatch() const = 0;
    // Whether cloud answers take the short-answer grading step that clicker
    // votes of a remote-only course always take.
    virtual bool liveEventsGradesCloudShortAnswers() const = 0;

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
    void publishPollTally(LiveEventsTally &tally, bool shortAnswerStep);
    // Sets the respondent count and emits the tallies and respondent signals.
    void publishAcceptedTally(const LiveEventsTally &tally, int questionType);
    void refreshShortAnswerGrading(const LiveEventsTally &tally);
    void processAnswerEventForRemoteOnlyCourseUSBVote(QJsonDocument answerEvent);
    // The course session's attendance id of a live attendance start, applied
    // on the GUI thread where the session lives.
    void adoptAttendanceIdFromPusherEvent(QString attendanceId);
    ToolbarEventPipelines &liveEventPipelines();
    // Joins every listener; the toolbars call it before their own state goes.
    void stopLiveEventPipelines();
    bool remoteOnlyFeatureFlag() const;
    // The class session id or attendance id the course session runs, for
    // the checks of messages that name one; empty without a class.
    QString runningClassSessionId();
    bool isForRunningClassSession(const QString &sessionId, const char *handler);
    // A count in the value labels' rich-text form, at the large font size.
    void setCountLabel(QLabel *label, int count);
    static const QString COUNT_VALUE_LABEL_FORMAT;

    QMutex m_courseSessionMutex; // guards m_courseSession against the vote and listener threads
    // Guards m_courseSession between the GUI thread and the threads that
    // read it (listeners, the live channel).
    ToolbarCourseSessionSignals m_courseSessionSignals{m_courseSessionMutex, m_courseSession};
    ToolbarLiveEventCounters m_liveEventCounters{false};
    std::once_flag m_liveEventPipelinesOnce;
    std::unique_ptr<ToolbarEventPipelines> m_liveEventPipelines;
    // Set once the pipelines exist, so a stop before then builds nothing.
    std::atomic<bool> m_liveEventPipelinesBuilt{false};
private:
    // BaseLiveEvents: end
private:
    // BaseResume: members of this group
    // BaseResume: end
};
