// Nothing of another host reaches the desktop through the web application:
// not an item another host's navigation brought, however the web application
// writes its address back; not the clipboard, unless the instructor copies in
// that host's content; not the mail program. A change the web application
// told of gives no other change its word, and the instructor's own Back and
// Forward act.

#include "ui/mainwindow/bridge/BridgeViewRig.h"

#include "util/BridgeNavigationPage.h"

#include "support/LogCapture.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using testcloud::TestCloudReply;

const char *const kReachRecordedSchemes[] = {"http", "https", "mailto"};

// A web application's page that reads the items of its address and writes
// them back into its own route, as `%STYLE%` says: "decoded" reads a '+' as a
// space and writes each part percent-encoded, "trimmed" does the same with
// names and values trimmed and the items in reverse order, "params" reads
// and writes through URLSearchParams. It tells "/rewritten" when done.
const char kRewritingApp[] = R"qxpage(<html><head><title>app</title></head><body><script>
(function () {
  var style = '%STYLE%';
  var hash = location.hash.replace(/^#/, '');
  var query = hash.indexOf('?') < 0 ? '' : hash.slice(hash.indexOf('?') + 1);
  var decode = function (text) { return decodeURIComponent(text.replace(/\+/g, ' ')); };
  var items = style === 'params' ? Array.from(new URLSearchParams(query))
    : query.split('&').filter(Boolean).map(function (pair) {
        var eq = pair.indexOf('=');
        return eq < 0 ? [decode(pair), ''] : [decode(pair.slice(0, eq)), decode(pair.slice(eq + 1))];
      });
  if (style === 'trimmed')
    items = items.map(function (item) { return [item[0].trim(), item[1].trim()]; }).reverse();
  var written = style === 'params' ? new URLSearchParams(items).toString()
    : items.map(function (item) {
        return encodeURIComponent(item[0]) + '=' + encodeURIComponent(item[1]);
      }).join('&');
  location.replace('#/signin?' + written);
  fetch('/rewritten', { cache: 'no-store' });
})();
</script></body></html>)qxpage";

class DesktopReachTest : public ForeignPageRigTest
{
protected:
    DesktopReachTest()
        : ForeignPageRigTest({std::begin(kReachRecordedSchemes), std::end(kReachRecordedSchemes)})
    {
    }
    void SetUp() override
    {
        ForeignPageRigTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const char *style : {"decoded", "trimmed", "params"}) {
            std::string page = kRewritingApp;
            page.replace(page.find("%STYLE%"), 7, style);
            rig.cloud.setReply("GET", std::string("/app-") + style, TestCloudReply{200, "text/html", page, {}});
        }
        rig.cloud.setReply("GET", "/rewritten", TestCloudReply{204, "text/plain", "", {}});
        for (const char *path : {"/clicked", "/tried", "/keyed"})
            foreign.setReply("GET", path, TestCloudReply{204, "text/plain", "", {}});
        rig.cloud.setReply("GET", "/clicked", TestCloudReply{204, "text/plain", "", {}});
    }

    std::size_t count(const testcloud::TestCloud &server, const char *path) const
    {
        return server.requests("GET", path).size();
    }
    // The web application's page at `path`, made of `body`, is shown.
    bool showOwn(const std::string &path, const std::string &body)
    {
        rig.cloud.setReply(
            "GET", path,
            TestCloudReply{200,
                           "text/html",
                           "<html><head><title>own</title></head><body style='margin:0'>" + body + "</body></html>",
                           {}});
        return show(QUrl(rig.baseUrl() + QString::fromStdString(path)), QStringLiteral("own"));
    }
    // The instructor clicks the page until `server` hears of the click.
    bool clickUntilHeard(const testcloud::TestCloud &server)
    {
        const std::size_t before = count(server, "/clicked");
        return clickUntil([&] { return count(server, "/clicked") > before; });
    }
};

// A page of another host sends the view to the web application's address
// with items written so that they are no items to the window but become
// ones as the web application writes its address back ('+' for a space
// after a name or at the end of a value), by a script or a redirect. Nothing
// they name acts, in any way the web application writes them back; the web
// application's own item then acts, once.
TEST_F(DesktopReachTest, ItemsAnotherHostBroughtStayRefusedHoweverTheWebApplicationWritesThemBack)
{
    window->setPageAccessTokenWaitMs(200, 50);
    const struct
    {
        const char *name;
        std::string items;
    } arrivals[] = {
        {"a '+' after a launch item's name",
         "qt.app.action.launchurl+=https%253A%252F%252Fsomewhere.example%252F&qt.app.session.courseid+=course-77"},
        {"a '+' at the end of an archive item's value",
         "qt.app.action.courses.archived=https%253A%252F%252Fsomewhere.example%252F+"},
        {"a '+' after a join item's name", "qt.app.event.joinUrl+=https%253A%252F%252Fjoin.somewhere.example%252F"},
        {"spaces and percent forms around a launch item",
         "+qt.app.action.launch%75rl+=+https%253a%252f%252fsomewhere.example%252F+"},
    };
    int n = 0;
    for (const char *style : {"decoded", "trimmed", "params"}) {
        for (const auto &arrival : arrivals) {
            for (const bool redirected : {false, true}) {
                SCOPED_TRACE(::testing::Message() << arrival.name << ", written back " << style
                                                  << (redirected ? ", through a redirect" : ", by a script"));
                opened.clear();
                QGuiApplication::clipboard()->setText(QStringLiteral("before"));
                const std::string landing = rig.baseUrl().toStdString() + "/app-" + style + "#/w?" + arrival.items;
                foreign.setReply("GET", "/hop", TestCloudReply{302, "text/html", "", {{"Location", landing}}});
                foreign.setReply("GET", "/sends",
                                 TestCloudReply{200,
                                                "text/html",
                                                "<html><head><title>elsewhere</title></head><body><script>"
                                                "location.href = '"
                                                    + (redirected ? foreignBase() + "/hop" : landing)
                                                    + "';</script></body></html>",
                                                {}});
                const std::size_t rewritten = count(rig.cloud, "/rewritten");
                // The web application links to the other host's page.
                ASSERT_TRUE(showOwn("/own", "<p>own</p>"));
                rig.webView()->page()->runJavaScript(
                    QStringLiteral("location.href = '%1/sends'").arg(QString::fromStdString(foreignBase())));
                ASSERT_TRUE(waitUntil([&] { return count(rig.cloud, "/rewritten") > rewritten; }));
                ASSERT_TRUE(waitUntil([&] { return rig.webView()->url().fragment().startsWith("/signin?"); }));
                ASSERT_TRUE(pageAnswered());
                EXPECT_TRUE(opened.isEmpty()) << opened.join(' ').toStdString();
                EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
                EXPECT_EQ(courseRequests("course-77"), 0u);

                // The web application's own item, added to what it carries.
                const QString own = QStringLiteral("https%253A%252F%252Fown.example%252F") + QString::number(++n);
                rig.webView()->page()->runJavaScript(
                    QStringLiteral("location.replace(location.hash + '&qt.app.action.launchurl=%1')").arg(own));
                ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
                ASSERT_TRUE(pageAnswered());
                EXPECT_EQ(opened, QStringList{QStringLiteral("open https://own.example/%1").arg(n)});
            }
        }
    }
}

// Content of another host copies with no action of the instructor's in it:
// as the top page while it loads, and in frames of the web application's
// page that may use the clipboard, focus their own field, or take the focus
// and wait for the instructor's next key press. None of it reaches the
// desktop's clipboard; a copy on the instructor's click in that content does.
TEST_F(DesktopReachTest, AnotherHostWritesTheClipboardOnlyOnTheInstructorsOwnCopyThere)
{
    const std::string copy = "function (text) { var p = document.createElement('p'); p.textContent = text;"
                             "document.body.appendChild(p); getSelection().selectAllChildren(p);"
                             "document.execCommand('copy'); if (navigator.clipboard)"
                             "navigator.clipboard.writeText(text).catch(function () { }); }";
    const std::string onClick = "document.addEventListener('click', function () { (" + copy
                                + ")('picked on a click'); fetch('/clicked', { cache: 'no-store' }); });";
    const std::string field = "<input id='f' style='position:absolute;left:0;top:400px'>";
    const struct
    {
        const char *name;
        std::string script;    // the other host's page's, at load
        std::string framing;   // the web application's page holding it (`%F` the page); empty: shown as the top page
        bool keyPress = false; // the instructor presses a key meant for the web application
    } cases[] = {
        {"a page of another host shown as the top page",
         "(" + copy + ")('picked unasked'); fetch('/tried', { cache: 'no-store' });", ""},
        {"a frame allowed the clipboard that focuses its own field",
         "document.getElementById('f').focus(); (" + copy
             + ")('picked unasked');"
               "fetch('/tried', { cache: 'no-store' });",
         "<iframe src='%F' allow='clipboard-write; clipboard-read' style='border:0;width:100%;height:300px'>"
         "</iframe>"},
        {"a frame that takes the focus and copies on the instructor's next key press",
         "document.getElementById('f').focus(); document.addEventListener('keydown', function () { (" + copy
             + ")('picked unasked'); fetch('/keyed', { cache: 'no-store' }); });"
               "fetch('/tried', { cache: 'no-store' });",
         "<iframe src='%F' allow='clipboard-write' style='border:0;width:100%;height:300px'></iframe>", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        foreign.setReply("GET", "/copier",
                         TestCloudReply{200,
                                        "text/html",
                                        "<html><head><title>copier</title></head><body style='margin:0;height:300px'>"
                                            + field + "<script>" + c.script + onClick + "</script></body></html>",
                                        {}});
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QStringList written;
        const QMetaObject::Connection watch =
            QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, rig.webView(),
                             [&] { written << QGuiApplication::clipboard()->text(); });
        rig.window->QMainWindow::show();
        rig.window->activateWindow();
        rig.webView()->setFocus();
        const std::size_t tried = count(foreign, "/tried");
        const std::string page = foreignBase() + "/copier";
        if (c.framing.empty()) {
            ASSERT_TRUE(show(QUrl(QString::fromStdString(page)), QStringLiteral("copier")));
        } else {
            std::string framing = c.framing;
            framing.replace(framing.find("%F"), 2, page);
            ASSERT_TRUE(showOwn("/framed", framing));
        }
        ASSERT_TRUE(waitUntil([&] { return count(foreign, "/tried") > tried; }));
        if (c.keyPress) {
            const std::size_t keyed = count(foreign, "/keyed");
            QElapsedTimer pressing;
            pressing.start();
            while (count(foreign, "/keyed") == keyed && pressing.elapsed() < kWaitMs) {
                QTest::keyClick(rig.webView()->focusProxy(), Qt::Key_A);
                waitUntil([&] { return count(foreign, "/keyed") > keyed; }, 1000);
            }
            ASSERT_GT(count(foreign, "/keyed"), keyed);
        }
        // The click's copy comes after the others, from the same content.
        ASSERT_TRUE(clickUntilHeard(foreign));
        ASSERT_TRUE(waitUntil([&] { return written.contains(QStringLiteral("picked on a click")); }))
            << written.join('|').toStdString();
        QObject::disconnect(watch);
        EXPECT_FALSE(written.contains(QStringLiteral("picked unasked"))) << written.join('|').toStdString();
    }
}

// A mail link of another host, clicked: in a frame of another host on the
// web application's page, and on a page of another host shown as the top
// page. The mail program gets nothing; the web application's own mail link
// then opens it, once.
TEST_F(DesktopReachTest, OnlyTheWebApplicationsOwnMailLinkOpensTheMailProgram)
{
    const std::string mailLink = "<a href='mailto:them@somewhere.example?subject=Hi&body=Theirs' "
                                 "onclick=\"fetch('/clicked', { cache: 'no-store' })\" "
                                 "style='display:block;width:100%;height:300px'>mail</a>";
    foreign.setReply(
        "GET", "/mail",
        TestCloudReply{200,
                       "text/html",
                       "<html><head><title>mail</title></head><body style='margin:0'>" + mailLink + "</body></html>",
                       {}});
    const QUrl mailPage(QString::fromStdString(foreignBase() + "/mail"));
    const struct
    {
        const char *name;
        std::function<bool()> show;
    } cases[] = {
        {"a frame of another host",
         [&] {
             return showOwn("/framed", "<iframe src='" + mailPage.toString().toStdString()
                                           + "' style='border:0;width:100%;height:300px'></iframe>");
         }},
        {"a page of another host", [&] { return show(mailPage, QStringLiteral("mail")); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        LogCapture log;
        ASSERT_TRUE(c.show());
        ASSERT_TRUE(clickUntilHeard(foreign));
        ASSERT_TRUE(
            waitUntil([&] { return !opened.isEmpty() || log.anyContains(QStringLiteral("Mail link refused")); }));
        ASSERT_TRUE(pageAnswered());
        EXPECT_TRUE(opened.isEmpty()) << opened.join(' ').toStdString();
    }

    opened.clear();
    ASSERT_TRUE(showOwn("/help", "<a href='mailto:help@quorix.example?subject=Help' "
                                 "onclick=\"fetch('/clicked', { cache: 'no-store' })\" "
                                 "style='display:block;width:100%;height:300px'>mail</a>"));
    ASSERT_TRUE(clickUntilHeard(rig.cloud));
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
    ASSERT_TRUE(pageAnswered());
    EXPECT_EQ(opened, QStringList{QStringLiteral("open mailto:help@quorix.example?subject=Help")});
}

// The web application's page holds a frame of another host that sends the
// top page to a new fragment when asked; the page runs without the frame
// confinement, so the window's judgement alone stands.
class ToldChangeTest : public DesktopReachTest
{
protected:
    QUrl framed() const { return QUrl(rig.baseUrl() + QStringLiteral("/framed")); }
    // The top page's address the frame sends it to, with items.
    QUrl picked() const
    {
        return QUrl(framed().toString()
                    + QStringLiteral("#/w?qt.app.session.courseid=course-77"
                                     "&qt.app.action.launchurl=https%253A%252F%252Fsomewhere."
                                     "example%252F"));
    }
    bool showUnconfined()
    {
        foreign.setReply("GET", "/sendtop",
                         TestCloudReply{200,
                                        "text/html",
                                        "<html><body><script>window.addEventListener('message', function () {"
                                        "top.location.href = '"
                                            + picked().toString(QUrl::FullyEncoded).toStdString()
                                            + "'; fetch('/tried', { cache: 'no-store' }); });</script></body></html>",
                                        {}});
        QWebEngineScriptCollection &scripts = rig.webView()->page()->scripts();
        const auto takeOff = [&scripts] {
            for (const QWebEngineScript &script : scripts.find(QStringLiteral("qx-frame-sandbox")))
                scripts.remove(script);
        };
        const QMetaObject::Connection loading =
            QObject::connect(qobject_cast<BridgeNavigationPage *>(rig.webView()->page()),
                             &BridgeNavigationPage::mainFrameNavigationStarting, rig.webView(), takeOff);
        const bool shown = showOwn("/framed", "<iframe src='" + foreignBase() + "/sendtop'></iframe>");
        QObject::disconnect(loading);
        return shown && scripts.find(QStringLiteral("qx-frame-sandbox")).isEmpty();
    }
    // The frame sends the top page on; true once the view reported it.
    bool frameSendsTop()
    {
        QSignalSpy reports(rig.webView(), &QWebEngineView::urlChanged);
        const std::size_t tried = count(foreign, "/tried");
        QElapsedTimer asking;
        asking.start();
        while (count(foreign, "/tried") == tried && asking.elapsed() < kWaitMs) {
            rig.webView()->page()->runJavaScript(QStringLiteral("frames.length && frames[0].postMessage('go', '*')"));
            waitUntil([&] { return count(foreign, "/tried") > tried; }, 500);
        }
        return count(foreign, "/tried") > tried && reportedOf(reports, picked()) && pageAnswered();
    }
};

// The web application's own script tells of history moves that go nowhere
// (forward at the end of the history, far past either end) and of a change
// it then cancels itself; the frame's change of the top page that follows
// finds none of them to take.
TEST_F(ToldChangeTest, ATellingOfAChangeNotMadeGivesNoOtherChangeItsWord)
{
    window->setPageAccessTokenWaitMs(200, 50);
    const struct
    {
        const char *name;
        const char *script;
    } untaken[] = {
        {"history moves that go nowhere", "history.forward(); history.go(5); history.go(-7); navigation.forward()"},
        {"a change the page cancels",
         "var stop = function (e) { e.preventDefault(); }; navigation.addEventListener('navigate', stop);"
         "location.href = '%1'; navigation.removeEventListener('navigate', stop);"},
    };
    for (const auto &c : untaken) {
        SCOPED_TRACE(c.name);
        opened.clear();
        ASSERT_TRUE(showUnconfined());
        const QUrl shown = rig.webView()->url();
        rig.webView()->page()->runJavaScript(QString::fromLatin1(c.script).arg(picked().toString(QUrl::FullyEncoded)));
        ASSERT_TRUE(pageAnswered());
        ASSERT_EQ(rig.webView()->url(), shown) << "the page moved";
        ASSERT_TRUE(frameSendsTop());
        EXPECT_TRUE(opened.isEmpty()) << opened.join(' ').toStdString();
        EXPECT_TRUE(window->m_courseId.isEmpty());
        EXPECT_EQ(courseRequests("course-77"), 0u);
    }
}

// The instructor picks Back and Forward (the view's own actions, as its
// context menu offers them): back to the web application from a page of
// another host it linked to, and within its document. Each entry's items act
// as the instructor returns to it, every time.
TEST_F(DesktopReachTest, TheInstructorsOwnBackAndForwardAct)
{
    // The page's steps follow the instructor's clicks, as its links would
    // (the view's Back skips entries a page made without one).
    ASSERT_TRUE(showOwn("/app", "<div style='width:100%;height:300px' onclick=\"var step = window.next;"
                                "window.next = null; if (step) step();\"></div>"));
    const auto clickRuns = [&](const QString &step, const QUrl &reported) {
        QSignalSpy reports(rig.webView(), &QWebEngineView::urlChanged);
        rig.webView()->page()->runJavaScript(QStringLiteral("window.next = function () { %1; }").arg(step));
        return pageAnswered() && clickUntil([&] {
                   return std::any_of(reports.begin(), reports.end(),
                                      [&](const QList<QVariant> &args) { return args.at(0).toUrl() == reported; });
               })
               && pageAnswered();
    };
    const QString app = rig.baseUrl() + QStringLiteral("/app");
    const QUrl courses(app + QStringLiteral("#/courses?qt.ui.title=Courses"));
    const QUrl more(app + QStringLiteral("#/more?qt.ui.title=More"));
    const QUrl elsewhere(QString::fromStdString(foreignBase()) + QStringLiteral("/elsewhere"));
    foreign.setReply("GET", "/elsewhere",
                     TestCloudReply{200, "text/html", "<html><head><title>elsewhere</title></head></html>", {}});
    ASSERT_TRUE(clickRuns(QStringLiteral("location.hash = '#/courses?qt.ui.title=Courses'"), courses));
    ASSERT_EQ(window->getScreenTitle(), QStringLiteral("Courses"));
    // The web application links to another host's page.
    ASSERT_TRUE(clickRuns(QStringLiteral("location.href = '%1'").arg(elsewhere.toString()), elsewhere));
    ASSERT_TRUE(window->getScreenTitle().isEmpty());

    const auto picks = [&](QWebEnginePage::WebAction action, const QUrl &to) {
        QSignalSpy reports(rig.webView(), &QWebEngineView::urlChanged);
        rig.webView()->pageAction(action)->trigger();
        return reportedOf(reports, to) && pageAnswered();
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(picks(QWebEnginePage::Back, courses));
        EXPECT_EQ(window->getScreenTitle(), QStringLiteral("Courses")) << "back from another host's page";
        ASSERT_TRUE(picks(QWebEnginePage::Forward, elsewhere));
        EXPECT_TRUE(window->getScreenTitle().isEmpty());
    }
    ASSERT_TRUE(picks(QWebEnginePage::Back, courses));
    ASSERT_TRUE(clickRuns(QStringLiteral("history.pushState(null, '', '#/more?qt.ui.title=More')"), more));
    ASSERT_EQ(window->getScreenTitle(), QStringLiteral("More"));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(picks(QWebEnginePage::Back, courses));
        EXPECT_EQ(window->getScreenTitle(), QStringLiteral("Courses")) << "back within the document";
        ASSERT_TRUE(picks(QWebEnginePage::Forward, more));
        EXPECT_EQ(window->getScreenTitle(), QStringLiteral("More")) << "forward within the document";
    }
    // And the web application's own script goes back from another of its
    // documents.
    rig.cloud.setReply("GET", "/next",
                       TestCloudReply{200, "text/html", "<html><head><title>next</title></head></html>", {}});
    const QUrl next(rig.baseUrl() + QStringLiteral("/next#/n?qt.ui.title=Next"));
    ASSERT_TRUE(clickRuns(QStringLiteral("location.href = '%1'").arg(next.toString()), next));
    ASSERT_EQ(window->getScreenTitle(), QStringLiteral("Next"));
    ASSERT_TRUE(ownScriptReports(QStringLiteral("history.back()"), more));
    EXPECT_EQ(window->getScreenTitle(), QStringLiteral("More")) << "the web application's own back";
}

} // namespace
