#pragma once
// What the timer's two floating panels (the timer window and its end prompt)
// do alike: keys never dismiss them, and a workspace switch brings a visible
// one along to the new space.

class QKeyEvent;
class QWidget;

class TimerPanel
{
public:
    // Makes the window a non-activating floating panel at the popup level.
    static void makeFloatingPanel(QWidget *window, const char *function);
    // Logs the key; Escape is logged as refused and left ignored. The
    // dialog's own key handling is never run. function names the caller in
    // the log.
    static void handleKeyPress(QKeyEvent *event, const char *function);
    // Orders a visible window to the front at the popup level, even while
    // the application is not active; a hidden one is only logged.
    static void orderFrontOnSpaceChange(QWidget *window, const char *windowName, const char *function);
};
