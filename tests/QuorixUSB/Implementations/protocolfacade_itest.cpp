// The protocol facade over the gateway with a simulated base attached.

#include "QuorixUSB/Implementations/protocolquorix.h"
#include "QuorixUSB/Implementations/sleeperboost.h"
#include "QuorixUSB/gateway/QuorixGateway.h"
#include "support/BaseTestDoubles.h"
#include "support/TestWait.h"
#include "support/basesim/BaseSim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using basesim::BaseKind;
using basesim::BaseSim;

namespace {

size_t protocolFacadeCount(const std::vector<std::string> &meanings, const std::string &prefix)
{
    return static_cast<size_t>(
        std::count_if(meanings.begin(), meanings.end(), [&](const std::string &m) { return m.rfind(prefix, 0) == 0; }));
}

class ProtocolFacadeGateway : public ::testing::Test
{
protected:
    void SetUp() override
    {
        API_init();
        sleeper.setPause(SleeperBoost::PauseKind::Mid, {1, 'm'});
    }
    void TearDown() override
    {
        API_cleanup();
        sim.reset();
    }
    BaseSim &plugIn(BaseKind kind)
    {
        sim = std::make_unique<BaseSim>(kind);
        sim->install();
        return *sim;
    }

    GatewayFrequencyCodes frequencyCodes;
    SleeperBoost sleeper;
    ProtocolQuorix protocol{&sleeper, nullptr, nullptr};
    std::unique_ptr<BaseSim> sim;
};

} // namespace

TEST_F(ProtocolFacadeGateway, AsksTheGatewayWhetherABaseIsConnected)
{
    EXPECT_FALSE(protocol.pingBasePlug());
    EXPECT_FALSE(protocol.readDeviceTimeOut(nullptr, 0, nullptr, nullptr, 5));

    BaseSim &base = plugIn(BaseKind::Gen1Hid);
    EXPECT_TRUE(protocol.pingBasePlug());
    EXPECT_TRUE(protocol.readDeviceTimeOut(nullptr, 0, nullptr, nullptr, 5));

    base.unplug();
    EXPECT_FALSE(protocol.pingBasePlug());
    EXPECT_FALSE(protocol.readDeviceTimeOut(nullptr, 0, nullptr, nullptr, 5));
}

TEST_F(ProtocolFacadeGateway, FrequencyCheckAndRoomCodeReachTheBase)
{
    BaseSim &base = plugIn(BaseKind::Gen1Hid);
    base.setChannelBusy(true);
    // The check opens the base through the gateway; its result comes back
    // through the frequency callback.
    ASSERT_TRUE(protocol.soundFrequencies('C', 'A', 30));
    ASSERT_TRUE(waitUntil([&] { return !frequencyCodes.codes().empty(); }));
    EXPECT_EQ(frequencyCodes.codes(), std::vector<int>{API_FREQUENCY_BUSY});
    EXPECT_EQ(protocolFacadeCount(base.meanings(), "listen CA"), 1u);

    ASSERT_TRUE(protocol.setFrequencies('B', 'D', true));
    EXPECT_EQ(base.roomCode(), "BD");

    // Refused values send nothing.
    EXPECT_FALSE(protocol.setFrequencies('A', 'E', true));
    EXPECT_FALSE(protocol.soundFrequencies('A', 'A', 0));
    EXPECT_FALSE(protocol.soundFrequencies('A', 'A', 31));
    EXPECT_EQ(base.roomCode(), "BD");
    EXPECT_EQ(protocolFacadeCount(base.meanings(), "listen"), 1u);
    EXPECT_EQ(protocolFacadeCount(base.meanings(), "frequency AE"), 0u);
}

TEST_F(ProtocolFacadeGateway, FirmwareVersionText)
{
    QString version = "old";
    ASSERT_TRUE(protocol.getBaseFirmwareVersion(version));
    EXPECT_EQ(version, "Base Not Connected");

    BaseSim &base = plugIn(BaseKind::Gen1Hid);
    base.setFirmware(1, 2, 3, 4);
    ASSERT_TRUE(protocol.getBaseFirmwareVersion(version));
    EXPECT_EQ(version, "3.04");
}
