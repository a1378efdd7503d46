#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardItemModel>

#include "ui/roster/RosterRig.h"

namespace {
const QString kValidClicker = QStringLiteral("0A0B0C0D");

QJsonObject rosterClickerParticipant(const QString &userId)
{
    QJsonObject o = rosterAttendee(userId, kValidClicker, "", "-");
    o.insert("nonRegisteredClickerId", kValidClicker);
    return o;
}

class RosterData : public ::testing::Test
{
protected:
    RosterRig rig;
    clsRosterWindow window{nullptr};
};
} // namespace

TEST_F(RosterData, InformationSplitsStudentsFromClickerOnlyAttendees)
{
    QJsonObject nameless = rosterAttendee("u-5", "", "", "-");
    nameless.insert("nonRegisteredClickerId", "1A2B3C");
    QSignalSpy counts(&window, &clsRosterWindow::on_attendanceCountsReceived);
    deliverRosterInfo(
        window,
        rosterInfo({rosterAttendee("u-1", "Ann", "Jones", "checked in"), rosterAttendee("u-2", "Bob", "Smith", "-"),
                    rosterAttendee("u-3", "Cy", "Young", "not attending"), rosterClickerParticipant("u-4"), nameless},
                   2, 3));
    ASSERT_TRUE(window.updateStudentsList());

    ASSERT_EQ(window.students().size(), 3);
    EXPECT_EQ(window.studentIndex(), (QMap<QString, int>{{"u-1", 0}, {"u-2", 1}, {"u-3", 2}}));
    const QList<LMSEntry> clickers = window.nonRegisteredClickers();
    ASSERT_EQ(clickers.size(), 2);
    EXPECT_TRUE(clickers[0].m_firstName.isEmpty());
    EXPECT_EQ(clickers[0].m_lastName, kValidClicker);
    EXPECT_EQ(clickers[1].m_lastName, QStringLiteral("1A2B3C"));
    EXPECT_EQ(window.nonRegisteredClickerIndex(), (QMap<QString, int>{{"u-4", 0}, {"u-5", 1}}));
    EXPECT_EQ(window.students()[1].m_initialAttendanceStatus, QStringLiteral("-"));
    EXPECT_FALSE(window.students()[1].m_updatedByCheckIn);

    ASSERT_EQ(counts.size(), 1);
    // No "geoLocationSuspended" key: not set, not suspended.
    EXPECT_EQ(counts[0], (QList<QVariant>{2, 3, false, false}));
}

TEST_F(RosterData, GeolocationKeyIsReportedWithTheCounters)
{
    QSignalSpy counts(&window, &clsRosterWindow::on_attendanceCountsReceived);
    QJsonObject info = rosterInfo({}, 4, 1).object();
    info.insert("geoLocationSuspended", true);
    deliverRosterInfo(window, QJsonDocument(info));
    ASSERT_EQ(counts.size(), 1);
    EXPECT_EQ(counts[0], (QList<QVariant>{4, 1, true, true}));
}

TEST_F(RosterData, EmptyParticipantsKeepThePreviousListsButMarkTheRosterLoaded)
{
    deliverRosterInfo(window, rosterInfo({rosterAttendee("u-1", "Ann", "Jones", "-")}));
    ASSERT_TRUE(window.updateStudentsList());
    deliverRosterInfo(window, rosterInfo({}));
    EXPECT_TRUE(window.updateStudentsList());
    EXPECT_EQ(window.students().size(), 1);
}

TEST_F(RosterData, UserIdFallsBackToClickerIdThenRemoteIdentifier)
{
    struct Case
    {
        QJsonObject object;
        QString userId;
    };
    const Case cases[] = {
        {QJsonObject{{"userId", "u-1"}, {"nonRegisteredClickerId", "c-1"}}, "u-1"},
        {QJsonObject{{"userId", QJsonValue::Null}, {"nonRegisteredClickerId", "c-1"}}, "c-1"},
        {QJsonObject{{"nonRegisteredClickerId", QJsonValue::Null}, {"remoteIdentifier", "r-1"}}, "r-1"},
        {QJsonObject{{"remoteIdentifier", "r-1"}}, "r-1"},
        {QJsonObject{{"userId", 42}}, ""},
        {QJsonObject{}, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(clsRosterWindow::getUserIdFromJsonObject(c.object), c.userId)
            << QJsonDocument(c.object).toJson().toStdString();
}

TEST_F(RosterData, AccessStatesMapOnlyWithTheAccessFlag)
{
    struct Case
    {
        bool flag;
        const char *server;
        QString ui;
    };
    const Case cases[] = {
        {false, "active", ""},
        {true, "active", "Active"},
        {true, " EXPIRING_SOON ", "Expiring Soon"},
        {true, "expiring_soon", "Expiring Soon"},
        {true, "expired", "Expired"},
        {true, "upgrade_required", "Upgrade Required"},
        {true, "trial", ""},
        {true, "", ""},
    };
    for (const Case &c : cases) {
        rig.mainWindow.accessFlag = c.flag;
        EXPECT_EQ(clsRosterWindow::attendeeAccessStatusMappingForUI(QString::fromLatin1(c.server)), c.ui)
            << c.flag << " " << c.server;
    }
}

TEST_F(RosterData, CheckInsCountAgainstTheRoster)
{
    struct Step
    {
        QString userId;
        QString status;
        bool lateFlag;
        int checkedIn;
        int notCheckedIn;
    };
    const Step steps[] = {
        {"u-1", "present", false, 6, 9}, // roster student present
        {"u-1", "PRESENT", false, 7, 8}, // repeated (status case ignored)
        {"u-1", "absent", false, 7, 8},  // roster student absent: no change
        {"u-9", "absent", false, 7, 9},  // unknown user: not checked in
        {"u-9", "late", false, 7, 10},   // late without the flag
        {"u-9", "late", true, 8, 10},    // late with the flag counts
        {"u-1", "late", true, 9, 9},     // roster student late with the flag
    };
    deliverRosterInfo(window, rosterInfo({rosterAttendee("u-1", "Ann", "Jones", "-")}, 5, 10));
    ASSERT_TRUE(window.updateStudentsList());
    QSignalSpy counts(&window, &clsRosterWindow::on_attendanceCountsReceived);
    for (const Step &s : steps) {
        rig.mainWindow.lateFlag = s.lateFlag;
        deliverRosterCheckIn(window, rosterCheckInEvent({rosterAttendee(s.userId, "", "", s.status)}));
        ASSERT_FALSE(counts.isEmpty());
        EXPECT_EQ(counts.takeLast(), (QList<QVariant>{s.checkedIn, s.notCheckedIn, false, false}))
            << qPrintable(s.userId) << " " << qPrintable(s.status);
    }
}

// A student checks in while the roster the information brought is still
// being loaded: the check-in is counted against that roster, not as a
// student it does not list.
TEST_F(RosterData, ACheckInBeforeTheRosterLoadsCountsAgainstIt)
{
    QSignalSpy counts(&window, &clsRosterWindow::on_attendanceCountsReceived);
    deliverRosterInfo(
        window,
        rosterInfo({rosterAttendee("u-1", "Ann", "Jones", "-"), rosterAttendee("u-2", "Bo", "Ray", "-")}, 0, 2));
    // As the attendance events' queue hands it to the window's thread.
    window.processAttendanceSessionCheckedIn(rosterCheckInEvent({rosterAttendee("u-1", "Ann", "Jones", "present")}));
    ASSERT_EQ(counts.size(), 2);
    EXPECT_EQ(counts.last(), (QList<QVariant>{1, 1, false, false}));
}

TEST_F(RosterData, ReplayKeepsTheLatestCheckInAndTheInitialStatus)
{
    deliverRosterInfo(window, rosterInfo({rosterAttendee("u-1", "Ann", "Jones", "-"), rosterClickerParticipant("c")}));
    deliverRosterCheckIn(window, rosterCheckInEvent({rosterAttendee("u-1", "Ann", "Jones", "present", 1000.9)}));
    deliverRosterCheckIn(window, rosterCheckInEvent({rosterAttendee("u-1", "Ann", "Jones", "absent", 2000.7),
                                                     rosterAttendee("u-7", "Zed", "", "present", 3000),
                                                     rosterAttendee("u-8", kValidClicker, "", "present")}));
    ASSERT_TRUE(window.updateStudentsList());
    ASSERT_TRUE(window.updateStudentsList()); // a second replay changes nothing

    const QList<LMSEntry> students = window.students();
    ASSERT_EQ(students.size(), 1);
    EXPECT_EQ(students[0].m_attendanceStatus, QStringLiteral("absent"));
    EXPECT_EQ(students[0].m_checkInDate, 2000);
    EXPECT_EQ(students[0].m_initialAttendanceStatus, QStringLiteral("-"));
    EXPECT_TRUE(students[0].m_updatedByCheckIn);

    const QList<LMSEntry> unlisted = window.unlistedStudents();
    ASSERT_EQ(unlisted.size(), 1);
    EXPECT_EQ(unlisted[0].m_firstName, QStringLiteral("Zed"));
    EXPECT_TRUE(unlisted[0].m_initialAttendanceStatus.isEmpty());
    const QList<LMSEntry> unlistedClickers = window.unlistedClickers();
    ASSERT_EQ(unlistedClickers.size(), 1);
    EXPECT_EQ(unlistedClickers[0].m_nickname, QStringLiteral("u-8"));
    EXPECT_EQ(unlistedClickers[0].m_firstName, kValidClicker); // names unchanged
}

TEST_F(RosterData, AccessStateIsKeptFromTheListWhenACheckInCarriesNone)
{
    rig.mainWindow.accessFlag = true;
    QJsonObject ann = rosterAttendee("u-1", "Ann", "Jones", "-");
    ann.insert("attendeeAccess", "expired");
    deliverRosterInfo(window, rosterInfo({ann}));
    ASSERT_TRUE(window.updateStudentsList());
    deliverRosterCheckIn(window, rosterCheckInEvent({rosterAttendee("u-1", "Ann", "Jones", "present")}));
    ASSERT_TRUE(window.updateStudentsList());
    EXPECT_EQ(window.students()[0].m_attendeeAccess, QStringLiteral("Expired"));
}

TEST_F(RosterData, ALaterInformationListsAFormerlyUnlistedStudentTwice)
{
    deliverRosterInfo(window, rosterInfo({rosterAttendee("u-1", "Ann", "Jones", "-")}));
    deliverRosterCheckIn(window, rosterCheckInEvent({rosterAttendee("u-2", "Bo", "Ray", "present")}));
    ASSERT_TRUE(window.updateStudentsList());
    deliverRosterInfo(window, rosterInfo({rosterAttendee("u-1", "Ann", "Jones", "-"),
                                          rosterAttendee("u-2", "Bo", "Ray", "checked in")}));
    ASSERT_TRUE(window.updateStudentsList());
    ASSERT_EQ(window.students().size(), 2);
    EXPECT_EQ(window.students()[1].m_attendanceStatus, QStringLiteral("present"));
    EXPECT_EQ(window.students()[1].m_initialAttendanceStatus, QStringLiteral("checked in"));
    EXPECT_EQ(window.unlistedStudents().size(), 1);
}

TEST_F(RosterData, ResetsEmptyEverything)
{
    deliverRosterInfo(window, rosterInfo({rosterAttendee("u-1", "Ann", "Jones", "checked in")}, 1, 0));
    deliverRosterCheckIn(window, rosterCheckInEvent({rosterAttendee("u-2", "Bo", "Ray", "present")}));
    ASSERT_TRUE(window.loadRosterTableData(false));
    ASSERT_EQ(window.model()->rowCount(), 2);
    QSignalSpy counts(&window, &clsRosterWindow::on_attendanceCountsReceived);

    window.clearAll(); // hidden window: the table empties at once
    EXPECT_TRUE(window.students().isEmpty());
    EXPECT_TRUE(window.unlistedStudents().isEmpty());
    EXPECT_EQ(window.checkedInCount(), 0);
    EXPECT_EQ(window.notCheckedInCount(), 0);
    EXPECT_FALSE(window.updateStudentsList()); // the kept check-ins went too
    EXPECT_TRUE(window.unlistedStudents().isEmpty());
    EXPECT_EQ(window.model()->rowCount(), 0);
    EXPECT_EQ(window.model()->columnCount(), 3);
    EXPECT_TRUE(counts.isEmpty());
}

TEST_F(RosterData, CheckInDateDropsItsFractionAndRejectsImpossibleValues)
{
    const std::pair<QJsonValue, qint64> cases[] = {
        {QJsonValue(1700000000123.9), 1700000000123},
        {QJsonValue(1e300), 0},
        {QJsonValue(-1e300), 0},
        {QJsonValue("12"), 0},
        {QJsonValue(), 0},
    };
    for (const auto &[value, ms] : cases) {
        QJsonObject p = rosterAttendee("u-1", "Ann", "Jones", "checked in");
        if (!value.isNull())
            p.insert("checkInDate", value);
        deliverRosterInfo(window, rosterInfo({p}));
        ASSERT_TRUE(window.updateStudentsList());
        EXPECT_EQ(window.students()[0].m_checkInDate, ms) << QJsonDocument(p).toJson().toStdString();
    }
}
