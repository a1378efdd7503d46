#pragma once

#include <QWebEnginePage>

// A web page that holds its own navigation to WebLinkPolicy: what the page
// asks for by itself (a link, a script, a form, a redirect) loads only when it
// is a web address and reaches the desktop only when it is a web or mail link,
// so a page can neither show a local file nor start another program through
// its scheme. What the application loads itself is its own choice. A page
// gets no new windows: its links open in place or through the application.
class WebLinkPolicyPage : public QWebEnginePage
{
    Q_OBJECT

public:
    explicit WebLinkPolicyPage(QWebEngineProfile *profile, QObject *parent = nullptr);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
};
