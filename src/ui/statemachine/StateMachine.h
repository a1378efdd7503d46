#pragma once
// The application's one hierarchical state machine. Five regions run side by
// side for the whole run: the instructor remote's E key, the results chart,
// the USB base's connection, frequency scan and polling phases, the start-up
// windows, and the toolbar's minimise toggle. The quit action ends the
// machine, which quits the application. It also connects the main window's
// menu actions to the main window's slots.
//
// The main window is reached as a QObject: its signals, slots and the
// "scanStatus" property by name, the rest through IMainWindow; its two
// toolbars through IMainToolbarWindow.

#include "ui/statemachine/StateBindings.h"

#include <QObject>
#include <QStateMachine>

class ActionList;
class AppSettings;
class BaseManagementEventsQt;
class Controller;
class ISendKeys;
class IScreenshot;
class ISettingsAPI;
class NoConnection;
class QFinalState;
class QSignalTransition;
class QState;
class QuorixVariables;
class StateChartHidden;
class StateChartShown;
class StateConnectingBase;
class StateEKeyAddSecondsToTimer;
class StateEKeySelectAnswer;
class StateFinal;
class StateFrequencyAlert;
class StateListenBase;
class StateMainWinShown;
class StateNoConnection;
class StatePollingStopped;
class StatePollingVotes;
class StateSearchingBase;
class StateSomeFreq;
class StateStandby;
class StateToolBarShown;
class StateUpdater;
class UpdaterGUI;

class StateMachine : public QObject
{
    Q_OBJECT

public:
    // Every pointer is borrowed. The application needs a quit() slot. Only
    // with both the action table and the base event adapter is the machine
    // built and started; otherwise it stays empty.
    StateMachine(QObject *application, ActionList *actionList, Controller *controller,
                 BaseManagementEventsQt *baseEvents, ISettingsAPI *settingsApi, NoConnection *noConnection,
                 UpdaterGUI *updaterWindow, QObject *mainWindow, ISendKeys *sendKeys, IScreenshot *screenshot,
                 QuorixVariables *variables, AppSettings *appSettings, QObject *parent = nullptr);
    ~StateMachine() override;
    StateMachine(const StateMachine &) = delete;
    StateMachine &operator=(const StateMachine &) = delete;

    // The engine; its started() tells the creator that the machine runs.
    QStateMachine *engine() { return &m_engine; }

public slots:
    void machinestarted();

private:
    void createStates();
    void createBaseRegion();
    void createWindowRegion();
    void createTransitions();
    void connectTransitionAndStatesToSlots();

    QObject *m_application = nullptr;
    ActionList *m_actionList = nullptr;
    Controller *m_controller = nullptr;
    BaseManagementEventsQt *m_baseEvents = nullptr;
    ISettingsAPI *m_settingsApi = nullptr;
    NoConnection *m_noConnection = nullptr;
    UpdaterGUI *m_updaterWindow = nullptr;
    QObject *m_mainWindow = nullptr;
    ISendKeys *m_sendKeys = nullptr;
    IScreenshot *m_screenshot = nullptr;
    QuorixVariables *m_variables = nullptr;
    AppSettings *m_appSettings = nullptr;

    QStateMachine m_engine;
    StateBindings m_menuSlots;

    QState *runningState = nullptr;
    QState *eKeyState = nullptr;
    StateEKeyAddSecondsToTimer *eKeyAddSecondsState = nullptr;
    StateEKeySelectAnswer *eKeySelectAnswerState = nullptr;
    QState *chartState = nullptr;
    StateChartHidden *chartHiddenState = nullptr;
    StateChartShown *chartShownState = nullptr;
    QState *baseState = nullptr;
    StateSearchingBase *searchingBaseState = nullptr;
    QState *baseFoundState = nullptr;
    StateConnectingBase *connectingBaseState = nullptr;
    QState *baseConnectedState = nullptr;
    StateStandby *standbyState = nullptr;
    QState *idleState = nullptr;
    StateListenBase *listenBaseState = nullptr;
    StateSomeFreq *someFreqState = nullptr;
    StateSearchingBase *freqOccupiedState = nullptr;
    QState *freqFreeState = nullptr;
    QState *someFreqInitialState = nullptr;
    StateFrequencyAlert *frequencyAlertState = nullptr;
    StatePollingVotes *pollingVotesState = nullptr;
    StatePollingStopped *pollingStoppedState = nullptr;
    QState *windowState = nullptr;
    StateNoConnection *noConnectionState = nullptr;
    StateUpdater *updaterState = nullptr;
    StateMainWinShown *mainWinShownState = nullptr;
    QState *spareWindowState = nullptr;
    StateToolBarShown *toolBarShownState = nullptr;
    QState *minimizeState = nullptr;
    QState *toolbarRestoredState = nullptr;
    QState *toolbarMinimizedState = nullptr;
    StateFinal *finalState = nullptr;

    // Created here without a source; the E-key state adds and removes them.
    QSignalTransition *connectEkeyToSelectAnswerOnVotesStoppedTransition = nullptr;
    QSignalTransition *connectEkeyToSelectAnswerOnChartShownTransition = nullptr;
};
