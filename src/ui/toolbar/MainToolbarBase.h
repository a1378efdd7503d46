#pragma once

#include <QColor>
#include <QJsonDocument>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <climits>
#include <functional>
#include <memory>

#include "ui/toolbar/ToolbarDragClassifier.h"
#include "ui/toolbar/ToolbarExpandedState.h"
#include "ui/toolbar/ToolbarExpansionStepper.h"
#include "ui/toolbar/ToolbarScreenPlacement.h"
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
    void handleSelectExpandToolbar() override;
    void handleSelectCollapseToolbar() override;
    void handleToggleToolbarExpandedState() override;
public:
    QRect getToolsButtonRect() override;
protected slots:
    void justShowHide(bool bShow) override;
    void onAnimationFrame() override;
    void onExpandToolbar(bool isCloseEvent) override;
    void onCollapseToolbar() override;
    void onGlobalCursor(QPoint pVarCursorPos) override;
    void onKillAllTooltips() override;
    void handleApplicationStateChange(Qt::ApplicationState newState) override;
    void handleApplicationScreenAdded(QScreen *screen) override;
    void handleApplicationScreenRemoved(QScreen *screen) override;
    void handleApplicationPrimaryScreenChange(QScreen *primaryScreen) override;
    void handleDesktopWidgetScreenCountChange(int screenCount) override;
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

    // A move made by code while expanded stops counting as code-made after this.
    static constexpr int CODE_TRIGGERED_UI_MOVE_RESET_TIMER_VALUE = 1000;
    static constexpr int RETURN_TO_POSITION_DELAY_MS = 500;
    static constexpr int RESULTS_WINDOW_MIN_HEIGHT = 341;
    static constexpr int RESULTS_QUIZ_WINDOW_MIN_HEIGHT = 500;
    static constexpr int ROSTER_WINDOW_MIN_HEIGHT = 500;
    static const QString ANNOUNCE_TOOLBAR_COLLAPSED;
    static const QString ANNOUNCE_TOOLBAR_EXPANDED;

    // Strong focus on the main buttons while expanded, none while collapsed.
    void setFocusPolicyOnMainToolbarButtons();
    void removeFocusPolicyOnMainToolbarButton();

signals:
    void emitToolbarCollapsed();

public:
    static constexpr int DEFERRED_CLEANUP_DELAY_MS = 500;
    static constexpr int TOOLTIP_IDLE_MS = 1000;
    static constexpr int COLLAPSED_SIDE_PX = 60;
    static constexpr int MAX_LOWER_WINDOWS_CLOSED = 4;

protected:
    // What differs between the toolbars' motion: their main buttons, row
    // widths, saved display modes and attendance pulses.
    virtual QList<clsMainToolbarSvgButton *> motionMainButtons() const;
    virtual clsMainToolbarSvgButton *motionPollingMainButton() const;
    virtual clsMainToolbarSvgButton *motionQuizzingMainButton() const;
    // An enabled main button released under the pointer after a click.
    virtual void motionMainButtonReleased(int index, clsMainToolbarSvgButton *button);
    virtual int motionButtonRowWidth() const { return 0; }
    virtual int motionPollingRowWidth() const { return 0; }
    virtual QList<ToolbarSavedDisplayMode> motionSavedDisplayModes() const { return {}; }
    virtual const char *motionToolbarLogName() const { return "toolbar"; }
    // The justShowHide count of this toolbar's class in this process.
    virtual int &motionJustShowHideCount() { return s_justShowHideCount; }
    virtual bool hasAttendanceTrailingButton();
    // Width the attendance strip adds beyond a location button.
    virtual int motionAttendanceExtraPx();
    // Starts the attendance requirement button's pulse; false when none pulses.
    virtual bool motionStartAttendancePulse();
    virtual bool motionAdvanceAttendancePulse();
    // Application activation changes; a toolbar that keeps their times
    // records them here.
    virtual void recordTransitionTime();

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
    ToolbarExpandedState &expandedState();

    ToolbarDragClassifier m_dragClassifier;
    ToolbarExpansionStepper m_expansionStepper;
    QString m_expandedStateFlags;
    std::unique_ptr<ToolbarExpandedState> m_expandedState; // built on first use
    bool m_toolbarShown = false;
    // Where the toolbar was when it was last expanded by its button or a
    // lower window opened; a move beyond the threshold from it is the
    // instructor's.
    QPoint m_moveReferencePosition;
    int m_resizeMode = 0;
    int m_lastReleaseEventType = -1;
    int m_expandedWidth = 322;
    // Intervals, settable so tests need not wait the full time.
    int m_returnToPositionDelayMs = RETURN_TO_POSITION_DELAY_MS;
    int m_deferredCleanupDelayMs = DEFERRED_CLEANUP_DELAY_MS;
    int m_codeTriggeredMoveResetMs = CODE_TRIGGERED_UI_MOVE_RESET_TIMER_VALUE;
    int m_tooltipIdleMs = TOOLTIP_IDLE_MS;
    static int s_justShowHideCount;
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
    // BaseLiveEvents: end
private:
    // BaseResume: members of this group
    // BaseResume: end
};
