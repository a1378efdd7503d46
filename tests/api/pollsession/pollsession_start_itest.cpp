// Starting a poll question: the question worker configured by the class
// session creates the question in the loopback cloud, and the session adopts
// it; the worker's failure; a created question's signals; adopting polls that
// run already.

#include "PollSessionFixture.h"
#include "api/clsPollingQuestionThread.h"
#include "api/clsPollingQuestionWorker.h"
#include "api/clsQuestionV8.h"
#include "support/LogCapture.h"
#include "support/testcloud/TestCloudMeeting.h"
#include "util/clsScreenShotQueue.h"

#include <QPixmap>
#include <QSignalSpy>

namespace {

using namespace pollsession;
using testcloud::TestCloudMeeting;

// The start signals of one session, in emission order, as text.
struct StartSignals : QObject
{
    // The recorder is the context object of each connection, so the connections end with it and a
    // test can drop it before the session. One shared list keeps the order across different
    // signals, which a separate spy per signal would lose.
    explicit StartSignals(clsVellCourseSession *session)
    {
        connect(session, &clsVellCourseSession::on_respondentCountReset, this,
                [this](int type) { events << QStringLiteral("reset %1").arg(type); });
        connect(session, &clsVellCourseSession::on_gotActivityId, this,
                [this](const QString &id) { events << QStringLiteral("activity %1").arg(id); });
        connect(session, &clsVellCourseSession::on_pollQuestionConfirm, this,
                [this](bool ok) { events << (ok ? QStringLiteral("confirm true") : QStringLiteral("confirm false")); });
        connect(session, &clsVellCourseSession::on_quizzingQuestionConfirm, this, [this](bool ok) {
            events << (ok ? QStringLiteral("quiz confirm true") : QStringLiteral("quiz confirm false"));
        });
        connect(session, &clsVellCourseSession::on_pollQuestionDataPreUpload, this,
                [this](int number, const QString &id, int type, const QString &imageId) {
                    events << QStringLiteral("preupload %1 %2 %3 %4").arg(number).arg(id).arg(type).arg(imageId);
                });
        connect(session, &clsVellCourseSession::on_startPollingQuestion, this,
                [this](const QString &course, const QString &meeting, const QString &activity,
                       const QString &attendance, const QString &question, uint type, const QString &sessionId) {
                    // The five-string arg call fills %1 to %5 in one go, then the next two calls
                    // take the lowest markers left, %6 for the type and %7 for the session id. An
                    // empty id leaves its separators standing, so it shows up as extra spaces in
                    // the text.
                    events << QStringLiteral("start %1 %2 %3 %4 %5 %6 %7")
                                  .arg(course, meeting, activity, attendance, question)
                                  .arg(type)
                                  .arg(sessionId);
                });
    }
    // Matches from the start of the text, so "confirm true" does not count "quiz confirm true",
    // and "start " counts every start whatever ids follow.
    int count(const QString &prefix) const
    {
        int n = 0;
        for (const QString &e : events)
            n += e.startsWith(prefix) ? 1 : 0;
        return n;
    }
    // Public so that a test can clear it between phases and compare what one step emitted.
    QStringList events;
};

// A worker that differs from the plain one just in its quiz flag. The failure test hands it to the
// session to get the quiz's confirm signal instead of the poll's.
class QuizWorker : public clsPollingQuestionWorker
{
public:
    QuizWorker() { m_isQuizWorker = true; }
};

class PollSessionStart : public PollSessionTest
{
protected:
    void SetUp() override
    {
        // An ASSERT in the base SetUp returns from that function alone, so the fatal failure has
        // to be checked here before the rig's cloud is used.
        PollSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        // The meeting service starts the class; the activity service keeps the
        // questions (and falls back to the meetings for the rest).
        meetings.install(rig.cloud.router(), rig.cloud.auth());
        rig.activities.install(rig.cloud.router(), rig.cloud.auth(), meetings);
    }

    // A started class: meeting, socket connected, question thread created.
    clsVellCourseSession *startedSession()
    {
        TestCloudMeeting::Meeting next;
        next.meetingId = "7d5c2a40-2222-4abc-8def-00000000b001";
        meetings.setNextMeeting(next);
        clsVellCourseSession *session = newSession();
        session->setHeartbeatInterval(600000);
        // Both arguments are the same fixture queue, the one queueScreenShot fills. The session
        // gets a bare pointer to it; TearDown deletes the sessions before the fixture's members
        // go, so the queue outlives them.
        session->setScreenShotQueues(&screenShots, &screenShots);
        session->handleStartCourseSession();
        // ASSERT macros need a void function, so a class that does not start is recorded as a
        // non-fatal failure and the session is returned all the same. A test that depends on the
        // running class checks HasFailure() right after this call.
        if (!QTest::qWaitFor([&] { return session->sessionState() == 1 && session->pollingThread(); }, kWaitMs))
            ADD_FAILURE() << "the class did not start";
        return session;
    }

    // The tests queue the picture before the start and under the same image id they pass to
    // handleStartPollingQuestion. Without a picture the worker keeps waiting and no question is
    // created.
    void queueScreenShot(const QString &imageId)
    {
        QPixmap picture(64, 48);
        picture.fill(Qt::darkCyan);
        screenShots.enQueue(clsUPixmap(picture, imageId));
    }

    // The base class with its rig is constructed before this member, so rig.courseId can be read
    // in the initializer.
    TestCloudMeeting meetings{s(rig.courseId)};
    clsScreenShotQueue screenShots;
};

TEST_F(PollSessionStart, WorkerCreatesTheQuestionAndTheSessionAdoptsIt)
{
    clsVellCourseSession *session = startedSession();
    ASSERT_FALSE(HasFailure());
    const QString classSessionId = session->classSessionId();
    ASSERT_FALSE(classSessionId.isEmpty());
    StartSignals spies(session);

    // First question: a new poll activity.
    queueScreenShot(QStringLiteral("img-1"));
    session->handleStartPollingQuestion(1, false, 0, false, true, 1, QStringLiteral("img-1"));
    // Checked before the event loop runs again: the session marks the poll as in progress within
    // the call itself, not once the cloud has created the question.
    EXPECT_EQ(session->inProgress(), int(clsVellCourseSession::ACTIVITY_POLL));
    EXPECT_EQ(session->inProgressQuestionNumber(), 1);
    // "start " is the last signal of an adoption, so once it is recorded the earlier ones are in
    // the list too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return spies.count(QStringLiteral("start ")) == 1; }, kWaitMs))
        << spies.events.join(QLatin1Char('\n')).toStdString();

    ASSERT_EQ(rig.activities.activityIds().size(), 1u);
    ASSERT_EQ(rig.activities.questionIds().size(), 1u);
    const QString activityId = q(rig.activities.activityIds().front());
    const QString questionId = q(rig.activities.questionIds().front());
    const auto question = rig.activities.question(s(questionId));
    ASSERT_TRUE(question);
    EXPECT_EQ(question->activityId, s(activityId));
    EXPECT_TRUE(question->confidenceEnabled);
    EXPECT_EQ(question->questionNumber, 1);

    // value() gives an empty string past the end of the list, so a missing signal fails the
    // comparison instead of stopping the program. The reset comes from the start call, the four
    // after it from adopting the created question.
    EXPECT_EQ(spies.events.value(0), QStringLiteral("reset 1"));
    EXPECT_EQ(spies.events.value(1), QStringLiteral("activity ") + activityId);
    EXPECT_EQ(spies.events.value(2), QStringLiteral("confirm true"));
    EXPECT_EQ(spies.events.value(3), QStringLiteral("preupload 1 %1 1 img-1").arg(questionId));
    EXPECT_EQ(spies.events.value(4), QStringLiteral("start %1 %2 %3 %4 %5 1 %6")
                                         .arg(rig.courseId, classSessionId, activityId, session->attendanceId(),
                                              questionId, session->sessionId()));
    EXPECT_EQ(session->questionId(), questionId);
    EXPECT_EQ(session->activityId(), activityId);
    EXPECT_EQ(session->pollActivityId(), activityId);
    EXPECT_EQ(session->meetingId(), classSessionId);
    EXPECT_TRUE(session->isCollectingVotes());

    // The question ends; the second question goes into the same activity.
    spies.events.clear();
    session->handlePollQuestionStopOnPusherEvent();
    // Cleared again so that nothing emitted by the stop can count towards the second start.
    spies.events.clear();
    queueScreenShot(QStringLiteral("img-2"));
    session->handleStartPollingQuestion(1, false, 0, false, false, 2, QStringLiteral("img-2"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return spies.count(QStringLiteral("start ")) == 1; }, kWaitMs))
        << spies.events.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rig.activities.activityIds().size(), 1u) << "no new activity for a later question";
    ASSERT_EQ(rig.activities.questionIds(s(activityId)).size(), 2u);
    EXPECT_EQ(spies.count(QStringLiteral("activity ")), 0) << "the activity did not change";
    EXPECT_EQ(session->questionId(), q(rig.activities.questionIds(s(activityId)).back()));
}

// Workers on the question thread read the session's state: the thread must be
// gone before the session's members are, also when a stop already let it go.
// The class started before its attendance opened and no live event named
// it: the poll's start asks for it, and the id is announced for the
// clickers' votes of the running question.
TEST_F(PollSessionStart, APollOfAClassWithoutItsAttendanceAsksForItAndAnnouncesIt)
{
    clsVellCourseSession *session = startedSession();
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(session->attendanceId().isEmpty());
    // The attendance is opened only now, after the class has started with an empty id, so the
    // session can learn it only by asking. The returned ids are what the session's answer is
    // compared with.
    const std::vector<std::string> opened = meetings.setOpenAttendances(s(session->classSessionId()), 1);
    QSignalSpy known(session, &clsVellCourseSession::on_attendanceIdKnown);
    StartSignals spies(session);

    queueScreenShot(QStringLiteral("img-1"));
    session->handleStartPollingQuestion(1, false, 0, false, true, 1, QStringLiteral("img-1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return spies.count(QStringLiteral("start ")) == 1; }, kWaitMs));
    // wait() returns true only for a further emission. If the id was announced while the test was
    // still waiting for "start ", the count is already 1 and wait() alone would run into its
    // time-out.
    ASSERT_TRUE(known.count() == 1 || known.wait(kWaitMs)) << "the attendance was not asked for or not announced";
    ASSERT_EQ(known.count(), 1);
    EXPECT_EQ(known.at(0).at(0).toString(), q(opened.front()));
    EXPECT_EQ(session->attendanceId(), q(opened.front()));
}

// Runs the same deletion twice, once with the session still holding its thread and once after the
// session has given it up, each time with a worker waiting on it.
TEST_F(PollSessionStart, DeletingTheSessionEndsItsQuestionThreadFirst)
{
    for (const bool stoppedFirst : {false, true}) {
        SCOPED_TRACE(stoppedFirst ? "thread already let go by a stop" : "running class");
        clsVellCourseSession *session = startedSession();
        // No screenshot comes: the worker keeps waiting on its thread.
        session->handleStartPollingQuestion(1, false, 0, false, true, 1, QStringLiteral("img-never"));
        // A guarded pointer, because the thread object is gone after the deletion and the last
        // check still has to ask for it.
        const QPointer<clsPollingQuestionThread> thread = session->pollingThread();
        ASSERT_TRUE(thread);
        // The worker must really be on the thread before the session is deleted, or the test would
        // only cover an idle thread.
        ASSERT_TRUE(QTest::qWaitFor([&] { return thread->workerCount() == 1; }, kWaitMs));
        if (stoppedFirst) {
            session->setUserId(QStringLiteral("another-instructor")); // stops the class
            ASSERT_EQ(session->pollingThread(), nullptr);
            ASSERT_TRUE(thread) << "deleted later, not yet";
        }

        QStringList order;
        // QObject emits destroyed from its base destructor, before it deletes its children. A
        // thread left to be deleted merely as the session's child would therefore give
        // "session,thread"; the expected order needs the session to end the thread earlier in its
        // own destruction.
        QObject::connect(thread.data(), &QObject::destroyed, [&order] { order << QStringLiteral("thread"); });
        QObject::connect(session, &QObject::destroyed, [&order] { order << QStringLiteral("session"); });
        delete session;
        EXPECT_EQ(s(order.join(QLatin1Char(','))), "thread,session");
        EXPECT_FALSE(thread);
    }
}

// A poll question asked for while a quiz runs: the quiz stays the activity in
// progress, the question still goes to the worker, and a later question goes
// into the class's poll activity rather than the quiz's.
TEST_F(PollSessionStart, LaterQuestionDuringAQuizGoesIntoThePollActivity)
{
    clsVellCourseSession *session = startedSession();
    ASSERT_FALSE(HasFailure());
    StartSignals spies(session);
    queueScreenShot(QStringLiteral("img-1"));
    session->handleStartPollingQuestion(1, false, 0, false, false, 1, QStringLiteral("img-1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return spies.count(QStringLiteral("start ")) == 1; }, kWaitMs));
    // Kept now, because creating the quiz replaces the session's current activity id.
    const QString pollActivityId = session->pollActivityId();
    ASSERT_FALSE(pollActivityId.isEmpty());
    session->handlePollQuestionStopOnPusherEvent();

    // A quick-start quiz is created: the quiz activity becomes the current one.
    QSignalSpy quizCreated(session, &clsVellCourseSession::on_createQuizCompleted);
    session->handleCreateQuiz(1, QStringLiteral("Quiz"), 2, 1.0, 1.0, false);
    ASSERT_TRUE(quizCreated.wait(kWaitMs));
    // The test takes false in the signal's first argument as the quiz having been created.
    ASSERT_FALSE(quizCreated.at(0).at(0).toBool());
    const QString quizActivityId = session->activityId();
    ASSERT_NE(quizActivityId, pollActivityId);
    ASSERT_EQ(session->inProgress(), int(clsVellCourseSession::ACTIVITY_QUIZ));

    LogCapture log;
    spies.events.clear();
    queueScreenShot(QStringLiteral("img-2"));
    session->handleStartPollingQuestion(1, false, 0, false, false, 2, QStringLiteral("img-2"));
    // The running quiz is logged but does not refuse the start.
    EXPECT_TRUE(log.anyContains(QStringLiteral("m_inProgress in NOT ACTIVITY_NONE. it is  2")));
    EXPECT_EQ(session->inProgress(), int(clsVellCourseSession::ACTIVITY_QUIZ));
    EXPECT_EQ(session->activityId(), pollActivityId) << "the poll activity is taken back before the worker goes";
    ASSERT_TRUE(QTest::qWaitFor([&] { return spies.count(QStringLiteral("start ")) == 1; }, kWaitMs))
        << spies.events.join(QLatin1Char('\n')).toStdString();

    EXPECT_EQ(rig.activities.questionIds(s(pollActivityId)).size(), 2u);
    EXPECT_TRUE(rig.activities.questionIds(s(quizActivityId)).empty());
    // The two activities are the poll's from the first question and the quiz's.
    EXPECT_EQ(rig.activities.activityIds().size(), 2u) << "no new poll activity";
    EXPECT_EQ(session->activityId(), pollActivityId);
    EXPECT_EQ(session->inProgress(), int(clsVellCourseSession::ACTIVITY_QUIZ)) << "the quiz still runs";
}

// newSession() does not start a class, so there is no question thread to hand a worker to.
TEST_F(PollSessionStart, WithoutAQuestionThreadTheStartFails)
{
    clsVellCourseSession *session = newSession();
    StartSignals spies(session);
    session->handleStartPollingQuestion(1, false, 0, false, false, 1, QStringLiteral("img-1"));
    // Compared without waiting, so the failure is told within the call. A start that has its
    // thread records "reset 1" first; here "reset 0" comes before it.
    EXPECT_EQ(spies.events, (QStringList{"reset 0", "reset 1", "confirm false"}));
    EXPECT_EQ(rig.activities.questionCreations(), 0);
}

TEST_F(PollSessionStart, FailedWorkerEndsTheStart)
{
    struct Case
    {
        const char *name;
        bool quizWorker;
        int status;
        // The complete list expected, so an empty one means that the status emitted none of the
        // recorded signals.
        QStringList events;
        int inProgressAfter;
    };
    // clang-format off
    const std::vector<Case> cases{
        {"other status: logged only", false, 1, {}, clsVellCourseSession::ACTIVITY_POLL},
        {"poll worker failed", false, clsPollingQuestionWorker::WORKER_STATUS_FAILED, {"confirm false"},
         clsVellCourseSession::ACTIVITY_NONE},
        {"quiz worker failed", true, clsPollingQuestionWorker::WORKER_STATUS_FAILED, {"quiz confirm false"},
         clsVellCourseSession::ACTIVITY_NONE},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clsVellCourseSession *session = newSession();
        // Adopting a poll first puts the session in ACTIVITY_POLL, so a change to ACTIVITY_NONE
        // can be seen. The recorder is created afterwards and misses the adoption's own signals.
        adopt(session, addPollInCloud());
        StartSignals spies(session);
        std::unique_ptr<clsPollingQuestionWorker> worker(c.quizWorker ? new QuizWorker : new clsPollingQuestionWorker);
        // The status is handed over directly and the worker never runs on a thread. The test keeps
        // ownership of the worker, which outlives the session deleted below.
        session->handlePollingWorkerStatus(worker.get(), c.status);
        EXPECT_EQ(spies.events, c.events);
        EXPECT_EQ(session->inProgress(), c.inProgressAfter);
        // The fixture holds its sessions by QPointer, so this one becomes null there and TearDown
        // does not delete it twice.
        delete session;
    }
}

TEST_F(PollSessionStart, CreatedQuestionIsAdopted)
{
    clsVellCourseSession *session = newSession();
    session->onHandleStopPolling(); // the loops started below end at once
    StartSignals spies(session);
    clsQuestionV8 question;
    question.m_questionId = QStringLiteral("q-1");
    question.m_questionNumber = 3;
    question.m_questionType = 2;
    question.m_activityId = QStringLiteral("act-1");
    question.m_sessionId = QStringLiteral("sess-1");

    session->handleQuestionCreated(&question, QStringLiteral("img-3"));
    // No class was started, so the meeting and attendance ids are empty and leave double spaces
    // around act-1. There is no reset either, as that belongs to handleStartPollingQuestion.
    EXPECT_EQ(spies.events, (QStringList{"activity act-1", "confirm true", "preupload 3 q-1 2 img-3",
                                         "start " + rig.courseId + "  act-1  q-1 2 sess-1"}));
    EXPECT_EQ(session->questionNumber(), 3);
    EXPECT_EQ(session->questionType(), 2);
    EXPECT_EQ(session->sessionId(), QStringLiteral("sess-1"));

    // The same activity again: no new activity id.
    spies.events.clear();
    // Only the question id changes; act-1 stays, so the question is confirmed again without a
    // second activity signal.
    question.m_questionId = QStringLiteral("q-2");
    session->handleQuestionCreated(&question, QStringLiteral("img-4"));
    EXPECT_EQ(spies.count(QStringLiteral("activity ")), 0);
    EXPECT_EQ(spies.count(QStringLiteral("confirm true")), 1);
}

TEST_F(PollSessionStart, PollsStartedElsewhereAreAdopted)
{
    clsVellCourseSession *session = newSession();
    session->onHandleStopPolling();
    StartSignals spies(session);

    // A live event without an activity id keeps the activity and session ids.
    session->handlePollStartedForResumedSession(QStringLiteral("sess-r"), 1, 4, QStringLiteral("q-r"));
    session->handlePollStartedOnPusherEvent(QStringLiteral("ignored"), QString(), 6, 5, QStringLiteral("q-p"));
    EXPECT_EQ(session->sessionId(), QStringLiteral("sess-r"));
    EXPECT_TRUE(session->activityId().isEmpty());
    // This event does carry an activity id, which is taken over, but its first argument is still
    // not used: the session id stays sess-r from the resumed poll.
    session->handlePollStartedOnPusherEvent(QStringLiteral("ignored"), QStringLiteral("act-p"), 6, 6,
                                            QStringLiteral("q-p2"));
    EXPECT_EQ(session->activityId(), QStringLiteral("act-p"));
    EXPECT_EQ(session->pollActivityId(), QStringLiteral("act-p"));
    EXPECT_EQ(session->inProgress(), int(clsVellCourseSession::ACTIVITY_POLL));
    EXPECT_EQ(session->inProgressQuestionNumber(), 6);
    EXPECT_EQ(session->inProgressQuestionType(), 6);
    // With meeting, activity and attendance all empty, four spaces stand before q-r and q-p; once
    // act-p is known, two stand on each side of it. The full list also shows that adopting a
    // running poll emits neither an activity nor a preupload signal, even when the activity id
    // changes.
    EXPECT_EQ(spies.events, (QStringList{"confirm true", "start " + rig.courseId + "    q-r 1 sess-r", "confirm true",
                                         "start " + rig.courseId + "    q-p 6 sess-r", "confirm true",
                                         "start " + rig.courseId + "  act-p  q-p2 6 sess-r"}));
}

} // namespace
