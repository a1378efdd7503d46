// The re-open back-off of the class session's web socket: the delay
// sequence with its cap, the timer kind per delay, and the counts that decide
// whether a session stop schedules a re-open.
#include "ui/toolbar/ToolbarReopenBackoff.h"

#include "support/LogCapture.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QObject>

#include <memory>
#include <vector>

namespace {

TEST(ToolbarReopenBackoffTest, DelaysFollowFibonacciAndStopAtTheFirstValueAboveTheLimit)
{
    const std::vector<int> expected = {1,   2,   3,   5,   8,    13,   21,   34,   55,    89,    144,
                                       233, 377, 610, 987, 1597, 2584, 4181, 6765, 10946, 10946, 10946};
    ToolbarReopenBackoff backoff;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(backoff.advance(), expected[i]) << "call " << i + 1;

    // Only a new toolbar starts the sequence again.
    backoff.reset();
    EXPECT_EQ(backoff.advance(), 1);
    EXPECT_EQ(backoff.advance(), 2);
}

TEST(ToolbarReopenBackoffTest, PreciseTimerBelowTwoSecondsCoarseFromThen)
{
    const struct
    {
        int delayMs;
        Qt::TimerType type;
    } cases[] = {{1, Qt::PreciseTimer},   {1597, Qt::PreciseTimer}, {1999, Qt::PreciseTimer},
                 {2000, Qt::CoarseTimer}, {2584, Qt::CoarseTimer},  {10946, Qt::CoarseTimer}};
    for (const auto &c : cases)
        EXPECT_EQ(ToolbarReopenBackoff::timerTypeFor(c.delayMs), c.type) << c.delayMs;
}

TEST(ToolbarReopenBackoffTest, StopWithoutErrorsIsAnIntendedClosureAndSchedulesNothing)
{
    LogCapture log;
    ToolbarReopenBackoff backoff;
    QObject context;
    int reopened = 0;
    const auto result = backoff.sessionStopped(&context, [&] { ++reopened; });
    EXPECT_FALSE(result.scheduled);
    EXPECT_EQ(backoff.reopenAttemptCount(), 0);
    EXPECT_TRUE(log.anyContains(QStringLiteral("no errors, assuming intentional closure")));
    // The sequence did not move.
    EXPECT_EQ(backoff.currentDelayMs(), 1);
    EXPECT_EQ(backoff.previousDelayMs(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(reopened, 0);
}

TEST(ToolbarReopenBackoffTest, EachErrorAndStopReopensWithTheNextDelayAndAStartDoesNotRewind)
{
    ToolbarReopenBackoff backoff;
    QObject context;
    int reopened = 0;
    const int expectedDelays[] = {1, 2, 3};
    for (int i = 0; i < 3; ++i) {
        backoff.noteSocketError();
        const auto result = backoff.sessionStopped(&context, [&] { ++reopened; });
        EXPECT_TRUE(result.scheduled);
        EXPECT_EQ(result.delayMs, expectedDelays[i]);
        EXPECT_EQ(result.attempt, i + 1);
        EXPECT_EQ(result.errorCount, i + 1);
        ASSERT_TRUE(waitUntil([&] { return reopened == i + 1; }));
    }

    // A start after errors clears them (the caller then declares the network
    // normal); a second start has nothing to clear.
    EXPECT_TRUE(backoff.sessionStarted());
    EXPECT_EQ(backoff.socketErrorCount(), 0);
    EXPECT_FALSE(backoff.sessionStarted());

    backoff.noteSocketError();
    EXPECT_EQ(backoff.sessionStopped(&context, [&] { ++reopened; }).delayMs, 5);
    EXPECT_EQ(backoff.reopenAttemptCount(), 4);
}

TEST(ToolbarReopenBackoffTest, ReopenIsDroppedWhenItsContextGoesFirst)
{
    ToolbarReopenBackoff backoff;
    auto context = std::make_unique<QObject>();
    bool reopened = false;
    backoff.noteSocketError();
    ASSERT_TRUE(backoff.sessionStopped(context.get(), [&] { reopened = true; }).scheduled);
    context.reset();
    QObject probe;
    bool later = false;
    backoff.noteSocketError();
    backoff.sessionStopped(&probe, [&] { later = true; }); // 2 ms, after the first would have run
    ASSERT_TRUE(waitUntil([&] { return later; }));
    EXPECT_FALSE(reopened);
}

} // namespace
