#pragma once

#include <QWebEnginePage>

// The main view's page: tells of each main-frame navigation before the engine
// makes it, so the bridge knows which addresses a page chose. It refuses
// nothing but mail links, which go to the desktop rebuilt.
class BridgeNavigationPage : public QWebEnginePage
{
    Q_OBJECT

public:
    explicit BridgeNavigationPage(QWebEngineProfile *profile, QObject *parent = nullptr);

signals:
    void mainFrameNavigationStarting(const QUrl &url, QWebEnginePage::NavigationType type);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
};
