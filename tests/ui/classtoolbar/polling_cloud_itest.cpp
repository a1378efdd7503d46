// A poll run from the class toolbar against the loopback cloud: started by
// type with its screenshot uploaded as the question image, confirmed into the
// toolbar's record, then stopped, closing the record at once or after the
// confidence grace period with the confidence summary requested.

#include "PollingToolbarProbe.h"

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
#include <QSignalSpy>
#include <QTimer>

namespace {

using testcloud::TestCloudActivities;
using testcloud::TestCloudMeeting;

// The toolbar with the capture step as the toolbar's capture does it: the
// picture queued under a fresh id for the question worker, the running record
// appended, then the second stage of the poll start on a later turn.
class PollingCloudToolbar : public PollingToolbarProbe
{
public:
    QString captureCurrentScreen(bool isQuizzing) override
    {
        PollingToolbarProbe::captureCurrentScreen(isQuizzing);
        const QString id = QStringLiteral("capture-%1").arg(captures);
        QTimer::singleShot(0, this, [this, id] {
            QPixmap picture(64, 48);
            picture.fill(Qt::darkCyan);
            queue.enQueue(clsUPixmap(picture, id));
            clsQuestionResults *record = addRecord(QString(), m_currentQuestionNumber, m_pollConfidence, id);
            record->m_questionType = m_pollQuestionType;
            handleContinuePollingByType();
        });
        return id;
    }

    clsScreenShotQueue queue;
};

class PollingCloud : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clsVellCourseSession::setRetryDialogFactory(&clsRetryDialogForm::createRetryDialog);
        ASSERT_TRUE(rig.start()) << rig.lastError();
        meetings.install(rig.cloud.router(), rig.cloud.auth());
        rig.activities.install(rig.cloud.router(), rig.cloud.auth(), meetings);

        toolbar = std::make_unique<PollingCloudToolbar>();
        session = new clsVellCourseSession(toolbar.get(), rig.userId, rig.courseId, false, false);
        session->setHeartbeatInterval(600000);
        session->setVoteCollectionPassInterval(50);
        session->setScreenShotQueues(&toolbar->queue, &toolbar->queue);
        // The class start's wiring of the poll signals.
        QObject::connect(toolbar.get(), &IMainToolbarWindow::on_StartPolling, session,
                         &clsVellCourseSession::handleStartPollingQuestion);
        QObject::connect(toolbar.get(), &IMainToolbarWindow::on_StopPolling, session,
                         &clsVellCourseSession::handleStopPollingQuestion);
        QObject::connect(session, &clsVellCourseSession::on_pollQuestionConfirm, toolbar.get(),
                         &clsMainToolbarWindow::handlePollQuestionStartConfirmation);
        QObject::connect(session, &clsVellCourseSession::on_pollQuestionStopConfirm, toolbar.get(),
                         &clsMainToolbarWindow::handlePollQuestionStopConfirmation);
        QObject::connect(session, &clsVellCourseSession::on_pollQuestionSuccessfullyStopped, toolbar.get(),
                         [this](QString questionId) { toolbar->handlePollQuestionStopRequested(questionId); });
        toolbar->m_courseSession = session;

        TestCloudMeeting::Meeting next;
        next.meetingId = "7d5c2a40-2222-4abc-8def-00000000c501";
        meetings.setNextMeeting(next);
        session->handleStartCourseSession();
        ASSERT_TRUE(waitUntil([&] { return session->sessionState() == 1 && session->pollingThread(); }))
            << "the class did not start";
    }

    void TearDown() override
    {
        if (toolbar)
            toolbar->m_courseSession = nullptr;
        delete session.data();
        toolbar.reset();
        clsVellCourseSession::setRetryDialogFactory({});
    }

    // Starts a numeric poll from the toolbar and waits for its confirmation.
    clsQuestionResults *startNumericPoll(bool confidence)
    {
        toolbar->m_displayMode = IMainToolbarWindow::MODE_POLLING;
        toolbar->m_menu->selectItem(clsMainToolbarWindow::SETTINGS_MENU_KEY_CONFIDENCE,
                                    confidence ? clsMainToolbarWindow::SETTINGS_MENU_VALUE_ON
                                               : clsMainToolbarWindow::SETTINGS_MENU_VALUE_OFF);
        toolbar->handlePollingStartNumeric();
        if (!waitUntil([&] {
                return toolbar->m_pollStartConfirmed && !toolbar->m_questions.isEmpty()
                       && !toolbar->m_questions.last()->m_questionUuid.isEmpty();
            })) {
            ADD_FAILURE() << "the poll start was not confirmed";
            return nullptr;
        }
        return toolbar->m_questions.last();
    }

    CourseSessionRig rig;
    TestCloudMeeting meetings{s(rig.courseId)};
    std::unique_ptr<PollingCloudToolbar> toolbar;
    QPointer<clsVellCourseSession> session;
};

TEST_F(PollingCloud, PollByTypeUploadsItsScreenshotAndTheRecordTakesTheCloudsIds)
{
    QSignalSpy started(toolbar.get(), &IMainToolbarWindow::on_StartPolling);
    clsQuestionResults *record = startNumericPoll(false);
    ASSERT_TRUE(record);

    const auto question = rig.activities.question(s(record->m_questionUuid));
    ASSERT_TRUE(question) << "the record's id is not the cloud's question";
    EXPECT_TRUE(question->imageReceived);
    EXPECT_GT(question->imageBytes, 0u);
    EXPECT_EQ(question->answerType, "NUMERIC_ANSWER");
    EXPECT_FALSE(question->confidenceEnabled);
    EXPECT_EQ(record->m_activityId, q(question->activityId));
    EXPECT_EQ(record->m_questionType, int(clsQuestionTypes::POLL_QUESTION_NUMERIC));
    EXPECT_EQ(record->m_imageId, QStringLiteral("capture-1"));
    EXPECT_EQ(record->m_caption, q(question->name));
    EXPECT_EQ(record->m_questionIndex, question->questionNumber);
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started.at(0).at(6).toString(), QStringLiteral("capture-1"));
    EXPECT_EQ(toolbar->m_displayMode, IMainToolbarWindow::MODE_POLLACT);
    EXPECT_TRUE(toolbar->m_actionButtons.value(QStringLiteral("POLLACT.stop"))->isEnabled());

    // A start while the class session runs the poll only shows it.
    toolbar->handlePollingStartMC();
    EXPECT_EQ(toolbar->captures, 1);
    EXPECT_EQ(toolbar->m_questions.size(), 1);
    EXPECT_EQ(rig.activities.questionIds().size(), 1u);
}

TEST_F(PollingCloud, StopWithoutConfidenceClosesTheRecordWithoutASummary)
{
    clsQuestionResults *record = startNumericPoll(false);
    ASSERT_TRUE(record);
    const std::string questionId = s(record->m_questionUuid);

    toolbar->handlePollingStop();

    EXPECT_EQ(toolbar->m_displayMode, IMainToolbarWindow::MODE_POLLING);
    ASSERT_TRUE(waitUntil([&] { return record->m_questionState == clsQuestionResults::STATE_CLOSED; }));
    EXPECT_TRUE(rig.activities.question(questionId)->ended);
    EXPECT_FALSE(toolbar->m_pollStartConfirmed);
    EXPECT_EQ(session->inProgress(), int(clsVellCourseSession::ACTIVITY_NONE));
    for (const auto &request : rig.cloud.requests())
        EXPECT_EQ(request.query.find(questionId) != std::string::npos
                      && request.path.find("/questions/confidence") != std::string::npos,
                  false)
            << request.target;
}

TEST_F(PollingCloud, StopWithConfidenceCountsDownThenAsksForTheSummaryAndCloses)
{
    clsQuestionResults *record = startNumericPoll(true);
    ASSERT_TRUE(record);
    const std::string questionId = s(record->m_questionUuid);
    EXPECT_TRUE(rig.activities.question(questionId)->confidenceEnabled);
    QStringList steps;
    QObject::connect(toolbar.get(), &IMainToolbarWindow::on_changedQuestionData, toolbar.get(),
                     [&](clsQuestionResults *r) {
                         if (r == record)
                             steps << QStringLiteral("%1/%2").arg(r->m_questionState).arg(r->m_confidenceCountdown);
                     });
    // The stop button's own handling disables the start button meanwhile.
    toolbar->m_actionButtons.value(QStringLiteral("POLLING.start"))->setEnabled(false);

    toolbar->handlePollingStop();

    ASSERT_TRUE(waitUntil([&] { return record->m_questionState == clsQuestionResults::STATE_CLOSED; }));
    EXPECT_EQ(steps, (QStringList{"3/5", "3/4", "3/3", "3/2", "3/1", "4/1"}));
    EXPECT_TRUE(rig.activities.question(questionId)->ended);
    const auto summary = rig.cloud.waitForRequest([&](const testcloud::TestCloudRequest &request) {
        return request.method == "GET" && request.path.find("/questions/confidence") != std::string::npos
               && request.query.find(questionId) != std::string::npos;
    });
    EXPECT_TRUE(summary) << "no confidence summary request for the question";
    EXPECT_TRUE(toolbar->m_actionButtons.value(QStringLiteral("POLLING.start"))->isEnabled());
}

} // namespace

namespace {

TEST_F(PollingCloud, APollTakenOverAfterAnOwnPollLeavesTheOwnRecordAlone)
{
    clsQuestionResults *own = startNumericPoll(false);
    ASSERT_TRUE(own);
    const QString ownId = own->m_questionUuid;
    toolbar->handlePollingStop();
    ASSERT_TRUE(waitUntil([&] { return own->m_questionState == clsQuestionResults::STATE_CLOSED; }));

    // Another controller of the class starts a poll; the live event's record
    // has no screenshot of ours.
    TestCloudActivities::Activity activity;
    activity.courseId = s(rig.courseId);
    activity.started = true;
    const std::string activityId = rig.activities.addActivity(activity);
    TestCloudActivities::Question question;
    question.activityId = activityId;
    const std::string otherId = rig.activities.addQuestion(question);
    clsQuestionResults *other = toolbar->addRecord(q(otherId), 2);
    other->m_activityId = q(activityId);
    other->m_questionType = clsQuestionTypes::POLL_QUESTION_MC;
    toolbar->changedRecords.clear();

    toolbar->startPollingForPusherQuestionStartEvent();

    EXPECT_EQ(own->m_questionUuid, ownId);
    EXPECT_EQ(own->m_imageId, QStringLiteral("capture-1"));
    EXPECT_EQ(session->questionId(), q(otherId));
    EXPECT_TRUE(toolbar->m_pollStartConfirmed);
    EXPECT_EQ(toolbar->m_displayMode, IMainToolbarWindow::MODE_POLLACT);
    EXPECT_FALSE(toolbar->changedRecords.contains(own));
    EXPECT_TRUE(toolbar->changedRecords.contains(other));
}

} // namespace
