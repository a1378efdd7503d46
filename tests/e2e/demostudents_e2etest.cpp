// The demo course's students of the stand-in cloud, as a new user of the run
// command meets them: they answer a quick-start quiz set up from the toolbar
// and submit it, and the toolbar counts their submissions.

#include "E2eClassSteps.h"

#include "support/testcloud/TestCloudDemoStudents.h"

#include <gtest/gtest.h>

#include <QScopeGuard>

#include <chrono>
#include <memory>
#include <string>

namespace {

TEST_F(E2e, DemoStudentsSubmitTheQuizTheyAnswered)
{
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    // Quicker than the run command's students, who take a second and a half each.
    // Shared with the hook, which the cloud's thread may be running when it is removed.
    auto students = std::make_shared<testcloud::TestCloudDemoStudents>(services->activities, services->pusher,
                                                                       std::chrono::milliseconds(300));
    services->activities.setQuestionCreatedHook(
        [students](const testcloud::TestCloudActivities::Question &question) { students->questionCreated(question); });
    // Removed however this body ends, before the students go.
    const auto hookRemoved = qScopeGuard([this] { services->activities.setQuestionCreatedHook({}); });

    step("set up and start a quick-start quiz of two questions");
    const auto setup = openQuickStart(toolbar, 2);
    ASSERT_TRUE(setup);
    ASSERT_TRUE(clickIn(*setup, quizrow::kStartQuiz));
    const std::string activityId = waitForStartedQuiz(2);
    ASSERT_FALSE(activityId.empty());

    step("the demo students answer both questions and submit");
    EXPECT_TRUE(waitFor("five submissions in the cloud", [&] {
        return services->activities.quizSubmissions(activityId).size() == testcloud::TestCloudDemoStudents::STUDENTS;
    }));
    waitForSubmittedCount(toolbar, int(testcloud::TestCloudDemoStudents::STUDENTS));
    screenshot("02-submitted-5");

    services->activities.setQuestionCreatedHook({});
    students.reset();
    step("end the quiz and the class");
    ASSERT_TRUE(endQuiz(toolbar));
    ASSERT_TRUE(
        waitFor("the quiz ended in the cloud", [&] { return services->activities.activity(activityId)->ended; }));
    EXPECT_TRUE(endClass(toolbar));
}

} // namespace
