// A quick-start quiz in a class: set up from the toolbar, started in the
// cloud, answered and submitted by phones (the toolbar counts the
// submissions), and ended through the end-quiz prompt.
//
// Clickers take no part: the 2.4 GHz base the cases run has no quiz mode
// (the station refuses to enter quizzing), so only the first-generation base
// could collect quiz answers, and that one is reachable over HID only.

#include "E2eClassSteps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const QPoint kQuizzing(150, 25); // the class toolbar's quizzing button
const QString kQuickStartTitle = QStringLiteral("^Quorix Duruv - Quick Start Quiz$");
const QPoint kNumberOfQuestions(416, 437);
const QPoint kStartQuiz(460, 668);
// The quiz row's submitted count, left of where the polling row shows its
// response count.
const QRect kSubmittedCount(244, 25, 90, 26);
const QString kEndQuizTitle = QStringLiteral("^Confirm End Quiz$");
const QPoint kEndQuiz(451, 148);

const std::vector<std::vector<std::string>> kPhoneAnswers = {{"A", "B"}, {"A", "C"}, {"B", "C"}};

TEST_F(E2e, AQuiz)
{
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());

    step("set up a quick-start quiz of two questions");
    ASSERT_TRUE(clickIn(toolbar, kQuizzing));
    const auto setup = waitForWindow(kQuickStartTitle);
    ASSERT_TRUE(setup);
    ASSERT_TRUE(clickIn(*setup, kNumberOfQuestions));
    display.type(QStringLiteral("2"));
    screenshot("02-setup");
    ASSERT_TRUE(clickIn(*setup, kStartQuiz));

    step("the quiz starts in the cloud");
    std::string activityId;
    ASSERT_TRUE(waitFor("a quiz activity with its two questions", [&] {
        for (const std::string &id : services->activities.activityIds()) {
            const auto activity = services->activities.activity(id);
            if (activity && activity->activityType == "QUIZ" && activity->quizStarted
                && services->activities.questionIds(id).size() == 2) {
                activityId = id;
                return true;
            }
        }
        return false;
    }));
    const auto quiz = services->activities.activity(activityId);
    EXPECT_EQ(quiz->numberOfQuestions, 2);
    EXPECT_EQ(quiz->quizType, "QUICK_START");
    EXPECT_FALSE(quiz->ended);

    step("phones answer and submit the quiz");
    const std::vector<std::string> questions = services->activities.questionIds(activityId);
    for (std::size_t s = 0; s < kPhoneAnswers.size(); ++s) {
        const std::string student = "phone-student-" + std::to_string(s + 1);
        for (std::size_t q = 0; q < questions.size(); ++q)
            phoneAnswer(questions[q], student, kPhoneAnswers[s][q]);
        const int submitted = services->activities.submitQuiz(activityId, student);
        EXPECT_EQ(submitted, int(s + 1));
        EXPECT_GT(testcloud::TestCloudServices::announceQuizSubmission(services->pusher, student, submitted), 0u)
            << "no live channel heard the submission of " << student;
    }
    step("the toolbar counts the submissions");
    E2eTextMatch submittedCount;
    EXPECT_TRUE(waitFor("the submitted count 3", [&] {
        const QImage screen = display.screenshot();
        const auto frame = display.geometry(toolbar);
        if (screen.isNull() || !frame)
            return false;
        submittedCount = e2eBestTextMatch(screen.copy(kSubmittedCount.translated(frame->topLeft())), e2eNumbers(20),
                                          kCountFamily, kCountWeight, 14, 40);
        return submittedCount.text == QString::number(kPhoneAnswers.size());
    })) << "the count reads " << submittedCount.text.toStdString();
    screenshot("03-submitted-3");

    step("end the quiz");
    // The stop button is held back for a few seconds after the start.
    ASSERT_TRUE(waitForLog(QStringLiteral("handleEnableStopQuizButton")));
    ASSERT_TRUE(clickIn(toolbar, pollrow::kStartStop));
    const auto endQuiz = waitForWindow(kEndQuizTitle);
    ASSERT_TRUE(endQuiz);
    screenshot("04-end-quiz");
    ASSERT_TRUE(clickIn(*endQuiz, kEndQuiz));
    ASSERT_TRUE(waitFor("the quiz ended in the cloud", [&] { return services->activities.activity(activityId)->ended; }));
    EXPECT_TRUE(waitForNoWindow(kEndQuizTitle));
    EXPECT_EQ(services->activities.quizSubmissions(activityId).size(), kPhoneAnswers.size());

    step("end the class");
    ASSERT_TRUE(endCourse(toolbar, classbar::kExit, kEndClassTitle, kEndClassButton, {}));
    EXPECT_TRUE(waitForWindow(kCoursesTitle));
    screenshot("05-courses-again");
}

} // namespace
