// Polls and quizzes of a course whose poll timer counts down: the demo
// course set to a countdown of a few seconds in the cloud before it is
// picked; a poll started from the toolbar counts down on screen and ends
// itself in the cloud at 0, without a click on stop; a quick-start quiz
// counts down on screen from the same seconds.

#include "E2eClassSteps.h"

#include "support/testcloud/TestCloudCourse.h"

#include <gtest/gtest.h>

#include <QList>
#include <QStringList>

#include <cstdio>
#include <QStringList>

#include <string>

namespace {

// The course's countdown: long enough to read a few times off the screen.
const int kCountdownSeconds = 8;

// Where the poll and the quiz rows show their time, from the toolbar's
// corner: left of the response count, below the row's caption and right of
// the spin buttons (whose ink would spoil the match).
const QRect kCountdownTime(152, 26, 96, 28);

// The demo course's settings in the cloud: its polls count down.
std::string countdownCourse()
{
    return testcloud::TestCloudCourse::withPollTimer(testcloud::TestCloudCourse::demoCourseInformation(), "COUNT_DOWN",
                                                     kCountdownSeconds);
}

// The time the toolbar shows, in seconds; -1 when unreadable.
int shownSeconds(const E2eDisplay &display, const QString &toolbar)
{
    const QImage screen = display.screenshot();
    const auto frame = display.geometry(toolbar);
    if (!frame || screen.isNull())
        return -1;
    QStringList times;
    // Up to the first time that says the poll counts up past its countdown.
    for (int s = 0; s <= kCountdownSeconds + 3; ++s)
        times << QStringLiteral("00:%1").arg(s, 2, 10, QLatin1Char('0'));
    const E2eTextMatch match = e2eBestTextMatch(screen.copy(kCountdownTime.translated(frame->topLeft())), times,
                                                kCountFamily, kCountWeight, 20, 40);
    if (match.text.isEmpty() || match.mismatch > 0.3)
        return -1;
    return match.text.mid(3).toInt();
}

// Adds the time the toolbar shows to `seen` when it changed; whether the
// time is past the course's countdown (counting up).
bool readTime(const E2eDisplay &display, const QString &toolbar, QList<int> &seen)
{
    const int seconds = shownSeconds(display, toolbar);
    if (seconds >= 0 && (seen.isEmpty() || seen.last() != seconds))
        seen << seconds;
    return !seen.isEmpty() && seen.last() > kCountdownSeconds;
}

// Whether the seconds fall from at most the course's countdown, never
// rising, over more than one reading.
bool countdownFell(const QList<int> &seconds)
{
    if (seconds.size() < 2 || seconds.first() > kCountdownSeconds)
        return false;
    for (int i = 1; i < seconds.size(); ++i) {
        if (seconds.at(i) > seconds.at(i - 1))
            return false;
    }
    return seconds.last() < seconds.first();
}

std::string describeSeconds(const QList<int> &seconds)
{
    std::string text;
    for (int s : seconds)
        text += std::to_string(s) + " ";
    return text;
}

TEST_F(E2e, APollCountsDownAndEndsItselfAtZero)
{
    step("the demo course's polls count down");
    services->courses.setCourseInformation(TestCloudWebApp::DEMO_COURSE_ID, countdownCourse());
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());

    const std::string questionId = startPoll(toolbar, classbar::kPolling);
    ASSERT_FALSE(questionId.empty());

    step("the toolbar counts down and the poll ends itself");
    const auto ended = [&] {
        const auto question = services->activities.question(questionId);
        return question && question->ended;
    };
    QList<int> seconds;
    bool shot = false;
    waitFor("the question ended in the cloud", [&] {
        const bool pastCountdown = readTime(display, toolbar, seconds);
        if (!shot && seconds.size() == 2) {
            screenshot("02-counting-down");
            shot = true;
        }
        return pastCountdown || ended();
    });
    std::printf("e2e: the toolbar showed %s\n", describeSeconds(seconds).c_str());
    EXPECT_TRUE(countdownFell(seconds)) << "the toolbar showed " << describeSeconds(seconds);
    ASSERT_TRUE(ended()) << "the poll did not end itself; the toolbar showed " << describeSeconds(seconds);
    EXPECT_EQ(services->activities.question(questionId)->endRequests, 1);
    EXPECT_TRUE(waitFor("the base station out of voting", [&] { return base->state() != basesim::BaseState::Voting; }));
    screenshot("03-ended");

    ASSERT_TRUE(endClass(toolbar, "04-end-class"));
}

TEST_F(E2e, AQuickStartQuizCountsDown)
{
    step("the demo course's polls count down");
    services->courses.setCourseInformation(TestCloudWebApp::DEMO_COURSE_ID, countdownCourse());
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());

    step("start a quick-start quiz of two questions");
    const auto setup = openQuickStart(toolbar, 2);
    ASSERT_TRUE(setup);
    screenshot("02-setup");
    ASSERT_TRUE(clickIn(*setup, quizrow::kStartQuiz));

    step("the quiz starts in the cloud");
    const std::string activityId = waitForStartedQuiz(2);
    ASSERT_FALSE(activityId.empty());

    step("the toolbar counts the quiz down");
    QList<int> seconds;
    waitFor("the quiz's time at 0",
            [&] { return readTime(display, toolbar, seconds) || (seconds.size() > 1 && seconds.last() == 0); });
    screenshot("03-quiz-at-0");
    std::printf("e2e: the toolbar showed %s\n", describeSeconds(seconds).c_str());
    EXPECT_TRUE(countdownFell(seconds)) << "the toolbar showed " << describeSeconds(seconds);
    EXPECT_FALSE(services->activities.activity(activityId)->ended) << "the quiz ended by itself";

    step("end the quiz");
    ASSERT_TRUE(endQuiz(toolbar));
    ASSERT_TRUE(
        waitFor("the quiz ended in the cloud", [&] { return services->activities.activity(activityId)->ended; }));

    ASSERT_TRUE(endCourse(toolbar, classbar::kExit, kEndClassTitle, kEndClassButton, {}));
    EXPECT_TRUE(waitForWindow(kCoursesTitle));
}

} // namespace
