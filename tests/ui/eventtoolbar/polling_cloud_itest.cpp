// A poll run from the event toolbar against the loopback cloud: started by
// type with its screenshot uploaded as the question image, confirmed into the
// toolbar's record (never anonymous), then stopped, closing the record after
// the confidence grace period with the confidence summary requested.

#include "polling_eventprobe.h"

#include "api/clsVellCourseSession.h"
#include "support/CourseSessionRig.h"
#include "support/QtText.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudActivities.h"
#include "support/testcloud/TestCloudMeeting.h"
#include "ui/clsRetryDialogForm.h"
#include "util/clsScreenShotQueue.h"

#include <gtest/gtest.h>

#include <QPixmap>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

namespace {

using testcloud::TestCloudMeeting;

// The event toolbar with the capture step as the toolbar's capture does it:
// the picture queued under a fresh id for the question worker, the running
// record appended, then the second stage of the poll start on a later turn.
class EventPollingCloudToolbar : public PollingEventProbe
{
public:
    QString captureCurrentScreen(bool isQuizzing) override
    {
        PollingEventProbe::captureCurrentScreen(isQuizzing);
        const QString id = QStringLiteral("event-capture-%1").arg(captures);
        QTimer::singleShot(0, this, [this, id] {
            QPixmap picture(64, 48);
            picture.fill(Qt::darkMagenta);
            queue.enQueue(clsUPixmap(picture, id));
            clsQuestionResults *record = addRecord(QString(), m_currentQuestionNumber, m_pollConfidence, id);
            record->m_questionType = m_pollQuestionType;
            handleContinuePollingByType();
        });
        return id;
    }

    clsScreenShotQueue queue;
};

class EventPollingCloud : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clsVellCourseSession::setRetryDialogFactory(&clsRetryDialogForm::createRetryDialog);
        ASSERT_TRUE(rig.start()) << rig.lastError();
        meetings.install(rig.cloud.router(), rig.cloud.auth());
        rig.activities.install(rig.cloud.router(), rig.cloud.auth(), meetings);

        toolbar = std::make_unique<EventPollingCloudToolbar>();
        session = new clsVellCourseSession(toolbar.get(), rig.userId, rig.courseId, false, false);
        session->setHeartbeatInterval(600000);
        session->setVoteCollectionPassInterval(50);
        session->setScreenShotQueues(&toolbar->queue, &toolbar->queue);
        // The course session's wiring of the poll signals.
        QObject::connect(toolbar.get(), &IMainToolbarWindow::on_StartPolling, session,
                         &clsVellCourseSession::handleStartPollingQuestion);
        QObject::connect(toolbar.get(), &IMainToolbarWindow::on_StopPolling, session,
                         &clsVellCourseSession::handleStopPollingQuestion);
        QObject::connect(session, &clsVellCourseSession::on_pollQuestionConfirm, toolbar.get(),
                         &EventToolbar::handlePollQuestionStartConfirmation);
        QObject::connect(session, &clsVellCourseSession::on_pollQuestionStopConfirm, toolbar.get(),
                         &EventToolbar::handlePollQuestionStopConfirmation);
        QObject::connect(session, &clsVellCourseSession::on_pollQuestionSuccessfullyStopped, toolbar.get(),
                         [this](QString questionId) { toolbar->handlePollQuestionStopRequested(questionId); });
        toolbar->m_courseSession = session;

        TestCloudMeeting::Meeting next;
        next.meetingId = "7d5c2a40-2222-4abc-8def-00000000e501";
        meetings.setNextMeeting(next);
        session->handleStartCourseSession();
        ASSERT_TRUE(waitUntil([&] { return session->sessionState() == 1 && session->pollingThread(); }))
            << "the event did not start";
    }

    void TearDown() override
    {
        if (toolbar)
            toolbar->m_courseSession = nullptr;
        delete session.data();
        toolbar.reset();
        clsVellCourseSession::setRetryDialogFactory({});
    }

    CourseSessionRig rig;
    TestCloudMeeting meetings{s(rig.courseId)};
    std::unique_ptr<EventPollingCloudToolbar> toolbar;
    QPointer<clsVellCourseSession> session;
};

TEST_F(EventPollingCloud, PollWithScreenshotStopsThroughTheConfidenceCountdown)
{
    toolbar->m_displayMode = IMainToolbarWindow::MODE_POLLING;
    // The menu's anonymous row is on: the event poll still goes out named.
    toolbar->selectMenu(QStringLiteral("anonymous"), true);
    toolbar->selectMenu(QStringLiteral("confidence"), true);
    toolbar->handlePollingStartMC();
    ASSERT_TRUE(waitUntil([&] {
        return toolbar->m_pollStartConfirmed && !toolbar->m_questions.isEmpty()
               && !toolbar->m_questions.last()->m_questionUuid.isEmpty();
    })) << "the poll start was not confirmed";
    clsQuestionResults *record = toolbar->m_questions.last();
    const std::string questionId = s(record->m_questionUuid);

    const auto question = rig.activities.question(questionId);
    ASSERT_TRUE(question) << "the record's id is not the cloud's question";
    EXPECT_TRUE(question->imageReceived);
    EXPECT_GT(question->imageBytes, 0u);
    EXPECT_TRUE(question->confidenceEnabled);
    EXPECT_FALSE(question->anonymous);
    EXPECT_EQ(record->m_imageId, QStringLiteral("event-capture-1"));
    EXPECT_EQ(record->m_activityId, q(question->activityId));
    EXPECT_EQ(record->m_caption, q(question->name));
    EXPECT_EQ(toolbar->m_displayMode, IMainToolbarWindow::MODE_POLLACT);
    EXPECT_FALSE(toolbar->m_pollAnonymous);
    EXPECT_TRUE(toolbar->m_actionButtons.value(QStringLiteral("POLLACT.stop"))->isEnabled());
    EXPECT_TRUE(toolbar->m_actionButtons.value(QStringLiteral("POLLACT.results"))->isEnabled());

    QStringList steps;
    QObject::connect(toolbar.get(), &IMainToolbarWindow::on_changedQuestionData, toolbar.get(),
                     [&](clsQuestionResults *r) {
                         if (r == record)
                             steps << QStringLiteral("%1/%2").arg(r->m_questionState).arg(r->m_confidenceCountdown);
                     });
    // The stop button's own handling disables the start button meanwhile.
    clsSvgActionButton *start = toolbar->m_actionButtons.value(QStringLiteral("POLLING.start"));
    start->setEnabled(false);

    toolbar->handlePollingStop();

    EXPECT_EQ(toolbar->m_displayMode, IMainToolbarWindow::MODE_POLLING);
    ASSERT_TRUE(waitUntil([&] { return record->m_questionState == clsQuestionResults::STATE_CLOSED; }));
    EXPECT_EQ(steps, (QStringList{"3/5", "3/4", "3/3", "3/2", "3/1", "4/1"}));
    EXPECT_TRUE(rig.activities.question(questionId)->ended);
    EXPECT_FALSE(toolbar->m_pollStartConfirmed);
    const auto summary = rig.cloud.waitForRequest([&](const testcloud::TestCloudRequest &request) {
        return request.method == "GET" && request.path.find("/questions/confidence") != std::string::npos
               && request.query.find(questionId) != std::string::npos;
    });
    EXPECT_TRUE(summary) << "no confidence summary request for the question";
    EXPECT_TRUE(start->isEnabled());
}

TEST_F(EventPollingCloud, AStartWhileThePollRunsOnlyShowsIt)
{
    toolbar->m_displayMode = IMainToolbarWindow::MODE_POLLING;
    toolbar->handlePollingStartNumeric();
    ASSERT_TRUE(waitUntil([&] { return toolbar->m_pollStartConfirmed; }));

    toolbar->m_displayMode = IMainToolbarWindow::MODE_MAIN;
    toolbar->handlePollingStartSA();

    EXPECT_EQ(toolbar->m_displayMode, IMainToolbarWindow::MODE_POLLACT);
    EXPECT_EQ(toolbar->captures, 1);
    EXPECT_EQ(rig.activities.questionIds().size(), 1u);
}

} // namespace
