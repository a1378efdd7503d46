#include "ui/statemachine/StateChartHidden.h"

#include "implementations/ActionList.h"
#include "implementations/Controller.h"
#include "implementations/ISendKeys.h"

#include <QAction>
#include <QMap>

StateChartHidden::StateChartHidden(ActionList *actionList, Controller *controller, ISendKeys *sendKeys, QState *parent)
    : QState(parent)
    , m_actionList(actionList)
    , m_controller(controller)
    , m_sendKeys(sendKeys)
{
    if (!m_actionList || !m_sendKeys)
        return;
    m_presentationKeys.add(connect(m_actionList->actionList.value(ActionList::presentationNext), &QAction::triggered,
                                   m_sendKeys, &ISendKeys::sendPageDown));
    m_presentationKeys.add(connect(m_actionList->actionList.value(ActionList::presentationPrev), &QAction::triggered,
                                   m_sendKeys, &ISendKeys::sendPageUp));
}

void StateChartHidden::onEntry(QEvent *event)
{
    QState::onEntry(event);
    // Repeated entries must never leave two bindings behind.
    m_navigation.clear();
    if (!m_actionList || !m_sendKeys || !m_controller)
        return;
    const QMap<int, QAction *> &actions = m_actionList->actionList;
    m_navigation.add(
        connect(actions.value(ActionList::next), &QAction::triggered, m_sendKeys, &ISendKeys::sendPageDown));
    m_navigation.add(connect(actions.value(ActionList::prev), &QAction::triggered, m_sendKeys, &ISendKeys::sendPageUp));
    m_navigation.add(connect(actions.value(ActionList::rightArrow), &QAction::triggered, m_controller,
                             &Controller::selectExpandToolbar));
    m_navigation.add(connect(actions.value(ActionList::leftArrow), &QAction::triggered, m_controller,
                             &Controller::selectCollapseToolbar));
}

void StateChartHidden::onExit(QEvent *event)
{
    QState::onExit(event);
    m_navigation.clear();
}
