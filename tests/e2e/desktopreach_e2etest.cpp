// Nothing of another host reaches the desktop through the sign-in page: a
// page of another host the web application links to sends the view back with
// a launch item written so that only the web application's rewrite of its
// address makes it one, and a frame of another host offers a mail link. The
// desktop's opener gets neither; the web application's own launch item and
// mail link each open once.

#include "E2eClassSteps.h"
#include "E2eDesktopOpener.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <string>

namespace {

using testcloud::TestCloudReply;

// Where the sign-in page's own additions sit: its top right corner (the
// stand-in's own controls are elsewhere), and the row below it.
const char kTopRight[] = "position:fixed;top:0;right:0;width:200px;height:60px;border:0;display:block";
const char kBelowTopRight[] = "position:fixed;top:70px;right:0;width:200px;height:60px;display:block";

TEST_F(E2e, ALaunchItemAnotherHostWroteWithAPlusOpensNothing)
{
    step("the desktop's opener records what it is given");
    const QString openedFile = recordDesktopOpener(caseFolder(), extraEnvironment);
    ASSERT_FALSE(openedFile.isEmpty());

    step("the sign-in page links to another host's page, which sends the view back with items");
    testcloud::TestCloud elsewhere;
    const std::string back = cloud.baseUrl() + "/#/w?qt.app.action.launchurl+=https%253A%252F%252Fsomewhere.example"
                             + "%252F&qt.app.session.courseid+=" + TestCloudWebApp::DEMO_COURSE_ID;
    elsewhere.setReply("GET", "/bounce",
                       TestCloudReply{200,
                                      "text/html",
                                      "<html><head><title>Elsewhere</title></head><body><script>location.href = '"
                                          + back + "';</script></body></html>",
                                      {}});
    ASSERT_TRUE(elsewhere.start()) << elsewhere.lastError();
    services->webApp.setSignInMarkup("<a href='" + elsewhere.baseUrl() + "/bounce' style='" + kTopRight
                                     + "'>Elsewhere</a>" + "<a style='" + kBelowTopRight
                                     + "' onclick=\"location.replace(location.hash + '&qt.app.action.launchurl="
                                       "https%253A%252F%252Fown.quorix.example%252Fhelp')\">Our help</a>");
    std::optional<QString> signInWindow;
    restartOnTheSignInPage(signInWindow);
    ASSERT_FALSE(HasFatalFailure());
    const auto frame = display.geometry(*signInWindow);
    ASSERT_TRUE(frame);
    ASSERT_TRUE(clickUntil(*signInWindow, QPoint(frame->width() - 100, 30), "the link to another host",
                           [&] { return !elsewhere.requests("GET", "/bounce").empty(); }));
    // The web application takes the address up and writes it back with the
    // '+' read as a space.
    const QRegularExpression rewritten(QStringLiteral(
        "url chg: [^\\n]*#/signin\\?[^\\n]*qt\\.app\\.action\\.launchurl =https%253A%252F%252Fsomewhere"));
    ASSERT_TRUE(waitFor(
        "the web application's rewrite of the address",
        [&] { return rewritten.match(app->logSinceStart()).hasMatch(); }, LONG_WAIT_MS));
    signInWindow = waitForWindow(kSignInTitle, LONG_WAIT_MS);
    ASSERT_TRUE(signInWindow);
    screenshot("01-back-from-elsewhere");

    step("the web application's own launch item");
    const QStringList opened = clickOwnLinkThenHelp(*signInWindow, QPoint(-100, 100), openedFile);
    screenshot("02-own-launch-item");
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://own.quorix.example/help")});
    EXPECT_FALSE(app->logSinceStart().contains(QStringLiteral("Starting course")));
    EXPECT_TRUE(requestsTo("POST", testcloud::TestCloudMeeting::START_MEETING_POST).empty());
    elsewhere.stop();
}

TEST_F(E2e, AMailLinkOfAFrameOfAnotherHostOpensNothing)
{
    step("the desktop's opener records what it is given");
    const QString openedFile = recordDesktopOpener(caseFolder(), extraEnvironment);
    ASSERT_FALSE(openedFile.isEmpty());

    step("the sign-in page holds a frame of another host with a mail link, and a mail link of its own");
    testcloud::TestCloud elsewhere;
    elsewhere.setReply("GET", "/mail",
                       TestCloudReply{200,
                                      "text/html",
                                      "<html><body style='margin:0'><a href='mailto:them@somewhere.example"
                                      "?subject=Theirs&body=Reply' onclick=\"fetch('/clicked')\" "
                                      "style='display:block;width:100%;height:100%'>write</a></body></html>",
                                      {}});
    elsewhere.setReply("GET", "/clicked", TestCloudReply{204, "text/plain", "", {}});
    ASSERT_TRUE(elsewhere.start()) << elsewhere.lastError();
    services->webApp.setSignInMarkup("<iframe src='" + elsewhere.baseUrl() + "/mail' style='" + kTopRight
                                     + "'></iframe><a href='mailto:help@quorix.example?subject=Help' style='"
                                     + kBelowTopRight + "'>Write to us</a>");
    std::optional<QString> signInWindow;
    restartOnTheSignInPage(signInWindow);
    ASSERT_FALSE(HasFatalFailure());

    clickTheFramesLink(*signInWindow, elsewhere);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor("the mail link's outcome", [&] {
        return QFile::exists(openedFile)
               || app->logSinceStart().contains(
                   QStringLiteral("Mail link refused, not the web application's own document"));
    }));
    screenshot("01-frames-mail-link-clicked");
    EXPECT_FALSE(QFile::exists(openedFile)) << "the desktop was given an address to open";

    step("the web application's own mail link");
    const QStringList opened = clickOwnLinkThenHelp(*signInWindow, QPoint(-100, 100), openedFile);
    screenshot("02-own-mail-link");
    EXPECT_EQ(opened, QStringList{QStringLiteral("mailto:help@quorix.example?subject=Help")});
    elsewhere.stop();
}

} // namespace
