#include "util/WebLinkPolicyPage.h"

#include "util/WebLinkPolicy.h"
#include "util/qxlog.h"

WebLinkPolicyPage::WebLinkPolicyPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
}

bool WebLinkPolicyPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // setUrl and setHtml come from the application, which checked what it loads.
    if (type == NavigationTypeTyped)
        return true;
    if (WebLinkPolicy::takeMailNavigation(url))
        return false;
    if (WebLinkPolicy::mayPageNavigate(url, isMainFrame))
        return true;
    // Only the scheme: the rest of the address may carry what a log must not.
    qCWarning(qxCategory).noquote() << "Navigation refused, not a web or mail link; scheme:" << url.scheme();
    return false;
}

QWebEnginePage *WebLinkPolicyPage::createWindow(WebWindowType type)
{
    qCWarning(qxCategory).noquote() << "New window refused, type" << int(type);
    return nullptr;
}
