// The toolbars' density classes and font-size rows.
#include "ui/toolbar/ToolbarDisplayScaling.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <array>
#include <limits>

namespace {

using Scaling = ToolbarDisplayScaling;

// Each class runs up to and including its upper bound: 120 dpi is still class 1 and 121 is class
// 2. Anything at or below 96, a negative value and NaN all fall to class 0, while infinity lands
// in the top class, 8.
TEST(ToolbarDisplayScalingTest, ClassBoundsAreInclusiveAbove)
{
    // clang-format off
    const struct
    {
        qreal dpi;
        int factor;
    } cases[] = {{0, 0},     {72, 0},   {96, 0},   {96.5, 1}, {120, 1}, {121, 2}, {144, 2}, {145, 3},
                 {168, 3},   {192, 4},  {192.1, 5}, {240, 5}, {288, 6}, {300, 7}, {384, 7}, {384.01, 8},
                 {400, 8},   {-5, 0},   {std::numeric_limits<qreal>::quiet_NaN(), 0},
                 {std::numeric_limits<qreal>::infinity(), 8}};
    // clang-format on
    for (const auto &c : cases)
        EXPECT_EQ(Scaling::factorForDpi(c.dpi), c.factor) << c.dpi;
}

TEST(ToolbarDisplayScalingTest, RowsPerClassWithEachToolbarsSizeEight)
{
    using Row = std::array<int, Scaling::FONT_SIZE_COUNT>;
    const struct
    {
        int factor;
        // Sizes are numbered from 1 in the code under test, so size 8 sits at index 7 and size 13
        // at index 12.
        Row sizes; // size 8 as the class toolbar has it
    } cases[] = {
        {0, {12, 22, 14, 13, 12, 13, 16, 0, 16, 12, 12, 17, 14, 9, 22}},
        {1, {11, 14, 12, 12, 10, 12, 14, 0, 13, 11, 10, 14, 12, 10, 14}},
        {2, {9, 15, 10, 11, 8, 11, 13, 0, 12, 10, 8, 12, 10, 9, 15}},
        {3, {9, 14, 10, 11, 8, 11, 13, 0, 12, 10, 8, 12, 10, 9, 14}},
        {4, {8, 12, 10, 11, 8, 11, 13, 0, 12, 10, 8, 12, 10, 8, 12}},
        {5, {12, 24, 14, 13, 12, 13, 16, 0, 16, 12, 12, 17, 14, 9, 24}},
        {6, {12, 24, 14, 13, 12, 13, 16, 0, 16, 12, 12, 17, 14, 9, 24}},
        {8, {12, 24, 14, 13, 12, 13, 16, 0, 16, 12, 12, 17, 14, 9, 24}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Scaling::fontSizesFor(c.factor, Scaling::CLASS_TOOLBAR_SIZE_8), c.sizes) << c.factor;
        Row event = c.sizes;
        // The two toolbars share every size but this one: the class toolbar has 0 where the event
        // toolbar has 11.
        event[7] = 11;
        EXPECT_EQ(Scaling::fontSizesFor(c.factor, Scaling::EVENT_TOOLBAR_SIZE_8), event) << c.factor;
    }
}

TEST(ToolbarDisplayScalingTest, MovingFrom96To192DpiChangesTheClassAndSizeThirteen)
{
    const auto before = Scaling::forDpi(96, Scaling::CLASS_TOOLBAR_SIZE_8);
    const auto after = Scaling::forDpi(192, Scaling::CLASS_TOOLBAR_SIZE_8);
    EXPECT_EQ(before.factor, 0);
    EXPECT_EQ(before.size(13), 14);
    EXPECT_EQ(after.factor, 4);
    // Index 12 of the class 4 row is 10, against 14 in class 0.
    EXPECT_EQ(after.size(13), 10);
    // Back on the first screen every value of class 0 returns.
    EXPECT_EQ(Scaling::forDpi(96, Scaling::CLASS_TOOLBAR_SIZE_8).sizes, before.sizes);
}

TEST(ToolbarDisplayScalingTest, HandOutWritesTheFirstThirteenAndReturnsTheClass)
{
    const auto result = Scaling::forDpi(144, Scaling::CLASS_TOOLBAR_SIZE_8);
    std::array<int, 13> out;
    // The fill is -1 because 0 is a real value here (size 8), so an entry left unwritten would
    // otherwise go unnoticed.
    out.fill(-1);
    std::array<int *, 13> pointers{};
    for (std::size_t i = 0; i < out.size(); ++i)
        pointers[i] = &out[i];
    EXPECT_EQ(Scaling::handOut(result, pointers), 2);
    EXPECT_EQ(out, (std::array<int, 13>{9, 15, 10, 11, 8, 11, 13, 0, 12, 10, 8, 12, 10}));
    // The header and value sizes are read from the result by number, since the pointers cover only
    // the first thirteen entries.
    EXPECT_EQ(result.size(Scaling::HEADER_SIZE_NUMBER), 9);
    EXPECT_EQ(result.size(Scaling::VALUE_SIZE_NUMBER), 15);
}

TEST(ToolbarDisplayScalingTest, ScreenNumberIsItsPositionOrZero)
{
    QScreen *primary = QGuiApplication::primaryScreen();
    ASSERT_NE(primary, nullptr);
    // Positions count from 0 and a null entry still takes one, so primary is 1 here. An absent or
    // null screen gives 0, the same answer as the first screen.
    EXPECT_EQ(Scaling::screenNumber(primary, {nullptr, primary}), 1);
    EXPECT_EQ(Scaling::screenNumber(primary, {}), 0);
    EXPECT_EQ(Scaling::screenNumber(nullptr, {primary}), 0);
    // An unknown screen reads the first screen's density.
    const auto result = Scaling::forToolbarScreen(nullptr, Scaling::CLASS_TOOLBAR_SIZE_8);
    // The expected class is worked out from the live screen because its density depends on the
    // machine running the test.
    EXPECT_EQ(result.factor, Scaling::factorForDpi(QGuiApplication::screens().first()->logicalDotsPerInch()));
}

} // namespace
