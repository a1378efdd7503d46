/*
 * Builds a QStateMachine with five parallel regions, wires its transitions and starts it. The
 * constructor creates the states first, because the transitions need them, and starts the engine
 * last. Signals from the controller, the windows, the toolbars and the actions move the regions,
 * and entering a state writes properties on such objects or on states of another region. Regions
 * influence each other through those properties and through entered() signals; no transition built
 * here crosses from one region into another. The quit transition on runningState ends all regions
 * together.
 */
#include "ui/statemachine/StateMachine.h"

#include "api/ICloudMainWindow.h"
#include "checkforupdate/NoConnection.h"
#include "checkforupdate/UpdaterGUI.h"
#include "implementations/ActionList.h"
#include "implementations/BaseManagementEventsQt.h"
#include "implementations/Controller.h"
#include "ui/statemachine/StateChartHidden.h"
#include "ui/statemachine/StateChartShown.h"
#include "ui/statemachine/StateConnectingBase.h"
#include "ui/statemachine/StateEKeyAddSecondsToTimer.h"
#include "ui/statemachine/StateEKeySelectAnswer.h"
#include "ui/statemachine/StateFinal.h"
#include "ui/statemachine/StateFrequencyAlert.h"
#include "ui/statemachine/StateListenBase.h"
#include "ui/statemachine/StateMainWinShown.h"
#include "ui/statemachine/StateNoConnection.h"
#include "ui/statemachine/StatePollingStopped.h"
#include "ui/statemachine/StatePollingVotes.h"
#include "ui/statemachine/StateSearchingBase.h"
#include "ui/statemachine/StateSomeFreq.h"
#include "ui/statemachine/StateStandby.h"
#include "ui/statemachine/StateToolBarShown.h"
#include "ui/statemachine/StateUpdater.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"

#include <QAction>
#include <QSignalTransition>
#include <QState>

namespace {

// Main-window menu actions and the main window's slot each reaches.
struct StateMachineMenuSlot
{
    // Key into the action list's map of actions.
    int action;
    // A SLOT() string, so it begins with the digit that the macro puts before the signature.
    const char *slot;
};

const StateMachineMenuSlot kStateMachineMenuSlots[] = {
    {ActionList::closeMainWindow, SLOT(closeMainWindow())},
    {ActionList::miniMaximizeMainWindow, SLOT(toggleMiniMaximizeMainWindow())},
    {ActionList::whatsNew, SLOT(whatsNew())},
    {ActionList::checkForUpdate, SLOT(checkForUpdate())},
    {ActionList::QuorixHelp, SLOT(QuorixHelp())},
    {ActionList::debugLogging, SLOT(debugLogging())},
    {ActionList::visitQuorixDotCom, SLOT(visitQuorixDotCom())},
    {ActionList::sendQuorixFeedback, SLOT(sendQuorixFeedback())},
    {ActionList::aboutApplication, SLOT(aboutApplication())},
    {ActionList::newCourse, SLOT(newCourse())},
    {ActionList::archivedCourses, SLOT(archivedCourses())},
};

// The actions a frequency scan disables until its result is known.
const int kStateMachineScanLockedActions[] = {ActionList::showSettings, ActionList::showCourseWidget,
                                              ActionList::loanClicker};

// States carry their member's name, for logs and for finding them in the
// engine's configuration.
template <class T>
T *stateNamed(T *state, const char *name)
{
    // The concrete type T is kept in the return value, so the result fits members such as
    // StateStandby * without a cast.
    state->setObjectName(QLatin1String(name));
    return state;
}

} // namespace

StateMachine::StateMachine(QObject *application, ActionList *actionList, Controller *controller,
                           BaseManagementEventsQt *baseEvents, ISettingsAPI *settingsApi, NoConnection *noConnection,
                           UpdaterGUI *updaterWindow, QObject *mainWindow, ISendKeys *sendKeys, IScreenshot *screenshot,
                           QuorixVariables *variables, AppSettings *appSettings, QObject *parent)
    : QObject(parent)
    , m_application(application)
    , m_actionList(actionList)
    , m_controller(controller)
    , m_baseEvents(baseEvents)
    , m_settingsApi(settingsApi)
    , m_noConnection(noConnection)
    , m_updaterWindow(updaterWindow)
    , m_mainWindow(mainWindow)
    , m_sendKeys(sendKeys)
    , m_screenshot(screenshot)
    , m_variables(variables)
    , m_appSettings(appSettings)
{
    // createStates() and createTransitions() use the action list without a check. The controller
    // and the main window may be null; the steps that need them are then left out.
    if (!m_actionList || !m_baseEvents)
        return;
    createStates();
    createTransitions();
    connectTransitionAndStatesToSlots();
    // start() only schedules the start: the initial states are entered once the event loop runs,
    // so the creator can still connect to the engine's started() after this constructor returns.
    m_engine.start();
}

// The body runs before the member m_engine is destroyed, so the E-key state is still alive when
// parent() is read. If the constructor returned early both pointers are null and the loop does
// nothing.
StateMachine::~StateMachine()
{
    // A transition added to the E-key state belongs to that state, which the
    // engine deletes; only a removed one is still ours.
    for (QSignalTransition *transition :
         {connectEkeyToSelectAnswerOnVotesStoppedTransition, connectEkeyToSelectAnswerOnChartShownTransition}) {
        if (transition && !transition->parent())
            delete transition;
    }
}

void StateMachine::machinestarted()
{
    qCDebug(qxCategory) << "void StateMachine::machinestarted()";
    qCDebug(qxCategory) << "State machine started!";
}

// The order matters, because assignProperty() takes the target object at once: the chart and base
// regions write to eKeyAddSecondsState, and the window region writes to listenBaseState and
// standbyState. Each target has to exist before the state that writes to it is set up.
void StateMachine::createStates()
{
    QAction *showHideChart = m_actionList->actionList.value(ActionList::showHideChart);

    // As a parallel state it has all its direct children active at once, so each QState given
    // runningState as parent becomes a region of its own.
    runningState = stateNamed(new QState(QState::ParallelStates), "runningState");

    eKeyState = stateNamed(new QState(runningState), "eKeyState");
    eKeyAddSecondsState =
        stateNamed(new StateEKeyAddSecondsToTimer(m_baseEvents,
                                                  m_actionList->actionList.value(ActionList::increaseTimer), eKeyState),
                   "eKeyAddSecondsState");
    eKeySelectAnswerState =
        stateNamed(new StateEKeySelectAnswer(m_baseEvents, m_actionList->actionList.value(ActionList::selectNextAnswer),
                                             eKeyState),
                   "eKeySelectAnswerState");
    // A state with exclusive children needs an initial state; without one QStateMachine reports an
    // error and stops when it enters the state.
    eKeyState->setInitialState(eKeyAddSecondsState);

    chartState = stateNamed(new QState(runningState), "chartState");
    chartHiddenState =
        stateNamed(new StateChartHidden(m_actionList, m_controller, m_sendKeys, chartState), "chartHiddenState");
    // With the chart hidden, the end of polling must not turn the E key to answer selection, so
    // that transition is taken off. At start-up this write changes nothing, as the flag is already
    // false.
    chartHiddenState->assignProperty(eKeyAddSecondsState, "transitionOnPollingVotesStoppedAdded", false);
    // The text is read once, here; a later change to showHideChartText does not reach the
    // assignment.
    chartHiddenState->assignProperty(showHideChart, "text", m_actionList->showHideChartText);
    chartShownState =
        stateNamed(new StateChartShown(m_screenshot, m_actionList, m_controller, chartState), "chartShownState");
    // With the chart in front, the next entry of pollingStoppedState switches the E key to answer
    // selection.
    chartShownState->assignProperty(eKeyAddSecondsState, "transitionOnPollingVotesStoppedAdded", true);
    chartShownState->assignProperty(showHideChart, "text", m_actionList->showHideChartText);
    chartState->setInitialState(chartHiddenState);

    createBaseRegion();
    createWindowRegion();

    minimizeState = stateNamed(new QState(runningState), "minimizeState");
    toolbarRestoredState = stateNamed(new QState(minimizeState), "toolbarRestoredState");
    toolbarMinimizedState = stateNamed(new QState(minimizeState), "toolbarMinimizedState");
    minimizeState->setInitialState(toolbarRestoredState);

    // Kept outside runningState, because the machine finishes only when a top-level final state is
    // entered.
    finalState = stateNamed(new StateFinal(m_controller), "finalState");

    // addState() makes the engine the parent of both top-level states. The nested states hang
    // below runningState, so the engine deletes the whole tree.
    m_engine.addState(runningState);
    m_engine.addState(finalState);
    m_engine.setInitialState(runningState);
    connect(&m_engine, &QStateMachine::started, this, &StateMachine::machinestarted, Qt::QueuedConnection);
}

// Builds the region that follows the base: searching, then found, and within found first
// connecting and then connected. The deeper a state sits, the more ancestors' transitions apply to
// it, which is how one disconnect transition serves all phases after the base was found.
void StateMachine::createBaseRegion()
{
    // Each status is written when its state is entered. States without a call, such as
    // standbyState and the two polling states, leave scanStatus to the others.
    auto setScanStatus = [this](QState *state, unsigned int status) {
        if (m_mainWindow)
            state->assignProperty(m_mainWindow, "scanStatus", status);
    };
    auto setPolling = [this](QState *state) {
        if (m_controller)
            state->assignProperty(m_controller, "polling", false);
    };

    // The transitions of this region stay below baseState, so it is entered once per run. Its
    // assignment therefore adds the chart-shown transition to the E-key state at the start and
    // keeps it there.
    baseState = stateNamed(new QState(runningState), "baseState");
    baseState->assignProperty(eKeyAddSecondsState, "transitionOnChartShownAdded", true);

    searchingBaseState = stateNamed(new StateSearchingBase(baseState), "searchingBaseState");
    setScanStatus(searchingBaseState, 0);
    baseFoundState = stateNamed(new QState(baseState), "baseFoundState");
    baseState->setInitialState(searchingBaseState);

    connectingBaseState = stateNamed(new StateConnectingBase(baseFoundState), "connectingBaseState");
    setScanStatus(connectingBaseState, 1);
    baseConnectedState = stateNamed(new QState(baseFoundState), "baseConnectedState");
    baseFoundState->setInitialState(connectingBaseState);

    standbyState = stateNamed(new StateStandby(baseConnectedState), "standbyState");
    setPolling(standbyState);
    idleState = stateNamed(new QState(baseConnectedState), "idleState");
    setScanStatus(idleState, 3);
    setPolling(idleState);
    listenBaseState =
        stateNamed(new StateListenBase(m_controller, m_mainWindow, baseConnectedState), "listenBaseState");
    // These actions are enabled again by the matching loop on someFreqState, so both loops have to
    // run over the same table.
    for (int action : kStateMachineScanLockedActions)
        listenBaseState->assignProperty(m_actionList->actionList.value(action), "enabled", false);
    setScanStatus(listenBaseState, 2);
    setPolling(listenBaseState);
    // Parent of the scan's outcomes. Entering a child from outside also enters this state, so the
    // locked actions are enabled whichever outcome arrives.
    someFreqState = stateNamed(new StateSomeFreq(m_controller, m_actionList, baseConnectedState), "someFreqState");
    for (int action : kStateMachineScanLockedActions)
        someFreqState->assignProperty(m_actionList->actionList.value(action), "enabled", true);
    setPolling(someFreqState);
    // Shares its class with searchingBaseState, so a change to that class affects both states.
    freqOccupiedState = stateNamed(new StateSearchingBase(someFreqState), "freqOccupiedState");
    setScanStatus(freqOccupiedState, 5);
    freqFreeState = stateNamed(new QState(someFreqState), "freqFreeState");
    setScanStatus(freqFreeState, 4);
    someFreqInitialState = stateNamed(new QState(someFreqState), "someFreqInitialState");
    setScanStatus(someFreqInitialState, 6);
    // Used only when someFreqState itself is the target; a transition that names freqFreeState or
    // freqOccupiedState bypasses it.
    someFreqState->setInitialState(someFreqInitialState);
    frequencyAlertState = stateNamed(new StateFrequencyAlert(m_controller, baseConnectedState), "frequencyAlertState");
    pollingVotesState = stateNamed(new StatePollingVotes(m_controller, m_sendKeys, m_actionList, baseConnectedState),
                                   "pollingVotesState");
    pollingStoppedState = stateNamed(
        new StatePollingStopped(m_controller, m_sendKeys, m_actionList, baseConnectedState), "pollingStoppedState");
    // Each new connection starts here, so after a disconnect and reconnect the choice between
    // freqFreeState and idleState is made again.
    baseConnectedState->setInitialState(standbyState);
}

// Builds the start-up sequence, in which one window state is active at a time. It runs after
// createBaseRegion(), since its later states write to states of that region.
void StateMachine::createWindowRegion()
{
    windowState = stateNamed(new QState(runningState), "windowState");

    noConnectionState =
        stateNamed(new StateNoConnection(m_noConnection, m_variables, m_appSettings, m_mainWindow, windowState),
                   "noConnectionState");
    if (m_noConnection)
        noConnectionState->assignProperty(m_noConnection, "visible", false);
    // Receives noConnectionState as an argument, so that state has to be created first.
    updaterState = stateNamed(new StateUpdater(m_updaterWindow, m_noConnection, noConnectionState, m_variables,
                                               m_appSettings, m_mainWindow, windowState),
                              "updaterState");
    if (m_updaterWindow)
        updaterState->assignProperty(m_updaterWindow, "visible", false);
    windowState->setInitialState(noConnectionState);

    // Passes the window phase to the base region: entering this state sets mode to 0 on
    // listenBaseState and standbyState, whether or not they are active.
    mainWinShownState = stateNamed(new StateMainWinShown(m_mainWindow, m_controller, windowState), "mainWinShownState");
    mainWinShownState->assignProperty(listenBaseState, "mode", 0u);
    mainWinShownState->assignProperty(standbyState, "mode", 0u);
    if (m_controller)
        mainWinShownState->assignProperty(m_controller, "session", false);

    spareWindowState = stateNamed(new QState(windowState), "spareWindowState");

    toolBarShownState =
        stateNamed(new StateToolBarShown(m_controller, m_screenshot, m_mainWindow, windowState), "toolBarShownState");
    // The counterpart of the zeros written by mainWinShownState: both base states keep the mode of
    // whichever of the two window states was entered last.
    toolBarShownState->assignProperty(listenBaseState, "mode", 1u);
    toolBarShownState->assignProperty(standbyState, "mode", 1u);
    toolBarShownState->assignProperty(m_actionList->actionList.value(ActionList::showHideChart), "enabled", true);
}

// Connects the states to their signals. Transitions whose optional sender is null are left out,
// and the states concerned then simply do not react. Main-window signals are given by name,
// because the window is known only as a QObject, so a misspelt or renamed signal shows up at run
// time and not when compiling.
void StateMachine::createTransitions()
{
    QAction *startStopPolling = m_actionList->actionList.value(ActionList::startStopPolling);
    QAction *scanFrequency = m_actionList->actionList.value(ActionList::scanFrequency);
    QAction *minimizeApplication = m_actionList->actionList.value(ActionList::minimizeApplication);
    // Gives null for a null window or one without this interface. No toolbar transitions are built
    // then, and the chart region stays in chartHiddenState.
    ICloudMainWindow *window = dynamic_cast<ICloudMainWindow *>(m_mainWindow);

    // standbyState chooses its own successor by emitting one of two signals. The automatic one
    // goes straight to freqFreeState without a scan and, by entering its parent, also enables the
    // scan-locked actions.
    standbyState->addTransition(standbyState, &StateStandby::autoTransition, freqFreeState);
    standbyState->addTransition(standbyState, &StateStandby::normalTransition, idleState);
    if (m_mainWindow)
        idleState->addTransition(m_mainWindow, SIGNAL(scanNeededSignal()), listenBaseState);
    if (m_controller) {
        // A session opens in the stopped state and polling starts from there. Stopping the session
        // is answered only in pollingStoppedState, so polling has to stop first: idle, stopped,
        // votes, stopped, idle.
        idleState->addTransition(m_controller, &Controller::on_receivedStartSession, pollingStoppedState);
        pollingStoppedState->addTransition(m_controller, &Controller::on_receivedStopSession, idleState);
    }
    // The start-up windows follow one another by being closed: the no-connection window leads to
    // updaterState, and the updater window to mainWinShownState. If either object is null, its
    // step is not built and the region stays where it is.
    if (m_noConnection)
        noConnectionState->addTransition(m_noConnection, &NoConnection::on_closed, updaterState);
    if (m_updaterWindow)
        updaterState->addTransition(m_updaterWindow, &UpdaterGUI::on_closed, mainWinShownState);
    if (m_controller) {
        // Both targets have children, so their initial states follow: oneBaseFound ends in
        // connectingBaseState, and oneBaseConnected in standbyState.
        searchingBaseState->addTransition(m_controller, &Controller::oneBaseFound, baseFoundState);
        connectingBaseState->addTransition(m_controller, &Controller::oneBaseConnected, baseConnectedState);
    }
    // Set on the parent, so both actions work for a free, an occupied and a still unspecified
    // result alike.
    someFreqState->addTransition(startStopPolling, &QAction::triggered, frequencyAlertState);
    someFreqState->addTransition(scanFrequency, &QAction::triggered, listenBaseState);
    if (m_controller)
        listenBaseState->addTransition(m_controller, &Controller::oneBaseFrequenciesFree, freqFreeState);
    // Nothing emits the main window's riskAcceptedSignal(), and taking that
    // transition would cross regions and restart every region of the
    // running state, so freqFreeState -> toolBarShownState is not built.
    if (m_mainWindow) {
        freqFreeState->addTransition(m_mainWindow, SIGNAL(riskRefusedSignal()), idleState);
        freqOccupiedState->addTransition(m_mainWindow, SIGNAL(riskRefusedSignal()), idleState);
    }
    if (m_controller) {
        listenBaseState->addTransition(m_controller, &Controller::oneBaseFrequenciesOccupied, freqOccupiedState);
        pollingStoppedState->addTransition(m_controller, &Controller::on_receivedStartPolling, pollingVotesState);
        pollingVotesState->addTransition(m_controller, &Controller::on_receivedStopPolling, pollingStoppedState);
        // Set on baseFoundState to cover every state below it. For example, losing the base in
        // pollingVotesState leaves that state, baseConnectedState and baseFoundState, running
        // their exit handlers, and then enters searchingBaseState, which writes scanStatus 0.
        baseFoundState->addTransition(m_controller, &Controller::oneBaseDisconnected, searchingBaseState);
    }
    // Either toolbar can open or close the results chart. The toolbar pointers are read once here,
    // so both toolbars have to exist before the machine is built.
    for (IMainToolbarWindow *toolbar : {window ? IMainToolbarWindow::fromSink(window->m_mainToolbar) : nullptr,
                                        window ? IMainToolbarWindow::fromSink(window->m_eventToolbar) : nullptr}) {
        if (!toolbar)
            continue;
        chartHiddenState->addTransition(toolbar, &IMainToolbarWindow::on_resultsWindowShown, chartShownState);
        chartShownState->addTransition(toolbar, &IMainToolbarWindow::on_resultsWindowHidden, chartHiddenState);
    }
    // One action drives both directions. Only the active state's transition can fire, so each
    // trigger flips the region once.
    toolbarRestoredState->addTransition(minimizeApplication, &QAction::triggered, toolbarMinimizedState);
    toolbarMinimizedState->addTransition(minimizeApplication, &QAction::triggered, toolbarRestoredState);
    // Listens to entered() of states in other regions, which moves the E key alone and leaves
    // those regions undisturbed. A new poll or a closed chart each return the key to adding
    // seconds.
    eKeySelectAnswerState->addTransition(pollingVotesState, &QState::entered, eKeyAddSecondsState);
    eKeySelectAnswerState->addTransition(chartHiddenState, &QState::entered, eKeyAddSecondsState);

    // The way back to answer selection. Example: opening the chart selects answers, starting a
    // poll returns to adding seconds, and stopping it with the chart still open selects answers
    // again. With the chart closed, stopping a poll changes nothing, because this transition has
    // been removed.
    connectEkeyToSelectAnswerOnVotesStoppedTransition = new QSignalTransition(pollingStoppedState, &QState::entered);
    connectEkeyToSelectAnswerOnVotesStoppedTransition->setTargetState(eKeySelectAnswerState);
    connectEkeyToSelectAnswerOnChartShownTransition = new QSignalTransition(chartShownState, &QState::entered);
    connectEkeyToSelectAnswerOnChartShownTransition->setTargetState(eKeySelectAnswerState);
    // Has to happen before the engine runs: the property writes of baseState and chartShownState
    // are ignored while these pointers are null.
    eKeyAddSecondsState->registerSpecificTransition(connectEkeyToSelectAnswerOnVotesStoppedTransition,
                                                    connectEkeyToSelectAnswerOnChartShownTransition);

    qCDebug(qxCategory) << "void StateMachine::createTransitions()";
    qCDebug(qxCategory) << "runningState->addTransition(actionList->actionList[ActionList::quitApplication], "
                           "SIGNAL(triggered()), finalState)";
    // Placed on the common ancestor, so quitting works from any combination of states. All active
    // states are left first, so their exit handlers still run, such as the one that restores the
    // wait cursor.
    runningState->addTransition(m_actionList->actionList.value(ActionList::quitApplication), &QAction::triggered,
                                finalState);
}

// Makes the connections that do not depend on the active state: the menu actions work in every
// phase of the run.
void StateMachine::connectTransitionAndStatesToSlots()
{
    // Connected by name because the application is held as a QObject. The finished() signal comes
    // when finalState is entered.
    if (m_application)
        connect(&m_engine, SIGNAL(finished()), m_application, SLOT(quit()));
    if (!m_mainWindow)
        return;
    for (const StateMachineMenuSlot &entry : kStateMachineMenuSlots) {
        const QMetaObject::Connection connection =
            connect(m_actionList->actionList.value(entry.action), SIGNAL(triggered()), m_mainWindow, entry.slot);
        // A failed connect() gives a false Connection, so one missing slot is logged and the
        // remaining entries are still connected. The + 1 skips the macro's digit: "1whatsNew()" is
        // logged as "whatsNew()".
        if (connection)
            m_menuSlots.add(connection);
        else
            qCWarning(qxCategory) << "StateMachine: the main window lacks" << entry.slot + 1;
    }
}
