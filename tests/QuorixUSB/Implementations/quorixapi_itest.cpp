// The USB stack's facade under the real base interface, against the real
// gateway and station library over the simulated base: the base's life
// cycle as the receiver sees it, frequencies, the firmware version, and the
// operations that must leave the gateway's base alone.

#include "QuorixUSB/Implementations/quorixapi.h"

#include "QuorixUSB/Implementations/settingsapi.h"
#include "QuorixUSB/gateway/QuorixGateway.h"
#include "implementations/BaseManagementEventsQt.h"
#include "implementations/QuorixHID.h"
#include "support/BaseTestDoubles.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "support/basesim/BaseSim.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using basesim::BaseKind;
using basesim::BaseSim;

namespace {

// The ids of this process's threads.
QSet<QString> apiItestThreadIds()
{
    const QStringList ids = QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return QSet<QString>(ids.begin(), ids.end());
}

// The wiring of the application: one adapter, the facade on its event face,
// the base interface over the facade.
class QuorixApiOnBase : public ::testing::Test
{
protected:
    QuorixApiOnBase()
    {
        // The adapter's signals are emitted on the stack's threads and
        // recorded here, queued, on the test's thread.
        const auto record = [this](const char *name) { return [this, name] { events << name; }; };
        using S = BaseManagementQtSignals;
        QObject::connect(&adapter, &S::baseOpeningSignal, &context, record("opening"));
        QObject::connect(&adapter, &S::baseIsOpenSignal, &context, record("open"));
        QObject::connect(&adapter, &S::baseDisconnectedSignal, &context, record("disconnected"));
        QObject::connect(&adapter, &S::frequenciesAreFreeSignal, &context, record("free"));
    }

    ~QuorixApiOnBase() override
    {
        base.reset();
        api.reset(); // ends the stack's threads and cleans the gateway up
    }

    BaseSim &plugIn(BaseKind kind)
    {
        sim = std::make_unique<BaseSim>(kind);
        sim->install();
        return *sim;
    }

    GatewayFrequencyCodes frequencyCodes;
    std::unique_ptr<BaseSim> sim;
    SettingsAPI settings;
    BaseManagementEventsQt adapter;
    QObject context;
    QStringList events;
    std::unique_ptr<QuorixAPI> api = std::make_unique<QuorixAPI>(&adapter, &settings);
    std::unique_ptr<QuorixHID> base = std::make_unique<QuorixHID>(api.get(), &adapter, &adapter, nullptr);
};

} // namespace

// The connect loop and the reader follow the gateway's base: found and open
// when plugged in, disconnected when unplugged, and again on the next plug.
TEST_F(QuorixApiOnBase, LoginFollowsTheBaseThroughItsLifeCycle)
{
    base->login();
    BaseSim &sim = plugIn(BaseKind::Gen1Hid);
    ASSERT_TRUE(waitUntil([&] { return events.size() >= 2; })) << events.join(' ').toStdString();
    EXPECT_EQ(events, QStringList({"opening", "open"}));

    sim.unplug();
    ASSERT_TRUE(waitUntil([&] { return events.size() >= 3; })) << events.join(' ').toStdString();
    sim.plugIn();
    ASSERT_TRUE(waitUntil([&] { return events.size() >= 5; })) << events.join(' ').toStdString();
    EXPECT_EQ(events, QStringList({"opening", "open", "disconnected", "opening", "open"}));
    // The stack only watches the base; it never spoke to it.
    EXPECT_TRUE(sim.received().empty());
}

TEST_F(QuorixApiOnBase, SecondLoginLeavesSixThreadsRunningUntilStopped)
{
    LogCapture log;
    const QSet<QString> before = apiItestThreadIds();
    base->login();
    base->login();
    QSet<QString> started;
    ASSERT_TRUE(waitUntil([&] {
        started = apiItestThreadIds() - before;
        return started.size() >= 6 && log.lines().count("launchConnect()") == 2;
    })) << started.size()
        << " threads started";
    // Still the same six once the first ones had time to end.
    QTest::qWait(300);
    EXPECT_EQ(apiItestThreadIds() - before, started);
    EXPECT_EQ(started.size(), 6);

    api->stop();
    EXPECT_TRUE((apiItestThreadIds() & started).isEmpty());
    // Both event-loop threads were still running the loop until the stop.
    EXPECT_EQ(log.lines().count("EventLoop: finished io.run()"), 2);
    EXPECT_TRUE(events.isEmpty()) << "no base attached";
}

TEST_F(QuorixApiOnBase, FrequencyCheckAndChangeReachTheBase)
{
    BaseSim &sim = plugIn(BaseKind::Gen1Hid);
    base->soundFrequencies(3, 'C', 'A', false, true);
    ASSERT_TRUE(waitUntil([&] { return !frequencyCodes.codes().empty(); }));
    EXPECT_EQ(frequencyCodes.codes(), std::vector<int>{API_FREQUENCY_CLEAR});
    const std::vector<std::string> meanings = sim.meanings();
    EXPECT_TRUE(std::any_of(meanings.begin(), meanings.end(), [](const std::string &m) {
        return m.rfind("listen CA", 0) == 0;
    })) << testing::PrintToString(meanings);

    sim.clearReceived();
    EXPECT_TRUE(base->changeFrequencies('B', 'D', "12345670"));
    EXPECT_EQ(sim.roomCode(), "BD");
    EXPECT_EQ(settings.getFrequencyInit(1), 'B');
    EXPECT_EQ(settings.getFrequencyInit(2), 'D');

    // Letters outside A-D, or a check of no length: nothing changes or goes out.
    sim.clearReceived();
    EXPECT_FALSE(base->changeFrequencies('A', 'E', "12345670"));
    EXPECT_FALSE(base->changeFrequencies('@', 'B', "12345670"));
    LogCapture log;
    base->soundFrequencies(0, 'A', 'A', false, true);
    EXPECT_TRUE(log.has("Test frequencies not sent")) << log.lines().join('\n').toStdString();
    EXPECT_TRUE(sim.received().empty()) << testing::PrintToString(sim.meanings());
    EXPECT_EQ(settings.getFrequencyInit(1), 'B');
    EXPECT_EQ(settings.getFrequencyInit(2), 'D');
    EXPECT_EQ(frequencyCodes.codes().size(), 1u);
    // A scan's result comes through the gateway, not as the adapter's signal.
    EXPECT_FALSE(events.contains("free"));
}

TEST_F(QuorixApiOnBase, BusyFrequencyComesBackOccupied)
{
    BaseSim &sim = plugIn(BaseKind::Gen1Hid);
    sim.setChannelBusy(true);
    base->soundFrequencies(30, 'A', 'B', false, true);
    ASSERT_TRUE(waitUntil([&] { return !frequencyCodes.codes().empty(); }));
    EXPECT_EQ(frequencyCodes.codes(), std::vector<int>{API_FREQUENCY_BUSY});
}

// The gateway drives the base: display text, welcome text, instructor id,
// votes and logout only reach the stack's settings, never the base.
TEST_F(QuorixApiOnBase, OperationsTheGatewayOwnsLeaveTheBaseAlone)
{
    BaseSim &sim = plugIn(BaseKind::Gen1Hid);
    base->soundFrequencies(3, 'A', 'B', false, true); // the gateway opens its station
    ASSERT_TRUE(waitUntil([&] { return !frequencyCodes.codes().empty(); }));
    const std::string line1 = sim.displayLine(1);
    sim.clearReceived();

    LogCapture log;
    FixedVoteSession session(IVoteConstants::NU);
    SessionsParameters parameters;
    ErrResp resp;
    EXPECT_EQ(base->openSession("course-1", "class", QUuid(), resp), "0");
    base->printToScreenDevice("Question 1", 1);
    EXPECT_TRUE(base->setWelcomeMessage("HELLO"));
    EXPECT_TRUE(base->setInstructorId("0A1B2C3D"));
    EXPECT_TRUE(base->startVotes(&session, 0, &parameters));
    EXPECT_TRUE(base->stopVotes(&session, 0, &parameters));
    EXPECT_TRUE(base->startVotes(nullptr, 0, &parameters));
    base->logout();
    base->closeSession(resp);
    EXPECT_EQ(base->openSession("course-1", "class", QUuid(), resp), "1");

    EXPECT_TRUE(sim.received().empty()) << testing::PrintToString(sim.meanings());
    EXPECT_EQ(sim.displayLine(1), line1);
    EXPECT_EQ(settings.getWelcomeMessageRemoteInit(), "HELLO");
    EXPECT_EQ(settings.getInstructorRemoteIdInit(), "0A1B2C3D");
    EXPECT_TRUE(log.has("Trying to poll votes while iVoteSessionMutators is not initialized."));
    EXPECT_TRUE(log.has("Stopped any RF activity")) << log.lines().join('\n').toStdString();
}

struct ApiItestFirmwareCase
{
    BaseKind kind;
    std::vector<uint8_t> firmware;
    const char *version;
};

class QuorixApiFirmware : public QuorixApiOnBase, public ::testing::WithParamInterface<ApiItestFirmwareCase>
{};

TEST_P(QuorixApiFirmware, VersionIsWhatTheBaseReports)
{
    const ApiItestFirmwareCase &c = GetParam();
    BaseSim &sim = plugIn(c.kind);
    sim.setFirmware(c.firmware[0], c.firmware[1], c.firmware[2], c.firmware[3]);
    EXPECT_EQ(base->getBaseFirmwareVersion().toStdString(), c.version);
    sim.uninstall();
    EXPECT_EQ(base->getBaseFirmwareVersion().toStdString(), "Base Not Connected");
}

INSTANTIATE_TEST_SUITE_P(Kinds, QuorixApiFirmware,
                         ::testing::Values(ApiItestFirmwareCase{BaseKind::Gen1Hid, {1, 2, 3, 4}, "3.04"},
                                           ApiItestFirmwareCase{BaseKind::Ghz24Hid, {3, 5, 0, 0}, "3.05"}),
                         [](const auto &info) { return std::string(basesim::kindName(info.param.kind)); });
