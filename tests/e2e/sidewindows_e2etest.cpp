// The windows beside the toolbar as an instructor reaches them: the course
// list again right after a class, the desktop timer from the tools menu, the
// students' reactions, and the roster and student list from the toolbar;
// driven through the display's input and watched through the screen, the
// cloud's record and the application's log.

#include "E2eClassSteps.h"
#include "E2eSideWindows.h"
#include "E2eTimerWindow.h"

#include "support/testcloud/TestCloudAnalytics.h"
#include "support/testcloud/TestCloudAttendance.h"
#include "support/testcloud/TestCloudCourse.h"
#include "support/testcloud/TestCloudReactions.h"
#include "support/testcloud/TestCloudSessionSocket.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using testcloud::TestCloudAttendance;
using testcloud::TestCloudReactions;
using namespace e2eside;
using namespace e2etimer;

// A desktop colour the timer does not use, and points inside the timer
// window's edges, beside its card: there the desktop shows.
const QString kTimerBackdrop = QStringLiteral("#2e7d32");
// This is the same colour as the string above, in the form the pixel check compares with. The
// string paints the desktop, so changing just one of the two makes the check fail.
const QRgb kTimerBackdropRgb = qRgb(0x2e, 0x7d, 0x32);
// The points are offsets from the window's top-left corner: near the left and right edges, then
// near the top and bottom. For a window at (500, 200) they read the screen at (504, 350), (766,
// 350), (635, 204) and (635, 503).
const QPoint kBesideTheCard[] = {{4, 150}, {266, 150}, {135, 4}, {135, 303}};

// Compares one screenshot with the backdrop at the four points and leaves the colours it read in
// `seen` for the failure message. It makes a single attempt, so the caller polls it until the
// window has been placed and drawn.
bool desktopBesideTheTimerCard(const E2eDisplay &display, const QString &timer, std::string &seen)
{
    const auto frame = display.geometry(timer);
    const QImage screen = display.screenshot();
    // Returning before `seen` is cleared keeps the colours of the last attempt that could read the
    // screen.
    if (!frame || screen.isNull())
        return false;
    seen.clear();
    bool desktop = true;
    // The loop goes on after a point that does not match, so `seen` names all four colours and
    // shows which side is covered.
    for (const QPoint &p : kBesideTheCard) {
        const QRgb pixel = screen.pixel(frame->topLeft() + p);
        seen += QColor(pixel).name().toStdString() + " ";
        // Each channel may be off by 12: red 46 accepts 34 to 58, green 125 accepts 113 to 137 and
        // blue 50 accepts 38 to 62. A black frame misses on all three.
        desktop = desktop && std::abs(qRed(pixel) - qRed(kTimerBackdropRgb)) <= 12
                  && std::abs(qGreen(pixel) - qGreen(kTimerBackdropRgb)) <= 12
                  && std::abs(qBlue(pixel) - qBlue(kTimerBackdropRgb)) <= 12;
    }
    return desktop;
}

// Runs a whole class with a poll first, so that the course list comes back through the end of a
// class and not through a sign-in. The pick is then judged by what the cloud received: one more
// meeting start, for the event, and no further load of the page.
TEST_F(E2e, AnEventPickedRightAfterAClass)
{
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    const std::string questionId = startPoll(toolbar, classbar::kPolling);
    ASSERT_FALSE(questionId.empty());
    ASSERT_TRUE(answerPoll(questionId, {"B", "A"}, {"C"}));
    // Three answers were given above, two in the first list and one in the second, and the toolbar
    // has to show their sum before the poll is stopped.
    waitForCount(toolbar, 3);
    ASSERT_TRUE(stopPoll(toolbar, questionId));
    ASSERT_TRUE(endClass(toolbar));

    step("pick the demo event at once");
    const auto courses = waitForWindow(kCoursesTitle);
    ASSERT_TRUE(courses);
    screenshot("02-courses-after-the-class");
    // The finished class has already left a meeting start and page loads in the cloud's record.
    // Both counts are taken before the click, so that the checks below measure just what the pick
    // adds.
    const std::size_t startsBefore = requestsTo("POST", testcloud::TestCloudMeeting::START_MEETING_POST).size();
    const std::size_t pageLoadsBefore = requestsTo("GET", TestCloudWebApp::PAGE_GET).size();
    // One click, as a user makes it: the list on screen must take it.
    ASSERT_TRUE(display.activate(*courses));
    // The event is the second entry of the list, one row step below the first course. The waits
    // below look for the event's id, so a change in the list's order fails there.
    ASSERT_TRUE(clickIn(*courses, kFirstCourse + QPoint(0, kCourseStep)));

    step("the event starts and its toolbar is on top");
    ASSERT_TRUE(waitForLog(QStringLiteral("Starting course ") + QLatin1String(TestCloudWebApp::DEMO_EVENT_ID)));
    // The count() test comes first because at() throws for a request that has no such parameter.
    ASSERT_TRUE(waitForRequest("POST", testcloud::TestCloudMeeting::START_MEETING_POST, [&](const TestCloudRequest &r) {
        return r.params.count("courseid") && r.params.at("courseid") == TestCloudWebApp::DEMO_EVENT_ID;
    }));
    // Exactly one more start is expected: a pick that the application handled twice would show
    // here as two.
    EXPECT_EQ(requestsTo("POST", testcloud::TestCloudMeeting::START_MEETING_POST).size(), startsBefore + 1);
    // The pick changes the page's address twice (the class's course goes,
    // the event comes); a load of the page in between loses the click
    // whenever the load wins the race.
    EXPECT_EQ(requestsTo("GET", TestCloudWebApp::PAGE_GET).size(), pageLoadsBefore)
        << "the page was loaded again while it took the pick";
    EXPECT_FALSE(toolbarOnTop("03-event-toolbar").isEmpty());
}

TEST_F(E2e, TheTimerFromTheToolsMenu)
{
    // The backdrop is set before any window opens, so the points beside the card can match it as
    // soon as the timer is drawn.
    ASSERT_TRUE(display.setBackdrop(kTimerBackdrop));
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());

    step("the tools menu shows the timer");
    const auto timer = showTimerFromToolsMenu(display, toolbar, WAIT_MS);
    ASSERT_TRUE(timer) << "no timer window";
    // Only the card is drawn, no frame of black around it.
    std::string seen;
    // This is polled because a window can be listed before its content is on screen. It is an
    // expectation and not an assertion, so the countdown is still tested when the edges are wrong.
    EXPECT_TRUE(
        waitFor("the desktop beside the card", [&] { return desktopBesideTheTimerCard(display, *timer, seen); }))
        << "beside the card: " << seen;
    screenshot("03-timer-set-up");
    // The cloud hears that the desktop timer was shown, for the class it runs in.
    const std::string meetingId = services->meetings.meetings().back().meetingId;
    // Matching the meeting id as well as the event type keeps an event of another class from
    // passing.
    EXPECT_TRUE(
        waitForRequest("POST", testcloud::TestCloudAnalytics::MEETING_EVENTS_POST, [&](const TestCloudRequest &r) {
            // A body that is not a JSON object parses to an empty object, whose values are empty
            // strings, so such a request is passed over without an error.
            const QJsonObject event = QJsonDocument::fromJson(QByteArray::fromStdString(r.body)).object();
            return event.value(QStringLiteral("eventType")).toString() == QStringLiteral("DESKTOP_TIMER_SHOWN")
                   && event.value(QStringLiteral("meetingId")).toString().toStdString() == meetingId;
        }));

    step("start the two minutes it offers");
    ASSERT_TRUE(clickIn(*timer, kTimerStart));
    E2eTextMatch first;
    ASSERT_TRUE(waitFor("the countdown on screen",
                        [&] {
                            first = timerDigits(display, *timer);
                            // The set-up view's two minutes are 120 seconds and do not pass, so
                            // this waits for a reading that has really begun to fall. `first`
                            // keeps the last reading, for the message and for the comparison
                            // below.
                            return first.mismatch < 0.5 && secondsOf(first.text) > 0 && secondsOf(first.text) < 120;
                        }))
        << "the digits read " << first.text.toStdString() << " (mismatch " << first.mismatch << ")";
    screenshot("04-counting");
    E2eTextMatch later;
    ASSERT_TRUE(waitFor("the count going down",
                        [&] {
                            later = timerDigits(display, *timer);
                            // The second reading must be at least two seconds lower: after 118 it
                            // has to be 116 or less. A difference of one second is not enough.
                            return later.mismatch < 0.5 && secondsOf(later.text) > 0
                                   && secondsOf(later.text) < secondsOf(first.text) - 1;
                        }))
        << "first " << first.text.toStdString() << ", then " << later.text.toStdString();
    screenshot("05-counted-down");

    // The same button position is read before and after the stop: its label is End while the timer
    // counts and Start in the set-up view, which is how the end of the countdown is recognised
    // below.
    EXPECT_EQ(timerButtonLabel(display, *timer).toStdString(), "End");

    step("End stops it");
    ASSERT_TRUE(clickIn(*timer, kTimerEnd));
    ASSERT_TRUE(waitFor("the set-up view again, with its Start",
                        [&] { return timerButtonLabel(display, *timer) == QStringLiteral("Start"); }));
    screenshot("06-ended");
}

// Follows one reaction from the cloud to the screen. Since each emoji's picture has its own
// colour, counting pixels of that colour tells which picture was drawn without comparing images.
TEST_F(E2e, AReactionFromTheClassShowsItsPicture)
{
    // Pictures the cloud serves itself, each its own colour.
    services->reactions.setConfig(TestCloudReactions::servedConfig(cloud.tlsBaseUrl()));
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    const std::string meetingId = services->meetings.meetings().back().meetingId;

    step("reactions switched on from the tools menu");
    ASSERT_TRUE(pickToolsRow(display, toolbar, kReactionsRow, WAIT_MS)) << "no tools menu";
    // The click on the menu row is not proof enough; the cloud has to hold reactions as active for
    // this very meeting before the test goes on.
    ASSERT_TRUE(waitFor("reactions on in the cloud", [&] { return services->reactions.isActive(meetingId); }));
    const std::size_t pictures = TestCloudReactions::servedEmojis().size();
    // The number must be equal, not just reached: one answered request for each served emoji. A
    // picture fetched twice would carry the count past the goal and the wait would fail.
    ASSERT_TRUE(waitFor("every emoji's picture fetched",
                        [&] { return answered("GET", TestCloudReactions::EMOJI_IMAGE_GET) == pictures; }));
    const std::string channel = "private-reactions-" + meetingId;
    // An event is sent to the clients subscribed at that moment, so triggering it before the
    // subscription would lose it.
    ASSERT_TRUE(services->pusher.waitForSubscription(channel, std::chrono::milliseconds(WAIT_MS)));

    step("a student's reaction arrives");
    const TestCloudReactions::ServedEmoji &sent = TestCloudReactions::servedEmojis().front();
    const QJsonObject counts{{QString::fromStdString(sent.code), 3}};
    const QJsonObject event{{QStringLiteral("emojiCounts"), counts}};
    // trigger() returns how many clients heard the event. Exactly one, the application, must have
    // done so before a missing picture can be blamed on the drawing.
    ASSERT_EQ(services->pusher.trigger(channel, "reactionsCount",
                                       QJsonDocument(event).toJson(QJsonDocument::Compact).toStdString()),
              1u);

    step("its picture shows in the reactions window");
    // The reactions window sits in the screen's lower right corner.
    const QRect corner(E2eDisplay::WIDTH - 300, E2eDisplay::HEIGHT - 400, 300, 400);
    // More than 100 pixels of the sent colour are asked for, so a few pixels that happen to match
    // do not count as the picture.
    ASSERT_TRUE(waitFor("the reaction's picture on screen",
                        [&] { return pixelsOf(display.screenshot(), corner, sent.rgb) > 100; }));
    // The other colours are all looked for in this one image, taken after the sent picture
    // appeared. Fewer than 10 matching pixels are let through as stray ones.
    const QImage shown = screenshot("03-reaction");
    for (const auto &other : TestCloudReactions::servedEmojis()) {
        if (other.code == sent.code)
            continue;
        EXPECT_LT(pixelsOf(shown, corner, other.rgb), 10) << other.name << " was drawn too";
    }
}

// The cloud opens the class's attendance of the demo students and says so
// on the live channel; the attendance's id, empty when nobody heard it.
std::string openDemoAttendance(testcloud::TestCloudServices &services, const std::string &meetingId)
{
    // The attendance is stored in the cloud before its start is announced, because the
    // announcement makes the application ask for the roster by this id.
    TestCloudAttendance::Attendance attendance;
    attendance.attendanceId = "attendance-demo";
    attendance.meetingId = meetingId;
    attendance.roster = TestCloudAttendance::demoStudents();
    // Nobody has checked in yet, so the count starts at the size of the whole roster.
    attendance.notCheckedInCount = int(attendance.roster.size());
    services.attendance.addAttendance(attendance);
    const QJsonObject started{{QStringLiteral("attendanceId"), QString::fromStdString(attendance.attendanceId)}};
    const std::size_t heard =
        services.pusher.trigger(std::string("private-") + TestCloudWebApp::DEMO_COURSE_ID, "ATTENDANCE_STARTED",
                                QJsonDocument(started).toJson(QJsonDocument::Compact).toStdString());
    // The id is returned only when exactly one client heard the event; a second listener gives the
    // empty string just as none does.
    return heard == 1 ? attendance.attendanceId : std::string();
}

// Switches attendance off in the course's settings before the class starts, then lets the demo
// students join through the session socket. The names on screen must therefore come from the join
// message, as no attendance is opened here.
TEST_F(E2e, TheStudentListFromTheToolbarNamesTheStudentsWhoJoined)
{
    // A course that takes no attendance lists who joined instead of a roster.
    QJsonObject course =
        QJsonDocument::fromJson(QByteArray::fromStdString(testcloud::TestCloudCourse::demoCourseInformation()))
            .object();
    // value() hands back a copy, so the changed settings have to be inserted into the course
    // again; without that the course would keep attendance on.
    QJsonObject attendance = course.value(QStringLiteral("attendanceSettings")).toObject();
    attendance.insert(QStringLiteral("enableAttendance"), false);
    course.insert(QStringLiteral("attendanceSettings"), attendance);
    services->courses.setCourseInformation(TestCloudWebApp::DEMO_COURSE_ID,
                                           QJsonDocument(course).toJson(QJsonDocument::Compact).toStdString());
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());

    step("the demo students join the class");
    // The join message goes to connected sockets only. Pushed before the application connects, it
    // would reach nobody and the check for one receiver below would fail.
    ASSERT_TRUE(waitFor("the session socket", [&] { return services->sessionSocket.connectedClients() > 0; }));
    QJsonArray joined;
    for (const auto &student : TestCloudAttendance::demoStudents())
        joined.append(
            QJsonObject{{QStringLiteral("userId"), QString::fromStdString(student.userId)},
                        {QStringLiteral("name"), QString::fromStdString(student.firstName + " " + student.lastName)}});
    ASSERT_EQ(services->sessionSocket.pushBinary(testcloud::TestCloudSessionSocket::message(
                  {"sessionJoin"}, QJsonDocument(joined).toJson(QJsonDocument::Compact).toStdString())),
              1u);
    // The 4 is the number of demo students, so it has to change together with demoStudents().
    // Waiting for it makes sure the application has taken the message before the list is opened.
    ASSERT_TRUE(waitForLog(QStringLiteral("Joined[4]")));

    step("the student list opened from the toolbar");
    ASSERT_TRUE(clickIn(toolbar, kAttendeesButton));
    // The roster button is clicked only after the row has changed, since a click made earlier
    // could land on the row that was there before.
    ASSERT_TRUE(waitForRow(toolbar, false));
    screenshot("02-attendance-row");
    ASSERT_TRUE(clickIn(toolbar, kRosterButton));
    ASSERT_TRUE(waitFor("the toolbar grown around the student list", [&] {
        const auto frame = display.geometry(toolbar);
        // The student list is expected at exactly this height, whereas the roster tests below
        // accept this height or more and also ask for a minimum width.
        return frame && frame->height() == 554;
    }));

    step("it names every student who joined");
    std::string seen;
    // The result is kept and checked after the screenshot, so a picture of the list is also saved
    // when names are missing.
    const bool listed =
        waitFor("the students' names on screen", [&] { return demoStudentsListed(display, toolbar, seen); });
    screenshot("03-student-list");
    EXPECT_TRUE(listed) << "read: " << seen;
}

// Here the course keeps its attendance settings, so the toolbar button opens the roster. No
// student joins in this test: the names can come only from the roster the cloud serves for the
// attendance.
TEST_F(E2e, TheRosterFromTheToolbarNamesTheCoursesStudents)
{
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    const std::string meetingId = services->meetings.meetings().back().meetingId;

    step("the cloud opens the class's attendance");
    const std::string attendanceId = openDemoAttendance(*services, meetingId);
    ASSERT_FALSE(attendanceId.empty()) << "the live channel did not carry the attendance's start";
    // Waiting for the request with this attendance's id proves that the application acted on the
    // live event before the roster is opened.
    ASSERT_TRUE(waitForRequest("GET", TestCloudAttendance::ROSTER_GET, [&](const TestCloudRequest &r) {
        return r.params.count("attendanceid") && r.params.at("attendanceid") == attendanceId;
    }));

    step("the roster opened from the toolbar");
    ASSERT_TRUE(clickIn(toolbar, kAttendeesButton));
    ASSERT_TRUE(waitForRow(toolbar, false));
    screenshot("02-attendance-row");
    ASSERT_TRUE(clickIn(toolbar, kRosterButton));
    ASSERT_TRUE(waitFor("the toolbar grown around the roster", [&] {
        const auto frame = display.geometry(toolbar);
        return frame && frame->width() >= 765 && frame->height() >= 554;
    }));

    step("it names every student of the course");
    std::string seen;
    const bool listed =
        waitFor("the students' names on screen", [&] { return demoStudentsListed(display, toolbar, seen); });
    screenshot("03-roster");
    EXPECT_TRUE(listed) << "read: " << seen;
}

// The cloud refuses the roster when the class's attendance opens: the roster
// opened from the toolbar says it could not be loaded, not that nobody
// joined, and once the cloud answers it names the course's students.
TEST_F(E2e, ARosterTheCloudRefusedAtFirstSaysSoAndComesWhenTheCloudAnswers)
{
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    const std::string meetingId = services->meetings.meetings().back().meetingId;

    step("the cloud opens the class's attendance and refuses its roster");
    // Read on the cloud's thread, which may outlive this body.
    const auto rosterDown = std::make_shared<std::atomic<bool>>(true);
    // The fault is in place before the attendance opens, because the roster is requested as soon
    // as its start is heard. It lasts as long as the flag is true, so repeated requests are
    // refused as well. The lambda holds its own share of the flag.
    cloud.setFault("GET", TestCloudAttendance::ROSTER_GET,
                   testcloud::TestCloudFault::withStatus(500).whileTrue([rosterDown] { return rosterDown->load(); }));
    const std::string attendanceId = openDemoAttendance(*services, meetingId);
    ASSERT_FALSE(attendanceId.empty()) << "the live channel did not carry the attendance's start";
    ASSERT_TRUE(waitForRequest("GET", TestCloudAttendance::ROSTER_GET, [&](const TestCloudRequest &r) {
        return r.params.count("attendanceid") && r.params.at("attendanceid") == attendanceId;
    }));

    step("the roster opened from the toolbar says it could not be loaded");
    ASSERT_TRUE(clickIn(toolbar, kAttendeesButton));
    ASSERT_TRUE(waitForRow(toolbar, false));
    ASSERT_TRUE(clickIn(toolbar, kRosterButton));
    ASSERT_TRUE(waitFor("the toolbar grown around the roster", [&] {
        const auto frame = display.geometry(toolbar);
        return frame && frame->width() >= 765 && frame->height() >= 554;
    }));
    // Both titles are offered to the reader so that a wrong one is recognised and named in the
    // failure message, not merely reported as unreadable.
    const QStringList titles{QStringLiteral("The roster could not"), QStringLiteral("No students have joined")};
    QFont titleFont(QStringLiteral("Montserrat"));
    std::string read;
    const bool toldSo = waitFor("the roster's own words on screen", [&] {
        const auto frame = display.geometry(toolbar);
        if (!frame)
            return false;
        // Inside the form's frame, whose sides would make every line dark.
        const QRect inside(frame->left() + 120, frame->top() + 70, frame->width() - 240, frame->height() - 100);
        // The title's first line, read against both titles the form can show.
        const std::vector<E2eTextMatch> lines = namesShown(display.screenshot(), inside, titles, titleFont, 20, 28);
        read.clear();
        for (const E2eTextMatch &match : lines)
            read += match.text.toStdString() + " (" + std::to_string(match.mismatch) + ") ";
        // Only the topmost line counts. It has to be the first title and match closely enough, and
        // the check for an empty list must come before front() is called.
        return !lines.empty() && lines.front().text == titles.first() && lines.front().mismatch < 0.7;
    });
    screenshot("02-roster-not-loaded");
    EXPECT_TRUE(toldSo) << "read: " << read;

    step("the cloud answers: the roster, opened again, names every student");
    rosterDown->store(false);
    // No click lies between lifting the fault and this wait, so the application has to get the
    // attendance without the user's help. Opening the roster again before that could still show
    // the failed state.
    ASSERT_TRUE(waitForLog(QStringLiteral("emit on_attendanceInfoReceived(id, jsonDoc)")));
    // With the roster open, its button sits at the grown toolbar's right end.
    const auto grown = display.geometry(toolbar);
    ASSERT_TRUE(grown);
    // The button is found from the current width, not from a fixed point: at a width of 765 the
    // click lands at x 725.
    ASSERT_TRUE(clickIn(toolbar, QPoint(grown->width() - 40, 30)));
    // The toolbar must have shrunk before the next click, because the closed toolbar has its
    // roster button back at the usual place.
    ASSERT_TRUE(waitFor("the roster closed", [&] {
        const auto frame = display.geometry(toolbar);
        return frame && frame->height() < 554;
    }));
    ASSERT_TRUE(clickIn(toolbar, kRosterButton));
    std::string seen;
    const bool listed =
        waitFor("the students' names on screen", [&] { return demoStudentsListed(display, toolbar, seen); });
    screenshot("03-roster");
    EXPECT_TRUE(listed) << "read: " << seen;
}

} // namespace
