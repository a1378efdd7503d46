// Links that the web modals' pages ask the desktop to open, and where a page
// already shown may navigate by itself.

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QWebEngineView>

#include <memory>

#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloud.h"
#include "ui/events/WebModalSupport.h"
#include "ui/events/eventSurveyModal.h"
#include "ui/events/eventsQrModal.h"
#include "ui/groups/groupsModal.h"
#include "util/WebLinkPolicyPage.h"

namespace {

class WebModalLinkSink : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void openUrl(const QUrl &url) { opened.append(url); }
};

} // namespace

TEST(WebModalLinks, OnlyWebAndMailLinksReachTheDesktop)
{
    const struct
    {
        const char *value; // as the page sends it, percent-encoded
        bool opened;
    } cases[] = {
        {"https%3A%2F%2Fhelp.example.org%2Fa", true},
        {"http%3A%2F%2Fhelp.example.org%2F", true},
        {"mailto%3Asupport%40example.org", true},
        {"file%3A%2F%2F%2Fetc%2Fpasswd", false},
        {"ssh%3A%2F%2Fhost.example.org", false},
        {"javascript%3Aalert(1)", false},
        {"%2Fetc%2Fpasswd", false},
        {"https%3A%2F%2F%2Fno-host", false},
    };
    WebModalLinkSink sink;
    const char *schemes[] = {"https", "http", "mailto", "file", "ssh", "javascript"};
    for (const char *scheme : schemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &sink, "openUrl");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        sink.opened.clear();
        WebModalSupport::openLaunchUrlValue(QString::fromLatin1(c.value));
        EXPECT_EQ(sink.opened.size(), c.opened ? 1 : 0);
    }
    for (const char *scheme : schemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

namespace {

const char kNavigationRefused[] = "Navigation refused, not a web or mail link";
const char kWindowRefused[] = "New window refused";

// One of the web modals showing a page of the test cloud's origin whose only
// content is a link filling the view, which the test clicks as a user would.
// Each page gets a modal of its own: the end of a refused navigation may
// still be under way in the one before and would cut the next page's load.
class WebModalPageNavigation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cloud.start()) << cloud.lastError();
        cloud.setReply("GET", "/next", {200, "text/html", "<html><head><title>next page</title></head></html>", {}});
        for (const char *scheme : kSchemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &sink, "openUrl");
    }
    void TearDown() override
    {
        for (const char *scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    QString origin() const { return QString::fromStdString(cloud.baseUrl()) + QStringLiteral("/start"); }

    // Shows a new modal with a page whose link (with `attributes` after its
    // address) covers the view.
    void showLinkPage(const QString &href, const QString &attributes = QString())
    {
        modal = std::make_unique<eventsQrModal>();
        modal->show();
        QWebEngineView *view = modal->webView();
        QSignalSpy loaded(view, &QWebEngineView::loadFinished);
        view->setHtml(QStringLiteral("<html><body style='margin:0'><a href='%1' %2 style='display:block;"
                                     "width:100%;height:300px'>go</a></body></html>")
                          .arg(href, attributes),
                      QUrl(origin()));
        ASSERT_TRUE(waitUntil([&] { return !loaded.isEmpty(); }));
        ASSERT_TRUE(loaded.first().first().toBool());
    }

    // Clicks the link until `done` holds: a click that comes before the page
    // takes input is lost, so it is repeated.
    bool clickUntil(const std::function<bool()> &done)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < kWaitMs) {
            QTest::mouseClick(modal->webView()->focusProxy(), Qt::LeftButton, {}, QPoint(40, 40));
            if (waitUntil(done, 1000))
                return true;
        }
        return false;
    }

    static constexpr const char *kSchemes[] = {"https", "http", "mailto", "file", "quorixtest"};
    testcloud::TestCloud cloud;
    WebModalLinkSink sink;
    std::unique_ptr<eventsQrModal> modal;
};

} // namespace

TEST_F(WebModalPageNavigation, EveryWebModalHoldsItsPageToTheLinkPolicy)
{
    eventsQrModal qr;
    eventSurveyModal survey;
    groupsModal groups;
    for (QWebEngineView *view : {qr.webView(), survey.webView(), groups.webView()})
        EXPECT_NE(qobject_cast<WebLinkPolicyPage *>(view->page()), nullptr);
}

TEST_F(WebModalPageNavigation, LinksToLocalFilesAndOtherProgramsAreRefused)
{
    const struct
    {
        const char *name;
        const char *href;
        const char *attributes;
        const char *refusal; // the warning that says it was refused
    } rows[] = {
        {"local file", "file:///etc/hostname", "", kNavigationRefused},
        {"another program's scheme", "quorixtest:payload", "", kNavigationRefused},
        {"script navigation to a local file", "javascript:location=\"file:///etc/hostname\"", "", kNavigationRefused},
        {"new window to another program", "quorixtest:window", "target='_blank'", kWindowRefused},
        {"new window to a web page", "https://help.example.org/", "target='_blank'", kWindowRefused},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        showLinkPage(QString::fromLatin1(row.href), QString::fromLatin1(row.attributes));
        LogCapture log(LogCapture::Warnings);
        ASSERT_TRUE(clickUntil([&] { return log.anyContains(QString::fromLatin1(row.refusal)); }));
        // The refusal is what WebEngine acts on: nothing opened, nothing loaded.
        QCoreApplication::processEvents();
        EXPECT_TRUE(sink.opened.isEmpty()) << sink.opened.value(0).toString().toStdString();
        EXPECT_EQ(modal->webView()->url(), QUrl(origin()));
    }
}

TEST_F(WebModalPageNavigation, WebPagesLoadInPlaceAndMailLinksGoToTheDesktop)
{
    const QUrl next(QString::fromStdString(cloud.baseUrl()) + QStringLiteral("/next"));
    showLinkPage(next.toString());
    ASSERT_TRUE(clickUntil([&] { return modal->webView()->title() == QStringLiteral("next page"); }));
    EXPECT_EQ(modal->webView()->url(), next);
    EXPECT_TRUE(sink.opened.isEmpty());

    showLinkPage(QStringLiteral("mailto:support@example.org"));
    ASSERT_TRUE(clickUntil([&] { return !sink.opened.isEmpty(); }));
    for (const QUrl &url : sink.opened)
        EXPECT_EQ(url, QUrl(QStringLiteral("mailto:support@example.org")));

    // The mail program gets the addresses and the plain fields, no file to attach.
    sink.opened.clear();
    showLinkPage(QStringLiteral("mailto:support@example.org?attach=/etc/passwd&subject=Hi&bcc=x@example.org"));
    ASSERT_TRUE(clickUntil([&] { return !sink.opened.isEmpty(); }));
    for (const QUrl &url : sink.opened)
        EXPECT_EQ(url, QUrl(QStringLiteral("mailto:support@example.org?subject=Hi&bcc=x@example.org")));
}

#include "webmodallinks_guitest.moc"
