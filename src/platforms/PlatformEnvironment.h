#pragma once
// What the platform's libraries read from the process environment once, when
// they start, and so must find set before the application object exists.
// On Linux the web engine keeps web content (fields, buttons, text) out of
// the accessibility tree unless QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY is
// set: without it a screen reader finds the web view an empty document.
// Main thread, before QApplication and before any web engine object.

// The variable's name, as the web engine reads it.
extern const char *const WEB_ENGINE_LINUX_ACCESSIBILITY_VARIABLE;

// Sets what is missing; a value the user's environment already gives stays.
void platformPrepareEnvironment();
