#include "ui/statemachine/StateStandby.h"

StateStandby::StateStandby(QState *parent)
    : QState(parent)
{
}

void StateStandby::onEntry(QEvent *event)
{
    QState::onEntry(event);
    // Emitted while entering, so the machine takes the transition in the same step.
    if (m_mode == 1)
        emit autoTransition();
    else
        emit normalTransition();
}
