// The poll question worker against the loopback cloud, run by the question
// worker thread as the class session runs it: the requests on the wire, the
// failures offered for retry, time-outs, and what the log keeps.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "api/clsPollingQuestionThread.h"
#include "api/clsPollingQuestionWorker.h"
#include "api/clsQuestionTypes.h"
#include "api/clsQuestionV8.h"
#include "api/clsToolbarSinkGate.h"
#include "config/globalStdznApi.h"
#include "support/CourseSessionRig.h"
#include "support/LogCapture.h"
#include "support/QtText.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudMeeting.h"
#include "util/clsScreenShotQueue.h"
#include "util/clsUPixmap.h"
#include "util/clsWebLoginAccessToken.h"

using testcloud::TestCloudActivities;
using testcloud::TestCloudFault;
using testcloud::TestCloudReply;
using testcloud::TestCloudRequest;

namespace {

// The unit for the times in these tests. Workers normally get 20 times this, 6000 ms, so that a
// slow machine does not run into a time-out by chance; tests of a time-out set it to the bare 300
// ms.
constexpr int kShortTimeoutMs = 300;

// A body that is not a JSON object gives an empty one, so a comparison fails with a readable
// message.
QJsonObject bodyObject(const TestCloudRequest &request)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
}

// Looks for the markers that open and close a JPEG stream, so a picture cut short is noticed. The
// first question's test also decodes the image.
bool isJpeg(const QByteArray &bytes)
{
    return bytes.startsWith("\xFF\xD8") && bytes.endsWith("\xFF\xD9");
}

// Stands for a question that exists already: the worker goes straight to the
// separate image upload once the class session is connected.
class UploadingWorker : public clsPollingQuestionWorker
{
public:
    QString questionId;

    // Takes the place of the step that would create the poll activity. The id goes into the
    // question record first, because the upload names its question by that id; no creation request
    // is sent at all.
    void handleCreateActivityPoll() override
    {
        m_question.m_questionId = questionId;
        handleUploadImage();
    }
};

class QuestionWorkerCloudTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion leaves SetUp at once, but TearDown still runs, so what it touches has
        // to be in order even then.
        ASSERT_TRUE(rig.start()) << rig.lastError();
        // The class's sections, listed when a creation's answer is lost.
        meetings.install(rig.cloud.router(), rig.cloud.auth());
        // The flag is global to the process. It is saved here and put back in TearDown, so that a
        // test that switches it does not affect the next one.
        m_savedStdzn = globalStdznApiReady;
        globalStdznApiReady = true;
        thread = std::make_unique<clsPollingQuestionThread>();
    }
    void TearDown() override
    {
        // The thread is stopped and its workers deleted before the flag is put back, since a
        // worker still running could read it.
        thread.reset();
        globalStdznApiReady = m_savedStdzn;
    }

    // Gives a worker what it needs for a multiple-choice question. It must be called before
    // startWorker; a test that wants other values sets them after this and before the start.
    void configure(clsPollingQuestionWorker *worker, int questionNumber, const QString &pollActivityId = {})
    {
        worker->setQuestionNumber(questionNumber);
        worker->setQuestionType(clsQuestionTypes::POLL_QUESTION_MC);
        worker->setCountdownEnabled(true);
        worker->setCountdownSeconds(30);
        worker->setAnonymous(true);
        worker->setConfidenceRating(true);
        worker->setImageId(QStringLiteral("img-1"));
        // Without an activity id the worker has to create the activity first; with one, a question
        // numbered 2 goes straight to that activity.
        if (!pollActivityId.isEmpty()) {
            worker->setPollActivityId(pollActivityId);
            worker->setLatestActivityId(pollActivityId);
        }
        worker->setClassSectionId(kSection);
        worker->setCourseId(rig.courseId);
        // The two values can be told apart in the activity's body: 2 arrives as
        // correctAnswerPoints and 1 as answerPoints.
        worker->setLastPointsCorrectResponse(2);
        worker->setLastPointsAnyResponse(1);
        // The worker gets plain pointers to the queue, the session and the state and owns none of
        // them, so they must outlast the thread that runs it.
        worker->setScreenShotQueue(&queue);
        worker->setConnectionManager(rig.core.get());
        worker->setCourseSession(&session);
        // The state is shared and not copied: 1 stands for a connected class session, and a test
        // sets it to 0 to keep the worker waiting.
        worker->setConnectionState(&state, kSection);
        worker->setQuestionCreateTimeoutMs(kShortTimeoutMs * 20);
        worker->setActivityPollCreateTimeoutMs(kShortTimeoutMs * 20);
        worker->setImageUploadTimeoutMs(kShortTimeoutMs * 20);
    }

    // The result has to be handed to startWorker, which takes over its deletion; the fixture keeps
    // no record of it.
    clsPollingQuestionWorker *makeWorker(int questionNumber, const QString &pollActivityId = {})
    {
        auto *worker = new clsPollingQuestionWorker;
        configure(worker, questionNumber, pollActivityId);
        return worker;
    }

    void enqueueScreenshot() { enqueueScreenshotInto(queue); }
    static void enqueueScreenshotInto(clsScreenShotQueue &into)
    {
        // A new QImage holds undefined pixels, so the whole area is filled before the yellow box
        // is drawn. The painter is ended before the image is converted. The id is the same one
        // that configure gives to the worker.
        QImage image(64, 48, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::darkBlue);
        painter.fillRect(QRect(8, 8, 20, 12), Qt::yellow);
        painter.end();
        into.enQueue(clsUPixmap(QPixmap::fromImage(image), QStringLiteral("img-1")));
    }

    // Puts the activity straight into the cloud's store. No request is recorded for it and
    // activityCreations() does not count it, so the tests can still expect 0 or 1 there.
    std::string existingPollActivity()
    {
        TestCloudActivities::Activity activity;
        activity.courseId = rig.courseId.toStdString();
        activity.meetingId = kSection.toStdString();
        return rig.activities.addActivity(activity);
    }

    // Lists the JSON command, the second argument, of each retry dialog call so far, oldest first.
    // A hide command counts as a call too.
    QStringList dialogCommands() const
    {
        QStringList commands;
        for (const RecordingToolbarSink::Call &call : rig.toolbar->callsTo(QStringLiteral("handleRetryDialog")))
            commands << call.args.at(1).toString();
        return commands;
    }
    // The count is the total since the test began, not the number of new commands. A test that
    // loops has to add what was there before.
    bool waitForCommands(int count)
    {
        return rig.toolbar->waitForCalls(QStringLiteral("handleRetryDialog"), count, kWaitMs);
    }

    // The button is the name of a worker method, looked up at run time, so a misspelt name does
    // not fail to compile. The worker must still exist, which holds while its dialog is waiting
    // for an answer.
    static void press(clsPollingQuestionWorker *worker, const char *button)
    {
        // The dialog's buttons reach the worker queued, on its thread.
        clsPollingQuestionWorker::toExecutor().publish();
        QMetaObject::invokeMethod(worker, button, Qt::QueuedConnection);
    }

    // The log holds neither the token nor any part of the screenshot's base64.
    void expectCleanLog(const LogCapture &log, const QString &attachment)
    {
        // The lines are joined for the first checks so that one search covers the whole log.
        const QString all = log.lines().join(QLatin1Char('\n'));
        EXPECT_FALSE(all.contains(rig.bearerToken)) << "token in the log";
        // Header names may be listed; the Authorization header itself never is.
        for (const QString &line : log.lines())
            EXPECT_FALSE(line.contains(QStringLiteral("Authorization:"), Qt::CaseInsensitive)) << line.toStdString();
        // An empty string is contained in every text, so the search would fail without this guard.
        // The first and last 32 characters stand for the whole picture: a log that held it, or
        // just its beginning or its end, would show one of them.
        if (!attachment.isEmpty()) {
            EXPECT_FALSE(all.contains(attachment.left(32))) << "screenshot in the log";
            EXPECT_FALSE(all.contains(attachment.right(32))) << "screenshot in the log";
        }
    }

    const QString kSection = QStringLiteral("meeting-7");
    CourseSessionRig rig;
    // Built from the rig's course id, so it has to be declared after the rig.
    testcloud::TestCloudMeeting meetings{rig.courseId.toStdString()};
    clsScreenShotQueue queue;
    QObject session;
    // Starts as connected, so most tests go straight on to their requests.
    std::atomic_int state{1};
    std::unique_ptr<clsPollingQuestionThread> thread; // goes first: its workers use the above

private:
    // Has a value from the start because TearDown writes it back even when SetUp failed before
    // saving the real one.
    bool m_savedStdzn = true;
};

TEST_F(QuestionWorkerCloudTest, FirstPollQuestionCreatesActivityThenQuestionWithItsScreenshot)
{
    // The picture must be in the queue before the worker starts, since a worker that finds none
    // fails without a request.
    enqueueScreenshot();
    clsPollingQuestionWorker *worker = makeWorker(1);
    auto gone = std::make_shared<std::atomic_bool>(false);
    QObject::connect(worker, &QObject::destroyed, [gone] { gone->store(true); });
    QSignalSpy created(thread.get(), &clsPollingQuestionThread::on_questionCreated);
    QString createdQuestionId;
    QString createdActivityId;
    // The ids are copied during the signal, because the record belongs to the worker and is
    // deleted along with it.
    QObject::connect(thread.get(), &clsPollingQuestionThread::on_questionCreated,
                     [&](clsQuestionV8 *question, QString) {
                         createdQuestionId = question->m_questionId;
                         createdActivityId = question->m_activityId;
                     });
    LogCapture log;
    thread->startWorker(worker);
    ASSERT_TRUE(waitUntil([&] { return created.count() == 1; }));

    // The poll activity, in the course, with the instructor's token.
    const auto activities = rig.cloud.requests("POST", TestCloudActivities::CREATE_ACTIVITY_STDZN_POST);
    ASSERT_EQ(activities.size(), 1u);
    const TestCloudRequest &activity = activities.front();
    EXPECT_EQ(q(activity.target), QStringLiteral("/v2/courses/%1/activities").arg(rig.courseId));
    EXPECT_EQ(q(activity.header("Authorization")), QStringLiteral("Bearer ") + rig.bearerToken);
    EXPECT_TRUE(activity.hasHeader("Date"));
    EXPECT_EQ(activity.replyStatus, 200);
    // The time stamp differs on each run, so it is taken out and checked by its form: UTC with
    // milliseconds and a closing Z. What remains is compared as a whole, so an extra or a missing
    // key fails as well.
    QJsonObject activityBody = bodyObject(activity);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z$"))
                    .match(activityBody.take(QStringLiteral("started")).toString())
                    .hasMatch());
    EXPECT_EQ(activityBody, (QJsonObject{{"courseId", rig.courseId},
                                         {"activityType", "POLL"},
                                         {"meetingId", kSection},
                                         {"answerPoints", 1.0},
                                         {"correctAnswerPoints", 2.0}}));
    EXPECT_FALSE(q(activity.body).contains(QLatin1Char('\n'))); // compact

    // The question, in the activity the cloud returned, with the JPEG.
    ASSERT_EQ(rig.activities.activityIds().size(), 1u);
    const QString activityId = q(rig.activities.activityIds().front());
    const auto questions = rig.cloud.requests("POST", TestCloudActivities::CREATE_QUESTION_POST);
    ASSERT_EQ(questions.size(), 1u);
    const TestCloudRequest &question = questions.front();
    // The path holds the id from the cloud's reply to the first request, so the question could not
    // have been sent before the activity was answered.
    EXPECT_EQ(q(question.target), QStringLiteral("/v2/activities/%1/questions").arg(activityId));
    EXPECT_EQ(q(question.header("Authorization")), QStringLiteral("Bearer ") + rig.bearerToken);
    EXPECT_EQ(question.replyStatus, 200);
    QJsonObject questionBody = bodyObject(question);
    const QString attachment = questionBody.take(QStringLiteral("attachment")).toString();
    // With this option a bad character makes the decoding return nothing. By default such
    // characters are skipped, and a damaged attachment could pass.
    const QByteArray jpeg = QByteArray::fromBase64(attachment.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    EXPECT_TRUE(isJpeg(jpeg));
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(jpeg, "JPG"));
    // The size of the picture that was queued: the screenshot is sent unscaled.
    EXPECT_EQ(decoded.size(), QSize(64, 48));
    questionBody.remove(QStringLiteral("started"));
    // Checked as a whole once the attachment and the time stamp are out. The activity id is not
    // repeated in this body; it stands in the path.
    EXPECT_EQ(questionBody, (QJsonObject{{"answerType", "SINGLE_ANSWER"},
                                         {"enableGroups", false},
                                         {"anonymous", true},
                                         {"enableConfidenceRating", true},
                                         {"graded", false}}));
    const auto stored = rig.activities.question(rig.activities.questionIds().front());
    ASSERT_TRUE(stored.has_value());
    // The cloud took the picture from the question's own body, so no separate upload was needed.
    EXPECT_TRUE(stored->imageReceived);

    // The relay: the record with the cloud's ids, and the screenshot's id.
    EXPECT_EQ(created.at(0).at(1).toString(), QStringLiteral("img-1"));
    EXPECT_EQ(createdQuestionId, q(stored->questionId));
    EXPECT_EQ(createdActivityId, activityId);
    EXPECT_TRUE(dialogCommands().isEmpty());

    // The worker's task is over: it is deleted.
    EXPECT_TRUE(waitUntil([&] { return gone->load(); }));
    EXPECT_EQ(thread->workerCount(), 0);

    // The base64 text taken from the request is what the log is searched for.
    expectCleanLog(log, attachment);
    EXPECT_TRUE(log.anyContains(QStringLiteral("Attempting question create in thread")));
    EXPECT_TRUE(log.anyContains(QStringLiteral("questionBodyWithoutImage=")));
}

// The page hands the main window a new token after the question's task was
// made (the instructor's session was renewed): the task's requests carry the
// token published last, not the one of the moment it was made.
TEST_F(QuestionWorkerCloudTest, ATokenRotatedAfterTheTaskWasMadeIsTheOneSent)
{
    enqueueScreenshot();
    clsPollingQuestionWorker *worker = makeWorker(1);
    // A second token for the same instructor. The check after it matters: were the two equal, the
    // test could not tell which one was sent.
    const QString rotated = q(rig.cloud.auth().issueBearerToken(rig.cloud.auth().instructor().userId));
    ASSERT_NE(rotated, rig.bearerToken);
    // Published after the worker was made and before it starts, so a token copied when the worker
    // was built would show up as the old one.
    ASSERT_TRUE(clsWebLoginAccessToken::publish(rotated));
    QSignalSpy created(thread.get(), &clsPollingQuestionThread::on_questionCreated);
    thread->startWorker(worker);
    ASSERT_TRUE(waitUntil([&] { return created.count() == 1; }));

    // Both steps of the task are checked, since each request sets its own header.
    for (const char *route :
         {TestCloudActivities::CREATE_ACTIVITY_STDZN_POST, TestCloudActivities::CREATE_QUESTION_POST}) {
        const auto sent = rig.cloud.requests("POST", route);
        ASSERT_EQ(sent.size(), 1u) << route;
        EXPECT_EQ(sent.front().header("Authorization"), "Bearer " + rotated.toStdString()) << route;
    }
}

TEST_F(QuestionWorkerCloudTest, ServerErrorOffersRetryThatSendsTheSameBytesAgain)
{
    const QString activityId = q(existingPollActivity());
    enqueueScreenshot();
    // The fault is used up by the first matching request, so the retry gets the cloud's normal
    // answer.
    rig.cloud.queueFault("POST", TestCloudActivities::CREATE_QUESTION_POST, TestCloudFault::withStatus(500));
    clsPollingQuestionWorker *worker = makeWorker(2, activityId);
    QSignalSpy created(thread.get(), &clsPollingQuestionThread::on_questionCreated);
    LogCapture log;
    thread->startWorker(worker);

    ASSERT_TRUE(waitForCommands(1));
    EXPECT_EQ(dialogCommands().at(0).contains(QStringLiteral("\"title\":\"Create question failed\"")), true);
    EXPECT_TRUE(log.has("Create question FAILED: InternalServerError"));
    EXPECT_EQ(created.count(), 0);
    EXPECT_EQ(rig.activities.activityCreations(), 0); // question 2 goes to the known activity

    // Despite its name this is the retry: the worker closes the error and repeats the failed step.
    // handleWaitErrorCancelled is the other button.
    press(worker, "handleWaitErrorHide");
    ASSERT_TRUE(waitUntil([&] { return created.count() == 1; }));
    const auto questions = rig.cloud.requests("POST", TestCloudActivities::CREATE_QUESTION_POST);
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions.at(0).replyStatus, 500);
    EXPECT_EQ(questions.at(1).replyStatus, 200);
    EXPECT_EQ(questions.at(0).target, questions.at(1).target);
    // The retry sends the stored body. Building it again would change the time stamp, and would
    // need the screenshot that had already been taken from the queue.
    EXPECT_EQ(questions.at(0).body, questions.at(1).body); // byte for byte, time stamp included
    EXPECT_EQ(q(questions.at(1).target), QStringLiteral("/v2/activities/%1/questions").arg(activityId));
    // Two requests but one question: the one answered with 500 made nothing.
    EXPECT_EQ(rig.activities.questionCreations(), 1);
    // Still the one command that opened the dialog; a retry that succeeds adds none.
    EXPECT_EQ(dialogCommands().size(), 1);
    expectCleanLog(log, bodyObject(questions.at(0)).value(QStringLiteral("attachment")).toString());
}

TEST_F(QuestionWorkerCloudTest, FailedActivityOfAFirstQuestionIsRetriedAsActivity)
{
    // A poll activity id handed over with question 1 does not turn the retry
    // of the new activity into a question request.
    const QString oldActivity = q(existingPollActivity());
    enqueueScreenshot();
    rig.cloud.queueFault("POST", TestCloudActivities::CREATE_ACTIVITY_STDZN_POST, TestCloudFault::withStatus(503));
    // Question 1 starts a new activity even though it is given the id of an old one. The retry
    // must follow the step that failed and not the mere presence of an id.
    clsPollingQuestionWorker *worker = makeWorker(1, oldActivity);
    QSignalSpy created(thread.get(), &clsPollingQuestionThread::on_questionCreated);
    thread->startWorker(worker);
    ASSERT_TRUE(waitForCommands(1));
    // With the activity refused there is nothing to hold a question, so none may have been sent.
    EXPECT_TRUE(rig.cloud.requests("POST", TestCloudActivities::CREATE_QUESTION_POST).empty());

    press(worker, "handleWaitErrorHide");
    ASSERT_TRUE(waitUntil([&] { return created.count() == 1; }));
    const auto activities = rig.cloud.requests("POST", TestCloudActivities::CREATE_ACTIVITY_STDZN_POST);
    ASSERT_EQ(activities.size(), 2u);
    EXPECT_EQ(activities.at(0).body, activities.at(1).body);
    const auto questions = rig.cloud.requests("POST", TestCloudActivities::CREATE_QUESTION_POST);
    ASSERT_EQ(questions.size(), 1u);
    // The question must go to the activity that the retry made, not to the one handed over.
    EXPECT_NE(q(questions.front().target), QStringLiteral("/v2/activities/%1/questions").arg(oldActivity));
    // The refused request made nothing, and the old activity was put into the store without a
    // request, which leaves one.
    EXPECT_EQ(rig.activities.activityCreations(), 1);
}

// The cloud made the question but its answer stalls: the request is
// aborted once its late answer is no longer awaited, and the question it
// made is found and taken at the time-out, so
// nothing is sent again and no second question is made.
TEST_F(QuestionWorkerCloudTest, ATimedOutQuestionIsAbortedAndTheQuestionItMadeIsTaken)
{
    const QString activityId = q(existingPollActivity());
    enqueueScreenshot();
    // The cloud carries out the request but never completes its reply, so the worker cannot know
    // from the answer whether a question was made.
    rig.cloud.queueFault("POST", TestCloudActivities::CREATE_QUESTION_POST, TestCloudFault::stalledBody());
    clsPollingQuestionWorker *worker = makeWorker(2, activityId);
    // Two waits of 300 ms follow each other: one until the time-out and one for a late answer. The
    // other limits keep their 6000 ms, as the look-up afterwards must have time to succeed.
    worker->setQuestionCreateTimeoutMs(kShortTimeoutMs);
    // The stalled request is awaited for a late answer, then given up.
    worker->setLateCreationWaitMs(kShortTimeoutMs);
    QSignalSpy created(thread.get(), &clsPollingQuestionThread::on_questionCreated);
    QString takenId;
    QObject::connect(thread.get(), &clsPollingQuestionThread::on_questionCreated,
                     [&](clsQuestionV8 *question, QString) { takenId = question->m_questionId; });
    // Taken before the worker starts, to have a number to return to once the stalled request is
    // aborted.
    const std::size_t idleConnections = rig.cloud.openConnections();
    LogCapture log;
    thread->startWorker(worker);

    ASSERT_TRUE(rig.cloud.waitForRequest("POST", TestCloudActivities::CREATE_QUESTION_POST).has_value());
    ASSERT_TRUE(waitUntil([&] { return created.count() == 1; }));
    EXPECT_TRUE(log.has("Create question FAILED: timed out"));
    // The cloud sees the stalled request's connection go.
    ASSERT_TRUE(waitUntil([&] { return rig.cloud.openConnections() <= idleConnections; }))
        << "open: " << rig.cloud.openConnections() << " idle before: " << idleConnections;
    EXPECT_EQ(rig.cloud.requests("POST", TestCloudActivities::CREATE_QUESTION_POST).size(), 1u);
    // The store holds one question and the relay gave that very id, so the poll runs on the
    // question that the lost answer was about.
    const std::vector<std::string> made = rig.activities.questionIds(s(activityId));
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(s(takenId), made.front());
    EXPECT_TRUE(dialogCommands().isEmpty()) << "a dialog asked about a question the cloud had made";
}

// The question's creation reaches the cloud only after the worker's time-out
// (a slow link): the look-up finds nothing, Retry makes the question, and
// then the first creation lands. What it made is ended as its answer comes,
// so the one question open is the one the poll runs on; an end the cloud
// does not take at first is tried again, also once the worker has gone.
TEST_F(QuestionWorkerCloudTest, ACreationLandingAfterItsTimeOutAndARetryIsEndedAsItAnswers)
{
    struct Case
    {
        const char *name;
        int endsRefused;
    };
    // An end refused twice must come a third time, so the cases expect 0 + 1 = 1 and 2 + 1 = 3 end
    // requests.
    for (const Case &c : {Case{"its end taken", 0}, Case{"its end refused twice, then taken", 2}}) {
        SCOPED_TRACE(c.name);
        // The cloud is shared by both rounds. Clearing its requests lets the count of ends start
        // at zero, and a new activity gives the round an empty list of questions.
        rig.cloud.clearRequests();
        const QString activityId = q(existingPollActivity());
        enqueueScreenshot();
        // The creation lands after 15 times 300 ms, which is 4500 ms. The worker gives up after
        // 300 ms, leaving about 4200 ms in which to look for the question, ask the user and retry
        // before the first one arrives.
        rig.cloud.queueFault("POST", TestCloudActivities::CREATE_QUESTION_POST,
                             TestCloudFault::arrivesLate(std::chrono::milliseconds(kShortTimeoutMs * 15)));
        for (int i = 0; i < c.endsRefused; ++i)
            rig.cloud.queueFault("POST", TestCloudActivities::END_QUESTION_POST, TestCloudFault::withStatus(503, "{}"));
        clsPollingQuestionWorker *worker = makeWorker(2, activityId);
        worker->setQuestionCreateTimeoutMs(kShortTimeoutMs);
        QSignalSpy created(thread.get(), &clsPollingQuestionThread::on_questionCreated);
        QString takenId;
        const QMetaObject::Connection taking =
            QObject::connect(thread.get(), &clsPollingQuestionThread::on_questionCreated,
                             [&](clsQuestionV8 *question, QString) { takenId = question->m_questionId; });
        // Dialog commands add up over the rounds, so this is both the base for the wait and the
        // index of the new command.
        const qsizetype commandsBefore = dialogCommands().size();
        thread->startWorker(worker);

        ASSERT_TRUE(waitForCommands(int(commandsBefore) + 1));
        EXPECT_TRUE(
            dialogCommands().at(int(commandsBefore)).contains(QStringLiteral("\"title\":\"Create question failed\"")));
        // If the late question were already there, the look-up could have taken it and nothing
        // would be left to end. This check keeps the test from passing for the wrong reason.
        ASSERT_TRUE(rig.activities.questionIds(s(activityId)).empty())
            << "the first creation landed before its look-up";
        press(worker, "handleWaitErrorHide");
        ASSERT_TRUE(waitUntil([&] { return created.count() == 1; })) << "Retry made no question";

        std::vector<std::string> made;
        // Both questions have to exist before the late one can be picked out: the one made by the
        // retry and the one made by the first request.
        ASSERT_TRUE(waitUntil([&] {
            made = rig.activities.questionIds(s(activityId));
            return made.size() == 2;
        })) << "the first creation never landed";
        // The order of the list is not relied on: whichever id the poll did not take is the late
        // one.
        const std::string late = made.front() == s(takenId) ? made.back() : made.front();
        ASSERT_NE(late, s(takenId));
        // Given 15 seconds because a refused end is repeated after a pause, and the worker itself
        // may be gone by then.
        EXPECT_TRUE(waitUntil([&] { return rig.activities.question(late)->ended; }, 15000))
            << "the question the late creation made stays open; its ends: "
            << rig.cloud.requests("POST", TestCloudActivities::END_QUESTION_POST).size();
        EXPECT_EQ(rig.cloud.requests("POST", TestCloudActivities::END_QUESTION_POST).size(),
                  std::size_t(c.endsRefused + 1));
        // Ending the wrong question would close the one the class is answering.
        EXPECT_FALSE(rig.activities.question(s(takenId))->ended) << "the poll's own question was ended";
        EXPECT_EQ(created.count(), 1);
        // The handler writes to takenId, which belongs to this round, while the thread goes on
        // into the next.
        QObject::disconnect(taking);
    }
}

TEST_F(QuestionWorkerCloudTest, ReplyWithoutActivityIdIsAFailedStep)
{
    enqueueScreenshot();
    // The status is 200, but the reply lacks the activityId that the next request needs. Success
    // must be judged by the id and not by the status alone.
    rig.cloud.queueReply("POST", TestCloudActivities::CREATE_ACTIVITY_STDZN_POST,
                         TestCloudReply::json(200, R"({"activityType":"POLL"})"));
    clsPollingQuestionWorker *worker = makeWorker(1);
    QSignalSpy created(thread.get(), &clsPollingQuestionThread::on_questionCreated);
    LogCapture log;
    thread->startWorker(worker);

    ASSERT_TRUE(waitForCommands(1));
    EXPECT_TRUE(dialogCommands().at(0).contains(QStringLiteral("\"title\":\"Create question failed\"")));
    EXPECT_TRUE(rig.cloud.requests("POST", TestCloudActivities::CREATE_QUESTION_POST).empty());
    EXPECT_EQ(created.count(), 0);

    press(worker, "handleWaitErrorHide");
    ASSERT_TRUE(waitUntil([&] { return created.count() == 1; }));
    const auto activities = rig.cloud.requests("POST", TestCloudActivities::CREATE_ACTIVITY_STDZN_POST);
    ASSERT_EQ(activities.size(), 2u);
    // As after a server error, the retry repeats the stored request.
    EXPECT_EQ(activities.at(0).body, activities.at(1).body);
}

TEST_F(QuestionWorkerCloudTest, ReplyWithoutQuestionIdIsAFailedStepTheUserCanCancel)
{
    const QString activityId = q(existingPollActivity());
    enqueueScreenshot();
    // The reply does hold an activityId inside the question, so the test also shows that this is
    // not taken for the question's own id.
    rig.cloud.queueReply("POST", TestCloudActivities::CREATE_QUESTION_POST,
                         TestCloudReply::json(200, R"({"question":{"activityId":"x"}})"));
    clsPollingQuestionWorker *worker = makeWorker(2, activityId);
    auto gone = std::make_shared<std::atomic_bool>(false);
    QObject::connect(worker, &QObject::destroyed, [gone] { gone->store(true); });
    QSignalSpy created(thread.get(), &clsPollingQuestionThread::on_questionCreated);
    QSignalSpy status(thread.get(), &clsPollingQuestionThread::on_taskStatus);
    LogCapture log;
    thread->startWorker(worker);

    ASSERT_TRUE(waitForCommands(1));
    // The step fails in its own way here, with a note that the id is missing.
    EXPECT_TRUE(log.anyContains(QStringLiteral("no question id yet:")));
    EXPECT_EQ(created.count(), 0);

    // Cancelling ends the task: the failed status is relayed, the dialog is told to hide, and the
    // worker is deleted. Neither a question nor a second request may follow.
    press(worker, "handleWaitErrorCancelled");
    ASSERT_TRUE(waitUntil([&] { return status.count() == 1; }));
    EXPECT_EQ(status.at(0).at(1).toInt(), clsPollingQuestionWorker::WORKER_STATUS_FAILED);
    ASSERT_TRUE(waitForCommands(2));
    EXPECT_EQ(dialogCommands().at(1), QStringLiteral("{\"cmd\":\"hide\"}"));
    EXPECT_TRUE(waitUntil([&] { return gone->load(); }));
    EXPECT_EQ(created.count(), 0);
    EXPECT_EQ(rig.cloud.requests("POST", TestCloudActivities::CREATE_QUESTION_POST).size(), 1u);
}

TEST_F(QuestionWorkerCloudTest, EmptyScreenshotQueueFailsWithoutAnyRequest)
{
    const QString activityId = q(existingPollActivity());
    clsPollingQuestionWorker *worker = makeWorker(2, activityId);
    QSignalSpy status(thread.get(), &clsPollingQuestionThread::on_taskStatus);
    // Counted over all routes, so a look-up or a listing would be noticed as well as a creation.
    const std::size_t before = rig.cloud.requestCount();
    thread->startWorker(worker);
    ASSERT_TRUE(waitUntil([&] { return status.count() == 1; }));
    EXPECT_EQ(status.at(0).at(1).toInt(), clsPollingQuestionWorker::WORKER_STATUS_FAILED);
    EXPECT_EQ(rig.cloud.requestCount(), before);
    // A retry could not bring the picture back, so the user is not asked.
    EXPECT_TRUE(dialogCommands().isEmpty());
}

// The toolbar deletes its queue as its class ends, just as a worker starts
// on its own thread: the worker finds no picture and fails, without a
// request, and never reads the queue that went.
TEST_F(QuestionWorkerCloudTest, AQueueDeletedAsItsWorkerStartsEndsTheTaskWithoutAPicture)
{
    const QString activityId = q(existingPollActivity());
    clsPollingQuestionWorker *worker = makeWorker(2, activityId);
    // A queue of its own, so that the test can delete it early. It does hold a picture, so the
    // failure comes from the queue's deletion and not from its being empty.
    auto toolbarQueue = std::make_unique<clsScreenShotQueue>();
    enqueueScreenshotInto(*toolbarQueue);
    // Replaces the fixture's queue that configure has set, which must happen before the worker
    // starts.
    worker->setScreenShotQueue(toolbarQueue.get());
    QSignalSpy status(thread.get(), &clsPollingQuestionThread::on_taskStatus);
    const std::size_t before = rig.cloud.requestCount();
    thread->startWorker(worker);
    // Runs on this thread while the worker is starting on the other one. The queue's destructor
    // and the worker's access to it therefore have to be coordinated.
    toolbarQueue.reset();
    ASSERT_TRUE(waitUntil([&] { return status.count() == 1; }));
    EXPECT_EQ(status.at(0).at(1).toInt(), clsPollingQuestionWorker::WORKER_STATUS_FAILED);
    EXPECT_EQ(rig.cloud.requestCount(), before);
}

TEST_F(QuestionWorkerCloudTest, GroupQuestionGoesToTheStandardisedRouteWhateverTheVariant)
{
    // Switches off what SetUp switched on, so the activity takes the older route. TearDown
    // restores the value.
    globalStdznApiReady = false;
    enqueueScreenshot();
    clsPollingQuestionWorker *worker = makeWorker(1);
    // The group type alone sends the question by the standardised route, so a single task uses
    // both kinds of request: the activity without the token and the question with it.
    worker->setQuestionType(clsQuestionTypes::POLL_QUESTION_GROUP_MC);
    QSignalSpy created(thread.get(), &clsPollingQuestionThread::on_questionCreated);
    thread->startWorker(worker);
    ASSERT_TRUE(waitUntil([&] { return created.count() == 1; }));

    // The older variant's activity: signed, no token, the class section by its own name.
    const auto activities = rig.cloud.requests("POST", TestCloudActivities::CREATE_ACTIVITY_POST);
    ASSERT_EQ(activities.size(), 1u);
    EXPECT_EQ(activities.front().target, "/v2/activities");
    EXPECT_FALSE(q(activities.front().header("Authorization")).startsWith(QStringLiteral("Bearer ")));
    EXPECT_EQ(bodyObject(activities.front()).value(QStringLiteral("classSectionId")).toString(), kSection);

    const auto questions = rig.cloud.requests("POST", TestCloudActivities::CREATE_QUESTION_POST);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(q(questions.front().header("Authorization")), QStringLiteral("Bearer ") + rig.bearerToken);
    const QJsonObject body = bodyObject(questions.front());
    // A group question sets enableGroups and repeats the activity id in its body, unlike the plain
    // question, whose body has false and no id.
    EXPECT_TRUE(body.value(QStringLiteral("enableGroups")).toBool());
    EXPECT_EQ(body.value(QStringLiteral("activityId")).toString(), q(rig.activities.activityIds().front()));
}

TEST_F(QuestionWorkerCloudTest, IdsFromRepliesArePercentEncodedInThePath)
{
    enqueueScreenshot();
    // The id holds characters that mean something in a URL. Put in as it is, "../" would step out
    // of the path and "?" would start a query.
    rig.cloud.queueReply("POST", TestCloudActivities::CREATE_ACTIVITY_STDZN_POST,
                         TestCloudReply::json(200, R"({"activityId":"../x y?z"})"));
    clsPollingQuestionWorker *worker = makeWorker(1);
    thread->startWorker(worker);
    // Waits by the start of the path, since the id in it makes the full path unusual; rfind with
    // position 0 tests for a prefix. The task is not followed to its end, and TearDown deletes the
    // worker.
    const auto question = rig.cloud.waitForRequest(
        [](const TestCloudRequest &r) { return r.method == "POST" && r.path.rfind("/v2/activities/", 0) == 0; });
    ASSERT_TRUE(question.has_value());
    // The slash becomes %2F, the space %20 and the question mark %3F. The dots stay, as they are
    // harmless within a single segment.
    EXPECT_EQ(question->target, "/v2/activities/..%2Fx%20y%3Fz/questions");
}

TEST_F(QuestionWorkerCloudTest, SeparateImageUploadPutsTheJpegAndCompletesTheTask)
{
    const QString activityId = q(existingPollActivity());
    // Stored directly like the activity, so the upload is the first request that changes anything.
    TestCloudActivities::Question existing;
    existing.activityId = activityId.toStdString();
    const QString questionId = q(rig.activities.addQuestion(existing));
    enqueueScreenshot();
    auto *worker = new UploadingWorker;
    worker->questionId = questionId;
    // Question 1 without an activity id leads to the creation step, which UploadingWorker replaces
    // by the upload.
    configure(worker, 1);
    QSignalSpy completed(thread.get(), &clsPollingQuestionThread::on_taskCompleted);
    LogCapture log;
    thread->startWorker(worker);
    ASSERT_TRUE(waitUntil([&] { return completed.count() == 1; }));

    const auto uploads = rig.cloud.requests("PUT", TestCloudActivities::ATTACHMENT_PUT);
    ASSERT_EQ(uploads.size(), 1u);
    const TestCloudRequest &upload = uploads.front();
    // The picture's id is in the path and the question's id in the query; the second shows that
    // the id set by the override was used.
    EXPECT_EQ(q(upload.target), QStringLiteral("/pelvar/v1/attachment/img-1?questionId=%1").arg(questionId));
    EXPECT_EQ(upload.header("Content-Type"), "image/jpeg");
    EXPECT_EQ(upload.header("Content-Transfer-Encoding"), "binary");
    // The body is the JPEG itself, not base64 inside JSON as in the question's request.
    EXPECT_TRUE(isJpeg(QByteArray::fromStdString(upload.body)));
    EXPECT_EQ(upload.replyStatus, 200);
    EXPECT_EQ(rig.activities.imageUploads(), 1);
    EXPECT_TRUE(log.has("Adding: cte binary"));
    // The upload never was base64, so the text is formed here just to search the log for it.
    expectCleanLog(log, QString::fromLatin1(QByteArray::fromStdString(upload.body).toBase64()));
}

TEST_F(QuestionWorkerCloudTest, StalledImageUploadTimesOutToItsFailureDialog)
{
    const QString activityId = q(existingPollActivity());
    TestCloudActivities::Question existing;
    existing.activityId = activityId.toStdString();
    const QString questionId = q(rig.activities.addQuestion(existing));
    enqueueScreenshot();
    rig.cloud.queueFault("PUT", TestCloudActivities::ATTACHMENT_PUT, TestCloudFault::stalledBody());
    auto *worker = new UploadingWorker;
    worker->questionId = questionId;
    configure(worker, 1);
    // Only this limit is shortened, after configure has set the long ones, so no earlier step can
    // be the one that times out.
    worker->setImageUploadTimeoutMs(kShortTimeoutMs);
    QSignalSpy completed(thread.get(), &clsPollingQuestionThread::on_taskCompleted);
    const std::size_t idleConnections = rig.cloud.openConnections();
    LogCapture log;
    thread->startWorker(worker);

    ASSERT_TRUE(waitForCommands(1));
    EXPECT_TRUE(dialogCommands().at(0).contains(QStringLiteral("\"title\":\"Upload image failed\"")));
    EXPECT_TRUE(log.has("Image upload FAILED: timed out"));
    // The timed-out upload must let go of its connection before the retry, which will need one of
    // its own.
    ASSERT_TRUE(waitUntil([&] { return rig.cloud.openConnections() <= idleConnections; }));
    // A time-out is not a completion; the task waits for the user.
    EXPECT_EQ(completed.count(), 0);

    press(worker, "handleWaitErrorHide");
    ASSERT_TRUE(waitUntil([&] { return completed.count() == 1; }));
    const auto uploads = rig.cloud.requests("PUT", TestCloudActivities::ATTACHMENT_PUT);
    ASSERT_EQ(uploads.size(), 2u);
    // The picture was kept for the retry, byte for byte, although it had left the queue.
    EXPECT_EQ(uploads.at(0).body, uploads.at(1).body);
    EXPECT_EQ(uploads.at(1).replyStatus, 200);
}

// The main window retires its toolbars (at a course's end, at quitting) while
// a question task, waiting for the class session's connection on its own
// thread, hands its "Timeout waiting for connection" dialog to the toolbar:
// the retirement waits until the toolbar is done with the command, so the
// toolbar can go right after; a task asking later finds none and fails.
TEST_F(QuestionWorkerCloudTest, AToolbarIsRetiredOnlyOnceTheWaitDialogHandedToItIsDone)
{
    constexpr int kHoldMs = 1000;
    state = 0; // the class session never connects
    // The toolbar is swapped while a Closed object exists. Making that object has to wait for a
    // command in progress, which is what the test measures.
    const auto setActive = [&](IToolbarEventSink *toolbar) {
        const clsToolbarSinkGate::Closed closed;
        rig.mainWindow.toolbar = toolbar;
    };
    RecordingToolbarSink toolbar;
    setActive(&toolbar);
    // Atomic because the hook runs on the worker's thread while the test reads and sets them on
    // this one.
    std::atomic<bool> inCommand{false};
    std::atomic<bool> retired{false};
    std::atomic<bool> retiredDuringCommand{false};
    std::atomic<bool> commandDone{false};
    // The toolbar takes its time over the command, as a busy GUI thread would.
    toolbar.setHook(QStringLiteral("handleRetryDialog"), [&](const RecordingToolbarSink::Call &) {
        inCommand = true;
        QElapsedTimer held;
        held.start();
        while (!retired && held.elapsed() < kHoldMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        retiredDuringCommand = retired.load();
        commandDone = true;
    });
    clsPollingQuestionWorker *worker = makeWorker(1);
    // With a pause of 1 ms between its looks at the state, the wait for a connection runs out
    // quickly.
    worker->setWaitForConnectionIntervalMs(1);
    thread->startWorker(worker);

    ASSERT_TRUE(waitUntil([&] { return inCommand.load(); })) << "no dialog was asked for";
    // Called while the hook is still holding the command. It should return after the hook is done,
    // and only then is retired set.
    setActive(nullptr);
    retired = true;
    ASSERT_TRUE(waitUntil([&] { return commandDone.load(); }));
    EXPECT_FALSE(retiredDuringCommand.load()) << "the toolbar was retired while it carried out a command";
    // value() gives an empty default for a missing entry, so a call that never came fails the
    // check and does not crash the test.
    EXPECT_TRUE(toolbar.callsTo(QStringLiteral("handleRetryDialog"))
                    .value(0)
                    .args.value(1)
                    .toString()
                    .contains(QStringLiteral("\"title\":\"Timeout waiting for connection\"")));

    // With no toolbar left, a task that must ask the user ends as failed.
    std::atomic<int> failed{0};
    // The connection is tied to this object. It is destroyed before the counter it guards, so a
    // status relayed after the test body cannot touch a variable that is gone.
    QObject receiver;
    QObject::connect(thread.get(), &clsPollingQuestionThread::on_taskStatus, &receiver,
                     [&](clsPollingQuestionWorker *, int status) {
                         if (status == clsPollingQuestionWorker::WORKER_STATUS_FAILED)
                             ++failed;
                     });
    clsPollingQuestionWorker *later = makeWorker(2);
    later->setWaitForConnectionIntervalMs(1);
    thread->startWorker(later);
    EXPECT_TRUE(waitUntil([&] { return failed.load() == 1; }));
    // Still the first task's call: the later one must not reach a toolbar that has been retired.
    EXPECT_EQ(toolbar.callCount(QStringLiteral("handleRetryDialog")), 1);
}

} // namespace

// The class's activities are listed before its poll activity is made, so that
// a lost answer's look-up can tell the one made from any other. When they
// cannot be listed nothing is sent: the create-failed dialog asks, and its
// retry lists them again and makes the activity once.
TEST_F(QuestionWorkerCloudTest, AFailedListingBeforeTheActivityIsMadeSendsNothingUntilRetry)
{
    enqueueScreenshot();
    // Fails the listing and not the creation, which tells this case from the one where the
    // activity itself is refused, though the user sees the same dialog.
    rig.cloud.queueFault("GET", testcloud::TestCloudMeeting::CLASS_SECTIONS_GET, TestCloudFault::withStatus(503));
    clsPollingQuestionWorker *worker = makeWorker(1);
    QSignalSpy created(thread.get(), &clsPollingQuestionThread::on_questionCreated);
    thread->startWorker(worker);

    ASSERT_TRUE(waitForCommands(1));
    EXPECT_TRUE(dialogCommands().at(0).contains(QStringLiteral("\"title\":\"Create question failed\"")));
    // Creating without the list would leave no way to recognise the new activity if its answer
    // were lost.
    EXPECT_TRUE(rig.cloud.requests("POST", TestCloudActivities::CREATE_ACTIVITY_STDZN_POST).empty());

    press(worker, "handleWaitErrorHide");
    ASSERT_TRUE(waitUntil([&] { return created.count() == 1; }));
    const auto listed = rig.cloud.requests("GET", testcloud::TestCloudMeeting::CLASS_SECTIONS_GET);
    // One listing that failed and one by the retry: the retry goes back to the listing and does
    // not skip to the creation.
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed.at(0).replyStatus, 503);
    EXPECT_EQ(listed.at(1).replyStatus, 200);
    EXPECT_EQ(rig.cloud.requests("POST", TestCloudActivities::CREATE_ACTIVITY_STDZN_POST).size(), 1u);
    EXPECT_EQ(rig.activities.activityCreations(), 1);
    // The retry went through, so the dialog was asked for once.
    EXPECT_EQ(dialogCommands().size(), 1);
}
