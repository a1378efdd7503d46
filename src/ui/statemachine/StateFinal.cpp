/*
 * The entry handler only logs; QStateMachine itself emits finished() for a top-level final state.
 */
#include "ui/statemachine/StateFinal.h"

#include <QDebug>

StateFinal::StateFinal(Controller *controller, QState *parent)
    : QFinalState(parent)
    , m_controller(controller)
{
}

void StateFinal::onEntry(QEvent *event)
{
    QFinalState::onEntry(event);
    qDebug().noquote() << "virtual void StateFinal::onEntry(QEvent *)"
                       << "ended";
}
