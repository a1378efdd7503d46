// Grading a pre-authored quiz that follows a quick-start quiz in the same
// class: the quiz picker takes the pre-authored quiz's click after the quick
// start, the quiz runs under its own activity, and an answer marked correct
// in its results reaches the cloud under that activity (the test cloud
// refuses a grade sent under another activity than its question's).

#include "E2eClassSteps.h"
#include "E2eToolbarWindows.h"

#include "support/testcloud/TestCloudDemo.h"
#include "support/testcloud/TestCloudDemoStudents.h"
#include "support/testcloud/TestCloudPreAuthoredQuizzes.h"
#include "support/testcloud/TestCloudResults.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace toolbarwindows;
using testcloud::TestCloudDemo;
using testcloud::TestCloudDemoStudents;
using testcloud::TestCloudResults;

// The quiz results, from the toolbar's corner: the quiz row's results button
// and the cover's view button.
const QPoint kGradeQuizResults(375, 30);
const QPoint kGradeViewAnswers(246, 269);

// The log's lines as a grade's answer is taken: saved, or the failure shown
// to the instructor.
const QString kGradeSaved = QStringLiteral("handleCompletion ok:");
const QString kGradeFailed = QStringLiteral("Showing retry dialog");
// The toolbar's line as it lets the held-back stop button go.
const QString kStopButtonLetGo = QStringLiteral("stop button disabled mode MODE_QUIZZING");

int countInLog(const QString &log, const QString &text)
{
    return int(log.count(text));
}

TEST_F(E2e, APreAuthoredQuizAfterAQuickStartGradesItsOwnActivity)
{
    // The demo course holds the pre-authored quizzes; its students answer
    // and submit every quiz started.
    TestCloudDemo::Timing timing;
    timing.answerPause = std::chrono::milliseconds(300);
    const auto demo = std::make_unique<TestCloudDemo>(cloud, *services, timing);
    const int students = int(TestCloudDemoStudents::STUDENTS);

    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());

    const QStringList quizzes = demoQuizNames();
    std::string seen;
    // The picker, opened from the quizzing button, once it lists the quizzes.
    const auto openPicker = [&]() -> std::optional<QString> {
        if (!clickIn(toolbar, quizrow::kQuizzing))
            return std::nullopt;
        const auto picker = waitForWindow(kSelectQuizTitle);
        if (!picker || !waitFor("the quizzes listed", [&] {
                return windowShowsTexts(display, *picker, quizselection::kQuizNames, quizzes, quizzes, quizNameFont(),
                                        10, 17, seen);
            }))
            return std::nullopt;
        return picker;
    };
    // Ends the running quiz once the toolbar lets it be stopped (the
    // `quiz`-th time it does in the class).
    const auto endQuizNumber = [&](int quiz, const std::string &shot) {
        return waitFor("the stop button let go",
                       [&] { return countInLog(app->logSinceStart(), kStopButtonLetGo) >= quiz; })
               && endQuiz(toolbar, shot);
    };

    step("a quick-start quiz through the picker's Next");
    auto picker = openPicker();
    ASSERT_TRUE(picker) << "read: " << seen;
    const auto setup = setUpQuickStart([&] { return clickInWindow(display, *picker, quizselection::kNextOrStart); }, 1);
    ASSERT_TRUE(setup);
    ASSERT_TRUE(clickIn(*setup, quizrow::kStartQuiz));
    const std::string quickStartId = waitForStartedQuiz(1);
    ASSERT_FALSE(quickStartId.empty());
    EXPECT_EQ(services->activities.activity(quickStartId)->quizType, "QUICK_START");

    step("end the quick-start quiz");
    ASSERT_TRUE(endQuizNumber(1, "02-end-quick-start"));
    ASSERT_TRUE(waitFor("the quick-start quiz ended in the cloud",
                        [&] { return services->activities.activity(quickStartId)->ended; }));

    step("the picker takes the pre-authored quiz's click and starts it");
    ASSERT_TRUE(clickIn(toolbar, pollrow::kBack));
    ASSERT_TRUE(waitForRow(toolbar, false));
    picker = openPicker();
    ASSERT_TRUE(picker) << "read: " << seen;
    const auto choiceInk = [&] { return firstQuizChoiceInk(display, *picker); };
    EXPECT_LT(choiceInk(), quizselection::kChosenInk) << "the pre-authored quiz is chosen before its click";
    // The choice takes a click on its ring only: placed from the window's own
    // corner, not from geometry(), which lies a title bar lower.
    ASSERT_TRUE(clickInWindow(display, *picker, quizselection::kFirstQuizChoice.center()));
    const bool chosen =
        waitFor("the first quiz's choice drawn chosen", [&] { return choiceInk() >= quizselection::kChosenInk; });
    screenshot("03-picker-quiz-chosen");
    ASSERT_TRUE(chosen) << "ink " << choiceInk();
    ASSERT_TRUE(clickInWindow(display, *picker, quizselection::kNextOrStart));
    ASSERT_TRUE(waitFor("the pre-authored quiz started in the meeting",
                        [&] { return !services->preAuthoredQuizzes.starts().empty(); }));
    const std::string quizId = services->preAuthoredQuizzes.starts().front().activityId;
    ASSERT_NE(quizId, quickStartId);
    EXPECT_EQ(services->activities.activity(quizId)->name, quizzes.front().toStdString());
    const std::vector<std::string> questions = services->activities.questionIds(quizId);
    ASSERT_FALSE(questions.empty());

    step("the students submit; the results show the first question's answers");
    waitForSubmittedCount(toolbar, students);
    std::map<char, int> tally;
    for (const auto &answer : services->activities.answers(questions.front()))
        ++tally[answer.answer.at(0)];
    ASSERT_FALSE(tally.empty());
    ASSERT_TRUE(clickIn(toolbar, kGradeQuizResults));
    ASSERT_TRUE(
        waitFor("the quiz results below the toolbar", [&] { return display.geometry(toolbar)->height() > 300; }));
    ASSERT_TRUE(clickUntil(toolbar, kGradeViewAnswers, "the first question's chart",
                           [&] { return barsMatch(chartBars(display.screenshot(), toolbar), tally); }));
    screenshot("04-results-question-1");

    step("end the pre-authored quiz");
    ASSERT_TRUE(endQuizNumber(2, "05-end-quiz"));
    ASSERT_TRUE(waitFor("the quiz ended in the cloud", [&] { return services->activities.activity(quizId)->ended; }));
    // The questions close with the quiz; the chart then takes grades.
    ASSERT_TRUE(waitFor("the quiz's questions closed", [&] {
        return countInLog(app->logSinceStart(), QStringLiteral("handleQuizQuestionStopRequested quizId=")) >= 2;
    }));
    ASSERT_TRUE(waitForBars(toolbar, tally, "the first question's chart after the end"));

    step("mark an answer correct: the grade goes to the pre-authored quiz's activity");
    const char correct = tally.begin()->first;
    const auto grade = markCorrect(toolbar, correct);
    ASSERT_TRUE(grade);
    EXPECT_EQ(grade->replyStatus, 200) << grade->body;
    EXPECT_EQ(grade->params.at("activityid"), quizId);
    EXPECT_EQ(grade->params.at("questionid"), questions.front());
    for (const TestCloudRequest &r : requestsTo("PATCH", TestCloudResults::UPDATE_RESULT_PATCH))
        EXPECT_EQ(r.replyStatus, 200) << "a grade the cloud refused, under activity " << r.params.at("activityid");
    // Once the application has taken the cloud's answer, it shows no failure.
    ASSERT_TRUE(waitFor("the grade's answer taken", [&] {
        const QString log = app->logSinceStart();
        return log.contains(kGradeSaved) || log.contains(kGradeFailed);
    }));
    EXPECT_FALSE(app->logSinceStart().contains(kGradeFailed)) << "\"Unable to Save Your Grading Changes\" shown";
    screenshot("06-graded");

    ASSERT_TRUE(endClass(toolbar, "07-end-class"));
}

} // namespace
