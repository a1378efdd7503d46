// The windows the class toolbar opens in its place, used as the instructor
// uses them, with a window manager and without one: the groups page takes
// the clicks on its own buttons and the keys typed into its field, and
// closes from its own button, on Escape and on Ready to Poll; the quiz
// selection takes the click on a quiz and closes from its Cancel. Each time
// the toolbar comes back.

#include "E2eClassSteps.h"
#include "E2eSideWindows.h"
#include "E2eToolbarWindows.h"

#include "support/testcloud/TestCloudDemo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using namespace e2eside;
using namespace toolbarwindows;
using testcloud::TestCloudDemo;

// The group the instructor names on the groups page.
const QString kNewGroup = QStringLiteral("Lab Team");

TEST_F(E2e, TheGroupsAndQuizWindowsTakeTheirOwnClicksAndKeysAndGiveTheToolbarBack)
{
    // The demo course has a group and two pre-authored quizzes.
    TestCloudDemo::Timing timing;
    timing.answerPause = std::chrono::milliseconds(300);
    const auto demo = std::make_unique<TestCloudDemo>(cloud, *services, timing);

    const QString toolbar = startClass("01-class-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());

    const QStringList members = demoGroupMembers();
    const QStringList quizzes = demoQuizNames();

    std::string seen;
    const auto windowShows = [&](const QString &window, const QRect &region, const QStringList &wanted,
                                 const QStringList &candidates, const QFont &font, int minPixelSize, int maxPixelSize) {
        return windowShowsTexts(display, window, region, wanted, candidates, font, minPixelSize, maxPixelSize, seen);
    };
    // The window closed from inside, and the toolbar shown again.
    const auto closedAndToolbarBack = [&](const QString &title, const std::string &after) {
        return waitForNoWindow(title) && waitFor("the toolbar back after " + after, [&] {
                   return display.visibleWindows(kClassToolbarTitle).contains(toolbar);
               });
    };
    const auto openGroups = [&]() -> std::optional<QString> {
        if (!clickIn(toolbar, kGroupsButton))
            return std::nullopt;
        const auto groups = waitForWindow(kGroupsTitle);
        if (!groups)
            return std::nullopt;
        if (!waitFor("the group's members on its page", [&] {
                return windowShows(*groups, groupspage::kMembers, members, members, pageFont(), 11, 18);
            })) {
            ADD_FAILURE() << "read: " << seen;
            return std::nullopt;
        }
        return groups;
    };

    const auto useTheWindows = [&](const std::string &where) {
        step(where + ": the groups page's Close closes it");
        auto groups = openGroups();
        ASSERT_TRUE(groups);
        screenshot(where + "-groups");
        ASSERT_TRUE(clickInWindow(display, *groups, groupspage::kClose));
        ASSERT_TRUE(closedAndToolbarBack(kGroupsTitle, "the groups page's Close"));

        step(where + ": the groups page takes the name typed into its field, and Escape closes it");
        groups = openGroups();
        ASSERT_TRUE(groups);
        ASSERT_TRUE(clickInWindow(display, *groups, groupspage::kNewGroupField));
        ASSERT_TRUE(display.type(kNewGroup));
        ASSERT_TRUE(clickInWindow(display, *groups, groupspage::kAddGroup));
        const bool added = waitFor("the new group on the page", [&] {
            return windowShows(*groups, groupspage::kAddedGroupName, {kNewGroup},
                               members + QStringList{QStringLiteral("Group 1"), kNewGroup}, pageFont(true), 13, 22);
        });
        screenshot(where + "-groups-added");
        EXPECT_TRUE(added) << "read: " << seen;
        ASSERT_TRUE(display.keys({QStringLiteral("Escape")}));
        ASSERT_TRUE(closedAndToolbarBack(kGroupsTitle, "Escape in the groups page's field"));

        step(where + ": after a click on the page, outside its field, Escape closes it");
        groups = openGroups();
        ASSERT_TRUE(groups);
        ASSERT_TRUE(clickInWindow(display, *groups, groupspage::kHeading));
        ASSERT_TRUE(display.keys({QStringLiteral("Escape")}));
        ASSERT_TRUE(closedAndToolbarBack(kGroupsTitle, "Escape in the groups page"));

        step(where + ": Ready to Poll closes the page and brings the polling row");
        groups = openGroups();
        ASSERT_TRUE(groups);
        ASSERT_TRUE(clickInWindow(display, *groups, groupspage::kReadyToPoll));
        ASSERT_TRUE(closedAndToolbarBack(kGroupsTitle, "the groups page's Ready to Poll"));
        // Ready for a group poll: the toolbar comes back on its polling row.
        ASSERT_TRUE(waitForRow(toolbar, true));
        screenshot(where + "-ready-to-poll");
        ASSERT_TRUE(clickIn(toolbar, pollrow::kBack));
        ASSERT_TRUE(waitForRow(toolbar, false));

        step(where + ": the quiz selection takes a quiz's click and closes from its Cancel");
        ASSERT_TRUE(clickIn(toolbar, quizrow::kQuizzing));
        const auto selection = waitForWindow(kSelectQuizTitle);
        ASSERT_TRUE(selection);
        ASSERT_TRUE(waitFor("the quizzes listed",
                            [&] {
                                return windowShows(*selection, quizselection::kQuizNames, quizzes, quizzes,
                                                   quizNameFont(), 10, 17);
                            }))
            << "read: " << seen;
        const auto choiceInk = [&] { return firstQuizChoiceInk(display, *selection); };
        EXPECT_LT(choiceInk(), quizselection::kChosenInk) << "the first quiz is chosen before its click";
        ASSERT_TRUE(clickInWindow(display, *selection, quizselection::kFirstQuizChoice.center()));
        const bool chosen =
            waitFor("the first quiz's choice drawn chosen", [&] { return choiceInk() >= quizselection::kChosenInk; });
        screenshot(where + "-quiz-chosen");
        EXPECT_TRUE(chosen) << "ink " << choiceInk();
        ASSERT_TRUE(clickInWindow(display, *selection, quizselection::kCancel));
        ASSERT_TRUE(closedAndToolbarBack(kSelectQuizTitle, "the quiz selection's Cancel"));
        EXPECT_TRUE(services->preAuthoredQuizzes.starts().empty()) << "Cancel started a quiz";
    };

    useTheWindows("02-with-a-window-manager");
    if (HasFatalFailure())
        return;

    step("the window manager ends");
    ASSERT_TRUE(display.stopWindowManager());
    useTheWindows("03-without-a-window-manager");
}

} // namespace
