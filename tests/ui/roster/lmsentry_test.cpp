#include <gtest/gtest.h>

#include <QList>
#include <QObject>
#include <QStandardItem>

#include <algorithm>

#include "ui/roster/LMSEntry.h"
#include "ui/roster/TableWidgetItem.h"

namespace {
LMSEntry lmsEntry(const QString &first, const QString &last, const QString &nick = QString())
{
    LMSEntry e;
    e.m_firstName = first;
    e.m_lastName = last;
    e.m_nickname = nick;
    return e;
}

using LmsComparator = bool (*)(const LMSEntry &, const LMSEntry &);

struct LmsOrderCase
{
    const char *name;
    LmsComparator less;
    LMSEntry a;
    LMSEntry b;
    bool aBeforeB;
    bool bBeforeA;
};
} // namespace

TEST(LMSEntryOrder, ComparatorsOrderByTheirKeyWithTheirCaseHandling)
{
    const LmsOrderCase cases[] = {
        {"case-insensitive surname ties broken by first name", LMSEntry::sortCaseInsensitiveBySurnameThenByFirstname,
         lmsEntry("alice", "Smith"), lmsEntry("Bob", "smith"), true, false},
        {"names differing only in case are unordered", LMSEntry::sortCaseInsensitiveBySurnameThenByFirstname,
         lmsEntry("Ann", "JONES"), lmsEntry("ann", "jones"), false, false},
        {"surname decides before first name", LMSEntry::sortCaseInsensitiveBySurnameThenByFirstname,
         lmsEntry("Zed", "adams"), lmsEntry("Amy", "Baker"), true, false},
        {"empty surname first", LMSEntry::sortCaseInsensitiveBySurnameThenByFirstname, lmsEntry("Zed", ""),
         lmsEntry("Amy", "a"), true, false},
        {"empty first name only between equal surnames", LMSEntry::sortCaseInsensitiveBySurnameThenByFirstname,
         lmsEntry("", "Lee"), lmsEntry("Al", "lee"), true, false},
        {"sortByName: capitals before small letters", LMSEntry::sortByName, lmsEntry("Zoe", ""), lmsEntry("adam", ""),
         true, false},
        {"sortBySurname: code units as they stand", LMSEntry::sortBySurname, lmsEntry("", "Zeta"),
         lmsEntry("", "alpha"), true, false},
        {"sortBySurname: prefix first", LMSEntry::sortBySurname, lmsEntry("", "Lee"), lmsEntry("", "Leeds"), true,
         false},
        {"upper-cased surname: space before letters", LMSEntry::sortInAlphabeticalBySurname, lmsEntry("", "de Vries"),
         lmsEntry("", "Dean"), true, false},
        {"upper-cased surname: case ignored", LMSEntry::sortInAlphabeticalBySurname, lmsEntry("", "adams"),
         lmsEntry("", "Baker"), true, false},
        {"sortByNickname", LMSEntry::sortByNickname, lmsEntry("", "", "u-10"), lmsEntry("", "", "u-9"), true, false},
    };
    for (const LmsOrderCase &c : cases) {
        EXPECT_EQ(c.less(c.a, c.b), c.aBeforeB) << c.name;
        EXPECT_EQ(c.less(c.b, c.a), c.bBeforeA) << c.name;
    }
}

TEST(LMSEntryOrder, StandardSortWithTheSystemComparator)
{
    QList<LMSEntry> list{lmsEntry("bob", "smith"), lmsEntry("Ann", "Jones"), lmsEntry("Smith", ""),
                         lmsEntry("alice", "Smith")};
    std::sort(list.begin(), list.end(), LMSEntry::sortCaseInsensitiveBySurnameThenByFirstname);
    QStringList order;
    for (const LMSEntry &e : list)
        order << e.m_lastName + "/" + e.m_firstName;
    EXPECT_EQ(order, (QStringList{"/Smith", "Jones/Ann", "Smith/alice", "smith/bob"}));
}

TEST(LMSEntryCopy, CopiesAllMembersAndNoParent)
{
    QObject owner;
    LMSEntry source(&owner);
    source.m_firstName = "Ann";
    source.m_lastName = "Jones";
    source.m_nickname = "u-1";
    source.m_clickerId = "0A0B0C0D";
    source.m_checkInDate = 1700000000123;
    source.m_attendeeAccess = "Active";
    source.m_attendanceStatus = "present";
    source.m_initialAttendanceStatus = "-";
    source.m_updatedByCheckIn = true;

    const auto expectSame = [&](const LMSEntry &copy) {
        EXPECT_EQ(copy.parent(), nullptr);
        EXPECT_EQ(copy.m_firstName, source.m_firstName);
        EXPECT_EQ(copy.m_lastName, source.m_lastName);
        EXPECT_EQ(copy.m_nickname, source.m_nickname);
        EXPECT_EQ(copy.m_clickerId, source.m_clickerId);
        EXPECT_EQ(copy.m_checkInDate, source.m_checkInDate);
        EXPECT_EQ(copy.m_attendeeAccess, source.m_attendeeAccess);
        EXPECT_EQ(copy.m_attendanceStatus, source.m_attendanceStatus);
        EXPECT_EQ(copy.m_initialAttendanceStatus, source.m_initialAttendanceStatus);
        EXPECT_EQ(copy.m_updatedByCheckIn, source.m_updatedByCheckIn);
        EXPECT_FALSE(LMSEntry::sortCaseInsensitiveBySurnameThenByFirstname(copy, source));
        EXPECT_FALSE(LMSEntry::sortCaseInsensitiveBySurnameThenByFirstname(source, copy));
    };
    const LMSEntry constructed(source);
    expectSame(constructed);
    LMSEntry assigned;
    assigned = source;
    expectSame(assigned);

    const LMSEntry fresh;
    EXPECT_TRUE(fresh.m_firstName.isEmpty());
    EXPECT_EQ(fresh.m_checkInDate, 0);
    EXPECT_FALSE(fresh.m_updatedByCheckIn);
}

TEST(TableWidgetItemOrder, SortsLikeAPlainStandardItem)
{
    const char *pairs[][2] = {{"10", "9"}, {"9", "10"}, {"a", "B"}, {"same", "same"}, {"", "x"}};
    for (const auto &p : pairs) {
        const TableWidgetItem a(QString::fromLatin1(p[0]));
        const TableWidgetItem b(QString::fromLatin1(p[1]));
        const QStandardItem plainA(QString::fromLatin1(p[0]));
        const QStandardItem plainB(QString::fromLatin1(p[1]));
        EXPECT_EQ(a < b, plainA < plainB) << p[0] << " " << p[1];
        EXPECT_EQ(b < a, plainB < plainA) << p[0] << " " << p[1];
    }
    const TableWidgetItem source(QStringLiteral("Jones"));
    const TableWidgetItem copy(source);
    EXPECT_EQ(copy.text(), QStringLiteral("Jones"));
    EXPECT_TRUE(TableWidgetItem().text().isEmpty());
}
