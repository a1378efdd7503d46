// Whose document the main view shows, in the orders the engine signals its
// navigations, reports and load ends: which reported addresses drive the
// desktop, which arrivals are refused and which documents pass trust on.

#include <gtest/gtest.h>

#include <QUrl>

#include <initializer_list>
#include <vector>

#include "util/BridgeAddressJudge.h"

namespace {

using Start = BridgeAddressJudge::Start;
using Verdict = BridgeAddressJudge::Verdict;

// The origin the judge in these cases takes as the web application's. Scheme, host and port all
// count: the last case changes only the port to 8081, then only the scheme to https, and both
// addresses are foreign.
const char *const kApp = "http://127.0.0.1:8080";

// One step of a case. The loop at the end of the test reads `url` for every kind, `start` for
// Navigate alone, `verdict` for the two reports and `initiator` for Request alone. The helpers
// below fill the fields by position, so a field added or moved here has to be followed there. The
// strings are kept as bare pointers, and the vectors at file scope hold them for the whole run, so
// pass literals.
struct Event
{
    // Each kind stands for one call on the judge, except that the two reports share judge() and
    // the two load ends share loadEnded(), told apart by an argument.
    enum Kind {
        Navigate,
        Request,
        Report,
        WindowReport,
        Told,
        Withdrawn,
        ToldHistory,
        WindowHistory,
        LoadEnd,
        LoadFails
    } kind;
    const char *url; // after kApp when it starts with '/'
    Start start = Start::Page;
    Verdict verdict = Verdict::Acts; // for a report
    const char *initiator = "";      // for a request
};

// Expects nothing by itself: a navigation only changes what the judge knows, and a later report
// shows the effect. `start` says what set it off, and Start::Redirect continues the navigation
// before it rather than beginning a new one.
Event nav(const char *url, Start start)
{
    return {Event::Navigate, url, start};
}
// The engine names the document that started the main frame's request.
Event request(const char *url, const char *initiator)
{
    // The middle two values only fill the places before the initiator. The address comes without
    // its fragment, as in nav("/other#/x") with request("/other"), so the judge has to pair the
    // two by the rest of the address. The initiator is an origin such as kApp or kSso, not a full
    // page address.
    return {Event::Request, url, Start::Page, Verdict::Acts, initiator};
}
// An address the engine signals, with the answer expected. In these cases Foreign goes with
// addresses outside kApp's origin, while Acts and Refused divide the addresses inside it by who
// brought the view there.
Event report(const char *url, Verdict verdict)
{
    return {Event::Report, url, Start::Page, verdict};
}
// The window's own load, reported before the engine has it.
Event windowReport(const char *url, Verdict verdict)
{
    // Judged as the window's word, which also announces the load: the engine's later report of the
    // same address acts once on the strength of it. After windowReport of "/#/a?x=1", the first
    // report of that address acts and a second is refused.
    return {Event::WindowReport, url, Start::Window, verdict};
}
// The document shown tells that its own script or link changes its address.
Event told(const char *url)
{
    // The word is good for one report. Told "/#/a" then "/#/b", a report of "/#/b" acts and uses
    // up both, so "/#/a" after it is refused.
    return {Event::Told, url};
}
// ... or takes back a change it told of.
Event withdrawn(const char *url)
{
    // Removes just the change it names. Told "/#/a" and "/#/b" with "/#/a" withdrawn, a report of
    // "/#/a" is refused and "/#/b" still acts.
    return {Event::Withdrawn, url};
}
// ... or that its own script moves in history to the entry of `url`.
Event toldHistory(const char *url)
{
    // Unlike told(), this may be followed either by a report alone, when the entry is in the same
    // document, or by a Start::History navigation to another document. It trusts only as far as
    // the document shown is trusted: after a refused arrival the move is refused too.
    return {Event::ToldHistory, url};
}
// The instructor's Back or Forward to the entry of `url`.
Event windowHistory(const char *url)
{
    // Carries the window's own word, so it acts even while another host's page is shown. It covers
    // only the next change: one to a different entry, or another navigation in between, uses it
    // up.
    return {Event::WindowHistory, url};
}
// The commit: from here on the judge counts the arriving document as the one shown, which decides
// whether its reloads and history moves are trusted. Before it, the page left behind is still the
// one that starts things.
Event loaded(const char *url)
{
    return {Event::LoadEnd, url};
}
// A load that ends without a commit. The page shown before stays, and so does its lack of trust:
// after a failed load of the window's over another host's page, a history move that page tells of
// is refused.
Event failed(const char *url)
{
    return {Event::LoadFails, url};
}

QUrl urlOf(const char *text)
{
    return QUrl(text[0] == '/' ? QString::fromLatin1(kApp) + QString::fromLatin1(text) : QString::fromLatin1(text));
}

// The window's first load of the web application, committed.
const std::vector<Event> kOwnDocument = {windowReport("/#/signin", Verdict::Acts), nav("/#/signin", Start::Window),
                                         loaded("/#/signin")};
// Another host's page, loaded by the web application's link.
const char *const kSso = "http://sso.example:9";
// Ends with another host's page shown. The link is the web application's, so the initiator is
// kApp, yet the report is Foreign because the address itself lies outside the application. Some
// cases begin with this list, with no document of the application before it.
const std::vector<Event> kForeignDocument = {
    nav("http://sso.example:9/login", Start::Page), request("http://sso.example:9/login", kApp),
    report("http://sso.example:9/login", Verdict::Foreign), loaded("http://sso.example:9/login")};

// Trust comes from who started a navigation, not from where it leads. Take the page at kSso
// sending the view to "/#/w": the address is the application's, but the request names kSso, so the
// report is refused. Once loaded("/") has committed that document, a change it tells of itself
// acts again, because the application's own script now speaks. Its reload or history move still
// passes no trust on, since the document arrived by another host's hand.
TEST(BridgeAddressJudge, TrustFollowsTheDocumentThatStartedTheNavigation)
{
    const struct
    {
        const char *name;
        // Lists of events rather than one flat list, so that kOwnDocument and kForeignDocument can
        // stand whole as the opening of a case. The loop runs them as one sequence, and the bounds
        // between lists mean nothing to the judge.
        std::vector<std::vector<Event>> steps;
    } cases[] = {
        {"the window's load and the same-document changes its document tells of act",
         {kOwnDocument,
          {told("/#/courses?qt.app.session.courseid=c"), report("/#/courses?qt.app.session.courseid=c", Verdict::Acts),
           toldHistory("/#/signin"), report("/#/signin", Verdict::Acts)}}},
        {"a same-document change or history move the document did not tell of is refused",
         {kOwnDocument,
          {report("/#/w?qt.app.session.courseid=c", Verdict::Refused), told("/#/a"), report("/#/a", Verdict::Acts),
           report("/#/w?qt.app.session.courseid=c", Verdict::Refused), nav("/other#/x", Start::History),
           report("/other#/x", Verdict::Refused)}}},
        {"the window's loads in a row act again when the engine makes them, and only those",
         {kOwnDocument,
          {windowReport("/#/a?x=1", Verdict::Acts), windowReport("/#/a?x=2", Verdict::Acts),
           report("/#/a?x=1", Verdict::Acts), report("/#/a?x=2", Verdict::Acts),
           report("/#/a?x=1", Verdict::Refused)}}},
        {"a told change acts once; those told before it and not made lapse",
         {kOwnDocument,
          {told("/#/a"), told("/#/b"), report("/#/b", Verdict::Acts), report("/#/a", Verdict::Refused),
           report("/#/b", Verdict::Refused)}}},
        {"what a document told of lapses when it is left",
         {kOwnDocument,
          {told("/other#/x"), toldHistory("/other#/y"), nav("/other", Start::Page), request("/other", kApp),
           report("/other", Verdict::Acts), loaded("/other"), report("/other#/x", Verdict::Refused),
           report("/other#/y", Verdict::Refused)}}},
        {"the web application's own cross-document arrival acts",
         {kOwnDocument,
          {nav("/other#/courses?qt.ui.title=Courses", Start::Page), request("/other", kApp),
           report("/other#/courses?qt.ui.title=Courses", Verdict::Acts), loaded("/other"),
           nav("/third#/x", Start::Page), request("/third", kApp), report("/third#/x", Verdict::Acts)}}},
        {"a request named before the engine asks about its navigation counts",
         {kOwnDocument, {request("/other", kApp), nav("/other#/x", Start::Page), report("/other#/x", Verdict::Acts)}}},
        {"another host's page sending the view to the web application is refused; its later changes act",
         {kOwnDocument,
          kForeignDocument,
          {nav("/#/w?qt.app.session.courseid=c", Start::Page), request("/", kSso),
           report("/#/w?qt.app.session.courseid=c", Verdict::Refused), loaded("/"),
           told("/#/signin?qt.ui.title=Sign%20In"), report("/#/signin?qt.ui.title=Sign%20In", Verdict::Acts)}}},
        {"a document that came from another host passes no trust on through its reload or history",
         {kOwnDocument,
          kForeignDocument,
          {nav("/#/w", Start::Page), request("/", kSso), report("/#/w", Verdict::Refused), loaded("/"),
           nav("/other#/x", Start::History), report("/other#/x", Verdict::Refused)}}},
        {"what a document of the web application starts acts, though its own arrival was refused",
         {kOwnDocument,
          kForeignDocument,
          {nav("/cb?code=1#/x?qt.app.action.login.token=t", Start::Page), request("/cb?code=1", kSso),
           report("/cb?code=1#/x?qt.app.action.login.token=t", Verdict::Refused), loaded("/cb?code=1"),
           nav("/app#/x?qt.app.action.login.token=t", Start::Page), request("/app", kApp),
           report("/app#/x?qt.app.action.login.token=t", Verdict::Acts)}}},
        {"a navigation another origin's document starts is refused, whatever the document shown",
         {kOwnDocument,
          {nav("/#/w?x=1", Start::Page), request("/", "http://frame.example:7"), report("/#/w?x=1", Verdict::Refused),
           loaded("/"), nav("/#/w?x=2", Start::Redirect), request("/", "http://frame.example:7"),
           report("/#/w?x=2", Verdict::Refused), loaded("/"), nav("/#/w?x=3", Start::Page), request("/", ""),
           report("/#/w?x=3", Verdict::Refused)}}},
        {"a document's navigation whose initiator the engine never named is refused",
         {kOwnDocument, {nav("/other#/w", Start::Page), report("/other#/w", Verdict::Refused)}}},
        {"another host's redirect to the web application is refused",
         {kOwnDocument,
          {nav("http://sso.example:9/hop", Start::Page), request("http://sso.example:9/hop", kApp),
           nav("/#/w?x=1", Start::Redirect), request("/", kApp), report("/#/w?x=1", Verdict::Refused)}}},
        {"the window's reload of another host's page, redirected to the web application, is refused",
         {kForeignDocument,
          {nav("http://sso.example:9/login", Start::Reload), nav("/#/w?x=1", Start::Redirect),
           report("/#/w?x=1", Verdict::Refused)}}},
        {"the window's rewrite of another host's address, redirected to the web application, is refused",
         {kForeignDocument,
          {windowReport("http://sso.example:9/#/login?qt.app.base.connected=1", Verdict::Foreign),
           nav("http://sso.example:9/#/login?qt.app.base.connected=1", Start::Window), nav("/#/w?x=1", Start::Redirect),
           report("/#/w?x=1", Verdict::Refused)}}},
        {"a hop through another host loses the window's word",
         {{windowReport("/start", Verdict::Acts), nav("/start", Start::Window),
           nav("http://sso.example:9/a", Start::Redirect), nav("/#/w", Start::Redirect),
           report("/#/w", Verdict::Refused)}}},
        {"a client redirect of another host's document is refused",
         {kForeignDocument, {nav("/#/w", Start::Redirect), report("/#/w", Verdict::Refused)}}},
        {"a reload keeps the trust of the web application's own document, and so does its own move in history",
         {kOwnDocument,
          {nav("/#/signin", Start::Reload), loaded("/#/signin"), toldHistory("/other#/x"),
           nav("/other#/x", Start::History), report("/other#/x", Verdict::Acts)}}},
        {"a reload of a refused arrival stays untrusted",
         {kForeignDocument,
          {nav("/#/w", Start::Page), request("/", kSso), report("/#/w", Verdict::Refused), loaded("/"),
           nav("/#/w", Start::Reload), loaded("/#/w"), toldHistory("/other#/x"), nav("/other#/x", Start::History),
           report("/other#/x", Verdict::Refused)}}},
        {"going back from another host's document passes no trust on",
         {kOwnDocument, kForeignDocument, {nav("/other#/w", Start::History), report("/other#/w", Verdict::Refused)}}},
        {"the window's load of the web application from another host's page acts and is trusted once committed",
         {kForeignDocument,
          {windowReport("/#/courses", Verdict::Acts), nav("/#/courses", Start::Window), loaded("/#/courses"),
           toldHistory("/other#/x"), nav("/other#/x", Start::History), report("/other#/x", Verdict::Acts)}}},
        {"until the window's load commits, the page left shown starts nothing trusted",
         {kForeignDocument,
          {windowReport("/#/courses", Verdict::Acts), nav("/#/w", Start::Page), request("/", kSso),
           report("/#/w", Verdict::Refused)}}},
        {"the page left shown while the window's load waits is no commit of another navigation",
         {kForeignDocument,
          {windowReport("/#/courses", Verdict::Acts), nav("/#/courses", Start::Window), nav("/#/w?x=1", Start::Page),
           request("/", kSso), report("http://sso.example:9/login", Verdict::Foreign),
           report("/#/w?x=1", Verdict::Refused)}}},
        {"a failed load of the window's leaves the page shown untrusted",
         {kForeignDocument,
          {windowReport("/#/courses", Verdict::Acts), nav("/#/courses", Start::Window), failed("/#/courses"),
           toldHistory("/#/w"), nav("/#/w", Start::History), report("/#/w", Verdict::Refused)}}},
        {"a told history move is taken only by the move to the entry it named",
         {kOwnDocument,
          {toldHistory("/#/a"), report("/#/b", Verdict::Refused), report("/#/a", Verdict::Acts),
           report("/#/a?again", Verdict::Refused), toldHistory("/other#/x"), nav("/third", Start::History),
           report("/third", Verdict::Refused)}}},
        {"a change the document took back gives no later change its word",
         {kOwnDocument,
          {told("/#/a"), told("/#/b"), withdrawn("/#/a"), report("/#/a", Verdict::Refused),
           report("/#/b", Verdict::Acts)}}},
        {"the instructor's Back and Forward act from any document, within it and across documents",
         {kOwnDocument,
          kForeignDocument,
          {windowHistory("/#/signin"), nav("/#/signin", Start::History), report("/#/signin", Verdict::Acts),
           loaded("/#/signin"), windowHistory("/#/courses"), report("/#/courses", Verdict::Acts),
           windowHistory("/other"), nav("/other", Start::History), report("/other", Verdict::Acts)}}},
        {"the instructor's move, to any entry it may go to, is the next change reported or none",
         {kOwnDocument,
          {windowHistory("/#/a"), windowHistory("/#/b"), report("/#/a", Verdict::Acts),
           report("/#/b", Verdict::Refused), windowHistory("/#/c"), report("/#/d", Verdict::Refused),
           report("/#/c", Verdict::Refused)}}},
        {"the instructor's move that another navigation overtook gives that one no word",
         {kOwnDocument,
          kForeignDocument,
          {windowHistory("/#/signin"), nav("/#/w", Start::Page), request("/", kSso), nav("/#/signin", Start::History),
           report("/#/signin", Verdict::Refused)}}},
        {"another port or scheme of the host drives nothing",
         {{windowReport("http://127.0.0.1:8081/#/w", Verdict::Foreign), nav("http://127.0.0.1:8081/#/w", Start::Window),
           loaded("http://127.0.0.1:8081/#/w"), report("https://127.0.0.1:8080/#/w", Verdict::Foreign)}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new judge for each case, since trust and pending words are kept between calls and
        // would leak into the next case. The callback tells it which addresses are the web
        // application's; urlOf("/") supplies the origin to compare with.
        BridgeAddressJudge judge([](const QUrl &url) { return BridgeAddressJudge::sameOrigin(url, urlOf("/")); });
        // Counts through all lists of the case, from 1. Where kOwnDocument (3 events) and
        // kForeignDocument (4) come first, the case's own first event is number 8.
        int n = 0;
        for (const auto &step : c.steps) {
            for (const Event &e : step) {
                // All cases share the one EXPECT_EQ below, so its source line says nothing about
                // which event failed; this trace and the case name do.
                SCOPED_TRACE(::testing::Message() << "event " << ++n << " " << e.url);
                // There is no default branch: a kind added to Event without a case here would run
                // as a step that does nothing.
                switch (e.kind) {
                case Event::Navigate:
                    judge.navigationStarting(urlOf(e.url), e.start);
                    break;
                case Event::Request:
                    judge.requestStarting(urlOf(e.url), urlOf(e.initiator));
                    break;
                case Event::Report:
                case Event::WindowReport:
                    // judge() uses up the word that lets a report act, so it must run once per
                    // event; a second call to print or compare the verdict would change the result
                    // of later steps. The casts to int let the test library print both verdicts as
                    // numbers. A mismatch does not stop the case, so the first failure listed is
                    // the one to look at.
                    EXPECT_EQ(int(judge.judge(urlOf(e.url), e.kind == Event::WindowReport
                                                                ? BridgeAddressJudge::Report::Window
                                                                : BridgeAddressJudge::Report::Engine)),
                              int(e.verdict));
                    break;
                case Event::Told:
                    judge.ownChangeTold(urlOf(e.url));
                    break;
                case Event::Withdrawn:
                    judge.ownChangeWithdrawn(urlOf(e.url));
                    break;
                case Event::ToldHistory:
                    judge.ownHistoryMoveTold(urlOf(e.url));
                    break;
                case Event::WindowHistory:
                    judge.windowHistoryMoveTold(urlOf(e.url));
                    break;
                case Event::LoadEnd:
                case Event::LoadFails:
                    // The flag is true for a commit and false for a failed load; both name the
                    // address that was being loaded.
                    judge.loadEnded(urlOf(e.url), e.kind == Event::LoadEnd);
                    break;
                }
            }
        }
    }
}

} // namespace
