// End Class while a quiz runs, from the toolbar's main row: the quiz ends in
// the cloud with the class (beside an earlier poll's activity), nothing of
// the class stays open there, and when the course is picked again the new
// class polls from its polling button and opens its quiz selection and its
// groups page, after a pre-authored quiz and after a quick-start one.

#include "E2eClassSteps.h"
#include "E2eToolbarWindows.h"

#include "support/testcloud/TestCloudDemo.h"
#include "support/testcloud/TestCloudPreAuthoredQuizzes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace toolbarwindows;
using testcloud::TestCloudActivities;
using testcloud::TestCloudDemo;
using testcloud::TestCloudMeeting;

// The toolbar's line once a started quiz's row lets its stop button go.
const QString kQuizRowUp = QStringLiteral("handleEnableStopQuizButton");

// The activities whose ends the cloud took, by id.
std::multiset<std::string> endedActivities(const std::vector<TestCloudRequest> &ends)
{
    // A refused end is left out, so an activity whose ends all failed has a count of 0. A multiset
    // keeps repeats, so an activity ended twice counts 2 and the failure message can tell the two
    // apart.
    std::multiset<std::string> ids;
    for (const TestCloudRequest &end : ends) {
        if (end.replyStatus == 200)
            ids.insert(end.params.at("activityid"));
    }
    return ids;
}

// Two rounds run in one application session, first with a pre-authored quiz and then with a
// quick-start one. The helpers below capture by reference and share `toolbar`, which is replaced
// after each new course pick, so they then click the new class's window without being told of it.
TEST_F(E2e, AClassEndedDuringAQuizLeavesTheNextClassItsPollingQuizAndGroupsButtons)
{
    // The demo course has a group and two pre-authored quizzes.
    TestCloudDemo::Timing timing;
    timing.answerPause = std::chrono::milliseconds(300);
    const auto demo = std::make_unique<TestCloudDemo>(cloud, *services, timing);
    const QStringList quizzes = demoQuizNames();
    // Takes what was last read off a window, so that a failed wait can report the text found
    // instead of the names expected.
    std::string seen;

    QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());

    // The quiz selection from the quizzing button, once it lists `wanted`.
    const auto openSelection = [&](const QStringList &wanted) -> std::optional<QString> {
        if (!clickIn(toolbar, quizrow::kQuizzing))
            return std::nullopt;
        const auto selection = waitForWindow(kSelectQuizTitle);
        // The window's title alone does not show that its list is filled, so the names are read
        // off the screen until they are there.
        if (!selection || !waitFor("the quizzes listed", [&] {
                return windowShowsTexts(display, *selection, quizselection::kQuizNames, wanted, quizzes, quizNameFont(),
                                        10, 17, seen);
            }))
            return std::nullopt;
        return selection;
    };
    // The quick-start quiz the cloud made and started after those listed in `before`.
    const auto newStartedQuiz = [&](const std::vector<std::string> &before) {
        // The wait's own result is dropped: on a timeout the id stays empty, which the caller
        // asserts on.
        std::string quizId;
        waitFor("the quiz started in the cloud", [&] {
            for (const std::string &id : services->activities.activityIds()) {
                const auto activity = services->activities.activity(id);
                // An activity can be in the cloud's record before its quiz has started, so its
                // presence is not enough. Leaving out the ids in `before` keeps an earlier round's
                // quiz, which also counts as started, from being taken for the new one.
                if (activity && activity->activityType == "QUIZ" && activity->quizStarted
                    && std::find(before.begin(), before.end(), id) == before.end())
                    quizId = id;
            }
            return !quizId.empty();
        });
        return quizId;
    };
    // End Class from the main row: the course list back, the toolbar gone.
    const auto endClassFromTheMainRow = [&](const std::string &shot) {
        // The cloud's record covers the whole test. In the second round it already holds the first
        // class's end, so only a count above this one shows that the present class's end was sent.
        const std::size_t endsBefore = requestsTo("POST", TestCloudMeeting::END_MEETING_POST).size();
        if (!clickIn(toolbar, classbar::kExit))
            return false;
        const auto confirm = waitForWindow(kEndClassTitle);
        if (!confirm)
            return false;
        screenshot(shot);
        // The steps run in this order and stop at the first that fails. Any reply to the request
        // counts here, since only the number of requests is compared.
        return clickIn(*confirm, kEndClassButton)
               && waitFor("the meeting's end in the cloud",
                          [&] { return requestsTo("POST", TestCloudMeeting::END_MEETING_POST).size() > endsBefore; })
               && waitForWindow(kCoursesTitle) && waitForNoWindow(kClassToolbarTitle);
    };
    // A quiz started, the toolbar back on its main row and the class ended.
    const auto endClassDuringAQuiz = [&](bool preAuthored, const std::string &where) {
        step(where + ": a quiz starts");
        // All three marks are taken before the first click, so whatever appears above them belongs
        // to this quiz. The list of ids serves the quick start, the number of starts serves the
        // pre-authored quiz, and the count of log lines serves both.
        const std::vector<std::string> before = services->activities.activityIds();
        const std::size_t preAuthoredBefore = services->preAuthoredQuizzes.starts().size();
        const qsizetype rowsBefore = app->logSinceStart().count(kQuizRowUp);
        if (preAuthored) {
            // No quiz has run when this branch is used, so the full list is expected. The quick
            // start comes a round later, when the first quiz has run and is no longer listed,
            // hence its `quizzes.mid(1)`.
            const auto selection = openSelection(quizzes);
            ASSERT_TRUE(selection) << "read: " << seen;
            ASSERT_TRUE(clickInWindow(display, *selection, quizselection::kFirstQuizChoice.center()));
            // The choice must be seen on the screen before Next is clicked: with no quiz chosen,
            // the same button leads to the quick start, and the round would test the wrong kind of
            // quiz.
            ASSERT_TRUE(waitFor("the first quiz chosen",
                                [&] { return firstQuizChoiceInk(display, *selection) >= quizselection::kChosenInk; }));
            ASSERT_TRUE(clickInWindow(display, *selection, quizselection::kNextOrStart));
        } else {
            // The course has pre-authored quizzes: the quick start is the
            // selection's Next.
            const auto selection = openSelection(quizzes.mid(1));
            ASSERT_TRUE(selection) << "read: " << seen;
            const auto setup =
                setUpQuickStart([&] { return clickInWindow(display, *selection, quizselection::kNextOrStart); }, 1);
            ASSERT_TRUE(setup);
            ASSERT_TRUE(clickIn(*setup, quizrow::kStartQuiz));
        }
        // A pre-authored start is recorded with its activity's id. A quick start is found by
        // comparing the activities with those noted before it.
        std::string quizId;
        if (preAuthored) {
            ASSERT_TRUE(waitFor("the pre-authored quiz started in the meeting",
                                [&] { return services->preAuthoredQuizzes.starts().size() > preAuthoredBefore; }));
            quizId = services->preAuthoredQuizzes.starts().back().activityId;
        } else {
            quizId = newStartedQuiz(before);
        }
        ASSERT_FALSE(quizId.empty());

        step(where + ": back to the main row, and End Class while the quiz runs");
        // The log is not cleared between the rounds, so in the second one the first quiz's line is
        // still there. Only a higher count shows that this quiz's row is ready for its Back
        // button.
        ASSERT_TRUE(waitFor("the quiz's row", [&] { return app->logSinceStart().count(kQuizRowUp) > rowsBefore; }));
        ASSERT_TRUE(clickIn(toolbar, pollrow::kBack));
        // The End Class position belongs to the main row, so the click has to wait until the
        // quiz's row has gone.
        ASSERT_TRUE(waitForRow(toolbar, false));
        ASSERT_TRUE(endClassFromTheMainRow(where + "-end-class"));
        EXPECT_TRUE(
            waitFor("the quiz ended in the cloud", [&] { return services->activities.activity(quizId)->ended; }));
    };
    // The course picked again: the new class's toolbar, empty on failure.
    const auto pickTheCourseAgain = [&](const std::string &shot) {
        step("pick the course again");
        // Both counts are taken before the pick, as the first class has already left a start
        // request and a log line of its own. The request shows that the cloud was asked for a
        // meeting, the line that the application began the class.
        const std::size_t startsBefore = requestsTo("POST", TestCloudMeeting::START_MEETING_POST).size();
        const QString begun = QStringLiteral("beginClassSession asserting course");
        const qsizetype begunBefore = app->logSinceStart().count(begun);
        const auto list = waitForWindow(kCoursesTitle);
        if (!list
            || !typeIntoPage(
                *list, [] {}, "the course pick",
                [&] { return requestsTo("POST", TestCloudMeeting::START_MEETING_POST).size() > startsBefore; },
                kFirstCourse)
            || !waitFor("the new class begun", [&] { return app->logSinceStart().count(begun) > begunBefore; }))
            return QString();
        return toolbarOnTop(shot);
    };
    // The new class polls from its polling button, and its quizzing and
    // groups buttons open their windows.
    const auto everyButtonWorks = [&](const std::string &where) {
        // Each part leaves the toolbar on its main row with no other window open, because the next
        // part, and later End Class, click positions on that row.
        step(where + ": the polling button starts a poll");
        const std::string questionId = startPoll(toolbar, classbar::kPolling);
        ASSERT_FALSE(questionId.empty()) << "the new class does not poll";
        ASSERT_TRUE(stopPoll(toolbar, questionId));
        ASSERT_TRUE(clickIn(toolbar, pollrow::kBack));
        ASSERT_TRUE(waitForRow(toolbar, false));

        // It lists the quizzes not run yet (the first one ran).
        step(where + ": the quizzing button opens the quiz selection");
        const auto selection = openSelection(quizzes.mid(1));
        ASSERT_TRUE(selection) << "read: " << seen;
        screenshot(where + "-quiz-selection");
        // Cancel leaves the second quiz not run, so the next round's selection still lists
        // `quizzes.mid(1)`.
        ASSERT_TRUE(clickInWindow(display, *selection, quizselection::kCancel));
        ASSERT_TRUE(waitForNoWindow(kSelectQuizTitle));
        // The same window has to return, not just one with the toolbar's title, since the next
        // click goes to this id.
        ASSERT_TRUE(
            waitFor("the toolbar back", [&] { return display.visibleWindows(kClassToolbarTitle).contains(toolbar); }));

        step(where + ": the groups button opens the groups page");
        ASSERT_TRUE(clickIn(toolbar, kGroupsButton));
        const auto groups = waitForWindow(kGroupsTitle);
        ASSERT_TRUE(groups);
        const QStringList members = demoGroupMembers();
        ASSERT_TRUE(waitFor("the group's members on its page",
                            [&] {
                                return windowShowsTexts(display, *groups, groupspage::kMembers, members, members,
                                                        pageFont(), 11, 18, seen);
                            }))
            << "read: " << seen;
        screenshot(where + "-groups");
        ASSERT_TRUE(clickInWindow(display, *groups, groupspage::kClose));
        ASSERT_TRUE(waitForNoWindow(kGroupsTitle));
        ASSERT_TRUE(
            waitFor("the toolbar back", [&] { return display.visibleWindows(kClassToolbarTitle).contains(toolbar); }));
    };

    // The pre-authored round has to come first: the later quiz selections are expected without the
    // first quiz, which this round runs.
    endClassDuringAQuiz(true, "02-pre-authored");
    // A failed ASSERT inside a helper returns from that helper only, so the test has to stop
    // itself here. Otherwise it would go on with a toolbar in an unknown state.
    ASSERT_FALSE(HasFatalFailure());
    toolbar = pickTheCourseAgain("03-next-class");
    ASSERT_FALSE(toolbar.isEmpty());
    everyButtonWorks("04-after-a-pre-authored-quiz");
    ASSERT_FALSE(HasFatalFailure());

    endClassDuringAQuiz(false, "05-quick-start");
    ASSERT_FALSE(HasFatalFailure());
    toolbar = pickTheCourseAgain("06-next-class");
    ASSERT_FALSE(toolbar.isEmpty());
    everyButtonWorks("07-after-a-quick-start-quiz");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(endClassFromTheMainRow("08-end-class"));
}

// Unlike the test above, this one ends a class that also ran a poll, and checks the end requests
// the cloud accepted as well as the final state of every activity and question.
TEST_F(E2e, AQuickStartQuizRunningAtEndClassEndsInTheCloudWithTheEarlierPoll)
{
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    // Kept by id, so that the later checks stay on this class's meeting.
    const std::string meetingId = services->meetings.meetings().back().meetingId;

    const std::string questionId = startPoll(toolbar, classbar::kPolling);
    ASSERT_FALSE(questionId.empty());
    ASSERT_TRUE(answerPoll(questionId, {"A", "B"}, {}));
    ASSERT_TRUE(stopPoll(toolbar, questionId));
    // The cloud's end requests name activities, not questions, so the poll's activity is looked up
    // from its question for the comparison at the end.
    const std::string pollActivityId = services->activities.question(questionId)->activityId;
    ASSERT_TRUE(clickIn(toolbar, pollrow::kBack));
    ASSERT_TRUE(waitForRow(toolbar, false));

    step("a quick-start quiz of two questions starts");
    const auto setup = openQuickStart(toolbar, 2);
    ASSERT_TRUE(setup);
    ASSERT_TRUE(clickIn(*setup, quizrow::kStartQuiz));
    const std::string quizId = waitForStartedQuiz(2);
    ASSERT_FALSE(quizId.empty());
    // If both ids were the same, the check for two ended activities would pass on the end of one.
    ASSERT_NE(quizId, pollActivityId);

    step("back to the main row, and End Class while the quiz runs");
    // This is the first quiz of the session, so the line cannot be left over from an earlier one
    // and no count is needed.
    ASSERT_TRUE(waitForLog(kQuizRowUp));
    ASSERT_TRUE(clickIn(toolbar, pollrow::kBack));
    ASSERT_TRUE(waitForRow(toolbar, false));
    ASSERT_TRUE(clickIn(toolbar, classbar::kExit));
    const auto confirm = waitForWindow(kEndClassTitle);
    ASSERT_TRUE(confirm);
    ASSERT_TRUE(clickIn(*confirm, kEndClassButton));
    ASSERT_TRUE(waitForWindow(kCoursesTitle));

    step("the cloud ends the quiz's activity and the poll's, and the meeting");
    // The course list can be back before the cloud has ended the meeting, so the cloud's own
    // record is waited for.
    ASSERT_TRUE(
        waitFor("the meeting ended in the cloud", [&] { return services->meetings.meeting(meetingId)->ended; }));
    std::multiset<std::string> ended;
    EXPECT_TRUE(waitFor("the quiz's activity ended",
                        [&] {
                            // The set is rebuilt on every try from all the requests so far. On a
                            // timeout the message therefore gives the last counts, for example 1
                            // for the quiz and 0 for the poll if only the quiz's end was accepted.
                            ended = endedActivities(requestsTo("POST", TestCloudActivities::END_ACTIVITY_POST));
                            // One accepted end for each is enough, and a repeated one does not
                            // fail the test.
                            return ended.count(quizId) > 0 && ended.count(pollActivityId) > 0;
                        }))
        << "the quiz's activity's ends taken: " << ended.count(quizId)
        << ", the poll's: " << ended.count(pollActivityId);
    screenshot("02-courses");

    step("nothing of the class stays open in the cloud");
    // These checks do not stop at the first failure, so one run names every activity and question
    // still open.
    for (const std::string &id : services->activities.activityIds()) {
        const auto activity = services->activities.activity(id);
        EXPECT_TRUE(activity->ended) << activity->activityType << " activity " << id << " stays open";
        for (const std::string &question : services->activities.questionIds(id))
            EXPECT_TRUE(services->activities.question(question)->ended) << "question " << question << " stays open";
    }
    // A single look without a wait, made after the meeting's end is confirmed: a notice still
    // showing now would contradict the cloud's record.
    EXPECT_TRUE(display.visibleWindows(QStringLiteral("^Class Not Ended$")).isEmpty())
        << "the instructor is told the ended class was not ended";
}

} // namespace
