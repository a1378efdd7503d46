#pragma once

// The application's accessibility mode (keyboard focus, screen-reader
// announcements, title-bar windows); false at start, set from the user
// profile's "enableKeyboardShortcuts". Read and written on the GUI thread.
extern bool globalAccessibility;
