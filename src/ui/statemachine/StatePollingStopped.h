#pragma once
// A class session runs on the base without a poll: Up and Down choose the
// question type while this state is active.

#include "ui/statemachine/StateBindings.h"

#include <QState>

class ActionList;
class Controller;
class ISendKeys;

class StatePollingStopped : public QState
{
    Q_OBJECT
public:
    // No pointer is owned.
    StatePollingStopped(Controller *controller, ISendKeys *sendKeys, ActionList *actionList, QState *parent = nullptr);

protected:
    void onEntry(QEvent *event) override;
    void onExit(QEvent *event) override;

private:
    Controller *m_controller = nullptr;
    ISendKeys *m_sendKeys = nullptr;
    ActionList *m_actionList = nullptr;
    StateBindings m_arrows;
};
