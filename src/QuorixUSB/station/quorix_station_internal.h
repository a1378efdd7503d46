#pragma once
// What the station layer's sources share: the handle, the command-result
// translation and the event forwarder.

#include "QuorixUSB/station/quorix_station.h"

#include <cstddef>
#include <cstdint>
#include <mutex>

struct quorix2_api;
struct quorix24ghz_api;

constexpr size_t QUORIX_DISPLAY_LINE_CHARS = 16;
constexpr size_t QUORIX_WELCOME_CHARS = 8;
constexpr size_t QUORIX_LOCK_NAME_BYTES = 100;
constexpr size_t QUORIX_LOCK_PATH_BYTES = 4096; // a runtime folder path, then the name

struct QuorixStationHandle_
{
    int lockFd = -1; // -1 once closing has begun
    char lockPath[QUORIX_LOCK_PATH_BYTES] = {};
    std::recursive_mutex lock;
    int32_t kind = 0;
    int32_t state = QUORIX_STATE_IDLE;
    int32_t previousState = QUORIX_STATE_IDLE;
    quorix_station_callback callback = nullptr;
    void *user = nullptr;
    // The command object of the kind: gen1 for kind 0, ghz24 for kinds 1 and 2.
    quorix2_api *gen1 = nullptr;
    quorix24ghz_api *ghz24 = nullptr;
    // First-generation caches: that base cannot report these back.
    bool line1Set = false;
    char line1[QUORIX_DISPLAY_LINE_CHARS + 1] = {};
    bool line2Set = false;
    char line2[QUORIX_DISPLAY_LINE_CHARS + 1] = {};
    bool welcomeSet = false;
    char welcome[QUORIX_WELCOME_CHARS + 1] = {};
};

// The station error of a command result.
uint32_t quorix_cmd_result_to_error(int result);
// A status from a command result; `extra` only travels with a failure.
quorix_status quorix_status_from_cmd(int result, uint64_t extra = 0);
quorix_status quorix_status_ok();
quorix_status quorix_status_error(uint32_t err, uint64_t extra = 0);

// Hands one event to the handle's callback with its user data; nothing when no
// callback is registered.
void quorix_station_event_forward(QuorixStationHandle_ *handle, const QuorixEventData *event);

// The lock name "<prefix>_<16 upper-case hex digits>" of a descriptor (kinds
// 0 and 2 hash the path's bytes, kind 1 the wide characters' 4-byte units),
// and the lock file "<name>.lock" in the user's runtime folder (/tmp where
// there is none). False for an unknown kind, or a path that does not fit.
bool quorix_station_lock_name(const QuorixStationDescriptor *descriptor, char *name, size_t size);
bool quorix_station_lock_path(const QuorixStationDescriptor *descriptor, char *path, size_t size);

// Whether the handle's transport is open and not lost; the caller holds the
// handle lock.
bool quorix_station_transport_connected(QuorixStationHandle_ *handle);
