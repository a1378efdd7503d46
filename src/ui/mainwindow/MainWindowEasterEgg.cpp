// The hidden developer settings: the shortcut on the sign-in page, switching
// the server set at run time, and the update-test values.
#include "ui/mainwindow/MainWindow.h"

#include "api/clsVellConnectionManager.h"
#include "config/QuorixVariables.h"
#include "featureflags/ReadFeatureFlags.h"
#include "ui/mainwindow/MainWindowForm.h"
#include "ui/hiddensettings/dlgEasterEgg.h"
#include "util/qxlog.h"

#include <QKeySequence>
#include <QShortcut>
#include <QTime>
#include <QUrl>
#include <QWebEngineView>

namespace {
const QKeySequence kEasterEggKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_Period);
} // namespace

// Repeated calls add nothing: the dialog and the shortcut are each made only while their pointer
// is null, so each signal is connected once and one key press opens the dialog once.
void MainWindow::initEasterEgg()
{
    if (!m_dlgEasterEgg) {
        m_dlgEasterEgg = new dlgEasterEgg(nullptr);
        connect(m_dlgEasterEgg, &dlgEasterEgg::onDlgEasterEggClose, this, &MainWindow::handleDlgEasterEggClose);
        // Parentless, so it goes with the window explicitly.
        connect(this, &QObject::destroyed, m_dlgEasterEgg, [dialog = m_dlgEasterEgg] { delete dialog; });
    }
    if (m_easterEggKeyShortcut)
        return;
    m_easterEggKeyShortcut = new QShortcut(kEasterEggKeys, this);
    qCDebug(qxCategory).noquote() << "initEasterEgg"
                                  << "m_easterEggKeyShortcut->isEnabled()="
                                  << (m_easterEggKeyShortcut->isEnabled() ? "true" : "false");
    connect(m_easterEggKeyShortcut, &QShortcut::activated, this, &MainWindow::handleEasterEggShortCutActivated);
}

void MainWindow::handleEasterEggShortCutActivated()
{
    openEasterEggWindow();
}

void MainWindow::openEasterEggWindow()
{
    // The dialog gets the server set in force before it is shown, so that on closing its
    // branchVal() can be compared with BRANCH_SELECTION to tell a real change.
    if (!m_dlgEasterEgg)
        return;
    m_dlgEasterEgg->setBranchVal(MainWindow::BRANCH_SELECTION);
    // With versionString "7.1" and BuildNumber "20" the text is " 7.1.20"; without m_appVariables
    // both parts are empty and " ." remains.
    m_dlgEasterEgg->setVersion(tr(" %1.%2").arg(m_appVariables ? m_appVariables->versionString : QString(),
                                                m_appVariables ? m_appVariables->BuildNumber : QString()));
    m_dlgEasterEgg->reset();
    m_dlgEasterEgg->show();
}

void MainWindow::handleDlgEasterEggClose(bool isConfigurationChanged)
{
    if (!isConfigurationChanged || !m_dlgEasterEgg)
        return;
    qCDebug(qxCategory) << "settings changed from easteregg.";
    const int chosen = m_dlgEasterEgg->branchVal();
    // Choosing the set already in use must not reload the page or start the rollout again, even if
    // other settings in the dialog changed.
    if (chosen == MainWindow::BRANCH_SELECTION)
        return;
    qCDebug(qxCategory) << "server changed from :" << MainWindow::BRANCH_SELECTION << " to:" << chosen;
    // Both copies of the selection change together, and before the steps below:
    // getCurrentRolloutKey reads the window's copy, so a key fetched from here on belongs to the
    // new set.
    MainWindow::BRANCH_SELECTION = chosen;
    clsVellConnectionManager::BRANCH_SELECTION = chosen;
    m_startUrl = getCurrentWebUrl();
    const QString initialUrl = getInitialWebEngineUrl();
    if (ui && ui->webEngineView)
        ui->webEngineView->setUrl(QUrl(initialUrl));
    qCDebug(qxCategory).noquote() << "handleDlgEasterEggClose"
                                  << QStringLiteral("ui->webEngineView->setUrl(QUrl(%1)) at ")
                                         .arg(clsVellConnectionManager::FilterOutSecurityInfo(
                                             QUrl(initialUrl).adjusted(QUrl::RemoveUserInfo).toString()))
                                  << QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz"));
    if (m_readFeatureFlags)
        m_readFeatureFlags->initRollout();
    // The new address carries none of the window's items yet. While these flags are true,
    // writeDisplayItems returns at once and writeBaseItems leaves out the connected item, so both
    // are cleared to have the items written again.
    m_displayInfoSent = false;
    m_baseIndicatorSent = false;
}

IMainWindow::UpdateTestValues MainWindow::updateTestValues() const
{
    UpdateTestValues values;
    // Before initEasterEgg has made the dialog, the caller gets a default-constructed
    // UpdateTestValues.
    if (m_dlgEasterEgg) {
        values.testUpdates = m_dlgEasterEgg->m_testUpdates;
        values.isRequired = m_dlgEasterEgg->m_isRequired;
        values.updateVersion = m_dlgEasterEgg->m_updateVersion;
    }
    return values;
}
