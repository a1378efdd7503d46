/*
 * Each builder starts from event(), which zeroes the whole record before setting type and time,
 * then fills the data member that belongs to its type. Fields a builder leaves alone therefore
 * read as zero.
 */
#pragma once
// Station events as the base's decoders hand them to the gateway, for the
// uploader's tests.

#include "QuorixUSB/station/quorix_station.h"

#include <cstdint>
#include <cstring>

namespace voteevents {

// 14 November 2023, 22:13:20.123 UTC.
constexpr int64_t kTime = 1700000000123;
// The remote whose id bytes arrive as 0x12 0x34 0x56 0x70 ("12345670").
constexpr uint32_t kRemote = 0x70563412u;

inline QuorixEventData event(int32_t type, int64_t timestamp = kTime)
{
    QuorixEventData e;
    std::memset(&e, 0, sizeof e);
    e.event_type = type;
    e.timestamp = timestamp;
    return e;
}

inline QuorixEventData keyPress(int32_t key, uint32_t remote = kRemote, int64_t timestamp = kTime)
{
    QuorixEventData e = event(QUORIX_EVENT_TYPE_STUDENT_VIRT_KEY, timestamp);
    e.data.student_virt_key.remote_id = remote;
    e.data.student_virt_key.virt_key = key;
    return e;
}

inline QuorixEventData voteString(const char *vote, uint32_t remote = kRemote, int64_t timestamp = kTime)
{
    QuorixEventData e = event(QUORIX_EVENT_TYPE_STUDENT_VOTE_STRING, timestamp);
    e.data.student_vote_string.remote_id = remote;
    // strncpy adds no terminator when the text has QUORIX_EVENT_STRING_CHARS - 1 characters or
    // more. It cuts the text there, and the zero left by event() ends the string. The vote must
    // not be null.
    std::strncpy(e.data.student_vote_string.vote_string, vote, QUORIX_EVENT_STRING_CHARS - 1);
    return e;
}

inline QuorixEventData quizAnswer(uint32_t quizId, uint32_t questionNum, const char *answer, uint32_t remote = kRemote)
{
    // No timestamp is taken, so quiz answers all carry kTime and cannot be told apart by time.
    QuorixEventData e = event(QUORIX_EVENT_TYPE_STUDENT_QUIZ_ANSWER_STRING);
    e.data.student_quiz_answer_string.remote_id = remote;
    e.data.student_quiz_answer_string.quiz_id = quizId;
    e.data.student_quiz_answer_string.quiz_question_num = questionNum;
    std::strncpy(e.data.student_quiz_answer_string.quiz_answer_string, answer, QUORIX_EVENT_STRING_CHARS - 1);
    return e;
}

} // namespace voteevents
