// The course quiz count request against the loopback cloud, which checks the
// signed form and the client tag.

#include "ui/quiz/QuizzingSetup.h"

#include "support/GuiCourseSessionRig.h"
#include "support/QtText.h"
#include "support/TestWait.h"
#include "ui/quizprompts/QuizzingSetupTestSupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <string>
#include <utility>

namespace {

// Route pattern used both to register the reply and to look up requests. The :courseid: segment
// stands for the actual id.
const char *const QUIZ_COUNT_GET = "/pelvar/v1/course/quiz/count/:courseid:";

// Runs the form against a local test cloud whose standard reply is a count of 4. Tests that need a
// failure queue a fault for the same route.
class QuizzingSetupCount : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The rest of the setup relies on a started rig. A fatal failure here keeps the test body
        // from running, and the message carries the rig's own error.
        ASSERT_TRUE(rig.start()) << rig.lastError();
        rig.toolbar->m_courseId = rig.courseId;
        rig.cloud.addRoute(
            "GET", QUIZ_COUNT_GET,
            [](const testcloud::TestCloudRequest &) { return testcloud::TestCloudReply::json(200, R"({"count": 4})"); },
            {testcloud::TestCloudAuth::Signed, true, {}});
        // The style is null here, so the form must also work without one.
        form = std::make_unique<QuizzingSetup>(nullptr, rig.toolbar.get());
    }
    // The form keeps using the rig's toolbar through a plain pointer, so it is destroyed before
    // the rig.
    void TearDown() override { form.reset(); }

    GuiCourseSessionRig rig;
    std::unique_ptr<QuizzingSetup> form;
};

TEST_F(QuizzingSetupCount, SignedRequestForTheToolbarsCourseProposesTheNextQuiz)
{
    QSignalSpy failed(form.get(), &QuizzingSetup::on_failedToReceiveQuizCount);
    form->display();
    // With a request under way the form stays hidden, and it appears once the reply has been
    // handled.
    EXPECT_FALSE(form->isVisible());
    ASSERT_TRUE(waitUntil([&] { return form->isVisible(); }));
    EXPECT_EQ(failed.count(), 0);
    // The served count of 4 makes this quiz number 5.
    EXPECT_EQ(setupField(*form, "quizName")->text(), proposedQuizName(5));

    const auto requests = rig.cloud.requests("GET", QUIZ_COUNT_GET);
    // Fixes the number of requests at one per display and guards the requests[0] reads below.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/pelvar/v1/course/quiz/count/" + s(rig.courseId));
    EXPECT_EQ(requests[0].authUserId, s(rig.userId));
    EXPECT_EQ(requests[0].header("Accept"), "application/json");
    EXPECT_TRUE(requests[0].body.empty());
}

// A refused request reaches the owner as a failure; the form shows anyway.
TEST_F(QuizzingSetupCount, RefusedRequestReportsAndStillShows)
{
    rig.cloud.queueFault("GET", QUIZ_COUNT_GET, testcloud::TestCloudFault::withStatus(500));
    QSignalSpy failed(form.get(), &QuizzingSetup::on_failedToReceiveQuizCount);
    // True means that the request was sent, not that it succeeded. The refusal arrives later
    // through the signal.
    EXPECT_TRUE(form->handleRequestCourseQuizCount(rig.courseId));
    ASSERT_TRUE(waitUntil([&] { return form->isVisible(); }));
    ASSERT_EQ(failed.count(), 1);
    EXPECT_TRUE(
        failed.at(0).at(0).toString().startsWith(QStringLiteral("Class info request failed due to a network error: ")));
    // No count was received, so the name falls back to number 2, although the route would have
    // served 4.
    EXPECT_EQ(setupField(*form, "quizName")->text(), proposedQuizName(2));
}

// A reply that never comes fails at the time-out: the form shows all the same.
TEST_F(QuizzingSetupCount, StalledReplyReportsAndShowsAtTheTimeOut)
{
    // Lowers the time-out before the request goes out, so that the stalled reply fails soon.
    rig.core->setRequestTimeout(300);
    rig.cloud.queueFault("GET", QUIZ_COUNT_GET, testcloud::TestCloudFault::stalledBody());
    QSignalSpy failed(form.get(), &QuizzingSetup::on_failedToReceiveQuizCount);
    EXPECT_TRUE(form->handleRequestCourseQuizCount(rig.courseId));
    ASSERT_TRUE(waitUntil([&] { return form->isVisible(); }));
    ASSERT_EQ(failed.count(), 1);
    EXPECT_TRUE(
        failed.at(0).at(0).toString().startsWith(QStringLiteral("Class info request failed due to a network error: ")));
}

TEST_F(QuizzingSetupCount, CourseIdIsEncodedIntoOneSegment)
{
    // Slashes and question marks are escaped so that an id cannot add path segments or a query.
    // For two dots, each dot becomes %2E and its percent sign then %25, giving %252E%252E, which
    // is not read as a step to the parent path.
    const std::pair<const char *, const char *> ids[] = {
        {"a/../b", "a%2F..%2Fb"}, {"x?y=1", "x%3Fy%3D1"}, {"..", "%252E%252E"}};
    for (const auto &[id, encoded] : ids) {
        SCOPED_TRACE(id);
        // The wait below accepts any GET, so requests from the previous pass must be gone or it
        // would match one of those.
        rig.cloud.clearRequests();
        // The previous pass left the form visible, which would satisfy the final wait before this
        // pass had its reply.
        form->hide();
        EXPECT_TRUE(form->handleRequestCourseQuizCount(QString::fromLatin1(id)));
        const auto seen =
            rig.cloud.waitForRequest([](const testcloud::TestCloudRequest &r) { return r.method == "GET"; });
        ASSERT_TRUE(seen.has_value());
        EXPECT_EQ(seen->target, std::string("/pelvar/v1/course/quiz/count/") + encoded);
        // Waits for the reply to be handled, so that it cannot arrive during the next pass and
        // show the form too early.
        ASSERT_TRUE(waitUntil([&] { return form->isVisible(); }));
    }
}

} // namespace
