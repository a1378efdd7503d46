#include "util/WebLinkPolicy.h"

#include "util/qxlog.h"

#include <QDesktopServices>
#include <QString>
#include <QWebEngineDownloadRequest>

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

bool mayPageNavigate(const QUrl &url, bool isMainFrame)
{
    if (isDesktopLink(url))
        return true;
    if (isMainFrame || !url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("about") || scheme == QLatin1String("data") || scheme == QLatin1String("blob");
}

void openOnDesktop(const QUrl &url)
{
    if (!isDesktopLink(url)) {
        qCWarning(qxCategory).noquote() << "Link not opened, not a web or mail link; scheme:" << url.scheme();
        return;
    }
    QDesktopServices::openUrl(url);
}

void refuseDownload(QWebEngineDownloadRequest *download)
{
    if (!download)
        return;
    qCWarning(qxCategory).noquote() << "Download refused:" << download->suggestedFileName()
                                    << "scheme:" << download->url().scheme();
    download->cancel();
}

QString plainFileName(const QString &suggested)
{
    QString name = suggested;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1).trimmed();
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return name;
}

} // namespace WebLinkPolicy
