// The course quiz-defaults request of both quick-start windows against the
// loopback cloud, which checks the bearer token and the client tag.

#include "ui/quiz/QMLQuickStartQuizSetup.h"
#include "ui/quiz/QuickStartQuizDialog.h"

#include "support/CourseSessionRig.h"
#include "support/QtText.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudFault.h"
#include "support/testcloud/TestCloudQuizDefaults.h"
#include "ui/quickquiz/QuickQuizTestSupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

namespace {

using testcloud::TestCloudQuizDefaults;

template <class Window>
class QuickStartDefaults : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.start()) << rig.lastError();
        rig.toolbar->m_courseId = rig.courseId;
        defaults.install(rig.cloud);
        window = std::make_unique<Window>(rig.toolbar.get());
    }
    void TearDown() override { window.reset(); }

    // Displays and waits until the screen is shown.
    void displayAndWait()
    {
        window->hide();
        window->display();
        ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));
    }

    QuizScoringStatics statics;
    CourseSessionRig rig;
    TestCloudQuizDefaults defaults;
    std::unique_ptr<Window> window;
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
    this->displayAndWait();
    EXPECT_EQ(this->window->m_quizName, fallbackQuizName(2));
    EXPECT_FALSE(this->window->m_isShareResults);
    this->displayAndWait();
    EXPECT_EQ(this->window->m_quizName, fallbackQuizName(3));

    this->defaults.setDefaults(course, R"({"name":"Unit 4 check-in","numberOfQuestions":12})");
    this->displayAndWait();
    EXPECT_EQ(this->window->m_quizName, QStringLiteral("Unit 4 check-in"));
    EXPECT_EQ(this->window->m_numberOfQuestions, 12);
    EXPECT_EQ(this->window->m_quizCount, 4);
}

struct FailureRow
{
    const char *name;
    bool serverError;
    const char *body;
    const char *failureText; // null: no failure reported
};

const FailureRow kFailureRows[] = {
    {"server error", true, "", "Course quiz default settings request failed due to a network error: "},
    {"empty body", false, "", "Empty reply from course quiz default settings query"},
    {"not JSON", false, "{\"count\": 3", "Invalid data from course quiz count query"},
    {"JSON array", false, "[{\"count\": 3}]", nullptr},
};

// A failed request still shows the screen, with the values from before.
TYPED_TEST(QuickStartDefaults, FailedRepliesReportAndShowThePreviousValues)
{
    for (const FailureRow &row : kFailureRows) {
        SCOPED_TRACE(row.name);
        this->window->hide();
        this->window->m_quizName = QStringLiteral("Earlier quiz");
        this->window->m_numberOfQuestions = 5;
        this->window->m_pointsForCorrectResp = 3;
        if (row.serverError)
            this->rig.cloud.queueFault("GET", TestCloudQuizDefaults::DEFAULTS_GET,
                                       testcloud::TestCloudFault::withStatus(500));
        else
            this->defaults.setDefaults(s(this->rig.courseId), row.body);
        QSignalSpy failed(this->window.get(), &TypeParam::on_failedToReceiveQuizCount);
        QSignalSpy filled(this->window.get(), &TypeParam::setQMLDefaultData);

        EXPECT_TRUE(this->window->handleRequestCourseQuizDefaultSettings(this->rig.courseId));
        ASSERT_TRUE(waitUntil([&] { return this->window->isVisible(); }));
        if (row.failureText) {
            ASSERT_EQ(failed.count(), 1);
            EXPECT_TRUE(failed.at(0).at(0).toString().startsWith(QString::fromUtf8(row.failureText)))
                << s(failed.at(0).at(0).toString());
        } else {
            EXPECT_EQ(failed.count(), 0);
        }
        ASSERT_EQ(filled.count(), 1);
        EXPECT_EQ(filled.at(0).at(0).toString(), QStringLiteral("Earlier quiz"));
        EXPECT_EQ(filled.at(0).at(1).toInt(), 5);
        EXPECT_DOUBLE_EQ(filled.at(0).at(2).toDouble(), 3.0);
    }
}

} // namespace
