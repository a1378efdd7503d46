#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>

// The two forms a batch of station events is uploaded in: the older text
// body for the clicker-session endpoint and the remote-events JSON body for
// the remote-service endpoint. The per-event conversions are VoteHandler's
// (toJSON, toRemoteEventJson); this holds what they share and the wrapping.
struct ClickerUploadBody
{
    // The token the clicker-session endpoint knows the gateway by, from the
    // deployment settings (empty when none is configured; the endpoint then
    // refuses the batch). Sent only in the text body, never logged.
    static QByteArray uploadToken();

    // Member names and remote-event kinds of the JSON body.
    static const QString KEY_COURSE_ID;
    static const QString KEY_MEETING_ID;
    static const QString KEY_ACTIVITY_ID;
    static const QString KEY_ATTENDANCE_ID;
    static const QString KEY_QUESTION_ID;
    static const QString KEY_REMOTE_EVENTS;
    static const QString KEY_REMOTE_EVENT_TYPE;
    static const QString KEY_REMOTE_EVENT_NUMBER;
    static const QString KEY_EVENT_TIME;
    static const QString KEY_REMOTE_IDENTIFIER;
    static const QString KEY_VALUE;
    static const QString LOGIN_EVENT;
    static const QString BUTTON_INPUT_EVENT;
    static const QString TEXT_INPUT_EVENT;
    static const QString OTHER_EVENT;

    // What a batch is labelled with, copied from the uploader's session
    // state in one go.
    struct Context
    {
        QByteArray sessionId;
        QByteArray sessionOther;
        int sessionType = 0;
        QByteArray courseId;
        QByteArray meetingId;
        QByteArray activityId;
        QByteArray attendanceId;
        QByteArray questionId;
        quint16 questionType = 0;
        QMap<int, QString> quizQuestionMap;
        QByteArray uploadToken = ClickerUploadBody::uploadToken();
    };

    QString textBody;
    QJsonObject jsonBody;

    // `fragments` are the events' text fragments without their braces.
    static QString textBodyFor(const Context &context, const QStringList &fragments);
    static QJsonObject jsonBodyFor(const Context &context, const QJsonArray &remoteEvents);

    // The four remote-id bytes, lowest first, as 8 upper-case hex digits.
    static QString remoteIdentifierText(uint32_t remoteId);
    // "<none>" for no data; else four blanks and the bytes as upper-case hex,
    // 16 to a line, each line ended by a line feed.
    static QString errorDataDump(const uint8_t *data, uint32_t length);
    // ISO 8601 in UTC with milliseconds and "Z".
    static QString eventTimeText(int64_t msSinceEpoch);
    // A text inserted into the text body: JSON string escaping, so that a
    // quote or control character in a vote cannot break the body.
    static QString textBodyValue(const QString &text);
};

// The gateway's decimal form of an integer in the text body.
QString gatewayDecimalText(long long value);
