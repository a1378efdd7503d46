// The window's own show and hide, and the splash bookkeeping around the first
// show.

#include "ui/mainwindow/MainWindow.h"

#include "checkforupdate/NoConnection.h"
#include "config/QuorixVariables.h"
#include "util/IController.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/qxlog.h"

#include <QColor>
#include <QQuickWidget>
#include <QQuickWindow>

namespace {

QString mainWindowSignInVisText(bool visible)
{
    return visible ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

void MainWindow::show()
{
    if (m_updaterShowing) {
        // An update window is up; it brings the main window back itself.
        QMainWindow::hide();
        return;
    }

    if (m_mainToolbar) {
        qCDebug(qxCategory).noquote() << "Non-initial show of main window, vis:" << mainWindowSignInVisText(isVisible())
                                      << "toolbar:" << mainWindowSignInVisText(mainToolbar()->isVisible());
    } else {
        qCDebug(qxCategory).noquote() << "Non-initial show of main window, vis:"
                                      << "toolbar is NULL";
    }

    if (m_splashValuesPending) {
        connectSplashValues();
        return;
    }

    if (m_noConnectionShownForWebView) {
        qCDebug(qxCategory) << "MainWindow"
                            << "show"
                            << "true";
        return;
    }

    if (m_noConnection)
        m_noConnection->hide();
    m_noConnectionShownForWebView = false;

    if (m_controller && m_controller->m_updateCheckFailed) {
        // The failed launch check held the base connections back.
        m_updaterShowing = false;
        m_controller->m_updatePending = false;
        m_updateCheckFailed = false;
        m_controller->m_updateCheckFailed = false;
        m_controller->openConnections();
    }

    qCDebug(qxCategory).noquote() << "Non-initial show of main window, vis:" << mainWindowSignInVisText(isVisible());
    if (m_mainToolbar) {
        qCDebug(qxCategory).noquote() << "Non-initial show of main window, toolbar:"
                                      << mainWindowSignInVisText(mainToolbar()->isVisible());
    }

    QMainWindow::show();
    // Before ready: the splash screen's finish waits for the window to be
    // exposed, and the page's next title, handled meanwhile, shows the window
    // only once the course menu is on.
    switchMenu(MENU_SESSION, MENU_COURSES);
    emit ready(this);
}

void MainWindow::hide()
{
    // A web view's scene is dropped as it hides and built again, its page's
    // picture uploaded anew, when it shows: kept, the course list comes back
    // at the end of a class without that work on the GUI thread.
    for (QQuickWidget *view : findChildren<QQuickWidget *>())
        view->quickWindow()->setPersistentSceneGraph(true);
    QMainWindow::hide();
}

void MainWindow::connectSplashValues()
{
    m_splashValuesPending = false;
    if (m_appVariables) {
        QString envVersion = m_appVariables->Environment + QStringLiteral(" v") + m_appVariables->versionString;
        if (m_appVariables->Environment == QLatin1String("QA") || m_appVariables->Environment == QLatin1String("DEV"))
            envVersion += QStringLiteral(" <a href=\"dbg\" style='decoration:none; font-size:8pt;'>*</a>");
        if (!envVersion.contains(QLatin1String("PROD"))) {
            emit setSplashMsg(0, envVersion, Qt::AlignLeft, QColor(Qt::black));
            emit setSplashMsg(1, QStringLiteral("Built ") + m_appVariables->BuildDate, Qt::AlignLeft,
                              QColor(Qt::black));
        }
    }
    qCDebug(qxCategory).noquote() << "connectSplashValues() initial complete, vis:"
                                  << mainWindowSignInVisText(isVisible());
}

void MainWindow::onMinimumSplashElapsed()
{
    qCDebug(qxCategory) << "onMinimumSplashElapsed";
    closeSplash(SPLASH_MINIMUM_TIME);
}

void MainWindow::closeSplash(unsigned int addedFlags)
{
    m_splashCloseFlags |= addedFlags;
    qCDebug(qxCategory) << "closeSplash: addedFlags=" << addedFlags << "closeSplash:" << m_splashCloseFlags;

    const unsigned int mainUpAndMinimum = SPLASH_MAIN_PAGE_UP | SPLASH_MINIMUM_TIME;
    const bool done = (m_splashCloseFlags & mainUpAndMinimum) == mainUpAndMinimum
                      || ((m_splashCloseFlags & SPLASH_PAGE_LOADED) && m_startUrlLoaded);
    if (!done) {
        qCDebug(qxCategory) << "Splash not done";
        return;
    }
    if (m_splashDone)
        return;
    m_splashDone = true;
    qCDebug(qxCategory) << "Splash done";
}
