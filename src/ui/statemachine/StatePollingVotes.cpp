#include "ui/statemachine/StatePollingVotes.h"

#include "util/qxlog.h"

StatePollingVotes::StatePollingVotes(Controller *controller, ISendKeys *sendKeys, ActionList *actionList,
                                     QState *parent)
    : QState(parent)
    , m_controller(controller)
    , m_sendKeys(sendKeys)
    , m_actionList(actionList)
{
}

void StatePollingVotes::onEntry(QEvent *event)
{
    qCDebug(qxCategory) << "StatePollingVotes::onEntry() entered";
    QState::onEntry(event);
    qCDebug(qxCategory) << "StatePollingVotes::onEntry() done";
}

void StatePollingVotes::onExit(QEvent *event)
{
    qCDebug(qxCategory) << "StatePollingVotes::onExit() entered";
    QState::onExit(event);
    qCDebug(qxCategory) << "StatePollingVotes::onExit() done";
}
