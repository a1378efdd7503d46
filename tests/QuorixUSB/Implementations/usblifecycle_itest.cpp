// The USB layer's base life cycle against the real gateway and the simulated
// base: the connect and reader threads turn the gateway's base connection into
// opening, open and disconnected events, in order, each time the base comes
// and goes.

#include "QuorixUSB/Implementations/basemanagement.h"
#include "QuorixUSB/Implementations/connectbase.h"
#include "QuorixUSB/Implementations/devicereader.h"
#include "QuorixUSB/Implementations/eventloop.h"
#include "QuorixUSB/Implementations/inputreportsparser.h"
#include "QuorixUSB/Implementations/protocolquorix.h"
#include "QuorixUSB/Implementations/settingsapi.h"
#include "QuorixUSB/Interfaces/BaseDataEvents.h"
#include "QuorixUSB/Interfaces/IRawData.h"
#include "QuorixUSB/Interfaces/ISleeper.h"
#include "QuorixUSB/gateway/QuorixGateway.h"

#include "RecordingBaseManagementEvents.h"
#include "support/TestWait.h"
#include "support/basesim/BaseSim.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using basesim::BaseKind;
using basesim::BaseSim;

namespace {

using Strings = std::vector<std::string>;

// Every pause is a few milliseconds, so the reader's 3-second check and the
// connect loop's 100 ms poll run quickly; counts the connect loop's polls.
class ShortLifecycleSleeper : public ISleeper
{
public:
    void shortSleep() override { pause(); }
    void midSleep() override { pause(); }
    void longSleep() override
    {
        ++longSleeps;
        pause();
    }
    void veryLongSleep() override { pause(); }
    void veryVeryLongSleep() override { pause(); }
    void sleep(uint64_t, char) override { pause(); }
    std::atomic<int> longSleeps{0};

private:
    static void pause() { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }
};

class UsbLifecycle : public ::testing::TestWithParam<BaseKind>
{
protected:
    void SetUp() override
    {
        API_init();
        connectThread = std::thread([this] { connect.connectLoop(); });
        readerThread = std::thread([this] {
            while (!stopping.load())
                reader.readDevice();
        });
    }

    void TearDown() override
    {
        // The product never ends these threads; the test does before it goes.
        stopping.store(true);
        connect.stop();
        reader.stop();
        manager.stopWaiting();
        connectThread.join();
        readerThread.join();
        API_cleanup();
        sim.reset();
    }

    bool callsBecome(const Strings &expected)
    {
        return waitUntil([&] { return receiver.calls() == expected; });
    }

    RecordingBaseManagementEvents receiver;
    BaseManagement manager{&receiver};
    ShortLifecycleSleeper sleeper;
    SettingsAPI settings;
    ProtocolQuorix protocol{&sleeper, nullptr, &settings};
    EventLoop loop;
    IRawData rawData;
    BaseDataEvents dataEvents;
    InputReportsParser parser{&loop, &rawData, &dataEvents, &manager, &settings};
    ConnectBase connect{&sleeper, &protocol, &manager, &parser};
    DeviceReader reader{&protocol, &dataEvents, &manager, &rawData};
    std::unique_ptr<BaseSim> sim;
    std::atomic<bool> stopping{false};
    std::thread connectThread;
    std::thread readerThread;
};

TEST_P(UsbLifecycle, PlugAndUnplugGiveOpeningOpenDisconnectedInOrder)
{
    // No base: the loop keeps polling and tells the receiver nothing.
    ASSERT_TRUE(waitUntil([&] { return sleeper.longSleeps.load() >= 3; }));
    EXPECT_TRUE(receiver.calls().empty());
    EXPECT_FALSE(manager.isBaseOpen());

    sim = std::make_unique<BaseSim>(GetParam());
    sim->install();
    ASSERT_TRUE(callsBecome({"baseOpening", "baseIsOpen"})) << testing::PrintToString(receiver.calls());
    EXPECT_TRUE(manager.isBaseOpen());

    sim->unplug();
    ASSERT_TRUE(callsBecome({"baseOpening", "baseIsOpen", "baseDisconnected"}))
        << testing::PrintToString(receiver.calls());
    const int pollsWhenLost = sleeper.longSleeps.load();
    ASSERT_TRUE(waitUntil([&] { return sleeper.longSleeps.load() >= pollsWhenLost + 3; }));
    EXPECT_EQ(receiver.calls().size(), 3u) << "no event while the base stays away";
    EXPECT_FALSE(manager.isBaseOpen());

    sim->plugIn();
    ASSERT_TRUE(callsBecome({"baseOpening", "baseIsOpen", "baseDisconnected", "baseOpening", "baseIsOpen"}))
        << testing::PrintToString(receiver.calls());
    EXPECT_TRUE(manager.isBaseOpen());
}

INSTANTIATE_TEST_SUITE_P(Bases, UsbLifecycle, ::testing::Values(BaseKind::Gen1Hid, BaseKind::Ghz24Serial),
                         [](const ::testing::TestParamInfo<BaseKind> &info) {
                             return std::string(basesim::kindName(info.param));
                         });

} // namespace
