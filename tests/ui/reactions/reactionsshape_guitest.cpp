// The reactions window where no compositor runs (as here): its clear pixels
// would show black, so it takes a shape on an opaque backdrop. Its corners lie
// outside the shape, nothing inside the shape is clear, and no bubble is cut
// off while it rises in, settles, jumps up and falls away.

#include "MovingReactionFixture.h"

#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QRegion>
#include <QtMath>
#include <QtTest/QTest>

#include <memory>

namespace {

// The view's animations at their own length: they are watched frame by frame.
class ReactionsPanelShape : public MovingReactionTest
{
protected:
    ReactionsPanelShape()
        : MovingReactionTest(false)
    {
    }

    // Points just inside the rim of every bubble shown now, at its present
    // place and scale, that fall outside the window's shape (within the window).
    int bubblePointsCutOff() const
    {
        int cut = 0;
        const QRegion shape = dialog->mask();
        const QRect window = dialog->rect();
        for (int i = 0; i < repeater->property("count").toInt(); ++i) {
            QQuickItem *bubble = slot(i);
            QQuickItem *circle = bubble ? reactionsViewItem(bubble, "whiteBackgroundCircle") : nullptr;
            if (!circle || !bubble->isVisible() || circle->scale() <= 0)
                continue;
            const QRectF r = circle->mapRectToItem(root, circle->boundingRect());
            const qreal radius = r.width() / 2 - 1.5;
            if (radius <= 0)
                continue;
            for (int step = 0; step < 32; ++step) {
                const qreal angle = step * M_PI / 16;
                const QPoint p = (r.center() + radius * QPointF(qCos(angle), qSin(angle))).toPoint();
                if (window.contains(p) && !shape.contains(p))
                    ++cut;
            }
        }
        return cut;
    }

    // Checks the window on every frame of the view until `done`.
    void watchFramesUntil(const std::function<bool()> &done, int &frames, int &cut)
    {
        const auto connection =
            QObject::connect(dialog->quickWidget()->quickWindow(), &QQuickWindow::afterAnimating, dialog.get(), [&] {
                ++frames;
                cut += bubblePointsCutOff();
            });
        const bool reached = waitUntil(done);
        QObject::disconnect(connection);
        ASSERT_TRUE(reached);
    }
};

TEST_F(ReactionsPanelShape, CornersAreOutsideTheShapeAndNothingInsideItIsClear)
{
    dialog->display();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    ASSERT_TRUE(waitUntil([&] { return !dialog->mask().isEmpty(); })) << "the window took no shape";

    dialog->processStudentReactions({"{1F44D}", "{2753}"}, {"3", "1"});
    ASSERT_TRUE(waitUntil([&] { return reactionsShown(root) == 2 && settled(); }));
    const auto checkShape = [&] {
        const QRegion shape = dialog->mask();
        const QRect r = dialog->rect();
        for (const QPoint corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
            EXPECT_FALSE(shape.contains(corner)) << "corner " << corner.x() << ", " << corner.y();
        const QQuickItem *anchor = reactionsViewItem(root, "anchorCircle");
        EXPECT_TRUE(shape.contains(anchor->mapRectToItem(root, anchor->boundingRect()).center().toPoint()));
        // The close button stands out of the anchor's circle, still inside.
        const QQuickItem *close = reactionsViewItem(root, "circularCloseButton");
        const QPointF closeCentre = close->mapRectToItem(root, close->boundingRect()).center();
        EXPECT_TRUE(shape.contains((closeCentre + QPointF(5, 5)).toPoint()));
        // What the view draws inside the shape is opaque: no pixel there is
        // left for the display to fill with black.
        QImage drawn;
        ASSERT_TRUE(waitUntil([&] {
            drawn = dialog->quickWidget()->grabFramebuffer();
            return drawn.size() == dialog->size();
        }));
        int clear = 0;
        for (const QRect &rect : shape) {
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x)
                    clear += qAlpha(drawn.pixel(x, y)) < 255 ? 1 : 0;
        }
        EXPECT_EQ(clear, 0) << "clear pixels inside the shape";
    };
    {
        SCOPED_TRACE("two bubbles");
        EXPECT_EQ(dialog->height(), 266);
        checkShape();
    }
    // Back to the anchor alone.
    dialog->clearAllReactionsFromUi();
    ASSERT_TRUE(waitUntil([&] { return dialog->height() == 60; }));
    SCOPED_TRACE("anchor alone");
    checkShape();
}

TEST_F(ReactionsPanelShape, NoBubbleIsCutOffWhileItArrivesOrLeaves)
{
    dialog->display();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    ASSERT_TRUE(waitUntil([&] { return !dialog->mask().isEmpty(); })) << "the window took no shape";

    int frames = 0;
    int cut = 0;
    dialog->processStudentReactions({"{1F44D}", "{2753}", "{1F600}"}, {"3", "1", "2"});
    watchFramesUntil([&] { return reactionsShown(root) == 3 && settled(); }, frames, cut);
    EXPECT_GT(frames, 3) << "the arrivals were not watched";
    EXPECT_EQ(cut, 0) << "bubble rim points outside the shape while arriving";

    frames = 0;
    cut = 0;
    // An empty batch from the cloud clears: the bubbles jump up, then fall.
    dialog->processStudentReactions({}, {});
    ASSERT_TRUE(waitUntil([&] { return root->property("clearAnimationRunning").toBool(); }));
    watchFramesUntil([&] { return reactionsShown(root) == 0; }, frames, cut);
    EXPECT_GT(frames, 3) << "the clearing was not watched";
    EXPECT_EQ(cut, 0) << "bubble rim points outside the shape while leaving";
}

} // namespace
