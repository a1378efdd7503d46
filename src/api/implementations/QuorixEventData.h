#pragma once

// A base station's decoded event record, as the station driver builds it on
// its reader thread and the inbound event queues carry it (all zero when an
// element holds no base event).

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------
enum QuorixEventType : int32_t {
    QUORIX_EVENT_TYPE_NULL = 0,
    QUORIX_EVENT_TYPE_BASE_STATION_DISCONNECTED = 1,
    QUORIX_EVENT_TYPE_PACKET_LOSS_DETECTED = 2,
    QUORIX_EVENT_TYPE_VOTE_LOSS_DETECTED = 3,
    QUORIX_EVENT_TYPE_FREQ_CHECK_RESULT = 4,
    QUORIX_EVENT_TYPE_ERROR = 5,
    QUORIX_EVENT_TYPE_INSTRUCTOR_VIRT_KEY = 128,
    QUORIX_EVENT_TYPE_STUDENT_VOTE_STRING = 129,
    QUORIX_EVENT_TYPE_STUDENT_VIRT_KEY = 130,
    QUORIX_EVENT_TYPE_STUDENT_QUIZ_ANSWER_STRING = 131,
};

enum QuorixEventErrorType : int32_t {
    QUORIX_EVENT_DATA_ERROR_PKT_CMD_UNKNOWN = 1,
    QUORIX_EVENT_DATA_ERROR_PKT_POLL_RESULT_DUPLICATE = 2,
    QUORIX_EVENT_DATA_ERROR_PKT_POLL_RESULT_MALFORMED = 3,
    QUORIX_EVENT_DATA_ERROR_PKT_FRAMING_TIMEOUT = 4,
    QUORIX_EVENT_DATA_ERROR_PKT_FRAMING_OVERFLOW = 5,
    QUORIX_EVENT_DATA_ERROR_PKT_FRAMING_MALFORMED = 6,
};

// virt_key values of key events.
enum QuorixVirtKey : int32_t {
    QUORIX_VIRT_KEY_UNKNOWN = 0,
    QUORIX_VIRT_KEY_A = 1,
    QUORIX_VIRT_KEY_B = 2,
    QUORIX_VIRT_KEY_C = 3,
    QUORIX_VIRT_KEY_D = 4,
    QUORIX_VIRT_KEY_E = 5,
    QUORIX_VIRT_KEY_F = 128,
    QUORIX_VIRT_KEY_ARROW_LEFT = 129,
    QUORIX_VIRT_KEY_ARROW_RIGHT = 130,
    QUORIX_VIRT_KEY_ARROW_UP = 131,
    QUORIX_VIRT_KEY_ARROW_DOWN = 132,
    QUORIX_VIRT_KEY_PRESENTATION_PREV = 133,
    QUORIX_VIRT_KEY_PRESENTATION_NEXT = 134,
};

constexpr size_t QUORIX_EVENT_ERROR_DATA_BYTES = 128;
constexpr size_t QUORIX_EVENT_STRING_CHARS = 128;

// One event; built on the reader thread, valid only during the callback.
struct QuorixEventData
{
    int32_t event_type;
    int64_t timestamp;         // quorix_time_ms_get() when built
    uint64_t eventGlobalCount; // running number of first-generation events; 0 for 2.4 GHz
    union {
        struct
        {
        } null_message;
        struct
        {
        } base_station_disconnected;
        struct
        {
            uint8_t current_seqnum;
            uint8_t previous_seqnum;
        } packet_loss_detected;
        struct
        {
            uint8_t current_seqnum;
            uint8_t previous_seqnum;
        } vote_loss_detected;
        struct
        {
            uint8_t freq_is_clear; // 1 nothing heard, 0 activity heard
        } freq_check_result;
        struct
        {
            int32_t error_type;
            uint8_t error_data[QUORIX_EVENT_ERROR_DATA_BYTES];
            uint32_t error_data_len;
        } error;
        struct
        {
            uint32_t remote_id;
            int32_t virt_key;
        } instructor_virt_key;
        struct
        {
            uint32_t remote_id;
            char vote_string[QUORIX_EVENT_STRING_CHARS];
        } student_vote_string;
        struct
        {
            uint32_t remote_id;
            int32_t virt_key;
        } student_virt_key;
        struct
        {
            uint32_t remote_id;
            uint32_t quiz_id;
            uint32_t quiz_question_num;
            char quiz_answer_string[QUORIX_EVENT_STRING_CHARS];
        } student_quiz_answer_string;
    } data;
};
