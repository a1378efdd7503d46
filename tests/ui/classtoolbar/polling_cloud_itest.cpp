// A poll run from the class toolbar against the loopback cloud: started by
// type with its screenshot uploaded as the question image, confirmed into the
// toolbar's record, then stopped, closing the record at once or after the
// confidence grace period with the confidence summary requested.

#include "PollingToolbarProbe.h"

#include "support/QtText.h"
#include "support/ToolbarPollingCloud.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScopeGuard>
#include <QSignalSpy>
#include <vector>
#include <optional>
#include <QDialog>
#include <QTimer>
#include <QPushButton>

namespace {

using testcloud::TestCloudActivities;

class PollingCloud : public ToolbarPollingCloud<PollingToolbarProbe>
{
protected:
    PollingCloud()
        : ToolbarPollingCloud(QStringLiteral("capture-"), Qt::darkCyan, "7d5c2a40-2222-4abc-8def-00000000c501")
    {
    }

    // Starts a numeric poll from the toolbar and waits for its confirmation.
    clsQuestionResults *startNumericPoll(bool confidence)
    {
        toolbar->m_displayMode = IMainToolbarWindow::MODE_POLLING;
        toolbar->selectMenu(clsMainToolbarWindow::SETTINGS_MENU_KEY_CONFIDENCE, confidence);
        toolbar->handlePollingStartNumeric();
        return confirmedPoll();
    }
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

    QSignalSpy baseStops(toolbar.get(), &IMainToolbarWindow::on_closePollingQuestion);
    toolbar->handlePollingStop();

    // Running until the cloud took the stop; then the base stops polling.
    EXPECT_EQ(toolbar->m_displayMode, IMainToolbarWindow::MODE_POLLACT);
    EXPECT_EQ(baseStops.size(), 0);
    ASSERT_TRUE(waitUntil([&] { return toolbar->m_displayMode == IMainToolbarWindow::MODE_POLLING; }));
    EXPECT_EQ(baseStops.size(), 1);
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

// A double-click on Stop: its second click lands on the Start that takes
// Stop's place once the cloud has ended the question. It starts nothing; a
// click on Start after the double-click's interval starts the next poll.
// The clicks reach the toolbar as its buttons hand them on.
TEST_F(PollingCloud, ADoubleClickOnStopEndsThePollAndStartsNoOther)
{
    clsQuestionResults *record = startNumericPoll(false);
    ASSERT_TRUE(record);
    const auto restore = qScopeGuard(
        [interval = QApplication::doubleClickInterval()] { QApplication::setDoubleClickInterval(interval); });
    // However slow the cloud's answer, the second click is within the interval.
    QApplication::setDoubleClickInterval(600000);
    auto *start = toolbar->m_actionButtons.value(QStringLiteral("POLLING.start"));
    ASSERT_TRUE(start);
    ASSERT_TRUE(toolbar->clickActionButton(QStringLiteral("POLLACT.stop")));
    ASSERT_TRUE(waitUntil([&] {
        return toolbar->m_displayMode == IMainToolbarWindow::MODE_POLLING && start->isEnabled()
               && rig.activities.question(s(record->m_questionUuid))->ended;
    }));
    ASSERT_TRUE(toolbar->clickActionButton(QStringLiteral("POLLING.start")));
    EXPECT_EQ(toolbar->m_displayMode, IMainToolbarWindow::MODE_POLLING);
    EXPECT_EQ(toolbar->captures, 1) << "the double-click's second click started a poll";
    EXPECT_EQ(session->inProgress(), int(clsVellCourseSession::ACTIVITY_NONE));

    QApplication::setDoubleClickInterval(0);
    ASSERT_TRUE(toolbar->clickActionButton(QStringLiteral("POLLING.start")));
    EXPECT_EQ(toolbar->captures, 2) << "a click after the interval started nothing";
}

// A key press (the shortcut, Space or Return on the focused button) is no
// click: a Start pressed so within the double-click interval of a clicked
// Stop starts the poll, and so does a clicked Start after a Stop by key.
TEST_F(PollingCloud, AStartWithinTheDoubleClickIntervalOfAStopStartsWhenEitherWasAKeyPress)
{
    const auto restore = qScopeGuard(
        [interval = QApplication::doubleClickInterval()] { QApplication::setDoubleClickInterval(interval); });
    QApplication::setDoubleClickInterval(600000);
    auto *start = toolbar->m_actionButtons.value(QStringLiteral("POLLING.start"));
    ASSERT_TRUE(start);
    const auto stopped = [&](clsQuestionResults *record) {
        return waitUntil([&] {
            return toolbar->m_displayMode == IMainToolbarWindow::MODE_POLLING && start->isEnabled()
                   && rig.activities.question(s(record->m_questionUuid))->ended;
        });
    };
    // The session's word on each poll's creation, as the toolbar takes it.
    int confirmations = 0;
    bool lastConfirmed = false;
    const QMetaObject::Connection confirming = QObject::connect(
        session.data(), &clsVellCourseSession::on_pollQuestionConfirm, toolbar.get(), [&](bool confirmed) {
            ++confirmations;
            lastConfirmed = confirmed;
        });
    const auto disconnect = qScopeGuard([&] { QObject::disconnect(confirming); });
    for (const bool clickedStop : {true, false}) {
        SCOPED_TRACE(clickedStop ? "a clicked Stop, a Start by key" : "a Stop by key, a clicked Start");
        clsQuestionResults *record = startNumericPoll(false);
        ASSERT_TRUE(record);
        if (clickedStop)
            ASSERT_TRUE(toolbar->clickActionButton(QStringLiteral("POLLACT.stop")));
        else
            toolbar->pressActionButton(QStringLiteral("stop"));
        ASSERT_TRUE(stopped(record));
        const int captures = toolbar->captures;
        const int confirmationsBefore = confirmations;
        if (clickedStop)
            toolbar->pressActionButton(QStringLiteral("start"));
        else
            ASSERT_TRUE(toolbar->clickActionButton(QStringLiteral("POLLING.start")));
        EXPECT_EQ(toolbar->captures, captures + 1) << "the Start was taken for a double-click's second click";
        // What that Start began is over before the next row starts a poll:
        // its creation answered, and a poll it made stopped. (The probe
        // shows no question types, so the session refuses the poll of no
        // type the Start begins; the next row's start must not overlap it.)
        ASSERT_TRUE(waitUntil([&] { return confirmations > confirmationsBefore; }))
            << "the session never answered the Start's poll";
        if (lastConfirmed) {
            clsQuestionResults *next = confirmedPoll();
            ASSERT_TRUE(next);
            ASSERT_NE(next, record);
            ASSERT_TRUE(toolbar->clickActionButton(QStringLiteral("POLLACT.stop")));
            ASSERT_TRUE(stopped(next));
        }
    }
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

// A stop the cloud did not take (no answer in time, a refusal, the sign-in
// ended) leaves the toolbar in one state: the poll running with a stop that
// works, the base still voting. Once the cloud answers, the next stop ends it.
TEST_F(PollingCloud, AStopTheCloudDidNotTakeLeavesThePollRunningAndTheBaseVoting)
{
    struct Case
    {
        const char *name;
        std::optional<testcloud::TestCloudFault> fault;
        bool signInEnds;
        bool cloudEndedIt; // the request reached the cloud, its answer did not come back
    };
    const std::vector<Case> cases{
        {"no answer in time", testcloud::TestCloudFault::stalledBody(), false, true},
        {"the cloud refuses", testcloud::TestCloudFault::withStatus(503), false, false},
        {"the sign-in ended", std::nullopt, true, false},
    };
    int signInsOffered = 0;
    clsVellCourseSession::setSignInAgainHandler([&] { ++signInsOffered; });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the stop left unanswered waits for the time-out: on a loaded
        // machine an answer can take longer than a short one.
        session->setQuestionCloseTimeout(c.fault && c.cloudEndedIt ? 400
                                                                   : clsVellCourseSession::QUESTION_CLOSE_TIMEOUT_MS);
        clsQuestionResults *record = startNumericPoll(false);
        ASSERT_TRUE(record);
        const std::string questionId = s(record->m_questionUuid);
        if (c.fault)
            rig.cloud.queueFault("POST", TestCloudActivities::END_QUESTION_POST, *c.fault);
        if (c.signInEnds)
            rig.cloud.auth().revokeBearerToken(s(rig.mainWindow.m_webLoginAccessToken));
        // Whatever the session shows about it is dismissed; it showed beside
        // the toolbar, whose End Class it leaves within reach.
        QTimer dismiss;
        bool coveredTheToolbar = false;
        QObject::connect(&dismiss, &QTimer::timeout, [&] {
            for (QDialog *dialog : {session->stopPollRetryDialog(), session->signInEndedDialog()}) {
                if (!dialog || !dialog->isVisible())
                    continue;
                coveredTheToolbar |= dialog->frameGeometry().intersects(toolbar->frameGeometry());
                if (auto *close = dialog->findChild<QPushButton *>(QStringLiteral("btnCancel")))
                    close->click();
            }
        });
        dismiss.start(20);
        QSignalSpy confirmed(session.data(), &clsVellCourseSession::on_pollQuestionStopConfirm);
        QSignalSpy baseStops(toolbar.get(), &IMainToolbarWindow::on_closePollingQuestion);
        auto *stop = toolbar->m_actionButtons.value(QStringLiteral("POLLACT.stop"));

        toolbar->handlePollingStop();
        EXPECT_EQ(toolbar->m_displayMode, IMainToolbarWindow::MODE_POLLACT);
        ASSERT_TRUE(waitUntil([&] { return confirmed.size() == 1; }));
        EXPECT_FALSE(confirmed.at(0).at(0).toBool());
        EXPECT_EQ(toolbar->m_displayMode, IMainToolbarWindow::MODE_POLLACT);
        EXPECT_TRUE(stop->isEnabled());
        EXPECT_TRUE(toolbar->m_pollStartConfirmed);
        EXPECT_EQ(baseStops.size(), 0) << "the base left voting while the question is open in the cloud";
        EXPECT_EQ(session->inProgress(), int(clsVellCourseSession::ACTIVITY_POLL));
        EXPECT_EQ(rig.activities.question(questionId)->ended, c.cloudEndedIt);
        EXPECT_FALSE(coveredTheToolbar) << "the failure's dialog covered the toolbar";
        if (c.signInEnds) {
            // The notice follows the stop's failure a moment later.
            ASSERT_TRUE(waitUntil([&] { return session->signInEndedDialog() != nullptr; }));
            EXPECT_EQ(signInsOffered, 0) << "dismissed with Later";
            rig.mainWindow.m_webLoginAccessToken = q(rig.cloud.auth().issueBearerToken(s(rig.userId)));
        }

        session->setQuestionCloseTimeout(clsVellCourseSession::QUESTION_CLOSE_TIMEOUT_MS);
        toolbar->handlePollingStop();
        ASSERT_TRUE(waitUntil([&] { return toolbar->m_displayMode == IMainToolbarWindow::MODE_POLLING; }));
        EXPECT_EQ(baseStops.size(), 1);
        EXPECT_TRUE(rig.activities.question(questionId)->ended);
        EXPECT_FALSE(toolbar->m_pollStartConfirmed);
    }
    clsVellCourseSession::setSignInAgainHandler({});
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
