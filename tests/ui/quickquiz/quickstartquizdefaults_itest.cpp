// The course quiz-defaults request of both quick-start windows against the
// loopback cloud, which checks the bearer token and the client tag.

#include "ui/quiz/QMLQuickStartQuizSetup.h"
#include "ui/quiz/QuickStartQuizDialog.h"

#include "support/QtText.h"
#include "support/QuizDefaultsRig.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudQuizDefaults.h"
#include "ui/quickquiz/QuickQuizTestSupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>
#include <string>
#include <utility>

namespace {

using testcloud::TestCloudQuizDefaults;

template <class Window>
class QuickStartDefaults : public QuizDefaultsRig<Window>
{
protected:
    std::unique_ptr<Window> makeWindow() override { return std::make_unique<Window>(this->rig.toolbar.get()); }

    QuizScoringStatics statics;
};

using QuickStartWindows = ::testing::Types<QuickStartQuizDialog, QMLQuickStartQuizSetup>;
TYPED_TEST_SUITE(QuickStartDefaults, QuickStartWindows);

TYPED_TEST(QuickStartDefaults, BearerRequestForTheToolbarsCourseFillsTheScreen)
{
    this->defaults.setDefaults(s(this->rig.courseId),
                               R"({"count":3,"name":"","numberOfQuestions":7,"correctAnswerPoints":2.5,)"
                               R"("answerPoints":0.5,"quizSettings":{"shareResults":true}})");
    QSignalSpy filled(this->window.get(), &TypeParam::setQMLDefaultData);
    QSignalSpy failed(this->window.get(), &TypeParam::on_failedToReceiveQuizCount);

    this->window->display();
    // The screen waits for the reply.
    EXPECT_FALSE(this->window->isVisible());
    ASSERT_TRUE(waitUntil([&] { return this->window->isVisible(); }));

    const auto requests = this->rig.cloud.requests("GET", TestCloudQuizDefaults::DEFAULTS_GET);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/v2/courses/" + s(this->rig.courseId) + "/activities/default");
    EXPECT_EQ(requests[0].query, "activityType=QUIZ");
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer " + s(this->rig.bearerToken));
    EXPECT_EQ(requests[0].authUserId, s(this->rig.userId));
    EXPECT_TRUE(requests[0].body.empty());

    EXPECT_EQ(failed.count(), 0);
    ASSERT_EQ(filled.count(), 1);
    const QList<QVariant> values = filled.at(0);
    EXPECT_EQ(values.at(0).toString(), fallbackQuizName(4));
    EXPECT_EQ(values.at(1).toInt(), 7);
    EXPECT_DOUBLE_EQ(values.at(2).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(values.at(3).toDouble(), 0.5);
    EXPECT_TRUE(values.at(4).toBool());
    EXPECT_EQ(this->window->m_quizCount, 4);

    EXPECT_DOUBLE_EQ(clsVellCourseSettings::g_lastQuizDefaultPointsForCorrectResp, 2.5);
    EXPECT_DOUBLE_EQ(clsVellCourseSettings::g_lastQuizDefaultPointsPerQuestion, 0.5);
    EXPECT_TRUE(clsVellCourseSettings::g_lastQuizDefaultResultsSharing);
}

// Without a count the counter only grows; a name from the cloud stays as it
// is; sharing is read inside "quizSettings" only.
TYPED_TEST(QuickStartDefaults, CounterGrowsPerShowAndNamesAndSharingFollowTheReply)
{
    const std::string course = s(this->rig.courseId);
    this->defaults.setDefaults(course, R"({"name":"","shareResults":true,"quizSettings":{}})");
    ASSERT_NO_FATAL_FAILURE(this->displayAndWait());
    EXPECT_EQ(this->window->m_quizName, fallbackQuizName(2));
    EXPECT_FALSE(this->window->m_isShareResults);
    ASSERT_NO_FATAL_FAILURE(this->displayAndWait());
    EXPECT_EQ(this->window->m_quizName, fallbackQuizName(3));

    this->defaults.setDefaults(course, R"({"name":"Unit 4 check-in","numberOfQuestions":12})");
    ASSERT_NO_FATAL_FAILURE(this->displayAndWait());
    EXPECT_EQ(this->window->m_quizName, QStringLiteral("Unit 4 check-in"));
    EXPECT_EQ(this->window->m_numberOfQuestions, 12);
    EXPECT_EQ(this->window->m_quizCount, 4);
}

// A failed request still shows the screen, with the values from before.
TYPED_TEST(QuickStartDefaults, FailedRepliesReportAndShowThePreviousValues)
{
    for (const QuizDefaultsFailureRow &row : kQuizDefaultsFailureRows) {
        SCOPED_TRACE(row.name);
        this->window->hide();
        this->window->m_quizName = QStringLiteral("Earlier quiz");
        this->window->m_numberOfQuestions = 5;
        this->window->m_pointsForCorrectResp = 3;
        QSignalSpy filled(this->window.get(), &TypeParam::setQMLDefaultData);

        ASSERT_NO_FATAL_FAILURE(this->requestFailing(row));
        ASSERT_EQ(filled.count(), 1);
        EXPECT_EQ(filled.at(0).at(0).toString(), QStringLiteral("Earlier quiz"));
        EXPECT_EQ(filled.at(0).at(1).toInt(), 5);
        EXPECT_DOUBLE_EQ(filled.at(0).at(2).toDouble(), 3.0);
    }
}

// A reply that never comes fails at the time-out like any network error: the
// screen shows (the toolbar is hidden meanwhile) with the failure reported.
TYPED_TEST(QuickStartDefaults, StalledReplyShowsTheScreenAtTheTimeOut)
{
    this->rig.core->setRequestTimeout(300);
    this->rig.cloud.queueFault("GET", TestCloudQuizDefaults::DEFAULTS_GET, testcloud::TestCloudFault::stalledBody());
    QSignalSpy failed(this->window.get(), &TypeParam::on_failedToReceiveQuizCount);
    EXPECT_TRUE(this->window->handleRequestCourseQuizDefaultSettings(this->rig.courseId));
    ASSERT_TRUE(waitUntil([&] { return this->window->isVisible(); }));
    ASSERT_EQ(failed.count(), 1);
    EXPECT_TRUE(failed.at(0).at(0).toString().startsWith(
        QStringLiteral("Course quiz default settings request failed due to a network error: ")));
}

TYPED_TEST(QuickStartDefaults, CourseIdIsEncodedIntoOneSegment)
{
    const std::pair<const char *, const char *> ids[] = {
        {"a/../b", "a%2F..%2Fb"}, {"x?y=1", "x%3Fy%3D1"}, {"..", "%252E%252E"}};
    for (const auto &[id, encoded] : ids) {
        SCOPED_TRACE(id);
        this->rig.cloud.clearRequests();
        this->window->hide();
        EXPECT_TRUE(this->window->handleRequestCourseQuizDefaultSettings(QString::fromLatin1(id)));
        const auto seen =
            this->rig.cloud.waitForRequest([](const testcloud::TestCloudRequest &r) { return r.method == "GET"; });
        ASSERT_TRUE(seen.has_value());
        EXPECT_EQ(seen->target, std::string("/v2/courses/") + encoded + "/activities/default?activityType=QUIZ");
        ASSERT_TRUE(waitUntil([&] { return this->window->isVisible(); }));
    }
}

} // namespace
