#pragma once

#include <QObject>
#include <QString>

// JSON member names that several cloud clients and live-event handlers read,
// kept in one place so no reader writes the literal. Values are exact and
// case-sensitive ("userid" is all lower case).
class globalJsonKey : public QObject
{
    Q_OBJECT

public:
    explicit globalJsonKey(QObject *parent = nullptr);

    // Participant-joined live events.
    static const QString JSON_KEY_PARTICIPANT_ID;
    static const QString JSON_KEY_ENROLLMENT_ID;
    // The user-profile reply.
    static const QString JSON_KEY_USERID;
    // Meeting-started and meeting-ended live events.
    static const QString JSON_KEY_MEETING_ID;
    // The reactions configuration reply and its emoji list entries.
    static const QString JSON_KEY_SUBMISSION_PAUSE_PERIOD_MILLIS;
    static const QString JSON_KEY_DISPLAY_HOLD_PERIOD_MILLIS;
    static const QString JSON_KEY_CODE;
    static const QString JSON_KEY_URL;
    static const QString JSON_KEY_REACTIONS_EMOJIS;
    // The reactions status reply.
    static const QString JSON_KEY_IS_REACTIONS_ACTIVE;
};
