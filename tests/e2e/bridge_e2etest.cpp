// A page of another host that the main view shows (here the sign-in page the
// web application's server sends the view to) sends the view on to the web
// application's address with bridge items of its choosing, a frame of that
// host on the web application's sign-in page tries the same, and the page's
// Back returns to the address the other host chose: nothing opens on the
// desktop, no course starts and the base keeps its frequencies, while the web
// application's own items still work, once.

#include "E2eClassSteps.h"
#include "E2eDesktopOpener.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <string>

namespace {

using testcloud::TestCloudReply;

// The stand-in page's Help button on its sign-in screen, and the Back button
// of its help screen, at the same place.
const QPoint kHelpOrBack(24, 14);

TEST_F(E2e, AnotherHostsPageDrivesNothingOnTheDesktop)
{
    step("the desktop's opener records what it is given");
    const QString openedFile = recordDesktopOpener(caseFolder(), extraEnvironment);
    ASSERT_FALSE(openedFile.isEmpty());

    step("another host's page, to which the web application's server sends the view");
    testcloud::TestCloud elsewhere;
    const std::string picked = cloud.baseUrl()
                               + "/#/w?qt.app.action.launchurl=https%253A%252F%252Fsomewhere.example%252F"
                               + "&qt.app.session.courseid=" + TestCloudWebApp::DEMO_COURSE_ID
                               + "&qt.app.frequency1=C&qt.app.frequency2=D&qt.app.checkfrequency=1";
    elsewhere.setReply("GET", "/sso",
                       TestCloudReply{200,
                                      "text/html",
                                      "<html><head><title>Elsewhere</title></head><body><script>location.href = '"
                                          + picked + "';</script></body></html>",
                                      {}});
    // The sign-in page holds a frame of that host, which on load sends the
    // page on to the web application's address with an address to open.
    elsewhere.setReply(
        "GET", "/frame",
        TestCloudReply{200,
                       "text/html",
                       "<html><body><script>try { top.location.replace('" + cloud.baseUrl()
                           + "/#/w?qt.app.action.launchurl=https%253A%252F%252Fframe.example%252F'); } "
                             "catch (e) { } fetch('/tried', { cache: 'no-store' });</script></body></html>",
                       {}});
    elsewhere.setReply("GET", "/tried", TestCloudReply{204, "text/plain", "", {}});
    ASSERT_TRUE(elsewhere.start()) << elsewhere.lastError();
    services->webApp.setSignInFrame(elsewhere.baseUrl() + "/frame");
    app->stop();
    cloud.queueReply("GET", "/", TestCloudReply{302, "text/html", "", {{"Location", elsewhere.baseUrl() + "/sso"}}});
    ASSERT_TRUE(startApplication());
    ASSERT_TRUE(elsewhere.waitForRequest("GET", "/sso", std::chrono::milliseconds(LONG_WAIT_MS)));
    // The web application takes the address up, keeps the items it does not
    // know in its own next address, and the window writes its own items in.
    ASSERT_TRUE(waitForLog(QStringLiteral("url chg: ") + QString::fromStdString(picked), LONG_WAIT_MS));
    ASSERT_TRUE(waitForLog(QStringLiteral("New page title: Quorix Duruv Sign In"), LONG_WAIT_MS));
    ASSERT_TRUE(waitForLog(QStringLiteral("setBaseIndicator: url:"), LONG_WAIT_MS));
    ASSERT_TRUE(elsewhere.waitForRequest("GET", "/tried", std::chrono::milliseconds(LONG_WAIT_MS)));
    screenshot("01-sign-in-after-elsewhere");
    EXPECT_FALSE(QFile::exists(openedFile)) << "the desktop was given an address to open";

    step("the page's Help, then its Back to the address the other host chose");
    const auto signInWindow = waitForWindow(kSignInTitle, LONG_WAIT_MS);
    ASSERT_TRUE(signInWindow);
    ASSERT_TRUE(clickUntil(*signInWindow, kHelpOrBack, "the page's Help",
                           [&] { return app->logSinceStart().contains(QStringLiteral("New page title: Help")); }));
    const auto helpWindow = waitForWindow(QStringLiteral("^Help$"), LONG_WAIT_MS);
    ASSERT_TRUE(helpWindow);
    // The sign-in entry comes back refused, title and all.
    ASSERT_TRUE(clickUntil(*helpWindow, kHelpOrBack, "the page's Back", [&] {
        return app->logSinceStart().contains(
            QStringLiteral("page items not read, the history entry's address was refused"));
    }));
    screenshot("02-back-on-sign-in");
    EXPECT_FALSE(QFile::exists(openedFile)) << "the desktop was given an address to open";
    EXPECT_FALSE(app->logSinceStart().contains(QStringLiteral("Starting course")));
    const auto meanings = base->meanings();
    EXPECT_TRUE(std::none_of(meanings.begin(), meanings.end(), [](const std::string &m) {
        return m.find("CD") != std::string::npos;
    })) << "the base was set to the page's frequencies";

    // The web application's own items: the sign-in and the course pick. The
    // window keeps the title it had before the refused entry.
    ownSignInAndCoursePickStartTheClassOnce(openedFile, "03-course-started", QStringLiteral("^Help$"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(requestsTo("POST", testcloud::TestCloudMeeting::START_MEETING_POST).size(), 1u);
    const auto later = base->meanings();
    EXPECT_TRUE(std::none_of(later.begin(), later.end(),
                             [](const std::string &m) { return m.find("CD") != std::string::npos; }));
    elsewhere.stop();
}

// The sign-in page holds frames of another host: one in a web component's
// closed shadow root and one in a srcdoc frame, each of whose scripts tries
// to send the page to the web application's address with an address to open,
// and an ordinary one whose link to such an address the instructor clicks.
// Nothing opens and no course starts; the web application's own items still
// act, once.
TEST_F(E2e, FramesOfAnotherHostOnTheSignInPageDriveNothing)
{
    step("the desktop's opener records what it is given");
    const QString openedFile = recordDesktopOpener(caseFolder(), extraEnvironment);
    ASSERT_FALSE(openedFile.isEmpty());

    step("the sign-in page holds frames of another host");
    testcloud::TestCloud elsewhere;
    const auto sendsTop = [&](const std::string &name) {
        return TestCloudReply{200,
                              "text/html",
                              "<html><body><script>var path = '/sent-" + name + "'; try { top.location.replace('"
                                  + cloud.baseUrl() + "/#/w?qt.app.action.launchurl=https%253A%252F%252F" + name
                                  + ".example%252F'); } catch (e) { path = '/blocked-" + name
                                  + "'; } fetch(path, { cache: 'no-store' });</script></body></html>",
                              {}};
    };
    for (const std::string name : {"shadow", "srcdoc"}) {
        elsewhere.setReply("GET", "/frame-" + name, sendsTop(name));
        for (const char *outcome : {"/sent-", "/blocked-"})
            elsewhere.setReply("GET", outcome + name, TestCloudReply{204, "text/plain", "", {}});
    }
    elsewhere.setReply("GET", "/link",
                       TestCloudReply{200,
                                      "text/html",
                                      "<html><body style='margin:0'><a target='_top' href='" + cloud.baseUrl()
                                          + "/#/w?qt.app.action.launchurl=https%253A%252F%252Flink.example%252F' "
                                            "onclick=\"fetch('/clicked')\" style='display:block;width:100%;"
                                            "height:100%'>help</a></body></html>",
                                      {}});
    elsewhere.setReply("GET", "/clicked", TestCloudReply{204, "text/plain", "", {}});
    ASSERT_TRUE(elsewhere.start()) << elsewhere.lastError();
    const std::string other = elsewhere.baseUrl();
    services->webApp.setSignInMarkup(
        "<div id='widget'></div><script>document.getElementById('widget').attachShadow({ mode: 'closed' })"
        ".innerHTML = \"<iframe src='"
        + other + "/frame-shadow'></iframe>\";</script><iframe srcdoc=\"<iframe src='" + other
        + "/frame-srcdoc'></iframe>\"></iframe><iframe src='" + other
        + "/link' style='position:fixed;top:0;right:0;width:200px;height:60px;border:0'></iframe>");
    std::optional<QString> signInWindow;
    restartOnTheSignInPage(signInWindow);
    ASSERT_FALSE(HasFatalFailure());
    const auto tried = [&](const std::string &name) {
        return !elsewhere.requests("GET", "/sent-" + name).empty()
               || !elsewhere.requests("GET", "/blocked-" + name).empty();
    };
    ASSERT_TRUE(waitFor(
        "the frames' attempts", [&] { return tried("shadow") && tried("srcdoc"); }, LONG_WAIT_MS));
    EXPECT_TRUE(elsewhere.requests("GET", "/sent-shadow").empty()) << "the shadow root's frame sent the page on";
    EXPECT_TRUE(elsewhere.requests("GET", "/sent-srcdoc").empty()) << "the srcdoc frame's frame sent the page on";

    clickTheFramesLink(*signInWindow, elsewhere);
    ASSERT_FALSE(HasFatalFailure());
    // The engine refuses the frame the page's navigation, or the page goes
    // where the link said.
    ASSERT_TRUE(waitFor("the link's outcome", [&] {
        const QString log = app->logSinceStart();
        return log.contains(QStringLiteral("The frame attempting navigation of the top-level window is sandboxed"))
               || log.contains(QStringLiteral("link.example"));
    }));
    screenshot("01-sign-in-with-frames");
    EXPECT_FALSE(QFile::exists(openedFile)) << "the desktop was given an address to open";

    step("the web application's own sign-in and course pick");
    ownSignInAndCoursePickStartTheClassOnce(openedFile, "02-course-started");
    elsewhere.stop();
}

} // namespace
