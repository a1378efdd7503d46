#include "util/BridgeNavigationPage.h"

#include "util/BridgeAddressJudge.h"
#include "util/WebLinkPolicy.h"
#include "util/qxlog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QRandomGenerator>
#include <QWebEngineHistory>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

#include <algorithm>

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

// Entries told on each side of the current one as the instructor's move may
// go to them.
constexpr int kToldEntries = 16;

// The engine names no initiator for a change within a document, so the web
// application's document tells its own: a change its own script makes while
// it runs (the script's frames are on the stack; a frame of another origin's
// never shows there), a link of its own the instructor activates, and its own
// script's moves in history, each by the address it goes to (a move that
// would go nowhere tells nothing, a change the page cancels is taken back).
// Anything else (a frame that sends the top page to a new fragment, a frame's
// own history.back()) goes untold. It tells the window through the console, before the engine commits the change, marking
// each report with what only this script knows. Main world, before the
// page's scripts, so that what it keeps is the browser's own.
const char kBridgeWatchScript[] = R"qxjs((function () {
  'use strict';
  var own = %1;
  if (own.indexOf(location.origin) < 0 || !window.navigation || !window.Navigation) return;
  var MARK = '%2';
  var apply = Reflect.apply, debug = console.debug, con = console, Err = Error;
  var setTimer = setTimeout;
  var settled = Promise.resolve(), then = Promise.prototype.then;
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
    if (!activated && !ownScriptRunning()) return;
    var url = event.destination.url;
    tell('change ' + url);
    // A later listener of the page's may cancel it: what is not made is
    // taken back as soon as the dispatch is over.
    apply(then, settled, [function () { if (event.defaultPrevented) tell('unmade ' + url); }]);
  });
  // The entry a move goes to, by its offset from the current one or by its
  // key; none when the move would go nowhere (a move to another origin's
  // entry, which is not listed, drives nothing anyway).
  var entriesOf = Navigation.prototype.entries;
  var currentOf = Object.getOwnPropertyDescriptor(Navigation.prototype, 'currentEntry').get;
  function entryAt(offset) {
    var entries = apply(entriesOf, navigation, []);
    var current = apply(currentOf, navigation, []);
    var at = current ? entries.indexOf(current) : -1;
    return at < 0 || !offset ? null : entries[at + offset] || null;
  }
  function entryKeyed(key) {
    var entries = apply(entriesOf, navigation, []);
    for (var i = 0; i < entries.length; ++i) {
      if (entries[i].key === String(key)) return entries[i];
    }
    return null;
  }
  var destinations = {
    back: function () { return entryAt(-1); },
    forward: function () { return entryAt(1); },
    go: function (delta) { return entryAt(Number(delta) | 0); },
    traverseTo: entryKeyed,
  };
  function tellMoves(proto, names) {
    names.forEach(function (name) {
      var original = proto[name];
      if (typeof original !== 'function') return;
      proto[name] = function () {
        var entry = destinations[name](arguments[0]);
        if (entry && entry.url) tell('history ' + entry.url);
        return apply(original, this, arguments);
      };
    });
  }
  tellMoves(History.prototype, ['back', 'forward', 'go']);
  tellMoves(Navigation.prototype, ['back', 'forward', 'traverseTo']);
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
    m_ownOrigins.clear();
    for (const QJsonValue &origin : QJsonDocument::fromJson(originsJson.toUtf8()).array())
        m_ownOrigins.append(QUrl(origin.toString()));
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

bool BridgeNavigationPage::showsOwnDocument() const
{
    // The entry shown, not a load of the window's still on its way.
    const QUrl shown = history()->currentItem().url();
    return std::any_of(m_ownOrigins.begin(), m_ownOrigins.end(),
                       [&shown](const QUrl &origin) { return BridgeAddressJudge::sameOrigin(shown, origin); });
}

bool BridgeNavigationPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // A mail link never loads. Only the web application's own document's
    // goes to the desktop, rebuilt: a frame's (whatever its host; the engine
    // does not tell which) or another host's page's opens nothing.
    if (WebLinkPolicy::isMailLink(url)) {
        if (isMainFrame && showsOwnDocument())
            WebLinkPolicy::openOnDesktop(url);
        else
            qCWarning(qxCategory).noquote() << "Mail link refused, not the web application's own document";
        return false;
    }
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
    static const QString unmade = QStringLiteral("unmade ");
    static const QString history = QStringLiteral("history ");
    if (what.startsWith(history))
        emit ownHistoryMoving(QUrl(what.mid(history.size())));
    else if (what.startsWith(change))
        emit ownDocumentChanging(QUrl(what.mid(change.size())));
    else if (what.startsWith(unmade))
        emit ownDocumentChangeWithdrawn(QUrl(what.mid(unmade.size())));
}

void BridgeNavigationPage::triggerAction(WebAction action, bool checked)
{
    // The view's Back and Forward (its context menu among them) are the
    // instructor's: told before the engine starts the move. The engine skips
    // entries a page made without the instructor's action, so each entry on
    // that side may be the one it goes to; the nearest are told last.
    QWebEngineHistory *moves = history();
    const int current = moves->currentItemIndex();
    const int step = action == Back ? -1 : 1;
    if ((action == Back && moves->canGoBack()) || (action == Forward && moves->canGoForward())) {
        const int farthest =
            action == Back ? std::max(0, current - kToldEntries) : std::min(moves->count() - 1, current + kToldEntries);
        for (int at = farthest; at != current; at -= step)
            emit windowHistoryMoving(moves->itemAt(at).url());
    }
    QWebEnginePage::triggerAction(action, checked);
}
