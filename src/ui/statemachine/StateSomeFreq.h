#pragma once
// The base's frequency result is known (free, occupied or not yet told); the
// machine re-enables the actions the scan had disabled on entry.

#include <QState>

class ActionList;
class Controller;

class StateSomeFreq : public QState
{
    Q_OBJECT
public:
    // Neither pointer is owned.
    StateSomeFreq(Controller *controller, ActionList *actionList, QState *parent = nullptr);

private:
    Controller *m_controller = nullptr;
    ActionList *m_actionList = nullptr;
};
