// A sign-in that ends in the middle of a class: the class goes on, the
// toolbar says so when the cloud refuses its token, and after the same
// instructor signs in again on the page the poll counts, stops and the class
// ends.

#include "E2eClassSteps.h"

#include <gtest/gtest.h>

namespace {

TEST_F(E2e, ASignInThatEndsDuringAPollLeavesTheClassToEndAfterTheNextSignIn)
{
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    const std::string questionId = startPoll(toolbar, classbar::kPolling);
    ASSERT_FALSE(questionId.empty());
    ASSERT_TRUE(answerPoll(questionId, {"A"}, {"B"}));

    step("the web session ends in the cloud");
    const auto starts = requestsTo("POST", testcloud::TestCloudMeeting::START_MEETING_POST);
    ASSERT_FALSE(starts.empty());
    const std::string bearer = starts.back().header("Authorization");
    ASSERT_EQ(bearer.rfind("Bearer ", 0), 0u);
    cloud.auth().revokeBearerToken(bearer.substr(7));

    step("stop: the toolbar says the sign-in ended");
    ASSERT_TRUE(clickIn(toolbar, pollrow::kStartStop));
    const auto notice = waitForWindow(QStringLiteral("^Signed out$"));
    ASSERT_TRUE(notice);
    screenshot("02-signed-out");
    const auto ends = [&](int status) {
        std::size_t n = 0;
        for (const auto &r : requestsTo("POST", testcloud::TestCloudActivities::END_QUESTION_POST))
            n += r.replyStatus == status;
        return n;
    };
    EXPECT_EQ(ends(401), 1u);
    EXPECT_EQ(base->state(), basesim::BaseState::Voting) << "the base left voting while the question runs";

    signInAgainFromNotice(*notice);
    ASSERT_FALSE(HasFatalFailure());
    screenshot("03-signed-in-again");

    step("the poll stops and the class ends");
    ASSERT_TRUE(stopPoll(toolbar, questionId));
    EXPECT_EQ(ends(200), 1u);
    ASSERT_TRUE(endClass(toolbar, "04-end"));
    const auto meetingEnds = requestsTo("POST", testcloud::TestCloudMeeting::END_MEETING_POST);
    ASSERT_EQ(meetingEnds.size(), 1u);
    EXPECT_EQ(meetingEnds.front().replyStatus, 200);
}

// Every answer of a poll comes while the sign-in has ended, so the cloud
// refuses the results fetches: once the instructor has signed in again the
// toolbar counts them all, without a stop to ask.
TEST_F(E2e, AfterSigningInAgainDuringAPollTheCountComesWithoutAStop)
{
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    const std::string questionId = startPoll(toolbar, classbar::kPolling);
    ASSERT_FALSE(questionId.empty());

    step("the web session ends in the cloud, and the students answer");
    const auto starts = requestsTo("POST", testcloud::TestCloudMeeting::START_MEETING_POST);
    ASSERT_FALSE(starts.empty());
    const std::string bearer = starts.back().header("Authorization");
    ASSERT_EQ(bearer.rfind("Bearer ", 0), 0u);
    cloud.auth().revokeBearerToken(bearer.substr(7));
    for (int i = 0; i < 8; ++i)
        phoneAnswer(questionId, "phone-student-" + std::to_string(i + 1), i % 2 ? "B" : "C");
    const auto notice = waitForWindow(QStringLiteral("^Signed out$"));
    ASSERT_TRUE(notice);
    ASSERT_TRUE(waitFor("the results fetches refused for every answer", [&] {
        std::size_t refused = 0;
        for (const auto &r : requestsTo("GET", testcloud::TestCloudActivities::QUESTIONS_VIEW_GET))
            refused += r.replyStatus == 401;
        return refused >= 8;
    }));
    screenshot("02-signed-out");

    signInAgainFromNotice(*notice);
    ASSERT_FALSE(HasFatalFailure());
    waitForCount(toolbar, 8);
    screenshot("03-count-8");
    EXPECT_TRUE(requestsTo("POST", testcloud::TestCloudActivities::END_QUESTION_POST).empty())
        << "the count waited for the stop";

    ASSERT_TRUE(stopPoll(toolbar, questionId));
    EXPECT_TRUE(endClass(toolbar, "04-end"));
}

} // namespace
