// 2.4 GHz base input, three ways in:
// - frame units handed straight to the decoder of a command object opened
//   over a simulated HID base; a unit of none of the three known shapes must
//   give exactly one error event carrying it;
// - the same bytes as 64-byte input reports read by that object's transport
//   (frame check, reply match, decoder);
// - the same bytes as the byte stream of a serial base, read through a pty by
//   a second object whose transport assembles the frames.
// Every event must be well formed; a unit that reaches the decoder through a
// transport is a whole frame unit [cmd, L, L bytes]. After its bytes each
// transport gets filler that ends any open frame and a marker frame, whose
// error event tells that everything before it was read.
//
// Input: one byte of options (bit 0: a frequency check is running, bit 1: the
// instructor remote is set), then the bytes. As units each is preceded by its
// length byte.
#include "quorix_station_fuzz.h"

#include "QuorixUSB/station/quorix_24ghz.h"
#include "QuorixUSB/station/quorix_station_internal.h"
#include "QuorixUSB/station/quorix_transport.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

// The marker unit: a command byte the base never sends, then a run number.
constexpr uint8_t kGhz24FuzzMarkerCmd = 0x7E;
constexpr size_t kGhz24FuzzMarkerLen = 6;
// More zeros than a frame can hold: whatever frame is open ends in them.
constexpr size_t kGhz24FuzzSerialFiller = QUORIX24GHZ_UNIT_MAX + 2;
// Generous: the readers are other threads on a possibly loaded machine.
constexpr auto kGhz24FuzzMarkerWait = std::chrono::seconds(60);

enum Ghz24FuzzPhase { Ghz24FuzzDirect, Ghz24FuzzTransports };

struct Ghz24FuzzRun {
    quorix24ghz_api *hidApi = nullptr;
    quorix24ghz_api *serialApi = nullptr;
    QuorixStationHandle_ hidHandle;    // only told apart, never used
    QuorixStationHandle_ serialHandle;
    QuorixFuzzHidBase *hidBase = nullptr;
    int ptyMaster = -1;
    std::atomic<bool> instructorSet{false};
    std::atomic<int> phase{Ghz24FuzzDirect};

    // Direct phase: the unit being decoded and the error events it gave.
    const uint8_t *unit = nullptr;
    size_t unitLen = 0;
    int unitErrors = 0;

    // Transport phase: the marker of this run and which readers reached it.
    std::mutex mutex;
    std::condition_variable markerSeen;
    uint8_t marker[kGhz24FuzzMarkerLen] = {kGhz24FuzzMarkerCmd, kGhz24FuzzMarkerLen - 2};
    bool hidMarker = false;
    bool serialMarker = false;
};

Ghz24FuzzRun *g_ghz24FuzzRun = nullptr;

bool ghz24FuzzKnownShape(const uint8_t *unit, size_t len)
{
    return (len == 7 && unit[0] == QUORIX24GHZ_FRM_VOTE && unit[1] == 0x05)
        || (len == 5 && unit[0] == QUORIX24GHZ_FRM_LISTEN_ACTIVITY && unit[1] == 0x03)
        || (len == 3 && unit[0] == QUORIX24GHZ_FRM_LISTEN_DONE && unit[1] == 0x01);
}

// An event from a transport's reader thread.
void ghz24FuzzTransportEvent(Ghz24FuzzRun &run, bool serial, const QuorixEventData &ev)
{
    const auto &e = ev.data.error;
    if (ev.event_type != QUORIX_EVENT_TYPE_ERROR)
        return;
    if (e.error_type == QUORIX_EVENT_DATA_ERROR_PKT_CMD_UNKNOWN) {
        // A whole frame unit within the transport's limit.
        const size_t limit = serial ? QUORIX24GHZ_UNIT_MAX : QUORIX24GHZ_HID_PAYLOAD_MAX + 2;
        quorixFuzzCheck(e.error_data_len >= 2 && e.error_data_len <= limit
                        && e.error_data_len == size_t(e.error_data[1]) + 2);
        if (e.error_data_len == kGhz24FuzzMarkerLen
            && std::memcmp(e.error_data, run.marker, kGhz24FuzzMarkerLen) == 0) {
            std::lock_guard<std::mutex> guard(run.mutex);
            (serial ? run.serialMarker : run.hidMarker) = true;
            run.markerSeen.notify_all();
        }
        return;
    }
    if (serial) {
        // Time-out, overflow or a frame without its end byte: what was gathered.
        quorixFuzzCheck(e.error_type >= QUORIX_EVENT_DATA_ERROR_PKT_FRAMING_TIMEOUT
                        && e.error_data_len <= QUORIX24GHZ_UNIT_MAX);
    } else {
        // A report that holds no frame: the whole report.
        quorixFuzzCheck(e.error_type == QUORIX_EVENT_DATA_ERROR_PKT_FRAMING_MALFORMED
                        && e.error_data_len == QUORIX24GHZ_HID_REPORT_SIZE);
    }
}

void ghz24FuzzForward(QuorixStationHandle_ *handle, const QuorixEventData *ev)
{
    quorixFuzzCheck(ev != nullptr);
    quorixFuzzCheckEvent(*ev);
    quorixFuzzCheck(ev->eventGlobalCount == 0);
    Ghz24FuzzRun &run = *g_ghz24FuzzRun;
    const bool serial = handle == &run.serialHandle;
    quorixFuzzCheck(serial || handle == &run.hidHandle);
    quorixFuzzCheck(ev->event_type != QUORIX_EVENT_TYPE_BASE_STATION_DISCONNECTED);

    // Only the HID object has the instructor set or a frequency check running.
    const bool instructor = !serial && run.instructorSet;
    if (ev->event_type == QUORIX_EVENT_TYPE_INSTRUCTOR_VIRT_KEY)
        quorixFuzzCheck(instructor && ev->data.instructor_virt_key.remote_id == kQuorixFuzzInstructorPacked);
    if (ev->event_type == QUORIX_EVENT_TYPE_STUDENT_VIRT_KEY)
        quorixFuzzCheck(!instructor || ev->data.student_virt_key.remote_id != kQuorixFuzzInstructorPacked);
    if (ev->event_type == QUORIX_EVENT_TYPE_FREQ_CHECK_RESULT)
        quorixFuzzCheck(!serial);
    if (ev->event_type == QUORIX_EVENT_TYPE_STUDENT_VOTE_STRING
        || ev->event_type == QUORIX_EVENT_TYPE_STUDENT_QUIZ_ANSWER_STRING)
        std::abort(); // this base sends keys only

    if (!serial && run.phase == Ghz24FuzzDirect) {
        if (ev->event_type == QUORIX_EVENT_TYPE_ERROR) {
            const auto &e = ev->data.error;
            const size_t count = std::min(run.unitLen, QUORIX_EVENT_ERROR_DATA_BYTES);
            quorixFuzzCheck(e.error_type == QUORIX_EVENT_DATA_ERROR_PKT_CMD_UNKNOWN);
            quorixFuzzCheck(e.error_data_len == count && std::memcmp(e.error_data, run.unit, count) == 0);
            ++run.unitErrors;
        }
        return;
    }
    ghz24FuzzTransportEvent(run, serial, *ev);
}

// The simulated HID base acknowledges every command: 02 AA 01 cmd 0A.
std::vector<QuorixFuzzHidBase::Report> ghz24FuzzHidAnswer(const uint8_t *written, size_t length)
{
    if (length < 3 || written[1] != QUORIX24GHZ_FRAME_START)
        return {};
    QuorixFuzzHidBase::Report reply(QUORIX24GHZ_HID_REPORT_SIZE, 0);
    const uint8_t ack[] = {QUORIX24GHZ_FRAME_START, QUORIX24GHZ_ACK, 0x01, written[2], QUORIX24GHZ_FRAME_END};
    std::copy(ack, ack + sizeof ack, reply.begin());
    return {reply};
}

void ghz24FuzzWriteAll(int fd, const uint8_t *bytes, size_t length)
{
    while (length > 0) {
        const ssize_t n = ::write(fd, bytes, length);
        if (n < 0 && errno == EINTR)
            continue;
        quorixFuzzCheck(n > 0);
        bytes += n;
        length -= size_t(n);
    }
}

// Acknowledges the frames the serial object sends while it opens.
void ghz24FuzzSerialAnswer(int master, const std::atomic<bool> *opening)
{
    std::vector<uint8_t> pending;
    while (*opening) {
        pollfd ready{master, POLLIN, 0};
        if (::poll(&ready, 1, 20) <= 0)
            continue;
        uint8_t buffer[256];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0)
            continue;
        pending.insert(pending.end(), buffer, buffer + n);
        for (;;) {
            const auto start = std::find(pending.begin(), pending.end(), QUORIX24GHZ_FRAME_START);
            pending.erase(pending.begin(), start);
            if (pending.size() < 3 || pending.size() < size_t(pending[2]) + 4)
                break;
            const uint8_t ack[] = {QUORIX24GHZ_FRAME_START, QUORIX24GHZ_ACK, 0x01, pending[1],
                                   QUORIX24GHZ_FRAME_END};
            ghz24FuzzWriteAll(master, ack, sizeof ack);
            pending.erase(pending.begin(), pending.begin() + pending[2] + 4);
        }
    }
}

// A pty stands in for the serial base; its other end is the port.
void ghz24FuzzOpenSerial(Ghz24FuzzRun &run)
{
    run.ptyMaster = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    const char *name = run.ptyMaster >= 0 && ::grantpt(run.ptyMaster) == 0 && ::unlockpt(run.ptyMaster) == 0
        ? ::ptsname(run.ptyMaster)
        : nullptr;
    if (!name) {
        std::fprintf(stderr, "no pty for the serial base: %s\n", std::strerror(errno));
        std::abort();
    }
    const std::wstring path(name, name + std::strlen(name));

    run.serialApi = quorix24ghz_api_create_serial();
    quorixFuzzCheck(run.serialApi != nullptr);
    std::atomic<bool> opening{true};
    std::thread answer(ghz24FuzzSerialAnswer, run.ptyMaster, &opening);
    const int rc = quorix24ghz_api_open_serial(run.serialApi, path.c_str(), ghz24FuzzForward, &run.serialHandle);
    opening = false;
    answer.join();
    quorixFuzzCheck(rc == QUORIX_CMD_OK);
}

Ghz24FuzzRun &ghz24FuzzSetup()
{
    if (!g_ghz24FuzzRun) {
        // Kept for the whole process: the transports' threads use them.
        auto *run = new Ghz24FuzzRun;
        g_ghz24FuzzRun = run;
        run->hidBase = new QuorixFuzzHidBase(QUORIX24GHZ_HID_USB_PRODUCT_ID, ghz24FuzzHidAnswer);
        run->hidApi = quorix24ghz_api_create_hid();
        quorixFuzzCheck(run->hidApi != nullptr);
        quorixFuzzCheck(quorix24ghz_api_open_hid(run->hidApi, nullptr, ghz24FuzzForward, &run->hidHandle)
                        == QUORIX_CMD_OK);
        ghz24FuzzOpenSerial(*run);
    }
    return *g_ghz24FuzzRun;
}

void ghz24FuzzOptions(Ghz24FuzzRun &run, uint8_t options)
{
    const bool instructor = options & kQuorixFuzzOptionInstructor;
    if (instructor != run.instructorSet) {
        const int rc = instructor ? quorix24ghz_api_instructor_id_set(run.hidApi, kQuorixFuzzInstructor)
                                  : quorix24ghz_api_instructor_id_clear(run.hidApi);
        quorixFuzzCheck(rc == QUORIX_CMD_OK);
        run.instructorSet = instructor;
    }
    if (options & kQuorixFuzzOptionListen)
        quorixFuzzCheck(quorix24ghz_api_base_listen(run.hidApi, 'A', 'B') == QUORIX_CMD_OK);
}

// Each unit preceded by its length byte, straight from the input so a read
// past a unit is caught.
void ghz24FuzzDirect(Ghz24FuzzRun &run, const uint8_t *data, size_t size)
{
    run.phase = Ghz24FuzzDirect;
    size_t p = 0;
    while (p < size) {
        const uint8_t head = data[p++];
        const size_t len = std::min<size_t>(head, size - p);
        run.unit = data + p;
        run.unitLen = len;
        run.unitErrors = 0;
        quorix24ghz_api_callback(run.hidApi, data + p, len);
        quorixFuzzCheck(run.unitErrors == (ghz24FuzzKnownShape(data + p, len) ? 0 : 1));
        p += len;
    }
}

void ghz24FuzzTransports(Ghz24FuzzRun &run, const uint8_t *data, size_t size)
{
    static uint32_t runNumber = 0;
    ++runNumber;
    {
        std::lock_guard<std::mutex> guard(run.mutex);
        std::memcpy(run.marker + 2, &runNumber, sizeof runNumber);
        run.hidMarker = false;
        run.serialMarker = false;
    }
    run.phase = Ghz24FuzzTransports;

    for (size_t p = 0; p < size; p += QUORIX24GHZ_HID_REPORT_SIZE) {
        const size_t n = std::min(QUORIX24GHZ_HID_REPORT_SIZE, size - p);
        run.hidBase->push(QuorixFuzzHidBase::Report(data + p, data + p + n));
    }
    QuorixFuzzHidBase::Report markerReport(QUORIX24GHZ_HID_REPORT_SIZE, 0);
    markerReport[0] = QUORIX24GHZ_FRAME_START;
    std::copy(run.marker, run.marker + kGhz24FuzzMarkerLen, markerReport.begin() + 1);
    markerReport[1 + kGhz24FuzzMarkerLen] = QUORIX24GHZ_FRAME_END;
    run.hidBase->push(markerReport);

    std::vector<uint8_t> stream(data, data + size);
    stream.insert(stream.end(), kGhz24FuzzSerialFiller, 0);
    stream.push_back(QUORIX24GHZ_FRAME_START);
    stream.insert(stream.end(), run.marker, run.marker + kGhz24FuzzMarkerLen);
    stream.push_back(QUORIX24GHZ_FRAME_END);
    ghz24FuzzWriteAll(run.ptyMaster, stream.data(), stream.size());

    std::unique_lock<std::mutex> lock(run.mutex);
    if (!run.markerSeen.wait_for(lock, kGhz24FuzzMarkerWait, [&] { return run.hidMarker && run.serialMarker; })) {
        std::fprintf(stderr, "marker frame not decoded (HID %d, serial %d)\n", run.hidMarker, run.serialMarker);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Ghz24FuzzRun &run = ghz24FuzzSetup();
    if (size == 0)
        return 0;
    ghz24FuzzOptions(run, data[0]);
    ghz24FuzzDirect(run, data + 1, size - 1);
    ghz24FuzzTransports(run, data + 1, size - 1);
    return 0;
}
