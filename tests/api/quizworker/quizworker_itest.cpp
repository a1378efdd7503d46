// The quiz start worker on the question executor thread against the loopback
// cloud: the exact requests of a quick start (both API forms) and of a
// pre-authored start, the values the thread announces with on_quizStarted,
// and the failure paths: error statuses, error documents, time-outs with a
// late reply, the user's retry and cancel, a REST core that is not signed in,
// missing inputs, a failed connection and the wait dialog.

#include "api/clsPollingQuestionThread.h"
#include "api/clsQuizzingQuestionWorker.h"
#include "api/clsVellConnectionManager.h"
#include "config/globalStdznApi.h"
#include "support/CourseSessionRig.h"
#include "support/LogCapture.h"
#include "support/QtText.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudActivities.h"
#include "util/clsScreenShotQueue.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

// GoogleTest picks this up by argument-dependent lookup, so it has to sit in the global namespace
// next to QString and not in the anonymous one below. Without it a failed comparison would print
// the string as a container of characters instead of readable text.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using testcloud::TestCloudActivities;
using testcloud::TestCloudAuth;
using testcloud::TestCloudFault;
using testcloud::TestCloudReply;
using testcloud::TestCloudRequest;
using VCM = clsVellConnectionManager;

// After a step that must lead nowhere, this long is given to anything that
// would wrongly follow it.
constexpr int kSettleMs = 400;

// The same route constants serve two purposes: they select the route for which a reply or fault is
// scripted, and they filter the recorded requests afterwards. Using one constant for both keeps a
// scripted failure and the count that checks it on the same route.
const char *const kBatchRoute = TestCloudActivities::CREATE_QUESTION_BATCH_POST;
const char *const kQuestionsRoute = TestCloudActivities::QUESTIONS_GET;
const char *const kResultsRoute = TestCloudActivities::QUESTION_RESULTS_GET;

// Given to the cloud as the meeting of the activity and to the worker as its class session, so
// both sides speak of the same class.
const QString kClassSessionId = QStringLiteral("c1a55e55-0000-4000-8000-0000000000c5");

// Compared as text with what the toolbar received, not as parsed JSON. Key order, the spaces after
// the commas and the wording all count, so any change of the worker's message has to be repeated
// here.
const QString kStartQuizFailed = QStringLiteral(
    "{\"cmd\":\"show\", \"title\":\"Start quiz failed\", \"context\":\"Could not start quiz on server\", "
    "\"details\":\"Failed to start quiz. If the network connection has been restored, try again.\"}");
const QString kHide = QStringLiteral("{\"cmd\":\"hide\"}");

// Sent both with status 200 and with status 500. With 200, only the error object in the body tells
// the worker that the start failed.
const char kErrorDocument[] = R"({"error":{"code":"QUIZ_NOT_STARTED","description":"activity is closed"}})";

// Text that is not JSON gives a null document: isArray() is then false and object() is empty. The
// caller's assertions fail and print the body; nothing here has to check for parse errors.
QJsonDocument parsed(const std::string &body)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(body));
}

// What the class session reads from an element of allQuestionsStarted.
QString questionIdOf(const QJsonValue &element)
{
    // Accepts both shapes: {"question":{"questionId":"a"}} and {"questionId":"a"} give "a". An
    // element that is no object, or that has no id, gives an empty string, which then fails the
    // comparison with the cloud's id.
    QJsonObject object = element.toObject();
    if (object.contains(QStringLiteral("question")))
        object = object.value(QStringLiteral("question")).toObject();
    return object.value(QStringLiteral("questionId")).toString();
}

// The inputs of one worker. The defaults describe a complete quick start except for the activity
// id, which each test has to fill in; left empty, the worker fails at once. Tests change just the
// fields they are about.
struct WorkerSetup
{
    // 0 is the quick start, which posts a batch of new questions; 1 is the pre-authored quiz,
    // which reads its questions and then their results.
    int quizType = 0;
    int questionNumber = 1;
    int questionType = 1;
    int numberOfQuestions = 3;
    bool anonymous = false;
    QString classSessionId = kClassSessionId;
    QString activityId;
    bool withConnectionManager = true;
};

// A test sets up an activity in the cloud, builds a worker with makeWorker, hands it over with
// start and then waits on one of the two spies or on the toolbar's record. The worker runs on the
// executor thread, so outcomes are waited for and not read straight after start.
class QuizWorkerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.start()) << rig.lastError();
        // The flag is global to the process and selects the request form: true gives the bare
        // array with a bearer token, false the signed form with wrapped questions. It is saved
        // here so that TearDown can put it back for the next test.
        m_savedStdzn = globalStdznApiReady;
        globalStdznApiReady = true;
        thread = std::make_unique<clsPollingQuestionThread>();
        // Both spies are attached before any worker is started, so even an outcome that comes very
        // quickly is counted.
        started = std::make_unique<QSignalSpy>(thread.get(), &clsPollingQuestionThread::on_quizStarted);
        status = std::make_unique<QSignalSpy>(thread.get(), &clsPollingQuestionThread::on_taskStatus);
    }

    // The order matters. The spies go before the thread object they watch, and the thread goes
    // while the rig, the screenshot queue and the connection state still exist, because its
    // workers hold pointers to them. The global flag is restored last, when no worker is left to
    // read it.
    void TearDown() override
    {
        // The thread object releases the workers still registered with it.
        started.reset();
        status.reset();
        thread.reset();
        globalStdznApiReady = m_savedStdzn;
    }

    // A quiz activity the cloud knows, as the quiz creation (or the author of
    // a pre-authored quiz, with its questions) left it.
    std::string quizActivity(int authoredQuestions = 0)
    {
        // Authored questions are put straight into the cloud's store and do not count as
        // creations, which the pre-authored test relies on. quizActivity(2) leaves "Authored 1"
        // and "Authored 2"; with the default of 0 the loop adds none and the activity starts
        // empty.
        TestCloudActivities::Activity activity;
        activity.activityType = "QUIZ";
        activity.courseId = rig.courseId.toStdString();
        activity.meetingId = kClassSessionId.toStdString();
        activity.name = "Quiz 1";
        activity.standardized = true;
        const std::string activityId = rig.activities.addActivity(activity);
        for (int i = 1; i <= authoredQuestions; ++i) {
            TestCloudActivities::Question question;
            question.activityId = activityId;
            question.name = "Authored " + std::to_string(i);
            rig.activities.addQuestion(question);
        }
        return activityId;
    }

    // Returns a bare pointer that the caller passes on to start, after which the thread object
    // looks after the worker. All inputs are set before that, while no other thread uses the
    // worker yet.
    clsQuizzingQuestionWorker *makeWorker(const WorkerSetup &setup)
    {
        auto *w = new clsQuizzingQuestionWorker();
        // For type 0 the setter is left out, so the quick start tests also show that a worker is a
        // quick start unless told otherwise.
        if (setup.quizType != 0)
            w->setQuizType(setup.quizType);
        w->setQuestionNumber(setup.questionNumber);
        w->setQuestionType(setup.questionType);
        w->setCountdownEnabled(false);
        w->setCountdownSeconds(0);
        w->setAnonymous(setup.anonymous);
        w->setConfidenceRating(false);
        w->setClassSectionId(setup.classSessionId);
        w->setPollActivityId(setup.activityId);
        w->setQuizId(setup.activityId);
        w->setNumberOfQuestions(setup.numberOfQuestions);
        w->setQuizName(QStringLiteral("Quiz 1"));
        // Two different values, so that swapping them on the way to the announcement would be
        // noticed. Both have an exact binary form.
        w->setPointsPerQuestion(2.5);
        w->setPointsForCorrectResp(1.5);
        w->setShareResults(true);
        w->setScreenShotQueue(&screenShots);
        if (setup.withConnectionManager)
            w->setConnectionManager(rig.core.get());
        w->setCourseSession(&courseSession);
        // The worker gets the address of the state, not its value. A test can therefore change the
        // state while the worker waits: 0 keeps it waiting, 1 lets it go on and -1 ends it as
        // failed. The class session id goes in here a second time, beside setClassSectionId.
        w->setConnectionState(&connectionState, setup.classSessionId);
        w->setQuestionCreateTimeoutMs(m_requestTimeoutMs);
        // The connection tests need the worker to reach its wait dialog, and to notice a changed
        // state, well within kWaitMs; hence the short interval.
        w->setWaitForConnectionIntervalMs(5);
        return w;
    }

    // Both the pointer and the plain address are recorded before the hand-over, because a fast
    // worker may be finished and deleted soon after startWorker. A second call replaces them, so
    // pressRetry, pressCancel and dialogCommands refer to the worker started last.
    void start(clsQuizzingQuestionWorker *w)
    {
        worker = w;
        workerAddress = reinterpret_cast<quintptr>(w);
        thread->startWorker(w);
    }

    // The count is the total since the spy was made, not the number of new announcements. A test
    // that starts several workers notes the count first and waits for before + 1. qWaitFor keeps
    // the event loop running, which queued signals need.
    bool waitStarted(int count = 1)
    {
        return QTest::qWaitFor([&] { return started->count() >= count; }, kWaitMs);
    }
    // Returns on the first status of whatever kind, so callers check the value in argument 1
    // themselves. Tests that loop over workers clear the spy first, or the previous worker's
    // status would satisfy the wait.
    bool waitFailed()
    {
        return QTest::qWaitFor([&] { return status->count() >= 1; }, kWaitMs);
    }
    bool waitDialogCommands(int count)
    {
        return rig.toolbar->waitForCalls(QStringLiteral("handleRetryDialog"), count, kWaitMs);
    }
    // Argument 0 of a recorded call is the address of the sending worker, argument 1 the JSON
    // command. Every recorded call is checked against the worker started last, so a test that
    // starts another one clears the toolbar's record before it reads commands again.
    QStringList dialogCommands() const
    {
        QStringList commands;
        for (const RecordingToolbarSink::Call &call : rig.toolbar->callsTo(QStringLiteral("handleRetryDialog"))) {
            EXPECT_EQ(call.args.value(0).value<quintptr>(), workerAddress);
            commands << call.args.value(1).toString();
        }
        return commands;
    }
    // The toolbar's retry dialog buttons reach the worker queued.
    void pressRetry() { QMetaObject::invokeMethod(worker.data(), "handleWaitErrorHide", Qt::QueuedConnection); }
    // Invoked by name and queued, so the handler runs on the thread the worker lives in and not on
    // the test's. The QPointer yields null once the worker is deleted, where a plain pointer would
    // dangle.
    void pressCancel() { QMetaObject::invokeMethod(worker.data(), "handleWaitErrorCancelled", Qt::QueuedConnection); }

    // Keeps the requests whose path begins with the activities prefix; rfind with position 0 can
    // match at the start only. Other traffic recorded by the cloud then does not disturb the exact
    // counts in the tests.
    std::vector<TestCloudRequest> quizRequests() const
    {
        std::vector<TestCloudRequest> seen;
        for (const TestCloudRequest &request : rig.cloud.requests()) {
            if (request.path.rfind("/v2/activities/", 0) == 0)
                seen.push_back(request);
        }
        return seen;
    }

    // The index must exist, so call this after waitStarted has succeeded.
    QList<QVariant> startedArgs(int index = 0) const { return started->at(index); }

    // Members are destroyed in reverse order. The rig, the queue, the session object and the
    // connection state come before the thread and so outlive it, as its workers use them.
    CourseSessionRig rig;
    clsScreenShotQueue screenShots;
    QObject courseSession;
    // Atomic because the test writes it while the worker reads it on the executor thread. It
    // starts at 1, so workers do not wait unless a test sets 0 first.
    std::atomic_int connectionState{1};
    std::unique_ptr<clsPollingQuestionThread> thread;
    std::unique_ptr<QSignalSpy> started;
    std::unique_ptr<QSignalSpy> status;
    // Pressed buttons reach it while it runs; an announced quiz's worker is
    // deleted, so the commands it sent are matched by its address.
    QPointer<clsQuizzingQuestionWorker> worker;
    quintptr workerAddress = 0;
    // Copied into the worker by makeWorker, so a test that wants a shorter time-out has to set it
    // before building the worker.
    int m_requestTimeoutMs = 40000;

private:
    bool m_savedStdzn = true;
};

// ---- Quick start

TEST_F(QuizWorkerTest, QuickStartStandardizedPostsTheBatchAndAnnouncesTheStartedQuestions)
{
    const std::string activityId = quizActivity();
    WorkerSetup setup;
    setup.activityId = q(activityId);
    setup.numberOfQuestions = 3;
    // Not the default, so the true in each posted question must come from the worker's setting.
    // The older form test covers false.
    setup.anonymous = true;
    clsQuizzingQuestionWorker *w = makeWorker(setup);
    EXPECT_TRUE(w->isQuizWorker());
    start(w);

    ASSERT_TRUE(waitStarted());
    const std::vector<TestCloudRequest> requests = quizRequests();
    // Fatal on purpose: front() on an empty vector is undefined, so the test must stop here when
    // no request arrived.
    ASSERT_EQ(requests.size(), 1u);
    const TestCloudRequest &batch = requests.front();
    EXPECT_EQ(batch.method, "POST");
    EXPECT_EQ(batch.path, "/v2/activities/" + activityId + "/questions/batch");
    EXPECT_EQ(batch.header("Authorization"), "Bearer " + rig.bearerToken.toStdString());
    // The header check above shows what was sent; this one shows that the cloud resolved the token
    // to the right user.
    EXPECT_EQ(batch.authUserId, rig.userId.toStdString());
    EXPECT_EQ(batch.header("Accept"), "application/json");
    // Only the beginning is compared, so a charset parameter after the media type is accepted.
    EXPECT_EQ(batch.header("Content-Type").rfind("application/json", 0), 0u) << batch.header("Content-Type");
    EXPECT_TRUE(batch.hasHeader("Date"));
    EXPECT_EQ(batch.replyStatus, 200);

    // The bare array; one time stamp for the whole batch.
    const QJsonDocument body = parsed(batch.body);
    ASSERT_TRUE(body.isArray()) << batch.body;
    const QJsonArray questions = body.array();
    ASSERT_EQ(questions.size(), 3);
    // The first question's stamp becomes the expected value for all three below, which is how the
    // test proves that the batch shares one. The pattern asks for UTC with exactly three decimals,
    // such as 2024-01-02T03:04:05.678Z.
    const QString startedAt = questions.at(0).toObject().value(QStringLiteral("started")).toString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z$"))
                    .match(startedAt)
                    .hasMatch())
        << startedAt.toStdString();
    for (int i = 0; i < questions.size(); ++i) {
        // Whole objects are compared, so an additional or missing key fails as well as a wrong
        // value. Names count from 1: index 0 is "Question 1" and index 2 is "Question 3".
        const QJsonObject expected{
            {QStringLiteral("name"), QStringLiteral("Question %1").arg(i + 1)},
            {QStringLiteral("answerType"), QStringLiteral("SINGLE_ANSWER")},
            {QStringLiteral("started"), startedAt},
            {QStringLiteral("anonymous"), true},
            {QStringLiteral("graded"), false},
            {QStringLiteral("activityId"), q(activityId)},
            {QStringLiteral("enableConfidenceRating"), false},
        };
        EXPECT_EQ(questions.at(i).toObject(), expected) << batch.body;
    }

    // The thread's announcement: the worker's values, the cloud's questions.
    const QList<QVariant> args = startedArgs();
    // Fatal, because the lines below index up to 10. The positions are a contract with the
    // listeners: 0 is the quiz type, 1 the activity id, 4 the number of questions, 5 and 6 the
    // points, 8 the questions and 9 the results.
    ASSERT_EQ(args.size(), 11);
    EXPECT_EQ(args.at(0).toInt(), 0);
    EXPECT_EQ(args.at(1).toString(), q(activityId));
    EXPECT_EQ(args.at(2).toInt(), 1);
    EXPECT_EQ(args.at(3).toString(), QStringLiteral("Quiz 1"));
    EXPECT_EQ(args.at(4).toInt(), 3);
    EXPECT_DOUBLE_EQ(args.at(5).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(args.at(6).toDouble(), 1.5);
    EXPECT_TRUE(args.at(7).toBool());
    const QJsonArray startedQuestions = args.at(8).toJsonArray();
    // The ids are taken from the cloud's store, so the announcement must hold the questions that
    // were really created, in the order of creation.
    const std::vector<std::string> created = rig.activities.questionIds(activityId);
    ASSERT_EQ(created.size(), 3u);
    ASSERT_EQ(startedQuestions.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(questionIdOf(startedQuestions.at(i)), q(created.at(static_cast<size_t>(i))));
    // A quick start has no earlier answers, so no results are fetched and the array stays empty.
    EXPECT_TRUE(args.at(9).toJsonArray().isEmpty());
    EXPECT_FALSE(args.at(10).toBool());

    EXPECT_EQ(status->count(), 0);
    EXPECT_TRUE(dialogCommands().isEmpty());
    EXPECT_EQ(rig.toolbar->callCount(QStringLiteral("handleRetryDialog")), 0);
    // Announced, the worker has nothing left to do: it is not kept for the class.
    EXPECT_TRUE(QTest::qWaitFor([&] { return thread->workerCount() == 0; }, kWaitMs));
}

TEST_F(QuizWorkerTest, QuickStartOlderFormIsSignedAndWrapsEachQuestion)
{
    // Switched after SetUp has saved the old value and before the worker starts; TearDown restores
    // it.
    globalStdznApiReady = false;
    const std::string activityId = quizActivity();
    WorkerSetup setup;
    setup.activityId = q(activityId);
    setup.numberOfQuestions = 2;
    start(makeWorker(setup));

    ASSERT_TRUE(waitStarted());
    const std::vector<TestCloudRequest> requests = quizRequests();
    ASSERT_EQ(requests.size(), 1u);
    const TestCloudRequest &batch = requests.front();
    EXPECT_EQ(batch.method, "POST");
    EXPECT_EQ(batch.path, "/v2/activities/" + activityId + "/questions/batch");
    // No token: the signed form, verified by the cloud from the issued secret.
    EXPECT_EQ(batch.header("Authorization").find("Bearer"), std::string::npos);
    EXPECT_EQ(batch.authUserId, rig.userId.toStdString());

    const QJsonObject body = parsed(batch.body).object();
    // Comparing the complete key list shows that "questions" is the one member of the outer
    // object.
    ASSERT_EQ(body.keys(), QStringList{QStringLiteral("questions")}) << batch.body;
    const QJsonArray questions = body.value(QStringLiteral("questions")).toArray();
    ASSERT_EQ(questions.size(), 2);
    const QString startedAt = questions.at(0)
                                  .toObject()
                                  .value(QStringLiteral("question"))
                                  .toObject()
                                  .value(QStringLiteral("started"))
                                  .toString();
    EXPECT_FALSE(startedAt.isEmpty());
    for (int i = 0; i < questions.size(); ++i) {
        // Unlike the bare array form, the inner question carries neither the activity id nor the
        // confidence rating flag. Because whole objects are compared, either of them appearing
        // here would fail the test.
        const QJsonObject expected{
            {QStringLiteral("question"), QJsonObject{
                                             {QStringLiteral("name"), QStringLiteral("Question %1").arg(i + 1)},
                                             {QStringLiteral("answerType"), QStringLiteral("SINGLE_ANSWER")},
                                             {QStringLiteral("started"), startedAt},
                                             {QStringLiteral("anonymous"), false},
                                             {QStringLiteral("graded"), false},
                                         }}};
        EXPECT_EQ(questions.at(i).toObject(), expected) << batch.body;
    }
    EXPECT_EQ(startedArgs().at(8).toJsonArray().size(), 2);
}

TEST_F(QuizWorkerTest, QuickStartOfNoQuestionsStillSendsTheEmptyBatch)
{
    const std::string activityId = quizActivity();
    // The reply is scripted, so the test does not depend on what the cloud's own service makes of
    // an empty batch.
    rig.cloud.queueReply("POST", kBatchRoute, TestCloudReply::json(200, "[]"));
    WorkerSetup setup;
    setup.activityId = q(activityId);
    setup.numberOfQuestions = 0;
    start(makeWorker(setup));

    ASSERT_TRUE(waitStarted());
    const std::vector<TestCloudRequest> requests = quizRequests();
    ASSERT_EQ(requests.size(), 1u);
    // The raw text is compared: no questions must still give an empty array, not an empty body or
    // null.
    EXPECT_EQ(requests.front().body, "[]");
    EXPECT_TRUE(startedArgs().at(8).toJsonArray().isEmpty());
}

// ---- Pre-authored quiz

TEST_F(QuizWorkerTest, PreAuthoredReadsQuestionsThenResultsAndAnnouncesBoth)
{
    const std::string activityId = quizActivity(2);
    const std::vector<std::string> authored = rig.activities.questionIds(activityId);
    ASSERT_EQ(authored.size(), 2u);
    WorkerSetup setup;
    setup.quizType = 1;
    setup.activityId = q(activityId);
    // This is the worker's own figure and comes back as argument 4. The arrays in arguments 8 and
    // 9 come from the two replies, so their sizes are checked separately.
    setup.numberOfQuestions = 2;
    start(makeWorker(setup));

    ASSERT_TRUE(waitStarted());
    const std::vector<TestCloudRequest> requests = quizRequests();
    ASSERT_EQ(requests.size(), 2u);
    // Requests are listed as they arrived, so the indexes also prove that the questions were read
    // before the results.
    EXPECT_EQ(requests.at(0).path, "/v2/activities/" + activityId + "/questions");
    EXPECT_EQ(requests.at(1).path, "/v2/activities/" + activityId + "/questions/results");
    for (const TestCloudRequest &request : requests) {
        EXPECT_EQ(request.method, "GET");
        EXPECT_TRUE(request.body.empty());
        EXPECT_EQ(request.header("Authorization"), "Bearer " + rig.bearerToken.toStdString());
        EXPECT_EQ(request.authUserId, rig.userId.toStdString());
        EXPECT_TRUE(request.hasHeader("Date")); // signing was asked for
        EXPECT_FALSE(request.hasHeader("Content-Type"));
        EXPECT_FALSE(request.hasHeader("Accept"));
        EXPECT_EQ(request.replyStatus, 200);
    }

    const QList<QVariant> args = startedArgs();
    EXPECT_EQ(args.at(0).toInt(), 1);
    EXPECT_EQ(args.at(1).toString(), q(activityId));
    EXPECT_EQ(args.at(4).toInt(), 2);
    const QJsonArray questions = args.at(8).toJsonArray();
    const QJsonArray results = args.at(9).toJsonArray();
    ASSERT_EQ(questions.size(), 2);
    ASSERT_EQ(results.size(), 2);
    for (int i = 0; i < 2; ++i) {
        // Questions and results must both follow the authored order, so that entry i of one array
        // belongs to entry i of the other.
        EXPECT_EQ(questionIdOf(questions.at(i)), q(authored.at(static_cast<size_t>(i))));
        EXPECT_EQ(questionIdOf(results.at(i)), q(authored.at(static_cast<size_t>(i))));
    }
    // Nothing was created: the quiz existed.
    EXPECT_EQ(rig.activities.questionCreations(), 0);
    EXPECT_FALSE(args.at(10).toBool());
    EXPECT_EQ(started->count(), 1);
    EXPECT_EQ(status->count(), 0);
}

// An id is one path segment whatever characters it holds: reserved
// characters are encoded, and a dot segment names no other resource.
TEST_F(QuizWorkerTest, ActivityIdGoesIntoEveryPathPercentEncoded)
{
    // In the first row "/" becomes %2F, the space %20, "?" %3F and "#" %23. A dot needs two
    // rounds, "." to %2E and then to %252E, because URL handling treats %2E like a plain dot and
    // would still resolve the segment away.
    const struct
    {
        const char *activityId;
        const char *segment;
    } ids[] = {
        {"quiz/1 x?y#z", "quiz%2F1%20x%3Fy%23z"},
        {"..", "%252E%252E"},
        {".", "%252E"},
    };
    for (const auto &id : ids) {
        for (int quizType : {0, 1}) {
            SCOPED_TRACE(std::string(id.activityId) + " quiz type " + std::to_string(quizType));
            // Each of the six passes counts its own requests, so the record of the pass before has
            // to go.
            rig.cloud.clearRequests();
            // The cloud knows no such activity; it answers as if it did.
            if (quizType == 0) {
                rig.cloud.queueReply("POST", kBatchRoute, TestCloudReply::json(200, "[]"));
            } else {
                rig.cloud.queueReply("GET", kQuestionsRoute, TestCloudReply::json(200, "[]"));
                rig.cloud.queueReply("GET", kResultsRoute, TestCloudReply::json(200, "[]"));
            }
            WorkerSetup setup;
            setup.quizType = quizType;
            setup.activityId = QString::fromUtf8(id.activityId);
            const int before = started->count();
            start(makeWorker(setup));
            ASSERT_TRUE(waitStarted(before + 1));

            const std::vector<TestCloudRequest> requests = quizRequests();
            ASSERT_EQ(requests.size(), quizType == 0 ? 1u : 2u);
            const std::string encoded = "/v2/activities/" + std::string(id.segment) + "/questions";
            EXPECT_EQ(requests.at(0).path, encoded + (quizType == 0 ? "/batch" : ""));
            // An unencoded "?" would have ended the path and moved the rest of the id into the
            // query.
            EXPECT_TRUE(requests.at(0).query.empty());
            if (quizType == 1) {
                EXPECT_EQ(requests.at(1).path, encoded + "/results");
            }
        }
    }
}

// ---- Failures offered for retry

struct FailedAttempt
{
    // Becomes the last part of the test's name, so it may hold letters and digits only and must
    // differ from case to case.
    const char *name;
    int quizType;
    const char *method;
    const char *route;  // where the first attempt fails
    bool errorDocument; // a 200 carrying an error object, else a 500
};

// Adds GetParam() to the fixture while SetUp and all helpers stay those of the plain tests.
class QuizWorkerFailedAttemptTest : public QuizWorkerTest, public ::testing::WithParamInterface<FailedAttempt>
{};

TEST_P(QuizWorkerFailedAttemptTest, FailureShowsTheDialogAndRetryResendsTheSameRequest)
{
    const FailedAttempt &c = GetParam();
    // A pre-authored quiz needs questions in the cloud, because the end of the test expects a
    // non-empty question array. A quick start creates its own.
    const std::string activityId = quizActivity(c.quizType == 1 ? 2 : 0);
    if (c.errorDocument)
        rig.cloud.queueReply(c.method, c.route, TestCloudReply::json(200, kErrorDocument));
    else
        rig.cloud.queueFault(c.method, c.route, TestCloudFault::withStatus(500, kErrorDocument));
    WorkerSetup setup;
    setup.quizType = c.quizType;
    setup.activityId = q(activityId);
    start(makeWorker(setup));

    ASSERT_TRUE(waitDialogCommands(1));
    EXPECT_EQ(dialogCommands(), QStringList{kStartQuizFailed});
    // Time for a wrong follow-up: until the user presses a button, a failed attempt must neither
    // announce the quiz, nor report a status, nor send the request again by itself.
    QTest::qWait(kSettleMs);
    EXPECT_EQ(started->count(), 0);
    EXPECT_EQ(status->count(), 0);
    const std::vector<TestCloudRequest> failed = rig.cloud.requests(c.method, c.route);
    ASSERT_EQ(failed.size(), 1u);

    pressRetry();
    ASSERT_TRUE(waitStarted());
    const std::vector<TestCloudRequest> again = rig.cloud.requests(c.method, c.route);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again.at(1).path, failed.at(0).path);
    EXPECT_EQ(again.at(1).body, failed.at(0).body); // not rebuilt: the same time stamp
    EXPECT_EQ(again.at(1).replyStatus, 200);
    // A pre-authored quiz fetches the results only after the questions fetch succeeded.
    if (c.quizType == 1) {
        // If the results fetch is the failing step, it is sent twice. If the questions fetch
        // failed, the results are asked for once, after the retry; a count of 2 there would mean
        // the first failure had not stopped the sequence.
        EXPECT_EQ(rig.cloud.requests("GET", kResultsRoute).size(), std::string(c.route) == kResultsRoute ? 2u : 1u);
    }

    QTest::qWait(kSettleMs);
    EXPECT_EQ(started->count(), 1);
    EXPECT_EQ(status->count(), 0);
    EXPECT_EQ(dialogCommands(), QStringList{kStartQuizFailed});
    EXPECT_EQ(started->at(0).at(0).toInt(), c.quizType);
    EXPECT_FALSE(started->at(0).at(8).toJsonArray().isEmpty());
}

// Three steps (the batch, the questions, the results), each failing once by status and once by
// error document, give six cases.
INSTANTIATE_TEST_SUITE_P(Steps, QuizWorkerFailedAttemptTest,
                         ::testing::Values(FailedAttempt{"QuickStartStatus500", 0, "POST", kBatchRoute, false},
                                           FailedAttempt{"QuickStartErrorDocument", 0, "POST", kBatchRoute, true},
                                           FailedAttempt{"Step1Status500", 1, "GET", kQuestionsRoute, false},
                                           FailedAttempt{"Step1ErrorDocument", 1, "GET", kQuestionsRoute, true},
                                           FailedAttempt{"Step2Status500", 1, "GET", kResultsRoute, false},
                                           FailedAttempt{"Step2ErrorDocument", 1, "GET", kResultsRoute, true}),
                         [](const ::testing::TestParamInfo<FailedAttempt> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(QuizWorkerTest, ErrorDocumentThenCancelReportsTheFailedStatus)
{
    const std::string activityId = quizActivity();
    rig.cloud.setReply("POST", kBatchRoute, TestCloudReply::json(200, kErrorDocument));
    WorkerSetup setup;
    setup.activityId = q(activityId);
    start(makeWorker(setup));

    ASSERT_TRUE(waitDialogCommands(1));
    pressCancel();
    ASSERT_TRUE(waitFailed());
    EXPECT_EQ(status->at(0).at(1).toInt(), clsPollingQuestionWorker::WORKER_STATUS_FAILED);
    // The status and the hide command reach the test by different ways, so each is waited for and
    // no order between them is assumed.
    ASSERT_TRUE(waitDialogCommands(2));
    EXPECT_EQ(dialogCommands(), (QStringList{kStartQuizFailed, kHide}));

    // A retry pressed after the cancel starts nothing.
    pressRetry();
    QTest::qWait(kSettleMs);
    EXPECT_EQ(started->count(), 0);
    EXPECT_EQ(status->count(), 1);
    EXPECT_EQ(rig.cloud.requests("POST", kBatchRoute).size(), 1u);
}

TEST_F(QuizWorkerTest, TimeoutShowsTheDialogAndTheLateReplyChangesNothing)
{
    // Set before makeWorker, which copies it. The retry runs under the same 300 ms, but it gets
    // its answer without the delay, which was queued for one request.
    m_requestTimeoutMs = 300;
    const std::string activityId = quizActivity();
    // Far later than the time-out; a reply that made it would announce the quiz.
    rig.cloud.queueFault("POST", kBatchRoute, TestCloudFault::delayed(std::chrono::milliseconds(3000)));
    WorkerSetup setup;
    setup.activityId = q(activityId);
    start(makeWorker(setup));

    ASSERT_TRUE(waitDialogCommands(1));
    EXPECT_EQ(dialogCommands(), QStringList{kStartQuizFailed});
    // Twice for one failure: the second press has nothing to retry.
    pressRetry();
    pressRetry();
    ASSERT_TRUE(waitStarted());
    // The held reply is due about 3000 ms after the first request, so this wait ends after it. If
    // the worker still listened to it, a second announcement would show up in the count below.
    QTest::qWait(3000 + kSettleMs); // past the delayed reply
    EXPECT_EQ(started->count(), 1);
    EXPECT_EQ(status->count(), 0);
    // One request that timed out and one retry, although retry was pressed twice.
    EXPECT_EQ(rig.cloud.requests("POST", kBatchRoute).size(), 2u);
    EXPECT_EQ(dialogCommands(), QStringList{kStartQuizFailed});
}

// ---- Ends without any request

TEST_F(QuizWorkerTest, NotSignedInSendsNothingAndFails)
{
    const std::string activityId = quizActivity();
    rig.core->resetAuthStateToLoggedOut();
    // The test means nothing if the core still holds its secret key, so this precondition is
    // fatal. The states are ordered, and a lower value means an earlier stage of signing in.
    ASSERT_LT(rig.core->state(), VCM::STATE_SECRET_KEY_RECEIVED);
    for (int quizType : {0, 1}) {
        SCOPED_TRACE(quizType);
        // Without this the first worker's status would satisfy the wait for the second one, and
        // at(0) would still be the old entry.
        status->clear();
        WorkerSetup setup;
        setup.quizType = quizType;
        setup.activityId = q(activityId);
        start(makeWorker(setup));
        ASSERT_TRUE(waitFailed());
        EXPECT_EQ(status->at(0).at(1).toInt(), clsPollingQuestionWorker::WORKER_STATUS_FAILED);
    }
    QTest::qWait(kSettleMs);
    EXPECT_TRUE(quizRequests().empty());
    EXPECT_EQ(started->count(), 0);
    // Nothing is offered for retry here: the worker fails outright instead of showing the dialog.
    EXPECT_EQ(rig.toolbar->callCount(QStringLiteral("handleRetryDialog")), 0);
}

TEST_F(QuizWorkerTest, IncompleteInputsFailAtOnce)
{
    // Each case spoils one input of an otherwise complete setup, so a failure can be put down to
    // that input. The lambdas capture nothing and therefore convert to the plain function pointer.
    struct Case
    {
        const char *name;
        void (*change)(WorkerSetup &);
    };
    const Case cases[] = {
        {"no class session id", [](WorkerSetup &s) { s.classSessionId.clear(); }},
        {"question type 0", [](WorkerSetup &s) { s.questionType = 0; }},
        {"question number 0", [](WorkerSetup &s) { s.questionNumber = 0; }},
        {"negative question number", [](WorkerSetup &s) { s.questionNumber = -2; }},
        {"no activity id", [](WorkerSetup &s) { s.activityId.clear(); }},
        {"no REST core", [](WorkerSetup &s) { s.withConnectionManager = false; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        status->clear();
        WorkerSetup setup;
        // The cloud does not know this id, which does not matter, as no request may get that far.
        // The case without an activity id clears it again through change.
        setup.activityId = QStringLiteral("act-1");
        c.change(setup);
        start(makeWorker(setup));
        ASSERT_TRUE(waitFailed());
        EXPECT_EQ(status->at(0).at(1).toInt(), clsPollingQuestionWorker::WORKER_STATUS_FAILED);
    }
    QTest::qWait(kSettleMs);
    EXPECT_TRUE(quizRequests().empty());
    EXPECT_EQ(started->count(), 0);
    EXPECT_EQ(rig.toolbar->callCount(QStringLiteral("handleRetryDialog")), 0);
}

// ---- The wait for the connection

TEST_F(QuizWorkerTest, LongWaitShowsTheDialogAndTheConnectionHidesItBeforeTheRequest)
{
    // Must be 0 before the worker starts; with the default of 1 it would send its request without
    // waiting.
    connectionState = 0;
    const std::string activityId = quizActivity();
    WorkerSetup setup;
    setup.activityId = q(activityId);
    start(makeWorker(setup));

    ASSERT_TRUE(waitDialogCommands(1));
    // Parsed here, unlike the failed start message, so that only the three fields named below are
    // fixed and the rest of the text may change.
    const QJsonObject timeout = QJsonDocument::fromJson(dialogCommands().at(0).toUtf8()).object();
    EXPECT_EQ(timeout.value(QStringLiteral("cmd")).toString(), QStringLiteral("show"));
    EXPECT_EQ(timeout.value(QStringLiteral("title")).toString(), QStringLiteral("Timeout waiting for connection"));
    EXPECT_EQ(timeout.value(QStringLiteral("retrytext")).toString(), QStringLiteral("Wait"));
    EXPECT_TRUE(quizRequests().empty());

    connectionState = 1;
    ASSERT_TRUE(waitStarted());
    EXPECT_EQ(dialogCommands().size(), 2);
    EXPECT_EQ(dialogCommands().value(1), kHide);
    EXPECT_EQ(rig.cloud.requests("POST", kBatchRoute).size(), 1u);
}

TEST_F(QuizWorkerTest, FailedConnectionOrCancelDuringTheWaitStartsNoQuiz)
{
    const std::string activityId = quizActivity();
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancel" : "connection failed");
        status->clear();
        // dialogCommands compares every recorded call with the current worker's address, and the
        // waits count from the first call. Commands left from the first pass would break both in
        // the second.
        rig.toolbar->clearCalls();
        connectionState = 0;
        WorkerSetup setup;
        setup.activityId = q(activityId);
        start(makeWorker(setup));
        ASSERT_TRUE(waitDialogCommands(1)); // the wait dialog: the worker is waiting
        if (cancel)
            pressCancel();
        else
            connectionState = -1;
        ASSERT_TRUE(waitFailed());
        EXPECT_EQ(status->at(0).at(1).toInt(), clsPollingQuestionWorker::WORKER_STATUS_FAILED);
        // Only the cancel is checked for the hide command; for the failed connection the test
        // makes no statement about the dialog.
        if (cancel) {
            ASSERT_TRUE(waitDialogCommands(2));
            EXPECT_EQ(dialogCommands().value(1), kHide);
        }
        // A connection coming up afterwards starts nothing.
        connectionState = 1;
        QTest::qWait(kSettleMs);
        EXPECT_EQ(status->count(), 1);
    }
    EXPECT_TRUE(quizRequests().empty());
    EXPECT_EQ(started->count(), 0);
}

// ---- Logs

TEST_F(QuizWorkerTest, LogsHoldNoCredentials)
{
    // Created before any worker, so that the lines from the start of the attempt are captured as
    // well.
    LogCapture log;
    const std::string activityId = quizActivity();
    // Makes the quick start fail once. The failure path writes its own log lines, and those have
    // to be free of credentials too.
    rig.cloud.queueFault("POST", kBatchRoute, TestCloudFault::withStatus(500, kErrorDocument));
    for (int quizType : {0, 1}) {
        WorkerSetup setup;
        setup.quizType = quizType;
        setup.activityId = q(quizType == 0 ? activityId : quizActivity(2));
        const int before = started->count();
        start(makeWorker(setup));
        if (quizType == 0) {
            ASSERT_TRUE(waitDialogCommands(1));
            pressRetry();
        }
        ASSERT_TRUE(waitStarted(before + 1));
    }

    const QStringList lines = log.lines();
    // Both messages must have been captured. Otherwise an empty or incomplete capture would let
    // the search below pass without having looked at anything.
    ASSERT_TRUE(log.anyContains(QStringLiteral("Attempting start quiz in thread")));
    ASSERT_TRUE(log.anyContains(QStringLiteral("Start quiz FAILED:")));
    // The secrets issued by the cloud and the token the rig signed in with are searched for
    // literally. The prefixes in the loop add to that: they catch a logged authorization value
    // even if it is not in this list.
    std::vector<std::string> secrets = rig.cloud.auth().issuedSecrets();
    secrets.push_back(rig.bearerToken.toStdString());
    for (const QString &line : lines) {
        EXPECT_FALSE(line.contains(QStringLiteral("Bearer "))) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("PLVR "))) << line.toStdString();
        for (const std::string &secret : secrets)
            EXPECT_FALSE(line.contains(q(secret))) << line.toStdString();
    }
}

} // namespace
