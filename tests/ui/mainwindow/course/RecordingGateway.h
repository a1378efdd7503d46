#pragma once
// A base-station gateway that records every call as one line of text,
// "name(arg,arg,...)", in call order, so a test sees what reached the base
// and in which order. The in-use answer is set by the test.

#include "implementations/IQuorixGateway.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <cstring>

class RecordingGateway : public IQuorixGateway
{
public:
    QStringList calls;
    // The tokens handed to the uploaders, in order (kept out of `calls`).
    QStringList accessTokens;
    bool usedByAnotherApplication = false;

    void cleanup() override { add(QStringLiteral("cleanup")); }
    bool isGatewayConnected() override { return true; }
    bool isUSBBaseUsedByAnotherApplication() override { return usedByAnotherApplication; }

    void sessionStart(int sessionType, const char *sessionId, const char *sessionOther, const char *freq,
                      const char *serverUrl, const char *remoteServiceUrl, const char *accessToken,
                      const char *remoteId, const char *clientType, const char *clientTag, bool flag1,
                      bool flag2) override
    {
        add(QStringLiteral("sessionStart"),
            {QString::number(sessionType), t(sessionId), t(sessionOther), t(freq), t(serverUrl), t(remoteServiceUrl),
             t(accessToken), t(remoteId), t(clientType), t(clientTag), b(flag1), b(flag2)});
    }
    void sessionStop() override { add(QStringLiteral("sessionStop")); }
    void setAccessToken(const char *accessToken) override
    {
        add(QStringLiteral("setAccessToken"));
        accessTokens.append(t(accessToken));
    }
    void setAttendanceId(const char *attendanceId) override
    {
        add(QStringLiteral("setAttendanceId"), {t(attendanceId)});
    }
    void setAttendanceAsked(bool asked) override
    {
        add(QStringLiteral("setAttendanceAsked"), {asked ? QStringLiteral("true") : QStringLiteral("false")});
    }
    void setHeldVotesFolder(const char *folder, const char *instructor) override
    {
        add(QStringLiteral("setHeldVotesFolder"), {t(folder), t(instructor)});
    }
    void replayHeldVotes(const char *, const char *, const char *, const char *, const char *instructor) override
    {
        add(QStringLiteral("replayHeldVotes"), {t(instructor)});
    }
    int heldVoteCount() override { return 0; }
    void classEnded(const char *classSession) override { add(QStringLiteral("classEnded"), {t(classSession)}); }
    void pollStart(const char *courseId, const char *meetingId, const char *activityId, const char *attendanceId,
                   const char *questionId, unsigned short questionType, const char *sessionId,
                   bool useRemoteEventsApi) override
    {
        add(QStringLiteral("pollStart"), {t(courseId), t(meetingId), t(activityId), t(attendanceId), t(questionId),
                                          QString::number(questionType), t(sessionId), b(useRemoteEventsApi)});
    }
    void pollStop() override { add(QStringLiteral("pollStop")); }
    void quizStart(int quizType, const char *courseId, const char *meetingId, const char *activityId,
                   const char *attendanceId, unsigned short questionType, unsigned short numberOfQuestions,
                   const char *sessionId, QMap<int, QString> *quizQuestionMap, bool useRemoteEventsApi) override
    {
        QStringList map;
        if (quizQuestionMap) {
            for (auto it = quizQuestionMap->cbegin(); it != quizQuestionMap->cend(); ++it)
                map << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
        }
        add(QStringLiteral("quizStart"),
            {QString::number(quizType), t(courseId), t(meetingId), t(activityId), t(attendanceId),
             QString::number(questionType), QString::number(numberOfQuestions), t(sessionId),
             map.join(QLatin1Char(';')), b(useRemoteEventsApi)});
    }
    void quizStop() override { add(QStringLiteral("quizStop")); }
    void setFrequency(const char *freq) override { add(QStringLiteral("setFrequency"), {t(freq)}); }
    void getFrequency(char *buffer, size_t size) override { clear(buffer, size); }
    void checkFrequency(const char *freq) override { add(QStringLiteral("checkFrequency"), {t(freq)}); }
    void setDisplay(const char *line1, const char *line2) override
    {
        add(QStringLiteral("setDisplay"), {t(line1), t(line2)});
    }
    void getDisplay(char *buffer, size_t size) override { clear(buffer, size); }
    void setWelcomeMessage(const char *text) override { add(QStringLiteral("setWelcomeMessage"), {t(text)}); }
    void setDisplayMode(int mode) override { add(QStringLiteral("setDisplayMode"), {QString::number(mode)}); }
    void pollingUpdateDisplayMultipleChoice(int count, const char *time, short a, short bCount, short c, short d,
                                            short e) override
    {
        add(QStringLiteral("displayMultipleChoice"),
            {QString::number(count), t(time), QString::number(a), QString::number(bCount), QString::number(c),
             QString::number(d), QString::number(e)});
    }
    void pollingUpdateDisplayShortAnswer(int count, const char *time, const char *answer, short votes) override
    {
        add(QStringLiteral("displayShortAnswer"), {QString::number(count), t(time), t(answer), QString::number(votes)});
    }
    void pollingUpdateDisplayNumeric(int count, const char *time, const char *answer, short votes) override
    {
        add(QStringLiteral("displayNumeric"), {QString::number(count), t(time), t(answer), QString::number(votes)});
    }
    void pollingUpdateDisplayTarget(int count, const char *time) override
    {
        add(QStringLiteral("displayTarget"), {QString::number(count), t(time)});
    }
    void pollingUpdateDisplayStem(int count, const char *time) override
    {
        add(QStringLiteral("displayStem"), {QString::number(count), t(time)});
    }
    void quizzingUpdateDisplay(int quizType, int count, const char *time) override
    {
        add(QStringLiteral("quizzingUpdateDisplay"), {QString::number(quizType), QString::number(count), t(time)});
    }

    // The recorded lines whose name is `name`.
    QStringList callsTo(const QString &name) const
    {
        QStringList found;
        for (const QString &call : calls) {
            if (call.startsWith(name + QLatin1Char('(')))
                found << call;
        }
        return found;
    }

private:
    static QString t(const char *text) { return text ? QString::fromUtf8(text) : QStringLiteral("<null>"); }
    static QString b(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
    static void clear(char *buffer, size_t size)
    {
        if (buffer && size)
            std::memset(buffer, 0, size);
    }
    void add(const QString &name, const QStringList &args = {})
    {
        calls << name + QLatin1Char('(') + args.join(QLatin1Char(',')) + QLatin1Char(')');
    }
};
