#pragma once
// The 2.4 GHz base: HID and serial transports, the command object and the
// decoder of the base's unsolicited frames.
//
// Wire format (both transports carry the same frames, no checksum):
//     02 cmd L p0 .. p(L-1) 0A
//   Inside the driver a frame travels without its start and end bytes, as the
//   frame unit [cmd, L, payload] of L + 2 bytes. Replies and unsolicited frames
//   have the same form.
// - Serial (USB 0x1881:0x0800): 115200 baud, 8N1, raw, no flow control, DTR
//   high, RTS low. A request unit of 2..64 bytes goes out as 02 unit 0A. The
//   reader assembles frames byte by byte: a frame holds at most 64 unit bytes
//   (62 payload bytes); bytes outside a frame are skipped until 02.
// - HID (USB 0x1881:0x0805): a request unit of 2..62 bytes goes out as one
//   65-byte output report: 00 (report id) 02 unit 0A, zero-padded. An input
//   report is 64 bytes and holds a frame when [0] = 02, [2] = L <= 60 and
//   [3 + L] = 0A; the rest of the report is ignored.
// - Reply match: a frame completes the outstanding command when its cmd equals
//   the request's cmd, or when it is AA (ACK) or BB (NAK) with L >= 1 and
//   p0 = the request's cmd. Every other frame is unsolicited.
// - Commands (request unit -> reply unit):
//     10 01 s            base state set: 00 idle, 40 login, 80 voting -> ACK
//     11 00              base state get          -> 11 01 s
//     12 02 c1 c2        room code set           -> ACK
//     13 00              room code get           -> 13 02 c1 c2
//     14 03 i0 i1 i2     instructor id set (FF FF FF clears) -> ACK
//     15 00              instructor id get       -> 15 03 i0 i1 i2 (FF FF = none)
//     16 00              firmware revision get   -> 16 05 x x x major minor
//     17 02 c1 c2        fixed room code set ("EE" clears) -> ACK
//     18 00              fixed room code get     -> 18 02 c1 c2 ("EE" = none)
//     30 08 t0 .. t7     welcome text set (8 characters, blank-padded) -> ACK
//     31 00              welcome text get        -> 31 08 t0 .. t7
//     40 05 a0 a1 a2 a3 f  correct answers 'A'..'E', 'X'-padded; f = 1 when
//                        remote ids follow (41), 0 for all remotes -> ACK
//     41 L id triples    n (0..5) remote ids, three id bytes each, L = 3n -> ACK
//     50 02 c1 c2        frequency check (listen) -> ACK
//     53 01 00           open-sequence step      -> ACK
//   ACK = AA 01 cmd; NAK = BB 01 cmd (the command fails at once). A read is
//   answered with its own command byte and exactly the length shown; another
//   length fails the command as an I/O error.
//   Open sequence: 10 01 00, 53 01 00, 14 03 FF FF FF. Close: 10 01 00.
// - Unsolicited frames (base to host):
//     20 05 a i0 i1 i2 q   vote: key letter a ('A'..'F'), remote id bytes,
//                          vote sequence number q (+1 per vote, mod 256)
//     51 03 x x x          activity heard during a frequency check
//     52 01 x              frequency check finished
//   Anything else is reported as an unknown-input error event.
//
// Events of this base carry eventGlobalCount 0.

#include "QuorixUSB/station/quorix_station.h"
#include "QuorixUSB/station/quorix_transport.h"

#include <cstddef>
#include <cstdint>

// USB ids of the two interfaces of the 2.4 GHz base.
constexpr uint16_t QUORIX24GHZ_USB_VENDOR_ID = 0x1881;
constexpr uint16_t QUORIX24GHZ_SERIAL_USB_PRODUCT_ID = 0x0800;
constexpr uint16_t QUORIX24GHZ_HID_USB_PRODUCT_ID = 0x0805;

// Framing.
constexpr uint8_t QUORIX24GHZ_FRAME_START = 0x02;
constexpr uint8_t QUORIX24GHZ_FRAME_END = 0x0A;
constexpr uint8_t QUORIX24GHZ_ACK = 0xAA;
constexpr uint8_t QUORIX24GHZ_NAK = 0xBB;
constexpr size_t QUORIX24GHZ_UNIT_MAX = 64;        // serial frame unit, bytes
constexpr size_t QUORIX24GHZ_HID_REQUEST_MAX = 62; // HID request unit, bytes
constexpr size_t QUORIX24GHZ_HID_PAYLOAD_MAX = 60; // L of an HID input frame
constexpr size_t QUORIX24GHZ_HID_REPORT_SIZE = 64; // input report
constexpr size_t QUORIX24GHZ_HID_OUTPUT_SIZE = 65; // output report with id 0
constexpr size_t QUORIX24GHZ_SERIAL_READ_CHUNK = 500;

// Command bytes.
constexpr uint8_t QUORIX24GHZ_CMD_BASE_STATE_SET = 0x10;
constexpr uint8_t QUORIX24GHZ_CMD_BASE_STATE_GET = 0x11;
constexpr uint8_t QUORIX24GHZ_CMD_ROOM_CODE_SET = 0x12;
constexpr uint8_t QUORIX24GHZ_CMD_ROOM_CODE_GET = 0x13;
constexpr uint8_t QUORIX24GHZ_CMD_INSTRUCTOR_ID_SET = 0x14;
constexpr uint8_t QUORIX24GHZ_CMD_INSTRUCTOR_ID_GET = 0x15;
constexpr uint8_t QUORIX24GHZ_CMD_FIRMWARE_GET = 0x16;
constexpr uint8_t QUORIX24GHZ_CMD_ROOM_CODE_FIXED_SET = 0x17;
constexpr uint8_t QUORIX24GHZ_CMD_ROOM_CODE_FIXED_GET = 0x18;
constexpr uint8_t QUORIX24GHZ_CMD_WELCOME_SET = 0x30;
constexpr uint8_t QUORIX24GHZ_CMD_WELCOME_GET = 0x31;
constexpr uint8_t QUORIX24GHZ_CMD_CORRECT_ANSWERS = 0x40;
constexpr uint8_t QUORIX24GHZ_CMD_REMOTE_IDS = 0x41;
constexpr uint8_t QUORIX24GHZ_CMD_BASE_LISTEN = 0x50;
constexpr uint8_t QUORIX24GHZ_CMD_OPEN_SEQ = 0x53;
// Unsolicited frames.
constexpr uint8_t QUORIX24GHZ_FRM_VOTE = 0x20;
constexpr uint8_t QUORIX24GHZ_FRM_LISTEN_ACTIVITY = 0x51;
constexpr uint8_t QUORIX24GHZ_FRM_LISTEN_DONE = 0x52;

// Base states (command 0x10).
constexpr uint8_t QUORIX24GHZ_BASE_STATE_IDLE = 0x00;
constexpr uint8_t QUORIX24GHZ_BASE_STATE_LOGIN = 0x40;
constexpr uint8_t QUORIX24GHZ_BASE_STATE_VOTING = 0x80;

// The fixed room code that means none.
constexpr char QUORIX24GHZ_NO_FIXED_ROOM = 'E';
constexpr size_t QUORIX24GHZ_WELCOME_CHARS = 8;
constexpr int QUORIX24GHZ_MAX_CORRECT_ANSWERS = 4;
constexpr int QUORIX24GHZ_MAX_REMOTE_IDS = 5;

// Every command waits quorix_transport_command_wait_ms() (5000 ms) for its
// reply; the serial frame time-out is quorix_transport_frame_timeout_ms()
// (2000 ms). Both are settable process-wide (quorix_transport.h).

// ---- HID transport ----------------------------------------------------------

// The transports are the shared engine's objects (quorix_transport.h) of
// the 2.4 GHz families; these functions refuse a transport of another family.

QuorixTransport *quorix24ghz_hid_create();
// path null or empty: the first device with vendor 0x1881, product 0x0805.
// Frame errors go to `forwarder` (may be null) with `handle`.
bool quorix24ghz_hid_open(QuorixTransport *hid, const char *path, quorix_transport_data_callback data, void *dataUser,
                          quorix_transport_lost_callback lost, void *lostUser, quorix_event_forwarder forwarder,
                          QuorixStationHandle_ *handle);
void quorix24ghz_hid_close(QuorixTransport *hid);
void quorix24ghz_hid_destroy(QuorixTransport *hid);
bool quorix24ghz_hid_is_connected(QuorixTransport *hid);
// Request unit of 2..62 bytes; a command result (QUORIX_CMD_*).
int quorix24ghz_hid_send_msg(QuorixTransport *hid, const uint8_t *request, size_t len, uint32_t waitMs, uint8_t *reply,
                             size_t *replyLen, size_t replyCap);

// ---- Serial transport -------------------------------------------------------

QuorixTransport *quorix24ghz_serial_create();
// path: the port's device path as wide characters.
bool quorix24ghz_serial_open(QuorixTransport *serial, const wchar_t *path, quorix_transport_data_callback data,
                             void *dataUser, quorix_transport_lost_callback lost, void *lostUser,
                             quorix_event_forwarder forwarder, QuorixStationHandle_ *handle);
void quorix24ghz_serial_close(QuorixTransport *serial);
void quorix24ghz_serial_destroy(QuorixTransport *serial);
bool quorix24ghz_serial_is_connected(QuorixTransport *serial);
// Request unit of 2..64 bytes; a command result (QUORIX_CMD_*).
int quorix24ghz_serial_send_msg(QuorixTransport *serial, const uint8_t *request, size_t len, uint32_t waitMs,
                                uint8_t *reply, size_t *replyLen, size_t replyCap);

// ---- Command object ---------------------------------------------------------

struct quorix24ghz_api;

// Kind-1 nodes (serial ports of USB 0x1881:0x0800) then kind-2 nodes (HID
// 0x1881:0x0805); null when none. Released by quorix_station_enumerate_free.
QuorixStationInfo *quorix24ghz_api_enumerate();

quorix24ghz_api *quorix24ghz_api_create_serial();
quorix24ghz_api *quorix24ghz_api_create_hid();
// Frees the object; an open transport is closed without the close command
// (quorix24ghz_api_close sends it).
void quorix24ghz_api_destroy(quorix24ghz_api *api);
// Open the transport and run the open sequence. QUORIX_CMD_NOT_OPEN when the
// object is of the other transport; QUORIX_CMD_OPEN_FAILED when the device
// cannot be opened; a failing step's result (transport closed again).
int quorix24ghz_api_open_serial(quorix24ghz_api *api, const wchar_t *path, quorix_event_forwarder forwarder,
                                QuorixStationHandle_ *handle);
int quorix24ghz_api_open_hid(quorix24ghz_api *api, const char *path, quorix_event_forwarder forwarder,
                             QuorixStationHandle_ *handle);
// Sets the base idle (reply awaited, result ignored), then closes the transport.
void quorix24ghz_api_close(quorix24ghz_api *api);
bool quorix24ghz_api_is_connected(quorix24ghz_api *api);

// Every command returns a command result (QUORIX_CMD_*) and waits for its reply.
// Outputs are cleared first.
// state: QUORIX24GHZ_BASE_STATE_*; any other value is refused.
int quorix24ghz_api_base_state_set(quorix24ghz_api *api, uint8_t state);
int quorix24ghz_api_base_state_get(quorix24ghz_api *api, uint8_t *state);
// Room code letters; a pair with both letters outside 'A'..'D' is refused.
int quorix24ghz_api_room_code_set(quorix24ghz_api *api, char letter1, char letter2);
int quorix24ghz_api_room_code_get(quorix24ghz_api *api, char code[2]);
// id: three id bytes and their XOR as check byte (a wrong check byte is refused).
int quorix24ghz_api_instructor_id_set(quorix24ghz_api *api, const uint8_t id[4]);
int quorix24ghz_api_instructor_id_clear(quorix24ghz_api *api);
int quorix24ghz_api_instructor_id_get(quorix24ghz_api *api, bool *isSet, uint8_t id[3]);
int quorix24ghz_api_firmware_revision_get(quorix24ghz_api *api, uint8_t *major, uint8_t *minor);
// Letters as room_code_set; "EE" clears the fixed room code.
int quorix24ghz_api_room_code_fixed_set(quorix24ghz_api *api, char letter1, char letter2);
// "EE" when none is fixed.
int quorix24ghz_api_room_code_fixed_get(quorix24ghz_api *api, char code[2]);
// The text's first 8 characters, padded with blanks; null is all blanks.
int quorix24ghz_api_welcome_message_set(quorix24ghz_api *api, const char *text);
int quorix24ghz_api_welcome_message_get(quorix24ghz_api *api, char text[8]);
// count (0..4) letters 'A'..'E'; remoteIdsFollow: ids follow with
// quorix24ghz_api_send_remote_ids (flag 1), else the answers concern all (0).
int quorix24ghz_api_send_correct_answers(quorix24ghz_api *api, const char *answers, int count, bool remoteIdsFollow);
// count (0..5) remote ids, each with a valid check byte.
int quorix24ghz_api_send_remote_ids(quorix24ghz_api *api, const quorix_remote_id *ids, int count);
// Frequency check; the outcome arrives as a frequency-check result event.
int quorix24ghz_api_base_listen(quorix24ghz_api *api, char letter1, char letter2);

// ---- Decoding ----------------------------------------------------------------

// The transports' data callback: one unsolicited frame unit (user is the
// command object).
void quorix24ghz_api_callback(void *user, const uint8_t *unit, size_t len);
// The transports' lost callback: a disconnection event.
void quorix24ghz_api_callback2(void *user);
