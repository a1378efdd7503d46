/*
 * Checks the animation that widens and narrows the toolbar tick by tick. A start call sets the
 * target, the first step and its factor; advance() then takes the current width and answers with
 * the next one. After a tick the step is multiplied by the factor and cut to an integer, and the
 * factor is squared, which makes the movement speed up. The tick that would reach or pass the
 * target returns the target itself as Last and ends the animation, so later calls answer Idle
 * until a new start.
 */
#include "ui/toolbar/ToolbarExpansionStepper.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// Runs the animation as a window would that takes every width it is given;
// returns the widths of the ticks up to and including the last one.
std::vector<int> stepperWidthsUntilDone(ToolbarExpansionStepper &stepper, int from, int maxTicks = 50)
{
    // Stops without recording a width on Idle or AtTarget. A low maxTicks leaves the stepper in
    // mid-animation, which the test of an interrupted expansion relies on.
    std::vector<int> widths;
    int width = from;
    for (int tick = 0; tick < maxTicks; ++tick) {
        const ToolbarExpansionStepper::Step step = stepper.advance(width);
        if (step.kind != ToolbarExpansionStepper::Step::Grow && step.kind != ToolbarExpansionStepper::Step::Last)
            break;
        width = step.width;
        widths.push_back(width);
        if (step.kind == ToolbarExpansionStepper::Step::Last)
            break;
    }
    return widths;
}

TEST(ToolbarExpansionStepper, ExpandsAndCollapsesInAcceleratingSteps)
{
    const struct
    {
        const char *name;
        bool expand;
        int from;
        int target;
        std::vector<int> widths;
    } cases[] = {
        // 50, 50, 51, 53, 57, 66, then the next step (90) would pass 411.
        {"expand 60 -> 411", true, 60, 411, {110, 160, 211, 264, 321, 387, 411}},
        {"expand 60 -> 323 (class main tools)", true, 60, 323, {110, 160, 211, 264, 321, 323}},
        {"expand 60 -> 327 (event button row)", true, 60, 327, {110, 160, 211, 264, 321, 327}},
        {"expand 60 -> 441 (saved poll mode)", true, 60, 441, {110, 160, 211, 264, 321, 387, 441}},
        // 60, 60, 61, 63, 69, then 60 on the sixth tick.
        {"collapse 411 -> 60", false, 411, 60, {351, 291, 230, 167, 98, 60}},
        {"collapse 323 -> 60", false, 323, 60, {263, 203, 142, 79, 60}},
        {"collapse 327 -> 60", false, 327, 60, {267, 207, 146, 83, 60}},
    };
    for (const auto &c : cases) {
        ToolbarExpansionStepper stepper;
        if (c.expand)
            stepper.startExpansion(c.target);
        else
            stepper.startCollapse();
        EXPECT_EQ(stepper.targetWidth(), c.target) << c.name;
        EXPECT_EQ(stepperWidthsUntilDone(stepper, c.from), c.widths) << c.name;
        EXPECT_EQ(stepper.direction(), ToolbarExpansionStepper::Direction::None) << c.name;
        EXPECT_EQ(stepper.advance(c.target).kind, ToolbarExpansionStepper::Step::Idle) << c.name;
    }
}

TEST(ToolbarExpansionStepper, StartsFromTheConfiguredStepsAndTruncatesTowardZero)
{
    ToolbarExpansionStepper stepper;
    stepper.startExpansion(411);
    EXPECT_EQ(stepper.step(), 50);
    EXPECT_DOUBLE_EQ(stepper.stepFactor(), 1.01);
    // The step of 50 is used first and updated afterwards: 50 * 1.01 = 50.5 is cut to 50, so the
    // second tick moves by 50 again and the third by 51, from 50 * 1.0201.
    stepper.advance(60);
    EXPECT_EQ(stepper.step(), 50); // 50.5 truncated
    EXPECT_DOUBLE_EQ(stepper.stepFactor(), 1.01 * 1.01);

    stepper.startCollapse();
    EXPECT_EQ(stepper.targetWidth(), 60);
    EXPECT_EQ(stepper.step(), -60);
    EXPECT_DOUBLE_EQ(stepper.stepFactor(), 1.012);
    stepper.advance(411);
    EXPECT_EQ(stepper.step(), -60); // -60.72 truncated toward zero, not -61
    stepper.advance(351);
    EXPECT_EQ(stepper.step(), -61);
}

TEST(ToolbarExpansionStepper, AWidthAlreadyAtTheTargetChangesNothing)
{
    ToolbarExpansionStepper stepper;
    stepper.startCollapse();
    // A collapse that starts at 60 never ends and never resizes.
    for (int tick = 0; tick < 3; ++tick) {
        EXPECT_TRUE(stepper.hasReachedTarget(60));
        const ToolbarExpansionStepper::Step step = stepper.advance(60);
        // AtTarget differs from Last: the animation is not ended and the step does not move on,
        // however many ticks follow.
        EXPECT_EQ(step.kind, ToolbarExpansionStepper::Step::AtTarget);
        EXPECT_EQ(step.width, 60);
    }
    EXPECT_EQ(stepper.direction(), ToolbarExpansionStepper::Direction::Collapsing);
    EXPECT_EQ(stepper.step(), -60);

    stepper.startExpansion(323);
    EXPECT_FALSE(stepper.hasReachedTarget(322));
    EXPECT_TRUE(stepper.hasReachedTarget(323));
    // While expanding, a width beyond the target counts as reached too; a stepper without a
    // running animation reports no target reached.
    EXPECT_TRUE(stepper.hasReachedTarget(400));
    EXPECT_EQ(stepper.advance(400).kind, ToolbarExpansionStepper::Step::AtTarget);

    ToolbarExpansionStepper idle;
    EXPECT_FALSE(idle.hasReachedTarget(60));
    EXPECT_EQ(idle.advance(60).kind, ToolbarExpansionStepper::Step::Idle);
    idle.startExpansion(411);
    idle.stop();
    EXPECT_EQ(idle.advance(60).kind, ToolbarExpansionStepper::Step::Idle);
}

TEST(ToolbarExpansionStepper, ACollapseDuringAnExpansionContinuesFromTheCurrentWidth)
{
    ToolbarExpansionStepper stepper;
    stepper.startExpansion(411);
    EXPECT_EQ(stepperWidthsUntilDone(stepper, 60, 3), (std::vector<int>{110, 160, 211}));
    stepper.startCollapse();
    // The collapse begins with its own -60 at 211, not at the full width: 151, 91, then 91 - 61 =
    // 30 lies past 60 and is replaced by it.
    EXPECT_EQ(stepperWidthsUntilDone(stepper, 211), (std::vector<int>{151, 91, 60}));
    stepper.startExpansion(411);
    EXPECT_EQ(stepperWidthsUntilDone(stepper, 60, 2), (std::vector<int>{110, 160}));
}

TEST(ToolbarExpansionStepper, AWindowThatKeepsItsWidthStillEndsAndNeverOverflows)
{
    // The window refuses to grow: each tick starts from 60 again.
    ToolbarExpansionStepper stepper;
    stepper.startExpansion(411);
    int ticks = 0;
    ToolbarExpansionStepper::Step step;
    do {
        // The width stays at 60 but the step keeps growing: 50, 50, 51, 53, 57, 66, 90, 170 and
        // 607. The ninth tick passes 411 and is the last. The limit of 100 guards against a loop
        // that never ends.
        step = stepper.advance(60);
        ++ticks;
    } while (step.kind == ToolbarExpansionStepper::Step::Grow && ticks < 100);
    EXPECT_EQ(step.kind, ToolbarExpansionStepper::Step::Last);
    EXPECT_EQ(step.width, 411);

    // A target no step reaches before the squared factor explodes.
    const int far = std::numeric_limits<int>::max() - 1;
    // Squaring drives the factor past the range of a double long before 200 ticks, so the step has
    // to be held in bounds before it becomes an int. The ticks must still grow from 60 without
    // reaching the target or wrapping to a negative width.
    stepper.startExpansion(far);
    for (int tick = 0; tick < 200; ++tick) {
        step = stepper.advance(60);
        ASSERT_EQ(step.kind, ToolbarExpansionStepper::Step::Grow) << tick;
        ASSERT_GT(step.width, 60) << tick;
        ASSERT_LT(step.width, far) << tick;
    }
}

TEST(ToolbarExpansionStepper, StepsGoOnFromTheWidthGivenWhateverTheWindowReportsBetweenTicks)
{
    const struct
    {
        const char *name;
        int reported; // what the window reports before every tick but the first; 0: the width given
    } cases[] = {
        {"the width given", 0},
        {"the full width a mode change asked for first", 441},
        {"the collapsed width, not yet redrawn", 60},
    };
    for (const auto &c : cases) {
        ToolbarExpansionStepper stepper;
        stepper.startExpansion(441);
        std::vector<int> widths;
        int reported = 60;
        for (int tick = 0; tick < 20 && stepper.direction() != ToolbarExpansionStepper::Direction::None; ++tick) {
            // The reported width counts for the first tick alone; after that widthToStepFrom()
            // returns the width last given out. Without it, a report of 441 would look like the
            // target reached, and a constant 60 would make the steps start over from there.
            const ToolbarExpansionStepper::Step step = stepper.advance(stepper.widthToStepFrom(reported));
            widths.push_back(step.width);
            reported = c.reported ? c.reported : step.width;
        }
        EXPECT_EQ(widths, (std::vector<int>{110, 160, 211, 264, 321, 387, 441})) << c.name;
        // A new animation steps from the window's width again.
        stepper.startCollapse();
        EXPECT_EQ(stepper.widthToStepFrom(300), 300) << c.name;
    }
}

TEST(ToolbarExpansionStepper, TicksEvery40MsAndCountsFramesOfOneSecond)
{
    ToolbarExpansionStepper stepper;
    EXPECT_EQ(stepper.tickIntervalMs(), 40);
    EXPECT_TRUE(stepper.isFirstFrameOfSecond());
    // 25 frames make a second: frames 1 to 24 are not the first, and the 25th advance wraps to 0.
    for (int i = 0; i < 24; ++i) {
        stepper.advanceFrame();
        EXPECT_FALSE(stepper.isFirstFrameOfSecond()) << i;
    }
    EXPECT_EQ(stepper.frame(), 24);
    stepper.advanceFrame();
    EXPECT_TRUE(stepper.isFirstFrameOfSecond());

    stepper.advanceFrame();
    stepper.advanceFrame();
    stepper.startExpansion(411);
    EXPECT_EQ(stepper.frame(), 0);
    stepper.advanceFrame();
    stepper.startCollapse();
    EXPECT_EQ(stepper.frame(), 0);

    // A frame rate of 0 has no interval and must not divide by zero.
    ToolbarExpansionStepper::Config still;
    still.framesPerSecond = 0;
    ToolbarExpansionStepper stopped(still);
    EXPECT_EQ(stopped.tickIntervalMs(), 0);
    stopped.advanceFrame();
    EXPECT_EQ(stopped.frame(), 0);
}

TEST(ToolbarExpansionStepper, StepsComeFromTheToolbarsConfig)
{
    ToolbarExpansionStepper::Config config;
    config.expansionStepPx = 10;
    config.expansionStepFactor = 2.0;
    config.collapseStepPx = -20;
    config.collapseStepFactor = 1.0;
    config.collapsedWidthPx = 40;
    config.frameBasisMs = 600;
    config.framesPerSecond = 20;
    ToolbarExpansionStepper stepper(config);
    EXPECT_EQ(stepper.tickIntervalMs(), 30);
    stepper.startExpansion(100);
    // Steps 10, 20, 80 (factor 2, then 4).
    EXPECT_EQ(stepperWidthsUntilDone(stepper, 40), (std::vector<int>{50, 70, 100}));
    stepper.startCollapse();
    EXPECT_EQ(stepper.targetWidth(), 40);
    // A factor of 1.0 stays 1.0 when squared, so the collapse moves evenly by 20. The last step
    // lands exactly on 40, which ends the animation just as passing it would.
    EXPECT_EQ(stepperWidthsUntilDone(stepper, 100), (std::vector<int>{80, 60, 40}));
}

} // namespace
