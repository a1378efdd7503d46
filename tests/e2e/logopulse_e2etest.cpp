// The collapsed toolbar's logo while a poll runs: its pulse's rings are
// drawn whole within the logo's disc, which is all of the window the screen
// shows while collapsed.

#include "E2eClassSteps.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPointF>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <string>

namespace logopulsecase {

// The logo's disc in the toolbar's window: the main button, and the disc's
// centre and radius within it.
const QPoint kLogo(24, 30);
const QPointF kDiscCentre(24.5, 30.5);
const double kDiscRadius = 20.5;
const int kCollapsedSide = 60;
// The rings pass between the glyph and the disc's light edge (from 18.5),
// the pen's slack included.
const double kRingLeastRadius = 11.0;
const double kRingMostRadius = 17.0;
const double kRadiusStep = 0.5;
// Points looked at around a circle; a ring's pen, antialiased, lies within
// this distance of the circle.
const int kAngles = 48;
const double kPenSlack = 1.0;
// Lighter than the disc's dark fill by far: a ring's pen.
const int kRingGray = 80;
// Screens looked at while the pulse plays (several cycles under load).
const int kLooks = 60;

// Whether the screen shows a light circle of radius r around the centre,
// all the way round.
bool wholeRing(const QImage &screen, QPointF centre, double r)
{
    for (int a = 0; a < kAngles; ++a) {
        const double angle = 2.0 * M_PI * a / kAngles;
        int lightest = 0;
        for (double d = -kPenSlack; d <= kPenSlack; d += 0.5) {
            const QPoint p(int(std::floor(centre.x() + (r + d) * std::cos(angle))),
                           int(std::floor(centre.y() + (r + d) * std::sin(angle))));
            if (screen.rect().contains(p))
                lightest = std::max(lightest, qGray(screen.pixel(p)));
        }
        if (lightest < kRingGray)
            return false;
    }
    return true;
}

TEST_F(E2e, TheCollapsedLogosPulseDrawsItsRingsWholeWithinTheDisc)
{
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    const std::string questionId = startPoll(toolbar, classbar::kPolling);
    ASSERT_FALSE(questionId.empty());

    step("collapse the toolbar while the poll runs");
    ASSERT_TRUE(clickIn(toolbar, kLogo));
    ASSERT_TRUE(waitFor("the collapsed toolbar", [&] {
        const auto frame = display.geometry(toolbar);
        return frame && frame->width() == kCollapsedSide;
    }));
    QThread::msleep(1000);

    step("a ring of the pulse shows whole around the disc's centre");
    double seenAt = -1.0;
    for (int look = 0; look < kLooks && seenAt < 0; ++look) {
        const auto frame = display.geometry(toolbar);
        ASSERT_TRUE(frame);
        const QImage screen = display.screenshot();
        const QPointF centre = QPointF(frame->topLeft()) + kDiscCentre;
        for (double r = kRingLeastRadius; r <= kRingMostRadius && seenAt < 0; r += kRadiusStep) {
            if (wholeRing(screen, centre, r))
                seenAt = r;
        }
        if (look % 10 == 0)
            screenshot("02-pulse-" + std::to_string(look));
    }
    EXPECT_GE(seenAt, 0.0) << "no ring of the pulse was seen whole within the disc";
    EXPECT_LT(seenAt, kDiscRadius);

    step("expand again and stop the poll");
    ASSERT_TRUE(clickIn(toolbar, kLogo));
    ASSERT_TRUE(waitForRow(toolbar, true));
    EXPECT_TRUE(stopPoll(toolbar, questionId));
}

} // namespace logopulsecase
