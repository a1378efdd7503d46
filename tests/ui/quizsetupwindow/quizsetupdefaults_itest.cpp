// The course quiz-defaults request of the widget quiz set-up window against
// the loopback cloud, which checks the bearer token.

#include "ui/quiz/QuizSetup.h"

#include "support/QtText.h"
#include "support/QuizDefaultsRig.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudQuizDefaults.h"
#include "ui/quizsetupwindow/QuizSetupWindowRig.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

namespace {

using testcloud::TestCloudQuizDefaults;

// Runs the shared defaults rig over QuizSetup: makeWindow supplies the window, built on the rig's
// toolbar and without a style.
class QuizSetupDefaults : public QuizDefaultsRig<QuizSetup>
{
protected:
    std::unique_ptr<QuizSetup> makeWindow() override
    {
        // Totals are written in the user's locale.
        QLocale::setDefault(QLocale::c());
        return std::make_unique<QuizSetup>(nullptr, rig.toolbar.get());
    }
    void TearDown() override
    {
        // The rig is torn down while the C locale still applies; only then does the system locale
        // return.
        QuizDefaultsRig::TearDown();
        QLocale::setDefault(QLocale::system());
    }

    QuizScoringStatics statics;
};

TEST_F(QuizSetupDefaults, BearerRequestForTheToolbarsCourseFillsThePanel)
{
    defaults.setDefaults(s(rig.courseId), R"({"count":3,"name":"","numberOfQuestions":7,"correctAnswerPoints":2.5,)"
                                          R"("answerPoints":0.5,"quizSettings":{"shareResults":true}})");
    // Set up before display, so a failure reported early would be counted as well.
    QSignalSpy failed(window.get(), &QuizSetup::on_failedToReceiveQuizCount);

    window->display();
    // display only sends the request. The reply needs the event loop, so the window cannot be
    // visible yet and the next line waits for it.
    EXPECT_FALSE(window->isVisible());
    ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));

    const auto requests = rig.cloud.requests("GET", TestCloudQuizDefaults::DEFAULTS_GET);
    // Exactly one request, which also makes the requests[0] reads below valid.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/v2/courses/" + s(rig.courseId) + "/activities/default");
    EXPECT_EQ(requests[0].query, "activityType=QUIZ");
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer " + s(rig.bearerToken));
    EXPECT_EQ(failed.count(), 0);

    // The reply counts 3 quizzes, so the fallback name takes number 4.
    EXPECT_EQ(quizSetupField(window.get(), "quizName"), fallbackQuizName(4));
    EXPECT_EQ(quizSetupField(window.get(), "numberQ"), QStringLiteral("7"));
    EXPECT_EQ(quizSetupField(window.get(), "pointsForCorrectResp"), QStringLiteral("2.50"));
    EXPECT_EQ(quizSetupField(window.get(), "pointsPerQ"), QStringLiteral("0.50"));
    EXPECT_TRUE(quizSetupChild<QRadioButton>(window.get(), "shareRadioButton")->isChecked());
    EXPECT_TRUE(quizSetupStart(window.get())->isEnabled());
    // The reply's points and sharing are also published in these statics, from which a window
    // fills its panel when it is shown.
    EXPECT_DOUBLE_EQ(clsVellCourseSettings::g_lastQuizDefaultPointsForCorrectResp, 2.5);
    EXPECT_DOUBLE_EQ(clsVellCourseSettings::g_lastQuizDefaultPointsPerQuestion, 0.5);
    EXPECT_TRUE(clsVellCourseSettings::g_lastQuizDefaultResultsSharing);
}

// Points and sharing are read at their own places only; no count means the
// counter only grows; a non-positive number leaves the field empty.
TEST_F(QuizSetupDefaults, KeysAreReadAtTheirPlacesOnly)
{
    // A leftover value: the 0.00 expected below shows that missing points replace it instead of
    // leaving 4 in place.
    clsVellCourseSettings::g_lastQuizDefaultPointsForCorrectResp = 4;
    // Both are put in the wrong place: sharing at the top level and the points inside
    // quizSettings.
    defaults.setDefaults(s(rig.courseId), R"({"numberOfQuestions":-3,"shareResults":true,)"
                                          R"("quizSettings":{"answerPoints":1,"correctAnswerPoints":2}})");
    ASSERT_NO_FATAL_FAILURE(displayAndWait());
    // Without a count in the reply, the window's own counter goes to 2 on this showing and to 3 on
    // the next.
    EXPECT_EQ(quizSetupField(window.get(), "quizName"), fallbackQuizName(2));
    EXPECT_EQ(quizSetupField(window.get(), "numberQ"), QString());
    EXPECT_EQ(quizSetupField(window.get(), "pointsForCorrectResp"), QStringLiteral("0.00"));
    EXPECT_EQ(quizSetupField(window.get(), "pointsPerQ"), QStringLiteral("0.00"));
    EXPECT_FALSE(quizSetupChild<QRadioButton>(window.get(), "shareRadioButton")->isChecked());
    EXPECT_FALSE(quizSetupStart(window.get())->isEnabled());

    ASSERT_NO_FATAL_FAILURE(displayAndWait());
    EXPECT_EQ(quizSetupField(window.get(), "quizName"), fallbackQuizName(3));
}

// A failed request still shows the window, with the remembered values.
TEST_F(QuizSetupDefaults, FailedRepliesReportAndShowTheRememberedValues)
{
    for (const QuizDefaultsFailureRow &row : kQuizDefaultsFailureRows) {
        SCOPED_TRACE(row.name);
        // The row before left the window visible, so it is hidden again for the next showing to
        // mean something.
        window->hide();
        // Set anew for every row, so a reply that overwrites the remembered values fails under its
        // own row's name.
        window->m_quizName = QStringLiteral("Earlier quiz");
        window->m_numberOfQuestions = 5;

        ASSERT_NO_FATAL_FAILURE(requestFailing(row));
        EXPECT_EQ(quizSetupField(window.get(), "quizName"), QStringLiteral("Earlier quiz"));
        EXPECT_EQ(quizSetupField(window.get(), "numberQ"), QStringLiteral("5"));
    }
}

} // namespace
