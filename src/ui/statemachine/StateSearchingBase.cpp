#include "ui/statemachine/StateSearchingBase.h"

StateSearchingBase::StateSearchingBase(QState *parent)
    : QState(parent)
{
}
