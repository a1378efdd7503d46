// Stopping a poll question against the loopback cloud: the end-question
// request, how its replies end the stop, the time-out, the retry dialog
// (Retry, Cancel), stops without a request, and the poll activity's end.

#include "PollSessionFixture.h"
#include "support/ReplyFinishHeldBack.h"

#include <QPushButton>
#include <QSignalSpy>

#include <optional>
#include <vector>

namespace {

using namespace pollsession;
using testcloud::TestCloudActivities;
using testcloud::TestCloudFault;
using testcloud::TestCloudRequest;

const std::string kEndQuestionRoute = TestCloudActivities::END_QUESTION_POST;
const std::string kEndActivityRoute = TestCloudActivities::END_ACTIVITY_POST;

// The stop signals of one session, in emission order.
struct StopSignals : QObject
{
    explicit StopSignals(clsVellCourseSession *session)
    {
        connect(session, &clsVellCourseSession::on_pollQuestionStopRequested, this,
                [this](const QString &id) { events << QStringLiteral("requested %1").arg(id); });
        connect(session, &clsVellCourseSession::on_pollQuestionStopConfirm, this,
                [this](bool ok) { events << (ok ? QStringLiteral("confirm true") : QStringLiteral("confirm false")); });
        connect(session, &clsVellCourseSession::on_pollQuestionSuccessfullyStopped, this,
                [this](const QString &id) { events << QStringLiteral("stopped %1").arg(id); });
    }
    bool waitFor(const QString &event, int count = 1) const
    {
        return QTest::qWaitFor([&] { return events.count(event) >= count; }, kWaitMs);
    }
    QStringList events;
};

class PollSessionStop : public PollSessionTest
{
protected:
    // A session running the cloud's poll question.
    clsVellCourseSession *runningPoll(Poll &poll)
    {
        poll = addPollInCloud();
        clsVellCourseSession *session = newSession();
        adopt(session, poll);
        return session;
    }

    std::vector<TestCloudRequest> endRequests() const { return rig.cloud.requests("POST", kEndQuestionRoute); }
};

// How the end-question reply ends the stop: the inactive-question text counts
// as success only in an error reply (the question is already ended); any
// other error leads to the retry dialog, Cancel keeps the poll running.
TEST_F(PollSessionStop, ReplyDecidesTheStop)
{
    struct Case
    {
        const char *name;
        std::optional<TestCloudFault> fault;
        bool endedElsewhere;
        bool stopped;
    };
    const std::vector<Case> cases{
        {"question ended", std::nullopt, false, true},
        {"ended elsewhere: the cloud's inactive refusal", std::nullopt, true, true},
        {"inactive text in another letter case",
         TestCloudFault::withStatus(409, R"({"message":"QUESTION is INACTIVE. Ended by another client."})"), false,
         true},
        {"server error", TestCloudFault::withStatus(500, R"({"message":"Internal error"})"), false, false},
        {"refusal with another message", TestCloudFault::withStatus(400, R"({"message":"Question is active."})"), false,
         false},
        {"error without a body", TestCloudFault::withStatus(503), false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rig.cloud.clearRequests();
        Poll poll;
        clsVellCourseSession *session = runningPoll(poll);
        if (c.fault)
            rig.cloud.queueFault("POST", kEndQuestionRoute, *c.fault);
        if (c.endedElsewhere)
            rig.activities.setInactiveQuestion(s(poll.questionId));
        StopSignals stop(session);
        DialogAnswer answer(session->stopPollRetryDialog(), DialogAnswer::Cancel);

        session->handleStopPollingQuestion();
        const QString requested = QStringLiteral("requested ") + poll.questionId;
        if (c.stopped) {
            ASSERT_TRUE(stop.waitFor(QStringLiteral("stopped ") + poll.questionId));
            EXPECT_EQ(stop.events, (QStringList{requested, "confirm true", "stopped " + poll.questionId}));
            EXPECT_EQ(session->inProgress(), int(clsVellCourseSession::ACTIVITY_NONE));
            EXPECT_EQ(session->inProgressQuestionType(), 0);
            EXPECT_EQ(answer.shown(), 0);
        } else {
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return answer.shown() == 1 && !session->stopPollRetryDialog()->isVisible(); }, kWaitMs));
            // The failure is reported once (by the reply's finish), then the dialog.
            EXPECT_EQ(stop.events, (QStringList{requested, "confirm false"}));
            EXPECT_EQ(session->inProgress(), int(clsVellCourseSession::ACTIVITY_POLL)) << "Cancel keeps the poll";
            EXPECT_TRUE(session->isCollectingVotes());
        }

        // The request the cloud saw: the standardized end with an empty object.
        const auto seen = endRequests();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen.front().path, "/v2/questions/" + s(poll.questionId) + "/end-question");
        EXPECT_EQ(seen.front().body, "{}");
        EXPECT_EQ(seen.front().header("Content-Type"), "application/json");
        delete session;
    }
}

// One time-out, then Retry in the dialog: the second attempt ends the question.
TEST_F(PollSessionStop, TimeOutThenRetrySucceeds)
{
    Poll poll;
    clsVellCourseSession *session = runningPoll(poll);
    session->setQuestionCloseTimeout(200);
    rig.cloud.queueFault("POST", kEndQuestionRoute, TestCloudFault::stalledBody());
    StopSignals stop(session);
    DialogAnswer answer(session->stopPollRetryDialog(), DialogAnswer::Retry);

    session->handleStopPollingQuestion();
    ASSERT_TRUE(stop.waitFor(QStringLiteral("stopped ") + poll.questionId));
    const QString requested = QStringLiteral("requested ") + poll.questionId;
    EXPECT_EQ(stop.events,
              (QStringList{requested, "confirm false", requested, "confirm true", "stopped " + poll.questionId}));
    EXPECT_EQ(answer.shown(), 1);
    EXPECT_EQ(endRequests().size(), 2u);
    const auto question = rig.activities.question(s(poll.questionId));
    ASSERT_TRUE(question);
    EXPECT_TRUE(question->ended);
    EXPECT_EQ(session->inProgress(), int(clsVellCourseSession::ACTIVITY_NONE));
}

// Cancel after a failure: the poll keeps running and no stray time-out shows
// the dialog again; a later stop starts afresh and succeeds.
TEST_F(PollSessionStop, CancelKeepsThePollAndALaterStopStartsAfresh)
{
    Poll poll;
    clsVellCourseSession *session = runningPoll(poll);
    session->setQuestionCloseTimeout(300);
    rig.cloud.queueFault("POST", kEndQuestionRoute, TestCloudFault::withStatus(500, R"({"message":"busy"})"));
    StopSignals stop(session);
    {
        DialogAnswer cancel(session->stopPollRetryDialog(), DialogAnswer::Cancel);
        session->handleStopPollingQuestion();
        ASSERT_TRUE(QTest::qWaitFor([&] { return cancel.shown() == 1; }, kWaitMs));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session->stopPollRetryDialog()->isVisible(); }, kWaitMs));
    // Longer than the close time-out: nothing more happens after Cancel.
    QTest::qWait(600);
    EXPECT_FALSE(session->stopPollRetryDialog()->isVisible());
    EXPECT_EQ(stop.events.count(QStringLiteral("confirm false")), 1);
    EXPECT_EQ(session->inProgress(), int(clsVellCourseSession::ACTIVITY_POLL));

    session->handleStopPollingQuestion();
    ASSERT_TRUE(stop.waitFor(QStringLiteral("stopped ") + poll.questionId));
    EXPECT_EQ(stop.events.mid(2),
              (QStringList{"requested " + poll.questionId, "confirm true", "stopped " + poll.questionId}));
    EXPECT_EQ(endRequests().size(), 2u);
}

// The instructor stops again as soon as a failed stop is told, before that
// failure's retry has run: the retry belongs to the failed stop and leaves
// the new one alone, which ends the question.
TEST_F(PollSessionStop, AStopRightAfterAFailedOneIsNotUndoneByItsRetry)
{
    Poll poll;
    clsVellCourseSession *session = runningPoll(poll);
    rig.cloud.queueFault("POST", kEndQuestionRoute, TestCloudFault::withStatus(503));
    StopSignals stop(session);
    DialogAnswer answer(session->stopPollRetryDialog(), DialogAnswer::Cancel);
    bool stoppedAgain = false;
    QObject::connect(session, &clsVellCourseSession::on_pollQuestionStopConfirm, session, [&](bool ok) {
        if (!ok && !stoppedAgain) {
            stoppedAgain = true;
            session->handleStopPollingQuestion();
        }
    });

    session->handleStopPollingQuestion();
    ASSERT_TRUE(stop.waitFor(QStringLiteral("stopped ") + poll.questionId));
    EXPECT_EQ(endRequests().size(), 2u);
    EXPECT_EQ(answer.shown(), 0) << "the failed stop's retry dialog came over the stop that worked";
    const auto question = rig.activities.question(s(poll.questionId));
    ASSERT_TRUE(question);
    EXPECT_TRUE(question->ended);
    EXPECT_EQ(session->inProgress(), int(clsVellCourseSession::ACTIVITY_NONE));
}

// The failed reply's finish comes a moment after its error, as on a loaded
// machine: the toolbar still hears of the failure and can stop again.
TEST_F(PollSessionStop, AFailureWhoseFinishComesLateIsStillTold)
{
    struct Case
    {
        const char *name;
        int status;
    };
    const std::vector<Case> cases{{"server error", 503}, {"sign-in refused", 401}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rig.cloud.clearRequests();
        Poll poll;
        clsVellCourseSession *session = runningPoll(poll);
        rig.cloud.queueFault("POST", kEndQuestionRoute, TestCloudFault::withStatus(c.status));
        StopSignals stop(session);
        DialogAnswer answer(session->stopPollRetryDialog(), DialogAnswer::Cancel);
        {
            ReplyFinishHeldBack late(QStringLiteral("/end-question"));
            session->handleStopPollingQuestion();
            ASSERT_TRUE(stop.waitFor(QStringLiteral("confirm false"))) << "the toolbar waits for the stop for good";
            EXPECT_GE(late.held(), 1);
        }
        EXPECT_EQ(session->inProgress(), int(clsVellCourseSession::ACTIVITY_POLL));
        if (c.status != 401) {
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return answer.shown() == 1 && !session->stopPollRetryDialog()->isVisible(); }, kWaitMs));
        }

        session->handleStopPollingQuestion();
        ASSERT_TRUE(stop.waitFor(QStringLiteral("stopped ") + poll.questionId));
        EXPECT_EQ(endRequests().size(), 2u);
        EXPECT_EQ(answer.shown(), c.status == 401 ? 0 : 1) << "a refused sign-in is not retried as it stands";
        delete session;
    }
}

// Stops that send nothing.
TEST_F(PollSessionStop, StopsWithoutARequest)
{
    {
        SCOPED_TRACE("no question running");
        clsVellCourseSession *session = newSession();
        StopSignals stop(session);
        session->handleStopPollingQuestion();
        EXPECT_EQ(stop.events, QStringList{QStringLiteral("requested ")});
        delete session;
    }
    {
        SCOPED_TRACE("no activity id: a resumed poll without one");
        clsVellCourseSession *session = newSession();
        session->handlePollStartedForResumedSession(QStringLiteral("session-1"), 1, 1, QStringLiteral("q-1"));
        StopSignals stop(session);
        session->handleStopPollingQuestion();
        EXPECT_EQ(stop.events, QStringList{QStringLiteral("confirm true")});
        EXPECT_EQ(session->inProgress(), int(clsVellCourseSession::ACTIVITY_NONE));
        EXPECT_TRUE(waitForLoopEnd(session));
        delete session;
    }
    {
        SCOPED_TRACE("ended by a live event");
        Poll poll;
        clsVellCourseSession *session = runningPoll(poll);
        StopSignals stop(session);
        session->handlePollQuestionStopOnPusherEvent();
        EXPECT_EQ(stop.events, (QStringList{"confirm true", "stopped " + poll.questionId}));
        EXPECT_EQ(session->inProgress(), int(clsVellCourseSession::ACTIVITY_NONE));
        EXPECT_TRUE(waitForLoopEnd(session)) << "vote collection ends with the poll";
        delete session;
    }
    EXPECT_TRUE(endRequests().empty());
}

// Without the REST core nothing can be sent: the stop failed, said at once
// (no time-out waited for a request never sent), then the dialog.
TEST_F(PollSessionStop, NothingSentShowsTheRetryDialog)
{
    Poll poll;
    clsVellCourseSession *session = runningPoll(poll);
    StopSignals stop(session);
    DialogAnswer cancel(session->stopPollRetryDialog(), DialogAnswer::Cancel);
    rig.mainWindow.m_connectionManager = nullptr;
    session->handleStopPollingQuestion();
    rig.mainWindow.m_connectionManager = rig.core.get();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cancel.shown() == 1; }, kWaitMs));
    EXPECT_EQ(stop.events, (QStringList{"requested " + poll.questionId, "confirm false"}));
    EXPECT_TRUE(endRequests().empty());
    EXPECT_EQ(session->inProgress(), int(clsVellCourseSession::ACTIVITY_POLL));
}

// The cloud refuses the stop's token, the sign-in having ended: the
// instructor is told so and offered to sign in (no retry with the refused
// token), and the poll runs on. Once the main window holds the page's new
// token, the next stop ends the question with it.
TEST_F(PollSessionStop, ASignInThatEndedIsToldAndTheNextStopCarriesTheNewToken)
{
    int signInsOffered = 0;
    clsVellCourseSession::setSignInAgainHandler([&] { ++signInsOffered; });
    Poll poll;
    clsVellCourseSession *session = runningPoll(poll);
    StopSignals stop(session);
    DialogAnswer retryDialog(session->stopPollRetryDialog(), DialogAnswer::Cancel);
    rig.cloud.auth().revokeBearerToken(s(rig.bearerToken));

    session->handleStopPollingQuestion();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return session->signInEndedDialog() && session->signInEndedDialog()->isVisible(); }, kWaitMs));
    EXPECT_EQ(stop.events, (QStringList{"requested " + poll.questionId, "confirm false"}));
    ASSERT_EQ(endRequests().size(), 1u);
    EXPECT_EQ(endRequests().front().replyStatus, 401);
    EXPECT_EQ(session->inProgress(), int(clsVellCourseSession::ACTIVITY_POLL));
    EXPECT_TRUE(session->isCollectingVotes());
    auto *signIn = session->signInEndedDialog()->findChild<QPushButton *>(QStringLiteral("btnRetryWait"));
    ASSERT_TRUE(signIn);
    EXPECT_EQ(signIn->text(), QStringLiteral("Sign In"));
    signIn->click();
    EXPECT_EQ(signInsOffered, 1);
    EXPECT_FALSE(session->signInEndedDialog()->isVisible());
    EXPECT_EQ(retryDialog.shown(), 0);

    // The page's new sign-in, as the main window publishes it.
    const std::string renewed = rig.cloud.auth().issueBearerToken(s(rig.userId));
    rig.mainWindow.m_webLoginAccessToken = q(renewed);
    session->handleStopPollingQuestion();
    ASSERT_TRUE(stop.waitFor(QStringLiteral("stopped ") + poll.questionId));
    ASSERT_EQ(endRequests().size(), 2u);
    EXPECT_EQ(endRequests().back().replyStatus, 200);
    EXPECT_EQ(endRequests().back().header("Authorization"), "Bearer " + renewed);
    EXPECT_TRUE(rig.activities.question(s(poll.questionId))->ended);
    clsVellCourseSession::setSignInAgainHandler({});
}

// The session may be deleted while its retry dialog waits: the wait ends and
// nothing touches the deleted object.
TEST_F(PollSessionStop, DeletedWhileTheRetryDialogWaits)
{
    Poll poll;
    QPointer<clsVellCourseSession> session = runningPoll(poll);
    rig.cloud.queueFault("POST", kEndQuestionRoute, TestCloudFault::withStatus(500));
    QPointer<QDialog> dialog = session->stopPollRetryDialog();
    DialogAnswer deleteInstead(dialog, DialogAnswer::Cancel, [&] { delete session.data(); });

    session->handleStopPollingQuestion();
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.isNull(); }, kWaitMs));
    EXPECT_TRUE(dialog.isNull()) << "the dialog goes with the session";
    QTest::qWait(0);
}

// The poll activity ends with the class: nothing without an activity.
TEST_F(PollSessionStop, EndPollingActivity)
{
    clsVellCourseSession *idle = newSession();
    idle->handleEndPollingActivity();

    Poll poll;
    clsVellCourseSession *session = runningPoll(poll);
    session->handleEndPollingActivity();
    const auto end = rig.cloud.waitForRequest("POST", kEndActivityRoute);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->path, "/v2/activities/" + s(poll.activityId) + "/end-activity");
    EXPECT_EQ(end->body, "{}");
    EXPECT_EQ(end->authUserId, s(rig.userId));
    EXPECT_EQ(rig.cloud.requests("POST", kEndActivityRoute).size(), 1u);
    EXPECT_EQ(session->inProgress(), int(clsVellCourseSession::ACTIVITY_POLL)) << "the activity end changes no state";
}

} // namespace
