/*
 * Exercises FocusFrameManager with real windows and simulated input: which input counted last, why
 * a widget got focus, when a focus frame is due, and how a key moves between registered windows.
 * The manager is a single instance that watches application events and focus changes and passes
 * refresh and hide calls to registered toolbars. Two process-wide switches steer it, the
 * accessibility mode and the last interaction, so tests set both explicitly. Window activation is
 * not immediate, so tests wait for it before they look at focus.
 */
#include "platforms/FocusFrameManager.h"
#include "util/globalAccessibility.h"

#include "support/TestWait.h"
#include "support/ActivateWindow.h"
#include "support/LogCapture.h"
#include "support/TestToolbar.h"

#include "support/KeyProbe.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QtTest/QTest>

#include <functional>
#include <map>
#include <memory>

namespace {

// A top-level window holding one probe (its focus widget).
struct Panel
{
    // Focus is requested before the window is shown, so the probe becomes the window's focus
    // widget and receives the keyboard once the window is activated.
    explicit Panel(const QString &name)
        : window(std::make_unique<QWidget>())
    {
        window->setObjectName(name);
        window->resize(120, 60);
        // The probe gets the lower-case name, so panel "B" holds probe "b"; the cycle log names
        // both.
        probe = new KeyProbe(name.toLower(), window.get());
        probe->setFocus();
    }
    std::unique_ptr<QWidget> window;
    // Owned by the window as its child, so it is valid only as long as the window.
    KeyProbe *probe = nullptr;
};

// Every test starts with a fresh manager, accessibility mode on and the last
// interaction set to the mouse; both switches are process-wide.
class FocusFrameManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        globalAccessibility = true;
        // This switch is static and works without an instance, so it outlives cleanup() and has to
        // be reset by hand.
        FocusFrameManager::setLastInteractionMouse();
        FocusFrameManager::initialize();
        // Read directly, because instance() would build a missing manager and hide a failed
        // initialize().
        manager = FocusFrameManager::s_instance;
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override
    {
        // Also fine after a test has already cleaned up, since a second call finds no instance and
        // does nothing.
        FocusFrameManager::cleanup();
        globalAccessibility = false;
        FocusFrameManager::setLastInteractionMouse();
    }

    // Not owned here: cleanup() destroys the object and leaves this pointer dangling.
    FocusFrameManager *manager = nullptr;
};

int updateFrameCalls(const TestToolbar &toolbar)
{
    int n = 0;
    // Counts only calls without arguments, so a call of the same name that passes any is left out.
    for (const TestToolbar::Call &call : toolbar.callsTo(QStringLiteral("updateFocusFrame")))
        n += call.args.isEmpty() ? 1 : 0;
    return n;
}

} // namespace

TEST_F(FocusFrameManagerTest, EventFilterTracksKeyboardAndMouseInBothModes)
{
    Panel panel(QStringLiteral("P"));
    auto *other = new KeyProbe(QStringLiteral("other"), panel.window.get());
    other->move(50, 30);
    ASSERT_TRUE(activate(panel.window.get()));

    // Where a change is expected, the starting value is the opposite of the result, so a filter
    // that did nothing would fail. The last two rows start from both values to show that an
    // ordinary key leaves either one alone.
    const struct
    {
        const char *name;
        bool before;
        std::function<void()> act;
        bool after;
    } cases[] = {
        {"tab sets", false, [&] { QTest::keyClick(panel.probe, Qt::Key_Tab); }, true},
        {"backtab sets", false, [&] { QTest::keyClick(panel.probe, Qt::Key_Backtab); }, true},
        {"mouse press clears", true, [&] { QTest::mouseClick(other, Qt::LeftButton); }, false},
        {"other key keeps true", true, [&] { QTest::keyClick(panel.probe, Qt::Key_A); }, true},
        {"other key keeps false", false, [&] { QTest::keyClick(panel.probe, Qt::Key_A); }, false},
    };
    // Tracking must not depend on the accessibility mode, otherwise switching it on later would
    // start from a stale value.
    for (bool mode : {true, false}) {
        globalAccessibility = mode;
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (mode ? " (mode on)" : " (mode off)"));
            // The Tab rows can move focus away from the probe, so every row puts it back first.
            panel.probe->setFocus();
            // Set after the focus call and right before the action, so only the action can change
            // it.
            c.before ? FocusFrameManager::setLastInteractionKeyboard() : FocusFrameManager::setLastInteractionMouse();
            c.act();
            EXPECT_EQ(FocusFrameManager::wasLastInteractionKeyboard(), c.after);
        }
    }
}

TEST_F(FocusFrameManagerTest, FocusReasonIsKeptOverDeactivationAndDroppedOtherwise)
{
    Panel first(QStringLiteral("First"));
    auto *second = new KeyProbe(QStringLiteral("second"), first.window.get());
    second->move(50, 30);
    Panel elsewhere(QStringLiteral("Elsewhere"));
    ASSERT_TRUE(activate(first.window.get()));

    // The probe already has focus, and Qt ignores setFocus() on the focused widget; going through
    // the second probe makes the next call a real change with its own reason.
    second->setFocus();
    first.probe->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(FocusFrameManager::getLastFocusReason(first.probe), Qt::TabFocusReason);

    // Focus leaves with the window: the record stays.
    ASSERT_TRUE(activate(elsewhere.window.get()));
    EXPECT_EQ(FocusFrameManager::getLastFocusReason(first.probe), Qt::TabFocusReason);

    // Back in the window a click moves focus: the record goes, the new
    // widget gets the mouse reason.
    ASSERT_TRUE(activate(first.window.get()));
    ASSERT_EQ(QApplication::focusWidget(), first.probe);
    QTest::mouseClick(second, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), second);
    // OtherFocusReason is also the answer when nothing is recorded, as for a null or never focused
    // widget, so it cannot be told apart from a recorded "other".
    EXPECT_EQ(FocusFrameManager::getLastFocusReason(first.probe), Qt::OtherFocusReason);
    EXPECT_EQ(FocusFrameManager::getLastFocusReason(second), Qt::MouseFocusReason);

    EXPECT_EQ(FocusFrameManager::getLastFocusReason(nullptr), Qt::OtherFocusReason);
    QWidget neverFocused;
    EXPECT_EQ(FocusFrameManager::getLastFocusReason(&neverFocused), Qt::OtherFocusReason);
}

TEST_F(FocusFrameManagerTest, ShouldShowFocusFrameOnlyForKeyboardReasonsAfterKeyboard)
{
    // Expected results once the keyboard was used last. Both conditions must hold:
    // PopupFocusReason gives true after a key but false after a mouse click, and MouseFocusReason
    // gives false even after a key.
    const std::map<Qt::FocusReason, bool> showAfterKeyboard = {
        {Qt::MouseFocusReason, false},       {Qt::TabFocusReason, true},    {Qt::BacktabFocusReason, true},
        {Qt::ActiveWindowFocusReason, true}, {Qt::PopupFocusReason, true},  {Qt::ShortcutFocusReason, true},
        {Qt::MenuBarFocusReason, false},     {Qt::OtherFocusReason, false},
    };
    QWidget widget;
    widget.setObjectName(QStringLiteral("w"));
    for (const auto &[reason, expected] : showAfterKeyboard) {
        SCOPED_TRACE(int(reason));
        FocusFrameManager::setLastInteractionKeyboard();
        EXPECT_EQ(FocusFrameManager::shouldShowFocusFrame(&widget, reason), expected);
        // The widget does not affect the decision, so null gets the same answer; it is used for
        // the log line only.
        EXPECT_EQ(FocusFrameManager::shouldShowFocusFrame(nullptr, reason), expected);
        FocusFrameManager::setLastInteractionMouse();
        EXPECT_FALSE(FocusFrameManager::shouldShowFocusFrame(&widget, reason));
    }

    // Capturing starts after the loop, so the comparison sees the lines of the two calls below and
    // not those of the whole table.
    LogCapture log;
    FocusFrameManager::setLastInteractionKeyboard();
    FocusFrameManager::shouldShowFocusFrame(&widget, Qt::PopupFocusReason);
    FocusFrameManager::shouldShowFocusFrame(nullptr, Qt::MenuBarFocusReason);
    EXPECT_EQ(log.lines(),
              QStringList({QStringLiteral("FocusFrameManager::shouldShowFocusFrame - reason: PopupFocusReason "
                                          "isKeyboardReason: true s_lastInteractionWasKeyboard: true shouldShow: true "
                                          "widget: \"w\""),
                           QStringLiteral("FocusFrameManager::shouldShowFocusFrame - reason: MenuBarFocusReason "
                                          "isKeyboardReason: false s_lastInteractionWasKeyboard: true shouldShow: "
                                          "false widget: \"null\"")}));
}

// Three registered floating windows A, B, C and the unregistered M.
class FocusFrameCycleTest : public FocusFrameManagerTest
{
protected:
    void SetUp() override
    {
        // Must come first, because it creates the manager that the windows are registered with.
        FocusFrameManagerTest::SetUp();
        for (const char *name : {"A", "B", "C", "M"})
            panels.emplace(name, std::make_unique<Panel>(QString::fromLatin1(name)));
        // This order is the cycle order. The windows are not yet shown: visibility counts when the
        // cycle runs, not at registration.
        for (const char *name : {"A", "B", "C"})
            manager->registerWindow(window(name));
        for (auto &entry : panels)
            entry.second->window->show();
    }

    // at() throws on an unknown name, where operator[] would insert an empty entry and return a
    // null window.
    QWidget *window(const std::string &name) { return panels.at(name)->window.get(); }
    KeyProbe *probe(const std::string &name) { return panels.at(name)->probe; }

    // Destroyed after TearDown, so the manager is gone before the windows it knows.
    std::map<std::string, std::unique_ptr<Panel>> panels;
};

TEST_F(FocusFrameCycleTest, CycleKeyMovesFocusBetweenVisibleRegisteredWindows)
{
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // Hidden windows drop out before the step is taken. With B hidden the ring is A, C, so from A
    // both directions end at C. A start outside the ring goes to the first visible window whatever
    // the direction: from M with A hidden, even the reverse key leads to B and not to C.
    const struct
    {
        const char *name;
        const char *from;
        std::vector<std::string> hidden;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *to;
    } cases[] = {
        {"forward", "A", {}, Qt::Key_QuoteLeft, ctrl, "B"},
        {"forward wraps", "C", {}, Qt::Key_QuoteLeft, ctrl, "A"},
        {"reverse wraps", "A", {}, Qt::Key_QuoteLeft, ctrlShift, "C"},
        {"tilde with shift reverses", "B", {}, Qt::Key_AsciiTilde, ctrlShift, "A"},
        {"hidden window skipped", "A", {"B"}, Qt::Key_QuoteLeft, ctrl, "C"},
        {"hidden window not in the wrap", "A", {"B"}, Qt::Key_QuoteLeft, ctrlShift, "C"},
        {"unregistered window goes to the first", "M", {}, Qt::Key_QuoteLeft, ctrl, "A"},
        {"unregistered window goes to the first visible", "M", {"A"}, Qt::Key_QuoteLeft, ctrlShift, "B"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the hiding done by the previous row.
        for (auto &entry : panels)
            entry.second->window->show();
        for (const std::string &name : c.hidden)
            window(name)->hide();
        ASSERT_TRUE(activate(window(c.from)));
        ASSERT_EQ(QApplication::focusWidget(), probe(c.from));
        // Set after the activation, so a keyboard mark found later comes from the cycle key.
        FocusFrameManager::setLastInteractionMouse();

        QTest::keyClick(probe(c.from), c.key, c.modifiers);

        EXPECT_TRUE(FocusFrameManager::wasLastInteractionKeyboard());
        // The key is consumed before it reaches the widget, so it cannot end up as typed text.
        EXPECT_TRUE(probe(c.from)->keys.isEmpty()) << "the cycle key reached the widget";
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window(c.to); }));
        EXPECT_EQ(QApplication::focusWidget(), probe(c.to));
    }
}

TEST_F(FocusFrameCycleTest, CycleLogsFromToAndTargetStartingFromTheFocusOrTheActiveWindow)
{
    // A registered window with nothing focusable: active, but no focus widget.
    QWidget bare;
    bare.setObjectName(QStringLiteral("Bare"));
    bare.resize(120, 60);
    // Registered after A, B and C, so one step back from it is C. It is destroyed while still
    // registered, which the manager has to tolerate.
    manager->registerWindow(&bare);

    const struct
    {
        QWidget *from;
        bool reverse;
        const char *line;
        const char *to;
    } cases[] = {
        {window("A"), false,
         "FocusFrameManager::cycleToNextRegisteredWindow: reverse= false from= \"A\" to= \"B\" target= \"b\"", "B"},
        {&bare, true,
         "FocusFrameManager::cycleToNextRegisteredWindow: reverse= true from= \"Bare\" to= \"C\" target= \"c\"", "C"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(activate(c.from));
        // Confirms that the two rows really start differently: from a focus widget for A, and from
        // the active window alone for the bare one.
        ASSERT_EQ(QApplication::focusWidget() == nullptr, c.from == &bare);

        // A fresh capture per row, so a matching line cannot come from the previous cycle.
        LogCapture log;
        manager->cycleToNextRegisteredWindow(c.reverse);
        EXPECT_TRUE(log.has(c.line)) << log.lines().join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window(c.to); }));
        EXPECT_EQ(QApplication::focusWidget(), probe(c.to));
    }
}

TEST_F(FocusFrameCycleTest, CycleDoesNothingWhenThereIsNowhereToGoOrTheModeIsOff)
{
    // The first row differs from the other two: the key is still consumed although there is no
    // other window to go to. With the mode off, or with Alt added, it is an ordinary key and
    // reaches the widget.
    const struct
    {
        const char *name;
        bool mode;
        std::vector<std::string> hidden;
        Qt::KeyboardModifiers modifiers;
        bool keyReachesWidget;
    } cases[] = {
        {"only visible window holds focus", true, {"B", "C"}, Qt::ControlModifier, false},
        {"accessibility mode off", false, {}, Qt::ControlModifier, true},
        {"control with alt is not the cycle key", true, {}, Qt::ControlModifier | Qt::AltModifier, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous row may have switched the mode off, so it is on again while the windows are
        // set up; the row's own mode follows after the activation.
        globalAccessibility = true;
        for (auto &entry : panels)
            entry.second->window->show();
        for (const std::string &name : c.hidden)
            window(name)->hide();
        ASSERT_TRUE(activate(window("A")));
        globalAccessibility = c.mode;
        FocusFrameManager::setLastInteractionMouse();
        // The probes live through the whole table, and an earlier row may have left a key in the
        // list.
        probe("A")->keys.clear();

        QTest::keyClick(probe("A"), Qt::Key_QuoteLeft, c.modifiers);
        // Lets a pending activation take effect, so that the checks for "nothing happened" do not
        // simply run too early.
        QCoreApplication::processEvents();

        // A successful cycle marks the keyboard as last used, so a value still false shows that it
        // stopped before activating anything.
        EXPECT_FALSE(FocusFrameManager::wasLastInteractionKeyboard()) << "a panel was activated";
        EXPECT_EQ(QApplication::activeWindow(), window("A"));
        EXPECT_EQ(QApplication::focusWidget(), probe("A"));
        EXPECT_EQ(probe("A")->keys, c.keyReachesWidget ? QList<int>{Qt::Key_QuoteLeft} : QList<int>{});
    }

    // No visible registered window at all.
    globalAccessibility = true;
    for (const char *name : {"A", "B", "C"})
        window(name)->hide();
    // M is visible but unregistered, so the ring is empty although a window is active.
    ASSERT_TRUE(activate(window("M")));
    FocusFrameManager::setLastInteractionMouse();
    manager->cycleToNextRegisteredWindow(false);
    EXPECT_FALSE(FocusFrameManager::wasLastInteractionKeyboard());
}

TEST_F(FocusFrameManagerTest, RegistrationKeepsOneEntryAndHideAllReachesEachToolbarOnce)
{
    TestToolbar first;
    first.setObjectName(QStringLiteral("first"));
    TestToolbar second;
    QWidget plain;
    // On the heap so that it can be destroyed while still registered.
    auto *gone = new TestToolbar;

    LogCapture log;
    manager->registerWindow(&first);
    manager->registerWindow(&first);
    manager->registerWindow(&second);
    manager->registerWindow(&plain);
    manager->registerWindow(gone);
    manager->registerWindow(nullptr);
    EXPECT_EQ(log.lines().count(QStringLiteral("Window registered for focus frame management: \"first\"")), 1);
    // Six calls but four lines: the second registration of the same window and the null one are
    // ignored without a log entry.
    EXPECT_EQ(log.lines().size(), 4);

    // A window destroyed while still registered is skipped, not touched.
    delete gone;
    // The list still holds a plain widget without such a method, which must not disturb the
    // toolbars around it.
    manager->hideAllFocusFrames();
    // One call despite two registrations; a duplicate entry would give 2.
    EXPECT_EQ(first.callCount(QStringLiteral("hideFocusFrame")), 1);
    EXPECT_EQ(second.callCount(QStringLiteral("hideFocusFrame")), 1);

    manager->unregisterWindow(&second);
    manager->hideAllFocusFrames();
    EXPECT_EQ(first.callCount(QStringLiteral("hideFocusFrame")), 2);
    EXPECT_EQ(second.callCount(QStringLiteral("hideFocusFrame")), 1);

    QWidget stranger;
    stranger.setObjectName(QStringLiteral("stranger"));
    // Removing a window that was never registered changes nothing but is still logged, while null
    // is ignored silently, so this line stays the last one.
    manager->unregisterWindow(&stranger);
    manager->unregisterWindow(nullptr);
    EXPECT_EQ(log.lines().last(), QStringLiteral("Window unregistered from focus frame management: \"stranger\""));
    EXPECT_EQ(first.callCount(QStringLiteral("hideFocusFrame")), 2);
}

TEST_F(FocusFrameManagerTest, FindsRegisteredParentAndFocusTarget)
{
    Panel panel(QStringLiteral("P"));
    // Two levels below the window, so the search has to climb past the probe, which is not
    // registered itself.
    auto *inner = new QWidget(panel.probe);
    manager->registerWindow(panel.window.get());

    EXPECT_EQ(manager->findParentWindow(inner), panel.window.get());
    EXPECT_EQ(manager->findParentWindow(panel.window.get()), panel.window.get());
    EXPECT_EQ(manager->findParentWindow(nullptr), nullptr);
    Panel unregistered(QStringLiteral("U"));
    // The climb ends at a top-level window that is not registered, which gives null and not that
    // window.
    EXPECT_EQ(manager->findParentWindow(unregistered.probe), nullptr);

    panel.window->show();
    EXPECT_EQ(manager->focusTargetForWindow(panel.window.get()), panel.probe);
    panel.probe->setEnabled(false);
    // A disabled focus widget cannot take focus, so the window itself becomes the target instead
    // of null.
    EXPECT_EQ(manager->focusTargetForWindow(panel.window.get()), panel.window.get());
    EXPECT_EQ(manager->focusTargetForWindow(nullptr), nullptr);
}

TEST_F(FocusFrameManagerTest, FocusChangesRefreshRegisteredToolbarsInAccessibilityModeOnly)
{
    TestToolbar toolbar;
    TestToolbar earlier;
    // Registered first although declared second, so the order checked below follows registration
    // and not creation.
    manager->registerWindow(&earlier);
    manager->registerWindow(&toolbar);
    QStringList refreshOrder;
    earlier.setHook(QStringLiteral("updateFocusFrame"), [&](const TestToolbar::Call &) { refreshOrder << "earlier"; });
    toolbar.setHook(QStringLiteral("updateFocusFrame"), [&](const TestToolbar::Call &) { refreshOrder << "toolbar"; });
    Panel panel(QStringLiteral("P"));
    auto *other = new KeyProbe(QStringLiteral("other"), panel.window.get());
    ASSERT_TRUE(activate(panel.window.get()));

    // Activating the panel already moved focus and may have refreshed the toolbars; both records
    // start from zero here.
    toolbar.clearCalls();
    refreshOrder.clear();
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(updateFrameCalls(toolbar), 1);
    EXPECT_EQ(refreshOrder, QStringList({"earlier", "toolbar"}));
    // The refresh does not depend on Tab: a popup reason counts as well, which brings the total to
    // 2.
    panel.probe->setFocus(Qt::PopupFocusReason);
    EXPECT_EQ(updateFrameCalls(toolbar), 2);

    // Focus going nowhere refreshes nothing.
    panel.probe->clearFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(updateFrameCalls(toolbar), 2);

    // Mode off: no refresh, but the reason is still recorded.
    globalAccessibility = false;
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(updateFrameCalls(toolbar), 2);
    // Recording goes on with the mode off, so the reasons are right when it is switched on.
    EXPECT_EQ(FocusFrameManager::getLastFocusReason(other), Qt::TabFocusReason);
}

TEST_F(FocusFrameManagerTest, SavedFocusIsRestoredOnceAndOnlyWhileUsable)
{
    Panel panel(QStringLiteral("P"));
    auto *other = new KeyProbe(QStringLiteral("other"), panel.window.get());
    ASSERT_TRUE(activate(panel.window.get()));

    // Plain round trip; the memory is cleared by the restore.
    panel.probe->setFocus();
    manager->saveCurrentFocus();
    // Moves focus away first, otherwise the restore would have nothing visible to do.
    other->setFocus();
    EXPECT_TRUE(manager->restoreSavedFocus());
    EXPECT_EQ(QApplication::focusWidget(), panel.probe);
    // The restored widget reads as "other", a reason for which no frame is due even after keyboard
    // use.
    EXPECT_EQ(FocusFrameManager::getLastFocusReason(panel.probe), Qt::OtherFocusReason);
    other->setFocus();
    EXPECT_FALSE(manager->restoreSavedFocus());
    EXPECT_EQ(QApplication::focusWidget(), other);

    // Hidden at restore time: false, and forgotten.
    panel.probe->setFocus();
    manager->saveCurrentFocus();
    // Hidden after saving, so usability has to be judged at the restore and not at the save.
    panel.probe->hide();
    EXPECT_FALSE(manager->restoreSavedFocus());
    panel.probe->show();
    // Visible again, yet still false: a failed restore clears the memory just like a successful
    // one, so focus cannot jump back at some later time.
    EXPECT_FALSE(manager->restoreSavedFocus());

    // Disabled at restore time.
    panel.probe->setFocus();
    manager->saveCurrentFocus();
    panel.probe->setEnabled(false);
    EXPECT_FALSE(manager->restoreSavedFocus());
    panel.probe->setEnabled(true);
    EXPECT_FALSE(manager->restoreSavedFocus());

    // Destroyed in the meantime.
    other->setFocus();
    manager->saveCurrentFocus();
    // The manager has to notice the destruction of the saved widget; a plain pointer would now
    // dangle.
    delete other;
    EXPECT_FALSE(manager->restoreSavedFocus());

    // Saving with no focus widget forgets an earlier save.
    panel.probe->setFocus();
    manager->saveCurrentFocus();
    panel.probe->clearFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    // Saving without a focus widget overwrites the earlier entry. If it were skipped, the restore
    // below would bring back the probe from the first save.
    manager->saveCurrentFocus();
    EXPECT_FALSE(manager->restoreSavedFocus());
}

TEST_F(FocusFrameManagerTest, InitializeOnceCleanupRemovesFilterMonitorAndConnection)
{
    {
        LogCapture log;
        // Keeps the existing instance and logs a single line. The instance() call below adds none,
        // as the exact comparison shows.
        FocusFrameManager::initialize();
        EXPECT_EQ(FocusFrameManager::s_instance, manager);
        EXPECT_EQ(FocusFrameManager::instance(), manager);
        EXPECT_EQ(log.lines(), QStringList{QStringLiteral("FocusFrameManager initialized")});
    }

    TestToolbar toolbar;
    manager->registerWindow(&toolbar);
    Panel panel(QStringLiteral("P"));
    auto *other = new KeyProbe(QStringLiteral("other"), panel.window.get());
    ASSERT_TRUE(activate(panel.window.get()));

    {
        LogCapture log;
        // From here on the fixture's manager pointer is dangling, so the rest of the test must not
        // use it. The destructor logs before cleanup() adds its own line.
        FocusFrameManager::cleanup();
        EXPECT_EQ(FocusFrameManager::s_instance, nullptr);
        EXPECT_EQ(log.lines(), QStringList({QStringLiteral("FocusFrameManager destroyed"),
                                            QStringLiteral("FocusFrameManager cleaned up")}));
    }
    {
        LogCapture log;
        FocusFrameManager::cleanup();
        EXPECT_TRUE(log.lines().isEmpty());
    }

    // No filter: Tab no longer marks the keyboard; no connection: focus
    // changes refresh nothing; no monitor: the cycle key reaches the widget.
    toolbar.clearCalls();
    panel.probe->setFocus();
    // Qt's own Tab handling still moves focus to the other probe, which proves that the key
    // arrived and that only the tracking is gone.
    QTest::keyClick(panel.probe, Qt::Key_Tab);
    EXPECT_FALSE(FocusFrameManager::wasLastInteractionKeyboard());
    EXPECT_EQ(QApplication::focusWidget(), other);
    EXPECT_EQ(updateFrameCalls(toolbar), 0);
    QTest::keyClick(other, Qt::Key_QuoteLeft, Qt::ControlModifier);
    EXPECT_EQ(other->keys, (QList<int>{Qt::Key_QuoteLeft}));

    // instance() builds a new one, monitor included.
    {
        LogCapture log;
        FocusFrameManager *again = FocusFrameManager::instance();
        EXPECT_EQ(FocusFrameManager::s_instance, again);
        // A log line different from the one initialize() leaves on an existing instance, which
        // shows that a new object was constructed.
        EXPECT_EQ(log.lines(),
                  QStringList{QStringLiteral(
                      "FocusFrameManager initialized with QApplication::focusChanged signal and global event filter")});
    }
    // The list still holds the key that got through while no manager existed.
    other->keys.clear();
    QTest::keyClick(other, Qt::Key_QuoteLeft, Qt::ControlModifier);
    // The cycle key is swallowed again, so the new instance has its monitor. TearDown destroys
    // this instance in place of the first one.
    EXPECT_TRUE(other->keys.isEmpty());
}
