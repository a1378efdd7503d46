// Attendance in a class run from the real class toolbar against the loopback
// cloud: the course settings decide the requirement button, check-ins and
// joins pushed down the session socket are counted on the attendance row,
// Bluetooth advertising that fails as the class comes up abandons the start
// without locking the toolbar up, and an ended class's socket stays closed.

#include "ClassToolbarCloudStart.h"

#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/roster/clsAttendanceEmptyView.h"
#include "ui/roster/clsRosterTable.h"
#include "ui/roster/clsRosterWindow.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"

#include "support/LabelText.h"
#include "support/LogCapture.h"
#include "support/QtText.h"
#include "support/RecordingBlePeripheral.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudAttendance.h"
#include "support/testcloud/TestCloudSessionSocket.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using testcloud::TestCloudAttendance;
using testcloud::TestCloudCourse;
using testcloud::TestCloudFault;
using testcloud::TestCloudSessionSocket;

const QString kBluetoothButton = QStringLiteral("ATTENDANCEACT.bluetooth");
const QString kLocationButton = QStringLiteral("ATTENDANCEACT.location");

class AttendanceToolbar : public CloudClassToolbar
{
public:
    using CloudClassToolbar::CloudClassToolbar;

    using clsMainToolbarWindow::m_absentCountLabel;
    using clsMainToolbarWindow::m_actionButtons;
    using clsMainToolbarWindow::m_attendeesCountLabel;
    using clsMainToolbarWindow::m_courseSession;
    using clsMainToolbarWindow::m_rosterWindow;
    using clsMainToolbarWindow::m_svgButton;
};

// Ends the run when the GUI thread does not come back within the limit: a
// deadlocked test never returns to report its own failure.
class GuiWatchdog
{
public:
    GuiWatchdog(std::chrono::seconds limit, std::string what)
        : m_thread([this, limit, what = std::move(what)] {
            std::unique_lock lock(m_mutex);
            if (m_finished.wait_for(lock, limit, [this] { return m_done; }))
                return;
            std::fprintf(stderr, "FAILED: the GUI thread is stuck: %s\n", what.c_str());
            std::fflush(stderr);
            std::_Exit(EXIT_FAILURE);
        })
    {
    }
    ~GuiWatchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_finished.notify_all();
        m_thread.join();
    }
    GuiWatchdog(const GuiWatchdog &) = delete;
    GuiWatchdog &operator=(const GuiWatchdog &) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_done = false;
    std::thread m_thread;
};

class AttendanceCloud : public ClassToolbarCloudStart<AttendanceToolbar>
{
protected:
    void SetUp() override
    {
        attendance.install(rig.base.cloud.router(), rig.base.cloud.auth());
        ClassToolbarCloudStart::SetUp();
        if (HasFatalFailure())
            return;
        toolbar->handleUpdateButtonImageFeatureFlagChanged(true);
    }

    // The course's attendance settings, read at the class start.
    void setAttendance(const TestCloudCourse::Attendance &settings)
    {
        course.setCourseInformation(courseId(), TestCloudCourse::demoCourseInformation(settings));
    }

    // The next class opens with an attendance of these counts; its id.
    std::string openAttendance(int checkedIn, int notCheckedIn)
    {
        testcloud::TestCloudMeeting::Meeting next;
        next.meetingId = testcloud::TestCloudAuth::newUuid();
        next.openAttendances = {"att-1"};
        meetings.setNextMeeting(next);
        TestCloudAttendance::Attendance open;
        open.attendanceId = "att-1";
        open.meetingId = next.meetingId;
        open.checkedInCount = checkedIn;
        open.notCheckedInCount = notCheckedIn;
        attendance.addAttendance(open);
        return open.attendanceId;
    }

    // The class start as the main window runs it, with the course's
    // information fetched first.
    void startWithSettings()
    {
        QSignalSpy settings(rig.classInfo.get(), &clsVellClassInfo::on_receivedSettingsPriorClass);
        ASSERT_TRUE(rig.classInfo->handleRequestCourseConfigurations(rig.base.courseId));
        ASSERT_TRUE(waitUntil([&] { return !settings.isEmpty(); })) << "no course information";
        startClass();
    }

    // The class start, with the advertising probe finding Bluetooth on the air.
    void startWithBluetoothOnTheAir()
    {
        startWithSettings();
        ASSERT_TRUE(waitUntil([&] {
            if (RecordingBlePeripheral *radio = platform.withController())
                radio->reportControllerState(QLowEnergyController::AdvertisingState);
            return rig.base.sessionSocket.connectedClients() == 1;
        })) << "the class did not start";
    }

    bool waitForSocket()
    {
        return waitUntil([&] { return rig.base.sessionSocket.connectedClients() == 1; });
    }

    void push(const char *resource, const std::string &body)
    {
        EXPECT_EQ(rig.base.sessionSocket.pushBinary(TestCloudSessionSocket::message({resource}, body)), 1u);
    }

    bool waitForRow(const QString &present, const QString &absent)
    {
        const bool shown = waitUntil([&] {
            return labelPlainText(toolbar->m_attendeesCountLabel) == present
                   && labelPlainText(toolbar->m_absentCountLabel) == absent;
        });
        EXPECT_TRUE(shown) << "the row reads " << s(labelPlainText(toolbar->m_attendeesCountLabel)) << " and "
                           << s(labelPlainText(toolbar->m_absentCountLabel));
        return shown;
    }

    clsSvgActionButton *button(const QString &key) const { return toolbar->m_actionButtons.value(key); }

    // The status the roster's table shows for the student of that name;
    // empty while no row names them.
    static QString shownStatus(const clsRosterWindow *window, const QString &name)
    {
        const QAbstractItemModel *view = window->table()->model();
        for (int row = 0; view && row < view->rowCount(); ++row) {
            if (view->index(row, 0).data().toString().trimmed() == name)
                return view->index(row, 1).data().toString().trimmed();
        }
        return {};
    }

    // The instructor opens the attendance row and its roster.
    clsRosterWindow *openRoster()
    {
        QTest::mouseClick(static_cast<QWidget *>(toolbar->m_svgButton[2]), Qt::LeftButton);
        clsSvgActionButton *roster = button(QStringLiteral("ATTENDANCEACT.roster"));
        EXPECT_TRUE(roster);
        if (!roster)
            return nullptr;
        EXPECT_TRUE(waitUntil([&] { return roster->isVisible(); })) << "the attendance row did not open";
        QTest::mouseClick(static_cast<QWidget *>(roster), Qt::LeftButton);
        clsRosterWindow *window = toolbar->m_rosterWindow;
        EXPECT_TRUE(waitUntil([&] { return window->isVisible(); })) << "the roster window did not open";
        return window;
    }

    // The check-in time the roster shows for the first check-in of a check-in message.
    static QString shownCheckInTime(const std::string &checkIns)
    {
        const QJsonObject sent = QJsonDocument::fromJson(QByteArray::fromStdString(checkIns))
                                     .object()
                                     .value(QStringLiteral("attendanceSessionCheckIns"))
                                     .toArray()
                                     .at(0)
                                     .toObject();
        return QDateTime::fromMSecsSinceEpoch(qint64(sent.value(QStringLiteral("checkInDate")).toDouble()))
            .toLocalTime()
            .toString(QStringLiteral("h:mm AP"));
    }

    // A class whose open attendance counts 2 present and 5 absent; two
    // students the roster does not list check in from their phones.
    void checkInTwoStudentsOfAnOpenAttendance()
    {
        setAttendance({});
        const std::string attendanceId = openAttendance(2, 5);
        startWithSettings();
        ASSERT_TRUE(waitForSocket()) << "the class session's socket did not connect";
        // The open attendance's figures, fetched once the socket is up.
        ASSERT_TRUE(waitForRow(QStringLiteral("2"), QStringLiteral("5")));
        push(TestCloudAttendance::CHECK_IN_RESOURCE, attendance.checkIn(attendanceId, {"s-7", "s-8"}));
        EXPECT_TRUE(waitForRow(QStringLiteral("4"), QStringLiteral("5")));
    }

    // The instructor cancels each dialog as it opens, for as long as the
    // returned timer lives; the dialogs' texts are kept in dialogTexts.
    [[nodiscard]] std::unique_ptr<QTimer> cancelEveryDialog()
    {
        auto answer = std::make_unique<QTimer>();
        QObject::connect(answer.get(), &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            for (const QLabel *label : dialog->findChildren<QLabel *>())
                dialogTexts << QTextDocumentFragment::fromHtml(label->text()).toPlainText();
            dialog->reject();
        });
        answer->start(20);
        return answer;
    }

    // The class starts while the cloud refuses the attendances once and the
    // roster until rosterDown is cleared; the class asks again quickly.
    void startWithTheRosterRefused()
    {
        rig.base.cloud.queueFault("GET", testcloud::TestCloudMeeting::ATTENDANCES_GET, TestCloudFault::withStatus(500));
        rig.base.cloud.setFault(
            "GET", TestCloudAttendance::ROSTER_GET,
            TestCloudFault::withStatus(500).whileTrue([down = rosterDown] { return down->load(); }));
        startWithSettings();
        ASSERT_TRUE(waitUntil([&] { return toolbar->m_courseSession != nullptr; })) << "no class session";
        toolbar->m_courseSession->setFetchRetryDelays(50, 200);
        ASSERT_TRUE(waitForSocket()) << "the class session's socket did not connect";
    }

    QStringList dialogTexts;
    TestCloudAttendance attendance;
    // Read on the cloud's thread, which may outlive the test's body.
    const std::shared_ptr<std::atomic<bool>> rosterDown = std::make_shared<std::atomic<bool>>(true);
    // The Bluetooth the toolbar finds, for as long as the toolbar lives: the
    // class's advertising may begin after a test's last check, and the
    // machine's own adapter would answer it with a modal error.
    RecordingBlePeripheral::Platform platform;
};

TEST_F(AttendanceCloud, CheckInsAreCountedOnTheAttendanceRowUntilTheClassEnds)
{
    checkInTwoStudentsOfAnOpenAttendance();
    ASSERT_FALSE(HasFatalFailure());

    toolbar->handleExitActionConfirmed(false);
    EXPECT_TRUE(waitForRow(QStringLiteral("0"), QStringLiteral("0")));
}

// The cloud refuses the attendances and then the roster at the class start:
// the roster says it could not be loaded, never that nobody joined, and the
// class asks again until the roster and the row's figures come.
TEST_F(AttendanceCloud, ARosterNotHadAtTheStartIsAskedForAgainAndSaysSo)
{
    setAttendance({});
    openAttendance(2, 5);
    startWithTheRosterRefused();
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_TRUE(rig.base.cloud.waitForRequest("GET", TestCloudAttendance::ROSTER_GET))
        << "the attendances were not asked for again";
    clsAttendanceEmptyView *empty = toolbar->m_rosterWindow->emptyView();
    EXPECT_TRUE(waitUntil([&] {
        return empty->titleLabel()->text() == QStringLiteral("The roster could not\nbe loaded.");
    })) << "the roster reads: "
        << s(empty->titleLabel()->text());
    EXPECT_TRUE(waitUntil([&] { return rig.base.cloud.requests("GET", TestCloudAttendance::ROSTER_GET).size() >= 2; }))
        << "the roster was not asked for again";

    rosterDown->store(false);
    EXPECT_TRUE(waitForRow(QStringLiteral("2"), QStringLiteral("5")));
    EXPECT_EQ(empty->titleLabel()->text(), QStringLiteral("No students have joined\nthis course yet."));
}

// The instructor opens the roster while the cloud refuses it: the open
// window says the roster could not be loaded, and it shows the students as
// soon as the class's retry brings them, without being opened again.
TEST_F(AttendanceCloud, AnOpenRosterShowsTheStudentsWhenTheRosterComesLate)
{
    setAttendance({});
    TestCloudAttendance::Attendance open = *attendance.attendance(openAttendance(0, 2));
    open.roster = {{"p-1", "s-1", "Ann", "Lee"}, {"p-2", "s-2", "Bo", "Ng"}};
    attendance.addAttendance(open);
    startWithTheRosterRefused();
    ASSERT_FALSE(HasFatalFailure());

    clsRosterWindow *window = openRoster();
    ASSERT_TRUE(window && !HasFailure());
    clsAttendanceEmptyView *empty = window->emptyView();
    ASSERT_TRUE(waitUntil([&] {
        return empty->isVisible() && empty->titleLabel()->text() == QStringLiteral("The roster could not\nbe loaded.");
    })) << "the roster reads: "
        << s(empty->titleLabel()->text());

    rosterDown->store(false);
    clsRosterTable *table = window->table();
    EXPECT_TRUE(waitUntil([&] { return table->isVisible() && !empty->isVisible() && table->model()->rowCount() == 2; }))
        << "the open roster still shows " << (table->model() ? table->model()->rowCount() : -1) << " rows";
    EXPECT_TRUE(window->isVisible());
}

// A roster student checks in from a phone: the roster's row keeps the
// student's name and shows the time of the check-in.
TEST_F(AttendanceCloud, ACheckInKeepsTheStudentsNameAndTimeOnTheRoster)
{
    setAttendance({});
    TestCloudAttendance::Attendance open = *attendance.attendance(openAttendance(0, 2));
    open.roster = {{"p-1", "s-1", "Ann", "Lee"}, {"p-2", "s-2", "Bo", "Ng"}};
    attendance.addAttendance(open);
    startWithSettings();
    ASSERT_TRUE(waitForSocket()) << "the class session's socket did not connect";
    ASSERT_TRUE(waitForRow(QStringLiteral("0"), QStringLiteral("2")));

    const std::string checkIns = attendance.checkIn(open.attendanceId, {"s-1"});
    const QString time = shownCheckInTime(checkIns);
    push(TestCloudAttendance::CHECK_IN_RESOURCE, checkIns);
    ASSERT_TRUE(waitForRow(QStringLiteral("1"), QStringLiteral("1")));

    clsRosterWindow *window = openRoster();
    ASSERT_TRUE(window && !HasFailure());
    clsRosterTable *table = window->table();
    const auto rowOf = [table](const QString &name) {
        const QAbstractItemModel *model = table->model();
        for (int row = 0; model && row < model->rowCount(); ++row) {
            if (model->index(row, 0).data().toString().trimmed() == name)
                return row;
        }
        return -1;
    };
    ASSERT_TRUE(waitUntil([&] { return table->isVisible() && table->model() && table->model()->rowCount() == 2; }))
        << "the roster shows " << (table->model() ? table->model()->rowCount() : -1) << " rows";
    const int row = rowOf(QStringLiteral("Lee, Ann"));
    ASSERT_GE(row, 0) << "no row names the student who checked in; the first row reads "
                      << s(table->model()->index(0, 0).data().toString());
    EXPECT_EQ(table->model()->index(row, 1).data().toString().trimmed(), QStringLiteral("Present"));
    EXPECT_EQ(table->model()->index(row, 2).data().toString().trimmed(), time);
    EXPECT_GE(rowOf(QStringLiteral("Ng, Bo")), 0);
}

// The roster is open and sorted by check-in time when a student checks in
// from a phone: that student's row shows the name and time of the check-in
// and moves among the checked in, while the table keeps its sort and every
// other row as it was (none written again).
TEST_F(AttendanceCloud, ACheckInIntoAnOpenRosterChangesThatStudentsRowAlone)
{
    setAttendance({});
    TestCloudAttendance::Attendance open = *attendance.attendance(openAttendance(0, 4));
    open.roster = {{"p-1", "s-1", "Ann", "Lee"},
                   {"p-2", "s-2", "Bo", "Ng"},
                   {"p-3", "s-3", "Cy", "Oh"},
                   {"p-4", "s-4", "Di", "Park"}};
    attendance.addAttendance(open);
    startWithSettings();
    ASSERT_TRUE(waitForSocket()) << "the class session's socket did not connect";
    ASSERT_TRUE(waitForRow(QStringLiteral("0"), QStringLiteral("4")));

    clsRosterWindow *window = openRoster();
    ASSERT_TRUE(window && !HasFailure());
    clsRosterTable *table = window->table();
    ASSERT_TRUE(waitUntil([&] { return table->isVisible() && table->model() && table->model()->rowCount() == 4; }))
        << "the roster shows " << (table->model() ? table->model()->rowCount() : -1) << " rows";
    QHeaderView *header = table->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + header->sectionSize(2) / 2, header->height() / 2));
    ASSERT_EQ(header->sortIndicatorSection(), 2) << "the click did not sort by check-in time";
    const Qt::SortOrder order = header->sortIndicatorOrder();

    // Every row's cells as the table holds them, by the row's name.
    const auto cellsByName = [window] {
        QMap<QString, QList<const QStandardItem *>> cells;
        const QStandardItemModel *model = window->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            QList<const QStandardItem *> items;
            for (int c = 0; c < model->columnCount(); ++c)
                items << model->item(row, c);
            cells.insert(model->item(row, 0)->text().trimmed(), items);
        }
        return cells;
    };
    const QMap<QString, QList<const QStandardItem *>> before = cellsByName();
    QSignalSpy resets(window->model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(window->model(), &QAbstractItemModel::rowsInserted);

    const std::string checkIns = attendance.checkIn(open.attendanceId, {"s-3"});
    const QString time = shownCheckInTime(checkIns);
    push(TestCloudAttendance::CHECK_IN_RESOURCE, checkIns);
    const QAbstractItemModel *view = table->model();
    const auto rowOf = [view](const QString &name) {
        for (int row = 0; row < view->rowCount(); ++row) {
            if (view->index(row, 0).data().toString().trimmed() == name)
                return row;
        }
        return -1;
    };
    ASSERT_TRUE(waitUntil([&] {
        const int row = rowOf(QStringLiteral("Oh, Cy"));
        return row >= 0 && view->index(row, 1).data().toString().trimmed() == QStringLiteral("Present");
    })) << "the roster does not show the check-in";

    // Sorted by check-in time, the one student checked in comes before the
    // three who have not (after them when the order is descending).
    const int row = rowOf(QStringLiteral("Oh, Cy"));
    EXPECT_EQ(row, order == Qt::AscendingOrder ? 0 : 3);
    EXPECT_EQ(view->index(row, 2).data().toString().trimmed(), time);
    EXPECT_EQ(header->sortIndicatorSection(), 2);
    EXPECT_EQ(resets.count(), 0) << "the check-in wrote the whole table again";
    EXPECT_EQ(inserted.count(), 0);
    const QMap<QString, QList<const QStandardItem *>> after = cellsByName();
    EXPECT_EQ(after.keys(), before.keys());
    for (const QString &name : {QStringLiteral("Lee, Ann"), QStringLiteral("Ng, Bo"), QStringLiteral("Park, Di")}) {
        SCOPED_TRACE(s(name));
        EXPECT_EQ(after.value(name), before.value(name)) << "the row's cells were made again";
        const int shown = rowOf(name);
        ASSERT_GE(shown, 0);
        EXPECT_EQ(view->index(shown, 1).data().toString().trimmed(), QStringLiteral("Absent"));
        EXPECT_EQ(view->index(shown, 2).data().toString().trimmed(), QStringLiteral("-"));
    }
}

// How the class's roster read meets a roster student's check-in taken as
// the class starts.
enum class RosterRead {
    Plain,             // nothing is taken during it
    CountsTheCheckIn,  // the cloud takes the check-in before it reads the roster; the message comes after
    AfterTheMessage,   // the message reaches the desktop while the roster, which counts it, waits
    MadeBeforeCheckIn, // the roster is read, the student checks in and the message arrives; then the roster
};

struct CountCase
{
    const char *name;
    RosterRead read;
    bool lateFlag;
    std::vector<std::pair<std::string, std::string>> checkIns; // after the read: user id, status
    // The row at the end, once a third student has checked in too.
    const char *present;
    const char *absent;
};

void PrintTo(const CountCase &c, std::ostream *os)
{
    *os << c.name;
}

class AttendanceCount : public AttendanceCloud, public ::testing::WithParamInterface<CountCase>
{};

// Three roster students; the first checks in while the class's roster is
// read, then the check-ins of the case arrive, and the third student checks
// in last: each student counts once, as their latest status says.
TEST_P(AttendanceCount, EachStudentCountsOnceInTheirLatestStatus)
{
    const CountCase &c = GetParam();
    rig.base.mainWindow.lateAttendanceFlag = c.lateFlag;
    setAttendance({});
    TestCloudAttendance::Attendance open = *attendance.attendance(openAttendance(0, 3));
    open.roster = {{"p-1", "s-1", "Ann", "Lee"}, {"p-2", "s-2", "Bo", "Ng"}, {"p-3", "s-3", "Cy", "Oh"}};
    attendance.addAttendance(open);
    // Read on the cloud's thread, which may outlive the test's body.
    const auto asked = std::make_shared<std::atomic<bool>>(false);
    const auto answer = std::make_shared<std::atomic<bool>>(false);
    if (c.read != RosterRead::Plain) {
        // Held before the cloud reads the attendance, or after it made the reply.
        const TestCloudFault held = c.read == RosterRead::MadeBeforeCheckIn
                                        ? TestCloudFault()
                                        : TestCloudFault::arrivesLate(std::chrono::milliseconds(0));
        rig.base.cloud.queueFault("GET", TestCloudAttendance::ROSTER_GET, held.until([asked, answer] {
            asked->store(true);
            return answer->load();
        }));
    }
    const auto checkIn = [&](const std::string &userId, const std::string &status) {
        return attendance.checkIn(open.attendanceId, {userId}, status);
    };
    startWithSettings();
    ASSERT_TRUE(waitForSocket()) << "the class session's socket did not connect";
    switch (c.read) {
    case RosterRead::Plain:
        ASSERT_TRUE(waitForRow(QStringLiteral("0"), QStringLiteral("3")));
        break;
    case RosterRead::CountsTheCheckIn: {
        ASSERT_TRUE(waitUntil([&] { return asked->load(); })) << "the roster was not asked for";
        const std::string message = checkIn("s-1", TestCloudAttendance::STATUS_PRESENT);
        answer->store(true);
        ASSERT_TRUE(waitForRow(QStringLiteral("1"), QStringLiteral("2")));
        push(TestCloudAttendance::CHECK_IN_RESOURCE, message);
        break;
    }
    case RosterRead::AfterTheMessage:
    case RosterRead::MadeBeforeCheckIn:
        ASSERT_TRUE(waitUntil([&] { return asked->load(); })) << "the roster was not asked for";
        push(TestCloudAttendance::CHECK_IN_RESOURCE, checkIn("s-1", TestCloudAttendance::STATUS_PRESENT));
        // Heard before any roster: a student of its own.
        ASSERT_TRUE(waitForRow(QStringLiteral("1"), QStringLiteral("0")));
        answer->store(true);
        ASSERT_TRUE(waitForRow(QStringLiteral("1"), QStringLiteral("2")));
        break;
    }

    clsRosterWindow *window = openRoster();
    ASSERT_TRUE(window && !HasFailure());
    for (const auto &[userId, status] : c.checkIns)
        push(TestCloudAttendance::CHECK_IN_RESOURCE, checkIn(userId, status));
    // Check-ins are taken in order: once the last shows, the row holds them all.
    push(TestCloudAttendance::CHECK_IN_RESOURCE, checkIn("s-3", TestCloudAttendance::STATUS_PRESENT));
    ASSERT_TRUE(waitUntil([&] { return shownStatus(window, QStringLiteral("Oh, Cy")) == QStringLiteral("Present"); }))
        << "the roster shows the last student " << s(shownStatus(window, QStringLiteral("Oh, Cy")));
    EXPECT_TRUE(waitForRow(QString::fromLatin1(c.present), QString::fromLatin1(c.absent)));
    // The cloud's own figures agree.
    const TestCloudAttendance::Attendance cloud = *attendance.attendance(open.attendanceId);
    EXPECT_EQ(cloud.checkedInCount, QString::fromLatin1(c.present).toInt());
    EXPECT_EQ(cloud.notCheckedInCount, QString::fromLatin1(c.absent).toInt());
}

const char *const kPresent = TestCloudAttendance::STATUS_PRESENT;
const char *const kLate = TestCloudAttendance::STATUS_LATE;
const char *const kAbsent = TestCloudAttendance::STATUS_ABSENT;

INSTANTIATE_TEST_SUITE_P(
    Orders, AttendanceCount,
    ::testing::Values(
        CountCase{"ACheckInTheRosterCountsHeardAfterIt", RosterRead::CountsTheCheckIn, false, {}, "2", "1"},
        CountCase{"ACheckInHeardBeforeTheRosterThatCountsIt", RosterRead::AfterTheMessage, false, {}, "2", "1"},
        CountCase{"ACheckInHeardBeforeARosterMadeWithoutIt", RosterRead::MadeBeforeCheckIn, false, {}, "2", "1"},
        CountCase{"ACountedStudentMarkedAbsentThenPresent",
                  RosterRead::CountsTheCheckIn,
                  false,
                  {{"s-1", kAbsent}, {"s-1", kPresent}},
                  "2",
                  "1"},
        CountCase{"ARepeatedCheckIn", RosterRead::Plain, false, {{"s-1", kPresent}, {"s-1", kPresent}}, "2", "1"},
        CountCase{"PresentThenAbsent", RosterRead::Plain, false, {{"s-1", kPresent}, {"s-1", kAbsent}}, "1", "2"},
        CountCase{"LateAndPresentWithTheLateFlag",
                  RosterRead::Plain,
                  true,
                  {{"s-1", kLate}, {"s-1", kPresent}, {"s-2", kPresent}, {"s-2", kLate}},
                  "3",
                  "0"}),
    [](const ::testing::TestParamInfo<CountCase> &info) { return std::string(info.param.name); });

// The base hands a clicker's vote to the new toolbar before its init has
// built the live-event queues: it is refused, and the queues init builds
// still hand check-ins to the roster window.
class AttendanceAfterAnEarlyVote : public AttendanceCloud
{
protected:
    void SetUp() override
    {
        beforeInit = [this](AttendanceToolbar &early) {
            LogCapture warnings(LogCapture::Warnings);
            const QJsonObject vote{{QStringLiteral("remoteEventType"), QStringLiteral("BUTTON_INPUT_EVENT")},
                                   {QStringLiteral("remoteIdentifier"), QStringLiteral("0A0B0C01")},
                                   {QStringLiteral("value"), QStringLiteral("A")}};
            early.addAnswerEventIntoQueue(
                QJsonDocument(QJsonObject{{QStringLiteral("remoteEvents"), QJsonArray{vote}}}), false, true);
            refusal = warnings.lines().filter(QStringLiteral("addAnswerEventIntoQueue before the toolbar's init"));
        };
        AttendanceCloud::SetUp();
    }

    QStringList refusal;
};

TEST_F(AttendanceAfterAnEarlyVote, CheckInsStillReachTheAttendanceRow)
{
    EXPECT_EQ(refusal.size(), 1) << "the early vote was not refused";
    checkInTwoStudentsOfAnOpenAttendance();
}

TEST_F(AttendanceCloud, ACourseWithoutAttendanceCountsTheStudentsWhoJoin)
{
    TestCloudCourse::Attendance none;
    none.enableAttendance = false;
    setAttendance(none);
    startWithSettings();
    ASSERT_TRUE(waitForSocket()) << "the class session's socket did not connect";

    push("sessionJoin", R"([{"name":"Ann","userId":"u-1"},{"name":"Bo","userId":"u-2"}])");
    EXPECT_TRUE(waitUntil([&] { return labelPlainText(toolbar->m_attendeesCountLabel) == QStringLiteral("2"); }))
        << "the row reads " << s(labelPlainText(toolbar->m_attendeesCountLabel));
}

// Which requirement button the course's settings give the class, by the
// Bluetooth feature flag: Bluetooth before location, one of them at most.
struct RequirementCase
{
    const char *name;
    bool featureFlag;
    TestCloudCourse::Attendance settings;
    const char *button; // null: none
};

class AttendanceRequirementButton : public AttendanceCloud, public ::testing::WithParamInterface<RequirementCase>
{};

TEST_P(AttendanceRequirementButton, FollowsTheCourseSettings)
{
    const RequirementCase &c = GetParam();
    rig.base.mainWindow.bleFeatureFlag = c.featureFlag;
    setAttendance(c.settings);
    startWithBluetoothOnTheAir();
    if (HasFatalFailure())
        return;

    const QString expected = c.button ? QString::fromLatin1(c.button) : QString();
    for (const QString &key : {kBluetoothButton, kLocationButton}) {
        clsSvgActionButton *present = button(key);
        EXPECT_EQ(present != nullptr, key == expected) << s(key);
        if (present) {
            // The place the row keeps for it, right of the roster button.
            EXPECT_EQ(present->geometry().left(), 345) << s(key);
            EXPECT_EQ(present->geometry().width(), key == kBluetoothButton ? 56 : 48) << s(key);
        }
    }
}

TestCloudCourse::Attendance attendanceCase(bool location, bool bluetooth, bool enable = true)
{
    TestCloudCourse::Attendance a;
    a.enableAttendance = enable;
    a.requireLocation = location;
    a.geofence = location;
    a.requireBluetooth = bluetooth;
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Courses, AttendanceRequirementButton,
    ::testing::Values(
        RequirementCase{"BluetoothBeforeLocation", true, attendanceCase(true, true), "ATTENDANCEACT.bluetooth"},
        RequirementCase{"LocationWithoutTheFlag", false, attendanceCase(true, true), "ATTENDANCEACT.location"},
        RequirementCase{"LocationOnly", true, attendanceCase(true, false), "ATTENDANCEACT.location"},
        RequirementCase{"NoAttendance", true, attendanceCase(true, true, false), nullptr}),
    [](const ::testing::TestParamInfo<RequirementCase> &info) { return std::string(info.param.name); });

// The Bluetooth toggle, pressed on the attendance row, switches the running
// attendance's requirement off in the cloud and takes the advertisement off
// the air.
TEST_F(AttendanceCloud, TheBluetoothToggleSwitchesTheRequirementOffInTheCloud)
{
    rig.base.mainWindow.bleFeatureFlag = true;
    setAttendance(attendanceCase(false, true));
    const std::string attendanceId = openAttendance(0, 5);
    TestCloudAttendance::Attendance required = *attendance.attendance(attendanceId);
    required.requireBluetooth = true;
    attendance.addAttendance(required);
    startWithBluetoothOnTheAir();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(waitForRow(QStringLiteral("0"), QStringLiteral("5")));
    // The class's advertisement is on the air.
    ASSERT_TRUE(waitUntil([&] { return platform.world->calls.count(QStringLiteral("startAdvertising")) >= 2; }));

    QTest::mouseClick(static_cast<QWidget *>(toolbar->m_svgButton[2]), Qt::LeftButton);
    clsSvgActionButton *bluetooth = button(kBluetoothButton);
    ASSERT_TRUE(bluetooth);
    ASSERT_TRUE(waitUntil([&] { return bluetooth->isVisible(); })) << "the attendance row did not open";
    EXPECT_EQ(bluetooth->tristate(), clsSvgActionButton::TRISTATE_ACTIVE);
    QTest::mouseClick(static_cast<QWidget *>(bluetooth), Qt::LeftButton);

    // The cloud logs a request once its route has answered, after the route counted it.
    const auto patchRequests = [&] { return rig.base.cloud.requests("PATCH", TestCloudAttendance::ATTENDANCE_PATCH); };
    ASSERT_TRUE(waitUntil([&] { return patchRequests().size() >= 1; })) << "no switch reached the cloud";
    const auto patches = patchRequests();
    ASSERT_EQ(patches.size(), 1u);
    EXPECT_EQ(attendance.patchCount(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(patches[0].body)).object(),
              QJsonObject({{TestCloudAttendance::KEY_REQUIRE_BLUETOOTH, false}}))
        << patches[0].body;
    EXPECT_FALSE(attendance.attendance(attendanceId)->requireBluetooth);
    EXPECT_TRUE(waitUntil([&] { return bluetooth->tristate() == clsSvgActionButton::TRISTATE_DISABLED; }));
    EXPECT_TRUE(waitUntil([&] { return platform.world->calls.contains(QStringLiteral("stopAdvertising")); }));
}

// Bluetooth that fails as the class comes up: after the start probe found it,
// before the socket connected.
struct AdvertiseFailureCase
{
    const char *name;
    std::function<void(RecordingBlePeripheral::World &)> fail;
};

class AttendanceAdvertiseFailure : public AttendanceCloud, public ::testing::WithParamInterface<AdvertiseFailureCase>
{};

TEST_P(AttendanceAdvertiseFailure, AbandonsTheStartWithTheDialogAndLeavesTheToolbarAnswering)
{
    GuiWatchdog watchdog(std::chrono::seconds(150), "advertising failed at class start");
    rig.base.mainWindow.bleFeatureFlag = true;
    setAttendance(attendanceCase(false, true));
    startWithSettings();
    // The class-start probe puts its stub advertisement on the air.
    ASSERT_TRUE(waitUntil([&] { return platform.withController() != nullptr; })) << "no availability probe";
    platform.withController()->reportControllerState(QLowEnergyController::AdvertisingState);
    GetParam().fail(*platform.world);

    // The instructor cancels the dialog the failure shows.
    const auto answering = cancelEveryDialog();

    ASSERT_TRUE(waitUntil([&] { return !dialogTexts.isEmpty(); })) << "no dialog";
    EXPECT_TRUE(dialogTexts.contains(QStringLiteral("Quorix Duruv can't access Bluetooth.")))
        << s(dialogTexts.join(QLatin1Char('|')));
    // The start is abandoned: the socket closes, the toolbar goes, and the
    // Bluetooth button shows the requirement off.
    EXPECT_TRUE(waitUntil([&] { return rig.base.sessionSocket.connectedClients() == 0 && !toolbar->isVisible(); }));
    clsSvgActionButton *bluetooth = button(kBluetoothButton);
    ASSERT_TRUE(bluetooth);
    EXPECT_EQ(bluetooth->tristate(), clsSvgActionButton::TRISTATE_DISABLED);
    // Nothing opens the abandoned class's socket again.
    const std::size_t connections = rig.base.sessionSocket.connectionsTaken();
    QPointer<clsVellCourseSession> session = toolbar->m_courseSession;
    EXPECT_TRUE(waitUntil([&] { return session.isNull(); })) << "the abandoned session was kept";
    EXPECT_EQ(rig.base.sessionSocket.connectionsTaken(), connections);
}

INSTANTIATE_TEST_SUITE_P(Failures, AttendanceAdvertiseFailure,
                         ::testing::Values(AdvertiseFailureCase{"BluetoothSwitchedOff",
                                                                [](RecordingBlePeripheral::World &w) {
                                                                    w.hostMode = QBluetoothLocalDevice::HostPoweredOff;
                                                                }},
                                           AdvertiseFailureCase{"PermissionWithdrawn",
                                                                [](RecordingBlePeripheral::World &w) {
                                                                    w.permission = IBlePeripheral::Denied;
                                                                }}),
                         [](const ::testing::TestParamInfo<AdvertiseFailureCase> &info) {
                             return std::string(info.param.name);
                         });

// Bluetooth already off when a class that requires it starts: the start
// probe finds it off, shows why, and the class never opens its socket.
TEST_F(AttendanceCloud, BluetoothOffAtTheStartProbeAbandonsTheStartBeforeTheSocket)
{
    GuiWatchdog watchdog(std::chrono::seconds(150), "Bluetooth off at class start");
    rig.base.mainWindow.bleFeatureFlag = true;
    setAttendance(attendanceCase(false, true));
    platform.world->hostMode = QBluetoothLocalDevice::HostPoweredOff;

    const auto answering = cancelEveryDialog();
    startWithSettings();

    ASSERT_TRUE(waitUntil([&] { return !dialogTexts.isEmpty(); })) << "no dialog";
    EXPECT_TRUE(waitUntil([&] { return !toolbar->isVisible(); })) << "the toolbar stayed";
    EXPECT_EQ(rig.base.sessionSocket.connectionsTaken(), 0u);
    EXPECT_FALSE(platform.world->calls.contains(QStringLiteral("startAdvertising")))
        << s(platform.world->calls.join(QLatin1Char('|')));
}

// The socket drops again and again; the last time the instructor ends the
// class while its re-open waits: that re-open is the ended class's, and
// never comes.
TEST_F(AttendanceCloud, AClassEndedWhileItsSocketWaitsToReopenStaysEnded)
{
    LogCapture log(LogCapture::Plain);
    setAttendance({});
    startWithSettings();
    ASSERT_TRUE(waitForSocket()) << "the class session's socket did not connect";
    const auto reopensScheduled = [&] {
        int n = 0;
        for (const QString &line : log.lines())
            n += line.contains(QStringLiteral("attempting re-open of socket in")) ? 1 : 0;
        return n;
    };
    // Each re-open waits longer than the one before; the tenth about 90 ms.
    for (int drop = 1; drop <= 10; ++drop) {
        const std::size_t connections = rig.base.sessionSocket.connectionsTaken();
        rig.base.sessionSocket.dropClients();
        ASSERT_TRUE(waitUntil([&] {
            return rig.base.sessionSocket.connectionsTaken() > connections
                   && rig.base.sessionSocket.connectedClients() == 1;
        })) << "no re-open after drop "
            << drop;
    }
    const int scheduled = reopensScheduled();
    const std::size_t connections = rig.base.sessionSocket.connectionsTaken();
    rig.base.sessionSocket.dropClients();
    ASSERT_TRUE(waitUntil([&] { return reopensScheduled() > scheduled; })) << "no re-open scheduled";

    QPointer<clsVellCourseSession> session = toolbar->m_courseSession;
    toolbar->handleExitActionConfirmed(false);
    EXPECT_TRUE(waitUntil([&] { return session.isNull(); })) << "the ended session was kept";
    EXPECT_EQ(rig.base.sessionSocket.connectionsTaken(), connections);
    EXPECT_EQ(rig.base.sessionSocket.connectedClients(), 0u);
}

// A class started again right after the last one ended: the clean-up the
// end armed leaves the new class's session alone.
TEST_F(AttendanceCloud, AClassStartedRightAfterTheLastOneEndedKeepsItsSession)
{
    setAttendance({});
    startWithSettings();
    ASSERT_TRUE(waitForSocket()) << "the first class's socket did not connect";
    toolbar->handleExitActionConfirmed(false);
    // Due after the clean-up the end armed, whatever the load.
    bool cleanupDue = false;
    QTimer::singleShot(MainToolbarBase::DEFERRED_CLEANUP_DELAY_MS + 100, [&] { cleanupDue = true; });

    startWithSettings();
    ASSERT_TRUE(waitUntil([&] { return toolbar->m_courseSession != nullptr; })) << "no second class session";
    QPointer<clsVellCourseSession> second = toolbar->m_courseSession;
    ASSERT_TRUE(waitUntil([&] { return cleanupDue; }));
    EXPECT_EQ(toolbar->m_courseSession, second.data());
    EXPECT_TRUE(second) << "the second class's session was deleted";
    EXPECT_TRUE(waitUntil([&] { return rig.base.sessionSocket.connectedClients() == 1; }))
        << "the second class's socket is not connected";
    EXPECT_EQ(meetings.meetings().size(), 2u);
}

} // namespace
