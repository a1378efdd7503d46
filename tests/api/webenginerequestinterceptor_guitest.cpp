/*
 * Checks request logging at two levels: the text built for a single request, then a real page load
 * from a local test server through a profile that carries the interceptor. The page pulls in an
 * image, so one load yields two requests. Secret query values must reach the server intact yet be
 * blank in the captured log.
 */
#include "api/clsWebEngineRequestInterceptor.h"

#include "support/LogCapture.h"
#include "support/testcloud/TestCloud.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineProfile>

namespace {

constexpr int kLoadWaitMs = 60000; // a generous ceiling for a loaded machine, not a timing check

} // namespace

TEST(WebEngineRequestInterceptor, DescribesRequestsWithTheUrlScrubbed)
{
    // The password is dropped but the user name and its colon stay; token keeps its key with an
    // empty value, and course=7 is untouched.
    EXPECT_EQ(
        clsWebEngineRequestInterceptor::describeRequest(
            1, "GET", QUrl(QStringLiteral("https://ann:pw@web.quorix.example/launch?token=T0K&course=7"))),
        QStringLiteral("info navtype: 1 method: GET url: https://ann:@web.quorix.example/launch?token=&course=7"));
}

TEST(WebEngineRequestInterceptor, LogsEachRequestOfItsProfileAndChangesNothing)
{
    testcloud::TestCloud cloud;
    ASSERT_TRUE(cloud.start()) << cloud.lastError();
    cloud.addRoute("GET", "/page", [](const testcloud::TestCloudRequest &) {
        return testcloud::TestCloudReply{
            200, "text/html", "<html><body><img src=\"/pixel?X-Amz-Signature=SIGVALUE&Expires=60\"></body></html>", {}};
    });
    cloud.addRoute("GET", "/pixel", [](const testcloud::TestCloudRequest &) {
        return testcloud::TestCloudReply{200, "text/plain", "", {}};
    });

    LogCapture log;
    clsWebEngineRequestInterceptor interceptor; // outlives the profile that uses it
    QWebEngineProfile profile;                  // off the record
    profile.setUrlRequestInterceptor(&interceptor);
    // Declared after the profile so it is destroyed first, as Qt requires of a page.
    QWebEnginePage page(&profile);
    // Spying starts before the load, so the signal cannot be missed.
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);

    const QString base = QString::fromStdString(cloud.baseUrl());
    page.load(QUrl(base + QStringLiteral("/page?token=TOKENVALUE&course=7")));
    ASSERT_TRUE(loaded.wait(kLoadWaitMs));
    EXPECT_TRUE(loaded.first().first().toBool()) << "the request went through";
    ASSERT_TRUE(cloud.waitForRequest("GET", "/pixel", std::chrono::milliseconds(kLoadWaitMs)));

    // The server saw the requests as the page made them.
    const auto pages = cloud.requests("GET", "/page");
    // Must stop here on a mismatch, since front() on an empty list is undefined.
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages.front().query, "token=TOKENVALUE&course=7");

    // Counts whole-line matches, so a request logged twice fails too. The URL is escaped because
    // its ? and . are regex operators.
    const auto lineFor = [&](const QString &url) {
        const QRegularExpression line(QStringLiteral("^info navtype: \\d+ method: GET url: ")
                                      + QRegularExpression::escape(url) + u'$');
        const QStringList lines = log.lines();
        return std::count_if(lines.begin(), lines.end(), [&](const QString &l) { return line.match(l).hasMatch(); });
    };
    EXPECT_EQ(lineFor(base + QStringLiteral("/page?token=&course=7")), 1);
    EXPECT_EQ(lineFor(base + QStringLiteral("/pixel?X-Amz-Signature=&Expires=60")), 1);
    // Searches the whole capture, so a leak in some other line also fails.
    EXPECT_FALSE(log.anyContains(QStringLiteral("TOKENVALUE")));
    EXPECT_FALSE(log.anyContains(QStringLiteral("SIGVALUE")));
}
