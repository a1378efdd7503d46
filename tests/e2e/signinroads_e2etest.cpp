// An ended sign-in met outside a running poll's own requests: at a course
// pick, at the notice's Sign In while the page still holds the refused
// token, and at End Class. Each is told by the sign-in notice, never as a
// fatal error, no notice stays after its window, and a new sign-in carries
// the class on. And End Class ends the question whose end the cloud refused.

#include "E2eClassSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

const QString kSignedOutTitle = QStringLiteral("^Signed out$");
// The sign-in notice's "Later" button, from the window's corner.
const QPoint kLaterButton(338, 160);
// The class-end notice's first button (Retry, or Sign In): left of the
// middle of its bottom row, which sits as high as the notice's text lets it.
QPoint classEndSignIn(const QRect &notice)
{
    return QPoint(notice.width() / 2 - 63, notice.height() - 27);
}

std::size_t answeredWith(const std::vector<testcloud::TestCloudRequest> &requests, int status)
{
    return std::size_t(std::count_if(requests.begin(), requests.end(), [status](const testcloud::TestCloudRequest &r) {
        return r.replyStatus == status;
    }));
}

TEST_F(E2e, ACoursePickedWhileTheTokenIsRefusedTellsTheSignInNoticeAndLeadsToASignIn)
{
    signIn();
    ASSERT_FALSE(HasFatalFailure());
    const auto lists = requestsTo("GET", TestCloudWebApp::COURSES_GET);
    ASSERT_FALSE(lists.empty());
    const std::string bearer = lists.back().header("Authorization");
    ASSERT_EQ(bearer.rfind("Bearer ", 0), 0u);

    // The sign-in ends as the course is picked: its first request is
    // refused, and from then on everything the token carries.
    step("the course is picked as the cloud ends the sign-in");
    cloud.queueFault("GET", testcloud::TestCloudCourse::COURSE_GET,
                     testcloud::TestCloudFault::withStatus(401, R"({"error":{"code":"UNAUTHORIZED"}})"));
    pickCourseUntil(0,
                    [&] { return answeredWith(requestsTo("GET", testcloud::TestCloudCourse::COURSE_GET), 401) > 0; });
    ASSERT_FALSE(HasFatalFailure());
    cloud.auth().revokeBearerToken(bearer.substr(7));
    const auto notice = waitForWindow(kSignedOutTitle);
    screenshot("02-signed-out");
    ASSERT_TRUE(notice) << "the refused token was not told as an ended sign-in";
    EXPECT_TRUE(display.visibleWindows(QStringLiteral("^Fatal Error$")).isEmpty()) << "told as a fatal error";

    step("Sign In leads to the page's sign-in, and the course starts after it");
    const auto signInPage = signInPageFromNotice(*notice);
    EXPECT_TRUE(waitForNoWindow(kSignedOutTitle));
    ASSERT_TRUE(signInPage) << "Sign In did not lead to a sign-in";
    screenshot("03-sign-in");
    ASSERT_TRUE(typePassword(*signInPage, answered("POST", TestCloudWebApp::SIGNIN_POST)));
    const QString toolbar = pickAndStartCourse(0, TestCloudWebApp::DEMO_COURSE_ID, "04-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    EXPECT_TRUE(display.visibleWindows(QStringLiteral("^Fatal Error$")).isEmpty());
    EXPECT_TRUE(endClass(toolbar, "05-end"));
}

// The cloud refuses the class's token for good, and the page holds that
// very token: the notice's Sign In brings the page's sign-in, not its course
// list, and the class counts on with the new token.
TEST_F(E2e, SignInFromTheNoticeWhileThePageHoldsTheRefusedTokenReachesASignIn)
{
    SignedOutPoll poll;
    startAPollAndEndItsSignIn(poll);
    ASSERT_FALSE(HasFatalFailure());

    signInAgainFromNotice(poll.notice, "02-after-sign-in-clicked");
    ASSERT_FALSE(HasFatalFailure());

    step("the class goes on with the new token");
    phoneAnswer(poll.questionId, "phone-student-3", "D");
    waitForCount(poll.toolbar, 4);
    screenshot("03-count-4");
    ASSERT_TRUE(stopPoll(poll.toolbar, poll.questionId));
    EXPECT_TRUE(endClass(poll.toolbar, "04-end"));
}

// End Class after the sign-in ended: the class's end tells what is left,
// and the notice that offered to go on with the class goes with its toolbar.
TEST_F(E2e, EndClassAfterAnEndedSignInLeavesOneNoticeAndNoneOfTheToolbars)
{
    SignedOutPoll poll;
    startAPollAndEndItsSignIn(poll);
    ASSERT_FALSE(HasFatalFailure());

    step("End Class");
    ASSERT_TRUE(endCourse(poll.toolbar, classbar::kExit, kEndClassTitle, kEndClassButton, {}));
    ASSERT_TRUE(waitForRequest("POST", testcloud::TestCloudMeeting::END_MEETING_POST,
                               [](const TestCloudRequest &r) { return r.replyStatus == 401; }));
    ASSERT_TRUE(waitForNoWindow(kClassToolbarTitle));
    const auto notEnded = waitForWindow(QStringLiteral("^Class Not Ended$"));
    ASSERT_TRUE(notEnded);
    screenshot("02-class-not-ended");
    // The class session goes a while after its class: its notice must not
    // wait for that.
    EXPECT_EQ(display.visibleWindows(QStringLiteral("^(Signed out|Class Not Ended)$")).size(), 1)
        << "the ended sign-in was told twice, the class's sign-in notice outliving its toolbar";

    step("Sign In: after the new sign-in the class's end goes through");
    const auto area = display.clientGeometry(*notEnded);
    ASSERT_TRUE(area);
    ASSERT_TRUE(clickIn(*notEnded, classEndSignIn(*area)));
    const auto signInPage = waitForWindow(kSignInTitle);
    ASSERT_TRUE(signInPage) << "Sign In did not lead to a sign-in";
    ASSERT_TRUE(typePassword(*signInPage, answered("POST", TestCloudWebApp::SIGNIN_POST)));
    EXPECT_TRUE(waitForRequest("POST", testcloud::TestCloudMeeting::END_MEETING_POST, [](const TestCloudRequest &r) {
        return r.replyStatus == 200;
    })) << "the class's end was not sent with the new sign-in";
    EXPECT_TRUE(waitForNoWindow(QStringLiteral("^Class Not Ended$")));
    screenshot("03-ended-after-sign-in");
}

// The question's end refused at End Class (for the token, or by a cloud
// that cannot take it now) is sent again with the class's other ends.
TEST_F(E2e, EndClassSendsTheRefusedQuestionEndAgainWithTheClassEnd)
{
    QString toolbar;
    for (const int status : {503, 401}) {
        step("a poll runs, and End Class meets a refused question end: " + std::to_string(status));
        toolbar = toolbar.isEmpty() ? startClass("01-toolbar")
                                    : pickAndStartCourse(0, TestCloudWebApp::DEMO_COURSE_ID, "01-toolbar-again");
        ASSERT_FALSE(toolbar.isEmpty());
        const std::string questionId = startPoll(toolbar, classbar::kPolling);
        ASSERT_FALSE(questionId.empty());
        const auto questionEnds = [&] {
            std::size_t n = 0;
            for (const auto &r : requestsTo("POST", testcloud::TestCloudActivities::END_QUESTION_POST))
                n += r.params.count("questionid") && r.params.at("questionid") == questionId;
            return n;
        };
        cloud.queueFault("POST", testcloud::TestCloudActivities::END_QUESTION_POST,
                         testcloud::TestCloudFault::withStatus(status, R"({"error":{"code":"REFUSED"}})"));
        ASSERT_TRUE(endCourse(toolbar, classbar::kExit, kEndClassTitle, kEndClassButton, {}));
        EXPECT_TRUE(waitFor("the question's end sent again after its refusal", [&] { return questionEnds() >= 2; }))
            << "sent " << questionEnds() << " time(s)";
        EXPECT_TRUE(services->activities.question(questionId)->ended);
        ASSERT_TRUE(waitForWindow(kCoursesTitle));
        ASSERT_TRUE(waitForNoWindow(kClassToolbarTitle));
    }
}

// A grade the cloud refuses for the token it carried: the sign-in notice
// tells it, not the grading's retry, which the same token cannot mend.
TEST_F(E2e, AGradeRefusedForItsTokenTellsTheSignInNotice)
{
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    ASSERT_FALSE(stoppedPollWithResultsOpen(toolbar, {"B", "A"}, {"B"}).empty());

    step("mark B correct: the cloud refuses the grade for its token");
    const std::string pattern = testcloud::TestCloudResults::UPDATE_RESULT_PATCH;
    cloud.queueFault("PATCH", pattern,
                     testcloud::TestCloudFault::withStatus(401, R"({"error":{"code":"UNAUTHORIZED"}})"));
    const auto place = std::string(pollrow::kChoices).find('B');
    ASSERT_TRUE(clickIn(toolbar, QPoint(pollrow::kChoiceCentres[place], pollrow::kChoiceLabelY)));
    ASSERT_TRUE(waitForRequest("PATCH", pattern, [](const TestCloudRequest &r) { return r.replyStatus == 401; }));
    const auto notice = waitForWindow(kSignedOutTitle);
    screenshot("02-grade-refused");
    EXPECT_TRUE(notice) << "the refused grade was not told as an ended sign-in";
    EXPECT_TRUE(display.visibleWindows(QStringLiteral("^Unable to Save Your Grading Changes$")).isEmpty())
        << "told as a failure to try again";
    ASSERT_TRUE(notice);
    ASSERT_TRUE(clickIn(*notice, kLaterButton));
    ASSERT_TRUE(waitForNoWindow(kSignedOutTitle));
    EXPECT_TRUE(endClass(toolbar, "03-end"));
}

// A quiz whose creation the cloud refuses for its token: the sign-in
// notice tells it at once, not the network's retry, and the toolbar is
// ready for the next start.
TEST_F(E2e, AQuizCreationRefusedForItsTokenTellsTheSignInNoticeAtOnce)
{
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    cloud.queueFault("POST", testcloud::TestCloudActivities::CREATE_ACTIVITY_STDZN_POST,
                     testcloud::TestCloudFault::withStatus(401, R"({"error":{"code":"UNAUTHORIZED"}})"));
    const auto setup = openQuickStart(toolbar, 2);
    ASSERT_TRUE(setup);
    ASSERT_TRUE(clickIn(*setup, quizrow::kStartQuiz));
    ASSERT_TRUE(waitForRequest("POST", testcloud::TestCloudActivities::CREATE_ACTIVITY_STDZN_POST,
                               [](const TestCloudRequest &r) { return r.replyStatus == 401; }));
    const auto notice = waitForWindow(kSignedOutTitle);
    screenshot("02-quiz-refused");
    EXPECT_TRUE(notice) << "the refused creation was not told as an ended sign-in";
    EXPECT_TRUE(display.visibleWindows(QStringLiteral("^Create quiz failed$")).isEmpty())
        << "told as a failure to try again";
    EXPECT_EQ(requestsTo("POST", testcloud::TestCloudActivities::CREATE_ACTIVITY_STDZN_POST).size(), 1u);
    ASSERT_TRUE(notice);
    ASSERT_TRUE(clickIn(*notice, kLaterButton));
    ASSERT_TRUE(waitForNoWindow(kSignedOutTitle));
    EXPECT_TRUE(endClass(toolbar, "03-end"));
}

// A poll whose question the cloud refuses for the token it carried, at once
// or after a slow answer, while the sign-in itself holds: the sign-in notice
// tells it, not the creation's retry, and once the cloud has taken the token
// again the notice goes and the next Start starts the poll.
TEST_F(E2e, APollsCreationRefusedForItsTokenTellsTheSignInNoticeAndTheNextStartPolls)
{
    using namespace std::chrono_literals;
    const std::string route = testcloud::TestCloudActivities::CREATE_QUESTION_POST;
    QString toolbar;
    for (const auto answerAfter : {0ms, 8000ms}) {
        step("the question's creation refused for its token after " + std::to_string(answerAfter.count()) + " ms");
        toolbar = toolbar.isEmpty() ? startClass("01-toolbar")
                                    : pickAndStartCourse(0, TestCloudWebApp::DEMO_COURSE_ID, "01-toolbar-again");
        ASSERT_FALSE(toolbar.isEmpty());
        cloud.queueFault(
            "POST", route,
            testcloud::TestCloudFault::withStatus(401, R"({"error":{"code":"UNAUTHORIZED"}})").after(answerAfter));
        const std::size_t before = services->activities.questionIds().size();
        ASSERT_TRUE(clickIn(toolbar, classbar::kPolling));
        ASSERT_TRUE(waitForRow(toolbar, true));
        const QString refused = QStringLiteral("Create question refused for its token");
        const qsizetype refusedBefore = app->logSinceStart().count(refused);
        ASSERT_TRUE(clickIn(toolbar, pollrow::kStartStop));
        ASSERT_TRUE(
            waitFor("the creation's refusal", [&] { return app->logSinceStart().count(refused) > refusedBefore; }));
        // The notice may already be gone again once the cloud takes the token back, so its showing is read
        // from the log, not from the screen.
        EXPECT_TRUE(waitForLogAfter(refused, QStringLiteral("telling the instructor: ")))
            << "the refused creation was not told as an ended sign-in";
        screenshot("02-refused");
        EXPECT_TRUE(display.visibleWindows(QStringLiteral("^Create question failed$")).isEmpty())
            << "told as a failure to try again";

        step("the cloud takes the token again: the notice goes, and Start starts the poll");
        ASSERT_TRUE(waitForLogAfter(refused, QStringLiteral("the cloud takes the class's token again")));
        ASSERT_TRUE(waitForNoWindow(kSignedOutTitle));
        ASSERT_TRUE(clickIn(toolbar, pollrow::kStartStop));
        const std::string questionId = waitForQuestionAfter(before);
        ASSERT_FALSE(questionId.empty()) << "the next Start made no question";
        ASSERT_TRUE(waitFor("the base station polling", [&] { return base->state() == basesim::BaseState::Voting; }));
        screenshot("03-polling");
        ASSERT_TRUE(stopPoll(toolbar, questionId));
        EXPECT_TRUE(endClass(toolbar, "04-end"));
    }
}

} // namespace
