/*
 * Checks how presses on the toolbar are sorted into drags, gesture presses and presses that are
 * neither, and how distances decide clicks, moves and resizes. The classifier is const throughout:
 * the gesture's progress lives in a count and a last-press time that the caller owns and passes by
 * reference, so both must be carried from press to press. The limits come from a config that a
 * toolbar can replace, while rounding a position and resizing the frame are static functions of
 * their arguments.
 */
#include "ui/toolbar/ToolbarDragClassifier.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Press = ToolbarDragClassifier::Press;

struct PressCase
{
    QPoint local;
    Press expected;
};

TEST(ToolbarDragClassifier, PressesAreSortedByArea)
{
    const ToolbarDragClassifier classifier;
    // The gesture area lies inside the drag band, so it has to be looked up first. It spans x 48
    // to 80 and y 0 to 47; the band reaches one row further, to y 48.
    const std::vector<PressCase> cases = {
        {{10, 48}, Press::Drag},    // last row of the drag band
        {{10, 49}, Press::NoDrag},  // first row below it
        {{10, 0}, Press::Drag},     //
        {{47, 20}, Press::Drag},    // just left of the gesture area
        {{81, 20}, Press::Drag},    // just right of it
        {{48, 0}, Press::Gesture},  // gesture area corners, both included
        {{80, 47}, Press::Gesture}, //
        {{64, 48}, Press::Drag},    // below the gesture area, still in the band
        {{200, 120}, Press::NoDrag},
    };
    for (const PressCase &c : cases) {
        qint64 last = 0;
        int count = 3;
        EXPECT_EQ(classifier.classifyPress(c.local, 100000, last, count), c.expected)
            << c.local.x() << "," << c.local.y();
        // Every press restarts or counts the gesture: the first gesture press
        // after a long pause and every other press leave the count at 0.
        EXPECT_EQ(count, 0) << c.local.x() << "," << c.local.y();
        EXPECT_EQ(last, c.expected == Press::Gesture ? 100000 : 0) << c.local.x() << "," << c.local.y();
    }
}

// Presses in the gesture area at the given gaps; returns the results.
std::vector<Press> gesturePresses(const ToolbarDragClassifier &classifier, const std::vector<qint64> &gaps, int &count,
                                  qint64 &last)
{
    std::vector<Press> results;
    // With last at 0, the first press falls at 50000 plus its gap, long after it, and so starts a
    // new sequence at count 0. The clock then runs on by the gaps.
    qint64 now = 50000;
    for (qint64 gap : gaps) {
        now += gap;
        results.push_back(classifier.classifyPress(QPoint(60, 20), now, last, count));
    }
    return results;
}

TEST(ToolbarDragClassifier, SevenQuickPressesArmTheGestureAndAnEighthSpoilsIt)
{
    const ToolbarDragClassifier classifier;
    int count = 0;
    qint64 last = 0;
    // The first press sets the count to 0 and the six quick ones raise it to 6, the arming count.
    // A gap of 900 ms still counts as quick.
    const std::vector<Press> results = gesturePresses(classifier, {5000, 900, 900, 900, 900, 900, 900}, count, last);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(results[i], Press::Gesture) << i;
    EXPECT_EQ(results[6], Press::GestureArmed);
    EXPECT_EQ(count, 6);
    EXPECT_TRUE(classifier.isGestureComplete(count));
    // Longer than the 900 ms gap, so a further quick press can still arrive before the settle
    // check.
    EXPECT_EQ(classifier.config().gestureSettleMs, 1000);

    // An eighth quick press before the settle check cancels the gesture.
    EXPECT_EQ(classifier.classifyPress(QPoint(60, 20), last + 300, last, count), Press::Gesture);
    EXPECT_EQ(count, 7);
    // Completion needs the exact count, not at least that count; otherwise the extra press could
    // not cancel.
    EXPECT_FALSE(classifier.isGestureComplete(count));
}

TEST(ToolbarDragClassifier, ASlowPressOrAPressElsewhereRestartsTheGesture)
{
    const ToolbarDragClassifier classifier;
    struct Case
    {
        const char *name;
        std::vector<qint64> gaps;
        int expectedCount;
        bool armed;
    };
    // In the first row the counts run 0, 1, 2, then back to 0 at the slow press, and 1, 2, 3. The
    // slow press itself starts a new sequence, so in the second row six quick ones after it are
    // enough to arm.
    const std::vector<Case> cases = {
        {"gap of 901 ms at the fourth press", {5000, 900, 900, 901, 900, 900, 900}, 3, false},
        {"gap of 901 ms then seven quick ones", {5000, 901, 1, 1, 1, 1, 1, 1}, 6, true},
        {"only six presses", {5000, 10, 10, 10, 10, 10}, 5, false},
    };
    for (const Case &c : cases) {
        int count = 0;
        qint64 last = 0;
        const std::vector<Press> results = gesturePresses(classifier, c.gaps, count, last);
        EXPECT_EQ(count, c.expectedCount) << c.name;
        EXPECT_EQ(results.back() == Press::GestureArmed, c.armed) << c.name;
    }

    // A press outside the area resets the count and keeps the gesture time.
    int count = 0;
    qint64 last = 0;
    gesturePresses(classifier, {5000, 100, 100, 100}, count, last);
    ASSERT_EQ(count, 3);
    const qint64 lastGesture = last;
    EXPECT_EQ(classifier.classifyPress(QPoint(200, 10), last + 100, last, count), Press::Drag);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(last, lastGesture);
}

// A release within one pixel (|dx| + |dy|) of the press is a click; the
// window counts as moved by the instructor beyond six pixels on one axis.
TEST(ToolbarDragClassifier, DistancesDecideClickAndMovedEnough)
{
    const ToolbarDragClassifier classifier;
    const QPoint origin(500, 300);
    // Deltas such as 2,0 or 6,6 are neither: too far for a click, not far enough for a move. The
    // move limit looks at the axes separately, so 6,6 stays within it although its sum is 12.
    const struct
    {
        QPoint delta;
        bool click;
        bool movedEnough;
    } cases[] = {
        {{0, 0}, true, false},  {{1, 0}, true, false},    {{0, -1}, true, false}, {{1, 1}, false, false},
        {{2, 0}, false, false}, {{-1, -1}, false, false}, {{6, 6}, false, false}, {{-6, 6}, false, false},
        {{7, 0}, false, true},  {{0, -7}, false, true},   {{-7, 3}, false, true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(classifier.isClick(origin, origin + c.delta), c.click) << c.delta.x() << "," << c.delta.y();
        EXPECT_EQ(classifier.isMovedEnough(origin + c.delta, origin), c.movedEnough)
            << c.delta.x() << "," << c.delta.y();
    }
}

TEST(ToolbarDragClassifier, ConstantsComeFromTheToolbarsConfig)
{
    ToolbarDragClassifier::Config config;
    config.dragBandBottomPx = 30;
    // QRect(0, 0, 10, 10) covers 0 to 9 on both axes, so the press at 60,20, a gesture under the
    // default limits, is now a drag.
    config.gestureArea = QRect(0, 0, 10, 10);
    config.clickTolerancePx = 3;
    config.moveThresholdPx = 10;
    config.gestureMaxGapMs = 100;
    config.gestureArmCount = 2;
    const ToolbarDragClassifier classifier(config);

    qint64 last = 0;
    int count = 0;
    EXPECT_EQ(classifier.classifyPress(QPoint(20, 30), 1000, last, count), Press::NoDrag);
    EXPECT_EQ(classifier.classifyPress(QPoint(60, 20), 1000, last, count), Press::Drag);
    EXPECT_EQ(classifier.classifyPress(QPoint(5, 5), 1000, last, count), Press::Gesture);
    EXPECT_EQ(classifier.classifyPress(QPoint(5, 5), 1101, last, count), Press::Gesture); // too slow
    // A gap of 99 ms gives count 1; the next, at exactly 100 ms, is still quick and reaches the
    // arming count of 2.
    EXPECT_EQ(classifier.classifyPress(QPoint(5, 5), 1200, last, count), Press::Gesture);
    EXPECT_EQ(classifier.classifyPress(QPoint(5, 5), 1300, last, count), Press::GestureArmed);
    EXPECT_TRUE(classifier.isGestureComplete(count));
    EXPECT_TRUE(classifier.isClick(QPoint(0, 0), QPoint(2, 1)));
    EXPECT_FALSE(classifier.isMovedEnough(QPoint(10, -10), QPoint(0, 0)));
    EXPECT_TRUE(classifier.isMovedEnough(QPoint(11, 0), QPoint(0, 0)));
}

TEST(ToolbarDragClassifier, PositionsRoundHalvesAwayFromZero)
{
    // Negative halves tell the rule apart from floor(x + 0.5), which would turn -2.5 into -2
    // instead of -3.
    const struct
    {
        QPointF in;
        QPoint out;
    } cases[] = {
        {{0.5, -0.5}, {1, -1}},
        {{1.49, -1.49}, {1, -1}},
        {{2.5, -2.5}, {3, -3}},
        {{48.6, 48.4}, {49, 48}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ToolbarDragClassifier::roundedPosition(c.in), c.out) << c.in.x() << "," << c.in.y();
}

TEST(ToolbarDragClassifier, GripResizeKeepsTheLowerWindowAboveItsMinimum)
{
    const ToolbarDragClassifier classifier;
    // The flag picks the width, the count the height: 341, then 100 more for one and another 80
    // for two. Higher counts add nothing further, so 5 gives 521 just as 2 does.
    EXPECT_EQ(classifier.resizeMinimum(false, 0), QSize(470, 341));
    EXPECT_EQ(classifier.resizeMinimum(true, 0), QSize(650, 341));
    EXPECT_EQ(classifier.resizeMinimum(false, 1), QSize(470, 441));
    EXPECT_EQ(classifier.resizeMinimum(true, 2), QSize(650, 521));
    EXPECT_EQ(classifier.resizeMinimum(false, 5), QSize(470, 521));

    using C = ToolbarDragClassifier;
    const QSize frame(600, 500);
    const QSize minimum(470, 341);
    // An axis the mode does not cover keeps its size, and a covered one stops at the minimum: 600
    // - 200 = 400 becomes 470. No movement on the covered axes, or an unknown mode such as 7,
    // returns the frame unchanged.
    const struct
    {
        int mode;
        QPoint delta;
        QSize expected;
    } cases[] = {
        {C::RESIZE_NONE, {50, 50}, frame},
        {C::RESIZE_HORIZONTAL, {0, 80}, frame}, // no x movement: nothing
        {C::RESIZE_HORIZONTAL, {40, 80}, {640, 500}},
        {C::RESIZE_HORIZONTAL, {-200, 0}, {470, 500}},
        {C::RESIZE_VERTICAL, {40, 0}, frame},
        {C::RESIZE_VERTICAL, {40, -300}, {600, 341}},
        {C::RESIZE_VERTICAL, {0, 25}, {600, 525}},
        {C::RESIZE_DIAGONAL, {0, 0}, frame},
        {C::RESIZE_DIAGONAL, {-10, 20}, {590, 520}},
        {C::RESIZE_DIAGONAL, {-500, -500}, {470, 341}},
        {7, {30, 30}, frame},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ToolbarDragClassifier::resizedFrame(c.mode, frame, c.delta, minimum), c.expected)
            << "mode " << c.mode << " delta " << c.delta.x() << "," << c.delta.y();
    }
    EXPECT_TRUE(ToolbarDragClassifier::isKnownResizeMode(3));
    EXPECT_FALSE(ToolbarDragClassifier::isKnownResizeMode(4));
    EXPECT_FALSE(ToolbarDragClassifier::isKnownResizeMode(-1));
}

} // namespace
