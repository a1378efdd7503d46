// The instructor drives the class from the web application while the desktop
// presents: the cloud relays each remote-control message down the session
// socket, naming the web application's own session, and the toolbar does
// what its own control would: starts a poll, shows and hides the chart,
// turns the presentation's slides, stops the poll and ends the class.

#include "E2eClassSteps.h"
#include "E2ePresentation.h"

#include "support/testcloud/TestCloudSessionSocket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using testcloud::TestCloudSessionSocket;

// The web application's session: neither the desktop's class session nor
// its meeting.
const std::string kWebAppSession = "web-app-session-5c1e";
const std::string kInstructor = "instructor-1";

TEST_F(E2e, SessionMessagesFromTheWebApp)
{
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    const auto fromWebApp = [&](const std::string &frame) { return services->sessionSocket.pushBinary(frame) == 1; };

    step("the web app starts a multiple-choice poll");
    const std::size_t questionsBefore = services->activities.questionIds().size();
    ASSERT_TRUE(fromWebApp(TestCloudSessionSocket::sessionQuestionEvent(kWebAppSession, 1, false)));
    std::string questionId;
    ASSERT_TRUE(waitFor("the question in the cloud", [&] {
        const auto ids = services->activities.questionIds();
        questionId = ids.size() > questionsBefore ? ids.back() : std::string();
        return !questionId.empty();
    }));
    const auto question = services->activities.question(questionId);
    ASSERT_TRUE(question.has_value());
    EXPECT_EQ(question->answerType, "SINGLE_ANSWER");
    EXPECT_FALSE(question->anonymous);
    ASSERT_TRUE(waitFor("the base station polling", [&] { return base->state() == basesim::BaseState::Voting; }));
    ASSERT_TRUE(waitForRow(toolbar, true));
    ASSERT_TRUE(answerPoll(questionId, {"A", "B"}, {"B"}));
    ASSERT_TRUE(waitForCount(toolbar, 3));
    screenshot("02-poll-from-web-app");

    step("the web app shows the results");
    ASSERT_TRUE(fromWebApp(TestCloudSessionSocket::sessionToggleResultsEvent(kWebAppSession, kInstructor)));
    ASSERT_TRUE(waitForBars(toolbar, {{'A', 1}, {'B', 2}}, "the chart of the answers"));
    screenshot("03-results-from-web-app");

    step("the web app hides them again");
    ASSERT_TRUE(fromWebApp(TestCloudSessionSocket::sessionToggleResultsEvent(kWebAppSession, kInstructor)));
    ASSERT_TRUE(waitForRow(toolbar, true));

    step("the web app turns the slides");
    // Opened once the poll runs: a window to capture beside the screen would
    // have the poll's start ask which to capture. The slide keys go to
    // whichever window has the keyboard.
    E2ePresentation slides;
    ASSERT_TRUE(slides.openInFront(display, WAIT_MS)) << "the slides did not come up with the keyboard";
    slides.forgetKeys();
    const auto waitForKey = [&](xcb_keysym_t key, const char *what) {
        return waitFor(what, [&] { return slides.wasPressed(key); });
    };
    ASSERT_TRUE(fromWebApp(TestCloudSessionSocket::sessionSlideEvent(kWebAppSession, "right")));
    ASSERT_TRUE(waitForKey(E2ePresentation::PAGE_DOWN, "the next slide (Page Down) in the slides"))
        << "active window " << display.activeWindow().toStdString();
    slides.forgetKeys();
    ASSERT_TRUE(fromWebApp(TestCloudSessionSocket::sessionSlideEvent(kWebAppSession, "left")));
    ASSERT_TRUE(waitForKey(E2ePresentation::PAGE_UP, "the previous slide (Page Up) in the slides"));
    EXPECT_EQ(display.activeWindow(), slides.windowId());

    step("the web app stops the poll");
    ASSERT_TRUE(fromWebApp(TestCloudSessionSocket::sessionQuestionEndEvent(kWebAppSession, kInstructor)));
    ASSERT_TRUE(waitFor("the question ended in the cloud", [&] {
        const auto q = services->activities.question(questionId);
        return q && q->ended;
    }));
    screenshot("04-stopped-from-web-app");

    step("the web app ends the class");
    ASSERT_TRUE(fromWebApp(TestCloudSessionSocket::sessionEndInstructorEvent(kWebAppSession, false)));
    ASSERT_TRUE(waitForRequest("POST", testcloud::TestCloudMeeting::END_MEETING_POST).has_value());
    ASSERT_TRUE(waitForNoWindow(kClassToolbarTitle));
    ASSERT_TRUE(waitForWindow(kCoursesTitle).has_value());
    screenshot("05-class-ended-from-web-app");
}

} // namespace
