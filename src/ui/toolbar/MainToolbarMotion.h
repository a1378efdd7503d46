#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>

#include <climits>
#include <functional>
#include <memory>

#include "ui/toolbar/IMainToolbarWindow.h"
#include "ui/toolbar/ToolbarDragClassifier.h"
#include "ui/toolbar/ToolbarExpandedState.h"
#include "ui/toolbar/ToolbarExpansionStepper.h"
#include "ui/toolbar/ToolbarScreenPlacement.h"

class clsMainToolbarSvgButton;
class QMouseEvent;
class QMoveEvent;
class QScreen;
class QTimer;

// How both floating toolbars move: mouse and drag
// (MainToolbarMotionDrag.cpp); screen placement, moves and screen events
// (MainToolbarMotionPlacement.cpp); show and hide bookkeeping and button
// focus (MainToolbarMotionVisibility.cpp); expansion, its animation and the
// attendance pulse (MainToolbarMotionExpansion.cpp). MainToolbarMenus,
// MainToolbarEventQueues and MainToolbarBase build on it in that order; each
// toolbar names its main buttons, row widths and pulses through the motion
// hooks.
//
// GUI thread only.
class MainToolbarMotion : public IMainToolbarWindow
{
    Q_OBJECT

public:
    MainToolbarMotion(ActionList *actionList, Controller *controller, IScreenshot *screenshot,
                      IDesignStyle *designStyle, MainWindow *mainWindow, QWidget *parent);

public slots:
    void handleWorkspaceActiveSpaceDidChange() override;
    void handleDeferredCleanup() override;
    void handleClickSequenceCompleteQuiet() override;
    void handleSelectExpandToolbar() override;
    void handleSelectCollapseToolbar() override;
    void handleToggleToolbarExpandedState() override;
public:
    // Strong focus on the main buttons while expanded, none while collapsed.
    void setFocusPolicyOnMainToolbarButtons();
    void removeFocusPolicyOnMainToolbarButton();
    int getExpandedWidth() override;
    // How long the armed debug-window gesture waits for a further press
    // (tests shorten it).
    void setGestureSettleMs(int ms);
    QRect getToolsButtonRect() override;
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
    static constexpr int RESULTS_QUIZ_WINDOW_MIN_HEIGHT = 500;
    static constexpr int ROSTER_WINDOW_MIN_HEIGHT = 500;
    static const QString ANNOUNCE_TOOLBAR_COLLAPSED;
    static const QString ANNOUNCE_TOOLBAR_EXPANDED;

    static constexpr int DEFERRED_CLEANUP_DELAY_MS = 500;
    static constexpr int TOOLTIP_IDLE_MS = 1000;
    static constexpr int COLLAPSED_SIDE_PX = 60;
    static constexpr int MAX_LOWER_WINDOWS_CLOSED = 4;

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    // The main buttons by index; unused slots are null or placeholders.
    virtual QList<clsMainToolbarSvgButton *> mainToolbarButtons() const { return {}; }
    // What differs between the toolbars' motion: their main buttons, row
    // widths, saved display modes and attendance pulses.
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
    // The clean-up a hide arms; a class started before it is due runs it
    // first.
    QTimer *m_deferredCleanupTimer = nullptr;
    int m_codeTriggeredMoveResetMs = CODE_TRIGGERED_UI_MOVE_RESET_TIMER_VALUE;
    int m_tooltipIdleMs = TOOLTIP_IDLE_MS;
    static int s_justShowHideCount;
    // Whether a global pointer position could kill the tooltips now: the
    // pointer moved over the toolbar and has been idle since.
    bool wantsGlobalCursor() const;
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
signals:
    void emitToolbarCollapsed();
};
