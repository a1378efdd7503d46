#pragma once

class QWindow;

// Brings the application to the front: raises and activates its active window
// or, when none is active, its first visible top-level window (in the order of
// creation). Returns the window it activated, or null when the application
// shows no window (a Linux window system has nothing else to activate).
QWindow *activateApplication();
