#include "util/BridgeNavigationPage.h"

#include "util/WebLinkPolicy.h"

BridgeNavigationPage::BridgeNavigationPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
}

bool BridgeNavigationPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // A mail link never loads: it goes to the desktop, rebuilt.
    if (WebLinkPolicy::takeMailNavigation(url))
        return false;
    if (isMainFrame)
        emit mainFrameNavigationStarting(url, type);
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}
