// What a page's own script can make the window do by rewriting its address
// (history.replaceState, as any page may) or by sending the view to another
// address: which remembered addresses reach the desktop, and whose items are
// acted on at all.

#include "ui/mainwindow/bridge/BridgeViewRig.h"

#include "QuorixUSB/gateway/QuorixGateway.h"
#include "QuorixUSB/gateway/QuorixGatewayLog.h"
#include "api/clsFragmentPackedUrl.h"
#include "util/clsWebLoginAccessToken.h"

#include "support/LogCapture.h"
#include "support/UpdateOfferRecorders.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>

#include <algorithm>
#include <functional>

namespace {

using testcloud::TestCloudReply;

// Every scheme a case names goes to the recorder, so a refused link would
// show as opened rather than reach a real handler.
const char *const kRecordedSchemes[] = {"http", "https", "mailto", "file", "vell2", "smb", "javascript", "ssh"};

class PageHostTest : public BridgeViewRigTest
{
protected:
    PageHostTest()
        : BridgeViewRigTest({std::begin(kRecordedSchemes), std::end(kRecordedSchemes)})
    {
    }
    void SetUp() override
    {
        BridgeViewRigTest::SetUp();
        if (HasFatalFailure())
            return;
        holdWriters();
        rig.cloud.setReply("GET", "/start",
                           {200, "text/html", "<html><head><title>start</title></head><body></body></html>", {}});
    }

    // Loads the plain page of the cloud under that host name (Chromium takes
    // any name below "localhost" for the loopback host, where the cloud listens).
    bool openPageAt(const QString &host)
    {
        const int before = rig.loadsFinished;
        rig.webView()->setUrl(QUrl(QStringLiteral("http://%1:%2/start").arg(host).arg(rig.cloud.port())));
        return waitUntil([&] { return rig.loadsFinished > before && rig.webView()->title() == "start"; });
    }

    // The page's script puts `fragment` into its address; waits until the
    // view has reported it (the window's handler has run by then).
    bool pageRewritesAddress(const QString &fragment)
    {
        QSignalSpy reported(rig.webView(), &QWebEngineView::urlChanged);
        const QString script = QStringLiteral("history.replaceState(null, '', '#%1')").arg(fragment);
        rig.webView()->page()->runJavaScript(script);
        return waitUntil([&] {
            return std::any_of(reported.begin(), reported.end(), [&](const QList<QVariant> &args) {
                return args.at(0).toUrl().fragment(QUrl::FullyEncoded) == fragment;
            });
        });
    }
};

TEST_F(PageHostTest, OnlyWebAndMailLinksTheWebApplicationNamesReachTheDesktop)
{
    ASSERT_TRUE(openPageAt(QStringLiteral("127.0.0.1")));
    const struct
    {
        const char *item;
        const char *value; // as the page writes it: encoded twice
        const char *opens; // what the desktop is given, or nothing
        const char *scheme;
    } cases[] = {
        {"qt.app.action.launchurl", "https%253A%252F%252Fwww.quorix.example%252Fa%253Fb%253D1",
         "https://www.quorix.example/a?b=1", "https"},
        {"qt.app.action.user.privacypolicy", "http%253A%252F%252Fhelp.example.org%252F", "http://help.example.org/",
         "http"},
        {"qt.app.action.user.termsofuse", "mailto%253Asupport%2540quorix.example", "mailto:support@quorix.example",
         "mailto"},
        // A mail link keeps its addresses and the fields the instructor sees
        // before sending: no file of the instructor's to attach.
        {"qt.app.action.launchurl",
         "mailto%253Aa%2540quorix.example%253Fattach%253D%252Fetc%252Fpasswd%2526cc%253Db%2540quorix.example"
         "%2526bcc%253Dc%2540x.example%2526Subject%253DHi%2526body%253DSee%252520you%2526ATTACHMENT%253D%252Fa",
         "mailto:a@quorix.example?cc=b@quorix.example&bcc=c@x.example&subject=Hi&body=See you", "mailto"},
        {"qt.app.action.launchurl", "mailto%253Aa%2540quorix.example%25253Fattach%253D%252Fetc%252Fpasswd",
         "mailto:a@quorix.example", "mailto"},
        {"qt.app.action.launchurl", "file%253A%252F%252F%252Fetc%252Fpasswd", nullptr, "file"},
        {"qt.app.action.courses.archived", "vell2%253A%252F%252Flogin%253Ftoken%253Dpicked", nullptr, "vell2"},
        {"qt.app.action.user.remote.notfound", "smb%253A%252F%252Ffiles.example.org%252Fshare", nullptr, "smb"},
        {"qt.app.action.launchurl", "javascript%253Aalert(1)", nullptr, "javascript"},
        {"qt.app.action.launchurl", "ssh%253A%252F%252Fhost.example.org", nullptr, "ssh"},
        {"qt.app.action.launchurl", "https%253A%252F%252F%252Fno-host", nullptr, "https"},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        opened.clear();
        LogCapture log;
        ASSERT_TRUE(pageRewritesAddress(QStringLiteral("/c%1?%2=%3").arg(++n).arg(c.item, c.value)));
        if (c.opens) {
            EXPECT_EQ(opened, QStringList{QStringLiteral("open ") + QString::fromLatin1(c.opens)});
            continue;
        }
        EXPECT_TRUE(opened.isEmpty()) << opened.join(' ').toStdString();
        // Only the scheme is logged: the rest may carry what a log must not.
        const QStringList refusals = log.lines().filter(QStringLiteral("Link not opened"));
        ASSERT_EQ(refusals.size(), 1) << log.lines().join('\n').toStdString();
        EXPECT_TRUE(refusals.first().endsWith(QStringLiteral("scheme: ") + QString::fromLatin1(c.scheme)))
            << refusals.first().toStdString();
    }
}

// A page of another host (a sign-in page, a link the web application
// offered, a look-alike) may write the same items: it signs nobody in,
// starts no course, opens nothing, writes no clipboard and starts no scan.
TEST_F(PageHostTest, TheItemsOfAnotherHostDriveNothing)
{
    const QString items = QStringLiteral(
        "/x?qt.ui.title=Courses&qt.ui.width=900&qt.app.action.login.token=tok-Picked-4242"
        "&qt.app.session.courseid=course-77&qt.app.frequency1=A&qt.app.frequency2=B&qt.app.checkfrequency=1"
        "&qt.app.action.launchurl=https%253A%252F%252Fwww.quorix.example%252Fx"
        "&qt.app.event.joinUrl=https%253A%252F%252Fjoin.quorix.example%252Fe%252F9");
    const struct
    {
        const char *host;
        bool acted;
    } cases[] = {
        {"evil.localhost", false},
        {"app.quorix.example.localhost", false},
        // The web application's own host, last: the same items are acted on.
        {"127.0.0.1", true},
    };
    QSignalSpy scans(window, &MainWindow::scanNeededSignal);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.host);
        opened.clear();
        scans.clear();
        ASSERT_TRUE(openPageAt(QString::fromLatin1(c.host)));
        ASSERT_TRUE(pageRewritesAddress(items));
        if (c.acted) {
            EXPECT_EQ(window->m_loginToken, QStringLiteral("tok-Picked-4242"));
            EXPECT_EQ(window->m_courseId, QStringLiteral("course-77"));
            EXPECT_EQ(window->getScreenTitle(), QStringLiteral("Courses"));
            EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://join.quorix.example/e/9"));
            // The join address ends the items; its reload carries the rest.
            EXPECT_TRUE(waitUntil([&] { return !opened.isEmpty() && scans.count() == 1; }));
            EXPECT_EQ(opened, QStringList{QStringLiteral("open https://www.quorix.example/x")});
            continue;
        }
        // The page has had the time to report more: its script has answered.
        bool answered = false;
        rig.webView()->page()->runJavaScript(QStringLiteral("0"), [&](const QVariant &) { answered = true; });
        ASSERT_TRUE(waitUntil([&] { return answered; }));
        EXPECT_TRUE(window->m_loginToken.isEmpty());
        EXPECT_TRUE(window->m_courseId.isEmpty());
        EXPECT_TRUE(window->getScreenTitle().isEmpty());
        EXPECT_EQ(window->getMinimumScreenWidth(), 0);
        EXPECT_FALSE(window->m_urlByPageTitle.contains(QStringLiteral("Courses")));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        EXPECT_TRUE(opened.isEmpty()) << opened.join(' ').toStdString();
        EXPECT_EQ(scans.count(), 0);
    }
}

// What a page of another host puts into the web application's address.
const QString kPickedItems =
    QStringLiteral("qt.ui.title=Courses&qt.app.action.login.token=tok-Picked-4242&qt.app.session.courseid=course-77"
                   "&qt.app.frequency1=C&qt.app.frequency2=D&qt.app.checkfrequency=1"
                   "&qt.app.action.launchurl=https%253A%252F%252Fsomewhere.example%252F"
                   "&qt.app.event.joinUrl=https%253A%252F%252Fjoin.quorix.example%252Fe%252F9");

// A page of another host (a sign-in page, a link the web application
// offered) that can send the view on to the web application's address with
// items of its choosing, served on another port of the loopback host and
// under another name of the cloud's.
class PageNavigationTest : public PageHostTest
{
protected:
    // A fresh case of the frames tables: nothing opened, the clipboard known,
    // and the web application's "/framed" page holding `body`.
    void serveFramedCase(const std::string &body)
    {
        opened.clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        rig.cloud.setReply(
            "GET", "/framed",
            TestCloudReply{
                200, "text/html", "<html><head><title>framed</title></head><body>" + body + "</body></html>", {}});
    }

    void SetUp() override
    {
        PageHostTest::SetUp();
        if (HasFatalFailure())
            return;
        const std::string foreignPage = "<html><head><title>elsewhere</title></head><body><a id='go' href='"
                                        + landingText() + "'>go</a></body></html>";
        for (testcloud::TestCloud *server : {&foreign, &rig.cloud})
            server->setReply("GET", "/elsewhere", TestCloudReply{200, "text/html", foreignPage, {}});
        foreign.setReply("GET", "/hop", TestCloudReply{302, "text/html", "", {{"Location", landingText()}}});
        ASSERT_TRUE(foreign.start()) << foreign.lastError();
    }

    std::string landingText() const { return rig.baseUrl().toStdString() + "/#/w?" + kPickedItems.toStdString(); }
    QUrl landing() const { return QUrl(QString::fromStdString(landingText())); }
    QString foreignBase() const { return QString::fromStdString(foreign.baseUrl()); }

    // A load of the view after `before` shows `title` at `url`.
    bool shows(int before, const QUrl &url, const QString &title) const
    {
        return rig.loadsFinished > before && rig.webView()->url() == url && rig.webView()->title() == title;
    }
    // Waits for a load of the view that shows `title` at `url`.
    bool loaded(int before, const QUrl &url, const QString &title)
    {
        return waitUntil([&] { return shows(before, url, title); });
    }
    // Waits for that load, or for the items of its address to have acted
    // (they may take the view on at once).
    bool loadedOrDriven(int before, const QUrl &url, const QString &title)
    {
        return waitUntil([&] { return shows(before, url, title) || driven(); });
    }
    bool driven() const
    {
        return !opened.isEmpty() || !window->m_loginToken.isEmpty() || !window->m_courseId.isEmpty();
    }

    bool pageChangesItsAddress(const QString &fragment) { return pageRewritesAddress(fragment) && pageAnswered(); }

    // Nobody signed in, no course started, nothing opened, no frequency
    // check, the clipboard as the test left it.
    void expectNothingDriven(const QSignalSpy &frequencyScans) const
    {
        EXPECT_TRUE(opened.isEmpty()) << opened.join(' ').toStdString();
        EXPECT_TRUE(window->m_loginToken.isEmpty());
        EXPECT_TRUE(window->m_courseId.isEmpty());
        EXPECT_EQ(frequencyScans.count(), 0);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    }
};

TEST_F(PageNavigationTest, AnotherHostsPageSendingTheViewToTheWebApplicationDrivesNothing)
{
    QSignalSpy frequencyScans(window, &MainWindow::scanNeededSignal);
    const struct
    {
        const char *name;
        QString page;
        QString sendsOn; // the page's script
    } cases[] = {
        {"a link under another host name", QStringLiteral("http://sso.localhost:%1/elsewhere").arg(rig.cloud.port()),
         QStringLiteral("document.getElementById('go').click()")},
        {"a script on another port", foreignBase() + "/elsewhere",
         QStringLiteral("location.href = '%1'").arg(QString::fromStdString(landingText()))},
        {"a redirect of another port's server", foreignBase() + "/elsewhere",
         QStringLiteral("location.href = '%1/hop'").arg(foreignBase())},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        frequencyScans.clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        int before = rig.loadsFinished;
        rig.webView()->setUrl(QUrl(c.page));
        ASSERT_TRUE(loaded(before, QUrl(c.page), QStringLiteral("elsewhere")));

        before = rig.loadsFinished;
        rig.webView()->page()->runJavaScript(c.sendsOn);
        ASSERT_TRUE(loaded(before, landing(), QString::fromLatin1(MainWindowRig::kStandInTitle)));
        ASSERT_TRUE(pageAnswered());
        expectNothingDriven(frequencyScans);
        // The web application moves to a route of its own and keeps the items
        // it does not know, as it does with every address it is given.
        ASSERT_TRUE(pageChangesItsAddress(QStringLiteral("/signin?") + kPickedItems));
        expectNothingDriven(frequencyScans);

        // An item the web application's document brings itself acts, once,
        // though its next address still carries it.
        const QString own = QStringLiteral("https%253A%252F%252Fown.quorix.example%252F") + QString::number(++n);
        const QString ownItems = QStringLiteral("qt.ui.title=Courses&qt.app.action.launchurl=") + own;
        ASSERT_TRUE(pageChangesItsAddress(QStringLiteral("/courses?") + ownItems));
        ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
        ASSERT_TRUE(pageChangesItsAddress(QStringLiteral("/courses/more?") + ownItems));
        EXPECT_EQ(opened, QStringList{QStringLiteral("open https://own.quorix.example/%1").arg(n)});
        EXPECT_EQ(window->getScreenTitle(), QStringLiteral("Courses"));
    }
}

// Another host's page is shown and the window's own load of a slow address
// of the web application waits for its answer when that page's link sends the
// view to the web application's address with items: the view shows the page
// again for a moment, which is no arrival of either navigation, and the
// link's arrival drives nothing.
TEST_F(PageNavigationTest, AnotherHostsLinkWhileTheWindowsLoadWaitsDrivesNothing)
{
    QSignalSpy frequencyScans(window, &MainWindow::scanNeededSignal);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // The link goes nowhere until the page is told to let it.
    foreign.setReply("GET", "/link",
                     TestCloudReply{200,
                                    "text/html",
                                    "<html><head><title>link</title></head><body style='margin:0'><a href='"
                                        + landing().toString(QUrl::FullyEncoded).toStdString()
                                        + "' onclick=\"if (!window.armed) { fetch('/warm'); return false; }\" "
                                          "style='display:block;width:100%;height:300px'>go</a></body></html>",
                                    {}});
    foreign.setReply("GET", "/warm", TestCloudReply{204, "text/plain", "", {}});
    const QUrl link(foreignBase() + QStringLiteral("/link"));
    int before = rig.loadsFinished;
    rig.webView()->setUrl(link);
    ASSERT_TRUE(loaded(before, link, QStringLiteral("link")));
    rig.window->QMainWindow::show();
    const auto click = [&] { QTest::mouseClick(rig.webView()->focusProxy(), Qt::LeftButton, {}, QPoint(40, 40)); };
    // A click that comes before the page takes input is lost, so it is repeated.
    QElapsedTimer clicking;
    clicking.start();
    while (foreign.requests("GET", "/warm").empty() && clicking.elapsed() < kWaitMs) {
        click();
        waitUntil([&] { return !foreign.requests("GET", "/warm").empty(); }, 1000);
    }
    ASSERT_FALSE(foreign.requests("GET", "/warm").empty());
    bool armed = false;
    rig.webView()->page()->runJavaScript(QStringLiteral("window.armed = true"),
                                         [&](const QVariant &) { armed = true; });
    ASSERT_TRUE(waitUntil([&] { return armed; }));

    rig.cloud.setReply("GET", "/slow",
                       TestCloudReply{200, "text/html", "<html><head><title>slow</title></head></html>", {}});
    rig.cloud.queueFault("GET", "/slow", testcloud::TestCloudFault::delayed(std::chrono::seconds(10)));
    bool waiting = false;
    const QMetaObject::Connection started = QObject::connect(
        rig.webView()->page(), &QWebEnginePage::loadingChanged, [&](const QWebEngineLoadingInfo &info) {
            waiting =
                waiting || (info.status() == QWebEngineLoadingInfo::LoadStartedStatus && info.url().path() == "/slow");
        });
    rig.webView()->setUrl(QUrl(rig.baseUrl() + QStringLiteral("/slow#/courses")));
    ASSERT_TRUE(waitUntil([&] { return waiting; }));
    QObject::disconnect(started);
    before = rig.loadsFinished;
    click();
    ASSERT_TRUE(loadedOrDriven(before, landing(), QString::fromLatin1(MainWindowRig::kStandInTitle)));
    ASSERT_TRUE(pageAnswered());
    expectNothingDriven(frequencyScans);
}

// A frame of another host inside the web application's page tries, with no
// click, to send the page to the web application's address with items of its
// choosing: a change of the web application's own document, were it let.
TEST_F(PageNavigationTest, AFrameOfAnotherHostCannotSendTheWebApplicationsPageOn)
{
    QSignalSpy frequencyScans(window, &MainWindow::scanNeededSignal);
    const QString framed = rig.baseUrl() + QStringLiteral("/framed");
    const std::string sendsTop = "<html><body><script>try { top.location.replace('" + framed.toStdString() + "#/w?"
                                 + kPickedItems.toStdString()
                                 + "'); } catch (e) { } fetch('/tried', { cache: 'no-store' });</script></body></html>";
    foreign.setReply("GET", "/frame", TestCloudReply{200, "text/html", sendsTop, {}});
    foreign.setReply("GET", "/tried", TestCloudReply{204, "text/plain", "", {}});
    const QString frameUrl = foreignBase() + QStringLiteral("/frame");
    const struct
    {
        const char *name;
        QString markup;
        QString script; // the web application's own, once the page is up
    } cases[] = {
        {"a frame of the page's markup", QStringLiteral("<iframe src='%1'></iframe>").arg(frameUrl), QString()},
        {"a frame the page's script adds", QString(),
         QStringLiteral("var f = document.createElement('iframe'); f.src = '%1'; document.body.appendChild(f);")
             .arg(frameUrl)},
        {"a frame the page's script sends elsewhere", QStringLiteral("<iframe id='later'></iframe>"),
         QStringLiteral("document.getElementById('later').src = '%1';").arg(frameUrl)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        serveFramedCase(c.markup.toStdString());
        const std::size_t triedBefore = foreign.requests("GET", "/tried").size();
        const int before = rig.loadsFinished;
        rig.webView()->setUrl(QUrl(framed));
        ASSERT_TRUE(loaded(before, QUrl(framed), QStringLiteral("framed")))
            << rig.webView()->url().toString().toStdString() << " " << rig.webView()->title().toStdString();
        if (!c.script.isEmpty())
            rig.webView()->page()->runJavaScript(c.script);
        ASSERT_TRUE(waitUntil([&] { return foreign.requests("GET", "/tried").size() > triedBefore; }));
        ASSERT_TRUE(pageAnswered());
        EXPECT_EQ(rig.webView()->url(), QUrl(framed));
        expectNothingDriven(frequencyScans);
    }
}

// However the web application's page holds a frame of another host, the
// frame's script cannot send the page on to another of the web application's
// documents with items of its choosing: the frame is confined (its attempt
// throws) or the content that would hold it refused. Were the page sent on,
// its arrival would drive nothing.
TEST_F(PageNavigationTest, AFrameOfAnotherHostHeldAnyWayDrivesNothing)
{
    QSignalSpy frequencyScans(window, &MainWindow::scanNeededSignal);
    const QUrl landing(rig.baseUrl() + QStringLiteral("/landed#/w?") + kPickedItems);
    serveFrameSendingTopTo(landing);
    const std::string frame = foreignBase().toStdString() + "/frame";
    const std::string nested = "<iframe src='" + frame + "'></iframe>";
    const struct
    {
        const char *name;
        std::string body; // the web application's markup and script
    } cases[] = {
        {"a frame in an open shadow root",
         "<div id='h'></div><script>document.getElementById('h').attachShadow({ mode: 'open' }).innerHTML = \"" + nested
             + "\";</script>"},
        {"a frame in a closed shadow root",
         "<div id='h'></div><script>document.getElementById('h').attachShadow({ mode: 'closed' }).innerHTML = \""
             + nested + "\";</script>"},
        {"a frame in an open shadow root of the markup",
         "<div><template shadowroot='open'>" + nested + "</template></div>"},
        {"a frame in a closed shadow root of the markup",
         "<div><template shadowroot='closed'>" + nested + "</template></div>"},
        {"a frame in a srcdoc frame of the markup", "<iframe srcdoc=\"" + nested + "\"></iframe>"},
        {"a frame in a srcdoc frame the script adds", "<script>var f = document.createElement('iframe'); f.srcdoc = \""
                                                          + nested + "\"; document.body.appendChild(f);</script>"},
        {"a frame written into a new blank frame",
         "<script>var f = document.createElement('iframe'); document.body.appendChild(f);"
         "f.contentDocument.open(); f.contentDocument.write(\""
             + nested + "\"); f.contentDocument.close();</script>"},
        {"a frame without an address sent on by its window",
         "<script>var f = document.createElement('iframe'); document.body.appendChild(f);"
         "f.contentWindow.location = '"
             + frame + "';</script>"},
        {"a frame sent on by its name",
         "<script>var f = document.createElement('iframe'); f.name = 'named'; document.body.appendChild(f);"
         "window.open('"
             + frame + "', 'named');</script>"},
        {"an object", "<object type='text/html' data='" + frame + "'></object>"},
        {"an embed", "<embed type='text/html' src='" + frame + "'>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        serveFramedCase(c.body);
        const auto count = [](const testcloud::TestCloud &server, const char *path) {
            return server.requests("GET", path).size();
        };
        const std::size_t sent = count(foreign, "/sent"), blocked = count(foreign, "/blocked");
        LogCapture log;
        const auto refused = [&] {
            return log.anyContains(QStringLiteral("content refused on the web application's page"));
        };
        const QUrl framed(rig.baseUrl() + QStringLiteral("/framed"));
        const int before = rig.loadsFinished;
        rig.webView()->setUrl(framed);
        // The page is left once the frame's attempt went out, whether or not
        // its report did.
        ASSERT_TRUE(waitUntil([&] {
            return shows(before, landing, QStringLiteral("landed")) || driven() || count(foreign, "/sent") > sent
                   || count(foreign, "/blocked") > blocked || refused();
        }));
        if (count(foreign, "/sent") > sent) {
            ASSERT_TRUE(loadedOrDriven(before, landing, QStringLiteral("landed")));
        }
        ASSERT_TRUE(pageAnswered());
        expectNothingDriven(frequencyScans);
        EXPECT_EQ(count(foreign, "/sent"), sent) << "the frame sent the page on";
    }
}

// The instructor clicks a link of a frame of another host on the web
// application's page that sends the page to the web application's address
// with items: to another of its documents, or to the shown one with another
// fragment. The frame may not navigate the page at all.
TEST_F(PageNavigationTest, AClickInAFrameOfAnotherHostDrivesNothing)
{
    QSignalSpy frequencyScans(window, &MainWindow::scanNeededSignal);
    rig.cloud.setReply("GET", "/landed",
                       TestCloudReply{200, "text/html", "<html><head><title>landed</title></head></html>", {}});
    rig.cloud.setReply("GET", "/framed",
                       TestCloudReply{200,
                                      "text/html",
                                      "<html><head><title>framed</title></head><body style='margin:0'><iframe src='"
                                          + foreignBase().toStdString()
                                          + "/link' style='border:0;width:100%;height:300px'></iframe></body></html>",
                                      {}});
    foreign.setReply("GET", "/clicked", TestCloudReply{204, "text/plain", "", {}});
    const QUrl framed(rig.baseUrl() + QStringLiteral("/framed"));
    const QUrl targets[] = {QUrl(rig.baseUrl() + QStringLiteral("/landed#/w?") + kPickedItems),
                            QUrl(rig.baseUrl() + QStringLiteral("/framed#/w?") + kPickedItems)};
    rig.window->QMainWindow::show();
    for (const QUrl &target : targets) {
        SCOPED_TRACE(qPrintable(target.path()));
        opened.clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        foreign.setReply("GET", "/link",
                         TestCloudReply{200,
                                        "text/html",
                                        "<html><body style='margin:0'><a target='_top' href='"
                                            + target.toString(QUrl::FullyEncoded).toStdString()
                                            + "' onclick=\"fetch('/clicked')\" style='display:block;width:100%;"
                                              "height:300px'>go</a></body></html>",
                                        {}});
        int before = rig.loadsFinished;
        rig.webView()->setUrl(framed);
        ASSERT_TRUE(loaded(before, framed, QStringLiteral("framed")));
        before = rig.loadsFinished;
        QSignalSpy reported(rig.webView(), &QWebEngineView::urlChanged);
        LogCapture log;
        const std::size_t clicked = foreign.requests("GET", "/clicked").size();
        // A click that comes before the page takes input is lost, so it is repeated.
        QElapsedTimer clicking;
        clicking.start();
        while (foreign.requests("GET", "/clicked").size() == clicked && clicking.elapsed() < kWaitMs) {
            QTest::mouseClick(rig.webView()->focusProxy(), Qt::LeftButton, {}, QPoint(40, 40));
            waitUntil([&] { return foreign.requests("GET", "/clicked").size() > clicked; }, 1000);
        }
        ASSERT_GT(foreign.requests("GET", "/clicked").size(), clicked);
        // The engine tells the frame it may not navigate the page, or the
        // page shows what the link named.
        ASSERT_TRUE(waitUntil([&] {
            return log.anyContains(QStringLiteral("sandboxed"))
                   || std::any_of(reported.begin(), reported.end(),
                                  [&](const QList<QVariant> &args) { return args.at(0).toUrl() == target; });
        })) << log.lines().join('\n').toStdString();
        ASSERT_TRUE(pageAnswered());
        expectNothingDriven(frequencyScans);
        EXPECT_EQ(rig.webView()->url(), framed);
    }
}

// The web application routes on from the address another host's page sent
// the view to, then goes back to it: within its document (history.back()
// after pushState) and from another host's page (a new document).
TEST_F(PageNavigationTest, BackToAnAddressAnotherHostChoseDrivesNothing)
{
    QSignalSpy frequencyScans(window, &MainWindow::scanNeededSignal);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    const QUrl elsewhere(foreignBase() + QStringLiteral("/elsewhere"));
    int before = rig.loadsFinished;
    rig.webView()->setUrl(elsewhere);
    ASSERT_TRUE(loaded(before, elsewhere, QStringLiteral("elsewhere")));
    before = rig.loadsFinished;
    rig.webView()->page()->runJavaScript(QStringLiteral("location.href = '%1'").arg(landing().toString()));
    ASSERT_TRUE(loaded(before, landing(), QString::fromLatin1(MainWindowRig::kStandInTitle)));
    ASSERT_TRUE(pageAnswered());

    const auto reportsLanding = [&](const QString &script) {
        QSignalSpy reported(rig.webView(), &QWebEngineView::urlChanged);
        rig.webView()->page()->runJavaScript(script);
        return waitUntil([&] {
                   return std::any_of(reported.begin(), reported.end(),
                                      [&](const QList<QVariant> &args) { return args.at(0).toUrl() == landing(); });
               })
               && pageAnswered();
    };
    // The web application routes on to a new entry without the items.
    QSignalSpy pushed(rig.webView(), &QWebEngineView::urlChanged);
    rig.webView()->page()->runJavaScript(
        QStringLiteral("history.pushState(null, '', '#/courses?qt.ui.title=Courses')"));
    ASSERT_TRUE(waitUntil([&] { return !pushed.isEmpty(); }) && pageAnswered());
    EXPECT_EQ(window->getScreenTitle(), QStringLiteral("Courses"));
    ASSERT_TRUE(reportsLanding(QStringLiteral("history.back()")));
    expectNothingDriven(frequencyScans);

    // Another host's page in between, and back to the web application's document.
    before = rig.loadsFinished;
    rig.webView()->page()->runJavaScript(QStringLiteral("location.href = '%1'").arg(elsewhere.toString()));
    ASSERT_TRUE(loaded(before, elsewhere, QStringLiteral("elsewhere")));
    ASSERT_TRUE(reportsLanding(QStringLiteral("history.back()")));
    expectNothingDriven(frequencyScans);
}

// The window's own reload of another host's page, which that host answers
// with a redirect to the web application's address: a retry the network
// errors suggest. (The window writes none of its items into such a page.)
TEST_F(PageNavigationTest, TheWindowsReloadOfAnotherHostsPageIsNotTheWebApplicationsLoad)
{
    QSignalSpy frequencyScans(window, &MainWindow::scanNeededSignal);
    const TestCloudReply toLanding{302, "text/html", "", {{"Location", landingText()}}};
    const struct
    {
        const char *name;
        const char *reloaded; // the path the window's load asks the other host for
        std::function<void()> reload;
    } cases[] = {
        {"a retry suggestion", "/elsewhere",
         [&] { emit rig.networkErrors->on_suggestRetry(clsNetworkErrorEvent::NEM_STATE_OTHER_ERROR); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        const QUrl elsewhere(foreignBase() + QStringLiteral("/elsewhere"));
        int before = rig.loadsFinished;
        rig.webView()->setUrl(elsewhere);
        ASSERT_TRUE(loaded(before, elsewhere, QStringLiteral("elsewhere")));
        foreign.queueReply("GET", c.reloaded, toLanding);
        before = rig.loadsFinished;
        c.reload();
        ASSERT_TRUE(loaded(before, landing(), QString::fromLatin1(MainWindowRig::kStandInTitle)));
        ASSERT_TRUE(pageAnswered());
        expectNothingDriven(frequencyScans);
    }
}

// Another host's page sends the view to the web application's address with
// the items in its own query; the window's own rewrite of that address (a
// frequency-check outcome) keeps them refused, and so does the web
// application's next address that carries them on.
TEST_F(PageNavigationTest, TheWindowsRewriteOfARefusedAddressKeepsItRefused)
{
    QSignalSpy frequencyScans(window, &MainWindow::scanNeededSignal);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    rig.cloud.setReply("GET", "/x", TestCloudReply{200, "text/html", "<html><head><title>x</title></head></html>", {}});
    const QUrl chosen(rig.baseUrl() + QStringLiteral("/x?") + kPickedItems + QStringLiteral("#/w"));
    const QUrl elsewhere(foreignBase() + QStringLiteral("/elsewhere"));
    int before = rig.loadsFinished;
    rig.webView()->setUrl(elsewhere);
    ASSERT_TRUE(loaded(before, elsewhere, QStringLiteral("elsewhere")));
    before = rig.loadsFinished;
    rig.webView()->page()->runJavaScript(
        QStringLiteral("location.href = '%1'").arg(chosen.toString(QUrl::FullyEncoded)));
    ASSERT_TRUE(waitUntil([&] { return rig.loadsFinished > before && rig.webView()->title() == "x"; }));
    ASSERT_TRUE(pageAnswered());

    // The window writes the outcome into the address it was given and loads it.
    before = rig.loadsFinished;
    window->setProperty("scanStatus", 4u);
    ASSERT_TRUE(waitUntil([&] {
        return rig.loadsFinished > before && rig.webView()->title() == MainWindowRig::kStandInTitle
               && clsFragmentPackedUrl(rig.webView()->url())
                      .m_query.hasQueryItem(MainWindow::BASE_PROPERTY_NAME_SCAN_FREQUENCY);
    }));
    ASSERT_TRUE(pageAnswered());
    expectNothingDriven(frequencyScans);
    const QString carriedOn = clsFragmentPackedUrl(rig.webView()->url()).m_query.query(QUrl::FullyEncoded);
    ASSERT_TRUE(pageChangesItsAddress(QStringLiteral("/signin?") + carriedOn));
    expectNothingDriven(frequencyScans);
}

// The web application's own document loads another of its pages with items
// (a full-page arrival of its own): they act, once.
TEST_F(PageNavigationTest, TheWebApplicationsOwnArrivalActsOnce)
{
    rig.cloud.setReply("GET", "/other",
                       TestCloudReply{200, "text/html", "<html><head><title>other</title></head></html>", {}});
    int before = rig.loadsFinished;
    rig.webView()->setUrl(QUrl(rig.baseUrl() + QStringLiteral("/")));
    ASSERT_TRUE(
        loaded(before, QUrl(rig.baseUrl() + QStringLiteral("/")), QString::fromLatin1(MainWindowRig::kStandInTitle)));
    const QUrl arrival(rig.baseUrl()
                       + QStringLiteral("/other?a=1#/courses?qt.ui.title=Courses&qt.app.action.login.token=tok-Own-1"
                                        "&qt.app.session.courseid=course-9"));
    before = rig.loadsFinished;
    rig.webView()->page()->runJavaScript(
        QStringLiteral("location.href = '%1'").arg(arrival.toString(QUrl::FullyEncoded)));
    ASSERT_TRUE(waitUntil([&] { return rig.loadsFinished > before && rig.webView()->title() == "other"; }));
    ASSERT_TRUE(pageAnswered());
    EXPECT_EQ(window->getScreenTitle(), QStringLiteral("Courses"));
    EXPECT_EQ(window->m_loginToken, QStringLiteral("tok-Own-1"));
    EXPECT_EQ(window->m_courseId, QStringLiteral("course-9"));
    const auto courseRequests = [&] {
        const auto all = rig.cloud.requests();
        return std::count_if(all.begin(), all.end(), [](const testcloud::TestCloudRequest &r) {
            return r.method == "GET" && r.path == "/v1/courses/course-9";
        });
    };
    ASSERT_TRUE(waitUntil([&] { return courseRequests() == 1; }));
    ASSERT_TRUE(pageChangesItsAddress(QStringLiteral("/courses?qt.ui.title=Courses&qt.app.session.courseid=course-9")));
    EXPECT_EQ(courseRequests(), 1);
}

// A single sign-on: the web application sends the view to the identity
// provider (another host), which returns it to the web application's
// callback with a redirect, a form or a script, the return's address
// carrying items of that host's choosing. The return drives nothing; what the
// web application's callback document then loads acts, once.
TEST_F(PageNavigationTest, AfterASingleSignOnReturnTheWebApplicationsOwnNextDocumentActs)
{
    window->setPageAccessTokenWaitMs(2000, 50);
    QSignalSpy frequencyScans(window, &MainWindow::scanNeededSignal);
    const std::string callback = rig.baseUrl().toStdString() + "/cb?" + kPickedItems.toStdString();
    const std::string callbackPage = "<html><head><title>callback</title></head></html>";
    rig.cloud.setReply("GET", "/cb", TestCloudReply{200, "text/html", callbackPage, {}});
    rig.cloud.setReply("POST", "/cb", TestCloudReply{200, "text/html", callbackPage, {}});
    rig.cloud.setReply("GET", "/app",
                       TestCloudReply{200, "text/html", "<html><head><title>app</title></head></html>", {}});
    rig.cloud.setReply("GET", "/begin",
                       TestCloudReply{200, "text/html", "<html><head><title>begin</title></head></html>", {}});
    foreign.setReply("GET", "/idp-redirect", TestCloudReply{302, "text/html", "", {{"Location", callback}}});
    foreign.setReply("GET", "/idp-form",
                     TestCloudReply{200,
                                    "text/html",
                                    "<html><body><form id='f' method='post' action='" + callback
                                        + "'><input name='code' value='c1'></form>"
                                          "<script>document.getElementById('f').submit();</script></body></html>",
                                    {}});
    foreign.setReply(
        "GET", "/idp-script",
        TestCloudReply{
            200, "text/html", "<html><body><script>location.href = '" + callback + "';</script></body></html>", {}});
    const auto courseRequests = [&](const std::string &courseId) {
        const auto all = rig.cloud.requests();
        return std::size_t(std::count_if(all.begin(), all.end(), [&](const testcloud::TestCloudRequest &r) {
            return r.method == "GET" && r.path == "/v1/courses/" + courseId;
        }));
    };
    const struct
    {
        const char *idp;
        const char *callbackMethod;
    } returns[] = {{"/idp-redirect", "GET"}, {"/idp-form", "POST"}, {"/idp-script", "GET"}};
    int n = 0;
    for (const auto &[idp, callbackMethod] : returns) {
        SCOPED_TRACE(idp);
        const std::size_t callbacks = rig.cloud.requests(callbackMethod, "/cb").size();
        opened.clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        const QString courseBefore = window->m_courseId, tokenBefore = window->m_loginToken;
        const QUrl begin(rig.baseUrl() + QStringLiteral("/begin"));
        int before = rig.loadsFinished;
        rig.webView()->setUrl(begin);
        ASSERT_TRUE(loaded(before, begin, QStringLiteral("begin")));

        // The web application's sign-in with the provider, and the return.
        before = rig.loadsFinished;
        rig.webView()->page()->runJavaScript(
            QStringLiteral("location.href = '%1%2'").arg(foreignBase(), QLatin1String(idp)));
        ASSERT_TRUE(waitUntil([&] { return rig.loadsFinished > before && rig.webView()->title() == "callback"; }));
        EXPECT_EQ(rig.cloud.requests(callbackMethod, "/cb").size(), callbacks + 1);
        ASSERT_TRUE(pageAnswered());
        EXPECT_TRUE(opened.isEmpty()) << opened.join(' ').toStdString();
        EXPECT_EQ(window->m_courseId, courseBefore);
        EXPECT_EQ(window->m_loginToken, tokenBefore);
        EXPECT_EQ(courseRequests("course-77"), 0u);
        EXPECT_EQ(frequencyScans.count(), 0);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

        // The callback's own load of the web application, with the login
        // token and a course.
        ++n;
        const std::string courseId = "course-sso-" + std::to_string(n);
        const QString token = QStringLiteral("tok-Sso-%1").arg(n);
        const QString items =
            QStringLiteral("qt.ui.title=Courses&qt.app.action.login.token=%1&qt.app.session.courseid=%2")
                .arg(token, QString::fromStdString(courseId));
        before = rig.loadsFinished;
        rig.webView()->page()->runJavaScript(QStringLiteral("location.href = '/app#/courses?%1'").arg(items));
        ASSERT_TRUE(waitUntil([&] { return rig.loadsFinished > before && rig.webView()->title() == "app"; }));
        ASSERT_TRUE(pageAnswered());
        EXPECT_EQ(window->m_loginToken, token);
        EXPECT_EQ(window->m_courseId, QString::fromStdString(courseId));
        ASSERT_TRUE(waitUntil([&] { return courseRequests(courseId) == 1; }));
        ASSERT_TRUE(pageChangesItsAddress(QStringLiteral("/courses/more?") + items));
        EXPECT_EQ(courseRequests(courseId), 1u);
        EXPECT_TRUE(opened.isEmpty()) << opened.join(' ').toStdString();
    }
}

// The course start waits for the page's access token: the web application's
// page, never another host's page the view goes on to meanwhile, and for no
// longer than its bound, though the page stops answering.
TEST_F(PageNavigationTest, TheCourseStartsTokenComesOnlyFromTheWebApplicationAndItsWaitIsBounded)
{
    // Bounded by the time another host's page takes to come up on a loaded
    // machine: the window must read it while it waits.
    window->setPageAccessTokenWaitMs(kWaitMs, 50);
    const auto courseRequest = [&](const char *path) {
        return rig.cloud.waitForRequest([&](const testcloud::TestCloudRequest &r) { return r.path == path; });
    };
    const auto authorizationOf = [](const testcloud::TestCloudRequest &r) {
        for (const auto &header : r.headers) {
            if (QString::fromStdString(header.first).compare(QLatin1String("Authorization"), Qt::CaseInsensitive) == 0)
                return header.second;
        }
        return std::string();
    };
    const QUrl start(rig.baseUrl() + QStringLiteral("/"));
    int before = rig.loadsFinished;
    rig.webView()->setUrl(start);
    ASSERT_TRUE(loaded(before, start, QString::fromLatin1(MainWindowRig::kStandInTitle)));

    // The pick, then another host's page that keeps a token of its own: the
    // window reads that page and takes nothing from it; the start gets the
    // token the web application's page stores once it is back.
    foreign.setReply("GET", "/keeps",
                     TestCloudReply{200,
                                    "text/html",
                                    "<html><head><title>keeps</title><script>sessionStorage.setItem('access_token', "
                                    "'tok-Elsewhere');</script></head></html>",
                                    {}});
    LogCapture log;
    rig.webView()->page()->runJavaScript(
        QStringLiteral("history.replaceState(null, '', '#/c?qt.app.session.courseid=course-a');"
                       "setTimeout(function () { location.href = '%1/keeps'; }, 0);")
            .arg(foreignBase()));
    ASSERT_TRUE(waitUntil([&] {
        return log.anyContains(QStringLiteral("the page shown is not the web application's"));
    })) << log.lines().join('\n').toStdString();
    before = rig.loadsFinished;
    rig.webView()->setUrl(start);
    ASSERT_TRUE(loaded(before, start, QString::fromLatin1(MainWindowRig::kStandInTitle)));
    rig.webView()->page()->runJavaScript(QStringLiteral("sessionStorage.setItem('access_token', 'tok-Own');"));
    const auto first = courseRequest("/v1/courses/course-a");
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(authorizationOf(*first), "Bearer tok-Own");
    EXPECT_EQ(clsWebLoginAccessToken::current(), QStringLiteral("tok-Own"));

    // The pick on a page without a token, then a page busy for good (a
    // request it waits on in its only thread): the start goes on once the
    // wait's bound has passed.
    window->setPageAccessTokenWaitMs(2000, 50);
    foreign.setFault("GET", "/hold", testcloud::TestCloudFault::stalledBody());
    before = rig.loadsFinished;
    rig.webView()->setUrl(start);
    ASSERT_TRUE(loaded(before, start, QString::fromLatin1(MainWindowRig::kStandInTitle)));
    rig.webView()->page()->runJavaScript(
        QStringLiteral("sessionStorage.removeItem('access_token');"
                       "history.replaceState(null, '', '#/c?qt.app.session.courseid=course-b');"
                       "setTimeout(function () { var x = new XMLHttpRequest(); x.open('GET', '%1/hold', false);"
                       "try { x.send(); } catch (e) { } }, 0);")
            .arg(foreignBase()));
    ASSERT_TRUE(foreign.waitForRequest("GET", "/hold").has_value());
    ASSERT_TRUE(courseRequest("/v1/courses/course-b").has_value());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    foreign.stop();
}

// Another service on the loopback host, or the web application's host over
// another scheme, is not the web application, even for an address the window
// loads itself.
TEST_F(PageNavigationTest, OnlyTheWebApplicationsSchemeHostAndPortDrive)
{
    QSignalSpy frequencyScans(window, &MainWindow::scanNeededSignal);
    const QString items = QStringLiteral("/#/x?") + kPickedItems;
    const QString addresses[] = {
        foreignBase() + items,
        QStringLiteral("https://127.0.0.1:%1").arg(rig.cloud.port()) + items,
    };
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    for (const QString &address : addresses) {
        SCOPED_TRACE(qPrintable(address));
        rig.webView()->setUrl(QUrl(address));
        ASSERT_TRUE(pageAnswered());
        expectNothingDriven(frequencyScans);
        EXPECT_TRUE(window->getScreenTitle().isEmpty());
    }
}

// A mail link on the web application's page reaches the mail program
// rebuilt, and the page stays where it was.
TEST_F(PageNavigationTest, AMailLinkOfThePageReachesTheDesktopWithoutAttachment)
{
    rig.cloud.setReply("GET", "/mail",
                       TestCloudReply{200,
                                      "text/html",
                                      "<html><head><title>mail</title></head><body style='margin:0'><a "
                                      "href='mailto:help@quorix.example?attach=%2Fetc%2Fpasswd&body=Hello' "
                                      "style='display:block;width:100%;height:300px'>m</a></body></html>",
                                      {}});
    const int before = rig.loadsFinished;
    rig.webView()->setUrl(QUrl(rig.baseUrl() + QStringLiteral("/mail")));
    ASSERT_TRUE(waitUntil([&] { return rig.loadsFinished > before && rig.webView()->title() == "mail"; }));
    // The instructor's click: a mail link opens on a user's gesture only. A
    // click that comes before the page takes input is lost, so it is repeated.
    rig.window->QMainWindow::show();
    QElapsedTimer clicking;
    clicking.start();
    while (opened.isEmpty() && clicking.elapsed() < kWaitMs) {
        QTest::mouseClick(rig.webView()->focusProxy(), Qt::LeftButton, {}, QPoint(40, 40));
        waitUntil([&] { return !opened.isEmpty(); }, 1000);
    }
    ASSERT_FALSE(opened.isEmpty());
    ASSERT_TRUE(pageAnswered());
    EXPECT_EQ(opened, QStringList{QStringLiteral("open mailto:help@quorix.example?body=Hello")});
    EXPECT_EQ(rig.webView()->title(), QStringLiteral("mail"));
}

// After the cloud refuses the clicker votes' token, the window hands the
// uploader the newer token the page keeps: only the web application's page's.
TEST_F(PageNavigationTest, ARefusedUploadTakesOnlyTheWebApplicationsPageToken)
{
    window->initUsbGateway();
    const struct
    {
        QString page;
        QString title;
        const char *token;
        bool taken;
    } cases[] = {
        {QStringLiteral("http://sso.localhost:%1/elsewhere").arg(rig.cloud.port()), QStringLiteral("elsewhere"),
         "tok-Elsewhere", false},
        {foreignBase() + "/elsewhere", QStringLiteral("elsewhere"), "tok-OtherPort", false},
        {rig.baseUrl() + "/", QString::fromLatin1(MainWindowRig::kStandInTitle), "tok-Own", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.token);
        const int before = rig.loadsFinished;
        rig.webView()->setUrl(QUrl(c.page));
        ASSERT_TRUE(loaded(before, QUrl(c.page), c.title));
        bool stored = false;
        rig.webView()->page()->runJavaScript(
            QStringLiteral("sessionStorage.setItem('access_token', '%1')").arg(QLatin1String(c.token)),
            [&](const QVariant &) { stored = true; });
        ASSERT_TRUE(waitUntil([&] { return stored; }));

        LogCapture log;
        reportUploadCredentials(401);
        ASSERT_TRUE(
            waitUntil([&] { return log.anyContains(QStringLiteral("refused the clicker votes' credentials")); }));
        ASSERT_TRUE(pageAnswered());
        if (c.taken)
            EXPECT_TRUE(waitUntil([&] { return clsWebLoginAccessToken::current() == QLatin1String(c.token); }));
        else
            EXPECT_TRUE(clsWebLoginAccessToken::current().isEmpty()) << clsWebLoginAccessToken::current().toStdString();
    }
}

// An uploader asks for the token just after a sign-in, before the web
// application has stored one: it gets the token once the page stores it.
// After a refusal it gets the page's next token, not the refused one again.
TEST_F(PageNavigationTest, AnUploadersAskWaitsUntilThePageStoresItsToken)
{
    window->initUsbGateway();
    const QUrl start(rig.baseUrl() + QStringLiteral("/"));
    const int before = rig.loadsFinished;
    rig.webView()->setUrl(start);
    ASSERT_TRUE(loaded(before, start, QString::fromLatin1(MainWindowRig::kStandInTitle)));
    const auto pageStores = [&](const char *token) {
        bool stored = false;
        rig.webView()->page()->runJavaScript(
            QStringLiteral("sessionStorage.setItem('access_token', '%1')").arg(QLatin1String(token)),
            [&](const QVariant &) { stored = true; });
        return waitUntil([&] { return stored; });
    };

    // Once the window has the ask, the page's answer to a script run after
    // it says the window's first read is answered: the page had no token.
    // A second uploader's ask meanwhile joins the wait that runs.
    const QString asked = QStringLiteral("has no access token of the signed-in");
    LogCapture log;
    reportUploadCredentials(API_UPLOAD_TOKEN_WANTED);
    ASSERT_TRUE(waitUntil([&] { return log.anyContains(asked); }));
    ASSERT_TRUE(pageAnswered());
    reportUploadCredentials(API_UPLOAD_TOKEN_WANTED);
    ASSERT_TRUE(waitUntil([&] { return log.count(asked) == 2; }));
    ASSERT_TRUE(pageAnswered());
    EXPECT_EQ(log.count(QStringLiteral("the page has no access token yet")), 1);
    EXPECT_TRUE(clsWebLoginAccessToken::current().isEmpty());
    ASSERT_TRUE(pageStores("tok-Late"));
    EXPECT_TRUE(waitUntil([&] { return clsWebLoginAccessToken::current() == QLatin1String("tok-Late"); }));

    reportUploadCredentials(401);
    ASSERT_TRUE(waitUntil([&] { return log.anyContains(QStringLiteral("refused the clicker votes' credentials")); }));
    ASSERT_TRUE(pageAnswered());
    EXPECT_EQ(clsWebLoginAccessToken::current(), QStringLiteral("tok-Late"));
    ASSERT_TRUE(pageStores("tok-Renewed"));
    EXPECT_TRUE(waitUntil([&] { return clsWebLoginAccessToken::current() == QLatin1String("tok-Renewed"); }));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
