// Configuration and state operations of an open station: each picks the
// first-generation or the 2.4 GHz commands by the handle's kind and
// translates the command result.

#include "QuorixUSB/station/quorix_24ghz.h"
#include "QuorixUSB/station/quorix_gen1.h"
#include "QuorixUSB/station/quorix_station.h"
#include "QuorixUSB/station/quorix_station_internal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

// Marks an entry as absent. It lies outside the valid indexes 0 to count - 1, so an entry at index
// 0 still counts as found, and each index must be compared with it before it is used on the array.
constexpr int kConfigNoEntry = -1;
constexpr uint8_t kGen1ModeMultipleChoice = 0;
// Voting-mode numbers of the first-generation quiz modes (0x66 + mode).
constexpr uint8_t kGen1ModeNumericQuiz = 3;
constexpr uint8_t kGen1ModeAlphanumericQuiz = 4;
constexpr int kQuizQuestionsMin = 1;
constexpr int kQuizQuestionsMax = 99;
constexpr uint32_t kQuizSecondParamMax = 255;
// With a null id array, this count makes the answers concern all remotes, whereas a count of 0
// sends no answers at all.
constexpr int kRemoteIdCountAll = -1;
constexpr int kMaxCorrectAnswers = 4;
// Equals QUORIX24GHZ_MAX_REMOTE_IDS, the largest group a 41 frame carries; longer id lists are
// split into several commands.
constexpr int kRemoteIdsPerCommand = 5;
// The pair the 2.4 GHz base uses for "no fixed room code". Callers of the configuration functions
// never pass it: isRoomLetter rejects 'E', and an empty value is translated to this pair.
constexpr char kNoFixedRoom[2] = {'E', 'E'};

bool isGen1(const QuorixStationHandle_ *handle)
{
    return handle->kind == QUORIX_STATION_KIND_GEN1_HID;
}

// ---- Entries ------------------------------------------------------------------

bool configNameIs(const QuorixConfigParam &entry, int key)
{
    // The comparison is bounded, so a name that fills its whole field without a terminator is
    // still read within the field.
    return std::strncmp(entry.name, QuorixConfigParamConsts[key], QUORIX_CONFIG_NAME_CHARS) == 0;
}

// Returns the first match only. The public functions reject duplicate names beforehand, so for
// them the first match is also the only one.
int findConfigEntry(const QuorixConfigParam *entries, int count, int key)
{
    for (int i = 0; i < count; ++i) {
        if (configNameIs(entries[i], key))
            return i;
    }
    return kConfigNoEntry;
}

// Bounded by the field size, so a value without a terminator yields QUORIX_CONFIG_VALUE_CHARS
// rather than a read past the field.
size_t configValueLength(const QuorixConfigParam &entry)
{
    return strnlen(entry.value, QUORIX_CONFIG_VALUE_CHARS);
}

// Index of the second entry of the first pair with the same name, or -1.
int findDuplicateEntry(const QuorixConfigParam *entries, int count)
{
    // The outer loop runs over the later element of each pair, so the lowest index that repeats an
    // earlier name is reported. For the names A, B, B, A the result is 2: entry 2 matches entry 1
    // before entry 3 is looked at.
    for (int second = 1; second < count; ++second) {
        for (int first = 0; first < second; ++first) {
            if (std::strncmp(entries[first].name, entries[second].name, QUORIX_CONFIG_NAME_CHARS) == 0)
                return second;
        }
    }
    return kConfigNoEntry;
}

bool isRoomLetter(char letter)
{
    return letter >= 'A' && letter <= 'D';
}

// Stricter than the 2.4 GHz command itself: both letters must be in 'A'..'D', so "AE" is refused
// here. An empty value passes only for the fixed room code, where it means clear.
bool validRoomCode(const QuorixConfigParam &entry, bool emptyAllowed)
{
    if (entry.value_state != QUORIX_CONFIG_VALUE_STATE_SET)
        return false;
    const size_t length = configValueLength(entry);
    if (length == 0)
        return emptyAllowed;
    return length == 2 && isRoomLetter(entry.value[0]) && isRoomLetter(entry.value[1]);
}

bool validText(const QuorixConfigParam &entry, size_t maxChars)
{
    return entry.value_state == QUORIX_CONFIG_VALUE_STATE_SET && configValueLength(entry) <= maxChars;
}

// Overwrites the whole field, so nothing of a longer earlier value remains, and cuts the text to
// leave at least one zero at the end. The length is passed separately because some sources, such
// as the two room letters, carry no terminator.
void fillConfigValue(QuorixConfigParam *entry, const char *text, size_t length)
{
    std::memset(entry->value, 0, sizeof entry->value);
    if (length >= QUORIX_CONFIG_VALUE_CHARS)
        length = QUORIX_CONFIG_VALUE_CHARS - 1;
    std::memcpy(entry->value, text, length);
    entry->value_state = QUORIX_CONFIG_VALUE_STATE_SET;
}

// Position of each known entry in the caller's array, or kConfigNoEntry. Entries with other names
// appear nowhere here, so config_set passes over them without an error.
struct ConfigEntries
{
    int roomcode;
    int fixroom;
    int welcome;
    int line1;
    int line2;
};

ConfigEntries locateConfigEntries(const QuorixConfigParam *entries, int count)
{
    return ConfigEntries{
        findConfigEntry(entries, count, QUORIX_CONFIG_ROOMCODE), findConfigEntry(entries, count, QUORIX_CONFIG_FIXROOM),
        findConfigEntry(entries, count, QUORIX_CONFIG_WELCOME), findConfigEntry(entries, count, QUORIX_CONFIG_LINE1),
        findConfigEntry(entries, count, QUORIX_CONFIG_LINE2)};
}

// Validation for config_set: the first invalid entry's index, or -1.
int firstInvalidConfigEntry(const QuorixStationHandle_ *handle, const QuorixConfigParam *entries,
                            const ConfigEntries &at)
{
    // The tests run in a fixed order, not in array order, and the first failure decides the index.
    // With a bad display line at index 0 and a bad welcome text at index 1, the result is 1.
    if (at.roomcode != kConfigNoEntry && !validRoomCode(entries[at.roomcode], false))
        return at.roomcode;
    if (at.fixroom != kConfigNoEntry && !validRoomCode(entries[at.fixroom], true))
        return at.fixroom;
    if (at.welcome != kConfigNoEntry && !validText(entries[at.welcome], QUORIX_WELCOME_CHARS))
        return at.welcome;
    // The 2.4 GHz base has no display lines, so such entries are neither checked nor sent there
    // and do not make the call fail.
    if (isGen1(handle)) {
        if (at.line1 != kConfigNoEntry && !validText(entries[at.line1], QUORIX_DISPLAY_LINE_CHARS))
            return at.line1;
        if (at.line2 != kConfigNoEntry && !validText(entries[at.line2], QUORIX_DISPLAY_LINE_CHARS))
            return at.line2;
    }
    return kConfigNoEntry;
}

// The opening of every operation: a handle, its lock held for the whole call,
// and the connection test.
class StationCall
{
public:
    explicit StationCall(QuorixStationHandle_ *handle)
    {
        // A null handle has no mutex to take, so the constructor leaves with m_lock empty; its
        // destructor then has nothing to release.
        if (!handle) {
            m_status = quorix_status_error(QUORIX_ERR_INVALID_PARAM);
            return;
        }
        // The lock is taken before the connection test, so the answer and the commands that follow
        // belong to one locked section. It lasts as long as this object, which is why callers keep
        // it as a named local; a temporary would release the lock at the end of its statement.
        m_lock = std::unique_lock<std::recursive_mutex>(handle->lock);
        if (!quorix_station_transport_connected(handle))
            m_status = quorix_status_error(QUORIX_ERR_IO);
    }
    // A nonzero status code means success in this library, the reverse of the usual convention;
    // the checks of the form !status.code below rest on the same rule.
    bool usable() const { return m_status.code != 0; }
    quorix_status status() const { return m_status; }

private:
    std::unique_lock<std::recursive_mutex> m_lock;
    quorix_status m_status = quorix_status_ok();
};

// ---- config_set steps -------------------------------------------------------------

// The base must be idle before its room code changes.
quorix_status requireBaseIdle(QuorixStationHandle_ *handle, uint64_t index)
{
    // Asks the base itself rather than handle->state. The index is that of the entry that needs
    // the idle base, so both a failed read and a conflict point the caller to it.
    if (isGen1(handle)) {
        uint8_t busy = 0;
        const int result = quorix2_api_status_get(handle->gen1, nullptr, nullptr, &busy, nullptr);
        if (result != QUORIX_CMD_OK)
            return quorix_status_from_cmd(result, index);
        return busy ? quorix_status_error(QUORIX_ERR_STATE_CONFLICT, index) : quorix_status_ok();
    }
    uint8_t state = 0;
    const int result = quorix24ghz_api_base_state_get(handle->ghz24, &state);
    if (result != QUORIX_CMD_OK)
        return quorix_status_from_cmd(result, index);
    return state == QUORIX24GHZ_BASE_STATE_IDLE ? quorix_status_ok()
                                                : quorix_status_error(QUORIX_ERR_STATE_CONFLICT, index);
}

// Length 0 clears the fixed room code and does not touch `letters`, which may then be null;
// otherwise two letters are read. The result is a command result for the caller to translate.
int setFixedRoom(QuorixStationHandle_ *handle, const char *letters, size_t length)
{
    if (isGen1(handle)) {
        if (length == 0)
            return quorix2_api_freq_fixed_set(handle->gen1, 0, 0);
        const int result = quorix2_api_freq_fixed_set(handle->gen1, letters[0], letters[1]);
        if (result != QUORIX_CMD_OK)
            return result;
        // The first generation gets the pair a second time through configure, the same call
        // setRoomCode uses for the working room code. It is reached only once the fixed code has
        // been accepted.
        return quorix2_api_configure(handle->gen1, letters[0], letters[1]);
    }
    if (length == 0)
        return quorix24ghz_api_room_code_fixed_set(handle->ghz24, kNoFixedRoom[0], kNoFixedRoom[1]);
    return quorix24ghz_api_room_code_fixed_set(handle->ghz24, letters[0], letters[1]);
}

int setRoomCode(QuorixStationHandle_ *handle, const char *letters)
{
    if (isGen1(handle))
        return quorix2_api_configure(handle->gen1, letters[0], letters[1]);
    return quorix24ghz_api_room_code_set(handle->ghz24, letters[0], letters[1]);
}

// Reads the fixed room code: `letters` empty (length 0) when none.
int readFixedRoom(QuorixStationHandle_ *handle, char letters[2], size_t *length)
{
    // Both outputs are cleared first, so a failed read leaves length 0. The generations report
    // "none" differently: a zero first letter on the first generation, the pair "EE" on the 2.4
    // GHz base. For "EE" the letters stay in the buffer, so callers must go by the length.
    letters[0] = letters[1] = 0;
    *length = 0;
    if (isGen1(handle)) {
        const int result = quorix2_api_freq_fixed_get(handle->gen1, letters);
        if (result == QUORIX_CMD_OK && letters[0] != 0)
            *length = 2;
        return result;
    }
    const int result = quorix24ghz_api_room_code_fixed_get(handle->ghz24, letters);
    if (result == QUORIX_CMD_OK && !(letters[0] == kNoFixedRoom[0] && letters[1] == kNoFixedRoom[1]))
        *length = 2;
    return result;
}

quorix_status applyRoomCodes(QuorixStationHandle_ *handle, const QuorixConfigParam *entries, const ConfigEntries &at)
{
    // A room code cannot be set while a fixed one is in force, so a call naming both is accepted
    // only when the fixed entry is empty. The fixed code is then cleared first and the room code
    // set after it, and each step reports its own entry's index.
    if (at.roomcode != kConfigNoEntry && at.fixroom != kConfigNoEntry) {
        if (configValueLength(entries[at.fixroom]) != 0)
            return quorix_status_error(QUORIX_ERR_INVALID_PARAM, at.fixroom);
        int result = setFixedRoom(handle, nullptr, 0);
        if (result != QUORIX_CMD_OK)
            return quorix_status_from_cmd(result, at.fixroom);
        result = setRoomCode(handle, entries[at.roomcode].value);
        return quorix_status_from_cmd(result, at.roomcode);
    }
    if (at.roomcode != kConfigNoEntry) {
        char fixed[2];
        size_t fixedLength = 0;
        // With a room code alone, the caller has not asked to drop a fixed one, so an existing
        // fixed code ends in a data conflict instead of being cleared. If "AB" is fixed, setting
        // "CD" fails until an empty fixed entry is sent before it or along with it.
        int result = readFixedRoom(handle, fixed, &fixedLength);
        if (result != QUORIX_CMD_OK)
            return quorix_status_from_cmd(result, at.roomcode);
        if (fixedLength != 0)
            return quorix_status_error(QUORIX_ERR_DATA_CONFLICT, at.roomcode);
        result = setRoomCode(handle, entries[at.roomcode].value);
        return quorix_status_from_cmd(result, at.roomcode);
    }
    if (at.fixroom != kConfigNoEntry) {
        const QuorixConfigParam &entry = entries[at.fixroom];
        return quorix_status_from_cmd(setFixedRoom(handle, entry.value, configValueLength(entry)), at.fixroom);
    }
    return quorix_status_ok();
}

quorix_status applyWelcome(QuorixStationHandle_ *handle, const QuorixConfigParam &entry, uint64_t index)
{
    // The extra zeroed character guarantees a terminator even for a text of full length, which the
    // calls below need because they receive no length.
    char text[QUORIX_WELCOME_CHARS + 1] = {};
    std::memcpy(text, entry.value, std::min(configValueLength(entry), QUORIX_WELCOME_CHARS));
    if (!isGen1(handle))
        return quorix_status_from_cmd(quorix24ghz_api_welcome_message_set(handle->ghz24, text), index);
    // Converts the buffer in place before sending, so the cache below holds the converted text. A
    // later config_get on the first generation can therefore return something other than what the
    // caller passed.
    quorix2_api_welcome_message_convert(text);
    const int result = quorix2_api_welcome_message_set(handle->gen1, text);
    // The cache is updated only after the base has accepted the text, so a failed command leaves
    // the previous text for config_get.
    if (result == QUORIX_CMD_OK) {
        std::memcpy(handle->welcome, text, sizeof handle->welcome);
        handle->welcomeSet = true;
    }
    return quorix_status_from_cmd(result, index);
}

// A front-panel display line (first generation only).
quorix_status applyDisplayLine(QuorixStationHandle_ *handle, int line, const QuorixConfigParam &entry, uint64_t index)
{
    char text[QUORIX_DISPLAY_LINE_CHARS + 1] = {};
    std::memcpy(text, entry.value, std::min(configValueLength(entry), QUORIX_DISPLAY_LINE_CHARS));
    const int result = quorix2_api_front_panel_display_set(handle->gen1, line, text);
    if (result == QUORIX_CMD_OK) {
        // `line` is 1 or 2 and picks the cache and its flag together. As with the welcome text,
        // config_get answers from this copy and not from the base.
        char *cache = line == 1 ? handle->line1 : handle->line2;
        std::memcpy(cache, text, QUORIX_DISPLAY_LINE_CHARS + 1);
        (line == 1 ? handle->line1Set : handle->line2Set) = true;
    }
    return quorix_status_from_cmd(result, index);
}

// ---- config_get ---------------------------------------------------------------------

// Fills the entry from a read of the base; the translated error when the read
// failed.
quorix_status fillFromRead(QuorixConfigParam *entry, int result, const char *text, size_t length, uint64_t index)
{
    // On failure the entry is left as it was, so its value state still says that nothing was
    // filled in.
    if (result != QUORIX_CMD_OK)
        return quorix_status_from_cmd(result, index);
    fillConfigValue(entry, text, length);
    return quorix_status_ok();
}

void fillFromCache(QuorixConfigParam *entry, bool isSet, const char *text)
{
    // A text that was never set leaves the entry in the state NONE, which differs from a text set
    // to empty: that one comes back as SET with length 0.
    if (isSet)
        fillConfigValue(entry, text, std::strlen(text));
}

// Reads one entry for config_get: room codes and the 2.4 GHz welcome text
// from the base, the first generation's texts from the handle's cache.
quorix_status readConfigEntry(QuorixStationHandle_ *handle, QuorixConfigParam *entry, uint64_t index)
{
    char letters[2] = {};
    // The room codes are handled first because both generations read them from the base. The first
    // generation has no separate query: the letters come from its status reply, and null is passed
    // for the parts not wanted.
    if (configNameIs(*entry, QUORIX_CONFIG_ROOMCODE)) {
        const int result = isGen1(handle) ? quorix2_api_status_get(handle->gen1, letters, nullptr, nullptr, nullptr)
                                          : quorix24ghz_api_room_code_get(handle->ghz24, letters);
        return fillFromRead(entry, result, letters, 2, index);
    }
    if (configNameIs(*entry, QUORIX_CONFIG_FIXROOM)) {
        size_t length = 0;
        const int result = readFixedRoom(handle, letters, &length);
        // With no fixed code the length is 0, so the entry becomes SET and empty. That is the form
        // config_set takes to clear the code, so a value read here can be written back.
        return fillFromRead(entry, result, letters, length, index);
    }
    if (!isGen1(handle)) {
        // Display lines and unknown names succeed on the 2.4 GHz base but keep the state NONE.
        if (!configNameIs(*entry, QUORIX_CONFIG_WELCOME))
            return quorix_status_ok();
        char text[QUORIX_WELCOME_CHARS] = {};
        const int result = quorix24ghz_api_welcome_message_get(handle->ghz24, text);
        return fillFromRead(entry, result, text, QUORIX_WELCOME_CHARS, index);
    }
    if (configNameIs(*entry, QUORIX_CONFIG_WELCOME))
        fillFromCache(entry, handle->welcomeSet, handle->welcome);
    else if (configNameIs(*entry, QUORIX_CONFIG_LINE1))
        fillFromCache(entry, handle->line1Set, handle->line1);
    else if (configNameIs(*entry, QUORIX_CONFIG_LINE2))
        fillFromCache(entry, handle->line2Set, handle->line2);
    return quorix_status_ok();
}

// ---- State commands ----------------------------------------------------------------

int setInstructor(QuorixStationHandle_ *handle, const quorix_remote_id *instructor)
{
    // A null instructor sends the clear command, so an id from an earlier login does not stay in
    // the base.
    if (isGen1(handle)) {
        return instructor ? quorix2_api_instructor_id_set(handle->gen1, instructor->bytes)
                          : quorix2_api_instructor_id_clear(handle->gen1);
    }
    return instructor ? quorix24ghz_api_instructor_id_set(handle->ghz24, instructor->bytes)
                      : quorix24ghz_api_instructor_id_clear(handle->ghz24);
}

void clearInstructor(QuorixStationHandle_ *handle)
{
    // The result is of no consequence: the base leaves login either way.
    (void)setInstructor(handle, nullptr);
}

// The end of a state operation: on success the new state (remembering where
// voting or quizzing began), on failure the state kept and the error.
quorix_status finishTransition(QuorixStationHandle_ *handle, int result, int32_t newState, bool rememberPrevious)
{
    if (result != QUORIX_CMD_OK)
        return quorix_status_from_cmd(result);
    // The old state must be saved before it is overwritten. Entering voting from login stores
    // login in previousState, and the matching exit passes it back as newState; the exit itself
    // saves nothing.
    if (rememberPrevious)
        handle->previousState = handle->state;
    handle->state = newState;
    return quorix_status_ok();
}

// First generation: stop the poll, back to multiple choice, login again when
// the poll began there.
int endGen1Poll(QuorixStationHandle_ *handle)
{
    // If the stop fails, nothing further is sent and the caller keeps the current state. The
    // return to multiple choice is best effort: its result is ignored and does not hold up the
    // return to login.
    const int result = quorix2_api_poll_stop(handle->gen1);
    if (result != QUORIX_CMD_OK)
        return result;
    (void)quorix2_api_voting_mode_set(handle->gen1, kGen1ModeMultipleChoice, 0, 0);
    if (handle->previousState == QUORIX_STATE_LOGIN)
        return quorix2_api_login_start(handle->gen1);
    return QUORIX_CMD_OK;
}

// Checks exit_voting's arguments on the 2.4 GHz base, before anything is
// sent.
bool exitVotingArgumentsValid(const char *answers, int answerCount, const quorix_remote_id *remoteIds,
                              int remoteIdCount)
{
    if (answerCount < 0 || answerCount > kMaxCorrectAnswers || (!answers && answerCount != 0))
        return false;
    // Three forms are accepted: no array with count 0, no array with -1 for all remotes, or an
    // array with a count of 0 or more. An array together with -1 is refused.
    if (!remoteIds && remoteIdCount != 0 && remoteIdCount != kRemoteIdCountAll)
        return false;
    if (remoteIds && remoteIdCount < 0)
        return false;
    for (int i = 0; answers && i < answerCount; ++i) {
        // The answers lie in fixed slots of QUORIX_ANSWER_SLOT_CHARS, each holding exactly one
        // character. Only the length is tested here, not whether the character is a valid answer
        // letter.
        if (strnlen(answers + i * QUORIX_ANSWER_SLOT_CHARS, QUORIX_ANSWER_SLOT_CHARS) != 1)
            return false;
    }
    for (int i = 0; remoteIds && i < remoteIdCount; ++i) {
        if (!quorix_remote_id_checksum_validate(&remoteIds[i]))
            return false;
    }
    return true;
}

// The correct answers, and the remotes they concern.
int sendCorrectAnswers24(QuorixStationHandle_ *handle, const char *answers, int answerCount,
                         const quorix_remote_id *remoteIds, int remoteIdCount)
{
    // Without answers or without remotes there is nothing to tell the base. This counts as
    // success, so exit_voting goes on to change the base state.
    if (answerCount == 0 || remoteIdCount == 0)
        return QUORIX_CMD_OK;
    char letters[kMaxCorrectAnswers] = {};
    // Takes the first character of each slot and packs them side by side, the form the command
    // expects. At most four fit, which exitVotingArgumentsValid has already ensured.
    for (int i = 0; i < answerCount; ++i)
        letters[i] = answers[i * QUORIX_ANSWER_SLOT_CHARS];
    // A count of -1 gives false here, so the frame says the answers concern all remotes and the
    // loop below sends no ids.
    const bool idsFollow = remoteIdCount > 0;
    int result = quorix24ghz_api_send_correct_answers(handle->ghz24, letters, answerCount, idsFollow);
    for (int sent = 0; result == QUORIX_CMD_OK && idsFollow && sent < remoteIdCount; sent += kRemoteIdsPerCommand) {
        // The last group takes what is left. Twelve ids go out as 5, 5 and 2, and the first
        // failing command ends the loop with its result.
        const int group = std::min(kRemoteIdsPerCommand, remoteIdCount - sent);
        result = quorix24ghz_api_send_remote_ids(handle->ghz24, remoteIds + sent, group);
    }
    return result;
}

} // namespace

// ---------------------------------------------------------------------------
// Configuration
// ---------------------------------------------------------------------------

quorix_status quorix_config_set(QuorixStationHandle_ *handle, QuorixConfigParam *entries, int count)
{
    // A null array is allowed with count 0; the call then only tests the handle and the
    // connection.
    if ((!entries && count != 0) || count < 0)
        return quorix_status_error(QUORIX_ERR_INVALID_PARAM);
    // Connection, duplicates.
    StationCall call(handle);
    if (!call.usable())
        return call.status();
    quorix_status status = quorix_status_ok();
    // Must come before the entries are located, since locating keeps one index per name and a
    // second entry of that name would be dropped without notice.
    const int duplicate = findDuplicateEntry(entries, count);
    if (duplicate != kConfigNoEntry)
        return quorix_status_error(QUORIX_ERR_INVALID_PARAM, duplicate);

    // Validation; nothing is sent before it passes.
    const ConfigEntries at = locateConfigEntries(entries, count);
    const int invalid = firstInvalidConfigEntry(handle, entries, at);
    if (invalid != kConfigNoEntry)
        return quorix_status_error(QUORIX_ERR_INVALID_PARAM, invalid);

    // Room codes change only on an idle base.
    if (at.roomcode != kConfigNoEntry || at.fixroom != kConfigNoEntry) {
        // When both room entries are present, a busy base is reported against the room code entry.
        status = requireBaseIdle(handle, at.roomcode != kConfigNoEntry ? at.roomcode : at.fixroom);
        if (!status.code)
            return status;
        status = applyRoomCodes(handle, entries, at);
        if (!status.code)
            return status;
    }

    // Welcome text.
    if (at.welcome != kConfigNoEntry) {
        // The steps are not undone: if this or a later one fails, what was already sent stays in
        // force on the base, and the returned index tells how far the call got.
        status = applyWelcome(handle, entries[at.welcome], at.welcome);
        if (!status.code)
            return status;
    }

    // Display lines (the 2.4 GHz base has none).
    if (isGen1(handle)) {
        if (at.line1 != kConfigNoEntry) {
            status = applyDisplayLine(handle, 1, entries[at.line1], at.line1);
            if (!status.code)
                return status;
        }
        if (at.line2 != kConfigNoEntry) {
            status = applyDisplayLine(handle, 2, entries[at.line2], at.line2);
            if (!status.code)
                return status;
        }
    }
    return quorix_status_ok();
}

quorix_status quorix_config_get(QuorixStationHandle_ *handle, QuorixConfigParam *entries, int count)
{
    if ((!entries && count != 0) || count < 0)
        return quorix_status_error(QUORIX_ERR_INVALID_PARAM);
    // Nothing filled yet.
    for (int i = 0; i < count; ++i)
        entries[i].value_state = QUORIX_CONFIG_VALUE_STATE_NONE;
    // The value states were reset before this test, so after any failure past the argument check
    // an entry marked SET was filled by this call.
    StationCall call(handle);
    if (!call.usable())
        return call.status();
    quorix_status status = quorix_status_ok();
    const int duplicate = findDuplicateEntry(entries, count);
    if (duplicate != kConfigNoEntry)
        return quorix_status_error(QUORIX_ERR_INVALID_PARAM, duplicate);

    // Each entry from the base or the cache; the first failure ends the read.
    for (int i = 0; i < count; ++i) {
        // Entries before the failing one keep the values already read; the failing one and those
        // after it stay in the state NONE.
        status = readConfigEntry(handle, &entries[i], i);
        if (!status.code)
            return status;
    }
    return quorix_status_ok();
}

// ---------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------

int32_t quorix_state_get(QuorixStationHandle_ *handle)
{
    // Returns the state recorded by the last successful transition and sends nothing to the base;
    // -1 stands for a null handle.
    return handle ? handle->state : -1;
}

quorix_status quorix_state_enter_login(QuorixStationHandle_ *handle, const quorix_remote_id *instructor)
{
    StationCall call(handle);
    if (!call.usable())
        return call.status();
    if (handle->state != QUORIX_STATE_IDLE)
        return quorix_status_error(QUORIX_ERR_STATE_CONFLICT);
    if (instructor && !quorix_remote_id_checksum_validate(instructor))
        return quorix_status_error(QUORIX_ERR_INVALID_PARAM);

    // The instructor id is set or cleared before login starts, and login is not started when that
    // command fails.
    int result = setInstructor(handle, instructor);
    if (result == QUORIX_CMD_OK) {
        result = isGen1(handle) ? quorix2_api_login_start(handle->gen1)
                                : quorix24ghz_api_base_state_set(handle->ghz24, QUORIX24GHZ_BASE_STATE_LOGIN);
    }
    return finishTransition(handle, result, QUORIX_STATE_LOGIN, false);
}

quorix_status quorix_state_exit_login(QuorixStationHandle_ *handle)
{
    StationCall call(handle);
    if (!call.usable())
        return call.status();
    // Leaving login when already idle succeeds without sending anything, so the call can be
    // repeated. Voting and quizzing have their own exits and give a conflict here.
    if (handle->state == QUORIX_STATE_IDLE)
        return quorix_status_ok();
    if (handle->state != QUORIX_STATE_LOGIN)
        return quorix_status_error(QUORIX_ERR_STATE_CONFLICT);

    const int result = isGen1(handle) ? quorix2_api_poll_stop(handle->gen1)
                                      : quorix24ghz_api_base_state_set(handle->ghz24, QUORIX24GHZ_BASE_STATE_IDLE);
    if (result != QUORIX_CMD_OK)
        return quorix_status_from_cmd(result);
    // Runs only after the base has left login; when the stop command fails, both the instructor id
    // and the state are kept.
    clearInstructor(handle);
    handle->state = QUORIX_STATE_IDLE;
    return quorix_status_ok();
}

quorix_status quorix_state_enter_voting(QuorixStationHandle_ *handle, int32_t votingMode)
{
    StationCall call(handle);
    if (!call.usable())
        return call.status();
    if (handle->state != QUORIX_STATE_IDLE && handle->state != QUORIX_STATE_LOGIN)
        return quorix_status_error(QUORIX_ERR_STATE_CONFLICT);
    // The first generation accepts the whole range of modes up to alphanumeric, the 2.4 GHz base
    // multiple choice only.
    const int32_t maxMode = isGen1(handle) ? QUORIX_VOTING_MODE_ALPHANUMERIC : QUORIX_VOTING_MODE_MULTIPLE_CHOICE;
    if (votingMode < QUORIX_VOTING_MODE_MULTIPLE_CHOICE || votingMode > maxMode)
        return quorix_status_error(QUORIX_ERR_INVALID_PARAM);

    int result;
    if (isGen1(handle)) {
        // The mode has to be accepted before the poll starts, otherwise votes would be taken in
        // whatever mode was set earlier.
        result = quorix2_api_voting_mode_set(handle->gen1, static_cast<uint8_t>(votingMode), 0, 0);
        if (result == QUORIX_CMD_OK)
            result = quorix2_api_poll_start(handle->gen1);
    } else {
        result = quorix24ghz_api_base_state_set(handle->ghz24, QUORIX24GHZ_BASE_STATE_VOTING);
    }
    return finishTransition(handle, result, QUORIX_STATE_VOTING, true);
}

quorix_status quorix_state_exit_voting(QuorixStationHandle_ *handle, const char *answers, int answerCount,
                                       const quorix_remote_id *remoteIds, int remoteIdCount)
{
    StationCall call(handle);
    if (!call.usable())
        return call.status();
    if (handle->state != QUORIX_STATE_VOTING)
        return quorix_status_error(QUORIX_ERR_STATE_CONFLICT);

    int result;
    if (isGen1(handle)) {
        // The first-generation base takes no correct answers.
        result = endGen1Poll(handle);
    } else {
        // Validation happens only on this branch; on the first generation the answer and remote
        // arguments are ignored, whatever they hold.
        if (!exitVotingArgumentsValid(answers, answerCount, remoteIds, remoteIdCount))
            return quorix_status_error(QUORIX_ERR_INVALID_PARAM);
        // The answers go out while the base is still voting. If one of these commands fails, the
        // base state is not changed and the handle stays in voting, so the caller can try again.
        result = sendCorrectAnswers24(handle, answers, answerCount, remoteIds, remoteIdCount);
        if (result == QUORIX_CMD_OK) {
            const uint8_t baseState = handle->previousState == QUORIX_STATE_LOGIN ? QUORIX24GHZ_BASE_STATE_LOGIN
                                                                                  : QUORIX24GHZ_BASE_STATE_IDLE;
            result = quorix24ghz_api_base_state_set(handle->ghz24, baseState);
        }
    }
    return finishTransition(handle, result, handle->previousState, false);
}

quorix_status quorix_state_enter_quizzing(QuorixStationHandle_ *handle, int32_t quizzingMode, uint32_t secondParam,
                                          int32_t numberOfQuestions)
{
    StationCall call(handle);
    if (!call.usable())
        return call.status();
    if (!isGen1(handle))
        return quorix_status_error(QUORIX_ERR_INVALID_PARAM);
    if (handle->state != QUORIX_STATE_IDLE && handle->state != QUORIX_STATE_LOGIN)
        return quorix_status_error(QUORIX_ERR_STATE_CONFLICT);
    // The limits also keep the casts below free of loss: at most 99 questions and a second
    // parameter of at most 255 both fit one byte.
    if ((quizzingMode != QUORIX_QUIZZING_MODE_NUMERIC && quizzingMode != QUORIX_QUIZZING_MODE_ALPHANUMERIC)
        || numberOfQuestions < kQuizQuestionsMin || numberOfQuestions > kQuizQuestionsMax
        || secondParam > kQuizSecondParamMax)
        return quorix_status_error(QUORIX_ERR_INVALID_PARAM);

    const uint8_t mode =
        quizzingMode == QUORIX_QUIZZING_MODE_NUMERIC ? kGen1ModeNumericQuiz : kGen1ModeAlphanumericQuiz;
    // The question count precedes the second parameter here, the reverse of this function's own
    // argument order.
    int result = quorix2_api_voting_mode_set(handle->gen1, mode, static_cast<uint8_t>(numberOfQuestions),
                                             static_cast<uint8_t>(secondParam));
    if (result == QUORIX_CMD_OK)
        result = quorix2_api_poll_start(handle->gen1);
    return finishTransition(handle, result, QUORIX_STATE_QUIZZING, true);
}

quorix_status quorix_state_exit_quizzing(QuorixStationHandle_ *handle)
{
    StationCall call(handle);
    if (!call.usable())
        return call.status();
    if (!isGen1(handle))
        return quorix_status_error(QUORIX_ERR_INVALID_PARAM);
    if (handle->state != QUORIX_STATE_QUIZZING)
        return quorix_status_error(QUORIX_ERR_STATE_CONFLICT);
    // Quizzing ends like first-generation voting, with login started again when the quiz began
    // there; previousState then becomes the current state.
    const int result = endGen1Poll(handle);
    return finishTransition(handle, result, handle->previousState, false);
}

// ---------------------------------------------------------------------------
// Frequency check and firmware
// ---------------------------------------------------------------------------

quorix_status quorix_station_check_frequency(QuorixStationHandle_ *handle, uint16_t pair)
{
    StationCall call(handle);
    if (!call.usable())
        return call.status();
    // The first letter is the low byte and the second the high byte: 0x4241 gives 'A' (0x41) and
    // then 'B' (0x42).
    const char first = static_cast<char>(pair & 0xFF);
    const char second = static_cast<char>(pair >> 8);
    const int result = isGen1(handle) ? quorix2_api_base_listen(handle->gen1, first, second, QUORIX2_LISTEN_COUNT)
                                      : quorix24ghz_api_base_listen(handle->ghz24, first, second);
    return quorix_status_from_cmd(result);
}

quorix_status quorix_station_fw_rev_get(QuorixStationHandle_ *handle, QuorixFirmwareRevision *revision)
{
    // Cleared before the handle is tested, so the caller gets zeros even when the station is
    // unusable. Generation 0 is also the first generation's number, so the returned status must be
    // checked before the fields are used.
    if (revision)
        std::memset(revision, 0, sizeof *revision);
    if (!revision)
        return quorix_status_error(QUORIX_ERR_INVALID_PARAM);
    StationCall call(handle);
    if (!call.usable())
        return call.status();
    int result;
    if (isGen1(handle)) {
        revision->generation = 0;
        result = quorix2_api_status_get(handle->gen1, nullptr, revision->revision, nullptr, nullptr);
    } else {
        revision->generation = 1;
        result = quorix24ghz_api_firmware_revision_get(handle->ghz24, &revision->revision[0], &revision->revision[1]);
    }
    // Removes whatever a failed read may have left in the revision bytes; the generation stays, as
    // it follows from the handle and not from the reply.
    if (result != QUORIX_CMD_OK)
        std::memset(revision->revision, 0, sizeof revision->revision);
    return quorix_status_from_cmd(result);
}

QuorixConfigParam quorix_config_param_set(const char *name, const std::string &value)
{
    QuorixConfigParam entry{};
    // Both copies are cut to the field size and always terminated, so a value that is too long is
    // shortened without an error.
    snprintf(entry.name, sizeof entry.name, "%s", name);
    snprintf(entry.value, sizeof entry.value, "%s", value.c_str());
    // An empty value is marked SET as well, which makes an empty fixed room entry a request to
    // clear the code.
    entry.value_state = QUORIX_CONFIG_VALUE_STATE_SET;
    return entry;
}
