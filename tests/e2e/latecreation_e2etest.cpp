// A poll started from the toolbar whose question the cloud makes at once but
// answers only long after End Class, later than the class session's own
// clean-up: the question and its poll activity are ended in the cloud once
// the answer comes. A quit while such an answer is still awaited does not
// wait for it, and the log says what it gave up.

#include "E2eClassSteps.h"

#include "support/testcloud/TestCloudFault.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using testcloud::TestCloudActivities;
using testcloud::TestCloudFault;

// Longer than the class session's clean-up after its class (15 s).
constexpr std::chrono::milliseconds kAnswerAfterTheCleanUp{25000};
// Longer than the quit takes.
constexpr std::chrono::milliseconds kAnswerAfterTheQuit{200000};

const QString kKeptForLateAnswers = QStringLiteral("kept for");
const QString kGivenUpAtTheQuit = QStringLiteral("quitting: given up");

TEST_F(E2e, APollsCreationAnsweredLongAfterEndClassIsEndedAndAQuitDoesNotWaitForOne)
{
    // A poll whose question the cloud makes at once and answers after
    // `answerAfter`, then End Class: the question's id, empty on failure.
    const auto pollAnsweredLateThenEndClass = [&](const QString &toolbar, std::chrono::milliseconds answerAfter,
                                                  const std::string &shot) -> std::string {
        step("a poll whose question the cloud answers late");
        cloud.queueFault("POST", TestCloudActivities::CREATE_QUESTION_POST, TestCloudFault::delayed(answerAfter));
        const std::size_t before = services->activities.questionIds().size();
        if (!clickIn(toolbar, classbar::kPolling) || !waitForRow(toolbar, true)
            || !clickIn(toolbar, pollrow::kStartStop))
            return {};
        const std::string questionId = waitForQuestionAfter(before);
        if (questionId.empty() || !endClass(toolbar, shot))
            return {};
        EXPECT_FALSE(services->activities.question(questionId)->ended);
        return questionId;
    };

    QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    const std::string questionId = pollAnsweredLateThenEndClass(toolbar, kAnswerAfterTheCleanUp, "02-end-class");
    ASSERT_FALSE(questionId.empty());
    const std::string activityId = services->activities.question(questionId)->activityId;
    step("the answer comes after the class session's clean-up: what it made is ended");
    EXPECT_TRUE(waitFor("the late question ended in the cloud",
                        [&] { return services->activities.question(questionId)->ended; }));
    EXPECT_TRUE(
        waitFor("its activity ended in the cloud", [&] { return services->activities.activity(activityId)->ended; }));

    toolbar = pickAndStartCourse(0, TestCloudWebApp::DEMO_COURSE_ID, "03-next-class");
    ASSERT_FALSE(toolbar.isEmpty());
    ASSERT_FALSE(pollAnsweredLateThenEndClass(toolbar, kAnswerAfterTheQuit, "04-end-class").empty());
    step("the class session stays past its clean-up for the answer");
    ASSERT_TRUE(waitForLogAfter(QStringLiteral("handleEndClassUnifiedSession"), kKeptForLateAnswers));
    step("SIGTERM, as a logout sends it, before the answer");
    ASSERT_TRUE(app->terminate(WAIT_MS)) << "the quit waits for the late answer";
    EXPECT_TRUE(app->exitedNormally());
    EXPECT_EQ(app->exitCode(), 0);
    EXPECT_TRUE(app->logSinceStart().contains(kGivenUpAtTheQuit)) << "the quit does not say what it gave up";
}

} // namespace
