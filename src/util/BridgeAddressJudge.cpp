#include "util/BridgeAddressJudge.h"

#include <algorithm>
#include <utility>

namespace {

int effectivePort(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    const int fallback = scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1;
    return url.port(fallback);
}

// Told addresses not yet made that are kept: a document's script tells of
// each change just before it makes it.
constexpr int kOwnChangesKept = 16;

bool sameAddress(const QUrl &a, const QUrl &b)
{
    return a.toString(QUrl::FullyEncoded) == b.toString(QUrl::FullyEncoded);
}

bool sameDocumentAddress(const QUrl &a, const QUrl &b)
{
    const auto form = QUrl::RemoveFragment | QUrl::NormalizePathSegments | QUrl::StripTrailingSlash;
    return a.adjusted(form) == b.adjusted(form);
}

} // namespace

BridgeAddressJudge::BridgeAddressJudge(OriginTest isWebApplicationOrigin)
    : m_isWebApplicationOrigin(std::move(isWebApplicationOrigin))
{
}

bool BridgeAddressJudge::sameOrigin(const QUrl &a, const QUrl &b)
{
    return !a.host().isEmpty() && a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
           && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && effectivePort(a) == effectivePort(b);
}

bool BridgeAddressJudge::startedByDocument(const QUrl &url) const
{
    return m_documentOwn && m_isWebApplicationOrigin(url);
}

void BridgeAddressJudge::navigationStarting(const QUrl &url, Start start)
{
    const bool onOrigin = m_isWebApplicationOrigin(url);
    Navigation next{url};
    switch (start) {
    case Start::Window:
        next.started = onOrigin;
        break;
    case Start::Redirect:
        if (m_pending) {
            // A hop of the navigation under way keeps its word only while it
            // stays on the web application.
            next = *m_pending;
            next.url = url;
            next.leftOrigin = next.leftOrigin || !onOrigin;
            break;
        }
        // With none under way a document's script moved on (a client redirect).
        [[fallthrough]];
    case Start::Page:
        next.started = onOrigin;
        next.awaitsInitiator = true;
        break;
    case Start::Reload:
        next.started = startedByDocument(url);
        break;
    case Start::History:
        // A frame of another host moves the joint history as well: only the
        // move a document told of, to the entry it named, keeps its trust.
        next.started =
            takeWindowHistoryMove(url) ? onOrigin : takeTold(m_ownHistoryMoves, url) && startedByDocument(url);
        break;
    }
    // The instructor's move, if it was not this one, went nowhere.
    m_windowHistoryMoves.clear();
    // The document is being left: what it told of and did not make is not
    // to come (a hop keeps the navigation under way).
    if (start != Start::Redirect || !m_pending)
        forgetOwnChanges();
    m_pending = next;
    if (m_request && sameDocumentAddress(m_request->url, url))
        takeInitiator(m_request->initiator);
    m_request.reset();
}

void BridgeAddressJudge::requestStarting(const QUrl &url, const QUrl &initiator)
{
    if (m_pending && sameDocumentAddress(m_pending->url, url)) {
        takeInitiator(initiator);
        return;
    }
    m_request = Request{url, initiator};
}

void BridgeAddressJudge::takeInitiator(const QUrl &initiator)
{
    // An empty initiator is the window's own load, or a document of no
    // origin (a sandboxed one): only the window's own kinds of start keep
    // their word without one.
    const bool own = !initiator.isEmpty() && m_isWebApplicationOrigin(initiator);
    if (m_pending->awaitsInitiator) {
        m_pending->awaitsInitiator = false;
        m_pending->started = m_pending->started && own;
    } else if (!initiator.isEmpty() && !own) {
        m_pending->started = false;
    }
}

void BridgeAddressJudge::loadEnded(const QUrl &url, bool succeeded)
{
    if (!m_pending || !sameDocumentAddress(m_pending->url, url))
        return;
    m_documentOwn = succeeded ? m_pending->trusted() : m_documentOwn && m_pending->trusted();
    m_pending.reset();
}

void BridgeAddressJudge::ownChangeTold(const QUrl &url)
{
    keepTold(m_ownChanges, url);
}

void BridgeAddressJudge::ownChangeWithdrawn(const QUrl &url)
{
    for (int i = m_ownChanges.size() - 1; i >= 0; --i) {
        if (sameAddress(m_ownChanges.at(i), url)) {
            m_ownChanges.removeAt(i);
            return;
        }
    }
}

void BridgeAddressJudge::ownHistoryMoveTold(const QUrl &url)
{
    keepTold(m_ownHistoryMoves, url);
}

void BridgeAddressJudge::windowHistoryMoveTold(const QUrl &url)
{
    keepTold(m_windowHistoryMoves, url);
}

bool BridgeAddressJudge::takeTold(QList<QUrl> &told, const QUrl &url)
{
    for (int i = 0; i < told.size(); ++i) {
        if (sameAddress(told.at(i), url)) {
            // What was told before it was not made.
            told.erase(told.begin(), told.begin() + i + 1);
            return true;
        }
    }
    return false;
}

void BridgeAddressJudge::keepTold(QList<QUrl> &told, const QUrl &url)
{
    told.append(url);
    while (told.size() > kOwnChangesKept)
        told.removeFirst();
}

bool BridgeAddressJudge::takeWindowHistoryMove(const QUrl &url)
{
    const bool told = takeTold(m_windowHistoryMoves, url);
    m_windowHistoryMoves.clear();
    return told;
}

bool BridgeAddressJudge::madeByItsOwn(const QUrl &url)
{
    return takeTold(m_ownChanges, url) || takeTold(m_windowLoads, url) || takeTold(m_ownHistoryMoves, url);
}

void BridgeAddressJudge::forgetOwnChanges()
{
    m_ownChanges.clear();
    m_ownHistoryMoves.clear();
}

BridgeAddressJudge::Verdict BridgeAddressJudge::judge(const QUrl &url, Report report)
{
    // The instructor's move within the document is the first change the
    // engine reports after it, or it went nowhere.
    const bool windowsMove = report == Report::Engine && takeWindowHistoryMove(url);
    const bool onOrigin = m_isWebApplicationOrigin(url);
    const bool leavesOrigin = !sameOrigin(url, m_lastReported);
    m_lastReported = url;
    if (m_pending && sameDocumentAddress(url, m_pending->url)) {
        const bool asStarted = sameAddress(url, m_pending->url);
        m_documentOwn = m_pending->trusted() && onOrigin;
        m_pending.reset();
        if (!onOrigin)
            return Verdict::Foreign;
        if (!m_documentOwn)
            return Verdict::Refused;
        // Under another fragment the document has committed and been changed
        // since (its load still under way): a change like any other.
        if (asStarted || report == Report::Window)
            return Verdict::Acts;
        return windowsMove || madeByItsOwn(url) ? Verdict::Acts : Verdict::Refused;
    }
    if (leavesOrigin) {
        // Only the window's own load is reported before the engine asks, and
        // a page left shown when a navigation goes no further: neither
        // document passes trust on until one of the window's commits.
        m_documentOwn = false;
    }
    if (!onOrigin)
        return Verdict::Foreign;
    if (report == Report::Window) {
        // The engine reports it again when it makes it, after the window's
        // next load has been reported, when that comes at once.
        keepTold(m_windowLoads, url);
        return Verdict::Acts;
    }
    // A change of the document shown (or the page left shown again when a
    // navigation went no further): only one its own script or link, or the
    // window or the instructor, made acts.
    return windowsMove || madeByItsOwn(url) ? Verdict::Acts : Verdict::Refused;
}
