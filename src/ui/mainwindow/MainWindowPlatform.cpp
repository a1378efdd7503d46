// The main window's platform hooks: becoming the active application, sleep
// and wake, and the window list the capture chooser offers.

#include "ui/mainwindow/MainWindow.h"

#include "capturecode/AppWindowInfo.h"
#include "capturecode/CaptureController.h"
#include "platforms/PMNotifier.h"
#include "util/qxlog.h"

void MainWindow::makeItselfAsActiveAppForAddingMenu()
{
    qCDebug(qxCategory) << "makeItselfAsActiveAppForAddingMenu";
    PMNotifier::getInstance()->_becomeMainWindow(winId());
    raise();
}

void MainWindow::makeItselfAsActiveApp()
{
    // The application becomes the active one; the main window does not stay up.
    showNormal();
    PMNotifier::getInstance()->_becomeMainWindow(winId());
    raise();
    hide();
}

void MainWindow::platformInit()
{
    PMNotifier *notifier = PMNotifier::getInstance();
    connect(notifier, &PMNotifier::systemSleep, this, &MainWindow::handleSystemSleep, Qt::UniqueConnection);
    connect(notifier, &PMNotifier::systemWake, this, &MainWindow::handleSystemWakeup, Qt::UniqueConnection);
}

void MainWindow::updateApplicationWindowList()
{
    if (m_captureController)
        m_captureController->updateWindowList();
}

QList<AppWindowInfo> MainWindow::getAppWindowInfoList()
{
    return m_captureController ? m_captureController->appWindowInfoList() : QList<AppWindowInfo>();
}
