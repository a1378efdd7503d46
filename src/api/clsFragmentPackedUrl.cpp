#include "api/clsFragmentPackedUrl.h"

qint64 clsFragmentPackedUrl::g_nextSerialNumber = 1;

clsFragmentPackedUrl::clsFragmentPackedUrl()
    : QObject(nullptr)
    , m_serialNumber(g_nextSerialNumber++)
{
}

clsFragmentPackedUrl::clsFragmentPackedUrl(const QUrl &url)
    : clsFragmentPackedUrl()
{
    setFromUrl(url);
}

void clsFragmentPackedUrl::setFromUrl(const QUrl &url)
{
    m_sourceUrl = url;
    extractFromFragmentPacked();
    rebuildFromComponents();
}

// Returns the stored source URL and not this object, so a chained assignment passes on the QUrl as
// given.
const QUrl &clsFragmentPackedUrl::operator=(const QUrl &url)
{
    setFromUrl(url);
    return m_sourceUrl;
}

void clsFragmentPackedUrl::extractFromFragmentPacked()
{
    // The URL's own components.
    m_scheme = m_sourceUrl.scheme();
    m_authority = m_sourceUrl.authority(QUrl::PrettyDecoded);
    m_path = m_sourceUrl.path(QUrl::FullyDecoded);

    // Its own query.
    m_query.clear();
    const QString ownQuery = m_sourceUrl.query(QUrl::PrettyDecoded);
    if (!ownQuery.isEmpty())
        m_query.setQuery(ownQuery);

    // The packed part.
    m_fragment = m_sourceUrl.fragment(QUrl::PrettyDecoded);
    // An ordinary URL keeps its own path and query.
    if (m_fragment.isEmpty())
        return;

    // Inner path up to the first "?" (leading ones skipped), then the
    // inner query after the URL's own items. The inner query runs to the end:
    // a value may hold a "?" of its own, and packing leaves it unescaped.
    const qsizetype length = m_fragment.size();
    qsizetype pathStart = 0;
    while (pathStart < length && m_fragment.at(pathStart) == QLatin1Char('?'))
        ++pathStart;
    // A fragment of nothing but "?" replaces neither path nor query.
    if (pathStart < length) {
        qsizetype pathEnd = m_fragment.indexOf(QLatin1Char('?'), pathStart);
        if (pathEnd < 0)
            pathEnd = length;
        m_path = m_fragment.mid(pathStart, pathEnd - pathStart);
        qsizetype queryStart = pathEnd;
        while (queryStart < length && m_fragment.at(queryStart) == QLatin1Char('?'))
            ++queryStart;
        const QString inner = m_fragment.mid(queryStart);
        if (!inner.isEmpty()) {
            const QString current = m_query.query(QUrl::PrettyDecoded);
            m_query.setQuery(current.isEmpty() ? inner : current + QLatin1Char('&') + inner);
        }
    }

    // Its content now lives in path and query; left in place, it would be added a second time by
    // rebuildFromComponents().
    m_fragment.clear();
}

void clsFragmentPackedUrl::rebuildFromComponents()
{
    m_rebuiltUrl.clear();
    m_rebuiltUrl.setScheme(m_scheme);
    m_rebuiltUrl.setAuthority(m_authority, QUrl::TolerantMode);
    m_rebuiltUrl.setPath(m_path, QUrl::DecodedMode);
    if (!m_query.isEmpty())
        m_rebuiltUrl.setQuery(m_query);
    if (!m_fragment.isEmpty())
        m_rebuiltUrl.setFragment(m_fragment);
}

QUrl clsFragmentPackedUrl::getRebuilt()
{
    // Needed because removeNormalizedQueryItem() changes only m_query, not the rebuilt URL.
    rebuildFromComponents();
    return normalToFragmentPacked(m_rebuiltUrl);
}

QUrl clsFragmentPackedUrl::normalToFragmentPacked(const QUrl &url)
{
    QUrl packed;
    packed.setScheme(url.scheme());
    packed.setAuthority(url.authority(QUrl::PrettyDecoded), QUrl::TolerantMode);

    QString inner = url.path(QUrl::FullyDecoded);
    const QString query = url.query(QUrl::PrettyDecoded);
    if (!query.isEmpty())
        inner += QLatin1Char('?') + query;

    packed.setPath(QStringLiteral("/"), QUrl::DecodedMode);
    packed.setFragment(inner, QUrl::TolerantMode);
    return packed;
}

// Takes out the first item with this key, so a repeated key needs one call per item; false means
// none was left.
bool clsFragmentPackedUrl::removeNormalizedQueryItem(const QString &key)
{
    if (!m_query.hasQueryItem(key))
        return false;
    m_query.removeQueryItem(key);
    return true;
}
