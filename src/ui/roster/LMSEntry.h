#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

// One student row shared by the roster and participants windows. Held by
// value in lists, so it carries its own copy operations.
class LMSEntry : public QObject
{
    Q_OBJECT
public:
    explicit LMSEntry(QObject *parent = nullptr);
    LMSEntry(const LMSEntry &other);
    LMSEntry &operator=(const LMSEntry &other);

    static bool sortByName(const LMSEntry &a, const LMSEntry &b);
    static bool sortBySurname(const LMSEntry &a, const LMSEntry &b);
    static bool sortInAlphabeticalBySurname(const LMSEntry &a, const LMSEntry &b);
    static bool sortByNickname(const LMSEntry &a, const LMSEntry &b);
    static bool sortCaseInsensitiveBySurnameThenByFirstname(const LMSEntry &a, const LMSEntry &b);

    QString m_firstName;
    QString m_lastName;
    QString m_nickname; // holds the student's user id
    QString m_clickerId;
    qint64 m_checkInDate = 0; // ms since the epoch, 0 when unknown
    QString m_attendeeAccess;
    QString m_attendanceStatus;
    QString m_initialAttendanceStatus;
    bool m_updatedByCheckIn = false;
};
