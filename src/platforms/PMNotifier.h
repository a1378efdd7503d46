#pragma once

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QWidget>

class CocoaAppNapController;

// The one object through which windows ask for their stacking level. Linux
// window systems know no numbered levels, so the level is kept per native
// window for readers of showLevel; the dialogs that must stay on top say so
// with their own window flags.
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

    // Created by platformInitApp, kept until exit.
    static CocoaAppNapController *appNapController;

    static PMNotifier *getInstance();

    ~PMNotifier() override;

    // Start-up, once before the splash: brings the application to the front
    // and switches the system's idle throttling off for the process (the
    // controller is created on the first call only).
    void platformInitApp();

    // Lifts the window to the popup level and brings it to the front even
    // though the application is not the active one.
    void _orderFrontRegardless(WId windowId);
    // Gives the window the keyboard when it is shown, can take it and does
    // not hold it already; nothing otherwise.
    void makePanelKeyWithoutActivating(WId windowId);

    // Sets the window's level to 1001 plus offset.
    void raisePopupLevel(WId windowId, int offset);
    // The window's current level.
    int showLevel(WId windowId) const;
    // The window takes the keyboard focus only when a control in it needs
    // it (clicking it does not activate it otherwise) and floats at
    // FLOATING_LEVEL. Linux window systems have no such window property; the
    // request is kept per window.
    void setBecomesKeyOnlyIfNeeded(WId windowId);
    bool becomesKeyOnlyIfNeeded(WId windowId) const;

    // Moves the file or folder to the desktop's trash; true only when it is
    // in the trash now (false for a path that does not exist).
    bool platformMoveToTrash(QString path);

signals:
    void systemSleep();
    void systemWake();
    void on_activeSpaceDidChange();

private:
    PMNotifier() = default;

    mutable QMutex m_levelsMutex;
    QHash<WId, int> m_levels;
    QSet<WId> m_keyOnlyIfNeeded;
};
