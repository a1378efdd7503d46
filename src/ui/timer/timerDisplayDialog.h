#pragma once
// The instructor's desktop countdown timer as a window: a frameless,
// translucent, always-on-top panel hosting the timer's QML views. The views
// count; the window carries their reports into the saved state, asks before
// an active countdown is closed, is dragged by its anchor, stays on a screen
// and puts a countdown back after a class session is resumed.

#include <QDateTime>
#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVariantList>

class QApplication;
class QEvent;
class QKeyEvent;
class QMouseEvent;
class QQuickWidget;
class QResizeEvent;
class QCloseEvent;
class QScreen;
class QVBoxLayout;
class clsCustomFocusFrame;
class clsSettings;
class DesktopTimerSettingState;
class DlgEndActiveTimerPrompt;
class IMainToolbarWindow;

class timerDisplayDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int QML_TIMER_CLOSE_BUTTON_WIDTH = 16;
    static constexpr int QML_TIMER_ANCHOR_WIDTH = 76;
    static constexpr int TIMER_UI_MARGIN_WITH_SCREEN_EDGE = 1;
    static constexpr int EXPANDED_WIDTH = 271;
    static constexpr int EXPANDED_HEIGHT = 308;
    static constexpr int COLLAPSED_EDGE = 76;
    // After a screen change: the pending re-application of the size, and the
    // screen check (also the follow-up re-application and the position check
    // after a screen was removed).
    static constexpr int SCREEN_CHANGE_REAPPLY_DELAY_MS = 2000;
    static constexpr int SCREEN_CHECK_DELAY_MS = 1000;
    // A release this far (Manhattan) from the press at most is a click; one
    // beyond DRAG_SAVE_TRAVEL is a move worth storing.
    static constexpr int CLICK_MAX_TRAVEL = 4;
    static constexpr int DRAG_SAVE_TRAVEL = 5;
    static const QString QML_SOURCE;

    timerDisplayDialog(QDialog *parent, clsSettings *settings, QString userId, QApplication *app);
    ~timerDisplayDialog() override;

    void display();
    void stopDisplay(bool closeNow);
    void restoreDimensionsOnResumeSession();
    void restoreTimerSettingsFromSavedState();
    void showAndRaise();
    void showConfirmation();
    bool repositionTimerScreen(int width, int height);

    // Set by the main window just before it restores a resumed session's timer.
    bool m_ifSessionResume = false;

    QQuickWidget *quickWidget() const { return m_quickWidget; }
    DesktopTimerSettingState *settingState() const { return m_settingState; }
    DlgEndActiveTimerPrompt *endTimerPrompt() const { return m_endTimerPrompt; }
    bool isExpanded() const { return m_expanded; }
    void setScreenHandlingDelays(int reapplyDelayMs, int checkDelayMs);

    // Views' calls.
    Q_INVOKABLE void handleCloseButtonOnAnchorClicked();
    Q_INVOKABLE void handleExpandedStateChanged(bool isExpanded);
    Q_INVOKABLE void handleEndActiveTimerRequested(bool isClose);
    Q_INVOKABLE void handleTimerFinished(bool playSound);
    Q_INVOKABLE void handleTimeSettingChanged(QString timeSetting);
    Q_INVOKABLE void handleSoundSettingChanged(bool soundSetting);
    Q_INVOKABLE void handleTimerRunStateChanged(bool running);
    Q_INVOKABLE void saveOriginalTimerValue(int timerValue, QDateTime startTimeStamp);
    Q_INVOKABLE void saveCurrentTimerValue(int timerValue, QDateTime startTimeStamp);
    Q_INVOKABLE void handleTimerPaused(int remainingTime, double progressOnCircularLoader);
    Q_INVOKABLE void handleTimerResumedFromPause();

signals:
    void on_screenChanged();

public slots:
    void handleWorkspaceActiveSpaceDidChange();
    void handleEndActionConfirmed(bool);
    void handleEndActionCancelled();
    void checkScreenChange();
    void updateTimerFocusFrame();

protected slots:
    void handleScreenChanged();
    void handleToggleExpandedStateAgain();
    void handleScreenRemoved(QScreen *screen);
    void handleCheckPosition();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Calls a function of the views' root object by name, synchronously;
    // false (and nothing called) without a root object.
    bool callView(const char *function, const QVariantList &args = {});
    IMainToolbarWindow *toolbar() const;
    void applyExpandedSize(bool expanded);
    void reapplyExpandedSize();
    void createEndTimerPrompt();

    // Set by any pointer movement over the views, cleared by a press on the
    // anchor: tells a click from a drag at the release. Shared by all windows.
    static bool s_moved;

    QApplication *m_app = nullptr; // not owned
    QPoint m_pressGlobalPos;
    QPoint m_pressWindowPos;
    QVBoxLayout *m_layout = nullptr;
    QQuickWidget *m_quickWidget = nullptr;
    bool m_closeOnConfirm = false;
    bool m_expanded = true;
    bool m_compareWindowWasVisible = false;
    DlgEndActiveTimerPrompt *m_endTimerPrompt = nullptr;
    DesktopTimerSettingState *m_settingState = nullptr;
    clsCustomFocusFrame *m_focusFrame = nullptr;
    int m_lastReleaseX = 0;
    int m_lastReleaseY = 0;
    int m_lastScreenIndex = -1;
    bool m_togglePending = false;
    // The countdown's start value and time stamp were moved while it was
    // paused (restart or added time), so the play that follows keeps them.
    bool m_pivotMovedWhilePaused = false;
    int m_reapplyDelayMs = SCREEN_CHANGE_REAPPLY_DELAY_MS;
    int m_checkDelayMs = SCREEN_CHECK_DELAY_MS;
    const QRect m_anchorRect{0, 0, QML_TIMER_ANCHOR_WIDTH, QML_TIMER_ANCHOR_WIDTH};
    const QRect m_closeButtonRect{8, 8, QML_TIMER_CLOSE_BUTTON_WIDTH, QML_TIMER_CLOSE_BUTTON_WIDTH};
};
