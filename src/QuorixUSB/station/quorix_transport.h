#pragma once
// The transports of the station driver (first-generation HID, the 2.4 GHz
// base's HID and serial) and the engine they share: one outstanding command
// per transport, a reader thread that completes it with the matching reply or
// hands the input to the generation's decoder, and the event object the
// sender waits on.

#include "QuorixUSB/station/quorix_hid_device.h"
#include "QuorixUSB/station/quorix_station.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

// ---------------------------------------------------------------------------
// Event objects: a manual-reset event (waiting does not clear the flag).
// ---------------------------------------------------------------------------
struct quorix_event_t
{
    std::mutex mutex;
    std::condition_variable condition;
    bool flag = false;
};

constexpr uint32_t QUORIX_EVENT_WAIT_FOREVER = 0xFFFFFFFFu;

void quorix_event_create(quorix_event_t *event);
void quorix_event_destroy(quorix_event_t *event);
// True when signalled. 0 returns the flag at once; QUORIX_EVENT_WAIT_FOREVER
// waits until the flag is set.
bool quorix_event_wait(quorix_event_t *event, uint32_t milliseconds);
void quorix_event_signal(quorix_event_t *event);
void quorix_event_reset(quorix_event_t *event);

// ---------------------------------------------------------------------------
// Timing. Process-wide values so tests shorten them; the defaults are the
// product's.
// ---------------------------------------------------------------------------
constexpr uint32_t QUORIX_COMMAND_WAIT_MS = 5000; // every awaited command
constexpr uint32_t QUORIX_READ_TIMEOUT_MS = 100;  // one reader-thread wait
constexpr uint32_t QUORIX_GEN1_PACING_MS = 40;    // after every gen1 command
constexpr uint32_t QUORIX_SERIAL_FRAME_TIMEOUT_MS = 2000;

uint32_t quorix_transport_command_wait_ms();
void quorix_transport_set_command_wait_ms(uint32_t ms);
uint32_t quorix_transport_gen1_pacing_ms();
void quorix_transport_set_gen1_pacing_ms(uint32_t ms);
uint32_t quorix_transport_frame_timeout_ms();
void quorix_transport_set_frame_timeout_ms(uint32_t ms);
// The longest a reader thread waits for its device before it looks again;
// a serial reader leaves its wait at once when its transport closes.
uint32_t quorix_transport_read_wait_ms();
void quorix_transport_set_read_wait_ms(uint32_t ms);

// ---------------------------------------------------------------------------
// Transports
// ---------------------------------------------------------------------------
// The engine implements the three families completely (device or port open,
// framing, the reply-match rule, the serial frame assembly and the reader
// thread). The generations' own transport functions (quorix2_hid_*,
// quorix24ghz_hid_*, quorix24ghz_serial_*) are thin wrappers over these.

enum QuorixTransportFamily : int32_t {
    // First-generation HID (0x1881:0x0150): requests of 2-64 bytes written as
    // a 65-byte report (id 0, request, zeros); a 64-byte input report whose
    // first two bytes equal the request's completes the command; every other
    // report goes to the data callback (64 bytes). Commands written are
    // followed by 40 ms pacing.
    QUORIX_TRANSPORT_GEN1_HID = 0,
    // The 2.4 GHz base's HID (0x1881:0x0805): requests (frame units
    // [cmd, L, payload]) of 2-62 bytes written as a 65-byte report (id 0,
    // 0x02, request, 0x0A, zeros). An input report holds a frame when byte 0
    // is 0x02, L <= 60 and byte 3 + L is 0x0A; others raise a
    // framing-malformed error event through the forwarder.
    QUORIX_TRANSPORT_24GHZ_HID = 1,
    // The 2.4 GHz base's serial (a tty of USB 0x1881:0x0800, or a pty in
    // tests): 115200 8N1 raw; requests of 2-64 bytes written as 0x02, request,
    // 0x0A; frames assembled byte by byte, framing errors (time-out, overflow,
    // malformed) raised through the forwarder.
    QUORIX_TRANSPORT_24GHZ_SERIAL = 2,
};
// The 2.4 GHz reply match: a frame completes the command when its command byte
// equals the request's, or it is 0xAA / 0xBB with a first payload byte equal to
// the request's command byte. The reply is the frame unit (L + 2 bytes).

// The generation's decoder: one unsolicited input unit (a 64-byte report of
// the first-generation base, or a 2.4 GHz frame unit [command, L, payload] of
// L + 2 bytes). Runs on the reader thread with no lock held.
typedef void (*quorix_transport_data_callback)(void *user, const uint8_t *data, size_t length);
// Called once on the reader thread when the device is gone.
typedef void (*quorix_transport_lost_callback)(void *user);

struct QuorixTransport;

constexpr size_t QUORIX_REPORT_BYTES = 64;
constexpr size_t QUORIX_REPLY_BUFFER_BYTES = 64;

// Null when it cannot be allocated.
QuorixTransport *quorix_transport_create(QuorixTransportFamily family);
// Closes it first when open.
void quorix_transport_destroy(QuorixTransport *transport);
QuorixTransportFamily quorix_transport_family(const QuorixTransport *transport);

// HID families. path null or empty: the first device with the family's ids.
// forwarder and handle (may be null) carry the 2.4 GHz framing errors.
// False when already open, or when the device cannot be opened or switched to
// non-blocking reads.
bool quorix_transport_open_hid(QuorixTransport *transport, const char *path,
                               quorix_transport_data_callback dataCallback, void *dataUser,
                               quorix_transport_lost_callback lostCallback, void *lostUser,
                               quorix_event_forwarder forwarder, QuorixStationHandle_ *handle);
// Serial family: the port's device path as wide characters.
bool quorix_transport_open_serial(QuorixTransport *transport, const wchar_t *path,
                                  quorix_transport_data_callback dataCallback, void *dataUser,
                                  quorix_transport_lost_callback lostCallback, void *lostUser,
                                  quorix_event_forwarder forwarder, QuorixStationHandle_ *handle);
// Stops and joins the reader thread, closes the device and releases a sender
// still waiting (it returns QUORIX_CMD_TIMEOUT). Nothing when not open.
void quorix_transport_close(QuorixTransport *transport);
// Open and not lost.
bool quorix_transport_is_connected(QuorixTransport *transport);

// Sends one command: the request bytes (without framing), the wait in ms (0:
// do not wait), and the reply buffer (null: do not wait) with where to store
// the reply length (may be null) and the buffer's capacity. Returns
// QUORIX_CMD_NOT_OPEN, QUORIX_CMD_IO (lost, write failed),
// QUORIX_CMD_INVALID_VALUE (length out of range), QUORIX_CMD_NO_RESOURCE
// (another command outstanding), QUORIX_CMD_TIMEOUT, or QUORIX_CMD_OK with the
// reply stored. Replies are not judged here (ACK/NAK is the caller's).
quorix_cmd_result quorix_transport_send_msg(QuorixTransport *transport, const uint8_t *request, size_t requestLength,
                                            uint32_t waitMs, uint8_t *reply, size_t *replyLength, size_t replyCapacity);

// The input-report queue of an open HID transport (null otherwise), for
// hid_SetNumInputBuffers / hid_GetNumInputBuffers.
QuorixHidInputQueue *quorix_transport_hid_queue(QuorixTransport *transport);
