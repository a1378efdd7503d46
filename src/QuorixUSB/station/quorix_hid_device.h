#pragma once
// The HID seam of the station driver: an abstract device and a process-wide
// provider that enumerates and opens devices. The product uses hidapi; tests
// install a provider whose devices are simulated bases.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One opened HID device.
class QuorixHidDevice
{
public:
    virtual ~QuorixHidDevice() = default;

    // Switches reads to non-blocking; false when the device refuses.
    virtual bool setNonBlocking(bool nonBlocking) = 0;
    // Reads one input report of at most `length` bytes, waiting up to
    // `timeoutMs`. Returns the byte count, 0 when nothing arrived, -1 when the
    // device failed (gone).
    virtual int read(uint8_t *data, size_t length, int timeoutMs) = 0;
    // Writes one output report (report id first). Returns the bytes written or
    // -1 on failure.
    virtual int write(const uint8_t *data, size_t length) = 0;
    // Releases the device; later reads and writes fail.
    virtual void close() = 0;
};

// Enumerates and opens HID devices.
class QuorixHidDeviceProvider
{
public:
    virtual ~QuorixHidDeviceProvider() = default;

    // Paths of the attached devices with these ids, in the library's order.
    virtual std::vector<std::string> enumerate(uint16_t vendorId, uint16_t productId) = 0;
    // Opens the device with this path; null when it cannot be opened.
    virtual std::unique_ptr<QuorixHidDevice> open(const std::string &path) = 0;
    // Opens the first attached device with these ids; null when none.
    virtual std::unique_ptr<QuorixHidDevice> openFirst(uint16_t vendorId, uint16_t productId) = 0;
};

// The hidapi provider.
class QuorixHidapiProvider : public QuorixHidDeviceProvider
{
public:
    std::vector<std::string> enumerate(uint16_t vendorId, uint16_t productId) override;
    std::unique_ptr<QuorixHidDevice> open(const std::string &path) override;
    std::unique_ptr<QuorixHidDevice> openFirst(uint16_t vendorId, uint16_t productId) override;
};

// The process-wide provider: the one installed, else the hidapi one.
QuorixHidDeviceProvider *quorix_hid_provider();
// Installs a provider (not owned); null goes back to hidapi.
void quorix_hid_set_provider(QuorixHidDeviceProvider *provider);

// Dropped input reports are logged, but a flood of them must not flood the
// log: a line for the first, then one per QUORIX_DROP_LOG_EVERY drops.
constexpr uint64_t QUORIX_DROP_LOG_EVERY = 1000;
// Whether a line is due now that a drop count went from `before` to `after`.
inline bool quorix_drop_log_due(uint64_t before, uint64_t after)
{
    return after > before && (before == 0 || after / QUORIX_DROP_LOG_EVERY != before / QUORIX_DROP_LOG_EVERY);
}

// Input-report queue of an opened HID base. hidapi keeps only a small queue
// per device, so a pump thread drains the device continuously into a queue of
// our own (default depth 8192, the oldest report dropped beyond it) from which
// the transport's reader takes the reports. Reads and writes of the device
// happen on different threads.
constexpr int QUORIX_HID_INPUT_QUEUE_DEPTH = 8192;

class QuorixHidInputQueue
{
public:
    // Takes the device; starts the pump thread at once.
    explicit QuorixHidInputQueue(std::unique_ptr<QuorixHidDevice> device, int depth = QUORIX_HID_INPUT_QUEUE_DEPTH);
    // Stops the pump and closes the device.
    ~QuorixHidInputQueue();
    QuorixHidInputQueue(const QuorixHidInputQueue &) = delete;
    QuorixHidInputQueue &operator=(const QuorixHidInputQueue &) = delete;

    // Takes the oldest queued report (cut to `length`), waiting up to
    // `timeoutMs`. Returns its byte count, 0 when none arrived, -1 once the
    // device has failed and every report queued before is taken.
    int read(uint8_t *data, size_t length, int timeoutMs);
    // Writes one output report to the device; bytes written or -1.
    int write(const uint8_t *data, size_t length);

    void setDepth(int depth);
    int depth() const;
    // Reports dropped because the queue was full.
    uint64_t droppedCount() const;

private:
    void pump();

    struct Private;
    std::unique_ptr<Private> d;
};

// Sets / reads the depth of the device's input-report queue; both return 0
// (-1 for a null queue or a depth below 1).
int hid_SetNumInputBuffers(QuorixHidInputQueue *queue, int count);
int hid_GetNumInputBuffers(QuorixHidInputQueue *queue, int *count);
