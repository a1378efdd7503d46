// The transport engine: event objects, the one-outstanding-command rule,
// reply matching, time-outs, loss, the HID input queue, and the serial
// transport over a pty.

#include "QuorixUSB/station/StationFakeHid.h"
#include "QuorixUSB/station/quorix_transport.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

// Ten minutes. It is passed where some other result than a time-out is expected, so a slow machine
// cannot turn that result into QUORIX_CMD_TIMEOUT.
constexpr uint32_t kLongWaitMs = 600000; // only a hang reaches it
// Used where the time-out itself is the expected result. Such a test sits out the whole wait, so
// it is kept small.
constexpr uint32_t kShortWaitMs = 50;

// What the transport handed to its callbacks.
struct TransportRecorder
{
    std::mutex mutex;
    std::vector<FakeReport> units;
    std::vector<QuorixEventData> events;
    // Atomic because onLost counts without taking the mutex.
    std::atomic<int> lostCalls{0};

    static void onData(void *user, const uint8_t *data, size_t length)
    {
        auto *self = static_cast<TransportRecorder *>(user);
        std::lock_guard<std::mutex> guard(self->mutex);
        // The bytes are copied, so a record does not depend on the transport's buffer after the
        // callback returns.
        self->units.emplace_back(data, data + length);
    }
    static void onLost(void *user) { ++static_cast<TransportRecorder *>(user)->lostCalls; }
    static void onEvent(QuorixStationHandle_ *handle, const QuorixEventData *event)
    {
        // This callback has no user pointer, so the recorder travels as the station handle and is
        // cast back here. No handle object lives at that address: the value may only be passed
        // through, not read as a handle.
        auto *self = reinterpret_cast<TransportRecorder *>(handle);
        std::lock_guard<std::mutex> guard(self->mutex);
        self->events.push_back(*event);
    }
    QuorixStationHandle_ *asHandle() { return reinterpret_cast<QuorixStationHandle_ *>(this); }

    size_t unitCount()
    {
        std::lock_guard<std::mutex> guard(mutex);
        return units.size();
    }
    size_t eventCount()
    {
        std::lock_guard<std::mutex> guard(mutex);
        return events.size();
    }
};

// Fixture for the HID families, run against fake devices. The transport holds the address of
// m_recorder, so TearDown destroys the transport while the recorder is still alive.
class TransportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The pacing is set without naming a transport, so it would carry over into later tests.
        // It is saved here and put back in TearDown.
        m_savedPacing = quorix_transport_gen1_pacing_ms();
        quorix_transport_set_gen1_pacing_ms(0);
    }
    void TearDown() override
    {
        // A test that opens no transport leaves the pointer null, so destroy has to accept null.
        quorix_transport_destroy(m_transport);
        quorix_transport_set_gen1_pacing_ms(m_savedPacing);
    }

    // Adds a fake device with the family's product id, opens it with every callback bound to
    // m_recorder, and returns the state through which the test plays the device. It overwrites
    // m_transport without destroying it, so a test that opens twice must destroy the first
    // transport itself.
    std::shared_ptr<FakeHidState> openHid(QuorixTransportFamily family)
    {
        const uint16_t product =
            family == QUORIX_TRANSPORT_GEN1_HID ? QUORIX_GEN1_HID_PRODUCT_ID : QUORIX_24GHZ_HID_PRODUCT_ID;
        const std::string path = uniqueDevicePath("transport");
        auto device = m_provider.add(path, QUORIX_USB_VENDOR_ID, product);
        m_transport = quorix_transport_create(family);
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed open is
        // recorded here but the test runs on.
        EXPECT_TRUE(quorix_transport_open_hid(m_transport, path.c_str(), TransportRecorder::onData, &m_recorder,
                                              TransportRecorder::onLost, &m_recorder, TransportRecorder::onEvent,
                                              m_recorder.asHandle()));
        return device;
    }

    // Sends a request on another thread, awaiting the reply.
    std::future<quorix_cmd_result> sendInBackground(std::vector<uint8_t> request, uint32_t waitMs)
    {
        // std::launch::async forces a real thread; a deferred call would not start until get(),
        // and the tests wait for the write before that. The request is captured by value because
        // the parameter is gone once this function returns. The future's destructor waits for the
        // send to end, so the thread cannot still use m_transport when TearDown destroys it.
        return std::async(std::launch::async, [this, request, waitMs] {
            uint8_t reply[64];
            size_t length = 0;
            return quorix_transport_send_msg(m_transport, request.data(), request.size(), waitMs, reply, &length,
                                             sizeof reply);
        });
    }

    FakeHidProvider m_provider;
    TransportRecorder m_recorder;
    QuorixTransport *m_transport = nullptr;
    uint32_t m_savedPacing = 0;
};

} // namespace

// ---------------------------------------------------------------------------
// Event objects
// ---------------------------------------------------------------------------

TEST(QuorixEventObject, ManualResetWaitsAndSignals)
{
    quorix_event_t event;
    quorix_event_create(&event);
    // A wait of 0 only polls the flag.
    EXPECT_FALSE(quorix_event_wait(&event, 0));
    EXPECT_FALSE(quorix_event_wait(&event, 20)); // runs out unsignalled

    quorix_event_signal(&event);
    EXPECT_TRUE(quorix_event_wait(&event, 0));
    EXPECT_TRUE(quorix_event_wait(&event, 0)) << "waiting must not clear the flag";
    // Without this reset the endless wait below would return at once and prove nothing.
    quorix_event_reset(&event);
    EXPECT_FALSE(quorix_event_wait(&event, 0));

    // Waiting forever returns once another thread sets the flag.
    std::atomic<bool> returned{false};
    std::thread waiter([&] {
        EXPECT_TRUE(quorix_event_wait(&event, QUORIX_EVENT_WAIT_FOREVER));
        returned = true;
    });
    // This holds whether or not the thread has reached its wait yet, since the event is
    // unsignalled. The signal that follows is not lost either way: the flag stays set until it is
    // reset.
    EXPECT_FALSE(returned.load());
    quorix_event_signal(&event);
    // The join has to come before the destroy, as the thread uses the event.
    waiter.join();
    EXPECT_TRUE(returned.load());
    quorix_event_destroy(&event);
}

// ---------------------------------------------------------------------------
// First-generation HID transport
// ---------------------------------------------------------------------------

TEST_F(TransportTest, Gen1WritesReportAndMatchesReplyByFirstTwoBytes)
{
    auto device = openHid(QUORIX_TRANSPORT_GEN1_HID);
    // written[0] is the report id, so the request's own bytes start at written[1]. The unrelated
    // report shares the first byte 0x01 with the request and differs in the second, so matching on
    // one byte alone would take it for the reply.
    device->responder = [](const FakeReport &written) {
        // First an unrelated report, then the reply to the request.
        return std::vector<FakeReport>{fakeReport({0x01, 0x99, 0xAA}), fakeReport({written[1], written[2], 0xAA, 7})};
    };
    const uint8_t request[] = {0x01, 0x15};
    uint8_t reply[64] = {};
    size_t replyLength = 0;
    ASSERT_EQ(
        quorix_transport_send_msg(m_transport, request, sizeof request, kLongWaitMs, reply, &replyLength, sizeof reply),
        QUORIX_CMD_OK);
    // The caller gets the whole 64-byte report, not just the four bytes that were set.
    EXPECT_EQ(replyLength, 64u);
    EXPECT_EQ(reply[0], 0x01);
    EXPECT_EQ(reply[1], 0x15);
    EXPECT_EQ(reply[3], 7);

    const auto written = device->written();
    ASSERT_EQ(written.size(), 1u);
    // 65 bytes are one for the report id and 64 for the report itself.
    FakeReport expected(65, 0);
    expected[1] = 0x01;
    expected[2] = 0x15;
    EXPECT_EQ(written[0], expected) << "report id 0, the request, zeros to 65 bytes";

    // The unrelated report went to the decoder as 64 bytes.
    ASSERT_TRUE(waitUntil([&] { return m_recorder.unitCount() == 1; }));
    EXPECT_EQ(m_recorder.units[0], fakeReport({0x01, 0x99, 0xAA}));
}

TEST_F(TransportTest, ReplyIsCutToCapacity)
{
    auto device = openHid(QUORIX_TRANSPORT_GEN1_HID);
    device->responder = [](const FakeReport &w) { return std::vector<FakeReport>{fakeReport({w[1], w[2], 0xAA})}; };
    const uint8_t request[] = {0x01, 0x16};
    // Smaller than the 64-byte report on purpose. The length returned is the number of bytes
    // copied, 4, and not the size of the report that came in.
    uint8_t reply[4] = {};
    size_t replyLength = 0;
    ASSERT_EQ(quorix_transport_send_msg(m_transport, request, 2, kLongWaitMs, reply, &replyLength, sizeof reply),
              QUORIX_CMD_OK);
    EXPECT_EQ(replyLength, 4u);
    EXPECT_EQ(reply[2], 0xAA);
}

TEST_F(TransportTest, SecondCommandWhileOneWaitsIsRefusedAndFirstUndisturbed)
{
    auto device = openHid(QUORIX_TRANSPORT_GEN1_HID);
    // No responder is set, so this command stays outstanding until the test pushes a reply.
    auto waiting = sendInBackground({0x01, 0x12}, kLongWaitMs);
    // Seeing the write proves that the first command holds the slot. Without this wait the second
    // could get there first and the roles would swap.
    ASSERT_TRUE(device->waitForWritten(1));

    const uint8_t second[] = {0x01, 0x16};
    uint8_t reply[64];
    size_t length = 0;
    // The refusal comes at once: a second command does not queue for the slot, even with ten
    // minutes to spare.
    EXPECT_EQ(quorix_transport_send_msg(m_transport, second, 2, kLongWaitMs, reply, &length, sizeof reply),
              QUORIX_CMD_NO_RESOURCE);
    EXPECT_EQ(device->written().size(), 1u) << "the refused command is not written";

    // The reply carries the first command's bytes 01 12, not the refused 01 16. It completes the
    // first only if the refused call left the bytes being matched alone.
    device->push(fakeReport({0x01, 0x12, 0xAA}));
    EXPECT_EQ(waiting.get(), QUORIX_CMD_OK);
    // The slot is free again.
    device->responder = [](const FakeReport &w) { return std::vector<FakeReport>{fakeReport({w[1], w[2], 0xAA})}; };
    EXPECT_EQ(quorix_transport_send_msg(m_transport, second, 2, kLongWaitMs, reply, &length, sizeof reply),
              QUORIX_CMD_OK);
}

TEST_F(TransportTest, NoReplyTimesOutAndALateReplyReachesTheDecoder)
{
    auto device = openHid(QUORIX_TRANSPORT_GEN1_HID);
    const uint8_t request[] = {0x01, 0x11};
    uint8_t reply[64];
    size_t length = 0;
    // No responder is set, so the request is written but nothing answers it.
    EXPECT_EQ(quorix_transport_send_msg(m_transport, request, 2, kShortWaitMs, reply, &length, sizeof reply),
              QUORIX_CMD_TIMEOUT);

    // The same bytes would have completed the request a moment earlier. With no command waiting,
    // the report is treated as unsolicited and goes to onData.
    device->push(fakeReport({0x01, 0x11, 0xAA}));
    ASSERT_TRUE(waitUntil([&] { return m_recorder.unitCount() == 1; }));
    EXPECT_EQ(m_recorder.units[0][1], 0x11);
}

TEST_F(TransportTest, SendWithoutReplyBufferReturnsOnceWritten)
{
    auto device = openHid(QUORIX_TRANSPORT_GEN1_HID);
    const uint8_t request[] = {0x01, 0x13, 'H', 'i'};
    // A null reply buffer means that no reply is awaited. Nothing answers here, so a send that
    // waited all the same would hang for the full ten minutes.
    EXPECT_EQ(quorix_transport_send_msg(m_transport, request, sizeof request, kLongWaitMs, nullptr, nullptr, 0),
              QUORIX_CMD_OK);
    EXPECT_EQ(device->written().size(), 1u);
}

TEST_F(TransportTest, FailedWriteIsIoAndFreesTheSlot)
{
    auto device = openHid(QUORIX_TRANSPORT_GEN1_HID);
    device->failWrites = true;
    const uint8_t request[] = {0x01, 0x11};
    uint8_t reply[64];
    size_t length = 0;
    // With a ten-minute wait, QUORIX_CMD_IO can only come from the write itself, which ends the
    // call before any wait for a reply.
    EXPECT_EQ(quorix_transport_send_msg(m_transport, request, 2, kLongWaitMs, reply, &length, sizeof reply),
              QUORIX_CMD_IO);
    device->failWrites = false;
    device->responder = [](const FakeReport &w) { return std::vector<FakeReport>{fakeReport({w[1], w[2], 0xAA})}; };
    // The same request again: had the failed one kept the slot, this would be
    // QUORIX_CMD_NO_RESOURCE.
    EXPECT_EQ(quorix_transport_send_msg(m_transport, request, 2, kLongWaitMs, reply, &length, sizeof reply),
              QUORIX_CMD_OK);
}

TEST_F(TransportTest, CloseReleasesAWaitingSenderWithTimeout)
{
    auto device = openHid(QUORIX_TRANSPORT_GEN1_HID);
    const uint8_t request[] = {0x01, 0x12};
    auto waiting = sendInBackground({0x01, 0x12}, kLongWaitMs);
    // Makes sure that the close meets a sender whose command is already out, not one that has yet
    // to start.
    ASSERT_TRUE(device->waitForWritten(1));
    quorix_transport_close(m_transport);
    // The result is the same as for a wait that ran out, so a caller cannot tell a close from a
    // silent device by it. It arrives long before the ten minutes are up.
    EXPECT_EQ(waiting.get(), QUORIX_CMD_TIMEOUT);
    EXPECT_FALSE(quorix_transport_is_connected(m_transport));
    // A closed transport answers QUORIX_CMD_NOT_OPEN, whereas one that lost its device but was not
    // closed answers QUORIX_CMD_IO.
    EXPECT_EQ(quorix_transport_send_msg(m_transport, request, 2, kShortWaitMs, nullptr, nullptr, 0),
              QUORIX_CMD_NOT_OPEN);
}

TEST_F(TransportTest, LostDeviceCallsLostOnceAndLaterCommandsFailWithIo)
{
    auto device = openHid(QUORIX_TRANSPORT_GEN1_HID);
    const uint8_t request[] = {0x01, 0x12};
    // A command waiting when the base goes is not woken by the loss; it runs
    // into its time-out.
    auto waiting = sendInBackground({0x01, 0x12}, 300);
    // The command must be out before the device goes; otherwise it would fail with QUORIX_CMD_IO
    // and not run into its time-out.
    ASSERT_TRUE(device->waitForWritten(1));
    device->unplug();
    ASSERT_TRUE(waitUntil([&] { return m_recorder.lostCalls.load() == 1; }));
    EXPECT_EQ(waiting.get(), QUORIX_CMD_TIMEOUT);
    EXPECT_FALSE(quorix_transport_is_connected(m_transport));

    uint8_t reply[64];
    size_t length = 0;
    EXPECT_EQ(quorix_transport_send_msg(m_transport, request, 2, kLongWaitMs, reply, &length, sizeof reply),
              QUORIX_CMD_IO);
    EXPECT_EQ(device->written().size(), 1u) << "nothing is written once lost";
    // Closing after a loss must not report the loss a second time, which the count below checks.
    quorix_transport_close(m_transport);
    EXPECT_EQ(m_recorder.lostCalls.load(), 1);
}

TEST_F(TransportTest, OpenFailsForMissingOrBlockingOnlyDevice)
{
    m_transport = quorix_transport_create(QUORIX_TRANSPORT_GEN1_HID);
    // All callbacks may be null when opening. The same transport goes on to be opened again below,
    // so a failed open has to leave it reusable.
    EXPECT_FALSE(quorix_transport_open_hid(m_transport, "/no/such/device", nullptr, nullptr, nullptr, nullptr, nullptr,
                                           nullptr));
    const std::string path = uniqueDevicePath("blocking");
    auto device = m_provider.add(path, QUORIX_USB_VENDOR_ID, QUORIX_GEN1_HID_PRODUCT_ID);
    // The device is present and has the right ids, but refuses non-blocking mode. That alone makes
    // the open fail.
    device->refuseNonBlocking = true;
    EXPECT_FALSE(
        quorix_transport_open_hid(m_transport, path.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(quorix_transport_is_connected(m_transport));

    // Without a path the first device of the family's ids is opened.
    device->refuseNonBlocking = false;
    EXPECT_TRUE(quorix_transport_open_hid(m_transport, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(quorix_transport_open_hid(m_transport, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr))
        << "already open";
    EXPECT_TRUE(quorix_transport_is_connected(m_transport));
}

TEST_F(TransportTest, RequestLengthLimitsPerFamily)
{
    struct Case
    {
        QuorixTransportFamily family;
        size_t length;
        bool accepted;
    };
    // A first-generation request may fill the 64 bytes after the report id. A 2.4 GHz request
    // shares them with a start byte and an end byte, so 62 + 2 = 64 is the most that fits. One
    // byte is too short for the first generation, whose replies are matched by two.
    const Case cases[] = {
        {QUORIX_TRANSPORT_GEN1_HID, 1, false},   {QUORIX_TRANSPORT_GEN1_HID, 64, true},
        {QUORIX_TRANSPORT_GEN1_HID, 65, false},  {QUORIX_TRANSPORT_24GHZ_HID, 62, true},
        {QUORIX_TRANSPORT_24GHZ_HID, 63, false},
    };
    for (const Case &c : cases) {
        // openHid overwrites the pointer, so the transport of the previous pass goes first. On the
        // first pass the pointer is null.
        quorix_transport_destroy(m_transport);
        m_transport = nullptr;
        openHid(c.family);
        // The bytes are all 0x01, so in the 2.4 GHz cases the second byte does not state the real
        // length. The request is accepted by its size alone.
        const std::vector<uint8_t> request(c.length, 0x01);
        // Without a reply buffer the call ends once the report is written, so a wait of 0 is
        // enough for the accepted lengths.
        const quorix_cmd_result result =
            quorix_transport_send_msg(m_transport, request.data(), request.size(), 0, nullptr, nullptr, 0);
        EXPECT_EQ(result, c.accepted ? QUORIX_CMD_OK : QUORIX_CMD_INVALID_VALUE)
            << "family " << c.family << " length " << c.length;
    }
}

TEST_F(TransportTest, HidInputQueueDropsTheOldestBeyondItsDepth)
{
    auto device = openHid(QUORIX_TRANSPORT_GEN1_HID);
    QuorixHidInputQueue *queue = quorix_transport_hid_queue(m_transport);
    ASSERT_NE(queue, nullptr);
    int depth = 0;
    ASSERT_EQ(hid_GetNumInputBuffers(queue, &depth), 0);
    EXPECT_EQ(depth, QUORIX_HID_INPUT_QUEUE_DEPTH);
    quorix_transport_close(m_transport);

    // A queue of depth 3 that nobody reads keeps the three newest reports.
    auto state = std::make_shared<FakeHidState>();
    QuorixHidInputQueue standalone(std::make_unique<FakeHidDevice>(state));
    ASSERT_EQ(hid_SetNumInputBuffers(&standalone, 3), 0);
    // A depth of 0 is refused and the depth of 3 stays in force, as the drop count below shows.
    EXPECT_EQ(hid_SetNumInputBuffers(&standalone, 0), -1);
    for (uint8_t i = 1; i <= 5; ++i)
        state->push(fakeReport({i}));
    ASSERT_TRUE(state->waitForInputDrained());
    // Five reports into a queue of three leave 5 - 3 = 2 dropped. The fake's input can be drained
    // a moment before the queue has stored the last report, hence the second wait.
    ASSERT_TRUE(waitUntil([&] { return standalone.droppedCount() == 2; }));
    uint8_t report[64];
    // Reports 1 and 2 were dropped, so 3, 4 and 5 come out, oldest first.
    for (uint8_t expected = 3; expected <= 5; ++expected) {
        ASSERT_EQ(standalone.read(report, sizeof report, 1000), 64);
        EXPECT_EQ(report[0], expected);
    }
    // An empty queue gives 0, which is not an error; only a failed device gives -1, as below.
    EXPECT_EQ(standalone.read(report, sizeof report, 0), 0);
    // After the device fails, queued reports still come first.
    state->push(fakeReport({9}));
    // The report must have left the fake before the unplug, so that it is the queue that holds it
    // when the device fails.
    ASSERT_TRUE(state->waitForInputDrained());
    state->unplug();
    EXPECT_EQ(standalone.read(report, sizeof report, 1000), 64);
    EXPECT_EQ(report[0], 9);
    EXPECT_EQ(standalone.read(report, sizeof report, 1000), -1);
}

// Reports dropped from a full queue are logged: the first, then one line per
// thousand, so a flood of drops cannot flood the log.
TEST_F(TransportTest, HidInputQueueLogsTheReportsItDrops)
{
    auto state = std::make_shared<FakeHidState>();
    LogCapture log(LogCapture::Warnings);
    // With a depth of 1, each new report pushes out the one before it when nobody reads.
    QuorixHidInputQueue queue(std::make_unique<FakeHidDevice>(state), 1);
    const uint64_t drops = QUORIX_DROP_LOG_EVERY + 1;
    // The bound is inclusive, so one report more than the drops is pushed: the last stays in the
    // queue. The cast wraps past 255, which does no harm as the contents are not checked.
    for (uint64_t i = 0; i <= drops; ++i)
        state->push(fakeReport({uint8_t(i)}));
    ASSERT_TRUE(state->waitForInputDrained());
    ASSERT_TRUE(waitUntil([&] { return queue.droppedCount() == drops; }));
    const QStringList lines = log.lines().filter(QStringLiteral("HID input reports dropped"));
    // Drops 1 and 1000 are logged. The 1001st drop shows that the one after a logged thousand
    // stays silent.
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("queue full at 1 reports: 1 dropped so far")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral(": 1000 dropped so far"))) << lines[1].toStdString();
}

// ---------------------------------------------------------------------------
// 2.4 GHz HID transport
// ---------------------------------------------------------------------------

TEST_F(TransportTest, Ghz24HidFramesRequestsAndMatchesAckNakAndCommandReplies)
{
    auto device = openHid(QUORIX_TRANSPORT_24GHZ_HID);
    // The second byte counts the bytes after it: 0x02 for 0x41 and 0x42.
    const uint8_t request[] = {0x12, 0x02, 0x41, 0x42};

    struct Case
    {
        FakeReport reply;
        bool completes;
    };
    // A command is completed by 0xAA or 0xBB carrying its command byte 0x12, or by a unit that
    // starts with 0x12 itself. The last case is an 0xAA for 0x13, another command, and must not
    // complete this one.
    const Case cases[] = {
        {fakeReport({0x02, 0xAA, 0x01, 0x12, 0x0A}), true},
        {fakeReport({0x02, 0xBB, 0x01, 0x12, 0x0A}), true},
        {fakeReport({0x02, 0x12, 0x00, 0x0A}), true},
        {fakeReport({0x02, 0xAA, 0x01, 0x13, 0x0A}), false},
    };
    for (const Case &c : cases) {
        device->responder = [&c](const FakeReport &) { return std::vector<FakeReport>{c.reply}; };
        // The recorder keeps its units over all passes, so the unmatched case is checked as a
        // difference.
        const size_t unitsBefore = m_recorder.unitCount();
        uint8_t reply[64] = {};
        size_t length = 0;
        const quorix_cmd_result result =
            quorix_transport_send_msg(m_transport, request, sizeof request, c.completes ? kLongWaitMs : kShortWaitMs,
                                      reply, &length, sizeof reply);
        if (c.completes) {
            // A reply of 0xBB gives QUORIX_CMD_OK just like 0xAA. The result says that a reply
            // came; what it said is in its first byte.
            EXPECT_EQ(result, QUORIX_CMD_OK);
            // The unit is the type byte, the length byte and as many bytes as the length states.
            // For 02 AA 01 12 0A that is 1 + 2 = 3 bytes, AA 01 12; for 02 12 00 0A it is 0 + 2 =
            // 2.
            const size_t unitLength = static_cast<size_t>(c.reply[2]) + 2;
            ASSERT_EQ(length, unitLength);
            EXPECT_EQ(0, std::memcmp(reply, c.reply.data() + 1, unitLength)) << "the reply is the frame unit";
        } else {
            EXPECT_EQ(result, QUORIX_CMD_TIMEOUT);
            ASSERT_TRUE(waitUntil([&] { return m_recorder.unitCount() == unitsBefore + 1; }));
            // The unit reaches the decoder without its start byte, end byte and zero padding,
            // unlike the first generation's whole reports.
            EXPECT_EQ(m_recorder.units.back(), (FakeReport{0xAA, 0x01, 0x13}));
        }
    }

    FakeReport expected(65, 0);
    // Report id 0, the start byte 0x02, the four request bytes and the end byte 0x0A; the rest of
    // the 65 bytes stays zero.
    const uint8_t head[] = {0x00, 0x02, 0x12, 0x02, 0x41, 0x42, 0x0A};
    std::copy(std::begin(head), std::end(head), expected.begin());
    EXPECT_EQ(device->written().front(), expected);
}

TEST_F(TransportTest, Ghz24HidReportWithoutFrameRaisesMalformedError)
{
    auto device = openHid(QUORIX_TRANSPORT_24GHZ_HID);
    // A length of 1 puts the end byte at index 4, where 0x55 stands in place of 0x0A.
    const FakeReport noEnd = fakeReport({0x02, 0x20, 0x01, 0x41, 0x55});
    device->push(noEnd);
    device->push(fakeReport({0x02, 0x20, 0x01, 0x41, 0x0A})); // a good frame still decodes
    ASSERT_TRUE(waitUntil([&] { return m_recorder.eventCount() == 1 && m_recorder.unitCount() == 1; }));
    const QuorixEventData &event = m_recorder.events[0];
    EXPECT_EQ(event.event_type, QUORIX_EVENT_TYPE_ERROR);
    EXPECT_EQ(event.data.error.error_type, QUORIX_EVENT_DATA_ERROR_PKT_FRAMING_MALFORMED);
    // The error carries the whole 64-byte report with its start byte. On the serial port it
    // carries only the bytes collected after the start byte.
    ASSERT_EQ(event.data.error.error_data_len, 64u);
    EXPECT_EQ(0, std::memcmp(event.data.error.error_data, noEnd.data(), 64));
    EXPECT_EQ(event.eventGlobalCount, 0u);
    EXPECT_EQ(m_recorder.units[0], (FakeReport{0x20, 0x01, 0x41}));
}

// ---------------------------------------------------------------------------
// 2.4 GHz serial transport over a pty
// ---------------------------------------------------------------------------

namespace {

// Runs the serial transport over a pseudo-terminal. The transport opens the slave side as its
// port, and the test plays the base on the master side through baseSends and baseReceives.
class SerialTransportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedFrameTimeout = quorix_transport_frame_timeout_ms();
        // O_NOCTTY keeps the pty from becoming the controlling terminal of the test process.
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(m_master, 0);
        ASSERT_EQ(::grantpt(m_master), 0);
        // The slave side cannot be opened until it is unlocked, so this has to come before the
        // transport's open.
        ASSERT_EQ(::unlockpt(m_master), 0);
        // ptsname returns a static buffer that a later call may overwrite, so the name is copied
        // at once.
        const std::string slave = ::ptsname(m_master);
        // Widening character by character is enough, as a pty path is plain ASCII.
        m_slavePath = std::wstring(slave.begin(), slave.end());
        m_transport = quorix_transport_create(QUORIX_TRANSPORT_24GHZ_SERIAL);
        ASSERT_TRUE(quorix_transport_open_serial(m_transport, m_slavePath.c_str(), TransportRecorder::onData,
                                                 &m_recorder, TransportRecorder::onLost, &m_recorder,
                                                 TransportRecorder::onEvent, m_recorder.asHandle()));
    }
    void TearDown() override
    {
        // The transport goes before the master is closed, since closing the master first would
        // look like a vanished port.
        quorix_transport_destroy(m_transport);
        // The descriptor is -1 when the pty could not be opened or when a test has closed it
        // itself.
        if (m_master >= 0)
            ::close(m_master);
        quorix_transport_set_frame_timeout_ms(m_savedFrameTimeout);
    }

    // A failed ASSERT leaves only this helper; the calling test goes on.
    void baseSends(const std::vector<uint8_t> &bytes)
    {
        ASSERT_EQ(::write(m_master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Reads what the transport wrote to the port, up to `count` bytes.
    std::vector<uint8_t> baseReceives(size_t count)
    {
        std::vector<uint8_t> bytes;
        while (bytes.size() < count) {
            pollfd waitFor{m_master, POLLIN, 0};
            // On a time-out the loop ends with fewer bytes than asked for. Callers compare the
            // whole vector, so a shortfall shows up as a mismatch.
            if (::poll(&waitFor, 1, kWaitMs) <= 0)
                break;
            uint8_t buffer[256];
            // Reading no more than is still missing leaves later bytes in the port for the next
            // call.
            const ssize_t n = ::read(m_master, buffer, std::min(sizeof buffer, count - bytes.size()));
            if (n <= 0)
                break;
            bytes.insert(bytes.end(), buffer, buffer + n);
        }
        return bytes;
    }

    int m_master = -1;
    std::wstring m_slavePath;
    TransportRecorder m_recorder;
    QuorixTransport *m_transport = nullptr;
    uint32_t m_savedFrameTimeout = 0;
};

} // namespace

TEST_F(SerialTransportTest, RequestIsFramedRawAndReplyCompletesIt)
{
    const uint8_t request[] = {0x10, 0x01, 0x0A}; // a 0x0A inside must pass untranslated
    // The lambda borrows the local request and the fixture by reference. That is sound because
    // get() below ends the call within this scope.
    auto waiting = std::async(std::launch::async, [&] {
        uint8_t reply[64] = {};
        size_t length = 0;
        const quorix_cmd_result result =
            quorix_transport_send_msg(m_transport, request, sizeof request, kLongWaitMs, reply, &length, sizeof reply);
        return std::make_pair(result, std::vector<uint8_t>(reply, reply + length));
    });
    // The length byte 0x01 makes the first 0x0A payload and the second the end byte. A terminal
    // that translated line ends would put an 0x0D before them. Reading the request first also
    // makes sure that the reply is not sent before the command is out.
    EXPECT_EQ(baseReceives(5), (std::vector<uint8_t>{0x02, 0x10, 0x01, 0x0A, 0x0A}));
    // Noise before the frame is skipped.
    baseSends({0x33, 0x02, 0xAA, 0x01, 0x10, 0x0A});
    const auto [result, reply] = waiting.get();
    EXPECT_EQ(result, QUORIX_CMD_OK);
    EXPECT_EQ(reply, (std::vector<uint8_t>{0xAA, 0x01, 0x10}));
    // Neither the noise byte nor the reply was passed on to onData.
    EXPECT_EQ(m_recorder.unitCount(), 0u);
}

TEST_F(SerialTransportTest, UnsolicitedFrameGoesToTheDecoderAsItsUnit)
{
    // The length 0x05 covers 41 01 02 03 07. The 0x02 among them is payload and does not start a
    // new frame, because the length decides where the frame ends.
    baseSends({0x02, 0x20, 0x05, 0x41, 0x01, 0x02, 0x03, 0x07, 0x0A});
    ASSERT_TRUE(waitUntil([&] { return m_recorder.unitCount() == 1; }));
    EXPECT_EQ(m_recorder.units[0], (FakeReport{0x20, 0x05, 0x41, 0x01, 0x02, 0x03, 0x07}));
}

TEST_F(SerialTransportTest, FramingErrorsCarryTheCollectedBytes)
{
    struct Case
    {
        const char *name;
        std::vector<uint8_t> input;
        int32_t errorType;
        std::vector<uint8_t> errorBytes;
    };
    // The length 0x3F announces 63 bytes. With the type and length bytes the unit would be 65, one
    // more than the 64 that can be collected.
    std::vector<uint8_t> overflowInput = {0x02, 0x01, 0x3F};
    std::vector<uint8_t> overflowBytes = {0x01, 0x3F};
    // 62 digits bring the collected bytes to 2 + 62 = 64, exactly full. Digits cannot be mistaken
    // for the start byte 0x02 or the end byte 0x0A.
    for (uint8_t i = 0; i < 62; ++i) {
        overflowInput.push_back(0x30 + (i % 10));
        overflowBytes.push_back(0x30 + (i % 10));
    }
    overflowInput.push_back(0x02); // 65th byte: overflow, and it starts the next frame
    overflowInput.insert(overflowInput.end(), {0x52, 0x01, 0x00, 0x0A});
    // In the malformed input 0x55 stands where the end byte belongs. It is not part of the
    // reported bytes, which stop at 10 01 00.
    const std::vector<Case> cases = {
        {"malformed",
         {0x02, 0x10, 0x01, 0x00, 0x55},
         QUORIX_EVENT_DATA_ERROR_PKT_FRAMING_MALFORMED,
         {0x10, 0x01, 0x00}},
        {"overflow", overflowInput, QUORIX_EVENT_DATA_ERROR_PKT_FRAMING_OVERFLOW, overflowBytes},
    };
    for (const Case &c : cases) {
        const size_t eventsBefore = m_recorder.eventCount();
        baseSends(c.input);
        ASSERT_TRUE(waitUntil([&] { return m_recorder.eventCount() == eventsBefore + 1; })) << c.name;
        const QuorixEventData event = m_recorder.events.back();
        EXPECT_EQ(event.data.error.error_type, c.errorType) << c.name;
        EXPECT_EQ(std::vector<uint8_t>(event.data.error.error_data,
                                       event.data.error.error_data + event.data.error.error_data_len),
                  c.errorBytes)
            << c.name;
    }
    // The frame after the overflow follows its error event on the reader thread.
    ASSERT_TRUE(waitUntil([&] { return m_recorder.unitCount() >= 1; })) << "the frame after the overflow is decoded";
    // Just one unit in all: the malformed and the overflowing frame produced none.
    ASSERT_EQ(m_recorder.unitCount(), 1u);
    EXPECT_EQ(m_recorder.units[0], (FakeReport{0x52, 0x01, 0x00}));
}

TEST_F(SerialTransportTest, UnfinishedFrameTimesOut)
{
    // Set before any byte is sent, so that the frame is timed with the short value. TearDown
    // restores the old one.
    quorix_transport_set_frame_timeout_ms(50);
    // The length 0x02 promises two more bytes and an end byte, none of which arrive.
    baseSends({0x02, 0x12, 0x02});
    ASSERT_TRUE(waitUntil([&] { return m_recorder.eventCount() == 1; }));
    const QuorixEventData &event = m_recorder.events[0];
    EXPECT_EQ(event.data.error.error_type, QUORIX_EVENT_DATA_ERROR_PKT_FRAMING_TIMEOUT);
    EXPECT_EQ(std::vector<uint8_t>(event.data.error.error_data,
                                   event.data.error.error_data + event.data.error.error_data_len),
              (std::vector<uint8_t>{0x12, 0x02}));
}

TEST_F(SerialTransportTest, VanishedPortIsLostOnce)
{
    ::close(m_master);
    // Keeps TearDown from closing the same number again, which could by then belong to another
    // descriptor.
    m_master = -1;
    ASSERT_TRUE(waitUntil([&] { return m_recorder.lostCalls.load() == 1; }));
    EXPECT_FALSE(quorix_transport_is_connected(m_transport));
    const uint8_t request[] = {0x11, 0x00};
    // The transport is lost but not yet closed, so even a send that awaits no reply fails with
    // QUORIX_CMD_IO.
    EXPECT_EQ(quorix_transport_send_msg(m_transport, request, 2, kLongWaitMs, nullptr, nullptr, 0), QUORIX_CMD_IO);
    quorix_transport_close(m_transport);
    EXPECT_EQ(m_recorder.lostCalls.load(), 1);
}

// The close comes at the class's end, on the GUI thread: the serial reader
// leaves its wait for the port at once, not when the wait would have ended.
TEST(SerialTransportClose, EndsTheReadersWaitAtOnce)
{
    const uint32_t savedWait = quorix_transport_read_wait_ms();
    // Longer than the wait below for the close: a reader that sat its wait out fails it.
    quorix_transport_set_read_wait_ms(kWaitMs + 10000);
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string slave = ::ptsname(master);
    const std::wstring path(slave.begin(), slave.end());
    TransportRecorder recorder;
    QuorixTransport *transport = quorix_transport_create(QUORIX_TRANSPORT_24GHZ_SERIAL);
    ASSERT_TRUE(quorix_transport_open_serial(transport, path.c_str(), TransportRecorder::onData, &recorder,
                                             TransportRecorder::onLost, &recorder, TransportRecorder::onEvent,
                                             recorder.asHandle()));
    // One frame through first, so that the reader is surely in its wait.
    const std::vector<uint8_t> frame = {0x02, 0x20, 0x05, 0x41, 0x01, 0x02, 0x03, 0x07, 0x0A};
    ASSERT_EQ(::write(master, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
    ASSERT_TRUE(waitUntil([&] { return recorder.unitCount() == 1; }));

    std::atomic<bool> closed{false};
    // The close runs on its own thread, so that a slow one fails the timed expectation below and
    // does not just hold up the test.
    std::thread closer([&] {
        quorix_transport_close(transport);
        closed = true;
    });
    EXPECT_TRUE(waitUntil([&] { return closed.load(); })) << "the close waited out the reader's wait";
    // Joined even when the expectation failed: the thread uses the transport, which is destroyed
    // next.
    closer.join();
    // A close that was asked for is not a loss, so onLost stays silent.
    EXPECT_EQ(recorder.lostCalls.load(), 0);
    quorix_transport_destroy(transport);
    ::close(master);
    quorix_transport_set_read_wait_ms(savedWait);
}

TEST(SerialTransportOpen, MissingPortFails)
{
    QuorixTransport *transport = quorix_transport_create(QUORIX_TRANSPORT_24GHZ_SERIAL);
    EXPECT_FALSE(quorix_transport_open_serial(transport, L"/dev/quorix-no-such-port", nullptr, nullptr, nullptr,
                                              nullptr, nullptr, nullptr));
    // A failed open leaves a transport that is not connected but can still be queried, and it must
    // still be destroyed.
    EXPECT_FALSE(quorix_transport_is_connected(transport));
    quorix_transport_destroy(transport);
}
