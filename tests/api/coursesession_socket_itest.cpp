// The class session's web socket against the loopback cloud: the signed
// handshake the cloud checks (plain and TLS), what a connection starts, the
// heartbeat and its pongs, drops, closes and socket errors, TLS without a
// trusted CA, binary session messages, and the reopening.

#include "api/IToolbarEventSink.h"
#include "api/clsPollingQuestionThread.h"
#include "api/clsVellConnectionManager.h"
#include "api/clsVellCourseSession.h"
#include "support/CourseSessionRig.h"
#include "support/LogCapture.h"
#include "support/QtText.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudSessionSocket.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using VCM = clsVellConnectionManager;
using testcloud::TestCloudRequest;
using testcloud::TestCloudSessionSocket;

constexpr int kLongHeartbeatMs = 600000; // no tick of its own during a test
// Five ticks a second, for tests that need several pings or wait for the heartbeat to find its
// socket gone at the next tick.
constexpr int kShortHeartbeatMs = 200;

// The handshake is a GET on this route and is recorded like any other request, so counting these
// requests counts the attempts to connect.
const std::string kJoinRoute = TestCloudSessionSocket::JOIN_PATH;

// Signals of one session, with the session state each was emitted in.
struct SessionSignals
{
    // Has to be built before the socket is opened, or the first signals are missed.
    explicit SessionSignals(clsVellCourseSession *session)
        : startStop(session, &clsVellCourseSession::on_sessionStartStop)
        , disconnectError(session, &clsVellCourseSession::on_socketDisconnectError)
        , classStarted(session, &clsVellCourseSession::on_classSessionStarted)
    {
        // A spy keeps the arguments of a signal but not the state around it. This connection runs
        // inside the emit, so it reads the state the session was in when it told the others.
        QObject::connect(session, &clsVellCourseSession::on_sessionStartStop, &context, [this, session](int value) {
            statesAtStartStop.append({value, session->sessionState()});
        });
    }

    // The values in the order they were emitted: 1 for a connection, 0 for a lost or timed-out
    // socket, -1 for a failed TLS handshake. Comparing the whole list also catches a signal that
    // came twice.
    QList<int> startStopValues() const
    {
        QList<int> values;
        for (const auto &args : startStop)
            values.append(args.at(0).toInt());
        return values;
    }
    // Looks at everything recorded so far, so it also succeeds if the value came before the call,
    // where QSignalSpy::wait would go on waiting for a new one. To wait for a value a second time,
    // clear startStop first.
    bool waitForStartStop(int value) const
    {
        return QTest::qWaitFor([&] { return startStopValues().contains(value); }, kWaitMs);
    }

    QObject context; // ends the connection above with these spies
    QSignalSpy startStop;
    QSignalSpy disconnectError;
    QSignalSpy classStarted;
    QList<QPair<int, int>> statesAtStartStop; // (emitted value, m_sessionState then)
};

// A line counts once, however often the text occurs in it.
int countLines(const LogCapture &log, const QString &text)
{
    int count = 0;
    for (const QString &line : log.lines())
        count += line.contains(text) ? 1 : 0;
    return count;
}

// Keeps track of the sessions a test opens, so one that is left by a failed ASSERT is still
// deleted. The rig is started by each test, because some need TLS and others do not.
class CourseSessionSocketTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Runs while the rig is still alive, so open sockets are shut down against a running
        // cloud. A session the test has already disposed of has left its pointer null, and
        // deleting null does nothing.
        for (const QPointer<clsVellCourseSession> &session : m_sessions)
            dispose(session);
    }

    // The fixture is responsible for the session from here on. A test may delete it earlier
    // through dispose().
    clsVellCourseSession *newSession(bool attendance, bool eventCourse)
    {
        clsVellCourseSession *session = rig.createSession(attendance, eventCourse);
        m_sessions.append(session);
        return session;
    }

    // Deleting a session with an open socket must not call back into it.
    static void dispose(clsVellCourseSession *session) { delete session; }

    // ADD_FAILURE records the reason but does not stop the test, so callers wrap the call in
    // ASSERT_TRUE.
    bool startRig(bool tls)
    {
        const bool ok = rig.start(tls);
        if (!ok)
            ADD_FAILURE() << rig.lastError();
        return ok;
    }

    // Opens the socket of a new session and waits for its connection.
    clsVellCourseSession *connectedSession(std::unique_ptr<SessionSignals> &spies, bool attendance = false,
                                           bool eventCourse = false, int heartbeatMs = kLongHeartbeatMs,
                                           int pongDeadlineMs = clsVellCourseSession::PONG_DEADLINE_MS)
    {
        // The deadline, the heartbeat period and the spies are in place before the socket opens,
        // because the connection itself starts the heartbeat with a first ping. The caller owns
        // the spies through the out parameter.
        clsVellCourseSession *session = newSession(attendance, eventCourse);
        session->setPongDeadline(pongDeadlineMs);
        session->setHeartbeatInterval(heartbeatMs);
        spies = std::make_unique<SessionSignals>(session);
        session->attemptReopenSocket();
        // On a time-out the failure is recorded and the session is returned all the same, so the
        // result is not null. A test that must not go on without a connection checks HasFailure()
        // afterwards.
        if (!spies->waitForStartStop(1)) {
            ADD_FAILURE() << "the session socket did not connect";
            return session;
        }
        return session;
    }

    // Refused handshakes are in this list too; replyStatus tells them from the accepted ones.
    std::vector<TestCloudRequest> handshakes() const { return rig.cloud.requests("GET", kJoinRoute); }

    CourseSessionRig rig;
    // A short name for the rig's own socket endpoint. It is a reference into rig, so it has to be
    // declared after it.
    TestCloudSessionSocket &sessionSocket = rig.sessionSocket;

private:
    // Guarded pointers, because tests delete sessions on their own and the list is not updated
    // when they do.
    QList<QPointer<clsVellCourseSession>> m_sessions;
};

// ---------------------------------------------------------------------------
// Opening

class CourseSessionSocketOpen : public CourseSessionSocketTest, public ::testing::WithParamInterface<bool>
{};

// Runs once over plain TCP and once over TLS, with the same expectations except for the two
// headers that are sent over TLS alone.
TEST_P(CourseSessionSocketOpen, SignedHandshakeConnectsAndStartsTheSession)
{
    const bool tls = GetParam();
    ASSERT_TRUE(startRig(tls));
    std::unique_ptr<SessionSignals> spies;
    clsVellCourseSession *session = connectedSession(spies);

    // The cloud took the handshake: signature recomputed from the secret it
    // issued, client tag, and over TLS the web-socket headers.
    const auto taken = handshakes();
    // One opening makes one handshake. It is an ASSERT because front() needs an element.
    ASSERT_EQ(taken.size(), 1u);
    const TestCloudRequest &handshake = taken.front();
    EXPECT_EQ(handshake.method, "GET");
    EXPECT_EQ(handshake.path, "/pelvar/v1/facilitator/session/join/" + s(rig.courseId));
    // The one parameter the cloud took from the route is the course id, so the path fits the join
    // route exactly.
    ASSERT_EQ(handshake.params.size(), 1u);
    EXPECT_EQ(handshake.params.begin()->second, s(rig.courseId));
    EXPECT_EQ(handshake.tls, tls);
    // 101 is HTTP's answer for an accepted protocol upgrade, so the cloud accepted the signature.
    // The user id checked next is the one the cloud assigned to the request.
    EXPECT_EQ(handshake.replyStatus, 101);
    EXPECT_EQ(handshake.authUserId, s(rig.userId));
    // rfind with position 0 looks at the very start, so it works as a "starts with" test.
    EXPECT_EQ(handshake.header("Authorization").rfind("PLVR ", 0), 0u) << "signed form, no bearer token";
    // The date is part of what the cloud checks: the refusal test below shows that one two days
    // off is turned down.
    EXPECT_FALSE(handshake.header("Date").empty());
    EXPECT_EQ(handshake.header("Client-Tag"), s(VCM::VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER));
    if (tls) {
        EXPECT_EQ(handshake.header("VELL-WS-ACK"), "false");
        EXPECT_EQ(handshake.header("VELL-WS-VER"), "4");
    }

    // Exactly one start for one connection. The state, the stage and the cleared error count are
    // set by the time this signal has been seen.
    EXPECT_EQ(spies->startStopValues(), QList<int>{1});
    EXPECT_EQ(session->sessionState(), 1);
    EXPECT_EQ(session->initStage(), int(clsVellCourseSession::INIT_COMPLETED));
    EXPECT_EQ(session->socketErrorCount(), 0);
    EXPECT_GE(rig.toolbar->callCount(QStringLiteral("showAndRaise")), 1);

    // The heartbeat starts with a ping at once, though its period is long.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sessionSocket.pingCount() >= 1; }, kWaitMs));
    EXPECT_TRUE(session->isHeartbeatActive());
    // The "#" comes before the sequence number that the ping tests below read back.
    EXPECT_EQ(sessionSocket.pingPayloads().front().rfind('#', 0), 0u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->pongCount() >= 1; }, kWaitMs));
    // With the period of ten minutes no tick can add to the count, so the single ping is the one
    // sent at the connection.
    EXPECT_EQ(session->pingCount(), 1);
}

// Without the name generator the two runs would be called 0 and 1; with it a failure names the
// transport.
INSTANTIATE_TEST_SUITE_P(PlainAndTls, CourseSessionSocketOpen, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? std::string("Tls") : std::string("Plain"); });

// Handshakes the cloud refuses: a socket error, never a started session.
TEST_F(CourseSessionSocketTest, RefusedHandshakeIsASocketErrorAndNoStart)
{
    // spoil changes one thing on the cloud's or the client's side before the session is made, so
    // that an otherwise sound handshake is refused.
    struct Case
    {
        const char *name;
        std::function<void(CourseSessionRig &)> spoil;
    };
    // In the first case the cloud expects a tag the client does not send. In the second the
    // client's clock is set back two days, so the handshake carries a date the cloud does not
    // accept.
    const std::vector<Case> cases{
        {"unknown client tag", [](CourseSessionRig &r) { r.cloud.auth().setExpectedClientTag("Quorix/0.0 other"); }},
        {"date far from the cloud's clock",
         [](CourseSessionRig &r) { r.core->setClock([] { return QDateTime::currentDateTimeUtc().addDays(-2); }); }},
    };
    // One rig serves both cases, which is why the tag and the clock are put back at the end of the
    // loop.
    ASSERT_TRUE(startRig(false));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rig.cloud.clearRequests();
        c.spoil(rig);
        clsVellCourseSession *session = newSession(false, false);
        SessionSignals spies(session);
        session->attemptReopenSocket();
        // wait() notices only signals that come after it has begun, so the count covers an error
        // that was there before.
        ASSERT_TRUE(spies.disconnectError.wait(kWaitMs) || spies.disconnectError.count() > 0);
        const auto taken = handshakes();
        ASSERT_EQ(taken.size(), 1u);
        EXPECT_EQ(taken.front().replyStatus, 401);
        EXPECT_FALSE(spies.startStopValues().contains(1));
        // A session that has not started may be at 0 or, after a TLS failure, at -1. Both are
        // accepted here, as the point is that it is not at 1.
        EXPECT_LE(session->sessionState(), 0);
        EXPECT_NE(session->initStage(), int(clsVellCourseSession::INIT_COMPLETED));
        EXPECT_GE(session->socketErrorCount(), 1);
        EXPECT_EQ(sessionSocket.connectedClients(), 0u);
        dispose(session);
        // Back to what the client sends.
        rig.cloud.auth().setExpectedClientTag(s(VCM::VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER));
        // Both settings are put back, whichever was changed. Otherwise the second case would be
        // refused because of the first one's tag, and would prove nothing about the date.
        rig.core->setClock([] { return QDateTime::currentDateTimeUtc(); });
    }
}

// A server that takes the connection and never answers the upgrade: the
// handshake ends as a socket error after its time-out, so the toolbar can
// reopen; a handshake that is answered is not cut by that time-out.
TEST_F(CourseSessionSocketTest, UnansweredHandshakeTimesOutAsASocketError)
{
    ASSERT_TRUE(startRig(false));
    QTcpServer silent;
    // Port 0 lets the system choose a free port, so test runs side by side do not collide.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    QList<QTcpSocket *> taken;
    // One signal can stand for several waiting connections, so the loop takes them until none is
    // left. The sockets stay open and silent: closing them would end the handshake with another
    // error than the time-out.
    QObject::connect(&silent, &QTcpServer::newConnection, &silent, [&] {
        while (QTcpSocket *socket = silent.nextPendingConnection())
            taken.append(socket); // read nothing, write nothing
    });
    // The API address is a static shared by everything in the process. It is pointed at the silent
    // server below and needed again for the reopening.
    const QString cloudUrl = VCM::g_apiUrl;

    clsVellCourseSession *session = nullptr;
    std::unique_ptr<SessionSignals> spies;
    QStringList order;
    // Plain: the upgrade goes unanswered; TLS: already the TLS handshake does.
    for (const char *scheme : {"http", "https"}) {
        SCOPED_TRACE(scheme);
        taken.clear();
        // Set before the session is made, so the session opens its socket to the silent server.
        // The rig's cloud sees nothing of these attempts.
        VCM::g_apiUrl = QStringLiteral("%1://127.0.0.1:%2").arg(QLatin1String(scheme)).arg(silent.serverPort());
        session = newSession(false, false);
        // Short enough for the test to sit out twice, once for each scheme.
        session->setSocketOpenTimeout(300);
        session->setHeartbeatInterval(kLongHeartbeatMs);
        // Replacing the spies destroys the old context object, which ends the recording
        // connections of the session before. Otherwise that session could still write into the
        // shared order list.
        spies = std::make_unique<SessionSignals>(session);
        order.clear();
        // Two separate spies cannot tell which signal came first. Both recorders write into one
        // list, which the check below compares as a whole.
        QObject::connect(session, &clsVellCourseSession::on_socketDisconnectError, &spies->context,
                         [&] { order << QStringLiteral("error"); });
        QObject::connect(session, &clsVellCourseSession::on_sessionStartStop, &spies->context,
                         [&](int value) { order << QStringLiteral("startStop(%1)").arg(value); });
        LogCapture log(LogCapture::Typed);
        session->attemptReopenSocket();

        ASSERT_TRUE(QTest::qWaitFor([&] { return spies->startStopValues().contains(0); }, kWaitMs))
            << "the unanswered handshake never ended";
        // One connection for one opening: the session does not try again by itself after the
        // time-out.
        EXPECT_EQ(taken.size(), 1);
        // The error has to come before the stop.
        EXPECT_EQ(order, (QStringList{QStringLiteral("error"), QStringLiteral("startStop(0)")}));
        EXPECT_EQ(session->socketErrorCount(), 1);
        EXPECT_EQ(session->sessionState(), 0);
        // The time-out has to bring the socket down as well, or the reopening below would start
        // from one that is still connecting.
        EXPECT_EQ(session->webSocket().state(), QAbstractSocket::UnconnectedState);
        EXPECT_TRUE(log.anyContains(QStringLiteral("critical handleSocketOpenTimedout socket handshake timed out")));
        EXPECT_TRUE(log.anyContains(QStringLiteral("socket error: QAbstractSocket::SocketTimeoutError")));
    }
    // One call for each scheme; the toolbar's calls are not cleared between them.
    EXPECT_EQ(rig.toolbar->callCount(QStringLiteral("setNetworkErrorDuringPolling")), 2);

    // The time-out has passed, so its timer must not be left running for the next opening.
    EXPECT_FALSE(session->isSocketOpenTimed());

    // Reopened against the cloud, which answers: the connection ends the
    // time-out, so it can never cut a working socket.
    VCM::g_apiUrl = cloudUrl;
    // This is the session of the https round, with its spies. The longer limit keeps a slow but
    // working handshake from being cut, as 300 ms might do.
    session->setSocketOpenTimeout(kWaitMs);
    order.clear();
    session->attemptReopenSocket();
    // Both earlier attempts ended without a 1, so the first 1 in this spy belongs to the
    // reopening.
    ASSERT_TRUE(spies->waitForStartStop(1));
    EXPECT_FALSE(session->isSocketOpenTimed());
    EXPECT_EQ(order, QStringList{QStringLiteral("startStop(1)")});
    EXPECT_EQ(session->sessionState(), 1);
    EXPECT_TRUE(session->webSocket().isValid());
    EXPECT_EQ(sessionSocket.connectedClients(), 1u);
}

// What follows a connection, by kind of course.
TEST_F(CourseSessionSocketTest, ConnectionFollowUpByKindOfCourse)
{
    // followUp is the one request the connection must cause. An empty string means that none may
    // go out, and the wait for it is skipped.
    struct Case
    {
        const char *name;
        bool eventCourse;
        bool attendance;
        QString attendanceId;
        bool classStartedEmitted;
        std::string followUp; // "METHOD path", empty: none
    };
    // The kinds are decided in order. An event course asks for its participants even though
    // attendance is on and an id is known. Otherwise an attendance course asks for the roster if
    // it knows the id, or for the list of attendances if it does not, and announces no started
    // class in either case. A plain course asks for nothing.
    const std::vector<Case> cases{
        {"event course", true, true, QStringLiteral("att-1"), true, "GET /v1/meetings/meeting-7/participants"},
        {"attendance course, attendance known", false, true, QStringLiteral("att-1"), false,
         "GET /pelvar/v3/course/attendance/info/att-1"},
        {"attendance course, attendance unknown", false, true, QString(), false,
         "GET /v1/meetings/meeting-7/attendances"},
        {"plain course", false, false, QString(), true, ""},
    };
    ASSERT_TRUE(startRig(false));
    // A follow-up path contains exactly one of these parts: "/attendances" does not occur in
    // "/attendance/info/att-1". The count below therefore does not take one request for two.
    const std::vector<std::string> followUps{"/participants", "/attendance/info/", "/attendances"};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rig.cloud.clearRequests();
        clsVellCourseSession *session = newSession(c.attendance, c.eventCourse);
        session->setHeartbeatInterval(kLongHeartbeatMs);
        // The socket is opened directly, without a start-meeting, so the meeting id in the
        // follow-up paths has to be given here.
        session->setStartClassOption(IToolbarEventSink::START_CLASS_t(1), QStringLiteral("meeting-7"));
        session->setAttendanceId(c.attendanceId);
        SessionSignals spies(session);
        session->attemptReopenSocket();
        ASSERT_TRUE(spies.waitForStartStop(1));

        if (c.classStartedEmitted) {
            ASSERT_EQ(spies.classStarted.count(), 1);
            EXPECT_EQ(spies.classStarted.at(0).at(0).toString(), session->classSessionId());
        } else {
            EXPECT_EQ(spies.classStarted.count(), 0);
        }
        if (!c.followUp.empty()) {
            // Accepts a follow-up of any kind, not just the expected one. A wrong request then
            // shows up in the comparison below with its path, instead of as a bare time-out.
            const auto sent = rig.cloud.waitForRequest(
                [&](const TestCloudRequest &r) {
                    for (const std::string &part : followUps) {
                        if (r.path.find(part) != std::string::npos)
                            return true;
                    }
                    return false;
                },
                std::chrono::milliseconds(kWaitMs));
            ASSERT_TRUE(sent.has_value()) << "no follow-up request";
            EXPECT_EQ(sent->method + " " + sent->path, c.followUp);
        }
        // Nothing else of the kind goes out for this course.
        QTest::qWait(100);
        // Counts the three kinds together, so a second request fails the case even if the right
        // one was sent too.
        int followUpCount = 0;
        for (const auto &r : rig.cloud.requests()) {
            for (const std::string &part : followUps)
                followUpCount += r.path.find(part) != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(followUpCount, c.followUp.empty() ? 0 : 1);

        // A second connection signal while started changes nothing.
        const int startStops = spies.startStop.count();
        // Counts taken before the repeated signal. Comparing with them, and not with fixed
        // numbers, lets one check serve all four kinds of course.
        const int classStarts = spies.classStarted.count();
        const std::size_t requestsBefore = rig.cloud.requestCount();
        // Calls the slot as a second connection signal would. The session is already at state 1,
        // so no start, no class start and no follow-up may come of it.
        session->onHandleSocketConnected();
        QTest::qWait(100);
        EXPECT_EQ(spies.startStop.count(), startStops);
        EXPECT_EQ(spies.classStarted.count(), classStarts);
        EXPECT_EQ(rig.cloud.requestCount(), requestsBefore);
        dispose(session);
    }
}

// ---------------------------------------------------------------------------
// Heartbeat and pongs

TEST_F(CourseSessionSocketTest, PongsWithheldWithinTheDeadlineAreOnlyReportedAsBlindPings)
{
    ASSERT_TRUE(startRig(false));
    // Has to come before the connection, because the first ping goes out at once and would
    // otherwise be answered.
    sessionSocket.withholdPongs();
    LogCapture log;
    std::unique_ptr<SessionSignals> spies;
    // Frequent pings together with a deadline of ten minutes: many pongs can be missed without the
    // deadline passing.
    clsVellCourseSession *session = connectedSession(spies, false, false, kShortHeartbeatMs, kLongHeartbeatMs);

    ASSERT_TRUE(QTest::qWaitFor([&] { return sessionSocket.pingCount() >= 3; }, kWaitMs));
    // Every ping after the first follows no pong; the first never warns.
    const qint64 sent = session->pingCount();
    // With three pings sent, the second and the third find no pong before them, which makes two
    // lines. The count is the session's own, read in the same moment as the log, since the cloud
    // may not have received the latest ping yet.
    EXPECT_EQ(countLines(log, QStringLiteral("blind ping (no previous response)")), int(sent - 1));
    EXPECT_EQ(session->pongCount(), 0);
    // Within the deadline missing pongs neither close nor reopen the socket.
    EXPECT_EQ(session->sessionState(), 1);
    EXPECT_EQ(spies->startStopValues(), QList<int>{1});
    // A single handshake shows that the socket was not quietly closed and opened again in the
    // meantime.
    EXPECT_EQ(handshakes().size(), 1u);

    // Pongs again: the blind pings stop.
    sessionSocket.answerPings();
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->pongCount() >= 2; }, kWaitMs));
    // Taken once pongs have arrived, so lines added later can only come from pings sent while
    // pongs are being answered.
    const int blind = countLines(log, QStringLiteral("blind ping (no previous response)"));
    const qint64 pings = session->pingCount();
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->pingCount() >= pings + 2; }, kWaitMs));
    // One more line is allowed, for a ping that leaves while the pong before it is still on its
    // way. If the blind pings went on, the two further pings would add two.
    EXPECT_LE(countLines(log, QStringLiteral("blind ping (no previous response)")), blind + 1);

    // Every payload is "#" and the process-wide sequence number, rising by one.
    const auto payloads = sessionSocket.pingPayloads();
    // At least two payloads, or the loop below would have nothing to compare.
    ASSERT_GE(payloads.size(), 2u);
    // substr(1) drops the "#", so "#41" has to be followed by "#42". The first number depends on
    // what ran before in the same process, so just the differences are checked.
    for (std::size_t i = 1; i < payloads.size(); ++i)
        EXPECT_EQ(std::stoul(payloads[i].substr(1)), std::stoul(payloads[i - 1].substr(1)) + 1);
}

// Pongs that stop for the deadline (the path gone without a word) lose the
// socket as an error does, so the toolbar reopens it; pongs that come keep
// it over many deadlines.
TEST_F(CourseSessionSocketTest, PongsStoppedForTheDeadlineLoseTheSocketAsASocketError)
{
    // Several heartbeats long: at 200 ms a tick about seven pings go unanswered before the
    // deadline passes.
    constexpr int kDeadlineMs = 1500;
    ASSERT_TRUE(startRig(false));
    for (const bool withheld : {true, false}) {
        SCOPED_TRACE(withheld ? "pongs withheld" : "pongs answered");
        // Set in both rounds, since they share one cloud and the setting of the first would carry
        // over.
        if (withheld)
            sessionSocket.withholdPongs();
        else
            sessionSocket.answerPings();
        LogCapture log(LogCapture::Typed);
        std::unique_ptr<SessionSignals> spies;
        clsVellCourseSession *session = connectedSession(spies, false, false, kShortHeartbeatMs, kDeadlineMs);
        // The helper returns a session even if it did not connect, so the test stops here instead
        // of waiting for the loss of a socket that was never open.
        ASSERT_FALSE(HasFailure());
        if (withheld) {
            ASSERT_TRUE(spies->waitForStartStop(0)) << "the silent socket was kept";
            // Exactly one stop: the error and the closing that follows it must not be reported as
            // two losses.
            EXPECT_EQ(spies->startStopValues(), (QList<int>{1, 0}));
            EXPECT_GE(spies->disconnectError.count(), 1) << "the toolbar reopens only after an error";
            EXPECT_TRUE(log.anyContains(
                QStringLiteral("critical handlePongDeadlinePassed no pong for %1 ms").arg(kDeadlineMs)));
            EXPECT_TRUE(rig.toolbar->waitForCalls(QStringLiteral("setNetworkErrorDuringPolling"), 1, kWaitMs));
        } else {
            // Several deadlines pass, each ping answered.
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return session->pongCount() * kShortHeartbeatMs >= 2 * kDeadlineMs; }, kWaitMs));
            // The wait above needs fifteen pongs: 15 times 200 ms makes 3000 ms, two deadlines of
            // 1500 ms. A deadline that ran from the connection, and not from the latest pong,
            // would have closed the socket by then.
            EXPECT_EQ(spies->startStopValues(), QList<int>{1});
            EXPECT_EQ(spies->disconnectError.count(), 0);
            EXPECT_EQ(session->sessionState(), 1);
        }
        dispose(session);
    }
}

// A slow pong is reported above 800 ms and nowhere else; the socket stays.
TEST_F(CourseSessionSocketTest, DelayedPongIsReportedOnlyAboveTheThreshold)
{
    ASSERT_TRUE(startRig(false));
    for (int delayMs : {0, 1500}) {
        SCOPED_TRACE(delayMs);
        // Set before the connection, because the one ping of this test is sent as soon as the
        // socket opens.
        sessionSocket.delayPongs(std::chrono::milliseconds(delayMs));
        LogCapture log(LogCapture::Typed);
        std::unique_ptr<SessionSignals> spies;
        clsVellCourseSession *session = connectedSession(spies);
        // The signal carries the elapsed milliseconds, the same number the session's handler is
        // given. The long heartbeat keeps it to a single pong.
        QSignalSpy pongs(&session->webSocket(), &QWebSocket::pong);
        ASSERT_TRUE(QTest::qWaitFor([&] { return session->pongCount() >= 1; }, kWaitMs));
        ASSERT_EQ(pongs.count(), 1);
        const quint64 roundTrip = pongs.at(0).at(0).toULongLong();
        EXPECT_GE(roundTrip, quint64(delayMs));
        // The expected line is built from the measured time, since the real round trip is somewhat
        // longer than the delay that was set.
        const QString report =
            QStringLiteral("critical handleSocketPingResponse socket ping response exceeds 800 : %1").arg(roundTrip);
        // Compared with the measured time and not with the delay: on a busy machine even an
        // undelayed pong may take longer than 800 ms, and then the report is right.
        EXPECT_EQ(log.lines().contains(report), roundTrip > 800) << roundTrip;
        EXPECT_EQ(session->sessionState(), 1);
        EXPECT_EQ(spies->startStopValues(), QList<int>{1});
        dispose(session);
    }
}

// Calls the handler directly, as a real connection cannot be made to answer in exactly 800 or 801
// ms. No socket is opened here.
TEST_F(CourseSessionSocketTest, PongThresholdIsExclusive)
{
    ASSERT_TRUE(startRig(false));
    clsVellCourseSession *session = newSession(false, false);
    // 800 is still within the limit and 801 is the first value to be reported.
    const std::vector<std::pair<quint64, bool>> cases{{0, false}, {800, false}, {801, true}, {60000, true}};
    for (const auto &[roundTrip, reported] : cases) {
        SCOPED_TRACE(roundTrip);
        // A new capture for each value, so the report for 801 is not found again when 60000 is
        // checked.
        LogCapture log(LogCapture::Typed);
        const qint64 pongs = session->pongCount();
        session->handleSocketPingResponse(roundTrip, QByteArrayLiteral("#1"));
        EXPECT_EQ(session->pongCount(), pongs + 1);
        EXPECT_EQ(
            log.anyContains(QStringLiteral("critical handleSocketPingResponse socket ping response exceeds 800 :")),
            reported);
    }
    // The pong handler counts and reports but does not touch the state, which is still that of a
    // session that has not connected.
    EXPECT_EQ(session->sessionState(), 0);
}

TEST_F(CourseSessionSocketTest, HeartbeatRestartKeepsAnActiveHeartbeatAndLeavesAnIdleOne)
{
    ASSERT_TRUE(startRig(false));
    // This session has no connection and so no running heartbeat: a restart must not become a
    // first start.
    clsVellCourseSession *idle = newSession(false, false);
    {
        LogCapture log;
        idle->handleRestartHeartbeatTimer();
        EXPECT_FALSE(idle->isHeartbeatActive());
        EXPECT_TRUE(log.has("handleRestartHeartbeatTimer inactive"));
    }

    std::unique_ptr<SessionSignals> spies;
    clsVellCourseSession *session = connectedSession(spies);
    // The first ping has to be through before the restart; otherwise it could arrive later and
    // look like one the restart had sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sessionSocket.pingCount() >= 1; }, kWaitMs));
    ASSERT_TRUE(session->isHeartbeatActive());
    LogCapture log;
    session->handleRestartHeartbeatTimer();
    EXPECT_TRUE(log.has("handleRestartHeartbeatTimer restart"));
    EXPECT_TRUE(session->isHeartbeatActive());
    // A restart sends no ping of its own.
    QTest::qWait(200);
    // Counted on both sides: the session has sent no further ping and the cloud has received none.
    EXPECT_EQ(session->pingCount(), 1);
    EXPECT_EQ(sessionSocket.pingCount(), 1u);

    // A second start while the timer runs restarts the period without a ping.
    emit session->on_sessionStartStop(1);
    // Long enough for a ping from the repeated start signal to go out. The count must still be the
    // one ping of the connection.
    QTest::qWait(200);
    EXPECT_EQ(session->pingCount(), 1);
}

// ---------------------------------------------------------------------------
// Losing the socket

TEST_F(CourseSessionSocketTest, LostSocketStopsTheSessionAndFlagsTheToolbar)
{
    // lose takes the connection away from the cloud's side and returns how many clients it hit.
    struct Case
    {
        const char *name;
        std::function<std::size_t(TestCloudSessionSocket &)> lose;
        bool socketError;
    };
    // A close frame is an orderly end and raises no socket error. A dropped connection does raise
    // one. The stop signal and the flag at the toolbar are the same for both.
    const std::vector<Case> cases{
        {"close frame", [](TestCloudSessionSocket &c) { return c.closeClients(1000, "class over"); }, false},
        {"dropped connection", [](TestCloudSessionSocket &c) { return c.dropClients(); }, true},
    };
    ASSERT_TRUE(startRig(false));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rig.toolbar->clearCalls();
        std::unique_ptr<SessionSignals> spies;
        // The short period matters for the end of the case, where the heartbeat has to reach
        // another tick to find that its socket is gone.
        clsVellCourseSession *session = connectedSession(spies, false, false, kShortHeartbeatMs);
        // Exactly one client, which also shows that the session of the case before has left the
        // cloud.
        ASSERT_EQ(c.lose(sessionSocket), 1u);

        ASSERT_TRUE(spies->waitForStartStop(0));
        // One start and one stop, even where an error and the disconnection both report the same
        // loss.
        EXPECT_EQ(spies->startStopValues(), (QList<int>{1, 0}));
        EXPECT_EQ(session->sessionState(), 0);
        EXPECT_TRUE(rig.toolbar->waitForCalls(QStringLiteral("setNetworkErrorDuringPolling"), 1, kWaitMs));
        if (c.socketError) {
            EXPECT_GE(spies->disconnectError.count(), 1);
            // The counter and the signal go together: each counted error has been announced once.
            EXPECT_EQ(session->socketErrorCount(), spies->disconnectError.count());
        } else {
            EXPECT_EQ(spies->disconnectError.count(), 0);
        }
        // The heartbeat stops itself at its next tick.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !session->isHeartbeatActive(); }, kWaitMs));
        dispose(session);
    }
}

// A session message past a document's bound, sound but for its length, is
// never handed on: the socket closes and the session is told it lost it.
TEST_F(CourseSessionSocketTest, AMessagePastItsBoundClosesTheSocketAsALostOne)
{
    ASSERT_TRUE(startRig(false));
    std::unique_ptr<SessionSignals> spies;
    clsVellCourseSession *session = connectedSession(spies, false, false, kShortHeartbeatMs);
    // Twenty MiB of spaces after the object are still valid JSON, and message() builds the leader
    // for the padded body. Length is therefore the one thing the session can object to.
    const std::string body = R"({"userId":"u-1","firstName":"Ada"})" + std::string(20u * 1024 * 1024, ' ') + "\n";
    // The push itself succeeds, so the message is stopped on the receiving side.
    ASSERT_EQ(sessionSocket.pushBinary(TestCloudSessionSocket::message({"classSessionJoin"}, body)), 1u);

    ASSERT_TRUE(spies->waitForStartStop(0));
    EXPECT_EQ(spies->startStopValues(), (QList<int>{1, 0}));
    EXPECT_TRUE(rig.toolbar->waitForCalls(QStringLiteral("setNetworkErrorDuringPolling"), 1, kWaitMs));
    // Checked after the loss has been reported, when the message can no longer arrive.
    EXPECT_EQ(rig.toolbar->callCount(QStringLiteral("addWebSocketBinaryMessageIntoQueue")), 0);
    dispose(session);
}

// The failure has to come before the HTTP upgrade: an untrusted server must not get to see the
// signed handshake headers.
TEST_F(CourseSessionSocketTest, UntrustedCertificateFailsTheTlsHandshake)
{
    // Plain start: the test CA is not trusted; the socket goes to the TLS port.
    ASSERT_TRUE(startRig(false));
    // The cloud has a TLS port even after a plain start. Only the client's trust in its CA is
    // lacking.
    VCM::g_apiUrl = QString::fromStdString(rig.cloud.tlsBaseUrl());
    clsVellCourseSession *session = newSession(false, false);
    SessionSignals spies(session);
    session->attemptReopenSocket();

    // -1 sets a failed TLS handshake apart from the 0 of a lost socket.
    ASSERT_TRUE(spies.waitForStartStop(-1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return spies.disconnectError.count() >= 1; }, kWaitMs));
    EXPECT_FALSE(spies.startStopValues().contains(1));
    // The state is already -1 when the signal goes out, so a receiver that asks the session finds
    // the same value.
    EXPECT_TRUE(spies.statesAtStartStop.contains(qMakePair(-1, -1)));
    EXPECT_GE(session->socketErrorCount(), 2); // the TLS errors, then the socket error
    EXPECT_FALSE(session->webSocket().isValid());
    // Time for a handshake that should not come, so that the empty list below means something.
    QTest::qWait(200);
    EXPECT_TRUE(handshakes().empty()) << "no handshake over an untrusted connection";
    EXPECT_NE(session->initStage(), int(clsVellCourseSession::INIT_COMPLETED));
}

// ---------------------------------------------------------------------------
// Binary session messages

TEST_F(CourseSessionSocketTest, SoundBinaryMessagesReachTheToolbarUnchanged)
{
    ASSERT_TRUE(startRig(false));
    std::unique_ptr<SessionSignals> spies;
    clsVellCourseSession *session = connectedSession(spies);

    const std::string body = R"({"userId":"u-1","firstName":"Ada"})"
                             "\n";
    // A message is a leader, a blank line and the body. The leader holds the body's length and its
    // MD5 digest, which the broken cases below falsify.
    const std::string sound = TestCloudSessionSocket::message({"classSessionJoin"}, body);
    // The leader without its blank line. The case with a leader that is not JSON cuts this many
    // characters off and puts other text before the untouched rest.
    const std::string goodLeaderPart = sound.substr(0, sound.find("\n\n"));
    // Changes the first match alone. If the text is not found the message stays sound, so a case
    // meant to be refused would be accepted and fail visibly.
    auto replaced = [](std::string text, const std::string &from, const std::string &to) {
        const auto at = text.find(from);
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    struct Case
    {
        const char *name;
        std::string frame;
        bool accepted;
    };
    const std::string md5 = TestCloudSessionSocket::md5Hex(body);
    std::string badMd5 = md5;
    // Swaps the first digit for one that is sure to differ and is still a hex digit. The digest
    // keeps its form and is wrong in value alone.
    badMd5[0] = badMd5[0] == '0' ? '1' : '0';
    // The digest has to match in lower case and the length exactly: the body has 35 bytes, and a
    // leader that says 34 is refused. A message needs at least one resource, and more than one is
    // accepted.
    const std::vector<Case> cases{
        {"sound", sound, true},
        {"two resources", TestCloudSessionSocket::message({"sessionJoin", "other"}, body), true},
        {"digest of other bytes", replaced(sound, md5, badMd5), false},
        {"upper-case digest", replaced(sound, md5, QString::fromStdString(md5).toUpper().toStdString()), false},
        {"length one short",
         replaced(sound, "\"Content-Length\":" + std::to_string(body.size()),
                  "\"Content-Length\":" + std::to_string(body.size() - 1)),
         false},
        {"no blank line", replaced(sound, "\n\n", "\n"), false},
        {"leader not JSON", "content-type: text/json" + sound.substr(goodLeaderPart.size()), false},
        {"no resource", TestCloudSessionSocket::message({}, body), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rig.toolbar->clearCalls();
        // An error count the frame clears, refused or not.
        session->onHandleSocketError(QAbstractSocket::NetworkError);
        // Makes sure there is something to clear; otherwise the zero at the end of the loop would
        // prove nothing.
        ASSERT_GT(session->socketErrorCount(), 0);
        // A sound message that is always accepted. A refused frame leaves no trace at the toolbar,
        // so the arrival of the marker tells that the frame before it has been dealt with.
        const QByteArray marker = QByteArray::fromStdString(TestCloudSessionSocket::message({"marker"}, "{}"));
        ASSERT_EQ(sessionSocket.pushBinary(c.frame), 1u);
        ASSERT_EQ(sessionSocket.pushBinary(marker.toStdString()), 1u);
        // The marker follows the frame on the same socket.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (const auto &call : rig.toolbar->callsTo(QStringLiteral("addWebSocketBinaryMessageIntoQueue"))) {
                    if (call.args.at(0).toByteArray() == marker)
                        return true;
                }
                return false;
            },
            kWaitMs));
        const auto queued = rig.toolbar->callsTo(QStringLiteral("addWebSocketBinaryMessageIntoQueue"));
        // Two calls mean the frame and the marker; one means that the marker came alone.
        ASSERT_EQ(queued.size(), c.accepted ? 2 : 1);
        if (c.accepted) {
            // The frame comes first and byte for byte, leader included: the session checks a
            // message but passes it on whole.
            EXPECT_EQ(queued.at(0).args.at(0).toByteArray(), QByteArray::fromStdString(c.frame));
        }
        EXPECT_EQ(session->socketErrorCount(), 0);
    }
    // Every case used this one socket, so refused frames do not close it, unlike a message past
    // its bound.
    EXPECT_EQ(session->sessionState(), 1);
}

TEST_F(CourseSessionSocketTest, LoggedFramesAreScrubbed)
{
    ASSERT_TRUE(startRig(false));
    std::unique_ptr<SessionSignals> spies;
    // The returned session is not needed here; the fixture keeps it and deletes it at the end.
    connectedSession(spies);
    const std::string secret = "Zq8Ksecretsignature0123456789";
    // The secret sits in two places that need different scrubbing: a JSON field of its own and a
    // query parameter inside a URL.
    const std::string frame = TestCloudSessionSocket::message(
        {"sessionQuestion"},
        R"({"token":")" + secret + R"(","imageUrl":"https://img.example/q.png?Signature=)" + secret + R"("})");
    // Opened after the connection, so the lines examined are those about the frame.
    LogCapture log;
    ASSERT_EQ(sessionSocket.pushBinary(frame), 1u);
    ASSERT_TRUE(rig.toolbar->waitForCalls(QStringLiteral("addWebSocketBinaryMessageIntoQueue"), 1, kWaitMs));
    EXPECT_TRUE(log.anyContains(QStringLiteral("hbmr:")));
    // The logged size is that of the whole frame. These two checks come first so that the secret's
    // absence is not just due to the frame not being logged.
    EXPECT_TRUE(log.anyContains(QStringLiteral(" (%1 bytes)").arg(frame.size())));
    EXPECT_FALSE(log.anyContains(QString::fromStdString(secret)));
}

// ---------------------------------------------------------------------------
// Reopening

TEST_F(CourseSessionSocketTest, ReopeningOpensTheSameSocketAgainWithoutANewMeeting)
{
    ASSERT_TRUE(startRig(false));
    std::unique_ptr<SessionSignals> spies;
    clsVellCourseSession *session = connectedSession(spies, false, false, kShortHeartbeatMs);
    // Given after the first connection, so the id can only be there at the end if the reopening
    // leaves it alone.
    session->setStartClassOption(IToolbarEventSink::START_CLASS_t(1), QStringLiteral("meeting-9"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sessionSocket.pingCount() >= 1; }, kWaitMs));
    ASSERT_EQ(sessionSocket.dropClients(), 1u);
    ASSERT_TRUE(spies->waitForStartStop(0));
    // The heartbeat finds the socket gone and stops; the next connection starts it again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session->isHeartbeatActive(); }, kWaitMs));
    // Taken while no heartbeat runs, so a higher count later can only come from the reopened
    // connection.
    const std::size_t pingsBefore = sessionSocket.pingCount();

    // The spy still holds the 1 of the first connection, which would satisfy the next wait at
    // once.
    spies->startStop.clear();
    // A guarded pointer: if the session deleted the thread and made another, it would turn null
    // and the comparison below would fail even if the new one had the same address.
    const QPointer<clsPollingQuestionThread> pollingThread = session->pollingThread();
    ASSERT_TRUE(pollingThread) << "the first opening creates the question workers' thread";
    LogCapture reopenLog(LogCapture::Typed);
    session->attemptReopenSocket();
    ASSERT_TRUE(spies->waitForStartStop(1));
    // The dropped connection and the reopened one, with no further attempt between them.
    EXPECT_EQ(handshakes().size(), 2u);
    // The same thread object, kept with its connections.
    EXPECT_EQ(session->pollingThread(), pollingThread.data());
    EXPECT_TRUE(
        reopenLog.has("warning handleContinueStartSession reconnect, keeping polling thread object and connections"));
    EXPECT_EQ(session->sessionState(), 1);
    EXPECT_EQ(session->initStage(), int(clsVellCourseSession::INIT_COMPLETED));
    EXPECT_EQ(session->meetingId(), QStringLiteral("meeting-9"));
    EXPECT_EQ(session->socketErrorCount(), 0);
    // Looks through everything sent since the rig started, as a new meeting would split the class
    // in two on the cloud's side.
    for (const auto &r : rig.cloud.requests())
        EXPECT_EQ(r.path.find("start-meeting"), std::string::npos) << "a new meeting was started";

    // The heartbeat runs on, and the ping numbers go on across sessions.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sessionSocket.pingCount() > pingsBefore; }, kWaitMs));
    EXPECT_TRUE(session->isHeartbeatActive());
    dispose(session);
    // Once the client is gone no ping of this session can arrive any more, so the list copied next
    // is complete.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sessionSocket.connectedClients() == 0; }, kWaitMs));
    const auto firstPayloads = sessionSocket.pingPayloads();
    unsigned long lastOfFirst = 0;
    // The highest number over both connections of the first session, as the list holds the pings
    // from before the drop and after it.
    for (const std::string &payload : firstPayloads)
        lastOfFirst = std::max(lastOfFirst, std::stoul(payload.substr(1)));

    // The next session's pings go on from there.
    std::unique_ptr<SessionSignals> otherSpies;
    connectedSession(otherSpies);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sessionSocket.pingCount() > firstPayloads.size(); }, kWaitMs));
    // The list goes on growing across sessions, so its old size is the index of the first new
    // ping. If four payloads ended with "#10", the one at index 4 has to be "#11".
    EXPECT_EQ(sessionSocket.pingPayloads().at(firstPayloads.size()), "#" + std::to_string(lastOfFirst + 1));
}

} // namespace
