#pragma once
// What a collapse of a floating toolbar closed, so that the expansion can
// reopen it: a stack of one-letter codes of the lower windows closed (last
// closed at the end) and the one-letter code of the display mode left. Both
// live in the toolbar's own members, which this object works on in place (the
// window shell reads the saved mode to choose its width). The
// toolbar's clearExpandedStateFlags, saveExpandedState,
// saveExpandedDisplayMode, restoreExpandedState and restoreExpandedDisplayMode
// delegate here and run the action the answer names.
//
// GUI thread only.

#include <QList>
#include <QString>

#include <optional>

#include "ui/toolbar/IMainToolbarWindow.h"

// How a saved display mode is entered again.
struct ToolbarSavedDisplayMode
{
    // Unrestorable: saved, but the expansion reports it as unexpected.
    enum Restore { ClickMainButton, EnterMode, Unrestorable };
    IMainToolbarWindow::MODE_t mode;
    char code;
    Restore restore;
    int mainButtonIndex = -1; // ClickMainButton: the main button to click
};

class ToolbarExpandedState
{
public:
    struct DisplayModeRestore
    {
        enum Kind { Nothing, ClickMainButton, EnterMode, Unexpected };
        Kind kind = Nothing;
        int mainButtonIndex = -1;
        IMainToolbarWindow::MODE_t mode = IMainToolbarWindow::MODE_MAIN;
        char code = 0;
    };

    // The lower windows open when the collapse asks, in the order they are
    // closed.
    struct OpenWindows
    {
        bool pollResults = false;
        bool quizResults = false;
        bool roster = false;
        bool participants = false;
    };

    // windowStack and savedDisplayMode are the toolbar's members; they must
    // outlive this object.
    ToolbarExpandedState(QString &windowStack, char &savedDisplayMode, QList<ToolbarSavedDisplayMode> modes);

    static QList<ToolbarSavedDisplayMode> classToolbarModes();
    static QList<ToolbarSavedDisplayMode> eventToolbarModes();

    void clear();

    // Pushes the code of the first open window and answers the action key
    // that closes it ("results" or "roster"); nothing when none is open.
    std::optional<QString> saveWindow(const OpenWindows &open);
    // Saves the code of mode; the caller then runs the "collapse" action.
    // False when a mode is saved already (kept) or mode has no code.
    bool saveDisplayMode(IMainToolbarWindow::MODE_t mode);

    // Pops the last code and answers the action key that reopens it: empty
    // for an unexpected code (logged); nothing when the stack is empty.
    std::optional<QString> restoreWindow();
    // Takes the saved display mode (Nothing when none is saved, logged);
    // afterwards none is saved.
    DisplayModeRestore restoreDisplayMode();

private:
    QString &m_windowStack;
    char &m_savedDisplayMode;
    QList<ToolbarSavedDisplayMode> m_modes;
};
