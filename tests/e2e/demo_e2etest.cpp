// The demo course and event of the run command's stand-in cloud, as a new
// user tries them: the students on the roster and in a group, a reaction
// with its picture, the course's two pre-authored quizzes, a short-answer
// poll's word cloud, the event's join code and a target question the
// students click on; each with a screenshot of what the user sees.

#include "E2eClassSteps.h"
#include "E2eSideWindows.h"
#include "E2eToolbarWindows.h"
#include "E2eWindowManagerClose.h"

#include "support/testcloud/TestCloudAttendance.h"
#include "support/testcloud/TestCloudDemo.h"
#include "support/testcloud/TestCloudPreAuthoredQuizzes.h"
#include "support/testcloud/TestCloudReactions.h"
#include "support/testcloud/TestCloudWordCloud.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFont>

#include <chrono>
#include <memory>
#include <string>

namespace {

using namespace e2eside;
using namespace toolbarwindows;
using testcloud::TestCloudDemo;
using testcloud::TestCloudReactions;

// The event toolbar's join button, first of its main row, and left of it
// the participants counter's number.
const QPoint kJoinButton(180, 25);
const QRect kParticipantsCount(70, 20, 90, 32);
// In the polling row's open type list, Short Answer (second) and Target (fourth).
const QPoint kShortAnswerItem(175, 59);
const QPoint kTargetItem(175, 125);
// The results pane's word-cloud view button, right of the bar chart's.
const QPoint kWordCloudButton(412, 120);
// Where the results pane shows its chart or word cloud.
const QRect kResultsChart(20, 150, 460, 260);

// The join page, from its window's corner: the code.
const QRect kJoinCode(10, 110, 400, 100);
const QString kJoinTitle = QStringLiteral("^Quorix Duruv Join Code$");

// Pixels of one of the word cloud's ink colours inside the region.
int wordCloudInk(const QImage &screen, const QRect &region)
{
    int ink = 0;
    for (const QRgb colour : {0x1f5fa8u, 0xc0392bu, 0x27864au})
        ink += pixelsOf(screen, region, colour);
    return ink;
}

TEST_F(E2e, TheDemoShowsEveryFeatureWithRealContent)
{
    // The demo as the run command has it, with quicker students.
    TestCloudDemo::Timing timing;
    timing.answerPause = std::chrono::milliseconds(300);
    timing.reactionPause = std::chrono::milliseconds(3000);
    const auto demo = std::make_unique<TestCloudDemo>(cloud, *services, timing);

    const QString toolbar = startClass("01-class-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    const std::string meetingId = services->meetings.meetings().back().meetingId;

    // Whether every name is read in the window's region; what was read goes to `seen`.
    std::string seen;
    const auto namesInWindow = [&](const QString &window, const QRect &region, const QStringList &names,
                                   const QFont &font, int minPixelSize, int maxPixelSize) {
        return windowShowsTexts(display, window, region, names, names, font, minPixelSize, maxPixelSize, seen);
    };

    step("the demo students are on the class's roster");
    ASSERT_TRUE(waitFor("the class's attendance", [&] { return !demo->attendanceOf(meetingId).empty(); }));
    ASSERT_TRUE(waitForRequest("GET", TestCloudAttendance::ROSTER_GET));
    ASSERT_TRUE(clickIn(toolbar, kAttendeesButton));
    ASSERT_TRUE(waitForRow(toolbar, false));
    ASSERT_TRUE(clickIn(toolbar, kRosterButton));
    const bool listed =
        waitFor("the students' names on the roster", [&] { return demoStudentsListed(display, toolbar, seen); });
    screenshot("02-roster");
    EXPECT_TRUE(listed) << "read: " << seen;
    ASSERT_TRUE(clickIn(toolbar, pollrow::kBack));
    ASSERT_TRUE(waitFor("the main row again", [&] {
        const auto frame = display.geometry(toolbar);
        return frame && frame->height() < 100;
    }));

    step("a student's reaction shows with its picture");
    ASSERT_TRUE(pickToolsRow(display, toolbar, kReactionsRow, WAIT_MS)) << "no tools menu";
    ASSERT_TRUE(waitFor("reactions on in the cloud", [&] { return services->reactions.isActive(meetingId); }));
    ASSERT_TRUE(waitFor("every emoji's picture fetched from the cloud", [&] {
        return answered("GET", TestCloudReactions::EMOJI_IMAGE_GET) == TestCloudReactions::servedEmojis().size();
    }));
    ASSERT_TRUE(waitFor("a reaction sent", [&] { return !demo->reactionsSent(meetingId).empty(); }));
    // The reactions window sits in the screen's lower right corner; each
    // picture is a disc of its emoji's own colour.
    const QRect corner(E2eDisplay::WIDTH - 300, E2eDisplay::HEIGHT - 400, 300, 400);
    EXPECT_TRUE(waitFor("a sent reaction's picture on screen", [&] {
        const QImage screen = display.screenshot();
        const auto sent = demo->reactionsSent(meetingId);
        for (const auto &emoji : TestCloudReactions::servedEmojis()) {
            if (sent.count(emoji.code) && pixelsOf(screen, corner, emoji.rgb) > 100)
                return true;
        }
        return false;
    }));
    screenshot("03-reaction");

    step("the groups page lists the demo group");
    ASSERT_TRUE(clickIn(toolbar, kGroupsButton));
    const auto groups = waitForWindow(kGroupsTitle);
    ASSERT_TRUE(groups);
    const QStringList members = demoGroupMembers();
    EXPECT_TRUE(waitFor("the group's members on its page",
                        [&] { return namesInWindow(*groups, groupspage::kMembers, members, pageFont(), 11, 18); }))
        << "read: " << seen;
    screenshot("04-groups");
    ASSERT_TRUE(waitForRequest("GET", TestCloudWebApp::GROUPS_GET));
    ASSERT_TRUE(clickInWindow(display, *groups, groupspage::kClose));
    ASSERT_TRUE(waitForNoWindow(kGroupsTitle));
    ASSERT_FALSE(classToolbar().isEmpty());

    step("the quizzing button lists the course's two quizzes");
    ASSERT_TRUE(clickIn(toolbar, quizrow::kQuizzing));
    ASSERT_TRUE(waitForRequest("GET", testcloud::TestCloudPreAuthoredQuizzes::QUIZ_LIST_GET));
    const auto selection = waitForWindow(kSelectQuizTitle);
    screenshot("05-quizzes");
    ASSERT_TRUE(selection);
    const QStringList quizzes = demoQuizNames();
    EXPECT_TRUE(
        waitFor("both quizzes' names on screen",
                [&] { return namesInWindow(*selection, quizselection::kQuizNames, quizzes, quizNameFont(), 10, 17); }))
        << "read: " << seen;
    ASSERT_TRUE(clickInWindow(display, *selection, quizselection::kCancel));
    ASSERT_TRUE(waitForNoWindow(kSelectQuizTitle));

    step("a short-answer poll's word cloud is drawn from the answers");
    const std::string shortAnswer = startQuestionOfType(toolbar, classbar::kPolling, kShortAnswerItem, "SHORT_ANSWER");
    ASSERT_FALSE(shortAnswer.empty());
    waitForCount(toolbar, int(testcloud::TestCloudDemoStudents::STUDENTS));
    ASSERT_TRUE(stopPoll(toolbar, shortAnswer));
    ASSERT_TRUE(clickIn(toolbar, pollrow::kResults));
    screenshot("06-short-answer-results");
    EXPECT_TRUE(clickUntil(toolbar, kWordCloudButton, "the word cloud",
                           [&] { return !services->wordCloud.received().empty(); }));
    EXPECT_TRUE(waitFor("the drawn cloud on screen", [&] {
        const auto frame = display.geometry(toolbar);
        return frame && wordCloudInk(display.screenshot(), kResultsChart.translated(frame->topLeft())) > 400;
    }));
    screenshot("07-word-cloud");
    ASSERT_TRUE(clickIn(toolbar, pollrow::kResults));

    ASSERT_TRUE(endClass(toolbar));
    step("the course list no longer says the class is starting");
    screenshot("08-courses-after-the-class");

    step("the demo event's join code");
    const auto courses = waitForWindow(kCoursesTitle);
    ASSERT_TRUE(courses);
    ASSERT_TRUE(display.activate(*courses));
    ASSERT_TRUE(clickIn(*courses, kFirstCourse + QPoint(0, kCourseStep)));
    ASSERT_TRUE(waitForRequest("POST", testcloud::TestCloudMeeting::START_MEETING_POST, [&](const TestCloudRequest &r) {
        return r.params.count("courseid") && r.params.at("courseid") == TestCloudWebApp::DEMO_EVENT_ID;
    }));
    const QString event = toolbarOnTop("09-event-toolbar");
    ASSERT_FALSE(event.isEmpty());
    EXPECT_TRUE(waitFor("the event's students counted as its participants", [&] {
        const auto frame = display.geometry(event);
        if (!frame)
            return false;
        const QImage counter = display.screenshot().copy(kParticipantsCount.translated(frame->topLeft()));
        return e2eBestTextMatch(counter, e2eNumbers(20), kCountFamily, kCountWeight, 14, 40).text
               == QString::number(testcloud::TestCloudDemoStudents::STUDENTS);
    }));
    screenshot("09-event-participants");
    ASSERT_TRUE(clickIn(event, kJoinButton));
    const auto join = waitForWindow(kJoinTitle);
    ASSERT_TRUE(join);
    const QString joinCode = QStringLiteral("EVENT7"); // the demo event's
    E2eTextMatch code;
    EXPECT_TRUE(
        waitFor("the join code on its page",
                [&] {
                    const auto frame = display.geometry(*join);
                    if (!frame)
                        return false;
                    for (const QRect &row : textRows(display.screenshot(), kJoinCode.translated(frame->topLeft()))) {
                        code = e2eBestTextMatch(display.screenshot().copy(row), {joinCode}, pageFont(true), 40, 70);
                        if (code.mismatch < 0.4)
                            return true;
                    }
                    return false;
                }))
        << "mismatch " << code.mismatch;
    screenshot("10-join-code");
    ASSERT_TRUE(e2eCloseThroughWindowManager(display.name(), *join));
    ASSERT_TRUE(waitForNoWindow(kJoinTitle));

    step("the demo students click on a target question's image");
    const std::string target = startQuestionOfType(event, eventbar::kPolling, kTargetItem, "TARGET_ANSWER");
    ASSERT_FALSE(target.empty());
    waitForCount(event, int(testcloud::TestCloudDemoStudents::STUDENTS));
    EXPECT_EQ(services->activities.answers(target).size(), testcloud::TestCloudDemoStudents::STUDENTS);
    ASSERT_TRUE(clickIn(event, pollrow::kResults));
    ASSERT_TRUE(stopPoll(event, target));
    screenshot("11-target-answers");
}

} // namespace
