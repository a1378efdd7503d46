// The class toolbar as the screen shows it: after every change of row only
// the toolbar's own shape is drawn (the desktop shows through around the
// logo, beside the strip and under it), the logo leaves the back arrow
// free, and the results button stays under the pointer that opens the
// results.

#include "E2eClassSteps.h"
#include "E2eRowInk.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QThread>

#include <cstdlib>
#include <string>

namespace {

// A desktop colour nothing of the toolbar uses.
const QString kBackdrop = QStringLiteral("#2e7d32");
const QRgb kBackdropRgb = qRgb(0x2e, 0x7d, 0x32);
// Channel difference within which a pixel is the desktop.
const int kBackdropTolerance = 12;
// The attendance row, from the main row's attendees button.
const QPoint kAttendees(200, 25);
// The strip's band across the row, from the window's corner: the middle of
// every icon, the logo's and the back arrow's.
const int kBandTop = 10;
const int kBandHeight = 40;
// Half the results button's width, a little short of its neighbours' icons.
const int kHalfButton = 24;

bool isBackdrop(QRgb pixel)
{
    return std::abs(qRed(pixel) - qRed(kBackdropRgb)) <= kBackdropTolerance
           && std::abs(qGreen(pixel) - qGreen(kBackdropRgb)) <= kBackdropTolerance
           && std::abs(qBlue(pixel) - qBlue(kBackdropRgb)) <= kBackdropTolerance;
}

} // namespace

TEST_F(E2e, TheToolbarDrawsOnlyItsShapeAfterEveryRowChange)
{
    ASSERT_TRUE(display.setBackdrop(kBackdrop));
    const QString bar = startClass("01-class-toolbar");
    ASSERT_FALSE(bar.isEmpty());

    // Around the logo, under the strip and beyond its right end, the
    // desktop shows; the logo and the row's first icon have the strip's
    // colour between them.
    const auto onlyItsShape = [&](const std::string &shot) {
        QThread::msleep(1000); // the row's repaint
        const auto frame = display.geometry(bar);
        ASSERT_TRUE(frame);
        const QImage screen = screenshot(shot).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(screen.isNull());
        const QPoint o = frame->topLeft();
        const auto expectBackdrop = [&](QPoint p, const char *where) {
            EXPECT_TRUE(isBackdrop(screen.pixel(o + p)))
                << shot << ": " << where << " at " << p.x() << "," << p.y() << " shows "
                << QColor(screen.pixel(o + p)).name().toStdString();
        };
        for (QPoint p : {QPoint(1, 1), QPoint(58, 1), QPoint(1, 58), QPoint(2, 30)})
            expectBackdrop(p, "the handle's corner");
        // The rows below the strip, across the whole window.
        for (int x = 0; x < frame->width(); x += 7) {
            expectBackdrop(QPoint(x, 57), "under the strip");
            expectBackdrop(QPoint(x, 59), "under the strip");
        }
        // The strip's own right end: the last columns of the window hold its
        // border or the desktop, never an earlier row.
        const QRgb strip =
            e2eCommonColour(screen, QRect(o + QPoint(60, kBandTop), QSize(frame->width() - 60, kBandHeight)));
        const QVector<E2eInkRun> runs =
            e2eInkRuns(screen, QRect(o + QPoint(0, kBandTop), QSize(frame->width(), kBandHeight)), strip, 0);
        ASSERT_GE(runs.size(), 2) << shot << ": " << e2eDescribe(runs).toStdString();
        // The first run is the desktop left of the logo joined with the logo.
        EXPECT_LT(runs.at(0).right, o.x() + 48)
            << shot << ": the logo runs into the row's first icon: " << e2eDescribe(runs).toStdString();
    };

    onlyItsShape("02-main-row");
    step("the polling row and back");
    ASSERT_TRUE(clickIn(bar, classbar::kPolling) && waitForRow(bar, true));
    onlyItsShape("03-polling-row");
    ASSERT_TRUE(clickIn(bar, pollrow::kBack) && waitForRow(bar, false));
    onlyItsShape("04-main-row-again");
    step("the attendance row and back");
    ASSERT_TRUE(clickIn(bar, kAttendees));
    ASSERT_TRUE(waitFor("the attendance row", [&] {
        const auto frame = display.geometry(bar);
        return frame && frame->width() > 320 && frame->width() < pollrow::kMinWidth;
    }));
    onlyItsShape("05-attendance-row");
    ASSERT_TRUE(clickIn(bar, pollrow::kBack) && waitForRow(bar, false));
    onlyItsShape("06-main-row-again");

    step("End Class");
    ASSERT_TRUE(clickIn(bar, classbar::kPolling) && waitForRow(bar, true));
    ASSERT_TRUE(endClass(bar));
}

TEST_F(E2e, TheResultsButtonStaysUnderThePointerThatOpensTheResults)
{
    const QString bar = startClass("01-class-toolbar");
    ASSERT_FALSE(bar.isEmpty());
    const std::string questionId = startPoll(bar, classbar::kPolling);
    ASSERT_FALSE(questionId.empty());
    ASSERT_TRUE(answerPoll(questionId, {"A", "B"}, {}));
    ASSERT_TRUE(waitForCount(bar, 2));

    step("the results button under the pointer");
    const auto frame = display.geometry(bar);
    ASSERT_TRUE(frame);
    const QPoint pointer = frame->topLeft() + pollrow::kResults;
    // The button's picture: the columns drawn within the button's half
    // width either side of the pointer (its icon, or the filled square it
    // shows while the results are open).
    const auto iconUnderPointer = [&](const QImage &screen) -> std::optional<E2eInkRun> {
        const QRect band(pointer.x() - kHalfButton, pointer.y() - 12, 2 * kHalfButton, 24);
        const QRgb strip = e2eCommonColour(screen, QRect(pointer.x() - 200, pointer.y() - 20, 400, 4));
        const QVector<E2eInkRun> runs = e2eInkRuns(screen, band, strip, 2 * kHalfButton);
        if (runs.isEmpty())
            return std::nullopt;
        return runs.first();
    };
    ASSERT_TRUE(display.moveMouse(pointer));
    const auto before = iconUnderPointer(screenshot("02-before-results"));
    ASSERT_TRUE(before) << "no icon under the pointer";

    step("the click opens the results; the button stays");
    ASSERT_TRUE(display.click(pointer));
    ASSERT_TRUE(waitFor("the results window", [&] {
        const auto opened = display.geometry(bar);
        return opened && opened->height() > 200;
    }));
    QThread::msleep(1000);
    const auto after = iconUnderPointer(screenshot("03-results"));
    ASSERT_TRUE(after) << "the results button moved from under the pointer";
    const int centreBefore = (before->left + before->right) / 2;
    const int centreAfter = (after->left + after->right) / 2;
    EXPECT_LE(std::abs(centreAfter - centreBefore), 3)
        << "the icon's middle was at " << centreBefore << ", is at " << centreAfter;

    step("End Class");
    ASSERT_TRUE(display.click(pointer));
    ASSERT_TRUE(waitFor("the results closed", [&] {
        const auto closed = display.geometry(bar);
        return closed && closed->height() < 100;
    }));
    ASSERT_TRUE(stopPoll(bar, questionId));
    ASSERT_TRUE(endClass(bar));
}
