#include "ui/roster/LMSEntry.h"

LMSEntry::LMSEntry(QObject *parent)
    : QObject(parent)
{
}

LMSEntry::LMSEntry(const LMSEntry &other)
    : QObject(nullptr)
{
    *this = other;
}

LMSEntry &LMSEntry::operator=(const LMSEntry &other)
{
    if (this == &other)
        return *this;
    m_firstName = other.m_firstName;
    m_lastName = other.m_lastName;
    m_nickname = other.m_nickname;
    m_clickerId = other.m_clickerId;
    m_checkInDate = other.m_checkInDate;
    m_attendeeAccess = other.m_attendeeAccess;
    m_attendanceStatus = other.m_attendanceStatus;
    m_initialAttendanceStatus = other.m_initialAttendanceStatus;
    m_updatedByCheckIn = other.m_updatedByCheckIn;
    return *this;
}

// QString's operator< is the ordinal UTF-16 code-unit comparison.
bool LMSEntry::sortByName(const LMSEntry &a, const LMSEntry &b)
{
    return a.m_firstName < b.m_firstName;
}

bool LMSEntry::sortBySurname(const LMSEntry &a, const LMSEntry &b)
{
    return a.m_lastName < b.m_lastName;
}

bool LMSEntry::sortInAlphabeticalBySurname(const LMSEntry &a, const LMSEntry &b)
{
    return a.m_lastName.toUpper() < b.m_lastName.toUpper();
}

bool LMSEntry::sortByNickname(const LMSEntry &a, const LMSEntry &b)
{
    return a.m_nickname < b.m_nickname;
}

bool LMSEntry::sortCaseInsensitiveBySurnameThenByFirstname(const LMSEntry &a, const LMSEntry &b)
{
    const QString lastA = a.m_lastName.toLower();
    const QString lastB = b.m_lastName.toLower();
    if (lastA == lastB)
        return a.m_firstName.toLower() < b.m_firstName.toLower();
    return lastA < lastB;
}
