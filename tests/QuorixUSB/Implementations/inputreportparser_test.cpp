// The input report parser: base-station events taken off the raw-data queue
// become votes of the current session, instructor commands or management
// calls; the decoding helpers of the first-generation reports.

#include "QuorixUSB/Implementations/baserawdataelement.h"
#include "QuorixUSB/Implementations/eventloop.h"
#include "QuorixUSB/Implementations/inputreportsparser.h"
#include "QuorixUSB/Implementations/settingsapi.h"
#include "QuorixUSB/Interfaces/BaseDataEvents.h"
#include "QuorixUSB/Interfaces/IBaseManagement.h"
#include "QuorixUSB/Interfaces/IRawData.h"
#include "QuorixUSB/station/quorix_station.h"
#include "implementations/CaptureBaseCodeSession.h"
#include "interfaces/IVoteElement.h"

#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// The management calls the parser makes, by name (with their texts).
class ParserRecordingManagement : public IBaseManagement
{
public:
    ParserRecordingManagement()
        : IBaseManagement(nullptr)
    {
    }
    Strings calls() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    void blockUntilBaseConnected() override { record("blockUntilBaseConnected"); }
    void baseNotPluggedIn() override { record("baseNotPluggedIn"); }
    void basePluggedIn() override { record("basePluggedIn"); }
    void baseOpening() override { record("baseOpening"); }
    void baseIsOpen() override { record("baseIsOpen"); }
    void baseDisconnected() override { record("baseDisconnected"); }
    void basePingFailed() override { record("basePingFailed"); }
    void instructorRemoteCommandReceived(ClickerID remoteId, VoteAnswer answer) override
    {
        record("command " + remoteId + " " + answer);
    }
    void frequenceFree() override { record("frequenceFree"); }
    void frequenceOccupied(std::string text) override { record("frequenceOccupied " + text); }
    void sendAttendanceEventSignal(QJsonDocument) override { record("sendAttendanceEventSignal"); }

private:
    void record(std::string call)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(std::move(call));
    }
    mutable std::mutex m_mutex;
    Strings m_calls;
};

// What a vote session was handed.
struct ParserSessionLog
{
    std::vector<std::unique_ptr<IVoteElement>> votes;
    std::vector<IVoteSessionMutators::VoteStatus> statuses;
};

template <class Base>
class ParserRecordingSession : public Base
{
public:
    explicit ParserRecordingSession(ParserSessionLog &log)
        : m_log(log)
    {
    }
    void addVote(IVoteElement *vote) override { m_log.votes.emplace_back(vote); }
    void setVoteStatus(IVoteSessionMutators::VoteStatus status) override { m_log.statuses.push_back(status); }
    IVoteSessionMutators::VoteStatus getVoteStatus() const override { return IVoteSessionMutators::Running; }
    bool isVoteFinished() const override { return false; }
    void aVoteIsLostSlot() override {}
    void aReportIsLostSlot() override {}
    IVoteConstants::VoteMode getVoteMode() const override { return IVoteConstants::MC; }
    int getSppQuestionCount() const override { return 0; }
    int getSppQuizId() const override { return 0; }

private:
    ParserSessionLog &m_log;
};
using PollSession = ParserRecordingSession<IVoteSessionMutators>;
using RegistrationSession = ParserRecordingSession<CaptureBaseCodeSession>;

constexpr uint32_t kStudentRemote = 0x3D2C1B0A;    // bytes 0A 1B 2C 3D
constexpr uint32_t kInstructorRemote = 0x77665544; // bytes 44 55 66 77
const char *const kInstructorRemoteText = "44556677";

QuorixEventData parserEvent(int32_t type)
{
    QuorixEventData event;
    std::memset(&event, 0, sizeof event);
    event.event_type = type;
    return event;
}

QuorixEventData keyEvent(int32_t type, uint32_t remote, int32_t key)
{
    QuorixEventData event = parserEvent(type);
    if (type == QUORIX_EVENT_TYPE_INSTRUCTOR_VIRT_KEY) {
        event.data.instructor_virt_key.remote_id = remote;
        event.data.instructor_virt_key.virt_key = key;
    } else {
        event.data.student_virt_key.remote_id = remote;
        event.data.student_virt_key.virt_key = key;
    }
    return event;
}

QuorixEventData voteEvent(uint32_t remote, const char *text)
{
    QuorixEventData event = parserEvent(QUORIX_EVENT_TYPE_STUDENT_VOTE_STRING);
    event.data.student_vote_string.remote_id = remote;
    // A text of 128 characters fills the array with no terminator, as a base may send it.
    std::memcpy(event.data.student_vote_string.vote_string, text,
                std::min(std::strlen(text), QUORIX_EVENT_STRING_CHARS));
    return event;
}

QuorixEventData quizEvent(uint32_t remote, uint32_t quizId, uint32_t question, const char *text)
{
    QuorixEventData event = parserEvent(QUORIX_EVENT_TYPE_STUDENT_QUIZ_ANSWER_STRING);
    event.data.student_quiz_answer_string.remote_id = remote;
    event.data.student_quiz_answer_string.quiz_id = quizId;
    event.data.student_quiz_answer_string.quiz_question_num = question;
    std::strncpy(event.data.student_quiz_answer_string.quiz_answer_string, text, QUORIX_EVENT_STRING_CHARS);
    return event;
}

QuorixEventData frequencyEvent(uint8_t clear)
{
    QuorixEventData event = parserEvent(QUORIX_EVENT_TYPE_FREQ_CHECK_RESULT);
    event.data.freq_check_result.freq_is_clear = clear;
    return event;
}

// A vote as text: clicker, answer, mode, packet, key flags, quiz id, question.
std::string describeVote(const IVoteElement &vote)
{
    return vote.getClickerID() + " " + vote.getVoteAnswer() + " " + char(vote.getVoteMode()) + " "
           + std::to_string(vote.getPacketNumber()) + " vk=" + std::to_string(vote.getRemoteVk())
           + " notAlpha=" + std::to_string(vote.getRemoteVkNotAlpha()) + " quiz=" + std::to_string(vote.getQuizId())
           + "/" + std::to_string(vote.getQuizQuestionNum());
}

class InputReportsParserTest : public ::testing::Test
{
protected:
    InputReportsParserTest() { settings.setInstructorRemoteIdInit(kInstructorRemoteText); }

    void queue(const QuorixEventData &event)
    {
        auto element = std::make_unique<BaseRawDataElement>(nullptr, 0, &event, QByteArray(), QJsonDocument());
        std::lock_guard<std::mutex> lock(rawData.rawDataMutex);
        rawData.rawDataQueue.push_back(std::move(element));
    }
    Strings votes() const
    {
        Strings out;
        for (const auto &vote : sessionLog.votes)
            out.push_back(describeVote(*vote));
        return out;
    }

    EventLoop loop;
    IRawData rawData;
    BaseDataEvents dataEvents;
    ParserRecordingManagement management;
    SettingsAPI settings;
    ParserSessionLog sessionLog;
    PollSession poll{sessionLog};
};

TEST_F(InputReportsParserTest, EventsBecomeVotesCommandsAndManagementCalls)
{
    struct Case
    {
        const char *name;
        QuorixEventData event;
        Strings votes;
        Strings calls;
    };
    char unterminated[QUORIX_EVENT_STRING_CHARS];
    std::memset(unterminated, 'Z', sizeof unterminated);
    QuorixEventData longVote = voteEvent(kStudentRemote, "");
    std::memcpy(longVote.data.student_vote_string.vote_string, unterminated, sizeof unterminated);

    // clang-format off
    const std::vector<Case> cases = {
        {"student vote", voteEvent(kStudentRemote, "B"), {"0A1B2C3D B g 0 vk=0 notAlpha=0 quiz=-1/0"}, {}},
        {"quiz answer", quizEvent(kStudentRemote, 7, 3, "42"), {"0A1B2C3D 42 g 0 vk=0 notAlpha=0 quiz=7/3"}, {}},
        {"instructor key 129 from a student remote",
         keyEvent(QUORIX_EVENT_TYPE_INSTRUCTOR_VIRT_KEY, kStudentRemote, 129),
         {"0A1B2C3D ARROW_LEFT g 0 vk=1 notAlpha=1 quiz=-1/0"},
         {}},
        {"instructor key 132", keyEvent(QUORIX_EVENT_TYPE_INSTRUCTOR_VIRT_KEY, kStudentRemote, 132),
         {"0A1B2C3D ARROW_DOWN g 0 vk=1 notAlpha=1 quiz=-1/0"}, {}},
        {"instructor key 134", keyEvent(QUORIX_EVENT_TYPE_INSTRUCTOR_VIRT_KEY, kStudentRemote, 134),
         {"0A1B2C3D NEXT g 0 vk=1 notAlpha=1 quiz=-1/0"}, {}},
        {"student key 129", keyEvent(QUORIX_EVENT_TYPE_STUDENT_VIRT_KEY, kStudentRemote, 129),
         {"0A1B2C3D <uknown> g 0 vk=1 notAlpha=1 quiz=-1/0"}, {}},
        {"student key 128", keyEvent(QUORIX_EVENT_TYPE_STUDENT_VIRT_KEY, kStudentRemote, 128),
         {"0A1B2C3D LOGIN g 0 vk=1 notAlpha=1 quiz=-1/0"}, {}},
        {"key 0", keyEvent(QUORIX_EVENT_TYPE_STUDENT_VIRT_KEY, kStudentRemote, 0),
         {"0A1B2C3D UNKNOWN g 0 vk=1 notAlpha=1 quiz=-1/0"}, {}},
        {"key 5 is a letter", keyEvent(QUORIX_EVENT_TYPE_STUDENT_VIRT_KEY, kStudentRemote, 5),
         {"0A1B2C3D VK_E g 0 vk=1 notAlpha=0 quiz=-1/0"}, {}},
        {"key 26", keyEvent(QUORIX_EVENT_TYPE_INSTRUCTOR_VIRT_KEY, kStudentRemote, 26),
         {"0A1B2C3D VK_Z g 0 vk=1 notAlpha=0 quiz=-1/0"}, {}},
        {"key 27", keyEvent(QUORIX_EVENT_TYPE_INSTRUCTOR_VIRT_KEY, kStudentRemote, 27),
         {"0A1B2C3D <uknown> g 0 vk=1 notAlpha=1 quiz=-1/0"}, {}},
        {"unterminated vote text", longVote,
         {"0A1B2C3D " + std::string(QUORIX_EVENT_STRING_CHARS, 'Z') + " g 0 vk=0 notAlpha=0 quiz=-1/0"}, {}},
        {"instructor remote answers", voteEvent(kInstructorRemote, "B"), {}, {"command 44556677 B"}},
        {"instructor remote key", keyEvent(QUORIX_EVENT_TYPE_INSTRUCTOR_VIRT_KEY, kInstructorRemote, 130), {},
         {"command 44556677 ARROW_RIGHT"}},
        {"instructor remote quiz answer", quizEvent(kInstructorRemote, 1, 1, "C"), {}, {"command 44556677 C"}},
        {"base disconnected", parserEvent(QUORIX_EVENT_TYPE_BASE_STATION_DISCONNECTED), {}, {"baseDisconnected"}},
        {"frequency clear", frequencyEvent(1), {}, {"frequenceFree"}},
        {"frequency busy", frequencyEvent(0), {}, {"frequenceOccupied Occupied"}},
        {"packet loss", parserEvent(QUORIX_EVENT_TYPE_PACKET_LOSS_DETECTED), {}, {}},
        {"vote loss", parserEvent(QUORIX_EVENT_TYPE_VOTE_LOSS_DETECTED), {}, {}},
        {"error event", parserEvent(QUORIX_EVENT_TYPE_ERROR), {}, {}},
        {"unknown type", parserEvent(77), {}, {}},
    };
    // clang-format on
    settings.setVoteMode(IVoteConstants::NU);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ParserRecordingManagement caseManagement;
        ParserSessionLog caseLog;
        PollSession caseSession(caseLog);
        InputReportsParser parser(&loop, &rawData, &dataEvents, &caseManagement, &settings);
        parser.setVoteSessionMutators(&caseSession);
        queue(c.event);
        parser.listenLoop();

        Strings seen;
        for (const auto &vote : caseLog.votes)
            seen.push_back(describeVote(*vote));
        EXPECT_EQ(seen, c.votes);
        EXPECT_EQ(caseManagement.calls(), c.calls);
        EXPECT_TRUE(rawData.rawDataQueue.empty());
    }
}

TEST_F(InputReportsParserTest, VoteCarriesTheElementsArrivalTime)
{
    InputReportsParser parser(&loop, &rawData, &dataEvents, &management, &settings);
    parser.setVoteSessionMutators(&poll);
    const QuorixEventData event = voteEvent(kStudentRemote, "A");
    BaseRawDataElement element(nullptr, 0, &event, QByteArray(), QJsonDocument());
    EXPECT_TRUE(parser.voteResult(&element));
    ASSERT_EQ(sessionLog.votes.size(), 1u);
    EXPECT_FALSE(element.getDate().is_not_a_date_time());
    EXPECT_EQ(sessionLog.votes[0]->getDateTime(), element.getDate());
}

TEST_F(InputReportsParserTest, SessionAndInstructorIdDecideWhereAnEventGoes)
{
    InputReportsParser parser(&loop, &rawData, &dataEvents, &management, &settings);

    // No session: student votes are dropped, the instructor still commands.
    queue(voteEvent(kStudentRemote, "A"));
    queue(voteEvent(kInstructorRemote, "A"));
    parser.listenLoop();
    EXPECT_EQ(management.calls(), (Strings{"command 44556677 A"}));

    // Remote registration: the instructor's remote is neither command nor vote.
    ParserSessionLog registrationLog;
    RegistrationSession registration(registrationLog);
    parser.setVoteSessionMutators(&registration);
    queue(voteEvent(kInstructorRemote, "B"));
    queue(voteEvent(kStudentRemote, "1234"));
    parser.listenLoop();
    EXPECT_EQ(management.calls(), (Strings{"command 44556677 A"}));
    ASSERT_EQ(registrationLog.votes.size(), 1u);
    EXPECT_EQ(registrationLog.votes[0]->getClickerID(), "0A1B2C3D");

    // A new instructor id: the old instructor remote votes like any student.
    parser.setVoteSessionMutators(&poll);
    parser.setInstructorRemoteId("0A1B2C3D");
    queue(voteEvent(kInstructorRemote, "C"));
    queue(voteEvent(kStudentRemote, "D"));
    parser.listenLoop();
    EXPECT_EQ(votes(), (Strings{"44556677 C f 0 vk=0 notAlpha=0 quiz=-1/0"}));
    EXPECT_EQ(management.calls(), (Strings{"command 44556677 A", "command 0A1B2C3D D"}));
}

TEST_F(InputReportsParserTest, ListenerDrainsWhatArrivesAndStops)
{
    InputReportsParser parser(&loop, &rawData, &dataEvents, &management, &settings);
    parser.setVoteSessionMutators(&poll);
    queue(voteEvent(kStudentRemote, "A")); // queued before the listener starts
    std::thread listener([&] { parser.listenWait(); });

    for (const char *answer : {"B", "C", "D", "E"}) {
        queue(voteEvent(kStudentRemote, answer));
        dataEvents.inputReportReceived();
    }
    // Votes are added on the listener thread; the instructor's command marks
    // the end of what was queued.
    queue(voteEvent(kInstructorRemote, "E"));
    dataEvents.inputReportReceived();
    for (int i = 0; i < 20000 && management.calls().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    parser.stopListening();
    listener.join();

    Strings answers;
    for (const auto &vote : sessionLog.votes)
        answers.push_back(vote->getVoteAnswer());
    EXPECT_EQ(answers, (Strings{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(management.calls(), (Strings{"command 44556677 E"}));
}

TEST_F(InputReportsParserTest, FinishedStatusTimer)
{
    InputReportsParser parser(&loop, &rawData, &dataEvents, &management, &settings);
    parser.setVoteSessionMutators(&poll);
    parser.setFinishedStatusDelay(boost::posix_time::milliseconds(1));
    parser.prepareTimerForFinishedStatus();
    parser.prepareTimerForFinishedStatus(); // ends the first wait, which still sets the status
    auto &io = loop.getClickIoService();
    for (int i = 0; i < 20000 && sessionLog.statuses.size() < 2; ++i)
        io.run_one_for(std::chrono::milliseconds(1));
    EXPECT_EQ(sessionLog.statuses, (std::vector<IVoteSessionMutators::VoteStatus>{IVoteSessionMutators::Finished,
                                                                                  IVoteSessionMutators::Finished}));
}

TEST(InputReportsDecoding, ReportHelpers)
{
    EventLoop loop;
    IRawData rawData;
    BaseDataEvents dataEvents;
    SettingsAPI settings;
    InputReportsParser parser(&loop, &rawData, &dataEvents, nullptr, &settings);

    const unsigned char idBytes[] = {0xFF, 0x0A, 0x1B, 0x2C};
    EXPECT_EQ(parser.extractClickerID(idBytes, 1), "0A1B2C3D");

    struct SequenceCase
    {
        unsigned int previous, current;
        bool first, inSequence;
    };
    for (const SequenceCase &c :
         {SequenceCase{9, 200, true, true}, SequenceCase{255, 0, false, true}, SequenceCase{5, 5, false, true},
          SequenceCase{5, 6, false, true}, SequenceCase{5, 7, false, false}, SequenceCase{6, 5, false, false}}) {
        unsigned int previous = c.previous;
        bool first = c.first;
        EXPECT_EQ(parser.checkSequence(previous, c.current, first), c.inSequence) << c.previous << " -> " << c.current;
        EXPECT_EQ(previous, c.current);
        EXPECT_FALSE(first);
    }

    struct BytesCase
    {
        std::vector<unsigned char> bytes;
        std::string text;
    };
    for (const BytesCase &c :
         {BytesCase{{0x34, 0x56, 0x20}, "12.34"}, BytesCase{{0x05, 0x0F}, "3"}, BytesCase{{0x0C}, ""},
          BytesCase{{0x23, 0x07}, "01"}, BytesCase{{0x23, 0x45, 0x10}, "012.3"}, BytesCase{{0xCD, 0x0E, 0x0F}, "E-^"},
          BytesCase{{0x3E, 0x0F}, std::string("1^", 2)}})
        EXPECT_EQ(parser.convertNumericAnswer(c.bytes.data(), unsigned(c.bytes.size())), c.text);
    EXPECT_EQ(parser.convertNumericAnswer(std::vector<unsigned char>{0x2F, 0x0F}.data(), 2), std::string("0\0", 2));

    for (const BytesCase &c : {BytesCase{{0x03}, "A"}, BytesCase{{0x80}, ".A"}, BytesCase{{0x22}, "0"},
                               BytesCase{{0x1C, 0x1E}, "Z+"}, BytesCase{{0x2D, 0xA3}, "_.1"},
                               BytesCase{{0x30, 0x7F, 0xAD, 0xFF}, ""}, BytesCase{{0x00}, std::string(1, '\0')}})
        EXPECT_EQ(parser.convertAlphaNumericAnswer(c.bytes.data(), unsigned(c.bytes.size())), c.text);

    EXPECT_EQ(parser.extractVoteType(0x81), 0x11);
    EXPECT_EQ(parser.extractVoteType(0x85), 0x11);
    EXPECT_EQ(parser.extractVoteType(0x86), 0x86);
    EXPECT_EQ(parser.extractVoteType(0x187), 0x87);
    const std::vector<std::pair<unsigned char, char>> modes = {{0x87, 'g'}, {0x88, 'h'}, {0x89, 'i'}, {0x8A, 'j'},
                                                               {0x8B, 'h'}, {0x8C, 'j'}, {0x81, 'f'}, {0x00, 'f'}};
    for (const auto &[code, mode] : modes)
        EXPECT_EQ(InputReportsParser::convertVoteTypeToVoteMode(code), mode) << int(code);
}

} // namespace
