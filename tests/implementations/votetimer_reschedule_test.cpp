#include "implementations/VoteTimer.h"

#include "support/DeferredDeletes.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimer>

namespace {

// No timer second passes during these tests, so a reschedule always lands
// in the first second of the run.
constexpr int kRescheduleFrozenSecondMs = 3600 * 1000;

} // namespace

// Cutting a countdown to its end before one second has passed must end that
// run, not turn the next start into a count-up.
TEST(VoteTimerRescheduleTest, CountdownCutToItsEndInItsFirstSecondStillCountsDownNextTime)
{
    struct Case
    {
        const char *name;
        int delta;
        bool stopByHand; // stop() before the expiry has run
    };
    const Case cases[] = {
        {"exactly to the end, expiry", -30, false},
        {"past the end, expiry", -100, false},
        {"past the end, stopped by hand first", -100, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VoteTimer timer(30, 0);
        timer.setSecondLength(kRescheduleFrozenSecondMs);
        QSignalSpy stopped(&timer, &VoteTimer::stopped);
        timer.start();

        timer.rescheduleTimer(c.delta);
        EXPECT_EQ(timer.getTime(), 0);
        if (c.stopByHand) {
            timer.stop();
            EXPECT_EQ(stopped.count(), 0);
        } else {
            ASSERT_TRUE(waitUntil([&] { return stopped.count() == 1; }));
        }
        EXPECT_TRUE(timer.isTimerAutoStopped());
        EXPECT_EQ(timer.getTime(), 0);
        flushDeferredDeletes();

        timer.start();
        EXPECT_EQ(timer.getTimerMode(), VoteTimer::CountDown);
        QTimer *countdown = timer.findChild<QTimer *>();
        ASSERT_NE(countdown, nullptr);
        EXPECT_EQ(countdown->interval(), 30 * kRescheduleFrozenSecondMs);
        EXPECT_TRUE(countdown->isActive());
        EXPECT_GE(timer.getTime(), 29);
        timer.stop();
        EXPECT_EQ(stopped.count(), c.stopByHand ? 0 : 1);
    }
}

// The same cut on a countdown that is not running (before its first start or
// after a stop) leaves it a countdown of its initial duration.
TEST(VoteTimerRescheduleTest, IdleCountdownCutToZeroOrBelowStillCountsDownNextTime)
{
    const struct
    {
        const char *name;
        int delta;
        bool runFirst; // started and stopped by hand before the cut
    } cases[] = {
        {"never started, exactly to zero", -30, false},
        {"never started, below zero", -100, false},
        {"stopped, below zero", -100, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        VoteTimer timer(30, 0);
        timer.setSecondLength(kRescheduleFrozenSecondMs);
        if (c.runFirst) {
            timer.start();
            timer.stop();
            flushDeferredDeletes();
        }
        timer.rescheduleTimer(c.delta);
        if (!c.runFirst) {
            EXPECT_EQ(timer.getTime(), 30);
        }

        timer.start();
        EXPECT_EQ(timer.getTimerMode(), VoteTimer::CountDown);
        QTimer *countdown = timer.findChild<QTimer *>();
        ASSERT_NE(countdown, nullptr);
        EXPECT_EQ(countdown->interval(), 30 * kRescheduleFrozenSecondMs);
        EXPECT_GE(timer.getTime(), 29);
        timer.stop();
        flushDeferredDeletes();
    }
}
