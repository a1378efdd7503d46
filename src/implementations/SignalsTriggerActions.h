#pragma once
// Triggers the start/stop and chart actions from the two older instructor
// remote signals of a base event adapter, and the frequency scan from the
// main window's scan request; an action is only triggered while enabled.

#include <QObject>

class ActionList;
class BaseManagementEventsQt;
class VoteEventsQtSignals;

class SignalsTriggerActions : public QObject
{
    Q_OBJECT
public:
    // None of the four is owned. mainWindow is the main window, reached
    // through its scanNeededSignal() only (it lives in the layer above).
    SignalsTriggerActions(ActionList *actions, BaseManagementEventsQt *baseEvents, VoteEventsQtSignals *voteEvents,
                          QObject *mainWindow);

    void connectsSignalsToActions();

private slots:
    void triggerActionStartIfEnabled();
    void triggerActionChartIfEnabled();

private:
    ActionList *m_actions = nullptr;
    BaseManagementEventsQt *m_baseEvents = nullptr;
    VoteEventsQtSignals *m_voteEvents = nullptr; // kept, not used
    QObject *m_mainWindow = nullptr;
};
