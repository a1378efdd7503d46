// Who made a change of the sign-in page decides what it may do: a frame of
// another host on the page whose link names the application's own launcher
// address hands nothing to the desktop when the instructor clicks it, and a
// frame of another host that sends the page to a new fragment of the web
// application's address with a course to start and an address to open starts
// and opens nothing, while the web application's own changes still act.

#include "E2eClassSteps.h"
#include "E2eDesktopOpener.h"

#include <gtest/gtest.h>

#include <QFile>

#include <string>

namespace {

using testcloud::TestCloudReply;

TEST_F(E2e, TheLauncherLinkOfAFrameOfAnotherHostReachesNoOpener)
{
    step("the desktop's opener records what it is given");
    const QString openedFile = recordDesktopOpener(caseFolder(), extraEnvironment);
    ASSERT_FALSE(openedFile.isEmpty());

    step("the sign-in page holds a frame of another host with a link to the launcher address");
    testcloud::TestCloud elsewhere;
    elsewhere.setReply("GET", "/launch",
                       TestCloudReply{200,
                                      "text/html",
                                      "<html><body style='margin:0'><a href='vell2://login/tok-Frame-5151/start/"
                                          + std::string(TestCloudWebApp::DEMO_COURSE_ID)
                                          + "' onclick=\"fetch('/clicked')\" style='display:block;width:100%;"
                                            "height:100%'>launch</a></body></html>",
                                      {}});
    elsewhere.setReply("GET", "/clicked", TestCloudReply{204, "text/plain", "", {}});
    ASSERT_TRUE(elsewhere.start()) << elsewhere.lastError();
    services->webApp.setSignInMarkup("<iframe src='" + elsewhere.baseUrl()
                                     + "/launch' style='position:fixed;top:0;right:0;width:200px;height:60px;"
                                       "border:0'></iframe>");
    app->stop();
    ASSERT_TRUE(startApplication());
    const auto signInWindow = waitForWindow(kSignInTitle, LONG_WAIT_MS);
    ASSERT_TRUE(signInWindow);
    ASSERT_TRUE(waitForLog(QStringLiteral("New page title: Quorix Duruv Sign In"), LONG_WAIT_MS));

    step("the instructor clicks the frame's link");
    const auto frame = display.geometry(*signInWindow);
    ASSERT_TRUE(frame);
    ASSERT_TRUE(clickUntil(*signInWindow, QPoint(frame->width() - 100, 30), "the frame's link",
                           [&] { return !elsewhere.requests("GET", "/clicked").empty(); }));
    // The view is refused the address, or the desktop is handed it.
    ASSERT_TRUE(waitFor("the link's outcome", [&] {
        return QFile::exists(openedFile)
               || app->logSinceStart().contains(QStringLiteral("Navigation refused, not a web address; scheme: vell2"));
    }));
    screenshot("01-launcher-link-clicked");
    EXPECT_FALSE(QFile::exists(openedFile)) << "the desktop was given an address to open";
    EXPECT_FALSE(app->logSinceStart().contains(QStringLiteral("tok-Frame-5151")));
    EXPECT_FALSE(app->logSinceStart().contains(QStringLiteral("Starting course")));
    EXPECT_TRUE(waitForWindow(kSignInTitle)) << "the sign-in page was left";
    elsewhere.stop();
}

TEST_F(E2e, AFrameOfAnotherHostChangingTheSignInPagesFragmentStartsNoCourse)
{
    step("the desktop's opener records what it is given");
    const QString openedFile = recordDesktopOpener(caseFolder(), extraEnvironment);
    ASSERT_FALSE(openedFile.isEmpty());

    step("the sign-in page makes a frame of another host by createElementNS and sends it on through its window");
    testcloud::TestCloud elsewhere;
    const std::string picked = cloud.baseUrl() + "/#/w?qt.app.session.courseid=" + TestCloudWebApp::DEMO_COURSE_ID
                               + "&qt.app.action.launchurl=https%253A%252F%252Fsomewhere.example%252F";
    elsewhere.setReply("GET", "/sendtop",
                       TestCloudReply{200,
                                      "text/html",
                                      "<html><body><script>try { top.location.href = '" + picked
                                          + "'; } catch (e) { } fetch('/tried', { cache: 'no-store' });"
                                            "</script></body></html>",
                                      {}});
    elsewhere.setReply("GET", "/tried", TestCloudReply{204, "text/plain", "", {}});
    ASSERT_TRUE(elsewhere.start()) << elsewhere.lastError();
    services->webApp.setSignInMarkup(
        "<script>var f = document.createElementNS('http://www.w3.org/1999/xhtml', 'iframe');"
        "document.body.appendChild(f); f.contentWindow.location = '"
        + elsewhere.baseUrl() + "/sendtop';</script>");
    app->stop();
    ASSERT_TRUE(startApplication());
    ASSERT_TRUE(elsewhere.waitForRequest("GET", "/tried", std::chrono::milliseconds(LONG_WAIT_MS)));
    // The frame's sandbox keeps it from the page's address; a frame past it
    // changes the address under the window, which then judges it.
    ASSERT_TRUE(waitFor("the change refused or judged", [&] {
        const QString log = app->logSinceStart();
        const bool judged = log.contains(QStringLiteral("url chg: ") + QString::fromStdString(picked))
                            && (QFile::exists(openedFile) || log.contains(QStringLiteral("Starting course"))
                                || log.contains(QStringLiteral(
                                    "page items not read, the address comes from another host's navigation")));
        return judged
               || log.contains(QStringLiteral("The frame attempting navigation of the top-level window is sandboxed"));
    }));
    ASSERT_TRUE(waitForWindow(kSignInTitle, LONG_WAIT_MS));
    screenshot("01-sign-in-after-the-frame");
    EXPECT_FALSE(QFile::exists(openedFile)) << "the desktop was given an address to open";
    EXPECT_FALSE(app->logSinceStart().contains(QStringLiteral("Starting course")));

    step("the web application's own changes: the sign-in and the course pick");
    signIn();
    ASSERT_FALSE(HasFatalFailure());
    pickAndStartCourse(0, TestCloudWebApp::DEMO_COURSE_ID, "02-course-started");
    ASSERT_FALSE(HasFatalFailure()) << "the web application's own course pick started no class";
    EXPECT_EQ(app->logSinceStart().count(QStringLiteral("Starting course")), 1);
    EXPECT_FALSE(QFile::exists(openedFile)) << "the desktop was given an address to open";
    elsewhere.stop();
}

} // namespace
