// The native menus of the main window and the slots of their entries.

#include "ui/mainwindow/MainWindow.h"

#include "api/clsFragmentPackedUrl.h"
#include "api/clsVellConnectionManager.h"
#include "checkforupdate/UpToDate.h"
#include "checkforupdate/UpdaterGUI.h"
#include "implementations/ActionList.h"
#include "platforms/IApplicationHider.h"
#include "platforms/X11Connection.h"
#include "ui/about/AboutApp.h"
#include "ui/mainwindow/MainWindowForm.h"
#include "util/dlgDebugLogging.h"
#include "util/qxlog.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTime>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {
const QString kMenusLaunchRoute = QStringLiteral("/qtlaunch/");
const QString kMenusLaunchStateItem = QStringLiteral("state");
const QString kMenusStateNewCourse = QStringLiteral("newCourse");
const QString kMenusStateArchived = QStringLiteral("archived");

// Result codes of the REST core's update check.
constexpr int kMenusUpdateUpToDate = 0;
constexpr int kMenusUpdateServerError = -1;

// The actions whose enabled state follows the course state.
const int kMenusCourseStateActions[] = {ActionList::closeMainWindow, ActionList::miniMaximizeMainWindow};

const QString kMenusQuitEntryName = QStringLiteral("quitApplicationMenuEntry");
} // namespace

// ---- Native menus

QMenu *MainWindow::addToCommonTopLevelMenu(QMenu *menu)
{
    qCDebug(qxCategory) << "addToCommonTopLevelMenu";
    if (g_singleton)
        g_singleton->makeItselfAsActiveAppForAddingMenu();
    if (m_menuBar && menu) {
        if (menu->title() == MENU_FILE)
            addQuitEntry(menu);
        m_menuBar->addMenu(menu);
    }
    qCDebug(qxCategory) << "returnQAction=" << (menu ? menu->menuAction() : nullptr) << ", subMenu=" << menu;
    return menu;
}

void MainWindow::addQuitEntry(QMenu *file)
{
    // Only macOS gives every application a menu of its own with Quit in it;
    // elsewhere the File menu ends with it (on macOS Qt moves the entry into
    // the application menu by its role). The entry closes the window as its
    // close button does, so held clicker votes are asked about before the
    // table's Quit action stops the state machine; it takes that action's
    // text and key.
    QAction *tableQuit = m_actionList ? m_actionList->actionList.value(ActionList::quitApplication) : nullptr;
    if (!tableQuit || file->findChild<QAction *>(kMenusQuitEntryName))
        return;
    file->addSeparator();
    QAction *entry = file->addAction(tableQuit->text());
    entry->setObjectName(kMenusQuitEntryName);
    entry->setShortcut(tableQuit->shortcut());
    entry->setMenuRole(QAction::QuitRole);
    connect(entry, &QAction::triggered, this, &QWidget::close);
}

void MainWindow::switchMenu(const QString &fromDisable, const QString &toEnable)
{
    qCDebug(qxCategory).noquote() << "switchMenu"
                                  << "fromDisable=" << fromDisable << ", toEnable=" << toEnable;
    if (fromDisable == MENU_COURSES)
        disableCourseMenu();
    if (toEnable == MENU_COURSES)
        enableCourseMenu();
}

void MainWindow::disableCourseMenu()
{
    qCDebug(qxCategory) << "disableCourseMenu";
    m_courseMenuEnabled = false;
    for (int index : kMenusCourseStateActions)
        setMenuActionEnabled(index, true);
    if (m_isUserLoggedIn)
        setMenuActionEnabled(ActionList::checkForUpdate, false);
}

void MainWindow::enableCourseMenu()
{
    qCDebug(qxCategory) << "enableCourseMenu";
    for (int index : kMenusCourseStateActions)
        setMenuActionEnabled(index, true);
    if (m_isUserLoggedIn)
        setMenuActionEnabled(ActionList::checkForUpdate, true);
    m_courseMenuEnabled = true;
}

void MainWindow::setMenuActionEnabled(int index, bool enabled)
{
    QAction *action = m_actionList ? m_actionList->actionList.value(index) : nullptr;
    if (action)
        action->setEnabled(enabled);
}

// ---- Window entries

void MainWindow::closeMainWindow()
{
    // The desktop knows the process by its executable's name.
    const QString executableName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (!IApplicationHider::instance()->hideApplication(executableName))
        qCWarning(qxCategory) << "closeMainWindow"
                              << "the application could not be hidden";
}

bool MainWindow::windowsCanBeMinimized() const
{
    return QGuiApplication::platformName() != QLatin1String("xcb")
           || X11Connection::windowManagerRunning(qgetenv("DISPLAY"));
}

void MainWindow::toggleMiniMaximizeMainWindow()
{
    const bool restore = isMinimized();
    if (!restore && !windowsCanBeMinimized()) {
        // Nothing iconifies a window without a window manager: the window
        // stays, and its menus with it.
        qCInfo(qxCategory) << "no window manager to minimize the window";
        return;
    }
    if (restore) {
        showNormal();
    } else if (m_updaterGui && m_updaterGui->isVisible()) {
        m_updaterGui->showMinimized();
    } else {
        showMinimized();
    }
    for (int index : kMenusCourseStateActions)
        setMenuActionEnabled(index, restore);
    setMenuActionEnabled(ActionList::checkForUpdate, restore);
}

// ---- Help entries

void MainWindow::openSitePage(const QString &address)
{
    // A translation may point the entry at a page of its own language.
    const QUrl page(tr(address.toUtf8().constData()));
    qCDebug(qxCategory) << "open in browser:" << page.toString(QUrl::RemoveUserInfo);
    QDesktopServices::openUrl(page);
}

void MainWindow::whatsNew()
{
    openSitePage(URL_WHATS_NEW);
}

void MainWindow::QuorixHelp()
{
    openSitePage(URL_QUORIX_HELP);
}

void MainWindow::visitQuorixDotCom()
{
    openSitePage(URL_VISIT_QUORIX_DOTCOM);
}

void MainWindow::sendQuorixFeedback()
{
    openSitePage(URL_SEND_QUORIX_FEEDBACK);
}

void MainWindow::checkForUpdate()
{
    if (!m_updaterGui) {
        qCCritical(qxCategory) << "checkForUpdate"
                               << "m_updaterWindow: unexpected null";
        return;
    }
    if (!m_connectionManager) {
        qCCritical(qxCategory) << "checkForUpdate"
                               << "m_connectionManager: unexpected null";
        return;
    }

    const UpdateTestValues test = updateTestValues();
    QString title;
    QString description;
    const int result = m_connectionManager->handleRequestUpdateInfo(
        m_appVariables, m_appSettings, test.testUpdates, test.isRequired, test.updateVersion, title, description, true);
    m_updateState = result;

    if (result == kMenusUpdateUpToDate) {
        if (!m_upToDateWindow)
            m_upToDateWindow = new UpToDate(this, m_appVariables);
        m_upToDateWindow->showUI(title, description);
        return;
    }
    if (result == kMenusUpdateServerError) {
        qCDebug(qxCategory) << "There is connection error with software update server";
        m_updateCheckFailed = true;
        return;
    }
    m_updaterShowing = true;
    qCDebug(qxCategory) << "Detected software update:" << result;
    const UpdateInfo info = m_connectionManager->updateInfo();
    m_updaterGui->showUI(QByteArray(), info.notesURL, true);
}

void MainWindow::debugLogging()
{
    auto *entry = qobject_cast<QAction *>(sender());
    if (!m_dlgDebugLogging || !entry)
        return;
    const QString text = entry->text();
    if (text.contains(QLatin1String("Start"))) {
        m_dlgDebugLogging->setLoggingMode(dlgDebugLogging::LOGGING_STARTED);
        m_dlgDebugLogging->show();
    } else if (text.contains(QLatin1String("Stop"))) {
        m_dlgDebugLogging->setLoggingMode(dlgDebugLogging::LOGGING_STOPPED);
        m_dlgDebugLogging->show();
    }
}

void MainWindow::aboutApplication()
{
    if (!m_aboutApp)
        return;
    // With the keyboard, so Escape closes it at once.
    m_aboutApp->showOver(this);
}

void MainWindow::toggleAboutUIShowState()
{
    if (m_aboutToggled || !m_aboutApp)
        return;
    m_aboutToggled = true;
    // The instructor opened the box before this came: hiding it would take
    // it away from them.
    if (m_aboutApp->isVisible())
        return;
    qCDebug(qxCategory) << "call m_aboutApp->show()";
    m_aboutApp->show();
    qCDebug(qxCategory) << "call m_aboutApp->hide()";
    m_aboutApp->hide();
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    QMainWindow::keyPressEvent(event);
}

// ---- Course entries: the web application opens the screen after signing in
// with its own access token.

void MainWindow::newCourse()
{
    withPageAccessToken("newCourse", &MainWindow::continueNewCourseAfterReceivingLoginAccessToken);
}

void MainWindow::archivedCourses()
{
    withPageAccessToken("archivedCourses", &MainWindow::continueArchivedCoursesAfterReceivingLoginAccessToken);
}

void MainWindow::withPageAccessToken(const char *caller, void (MainWindow::*next)(QString))
{
    QWebEngineView *view = ui ? ui->webEngineView : nullptr;
    if (!view) {
        qCCritical(qxCategory) << caller << "ignoring without a web view";
        return;
    }
    runPageScript(view->page(), JS_GET_ACCESS_TOKEN,
                  [next](MainWindow *self, const QVariant &token) { (self->*next)(token.toString()); });
}

QUrl MainWindow::launchRouteUrl(const QString &loginToken, const QString &state) const
{
    clsFragmentPackedUrl packed(getCurrentWebUrlWithoutUserInfo());
    QUrl normal;
    normal.setScheme(packed.scheme());
    normal.setAuthority(packed.authority(), QUrl::TolerantMode);
    normal.setPath(kMenusLaunchRoute + loginToken, QUrl::DecodedMode);
    QUrlQuery query = packed.m_query;
    query.addQueryItem(kMenusLaunchStateItem, state);
    normal.setQuery(query);
    return clsFragmentPackedUrl::normalToFragmentPacked(normal);
}

QString MainWindow::loadLaunchRoute(const QString &loginToken, const QString &state, const char *logText)
{
    const QUrl url = launchRouteUrl(loginToken, state);
    const QString masked = webUrlForLog(url.toString());
    qCDebug(qxCategory).noquote() << logText << masked;
    if (ui && ui->webEngineView)
        ui->webEngineView->setUrl(url);
    return masked;
}

void MainWindow::continueNewCourseAfterReceivingLoginAccessToken(QString authProxyLoginAccessTokenFromWebSessionStorage)
{
    const QString masked =
        loadLaunchRoute(authProxyLoginAccessTokenFromWebSessionStorage, kMenusStateNewCourse, "new course url: ");
    qCDebug(qxCategory).noquote() << "continueNewCourseAfterReceivingLoginAccessToken"
                                  << QStringLiteral("ui->webEngineView->setUrl(%1) at ").arg(masked)
                                  << QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz"));
}

void MainWindow::continueArchivedCoursesAfterReceivingLoginAccessToken(
    QString authProxyLoginAccessTokenFromWebSessionStorage)
{
    loadLaunchRoute(authProxyLoginAccessTokenFromWebSessionStorage, kMenusStateArchived, "archived courses url: ");
}
