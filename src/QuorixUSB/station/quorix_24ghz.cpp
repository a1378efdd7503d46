/*
 * Drives a 2.4 GHz base station over a serial or HID transport: it turns calls into request
 * frames, checks the replies, and decodes the frames the base sends on its own into
 * QuorixEventData for a forwarder. An object is created for one kind of transport, opened, used
 * and closed, and may be opened again before it is destroyed. Opening resets the session state,
 * registers the two callbacks and then runs a short command sequence that has to succeed. Commands
 * run on the caller's thread while the decoder runs on the reader thread; the instructor id and
 * the two frequency check flags are the state both sides touch.
 */
#include "QuorixUSB/station/quorix_24ghz.h"

#include "QuorixUSB/station/quorix_hid_device.h"
#include "platforms/ISerialPortDiscovery.h"
#include "util/qxlog.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Transports: the shared engine's 2.4 GHz families.
// ---------------------------------------------------------------------------

namespace {

// Guards the wrappers below: a null transport and one of the other family both give false, so
// neither reaches the shared engine through the wrong set of functions.
bool ghz24TransportIs(const QuorixTransport *transport, QuorixTransportFamily family)
{
    return transport && quorix_transport_family(transport) == family;
}

} // namespace

QuorixTransport *quorix24ghz_hid_create()
{
    return quorix_transport_create(QUORIX_TRANSPORT_24GHZ_HID);
}

bool quorix24ghz_hid_open(QuorixTransport *hid, const char *path, quorix_transport_data_callback data, void *dataUser,
                          quorix_transport_lost_callback lost, void *lostUser, quorix_event_forwarder forwarder,
                          QuorixStationHandle_ *handle)
{
    if (!ghz24TransportIs(hid, QUORIX_TRANSPORT_24GHZ_HID))
        return false;
    return quorix_transport_open_hid(hid, path, data, dataUser, lost, lostUser, forwarder, handle);
}

// A null transport or one of the serial family is left alone, without a report to the caller.
void quorix24ghz_hid_close(QuorixTransport *hid)
{
    if (ghz24TransportIs(hid, QUORIX_TRANSPORT_24GHZ_HID))
        quorix_transport_close(hid);
}

void quorix24ghz_hid_destroy(QuorixTransport *hid)
{
    if (ghz24TransportIs(hid, QUORIX_TRANSPORT_24GHZ_HID))
        quorix_transport_destroy(hid);
}

bool quorix24ghz_hid_is_connected(QuorixTransport *hid)
{
    return ghz24TransportIs(hid, QUORIX_TRANSPORT_24GHZ_HID) && quorix_transport_is_connected(hid);
}

// A transport of the wrong family is reported with its own code, and reply and replyLen are not
// written in that case.
int quorix24ghz_hid_send_msg(QuorixTransport *hid, const uint8_t *request, size_t len, uint32_t waitMs, uint8_t *reply,
                             size_t *replyLen, size_t replyCap)
{
    if (!ghz24TransportIs(hid, QUORIX_TRANSPORT_24GHZ_HID))
        return QUORIX_CMD_WRONG_KIND;
    return quorix_transport_send_msg(hid, request, len, waitMs, reply, replyLen, replyCap);
}

QuorixTransport *quorix24ghz_serial_create()
{
    return quorix_transport_create(QUORIX_TRANSPORT_24GHZ_SERIAL);
}

// Takes a wide-character path, unlike the HID variant; the enumeration fills descriptor.wpath for
// serial bases and descriptor.path for HID ones.
bool quorix24ghz_serial_open(QuorixTransport *serial, const wchar_t *path, quorix_transport_data_callback data,
                             void *dataUser, quorix_transport_lost_callback lost, void *lostUser,
                             quorix_event_forwarder forwarder, QuorixStationHandle_ *handle)
{
    if (!ghz24TransportIs(serial, QUORIX_TRANSPORT_24GHZ_SERIAL))
        return false;
    return quorix_transport_open_serial(serial, path, data, dataUser, lost, lostUser, forwarder, handle);
}

void quorix24ghz_serial_close(QuorixTransport *serial)
{
    if (ghz24TransportIs(serial, QUORIX_TRANSPORT_24GHZ_SERIAL))
        quorix_transport_close(serial);
}

void quorix24ghz_serial_destroy(QuorixTransport *serial)
{
    if (ghz24TransportIs(serial, QUORIX_TRANSPORT_24GHZ_SERIAL))
        quorix_transport_destroy(serial);
}

bool quorix24ghz_serial_is_connected(QuorixTransport *serial)
{
    return ghz24TransportIs(serial, QUORIX_TRANSPORT_24GHZ_SERIAL) && quorix_transport_is_connected(serial);
}

int quorix24ghz_serial_send_msg(QuorixTransport *serial, const uint8_t *request, size_t len, uint32_t waitMs,
                                uint8_t *reply, size_t *replyLen, size_t replyCap)
{
    if (!ghz24TransportIs(serial, QUORIX_TRANSPORT_24GHZ_SERIAL))
        return QUORIX_CMD_WRONG_KIND;
    return quorix_transport_send_msg(serial, request, len, waitMs, reply, replyLen, replyCap);
}

// ---------------------------------------------------------------------------
// Command object
// ---------------------------------------------------------------------------

struct quorix24ghz_api
{
    // Set at creation and compared by the two open functions, so that a serial object is not
    // opened with an HID path or the reverse.
    int32_t kind = QUORIX_STATION_KIND_24GHZ_SERIAL;
    // Owned by this object and released in quorix24ghz_api_destroy(). ghz24Create() never hands
    // out an object without one.
    QuorixTransport *transport = nullptr;
    // Set by open. While it is null, ghz24Emit() drops the events.
    quorix_event_forwarder forwarder = nullptr;
    QuorixStationHandle_ *handle = nullptr;

    // Read by the decoder on the reader thread, written by the commands on the
    // caller's thread: atomics so neither sees half a value.
    std::atomic<bool> instructorSet{false};
    // Has a meaning only while instructorSet is true; clearing the instructor resets the flag and
    // leaves this value as it was.
    std::atomic<uint32_t> instructorId{0}; // the four id bytes, first byte lowest

    // Reader thread only (reset by open before the thread starts).
    bool firstVote = true;
    // Has a meaning only once firstVote is false. Counts in one byte, so 255 is followed by 0.
    uint8_t lastVoteSeq = 0;

    // True from the start of a frequency check until its end frame arrives or the command that
    // starts it fails.
    std::atomic<bool> listening{false};
    // Whether an activity frame came in during the running check; it decides the result when the
    // check ends.
    std::atomic<bool> activity{false};
};

namespace {

// Reply lengths (frame units) of the read commands.
constexpr size_t kGhz24StateReplyLen = 3;
// The lengths include the command byte and the length byte in front of the data: two room letters
// make 4, and the eight characters of the welcome text make 10.
constexpr size_t kGhz24RoomCodeReplyLen = 4;
constexpr size_t kGhz24InstructorReplyLen = 5;
constexpr size_t kGhz24FirmwareReplyLen = 7;
constexpr size_t kGhz24WelcomeReplyLen = 10;
// Lengths of the frames the base sends unasked, counted the same way: a vote has five data bytes,
// so 7 in all, and its second byte is 05.
constexpr size_t kGhz24VoteUnitLen = 7;
constexpr size_t kGhz24ActivityUnitLen = 5;
constexpr size_t kGhz24ListenDoneUnitLen = 3;
// Stands in each of the three id bytes of the request that clears the instructor.
constexpr uint8_t kGhz24NoInstructorByte = 0xFF;
constexpr char kGhz24AnswerPad = 'X';

// Packs the bytes with the first one lowest: 12 34 56 70 (hex) becomes 0x70563412. The casts come
// before the shifts because a byte would otherwise be promoted to int, and shifting it by 24 could
// reach the sign bit.
uint32_t ghz24PackId(const uint8_t id[4])
{
    return static_cast<uint32_t>(id[0]) | static_cast<uint32_t>(id[1]) << 8 | static_cast<uint32_t>(id[2]) << 16
           | static_cast<uint32_t>(id[3]) << 24;
}

// The fourth byte of an id is the XOR of the first three: 12 ^ 34 ^ 56 = 70 in hex, so 12 34 56 70
// passes and 12 34 56 71 does not.
bool ghz24CheckByteValid(const uint8_t id[4])
{
    return id[3] == static_cast<uint8_t>(id[0] ^ id[1] ^ id[2]);
}

bool ghz24RoomLetter(char c)
{
    return c >= 'A' && c <= 'D';
}

// The station layer validates room codes letter by letter; the base gets the
// same rule here, so a pair with any letter outside 'A'..'D' is never sent.
bool ghz24RoomPairValid(char letter1, char letter2)
{
    return ghz24RoomLetter(letter1) && ghz24RoomLetter(letter2);
}

// The single way from the commands to the transport. The reply buffer must have room for
// QUORIX_REPLY_BUFFER_BYTES, as that capacity is passed on without asking the caller. A null api
// is caught here, which is why several commands do not test it themselves.
int ghz24Send(quorix24ghz_api *api, const uint8_t *request, size_t len, uint8_t *reply, size_t *replyLen)
{
    if (!api)
        return QUORIX_CMD_NOT_OPEN;
    return quorix_transport_send_msg(api->transport, request, len, quorix_transport_command_wait_ms(), reply, replyLen,
                                     QUORIX_REPLY_BUFFER_BYTES);
}

// A command whose reply must be the acknowledgement AA 01 cmd.
int ghz24SendAcked(quorix24ghz_api *api, const uint8_t *request, size_t len)
{
    uint8_t reply[QUORIX_REPLY_BUFFER_BYTES] = {};
    size_t replyLen = 0;
    const int result = ghz24Send(api, request, len, reply, &replyLen);
    if (result != QUORIX_CMD_OK)
        return result;
    // A transport failure has already been returned with its own code. An answer that is empty or
    // starts with something other than the acknowledgement counts as a refusal.
    return replyLen >= 1 && reply[0] == QUORIX24GHZ_ACK ? QUORIX_CMD_OK : QUORIX_CMD_NAK;
}

// A read command (cmd 00): the reply must carry the same command byte (an
// ACK or NAK naming it is a refusal, never data) and be `expectedLen` long.
int ghz24Read(quorix24ghz_api *api, uint8_t cmd, uint8_t *reply, size_t expectedLen)
{
    const uint8_t request[] = {cmd, 0x00};
    size_t replyLen = 0;
    const int result = ghz24Send(api, request, sizeof request, reply, &replyLen);
    if (result != QUORIX_CMD_OK)
        return result;
    // The command byte is tested before the length, so a short refusal is reported as NAK and not
    // as a broken transfer.
    if (replyLen < 1 || reply[0] != cmd)
        return QUORIX_CMD_NAK;
    // The exact length is what allows the callers to index into the reply after QUORIX_CMD_OK
    // without a test of their own. The right command with the wrong length is an I/O error.
    return replyLen == expectedLen ? QUORIX_CMD_OK : QUORIX_CMD_IO;
}

// Sends the two letters as they are; the callers check them first, since the fixed room code
// accepts a pair that the other commands reject.
int ghz24SendPair(quorix24ghz_api *api, uint8_t cmd, char letter1, char letter2)
{
    const uint8_t request[] = {cmd, 0x02, static_cast<uint8_t>(letter1), static_cast<uint8_t>(letter2)};
    return ghz24SendAcked(api, request, sizeof request);
}

// Stamps the event at the moment it is passed on, so the decoders leave the time alone. The
// forwarder runs synchronously on the calling thread and gets a pointer to an event on the
// caller's stack, so it must copy what it wants to keep.
void ghz24Emit(quorix24ghz_api *api, QuorixEventData *event)
{
    event->timestamp = quorix_time_ms_get();
    event->eventGlobalCount = 0;
    if (api->forwarder)
        api->forwarder(api->handle, event);
}

// Zeroes the whole structure first, so members of data that a decoder does not fill read as zero.
QuorixEventData ghz24NewEvent(int32_t type)
{
    QuorixEventData event;
    std::memset(&event, 0, sizeof event);
    event.event_type = type;
    return event;
}

// Relies on the key constants for A to E being consecutive: 'C' gives QUORIX_VIRT_KEY_A + 2. F is
// handled apart and does not depend on that order.
int32_t ghz24VirtKey(uint8_t letter)
{
    if (letter >= 'A' && letter <= 'E')
        return QUORIX_VIRT_KEY_A + (letter - 'A');
    if (letter == 'F')
        return QUORIX_VIRT_KEY_F;
    return QUORIX_VIRT_KEY_UNKNOWN;
}

// Decoder, vote frame: 20 05 a i0 i1 i2 q.
void ghz24DecodeVote(quorix24ghz_api *api, const uint8_t *unit)
{
    const uint8_t key = unit[2];
    // The frame carries only three id bytes. The fourth is computed so that the packed value can
    // be compared with the four-byte id given to quorix24ghz_api_instructor_id_set().
    const uint8_t id[4] = {unit[3], unit[4], unit[5], static_cast<uint8_t>(unit[3] ^ unit[4] ^ unit[5])};
    const uint8_t seq = unit[6];

    // The first vote of a session has no predecessor to compare with; it only sets the starting
    // point.
    if (api->firstVote) {
        api->firstVote = false;
        api->lastVoteSeq = seq;
    } else {
        const uint8_t previous = api->lastVoteSeq;
        api->lastVoteSeq = seq;
        // The same number again and the next number are both accepted. With previous 7, a 7 or an
        // 8 passes and a 10 reports a loss with current 10 and previous 7. The cast brings 255 + 1
        // back to 0; without it the sum would be the int 256 and every wrap would look like a
        // loss.
        if (seq != previous && seq != static_cast<uint8_t>(previous + 1)) {
            QuorixEventData loss = ghz24NewEvent(QUORIX_EVENT_TYPE_VOTE_LOSS_DETECTED);
            loss.data.vote_loss_detected.current_seqnum = seq;
            loss.data.vote_loss_detected.previous_seqnum = previous;
            // Goes out before the vote itself, so the receiver learns of the gap first. The vote
            // that revealed it is still delivered below.
            ghz24Emit(api, &loss);
        }
    }

    const uint32_t remoteId = ghz24PackId(id);
    // The flag is tested before the id because the id keeps its old value after a clear.
    const bool fromInstructor = api->instructorSet && api->instructorId == remoteId;
    QuorixEventData event =
        ghz24NewEvent(fromInstructor ? QUORIX_EVENT_TYPE_INSTRUCTOR_VIRT_KEY : QUORIX_EVENT_TYPE_STUDENT_VIRT_KEY);
    if (fromInstructor) {
        event.data.instructor_virt_key.remote_id = remoteId;
        event.data.instructor_virt_key.virt_key = ghz24VirtKey(key);
    } else {
        event.data.student_virt_key.remote_id = remoteId;
        event.data.student_virt_key.virt_key = ghz24VirtKey(key);
    }
    ghz24Emit(api, &event);
}

// Decoder, 52 01 x: the end of a frequency check.
void ghz24DecodeListenDone(quorix24ghz_api *api)
{
    // An end frame with no check running has nothing to report and is dropped.
    if (!api->listening)
        return;
    // Taken before the flags are cleared, as the result below depends on it.
    const bool heard = api->activity;
    api->listening = false;
    api->activity = false;
    QuorixEventData event = ghz24NewEvent(QUORIX_EVENT_TYPE_FREQ_CHECK_RESULT);
    // The meaning is reversed: activity heard gives 0, silence gives 1.
    event.data.freq_check_result.freq_is_clear = heard ? 0 : 1;
    ghz24Emit(api, &event);
}

// Reports a frame the decoder does not know as an error event that carries its bytes, so nothing
// the callback receives in an unknown form is dropped silently.
void ghz24DecodeUnknown(quorix24ghz_api *api, const uint8_t *unit, size_t len)
{
    QuorixEventData event = ghz24NewEvent(QUORIX_EVENT_TYPE_ERROR);
    event.data.error.error_type = QUORIX_EVENT_DATA_ERROR_PKT_CMD_UNKNOWN;
    // Longer frames are cut to the size of the event's array, and the length stored below is that
    // of the cut copy.
    const size_t count = len < QUORIX_EVENT_ERROR_DATA_BYTES ? len : QUORIX_EVENT_ERROR_DATA_BYTES;
    if (unit && count)
        std::memcpy(event.data.error.error_data, unit, count);
    event.data.error.error_data_len = static_cast<uint32_t>(count);
    ghz24Emit(api, &event);
}

// Returns either a complete object or null: when the transport cannot be created, the object is
// deleted again. The kind and the family must match, because the open functions test both.
quorix24ghz_api *ghz24Create(int32_t kind, QuorixTransportFamily family)
{
    auto *api = new (std::nothrow) quorix24ghz_api;
    if (!api)
        return nullptr;
    api->kind = kind;
    api->transport = quorix_transport_create(family);
    if (!api->transport) {
        delete api;
        return nullptr;
    }
    api->firstVote = true;
    return api;
}

// Open sequence, after the transport is open: base idle, 53 01 00, instructor
// id cleared. A failing step closes the transport again.
int ghz24OpenSequence(quorix24ghz_api *api)
{
    const uint8_t openStep[] = {QUORIX24GHZ_CMD_OPEN_SEQ, 0x01, 0x00};
    // The steps run in this order, and each later one is skipped after a failure, so result holds
    // the code of the first step that failed.
    int result = quorix24ghz_api_base_state_set(api, QUORIX24GHZ_BASE_STATE_IDLE);
    if (result == QUORIX_CMD_OK)
        result = ghz24SendAcked(api, openStep, sizeof openStep);
    if (result == QUORIX_CMD_OK)
        result = quorix24ghz_api_instructor_id_clear(api);
    if (result != QUORIX_CMD_OK) {
        qCDebug(qxCategory) << "quorix_24ghz.cpp" << __func__ << "open sequence failed, command result" << result;
        // Closes the transport directly. quorix24ghz_api_close() would first send another command
        // to a base that has just failed one.
        quorix_transport_close(api->transport);
    }
    return result;
}

// State that lives from open to close, reset before the reader thread starts.
void ghz24ResetSession(quorix24ghz_api *api, quorix_event_forwarder forwarder, QuorixStationHandle_ *handle)
{
    api->forwarder = forwarder;
    api->handle = handle;
    api->instructorSet = false;
    api->instructorId = 0;
    // A new session must not compare its first sequence number with the last one of the session
    // before; that would report a loss that did not happen.
    api->firstVote = true;
    api->lastVoteSeq = 0;
    api->listening = false;
    api->activity = false;
}

// Keeps head and tail in step, so appending needs no walk through the list. The first node becomes
// both; a null node changes nothing.
void ghz24AppendNode(QuorixStationInfo **head, QuorixStationInfo **tail, QuorixStationInfo *node)
{
    if (!node)
        return;
    if (*tail)
        (*tail)->next = node;
    else
        *head = node;
    *tail = node;
}

} // namespace

// Lists the serial bases first, then the HID ones, in one linked list that passes to the caller.
// The result is null when none is found.
QuorixStationInfo *quorix24ghz_api_enumerate()
{
    QuorixStationInfo *head = nullptr;
    QuorixStationInfo *tail = nullptr;

    ISerialPortDiscovery *discovery = ISerialPortDiscovery::instance();
    // Without a discovery object there are simply no serial ports, and the search for HID bases
    // still runs.
    const std::vector<std::string> ports =
        discovery ? discovery->serialPorts(QUORIX24GHZ_USB_VENDOR_ID, QUORIX24GHZ_SERIAL_USB_PRODUCT_ID)
                  : std::vector<std::string>();
    for (const std::string &port : ports) {
        QuorixStationInfo *node = quorix_station_info_new(QUORIX_STATION_KIND_24GHZ_SERIAL);
        if (!node)
            continue;
        // Device paths are ASCII here; each byte becomes one wide character.
        const size_t count = port.size() < QUORIX_SERIAL_PATH_MAX_CHARS ? port.size() : QUORIX_SERIAL_PATH_MAX_CHARS;
        // The cast to unsigned char matters where char is signed: a byte above 127 would otherwise
        // be extended to a negative or very large wide character.
        for (size_t i = 0; i < count; ++i)
            node->descriptor.wpath[i] = static_cast<wchar_t>(static_cast<unsigned char>(port[i]));
        // With a path at the limit this writes index QUORIX_SERIAL_PATH_MAX_CHARS, so wpath needs
        // one element more than that constant.
        node->descriptor.wpath[count] = L'\0';
        ghz24AppendNode(&head, &tail, node);
    }

    const std::vector<std::string> paths =
        quorix_hid_provider()->enumerate(QUORIX24GHZ_USB_VENDOR_ID, QUORIX24GHZ_HID_USB_PRODUCT_ID);
    for (const std::string &path : paths) {
        QuorixStationInfo *node = quorix_station_info_new(QUORIX_STATION_KIND_24GHZ_HID);
        if (!node)
            continue;
        // A path that is too long is cut, and snprintf still writes the terminator within the
        // given size.
        std::snprintf(node->descriptor.path, QUORIX_HID_PATH_MAX_CHARS + 1, "%s", path.c_str());
        ghz24AppendNode(&head, &tail, node);
    }
    return head;
}

quorix24ghz_api *quorix24ghz_api_create_serial()
{
    return ghz24Create(QUORIX_STATION_KIND_24GHZ_SERIAL, QUORIX_TRANSPORT_24GHZ_SERIAL);
}

quorix24ghz_api *quorix24ghz_api_create_hid()
{
    return ghz24Create(QUORIX_STATION_KIND_24GHZ_HID, QUORIX_TRANSPORT_24GHZ_HID);
}

void quorix24ghz_api_destroy(quorix24ghz_api *api)
{
    if (!api)
        return;
    // The transport goes first because its callbacks hold api as their user pointer; deleting the
    // object before it would leave them with a dangling one.
    quorix_transport_destroy(api->transport);
    delete api;
}

// Returns QUORIX_CMD_OK only when the port is open and the base has acknowledged the whole open
// sequence. When a step of the sequence fails, its code is returned and the transport is closed
// again.
int quorix24ghz_api_open_serial(quorix24ghz_api *api, const wchar_t *path, quorix_event_forwarder forwarder,
                                QuorixStationHandle_ *handle)
{
    if (!api || api->kind != QUORIX_STATION_KIND_24GHZ_SERIAL)
        return QUORIX_CMD_NOT_OPEN;
    // An open object keeps its session; its reader thread uses that state.
    if (quorix24ghz_api_is_connected(api))
        return QUORIX_CMD_OPEN_FAILED;
    // Must come before the open call: the reader thread may deliver a frame as soon as the
    // transport is open, and the decoder then already needs the forwarder and a fresh vote
    // sequence.
    ghz24ResetSession(api, forwarder, handle);
    if (!quorix24ghz_serial_open(api->transport, path, quorix24ghz_api_callback, api, quorix24ghz_api_callback2, api,
                                 forwarder, handle)) {
        qCDebug(qxCategory) << "quorix_24ghz.cpp" << __func__ << "serial port cannot be opened";
        return QUORIX_CMD_OPEN_FAILED;
    }
    return ghz24OpenSequence(api);
}

// The HID counterpart of the serial open, with the same order of reset, open and command sequence;
// a change to one normally belongs in the other too.
int quorix24ghz_api_open_hid(quorix24ghz_api *api, const char *path, quorix_event_forwarder forwarder,
                             QuorixStationHandle_ *handle)
{
    if (!api || api->kind != QUORIX_STATION_KIND_24GHZ_HID)
        return QUORIX_CMD_NOT_OPEN;
    // An open object keeps its session; its reader thread uses that state.
    if (quorix24ghz_api_is_connected(api))
        return QUORIX_CMD_OPEN_FAILED;
    ghz24ResetSession(api, forwarder, handle);
    if (!quorix24ghz_hid_open(api->transport, path, quorix24ghz_api_callback, api, quorix24ghz_api_callback2, api,
                              forwarder, handle)) {
        qCDebug(qxCategory) << "quorix_24ghz.cpp" << __func__ << "HID device cannot be opened";
        return QUORIX_CMD_OPEN_FAILED;
    }
    return ghz24OpenSequence(api);
}

// Sends a command before closing, so the call can take as long as a command waits for its reply.
// The object stays usable for another open.
void quorix24ghz_api_close(quorix24ghz_api *api)
{
    if (!api)
        return;
    // The base is left idle; a base that does not answer is closed all the same.
    (void)quorix24ghz_api_base_state_set(api, QUORIX24GHZ_BASE_STATE_IDLE);
    quorix_transport_close(api->transport);
}

bool quorix24ghz_api_is_connected(quorix24ghz_api *api)
{
    return api && quorix_transport_is_connected(api->transport);
}

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

int quorix24ghz_api_base_state_set(quorix24ghz_api *api, uint8_t state)
{
    // The value is tested before the object, so an invalid state gives QUORIX_CMD_INVALID_VALUE
    // even when api is null.
    if (state != QUORIX24GHZ_BASE_STATE_IDLE && state != QUORIX24GHZ_BASE_STATE_LOGIN
        && state != QUORIX24GHZ_BASE_STATE_VOTING)
        return QUORIX_CMD_INVALID_VALUE;
    const uint8_t request[] = {QUORIX24GHZ_CMD_BASE_STATE_SET, 0x01, state};
    return ghz24SendAcked(api, request, sizeof request);
}

// The output is set to 0 first and filled only on success, so the caller finds no leftover value
// after a failure. The other read commands below treat their outputs the same way, and a null
// output pointer is accepted.
int quorix24ghz_api_base_state_get(quorix24ghz_api *api, uint8_t *state)
{
    if (state)
        *state = 0;
    uint8_t reply[QUORIX_REPLY_BUFFER_BYTES] = {};
    const int result = ghz24Read(api, QUORIX24GHZ_CMD_BASE_STATE_GET, reply, kGhz24StateReplyLen);
    // Index 2 is the first data byte, behind the command and the length.
    if (result == QUORIX_CMD_OK && state)
        *state = reply[2];
    return result;
}

int quorix24ghz_api_room_code_set(quorix24ghz_api *api, char letter1, char letter2)
{
    if (!ghz24RoomPairValid(letter1, letter2))
        return QUORIX_CMD_INVALID_VALUE;
    return ghz24SendPair(api, QUORIX24GHZ_CMD_ROOM_CODE_SET, letter1, letter2);
}

// Gives two letters without a terminator; code is not a C string.
int quorix24ghz_api_room_code_get(quorix24ghz_api *api, char code[2])
{
    if (code)
        code[0] = code[1] = 0;
    uint8_t reply[QUORIX_REPLY_BUFFER_BYTES] = {};
    const int result = ghz24Read(api, QUORIX24GHZ_CMD_ROOM_CODE_GET, reply, kGhz24RoomCodeReplyLen);
    if (result == QUORIX_CMD_OK && code) {
        code[0] = static_cast<char>(reply[2]);
        code[1] = static_cast<char>(reply[3]);
    }
    return result;
}

int quorix24ghz_api_instructor_id_set(quorix24ghz_api *api, const uint8_t id[4])
{
    // A null object takes precedence in the result: it gives QUORIX_CMD_NOT_OPEN even when the id
    // is bad as well.
    if (!api || !id || !ghz24CheckByteValid(id))
        return api ? QUORIX_CMD_INVALID_VALUE : QUORIX_CMD_NOT_OPEN;
    // The id is stored before the flag, so a decoder that sees the flag set also finds the new id.
    // Both are stored before the command goes out, so a vote that arrives during the wait for the
    // reply is already told apart.
    api->instructorId = ghz24PackId(id);
    api->instructorSet = true;
    // Only three bytes travel; the check byte can be computed from them, as the vote decoder does.
    const uint8_t request[] = {QUORIX24GHZ_CMD_INSTRUCTOR_ID_SET, 0x03, id[0], id[1], id[2]};
    return ghz24SendAcked(api, request, sizeof request);
}

int quorix24ghz_api_instructor_id_clear(quorix24ghz_api *api)
{
    if (!api)
        return QUORIX_CMD_NOT_OPEN;
    // Drops the flag before the command is sent, so from here on a vote from that remote is
    // decoded as a student's. The stored id can stay, since it is not looked at without the flag.
    api->instructorSet = false;
    const uint8_t request[] = {QUORIX24GHZ_CMD_INSTRUCTOR_ID_SET, 0x03, kGhz24NoInstructorByte, kGhz24NoInstructorByte,
                               kGhz24NoInstructorByte};
    return ghz24SendAcked(api, request, sizeof request);
}

int quorix24ghz_api_instructor_id_get(quorix24ghz_api *api, bool *isSet, uint8_t id[3])
{
    if (isSet)
        *isSet = false;
    if (id)
        id[0] = id[1] = id[2] = 0;
    uint8_t reply[QUORIX_REPLY_BUFFER_BYTES] = {};
    const int result = ghz24Read(api, QUORIX24GHZ_CMD_INSTRUCTOR_ID_GET, reply, kGhz24InstructorReplyLen);
    if (result != QUORIX_CMD_OK)
        return result;
    // The first two bytes decide: FF FF counts as no instructor, whatever the third one is.
    if (isSet)
        *isSet = !(reply[2] == kGhz24NoInstructorByte && reply[3] == kGhz24NoInstructorByte);
    // Copied in both cases, so the caller has to look at isSet before using the bytes.
    if (id)
        std::memcpy(id, reply + 2, 3);
    return result;
}

int quorix24ghz_api_firmware_revision_get(quorix24ghz_api *api, uint8_t *major, uint8_t *minor)
{
    if (major)
        *major = 0;
    if (minor)
        *minor = 0;
    uint8_t reply[QUORIX_REPLY_BUFFER_BYTES] = {};
    const int result = ghz24Read(api, QUORIX24GHZ_CMD_FIRMWARE_GET, reply, kGhz24FirmwareReplyLen);
    if (result == QUORIX_CMD_OK) {
        // The version sits in the last two of the seven bytes; the three data bytes before it are
        // not passed on.
        if (major)
            *major = reply[5];
        if (minor)
            *minor = reply[6];
    }
    return result;
}

int quorix24ghz_api_room_code_fixed_set(quorix24ghz_api *api, char letter1, char letter2)
{
    // Both letters must be the marker for no fixed room. A marker together with a letter is not a
    // valid pair and is rejected below.
    const bool none = letter1 == QUORIX24GHZ_NO_FIXED_ROOM && letter2 == QUORIX24GHZ_NO_FIXED_ROOM;
    if (!none && !ghz24RoomPairValid(letter1, letter2))
        return QUORIX_CMD_INVALID_VALUE;
    return ghz24SendPair(api, QUORIX24GHZ_CMD_ROOM_CODE_FIXED_SET, letter1, letter2);
}

int quorix24ghz_api_room_code_fixed_get(quorix24ghz_api *api, char code[2])
{
    if (code)
        code[0] = code[1] = 0;
    uint8_t reply[QUORIX_REPLY_BUFFER_BYTES] = {};
    const int result = ghz24Read(api, QUORIX24GHZ_CMD_ROOM_CODE_FIXED_GET, reply, kGhz24RoomCodeReplyLen);
    if (result == QUORIX_CMD_OK && code) {
        code[0] = static_cast<char>(reply[2]);
        code[1] = static_cast<char>(reply[3]);
    }
    return result;
}

// Sends a field of fixed length: "Hi" goes out as those two letters and six blanks, a longer text
// is cut, and a null text gives blanks only.
int quorix24ghz_api_welcome_message_set(quorix24ghz_api *api, const char *text)
{
    uint8_t request[2 + QUORIX24GHZ_WELCOME_CHARS];
    request[0] = QUORIX24GHZ_CMD_WELCOME_SET;
    request[1] = QUORIX24GHZ_WELCOME_CHARS;
    bool ended = !text;
    for (size_t i = 0; i < QUORIX24GHZ_WELCOME_CHARS; ++i) {
        // Once the terminator is seen, text is not read again, so a string shorter than the field
        // is not read past its end.
        if (!ended && text[i] == '\0')
            ended = true;
        request[2 + i] = ended ? ' ' : static_cast<uint8_t>(text[i]);
    }
    return ghz24SendAcked(api, request, sizeof request);
}

// The eight characters fill the array without a terminator, so text must be handled by length.
int quorix24ghz_api_welcome_message_get(quorix24ghz_api *api, char text[8])
{
    if (text)
        std::memset(text, 0, QUORIX24GHZ_WELCOME_CHARS);
    uint8_t reply[QUORIX_REPLY_BUFFER_BYTES] = {};
    const int result = ghz24Read(api, QUORIX24GHZ_CMD_WELCOME_GET, reply, kGhz24WelcomeReplyLen);
    if (result == QUORIX_CMD_OK && text)
        std::memcpy(text, reply + 2, QUORIX24GHZ_WELCOME_CHARS);
    return result;
}

int quorix24ghz_api_send_correct_answers(quorix24ghz_api *api, const char *answers, int count, bool remoteIdsFollow)
{
    if (count < 0 || count > QUORIX24GHZ_MAX_CORRECT_ANSWERS || (count > 0 && !answers))
        return QUORIX_CMD_INVALID_VALUE;
    uint8_t request[2 + QUORIX24GHZ_MAX_CORRECT_ANSWERS + 1];
    request[0] = QUORIX24GHZ_CMD_CORRECT_ANSWERS;
    // The length counts the answer slots and the flag byte behind them. It does not depend on
    // count, because unused slots are padded.
    request[1] = QUORIX24GHZ_MAX_CORRECT_ANSWERS + 1;
    for (int i = 0; i < QUORIX24GHZ_MAX_CORRECT_ANSWERS; ++i) {
        // The request is built and tested in the same loop, and nothing has been sent when a bad
        // letter ends the call. With count 2 and "BD" the slots become B, D and then X up to the
        // end.
        if (i < count && !(answers[i] >= 'A' && answers[i] <= 'E'))
            return QUORIX_CMD_INVALID_VALUE;
        request[2 + i] = static_cast<uint8_t>(i < count ? answers[i] : kGhz24AnswerPad);
    }
    request[2 + QUORIX24GHZ_MAX_CORRECT_ANSWERS] = remoteIdsFollow ? 1 : 0;
    return ghz24SendAcked(api, request, sizeof request);
}

// Sends only the first three bytes of an id. A count of 0 is allowed and sends a request with no
// data.
int quorix24ghz_api_send_remote_ids(quorix24ghz_api *api, const quorix_remote_id *ids, int count)
{
    if (count < 0 || count > QUORIX24GHZ_MAX_REMOTE_IDS || (count > 0 && !ids))
        return QUORIX_CMD_INVALID_VALUE;
    uint8_t request[2 + 3 * QUORIX24GHZ_MAX_REMOTE_IDS];
    request[0] = QUORIX24GHZ_CMD_REMOTE_IDS;
    // Four ids give a length of 12 and a request of 14 bytes. The length has to fit one byte,
    // which limits QUORIX24GHZ_MAX_REMOTE_IDS to 85.
    request[1] = static_cast<uint8_t>(3 * count);
    for (int i = 0; i < count; ++i) {
        // One id with a wrong check byte rejects the whole list before anything is sent.
        if (!ghz24CheckByteValid(ids[i].bytes))
            return QUORIX_CMD_INVALID_VALUE;
        std::memcpy(request + 2 + 3 * i, ids[i].bytes, 3);
    }
    return ghz24SendAcked(api, request, 2 + 3 * static_cast<size_t>(count));
}

// Starts a frequency check for a room code. QUORIX_CMD_OK only means that the base accepted it;
// the result comes later as an event, when the end frame is decoded.
int quorix24ghz_api_base_listen(quorix24ghz_api *api, char letter1, char letter2)
{
    if (!api)
        return QUORIX_CMD_NOT_OPEN;
    if (!ghz24RoomPairValid(letter1, letter2))
        return QUORIX_CMD_INVALID_VALUE;
    // Both flags are set before the command, because the base's frames can arrive on the reader
    // thread before the acknowledgement has been handled here. Activity is cleared first, so a
    // check never starts with the mark of an earlier one.
    api->activity = false;
    api->listening = true;
    const int result = ghz24SendPair(api, QUORIX24GHZ_CMD_BASE_LISTEN, letter1, letter2);
    // Without this, a later end frame would produce a result for a check that the base did not
    // accept.
    if (result != QUORIX_CMD_OK)
        api->listening = false;
    return result;
}

// ---------------------------------------------------------------------------
// Decoding
// ---------------------------------------------------------------------------

void quorix24ghz_api_callback(void *user, const uint8_t *unit, size_t len)
{
    auto *api = static_cast<quorix24ghz_api *>(user);
    if (!api)
        return;
    // A frame is recognized by its total length, its first byte and its length byte together, so
    // the decoder below can index up to unit[6].
    if (unit && len == kGhz24VoteUnitLen && unit[0] == QUORIX24GHZ_FRM_VOTE && unit[1] == 0x05) {
        ghz24DecodeVote(api, unit);
    } else if (unit && len == kGhz24ActivityUnitLen && unit[0] == QUORIX24GHZ_FRM_LISTEN_ACTIVITY && unit[1] == 0x03) {
        // Activity outside a running check is a known frame and not an error, so it is ignored
        // without an event.
        if (api->listening)
            api->activity = true;
    } else if (unit && len == kGhz24ListenDoneUnitLen && unit[0] == QUORIX24GHZ_FRM_LISTEN_DONE && unit[1] == 0x01) {
        ghz24DecodeListenDone(api);
    } else {
        // Takes whatever matched none of the forms above, including a known first byte with the
        // wrong length and a null unit.
        ghz24DecodeUnknown(api, unit, len);
    }
}

// Called by the transport when the connection is lost. It only reports the loss: the session state
// is left as it is until the next open resets it, and the transport is not closed from here.
void quorix24ghz_api_callback2(void *user)
{
    auto *api = static_cast<quorix24ghz_api *>(user);
    if (!api)
        return;
    qCDebug(qxCategory) << "quorix_24ghz.cpp" << __func__ << "2.4 GHz base disconnected";
    QuorixEventData event = ghz24NewEvent(QUORIX_EVENT_TYPE_BASE_STATION_DISCONNECTED);
    ghz24Emit(api, &event);
}
