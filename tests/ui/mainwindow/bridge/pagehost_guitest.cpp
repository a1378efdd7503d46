// What a page's own script can make the window do by rewriting its address
// (history.replaceState, as any page may): which remembered addresses reach
// the desktop, and which hosts' items are acted on at all.

#include "ui/mainwindow/MainWindowRig.h"

#include "support/LogCapture.h"
#include "support/UpdateOfferRecorders.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QWebEnginePage>

#include <algorithm>

namespace {

// Every scheme a case names goes to the recorder, so a refused link would
// show as opened rather than reach a real handler.
const char *const kRecordedSchemes[] = {"http", "https", "mailto", "file", "vell2", "smb", "javascript", "ssh"};

class PageHostTest : public MainWindowRigTest
{
protected:
    void SetUp() override
    {
        MainWindowRigTest::SetUp();
        if (HasFatalFailure())
            return;
        window = rig.window.get();
        window->initWebEngineView();
        // Nothing of the window's own is written back into the pages.
        window->m_displayInfoSent = window->m_baseIndicatorSent = window->m_baseUrlSent = true;
        rig.cloud.setReply("GET", "/start",
                           {200, "text/html", "<html><head><title>start</title></head><body></body></html>", {}});
        for (const char *scheme : kRecordedSchemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &browser, "openUrl");
    }
    void TearDown() override
    {
        for (const char *scheme : kRecordedSchemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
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

    MainWindow *window = nullptr;
    QStringList opened;
    UpdateOfferUrlRecorder browser{&opened};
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

} // namespace
