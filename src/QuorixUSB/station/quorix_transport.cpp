/*
 * Carries commands to a base station over HID or a serial port while a reader thread takes in what
 * the device sends. Opening stores the callbacks and then starts the reader, which cuts the input
 * into units and offers each one first to the command slot, then to the data callback. Sender and
 * reader share that slot under the transport's recursive lock and meet at an event whose flag
 * stays set until it is reset. Closing tells the reader to stop and normally joins it before the
 * device is released, then wakes a sender that is still waiting.
 */
#include "QuorixUSB/station/quorix_transport.h"

#include "util/qxlog.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

// ---------------------------------------------------------------------------
// Event objects
// ---------------------------------------------------------------------------

void quorix_event_create(quorix_event_t *event)
{
    std::lock_guard<std::mutex> guard(event->mutex);
    event->flag = false;
}

void quorix_event_destroy(quorix_event_t *event)
{
    // The mutex and condition are released with the object that holds them.
    quorix_event_reset(event);
}

// The flag is left as it was, so a signal that came before the wait is still seen, and whoever
// reuses the event must reset it first.
bool quorix_event_wait(quorix_event_t *event, uint32_t milliseconds)
{
    std::unique_lock<std::mutex> lock(event->mutex);
    if (milliseconds == QUORIX_EVENT_WAIT_FOREVER) {
        // The predicate is tested before sleeping and after every wake-up, so neither an early
        // signal nor a spurious wake-up gives a wrong answer.
        event->condition.wait(lock, [event] { return event->flag; });
        return true;
    }
    if (milliseconds == 0)
        return event->flag;
    // A fixed deadline on the steady clock keeps spurious wake-ups from stretching the wait, and
    // changes of the wall clock do not affect it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    return event->condition.wait_until(lock, deadline, [event] { return event->flag; });
}

void quorix_event_signal(quorix_event_t *event)
{
    std::lock_guard<std::mutex> guard(event->mutex);
    event->flag = true;
    // Wakes one waiter, which is enough here because the command slot admits a single waiting
    // sender.
    event->condition.notify_one();
}

void quorix_event_reset(quorix_event_t *event)
{
    std::lock_guard<std::mutex> guard(event->mutex);
    event->flag = false;
}

// ---------------------------------------------------------------------------
// Timing
// ---------------------------------------------------------------------------

namespace {
// Atomic because reader and sender threads load these values without a lock while another thread
// may set them. A new value counts from the next load; a wait already begun keeps its old length.
std::atomic<uint32_t> g_quorixCommandWaitMs{QUORIX_COMMAND_WAIT_MS};
std::atomic<uint32_t> g_quorixGen1PacingMs{QUORIX_GEN1_PACING_MS};
std::atomic<uint32_t> g_quorixFrameTimeoutMs{QUORIX_SERIAL_FRAME_TIMEOUT_MS};
std::atomic<uint32_t> g_quorixReadWaitMs{QUORIX_READ_TIMEOUT_MS};
} // namespace

uint32_t quorix_transport_read_wait_ms()
{
    return g_quorixReadWaitMs;
}
void quorix_transport_set_read_wait_ms(uint32_t ms)
{
    g_quorixReadWaitMs = ms;
}

// The sending function does not apply this value itself: it waits for the time its caller passes,
// so a caller that wants this wait has to hand it over.
uint32_t quorix_transport_command_wait_ms()
{
    return g_quorixCommandWaitMs;
}
void quorix_transport_set_command_wait_ms(uint32_t ms)
{
    g_quorixCommandWaitMs = ms;
}
uint32_t quorix_transport_gen1_pacing_ms()
{
    return g_quorixGen1PacingMs;
}
void quorix_transport_set_gen1_pacing_ms(uint32_t ms)
{
    g_quorixGen1PacingMs = ms;
}
uint32_t quorix_transport_frame_timeout_ms()
{
    return g_quorixFrameTimeoutMs;
}
void quorix_transport_set_frame_timeout_ms(uint32_t ms)
{
    g_quorixFrameTimeoutMs = ms;
}

// ---------------------------------------------------------------------------
// Transport object
// ---------------------------------------------------------------------------

namespace {

constexpr uint8_t kFrameStart = 0x02;
constexpr uint8_t kFrameEnd = 0x0A;
constexpr uint8_t kFrameAck = 0xAA;
constexpr uint8_t kFrameNak = 0xBB;
// The report id plus 64 bytes of content.
constexpr size_t kHidOutputReportBytes = 65;
// The largest payload whose end byte still fits a 64-byte input report: start, command and length
// take bytes 0 to 2, sixty payload bytes take 3 to 62, and the end byte is at 63.
constexpr size_t kHidFrameMaxPayload = 60;
// Command, length byte and payload together, without the start and end bytes, so the longest
// serial payload is 62 bytes.
constexpr size_t kSerialFrameUnitMax = 64;
constexpr size_t kSerialReadChunk = 500;
constexpr size_t kSerialPathMaxBytes = 512;

struct TransportFamilyLimits
{
    size_t minRequest;
    size_t maxRequest;
};

// Indexed by the family's enum value, so the entries must stay in the order 0, 1, 2. The middle
// limit is lower because the 65-byte report also has to hold the id, the start byte and the end
// byte: 65 - 3 = 62.
constexpr TransportFamilyLimits kTransportLimits[] = {
    {2, 64}, // first-generation HID
    {2, 62}, // 2.4 GHz HID
    {2, 64}, // 2.4 GHz serial
};

} // namespace

struct QuorixTransport
{
    // Set at creation and not changed by opening or closing; it selects the framing, the match
    // rule and the way the device is closed.
    QuorixTransportFamily family = QUORIX_TRANSPORT_GEN1_HID;

    // These three flags cross threads without the lock. A lost transport still counts as open, so
    // it must still be closed to join its reader and free the device.
    std::atomic<bool> open{false};
    std::atomic<bool> stop{false};
    std::atomic<bool> lost{false};
    // Written once at the close, so that the serial reader leaves its wait at
    // once instead of at the end of it: the close is the class's end, on the
    // GUI thread.
    int wakeFd = -1;

    quorix_transport_data_callback dataCallback = nullptr;
    void *dataUser = nullptr;
    quorix_transport_lost_callback lostCallback = nullptr;
    void *lostUser = nullptr;
    quorix_event_forwarder forwarder = nullptr;
    QuorixStationHandle_ *handle = nullptr;

    // The command slot, guarded by `lock`.
    bool outstanding = false;
    // The result handed to an awakened sender: the reader stores OK with a reply, the close stores
    // a time-out.
    quorix_cmd_result status = QUORIX_CMD_OK;
    uint32_t waitMs = 0;
    uint8_t request[QUORIX_REPORT_BYTES] = {};
    size_t requestLength = 0;
    // The sender's own buffers, not copies. They are valid while the command is outstanding, which
    // is why the slot is cleared before the sending function returns.
    uint8_t *reply = nullptr;
    size_t *replyLength = nullptr;
    size_t replyCapacity = 0;

    // Guards the slot. The event has a mutex of its own, so a sender can sleep on it without
    // holding this lock, which the reader needs to deliver the reply.
    std::recursive_mutex lock;
    quorix_event_t event;
    std::thread reader;

    // HID families.
    std::unique_ptr<QuorixHidInputQueue> hid;

    // Serial family.
    int fd = -1;
    termios savedSettings{};
    // Assembly state of the serial reader. The count covers the command, the length byte and the
    // payload; start and end bytes are not stored.
    bool inFrame = false;
    uint8_t frameCount = 0;
    uint8_t frame[kSerialFrameUnitMax] = {};
    std::chrono::steady_clock::time_point frameStart;
};

namespace {

// Forgets the command and its pointers into the sender's memory. After the transport is in use,
// call it with the lock held, since the reader tests and fills the same fields.
void clearSlot(QuorixTransport *t)
{
    t->outstanding = false;
    t->status = QUORIX_CMD_OK;
    t->waitMs = 0;
    std::memset(t->request, 0, sizeof t->request);
    t->requestLength = 0;
    t->reply = nullptr;
    t->replyLength = nullptr;
    t->replyCapacity = 0;
}

// Builds an error event from the rejected bytes and passes it on from the reader thread. Data
// beyond the event's capacity is cut off and the stored length is the cut one. Without a forwarder
// the error is dropped.
void forwardFramingError(QuorixTransport *t, int32_t errorType, const uint8_t *data, size_t length)
{
    if (!t->forwarder)
        return;
    QuorixEventData event;
    std::memset(&event, 0, sizeof event);
    event.event_type = QUORIX_EVENT_TYPE_ERROR;
    event.timestamp = quorix_time_ms_get();
    event.eventGlobalCount = 0;
    event.data.error.error_type = errorType;
    const size_t count = length < QUORIX_EVENT_ERROR_DATA_BYTES ? length : QUORIX_EVENT_ERROR_DATA_BYTES;
    std::memcpy(event.data.error.error_data, data, count);
    event.data.error.error_data_len = static_cast<uint32_t>(count);
    t->forwarder(t->handle, &event);
}

// Decides whether a unit answers the request in the slot; the caller holds the lock. The
// first-generation base is matched on two bytes, the 2.4 GHz base on the command byte or on an
// acknowledgement that names it.
bool replyMatches(const QuorixTransport *t, const uint8_t *unit, size_t length)
{
    if (t->family == QUORIX_TRANSPORT_GEN1_HID)
        return length >= 2 && unit[0] == t->request[0] && unit[1] == t->request[1];
    // The 2.4 GHz base: same command byte, or an ACK/NAK naming the request's
    // command.
    if (length < 2)
        return false;
    if (unit[0] == t->request[0])
        return true;
    // Byte 1 is the payload length and byte 2 the first payload byte. For a request with command
    // 0x10, the unit AA 01 10 matches, while AA 01 11 belongs to another command and AA 00 names
    // none.
    return (unit[0] == kFrameAck || unit[0] == kFrameNak) && unit[1] >= 1 && length >= 3 && unit[2] == t->request[0];
}

// Completes the outstanding command with `unit` when it matches; false when
// the unit is unsolicited and goes to the decoder.
bool completeCommand(QuorixTransport *t, const uint8_t *unit, size_t length)
{
    std::lock_guard<std::recursive_mutex> guard(t->lock);
    if (!t->outstanding || !replyMatches(t, unit, length))
        return false;
    if (t->reply) {
        // A reply longer than the sender's buffer is cut, and the length reported is the number of
        // bytes copied, not the length received.
        const size_t count = length < t->replyCapacity ? length : t->replyCapacity;
        std::memcpy(t->reply, unit, count);
        if (t->replyLength)
            *t->replyLength = count;
    }
    t->status = QUORIX_CMD_OK;
    // For an awaited command the slot stays outstanding after the signal; the sender frees it once
    // it has woken and read the status, so no new command can take the slot in between.
    if (t->reply && t->waitMs != 0)
        quorix_event_signal(&t->event);
    else
        t->outstanding = false;
    return true;
}

// The data callback runs after the lock has been released. It runs on the reader thread, so a
// command sent from it with a wait would block the very thread that has to deliver the reply. The
// unit points into the reader's buffer, which later input overwrites.
void handleInputUnit(QuorixTransport *t, const uint8_t *unit, size_t length)
{
    if (completeCommand(t, unit, length))
        return;
    if (t->dataCallback)
        t->dataCallback(t->dataUser, unit, length);
}

void markLost(QuorixTransport *t)
{
    // Set before the callback runs, so the callback already sees the transport as not connected.
    // Both reader loops return right after this call, which limits the notice to one per opening.
    t->lost = true;
    qCDebug(qxCategory) << "base station transport lost";
    if (t->lostCallback)
        t->lostCallback(t->lostUser);
}

// ---- HID reader ---------------------------------------------------------------

// `report` is always the full 64 bytes (a short read is padded with zeros).
void handleHidReport(QuorixTransport *t, uint8_t *report)
{
    if (t->family == QUORIX_TRANSPORT_GEN1_HID) {
        handleInputUnit(t, report, QUORIX_REPORT_BYTES);
        return;
    }
    // The length is checked before it is used as an index: at 60 the end byte is report[63], the
    // last one. The report 02 10 01 55 0A passes, since its length 1 puts the end byte at index 4.
    const bool holdsFrame =
        report[0] == kFrameStart && report[2] <= kHidFrameMaxPayload && report[3 + report[2]] == kFrameEnd;
    if (!holdsFrame) {
        forwardFramingError(t, QUORIX_EVENT_DATA_ERROR_PKT_FRAMING_MALFORMED, report, QUORIX_REPORT_BYTES);
        return;
    }
    // Drops the start byte and passes command, length and payload. With a length byte of 1 that is
    // 3 bytes; the end byte and the padding stay behind.
    handleInputUnit(t, report + 1, static_cast<size_t>(report[2]) + 2);
}

void hidReaderLoop(QuorixTransport *t)
{
    uint8_t report[QUORIX_REPORT_BYTES];
    while (!t->stop) {
        // Cleared before each read so that a short report is followed by zeros and not by the
        // remains of the previous one.
        std::memset(report, 0, sizeof report);
        const int count = t->hid->read(report, sizeof report, static_cast<int>(quorix_transport_read_wait_ms()));
        if (count < 0) {
            markLost(t);
            return;
        }
        // Nothing came within the wait; going round again is what lets the loop notice the stop
        // flag.
        if (count == 0)
            continue;
        handleHidReport(t, report);
    }
}

// ---- Serial reader ------------------------------------------------------------

void endSerialFrame(QuorixTransport *t, uint8_t byte)
{
    // Drops the broken frame, but the byte that broke it may be the start of the next one. Taking
    // a 0x02 as a new start keeps that next frame from being lost.
    t->inFrame = false;
    t->frameCount = 0;
    if (byte == kFrameStart) {
        t->inFrame = true;
        t->frameStart = std::chrono::steady_clock::now();
    }
}

// Consumes one byte of the stream; bytes outside a frame are ignored until a start byte. For 02 10
// 01 55 0A the unit 10 01 55 is stored, its length is 1 + 2 = 3, and the 0A arriving at count 3
// completes it. The end is found by counting, so a payload may itself contain 0x02 or 0x0A.
void handleSerialByte(QuorixTransport *t, uint8_t byte)
{
    if (!t->inFrame) {
        if (byte == kFrameStart) {
            t->inFrame = true;
            t->frameCount = 0;
            t->frameStart = std::chrono::steady_clock::now();
        }
        return;
    }
    if (t->frameCount < 2) {
        t->frame[t->frameCount++] = byte;
        return;
    }
    // The length byte can be trusted as an index here only after two bytes are in, which the
    // branch above ensures. The sum is at least 2, so a frame without payload expects its end byte
    // next.
    const size_t unitLength = static_cast<size_t>(t->frame[1]) + 2;
    if (t->frameCount == unitLength) {
        if (byte == kFrameEnd) {
            // The assembly state is reset before the unit is handed out, so the next byte starts
            // from a clean state whatever the callbacks do.
            t->inFrame = false;
            t->frameCount = 0;
            handleInputUnit(t, t->frame, unitLength);
            return;
        }
        forwardFramingError(t, QUORIX_EVENT_DATA_ERROR_PKT_FRAMING_MALFORMED, t->frame, t->frameCount);
        endSerialFrame(t, byte);
        return;
    }
    // A length byte of 62 gives a unit of 64, which the test above catches when the buffer is
    // exactly full. From 63 on the unit cannot fit, and the byte after the 64th is reported as an
    // overflow.
    if (t->frameCount < kSerialFrameUnitMax) {
        t->frame[t->frameCount++] = byte;
        return;
    }
    forwardFramingError(t, QUORIX_EVENT_DATA_ERROR_PKT_FRAMING_OVERFLOW, t->frame, t->frameCount);
    endSerialFrame(t, byte);
}

void checkSerialFrameTimeout(QuorixTransport *t)
{
    if (!t->inFrame)
        return;
    // Measured from the start byte and not renewed by later bytes, so the limit applies to the
    // whole frame. The check follows a poll, so with a limit of 2000 ms and a wait of 100 ms a
    // stalled frame is dropped roughly 2000 to 2100 ms after its start.
    const auto open = std::chrono::steady_clock::now() - t->frameStart;
    if (open <= std::chrono::milliseconds(quorix_transport_frame_timeout_ms()))
        return;
    forwardFramingError(t, QUORIX_EVENT_DATA_ERROR_PKT_FRAMING_TIMEOUT, t->frame, t->frameCount);
    t->inFrame = false;
    t->frameCount = 0;
}

void serialReaderLoop(QuorixTransport *t)
{
    uint8_t buffer[kSerialReadChunk];
    while (!t->stop) {
        pollfd waitFor[2] = {{t->fd, POLLIN, 0}, {t->wakeFd, POLLIN, 0}};
        // The wake descriptor is polled only if it was created. Without it the loop still ends,
        // but a stop is noticed only when the current wait is over.
        const int ready = ::poll(waitFor, t->wakeFd >= 0 ? 2 : 1, static_cast<int>(quorix_transport_read_wait_ms()));
        if (ready > 0 && waitFor[0].revents) {
            const ssize_t count = ::read(t->fd, buffer, sizeof buffer);
            // After poll has reported the port, a read of zero bytes is taken as a hang-up. The
            // three excepted errors are passing conditions: the count is then negative, the byte
            // loop does nothing and the port is polled again.
            if (count == 0 || (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                markLost(t);
                return;
            }
            for (ssize_t i = 0; i < count; ++i)
                handleSerialByte(t, buffer[i]);
        } else if (ready < 0 && errno != EINTR) {
            markLost(t);
            return;
        }
        // Tested after the port, so bytes read in the same round are still processed before the
        // reader leaves.
        if (ready > 0 && waitFor[1].revents)
            return;
        checkSerialFrameTimeout(t);
    }
}

// ---- Writing --------------------------------------------------------------------

bool writeHidRequest(QuorixTransport *t, const uint8_t *request, size_t length)
{
    // The whole report is zeroed first, since the device gets all 65 bytes however short the
    // request is.
    uint8_t report[kHidOutputReportBytes] = {};
    report[0] = 0; // report id
    if (t->family == QUORIX_TRANSPORT_GEN1_HID) {
        std::memcpy(report + 1, request, length);
    } else {
        report[1] = kFrameStart;
        std::memcpy(report + 2, request, length);
        report[2 + length] = kFrameEnd;
    }
    return t->hid && t->hid->write(report, sizeof report) >= 0;
}

bool writeSerialRequest(QuorixTransport *t, const uint8_t *request, size_t length)
{
    // Room for the longest request of 64 bytes plus its start and end bytes; the length must have
    // been checked by the caller.
    uint8_t frame[kSerialFrameUnitMax + 2];
    frame[0] = kFrameStart;
    std::memcpy(frame + 1, request, length);
    frame[length + 1] = kFrameEnd;
    const size_t total = length + 2;
    size_t written = 0;
    // A non-blocking port may accept part of the frame, so the rest is sent from where the last
    // write stopped. If no room appears within one read wait, the write fails, possibly with part
    // of the frame already sent.
    while (written < total) {
        if (!t->open || t->fd < 0)
            return false;
        const ssize_t count = ::write(t->fd, frame + written, total - written);
        if (count > 0) {
            written += static_cast<size_t>(count);
            continue;
        }
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            // The port's output buffer is full: wait for room, as long as one read.
            pollfd waitFor{t->fd, POLLOUT, 0};
            if (::poll(&waitFor, 1, static_cast<int>(quorix_transport_read_wait_ms())) > 0)
                continue;
        }
        return false;
    }
    return true;
}

// ---- Wide path ------------------------------------------------------------------

// UTF-8 of a path held as 32-bit wide characters, independent of the locale.
bool widePathToUtf8(const wchar_t *path, std::string *out)
{
    out->clear();
    for (const wchar_t *p = path; *p; ++p) {
        const uint32_t c = static_cast<uint32_t>(*p);
        if (c < 0x80) {
            out->push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out->push_back(static_cast<char>(0xC0 | (c >> 6)));
            out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out->push_back(static_cast<char>(0xE0 | (c >> 12)));
            out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x110000) {
            out->push_back(static_cast<char>(0xF0 | (c >> 18)));
            out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            return false;
        }
        if (out->size() >= kSerialPathMaxBytes)
            return false;
    }
    return true;
}

void storeCallbacks(QuorixTransport *t, quorix_transport_data_callback dataCallback, void *dataUser,
                    quorix_transport_lost_callback lostCallback, void *lostUser, quorix_event_forwarder forwarder,
                    QuorixStationHandle_ *handle)
{
    // Must run before the reader thread starts, because the reader uses these fields without a
    // lock. Resetting both flags lets a transport that was closed or lost be opened again.
    t->stop = false;
    t->lost = false;
    t->dataCallback = dataCallback;
    t->dataUser = dataUser;
    t->lostCallback = lostCallback;
    t->lostUser = lostUser;
    t->forwarder = forwarder;
    t->handle = handle;
}

// Serial open: save the settings, apply 115200 8N1 raw, DTR up,
// RTS down.
bool configureSerialPort(QuorixTransport *t)
{
    // Also fails for a path that is not a terminal, which rejects such a file before anything is
    // changed. The saved settings are put back at the close.
    if (::tcgetattr(t->fd, &t->savedSettings) != 0)
        return false;
    termios settings;
    std::memset(&settings, 0, sizeof settings);
    settings.c_cflag = CREAD | CLOCAL | CS8;
    settings.c_cflag &= ~(PARENB | CSTOPB | CRTSCTS);
    settings.c_iflag &= ~(IXON | IXOFF | IXANY);
    cfsetispeed(&settings, B115200);
    cfsetospeed(&settings, B115200);
    cfmakeraw(&settings);
    // Clears the minimum count and the timer as well, so a read does not wait for a set number of
    // bytes; the waiting is done by poll.
    std::memset(settings.c_cc, 0, sizeof settings.c_cc);
    ::tcflush(t->fd, TCIFLUSH);
    if (::tcsetattr(t->fd, TCSANOW, &settings) != 0)
        return false;
    // Modem lines: a pty has none, which is no reason to refuse the port.
    int dtr = TIOCM_DTR;
    int rts = TIOCM_RTS;
    (void)::ioctl(t->fd, TIOCMBIS, &dtr);
    (void)::ioctl(t->fd, TIOCMBIC, &rts);
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Life cycle
// ---------------------------------------------------------------------------

QuorixTransport *quorix_transport_create(QuorixTransportFamily family)
{
    // The family later indexes the table of limits, so a value outside it is refused here.
    if (family < QUORIX_TRANSPORT_GEN1_HID || family > QUORIX_TRANSPORT_24GHZ_SERIAL)
        return nullptr;
    auto *t = new (std::nothrow) QuorixTransport;
    if (!t)
        return nullptr;
    t->family = family;
    quorix_event_create(&t->event);
    clearSlot(t);
    return t;
}

void quorix_transport_destroy(QuorixTransport *transport)
{
    if (!transport)
        return;
    // A reader that ended because the device was lost is still joinable, and destroying a joinable
    // std::thread ends the program. Open remains set after a loss, so this close joins it too.
    if (transport->open)
        quorix_transport_close(transport);
    quorix_event_destroy(&transport->event);
    delete transport;
}

QuorixTransportFamily quorix_transport_family(const QuorixTransport *transport)
{
    return transport->family;
}

bool quorix_transport_open_hid(QuorixTransport *transport, const char *path,
                               quorix_transport_data_callback dataCallback, void *dataUser,
                               quorix_transport_lost_callback lostCallback, void *lostUser,
                               quorix_event_forwarder forwarder, QuorixStationHandle_ *handle)
{
    if (!transport || transport->open || transport->family == QUORIX_TRANSPORT_24GHZ_SERIAL)
        return false;
    storeCallbacks(transport, dataCallback, dataUser, lostCallback, lostUser, forwarder, handle);

    const uint16_t productId =
        transport->family == QUORIX_TRANSPORT_GEN1_HID ? QUORIX_GEN1_HID_PRODUCT_ID : QUORIX_24GHZ_HID_PRODUCT_ID;
    QuorixHidDeviceProvider *provider = quorix_hid_provider();
    std::unique_ptr<QuorixHidDevice> device =
        (path && *path) ? provider->open(path) : provider->openFirst(QUORIX_USB_VENDOR_ID, productId);
    if (!device) {
        qCDebug(qxCategory) << "HID device cannot be opened";
        return false;
    }
    if (!device->setNonBlocking(true)) {
        device->close();
        return false;
    }
    // The queue has to exist before the thread starts, since the reader loop uses it without a
    // null check.
    transport->hid = std::make_unique<QuorixHidInputQueue>(std::move(device));
    hid_SetNumInputBuffers(transport->hid.get(), QUORIX_HID_INPUT_QUEUE_DEPTH);
    transport->reader = std::thread(hidReaderLoop, transport);
    transport->open = true;
    return true;
}

bool quorix_transport_open_serial(QuorixTransport *transport, const wchar_t *path,
                                  quorix_transport_data_callback dataCallback, void *dataUser,
                                  quorix_transport_lost_callback lostCallback, void *lostUser,
                                  quorix_event_forwarder forwarder, QuorixStationHandle_ *handle)
{
    if (!transport || transport->open || transport->family != QUORIX_TRANSPORT_24GHZ_SERIAL || !path)
        return false;
    storeCallbacks(transport, dataCallback, dataUser, lostCallback, lostUser, forwarder, handle);

    std::string devicePath;
    if (!widePathToUtf8(path, &devicePath) || devicePath.empty())
        return false;
    // Non-blocking so that opening does not wait for a carrier, not the controlling terminal so
    // that a hang-up does not signal the process, and closed on exec so that child processes do
    // not inherit the port.
    transport->fd = ::open(devicePath.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (transport->fd < 0) {
        qCDebug(qxCategory) << "serial port cannot be opened" << errno;
        return false;
    }
    if (!configureSerialPort(transport)) {
        ::close(transport->fd);
        transport->fd = -1;
        return false;
    }
    // Discards a frame left half assembled by an earlier opening.
    transport->inFrame = false;
    transport->frameCount = 0;
    transport->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    transport->reader = std::thread(serialReaderLoop, transport);
    transport->open = true;
    return true;
}

void quorix_transport_close(QuorixTransport *transport)
{
    if (!transport || !transport->open)
        return;
    // Set before the wake-up, so a reader roused by it finds the flag already raised. The counter
    // is not read back, so the descriptor stays readable until it is closed.
    transport->stop = true;
    if (transport->wakeFd >= 0) {
        const uint64_t one = 1;
        if (::write(transport->wakeFd, &one, sizeof one) < 0)
            qCDebug(qxCategory) << "the serial reader's wake failed" << errno;
    }
    if (transport->reader.joinable()) {
        // Callbacks must not close their own transport; should one do so, the
        // thread cannot join itself and ends after the callback returns.
        if (transport->reader.get_id() == std::this_thread::get_id())
            transport->reader.detach();
        else
            transport->reader.join();
    }
    // The device is released after the join because the reader uses the descriptor or the queue
    // without a lock.
    if (transport->family == QUORIX_TRANSPORT_24GHZ_SERIAL) {
        if (transport->fd >= 0) {
            ::tcflush(transport->fd, TCIFLUSH);
            ::tcsetattr(transport->fd, TCSANOW, &transport->savedSettings);
            ::close(transport->fd);
            transport->fd = -1;
        }
        if (transport->wakeFd >= 0) {
            ::close(transport->wakeFd);
            transport->wakeFd = -1;
        }
    } else {
        transport->hid.reset();
    }
    {
        // A sender still waiting returns at once with a time-out.
        std::lock_guard<std::recursive_mutex> guard(transport->lock);
        // Status and signal are set under the lock, so the awakened sender reads the time-out. If
        // nobody waits, both are left behind and the next command resets them.
        transport->status = QUORIX_CMD_TIMEOUT;
        quorix_event_signal(&transport->event);
    }
    transport->open = false;
}

bool quorix_transport_is_connected(QuorixTransport *transport)
{
    return transport && transport->open && !transport->lost;
}

// The queue belongs to the transport and is destroyed by the close, so the pointer must not be
// kept beyond it.
QuorixHidInputQueue *quorix_transport_hid_queue(QuorixTransport *transport)
{
    return transport && transport->open ? transport->hid.get() : nullptr;
}

// ---------------------------------------------------------------------------
// Sending
// ---------------------------------------------------------------------------

quorix_cmd_result quorix_transport_send_msg(QuorixTransport *transport, const uint8_t *request, size_t requestLength,
                                            uint32_t waitMs, uint8_t *reply, size_t *replyLength, size_t replyCapacity)
{
    // State and length.
    if (!transport || !transport->open)
        return QUORIX_CMD_NOT_OPEN;
    if (transport->lost)
        return QUORIX_CMD_IO;
    const TransportFamilyLimits &limits = kTransportLimits[transport->family];
    if (!request || requestLength < limits.minRequest || requestLength > limits.maxRequest)
        return QUORIX_CMD_INVALID_VALUE;

    // One outstanding command.
    std::unique_lock<std::recursive_mutex> lock(transport->lock);
    // Refuses at once instead of queueing. The lock alone does not keep a second sender out,
    // because the first one releases it while it waits.
    if (transport->outstanding)
        return QUORIX_CMD_NO_RESOURCE;

    // Prepare the slot.
    clearSlot(transport);
    // The flag may still be set by an earlier reply or close; without the reset the wait would
    // return before the new reply arrives. The slot is filled before the write because the reply
    // can come as soon as the bytes are out.
    quorix_event_reset(&transport->event);
    transport->outstanding = true;
    transport->status = QUORIX_CMD_OK;
    transport->waitMs = waitMs;
    std::memcpy(transport->request, request, requestLength);
    transport->requestLength = requestLength;
    transport->reply = reply;
    transport->replyLength = replyLength;
    transport->replyCapacity = replyCapacity;
    if (replyLength)
        *replyLength = 0;

    // Write.
    const bool written = transport->family == QUORIX_TRANSPORT_24GHZ_SERIAL
                             ? writeSerialRequest(transport, request, requestLength)
                             : writeHidRequest(transport, request, requestLength);
    if (!written) {
        clearSlot(transport);
        return QUORIX_CMD_IO;
    }

    // Wait for the reply.
    quorix_cmd_result result = QUORIX_CMD_OK;
    // A command that is not awaited skips this and frees the slot while still holding the lock, so
    // its reply finds no outstanding command and goes to the data callback.
    if (reply && waitMs != 0) {
        // The reader needs the lock to store the reply, so holding it here would make the wait run
        // into its time-out.
        lock.unlock();
        const bool signalled = quorix_event_wait(&transport->event, waitMs);
        lock.lock();
        // Being signalled does not by itself mean a reply came: the close signals too, with a
        // time-out as status.
        result = signalled ? transport->status : QUORIX_CMD_TIMEOUT;
    }

    // Free the slot; the first-generation base needs its pause.
    clearSlot(transport);
    lock.unlock();
    // The pause comes after the lock is released, so the reader can go on handling input
    // meanwhile. It also follows a command that timed out, but not one whose write failed, which
    // has returned earlier.
    if (transport->family == QUORIX_TRANSPORT_GEN1_HID) {
        const uint32_t pacing = quorix_transport_gen1_pacing_ms();
        if (pacing)
            std::this_thread::sleep_for(std::chrono::milliseconds(pacing));
    }
    return result;
}
