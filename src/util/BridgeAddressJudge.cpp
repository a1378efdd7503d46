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
    bool trusted = false;
    switch (start) {
    case Start::Window:
        trusted = m_isWebApplicationOrigin(url);
        break;
    case Start::Redirect:
        // A hop of the navigation under way keeps its word only while it stays
        // on the web application; with none under way the shown document's
        // script moved on (a client redirect).
        trusted = m_pending ? m_pending->trusted && m_isWebApplicationOrigin(url) : startedByDocument(url);
        break;
    case Start::Reload:
    case Start::History:
    case Start::Page:
        trusted = startedByDocument(url);
        break;
    }
    m_pending = Navigation{url, trusted};
}

void BridgeAddressJudge::loadEnded(const QUrl &url, bool succeeded)
{
    if (!m_pending || !sameDocumentAddress(m_pending->url, url))
        return;
    m_documentOwn = succeeded ? m_pending->trusted : m_documentOwn && m_pending->trusted;
    m_pending.reset();
}

BridgeAddressJudge::Verdict BridgeAddressJudge::judge(const QUrl &url)
{
    const bool onOrigin = m_isWebApplicationOrigin(url);
    const bool leavesOrigin = !sameOrigin(url, m_lastReported);
    m_lastReported = url;
    // A same-document change keeps its document's origin, so a report that
    // leaves the origin while a navigation is under way is that navigation's
    // commit, whatever form the engine gives its address.
    if (m_pending && (url == m_pending->url || leavesOrigin)) {
        m_documentOwn = m_pending->trusted && onOrigin;
        m_pending.reset();
        if (!onOrigin)
            return Verdict::Foreign;
        return m_documentOwn ? Verdict::Acts : Verdict::Refused;
    }
    if (leavesOrigin) {
        // Only the window's own load is reported before the engine asks: the
        // document it asked for is not shown yet, so neither passes trust on
        // until it commits.
        m_documentOwn = false;
    }
    return onOrigin ? Verdict::Acts : Verdict::Foreign;
}
