#include "util/BridgeNavigationPage.h"

BridgeNavigationPage::BridgeNavigationPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
}

bool BridgeNavigationPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (isMainFrame)
        emit mainFrameNavigationStarting(url, type);
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}
