#pragma once

// Base display state of the gateway, shared by the gateway operations and the
// count and status texts. Lines are 16 characters; every buffer is terminated.

#include <cstdint>
#include <mutex>

constexpr int QUORIX_DISPLAY_LINE_LEN = 16;

extern char g_displayLine1[QUORIX_DISPLAY_LINE_LEN + 1];
extern char g_displayLine2[QUORIX_DISPLAY_LINE_LEN + 1];
extern char g_countText[8];
extern int32_t g_respondentCount;
extern char g_answerTexts[5][4];
extern char g_topAnswerText[17];
extern char g_topCountText[4];
extern int32_t g_displayMode;
extern char g_displayModeText[4];

extern const char *const QUORIX_IDLE_LINE1;
extern const char *const QUORIX_IDLE_LINE2;

// API_init: both lines and the count state.
void quorixDisplayReset();
// Count text, respondent count and answer texts (session stop, init).
void quorixDisplayClearCountState();
// "QuorixBox System" / "    USB Base    ", sent to the base.
void quorixDisplaySetIdle();
// Line 1 once a poll stops; the label follows the poll's question type.
void quorixDisplayPollStopped(uint16_t questionType);
// Line 1 once a quiz stops.
void quorixDisplayQuizStopped();
// The display-mode label of a positive mode: "PCT", "NUM" or three blanks.
const char *getModeStr(int mode);

// Provided by the gateway: whether the open station is quizzing. Call with
// the operation lock held.
bool quorixGatewayStationQuizzing();
// Provided by the gateway: its operation lock (recursive). The display texts
// hold it, since other threads of the USB layer close the station and write
// the display lines under it.
std::unique_lock<std::recursive_mutex> quorixGatewayOperationLock();
