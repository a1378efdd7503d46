// The process-wide list of installed simulated bases, seen by the station
// driver through its HID device provider and its serial-port discovery.

#include "support/basesim/BaseSimImpl.h"

#include "QuorixUSB/station/quorix_hid_device.h"
#include "platforms/ISerialPortDiscovery.h"

#include <algorithm>

namespace basesim {

namespace {

// One HID device the driver opened on a simulated base.
class SimHidDevice : public QuorixHidDevice
{
public:
    explicit SimHidDevice(std::shared_ptr<SimHidEndpoint> endpoint)
        : m_endpoint(std::move(endpoint))
    {
    }
    ~SimHidDevice() override { close(); }

    bool setNonBlocking(bool) override { return true; }

    // Gives the number of bytes copied, 0 when the timeout passes with no report, and -1 once the
    // device is closed or the base lost. A negative timeout waits without limit.
    int read(uint8_t *data, size_t length, int timeoutMs) override
    {
        std::unique_lock<std::mutex> lock(m_endpoint->mutex);
        const auto ready = [&] { return m_closed || m_endpoint->lost || !m_endpoint->input.empty(); };
        if (timeoutMs < 0)
            m_endpoint->arrived.wait(lock, ready);
        else
            m_endpoint->arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
        // Checked before the queue, so reports still waiting are not delivered after a loss or a
        // close.
        if (m_closed || m_endpoint->lost)
            return -1;
        if (m_endpoint->input.empty())
            return 0;
        const std::vector<uint8_t> report = std::move(m_endpoint->input.front());
        m_endpoint->input.pop_front();
        // One call takes one report. What does not fit in the caller's buffer is dropped with it,
        // not kept for the next read.
        const size_t count = std::min(length, report.size());
        std::copy(report.begin(), report.begin() + long(count), data);
        return int(count);
    }

    int write(const uint8_t *data, size_t length) override
    {
        {
            std::lock_guard<std::mutex> lock(m_endpoint->mutex);
            if (m_closed || m_endpoint->lost || length == 0)
                return -1;
        }
        // The endpoint's mutex is released by now, so code under the sink may take it to queue a
        // reply. The sink mutex stays held through the call, so a sink cannot be cleared under it
        // while it runs.
        std::lock_guard<std::mutex> sinkLock(m_endpoint->sinkMutex);
        if (!m_endpoint->sink)
            return -1;
        m_endpoint->sink(std::vector<uint8_t>(data, data + length));
        return int(length);
    }

    void close() override
    {
        {
            // Set under the mutex the reader's wait uses, so a reader about to sleep cannot miss
            // the change.
            std::lock_guard<std::mutex> lock(m_endpoint->mutex);
            m_closed = true;
        }
        // Several devices can share one endpoint and its condition, so all waiters are woken and
        // each checks its own m_closed.
        m_endpoint->arrived.notify_all();
    }

private:
    std::shared_ptr<SimHidEndpoint> m_endpoint;
    bool m_closed = false; // guarded by the endpoint's mutex
};

// Answers the driver's HID and serial-port questions from one list of sims. It is hooked into the
// driver while that list has entries, and the list shares ownership of each sim.
class SimBaseRegistry : public QuorixHidDeviceProvider, public ISerialPortDiscovery
{
public:
    void add(const std::shared_ptr<BaseSim::Impl> &sim)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sims.push_back(sim);
        // The first sim hooks the registry in; later ones find it there already.
        if (m_sims.size() == 1) {
            quorix_hid_set_provider(this);
            ISerialPortDiscovery::setInstance(this);
        }
    }

    void remove(const BaseSim::Impl *sim)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sims.erase(std::remove_if(m_sims.begin(), m_sims.end(),
                                    [&](const std::shared_ptr<BaseSim::Impl> &s) { return s.get() == sim; }),
                     m_sims.end());
        // The hooks come out with the last sim, so the driver then sees no provider from here.
        if (m_sims.empty()) {
            quorix_hid_set_provider(nullptr);
            ISerialPortDiscovery::setInstance(nullptr);
        }
    }

    std::vector<std::string> enumerate(uint16_t vendorId, uint16_t productId) override
    {
        return matchingPaths(vendorId, productId, true);
    }

    std::unique_ptr<QuorixHidDevice> open(const std::string &path) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto &sim : m_sims) {
            // Lock order is the registry's mutex, then the sim's. Code that holds a sim's mutex
            // must not call into the registry, or two threads could wait for each other.
            std::lock_guard<std::mutex> simLock(sim->mutex);
            // The device gets the current endpoint, not the sim, so it can outlive the sim's place
            // in the list.
            if (sim->isHid() && sim->plugged && sim->hidPath == path)
                return std::make_unique<SimHidDevice>(sim->endpoint);
        }
        return nullptr;
    }

    std::unique_ptr<QuorixHidDevice> openFirst(uint16_t vendorId, uint16_t productId) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto &sim : m_sims) {
            std::lock_guard<std::mutex> simLock(sim->mutex);
            if (sim->isHid() && sim->plugged && vendorId == QUORIX_USB_VENDOR_ID && sim->productId() == productId)
                return std::make_unique<SimHidDevice>(sim->endpoint);
        }
        return nullptr;
    }

    std::vector<std::string> serialPorts(uint16_t vendorId, uint16_t productId) override
    {
        return matchingPaths(vendorId, productId, false);
    }

private:
    // Paths of the plugged sims of these ids and this transport, in install order.
    std::vector<std::string> matchingPaths(uint16_t vendorId, uint16_t productId, bool hid)
    {
        std::vector<std::string> paths;
        std::lock_guard<std::mutex> lock(m_mutex);
        if (vendorId != QUORIX_USB_VENDOR_ID)
            return paths;
        for (const auto &sim : m_sims) {
            std::lock_guard<std::mutex> simLock(sim->mutex);
            // The transport must match as well, so a serial base does not turn up among HID paths,
            // nor the reverse.
            if (sim->isHid() == hid && sim->plugged && sim->productId() == productId)
                paths.push_back(hid ? sim->hidPath : sim->ptyPath);
        }
        return paths;
    }

    std::mutex m_mutex;
    std::vector<std::shared_ptr<BaseSim::Impl>> m_sims;
};

SimBaseRegistry &simBaseRegistry()
{
    // Built on first use, which C++ makes thread-safe, so it does not depend on the order of
    // static initialization.
    static SimBaseRegistry registry;
    return registry;
}

} // namespace

void registerInstalledSim(const std::shared_ptr<BaseSim::Impl> &sim)
{
    simBaseRegistry().add(sim);
}

void unregisterInstalledSim(const BaseSim::Impl *sim)
{
    simBaseRegistry().remove(sim);
}

} // namespace basesim
