#pragma once

#include <QPointer>
#include <QScreen>
#include <QString>
#include <QtGlobal>

#include <functional>

class ActionList;
class IApplicationWindowList;
class clsSelectCapture;

// What a toolbar's poll captures: the screen or application window the
// instructor chose in the capture chooser, whether to ask at the next poll
// start, and whether the capture indicator shows its thumbnail. Both
// toolbars keep one; their chooser operations delegate here.
//
// GUI thread only. The chosen screen is held as a guarded pointer: a screen
// unplugged and deleted reads as no choice, never as a dangling pointer.
class ToolbarCaptureSource
{
public:
    // chooser, actions and windows are not owned and may be null (no chooser:
    // nothing to ask; no window list: screens only). hideForChooser hides the
    // toolbar and its poll settings menu while the chooser is open.
    ToolbarCaptureSource(clsSelectCapture *chooser, ActionList *actions, IApplicationWindowList *windows,
                         std::function<void()> hideForChooser);

    // The start-poll button's check before a capture: drops a chosen window
    // that has closed, and asks when asking is due. False: no poll starts.
    bool settleBeforePoll();

    // Runs the chooser modally, with the remote's actions driving it, and
    // takes over a choice confirmed with Select. True when confirmed.
    bool runChooser();
    // More than one screen or window to choose from.
    bool multipleOptionsAvailable() const;
    // A window is chosen and the window list no longer holds it.
    bool isSelectedWindowClosed() const;
    // Back to asking at the next poll start, nothing chosen, thumbnail on.
    void reset();
    // A removed screen that was the chosen one (matched by name) is
    // forgotten, and the chooser is offered again at the next poll start.
    void screenRemoved(QScreen *screen);

    QScreen *selectedScreen() const { return m_selectedScreen; }
    void setSelectedScreen(QScreen *screen) { m_selectedScreen = screen; }
    quint32 selectedWindowId() const { return m_selectedWindowId; }
    void setSelectedWindowId(quint32 windowId) { m_selectedWindowId = windowId; }
    // The chooser's name of the chosen window.
    QString selectedWindowName() const;

    bool askAtPollStart() const { return m_askAtPollStart; }
    // Set from the course settings ("ASK").
    void setAskAtPollStart(bool ask) { m_askAtPollStart = ask; }
    bool showIndicator() const { return m_showIndicator; }
    // Set from the course's show-thumbnail setting.
    void setShowIndicator(bool show) { m_showIndicator = show; }
    // True once after the chooser was shown: that capture waits longer.
    bool takeJustShown();
    bool justShown() const { return m_justShown; }

private:
    void bindActions(bool bind);

    clsSelectCapture *m_chooser;
    ActionList *m_actions;
    IApplicationWindowList *m_windows;
    std::function<void()> m_hideForChooser;

    QPointer<QScreen> m_selectedScreen;
    quint32 m_selectedWindowId = 0;
    bool m_askAtPollStart = false;
    bool m_justShown = false;
    bool m_showIndicator = false;
};
