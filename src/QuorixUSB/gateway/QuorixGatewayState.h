#pragma once

// Gateway state that the station callback reads on the station's reader
// thread while the API_ operations change it on the application's thread:
// single words, read and written atomically.

#include "QuorixUSB/gateway/QuorixGateway.h"
#include "QuorixUSB/station/quorix_station.h"

#include <atomic>
#include <cstdint>

extern std::atomic<API_ErrorCallback> g_error_callback;
extern std::atomic<API_InstructorCallback> g_instructorCallback;
extern std::atomic<API_FrequencyCallback> g_frequencyCallback;
extern std::atomic<API_ClickerMessageCallback> g_clickerMessageCallback;

extern std::atomic<uint16_t> g_questionType;
extern std::atomic<bool> g_modeActive;

// Registered with quorix_station_open; the user data is the session's uploader or null.
void stationCallback(void *user, QuorixStationHandle_ *handle, const QuorixEventData *event);
