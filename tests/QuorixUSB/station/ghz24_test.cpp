// 2.4 GHz base: command frames on both transports, the open and close
// sequences, reply judgement, refusals, the frame decoder and the serial frame
// assembly. The serial side runs over a pty with a small scripted base on the
// master end; the HID side over a fake device behind the HID seam.

#include "QuorixUSB/station/quorix_24ghz.h"
#include "QuorixUSB/station/quorix_station_internal.h"
#include "QuorixUSB/station/quorix_transport.h"
#include "platforms/ISerialPortDiscovery.h"

#include "StationFakeHid.h"
#include "support/TestWait.h"
#include "support/basesim/BaseSimCodec.h"
#include "support/basesim/StationEventLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace ghz24test {

using Bytes = std::vector<uint8_t>;
using UnitResponder = std::function<std::vector<Bytes>(const Bytes &unit)>;

using basesim::StationEventLog;

std::string hex(const Bytes &bytes)
{
    return basesim::hexBytes(bytes);
}

std::string hex(const uint8_t *data, size_t len)
{
    return hex(Bytes(data, data + len));
}

// Puts the start byte 02 and the end byte 0A around a unit, which is command, length and payload:
// 10 01 00 becomes 02 10 01 00 0A. Payload bytes are not escaped, so an id such as 0A 0B 0C holds
// an 0A of its own and a reader has to find the end through the length byte.
Bytes frame(const Bytes &unit)
{
    Bytes out{QUORIX24GHZ_FRAME_START};
    out.insert(out.end(), unit.begin(), unit.end());
    out.push_back(QUORIX24GHZ_FRAME_END);
    return out;
}

// The third byte names the command being acknowledged, which is what the driver matches on:
// ack(0x13) does not complete a pending 0x12.
Bytes ack(uint8_t cmd)
{
    return {QUORIX24GHZ_ACK, 0x01, cmd};
}

// Same shape as an acknowledgement, again with the refused command in the last byte.
Bytes nak(uint8_t cmd)
{
    return {QUORIX24GHZ_NAK, 0x01, cmd};
}

// What a well-behaved base answers: its read commands with fixed data,
// everything else with an acknowledgement.
std::vector<Bytes> standardReplies(const Bytes &unit)
{
    // A read is answered with its own command byte, a length and the data, while a set command
    // gets an ACK that names it. The unit must not be empty, because its first byte is read
    // unchecked.
    switch (unit[0]) {
    case QUORIX24GHZ_CMD_BASE_STATE_GET:
        return {{0x11, 0x01, 0x00}};
    case QUORIX24GHZ_CMD_ROOM_CODE_GET:
        return {{0x13, 0x02, 'A', 'B'}};
    case QUORIX24GHZ_CMD_INSTRUCTOR_ID_GET:
        return {{0x15, 0x03, 0xFF, 0xFF, 0xFF}};
    case QUORIX24GHZ_CMD_FIRMWARE_GET:
        return {{0x16, 0x05, 0x00, 0x00, 0x00, 0x01, 0x02}};
    case QUORIX24GHZ_CMD_ROOM_CODE_FIXED_GET:
        return {{0x18, 0x02, 'E', 'E'}};
    case QUORIX24GHZ_CMD_WELCOME_GET:
        return {{0x31, 0x08, 'W', 'e', 'l', 'c', 'o', 'm', 'e', ' '}};
    default:
        return {ack(unit[0])};
    }
}

// The simulated base, whatever the transport.
class SimBase
{
public:
    virtual ~SimBase() = default;
    // One well-formed frame from the base.
    virtual void injectUnit(const Bytes &unit) = 0;

    // Takes effect with the next unit received. The lock is needed because receive() may run on
    // another thread than the test.
    void setResponder(UnitResponder responder)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_responder = std::move(responder);
    }
    // Replies to this one command byte; the rest stay standard.
    void answer(uint8_t cmd, std::vector<Bytes> replies)
    {
        // Both values are captured by copy, so the caller's list may go away. An empty list makes
        // the base stay silent for this command. Each call replaces the previous responder, so two
        // answer() calls do not add up.
        setResponder([cmd, replies](const Bytes &unit) { return unit[0] == cmd ? replies : standardReplies(unit); });
    }
    std::vector<Bytes> requests()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_requests;
    }
    void clearRequests()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_requests.clear();
    }

protected:
    // Records the unit before any reply is produced, so by the time a command has its answer the
    // request is already in the list and a test can compare it without waiting.
    std::vector<Bytes> receive(const Bytes &unit)
    {
        UnitResponder responder;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_requests.push_back(unit);
            responder = m_responder;
        }
        // Runs on a copy and outside the lock, so a responder may itself use setResponder() or
        // requests() without a deadlock.
        return responder ? responder(unit) : std::vector<Bytes>();
    }

private:
    std::mutex m_mutex;
    UnitResponder m_responder = standardReplies;
    std::vector<Bytes> m_requests;
};

// The serial base: the master end of a pty whose slave the driver opens.
class PtyBase : public SimBase
{
public:
    PtyBase()
    {
        // O_NOCTTY keeps the pty from becoming the controlling terminal of the test process.
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        // On failure the constructor returns with m_peek still -1 and no thread started; ready()
        // then reports false and the tests stop there.
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return;
        // ptsname() returns a static buffer, so the name is copied into the string at once.
        m_slavePath = ::ptsname(m_master);
        ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
        // A second slave descriptor, only to look at the slave's input queue.
        m_peek = ::open(m_slavePath.c_str(), O_RDWR | O_NOCTTY);
        // Started last, in the constructor body: the thread uses m_master as well as the mutexes
        // and m_wire, which are declared after m_thread and would not exist yet in its
        // initialiser.
        m_thread = std::thread([this] { run(); });
    }
    ~PtyBase() override
    {
        // Also correct after a test has called hangUp() itself: the thread is then no longer
        // joinable and m_master is already -1.
        hangUp();
        if (m_peek >= 0)
            ::close(m_peek);
    }
    // m_master can be valid although grantpt() or unlockpt() failed, so m_peek is the descriptor
    // that shows the whole setup went through.
    bool ready() const { return m_master >= 0 && m_peek >= 0; }
    // Widens character by character, which is enough for the plain ASCII name of a pty slave.
    std::wstring widePath() const { return std::wstring(m_slavePath.begin(), m_slavePath.end()); }

    void writeRaw(const Bytes &bytes)
    {
        // Both the test and the base's own thread write here. Holding the lock for the whole
        // buffer keeps an injected frame and a reply from mixing on the wire.
        std::lock_guard<std::mutex> guard(m_writeMutex);
        size_t done = 0;
        while (done < bytes.size() && m_master >= 0) {
            // The master is non-blocking, so a full queue returns -1 and the loop tries the rest a
            // millisecond later. After hangUp() m_master is -1 and the bytes are dropped without a
            // write.
            const ssize_t n = ::write(m_master, bytes.data() + done, bytes.size() - done);
            if (n > 0)
                done += static_cast<size_t>(n);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // True once the driver has read everything written to it so far.
    bool waitDrained()
    {
        // Asks through the second descriptor how many bytes still wait in the slave's input queue.
        // Zero means they were read, not that they were decoded; Session::settle() is the wait for
        // that. A failing ioctl counts as not drained.
        return waitUntil([this] {
            int pending = 0;
            return ::ioctl(m_peek, TIOCINQ, &pending) == 0 && pending == 0;
        });
    }
    void injectUnit(const Bytes &unit) override { writeRaw(frame(unit)); }
    // Everything the driver wrote.
    Bytes wire()
    {
        // Raw bytes with their framing, kept until clearWire(), whereas requests() holds the units
        // cut out of them.
        std::lock_guard<std::mutex> guard(m_wireMutex);
        return m_wire;
    }
    void clearWire()
    {
        std::lock_guard<std::mutex> guard(m_wireMutex);
        m_wire.clear();
    }
    // The port goes away under the driver.
    void hangUp()
    {
        // The base's own thread ends first, so it never reads a closed descriptor.
        m_stop = true;
        // The thread looks at m_stop at least every poll interval of 20 ms when idle, so the join
        // is short.
        if (m_thread.joinable())
            m_thread.join();
        // Waits for a writeRaw() in progress, so the descriptor is not closed in the middle of a
        // write.
        std::lock_guard<std::mutex> guard(m_writeMutex);
        if (m_master >= 0)
            ::close(m_master);
        // Marks the port as gone: later writes do nothing and a second hangUp() closes nothing.
        m_master = -1;
    }

private:
    void run()
    {
        // Outlives the single read, so a request that arrives in pieces is put together here.
        Bytes pending;
        uint8_t buffer[256];
        while (!m_stop) {
            pollfd waitFor{m_master, POLLIN, 0};
            // The timeout lets the loop notice m_stop. A hang-up makes poll() return at once, and
            // without the sleep below the loop would spin.
            if (::poll(&waitFor, 1, 20) <= 0 || !(waitFor.revents & POLLIN)) {
                // No slave open yet (or any more): the master reports a hang-up.
                if (waitFor.revents & (POLLHUP | POLLERR))
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            // Nothing to read, or an error because the slave side was closed; neither ends the
            // thread, since the driver may open the slave again.
            if (n <= 0)
                continue;
            {
                // The bytes are logged before takeFrames() answers them. Once the driver has its
                // reply, wire() therefore already contains the request, and the open test can
                // compare the wire without a wait.
                std::lock_guard<std::mutex> guard(m_wireMutex);
                m_wire.insert(m_wire.end(), buffer, buffer + n);
            }
            pending.insert(pending.end(), buffer, buffer + n);
            takeFrames(&pending);
        }
    }
    // Cuts complete frames off the front of the buffer, answers each and leaves an incomplete rest
    // for the next read. For 02 10 01 00 0A the length byte is 1, so the frame takes 1 + 4 = 5
    // bytes and the unit is the 3 bytes 10 01 00.
    void takeFrames(Bytes *pending)
    {
        for (;;) {
            // Drops whatever stands before a start byte, so that the length is at index 2 below.
            while (!pending->empty() && pending->front() != QUORIX24GHZ_FRAME_START)
                pending->erase(pending->begin());
            // The size test against 3 has to come first: it makes sure the length byte exists
            // before it is read. The 4 extra bytes are start, command, length and end.
            if (pending->size() < 3 || pending->size() < static_cast<size_t>((*pending)[2]) + 4)
                return;
            const size_t unitLen = static_cast<size_t>((*pending)[2]) + 2;
            const Bytes unit(pending->begin() + 1, pending->begin() + 1 + static_cast<std::ptrdiff_t>(unitLen));
            // Removed before the replies are written; unitLen + 2 covers the start and end bytes
            // as well.
            pending->erase(pending->begin(), pending->begin() + static_cast<std::ptrdiff_t>(unitLen) + 2);
            for (const Bytes &reply : receive(unit))
                writeRaw(frame(reply));
        }
    }

    // Atomic because ready() and the write loop read it without a common lock while hangUp()
    // resets it.
    std::atomic<int> m_master{-1};
    // Stays open until the destructor, so the slave side still has one open descriptor when the
    // driver closes its own.
    int m_peek = -1;
    std::string m_slavePath;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::mutex m_writeMutex;
    std::mutex m_wireMutex;
    Bytes m_wire;
};

// A 64-byte input report holding one frame.
FakeReport hidReportOf(const Bytes &unit)
{
    // Zero-filled, so the bytes after the frame are padding. The frame has to fit into the 64
    // bytes: start, command, length and end leave at most 60 bytes of payload. The copy below does
    // not check this.
    FakeReport report(QUORIX24GHZ_HID_REPORT_SIZE, 0);
    const Bytes framed = frame(unit);
    std::copy(framed.begin(), framed.end(), report.begin());
    return report;
}

// The HID base: a fake device behind the HID seam.
class HidBase : public SimBase
{
public:
    HidBase()
        : m_path(uniqueDevicePath("ghz24"))
    {
        // The path is unique to this object, so devices of different tests are not mistaken for
        // each other.
        m_state = m_provider.add(m_path, QUORIX24GHZ_USB_VENDOR_ID, QUORIX24GHZ_HID_USB_PRODUCT_ID);
        // Captures this, so the object must outlive the driver's last write. Session sees to that
        // by closing and destroying the command object in its destructor body, before its members
        // go.
        m_state->responder = [this](const FakeReport &written) {
            std::vector<FakeReport> reports;
            // Output report: id 0, 02, unit, 0A, zeros.
            if (written.size() < 4 || written[1] != QUORIX24GHZ_FRAME_START)
                return reports;
            // The report id shifts everything by one: in 00 02 14 03 FF FF FF 0A the length is at
            // index 3 and the unit of 3 + 2 bytes begins at index 2, giving 14 03 FF FF FF.
            const size_t unitLen = static_cast<size_t>(written[3]) + 2;
            const Bytes unit(written.begin() + 2, written.begin() + 2 + static_cast<std::ptrdiff_t>(unitLen));
            for (const Bytes &reply : receive(unit))
                reports.push_back(hidReportOf(reply));
            // An empty list is a base that stays silent, which the time-out test relies on.
            return reports;
        };
    }
    const std::string &path() const { return m_path; }
    FakeHidState &state() { return *m_state; }
    void injectUnit(const Bytes &unit) override { m_state->push(hidReportOf(unit)); }

private:
    FakeHidProvider m_provider;
    std::string m_path;
    std::shared_ptr<FakeHidState> m_state;
};

// One line per event, so expectations read like the wire.
std::string describe(const QuorixEventData &e)
{
    // Large enough for the longest text the tests expect, a 64-byte report in an error event: 64
    // hex pairs with blanks are 191 characters. snprintf cuts off anything longer.
    char text[400];
    switch (e.event_type) {
    case QUORIX_EVENT_TYPE_STUDENT_VIRT_KEY:
        std::snprintf(text, sizeof text, "student %s key %d",
                      basesim::eventRemoteHex(e.data.student_virt_key.remote_id).c_str(),
                      e.data.student_virt_key.virt_key);
        break;
    case QUORIX_EVENT_TYPE_INSTRUCTOR_VIRT_KEY:
        std::snprintf(text, sizeof text, "instructor %s key %d",
                      basesim::eventRemoteHex(e.data.instructor_virt_key.remote_id).c_str(),
                      e.data.instructor_virt_key.virt_key);
        break;
    case QUORIX_EVENT_TYPE_VOTE_LOSS_DETECTED:
        std::snprintf(text, sizeof text, "loss %u after %u", e.data.vote_loss_detected.current_seqnum,
                      e.data.vote_loss_detected.previous_seqnum);
        break;
    case QUORIX_EVENT_TYPE_FREQ_CHECK_RESULT:
        std::snprintf(text, sizeof text, "freq clear %u", e.data.freq_check_result.freq_is_clear);
        break;
    // The tests tell the error types apart by number: 1 is a well-framed unit the decoder has no
    // use for, 4 a frame that stalled, 5 a frame that grew too long and 6 broken framing. The
    // bytes in brackets are the data that came with the event.
    case QUORIX_EVENT_TYPE_ERROR:
        std::snprintf(text, sizeof text, "error %d [%s]", e.data.error.error_type,
                      hex(e.data.error.error_data, e.data.error.error_data_len).c_str());
        break;
    case QUORIX_EVENT_TYPE_BASE_STATION_DISCONNECTED:
        std::snprintf(text, sizeof text, "disconnected");
        break;
    default:
        std::snprintf(text, sizeof text, "type %d", e.event_type);
        break;
    }
    return text;
}

// The logged events, one line each.
std::vector<std::string> lines(const StationEventLog &log)
{
    std::vector<std::string> out;
    for (const QuorixEventData &e : log.events())
        out.push_back(describe(e));
    return out;
}

// An unsolicited frame no base sends: its error event marks that everything
// injected before it has been decoded.
const Bytes kSentinel{0x7E, 0x00};
// Must stay equal to what describe() makes of kSentinel; if one changes without the other,
// settle() no longer recognises its marker.
const char kSentinelLine[] = "error 1 [7E 00]";

enum class Wire { Serial, Hid };

// Becomes the suffix of the test name, where GoogleTest accepts only letters, digits and
// underscores.
std::string wireName(const ::testing::TestParamInfo<Wire> &info)
{
    return info.param == Wire::Serial ? "Serial" : "Hid";
}

// Shortens a process-wide time for one test.
class CommandWaitGuard
{
public:
    explicit CommandWaitGuard(uint32_t ms) { quorix_transport_set_command_wait_ms(ms); }
    // Restores the default, not the value found before, so two guards must not be nested.
    ~CommandWaitGuard() { quorix_transport_set_command_wait_ms(QUORIX_COMMAND_WAIT_MS); }
};

// A command object on a simulated base of either transport, its events going
// to a StationEventLog through the station's forwarder.
class Session
{
public:
    // Creates exactly one of the two bases and the command object of the same transport. Nothing
    // is opened yet, so a test can change the replies of the base first.
    explicit Session(Wire wire)
        : m_wire(wire)
    {
        if (wire == Wire::Serial) {
            m_pty = std::make_unique<PtyBase>();
            m_api = quorix24ghz_api_create_serial();
        } else {
            m_hid = std::make_unique<HidBase>();
            m_api = quorix24ghz_api_create_hid();
        }
        // The address of m_handle is passed to open as the forwarder's user pointer, so the handle
        // and the log must stay in place as long as the command object lives.
        m_handle.callback = &StationEventLog::callback;
        m_handle.user = &m_log;
    }
    ~Session()
    {
        // Closing talks to the base and delivers to m_log, so it happens here while all members
        // still exist. A session that was closed or unplugged skips it.
        if (quorix24ghz_api_is_connected(m_api))
            quorix24ghz_api_close(m_api);
        quorix24ghz_api_destroy(m_api);
    }
    int open()
    {
        // The temporary wide string lives until the end of the full expression, which covers the
        // call but nothing after it.
        if (m_wire == Wire::Serial)
            return quorix24ghz_api_open_serial(m_api, m_pty->widePath().c_str(), quorix_station_event_forward,
                                               &m_handle);
        return quorix24ghz_api_open_hid(m_api, m_hid->path().c_str(), quorix_station_event_forward, &m_handle);
    }
    // Picks the base by which pointer is set, so tests that do not care about the transport can go
    // through the common interface.
    SimBase &base() { return m_pty ? static_cast<SimBase &>(*m_pty) : static_cast<SimBase &>(*m_hid); }
    // Valid on a serial session only; on a HID session the pointer is null. The same holds the
    // other way round for hid().
    PtyBase &pty() { return *m_pty; }
    HidBase &hid() { return *m_hid; }
    quorix24ghz_api *api() { return m_api; }
    StationEventLog &log() { return m_log; }

    // The events decoded from everything injected so far (the log is
    // emptied).
    std::vector<std::string> settle()
    {
        // Frames are decoded in the order they arrive, so once the sentinel's error is the last
        // line, everything injected earlier has been logged too.
        base().injectUnit(kSentinel);
        std::vector<std::string> lines;
        const bool seen = waitUntil([&] {
            lines = ghz24test::lines(m_log);
            return !lines.empty() && lines.back() == kSentinelLine;
        });
        // Emptied on both outcomes, so the next call starts with a fresh log.
        m_log.clear();
        // A line no expectation contains: the comparison in the test fails and says why.
        if (!seen)
            return {"(sentinel never decoded)"};
        // Takes the sentinel's own line off, leaving the events the test is about.
        lines.pop_back();
        return lines;
    }
    // The request units the base received since the last call.
    std::vector<std::string> takeRequests()
    {
        std::vector<std::string> out;
        // To be called when no command is under way, because the list is copied here and emptied
        // in a second step below.
        for (const Bytes &unit : base().requests())
            out.push_back(hex(unit));
        base().clearRequests();
        return out;
    }

private:
    Wire m_wire;
    std::unique_ptr<PtyBase> m_pty;
    std::unique_ptr<HidBase> m_hid;
    QuorixStationHandle_ m_handle;
    StationEventLog m_log;
    quorix24ghz_api *m_api = nullptr;
};

// Runs each test once per transport, which holds both to the same units, results and events. Every
// test gets a new session, so replies, logs and vote numbers do not carry over.
class Ghz24ApiTest : public ::testing::TestWithParam<Wire>
{
protected:
    void SetUp() override
    {
        // Built but not opened: the open tests need to see the opening themselves, the others call
        // openSession().
        session = std::make_unique<Session>(GetParam());
        if (GetParam() == Wire::Serial) {
            ASSERT_TRUE(session->pty().ready()) << "no pty on this machine";
        }
    }
    void openSession()
    {
        ASSERT_EQ(session->open(), QUORIX_CMD_OK);
        // Throws away the three requests of the opening, so the first takeRequests() in a test
        // shows just the test's own commands.
        session->takeRequests();
    }
    void TearDown() override { session.reset(); }

    std::unique_ptr<Session> session;
};

TEST_P(Ghz24ApiTest, OpenSequenceAndCloseOnTheWire)
{
    ASSERT_EQ(session->open(), QUORIX_CMD_OK);
    EXPECT_TRUE(quorix24ghz_api_is_connected(session->api()));
    // The three steps in order: state 00, the open command 53, then an instructor id of FF FF FF,
    // the same unit that clearing the instructor sends.
    EXPECT_EQ(session->takeRequests(), (std::vector<std::string>{"10 01 00", "53 01 00", "14 03 FF FF FF"}));

    // The framing of each transport, byte for byte.
    if (GetParam() == Wire::Serial) {
        EXPECT_EQ(hex(session->pty().wire()), "02 10 01 00 0A 02 53 01 00 0A 02 14 03 FF FF FF 0A");
    } else {
        const std::vector<FakeReport> written = session->hid().state().written();
        // One output report per command, so the third entry is the instructor step compared below.
        ASSERT_EQ(written.size(), 3u);
        FakeReport expected(QUORIX24GHZ_HID_OUTPUT_SIZE, 0);
        // The leading 00 is the HID report id and does not belong to the frame. The rest of the
        // report must be zero, which comparing the full length checks.
        const Bytes head{0x00, 0x02, 0x14, 0x03, 0xFF, 0xFF, 0xFF, 0x0A};
        std::copy(head.begin(), head.end(), expected.begin());
        EXPECT_EQ(hex(written[2]), hex(expected));
    }

    quorix24ghz_api_close(session->api());
    EXPECT_FALSE(quorix24ghz_api_is_connected(session->api()));
    // Closing sends the base back to state 00, the same unit the opening starts with.
    EXPECT_EQ(session->takeRequests(), (std::vector<std::string>{"10 01 00"}));
}

TEST_P(Ghz24ApiTest, OpenFailures)
{
    // A base that refuses the second step: the transport is closed again.
    session->base().answer(QUORIX24GHZ_CMD_OPEN_SEQ, {nak(QUORIX24GHZ_CMD_OPEN_SEQ)});
    EXPECT_EQ(session->open(), QUORIX_CMD_NAK);
    EXPECT_FALSE(quorix24ghz_api_is_connected(session->api()));
    // The refusal ends the sequence: the instructor step is not sent, and neither is the state
    // command a normal close would send.
    EXPECT_EQ(session->takeRequests(), (std::vector<std::string>{"10 01 00", "53 01 00"}));

    // The same object opens once the base cooperates.
    session->base().setResponder(standardReplies);
    EXPECT_EQ(session->open(), QUORIX_CMD_OK);
    quorix24ghz_api_close(session->api());

    // Missing device; object of the other transport.
    quorix24ghz_api *serial = quorix24ghz_api_create_serial();
    quorix24ghz_api *hid = quorix24ghz_api_create_hid();
    // A missing device is OPEN_FAILED, while calling the open function of the other transport is
    // NOT_OPEN whatever the path says.
    EXPECT_EQ(quorix24ghz_api_open_serial(serial, L"/dev/quorix-no-such-port", nullptr, nullptr),
              QUORIX_CMD_OPEN_FAILED);
    EXPECT_EQ(quorix24ghz_api_open_hid(hid, "/fake/quorix-test/absent", nullptr, nullptr), QUORIX_CMD_OPEN_FAILED);
    EXPECT_EQ(quorix24ghz_api_open_hid(serial, "x", nullptr, nullptr), QUORIX_CMD_NOT_OPEN);
    EXPECT_EQ(quorix24ghz_api_open_serial(hid, L"x", nullptr, nullptr), QUORIX_CMD_NOT_OPEN);
    EXPECT_FALSE(quorix24ghz_api_is_connected(serial));
    quorix24ghz_api_destroy(serial);
    quorix24ghz_api_destroy(hid);
}

// One command: how it is called, the unit the base must receive, what the
// base answers and what the call returns and fills in.
struct CommandCase
{
    const char *name;
    // Calls the command and, for reads, writes what was filled in to the string as text, so that
    // one loop can compare every kind of result.
    std::function<int(quorix24ghz_api *, std::string *out)> call;
    // The full unit without framing. Its first byte also selects the command whose reply is
    // replaced.
    Bytes request;
    // Since empty means standard, a silent base cannot be written as a case here; the time-out
    // test covers it.
    std::vector<Bytes> replies; // empty: the standard reply
    int result;
    const char *out;
};

std::string letters(const char *chars, size_t count)
{
    return std::string(chars, count);
}

int readState(quorix24ghz_api *api, std::string *out)
{
    // A value the base does not send. The failing cases expect 00, which shows that the call
    // clears the output even when it returns an error.
    uint8_t state = 0xEE;
    const int result = quorix24ghz_api_base_state_get(api, &state);
    *out = hex(&state, 1);
    return result;
}

int readInstructor(quorix24ghz_api *api, std::string *out)
{
    // Starts as true so that "none" can come only from the call. In the table the reply FF FF 07
    // also counts as no instructor, so the third byte need not be FF.
    bool set = true;
    uint8_t id[3] = {0xEE, 0xEE, 0xEE};
    const int result = quorix24ghz_api_instructor_id_get(api, &set, id);
    *out = set ? "set " + hex(id, 3) : "none";
    return result;
}

// Takes the getter as a template argument, so each instance is a plain function that fits
// CommandCase::call, and the two room code reads share one body.
template <int (*Get)(quorix24ghz_api *, char *)>
int readLetters(quorix24ghz_api *api, std::string *out)
{
    char code[2] = {'?', '?'};
    const int result = Get(api, code);
    *out = letters(code, 2);
    return result;
}

// The table also fixes how short input is filled. The answers "AB" go out as 41 42 58 58, with X
// in the two unused places, and the byte after them tells whether ids follow. A welcome text has
// eight characters: "Hi" is padded with blanks and "ab~def ghij" is cut after the g.
const std::vector<CommandCase> &commandCases()
{
    // Static, so the lambdas can use it without a capture. The fourth byte of each id is the XOR
    // of the first three, 0A ^ 0B ^ 0C = 0D; it is checked on the host but not sent, so the
    // requests carry three bytes per id.
    static const quorix_remote_id kIds[2] = {{{0x01, 0x02, 0x03, 0x00}}, {{0x0A, 0x0B, 0x0C, 0x0D}}};
    // clang-format off
    static const std::vector<CommandCase> cases = {
        {"state set login", [](quorix24ghz_api *a, std::string *) { return quorix24ghz_api_base_state_set(a, 0x40); },
         {0x10, 0x01, 0x40}, {}, QUORIX_CMD_OK, ""},
        {"state set voting", [](quorix24ghz_api *a, std::string *) { return quorix24ghz_api_base_state_set(a, 0x80); },
         {0x10, 0x01, 0x80}, {}, QUORIX_CMD_OK, ""},
        {"state get",
         readState,
         {0x11, 0x00}, {{0x11, 0x01, 0x80}}, QUORIX_CMD_OK, "80"},
        {"room code set", [](quorix24ghz_api *a, std::string *) { return quorix24ghz_api_room_code_set(a, 'B', 'C'); },
         {0x12, 0x02, 0x42, 0x43}, {}, QUORIX_CMD_OK, ""},
        {"room code get",
         readLetters<quorix24ghz_api_room_code_get>,
         {0x13, 0x00}, {{0x13, 0x02, 'A', 'D'}}, QUORIX_CMD_OK, "AD"},
        {"instructor id set",
         [](quorix24ghz_api *a, std::string *) { return quorix24ghz_api_instructor_id_set(a, kIds[1].bytes); },
         {0x14, 0x03, 0x0A, 0x0B, 0x0C}, {}, QUORIX_CMD_OK, ""},
        {"instructor id clear", [](quorix24ghz_api *a, std::string *) { return quorix24ghz_api_instructor_id_clear(a); },
         {0x14, 0x03, 0xFF, 0xFF, 0xFF}, {}, QUORIX_CMD_OK, ""},
        {"instructor id get, set",
         readInstructor,
         {0x15, 0x00}, {{0x15, 0x03, 0x0A, 0x0B, 0x0C}}, QUORIX_CMD_OK, "set 0A 0B 0C"},
        {"instructor id get, none",
         readInstructor,
         {0x15, 0x00}, {{0x15, 0x03, 0xFF, 0xFF, 0x07}}, QUORIX_CMD_OK, "none"},
        {"firmware",
         [](quorix24ghz_api *a, std::string *out) {
             uint8_t major = 0, minor = 0;
             // The two numbers are the last of the five data bytes: 09 09 09 03 11 gives 3 and
             // 0x11 = 17, hence "3.17". The 09s would show up if the wrong positions were read.
             const int r = quorix24ghz_api_firmware_revision_get(a, &major, &minor);
             *out = std::to_string(major) + "." + std::to_string(minor);
             return r;
         },
         {0x16, 0x00}, {{0x16, 0x05, 0x09, 0x09, 0x09, 0x03, 0x11}}, QUORIX_CMD_OK, "3.17"},
        {"fixed room set",
         [](quorix24ghz_api *a, std::string *) { return quorix24ghz_api_room_code_fixed_set(a, 'A', 'D'); },
         {0x17, 0x02, 0x41, 0x44}, {}, QUORIX_CMD_OK, ""},
        {"fixed room clear",
         [](quorix24ghz_api *a, std::string *) { return quorix24ghz_api_room_code_fixed_set(a, 'E', 'E'); },
         {0x17, 0x02, 0x45, 0x45}, {}, QUORIX_CMD_OK, ""},
        {"fixed room get",
         readLetters<quorix24ghz_api_room_code_fixed_get>,
         {0x18, 0x00}, {{0x18, 0x02, 'E', 'E'}}, QUORIX_CMD_OK, "EE"},
        {"welcome short, padded",
         [](quorix24ghz_api *a, std::string *) { return quorix24ghz_api_welcome_message_set(a, "Hi"); },
         {0x30, 0x08, 0x48, 0x69, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20}, {}, QUORIX_CMD_OK, ""},
        {"welcome long, cut",
         [](quorix24ghz_api *a, std::string *) { return quorix24ghz_api_welcome_message_set(a, "ab~def ghij"); },
         {0x30, 0x08, 0x61, 0x62, 0x7E, 0x64, 0x65, 0x66, 0x20, 0x67}, {}, QUORIX_CMD_OK, ""},
        {"welcome get",
         [](quorix24ghz_api *a, std::string *out) {
             // Eight characters without a terminating zero, so the text is built with an explicit
             // length.
             char t[8];
             const int r = quorix24ghz_api_welcome_message_get(a, t);
             *out = letters(t, 8);
             return r;
         },
         {0x31, 0x00}, {{0x31, 0x08, 'G', 'o', 'o', 'd', ' ', 'd', 'a', 'y'}}, QUORIX_CMD_OK, "Good day"},
        {"correct answers AB for all",
         [](quorix24ghz_api *a, std::string *) { return quorix24ghz_api_send_correct_answers(a, "AB", 2, false); },
         {0x40, 0x05, 0x41, 0x42, 0x58, 0x58, 0x00}, {}, QUORIX_CMD_OK, ""},
        {"correct answers EDCB, ids follow",
         [](quorix24ghz_api *a, std::string *) { return quorix24ghz_api_send_correct_answers(a, "EDCB", 4, true); },
         {0x40, 0x05, 0x45, 0x44, 0x43, 0x42, 0x01}, {}, QUORIX_CMD_OK, ""},
        {"remote ids",
         [](quorix24ghz_api *a, std::string *) { return quorix24ghz_api_send_remote_ids(a, kIds, 2); },
         {0x41, 0x06, 0x01, 0x02, 0x03, 0x0A, 0x0B, 0x0C}, {}, QUORIX_CMD_OK, ""},
        {"no remote ids", [](quorix24ghz_api *a, std::string *) { return quorix24ghz_api_send_remote_ids(a, kIds, 0); },
         {0x41, 0x00}, {}, QUORIX_CMD_OK, ""},
        {"frequency check", [](quorix24ghz_api *a, std::string *) { return quorix24ghz_api_base_listen(a, 'C', 'D'); },
         {0x50, 0x02, 0x43, 0x44}, {}, QUORIX_CMD_OK, ""},
        // Replies that are not what the command wants.
        {"NAK completes at once",
         [](quorix24ghz_api *a, std::string *) { return quorix24ghz_api_room_code_set(a, 'A', 'B'); }, {0x12, 0x02, 0x41, 0x42},
         {nak(0x12)}, QUORIX_CMD_NAK, ""},
        {"same command byte is no ACK",
         [](quorix24ghz_api *a, std::string *) { return quorix24ghz_api_room_code_set(a, 'A', 'B'); }, {0x12, 0x02, 0x41, 0x42},
         {{0x12, 0x00}}, QUORIX_CMD_NAK, ""},
        {"read of wrong length",
         readState,
         {0x11, 0x00}, {{0x11, 0x02, 0x40, 0x00}}, QUORIX_CMD_IO, "00"},
        {"read refused is no data",
         readState,
         {0x11, 0x00}, {nak(0x11)}, QUORIX_CMD_NAK, "00"},
        {"welcome read of wrong length",
         [](quorix24ghz_api *a, std::string *out) {
             // Filled with letters beforehand, so the expected zeros prove that a reply of the
             // wrong length clears the whole buffer instead of leaving old or partial text.
             char t[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
             const int r = quorix24ghz_api_welcome_message_get(a, t);
             *out = hex(reinterpret_cast<uint8_t *>(t), 8);
             return r;
         },
         {0x31, 0x00}, {{0x31, 0x02, 'H', 'i'}}, QUORIX_CMD_IO, "00 00 00 00 00 00 00 00"},
    };
    // clang-format on
    return cases;
}

TEST_P(Ghz24ApiTest, EachCommandSendsItsUnitAndJudgesTheReply)
{
    // One session serves the whole table, so each case also shows that the one before left the
    // transport usable.
    openSession();
    for (const CommandCase &c : commandCases()) {
        SCOPED_TRACE(c.name);
        if (c.replies.empty())
            session->base().setResponder(standardReplies);
        else
            session->base().answer(c.request[0], c.replies);
        std::string out;
        EXPECT_EQ(c.call(session->api(), &out), c.result);
        EXPECT_EQ(out, c.out);
        // Exactly one unit per command, refused or not: a NAK is not followed by a second try.
        EXPECT_EQ(session->takeRequests(), (std::vector<std::string>{hex(c.request)}));
    }
    // None of the replies above leaked to the decoder.
    session->base().setResponder(standardReplies);
    // A reply consumed by its command must not reach the decoder as well; it would appear here as
    // an error event.
    EXPECT_EQ(session->settle(), std::vector<std::string>());
}

TEST_P(Ghz24ApiTest, UnmatchedOrMissingReplyTimesOutAndGoesToTheDecoder)
{
    openSession();
    // Set after the opening, which keeps the normal waiting time; the two time-outs below then
    // cost about 300 ms each.
    CommandWaitGuard shortWait(300);

    // AA 01 13 names another command: not the reply, so unsolicited input.
    session->base().answer(QUORIX24GHZ_CMD_ROOM_CODE_SET, {ack(0x13)});
    EXPECT_EQ(quorix24ghz_api_room_code_set(session->api(), 'A', 'B'), QUORIX_CMD_TIMEOUT);
    // The frame is not lost: what no command claims goes on to the decoder, which reports it as an
    // error of type 1.
    EXPECT_EQ(session->settle(), (std::vector<std::string>{"error 1 [AA 01 13]"}));

    // A base that says nothing.
    session->base().answer(QUORIX24GHZ_CMD_BASE_STATE_GET, {});
    uint8_t state = 0xEE;
    EXPECT_EQ(quorix24ghz_api_base_state_get(session->api(), &state), QUORIX_CMD_TIMEOUT);
    // Cleared although no reply came, so a caller that ignores the result does not see an old
    // state.
    EXPECT_EQ(state, 0);

    // The transport is free again afterwards.
    session->base().setResponder(standardReplies);
    EXPECT_EQ(quorix24ghz_api_base_state_set(session->api(), QUORIX24GHZ_BASE_STATE_LOGIN), QUORIX_CMD_OK);
}

TEST_P(Ghz24ApiTest, RefusedArgumentsSendNothing)
{
    openSession();
    // 01 ^ 02 ^ 03 is 00, so 04 is a wrong check byte.
    static const quorix_remote_id kBadCheck[1] = {{{0x01, 0x02, 0x03, 0x04}}};
    // Zero ids have a matching check byte, as 0 ^ 0 ^ 0 = 0, so it is the count of six that gets
    // this list refused.
    static const quorix_remote_id kSix[6] = {};
    quorix24ghz_api *a = session->api();
    // The pair EE is refused as a room code but accepted by the fixed room command, where the
    // command table uses it to clear the setting. Mixing E with a valid letter, as in EA, is
    // refused there too.
    const std::vector<std::pair<const char *, std::function<int()>>> refusals = {
        {"state 0x20", [a] { return quorix24ghz_api_base_state_set(a, 0x20); }},
        {"state 0x01", [a] { return quorix24ghz_api_base_state_set(a, 0x01); }},
        {"room code EF", [a] { return quorix24ghz_api_room_code_set(a, 'E', 'F'); }},
        {"room code AE", [a] { return quorix24ghz_api_room_code_set(a, 'A', 'E'); }},
        {"room code EE", [a] { return quorix24ghz_api_room_code_set(a, 'E', 'E'); }},
        {"fixed room EA", [a] { return quorix24ghz_api_room_code_fixed_set(a, 'E', 'A'); }},
        {"fixed room ab", [a] { return quorix24ghz_api_room_code_fixed_set(a, 'a', 'b'); }},
        {"listen XY", [a] { return quorix24ghz_api_base_listen(a, 'X', 'Y'); }},
        {"five answers", [a] { return quorix24ghz_api_send_correct_answers(a, "ABCDE", 5, false); }},
        {"answer F", [a] { return quorix24ghz_api_send_correct_answers(a, "AF", 2, false); }},
        {"answer lower case", [a] { return quorix24ghz_api_send_correct_answers(a, "a", 1, false); }},
        {"negative answer count", [a] { return quorix24ghz_api_send_correct_answers(a, "A", -1, false); }},
        {"answers missing", [a] { return quorix24ghz_api_send_correct_answers(a, nullptr, 1, false); }},
        {"six remote ids", [a] { return quorix24ghz_api_send_remote_ids(a, kSix, 6); }},
        {"remote id check byte", [a] { return quorix24ghz_api_send_remote_ids(a, kBadCheck, 1); }},
        {"instructor check byte", [a] { return quorix24ghz_api_instructor_id_set(a, kBadCheck[0].bytes); }},
    };
    for (const auto &refusal : refusals)
        EXPECT_EQ(refusal.second(), QUORIX_CMD_INVALID_VALUE) << refusal.first;

    // Only the command sent afterwards reached the base.
    EXPECT_EQ(quorix24ghz_api_base_state_set(a, QUORIX24GHZ_BASE_STATE_IDLE), QUORIX_CMD_OK);
    // The refused calls returned without waiting for a reply; this accepted command is what proves
    // that nothing of theirs was sent earlier.
    EXPECT_EQ(session->takeRequests(), (std::vector<std::string>{"10 01 00"}));

    // A refused instructor id did not become the instructor.
    session->base().injectUnit({0x20, 0x05, 'A', 0x01, 0x02, 0x03, 0x00});
    // The vote comes from the same three id bytes as the refused instructor id and still counts as
    // a student's.
    EXPECT_EQ(session->settle(), (std::vector<std::string>{"student 01020300 key 1"}));
}

TEST_P(Ghz24ApiTest, VotesSequenceNumbersAndInstructorRouting)
{
    openSession();
    const uint8_t instructor[4] = {0x0A, 0x0B, 0x0C, 0x0D};
    // A vote unit is 20 05, the key letter, three id bytes and the sequence number. The fourth
    // byte of the id in the events is computed on the host: 01 02 03 gives 01020300.
    auto vote = [&](char key, const uint8_t id[3], uint8_t seq) {
        session->base().injectUnit({0x20, 0x05, static_cast<uint8_t>(key), id[0], id[1], id[2], seq});
    };
    const uint8_t student[3] = {0x01, 0x02, 0x03};

    // The first vote after open only sets the number; equal and +1 are in
    // order, 255 -> 0 wraps.
    vote('A', student, 7);
    vote('B', student, 7);
    vote('C', student, 9);
    vote('F', student, 10);
    vote('Z', student, 255);
    vote('E', student, 0);
    // A gap produces a loss event ahead of the vote, and the vote is still delivered: 9 after 7
    // gives "loss 9 after 7", then key 3. Letters A to E become 1 to 5, F becomes 128, and the
    // unknown Z becomes 0 instead of being dropped.
    EXPECT_EQ(session->settle(), (std::vector<std::string>{
                                     "student 01020300 key 1",
                                     "student 01020300 key 2",
                                     "loss 9 after 7",
                                     "student 01020300 key 3",
                                     "student 01020300 key 128",
                                     "loss 255 after 10",
                                     "student 01020300 key 0",
                                     "student 01020300 key 5",
                                 }));

    ASSERT_EQ(quorix24ghz_api_instructor_id_set(session->api(), instructor), QUORIX_CMD_OK);
    // Number 1 follows the 0 above and the student's 2 follows this one without a loss event: the
    // sequence is counted across all remotes, not per remote.
    vote('D', instructor, 1);
    vote('D', student, 2);
    EXPECT_EQ(session->settle(), (std::vector<std::string>{"instructor 0A0B0C0D key 4", "student 01020300 key 4"}));

    ASSERT_EQ(quorix24ghz_api_instructor_id_clear(session->api()), QUORIX_CMD_OK);
    vote('A', instructor, 3);
    // With the instructor cleared the same remote is a student again, and its number 3 continues
    // the sequence.
    EXPECT_EQ(session->settle(), (std::vector<std::string>{"student 0A0B0C0D key 1"}));

    // Events of this base carry no running number but a time.
    session->base().injectUnit({0x20, 0x05, 'A', 0x01, 0x02, 0x03, 4});
    // Waits on the log directly, since settle() would turn the event into text and drop the fields
    // checked below.
    ASSERT_TRUE(session->log().waitForCount(1));
    const QuorixEventData event = session->log().events().front();
    EXPECT_EQ(event.eventGlobalCount, 0u);
    EXPECT_GT(event.timestamp, 0);
}

TEST_P(Ghz24ApiTest, ReopenStartsTheVoteSequenceAfresh)
{
    openSession();
    session->base().injectUnit({0x20, 0x05, 'A', 0x01, 0x02, 0x03, 50});
    EXPECT_EQ(session->settle(), (std::vector<std::string>{"student 01020300 key 1"}));
    quorix24ghz_api_close(session->api());
    openSession();
    // Number 90 after 50 would be a loss in one session. After the reopening it is a first vote,
    // so the event list below holds the vote alone.
    session->base().injectUnit({0x20, 0x05, 'A', 0x01, 0x02, 0x03, 90});
    EXPECT_EQ(session->settle(), (std::vector<std::string>{"student 01020300 key 1"}));
}

TEST_P(Ghz24ApiTest, FrequencyCheck)
{
    openSession();
    // 51 reports activity on the channel and 52 ends the check; the result is sent when the end
    // frame arrives.
    const Bytes activity{0x51, 0x03, 0x00, 0x00, 0x00};
    const Bytes done{0x52, 0x01, 0x00};

    // Nothing runs: both frames pass silently.
    session->base().injectUnit(activity);
    session->base().injectUnit(done);
    // These frames are known to the decoder, so outside a check they do not even cause the error
    // an unknown frame gets.
    EXPECT_EQ(session->settle(), std::vector<std::string>());

    // Activity heard.
    ASSERT_EQ(quorix24ghz_api_base_listen(session->api(), 'A', 'B'), QUORIX_CMD_OK);
    session->base().injectUnit(activity);
    session->base().injectUnit(done);
    EXPECT_EQ(session->settle(), (std::vector<std::string>{"freq clear 0"}));

    // A new check forgets the old activity; a second end frame is ignored.
    ASSERT_EQ(quorix24ghz_api_base_listen(session->api(), 'A', 'B'), QUORIX_CMD_OK);
    session->base().injectUnit(done);
    session->base().injectUnit(done);
    // Two end frames but one result: the first ends the check and the second finds none running.
    // The activity of the previous check would have made this a 0.
    EXPECT_EQ(session->settle(), (std::vector<std::string>{"freq clear 1"}));

    // A refused check does not listen.
    session->base().answer(QUORIX24GHZ_CMD_BASE_LISTEN, {nak(QUORIX24GHZ_CMD_BASE_LISTEN)});
    EXPECT_EQ(quorix24ghz_api_base_listen(session->api(), 'A', 'B'), QUORIX_CMD_NAK);
    session->base().injectUnit(done);
    // The NAK means no check was started, so the end frame has nothing to report.
    EXPECT_EQ(session->settle(), std::vector<std::string>());
}

TEST_P(Ghz24ApiTest, UnpluggedBaseReportsDisconnectionAndCommandsFail)
{
    openSession();
    if (GetParam() == Wire::Serial)
        session->pty().hangUp();
    else
        session->hid().state().unplug();
    // The loss is noticed by the driver on its own; the test sends no command to provoke it.
    ASSERT_TRUE(session->log().waitForCount(1));
    EXPECT_EQ(lines(session->log()), (std::vector<std::string>{"disconnected"}));
    EXPECT_FALSE(quorix24ghz_api_is_connected(session->api()));
    // The object was not closed by the caller, and the command fails with the I/O result instead
    // of waiting for a reply.
    EXPECT_EQ(quorix24ghz_api_base_state_set(session->api(), QUORIX24GHZ_BASE_STATE_LOGIN), QUORIX_CMD_IO);
    quorix24ghz_api_close(session->api());
    // Closing after the loss must not report the disconnection a second time.
    EXPECT_EQ(lines(session->log()), (std::vector<std::string>{"disconnected"}));
}

INSTANTIATE_TEST_SUITE_P(BothTransports, Ghz24ApiTest, ::testing::Values(Wire::Serial, Wire::Hid), wireName);

// ---- Serial frame assembly --------------------------------------------------

struct StreamCase
{
    const char *name;
    std::vector<Bytes> chunks; // each written once the driver has read the one before
    std::vector<std::string> events;
};

// Joins pieces into one write, for cases where several frames should arrive together.
Bytes concat(std::initializer_list<Bytes> chunks)
{
    Bytes out;
    for (const Bytes &chunk : chunks)
        out.insert(out.end(), chunk.begin(), chunk.end());
    return out;
}

const std::vector<StreamCase> &streamCases()
{
    // A unit of length 63 never fits: 64 bytes are kept, the next byte
    // overflows the frame.
    static const Bytes longFrameHead = [] {
        // Start byte, command, length 3F and 62 data bytes. Without the start byte these are 64
        // unit bytes, while a length of 63 asks for 65; the next byte is one too many.
        Bytes b{0x02, 0x30, 0x3F};
        b.insert(b.end(), 62, 0x11);
        return b;
    }();
    // The 64 bytes kept at the overflow, which the error event must carry without the start byte
    // and without the byte that did not fit.
    static const std::string longFrameBytes = [] {
        Bytes unit{0x30, 0x3F};
        unit.insert(unit.end(), 62, 0x11);
        return hex(unit);
    }();
    // The largest unit the serial side accepts: length 3E is 62, plus command and length makes 64.
    // It is delivered whole and then reported as type 1 because no command waits for it.
    static const Bytes longestUnit = [] {
        Bytes unit{0x30, 0x3E};
        unit.insert(unit.end(), 62, 0x22);
        return unit;
    }();
    static const Bytes vote{0x02, 0x20, 0x05, 0x41, 0x01, 0x02, 0x03, 0x07, 0x0A};
    // The byte that breaks a frame decides what follows. A 55 in place of the end byte is dropped,
    // but an 02 there starts the next frame, so the vote after it is not lost. The overflow cases
    // do the same: the 02 of the vote starts a frame, the 00 is thrown away.
    static const std::vector<StreamCase> cases = {
        {"one vote", {vote}, {"student 01020300 key 1"}},
        {"vote split in three reads",
         {{0x02, 0x20, 0x05}, {0x41, 0x01, 0x02}, {0x03, 0x07, 0x0A}},
         {"student 01020300 key 1"}},
        {"split after the start byte",
         {{0x02}, {0x20, 0x05, 0x41, 0x01, 0x02, 0x03, 0x07, 0x0A}},
         {"student 01020300 key 1"}},
        {"noise before a frame is skipped",
         {{0xFF, 0x00, 0x0A, 0x41, 0x02, 0x20, 0x05, 0x42, 0x04, 0x05, 0x06, 0x09, 0x0A}},
         {"student 04050607 key 2"}},
        {"two frames in one read",
         {concat({vote, {0x02, 0x20, 0x05, 0x43, 0x01, 0x02, 0x03, 0x08, 0x0A}})},
         {"student 01020300 key 1", "student 01020300 key 3"}},
        {"missing end byte", {{0x02, 0x10, 0x01, 0x00, 0x55}}, {"error 6 [10 01 00]"}},
        {"start byte in place of the end byte begins the next frame",
         {{0x02, 0x10, 0x01, 0x00, 0x02, 0x20, 0x05, 0x43, 0x01, 0x02, 0x03, 0x07, 0x0A}},
         {"error 6 [10 01 00]", "student 01020300 key 3"}},
        {"overflow, and the start byte then begins the next frame",
         {concat({longFrameHead, vote})},
         {"error 5 [" + longFrameBytes + "]", "student 01020300 key 1"}},
        {"overflow split across reads",
         {longFrameHead, {0x00}, vote},
         {"error 5 [" + longFrameBytes + "]", "student 01020300 key 1"}},
        {"longest frame fits", {frame(longestUnit)}, {"error 1 [" + hex(longestUnit) + "]"}},
        {"unknown frame", {{0x02, 0x7F, 0x01, 0x00, 0x0A}}, {"error 1 [7F 01 00]"}},
        {"empty frame", {{0x02, 0x33, 0x00, 0x0A}}, {"error 1 [33 00]"}},
        {"vote of the wrong length",
         {{0x02, 0x20, 0x04, 0x41, 0x01, 0x02, 0x03, 0x0A}},
         {"error 1 [20 04 41 01 02 03]"}},
        {"acknowledgement nobody waits for", {{0x02, 0xAA, 0x01, 0x12, 0x0A}}, {"error 1 [AA 01 12]"}},
    };
    return cases;
}

TEST(Ghz24SerialFramingTest, ByteStreamsBecomeEvents)
{
    for (const StreamCase &c : streamCases()) {
        SCOPED_TRACE(c.name);
        // A new base and a new opening for each case, so no half-read frame or vote number reaches
        // the next one.
        Session session(Wire::Serial);
        ASSERT_TRUE(session.pty().ready());
        ASSERT_EQ(session.open(), QUORIX_CMD_OK);
        for (const Bytes &chunk : c.chunks) {
            session.pty().writeRaw(chunk);
            // Without this wait two chunks could be read together and the splits in the table
            // would not be tested.
            ASSERT_TRUE(session.pty().waitDrained());
        }
        EXPECT_EQ(session.settle(), c.events);
    }
}

TEST(Ghz24SerialFramingTest, StalledFrameTimesOutAndTheStreamResynchronises)
{
    // Process-wide, so the session lives in an inner block and is gone before the default is
    // restored at the end.
    quorix_transport_set_frame_timeout_ms(200);
    {
        Session session(Wire::Serial);
        ASSERT_TRUE(session.pty().ready());
        ASSERT_EQ(session.open(), QUORIX_CMD_OK);
        // The length byte promises two data bytes that do not follow, so the frame can end only
        // through the time limit.
        session.pty().writeRaw({0x02, 0x12, 0x02});
        ASSERT_TRUE(session.log().waitForCount(1));
        // The event carries what had arrived, again without the start byte.
        EXPECT_EQ(lines(session.log()), (std::vector<std::string>{"error 4 [12 02]"}));
        session.log().clear();
        // The late 41 would have been data of the abandoned frame. It is skipped now as noise and
        // the 02 after it starts a normal vote.
        session.pty().writeRaw({0x41, 0x02, 0x20, 0x05, 0x41, 0x01, 0x02, 0x03, 0x07, 0x0A});
        EXPECT_EQ(session.settle(), (std::vector<std::string>{"student 01020300 key 1"}));
    }
    quorix_transport_set_frame_timeout_ms(QUORIX_SERIAL_FRAME_TIMEOUT_MS);
}

TEST(Ghz24SerialFramingTest, FramingErrorsNeedAForwarder)
{
    // A transport opened without forwarder drops frame errors but still hands
    // good frames to its data callback.
    PtyBase pty;
    // The pty is declared first and so destroyed last, after the transport has been closed.
    ASSERT_TRUE(pty.ready());
    QuorixTransport *serial = quorix24ghz_serial_create();
    // The callback runs while the test is waiting and reading the list, so both go through the
    // mutex.
    struct Units
    {
        std::mutex mutex;
        std::vector<std::string> seen;
    } units;
    // Captures nothing, which lets it convert to the plain function pointer the transport takes;
    // its state comes in through the user pointer.
    auto onData = [](void *user, const uint8_t *unit, size_t len) {
        auto *u = static_cast<Units *>(user);
        std::lock_guard<std::mutex> guard(u->mutex);
        u->seen.push_back(hex(unit, len));
    };
    ASSERT_TRUE(
        quorix24ghz_serial_open(serial, pty.widePath().c_str(), onData, &units, nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(quorix24ghz_serial_is_connected(serial));
    // The first frame has 55 where its end byte belongs, the second is correct. As they are read
    // in order, the broken one has been dealt with by the time the good one shows up.
    pty.writeRaw({0x02, 0x10, 0x01, 0x00, 0x55, 0x02, 0x7E, 0x00, 0x0A});
    ASSERT_TRUE(waitUntil([&] {
        std::lock_guard<std::mutex> guard(units.mutex);
        return !units.seen.empty();
    }));
    {
        std::lock_guard<std::mutex> guard(units.mutex);
        EXPECT_EQ(units.seen, (std::vector<std::string>{"7E 00"}));
    }
    // The HID family's functions refuse a serial transport.
    EXPECT_FALSE(quorix24ghz_hid_is_connected(serial));
    const uint8_t request[] = {0x11, 0x00};
    // The request is valid, so the result is due to the kind of the transport alone. At this level
    // a mismatch has its own result, unlike NOT_OPEN from the command object.
    EXPECT_EQ(quorix24ghz_hid_send_msg(serial, request, sizeof request, 0, nullptr, nullptr, 0), QUORIX_CMD_WRONG_KIND);
    quorix24ghz_serial_close(serial);
    EXPECT_FALSE(quorix24ghz_serial_is_connected(serial));
    quorix24ghz_serial_destroy(serial);
}

// ---- HID input reports --------------------------------------------------------

TEST(Ghz24HidReportTest, ReportsWithoutAFrameAreMalformed)
{
    Session session(Wire::Hid);
    ASSERT_EQ(session.open(), QUORIX_CMD_OK);
    // Takes its argument by value and pads it with zeros to a full report, so the cases list just
    // the bytes that matter.
    auto report = [](Bytes head) {
        head.resize(QUORIX24GHZ_HID_REPORT_SIZE, 0);
        return head;
    };
    // In the second case the length 5 puts the end byte at index 8, where 0B stands. In the third,
    // 61 data bytes with start, command, length and end would need 65 bytes, one more than a
    // report has.
    const std::vector<std::pair<const char *, Bytes>> malformed = {
        {"no start byte", report({0x20, 0x05, 0x41, 0x01, 0x02, 0x03, 0x07, 0x0A})},
        {"no end byte", report({0x02, 0x20, 0x05, 0x41, 0x01, 0x02, 0x03, 0x07, 0x0B})},
        {"length above 60", report({0x02, 0x30, 61})},
    };
    for (const auto &c : malformed) {
        SCOPED_TRACE(c.first);
        session.hid().state().push(c.second);
        // The event carries the whole report with its padding, while the serial side reports the
        // collected unit. The sentinel then decodes normally, so a bad report does not affect the
        // next one.
        EXPECT_EQ(session.settle(), (std::vector<std::string>{"error 6 [" + hex(c.second) + "]"}));
    }
    // A frame followed by stray bytes in the rest of the report decodes.
    Bytes withTail = report({0x02, 0x20, 0x05, 0x42, 0x01, 0x02, 0x03, 0x07, 0x0A, 0x99, 0x98});
    // A start byte in the last position must not begin a frame that runs on into the next report;
    // the sentinel pushed by settle() would be swallowed if it did.
    withTail[63] = 0x02;
    session.hid().state().push(withTail);
    EXPECT_EQ(session.settle(), (std::vector<std::string>{"student 01020300 key 2"}));
}

// ---- Enumeration --------------------------------------------------------------

class Ghz24FakeSerialDiscovery : public ISerialPortDiscovery
{
public:
    std::vector<std::string> serialPorts(uint16_t vendorId, uint16_t productId) override
    {
        // Answers for the serial product id alone, so the enumeration must ask with exactly this
        // pair. The second path is longer than the descriptor can hold.
        if (vendorId == QUORIX24GHZ_USB_VENDOR_ID && productId == QUORIX24GHZ_SERIAL_USB_PRODUCT_ID)
            return {"/dev/ttyACM7", std::string(300, 'p')};
        return {};
    }
};

TEST(Ghz24EnumerateTest, SerialPortsThenHidDevices)
{
    Ghz24FakeSerialDiscovery discovery;
    // Points at a local object, so it has to be reset below before the test returns.
    ISerialPortDiscovery::setInstance(&discovery);
    FakeHidProvider provider;
    // Same vendor but another product id; it must not appear in the list.
    provider.add("hid-first-generation", QUORIX24GHZ_USB_VENDOR_ID, 0x0150);
    provider.add("hid-a", QUORIX24GHZ_USB_VENDOR_ID, QUORIX24GHZ_HID_USB_PRODUCT_ID);
    provider.add("hid-b", QUORIX24GHZ_USB_VENDOR_ID, QUORIX24GHZ_HID_USB_PRODUCT_ID);

    QuorixStationInfo *list = quorix24ghz_api_enumerate();
    std::vector<std::string> nodes;
    for (QuorixStationInfo *node = list; node; node = node->next) {
        EXPECT_EQ(node->kind.reserved, 1);
        EXPECT_EQ(node->descriptor.reserved, 1);
        EXPECT_EQ(node->kind.kind, node->descriptor.kind);
        if (node->descriptor.kind == QUORIX_STATION_KIND_24GHZ_SERIAL) {
            const std::wstring path(node->descriptor.wpath);
            // Shows the full length but at most twelve characters, which keeps the line for the
            // long path readable.
            nodes.push_back("serial " + std::to_string(path.size()) + " "
                            + std::string(path.begin(), path.begin() + std::min<size_t>(path.size(), 12)));
        } else {
            nodes.push_back("hid " + std::to_string(node->descriptor.kind) + " " + node->descriptor.path);
        }
    }
    // The list belongs to the caller. The texts above are copies, so they can still be compared
    // after it is freed.
    quorix_station_enumerate_free(list);
    ISerialPortDiscovery::setInstance(nullptr);

    // Serial ports come before HID devices, each group in the order it was found. The
    // 300-character path is cut to 255 instead of being left out.
    EXPECT_EQ(nodes, (std::vector<std::string>{"serial 12 /dev/ttyACM7", "serial 255 pppppppppppp", "hid 2 hid-a",
                                               "hid 2 hid-b"}));
}

} // namespace ghz24test
