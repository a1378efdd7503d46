#pragma once
// First-generation (900 MHz) base: HID transport, command object and the
// decoder of the base's unsolicited reports.
//
// Wire format (USB HID 0x1881:0x0150, every report 64 bytes):
// - Host to base: output report id 0, then the request, zero-padded to 64
//   (65 bytes written). Requests are "01 cmd ...".
// - Reply to a command: "01 cmd" then, for plain commands, byte 2 = 0xAA
//   (ACK); anything else there is a NAK. A report completes the outstanding
//   command when its first two bytes equal the request's.
// - Commands (request bytes -> reply):
//     01 10 f1 f2 x         set frequency pair          -> ACK
//     01 11                 poll start                  -> ACK
//     01 12                 poll stop                   -> ACK
//     01 13 c0..c15         display line 1 (no reply awaited)
//     01 14 c0..c15         display line 2 (no reply awaited)
//     01 15                 status: [2..5] firmware usb maj, usb min,
//                           baseband maj, baseband min; [6] first letter
//                           - 0x20; [7] second letter; [8] flag; [9] busy
//     01 16                 login start                 -> ACK
//     01 19 m p1 p2         voting mode, m = 0x66 + mode (0..4) -> ACK
//     01 1E i0 i1 i2        instructor id set (00 00 00 clears) -> ACK
//     01 20                 instructor id get: [2] 1 when set, [3..5] id
//     01 21 b b             fixed frequency set         -> ACK
//     01 22                 fixed frequency get: [2] b
//     01 29 c0..c7 x        welcome text                -> ACK
//     01 2A f1 f2 n x       frequency check (listen)    -> ACK
//     01 32 00 04           open sequence               -> ACK
//   f1 = first letter - 0x20 ('A' -> 0x21), f2 = second letter; x = XOR of
//   the bytes it follows (f1^f2, f1^f2^n, c0^..^c7). b: letter nibbles,
//   'A'..'D' = 0xA..0xD, "AB" -> 0xAB, 0 = none. Welcome ci = 0x80 + index in
//   quorix2_welcome_msg_chars (unknown -> 0x80).
// - Unsolicited (base to host), first byte 0x02:
//     02 2B                 activity heard during a frequency check
//     02 2C                 frequency check finished
//     02 30 s k rec...      vote report: s report sequence (8 bits, +1 per
//                           report), k record bytes from byte 4 (k <= 60).
//   Vote records: type, id0 id1 id2, payload, vote sequence (last byte):
//     0x81..0x86  keys A..F              5 bytes
//     0x87        numeric: 5 bytes       10 bytes
//     0x88        alnum: 8 chars         13 bytes
//     0x8B        alnum: 16 chars        21 bytes
//     0x89        numeric quiz: 5 bytes, question, quiz id       12 bytes
//     0x8A        alnum quiz: 8 chars, question, quiz id         15 bytes
//     0x8C        alnum quiz: 16 chars, question, quiz id        23 bytes
//   Numeric bytes: see quorix2_numeric_decode; alnum bytes: quorix2_alnum_decode.
//   The instructor's remote (once its id is set) sends keys A..F as records
//   0x81..0x86 and its arrows and presentation keys as alnum texts
//   "--118811" left, "--228822" right, "--  88  " up, "--008800" down,
//   "--338833" previous, "--448844" next.
//   A repeated s drops the report (duplicate error event); a gap in s or in
//   the vote sequence only raises a loss event.
//
// Every event the decoder and the lost handler build takes the next value of
// one process-wide counter (eventGlobalCount), shared by all first-generation
// bases.

#include "QuorixUSB/station/quorix_station.h"

#include <cstddef>
#include <cstdint>

// USB ids and report size of the first-generation base.
constexpr uint16_t QUORIX2_USB_VENDOR_ID = 0x1881;
constexpr uint16_t QUORIX2_USB_PRODUCT_ID = 0x0150;
constexpr size_t QUORIX2_REPORT_SIZE = 64;

// Bytes of the wire protocol (see the table above).
constexpr uint8_t QUORIX2_REQUEST = 0x01;
constexpr uint8_t QUORIX2_UNSOLICITED = 0x02;
constexpr uint8_t QUORIX2_ACK = 0xAA;
constexpr uint8_t QUORIX2_CMD_CONFIGURE = 0x10;
constexpr uint8_t QUORIX2_CMD_POLL_START = 0x11;
constexpr uint8_t QUORIX2_CMD_POLL_STOP = 0x12;
constexpr uint8_t QUORIX2_CMD_DISPLAY_LINE1 = 0x13;
constexpr uint8_t QUORIX2_CMD_DISPLAY_LINE2 = 0x14;
constexpr uint8_t QUORIX2_CMD_STATUS = 0x15;
constexpr uint8_t QUORIX2_CMD_LOGIN_START = 0x16;
constexpr uint8_t QUORIX2_CMD_VOTING_MODE = 0x19;
constexpr uint8_t QUORIX2_CMD_INSTRUCTOR_ID_SET = 0x1E;
constexpr uint8_t QUORIX2_CMD_INSTRUCTOR_ID_GET = 0x20;
constexpr uint8_t QUORIX2_CMD_FREQ_FIXED_SET = 0x21;
constexpr uint8_t QUORIX2_CMD_FREQ_FIXED_GET = 0x22;
constexpr uint8_t QUORIX2_CMD_WELCOME_SET = 0x29;
constexpr uint8_t QUORIX2_CMD_BASE_LISTEN = 0x2A;
constexpr uint8_t QUORIX2_CMD_OPEN_SEQ = 0x32;
constexpr uint8_t QUORIX2_RPT_LISTEN_ACTIVITY = 0x2B;
constexpr uint8_t QUORIX2_RPT_LISTEN_DONE = 0x2C;
constexpr uint8_t QUORIX2_RPT_VOTES = 0x30;
constexpr uint8_t QUORIX2_VOTING_MODE_BASE = 0x66;
// The frequency-check listen count the station layer sends, and its range.
constexpr uint8_t QUORIX2_LISTEN_COUNT = 5;
constexpr uint8_t QUORIX2_LISTEN_COUNT_MIN = 1;
constexpr uint8_t QUORIX2_LISTEN_COUNT_MAX = 30;

// Commands wait quorix_transport_command_wait_ms() (5000 ms) for their reply;
// the transport paces commands 40 ms apart. Further pauses, in milliseconds:
constexpr uint32_t QUORIX2_DISPLAY_PACING_MS = 50; // after a display line
constexpr uint32_t QUORIX2_OPEN_SETTLE_MS = 50;    // transport open -> first command

// The 42-character welcome alphabet; a character's code is 0x80 + its index.
extern const char quorix2_welcome_msg_chars[43];

// ---- HID transport ----------------------------------------------------------

struct quorix2_hid;

typedef void (*quorix2_hid_data_fn)(void *user, const uint8_t *report, size_t len);
typedef void (*quorix2_hid_lost_fn)(void *user);

quorix2_hid *quorix2_hid_create();
// path null or empty: the first device with the first-generation ids.
bool quorix2_hid_open(quorix2_hid *hid, const char *path, quorix2_hid_data_fn data, void *dataUser,
                      quorix2_hid_lost_fn lost, void *lostUser);
void quorix2_hid_close(quorix2_hid *hid);
void quorix2_hid_destroy(quorix2_hid *hid);
bool quorix2_hid_is_connected(quorix2_hid *hid);
// Request of 2..64 bytes; a command result (quorix_cmd_result).
int quorix2_hid_send_msg(quorix2_hid *hid, const uint8_t *request, size_t len, uint32_t waitMs, uint8_t *reply,
                         size_t *replyLen, size_t replyCap);

// ---- Command object ---------------------------------------------------------

struct quorix2_api;

// Kind-0 nodes of the enumeration list, in the HID library's order (null when
// none); the nodes are released by quorix_station_enumerate_free.
QuorixStationInfo *quorix2_api_enumerate();

quorix2_api *quorix2_api_create();
void quorix2_api_destroy(quorix2_api *api);
// Opens the transport (path null: first device) and runs the open sequence.
int quorix2_api_open(quorix2_api *api, const char *path, quorix_event_forwarder forwarder,
                     QuorixStationHandle_ *handle);
void quorix2_api_close(quorix2_api *api);
bool quorix2_api_is_connected(quorix2_api *api);

// Every command returns a command result (quorix_cmd_result). Letters are
// 'A'..'D'; a pair with a letter outside is refused (QUORIX_CMD_INVALID_VALUE)
// before anything is sent. Plain commands need the ACK (else QUORIX_CMD_NAK).
int quorix2_api_configure(quorix2_api *api, char letter1, char letter2);
// Outputs may be null. freq receives two letters; fw four bytes.
int quorix2_api_status_get(quorix2_api *api, char freq[2], uint8_t fw[4], uint8_t *busy, uint8_t *flag);
int quorix2_api_firmware_revision_get(quorix2_api *api, uint8_t fw[4]);
// Two letters, or two zero bytes for no fixed frequency.
int quorix2_api_freq_fixed_set(quorix2_api *api, char letter1, char letter2);
// Two zero bytes when none is fixed.
int quorix2_api_freq_fixed_get(quorix2_api *api, char freq[2]);
// line 1 or 2; the text's first 16 characters, padded with blanks.
int quorix2_api_front_panel_display_set(quorix2_api *api, int line, const char *text);
// Replaces characters of the first 8 (up to the terminator) that are not in the
// welcome alphabet by blanks; true when one was replaced.
bool quorix2_api_welcome_message_convert(char *text);
int quorix2_api_welcome_message_set(quorix2_api *api, const char *text);
// mode 0..4 (multiple choice, numeric, alphanumeric, numeric quiz, alnum quiz).
int quorix2_api_voting_mode_set(quorix2_api *api, uint8_t mode, uint8_t p1, uint8_t p2);
int quorix2_api_login_start(quorix2_api *api);
int quorix2_api_poll_start(quorix2_api *api);
int quorix2_api_poll_stop(quorix2_api *api);
// id: three id bytes and their XOR as check byte.
int quorix2_api_instructor_id_set(quorix2_api *api, const uint8_t id[4]);
int quorix2_api_instructor_id_clear(quorix2_api *api);
int quorix2_api_instructor_id_get(quorix2_api *api, bool *isSet, uint8_t id[4]);
// Frequency check; the outcome arrives as a frequency-check result event.
int quorix2_api_base_listen(quorix2_api *api, char letter1, char letter2, uint8_t n);

// ---- Decoding ----------------------------------------------------------------

// The transport's data callback: one unsolicited 64-byte report (user is the
// command object).
void quorix2_api_callback(void *user, const uint8_t *report, size_t len);
// The transport's lost callback: a disconnection event.
void quorix2_api_callback2(void *user);

// Answer texts of vote records, cut to outCap and always terminated.
//
// Numeric: every byte but the last carries digits as nibbles, high first (a
// byte below 0x10 only its low nibble); nibble n is " 0123456789E-^"[n - 1]
// (1 blank, 2..11 the digits 0..9); nibble 15, or a low nibble 0, ends the
// text. The last byte puts a decimal point after this many characters:
// 0x07 4, 0x0B 5, 0x0D 6, 0x0E 7, 0x1_ 3, 0x2_ 2, 0x4_ 1, else none (a
// position past the text places none). 45 67 FF FF 2F -> "23.45".
void quorix2_numeric_decode(const uint8_t *bytes, size_t len, char *out, size_t outCap);
// Alphanumeric: one character per byte. Below 0x80 (table A): 1, 2,
// 29 blank, 3..28 'A'..'Z', 30 '+', 31 '-', 33 'E', 34..43 '0'..'9', 44 '=',
// 45 '_', 46 '^'; 0, 32, 47 end the text. From 0x80, '.' and then table B at
// byte - 0x80: 0..25 'A'..'Z', 27 '+', 28 '-', 29 '=', 30 '_', 31 '^',
// 33 'E', 34..43 '0'..'9'; 26, 32, 44..47 end the text. Codes beyond the
// tables decode to '?'.
void quorix2_alnum_decode(const uint8_t *bytes, size_t len, char *out, size_t outCap);

// The number the last first-generation event took (0 before any event).
uint64_t quorix2_event_global_count();
