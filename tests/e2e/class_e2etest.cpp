// The whole application as an instructor uses it: signed in through the web
// page, a course picked, polls run over the screen while phones and clickers
// answer, the class ended; driven through the display's input and watched
// through the screen, the cloud's record and the application's log.

#include "E2eClassSteps.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <string>

namespace {

TEST_F(E2e, AClass)
{
    const QString toolbar = startClass("02-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());

    const std::string questionId = startPoll(toolbar, classbar::kPolling);
    ASSERT_FALSE(questionId.empty());

    // Phones B A B C B and clickers B C B A D: A 2, B 5, C 2, D 1.
    ASSERT_TRUE(answerPoll(questionId, {"B", "A", "B", "C", "B"}, {"B", "C", "B", "A", "D"}));
    EXPECT_EQ(services->activities.answers(questionId).size(), 10u);
    waitForCount(toolbar, 10);
    screenshot("03-count-10");

    step("the results window charts the answers by choice");
    ASSERT_TRUE(clickIn(toolbar, pollrow::kResults));
    waitForBars(toolbar, {{'A', 2}, {'B', 5}, {'C', 2}, {'D', 1}}, "bars of 2, 5, 2 and 1 answers");
    screenshot("04-results");

    ASSERT_TRUE(stopPoll(toolbar, questionId));

    step("mark the correct answer");
    // The chart takes a grade once it shows the ended question.
    ASSERT_TRUE(waitForLogAfter(QStringLiteral("handleStopPollingQuestion"), QStringLiteral("refreshed at")));
    ASSERT_TRUE(markCorrect(toolbar, 'B'));
    screenshot("05-graded");

    ASSERT_TRUE(endClass(toolbar, "06-end-class"));
    screenshot("07-courses-again");
}

TEST_F(E2e, AnEvent)
{
    const QString toolbar = startCourse(1, TestCloudWebApp::DEMO_EVENT_ID, "01-event-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());

    const std::string questionId = startPoll(toolbar, eventbar::kPolling);
    ASSERT_FALSE(questionId.empty());
    ASSERT_TRUE(answerPoll(questionId, {"A", "C", "C"}, {"C", "B"}));
    waitForCount(toolbar, 5);
    screenshot("02-event-poll");
    ASSERT_TRUE(stopPoll(toolbar, questionId));

    step("End Event");
    ASSERT_TRUE(endCourse(toolbar, eventbar::kExit, kEndEventTitle, kEndEventButton, "03-end-event"));

    step("the survey after the event");
    const auto survey = waitForWindow(kSurveyTitle);
    ASSERT_TRUE(survey);
    ASSERT_TRUE(clickUntil(*survey, kSurveySubmit, "the survey's close",
                           [&] { return app->logSinceStart().contains(QStringLiteral("Skip/Submit Clicked")); }));
    screenshot("04-survey-done");
    EXPECT_TRUE(waitForNoWindow(kSurveyTitle));
    EXPECT_TRUE(waitForWindow(kCoursesTitle));
    EXPECT_TRUE(waitForNoWindow(kClassToolbarTitle));
}

TEST_F(E2e, ACrashMidClassAndARestart)
{
    QString toolbar;
    const std::string questionId = startAPollCounting(toolbar, {"B", "A"}, {"B"});
    ASSERT_FALSE(questionId.empty());
    screenshot("02-before-the-crash");

    step("the application is killed mid-class");
    const std::string meetingId = services->meetings.meetings().back().meetingId;
    app->kill();
    // The cloud reports the class's poll as its running activity, with the
    // question the application created.
    reportRunningPoll(questionId);

    const QString resumed = restartAndResumeClass("04-resumed", "03-resume-prompt");
    ASSERT_FALSE(resumed.isEmpty());
    EXPECT_EQ(services->meetings.meetings().size(), 1u) << "a new meeting was started";
    EXPECT_FALSE(services->meetings.meeting(meetingId)->ended);

    step("the resumed class polls on its question");
    // The running question's count comes back from the cloud, and a later
    // answer moves it on.
    waitForCount(resumed, 3);
    phoneAnswer(questionId, "phone-student-3", "C");
    waitForCount(resumed, 4);
    screenshot("05-resumed-count");
    ASSERT_TRUE(stopPoll(resumed, questionId));
}

} // namespace
