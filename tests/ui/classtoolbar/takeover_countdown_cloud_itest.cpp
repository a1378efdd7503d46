// A poll another controller starts in the class, taken over live by the
// class toolbar against the loopback cloud: the question arrives on the
// course's live channel, the toolbar runs it, and on a course whose poll
// timer counts down it counts down from the course's seconds and ends the
// poll itself in the cloud at 0.

#include "ToolbarCountdownCloud.h"

#include "data/clsQuestionResults.h"
#include "ui/dialogs/dlgConfirmResumeClassSession.h"

#include "support/LogCapture.h"
#include "support/QtText.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

class TakeOverClassToolbar : public CloudClassToolbar
{
public:
    using CloudClassToolbar::CloudClassToolbar;

    using clsMainToolbarWindow::activityMainButton;
    using clsMainToolbarWindow::m_actionButtons;
    using clsMainToolbarWindow::m_displayMode;
    using clsMainToolbarWindow::m_pollCountdownWidget;
    using clsMainToolbarWindow::m_pollStartConfirmed;
    using clsMainToolbarWindow::m_questions;
    using clsMainToolbarWindow::m_quizCountdownWidget;
    using clsMainToolbarWindow::m_settingsMenu;
    using clsMainToolbarWindow::MENU_REOPEN_GUARD_MS;

    QWidget *shownResumePrompt() const { return m_confirmResumeDialog; }
};

class TakeOverCountdown : public ToolbarCountdownCloud<TakeOverClassToolbar>
{
protected:
    std::string courseInformation() const override { return testcloud::TestCloudCourse::demoCourseInformation(); }

    // A poll another controller started in this class: its question in the
    // cloud, then the live channel's word of it. The question's id.
    std::string pollStartedElsewhere()
    {
        testcloud::TestCloudActivities::Activity activity;
        activity.courseId = courseId();
        activity.meetingId = toolbar->m_courseSession->meetingId().toStdString();
        activity.started = "2024-01-01T10:00:00.000Z";
        const std::string activityId = rig.base.activities.addActivity(activity);
        testcloud::TestCloudActivities::Question question;
        question.activityId = activityId;
        question.questionNumber = 1;
        const std::string questionId = rig.base.activities.addQuestion(question);
        const QJsonObject started{{QStringLiteral("questionId"), QString::fromStdString(questionId)},
                                  {QStringLiteral("activityId"), QString::fromStdString(activityId)},
                                  {QStringLiteral("name"), QStringLiteral("Question 1")},
                                  {QStringLiteral("answerType"), QStringLiteral("SINGLE_ANSWER")}};
        EXPECT_EQ(rig.pusher.trigger(rig.courseChannel(), clsVellClassInfo::QUESTION_STARTED_EVENT_NAME.toStdString(),
                                     QJsonDocument(started).toJson(QJsonDocument::Compact).toStdString()),
                  1u);
        return questionId;
    }
};

TEST_F(TakeOverCountdown, APollStartedElsewhereIsTakenOverCountsDownAndEndsItselfAtZero)
{
    // What the main window's course start reads for the class toolbar.
    toolbar->updateMultiControllerFeatureFlag();
    ASSERT_TRUE(startClass("COUNT_DOWN"));
    ASSERT_TRUE(rig.waitUntil([&] { return rig.isSubscribed(rig.courseChannel()); }))
        << "the live channel was not connected";

    const std::string questionId = pollStartedElsewhere();
    ASSERT_TRUE(waitUntil([&] {
        return toolbar->m_displayMode == IMainToolbarWindow::MODE_POLLACT && !toolbar->m_questions.isEmpty()
               && toolbar->m_questions.last()->m_questionUuid == QString::fromStdString(questionId);
    })) << "the toolbar did not take the poll over";

    expectPollRunsOut(questionId);
    EXPECT_TRUE(waitUntil([&] { return toolbar->m_displayMode == IMainToolbarWindow::MODE_POLLING; }));
}

// The class session confirms a poll taken over with no image of this
// toolbar's: the look-up of the confirmed record says it found none, and the
// record the live event made keeps the poll.
TEST_F(TakeOverCountdown, ATakenOverPollsConfirmationSaysNoRecordHasItsImage)
{
    toolbar->updateMultiControllerFeatureFlag();
    ASSERT_TRUE(startClass("COUNT_UP"));
    ASSERT_TRUE(rig.waitUntil([&] { return rig.isSubscribed(rig.courseChannel()); }))
        << "the live channel was not connected";

    LogCapture log(LogCapture::Warnings);
    const std::string questionId = pollStartedElsewhere();
    ASSERT_TRUE(waitUntil([&] { return toolbar->m_pollStartConfirmed && toolbar->m_questions.size() == 1; }))
        << "the toolbar did not take the poll over";
    EXPECT_TRUE(log.has(R"(findQuestionByImageId no match for "" out of: 1)")) << log.lines().join('\n').toStdString();
    EXPECT_EQ(toolbar->m_questions.last()->m_questionUuid, QString::fromStdString(questionId));
}

// A question another controller starts reaches the toolbar just as the
// instructor clicks Start: the live channel let the event through while no
// poll ran, and the click comes before the toolbar's own thread takes the
// event up. The poll begun here keeps its own question and results; the
// other question is not taken over.
TEST_F(TakeOverCountdown, AQuestionStartedElsewhereAsStartIsClickedLeavesTheLocalPollItsOwn)
{
    LogCapture log;
    toolbar->updateMultiControllerFeatureFlag();
    ASSERT_TRUE(startClass("COUNT_UP"));
    // The course channel's events reach the toolbar from here on.
    ASSERT_TRUE(rig.waitUntil([&] { return log.has("processCourseChannelSubscriptionSucceededEvent"); }))
        << "the live channel was not connected";
    clsMainToolbarSvgButton *polling = toolbar->activityMainButton(true);
    ASSERT_TRUE(polling);
    polling->click();
    ASSERT_TRUE(waitUntil([&] {
        const clsSvgActionButton *start = toolbar->m_actionButtons.value(QStringLiteral("POLLING.start"), nullptr);
        return toolbar->m_displayMode == IMainToolbarWindow::MODE_POLLING && start && start->isEnabled();
    }));

    // Told on the live channel's thread that the event was let through; this
    // thread does not turn its event loop until the click.
    std::atomic<bool> letThrough{false};
    QObject::connect(
        toolbar.get(), &clsMainToolbarWindow::on_startPollingQuestionOnPusherEvent, toolbar.get(),
        [&letThrough] { letThrough = true; }, Qt::DirectConnection);
    const std::string elsewhere = pollStartedElsewhere();
    QDeadlineTimer deadline(30000);
    while (!letThrough && !deadline.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(letThrough) << "the live channel did not let the question through";

    ASSERT_TRUE(clickAction(QStringLiteral("POLLING.start")));
    const QString otherId = QString::fromStdString(elsewhere);
    ASSERT_TRUE(waitUntil([&] {
        return toolbar->m_pollStartConfirmed && !toolbar->m_questions.isEmpty()
               && !toolbar->m_questions.last()->m_questionUuid.isEmpty()
               && toolbar->m_questions.last()->m_questionUuid != otherId;
    })) << "the poll begun here was not confirmed";

    ASSERT_EQ(toolbar->m_questions.size(), 1) << "the question started elsewhere joined the list";
    const std::string ownId = toolbar->m_questions.last()->m_questionUuid.toStdString();
    EXPECT_TRUE(rig.base.activities.question(ownId)) << "the poll's question is not one the cloud made for it";
    EXPECT_EQ(toolbar->m_courseSession->questionId().toStdString(), ownId)
        << "the class session collects another question's votes";
}

} // namespace
