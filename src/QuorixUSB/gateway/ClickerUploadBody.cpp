/*
 * Turns event fragments or JSON event objects, together with a Context of ids, into the body of an
 * upload. The text body is joined by hand, so its head values pass through textBodyValue for
 * escaping, while the JSON body is left to Qt's own types. The other functions format single
 * values such as remote ids, times and byte dumps. Nothing here keeps state between calls.
 */
#include "QuorixUSB/gateway/ClickerUploadBody.h"

#include "config/clsDeploymentSettings.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonValue>

// A Context that is not given a token calls this through its member initializer, so the setting is
// asked for again with each such Context.
QByteArray ClickerUploadBody::uploadToken()
{
    return clsDeploymentSettings::value(clsDeploymentSettings::KEY_CLICKER_UPLOAD_TOKEN).toLatin1();
}

const QString ClickerUploadBody::KEY_COURSE_ID = QStringLiteral("courseId");
const QString ClickerUploadBody::KEY_MEETING_ID = QStringLiteral("meetingId");
const QString ClickerUploadBody::KEY_ACTIVITY_ID = QStringLiteral("activityId");
const QString ClickerUploadBody::KEY_ATTENDANCE_ID = QStringLiteral("attendanceId");
const QString ClickerUploadBody::KEY_QUESTION_ID = QStringLiteral("questionId");
const QString ClickerUploadBody::KEY_REMOTE_EVENTS = QStringLiteral("remoteEvents");
const QString ClickerUploadBody::KEY_REMOTE_EVENT_TYPE = QStringLiteral("remoteEventType");
const QString ClickerUploadBody::KEY_REMOTE_EVENT_NUMBER = QStringLiteral("remoteEventNumber");
const QString ClickerUploadBody::KEY_EVENT_TIME = QStringLiteral("eventTime");
const QString ClickerUploadBody::KEY_REMOTE_IDENTIFIER = QStringLiteral("remoteIdentifier");
const QString ClickerUploadBody::KEY_VALUE = QStringLiteral("value");
const QString ClickerUploadBody::LOGIN_EVENT = QStringLiteral("LOGIN_EVENT");
const QString ClickerUploadBody::BUTTON_INPUT_EVENT = QStringLiteral("BUTTON_INPUT_EVENT");
const QString ClickerUploadBody::TEXT_INPUT_EVENT = QStringLiteral("TEXT_INPUT_EVENT");
const QString ClickerUploadBody::OTHER_EVENT = QStringLiteral("OTHER_EVENT");

QString gatewayDecimalText(long long value)
{
    return QString::number(value);
}

namespace {

// `"name": "value"`, one member of the text body's head.
QString clickerTextBodyMember(const char *name, const QString &value)
{
    // Only the value is escaped, so name must be a plain literal without quotes or backslashes.
    return QStringLiteral("\"%1\": \"%2\"").arg(QLatin1String(name), ClickerUploadBody::textBodyValue(value));
}

} // namespace

// Numbers are sent as quoted text too, so a sessionType of 2 becomes "sessionType": "2". Two
// fragments a and b end as [{a},{b}], and no fragments give an empty array.
QString ClickerUploadBody::textBodyFor(const Context &context, const QStringList &fragments)
{
    QStringList members;
    members << clickerTextBodyMember("sessionId", QString::fromUtf8(context.sessionId))
            << clickerTextBodyMember("sessionOther", QString::fromUtf8(context.sessionOther))
            << clickerTextBodyMember("sessionType", gatewayDecimalText(context.sessionType))
            << clickerTextBodyMember("authToken", QString::fromUtf8(context.uploadToken));
    if (!context.questionId.isEmpty()) {
        members << clickerTextBodyMember("questionId", QString::fromUtf8(context.questionId))
                << clickerTextBodyMember("questionTypeId", gatewayDecimalText(context.questionType));
    }
    QString events = QStringLiteral("\"gatewayEvents\": [");
    for (qsizetype i = 0; i < fragments.size(); ++i) {
        if (i > 0)
            events += QLatin1Char(',');
        // Fragments are inserted as they are, so each must already hold valid, escaped JSON
        // members.
        events += QLatin1Char('{') + fragments.at(i) + QLatin1Char('}');
    }
    events += QLatin1Char(']');
    members << events;
    return QLatin1Char('{') + members.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// Empty ids are still written, as empty strings, unlike questionId in the text body.
QJsonObject ClickerUploadBody::jsonBodyFor(const Context &context, const QJsonArray &remoteEvents)
{
    QJsonObject body;
    body.insert(KEY_COURSE_ID, QString::fromUtf8(context.courseId));
    body.insert(KEY_MEETING_ID, QString::fromUtf8(context.meetingId));
    body.insert(KEY_ACTIVITY_ID, QString::fromUtf8(context.activityId));
    body.insert(KEY_ATTENDANCE_ID, QString::fromUtf8(context.attendanceId));
    body.insert(KEY_REMOTE_EVENTS, remoteEvents);
    return body;
}

QString ClickerUploadBody::remoteIdentifierText(uint32_t remoteId)
{
    // The remote id 0x12345678 gives 78563412.
    return QString::asprintf("%02X%02X%02X%02X", unsigned(remoteId & 0xFFu), unsigned((remoteId >> 8) & 0xFFu),
                             unsigned((remoteId >> 16) & 0xFFu), unsigned((remoteId >> 24) & 0xFFu));
}

QString ClickerUploadBody::errorDataDump(const uint8_t *data, uint32_t length)
{
    if (length == 0 || !data)
        return QStringLiteral("<none>");
    QString dump = QStringLiteral("    ");
    for (uint32_t i = 0; i < length; ++i) {
        // Index 15 ends the first line, and the last byte ends its line wherever it falls: 17
        // bytes give a line of 16 and a line of one. The leading blanks stand on the first line
        // only.
        const bool endOfLine = (i % 16) == 15 || i + 1 == length;
        dump += QString::asprintf("%02X", unsigned(data[i])) + QLatin1Char(endOfLine ? '\n' : ' ');
    }
    return dump;
}

QString ClickerUploadBody::eventTimeText(int64_t msSinceEpoch)
{
    // Zero gives 1970-01-01T00:00:00.000Z.
    return QDateTime::fromMSecsSinceEpoch(msSinceEpoch, Qt::UTC).toString(Qt::ISODateWithMs);
}

// A QJsonDocument takes an array or an object at its top, hence the one-element array. For a"b the
// compact form is ["a\"b"], 8 bytes, and cutting two at each end leaves a\"b.
QString ClickerUploadBody::textBodyValue(const QString &text)
{
    // The JSON writer's own string form, without its surrounding quotes.
    const QByteArray quoted = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // quoted is ["..."]
    return QString::fromUtf8(quoted.mid(2, quoted.size() - 4));
}
