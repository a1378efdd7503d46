// Count and status lines of the base display while a poll or quiz runs. Each
// format fills exactly 16 characters; nothing scrolls or wraps. The API_
// calls hold the gateway's operation lock: the lines and the station are
// shared with the other gateway operations.

#include "QuorixUSB/gateway/QuorixDisplayState.h"
#include "QuorixUSB/gateway/QuorixGateway.h"
#include "QuorixUSB/gateway/QuorixGatewayLog.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

char g_displayLine1[QUORIX_DISPLAY_LINE_LEN + 1] = {0};
char g_displayLine2[QUORIX_DISPLAY_LINE_LEN + 1] = {0};
// A 16-bit count takes at most six characters, as in -32768, plus the terminator.
char g_countText[8] = {0};
int32_t g_respondentCount = 0;
// Three characters and a terminator per answer; five of them side by side take 15 of the line's 16
// columns.
char g_answerTexts[5][4] = {{0}};
char g_topAnswerText[17] = {0};
char g_topCountText[4] = {0};
// Starts in step with the NUM label below; API_setDisplayMode changes the two together.
int32_t g_displayMode = 2;
char g_displayModeText[4] = "NUM";

const char *const QUORIX_IDLE_LINE1 = "QuorixBox System";
const char *const QUORIX_IDLE_LINE2 = "    USB Base    ";

namespace {

const char kQuorixNoVotesText[9] = "No votes";
const char kQuorixBlankLine[] = "                ";
const char kQuorixFinalTime[] = "--:--";

// printf into a display line; the line is cut at 16 characters.
void quorixFormatLine(char *line, const char *format, ...)
{
    // No argument may point into line, since vsnprintf must not read from the buffer it writes.
    // line needs room for 17 bytes.
    va_list args;
    va_start(args, format);
    vsnprintf(line, QUORIX_DISPLAY_LINE_LEN + 1, format, args);
    va_end(args);
}

void quorixSendLines()
{
    // Takes the operation lock again, which works because it is recursive. Both lines go out
    // together, an empty one is left out, and with no open station nothing is sent.
    API_setDisplay(g_displayLine1, g_displayLine2);
}

void quorixStoreRespondentCount(int count)
{
    g_respondentCount = static_cast<int16_t>(count);
    snprintf(g_countText, sizeof g_countText, "%d", g_respondentCount);
}

// Count of 100 or more shown as "+99"; below that printed with the format.
void quorixFormatCount(char *out, size_t size, const char *format, short count)
{
    // The result has at most three characters and so fits the 4-byte buffers. With "% d", 7 gives
    // a blank and 7, while 100 gives +99; the lower bound turns -100 into -99.
    if (count >= 100)
        snprintf(out, size, "+99");
    else
        snprintf(out, size, format, std::max(static_cast<int>(count), -99)); // a count is never below zero
}

void quorixStoreTopAnswer(const char *answer, short votes)
{
    strncpy(g_topAnswerText, answer, sizeof g_topAnswerText - 1);
    // strncpy writes no terminator when the answer has 16 or more characters.
    g_topAnswerText[sizeof g_topAnswerText - 1] = '\0';
    quorixFormatCount(g_topCountText, sizeof g_topCountText, "%d", votes);
}

void quorixCountAndTimeLine1(const char *time)
{
    // Six columns of count, five blanks and a 5-character time such as 01:30 make 16.
    quorixFormatLine(g_displayLine1, "%-6.6s     %.5s", g_countText, time);
}

bool quorixReportNullText(const char *text, const char *report)
{
    // True means the text was null and has been reported, so the caller must return.
    if (text)
        return false;
    logMessage(report);
    return true;
}

} // namespace

const char *getModeStr(int mode)
{
    switch (mode) {
    case 1:
        return "PCT";
    case 2:
        return "NUM";
    default:
        return "   ";
    }
}

// Touches only the buffers; no new text goes to the base until lines are next sent.
void quorixDisplayClearCountState()
{
    memset(g_countText, 0, sizeof g_countText);
    g_respondentCount = 0;
    memset(g_answerTexts, 0, sizeof g_answerTexts);
}

void quorixDisplayReset()
{
    memset(g_displayLine1, 0, sizeof g_displayLine1);
    memset(g_displayLine2, 0, sizeof g_displayLine2);
    quorixDisplayClearCountState();
}

void quorixDisplaySetIdle()
{
    // Callers do this before closing the station, because a closed one is sent no text.
    quorixFormatLine(g_displayLine1, "%s", QUORIX_IDLE_LINE1);
    quorixFormatLine(g_displayLine2, "%s", QUORIX_IDLE_LINE2);
    quorixSendLines();
}

void quorixDisplayPollStopped(uint16_t questionType)
{
    // Types 6 and above keep the label of the last update. An empty label is still padded to three
    // columns, so the time stays in place: 6+1+3+1+5 makes 16.
    if (questionType <= 4)
        strcpy(g_displayModeText, "NUM");
    else if (questionType == 5)
        g_displayModeText[0] = '\0';
    quorixFormatLine(g_displayLine1, "%-6.6s %-3.3s %.5s", g_countText, g_displayModeText, kQuorixFinalTime);
    quorixSendLines();
}

void quorixDisplayQuizStopped()
{
    quorixFormatLine(g_displayLine1, "%-16.16s", " Session Ended  ");
    quorixSendLines();
}

void API_setDisplayMode(int mode)
{
    const auto lock = quorixGatewayOperationLock();
    // Zero and negative modes leave both mode and label alone. A mode such as 3 is stored with a
    // blank label. Nothing is redrawn until the next update.
    if (mode <= 0)
        return;
    g_displayMode = mode;
    strcpy(g_displayModeText, getModeStr(mode));
}

void API_pollingUpdateDisplayMultipleChoice(int count, const char *time, short a, short b, short c, short d, short e)
{
    const auto lock = quorixGatewayOperationLock();
    // Checked before anything is stored, so a rejected call changes neither counts nor lines.
    if (quorixReportNullText(time, "API_pollingUpdateDisplayMultipleChoice : Invalid Parameter"))
        return;
    quorixStoreRespondentCount(count);
    const short counts[5] = {a, b, c, d, e};
    for (int i = 0; i < 5; ++i)
        quorixFormatCount(g_answerTexts[i], sizeof g_answerTexts[i], "% d", counts[i]);

    quorixFormatLine(g_displayLine1, "%-6.6s %-3.3s %.5s", g_countText, g_displayModeText, time);
    if (g_displayMode == 2)
        quorixFormatLine(g_displayLine2, "%3.3s%3.3s%3.3s%3.3s%3.3s", g_answerTexts[0], g_answerTexts[1],
                         g_answerTexts[2], g_answerTexts[3], g_answerTexts[4]);
    else if (g_displayMode != 1) // percent mode keeps its line 2
        quorixFormatLine(g_displayLine2, "%s", kQuorixBlankLine);
    quorixSendLines();
}

namespace {

// Short answer and numeric: the most frequent answer and its count. A short
// answer too long for the count is shown whole instead.
void quorixTopAnswerUpdate(const char *report, int count, const char *time, const char *answer, short votes,
                           bool wholeWhenLong)
{
    const auto lock = quorixGatewayOperationLock();
    if (quorixReportNullText(time, report) || quorixReportNullText(answer, report))
        return;
    quorixStoreRespondentCount(count);
    quorixStoreTopAnswer(answer, votes);

    quorixCountAndTimeLine1(time);
    if (g_respondentCount == 0)
        quorixFormatLine(g_displayLine2, "%-8.8s", kQuorixNoVotesText);
    else if (wholeWhenLong && strlen(g_topAnswerText) >= 14)
        quorixFormatLine(g_displayLine2, "%-16.16s", g_topAnswerText);
    else
        quorixFormatLine(g_displayLine2, "%-13.13s%3.3s", g_topAnswerText, g_topCountText);
    quorixSendLines();
}

} // namespace

void API_pollingUpdateDisplayShortAnswer(int count, const char *time, const char *answer, short votes)
{
    quorixTopAnswerUpdate("API_pollingUpdateDisplayShortAnswer : Invalid Parameter", count, time, answer, votes, true);
}

void API_pollingUpdateDisplayNumeric(int count, const char *time, const char *answer, short votes)
{
    quorixTopAnswerUpdate("API_pollingUpdateDisplayNumeric : Invalid Parameter", count, time, answer, votes, false);
}

void API_pollingUpdateDisplayTarget(int count, const char *time)
{
    const auto lock = quorixGatewayOperationLock();
    if (quorixReportNullText(time, "API_pollingUpdateDisplayTarget : Invalid Parameter"))
        return;
    quorixStoreRespondentCount(count);
    quorixCountAndTimeLine1(time);
    quorixFormatLine(g_displayLine2, "%-16.16s", "     TARGET     ");
    quorixSendLines();
}

void API_pollingUpdateDisplayStem(int count, const char *time)
{
    const auto lock = quorixGatewayOperationLock();
    if (quorixReportNullText(time, "API_pollingUpdateDisplayStem : Invalid Parameter"))
        return;
    quorixStoreRespondentCount(count);
    quorixCountAndTimeLine1(time);
    quorixFormatLine(g_displayLine2, "%-16.16s", " Formula/Symbol ");
    quorixSendLines();
}

void API_quizzingUpdateDisplay(int quizType, int count, const char *time)
{
    const auto lock = quorixGatewayOperationLock();
    if (quizType == 1) {
        quorixStoreRespondentCount(count);
        if (time)
            quorixCountAndTimeLine1(time);
        else
            quorixFormatLine(g_displayLine1, "%s", kQuorixBlankLine);
        quorixFormatLine(g_displayLine2, "%-16.16s", "PRE-AUTHOREDQUIZ");
    } else if (g_displayMode == 2) {
        if (quorixGatewayStationQuizzing())
            quorixFormatLine(g_displayLine1, "%-15.15s", "  In Progress  ");
        else
            quorixFormatLine(g_displayLine1, "%-16.16s", " Ready to Start ");
        quorixFormatLine(g_displayLine2, "%s", kQuorixBlankLine);
    } else if (g_displayMode != 1) { // percent mode keeps both lines
        quorixFormatLine(g_displayLine1, "%s", kQuorixBlankLine);
        quorixFormatLine(g_displayLine2, "%s", kQuorixBlankLine);
    }
    // In mode 1, for other quiz types, this sends again what the lines already held.
    quorixSendLines();
}
