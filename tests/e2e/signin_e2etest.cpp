// Signing in as an instructor does it, on a machine slow enough that the page
// has not stored its access token when the course is picked.

#include "E2eClassSteps.h"

#include <gtest/gtest.h>

namespace {

// The page signs in but the cloud answers its token's first renewal only
// once the desktop waits for it: the class starts then, with one accepted
// start, and nothing is sent without the token before.
TEST_F(E2e, ACoursePickedBeforeThePageStoredItsTokenStartsOnceTheTokenIsThere)
{
    services->webApp.holdRenewals(true);
    signIn();
    ASSERT_FALSE(HasFatalFailure());

    step("pick the course while the page holds no token");
    const auto courses = waitForWindow(kCoursesTitle);
    ASSERT_TRUE(courses);
    ASSERT_TRUE(waitForLog(QStringLiteral("New page title: Courses")));
    const QString waiting = QStringLiteral("the page has no access token yet, waiting for it");
    ASSERT_TRUE(typeIntoPage(
        *courses, [] {}, "the course pick", [&] { return app->logSinceStart().contains(waiting); }, kFirstCourse));
    const auto unauthorised = [&] {
        std::size_t n = 0;
        for (const auto &request : cloud.requests())
            n += QString::fromStdString(request.header("Authorization")).trimmed() == QLatin1String("Bearer");
        return n;
    };
    EXPECT_EQ(unauthorised(), 0u) << "a request went out without the page's token";

    step("the page's token comes and the class starts");
    services->webApp.holdRenewals(false);
    ASSERT_TRUE(waitForRequest("POST", testcloud::TestCloudMeeting::START_MEETING_POST).has_value());
    ASSERT_FALSE(toolbarOnTop("01-toolbar").isEmpty());
    const auto starts = requestsTo("POST", testcloud::TestCloudMeeting::START_MEETING_POST);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts.front().replyStatus, 200);
    EXPECT_EQ(unauthorised(), 0u) << "a request went out without the page's token";
    EXPECT_FALSE(app->logSinceStart().contains(QStringLiteral("Fatal Error")));
}

// An instructor signs out on the page and in again, and the cloud hands the
// same login token as the first time (as it may while the token is valid):
// the class starts and its poll counts the answers.
TEST_F(E2e, SigningOutAndInAgainStartsTheClassAndRunsAPoll)
{
    services->webApp.setFreshLoginTokens(false);
    signIn();
    ASSERT_FALSE(HasFatalFailure());

    step("sign out on the page");
    const auto courses = waitForWindow(kCoursesTitle);
    ASSERT_TRUE(courses);
    const auto frame = display.geometry(*courses);
    ASSERT_TRUE(frame);
    // The page keeps its sign-out button in its top right-hand corner.
    const QPoint signOut(frame->width() - 50, 26);
    const int signInsShown = int(app->logSinceStart().count(QStringLiteral("New page title: Quorix Duruv Sign In")));
    ASSERT_TRUE(clickUntil(*courses, signOut, "the sign-out", [&] {
        return app->logSinceStart().count(QStringLiteral("New page title: Quorix Duruv Sign In")) > signInsShown;
    }));
    screenshot("01-signed-out");

    const QString toolbar = startCourse(0, TestCloudWebApp::DEMO_COURSE_ID, "02-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    EXPECT_FALSE(app->logSinceStart().contains(QStringLiteral("Fatal Error")));
    const std::string questionId = startPoll(toolbar, classbar::kPolling);
    ASSERT_FALSE(questionId.empty());
    ASSERT_TRUE(answerPoll(questionId, {"A", "B"}, {"C"}));
    waitForCount(toolbar, 3);
    screenshot("03-count-3");
}

} // namespace
