#pragma once

#include <QList>
#include <QSize>
#include <QString>

#include <functional>

#include "ui/toolbar/ToolbarDisplayModes.h"
#include "ui/toolbar/ToolbarWindowShape.h"

class clsMainToolbarSvgButton;
class QTimer;

// What each toolbar hands the base both share (MainToolbarBase): its shell
// options, text and button tables, teardown, dispatch and layout choices,
// and the records the base passes back. The base names them without the
// Toolbar prefix (MainToolbarBase::ShellOptions...).

// What differs between the toolbars' shells, set by each constructor.
struct ToolbarShellOptions
{
    // The toolbar's shape: handle, strip, outline and dividers.
    ToolbarWindowShape::Config shape;
    // Font size 8 of the display-scaling table.
    int displayScalingSize8 = 0;
    // The roster window's first size.
    QSize rosterDefaultSize;
    // With accessibility on, the results window's grippers are disabled
    // and gripper drags do nothing.
    bool grippersOffInAccessibility = false;
    // With accessibility on, the quiz results window joins the layout.
    bool quizResultsInAccessibleLayout = false;
    // The toolbar's classes are events: an end the cloud did not take is
    // told as an event's.
    bool classesAreEvents = false;
};

// The main buttons the theme re-images, in order; the last one is the
// exit button, which has no rollover image.
struct ToolbarThemedMainButton
{
    clsMainToolbarSvgButton *button = nullptr;
    QString enabledKey;
    QString disabledKey;
};

// What a toolbar's destructor hands the shared teardown: its main buttons,
// its own timers, and what lets go of its own dialogs and windows.
struct ToolbarTeardown
{
    clsMainToolbarSvgButton **mainButtons = nullptr;
    int mainButtonCount = 0;
    QList<QTimer **> ownTimers;
    std::function<void()> releaseOwn;

    // Deletes the object later and forgets it.
    template <class Object>
    static void forgetLater(Object *&object)
    {
        if (object)
            object->deleteLater();
        object = nullptr;
    }
    // Closes the window, deletes it later and forgets it.
    template <class Window>
    static void closeAndForget(Window *&window)
    {
        if (window) {
            window->close();
            window->deleteLater();
        }
        window = nullptr;
    }
};

// One row of a text table: a key (or a group and a name) and its text.
struct ToolbarTextRow
{
    const char *section;
    const char *name;
    const char *text;
};

struct ToolbarTextTable
{
    const ToolbarTextRow *rows;
    int count;
};

// The texts screen readers get for the main buttons of a toolbar.
struct ToolbarMainAccessibilityTexts
{
    ToolbarTextTable rows;          // key, accessible name, description
    const char *defaultDescription; // %1: the key
    const char *logPrefix;
};

// Where the toolbars' action-button dispatch differs; the defaults are
// the class toolbar's.
struct ToolbarButtonsConfig
{
    // The capture choice before a poll is offered only with the main
    // window's select-capture-screen flag on.
    bool captureChoiceFollowsFeatureFlag = true;
    // The end-quiz prompt hides the companion windows with the toolbar.
    bool promptHidesAllWindows = true;
    // With accessibility on, the poll settings menu is placed over its
    // button inside the button window.
    bool settingsMenuInButtonWindow = true;
};

// A toolbar's main-button tables, by button index.
struct ToolbarMainRowTables
{
    const QString *enabledImages;
    const QString *disabledImages;
    const QString *keys;
    const QString *tooltips;
};

// What the two toolbars' layouts differ in, besides the hooks below.
struct ToolbarLayoutConfig
{
    // The display modes' widths, texts and the lower windows each closes.
    ToolbarDisplayModeConfig displayModes;
    // The poll settings menu offers anonymous polls.
    bool anonymousPollSetting = true;
    // Leaving the main view also closes the tools menu.
    bool hideToolsMenuOnLeavingMain = true;
    // Quizzes and Bluetooth attendance have sonar animations of their own.
    bool quizAndBluetoothAnimators = true;
    // The main button whose images an image refresh leaves alone (-1: none).
    int imageRefreshKeepsButton = -1;
    // The timer and reactions flags are the event courses' ones.
    bool eventFeatureFlags = false;
    // A quiz's timer counts up whatever countdown it is asked for.
    bool quizTimerCountsUp = false;
    // In the accessibility layout the open poll results set the toolbar's
    // minimum width (question list shown or not).
    bool accessibleResultsMinimumWidth = false;
    // A combo rebuilt for the accessibility mode joins the button window.
    bool reinitialisedComboInButtonWindow = true;
};

// What the class session tells of a poll question it started.
struct ToolbarPollingStartedQuestion
{
    QString questionId;
    int questionType = 0;
    QString imageId;
    QString activityId;
    QString sessionId;
    QString classSectionId;
    QString name;
    bool hasName = false;
    int courseQuestionNumber = 0;
};

// A resumed quiz's participant as the session information lists it.
struct ToolbarResumedParticipant
{
    bool submitted = false;
    QString name;
    QString userId;
};
