#include "api/clsEventLoop.h"

clsEventLoop::clsEventLoop(QObject *parent)
    : QEventLoop(parent)
{
}

void clsEventLoop::handleEndEventLoop()
{
    quit();
}
