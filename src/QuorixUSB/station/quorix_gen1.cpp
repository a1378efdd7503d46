/*
 * Drives a first-generation base station over HID: callers send commands on their own thread,
 * while reports that arrive unasked are decoded into events on the transport's reader thread.
 * Commands build a short request, pass through one request helper and turn the reply into a
 * QUORIX_CMD_ code. Reports go through a short-lived decoder whose lasting state lives in
 * quorix2_api, and leave through the forwarder given at open. The two sides share only the atomic
 * flags and instructor id there. Create comes first, then open; commands need an open transport,
 * and destroy ends the object's life.
 */
#include "QuorixUSB/station/quorix_gen1.h"

#include "QuorixUSB/station/quorix_hid_device.h"
#include "QuorixUSB/station/quorix_transport.h"
#include "util/qxlog.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <vector>

// The position of a character here is its code on the wire, so the order must not change. The
// array holds 42 characters and the terminator.
const char quorix2_welcome_msg_chars[43] = " 1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ-+=?_";

namespace {

// Numbers every event a first-generation base produces, across all bases.
std::atomic<uint64_t> g_quorix2EventGlobalCount{0};

void quorix2SleepMs(uint32_t ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Accepts upper case only. The arithmetic on pair letters elsewhere relies on this range, so the
// check must come before it.
bool quorix2IsPairLetter(char c)
{
    return c >= 'A' && c <= 'D';
}

// XOR checksum; an empty range gives 0. For 0x12, 0x34, 0x56 the result is 0x70.
uint8_t quorix2Xor(const uint8_t *bytes, size_t len)
{
    uint8_t x = 0;
    for (size_t i = 0; i < len; ++i)
        x ^= bytes[i];
    return x;
}

} // namespace

// ---- HID transport ----------------------------------------------------------

struct quorix2_hid
{
    QuorixTransport *transport = nullptr;
};

// Returns either a wrapper that owns a transport or null, never a half-built one, so the other
// functions need to check only the wrapper pointer.
quorix2_hid *quorix2_hid_create()
{
    auto *hid = new (std::nothrow) quorix2_hid;
    if (!hid)
        return nullptr;
    hid->transport = quorix_transport_create(QUORIX_TRANSPORT_GEN1_HID);
    if (!hid->transport) {
        delete hid;
        return nullptr;
    }
    return hid;
}

bool quorix2_hid_open(quorix2_hid *hid, const char *path, quorix2_hid_data_fn data, void *dataUser,
                      quorix2_hid_lost_fn lost, void *lostUser)
{
    if (!hid)
        return false;
    return quorix_transport_open_hid(hid->transport, path, data, dataUser, lost, lostUser, nullptr, nullptr);
}

void quorix2_hid_close(quorix2_hid *hid)
{
    if (hid)
        quorix_transport_close(hid->transport);
}

// Accepts null. The transport belongs to the wrapper and goes first, while the pointer to it still
// exists.
void quorix2_hid_destroy(quorix2_hid *hid)
{
    if (!hid)
        return;
    quorix_transport_destroy(hid->transport);
    delete hid;
}

bool quorix2_hid_is_connected(quorix2_hid *hid)
{
    return hid && quorix_transport_is_connected(hid->transport);
}

// A missing wrapper is reported as not open; every other result, including the reply length, comes
// from the transport unchanged.
int quorix2_hid_send_msg(quorix2_hid *hid, const uint8_t *request, size_t len, uint32_t waitMs, uint8_t *reply,
                         size_t *replyLen, size_t replyCap)
{
    if (!hid)
        return QUORIX_CMD_NOT_OPEN;
    return quorix_transport_send_msg(hid->transport, request, len, waitMs, reply, replyLen, replyCap);
}

// ---- Command object ---------------------------------------------------------

struct quorix2_api
{
    quorix2_hid *hid = nullptr;
    // Forwarder and handle are plain fields: open writes them before the reader thread starts, and
    // they must not change while it runs.
    quorix_event_forwarder forwarder = nullptr;
    QuorixStationHandle_ *handle = nullptr;

    // Read by the decoder on the reader thread, written by commands on the
    // caller's thread.
    std::atomic<bool> instructor{false};
    std::atomic<uint32_t> instructorId{0}; // four id bytes, the first lowest
    // True from the moment a listen is requested until its result is reported or the request
    // fails. Listen reports outside that span are ignored.
    std::atomic<bool> listening{false};
    // Set when at least one activity report arrives during a listen; it decides the result event.
    std::atomic<bool> activity{false};

    // Decoder-only state (reset before the transport starts reading).
    bool firstReport = true;
    // Sequence numbers are single bytes that wrap from 255 to 0. Reports and votes are counted
    // separately, since one report can carry several votes.
    uint8_t lastReportSeq = 0;
    bool firstVote = true;
    uint8_t lastVoteSeq = 0;
    // Vote reports dropped because their records would not fit the report.
    uint64_t badLengthReports = 0;
};

namespace {

// Bytes 12 34 56 70 (hex) become 0x70563412. Each byte is widened before its shift, so a high bit
// in the last byte cannot overflow a signed int.
uint32_t quorix2PackId(const uint8_t id[4])
{
    return uint32_t(id[0]) | uint32_t(id[1]) << 8 | uint32_t(id[2]) << 16 | uint32_t(id[3]) << 24;
}

// Sends one request and waits for its reply (64 bytes, at least the echoed
// command bytes and one more).
int quorix2Request(quorix2_api *api, const uint8_t *request, size_t len, uint8_t reply[QUORIX2_REPORT_SIZE])
{
    if (!api)
        return QUORIX_CMD_NOT_OPEN;
    size_t replyLen = 0;
    const int rc = quorix2_hid_send_msg(api->hid, request, len, quorix_transport_command_wait_ms(), reply, &replyLen,
                                        QUORIX2_REPORT_SIZE);
    if (rc != QUORIX_CMD_OK)
        return rc;
    // Byte 2 is the first one after the echo and holds the acknowledgement or the first data byte,
    // so anything shorter than three bytes counts as an I/O failure.
    return replyLen >= 3 ? QUORIX_CMD_OK : QUORIX_CMD_IO;
}

// A command the base must acknowledge.
int quorix2Command(quorix2_api *api, const uint8_t *request, size_t len)
{
    // The answer is judged by byte 2 alone. Transport errors are passed on as they are, so a
    // caller can tell a refusal (NAK) from a base that gave no usable reply.
    uint8_t reply[QUORIX2_REPORT_SIZE] = {};
    const int rc = quorix2Request(api, request, len, reply);
    if (rc != QUORIX_CMD_OK)
        return rc;
    return reply[2] == QUORIX2_ACK ? QUORIX_CMD_OK : QUORIX_CMD_NAK;
}

// A two-byte request whose reply carries data.
int quorix2Query(quorix2_api *api, uint8_t cmd, uint8_t reply[QUORIX2_REPORT_SIZE])
{
    const uint8_t request[] = {QUORIX2_REQUEST, cmd};
    return quorix2Request(api, request, sizeof request, reply);
}

// A two-byte command the base must acknowledge.
int quorix2Simple(quorix2_api *api, uint8_t cmd)
{
    const uint8_t request[] = {QUORIX2_REQUEST, cmd};
    return quorix2Command(api, request, sizeof request);
}

// Also forgets the instructor flag and any listen in progress. The sequence fields are not atomic,
// so this may run only while no reader thread is active.
void quorix2ResetSequence(quorix2_api *api)
{
    api->instructor = false;
    api->firstReport = true;
    api->lastReportSeq = 0;
    api->firstVote = true;
    api->lastVoteSeq = 0;
    api->listening = false;
    api->activity = false;
}

} // namespace

// Returns a linked list in the order the provider gave the paths, or null when there are none. The
// nodes are allocated here and pass to the caller.
QuorixStationInfo *quorix2_api_enumerate()
{
    const std::vector<std::string> paths =
        quorix_hid_provider()->enumerate(QUORIX2_USB_VENDOR_ID, QUORIX2_USB_PRODUCT_ID);
    QuorixStationInfo *first = nullptr;
    // Points at the link to fill next, first the head and then each node's next field, so
    // appending needs no special case for the first node. A node that cannot be allocated is
    // skipped and the list stays linked.
    QuorixStationInfo **tail = &first;
    for (const std::string &path : paths) {
        auto *node = new (std::nothrow) QuorixStationInfo();
        if (!node)
            continue;
        node->kind.reserved = 1;
        node->kind.kind = QUORIX_STATION_KIND_GEN1_HID;
        node->descriptor.reserved = 1;
        node->descriptor.kind = QUORIX_STATION_KIND_GEN1_HID;
        // A longer path is cut to the limit; the terminator then lands at index n, so the field
        // needs room for the limit plus one.
        const size_t n = std::min(path.size(), QUORIX_HID_PATH_MAX_CHARS);
        std::memcpy(node->descriptor.path, path.data(), n);
        node->descriptor.path[n] = '\0';
        *tail = node;
        tail = &node->next;
    }
    return first;
}

quorix2_api *quorix2_api_create()
{
    auto *api = new (std::nothrow) quorix2_api;
    if (!api)
        return nullptr;
    api->hid = quorix2_hid_create();
    if (!api->hid) {
        delete api;
        return nullptr;
    }
    return api;
}

// Sends nothing to the base; a caller that wants polling stopped calls close first. The transport
// holds this object as its callback argument, so it is destroyed before the object is freed.
void quorix2_api_destroy(quorix2_api *api)
{
    if (!api)
        return;
    quorix2_hid_destroy(api->hid);
    delete api;
}

// Opens the transport, then runs three commands in order: stop polling, the open sequence, clear
// the instructor id. Each runs only if the one before was acknowledged. The first failure is
// returned and the transport is closed again, so any result but OK from these steps leaves the
// station closed.
int quorix2_api_open(quorix2_api *api, const char *path, quorix_event_forwarder forwarder, QuorixStationHandle_ *handle)
{
    // An open transport keeps its reader running: its state stays untouched.
    if (!api || quorix2_hid_is_connected(api->hid))
        return QUORIX_CMD_OPEN_FAILED;
    // Everything the decoder reads is in place before the reader thread runs.
    api->forwarder = forwarder;
    api->handle = handle;
    quorix2ResetSequence(api);
    // A null or empty path is handed on as null. Reports may reach the decoder as soon as this
    // succeeds, even before the commands below have finished.
    if (!quorix2_hid_open(api->hid, (path && *path) ? path : nullptr, quorix2_api_callback, api, quorix2_api_callback2,
                          api))
        return QUORIX_CMD_OPEN_FAILED;
    quorix2SleepMs(QUORIX2_OPEN_SETTLE_MS);

    int rc = quorix2_api_poll_stop(api);
    if (rc == QUORIX_CMD_OK) {
        const uint8_t openSeq[] = {QUORIX2_REQUEST, QUORIX2_CMD_OPEN_SEQ, 0x00, 0x04};
        rc = quorix2Command(api, openSeq, sizeof openSeq);
    }
    if (rc == QUORIX_CMD_OK)
        rc = quorix2_api_instructor_id_clear(api);
    if (rc != QUORIX_CMD_OK)
        quorix2_hid_close(api->hid);
    return rc;
}

// The stop command is best effort: its result is dropped so that a base that no longer answers
// still gets closed. The object survives and can be opened again.
void quorix2_api_close(quorix2_api *api)
{
    if (!api)
        return;
    (void)quorix2_api_poll_stop(api);
    quorix2_hid_close(api->hid);
}

bool quorix2_api_is_connected(quorix2_api *api)
{
    return api && quorix2_hid_is_connected(api->hid);
}

// The first letter is sent lowered by 0x20, the second as it is, followed by the XOR of both. For
// 'B' and 'C' the bytes are 0x22, 0x43 and 0x61.
int quorix2_api_configure(quorix2_api *api, char letter1, char letter2)
{
    if (!quorix2IsPairLetter(letter1) || !quorix2IsPairLetter(letter2))
        return QUORIX_CMD_INVALID_VALUE;
    const uint8_t f1 = uint8_t(letter1 - 0x20);
    const uint8_t f2 = uint8_t(letter2);
    const uint8_t request[] = {QUORIX2_REQUEST, QUORIX2_CMD_CONFIGURE, f1, f2, uint8_t(f1 ^ f2)};
    return quorix2Command(api, request, sizeof request);
}

// Any output pointer may be null, and outputs are written only on success. freq receives two bare
// characters without a terminator.
int quorix2_api_status_get(quorix2_api *api, char freq[2], uint8_t fw[4], uint8_t *busy, uint8_t *flag)
{
    // Zeroed because the request helper guarantees just three bytes, while fields up to byte 9 are
    // read below.
    uint8_t reply[QUORIX2_REPORT_SIZE] = {};
    const int rc = quorix2Query(api, QUORIX2_CMD_STATUS, reply);
    if (rc != QUORIX_CMD_OK)
        return rc;
    if (fw)
        std::memcpy(fw, reply + 2, 4);
    if (freq) {
        // Undoes the 0x20 offset that configure applies to the first letter: 0x22 comes back as
        // 'B'.
        freq[0] = char(reply[6] + 0x20);
        freq[1] = char(reply[7]);
    }
    if (flag)
        *flag = reply[8];
    if (busy)
        *busy = reply[9];
    return QUORIX_CMD_OK;
}

int quorix2_api_firmware_revision_get(quorix2_api *api, uint8_t fw[4])
{
    return quorix2_api_status_get(api, nullptr, fw, nullptr, nullptr);
}

// Packs both letters into one byte, so 'A' and 'B' give 0xAB, and sends it twice. Two zero letters
// send 0; a single zero letter is rejected by the range check.
int quorix2_api_freq_fixed_set(quorix2_api *api, char letter1, char letter2)
{
    uint8_t b = 0;
    if (letter1 != 0 || letter2 != 0) {
        if (!quorix2IsPairLetter(letter1) || !quorix2IsPairLetter(letter2))
            return QUORIX_CMD_INVALID_VALUE;
        // 'A'..'D' are the nibbles 0xA..0xD.
        b = uint8_t((letter1 - 0x37) << 4 | (letter2 - 0x37));
    }
    const uint8_t request[] = {QUORIX2_REQUEST, QUORIX2_CMD_FREQ_FIXED_SET, b, b};
    return quorix2Command(api, request, sizeof request);
}

int quorix2_api_freq_fixed_get(quorix2_api *api, char freq[2])
{
    uint8_t reply[QUORIX2_REPORT_SIZE] = {};
    const int rc = quorix2Query(api, QUORIX2_CMD_FREQ_FIXED_GET, reply);
    if (rc != QUORIX_CMD_OK)
        return rc;
    if (freq) {
        const uint8_t b = reply[2];
        // A zero byte yields two null characters, the counterpart of setting two zero letters.
        // Otherwise each nibble becomes a letter again, so 0xAB gives 'A' and 'B'.
        freq[0] = b ? char((b >> 4) + 0x37) : '\0';
        freq[1] = b ? char((b & 0x0F) + 0x37) : '\0';
    }
    return QUORIX_CMD_OK;
}

// Sends a full line of 16 characters, padded with blanks, so shorter text also wipes what stood
// there before. Longer text is cut and null text blanks the line.
int quorix2_api_front_panel_display_set(quorix2_api *api, int line, const char *text)
{
    if (line != 1 && line != 2)
        return QUORIX_CMD_INVALID_VALUE;
    if (!api)
        return QUORIX_CMD_NOT_OPEN;
    uint8_t request[18];
    request[0] = QUORIX2_REQUEST;
    request[1] = line == 1 ? QUORIX2_CMD_DISPLAY_LINE1 : QUORIX2_CMD_DISPLAY_LINE2;
    std::memset(request + 2, ' ', 16);
    for (size_t i = 0; text && i < 16 && text[i]; ++i)
        request[2 + i] = uint8_t(text[i]);
    // Unlike the other commands this one passes no reply buffer and a zero wait, so OK does not
    // mean the base acknowledged it. The pause after it spaces out successive display writes.
    const int rc = quorix2_hid_send_msg(api->hid, request, sizeof request, 0, nullptr, nullptr, 0);
    if (rc == QUORIX_CMD_OK)
        quorix2SleepMs(QUORIX2_DISPLAY_PACING_MS);
    return rc;
}

// Edits the caller's buffer in place and looks at the first eight characters at most. Lower case
// is outside the alphabet: "ab1" becomes two blanks and "1", and the result is true.
bool quorix2_api_welcome_message_convert(char *text)
{
    if (!text)
        return false;
    bool replaced = false;
    for (size_t i = 0; i < 8 && text[i]; ++i) {
        if (!std::strchr(quorix2_welcome_msg_chars, text[i])) {
            text[i] = ' ';
            replaced = true;
        }
    }
    return replaced;
}

// Sends exactly eight character codes and their XOR. Each code is 0x80 plus the position in the
// alphabet, so a blank is 0x80, '1' is 0x81 and 'A' is 0x8B.
int quorix2_api_welcome_message_set(quorix2_api *api, const char *text)
{
    uint8_t request[11];
    request[0] = QUORIX2_REQUEST;
    request[1] = QUORIX2_CMD_WELCOME_SET;
    // Bounded to eight, so the text needs no terminator when it fills all eight places.
    const size_t len = text ? strnlen(text, 8) : 0;
    for (size_t i = 0; i < 8; ++i) {
        // Padding and characters outside the alphabet are blanks (index 0).
        const char *at = i < len ? std::strchr(quorix2_welcome_msg_chars, text[i]) : nullptr;
        request[2 + i] = uint8_t(0x80 + (at ? at - quorix2_welcome_msg_chars : 0));
    }
    request[10] = quorix2Xor(request + 2, 8);
    return quorix2Command(api, request, sizeof request);
}

int quorix2_api_voting_mode_set(quorix2_api *api, uint8_t mode, uint8_t p1, uint8_t p2)
{
    if (mode > 4)
        return QUORIX_CMD_INVALID_VALUE;
    const uint8_t request[] = {QUORIX2_REQUEST, QUORIX2_CMD_VOTING_MODE, uint8_t(QUORIX2_VOTING_MODE_BASE + mode), p1,
                               p2};
    return quorix2Command(api, request, sizeof request);
}

int quorix2_api_login_start(quorix2_api *api)
{
    return quorix2Simple(api, QUORIX2_CMD_LOGIN_START);
}

int quorix2_api_poll_start(quorix2_api *api)
{
    return quorix2Simple(api, QUORIX2_CMD_POLL_START);
}

int quorix2_api_poll_stop(quorix2_api *api)
{
    return quorix2Simple(api, QUORIX2_CMD_POLL_STOP);
}

// The fourth id byte must be the XOR of the first three, as in 12 34 56 70 (hex). It is checked
// here but not sent.
int quorix2_api_instructor_id_set(quorix2_api *api, const uint8_t id[4])
{
    if (!id || id[3] != quorix2Xor(id, 3))
        return QUORIX_CMD_INVALID_VALUE;
    if (!api)
        return QUORIX_CMD_NOT_OPEN;
    // The id is stored before the flag, so a decoder that sees the flag set also sees this id.
    // Both precede the command, so records that arrive before the reply are already matched.
    api->instructorId = quorix2PackId(id);
    api->instructor = true;
    const uint8_t request[] = {QUORIX2_REQUEST, QUORIX2_CMD_INSTRUCTOR_ID_SET, id[0], id[1], id[2]};
    return quorix2Command(api, request, sizeof request);
}

// Dropping the flag is enough for the decoder to stop matching; the stored id stays but is no
// longer consulted. The base is told with an all-zero id.
int quorix2_api_instructor_id_clear(quorix2_api *api)
{
    if (!api)
        return QUORIX_CMD_NOT_OPEN;
    api->instructor = false;
    const uint8_t request[] = {QUORIX2_REQUEST, QUORIX2_CMD_INSTRUCTOR_ID_SET, 0, 0, 0};
    return quorix2Command(api, request, sizeof request);
}

int quorix2_api_instructor_id_get(quorix2_api *api, bool *isSet, uint8_t id[4])
{
    uint8_t reply[QUORIX2_REPORT_SIZE] = {};
    const int rc = quorix2Query(api, QUORIX2_CMD_INSTRUCTOR_ID_GET, reply);
    if (rc != QUORIX_CMD_OK)
        return rc;
    if (isSet)
        *isSet = reply[2] == 1;
    if (id) {
        std::memcpy(id, reply + 3, 3);
        // The reply carries three id bytes; the fourth is rebuilt, so the result passes the check
        // in quorix2_api_instructor_id_set.
        id[3] = quorix2Xor(id, 3);
    }
    return QUORIX_CMD_OK;
}

// Starts a listen and returns once the base has acknowledged it. The outcome arrives later as a
// frequency check event from the decoder, not through the return value.
int quorix2_api_base_listen(quorix2_api *api, char letter1, char letter2, uint8_t n)
{
    if (!quorix2IsPairLetter(letter1) || !quorix2IsPairLetter(letter2))
        return QUORIX_CMD_INVALID_VALUE;
    if (n < QUORIX2_LISTEN_COUNT_MIN || n > QUORIX2_LISTEN_COUNT_MAX)
        return QUORIX_CMD_INVALID_VALUE;
    if (!api)
        return QUORIX_CMD_NOT_OPEN;
    const uint8_t f1 = uint8_t(letter1 - 0x20);
    const uint8_t f2 = uint8_t(letter2);
    const uint8_t request[] = {QUORIX2_REQUEST, QUORIX2_CMD_BASE_LISTEN, f1, f2, n, uint8_t(f1 ^ f2 ^ n)};
    // Set before sending, because activity reports may reach the reader thread before this call
    // gets its reply. On failure the flag is taken back and late listen reports are ignored.
    api->listening = true;
    api->activity = false;
    const int rc = quorix2Command(api, request, sizeof request);
    if (rc != QUORIX_CMD_OK)
        api->listening = false;
    return rc;
}

// ---- Decoding ----------------------------------------------------------------

namespace {

// Digits of numeric answers, indexed by nibble - 1.
constexpr char kQuorix2NumericChars[] = " 0123456789E-^";

// Where the point byte of a numeric answer puts the decimal point (0: none).
size_t quorix2PointPosition(uint8_t b)
{
    switch (b) {
    case 0x07:
        return 4;
    case 0x0B:
        return 5;
    case 0x0D:
        return 6;
    case 0x0E:
        return 7;
    default:
        break;
    }
    switch (b & 0xF0) {
    case 0x10:
        return 3;
    case 0x20:
        return 2;
    case 0x40:
        return 1;
    default:
        return 0;
    }
}

// Alphanumeric character tables, 48 entries each; '\0' ends the text.
constexpr char kQuorix2AlnumA[48] = {'\0', ' ', ' ', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M',
                                     'N',  'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', ' ', '+', '-',
                                     '\0', 'E', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '=', '_', '^', '\0'};
constexpr char kQuorix2AlnumB[48] = {'A', 'B', 'C',  'D', 'E', 'F', 'G', 'H', 'I',  'J',  'K',  'L',
                                     'M', 'N', 'O',  'P', 'Q', 'R', 'S', 'T', 'U',  'V',  'W',  'X',
                                     'Y', 'Z', '\0', '+', '-', '=', '_', '^', '\0', 'E',  '0',  '1',
                                     '2', '3', '4',  '5', '6', '7', '8', '9', '\0', '\0', '\0', '\0'};
// Codes beyond the tables carry no character the remotes send.
constexpr char kQuorix2AlnumUndefined = '?';

} // namespace

// The last byte places the point; the bytes before it hold two characters each, high nibble first.
// Bytes 34 56 00 00 20 (hex) give "1234", the zero byte ends the text, and the point goes after
// two characters: "12.34". Empty input gives an empty string, and long output is cut to fit.
void quorix2_numeric_decode(const uint8_t *bytes, size_t len, char *out, size_t outCap)
{
    if (!out || outCap == 0)
        return;
    out[0] = '\0';
    if (!bytes || len == 0)
        return;
    std::string text;
    bool ended = false;
    auto take = [&](uint8_t nibble) {
        if (nibble == 0 || nibble == 15) {
            ended = true;
            return;
        }
        text += kQuorix2NumericChars[nibble - 1];
    };
    for (size_t i = 0; i + 1 < len && !ended; ++i) {
        const uint8_t b = bytes[i];
        // A zero high nibble with something below it is skipped rather than ending the text: 0x05
        // adds just '3'. In 0x50 the zero is the low nibble, so '3' is added and the text ends.
        if (b >= 0x10) {
            take(uint8_t(b >> 4));
            if (ended)
                break;
        }
        take(uint8_t(b & 0x0F));
    }
    const size_t point = quorix2PointPosition(bytes[len - 1]);
    // A position past the end of the text is ignored; one equal to its length leaves a trailing
    // point.
    if (point > 0 && point <= text.size())
        text.insert(point, 1, '.');
    const size_t n = std::min(text.size(), outCap - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// One byte is one character; a set top bit selects the second table and puts a point in front.
// Bytes 03 81 00 (hex) give "A.B".
void quorix2_alnum_decode(const uint8_t *bytes, size_t len, char *out, size_t outCap)
{
    if (!out || outCap == 0)
        return;
    size_t n = 0;
    auto put = [&](char c) {
        // Keeps one place free for the terminator; characters that do not fit are dropped.
        if (n + 1 < outCap)
            out[n++] = c;
    };
    for (size_t i = 0; bytes && i < len; ++i) {
        const uint8_t b = bytes[i];
        const bool dotted = b >= 0x80;
        const uint8_t index = uint8_t(dotted ? b - 0x80 : b);
        const char c = index < 48 ? (dotted ? kQuorix2AlnumB : kQuorix2AlnumA)[index] : kQuorix2AlnumUndefined;
        // Tested before the point is written, so an end code from the second table, such as 0x9A,
        // leaves no stray point.
        if (c == '\0')
            break;
        if (dotted)
            put('.');
        put(c);
    }
    out[n] = '\0';
}

// The number given to the latest event, or 0 before the first one.
uint64_t quorix2_event_global_count()
{
    return g_quorix2EventGlobalCount.load();
}

namespace {

// A record is one type byte, three id bytes, the answer, two quiz bytes if present and a vote
// sequence byte. Type 0x89 is 1 + 3 + 5 + 2 + 1 = 12 bytes. size must agree with the other fields,
// because it finds both the sequence byte and the next record.
struct Quorix2RecordShape
{
    uint8_t size;    // bytes of the whole record
    uint8_t payload; // answer bytes after the id
    bool numeric;    // numeric (else alphanumeric or a key)
    bool quiz;       // question number and quiz id follow the answer
};

// Record types 0x81..0x8C; size 0 for none.
Quorix2RecordShape quorix2RecordShape(uint8_t type)
{
    if (type >= 0x81 && type <= 0x86)
        return {5, 0, false, false};
    switch (type) {
    case 0x87:
        return {10, 5, true, false};
    case 0x88:
        return {13, 8, false, false};
    case 0x89:
        return {12, 5, true, true};
    case 0x8A:
        return {15, 8, false, true};
    case 0x8B:
        return {21, 16, false, false};
    case 0x8C:
        return {23, 16, false, true};
    default:
        return {0, 0, false, false};
    }
}

// The instructor remote's key texts for the arrows and the presentation keys.
struct Quorix2KeyText
{
    const char *text;
    int32_t key;
};
constexpr Quorix2KeyText kQuorix2InstructorKeyTexts[] = {
    {"--118811", QUORIX_VIRT_KEY_ARROW_LEFT},        {"--228822", QUORIX_VIRT_KEY_ARROW_RIGHT},
    {"--  88  ", QUORIX_VIRT_KEY_ARROW_UP},          {"--008800", QUORIX_VIRT_KEY_ARROW_DOWN},
    {"--338833", QUORIX_VIRT_KEY_PRESENTATION_PREV}, {"--448844", QUORIX_VIRT_KEY_PRESENTATION_NEXT},
};

// Accepts exactly one letter; anything longer or empty is unknown. F has its own constant and is
// not assumed to follow E.
int32_t quorix2LetterKey(const char *text)
{
    if (text[0] != '\0' && text[1] == '\0') {
        if (text[0] >= 'A' && text[0] <= 'E')
            return QUORIX_VIRT_KEY_A + (text[0] - 'A');
        if (text[0] == 'F')
            return QUORIX_VIRT_KEY_F;
    }
    return QUORIX_VIRT_KEY_UNKNOWN;
}

// The whole decoded text must match, blanks included. Texts not in the table are tried as a single
// letter, so an instructor's plain key press still works.
int32_t quorix2InstructorKey(const char *text)
{
    for (const Quorix2KeyText &k : kQuorix2InstructorKeyTexts) {
        if (std::strcmp(text, k.text) == 0)
            return k.key;
    }
    return quorix2LetterKey(text);
}

// Built afresh for each callback; whatever must outlast a report is kept in quorix2_api. m_report
// is filled only by report(), and lost() does not read it.
class Quorix2Decoder
{
public:
    explicit Quorix2Decoder(quorix2_api *api)
        : m_api(api)
    {
    }

    void report(const uint8_t *data, size_t len)
    {
        // A short report is padded with zeros and a long one cut, so the fixed offsets used below
        // are always inside the buffer.
        std::memset(m_report, 0, sizeof m_report);
        if (data)
            std::memcpy(m_report, data, std::min(len, QUORIX2_REPORT_SIZE));
        if (m_report[0] != QUORIX2_UNSOLICITED) {
            error(QUORIX_EVENT_DATA_ERROR_PKT_CMD_UNKNOWN);
            return;
        }
        switch (m_report[1]) {
        case QUORIX2_RPT_LISTEN_ACTIVITY:
            if (m_api->listening)
                m_api->activity = true;
            break;
        case QUORIX2_RPT_LISTEN_DONE:
            listenDone();
            break;
        case QUORIX2_RPT_VOTES:
            votes();
            break;
        default:
            error(QUORIX_EVENT_DATA_ERROR_PKT_CMD_UNKNOWN);
            break;
        }
    }

    void lost()
    {
        QuorixEventData ev = make(QUORIX_EVENT_TYPE_BASE_STATION_DISCONNECTED);
        deliver(ev);
    }

private:
    QuorixEventData make(int32_t type)
    {
        QuorixEventData ev;
        std::memset(&ev, 0, sizeof ev);
        ev.event_type = type;
        ev.timestamp = quorix_time_ms_get();
        // The number is taken when the event is made, so it advances even if no forwarder is set.
        ev.eventGlobalCount = ++g_quorix2EventGlobalCount;
        return ev;
    }

    void deliver(const QuorixEventData &ev)
    {
        // The forwarder gets a pointer to an event on this thread's stack; it is valid only during
        // the call.
        if (m_api->forwarder)
            m_api->forwarder(m_api->handle, &ev);
    }

    void error(int32_t errorType)
    {
        QuorixEventData ev = make(QUORIX_EVENT_TYPE_ERROR);
        ev.data.error.error_type = errorType;
        std::memcpy(ev.data.error.error_data, m_report, QUORIX2_REPORT_SIZE);
        ev.data.error.error_data_len = QUORIX2_REPORT_SIZE;
        deliver(ev);
    }

    // Gives at most one result per listen: the flag is cleared before the event goes out, so a
    // repeated done report is ignored. The frequency counts as clear when no activity was seen.
    void listenDone()
    {
        if (!m_api->listening)
            return;
        const bool heard = m_api->activity;
        m_api->listening = false;
        m_api->activity = false;
        QuorixEventData ev = make(QUORIX_EVENT_TYPE_FREQ_CHECK_RESULT);
        ev.data.freq_check_result.freq_is_clear = heard ? 0 : 1;
        deliver(ev);
    }

    // The report's sequence number, checked first; false drops the report.
    bool reportSequence(uint8_t seq)
    {
        if (m_api->firstReport) {
            m_api->firstReport = false;
            m_api->lastReportSeq = seq;
            return true;
        }
        const uint8_t previous = m_api->lastReportSeq;
        if (seq == previous) {
            error(QUORIX_EVENT_DATA_ERROR_PKT_POLL_RESULT_DUPLICATE);
            return false;
        }
        m_api->lastReportSeq = seq;
        // The cast makes 0 the successor of 255. A gap is announced, but the report is still
        // decoded; only an exact repeat is dropped.
        if (seq != uint8_t(previous + 1)) {
            QuorixEventData ev = make(QUORIX_EVENT_TYPE_PACKET_LOSS_DETECTED);
            ev.data.packet_loss_detected.current_seqnum = seq;
            ev.data.packet_loss_detected.previous_seqnum = previous;
            deliver(ev);
        }
        return true;
    }

    // Only announces gaps and never drops a vote. Going from 7 to 9 raises a loss event, while a
    // repeated 7 passes silently.
    void voteSequence(uint8_t seq)
    {
        if (m_api->firstVote) {
            m_api->firstVote = false;
            m_api->lastVoteSeq = seq;
            return;
        }
        const uint8_t previous = m_api->lastVoteSeq;
        m_api->lastVoteSeq = seq;
        if (seq != previous && seq != uint8_t(previous + 1)) {
            QuorixEventData ev = make(QUORIX_EVENT_TYPE_VOTE_LOSS_DETECTED);
            ev.data.vote_loss_detected.current_seqnum = seq;
            ev.data.vote_loss_detected.previous_seqnum = previous;
            deliver(ev);
        }
    }

    // Byte 2 is the report sequence, byte 3 the total length of the records, which start at byte
    // 4. The sequence is checked first, so empty and oversized reports count in it too.
    void votes()
    {
        if (!reportSequence(m_report[2]))
            return;
        const size_t k = m_report[3];
        if (k == 0)
            return;
        if (k > QUORIX2_REPORT_SIZE - 4) {
            const uint64_t dropped = ++m_api->badLengthReports;
            if (quorix_drop_log_due(dropped - 1, dropped))
                qCWarning(qxCategory) << "vote report dropped, record length" << k
                                      << "does not fit the report:" << dropped << "dropped so far";
            return;
        }
        const size_t end = 4 + k;
        size_t pos = 4;
        while (pos < end) {
            const Quorix2RecordShape shape = quorix2RecordShape(m_report[pos]);
            // Without a known size the start of the next record cannot be found, so decoding ends
            // here. Events from earlier records have already been delivered.
            if (shape.size == 0)
                return;
            // Checked before the record is read, so no record reaches beyond the announced length.
            if (pos + shape.size > end) {
                error(QUORIX_EVENT_DATA_ERROR_PKT_POLL_RESULT_MALFORMED);
                return;
            }
            record(m_report + pos, shape);
            pos += shape.size;
        }
    }

    void record(const uint8_t *rec, const Quorix2RecordShape &shape)
    {
        const uint8_t type = rec[0];
        // The fourth byte is computed the same way the instructor id is checked, so both packed
        // ids can be compared directly.
        const uint8_t id[4] = {rec[1], rec[2], rec[3], uint8_t(rec[1] ^ rec[2] ^ rec[3])};
        const uint32_t remoteId = quorix2PackId(id);

        char text[QUORIX_EVENT_STRING_CHARS] = {};
        if (shape.payload == 0)
            text[0] = char('A' + (type - 0x81));
        else if (shape.numeric)
            quorix2_numeric_decode(rec + 4, shape.payload, text, sizeof text);
        else
            quorix2_alnum_decode(rec + 4, shape.payload, text, sizeof text);

        // Runs before the vote's own event is made, so a loss event comes out ahead of the vote
        // that revealed it.
        voteSequence(rec[shape.size - 1]);

        // Tested first, so a record from the instructor's remote becomes a key event whatever its
        // type and never a student answer. Text that matches no key is reported as unknown.
        if (m_api->instructor && m_api->instructorId == remoteId) {
            QuorixEventData ev = make(QUORIX_EVENT_TYPE_INSTRUCTOR_VIRT_KEY);
            ev.data.instructor_virt_key.remote_id = remoteId;
            ev.data.instructor_virt_key.virt_key = quorix2InstructorKey(text);
            deliver(ev);
        } else if (shape.payload == 0) {
            QuorixEventData ev = make(QUORIX_EVENT_TYPE_STUDENT_VIRT_KEY);
            ev.data.student_virt_key.remote_id = remoteId;
            ev.data.student_virt_key.virt_key = quorix2LetterKey(text);
            deliver(ev);
        } else if (shape.quiz) {
            QuorixEventData ev = make(QUORIX_EVENT_TYPE_STUDENT_QUIZ_ANSWER_STRING);
            auto &q = ev.data.student_quiz_answer_string;
            q.remote_id = remoteId;
            q.quiz_question_num = rec[4 + shape.payload];
            q.quiz_id = rec[5 + shape.payload];
            // Copies the whole zero-filled buffer, so the event field must be at least as large as
            // text.
            std::memcpy(q.quiz_answer_string, text, sizeof text);
            deliver(ev);
        } else {
            QuorixEventData ev = make(QUORIX_EVENT_TYPE_STUDENT_VOTE_STRING);
            ev.data.student_vote_string.remote_id = remoteId;
            std::memcpy(ev.data.student_vote_string.vote_string, text, sizeof text);
            deliver(ev);
        }
    }

    quorix2_api *m_api;
    uint8_t m_report[QUORIX2_REPORT_SIZE];
};

} // namespace

// Called by the transport for each report, with the quorix2_api pointer given at open as user.
void quorix2_api_callback(void *user, const uint8_t *report, size_t len)
{
    if (!user)
        return;
    Quorix2Decoder(static_cast<quorix2_api *>(user)).report(report, len);
}

void quorix2_api_callback2(void *user)
{
    if (!user)
        return;
    Quorix2Decoder(static_cast<quorix2_api *>(user)).lost();
}
