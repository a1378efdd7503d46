#include "ui/statemachine/StatePollingStopped.h"

#include "implementations/ActionList.h"
#include "implementations/Controller.h"
#include "util/qxlog.h"

#include <QAction>

StatePollingStopped::StatePollingStopped(Controller *controller, ISendKeys *sendKeys, ActionList *actionList,
                                         QState *parent)
    : QState(parent)
    , m_controller(controller)
    , m_sendKeys(sendKeys)
    , m_actionList(actionList)
{
}

void StatePollingStopped::onEntry(QEvent *event)
{
    qCDebug(qxCategory) << "StatePollingStopped::onEntry() entered";
    QState::onEntry(event);
    m_arrows.clear();
    if (m_actionList && m_controller) {
        m_arrows.add(connect(m_actionList->actionList.value(ActionList::downArrow), &QAction::triggered, m_controller,
                             &Controller::selectNextQuestionType));
        m_arrows.add(connect(m_actionList->actionList.value(ActionList::upArrow), &QAction::triggered, m_controller,
                             &Controller::selectPreviousQuestionType));
    }
    qCDebug(qxCategory) << "StatePollingStopped::onEntry() done";
}

void StatePollingStopped::onExit(QEvent *event)
{
    qCDebug(qxCategory) << "StatePollingStopped::onExit() entered";
    m_arrows.clear();
    QState::onExit(event);
    qCDebug(qxCategory) << "StatePollingStopped::onExit() done";
}
