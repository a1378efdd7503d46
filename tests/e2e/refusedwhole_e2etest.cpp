// Clicker votes cast while the cloud refuses every upload for a while,
// whatever it carries, are not lost: once it takes uploads again each vote is
// recorded once and counted.

#include "E2eClassSteps.h"
#include "E2eClickerUploads.h"

#include "support/testcloud/TestCloudClicker.h"
#include "support/testcloud/TestCloudFault.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using testcloud::TestCloudClicker;
using testcloud::TestCloudFault;

constexpr int kPhones = 5;
constexpr int kClickers = 8;
constexpr int kRefusedUploads = 5;

// The base's eight clickers vote in one upload (the cloud cannot be reached
// while they vote); the cloud then refuses the next five uploads, which go
// through the split of the eight, and takes everything after.
TEST_F(E2e, EightClickersOutlastFiveUploadsRefusedWhatever)
{
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    const std::string questionId = startPoll(toolbar, classbar::kPolling);
    ASSERT_FALSE(questionId.empty());
    ASSERT_TRUE(answerPoll(questionId, {"A", "B", "C", "D", "A"}, {}));
    waitForCount(toolbar, kPhones);

    step("eight clickers vote while the cloud cannot take uploads");
    // Read on the cloud's thread.
    const auto unreachable = std::make_shared<std::atomic<bool>>(true);
    cloud.setFault("POST", TestCloudClicker::REMOTE_BATCH_POST,
                   TestCloudFault::withStatus(503).whileTrue([unreachable] { return unreachable->load(); }));
    std::vector<std::string> cast;
    const std::string answers = "BABCDBAB";
    for (int i = 1; i <= kClickers; ++i) {
        const basesim::RemoteId clicker(0x51, 0x00, uint8_t(i));
        cast.push_back(clicker.hex());
        EXPECT_TRUE(base->vote(clicker, std::string(1, answers[size_t(i - 1)]))) << "clicker " << clicker.hex();
    }
    ASSERT_TRUE(waitFor("an upload of all eight votes", [&] {
        for (const auto &post : requestsTo("POST", TestCloudClicker::REMOTE_BATCH_POST)) {
            if (e2ePostedRemotes(post, questionId) == cast)
                return true;
        }
        return false;
    }));

    step("the cloud refuses the next five uploads whatever they carry, then takes everything");
    const std::size_t postsBefore = requestsTo("POST", TestCloudClicker::REMOTE_BATCH_POST).size();
    // Queued refusals go before the standing fault, which ends at once.
    for (int i = 0; i < kRefusedUploads; ++i)
        cloud.queueFault("POST", TestCloudClicker::REMOTE_BATCH_POST,
                         TestCloudFault::withStatus(400, R"({"error":"BAD_REQUEST"})"));
    unreachable->store(false);
    const bool recorded = waitFor("the eight votes recorded", [&] {
        return e2eUploadedClickerVotes(services->clicker, questionId).size() == std::size_t(kClickers);
    });
    screenshot("02-after-the-refusals");
    ASSERT_TRUE(recorded) << "the cloud recorded " << e2eUploadedClickerVotes(services->clicker, questionId).size()
                          << " of the eight votes";
    EXPECT_EQ(e2eUploadedClickerVotes(services->clicker, questionId), e2eOneVoteEach(cast));
    EXPECT_EQ(e2eClickerAnswers(services->activities, questionId), std::size_t(kClickers));
    const auto posts = requestsTo("POST", TestCloudClicker::REMOTE_BATCH_POST);
    int refused = 0;
    for (std::size_t i = postsBefore; i < posts.size(); ++i)
        refused += posts[i].replyStatus == 400;
    EXPECT_EQ(refused, kRefusedUploads);
    // The first refused upload carried all eight.
    ASSERT_GT(posts.size(), postsBefore);
    EXPECT_EQ(e2ePostedRemotes(posts[postsBefore], questionId), cast);
    waitForCount(toolbar, kPhones + kClickers);
    screenshot("03-count-13");
    EXPECT_EQ(e2eDroppedVoteWarnings(app->logSinceStart()), 0) << "a vote was dropped";

    ASSERT_TRUE(stopPoll(toolbar, questionId));
    EXPECT_TRUE(endClass(toolbar));
}

} // namespace
