// The gateway operations over the one station and the one session it holds.

#include "QuorixUSB/gateway/QuorixGateway.h"

#include "QuorixUSB/gateway/QuorixDisplayState.h"
#include "QuorixUSB/gateway/QuorixGatewayLog.h"
#include "QuorixUSB/gateway/QuorixGatewayQuit.h"
#include "QuorixUSB/gateway/QuorixGatewayState.h"
#include "QuorixUSB/gateway/VoteHandler.h"
#include "QuorixUSB/gateway/VoteHandlerJournal.h"
#include "util/qxlog.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

// The callbacks are atomic because one may be registered while another thread calls it. Each use
// loads the pointer once into a local, so the null test and the call see the same value.
std::atomic<API_ErrorCallback> g_error_callback{nullptr};
static std::atomic<API_UploadCredentialsCallback> g_uploadCredentialsCallback{nullptr};
// The bearer token with the instructor it belongs to, shared with every
// uploader, which may outlive the session that made it.
const std::shared_ptr<VoteHandler::AccessToken> g_accessToken = std::make_shared<VoteHandler::AccessToken>();
std::string g_heldVotesFolder;     // application's thread
std::string g_heldVotesInstructor; // application's thread
// Whose the tokens published from now on are: nobody known from a sign-out
// until a sign-in names its instructor. Application's thread.
std::string g_tokenOwner;
std::atomic<API_InstructorCallback> g_instructorCallback{nullptr};
std::atomic<API_FrequencyCallback> g_frequencyCallback{nullptr};
std::atomic<API_ClickerMessageCallback> g_clickerMessageCallback{nullptr};
std::atomic<uint16_t> g_questionType{0};
// True from a successful start of voting or quizzing until its successful end or the closing of
// the station. One flag serves both, so a quiz cannot start over a running poll.
std::atomic<bool> g_modeActive{false};

namespace {

// Taken by the uploader replacement, session stop and clean-up.
std::mutex g_gatewayMutex;
// Guarded by g_gatewayMutex.
API_UploaderServices g_uploaderServices;
// One API_ operation at a time: the GUI thread and the USB layer's connect
// thread both call in. Recursive, because callbacks may call back in.
std::recursive_mutex g_gatewayOperationMutex;
// How long API_cleanup waits for the gateway before it gives up.
constexpr int QUORIX_CLEANUP_LOCK_WAIT_MS = 2000;

// Takes the lock within the wait, trying every millisecond. Plain locks
// polled rather than timed ones: the thread sanitizer cannot follow the
// timed lock calls and would report every later unlock.
template <typename Mutex>
std::unique_lock<Mutex> quorixLockWithin(Mutex &mutex, std::chrono::milliseconds wait)
{
    // One try comes before the loop, so a free lock is taken without a pause. The returned lock
    // may own nothing: callers must test owns_lock. The steady clock keeps the wait right when the
    // system time is changed.
    std::unique_lock<Mutex> lock(mutex, std::try_to_lock);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!lock.owns_lock() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        lock.try_lock();
    }
    return lock;
}

// The current uploader. It is not deleted here: shutdown tells it to finish, and the pointer is
// dropped with that. It can outlast the session when the base is lost.
VoteHandler *g_voteHandler = nullptr;
QuorixStationInfo *g_stationList = nullptr;
// Copied from the head of g_stationList, which is freed at each new enumeration. It is usable once
// g_stationFound is set.
QuorixStationDescriptor g_stationDescriptor{};
bool g_stationFound = false;
// Only valid while g_stationOpen is true.
QuorixStationHandle_ *g_station = nullptr;
bool g_stationOpen = false;
QuorixFirmwareRevision g_firmwareRevision{};
bool g_sessionActive = false;
int32_t g_sessionType = 0;
std::string g_frequency = "BB";
std::string g_instructorRemoteId;

struct QuorixGatewaySessionTexts
{
    std::string sessionID;
    std::string sessionOther;
    std::string serverURL;
    std::string remoteServiceUrl;
    std::string accessToken;
    std::string clientType;
    std::string clientTag;
};
QuorixGatewaySessionTexts g_sessionTexts;

using QuorixOperationLock = std::lock_guard<std::recursive_mutex>;

// A std::string must not be made from a null pointer, so optional texts pass through here first.
const char *quorixTextOrEmpty(const char *text)
{
    return text ? text : "";
}

// Returns true when the call must be given up, the opposite sense of logStatus.
bool quorixReportInvalid(const void *argument, const char *report)
{
    if (argument)
        return false;
    logMessage(report);
    return true;
}

// Status line of a failed station call; nothing for a success.
bool logStatus(const char *step, const quorix_status &status)
{
    // Code 1 is success. Callers use the result both to log and to decide whether state may
    // change, so g_modeActive, for one, follows only steps the station accepted.
    if (status.code == 1)
        return true;
    qCWarning(qxCategory) << "GatewayStatus" << step << status.code << status.err
                          << quorix_error_get_message(status.err);
    char text[128];
    snprintf(text, sizeof text, "GatewayStatus : %s : code %u err %u extra %llu", step, status.code, status.err,
             static_cast<unsigned long long>(status.extra));
    logMessage(text);
    return false;
}

void quorixCopyTruncated(char *buffer, size_t size, const std::string &text)
{
    // Without this test size - 1 would wrap to a huge value. For other sizes the copy is
    // terminated: a 4-byte buffer gets up to three characters and the end mark.
    if (size == 0)
        return;
    const size_t length = std::min(text.size(), size - 1);
    memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

// Display and welcome values are cut to 16 characters.
std::string quorixDisplayValue(const char *text)
{
    return std::string(text).substr(0, QUORIX_DISPLAY_LINE_LEN);
}

int32_t quorixStationState()
{
    // A closed station reads as -1, so callers can compare against the states without testing
    // g_stationOpen themselves.
    return g_stationOpen ? quorix_state_get(g_station) : -1;
}

void quorixSendFrequencyCodeNow(int code)
{
    if (const API_FrequencyCallback callback = g_frequencyCallback.load())
        callback(code);
}

void quorixWakeUploader()
{
    if (g_voteHandler)
        g_voteHandler->wakeQueue();
}

// Frees the previous list, enumerates, remembers the first base found. A
// later empty enumeration keeps the old descriptor.
bool quorixEnumerate()
{
    if (g_stationList) {
        quorix_station_enumerate_free(g_stationList);
        g_stationList = nullptr;
    }
    g_stationList = quorix_station_enumerate();
    if (!g_stationList)
        return false;
    // g_stationFound stays set when a later search finds nothing, so the return value tells
    // whether a base is there now, and the flag whether one was found since the last clean-up.
    g_stationDescriptor = g_stationList->descriptor;
    g_stationFound = true;
    return true;
}

void quorixSendFirmwareLine(const quorix_status &status)
{
    char text[128];
    // The status must belong to the read that filled g_firmwareRevision, since the revision is
    // printed only on success. The minor number is padded to two digits: generation 1 with 2 and 5
    // prints [2.05].
    if (status.code != 1)
        snprintf(text, sizeof text, "Failed to get firmware version : err = %d", static_cast<int>(status.err));
    else if (g_firmwareRevision.generation == 1)
        snprintf(text, sizeof text, "Quorix Firmware <2.4GHZ> : [%u.%02u]", g_firmwareRevision.revision[0],
                 g_firmwareRevision.revision[1]);
    else if (g_firmwareRevision.generation == 0)
        snprintf(text, sizeof text, "Quorix Firmware <900MHZ> : usb [%u.%02u] baseband [%u.%02u]",
                 g_firmwareRevision.revision[0], g_firmwareRevision.revision[1], g_firmwareRevision.revision[2],
                 g_firmwareRevision.revision[3]);
    else
        snprintf(text, sizeof text, "Quorix Firmware <Unknown> : ?.?");
    logMessage(text);
}

bool openStation()
{
    if (g_stationOpen)
        return true;
    // The handle stays local until the open succeeds, so a failure leaves g_station untouched.
    QuorixStationHandle_ *handle = nullptr;
    const quorix_status status = quorix_station_open(stationCallback, g_voteHandler, &handle, g_stationDescriptor);
    if (!logStatus("openStation", status))
        return false;
    g_station = handle;
    g_stationOpen = true;
    g_firmwareRevision = QuorixFirmwareRevision{};
    // A failed revision read is only reported; the station still counts as open.
    quorixSendFirmwareLine(quorix_station_fw_rev_get(g_station, &g_firmwareRevision));
    return true;
}

// A failed close is logged and the state is reset all the same. Closing also ends the session, so
// g_sessionActive has to be read before this call when it is needed later. The uploader is left
// running for quorixShutdownUploader.
void closeStation()
{
    if (g_stationOpen)
        logStatus("closeStation", quorix_station_close(g_station));
    g_station = nullptr;
    g_stationOpen = false;
    g_sessionActive = false;
    g_modeActive = false;
    g_sessionType = 0;
    g_sessionTexts.sessionID.clear();
}

// "%02x%02x%02x%02x" of the text, first pair in the lowest byte; anything
// else gives four zero bytes.
quorix_remote_id quorixParseInstructorId(const std::string &text)
{
    quorix_remote_id id{};
    if (text.size() != 8)
        return id;
    // Filled apart from id, so a bad pair half way returns four zero bytes and not a half-read id.
    // The text 12ab34cd gives the bytes 12, ab, 34, cd.
    quorix_remote_id parsed{};
    for (int i = 0; i < 4; ++i) {
        char *end = nullptr;
        const std::string pair = text.substr(static_cast<size_t>(i) * 2, 2);
        // strtoul alone would also accept a sign or blanks, such as +1. The casts matter because
        // isxdigit is undefined for most negative values.
        if (!isxdigit(static_cast<unsigned char>(pair[0])) || !isxdigit(static_cast<unsigned char>(pair[1])))
            return id;
        parsed.bytes[i] = static_cast<uint8_t>(strtoul(pair.c_str(), &end, 16));
    }
    return parsed;
}

void enableLogin()
{
    // Opens the base itself when none is open. A failure needs no test here, since the state below
    // is then -1 and the function returns.
    if (!g_stationOpen && quorixEnumerate())
        openStation();
    const int32_t state = quorixStationState();
    if (state != QUORIX_STATE_IDLE && state != QUORIX_STATE_VOTING && state != QUORIX_STATE_QUIZZING)
        return;
    if (g_instructorRemoteId.empty()) {
        logStatus("enableLogin", quorix_state_enter_login(g_station, nullptr));
        return;
    }
    const quorix_remote_id id = quorixParseInstructorId(g_instructorRemoteId);
    logStatus("enableLogin", quorix_state_enter_login(g_station, &id));
}

void disableLogin()
{
    if (quorixStationState() == QUORIX_STATE_LOGIN)
        logStatus("disableLogin", quorix_state_exit_login(g_station));
}

bool quorixModeMayStart()
{
    // A poll or quiz may start from idle or straight from login. The flag and the station's state
    // must both allow it.
    const int32_t state = quorixStationState();
    return !g_modeActive.load() && (state == QUORIX_STATE_IDLE || state == QUORIX_STATE_LOGIN);
}

void enableVoting(QuorixVotingModeEnum mode)
{
    if (!quorixModeMayStart())
        return;
    // The flag follows only an accepted start, so after a refused one the next attempt is not
    // blocked.
    if (logStatus("enableVoting", quorix_state_enter_voting(g_station, mode)))
        g_modeActive = true;
}

void disableVoting()
{
    if (!g_modeActive.load() || quorixStationState() != QUORIX_STATE_VOTING)
        return;
    // If the station refuses, g_modeActive stays true: no new mode can start, and a later stop
    // tries again. The uploader is woken either way.
    if (logStatus("disableVoting", quorix_state_exit_voting(g_station, nullptr, 0, nullptr, 0)))
        g_modeActive = false;
    quorixWakeUploader();
}

void enableQuizzing(QuorixQuizzingModeEnum mode, int questionCount)
{
    if (!quorixModeMayStart())
        return;
    if (logStatus("enableQuizzing", quorix_state_enter_quizzing(g_station, mode, 0, questionCount)))
        g_modeActive = true;
}

void disableQuizzing()
{
    if (!g_modeActive.load() || quorixStationState() != QUORIX_STATE_QUIZZING)
        return;
    if (logStatus("disableQuizzing", quorix_state_exit_quizzing(g_station)))
        g_modeActive = false;
    quorixWakeUploader();
}

void quorixWriteRoomCode(const char *step)
{
    // g_frequency must be set first, as it is what gets written; step only names the caller in the
    // log.
    if (!g_stationOpen)
        return;
    QuorixConfigParam entry = quorix_config_param_set("roomcode", g_frequency);
    logStatus(step, quorix_config_set(g_station, &entry, 1));
}

void setFrequency()
{
    quorixWriteRoomCode("setFrequency");
}

// Stops the uploader of an earlier session; it deletes itself once it has
// posted what it holds.
void quorixShutdownUploader()
{
    if (!g_voteHandler)
        return;
    // The pointer is dropped straight after, because the uploader deletes itself in its own time.
    // Callers hold g_gatewayMutex.
    g_voteHandler->shutdown();
    g_voteHandler = nullptr;
}

// Ends the session: the station closes first (its reader thread joined), so
// every vote it handed over is in the uploader's queue before the uploader
// is told to finish; it posts them in its last rounds. Under both locks.
void quorixEndSession()
{
    // The idle text needs an open station, so it goes out before closeStation.
    quorixDisplayClearCountState();
    if (g_stationOpen)
        quorixDisplaySetIdle();
    closeStation();
    quorixShutdownUploader();
}

// Voting mode and the question type every queued student event is tagged with.
struct QuorixPollMode
{
    // When voting is false but changesType true, as for type 5, a running vote is to be stopped;
    // mode then has no meaning.
    bool changesType;
    uint16_t questionType; // when changesType
    bool voting;
    QuorixVotingModeEnum mode;
};

QuorixPollMode quorixPollModeFor(unsigned short questionType)
{
    // Type 0 is stored as 1 and opens multiple choice; 4 stays 4 and opens alphanumeric; 7 stays 7
    // and opens no vote; 9 leaves everything as it was.
    switch (questionType) {
    case 0:
    case 1:
        return {true, 1, true, QUORIX_VOTING_MODE_MULTIPLE_CHOICE};
    case 2:
        return {true, 2, true, QUORIX_VOTING_MODE_NUMERIC};
    case 3:
    case 4:
        return {true, questionType, true, QUORIX_VOTING_MODE_ALPHANUMERIC};
    case 5:
    case 7:
    case 8:
        return {true, questionType, false, QUORIX_VOTING_MODE_MULTIPLE_CHOICE};
    default: // 6 is mapped to 3 by the caller; unknown types change nothing
        return {false, 0, false, QUORIX_VOTING_MODE_MULTIPLE_CHOICE};
    }
}

} // namespace

void logMessage(const char *text)
{
    // Without a callback the text is dropped. Some callers pass buffers on their own stack, so a
    // callback that keeps the text must copy it.
    if (const API_ErrorCallback callback = g_error_callback.load())
        callback(text);
}

void reportUploadCredentials(int status)
{
    if (const API_UploadCredentialsCallback callback = g_uploadCredentialsCallback.load())
        callback(status);
}

bool quorixGatewayStationQuizzing()
{
    return quorixStationState() == QUORIX_STATE_QUIZZING;
}

std::unique_lock<std::recursive_mutex> quorixGatewayOperationLock()
{
    // The caller must keep the returned lock in a variable; dropped, it unlocks at once.
    return std::unique_lock<std::recursive_mutex>(g_gatewayOperationMutex);
}

// ---- Callback registration --------------------------------------------------

void API_registerError(API_ErrorCallback callback)
{
    g_error_callback = callback;
}

void API_registerUploadCredentialsCallback(API_UploadCredentialsCallback callback)
{
    g_uploadCredentialsCallback = callback;
}

void API_registerUploaderServices(API_UploaderServices services)
{
    // Uploaders are handed the services as they are made, so these count for sessions and replays
    // begun afterwards.
    std::lock_guard<std::mutex> gateway(g_gatewayMutex);
    g_uploaderServices = std::move(services);
}

namespace {

void quorixPublishAccessToken(const QByteArray &token)
{
    // Token and owner go out in one record, so that a token is not paired with another instructor.
    g_accessToken->publish(VoteHandlerCredentials{token, QByteArray::fromStdString(g_tokenOwner)});
}

// `instructor` is signed in. A token published since the sign-out is theirs
// (the page that signed them in handed it); the token of an instructor named
// before is not, and goes until theirs comes.
void quorixNameTokenOwner(const char *instructor)
{
    const std::string named = quorixTextOrEmpty(instructor);
    // An empty name proves nothing and the same name changes nothing, so the token stays as it is.
    if (named.empty() || named == g_tokenOwner)
        return;
    // After a sign-out, token T comes in with no owner; naming A keeps T and publishes it as A's.
    // Naming B next empties the token until API_setAccessToken brings a new one. The test needs
    // the previous owner, so g_tokenOwner is set only after it, and before the publishing that
    // reads it.
    QByteArray token = g_accessToken->read().token;
    if (!g_tokenOwner.empty())
        token.clear();
    g_tokenOwner = named;
    quorixPublishAccessToken(token);
}

} // namespace

void API_setAccessToken(const char *accessToken)
{
    // Null counts as a sign-out, like an empty text. A non-empty token keeps the owner already
    // named.
    const QByteArray token(quorixTextOrEmpty(accessToken));
    // Signed out: the next token is nobody's known until a sign-in names
    // its instructor.
    if (token.isEmpty())
        g_tokenOwner.clear();
    quorixPublishAccessToken(token);
}

void API_setHeldVotesFolder(const char *folder, const char *instructor)
{
    g_heldVotesFolder = quorixTextOrEmpty(folder);
    g_heldVotesInstructor = quorixTextOrEmpty(instructor);
    quorixNameTokenOwner(instructor);
}

void API_replayHeldVotes(const char *serverURL, const char *remoteServiceUrl, const char *clientType,
                         const char *clientTag, const char *instructor)
{
    // Held votes go only under the token of the instructor they were cast
    // for: without a name nothing is known to be whose.
    const QString owner = QString::fromUtf8(quorixTextOrEmpty(instructor));
    // Called at each sign-in, once its instructor is known.
    quorixNameTokenOwner(instructor);
    const QString folder = QString::fromStdString(g_heldVotesFolder);
    if (owner.isEmpty() || !VoteHandlerJournal::anyWaiting(folder))
        return;
    // An uploader of its own that takes up every session's file, sends it
    // and goes, as one draining after a session does.
    auto *replay = new VoteHandler(2, "", "", quorixTextOrEmpty(serverURL), quorixTextOrEmpty(remoteServiceUrl),
                                   g_accessToken->read().token.constData(), g_clickerMessageCallback.load(),
                                   quorixTextOrEmpty(clientType), quorixTextOrEmpty(clientTag), true, true);
    replay->followAccessToken(g_accessToken);
    {
        // The mutex is held only to hand over the services. The replay is not stored in
        // g_voteHandler, so a session's uploader stays in place.
        std::lock_guard<std::mutex> gateway(g_gatewayMutex);
        replay->useServices(g_uploaderServices);
    }
    replay->keepHeldVotesIn(folder, owner, true);
    // Started only once it is fully set up. shutdown follows at once, since no new votes will
    // come, and replay must not be used after it because it deletes itself when done.
    replay->start();
    replay->shutdown();
}

void API_classEnded(const char *classSession)
{
    VoteHandler::classEndedForGood(QByteArray(quorixTextOrEmpty(classSession)));
}

int API_heldVoteCount()
{
    return VoteHandler::undeliveredInAllUploaders();
}

void API_registerInstructorCallback(API_InstructorCallback callback)
{
    g_instructorCallback = callback;
}

void API_registerFrequencyCallback(API_FrequencyCallback callback)
{
    g_frequencyCallback = callback;
}

void API_registerClickerMessageCallback(API_ClickerMessageCallback callback)
{
    g_clickerMessageCallback = callback;
}

// ---- Life cycle and base discovery -----------------------------------------

void API_init()
{
    QuorixOperationLock lock(g_gatewayOperationMutex);
    quorixDisplayReset();
    g_firmwareRevision = QuorixFirmwareRevision{};
}

void API_cleanup()
{
    const auto wait = std::chrono::milliseconds(QUORIX_CLEANUP_LOCK_WAIT_MS);
    std::unique_lock<std::recursive_mutex> operation = quorixLockWithin(g_gatewayOperationMutex, wait);
    if (!operation.owns_lock())
        return;
    // The operation lock first, then the gateway mutex: session start and stop take them in the
    // same order, and the reverse could deadlock.
    std::unique_lock<std::mutex> lock = quorixLockWithin(g_gatewayMutex, wait);
    if (!lock.owns_lock()) {
        qCWarning(qxCategory) << "API_cleanup"
                              << "gateway busy, nothing done";
        return;
    }
    disableVoting();
    disableLogin();
    if (g_stationOpen)
        quorixDisplaySetIdle();
    // The station first: what it handed over is queued before the stop.
    const bool sessionActive = g_sessionActive;
    // closeStation clears g_sessionActive, hence the copy made before it. Without that copy the
    // uploader would not be told to finish.
    closeStation();
    if (sessionActive)
        quorixShutdownUploader();
    g_stationFound = false;
    if (g_stationList) {
        quorix_station_enumerate_free(g_stationList);
        g_stationList = nullptr;
    }
}

bool API_isGatewayConnected()
{
    QuorixOperationLock lock(g_gatewayOperationMutex);
    // An open station is asked itself and, once lost, closed, which also ends the session. Without
    // one the answer comes from a new search, so true then means that a base was found, not that
    // it was opened.
    if (g_stationFound && g_stationOpen) {
        if (quorix_station_is_connected(g_station))
            return true;
        qCDebug(qxCategory) << "API_isGatewayConnected"
                            << "base lost, closing the station";
        closeStation();
        return false;
    }
    return quorixEnumerate();
}

bool API_isUSBBaseUsedByAnotherApplication()
{
    QuorixOperationLock lock(g_gatewayOperationMutex);
    // A station this program holds is not another's, and the probe below would close it.
    if (g_sessionActive || g_stationOpen)
        return false;
    if (!g_stationFound)
        quorixEnumerate();
    if (!g_stationFound)
        return false;
    // The test is an actual open: a base that was found but cannot be opened counts as used
    // elsewhere, whatever the reason. A successful open is undone at once.
    if (!openStation())
        return true;
    closeStation();
    return false;
}

// ---- Session ----------------------------------------------------------------

void API_sessionStart(int sessiontype, const char *sessionID, const char *sessionOther, const char *freq,
                      const char *serverURL, const char *remoteServiceUrl, const char *accessToken,
                      const char *remoteID, const char *clientType, const char *clientTag, bool flag1, bool flag2)
{
    QuorixOperationLock lock(g_gatewayOperationMutex);
    // Only these four texts are required; the others may be null and become empty.
    if (!sessionID || !sessionOther || !freq || !serverURL) {
        logMessage("API_sessionStart : Invalid Parameter");
        return;
    }
    if (sessiontype < 1 || sessiontype > 3 || g_sessionActive)
        return;

    // A station left open without a session (a frequency check) carries the
    // old uploader, or none, as its callback's user data: reopen it below so
    // the answers reach this session's uploader, and never a stopped one.
    if (g_stationOpen)
        closeStation();

    // Set after the closing above, which clears the session flag, type and id. The session stays
    // active even if no base opens below, so API_sessionStop still finds it and stops its
    // uploader.
    g_instructorRemoteId = quorixTextOrEmpty(remoteID);
    g_frequency = freq;
    g_sessionActive = true;
    g_sessionType = sessiontype;
    g_sessionTexts = {sessionID,
                      sessionOther,
                      serverURL,
                      quorixTextOrEmpty(remoteServiceUrl),
                      quorixTextOrEmpty(accessToken),
                      quorixTextOrEmpty(clientType),
                      quorixTextOrEmpty(clientTag)};

    if (!g_stationFound)
        quorixEnumerate();

    {
        std::lock_guard<std::mutex> gateway(g_gatewayMutex);
        // An uploader left over from a session whose base was lost is told to finish before its
        // pointer is replaced.
        quorixShutdownUploader();
        g_voteHandler =
            new VoteHandler(sessiontype, sessionID, sessionOther, serverURL, g_sessionTexts.remoteServiceUrl.c_str(),
                            g_sessionTexts.accessToken.c_str(), g_clickerMessageCallback.load(),
                            g_sessionTexts.clientType.c_str(), g_sessionTexts.clientTag.c_str(), flag1, flag2);
        // Published before the uploader follows the shared record, so that it finds this session's
        // token there and not an earlier one.
        quorixPublishAccessToken(QByteArray(g_sessionTexts.accessToken.c_str()));
        g_voteHandler->followAccessToken(g_accessToken);
        g_voteHandler->useServices(g_uploaderServices);
        g_voteHandler->keepHeldVotesIn(QString::fromStdString(g_heldVotesFolder),
                                       QString::fromStdString(g_heldVotesInstructor), false);
        g_voteHandler->start();
    }

    // openStation hands g_voteHandler to the station's callback, so this must come after the
    // uploader is made; any earlier, the answers would have no uploader to go to.
    if (g_stationFound && !g_stationOpen)
        openStation();
    if (!g_stationOpen)
        return;
    setFrequency();
    enableLogin();
}

void API_sessionStop()
{
    QuorixOperationLock lock(g_gatewayOperationMutex);
    if (!g_sessionActive)
        return;
    std::lock_guard<std::mutex> gateway(g_gatewayMutex);
    quorixEndSession();
}

void quorixCloseStationBeforeQuit()
{
    const auto wait = std::chrono::milliseconds(QUORIX_CLEANUP_LOCK_WAIT_MS);
    std::unique_lock<std::recursive_mutex> operation = quorixLockWithin(g_gatewayOperationMutex, wait);
    std::unique_lock<std::mutex> gateway;
    if (operation.owns_lock())
        gateway = quorixLockWithin(g_gatewayMutex, wait);
    // gateway stays empty when the operation lock was not won, so this one test covers both locks.
    if (!gateway.owns_lock()) {
        qCWarning(qxCategory) << "quorixCloseStationBeforeQuit"
                              << "gateway busy, the station stays open";
        return;
    }
    // An uploader whose base was lost is stopped too: closeStation ended
    // its session and nothing else forgets it.
    quorixEndSession();
}

// ---- Polls and quizzes --------------------------------------------------------

void API_pollStart(const char *courseId, const char *meetingId, const char *activityId, const char *attendanceId,
                   const char *questionId, unsigned short questionType, const char *sessionId, bool useRemoteEventsApi)
{
    QuorixOperationLock lock(g_gatewayOperationMutex);
    if (quorixReportInvalid(questionId, "API_pollStart : Invalid Parameter"))
        return;
    if (!g_stationOpen) {
        logMessage("API_pollStart : Invalid attempt to start polling");
        return;
    }
    if (!g_sessionActive)
        return;
    // The uploader learns the question before voting opens, so that the first answers already come
    // in under it.
    if (g_voteHandler)
        g_voteHandler->setQuestionInfo(quorixTextOrEmpty(courseId), quorixTextOrEmpty(meetingId),
                                       quorixTextOrEmpty(activityId), quorixTextOrEmpty(attendanceId), questionId,
                                       QMap<int, QString>(), quorixTextOrEmpty(sessionId), useRemoteEventsApi);

    const QuorixPollMode mode = quorixPollModeFor(questionType);
    if (!mode.changesType)
        return;
    g_questionType = mode.questionType;
    // Types that open no vote end one still running from the poll before.
    if (mode.voting)
        enableVoting(mode.mode);
    else
        disableVoting();
}

void API_setAttendanceId(const char *attendanceId)
{
    QuorixOperationLock lock(g_gatewayOperationMutex);
    if (g_sessionActive && g_voteHandler)
        g_voteHandler->setAttendanceId(quorixTextOrEmpty(attendanceId));
}

void API_setAttendanceAsked(bool asked)
{
    QuorixOperationLock lock(g_gatewayOperationMutex);
    if (g_sessionActive && g_voteHandler)
        g_voteHandler->setAttendanceAsked(asked);
}

void API_pollStop()
{
    QuorixOperationLock lock(g_gatewayOperationMutex);
    if (!g_sessionActive)
        return;
    // Voting ends before the display says so. The text goes out even if no vote was running, as
    // for type 5.
    disableVoting();
    quorixDisplayPollStopped(g_questionType.load());
}

void API_quizStart(int quizType, const char *courseId, const char *meetingId, const char *activityId,
                   const char *attendanceId, unsigned short questionType, unsigned short numberOfQuestions,
                   const char *sessionId, QMap<int, QString> *quizQuestionMap, bool useRemoteEventsApi)
{
    Q_UNUSED(questionType)
    QuorixOperationLock lock(g_gatewayOperationMutex);
    if (numberOfQuestions == 0) {
        logMessage("API_quizStart : Invalid Parameter - numQuestions");
        return;
    }
    if (!g_stationOpen) {
        logMessage("API_quizStart : Invalid attempt to start quizzing");
        return;
    }
    // Without a session there is no uploader to tell.
    if (g_voteHandler)
        g_voteHandler->setSessionTypeAndId(3, quorixTextOrEmpty(sessionId));
    if (!g_sessionActive)
        return;
    // A quiz has no single question id, so that text is empty and the map takes its place; a null
    // map becomes an empty one.
    if (g_voteHandler)
        g_voteHandler->setQuestionInfo(quorixTextOrEmpty(courseId), quorixTextOrEmpty(meetingId),
                                       quorixTextOrEmpty(activityId), quorixTextOrEmpty(attendanceId), "",
                                       quizQuestionMap ? *quizQuestionMap : QMap<int, QString>(),
                                       quorixTextOrEmpty(sessionId), useRemoteEventsApi);
    if (quizType == 1) { // pre-authored: the base takes no quiz
        disableVoting();
        return;
    }
    g_questionType = 1;
    enableQuizzing(QUORIX_QUIZZING_MODE_ALPHANUMERIC, numberOfQuestions);
}

void API_quizStop()
{
    QuorixOperationLock lock(g_gatewayOperationMutex);
    // The uploader goes back to type 2 even when no session is active, undoing the 3 that
    // API_quizStart set.
    if (g_voteHandler)
        g_voteHandler->setSessionType(2);
    if (!g_sessionActive)
        return;
    disableQuizzing();
    quorixDisplayQuizStopped();
}

// ---- Room code --------------------------------------------------------------

void API_setFrequency(const char *freq)
{
    QuorixOperationLock lock(g_gatewayOperationMutex);
    if (quorixReportInvalid(freq, "API_setFrequency : Invalid Parameter"))
        return;
    if (!g_stationOpen || strlen(freq) != 2)
        return;
    // Voting or login is left before the code changes. disableLogin sends nothing to an idle
    // station, so the else branch needs no test of its own.
    if (quorixStationState() == QUORIX_STATE_VOTING)
        disableVoting();
    else
        disableLogin();
    g_frequency = freq;
    quorixWriteRoomCode("API_setFrequency");
}

void API_getFrequency(char *buffer, size_t size)
{
    QuorixOperationLock lock(g_gatewayOperationMutex);
    if (quorixReportInvalid(buffer, "API_getFrequency : Invalid Parameter"))
        return;
    if (!g_stationOpen)
        return;
    QuorixConfigParam entry = quorix_config_param_set("roomcode", "");
    if (logStatus("API_getFrequency", quorix_config_get(g_station, &entry, 1)))
        quorixCopyTruncated(buffer, size, entry.value);
    else
        quorixCopyTruncated(buffer, size, "??");
}

// Each early exit after the null check reports a code through the frequency callback. When the
// station accepts the request, nothing is reported here.
void API_checkFrequency(const char *freq)
{
    QuorixOperationLock lock(g_gatewayOperationMutex);
    if (quorixReportInvalid(freq, "API_checkFrequency : Invalid Parameter"))
        return;
    if (!g_stationFound)
        quorixEnumerate();
    if (g_stationFound)
        openStation();

    if (!g_stationOpen || strlen(freq) != 2) {
        quorixSendFrequencyCodeNow(API_FREQUENCY_NO_STATION);
        return;
    }
    g_frequency = freq;
    if (quorixStationState() != QUORIX_STATE_IDLE) {
        quorixSendFrequencyCodeNow(API_FREQUENCY_NOT_IDLE);
        return;
    }
    // The first letter goes in the low byte: AB gives 0x41 | 0x42 << 8, which is 0x4241. The casts
    // keep a negative char from filling the upper bits.
    const uint16_t pair = static_cast<uint16_t>(static_cast<uint8_t>(freq[0]) | (static_cast<uint8_t>(freq[1]) << 8));
    if (!logStatus("API_checkFrequency", quorix_station_check_frequency(g_station, pair)))
        quorixSendFrequencyCodeNow(API_FREQUENCY_REFUSED);
}

// ---- Display and texts --------------------------------------------------------

void API_setDisplay(const char *line1, const char *line2)
{
    QuorixOperationLock lock(g_gatewayOperationMutex);
    if (!line1 || !line2) {
        logMessage("API_setDisplay : Invalid Parameter");
        return;
    }
    if (!g_stationOpen)
        return;
    // Entries are packed: with line1 empty, line2 lands in entries[0] and count is 1. Two empty
    // lines send nothing.
    QuorixConfigParam entries[2];
    int count = 0;
    if (*line1)
        entries[count++] = quorix_config_param_set("line1", quorixDisplayValue(line1));
    if (*line2)
        entries[count++] = quorix_config_param_set("line2", quorixDisplayValue(line2));
    if (count > 0)
        logStatus("API_setDisplay", quorix_config_set(g_station, entries, count));
}

void API_getDisplay(char *buffer, size_t size)
{
    QuorixOperationLock lock(g_gatewayOperationMutex);
    if (quorixReportInvalid(buffer, "API_getDisplay : Invalid Parameter"))
        return;
    if (!g_stationOpen)
        return;
    QuorixConfigParam entries[2] = {quorix_config_param_set("line1", ""), quorix_config_param_set("line2", "")};
    if (!logStatus("API_getDisplay", quorix_config_get(g_station, entries, 2)))
        return;
    // Two full lines of 16, the line feed and the terminator take 34 bytes; a smaller buffer gets
    // the text cut.
    quorixCopyTruncated(buffer, size, std::string(entries[0].value) + "\n" + entries[1].value);
}

void API_setWelcomeMessage(const char *text)
{
    QuorixOperationLock lock(g_gatewayOperationMutex);
    if (quorixReportInvalid(text, "API_setWelcomeMessage : Invalid Parameter"))
        return;
    if (!g_stationOpen || !*text)
        return;
    QuorixConfigParam entry = quorix_config_param_set("welcome", quorixDisplayValue(text));
    logStatus("API_setWelcomeMessage", quorix_config_set(g_station, &entry, 1));
}

void API_getFirmwareVersion(char *buffer, size_t size)
{
    QuorixOperationLock lock(g_gatewayOperationMutex);
    if (quorixReportInvalid(buffer, "API_getFirmwareVersion : Invalid Parameter"))
        return;
    // A station opened only for this question is closed again. One that was open stays so, since
    // closeStation would end its session.
    bool openedHere = false;
    if (!g_stationOpen) {
        if (!g_stationFound)
            quorixEnumerate();
        openedHere = g_stationFound && openStation();
    }
    char text[32];
    // Generation 0 shows the last pair of its four numbers, the baseband one: 1, 4, 2, 7 gives
    // 2.07. Generation 1 shows the first pair.
    if (!g_stationOpen)
        snprintf(text, sizeof text, "Base Not Connected");
    else if (g_firmwareRevision.generation == 0)
        snprintf(text, sizeof text, "%u.%02u", g_firmwareRevision.revision[2], g_firmwareRevision.revision[3]);
    else if (g_firmwareRevision.generation == 1)
        snprintf(text, sizeof text, "%u.%02u", g_firmwareRevision.revision[0], g_firmwareRevision.revision[1]);
    else
        snprintf(text, sizeof text, "?.?");
    quorixCopyTruncated(buffer, size, text);
    if (openedHere)
        closeStation();
}
