// The page life cycle as the application sees it: judging finished loads,
// error pages, the no-connection window, progress and render diagnostics,
// permission requests, downloads and the loading-state log.

#include "ui/mainwindow/MainWindow.h"

#include "checkforupdate/NoConnection.h"
#include "implementations/ActionList.h"
#include "ui/mainwindow/MainWindowForm.h"
#include "util/OutsideText.h"
#include "util/WebLinkPolicy.h"
#include "util/clsNetworkErrorManager.h"
#include "util/qxlog.h"

#include <QAction>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMetaEnum>
#include <QPointer>
#include <QQuickWindow>
#include <QTime>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <algorithm>
#include <iterator>

namespace {

QString mainWindowLoadTime()
{
    return QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz"));
}

void mainWindowRecordNetworkState(clsNetworkErrorEvent::NETWORK_ERROR_STATE_t state, const QString &text)
{
    // Without the manager the event is dropped silently, so page handling does not depend on the
    // error manager being there.
    if (clsNetworkErrorManager *errors = clsNetworkErrorManager::g_singleton)
        errors->recordEvent(state, text);
}

// Works for enums known to Qt's meta-object system. valueToKey returns null for a value that has
// no key, and the "?" keeps a null pointer out of the log stream.
template <typename E>
const char *mainWindowEnumName(E value)
{
    const char *name = QMetaEnum::fromType<E>().valueToKey(static_cast<int>(value));
    return name ? name : "?";
}

// What the web application asks the browser for besides notifications: the
// camera and microphone. Screen capture, location and mouse lock it never
// needs, so no page gets them.
const QWebEnginePage::Feature kWebApplicationMediaFeatures[] = {
    QWebEnginePage::MediaAudioCapture,
    QWebEnginePage::MediaVideoCapture,
    QWebEnginePage::MediaAudioVideoCapture,
};

// `dottedDomain` as the window keeps it (".quorix.example"): the domain itself
// or a name below it, never a name that merely contains it.
bool mainWindowHostInDomain(const QString &host, const QString &dottedDomain)
{
    // For ".quorix.example", the host "app.quorix.example" passes by its ending and
    // "quorix.example" by equalling the text after the dot, while "myquorix.example" fails both
    // tests because the dot is part of the ending.
    return host.endsWith(dottedDomain, Qt::CaseInsensitive)
           || host.compare(dottedDomain.mid(1), Qt::CaseInsensitive) == 0;
}

} // namespace

// Sorts a finished load into one of four outcomes, tested in this order: to be ignored, failed, an
// error page recognised by its title, or good. Only the good outcome closes the splash screen and
// may show the window; the steps after the branches run for all four.
void MainWindow::onWebEngineViewLoadFinished(bool ok)
{
    const QString title = ui->webEngineView->title();
    qCDebug(qxCategory) << "WebEngineView load finished 1: ok=" << ok
                        << " m_ignoreNextWebviewLoadError=" << m_ignoreNextWebviewLoadError << ", at "
                        << mainWindowLoadTime();
    qCDebug(qxCategory) << "Page url: " << webUrlForLog(ui->webEngineView->url().toString());
    qCDebug(qxCategory) << "Page title " << title;

    // Tested first, so the load it covers is neither recorded as a network error nor treated as
    // good. The flag is cleared below whatever happened, so it covers one load and the next is
    // judged normally.
    if (m_ignoreNextWebviewLoadError)
        qCDebug(qxCategory) << " m_ignoreNextWebviewLoadError is true. Skipping error checking.";
    else if (!ok)
        handleFailedPageLoad();
    else if (isErrorTitle(title)) {
        // A load can finish with ok true and still show a gateway's error page. That is recorded
        // as its own network state, and the no-connection window is not brought up for it.
        qCWarning(qxCategory) << "onWebEngineViewLoadFinished"
                              << "error detected";
        mainWindowRecordNetworkState(clsNetworkErrorEvent::NEM_STATE_ERROR_TITLE,
                                     QStringLiteral("Error indicated by title"));
    } else {
        handleGoodPageLoad(title);
    }

    // Every outcome.
    m_ignoreNextWebviewLoadError = false;
    qCDebug(qxCategory) << "WebEngineView load finished 2: ok=" << ok
                        << " m_ignoreNextWebviewLoadError=" << m_ignoreNextWebviewLoadError << ", at "
                        << mainWindowLoadTime();
    // Enabled after good and bad loads alike, so a user looking at the no-connection window can
    // try again once the current attempt has ended.
    if (m_noConnection)
        m_noConnection->enableTryAgainButton();
    toggleAboutUIShowState();
}

void MainWindow::handleFailedPageLoad()
{
    const QString url = ui->webEngineView->url().toString();
    // The no-connection window replaces the main window only for a first failure since the last
    // good load, on an address of the two domains, and while the user had not been logged in.
    // Other failures leave the window as it is and are just recorded below.
    if (!m_noConnectionShownForWebView && checkIfQuorixDomain(url) && !m_wasUserLoggedIn) {
        // Stays true until handleGoodPageLoad clears it, so a run of failed retries brings the
        // no-connection window up once.
        m_noConnectionShownForWebView = true;
        QMainWindow::hide();
        if (m_noConnection)
            m_noConnection->showUI(this, m_appVariables, m_appSettings, false, true);
    }
    mainWindowRecordNetworkState(clsNetworkErrorEvent::NEM_STATE_WEBVIEW_LOAD_FAILED,
                                 QStringLiteral("Webview load failed: ") + webUrlForLog(url));
}

// Undoes what a failure left behind, in the reader's state and the error manager's, then closes
// the splash screen before the window may appear.
void MainWindow::handleGoodPageLoad(const QString &title)
{
    qCDebug(qxCategory) << "title:" << title;
    // The page source is fetched only while the log file is on. toHtml answers later, after this
    // method has returned, so the callback captures nothing and does not depend on the window
    // still being there.
    if (bLogFileOn) {
        QWebEnginePage *page = ui->webEngineView->page();
        qCDebug(qxCategory) << "ui->webEngineView->page()=" << page;
        qCDebug(qxCategory) << "ui->webEngineView->page()->contentsSize()=" << page->contentsSize();
        qCDebug(qxCategory) << "ui->webEngineView->page()->scripts()=" << page->scripts().toList();
        // The page is the cloud's: escaped and cut like any of its answers.
        page->toHtml(
            [](const QString &html) { qCDebug(qxCategory).noquote() << "html=" << OutsideText::forLog(html); });
    }
    // Arms handleFailedPageLoad again: the next failed load may bring up the no-connection window.
    m_noConnectionShownForWebView = false;
    if (clsNetworkErrorManager *errors = clsNetworkErrorManager::g_singleton)
        errors->assertNormal();
    closeSplash(SPLASH_PAGE_LOADED);
    qCDebug(qxCategory) << "isVisible()=" << isVisible();
    if (isVisible())
        qCDebug(qxCategory) << "isVisible()=true case";
    // The window's own reloads during a class finish here too.
    if (pageMayShowWindow())
        show();
    else
        qCDebug(qxCategory) << "a course is running: the window stays hidden";
    ui->webEngineView->repaint();
}

bool MainWindow::checkIfQuorixDomain(const QString &url) const
{
    // Looks for the domain text anywhere in the address, not just in the host.
    // handleFailedPageLoad uses the answer to choose whether to show the no-connection window;
    // permissions go by mayGrantFeature, which compares the host.
    return url.contains(URL_CONTAINS_QUORIX) || url.contains(URL_CONTAINS_VELLED);
}

// Camera and microphone need the web application's own address, notifications need https and a
// host within one of the two domains, and every other feature is refused whatever the origin.
bool MainWindow::mayGrantFeature(const QUrl &securityOrigin, QWebEnginePage::Feature feature) const
{
    // Every other host of the two domains (a help centre, a shop, a page a
    // customer put there) could watch and listen through the instructor's
    // devices.
    if (std::find(std::begin(kWebApplicationMediaFeatures), std::end(kWebApplicationMediaFeatures), feature)
        != std::end(kWebApplicationMediaFeatures))
        return isWebApplicationAddress(securityOrigin);
    // Reached only by features outside the media list. Geolocation ends here for any origin, and
    // notifications end here for an http origin even when its host would match.
    if (feature != QWebEnginePage::Notifications
        || securityOrigin.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        return false;
    const QString host = securityOrigin.host();
    return mainWindowHostInDomain(host, URL_CONTAINS_QUORIX) || mainWindowHostInDomain(host, URL_CONTAINS_VELLED);
}

// An empty title counts as an error, and otherwise the whole title must match, ignoring case: "Bad
// Gateway" is an error title, "502 Bad Gateway" is not.
bool MainWindow::isErrorTitle(const QString &title) const
{
    if (title.isEmpty()) {
        qCWarning(qxCategory) << "isErrorTitle"
                              << "empty title";
        return true;
    }
    if (title.compare(QLatin1String("bad gateway"), Qt::CaseInsensitive) == 0) {
        qCWarning(qxCategory) << "isErrorTitle" << title;
        return true;
    }
    return false;
}

void MainWindow::onWebViewLoadProgress(int progress)
{
    // Logs just the two ends of a load, 0 to 2 and 90 to 100, so that a start and a finish can be
    // seen without a line for each step between.
    if (progress < 3 || progress >= 90)
        qCDebug(qxCategory) << "Progress:" << progress;
}

void MainWindow::onWebViewRenderProcessTerminated(QWebEnginePage::RenderProcessTerminationStatus terminationStatus,
                                                  int exitCode)
{
    // Diagnostics only: the view is not reloaded from here.
    qCDebug(qxCategory) << "terminationStatus=" << mainWindowEnumName(terminationStatus) << "exitCode=" << exitCode;
}

void MainWindow::onTimeoutMainWindowNotShown()
{
    qCWarning(qxCategory) << "onTimeoutMainWindowNotShown"
                          << "no action taken";
    toggleAboutUIShowState();
    qCDebug(qxCategory) << QStringLiteral("graphicsApi=%1").arg(static_cast<int>(QQuickWindow::graphicsApi()));
}

void MainWindow::onDebugLogClicked(int loggingMode)
{
    // The action is missing when there is no action list or the list has no entry for it; the text
    // then has nowhere to go and the call does nothing.
    QAction *action = m_actionList ? m_actionList->actionList.value(ActionList::debugLogging) : nullptr;
    if (!action)
        return;
    // Mode 0 makes the action offer to stop logging and mode 1 to start it; any other mode leaves
    // the text as it was.
    if (loggingMode == 0)
        action->setText(QStringLiteral("Stop Diagnostic Logging"));
    else if (loggingMode == 1)
        action->setText(QStringLiteral("Start Diagnostic Logging"));
}

bool MainWindow::event(QEvent *event)
{
    // The switch only logs. No case returns, so each event still reaches the base handling below
    // and its result is passed on unchanged.
    switch (event->type()) {
    case QEvent::ApplicationActivate:
        qCDebug(qxCategory) << "appact";
        break;
    case QEvent::ApplicationDeactivate:
        qCDebug(qxCategory) << "appdeact";
        break;
    case QEvent::ApplicationStateChange:
        qCDebug(qxCategory) << "appsc";
        break;
    default:
        break;
    }
    // The plain widget handling, as the window always had it.
    return QWidget::event(event);
}

void MainWindow::onFeaturePermissionRequested(const QUrl &securityOrigin, QWebEnginePage::Feature feature)
{
    qCDebug(qxCategory) << "onFeaturePermissionRequested";
    qCDebug(qxCategory) << "Origin:" << webUrlForLog(securityOrigin.toString())
                        << "Feature:" << mainWindowEnumName(feature);
    qCDebug(qxCategory) << ".flush";
    QWebEnginePage *page = ui->webEngineView->page();
    if (!page) {
        qCCritical(qxCategory) << "null page";
        return;
    }
    // Both outcomes are answered explicitly, because the engine keeps a request waiting until
    // setFeaturePermission is called for that origin and feature. The answer must name the same
    // pair that was asked about.
    if (mayGrantFeature(securityOrigin, feature)) {
        page->setFeaturePermission(securityOrigin, feature, QWebEnginePage::PermissionGrantedByUser);
        return;
    }
    page->setFeaturePermission(securityOrigin, feature, QWebEnginePage::PermissionDeniedByUser);
    qCDebug(qxCategory) << "onFeaturePermissionRequested"
                        << "denied for origin" << webUrlForLog(securityOrigin.toString()) << "feature"
                        << mainWindowEnumName(feature);
}

// Only writes the loading state to the log; whether a load counts as good or failed is decided in
// onWebEngineViewLoadFinished.
void MainWindow::handleWebPageLoadingChanged(const QWebEngineLoadingInfo &loadingInfo)
{
    qCDebug(qxCategory) << "handleWebPageLoadingChanged";
    qCDebug(qxCategory) << "errorCode()=" << loadingInfo.errorCode();
    qCDebug(qxCategory) << "errorDomain()=" << mainWindowEnumName(loadingInfo.errorDomain());
    // The error text comes from outside the application, so it is escaped before it is logged; the
    // address goes through webUrlForLog for the same log.
    qCDebug(qxCategory).noquote() << "errorString()=" << OutsideText::forLog(loadingInfo.errorString());
    qCDebug(qxCategory) << "isErrorPage()=" << (loadingInfo.isErrorPage() ? "true" : "false");
    qCDebug(qxCategory) << "status()=" << mainWindowEnumName(loadingInfo.status());
    qCDebug(qxCategory) << "url()=" << webUrlForLog(loadingInfo.url().toString());
}

// Refuses downloads started by pages outside the web application, asks the user where to save the
// others, and then accepts or cancels the request before returning.
void MainWindow::handleDownloadRequested(QWebEngineDownloadRequest *download)
{
    qCDebug(qxCategory) << "handleDownloadRequested";
    if (!download)
        return;
    // Judged by the page that starts it: a download address may lie anywhere
    // (blob:, data:, a storage host) when the web application offers it.
    const QUrl pageUrl = download->page() ? download->page()->url() : QUrl();
    // A request without a page is judged with an empty address, by the same test as any other.
    if (!isWebApplicationAddress(pageUrl)) {
        WebLinkPolicy::refuseDownload(download);
        return;
    }
    // The suggested name comes from the page or its server, so it is cut down to a plain file name
    // first; if nothing is left, "download" is offered.
    QString name = WebLinkPolicy::plainFileName(download->suggestedFileName());
    if (name.isEmpty())
        name = QStringLiteral("download");

    // The engine drops a request still unanswered when this slot returns, so
    // the dialog runs here; the window or the request may go while it is up.
    QPointer<QWebEngineDownloadRequest> request(download);
    // The file's own origin: the web application may offer one of another host's.
    QPointer<QFileDialog> dialog =
        new QFileDialog(this, tr("Save a file from %1").arg(WebLinkPolicy::originText(download->url())));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile lets the user enter a name that does not exist yet, which saving a new file needs.
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDirectory(download->downloadDirectory());
    dialog->selectFile(name);
    // exec() runs its own event loop, in which the window can be destroyed together with this
    // child dialog. exec() then returns Rejected and the && keeps selectedFiles() from being
    // called through the emptied pointer. From here on only locals are used, never members of the
    // window.
    const bool chosen = dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
    const QString target = chosen ? dialog->selectedFiles().constFirst() : QString();
    delete dialog;
    // The request went away while the dialog was up, so there is nothing left to accept or cancel.
    if (!request)
        return;
    if (!chosen) {
        qCInfo(qxCategory).noquote() << "Download not saved, the save dialog was cancelled:" << name;
        request->cancel();
        return;
    }
    // A choice of "/home/user/Docs/report.pdf" becomes the directory "/home/user/Docs" and the
    // name "report.pdf". Both must be set before accept(), since the engine takes no change of
    // target afterwards.
    const QFileInfo file(target);
    request->setDownloadDirectory(file.absolutePath());
    request->setDownloadFileName(file.fileName());
    request->accept();
}
