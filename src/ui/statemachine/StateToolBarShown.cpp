#include "ui/statemachine/StateToolBarShown.h"

#include "util/qxlog.h"

StateToolBarShown::StateToolBarShown(Controller *controller, IScreenshot *screenshot, QObject *mainWindow,
                                     QState *parent)
    : QState(parent)
    , m_controller(controller)
    , m_screenshot(screenshot)
    , m_mainWindow(mainWindow)
{
}

void StateToolBarShown::onEntry(QEvent *event)
{
    qCDebug(qxCategory) << "StateToolBarShown::onEntry starting";
    QState::onEntry(event);
    qCDebug(qxCategory) << "StateToolBarShown::onEntry finished";
}

void StateToolBarShown::onExit(QEvent *event)
{
    qCDebug(qxCategory) << "StateToolBarShown::onExit starting";
    QState::onExit(event);
    emit closeChartRequest();
    qCDebug(qxCategory) << "StateToolBarShown::onExit finished";
}
