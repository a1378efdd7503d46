// Application-level events handed on by the application event filter: launch
// URLs, files to open, window activation; and the splash screen's debug link.

#include "ui/mainwindow/MainWindow.h"

#include "implementations/ActionList.h"
#include "platforms/FocusFrameManager.h"
#include "util/VellDebugOutput.h"
#include "util/clsAppEventFilter.h"
#include "util/qxlog.h"

#include <QAction>

namespace {

void mainWindowEnableAction(ActionList *actions, int index, bool enabled)
{
    if (!actions)
        return;
    if (QAction *action = actions->actionList.value(index))
        action->setEnabled(enabled);
}

} // namespace

void MainWindow::handleUrlOpen(const QUrl &url)
{
    qCDebug(qxCategory).nospace() << "MainWindow::"
                                  << "handleUrlOpen"
                                  << " url:" << clsAppEventFilter::urlForLog(url);
    parseLaunchUrl(url);
}

void MainWindow::handleFileOpen(const QString &file)
{
    qCDebug(qxCategory).nospace().noquote() << "MainWindow::"
                                            << "handleFileOpen"
                                            << " file: " << file;
}

void MainWindow::handleWindowActivate()
{
    if (!m_courseMenuEnabled)
        return;
    mainWindowEnableAction(m_actionList, ActionList::closeMainWindow, true);
    mainWindowEnableAction(m_actionList, ActionList::miniMaximizeMainWindow, true);
    // The update check is offered only to a signed-in instructor.
    if (m_isUserLoggedIn)
        mainWindowEnableAction(m_actionList, ActionList::checkForUpdate, true);
}

void MainWindow::handleWindowDeactivate()
{
    if (FocusFrameManager *frames = FocusFrameManager::instance()) {
        frames->saveCurrentFocus();
        frames->hideAllFocusFrames();
    }
    mainWindowEnableAction(m_actionList, ActionList::closeMainWindow, false);
    mainWindowEnableAction(m_actionList, ActionList::miniMaximizeMainWindow, false);
    mainWindowEnableAction(m_actionList, ActionList::checkForUpdate, false);
}

void MainWindow::onDebugLinkActivated(const QString &link)
{
    if (link != QLatin1String("dbg")) {
        qCWarning(qxCategory) << "Unrecognized debug link" << link;
        return;
    }
    qCDebug(qxCategory) << "Showing debug window";
    if (VellDebugOutput::g_s)
        VellDebugOutput::g_s->show();
    VellDebugOutput::SetGlobalDebugHandler();
    qCInfo(qxCategory) << "Global handler now set";
}
