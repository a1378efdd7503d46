/*
 * Checks ToolbarDisplayModes, which moves a toolbar from one display mode to another by calling a
 * host and switching button groups in a registry. RecordingModeHost stands in for the toolbar: it
 * holds the mode, size and window flags that a change reads, and logs the calls it gets so that
 * their order can be compared. One suite runs a table of states through modeWidth() alone, and the
 * other runs whole enter() calls on real buttons. The static helpers for the requirement and spin
 * buttons are called directly, without a host.
 */
#include "support/LogCapture.h"
#include "support/TestToolbar.h"
#include "ui/customcontrols/clsVellCountdownWidget.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/toolbar/ToolbarActionButtonRegistry.h"
#include "ui/toolbar/ToolbarDisplayModes.h"

#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

using M = IMainToolbarWindow;
using W = ToolbarLowerWindow;

QString lowerWindowName(W window)
{
    switch (window) {
    case W::PollResults:
        return QStringLiteral("results");
    case W::QuizResults:
        return QStringLiteral("quizResults");
    case W::Roster:
        return QStringLiteral("roster");
    case W::Participants:
        return QStringLiteral("participants");
    }
    // The switch has no default, so a compiler can point out an enumerator that gets no name. This
    // return serves values outside the enum.
    return QString();
}

// A toolbar reduced to what a mode change reads and does: its state, and a
// log of the calls it receives in order. Closing a window clears its flag as
// the real handlers do.
class RecordingModeHost : public ToolbarDisplayModeHost
{
public:
    M::MODE_t currentDisplayMode() const override { return mode; }
    // The new mode is kept as well as logged, so currentDisplayMode() answers with it from here
    // on, also for a later enter().
    void storeDisplayMode(M::MODE_t m) override
    {
        mode = m;
        calls << QStringLiteral("store %1").arg(int(m));
    }
    QSize toolbarSize() const override { return size; }
    // The width is taken from the live size, so the state cannot disagree with toolbarSize(). The
    // 500 set by widthState() therefore never reaches a mode change through this host.
    ToolbarDisplayModeState displayModeState() const override
    {
        ToolbarDisplayModeState s = state;
        s.currentWidth = size.width();
        return s;
    }
    void leaveMainView() override { calls << QStringLiteral("leaveMain"); }
    // The flag is logged as a number: "remember 1" is the quiz results window, "remember 0" the
    // other one.
    void rememberResultsWindowSize(bool quiz) override { calls << QStringLiteral("remember %1").arg(quiz); }
    void closeLowerWindow(W window) override
    {
        calls << QStringLiteral("close ") + lowerWindowName(window);
        switch (window) {
        case W::PollResults:
            state.resultsVisible = false;
            break;
        case W::QuizResults:
            state.quizResultsVisible = false;
            break;
        case W::Roster:
            state.rosterVisible = false;
            break;
        case W::Participants:
            state.participantsVisible = false;
            break;
        }
        // Closing a window brings the height back to 60 without a "size" entry in the log, so the
        // entries that do appear come from applyToolbarSize() alone.
        size.setHeight(60);
    }
    void displayModeEntered(M::MODE_t m) override { calls << QStringLiteral("entered %1").arg(int(m)); }
    void applyToolbarSize(QSize s) override
    {
        size = s;
        calls << QStringLiteral("size %1x%2").arg(s.width()).arg(s.height());
    }
    void repaintToolbar() override { calls << QStringLiteral("repaint"); }

    // The host starts in the main view at 370x60, the width that widthState() gives as the size
    // hint.
    M::MODE_t mode = M::MODE_MAIN;
    QSize size{370, 60};
    ToolbarDisplayModeState state;
    QStringList calls;
};

// The five widths all differ, so a wrong result in the table shows which of them was picked.
ToolbarDisplayModeState widthState()
{
    ToolbarDisplayModeState s;
    s.currentWidth = 500;
    s.sizeHintWidth = 370;
    s.actionAreaWidth = 360;
    s.lastResultsWindowSize = QSize(520, 400);
    s.lastQuizResultsWindowSize = QSize(472, 375);
    return s;
}

struct WidthCase
{
    const char *what;
    M::MODE_t mode;
    // An empty function means that the state from widthState() is used unchanged.
    std::function<void(ToolbarDisplayModeState &)> change;
    int width;
};

// GoogleTest finds this overload by argument lookup and prints the description of a failing case
// instead of the raw bytes of the struct.
void PrintTo(const WidthCase &c, std::ostream *os)
{
    *os << c.what;
}

class DisplayModeWidths : public ::testing::TestWithParam<WidthCase>
{};

// modeWidth() gets the state as an argument, so the host and the empty registry are here only
// because the constructor needs them.
TEST_P(DisplayModeWidths, WidthOfTheModeEntered)
{
    const WidthCase &c = GetParam();
    QMap<QString, clsSvgActionButton *> map;
    ToolbarActionButtonRegistry buttons(map);
    RecordingModeHost host;
    ToolbarDisplayModes modes(host, buttons);
    ToolbarDisplayModeState s = widthState();
    // Calling an empty std::function throws, hence the test before the call.
    if (c.change)
        c.change(s);
    // With a results window open the width is the remembered one plus 16, so 520 gives 536 and 472
    // gives 488; in the accessible case nothing is added. In attendance the buttons do not add up:
    // location alone gives 393, Bluetooth alone 401, and both together again 401.
    EXPECT_EQ(modes.modeWidth(c.mode, s), c.width);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, DisplayModeWidths, ::testing::Values(
    WidthCase{"main view: the size hint", M::MODE_MAIN, nullptr, 370},
    WidthCase{"polling, results closed: 360 + 81", M::MODE_POLLING, nullptr, 441},
    WidthCase{"running poll, results closed", M::MODE_POLLACT, nullptr, 441},
    WidthCase{"polling, results open: remembered + 16", M::MODE_POLLING, [](ToolbarDisplayModeState &s) { s.resultsVisible = true; }, 536},
    WidthCase{"running poll, results open, accessible: + 0", M::MODE_POLLACT, [](ToolbarDisplayModeState &s) { s.resultsVisible = true; s.accessibility = true; }, 520},
    WidthCase{"quiz ready, results closed", M::MODE_QUIZZING, nullptr, 411},
    WidthCase{"quiz open, quiz results open", M::MODE_QUIZOPEN, [](ToolbarDisplayModeState &s) { s.quizResultsVisible = true; }, 488},
    WidthCase{"quiz ended, poll results open do not count", M::MODE_QUIZENDED, [](ToolbarDisplayModeState &s) { s.resultsVisible = true; }, 411},
    WidthCase{"attendance, no requirement buttons", M::MODE_ATTENDANCEACT, nullptr, 345},
    WidthCase{"attendance, location only", M::MODE_ATTENDANCEACT, [](ToolbarDisplayModeState &s) { s.locationButton = true; }, 393},
    WidthCase{"attendance, Bluetooth only", M::MODE_ATTENDANCEACT, [](ToolbarDisplayModeState &s) { s.bluetoothButton = true; }, 401},
    WidthCase{"attendance, both", M::MODE_ATTENDANCEACT, [](ToolbarDisplayModeState &s) { s.locationButton = true; s.bluetoothButton = true; }, 401},
    WidthCase{"attendance, roster open: remembered results + 16", M::MODE_ATTENDANCEACT, [](ToolbarDisplayModeState &s) { s.attendanceEnabled = true; s.rosterVisible = true; }, 536},
    WidthCase{"attendance off, participants open: closed width", M::MODE_ATTENDANCEACT, [](ToolbarDisplayModeState &s) { s.participantsVisible = true; s.locationButton = true; }, 393},
    WidthCase{"collapsed keeps the width", M::MODE_COLLAPSED, nullptr, 500},
    WidthCase{"target keeps the width", M::MODE_TARGET, nullptr, 500}
));
// clang-format on

// The mode change with real buttons in a parent widget.
class DisplayModeChange : public ::testing::Test
{
protected:
    // Each of the six sections gets close and results, TARGET gets only delete, and collapsed has
    // no button at all. The registry adds buttons hidden, so after parent.show() the ones that are
    // visible were shown by a mode change.
    void SetUp() override
    {
        host.state = widthState();
        for (const char *section : {"POLLING", "POLLACT", "QUIZZING", "QUIZOPEN", "QUIZENDED", "ATTENDANCEACT"}) {
            for (const char *name : {"close", "results"})
                buttons.add(&parent, {QString::fromLatin1(section), QString::fromLatin1(name), QString(), QString(),
                                      QString(), QRect(0, 0, 10, 10)});
            // Only a button with an active image can be made active.
            map.value(QString::fromLatin1(section) + ".results")->setActiveSource(QStringLiteral("active"));
        }
        buttons.add(&parent, {"TARGET", "delete", QString(), QString(), QString(), QRect(0, 0, 10, 10)});
        buttons.add(&parent, {"ATTENDANCEACT", "roster", QString(), QString(), QString(), QRect(0, 0, 10, 10)});
        parent.show();
    }

    // Each call builds a new object and destroys the previous one, so a returned reference is good
    // only until the next call. What carries over between calls is the state of the host and the
    // buttons.
    ToolbarDisplayModes &modes(ToolbarDisplayModeConfig config = ToolbarDisplayModeConfig::classToolbar())
    {
        m_modes = std::make_unique<ToolbarDisplayModes>(host, buttons, std::move(config));
        return *m_modes;
    }
    // Keys of the visible buttons.
    QStringList shown(const QString &prefix = QString()) const
    {
        // The map is walked in key order, which makes the lists sorted. An empty prefix matches
        // every key.
        QStringList out;
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            if (it.key().startsWith(prefix) && it.value()->isVisible())
                out << it.key();
        }
        return out;
    }

    // m_modes refers to the host and the registry, and the registry to the map. Members are
    // destroyed in reverse order, so each goes before what it refers to.
    QWidget parent;
    QMap<QString, clsSvgActionButton *> map;
    ToolbarActionButtonRegistry buttons{map};
    RecordingModeHost host;
    std::unique_ptr<ToolbarDisplayModes> m_modes;
};

TEST_F(DisplayModeChange, SameModeWithoutForceChangesNothing)
{
    host.mode = M::MODE_POLLING;
    LogCapture log(LogCapture::Warnings);
    EXPECT_FALSE(modes().enter(M::MODE_POLLING, false));
    EXPECT_TRUE(host.calls.isEmpty());
    // The number in the warning is the value of the mode, 1 for MODE_POLLING, as in the "store 1"
    // entries of the other tests.
    EXPECT_TRUE(log.anyContains(QStringLiteral("No change in mode, ignoring 1")));
}

TEST_F(DisplayModeChange, ForcedSameModeLeavesAndEntersAgain)
{
    host.mode = M::MODE_POLLING;
    // 441 is already the width of polling with the results closed (360 + 81), so the expected
    // calls hold no "size" entry.
    host.size = QSize(441, 60);
    EXPECT_TRUE(modes().enter(M::MODE_POLLING, true));
    EXPECT_EQ(host.calls, QStringList({"store 1", "entered 1", "repaint"}));
    EXPECT_EQ(shown(), QStringList({"POLLING.close", "POLLING.results"}));
}

TEST_F(DisplayModeChange, MainToPollingShowsTheGroupAndWidens)
{
    EXPECT_TRUE(modes().enter(M::MODE_POLLING, false));
    // The toolbar grows from 370 to 441, and the size is applied after the mode has been entered
    // and before the repaint. "leaveMain" appears only because the old mode is the main view.
    EXPECT_EQ(host.calls, QStringList({"leaveMain", "store 1", "entered 1", "size 441x60", "repaint"}));
    EXPECT_EQ(shown(), QStringList({"POLLING.close", "POLLING.results"}));
    EXPECT_TRUE(map.value("POLLING.results")->isEnabled());
    EXPECT_FALSE(map.value("POLLING.results")->isActive());
}

TEST_F(DisplayModeChange, PollingWithResultsOpenKeepsThemAndActivatesTheButton)
{
    host.state.resultsVisible = true;
    EXPECT_TRUE(modes().enter(M::MODE_POLLING, false));
    // The open window gives 520 + 16 = 536, and no "close" entry appears because polling keeps the
    // results window.
    EXPECT_EQ(host.calls, QStringList({"leaveMain", "store 1", "entered 1", "size 536x60", "repaint"}));
    EXPECT_TRUE(map.value("POLLING.results")->isActive());
}

TEST_F(DisplayModeChange, RunningQuizToMainClosesItsResultsThenShowsTheMainButtons)
{
    host.mode = M::MODE_QUIZOPEN;
    host.size = QSize(488, 429);
    host.state.quizResultsVisible = true;
    // The forced entry shows the QUIZOPEN buttons first. Without it the empty list at the end
    // would hold even if leaving the mode hid nothing.
    modes().enter(M::MODE_QUIZOPEN, true);
    host.calls.clear();

    EXPECT_TRUE(modes().enter(M::MODE_MAIN, false));
    // The size is remembered before the window is closed, because closing sets the height from 429
    // to 60 and the old size would be lost. The mode is stored before the close, so a close
    // handler already sees the main view.
    EXPECT_EQ(host.calls,
              QStringList({"remember 1", "store 0", "close quizResults", "entered 0", "size 370x60", "repaint"}));
    EXPECT_TRUE(shown().isEmpty());
}

// All four windows are open in each case, so the expected list shows what the change picks. Going
// from a quiz to a running poll closes only the quiz results, although the poll results are open
// too, since those were not noted on leaving the quiz.
TEST_F(DisplayModeChange, WindowsClosedOnEntryPerToolbar)
{
    struct Case
    {
        const char *what;
        bool eventToolbar;
        M::MODE_t from;
        M::MODE_t to;
        QStringList closed;
    };
    // clang-format off
    const Case cases[] = {
        // Only windows noted when leaving the old mode can be closed.
        {"class: attendance to running poll", false, M::MODE_ATTENDANCEACT, M::MODE_POLLACT,
         {"close roster", "close participants"}},
        {"class: attendance to polling", false, M::MODE_ATTENDANCEACT, M::MODE_POLLING, {}},
        {"class: running poll to running quiz", false, M::MODE_POLLACT, M::MODE_QUIZOPEN, {"close results"}},
        {"class: quiz to running poll", false, M::MODE_QUIZZING, M::MODE_POLLACT, {"close quizResults"}},
        {"class: running poll to collapsed", false, M::MODE_POLLACT, M::MODE_COLLAPSED, {"close results"}},
        {"class: attendance to main", false, M::MODE_ATTENDANCEACT, M::MODE_MAIN,
         {"close roster", "close participants"}},
        {"class: running poll to target", false, M::MODE_POLLACT, M::MODE_TARGET, {}},
        {"event: attendance to running poll", true, M::MODE_ATTENDANCEACT, M::MODE_POLLACT, {}},
        {"event: running poll to running quiz", true, M::MODE_POLLACT, M::MODE_QUIZOPEN, {}},
        {"event: running poll to main", true, M::MODE_POLLACT, M::MODE_MAIN, {"close results"}},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        host.mode = c.from;
        // The host clears a window's flag when it closes it, so the state is rebuilt before each
        // case.
        host.state = widthState();
        host.state.resultsVisible = host.state.quizResultsVisible = true;
        host.state.rosterVisible = host.state.participantsVisible = true;
        host.calls.clear();
        modes(c.eventToolbar ? ToolbarDisplayModeConfig::eventToolbar() : ToolbarDisplayModeConfig::classToolbar())
            .enter(c.to, false);
        // The filter keeps the entries that contain "close ", in their order, so the roster has to
        // be closed before the participants.
        EXPECT_EQ(host.calls.filter(QStringLiteral("close ")), c.closed);
    }
}

TEST_F(DisplayModeChange, CollapsedAndTargetNeverResize)
{
    for (M::MODE_t to : {M::MODE_COLLAPSED, M::MODE_TARGET}) {
        // The previous pass stored its own mode in the host, so the starting mode is set again
        // each time.
        host.mode = M::MODE_POLLING;
        host.size = QSize(441, 60);
        host.calls.clear();
        modes().enter(to, false);
        EXPECT_TRUE(host.calls.filter(QStringLiteral("size")).isEmpty()) << int(to);
        EXPECT_EQ(host.calls.last(), QStringLiteral("repaint"));
    }
    // Target comes last in the loop and collapsed has no buttons, so only the TARGET group may be
    // visible now.
    EXPECT_EQ(shown(), QStringList({"TARGET.delete"}));
}

TEST_F(DisplayModeChange, ModeOutOfRangeHidesTheOldGroupAndShowsNothing)
{
    host.mode = M::MODE_POLLING;
    // Shows the POLLING group, so that there is something to hide. The next modes() call builds a
    // new object, so hiding the group cannot depend on anything this one remembered.
    modes().enter(M::MODE_POLLING, true);
    ASSERT_FALSE(shown().isEmpty());
    host.calls.clear();

    EXPECT_TRUE(modes().enter(M::MODE_t(9), false));
    // The value is stored as given, but there is no "entered" and no "size" entry: an unknown mode
    // has neither a group nor a width to apply.
    EXPECT_EQ(host.calls, QStringList({"store 9", "repaint"}));
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(DisplayModeChange, PollingToRunningPollSwapsTheGroups)
{
    host.mode = M::MODE_POLLING;
    host.size = QSize(441, 60);
    modes().enter(M::MODE_POLLING, true);
    // Disabled beforehand to show that entering the mode enables the results button again.
    map.value("POLLACT.results")->setEnabled(false);

    modes().enter(M::MODE_POLLACT, false);
    EXPECT_EQ(shown(), QStringList({"POLLACT.close", "POLLACT.results"}));
    EXPECT_TRUE(map.value("POLLACT.results")->isEnabled());
}

TEST_F(DisplayModeChange, RequirementButtonFollowsTheSuspension)
{
    // SetUp() adds no location button, so the test adds one. No bluetooth button exists, which is
    // why the second call below returns false.
    clsSvgActionButton *location =
        buttons.add(&parent, {"ATTENDANCEACT", "location", QString(), QString(), QString(), QRect(0, 0, 10, 10)});
    EXPECT_TRUE(ToolbarDisplayModes::applyRequirementButton(buttons, "ATTENDANCEACT.location", true, nullptr,
                                                            "Turn off location requirement",
                                                            "Turn on location requirement"));
    EXPECT_EQ(location->tristate(), clsSvgActionButton::TRISTATE_DISABLED);
    EXPECT_EQ(location->animator(), nullptr);
    EXPECT_FALSE(ToolbarDisplayModes::applyRequirementButton(buttons, "ATTENDANCEACT.bluetooth", true, nullptr,
                                                             QString(), QString()));
}

TEST_F(DisplayModeChange, SpinButtonsOnlyForACountdownOfARunningPoll)
{
    // The keys are split at the dot into section and name, as in "POLLACT.spinup" to POLLACT and
    // spinup.
    for (const char *key : {"POLLACT.spinup", "POLLACT.spindown", "QUIZOPEN.spinup", "QUIZOPEN.spindown"})
        buttons.add(&parent, {QString(key).section('.', 0, 0), QString(key).section('.', 1), QString(), QString(),
                              QString(), QRect(0, 0, 10, 10)});
    TestToolbar toolbar;
    clsVellCountdownWidget countdown(nullptr, &toolbar);
    using TDM = ToolbarDisplayModes;

    countdown.setCountdown(true, 60);
    EXPECT_TRUE(TDM::applySpinnerVisibility(buttons, M::MODE_POLLACT, &countdown));
    EXPECT_EQ(shown(), QStringList({"POLLACT.spindown", "POLLACT.spinup"}));
    // With the countdown off the buttons are hidden, yet the call still returns true: the result
    // says that the mode was handled, not that something is visible.
    countdown.setCountdown(false, 0);
    EXPECT_TRUE(TDM::applySpinnerVisibility(buttons, M::MODE_POLLACT, &countdown));
    EXPECT_TRUE(shown().isEmpty());

    // Showing the whole group also shows its spin buttons, whatever the countdown does. The
    // spinner call therefore has to come after the group switch to hide them again.
    buttons.apply("QUIZOPEN.", 's');
    EXPECT_TRUE(TDM::applySpinnerVisibility(buttons, M::MODE_QUIZOPEN, &countdown));
    // The longer prefix leaves out QUIZOPEN.close and QUIZOPEN.results, which are still visible.
    EXPECT_TRUE(shown(QStringLiteral("QUIZOPEN.spin")).isEmpty());

    // The countdown runs again, so the two refusals below come from the null widget and from the
    // polling mode, not from a stopped countdown.
    countdown.setCountdown(true, 60);
    LogCapture log(LogCapture::Warnings);
    EXPECT_FALSE(TDM::applySpinnerVisibility(buttons, M::MODE_POLLACT, nullptr));
    EXPECT_TRUE(log.anyContains(QStringLiteral("setSpinnerVisibility: no countdown widget!")));
    EXPECT_FALSE(TDM::applySpinnerVisibility(buttons, M::MODE_POLLING, &countdown));
    EXPECT_TRUE(shown(QStringLiteral("POLLACT.spin")).isEmpty());
}

} // namespace
