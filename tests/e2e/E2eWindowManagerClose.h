#pragma once
// A window closed through the window manager, as a pager or a close button
// asks it: the _NET_CLOSE_WINDOW request to the root window, which the
// manager (Openbox) answers with WM_DELETE_WINDOW to the window's client.

#include <QString>

// `display` as ":<n>", `windowId` as xdotool prints it. False when the
// display cannot be opened or the id is not a number.
bool e2eCloseThroughWindowManager(const QString &display, const QString &windowId);
