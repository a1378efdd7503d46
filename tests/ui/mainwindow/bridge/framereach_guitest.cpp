// How far a frame of another host on the web application's page reaches:
// however the page made it and sent it on, the frame is sandboxed before its
// document arrives, so it cannot send the page away; without a click inside
// it, it writes nothing to the desktop's clipboard and raises no save dialog,
// while the web application's own documents keep both.

#include "ui/mainwindow/bridge/BridgeViewRig.h"

#include "support/LogCapture.h"
#include "support/UpdateOfferRecorders.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEngineProfile>

#include <functional>
#include <string>

namespace {

using testcloud::TestCloudReply;

// What a frame of another host puts into the web application's address.
const std::string kFrameReachItems = "qt.ui.title=Courses&qt.app.action.login.token=tok-Framed-4242"
                                     "&qt.app.session.courseid=course-77"
                                     "&qt.app.action.launchurl=https%253A%252F%252Fsomewhere.example%252F";

class FrameReachTest : public ForeignPageRigTest
{
protected:
    QString foreignBase() const { return QString::fromStdString(foreign.baseUrl()); }
    std::string foreignText(const char *path) const { return foreign.baseUrl() + path; }
    QUrl framed() const { return QUrl(rig.baseUrl() + QStringLiteral("/framed")); }

    // The web application's "/framed" page, made of `body`, is loaded.
    bool showFramed(const std::string &body)
    {
        rig.cloud.setReply(
            "GET", "/framed",
            TestCloudReply{200,
                           "text/html",
                           "<html><head><title>framed</title></head><body style='margin:0'>" + body + "</body></html>",
                           {}});
        const int before = rig.loadsFinished;
        rig.webView()->setUrl(framed());
        return waitUntil([&] { return rig.loadsFinished > before && rig.webView()->title() == "framed"; });
    }

    std::size_t count(const testcloud::TestCloud &server, const char *path) const
    {
        return server.requests("GET", path).size();
    }
};

// The web application's page makes a frame and sends it to another host's
// page in the same task, or keeps one a frameset holds; that page tries to
// send the web application's page to its address with items. The frame is
// sandboxed before its document arrives (its attempt throws), or taken out.
TEST_F(FrameReachTest, AFrameSentOnAsItIsMadeIsSandboxedBeforeItsDocumentArrives)
{
    const QUrl landing(rig.baseUrl() + QStringLiteral("/landed#/w?") + QString::fromStdString(kFrameReachItems));
    serveFrameSendingTopTo(landing);
    const std::string frame = foreignText("/frame");
    const std::string sendsOn = "f.contentWindow.location = '" + frame + "';";
    const struct
    {
        const char *name;
        std::string body; // the web application's markup and script, or its frameset
    } cases[] = {
        {"a frame made by createElementNS, sent on by its window",
         "<script>var f = document.createElementNS('http://www.w3.org/1999/xhtml', 'iframe');"
         "document.body.appendChild(f);"
             + sendsOn + "</script>"},
        {"a named frame of markup the script sets, sent on by its name",
         "<div id='d'></div><script>document.getElementById('d').innerHTML = \"<iframe name='n'></iframe>\";"
         "window.open('"
             + frame + "', 'n');</script>"},
        {"a named frame of markup the script sets, sent on through the page's window",
         "<div id='d'></div><script>document.getElementById('d').innerHTML = \"<iframe name='n'></iframe>\";"
         "window.n.location = '"
             + frame + "';</script>"},
        {"a frame of markup the script sets, sent on by its window",
         "<div id='d'></div><script>var d = document.getElementById('d'); d.innerHTML = '<iframe></iframe>';"
         "var f = d.firstChild;"
             + sendsOn + "</script>"},
        {"an imported frame, sent on by its window",
         "<script>var parsed = new DOMParser().parseFromString('<iframe></iframe>', 'text/html');"
         "var f = document.importNode(parsed.body.firstChild, true); document.body.appendChild(f);"
             + sendsOn + "</script>"},
        {"a frame cloned from a template, sent on by its window",
         "<template id='t'><iframe></iframe></template><script>"
         "document.body.appendChild(document.getElementById('t').content.cloneNode(true));"
         "var f = document.body.lastElementChild;"
             + sendsOn + "</script>"},
        {"a frame whose sandbox the script removes, sent on by its window",
         "<iframe id='s'></iframe><script>var f = document.getElementById('s'); f.removeAttribute('sandbox');" + sendsOn
             + "</script>"},
        {"a frame whose sandbox the script empties of its flags, sent on through the page's frames",
         "<iframe id='s'></iframe><script>var f = document.getElementById('s');"
         "f.sandbox.value = 'allow-scripts allow-same-origin allow-top-navigation';"
         "frames[0].location = '"
             + frame + "';</script>"},
        {"a frame whose sandbox attribute the script takes off the map, sent on by its window",
         "<iframe id='s'></iframe><script>var f = document.getElementById('s');"
         "f.attributes.removeNamedItem('sandbox');"
             + sendsOn + "</script>"},
        {"a frame in a shadow root, sent on by its window",
         "<div id='h'></div><script>var root = document.getElementById('h').attachShadow({ mode: 'open' });"
         "root.innerHTML = '<iframe></iframe>'; var f = root.firstChild;"
             + sendsOn + "</script>"},
        {"a named frame in a shadow root, sent on by a link of the root",
         "<div id='h'></div><script>var root = document.getElementById('h').attachShadow({ mode: 'open' });"
         "root.innerHTML = \"<iframe name='sn'></iframe><a target='sn' href='"
             + frame + "'>go</a>\"; root.querySelector('a').click();</script>"},
        {"a frame of a frameset", "<frameset><frame src='" + frame + "'></frameset>"},
        {"a frame element the script adds", "<script>var f = document.createElement('frame'); f.src = '" + frame
                                                + "'; document.body.appendChild(f);</script>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        const std::size_t sent = count(foreign, "/sent"), blocked = count(foreign, "/blocked");
        LogCapture log;
        const auto refused = [&] {
            return log.anyContains(QStringLiteral("content refused on the web application's page"));
        };
        const bool frameset = c.body.rfind("<frameset", 0) == 0;
        rig.cloud.setReply("GET", "/framed",
                           TestCloudReply{200,
                                          "text/html",
                                          "<html><head><title>framed</title></head>"
                                              + (frameset ? c.body : "<body>" + c.body + "</body>") + "</html>",
                                          {}});
        rig.webView()->setUrl(framed());
        // The frame's attempt went out, whether or not its report did, or
        // the frame was taken out.
        ASSERT_TRUE(waitUntil([&] {
            return count(foreign, "/sent") > sent || count(foreign, "/blocked") > blocked || refused()
                   || (rig.webView()->url() == landing);
        })) << log.lines().join('\n').toStdString();
        ASSERT_TRUE(pageAnswered());
        EXPECT_EQ(count(foreign, "/sent"), sent) << "the frame sent the page on";
        EXPECT_EQ(rig.webView()->url(), framed());
        EXPECT_TRUE(window->m_loginToken.isEmpty());
        EXPECT_TRUE(window->m_courseId.isEmpty());
        EXPECT_TRUE(opened.isEmpty()) << opened.join(' ').toStdString();
    }
}

// A frame of another host copies a text at once, and another on the
// instructor's click inside it: only the click's copy reaches the desktop's
// clipboard, however the frame's script copied the first.
TEST_F(FrameReachTest, AFrameOfAnotherHostWritesTheClipboardOnlyOnAClickInsideIt)
{
    const std::string copySelection = "function (text) { var p = document.createElement('p'); p.textContent = text;"
                                      "document.body.appendChild(p); getSelection().selectAllChildren(p);"
                                      "document.execCommand('copy'); }";
    const struct
    {
        const char *name;
        std::string copies; // a script function that copies `text`
    } cases[] = {
        {"its selection", copySelection},
        {"what its copy handler sets",
         "function (text) { var set = function (e) { e.clipboardData.setData('text/plain', text);"
         "e.preventDefault(); }; document.addEventListener('copy', set); document.execCommand('copy');"
         "document.removeEventListener('copy', set); }"},
        {"the selection of a blank frame it writes into",
         "function (text) { var f = document.createElement('iframe');"
         "f.style.cssText = 'position:absolute;left:400px;top:200px;width:40px;height:40px';"
         "document.body.appendChild(f); var d = f.contentDocument; d.open(); d.write('<p>' + text + '</p>');"
         "d.close(); d.getSelection().selectAllChildren(d.body); d.execCommand('copy'); }"},
    };
    foreign.setReply("GET", "/copied", TestCloudReply{204, "text/plain", "", {}});
    foreign.setReply("GET", "/clicked", TestCloudReply{204, "text/plain", "", {}});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        foreign.setReply("GET", "/copier",
                         TestCloudReply{200,
                                        "text/html",
                                        "<html><body style='margin:0;height:300px'><script>(" + c.copies
                                            + ")('picked unasked'); fetch('/copied', { cache: 'no-store' });"
                                              "document.addEventListener('click', function () { ("
                                            + copySelection
                                            + ")('picked on a click'); fetch('/clicked', { cache: 'no-store' });"
                                              "});</script></body></html>",
                                        {}});
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QStringList written;
        const QMetaObject::Connection watch =
            QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, rig.webView(),
                             [&] { written << QGuiApplication::clipboard()->text(); });
        const std::size_t copied = count(foreign, "/copied"), clicked = count(foreign, "/clicked");
        ASSERT_TRUE(showFramed("<iframe src='" + foreignText("/copier")
                               + "' style='border:0;width:100%;height:300px'></iframe>"));
        ASSERT_TRUE(waitUntil([&] { return count(foreign, "/copied") > copied; }));
        // The click's copy comes after the first one, from the same frame.
        ASSERT_TRUE(clickUntil([&] { return count(foreign, "/clicked") > clicked; }));
        ASSERT_TRUE(waitUntil([&] { return written.contains(QStringLiteral("picked on a click")); }))
            << written.join('|').toStdString();
        QObject::disconnect(watch);
        EXPECT_FALSE(written.contains(QStringLiteral("picked unasked"))) << written.join('|').toStdString();
        EXPECT_EQ(written.first().toStdString(), "picked on a click") << written.join('|').toStdString();
    }
}

// The web application's page copies as it loads, and a frame of its own as
// the page asks it to, without a click. The frame is asked once the page has
// loaded: the web engine can lose a frame's copy made while its document
// still arrives, and every later one of that document, whoever allows it.
TEST_F(FrameReachTest, TheWebApplicationsOwnDocumentsWriteTheClipboardWithoutAClick)
{
    const std::string copies = "getSelection().selectAllChildren(document.getElementById('t'));"
                               "document.execCommand('copy');";
    rig.cloud.setReply("GET", "/owncopier",
                       TestCloudReply{200,
                                      "text/html",
                                      "<html><body><p id='t'>own frame's</p><script>"
                                      "addEventListener('message', function () {"
                                          + copies + "});</script></body></html>",
                                      {}});
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    ASSERT_TRUE(showFramed("<p id='t'>own page's</p><script>" + copies + "</script>"));
    EXPECT_TRUE(waitUntil([&] { return QGuiApplication::clipboard()->text() == QStringLiteral("own page's"); }))
        << QGuiApplication::clipboard()->text().toStdString();
    ASSERT_TRUE(showFramed("<iframe src='/owncopier'></iframe>"));
    rig.webView()->page()->runJavaScript(QStringLiteral("frames[0].postMessage('copy', '*')"));
    EXPECT_TRUE(waitUntil([&] { return QGuiApplication::clipboard()->text() == QStringLiteral("own frame's"); }))
        << QGuiApplication::clipboard()->text().toStdString();
}

// A frame of another host starts a download at once: no save dialog comes
// up. The web application's page then starts one of its own: its save dialog
// comes up and names the page's origin.
TEST_F(FrameReachTest, AFrameOfAnotherHostRaisesNoSaveDialogTheWebApplicationsPageDoes)
{
    const std::string download = "var a = document.createElement('a'); a.href = '/file.txt'; a.download = 'f.txt';"
                                 "document.body.appendChild(a); a.click();";
    const TestCloudReply file{200, "text/plain", "contents", {{"Content-Disposition", "attachment; filename=f.txt"}}};
    foreign.setReply("GET", "/file.txt", file);
    rig.cloud.setReply("GET", "/file.txt", file);
    foreign.setReply("GET", "/tried", TestCloudReply{204, "text/plain", "", {}});
    foreign.setReply("GET", "/downloader",
                     TestCloudReply{200,
                                    "text/html",
                                    "<html><body><script>" + download
                                        + "fetch('/tried', { cache: 'no-store' });</script></body></html>",
                                    {}});
    // Each save dialog is cancelled as it comes up (it runs its own loop).
    QStringList dialogs;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            dialogs << dialog->windowTitle();
            dialog->reject();
        }
    });
    closer.start(20);
    QSignalSpy requested(rig.webView()->page()->profile(), &QWebEngineProfile::downloadRequested);
    ASSERT_TRUE(showFramed("<iframe src='" + foreignText("/downloader") + "'></iframe>"));
    ASSERT_TRUE(waitUntil([&] { return count(foreign, "/tried") > 0; }));
    ASSERT_TRUE(pageAnswered());

    rig.webView()->page()->runJavaScript(QString::fromStdString(download));
    ASSERT_TRUE(waitUntil([&] { return !dialogs.isEmpty(); }));
    ASSERT_TRUE(pageAnswered());
    EXPECT_EQ(dialogs.join('|').toStdString(), "Save a file from " + rig.cloud.baseUrl());
    EXPECT_EQ(requested.count(), 1);
    EXPECT_EQ(count(foreign, "/file.txt"), 0u);
}

} // namespace
