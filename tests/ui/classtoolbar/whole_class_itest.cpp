// A class run from the real class toolbar against the loopback cloud: the
// class status decides between a new meeting and the resume prompt, and the
// exit ends the meeting with the end-meeting request.

#include "ClassToolbarCloudStart.h"

#include "api/clsVellCourseSession.h"
#include "ui/dialogs/dlgConfirmResumeClassSession.h"
#include "ui/dialogs/dlgFatalError.h"

#include "support/EndPromptAnswerer.h"
#include "support/EventCounter.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QPushButton>

#include <chrono>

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
    ASSERT_TRUE(waitUntil([&] { return classShown(); })) << "the class did not start";
    const std::string meetingId = toolbar->m_courseSession->meetingId().toStdString();
    expectCloseAsksBeforeItEnds(toolbar.get(), QStringLiteral("End Class?"), QStringLiteral("End Class"),
                                [&] { return meetings.meeting(meetingId)->ended; });
}

// End Class chosen in the exit button's prompt ends the class with the
// toolbar gone from the choice on: it does not come back for a moment first.
TEST_F(WholeClass, TheExitButtonsEndClassEndsTheClassWithoutShowingTheToolbarAgain)
{
    startClass();
    ASSERT_TRUE(waitUntil([&] { return classShown(); })) << "the class did not start";
    const std::string meetingId = toolbar->m_courseSession->meetingId().toStdString();
    EventCounter shows(toolbar.get(), QEvent::Show);
    EndPromptAnswerer answerer(QStringLiteral("End Class"));
    // What the exit button's press hands the toolbar.
    toolbar->handleActionButton(QStringLiteral("exit"));
    ASSERT_TRUE(waitUntil([&] { return answerer.answered(); })) << "no prompt";
    EXPECT_TRUE(waitUntil([&] { return meetings.meeting(meetingId)->ended; })) << "the class was not ended";
    EXPECT_FALSE(toolbar->isVisible());
    EXPECT_EQ(shows.count(), 0) << "the toolbar came back after End Class was chosen";
}

// The fatal-error dialog of a failed class start, once it shows; null when
// it does not.
dlgFatalError *shownFatalError()
{
    dlgFatalError *shown = nullptr;
    waitUntil([&] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<dlgFatalError *>(window); dialog && dialog->isVisible())
                shown = dialog;
        }
        return shown != nullptr;
    });
    return shown;
}

// The cloud made the meeting, but its answer names none: a failed start,
// told; the meeting is not taken for a class, and the next start of the
// course offers it for Resume.
TEST_F(WholeClass, AStartAnswerWithoutItsMeetingFailsAndTheMeetingIsOfferedAtTheNextStart)
{
    rig.base.cloud.queueFault("POST", testcloud::TestCloudMeeting::START_MEETING_POST,
                              testcloud::TestCloudFault::lostAfterActing(200, "{}"));
    startClass();
    dlgFatalError *fatal = shownFatalError();
    ASSERT_TRUE(fatal) << "the failed start was not told";
    ASSERT_EQ(meetings.meetings().size(), 1u);
    const std::string made = meetings.meetings().front().meetingId;
    ASSERT_TRUE(toolbar->m_courseSession);
    EXPECT_TRUE(toolbar->m_courseSession->meetingId().isEmpty());
    EXPECT_FALSE(toolbar->isVisible());

    auto *ok = fatal->findChild<QPushButton *>(QStringLiteral("btnOK"));
    ASSERT_TRUE(ok);
    ok->click();
    ASSERT_TRUE(waitUntil([&] { return toolbar->getCourseId().isEmpty(); })) << "the failed class did not end";
    startClass();
    ASSERT_TRUE(waitUntil([&] {
        return toolbar->m_confirmResumeDialog && toolbar->m_confirmResumeDialog->isVisible();
    })) << "the meeting the cloud made is not offered";
    EXPECT_FALSE(meetings.meeting(made)->ended);
    EXPECT_EQ(meetings.meetings().size(), 1u);
    toolbar->m_confirmResumeDialog->hide();
}

// A class start the cloud is slow to answer shows the toolbar waiting,
// disabled under the busy cursor, until the class runs or the start fails.
struct SlowStartCase
{
    const char *name;
    bool resume;
    bool fails;
};

void PrintTo(const SlowStartCase &c, std::ostream *os)
{
    *os << c.name;
}

class WholeClassSlowStart : public WholeClass, public ::testing::WithParamInterface<SlowStartCase>
{};

TEST_P(WholeClassSlowStart, TheToolbarShowsWaitingUnderTheBusyCursor)
{
    const SlowStartCase &c = GetParam();
    using testcloud::TestCloudFault;
    using testcloud::TestCloudMeeting;
    const auto slow = std::chrono::milliseconds(1500);
    if (c.resume)
        meetings.startMeeting(courseId());
    rig.base.cloud.queueFault(c.resume ? "GET" : "POST",
                              c.resume ? TestCloudMeeting::CLASS_SECTIONS_GET : TestCloudMeeting::START_MEETING_POST,
                              c.fails ? TestCloudFault::withStatus(500).after(slow) : TestCloudFault::delayed(slow));
    toolbar->setClassStartWaitShowDelayMs(50);
    startClass();
    if (c.resume) {
        ASSERT_TRUE(resumeFromThePrompt()) << "no resume prompt";
    }
    const int waitingStage =
        c.resume ? clsVellCourseSession::INIT_RETRIEVE_CLASS_ACTIVITY_SATUS : clsVellCourseSession::INIT_START_CLASS;

    ASSERT_TRUE(waitUntil([&] { return toolbar->isVisible(); })) << "nothing shows while the start waits";
    ASSERT_TRUE(toolbar->m_courseSession);
    EXPECT_LT(toolbar->m_courseSession->initStage(), static_cast<int>(clsVellCourseSession::INIT_COMPLETED))
        << "the toolbar showed only once the class ran";
    // The steps before the slow one answer at the machine's pace: the toolbar
    // may show before they are through, and must still wait at the slow one.
    ASSERT_TRUE(waitUntil([&] { return toolbar->m_courseSession->initStage() >= waitingStage; }));
    EXPECT_EQ(toolbar->m_courseSession->initStage(), waitingStage) << "the start no longer waits";
    EXPECT_FALSE(toolbar->isEnabled());
    ASSERT_TRUE(QApplication::overrideCursor());
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

    if (c.fails) {
        ASSERT_TRUE(shownFatalError()) << "the failed start was not told";
        EXPECT_FALSE(toolbar->isVisible());
    } else {
        ASSERT_TRUE(waitUntil([&] {
            return toolbar->m_courseSession->initStage() == clsVellCourseSession::INIT_COMPLETED;
        })) << "the class did not run";
        EXPECT_TRUE(toolbar->isVisible());
    }
    EXPECT_TRUE(toolbar->isEnabled());
    EXPECT_FALSE(QApplication::overrideCursor());
}

INSTANTIATE_TEST_SUITE_P(Cases, WholeClassSlowStart,
                         ::testing::Values(SlowStartCase{"SlowStart", false, false},
                                           SlowStartCase{"SlowStartThatFails", false, true},
                                           SlowStartCase{"SlowResume", true, false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
