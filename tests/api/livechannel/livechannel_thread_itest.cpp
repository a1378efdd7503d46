// The live-channel thread against the test cloud: reconnects after a server
// close, a drop and a failed wake probe; stops that come while the thread
// waits; restarts; the authorisation wait's limit.
#include "api/clsEventLoop.h"
#include "api/clsVellClassInfoLiveState.h"
#include "support/LiveChannelRig.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

namespace {

using testcloud::TestCloudFault;
using testcloud::TestCloudPusher;
using namespace std::chrono_literals;

std::size_t clusterRequests(const LiveChannelRig &rig)
{
    return rig.base.cloud.requests("GET", TestCloudPusher::CLUSTER_PATH).size();
}

int linesContaining(const LogCapture &log, const QString &text)
{
    const QStringList lines = log.lines();
    return int(std::count_if(lines.begin(), lines.end(), [&](const QString &line) { return line.contains(text); }));
}

bool waitForLine(const LogCapture &log, const QString &text, int count = 1)
{
    return LiveChannelRig::waitUntil([&] { return linesContaining(log, text) >= count; });
}

const QString kThreadEnded = QStringLiteral("Pusher: reached the end of launchPusherRun()");

bool contains1000(const std::vector<std::uint16_t> &codes)
{
    return std::find(codes.begin(), codes.end(), 1000) != codes.end();
}

TEST(LiveChannelThread, ServerCloseAndDropEachLeadToANewConnectionWithAFreshClusterRequest)
{
    const struct
    {
        const char *name;
        std::function<std::size_t(TestCloudPusher &)> fault;
    } cases[] = {
        {"server close", [](TestCloudPusher &p) { return p.closeClients(); }},
        {"dropped connection", [](TestCloudPusher &p) { return p.dropClients(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LiveChannelRig rig;
        ASSERT_TRUE(rig.start()) << rig.lastError();
        rig.classInfo->handleConnectPusher(false, false, QString());
        ASSERT_TRUE(rig.waitForChannels(1));
        EXPECT_EQ(clusterRequests(rig), 1u);

        ASSERT_EQ(c.fault(rig.pusher), 1u);
        ASSERT_TRUE(rig.waitForChannels(2));
        EXPECT_EQ(clusterRequests(rig), 2u);
        const auto ids = rig.pusher.socketIds();
        ASSERT_EQ(ids.size(), 2u);
        EXPECT_NE(ids[0], ids[1]);
        // The new connection is authorised for its own socket id.
        const auto frames = rig.subscribeFramesFor(rig.courseChannel());
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_NE(frames[1].find(rig.pusher.authFor(ids[1], rig.courseChannel())), std::string::npos);
    }
}

TEST(LiveChannelThread, EndingTheIoRunClosesNormallyAndReconnects)
{
    const struct
    {
        const char *name;
        std::function<void(LiveChannelRig &)> end;
    } cases[] = {
        {"socket error of the class session",
         [](LiveChannelRig &rig) {
             QMetaObject::invokeMethod(rig.classInfo.get(), "handleSocketDisconnectError", Qt::DirectConnection);
         }},
        {"end of the thread's event loop",
         [](LiveChannelRig &) {
             clsEventLoop *loop = nullptr;
             {
                 std::lock_guard<std::mutex> lock(ClassInfoLive::stateMutex());
                 loop = clsVellClassInfo::m_pusherThreadEventLoop;
             }
             ASSERT_NE(loop, nullptr);
             loop->emitEndPusherRun();
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LiveChannelRig rig;
        ASSERT_TRUE(rig.start()) << rig.lastError();
        rig.classInfo->handleConnectPusher(false, false, QString());
        ASSERT_TRUE(rig.waitForChannels(1));

        c.end(rig);
        ASSERT_TRUE(rig.waitForChannels(2));
        EXPECT_EQ(rig.pusher.closeCodesReceived(), std::vector<std::uint16_t>{1000});
        EXPECT_EQ(clusterRequests(rig), 2u);
    }
}

TEST(LiveChannelThread, WakeProbeWithoutPongForcesAReconnectWithoutClosingTheOldConnection)
{
    LiveChannelRig rig;
    ASSERT_TRUE(rig.start()) << rig.lastError();
    rig.classInfo->handleConnectPusher(false, false, QString());
    ASSERT_TRUE(rig.waitForChannels(1));

    LogCapture log;
    rig.pusher.withholdPongs(true);
    clsVellClassInfo::setWakeHealthTimeout(300);
    rig.classInfo->restartPusherAfterWake();

    ASSERT_TRUE(rig.waitForChannels(2));
    EXPECT_GE(rig.pusher.pusherPingsReceived(), 1u);
    EXPECT_GE(rig.toolbar().callCount(QStringLiteral("setPusherError")), 1);
    EXPECT_EQ(
        linesContaining(log, QStringLiteral("Pusher wake health: check failed (missing pong), forcing reconnect.")), 1);
    EXPECT_EQ(linesContaining(
                  log, QStringLiteral("Pusher: skipping client->disconnect() due to force reconnect (system wake)")),
              1);
    EXPECT_FALSE(contains1000(rig.pusher.closeCodesReceived()));
}

TEST(LiveChannelThread, WakeProbesAnsweredInTimePassOnceWithoutReconnect)
{
    LiveChannelRig rig;
    ASSERT_TRUE(rig.start()) << rig.lastError();
    rig.classInfo->handleConnectPusher(false, false, QString());
    ASSERT_TRUE(rig.waitForChannels(1));

    LogCapture log;
    clsVellClassInfo::setWakeHealthTimeout(1500);
    // Two probes in a row: two timers, one verdict.
    rig.classInfo->restartPusherAfterWake();
    rig.classInfo->restartPusherAfterWake();

    ASSERT_TRUE(waitForLine(log, QStringLiteral("Pusher wake health: timeout fired but probe already completed.")));
    EXPECT_EQ(linesContaining(log, QStringLiteral("Pusher wake health: check passed.")), 1);
    EXPECT_EQ(linesContaining(log, QStringLiteral("Pusher wake health: received pong.")), 2);
    EXPECT_EQ(rig.pusher.pusherPingsReceived(), 2u);
    EXPECT_EQ(rig.pusher.connectionsTaken(), 1u);
    EXPECT_EQ(rig.toolbar().callCount(QStringLiteral("setPusherError")), 0);
}

TEST(LiveChannelThread, WakeProbeWithoutAConnectionForcesAReconnectAtOnce)
{
    LiveChannelRig rig;
    ASSERT_TRUE(rig.start()) << rig.lastError();
    // The cluster reply is held back, so no I/O run is active yet.
    rig.base.cloud.queueFault("GET", TestCloudPusher::CLUSTER_PATH, TestCloudFault::delayed(1500ms));
    LogCapture log;
    rig.classInfo->handleConnectPusher(false, false, QString());
    ASSERT_TRUE(waitForLine(log, QStringLiteral("send a request for pusher cluster")));

    rig.classInfo->restartPusherAfterWake();
    EXPECT_EQ(rig.toolbar().callCount(QStringLiteral("setPusherError")), 1);
    EXPECT_EQ(linesContaining(log, QStringLiteral("cannot send ping (client unavailable or io_service stopped)")), 1);
    EXPECT_TRUE(clsVellClassInfo::m_isForceReconnect);
    ASSERT_TRUE(rig.waitForChannels(1));
}

TEST(LiveChannelThread, StopWhileWaitingEndsTheThreadWithoutAFurtherConnection)
{
    const struct
    {
        const char *name;
        std::function<bool(LiveChannelRig &, const LogCapture &)> reachWait;
        std::size_t connections;
    } cases[] = {
        {"waiting for the cluster",
         [](LiveChannelRig &rig, const LogCapture &log) {
             // Polls that would outlast every wait of this test.
             clsVellClassInfo::setClusterPollInterval(60000);
             rig.base.cloud.setFault("GET", TestCloudPusher::CLUSTER_PATH, TestCloudFault::delayed(60s));
             rig.classInfo->handleConnectPusher(false, false, QString());
             return waitForLine(log, QStringLiteral("delay 500ms"));
         },
         0},
        {"pausing before a reconnect",
         [](LiveChannelRig &rig, const LogCapture &log) {
             rig.classInfo->handleConnectPusher(false, false, QString());
             if (!rig.waitForChannels(1))
                 return false;
             clsVellClassInfo::setReconnectPause(60000);
             rig.pusher.closeClients();
             return waitForLine(log, QStringLiteral("wait for one second"));
         },
         1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LiveChannelRig rig;
        ASSERT_TRUE(rig.start()) << rig.lastError();
        LogCapture log;
        ASSERT_TRUE(c.reachWait(rig, log));

        rig.endLiveChannel();
        ASSERT_TRUE(waitForLine(log, kThreadEnded));
        EXPECT_EQ(rig.pusher.connectionsTaken(), c.connections);
        EXPECT_EQ(rig.pusher.connectedClients(), 0u);
    }
}

TEST(LiveChannelThread, StopClosesTheConnectionNormally)
{
    LiveChannelRig rig;
    ASSERT_TRUE(rig.start()) << rig.lastError();
    rig.classInfo->handleConnectPusher(false, false, QString());
    ASSERT_TRUE(rig.waitForChannels(1));

    LogCapture log;
    rig.endLiveChannel();
    ASSERT_TRUE(waitForLine(log, kThreadEnded));
    EXPECT_EQ(rig.pusher.closeCodesReceived(), std::vector<std::uint16_t>{1000});
    EXPECT_EQ(rig.pusher.connectionsTaken(), 1u);
}

TEST(LiveChannelThread, ASecondStartReplacesTheRunningThreadInsteadOfAddingOne)
{
    LiveChannelRig rig;
    ASSERT_TRUE(rig.start()) << rig.lastError();
    LogCapture log;
    rig.classInfo->handleConnectPusher(false, false, QString());
    ASSERT_TRUE(rig.waitForChannels(1));

    rig.classInfo->handleConnectPusher(false, false, QString());
    ASSERT_TRUE(rig.waitForChannels(2));
    ASSERT_TRUE(LiveChannelRig::waitUntil([&] { return rig.pusher.connectedClients() == 1; }));
    EXPECT_EQ(linesContaining(log, kThreadEnded), 1);
    EXPECT_TRUE(contains1000(rig.pusher.closeCodesReceived()));

    rig.endLiveChannel();
    ASSERT_TRUE(waitForLine(log, kThreadEnded, 2));
    EXPECT_EQ(rig.pusher.connectedClients(), 0u);
    EXPECT_EQ(rig.pusher.connectionsTaken(), 2u);
}

TEST(LiveChannelThread, DestroyingTheObjectEndsAPendingAuthorisationAndJoinsTheThread)
{
    LiveChannelRig rig;
    ASSERT_TRUE(rig.start()) << rig.lastError();
    rig.base.cloud.setFault("POST", TestCloudPusher::MEETING_AUTH_PATH, TestCloudFault::delayed(60s));
    LogCapture log;
    rig.classInfo->handleConnectPusher(false, false, QString());
    ASSERT_TRUE(waitForLine(log, QStringLiteral("pusherChannelAuthRequest->url()=")));

    rig.classInfo.reset(); // returns once the thread has ended
    // The stop ends the course channel's wait, or, when it comes just before
    // the request is sent, keeps it from being sent at all.
    const QStringList lines = log.lines();
    const auto courseAuthEnded = [](const QString &line) {
        return line.contains(QStringLiteral("handlePusherChannelAuthRequest"))
               && (line.contains(QStringLiteral("wait ended by a stop request"))
                   || line.contains(QStringLiteral("not sent: the live channel is stopping")));
    };
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), courseAuthEnded), 1);
    // Nothing more is asked of the cloud once the stop came: at most the
    // course channel's request.
    EXPECT_LE(rig.base.cloud.requests("POST", TestCloudPusher::MEETING_AUTH_PATH).size(), 1u);
    EXPECT_EQ(linesContaining(log, kThreadEnded), 1);
}

TEST(LiveChannelThread, AnAuthorisationWithoutReplyEndsAtItsLimitAndTheFlowGoesOn)
{
    LiveChannelRig rig;
    ASSERT_TRUE(rig.start()) << rig.lastError();
    clsVellClassInfo::setChannelAuthTimeout(300);
    // Only the first request (the course channel's) stalls.
    rig.base.cloud.queueFault("POST", TestCloudPusher::MEETING_AUTH_PATH, TestCloudFault::delayed(60s));
    LogCapture log;
    rig.classInfo->handleConnectPusher(false, false, QString());

    // The channel is set up on the next connection, never subscribed without its auth.
    ASSERT_TRUE(rig.waitForChannels());
    EXPECT_EQ(rig.pusher.connectionsTaken(), 2u);
    EXPECT_EQ(linesContaining(log, QStringLiteral("no reply within 300 ms; request aborted")), 1);
    const auto frames = rig.subscribeFramesFor(rig.courseChannel());
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames.front().find(R"("auth":"")"), std::string::npos);
}

} // namespace
