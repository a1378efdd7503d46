/*
 * Checks how the toolbar's state remembers open windows and the display mode over a collapse and
 * gives them back on expansion. The rig owns the window stack and the saved mode code, and the
 * state under test writes to both, so the tests can read what was stored or plant codes of their
 * own. A collapse appends one letter per window and then stores a mode code. Restoring reads the
 * letters from the end, so the window closed last reopens first, and reading the mode code back
 * empties it.
 */
#include "support/LogCapture.h"
#include "ui/toolbar/ToolbarExpandedState.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using M = IMainToolbarWindow;
using Restore = ToolbarExpandedState::DisplayModeRestore;

// The toolbar's members the state works on, and the state itself.
struct ExpandedStateRig
{
    explicit ExpandedStateRig(QList<ToolbarSavedDisplayMode> modes = ToolbarExpandedState::classToolbarModes())
        : state(stack, savedMode, std::move(modes))
    {
    }
    // Runs a collapse the way the shell does: saves windows until none is
    // left open (each action closes the window it names), then the mode.
    QStringList collapse(ToolbarExpandedState::OpenWindows open, M::MODE_t mode)
    {
        QStringList actions;
        // Clearing has to drop the saved mode as well as the stack: a mode still held from an
        // earlier collapse makes saveDisplayMode() refuse the new one, and the "collapse" action
        // would be missing.
        state.clear();
        while (const std::optional<QString> action = state.saveWindow(open)) {
            actions << *action;
            // Must test the flags in the order in which saveWindow() picks windows. Clearing a
            // different flag would leave the saved window marked open, and it would be stored
            // again on the next pass.
            if (open.pollResults)
                open.pollResults = false;
            else if (open.quizResults)
                open.quizResults = false;
            else if (open.roster)
                open.roster = false;
            else
                open.participants = false;
        }
        if (state.saveDisplayMode(mode))
            actions << QStringLiteral("collapse");
        return actions;
    }
    QStringList reopenWindows()
    {
        QStringList actions;
        while (const std::optional<QString> action = state.restoreWindow())
            actions << *action;
        return actions;
    }

    // Declared ahead of the state, which is built from both members: the stack and the zero code
    // must be initialised first.
    QString stack;
    char savedMode = 0;
    ToolbarExpandedState state;
};

TEST(ExpandedState, CollapseClosesWindowsInOrderAndExpansionReopensThemInReverse)
{
    ExpandedStateRig rig;
    ToolbarExpandedState::OpenWindows open;
    open.pollResults = true;
    open.roster = true;
    EXPECT_EQ(rig.collapse(open, M::MODE_POLLACT), QStringList({"results", "roster", "collapse"}));
    // R is stored for the poll results and O for the roster; read from the end, that gives roster,
    // then results.
    EXPECT_EQ(rig.stack, "RO");
    EXPECT_EQ(rig.savedMode, 'A');

    const Restore r = rig.state.restoreDisplayMode();
    EXPECT_EQ(r.kind, Restore::ClickMainButton);
    EXPECT_EQ(r.mainButtonIndex, 0);
    EXPECT_EQ(rig.savedMode, 0);
    EXPECT_EQ(rig.reopenWindows(), QStringList({"roster", "results"}));
    EXPECT_TRUE(rig.stack.isEmpty());
}

TEST(ExpandedState, DisplayModeCodesAndTheirWayBackPerToolbar)
{
    struct Case
    {
        M::MODE_t mode;
        char code;
        Restore::Kind classKind;
        int classButton;
        Restore::Kind eventKind;
        int eventButton;
    };
    // Both toolbars save the same codes, but each restores through its own mode list: polling is
    // main button 0 on the class toolbar and 1 on the event toolbar. Code E is restored by button
    // 2 on the former and is unexpected on the latter. An index of -1 means there is no button to
    // click.
    const Case cases[] = {
        {M::MODE_POLLING, 'P', Restore::ClickMainButton, 0, Restore::ClickMainButton, 1},
        {M::MODE_POLLACT, 'A', Restore::ClickMainButton, 0, Restore::ClickMainButton, 1},
        {M::MODE_QUIZZING, 'Q', Restore::EnterMode, -1, Restore::EnterMode, -1},
        {M::MODE_QUIZOPEN, 'U', Restore::EnterMode, -1, Restore::EnterMode, -1},
        {M::MODE_QUIZENDED, 'I', Restore::EnterMode, -1, Restore::EnterMode, -1},
        {M::MODE_ATTENDANCEACT, 'E', Restore::ClickMainButton, 2, Restore::Unexpected, -1},
        {M::MODE_TARGET, 'G', Restore::EnterMode, -1, Restore::EnterMode, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        ExpandedStateRig cls;
        ExpandedStateRig evt(ToolbarExpandedState::eventToolbarModes());
        ASSERT_TRUE(cls.state.saveDisplayMode(c.mode));
        ASSERT_TRUE(evt.state.saveDisplayMode(c.mode));
        EXPECT_EQ(cls.savedMode, c.code);
        EXPECT_EQ(evt.savedMode, c.code);

        LogCapture log(LogCapture::Typed);
        const Restore rc = cls.state.restoreDisplayMode();
        const Restore re = evt.state.restoreDisplayMode();
        EXPECT_EQ(rc.kind, c.classKind);
        EXPECT_EQ(rc.mainButtonIndex, c.classButton);
        EXPECT_EQ(re.kind, c.eventKind);
        EXPECT_EQ(re.mainButtonIndex, c.eventButton);
        if (c.classKind == Restore::EnterMode) {
            EXPECT_EQ(rc.mode, c.mode);
        }
        EXPECT_EQ(log.contains(QtCriticalMsg, QStringLiteral("unexpected display mode")),
                  c.eventKind == Restore::Unexpected);
        EXPECT_EQ(cls.savedMode, 0);
        EXPECT_EQ(evt.savedMode, 0); // emptied after an unexpected code too
    }
}

TEST(ExpandedState, NothingToSaveInTheMainViewAndNothingToRestore)
{
    ExpandedStateRig rig;
    EXPECT_TRUE(rig.collapse({}, M::MODE_MAIN).isEmpty());
    EXPECT_FALSE(rig.state.saveDisplayMode(M::MODE_COLLAPSED));
    EXPECT_EQ(rig.savedMode, 0);
    EXPECT_TRUE(rig.stack.isNull());

    LogCapture log;
    EXPECT_EQ(rig.state.restoreDisplayMode().kind, Restore::Nothing);
    EXPECT_TRUE(log.anyContains(QStringLiteral("No saved display mode available")));
    EXPECT_FALSE(rig.state.restoreWindow().has_value());
}

TEST(ExpandedState, ASecondSavedModeKeepsTheFirst)
{
    ExpandedStateRig rig;
    ASSERT_TRUE(rig.state.saveDisplayMode(M::MODE_QUIZOPEN));
    LogCapture log;
    EXPECT_FALSE(rig.state.saveDisplayMode(M::MODE_POLLING));
    EXPECT_EQ(rig.savedMode, 'U');
    EXPECT_TRUE(log.anyContains(QStringLiteral("Already saved display mode")));
}

TEST(ExpandedState, ParticipantsAndQuizResultsReopenThroughTheirActions)
{
    ExpandedStateRig rig;
    ToolbarExpandedState::OpenWindows open;
    // Participants share the "roster" action with the roster, and quiz results share "results"
    // with the poll results; the separate letters T and Z keep them apart on the stack.
    open.participants = true;
    EXPECT_EQ(rig.collapse(open, M::MODE_ATTENDANCEACT), QStringList({"roster", "collapse"}));
    EXPECT_EQ(rig.stack, "T");
    open = {};
    open.quizResults = true;
    EXPECT_EQ(rig.collapse(open, M::MODE_QUIZZING), QStringList({"results", "collapse"}));
    EXPECT_EQ(rig.stack, "Z"); // the collapse cleared the earlier stack
}

TEST(ExpandedState, UnexpectedWindowCodeIsSkippedAndTheRestStillReopens)
{
    ExpandedStateRig rig;
    // X is last and so is read first. It yields a value holding an empty string; an empty optional
    // would end the reopening loop and leave R on the stack.
    rig.stack = QStringLiteral("RX");
    LogCapture log(LogCapture::Typed);
    const std::optional<QString> first = rig.state.restoreWindow();
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(first->isEmpty());
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("unexpected state flag")));
    EXPECT_EQ(rig.reopenWindows(), QStringList({"results"}));
}

} // namespace
