// The protocol facade's own checks, the base settings, the sleepers and the
// layer's exception, without a base.

#include "QuorixUSB/Implementations/protocolquorix.h"
#include "QuorixUSB/Implementations/settingsapi.h"
#include "QuorixUSB/Implementations/sleeperboost.h"
#include "QuorixUSB/Implementations/sleeperhid.h"
#include "QuorixUSB/Implementations/usbclickerexception.h"
#include "api/implementations/QuorixEventData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using ProtocolFacadeSleepCall = std::pair<uint64_t, char>;

// Records the pauses instead of taking them.
class ProtocolFacadeRecordingBoost : public SleeperBoost
{
public:
    void sleep(uint64_t value, char unit) override { calls.emplace_back(value, unit); }
    std::vector<ProtocolFacadeSleepCall> calls;
};

class ProtocolFacadeRecordingHid : public SleeperHID
{
public:
    void veryVeryLongSleep() override { calls.emplace_back(0, 'v'); }
    void sleep(uint64_t value, char unit) override { calls.emplace_back(value, unit); }
    std::vector<ProtocolFacadeSleepCall> calls;
};

// A sleeper whose pauses fail.
class ProtocolFacadeThrowingSleeper : public SleeperBoost
{
public:
    explicit ProtocolFacadeThrowingSleeper(std::function<void()> fail)
        : m_fail(std::move(fail))
    {
    }
    void sleep(uint64_t, char) override { m_fail(); }

private:
    std::function<void()> m_fail;
};

} // namespace

TEST(BaseSettings, DefaultsAndStoredValues)
{
    std::unique_ptr<ISettingsAPI> settings(getConcreteISettingsAPI());
    EXPECT_EQ(settings->getFrequencyInit(1), 'A');
    EXPECT_EQ(settings->getFrequencyInit(2), 'A');
    EXPECT_EQ(settings->getScanTime(), 3u);
    EXPECT_EQ(settings->getDoubleClickTime(), 250u);
    EXPECT_EQ(settings->getWelcomeMessageScreenInit(1), "QuorixBox System");
    EXPECT_EQ(settings->getWelcomeMessageScreenInit(2), "");
    EXPECT_EQ(settings->getInstructorRemoteIdInit(), "");
    EXPECT_EQ(settings->getWelcomeMessageRemoteInit(), "WELCOME");
    EXPECT_EQ(settings->getVoteMode(), IVoteConstants::MC);

    settings->setFrequenciesInit('C', 'D');
    settings->setWelcomeMessageScreenInit("Line one", "Line two");
    settings->setInstructorRemoteIdInit("0A0B0C01");
    settings->setWelcomeMessageRemoteInit("HI THERE");
    settings->setVoteMode(IVoteConstants::AN);
    EXPECT_EQ(settings->getFrequencyInit(1), 'C');
    EXPECT_EQ(settings->getFrequencyInit(2), 'D');
    EXPECT_EQ(settings->getWelcomeMessageScreenInit(1), "Line one");
    EXPECT_EQ(settings->getWelcomeMessageScreenInit(2), "Line two");
    EXPECT_EQ(settings->getInstructorRemoteIdInit(), "0A0B0C01");
    EXPECT_EQ(settings->getWelcomeMessageRemoteInit(), "HI THERE");
    EXPECT_EQ(settings->getVoteMode(), IVoteConstants::AN);

    // Numbers other than 1 and 2.
    for (int number : {0, 3, -1}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(settings->getFrequencyInit(number), 'A');
        EXPECT_EQ(settings->getWelcomeMessageScreenInit(number), "");
    }
}

TEST(Sleepers, NamedPausesTakeTheirValueAndUnit)
{
    ProtocolFacadeRecordingBoost boost;
    boost.shortSleep();
    boost.midSleep();
    boost.longSleep();
    boost.configurableSleep();
    boost.veryLongSleep();
    boost.veryVeryLongSleep();
    EXPECT_EQ(boost.calls, (std::vector<ProtocolFacadeSleepCall>{
                               {10, 'm'}, {40, 'm'}, {100, 'm'}, {2000, 'm'}, {1, 's'}, {2, 's'}}));

    // Shortened pauses.
    boost.calls.clear();
    boost.setPause(SleeperBoost::PauseKind::VeryLong, {5, 'u'});
    boost.setPause(SleeperBoost::PauseKind::Mid, {1, 'm'});
    boost.veryLongSleep();
    boost.midSleep();
    EXPECT_EQ(boost.calls, (std::vector<ProtocolFacadeSleepCall>{{5, 'u'}, {1, 'm'}}));

    ProtocolFacadeRecordingHid hid;
    hid.shortSleep();
    hid.midSleep();
    hid.longSleep();
    hid.veryLongSleep();
    EXPECT_EQ(hid.calls, (std::vector<ProtocolFacadeSleepCall>{{10, 'm'}, {40, 'm'}, {100, 'm'}, {1, 's'}}));
}

TEST(Sleepers, SleepUnits)
{
    SleeperBoost boost;
    // An unknown unit returns without pausing: even a huge value.
    boost.sleep(UINT64_MAX, 'x');
    boost.sleep(1, 'u');
    boost.sleep(1, 'm');
    boost.sleep(0, 's');
    EXPECT_THROW(boost.sleep(UINT64_MAX / 1000, 's'), std::overflow_error);
    EXPECT_THROW(boost.sleep(UINT64_MAX, 'u'), std::overflow_error);
}

TEST(UsbClickerExceptionText, CarriesItsMessage)
{
    EXPECT_STREQ(UsbClickerException().what(), "");
    const UsbClickerException exception("device went away");
    EXPECT_STREQ(exception.what(), "device went away");
    const std::exception &base = exception;
    EXPECT_STREQ(base.what(), "device went away");
}

TEST(ProtocolFacade, RefusesInvalidFrequenciesAndTimes)
{
    ProtocolQuorix protocol;
    const struct
    {
        unsigned char letter1, letter2;
        unsigned int seconds;
    } invalid[] = {
        {'A', 'E', 5}, {'E', 'A', 5}, {'a', 'B', 5}, {'@', 'B', 5}, {'A', 'A', 0}, {'A', 'A', 31},
    };
    for (const auto &c : invalid) {
        SCOPED_TRACE((std::string{char(c.letter1), char(c.letter2)} + " " + std::to_string(c.seconds)));
        EXPECT_FALSE(protocol.soundFrequencies(c.letter1, c.letter2, c.seconds));
        if (c.seconds >= 1 && c.seconds <= 30) {
            EXPECT_FALSE(protocol.setFrequencies(c.letter1, c.letter2, true));
        }
    }
}

TEST(ProtocolFacade, OperationsThatOnlyReportSuccess)
{
    ProtocolQuorix protocol;
    const std::vector<std::pair<const char *, std::function<bool()>>> stubs = {
        {"openBase", [&] { return protocol.openBase(); }},
        {"closeBase", [&] { return protocol.closeBase(); }},
        {"resetBase", [&] { return protocol.resetBase(); }},
        {"isDeviceConnectedAndReady", [&] { return protocol.isDeviceConnectedAndReady(); }},
        {"waitForDeviceConnectedAndReady", [&] { return protocol.waitForDeviceConnectedAndReady(); }},
        {"startVotes", [&] { return protocol.startVotes(IVoteConstants::NU, 1, 2); }},
        {"prepareStopVotes", [&] { return protocol.prepareStopVotes(); }},
        {"stopVotes", [&] { return protocol.stopVotes(IVoteConstants::MC, 0, 0); }},
        {"startLogin", [&] { return protocol.startLogin("01020300"); }},
        {"stopLogin", [&] { return protocol.stopLogin(); }},
        {"PrintToScreenDevice", [&] { return protocol.PrintToScreenDevice("QuorixBox System", 1); }},
        {"setSmartInstructorRemoteId", [&] { return protocol.setSmartInstructorRemoteId("01020300"); }},
        {"setWelcomeMessage", [&] { return protocol.setWelcomeMessage("HELLO"); }},
        {"setInstructorRemoteId", [&] { return protocol.setInstructorRemoteId("01020300"); }},
        {"getInstructorRemoteId", [&] { return protocol.getInstructorRemoteId(); }},
        {"clearInstructorRemoteId", [&] { return protocol.clearInstructorRemoteId(); }},
        {"stopRFActivity", [&] { return protocol.stopRFActivity(); }},
        {"queryBaseFirmwareVersion", [&] { return protocol.queryBaseFirmwareVersion(); }},
        {"clearBaseStatusInfo", [&] { return protocol.clearBaseStatusInfo(); }},
        {"setEnabledCapabilities", [&] { return protocol.setEnabledCapabilities(); }},
    };
    for (const auto &[name, call] : stubs) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(call());
    }
}

TEST(ProtocolFacade, ReadDeviceTimeOutSleepsThroughTheSleeper)
{
    ProtocolFacadeRecordingBoost sleeper;
    ProtocolQuorix protocol(&sleeper, nullptr, nullptr);
    QuorixEventData event{};
    bool timedOut = false;
    // No base attached: the gateway holds none.
    EXPECT_FALSE(protocol.readDeviceTimeOut(nullptr, 64, &event, &timedOut, 3000));
    EXPECT_EQ(sleeper.calls, (std::vector<ProtocolFacadeSleepCall>{{3000, 'm'}}));
    EXPECT_FALSE(timedOut) << "the flag is not touched";
}

TEST(ProtocolFacade, ExceptionsGiveFalseAndReleaseTheLock)
{
    const std::vector<std::pair<const char *, std::function<void()>>> failures = {
        {"usb", [] { throw UsbClickerException("lost"); }},
        {"other", [] { throw std::runtime_error("other"); }},
    };
    for (const auto &[name, fail] : failures) {
        SCOPED_TRACE(name);
        ProtocolFacadeThrowingSleeper sleeper(fail);
        ProtocolQuorix protocol(&sleeper, nullptr, nullptr);
        EXPECT_FALSE(protocol.readDeviceTimeOut(nullptr, 0, nullptr, nullptr, 10));
        // openBase takes the same lock: it must be free again.
        auto opened = std::async(std::launch::async, [&protocol] { return protocol.openBase(); });
        ASSERT_EQ(opened.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        EXPECT_TRUE(opened.get());
    }
}
