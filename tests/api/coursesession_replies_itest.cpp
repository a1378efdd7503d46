// Replies of a running class and the class end, against the loopback cloud:
// the end-meeting request on the wire and what its reply makes the toolbar
// do, the attendance roster and quiz creation replies of the running class,
// and which replies of the other manager are read or left to their own slots.

#include "api/clsVellConnectionManager.h"
#include "api/clsVellCourseSession.h"
#include "support/CourseSessionRig.h"
#include "support/LogCapture.h"
#include "support/QtText.h"
#include "support/RecordingToolbarSink.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloud.h"
#include "support/testcloud/TestCloudSessionSocket.h"
#include "util/Decision.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using VCM = clsVellConnectionManager;
using testcloud::TestCloudFault;
using testcloud::TestCloudReply;
using testcloud::TestCloudRequest;
using testcloud::TestCloudSessionSocket;

// The route constants are templates, not paths: the cloud matches a real request against them, so
// an entry for ":meetingid" serves whatever meeting id a test uses. The same strings register
// replies, queue faults and look up recorded requests, while the recorded request itself carries
// the concrete path.
const char *const kStartMeeting = "/v1/courses/:courseid/start-meeting";
const char *const kEndMeeting = "/v1/meetings/:meetingid/end-meeting";
const char *const kRoster = "/pelvar/v3/course/attendance/info/*";
const char *const kAttendanceIds = "/v1/meetings/:meetingid/attendances";

// Expected JSON is compared as a parsed document, so key order and spacing do not matter. Text
// that is not JSON gives a null document instead of an error.
QJsonDocument parse(const std::string &text)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(text));
}

// Counts lines, not occurrences, and matches letter case exactly. The roster test uses the count
// as a step counter: one more matching line means one more step is finished.
int countLinesContaining(const LogCapture &log, const QString &text)
{
    int count = 0;
    for (const QString &line : log.lines()) {
        if (line.contains(text))
            ++count;
    }
    return count;
}

// Reaches the dispatchers the managers call, to hand them replies of the
// test's own requests.
class ProbeSession : public clsVellCourseSession
{
public:
    using clsVellCourseSession::clsVellCourseSession;
    using clsVellCourseSession::handleNetworkRequestCompletion;
    using clsVellCourseSession::handleOtherNetworkRequestCompletion;
};

// Each test gets a fresh cloud and toolbar, with standing answers that let a class start. Tests
// that end a class or read other replies add their own routes on top.
class CourseSessionReplies : public ::testing::Test
{
protected:
    // The rig has to run before a reply can be set, and the ASSERT ends the set-up there if it
    // does not. Without the start-meeting answer runClass could not reach the running stage.
    void SetUp() override
    {
        ASSERT_TRUE(rig.start()) << rig.lastError();
        rig.cloud.setReply("POST", kStartMeeting,
                           TestCloudReply::json(200, R"({"meetingId":"meet-1","meetingType":"CLASS",)"
                                                     R"("name":"Monday","groupsState":"INACTIVE"})"));
        // Asked for by an attendance course whose attendance id is not known when its socket
        // connects. The empty array answers that request without giving it an id.
        rig.cloud.setReply("GET", kAttendanceIds, TestCloudReply::json(200, "[]"));
    }

    // Starts the class the way the toolbar does and waits until the socket
    // has connected and the class runs.
    bool runClass(clsVellCourseSession *session)
    {
        // Returns false on a time-out instead of failing the test, so callers have to assert the
        // result. The wait runs the event loop, which the start-meeting reply and the socket need
        // to get through.
        session->handleStartCourseSession();
        return QTest::qWaitFor([session] { return session->initStage() == clsVellCourseSession::INIT_COMPLETED; },
                               kWaitMs);
    }

    // A finished reply of the test's own GET to the cloud.
    QNetworkReply *finishedReply(const std::string &path, const std::string &method = "GET")
    {
        // The request goes through the test's own manager, so the session's managers do not see it
        // finish and the test decides when the session gets the reply. The path may carry a query.
        // The body is left unread, as the tests measure what the session reads of it.
        QNetworkRequest request(QUrl(rig.serviceBaseUrl() + q(path)));
        QNetworkReply *reply = m_nam.sendCustomRequest(request, QByteArray::fromStdString(method));
        // An ASSERT cannot be used in a function that returns a value, so a time-out is recorded
        // here and the reply handed back unfinished. Callers check isFinished() again before they
        // go on.
        EXPECT_TRUE(QTest::qWaitFor([reply] { return reply->isFinished(); }, kWaitMs));
        return reply;
    }

    // Declared before the manager and so destroyed after it: replies still owned by the manager go
    // first, while the cloud they came from is still there.
    CourseSessionRig rig;
    QNetworkAccessManager m_nam;
};

// ---- Class end: the request

TEST_F(CourseSessionReplies, EndClassSendsEndMeetingForTheRightMeeting)
{
    // A session can know two meetings: its own and the one offered for resuming. The case says
    // which is passed, which must appear in the path and which the session must hold afterwards.
    struct Case
    {
        // Goes into SCOPED_TRACE, so a failed check inside the loop names its case.
        const char *name;
        bool exitPoll;
        bool fromResume;
        QString resumeId;
        QString ownMeeting;
        std::string pathMeeting; // as it must appear in the path, encoded
        QString meetingAfter;
        std::string createExitPoll;
    };
    // In the first case the slash, the space and the question mark of "meet/1 a?x" become %2F, %20
    // and %3F. Unencoded, the slash would add a path segment and the question mark would start the
    // query. In the second the resume id is passed but not used, because fromResume is false; in
    // the third "resume-7" replaces "own-2".
    const std::vector<Case> cases = {
        {"toolbar end with exit poll, id needing encoding", true, false, QString(), QStringLiteral("meet/1 a?x"),
         "meet%2F1%20a%3Fx", QStringLiteral("meet/1 a?x"), "true"},
        {"toolbar end ignores a resume id", false, false, QStringLiteral("other"), QStringLiteral("own-1"), "own-1",
         QStringLiteral("own-1"), "false"},
        {"resume decision ends the offered meeting", false, true, QStringLiteral("resume-7"), QStringLiteral("own-2"),
         "resume-7", QStringLiteral("resume-7"), "false"},
    };
    // A standing reply, so the one route answers the end of every case below, whatever its meeting
    // id.
    rig.cloud.setReply("POST", kEndMeeting, TestCloudReply::json(200, R"({"classSessionId":"cs"})"));

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Requests and toolbar calls of the case before would otherwise satisfy the waits below
        // and spoil the count of exactly one request.
        rig.cloud.clearRequests();
        rig.toolbar->clearCalls();
        std::unique_ptr<clsVellCourseSession> session(rig.createSession(false));
        // Hands the session its meeting id without a start-meeting request. The end needs an id
        // for its path, and the request count at the end of the loop relies on nothing else having
        // been sent.
        session->setStartClassOption(IToolbarEventSink::START_CLASS_t(1), c.ownMeeting);

        // The two clock readings bracket the call, so the end time given to the toolbar must lie
        // between them. Both bounds are inclusive, since the whole call may fit in one
        // millisecond.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        session->handleEndClassUnifiedSession(c.exitPoll, c.fromResume, c.resumeId);
        const qint64 after = QDateTime::currentMSecsSinceEpoch();

        // These checks run before the event loop does, so the stage, the stopped heartbeat and the
        // meeting id are set by the call itself and do not wait for the cloud's reply.
        EXPECT_EQ(session->initStage(), clsVellCourseSession::INIT_END_CLASS);
        EXPECT_FALSE(session->isHeartbeatActive());
        EXPECT_EQ(session->meetingId(), c.meetingAfter);
        const auto ended = rig.toolbar->callsTo(QStringLiteral("setClassEndedTime"));
        // Has to be an ASSERT: last() on an empty list is undefined behaviour.
        ASSERT_FALSE(ended.isEmpty());
        EXPECT_GE(ended.last().args.value(0).toLongLong(), before);
        EXPECT_LE(ended.last().args.value(0).toLongLong(), after);

        // Waits for the request to arrive at the cloud, not for the session to get its reply; what
        // the reply does is tested separately below.
        const auto seen = rig.cloud.waitForRequest("POST", kEndMeeting);
        ASSERT_TRUE(seen.has_value());
        // The path is compared as it was on the wire, still encoded. Both options travel in the
        // query and the POST has an empty body.
        EXPECT_EQ(seen->path, "/v1/meetings/" + c.pathMeeting + "/end-meeting");
        EXPECT_EQ(seen->query, "cascade=true&createExitPoll=" + c.createExitPoll);
        EXPECT_EQ(seen->body, "");
        // The REST call carries the bearer token, unlike the socket handshake, which is signed.
        EXPECT_EQ(seen->header("Authorization"), "Bearer " + rig.bearerToken.toStdString());
        EXPECT_EQ(seen->header("Accept"), "application/json");
        EXPECT_EQ(seen->header(VCM::VELL_API_CLIENT_TAG_NAME.toStdString()),
                  VCM::VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER.toStdString());
        EXPECT_EQ(rig.cloud.requests().size(), 1u) << "only the end-meeting request goes out";
    }
}

// ---- Class end: the reply

TEST_F(CourseSessionReplies, EndClassReplyIsLoggedAndResumeDecisionGoesOn)
{
    // A case sets either a reply or a fault. A reply is JSON that arrives with status 200; a fault
    // is a failing status or a body left out. The log line tells which way the session took it.
    struct Case
    {
        const char *name;
        bool fromResume;
        std::optional<TestCloudReply> reply;
        std::optional<TestCloudFault> fault;
        const char *logLine; // the warning or info line the reply leads to
    };
    // The error name in the log is that of the transport: 503 gives ServiceUnavailableError and
    // 404 gives ContentNotFoundError. A 200 whose body holds an "error" object, or no body, still
    // counts as a failed end, and there the name is NoError.
    const std::vector<Case> cases = {
        {"success, toolbar end", false, TestCloudReply::json(200, R"({"classSessionId":"cs-9"})"), std::nullopt,
         "info handleNetworkRequestCompletion ended class with sectionId cs-9"},
        {"success, resume decision", true, TestCloudReply::json(200, R"({"classSessionId":"cs-9"})"), std::nullopt,
         "info handleNetworkRequestCompletion ended class with sectionId cs-9"},
        {"error object, resume decision", true,
         TestCloudReply::json(200, R"({"error":{"code":"E42","description":"meeting locked"}})"), std::nullopt,
         "warning handleNetworkRequestCompletion end class failed NoError"},
        {"network error, resume decision", true, std::nullopt, TestCloudFault::withStatus(503, "{}"),
         "warning handleNetworkRequestCompletion end class failed ServiceUnavailableError"},
        {"network error, toolbar end", false, std::nullopt, TestCloudFault::withStatus(404, ""),
         "warning handleNetworkRequestCompletion end class failed ContentNotFoundError"},
        {"empty body counts as failure", false, std::nullopt, TestCloudFault::emptyBody(),
         "warning handleNetworkRequestCompletion end class failed NoError"},
    };
    // Stands behind the queue: the reply or fault queued for a case answers its request first, so
    // this one matters only for a request beyond that.
    rig.cloud.setReply("POST", kEndMeeting, TestCloudReply::json(200, "{}"));

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rig.toolbar->clearCalls();
        if (c.reply)
            rig.cloud.queueReply("POST", kEndMeeting, *c.reply);
        if (c.fault)
            rig.cloud.queueFault("POST", kEndMeeting, *c.fault);
        // The session lives for one case and is deleted at the end of the loop body, together with
        // the retry it may still have waiting.
        std::unique_ptr<clsVellCourseSession> session(rig.createSession(false));
        session->setStartClassOption(IToolbarEventSink::START_CLASS_t(1), QStringLiteral("own"));
        // One try each here; the tries that follow a failure have tests of their own.
        session->setClassEndRetryDelays(kWaitMs * 10, kWaitMs * 10);
        // In this mode the captured lines start with their message type, which is why the expected
        // texts begin with "info" or "warning".
        LogCapture log(LogCapture::Typed);

        // The offered id is passed in the toolbar cases too, where fromResume is false and it must
        // have no effect.
        session->handleEndClassUnifiedSession(false, c.fromResume, QStringLiteral("offered"));

        ASSERT_TRUE(QTest::qWaitFor([&] { return log.has(c.logLine); }, kWaitMs))
            << log.lines().join('\n').toStdString();
        // Adds up both outcomes, so a reply logged twice, or as a success and a failure at once,
        // fails here as well.
        EXPECT_EQ(countLinesContaining(log, QStringLiteral("end class failed"))
                      + countLinesContaining(log, QStringLiteral("ended class with sectionId")),
                  1);
        // The decision to start a new class goes on whether or not the cloud ended the old one:
        // the cases with an error object and a 503 expect the same call as the success. It is
        // looked up without another wait, so it has to come along with the log line.
        const auto decided = rig.toolbar->callsTo(QStringLiteral("handleDecidedClassResume"));
        if (c.fromResume) {
            ASSERT_EQ(decided.size(), 1);
            EXPECT_EQ(decided[0].args.value(0).toInt(),
                      int(Decision::DECIDED_START_NEW_SESSION_AFTER_END_EXISTING_MEETING));
        } else {
            EXPECT_TRUE(decided.isEmpty());
        }
        EXPECT_EQ(session->initStage(), clsVellCourseSession::INIT_END_CLASS) << "no new stage";
        rig.cloud.clearRequests();
    }
}

// Another reply of the same manager that lands in the class-end stage (the
// poll activity end is sent just before the end-meeting) is not the class end.
TEST_F(CourseSessionReplies, StrayReplyInClassEndStageIsNotTakenForTheEnd)
{
    // The stray body has the field an end reply has, with a value of its own, so taking it for the
    // class end would show as "wrong" in the log.
    rig.cloud.setReply("POST", "/v2/activities/:activityid/end-activity",
                       TestCloudReply::json(200, R"({"classSessionId":"wrong"})"));
    rig.cloud.setReply("POST", kEndMeeting, TestCloudReply::json(200, R"({"classSessionId":"cs-1"})"));
    // Fetched before the class end begins, so that it is complete and can be handed over at once.
    // The QPointer turns null if the session releases the reply.
    QPointer<QNetworkReply> stray = finishedReply("/v2/activities/a1/end-activity", "POST");
    ASSERT_TRUE(stray && stray->isFinished());

    auto *session = new ProbeSession(rig.toolbar.get(), rig.userId, rig.courseId, false, false);
    LogCapture log(LogCapture::Typed);
    // The real end-meeting is now on its way. No event loop runs before the next line, so the
    // stray reply is sure to be handled first, while the session is in the class-end stage.
    session->handleEndClassUnifiedSession(false, true, QStringLiteral("offered"));
    session->handleNetworkRequestCompletion(stray);

    // Still no event loop, so whatever shows up here can only have come from the stray reply.
    EXPECT_EQ(rig.toolbar->callCount(QStringLiteral("handleDecidedClassResume")), 0);
    EXPECT_FALSE(log.anyContains(QStringLiteral("ended class with sectionId wrong")));
    EXPECT_FALSE(log.anyContains(QStringLiteral("end class failed")));

    // The stray reply must not have used up the class end either: the real reply still has to
    // bring the decision, with its own id "cs-1".
    ASSERT_TRUE(rig.toolbar->waitForCalls(QStringLiteral("handleDecidedClassResume"), 1, kWaitMs));
    EXPECT_TRUE(log.has("info handleNetworkRequestCompletion ended class with sectionId cs-1"));
    // Gives events already posted their turn, so a second decision waiting in the queue would be
    // counted.
    QTest::qWait(0);
    EXPECT_EQ(rig.toolbar->callCount(QStringLiteral("handleDecidedClassResume")), 1);
    delete session;
}

// ---- Running class: the attendance roster reply

TEST_F(CourseSessionReplies, AttendanceRosterReachesToolbarOnlyForTheOpenAttendance)
{
    // With neither a reply nor a fault set, the case expects that no roster is requested.
    struct Case
    {
        const char *name;
        QString attendanceId; // the session's current attendance
        std::optional<TestCloudReply> reply;
        std::optional<TestCloudFault> fault;
        bool emitted;
    };
    // The two participants give the "participantSize= 2" that is looked for in the log.
    const std::string matching =
        R"({"id":"att-1","checkedInCount":3,"notAttendingCount":1,"notCheckedInCount":2,"active":true,)"
        R"("geoLocationSuspended":false,"participants":[{"userId":"s1"},{"userId":"s2"}]})";
    // The ids must be equal as strings, letter case included: "ATT-1" does not match "att-1", and
    // the number 17 does not match "17". An error in the reply rules it out even if the id
    // matches. The last case shows that earlier failures do not block a later roster.
    const std::vector<Case> cases = {
        {"matching id", QStringLiteral("att-1"), TestCloudReply::json(200, matching), std::nullopt, true},
        {"another attendance", QStringLiteral("att-1"), TestCloudReply::json(200, R"({"id":"att-2"})"), std::nullopt,
         false},
        {"id in another letter case", QStringLiteral("att-1"), TestCloudReply::json(200, R"({"id":"ATT-1"})"),
         std::nullopt, false},
        {"id as a number", QStringLiteral("17"), TestCloudReply::json(200, R"({"id":17})"), std::nullopt, false},
        {"missing id", QStringLiteral("att-1"), TestCloudReply::json(200, R"({"checkedInCount":3})"), std::nullopt,
         false},
        // No attendance known: no roster is asked for, none reaches the toolbar.
        {"no attendance known", QString(), std::nullopt, std::nullopt, false},
        {"error object with matching id", QStringLiteral("att-1"),
         TestCloudReply::json(200, R"({"id":"att-1","error":{"code":"E1","description":"x"}})"), std::nullopt, false},
        {"network error with matching id", QStringLiteral("att-1"), std::nullopt,
         TestCloudFault::withStatus(500, R"({"id":"att-1"})"), false},
        {"matching again after the failures", QStringLiteral("att-1"), TestCloudReply::json(200, matching),
         std::nullopt, true},
    };

    // An attendance course whose attendance is known before the start asks for the roster as soon
    // as its socket connects. That is why the id and the first roster reply are in place before
    // runClass.
    std::unique_ptr<clsVellCourseSession> session(rig.createSession(true));
    session->setAttendanceId(QStringLiteral("att-1"));
    // The roster asked for when the socket connects.
    rig.cloud.queueReply("GET", kRoster, TestCloudReply::json(200, R"({"id":"att-0"})"));
    // Opened before the start, because the line for the first roster is counted too.
    LogCapture log;
    ASSERT_TRUE(runClass(session.get())) << "the class did not reach the running stage";
    // Without this wait the reply to the first roster could come during the first case and be
    // counted as that case's own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return countLinesContaining(log, "Already completed, no further action") == 1; },
                                kWaitMs));

    QSignalSpy infos(session.get(), &clsVellCourseSession::on_attendanceInfoReceived);
    // Starts at one for the roster of the connection. Every case then has to add exactly one such
    // line, including the one without an attendance id.
    int handled = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        infos.clear();
        // The reply is compared with the id the session holds at that time, so the id is set
        // before the request goes out.
        session->setAttendanceId(c.attendanceId);
        if (c.reply)
            rig.cloud.queueReply("GET", kRoster, *c.reply);
        if (c.fault)
            rig.cloud.queueFault("GET", kRoster, *c.fault);
        session->sendAttendanceRosterRequest();
        ++handled;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return countLinesContaining(log, "Already completed, no further action") == handled; }, kWaitMs));
        if (c.emitted) {
            // The signal carries the attendance id and the whole reply document, not just the
            // participants.
            ASSERT_EQ(infos.size(), 1);
            EXPECT_EQ(infos[0][0].toString(), c.attendanceId);
            if (!c.attendanceId.isEmpty()) {
                EXPECT_EQ(infos[0][1].value<QJsonDocument>(), parse(matching));
                EXPECT_TRUE(log.has("participantSize= 2"));
            }
        } else {
            // Checked after the log line that ends the case's handling, so zero means the roster
            // was dropped and not that it is still to come.
            EXPECT_EQ(infos.size(), 0);
        }
        // Neither a refused roster nor a network error takes the class out of its running stage.
        EXPECT_EQ(session->initStage(), clsVellCourseSession::INIT_COMPLETED);
    }
}

// ---- The other manager's replies

TEST_F(CourseSessionReplies, OtherRepliesAreReadOrLeftToTheirOwnSlots)
{
    // leftUnread tells whose reply it is: true where another slot reads the body, false where this
    // dispatcher reads and releases it.
    struct Case
    {
        const char *name;
        std::string method;
        std::string path;
        TestCloudReply reply;
        bool leftUnread;
        const char *criticalLine; // nullptr: none expected
    };
    // The secretKey is there for the log check at the end of the loop: a reply that is read has
    // its body logged, and this value must not show in it.
    const std::string body = R"({"count":4,"secretKey":"S3CR3T-KEY"})";
    // Replies are told apart by fragments of their URL, matched with letter case. A path ending in
    // "Present-Groups-Count" is therefore read here, although "present-groups-count" is left
    // alone. In the same way "questions/view" alone is read here, while
    // "questions/view?questionId=q1" belongs to the votes slot.
    const std::vector<Case> cases = {
        {"groups count", "GET", "/v1/meetings/m1/views/present-groups-count", TestCloudReply::json(200, body), true,
         nullptr},
        {"open attendances", "GET", "/v1/meetings/m1/attendances?ended=null", TestCloudReply::json(200, body), true,
         nullptr},
        {"attendance switch", "PATCH", "/v1/attendances/att-1", TestCloudReply::json(200, body), true, nullptr},
        {"one question's confidences", "GET", "/v2/activities/a1/questions/confidence?questionId=q1",
         TestCloudReply::json(200, body), true, nullptr},
        {"one question's votes", "GET", "/v2/reporting/courses/c1/activities/a1/questions/view?questionId=q1",
         TestCloudReply::json(200, body), true, nullptr},
        {"recognised fragments are case-sensitive", "GET", "/v1/meetings/m1/views/Present-Groups-Count",
         TestCloudReply::json(200, body), false, nullptr},
        {"quiz stop", "POST", "/v2/activities/a1/end-activity", TestCloudReply::json(200, body), false, nullptr},
        {"questions while no quiz runs", "GET", "/v2/reporting/courses/c1/activities/a1/questions/view",
         TestCloudReply::json(200, R"({"data":{"questions":[{"questionId":"q1"}]}})"), false, nullptr},
        {"error object", "GET", "/v2/anything",
         TestCloudReply::json(200, R"({"error":{"code":"E7","description":"bad thing"}})"), false,
         "critical handleOtherNetworkRequestCompletion Critical error: error code: E7 desc: bad thing"},
        {"network error", "GET", "/v2/missing", TestCloudReply::json(404, R"({"message":"gone"})"), false,
         "critical handleOtherNetworkRequestCompletion error code: ContentNotFoundError"},
    };

    // This session is not started, so no quiz is running. The questions case depends on that: its
    // reply is read but not passed on.
    auto *session = new ProbeSession(rig.toolbar.get(), rig.userId, rig.courseId, false, false);
    QSignalSpy questions(session, &clsVellCourseSession::on_activityAllQuestionsReceivedForQuizzingAfterReconnection);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Routes are registered without their query. "/v1/meetings/m1/attendances?ended=null"
        // becomes "/v1/meetings/m1/attendances"; without a question mark find() gives npos and
        // substr keeps the whole path.
        const std::string routePath = c.path.substr(0, c.path.find('?'));
        rig.cloud.setReply(c.method, routePath, c.reply);
        QPointer<QNetworkReply> reply = finishedReply(c.path, c.method);
        ASSERT_TRUE(reply && reply->isFinished());
        // Taken as the baseline for "unread". With an empty body a read reply and an unread one
        // would look the same, hence the check that it is above zero.
        const qint64 size = reply->bytesAvailable();
        ASSERT_GT(size, 0);

        LogCapture log(LogCapture::Typed);
        session->handleOtherNetworkRequestCompletion(reply);

        ASSERT_TRUE(reply) << "released only through the event loop";
        const bool skipped = log.has("debug handleOtherNetworkRequestCompletion the reply will not be handled here");
        EXPECT_EQ(skipped, c.leftUnread);
        // A reply left alone stays with its own slot, which also has to release it. The test
        // stands in for that slot, so it calls deleteLater() itself.
        if (c.leftUnread) {
            EXPECT_EQ(reply->bytesAvailable(), size) << "the reply's own slot finds the whole body";
            EXPECT_FALSE(log.anyContains(QStringLiteral("replyBody=")));
            reply->deleteLater();
        } else {
            EXPECT_EQ(reply->bytesAvailable(), 0);
            EXPECT_TRUE(log.anyContains(QStringLiteral("debug replyBody= {")));
            // Nobody else releases a reply read here.
            EXPECT_TRUE(QTest::qWaitFor([&] { return reply.isNull(); }, kWaitMs));
        }
        if (c.criticalLine) {
            EXPECT_TRUE(log.has(c.criticalLine)) << log.lines().join('\n').toStdString();
        }
        // The URL is logged for a reply that is read and had no network error. Comparing with a
        // std::string compares the text; two char pointers would be compared as addresses.
        EXPECT_EQ(log.anyContains(QStringLiteral("requestReply.url()=")),
                  !c.leftUnread && c.name != std::string("network error"));
        EXPECT_FALSE(log.anyContains(QStringLiteral("S3CR3T-KEY")));
        // The fragments are logged on every call, whichever way the reply goes, so they are
        // expected in each case.
        for (const char *name :
             {"getMeetingPresentGroupsCountUrl=present-groups-count",
              "getMeetingServiceAttendancesUrl=attendances?ended=null",
              "patchMeetingServiceAttendancesUrl=/v1/attendances/",
              "getActivitiesOneQuestionConfidenceUrl=confidence?questionId=", "getVotesUrl=view?questionId="})
            EXPECT_TRUE(log.has((std::string("debug ") + name).c_str())) << name;
    }
    EXPECT_EQ(questions.size(), 0);
    delete session;
}

// The questions of a running quiz asked for again after a reconnection: only
// a "/questions/view" reply with its questions under "data" is passed on.
TEST_F(CourseSessionReplies, QuizQuestionsAfterAReconnectionArePassedOnFromData)
{
    // Only the first body has an array under "data" and "questions"; each of the others breaks one
    // step on the way to it.
    struct Case
    {
        const char *name;
        std::string body;
        bool emitted;
    };
    const std::string questionsJson = R"([{"questionId":"q1","questionType":2},{"questionId":"q2"}])";
    const std::vector<Case> cases = {
        {"questions under data", R"({"data":{"questions":)" + questionsJson + "}}", true},
        {"questions at the top level", R"({"questions":)" + questionsJson + "}", false},
        {"data that is no object", R"({"data":[{"questions":[]}]})", false},
        {"questions that are no array", R"({"data":{"questions":{"q1":1}}})", false},
    };

    // The start is needed here, unlike in the test above, as the questions are passed on during a
    // running quiz.
    auto *session = new ProbeSession(rig.toolbar.get(), rig.userId, rig.courseId, false, false);
    ASSERT_TRUE(runClass(session)) << "the class did not reach the running stage";
    // A quiz question runs (resumed: no worker is started, nothing is sent).
    session->handleStartQuizzingQuestion(2, false, 0, false, false, 1, QStringLiteral("q1"), 2, true);
    // Both are preconditions. If the quiz were not in progress, the negative cases below would
    // pass for the wrong reason.
    ASSERT_EQ(session->inProgress(), int(clsVellCourseSession::ACTIVITY_QUIZ));
    ASSERT_EQ(session->inProgressQuestionType(), 2);

    QSignalSpy questions(session, &clsVellCourseSession::on_activityAllQuestionsReceivedForQuizzingAfterReconnection);
    // The ids in this path are not the session's. The signal must carry the session's own activity
    // id, which shows that it is not taken from the URL.
    const std::string path = "/v2/reporting/courses/c1/activities/a1/questions/view";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        questions.clear();
        rig.cloud.setReply("GET", path, TestCloudReply::json(200, c.body));
        QPointer<QNetworkReply> reply = finishedReply(path);
        ASSERT_TRUE(reply && reply->isFinished());
        // Called directly, so the signal has been emitted, or not, when the call returns, and no
        // wait is needed before the count.
        session->handleOtherNetworkRequestCompletion(reply);
        if (!c.emitted) {
            EXPECT_EQ(questions.size(), 0);
            continue;
        }
        ASSERT_EQ(questions.size(), 1);
        EXPECT_EQ(questions[0][0].toString(), session->activityId());
        EXPECT_EQ(questions[0][1].toInt(), 3);
        EXPECT_TRUE(questions[0][2].value<QJsonObject>().isEmpty());
        EXPECT_EQ(questions[0][3].toString(), session->classSessionId());
        EXPECT_FALSE(session->classSessionId().isEmpty());
        // The array has to arrive as it stood under "data", with its order and the fields of both
        // questions.
        EXPECT_EQ(questions[0][4].value<QJsonArray>(), parse(questionsJson).array());
    }
    delete session;
}

} // namespace
