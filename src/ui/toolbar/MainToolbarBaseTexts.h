#pragma once

#include <QString>

// The sizes, texts and label formats both toolbars share, defined in
// MainToolbarBaseShell.cpp. MainToolbarBase derives from it, so its callers
// name them as the base's.
struct MainToolbarBaseTexts
{
    static constexpr int RESULTS_WINDOW_DEFAULT_HEIGHT = 375;
    static constexpr int RESULTS_WINDOW_DEFAULT_WIDTH = 472;
    static constexpr int APP_SCREENSHOT_MIN_WIDTH = 750;
    // The texts and label formats both toolbars share.
    // Poll headers (%1 in pixels) and count values (%1 in points).
    static const QString POLLING_LABEL_HEADER_STYLE_FORMAT;
    static const QString POLLING_LABEL_STYLE_FORMAT;
    static const QString TT_OPEN_RESULTS;
    static const QString TT_CLOSE_RESULTS;
    static const QString TT_OPEN_ROSTER;
    static const QString TT_CLOSE_ROSTER;
    static const QString TT_OPEN_STUDENT_LIST;
    static const QString TT_CLOSE_STUDENT_LIST;
    static const QString TT_LOCATION_ON;
    static const QString TT_LOCATION_OFF;
    static const QString InstructorRemoteJsonKey;
    static const QString EnableKeyboardShortcutsJsonKey;
    static const QString WELCOME_MSG_QUIZZING;
};
