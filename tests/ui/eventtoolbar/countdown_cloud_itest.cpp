// The event toolbar's countdown against the loopback cloud: an event whose
// poll timer counts down starts every poll counting down from the course's
// seconds, and the poll stops itself in the cloud at 0; the poll settings
// menu's Timer Count row switches it on; a resumed poll counts down too.

#include "ui/dialogs/dlgConfirmResumeEventSession.h"
#include "ui/toolbar/EventToolbar.h"

#include "ui/classtoolbar/ToolbarCountdownCloud.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class CountdownEventToolbar : public EventToolbar
{
public:
    explicit CountdownEventToolbar(IScreenshot *screenshot)
        : EventToolbar(nullptr, nullptr, screenshot, nullptr, nullptr)
    {
    }

    using EventToolbar::activityMainButton;
    using EventToolbar::m_actionButtons;
    using EventToolbar::m_displayMode;
    using EventToolbar::m_pollCountdownWidget;
    using EventToolbar::m_pollStartConfirmed;
    using EventToolbar::m_questions;
    using EventToolbar::m_quizCountdownWidget;
    using EventToolbar::m_settingsMenu;
    using EventToolbar::MENU_REOPEN_GUARD_MS;
    using IMainToolbarWindow::m_courseSession;

    QWidget *shownResumePrompt() const { return m_confirmResumeEventDialog; }
};

class EventCountdown : public ToolbarCountdownCloud<CountdownEventToolbar>
{
protected:
    std::string courseInformation() const override { return testcloud::TestCloudCourse::demoEventInformation(); }
};

TEST_F(EventCountdown, AnEventThatCountsDownEndsItsPollItselfAtZero)
{
    ASSERT_TRUE(startClass("COUNT_DOWN"));
    const std::string questionId = startPoll();
    ASSERT_FALSE(questionId.empty());
    expectPollRunsOut(questionId);
    EXPECT_TRUE(waitUntil([&] { return toolbar->m_displayMode == IMainToolbarWindow::MODE_POLLING; }));
}

TEST_F(EventCountdown, TheMenusTimerCountRowSwitchesTheCountdownOn)
{
    ASSERT_TRUE(startClass("COUNT_UP"));
    ASSERT_TRUE(openPollSettingsMenu());
    EXPECT_EQ(clickTimerCountRow(), QStringLiteral("DOWN"));
    const std::string questionId = startPoll();
    ASSERT_FALSE(questionId.empty());
    expectPollRunsOut(questionId);
}

TEST_F(EventCountdown, AResumedPollOfACountdownEventCountsDownAndEndsItself)
{
    const std::string questionId = resumeClassRunningAPoll("COUNT_DOWN");
    ASSERT_FALSE(questionId.empty());
    expectPollRunsOut(questionId);
}

} // namespace
