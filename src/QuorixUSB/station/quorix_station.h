#pragma once
// Station driver: finds the USB base stations, opens one for exclusive use and
// hands everything the base reports unasked to one registered callback.
// Plain procedural interface: opaque handles and quorix_status results; nothing
// is thrown across it.

#include "api/implementations/QuorixEventData.h"

#include <cstddef>
#include <cstdint>
#include <string>

// ---------------------------------------------------------------------------
// Station kinds
// ---------------------------------------------------------------------------
enum QuorixStationKind : int32_t {
    QUORIX_STATION_KIND_GEN1_HID = 0,
    QUORIX_STATION_KIND_24GHZ_SERIAL = 1,
    QUORIX_STATION_KIND_24GHZ_HID = 2,
};

constexpr uint16_t QUORIX_USB_VENDOR_ID = 0x1881;
constexpr uint16_t QUORIX_GEN1_HID_PRODUCT_ID = 0x0150;
constexpr uint16_t QUORIX_24GHZ_SERIAL_PRODUCT_ID = 0x0800;
constexpr uint16_t QUORIX_24GHZ_HID_PRODUCT_ID = 0x0805;

constexpr size_t QUORIX_DESCRIPTOR_PATH_BYTES = 1024;
constexpr size_t QUORIX_HID_PATH_MAX_CHARS = 511;    // kinds 0 and 2, 8-bit characters
constexpr size_t QUORIX_SERIAL_PATH_MAX_CHARS = 255; // kind 1, 32-bit wide characters

// What quorix_station_open receives, by value. Kinds 0 and 2 use `path` (an
// 8-bit HID path); kind 1 uses `wpath` (the serial port's device path as
// 32-bit wide characters). Both views share the same 1024 bytes.
struct QuorixStationDescriptor
{
    uint16_t reserved; // always 1
    int32_t kind;
    union {
        char path[QUORIX_DESCRIPTOR_PATH_BYTES];
        wchar_t wpath[QUORIX_DESCRIPTOR_PATH_BYTES / sizeof(wchar_t)];
    };
};
static_assert(sizeof(wchar_t) == 4, "serial paths are 32-bit wide characters");

struct QuorixStationKindRecord
{
    uint16_t reserved; // always 1
    int32_t kind;
};

// One node of the enumeration list, allocated by the driver.
struct QuorixStationInfo
{
    QuorixStationInfo *next;
    QuorixStationKindRecord kind;
    QuorixStationDescriptor descriptor;
};

// One open base (opaque to callers).
struct QuorixStationHandle_;

struct QuorixFirmwareRevision
{
    int32_t generation;  // 0 first generation, 1 2.4 GHz
    uint8_t revision[4]; // gen1: usb major, usb minor, baseband major, baseband minor;
                         // the 2.4 GHz base: major, minor, 0, 0
};

struct quorix_status
{
    uint32_t code;  // 1 success, 0 failure
    uint32_t err;   // station error code, 0 on success
    uint64_t extra; // configuration calls: index of the offending entry
};

// ---------------------------------------------------------------------------
// Station error codes
// ---------------------------------------------------------------------------
enum QuorixStationError : uint32_t {
    QUORIX_ERR_NONE = 0,
    QUORIX_ERR_INVALID_PARAM = 1,
    QUORIX_ERR_INVALID_VALUE = 2,
    QUORIX_ERR_INVALID_STATE_CHANGE = 3,
    QUORIX_ERR_TIMEOUT = 4,
    QUORIX_ERR_DEVICE_NOT_FOUND = 5,
    QUORIX_ERR_IO = 6,
    QUORIX_ERR_CMD_NAK = 7,
    QUORIX_ERR_STATE_CONFLICT = 8,
    QUORIX_ERR_DATA_CONFLICT = 9,
    QUORIX_ERR_DATA_ALLOC = 10,
    QUORIX_ERR_DEVICE_IN_USE = 11,
};

// ---------------------------------------------------------------------------
// Command-layer results (returned by the transports and the generations'
// command functions; the station layer translates them into station errors)
// ---------------------------------------------------------------------------
enum quorix_cmd_result : int32_t {
    QUORIX_CMD_OK = 0,
    QUORIX_CMD_WRONG_KIND = 1,
    QUORIX_CMD_TIMEOUT = 2,
    QUORIX_CMD_NOT_OPEN = 3,
    QUORIX_CMD_INVALID_VALUE = 4,
    QUORIX_CMD_NO_RESOURCE = 5,
    QUORIX_CMD_OPEN_FAILED = 6,
    QUORIX_CMD_IO = 7,
    QUORIX_CMD_NAK = 8,
    QUORIX_CMD_STATE_CONFLICT = 9,
    QUORIX_CMD_DATA_CONFLICT = 10,
    QUORIX_CMD_IN_USE = 11,
};

// The event record and its constants are shared with the inbound event
// queues: api/implementations/QuorixEventData.h.

// The station callback: user data, the handle, the event. Runs on the
// transport's reader thread; must return promptly and send no command that
// waits for a reply.
typedef void (*quorix_station_callback)(void *user, QuorixStationHandle_ *handle, const QuorixEventData *event);

// How the generations' command objects report events to their handle: the
// station's forwarder calls the handle's callback with its user data.
typedef void (*quorix_event_forwarder)(QuorixStationHandle_ *handle, const QuorixEventData *event);

// ---------------------------------------------------------------------------
// Remote ids: three id bytes and a check byte equal to their XOR. Written as
// 8 upper-case hex digits, first byte first.
// ---------------------------------------------------------------------------
struct quorix_remote_id
{
    uint8_t bytes[4];
};

bool quorix_remote_id_checksum_validate(const quorix_remote_id *id);
uint8_t quorix_remote_id_checksum_write(quorix_remote_id *id);

// ---------------------------------------------------------------------------
// Configuration and state
// ---------------------------------------------------------------------------
constexpr size_t QUORIX_CONFIG_NAME_CHARS = 32;
constexpr size_t QUORIX_CONFIG_VALUE_CHARS = 32;
constexpr int32_t QUORIX_CONFIG_VALUE_STATE_SET = 7;
constexpr int32_t QUORIX_CONFIG_VALUE_STATE_NONE = 0;

struct QuorixConfigParam
{
    char name[QUORIX_CONFIG_NAME_CHARS];
    char value[QUORIX_CONFIG_VALUE_CHARS];
    int32_t value_state; // 7 when the entry carries a value
};

// "line1", "line2", "welcome", "roomcode", "fixroom", in this order.
constexpr int QUORIX_CONFIG_PARAM_COUNT = 5;
extern const char *const QuorixConfigParamConsts[QUORIX_CONFIG_PARAM_COUNT];
enum QuorixConfigParamIndex : int {
    QUORIX_CONFIG_LINE1 = 0,
    QUORIX_CONFIG_LINE2 = 1,
    QUORIX_CONFIG_WELCOME = 2,
    QUORIX_CONFIG_ROOMCODE = 3,
    QUORIX_CONFIG_FIXROOM = 4,
};
// "remoteid", "mutliallow", "correctans".
constexpr int QUORIX_STATE_PARAM_COUNT = 3;
extern const char *const QuorixStateParamConsts[QUORIX_STATE_PARAM_COUNT];

enum QuorixStationState : int32_t {
    QUORIX_STATE_IDLE = 0,
    QUORIX_STATE_LOGIN = 1,
    QUORIX_STATE_VOTING = 2,
    QUORIX_STATE_QUIZZING = 3,
};

enum QuorixVotingModeEnum : int32_t {
    QUORIX_VOTING_MODE_MULTIPLE_CHOICE = 0,
    QUORIX_VOTING_MODE_NUMERIC = 1,
    QUORIX_VOTING_MODE_ALPHANUMERIC = 2,
};

enum QuorixQuizzingModeEnum : int32_t {
    QUORIX_QUIZZING_MODE_NUMERIC = 1,
    QUORIX_QUIZZING_MODE_ALPHANUMERIC = 2,
};

// Correct answers of quorix_state_exit_voting travel in slots of this size.
constexpr size_t QUORIX_ANSWER_SLOT_CHARS = 128;

// ---------------------------------------------------------------------------
// Hashing
// ---------------------------------------------------------------------------
constexpr uint64_t quorix_hash_fnv_1a_64_init = 0xcbf29ce484222325ULL;
constexpr uint32_t quorix_hash_fnv_1a_32_init = 0x811c9dc5U;

uint64_t quorix_hash_fnv_1a_u64_buf(const void *buffer, int64_t length, uint64_t basis);
uint32_t quorix_hash_fnv_1a_u32_buf(const void *buffer, int64_t length, uint32_t basis);

// Each byte as "%02X " ("%02X" for the last of a row of 16 and the last
// byte), `rowPrefix` before every 16th byte; cut to `size`, always terminated.
char *quorix_format_hex(char *destination, size_t size, const char *rowPrefix, const uint8_t *data, size_t length);

// ---------------------------------------------------------------------------
// Entry points
// ---------------------------------------------------------------------------
QuorixStationInfo *quorix_station_enumerate();
void quorix_station_enumerate_free(QuorixStationInfo *list);
// One zeroed node with both reserved fields 1 and the kind set; null when it
// cannot be allocated. The generations' enumeration parts allocate their nodes
// with it (quorix_station_enumerate_free releases them).
QuorixStationInfo *quorix_station_info_new(int32_t kind);
quorix_status quorix_station_open(quorix_station_callback callback, void *user, QuorixStationHandle_ **handleOut,
                                  QuorixStationDescriptor descriptor);
quorix_status quorix_station_close(QuorixStationHandle_ *handle);
bool quorix_station_is_connected(QuorixStationHandle_ *handle);
quorix_status quorix_station_fw_rev_get(QuorixStationHandle_ *handle, QuorixFirmwareRevision *revision);
// pair: first letter in the low byte, second in the high byte.
quorix_status quorix_station_check_frequency(QuorixStationHandle_ *handle, uint16_t pair);

quorix_status quorix_config_get(QuorixStationHandle_ *handle, QuorixConfigParam *entries, int count);
quorix_status quorix_config_set(QuorixStationHandle_ *handle, QuorixConfigParam *entries, int count);
// An entry that sets `name` to `value` (both cut to their fields).
QuorixConfigParam quorix_config_param_set(const char *name, const std::string &value);

quorix_status quorix_state_enter_login(QuorixStationHandle_ *handle, const quorix_remote_id *instructor);
quorix_status quorix_state_exit_login(QuorixStationHandle_ *handle);
quorix_status quorix_state_enter_voting(QuorixStationHandle_ *handle, int32_t votingMode);
// answers: `answerCount` strings in QUORIX_ANSWER_SLOT_CHARS-character slots;
// remoteIdCount -1 means the answers concern all remotes.
quorix_status quorix_state_exit_voting(QuorixStationHandle_ *handle, const char *answers, int answerCount,
                                       const quorix_remote_id *remoteIds, int remoteIdCount);
quorix_status quorix_state_enter_quizzing(QuorixStationHandle_ *handle, int32_t quizzingMode, uint32_t secondParam,
                                          int32_t numberOfQuestions);
quorix_status quorix_state_exit_quizzing(QuorixStationHandle_ *handle);
// The state, or -1 for a null handle.
int32_t quorix_state_get(QuorixStationHandle_ *handle);

const char *quorix_error_get_message(uint32_t code);
int64_t quorix_time_ms_get();

// The exported table of entry points, in this order.
struct QuorixEntryTable
{
    QuorixStationInfo *(*enumerate)();
    void (*enumerate_free)(QuorixStationInfo *);
    quorix_status (*open)(quorix_station_callback, void *, QuorixStationHandle_ **, QuorixStationDescriptor);
    quorix_status (*close)(QuorixStationHandle_ *);
    bool (*is_connected)(QuorixStationHandle_ *);
    quorix_status (*fw_rev_get)(QuorixStationHandle_ *, QuorixFirmwareRevision *);
    quorix_status (*check_frequency)(QuorixStationHandle_ *, uint16_t);
    quorix_status (*config_get)(QuorixStationHandle_ *, QuorixConfigParam *, int);
    quorix_status (*config_set)(QuorixStationHandle_ *, QuorixConfigParam *, int);
    quorix_status (*enter_login)(QuorixStationHandle_ *, const quorix_remote_id *);
    quorix_status (*exit_login)(QuorixStationHandle_ *);
    quorix_status (*enter_voting)(QuorixStationHandle_ *, int32_t);
    quorix_status (*exit_voting)(QuorixStationHandle_ *, const char *, int, const quorix_remote_id *, int);
    const char *(*error_get_message)(uint32_t);
    int64_t (*time_ms_get)();
};
extern const QuorixEntryTable quorix;
