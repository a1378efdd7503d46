/*
 * Checks a frame window that outlines another widget: it lies around the widget, follows it when
 * it or its window moves, and fades in and out if animation is on. The fixture shows a window with
 * one child and makes a fresh frame that has no widget yet. A test assigns the widget with
 * setWidget() and then calls showFrame(); geometry, opacity and rendered pixels are read back, and
 * fades are stepped by hand where exact values matter.
 */
#include "platforms/PMNotifier.h"
#include "support/TestWait.h"
#include "ui/customcontrols/clsCustomFocusFrame.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace {

// The outlined widget's global rectangle grown by the outline width + 1.
QRect expectedFrame(QWidget *target, int width)
{
    // With width 2 the frame grows by 3 on each side, so the 80 x 40 target gives an 86 x 46
    // frame.
    const int grow = width + 1;
    return QRect(target->mapToGlobal(QPoint(0, 0)), target->size()).adjusted(-grow, -grow, grow, grow);
}

class FocusFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->setGeometry(100, 120, 300, 200);
        target = new QWidget(window.get());
        target->setGeometry(20, 30, 80, 40);
        window->show();
        frame = std::make_unique<clsCustomFocusFrame>(nullptr);
    }

    std::unique_ptr<QWidget> window;
    QWidget *target = nullptr;
    // Declared last, so it is destroyed first, while the window it may follow still exists.
    std::unique_ptr<clsCustomFocusFrame> frame;
};

TEST_F(FocusFrameTest, LiesAroundTheWidgetAndFollowsIt)
{
    frame->setWidget(target);
    EXPECT_FALSE(frame->isVisible()) << "setWidget does not show";
    EXPECT_EQ(frame->targetWindow(), window.get());

    frame->showFrame();
    ASSERT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->opacity(), 1.0);
    EXPECT_EQ(frame->geometry(), QRect(target->mapToGlobal(QPoint(0, 0)) - QPoint(3, 3), target->size() + QSize(6, 6)));
    EXPECT_EQ(PMNotifier::getInstance()->showLevel(frame->winId()), PMNotifier::POPUP_BASE_LEVEL);

    // No event loop runs between the move and the check, so the frame has to follow within the
    // call itself.
    window->move(160, 90);
    EXPECT_EQ(frame->geometry(), expectedFrame(target, 2));
    target->setGeometry(5, 6, 120, 25);
    EXPECT_EQ(frame->geometry(), expectedFrame(target, 2));

    target->hide();
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(FocusFrameTest, ShowFrameNeedsAVisibleWidget)
{
    frame->showFrame();
    EXPECT_FALSE(frame->isVisible());

    target->hide();
    frame->setWidget(target);
    frame->showFrame();
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(FocusFrameTest, FollowsTheWidgetIntoAnotherWindow)
{
    frame->setWidget(target);
    frame->showFrame();

    QWidget other;
    other.setGeometry(400, 300, 200, 150);
    other.show();
    // setParent() hides a widget, so it needs its own show() even though the new window is already
    // visible.
    target->setParent(&other);
    target->show();
    ASSERT_TRUE(waitUntil([&] { return frame->targetWindow() == &other; }));

    other.move(420, 330);
    EXPECT_EQ(frame->geometry(), expectedFrame(target, 2));
    const QRect before = frame->geometry();
    // The former window must no longer drive the frame.
    window->move(10, 10);
    EXPECT_EQ(frame->geometry(), before);
    target->setParent(window.get()); // back to the window the fixture deletes
}

TEST_F(FocusFrameTest, ForgetsADestroyedWidget)
{
    frame->setWidget(target);
    frame->showFrame();
    target->hide();
    // Deleting a child takes it out of its parent, so the window does not delete it a second time.
    delete target;
    EXPECT_EQ(frame->targetWidget(), nullptr);

    const QRect before = frame->geometry();
    frame->showFrame();
    EXPECT_FALSE(frame->isVisible());
    window->move(250, 250);
    EXPECT_EQ(frame->geometry(), before);
}

TEST_F(FocusFrameTest, FadesInAndOutInNineSteps)
{
    frame->setAnimationEnabled(true);
    frame->setWidget(target);
    frame->showFrame();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->isFading());
    ASSERT_TRUE(waitUntil([&] { return !frame->isFading(); }));
    EXPECT_EQ(frame->opacity(), 1.0);

    // Steps driven by hand: no events run in between, so the timer stays out.
    frame->setWidget(nullptr);
    ASSERT_TRUE(frame->isFading());
    // Eight steps take the opacity from 1 down to 1/9 with the frame still visible; the ninth
    // hides it. The exact compare with 0.0 means that the last step must land on zero, without a
    // remainder from summing ninths.
    for (int step = 1; step < clsCustomFocusFrame::FADE_STEPS; ++step) {
        frame->onAnimationTimer();
        ASSERT_TRUE(frame->isVisible()) << "step " << step;
    }
    EXPECT_NEAR(frame->opacity(), 1.0 / 9, 1e-9);
    frame->onAnimationTimer();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(frame->opacity(), 0.0);
    EXPECT_FALSE(frame->isFading());
}

TEST_F(FocusFrameTest, ANewFadeTurnsRoundFromWhereItIs)
{
    frame->setAnimationEnabled(true);
    frame->setWidget(target);
    frame->showFrame();
    for (int i = 0; i < 3; ++i)
        frame->onAnimationTimer();
    EXPECT_NEAR(frame->opacity(), 3.0 / 9, 1e-9);

    // The fade out starts from 3/9, so one step gives 2/9; a restart from full opacity would give
    // 8/9.
    frame->hideFrame();
    EXPECT_TRUE(frame->isFading());
    frame->onAnimationTimer();
    EXPECT_NEAR(frame->opacity(), 2.0 / 9, 1e-9);

    // Switched off mid-fade: the fade's goal at once, visibility untouched.
    frame->setAnimationEnabled(false);
    EXPECT_FALSE(frame->isFading());
    EXPECT_EQ(frame->opacity(), 0.0);
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(FocusFrameTest, PaintsTheOutlineOfItsStyle)
{
    frame->setWidget(target);
    frame->showFrame();
    // Row 23 of 46 is clear of the corners, so it crosses the straight part of the sides for the
    // radii used below.
    const int midY = frame->height() / 2;
    const QColor blue(0x05, 0x65, 0xC0);

    const struct
    {
        int width;
        int radius;
        bool squareCorner;
        bool innerLine;
    } cases[] = {
        {2, 4, false, true},
        {0, 0, true, false}, // at least 1 pixel, no inner line
        {2, -3, true, true}, // no negative radius
        {-5, 6, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " radius " << c.radius);
        frame->setFrameStyle(blue, c.width, c.radius);
        EXPECT_EQ(frame->frameWidth(), qMax(c.width, 1));
        EXPECT_EQ(frame->cornerRadius(), qMax(c.radius, 0));
        QImage image(frame->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        frame->render(&image);

        EXPECT_EQ(qAlpha(image.pixel(0, 0)) > 0, c.squareCorner);
        // At width 2 the outline takes columns 0 and 1 and the inner line column 2; the target
        // starts at column 3.
        EXPECT_EQ(qAlpha(image.pixel(2, midY)) > 0, c.innerLine);
        EXPECT_EQ(qAlpha(image.pixel(frame->width() / 2, midY)), 0) << "no fill";
        if (frame->frameWidth() == 2) {
            EXPECT_EQ(image.pixelColor(0, midY), blue);
        }
    }
}

} // namespace
