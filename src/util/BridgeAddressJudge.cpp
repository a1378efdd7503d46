#include "util/BridgeAddressJudge.h"

#include <utility>

namespace {

int effectivePort(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    const int fallback = scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1;
    return url.port(fallback);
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

void BridgeAddressJudge::navigationStarting(const QUrl &url, Start start)
{
    switch (start) {
    case Start::Application:
        m_pending = Navigation{url, true};
        break;
    case Start::Page:
        m_pending = Navigation{url, false};
        break;
    case Start::Redirect:
        // A redirect keeps the application's word only while it stays on the
        // web application: a host it passes through chose what follows.
        m_pending = Navigation{url, m_pending && m_pending->applications && m_isWebApplicationOrigin(url)};
        break;
    }
}

void BridgeAddressJudge::loadEnded()
{
    m_pending.reset();
}

bool BridgeAddressJudge::mayDrive(const QUrl &url)
{
    // A same-document change keeps its document's origin, so a report that
    // leaves the origin while a page's navigation is under way is that
    // navigation's commit, whatever form the engine gives its address.
    const bool pagesCommit =
        m_pending && !m_pending->applications && (url == m_pending->url || !sameOrigin(url, m_lastReported));
    m_lastReported = url;
    if (pagesCommit) {
        m_pending.reset();
        return false;
    }
    return m_isWebApplicationOrigin(url);
}
