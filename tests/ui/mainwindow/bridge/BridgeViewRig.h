#pragma once

// A real window with its web view set up for the bridge cases.

#include "ui/mainwindow/MainWindowRig.h"

#include "support/UpdateOfferRecorders.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// What the engine hands the desktop for a recorded scheme is recorded in
// `opened` rather than reaching a real handler. `foreign` stands for another
// host on another port of the loopback host; the cases that need it start it.
class BridgeViewRigTest : public MainWindowRigTest
{
protected:
    explicit BridgeViewRigTest(std::vector<const char *> recordedSchemes = {"http", "https"})
        : m_recordedSchemes(std::move(recordedSchemes))
    {
    }

    void SetUp() override
    {
        MainWindowRigTest::SetUp();
        if (HasFatalFailure())
            return;
        window = rig.window.get();
        window->initWebEngineView();
        for (const char *scheme : m_recordedSchemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &browser, "openUrl");
    }
    void TearDown() override
    {
        for (const char *scheme : m_recordedSchemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        foreign.stop();
    }

    // Nothing of the window's own is written back into the pages.
    void holdWriters() { window->m_displayInfoSent = window->m_baseIndicatorSent = window->m_baseUrlSent = true; }

    // The page has answered once more, so the window's handler, and what it
    // queued, have run for what the view reported before.
    bool pageAnswered()
    {
        bool answered = false;
        QTimer::singleShot(0, rig.webView(), [&] {
            rig.webView()->page()->runJavaScript(QStringLiteral("0"), [&](const QVariant &) { answered = true; });
        });
        return waitUntil([&] { return answered; });
    }

    // The instructor's click at the top left of the view, repeated until
    // `arrived` (a click that comes before the page takes input is lost).
    bool clickUntil(const std::function<bool()> &arrived)
    {
        rig.window->QMainWindow::show();
        QElapsedTimer clicking;
        clicking.start();
        while (!arrived() && clicking.elapsed() < kWaitMs) {
            QTest::mouseClick(rig.webView()->focusProxy(), Qt::LeftButton, {}, QPoint(40, 40));
            waitUntil(arrived, 1000);
        }
        return arrived();
    }

    // The web application's "/landed" document, and the other host's "/frame"
    // page, whose script tries to send the top page to `landing`: it then asks
    // the other host for "/sent", or for "/blocked" when the attempt threw.
    void serveFrameSendingTopTo(const QUrl &landing)
    {
        rig.cloud.setReply(
            "GET", "/landed",
            testcloud::TestCloudReply{200, "text/html", "<html><head><title>landed</title></head></html>", {}});
        foreign.setReply("GET", "/frame",
                         testcloud::TestCloudReply{200,
                                                   "text/html",
                                                   "<html><body><script>var path = '/sent';"
                                                   "try { top.location.replace('"
                                                       + landing.toString(QUrl::FullyEncoded).toStdString()
                                                       + "'); } catch (e) { path = '/blocked'; }"
                                                         "fetch(path, { cache: 'no-store' });</script></body></html>",
                                                   {}});
        for (const char *path : {"/sent", "/blocked"})
            foreign.setReply("GET", path, testcloud::TestCloudReply{204, "text/plain", "", {}});
    }

    MainWindow *window = nullptr;
    QStringList opened;
    UpdateOfferUrlRecorder browser{&opened};
    testcloud::TestCloud foreign;

private:
    std::vector<const char *> m_recordedSchemes;
};

// The same with the window's writers held and the other host serving.
class ForeignPageRigTest : public BridgeViewRigTest
{
protected:
    using BridgeViewRigTest::BridgeViewRigTest;

    void SetUp() override
    {
        BridgeViewRigTest::SetUp();
        if (HasFatalFailure())
            return;
        holdWriters();
        ASSERT_TRUE(foreign.start()) << foreign.lastError();
    }

    std::string foreignBase() const { return foreign.baseUrl(); }

    // The view is sent to `url` and loads a page titled `title` (and, when
    // `staysThere`, is still at `url`: nothing moved it on as it loaded).
    bool show(const QUrl &url, const QString &title, bool staysThere = false)
    {
        const int before = rig.loadsFinished;
        rig.webView()->setUrl(url);
        return waitUntil([&] {
            return rig.loadsFinished > before && (!staysThere || rig.webView()->url() == url)
                   && rig.webView()->title() == title;
        });
    }

    // The web application's own script runs `script`; true once the view
    // has reported `reported` and the window has handled it.
    bool ownScriptReports(const QString &script, const QUrl &reported)
    {
        QSignalSpy reports(rig.webView(), &QWebEngineView::urlChanged);
        rig.webView()->page()->runJavaScript(script);
        return reportedOf(reports, reported) && pageAnswered();
    }
    bool reportedOf(const QSignalSpy &reports, const QUrl &reported)
    {
        return waitUntil([&] {
            return std::any_of(reports.begin(), reports.end(),
                               [&](const QList<QVariant> &args) { return args.at(0).toUrl() == reported; });
        });
    }
    // The window's asks of the cloud for the course `courseId`.
    std::size_t courseRequests(const std::string &courseId) const
    {
        const auto all = rig.cloud.requests();
        return std::size_t(std::count_if(all.begin(), all.end(), [&](const testcloud::TestCloudRequest &r) {
            return r.method == "GET" && r.path == "/v1/courses/" + courseId;
        }));
    }
};
