/*
 * Puts an abstract class between the base controller and the gateway's free functions, so that the
 * controller can be run without USB hardware. Operations come in pairs that start and stop a
 * session, a poll or a quiz, beside calls for held votes, attendance, frequency and the base's
 * display. Texts cross as plain C strings and results come back as return values or in buffers the
 * caller supplies.
 */
#pragma once

#include <QMap>
#include <QString>

#include <cstddef>

// The gateway operations the base controller calls, as one replaceable
// object: the product uses real(), which forwards each call to the API_
// function of the same name; tests hand the controller a recorder instead.
class IQuorixGateway
{
public:
    // Virtual, so a replacement object can be deleted through this interface. The object behind
    // real() is static and must not be.
    virtual ~IQuorixGateway() = default;

    // The process-wide forwarder to the API_ functions.
    static IQuorixGateway *real();

    // The operations from here on are pure virtual, so a newly added one breaks the build of an
    // implementer, such as a test recorder, until it is overridden there too.
    virtual void cleanup() = 0;
    virtual bool isGatewayConnected() = 0;
    virtual bool isUSBBaseUsedByAnotherApplication() = 0;

    // An implementer that needs the texts after the call has to copy them: the interface takes
    // bare pointers and says nothing of their lifetime.
    virtual void sessionStart(int sessionType, const char *sessionId, const char *sessionOther, const char *freq,
                              const char *serverUrl, const char *remoteServiceUrl, const char *accessToken,
                              const char *remoteId, const char *clientType, const char *clientTag, bool flag1,
                              bool flag2) = 0;
    virtual void sessionStop() = 0;
    virtual void setAccessToken(const char *accessToken) = 0;
    virtual void setHeldVotesFolder(const char *folder, const char *instructor) = 0;
    virtual void replayHeldVotes(const char *serverUrl, const char *remoteServiceUrl, const char *clientType,
                                 const char *clientTag, const char *instructor) = 0;
    virtual int heldVoteCount() = 0;
    // The cloud took the end of this class: its held votes may now be set aside.
    virtual void classEnded(const char *classSession) = 0;
    // Returns nothing, so the caller can't learn from the call itself whether the poll began. The
    // same holds for quizStart and sessionStart.
    virtual void pollStart(const char *courseId, const char *meetingId, const char *activityId,
                           const char *attendanceId, const char *questionId, unsigned short questionType,
                           const char *sessionId, bool useRemoteEventsApi) = 0;
    virtual void pollStop() = 0;
    virtual void setAttendanceId(const char *attendanceId) = 0;
    virtual void setAttendanceAsked(bool asked) = 0;
    // The map is a non-const pointer to the caller's object; an implementer can change it, and
    // ownership is not expressed in the type.
    virtual void quizStart(int quizType, const char *courseId, const char *meetingId, const char *activityId,
                           const char *attendanceId, unsigned short questionType, unsigned short numberOfQuestions,
                           const char *sessionId, QMap<int, QString> *quizQuestionMap, bool useRemoteEventsApi) = 0;
    virtual void quizStop() = 0;

    virtual void setFrequency(const char *freq) = 0;
    // The text comes back through the caller's buffer, with size as its capacity; getDisplay has
    // the same form.
    virtual void getFrequency(char *buffer, size_t size) = 0;
    virtual void checkFrequency(const char *freq) = 0;

    virtual void setDisplay(const char *line1, const char *line2) = 0;
    virtual void getDisplay(char *buffer, size_t size) = 0;
    virtual void setWelcomeMessage(const char *text) = 0;
    virtual void setDisplayMode(int mode) = 0;

    // The display updates share a leading count and time text; the parameters after these depend
    // on the kind of question.
    virtual void pollingUpdateDisplayMultipleChoice(int count, const char *time, short a, short b, short c, short d,
                                                    short e) = 0;
    virtual void pollingUpdateDisplayShortAnswer(int count, const char *time, const char *answer, short votes) = 0;
    virtual void pollingUpdateDisplayNumeric(int count, const char *time, const char *answer, short votes) = 0;
    virtual void pollingUpdateDisplayTarget(int count, const char *time) = 0;
    virtual void pollingUpdateDisplayStem(int count, const char *time) = 0;
    virtual void quizzingUpdateDisplay(int quizType, int count, const char *time) = 0;
};
