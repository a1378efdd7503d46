#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardItemModel>

#include <vector>

#include "ui/roster/RosterRig.h"

namespace {
const QString kValidClicker = QStringLiteral("0A0B0C0D");

QJsonObject rosterClickerParticipant(const QString &userId)
{
    QJsonObject o = rosterAttendee(userId, kValidClicker, "", "-");
    o.insert("nonRegisteredClickerId", kValidClicker);
    return o;
}

// The two figures of a counters signal, as the toolbar's row shows them.
std::vector<int> shownCounts(const QList<QVariant> &signal)
{
    return {signal.value(0).toInt(), signal.value(1).toInt()};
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

// Each attendee counts once, in the latest status heard of them: a repeated
// check-in and a change between present and late leave the counters alone.
TEST_F(RosterData, CheckInsCountEachAttendeeOnceInTheirLatestStatus)
{
    struct Step
    {
        QJsonObject checkIn;
        bool lateFlag;
        int checkedIn;
        int notCheckedIn;
    };
    QJsonObject clicker{{"nonRegisteredClickerId", kValidClicker}, {"attendanceStatus", "present"}};
    const Step steps[] = {
        {rosterAttendee("u-1", "", "", "present"), false, 6, 9}, // roster student present
        {rosterAttendee("u-1", "", "", "PRESENT"), false, 6, 9}, // heard again (status case ignored)
        {rosterAttendee("u-1", "", "", "absent"), false, 5, 10}, // marked absent: no longer present
        {rosterAttendee("u-1", "", "", "absent"), false, 5, 10},
        {rosterAttendee("u-9", "", "", "absent"), false, 5, 11}, // unknown user: not checked in
        {rosterAttendee("u-9", "", "", "late"), false, 5, 11},   // late without the flag: still not
        {rosterAttendee("u-9", "", "", "late"), true, 6, 10},    // late with the flag is present
        {rosterAttendee("u-9", "", "", "present"), true, 6, 10}, // late to present: once
        {rosterAttendee("u-1", "", "", "late"), true, 7, 9},     // roster student late with the flag
        {rosterAttendee("u-1", "", "", "present"), true, 7, 9},
        {clicker, false, 8, 9}, // a clicker the roster does not list, by its clicker id
        {clicker, false, 8, 9},
    };
    deliverRosterInfo(window, rosterInfo({rosterAttendee("u-1", "Ann", "Jones", "-")}, 5, 10));
    ASSERT_TRUE(window.updateStudentsList());
    QSignalSpy counts(&window, &clsRosterWindow::on_attendanceCountsReceived);
    for (const Step &s : steps) {
        rig.mainWindow.lateFlag = s.lateFlag;
        deliverRosterCheckIn(window, rosterCheckInEvent({s.checkIn}));
        ASSERT_FALSE(counts.isEmpty());
        EXPECT_EQ(shownCounts(counts.takeLast()), (std::vector<int>{s.checkedIn, s.notCheckedIn}))
            << QJsonDocument(s.checkIn).toJson(QJsonDocument::Compact).toStdString() << " late " << s.lateFlag;
    }
}

// The information and a student's check-in in either order: a check-in the
// information already counts is not counted again, and one it does not yet
// hold is counted over it, as the roster shows the student.
TEST_F(RosterData, TheInformationAndACheckInCountTheStudentOnceInEitherOrder)
{
    // The information lists the attendee (present by its status or not) and
    // one student not checked in; then, or before it, the attendee's check-in.
    struct Case
    {
        const char *name;
        bool checkInFirst;
        QJsonObject listed;
        bool listedPresent;
        QJsonObject checkIn;
        bool lateFlag;
        int checkedIn;
        int notCheckedIn;
    };
    const QJsonObject ann = rosterAttendee("u-1", "Ann", "Jones", "checked in");
    const QJsonObject annPresent = rosterAttendee("u-1", "Ann", "Jones", "present");
    // Listed by its clicker id alone, as its check-ins name it.
    QJsonObject clicker = rosterAttendee(QString(), kValidClicker, "", "checked in");
    clicker.insert("nonRegisteredClickerId", kValidClicker);
    const QJsonObject clickerPresent{{"nonRegisteredClickerId", kValidClicker}, {"attendanceStatus", "present"}};
    const Case cases[] = {
        {"counted by the information, heard after it", false, ann, true, annPresent, false, 1, 1},
        {"late by the information with the flag, heard present after it", false,
         rosterAttendee("u-1", "Ann", "Jones", "late"), true, annPresent, true, 1, 1},
        {"a clicker counted by the information, heard after it", false, clicker, true, clickerPresent, false, 1, 1},
        {"heard before an information that counts it", true, ann, true, annPresent, false, 1, 1},
        {"heard before an information made without it", true, rosterAttendee("u-1", "Ann", "Jones", "-"), false,
         annPresent, false, 1, 1},
        {"marked absent before an information that counts it present", true, ann, true,
         rosterAttendee("u-1", "Ann", "Jones", "absent"), false, 0, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rig.mainWindow.lateFlag = c.lateFlag;
        clsRosterWindow w(nullptr);
        QSignalSpy counts(&w, &clsRosterWindow::on_attendanceCountsReceived);
        const QJsonDocument info = rosterInfo({c.listed, rosterAttendee("u-2", "Bo", "Ray", "-")},
                                              c.listedPresent ? 1 : 0, c.listedPresent ? 1 : 2);
        if (c.checkInFirst)
            deliverRosterCheckIn(w, rosterCheckInEvent({c.checkIn}));
        deliverRosterInfo(w, info);
        if (!c.checkInFirst)
            deliverRosterCheckIn(w, rosterCheckInEvent({c.checkIn}));
        ASSERT_EQ(counts.size(), 2);
        EXPECT_EQ(shownCounts(counts.last()), (std::vector<int>{c.checkedIn, c.notCheckedIn}));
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
