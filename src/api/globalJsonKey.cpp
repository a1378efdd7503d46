#include "api/globalJsonKey.h"

const QString globalJsonKey::JSON_KEY_PARTICIPANT_ID = QStringLiteral("participantId");
const QString globalJsonKey::JSON_KEY_ENROLLMENT_ID = QStringLiteral("enrollmentId");
const QString globalJsonKey::JSON_KEY_USERID = QStringLiteral("userid");
const QString globalJsonKey::JSON_KEY_MEETING_ID = QStringLiteral("meetingId");
const QString globalJsonKey::JSON_KEY_SUBMISSION_PAUSE_PERIOD_MILLIS = QStringLiteral("submissionPausePeriodMillis");
const QString globalJsonKey::JSON_KEY_DISPLAY_HOLD_PERIOD_MILLIS = QStringLiteral("displayHoldPeriodMillis");
const QString globalJsonKey::JSON_KEY_CODE = QStringLiteral("code");
const QString globalJsonKey::JSON_KEY_URL = QStringLiteral("url");
const QString globalJsonKey::JSON_KEY_REACTIONS_EMOJIS = QStringLiteral("reactionsEmojis");
const QString globalJsonKey::JSON_KEY_IS_REACTIONS_ACTIVE = QStringLiteral("isReactionsActive");

globalJsonKey::globalJsonKey(QObject *parent)
    : QObject(parent)
{
}
