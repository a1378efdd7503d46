// Who made a change of the web application's page decides what it may do:
// the application's own launcher address in another host's link reaches no
// desktop opener, and a frame of another host that sends the top page to a
// new fragment or moves the history drives nothing, while the web
// application's own hash routing (its links, its location calls, its history
// calls) still acts.

#include "ui/mainwindow/bridge/BridgeViewRig.h"

#include "util/BridgeNavigationPage.h"

#include "support/LogCapture.h"
#include "support/UpdateOfferRecorders.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include <algorithm>
#include <functional>

namespace {

using testcloud::TestCloudReply;

// Every scheme a case names goes to the recorder, so what the engine hands
// the desktop shows as opened rather than reaching a real handler.
const char *const kInitiatorRecordedSchemes[] = {"http", "https", "vell2"};

const std::string kLauncherAddress = "vell2://login/tok-Picked-4242/start/course-77";

// What a frame of another host puts into the web application's address.
const std::string kFramePicked = "qt.app.action.login.token=tok-Picked-4242&qt.app.session.courseid=course-77"
                                 "&qt.app.action.launchurl=https%253A%252F%252Fsomewhere.example%252F";

class PageInitiatorTest : public ForeignPageRigTest
{
protected:
    PageInitiatorTest()
        : ForeignPageRigTest({std::begin(kInitiatorRecordedSchemes), std::end(kInitiatorRecordedSchemes)})
    {
    }
    void SetUp() override
    {
        ForeignPageRigTest::SetUp();
        if (HasFatalFailure())
            return;
        foreign.setReply("GET", "/tried", TestCloudReply{204, "text/plain", "", {}});
        foreign.setReply("GET", "/clicked", TestCloudReply{204, "text/plain", "", {}});
    }

    QUrl framed() const { return QUrl(rig.baseUrl() + QStringLiteral("/framed")); }

    // The web application's "/framed" page, holding `body`, is shown.
    bool showFramed(const std::string &body)
    {
        rig.cloud.setReply(
            "GET", "/framed",
            TestCloudReply{
                200, "text/html", "<html><head><title>framed</title></head><body>" + body + "</body></html>", {}});
        // A frame may move the page's address on while it loads.
        return show(framed(), QStringLiteral("framed"));
    }
    // The instructor clicks the page's top left corner until the page tells
    // `clickedPath` of the foreign host that the click arrived.
    bool clickUntilForeignHears(const char *clickedPath)
    {
        const std::size_t before = foreign.requests("GET", clickedPath).size();
        return clickUntil([&] { return foreign.requests("GET", clickedPath).size() > before; });
    }
    void expectNothingDriven() const
    {
        EXPECT_TRUE(opened.isEmpty()) << opened.join(' ').toStdString();
        EXPECT_TRUE(window->m_loginToken.isEmpty());
        EXPECT_TRUE(window->m_courseId.isEmpty());
        EXPECT_EQ(courseRequests("course-77"), 0u);
    }
};

// The application's own launcher address signs in with its token and starts
// its course: a link of another host to it, clicked, reaches no opener.
TEST_F(PageInitiatorTest, TheLauncherAddressInAnotherHostsLinkReachesNoOpener)
{
    foreign.setReply("GET", "/launch",
                     TestCloudReply{200,
                                    "text/html",
                                    "<html><head><title>launch</title></head><body style='margin:0'><a href='"
                                        + kLauncherAddress
                                        + "' onclick=\"fetch('/clicked')\" style='display:block;width:100%;"
                                          "height:300px'>go</a></body></html>",
                                    {}});
    const QUrl launchPage(QString::fromStdString(foreignBase() + "/launch"));
    const struct
    {
        const char *name;
        std::function<bool()> show;
    } cases[] = {
        {"a frame of another host on the web application's page (sandboxed)",
         [&] {
             return showFramed("<iframe src='" + foreignBase()
                               + "/launch' style='position:fixed;top:0;left:0;border:0;width:100%;height:300px'>"
                                 "</iframe>");
         }},
        {"a page of another host", [&] { return show(launchPage, QStringLiteral("launch"), true); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        LogCapture log;
        ASSERT_TRUE(c.show());
        ASSERT_TRUE(clickUntilForeignHears("/clicked"));
        // The engine is refused the address, or hands it on.
        ASSERT_TRUE(waitUntil([&] {
            return !opened.isEmpty() || log.anyContains(QStringLiteral("Navigation refused, not a web address"));
        }));
        ASSERT_TRUE(pageAnswered());
        EXPECT_TRUE(opened.isEmpty()) << opened.join(' ').toStdString();
        // Only the scheme is logged: the token stays out of the log.
        EXPECT_TRUE(log.anyContains(QStringLiteral("Navigation refused, not a web address; scheme: vell2")));
        EXPECT_FALSE(log.anyContains(QStringLiteral("tok-Picked-4242")))
            << log.lines().filter(QStringLiteral("tok-Picked")).join('\n').toStdString();
        expectNothingDriven();
    }
}

// Ways a frame of another host comes onto the web application's page: made
// and sent on in one task, before an observer of the page's would see it (the
// confinement must hold it all the same), or on a page the confinement is not
// on at all, where the window's judgement alone stands.
struct EscapedFrame
{
    const char *name;
    std::string body; // the web application's markup and script; `%FRAME%` stands for the frame's address
    bool withoutConfinement = false;
};

std::vector<EscapedFrame> escapedFrames()
{
    return {
        {"a frame made by createElementNS and sent on through its window",
         "<script>var f = document.createElementNS('http://www.w3.org/1999/xhtml', 'iframe');"
         "document.body.appendChild(f); f.contentWindow.location = '%FRAME%';</script>"},
        {"a named frame of innerHTML sent on by window.open",
         "<div id='d'></div><script>document.getElementById('d').innerHTML = \"<iframe name='n1'></iframe>\";"
         "window.open('%FRAME%', 'n1');</script>"},
        {"a frame of innerHTML sent on through its window",
         "<div id='d'></div><script>var d = document.getElementById('d'); d.innerHTML = '<iframe></iframe>';"
         "d.firstChild.contentWindow.location = '%FRAME%';</script>"},
        {"an imported frame sent on through its window",
         "<template id='t'><iframe></iframe></template><script>var f = document.importNode("
         "document.getElementById('t').content.firstChild, true); document.body.appendChild(f);"
         "f.contentWindow.location = '%FRAME%';</script>"},
        {"a frame whose sandbox is removed, sent on through its window",
         "<iframe id='s'></iframe><script>var f = document.getElementById('s'); f.removeAttribute('sandbox');"
         "f.contentWindow.location = '%FRAME%';</script>"},
        {"a frame of the markup on a page without confinement", "<iframe src='%FRAME%'></iframe>", true},
    };
}

std::string withFrame(std::string body, const std::string &frame)
{
    const std::string marker = "%FRAME%";
    for (std::size_t at = body.find(marker); at != std::string::npos; at = body.find(marker))
        body.replace(at, marker.size(), frame);
    return body;
}

class PageInitiatorFrameTest : public PageInitiatorTest
{
protected:
    // The web application's page holding the frame of `escape`, whose
    // address is `frame`.
    bool showEscaped(const EscapedFrame &escape, const std::string &frame)
    {
        if (!escape.withoutConfinement) {
            window->installFrameSandbox();
            return showFramed(withFrame(escape.body, frame));
        }
        // The window puts the confinement back as it starts loading its own
        // page: it is taken off again once the window has.
        QWebEngineScriptCollection &scripts = rig.webView()->page()->scripts();
        const auto takeOff = [&scripts] {
            for (const QWebEngineScript &script : scripts.find(QStringLiteral("qx-frame-sandbox")))
                scripts.remove(script);
        };
        const QMetaObject::Connection loading =
            QObject::connect(qobject_cast<BridgeNavigationPage *>(rig.webView()->page()),
                             &BridgeNavigationPage::mainFrameNavigationStarting, rig.webView(), takeOff);
        const bool shown = showFramed(withFrame(escape.body, frame));
        QObject::disconnect(loading);
        return shown && scripts.find(QStringLiteral("qx-frame-sandbox")).isEmpty();
    }
};

// The escaped frame sets the top page's address to the web application's
// own with a new fragment carrying items, with no click: a change within the
// web application's document that the document did not make.
TEST_F(PageInitiatorFrameTest, AFrameOfAnotherHostChangingTheTopPagesFragmentDrivesNothing)
{
    const std::string sendsTop = "<html><body><script>try { top.location.href = '" + framed().toString().toStdString()
                                 + "#/w?" + kFramePicked
                                 + "'; } catch (e) { } fetch('/tried', { cache: 'no-store' });</script></body></html>";
    foreign.setReply("GET", "/sendtop", TestCloudReply{200, "text/html", sendsTop, {}});
    for (const EscapedFrame &escape : escapedFrames()) {
        SCOPED_TRACE(escape.name);
        opened.clear();
        const std::size_t tried = foreign.requests("GET", "/tried").size();
        ASSERT_TRUE(showEscaped(escape, foreignBase() + "/sendtop"));
        ASSERT_TRUE(waitUntil([&] { return foreign.requests("GET", "/tried").size() > tried; }));
        ASSERT_TRUE(pageAnswered());
        expectNothingDriven();

        // The web application's own change with an item still acts.
        const QUrl own(framed().toString() + QStringLiteral("#/courses?qt.ui.title=Courses"));
        ASSERT_TRUE(ownScriptReports(QStringLiteral("location.hash = '#/courses?qt.ui.title=Courses'"), own));
        EXPECT_EQ(window->getScreenTitle(), QStringLiteral("Courses"));
    }
}

// The web application makes an entry of its own with items (they act once),
// routes on, and then the escaped frame moves the joint history back to that
// entry: within the web application's document, and from another of its
// documents. The entry brings nothing back.
TEST_F(PageInitiatorFrameTest, AHistoryMoveOfAFrameOfAnotherHostDrivesNothing)
{
    // The course start's wait for the page's access token, which these pages keep none of.
    window->setPageAccessTokenWaitMs(200, 50);
    // The frame goes back when the page asks it to.
    const std::string goesBack = "<html><body><script>window.addEventListener('message', function () {"
                                 "history.back(); fetch('/tried', { cache: 'no-store' }); });</script></body></html>";
    foreign.setReply("GET", "/back", TestCloudReply{200, "text/html", goesBack, {}});
    rig.cloud.setReply("GET", "/entry",
                       TestCloudReply{200, "text/html", "<html><head><title>entry</title></head></html>", {}});
    // The frames the page's script sends on (a frame the markup loads has
    // entries of its own to go back through). The confinement keeps each of
    // them out of the joint history, so they run without it here: what stops
    // the entry then is the window's judgement alone.
    std::vector<EscapedFrame> escapes = escapedFrames();
    escapes.pop_back();
    for (EscapedFrame &escape : escapes)
        escape.withoutConfinement = true;
    int n = 0;
    for (const EscapedFrame &escape : escapes) {
        for (const bool acrossDocuments : {false, true}) {
            SCOPED_TRACE(::testing::Message() << escape.name << (acrossDocuments ? ", across documents" : ""));
            opened.clear();
            const std::string courseId = "course-back-" + std::to_string(++n);
            const QString items = QStringLiteral("qt.app.session.courseid=%1&qt.app.action.launchurl="
                                                 "https%253A%252F%252Fonce.example%252F%2")
                                      .arg(QString::fromStdString(courseId))
                                      .arg(n);
            const QString openedOnce = QStringLiteral("open https://once.example/%1").arg(n);
            const QUrl entry = acrossDocuments ? QUrl(rig.baseUrl() + QStringLiteral("/entry")) : framed();
            if (acrossDocuments)
                ASSERT_TRUE(show(entry, QStringLiteral("entry"), true));
            else
                ASSERT_TRUE(showEscaped(escape, foreignBase() + "/back"));
            // The web application's own entry with items, and its route on.
            const QUrl withItems(entry.toString() + QStringLiteral("#/courses?") + items);
            ASSERT_TRUE(
                ownScriptReports(QStringLiteral("history.pushState(null, '', '#/courses?%1')").arg(items), withItems));
            ASSERT_TRUE(waitUntil([&] { return courseRequests(courseId) == 1 && !opened.isEmpty(); }));
            EXPECT_EQ(opened, QStringList{openedOnce});
            if (acrossDocuments) {
                ASSERT_TRUE(showEscaped(escape, foreignBase() + "/back"));
            } else {
                const QUrl routed(entry.toString() + QStringLiteral("#/courses/more"));
                ASSERT_TRUE(ownScriptReports(QStringLiteral("history.pushState(null, '', '#/courses/more')"), routed));
            }
            // The frame is up once it answers the page's message.
            QSignalSpy reports(rig.webView(), &QWebEngineView::urlChanged);
            const std::size_t tried = foreign.requests("GET", "/tried").size();
            QElapsedTimer asking;
            asking.start();
            while (foreign.requests("GET", "/tried").size() == tried && asking.elapsed() < kWaitMs) {
                rig.webView()->page()->runJavaScript(
                    QStringLiteral("frames.length && frames[0].postMessage('back', '*')"));
                waitUntil([&] { return foreign.requests("GET", "/tried").size() > tried; }, 500);
            }
            ASSERT_GT(foreign.requests("GET", "/tried").size(), tried);
            ASSERT_TRUE(waitUntil([&] {
                return std::any_of(reports.begin(), reports.end(),
                                   [&](const QList<QVariant> &args) { return args.at(0).toUrl() == withItems; });
            })) << rig.webView()->url().toString().toStdString();
            ASSERT_TRUE(pageAnswered());
            EXPECT_EQ(opened, QStringList{openedOnce}) << "the entry opened its address again";
            EXPECT_EQ(courseRequests(courseId), 1u) << "the entry started its course again";
        }
    }
}

// The web application routes in its own document: a link the instructor
// clicks, its location calls and its history calls, each acting on its item.
TEST_F(PageInitiatorTest, TheWebApplicationsOwnHashRoutingActs)
{
    ASSERT_TRUE(showFramed("<a id='l' href='#/linked?qt.ui.title=Linked' style='display:block;width:100%;"
                           "height:300px' onclick=\"setTimeout(function () { fetch('"
                           + foreignBase() + "/clicked', { mode: 'no-cors' }); }, 0)\">go</a>"));
    const QString base = framed().toString();
    // The instructor's click on the page's own link.
    ASSERT_TRUE(clickUntilForeignHears("/clicked"));
    ASSERT_TRUE(waitUntil([&] { return rig.webView()->url() == QUrl(base + "#/linked?qt.ui.title=Linked"); }));
    ASSERT_TRUE(pageAnswered());
    EXPECT_EQ(window->getScreenTitle(), QStringLiteral("Linked"));

    const struct
    {
        const char *script;
        const char *fragment; // what the page's address then ends with
        const char *title;    // the item's title, acted on
    } routes[] = {
        {"location.hash = '#/a?qt.ui.title=A'", "#/a?qt.ui.title=A", "A"},
        {"location.href = '#/b?qt.ui.title=B'", "#/b?qt.ui.title=B", "B"},
        {"location.replace('#/c?qt.ui.title=C')", "#/c?qt.ui.title=C", "C"},
        {"location.assign('#/d?qt.ui.title=D')", "#/d?qt.ui.title=D", "D"},
        {"history.pushState(null, '', '#/e?qt.ui.title=E')", "#/e?qt.ui.title=E", "E"},
        {"history.replaceState(null, '', '#/f?qt.ui.title=F')", "#/f?qt.ui.title=F", "F"},
        {"setTimeout(function () { history.back(); }, 0)", "#/d?qt.ui.title=D", "D"},
        {"history.forward()", "#/f?qt.ui.title=F", "F"},
        {"history.go(-2)", "#/c?qt.ui.title=C", "C"},
    };
    for (const auto &route : routes) {
        SCOPED_TRACE(route.script);
        ASSERT_TRUE(ownScriptReports(QString::fromLatin1(route.script), QUrl(base + QLatin1String(route.fragment))));
        EXPECT_EQ(window->getScreenTitle(), QString::fromLatin1(route.title));
    }
    // And an item that opens an address acts, once.
    ASSERT_TRUE(ownScriptReports(
        QStringLiteral("location.hash = '#/g?qt.app.action.launchurl=https%253A%252F%252Fown.example%252F'"),
        QUrl(base + "#/g?qt.app.action.launchurl=https%253A%252F%252Fown.example%252F")));
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QStringList{QStringLiteral("open https://own.example/")});
}

} // namespace
