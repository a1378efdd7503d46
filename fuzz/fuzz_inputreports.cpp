// The input report parser: arbitrary bytes as base-station event records
// queued for the parser, which must turn each vote record into exactly one
// vote (or one instructor command, or nothing during remote registration) and
// each management record into its call, with well-formed clicker ids and
// answers however the record's text and key fields are filled. Slices of the
// input also go through the report-byte decoders (numeric and alphanumeric
// answers, clicker id).
//
// Input: one byte of options (bit 0: a registration session instead of a
// poll, bit 1: no session at all, bits 2-3: the vote mode), then records of
// sizeof(QuorixEventData) bytes, the last zero-padded.
#include "quorix_station_fuzz.h"

#include "QuorixUSB/Implementations/baserawdataelement.h"
#include "QuorixUSB/Implementations/inputreportsparser.h"
#include "QuorixUSB/Implementations/settingsapi.h"
#include "QuorixUSB/Interfaces/BaseDataEvents.h"
#include "QuorixUSB/Interfaces/IBaseManagement.h"
#include "QuorixUSB/Interfaces/IRawData.h"
#include "QuorixUSB/station/quorix_station.h"
#include "implementations/CaptureBaseCodeSession.h"
#include "interfaces/IVoteElement.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

namespace {

void reportsFuzzQuiet(QtMsgType, const QMessageLogContext &, const QString &) {}

const char kReportsFuzzInstructorText[] = "12345670"; // kQuorixFuzzInstructor as text
constexpr uint8_t kReportsFuzzOptionRegistration = 0x01;
constexpr uint8_t kReportsFuzzOptionNoSession = 0x02;
const IVoteConstants::VoteMode kReportsFuzzModes[] = {IVoteConstants::MC, IVoteConstants::NU, IVoteConstants::AN,
                                                     IVoteConstants::AN_QUIZ};

// Eight upper-case hex digits.
bool reportsFuzzClickerValid(const std::string &id)
{
    return id.size() == 8
        && std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

// What the parser handed on while one input was read.
struct ReportsFuzzCounts {
    int votes = 0;
    int commands = 0;
    int disconnected = 0;
    int freqFree = 0;
    int freqOccupied = 0;
    bool operator==(const ReportsFuzzCounts &o) const
    {
        return votes == o.votes && commands == o.commands && disconnected == o.disconnected && freqFree == o.freqFree
            && freqOccupied == o.freqOccupied;
    }
};

class ReportsFuzzManagement : public IBaseManagement
{
public:
    explicit ReportsFuzzManagement(ReportsFuzzCounts &counts)
        : IBaseManagement(nullptr)
        , m_counts(counts)
    {
    }
    void blockUntilBaseConnected() override { std::abort(); }
    void baseNotPluggedIn() override { std::abort(); }
    void basePluggedIn() override { std::abort(); }
    void baseOpening() override { std::abort(); }
    void baseIsOpen() override { std::abort(); }
    void baseDisconnected() override { ++m_counts.disconnected; }
    void basePingFailed() override { std::abort(); }
    void instructorRemoteCommandReceived(ClickerID remoteId, VoteAnswer answer) override
    {
        quorixFuzzCheck(remoteId == kReportsFuzzInstructorText);
        quorixFuzzCheck(answer.size() <= QUORIX_EVENT_STRING_CHARS);
        ++m_counts.commands;
    }
    void frequenceFree() override { ++m_counts.freqFree; }
    void frequenceOccupied(std::string text) override
    {
        quorixFuzzCheck(text == "Occupied");
        ++m_counts.freqOccupied;
    }
    void sendAttendanceEventSignal(QJsonDocument) override { std::abort(); }

private:
    ReportsFuzzCounts &m_counts;
};

// Takes the votes of a poll (or, as Base = CaptureBaseCodeSession, of a
// registration) and checks each.
template <class Base>
class ReportsFuzzSession : public Base
{
public:
    explicit ReportsFuzzSession(ReportsFuzzCounts &counts)
        : m_counts(counts)
    {
    }
    void addVote(IVoteElement *vote) override
    {
        const std::unique_ptr<IVoteElement> owned(vote);
        quorixFuzzCheck(reportsFuzzClickerValid(vote->getClickerID()));
        quorixFuzzCheck(vote->getClickerID() != kReportsFuzzInstructorText);
        quorixFuzzCheck(vote->getVoteAnswer().size() <= QUORIX_EVENT_STRING_CHARS);
        ++m_counts.votes;
    }
    void setVoteStatus(IVoteSessionMutators::VoteStatus) override {}
    IVoteSessionMutators::VoteStatus getVoteStatus() const override { return IVoteSessionMutators::Running; }
    bool isVoteFinished() const override { return false; }
    void aVoteIsLostSlot() override {}
    void aReportIsLostSlot() override {}
    IVoteConstants::VoteMode getVoteMode() const override { return IVoteConstants::MC; }
    int getSppQuestionCount() const override { return 0; }
    int getSppQuizId() const override { return 0; }

private:
    ReportsFuzzCounts &m_counts;
};

struct ReportsFuzzRig {
    ReportsFuzzCounts counts;
    IRawData rawData;
    BaseDataEvents dataEvents;
    SettingsAPI settings;
    ReportsFuzzManagement management{counts};
    ReportsFuzzSession<IVoteSessionMutators> poll{counts};
    ReportsFuzzSession<CaptureBaseCodeSession> registration{counts};
    std::unique_ptr<InputReportsParser> parser;

    ReportsFuzzRig()
    {
        qInstallMessageHandler(reportsFuzzQuiet);
        settings.setInstructorRemoteIdInit(kReportsFuzzInstructorText);
        parser = std::make_unique<InputReportsParser>(nullptr, &rawData, &dataEvents, &management, &settings);
    }
};

// What one record must lead to.
void reportsFuzzExpect(const QuorixEventData &ev, IVoteSessionMutators *session, bool registration,
                       ReportsFuzzCounts &expected)
{
    switch (ev.event_type) {
    case QUORIX_EVENT_TYPE_INSTRUCTOR_VIRT_KEY:
    case QUORIX_EVENT_TYPE_STUDENT_VOTE_STRING:
    case QUORIX_EVENT_TYPE_STUDENT_VIRT_KEY:
    case QUORIX_EVENT_TYPE_STUDENT_QUIZ_ANSWER_STRING:
        // Every vote record keeps the remote id first.
        if (ev.data.instructor_virt_key.remote_id == kQuorixFuzzInstructorPacked)
            expected.commands += registration ? 0 : 1;
        else
            expected.votes += session ? 1 : 0;
        break;
    case QUORIX_EVENT_TYPE_BASE_STATION_DISCONNECTED:
        ++expected.disconnected;
        break;
    case QUORIX_EVENT_TYPE_FREQ_CHECK_RESULT:
        ++(ev.data.freq_check_result.freq_is_clear ? expected.freqFree : expected.freqOccupied);
        break;
    default:
        break;
    }
}

// The report-byte decoders on one slice: only their alphabets, and at most
// the characters the bytes can carry.
void reportsFuzzDecoders(InputReportsParser &parser, const uint8_t *slice, unsigned int len)
{
    static const char numeric[] = " 0123456789E-^.";
    static const char alnum[] = " ABCDEFGHIJKLMNOPQRSTUVWXYZ+-E0123456789=_^.";
    auto within = [](const std::string &text, const char *alphabet, size_t alphabetLen) {
        return std::all_of(text.begin(), text.end(),
                           [&](char c) { return c == '\0' || std::memchr(alphabet, c, alphabetLen); });
    };
    const VoteAnswer number = parser.convertNumericAnswer(slice, len);
    quorixFuzzCheck(within(number, numeric, sizeof numeric - 1));
    quorixFuzzCheck(len == 0 ? number.empty() : number.size() <= 2 * (size_t(len) - 1) + 1);
    const VoteAnswer text = parser.convertAlphaNumericAnswer(slice, len);
    quorixFuzzCheck(within(text, alnum, sizeof alnum - 1));
    quorixFuzzCheck(text.size() <= 2 * size_t(len));
    if (len >= 3) {
        const ClickerID id = parser.extractClickerID(slice, 0);
        quorixFuzzCheck(reportsFuzzClickerValid(id));
        quorixFuzzCheck(std::stoul(id.substr(6), nullptr, 16) == (slice[0] ^ slice[1] ^ slice[2]));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static ReportsFuzzRig *rig = new ReportsFuzzRig;
    if (size == 0)
        return 0;
    const uint8_t options = data[0];
    const bool noSession = options & kReportsFuzzOptionNoSession;
    const bool registration = !noSession && (options & kReportsFuzzOptionRegistration);
    IVoteSessionMutators *session = nullptr;
    if (!noSession)
        session = registration ? static_cast<IVoteSessionMutators *>(&rig->registration) : &rig->poll;
    rig->parser->setVoteSessionMutators(session);
    rig->settings.setVoteMode(kReportsFuzzModes[(options >> 2) & 3]);

    ReportsFuzzCounts expected;
    for (size_t p = 1; p < size; p += sizeof(QuorixEventData)) {
        QuorixEventData ev;
        std::memset(&ev, 0, sizeof ev);
        std::memcpy(&ev, data + p, std::min(sizeof ev, size - p));
        reportsFuzzExpect(ev, session, registration, expected);
        std::lock_guard<std::mutex> lock(rig->rawData.rawDataMutex);
        rig->rawData.rawDataQueue.push_back(
            std::make_unique<BaseRawDataElement>(nullptr, 0, &ev, QByteArray(), QJsonDocument()));
    }
    rig->counts = ReportsFuzzCounts();
    rig->parser->listenLoop();
    quorixFuzzCheck(rig->rawData.rawDataQueue.empty());
    quorixFuzzCheck(rig->counts == expected);

    // Slices: a length byte, then the slice, straight from the input.
    for (size_t p = 1; p < size;) {
        const unsigned int len = unsigned(std::min<size_t>(data[p] & 0x3F, size - p - 1));
        reportsFuzzDecoders(*rig->parser, data + p + 1, len);
        p += 1 + len;
    }
    return 0;
}
