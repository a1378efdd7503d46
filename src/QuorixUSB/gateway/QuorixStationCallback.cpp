// The station callback: routes every event of the base. Runs on the station's
// reader thread, so it never waits for a station command and takes no gateway
// lock; the only lock it takes is the uploader's queue lock.

#include "QuorixUSB/gateway/QuorixGatewayState.h"
#include "QuorixUSB/gateway/VoteHandler.h"

#include <QByteArray>
#include <QString>

#include <algorithm>

namespace {

struct QuorixInstructorKey
{
    int32_t virtKey;
    int keyCode; // macOS virtual key code; the receiver acts on the name
    const char *keyName;
};

const QuorixInstructorKey kQuorixInstructorKeys[] = {
    {1, 0, "A"},
    {2, 11, "B"},
    {3, 8, "C"},
    {4, 2, "D"},
    {5, 14, "E"},
    {129, 123, "ARROW_LEFT"},
    {130, 124, "ARROW_RIGHT"},
    {131, 126, "ARROW_UP"},
    {132, 125, "ARROW_DOWN"},
    {133, 121, "PRESENTATION_PREV"},
    {134, 116, "PRESENTATION_NEXT"},
};

const char *const kQuorixErrorPrefixes[] = {
    "",
    "QUORIX_EVENT_DATA_ERROR_PKT_CMD_UNKNOWN: ",
    "QUORIX_EVENT_DATA_ERROR_PKT_POLL_RESULT_DUPLICATE(do nothing (drop the packet)): ",
    "QUORIX_EVENT_DATA_ERROR_PKT_POLL_RESULT_MALFORMED: ",
    "QUORIX_EVENT_DATA_ERROR_PKT_FRAMING_TIMEOUT: ",
    "QUORIX_EVENT_DATA_ERROR_PKT_FRAMING_OVERFLOW: ",
    "QUORIX_EVENT_DATA_ERROR_PKT_FRAMING_MALFORMED: ",
};

QByteArray quorixErrorEventText(const QuorixEventData &event)
{
    const int32_t type = event.data.error.error_type;
    QByteArray text;
    if (type >= 0 && type < static_cast<int32_t>(std::size(kQuorixErrorPrefixes)))
        text = kQuorixErrorPrefixes[type];
    else
        text = "QUORIX_EVENT_DATA_ERROR_UNKNOWN: '" + QByteArray::number(type) + "': ";
    // A length beyond the record is the base's fault; never read past it.
    const uint32_t length = std::min<uint32_t>(event.data.error.error_data_len, QUORIX_EVENT_ERROR_DATA_BYTES);
    text +=
        QByteArray(reinterpret_cast<const char *>(event.data.error.error_data), static_cast<int>(length)).toBase64();
    return text;
}

void quorixRouteInstructorKey(const QuorixEventData &event)
{
    const API_InstructorCallback callback = g_instructorCallback.load();
    if (!callback)
        return;
    for (const QuorixInstructorKey &key : kQuorixInstructorKeys) {
        if (key.virtKey == event.data.instructor_virt_key.virt_key) {
            callback(key.keyCode, QString::fromLatin1(key.keyName));
            return;
        }
    }
}

void quorixSendFrequencyCode(int code)
{
    if (const API_FrequencyCallback callback = g_frequencyCallback.load())
        callback(code);
}

void quorixQueueStudentEvent(void *user, const QuorixEventData &event)
{
    if (!user)
        return; // station opened without a session, e.g. for a frequency check
    static_cast<VoteHandler *>(user)->queueStationEvent(event, g_questionType.load());
}

} // namespace

void stationCallback(void *user, QuorixStationHandle_ * /*handle*/, const QuorixEventData *event)
{
    if (!event)
        return;
    switch (event->event_type) {
    case QUORIX_EVENT_TYPE_BASE_STATION_DISCONNECTED:
        quorixSendFrequencyCode(API_FREQUENCY_NO_STATION);
        break;
    case QUORIX_EVENT_TYPE_FREQ_CHECK_RESULT:
        quorixSendFrequencyCode(event->data.freq_check_result.freq_is_clear ? API_FREQUENCY_CLEAR : API_FREQUENCY_BUSY);
        break;
    case QUORIX_EVENT_TYPE_ERROR:
        if (const API_ErrorCallback callback = g_error_callback.load())
            callback(quorixErrorEventText(*event).constData());
        break;
    case QUORIX_EVENT_TYPE_INSTRUCTOR_VIRT_KEY:
        quorixRouteInstructorKey(*event);
        break;
    case QUORIX_EVENT_TYPE_STUDENT_VOTE_STRING:
    case QUORIX_EVENT_TYPE_STUDENT_QUIZ_ANSWER_STRING:
        quorixQueueStudentEvent(user, *event);
        break;
    case QUORIX_EVENT_TYPE_STUDENT_VIRT_KEY:
        // A numeric or text poll gets its answers as vote strings.
        if (g_modeActive.load() && g_questionType.load() != 1)
            break;
        quorixQueueStudentEvent(user, *event);
        break;
    default:
        break;
    }
}
