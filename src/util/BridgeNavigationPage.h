#pragma once

#include <QList>
#include <QUrl>
#include <QWebEnginePage>

class QWebEngineScriptCollection;

class QWebEngineUrlRequestInterceptor;

// The main view's page: tells of each main-frame navigation before the engine
// makes it, of the document that started its request, and of the address
// changes the web application's own document makes itself, so the bridge
// knows which addresses a page chose and whose page chose them. It loads only
// the web's own schemes and the browser's own content, so no navigation hands
// an address to the desktop's opener; only the web application's own
// document's mail links go to the desktop, rebuilt.
class BridgeNavigationPage : public QWebEnginePage
{
    Q_OBJECT

public:
    explicit BridgeNavigationPage(QWebEngineProfile *profile, QObject *parent = nullptr);

    // Watches, in every main-frame document on one of `originsJson` (a JSON
    // array of origin texts), which same-document changes and history moves
    // that document's own script or its own links make; the engine names no
    // initiator for them. Installed again only when the origins change.
    void watchOwnChanges(const QString &originsJson);
    // Puts `source` among `scripts` under `name`, run as each document is
    // made, in place of an older one of that name (left as it is when the
    // same).
    static void installPageScript(QWebEngineScriptCollection &scripts, const QString &name, const QString &source,
                                  quint32 world, bool subFrames);

    void triggerAction(WebAction action, bool checked = false) override;

signals:
    void mainFrameNavigationStarting(const QUrl &url, QWebEnginePage::NavigationType type);
    // The main frame's request for `url` (each redirect hop asks again):
    // `initiator` is the origin of the document that started the navigation,
    // empty for the window's own loads and for a document of no origin.
    void mainFrameRequestStarting(const QUrl &url, const QUrl &initiator);
    // The web application's own document is about to change its address to
    // `url` within the document (told before the view reports it), or will
    // not make a change it told of after all.
    void ownDocumentChanging(const QUrl &url);
    void ownDocumentChangeWithdrawn(const QUrl &url);
    // The web application's own document is about to move in its history
    // to the entry of `url`.
    void ownHistoryMoving(const QUrl &url);
    // The instructor moves in history to the entry of `url` (the view's
    // Back or Forward, from its context menu or its own calls).
    void windowHistoryMoving(const QUrl &url);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceID) override;

private:
    // The main frame shows a document of the web application's origins.
    bool showsOwnDocument() const;

    QWebEngineUrlRequestInterceptor *m_requests = nullptr;
    QList<QUrl> m_ownOrigins;
    // Known only to the watch's script, in the documents it watches: its
    // reports are told from any other console message by it.
    const QString m_watchMark;
};
