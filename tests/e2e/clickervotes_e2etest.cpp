// Clicker votes that cannot reach the cloud at once are not lost: the token
// refused mid-poll until the page hands over a new one, and votes held
// through an outage across a quit of the application.

#include "E2eClassSteps.h"
#include "E2eWindowManagerClose.h"

#include "support/testcloud/TestCloudClicker.h"
#include "support/testcloud/TestCloudFault.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <chrono>
#include <map>
#include <string>

namespace {

using testcloud::TestCloudClicker;

// Measured from a timer that starts just before the refusal is set, so the checks made in between
// count towards these 20 s.
constexpr qint64 kRefusalMs = 20000;
const QString kQuitPromptTitle = QStringLiteral("^Confirm Quit$");
const QPoint kQuitButton(453, 137); // the prompt's Quit, from its corner
const QPoint kSignInNoticeLater(338, 160);

// Clickers `first` .. `first + votes.size() - 1` vote.
void clickersVote(basesim::BaseSim &base, int first, const std::string &votes)
{
    // The vote's index moves the id's last byte on: first 3 with "DDAB" makes remotes 3, 4, 5 and
    // 6 vote D, D, A and B. Callers start past the clickers that have already voted, so that each
    // vote adds a new remote to the counts.
    for (std::size_t i = 0; i < votes.size(); ++i)
        EXPECT_TRUE(base.vote(basesim::RemoteId(0x51, 0x00, uint8_t(first + int(i))), std::string(1, votes[i])));
}

std::size_t clickerAnswers(const testcloud::TestCloudServices &services, const std::string &questionId)
{
    // Phone answers add 0 here, which is why the toolbar's count is one higher than this one in
    // tests whose poll also has a phone answer.
    std::size_t fromClickers = 0;
    for (const auto &answer : services.activities.answers(questionId))
        fromClickers += answer.isClicker;
    return fromClickers;
}

// Each of `count` remotes recorded exactly once for the question.
void expectEachRecordedOnce(const testcloud::TestCloudServices &services, const std::string &questionId,
                            std::size_t count)
{
    // The size counts distinct remotes, so a vote uploaded twice would not show in it; the times
    // per remote catch that. The answers held for the question are then checked as a second
    // record.
    const auto votes = e2eUploadedClickerVotes(services.clicker, questionId);
    EXPECT_EQ(votes.size(), count);
    for (const auto &[remote, times] : votes)
        EXPECT_EQ(times, 1) << "remote " << remote << " recorded " << times << " times";
    EXPECT_EQ(clickerAnswers(services, questionId), count);
}

TEST_F(E2e, ATokenRefusedMidPollLosesNoVote)
{
    QString toolbar;
    const std::string questionId = startAPollCounting(toolbar, {"A"}, {"B", "C"});
    ASSERT_FALSE(questionId.empty());

    step("the cloud refuses the uploader's token for 20 s");
    // Needs at least one batch already received, which the poll's first two clicker votes provide.
    // The whole header is kept for the comparison at the end; the token is what follows the 7
    // characters of "Bearer ".
    const std::string authorization = services->clicker.remoteBatches().back().header("Authorization");
    ASSERT_EQ(authorization.rfind("Bearer ", 0), 0u);
    const std::string oldToken = authorization.substr(7);
    QElapsedTimer refusal;
    refusal.start();
    // The test never lifts this refusal, so the held votes can only get through under a different
    // token.
    services->clicker.setRefusedBearerToken(oldToken);
    clickersVote(*base, 3, "DDAB");
    ASSERT_TRUE(waitForAnUploadRefusedForItsToken());
    EXPECT_TRUE(waitForLog(QStringLiteral("the cloud refused the clicker votes' credentials, HTTP 401")));
    const auto notice = waitForWindow(QStringLiteral("^Signed out$"));
    EXPECT_TRUE(notice) << "the instructor was not told of the refusal";
    screenshot("02-token-refused");
    if (notice) {
        ASSERT_TRUE(clickIn(*notice, kSignInNoticeLater));
        EXPECT_TRUE(waitForNoWindow(QStringLiteral("^Signed out$")));
    }
    // Just the two votes from before the refusal; the four cast since must still be held.
    EXPECT_EQ(clickerAnswers(*services, questionId), 2u) << "a vote went through with the refused token";
    // The limit has to exceed the refusal itself, or the wait could give up before its condition
    // can come true.
    ASSERT_TRUE(waitFor(
        "20 s of refusal", [&] { return refusal.elapsed() >= kRefusalMs; }, kRefusalMs + WAIT_MS));

    step("the page is handed a new token");
    services->webApp.replaceAccessToken(cloud, oldToken);
    // 2 recorded before the refusal plus 4 held.
    ASSERT_TRUE(waitFor(
        "the four held votes recorded", [&] { return clickerAnswers(*services, questionId) == 6; }, LONG_WAIT_MS));
    EXPECT_TRUE(waitForLog(QStringLiteral("the cloud takes the clicker votes again")));
    expectEachRecordedOnce(*services, questionId, 6);
    const auto lastBatch = services->clicker.remoteBatches().back();
    EXPECT_NE(lastBatch.header("Authorization"), authorization) << "the held votes went with the old token";
    // The 6 clickers and the one phone.
    waitForCount(toolbar, 7);
    screenshot("03-count-7");

    ASSERT_TRUE(stopPoll(toolbar, questionId));
    EXPECT_TRUE(endClass(toolbar));
}

TEST_F(E2e, VotesHeldThroughAQuitAreRecordedAfterTheNextSignIn)
{
    QString toolbar;
    const std::string questionId = startAPollCounting(toolbar, {"A"}, {"B"});
    ASSERT_FALSE(questionId.empty());

    step("the clicker uploads cannot reach the cloud");
    // Set before the votes are cast, so that none of them slips through, and in force until it is
    // cleared after the quit.
    cloud.setFault("POST", TestCloudClicker::REMOTE_BATCH_POST, testcloud::TestCloudFault::dropConnection());
    clickersVote(*base, 2, "CDE");
    const QString heldFolder = app->folder() + QStringLiteral("/held-clicker-votes");
    // Waiting for all three on disk before the poll stops makes the later count after the quit
    // meaningful.
    ASSERT_TRUE(waitFor("the three held votes in the journal", [&] { return e2eVotesOnDisk(heldFolder) == 3; }));
    ASSERT_TRUE(stopPoll(toolbar, questionId));
    ASSERT_TRUE(endClass(toolbar, "02-class-ended-votes-held"));

    step("quit, answering the prompt with Quit");
    const auto mainWindow = waitForWindow(kCoursesTitle);
    ASSERT_TRUE(mainWindow);
    ASSERT_TRUE(e2eCloseThroughWindowManager(display.name(), *mainWindow));
    const auto prompt = waitForWindow(kQuitPromptTitle);
    ASSERT_TRUE(prompt) << "quitting did not ask about the held votes";
    EXPECT_TRUE(waitForLog(QStringLiteral("quitting with 3 clicker votes not sent yet: asking")));
    screenshot("03-quit-prompt");
    ASSERT_TRUE(clickIn(*prompt, kQuitButton));
    ASSERT_TRUE(app->waitForEnd(WAIT_MS)) << "the application did not end after Quit";
    EXPECT_TRUE(app->log().contains(QStringLiteral("held clicker votes at quit: quit")));
    // Still 3 on disk and 1 in the cloud: the quit neither dropped the held votes nor sent them.
    EXPECT_EQ(e2eVotesOnDisk(heldFolder), 3) << "the held votes were not kept";
    EXPECT_EQ(clickerAnswers(*services, questionId), 1u);
    // Cleared only once the application has ended; earlier, it could upload the votes itself and
    // leave nothing for the next start to recover.
    cloud.clearScripts("POST", TestCloudClicker::REMOTE_BATCH_POST);

    step("start again and sign in");
    ASSERT_TRUE(startApplication());
    signIn();
    // A fatal assertion inside a helper returns from that helper alone, so the test has to stop
    // itself here.
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(waitFor(
        "the held votes recorded", [&] { return clickerAnswers(*services, questionId) == 4; }, LONG_WAIT_MS));
    expectEachRecordedOnce(*services, questionId, 4);
    // Polled, because the file may go a little after the cloud has recorded the votes.
    EXPECT_TRUE(waitFor("the kept votes' file gone", [&] { return e2eVotesOnDisk(heldFolder) == 0; }));
    screenshot("04-signed-in-again");
}

TEST_F(E2e, VotesHeldThroughAKillAreRecordedWhenTheClassIsResumed)
{
    ResumedWithVotesHeld held;
    // The lambdas capture by reference, so the last one reads the question id that the helper has
    // filled in by then. The 2 matches the votes of remotes 2 and 3.
    resumeAfterAKillWithVotesHeld(
        held, "the clicker uploads cannot reach the cloud, and the application is killed",
        testcloud::TestCloudFault::dropConnection(), [&] { clickersVote(*base, 2, "CD"); }, 2,
        [&] {
            cloud.clearScripts("POST", TestCloudClicker::REMOTE_BATCH_POST);
            EXPECT_EQ(clickerAnswers(*services, held.questionId), 1u);
        });
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(waitFor(
        "the held votes recorded", [&] { return clickerAnswers(*services, held.questionId) == 3; }, LONG_WAIT_MS));
    expectEachRecordedOnce(*services, held.questionId, 3);
    // The 3 clickers plus the phone: the resumed toolbar also counts the answers given before the
    // kill.
    waitForCount(held.toolbar, 4);
    screenshot("03-resumed-count-4");
    EXPECT_TRUE(waitFor("the kept votes' file gone", [&] { return e2eVotesOnDisk(held.heldFolder) == 0; }));
    ASSERT_TRUE(stopPoll(held.toolbar, held.questionId));
}

// The outage's first post goes unanswered and the application is killed
// before that post would time out, within about a second of it: what the
// post carried and what the clickers sent while it waited are on disk
// already.
TEST_F(E2e, VotesOfAPostLeftUnansweredAreRecordedAfterAKill)
{
    ResumedWithVotesHeld held;
    // The ten-minute delay keeps the post pending until the kill, so the 503 plays no part as an
    // answer.
    resumeAfterAKillWithVotesHeld(
        held, "the clicker uploads go unanswered; a clicker votes, another votes while its post waits",
        testcloud::TestCloudFault::withStatus(503).after(std::chrono::minutes(10)),
        [&] {
            // The poll's first clicker has already caused a post; without this baseline the wait
            // below would pass at once on that older one.
            const std::size_t postsBefore = requestsTo("POST", TestCloudClicker::REMOTE_BATCH_POST).size();
            clickersVote(*base, 2, "C");
            ASSERT_TRUE(waitFor("the unanswered post", [&] {
                return requestsTo("POST", TestCloudClicker::REMOTE_BATCH_POST).size() > postsBefore;
            }));
            // Cast only after the post has arrived, so D cannot be part of it: C is held as a vote
            // in flight, D as one still waiting.
            clickersVote(*base, 3, "D");
        },
        2,
        [&] {
            cloud.clearScripts("POST", TestCloudClicker::REMOTE_BATCH_POST);
            EXPECT_EQ(clickerAnswers(*services, held.questionId), 1u);
        });
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(waitFor(
        "the held votes recorded", [&] { return clickerAnswers(*services, held.questionId) == 3; }, LONG_WAIT_MS));
    // The cloud has already received C once, in the unanswered post, so sending it again must not
    // record it twice.
    expectEachRecordedOnce(*services, held.questionId, 3);
    waitForCount(held.toolbar, 4);
    screenshot("03-resumed-count-4");
    EXPECT_TRUE(waitFor("the kept votes' file gone", [&] { return e2eVotesOnDisk(held.heldFolder) == 0; }));
    ASSERT_TRUE(stopPoll(held.toolbar, held.questionId));
}

} // namespace
