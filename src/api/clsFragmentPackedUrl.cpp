#include "api/clsFragmentPackedUrl.h"

#include <QStringList>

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

const QUrl &clsFragmentPackedUrl::operator=(const QUrl &url)
{
    setFromUrl(url);
    return m_sourceUrl;
}

void clsFragmentPackedUrl::extractFromFragmentPacked()
{
    // 1. The URL's own components.
    m_scheme = m_sourceUrl.scheme();
    m_authority = m_sourceUrl.authority(QUrl::PrettyDecoded);
    m_path = m_sourceUrl.path(QUrl::FullyDecoded);

    // 2. Its own query.
    m_query.clear();
    const QString ownQuery = m_sourceUrl.query(QUrl::PrettyDecoded);
    if (!ownQuery.isEmpty())
        m_query.setQuery(ownQuery);

    // 3. The packed part.
    m_fragment = m_sourceUrl.fragment(QUrl::PrettyDecoded);
    if (m_fragment.isEmpty())
        return;

    // 4.-6. Inner path, then the inner query after the URL's own items;
    // anything after a second "?" is dropped.
    const QStringList parts = m_fragment.split(QLatin1Char('?'), Qt::SkipEmptyParts, Qt::CaseSensitive);
    if (!parts.isEmpty())
        m_path = parts.at(0);
    if (parts.size() >= 2) {
        const QString current = m_query.query(QUrl::PrettyDecoded);
        m_query.setQuery(current.isEmpty() ? parts.at(1) : current + QLatin1Char('&') + parts.at(1));
    }

    // 7.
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

bool clsFragmentPackedUrl::removeNormalizedQueryItem(const QString &key)
{
    if (!m_query.hasQueryItem(key))
        return false;
    m_query.removeQueryItem(key);
    return true;
}
