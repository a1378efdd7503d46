// Clicker votes held while the cloud's refusals come and go (every other
// upload refused, whatever it carries, for a while) are not lost: once it
// takes uploads again each vote is recorded once and counted.

#include "E2eClassSteps.h"
#include "E2eClickerUploads.h"

#include "support/testcloud/TestCloudClicker.h"
#include "support/testcloud/TestCloudFault.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using testcloud::TestCloudClicker;
using testcloud::TestCloudFault;

constexpr int kPhones = 5;
constexpr int kClickers = 8;
constexpr std::chrono::seconds kComingAndGoing{40};

// The base's eight clickers vote in one upload (the cloud is down while they
// vote); the cloud then refuses every other upload for 40 s, the first of them
// the one that carries all eight, and takes everything after.
TEST_F(E2e, EightClickersOutlastACloudRefusingEveryOtherUpload)
{
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    const std::string questionId = startPoll(toolbar, classbar::kPolling);
    ASSERT_FALSE(questionId.empty());
    ASSERT_TRUE(answerPoll(questionId, {"A", "B", "C", "D", "A"}, {}));
    waitForCount(toolbar, kPhones);

    step("eight clickers vote while the cloud is down");
    // Read on the cloud's thread.
    const auto down = std::make_shared<std::atomic<bool>>(true);
    cloud.setFault("POST", TestCloudClicker::REMOTE_BATCH_POST,
                   TestCloudFault::withStatus(503).whileTrue([down] { return down->load(); }));
    std::vector<std::string> cast;
    const std::string answers = "CABCDBAB";
    for (int i = 1; i <= kClickers; ++i) {
        const basesim::RemoteId clicker(0x53, 0x00, uint8_t(i));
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

    step("the cloud refuses every other upload for 40 s, whatever it carries, then takes everything");
    const std::size_t postsBefore = requestsTo("POST", TestCloudClicker::REMOTE_BATCH_POST).size();
    const auto until = std::chrono::steady_clock::now() + kComingAndGoing;
    services->clicker.setAnswerScript(
        [until](std::size_t post) { return post % 2 == 0 && std::chrono::steady_clock::now() < until; });
    down->store(false);
    const bool recorded = waitFor("the eight votes recorded", [&] {
        return e2eUploadedClickerVotes(services->clicker, questionId).size() == std::size_t(kClickers);
    });
    screenshot("02-after-the-refusals");
    ASSERT_TRUE(recorded) << "the cloud recorded " << e2eUploadedClickerVotes(services->clicker, questionId).size()
                          << " of the eight votes";
    EXPECT_EQ(e2eUploadedClickerVotes(services->clicker, questionId), e2eOneVoteEach(cast));
    EXPECT_EQ(e2eClickerAnswers(services->activities, questionId), std::size_t(kClickers));
    const auto posts = requestsTo("POST", TestCloudClicker::REMOTE_BATCH_POST);
    ASSERT_GT(posts.size(), postsBefore);
    // The first upload the script refused carried all eight.
    EXPECT_EQ(e2ePostedRemotes(posts[postsBefore], questionId), cast);
    EXPECT_EQ(posts[postsBefore].replyStatus, 400);
    waitForCount(toolbar, kPhones + kClickers);
    screenshot("03-count-13");
    EXPECT_EQ(e2eDroppedVoteWarnings(app->logSinceStart()), 0) << "a vote was dropped";
    services->clicker.setAnswerScript({});

    ASSERT_TRUE(stopPoll(toolbar, questionId));
    EXPECT_TRUE(endClass(toolbar));
}

} // namespace
