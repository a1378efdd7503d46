#include "support/LogCapture.h"
#include "ui/toolbar/ToolbarScreenPlacement.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A 1440 x 900 screen with a 25-pixel menu bar at the top.
const ToolbarScreenArea kLaptop{QRect(0, 0, 1440, 900), QRect(QPoint(0, 25), QPoint(1439, 899))};
// A full-HD screen to the right of the laptop, no menu bar.
const ToolbarScreenArea kRightMonitor{QRect(1440, 0, 1920, 1080), QRect(1440, 0, 1920, 1080)};
// A full-HD screen above the laptop.
const ToolbarScreenArea kUpperMonitor{QRect(0, -1080, 1920, 1080), QRect(0, -1080, 1920, 1080)};
// The laptop with its dock at the left edge.
const ToolbarScreenArea kLaptopDockLeft{QRect(0, 0, 1440, 900), QRect(QPoint(70, 25), QPoint(1439, 899))};

struct PlacementCase
{
    const char *name;
    QList<ToolbarScreenArea> screens;
    QRect toolbar;
    int width;
    int stackHeight;
    bool move;
    QPoint position;
    int narrowedWidth;
    int lowerWindowHeight;
    int hitScreen;
};

void expectPlans(const std::vector<PlacementCase> &cases)
{
    for (const PlacementCase &c : cases) {
        const ToolbarScreenPlacement::Plan plan =
            ToolbarScreenPlacement::plan(c.toolbar, c.width, c.stackHeight, c.screens);
        EXPECT_EQ(plan.move, c.move) << c.name;
        if (c.move) {
            EXPECT_EQ(plan.position, c.position) << c.name;
        }
        EXPECT_EQ(plan.narrowedWidth, c.narrowedWidth) << c.name;
        EXPECT_EQ(plan.lowerWindowHeight, c.lowerWindowHeight) << c.name;
        EXPECT_EQ(plan.hitScreen, c.hitScreen) << c.name;
    }
}

TEST(ToolbarScreenPlacement, PlansOnOneScreen)
{
    const QList<ToolbarScreenArea> laptop{kLaptop};
    const std::vector<PlacementCase> cases = {
        {"collapsed near the right edge, expanding to 322", laptop, QRect(1300, 100, 60, 60), 322, 60, true,
         QPoint(1117, 100), -1, -1, 0},
        {"results window 375 high passes the bottom", laptop, QRect(100, 800, 60, 60), 500, 435, true, QPoint(100, 464),
         -1, -1, 0},
        {"results window 900 high: taller than the area", laptop, QRect(100, 800, 60, 60), 500, 960, true,
         QPoint(100, 25), -1, 815, 0},
        {"fits where it is", laptop, QRect(100, 100, 322, 60), 322, 60, false, QPoint(), -1, -1, -1},
        {"under the menu bar", laptop, QRect(300, 5, 322, 60), 322, 60, true, QPoint(300, 25), -1, -1, 0},
        {"wider than the screen", laptop, QRect(100, 100, 60, 60), 2000, 60, true, QPoint(0, 100), 1440, -1, 0},
        {"right corners only: dragged off the left edge", laptop, QRect(-100, 100, 322, 60), 322, 60, true,
         QPoint(0, 99), -1, -1, 0},
        {"right corners only, stack passing the bottom", laptop, QRect(-100, 860, 322, 60), 322, 435, true,
         QPoint(0, 464), -1, -1, 0},
        {"no screen holds a corner", laptop, QRect(5000, 5000, 60, 60), 322, 60, false, QPoint(), -1, -1, -1},
        {"no screens at all", {}, QRect(100, 100, 60, 60), 322, 60, false, QPoint(), -1, -1, -1},
    };
    expectPlans(cases);
}

TEST(ToolbarScreenPlacement, PlansOnTwoScreens)
{
    const QList<ToolbarScreenArea> sideBySide{kLaptop, kRightMonitor};
    const QList<ToolbarScreenArea> stacked{kLaptop, kUpperMonitor};
    const QList<ToolbarScreenArea> stackedOtherOrder{kUpperMonitor, kLaptop};
    const std::vector<PlacementCase> cases = {
        {"straddling: the screen of the left corners holds it", sideBySide, QRect(1400, 100, 60, 60), 322, 60, true,
         QPoint(1117, 100), -1, -1, 0},
        {"near the right edge of the second screen", sideBySide, QRect(3300, 500, 60, 60), 322, 60, true,
         QPoint(3037, 500), -1, -1, 1},
        {"fits on the second screen", sideBySide, QRect(2000, 0, 322, 60), 322, 60, false, QPoint(), -1, -1, -1},
        {"second screen has no menu bar: top 0 is fine", sideBySide, QRect(1500, 0, 60, 60), 322, 60, false, QPoint(),
         -1, -1, -1},
        {"wider than the laptop but placed on it", sideBySide, QRect(100, 100, 60, 60), 1500, 60, true, QPoint(0, 100),
         1440, -1, 0},
        {"across the vertical seam: the later screen in the list wins", stacked, QRect(100, -30, 60, 60), 322, 60, true,
         QPoint(100, -61), -1, -1, 1},
        {"across the seam, list in the other order", stackedOtherOrder, QRect(100, -30, 60, 60), 322, 60, true,
         QPoint(100, 25), -1, -1, 1},
        {"a tall stack on the upper screen shortens the lower window", stacked, QRect(100, -500, 60, 60), 322, 1200,
         true, QPoint(100, -1080), -1, 1020, 1},
    };
    expectPlans(cases);
}

TEST(ToolbarScreenPlacement, ALeftEdgeUnderTheDockMovesInWithoutChangingTheWidth)
{
    // Only the width's not fitting may narrow the toolbar; a left edge that
    // merely lies under a dock moves to the area's left instead of stretching
    // the toolbar to the whole area.
    const QList<ToolbarScreenArea> screens{kLaptopDockLeft};
    const ToolbarScreenPlacement::Plan plan = ToolbarScreenPlacement::plan(QRect(10, 100, 322, 60), 322, 60, screens);
    EXPECT_TRUE(plan.move);
    EXPECT_EQ(plan.position, QPoint(70, 100));
    EXPECT_EQ(plan.narrowedWidth, -1);

    const ToolbarScreenPlacement::Plan wide = ToolbarScreenPlacement::plan(QRect(10, 100, 60, 60), 1400, 60, screens);
    EXPECT_EQ(wide.position, QPoint(70, 100));
    EXPECT_EQ(wide.narrowedWidth, 1370);
}

TEST(ToolbarScreenPlacement, WarnsOncePerScreenThatHoldsNoCorner)
{
    const QList<ToolbarScreenArea> sideBySide{kLaptop, kRightMonitor};
    {
        LogCapture log(LogCapture::Warnings);
        EXPECT_FALSE(ToolbarScreenPlacement::plan(QRect(-500, -500, 60, 60), 322, 60, sideBySide).move);
        int hits = 0;
        for (const QString &line : log.lines())
            hits += line.startsWith(QStringLiteral("No hit for")) ? 1 : 0;
        EXPECT_EQ(hits, 2);
    }
    {
        LogCapture log(LogCapture::Warnings);
        ToolbarScreenPlacement::plan(QRect(100, 100, 60, 60), 322, 60, sideBySide);
        // The laptop holds it; the monitor does not.
        EXPECT_EQ(log.lines().size(), 1);
    }
}

} // namespace
