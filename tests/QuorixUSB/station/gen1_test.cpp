// First-generation base: command bytes, replies, the open sequence and the
// decoding of unsolicited reports, against the fake HID device behind the
// driver's HID seam.

#include "QuorixUSB/station/quorix_gen1.h"
#include "QuorixUSB/station/quorix_hid_device.h"
#include "QuorixUSB/station/quorix_station_internal.h"
#include "QuorixUSB/station/quorix_transport.h"

#include "QuorixUSB/station/StationFakeHid.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "support/basesim/BaseSimCodec.h"
#include "support/basesim/StationEventLog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using Gen1Bytes = std::vector<uint8_t>;

constexpr char kGen1FakePath[] = "fake-gen1-0";

Gen1Bytes gen1Report(Gen1Bytes bytes)
{
    bytes.resize(QUORIX2_REPORT_SIZE, 0);
    return bytes;
}

// How the fake base answers: "01 cmd AA" unless a reply is scripted for the
// command or it is left unanswered; display lines get no reply. Writes happen
// on the sending thread, so the test thread scripts between commands.
struct Gen1Answers
{
    std::map<uint8_t, Gen1Bytes> replies;
    std::set<uint8_t> silent;

    std::vector<FakeReport> operator()(const FakeReport &written) const
    {
        const uint8_t cmd = written.size() > 2 ? written[2] : 0;
        if (cmd == QUORIX2_CMD_DISPLAY_LINE1 || cmd == QUORIX2_CMD_DISPLAY_LINE2 || silent.count(cmd))
            return {};
        const auto it = replies.find(cmd);
        return {gen1Report(it != replies.end() ? it->second : Gen1Bytes{QUORIX2_REQUEST, cmd, QUORIX2_ACK})};
    }
};

// The output report a request must be written as: id 0, request, zeros.
Gen1Bytes gen1Output(const Gen1Bytes &request)
{
    Gen1Bytes out(QUORIX2_REPORT_SIZE + 1, 0);
    std::copy(request.begin(), request.end(), out.begin() + 1);
    return out;
}

// One event as a short line, so tables can list what must arrive.
std::string gen1Describe(const QuorixEventData &ev)
{
    const auto &d = ev.data;
    switch (ev.event_type) {
    case QUORIX_EVENT_TYPE_BASE_STATION_DISCONNECTED:
        return "lost";
    case QUORIX_EVENT_TYPE_PACKET_LOSS_DETECTED:
        return "report loss " + std::to_string(d.packet_loss_detected.current_seqnum) + " after "
               + std::to_string(d.packet_loss_detected.previous_seqnum);
    case QUORIX_EVENT_TYPE_VOTE_LOSS_DETECTED:
        return "vote loss " + std::to_string(d.vote_loss_detected.current_seqnum) + " after "
               + std::to_string(d.vote_loss_detected.previous_seqnum);
    case QUORIX_EVENT_TYPE_FREQ_CHECK_RESULT:
        return "freq clear=" + std::to_string(d.freq_check_result.freq_is_clear);
    case QUORIX_EVENT_TYPE_ERROR:
        return "error " + std::to_string(d.error.error_type) + " len " + std::to_string(d.error.error_data_len);
    case QUORIX_EVENT_TYPE_INSTRUCTOR_VIRT_KEY:
        return "instructor " + basesim::eventRemoteHex(d.instructor_virt_key.remote_id) + " key "
               + std::to_string(d.instructor_virt_key.virt_key);
    case QUORIX_EVENT_TYPE_STUDENT_VIRT_KEY:
        return "student " + basesim::eventRemoteHex(d.student_virt_key.remote_id) + " key "
               + std::to_string(d.student_virt_key.virt_key);
    case QUORIX_EVENT_TYPE_STUDENT_VOTE_STRING:
        return "student " + basesim::eventRemoteHex(d.student_vote_string.remote_id) + " text '"
               + d.student_vote_string.vote_string + "'";
    case QUORIX_EVENT_TYPE_STUDENT_QUIZ_ANSWER_STRING:
        return "student " + basesim::eventRemoteHex(d.student_quiz_answer_string.remote_id) + " quiz "
               + std::to_string(d.student_quiz_answer_string.quiz_id) + " question "
               + std::to_string(d.student_quiz_answer_string.quiz_question_num) + " text '"
               + d.student_quiz_answer_string.quiz_answer_string + "'";
    default:
        return "type " + std::to_string(ev.event_type);
    }
}

// A student's and the instructor's remotes: three id bytes (check byte = XOR).
const Gen1Bytes kGen1Student = {0x12, 0x34, 0x56}; // "12345670"
const Gen1Bytes kGen1Teacher = {0xA1, 0xB2, 0xC3}; // "A1B2C3D0"
const uint8_t kGen1TeacherId[4] = {0xA1, 0xB2, 0xC3, 0xD0};

Gen1Bytes gen1Record(uint8_t type, const Gen1Bytes &id, const Gen1Bytes &payload, uint8_t voteSeq)
{
    Gen1Bytes r{type};
    r.insert(r.end(), id.begin(), id.end());
    r.insert(r.end(), payload.begin(), payload.end());
    r.push_back(voteSeq);
    return r;
}

// Key record A..F (0..5).
Gen1Bytes gen1Key(const Gen1Bytes &id, int key, uint8_t voteSeq)
{
    return gen1Record(uint8_t(0x81 + key), id, {}, voteSeq);
}

// Alphanumeric bytes of a text, NUL-padded to `width`.
Gen1Bytes gen1Alnum(const std::string &text, size_t width)
{
    std::optional<Gen1Bytes> out = basesim::encodeGen1Alnum(text);
    if (!out) {
        ADD_FAILURE() << "no alphanumeric codes for " << text;
        return Gen1Bytes(width, 0);
    }
    out->resize(width, 0);
    return *out;
}

Gen1Bytes gen1Votes(uint8_t seq, const std::vector<Gen1Bytes> &records)
{
    Gen1Bytes r{QUORIX2_UNSOLICITED, QUORIX2_RPT_VOTES, seq, 0};
    for (const Gen1Bytes &rec : records)
        r.insert(r.end(), rec.begin(), rec.end());
    r[3] = uint8_t(r.size() - 4);
    if (r.size() > QUORIX2_REPORT_SIZE)
        ADD_FAILURE() << "records do not fit one report";
    return gen1Report(r);
}

class Gen1Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_base->responder = [this](const FakeReport &written) { return m_answers(written); };
        quorix_transport_set_gen1_pacing_ms(0);
        m_handle.callback = &basesim::StationEventLog::callback;
        m_handle.user = &m_log;
    }

    void TearDown() override
    {
        if (m_api) {
            quorix2_api_close(m_api);
            quorix2_api_destroy(m_api);
        }
        quorix_transport_set_gen1_pacing_ms(QUORIX_GEN1_PACING_MS);
        quorix_transport_set_command_wait_ms(QUORIX_COMMAND_WAIT_MS);
        expectOwnHandle();
    }

    int open(const char *path = nullptr)
    {
        m_api = quorix2_api_create();
        if (!m_api)
            return -1;
        return quorix2_api_open(m_api, path, quorix_station_event_forward, &m_handle);
    }

    void openOk() { ASSERT_EQ(open(), QUORIX_CMD_OK); }

    std::vector<QuorixEventData> events() const { return m_log.events(); }
    // Every event so far came with this test's handle.
    void expectOwnHandle() const
    {
        for (QuorixStationHandle_ *handle : m_log.handles())
            EXPECT_EQ(handle, &m_handle);
    }

    std::vector<std::string> described()
    {
        std::vector<std::string> out;
        for (const QuorixEventData &ev : events())
            out.push_back(gen1Describe(ev));
        return out;
    }

    void clearEvents()
    {
        expectOwnHandle();
        m_log.clear();
    }

    // Hands a report to the decoder as the reader thread would.
    void decode(const Gen1Bytes &report)
    {
        const Gen1Bytes r = gen1Report(report);
        quorix2_api_callback(m_api, r.data(), r.size());
    }

    size_t writeCount() { return m_base->written().size(); }
    Gen1Bytes written(size_t index)
    {
        const std::vector<FakeReport> all = m_base->written();
        return index < all.size() ? all[index] : Gen1Bytes();
    }
    Gen1Bytes lastWrite() { return written(writeCount() - 1); }

    FakeHidProvider m_provider; // installed while the test runs
    std::shared_ptr<FakeHidState> m_base = m_provider.add(kGen1FakePath, QUORIX2_USB_VENDOR_ID, QUORIX2_USB_PRODUCT_ID);
    Gen1Answers m_answers;
    QuorixStationHandle_ m_handle;
    quorix2_api *m_api = nullptr;
    basesim::StationEventLog m_log;
};

// ---- Commands ------------------------------------------------------------------

TEST_F(Gen1Test, OpenSendsStopPollOpenSequenceAndInstructorClear)
{
    openOk();
    ASSERT_EQ(writeCount(), 3u);
    EXPECT_EQ(written(0), gen1Output({0x01, 0x12}));
    EXPECT_EQ(written(1), gen1Output({0x01, 0x32, 0x00, 0x04}));
    EXPECT_EQ(written(2), gen1Output({0x01, 0x1E, 0x00, 0x00, 0x00}));
    EXPECT_TRUE(quorix2_api_is_connected(m_api));

    quorix2_api_close(m_api);
    EXPECT_EQ(lastWrite(), gen1Output({0x01, 0x12}));
    EXPECT_FALSE(quorix2_api_is_connected(m_api));
    EXPECT_TRUE(events().empty());
}

TEST_F(Gen1Test, OpenByPathAndOpenFailures)
{
    EXPECT_EQ(open(kGen1FakePath), QUORIX_CMD_OK);
    EXPECT_EQ(quorix2_api_open(m_api, nullptr, quorix_station_event_forward, &m_handle), QUORIX_CMD_OPEN_FAILED);
    EXPECT_TRUE(quorix2_api_is_connected(m_api));
    quorix2_api_close(m_api);
    EXPECT_EQ(quorix2_api_open(m_api, "no-such-base", quorix_station_event_forward, &m_handle), QUORIX_CMD_OPEN_FAILED);

    m_base->refuseNonBlocking = true;
    EXPECT_EQ(quorix2_api_open(m_api, nullptr, quorix_station_event_forward, &m_handle), QUORIX_CMD_OPEN_FAILED);
    m_base->refuseNonBlocking = false;

    FakeHidProvider noBase;
    EXPECT_EQ(quorix2_api_open(m_api, nullptr, quorix_station_event_forward, &m_handle), QUORIX_CMD_OPEN_FAILED);
    EXPECT_FALSE(quorix2_api_is_connected(m_api));
}

TEST_F(Gen1Test, OpenRefusedByTheBaseClosesTheTransport)
{
    m_answers.replies[0x32] = {0x01, 0x32, 0x00};
    EXPECT_EQ(open(), QUORIX_CMD_NAK);
    EXPECT_EQ(writeCount(), 2u); // stops at the refused step
    EXPECT_FALSE(quorix2_api_is_connected(m_api));
    EXPECT_EQ(quorix2_api_poll_start(m_api), QUORIX_CMD_NOT_OPEN);
}

TEST_F(Gen1Test, EachCommandWritesItsBytes)
{
    openOk();
    struct Case
    {
        const char *name;
        std::function<int(quorix2_api *)> call;
        Gen1Bytes request;
    };
    // clang-format off
    const Case cases[] = {
        {"configure AB", [](quorix2_api *a) { return quorix2_api_configure(a, 'A', 'B'); }, {0x01, 0x10, 0x21, 0x42, 0x63}},
        {"configure DC", [](quorix2_api *a) { return quorix2_api_configure(a, 'D', 'C'); }, {0x01, 0x10, 0x24, 0x43, 0x67}},
        {"poll start", quorix2_api_poll_start, {0x01, 0x11}},
        {"poll stop", quorix2_api_poll_stop, {0x01, 0x12}},
        {"login start", quorix2_api_login_start, {0x01, 0x16}},
        {"mode multiple choice", [](quorix2_api *a) { return quorix2_api_voting_mode_set(a, 0, 0, 0); }, {0x01, 0x19, 0x66, 0x00, 0x00}},
        {"mode alnum", [](quorix2_api *a) { return quorix2_api_voting_mode_set(a, 2, 0, 0); }, {0x01, 0x19, 0x68, 0x00, 0x00}},
        {"mode numeric quiz", [](quorix2_api *a) { return quorix2_api_voting_mode_set(a, 3, 12, 0); }, {0x01, 0x19, 0x69, 0x0C, 0x00}},
        {"mode alnum quiz", [](quorix2_api *a) { return quorix2_api_voting_mode_set(a, 4, 5, 7); }, {0x01, 0x19, 0x6A, 0x05, 0x07}},
        {"instructor set", [](quorix2_api *a) { return quorix2_api_instructor_id_set(a, kGen1TeacherId); }, {0x01, 0x1E, 0xA1, 0xB2, 0xC3}},
        {"instructor clear", quorix2_api_instructor_id_clear, {0x01, 0x1E, 0x00, 0x00, 0x00}},
        {"fixed AB", [](quorix2_api *a) { return quorix2_api_freq_fixed_set(a, 'A', 'B'); }, {0x01, 0x21, 0xAB, 0xAB}},
        {"fixed DC", [](quorix2_api *a) { return quorix2_api_freq_fixed_set(a, 'D', 'C'); }, {0x01, 0x21, 0xDC, 0xDC}},
        {"fixed none", [](quorix2_api *a) { return quorix2_api_freq_fixed_set(a, 0, 0); }, {0x01, 0x21, 0x00, 0x00}},
        {"welcome AZ1_0", [](quorix2_api *a) { return quorix2_api_welcome_message_set(a, "AZ1_0"); },
         {0x01, 0x29, 0x8B, 0xA4, 0x81, 0xA9, 0x8A, 0x80, 0x80, 0x80, 0x0D}},
        {"welcome cut to 8", [](quorix2_api *a) { return quorix2_api_welcome_message_set(a, "ABCDEFGHIJ"); },
         {0x01, 0x29, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x91, 0x92, 0x18}},
        {"listen BC 5", [](quorix2_api *a) { return quorix2_api_base_listen(a, 'B', 'C', 5); }, {0x01, 0x2A, 0x22, 0x43, 0x05, 0x64}},
        {"listen AA 30", [](quorix2_api *a) { return quorix2_api_base_listen(a, 'A', 'A', 30); }, {0x01, 0x2A, 0x21, 0x41, 0x1E, 0x7E}},
        {"display 1", [](quorix2_api *a) { return quorix2_api_front_panel_display_set(a, 1, "Hello"); },
         {0x01, 0x13, 'H', 'e', 'l', 'l', 'o', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '}},
        {"display 2 cut to 16", [](quorix2_api *a) { return quorix2_api_front_panel_display_set(a, 2, "0123456789abcdefXYZ"); },
         {0x01, 0x14, '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'}},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = writeCount();
        EXPECT_EQ(c.call(m_api), QUORIX_CMD_OK);
        ASSERT_EQ(writeCount(), before + 1);
        EXPECT_EQ(lastWrite(), gen1Output(c.request));
    }
    EXPECT_TRUE(events().empty()); // every reply completed its command
}

TEST_F(Gen1Test, LowerCaseWelcomeIsConvertedToBlanksAndSentAsBlankCodes)
{
    char text[9] = "hello";
    EXPECT_TRUE(quorix2_api_welcome_message_convert(text));
    EXPECT_STREQ(text, "     ");

    char mixed[12] = "Abcdefghij"; // only the first 8 are looked at
    EXPECT_TRUE(quorix2_api_welcome_message_convert(mixed));
    EXPECT_STREQ(mixed, "A       ij");
    char valid[9] = "AB?_-+=0";
    EXPECT_FALSE(quorix2_api_welcome_message_convert(valid));
    EXPECT_STREQ(valid, "AB?_-+=0");

    openOk();
    EXPECT_EQ(quorix2_api_welcome_message_set(m_api, text), QUORIX_CMD_OK);
    EXPECT_EQ(lastWrite(), gen1Output({0x01, 0x29, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00}));
}

TEST_F(Gen1Test, OutOfRangeArgumentsAreRefusedBeforeAnythingIsSent)
{
    openOk();
    const uint8_t badCheck[4] = {0xA1, 0xB2, 0xC3, 0x00};
    const std::pair<const char *, std::function<int(quorix2_api *)>> cases[] = {
        {"configure AE", [](quorix2_api *a) { return quorix2_api_configure(a, 'A', 'E'); }},
        {"configure EF", [](quorix2_api *a) { return quorix2_api_configure(a, 'E', 'F'); }},
        {"configure lower case", [](quorix2_api *a) { return quorix2_api_configure(a, 'a', 'b'); }},
        {"fixed one letter", [](quorix2_api *a) { return quorix2_api_freq_fixed_set(a, 'A', 0); }},
        {"fixed EE", [](quorix2_api *a) { return quorix2_api_freq_fixed_set(a, 'E', 'E'); }},
        {"mode 5", [](quorix2_api *a) { return quorix2_api_voting_mode_set(a, 5, 0, 0); }},
        {"listen n 0", [](quorix2_api *a) { return quorix2_api_base_listen(a, 'A', 'B', 0); }},
        {"listen n 31", [](quorix2_api *a) { return quorix2_api_base_listen(a, 'A', 'B', 31); }},
        {"listen EF", [](quorix2_api *a) { return quorix2_api_base_listen(a, 'E', 'F', 5); }},
        {"instructor check byte", [&](quorix2_api *a) { return quorix2_api_instructor_id_set(a, badCheck); }},
        {"display line 3", [](quorix2_api *a) { return quorix2_api_front_panel_display_set(a, 3, "x"); }},
    };
    const size_t before = writeCount();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(c.second(m_api), QUORIX_CMD_INVALID_VALUE);
    }
    EXPECT_EQ(writeCount(), before);
}

TEST_F(Gen1Test, RepliesAreRead)
{
    openOk();
    m_answers.replies[0x15] = {0x01, 0x15, 1, 2, 3, 4, 0x21, 'C', 0x07, 0x01};
    char freq[2] = {};
    uint8_t fw[4] = {};
    uint8_t busy = 0, flag = 0;
    ASSERT_EQ(quorix2_api_status_get(m_api, freq, fw, &busy, &flag), QUORIX_CMD_OK);
    EXPECT_EQ(std::string(freq, 2), "AC");
    EXPECT_EQ(Gen1Bytes(fw, fw + 4), (Gen1Bytes{1, 2, 3, 4}));
    EXPECT_EQ(busy, 1);
    EXPECT_EQ(flag, 7);
    EXPECT_EQ(lastWrite(), gen1Output({0x01, 0x15}));
    EXPECT_EQ(quorix2_api_status_get(m_api, nullptr, nullptr, nullptr, nullptr), QUORIX_CMD_OK);

    uint8_t fw2[4] = {};
    ASSERT_EQ(quorix2_api_firmware_revision_get(m_api, fw2), QUORIX_CMD_OK);
    EXPECT_EQ(Gen1Bytes(fw2, fw2 + 4), (Gen1Bytes{1, 2, 3, 4}));

    m_answers.replies[0x22] = {0x01, 0x22, 0xDB};
    char fixed[2] = {'x', 'x'};
    ASSERT_EQ(quorix2_api_freq_fixed_get(m_api, fixed), QUORIX_CMD_OK);
    EXPECT_EQ(std::string(fixed, 2), "DB");
    EXPECT_EQ(lastWrite(), gen1Output({0x01, 0x22}));
    m_answers.replies[0x22] = {0x01, 0x22, 0x00};
    ASSERT_EQ(quorix2_api_freq_fixed_get(m_api, fixed), QUORIX_CMD_OK);
    EXPECT_EQ(fixed[0], '\0');
    EXPECT_EQ(fixed[1], '\0');

    m_answers.replies[0x20] = {0x01, 0x20, 0x01, 0xA1, 0xB2, 0xC3};
    bool isSet = false;
    uint8_t id[4] = {};
    ASSERT_EQ(quorix2_api_instructor_id_get(m_api, &isSet, id), QUORIX_CMD_OK);
    EXPECT_TRUE(isSet);
    EXPECT_EQ(Gen1Bytes(id, id + 4), Gen1Bytes(kGen1TeacherId, kGen1TeacherId + 4));
    EXPECT_EQ(lastWrite(), gen1Output({0x01, 0x20}));
    m_answers.replies[0x20] = {0x01, 0x20, 0x00};
    ASSERT_EQ(quorix2_api_instructor_id_get(m_api, &isSet, id), QUORIX_CMD_OK);
    EXPECT_FALSE(isSet);
}

TEST_F(Gen1Test, RefusalTimeoutAndLateReply)
{
    openOk();
    m_answers.replies[0x10] = {0x01, 0x10, 0x00};
    EXPECT_EQ(quorix2_api_configure(m_api, 'A', 'B'), QUORIX_CMD_NAK);
    m_answers.replies[0x11] = {0x01, 0x11, 0x55};
    EXPECT_EQ(quorix2_api_poll_start(m_api), QUORIX_CMD_NAK);

    quorix_transport_set_command_wait_ms(200);
    m_answers.silent.insert(0x16);
    EXPECT_EQ(quorix2_api_login_start(m_api), QUORIX_CMD_TIMEOUT);
    EXPECT_TRUE(events().empty());

    // The reply that comes too late is unknown input.
    m_base->push(gen1Report({0x01, 0x16, 0xAA}));
    ASSERT_TRUE(waitUntil([&] { return !events().empty(); }));
    const QuorixEventData late = events().front();
    EXPECT_EQ(gen1Describe(late), "error 1 len 64");
    EXPECT_EQ(Gen1Bytes(late.data.error.error_data, late.data.error.error_data + 64), gen1Report({0x01, 0x16, 0xAA}));

    // The transport is still usable.
    EXPECT_EQ(quorix2_api_poll_stop(m_api), QUORIX_CMD_OK);
}

TEST_F(Gen1Test, UnpluggedBaseReportsLossOnceAndCommandsFail)
{
    openOk();
    const uint64_t before = quorix2_event_global_count();
    m_base->unplug();
    ASSERT_TRUE(waitUntil([&] { return !events().empty(); }));
    ASSERT_EQ(described(), std::vector<std::string>{"lost"});
    EXPECT_EQ(events().front().eventGlobalCount, before + 1);
    EXPECT_GT(events().front().timestamp, 0);
    EXPECT_FALSE(quorix2_api_is_connected(m_api));
    EXPECT_EQ(quorix2_api_poll_start(m_api), QUORIX_CMD_IO);
    EXPECT_EQ(quorix2_api_front_panel_display_set(m_api, 1, "x"), QUORIX_CMD_IO);
    EXPECT_EQ(described().size(), 1u);
}

// ---- Frequency check -----------------------------------------------------------

TEST_F(Gen1Test, FrequencyCheckReportsWhetherActivityWasHeard)
{
    openOk();
    decode({0x02, 0x2C}); // no check running: nothing
    decode({0x02, 0x2B});

    ASSERT_EQ(quorix2_api_base_listen(m_api, 'A', 'B', 5), QUORIX_CMD_OK);
    decode({0x02, 0x2B});
    decode({0x02, 0x2C});
    decode({0x02, 0x2C}); // finished already

    ASSERT_EQ(quorix2_api_base_listen(m_api, 'C', 'D', 5), QUORIX_CMD_OK);
    decode({0x02, 0x2C});

    // A refused check does not leave the decoder listening.
    m_answers.replies[0x2A] = {0x01, 0x2A, 0x00};
    EXPECT_EQ(quorix2_api_base_listen(m_api, 'A', 'B', 5), QUORIX_CMD_NAK);
    decode({0x02, 0x2C});

    EXPECT_EQ(described(), (std::vector<std::string>{"freq clear=0", "freq clear=1"}));
}

// ---- Vote reports --------------------------------------------------------------

TEST_F(Gen1Test, VoteReportsDecodeIntoEvents)
{
    struct Case
    {
        const char *name;
        bool instructorSet;
        std::vector<Gen1Bytes> reports;
        std::vector<std::string> expected;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"student keys A and F", false,
         {gen1Votes(1, {gen1Key(kGen1Student, 0, 7), gen1Key(kGen1Student, 5, 8)})},
         {"student 12345670 key 1", "student 12345670 key 128"}},
        {"numeric answer with point", false,
         {gen1Votes(1, {gen1Record(0x87, kGen1Student, {0x45, 0x67, 0xFF, 0xFF, 0x2F}, 1)})},
         {"student 12345670 text '23.45'"}},
        {"alphanumeric 8 and 16", false,
         {gen1Votes(1, {gen1Record(0x88, kGen1Student, gen1Alnum("HELLO", 8), 1),
                        gen1Record(0x8B, kGen1Student, gen1Alnum("QUORIX 2 BASE 90", 16), 2)})},
         {"student 12345670 text 'HELLO'", "student 12345670 text 'QUORIX 2 BASE 90'"}},
        {"quiz answers", false,
         {gen1Votes(1, {gen1Record(0x89, kGen1Student, {0x34, 0xFF, 0xFF, 0xFF, 0x80, 3, 9}, 1),
                        gen1Record(0x8A, kGen1Student, [] { Gen1Bytes b = gen1Alnum("AB", 8); b.push_back(4); b.push_back(9); return b; }(), 2),
                        gen1Record(0x8C, kGen1Student, [] { Gen1Bytes b = gen1Alnum("LONG ANSWER", 16); b.push_back(5); b.push_back(10); return b; }(), 3)})},
         {"student 12345670 quiz 9 question 3 text '12'", "student 12345670 quiz 9 question 4 text 'AB'",
          "student 12345670 quiz 10 question 5 text 'LONG ANSWER'"}},
        {"instructor keys", true,
         {gen1Votes(1, {gen1Key(kGen1Teacher, 2, 1), gen1Key(kGen1Teacher, 5, 2),
                        gen1Record(0x88, kGen1Teacher, gen1Alnum("--118811", 8), 3),
                        gen1Record(0x88, kGen1Teacher, gen1Alnum("--228822", 8), 4),
                        gen1Record(0x88, kGen1Teacher, gen1Alnum("--  88  ", 8), 5)}),
          gen1Votes(2, {gen1Record(0x88, kGen1Teacher, gen1Alnum("--008800", 8), 6),
                        gen1Record(0x88, kGen1Teacher, gen1Alnum("--338833", 8), 7),
                        gen1Record(0x88, kGen1Teacher, gen1Alnum("--448844", 8), 8)}),
          gen1Votes(3, {gen1Record(0x88, kGen1Teacher, gen1Alnum("E", 8), 9),
                        gen1Record(0x88, kGen1Teacher, gen1Alnum("AB", 8), 10)})},
         {"instructor A1B2C3D0 key 3", "instructor A1B2C3D0 key 128", "instructor A1B2C3D0 key 129",
          "instructor A1B2C3D0 key 130", "instructor A1B2C3D0 key 131", "instructor A1B2C3D0 key 132",
          "instructor A1B2C3D0 key 133", "instructor A1B2C3D0 key 134", "instructor A1B2C3D0 key 5",
          "instructor A1B2C3D0 key 0"}},
        {"arrow text from a student is a vote", true,
         {gen1Votes(1, {gen1Record(0x88, kGen1Student, gen1Alnum("--118811", 8), 1)})},
         {"student 12345670 text '--118811'"}},
        {"instructor remote before login is a student", false,
         {gen1Votes(1, {gen1Key(kGen1Teacher, 0, 1)})},
         {"student A1B2C3D0 key 1"}},
        {"duplicate report dropped", false,
         {gen1Votes(5, {gen1Key(kGen1Student, 0, 1)}), gen1Votes(5, {gen1Key(kGen1Student, 1, 2)})},
         {"student 12345670 key 1", "error 2 len 64"}},
        {"report gap raises loss then votes", false,
         {gen1Votes(5, {gen1Key(kGen1Student, 0, 1)}), gen1Votes(7, {gen1Key(kGen1Student, 1, 2)})},
         {"student 12345670 key 1", "report loss 7 after 5", "student 12345670 key 2"}},
        {"report sequence wraps", false,
         {gen1Votes(255, {gen1Key(kGen1Student, 0, 1)}), gen1Votes(0, {gen1Key(kGen1Student, 1, 2)})},
         {"student 12345670 key 1", "student 12345670 key 2"}},
        {"vote sequence: equal passes, gap raises loss, wrap in order", false,
         {gen1Votes(1, {gen1Key(kGen1Student, 0, 200), gen1Key(kGen1Student, 1, 200), gen1Key(kGen1Student, 2, 203)}),
          gen1Votes(2, {gen1Key(kGen1Student, 0, 255), gen1Key(kGen1Student, 1, 0)})},
         {"student 12345670 key 1", "student 12345670 key 2", "vote loss 203 after 200", "student 12345670 key 3",
          "vote loss 255 after 203", "student 12345670 key 1", "student 12345670 key 2"}},
        {"unknown record type ends the report only", false,
         {gen1Votes(1, {gen1Key(kGen1Student, 0, 1), Gen1Bytes{0x90, 1, 2, 3, 4}, gen1Key(kGen1Student, 1, 2)}),
          gen1Votes(2, {gen1Key(kGen1Student, 2, 2)})},
         {"student 12345670 key 1", "student 12345670 key 3"}},
        {"record overrunning the count is malformed", false,
         {gen1Report({0x02, 0x30, 1, 8, 0x81, 0x12, 0x34, 0x56, 1, 0x88, 0x12, 0x34, 0, 0, 0, 0, 0, 0})},
         {"student 12345670 key 1", "error 3 len 64"}},
        {"empty and oversized counts give nothing but count the report", false,
         {gen1Report({0x02, 0x30, 1, 0}), gen1Report({0x02, 0x30, 2, 61, 0x81, 0x12, 0x34, 0x56, 1}),
          gen1Votes(3, {gen1Key(kGen1Student, 3, 1)})},
         {"student 12345670 key 4"}},
        {"unknown reports", false,
         {gen1Report({0x02, 0x99}), gen1Report({0x03, 0x30, 1, 5}), gen1Report({0x01, 0x11, 0xAA}), gen1Report({})},
         {"error 1 len 64", "error 1 len 64", "error 1 len 64", "error 1 len 64"}},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openOk();
        if (c.instructorSet) {
            ASSERT_EQ(quorix2_api_instructor_id_set(m_api, kGen1TeacherId), QUORIX_CMD_OK);
        }
        clearEvents();
        for (const Gen1Bytes &r : c.reports)
            decode(r);
        EXPECT_EQ(described(), c.expected);
        quorix2_api_close(m_api);
        quorix2_api_destroy(m_api);
        m_api = nullptr;
    }
}

TEST_F(Gen1Test, ReopenedBaseStartsItsSequencesFresh)
{
    openOk();
    decode(gen1Votes(10, {gen1Key(kGen1Student, 0, 50)}));
    quorix2_api_close(m_api);
    ASSERT_EQ(quorix2_api_open(m_api, nullptr, quorix_station_event_forward, &m_handle), QUORIX_CMD_OK);
    // Same report number, far-off vote number: neither duplicate nor loss.
    decode(gen1Votes(10, {gen1Key(kGen1Student, 1, 90)}));
    EXPECT_EQ(described(), (std::vector<std::string>{"student 12345670 key 1", "student 12345670 key 2"}));
}

TEST_F(Gen1Test, InstructorClearTurnsInstructorKeysBackIntoStudentKeys)
{
    openOk();
    ASSERT_EQ(quorix2_api_instructor_id_set(m_api, kGen1TeacherId), QUORIX_CMD_OK);
    decode(gen1Votes(1, {gen1Key(kGen1Teacher, 1, 1)}));
    ASSERT_EQ(quorix2_api_instructor_id_clear(m_api), QUORIX_CMD_OK);
    decode(gen1Votes(2, {gen1Key(kGen1Teacher, 1, 2)}));
    EXPECT_EQ(described(), (std::vector<std::string>{"instructor A1B2C3D0 key 2", "student A1B2C3D0 key 2"}));
}

TEST_F(Gen1Test, ErrorEventsCarryTheWholeReport)
{
    openOk();
    const Gen1Bytes first = gen1Votes(3, {gen1Key(kGen1Student, 0, 1)});
    decode(first);
    decode(first);
    const Gen1Bytes malformed = gen1Report({0x02, 0x30, 4, 3, 0x81, 0x12, 0x34});
    decode(malformed);
    const std::vector<QuorixEventData> evs = events();
    ASSERT_EQ(evs.size(), 3u);
    EXPECT_EQ(evs[1].data.error.error_type, QUORIX_EVENT_DATA_ERROR_PKT_POLL_RESULT_DUPLICATE);
    EXPECT_EQ(Gen1Bytes(evs[1].data.error.error_data, evs[1].data.error.error_data + 64), first);
    EXPECT_EQ(evs[2].data.error.error_type, QUORIX_EVENT_DATA_ERROR_PKT_POLL_RESULT_MALFORMED);
    EXPECT_EQ(Gen1Bytes(evs[2].data.error.error_data, evs[2].data.error.error_data + 64), malformed);
}

// A vote report whose record length runs past the report is dropped without
// an event; the log says so, once for the first and once per thousand after.
TEST_F(Gen1Test, VoteReportsWhoseRecordsCannotFitAreDroppedAndLogged)
{
    openOk();
    LogCapture log(LogCapture::Warnings);
    const int reports = int(QUORIX_DROP_LOG_EVERY) + 1;
    for (int i = 0; i < reports; ++i)
        decode({0x02, 0x30, uint8_t(i), uint8_t(i % 2 ? 61 : 255)});
    EXPECT_TRUE(events().empty());
    const QStringList lines = log.lines().filter(QStringLiteral("vote report dropped"));
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("record length 255 does not fit the report: 1 dropped so far")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral(": 1000 dropped so far"))) << lines[1].toStdString();

    // A report that fits still decodes.
    decode(gen1Votes(uint8_t(reports), {gen1Key(kGen1Student, 0, 7)}));
    EXPECT_EQ(events().size(), 1u);
}

TEST_F(Gen1Test, EveryEventTakesTheNextGlobalNumberAcrossBases)
{
    openOk();
    quorix2_api *second = quorix2_api_create();
    ASSERT_NE(second, nullptr);
    const uint64_t before = quorix2_event_global_count();
    decode(gen1Votes(1, {gen1Key(kGen1Student, 0, 1), gen1Key(kGen1Student, 1, 5)})); // key, vote loss, key
    decode({0x02, 0x77});                                                             // error
    // A second base shares the counter (its decoder used before it is opened
    // forwards nowhere but still numbers the event).
    const Gen1Bytes unknown = gen1Report({0x05});
    quorix2_api_callback(second, unknown.data(), unknown.size());
    decode(gen1Votes(1, {gen1Key(kGen1Student, 2, 6)})); // duplicate error
    quorix2_api_destroy(second);

    const std::vector<QuorixEventData> evs = events();
    ASSERT_EQ(evs.size(), 5u);
    EXPECT_EQ(evs[0].eventGlobalCount, before + 1);
    EXPECT_EQ(evs[1].eventGlobalCount, before + 2);
    EXPECT_EQ(evs[2].eventGlobalCount, before + 3);
    EXPECT_EQ(evs[3].eventGlobalCount, before + 4);
    EXPECT_EQ(evs[4].eventGlobalCount, before + 6);
    EXPECT_EQ(quorix2_event_global_count(), before + 6);
}

// ---- Answer texts ----------------------------------------------------------------

TEST(Gen1Decode, NumericAnswers)
{
    const std::pair<Gen1Bytes, const char *> cases[] = {
        {{0x45, 0x67, 0xFF, 0xFF, 0x2F}, "23.45"},
        {{0x45, 0x67, 0xFF, 0xFF, 0x07}, "2345."}, // point at the end
        {{0x45, 0x67, 0xFF, 0xFF, 0x0B}, "2345"},  // beyond the text: none
        {{0x45, 0x67, 0xFF, 0xFF, 0x4A}, "2.345"},
        {{0x45, 0x67, 0x89, 0xAB, 0x1F}, "234.56789"},
        {{0x45, 0x67, 0x89, 0xAB, 0x0E}, "2345678.9"},
        {{0x45, 0x67, 0x89, 0xAB, 0x0D}, "234567.89"},
        {{0x45, 0x67, 0xFF, 0xFF, 0x80}, "2345"}, // no point
        {{0x45, 0x67, 0xFF, 0xFF, 0x0F}, "2345"},
        {{0x02, 0x03, 0x04, 0x05, 0x00}, "0123"}, // bytes below 0x10: low nibble only
        {{0x1D, 0x2C, 0xDE, 0xFF, 0x00}, " -0E-^"},
        {{0x3E, 0x00, 0x45, 0x67, 0x00}, "1^"},  // byte 0 ends
        {{0x35, 0x60, 0x45, 0x67, 0x00}, "134"}, // low nibble 0 ends
        {{0xF4, 0x45, 0x67, 0x89, 0x20}, ""},
    };
    for (const auto &c : cases) {
        char out[16];
        std::memset(out, 'x', sizeof out);
        quorix2_numeric_decode(c.first.data(), c.first.size(), out, sizeof out);
        EXPECT_STREQ(out, c.second);
    }
}

TEST(Gen1Decode, AlphanumericAnswers)
{
    const std::pair<Gen1Bytes, const char *> cases[] = {
        {{0x0A, 0x07, 0x0E, 0x0E, 0x11, 0, 0, 0}, "HELLO"},
        {{0x01, 0x02, 0x1D, 0x1E, 0x1F, 0x21, 0x22, 0x2B}, "   +-E09"},
        {{0x2C, 0x2D, 0x2E, 0x20, 0x03}, "=_^"}, // 32 ends
        {{0x03, 0x2F, 0x03}, "A"},               // 47 ends
        {{0x80, 0x81, 0x99, 0x9B, 0x9C}, ".A.B.Z.+.-"},
        {{0x9D, 0x9E, 0x9F, 0xA1, 0xA2, 0xAB}, ".=._.^.E.0.9"},
        {{0x03, 0x9A, 0x03}, "A"},            // B 26 ends
        {{0x03, 0xAC, 0x03}, "A"},            // B 44 ends
        {{0x03, 0x30, 0xB0, 0xFF}, "A?.?.?"}, // beyond the tables
    };
    for (const auto &c : cases) {
        char out[40];
        quorix2_alnum_decode(c.first.data(), c.first.size(), out, sizeof out);
        EXPECT_STREQ(out, c.second);
    }
    // Output is cut to the buffer, always terminated.
    const Gen1Bytes dotted(16, 0x80);
    char small[6];
    quorix2_alnum_decode(dotted.data(), dotted.size(), small, sizeof small);
    EXPECT_STREQ(small, ".A.A.");
}

} // namespace
