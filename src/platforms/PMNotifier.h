#pragma once

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <memory>

class CocoaAppNapController;
class LogindSleepWatcher;
class QDBusConnection;
class X11DesktopWatcher;

// On this system: sleep and wake from logind on the system bus; desktop switches and stacking from X.
// The one object through which windows ask for their stacking level, and
// through which the application hears of system sleep and wake (the login
// manager on the system bus) and of a switch of virtual desktop (the X
// display's current desktop). Linux window systems know one layer above
// normal windows rather than numbered levels: a window at any level above
// NORMAL_LEVEL stays on top, and the number is kept per native window for
// readers of showLevel.
class PMNotifier : public QObject
{
    Q_OBJECT

public:
    // Level of popups and dialogs: one above the screen-saver level.
    static constexpr int POPUP_BASE_LEVEL = 1001;
    // Level of floating toolbars and non-activating panels.
    static constexpr int FLOATING_LEVEL = 101;
    // Level a window has before anyone set one.
    static constexpr int NORMAL_LEVEL = 0;

    // Style-mask bits, read from and written to the window's Qt shape.
    static constexpr unsigned STYLE_TITLED = 0x01;
    static constexpr unsigned STYLE_CLOSABLE = 0x02;
    static constexpr unsigned STYLE_MINIATURIZABLE = 0x04;
    static constexpr unsigned STYLE_RESIZABLE = 0x08;
    static constexpr unsigned STYLE_UTILITY = 0x10;
    static constexpr unsigned STYLE_NONACTIVATING = 0x80;

    // Created by platformInitApp, kept until exit.
    static CocoaAppNapController *appNapController;

    static PMNotifier *getInstance();

    ~PMNotifier() override;

    // Start-up, once before the splash: brings the application to the front
    // and switches the system's idle throttling off for the process (the
    // controller is created on the first call only).
    void platformInitApp();

    // Platform hooks of the main window when a course starts and when the
    // window comes back; nothing to do here.
    void switchToBackground();
    void switchToForeground();
    // Logs the style mask of the main window's native window; changes nothing.
    void platformInitMainWindow(WId windowId);
    // Makes a floating toolbar a non-activating panel as
    // setBecomesKeyOnlyIfNeeded does, and puts it on every virtual desktop
    // (the window manager's sticky state), so that a desktop switch does not
    // leave it behind. Without an X display only the panel shape is given.
    void platformInitToolbar(WId windowId);
    // Logs what kind of window a settings list popup has; changes nothing.
    void platformInitCustomSettingsList(WId windowId);
    // Makes the window the one the application works in: a shown window is
    // raised and activated; nothing for an id without a shown window.
    void _becomeMainWindow(WId windowId);

    // Lifts the window to the popup level and brings it to the front even
    // though the application is not the active one.
    void _orderFrontRegardless(WId windowId);
    // Gives the window the keyboard when it is shown, can take it (a window
    // that refuses the keyboard can only when it takes it only if needed)
    // and does not hold it already; nothing otherwise.
    void makePanelKeyWithoutActivating(WId windowId);

    // Sets the window's level to 1001 plus offset.
    void raisePopupLevel(WId windowId, int offset);
    // Sets the window's level as it is.
    void setWindowLevel(WId windowId, int level);
    // The window's current level.
    int showLevel(WId windowId) const;

    // The style mask of the window holding the view: titled (a title bar,
    // not frameless), closable, miniaturizable (their title-bar buttons, or
    // for a window without one, the bits it was given last),
    // resizable (its minimum and maximum sizes differ), utility (a tool
    // window), non-activating (shown without being activated). 0 for an id
    // without a window.
    unsigned styleMask(WId windowId) const;
    // Reshapes the window to the mask through the same window flags, size
    // limits and attribute; a shown window is shown again after its flags
    // changed. Bits other than the six above have no Qt equivalent and are
    // not kept.
    void setStyleMask(WId windowId, unsigned mask);
    // Makes the window a non-activating panel at FLOATING_LEVEL: it is shown
    // without being activated and, outside the keyboard-only (accessibility)
    // mode, the window system does not give it the keyboard when it is shown
    // or clicked, so the application being presented keeps it. A click on a
    // control that takes typed input (a text field, a QML text input, a web
    // page) or on a list or table whose rows the keys move through, or a
    // click that puts the keyboard focus on a control that takes typed
    // input, gives the window the keyboard until the focus leaves that
    // control. Decided again each
    // time the window is shown, as the mode may have changed.
    void setBecomesKeyOnlyIfNeeded(WId windowId);
    // The panel shape of setBecomesKeyOnlyIfNeeded taken away again: at
    // FLOATING_LEVEL, an ordinary window that is activated when shown.
    void clearBecomesKeyOnlyIfNeeded(WId windowId);
    bool becomesKeyOnlyIfNeeded(WId windowId) const;
    // The keyboard request of setBecomesKeyOnlyIfNeeded alone; the level
    // stays as it is.
    void markBecomesKeyOnlyIfNeeded(WId windowId);

    // Gives the window new flags the way a style change does on a native
    // window: a shown window stays shown, and its native window and the
    // level and key request kept for it stay.
    void setWindowFlagsInPlace(QWidget *window, Qt::WindowFlags flags);

    // Moves the file or folder to the desktop's trash; true only when it is
    // in the trash now (false for a path that does not exist).
    bool platformMoveToTrash(QString path);

    // A desktop notification with the title and text, through the desktop's
    // notification service on the session bus. Nothing depends on its
    // delivery: without a service it is only logged.
    void showUserNotificationWindow(QString title, QString text);
    // The bus notifications go to (the session bus unless set).
    void deliverNotificationsOn(const QDBusConnection &bus);

    // Where sleep and wake are heard (the system bus when first built) and
    // which X display's desktop switches are followed (the one in DISPLAY).
    // Each call replaces the earlier source; an unreachable one leaves the
    // signal silent.
    void watchSleepOn(const QDBusConnection &bus);
    bool watchDesktopsOn(const QByteArray &displayName);

signals:
    void systemSleep();
    void systemWake();
    void on_activeSpaceDidChange();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PMNotifier();
    // Refuses the keyboard to a key-only-if-needed window outside the
    // keyboard-only mode.
    void applyFocusAcceptance(QWidget *window);
    // The window's input hint alone; its native window stays as it is.
    static void setRefusesKeyboard(QWidget *window, bool refuse);
    // A press in a key-only-if-needed window: the keyboard for it when the
    // pressed control takes typed input, else remembered for its release.
    void handlePanelPress(QWidget *pressed, QPoint at);
    // The release of a remembered press: once the click is handled, the
    // keyboard for the window when the click put its focus on a control
    // that takes typed input.
    void handlePanelRelease();
    // Lets the window take the keyboard and asks the window manager for it.
    void takeKeyboardForTyping(QWidget *window);
    // The focus left a control that took typed input: the window refuses the
    // keyboard again.
    void handleFocusChanged(QWidget *old, QWidget *now);
    // On every desktop: the window's properties while it is not mapped, the
    // window manager's client messages once it is.
    void joinAllDesktops(QWidget *window);
    // Stays-on-top for a level above NORMAL_LEVEL, not for one at or below.
    void applyLevel(WId windowId, int level);
    // Presses, focus changes, shows and new native windows watched
    // application-wide, from the first window something is kept for.
    void watchApplication();
    // What is kept for the window follows it when Qt gives it a new native
    // window.
    void followNativeWindow(QWidget *window);
    // The level, key request and buttons kept under `before` now kept under `after`.
    void moveNativeWindowState(WId before, WId after);
    void stopWatching();

    LogindSleepWatcher *m_sleepWatcher = nullptr;
    X11DesktopWatcher *m_desktopWatcher = nullptr;

    mutable QMutex m_levelsMutex;
    QHash<WId, int> m_levels;
    QSet<WId> m_keyOnlyIfNeeded;
    // Presses and focus changes are watched application-wide once a window
    // has something kept for it.
    bool m_watchingPresses = false;
    // The key-only-if-needed window last pressed where nothing takes the
    // keys, and its focus widget then; until the press's release.
    QPointer<QWidget> m_pressedPanel;
    QPointer<QWidget> m_focusAtPress;
    // Closable and miniaturizable bits of windows without a title bar.
    QHash<WId, unsigned> m_untitledButtons;
    // The atoms joinAllDesktops sends, looked up once per display connection:
    // each lookup is a round trip that held the GUI at every toolbar show.
    struct DesktopAtoms
    {
        const void *connection = nullptr;
        quint32 desktop = 0;
        quint32 state = 0;
        quint32 sticky = 0;
    };
    DesktopAtoms m_desktopAtoms;

    std::unique_ptr<QDBusConnection> m_notificationBus;
};
