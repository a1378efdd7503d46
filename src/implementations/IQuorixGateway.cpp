/*
 * Connects the gateway interface to the USB stack's free API_ functions. A call on the object from
 * real() goes to the forwarder, which passes its arguments on unchanged and returns the function's
 * result. The forwarder keeps no state and copies no text, so pointers reach the API_ function
 * exactly as the caller gave them. It checks nothing and enforces no order of calls either.
 */
#include "implementations/IQuorixGateway.h"

#include "QuorixUSB/gateway/QuorixGateway.h"

namespace {

// The unnamed namespace hides this class from other sources, which leaves real() as the way to
// reach it. A new gateway operation needs three matching parts: the pure virtual in the interface,
// the override here and the API_ function.
class QuorixGatewayForwarder final : public IQuorixGateway
{
public:
    void cleanup() override { API_cleanup(); }
    bool isGatewayConnected() override { return API_isGatewayConnected(); }
    bool isUSBBaseUsedByAnotherApplication() override { return API_isUSBBaseUsedByAnotherApplication(); }

    // Nine neighbouring parameters share the type const char *, and the two flags are both bool,
    // so the compiler accepts swapped arguments. Keep the order here identical to that of the
    // interface and of API_sessionStart.
    void sessionStart(int sessionType, const char *sessionId, const char *sessionOther, const char *freq,
                      const char *serverUrl, const char *remoteServiceUrl, const char *accessToken,
                      const char *remoteId, const char *clientType, const char *clientTag, bool flag1,
                      bool flag2) override
    {
        API_sessionStart(sessionType, sessionId, sessionOther, freq, serverUrl, remoteServiceUrl, accessToken, remoteId,
                         clientType, clientTag, flag1, flag2);
    }
    void sessionStop() override { API_sessionStop(); }
    void setAccessToken(const char *accessToken) override { API_setAccessToken(accessToken); }
    void setHeldVotesFolder(const char *folder, const char *instructor) override
    {
        API_setHeldVotesFolder(folder, instructor);
    }
    // The order differs from sessionStart: no access token stands between the service URL and the
    // client type, and the instructor comes last.
    void replayHeldVotes(const char *serverUrl, const char *remoteServiceUrl, const char *clientType,
                         const char *clientTag, const char *instructor) override
    {
        API_replayHeldVotes(serverUrl, remoteServiceUrl, clientType, clientTag, instructor);
    }
    int heldVoteCount() override { return API_heldVoteCount(); }
    void classEnded(const char *classSession) override { API_classEnded(classSession); }
    // The session id follows the question type here, apart from the other texts, so it can't be
    // added to the run of ids at the front.
    void pollStart(const char *courseId, const char *meetingId, const char *activityId, const char *attendanceId,
                   const char *questionId, unsigned short questionType, const char *sessionId,
                   bool useRemoteEventsApi) override
    {
        API_pollStart(courseId, meetingId, activityId, attendanceId, questionId, questionType, sessionId,
                      useRemoteEventsApi);
    }
    void pollStop() override { API_pollStop(); }
    void setAttendanceId(const char *attendanceId) override { API_setAttendanceId(attendanceId); }
    void setAttendanceAsked(bool asked) override { API_setAttendanceAsked(asked); }
    // The question type and the number of questions are neighbouring unsigned shorts, so swapping
    // them compiles. The question map is passed by pointer and not copied, so the API_ function
    // works on the caller's own map.
    void quizStart(int quizType, const char *courseId, const char *meetingId, const char *activityId,
                   const char *attendanceId, unsigned short questionType, unsigned short numberOfQuestions,
                   const char *sessionId, QMap<int, QString> *quizQuestionMap, bool useRemoteEventsApi) override
    {
        API_quizStart(quizType, courseId, meetingId, activityId, attendanceId, questionType, numberOfQuestions,
                      sessionId, quizQuestionMap, useRemoteEventsApi);
    }
    void quizStop() override { API_quizStop(); }

    void setFrequency(const char *freq) override { API_setFrequency(freq); }
    // The buffer belongs to the caller, and size goes along with it unchanged; nothing is
    // allocated or terminated here.
    void getFrequency(char *buffer, size_t size) override { API_getFrequency(buffer, size); }
    void checkFrequency(const char *freq) override { API_checkFrequency(freq); }

    void setDisplay(const char *line1, const char *line2) override { API_setDisplay(line1, line2); }
    void getDisplay(char *buffer, size_t size) override { API_getDisplay(buffer, size); }
    void setWelcomeMessage(const char *text) override { API_setWelcomeMessage(text); }
    void setDisplayMode(int mode) override { API_setDisplayMode(mode); }

    // The five shorts are passed on in the order received; since they share one type, only that
    // order tells them apart.
    void pollingUpdateDisplayMultipleChoice(int count, const char *time, short a, short b, short c, short d,
                                            short e) override
    {
        API_pollingUpdateDisplayMultipleChoice(count, time, a, b, c, d, e);
    }
    void pollingUpdateDisplayShortAnswer(int count, const char *time, const char *answer, short votes) override
    {
        API_pollingUpdateDisplayShortAnswer(count, time, answer, votes);
    }
    void pollingUpdateDisplayNumeric(int count, const char *time, const char *answer, short votes) override
    {
        API_pollingUpdateDisplayNumeric(count, time, answer, votes);
    }
    void pollingUpdateDisplayTarget(int count, const char *time) override
    {
        API_pollingUpdateDisplayTarget(count, time);
    }
    void pollingUpdateDisplayStem(int count, const char *time) override { API_pollingUpdateDisplayStem(count, time); }
    void quizzingUpdateDisplay(int quizType, int count, const char *time) override
    {
        API_quizzingUpdateDisplay(quizType, count, time);
    }
};

} // namespace

IQuorixGateway *IQuorixGateway::real()
{
    // A function-local static is built on the first call, and the language makes that construction
    // thread-safe. Later calls return the same address. The object has static storage, so callers
    // must not delete the pointer.
    static QuorixGatewayForwarder forwarder;
    return &forwarder;
}
