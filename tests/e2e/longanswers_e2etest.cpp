// A class whose tally answers never end, or pass a document's bound: the
// application cuts each, its memory stays within tens of megabytes of where
// it was, and the next tally counts.

#include "E2eClassSteps.h"

#include "support/LongAnswerCases.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int cutAnswers(const QString &log)
{
    return int(log.count(QStringLiteral("Answer cut:")));
}

TEST_F(E2e, TallyAnswersThatNeverEndOrPassTheirBoundAreCutAndTheNextOneCounts)
{
    QString toolbar;
    const std::string questionId = startAPollCountingOneAnswer(toolbar);
    ASSERT_FALSE(questionId.empty());

    int answers = 1;
    for (const LongAnswerCase &row : longAnswerCases()) {
        step(std::string("a tally answered ") + row.name);
        const int cutBefore = cutAnswers(app->logSinceStart());
        cloud.queueFault("GET", testcloud::TestCloudActivities::QUESTIONS_VIEW_GET, row.fault);
        const auto memory = watchMemoryDroppingConnectionsOf(cloud, app->processId());
        phoneAnswer(questionId, "phone-student-" + std::to_string(++answers), "B");
        EXPECT_TRUE(waitFor("the answer cut", [&] { return cutAnswers(app->logSinceStart()) > cutBefore; }));

        step(std::string("the next tally after one ") + row.name);
        phoneAnswer(questionId, "phone-student-" + std::to_string(++answers), "C");
        waitForCount(toolbar, answers);
        EXPECT_LT(reportGrowth("the application's tally", row, *memory), LONG_ANSWER_GROWTH_BOUND_BYTES);
        screenshot("02-counted-" + std::to_string(answers));
    }
    ASSERT_TRUE(stopPoll(toolbar, questionId));
    EXPECT_TRUE(endClass(toolbar));
}

} // namespace
