#pragma once
// What the base-station fuzz targets share: a base behind the driver's HID
// seam that answers every command at once, and the shape check every event
// the driver hands out must pass.

#include "QuorixUSB/station/quorix_hid_device.h"
#include "QuorixUSB/station/quorix_station.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// The instructor remote the targets set (three id bytes and their XOR), and
// the bits of their first input byte.
constexpr uint8_t kQuorixFuzzInstructor[4] = {0x12, 0x34, 0x56, 0x70};
constexpr uint32_t kQuorixFuzzInstructorPacked = 0x70563412; // first byte lowest
constexpr uint8_t kQuorixFuzzOptionListen = 0x01;            // a frequency check is running
constexpr uint8_t kQuorixFuzzOptionInstructor = 0x02;        // the instructor remote is set

inline void quorixFuzzCheck(bool condition)
{
    if (!condition)
        std::abort();
}

// The check byte of a remote id is the XOR of its three id bytes.
inline bool quorixFuzzRemoteIdValid(uint32_t id)
{
    const uint8_t b0 = uint8_t(id), b1 = uint8_t(id >> 8), b2 = uint8_t(id >> 16), check = uint8_t(id >> 24);
    return check == uint8_t(b0 ^ b1 ^ b2);
}

inline bool quorixFuzzVirtKeyKnown(int32_t key)
{
    return (key >= QUORIX_VIRT_KEY_UNKNOWN && key <= QUORIX_VIRT_KEY_E)
        || (key >= QUORIX_VIRT_KEY_F && key <= QUORIX_VIRT_KEY_PRESENTATION_NEXT);
}

// An answer text: terminated within its slot, only characters the answer
// decoders produce.
inline bool quorixFuzzAnswerTextValid(const char *text)
{
    static const char allowed[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 +-=_^.?";
    const void *end = std::memchr(text, '\0', QUORIX_EVENT_STRING_CHARS);
    if (!end)
        return false;
    for (const char *c = text; c != end; ++c) {
        if (!std::memchr(allowed, *c, sizeof allowed - 1))
            return false;
    }
    return true;
}

// A loss event names two sequence numbers that are neither equal nor
// consecutive.
inline bool quorixFuzzLossValid(uint8_t current, uint8_t previous)
{
    return current != previous && current != uint8_t(previous + 1);
}

// Aborts unless the event is one the callback's users can take as it is.
inline void quorixFuzzCheckEvent(const QuorixEventData &ev)
{
    const auto &d = ev.data;
    switch (ev.event_type) {
    case QUORIX_EVENT_TYPE_BASE_STATION_DISCONNECTED:
        break;
    case QUORIX_EVENT_TYPE_PACKET_LOSS_DETECTED:
        quorixFuzzCheck(quorixFuzzLossValid(d.packet_loss_detected.current_seqnum,
                                            d.packet_loss_detected.previous_seqnum));
        break;
    case QUORIX_EVENT_TYPE_VOTE_LOSS_DETECTED:
        quorixFuzzCheck(quorixFuzzLossValid(d.vote_loss_detected.current_seqnum, d.vote_loss_detected.previous_seqnum));
        break;
    case QUORIX_EVENT_TYPE_FREQ_CHECK_RESULT:
        quorixFuzzCheck(d.freq_check_result.freq_is_clear <= 1);
        break;
    case QUORIX_EVENT_TYPE_ERROR:
        quorixFuzzCheck(d.error.error_type >= QUORIX_EVENT_DATA_ERROR_PKT_CMD_UNKNOWN
                        && d.error.error_type <= QUORIX_EVENT_DATA_ERROR_PKT_FRAMING_MALFORMED);
        quorixFuzzCheck(d.error.error_data_len <= QUORIX_EVENT_ERROR_DATA_BYTES);
        break;
    case QUORIX_EVENT_TYPE_INSTRUCTOR_VIRT_KEY:
        quorixFuzzCheck(quorixFuzzRemoteIdValid(d.instructor_virt_key.remote_id));
        quorixFuzzCheck(quorixFuzzVirtKeyKnown(d.instructor_virt_key.virt_key));
        break;
    case QUORIX_EVENT_TYPE_STUDENT_VIRT_KEY:
        quorixFuzzCheck(quorixFuzzRemoteIdValid(d.student_virt_key.remote_id));
        quorixFuzzCheck(quorixFuzzVirtKeyKnown(d.student_virt_key.virt_key));
        break;
    case QUORIX_EVENT_TYPE_STUDENT_VOTE_STRING:
        quorixFuzzCheck(quorixFuzzRemoteIdValid(d.student_vote_string.remote_id));
        quorixFuzzCheck(quorixFuzzAnswerTextValid(d.student_vote_string.vote_string));
        break;
    case QUORIX_EVENT_TYPE_STUDENT_QUIZ_ANSWER_STRING:
        quorixFuzzCheck(quorixFuzzRemoteIdValid(d.student_quiz_answer_string.remote_id));
        quorixFuzzCheck(quorixFuzzAnswerTextValid(d.student_quiz_answer_string.quiz_answer_string));
        break;
    default:
        std::abort(); // no other type may reach the callback
    }
}

// One base of the given product id: every written report is answered at once
// by the responder (its reports queued as input), and pushed reports are
// handed out in order. Nothing written is kept, so long runs stay small.
// Installed as the process-wide provider for the object's lifetime.
class QuorixFuzzHidBase : public QuorixHidDeviceProvider
{
public:
    using Report = std::vector<uint8_t>;
    using Responder = std::function<std::vector<Report>(const uint8_t *written, size_t length)>;

    QuorixFuzzHidBase(uint16_t productId, Responder responder)
        : m_productId(productId)
        , m_state(std::make_shared<State>())
    {
        m_state->responder = std::move(responder);
        quorix_hid_set_provider(this);
    }
    ~QuorixFuzzHidBase() override { quorix_hid_set_provider(nullptr); }

    void push(Report report) { m_state->push(std::move(report)); }

    std::vector<std::string> enumerate(uint16_t vendorId, uint16_t productId) override
    {
        if (vendorId == QUORIX_USB_VENDOR_ID && productId == m_productId)
            return {kPath};
        return {};
    }
    std::unique_ptr<QuorixHidDevice> open(const std::string &path) override
    {
        return path == kPath ? std::make_unique<Device>(m_state) : nullptr;
    }
    std::unique_ptr<QuorixHidDevice> openFirst(uint16_t vendorId, uint16_t productId) override
    {
        return open(enumerate(vendorId, productId).empty() ? std::string() : kPath);
    }

private:
    static constexpr const char *kPath = "fuzz-base";

    struct State {
        Responder responder;
        std::mutex mutex;
        std::condition_variable arrived;
        std::deque<Report> input;

        void push(Report report)
        {
            std::lock_guard<std::mutex> guard(mutex);
            input.push_back(std::move(report));
            arrived.notify_all();
        }
    };

    class Device : public QuorixHidDevice
    {
    public:
        explicit Device(std::shared_ptr<State> state)
            : m_state(std::move(state))
        {
        }
        bool setNonBlocking(bool) override { return true; }
        int read(uint8_t *data, size_t length, int timeoutMs) override
        {
            std::unique_lock<std::mutex> lock(m_state->mutex);
            m_state->arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                      [this] { return !m_state->input.empty(); });
            if (m_state->input.empty())
                return 0;
            const Report report = std::move(m_state->input.front());
            m_state->input.pop_front();
            const size_t count = std::min(length, report.size());
            std::memcpy(data, report.data(), count);
            return int(count);
        }
        int write(const uint8_t *data, size_t length) override
        {
            for (Report &reply : m_state->responder(data, length))
                m_state->push(std::move(reply));
            return int(length);
        }
        void close() override {}

    private:
        std::shared_ptr<State> m_state;
    };

    uint16_t m_productId;
    std::shared_ptr<State> m_state;
};
