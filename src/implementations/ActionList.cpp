/*
 * Fills a map of QAction objects from a constant table, builds the toolbar menu out of them and
 * can take away and give back the menu's shortcuts. The constructor calls createActions, so the
 * map is complete once the object exists. createMenu is a separate, later step that uses those
 * actions and the group made with them. The shortcut slots walk toolbarMenuIndexes, which stays
 * empty until createMenu has run, so before that they change nothing.
 */
#include "implementations/ActionList.h"

#include "config/QuorixVariables.h"
#include "implementations/MenuNoFocus.h"
#include "util/qxlog.h"

#include <QAction>
#include <QActionGroup>
#include <QToolBar>

#include <algorithm>

namespace {

// The text is stored untranslated: QT_TRANSLATE_NOOP only marks it for extraction, and
// createActions passes it through tr() when the object is built.
struct ActionRow
{
    // Serves as the key in actionList, so the order of the rows has no effect.
    int index;
    // Must not be null, because createActions reads its first character; an empty string gives an
    // action without text.
    const char *text;
    // Goes through QLatin1String and is not translated, so it stays the same in every language.
    const char *objectName;
};

// Text and object name per index; set-up beyond that follows in createActions.
// Index 34 and 36 take their texts from the application identity.
const ActionRow kActionRows[] = {
    {ActionList::startStopPolling, QT_TRANSLATE_NOOP("ActionList", "&Start/Stop Polling"), "action Start & Stop"},
    {ActionList::sppStartStopPolling, "", "action Spp Start & Stop"},
    {ActionList::showHideChart, QT_TRANSLATE_NOOP("ActionList", "Show/Hide &Chart"), "action Show & Hide"},
    {ActionList::anonymousPolling, QT_TRANSLATE_NOOP("ActionList", "&Anonymous Polling"), "anonymousPolling"},
    {ActionList::loanClicker, QT_TRANSLATE_NOOP("ActionList", "&Loan Clicker"), "loanClicker"},
    {ActionList::next, QT_TRANSLATE_NOOP("ActionList", "Next"), "action Next"},
    {ActionList::prev, QT_TRANSLATE_NOOP("ActionList", "Prev"), "action Prev"},
    {ActionList::presentationPrev, QT_TRANSLATE_NOOP("ActionList", "Presentation Prev"), "action Presentation Prev"},
    {ActionList::presentationNext, QT_TRANSLATE_NOOP("ActionList", "Presentation Next"), "action Presentation Next"},
    {ActionList::rightArrow, QT_TRANSLATE_NOOP("ActionList", "Right"), "action Right Arrow"},
    {ActionList::leftArrow, QT_TRANSLATE_NOOP("ActionList", "Left"), "action Left Arrow"},
    {ActionList::upArrow, QT_TRANSLATE_NOOP("ActionList", "Up"), "action Up Arrow"},
    {ActionList::downArrow, QT_TRANSLATE_NOOP("ActionList", "Down"), "action Down Arrow"},
    {ActionList::increaseTimer, QT_TRANSLATE_NOOP("ActionList", "Increase timer"), "action increase timer"},
    {ActionList::decreaseTimer, QT_TRANSLATE_NOOP("ActionList", "Decrease timer"), "action decrease timer"},
    {ActionList::horizontalBars, QT_TRANSLATE_NOOP("ActionList", "&Horizontal bars"), "action horizontal bars"},
    {ActionList::selectNextAnswer, QT_TRANSLATE_NOOP("ActionList", "Select next &answer"), "select next answer"},
    {ActionList::showSettings, QT_TRANSLATE_NOOP("ActionList", "&Course Settings"), "showSettingsAction"},
    {ActionList::minimizeApplication, QT_TRANSLATE_NOOP("ActionList", "&Minimize Toolbar"),
     "minimizeApplicationAction"},
    {ActionList::newCourse, QT_TRANSLATE_NOOP("ActionList", "New Course"), "newCourse"},
    {ActionList::archivedCourses, QT_TRANSLATE_NOOP("ActionList", "Archived Courses"), "archivedCourses"},
    {ActionList::quitApplication, QT_TRANSLATE_NOOP("ActionList", "&Quit"), "quitApplicationAction"},
    {ActionList::closeMainWindow, QT_TRANSLATE_NOOP("ActionList", "&Close Window"), "closeMainWindowAction"},
    {ActionList::miniMaximizeMainWindow, QT_TRANSLATE_NOOP("ActionList", "&Minimize"), "miniMaximizeMainWindowAction"},
    {ActionList::toggleStopwatchMode, QT_TRANSLATE_NOOP("ActionList", "Stop&watch mode"),
     "action toggle stopwatch mode"},
    {ActionList::maximizeToolbar, QT_TRANSLATE_NOOP("ActionList", "M&aximize Toolbar"), "action maximize toolbar"},
    {ActionList::minimizeToolbar, QT_TRANSLATE_NOOP("ActionList", "M&inimize Toolbar"), "action minimize toolbar"},
    {ActionList::showCourseWidget, QT_TRANSLATE_NOOP("ActionList", "&Close Toolbar"), "showCourseWidget"},
    {ActionList::scanFrequency, QT_TRANSLATE_NOOP("ActionList", "Scan selected frequency"), "scanFrequencyAction"},
    {ActionList::showCreateCourseWidget, QT_TRANSLATE_NOOP("ActionList", "Add a new course..."),
     "showCreateCourseWidget"},
    {ActionList::whatsNew, QT_TRANSLATE_NOOP("ActionList", "What's New"), "whatsNew"},
    {ActionList::checkForUpdate, QT_TRANSLATE_NOOP("ActionList", "Check for Updates..."), "checkForUpdate"},
    {ActionList::QuorixHelp, QT_TRANSLATE_NOOP("ActionList", "Quorix Help"), "QuorixHelp"},
    {ActionList::debugLogging, QT_TRANSLATE_NOOP("ActionList", "Start Diagnostic Logging"), "debugLogging"},
    {ActionList::visitQuorixDotCom, QT_TRANSLATE_NOOP("ActionList", "Visit %1"), "visitQuorixDotCom"},
    {ActionList::sendQuorixFeedback, QT_TRANSLATE_NOOP("ActionList", "Send Quorix Feedback..."), "sendQuorixFeedback"},
    {ActionList::aboutApplication, QT_TRANSLATE_NOOP("ActionList", "About %1"), "aboutApplication"},
    {ActionList::rollCall, QT_TRANSLATE_NOOP("ActionList", "Roll Call Registration"), "RollCall"},
    {ActionList::runAllDemographics, QT_TRANSLATE_NOOP("ActionList", "&Run All Demographics"), "runAllDemographics"},
    {ActionList::selectDemographicsQuestion, QT_TRANSLATE_NOOP("ActionList", "&Select Demographics Question"),
     "selectDemographicsQuestion"},
    {ActionList::activeSessionStatistics, QT_TRANSLATE_NOOP("ActionList", "Active Session Statistics"),
     "ActiveSessionStatistics"},
    {ActionList::separator, QT_TRANSLATE_NOOP("ActionList", "Separator"), "Separator"},
};
// Only the number of rows is checked. Each row also needs an index of its own, since a repeated
// one would replace the earlier action in the map.
static_assert(sizeof(kActionRows) / sizeof(kActionRows[0]) == ActionList::ACTION_COUNT, "one row per action index");

// Holding down the shortcut of one of these fires it repeatedly; createActions switches that off
// for the rest.
const int kAutoRepeat[] = {ActionList::increaseTimer, ActionList::decreaseTimer, ActionList::toggleStopwatchMode};
// Nothing in this class enables these again, so the code that handles the command has to do it.
const int kStartDisabled[] = {ActionList::toggleStopwatchMode, ActionList::maximizeToolbar, ActionList::minimizeToolbar,
                              ActionList::runAllDemographics};

// The toolbar menu in order; the separator index stands for a menu separator.
const int kToolbarMenu[] = {
    ActionList::showSettings,        ActionList::separator,          ActionList::loanClicker,
    ActionList::anonymousPolling,    ActionList::separator,          ActionList::rollCall,
    ActionList::separator,           ActionList::runAllDemographics, ActionList::selectDemographicsQuestion,
    ActionList::separator,           ActionList::startStopPolling,   ActionList::showHideChart,
    ActionList::minimizeApplication, ActionList::showCourseWidget};

// The position in this list gives the number shown in the submenu.
const char *const kDefaultDemographics[] = {QT_TRANSLATE_NOOP("ActionList", "Age"),
                                            QT_TRANSLATE_NOOP("ActionList", "Children"),
                                            QT_TRANSLATE_NOOP("ActionList", "Sexual Orientation")};

} // namespace

ActionList::ActionList(QuorixVariables *variables, QObject *parent)
    : QObject(parent)
    , startStopPollingText(tr("&Start/Stop Polling"))
    , startStopPollingToolTip(tr("Start/Stop polling"))
    , showHideChartText(tr("Show/Hide &Chart"))
    , showHideChartToolTip(tr("Show/Hide results"))
    , m_parent(parent)
    , m_variables(variables)
{
    // Runs in the body because createActions reads the label strings, m_parent and m_variables,
    // which the initialiser list has set by then.
    createActions();
}

// Gathers first and deletes afterwards. If one delete also destroys an object further down the
// list, its QPointer turns null and the later delete does nothing.
ActionList::~ActionList()
{
    // The table owns what it made, whatever the Qt parent; guarded, since a
    // parent that is going away may already have taken some of it.
    QList<QPointer<QObject>> owned;
    for (QActionGroup *group : std::as_const(actionGroups))
        owned << group;
    for (QAction *action : std::as_const(actionList))
        owned << action;
    // The entries made in createMenu are not in actionList and a QMenu does not own actions added
    // to it, so the group is where they are found again.
    if (demographicsGroup) {
        const auto entries = demographicsGroup->actions();
        for (QAction *action : entries)
            owned << action;
        owned << demographicsGroup;
    }
    // Both menus are null if createMenu never ran, and deleting null is harmless. gradebookToolbar
    // is not created in this class but is deleted here, so whoever assigns it gives up ownership.
    owned << toolbarMenu << demographicsMenu << gradebookToolbar;
    for (const QPointer<QObject> &object : std::as_const(owned))
        delete object.data();
}

// Creates the action under m_parent, which may be null, and files it under its index. An entry
// already stored under that index would be replaced, not deleted.
QAction *ActionList::addAction(int index, const QString &text, const char *objectName)
{
    auto *action = new QAction(text, m_parent);
    action->setObjectName(QLatin1String(objectName));
    actionList.insert(index, action);
    return action;
}

// Works in two passes: all actions are created first, then single ones are adjusted by index. The
// order matters because operator[] on a QMap inserts a null pointer for a missing key. The
// constructor has already made this call; another would put new actions over the old entries
// without deleting them.
void ActionList::createActions()
{
    for (const ActionRow &row : kActionRows) {
        QString text = *row.text ? tr(row.text) : QString();
        // These two texts hold a %1 marker. With the name "Demo", "About %1" becomes "About Demo";
        // with null m_variables the marker is replaced by nothing.
        if (row.index == visitQuorixDotCom)
            text = text.arg(m_variables ? m_variables->ApplicationDomainURL : QString());
        else if (row.index == aboutApplication)
            text = text.arg(m_variables ? m_variables->ApplicationName : QString());
        addAction(row.index, text, row.objectName);
    }
    // The member strings overwrite the table's text for this action and the chart action, so a
    // changed wording must be made in the constructor to be seen.
    actionList[startStopPolling]->setText(startStopPollingText);
    actionList[startStopPolling]->setToolTip(startStopPollingToolTip);
    // QAction falls back to its text when the tooltip is empty, and this action's text is empty
    // too.
    actionList[sppStartStopPolling]->setToolTip(QString());
    actionList[showHideChart]->setText(showHideChartText);
    actionList[showHideChart]->setToolTip(showHideChartToolTip);
    actionList[anonymousPolling]->setCheckable(true);
    actionList[anonymousPolling]->setChecked(false);
    // Qt maps Qt::CTRL to the Command key on macOS.
    actionList[showSettings]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    actionList[quitApplication]->setShortcut(QKeySequence::Quit);
    // Menu roles matter on macOS, where Qt moves such entries into the application menu; this one
    // takes the place meant for About Qt.
    actionList[checkForUpdate]->setMenuRole(QAction::AboutQtRole);
    actionList[aboutApplication]->setMenuRole(QAction::AboutRole);
    actionList[selectDemographicsQuestion]->setCheckable(false);
    actionList[separator]->setSeparator(true);
    for (int index : kAutoRepeat)
        actionList[index]->setAutoRepeat(true);
    // Qt's default is on; everything else in the table repeats only when asked.
    for (auto it = actionList.cbegin(); it != actionList.cend(); ++it) {
        if (std::find(std::begin(kAutoRepeat), std::end(kAutoRepeat), it.key()) == std::end(kAutoRepeat))
            it.value()->setAutoRepeat(false);
    }
    for (int index : kStartDisabled)
        actionList[index]->setEnabled(false);

    // Adding actions to a group does not hand over ownership, so the destructor deletes the group
    // and the actions separately.
    auto *toolbarSize = new QActionGroup(m_parent);
    toolbarSize->setExclusive(true);
    toolbarSize->addAction(actionList[maximizeToolbar]);
    toolbarSize->addAction(actionList[minimizeToolbar]);
    actionGroups.insert(TOOLBAR_SIZE_GROUP, toolbarSize);

    // Starts empty and is filled by createMenu. It is kept outside actionGroups, so the destructor
    // treats it on its own.
    demographicsGroup = new QActionGroup(m_parent);
}

// The menus get no parent, which leaves their deletion to the destructor. A second call would
// overwrite both menu pointers and add the default entries to demographicsGroup again.
void ActionList::createMenu()
{
    toolbarMenu = new MenuNoFocus();
    demographicsMenu = new MenuNoFocus();
    // Keeps the menu order for the shortcut slots, which look up their actions through it.
    toolbarMenuIndexes = QList<int>(std::begin(kToolbarMenu), std::end(kToolbarMenu));
    for (int index : std::as_const(toolbarMenuIndexes)) {
        // The single separator action cannot be reused here: a widget holds an action once, and
        // adding it again would just move it. addSeparator makes a new one each time.
        if (index == separator)
            toolbarMenu->addSeparator();
        else
            toolbarMenu->addAction(actionList.value(index));
    }
    int number = 1;
    for (const char *name : kDefaultDemographics) {
        // The first arg() fills %1 and the second %2, giving "&1, Age", "&2, Children" and so on;
        // the ampersand makes the digit the keyboard mnemonic.
        auto *action = new QAction(tr("&%1, %2").arg(number++).arg(tr(name)), m_parent);
        demographicsMenu->addAction(action);
        demographicsGroup->addAction(action);
    }
    actionList[selectDemographicsQuestion]->setMenu(demographicsMenu);
}

// Moves the shortcuts of the menu's actions into savedShortcuts. Actions outside the menu, such as
// quitApplication, keep theirs.
void ActionList::hideToolbarMenuShortcuts()
{
    qCDebug(qxCategory) << "hideToolbarMenuShortcuts()";
    for (int index : std::as_const(toolbarMenuIndexes)) {
        QAction *action = actionList.value(index);
        // Skipping empty shortcuts lets this be called twice in a row: the second call finds
        // nothing to save and leaves the stored keys intact.
        if (action && !action->shortcut().isEmpty()) {
            savedShortcuts.insert(index, action->shortcut());
            action->setShortcut(QKeySequence());
        }
    }
}

// Puts back what hideToolbarMenuShortcuts saved, for example Ctrl+E on showSettings. The saved
// entries are kept, so a repeated call sets the same keys again; without an earlier hide nothing
// happens.
void ActionList::showToolbarMenuShortcuts()
{
    qCDebug(qxCategory) << "showToolbarMenuShortcuts()";
    for (int index : std::as_const(toolbarMenuIndexes)) {
        QAction *action = actionList.value(index);
        const auto saved = savedShortcuts.constFind(index);
        if (action && saved != savedShortcuts.cend())
            action->setShortcut(saved.value());
    }
}

// Takes the same route as choosing the menu entry, so whatever is connected to the action's
// triggered() signal runs. It does not depend on the shortcut and works while shortcuts are
// hidden.
void ActionList::triggerSettingsAction()
{
    actionList[showSettings]->activate(QAction::Trigger);
}
