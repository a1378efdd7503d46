// A page of another host that the main view shows (here the sign-in page the
// web application's server sends the view to) sends the view on to the web
// application's address with bridge items of its choosing: nothing opens on
// the desktop, no course starts and the base keeps its frequencies, while the
// web application's own items still work, once.

#include "E2eClassSteps.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <string>

namespace {

using testcloud::TestCloudReply;

TEST_F(E2e, AnotherHostsPageDrivesNothingOnTheDesktop)
{
    step("the desktop's opener records what it is given");
    const QString bin = caseFolder() + QStringLiteral("/bin");
    const QString openedFile = caseFolder() + QStringLiteral("/desktop-opened.txt");
    ASSERT_TRUE(QDir().mkpath(bin));
    QFile opener(bin + QStringLiteral("/xdg-open"));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    opener.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '%1'\n").arg(openedFile).toUtf8());
    opener.close();
    opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    extraEnvironment.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + qEnvironmentVariable("PATH"));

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
    ASSERT_TRUE(elsewhere.start()) << elsewhere.lastError();
    app->stop();
    cloud.queueReply("GET", "/", TestCloudReply{302, "text/html", "", {{"Location", elsewhere.baseUrl() + "/sso"}}});
    ASSERT_TRUE(startApplication());
    ASSERT_TRUE(elsewhere.waitForRequest("GET", "/sso", std::chrono::milliseconds(LONG_WAIT_MS)));
    // The web application takes the address up, keeps the items it does not
    // know in its own next address, and the window writes its own items in.
    ASSERT_TRUE(waitForLog(QStringLiteral("url chg: ") + QString::fromStdString(picked), LONG_WAIT_MS));
    ASSERT_TRUE(waitForLog(QStringLiteral("New page title: Quorix Duruv Sign In"), LONG_WAIT_MS));
    ASSERT_TRUE(waitForLog(QStringLiteral("setBaseIndicator: url:"), LONG_WAIT_MS));
    screenshot("01-sign-in-after-elsewhere");
    EXPECT_FALSE(QFile::exists(openedFile)) << "the desktop was given an address to open";
    EXPECT_FALSE(app->logSinceStart().contains(QStringLiteral("Starting course")));
    const auto meanings = base->meanings();
    EXPECT_TRUE(std::none_of(meanings.begin(), meanings.end(), [](const std::string &m) {
        return m.find("CD") != std::string::npos;
    })) << "the base was set to the page's frequencies";

    // The web application's own items: the sign-in and the course pick.
    signIn();
    ASSERT_FALSE(HasFatalFailure());
    pickAndStartCourse(0, TestCloudWebApp::DEMO_COURSE_ID, "02-course-started");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(app->logSinceStart().count(QStringLiteral("Starting course")), 1);
    EXPECT_EQ(requestsTo("POST", testcloud::TestCloudMeeting::START_MEETING_POST).size(), 1u);
    EXPECT_FALSE(QFile::exists(openedFile)) << "the desktop was given an address to open";
    const auto later = base->meanings();
    EXPECT_TRUE(std::none_of(later.begin(), later.end(),
                             [](const std::string &m) { return m.find("CD") != std::string::npos; }));
    elsewhere.stop();
}

} // namespace
