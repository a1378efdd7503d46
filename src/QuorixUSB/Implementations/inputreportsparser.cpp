#include "QuorixUSB/Implementations/inputreportsparser.h"

#include "QuorixUSB/Interfaces/IBaseDataEvents.h"
#include "QuorixUSB/Interfaces/IBaseManagement.h"
#include "QuorixUSB/Interfaces/IBaseRawDataElement.h"
#include "QuorixUSB/Interfaces/IEventLoop.h"
#include "QuorixUSB/Interfaces/IRawData.h"
#include "QuorixUSB/Interfaces/ISettingsAPI.h"
#include "QuorixUSB/station/quorix_station.h"
#include "implementations/CaptureBaseCodeSession.h"
#include "implementations/VoteElement.h"
#include "interfaces/IVoteSessionMutators.h"
#include "util/qxlog.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// What a vote event decodes to before the clicker id is looked at.
struct ParserDecodedVote
{
    VoteAnswer answer;
    bool remoteVk = false;
    bool remoteVkNotAlpha = false;
    int quizId = -1;
    int quizQuestionNum = 0;
};

std::string parserLetterKeyName(int32_t virtKey)
{
    char name[8];
    std::snprintf(name, sizeof name, "VK_%c", static_cast<char>(64 + virtKey));
    return name;
}

bool parserIsLetterKey(int32_t virtKey)
{
    return virtKey >= 1 && virtKey <= 26;
}

struct ParserKeyNameRow
{
    int32_t code;
    const char *name;
};

// Key names beyond the letters; the student table stops after LOGIN.
const ParserKeyNameRow kParserInstructorKeyNames[] = {
    {0, "UNKNOWN"},    {128, "LOGIN"},      {129, "ARROW_LEFT"}, {130, "ARROW_RIGHT"},
    {131, "ARROW_UP"}, {132, "ARROW_DOWN"}, {133, "PREV"},       {134, "NEXT"},
};
const ParserKeyNameRow kParserStudentKeyNames[] = {
    {0, "UNKNOWN"},
    {128, "LOGIN"},
};

template <size_t N>
std::string parserKeyName(int32_t virtKey, const ParserKeyNameRow (&table)[N])
{
    if (parserIsLetterKey(virtKey))
        return parserLetterKeyName(virtKey);
    for (const ParserKeyNameRow &row : table) {
        if (row.code == virtKey)
            return row.name;
    }
    return "<uknown>";
}

// The record's text fields are fixed arrays; a text without its terminator
// ends at the array's end.
template <size_t N>
std::string parserRecordText(const char (&text)[N])
{
    return std::string(text, strnlen(text, N));
}

const char kParserNumericAlphabet[] = " 0123456789E-^";

// Plain alphanumeric table: index 0-47; '\0' entries append a zero character.
const char kParserAlphaPlain[48] = {
    '\0', ' ', ' ', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M',
    'N',  'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', ' ', '+', '-',
    '\0', 'E', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '=', '_', '^', '\0',
};
// Dotted table: entry (byte - 0x80), index 0-44.
const char kParserAlphaDotted[45] = {
    'A', 'B', 'C',  'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L',  'M', 'N', 'O',
    'P', 'Q', 'R',  'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '\0', '+', '-', '=',
    '_', '^', '\0', 'E', '0', '1', '2', '3', '4', '5', '6', '7',  '8', '9', '\0',
};

void parserAppendNumericNibble(VoteAnswer &answer, unsigned int nibble)
{
    if (nibble >= 1 && nibble <= 14)
        answer.push_back(kParserNumericAlphabet[nibble - 1]);
    else
        answer.push_back('\0');
}

// Position of the decimal point given by the last byte of a numeric answer;
// -1 for none.
int parserDecimalPointPosition(unsigned int last)
{
    if (last < 0x10) {
        switch (last) {
        case 0x07:
            return 4;
        case 0x0B:
            return 5;
        case 0x0D:
            return 6;
        case 0x0E:
            return 7;
        default:
            return -1;
        }
    }
    switch (last >> 4) {
    case 1:
        return 3;
    case 2:
        return 2;
    case 4:
        return 1;
    default:
        return -1;
    }
}

} // namespace

InputReportsParser::InputReportsParser(IEventLoop *eventLoop, IRawData *rawData, IBaseDataEvents *dataEvents,
                                       IBaseManagement *baseManagement, ISettingsAPI *settings)
    : m_eventLoop(eventLoop)
    , m_rawData(rawData)
    , m_dataEvents(dataEvents)
    , m_baseManagement(baseManagement)
    , m_settings(settings)
{
    setInstructorRemoteId(m_settings ? m_settings->getInstructorRemoteIdInit() : ClickerID());
}

InputReportsParser::~InputReportsParser() = default;

void InputReportsParser::listenWait()
{
    if (!m_rawData || !m_dataEvents)
        return;
    while (!isStopRequested()) {
        listenLoop();
        std::unique_lock<std::mutex> lock(m_dataEvents->dataEventsMutex);
        qCDebug(qxCategory) << "listenWait waiting";
        // Sleeps only while the queue is empty, so an arrival signalled while
        // the queue was being drained is not lost.
        m_dataEvents->dataEventsCondition.wait(lock, [this] {
            if (isStopRequested())
                return true;
            std::lock_guard<std::mutex> queueLock(m_rawData->rawDataMutex);
            return !m_rawData->rawDataQueue.empty();
        });
        qCDebug(qxCategory) << "listenWait running";
    }
}

void InputReportsParser::stopListening()
{
    m_stopRequested.store(true);
    if (!m_dataEvents)
        return;
    std::lock_guard<std::mutex> lock(m_dataEvents->dataEventsMutex);
    m_dataEvents->dataEventsCondition.notify_all();
}

void InputReportsParser::initializeParser()
{
    m_firstReport = true;
    m_firstVoteReport = true;
}

void InputReportsParser::listenLoop()
{
    if (!m_rawData)
        return;
    for (;;) {
        std::unique_ptr<IRawDataElement> element;
        {
            std::lock_guard<std::mutex> lock(m_rawData->rawDataMutex);
            if (m_rawData->rawDataQueue.empty())
                return;
            element = std::move(m_rawData->rawDataQueue.front());
            m_rawData->rawDataQueue.pop_front();
        }
        auto *baseElement = dynamic_cast<IBaseRawDataElement *>(element.get());
        if (!baseElement) {
            qCDebug(qxCategory) << "Unknown event type";
            continue;
        }
        switch (baseElement->getEventData()->event_type) {
        case QUORIX_EVENT_TYPE_INSTRUCTOR_VIRT_KEY:
        case QUORIX_EVENT_TYPE_STUDENT_VOTE_STRING:
        case QUORIX_EVENT_TYPE_STUDENT_VIRT_KEY:
        case QUORIX_EVENT_TYPE_STUDENT_QUIZ_ANSWER_STRING:
            voteResult(element.get());
            break;
        default:
            managementReport(element.get());
            break;
        }
    }
}

bool InputReportsParser::voteResult(IRawDataElement *element)
{
    unsigned int cursor = 0;
    return voteAnswer(element, cursor, 0);
}

bool InputReportsParser::voteAnswer(IRawDataElement *element, unsigned int &cursor, unsigned int length)
{
    Q_UNUSED(cursor);
    Q_UNUSED(length);
    auto *baseElement = dynamic_cast<IBaseRawDataElement *>(element);
    if (!baseElement)
        return true;
    const QuorixEventData *event = baseElement->getEventData();
    const IVoteConstants::VoteMode voteMode = m_settings ? m_settings->getVoteMode() : IVoteConstants::MC;

    ParserDecodedVote vote;
    switch (event->event_type) {
    case QUORIX_EVENT_TYPE_INSTRUCTOR_VIRT_KEY:
        vote.answer = parserKeyName(event->data.instructor_virt_key.virt_key, kParserInstructorKeyNames);
        vote.remoteVk = true;
        vote.remoteVkNotAlpha = !parserIsLetterKey(event->data.instructor_virt_key.virt_key);
        break;
    case QUORIX_EVENT_TYPE_STUDENT_VOTE_STRING:
        vote.answer = parserRecordText(event->data.student_vote_string.vote_string);
        qCDebug(qxCategory) << "voteAnswer length=" << vote.answer.size();
        break;
    case QUORIX_EVENT_TYPE_STUDENT_VIRT_KEY:
        vote.answer = parserKeyName(event->data.student_virt_key.virt_key, kParserStudentKeyNames);
        vote.remoteVk = true;
        vote.remoteVkNotAlpha = !parserIsLetterKey(event->data.student_virt_key.virt_key);
        break;
    case QUORIX_EVENT_TYPE_STUDENT_QUIZ_ANSWER_STRING:
        vote.answer = parserRecordText(event->data.student_quiz_answer_string.quiz_answer_string);
        vote.quizId = static_cast<int>(event->data.student_quiz_answer_string.quiz_id);
        vote.quizQuestionNum = static_cast<int>(event->data.student_quiz_answer_string.quiz_question_num);
        qCDebug(qxCategory) << "quizId=" << vote.quizId;
        qCDebug(qxCategory) << "quizQuestionNum=" << vote.quizQuestionNum;
        qCDebug(qxCategory) << "voteAnswer length=" << vote.answer.size();
        break;
    default:
        return true;
    }
    qCDebug(qxCategory) << "Answer length is: " << vote.answer.size();

    const ClickerID clickerId = extractClickerID(event);
    IVoteSessionMutators *session = voteSession();
    if (clickerId == instructorRemoteId()) {
        // Remote registration takes every remote's code, the instructor's too,
        // as neither command nor vote.
        if (dynamic_cast<CaptureBaseCodeSession *>(session))
            return true;
        if (m_baseManagement)
            m_baseManagement->instructorRemoteCommandReceived(clickerId, vote.answer);
        return true;
    }
    if (!session) {
        qCDebug(qxCategory) << "Trying to add a vote to a NULL voteSessionMutators. This could happen when "
                               "application is launched and base already configured listening to incoming votes";
        return true;
    }
    session->addVote(new VoteElement(baseElement->getDate(), clickerId, vote.answer, voteMode, 0, vote.remoteVk,
                                     vote.remoteVkNotAlpha, vote.quizId, vote.quizQuestionNum));
    return true;
}

bool InputReportsParser::managementReport(IRawDataElement *element)
{
    auto *baseElement = dynamic_cast<IBaseRawDataElement *>(element);
    if (!baseElement)
        return false;
    const QuorixEventData *event = baseElement->getEventData();
    switch (event->event_type) {
    case QUORIX_EVENT_TYPE_BASE_STATION_DISCONNECTED:
        qCDebug(qxCategory) << "Base disconnected";
        if (m_baseManagement)
            m_baseManagement->baseDisconnected();
        break;
    case QUORIX_EVENT_TYPE_PACKET_LOSS_DETECTED:
        qCDebug(qxCategory) << "Packet loss detected";
        break;
    case QUORIX_EVENT_TYPE_VOTE_LOSS_DETECTED:
        qCDebug(qxCategory) << "Vote loss detected";
        break;
    case QUORIX_EVENT_TYPE_FREQ_CHECK_RESULT:
        qCDebug(qxCategory) << "Frequency check result";
        if (m_baseManagement) {
            if (event->data.freq_check_result.freq_is_clear != 0)
                m_baseManagement->frequenceFree();
            else
                m_baseManagement->frequenceOccupied("Occupied");
        }
        break;
    case QUORIX_EVENT_TYPE_INSTRUCTOR_VIRT_KEY:
        qCDebug(qxCategory) << "Instructor virtual key";
        break;
    case QUORIX_EVENT_TYPE_STUDENT_VOTE_STRING:
        qCDebug(qxCategory) << "Student vote string";
        break;
    default:
        qCDebug(qxCategory) << "Unknown event type";
        break;
    }
    return false;
}

void InputReportsParser::prepareTimerForFinishedStatus()
{
    if (!m_eventLoop)
        return;
    m_finishedStatusTimer.reset();
    m_finishedStatusTimer =
        std::make_unique<boost::asio::deadline_timer>(m_eventLoop->getClickIoService(), m_finishedStatusDelay);
    m_finishedStatusTimer->async_wait(
        [this](const boost::system::error_code &error) { fireTimedFinishedStatus(error); });
}

void InputReportsParser::fireTimedFinishedStatus(const boost::system::error_code &error)
{
    qCDebug(qxCategory) << QString::fromStdString(error.message());
    qCDebug(qxCategory) << "Firing Finished vote session status";
    if (IVoteSessionMutators *session = voteSession())
        session->setVoteStatus(IVoteSessionMutators::Finished);
}

ClickerID InputReportsParser::extractClickerID(const QuorixEventData *eventData)
{
    // Every vote record keeps remote_id at the same place.
    const uint32_t remoteId = eventData->data.instructor_virt_key.remote_id;
    char text[9];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", remoteId & 0xFFu, (remoteId >> 8) & 0xFFu,
                  (remoteId >> 16) & 0xFFu, (remoteId >> 24) & 0xFFu);
    return text;
}

ClickerID InputReportsParser::extractClickerID(const RawDataReport *report, unsigned int cursor)
{
    constexpr unsigned int receivedClickerIDLength = 3;
    qCDebug(qxCategory) << "cursor in extractClickerID" << cursor;
    qCDebug(qxCategory) << "receivedClickerIDLength in extractClickerID" << receivedClickerIDLength;
    unsigned char bytes[4] = {0, 0, 0, 0};
    for (unsigned int i = 0; i < receivedClickerIDLength; ++i) {
        qCDebug(qxCategory) << "cursor in extractClickerID for cycle" << cursor + i;
        bytes[i] = report[cursor + i];
    }
    bytes[3] = static_cast<unsigned char>(bytes[0] ^ bytes[1] ^ bytes[2]);
    char text[9];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", bytes[0], bytes[1], bytes[2], bytes[3]);
    return text;
}

unsigned char InputReportsParser::extractVoteType(unsigned int code)
{
    if (code >= 0x81 && code <= 0x85)
        return 0x11;
    return static_cast<unsigned char>(code & 0xFFu);
}

bool InputReportsParser::checkSequence(unsigned int &previous, unsigned int current, bool &firstTimeCheck)
{
    qCDebug(qxCategory) << "previous" << previous << "; current" << current << "; firstTimeCheck"
                        << (firstTimeCheck ? "true" : "false");
    bool inSequence = true;
    if (firstTimeCheck)
        firstTimeCheck = false;
    else
        inSequence = current == previous || current == ((previous + 1) % 256);
    previous = current;
    return inSequence;
}

VoteAnswer InputReportsParser::convertNumericAnswer(const RawDataReport *report, unsigned int length)
{
    VoteAnswer answer;
    if (!report || length == 0)
        return answer;
    for (unsigned int i = 0; i + 1 < length; ++i) {
        const unsigned int byte = report[i];
        if (byte >= 0x10) {
            qCDebug(qxCategory) << "curVal after div:" << (byte >> 4);
            parserAppendNumericNibble(answer, byte >> 4);
        }
        qCDebug(qxCategory) << "substr curVal" << (byte & 0x0Fu);
        parserAppendNumericNibble(answer, byte & 0x0Fu);
    }
    const int point = parserDecimalPointPosition(report[length - 1]);
    if (point >= 0 && static_cast<size_t>(point) <= answer.size())
        answer.insert(static_cast<size_t>(point), 1, '.');
    qCDebug(qxCategory) << "Numeric vote of length" << answer.size();
    return answer;
}

VoteAnswer InputReportsParser::convertAlphaNumericAnswer(const RawDataReport *report, unsigned int length)
{
    VoteAnswer answer;
    if (!report)
        return answer;
    for (unsigned int i = 0; i < length; ++i) {
        const unsigned int byte = report[i];
        if (byte < 0x80) {
            // Codes past the table are not characters of the remote: skipped.
            if (byte < sizeof kParserAlphaPlain)
                answer.push_back(kParserAlphaPlain[byte]);
        } else if (byte - 0x80 < sizeof kParserAlphaDotted) {
            answer.push_back('.');
            answer.push_back(kParserAlphaDotted[byte - 0x80]);
        }
    }
    return answer;
}

IVoteConstants::VoteMode InputReportsParser::convertVoteTypeToVoteMode(unsigned char code)
{
    switch (code) {
    case 0x87:
        return IVoteConstants::NU;
    case 0x88:
        return IVoteConstants::AN;
    case 0x89:
        return static_cast<IVoteConstants::VoteMode>('i');
    case 0x8A:
        return IVoteConstants::AN_QUIZ;
    case 0x8B:
        return IVoteConstants::AN;
    case 0x8C:
        return IVoteConstants::AN_QUIZ;
    default:
        return IVoteConstants::MC;
    }
}
