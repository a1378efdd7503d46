// An event run from the real event toolbar against the loopback cloud: the
// class status decides between a new meeting and the resume prompt, a launch
// directive resumes unasked with the live channel, and End Event ends the
// meeting with or without the survey.

#include "api/clsToolbarSinkGate.h"
#include "api/clsVellClassInfo.h"
#include "api/clsVellCourseSession.h"
#include "ui/dialogs/dlgConfirmResumeEventSession.h"
#include "ui/toolbar/EventToolbar.h"

#include "support/LiveChannelRig.h"
#include "support/EndPromptAnswerer.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudCourse.h"
#include "support/testcloud/TestCloudMeeting.h"

#include <gtest/gtest.h>

namespace {

class CloudEventToolbar : public EventToolbar
{
public:
    CloudEventToolbar()
        : EventToolbar(nullptr, nullptr, nullptr, nullptr, nullptr)
    {
    }

    using EventToolbar::handleExitActionConfirmed;
    using EventToolbar::m_confirmResumeEventDialog;
    using IMainToolbarWindow::m_courseSession;
};

class EventCloudStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        meetings.install(rig.base.cloud.router(), rig.base.cloud.auth());
        course.install(rig.base.cloud.router(), rig.base.cloud.auth());
        ASSERT_TRUE(rig.start()) << rig.lastError();
        toolbar = std::make_unique<CloudEventToolbar>();
        toolbar->setCourseSessionCleanupDelayMs(50);
        toolbar->onSetUserId(rig.base.userId);
        // Switched as the main window switches it, with the gate closed.
        const clsToolbarSinkGate::Closed closed;
        rig.base.mainWindow.toolbar = toolbar.get();
    }

    void TearDown() override
    {
        rig.endLiveChannel();
        {
            const clsToolbarSinkGate::Closed closed;
            rig.base.mainWindow.toolbar = rig.base.toolbar.get();
        }
        toolbar.reset();
    }

    // The event start as the main window runs it.
    void startEvent()
    {
        toolbar->handleStartClass(rig.base.courseId, rig.classInfo.get());
        toolbar->handleContinueStartClass(rig.base.courseId);
    }

    bool waitForMeeting()
    {
        return waitUntil([&] { return toolbar->m_courseSession && !toolbar->m_courseSession->meetingId().isEmpty(); });
    }

    std::string courseId() const { return rig.base.courseId.toStdString(); }

    LiveChannelRig rig;
    testcloud::TestCloudMeeting meetings;
    testcloud::TestCloudCourse course{meetings};
    std::unique_ptr<CloudEventToolbar> toolbar;
};

// A new meeting without an open one, ended by End Event with or without the
// survey (the exit poll of the end-meeting request).
class EventCloudEnd : public EventCloudStart, public ::testing::WithParamInterface<bool>
{};

TEST_P(EventCloudEnd, WithoutAnOpenMeetingANewOneStartsAndEndEventEndsItAsAsked)
{
    const bool survey = GetParam();
    startEvent();
    ASSERT_TRUE(waitForMeeting()) << "no class session with a meeting";
    const std::string meetingId = toolbar->m_courseSession->meetingId().toStdString();
    ASSERT_EQ(meetings.meetings().size(), 1u);
    EXPECT_EQ(meetings.meetings().front().courseId, courseId());
    EXPECT_FALSE(toolbar->m_confirmResumeEventDialog && toolbar->m_confirmResumeEventDialog->isVisible());
    EXPECT_TRUE(rig.waitUntil([&] { return rig.isSubscribed(rig.courseChannel()); }))
        << "the live channel was not connected";

    toolbar->handleExitActionConfirmed(survey);
    ASSERT_TRUE(waitUntil([&] {
        const auto meeting = meetings.meeting(meetingId);
        return meeting && meeting->ended;
    })) << "no end-meeting request";
    EXPECT_EQ(meetings.meeting(meetingId)->createExitPoll, std::optional<bool>(survey));
    EXPECT_TRUE(toolbar->getCourseId().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(EndEvent, EventCloudEnd, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? std::string("WithFeedback") : std::string("WithoutFeedback");
                         });

TEST_F(EventCloudStart, AnOpenMeetingAsksWhetherToResumeAndStartsNothing)
{
    const std::string open = meetings.startMeeting(courseId());
    startEvent();
    ASSERT_TRUE(waitUntil([&] {
        return toolbar->m_confirmResumeEventDialog && toolbar->m_confirmResumeEventDialog->isVisible();
    })) << "no resume prompt";
    EXPECT_EQ(meetings.meetings().size(), 1u);
    EXPECT_FALSE(meetings.meeting(open)->ended);
    EXPECT_FALSE(toolbar->m_courseSession) << "a class session began before the answer";

    // Resume takes the open meeting and connects the live channel.
    emit toolbar->m_confirmResumeEventDialog->on_decided(Decision::DECIDED_RESUME_SESSION);
    ASSERT_TRUE(waitForMeeting());
    EXPECT_EQ(toolbar->m_courseSession->meetingId().toStdString(), open);
    EXPECT_EQ(meetings.meetings().size(), 1u);
    EXPECT_TRUE(rig.waitUntil([&] { return rig.isSubscribed(rig.courseChannel()); }));
}

TEST_F(EventCloudStart, ALaunchDirectiveResumesTheOpenMeetingUnaskedWithTheLiveChannel)
{
    const std::string open = meetings.startMeeting(courseId());
    toolbar->setLaunchDirective(QStringLiteral("startclass"));
    startEvent();
    ASSERT_TRUE(waitForMeeting()) << "the open meeting was not resumed";
    EXPECT_EQ(toolbar->m_courseSession->meetingId().toStdString(), open);
    EXPECT_FALSE(toolbar->m_confirmResumeEventDialog && toolbar->m_confirmResumeEventDialog->isVisible());
    EXPECT_EQ(meetings.meetings().size(), 1u);
    EXPECT_TRUE(rig.waitUntil([&] { return rig.isSubscribed(rig.courseChannel()); }))
        << "the live channel was not connected";
}

// The window manager's close of the toolbar during the event asks "End
// Event?"; Do Not End keeps the event and the toolbar, End Event ends both.
TEST_F(EventCloudStart, AWindowManagerCloseDuringTheEventAsksWhetherToEndIt)
{
    startEvent();
    ASSERT_TRUE(waitForMeeting()) << "no class session with a meeting";
    ASSERT_TRUE(waitUntil([&] { return toolbar->isVisible(); }));
    const std::string meetingId = toolbar->m_courseSession->meetingId().toStdString();
    expectCloseAsksBeforeItEnds(toolbar.get(), QStringLiteral("End Event?"), QStringLiteral("End Event"),
                                [&] { return meetings.meeting(meetingId)->ended; });
}

} // namespace
