// The live channel as the cloud refuses to set it up at a class start: its
// authorisations refused, or its key and cluster not given. The class still
// counts every answer, the clickers' uploads name the class's attendance, and
// the instructor is told while the channel stays down; refused for a token
// the cloud goes on taking, it comes back with that token. And a channel member
// who sends frames that look like a connection's announcement neither sets
// the connection up again nor multiplies the handling of later events.

#include "E2eClassSteps.h"

#include "support/testcloud/TestCloudAttendance.h"
#include "support/testcloud/TestCloudPusher.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <memory>
#include <set>

namespace {

using testcloud::TestCloudFault;
using testcloud::TestCloudPusher;

const QString kLiveChannelNoticeTitle = QStringLiteral("^Live Updates Unavailable$");

TEST_F(E2e, ARefusedLiveChannelAuthorisationAtTheClassStartStillCountsEveryAnswer)
{
    // The class start's two authorisations are refused; every later one is answered.
    for (int i = 0; i < 2; ++i)
        cloud.queueFault("POST", TestCloudPusher::MEETING_AUTH_PATH, TestCloudFault::withStatus(503));
    signIn();
    ASSERT_FALSE(HasFatalFailure());
    pickCourse(0, TestCloudWebApp::DEMO_COURSE_ID);
    ASSERT_FALSE(HasFatalFailure());

    step("the cloud opens the class's attendance while the live channel is refused");
    ASSERT_TRUE(waitFor("the class start's two refused authorisations",
                        [&] { return requestsTo("POST", TestCloudPusher::MEETING_AUTH_PATH).size() >= 2; }));
    ASSERT_FALSE(services->meetings.meetings().empty());
    const std::string meetingId = services->meetings.meetings().back().meetingId;
    const std::size_t attendanceAsks = requestsTo("GET", testcloud::TestCloudMeeting::ATTENDANCES_GET).size();
    const std::string attendanceId = services->meetings.setOpenAttendances(meetingId, 1).at(0);
    testcloud::TestCloudAttendance::Attendance attendance;
    attendance.attendanceId = attendanceId;
    attendance.meetingId = meetingId;
    services->attendance.addAttendance(attendance);
    const QJsonObject started{{QStringLiteral("attendanceId"), QString::fromStdString(attendanceId)}};
    services->pusher.trigger(std::string("private-") + TestCloudWebApp::DEMO_COURSE_ID, "ATTENDANCE_STARTED",
                             QJsonDocument(started).toJson(QJsonDocument::Compact).toStdString());

    const QString toolbar = toolbarOnTop("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    const auto auths = requestsTo("POST", TestCloudPusher::MEETING_AUTH_PATH);
    ASSERT_GE(auths.size(), 4u);
    EXPECT_EQ(auths[0].replyStatus, 503);
    EXPECT_EQ(auths[1].replyStatus, 503);
    ASSERT_TRUE(waitFor("the class asking for the attendance it missed", [&] {
        return requestsTo("GET", testcloud::TestCloudMeeting::ATTENDANCES_GET).size() > attendanceAsks;
    }));

    const std::string questionId = startPoll(toolbar, classbar::kPolling);
    ASSERT_FALSE(questionId.empty());
    ASSERT_TRUE(answerPoll(questionId, {"A", "B", "B", "C", "D"}, {"A", "C", "C"}));
    waitForCount(toolbar, 8);
    screenshot("02-count-8");

    const std::vector<std::string> uploaded = e2eUploadedAttendanceIds(services->clicker);
    EXPECT_EQ(std::set<std::string>(uploaded.begin(), uploaded.end()), std::set<std::string>{attendanceId});
    EXPECT_TRUE(display.visibleWindows(kLiveChannelNoticeTitle).isEmpty()) << "two refusals are no outage to tell";

    ASSERT_TRUE(stopPoll(toolbar, questionId));
    EXPECT_TRUE(endClass(toolbar, "03-end"));
}

TEST_F(E2e, ALiveChannelWithoutItsKeyAndClusterIsToldAndTheClassStillCounts)
{
    // Asked on the cloud's thread, which may outlive this body.
    const auto refusing = std::make_shared<std::atomic_bool>(true);
    cloud.setFault("GET", TestCloudPusher::CLUSTER_PATH,
                   TestCloudFault::withStatus(500).whileTrue([refusing] { return refusing->load(); }));
    signIn();
    ASSERT_FALSE(HasFatalFailure());
    pickCourse(0, TestCloudWebApp::DEMO_COURSE_ID);
    ASSERT_FALSE(HasFatalFailure());
    const QString toolbar = classToolbar();
    ASSERT_FALSE(toolbar.isEmpty());

    step("the instructor is told the live channel stays down");
    const auto notice = waitForWindow(kLiveChannelNoticeTitle);
    ASSERT_TRUE(notice);
    screenshot("01-told");
    const auto noticeFrame = display.geometry(*notice);
    const auto toolbarFrame = display.geometry(toolbar);
    ASSERT_TRUE(noticeFrame && toolbarFrame);
    EXPECT_FALSE(noticeFrame->intersects(*toolbarFrame)) << "the notice lies over the toolbar's buttons";
    EXPECT_TRUE(services->pusher.subscribedChannels().empty());

    const std::string questionId = startPoll(toolbar, classbar::kPolling);
    ASSERT_FALSE(questionId.empty());
    // No live channel tells the toolbar of these answers.
    for (int i = 0; i < 5; ++i) {
        services->activities.addAnswer(questionId, "phone-student-" + std::to_string(i + 1), "B");
        EXPECT_EQ(testcloud::TestCloudServices::announceAnswer(services->pusher, questionId), 0u);
    }
    waitForCount(toolbar, 5);
    screenshot("02-counted-while-down");

    step("the cloud gives the key and cluster again");
    *refusing = false;
    ASSERT_TRUE(
        waitFor("the live channel's subscription", [&] { return !services->pusher.subscribedChannels().empty(); }));
    EXPECT_TRUE(waitForNoWindow(kLiveChannelNoticeTitle)) << "the notice stayed after the channel came up";
    phoneAnswer(questionId, "phone-student-6", "C");
    waitForCount(toolbar, 6);
    screenshot("03-up-again");

    ASSERT_TRUE(stopPoll(toolbar, questionId));
    EXPECT_TRUE(endClass(toolbar, "04-end"));
}

// The cloud refuses the live channel's first authorisation for the
// instructor's token and takes that very token on every other request: the
// tallies count meanwhile, and the cloud taking the token again brings the
// channel back with it, so the answers are heard live again; nothing says the
// sign-in ended, and no new sign-in is asked for.
TEST_F(E2e, ALiveChannelRefusedOnceForATokenTheCloudTakesComesBackWithThatToken)
{
    cloud.queueFault("POST", TestCloudPusher::MEETING_AUTH_PATH, TestCloudFault::withStatus(401));
    signIn();
    ASSERT_FALSE(HasFatalFailure());
    pickCourse(0, TestCloudWebApp::DEMO_COURSE_ID);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor("the live channel's authorisation refused for the token", [&] {
        const auto auths = requestsTo("POST", TestCloudPusher::MEETING_AUTH_PATH);
        return !auths.empty() && auths.front().replyStatus == 401;
    }));
    // No tally runs before the poll: nothing takes the token yet.
    const QString toolbar = classToolbar();
    ASSERT_FALSE(toolbar.isEmpty());

    const std::string questionId = startPoll(toolbar, classbar::kPolling);
    ASSERT_FALSE(questionId.empty());
    for (int i = 0; i < 3; ++i) {
        services->activities.addAnswer(questionId, "phone-student-" + std::to_string(i + 1), "B");
        testcloud::TestCloudServices::announceAnswer(services->pusher, questionId);
    }
    waitForCount(toolbar, 3);
    screenshot("01-counted-by-tally");

    step("the live channel comes back with the token the cloud takes");
    const std::string course = std::string("private-") + TestCloudWebApp::DEMO_COURSE_ID;
    ASSERT_TRUE(services->pusher.waitForSubscription(course, std::chrono::milliseconds(WAIT_MS)))
        << "the live channel stayed down while the cloud took its token";
    const auto auths = requestsTo("POST", TestCloudPusher::MEETING_AUTH_PATH);
    for (const auto &auth : auths)
        EXPECT_EQ(auth.header("Authorization"), auths.front().header("Authorization")) << "not the class's token";
    phoneAnswer(questionId, "phone-student-4", "C");
    waitForCount(toolbar, 4);
    screenshot("02-heard-live");
    EXPECT_TRUE(display.visibleWindows(QStringLiteral("^Signed out$")).isEmpty()) << "told as an ended sign-in";
    EXPECT_TRUE(display.visibleWindows(kLiveChannelNoticeTitle).isEmpty()) << "one refusal is no outage to tell";

    ASSERT_TRUE(stopPoll(toolbar, questionId));
    EXPECT_TRUE(endClass(toolbar, "03-end"));
}

TEST_F(E2e, FramesOnTheCourseChannelCarryingASocketIdSetNothingUpAgain)
{
    signIn();
    ASSERT_FALSE(HasFatalFailure());
    pickCourse(0, TestCloudWebApp::DEMO_COURSE_ID);
    ASSERT_FALSE(HasFatalFailure());
    const QString toolbar = toolbarOnTop("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    const std::string course = std::string("private-") + TestCloudWebApp::DEMO_COURSE_ID;
    ASSERT_TRUE(services->pusher.waitForSubscription(course));
    const std::string questionId = startPoll(toolbar, classbar::kPolling);
    ASSERT_FALSE(questionId.empty());

    // Once a marker's first trace is in the log, every event sent before it
    // has been handled.
    const auto sendMarker = [&](const std::string &marker) {
        const std::string data = R"({"marker":")" + marker + R"("})";
        EXPECT_EQ(services->pusher.trigger(course, "update", data), 1u);
        return waitForLog(QString::fromStdString(marker));
    };
    step("a channel member sends 100 frames carrying a socket id");
    const std::size_t authsBefore = services->pusher.authRequests();
    const std::size_t framesBefore = services->pusher.framesReceived().size();
    for (int i = 0; i < 100; ++i) {
        const std::string forged = R"({"socket_id":")" + std::to_string(i + 1) + "." + std::to_string(i + 2) + R"("})";
        ASSERT_EQ(services->pusher.trigger(course, i % 2 ? "client-answer" : "client-socket", forged), 1u);
    }
    ASSERT_TRUE(sendMarker("forged-frames-handled"));
    EXPECT_EQ(services->pusher.authRequests(), authsBefore) << "the frames asked the cloud for authorisations";
    int subscribes = 0;
    const auto frames = services->pusher.framesReceived();
    for (std::size_t i = framesBefore; i < frames.size(); ++i)
        subscribes += frames[i].find("\"pusher:subscribe\"") != std::string::npos ? 1 : 0;
    EXPECT_EQ(subscribes, 0);

    step("the next answers reach the toolbar once each");
    ASSERT_TRUE(answerPoll(questionId, {"A", "B", "B", "C", "D"}, {}));
    ASSERT_TRUE(sendMarker("answers-handled"));
    waitForCount(toolbar, 5);
    screenshot("02-count-5");
    EXPECT_EQ(services->pusher.authRequests(), authsBefore);

    ASSERT_TRUE(stopPoll(toolbar, questionId));
    EXPECT_TRUE(endClass(toolbar, "03-end"));
    // The handler's line is written once a burst, its repeats counted when
    // the burst or the connection ends.
    ASSERT_TRUE(waitForLogAfter(QStringLiteral("answers-handled"), QStringLiteral("Pusher: ios.run() is done")));
    const QString log = app->logSinceStart();
    const int from = log.indexOf(QLatin1String("forged-frames-handled"));
    ASSERT_GE(from, 0);
    const QRegularExpression handled(QStringLiteral(
        "courseChannelHandler Pusher: eventName=answer [^\n]*?( \\[repeated (\\d+) more times in \\d+ ms\\])?"
        " \\(/"));
    int answers = 0;
    for (auto match = handled.globalMatch(log.mid(from)); match.hasNext();) {
        const QRegularExpressionMatch line = match.next();
        answers += line.captured(2).isEmpty() ? 1 : line.captured(2).toInt();
    }
    EXPECT_EQ(answers, 5) << "each answer was handled once";
}

// A channel member's event with an escape sequence, a carriage return, a bell
// and a line of its own: the application's log and its standard output show
// them as escapes, so the terminal keeps its colours and screen and the log
// holds no forged line.
TEST_F(E2e, AChannelMembersControlCharactersReachTheLogAndTheTerminalEscaped)
{
    ASSERT_FALSE(startCourse(0, TestCloudWebApp::DEMO_COURSE_ID, "01-toolbar").isEmpty());
    const std::string course = std::string("private-") + TestCloudWebApp::DEMO_COURSE_ID;
    ASSERT_TRUE(services->pusher.waitForSubscription(course));

    step("a channel member sends an event holding control characters");
    const std::string hostile = "\x1b[2J\x1b[31mred\r\a\nDebug: 01/01/2030 00:00:00.000 forged line";
    ASSERT_EQ(services->pusher.trigger(course, "client-x", R"({"text":")" + hostile + R"("})"), 1u);
    ASSERT_EQ(services->pusher.trigger(course, "update", R"({"marker":"hostile-event-handled"})"), 1u);
    ASSERT_TRUE(waitForLog(QStringLiteral("hostile-event-handled")));

    const QString escaped = QStringLiteral("\\x1b[2J\\x1b[31mred\\r\\x07\\nDebug: 01/01/2030 00:00:00.000 forged line");
    QFile stdoutFile(app->folder() + QStringLiteral("/app-stdout.log"));
    ASSERT_TRUE(stdoutFile.open(QIODevice::ReadOnly));
    const QString terminal = QString::fromUtf8(stdoutFile.readAll());
    const QString log = app->logSinceStart();
    for (const QString &text : {log, terminal}) {
        for (const char control : {'\x1b', '\r', '\a'})
            EXPECT_FALSE(text.contains(QLatin1Char(control))) << int(control);
        EXPECT_FALSE(text.contains(QStringLiteral("\nDebug: 01/01/2030")));
        EXPECT_TRUE(text.contains(escaped)) << text.right(4000).toStdString();
    }
    EXPECT_TRUE(log.contains(QStringLiteral("operator() Pusher: event.data={\"text\":\"") + escaped));
}

} // namespace
