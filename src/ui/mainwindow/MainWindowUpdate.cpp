// The update notice after sign-in and the base-station notifications that
// keep the page's base indicator current.

#include "ui/mainwindow/MainWindow.h"

#include "api/clsVellConnectionManager.h"
#include "checkforupdate/UpdaterGUI.h"
#include "checkforupdate/msiOptionalUpdateNotification.h"
#include "config/AppSettings.h"
#include "implementations/ActionList.h"
#include "implementations/Controller.h"
#include "util/qxlog.h"

#include <QAction>

namespace {

// Update states of the REST core's update check.
constexpr int kMainWindowUpdateOptional = 4;
// This state brings up the notice even when optional notices are disabled, and a skipped version
// does not suppress it.
constexpr int kMainWindowUpdateEndOfSupport = 5;

} // namespace

// The sign-in reply itself is not used; its arrival is the signal. The signed-in flags are set
// first, so code run from the event loop further down already sees a signed-in user.
void MainWindow::checkAndShowOptionalUpdateNotificationAfterLogin(QJsonDocument)
{
    m_isUserLoggedIn = true;
    m_wasUserLoggedIn = true;
    qCDebug(qxCategory) << "checkAndShowOptionalUpdateNotificationAfterLogin"
                        << "set m_isUserLoggedIn as true";

    getWebLoginAccessToken();

    if (m_actionList) {
        if (QAction *action = m_actionList->actionList.value(ActionList::checkForUpdate))
            action->setEnabled(true);
    }

    const UpdateTestValues testValues = updateTestValues();
    // Without a connection manager m_updateState keeps its earlier value, and the notice below is
    // decided from that.
    if (m_connectionManager) {
        QString caption;
        QString description;
        // Runs a local event loop until the update service answers or times out.
        m_updateState = m_connectionManager->handleRequestUpdateInfo(
            m_appVariables, m_appSettings, testValues.testUpdates, testValues.isRequired, testValues.updateVersion,
            caption, description, false);
    }
    showOptionalUpdateNotification();
}

// Turns an optional update the user chose to skip into 0, and passes other states through. For an
// offered version 5.2 the key is "skipVersion5.2"; its presence alone counts, whatever value it
// holds.
int MainWindow::getSoftwareUpdateStateBasedOnUserChoice()
{
    if (m_updateState != kMainWindowUpdateOptional)
        return m_updateState;
    const QString offered = m_connectionManager ? m_connectionManager->updateInfo().version : QString();
    if (m_appSettings && m_appSettings->contains(QStringLiteral("skipVersion%1").arg(offered)))
        return 0;
    return kMainWindowUpdateOptional;
}

int MainWindow::showOptionalUpdateNotification()
{
    const bool noticesDisabled =
        msiOptionalUpdateNotification::isToDisableShowOptionalUpdate(m_programPath.toLocal8Bit().constData());
    const int state = getSoftwareUpdateStateBasedOnUserChoice();
    // With notices disabled, state 4 shows nothing while state 5 still does.
    if ((state == kMainWindowUpdateOptional && !noticesDisabled) || state == kMainWindowUpdateEndOfSupport) {
        m_updaterShowing = true;
        if (m_controller)
            m_controller->m_updatePending = true;
        if (m_updaterGui) {
            const QString notesUrl = m_connectionManager ? m_connectionManager->updateInfo().notesURL : QString();
            m_updaterGui->showUI(QByteArray(), notesUrl, true);
        }
    }
    // The state is returned whether or not a notice appeared, so 4 does not prove that the user
    // saw one.
    return state;
}

// Only logs the reply; m_updateState is not touched.
void MainWindow::handleUpdateInfo(QJsonDocument updateInfo)
{
    qCDebug(qxCategory) << "Received update info:" << updateInfo;
}

void MainWindow::onUsbBaseStatusChanged()
{
    // Counts every notification, including those that turn out to change nothing.
    ++m_usbBaseStatusChangeCount;
    auto *controller = m_baseController;
    // Only state 2 counts as connected; any other state, or no controller, counts as disconnected.
    const bool connected = controller && controller->m_baseConnectionState == 2;
    if (connected == m_isUsbBaseConnected)
        return;
    // Past this point the connection really changed. Both sent marks are cleared and the new state
    // is stored before the indicator call, so that it works from current values.
    m_baseIndicatorSent = false;
    m_baseUrlSent = false;
    m_isUsbBaseConnected = connected;
    setUsbBaseIndicator(true);
}

void MainWindow::onUsbBaseFrequenciesChecked()
{
    if (auto *controller = m_baseController)
        controller->cleanupForCheckFrequency();
    // Set after the cleanup, and also when there is no controller to clean up.
    m_frequenciesChecked = true;
}
