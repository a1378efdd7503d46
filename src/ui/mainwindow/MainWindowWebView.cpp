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
const char kMainWindowFrameSandboxScript[] = R"qxjs((function () {
  'use strict';
  var own = %1;
  if (own.indexOf(location.origin) < 0) return;
  var FLAGS = 'allow-scripts allow-same-origin allow-forms allow-popups allow-modals';
  var Observer = MutationObserver;
  var watched = new WeakSet();
  var followed = new WeakSet();
  var observers = [];
  var owners = new WeakMap();
  var setAttribute = Element.prototype.setAttribute;
  // Whether what is being handled may have been sent somewhere already.
  var late = false;
  function handleLate(step) {
    var was = late;
    late = true;
    try {
      step();
    } finally {
      late = was;
    }
  }
  function isFrame(node) {
    return node.nodeType === 1 && node.localName === 'iframe';
  }
  function isRefused(node) {
    return node.nodeType === 1
      && (node.localName === 'frame' || node.localName === 'object' || node.localName === 'embed');
  }
  // The clipboard features are left to their default (the page's own origin
  // only): a frame of another host is given none.
  function allowedOf(allow) {
    return allow === null ? null : allow.split(';').filter(function (directive) {
      return directive.trim().toLowerCase().indexOf('clipboard') !== 0;
    }).join(';');
  }
  function confine(frame) {
    var flags = frame.getAttribute('sandbox');
    var wanted = flags === null ? FLAGS
      : flags.split(/\s+/).filter(function (flag) {
          flag = flag.toLowerCase();
          return flag && flag.indexOf('allow-top-navigation') !== 0 && flag !== 'allow-downloads';
        }).join(' ');
    var allow = frame.getAttribute('allow');
    var allowed = allowedOf(allow);
    if (flags !== wanted || allow !== allowed) {
      setAttribute.call(frame, 'sandbox', wanted);
      if (allow !== allowed) setAttribute.call(frame, 'allow', allowed);
      var srcdoc = frame.getAttribute('srcdoc');
      var src = frame.getAttribute('src');
      if (srcdoc !== null) setAttribute.call(frame, 'srcdoc', srcdoc);
      else if (src !== null && src.trim() !== '') setAttribute.call(frame, 'src', src);
      else if (late) stopUnconfined(frame);
    }
    follow(frame);
  }
  // A frame without an address that was sent somewhere before its sandbox
  // applied: its navigation is stopped while its blank document can still be
  // reached, or the document it brought is replaced by a blank one.
  function stopUnconfined(frame) {
    if (!frame.isConnected) return;
    try {
      contentWindowOf(frame).stop();
    } catch (e) {
      setAttribute.call(frame, 'src', 'about:blank');
    }
  }
  function follow(frame) {
    try {
      if (contentDocumentOf(frame)) watch(contentDocumentOf(frame));
    } catch (e) { }
    if (followed.has(frame)) return;
    followed.add(frame);
    frame.addEventListener('load', function () { follow(frame); });
  }
  function refuse(element) {
    element.remove();
    console.warn('content refused on the web application\'s page: ' + element.localName);
  }
  function confineWithin(node) {
    if (isFrame(node)) confine(node);
    else if (isRefused(node)) refuse(node);
    if (!node.querySelectorAll) return;
    Array.prototype.forEach.call(node.querySelectorAll('iframe'), confine);
    Array.prototype.forEach.call(node.querySelectorAll('frame, object, embed'), refuse);
  }
  // The markup's template that the parser turns into its parent's shadow
  // root: an open one is watched, a closed one cannot be and is taken out.
  function isDeclarativeRoot(node) {
    return node.nodeType === 1 && node.localName === 'template'
      && (node.hasAttribute('shadowroot') || node.hasAttribute('shadowrootmode'));
  }
  function holdsRoot(host) {
    if (host.shadowRoot) {
      watch(host.shadowRoot);
    } else if (host.nodeType === 1) {
      refuse(host);
    }
  }
  function handle(records) {
    records.forEach(function (record) {
      if (record.type === 'attributes') confineWithin(record.target);
      else Array.prototype.forEach.call(record.addedNodes, function (node) {
        if (isDeclarativeRoot(node)) holdsRoot(record.target);
        else confineWithin(node);
      });
    });
  }
  // What the observers hold but have not yet handed over is handled at once:
  // before anything can send a frame on by its name or through its window.
  function settle() {
    observers.forEach(function (observer) { handle(observer.takeRecords()); });
  }
  function watch(root) {
    if (watched.has(root)) return;
    watched.add(root);
    var observer = new Observer(function (records) { handleLate(function () { handle(records); }); });
    observer.observe(root, { childList: true, subtree: true, attributes: true,
                             attributeFilter: ['src', 'srcdoc', 'sandbox', 'allow'] });
    observers.push(observer);
    // A document tells of each insertion as it happens, before the script
    // that made it goes on; the observers tell only once it has finished.
    if (root.nodeType === 9)
      root.addEventListener('DOMNodeInserted', function (event) { confineWithin(event.target); }, true);
    handleLate(function () { confineWithin(root); });
  }
  function wrap(proto, name, kind, around) {
    var descriptor = proto && Object.getOwnPropertyDescriptor(proto, name);
    if (!descriptor || typeof descriptor[kind] !== 'function') return null;
    var original = descriptor[kind];
    descriptor[kind] = around(original);
    Object.defineProperty(proto, name, descriptor);
    return original;
  }
  // After `name` ran, the frame it touched (found from `this` and its
  // result) is confined again.
  function thenConfine(proto, name, kind, frameOf) {
    wrap(proto, name, kind, function (original) {
      return function () {
        var result = original.apply(this, arguments);
        var frame = frameOf(this, result);
        if (frame && isFrame(frame)) confine(frame);
        return result;
      };
    });
  }
  function thenSettle(proto, name, kind) {
    wrap(proto, name, kind, function (original) {
      return function () {
        handleLate(settle);
        var result = original.apply(this, arguments);
        handleLate(settle);
        return result;
      };
    });
  }
  function settledGetter(name) {
    var get = wrap(HTMLIFrameElement.prototype, name, 'get', function (original) {
      return function () { handleLate(settle); return original.call(this); };
    });
    return function (frame) { return get.call(frame); };
  }
  var contentWindowOf = settledGetter('contentWindow');
  var contentDocumentOf = settledGetter('contentDocument');
  thenSettle(window, 'open', 'value');
  thenSettle(Window.prototype, 'open', 'value');
  thenSettle(Document.prototype, 'write', 'value');
  thenSettle(Document.prototype, 'writeln', 'value');
  // A sandbox the page's script changes or removes is put back before the
  // script can send the frame anywhere.
  var self = function (element) { return element; };
  ['setAttribute', 'setAttributeNS', 'removeAttribute', 'removeAttributeNS', 'toggleAttribute',
   'setAttributeNode', 'setAttributeNodeNS', 'removeAttributeNode'].forEach(function (name) {
    thenConfine(Element.prototype, name, 'value', self);
  });
  ['value', 'nodeValue', 'textContent'].forEach(function (name) {
    thenConfine(Attr.prototype, name, 'set', function (attr) { return attr.ownerElement; });
    thenConfine(Node.prototype, name, 'set', function (node) { return node.ownerElement; });
  });
  var ownerOf = function (held) { return owners.get(held); };
  ['setNamedItem', 'setNamedItemNS', 'removeNamedItem', 'removeNamedItemNS'].forEach(function (name) {
    thenConfine(NamedNodeMap.prototype, name, 'value', ownerOf);
  });
  ['add', 'remove', 'toggle', 'replace'].forEach(function (name) {
    thenConfine(DOMTokenList.prototype, name, 'value', ownerOf);
  });
  thenConfine(DOMTokenList.prototype, 'value', 'set', ownerOf);
  thenConfine(HTMLIFrameElement.prototype, 'sandbox', 'set', self);
  thenConfine(HTMLIFrameElement.prototype, 'allow', 'set', self);
  // The attribute map and the sandbox list know no element: they are told theirs.
  [[Element.prototype, 'attributes'], [HTMLIFrameElement.prototype, 'sandbox']].forEach(function (held) {
    wrap(held[0], held[1], 'get', function (original) {
      return function () {
        var value = original.call(this);
        if (value && typeof value === 'object') owners.set(value, this);
        return value;
      };
    });
  });
  // A shadow root tells of no insertion as it happens: what enters one is
  // handled as soon as the call that put it there returns.
  function thenSettleInShadow(proto, name, kind) {
    wrap(proto, name, kind, function (original) {
      return function () {
        var result = original.apply(this, arguments);
        if (this.getRootNode && this.getRootNode() instanceof ShadowRoot) settle();
        return result;
      };
    });
  }
  ['appendChild', 'insertBefore', 'replaceChild'].forEach(function (name) {
    thenSettleInShadow(Node.prototype, name, 'value');
  });
  ['append', 'prepend', 'before', 'after', 'replaceWith', 'replaceChildren', 'insertAdjacentElement',
   'insertAdjacentHTML'].forEach(function (name) {
    thenSettleInShadow(Element.prototype, name, 'value');
  });
  ['append', 'prepend', 'replaceChildren'].forEach(function (name) {
    thenSettleInShadow(DocumentFragment.prototype, name, 'value');
  });
  thenSettleInShadow(Element.prototype, 'innerHTML', 'set');
  thenSettleInShadow(Element.prototype, 'outerHTML', 'set');
  thenSettleInShadow(ShadowRoot.prototype, 'innerHTML', 'set');
  var attachShadow = Element.prototype.attachShadow;
  Element.prototype.attachShadow = function () {
    var root = attachShadow.apply(this, arguments);
    watch(root);
    return root;
  };
  ['createElement', 'createElementNS'].forEach(function (name) {
    wrap(Document.prototype, name, 'value', function (original) {
      return function () {
        var element = original.apply(this, arguments);
        if (isFrame(element)) confine(element);
        return element;
      };
    });
  });
  watch(document);
})();)qxjs";

// The clipboard is open to the web application's pages' scripts, and the
// engine's setting holds for every frame alike: a document of another host
// (or of no origin) may copy only on the instructor's own action in it, and a
// frame only once the instructor has pressed in it since it last had the
// focus (a key press meant for the page, in a frame that took the focus
// unasked, is none). Its copy without one reaches none of its own handlers
// and finds nothing selected to copy. It runs in a world of its own, which the
// frame's scripts cannot reach.
const char kMainWindowFrameClipboardScript[] = R"qxjs((function () {
  'use strict';
  var own = %1;
  if (own.indexOf(location.origin) >= 0) return;
  var activation = navigator.userActivation;
  var framed = window !== window.top;
  var entered = new WeakSet();
  function refuse(event) {
    var doc = event.target.ownerDocument || event.target.document || event.target;
    var win = doc.defaultView;
    if (activation && activation.isActive && (!framed || (win && entered.has(win)))) return;
    event.stopImmediatePropagation();
    var selection = doc.getSelection && doc.getSelection();
    if (selection) selection.removeAllRanges();
    var focused = doc.activeElement;
    if (focused && focused !== doc.body && typeof focused.blur === 'function') focused.blur();
    console.warn('clipboard refused without the instructor\'s copy: ' + location.origin);
  }
  // The frame's blank frames, which no script of the page's reaches, are
  // guarded as they enter, and again as they load.
  function guard(win) {
    if (!win) return;
    win.addEventListener('copy', refuse, true);
    win.addEventListener('cut', refuse, true);
    win.addEventListener('pointerdown', function (event) { if (event.isTrusted) entered.add(win); }, true);
    win.addEventListener('blur', function (event) { if (event.target === win) entered.delete(win); }, true);
    try {
      win.document.addEventListener('DOMNodeInserted', inserted, true);
    } catch (e) { }
  }
  function guardFrame(frame) {
    try {
      guard(frame.contentWindow);
    } catch (e) { }
    frame.addEventListener('load', loaded);
  }
  function loaded(event) {
    guardFrame(event.currentTarget);
  }
  function inserted(event) {
    var node = event.target;
    if (node.nodeType !== 1) return;
    if (node.localName === 'iframe' || node.localName === 'frame') guardFrame(node);
    Array.prototype.forEach.call(node.querySelectorAll('iframe, frame'), guardFrame);
  }
  guard(window);
})();)qxjs";

QString mainWindowOriginText(const QUrl &url)
{
    QUrl origin = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    const QString scheme = origin.scheme().toLower();
    if ((scheme == QLatin1String("https") && origin.port() == 443)
        || (scheme == QLatin1String("http") && origin.port() == 80))
        origin.setPort(-1);
    return origin.toString(QUrl::FullyEncoded);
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
                                            QString::fromLatin1(kMainWindowFrameSandboxScript).arg(origins),
                                            QWebEngineScript::MainWorld, false);
    BridgeNavigationPage::installPageScript(scripts, QStringLiteral("qx-frame-clipboard"),
                                            QString::fromLatin1(kMainWindowFrameClipboardScript).arg(origins),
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
