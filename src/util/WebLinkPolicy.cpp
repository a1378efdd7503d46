#include "util/WebLinkPolicy.h"

#include "util/qxlog.h"

#include <QDesktopServices>
#include <QString>
#include <QStringList>
#include <QUrlQuery>
#include <QWebEngineDownloadRequest>

#include <algorithm>
#include <iterator>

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

bool isMailLink(const QUrl &url)
{
    return url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0;
}

void openOnDesktop(const QUrl &url)
{
    if (!isDesktopLink(url)) {
        qCWarning(qxCategory).noquote() << "Link not opened, not a web or mail link; scheme:" << url.scheme();
        return;
    }
    QDesktopServices::openUrl(isMailLink(url) ? mailLinkToOpen(url) : url);
}

QUrl mailLinkToOpen(const QUrl &url)
{
    static const QLatin1String kFields[] = {QLatin1String("to"), QLatin1String("cc"), QLatin1String("bcc"),
                                            QLatin1String("subject"), QLatin1String("body")};
    // The addresses end where a field would begin, however it was encoded.
    QString addresses = url.path(QUrl::FullyDecoded);
    const int fieldStart = addresses.indexOf(QLatin1Char('?'));
    if (fieldStart >= 0)
        addresses.truncate(fieldStart);
    QStringList kept;
    for (const auto &field : QUrlQuery(url).queryItems(QUrl::FullyEncoded)) {
        const QString name = QUrl::fromPercentEncoding(field.first.toUtf8()).trimmed().toLower();
        if (std::find(std::begin(kFields), std::end(kFields), name) != std::end(kFields))
            kept << name + QLatin1Char('=') + field.second;
    }
    QUrl rebuilt;
    rebuilt.setScheme(QStringLiteral("mailto"));
    rebuilt.setPath(addresses);
    if (!kept.isEmpty())
        rebuilt.setQuery(kept.join(QLatin1Char('&')));
    return rebuilt;
}

bool takeMailNavigation(const QUrl &url)
{
    if (!isMailLink(url))
        return false;
    openOnDesktop(url);
    return true;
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
    QString name;
    for (const QChar c : suggested) {
        const QChar::Category category = c.category();
        if (category != QChar::Other_Control && category != QChar::Other_Format)
            name.append(c);
    }
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1).trimmed();
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return name;
}

QString originText(const QUrl &url)
{
    if (url.scheme().compare(QLatin1String("blob"), Qt::CaseInsensitive) == 0)
        return originText(QUrl(url.path()));
    if (!isWebAddress(url))
        return url.scheme().toLower() + QLatin1Char(':');
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

} // namespace WebLinkPolicy
