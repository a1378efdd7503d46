// A poll started from the toolbar whose question the cloud makes at once but
// answers only long after End Class, later than the class session's own
// clean-up: its poll activity ends with the class, and the question is
// ended in the cloud once the answer comes. A quit while such an answer is
// still awaited does not wait for it, and the log says what it gave up.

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
        // The poll's activity, made before the question, ends with the class.
        const std::string activityId = services->activities.question(questionId)->activityId;
        EXPECT_TRUE(waitForRequest("POST", TestCloudActivities::END_ACTIVITY_POST, [&](const TestCloudRequest &r) {
            return r.params.at("activityid") == activityId;
        })) << "the poll's activity was not ended with the class";
        return questionId;
    };

    QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    const std::string questionId = pollAnsweredLateThenEndClass(toolbar, kAnswerAfterTheCleanUp, "02-end-class");
    ASSERT_FALSE(questionId.empty());
    const std::string activityId = services->activities.question(questionId)->activityId;
    step("the answer comes after the class session's clean-up: what it made is ended");
    EXPECT_TRUE(waitForRequest("POST", TestCloudActivities::END_QUESTION_POST, [&](const TestCloudRequest &r) {
        return r.params.at("questionid") == questionId;
    })) << "the late answer's question was not ended";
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

// Longer than the question creation's time-out (40 s), by a few look-ups.
constexpr std::chrono::milliseconds kAnsweredAfterTheTimeOut{55000};

// Where the "Create question failed" notice's Cancel sits: right of the
// middle of its bottom row, beside Retry.
QPoint e2eCancelOfCreateFailed(const QRect &notice)
{
    return QPoint(notice.width() / 2 + 60, notice.height() - 28);
}

// The cloud makes the poll's question at once and answers only after the
// creation's time-out; the look-up at the time-out fails, so the creation
// is told as failed. The sign-in then ends in the cloud: Cancel's look-ups
// for what the creation made and, once the answer came, the late question's
// end are refused for the token. The "Signed out" notice tells it once,
// nothing says the poll could not be checked, and with the next sign-in the
// question is ended.
TEST_F(E2e, ALateCreationMetByAnEndedSignInIsToldOnceAndEndedAfterTheNextSignIn)
{
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    step("a poll whose question the cloud answers after the creation's time-out");
    cloud.queueFault("POST", TestCloudActivities::CREATE_QUESTION_POST,
                     TestCloudFault::delayed(kAnsweredAfterTheTimeOut));
    cloud.queueFault("GET", TestCloudActivities::QUESTIONS_GET, TestCloudFault::withStatus(500));
    const std::size_t before = services->activities.questionIds().size();
    ASSERT_TRUE(clickIn(toolbar, classbar::kPolling));
    ASSERT_TRUE(waitForRow(toolbar, true));
    ASSERT_TRUE(clickIn(toolbar, pollrow::kStartStop));
    const std::string questionId = waitForQuestionAfter(before);
    ASSERT_FALSE(questionId.empty());
    const auto failed = waitForWindow(QStringLiteral("^Create question failed$"));
    ASSERT_TRUE(failed);
    screenshot("02-create-failed");

    step("the sign-in ends in the cloud; Cancel looks for what the creation made");
    endTheSignInInTheCloud();
    ASSERT_FALSE(HasFatalFailure());
    const auto area = display.clientGeometry(*failed);
    ASSERT_TRUE(area);
    ASSERT_TRUE(clickIn(*failed, e2eCancelOfCreateFailed(*area)));
    const auto notice = waitForWindow(QStringLiteral("^Signed out$"));
    ASSERT_TRUE(notice) << "the look-ups refused for the token were not told";

    step("the late answer comes, and the end of what it made is refused too");
    ASSERT_TRUE(waitForRequest("POST", TestCloudActivities::END_QUESTION_POST,
                               [](const TestCloudRequest &r) { return r.replyStatus == 401; }));
    screenshot("03-signed-out");
    EXPECT_EQ(display.visibleWindows(QStringLiteral("^Signed out$")).size(), 1) << "told more than once";
    EXPECT_TRUE(display.visibleWindows(QStringLiteral("^Poll may still be open$")).isEmpty())
        << "the ended sign-in was told as a poll that could not be checked";
    EXPECT_FALSE(services->activities.question(questionId)->ended);

    signInAgainFromNotice(*notice);
    ASSERT_FALSE(HasFatalFailure());
    step("with the new sign-in the question is ended");
    EXPECT_TRUE(
        waitFor("the question ended in the cloud", [&] { return services->activities.question(questionId)->ended; }));
    screenshot("04-ended");
    EXPECT_TRUE(display.visibleWindows(QStringLiteral("^Poll may still be open$")).isEmpty());
    EXPECT_TRUE(display.visibleWindows(QStringLiteral("^Signed out$")).isEmpty());
    EXPECT_TRUE(endClass(toolbar, "05-end-class"));
}

} // namespace
