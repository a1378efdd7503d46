// The analytics senders against the loopback cloud: what reaches the
// meeting-events and event-log services byte for byte (the cloud verifies the
// bearer token, the signature and the content type), what the senders do with
// errors and stalled servers, and that each sender goes away by itself.

#include "api/SendEventAmplitudeThread.h"
#include "api/SendEventBeaconThread.h"
#include "api/clsVellConnectionManager.h"
#include "config/QuorixVariables.h"
#include "support/FakeMainWindow.h"
#include "support/LogCapture.h"
#include "support/QtText.h"
#include "support/RecordingToolbarSink.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloud.h"
#include "support/testcloud/TestCloudAnalytics.h"
#include "util/clsWebLoginAccessToken.h"

#include <gtest/gtest.h>

#include <QNetworkProxy>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace {

using VCM = clsVellConnectionManager;
using testcloud::TestCloud;
using testcloud::TestCloudAnalytics;
using testcloud::TestCloudAuth;
using testcloud::TestCloudFault;
using testcloud::TestCloudReply;
using testcloud::TestCloudRequest;

// Handed to the senders only in the cases that never get a full reply. A case that should get an
// answer must not use it, since a slow machine could take longer than this.
constexpr int kShortTimeoutMs = 300; // stands in for the 30 s transfer time-out

// Each test gets its own cloud, REST core and fake main window, but the service URLs, the branch
// selection, the published token and the main-window singleton are process-wide. SetUp therefore
// saves the first two before it overwrites them, and TearDown puts them back so that later tests
// in the same process find them as they were.
class AnalyticsSenders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Requests to the loopback address must go out directly; with an application proxy in
        // force they would be handed to the proxy instead of the test cloud.
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        ASSERT_TRUE(cloud.start()) << cloud.lastError();
        TestCloudAnalytics::install(cloud.router(), cloud.auth());

        m_savedBranch = VCM::BRANCH_SELECTION;
        m_savedApiUrl = VCM::g_apiUrl;
        m_savedEventLogUrl = VCM::g_eventLogUrl;
        m_savedAmplitudeUrl = VCM::g_eventAmplitudeUrl;
        VCM::BRANCH_SELECTION = 0;
        // All three services share one loopback server, so the tests tell them apart by route and
        // not by host.
        VCM::g_apiUrl = VCM::g_eventLogUrl = VCM::g_eventAmplitudeUrl = q(cloud.baseUrl());

        core = std::make_unique<VCM>(&variables);
        // The cloud compares the client tag of incoming requests with this value, so it has to be
        // set before a sender runs.
        cloud.auth().setExpectedClientTag(VCM::VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER.toStdString());
        ada = cloud.auth().instructor();
        mainWindow.m_connectionManager = core.get();
        // The token is issued for this account, which is how the cloud can map a bearer request
        // back to a user and the tests can compare authUserId with ada.userId.
        mainWindow.m_webLoginAccessToken = q(cloud.auth().issueBearerToken(ada.userId));
        // As the main window publishes each token it takes, for the senders' threads.
        clsWebLoginAccessToken::publish(mainWindow.m_webLoginAccessToken);
        // Set last, when the fake window already holds its core and token, so nobody who looks it
        // up finds a half-filled window.
        IMainWindow::g_singleton = &mainWindow;
    }

    void TearDown() override
    {
        // A test may have pointed this at a toolbar on its own stack. That object is gone by the
        // time TearDown runs, also when an assertion ended the test early, so the pointer is
        // dropped first.
        mainWindow.m_mainToolbar = nullptr;
        IMainWindow::g_singleton = nullptr;
        clsWebLoginAccessToken::clear();
        // The singleton is already null here, so the core can no longer be reached through it
        // while it is being destroyed.
        core.reset();
        VCM::BRANCH_SELECTION = m_savedBranch;
        VCM::g_apiUrl = m_savedApiUrl;
        VCM::g_eventLogUrl = m_savedEventLogUrl;
        VCM::g_eventAmplitudeUrl = m_savedAmplitudeUrl;
    }

    // Needed before a beacon, because beacons are signed; meeting events carry only the bearer
    // token and do without it. Signing in is asynchronous: qWaitFor keeps the event loop running
    // until the state changes, and the result is false if that takes longer than kWaitMs.
    bool signIn()
    {
        core->advanceToAuthState(q(ada.userId), q(ada.secretKey));
        return QTest::qWaitFor([this] { return core->state() == VCM::STATE_AUTHENTICATED; }, kWaitMs);
    }

    // Starts the sender the way its callers do and waits until it has deleted itself.
    static bool sendMeetingEvent(SendEventAmplitudeThread *sender)
    {
        // Connected before start(), otherwise a thread that ends at once could finish unnoticed
        // and never be deleted. The sender object belongs to the test's thread, so the deferred
        // deletion is carried out by the event loop that wait() runs below.
        QObject::connect(sender, &QThread::finished, sender, &QObject::deleteLater);
        QSignalSpy destroyed(sender, &QObject::destroyed);
        sender->start();
        // wait() reports only signals that arrive while it is waiting. None can be missed between
        // start() and this call, because the deletion needs this thread's event loop, which does
        // not turn until here.
        return destroyed.wait(kWaitMs);
    }

    // Runs the beacon on this thread, as its caller does, and waits until it has deleted itself.
    static bool sendBeacon(SendEventBeaconThread *sender)
    {
        QSignalSpy destroyed(sender, &QObject::destroyed);
        // Calling run() directly, not start(), keeps the work on the test's thread. The reply and
        // the deletion then both depend on the event loop inside wait(). A sender that deleted
        // itself within run() would make this return false, since the signal would come before the
        // waiting began.
        sender->run();
        return destroyed.wait(kWaitMs);
    }

    std::vector<TestCloudRequest> meetingEvents() const
    {
        return cloud.requests("POST", TestCloudAnalytics::MEETING_EVENTS_POST);
    }
    std::vector<TestCloudRequest> beacons() const { return cloud.requests("POST", TestCloudAnalytics::LOG_EVENT_POST); }

    // No credential the cloud issued or received shows up in what was logged.
    void expectNoCredentialIn(const LogCapture &log)
    {
        // Starts from what the cloud issued and adds each Authorization header it received, so the
        // computed signatures of beacons are searched for as well as tokens and keys.
        std::vector<std::string> secrets = cloud.auth().issuedSecrets();
        for (const TestCloudRequest &r : cloud.requests()) {
            if (r.hasHeader("Authorization"))
                secrets.push_back(r.header("Authorization"));
        }
        const QString all = log.lines().join(QLatin1Char('\n'));
        int leaked = 0;
        for (const std::string &secret : secrets) {
            // Without a space, find() returns npos and npos + 1 wraps round to 0, so a bare secret
            // is kept whole, while "Bearer abc" becomes "abc".
            const std::string value = secret.substr(secret.find(' ') + 1); // "Bearer x" / "PLVR x": x
            leaked += all.contains(q(value)) ? 1 : 0;
        }
        // Only the number of hits is compared, so a failing run does not print the credential
        // itself. An empty secret would count as a hit, because every string contains the empty
        // string.
        EXPECT_EQ(leaked, 0) << "credentials found in the log";
    }

    // Relies on the level word that LogCapture::Typed puts in front of each line; a capture
    // without it would give an empty list here. Critical lines are not included.
    static QStringList warningsIn(const LogCapture &log)
    {
        QStringList warnings;
        for (const QString &line : log.lines()) {
            if (line.startsWith(QLatin1String("warning ")))
                warnings << line;
        }
        return warnings;
    }

    // The thread ids (hexadecimal) that the sender logged as its own.
    static QStringList threadsLogged(const LogCapture &log, const QString &prefix)
    {
        QStringList ids;
        // The prefix is the text that must follow the id. With ", m_amplitudeEventType=0" the line
        // "debug it's thread=7f3a, m_amplitudeEventType=0" yields "7f3a"; with an empty prefix
        // each line that logs a thread id matches.
        const QRegularExpression re(QStringLiteral("^debug it's thread=([0-9a-f]+)")
                                    + QRegularExpression::escape(prefix));
        for (const QString &line : log.lines()) {
            const auto m = re.match(line);
            if (m.hasMatch())
                ids << m.captured(1);
        }
        return ids;
    }

    // Members are destroyed in reverse order, so the cloud outlives everything that talks to it,
    // and the variables outlive the core that was built with their address.
    TestCloud cloud;
    QuorixVariables variables;
    std::unique_ptr<VCM> core;
    FakeMainWindow mainWindow;
    TestCloudAuth::Account ada;

private:
    int m_savedBranch = 0;
    QString m_savedApiUrl;
    QString m_savedEventLogUrl;
    QString m_savedAmplitudeUrl;
};

// ---- meeting events ----

TEST_F(AnalyticsSenders, MeetingEventPostsTheExactBodyWithTheBearerTokenAndIsHandledOnItsOwnThread)
{
    struct Case
    {
        const char *meeting, *course, *actor;
        const char *body;
    };
    // The second row shows that empty ids are still sent: the keys stay in the body with empty
    // strings as values.
    const Case cases[] = {
        {"M-1", "C-9", "U-5",
         R"({"actorId":"U-5","courseId":"C-9","eventType":"DESKTOP_TIMER_SHOWN","meetingId":"M-1"})"},
        {"", "", "", R"({"actorId":"","courseId":"","eventType":"DESKTOP_TIMER_SHOWN","meetingId":""})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body);
        cloud.clearRequests();
        LogCapture log(LogCapture::Typed);
        ASSERT_TRUE(
            sendMeetingEvent(new SendEventAmplitudeThread(0, c.meeting, c.course, c.actor, QString(), 0, QString())));

        const auto seen = meetingEvents();
        ASSERT_EQ(seen.size(), 1u);
        const TestCloudRequest &r = seen[0];
        // The comparison is byte for byte. It can be, because QJsonObject keeps its keys sorted,
        // so the order does not depend on the order of insertion.
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(r.replyStatus, 202) << "the cloud refused the request's credentials or form";
        EXPECT_EQ(r.authUserId, ada.userId);
        // EXPECT_TRUE on a comparison, unlike EXPECT_EQ, prints no operands on failure, so the
        // token stays out of the test output.
        EXPECT_TRUE(r.header("Authorization") == "Bearer " + mainWindow.m_webLoginAccessToken.toStdString())
            << "the web-login access token copied from the main window";
        EXPECT_EQ(r.header("Content-Type"), "application/json; charset=UTF-8");
        EXPECT_EQ(r.header("Accept"), "application/json");
        EXPECT_EQ(r.header("Client-Tag"), VCM::VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER.toStdString());
        EXPECT_FALSE(r.hasHeader("Date")) << "meeting events are not signed";

        // The reply is handled by the worker thread that sent the request.
        const QStringList worker = threadsLogged(log, QStringLiteral(", m_amplitudeEventType=0"));
        const QStringList handler = threadsLogged(log, QString());
        ASSERT_EQ(worker.size(), 1);
        // Formatted in base 16 to match the form in which the senders log their thread ids.
        const QString gui = QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()), 16);
        EXPECT_NE(worker[0], gui);
        // With an empty prefix both lines are collected, the one from run and the one from the
        // completion handler. If the reply were handled on the test's thread, the second line
        // would carry another id and the count would be 1.
        EXPECT_EQ(handler.count(worker[0]), 2)
            << "run and the completion handler, both on the worker: " << handler.join(' ').toStdString();
        EXPECT_TRUE(log.has("debug  replyData's jsonDoc= QJsonDocument({\"accepted\":true})"));
        EXPECT_TRUE(log.has("debug m_threadEventLoop->exec() returned=0"));
        expectNoCredentialIn(log);
    }
}

TEST_F(AnalyticsSenders, MeetingEventSenderEndsAndIsDeletedWhateverTheServerDoes)
{
    struct Case
    {
        const char *name;
        TestCloudFault fault;
        QNetworkReply::NetworkError error; // NoError: no failure is reported
        // A null pointer skips the check of the parsed document; the other rows expect exactly
        // this text after the jsonDoc label, "QJsonDocument()" being what an empty or unparsable
        // body leaves.
        const char *document;
        // Only a server that never finishes meets the short time-out: under
        // load it would cancel the others before their request is sent.
        bool stalls;
    };
    const Case cases[] = {
        {"empty body", TestCloudFault::emptyBody(), QNetworkReply::NoError, "QJsonDocument()", false},
        {"not JSON", TestCloudFault::malformedBody("<html>"), QNetworkReply::NoError, "QJsonDocument()", false},
        {"server error", TestCloudFault::withStatus(500, R"({"status":500})"), QNetworkReply::InternalServerError,
         "QJsonDocument({\"status\":500})", false},
        {"connection dropped", TestCloudFault::dropConnection(), QNetworkReply::RemoteHostClosedError,
         "QJsonDocument()", false},
        {"stalled body", TestCloudFault::stalledBody(), QNetworkReply::OperationCanceledError, nullptr, true},
        {"no reply at all", TestCloudFault::delayed(std::chrono::milliseconds(kWaitMs)),
         QNetworkReply::OperationCanceledError, "QJsonDocument()", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        cloud.clearRequests();
        cloud.setFault("POST", TestCloudAnalytics::MEETING_EVENTS_POST, c.fault);
        LogCapture log(LogCapture::Typed);
        auto *sender = new SendEventAmplitudeThread(0, "M-1", "C-1", "U-1", QString(), 0, QString());
        // Even the longer limit is half of what sendMeetingEvent() waits, so a sender that runs
        // into its time-out still has time to end and be deleted before the test gives up.
        sender->setTransferTimeout(c.stalls ? kShortTimeoutMs : kWaitMs / 2);
        ASSERT_TRUE(sendMeetingEvent(sender));

        // At least one and not exactly one, since Qt's HTTP layer may repeat a request whose
        // connection was closed before a reply came.
        EXPECT_GE(meetingEvents().size(), 1u);
        // The number is that of the Qt enumerator: InternalServerError is 401, so the row with
        // HTTP status 500 looks for ", networkError=401". The rows without an error look for ",
        // networkError=0" and require that it is absent.
        const QString failure = QStringLiteral(", networkError=%1").arg(int(c.error));
        const bool failed = log.anyContains(failure);
        EXPECT_EQ(failed, c.error != QNetworkReply::NoError) << log.lines().join('\n').toStdString();
        if (c.document) {
            EXPECT_TRUE(log.has((QStringLiteral("debug  replyData's jsonDoc= ") + c.document).toUtf8()))
                << log.lines().join('\n').toStdString();
        }
        EXPECT_TRUE(log.has("debug m_threadEventLoop->exec() returned=0"));
        EXPECT_EQ(warningsIn(log), QStringList()) << "failures are logged at debug level only";
        cloud.clearScripts("POST", TestCloudAnalytics::MEETING_EVENTS_POST);
    }
}

TEST_F(AnalyticsSenders, MeetingEventThatCannotBeSentEndsWithoutARequest)
{
    struct Case
    {
        const char *name;
        int type;
        bool withCore;
        QStringList warnings;
    };
    const Case cases[] = {
        {"unknown type", 2, true, {"warning unknown event type : 2", "warning unsupported event type:  2"}},
        {"no REST core", 0, false, {"warning encountered NULL pointer on m_vellConnectionManager"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The sender gets the core through the main window, so a null pointer here is enough to
        // take it away although the core itself still exists.
        mainWindow.m_connectionManager = c.withCore ? core.get() : nullptr;
        LogCapture log(LogCapture::Typed);
        ASSERT_TRUE(sendMeetingEvent(new SendEventAmplitudeThread(c.type, "M", "C", "U", QString(), 0, QString())));
        EXPECT_EQ(warningsIn(log), c.warnings);
        // The missing line shows that the sender gave up before entering its event loop; with no
        // reply to come, nothing would have ended that loop but a time-out.
        EXPECT_FALSE(log.anyContains(QStringLiteral("m_threadEventLoop->exec()")));
    }
    EXPECT_TRUE(meetingEvents().empty());
}

// ---- beacons ----

TEST_F(AnalyticsSenders, BeaconPostsTheExactSignedBody)
{
    // The flag is still false when the beacons below are posted, so it does not hold back a sender
    // that is created and run directly.
    EXPECT_FALSE(globalSendEventBeacon) << "beacons are off unless something turns them on";
    ASSERT_TRUE(signIn());
    RecordingToolbarSink toolbar;
    toolbar.setResult(QStringLiteral("getCourseId"), QStringLiteral("C-77"));

    struct Case
    {
        const char *name;
        IToolbarEventSink *classToolbar;
        const char *courseId;
    };
    const Case cases[] = {{"class toolbar", &toolbar, "C-77"}, {"no class toolbar", nullptr, ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        mainWindow.m_mainToolbar = c.classToolbar;
        cloud.clearRequests();
        // Forgets the recorded calls but not the prepared result, so the call count below belongs
        // to this case alone.
        toolbar.clearCalls();
        LogCapture log(LogCapture::Typed);
        ASSERT_TRUE(sendBeacon(new SendEventBeaconThread(0, "S-1", "A-2", 3, "Q-4")));

        const auto seen = beacons();
        ASSERT_EQ(seen.size(), 1u);
        const TestCloudRequest &r = seen[0];
        // The first constructor string, "S-1", ends up in three fields: classSectionId,
        // identificationId and sessionId. The question number is written as a JSON number, without
        // quotes. The four-argument arg() fills all places in one pass, so a value that contains a
        // percent sign is not expanded again.
        const QString expected =
            QStringLiteral(R"({"log_event":{"ANALYTIC_LOG":{"action_type":"confidence_rating_details_clicked",)"
                           R"("activityId":"A-2","classSectionId":"S-1","courseId":"%1","identificationId":"S-1",)"
                           R"("log_type":"quorix_duruv_desktop_confidence_detail_action","os":"%2","osVersion":"%3",)"
                           R"("productVersion":"8.1.0","questionId":"Q-4","questionNumber":3,"sessionId":"S-1",)"
                           R"("userId":"%4"}}})")
                .arg(QLatin1String(c.courseId), QSysInfo::productType(), QSysInfo::productVersion(), q(ada.userId));
        EXPECT_EQ(q(r.body), expected);
        EXPECT_EQ(toolbar.callCount(QStringLiteral("getCourseId")), c.classToolbar ? 1 : 0);
        EXPECT_EQ(r.replyStatus, 200) << "the cloud refused the signature or the form";
        EXPECT_EQ(r.authUserId, ada.userId);
        // rfind() with position 0 can match only at the very start, which makes this a test for
        // the prefix; any other header gives npos.
        EXPECT_EQ(r.header("Authorization").rfind("PLVR ", 0), 0u);
        EXPECT_EQ(r.header("Content-Type"), "application/json");
        EXPECT_EQ(r.header("Content-Length"), std::to_string(r.body.size()));
        EXPECT_TRUE(r.hasHeader("Date"));
        EXPECT_EQ(r.header("Client-Tag"), VCM::VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER.toStdString());

        // Headers are listed, the authorisation by name only.
        EXPECT_TRUE(log.has("debug Authorization"));
        EXPECT_TRUE(log.has("debug Content-Type: application/json"));
        EXPECT_TRUE(log.has(("debug requestbody:  " + expected).toUtf8()));
        EXPECT_TRUE(log.has("debug handleEventLogCompleted  jsonDoc= {\"status\":\"logged\"}"));
        expectNoCredentialIn(log);
    }
}

TEST_F(AnalyticsSenders, BeaconWarnsOnlyAboutAnErrorObjectInTheReply)
{
    ASSERT_TRUE(signIn());
    struct Case
    {
        const char *name;
        TestCloudReply reply;
        QStringList warnings;
    };
    // The warning depends on the body, not on the status: an error object is reported even with
    // status 200, and a numeric code is written out as text. An error that is a plain string gives
    // no warning, even with status 400.
    const Case cases[] = {
        {"error object",
         TestCloudReply::json(400, R"({"error":{"code":"E42","description":"bad record"}})"),
         {"warning handleEventLogCompleted error: E42 bad record"}},
        {"numeric code",
         TestCloudReply::json(200, R"({"error":{"code":17,"description":"later"}})"),
         {"warning handleEventLogCompleted error: 17 later"}},
        {"error text", TestCloudReply::json(400, R"({"error":"bad record"})"), {}},
        {"success", TestCloudReply::json(200, R"({"status":"logged"})"), {}},
        {"not JSON", TestCloudReply::text(502, "Bad Gateway"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        cloud.queueReply("POST", TestCloudAnalytics::LOG_EVENT_POST, c.reply);
        LogCapture log(LogCapture::Typed);
        ASSERT_TRUE(sendBeacon(new SendEventBeaconThread(0, "S", "A", 1, "Q")));
        EXPECT_EQ(warningsIn(log), c.warnings);
        // The failure line, in contrast, follows the HTTP status alone. The first row therefore
        // logs both, the numeric code only the warning, and the 502 only the failure line.
        EXPECT_EQ(log.anyContains(QStringLiteral("debug handleEventLogFailure")), c.reply.status >= 400);
    }
}

TEST_F(AnalyticsSenders, BeaconThatCannotBeSentPostsNothingAndGoesAway)
{
    struct Case
    {
        const char *name;
        int type;
        bool signedIn;
        bool withCore;
        const char *line;
    };
    const Case cases[] = {
        {"unknown type", 1, true, true, "warning unkown event beacon type : 1"},
        {"no REST core", 0, true, false, "warning encountered NULL pointer m_vellManager"},
        {"not signed in", 0, false, true, "critical ignoring handleRawRequest"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One sign-in serves the first two rows. The logged-out row comes last, so no row has to
        // sign in again after it.
        if (c.signedIn && core->state() != VCM::STATE_AUTHENTICATED) {
            ASSERT_TRUE(signIn());
        }
        if (!c.signedIn)
            core->resetAuthStateToLoggedOut();
        // The core is hidden from the sender but kept by the fixture, which goes on using it to
        // check and reset the sign-in state.
        mainWindow.m_connectionManager = c.withCore ? core.get() : nullptr;
        LogCapture log(LogCapture::Typed);
        ASSERT_TRUE(sendBeacon(new SendEventBeaconThread(c.type, "S", "A", 1, "Q")));
        EXPECT_TRUE(log.anyContains(QLatin1String(c.line))) << log.lines().join('\n').toStdString();
    }
    // Checked once after the loop: the requests are not cleared between rows, so one beacon from
    // any of them would show up here.
    EXPECT_TRUE(beacons().empty());
}

TEST_F(AnalyticsSenders, BeaconToAStalledServerTimesOutAndGoesAway)
{
    ASSERT_TRUE(signIn());
    cloud.setFault("POST", TestCloudAnalytics::LOG_EVENT_POST, TestCloudFault::stalledBody());
    LogCapture log(LogCapture::Typed);
    auto *sender = new SendEventBeaconThread(0, "S", "A", 1, "Q");
    sender->setTransferTimeout(kShortTimeoutMs);
    ASSERT_TRUE(sendBeacon(sender));
    EXPECT_EQ(beacons().size(), 1u);
    // An expired transfer time-out aborts the reply, which Qt reports as OperationCanceledError.
    // The request did reach the cloud, so the sender really was waiting for the rest of the reply.
    EXPECT_TRUE(log.has("debug handleEventLogFailure OperationCanceledError"));
}

} // namespace
