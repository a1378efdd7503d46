// A class end the cloud does not take, against the loopback cloud: the
// meeting's end and the activity's end sent with it go out again with a
// growing delay until the cloud takes them, after the class session has
// gone, each try with the token of its moment; the failure is reported once.

#include "api/clsClassEndRequests.h"
#include "api/clsVellCourseSession.h"
#include "support/CourseSessionRig.h"
#include "support/QtText.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloud.h"
#include "util/clsWebLoginAccessToken.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using testcloud::TestCloudFault;
using testcloud::TestCloudReply;

const char *const kClassEndStartRoute = "/v1/courses/:courseid/start-meeting";
const char *const kClassEndMeetingRoute = "/v1/meetings/:meetingid/end-meeting";
const char *const kClassEndActivityRoute = "/v2/activities/:activityid/end-activity";
const char *const kClassEndTakenBody = R"({"classSessionId":"cs-1"})";

class CourseSessionClassEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.start()) << rig.lastError();
        rig.cloud.setReply("POST", kClassEndStartRoute, TestCloudReply::json(200, R"({"meetingId":"meet-1"})"));
    }

    // The cloud takes both ends from now on.
    void cloudTakesTheEnds()
    {
        for (const char *route : {kClassEndMeetingRoute, kClassEndActivityRoute})
            rig.cloud.clearScripts("POST", route);
        rig.cloud.setReply("POST", kClassEndMeetingRoute, TestCloudReply::json(200, kClassEndTakenBody));
        rig.cloud.setReply("POST", kClassEndActivityRoute, TestCloudReply::json(200, R"({"activityId":"quiz-1"})"));
    }

    std::size_t tries(const char *route) const { return rig.cloud.requests("POST", route).size(); }

    CourseSessionRig rig;
};

// A meeting end the cloud refuses or never answers goes out again until the
// cloud takes it, also after the session is gone, each try with the token
// the main window holds then; the failure is reported once.
TEST_F(CourseSessionClassEnd, ARefusedMeetingEndIsTriedAgainUntilTheCloudTakesIt)
{
    struct Case
    {
        const char *name;
        TestCloudFault fault;
        const char *reason;
    };
    const std::vector<Case> cases = {
        {"service unavailable", TestCloudFault::withStatus(503, "{}"), "The cloud answered 503."},
        {"sign-in ended", TestCloudFault::withStatus(401, R"({"message":"Unauthorized"})"),
         "Your sign-in has ended: sign in again for the end to go through."},
        {"cloud unreachable", TestCloudFault::dropConnection(), "The cloud cannot be reached."},
        {"an error object", TestCloudFault::withStatus(200, R"({"error":{"code":"E1","description":"busy"}})"),
         "The cloud's answer did not confirm the end."},
        {"an empty answer", TestCloudFault::emptyBody(), "The cloud's answer did not confirm the end."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rig.cloud.clearRequests();
        rig.cloud.clearScripts("POST", kClassEndMeetingRoute);
        rig.cloud.setReply("POST", kClassEndMeetingRoute, TestCloudReply::json(200, kClassEndTakenBody));
        rig.cloud.setFault("POST", kClassEndMeetingRoute, c.fault);

        QPointer<clsVellCourseSession> session = rig.createSession(false);
        session->setStartClassOption(IToolbarEventSink::START_CLASS_t(1), QStringLiteral("own-1"));
        session->setClassEndRetryDelays(20, 80);
        session->handleEndClassUnifiedSession(false, false, QString());
        std::unique_ptr<clsClassEndRequests> end(session->takeClassEnd());
        ASSERT_TRUE(end);
        EXPECT_EQ(end->meetingId(), QStringLiteral("own-1"));
        EXPECT_EQ(end->courseId(), rig.courseId);
        QSignalSpy failed(end.get(), &clsClassEndRequests::on_classEndFailed);
        QSignalSpy ended(end.get(), &clsClassEndRequests::on_classEnded);
        // The session goes as after every class; its end does not.
        delete session.data();

        ASSERT_TRUE(QTest::qWaitFor([&] { return tries(kClassEndMeetingRoute) >= 3; }, kWaitMs))
            << tries(kClassEndMeetingRoute);
        ASSERT_EQ(failed.size(), 1) << "reported once, not at every try";
        EXPECT_EQ(failed[0][0].toString(), QLatin1String(c.reason));
        EXPECT_TRUE(ended.isEmpty());
        EXPECT_FALSE(end->isEnded());

        // The page signs in again: the next tries carry its token.
        const QString newToken = q(rig.cloud.auth().issueBearerToken(rig.userId.toStdString()));
        rig.mainWindow.m_webLoginAccessToken = newToken;
        clsWebLoginAccessToken::publish(newToken);
        cloudTakesTheEnds();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended.size() == 1; }, kWaitMs));
        EXPECT_TRUE(end->isEnded());
        EXPECT_EQ(failed.size(), 1);
        const auto sent = rig.cloud.requests("POST", kClassEndMeetingRoute);
        EXPECT_EQ(sent.back().replyStatus, 200);
        EXPECT_EQ(sent.back().path, "/v1/meetings/own-1/end-meeting");
        EXPECT_EQ(sent.back().query, "cascade=true&createExitPoll=false");
        EXPECT_EQ(sent.back().header("Authorization"), "Bearer " + newToken.toStdString());
    }
}

// The activity's end sent with the meeting's is tried again the same way.
TEST_F(CourseSessionClassEnd, TheActivityEndSentWithItIsTriedAgainToo)
{
    for (const char *route : {kClassEndMeetingRoute, kClassEndActivityRoute})
        rig.cloud.setFault("POST", route, TestCloudFault::withStatus(503, "{}"));
    std::unique_ptr<clsVellCourseSession> session(rig.createSession(false));
    session->setStartClassOption(IToolbarEventSink::START_CLASS_t(1), QStringLiteral("own-1"));
    session->adoptQuizActivity(QStringLiteral("quiz-1"));
    session->setClassEndRetryDelays(20, 80);
    session->handleEndClassUnifiedSession(false, false, QString());
    std::unique_ptr<clsClassEndRequests> end(session->takeClassEnd());
    ASSERT_TRUE(end);
    QSignalSpy failed(end.get(), &clsClassEndRequests::on_classEndFailed);
    QSignalSpy ended(end.get(), &clsClassEndRequests::on_classEnded);
    session.reset();

    ASSERT_TRUE(QTest::qWaitFor([&] { return tries(kClassEndMeetingRoute) >= 3 && tries(kClassEndActivityRoute) >= 3; },
                                kWaitMs))
        << "meeting " << tries(kClassEndMeetingRoute) << ", activity " << tries(kClassEndActivityRoute);
    EXPECT_EQ(failed.size(), 1);
    // The meeting alone taken: the class is not ended while its activity is not.
    rig.cloud.clearScripts("POST", kClassEndMeetingRoute);
    rig.cloud.setReply("POST", kClassEndMeetingRoute, TestCloudReply::json(200, kClassEndTakenBody));
    const std::size_t activityTries = tries(kClassEndActivityRoute);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tries(kClassEndActivityRoute) > activityTries + 1; }, kWaitMs));
    EXPECT_TRUE(ended.isEmpty());
    EXPECT_EQ(end->pendingCount(), 1);

    cloudTakesTheEnds();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.size() == 1; }, kWaitMs));
    const auto sent = rig.cloud.requests("POST", kClassEndActivityRoute);
    EXPECT_EQ(sent.back().replyStatus, 200);
    EXPECT_EQ(sent.back().path, "/v2/activities/quiz-1/end-activity");
    EXPECT_EQ(sent.front().body, sent.back().body) << "every try sends the same end";
}

// A request the cloud refuses for good is not sent again on its own; the
// instructor's Retry sends it once more, and reports its failure again.
TEST_F(CourseSessionClassEnd, ARequestRefusedForGoodWaitsForTheInstructorsRetry)
{
    rig.cloud.setFault("POST", kClassEndMeetingRoute,
                       TestCloudFault::withStatus(404, R"({"message":"no such meeting"})"));
    std::unique_ptr<clsVellCourseSession> session(rig.createSession(false));
    session->setStartClassOption(IToolbarEventSink::START_CLASS_t(1), QStringLiteral("own-1"));
    session->setClassEndRetryDelays(1, 1);
    session->handleEndClassUnifiedSession(true, false, QString());
    std::unique_ptr<clsClassEndRequests> end(session->takeClassEnd());
    ASSERT_TRUE(end);
    QSignalSpy failed(end.get(), &clsClassEndRequests::on_classEndFailed);
    ASSERT_TRUE(failed.wait(kWaitMs));
    EXPECT_EQ(failed[0][0].toString(), QStringLiteral("The cloud answered 404."));
    EXPECT_EQ(end->pendingCount(), 0);
    EXPECT_EQ(tries(kClassEndMeetingRoute), 1u);

    end->retryNow();
    ASSERT_TRUE(failed.wait(kWaitMs));
    EXPECT_EQ(tries(kClassEndMeetingRoute), 2u);
    EXPECT_EQ(rig.cloud.requests("POST", kClassEndMeetingRoute).back().query, "cascade=true&createExitPoll=true");
}

// A class whose start failed has no meeting: nothing goes to a path without
// its id, and a resume decision waiting for the end goes on.
TEST_F(CourseSessionClassEnd, NoMeetingNoEndMeetingRequest)
{
    for (bool fromResume : {false, true}) {
        SCOPED_TRACE(fromResume ? "resume decision" : "toolbar end");
        rig.toolbar->clearCalls();
        std::unique_ptr<clsVellCourseSession> session(rig.createSession(false));
        session->handleEndClassUnifiedSession(false, fromResume, QString());
        std::unique_ptr<clsClassEndRequests> end(session->takeClassEnd());
        ASSERT_TRUE(end);
        EXPECT_TRUE(end->isEnded());
        if (fromResume) {
            EXPECT_TRUE(rig.toolbar->waitForCalls(QStringLiteral("handleDecidedClassResume"), 1, kWaitMs));
        }
    }
    EXPECT_EQ(tries(kClassEndMeetingRoute), 0u);
}

} // namespace
