// End Class from the real class toolbar against the loopback cloud while
// something of the class is still open or on its way: a quiz running beside
// the poll's activity, an activity's end the cloud does not take, a poll's or
// a quiz's creation answered after the end. Nothing the class made stays open
// in the cloud, the instructor hears of a failed end only when the meeting
// did not end, and the next class starts with every main button.

#include "ClassToolbarActivitiesCloud.h"

#include "api/clsVellCourseSession.h"
#include "api/clsQuestionTypes.h"
#include "data/clsQuestionResults.h"
#include "ui/dialogs/clsRetryDialogForm.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"

#include "support/QtText.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudActivities.h"
#include "support/testcloud/TestCloudFault.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <string>
#include <vector>

namespace {

using testcloud::TestCloudActivities;
using testcloud::TestCloudFault;

class LeftOpenToolbar : public CloudClassToolbar
{
public:
    using CloudClassToolbar::CloudClassToolbar;

    using clsMainToolbarWindow::COURSE_SESSION_CLEANUP_DELAY_MS;
    using clsMainToolbarWindow::handleMainQuizzingButtonClick;
    using clsMainToolbarWindow::handlePollingStop;
    using clsMainToolbarWindow::handleStartPreAuthoredQuizCompleted;
    using clsMainToolbarWindow::m_pollStartConfirmed;
    using clsMainToolbarWindow::m_questions;
    using clsMainToolbarWindow::m_quizStartConfirmed;
    using clsMainToolbarWindow::m_svgButton;
    using clsMainToolbarWindow::pollingCreateQuiz;
};

// The main row's buttons as the toolbar lays them out.
enum MainButton { Polling = 0, Quizzing = 1, Groups = 3 };

bool classNotEndedShown()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(window);
        if (!dialog || !dialog->isVisible())
            continue;
        for (const QLabel *label : dialog->findChildren<QLabel *>()) {
            if (label->text() == QStringLiteral("The class could not be ended."))
                return true;
        }
    }
    return false;
}

class ClassEndLeavesNothingOpen : public ClassToolbarActivitiesCloud<LeftOpenToolbar>
{
protected:
    ClassEndLeavesNothingOpen()
        : ClassToolbarActivitiesCloud(Qt::darkCyan)
    {
    }

    void SetUp() override
    {
        ClassToolbarActivitiesCloud::SetUp();
        if (HasFatalFailure())
            return;
        // The class session lives on after its class as long as it does in
        // the application, longer than the late answers here take.
        toolbar->setCourseSessionCleanupDelayMs(LeftOpenToolbar::COURSE_SESSION_CLEANUP_DELAY_MS);
    }

    // The class started and shown: its meeting's id, empty on failure.
    std::string startAClass()
    {
        startClass();
        if (!waitUntil([&] { return classShown(); }))
            return {};
        toolbar->m_courseSession->setHeartbeatInterval(600000);
        toolbar->m_courseSession->setClassEndRetryDelays(20, 80);
        return s(toolbar->m_courseSession->meetingId());
    }

    // A poll started and confirmed; its question's id, empty on failure.
    std::string startAPoll()
    {
        const std::size_t before = rig.base.activities.questionIds().size();
        toolbar->handlePollingStartMC();
        if (!waitUntil(
                [&] { return toolbar->m_pollStartConfirmed && rig.base.activities.questionIds().size() > before; }))
            return {};
        return rig.base.activities.questionIds().back();
    }

    // A poll run and stopped in the class: its activity's id.
    std::string pollAndStop()
    {
        const std::string questionId = startAPoll();
        if (questionId.empty())
            return {};
        toolbar->handlePollingStop();
        if (!waitUntil(
                [&] { return rig.base.activities.question(questionId)->ended && !toolbar->m_pollStartConfirmed; }))
            return {};
        return rig.base.activities.question(questionId)->activityId;
    }

    // A pre-authored quiz of the course, started from the toolbar; its id.
    std::string startAPreAuthoredQuiz()
    {
        const std::string quizId = addQuiz({"One"});
        toolbar->handleStartPreAuthoredQuizCompleted(false, q(quizId));
        if (!waitUntil([&] { return toolbar->m_quizStartConfirmed; }))
            return {};
        return quizId;
    }

    bool meetingEnded(const std::string &meetingId)
    {
        const auto meeting = meetings.meeting(meetingId);
        return meeting && meeting->ended;
    }

    std::size_t activityEndsOf(const std::string &activityId) const
    {
        std::size_t count = 0;
        for (const auto &request : rig.base.cloud.requests("POST", TestCloudActivities::END_ACTIVITY_POST))
            count += request.params.at("activityid") == activityId;
        return count;
    }

    // Whether the main button shows enabled.
    bool enabled(MainButton button) const
    {
        return toolbar->m_svgButton[button] && toolbar->m_svgButton[button]->isButtonEnabled();
    }
};

// A poll, then a quiz still running at End Class: the cloud is told the end
// of both activities, and of the meeting.
TEST_F(ClassEndLeavesNothingOpen, AQuizRunningAtEndClassIsEndedBesideThePollsActivity)
{
    const std::string meetingId = startAClass();
    ASSERT_FALSE(meetingId.empty()) << "the class did not start";
    const std::string pollActivityId = pollAndStop();
    ASSERT_FALSE(pollActivityId.empty()) << "the poll did not run";
    const std::string quizId = startAPreAuthoredQuiz();
    ASSERT_FALSE(quizId.empty()) << "the quiz did not start";

    toolbar->handleExitActionConfirmed(false);
    ASSERT_TRUE(waitUntil([&] { return meetingEnded(meetingId); })) << "the class did not end";
    EXPECT_TRUE(waitUntil([&] { return rig.base.activities.activity(quizId)->ended; }))
        << "the quiz was left open; its activity's ends: " << activityEndsOf(quizId);
    EXPECT_EQ(activityEndsOf(quizId), 1u);
    EXPECT_EQ(activityEndsOf(pollActivityId), 1u) << "the poll's activity is ended with the class too";
    EXPECT_TRUE(rig.base.activities.activity(pollActivityId)->ended);
}

// The meeting's end is taken while an activity's end is refused or left
// unanswered: the class is over, so no notice says it could not be ended;
// the activity's end is tried again until the cloud takes it.
TEST_F(ClassEndLeavesNothingOpen, AnActivitysEndNotTakenIsTriedAgainWithoutANoticeOnceTheMeetingEnded)
{
    struct Case
    {
        const char *name;
        TestCloudFault fault;
    };
    const Case cases[] = {
        {"refused with 503", TestCloudFault::withStatus(503, "{}")},
        // Answered (without acting) long after each try has given up.
        {"never answered", TestCloudFault::withStatus(503, "{}").after(std::chrono::milliseconds(3000))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string meetingId = startAClass();
        ASSERT_FALSE(meetingId.empty()) << "the class did not start";
        toolbar->m_courseSession->setTransferTimeout(300);
        const std::string activityId = pollAndStop();
        ASSERT_FALSE(activityId.empty()) << "the poll did not run";
        rig.base.cloud.setFault("POST", TestCloudActivities::END_ACTIVITY_POST, c.fault);

        toolbar->handleExitActionConfirmed(false);
        ASSERT_TRUE(waitUntil([&] { return meetingEnded(meetingId) && activityEndsOf(activityId) >= 3; }))
            << "the activity's end was not tried again: " << activityEndsOf(activityId);
        EXPECT_FALSE(classNotEndedShown()) << "the instructor is told an ended class could not be ended";
        EXPECT_FALSE(rig.base.activities.activity(activityId)->ended);

        rig.base.cloud.clearScripts("POST", TestCloudActivities::END_ACTIVITY_POST);
        EXPECT_TRUE(waitUntil([&] { return rig.base.activities.activity(activityId)->ended; }))
            << "the activity's end was never taken";
        EXPECT_FALSE(classNotEndedShown());
    }
}

// A poll's question, or a quick-start quiz, whose creation the cloud answers
// only after End Class, while the class session is kept after its class or
// once it would have gone: what it made is ended once the answer comes, and
// the next class of the course has every main button and polls.
TEST_F(ClassEndLeavesNothingOpen, ACreationAnsweredAfterEndClassIsEndedAndTheNextClassHasEveryButton)
{
    const auto lateAnswer = TestCloudFault::delayed(std::chrono::milliseconds(1500));
    struct Case
    {
        const char *name;
        bool quiz;
        int sessionCleanupDelayMs;
    };
    const int kept = LeftOpenToolbar::COURSE_SESSION_CLEANUP_DELAY_MS;
    const Case cases[] = {
        {"a poll's question", false, kept},
        {"a quick-start quiz", true, kept},
        // The answer comes long after the class session's clean-up.
        {"a poll's question, answered after the session's clean-up", false, 50},
        {"a quick-start quiz, answered after the session's clean-up", true, 50},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        toolbar->setCourseSessionCleanupDelayMs(c.sessionCleanupDelayMs);
        const std::string meetingId = startAClass();
        ASSERT_FALSE(meetingId.empty()) << "the class did not start";
        const std::size_t questionsBefore = rig.base.activities.questionIds().size();
        const std::size_t activitiesBefore = rig.base.activities.activityIds().size();
        if (c.quiz) {
            for (const char *route :
                 {TestCloudActivities::CREATE_ACTIVITY_STDZN_POST, TestCloudActivities::CREATE_ACTIVITY_POST})
                rig.base.cloud.queueFault("POST", route, lateAnswer);
            // The quizzing button's set-up, then its quick start's Start.
            toolbar->handleMainQuizzingButtonClick();
            toolbar->pollingCreateQuiz(clsQuestionTypes::POLL_QUESTION_MC, QStringLiteral("Week 3"), 2, 1.0, 1.0,
                                       false);
            ASSERT_TRUE(waitUntil([&] { return rig.base.activities.activityIds().size() > activitiesBefore; }))
                << "the quiz was not made in the cloud";
        } else {
            rig.base.cloud.queueFault("POST", TestCloudActivities::CREATE_QUESTION_POST, lateAnswer);
            toolbar->handlePollingStartMC();
            ASSERT_TRUE(waitUntil([&] { return rig.base.activities.questionIds().size() > questionsBefore; }))
                << "the question was not made in the cloud";
        }
        const std::string made =
            c.quiz ? rig.base.activities.activityIds().back() : rig.base.activities.questionIds().back();
        toolbar->handleExitActionConfirmed(false);
        ASSERT_TRUE(waitUntil([&] { return meetingEnded(meetingId); })) << "the class did not end";
        EXPECT_TRUE(waitUntil([&] {
            return c.quiz ? rig.base.activities.activity(made)->ended : rig.base.activities.question(made)->ended;
        })) << "what the late creation made stays open in the cloud";

        const std::string nextMeeting = startAClass();
        ASSERT_FALSE(nextMeeting.empty()) << "the next class did not start";
        ASSERT_NE(nextMeeting, meetingId);
        EXPECT_TRUE(enabled(Polling));
        EXPECT_TRUE(enabled(Quizzing));
        EXPECT_TRUE(enabled(Groups));
        EXPECT_FALSE(startAPoll().empty()) << "the next class does not poll";
        toolbar->handleExitActionConfirmed(false);
        ASSERT_TRUE(waitUntil([&] { return meetingEnded(nextMeeting); }));
    }
}

// A quick-start quiz's creation reaches the cloud only after its time-out:
// Retry makes the quiz, and then the first creation lands. The quiz it made
// is ended as its answer comes, its end tried again while the cloud does not
// take it; the one the class runs stays.
TEST_F(ClassEndLeavesNothingOpen, AQuizCreationLandingAfterItsTimeOutAndARetryIsEndedAsItAnswers)
{
    clsVellCourseSession::setRetryDialogFactory(&clsRetryDialogForm::createRetryDialog);
    for (const int endsRefused : {0, 2}) {
        SCOPED_TRACE(endsRefused ? "its end refused twice, then taken" : "its end taken");
        const std::string meetingId = startAClass();
        ASSERT_FALSE(meetingId.empty()) << "the class did not start";
        toolbar->m_courseSession->setCreateQuizTimeout(300);
        for (int i = 0; i < endsRefused; ++i)
            rig.base.cloud.queueFault("POST", TestCloudActivities::END_ACTIVITY_POST,
                                      TestCloudFault::withStatus(503, "{}"));
        const auto late = TestCloudFault::arrivesLate(std::chrono::milliseconds(2500));
        for (const char *route :
             {TestCloudActivities::CREATE_ACTIVITY_STDZN_POST, TestCloudActivities::CREATE_ACTIVITY_POST})
            rig.base.cloud.queueFault("POST", route, late);
        const std::size_t before = rig.base.activities.activityIds().size();

        // Each "Create quiz failed" prompt is answered with Retry.
        ClassToolbarRetryPromptAnswerer prompts(QStringLiteral("btnRetryWait"));
        toolbar->pollingCreateQuiz(clsQuestionTypes::POLL_QUESTION_MC, QStringLiteral("Week 4"), 2, 1.0, 1.0, false);
        ASSERT_TRUE(waitUntil([&] { return rig.base.activities.activityIds().size() == before + 2; }))
            << "the retry's quiz and the late one are not both in the cloud";
        EXPECT_EQ(prompts.shows, 1);
        const std::string kept = s(toolbar->m_courseSession->quizId());
        ASSERT_FALSE(kept.empty());
        const std::vector<std::string> ids = rig.base.activities.activityIds();
        const std::string lateQuiz = ids[before] == kept ? ids[before + 1] : ids[before];
        ASSERT_NE(lateQuiz, kept);
        EXPECT_TRUE(waitUntil([&] { return rig.base.activities.activity(lateQuiz)->ended; }))
            << "the quiz the late creation made stays open; its ends: " << activityEndsOf(lateQuiz);
        EXPECT_EQ(activityEndsOf(lateQuiz), std::size_t(endsRefused + 1));
        EXPECT_FALSE(rig.base.activities.activity(kept)->ended) << "the class's own quiz was ended";
        toolbar->handleExitActionConfirmed(false);
        ASSERT_TRUE(waitUntil([&] { return meetingEnded(meetingId) && rig.base.activities.activity(kept)->ended; }))
            << "the class and its quiz did not end";
    }
    clsVellCourseSession::setRetryDialogFactory({});
}

// A poll whose question the cloud never made: its creation refused ("Create
// question failed" up), or lost while the cloud cannot list what it made
// ("Poll may still be open" up after Cancel), or refused after End Class,
// whose poll activity the cloud answered only then. End Class takes the
// notice down and ends the poll activity the class made for it.
TEST_F(ClassEndLeavesNothingOpen, EndClassEndsAPollActivityWhoseQuestionFailedAndTakesItsNoticeDown)
{
    struct Case
    {
        const char *name;
        // The notice up at End Class; none while the activity's creation is
        // still on its way.
        const char *notice;
        TestCloudFault creation;
        bool lookUpsFail;
    };
    const Case cases[] = {
        {"the creation refused", "Create question failed", TestCloudFault::withStatus(500), false},
        {"the creation lost and not found", "Poll may still be open", TestCloudFault::lostAfterActing(504), true},
        {"the activity answered after End Class", nullptr, TestCloudFault::withStatus(500), false},
    };
    const auto shownNotice = [](const QString &title) -> QDialog * {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<clsRetryDialogForm *>(window);
            if (dialog && dialog->isVisible() && dialog->windowTitle() == title)
                return dialog;
        }
        return nullptr;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string meetingId = startAClass();
        ASSERT_FALSE(meetingId.empty()) << "the class did not start";
        const std::size_t activitiesBefore = rig.base.activities.activityIds().size();
        rig.base.cloud.queueFault("POST", TestCloudActivities::CREATE_QUESTION_POST, c.creation);
        if (c.lookUpsFail)
            rig.base.cloud.setFault("GET", TestCloudActivities::QUESTIONS_GET, TestCloudFault::withStatus(500));
        if (!c.notice) {
            for (const char *route :
                 {TestCloudActivities::CREATE_ACTIVITY_STDZN_POST, TestCloudActivities::CREATE_ACTIVITY_POST})
                rig.base.cloud.queueFault("POST", route, TestCloudFault::delayed(std::chrono::milliseconds(1500)));
        }
        toolbar->handlePollingStartMC();
        QDialog *notice = nullptr;
        if (c.notice) {
            ASSERT_TRUE(waitUntil([&] { return (notice = shownNotice(QStringLiteral("Create question failed"))); }))
                << "no \"Create question failed\"";
        }
        if (c.lookUpsFail) {
            auto *cancel = notice->findChild<QPushButton *>(QStringLiteral("btnCancel"));
            ASSERT_TRUE(cancel);
            cancel->click();
            ASSERT_TRUE(waitUntil([&] { return (notice = shownNotice(QString::fromLatin1(c.notice))); }, 60000))
                << "no \"" << c.notice << "\"";
        }
        ASSERT_TRUE(waitUntil([&] { return rig.base.activities.activityIds().size() == activitiesBefore + 1; }));
        const std::string activityId = rig.base.activities.activityIds().back();

        toolbar->handleExitActionConfirmed(false);
        if (notice) {
            EXPECT_FALSE(notice->isVisible()) << "the ended class's notice stays on screen";
        }
        ASSERT_TRUE(waitUntil([&] { return meetingEnded(meetingId); })) << "the class did not end";
        EXPECT_TRUE(waitUntil([&] { return rig.base.activities.activity(activityId)->ended; }))
            << "the poll activity whose question failed stays open; its ends: " << activityEndsOf(activityId);
        EXPECT_EQ(activityEndsOf(activityId), 1u);
        EXPECT_FALSE(shownNotice(QStringLiteral("Create question failed"))) << "a notice of the ended class shows";
        EXPECT_FALSE(shownNotice(QStringLiteral("Poll may still be open"))) << "a notice of the ended class shows";
        rig.base.cloud.clearScripts("GET", TestCloudActivities::QUESTIONS_GET);
    }
}

} // namespace
