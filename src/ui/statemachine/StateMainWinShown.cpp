#include "ui/statemachine/StateMainWinShown.h"

StateMainWinShown::StateMainWinShown(QObject *mainWindow, Controller *controller, QState *parent)
    : QState(parent)
    , m_mainWindow(mainWindow)
    , m_controller(controller)
{
}
