// A class run from the real class toolbar against the loopback cloud: the
// class status decides between a new meeting and the resume prompt, and the
// exit ends the meeting with the end-meeting request.

#include "ClassToolbarCloudStart.h"

#include "api/clsVellCourseSession.h"
#include "ui/dialogs/dlgConfirmResumeClassSession.h"

#include "support/EndPromptAnswerer.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QPointer>

namespace {

using WholeClass = ClassToolbarCloudStart<>;

TEST_F(WholeClass, WithoutAnOpenClassANewMeetingStartsAndTheExitEndsIt)
{
    startClass();
    ASSERT_TRUE(waitUntil([&] { return toolbar->m_courseSession && !toolbar->m_courseSession->meetingId().isEmpty(); }))
        << "no class session with a meeting";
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
    ASSERT_TRUE(waitUntil([&] {
        return toolbar->m_confirmResumeDialog && toolbar->m_confirmResumeDialog->isVisible();
    })) << "no resume prompt";
    EXPECT_EQ(meetings.meetings().size(), 1u);
    EXPECT_FALSE(meetings.meeting(open)->ended);
    EXPECT_FALSE(toolbar->m_courseSession) << "a class session began before the answer";
    toolbar->m_confirmResumeDialog->hide();
}

// The window manager's close of the toolbar during the class asks "End
// Class?"; Do Not End keeps the class and the toolbar, End Class ends both.
TEST_F(WholeClass, AWindowManagerCloseDuringTheClassAsksWhetherToEndIt)
{
    startClass();
    ASSERT_TRUE(waitUntil([&] {
        return toolbar->isVisible() && toolbar->m_courseSession && !toolbar->m_courseSession->meetingId().isEmpty();
    })) << "the class did not start";
    const std::string meetingId = toolbar->m_courseSession->meetingId().toStdString();
    expectCloseAsksBeforeItEnds(toolbar.get(), QStringLiteral("End Class?"), QStringLiteral("End Class"),
                                [&] { return meetings.meeting(meetingId)->ended; });
}

} // namespace
