// A class run from the real class toolbar against the loopback cloud: the
// class status decides between a new meeting and the resume prompt, and the
// exit ends the meeting with the end-meeting request.

#include "api/clsVellClassInfo.h"
#include "api/clsVellCourseSession.h"
#include "ui/dialogs/dlgConfirmResumeClassSession.h"
#include "ui/toolbar/clsMainToolbarWindow.h"

#include "support/LiveChannelRig.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudCourse.h"
#include "support/testcloud/TestCloudMeeting.h"

#include <gtest/gtest.h>

#include <QPointer>

namespace {

class WholeClassToolbar : public clsMainToolbarWindow
{
public:
    WholeClassToolbar()
        : clsMainToolbarWindow(nullptr, nullptr, nullptr, nullptr, nullptr)
    {
    }

    using clsMainToolbarWindow::handleExitActionConfirmed;
    using clsMainToolbarWindow::m_confirmResumeDialog;
    using clsMainToolbarWindow::m_courseSession;
};

class WholeClass : public ::testing::Test
{
protected:
    void SetUp() override
    {
        meetings.install(rig.base.cloud.router(), rig.base.cloud.auth());
        course.install(rig.base.cloud.router(), rig.base.cloud.auth());
        ASSERT_TRUE(rig.start()) << rig.lastError();
        toolbar = std::make_unique<WholeClassToolbar>();
        toolbar->init();
        toolbar->setCourseSessionCleanupDelayMs(50);
        toolbar->onSetUserId(rig.base.userId);
        // The live channel and the class session report to this toolbar.
        rig.base.mainWindow.toolbar = toolbar.get();
        clsMainToolbarWindowStatics::g_singleton = toolbar.get();
    }

    void TearDown() override
    {
        rig.endLiveChannel();
        rig.base.mainWindow.toolbar = rig.base.toolbar.get();
        clsMainToolbarWindowStatics::g_singleton = nullptr;
        toolbar.reset();
    }

    // The class start as the main window runs it: the toolbar takes the
    // course, then fetches the class status.
    void startClass()
    {
        toolbar->handleStartClass(rig.base.courseId, rig.classInfo.get());
        toolbar->handleContinueStartClass(rig.base.courseId);
    }

    std::string courseId() const { return rig.base.courseId.toStdString(); }

    LiveChannelRig rig;
    testcloud::TestCloudMeeting meetings;
    testcloud::TestCloudCourse course{meetings};
    std::unique_ptr<WholeClassToolbar> toolbar;
};

TEST_F(WholeClass, WithoutAnOpenClassANewMeetingStartsAndTheExitEndsIt)
{
    startClass();
    ASSERT_TRUE(waitUntil([&] {
        return toolbar->m_courseSession && !toolbar->m_courseSession->meetingId().isEmpty();
    })) << "no class session with a meeting";
    const auto started = meetings.meetings();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started.front().courseId, courseId());
    EXPECT_EQ(toolbar->m_courseSession->meetingId().toStdString(), started.front().meetingId);
    EXPECT_FALSE(toolbar->m_confirmResumeDialog && toolbar->m_confirmResumeDialog->isVisible());
    EXPECT_TRUE(rig.waitUntil([&] { return rig.isSubscribed(rig.courseChannel()); }))
        << "the live channel was not connected";

    toolbar->handleExitActionConfirmed(true);
    ASSERT_TRUE(waitUntil([&] {
        const auto meeting = meetings.meeting(started.front().meetingId);
        return meeting && meeting->ended;
    })) << "no end-meeting request";
    EXPECT_EQ(meetings.meeting(started.front().meetingId)->createExitPoll, std::optional<bool>(true));
    EXPECT_TRUE(toolbar->getCourseId().isEmpty());
}

TEST_F(WholeClass, OneOpenClassAsksWhetherToResumeAndStartsNothing)
{
    const std::string open = meetings.startMeeting(courseId());
    startClass();
    ASSERT_TRUE(waitUntil([&] { return toolbar->m_confirmResumeDialog && toolbar->m_confirmResumeDialog->isVisible(); }))
        << "no resume prompt";
    EXPECT_EQ(meetings.meetings().size(), 1u);
    EXPECT_FALSE(meetings.meeting(open)->ended);
    EXPECT_FALSE(toolbar->m_courseSession) << "a class session began before the answer";
    toolbar->m_confirmResumeDialog->hide();
}

} // namespace
