#include "implementations/VoteTimer.h"

#include "config/QuorixSettings.h"
#include "config/QuorixVariables.h"
#include "support/DeferredDeletes.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "support/WindowListPrinters.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QThread>
#include <QTimer>

namespace {

// A timer second long enough that no test ever sees one pass.
constexpr int kVoteTimerFrozenSecondMs = 3600 * 1000;

QTimer *voteTimerCountdown(VoteTimer &timer)
{
    return timer.findChild<QTimer *>();
}

} // namespace

TEST(VoteTimerTest, CountdownRunsDownStopsItselfOnceAndCanStartAgain)
{
    VoteTimer timer(30, 0);
    timer.setSecondLength(20);
    QSignalSpy started(&timer, &VoteTimer::started);
    QSignalSpy stopped(&timer, &VoteTimer::stopped);
    EXPECT_EQ(timer.getTimerMode(), VoteTimer::CountDown);

    for (int run = 0; run < 2; ++run) {
        timer.start();
        EXPECT_EQ(started.count(), run + 1);
        const int first = timer.getTime();
        EXPECT_LE(first, 30);
        EXPECT_FALSE(timer.isTimerAutoStopped());
        EXPECT_TRUE(waitUntil([&] { return stopped.count() == run + 1 || timer.getTime() < first; }));

        ASSERT_TRUE(waitUntil([&] { return stopped.count() == run + 1; }));
        EXPECT_EQ(timer.getTime(), 0);
        EXPECT_EQ(timer.getTimeString(), QStringLiteral("00:00"));
        EXPECT_TRUE(timer.isTimerAutoStopped());
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(stopped.count(), 2);
    EXPECT_EQ(started.count(), 2);
}

TEST(VoteTimerTest, CountUpRunsUntilStoppedAndKeepsItsTimeWithoutStoppedSignal)
{
    VoteTimer timer(0, 0);
    timer.setSecondLength(10);
    QSignalSpy stopped(&timer, &VoteTimer::stopped);
    EXPECT_EQ(timer.getTimerMode(), VoteTimer::CountUp);

    timer.start();
    EXPECT_EQ(timer.getTimerMode(), VoteTimer::CountUp);
    EXPECT_EQ(timer.findChild<QTimer *>(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return timer.getTime() >= 3; }));
    timer.stop();
    const int atStop = timer.getTime();
    EXPECT_GE(atStop, 3);

    QThread::msleep(50); // five more timer seconds must not count
    QCoreApplication::processEvents();
    EXPECT_EQ(timer.getTime(), atStop);
    EXPECT_EQ(stopped.count(), 0);
    EXPECT_FALSE(timer.isTimerAutoStopped());
}

TEST(VoteTimerTest, StartWhileStartedAndStopWhileNotStartedOnlyLog)
{
    VoteTimer timer(30, 0);
    timer.setSecondLength(kVoteTimerFrozenSecondMs);
    QSignalSpy started(&timer, &VoteTimer::started);
    LogCapture log(LogCapture::Typed);

    timer.stop();
    EXPECT_TRUE(log.has("warning Trying to stop VoteTimer while status is not Started"))
        << log.lines().join('\n').toStdString();

    timer.start();
    timer.start();
    EXPECT_EQ(started.count(), 1);
    EXPECT_TRUE(log.anyContains(QStringLiteral("Trying to start VoteTimer while status is not Inactive")));
    EXPECT_EQ(timer.findChildren<QTimer *>().size(), 1); // the second start made no second countdown
    // Whole seconds left, truncated: any elapsed millisecond shows 29.
    EXPECT_GE(timer.getTime(), 29);
    EXPECT_LE(timer.getTime(), 30);

    timer.stop();
    timer.stop();
    EXPECT_TRUE(timer.isTimerAutoStopped());
    EXPECT_EQ(log.lines().count(QStringLiteral("warning Trying to stop VoteTimer while status is not Started")), 2);
}

TEST(VoteTimerTest, TimeTextOfAnInactiveTimerIsItsDurationAsMinutesAndSeconds)
{
    struct Case
    {
        unsigned int duration;
        const char *text;
        const char *warning;
    };
    const Case cases[] = {
        {0, "00:00", "warning runaway but not started not stopped 0"},
        {59, "00:59", "warning stopwatch but not started not stopped 59"},
        {65, "01:05", "warning stopwatch but not started not stopped 65"},
        {600, "10:00", "warning stopwatch but not started not stopped 600"},
        {6000, "100:00", "warning stopwatch but not started not stopped 6000"},
    };
    for (const Case &c : cases) {
        VoteTimer timer(c.duration, 5);
        timer.add(10);
        timer.sub(10);
        LogCapture log(LogCapture::Typed);
        EXPECT_EQ(timer.getTimeString(), QString::fromLatin1(c.text)) << c.duration;
        EXPECT_TRUE(log.has(c.warning)) << log.lines().join('\n').toStdString();
    }
}

TEST(VoteTimerTest, RescheduleMovesTheRunningCountdownButNeverPastItsEnd)
{
    VoteTimer timer(30, 0);
    timer.setSecondLength(kVoteTimerFrozenSecondMs);
    QSignalSpy stopped(&timer, &VoteTimer::stopped);
    timer.start();
    QTimer *countdown = voteTimerCountdown(timer);
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->interval(), 30 * kVoteTimerFrozenSecondMs);
    // Whole seconds left, truncated: any elapsed millisecond shows one less.
    const auto showsWholeSeconds = [&timer](int whole) {
        const int shown = timer.getTime();
        return shown == whole || shown == whole - 1;
    };

    timer.rescheduleTimer(15);
    EXPECT_EQ(countdown->interval(), 45 * kVoteTimerFrozenSecondMs);
    EXPECT_TRUE(countdown->isActive());
    EXPECT_TRUE(showsWholeSeconds(45)) << timer.getTime();

    timer.rescheduleTimer(-20);
    EXPECT_EQ(countdown->interval(), 25 * kVoteTimerFrozenSecondMs);
    EXPECT_TRUE(showsWholeSeconds(25)) << timer.getTime();

    timer.rescheduleTimer(-100); // more than remains: the countdown ends now
    EXPECT_EQ(countdown->interval(), 0);
    EXPECT_TRUE(stopped.wait(kWaitMs));
    EXPECT_EQ(timer.getTime(), 0);
    EXPECT_TRUE(timer.isTimerAutoStopped());
}

TEST(VoteTimerTest, RescheduleOfAnIdleTimerChangesOnlyACountdownsDuration)
{
    // Count-up: nothing changes.
    VoteTimer countUp(0, 0);
    countUp.rescheduleTimer(10);
    EXPECT_EQ(countUp.getTimerMode(), VoteTimer::CountUp);
    EXPECT_EQ(countUp.getTime(), 0);

    // A demographics duration never drops to zero or below.
    VoteTimer demographics(0, 0);
    demographics.retrieveDemographicsDuration(30);
    demographics.rescheduleTimer(-40);
    EXPECT_EQ(demographics.getTime(), 30);
    demographics.rescheduleTimer(-10);
    EXPECT_EQ(demographics.getTime(), 20);

    // Cut to zero or below, an idle countdown takes back its initial duration.
    VoteTimer quiz(0, 0);
    quiz.retrieveSppDuration(30);
    quiz.rescheduleTimer(-40);
    EXPECT_EQ(quiz.getTime(), 30);
}

TEST(VoteTimerTest, DurationsComeFromSettingsUnlessAQuizOrDemographicsDurationIsInForce)
{
    VoteTimer timer(10, 0);
    {
        LogCapture log;
        timer.retrieveSettings();
        EXPECT_TRUE(log.anyContains(QStringLiteral("Warning, settings are not set!")));
    }
    EXPECT_EQ(timer.getTime(), 10);

    QuorixVariables variables;
    QuorixSettings settings(&variables, nullptr);
    settings.setTimerTime(90u);
    timer.setSettings(&settings);
    timer.retrieveSettings();
    EXPECT_EQ(timer.getTimerMode(), VoteTimer::CountDown);
    EXPECT_EQ(timer.getTime(), 90);

    timer.retrieveSppDuration(45);
    settings.setTimerTime(120u);
    timer.retrieveSettings();
    EXPECT_EQ(timer.getTime(), 45);
    timer.retrieveSppDuration(-1);
    EXPECT_EQ(timer.getTime(), 120);

    timer.retrieveSppNoTimeLimit();
    timer.retrieveSettings();
    EXPECT_EQ(timer.getTimerMode(), VoteTimer::CountUp);
    EXPECT_EQ(timer.getTime(), 0);

    timer.retrieveDemographicsDuration(20);
    EXPECT_EQ(timer.getTimerMode(), VoteTimer::CountDown);
    EXPECT_EQ(timer.getTime(), 20);
    settings.setTimerTime(0u);
    timer.retrieveDemographicsDuration(-1);
    EXPECT_EQ(timer.getTimerMode(), VoteTimer::CountUp);

    // A negative quiz duration other than -1 is no limit, not a huge one.
    timer.retrieveSppDuration(-5);
    EXPECT_EQ(timer.getTimerMode(), VoteTimer::CountUp);
    EXPECT_EQ(timer.getTime(), 0);
}

TEST(VoteTimerTest, DurationSetByQuizAppliesFromTheNextStart)
{
    VoteTimer timer(30, 0);
    timer.setSecondLength(kVoteTimerFrozenSecondMs);
    timer.start();
    timer.retrieveSppDuration(50);
    EXPECT_EQ(voteTimerCountdown(timer)->interval(), 30 * kVoteTimerFrozenSecondMs);
    timer.stop();
    flushDeferredDeletes();
    EXPECT_EQ(voteTimerCountdown(timer), nullptr);
    timer.start();
    EXPECT_EQ(voteTimerCountdown(timer)->interval(), 50 * kVoteTimerFrozenSecondMs);
}

TEST(VoteTimerTest, ALateExpiryShowsZeroNotNegativeTime)
{
    VoteTimer timer(1, 0);
    timer.setSecondLength(20);
    timer.start();
    QThread::msleep(100); // the expiry cannot run: no events are processed
    EXPECT_FALSE(timer.isTimerAutoStopped());
    EXPECT_EQ(timer.getTime(), 0);
    EXPECT_EQ(timer.getTimeString(), QStringLiteral("00:00"));
}
