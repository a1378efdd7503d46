// The USB layer's base life cycle without threads of its own: instructor
// remote answers to named commands with the double-press window, the
// forwarding to the receiver, one connect step, the event loop and the hex
// digit helper.

#include "QuorixUSB/Implementations/basemanagement.h"
#include "QuorixUSB/Implementations/connectbase.h"
#include "QuorixUSB/Implementations/eventloop.h"
#include "QuorixUSB/Implementations/protocolquorix.h"
#include "QuorixUSB/Implementations/usbconversions.h"
#include "QuorixUSB/Interfaces/IInputReportsParser.h"
#include "QuorixUSB/Interfaces/ISleeper.h"

#include "RecordingBaseManagementEvents.h"

#include <gtest/gtest.h>

#include <QJsonObject>

#include <boost/asio/post.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// A manager whose clock the test sets.
class ClockedBaseManagement : public BaseManagement
{
public:
    using BaseManagement::BaseManagement;
    void setMilliseconds(int64_t ms) { m_now = start() + boost::posix_time::milliseconds(ms); }
    void setMicroseconds(int64_t us) { m_now = start() + boost::posix_time::microseconds(us); }

protected:
    boost::posix_time::ptime currentTime() const override { return m_now; }

private:
    static boost::posix_time::ptime start()
    {
        return boost::posix_time::ptime(boost::gregorian::date(2024, 3, 1), boost::posix_time::hours(9));
    }
    boost::posix_time::ptime m_now = start();
};

// Only the two answers the connect step asks; the rest of the protocol is
// not reached.
class ScriptedPlugProtocol : public ProtocolQuorix
{
public:
    ScriptedPlugProtocol(int pingsBeforePlug, bool opens)
        : m_pingsBeforePlug(pingsBeforePlug)
        , m_opens(opens)
    {
    }
    bool pingBasePlug() override { return m_pings++ >= m_pingsBeforePlug; }
    bool openBase() override { return m_opens; }
    int pings() const { return m_pings; }

private:
    int m_pingsBeforePlug;
    bool m_opens;
    int m_pings = 0;
};

class CountingSleeper : public ISleeper
{
public:
    void shortSleep() override {}
    void midSleep() override {}
    void longSleep() override { ++longSleeps; }
    void veryLongSleep() override {}
    void veryVeryLongSleep() override {}
    void sleep(uint64_t, char) override {}
    int longSleeps = 0;
};

class CountingParser : public IInputReportsParser
{
public:
    void listenWait() override {}
    void initializeParser() override { ++initializations; }
    int initializations = 0;
};

TEST(UsbBaseManagement, InstructorAnswersBecomeNamedCommands)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"A", "StartStopSelect"},  {"B", "ShowResults"},     {"C", "Next"},          {"D", "Prev"},
        {"E", "SelectAnswer"},     {"--118811", "Left"},     {"ARROW_LEFT", "Left"}, {"--228822", "Right"},
        {"ARROW_RIGHT", "Right"},  {"--  88  ", "Up"},       {"ARROW_UP", "Up"},     {"--008800", "Down"},
        {"ARROW_DOWN", "Down"},    {"--338833", "PrevBis"},  {"PREV", "PrevBis"},    {"--448844", "NextBis"},
        {"NEXT", "NextBis"},       {"c", "Unrecognized"},    {"", "Unrecognized"},   {"ARROW_LEFT ", "Unrecognized"},
        {"LOGIN", "Unrecognized"}, {"VK_A", "Unrecognized"},
    };
    for (const auto &[answer, command] : cases) {
        SCOPED_TRACE("answer '" + answer + "'");
        RecordingBaseManagementEvents receiver;
        ClockedBaseManagement manager(&receiver);
        manager.instructorRemoteCommandReceived("0A1B2C3D", answer);
        EXPECT_EQ(receiver.calls(), (Strings{"received 0A1B2C3D " + answer, command}));
    }
}

TEST(UsbBaseManagement, SameAnswerWithinTheWindowIsDropped)
{
    struct Press
    {
        int64_t atMicroseconds;
        std::string remote;
        std::string answer;
    };
    struct Case
    {
        const char *name;
        std::vector<Press> presses;
        Strings commands;
    };
    const std::vector<Case> cases = {
        {"again at 200 ms", {{0, "R1", "C"}, {200000, "R1", "C"}}, {"Next"}},
        {"dropped press does not move the window",
         {{0, "R1", "C"}, {200000, "R1", "C"}, {300000, "R1", "C"}},
         {"Next", "Next"}},
        {"exactly at the window's end", {{0, "R1", "C"}, {250000, "R1", "C"}}, {"Next", "Next"}},
        {"one microsecond inside", {{0, "R1", "C"}, {249999, "R1", "C"}}, {"Next"}},
        {"another answer", {{0, "R1", "C"}, {10000, "R1", "D"}}, {"Next", "Prev"}},
        {"another remote, same answer", {{0, "R1", "C"}, {100000, "R2", "C"}}, {"Next"}},
        {"clock went back", {{1000000, "R1", "C"}, {0, "R1", "C"}}, {"Next"}},
        {"unrecognized twice", {{0, "R1", "x"}, {1000, "R1", "x"}}, {"Unrecognized"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingBaseManagementEvents receiver;
        ClockedBaseManagement manager(&receiver);
        for (const Press &press : c.presses) {
            manager.setMicroseconds(press.atMicroseconds);
            manager.instructorRemoteCommandReceived(press.remote, press.answer);
        }
        Strings commands;
        size_t received = 0;
        for (const std::string &call : receiver.calls()) {
            if (call.rfind("received ", 0) == 0)
                ++received;
            else
                commands.push_back(call);
        }
        EXPECT_EQ(commands, c.commands);
        EXPECT_EQ(received, c.presses.size()) << "every press reaches the receiver raw";
    }
}

TEST(UsbBaseManagement, ForwardsToTheReceiver)
{
    RecordingBaseManagementEvents receiver;
    BaseManagement manager(&receiver);

    manager.baseNotPluggedIn();
    manager.basePluggedIn();
    EXPECT_TRUE(receiver.calls().empty());

    manager.baseOpening();
    manager.baseIsOpen();
    EXPECT_TRUE(manager.isBaseOpen());
    manager.blockUntilBaseConnected(); // open: returns at once
    manager.frequenceFree();
    manager.frequenceOccupied("AB");
    manager.basePingFailed();
    QJsonObject attendance{{"student", "s-1"}};
    manager.sendAttendanceEventSignal(QJsonDocument(attendance));
    manager.baseDisconnected();
    EXPECT_FALSE(manager.isBaseOpen());
    manager.baseIsOpen();
    manager.baseNotPluggedIn();
    EXPECT_FALSE(manager.isBaseOpen());

    EXPECT_EQ(receiver.calls(),
              (Strings{"baseOpening", "baseIsOpen", "frequenciesAreFree", "frequenciesAreOccupied", "basePingFailed",
                       "sendAttendanceEventSignal", "baseDisconnected", "baseIsOpen"}));
    EXPECT_EQ(receiver.lastAttendance().object(), attendance);
}

TEST(UsbBaseManagement, BlockedReaderIsReleasedByOpenOrStop)
{
    RecordingBaseManagementEvents receiver;
    BaseManagement manager(&receiver);
    std::atomic<int> returned{0};
    std::thread waiter([&] {
        manager.blockUntilBaseConnected();
        ++returned;
        manager.blockUntilBaseConnected(); // still open: at once
        ++returned;
    });
    manager.baseIsOpen();
    waiter.join();
    EXPECT_EQ(returned.load(), 2);

    manager.baseDisconnected();
    std::thread stopped([&] { manager.blockUntilBaseConnected(); });
    manager.stopWaiting();
    stopped.join();
    EXPECT_FALSE(manager.isBaseOpen());
}

TEST(UsbConnectBase, OneConnectStepPollsThenOpens)
{
    struct Case
    {
        bool opens;
        Strings calls;
    };
    for (const Case &c : {Case{true, {"baseOpening", "baseIsOpen"}}, Case{false, {"baseOpening"}}}) {
        SCOPED_TRACE(c.opens ? "opens" : "does not open");
        RecordingBaseManagementEvents receiver;
        BaseManagement manager(&receiver);
        ScriptedPlugProtocol protocol(2, c.opens);
        CountingSleeper sleeper;
        CountingParser parser;
        ConnectBase connect(&sleeper, &protocol, &manager, &parser);

        connect.connectOnce();
        EXPECT_EQ(protocol.pings(), 3);
        EXPECT_EQ(sleeper.longSleeps, 2) << "one pause per failed poll";
        EXPECT_EQ(receiver.calls(), c.calls) << "polling without a base tells the receiver nothing";
        EXPECT_EQ(parser.initializations, 1);
        EXPECT_EQ(connect.testBaseIsPresent(), c.opens);
    }
}

TEST(UsbEventLoop, RunsPostedWorkUntilStoppedAndCopiesAreIndependent)
{
    EventLoop loop;
    EventLoop copy(loop);
    EXPECT_NE(&loop.getClickIoService(), &copy.getClickIoService());

    std::thread runner(std::ref(loop));
    std::atomic<bool> ran{false};
    boost::asio::post(loop.getClickIoService(), [&] { ran = true; });
    boost::asio::post(loop.getClickIoService(), [&] { loop.getClickIoService().stop(); });
    runner.join(); // without work the guard alone keeps it running until the stop
    EXPECT_TRUE(ran.load());
    EXPECT_FALSE(copy.getClickIoService().stopped());
}

TEST(UsbConversions, HexDigits)
{
    const std::vector<std::pair<char, int>> cases = {{'0', 0},  {'9', 9}, {'A', 10}, {'F', 15}, {'a', 10},
                                                     {'f', 15}, {'g', 0}, {'G', 0},  {' ', 0},  {'\0', 0}};
    for (const auto &[digit, value] : cases)
        EXPECT_EQ(convertHexAsciiToChar(digit), value) << "digit code " << int(digit);
}

} // namespace
