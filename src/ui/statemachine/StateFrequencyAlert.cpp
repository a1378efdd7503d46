/*
 * Logs entry and exit around the QState handlers and does nothing else, so being in this state has
 * no side effect of its own.
 */
#include "ui/statemachine/StateFrequencyAlert.h"

#include "util/qxlog.h"

StateFrequencyAlert::StateFrequencyAlert(Controller *controller, QState *parent)
    : QState(parent)
    , m_controller(controller)
{
}

void StateFrequencyAlert::onEntry(QEvent *event)
{
    qCDebug(qxCategory) << "StateFrequencyAlert on entry";
    QState::onEntry(event);
}

void StateFrequencyAlert::onExit(QEvent *event)
{
    qCDebug(qxCategory) << "StateFrequencyAlert on exit";
    QState::onExit(event);
}
