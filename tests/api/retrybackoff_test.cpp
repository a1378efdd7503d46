// The back-off of the requests a class asks again: each failure doubles the
// wait up to the longest, a success starts over, and a retry asked for while
// one is pending replaces it.

#include "api/clsRetryBackoff.h"

#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QObject>

#include <vector>

TEST(RetryBackoff, EachFailureDoublesTheWaitUpToTheLongestAndASuccessStartsOver)
{
    QObject owner;
    clsRetryBackoff backoff(&owner, 10, 45);
    std::vector<int> waits;
    for (int i = 0; i < 5; ++i) {
        waits.push_back(backoff.nextDelayMs());
        backoff.retryLater([] {});
    }
    EXPECT_EQ(waits, (std::vector<int>{10, 20, 40, 45, 45}));
    EXPECT_TRUE(backoff.isPending());
    backoff.reset();
    EXPECT_FALSE(backoff.isPending());
    EXPECT_EQ(backoff.nextDelayMs(), 10);
}

TEST(RetryBackoff, OnlyTheLastAttemptAskedForRunsOnceAndAResetDropsIt)
{
    QObject owner;
    clsRetryBackoff backoff(&owner, 1, 5);
    int first = 0;
    int second = 0;
    backoff.retryLater([&] { ++first; });
    backoff.retryLater([&] { ++second; });
    ASSERT_TRUE(waitUntil([&] { return second == 1; }));
    EXPECT_FALSE(backoff.isPending());
    EXPECT_EQ(first, 0);

    int dropped = 0;
    backoff.retryLater([&] { ++dropped; });
    backoff.reset();
    int later = 0;
    backoff.retryLater([&] { ++later; });
    ASSERT_TRUE(waitUntil([&] { return later == 1; }));
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(second, 1);
}
