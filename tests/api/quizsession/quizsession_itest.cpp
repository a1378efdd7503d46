// Quizzes of a running class against the loopback cloud: the quick-start
// quiz's creation (the request, its retry dialog, what the reply sets), the
// started quiz's question map, and the quiz stop with its retry dialog and
// the live quiz-end event.

#include "api/clsVellConnectionManager.h"
#include "api/clsVellCourseSession.h"
#include "config/globalStdznApi.h"
#include "support/CourseSessionRig.h"
#include "support/LogCapture.h"
#include "support/QtText.h"
#include "support/RecordingToolbarSink.h"
#include "support/ReplyFinishHeldBack.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloud.h"
#include "ui/dialogs/clsRetryDialogForm.h"
#include "util/clsScreenShotQueue.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using VCM = clsVellConnectionManager;
using testcloud::TestCloudFault;
using testcloud::TestCloudReply;
using testcloud::TestCloudRequest;

// These are route patterns for the test cloud. The same string registers a reply and later fetches
// the requests that matched it, whatever ids their paths carried.
const char *const kStartMeeting = "/v1/courses/:courseid/start-meeting";
const char *const kAttendanceIds = "/v1/meetings/:meetingid/attendances";
const char *const kRoster = "/pelvar/v3/course/attendance/info/*";
// `globalStdznApiReady` decides which of the two creation routes a session uses: this one names
// the course in its path, the older one below does not.
const char *const kCreateStdzn = "/v2/courses/:courseid/activities";
const char *const kCreate = "/v2/activities";
const char *const kEndActivity = "/v2/activities/:activityid/end-activity";
const char *const kActivity = "/v2/activities/:activityid";
// Must equal the `meetingId` in the start-meeting reply that `SetUp()` registers, since sessions
// take their class session id from that reply.
const char *const kMeetingId = "meet-1";

// "2024-03-05T14:07:09.123Z"
const QRegularExpression kIsoUtcMs(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z$"));

// Reaches the dispatcher the start-up manager calls, to hand it a reply of
// the test's own.
class ProbeSession : public clsVellCourseSession
{
public:
    using clsVellCourseSession::clsVellCourseSession;
    using clsVellCourseSession::handleNetworkRequestCompletion;
};

// The texts a retry dialog showed.
struct DialogSeen
{
    QString title;
    QString context;
    QString details;
};

// Finds the labels by object name. A label that is missing leaves its text empty, so the
// comparison in the test fails instead of a null pointer being used.
DialogSeen textsOf(QWidget *dialog)
{
    DialogSeen seen;
    seen.title = dialog->windowTitle();
    if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("lblContext")))
        seen.context = label->text();
    if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("lblDetails")))
        seen.details = label->text();
    return seen;
}

// Looks through the application's top-level windows, because the session opens its dialogs itself
// and hands the test no pointer. A hidden dialog may still exist, so visibility is checked as
// well. Gives null when none is showing.
QWidget *visibleDialog(const QString &objectName)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == objectName && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// Returns nothing because `ASSERT_NE` can only be used in a void function. `click()` runs the
// connected slots before it returns, so callers can check most effects right after it.
void press(QWidget *dialog, bool retry)
{
    auto *button =
        dialog->findChild<QPushButton *>(retry ? QStringLiteral("btnRetryWait") : QStringLiteral("btnCancel"));
    ASSERT_NE(button, nullptr);
    button->click();
}

// Answers the creation dialog: each time it shows, records its texts, runs
// `onShown` and presses the button the next answer names.
class CreationDialogAnswerer
{
public:
    // Looks for the dialog every 10 ms. A timer also fires inside a nested event loop, so the
    // dialog gets its answer even while the code that opened it is still waiting for it to close.
    CreationDialogAnswerer(std::vector<bool> retryAnswers, std::function<void()> onShown = {})
        : m_answers(std::move(retryAnswers))
        , m_onShown(std::move(onShown))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start(10);
    }

    std::vector<DialogSeen> seen;

private:
    void tick()
    {
        QWidget *dialog = visibleDialog(QStringLiteral("dlgErrorRetry"));
        // Each answer is used once. With answers {false}, the first dialog finds 0 < 1 and is
        // answered; after that 1 >= 1 holds and any further dialog is left standing for the test
        // to notice.
        if (!dialog || seen.size() >= m_answers.size())
            return;
        // Recorded before the callback and the press. The new size gives the index of this
        // dialog's answer, and a tick that arrives during the callback already finds that answer
        // used up.
        seen.push_back(textsOf(dialog));
        const bool retry = m_answers[seen.size() - 1];
        // `onShown` may take the dialog away (with its session).
        const QPointer<QWidget> shown(dialog);
        if (m_onShown)
            m_onShown();
        // The pointer turns null if the callback destroyed the dialog, and then there is no button
        // left to press.
        if (shown)
            press(shown, retry);
    }

    std::vector<bool> m_answers;
    std::function<void()> m_onShown;
    // Declared last and so destroyed first: no tick can run once the answers and the callback it
    // reads are gone.
    QTimer m_timer;
};

class QuizSession : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The flag is a global that several tests change, so its value is kept here and put back
        // in `TearDown()`.
        m_savedStdzn = globalStdznApiReady;
        // The factory is static and shared by all sessions. It has to be in place before a request
        // fails, as the session uses it to build its retry dialogs.
        clsVellCourseSession::setRetryDialogFactory(&clsRetryDialogForm::createRetryDialog);
        ASSERT_TRUE(rig.start()) << rig.lastError();
        // These three replies are standing ones that serve every class start in a test. A reply or
        // fault added with a queue call is used up first, once, before the standing one applies
        // again.
        rig.cloud.setReply("POST", kStartMeeting,
                           TestCloudReply::json(200, R"({"meetingId":"meet-1","meetingType":"CLASS",)"
                                                     R"("name":"Monday","groupsState":"INACTIVE"})"));
        rig.cloud.setReply("GET", kAttendanceIds, TestCloudReply::json(200, "[]"));
        rig.cloud.setReply("GET", kRoster, TestCloudReply::json(200, R"({"id":"att-0"})"));
    }

    void TearDown() override
    {
        globalStdznApiReady = m_savedStdzn;
        clsVellCourseSession::setRetryDialogFactory({});
    }

    // Starts the class the way the toolbar does and waits until it runs.
    bool runClass(clsVellCourseSession *session)
    {
        // Starting is asynchronous: the session works through its stages as the cloud answers. The
        // result is false if it has not completed within `kWaitMs`.
        session->handleStartCourseSession();
        return QTest::qWaitFor([session] { return session->initStage() == clsVellCourseSession::INIT_COMPLETED; },
                               kWaitMs);
    }

    // A running class with a created quick-start quiz of that activity id.
    clsVellCourseSession *sessionWithQuiz(const std::string &activityId)
    {
        // Uses EXPECT rather than ASSERT because the function returns a value. The caller owns the
        // session it gets. The reply is queued for the standardized route alone, so
        // `globalStdznApiReady` has to be true when this is called.
        clsVellCourseSession *session = rig.createSession(false);
        EXPECT_TRUE(runClass(session));
        rig.cloud.queueReply("POST", kCreateStdzn,
                             TestCloudReply::json(200, R"({"activityId":")" + activityId + "\"}"));
        // The spy is connected before the call so that the completion cannot be missed. `wait()`
        // runs the event loop until the signal arrives or the time is up.
        QSignalSpy created(session, &clsVellCourseSession::on_createQuizCompleted);
        session->handleCreateQuiz(1, QStringLiteral("Quiz"), 2, 1.0, 1.0, false);
        EXPECT_TRUE(created.wait(kWaitMs));
        EXPECT_EQ(session->quizId(), q(activityId));
        return session;
    }

    // A created quiz whose questions run (a resumed start: no worker).
    clsVellCourseSession *runningQuiz(const std::string &activityId)
    {
        clsVellCourseSession *session = sessionWithQuiz(activityId);
        // The last argument marks the start as resumed, which sets the question state without
        // starting a worker. A stop needs a question type other than 0, and this call sets it to
        // 1.
        session->handleStartQuizzingQuestion(1, false, 0, false, false, 1, QString(), 2, true);
        EXPECT_EQ(session->inProgressQuestionType(), 1);
        return session;
    }

    // A running quiz whose first end-activity the cloud fails; later ones end it.
    clsVellCourseSession *runningQuizWhoseFirstStopFails(const std::string &activityId)
    {
        clsVellCourseSession *session = runningQuiz(activityId);
        rig.cloud.clearRequests();
        rig.cloud.setReply("POST", kEndActivity, TestCloudReply::json(200, "{}"));
        // The queued 503 is used by the first stop, and the standing reply above answers the ones
        // after it. The recorded requests were cleared first, so later counts cover stops only.
        rig.cloud.queueFault("POST", kEndActivity, TestCloudFault::withStatus(503));
        return session;
    }

    CourseSessionRig rig;
    bool m_savedStdzn = true;
};

// ---- Creation

TEST_F(QuizSession, CreationSendsTheQuizBodyAndTakesTheCreatedId)
{
    struct Case
    {
        const char *name;
        bool standardized;
        QString courseId;
        std::string route;
        std::string path;     // as sent, percent-encoded
        const char *idKey;    // the class session id's key
        const char *otherKey; // must be absent
    };
    const QString plainCourse = QStringLiteral("c0ffee00-0000-4000-8000-00000000c001");
    // The first course id holds a slash, a space and a question mark. Each must be encoded, as
    // %2F, %20 and %3F, or the id would split the path or begin a query.
    const std::vector<Case> cases = {
        {"standardized, course id needing encoding", true, QStringLiteral("course/1 a?b"), kCreateStdzn,
         "/v2/courses/course%2F1%20a%3Fb/activities", "meetingId", "classSectionId"},
        {"older form", false, plainCourse, kCreate, "/v2/activities", "classSectionId", "meetingId"},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rig.cloud.clearRequests();
        // Set before the session is made and started, so the whole run of the case uses one form
        // of the interface.
        globalStdznApiReady = c.standardized;
        std::unique_ptr<clsVellCourseSession> session(
            new clsVellCourseSession(rig.toolbar.get(), rig.userId, c.courseId, false, false));
        ASSERT_TRUE(runClass(session.get()));
        // The created id contains a slash and a space as well. It has to come back from `quizId()`
        // unchanged, since encoding belongs to the paths and not to the stored value.
        rig.cloud.queueReply("POST", c.route, TestCloudReply::json(201, R"({"activityId":"quiz/7 x","name":"Q"})"));

        QSignalSpy created(session.get(), &clsVellCourseSession::on_createQuizCompleted);
        QSignalSpy resets(session.get(), &clsVellCourseSession::on_respondentCountReset);
        LogCapture log;
        // The two times bracket the call that stamps "started". The millisecond added on each side
        // keeps a stamp at the very edge inside the range.
        const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
        session->handleCreateQuiz(4, QStringLiteral("Week 3 \"quiz\""), 3, 2.5, 0.5, true);
        const QDateTime after = QDateTime::currentDateTimeUtc().addMSecs(1);

        // Checked before the event loop runs again: the sub-stage, the activity and the count
        // reset are all set by the call itself, without waiting for the cloud.
        EXPECT_EQ(session->initSubStage(), clsVellCourseSession::INIT_SUB_CREATE_QUIZ);
        EXPECT_EQ(session->inProgress(), clsVellCourseSession::ACTIVITY_QUIZ);
        ASSERT_EQ(resets.size(), 1);
        EXPECT_EQ(resets[0][0].toInt(), 0);

        ASSERT_TRUE(created.wait(kWaitMs));
        ASSERT_EQ(created.size(), 1);
        // The flag reports a failure, so false means the quiz was created.
        EXPECT_FALSE(created[0][0].toBool());
        EXPECT_EQ(session->quizId(), QStringLiteral("quiz/7 x"));
        EXPECT_EQ(session->activityId(), QStringLiteral("quiz/7 x"));
        EXPECT_EQ(session->initSubStage(), clsVellCourseSession::INIT_SUB_NONE);
        EXPECT_EQ(session->inProgress(), clsVellCourseSession::ACTIVITY_QUIZ);

        const auto sent = rig.cloud.requests("POST", c.route);
        ASSERT_EQ(sent.size(), 1u);
        const TestCloudRequest &request = sent[0];
        EXPECT_EQ(request.path, c.path);
        // `rfind` with position 0 tests for a prefix, so a charset after the media type is
        // accepted.
        EXPECT_EQ(request.header("Content-Type").rfind("application/json", 0), 0u) << request.header("Content-Type");
        if (c.standardized) {
            // Only the standardized form is sent with the user's bearer token; the older form must
            // not carry it.
            EXPECT_EQ(request.header("Authorization"), "Bearer " + rig.bearerToken.toStdString());
        } else {
            EXPECT_NE(request.header("Authorization"), "Bearer " + rig.bearerToken.toStdString());
        }

        // The writer's indented form, keys in its sorted order.
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(request.body));
        ASSERT_TRUE(doc.isObject());
        // Parsing the body and writing it again must give the same bytes, which fixes both the
        // indentation and the order of the keys.
        EXPECT_EQ(QByteArray::fromStdString(request.body), doc.toJson(QJsonDocument::Indented));
        const QJsonObject body = doc.object();
        QStringList keys{QStringLiteral("activityType"),
                         QStringLiteral("answerPoints"),
                         QStringLiteral("correctAnswerPoints"),
                         QStringLiteral("courseId"),
                         q(c.idKey),
                         QStringLiteral("name"),
                         QStringLiteral("numberOfQuestions"),
                         QStringLiteral("quizSettings"),
                         QStringLiteral("started")};
        // `QJsonObject::keys()` returns sorted keys, and the id key falls at a different place in
        // each form: classSectionId comes before correctAnswerPoints, meetingId after courseId.
        // Sorting the expected list covers both.
        keys.sort();
        EXPECT_EQ(body.keys(), keys);
        EXPECT_FALSE(body.contains(q(c.otherKey)));
        EXPECT_EQ(body.value(QStringLiteral("activityType")).toString(), QStringLiteral("QUIZ"));
        EXPECT_EQ(body.value(QStringLiteral("numberOfQuestions")).toInt(), 3);
        EXPECT_EQ(body.value(QStringLiteral("name")).toString(), QStringLiteral("Week 3 \"quiz\""));
        EXPECT_EQ(body.value(q(c.idKey)).toString(), QString::fromLatin1(kMeetingId));
        EXPECT_EQ(body.value(QStringLiteral("courseId")).toString(), c.courseId);
        // answerPoints is the points per question, correctAnswerPoints the
        // points for a correct response.
        EXPECT_EQ(body.value(QStringLiteral("answerPoints")).toDouble(), 0.5);
        // The points were passed as 2.5 and then 0.5, while the checks name them the other way
        // round. Using two different values makes a swap of the two fields visible.
        EXPECT_EQ(body.value(QStringLiteral("correctAnswerPoints")).toDouble(), 2.5);
        EXPECT_EQ(body.value(QStringLiteral("quizSettings")).toObject(),
                  (QJsonObject{{QStringLiteral("shareResults"), true}}));
        const QString started = body.value(QStringLiteral("started")).toString();
        EXPECT_TRUE(kIsoUtcMs.match(started).hasMatch()) << started.toStdString();
        const QDateTime startedAt = QDateTime::fromString(started, Qt::ISODateWithMs);
        EXPECT_GE(startedAt, before);
        EXPECT_LE(startedAt, after);

        // Neither the token nor the name of its header may reach the log, although the request's
        // other headers are written there.
        for (const QString &line : log.lines()) {
            EXPECT_FALSE(line.contains(rig.bearerToken)) << line.toStdString();
            EXPECT_FALSE(line.contains(QStringLiteral("Authorization"), Qt::CaseInsensitive)) << line.toStdString();
        }
        if (c.standardized) {
            EXPECT_TRUE(log.has("Accept: application/json")) << "the other headers are logged";
        }
    }
}

// With a poll running, creating a quiz logs the conflict and still sends the request, but the
// activity stays ACTIVITY_POLL, which the log line shows as 1. A reply without an activity id
// counts as created and leaves both ids empty.
TEST_F(QuizSession, CreationWhilePollRunsOrWithoutIdKeepsState)
{
    std::unique_ptr<clsVellCourseSession> session(rig.createSession(false));
    ASSERT_TRUE(runClass(session.get()));
    session->onHandleStartPolling(clsVellCourseSession::ACTIVITY_POLL);

    // A reply without an id: created all the same, the ids stay.
    rig.cloud.queueReply("POST", kCreateStdzn, TestCloudReply::json(200, R"({"name":"Q"})"));
    QSignalSpy created(session.get(), &clsVellCourseSession::on_createQuizCompleted);
    LogCapture log;
    session->handleCreateQuiz(1, QStringLiteral("Quiz"), 1, 1, 1, false);
    ASSERT_TRUE(created.wait(kWaitMs));
    EXPECT_FALSE(created[0][0].toBool());
    EXPECT_TRUE(session->quizId().isEmpty());
    EXPECT_TRUE(session->activityId().isEmpty());
    EXPECT_EQ(session->inProgress(), clsVellCourseSession::ACTIVITY_POLL);
    EXPECT_TRUE(log.has("m_inProgress in NOT ACTIVITY_NONE. it is 1"));
    EXPECT_EQ(rig.cloud.requests("POST", kCreateStdzn).size(), 1u);
}

TEST_F(QuizSession, FailedCreationAsksAndCancelGivesUp)
{
    // Each case fills either `fault` or `reply`. The first and third fail on the transport level,
    // while the second is a status 200 whose body holds an error object.
    struct Case
    {
        const char *name;
        std::optional<TestCloudFault> fault;
        std::optional<TestCloudReply> reply;
        const char *critical;
    };
    const std::vector<Case> cases = {
        {"server error status", TestCloudFault::withStatus(500, R"({"message":"boom"})"), std::nullopt,
         "Create quiz FAILED: InternalServerError"},
        {"refused with an error object", std::nullopt,
         TestCloudReply::json(200, R"({"error":{"code":"E9","description":"no quota"},"activityId":"x"})"),
         "Create quiz FAILED: E9"},
        {"connection dropped", TestCloudFault::dropConnection(), std::nullopt,
         "Create quiz FAILED: RemoteHostClosedError"},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rig.cloud.clearScripts("POST", kCreateStdzn);
        rig.cloud.clearRequests();
        // A standing fault, not a queued one, so each creation request of this case fails the same
        // way however many are sent.
        if (c.fault)
            rig.cloud.setFault("POST", kCreateStdzn, *c.fault);
        if (c.reply)
            rig.cloud.setReply("POST", kCreateStdzn, *c.reply);
        std::unique_ptr<clsVellCourseSession> session(rig.createSession(false));
        ASSERT_TRUE(runClass(session.get()));

        QSignalSpy created(session.get(), &clsVellCourseSession::on_createQuizCompleted);
        // Starts at -1 so that a dialog that was not shown cannot be mistaken for the expected 0,
        // meaning that nothing had been reported while it was up.
        int completedWhileAsking = -1;
        CreationDialogAnswerer answerer({false}, [&] { completedWhileAsking = created.size(); });
        LogCapture log(LogCapture::Typed);
        session->handleCreateQuiz(1, QStringLiteral("Quiz"), 2, 1, 1, false);

        ASSERT_TRUE(QTest::qWaitFor([&] { return created.size() == 1; }, kWaitMs));
        // Lets the events already queued run, so that a second completion signal would be counted
        // by the next line.
        QTest::qWait(0);
        EXPECT_EQ(created.size(), 1) << "exactly once";
        EXPECT_TRUE(created[0][0].toBool());
        EXPECT_EQ(completedWhileAsking, 0) << "nothing reported before the dialog is answered";
        ASSERT_EQ(answerer.seen.size(), 1u);
        EXPECT_EQ(answerer.seen[0].title, QStringLiteral("Create quiz failed"));
        EXPECT_EQ(answerer.seen[0].context, QStringLiteral("Could not create quiz on server"));
        EXPECT_EQ(answerer.seen[0].details,
                  QStringLiteral("Failed to create quiz. If the network connection has been restored, try again."));
        EXPECT_TRUE(log.anyContains(QStringLiteral("critical ") + QString::fromLatin1(c.critical)))
            << log.lines().join('\n').toStdString();
        // Giving up returns the session to no activity. The quiz id stays empty even where the
        // refused reply carried an activityId, because the error object decides first.
        EXPECT_EQ(session->inProgress(), clsVellCourseSession::ACTIVITY_NONE);
        EXPECT_TRUE(session->quizId().isEmpty());
        EXPECT_FALSE(rig.cloud.requests("POST", kCreateStdzn).empty());
        // Standing scripts outlast the case, so they are removed before the next one sets its own.
        rig.cloud.clearScripts("POST", kCreateStdzn);
    }
}

TEST_F(QuizSession, RetryAfterTimeOutSendsTheSameBytes)
{
    std::unique_ptr<clsVellCourseSession> session(rig.createSession(false));
    ASSERT_TRUE(runClass(session.get()));
    // The first attempt never gets its whole answer; the second does.
    rig.cloud.setReply("POST", kCreateStdzn, TestCloudReply::json(200, R"({"activityId":"quiz-2"})"));
    // The queued fault hits the first attempt only. The retry then falls through to the standing
    // reply that creates quiz-2.
    rig.cloud.queueFault("POST", kCreateStdzn, TestCloudFault::stalledBody());

    QSignalSpy created(session.get(), &clsVellCourseSession::on_createQuizCompleted);
    LogCapture log(LogCapture::Typed);
    CreationDialogAnswerer answerer({true});
    // Shortened to 300 ms so the stalled reply runs into the time-out quickly. It is set before
    // the creation is sent.
    session->setCreateQuizTimeout(300);
    session->handleCreateQuiz(1, QStringLiteral("Quiz"), 5, 1, 2, true);
    ASSERT_TRUE(rig.cloud.waitForRequest("POST", kCreateStdzn).has_value());
    ASSERT_TRUE(created.wait(kWaitMs));
    QTest::qWait(0);

    ASSERT_EQ(created.size(), 1);
    EXPECT_FALSE(created[0][0].toBool());
    EXPECT_EQ(answerer.seen.size(), 1u);
    EXPECT_TRUE(log.has("critical Create quiz FAILED: timed out"));
    EXPECT_EQ(session->quizId(), QStringLiteral("quiz-2"));
    EXPECT_EQ(session->initSubStage(), clsVellCourseSession::INIT_SUB_NONE);
    const auto sent = rig.cloud.requests("POST", kCreateStdzn);
    ASSERT_EQ(sent.size(), 2u);
    // A retry sends the stored body again rather than building a new one. A fresh "started" stamp
    // would make the two bodies differ.
    EXPECT_EQ(sent[1].body, sent[0].body) << "the first \"started\" time included";
}

TEST_F(QuizSession, OnlyTheCreationRepliesOwnReplyIsReadAsTheQuiz)
{
    // The probe class is needed to call the dispatcher directly. No smart pointer holds this
    // session, so the test deletes it at the end.
    auto *session = new ProbeSession(rig.toolbar.get(), rig.userId, rig.courseId, true, false);
    ASSERT_TRUE(runClass(session));
    // Keeps the creation open for the length of the test, so the foreign reply arrives while the
    // session is still expecting its own.
    rig.cloud.setFault("POST", kCreateStdzn, TestCloudFault::stalledBody());
    session->handleCreateQuiz(1, QStringLiteral("Quiz"), 1, 1, 1, false);
    ASSERT_TRUE(rig.cloud.waitForRequest("POST", kCreateStdzn).has_value());

    // Another reply of the same manager while the creation is out.
    rig.cloud.setReply("GET", "/v1/other", TestCloudReply::json(200, R"({"activityId":"not-the-quiz","id":"x"})"));
    QNetworkAccessManager nam;
    QNetworkReply *other = nam.get(QNetworkRequest(QUrl(rig.serviceBaseUrl() + QStringLiteral("/v1/other"))));
    ASSERT_TRUE(QTest::qWaitFor([other] { return other->isFinished(); }, kWaitMs));
    QSignalSpy created(session, &clsVellCourseSession::on_createQuizCompleted);
    // The foreign reply is finished, was successful and even carries an activityId. The session
    // must tell it apart by which reply it is, not by its content or by the current sub-stage.
    session->handleNetworkRequestCompletion(other);

    EXPECT_TRUE(session->quizId().isEmpty());
    EXPECT_TRUE(session->activityId().isEmpty());
    // The creation is still pending: the foreign reply neither completed it nor moved the
    // sub-stage on.
    EXPECT_EQ(session->initSubStage(), clsVellCourseSession::INIT_SUB_CREATE_QUIZ);
    QTest::qWait(0);
    EXPECT_EQ(created.size(), 0);
    rig.cloud.clearScripts("POST", kCreateStdzn);
    delete session;
}

TEST_F(QuizSession, CreationReplyDuringAResumeStageIsReadAsTheQuiz)
{
    std::unique_ptr<clsVellCourseSession> session(rig.createSession(false));
    ASSERT_TRUE(runClass(session.get()));
    rig.cloud.setReply("POST", kCreateStdzn, TestCloudReply::json(200, R"({"activityId":"quiz-r"})"));
    // The delay applies to the standing reply set above. It leaves 300 ms in which the test can
    // change the stage before the answer arrives.
    rig.cloud.setFault("POST", kCreateStdzn, TestCloudFault::delayed(std::chrono::milliseconds(300)));
    QSignalSpy created(session.get(), &clsVellCourseSession::on_createQuizCompleted);
    session->handleCreateQuiz(1, QStringLiteral("Quiz"), 1, 1, 1, false);
    // The start chain waits for its last resume reply meanwhile.
    session->setInitStageForTest(clsVellCourseSession::INIT_RETRIEVE_ALL_QUESTIONS_CONFIDENCES);
    ASSERT_TRUE(created.wait(kWaitMs));
    QTest::qWait(0);

    ASSERT_EQ(created.size(), 1);
    EXPECT_FALSE(created[0][0].toBool()) << "created, not failed";
    EXPECT_EQ(session->quizId(), QStringLiteral("quiz-r"));
    EXPECT_EQ(session->inProgress(), clsVellCourseSession::ACTIVITY_QUIZ);
    // Two things are in progress at once, the creation and the resume stage. The reply belongs to
    // the first, so the stage must stay where the test put it.
    EXPECT_EQ(session->initStage(), clsVellCourseSession::INIT_RETRIEVE_ALL_QUESTIONS_CONFIDENCES)
        << "the creation reply is not the resume stage's reply";
    rig.cloud.clearScripts("POST", kCreateStdzn);
}

TEST_F(QuizSession, SessionDeletedWhileTheCreationDialogRuns)
{
    rig.cloud.setFault("POST", kCreateStdzn, TestCloudFault::withStatus(503, "{}"));
    // A guarded pointer, because the callback below deletes the session in the middle of the test;
    // it turns null at that moment.
    QPointer<clsVellCourseSession> session(rig.createSession(false));
    ASSERT_TRUE(runClass(session));
    bool completed = false;
    QObject::connect(session.data(), &clsVellCourseSession::on_createQuizCompleted, [&] { completed = true; });

    // The session is destroyed while its own dialog is up. The cancel answer goes unused if the
    // dialog disappears with the session, which the answerer allows for.
    CreationDialogAnswerer answerer({false}, [&] { delete session.data(); });
    session->handleCreateQuiz(1, QStringLiteral("Quiz"), 1, 1, 1, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answerer.seen.empty(); }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([] { return visibleDialog(QStringLiteral("dlgErrorRetry")) == nullptr; }, kWaitMs));
    QTest::qWait(0);
    EXPECT_TRUE(session.isNull());
    // A session that is gone must not report a completion, even after the dialog's wait has
    // unwound and the queued events have run.
    EXPECT_FALSE(completed);
}

// ---- Start and the question map

TEST_F(QuizSession, QuizStartedMapsQuestionsOfEveryForm)
{
    // A question goes under its own number, or under its position counted from 1 if it has none.
    // In the mixed case "a" brings number 5, while "b" has none and is second in the list, giving
    // {5: a, 2: b}. On a resumed start a nested question is not read, so the second entry becomes
    // position 2 with an empty id.
    struct Case
    {
        const char *name;
        const char *started; // allQuestionsStarted, JSON
        bool isResumed;
        IntToStringMap expected;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"nested, numbered", R"([{"question":{"questionId":"q2","questionNumber":2}},)"
                             R"({"question":{"questionId":"q1","questionNumber":1}}])",
         false, {{1, "q1"}, {2, "q2"}}},
        {"flat, by position", R"([{"questionId":"a"},{"questionId":"b"},{"questionId":"c"}])", false,
         {{1, "a"}, {2, "b"}, {3, "c"}}},
        {"flat and nested mixed", R"([{"questionId":"a","questionNumber":5},{"question":{"questionId":"b"}}])", false,
         {{5, "a"}, {2, "b"}}},
        {"resumed reads the flat form only", R"([{"questionId":"r1","questionNumber":3},)"
                                             R"({"question":{"questionId":"n2","questionNumber":9}}])",
         true, {{3, "r1"}, {2, ""}}},
        {"element without an id", R"([{"questionNumber":1}])", false, {{1, ""}}},
        {"empty list", "[]", false, {}},
    };
    // clang-format on

    std::unique_ptr<clsVellCourseSession> session(rig.createSession(false));
    ASSERT_TRUE(runClass(session.get()));
    session->setAttendanceId(QStringLiteral("att-9"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonArray started = QJsonDocument::fromJson(c.started).array();
        const QJsonArray results = QJsonDocument::fromJson(R"([{"r":1}])").array();
        // The spies are made anew for each case because all cases share one session; their counts
        // would otherwise add up.
        QSignalSpy confirms(session.get(), &clsVellCourseSession::on_quizzingQuestionConfirm);
        QSignalSpy allStarted(session.get(), &clsVellCourseSession::on_allQuestionsStarted);
        QSignalSpy starting(session.get(), &clsVellCourseSession::on_startQuizzingQuestion);

        session->handleQuizStarted(1, QStringLiteral("sess-1"), 4, QStringLiteral("Quiz"), 2, 1.5, 3.0, true, started,
                                   results, c.isResumed);

        ASSERT_EQ(confirms.size(), 1);
        EXPECT_TRUE(confirms[0][0].toBool());
        // A resumed start still confirms and announces the start, but does not send the list of
        // started questions again.
        if (c.isResumed) {
            EXPECT_EQ(allStarted.size(), 0);
        } else {
            ASSERT_EQ(allStarted.size(), 1);
            EXPECT_EQ(allStarted[0][0].toInt(), 1);
            EXPECT_TRUE(allStarted[0][1].toBool());
            EXPECT_EQ(allStarted[0][2].toString(), QStringLiteral("sess-1"));
            EXPECT_EQ(allStarted[0][3].toJsonArray(), started);
            EXPECT_EQ(allStarted[0][4].toJsonArray(), results);
            EXPECT_EQ(allStarted[0][9].toDouble(), 3.0);
            EXPECT_TRUE(allStarted[0][10].toBool());
        }
        ASSERT_EQ(starting.size(), 1);
        const QList<QVariant> &args = starting[0];
        EXPECT_EQ(args[0].toInt(), 1);
        EXPECT_EQ(args[1].toString(), rig.courseId);
        EXPECT_EQ(args[2].toString(), QString::fromLatin1(kMeetingId));
        EXPECT_EQ(args[4].toString(), QStringLiteral("att-9"));
        // The map is compared as a whole, so a question placed under a wrong number fails here
        // even if the number of entries is right.
        EXPECT_EQ(args[5].value<IntToStringMap>(), c.expected);
        EXPECT_EQ(args[6].toString(), QStringLiteral("sess-1"));
        EXPECT_EQ(args[7].toInt(), 4);
        // The two point values passed in differ: 1.5 arrives here, while 3.0 was checked in the
        // list signal above. An exchange of the two would therefore be caught.
        EXPECT_EQ(args[10].toDouble(), 1.5);
        EXPECT_EQ(session->meetingId(), session->classSessionId());
    }
}

// The created quiz already counts as the running activity, shown as 2 in the log. The start notes
// that and still goes ahead, taking over question type 3 and number 1.
TEST_F(QuizSession, StartAfterCreationAndResumedStart)
{
    std::unique_ptr<clsVellCourseSession> session(sessionWithQuiz("quiz-5"));
    QSignalSpy confirms(session.get(), &clsVellCourseSession::on_quizzingQuestionConfirm);
    QSignalSpy resets(session.get(), &clsVellCourseSession::on_respondentCountReset);
    QSignalSpy starting(session.get(), &clsVellCourseSession::on_startQuizzingQuestion);
    LogCapture log;

    session->handleStartQuizzingQuestion(3, true, 30, false, false, 1, QString(), 4, true);

    EXPECT_TRUE(log.has("m_inProgress in NOT ACTIVITY_NONE. it is 2"));
    ASSERT_EQ(resets.size(), 1);
    // The reset passes on the question type that was started, here 3; at the creation of a quiz it
    // carries 0.
    EXPECT_EQ(resets[0][0].toInt(), 3);
    EXPECT_EQ(session->inProgressQuestionType(), 3);
    EXPECT_EQ(session->inProgressQuestionNumber(), 1);
    QTest::qWait(0);
    EXPECT_EQ(confirms.size(), 0) << "a resumed start runs no worker and confirms nothing";
    EXPECT_EQ(starting.size(), 0);
}

TEST_F(QuizSession, WorkerStartsTheQuizAndTheMapFollows)
{
    struct Case
    {
        const char *name;
        bool preAuthored;
        int quizType;
    };
    const std::vector<Case> cases = {
        {"quick start: one batch", false, 0},
        {"pre-authored: questions, then results", true, 1},
    };
    // One answer serves both ways of starting: a quick start posts a batch of questions, and a
    // pre-authored quiz reads its questions and then their results. Both must lead to the same
    // map.
    const std::string batch = R"([{"question":{"questionId":"q1","questionNumber":1}},)"
                              R"({"question":{"questionId":"q2","questionNumber":2}}])";
    rig.cloud.setReply("POST", "/v2/activities/:activityid/questions/batch", TestCloudReply::json(200, batch));
    rig.cloud.setReply("GET", "/v2/activities/:activityid/questions", TestCloudReply::json(200, batch));
    rig.cloud.setReply("GET", "/v2/activities/:activityid/questions/results",
                       TestCloudReply::json(200, R"([{"questionId":"q1"}])"));
    // Declared before the sessions that get pointers to them, so the queues outlive each session
    // and its worker.
    clsScreenShotQueue screenShots;
    clsScreenShotQueue quizScreenShots;

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<clsVellCourseSession> session(sessionWithQuiz("quiz-w"));
        session->setScreenShotQueues(&screenShots, &quizScreenShots);
        QSignalSpy confirms(session.get(), &clsVellCourseSession::on_quizzingQuestionConfirm);
        QSignalSpy starting(session.get(), &clsVellCourseSession::on_startQuizzingQuestion);
        QSignalSpy allStarted(session.get(), &clsVellCourseSession::on_allQuestionsStarted);

        if (c.preAuthored)
            session->handleStartPreAuthoredQuizzingQuestion(1, false, 0, true, false, 1, QString(), 2, false);
        else
            session->handleStartQuizzingQuestion(1, false, 0, true, false, 1, QString(), 2, false);

        // The start signal comes at the end of the worker's requests. By then the confirmation and
        // the question list must already have been sent, which is why the checks below do not
        // wait.
        ASSERT_TRUE(QTest::qWaitFor([&] { return starting.size() == 1; }, kWaitMs));
        ASSERT_EQ(confirms.size(), 1);
        EXPECT_TRUE(confirms[0][0].toBool());
        ASSERT_EQ(allStarted.size(), 1);
        EXPECT_EQ(allStarted[0][0].toInt(), c.quizType);
        EXPECT_EQ(starting[0][0].toInt(), c.quizType);
        EXPECT_EQ(starting[0][3].toString(), QStringLiteral("quiz-w"));
        EXPECT_EQ(starting[0][5].value<IntToStringMap>(), (IntToStringMap{{1, "q1"}, {2, "q2"}}));
        EXPECT_EQ(starting[0][6].toString(), QStringLiteral("quiz-w"));
        EXPECT_EQ(session->inProgress(), clsVellCourseSession::ACTIVITY_QUIZ);
        // Collecting votes begins separately from the start signal, so it is waited for and not
        // checked at once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return session->isCollectingVotes(); }, kWaitMs));
    }
}

// A pre-authored quiz after a quick-start quiz in the same class runs under
// its own activity: its questions are read from it, and its start names it
// to the results, whose records send their grades to it.
TEST_F(QuizSession, APreAuthoredQuizAfterAQuickStartRunsUnderItsOwnActivity)
{
    const std::string questions = R"([{"question":{"questionId":"p1","questionNumber":1}}])";
    rig.cloud.setReply("GET", "/v2/activities/:activityid/questions", TestCloudReply::json(200, questions));
    rig.cloud.setReply("GET", "/v2/activities/:activityid/questions/results",
                       TestCloudReply::json(200, R"([{"questionId":"p1"}])"));
    clsScreenShotQueue screenShots;
    clsScreenShotQueue quizScreenShots;
    std::unique_ptr<clsVellCourseSession> session(sessionWithQuiz("quick-1"));
    session->setScreenShotQueues(&screenShots, &quizScreenShots);
    QSignalSpy starting(session.get(), &clsVellCourseSession::on_startQuizzingQuestion);
    QSignalSpy allStarted(session.get(), &clsVellCourseSession::on_allQuestionsStarted);
    rig.cloud.clearRequests();

    // Set before the start, this replaces quick-1 as the session's quiz. The start signals,
    // `quizId()` and the request path must then all name pre-2.
    session->setPreAuthoredQuizActivityId(QStringLiteral("pre-2"));
    session->handleStartPreAuthoredQuizzingQuestion(1, false, 0, true, false, 1, QString(), 1, false);

    ASSERT_TRUE(QTest::qWaitFor([&] { return starting.size() == 1; }, kWaitMs));
    ASSERT_EQ(allStarted.size(), 1);
    EXPECT_EQ(allStarted[0][2].toString(), QStringLiteral("pre-2")) << "the results' activity";
    EXPECT_EQ(starting[0][3].toString(), QStringLiteral("pre-2"));
    EXPECT_EQ(starting[0][6].toString(), QStringLiteral("pre-2"));
    EXPECT_EQ(session->quizId(), QStringLiteral("pre-2"));
    const auto asked = rig.cloud.requests("GET", "/v2/activities/:activityid/questions");
    ASSERT_FALSE(asked.empty());
    // The matched route is the same for any activity, so the path as sent is what shows whose
    // questions were read.
    EXPECT_EQ(asked.front().path, "/v2/activities/pre-2/questions");
}

// ---- Stop

TEST_F(QuizSession, StopEndsTheActivityAndReportsInOrder)
{
    struct Case
    {
        const char *name;
        bool standardized;
        std::string method;
        std::string route;
        std::string path;
    };
    const std::vector<Case> cases = {
        {"standardized", true, "POST", kEndActivity, "/v2/activities/quiz%2F1%20%3Fx/end-activity"},
        {"older form", false, "PATCH", kActivity, "/v2/activities/quiz%2F1%20%3Fx"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The helper prepares its creation reply for the standardized route only. The flag is
        // therefore true while the quiz is made and takes the case's value just before the stop.
        globalStdznApiReady = true;
        std::unique_ptr<clsVellCourseSession> session(runningQuiz("quiz/1 ?x"));
        globalStdznApiReady = c.standardized;
        rig.cloud.clearRequests();
        rig.cloud.queueReply(c.method, c.route, TestCloudReply::json(200, R"({"activityId":"quiz/1 ?x"})"));

        // Both signals write to one list, since two separate spies would give their counts but not
        // which came first. The stop request has to precede the confirmation.
        QStringList order;
        QObject::connect(session.get(), &clsVellCourseSession::on_quizQuestionStopRequested,
                         [&](QString quizId) { order << QStringLiteral("stopRequested ") + quizId; });
        QObject::connect(session.get(), &clsVellCourseSession::on_quizStopConfirm,
                         [&](bool ok) { order << QStringLiteral("confirm ") + (ok ? "true" : "false"); });
        LogCapture log;
        const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
        session->handleStopQuizzingQuestion();

        ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() == 2; }, kWaitMs));
        // Gives a doubled signal the chance to arrive before the list is compared.
        QTest::qWait(0);
        EXPECT_EQ(order, (QStringList{QStringLiteral("stopRequested quiz/1 ?x"), QStringLiteral("confirm true")}));
        EXPECT_EQ(session->inProgress(), clsVellCourseSession::ACTIVITY_NONE);
        EXPECT_EQ(session->inProgressQuestionType(), 0);

        const auto sent = rig.cloud.requests(c.method, c.route);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].path, c.path);
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(sent[0].body));
        EXPECT_EQ(QByteArray::fromStdString(sent[0].body), doc.toJson(QJsonDocument::Indented));
        if (c.standardized) {
            // The standardized route says what happens in its path and sends an empty object. The
            // older form patches the activity itself and has to give the time it ended.
            EXPECT_EQ(doc.object(), QJsonObject());
            EXPECT_EQ(sent[0].header("Authorization"), "Bearer " + rig.bearerToken.toStdString());
        } else {
            EXPECT_EQ(doc.object().keys(), QStringList{QStringLiteral("ended")});
            const QString ended = doc.object().value(QStringLiteral("ended")).toString();
            EXPECT_TRUE(kIsoUtcMs.match(ended).hasMatch()) << ended.toStdString();
            EXPECT_GE(QDateTime::fromString(ended, Qt::ISODateWithMs), before);
        }
        for (const QString &line : log.lines())
            EXPECT_FALSE(line.contains(rig.bearerToken)) << line.toStdString();
    }
}

// The quiz has been created but no question was started. The stop is logged and goes no further:
// no request is built and no signal is sent.
TEST_F(QuizSession, StopWithNothingRunningSendsNothing)
{
    std::unique_ptr<clsVellCourseSession> session(sessionWithQuiz("quiz-3"));
    rig.cloud.clearRequests();
    QSignalSpy stopped(session.get(), &clsVellCourseSession::on_quizQuestionStopRequested);
    QSignalSpy confirms(session.get(), &clsVellCourseSession::on_quizStopConfirm);
    LogCapture log;
    session->handleStopQuizzingQuestion();
    EXPECT_TRUE(log.has("handleStopQuizzingQuestion"));
    EXPECT_FALSE(log.anyContains(QStringLiteral("requestBody="))) << "no request built";
    EXPECT_EQ(stopped.size(), 0);
    EXPECT_EQ(confirms.size(), 0);
}

TEST_F(QuizSession, LiveQuizEndIsIgnoredWhileTheStopIsOutAndObeyedAfter)
{
    std::unique_ptr<clsVellCourseSession> session(runningQuiz("quiz-8"));
    // The stop request stays open, which is the state in which the live event must be ignored.
    rig.cloud.setFault("POST", kEndActivity, TestCloudFault::stalledBody());
    QSignalSpy stopped(session.get(), &clsVellCourseSession::on_quizQuestionStopRequested);
    QSignalSpy confirms(session.get(), &clsVellCourseSession::on_quizStopConfirm);
    LogCapture log(LogCapture::Typed);

    session->handleStopQuizzingQuestion();
    ASSERT_TRUE(rig.cloud.waitForRequest("POST", kEndActivity).has_value());

    // The request under way decides.
    session->handleQuizStopOnPusherEvent();
    EXPECT_TRUE(log.has("debug Stop quiz request is in progress. Ignoring this quiz stop pusher event."));
    EXPECT_EQ(stopped.size(), 0);
    EXPECT_EQ(confirms.size(), 0);
    EXPECT_EQ(session->inProgress(), clsVellCourseSession::ACTIVITY_QUIZ);

    // No answer: the time-out reports the failure and offers the retry.
    ASSERT_TRUE(QMetaObject::invokeMethod(session.get(), "handleStopQuizTimedout"));
    ASSERT_EQ(confirms.size(), 1);
    EXPECT_FALSE(confirms[0][0].toBool());
    EXPECT_TRUE(log.has("critical Quiz stop FAILED: timed out"));
    QWidget *dialog = nullptr;
    // The stop dialog has another object name than the creation dialog. The lambda assigns and
    // tests in one step, so the loop ends as soon as a dialog is found and `dialog` points to it.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (dialog = visibleDialog(QStringLiteral("dlgErrorRetryOnTop"))); }, kWaitMs));
    const DialogSeen seen = textsOf(dialog);
    EXPECT_EQ(seen.title, QStringLiteral("Stop quiz failed"));
    EXPECT_EQ(seen.context, QStringLiteral("Could not stop quiz on server"));
    EXPECT_EQ(seen.details,
              QStringLiteral("Failed to stop quiz. If the network connection has been restored, try again."));

    // Cancel keeps the quiz running; the live end then ends it.
    press(dialog, false);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(session->inProgress(), clsVellCourseSession::ACTIVITY_QUIZ);
    // The question state has to survive the cancel, as the quiz is still open on the server and a
    // later stop or live end depends on it.
    EXPECT_EQ(session->inProgressQuestionType(), 1);
    EXPECT_EQ(stopped.size(), 0);

    // With no stop request out, the same event now ends the quiz. Both signals come inside the
    // call, and the count of requests below stays at the one sent before.
    session->handleQuizStopOnPusherEvent();
    ASSERT_EQ(stopped.size(), 1);
    EXPECT_EQ(stopped[0][0].toString(), QStringLiteral("quiz-8"));
    ASSERT_EQ(confirms.size(), 2);
    EXPECT_TRUE(confirms[1][0].toBool());
    EXPECT_EQ(session->inProgress(), clsVellCourseSession::ACTIVITY_NONE);
    EXPECT_EQ(session->inProgressQuestionType(), 0);
    EXPECT_EQ(rig.cloud.requests("POST", kEndActivity).size(), 1u) << "nothing sent again";
    rig.cloud.clearScripts("POST", kEndActivity);
}

TEST_F(QuizSession, FailedStopConfirmsFalseOnceAndRetryStops)
{
    struct Case
    {
        const char *name;
        std::optional<TestCloudFault> fault;
        std::optional<TestCloudReply> reply;
        const char *critical;
    };
    const std::vector<Case> cases = {
        {"server error status", TestCloudFault::withStatus(502, "{}"), std::nullopt,
         "critical Quiz stop FAILED: UnknownServerError"},
        {"refused with an error object", std::nullopt,
         TestCloudReply::json(200, R"({"error":{"code":"E4","description":"locked"}})"),
         "critical Quiz stop FAILED: E4 locked"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<clsVellCourseSession> session(runningQuiz("quiz-4"));
        rig.cloud.clearRequests();
        // Two failures, then the cloud ends the quiz.
        rig.cloud.setReply("POST", kEndActivity, TestCloudReply::json(200, "{}"));
        // One failure is for the first stop and one for the second stop made while the dialog is
        // up. The third attempt, the retry, gets the standing reply.
        for (int i = 0; i < 2; ++i) {
            if (c.fault)
                rig.cloud.queueFault("POST", kEndActivity, *c.fault);
            if (c.reply)
                rig.cloud.queueReply("POST", kEndActivity, *c.reply);
        }
        QSignalSpy stopped(session.get(), &clsVellCourseSession::on_quizQuestionStopRequested);
        QSignalSpy confirms(session.get(), &clsVellCourseSession::on_quizStopConfirm);
        LogCapture log(LogCapture::Typed);

        session->handleStopQuizzingQuestion();
        QWidget *dialog = nullptr;
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return (dialog = visibleDialog(QStringLiteral("dlgErrorRetryOnTop"))); }, kWaitMs));
        // The confirmation does not wait for the dialog to be answered: the toolbar hears false at
        // once, while the quiz is still the running activity.
        ASSERT_EQ(confirms.size(), 1) << "one per failed attempt";
        EXPECT_FALSE(confirms[0][0].toBool());
        EXPECT_EQ(stopped.size(), 0);
        EXPECT_TRUE(log.has(c.critical)) << log.lines().join('\n').toStdString();
        EXPECT_EQ(session->inProgress(), clsVellCourseSession::ACTIVITY_QUIZ);

        // A second stop from the toolbar fails while the dialog is up: still one dialog.
        session->handleStopQuizzingQuestion();
        ASSERT_TRUE(QTest::qWaitFor([&] { return confirms.size() == 2; }, kWaitMs));
        QTest::qWait(0);
        EXPECT_FALSE(confirms[1][0].toBool());
        // `visibleDialog()` stops at the first match, so the windows are counted here to rule out
        // a second dialog on top of the first.
        int shown = 0;
        for (QWidget *widget : QApplication::topLevelWidgets())
            shown += widget->objectName() == QStringLiteral("dlgErrorRetryOnTop") && widget->isVisible() ? 1 : 0;
        EXPECT_EQ(shown, 1);

        // The retry answers for both failed stops. It sends one more request, three in all, and
        // its success closes the dialog and ends the quiz.
        press(dialog, true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return confirms.size() == 3; }, kWaitMs));
        EXPECT_TRUE(confirms[2][0].toBool());
        ASSERT_EQ(stopped.size(), 1);
        EXPECT_EQ(stopped[0][0].toString(), QStringLiteral("quiz-4"));
        EXPECT_EQ(session->inProgress(), clsVellCourseSession::ACTIVITY_NONE);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(rig.cloud.requests("POST", kEndActivity).size(), 3u);
        rig.cloud.clearScripts("POST", kEndActivity);
    }
}

// The toolbar may stop again as soon as a failure is confirmed, before the
// failed stop's queued retry has run.
TEST_F(QuizSession, AStopRightAfterAFailedOneIsNotUndoneByItsRetry)
{
    std::unique_ptr<clsVellCourseSession> session(runningQuizWhoseFirstStopFails("quiz-9"));
    QSignalSpy stopped(session.get(), &clsVellCourseSession::on_quizQuestionStopRequested);
    bool stoppedAgain = false;
    QObject::connect(session.get(), &clsVellCourseSession::on_quizStopConfirm, session.get(), [&](bool ok) {
        // The flag limits this to one more stop. Without it each further failure would send
        // another request from inside the signal.
        if (!ok && !stoppedAgain) {
            stoppedAgain = true;
            session->handleStopQuizzingQuestion();
        }
    });

    session->handleStopQuizzingQuestion();
    // The second stop is sent from within the first one's failure signal, so the first stop's
    // clean-up runs after it. That clean-up must not discard the reply now being waited for.
    ASSERT_TRUE(stopped.wait(kWaitMs)) << "the second stop's reply was dropped";
    EXPECT_TRUE(stoppedAgain);
    EXPECT_EQ(stopped[0][0].toString(), QStringLiteral("quiz-9"));
    EXPECT_EQ(session->inProgress(), clsVellCourseSession::ACTIVITY_NONE);
    QTest::qWait(0);
    // The retry queued by the failed stop has to find that a newer stop has taken its place and
    // show nothing.
    EXPECT_EQ(visibleDialog(QStringLiteral("dlgErrorRetryOnTop")), nullptr)
        << "the failed stop's retry dialog came over the stop that worked";
    EXPECT_EQ(rig.cloud.requests("POST", kEndActivity).size(), 2u);
    rig.cloud.clearScripts("POST", kEndActivity);
}

// The failed reply's finish comes a moment after its error, as on a loaded
// machine: the toolbar still hears of the failure and can stop again.
TEST_F(QuizSession, AFailureWhoseFinishComesLateIsStillTold)
{
    std::unique_ptr<clsVellCourseSession> session(runningQuizWhoseFirstStopFails("quiz-10"));
    QSignalSpy stopped(session.get(), &clsVellCourseSession::on_quizQuestionStopRequested);
    QSignalSpy confirms(session.get(), &clsVellCourseSession::on_quizStopConfirm);
    {
        // While this object lives, the finish of the end-activity reply is held back, so the
        // confirmation expected below can only come from the reply's error.
        ReplyFinishHeldBack late(QStringLiteral("/end-activity"));
        session->handleStopQuizzingQuestion();
        ASSERT_TRUE(QTest::qWaitFor([&] { return confirms.size() == 1; }, kWaitMs))
            << "the toolbar waits for the stop for good";
        // Shows that a finish really was held back; without it the test could pass without having
        // tried the late case.
        EXPECT_GE(late.held(), 1);
    }
    EXPECT_FALSE(confirms[0][0].toBool());
    QWidget *dialog = nullptr;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (dialog = visibleDialog(QStringLiteral("dlgErrorRetryOnTop"))); }, kWaitMs));
    // The finish may arrive after the block ends. The quiz must still be running then, with the
    // dialog offering the retry.
    EXPECT_EQ(session->inProgress(), clsVellCourseSession::ACTIVITY_QUIZ);

    press(dialog, true);
    ASSERT_TRUE(stopped.wait(kWaitMs));
    // One confirmation for the failure and one for the retry: the late finish of the first reply
    // added none of its own.
    ASSERT_EQ(confirms.size(), 2);
    EXPECT_TRUE(confirms[1][0].toBool());
    EXPECT_EQ(rig.cloud.requests("POST", kEndActivity).size(), 2u);
    rig.cloud.clearScripts("POST", kEndActivity);
}

} // namespace
