/*
 * Calls the roster window's check-in handler from a real second thread while the test's own thread
 * plays the GUI thread, and checks that students and count figures come out right whichever
 * arrives first, roster or check-in. Roster information goes in through deliverRosterInfo,
 * check-ins through listenerDelivers or a thread the test starts itself. Results are read from the
 * student list, the model or the counts signal. Anything handed to the GUI thread is seen only
 * after its events run, so the tests wait for it or flush posted events before they look.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QSignalSpy>
#include <QStandardItemModel>

#include <thread>

#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "ui/roster/RosterRig.h"

namespace {
class RosterListener : public ::testing::Test
{
protected:
    // The attendance queue's listener thread delivering one event.
    void listenerDelivers(const QJsonDocument &event)
    {
        std::thread listener([&] { window.processAttendanceSessionCheckedIn(event); });
        // The handler has returned once this does, but work it queued for the GUI thread may still
        // be pending.
        listener.join();
    }

    // Declared before the window, so it is built first and destroyed last.
    RosterRig rig;
    clsRosterWindow window{nullptr};
};
} // namespace

TEST_F(RosterListener, CheckInBeforeTheRosterWaitsThenIsCountedAndReplayed)
{
    window.setRosterWaitInterval(2);
    QSignalSpy counts(&window, &clsRosterWindow::on_attendanceCountsReceived);
    {
        LogCapture log;
        listenerDelivers(rosterCheckInEvent({rosterAttendee("u-1", "Ann", "Jones", "present", 5000)}));
        EXPECT_TRUE(log.anyContains(QStringLiteral("waitCycle= -1")));
    }
    // Counted against empty indexes, reported on the GUI thread.
    ASSERT_TRUE(!counts.isEmpty() || counts.wait(10000));
    EXPECT_EQ(counts.takeFirst(), (QList<QVariant>{1, 0, false, false}));

    deliverRosterInfo(window, rosterInfo({rosterAttendee("u-1", "Ann", "Jones", "-")}, 0, 1));
    ASSERT_TRUE(window.updateStudentsList());
    ASSERT_EQ(window.students().size(), 1);
    // The roster lists u-1 as "-", yet the earlier check-in wins: present, at 5000.
    EXPECT_EQ(window.students()[0].m_attendanceStatus, QStringLiteral("present"));
    EXPECT_EQ(window.students()[0].m_checkInDate, 5000);
}

TEST_F(RosterListener, CheckInAfterTheRosterRebuildsTheVisibleTable)
{
    deliverRosterInfo(window, rosterInfo({rosterAttendee("u-1", "Ann", "Jones", "checked in")}, 1, 1));
    ASSERT_TRUE(waitUntil([&] { return window.isTableDirty(); }));
    window.handleShowHide(true);
    ASSERT_EQ(window.model()->rowCount(), 1);

    QSignalSpy counts(&window, &clsRosterWindow::on_attendanceCountsReceived);
    listenerDelivers(rosterCheckInEvent({rosterAttendee("u-2", "Bo", "Ray", "present")}));
    ASSERT_TRUE(waitUntil([&] { return window.model()->rowCount() == 2; }));
    EXPECT_FALSE(window.isTableDirty());
    ASSERT_EQ(counts.size(), 1);
    // One attendee from the information plus u-2 makes 2; u-2 was not on the roster, so the absent
    // figure stays 1.
    EXPECT_EQ(counts[0], (QList<QVariant>{2, 1, false, false}));
}

TEST_F(RosterListener, WorkerAndListenerRaceWithoutLosingCheckIns)
{
    window.setRosterWaitInterval(1);
    window.handleShowHide(true);
    std::thread listener([&] {
        for (int i = 0; i < 20; ++i)
            window.processAttendanceSessionCheckedIn(rosterCheckInEvent(
                {rosterAttendee(QStringLiteral("x-%1").arg(i), "S", QString::number(i), "present")}));
    });
    deliverRosterInfo(window, rosterInfo({rosterAttendee("u-1", "Ann", "Jones", "checked in")}));
    listener.join();
    ASSERT_TRUE(waitUntil([&] {
        // Showing again on each pass picks up changes made since the last rebuild; 1 listed
        // student plus 20 check-ins gives 21 rows.
        window.handleShowHide(true);
        return window.model()->rowCount() == 21;
    }));
    EXPECT_EQ(window.unlistedStudents().size(), 20);
}

// A check-in the listener counted before the information came: the figures
// it hands over reach the toolbar after the information's own, and must not
// put back the count from before it.
TEST_F(RosterListener, FiguresHandedOverBeforeTheInformationDoNotOutlastIt)
{
    window.setRosterWaitInterval(1);
    // As the connection's context object it makes emissions from the listener thread queued, not
    // direct.
    QObject toolbar; // on the GUI thread, as the toolbar is
    QList<int> shown;
    QObject::connect(&window, &clsRosterWindow::on_attendanceCountsReceived, &toolbar,
                     [&shown](int attendees, int absent, bool, bool) {
                         shown = {attendees, absent};
                     });
    listenerDelivers(rosterCheckInEvent({rosterAttendee("u-1", "Ann", "Jones", "present")}));
    deliverRosterInfo(window, rosterInfo({rosterAttendee("u-1", "Ann", "Jones", "checked in"),
                                          rosterAttendee("u-2", "Bo", "Ray", "-")},
                                         1, 1));
    QCoreApplication::sendPostedEvents(); // what the listener handed over
    EXPECT_EQ(shown, (QList<int>{1, 1}));
}
