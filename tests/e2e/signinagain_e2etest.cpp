// The class's instructor signs in again during a class after the cloud
// ended the class's sign-in: the class goes on under the new sign-in though
// the cloud's profile answer fails for a while, and a pick of the class's
// course on the page the notice shows returns to the running class, whose
// toolbar then stops the poll and ends the class.

#include "E2eClassSteps.h"

#include "support/testcloud/TestCloudSignIn.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>

namespace {

const QString kCheckingTitle = QStringLiteral("^Checking your sign-in$");
// How long the profile answers 503 once the instructor signs in again.
constexpr std::chrono::seconds kProfileDown(20);
// An upper bound on the application's own end after SIGTERM.
constexpr int kEndAfterTerminationMs = 30000;

// Every vote of `questionId` the cloud recorded, each once, and `votes` of them.
bool e2eEachVoteRecordedOnce(const testcloud::TestCloudClicker &clicker, const std::string &questionId,
                             std::size_t votes)
{
    const auto recorded = e2eUploadedClickerVotes(clicker, questionId);
    if (recorded.size() != votes)
        return false;
    for (const auto &[remote, times] : recorded) {
        if (times != 1)
            return false;
    }
    return true;
}

TEST_F(E2e, TheInstructorsOwnSignInIsCheckedAgainWhileTheProfileFails)
{
    SignedOutPoll poll;
    startAPollAndEndItsSignIn(poll);
    ASSERT_FALSE(HasFatalFailure());

    step("two clickers vote while the sign-in has ended");
    const std::size_t votedBefore = e2eUploadedClickerVotes(services->clicker, poll.questionId).size();
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(base->vote(basesim::RemoteId(0x51, 0x00, uint8_t(2 + i)), std::string(1, "CD"[i])));
    ASSERT_TRUE(waitForAnUploadRefusedForItsToken());

    step("Sign In, and in again on the page while the profile answers 503");
    const auto signInPage = signInPageFromNotice(poll.notice);
    ASSERT_TRUE(signInPage);
    const auto downUntil = std::chrono::steady_clock::now() + kProfileDown;
    // Asked on the cloud's thread, also after this case's end.
    const auto down = std::make_shared<std::atomic<bool>>(true);
    cloud.setFault(
        "GET", testcloud::TestCloudSignIn::PROFILE_GET,
        testcloud::TestCloudFault::withStatus(503, R"({"error":"profile service down"})").whileTrue([down, downUntil] {
            *down = std::chrono::steady_clock::now() < downUntil;
            return down->load();
        }));
    ASSERT_TRUE(typePassword(*signInPage, answered("POST", TestCloudWebApp::SIGNIN_POST)));

    const auto checking = waitForWindow(kCheckingTitle);
    ASSERT_TRUE(checking) << "the instructor was not told the sign-in is being checked";
    EXPECT_TRUE(waitForLog(QStringLiteral("Your sign-in is being checked for this class.")));
    screenshot("02-being-checked");

    step("the profile answers again: the class goes on without another sign-in");
    ASSERT_TRUE(waitForLog(QStringLiteral("the page signed in again during the class"), LONG_WAIT_MS));
    EXPECT_FALSE(down->load()) << "the class went on before the cloud named its instructor";
    std::size_t refusedLookups = 0;
    for (const auto &r : requestsTo("GET", testcloud::TestCloudSignIn::PROFILE_GET))
        refusedLookups += r.replyStatus == 503;
    EXPECT_GE(refusedLookups, 2u) << "the sign-in was not asked about again";
    EXPECT_FALSE(app->logSinceStart().contains(QStringLiteral("The sign-in could not be checked for this class.")));
    EXPECT_TRUE(waitForNoWindow(kCheckingTitle)) << "the notice stayed";
    ASSERT_TRUE(waitFor("the window shown for the sign-in to go",
                        [&] { return !display.visibleWindows(QStringLiteral(".*")).contains(*signInPage); }));
    screenshot("03-signed-in-again");

    ASSERT_TRUE(waitFor(
        "the held clicker votes recorded once each",
        [&] { return e2eEachVoteRecordedOnce(services->clicker, poll.questionId, votedBefore + 2); }, LONG_WAIT_MS))
        << e2eUploadedClickerVotes(services->clicker, poll.questionId).size() << " recorded";
    ASSERT_TRUE(stopPoll(poll.toolbar, poll.questionId));
    EXPECT_TRUE(endClass(poll.toolbar, "04-end"));
}

// The road of a class whose clicker uploads the cloud refuses (401): the
// "Signed out" notice's Sign In brings the page's sign-in (the page holds
// the refused token, so its course list would lead nowhere), and after the
// instructor signs in the running class gets its toolbar back: not started
// again, not offered to resume.
TEST_F(E2e, SigningInAfterRefusedUploadsGivesTheRunningClassItsToolbarBack)
{
    SignedOutPoll poll;
    startAPollAndEndItsSignIn(poll);
    ASSERT_FALSE(HasFatalFailure());
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(base->vote(basesim::RemoteId(0x51, 0x00, uint8_t(2 + i)), std::string(1, "CD"[i])));
    ASSERT_TRUE(waitForAnUploadRefusedForItsToken());
    const std::size_t starts = requestsTo("POST", testcloud::TestCloudMeeting::START_MEETING_POST).size();
    const QString startedAgain = QStringLiteral("Starting course ") + QLatin1String(TestCloudWebApp::DEMO_COURSE_ID);
    const QString resumeAsked = QStringLiteral("showing dialog to ask to resume");
    const int startsLogged = int(app->logSinceStart().count(startedAgain));
    const int resumesAsked = int(app->logSinceStart().count(resumeAsked));

    step("Sign In: the page offers its sign-in, and the instructor signs in");
    const auto signInPage = signInPageFromNotice(poll.notice);
    ASSERT_TRUE(signInPage) << "Sign In left the page on its course list with the refused token";
    screenshot("02-sign-in");
    ASSERT_TRUE(typePassword(*signInPage, answered("POST", TestCloudWebApp::SIGNIN_POST)));
    ASSERT_TRUE(waitForLog(QStringLiteral("the page signed in again during the class")));
    ASSERT_TRUE(waitFor("the window shown for the sign-in to go",
                        [&] { return !display.visibleWindows(QStringLiteral(".*")).contains(*signInPage); }));
    EXPECT_TRUE(waitFor("the class's toolbar on screen",
                        [&] { return display.visibleWindows(kClassToolbarTitle).contains(poll.toolbar); }));
    EXPECT_EQ(int(app->logSinceStart().count(startedAgain)), startsLogged) << "the running class was started again";
    EXPECT_EQ(int(app->logSinceStart().count(resumeAsked)), resumesAsked) << "the running class was offered to resume";
    EXPECT_EQ(requestsTo("POST", testcloud::TestCloudMeeting::START_MEETING_POST).size(), starts);
    screenshot("03-back-to-the-class");

    step("the poll stops and the class ends under the new sign-in");
    ASSERT_TRUE(stopPoll(poll.toolbar, poll.questionId));
    std::size_t stoppedWell = 0;
    for (const auto &r : requestsTo("POST", testcloud::TestCloudActivities::END_QUESTION_POST))
        stoppedWell += r.replyStatus == 200;
    EXPECT_EQ(stoppedWell, 1u);
    ASSERT_TRUE(endClass(poll.toolbar, "04-end"));
    const auto meetingEnds = requestsTo("POST", testcloud::TestCloudMeeting::END_MEETING_POST);
    ASSERT_EQ(meetingEnds.size(), 1u);
    EXPECT_EQ(meetingEnds.front().replyStatus, 200);
    EXPECT_TRUE(waitFor("the held clicker votes recorded",
                        [&] { return e2eUploadedClickerVotes(services->clicker, poll.questionId).size() >= 2; }));

    step("the application ends as a logout ends it");
    ASSERT_TRUE(app->terminate(kEndAfterTerminationMs)) << "still running after SIGTERM";
    EXPECT_TRUE(app->exitedNormally()) << "ended by signal " << app->exitCode();
    EXPECT_EQ(app->exitCode(), 0);
}

} // namespace
