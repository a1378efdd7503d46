// Clicker votes held while the cloud refuses every upload for a while, or
// while its refusals come and go (whatever the upload carries), are not lost:
// once it takes uploads again each vote is recorded once and counted.

#include "E2eClassSteps.h"

#include "support/testcloud/TestCloudClicker.h"
#include "support/testcloud/TestCloudFault.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using testcloud::TestCloudClicker;
using testcloud::TestCloudFault;
using testcloud::TestCloudRequest;

constexpr int kRefusedUploads = 5;
constexpr std::chrono::seconds kComingAndGoing{40};

// The cloud refuses the five uploads after the one of all eight, which go
// through the split of the eight, and takes everything after.
TEST_F(E2e, EightClickersOutlastFiveUploadsRefusedWhatever)
{
    eightClickersOutlast(
        0x51,
        [&] {
            step("the cloud refuses the next five uploads whatever they carry, then takes everything");
            // Queued refusals go before the standing fault, which ends at once.
            for (int i = 0; i < kRefusedUploads; ++i)
                cloud.queueFault("POST", TestCloudClicker::REMOTE_BATCH_POST,
                                 TestCloudFault::withStatus(400, R"({"error":"BAD_REQUEST"})"));
        },
        [](const std::vector<TestCloudRequest> &posts) {
            int refused = 0;
            for (const auto &post : posts)
                refused += post.replyStatus == 400;
            EXPECT_EQ(refused, kRefusedUploads);
        });
}

// The cloud refuses every other upload for 40 s, the first of them the one
// that carries all eight, and takes everything after.
TEST_F(E2e, EightClickersOutlastACloudRefusingEveryOtherUpload)
{
    eightClickersOutlast(
        0x53,
        [&] {
            step("the cloud refuses every other upload for 40 s, whatever it carries, then takes everything");
            const auto until = std::chrono::steady_clock::now() + kComingAndGoing;
            services->clicker.setAnswerScript(
                [until](std::size_t post) { return post % 2 == 0 && std::chrono::steady_clock::now() < until; });
        },
        [&](const std::vector<TestCloudRequest> &posts) {
            services->clicker.setAnswerScript({});
            ASSERT_FALSE(posts.empty());
            EXPECT_EQ(posts.front().replyStatus, 400);
        });
}

} // namespace
