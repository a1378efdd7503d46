// A real main window against the test cloud's stand-in instructor web
// application: the start address shows the sign-in page, the web sign-in
// signs the REST core in, the course list comes up and a picked course
// starts the course chain.

#include "ui/mainwindow/signin/SignInFixture.h"

#include "support/LogCapture.h"
#include "support/testcloud/TestCloudCourse.h"
#include "support/testcloud/TestCloudWebApp.h"
#include "util/clsWebLoginAccessToken.h"

#include <QAction>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>

#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>

namespace {

using testcloud::TestCloudWebApp;

class WebAppInMainWindow : public SignInTest
{
protected:
    void SetUp() override
    {
        SignInTest::SetUp();
        if (HasFatalFailure())
            return;
        // Takes "/" over from the rig's one-line stand-in.
        webApp.install(rig.cloud);
        account = rig.cloud.auth().instructor();
    }

    // The script's answer in the window's visible page.
    QVariant run(const QString &script)
    {
        auto answer = std::make_shared<std::pair<bool, QVariant>>();
        rig.webView()->page()->runJavaScript(script, [answer](const QVariant &value) { *answer = {true, value}; });
        waitUntil([&] { return answer->first; });
        return answer->second;
    }

    // The sequence number of the latest recorded request of the route; 0 without one.
    std::uint64_t lastSequence(const char *method, const char *pattern) const
    {
        const auto seen = rig.cloud.requests(method, pattern);
        return seen.empty() ? 0 : seen.back().sequence;
    }

    TestCloudWebApp webApp;
    testcloud::TestCloudAuth::Account account;
};

TEST_F(WebAppInMainWindow, SignInOnThePageReachesTheCourseListAndThePickStartsTheCourse)
{
    LogCapture log;
    w->mainWindowInit();

    // The sign-in page's title shows the window.
    ASSERT_TRUE(waitUntil([&] { return w->m_lastPageTitle == QLatin1String(TestCloudWebApp::TITLE_SIGNIN); }))
        << w->m_lastPageTitle.toStdString();
    EXPECT_TRUE(log.anyContains(QStringLiteral("Showing window for first time")));
    EXPECT_FALSE(rig.actions.actionList.value(ActionList::newCourse)->isEnabled());

    run(QStringLiteral("document.getElementById('password').value = '%1';"
                       "document.getElementById('remember').checked = true;"
                       "document.getElementById('signin').click(); 1")
            .arg(QLatin1String(TestCloudWebApp::DEMO_PASSWORD)));

    // The page's login token signs the REST core in and brings a fresh auto-login token.
    ASSERT_TRUE(waitUntil([&] { return w->m_autologinTokenWaitState == 1; }))
        << "state " << w->m_connectionManager->state();
    const auto loginTokenOwner = rig.cloud.auth().accountByLoginToken(w->m_loginToken.toStdString());
    ASSERT_TRUE(loginTokenOwner.has_value());
    EXPECT_EQ(loginTokenOwner->userId, account.userId);
    EXPECT_EQ(w->m_userId, QString::fromStdString(account.userId));
    EXPECT_EQ(w->m_rememberMe, QStringLiteral("true"));
    EXPECT_EQ(w->m_connectionManager->state(), clsVellConnectionManager::STATE_AUTHENTICATED);

    // Unless the list was already up, the window loads the start address
    // again; the page then lists the courses from the new document.
    const std::uint64_t signedInAt = lastSequence("POST", TestCloudWebApp::SIGNIN_POST);
    ASSERT_GT(signedInAt, 0u);
    if (log.anyContains(QStringLiteral("initial url loaded at"))) {
        ASSERT_TRUE(waitUntil([&] { return lastSequence("GET", TestCloudWebApp::PAGE_GET) > signedInAt; }));
        const std::uint64_t reloadedAt = lastSequence("GET", TestCloudWebApp::PAGE_GET);
        ASSERT_TRUE(waitUntil([&] { return lastSequence("GET", TestCloudWebApp::COURSES_GET) > reloadedAt; }));
    }
    ASSERT_TRUE(waitUntil([&] {
        return MainWindow::isCoursesListPageTitle(w->m_lastPageTitle)
               && run(QStringLiteral("document.querySelectorAll('[data-course-id]').length")).toInt() > 0;
    })) << w->m_lastPageTitle.toStdString();
    EXPECT_EQ(w->windowTitle(), QLatin1String(TestCloudWebApp::TITLE_COURSES));
    EXPECT_TRUE(rig.actions.actionList.value(ActionList::newCourse)->isEnabled());
    EXPECT_TRUE(rig.actions.actionList.value(ActionList::archivedCourses)->isEnabled());

    // The pick: the window takes the page's access token and asks the
    // course service for the picked course.
    run(QStringLiteral("document.querySelector('[data-course-id]').click(); 1"));
    const std::string coursePath = std::string("/v1/courses/") + TestCloudWebApp::DEMO_COURSE_ID;
    const auto asked = rig.cloud.waitForRequest(
        [&](const testcloud::TestCloudRequest &request) { return request.path == coursePath; });
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ(w->m_courseId, QLatin1String(TestCloudWebApp::DEMO_COURSE_ID));
    const testcloud::TestCloudAuth::Verdict pageToken =
        rig.cloud.auth().checkBearer("Bearer " + w->m_startCourseAccessToken.toStdString());
    EXPECT_TRUE(pageToken.ok()) << pageToken.reason;
    EXPECT_EQ(pageToken.userId, account.userId);
    // The course request itself carries the page's token.
    std::string authorization;
    for (const auto &header : asked->headers) {
        if (QString::fromStdString(header.first).compare(QLatin1String("Authorization"), Qt::CaseInsensitive) == 0)
            authorization = header.second;
    }
    const testcloud::TestCloudAuth::Verdict sent = rig.cloud.auth().checkBearer(authorization);
    EXPECT_TRUE(sent.ok()) << sent.reason;
    EXPECT_EQ(sent.userId, account.userId);
}

// Signing out on the page after a course start: the REST core signs out and
// no sender keeps the signed-out instructor's bearer token.
TEST_F(WebAppInMainWindow, SigningOutOnThePageTakesTheBearerTokenFromEverySender)
{
    w->mainWindowInit();
    ASSERT_TRUE(waitUntil([&] { return w->m_lastPageTitle == QLatin1String(TestCloudWebApp::TITLE_SIGNIN); }));
    run(QStringLiteral("document.getElementById('password').value = '%1';"
                       "document.getElementById('signin').click(); 1")
            .arg(QLatin1String(TestCloudWebApp::DEMO_PASSWORD)));
    ASSERT_TRUE(waitUntil([&] {
        return MainWindow::isCoursesListPageTitle(w->m_lastPageTitle)
               && run(QStringLiteral("document.querySelectorAll('[data-course-id]').length")).toInt() > 0;
    }));
    // The course start's answer comes after the sign-out: the course is not
    // the cloud's, and its failure must not undo the sign-out.
    using namespace std::chrono_literals;
    rig.cloud.queueFault("GET", testcloud::TestCloudCourse::COURSE_GET,
                         testcloud::TestCloudFault::withStatus(404, R"({"message":"Not Found"})").after(2000ms));
    LogCapture log;
    run(QStringLiteral("document.querySelector('[data-course-id]').click(); 1"));
    ASSERT_TRUE(waitUntil([&] { return !clsWebLoginAccessToken::current().isEmpty(); }));
    ASSERT_TRUE(rig.cloud.auth().checkBearer("Bearer " + clsWebLoginAccessToken::current().toStdString()).ok());

    run(QStringLiteral("document.getElementById('signout').click(); 1"));
    ASSERT_TRUE(waitUntil([&] { return w->m_lastPageTitle == QLatin1String(TestCloudWebApp::TITLE_SIGNIN); }));
    ASSERT_TRUE(waitUntil([&] { return log.anyContains(QStringLiteral("handleFailedCourseSettings")); }))
        << "the course start was not answered";
    const QString reached = QStringLiteral("%1 %2").arg(w->m_lastPageTitle, rig.webView()->url().fragment());
    EXPECT_TRUE(reached.startsWith(QLatin1String(TestCloudWebApp::TITLE_SIGNIN) + QStringLiteral(" /signin")))
        << reached.toStdString();
    EXPECT_TRUE(clsWebLoginAccessToken::current().isEmpty());
    EXPECT_TRUE(w->m_webLoginAccessToken.isEmpty());
    EXPECT_EQ(w->m_connectionManager->state(), clsVellConnectionManager::STATE_INITIAL_WAIT_FOR_LOGIN_TOKEN);
}

} // namespace
