#pragma once
// Records what a station hands to its callback, for tests:
//
//     basesim::StationEventLog log;
//     quorix_station_open(&basesim::StationEventLog::callback, &log, &handle, sim.descriptor());
//     ASSERT_TRUE(log.waitFor(QUORIX_EVENT_TYPE_STUDENT_VIRT_KEY));
//
// The callback runs on the station's reader thread; the rest on any thread.

#include "QuorixUSB/station/quorix_station.h"
#include "support/TestWait.h"

#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace basesim {

class StationEventLog
{
public:
    static void callback(void *user, QuorixStationHandle_ *handle, const QuorixEventData *event)
    {
        auto *log = static_cast<StationEventLog *>(user);
        std::lock_guard<std::mutex> lock(log->m_mutex);
        log->m_events.push_back(*event);
        log->m_threads.push_back(std::this_thread::get_id());
        log->m_handles.push_back(handle);
    }

    std::vector<QuorixEventData> events() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    std::vector<QuorixEventData> ofType(int32_t type) const
    {
        std::vector<QuorixEventData> found;
        for (const auto &event : events())
            if (event.event_type == type)
                found.push_back(event);
        return found;
    }
    // The thread each event came on, in order.
    std::vector<std::thread::id> threads() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_threads;
    }
    // The station handle each event came with, in order.
    std::vector<QuorixStationHandle_ *> handles() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_handles;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.clear();
        m_threads.clear();
        m_handles.clear();
    }
    // Runs this thread's Qt events until `count` events of the type arrived.
    bool waitFor(int32_t type, size_t count = 1, int timeoutMs = kWaitMs) const
    {
        return waitUntil([&] { return ofType(type).size() >= count; }, timeoutMs);
    }
    // The same for `count` events of any type.
    bool waitForCount(size_t count, int timeoutMs = kWaitMs) const
    {
        return waitUntil([&] { return events().size() >= count; }, timeoutMs);
    }

private:
    mutable std::mutex m_mutex;
    std::vector<QuorixEventData> m_events;
    std::vector<std::thread::id> m_threads;
    std::vector<QuorixStationHandle_ *> m_handles;
};

// A station event's remote id as the base sent its four bytes, first byte
// first (e.g. "12345670"); the check byte is printed as received.
inline std::string eventRemoteHex(uint32_t remoteId)
{
    char text[9];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", remoteId & 0xFF, (remoteId >> 8) & 0xFF,
                  (remoteId >> 16) & 0xFF, remoteId >> 24);
    return text;
}

} // namespace basesim
