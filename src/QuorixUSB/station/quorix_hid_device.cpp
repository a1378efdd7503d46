/*
 * Gives the station code HID devices through an exchangeable provider, with hidapi as the default,
 * and buffers their input reports. A queue object takes over an opened device and starts a thread
 * that keeps reading it, so reports are collected even while no caller is reading. Readers take
 * reports from the queue in order of arrival, while writes go straight to the device. When the
 * queue is full the oldest reports give way and are counted. A read error ends the thread, and
 * readers learn of it once the queue is empty.
 */
#include "QuorixUSB/station/quorix_hid_device.h"

#include "util/qxlog.h"

#include <hidapi/hidapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// How long one pump read waits, so that a stop request is seen promptly.
constexpr int kHidPumpReadTimeoutMs = 100;
constexpr size_t kHidPumpReportBytes = 64;

// Read on the threads that enumerate and open bases.
std::atomic<QuorixHidDeviceProvider *> g_installedHidProvider{nullptr};

// hidapi needs one initialisation per process before any other call.
bool ensureHidapiInitialised()
{
    // The static initialiser runs once, even with several threads calling, and its result is kept:
    // after a failed hid_init, later calls return false without another try.
    static const bool initialised = hid_init() == 0;
    return initialised;
}

// Owns the hidapi handle. After close() the handle is null, so reads and writes return -1 and a
// second close, such as the destructor's, does nothing.
class QuorixHidapiDevice : public QuorixHidDevice
{
public:
    explicit QuorixHidapiDevice(hid_device *device)
        : m_device(device)
    {
    }
    ~QuorixHidapiDevice() override { close(); }

    bool setNonBlocking(bool nonBlocking) override
    {
        return m_device && hid_set_nonblocking(m_device, nonBlocking ? 1 : 0) == 0;
    }
    int read(uint8_t *data, size_t length, int timeoutMs) override
    {
        if (!m_device)
            return -1;
        // hidapi returns the byte count, 0 when the timeout passes without a report, and -1 on
        // error; the pump relies on this distinction.
        return hid_read_timeout(m_device, data, length, timeoutMs);
    }
    int write(const uint8_t *data, size_t length) override
    {
        if (!m_device)
            return -1;
        return hid_write(m_device, data, length);
    }
    void close() override
    {
        if (m_device) {
            hid_close(m_device);
            m_device = nullptr;
        }
    }

private:
    hid_device *m_device;
};

} // namespace

// ---------------------------------------------------------------------------
// hidapi provider
// ---------------------------------------------------------------------------

std::vector<std::string> QuorixHidapiProvider::enumerate(uint16_t vendorId, uint16_t productId)
{
    std::vector<std::string> paths;
    if (!ensureHidapiInitialised())
        return paths;
    hid_device_info *list = hid_enumerate(vendorId, productId);
    for (hid_device_info *info = list; info; info = info->next)
        paths.emplace_back(info->path ? info->path : "");
    // The paths were copied into strings above, so the list can be released here.
    hid_free_enumeration(list);
    return paths;
}

std::unique_ptr<QuorixHidDevice> QuorixHidapiProvider::open(const std::string &path)
{
    if (!ensureHidapiInitialised())
        return nullptr;
    hid_device *device = hid_open_path(path.c_str());
    if (!device)
        return nullptr;
    return std::make_unique<QuorixHidapiDevice>(device);
}

std::unique_ptr<QuorixHidDevice> QuorixHidapiProvider::openFirst(uint16_t vendorId, uint16_t productId)
{
    if (!ensureHidapiInitialised())
        return nullptr;
    // The null serial number matches any, so the first device with these ids is opened.
    hid_device *device = hid_open(vendorId, productId, nullptr);
    if (!device)
        return nullptr;
    return std::make_unique<QuorixHidapiDevice>(device);
}

QuorixHidDeviceProvider *quorix_hid_provider()
{
    if (QuorixHidDeviceProvider *installed = g_installedHidProvider.load())
        return installed;
    static QuorixHidapiProvider hidapiProvider;
    return &hidapiProvider;
}

// The provider is not owned and must outlive its use. Null brings back the hidapi provider;
// devices already open are unaffected.
void quorix_hid_set_provider(QuorixHidDeviceProvider *provider)
{
    g_installedHidProvider = provider;
}

// ---------------------------------------------------------------------------
// Input-report queue
// ---------------------------------------------------------------------------

struct QuorixHidInputQueue::Private
{
    std::unique_ptr<QuorixHidDevice> device;
    // Guards reports, depth, dropped and failed. The device pointer is set before the thread
    // starts and stays unchanged until it is joined.
    mutable std::mutex mutex;
    std::condition_variable arrived;
    std::deque<std::vector<uint8_t>> reports;
    int depth = QUORIX_HID_INPUT_QUEUE_DEPTH;
    uint64_t dropped = 0;
    // Set by the pump on a read error and never reset.
    bool failed = false;
    std::atomic<bool> stop{false};
    std::thread pumpThread;

    // Drops the oldest reports beyond the depth; the caller holds the mutex.
    // Whether a log line is due.
    bool trim()
    {
        const uint64_t before = dropped;
        // With depth 3 and 5 reports queued, the two oldest go, dropped rises by 2 and the newest
        // three stay.
        while (static_cast<int>(reports.size()) > depth) {
            reports.pop_front();
            ++dropped;
        }
        return quorix_drop_log_due(before, dropped);
    }
};

namespace {

void logDroppedReports(uint64_t dropped, int depth)
{
    qCWarning(qxCategory) << "HID input reports dropped, queue full at" << depth << "reports:" << dropped
                          << "dropped so far";
}

} // namespace

QuorixHidInputQueue::QuorixHidInputQueue(std::unique_ptr<QuorixHidDevice> device, int depth)
    : d(std::make_unique<Private>())
{
    d->device = std::move(device);
    d->depth = depth > 0 ? depth : QUORIX_HID_INPUT_QUEUE_DEPTH;
    // Started last, because the pump uses the device and the depth at once.
    d->pumpThread = std::thread(&QuorixHidInputQueue::pump, this);
}

QuorixHidInputQueue::~QuorixHidInputQueue()
{
    // The order matters: the pump may be inside a device read, so the device is closed only after
    // the join. An idle pump notices the flag when its timed read ends, after about 100 ms.
    d->stop = true;
    if (d->pumpThread.joinable())
        d->pumpThread.join();
    if (d->device)
        d->device->close();
}

void QuorixHidInputQueue::pump()
{
    uint8_t buffer[kHidPumpReportBytes];
    while (!d->stop) {
        const int count = d->device->read(buffer, sizeof buffer, kHidPumpReadTimeoutMs);
        if (count < 0) {
            std::lock_guard<std::mutex> guard(d->mutex);
            d->failed = true;
            // A failure concerns every waiting reader, so all are woken; a new report below serves
            // just one.
            d->arrived.notify_all();
            return;
        }
        if (count == 0)
            continue;
        bool logDue = false;
        uint64_t dropped = 0;
        int depth = 0;
        {
            std::lock_guard<std::mutex> guard(d->mutex);
            d->reports.emplace_back(buffer, buffer + count);
            logDue = d->trim();
            dropped = d->dropped;
            depth = d->depth;
            d->arrived.notify_one();
        }
        // Logged after the lock is released, so that a slow log does not hold up readers.
        if (logDue)
            logDroppedReports(dropped, depth);
    }
}

// Returns the bytes copied, 0 on timeout, or -1 after a device failure. A negative timeout counts
// as 0 and does not block.
int QuorixHidInputQueue::read(uint8_t *data, size_t length, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(d->mutex);
    d->arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs),
                        [this] { return !d->reports.empty() || d->failed; });
    // Reports queued before a failure are still delivered; -1 appears only when none are left.
    if (d->reports.empty())
        return d->failed ? -1 : 0;
    const std::vector<uint8_t> report = std::move(d->reports.front());
    d->reports.pop_front();
    // A report longer than the caller's buffer is cut, and its remainder is lost because the
    // report has already left the queue.
    const size_t count = report.size() < length ? report.size() : length;
    std::copy(report.begin(), report.begin() + static_cast<std::ptrdiff_t>(count), data);
    return static_cast<int>(count);
}

int QuorixHidInputQueue::write(const uint8_t *data, size_t length)
{
    return d->device->write(data, length);
}

// Values below 1 are ignored. Shrinking takes effect at once: the oldest reports beyond the new
// depth are dropped and counted.
void QuorixHidInputQueue::setDepth(int depth)
{
    if (depth < 1)
        return;
    bool logDue = false;
    uint64_t dropped = 0;
    {
        std::lock_guard<std::mutex> guard(d->mutex);
        d->depth = depth;
        logDue = d->trim();
        dropped = d->dropped;
    }
    if (logDue)
        logDroppedReports(dropped, depth);
}

int QuorixHidInputQueue::depth() const
{
    std::lock_guard<std::mutex> guard(d->mutex);
    return d->depth;
}

uint64_t QuorixHidInputQueue::droppedCount() const
{
    std::lock_guard<std::mutex> guard(d->mutex);
    return d->dropped;
}

int hid_SetNumInputBuffers(QuorixHidInputQueue *queue, int count)
{
    if (!queue || count < 1)
        return -1;
    queue->setDepth(count);
    return 0;
}

int hid_GetNumInputBuffers(QuorixHidInputQueue *queue, int *count)
{
    if (!queue || !count)
        return -1;
    *count = queue->depth();
    return 0;
}
