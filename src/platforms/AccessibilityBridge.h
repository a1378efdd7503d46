#pragma once
// The screen-reader bridge: keeps the platform screen reader's focus in step
// with Qt's focus across the application's small floating windows, finds the
// key window, and owns the window-cycle key while keyboard accessibility mode
// is on. On Linux Qt's own accessibility bridge carries the QAccessible events
// posted elsewhere (focus among them); this bridge adds on the accessibility
// bus what Qt 6.4's does not say: announcements, and the activation of a
// floating window that takes the keyboard without becoming active. Window
// roles have no counterpart there.

#include <QWidget>

// A cycle-key callback: a plain function without arguments or result.
using QuorixCycleKeyCallback = void (*)();

// Focused-element-changed notifications for the previous and the current
// focus widget's windows (either may be null).
void quorix_mac_sync_voiceover_focus(QWidget *previous, QWidget *current);
// Focused-element-changed notifications for one widget; null is ignored.
void quorix_mac_post_focus_changed_for_widget(QWidget *widget);
// One announcement of the UTF-8 text at medium priority; widget may be null,
// a null or empty text is dropped.
void quorix_mac_post_announcement(QWidget *widget, const char *utf8Text);
// The top-level widget of the application's key (active) window, or null.
QWidget *quorix_mac_key_window_widget();

// Stores both callbacks (replacing earlier ones) and installs the key monitor
// once. While the monitor exists and keyboard accessibility mode is on,
// Control with the grave-accent, "~" or section key (Alt and Meta not held)
// runs the backward callback when Shift is held, else the forward one, and
// the key press goes no further.
void quorix_mac_install_cycle_key_monitor(QuorixCycleKeyCallback forward, QuorixCycleKeyCallback backward);
// Removes the monitor when one is installed and clears both callbacks.
void quorix_mac_uninstall_cycle_key_monitor();

// Takes the view's window out of the screen reader's element tree.
void hideFromVoiceOver(WId viewId);
// Gives the popup list's window the unknown role, so it is not announced as a
// dialog.
void overrideAccessibilityRoleForSettingsList(WId viewId);
void overrideAccessibilityRoleForCustomList(WId viewId);
