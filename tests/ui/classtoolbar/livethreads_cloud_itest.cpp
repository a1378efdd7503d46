// The class toolbar's state while the live channel delivers from its own
// thread: quiz submissions pushed in a burst, reaction switches asked for at
// every subscription while the instructor's tools menu is rebuilt, and the
// meeting-ended gate while the class session takes its meeting. Run under
// the thread sanitizer too, where an unguarded read of GUI-owned state
// fails the suite.

#include "ClassToolbarActivitiesCloud.h"

#include "api/clsVellCourseSession.h"
#include "data/clsQuestionResults.h"

#include "support/LabelText.h"
#include "support/QtText.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

class LiveThreadsToolbar : public CloudClassToolbar
{
public:
    using CloudClassToolbar::CloudClassToolbar;

    using clsMainToolbarWindow::handlePollingStop;
    using clsMainToolbarWindow::handleStartPreAuthoredQuizCompleted;
    using clsMainToolbarWindow::m_pollStartConfirmed;
    using clsMainToolbarWindow::m_questions;
    using clsMainToolbarWindow::m_quizQuestions;
    using clsMainToolbarWindow::m_quizStartConfirmed;
    using clsMainToolbarWindow::m_submitQuizMap;
    using clsMainToolbarWindow::m_submittedCountLabel;
};

class LiveThreadsCloud : public ClassToolbarActivitiesCloud<LiveThreadsToolbar>
{
protected:
    // A class with its live channel subscribed.
    void startClassWithLiveChannel()
    {
        startClass();
        ASSERT_TRUE(waitUntil([&] {
            return toolbar->m_courseSession && !toolbar->m_courseSession->meetingId().isEmpty()
                   && toolbar->m_courseSession->initStage() == clsVellCourseSession::INIT_COMPLETED;
        })) << "no class session with a meeting";
        toolbar->m_courseSession->setHeartbeatInterval(600000);
        ASSERT_TRUE(rig.waitUntil([&] { return rig.isSubscribed(rig.courseChannel()); }))
            << "the live channel was not connected";
    }

    // A quiz of the course's own, started as the quiz set-up starts it.
    void startQuiz()
    {
        const std::string quizId = addQuiz({"Quiz one"});
        toolbar->handleStartPreAuthoredQuizCompleted(false, q(quizId));
        ASSERT_TRUE(waitUntil([&] { return toolbar->m_quizStartConfirmed && toolbar->m_quizQuestions.size() == 1; }))
            << "the quiz did not start";
    }

    QString submittedShown() const { return labelPlainText(toolbar->m_submittedCountLabel); }

    // One poll started and stopped from the toolbar.
    void runPoll()
    {
        toolbar->handlePollingStartMC();
        ASSERT_TRUE(waitForPollStart()) << "the poll start was not confirmed";
        clsQuestionResults *record = toolbar->m_questions.last();
        toolbar->handlePollingStop();
        ASSERT_TRUE(waitUntil([&] { return record->m_questionState == clsQuestionResults::STATE_CLOSED; }))
            << "the poll did not stop";
    }

    std::string meetingDocument(const std::string &meetingId) const
    {
        return R"({"meetingId":")" + meetingId + R"("})";
    }
};

TEST_F(LiveThreadsCloud, ABurstOfQuizSubmissionsShowsTheCloudsLatestTotal)
{
    startClassWithLiveChannel();
    ASSERT_FALSE(HasFatalFailure());
    startQuiz();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(toolbar->m_submittedCountLabel);

    // Sixty students submit within moments while the toolbar shows the
    // counts already announced; one of them submits twice, which the cloud
    // does not count again.
    constexpr int kStudents = 60;
    std::atomic<int> pushed{0};
    std::thread students([&] {
        for (int i = 1; i <= kStudents; ++i) {
            const std::string data =
                R"({"userId":"student-)" + std::to_string(i) + R"(","totalSubmitted":)" + std::to_string(i) + "}";
            pushed += int(rig.pusher.trigger(rig.courseChannel(), "submitQuiz", data));
            if (i == 10)
                pushed += int(rig.pusher.trigger(rig.courseChannel(), "submitQuiz",
                                                 R"({"userId":"student-10","totalSubmitted":10})"));
        }
    });
    EXPECT_TRUE(waitUntil([&] { return submittedShown() == QString::number(kStudents); }))
        << "Submitted shows " << s(submittedShown());
    students.join();
    EXPECT_EQ(pushed.load(), kStudents + 1);
    // Who submitted, as the toolbar keeps it: each student once, none lost.
    EXPECT_EQ(toolbar->m_submitQuizMap.size(), kStudents);

    // A later submission moves it on.
    ASSERT_EQ(rig.pusher.trigger(rig.courseChannel(), "submitQuiz", R"({"userId":"student-61","totalSubmitted":61})"),
              1u);
    EXPECT_TRUE(waitUntil([&] { return submittedShown() == QStringLiteral("61"); }))
        << "Submitted shows " << s(submittedShown());
    EXPECT_EQ(toolbar->m_submitQuizMap.size(), kStudents + 1);
}

// The live channel asks for the Reactions row at each "reactionsOn" while
// the instructor's accessibility switch rebuilds the tools menu (which sets
// the row back to Off); only the event after the row is turned on
// subscribes the meeting's reactions channel.
TEST_F(LiveThreadsCloud, ReactionsOnSubscribesOnlyOnceTheRowIsOnAcrossMenuRebuilds)
{
    startClassWithLiveChannel();
    ASSERT_FALSE(HasFatalFailure());
    const std::string meetingId = s(toolbar->m_courseSession->meetingId());
    const std::string reactionsChannel = "private-reactions-" + meetingId;

    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(rig.pusher.trigger(rig.courseChannel(), "reactionsOn", meetingDocument(meetingId)), 1u);
        toolbar->reInitializeToolsMenuOnMainToolbar();
        QCoreApplication::processEvents();
    }
    toolbar->changeToolsMenuReactionSettingToOn();
    ASSERT_EQ(rig.pusher.trigger(rig.courseChannel(), "reactionsOn", meetingDocument(meetingId)), 1u);
    ASSERT_TRUE(rig.waitUntil([&] { return rig.isSubscribed(reactionsChannel); }))
        << "the reactions channel was not subscribed";
    // Events are handled in order: every earlier one has been by now.
    EXPECT_EQ(rig.subscribeFramesFor(reactionsChannel).size(), 1u);
}

// Other controllers end other meetings while this class runs polls (a poll
// start takes the class session's meeting id again, on the GUI thread, while
// the live channel's gate compares it); the class's own end ends it here too.
TEST_F(LiveThreadsCloud, AnotherMeetingsEndLeavesTheClassRunningAndItsOwnEndsIt)
{
    // As the main window does when it starts a course.
    toolbar->updateMultiControllerFeatureFlag();
    startClassWithLiveChannel();
    ASSERT_FALSE(HasFatalFailure());
    toolbar->m_courseSession->setVoteCollectionPassInterval(50);
    const std::string meetingId = s(toolbar->m_courseSession->meetingId());

    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 5; ++i)
            ASSERT_EQ(rig.pusher.trigger(rig.courseChannel(), "MEETING_ENDED", meetingDocument("other-meeting")), 1u);
        toolbar->updateMultiControllerFeatureFlag();
        runPoll();
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_EQ(s(toolbar->getCourseId()), courseId()) << "another meeting's end ended this class";

    ASSERT_EQ(rig.pusher.trigger(rig.courseChannel(), "MEETING_ENDED", meetingDocument(meetingId)), 1u);
    EXPECT_TRUE(waitUntil([&] { return toolbar->getCourseId().isEmpty() && !toolbar->m_courseSession; }))
        << "the class's own meeting end did not end it";
}

// The instructor starts the course again, from the page, while students'
// answers keep arriving on the live channel: each start fetches the course's
// configuration anew (mobile and clickers, then clickers only) and hands the
// toolbar the class information, which the answer filter on the live
// channel's thread consults for every answer.
TEST_F(LiveThreadsCloud, StartingAClassWhileAnswersArriveKeepsTheClassAndItsLiveChannel)
{
    startClassWithLiveChannel();
    ASSERT_FALSE(HasFatalFailure());

    std::atomic<bool> stop{false};
    std::atomic<int> sent{0};
    std::atomic<int> refused{0};
    // Stopped however the test ends, also at a failed assertion.
    struct Students
    {
        std::atomic<bool> &stop;
        std::thread thread;
        ~Students()
        {
            stop = true;
            if (thread.joinable())
                thread.join();
        }
    } students{stop, std::thread([&] {
                   for (int i = 0; !stop; ++i) {
                       const std::string data =
                           R"({"userId":"student-)" + std::to_string(i % 40) + R"(","answerType":"MULTIPLE_CHOICE"})";
                       (rig.pusher.trigger(rig.courseChannel(), "answer", data) == 1 ? sent : refused)++;
                       std::this_thread::sleep_for(std::chrono::milliseconds(1));
                   }
               })};
    for (int start = 0; start < 6; ++start) {
        const bool remoteOnly = start % 2 == 1;
        course.setCourseInformation(courseId(), std::string(R"({"deviceSettings":{"baseStationFrequency1":"A",)"
                                                            R"("baseStationFrequency2":"B","deviceTypes":")")
                                                    + (remoteOnly ? "REMOTES_ONLY" : "DEVICES_AND_REMOTES") + R"("}})");
        ASSERT_TRUE(rig.classInfo->handleRequestCourseConfigurations(rig.base.courseId));
        ASSERT_TRUE(waitUntil([&] { return rig.classInfo->courseSettings().isRemoteOnly() == remoteOnly; }))
            << "start " << start << ": the configuration did not arrive";
        toolbar->handleStartClass(rig.base.courseId, rig.classInfo.get());
        EXPECT_EQ(toolbar->isRemoteOnly(), remoteOnly) << "start " << start;
        QCoreApplication::processEvents();
    }
    stop = true;
    students.thread.join();
    EXPECT_GT(sent.load(), 0);
    EXPECT_EQ(refused.load(), 0);
    EXPECT_EQ(s(toolbar->getCourseId()), courseId()) << "the class did not survive its starts";
}

} // namespace
