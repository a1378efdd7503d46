#include "util/BridgeNavigationPage.h"

#include "util/WebLinkPolicy.h"
#include "util/qxlog.h"

#include <QRandomGenerator>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

namespace {

// Reports the main frame's requests and changes none. The engine calls it on
// the GUI thread, before the request leaves.
class BridgeRequestWatch : public QWebEngineUrlRequestInterceptor
{
public:
    BridgeRequestWatch(BridgeNavigationPage *page)
        : QWebEngineUrlRequestInterceptor(page)
        , m_page(page)
    {
    }

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
            emit m_page->mainFrameRequestStarting(info.requestUrl(), info.initiator());
    }

private:
    BridgeNavigationPage *m_page;
};

QString bridgeWatchMark()
{
    QString mark = QStringLiteral("qx-own-");
    for (int i = 0; i < 4; ++i)
        mark += QString::number(QRandomGenerator::system()->generate(), 16);
    return mark;
}

const QString kBridgeWatchScriptName = QStringLiteral("qx-own-changes");

// The engine names no initiator for a change within a document, so the web
// application's document tells its own: a change its own script makes while
// it runs (the script's frames are on the stack; a frame of another origin's
// never shows there), a link of its own the instructor activates, and its own
// script's moves in history. Anything else (a frame that sends the top page
// to a new fragment, a frame's own history.back()) goes untold. It tells the
// window through the console, before the engine commits the change, marking
// each report with what only this script knows. Main world, before the
// page's scripts, so that what it keeps is the browser's own.
const char kBridgeWatchScript[] = R"qxjs((function () {
  'use strict';
  var own = %1;
  if (own.indexOf(location.origin) < 0 || !window.navigation) return;
  var MARK = '%2';
  var apply = Reflect.apply, debug = console.debug, con = console, Err = Error;
  var setTimer = setTimeout;
  function tell(what) { apply(debug, con, [MARK + ' ' + what]); }
  // Frames of this script's own: the check and the listener.
  function ownScriptRunning() {
    var limit = Err.stackTraceLimit;
    Err.stackTraceLimit = 8;
    var stack = String(new Err().stack || '');
    Err.stackTraceLimit = limit;
    return stack.split('\n').filter(function (line) { return /^\s+at /.test(line); }).length > 2;
  }
  var activated = false;
  window.addEventListener('click', function () {
    activated = true;
    setTimer(function () { activated = false; }, 0);
  }, true);
  navigation.addEventListener('navigate', function (event) {
    if (event.navigationType === 'traverse' || !event.destination.sameDocument) return;
    if (activated || ownScriptRunning()) tell('change ' + event.destination.url);
  });
  function tellMoves(proto, names) {
    names.forEach(function (name) {
      var original = proto[name];
      if (typeof original !== 'function') return;
      proto[name] = function () {
        if (!(name === 'go' && !Number(arguments[0]))) tell('history');
        return apply(original, this, arguments);
      };
    });
  }
  tellMoves(History.prototype, ['back', 'forward', 'go']);
  if (window.Navigation) tellMoves(Navigation.prototype, ['back', 'forward', 'traverseTo']);
})();)qxjs";

} // namespace

BridgeNavigationPage::BridgeNavigationPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
    , m_requests(new BridgeRequestWatch(this))
    , m_watchMark(bridgeWatchMark())
{
    setUrlRequestInterceptor(m_requests);
}

void BridgeNavigationPage::watchOwnChanges(const QString &originsJson)
{
    installPageScript(scripts(), kBridgeWatchScriptName,
                      QString::fromLatin1(kBridgeWatchScript).arg(originsJson, m_watchMark),
                      QWebEngineScript::MainWorld, false);
}

void BridgeNavigationPage::installPageScript(QWebEngineScriptCollection &scripts, const QString &name,
                                             const QString &source, quint32 world, bool subFrames)
{
    const QList<QWebEngineScript> installed = scripts.find(name);
    if (installed.size() == 1 && installed.first().sourceCode() == source)
        return;
    for (const QWebEngineScript &old : installed)
        scripts.remove(old);
    QWebEngineScript script;
    script.setName(name);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(world);
    script.setRunsOnSubFrames(subFrames);
    script.setSourceCode(source);
    scripts.insert(script);
}

bool BridgeNavigationPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // A mail link never loads: it goes to the desktop, rebuilt.
    if (WebLinkPolicy::takeMailNavigation(url))
        return false;
    // Only the web's own schemes and the browser's own content load, in any
    // frame: another scheme (the application's own launcher address among
    // them) would reach the desktop's opener, which only the bridge's own
    // decisions may. The window's own loads (setHtml among them) are its own.
    if (!WebLinkPolicy::mayPageNavigate(url, isMainFrame && type != NavigationTypeTyped)) {
        // Only the scheme: the rest of the address may carry a token.
        qCWarning(qxCategory).noquote() << "Navigation refused, not a web address; scheme:" << url.scheme();
        return false;
    }
    if (isMainFrame)
        emit mainFrameNavigationStarting(url, type);
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

void BridgeNavigationPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                                    int lineNumber, const QString &sourceID)
{
    if (!message.startsWith(m_watchMark + QLatin1Char(' '))) {
        QWebEnginePage::javaScriptConsoleMessage(level, message, lineNumber, sourceID);
        return;
    }
    const QString what = message.mid(m_watchMark.size() + 1);
    static const QString change = QStringLiteral("change ");
    if (what == QLatin1String("history"))
        emit ownHistoryMoving();
    else if (what.startsWith(change))
        emit ownDocumentChanging(QUrl(what.mid(change.size())));
}
