// The reactions client against the loopback cloud: the exact requests of each
// call (headers of the instructor's role, bearer token, signed date, bodies),
// the switch gate, the end of the class (sent past the gate, failures reported
// as done), stalled and failing replies, the configuration and status replies,
// refused credentials, and no credential in the log.

#include "api/clsVellConnectionManager.h"
#include "api/reactions/clsVellReactions.h"
#include "config/QuorixVariables.h"
#include "support/FakeMainWindow.h"
#include "support/LogCapture.h"
#include "support/QtText.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloud.h"
#include "support/testcloud/TestCloudReactions.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

// Lets a failed comparison of configuration rows print as [3000, 5000, clap, ...]. It stands
// outside the anonymous namespace because GoogleTest looks it up in the namespace of the printed
// type.
static void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace {

using VCM = clsVellConnectionManager;
using testcloud::TestCloudFault;
using testcloud::TestCloudReactions;
using testcloud::TestCloudReply;
using testcloud::TestCloudRequest;

// The tests' own waiting limit as a duration. A reply delayed by this much does not arrive while a
// test waits, so what ends such a call is the client's time-out, a later switch or its
// destruction.
constexpr std::chrono::milliseconds kWait{kWaitMs};
// Transfer time-out of the stall tests; the stalled reply never moves again,
// so a short one cannot fire early.
constexpr int kShortTimeoutMs = 400;

const QString kMeeting = QStringLiteral("7d5c2a40-1111-4abc-8def-00000000a001");

// A body that is not a JSON object comes back as an empty object, which then fails the comparison
// with the expected members.
QJsonObject bodyOf(const TestCloudRequest &request)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
}

// Each test gets a signed-in REST core, a client for kMeeting and a cloud whose request record is
// empty. Tests script faults on a route, call the client and compare its signals, its known state
// and what the cloud saw.
class Reactions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The cloud listens on the loopback address, so a proxy configured on the machine must not
        // get between it and the client.
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        service.install(cloud);
        ASSERT_TRUE(cloud.start()) << cloud.lastError();

        const QString base = q(cloud.baseUrl());
        // These are static settings of the core, shared by the whole process. They are pointed at
        // the cloud before the core is made, and TearDown writes back the values kept in saved.
        VCM::BRANCH_SELECTION = 0;
        VCM::g_apiUrl = VCM::g_gatewayUrl = VCM::g_activityServiceUrl = VCM::g_courseServiceUrl =
            VCM::g_remoteServiceUrl = base;
        VCM::g_authproxyUrl.clear();

        core = std::make_unique<VCM>(&variables);
        // Has to be known to the cloud before the core signs in, because the sign-in already sends
        // requests.
        cloud.auth().setExpectedClientTag(s(VCM::VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER));
        const auto instructor = cloud.auth().instructor();
        userId = q(instructor.userId);
        bearerToken = q(cloud.auth().issueBearerToken(instructor.userId));
        mainWindow.m_connectionManager = core.get();
        // The client's calls take the token from the main window at the time of the call, so a
        // test can change it here later without making a new client.
        mainWindow.m_webLoginAccessToken = bearerToken;
        IMainWindow::g_singleton = &mainWindow;
        core->advanceToAuthState(userId, q(instructor.secretKey));
        // Signing in takes several turns of the event loop. The wait is fatal, because without a
        // signed-in core every later failure would mislead.
        ASSERT_TRUE(QTest::qWaitFor([this] { return core->state() == VCM::STATE_AUTHENTICATED; }, kWaitMs))
            << "the REST core did not sign in";
        // Drops the sign-in traffic, so that the tests can count requests from zero.
        cloud.clearRequests();

        client = std::make_unique<clsVellReactions>();
        client->setMeetingId(kMeeting);
    }

    // Taken down against the order of creation: the client first, then the main window's
    // registration, which still points at the core, then the core, and the cloud after everything
    // that talks to it. The singleton is cleared only if it is still this fixture's window.
    void TearDown() override
    {
        client.reset();
        if (IMainWindow::g_singleton == &mainWindow)
            IMainWindow::g_singleton = nullptr;
        core.reset();
        cloud.stop();
        VCM::BRANCH_SELECTION = saved.branch;
        VCM::g_apiUrl = saved.apiUrl;
        VCM::g_gatewayUrl = saved.gatewayUrl;
        VCM::g_authproxyUrl = saved.authproxyUrl;
        VCM::g_activityServiceUrl = saved.activityServiceUrl;
        VCM::g_courseServiceUrl = saved.courseServiceUrl;
        VCM::g_remoteServiceUrl = saved.remoteServiceUrl;
    }

    // Switches and waits for the outcome; the signal's arguments.
    std::pair<bool, bool> switchAndWait(bool turnOn, bool endMeeting = false)
    {
        // The spy exists before the call, so an outcome cannot be missed. In the result, first is
        // the direction asked for and second tells whether it counts as done: (true, false) is a
        // switch-on that failed.
        QSignalSpy switched(client.get(), &clsVellReactions::on_reactionsStateSwitchRequestComplete);
        client->turnReactionsOnOff(turnOn, endMeeting);
        // More than one outcome for one switch is an error too. The fallback pair equals a failed
        // switch-off, so ADD_FAILURE is what keeps a missing signal from passing as an expected
        // result.
        if (!switched.wait(kWaitMs) || switched.count() != 1) {
            ADD_FAILURE() << "no switch outcome";
            return {false, false};
        }
        return {switched.at(0).at(0).toBool(), switched.at(0).at(1).toBool()};
    }

    // Every call carries the instructor's role, the bearer token the cloud
    // issued, the signed date and the client tag; the POSTs a JSON body.
    void expectInstructorRequest(const TestCloudRequest &r, const char *method, bool post)
    {
        SCOPED_TRACE(r.target);
        EXPECT_EQ(r.method, method);
        EXPECT_EQ(r.header("Authorization"), "Bearer " + s(bearerToken));
        EXPECT_EQ(r.authUserId, s(userId));
        EXPECT_EQ(r.header("Course-Role-Type"), "INSTRUCTOR");
        EXPECT_EQ(r.header("Accept"), "application/json");
        EXPECT_TRUE(testcloud::TestCloudAuth::parseDate(r.header("Date")).has_value()) << r.header("Date");
        EXPECT_EQ(r.header("Client-Tag"), s(VCM::VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER));
        // Use this helper just for requests the cloud answered normally; one that met a scripted
        // error fails here.
        EXPECT_EQ(r.replyStatus, 200);
        // A POST is checked for its content type here and for its body by the caller. A GET is
        // expected to carry the two characters {} as its body.
        if (post)
            EXPECT_EQ(r.header("Content-Type").rfind("application/json", 0), 0u) << r.header("Content-Type");
        else
            EXPECT_EQ(r.body, "{}");
    }

    void expectNoCredentialIn(const LogCapture &capture)
    {
        const QString all = capture.lines().join(QLatin1Char('\n'));
        // An empty capture would make the search below pass without proving anything, so it ends
        // the check.
        ASSERT_FALSE(all.isEmpty());
        // The hits are counted and the number is compared, so that a failing test reports how many
        // secrets leaked without printing them into its own output.
        int leaked = 0;
        for (const std::string &secret : cloud.auth().issuedSecrets())
            leaked += all.contains(q(secret)) ? 1 : 0;
        EXPECT_EQ(leaked, 0) << "credentials found in the log";
        EXPECT_FALSE(all.contains(bearerToken));
    }

    // The member initialisers run when the fixture is constructed, which is before SetUp
    // overwrites the settings. That is what makes these the original values.
    struct Saved
    {
        int branch = VCM::BRANCH_SELECTION;
        QString apiUrl = VCM::g_apiUrl;
        QString gatewayUrl = VCM::g_gatewayUrl;
        QString authproxyUrl = VCM::g_authproxyUrl;
        QString activityServiceUrl = VCM::g_activityServiceUrl;
        QString courseServiceUrl = VCM::g_courseServiceUrl;
        QString remoteServiceUrl = VCM::g_remoteServiceUrl;
    } saved;
    testcloud::TestCloud cloud;
    TestCloudReactions service;
    // The core keeps a pointer to this object, so it is declared first and destroyed after the
    // core.
    QuorixVariables variables;
    std::unique_ptr<VCM> core;
    FakeMainWindow mainWindow;
    QString userId;
    QString bearerToken;
    std::unique_ptr<clsVellReactions> client;
};

// ---- Switching

TEST_F(Reactions, SwitchOnThenOffSendsTheInstructorsRequests)
{
    LogCapture capture;
    EXPECT_EQ(switchAndWait(true), std::make_pair(true, true));
    EXPECT_EQ(client->reactionsState(), 1);
    EXPECT_FALSE(client->isSwitchInProgress());
    // The client's state is what it believes; this asks the cloud's side whether the switch really
    // happened.
    EXPECT_TRUE(service.isActive(s(kMeeting)));

    EXPECT_EQ(switchAndWait(false), std::make_pair(false, true));
    EXPECT_EQ(client->reactionsState(), 0);
    EXPECT_FALSE(service.isActive(s(kMeeting)));

    const auto requests = cloud.requests();
    ASSERT_EQ(requests.size(), 2u);
    // Compared as a JSON object, so the order of the members does not matter, while an additional
    // member would fail.
    const QJsonObject expected{{"meetingId", kMeeting}, {"instructorId", userId}};
    EXPECT_EQ(requests[0].target, "/reactions/on");
    EXPECT_EQ(requests[1].target, "/reactions/off");
    for (const TestCloudRequest &r : requests) {
        expectInstructorRequest(r, "POST", true);
        EXPECT_EQ(bodyOf(r), expected) << r.body;
        // Compact JSON, as sent.
        EXPECT_EQ(r.body.find(' '), std::string::npos) << r.body;
    }
    expectNoCredentialIn(capture);
}

TEST_F(Reactions, SwitchGateRefusesWhatIsInFlightOrAlreadyDone)
{
    QSignalSpy switched(client.get(), &clsVellReactions::on_reactionsStateSwitchRequestComplete);
    // In this mode a line starts with its message type, which is why the expected texts begin with
    // "debug " and, in other tests, "critical ".
    LogCapture capture(LogCapture::Typed);

    const auto inFlightRefusals = [&] {
        return capture.lines()
            .filter(QStringLiteral("debug Reactions API handling is in-progress. Not attempting another one."))
            .size();
    };
    // No event loop runs between the two calls, so the first is certain to be in flight when the
    // second is made, and exactly one refusal is logged.
    client->turnReactionsOnOff(true, false);
    client->turnReactionsOnOff(true, false);
    EXPECT_EQ(inFlightRefusals(), 1);
    // A plain switch from inside a listener is refused as still in flight.
    bool first = true;
    // Connected after the first request went out, but before the event loop can deliver its reply.
    // The flag limits the nested call to the first outcome, so the later switch-on at the end of
    // the test is left alone.
    QObject::connect(client.get(), &clsVellReactions::on_reactionsStateSwitchRequestComplete, client.get(), [&] {
        if (first) {
            first = false;
            client->turnReactionsOnOff(false, false);
        }
    });
    ASSERT_TRUE(switched.wait(kWaitMs));
    // One refusal from the double call and one from the listener: the client still counts as
    // switching while it emits its outcome.
    EXPECT_EQ(inFlightRefusals(), 2);
    EXPECT_EQ(switched.count(), 1);
    EXPECT_EQ(client->reactionsState(), 1);

    // This refusal comes from the known state and not from a running call, hence the different
    // message. It sends nothing and emits no outcome.
    client->turnReactionsOnOff(true, false);
    EXPECT_TRUE(capture.has("debug Reactions are already on. Not trying to turn on again."));
    EXPECT_FALSE(client->isSwitchInProgress());

    // reset forgets the state: off is refused as already off, on goes out again.
    client->reset();
    client->turnReactionsOnOff(false, false);
    EXPECT_TRUE(capture.has("debug Reactions are already off. Not trying to turn off again."));
    EXPECT_FALSE(client->isSwitchInProgress());
    // Still the one outcome of the first switch. A refused call is silent, so a caller that waits
    // for the signal after a refusal would wait in vain.
    EXPECT_EQ(switched.count(), 1);
    EXPECT_EQ(cloud.requests("POST", TestCloudReactions::TURN_ON_POST).size(), 1u);
    EXPECT_EQ(cloud.requests("POST", TestCloudReactions::TURN_OFF_POST).size(), 0u);

    client->turnReactionsOnOff(true, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return switched.count() == 2; }, kWaitMs));
    EXPECT_EQ(cloud.requests("POST", TestCloudReactions::TURN_ON_POST).size(), 2u);
}

TEST_F(Reactions, FailedSwitchReportsFailureAndKeepsTheState)
{
    const struct
    {
        const char *name;
        TestCloudFault fault;
    } cases[] = {
        {"server error", TestCloudFault::withStatus(500)},
        {"refused meeting", TestCloudFault::withStatus(400, R"({"error":{"code":"BAD_BODY"}})")},
        {"dropped connection", TestCloudFault::dropConnection()},
    };
    // The client must be on first; otherwise the gate would refuse each switch-off as already done
    // and the faults would never be met.
    EXPECT_EQ(switchAndWait(true), std::make_pair(true, true));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The fault stays on the route until clearScripts removes it, which the end of each pass
        // does so that the final retry reaches the working service.
        cloud.setFault("POST", TestCloudReactions::TURN_OFF_POST, c.fault);
        LogCapture capture(LogCapture::Typed);
        EXPECT_EQ(switchAndWait(false), std::make_pair(false, false));
        EXPECT_TRUE(capture.anyContains(QStringLiteral("critical error: ")));
        // The state follows confirmed switches only. As the cloud did not confirm the switch-off,
        // the client still counts as on, and that is what lets the next pass ask for off again.
        EXPECT_EQ(client->reactionsState(), 1);
        EXPECT_FALSE(client->isSwitchInProgress());
        cloud.clearScripts("POST", TestCloudReactions::TURN_OFF_POST);
    }
    // The gate is open again: the switch can be retried.
    EXPECT_EQ(switchAndWait(false), std::make_pair(false, true));
    EXPECT_EQ(client->reactionsState(), 0);
}

TEST_F(Reactions, StalledSwitchTimesOutIntoTheFailurePath)
{
    client->setSwitchTransferTimeout(kShortTimeoutMs);
    // The two faults stall at different points: one reply stops within its body, the other does
    // not begin while the test waits. Both have to end through the 400 ms time-out. The state
    // stays 0 after the first, so the gate admits the second attempt.
    for (const TestCloudFault &fault : {TestCloudFault::stalledBody(), TestCloudFault::delayed(kWait)}) {
        cloud.setFault("POST", TestCloudReactions::TURN_ON_POST, fault);
        EXPECT_EQ(switchAndWait(true), std::make_pair(true, false));
        EXPECT_EQ(client->reactionsState(), 0);
        EXPECT_FALSE(client->isSwitchInProgress());
    }
    cloud.clearScripts("POST", TestCloudReactions::TURN_ON_POST);
    EXPECT_EQ(switchAndWait(true), std::make_pair(true, true));
    EXPECT_EQ(client->reactionsState(), 1);
}

// ---- The end of the class

TEST_F(Reactions, EndOfClassSwitchesOffPastTheGateAndIgnoresTheEarlierSwitch)
{
    // The switch-on is held by the cloud, so it is in flight when the class ends.
    cloud.setFault("POST", TestCloudReactions::TURN_ON_POST, TestCloudFault::delayed(kWait));
    QSignalSpy switched(client.get(), &clsVellReactions::on_reactionsStateSwitchRequestComplete);
    client->turnReactionsOnOff(true, false);
    // Waits until the cloud has received the switch-on, so that it is truly under way and not
    // merely queued in the client when the class ends.
    ASSERT_TRUE(cloud.waitForRequest("POST", TestCloudReactions::TURN_ON_POST, kWait));

    // With endMeeting set the call passes both checks of the gate, the one for a switch in flight
    // and the one for a state already reached.
    client->turnReactionsOnOff(false, true);
    ASSERT_TRUE(switched.wait(kWaitMs));
    // Only the switch-off reports. An outcome from the overtaken switch-on would make this 2, and
    // its listeners would be told about a switch that no longer counts.
    ASSERT_EQ(switched.count(), 1);
    EXPECT_EQ(switched.at(0).at(0).toBool(), false);
    EXPECT_EQ(switched.at(0).at(1).toBool(), true);
    EXPECT_EQ(client->reactionsState(), 0);
    EXPECT_FALSE(client->isSwitchInProgress());
    const auto off = cloud.requests("POST", TestCloudReactions::TURN_OFF_POST);
    ASSERT_EQ(off.size(), 1u);
    expectInstructorRequest(off[0], "POST", true);

    // Already off: the end of the class still sends.
    EXPECT_EQ(switchAndWait(false, true), std::make_pair(false, true));
    EXPECT_EQ(cloud.requests("POST", TestCloudReactions::TURN_OFF_POST).size(), 2u);
    // Two switch-offs and two outcomes in total; the held switch-on has still reported nothing.
    EXPECT_EQ(switched.count(), 2);
}

TEST_F(Reactions, EndOfClassReportsAFailedOrStalledSwitchOffAsDone)
{
    // Done under the normal time-out, before it is shortened. The state 1 reached here is the one
    // each failed switch-off below must leave untouched.
    EXPECT_EQ(switchAndWait(true), std::make_pair(true, true));
    client->setSwitchTransferTimeout(kShortTimeoutMs);
    const struct
    {
        const char *name;
        TestCloudFault fault;
    } cases[] = {
        {"server error", TestCloudFault::withStatus(503)},
        {"stalled body", TestCloudFault::stalledBody()},
        {"no reply at all", TestCloudFault::delayed(kWait)},
    };
    QSignalSpy switched(client.get(), &clsVellReactions::on_reactionsStateSwitchRequestComplete);
    for (const auto &c : cases) {
        // The instructor may still use the reactions item while the class
        // ends: that call is refused and changes nothing of the switch-off.
        for (const bool toggledMeanwhile : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.name << (toggledMeanwhile ? ", toggled meanwhile" : ""));
            cloud.setFault("POST", TestCloudReactions::TURN_OFF_POST, c.fault);
            LogCapture capture(LogCapture::Typed);
            switched.clear();
            client->turnReactionsOnOff(false, true);
            if (toggledMeanwhile) {
                // Asks for on while the switch-off is still running. It is a plain switch, so the
                // gate refuses it, and the outcome checked below must still be that of the
                // switch-off.
                client->turnReactionsOnOff(true, false);
                EXPECT_TRUE(capture.has("debug Reactions API handling is in-progress. Not attempting another one."));
            }
            ASSERT_TRUE(switched.wait(kWaitMs));
            ASSERT_EQ(switched.count(), 1);
            EXPECT_FALSE(switched.at(0).at(0).toBool());
            EXPECT_TRUE(switched.at(0).at(1).toBool()) << "a failed switch-off while the class ends counts as done";
            // The cloud did not confirm: the known state stays on.
            EXPECT_EQ(client->reactionsState(), 1);
            EXPECT_FALSE(client->isSwitchInProgress());
        }
    }
    // Only the switch-offs went out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return cloud.requests("POST", TestCloudReactions::TURN_OFF_POST).size() == 6u; },
                                kWaitMs));
    // Three faults, each with and without the toggle, make the six switch-offs. The single
    // switch-on is the one from the beginning, so none of the three toggles reached the cloud.
    EXPECT_EQ(cloud.requests("POST", TestCloudReactions::TURN_ON_POST).size(), 1u);
}

TEST_F(Reactions, EndOfClassStartedByAListenerIsNotCutShort)
{
    cloud.setFault("POST", TestCloudReactions::TURN_ON_POST, TestCloudFault::withStatus(500));
    QSignalSpy switched(client.get(), &clsVellReactions::on_reactionsStateSwitchRequestComplete);
    // The listener of the failed switch ends the class from its handler.
    QObject::connect(client.get(), &clsVellReactions::on_reactionsStateSwitchRequestComplete, client.get(),
                     [&](bool turningOn, bool) {
                         // The check of the direction ends the chain. The switch-off's own outcome
                         // calls this listener again with false; without the check it would start
                         // another switch-off each time.
                         if (turningOn)
                             client->turnReactionsOnOff(false, true);
                     });
    client->turnReactionsOnOff(true, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return switched.count() == 2; }, kWaitMs));
    // The failed switch-on is reported as failed and the nested switch-off as done. The client
    // must not close the nested call when it finishes handling the first one.
    EXPECT_EQ(switched.at(0), (QList<QVariant>{true, false}));
    EXPECT_EQ(switched.at(1), (QList<QVariant>{false, true}));
    EXPECT_EQ(cloud.requests("POST", TestCloudReactions::TURN_OFF_POST).size(), 1u);
    EXPECT_FALSE(client->isSwitchInProgress());
}

TEST_F(Reactions, ListenerMayDeleteTheClientAndCallsInFlightDieWithIt)
{
    // A listener that lets the client go from its handler.
    QObject::connect(client.get(), &clsVellReactions::on_reactionsStateSwitchRequestComplete, [&] { client.reset(); });
    client->turnReactionsOnOff(true, false);
    // The handler destroys the client while the client is still emitting, so the client may not
    // touch its own members after the signal.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !client; }, kWaitMs));
    EXPECT_TRUE(service.isActive(s(kMeeting)));

    // Destroyed with every kind of call in flight: nothing is reported.
    client = std::make_unique<clsVellReactions>();
    // The new client knows nothing of the old one: it needs the meeting id again, and its state
    // starts as off.
    client->setMeetingId(kMeeting);
    for (const char *path : {TestCloudReactions::TURN_OFF_POST, TestCloudReactions::CLEAR_POST})
        cloud.setFault("POST", path, TestCloudFault::delayed(kWait));
    for (const char *path : {TestCloudReactions::CONFIG_GET, TestCloudReactions::STATUS_GET})
        cloud.setFault("GET", path, TestCloudFault::delayed(kWait));
    int reported = 0;
    QObject::connect(client.get(), &clsVellReactions::on_reactionsStateSwitchRequestComplete, [&] { ++reported; });
    QObject::connect(client.get(), &clsVellReactions::on_clearReactionsRequestComplete, [&] { ++reported; });
    QObject::connect(client.get(), &clsVellReactions::on_reactionsConfigRequestComplete, [&] { ++reported; });
    QObject::connect(client.get(), &clsVellReactions::on_reactionsStatusRequestComplete, [&] { ++reported; });
    // Sent as the end of the class because the new client's state is off, and the gate would
    // refuse a plain switch-off without sending anything.
    client->turnReactionsOnOff(false, true);
    client->clearReactions();
    client->getReactionsConfiguration();
    client->getReactionsStatus();
    // One switch-on from the first client plus the four calls above. Waiting for all five makes
    // sure that each kind is in flight when the client is destroyed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cloud.requestCount() == 5; }, kWaitMs));
    client.reset();
    EXPECT_EQ(reported, 0);
}

// ---- Clearing

TEST_F(Reactions, ClearSendsTheMeetingAndReportsTheOutcome)
{
    QSignalSpy cleared(client.get(), &clsVellReactions::on_clearReactionsRequestComplete);
    client->clearReactions();
    ASSERT_TRUE(cleared.wait(kWaitMs));
    EXPECT_EQ(cleared.at(0).at(0).toBool(), true);
    EXPECT_EQ(service.clearCount(s(kMeeting)), 1);
    const auto requests = cloud.requests("POST", TestCloudReactions::CLEAR_POST);
    ASSERT_EQ(requests.size(), 1u);
    expectInstructorRequest(requests[0], "POST", true);
    EXPECT_EQ(bodyOf(requests[0]), (QJsonObject{{"meetingId", kMeeting}}));

    // The switch time-out covers clearing as well: it is what ends the stalled reply in the loop
    // below.
    client->setSwitchTransferTimeout(kShortTimeoutMs);
    for (const TestCloudFault &fault : {TestCloudFault::withStatus(500), TestCloudFault::stalledBody()}) {
        cloud.setFault("POST", TestCloudReactions::CLEAR_POST, fault);
        cleared.clear();
        client->clearReactions();
        ASSERT_TRUE(cleared.wait(kWaitMs));
        // A failed clear is reported, once and with false, unlike the configuration and status
        // queries, which stay silent when they fail.
        EXPECT_EQ(cleared.count(), 1);
        EXPECT_EQ(cleared.at(0).at(0).toBool(), false);
    }
}

// ---- Configuration and status

TEST_F(Reactions, ConfigurationRowsComeFromTheCloudsConfiguration)
{
    TestCloudReactions::Config config;
    config.submissionPausePeriodMillis = 3000;
    config.displayHoldPeriodMillis = 5000;
    config.emojis = {{"thumbs_up", "https://cdn.example.test/t.png"}, {"clap", "https://cdn.example.test/c.png"}};
    service.setConfig(config);

    QSignalSpy configured(client.get(), &clsVellReactions::on_reactionsConfigRequestComplete);
    client->getReactionsConfiguration();
    ASSERT_TRUE(configured.wait(kWaitMs));
    const auto rows = configured.at(0).at(0).value<QList<QStringList>>();
    ASSERT_EQ(rows.size(), 2);
    // A row is pause period, hold period, emoji name and image address. The two periods belong to
    // the whole configuration and are repeated as text in each row, so both rows begin with 3000
    // and 5000.
    EXPECT_EQ(rows[0], (QStringList{"3000", "5000", "thumbs_up", "https://cdn.example.test/t.png"}));
    EXPECT_EQ(rows[1], (QStringList{"3000", "5000", "clap", "https://cdn.example.test/c.png"}));
    const auto requests = cloud.requests("GET", TestCloudReactions::CONFIG_GET);
    ASSERT_EQ(requests.size(), 1u);
    expectInstructorRequest(requests[0], "GET", false);
    EXPECT_EQ(requests[0].target, "/reactions/config");

    // A reply without the emoji array still reports, with no rows.
    cloud.queueReply("GET", TestCloudReactions::CONFIG_GET,
                     TestCloudReply::json(200, R"({"submissionPausePeriodMillis":3000})"));
    configured.clear();
    client->getReactionsConfiguration();
    ASSERT_TRUE(configured.wait(kWaitMs));
    EXPECT_TRUE(configured.at(0).at(0).value<QList<QStringList>>().isEmpty());
}

TEST_F(Reactions, StatusReadsTheMeetingsStateWithoutChangingTheKnownOne)
{
    service.setActive(s(kMeeting), true);
    QSignalSpy status(client.get(), &clsVellReactions::on_reactionsStatusRequestComplete);
    client->getReactionsStatus();
    ASSERT_TRUE(status.wait(kWaitMs));
    EXPECT_EQ(status.at(0).at(0).toBool(), true);
    // The cloud says the meeting is on, yet the client's own state stays 0. Only the switch calls
    // change it, so a listener has to use the signal's value.
    EXPECT_EQ(client->reactionsState(), 0);
    auto requests = cloud.requests("GET", TestCloudReactions::STATUS_GET);
    ASSERT_EQ(requests.size(), 1u);
    expectInstructorRequest(requests[0], "GET", false);
    EXPECT_EQ(requests[0].target, "/reactions/status?meetingId=" + s(kMeeting));

    // Another meeting, whose id would add query items if sent as is.
    const QString odd = QStringLiteral("m&meetingId=other#x");
    // If the id went out as it is, the query would name the meeting "other", which is on. The
    // false expected below therefore shows that the id was taken as one value.
    service.setActive("other", true);
    client->setMeetingId(odd);
    status.clear();
    client->getReactionsStatus();
    ASSERT_TRUE(status.wait(kWaitMs));
    EXPECT_EQ(status.at(0).at(0).toBool(), false);
    requests = cloud.requests("GET", TestCloudReactions::STATUS_GET);
    ASSERT_EQ(requests.size(), 2u);
    // In the encoded id "&" is %26, "=" is %3D and "#" is %23, which leaves a single query item.
    EXPECT_EQ(requests[1].query, "meetingId=m%26meetingId%3Dother%23x");
}

// Configuration and status report nothing on a failure, a stalled reply
// included, so their listeners keep what they had; the next call works.
TEST_F(Reactions, FailedOrStalledQueriesReportNothing)
{
    // The queries have a time-out of their own, separate from the one that covers switching and
    // clearing.
    client->setQueryTransferTimeout(kShortTimeoutMs);
    const struct
    {
        const char *name;
        TestCloudFault fault;
    } faults[] = {
        {"server error", TestCloudFault::withStatus(500)},
        {"stalled body", TestCloudFault::stalledBody()},
        {"no reply at all", TestCloudFault::delayed(kWait)},
    };
    QSignalSpy configured(client.get(), &clsVellReactions::on_reactionsConfigRequestComplete);
    QSignalSpy status(client.get(), &clsVellReactions::on_reactionsStatusRequestComplete);
    for (const auto &f : faults) {
        SCOPED_TRACE(f.name);
        for (const bool config : {true, false}) {
            const char *path = config ? TestCloudReactions::CONFIG_GET : TestCloudReactions::STATUS_GET;
            SCOPED_TRACE(path);
            cloud.setFault("GET", path, f.fault);
            LogCapture capture(LogCapture::Typed);
            if (config)
                client->getReactionsConfiguration();
            else
                client->getReactionsStatus();
            // A failed query emits no signal, so the logged error is the only sign that the call
            // has ended. The capture is made anew in each pass, which keeps an earlier pass's line
            // from ending this wait too soon.
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return capture.anyContains(QStringLiteral("critical error: ")); }, kWaitMs));
            cloud.clearScripts("GET", path);
        }
    }
    // Checked after all six failures, so a single report from any of them would show.
    EXPECT_EQ(configured.count(), 0);
    EXPECT_EQ(status.count(), 0);

    client->getReactionsConfiguration();
    client->getReactionsStatus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return configured.count() == 1 && status.count() == 1; }, kWaitMs));
    // Three rows, though this test sets no configuration: they come from the cloud's default one.
    EXPECT_EQ(configured.at(0).at(0).value<QList<QStringList>>().size(), 3);
}

// ---- Credentials

TEST_F(Reactions, CallsWithoutAValidTokenAreRefused)
{
    const struct
    {
        const char *name;
        QString token;
    } cases[] = {
        {"revoked token", bearerToken},
        {"no token", QString()},
    };
    // Revoked once, before the loop. The first case sends the token that is no longer valid, the
    // second sends none, and the cloud must refuse both in the same way.
    cloud.auth().revokeBearerToken(s(bearerToken));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        mainWindow.m_webLoginAccessToken = c.token;
        cloud.clearRequests();
        LogCapture capture(LogCapture::Typed);

        EXPECT_EQ(switchAndWait(true), std::make_pair(true, false));
        EXPECT_EQ(client->reactionsState(), 0);
        QSignalSpy cleared(client.get(), &clsVellReactions::on_clearReactionsRequestComplete);
        client->clearReactions();
        ASSERT_TRUE(cleared.wait(kWaitMs));
        EXPECT_EQ(cleared.at(0).at(0).toBool(), false);
        QSignalSpy status(client.get(), &clsVellReactions::on_reactionsStatusRequestComplete);
        client->getReactionsStatus();
        // One switch, one clear and one status query. The calls are still sent without a valid
        // token; it is the cloud that refuses them.
        ASSERT_TRUE(QTest::qWaitFor([&] { return cloud.requestCount() == 3; }, kWaitMs));
        // The status query gives no signal, so the third error line is what shows that its refusal
        // has been handled. Only then does the spy's zero count mean anything.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return capture.lines().filter(QStringLiteral("critical error: ")).size() == 3; }, kWaitMs));
        EXPECT_EQ(status.count(), 0);

        for (const TestCloudRequest &r : cloud.requests())
            EXPECT_EQ(r.replyStatus, 401) << r.target;
        // The refused calls must have had no effect in the cloud: the meeting is not on and was
        // not cleared.
        EXPECT_FALSE(service.isActive(s(kMeeting)));
        EXPECT_EQ(service.clearCount(s(kMeeting)), 0);
        // A refusal is logged as an error, and that line must not quote the token. The search
        // covers the revoked token in both cases.
        expectNoCredentialIn(capture);
    }
}

} // namespace
