#include "util/WebLinkPolicy.h"

#include <QString>

namespace WebLinkPolicy {

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

bool isDesktopLink(const QUrl &url)
{
    if (isWebAddress(url))
        return true;
    return url.isValid() && url.scheme().toLower() == QLatin1String("mailto") && !url.path().isEmpty();
}

} // namespace WebLinkPolicy
