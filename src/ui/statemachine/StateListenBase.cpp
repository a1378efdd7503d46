/*
 * Shows the wait cursor and starts a frequency scan on entry, then takes the cursor away on exit.
 */
#include "ui/statemachine/StateListenBase.h"

#include "implementations/Controller.h"

#include <QApplication>

StateListenBase::StateListenBase(Controller *controller, QObject *mainWindow, QState *parent)
    : QState(parent)
    , m_controller(controller)
    , m_mainWindow(mainWindow)
{
}

void StateListenBase::onEntry(QEvent *event)
{
    QState::onEntry(event);
    // Pushed even without a controller, because onExit pops one cursor unconditionally.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_controller)
        m_controller->scanFrequencies(true);
}

void StateListenBase::onExit(QEvent *event)
{
    QState::onExit(event);
    // Every entry pushed one cursor; each exit pops it, answered or not.
    QApplication::restoreOverrideCursor();
}
