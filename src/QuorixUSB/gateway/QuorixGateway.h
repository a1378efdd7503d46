#pragma once

// The flat gateway between the application and one USB base station.
// Process-wide state, no object: the base controller calls these from the
// GUI thread; answers come back through the four registered callbacks.

#include "QuorixUSB/gateway/UploaderServices.h"

#include <QMap>
#include <QString>

#include <cstddef>

typedef void (*API_ErrorCallback)(const char *text);
typedef void (*API_InstructorCallback)(int keyCode, QString keyName);
typedef void (*API_FrequencyCallback)(int code);
typedef void (*API_ClickerMessageCallback)(const char *text);
// Called on an uploader's thread after each round whose credentials the cloud
// refused (the HTTP status, 401 or 403), and with 0 once it takes a batch
// again after that; with API_UPLOAD_TOKEN_WANTED when the instructor it
// holds votes for is signed in but no token of theirs has been published.
typedef void (*API_UploadCredentialsCallback)(int status);
constexpr int API_UPLOAD_TOKEN_WANTED = -1;

// Frequency results delivered through the frequency callback.
enum API_FrequencyResult {
    API_FREQUENCY_CLEAR = 1000,
    API_FREQUENCY_BUSY = 1001,
    API_FREQUENCY_NO_STATION = 1002,
    API_FREQUENCY_NOT_IDLE = 1003,
    API_FREQUENCY_REFUSED = 1004,
};

// Callback registration; null unregisters.
void API_registerError(API_ErrorCallback callback);
void API_registerInstructorCallback(API_InstructorCallback callback);
void API_registerFrequencyCallback(API_FrequencyCallback callback);
void API_registerClickerMessageCallback(API_ClickerMessageCallback callback);
void API_registerUploadCredentialsCallback(API_UploadCredentialsCallback callback);
// The request signer and answer sink every uploader started after it gets.
void API_registerUploaderServices(API_UploaderServices services);

// Life cycle and base discovery.
void API_init();
void API_cleanup();
bool API_isGatewayConnected();
bool API_isUSBBaseUsedByAnotherApplication();

// Session.
void API_sessionStart(int sessiontype, const char *sessionID, const char *sessionOther, const char *freq,
                      const char *serverURL, const char *remoteServiceUrl, const char *accessToken,
                      const char *remoteID, const char *clientType, const char *clientTag, bool flag1, bool flag2);
void API_sessionStop();
// The signed-in instructor's bearer token from now on: every uploader of that
// instructor, a draining one too, sends it with its next attempt. Empty: the
// instructor signed out; the tokens after are nobody's known until a sign-in
// names its instructor (API_setHeldVotesFolder, API_replayHeldVotes), and no
// uploader sends its remote events meanwhile. The session start's token is
// published the same way.
void API_setAccessToken(const char *accessToken);
// Where uploaders keep the votes the cloud cannot take, so that a quit or a
// crash does not lose them, as votes of `instructor` (the signed-in one, whose
// the published token is from now on); empty keeps them in memory only.
void API_setHeldVotesFolder(const char *folder, const char *instructor);
// Sends what earlier runs or sessions of `instructor`, who just signed in,
// left in that folder for these addresses, with that instructor's token;
// nothing when nothing waits or no instructor is named.
void API_replayHeldVotes(const char *serverURL, const char *remoteServiceUrl, const char *clientType,
                         const char *clientTag, const char *instructor);
// Clicker votes not yet delivered: held, in flight or still queued, in all
// uploaders.
// Class session `classSession` ended for good: its end was taken, or the
// instructor chose not to resume it. What the sign-in's replay still holds of
// it that the cloud refuses is set aside a while later; until then such
// votes wait for the class to run again.
void API_classEnded(const char *classSession);
int API_heldVoteCount();

// Polls and quizzes.
void API_pollStart(const char *courseId, const char *meetingId, const char *activityId, const char *attendanceId,
                   const char *questionId, unsigned short questionType, const char *sessionId, bool useRemoteEventsApi);
void API_pollStop();
// The class's attendance, once known after its question started: later
// votes carry it, and so do votes of the same meeting still waiting without one.
void API_setAttendanceId(const char *attendanceId);
// The class began an ask of the cloud for its attendance (true) or one ended,
// answered whatever the answer or replaced by a newer ask (false): while an
// ask is open the votes of its meeting wait for it, within a bound from the
// first of the asks that overlap, rather than going without.
void API_setAttendanceAsked(bool asked);
void API_quizStart(int quizType, const char *courseId, const char *meetingId, const char *activityId,
                   const char *attendanceId, unsigned short questionType, unsigned short numberOfQuestions,
                   const char *sessionId, QMap<int, QString> *quizQuestionMap, bool useRemoteEventsApi);
void API_quizStop();

// Room code.
void API_setFrequency(const char *freq);
void API_getFrequency(char *buffer, size_t size);
void API_checkFrequency(const char *freq);

// Display and texts.
void API_setDisplay(const char *line1, const char *line2);
void API_getDisplay(char *buffer, size_t size);
void API_setWelcomeMessage(const char *text);
void API_setDisplayMode(int mode);
void API_getFirmwareVersion(char *buffer, size_t size);

// Count and status lines of the base display.
void API_pollingUpdateDisplayMultipleChoice(int count, const char *time, short a, short b, short c, short d, short e);
void API_pollingUpdateDisplayShortAnswer(int count, const char *time, const char *answer, short votes);
void API_pollingUpdateDisplayNumeric(int count, const char *time, const char *answer, short votes);
void API_pollingUpdateDisplayTarget(int count, const char *time);
void API_pollingUpdateDisplayStem(int count, const char *time);
void API_quizzingUpdateDisplay(int quizType, int count, const char *time);
