// First-generation base input: arbitrary bytes as 64-byte unsolicited reports
// handed to the decoder of a command object opened over a simulated base.
// Every event must be well formed, numbered one after the other, and an error
// event must carry the report it rejects; instructor events come only from the
// instructor's remote. Slices of the input also go through the answer-text
// decoders with buffers of 0..7 bytes, which must hold a terminated prefix of
// the whole text.
//
// Input: one byte of options (bit 0: a frequency check is running, bit 1: the
// instructor remote is set), then the reports; the last may be short.
#include "quorix_station_fuzz.h"

#include "QuorixUSB/station/quorix_gen1.h"
#include "QuorixUSB/station/quorix_transport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct Gen1FuzzRun {
    quorix2_api *api = nullptr;
    bool instructorSet = false;
    uint64_t lastCount = 0;                 // eventGlobalCount of the last event
    uint8_t report[QUORIX2_REPORT_SIZE] = {}; // the report being decoded, zero-padded
};

Gen1FuzzRun *g_gen1FuzzRun = nullptr;

void gen1FuzzForward(QuorixStationHandle_ *, const QuorixEventData *ev)
{
    quorixFuzzCheck(ev != nullptr);
    quorixFuzzCheckEvent(*ev);
    Gen1FuzzRun &run = *g_gen1FuzzRun;
    quorixFuzzCheck(ev->eventGlobalCount == run.lastCount + 1);
    quorixFuzzCheck(ev->eventGlobalCount == quorix2_event_global_count());
    run.lastCount = ev->eventGlobalCount;

    const auto &d = ev->data;
    switch (ev->event_type) {
    case QUORIX_EVENT_TYPE_ERROR:
        quorixFuzzCheck(d.error.error_data_len == QUORIX2_REPORT_SIZE);
        quorixFuzzCheck(std::memcmp(d.error.error_data, run.report, QUORIX2_REPORT_SIZE) == 0);
        break;
    case QUORIX_EVENT_TYPE_INSTRUCTOR_VIRT_KEY:
        quorixFuzzCheck(run.instructorSet && d.instructor_virt_key.remote_id == kQuorixFuzzInstructorPacked);
        break;
    case QUORIX_EVENT_TYPE_STUDENT_VIRT_KEY:
        quorixFuzzCheck(!run.instructorSet || d.student_virt_key.remote_id != kQuorixFuzzInstructorPacked);
        break;
    case QUORIX_EVENT_TYPE_STUDENT_VOTE_STRING:
        quorixFuzzCheck(!run.instructorSet || d.student_vote_string.remote_id != kQuorixFuzzInstructorPacked);
        break;
    case QUORIX_EVENT_TYPE_STUDENT_QUIZ_ANSWER_STRING:
        quorixFuzzCheck(!run.instructorSet || d.student_quiz_answer_string.remote_id != kQuorixFuzzInstructorPacked);
        break;
    case QUORIX_EVENT_TYPE_BASE_STATION_DISCONNECTED:
        std::abort(); // the simulated base never goes away
    default:
        break;
    }
}

// The simulated base acknowledges every command ("01 cmd AA"); display lines
// get no reply.
std::vector<QuorixFuzzHidBase::Report> gen1FuzzAnswer(const uint8_t *written, size_t length)
{
    if (length < 3 || written[1] != QUORIX2_REQUEST || written[2] == QUORIX2_CMD_DISPLAY_LINE1
        || written[2] == QUORIX2_CMD_DISPLAY_LINE2)
        return {};
    QuorixFuzzHidBase::Report reply(QUORIX2_REPORT_SIZE, 0);
    reply[0] = QUORIX2_REQUEST;
    reply[1] = written[2];
    reply[2] = QUORIX2_ACK;
    return {reply};
}

Gen1FuzzRun &gen1FuzzSetup()
{
    if (!g_gen1FuzzRun) {
        quorix_transport_set_gen1_pacing_ms(0);
        // Kept for the whole process: the transport's threads read from it.
        new QuorixFuzzHidBase(QUORIX2_USB_PRODUCT_ID, gen1FuzzAnswer);
        g_gen1FuzzRun = new Gen1FuzzRun;
        g_gen1FuzzRun->api = quorix2_api_create();
        quorixFuzzCheck(g_gen1FuzzRun->api != nullptr);
        quorixFuzzCheck(quorix2_api_open(g_gen1FuzzRun->api, nullptr, gen1FuzzForward, nullptr) == QUORIX_CMD_OK);
    }
    return *g_gen1FuzzRun;
}

void gen1FuzzOptions(Gen1FuzzRun &run, uint8_t options)
{
    const bool instructor = options & kQuorixFuzzOptionInstructor;
    if (instructor != run.instructorSet) {
        const int rc = instructor ? quorix2_api_instructor_id_set(run.api, kQuorixFuzzInstructor)
                                  : quorix2_api_instructor_id_clear(run.api);
        quorixFuzzCheck(rc == QUORIX_CMD_OK);
        run.instructorSet = instructor;
    }
    if (options & kQuorixFuzzOptionListen)
        quorixFuzzCheck(quorix2_api_base_listen(run.api, 'A', 'B', QUORIX2_LISTEN_COUNT) == QUORIX_CMD_OK);
}

typedef void (*Gen1FuzzTextDecoder)(const uint8_t *, size_t, char *, size_t);

// One slice through one decoder: with room for everything, then into a heap
// buffer of exactly `cap` bytes (so an overrun is caught), which must hold a
// terminated prefix of the whole text.
void gen1FuzzText(Gen1FuzzTextDecoder decode, const uint8_t *slice, size_t len, size_t cap)
{
    char full[QUORIX_EVENT_STRING_CHARS];
    std::memset(full, 0x7F, sizeof full);
    decode(slice, len, full, sizeof full);
    quorixFuzzCheck(quorixFuzzAnswerTextValid(full));

    std::unique_ptr<char[]> small(new char[cap]);
    std::memset(small.get(), 0x7F, cap);
    decode(slice, len, small.get(), cap);
    if (cap == 0)
        return;
    const size_t n = strnlen(small.get(), cap);
    quorixFuzzCheck(n < cap);
    quorixFuzzCheck(n == std::min(std::strlen(full), cap - 1));
    quorixFuzzCheck(std::memcmp(small.get(), full, n) == 0);
}

// The input as slices: a head byte (low 5 bits the slice length, high 3 bits
// the buffer size), then the slice.
void gen1FuzzTexts(const uint8_t *data, size_t size)
{
    size_t p = 0;
    while (p < size) {
        const uint8_t head = data[p++];
        const size_t len = std::min<size_t>(head & 0x1F, size - p);
        const size_t cap = head >> 5;
        gen1FuzzText(quorix2_numeric_decode, data + p, len, cap);
        gen1FuzzText(quorix2_alnum_decode, data + p, len, cap);
        p += len;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Gen1FuzzRun &run = gen1FuzzSetup();
    if (size == 0)
        return 0;
    gen1FuzzOptions(run, data[0]);
    for (size_t p = 1; p < size; p += QUORIX2_REPORT_SIZE) {
        const size_t n = std::min(QUORIX2_REPORT_SIZE, size - p);
        std::memset(run.report, 0, sizeof run.report);
        std::memcpy(run.report, data + p, n);
        // Straight from the input, so a read past a short report is caught.
        quorix2_api_callback(run.api, data + p, n);
    }
    gen1FuzzTexts(data, size);
    return 0;
}
