// What the window writes about the base and the display goes only into the
// web application's documents: while the view shows a page of another host
// (a school's sign-in page, a link the web application offered), a frequency
// check's outcome or a queued writer puts nothing into that page's address and
// loads nothing over it, and the web application's next page still gets its
// items.

#include "ui/mainwindow/MainWindowRig.h"

#include "api/clsFragmentPackedUrl.h"

#include "support/LogCapture.h"

#include <QTimer>
#include <QUrlQuery>

#include <functional>

namespace {

using ForeignPageBaseTest = MainWindowRigTest;

QUrlQuery foreignPageBaseItems(const QUrl &url)
{
    return clsFragmentPackedUrl(url).m_query;
}

} // namespace

TEST_F(ForeignPageBaseTest, NothingOfTheBaseGoesIntoAnotherHostsPage)
{
    MainWindow *window = rig.window.get();
    window->initWebEngineView();
    rig.cloud.setReply("GET", "/start",
                       {200, "text/html", "<html><head><title>start</title></head><body></body></html>", {}});
    const auto show = [&](const QUrl &url, const QString &title) {
        const int before = rig.loadsFinished;
        rig.webView()->setUrl(url);
        return waitUntil([&] { return rig.loadsFinished > before && rig.webView()->title() == title; });
    };
    // Whatever a step queued has run by the time this returns.
    const auto settled = [] {
        bool ran = false;
        QTimer::singleShot(0, [&] { ran = true; });
        return waitUntil([&] { return ran; });
    };
    // The cloud's plain page under another host name (Chromium takes any name
    // below "localhost" for the loopback host, where the cloud listens).
    const QUrl elsewhere(QStringLiteral("http://school.localhost:%1/start").arg(rig.cloud.port()));
    ASSERT_TRUE(show(elsewhere, QStringLiteral("start")));
    ASSERT_EQ(window->m_lastUrl.toString(), elsewhere.toString());
    const struct
    {
        const char *what;
        std::function<void()> step;
    } cases[] = {
        // As the state machine reports the check's outcome.
        {"the frequencies are free", [&] { window->setProperty("scanStatus", 4u); }},
        {"a frequency is busy", [&] { window->setProperty("scanStatus", 5u); }},
        // As a report of the web application's page queues it.
        {"the queued writer of the base and display items", [&] { window->setUsbBaseIndicatorAndDisplayResolution(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const int loadsBefore = rig.loadsFinished;
        LogCapture log;
        c.step();
        ASSERT_TRUE(settled());
        EXPECT_EQ(rig.webView()->url().toString(), elsewhere.toString()) << "items written into the page";
        EXPECT_FALSE(log.anyContains(QStringLiteral("ui->webEngineView->setUrl("))) << "loaded over the page";
        EXPECT_EQ(rig.loadsFinished, loadsBefore);
    }

    // The web application's next page gets the display and base items.
    ASSERT_TRUE(
        show(QUrl(rig.baseUrl() + QStringLiteral("/#/courses?qt.ui.title=Courses")), MainWindowRig::kStandInTitle));
    EXPECT_TRUE(waitUntil([&] {
        const QUrlQuery written = foreignPageBaseItems(window->m_lastUrl);
        return written.hasQueryItem(MainWindow::APP_PROPERTY_VERSION)
               && written.queryItemValue(MainWindow::BASE_PROPERTY_NAME_CONNECTED)
                      == MainWindow::BASE_PROPERTY_NAME_NOT_CONNECTED_VALUE;
    })) << window->m_lastUrl.toString().toStdString();
}
