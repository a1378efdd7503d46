// The command table of the first-generation base and the writer loop.

#include "QuorixUSB/Implementations/specificationcollectionquorix5203c11rev7.h"
#include "QuorixUSB/Implementations/usbspecificationsqueued.h"
#include "QuorixUSB/Implementations/writerbaseloop.h"
#include "QuorixUSB/Interfaces/ISleeper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using ::testing::_;
using ::testing::NiceMock;
using ::testing::Return;

namespace {

class MockCommandTableHid : public IHID
{
public:
    MOCK_METHOD(bool, isDeviceConnected, (bool &), (override));
    MOCK_METHOD(bool, init, (), (override));
    MOCK_METHOD(bool, close, (), (override));
    MOCK_METHOD(bool, deviceIsReady, (), (override));
    MOCK_METHOD(bool, setNonBlocking, (), (override));
    MOCK_METHOD(bool, getInputReport, (ReportByte *), (override));
    MOCK_METHOD(bool, getInputReportTimeOut, (ReportByte *, int, QuorixEventData *, bool *, int), (override));
    MOCK_METHOD(bool, sendOutputReport, (ReportByte *), (override));
    MOCK_METHOD(bool, setReportBufferPageSize, (unsigned long), (override));
    MOCK_METHOD(bool, getReportBufferPageSize, (unsigned long **), (override));
    MOCK_METHOD(unsigned long, maxReportBufferPageSize, (), (const, override));
    MOCK_METHOD(bool, quorixBaseOpen, (), (override));
    MOCK_METHOD(bool, quorixBaseIsConnected, (), (override));
    MOCK_METHOD(bool, quorixBaseClose, (), (override));
    MOCK_METHOD(bool, quorixBaseEnterLogin, (const unsigned char *), (override));
    MOCK_METHOD(bool, quorixBaseExitLogin, (), (override));
    MOCK_METHOD(bool, quorixBaseStartVotes, (IVoteConstants::VoteMode, int, int), (override));
    MOCK_METHOD(bool, quorixBaseStopVotes, (IVoteConstants::VoteMode, int, int), (override));
    MOCK_METHOD(bool, quorixBaseSetFrequencies, (unsigned char, unsigned char, bool), (override));
    MOCK_METHOD(bool, quorixBaseSoundFrequencies, (unsigned char, unsigned char, unsigned int), (override));
    MOCK_METHOD(bool, quorixBaseSetWelcomeMessageForRemote, (const std::string &), (override));
    MOCK_METHOD(bool, quorixBaseGetWelcomeMessageForRemote, (std::string &), (override));
    MOCK_METHOD(bool, quorixBaseSetFrontDisplay, (const std::string &, unsigned int), (override));
    MOCK_METHOD(bool, quorixBaseSetFrontDisplay, (const std::string &, const std::string &), (override));
    MOCK_METHOD(bool, quorixBaseGetFrontDisplay, (std::string &, std::string &), (override));
    MOCK_METHOD(bool, quorixBaseFirmwareVersion, (unsigned int &), (override));
};

// What the writer did, in order: "send <first data byte>" and "mid".
class CommandTableWriterRecord
{
public:
    void add(std::string step)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_steps.push_back(std::move(step));
    }
    std::vector<std::string> steps()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_steps;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_steps;
};

class CommandTableSleeper : public ISleeper
{
public:
    explicit CommandTableSleeper(CommandTableWriterRecord &record)
        : m_record(record)
    {
    }
    void shortSleep() override { m_record.add("short"); }
    void midSleep() override { m_record.add("mid"); }
    void longSleep() override { m_record.add("long"); }
    void veryLongSleep() override { m_record.add("very long"); }
    void veryVeryLongSleep() override { m_record.add("very very long"); }
    void sleep(uint64_t, char) override { m_record.add("sleep"); }

private:
    CommandTableWriterRecord &m_record;
};

std::vector<ReportByte> commandTableReport(ReportByte marker)
{
    std::vector<ReportByte> report(64, 0);
    report[1] = 1;
    report[2] = 0x11;
    report[3] = marker;
    return report;
}

class CommandTable : public ::testing::Test
{
protected:
    CommandTable()
    {
        ON_CALL(hid, deviceIsReady()).WillByDefault(Return(true));
        ON_CALL(hid, sendOutputReport(_)).WillByDefault([this](ReportByte *report) {
            sent.emplace_back(report, report + 64);
            record.add("send " + std::to_string(report[3]));
            return true;
        });
    }

    NiceMock<MockCommandTableHid> hid;
    CommandTableWriterRecord record;
    CommandTableSleeper sleeper{record};
    WriterBaseLoop writer{&hid, &sleeper, 64};
    SpecificationCollectionQuorix5203C11Rev7 table{&hid, &writer};
    std::vector<std::vector<ReportByte>> sent;
};

} // namespace

TEST_F(CommandTable, HoldsOneEntryPerCommandValueWithItsDescription)
{
    // clang-format off
    const std::vector<std::pair<int, std::string>> expected = {
        {0x10, "Set frequencies for communication with remote units"},
        {0x11, ""}, {0x12, "Stop vote"}, {0x13, ""}, {0x14, ""}, {0x15, ""}, {0x16, ""}, {0x17, ""},
        {0x18, ""}, {0x19, ""}, {0x1E, ""}, {0x1F, ""}, {0x20, ""}, {0x21, ""}, {0x22, ""}, {0x23, ""},
        {0x24, ""}, {0x25, ""}, {0x29, ""}, {0x2A, ""}, {0x2D, ""}, {0x2E, ""}, {0x30, ""}, {0x32, ""},
        {0xFF, ""},
    };
    // clang-format on
    EXPECT_EQ(table.size(), expected.size());
    for (const auto &[value, description] : expected) {
        SCOPED_TRACE(value);
        IUSBSpecifications *entry = table.Command(1, value);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->getCommandType(), 1);
        EXPECT_EQ(entry->getCommandValue(), value);
        EXPECT_EQ(entry->getDescription(), description);
    }

    // Nothing of another command type, nor a value the base does not know.
    EXPECT_EQ(table.Command(2, 0x10), nullptr);
    EXPECT_EQ(table.Command(1, 0x26), nullptr);
    EXPECT_EQ(table.makeKey(2, 0x10), 526);
    // The multiplier is 255: these two share a key.
    EXPECT_EQ(table.makeKey(1, 255), 510);
    EXPECT_EQ(table.makeKey(2, 0), 510);

    // A table made without a transport still holds every command.
    SpecificationCollectionQuorix5203C11Rev7 bare;
    EXPECT_EQ(bare.size(), expected.size());
}

TEST_F(CommandTable, AddingAnExistingCommandReplacesItsData)
{
    table.addSpecification(1, 0x12, "Stop the poll");
    EXPECT_EQ(table.Command(1, 0x12)->getDescription(), "Stop the poll");
    EXPECT_EQ(table.size(), 25u);
}

TEST_F(CommandTable, SendCommandBuildsTheReportAndQueuesIt)
{
    std::vector<ReportByte> data(60);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<ReportByte>(0xA0 + i);
    IUSBSpecifications *pollStart = table.Command(1, 0x11);
    ASSERT_TRUE(pollStart->sendCommand(data.data(), 60));
    ASSERT_EQ(writer.queuedCount(), 1u);
    writer.executeCommand();
    ASSERT_EQ(sent.size(), 1u);
    const std::vector<ReportByte> &report = sent[0];
    EXPECT_EQ(report[0], 0);
    EXPECT_EQ(report[1], 1);
    EXPECT_EQ(report[2], 0x11);
    EXPECT_EQ(std::vector<ReportByte>(report.begin() + 3, report.begin() + 63), data);
    EXPECT_EQ(report[63], 0);

    // Without data: 60 zero bytes.
    sent.clear();
    ASSERT_TRUE(table.Command(1, 0x15)->sendCommand());
    writer.executeCommand();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][2], 0x15);
    EXPECT_EQ(std::vector<ReportByte>(sent[0].begin() + 3, sent[0].end()), std::vector<ReportByte>(61, 0));
}

TEST_F(CommandTable, RefusedCommandsQueueNothing)
{
    const std::vector<ReportByte> data(61, 0x55);
    IUSBSpecifications *entry = table.Command(1, 0x29);
    EXPECT_FALSE(entry->sendCommand(data.data(), 61)) << "more than 60 data bytes";
    EXPECT_FALSE(entry->forwardCommand(data.data(), 62)) << "more than the report holds";

    EXPECT_CALL(hid, deviceIsReady()).WillRepeatedly(Return(false));
    EXPECT_FALSE(entry->sendCommand(data.data(), 4)) << "transport not ready";
    EXPECT_EQ(writer.queuedCount(), 0u);

    // An entry made without arguments has neither transport nor writer.
    USBSpecificationsQueued queued;
    ReportByte report[64] = {};
    EXPECT_FALSE(queued.forwardCommandEnd(report));
    EXPECT_FALSE(queued.sendCommand());
}

TEST_F(CommandTable, InstantaneousForwardGoesStraightToTheTransport)
{
    std::vector<ReportByte> report = commandTableReport(7);
    EXPECT_TRUE(table.Command(1, 0x2A)->forwardCommandInstantaneous(report.data()));
    EXPECT_EQ(sent, std::vector<std::vector<ReportByte>>{report});
    EXPECT_EQ(writer.queuedCount(), 0u);
}

TEST(CommandTableWelcome, TextsBecomeAlphabetCodes)
{
    const struct
    {
        std::string text;
        std::vector<unsigned char> codes;
    } cases[] = {
        {"A1 ?", {0x8B, 0x81, 0x80, 0xA8}},
        {"a", {0x80}},
        {"0Z-+=_", {0x8A, 0xA4, 0xA5, 0xA6, 0xA7, 0xA9}},
        {"", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<unsigned char> out(c.text.size() + 1, 0xEE);
        EXPECT_TRUE(SpecificationCollectionQuorix5203C11Rev7::convertStdStringToChar(c.text, out.data()));
        EXPECT_EQ(std::vector<unsigned char>(out.begin(), out.end() - 1), c.codes);
        EXPECT_EQ(out.back(), 0xEE) << "wrote past the text";
    }
    EXPECT_EQ(SpecificationCollectionQuorix5203C11Rev7::convert(' '), 0);
    EXPECT_EQ(SpecificationCollectionQuorix5203C11Rev7::convert('_'), 41);
    EXPECT_EQ(SpecificationCollectionQuorix5203C11Rev7::convert('\0'), -1);
    EXPECT_EQ(SpecificationCollectionQuorix5203C11Rev7::convert('#'), -1);
}

TEST_F(CommandTable, WriterSendsReportsInQueueOrderWithAPauseAfterEach)
{
    for (ReportByte marker : {1, 2, 3})
        ASSERT_TRUE(writer.addCommandToQueue(commandTableReport(marker).data()));

    std::thread thread([this] { writer.run(); });
    // A report added while the writer waits is sent too.
    const auto sentCount = [this] {
        const std::vector<std::string> steps = record.steps();
        return std::count_if(steps.begin(), steps.end(), [](const std::string &s) { return s.rfind("send", 0) == 0; });
    };
    for (int i = 0; i < 2000 && sentCount() < 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(writer.addCommandToQueue(commandTableReport(4).data()));
    for (int i = 0; i < 2000 && sentCount() < 4; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    writer.requestStop();
    thread.join();

    EXPECT_EQ(record.steps(),
              (std::vector<std::string>{"send 1", "mid", "send 2", "mid", "send 3", "mid", "send 4", "mid"}));
    EXPECT_EQ(writer.queuedCount(), 0u);
}

TEST_F(CommandTable, WriterDropsAReportWhoseSendFails)
{
    EXPECT_CALL(hid, sendOutputReport(_)).Times(2).WillRepeatedly([this](ReportByte *report) {
        record.add("send " + std::to_string(report[3]));
        return false;
    });
    writer.addCommandToQueue(commandTableReport(1).data());
    writer.addCommandToQueue(commandTableReport(2).data());
    writer.executeCommand();
    EXPECT_EQ(record.steps(), (std::vector<std::string>{"send 1", "mid", "send 2", "mid"}));
    EXPECT_EQ(writer.queuedCount(), 0u);
}

TEST(CommandTableWriter, ShortReportLengthIsPaddedAndQueuedReportsAreFreed)
{
    NiceMock<MockCommandTableHid> hid;
    CommandTableWriterRecord record;
    CommandTableSleeper sleeper(record);
    std::vector<ReportByte> sent;
    ON_CALL(hid, sendOutputReport(_)).WillByDefault([&sent](ReportByte *report) {
        sent.assign(report, report + 64);
        return true;
    });
    {
        WriterBaseLoop writer(&hid, &sleeper, 4);
        std::vector<ReportByte> report(64, 0x77);
        writer.addCommandToQueue(report.data());
        writer.executeCommand();
        // Left queued: freed with the writer.
        writer.addCommandToQueue(report.data());
        EXPECT_EQ(writer.queuedCount(), 1u);
    }
    std::vector<ReportByte> expected(64, 0);
    std::fill(expected.begin(), expected.begin() + 4, 0x77);
    EXPECT_EQ(sent, expected);
}
