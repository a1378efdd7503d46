#pragma once
// A small HID device behind the station driver's HID seam for unit tests:
// records what is written, hands out queued input reports, answers writes
// through a scriptable responder and can be unplugged.

#include "QuorixUSB/station/quorix_hid_device.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

using FakeReport = std::vector<uint8_t>;

class FakeHidState
{
public:
    // Called for every written report (without the state's lock held); the
    // returned reports are queued as input.
    std::function<std::vector<FakeReport>(const FakeReport &written)> responder;
    bool refuseNonBlocking = false;
    bool failWrites = false;

    void push(FakeReport report)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_input.push_back(std::move(report));
        m_changed.notify_all();
    }
    void unplug()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_gone = true;
        m_changed.notify_all();
    }
    std::vector<FakeReport> written()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_written;
    }
    // Waits (generously) until `count` reports were written.
    bool waitForWritten(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, limit, [&] { return m_written.size() >= count; });
    }
    // Waits until every queued input report has been read.
    bool waitForInputDrained(std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, limit, [&] { return m_input.empty(); });
    }
    int openCount()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_opens;
    }

    // Device side.
    void opened()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        ++m_opens;
    }
    int read(uint8_t *data, size_t length, int timeoutMs)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !m_input.empty() || m_gone; });
        if (m_input.empty())
            return m_gone ? -1 : 0;
        FakeReport report = std::move(m_input.front());
        m_input.pop_front();
        m_changed.notify_all();
        const size_t count = std::min(length, report.size());
        std::copy(report.begin(), report.begin() + static_cast<std::ptrdiff_t>(count), data);
        return static_cast<int>(count);
    }
    int write(const uint8_t *data, size_t length)
    {
        FakeReport report(data, data + length);
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            if (m_gone || failWrites)
                return -1;
            m_written.push_back(report);
            m_changed.notify_all();
        }
        if (responder) {
            for (FakeReport &reply : responder(report))
                push(std::move(reply));
        }
        return static_cast<int>(length);
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<FakeReport> m_input;
    std::vector<FakeReport> m_written;
    bool m_gone = false;
    int m_opens = 0;
};

class FakeHidDevice : public QuorixHidDevice
{
public:
    explicit FakeHidDevice(std::shared_ptr<FakeHidState> state)
        : m_state(std::move(state))
    {
        m_state->opened();
    }
    bool setNonBlocking(bool) override { return !m_state->refuseNonBlocking; }
    int read(uint8_t *data, size_t length, int timeoutMs) override
    {
        return m_closed ? -1 : m_state->read(data, length, timeoutMs);
    }
    int write(const uint8_t *data, size_t length) override { return m_closed ? -1 : m_state->write(data, length); }
    void close() override { m_closed = true; }

private:
    std::shared_ptr<FakeHidState> m_state;
    bool m_closed = false;
};

// Devices by path, each with its USB ids; installed for the lifetime of the
// object.
class FakeHidProvider : public QuorixHidDeviceProvider
{
public:
    FakeHidProvider() { quorix_hid_set_provider(this); }
    ~FakeHidProvider() override { quorix_hid_set_provider(nullptr); }

    std::shared_ptr<FakeHidState> add(const std::string &path, uint16_t vendorId, uint16_t productId)
    {
        auto state = std::make_shared<FakeHidState>();
        m_devices.push_back(Entry{path, vendorId, productId, state});
        return state;
    }

    std::vector<std::string> enumerate(uint16_t vendorId, uint16_t productId) override
    {
        std::vector<std::string> paths;
        for (const Entry &entry : m_devices) {
            if (entry.vendorId == vendorId && entry.productId == productId)
                paths.push_back(entry.path);
        }
        return paths;
    }
    std::unique_ptr<QuorixHidDevice> open(const std::string &path) override
    {
        for (const Entry &entry : m_devices) {
            if (entry.path == path)
                return std::make_unique<FakeHidDevice>(entry.state);
        }
        return nullptr;
    }
    std::unique_ptr<QuorixHidDevice> openFirst(uint16_t vendorId, uint16_t productId) override
    {
        for (const Entry &entry : m_devices) {
            if (entry.vendorId == vendorId && entry.productId == productId)
                return std::make_unique<FakeHidDevice>(entry.state);
        }
        return nullptr;
    }

private:
    struct Entry
    {
        std::string path;
        uint16_t vendorId;
        uint16_t productId;
        std::shared_ptr<FakeHidState> state;
    };
    std::vector<Entry> m_devices;
};

// A 64-byte report starting with the given bytes.
inline FakeReport fakeReport(std::initializer_list<uint8_t> head)
{
    FakeReport report(64, 0);
    std::copy(head.begin(), head.end(), report.begin());
    return report;
}

// A path no other test process uses, so lock files never collide.
inline std::string uniqueDevicePath(const std::string &tag)
{
    static int counter = 0;
    return "/fake/quorix-test/" + tag + "-" + std::to_string(::getpid()) + "-"
           + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "-"
           + std::to_string(++counter);
}
