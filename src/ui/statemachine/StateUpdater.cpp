#include "ui/statemachine/StateUpdater.h"

#include "api/clsVellConnectionManager.h"
#include "checkforupdate/NoConnection.h"
#include "checkforupdate/UpdaterGUI.h"
#include "config/QuorixVariables.h"
#include "ui/statemachine/StateNoConnection.h"
#include "util/IController.h"
#include "api/ICloudMainWindow.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"

#include <QByteArray>
#include <QMetaObject>
#include <QVariant>

StateUpdater::StateUpdater(UpdaterGUI *updaterWindow, NoConnection *noConnection,
                           const StateNoConnection *noConnectionState, QuorixVariables *variables,
                           AppSettings *appSettings, QObject *mainWindow, QState *parent)
    : QState(parent)
    , m_updaterWindow(updaterWindow)
    , m_noConnection(noConnection)
    , m_noConnectionState(noConnectionState)
    , m_variables(variables)
    , m_appSettings(appSettings)
    , m_mainWindow(mainWindow)
{
    if (m_variables) {
        const QString path = QStringLiteral("/quorix/%1/").arg(m_variables->Environment);
        const QString descriptorName =
            QStringLiteral("%1-%2-%3")
                .arg(m_variables->ApplicationFolderName, m_variables->Environment, m_variables->BuildNumber);
        const QString query = QStringLiteral("?OS=%1").arg(m_variables->PlatformShortName);
        m_descriptorUrl = m_updateServiceHost + path + descriptorName + QStringLiteral(".xml") + query;
    }
    qCDebug(qxCategory).noquote() << "Will query for" << m_descriptorUrl;
}

void StateUpdater::onEntry(QEvent *event)
{
    QState::onEntry(event);
    IMainWindow *window = dynamic_cast<IMainWindow *>(m_mainWindow);
    const int result = window ? window->m_updateState : 0;
    if (!m_updaterWindow) {
        qCWarning(qxCategory) << "StateUpdater: no update window";
        return;
    }

    if (result == 1) {
        const clsVellConnectionManager *core = ICloudMainWindow::connectionManagerOf(window);
        const UpdateInfo info = core ? core->updateInfo() : UpdateInfo();
        if (m_noConnection)
            m_noConnection->hide();
        // Stays until the offer's own buttons close it.
        m_updaterWindow->showUI(QByteArray(), info.notesURL, false);
        return;
    }

    if (m_noConnectionState && m_noConnectionState->shownForUpdateCheck())
        completeHeldBackStartUp();
    m_updaterWindow->sendClosedSignal();
}

void StateUpdater::onExit(QEvent *event)
{
    QState::onExit(event);
    if (m_updaterWindow)
        m_updaterWindow->hide();
}

void StateUpdater::completeHeldBackStartUp()
{
    if (!m_mainWindow)
        return;
    if (!QMetaObject::invokeMethod(m_mainWindow, "closeSplash", Qt::DirectConnection, Q_ARG(unsigned int, 1u)))
        qCWarning(qxCategory) << "StateUpdater: main window offers no closeSplash(unsigned int)";
    m_mainWindow->setProperty("visible", true);

    IMainWindow *window = dynamic_cast<IMainWindow *>(m_mainWindow);
    if (!window)
        return;
    window->mainWindowInit();
    window->loadWebViewWithInitialUrl();
    window->m_updaterShowing = false;
    window->m_updateCheckFailed = false;
    if (window->m_controller) {
        window->m_controller->m_updatePending = false;
        window->m_controller->m_updateCheckFailed = false;
        window->m_controller->openConnections();
    }
}
