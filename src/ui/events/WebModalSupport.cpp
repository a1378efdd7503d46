#include "ui/events/WebModalSupport.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWidget>

#include "api/clsFragmentPackedUrl.h"
#include "platforms/PMNotifier.h"
#include "util/IMainWindow.h"
#include "util/WebLinkPolicy.h"
#include "util/WebLinkPolicyPage.h"
#include "util/qxlog.h"

namespace WebModalSupport {

static QString webModalAccessToken()
{
    return IMainWindow::g_singleton ? IMainWindow::g_singleton->m_webLoginAccessToken : QString();
}

QUrl buildLaunchUrl(const QueryItems &items)
{
    if (!IMainWindow::g_singleton)
        return QUrl();
    const QUrl site = IMainWindow::g_singleton->getCurrentWebUrlWithoutUserInfo();
    if (!site.isValid() || site.host().isEmpty())
        return QUrl();

    clsFragmentPackedUrl packed(site);
    QUrlQuery query = packed.m_query;
    // A missing value still travels as "key=" (QUrlQuery drops the "=" of null values).
    for (const auto &item : items)
        query.addQueryItem(item.first, item.second.isNull() ? QStringLiteral("") : item.second);

    QUrl normal;
    normal.setScheme(packed.scheme());
    normal.setAuthority(packed.authority(), QUrl::TolerantMode);
    normal.setPath(QStringLiteral("/qtlaunch/") + webModalAccessToken(), QUrl::DecodedMode);
    if (!query.isEmpty())
        normal.setQuery(query);
    return clsFragmentPackedUrl::normalToFragmentPacked(normal);
}

QString maskedUrl(const QUrl &url)
{
    QString text = url.toString();
    const QString token = webModalAccessToken();
    if (!token.isEmpty()) {
        text.replace(token, QStringLiteral("<LOGIN_TOKEN>"));
        // The token may also appear percent-encoded in the URL's text.
        const QString encoded = QString::fromUtf8(QUrl::toPercentEncoding(token));
        if (encoded != token)
            text.replace(encoded, QStringLiteral("<LOGIN_TOKEN>"));
    }
    return text;
}

QueryItems pageCommandItems(const QUrl &url)
{
    clsFragmentPackedUrl packed(url);
    return packed.m_query.queryItems(QUrl::PrettyDecoded);
}

bool matchesCommand(const QString &text, const QString &constant)
{
    return text.trimmed().compare(constant, Qt::CaseInsensitive) == 0;
}

void openLaunchUrlValue(const QString &value)
{
    const QByteArray decoded = QByteArray::fromPercentEncoding(value.trimmed().toUtf8());
    const QUrl target(QString::fromUtf8(decoded), QUrl::TolerantMode);
    WebLinkPolicy::openOnDesktop(target);
}

QRect availableGeometryFor(const QWidget *widget)
{
    QScreen *screen = widget ? widget->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect centredClientRect(const QRect &area, QSize size, int titleBarHeight)
{
    if (size.width() > area.width()) {
        qCDebug(qxCategory).noquote() << "width is more than available screen width. Setting to avaialble screen width";
        size.setWidth(area.width());
    }
    if (size.height() > area.height() - titleBarHeight) {
        qCDebug(qxCategory).noquote()
            << "Height is more than available screen height. Setting to avaialble screen height";
        size.setHeight(area.height() - titleBarHeight);
    }
    qCDebug(qxCategory) << "size :" << size;
    const QRect below(area.left(), area.top() + titleBarHeight, area.width(), area.height() - titleBarHeight);
    return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, below);
}

QWebEngineView *createWebView(QWidget *dialog, QVBoxLayout *layout)
{
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *view = new QWebEngineView(dialog);
    layout->addWidget(view);
    view->setPage(new WebLinkPolicyPage(QWebEngineProfile::defaultProfile(), view));

    QWebEngineProfile *profile = view->page()->profile();
    profile->setHttpCacheType(QWebEngineProfile::NoCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    if (profile->cookieStore())
        profile->cookieStore()->deleteAllCookies();
    return view;
}

void raiseToPopupLevel(QWidget *dialog)
{
    PMNotifier::getInstance()->setBecomesKeyOnlyIfNeeded(dialog->winId());
    PMNotifier::getInstance()->raisePopupLevel(dialog->winId(), 0);
}

void blankPage(QWebEngineView *view)
{
    if (view->url().isEmpty())
        return;
    view->setUrl(QUrl(QStringLiteral("about:blank")));
}

} // namespace WebModalSupport
