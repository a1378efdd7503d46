/*
 * Links signals to QAction triggers: the constructor stores the pointers and makes the
 * connections, and the private slots then pass each remote command on to Controller with the
 * matching action. The scan request goes straight to its QAction, with no slot of this class in
 * between.
 */
#include "implementations/SignalsTriggerActions.h"

#include "implementations/ActionList.h"
#include "implementations/BaseManagementEventsQt.h"
#include "implementations/Controller.h"

#include <QAction>

SignalsTriggerActions::SignalsTriggerActions(ActionList *actions, BaseManagementEventsQt *baseEvents,
                                             VoteEventsQtSignals *voteEvents, QObject *mainWindow)
    : QObject(nullptr)
    , m_actions(actions)
    , m_baseEvents(baseEvents)
    , m_voteEvents(voteEvents)
    , m_mainWindow(mainWindow)
{
    connectsSignalsToActions();
}

// The constructor runs this once; a second call would connect the signals again and trigger twice
// per signal.
void SignalsTriggerActions::connectsSignalsToActions()
{
    QAction *scan = m_actions ? m_actions->actionList.value(ActionList::scanFrequency, nullptr) : nullptr;
    // Connected by name because m_mainWindow is typed as a plain QObject; QAction::trigger() does
    // nothing while the action is disabled.
    if (m_mainWindow && scan)
        connect(m_mainWindow, SIGNAL(scanNeededSignal()), scan, SLOT(trigger()));
    if (m_baseEvents) {
        connect(m_baseEvents, &BaseManagementQtSignals::instructorRemoteCommandStartStopSelectSignal, this,
                &SignalsTriggerActions::triggerActionStartIfEnabled);
        connect(m_baseEvents, &BaseManagementQtSignals::instructorRemoteCommandShowResultsSignal, this,
                &SignalsTriggerActions::triggerActionChartIfEnabled);
    }
}

void SignalsTriggerActions::triggerActionStartIfEnabled()
{
    Controller::triggerActionIfEnabled(m_actions, ActionList::startStopPolling, "Trigger action");
}

void SignalsTriggerActions::triggerActionChartIfEnabled()
{
    Controller::triggerActionIfEnabled(m_actions, ActionList::showHideChart, "Trigger action");
}
