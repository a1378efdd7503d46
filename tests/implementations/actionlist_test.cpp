/*
 * Each test builds a table of actions from a default QuorixVariables and checks what the rest of
 * the program reads from it: indexes, texts, shortcuts, groups, menus and ownership. The
 * constructor alone fills the action map and creates the groups, while the toolbar menu, its
 * demographics submenu and that submenu's group entries come only with createMenu(). Tests that
 * look at menus or hidden shortcuts therefore call it first. The expected index numbers are
 * literals, so inserting or moving an entry in the table means updating them here.
 */
#include "implementations/ActionList.h"

#include "config/QuorixVariables.h"
#include "implementations/MenuNoFocus.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QSignalSpy>

#include <memory>
#include <set>

namespace {

// Collects the keys whose action passes the test, so a comparison with the expected set fails on
// an extra index as well as on a missing one. The parameter is a plain function pointer: the
// lambdas passed in must not capture anything.
std::set<int> indexesWhere(const ActionList &table, bool (*test)(const QAction *))
{
    std::set<int> found;
    for (auto it = table.actionList.cbegin(); it != table.actionList.cend(); ++it) {
        if (test(it.value()))
            found.insert(it.key());
    }
    return found;
}

// The variables are a fixture member because the table receives a pointer to them; they outlive a
// table local to a test body.
class ActionListTest : public ::testing::Test
{
protected:
    QuorixVariables variables;
};

TEST_F(ActionListTest, EveryIndexHasOneActionWithItsSetUp)
{
    ActionList table(&variables);
    // Map keys are unique integers, so 42 of them running from 0 to 41 leave no gap.
    ASSERT_EQ(table.actionList.size(), 42);
    EXPECT_EQ(table.actionList.firstKey(), 0);
    EXPECT_EQ(table.actionList.lastKey(), 41);
    // The set merges equal pointers: a size of 42 shows that no two indexes share an action.
    std::set<QAction *> distinct(table.actionList.cbegin(), table.actionList.cend());
    EXPECT_EQ(distinct.size(), 42u);

    EXPECT_EQ(indexesWhere(table, [](const QAction *a) { return !a->isEnabled(); }), (std::set<int>{24, 25, 26, 38}));
    EXPECT_EQ(indexesWhere(table, [](const QAction *a) { return a->isCheckable(); }), (std::set<int>{3}));
    // Qt turns auto-repeat on by default, so these three are the actions that keep it and the
    // others must have it switched off.
    EXPECT_EQ(indexesWhere(table, [](const QAction *a) { return a->autoRepeat(); }), (std::set<int>{13, 14, 24}));
    // Quit has the platform's standard shortcut, which a platform may lack.
    std::set<int> withShortcut{17};
    if (!QKeySequence(QKeySequence::Quit).isEmpty())
        withShortcut.insert(21);
    EXPECT_EQ(indexesWhere(table, [](const QAction *a) { return !a->shortcut().isEmpty(); }), withShortcut);
    EXPECT_EQ(indexesWhere(table, [](const QAction *a) { return a->isSeparator(); }), (std::set<int>{41}));
    // TextHeuristicRole is Qt's default, under which macOS may move an entry according to its
    // text. The two indexes found here are the ones with an explicit role, checked by name below.
    EXPECT_EQ(indexesWhere(table, [](const QAction *a) { return a->menuRole() != QAction::TextHeuristicRole; }),
              (std::set<int>{31, 36}));

    EXPECT_EQ(table.actionList[ActionList::showSettings]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    // Also holds where the platform has no Quit key, since both sides are then empty.
    EXPECT_EQ(table.actionList[ActionList::quitApplication]->shortcut(), QKeySequence(QKeySequence::Quit));
    EXPECT_EQ(table.actionList[ActionList::checkForUpdate]->menuRole(), QAction::AboutQtRole);
    EXPECT_EQ(table.actionList[ActionList::aboutApplication]->menuRole(), QAction::AboutRole);
    EXPECT_TRUE(table.actionList[ActionList::sppStartStopPolling]->text().isEmpty());
}

TEST_F(ActionListTest, TextsTheOtherPartsReadAndTheIdentityTexts)
{
    ActionList table(&variables);
    struct Row
    {
        int index;
        QString text;
        QString objectName;
    } rows[] = {
        {ActionList::startStopPolling, "&Start/Stop Polling", "action Start & Stop"},
        {ActionList::showHideChart, "Show/Hide &Chart", "action Show & Hide"},
        {ActionList::closeMainWindow, "&Close Window", "closeMainWindowAction"},
        {ActionList::miniMaximizeMainWindow, "&Minimize", "miniMaximizeMainWindowAction"},
        {ActionList::checkForUpdate, "Check for Updates...", "checkForUpdate"},
        {ActionList::aboutApplication, "About " + variables.ApplicationName, "aboutApplication"},
        {ActionList::visitQuorixDotCom, "Visit " + variables.ApplicationDomainURL, "visitQuorixDotCom"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(table.actionList[row.index]->text(), row.text);
        EXPECT_EQ(table.actionList[row.index]->objectName(), row.objectName);
    }
    // With an empty name the "About " row would still match, so this keeps that comparison
    // meaningful.
    EXPECT_FALSE(variables.ApplicationName.isEmpty());
    EXPECT_EQ(table.actionList[ActionList::startStopPolling]->toolTip(), QStringLiteral("Start/Stop polling"));
    EXPECT_EQ(table.actionList[ActionList::showHideChart]->toolTip(), QStringLiteral("Show/Hide results"));
    EXPECT_EQ(table.showHideChartText, QStringLiteral("Show/Hide &Chart"));
}

TEST_F(ActionListTest, ToolbarSizeActionsAreOneExclusiveGroup)
{
    ActionList table(&variables);
    // value() gives null for a missing group instead of adding an entry, and the assertion stops
    // before the pointer is used.
    QActionGroup *group = table.actionGroups.value(ActionList::TOOLBAR_SIZE_GROUP);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->exclusionPolicy(), QActionGroup::ExclusionPolicy::Exclusive);
    // Order counts in this list comparison: maximize was added to the group before minimize.
    EXPECT_EQ(group->actions(), (QList<QAction *>{table.actionList[ActionList::maximizeToolbar],
                                                  table.actionList[ActionList::minimizeToolbar]}));
    // The demographics group exists from construction but stays empty until createMenu() fills it.
    ASSERT_NE(table.demographicsGroup, nullptr);
    EXPECT_TRUE(table.demographicsGroup->actions().isEmpty());
}

TEST_F(ActionListTest, ToolbarMenuFollowsItsIndexListWithSeparators)
{
    ActionList table(&variables);
    table.createMenu();
    ASSERT_NE(table.toolbarMenu, nullptr);
    const QList<QAction *> entries = table.toolbarMenu->actions();
    // Separators count as entries too: the list below has 14, of which 4 are separators.
    ASSERT_EQ(entries.size(), table.toolbarMenuIndexes.size());
    QStringList shown;
    for (QAction *entry : entries)
        shown << (entry->isSeparator() ? QStringLiteral("-") : entry->objectName());
    // A Qt menu lists the same action only once, so the four dashes are four separate actions, not
    // repeats of the table's single separator at index 41.
    EXPECT_EQ(shown, (QStringList{"showSettingsAction", "-", "loanClicker", "anonymousPolling", "-", "RollCall", "-",
                                  "runAllDemographics", "selectDemographicsQuestion", "-", "action Start & Stop",
                                  "action Show & Hide", "minimizeApplicationAction", "showCourseWidget"}));

    QStringList demographics;
    for (QAction *entry : table.demographicsMenu->actions())
        demographics << entry->text();
    // The ampersand makes the digit the mnemonic, so the number selects the entry in the open
    // menu.
    EXPECT_EQ(demographics, (QStringList{"&1, Age", "&2, Children", "&3, Sexual Orientation"}));
    EXPECT_EQ(table.demographicsGroup->actions(), table.demographicsMenu->actions());
    EXPECT_EQ(table.actionList[ActionList::selectDemographicsQuestion]->menu<QMenu *>(), table.demographicsMenu);
}

TEST_F(ActionListTest, MenuShortcutsHideAndComeBackOnlyForTheMenuEntries)
{
    ActionList table(&variables);
    QAction *settings = table.actionList[ActionList::showSettings];
    QAction *quit = table.actionList[ActionList::quitApplication];
    // Copied before anything is hidden, because the actions' own shortcuts are about to be
    // cleared.
    const QKeySequence settingsKeys = settings->shortcut();
    const QKeySequence quitKeys = quit->shortcut();

    // No menu built: nothing to hide.
    table.hideToolbarMenuShortcuts();
    EXPECT_EQ(settings->shortcut(), settingsKeys);

    table.createMenu();
    // Starts after the first hide call, so the log compared below holds only the pair of calls
    // that follows.
    LogCapture log;
    table.hideToolbarMenuShortcuts();
    EXPECT_TRUE(settings->shortcut().isEmpty());
    EXPECT_EQ(quit->shortcut(), quitKeys); // not a toolbar menu entry
    table.showToolbarMenuShortcuts();
    EXPECT_EQ(settings->shortcut(), settingsKeys);
    EXPECT_EQ(log.lines(), (QStringList{"hideToolbarMenuShortcuts()", "showToolbarMenuShortcuts()"}));
    // Saved shortcuts stay: a second show changes nothing, a second hide works.
    table.showToolbarMenuShortcuts();
    EXPECT_EQ(settings->shortcut(), settingsKeys);
    table.hideToolbarMenuShortcuts();
    EXPECT_TRUE(settings->shortcut().isEmpty());
}

TEST_F(ActionListTest, TriggerSettingsActionTriggersEntrySeventeen)
{
    ActionList table(&variables);
    // The spy must be connected before the trigger. A disabled action would not emit the signal,
    // so this also relies on the settings entry being enabled.
    QSignalSpy triggered(table.actionList[ActionList::showSettings], &QAction::triggered);
    table.triggerSettingsAction();
    EXPECT_EQ(triggered.count(), 1);
}

TEST_F(ActionListTest, TableOwnsItsActionsWhateverTheirParent)
{
    // The table goes first: its actions, groups and menus go with it.
    auto parent = std::make_unique<QObject>();
    // Created with new and held by a raw pointer so that the test decides which goes first, the
    // table or its parent.
    auto *table = new ActionList(&variables, parent.get());
    table->createMenu();
    // A QPointer turns null when its object is destroyed, which lets the checks after the delete
    // run without touching freed memory.
    QPointer<QAction> action = table->actionList[ActionList::next];
    QPointer<QActionGroup> group = table->demographicsGroup;
    QPointer<QAction> demographic = table->demographicsGroup->actions().first();
    delete table;
    EXPECT_TRUE(action.isNull());
    EXPECT_TRUE(group.isNull());
    EXPECT_TRUE(demographic.isNull());
    // An action, group or menu left behind under the parent would show up here.
    EXPECT_TRUE(parent->children().isEmpty());

    // The parent goes first: nothing is deleted twice (the sanitizer build
    // would stop here).
    auto *second = new ActionList(&variables, parent.get());
    second->createMenu();
    // Destroying the parent deletes the table as its child, so the pointer dangles from here on
    // and must not be deleted or used.
    parent.reset();
}

} // namespace
