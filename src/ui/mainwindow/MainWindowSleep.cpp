// The computer's sleep and wake reach the toolbars through the main window's
// two signals; each toolbar's constructor connects to them.

#include "ui/mainwindow/MainWindow.h"

#include "util/qxlog.h"

void MainWindow::handleSystemSleep()
{
    qCDebug(qxCategory).noquote() << "handleSystemSleep";
    emit on_systemSleep();
}

void MainWindow::handleSystemWakeup()
{
    qCDebug(qxCategory).noquote() << "handleSystemWakeup";
    emit on_systemWake();
}
