// Clicker votes the cloud refuses for their remote cost only themselves: the
// votes cast with them, in the same upload, still reach the cloud and the
// toolbar's count.

#include "E2eClassSteps.h"
#include "E2eClickerUploads.h"

#include "support/testcloud/TestCloudClicker.h"
#include "support/testcloud/TestCloudFault.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using testcloud::TestCloudClicker;

// The first four of eight clickers are refused. Their votes come first in one
// upload: the cloud is away while they are cast, so the uploader holds all
// eight and posts them together once it is back.
TEST_F(E2e, ClickersRefusedAtTheFrontOfAnUploadHoldNoOtherVoteBack)
{
    QString toolbar;
    const std::string questionId = startAPollCountingOneAnswer(toolbar);
    ASSERT_FALSE(questionId.empty());

    step("eight clickers vote while the cloud is away; it refuses the first four's votes");
    std::vector<basesim::RemoteId> clickers;
    std::vector<std::string> cast;
    for (uint8_t i = 1; i <= 8; ++i) {
        clickers.emplace_back(0x52, 0x00, i);
        cast.push_back(clickers.back().hex());
    }
    const std::vector<std::string> refused(cast.begin(), cast.begin() + 4);
    const std::vector<std::string> taken(cast.begin() + 4, cast.end());
    services->clicker.setRefusedRemotes(refused);
    cloud.setFault("POST", TestCloudClicker::REMOTE_BATCH_POST, testcloud::TestCloudFault::withStatus(503));
    const std::string answers = "ABCDABCD";
    for (std::size_t i = 0; i < clickers.size(); ++i)
        EXPECT_TRUE(base->vote(clickers[i], std::string(1, answers[i]))) << "clicker " << cast[i];
    ASSERT_TRUE(waitFor("a post of all eight votes", [&] {
        for (const auto &post : requestsTo("POST", TestCloudClicker::REMOTE_BATCH_POST)) {
            if (e2ePostedRemotes(post, questionId) == cast)
                return true;
        }
        return false;
    }));
    cloud.clearScripts("POST", TestCloudClicker::REMOTE_BATCH_POST);

    step("the cloud is back: it takes the other four votes");
    const auto firstRefusal = waitForRequest("POST", TestCloudClicker::REMOTE_BATCH_POST,
                                             [](const TestCloudRequest &r) { return r.replyStatus == 400; });
    ASSERT_TRUE(firstRefusal);
    EXPECT_EQ(e2ePostedRemotes(*firstRefusal, questionId), cast) << "the eight votes did not go in one upload";
    const bool recorded = waitFor("the four other votes recorded", [&] {
        return e2eUploadedClickerVotes(services->clicker, questionId).size() == taken.size();
    });
    screenshot("02-after-the-refusals");
    ASSERT_TRUE(recorded) << "the cloud recorded " << e2eUploadedClickerVotes(services->clicker, questionId).size()
                          << " of the four votes";
    EXPECT_EQ(e2eUploadedClickerVotes(services->clicker, questionId), e2eOneVoteEach(taken));
    EXPECT_EQ(e2eClickerAnswers(services->activities, questionId), taken.size());
    waitForCount(toolbar, 1 + int(taken.size())); // with the phone's answer
    screenshot("03-count-5");

    step("the log warns of the four refused votes, kept aside, none dropped");
    EXPECT_TRUE(
        waitFor("a warning of the four refused votes", [&] { return e2eVotesKeptAside(app->logSinceStart()) >= 4; }));
    EXPECT_EQ(e2eVotesKeptAside(app->logSinceStart()), 4);
    EXPECT_EQ(e2eDroppedVoteWarnings(app->logSinceStart()), 0);
    EXPECT_FALSE(app->logSinceStart().contains(QStringLiteral("the cloud took none of")))
        << "the upload was held as refused whole";

    ASSERT_TRUE(stopPoll(toolbar, questionId));
    EXPECT_TRUE(endClass(toolbar));
}

} // namespace
