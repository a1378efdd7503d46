#include "ui/statemachine/StateSomeFreq.h"

StateSomeFreq::StateSomeFreq(Controller *controller, ActionList *actionList, QState *parent)
    : QState(parent)
    , m_controller(controller)
    , m_actionList(actionList)
{
}
