// The results window left open while the instructor runs one poll after
// another, in the class toolbar and in the event toolbar: it moves on to each
// new question, so its chart shows the running question's answers.

#include "E2eClassSteps.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Three polls with the results open: each further poll gets answers of its
// own letter, so the chart tells which question it shows.
TEST_F(E2e, TheOpenResultsFollowEachNewPollInTheClassAndInTheEvent)
{
    const auto followThreePolls = [&](const QString &toolbar, QPoint pollingButton, const std::string &where) {
        const std::string first = startPoll(toolbar, pollingButton);
        ASSERT_FALSE(first.empty());
        ASSERT_TRUE(answerPoll(first, {"A"}, {}));
        waitForCount(toolbar, 1);

        step(where + ": open the results on the first question");
        // The toolbar moves aside so that the button stays under the pointer:
        // the same point on the screen closes the results again.
        const auto frame = display.geometry(toolbar);
        ASSERT_TRUE(frame);
        const QPoint resultsButton = frame->topLeft() + pollrow::kResults;
        ASSERT_TRUE(display.click(resultsButton));
        ASSERT_TRUE(waitForBars(toolbar, {{'A', 1}}, "the first question's bar"));
        screenshot(where + "-1");
        ASSERT_TRUE(stopPoll(toolbar, first));

        const std::map<char, int> later[] = {{{'B', 2}}, {{'C', 3}}};
        for (int i = 0; i < 2; ++i) {
            const std::string number = std::to_string(i + 2);
            step(where + ": start question " + number + " with the results open");
            const std::size_t before = services->activities.questionIds().size();
            ASSERT_TRUE(clickIn(toolbar, pollrow::kStartStop));
            const std::string questionId = waitForQuestionAfter(before);
            ASSERT_FALSE(questionId.empty());
            const auto &[choice, count] = *later[i].begin();
            ASSERT_TRUE(
                answerPoll(questionId, std::vector<std::string>(std::size_t(count), std::string(1, choice)), {}));
            EXPECT_TRUE(waitForBars(toolbar, later[i], "question " + number + "'s bars"));
            screenshot(where + "-" + number);
            ASSERT_TRUE(stopPoll(toolbar, questionId));
        }
        step(where + ": close the results with their button");
        ASSERT_TRUE(display.click(resultsButton));
        ASSERT_TRUE(waitFor("the results closed", [&] {
            const auto closed = display.geometry(toolbar);
            return closed && closed->height() < 100;
        }));
    };

    const QString toolbar = startClass("01-class-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    followThreePolls(toolbar, classbar::kPolling, "02-class");
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(endClass(toolbar));

    const QString event = pickAndStartCourse(1, TestCloudWebApp::DEMO_EVENT_ID, "03-event-toolbar");
    ASSERT_FALSE(event.isEmpty());
    followThreePolls(event, eventbar::kPolling, "04-event");
}

} // namespace
