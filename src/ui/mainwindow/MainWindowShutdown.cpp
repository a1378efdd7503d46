// Closing the main window, quitting the application and the window's
// release of what it holds.

#include "ui/mainwindow/MainWindow.h"

#include "api/clsFragmentPackedUrl.h"
#include "api/clsVellConnectionManager.h"
#include "checkforupdate/UpToDate.h"
#include "checkforupdate/UpdaterGUI.h"
#include "config/clsSettings.h"
#include "featureflags/ReadFeatureFlags.h"
#include "implementations/ActionList.h"
#include "ui/about/AboutApp.h"
#include "ui/events/eventSurveyModal.h"
#include "ui/mainwindow/MainWindowForm.h"
#include "ui/reactions/MovingReactionDialog.h"
#include "ui/timer/timerDisplayDialog.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/VellDebugOutput.h"
#include "util/clsAppEventFilter.h"
#include "util/dlgDebugLogging.h"
#include "util/qxlog.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMetaObject>
#include <QDateTime>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QTime>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

bool globalApplicationQuit = false;
qint32 MainWindow::g_closeWindowPasses = 0;

namespace {
const char kShutdownCloseEventSignature[] = "virtual void MainWindow::closeEvent(QCloseEvent *)";

// Schedules the object's deletion and clears the pointer; nothing without one.
template <typename T>
void shutdownReleaseLater(T *&object)
{
    if (!object)
        return;
    object->deleteLater();
    object = nullptr;
}

// The recorded page titles, for the log (their addresses may carry tokens).
QString shutdownPageTitles(const QMap<QString, QUrl> &urls)
{
    return QStringList(urls.keys()).join(QStringLiteral(", "));
}

// An address for the log: no query items, no user information.
QString shutdownUrlForLog(const QUrl &url)
{
    clsFragmentPackedUrl packed(url);
    packed.m_query.clear();
    return packed.getRebuilt().toString(QUrl::RemoveUserInfo);
}

// Deferred deletion of a child of the window that must not go with the
// window's other children in their creation order.
template <typename T>
void shutdownReleaseChildLater(T *&object)
{
    if (object)
        object->setParent(nullptr);
    shutdownReleaseLater(object);
}

bool shutdownTitleIsSettingsOrCreatePage(const QString &title)
{
    for (const QString &page : {MainWindow::PAGE_TITLE_COURSE_SETTINGS, MainWindow::PAGE_TITLE_EVENT_SETTINGS,
                                MainWindow::PAGE_TITLE_CREATE_COURSE, MainWindow::PAGE_TITLE_CREATE_EVENT}) {
        if (title.contains(page, Qt::CaseInsensitive))
            return true;
    }
    return false;
}
} // namespace

// ---- Close event and the quit paths

void MainWindow::closeEvent(QCloseEvent *event)
{
    qCDebug(qxCategory) << kShutdownCloseEventSignature;
    const QString pageTitle = m_lastPageTitle;

    if (shutdownTitleIsSettingsOrCreatePage(pageTitle)) {
        // Back to the course list.
        QUrl courses = m_urlByPageTitle.value(PAGE_TITLE_COURSES_AND_EVENTS);
        if (courses.isEmpty())
            courses = m_urlByPageTitle.value(PAGE_TITLE_COURSES);
        if (!courses.isEmpty()) {
            clsFragmentPackedUrl packed(courses);
            for (const QString &item :
                 {BASE_PROPERTY_NAME_SCAN_FREQUENCY, LOGIN_PROPERTY_NAME_AUTOLOGIN_TARGET,
                  LOGIN_PROPERTY_NAME_ACCESS_TOKEN, LOGIN_PROPERTY_NAME_REMEMBER_ME, COURSE_PROPERTY_NAME_ID,
                  BASE_PROPERTY_NAME_CONNECTED, BASE_PROPERTY_NAME_FREQUENCY_1, BASE_PROPERTY_NAME_FREQUENCY_2,
                  DISPLAY_PROPERTY_NAME_RESOLUTION_WIDTH, DISPLAY_PROPERTY_NAME_RESOLUTION_HEIGHT,
                  EVENT_PROPERTY_JOIN_URL}) {
                // Every copy goes: a repeated item would carry a token back to the page.
                while (packed.removeNormalizedQueryItem(item)) {
                }
            }
            const QUrl rebuilt = packed.getRebuilt();
            qCInfo(qxCategory).noquote() << kShutdownCloseEventSignature
                                         << "Navigating back to courses, url set:" << shutdownUrlForLog(rebuilt);
            if (ui && ui->webEngineView)
                ui->webEngineView->setUrl(rebuilt);
            qCDebug(qxCategory).noquote() << QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz"));
            event->ignore();
            return;
        }
        qCWarning(qxCategory).noquote() << "Did not find Courses in map:" << shutdownPageTitles(m_urlByPageTitle);
    } else if (pageTitle.contains(PAGE_TITLE_CREATE_ACCOUNT, Qt::CaseInsensitive)) {
        // Back to sign-in.
        if (m_urlByPageTitle.contains(PAGE_TITLE_SIGNIN)) {
            qCInfo(qxCategory).noquote() << "closeEvent"
                                         << "Navigating back to Quorix Duruv Sign In, url set:"
                                         << shutdownUrlForLog(m_urlByPageTitle.value(PAGE_TITLE_SIGNIN));
            loadWebViewWithInitialUrl();
            event->ignore();
            return;
        }
        qCWarning(qxCategory).noquote() << "Did not find Quorix Duruv Sign In in map:"
                                        << shutdownPageTitles(m_urlByPageTitle);
    } else {
        qCInfo(qxCategory).noquote() << "Exiting app, current page:" << pageTitle
                                     << "already closing:" << (m_closing ? "true" : "false");
    }

    if (heldClickerVotesKeepTheWindow()) {
        event->ignore();
        return;
    }

    if (classEndedJustNow()) {
        qCDebug(qxCategory) << "DELAY_QUIT_APP_SINCE_LAST_END_CLASS_SESSION";
        event->ignore();
        QTimer::singleShot(m_quitDelayAfterClassEndMs, this, &MainWindow::handleCloseApplication);
    } else {
        globalApplicationQuit = true;
        if (!globalAppQuitEventReceived) {
            qCDebug(qxCategory) << "Send a quitApplication trigger to stop the state machine";
            if (QAction *quit = m_actionList ? m_actionList->actionList.value(ActionList::quitApplication) : nullptr)
                quit->activate(QAction::Trigger);
        }
        if (!m_closing) {
            m_closing = true;
            qCDebug(qxCategory) << "calls handleCloseWindow()";
            handleCloseWindow();
        }
        qCDebug(qxCategory) << "pVarEvent->accept()";
        event->accept();
    }
    qCDebug(qxCategory) << "ended";
}

void MainWindow::handleExitApplication()
{
    qCDebug(qxCategory) << "void MainWindow::handleExitApplication()";
    if (!m_closing && heldClickerVotesKeepTheWindow())
        return;
    globalApplicationQuit = true;
    if (!ui || m_closing)
        return;
    m_closing = true;
    qCDebug(qxCategory) << "calls handleCloseWindow()";
    handleCloseWindow();
}

void MainWindow::handleCloseApplication()
{
    if (!m_closing && heldClickerVotesKeepTheWindow())
        return;
    globalApplicationQuit = true;
    if (QAction *quit = m_actionList ? m_actionList->actionList.value(ActionList::quitApplication) : nullptr)
        quit->activate(QAction::Trigger);
    if (!m_closing) {
        m_closing = true;
        handleCloseWindow();
    }
}

// A class that has just ended gets its end-of-class requests through first.
bool MainWindow::classEndedJustNow()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    return m_mainToolbar && now - mainToolbar()->getClassEndedTime() <= QUIT_GUARD_AFTER_CLASS_END_MS;
}

// Ends the application as File → Quit does, with no prompt: nobody is there
// to answer one.
void MainWindow::handleSessionEnd()
{
    qCInfo(qxCategory) << "the session ends the application";
    // Held clicker votes stay on disk for the next sign-in, as after the
    // prompt's Quit; a running class stays open in the cloud, to be resumed.
    m_heldVotesQuitAnswered = true;
    globalApplicationQuit = true;
    m_sessionEnding = true;
    if (!m_closing && !m_sessionEndWaitedForClassEnd && classEndedJustNow()) {
        m_sessionEndWaitedForClassEnd = true;
        qCDebug(qxCategory) << "DELAY_QUIT_APP_SINCE_LAST_END_CLASS_SESSION";
        QTimer::singleShot(m_quitDelayAfterClassEndMs, this, &MainWindow::handleSessionEnd);
        return;
    }
    // The state machine reaches its final state, and the window's clean-up
    // saves its position and closes the debug log. The quit that follows the
    // state machine's end closes every window on screen. A class's toolbar
    // closes without asking whether to end the class, which nobody is there
    // to answer (the class stays open, to be resumed), also when a window it
    // gave way to (the capture chooser, the groups page, a prompt) shows it
    // again as that window closes.
    for (IToolbarEventSink *sink : {m_mainToolbar, m_eventToolbar}) {
        if (auto *window = dynamic_cast<QWidget *>(sink))
            window->hide();
    }
    if (!globalAppQuitEventReceived) {
        if (QAction *quit = m_actionList ? m_actionList->actionList.value(ActionList::quitApplication) : nullptr)
            quit->activate(QAction::Trigger);
    }
    if (!m_closing) {
        m_closing = true;
        handleCloseWindow();
    }
    // Out of the event loop once what was released above is gone, without a
    // quit: a quit asks every window to close first, and a class's toolbar
    // answers with its End Class prompt, which nobody is there to answer.
    QMetaObject::invokeMethod(QCoreApplication::instance(), m_sessionEndExit, Qt::QueuedConnection);
}

// ---- The one-time clean-up

void MainWindow::handleCloseWindow()
{
    qCDebug(qxCategory) << "void MainWindow::handleCloseWindow()"
                        << "begin";

    ++g_closeWindowPasses;
    if (g_closeWindowPasses == 1) {
        qCDebug(qxCategory) << "Saved window position, frame" << frameGeometry();
        if (m_settings)
            m_settings->setDirectValue(clsSettings::UI_MAINWINDOW_POSITION, saveGeometry());
        VellDebugOutput::DestroyGlobalInstance();
    }

    qCDebug(qxCategory) << "handleCloseWindow"
                        << "Closing, pass:" << g_closeWindowPasses;
    releaseBeforeQuit();
    close();

    qCDebug(qxCategory) << "void MainWindow::handleCloseWindow()"
                        << "ended";
}

void MainWindow::releaseBeforeQuit()
{
    qCDebug(qxCategory) << "clean up";

    shutdownReleaseLater(m_updaterGui);
    for (IMainToolbarWindow *toolbar : {mainToolbar(), eventToolbar()}) {
        if (toolbar) {
            toolbar->cleanUpGroups();
            toolbar->cleanUpEventsQr();
        }
    }
    if (m_readFeatureFlags)
        m_readFeatureFlags->cleanUpWebEngine();
    shutdownReleaseLater(m_eventSurveyModal);
    if (m_aboutApp)
        m_aboutApp->hide();
    shutdownReleaseLater(m_aboutApp);
    // Each page goes before its profile.
    shutdownReleaseChildLater(m_webEnginePage);
    shutdownReleaseChildLater(m_webEngineProfile);
    shutdownReleaseChildLater(m_webLoginPage);
    shutdownReleaseChildLater(m_webLoginProfile);

    if (m_dlgDebugLogging && m_dlgDebugLogging->loggingMode() == dlgDebugLogging::LOGGING_STARTED)
        m_dlgDebugLogging->setLoggingMode(dlgDebugLogging::LOGGING_STOPPED);
}

// ---- Destruction

void MainWindow::releaseOnDestroy()
{
    qCDebug(qxCategory) << "~MainWindow"
                        << "begin";
    delete ui;
    ui = nullptr;
    shutdownReleaseLater(m_connectionManager);
    shutdownReleaseLater(m_eventSurveyModal);
    // Left to the window, the profile would go before its page (creation order).
    shutdownReleaseChildLater(m_webEnginePage);
    shutdownReleaseChildLater(m_webEngineProfile);
    shutdownReleaseLater(m_timerDisplayDlg);
    shutdownReleaseLater(m_reactionsWindow);
    shutdownReleaseLater(m_upToDateWindow);
    qCDebug(qxCategory) << "~MainWindow"
                        << "ended";
}

// ---- Move and resize

void MainWindow::logIfNowVisible(bool wasVisible)
{
    if (!wasVisible && isVisible())
        qCDebug(qxCategory) << "Now visible";
}

void MainWindow::moveEvent(QMoveEvent *event)
{
    if (!event->spontaneous())
        m_windowPositionSet = true;
    if (m_ignoreMoveEventCount > 0) {
        --m_ignoreMoveEventCount;
        event->ignore();
        return;
    }
    const bool wasVisible = isVisible();
    QMainWindow::moveEvent(event);
    logIfNowVisible(wasVisible);
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    if (!event->spontaneous())
        m_windowPositionSet = true;
    const bool wasVisible = isVisible();
    QMainWindow::resizeEvent(event);
    logIfNowVisible(wasVisible);
}
