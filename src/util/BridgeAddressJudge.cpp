#include "util/BridgeAddressJudge.h"

#include <utility>

namespace {

int effectivePort(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    const int fallback = scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1;
    return url.port(fallback);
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
    case Start::History:
        next.started = startedByDocument(url);
        break;
    }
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

BridgeAddressJudge::Verdict BridgeAddressJudge::judge(const QUrl &url)
{
    const bool onOrigin = m_isWebApplicationOrigin(url);
    const bool leavesOrigin = !sameOrigin(url, m_lastReported);
    m_lastReported = url;
    if (m_pending && sameDocumentAddress(url, m_pending->url)) {
        m_documentOwn = m_pending->trusted() && onOrigin;
        m_pending.reset();
        if (!onOrigin)
            return Verdict::Foreign;
        return m_documentOwn ? Verdict::Acts : Verdict::Refused;
    }
    if (leavesOrigin) {
        // Only the window's own load is reported before the engine asks, and
        // a page left shown when a navigation goes no further: neither
        // document passes trust on until one of the window's commits.
        m_documentOwn = false;
    }
    return onOrigin ? Verdict::Acts : Verdict::Foreign;
}
