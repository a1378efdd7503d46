// The display-text calls against a station that another thread closes and
// reopens meanwhile. Meant for the thread sanitizer build, where an unlocked
// read of the station or of the display lines is reported; the plain build
// still checks that the base ends in the state of the last call.

#include "QuorixUSB/gateway/QuorixGateway.h"
#include "QuorixUSB/gateway/VoteHandler.h"

#include "ClickerCloudRig.h"
#include "support/TestWait.h"
#include "support/basesim/BaseSim.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

constexpr int kDisplayRaceCycles = 8;

class GatewayDisplayRace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.start()) << rig.cloud.lastError();
        serverUrl = rig.serverUrl();
        remoteServiceUrl = rig.remoteServiceUrl();
        API_init();
        API_setDisplayMode(2);
        sim.install();
    }

    void TearDown() override
    {
        API_sessionStop();
        API_cleanup();
        sim.uninstall();
        EXPECT_TRUE(waitUntil([] { return VoteHandler::liveUploaders() == 0; }));
    }

    void startSession()
    {
        API_sessionStart(2, "session-race", "other-race", "CD", serverUrl.c_str(), remoteServiceUrl.c_str(),
                         rig.accessToken.c_str(), "12345670", "desktop", "client-tag", true, true);
    }

    ClickerCloudRig rig;
    basesim::BaseSim sim{basesim::BaseKind::Gen1Hid};
    std::string serverUrl;
    std::string remoteServiceUrl;
};

} // namespace

TEST_F(GatewayDisplayRace, DisplayTextsWhileTheStationClosesAndReopens)
{
    // Each kind of display text, the quiz one reading the station's state.
    const std::function<void()> writers[] = {
        [] { API_pollingUpdateDisplayMultipleChoice(3, "00:10", 1, 2, 0, 0, 0); },
        [] { API_pollingUpdateDisplayShortAnswer(2, "00:11", "paris", 2); },
        [] { API_pollingUpdateDisplayNumeric(1, "00:12", "42", 1); },
        [] { API_pollingUpdateDisplayTarget(4, "00:13"); },
        [] { API_pollingUpdateDisplayStem(5, "00:14"); },
        [] { API_quizzingUpdateDisplay(0, 0, "00:15"); },
        [] { API_setDisplayMode(2); },
    };
    startSession();

    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    std::thread writer([&] {
        while (!stop.load()) {
            for (const auto &write : writers)
                write();
            written.fetch_add(1);
            // The gateway's lock is not fair: without a gap between rounds
            // this thread takes it back at once and the station's close
            // never gets it.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    // Closing and reopening the station while the texts are written; each
    // cycle waits for a round of texts so the two really overlap.
    for (int cycle = 0; cycle < kDisplayRaceCycles; ++cycle) {
        const int before = written.load();
        ASSERT_TRUE(waitUntil([&] { return written.load() > before; })) << "cycle " << cycle;
        API_sessionStop();
        startSession();
    }
    stop = true;
    writer.join();
    EXPECT_GT(written.load(), kDisplayRaceCycles);

    // The last word is the session stop's: idle lines on the base.
    API_sessionStop();
    EXPECT_EQ(sim.displayLine(1), "QuorixBox System");
    EXPECT_EQ(sim.displayLine(2), "    USB Base    ");
}
