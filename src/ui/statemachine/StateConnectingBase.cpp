/*
 * Only passes the parent to QState; entry does nothing extra.
 */
#include "ui/statemachine/StateConnectingBase.h"

StateConnectingBase::StateConnectingBase(QState *parent)
    : QState(parent)
{
}
