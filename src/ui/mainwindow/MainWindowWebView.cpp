// The web view: its settings and connections, the start address and the
// start-up sign-in decision, and loading the initial and deferred addresses.

#include "ui/mainwindow/MainWindow.h"

#include "api/clsVellConnectionManager.h"
#include "config/clsSettings.h"
#include "platforms/PMNotifier.h"
#include "ui/mainwindow/MainWindowForm.h"
#include "util/BridgeNavigationPage.h"
#include "util/WebLinkPolicy.h"
#include "util/qxlog.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTime>
#include <QTimer>
#include <QWebEngineCookieStore>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

const QString kMainWindowTokenPlaceholder = QStringLiteral(":token:");
const QString kMainWindowTokenInLog = QStringLiteral("<LOGIN_TOKEN>");
const QString kMainWindowLoginTokenItem = QStringLiteral("qt.app.action.login.token");

QString mainWindowTimeOfDay()
{
    return QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz"));
}

} // namespace

QString MainWindow::webUrlForLog(const QString &url)
{
    // An address that still carries the page's login-token item is not shown,
    // nor is a launcher address (its path holds a sign-in token).
    if (url.contains(kMainWindowLoginTokenItem, Qt::CaseInsensitive))
        return QStringLiteral("(address with login token not logged)");
    if (url.startsWith(QLatin1String("vell2:"), Qt::CaseInsensitive))
        return QStringLiteral("(launcher address not logged)");
    QString text = QUrl(url, QUrl::TolerantMode).toString(QUrl::RemoveUserInfo);
    static const QRegularExpression launchToken(QStringLiteral("(/qtlaunch/)[^/?&#]+"));
    text.replace(launchToken, QStringLiteral("\\1") + kMainWindowTokenInLog);
    // The single sign-on logout address rides percent-encoded twice in its
    // item, where the scrubbing cannot see its credentials: it is logged
    // decoded, and scrubbed with the rest.
    static const QRegularExpression ssoLogout(
        QStringLiteral("(%1=)([^&#]*)").arg(QRegularExpression::escape(ACTION_PROPERTY_LAUNCH_URL_SSOLOGOUT)),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = ssoLogout.match(text);
    if (match.hasMatch()) {
        const QString decoded = QString::fromUtf8(
            QByteArray::fromPercentEncoding(QByteArray::fromPercentEncoding(match.captured(2).toUtf8())));
        text.replace(match.capturedStart(2), match.capturedLength(2), decoded);
    }
    return clsVellConnectionManager::FilterOutSecurityInfo(text);
}

void MainWindow::initWebEngineView()
{
    QWebEngineSettings *viewSettings = ui->webEngineView->settings();
    QWebEngineSettings *pageSettings = ui->webEngineView->page()->settings();
    qCDebug(qxCategory) << "initWebEngineView";
    qCDebug(qxCategory) << QStringLiteral("webEngineView - viewClipboard=%1, pageClipboard=%2")
                               .arg(int(viewSettings->testAttribute(QWebEngineSettings::JavascriptCanAccessClipboard)))
                               .arg(int(pageSettings->testAttribute(QWebEngineSettings::JavascriptCanAccessClipboard)));
    viewSettings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, true);
    pageSettings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, true);
    QWebEngineProfile *profile = ui->webEngineView->page()->profile();
    qCDebug(qxCategory) << "webEngineView - User-agent:" << profile->httpUserAgent();

    QWebEngineView *view = ui->webEngineView;
    QWebEnginePage *page = view->page();
    connect(view, &QWebEngineView::urlChanged, this, &MainWindow::onUrlChanged);
    // The bridge follows who starts each navigation of the page.
    if (auto *bridgePage = qobject_cast<BridgeNavigationPage *>(page)) {
        connect(bridgePage, &BridgeNavigationPage::mainFrameNavigationStarting, this,
                [this, bridgePage](const QUrl &url, QWebEnginePage::NavigationType type) {
                    using Start = BridgeAddressJudge::Start;
                    Start start = Start::Page;
                    switch (type) {
                    case QWebEnginePage::NavigationTypeTyped:
                        start = Start::Window;
                        installFrameSandbox();
                        bridgePage->watchOwnChanges(webApplicationOriginsScript());
                        break;
                    case QWebEnginePage::NavigationTypeReload:
                        start = Start::Reload;
                        break;
                    case QWebEnginePage::NavigationTypeRedirect:
                        start = Start::Redirect;
                        break;
                    case QWebEnginePage::NavigationTypeBackForward:
                        start = Start::History;
                        break;
                    default:
                        break;
                    }
                    m_addressJudge.navigationStarting(url, start);
                    if (!isWebApplicationAddress(url))
                        allowPageClipboard(false);
                });
        connect(bridgePage, &BridgeNavigationPage::mainFrameRequestStarting, this,
                [this](const QUrl &url, const QUrl &initiator) { m_addressJudge.requestStarting(url, initiator); });
    }
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
            m_addressJudge.loadEnded(info.url(), info.status() == QWebEngineLoadingInfo::LoadSucceededStatus
                                                     && !info.isErrorPage());
    });
    installFrameSandbox();
    connect(page, &QWebEnginePage::loadingChanged, this, &MainWindow::handleWebPageLoadingChanged,
            Qt::DirectConnection);
    connect(page, &QWebEnginePage::featurePermissionRequested, this, &MainWindow::onFeaturePermissionRequested,
            Qt::DirectConnection);
    if (bLogFileOn)
        connect(view, &QWebEngineView::loadProgress, this, &MainWindow::onWebViewLoadProgress);
    connect(view, &QWebEngineView::renderProcessTerminated, this, &MainWindow::onWebViewRenderProcessTerminated);
    connect(view, &QWebEngineView::loadFinished, this, &MainWindow::onWebEngineViewLoadFinished);
    if (!profile->cookieStore())
        qCCritical(qxCategory) << "Null ptr. cookie sotre is null.";
}

namespace {

// Every frame of the web application's documents is sandboxed without top
// navigation and without downloads: a frame (of another host, or one that has
// gone there) cannot send the web application's document to an address of its
// choosing, with or without a click, as the engine has no intervention of its
// own against it, nor raise a save dialog (the engine does not tell the
// window which frame started a download).
// A sandbox applies from the frame's next navigation (and to the frames its
// document holds), so it must be on before anything sends the frame anywhere:
// - a frame the page's script creates is sandboxed at once;
// - a frame that enters a document (markup set by script, an imported or
//   cloned node) is sandboxed as the document tells of the insertion, before
//   the script that inserted it goes on; one the parser brings, as the
//   observer sees it, before the next script runs;
// - one already on its way to an address (or a srcdoc) is sent there again;
//   one without an address that was sent on regardless is stopped;
// - a sandbox the page's script changes or removes is put back at once;
// - what enters a shadow root (which tells of no insertion as it happens) is
//   handled as the call that put it there returns, and whatever the
//   observers hold is handled before a frame can be reached through its
//   window or its name;
// - a document of the web application's origin in a frame (a blank one the
//   page writes into) is watched like the page, as are shadow roots, which
//   the document's observer does not see into.
// A sandbox the page set itself keeps its flags but loses top navigation and
// downloads, and what a frame is allowed loses the clipboard. Frames of a
// frameset, objects and embeds cannot be sandboxed, nor can a closed shadow
// root of the markup be seen into: they are taken out as they enter.
// It runs in the page's own world, before the page's scripts, to see shadow
// roots and frames as they are made; no frame of another host reaches it.
const QString kMainWindowFrameSandboxScript = QStringLiteral(":/mainwindow/scripts/frameSandbox.js");

// The clipboard is open to the web application's pages' scripts, and the
// engine's setting holds for every frame alike: a document of another host
// (or of no origin) may copy only on the instructor's own action in it, and a
// frame only once the instructor has pressed in it since it last had the
// focus (a key press meant for the page, in a frame that took the focus
// unasked, is none). Its copy without one reaches none of its own handlers
// and finds nothing selected to copy. It runs in a world of its own, which the
// frame's scripts cannot reach.
const QString kMainWindowFrameClipboardScript = QStringLiteral(":/mainwindow/scripts/frameClipboard.js");

QString mainWindowOriginText(const QUrl &url)
{
    QUrl origin = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    const QString scheme = origin.scheme().toLower();
    if ((scheme == QLatin1String("https") && origin.port() == 443)
        || (scheme == QLatin1String("http") && origin.port() == 80))
        origin.setPort(-1);
    return origin.toString(QUrl::FullyEncoded);
}

// A page script from the resources, the web application's origins in place
// of its %1.
QString mainWindowPageScript(const QString &path, const QString &origins)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCCritical(qxCategory) << "page script not in the resources:" << path;
        return QString();
    }
    return QString::fromLatin1(file.readAll()).arg(origins);
}

} // namespace

QString MainWindow::webApplicationOriginsScript() const
{
    QStringList origins;
    const QUrl configured = getCurrentWebUrlWithoutUserInfo();
    if (WebLinkPolicy::isWebAddress(configured))
        origins << mainWindowOriginText(configured);
    const QUrl override(m_urlAdd.trimmed(), QUrl::TolerantMode);
    if (WebLinkPolicy::isWebAddress(override))
        origins << mainWindowOriginText(override);
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(origins)).toJson(QJsonDocument::Compact));
}

void MainWindow::installFrameSandbox()
{
    if (!ui || !ui->webEngineView)
        return;
    QWebEngineScriptCollection &scripts = ui->webEngineView->page()->scripts();
    const QString origins = webApplicationOriginsScript();
    BridgeNavigationPage::installPageScript(scripts, QStringLiteral("qx-frame-sandbox"),
                                            mainWindowPageScript(kMainWindowFrameSandboxScript, origins),
                                            QWebEngineScript::MainWorld, false);
    BridgeNavigationPage::installPageScript(scripts, QStringLiteral("qx-frame-clipboard"),
                                            mainWindowPageScript(kMainWindowFrameClipboardScript, origins),
                                            QWebEngineScript::ApplicationWorld, true);
}

void MainWindow::initWebLogin()
{
    // What was saved and how the window was launched.
    const QString uid = m_settings->getValue(clsSettings::ACCOUNT_USER_LOGIN_USERID);
    qCDebug(qxCategory) << "initWebLogin"
                        << "user:" << uid;
    const bool launched = m_launchedByUrl && !m_launchToken.isEmpty();
    const bool rememberMe =
        m_settings->getValue(clsSettings::userKey(clsSettings::ACCOUNT_USER_LOGIN_REMEMBER_ME, uid)).trimmed().toUpper()
        == QLatin1String("TRUE");
    const bool urlOverride = !m_urlAdd.trimmed().isEmpty();

    // The base address.
    if (urlOverride) {
        m_startUrl = m_urlAdd.trimmed();
        qCDebug(qxCategory) << "non-default url:" << webUrlForLog(m_startUrl);
    } else {
        m_startUrl = getCurrentWebUrl();
        const QString saved =
            m_settings->getValue(clsSettings::userKey(clsSettings::ACCOUNT_USER_LOGIN_ACCESS_TOKEN, uid), true);
        if (rememberMe && !launched && !saved.isEmpty()) {
            qCDebug(qxCategory) << "rememberMeSet="
                                << "true";
            setLoginToken(saved);
            m_startUrl += LOGIN_PROPERTY_NAME_AUTOLOGIN_TARGET;
            qCDebug(qxCategory) << "Starting with auto-login token";
        }
    }

    // The secret key of a known user.
    QString secretKey;
    bool useSecretKey = false;
    if (!uid.isEmpty()) {
        secretKey = m_settings->getValue(clsSettings::userKey(clsSettings::ACCOUNT_USER_LOGIN_SECRETKEY, uid), true);
        useSecretKey = rememberMe && !secretKey.isEmpty();
        onReceivedUserId(uid);
    }

    // The path.
    if (launched) {
        qCDebug(qxCategory) << "launch token from url:" << kMainWindowTokenInLog;
        setLoginToken(m_launchToken);
        m_startUrl += LOGIN_PROPERTY_NAME_AUTOLOGIN_TARGET;
        setupAutologinTokenRequest();
        armAutologinWaitTimers();
    } else if (urlOverride) {
        startWebEngineImmediately();
    } else if (useSecretKey) {
        deferStartUrl(uid, secretKey, true);
    } else if (!rememberMe) {
        startWebEngineImmediately();
    } else if (!getLoginToken().isEmpty()) {
        deferStartUrl(uid, secretKey, false);
    } else {
        startWebEngineImmediately();
    }
}

void MainWindow::deferStartUrl(const QString &uid, const QString &secretKey, bool useSecretKey)
{
    qCDebug(qxCategory) << "Deferring start URL, using secret:" << (useSecretKey ? "true" : "false");
    m_autologinTokenWaitState = 0;
    if (useSecretKey) {
        m_connectionManager->advanceToAuthState(
            uid, secretKey,
            clsVellConnectionManager::StdznVellAPIUrl(clsVellConnectionManager::ACCOUNT_API_CREATE_AUTOLOGIN_TOKEN_POST,
                                                      false, false),
            QStringLiteral("POST"));
    } else {
        setupAutologinTokenRequest();
    }
    armAutologinWaitTimers();
}

void MainWindow::armAutologinWaitTimers()
{
    QTimer::singleShot(m_autologinTokenWaitMs, Qt::CoarseTimer, this, &MainWindow::onTimeoutAutologinTokenWait);
    QTimer::singleShot(m_minimumSplashMs, Qt::CoarseTimer, this, &MainWindow::onMinimumSplashElapsed);
}

void MainWindow::startWebEngineImmediately()
{
    qCDebug(qxCategory) << "Immediately starting web engine:" << webUrlForLog(m_startUrl);
    const QString url = getInitialWebEngineUrl();
    ui->webEngineView->setUrl(QUrl(url, QUrl::TolerantMode));
    qCDebug(qxCategory).noquote() << QStringLiteral("ui->webEngineView->setUrl(QUrl(%1)) at ").arg(webUrlForLog(url))
                                  << mainWindowTimeOfDay();
    m_startUrlLoaded = true;
    QTimer::singleShot(m_mainWindowNotShownMs, Qt::CoarseTimer, this, &MainWindow::onTimeoutMainWindowNotShown);
    QTimer::singleShot(m_minimumSplashMs, Qt::CoarseTimer, this, &MainWindow::onMinimumSplashElapsed);
}

QString MainWindow::getInitialWebEngineUrl() const
{
    QString url = m_startUrl;
    if (url.contains(kMainWindowTokenPlaceholder))
        url.replace(kMainWindowTokenPlaceholder, getPreferredLoginToken());
    return url;
}

void MainWindow::loadWebViewWithInitialUrl()
{
    const QString url = getInitialWebEngineUrl();
    qCDebug(qxCategory) << "loadWebViewWithInitialUrl"
                        << "url set:" << webUrlForLog(url);
    ui->webEngineView->setUrl(QUrl(url, QUrl::TolerantMode));
    qCDebug(qxCategory).noquote() << QStringLiteral("ui->webEngineView->setUrl(QUrl(%1)) at ").arg(webUrlForLog(url))
                                  << mainWindowTimeOfDay();
}

void MainWindow::webViewSetInitialUrl()
{
    PMNotifier::getInstance()->switchToForeground();
    PMNotifier::getInstance()->_becomeMainWindow(winId());
    if (m_deferredInitialUrl.isEmpty())
        return;
    const QString url = m_deferredInitialUrl;
    qCDebug(qxCategory) << "Loading return url" << webUrlForLog(url);
    ui->webEngineView->setUrl(QUrl(url, QUrl::TolerantMode));
    qCDebug(qxCategory).noquote() << QStringLiteral("ui->webEngineView->setUrl(QUrl(%1) at ").arg(webUrlForLog(url))
                                  << mainWindowTimeOfDay();
    m_deferredInitialUrl.clear();
}
