// The class session's attendance, participants and groups-count requests
// against the loopback cloud: what reaches the wire (the cloud checks bearer
// tokens, signatures, client tag and content type), what each reply turns
// into, and what failures, stalls and overlapping requests leave behind.

#include "api/IToolbarEventSink.h"
#include "api/clsVellConnectionManager.h"
#include "api/clsVellCourseSession.h"
#include "ui/dialogs/BleAttendanceErrorDialog.h"
#include "ui/dialogs/clsRetryDialogForm.h"
#include "ui/dialogs/LocationErrorDialog.h"
#include "support/CourseSessionRig.h"
#include "support/LogCapture.h"
#include "support/QtText.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudAttendance.h"
#include "support/testcloud/TestCloudMeeting.h"
#include "support/testcloud/TestCloudSessionSocket.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QApplication>
#include <QDialog>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using VCM = clsVellConnectionManager;
using testcloud::TestCloudAttendance;
using testcloud::TestCloudFault;
using testcloud::TestCloudMeeting;
using testcloud::TestCloudSessionSocket;
using testcloud::TestCloudReply;
using testcloud::TestCloudRequest;
using namespace std::chrono_literals;

constexpr int kShortTransferMs = 300;  // stands in for the 30 s transfer time-out
constexpr int kStallTransferMs = 1000; // the same, where the cloud must first read the request

// The meeting routes serve it; most tests here script it.
const char *const ATTENDANCES_GET = testcloud::TestCloudMeeting::ATTENDANCES_GET;

const QString MEETING_ID = QStringLiteral("7d1e5c2a-0000-4000-8000-00000000m001");
const QString ATTENDANCE_ID = QStringLiteral("9a7b3c1d-0000-4000-8000-00000000a001");

class CourseSessionAttendance : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.start()) << rig.lastError();
        attendance.install(rig.cloud.router(), rig.cloud.auth());
        attendance.addAttendance({s(ATTENDANCE_ID), s(MEETING_ID)});
    }

    clsVellCourseSession *makeSession(bool attendanceEnabled = true, bool isEventCourse = false)
    {
        clsVellCourseSession *session = rig.createSession(attendanceEnabled, isEventCourse);
        session->setStartClassOption(IToolbarEventSink::START_CLASS_RESUME, MEETING_ID);
        return session;
    }

    // The bearer form the meeting service sees: token the cloud issued,
    // JSON accepted, the desktop client's tag.
    void expectBearerHeaders(const TestCloudRequest &request)
    {
        EXPECT_EQ(request.header("Authorization"), "Bearer " + s(rig.bearerToken));
        EXPECT_EQ(request.header("Accept"), "application/json");
        EXPECT_EQ(request.header("Client-Tag"), s(VCM::VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER));
    }

    // Runs a reply slot by hand, as a late signal would.
    static void invoke(clsVellCourseSession *session, const char *slot)
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(session, slot, Qt::DirectConnection)) << slot;
    }

    CourseSessionRig rig;
    TestCloudAttendance attendance;
};

// ---- Attendance id of the meeting

struct AttendanceIdCase
{
    const char *name;
    TestCloudReply reply;
    std::optional<TestCloudFault> fault;
    QString expectedId; // "old" when the held id must stay
    bool rosterAsked;
};

TEST_F(CourseSessionAttendance, AttendanceIdReplyDecidesTheIdAndTheRosterRequest)
{
    const std::string one =
        "[{\"attendanceId\":\"" + s(ATTENDANCE_ID) + "\",\"meetingId\":\"" + s(MEETING_ID) + "\",\"ended\":null}]";
    const std::vector<AttendanceIdCase> cases{
        {"one open attendance", TestCloudReply::json(200, one), {}, ATTENDANCE_ID, true},
        {"one without an id", TestCloudReply::json(200, "[{\"meetingId\":\"m\"}]"), {}, QString(), true},
        {"none open", TestCloudReply::json(200, "[]"), {}, QStringLiteral("old"), false},
        {"two open",
         TestCloudReply::json(200, "[{\"attendanceId\":\"a\"},{\"attendanceId\":\"b\"}]"),
         {},
         QStringLiteral("old"),
         false},
        {"not an array", TestCloudReply::json(200, "{\"attendanceId\":\"a\"}"), {}, QStringLiteral("old"), false},
        {"empty body", TestCloudReply::json(200, ""), {}, QStringLiteral("old"), false},
        {"error status with a list", TestCloudReply::json(500, one), {}, QStringLiteral("old"), false},
        {"stalled reply", TestCloudReply::json(200, one), TestCloudFault::stalledBody(), QStringLiteral("old"), false},
    };
    for (const AttendanceIdCase &c : cases) {
        SCOPED_TRACE(c.name);
        rig.cloud.clearRequests();
        rig.cloud.clearScripts("GET", ATTENDANCES_GET);
        rig.cloud.setReply("GET", ATTENDANCES_GET, c.reply);
        if (c.fault)
            rig.cloud.queueFault("GET", ATTENDANCES_GET, *c.fault);

        clsVellCourseSession *session = makeSession();
        session->setTransferTimeout(kShortTransferMs);
        session->setAttendanceId(QStringLiteral("old"));
        LogCapture log;
        session->handleRequestAttendanceId();

        const auto seen = rig.cloud.waitForRequest("GET", ATTENDANCES_GET);
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->path, "/v1/meetings/" + s(MEETING_ID) + "/attendances");
        EXPECT_EQ(seen->query, "ended=null");
        EXPECT_TRUE(seen->body.empty());
        expectBearerHeaders(*seen);

        ASSERT_TRUE(
            QTest::qWaitFor([&] { return log.anyContains(QStringLiteral("attendacesReplyJsonDoc=")); }, kWaitMs));
        EXPECT_EQ(session->attendanceId(), c.expectedId);
        // Outside a started class the roster request stops at its stage check.
        EXPECT_EQ(log.anyContains(QStringLiteral(
                      "Do not send attendance roster request due to m_courseAttendanceEnabled=1, m_initStage=0")),
                  c.rosterAsked);
        EXPECT_TRUE(rig.cloud.requests("GET", TestCloudAttendance::ROSTER_GET).empty());

        // The reply has been released: a late finished signal finds nothing.
        LogCapture late;
        invoke(session, "handleRequestAttendanceIdFinished");
        EXPECT_TRUE(late.anyContains(QStringLiteral("m_getAttendancesReply is NULL")));
        delete session;
    }
}

TEST_F(CourseSessionAttendance, AttendanceIdNetworkErrorsAreLoggedByName)
{
    rig.cloud.setFault("GET", ATTENDANCES_GET, TestCloudFault::stalledBody());
    clsVellCourseSession *session = makeSession();
    session->setTransferTimeout(kShortTransferMs);
    LogCapture log(LogCapture::Typed);
    session->handleRequestAttendanceId();
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.anyContains(QStringLiteral("attendacesReplyJsonDoc=")); }, kWaitMs));
    EXPECT_TRUE(log.has("critical handleRequestAttendanceIdError OperationCanceledError"));
    EXPECT_TRUE(session->attendanceId().isEmpty());
}

TEST_F(CourseSessionAttendance, ASecondAttendanceIdRequestDropsThePendingOne)
{
    // The first reply arrives while the second is still pending; read through
    // the member it would consume the second's unfinished reply.
    const auto listOf = [](const char *id) {
        return TestCloudReply::json(200, std::string("[{\"attendanceId\":\"") + id + "\"}]");
    };
    rig.cloud.queueFault("GET", ATTENDANCES_GET, TestCloudFault::delayed(1000ms));
    rig.cloud.queueReply("GET", ATTENDANCES_GET, listOf("first"));
    rig.cloud.queueFault("GET", ATTENDANCES_GET, TestCloudFault::delayed(4000ms));
    rig.cloud.queueReply("GET", ATTENDANCES_GET, listOf("second"));

    clsVellCourseSession *session = makeSession();
    LogCapture log;
    session->handleRequestAttendanceId();
    ASSERT_TRUE(rig.cloud.waitForRequest("GET", ATTENDANCES_GET));
    session->handleRequestAttendanceId();

    ASSERT_TRUE(QTest::qWaitFor([&] { return session->attendanceId() == QStringLiteral("second"); }, kWaitMs))
        << "attendance id " << s(session->attendanceId());
    EXPECT_EQ(rig.cloud.requests("GET", ATTENDANCES_GET).size(), 2u);
    EXPECT_EQ(log.lines().filter(QStringLiteral("attendacesReplyJsonDoc=")).size(), 1);
}

TEST_F(CourseSessionAttendance, RosterRequestOutsideAStartedClassSendsNothing)
{
    struct Case
    {
        bool attendanceEnabled;
        const char *line;
    };
    const std::vector<Case> cases{
        {true, "Do not send attendance roster request due to m_courseAttendanceEnabled=1, m_initStage=0"},
        {false, "Do not send attendance roster request due to m_courseAttendanceEnabled=0, m_initStage=0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        clsVellCourseSession *session = makeSession(c.attendanceEnabled);
        session->setAttendanceId(ATTENDANCE_ID);
        LogCapture log;
        session->sendAttendanceRosterRequest();
        EXPECT_TRUE(log.has(c.line));
        delete session;
    }
    // A request that does go out afterwards is the only one the cloud sees.
    clsVellCourseSession *session = makeSession();
    session->handleRequestPresentGroupsCount();
    ASSERT_TRUE(rig.cloud.waitForRequest("GET", TestCloudAttendance::PRESENT_GROUPS_COUNT_GET));
    EXPECT_TRUE(rig.cloud.requests("GET", TestCloudAttendance::ROSTER_GET).empty());
}

// The whole start: the start chain and the session socket bring the class to
// INIT_COMPLETED; the connected socket asks for the attendance id, whose one
// open attendance is asked for its roster, which the stage dispatcher turns
// into on_attendanceInfoReceived.
TEST_F(CourseSessionAttendance, StartedClassFindsItsAttendanceAndAsksForTheRoster)
{
    TestCloudMeeting meetings;
    meetings.install(rig.cloud.router(), rig.cloud.auth());
    TestCloudMeeting::Meeting next;
    next.meetingId = s(MEETING_ID);
    next.openAttendances = {s(ATTENDANCE_ID)};
    meetings.setNextMeeting(next);

    clsVellCourseSession *session = rig.createSession(true, false);
    session->setStartClassOption(IToolbarEventSink::START_CLASS_NEW, QString());
    QSignalSpy info(session, &clsVellCourseSession::on_attendanceInfoReceived);
    session->handleStartCourseSession();

    const auto roster = rig.cloud.waitForRequest("GET", TestCloudAttendance::ROSTER_GET, 20s);
    ASSERT_TRUE(roster) << "no roster request; stage " << session->initStage();
    EXPECT_EQ(session->initStage(), int(clsVellCourseSession::INIT_COMPLETED));
    EXPECT_EQ(session->attendanceId(), ATTENDANCE_ID);

    const auto asked = rig.cloud.requests("GET", ATTENDANCES_GET);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front().path, "/v1/meetings/" + s(MEETING_ID) + "/attendances");
    EXPECT_EQ(asked.front().query, "ended=null");
    EXPECT_EQ(asked.front().replyStatus, 200);
    expectBearerHeaders(asked.front());

    // Signed form without a token, accepted by the cloud.
    EXPECT_EQ(roster->path, "/pelvar/v3/course/attendance/info/" + s(ATTENDANCE_ID));
    EXPECT_EQ(roster->header("Authorization").rfind("PLVR ", 0), 0u);
    EXPECT_EQ(roster->authUserId, s(rig.userId)) << "the cloud did not accept the signature";
    EXPECT_FALSE(roster->header("Date").empty());
    EXPECT_EQ(roster->header("Client-Tag"), s(VCM::VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER));
    EXPECT_EQ(roster->replyStatus, 200);

    ASSERT_TRUE(info.count() == 1 || info.wait(kWaitMs));
    ASSERT_EQ(info.count(), 1);
    EXPECT_EQ(info.at(0).at(0).toString(), ATTENDANCE_ID);
    const QJsonObject document = info.at(0).at(1).value<QJsonDocument>().object();
    EXPECT_EQ(document.value(QStringLiteral("id")).toString(), ATTENDANCE_ID);
    EXPECT_TRUE(document.contains(QStringLiteral("checkedInCount")));
    // Gone while the toolbar is whole: its closing socket reports to the toolbar.
    delete session;
}

// ---- Location and Bluetooth switches

struct SwitchKind
{
    const char *name;
    const char *key;
    std::function<void(clsVellCourseSession *, bool)> set;
    void (clsVellCourseSession::*complete)(bool);
    void (clsVellCourseSession::*otherComplete)(bool);
    const char *errorSlot;
    const char *okSlot;
};

const std::vector<SwitchKind> &switchKinds()
{
    static const std::vector<SwitchKind> kinds{
        {"location", "requireLocation", [](clsVellCourseSession *c, bool v) { c->setAttendanceLocation(v); },
         &clsVellCourseSession::on_geolocationSuspendRequestComplete,
         &clsVellCourseSession::on_bluetoothSuspendRequestComplete, "handleGeolocationSuspendRequestError",
         "handleShowToolbarAfterLocationErrorClosed"},
        {"bluetooth", "requireBluetooth", [](clsVellCourseSession *c, bool v) { c->setAttendanceBluetooth(v); },
         &clsVellCourseSession::on_bluetoothSuspendRequestComplete,
         &clsVellCourseSession::on_geolocationSuspendRequestComplete, "handleBleAttendanceSuspendRequestError",
         "handleShowToolbarAfterBleAttendanceErrorClosed"},
    };
    return kinds;
}

TEST_F(CourseSessionAttendance, SwitchSendsTheMergePatchAndReportsSuccess)
{
    for (const SwitchKind &kind : switchKinds()) {
        for (const bool value : {true, false}) {
            SCOPED_TRACE(std::string(kind.name) + (value ? " on" : " off"));
            // Start from the opposite, so the cloud's state shows the patch.
            TestCloudAttendance::Attendance held{s(ATTENDANCE_ID), s(MEETING_ID)};
            held.requireLocation = held.requireBluetooth = !value;
            attendance.addAttendance(held);
            rig.cloud.clearRequests();
            rig.toolbar->show();

            clsVellCourseSession *session = makeSession();
            session->setAttendanceId(ATTENDANCE_ID);
            QSignalSpy complete(session, kind.complete);
            QSignalSpy other(session, kind.otherComplete);
            kind.set(session, value);

            ASSERT_TRUE(complete.wait(kWaitMs));
            const auto requests = rig.cloud.requests("PATCH", TestCloudAttendance::ATTENDANCE_PATCH);
            ASSERT_EQ(requests.size(), 1u);
            const TestCloudRequest &seen = requests.front();
            EXPECT_EQ(seen.path, "/v1/attendances/" + s(ATTENDANCE_ID));
            EXPECT_EQ(seen.body, std::string("{ \"") + kind.key + "\" : " + (value ? "true" : "false") + " }");
            EXPECT_EQ(seen.header("Content-Type"), "application/merge-patch+json");
            EXPECT_EQ(seen.header("Content-Length"), std::to_string(seen.body.size()));
            expectBearerHeaders(seen);
            EXPECT_EQ(seen.replyStatus, 200);

            const auto after = attendance.attendance(s(ATTENDANCE_ID));
            ASSERT_TRUE(after);
            const bool patched =
                std::string(kind.key) == "requireLocation" ? after->requireLocation : after->requireBluetooth;
            EXPECT_EQ(patched, value);

            ASSERT_EQ(complete.count(), 1);
            EXPECT_EQ(complete.at(0).at(0).toBool(), true);
            EXPECT_EQ(other.count(), 0);
            EXPECT_TRUE(rig.toolbar->isVisible());
            delete session;
        }
    }
}

TEST_F(CourseSessionAttendance, FailedSwitchReportsFalseOnceAndKeepsAWayBackForTheToolbar)
{
    struct Failure
    {
        const char *name;
        QString attendanceId;
        std::optional<TestCloudFault> fault;
        std::string expectedPath;
        const char *errorName;
        int transferTimeoutMs = 0; // else the session's own
    };
    const std::vector<Failure> failures{
        {"server error", ATTENDANCE_ID, TestCloudFault::withStatus(500), "/v1/attendances/" + s(ATTENDANCE_ID),
         "InternalServerError"},
        // Only the stall waits for the time-out. Kept short, it could end the
        // request before a loaded cloud had read it: the cloud would never
        // record it, or record it during a later row.
        {"stalled reply", ATTENDANCE_ID, TestCloudFault::stalledBody(), "/v1/attendances/" + s(ATTENDANCE_ID),
         "OperationCanceledError", kStallTransferMs},
        {"unknown attendance", QStringLiteral("not-open"), {}, "/v1/attendances/not-open", "ContentNotFoundError"},
        // No attendance known: nothing is sent, the switch fails all the same.
        {"no attendance id", QString(), {}, std::string(), "ProtocolUnknownError"},
        // The id stays one path segment.
        {"id with a slash", QStringLiteral("a/b"), {}, "/v1/attendances/a%2Fb", "ContentNotFoundError"},
    };
    clsVellCourseSession::setSwitchErrorDialogFactory(&clsQmlErrorDialog::createSwitchErrorDialog);
    struct FactoryReset
    {
        ~FactoryReset() { clsVellCourseSession::setSwitchErrorDialogFactory(nullptr); }
    } factoryReset;
    for (const SwitchKind &kind : switchKinds()) {
        for (const Failure &f : failures) {
            SCOPED_TRACE(std::string(kind.name) + ": " + f.name);
            rig.cloud.clearRequests();
            rig.cloud.clearScripts("PATCH", TestCloudAttendance::ATTENDANCE_PATCH);
            if (f.fault)
                rig.cloud.queueFault("PATCH", TestCloudAttendance::ATTENDANCE_PATCH, *f.fault);
            rig.toolbar->show();
            rig.toolbar->clearCalls();

            clsVellCourseSession *session = makeSession();
            if (f.transferTimeoutMs)
                session->setTransferTimeout(f.transferTimeoutMs);
            session->setAttendanceId(f.attendanceId);
            QSignalSpy complete(session, kind.complete);
            QSignalSpy other(session, kind.otherComplete);
            LogCapture log(LogCapture::Typed);
            kind.set(session, true);

            ASSERT_TRUE(complete.wait(kWaitMs));
            if (f.expectedPath.empty()) {
                EXPECT_TRUE(rig.cloud.requests("PATCH", TestCloudAttendance::ATTENDANCE_PATCH).empty());
            } else {
                const auto seen =
                    rig.cloud.waitForRequest([&](const TestCloudRequest &r) { return r.method == "PATCH"; });
                ASSERT_TRUE(seen);
                EXPECT_EQ(seen->path, f.expectedPath);
            }
            EXPECT_TRUE(log.has((std::string("warning ") + kind.errorSlot + " " + f.errorName).c_str()))
                << log.lines().join(QLatin1Char('\n')).toStdString();

            // The finished signal follows the error; it must not add a success.
            QCoreApplication::processEvents();
            ASSERT_EQ(complete.count(), 1);
            EXPECT_EQ(complete.at(0).at(0).toBool(), false);
            EXPECT_EQ(other.count(), 0);
            // The error dialog takes the toolbar's place ...
            const char *dialogClass = kind.okSlot == std::string("handleShowToolbarAfterLocationErrorClosed")
                                          ? "LocationErrorDialog"
                                          : "BleAttendanceErrorDialog";
            QPointer<clsQmlErrorDialog> dialog;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->inherits(dialogClass) && w->isVisible())
                    dialog = qobject_cast<clsQmlErrorDialog *>(w);
            ASSERT_TRUE(dialog) << dialogClass;
            EXPECT_FALSE(rig.toolbar->isVisible());

            // ... until its OK brings the class toolbar back and the dialog goes.
            dialog->handleOkayClicked();
            EXPECT_EQ(rig.toolbar->callCount(QStringLiteral("showAndRaise")), 1);
            EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, kWaitMs));
            delete session;
        }
    }
}

TEST_F(CourseSessionAttendance, ErrorDialogGoesOnOkAfterTheSessionWent)
{
    clsVellCourseSession::setSwitchErrorDialogFactory(&clsQmlErrorDialog::createSwitchErrorDialog);
    struct FactoryReset
    {
        ~FactoryReset() { clsVellCourseSession::setSwitchErrorDialogFactory(nullptr); }
    } factoryReset;
    rig.cloud.queueFault("PATCH", TestCloudAttendance::ATTENDANCE_PATCH, TestCloudFault::withStatus(500));
    const SwitchKind &kind = switchKinds().front();
    clsVellCourseSession *session = makeSession();
    session->setAttendanceId(ATTENDANCE_ID);
    QSignalSpy complete(session, kind.complete);
    kind.set(session, true);
    ASSERT_TRUE(complete.wait(kWaitMs));

    QPointer<clsQmlErrorDialog> dialog;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *candidate = qobject_cast<clsQmlErrorDialog *>(w); candidate && candidate->isVisible())
            dialog = candidate;
    ASSERT_TRUE(dialog);
    delete session;
    dialog->handleOkayClicked();
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, kWaitMs));
}

// ---- Participants

TEST_F(CourseSessionAttendance, ParticipantsGoToTheToolbarOnlyAsANonEmptyList)
{
    const std::vector<TestCloudAttendance::Participant> two{{"p-1", "u-1", "Ada", "Byron"},
                                                            {"p-2", "u-2", "Alan", "Turing"}};
    attendance.setParticipants(s(MEETING_ID), two);
    const QJsonDocument twoDoc =
        QJsonDocument::fromJson(QByteArray::fromStdString(TestCloudAttendance::participantsDocument(two)));

    struct Case
    {
        const char *name;
        std::optional<TestCloudReply> scripted; // else the cloud's own list
        std::optional<TestCloudFault> fault;
        bool toolbarCalled;
        const char *logLine;
    };
    // clang-format off
    const std::vector<Case> cases{
        {"two participants", {}, {}, true, "handleParticipantsRequestFinished participantsReplyJsonDoc array has entries."},
        {"empty list", TestCloudReply::json(200, "[]"), {}, false,
         "handleParticipantsRequestFinished participantsReplyJsonDoc array has no entries."},
        {"object", TestCloudReply::json(200, "{\"participants\":[]}"), {}, false,
         "handleParticipantsRequestFinished participantsReplyJsonDoc is not an array."},
        {"empty body", TestCloudReply::json(200, ""), {}, false,
         "handleParticipantsRequestFinished Empty reply from participants API."},
        {"server error", {}, TestCloudFault::withStatus(500, "[{\"participantId\":\"x\"}]"), false,
         "handleParticipantsRequestError InternalServerError"},
        {"stalled reply", {}, TestCloudFault::stalledBody(), false, "handleParticipantsRequestError OperationCanceledError"},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rig.cloud.clearRequests();
        rig.cloud.clearScripts("GET", TestCloudAttendance::PARTICIPANTS_GET);
        if (c.scripted)
            rig.cloud.setReply("GET", TestCloudAttendance::PARTICIPANTS_GET, *c.scripted);
        if (c.fault)
            rig.cloud.queueFault("GET", TestCloudAttendance::PARTICIPANTS_GET, *c.fault);
        rig.toolbar->clearCalls();

        clsVellCourseSession *session = makeSession(false, true);
        session->setTransferTimeout(kShortTransferMs);
        LogCapture log;
        // The caller's meeting id is not the one asked for.
        session->sendParticipantsRequest(QStringLiteral("some-other-meeting"));

        const auto seen = rig.cloud.waitForRequest("GET", TestCloudAttendance::PARTICIPANTS_GET);
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->path, "/v1/meetings/" + s(MEETING_ID) + "/participants");
        expectBearerHeaders(*seen);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return log.anyContains(QStringLiteral("participantsReplyJsonDoc=")); }, kWaitMs));
        EXPECT_TRUE(log.has(c.logLine)) << log.lines().join(QLatin1Char('\n')).toStdString();

        const auto calls = rig.toolbar->callsTo(QStringLiteral("updateParticipantCount"));
        ASSERT_EQ(calls.size(), c.toolbarCalled ? 1 : 0);
        if (c.toolbarCalled) {
            EXPECT_EQ(calls.front().args.at(0).value<QJsonDocument>(), twoDoc);
        }

        LogCapture late;
        invoke(session, "handleParticipantsRequestFinished");
        EXPECT_TRUE(late.anyContains(QStringLiteral("m_getParticipantsReply is NULL")));
        delete session;
    }
}

// ---- Groups present

TEST_F(CourseSessionAttendance, GroupsCountIsAPlainDecimalNumber)
{
    attendance.setPresentGroupsCount(s(MEETING_ID), 3);
    struct Case
    {
        const char *name;
        std::optional<TestCloudReply> scripted; // else the cloud's own count
        int expected;
    };
    const std::vector<Case> cases{
        {"the digit 3", {}, 3},
        {"a larger count", TestCloudReply::text(200, "12"), 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rig.cloud.clearRequests();
        rig.cloud.clearScripts("GET", TestCloudAttendance::PRESENT_GROUPS_COUNT_GET);
        if (c.scripted)
            rig.cloud.setReply("GET", TestCloudAttendance::PRESENT_GROUPS_COUNT_GET, *c.scripted);

        clsVellCourseSession *session = makeSession();
        QSignalSpy changed(session, &clsVellCourseSession::on_presentGroupsCountChanged);
        session->handleRequestPresentGroupsCount();

        const auto seen = rig.cloud.waitForRequest("GET", TestCloudAttendance::PRESENT_GROUPS_COUNT_GET);
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->path, "/v1/meetings/" + s(MEETING_ID) + "/views/present-groups-count");
        expectBearerHeaders(*seen);
        ASSERT_TRUE(changed.wait(kWaitMs));
        ASSERT_EQ(changed.count(), 1);
        // No question runs: respondent count and question type are 0.
        EXPECT_EQ(changed.at(0), (QList<QVariant>{c.expected, 0, 0}));
        EXPECT_EQ(session->presentGroupsCount(), c.expected);

        LogCapture late;
        invoke(session, "handlePresentGroupsCountRequestFinished");
        EXPECT_TRUE(late.anyContains(QStringLiteral("m_presentGroupsCountReply is NULL")));
        EXPECT_EQ(changed.count(), 1);
        delete session;
    }
}

// A reply that tells no count is no count of 0: the count stays, and the
// cloud is asked again until it gives one.
TEST_F(CourseSessionAttendance, AGroupsCountNotHadIsAskedForAgainAndNeverReadAsZero)
{
    attendance.setPresentGroupsCount(s(MEETING_ID), 3);
    struct Case
    {
        const char *name;
        std::optional<TestCloudReply> reply;
        std::optional<TestCloudFault> fault;
    };
    const std::vector<Case> cases{
        {"words after the digits", TestCloudReply::text(200, "3 groups"), {}},
        {"a JSON object", TestCloudReply::json(200, "{\"count\":3}"), {}},
        {"empty body", TestCloudReply::text(200, ""), {}},
        {"server error with a number", {}, TestCloudFault::withStatus(500, "3")},
        {"stalled reply", {}, TestCloudFault::stalledBody()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rig.cloud.clearRequests();
        rig.cloud.clearScripts("GET", TestCloudAttendance::PRESENT_GROUPS_COUNT_GET);
        // Twice, so the first retry fails too and the next waits longer.
        for (int i = 0; i < 2; ++i) {
            if (c.reply)
                rig.cloud.queueReply("GET", TestCloudAttendance::PRESENT_GROUPS_COUNT_GET, *c.reply);
            if (c.fault)
                rig.cloud.queueFault("GET", TestCloudAttendance::PRESENT_GROUPS_COUNT_GET, *c.fault);
        }

        clsVellCourseSession *session = makeSession();
        session->setTransferTimeout(kShortTransferMs);
        session->setFetchRetryDelays(50, 400);
        QSignalSpy changed(session, &clsVellCourseSession::on_presentGroupsCountChanged);
        session->handleRequestPresentGroupsCount();

        ASSERT_TRUE(changed.wait(kWaitMs));
        EXPECT_EQ(changed.count(), 1) << "a count was told before the cloud gave one";
        EXPECT_EQ(changed.at(0), (QList<QVariant>{3, 0, 0}));
        EXPECT_EQ(session->presentGroupsCount(), 3);
        EXPECT_EQ(rig.cloud.requests("GET", TestCloudAttendance::PRESENT_GROUPS_COUNT_GET).size(), 3u);
        delete session;
    }
}

// Refused for the sign-in's token: the instructor is told the sign-in
// ended, as by every other request of the class.
TEST_F(CourseSessionAttendance, AttendancesOrGroupsCountRefusedForTheTokenBringTheSignInNotice)
{
    clsVellCourseSession::setRetryDialogFactory(&clsRetryDialogForm::createRetryDialog);
    int signInsOffered = 0;
    clsVellCourseSession::setSignInAgainHandler([&] { ++signInsOffered; });
    struct Case
    {
        const char *name;
        const char *route;
        void (clsVellCourseSession::*ask)();
    };
    const Case cases[] = {
        {"attendances", ATTENDANCES_GET, &clsVellCourseSession::handleRequestAttendanceId},
        {"present groups", TestCloudAttendance::PRESENT_GROUPS_COUNT_GET,
         &clsVellCourseSession::handleRequestPresentGroupsCount},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rig.cloud.queueFault("GET", c.route, TestCloudFault::withStatus(401));
        clsVellCourseSession *session = makeSession();
        (session->*c.ask)();
        EXPECT_TRUE(waitUntil([&] {
            return session->signInEndedDialog() && session->signInEndedDialog()->isVisible();
        })) << "no sign-in notice";
        delete session;
    }
    clsVellCourseSession::setSignInAgainHandler({});
    clsVellCourseSession::setRetryDialogFactory({});
}

TEST_F(CourseSessionAttendance, ANewGroupsCountRequestDropsThePendingOne)
{
    // The first reply would arrive while the second is still pending; read
    // through the member, it would report the second's unfinished body.
    rig.cloud.queueFault("GET", TestCloudAttendance::PRESENT_GROUPS_COUNT_GET, TestCloudFault::delayed(1000ms));
    rig.cloud.queueReply("GET", TestCloudAttendance::PRESENT_GROUPS_COUNT_GET, TestCloudReply::text(200, "7"));
    rig.cloud.queueFault("GET", TestCloudAttendance::PRESENT_GROUPS_COUNT_GET, TestCloudFault::delayed(4000ms));
    rig.cloud.queueReply("GET", TestCloudAttendance::PRESENT_GROUPS_COUNT_GET, TestCloudReply::text(200, "2"));

    clsVellCourseSession *session = makeSession();
    QSignalSpy changed(session, &clsVellCourseSession::on_presentGroupsCountChanged);
    session->handleRequestPresentGroupsCount();
    ASSERT_TRUE(rig.cloud.waitForRequest("GET", TestCloudAttendance::PRESENT_GROUPS_COUNT_GET));
    session->handleRequestPresentGroupsCount();

    ASSERT_TRUE(changed.wait(kWaitMs));
    EXPECT_EQ(rig.cloud.requests("GET", TestCloudAttendance::PRESENT_GROUPS_COUNT_GET).size(), 2u);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 2) << "the dropped request's slot reported a count";
    EXPECT_EQ(session->presentGroupsCount(), 2);
}

// ---- Without the REST core

TEST_F(CourseSessionAttendance, WithoutTheRestCoreNothingIsSent)
{
    struct Case
    {
        const char *line;
        std::function<void(clsVellCourseSession *)> call;
    };
    const std::vector<Case> cases{
        {"handleRequestAttendanceId No connection manager", [](auto *c) { c->handleRequestAttendanceId(); }},
        {"sendParticipantsRequest No connection manager", [](auto *c) { c->sendParticipantsRequest(MEETING_ID); }},
        {"handleRequestPresentGroupsCount No connection manager",
         [](auto *c) { c->handleRequestPresentGroupsCount(); }},
        {"setAttendanceLocation No connection manager", [](auto *c) { c->setAttendanceLocation(true); }},
        {"setAttendanceBluetooth No connection manager", [](auto *c) { c->setAttendanceBluetooth(false); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        clsVellCourseSession *session = makeSession();
        session->setAttendanceId(ATTENDANCE_ID);
        QSignalSpy groups(session, &clsVellCourseSession::on_presentGroupsCountChanged);
        QSignalSpy location(session, &clsVellCourseSession::on_geolocationSuspendRequestComplete);
        QSignalSpy bluetooth(session, &clsVellCourseSession::on_bluetoothSuspendRequestComplete);
        rig.cloud.clearRequests();
        rig.toolbar->clearCalls();

        rig.mainWindow.m_connectionManager = nullptr;
        {
            LogCapture log(LogCapture::Typed);
            c.call(session);
            EXPECT_TRUE(log.has((std::string("critical ") + c.line).c_str()));
        }
        rig.mainWindow.m_connectionManager = rig.core.get();

        // A request sent after it is the only one the cloud sees.
        QNetworkAccessManager probe;
        std::unique_ptr<QNetworkReply> reply(
            probe.get(QNetworkRequest(QUrl(rig.serviceBaseUrl() + QStringLiteral("/probe")))));
        ASSERT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, kWaitMs));
        const auto seen = rig.cloud.requests();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen.front().path, "/probe");
        EXPECT_EQ(groups.count() + location.count() + bluetooth.count(), 0);
        EXPECT_TRUE(rig.toolbar->calls().isEmpty());
        delete session;
    }
}

} // namespace
