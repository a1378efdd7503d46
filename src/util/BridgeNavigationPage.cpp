#include "util/BridgeNavigationPage.h"

#include "util/WebLinkPolicy.h"

#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

namespace {

// Reports the main frame's requests and changes none. The engine calls it on
// the GUI thread, before the request leaves.
class BridgeRequestWatch : public QWebEngineUrlRequestInterceptor
{
public:
    BridgeRequestWatch(BridgeNavigationPage *page)
        : QWebEngineUrlRequestInterceptor(page)
        , m_page(page)
    {
    }

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
            emit m_page->mainFrameRequestStarting(info.requestUrl(), info.initiator());
    }

private:
    BridgeNavigationPage *m_page;
};

} // namespace

BridgeNavigationPage::BridgeNavigationPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
    , m_requests(new BridgeRequestWatch(this))
{
    setUrlRequestInterceptor(m_requests);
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
