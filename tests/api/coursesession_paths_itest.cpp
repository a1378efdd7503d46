// A request of the class that would carry an empty id in its path never goes
// out: the class whose start the cloud refused has no meeting, and what asks
// for it afterwards gets its failure path, or, for the class end, nothing at
// all, as there is nothing to end.

#include "api/clsVellCourseSession.h"
#include "support/CourseSessionRig.h"
#include "support/LogCapture.h"
#include "support/QtText.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudMeeting.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

using testcloud::TestCloudFault;
using testcloud::TestCloudMeeting;

class CourseSessionPaths : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.start()) << rig.lastError();
        meetings.install(rig.cloud.router(), rig.cloud.auth());
        rig.cloud.clearRequests();
    }

    // Paths the cloud was sent with an empty segment or a placeholder left in.
    std::vector<std::string> pathsWithoutAnId() const
    {
        std::vector<std::string> out;
        for (const auto &request : rig.cloud.requests()) {
            if (request.path.find("//") != std::string::npos || request.path.find(':') != std::string::npos)
                out.push_back(request.method + " " + request.path);
        }
        return out;
    }

    CourseSessionRig rig;
    TestCloudMeeting meetings{s(rig.courseId)};
};

TEST_F(CourseSessionPaths, AClassWhoseStartFailedSendsNothingWithoutItsMeetingId)
{
    rig.cloud.queueFault("POST", TestCloudMeeting::START_MEETING_POST, TestCloudFault::withStatus(503));
    clsVellCourseSession *session = rig.createSession();
    session->setStartClassOption(IToolbarEventSink::START_CLASS_NEW, QString());
    session->handleStartCourseSession();
    ASSERT_TRUE(rig.toolbar->waitForCalls(QStringLiteral("handleFatalError"), 1, kWaitMs));
    ASSERT_EQ(session->meetingId(), QString());
    const std::size_t sent = rig.cloud.requests().size();
    LogCapture log;

    // A count the toolbar asks for: its failure path, no request.
    session->handleRequestPresentGroupsCount();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return log.anyContains(QStringLiteral("Get present groups count failed")); }, kWaitMs));

    // The end after the failed start: nothing to end, no request, no error.
    session->handleEndClassUnifiedSession(false, false, QString());
    QTest::qWait(300); // what would follow the end has its turn
    EXPECT_FALSE(log.anyContains(QStringLiteral("end class failed")));
    EXPECT_EQ(rig.cloud.requests().size(), sent);
    EXPECT_EQ(pathsWithoutAnId(), std::vector<std::string>());
    EXPECT_TRUE(rig.cloud.requests("POST", TestCloudMeeting::END_MEETING_POST).empty());
}

} // namespace
