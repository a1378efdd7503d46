/*
 * Checks how a rectangle is placed on, tested against and shrunk to the available area of the
 * first screen, with no window involved. Expected values are computed from that area at run time,
 * so they do not depend on a fixed screen size or on an area that begins at 0,0. Much of the
 * arithmetic rests on QRect, whose right() is left + width - 1.
 */
#include "ui/toolbar/clsWindowPlacementValidator.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

namespace {

QRect availableArea()
{
    // first() needs a non-empty list, so a QGuiApplication with a screen must exist before a test
    // gets here.
    return QGuiApplication::screens().first()->availableGeometry();
}

TEST(WindowPlacementValidator, DefaultPlacementPerMode)
{
    const QRect a = availableArea();
    const QRect r(a.right() - 90, a.top() - 20, 100, 50); // overhangs right and top
    // In the right-hand rows a.right() - 100 leaves one free column: with right at 1919, x is 1819
    // and the rectangle ends at 1918.
    const struct
    {
        int mode;
        QPoint expected;
    } rows[] = {
        {0, QPoint(a.left() + (a.width() - 100) / 2, a.top())},
        {1, QPoint(a.left() + (a.width() - 100) / 2, a.top() + (a.height() - 50) / 2)},
        {2, QPoint(a.right() - 100, a.top())},
        {3, QPoint(a.right() - 100, a.bottom() - 50)},
        {4, QPoint(a.left(), a.bottom() - 50)},
        {5, QPoint(a.right() - 100, a.top())},
        {6, QPoint(a.left(), a.top())},
        {42, QPoint(a.left() + (a.width() - 100) / 2, a.top() + (a.height() - 50) / 2)},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.mode);
        // An index without a screen falls back to the first screen.
        EXPECT_EQ(clsWindowPlacementValidator::getDefaultPlacement(nullptr, r, row.mode, 7), row.expected);
    }
    // Clamped, from the left: no further left than the area.
    EXPECT_EQ(
        clsWindowPlacementValidator::getDefaultPlacement(nullptr, QRect(a.left() - 30, a.top() + 5, 10, 10), 2, 0),
        QPoint(a.left(), a.top() + 5));
}

TEST(WindowPlacementValidator, ProperContainmentRejectsATouchingRectangle)
{
    const QRect a = availableArea();
    const QRect touching(a.right() - 99, a.top() + 10, 100, 50); // right edge on A.right
    const QPoint centre(a.left() + (a.width() - 100) / 2, a.top() + (a.height() - 50) / 2);
    // Both calls pass the same rectangle and mode; the last flag alone decides whether sharing the
    // edge column still counts as inside.
    EXPECT_EQ(clsWindowPlacementValidator::validatePlacement(nullptr, touching, 1, false), touching.topLeft());
    EXPECT_EQ(clsWindowPlacementValidator::validatePlacement(nullptr, touching, 1, true), centre);
}

TEST(WindowPlacementValidator, EdgesAndHeight)
{
    const QRect a = availableArea();
    LogCapture log(LogCapture::Typed);
    EXPECT_TRUE(clsWindowPlacementValidator::extendsPastScreen(QRect(0, 0, 10, 10), 5, 0x20));
    EXPECT_TRUE(log.contains(QtWarningMsg, "invalid screen index"));
    EXPECT_FALSE(clsWindowPlacementValidator::extendsPastScreen(QRect(0, 0, 10, 10), 5, 0));
    // Ten high from five rows above the last one, it ends four rows too low: bottom 1039 gives
    // rows 1034 to 1043.
    EXPECT_TRUE(clsWindowPlacementValidator::extendsPastScreen(QRect(a.left(), a.bottom() - 5, 10, 10), 0, 0x20));
    EXPECT_FALSE(clsWindowPlacementValidator::extendsPastScreen(QRect(a.left(), a.bottom() - 5, 10, 10), 0, 0x02));

    QRect inside(a.left() + 5, a.top() + 5, 50, 50);
    EXPECT_FALSE(clsWindowPlacementValidator::adjustHeight(inside));
    EXPECT_EQ(inside, QRect(a.left() + 5, a.top() + 5, 50, 50));
    QRect tall(a.left() + 5, a.top(), 50, a.height() + 100);
    EXPECT_TRUE(clsWindowPlacementValidator::adjustHeight(tall));
    EXPECT_EQ(tall.height(), a.bottom() - 2 * a.top() + 1);
    EXPECT_EQ(tall.top(), a.top());
}

} // namespace
