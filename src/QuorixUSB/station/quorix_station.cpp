/*
 * Lists, opens and closes base stations of both generations behind one set of procedural calls,
 * and supplies the hash, hex, status and remote-id helpers around them. Opening checks the
 * descriptor, derives a lock file path from its kind and device path, takes that lock, and only
 * then creates the command object that talks to the base; closing gives the lock back last. A
 * handle carries either a gen1 or a ghz24 object, and later calls branch on which pointer is set.
 * Events travel the other way, from the command object through the forwarder to the callback
 * stored in the handle.
 */
#include "QuorixUSB/station/quorix_station.h"

#include "QuorixUSB/station/quorix_24ghz.h"
#include "QuorixUSB/station/quorix_gen1.h"
#include "QuorixUSB/station/quorix_station_internal.h"
#include "util/UserPrivateFolder.h"
#include "util/qxlog.h"
#include "util/qxsystem.h"

#include <QFile>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <new>
#include <set>
#include <string>

#include <fcntl.h>
#include <unistd.h>

// ---------------------------------------------------------------------------
// Exported data
// ---------------------------------------------------------------------------

const char *const QuorixConfigParamConsts[QUORIX_CONFIG_PARAM_COUNT] = {"line1", "line2", "welcome", "roomcode",
                                                                        "fixroom"};
const char *const QuorixStateParamConsts[QUORIX_STATE_PARAM_COUNT] = {"remoteid", "mutliallow", "correctans"};

namespace {

// Indexed by error code, so the order must match QuorixStationError: code 4 gives
// "QUORIX_ERR_TIMEOUT". A new code needs its text at the same position.
const char *const kQuorixErrorTexts[] = {
    "QUORIX_ERR_NONE",
    "QUORIX_ERR_INVALID_PARAM",
    "QUORIX_ERR_INVALID_VALUE",
    "QUORIX_ERR_INVALID_STATE_CHANGE",
    "QUORIX_ERR_TIMEOUT",
    "QUORIX_ERR_DEVICE_NOT_FOUND",
    "QUORIX_ERR_IO",
    "QUORIX_ERR_CMD_NAK",
    "QUORIX_ERR_STATE_CONFLICT",
    "QUORIX_ERR_DATA_CONFLICT",
    "QUORIX_ERR_DATA_ALLOC",
    "QUORIX_ERR_DEVICE_IN_USE",
};
constexpr uint32_t kQuorixErrorTextCount = sizeof kQuorixErrorTexts / sizeof kQuorixErrorTexts[0];

// Station error of each command result, indexed by the result.
constexpr uint32_t kQuorixCmdResultErrors[] = {
    QUORIX_ERR_NONE,             // QUORIX_CMD_OK
    QUORIX_ERR_IO,               // QUORIX_CMD_WRONG_KIND
    QUORIX_ERR_TIMEOUT,          // QUORIX_CMD_TIMEOUT
    QUORIX_ERR_IO,               // QUORIX_CMD_NOT_OPEN
    QUORIX_ERR_INVALID_PARAM,    // QUORIX_CMD_INVALID_VALUE
    QUORIX_ERR_DATA_ALLOC,       // QUORIX_CMD_NO_RESOURCE
    QUORIX_ERR_DEVICE_NOT_FOUND, // QUORIX_CMD_OPEN_FAILED
    QUORIX_ERR_IO,               // QUORIX_CMD_IO
    QUORIX_ERR_CMD_NAK,          // QUORIX_CMD_NAK
    QUORIX_ERR_STATE_CONFLICT,   // QUORIX_CMD_STATE_CONFLICT
    QUORIX_ERR_DATA_CONFLICT,    // QUORIX_CMD_DATA_CONFLICT
    QUORIX_ERR_DEVICE_IN_USE,    // QUORIX_CMD_IN_USE
};
// Signed, because command results arrive as int and are checked for negative values as well.
constexpr int kQuorixCmdResultCount = sizeof kQuorixCmdResultErrors / sizeof kQuorixCmdResultErrors[0];

// What differs between the kinds when a lock is named; the table below is indexed by the kind
// value itself.
struct QuorixKindInfo
{
    // Start of the lock file name. It keeps equal path hashes of two kinds apart, and every
    // process must use the same prefix or they would no longer exclude each other.
    const char *lockPrefix;
};
const QuorixKindInfo kQuorixKinds[] = {
    {"quorix_2"},         // QUORIX_STATION_KIND_GEN1_HID
    {"quorix_24ghz_ser"}, // QUORIX_STATION_KIND_24GHZ_SERIAL
    {"quorix_24ghz_hid"}, // QUORIX_STATION_KIND_24GHZ_HID
};

// Guards the indexing of kQuorixKinds: 0 to 2 pass, -1 and 3 do not. It relies on the kinds being
// contiguous.
bool quorixKindValid(int32_t kind)
{
    return kind >= QUORIX_STATION_KIND_GEN1_HID && kind <= QUORIX_STATION_KIND_24GHZ_HID;
}

// Lock files held by this process. lockf locks belong to the process, so a
// second open of the same base here would get the lock again, and closing its
// descriptor would drop the first handle's lock; the set refuses it instead.
std::mutex g_quorixHeldLocksMutex;
// Keyed by lock file path. A path stays here from the claim until its descriptor is closed, or
// until taking the lock fails.
std::set<std::string> g_quorixHeldLocks;

bool claimLockInProcess(const std::string &path)
{
    std::lock_guard<std::mutex> guard(g_quorixHeldLocksMutex);
    // The test and the insertion are one step under the mutex, so of two threads opening the same
    // base only one gets true.
    return g_quorixHeldLocks.insert(path).second;
}

void releaseLockInProcess(const std::string &path)
{
    std::lock_guard<std::mutex> guard(g_quorixHeldLocksMutex);
    g_quorixHeldLocks.erase(path);
}

// Takes the lock file of the descriptor; -1 when it cannot be opened or is
// held elsewhere.
int acquireStationLock(const std::string &lockPath)
{
    // Must come before the file is opened, since merely opening and closing it again would lose a
    // lock this process already holds.
    if (!claimLockInProcess(lockPath))
        return -1;
    // O_CLOEXEC keeps the descriptor out of programs this process starts, and O_NOFOLLOW makes the
    // open fail when the file itself is a symbolic link. An existing lock file is reused as it is.
    // An empty path fails here too.
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0664);
    if (fd < 0) {
        releaseLockInProcess(lockPath);
        return -1;
    }
    // F_TLOCK fails at once instead of waiting for another process. Length 0 covers the file from
    // its start to whatever end it has, so an empty file can be locked.
    if (::lockf(fd, F_TLOCK, 0) != 0) {
        ::close(fd);
        // Without this the path would stay claimed and the base would be refused until the process
        // ends.
        releaseLockInProcess(lockPath);
        return -1;
    }
    return fd;
}

void releaseStationLock(int fd, const std::string &lockPath)
{
    // A negative descriptor means no lock was taken, so the claim, which may belong to another
    // handle, is left alone.
    if (fd < 0)
        return;
    ::lockf(fd, F_ULOCK, 0);
    ::close(fd);
    // Comes after the close: if the claim went first, another thread could lock the same file and
    // then lose that lock when this descriptor closes.
    releaseLockInProcess(lockPath);
}

// The user's private folder, which only the user can write, so no one else
// can plant or hold a base's lock file; every instance of the user finds the
// same one. Empty when there is none: no base is then opened.
std::string stationLockFolder()
{
    return QFile::encodeName(UserPrivateFolder::locate()).toStdString();
}

std::string stationLockPath(const QuorixStationDescriptor *descriptor)
{
    char path[QUORIX_LOCK_PATH_BYTES];
    // An unknown kind, no folder or a path too long for the buffer all end as an empty string,
    // which acquireStationLock then fails to open.
    if (!quorix_station_lock_path(descriptor, path, sizeof path))
        return std::string();
    return path;
}

// Opening: create the kind's command object and run its open sequence.
int openCommandObject(QuorixStationHandle_ *handle, const QuorixStationDescriptor &descriptor)
{
    switch (descriptor.kind) {
    case QUORIX_STATION_KIND_GEN1_HID: {
        // Stored in the handle before the result is known, so that after a failed open the caller
        // can free it through destroyCommandObject. The other kinds do the same.
        handle->gen1 = quorix2_api_create();
        if (!handle->gen1)
            return QUORIX_CMD_NO_RESOURCE;
        const char *path = descriptor.path[0] ? descriptor.path : nullptr;
        return quorix2_api_open(handle->gen1, path, quorix_station_event_forward, handle);
    }
    case QUORIX_STATION_KIND_24GHZ_SERIAL:
        handle->ghz24 = quorix24ghz_api_create_serial();
        if (!handle->ghz24)
            return QUORIX_CMD_NO_RESOURCE;
        return quorix24ghz_api_open_serial(handle->ghz24, descriptor.wpath, quorix_station_event_forward, handle);
    case QUORIX_STATION_KIND_24GHZ_HID:
        handle->ghz24 = quorix24ghz_api_create_hid();
        if (!handle->ghz24)
            return QUORIX_CMD_NO_RESOURCE;
        // Only the first-generation kind stands for "the first base" without
        // a path.
        if (!descriptor.path[0])
            return QUORIX_CMD_OPEN_FAILED;
        return quorix24ghz_api_open_hid(handle->ghz24, descriptor.path, quorix_station_event_forward, handle);
    default:
        return QUORIX_CMD_WRONG_KIND;
    }
}

// Works on a handle at any stage of opening: pointers not yet set are skipped, and clearing them
// makes a second call harmless.
void destroyCommandObject(QuorixStationHandle_ *handle)
{
    if (handle->gen1) {
        quorix2_api_destroy(handle->gen1);
        handle->gen1 = nullptr;
    }
    if (handle->ghz24) {
        quorix24ghz_api_destroy(handle->ghz24);
        handle->ghz24 = nullptr;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Statuses and the command-result table
// ---------------------------------------------------------------------------

uint32_t quorix_cmd_result_to_error(int result)
{
    // Results outside the table, such as -1 or 12, count as I/O errors. So do three results inside
    // it: wrong kind, not open and I/O.
    if (result < 0 || result >= kQuorixCmdResultCount)
        return QUORIX_ERR_IO;
    return kQuorixCmdResultErrors[result];
}

quorix_status quorix_status_ok()
{
    return quorix_status{1, QUORIX_ERR_NONE, 0};
}

quorix_status quorix_status_error(uint32_t err, uint64_t extra)
{
    return quorix_status{0, err, extra};
}

quorix_status quorix_status_from_cmd(int result, uint64_t extra)
{
    const uint32_t err = quorix_cmd_result_to_error(result);
    // `extra` survives only on failure: result 8 with extra 2 gives {0, 7, 2}, while result 0
    // gives {1, 0, 0} whatever extra was.
    return err == QUORIX_ERR_NONE ? quorix_status_ok() : quorix_status_error(err, extra);
}

const char *quorix_error_get_message(uint32_t code)
{
    // The code is unsigned, so one bound is enough. The text is static and must not be freed.
    return code < kQuorixErrorTextCount ? kQuorixErrorTexts[code] : "QUORIX_ERR_UNKNOWN";
}

int64_t quorix_time_ms_get()
{
    return get_time_ms_from_qtsdk();
}

// ---------------------------------------------------------------------------
// Hashing and hex text
// ---------------------------------------------------------------------------

uint64_t quorix_hash_fnv_1a_u64_buf(const void *buffer, int64_t length, uint64_t basis)
{
    // Returning the basis lets an empty piece pass through a chained hash without changing it.
    if (!buffer || length <= 0)
        return basis;
    const auto *bytes = static_cast<const uint8_t *>(buffer);
    uint64_t hash = basis;
    for (int64_t i = 0; i < length; ++i) {
        // FNV-1a order: XOR first, then multiply, wrapping at 64 bits. Swapping the two gives
        // other hashes and so other lock names. Passing a result as the next basis continues the
        // hash as if the pieces were one buffer.
        hash ^= bytes[i];
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// Same steps with the 32-bit prime; the result is not a shortened 64-bit hash.
uint32_t quorix_hash_fnv_1a_u32_buf(const void *buffer, int64_t length, uint32_t basis)
{
    if (!buffer || length <= 0)
        return basis;
    const auto *bytes = static_cast<const uint8_t *>(buffer);
    uint32_t hash = basis;
    for (int64_t i = 0; i < length; ++i) {
        hash ^= bytes[i];
        hash *= 0x01000193U;
    }
    return hash;
}

char *quorix_format_hex(char *destination, size_t size, const char *rowPrefix, const uint8_t *data, size_t length)
{
    if (!destination || size == 0)
        return destination;
    std::string text;
    for (size_t i = 0; data && i < length; ++i) {
        // The prefix is the only thing put between rows, so it has to bring the line break: with
        // "\n", 17 bytes give a break, 16 pairs, a break and one pair.
        if (i % 16 == 0 && rowPrefix)
            text += rowPrefix;
        // Two digits, a space and the terminator.
        char byteText[4];
        const bool lastOfRow = i % 16 == 15 || i + 1 == length;
        std::snprintf(byteText, sizeof byteText, lastOfRow ? "%02X" : "%02X ", data[i]);
        text += byteText;
    }
    std::snprintf(destination, size, "%s", text.c_str());
    return destination;
}

// ---------------------------------------------------------------------------
// Remote ids
// ---------------------------------------------------------------------------

bool quorix_remote_id_checksum_validate(const quorix_remote_id *id)
{
    // For example 12 34 56 needs the check byte 70 (hex).
    return id && id->bytes[3] == static_cast<uint8_t>(id->bytes[0] ^ id->bytes[1] ^ id->bytes[2]);
}

uint8_t quorix_remote_id_checksum_write(quorix_remote_id *id)
{
    // The 0 returned for null can also be a real check byte: 01 ^ 02 ^ 03 is 0.
    if (!id)
        return 0;
    id->bytes[3] = static_cast<uint8_t>(id->bytes[0] ^ id->bytes[1] ^ id->bytes[2]);
    return id->bytes[3];
}

// ---------------------------------------------------------------------------
// Lock names
// ---------------------------------------------------------------------------

bool quorix_station_lock_name(const QuorixStationDescriptor *descriptor, char *name, size_t size)
{
    // The kind is checked first because it selects the path view to read and indexes the prefix
    // table.
    if (!descriptor || !quorixKindValid(descriptor->kind) || !name || size == 0)
        return false;
    uint64_t hash = quorix_hash_fnv_1a_64_init;
    if (descriptor->kind == QUORIX_STATION_KIND_24GHZ_SERIAL) {
        // The wide characters' 4-byte units, little-endian.
        const size_t count = wcsnlen(descriptor->wpath, QUORIX_DESCRIPTOR_PATH_BYTES / sizeof(wchar_t));
        for (size_t i = 0; i < count; ++i) {
            const uint32_t unit = static_cast<uint32_t>(descriptor->wpath[i]);
            // Split by shifts, so the hash does not depend on the machine's byte order: unit 0x41
            // is hashed as 41 00 00 00.
            const uint8_t bytes[4] = {static_cast<uint8_t>(unit), static_cast<uint8_t>(unit >> 8),
                                      static_cast<uint8_t>(unit >> 16), static_cast<uint8_t>(unit >> 24)};
            hash = quorix_hash_fnv_1a_u64_buf(bytes, 4, hash);
        }
    } else {
        // Bounded by the array, so a path without a terminator is not read past its end; the
        // terminator itself is not hashed.
        const size_t count = strnlen(descriptor->path, QUORIX_DESCRIPTOR_PATH_BYTES);
        hash = quorix_hash_fnv_1a_u64_buf(descriptor->path, static_cast<int64_t>(count), hash);
    }
    // Kind 0 with hash 0x12ABCDEF01 gives "quorix_2_00000012ABCDEF01". The longest name, with a
    // 16-character prefix, needs 34 bytes including the terminator.
    std::snprintf(name, size, "%s_%08X%08X", kQuorixKinds[descriptor->kind].lockPrefix,
                  static_cast<unsigned>(hash >> 32), static_cast<unsigned>(hash & 0xFFFFFFFFu));
    return true;
}

bool quorix_station_lock_path(const QuorixStationDescriptor *descriptor, char *path, size_t size)
{
    char name[QUORIX_LOCK_NAME_BYTES];
    if (!quorix_station_lock_name(descriptor, name, sizeof name) || !path || size == 0)
        return false;
    const std::string folder = stationLockFolder();
    if (folder.empty())
        return false;
    const int written = std::snprintf(path, size, "%s/%s.lock", folder.c_str(), name);
    // snprintf returns the length it wanted, so a result equal to `size` already means the path
    // was cut. A cut path is refused because different bases could end up sharing it.
    return written > 0 && static_cast<size_t>(written) < size;
}

// ---------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------

void quorix_station_event_forward(QuorixStationHandle_ *handle, const QuorixEventData *event)
{
    // A handle may be opened without a callback; its events are then dropped.
    if (handle && handle->callback)
        handle->callback(handle->user, handle, event);
}

// ---------------------------------------------------------------------------
// Enumeration
// ---------------------------------------------------------------------------

QuorixStationInfo *quorix_station_info_new(int32_t kind)
{
    auto *node = new (std::nothrow) QuorixStationInfo();
    if (!node)
        return nullptr;
    // Leaves `next` null and the whole path union zero, so both path views start out empty.
    std::memset(node, 0, sizeof *node);
    node->kind.reserved = 1;
    node->kind.kind = kind;
    node->descriptor.reserved = 1;
    node->descriptor.kind = kind;
    return node;
}

QuorixStationInfo *quorix_station_enumerate()
{
    QuorixStationInfo *list = quorix2_api_enumerate();
    QuorixStationInfo *ghz24 = quorix24ghz_api_enumerate();
    // With no first-generation base the second list is the whole result, null when that is empty
    // too.
    if (!list)
        return ghz24;
    QuorixStationInfo *last = list;
    // Finds the tail, so first-generation bases come before the 2.4 GHz ones and one free call
    // releases both lists.
    while (last->next)
        last = last->next;
    last->next = ghz24;
    return list;
}

void quorix_station_enumerate_free(QuorixStationInfo *list)
{
    while (list) {
        // Read before the delete, since the node is gone afterwards.
        QuorixStationInfo *next = list->next;
        delete list;
        list = next;
    }
}

// ---------------------------------------------------------------------------
// Open and close
// ---------------------------------------------------------------------------

quorix_status quorix_station_open(quorix_station_callback callback, void *user, QuorixStationHandle_ **handleOut,
                                  QuorixStationDescriptor descriptor)
{
    // Nothing stored until the open succeeds.
    if (handleOut)
        *handleOut = nullptr;
    // The kind has to be known before the cut below, which writes through one view of the shared
    // path bytes. The descriptor is a copy, so the caller's own stays unchanged.
    if (!handleOut || !quorixKindValid(descriptor.kind))
        return quorix_status_error(QUORIX_ERR_INVALID_PARAM);

    // Paths are cut to what their kind allows, whatever the caller left there.
    if (descriptor.kind == QUORIX_STATION_KIND_24GHZ_SERIAL)
        descriptor.wpath[QUORIX_SERIAL_PATH_MAX_CHARS] = L'\0';
    else
        descriptor.path[QUORIX_HID_PATH_MAX_CHARS] = '\0';

    // One process at a time per base: its lock file.
    const std::string lockPath = stationLockPath(&descriptor);
    const int lockFd = acquireStationLock(lockPath);
    // Any failure to get the lock, a missing private folder included, is reported as a base in
    // use.
    if (lockFd < 0) {
        qCDebug(qxCategory) << "base station in use:" << lockPath.c_str();
        return quorix_status_error(QUORIX_ERR_DEVICE_IN_USE);
    }

    // The handle.
    auto *handle = new (std::nothrow) QuorixStationHandle_();
    if (!handle) {
        releaseStationLock(lockFd, lockPath);
        return quorix_status_error(QUORIX_ERR_DATA_ALLOC);
    }
    handle->lockFd = lockFd;
    std::snprintf(handle->lockPath, sizeof handle->lockPath, "%s", lockPath.c_str());
    handle->kind = descriptor.kind;
    // Callback and user data must be in place before openCommandObject, which hands the handle to
    // the command object as the target of its events.
    handle->callback = callback;
    handle->user = user;
    handle->state = QUORIX_STATE_IDLE;
    handle->previousState = QUORIX_STATE_IDLE;

    // The command object, its transport and the open sequence; a failure
    // undoes everything above.
    const int result = openCommandObject(handle, descriptor);
    if (result != QUORIX_CMD_OK) {
        qCDebug(qxCategory) << "open failed, command result" << result;
        // The command object goes before the lock, so another process cannot take the base while
        // this one still has an object for it.
        destroyCommandObject(handle);
        releaseStationLock(lockFd, lockPath);
        delete handle;
        return quorix_status_from_cmd(result);
    }
    *handleOut = handle;
    return quorix_status_ok();
}

quorix_status quorix_station_close(QuorixStationHandle_ *handle)
{
    if (!handle)
        return quorix_status_ok();
    // The descriptor is kept aside for the release at the end, and the handle no longer shows a
    // lock while it is being taken down. The handle is deleted here without taking its mutex, so
    // no other call may be using it.
    const int lockFd = handle->lockFd;
    handle->lockFd = -1;
    if (handle->gen1)
        quorix2_api_close(handle->gen1);
    if (handle->ghz24)
        quorix24ghz_api_close(handle->ghz24);
    destroyCommandObject(handle);
    // Needs the path stored in the handle, so it must run before the delete.
    releaseStationLock(lockFd, handle->lockPath);
    delete handle;
    return quorix_status_ok();
}

bool quorix_station_transport_connected(QuorixStationHandle_ *handle)
{
    // Neither checks for null nor locks; quorix_station_is_connected does both before calling it.
    if (handle->gen1)
        return quorix2_api_is_connected(handle->gen1);
    if (handle->ghz24)
        return quorix24ghz_api_is_connected(handle->ghz24);
    return false;
}

bool quorix_station_is_connected(QuorixStationHandle_ *handle)
{
    if (!handle)
        return false;
    // The mutex is recursive, so a thread that already holds the handle's lock can ask without
    // blocking itself.
    std::lock_guard<std::recursive_mutex> guard(handle->lock);
    return quorix_station_transport_connected(handle);
}

// ---------------------------------------------------------------------------
// The table of entry points
// ---------------------------------------------------------------------------

const QuorixEntryTable quorix = {
    quorix_station_enumerate,
    quorix_station_enumerate_free,
    quorix_station_open,
    quorix_station_close,
    quorix_station_is_connected,
    quorix_station_fw_rev_get,
    quorix_station_check_frequency,
    quorix_config_get,
    quorix_config_set,
    quorix_state_enter_login,
    quorix_state_exit_login,
    quorix_state_enter_voting,
    quorix_state_exit_voting,
    quorix_error_get_message,
    quorix_time_ms_get,
};
