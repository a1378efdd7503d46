#pragma once
// Which addresses the main web view reports may drive the desktop through
// their bridge items. The view reports an address in three ways:
// - the application's own load (setUrl): reported at once, before the engine
//   asks about the navigation;
// - a same-document change (fragment, replaceState, pushState): the engine
//   asks nothing, and the document keeps its origin;
// - a cross-document navigation a page started (a link, a script, a form, a
//   redirect it led to): the engine asks first, and the address is reported
//   when the new document commits.
// The address of the last kind was chosen by whatever page started the
// navigation, even when it lands on the web application, so its items are
// refused; the web application's document that it brings may drive the
// desktop from its next change on. Every address must also lie on the web
// application's origin.
//
// GUI thread only, fed by the page's navigation requests and loading changes
// and asked on every reported address, in the order the engine signals them.

#include <QUrl>

#include <functional>
#include <optional>

class BridgeAddressJudge
{
public:
    // Who starts a main-frame navigation the engine is about to make.
    enum class Start {
        Application, // setUrl / load: the application's own address
        Page,        // a link, a script, a form, history traversal
        Redirect,    // the server of the navigation under way moves it on
    };
    using OriginTest = std::function<bool(const QUrl &)>;

    explicit BridgeAddressJudge(OriginTest isWebApplicationOrigin);

    // A main-frame cross-document navigation the engine is about to make.
    void navigationStarting(const QUrl &url, Start start);
    // The main frame's load has ended (loaded, failed or stopped): a
    // navigation that did not commit reports nothing more.
    void loadEnded();
    // The view reports `url`: true when its items may drive the desktop.
    // Asked once per report, since it follows the document the view shows.
    bool mayDrive(const QUrl &url);

    // Scheme, host and port (the scheme's default when none is given), the
    // host compared without regard to case.
    static bool sameOrigin(const QUrl &a, const QUrl &b);

private:
    struct Navigation
    {
        QUrl url; // the latest target, redirects followed
        bool applications = false;
    };

    OriginTest m_isWebApplicationOrigin;
    std::optional<Navigation> m_pending;
    QUrl m_lastReported;
};
