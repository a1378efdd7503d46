/*
 * Checks an animation of growing, fading rings from its precalculated tables up to the pixels of
 * finished frames. The first tests read radius, opacity and frame key straight from the ring data.
 * The later ones hand that data and a ring painter to an animator, which renders 100 frames over
 * an SVG base image and then draws them by index. Pixels are probed where the base, a ring or
 * nothing is expected, or whole images are compared with frames rendered separately. Replaced
 * frames are deleted only when deferred deletes run, so several tests end by releasing frames and
 * flushing.
 */
#include "SvgSwatches.h"
#include "support/DeferredDeletes.h"
#include "support/LogCapture.h"
#include "ui/animation/clsAnimationDataSonar.h"
#include "ui/animation/clsAnimationFrame.h"
#include "ui/animation/clsAnimationRenderSonar.h"
#include "ui/animation/clsAnimator.h"

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The toolbars' rate and cycle: 50 frames per cycle, 100 in all.
constexpr float kFps = 25.0f;
constexpr float kCycle = 2.0f;

// One expected table entry. Radius 0 together with alpha 0 stands for a ring that has not started
// in that frame.
struct RingValue
{
    int frame;
    int ring;
    float radius;
    int alpha;
};

// A painter whose every frame fails.
class FailingRender : public clsAnimationRender
{
public:
    // Fails without touching the device, so the animator's counting and logging of failures are
    // tested apart from real painting.
    bool renderFrame(int, QSvgRenderer *, clsAnimationData *, QPaintDevice &, QRect, QRect) override { return false; }
};

// Draws one animator frame at (0, 0) into a new image of the frame size. The optional flag
// receives the result of drawFrame, so a caller can tell a refused draw from a frame that is
// merely empty.
QImage drawnFrame(clsAnimator &animator, int index, bool *drawn = nullptr)
{
    QImage image(animator.frameSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels. Without this fill, a refused draw would leave random
    // content, and the checks for transparent pixels would mean nothing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const bool ok = animator.drawFrame(painter, index, 0, 0);
    // Painting ends here so that nothing is still drawing on the image when it is returned.
    painter.end();
    if (drawn)
        *drawn = ok;
    return image;
}

} // namespace

TEST(SonarData, TablesFollowTheRingsAndTheirDelay)
{
    clsAnimationDataSonar data(18.0f, 27.6f, {0.0f, 0.8f});
    EXPECT_EQ(data.framesPerCycle(), 0);
    // The duration turns ring delays from seconds into frames: 0.8 s x 50 frames / 2.0 s = 20
    // frames. The tables hold two cycles, so valid frame indexes run from 0 to 99.
    ASSERT_TRUE(data.preCalculate(50, 2.0f));
    EXPECT_EQ(data.framesPerCycle(), 50);

    const RingValue cases[] = {
        {0, 0, 18.0f, 246},  // a cycle starts at the minimum radius, nearly opaque
        {49, 0, 27.9f, 64},  // and ends a little beyond the maximum, faint
        {50, 0, 18.0f, 246}, // the second cycle repeats the first
        {0, 1, 0.0f, 0},     // the second ring waits 0.8 s = 20 frames
        {19, 1, 0.0f, 0},    {20, 1, 18.0f, 246}, {69, 1, 27.9f, 64},
    };
    for (const RingValue &c : cases) {
        // Neither starting value occurs among the expected ones, so a getter that returned true
        // without writing its result would fail the checks below.
        float radius = -1.0f;
        quint8 alpha = 1;
        ASSERT_TRUE(data.getFrameData(c.frame, c.ring, radius)) << c.frame << "/" << c.ring;
        ASSERT_TRUE(data.getFrameAlpha(c.frame, c.ring, alpha)) << c.frame << "/" << c.ring;
        EXPECT_NEAR(radius, c.radius, 0.05) << "frame " << c.frame << " ring " << c.ring;
        EXPECT_EQ(alpha, c.alpha) << "frame " << c.frame << " ring " << c.ring;
    }
    // The delayed ring's last frame is phase 29 of its second cycle.
    quint8 lastAlpha = 0;
    float ring0Phase29 = 0.0f;
    float ring1Last = 0.0f;
    // Frame 99 less the 20 frames of delay is 79, and 79 - 50 = 29. The late ring must therefore
    // have the radius that the first ring has in frame 29, with an opacity between the two ends of
    // a cycle.
    ASSERT_TRUE(data.getFrameAlpha(99, 1, lastAlpha));
    ASSERT_TRUE(data.getFrameData(29, 0, ring0Phase29));
    ASSERT_TRUE(data.getFrameData(99, 1, ring1Last));
    EXPECT_FLOAT_EQ(ring1Last, ring0Phase29);
    EXPECT_GT(lastAlpha, 64);
    EXPECT_LT(lastAlpha, 246);
}

TEST(SonarData, FramesShareAKeyOnlyWhenEveryRingIsTheSame)
{
    // With the second ring 20 frames late, frames 70 to 99 repeat frames 20
    // to 49; frames 50 to 69 have the late ring where frames 0 to 19 have none.
    clsAnimationDataSonar data(13.2f, 22.08f, {0.0f, 0.8f});
    EXPECT_TRUE(data.frameKey(0).isEmpty()) << "nothing calculated yet";
    data.preCalculate(50, 2.0f);
    // In frame 70 the first ring is at phase 20 and the late ring, 50 frames after its start, is
    // back at phase 0, just as in frame 20. In frame 50 the late ring is at phase 30, while in
    // frame 0 it is absent, so the keys must differ although the first ring is the same.
    const struct
    {
        int a;
        int b;
        bool same;
    } cases[] = {{70, 20, true}, {99, 49, true}, {7, 7, true}, {50, 0, false}, {69, 19, false}, {21, 20, false}};
    for (const auto &c : cases)
        EXPECT_EQ(data.frameKey(c.a) == data.frameKey(c.b), c.same) << c.a << " / " << c.b;
    EXPECT_TRUE(data.frameKey(100).isEmpty());
    EXPECT_TRUE(data.frameKey(-1).isEmpty());

    // Other radii, the same opacities: other frames.
    clsAnimationDataSonar wider(13.2f, 30.0f, {0.0f, 0.8f});
    wider.preCalculate(50, 2.0f);
    // By frame 30 the larger maximum has made the radii differ, so a key built from opacities
    // alone would wrongly match here.
    EXPECT_NE(wider.frameKey(30), data.frameKey(30));
    EXPECT_EQ(wider.frameKey(0), data.frameKey(0)) << "both start at the minimum radius";
}

TEST(SonarData, ReadsOutsideTheTablesAreRefused)
{
    clsAnimationDataSonar data(13.2f, 22.08f, {0.0f, 0.8f});
    data.preCalculate(50, 2.0f);
    LogCapture log;
    // Refused reads must leave the caller's variable as it was; the value 5 is checked again after
    // the calls.
    float radius = 5.0f;
    quint8 alpha = 5;
    EXPECT_FALSE(data.getFrameData(100, 0, radius));
    EXPECT_FALSE(data.getFrameData(-1, 0, radius));
    EXPECT_FALSE(data.getFrameData(3, 2, radius));
    EXPECT_FALSE(data.getFrameAlpha(100, 0, alpha));
    EXPECT_FALSE(data.getFrameAlpha(3, -1, alpha));
    EXPECT_EQ(radius, 5.0f);
    EXPECT_EQ(alpha, 5);
    // One message per refused call, in call order. Frame and ring indexes are reported separately,
    // each with the name of the table that was read.
    EXPECT_EQ(log.lines(), (QStringList{"Out of range frame index(r): 100", "Out of range frame index(r): -1",
                                        "Out of range channel index(r): 2", "Out of range frame index(alpha): 100",
                                        "Out of range channel index(alpha): -1"}));
}

TEST(SonarData, ALateRingStartsAtItsOffsetOrNever)
{
    // The delay in frames is offset x N / D; a ring delayed by 2N frames or
    // more falls beyond the last frame.
    const struct
    {
        float offsetSeconds;
        int firstFrame; // -1: never present
    } cases[] = {{0.8f, 20}, {1.0f, 25}, {2.0f, 50}, {3.96f, 99}, {4.0f, -1}, {6.0f, -1}};
    for (const auto &c : cases) {
        clsAnimationDataSonar data(9.6f, 18.48f, {0.0f, c.offsetSeconds});
        data.preCalculate(50, 2.0f);
        int first = -1;
        // An absent ring has alpha 0, so the first other value marks its start. If none is found,
        // first stays at -1, which is also the expected value for a ring that never appears.
        for (int frame = 0; frame < 100 && first < 0; ++frame) {
            quint8 alpha = 0;
            ASSERT_TRUE(data.getFrameAlpha(frame, 1, alpha));
            if (alpha != 0)
                first = frame;
        }
        EXPECT_EQ(first, c.firstFrame) << "offset " << c.offsetSeconds;
    }
}

TEST(Animator, InvalidSetUpsRenderAndDrawNothing)
{
    SvgSwatches svg;
    const QString good = svg.solid("base", Qt::red);
    // Each case spoils one argument and keeps the rest usable, so a failure points to the check
    // for that argument.
    struct Case
    {
        const char *what;
        float fps;
        float duration;
        QString path;
    } cases[] = {{"no rate", 0.0f, kCycle, good},
                 {"no duration", kFps, 0.0f, good},
                 {"no base path", kFps, kCycle, QString()},
                 {"not an SVG", kFps, kCycle, svg.broken("broken")}};
    clsAnimationDataSonar data(18.0f, 27.6f, {0.0f, 0.8f});
    clsAnimationRenderSonar render(Qt::white, 1.75);
    for (const Case &c : cases) {
        clsAnimator animator(nullptr, c.fps, c.duration, c.path, QSize(60, 60));
        EXPECT_FALSE(animator.isValid()) << c.what;
        // Capturing starts after the animator is built, so messages from its constructor do not
        // count towards the two expected lines.
        LogCapture log;
        EXPECT_EQ(animator.renderFrames(&data, &render), -1) << c.what;
        // Starts as true, so the false expected below has to come from drawFrame itself.
        bool drawn = true;
        drawnFrame(animator, 0, &drawn);
        EXPECT_FALSE(drawn) << c.what;
        EXPECT_EQ(log.lines(), (QStringList{"Cannot render: data invalid", "Cannot draw frame: data invalid"}))
            << c.what;
    }
    // The counterpart with nothing spoiled. Its frame count is known before rendering: 25 x 2.0 =
    // 50 frames per cycle, times two cycles.
    clsAnimator valid(nullptr, kFps, kCycle, good, QSize(60, 60));
    EXPECT_TRUE(valid.isValid());
    EXPECT_EQ(valid.frameCount(), 100);
}

// Gives each test its own animator, ring data and ring painter. The tests never call preCalculate,
// because renderFrames fills the tables.
class SonarAnimatorTest : public ::testing::Test
{
protected:
    // Must stay ahead of the animator, whose initializer writes the base image through it. Members
    // are destroyed in reverse order, so the temporary folder also outlasts the animator.
    SvgSwatches svg;
    // A red square in the middle of a transparent 48 x 48 image.
    clsAnimator animator{nullptr, kFps, kCycle, svg.centre("centre", Qt::red), QSize(48, 48)};
    clsAnimationDataSonar data{13.2f, 22.08f, {0.0f, 0.8f}};
    clsAnimationRenderSonar render{QColor("#5576ba"), 1.75};

    void TearDown() override
    {
        // Releasing only schedules the frames for deletion; the flush then carries it out while
        // the fixture still exists.
        animator.releaseFrames();
        flushDeferredDeletes();
    }
};

TEST_F(SonarAnimatorTest, FramesShowTheBaseAndEachRingFromItsStartFrame)
{
    ASSERT_EQ(animator.renderFrames(&data, &render), 100);
    ASSERT_EQ(animator.frames().size(), 100);
    const QImage first = animator.frames()[0]->image();
    EXPECT_EQ(first.pixelColor(23, 23).rgb(), QColor(Qt::red).rgb()) << "base image in the middle";
    EXPECT_EQ(first.pixelColor(0, 0).alpha(), 0) << "nothing in the corner";
    // Centre (23, 23); the minimum radius is 13.2.
    const QPoint minimumRing(23 + 13, 23);
    EXPECT_GT(first.pixelColor(minimumRing).alpha(), 100) << "the first ring starts at once";
    // By frame 19 the first ring has grown past this pixel, so the pixel is empty until the second
    // ring starts at the same minimum radius in frame 20.
    const QImage before = animator.frames()[19]->image();
    const QImage start = animator.frames()[20]->image();
    EXPECT_EQ(before.pixelColor(minimumRing).alpha(), 0) << "frame 19: the second ring has not started";
    EXPECT_GT(start.pixelColor(minimumRing).alpha(), 100) << "frame 20: the second ring starts";
    const QColor ring = start.pixelColor(minimumRing);
    EXPECT_GT(ring.blue(), ring.red()) << "ring in the pen colour";
}

TEST_F(SonarAnimatorTest, DrawingMapsLateIndexesIntoTheSecondCycle)
{
    ASSERT_EQ(animator.renderFrames(&data, &render), 100);
    // Indexes below 100 are used as they are. Later ones repeat the second cycle, where both rings
    // are present: 173 mod 50 = 23, and 23 + 50 = 73. Going back to frame 0 instead would make the
    // late ring vanish for 20 frames.
    const struct
    {
        int index;
        int frame;
    } cases[] = {{0, 0}, {49, 49}, {50, 50}, {100, 50}, {173, 73}};
    for (const auto &c : cases) {
        EXPECT_EQ(animator.dataIndex(c.index), c.frame) << c.index;
        bool drawn = false;
        const QImage image = drawnFrame(animator, c.index, &drawn);
        EXPECT_TRUE(drawn) << c.index;
        // Drawing over a transparent image must reproduce the stored frame exactly. QImage also
        // compares the pixel format, so drawnFrame has to use the same format as the frames.
        EXPECT_EQ(image, animator.frames()[c.frame]->image()) << "index " << c.index;
    }
    LogCapture log;
    bool drawn = true;
    const QImage nothing = drawnFrame(animator, -1, &drawn);
    EXPECT_FALSE(drawn);
    EXPECT_EQ(log.lines(), QStringList{"Invalid frame index -1 (total frames: 100 )"});
    EXPECT_EQ(nothing.pixelColor(23, 23).alpha(), 0);
}

TEST_F(SonarAnimatorTest, BaseRectangleChoosesWhereTheBaseIsDrawn)
{
    SvgSwatches solid;
    clsAnimator whole(nullptr, kFps, kCycle, solid.solid("solid", Qt::green), QSize(48, 48));
    // Covers x from 11 to 35 and y from 12 to 35, so (2, 2) lies outside it and (22, 22) inside.
    // Neither point is touched by the ring of frame 0, whose radius is 13.2 around (23, 23).
    whole.setBaseRenderRect(QRect(11, 12, 25, 24));
    ASSERT_EQ(whole.renderFrames(&data, &render), 100);
    EXPECT_EQ(whole.frames()[0]->image().pixelColor(2, 2).alpha(), 0) << "outside the base rectangle";
    EXPECT_EQ(whole.frames()[0]->image().pixelColor(22, 22).rgb(), QColor(Qt::green).rgb());

    // An invalid rectangle (right of its left edge) means the whole frame.
    whole.setBaseRenderRect(QRect(QPoint(30, 30), QPoint(10, 10)));
    ASSERT_EQ(whole.renderFrames(&data, &render), 100);
    EXPECT_EQ(whole.frames()[0]->image().pixelColor(2, 2).rgb(), QColor(Qt::green).rgb());
    // TearDown releases only the fixture's animator, so this one is released here and its frames
    // go in the flush that TearDown makes.
    whole.releaseFrames();
}

TEST_F(SonarAnimatorTest, FailedFramesAreCountedAndDeclineToPaint)
{
    FailingRender failing;
    LogCapture log(LogCapture::Warnings);
    // A painter that fails gives 0, the number of frames rendered, unlike the -1 that an invalid
    // animator returns.
    EXPECT_EQ(animator.renderFrames(&data, &failing), 0);
    QStringList expected;
    // Failures of frames 0 to 10 are reported singly, then one line says that the limit is
    // reached. The summary still counts all 100 frames.
    for (int j = 0; j < 11; ++j)
        expected << QStringLiteral("Render failed frame # %1").arg(j);
    expected << "(maximum error report limit reached)"
             << "Not all frames rendered: 100 expected, actual count = 0";
    EXPECT_EQ(log.lines(), expected);
    EXPECT_EQ(animator.frames().size(), 100) << "failed frames stay in the list";

    LogCapture paintLog(LogCapture::Warnings);
    bool drawn = true;
    drawnFrame(animator, 5, &drawn);
    EXPECT_FALSE(drawn);
    EXPECT_EQ(paintLog.lines(), QStringList{"Cannot paint, not rendered"});
}

TEST_F(SonarAnimatorTest, RenderingAgainReplacesTheFrames)
{
    ASSERT_EQ(animator.renderFrames(&data, &render), 100);
    // QPointer turns null when its object is deleted, which lets the test tell a frame that is
    // scheduled for deletion from one already gone.
    QPointer<clsAnimationFrame> old = animator.frames()[0];
    ASSERT_EQ(animator.renderFrames(&data, &render), 100);
    // The old frame is still alive at this point, so a new frame cannot have been given the same
    // address by chance.
    EXPECT_NE(animator.frames()[0], old.data());
    ASSERT_FALSE(old.isNull()) << "released frames wait for the event loop";
    flushDeferredDeletes();
    EXPECT_TRUE(old.isNull());
}

// The animator draws the base once and paints every frame over a copy of it,
// and frames that show the same share one image, also from one animator to
// the next; each frame must be pixel for pixel what drawing the base and the
// rings in the frame itself gives. The toolbars' own images, sizes and base
// rectangles, in the toolbars' order, with look-alikes that differ in one
// thing only (base rectangle, pen), rendered twice each.
TEST(Animator, SharedFramesMatchFramesDrawingEverythingThemselves)
{
    const QString mainClosed = QStringLiteral(":/resources/themes/common/images/enabled/toolbar-main-closed.svg");
    const QString empty = QStringLiteral(":/resources/themes/common/images/enabled/empty-image.svg");
    const QString location = QStringLiteral(":/resources/themes/default/images/activated/location-button-v3.svg");
    const QString bluetooth = QStringLiteral(":/resources/themes/default/images/enabled/bluetooth-button.svg");
    const QColor blue("#5576ba");
    const struct
    {
        QString base;
        QSize size;
        QRect baseRect;
        float minRadius;
        float maxRadius;
        QColor pen;
    } cases[] = {
        {mainClosed, QSize(60, 60), QRect(0, 0, 60, 60), 18.0f, 27.6f, Qt::white},
        {mainClosed, QSize(60, 60), QRect(0, 0, 60, 60), 18.0f, 27.6f, blue},
        {empty, QSize(48, 48), QRect(11, 12, 25, 24), 13.2f, 22.08f, blue},
        {empty, QSize(48, 48), QRect(11, 12, 25, 23), 13.2f, 22.08f, blue},
        {location, QSize(48, 48), QRect(QPoint(30, 30), QPoint(10, 10)), 9.6f, 18.48f, blue},
        {location, QSize(48, 48), QRect(0, 0, 48, 48), 9.6f, 18.48f, blue},
        {bluetooth, QSize(56, 48), QRect(0, 0, 56, 48), 9.6f, 18.48f, blue},
    };
    // Keeps the animators of both passes alive to the end, so later ones render while images of
    // earlier ones still exist and sharing between them can take place.
    std::vector<std::unique_ptr<clsAnimator>> kept;
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto &c : cases) {
            const QString what = QStringLiteral("%1 pass %2").arg(c.base).arg(pass);
            clsAnimationDataSonar data(c.minRadius, c.maxRadius, {0.0f, 0.8f});
            clsAnimationRenderSonar render(c.pen, 1.75);
            auto animator = std::make_unique<clsAnimator>(nullptr, kFps, kCycle, c.base, c.size);
            ASSERT_TRUE(animator->isValid()) << what.toStdString();
            animator->setBaseRenderRect(c.baseRect);
            ASSERT_EQ(animator->renderFrames(&data, &render), 100) << what.toStdString();

            QSvgRenderer svg(c.base);
            for (int index = 0; index < 100; ++index) {
                clsAnimationFrame own(nullptr, c.size);
                // Renders the same index directly, base and rings together, as the reference. It
                // has to follow renderFrames, since that call filled the ring tables read here.
                ASSERT_TRUE(own.render(index, &svg, &data, &render, c.baseRect)) << what.toStdString() << " " << index;
                ASSERT_EQ(animator->frames()[index]->image(), own.image()) << what.toStdString() << " " << index;
            }
            // The base shows in the frames: a frame is not the rings alone.
            const QImage first = animator->frames()[0]->image();
            // In frame 0 the second ring is absent and the first has alpha 246, so a pixel with
            // alpha 255 can only come from the base.
            bool baseDrawn = false;
            for (int y = 0; y < first.height() && !baseDrawn; ++y) {
                for (int x = 0; x < first.width() && !baseDrawn; ++x)
                    baseDrawn = qAlpha(first.pixel(x, y)) == 255;
            }
            EXPECT_TRUE(baseDrawn) << what.toStdString();
            kept.push_back(std::move(animator));
        }
    }
    // The animators are destroyed before the flush, so any frame deletions they leave pending are
    // carried out within this test.
    kept.clear();
    flushDeferredDeletes();
}

// A base image from a file may change between two animations: the second
// one draws what the file holds now, even while the first one's frames live.
TEST(Animator, ABaseFileRewrittenIsDrawnAnew)
{
    SvgSwatches svg;
    clsAnimationDataSonar data(13.2f, 22.08f, {0.0f, 0.8f});
    clsAnimationRenderSonar render(QColor("#5576ba"), 1.75);
    clsAnimator red(nullptr, kFps, kCycle, svg.solid("base", Qt::red), QSize(48, 48));
    ASSERT_EQ(red.renderFrames(&data, &render), 100);
    // Uses the same name as the red image and so overwrites the same file. Red has to be rendered
    // before this line, while the file still holds its colour.
    clsAnimator green(nullptr, kFps, kCycle, svg.solid("base", Qt::green), QSize(48, 48));
    ASSERT_EQ(green.renderFrames(&data, &render), 100);
    // Frame 70 has the same key as frame 20 for these radii, so the check also covers a frame that
    // may share its image. The pixel lies beyond the reach of the rings.
    EXPECT_EQ(red.frames()[70]->image().pixelColor(2, 2).rgb(), QColor(Qt::red).rgb());
    EXPECT_EQ(green.frames()[70]->image().pixelColor(2, 2).rgb(), QColor(Qt::green).rgb());
    red.releaseFrames();
    green.releaseFrames();
    flushDeferredDeletes();
}
