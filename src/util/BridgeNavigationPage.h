#pragma once

#include <QWebEnginePage>

class QWebEngineUrlRequestInterceptor;

// The main view's page: tells of each main-frame navigation before the engine
// makes it, and of the document that started its request, so the bridge knows
// which addresses a page chose and whose page chose them. It refuses nothing
// but mail links, which go to the desktop rebuilt.
class BridgeNavigationPage : public QWebEnginePage
{
    Q_OBJECT

public:
    explicit BridgeNavigationPage(QWebEngineProfile *profile, QObject *parent = nullptr);

signals:
    void mainFrameNavigationStarting(const QUrl &url, QWebEnginePage::NavigationType type);
    // The main frame's request for `url` (each redirect hop asks again):
    // `initiator` is the origin of the document that started the navigation,
    // empty for the window's own loads and for a document of no origin.
    void mainFrameRequestStarting(const QUrl &url, const QUrl &initiator);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    QWebEngineUrlRequestInterceptor *m_requests = nullptr;
};
