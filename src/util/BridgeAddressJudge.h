#pragma once
// Whose document the main web view shows, and so which reported addresses
// may drive the desktop through their bridge items.
//
// Trust belongs to a main-frame document and is decided while its navigation
// starts: the document is the web application's own when it lies on the web
// application's origin and its navigation was started by the window to that
// origin, or by a document of the web application's origin (the engine names
// the initiator of each main-frame request), every redirect hop staying on the
// origin. A navigation whose initiator is a document of another origin, or of
// no origin, passes no trust on, whatever its kind; one whose initiator the
// engine never named is not trusted either. A reload keeps the trust of the
// document it leaves, and so does a move in history its own script made to
// the entry it named; a document of another host passes none on. The
// instructor's own Back and Forward are the window's, like its loads.
//
// The view reports an address in three ways:
// - the window's own load (setUrl): reported at once, before the engine asks
//   about the navigation, and often not again when the document commits;
// - a same-document change (fragment, replaceState, pushState, a move in
//   history within the document): the engine asks nothing, and the document
//   keeps its origin;
// - a cross-document navigation: the engine asks first, and the address is
//   reported when the new document commits (or not at all when it is the
//   address shown already: the commit is then taken at the end of its load).
//
// A report drives the desktop when it is the arrival of the web application's
// own document, the window's own load of the web application's address, or a
// same-document change or history move that a document on the web
// application's origin made itself: its script tells of those before the
// engine commits them (the engine names no initiator for them), and one it
// did not tell of (a frame of another host sending the top page to a new
// fragment, or moving the joint history) is refused. The arrival of a
// document on the origin that another host's navigation brought is refused:
// its address was chosen elsewhere. A navigation under way commits with the
// report of the address it was started for (or redirected to); any other
// report is a change of the document shown.
//
// GUI thread only, fed by the page's main-frame navigation requests and load
// ends and asked once per reported address, in the order the engine signals.

#include <QList>
#include <QUrl>

#include <functional>
#include <optional>

class BridgeAddressJudge
{
public:
    // How a main-frame cross-document navigation the engine is about to make
    // was started.
    enum class Start {
        Window,   // setUrl / load: the window's own address
        Reload,   // the shown document again
        Redirect, // a server's hop of the navigation under way, or a script's client redirect
        History,  // back or forward to another document
        Page,     // a link, a script, a form of a document (trust waits for its initiator)
    };
    // What a reported address may do.
    enum class Verdict {
        Foreign, // not on the web application's origin: drives nothing
        Refused, // the arrival of a document another host's navigation brought
        Acts,    // the web application's own
    };
    // Who reports an address.
    enum class Report {
        Window, // the window's own load, reported before the engine has it
        Engine, // the engine: a commit or a change of the document shown
    };
    using OriginTest = std::function<bool(const QUrl &)>;

    explicit BridgeAddressJudge(OriginTest isWebApplicationOrigin);

    void navigationStarting(const QUrl &url, Start start);
    // The main frame's request for `url` leaves, started by a document of
    // `initiator`'s origin (empty: the window, or a document of no origin).
    void requestStarting(const QUrl &url, const QUrl &initiator);
    // The main frame's load of `url` has ended: a navigation to it that made
    // no report of its own has committed by now when the load succeeded. A
    // failed one never raises the trust of the document left shown.
    void loadEnded(const QUrl &url, bool succeeded);
    // The document shown tells, before the engine commits it, that its own
    // script or its own link changes its address to `url` within the
    // document, or that its own script moves in history to the entry of
    // `url`; and that a change it told of is not to be made after all.
    void ownChangeTold(const QUrl &url);
    void ownChangeWithdrawn(const QUrl &url);
    void ownHistoryMoveTold(const QUrl &url);
    // The instructor moves in history, perhaps to the entry of `url` (the
    // view's Back or Forward; each entry it may go to is told): the window's
    // own navigation, like its own load. Only the next navigation to start,
    // or the next change reported, can be that move.
    void windowHistoryMoveTold(const QUrl &url);
    // The view reports `url`.
    Verdict judge(const QUrl &url, Report report = Report::Engine);

    // The document shown is the web application's own (it passes trust on).
    bool documentIsOwn() const { return m_documentOwn; }

    // Scheme, host and port (the scheme's default when none is given), the
    // host compared without regard to case.
    static bool sameOrigin(const QUrl &a, const QUrl &b);

private:
    struct Navigation
    {
        QUrl url;                     // the latest target, redirects followed
        bool started = false;         // trusted for what started it
        bool awaitsInitiator = false; // a document's: trusted once its initiator is known to be own
        bool leftOrigin = false;      // a hop went off the web application's origin
        bool trusted() const { return started && !awaitsInitiator && !leftOrigin; }
    };
    struct Request
    {
        QUrl url;
        QUrl initiator;
    };

    bool startedByDocument(const QUrl &url) const;
    void takeInitiator(const QUrl &initiator);
    static bool takeTold(QList<QUrl> &told, const QUrl &url);
    static void keepTold(QList<QUrl> &told, const QUrl &url);
    bool takeWindowHistoryMove(const QUrl &url);
    bool madeByItsOwn(const QUrl &url);
    void forgetOwnChanges();

    OriginTest m_isWebApplicationOrigin;
    std::optional<Navigation> m_pending;
    // A request the engine named before it asked about its navigation.
    std::optional<Request> m_request;

    QUrl m_lastReported;
    bool m_documentOwn = false;
    // What the document shown told of and has not yet made, oldest first:
    // each is taken only by the change to its own address.
    QList<QUrl> m_ownChanges;
    QList<QUrl> m_ownHistoryMoves;
    // The entries the instructor's move in history may go to.
    QList<QUrl> m_windowHistoryMoves;
    // The window's own loads of the web application the engine has yet to
    // report as made.
    QList<QUrl> m_windowLoads;
};
