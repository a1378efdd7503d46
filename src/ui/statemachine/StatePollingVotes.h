#pragma once
// A poll is collecting votes on the base.

#include <QState>

class ActionList;
class Controller;
class ISendKeys;

class StatePollingVotes : public QState
{
    Q_OBJECT
public:
    // No pointer is owned.
    StatePollingVotes(Controller *controller, ISendKeys *sendKeys, ActionList *actionList, QState *parent = nullptr);

protected:
    void onEntry(QEvent *event) override;
    void onExit(QEvent *event) override;

private:
    Controller *m_controller = nullptr;
    ISendKeys *m_sendKeys = nullptr;
    ActionList *m_actionList = nullptr;
};
