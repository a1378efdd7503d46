// The target viewer: the letterboxed image with its margin and outline, the
// clicks drawn by grade, the stored correct areas as read-only copies, and
// the hover tint and click that start grading.

#include "ui/target/TargetRig.h"

#include "data/clsVellTargetGradingArea.h"
#include "support/EventCounter.h"
#include "support/LogCapture.h"
#include "ui/customcontrols/clsVellTargetViewer.h"

#include <gtest/gtest.h>

#include <QHoverEvent>
#include <QSignalSpy>

#include <vector>

using namespace targetrig;

namespace {

// Expected between the letterboxed image and the outline, and at the widget's centre when the
// image has no size.
const QColor kEmptyFill(235, 236, 237);
// The same shade as 0xb6babf, which theme_test.cpp expects for the key target/border.
const QColor kBorder(182, 186, 191);

// Each test gets a fresh viewer without a parent, owned by the fixture. The pixel positions in the
// tests follow from its size, so changing the size means working them out again.
class TargetViewerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        viewer = std::make_unique<clsVellTargetViewer>(nullptr);
        // Less the 2-px margin on each side this leaves 500 x 400 for the letterbox, so a 1000 x
        // 500 image is shown at exactly half size.
        viewer->resize(504, 404);
    }

    // Stores a correct area with that API rectangle in the question, the way
    // a resumed class rebuilds it.
    static void storeArea(clsQuestionResults *question, QRectF api, QRect geometry = QRect(7, 8, 16, 16))
    {
        // The area lives on the stack and is gone when the helper returns, so the tests depend on
        // the question keeping the data rather than this pointer.
        clsVellTargetGradingArea area(nullptr, geometry);
        area.setAPIRect(api);
        question->updateTargetGradeInfoForResumedClass(&area);
    }

    // Sends the event straight to the viewer, so the result does not depend on where the real
    // pointer is. The point (100, 200) lies inside a 1000 x 500 image, which covers x 2 to 497 and
    // y 77 to 322 at the default size.
    void hover(QEvent::Type type)
    {
        QHoverEvent event(type, QPointF(100, 200), viewer->mapToGlobal(QPointF(100, 200)), QPointF(99, 200));
        QCoreApplication::sendEvent(viewer.get(), &event);
    }

    // Declared before the viewer so that it outlives it: members are destroyed in reverse order.
    ToolbarRig rig;
    std::unique_ptr<clsVellTargetViewer> viewer;
};

TEST_F(TargetViewerTest, IsHiddenUntilShownAndRatiosGuardTheirHeight)
{
    EXPECT_TRUE(viewer->isHidden());
    EXPECT_TRUE(viewer->testAttribute(Qt::WA_Hover));

    struct Case
    {
        QSize size;
        double ratio;
        bool logged;
    };
    // A height of zero or less is logged and counts as 1, so 7 x 0 gives 7.0 and 3 x -2 gives 3.0
    // instead of a division by zero or a negative ratio.
    const std::vector<Case> cases{
        {{1000, 500}, 2.0, false}, {{500, 1000}, 0.5, false}, {{7, 0}, 7.0, true}, {{3, -2}, 3.0, true}};
    for (const Case &c : cases) {
        LogCapture log(LogCapture::Typed);
        EXPECT_DOUBLE_EQ(clsVellTargetViewer::whRatio(c.size), c.ratio) << c.size.width() << "x" << c.size.height();
        EXPECT_EQ(log.contains(QtCriticalMsg, QStringLiteral("invalid height")), c.logged);
    }
}

// The image is letterboxed inside a 2-px margin, its rectangle 4 px narrower
// and shorter than the letterbox; the outline runs along the widget's edge.
TEST_F(TargetViewerTest, LetterboxesTheImageInsideTheMarginAndOutline)
{
    struct Case
    {
        const char *name;
        QSize image;
        QRect imageRect;
        QRect areaGeometry; // of API rectangle (0.1, 0.1, 0.2, 0.1)
    };
    // Wide: 1000 x 500 fits 500 x 400 as 500 x 250, and (400 - 250) / 2 + 2 puts its top at 77.
    // Tall: 500 x 1000 fits as 200 x 400 with its left at 152. API lengths scale by the longer
    // side on both axes, so the wide area starts at 2 + 0.1 * 500 = 52 and 77 + 0.1 * 500 = 127
    // and is 100 x 50 px.
    const std::vector<Case> cases{
        {"wide", {1000, 500}, QRect(QPoint(2, 77), QPoint(497, 322)), QRect(QPoint(52, 127), QPoint(151, 176))},
        {"tall", {500, 1000}, QRect(QPoint(152, 2), QPoint(347, 397)), QRect(QPoint(192, 42), QPoint(271, 81))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto question = makeQuestion(c.image);
        storeArea(question.get(), QRectF(0.1, 0.1, 0.2, 0.1));
        viewer->setQuestionData(question.get());
        viewer->show();
        const QImage shot = viewer->grab().toImage();
        const QRect r = c.imageRect;
        for (const QPoint &p : {r.topLeft(), r.bottomRight(), r.center()})
            EXPECT_EQ(shot.pixelColor(p), kImage) << p.x() << "," << p.y();
        const QRect fill(QPoint(2, 2), QPoint(501, 401));
        for (const QPoint &p : {QPoint(r.left() - 1, r.center().y()), QPoint(r.right() + 1, r.center().y()),
                                QPoint(r.center().x(), r.top() - 1), QPoint(r.center().x(), r.bottom() + 1),
                                fill.topLeft(), fill.bottomRight()}) {
            // One neighbour of each image falls in the margin, x = 1 for the wide one and y = 1
            // for the tall one, and is skipped because the fill colour is only expected inside the
            // margin.
            if (fill.contains(p)) {
                EXPECT_EQ(shot.pixelColor(p), kEmptyFill) << p.x() << "," << p.y();
            }
        }
        for (const QPoint &p : {QPoint(0, 0), QPoint(503, 403), QPoint(0, 200), QPoint(503, 200), QPoint(250, 403)})
            EXPECT_EQ(shot.pixelColor(p), kBorder) << p.x() << "," << p.y();

        ASSERT_EQ(viewer->getTargetAreaCount(), 1);
        EXPECT_EQ(viewer->getTargetArea(0)->geometry(), c.areaGeometry);
        // Unbinding drops the copies, so the count of 1 in the next pass cannot include an area
        // left from this one.
        viewer->setQuestionData(nullptr);
        EXPECT_EQ(viewer->getTargetAreaCount(), 0);
    }
}

TEST_F(TargetViewerTest, ImageWithoutSizeDrawsOnlyTheFrame)
{
    // The question has a graded click all the same, so the paint runs with answers present and no
    // image to place them on.
    auto question = makeQuestion(QSize(0, 0), {{true, {click(0.5, 0.5)}}});
    viewer->setQuestionData(question.get());
    viewer->show();
    // Capture starts after binding and showing, so the height error has to come from the grab.
    LogCapture log(LogCapture::Typed);
    const QImage shot = viewer->grab().toImage();
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("invalid height")));
    EXPECT_EQ(shot.pixelColor(252, 202), kEmptyFill);
    EXPECT_EQ(shot.pixelColor(0, 200), kBorder);
}

// The viewer keeps the pixels of the image it shows between paints: moved on
// to another question, or given the image that came down for its question,
// it shows that image, not the one before.
TEST_F(TargetViewerTest, ShowsTheImageOfTheQuestionItHasNow)
{
    // Both images have the same size, so pixels kept by size alone would show the wrong picture
    // after the switch.
    auto first = makeQuestion(QSize(1000, 500));
    auto second = makeQuestion(QSize(1000, 500));
    QPixmap other(1000, 500);
    other.fill(Qt::darkYellow);
    second->m_image = other;
    viewer->setQuestionData(first.get());
    viewer->show();
    ASSERT_EQ(pixel(viewer.get(), QPoint(252, 202)), kImage);

    viewer->setQuestionData(second.get());
    EXPECT_EQ(pixel(viewer.get(), QPoint(252, 202)), QColor(Qt::darkYellow));

    QPixmap downloaded(1000, 500);
    downloaded.fill(Qt::darkCyan);
    // Nothing tells the viewer about this change: the question pointer stays the same and only its
    // pixmap differs, so the next paint has to notice it.
    second->m_image = downloaded;
    EXPECT_EQ(pixel(viewer.get(), QPoint(252, 202)), QColor(Qt::darkCyan));

    // A switch made while the viewer is hidden must also show at the next paint.
    viewer->hide();
    viewer->setQuestionData(first.get());
    viewer->show();
    EXPECT_EQ(pixel(viewer.get(), QPoint(252, 202)), kImage);
}

// A click at API (0.5, 0.25) of a 1000 x 500 image is drawn in the square
// (240, 190)-(264, 214); which image depends on the question and the answer.
TEST_F(TargetViewerTest, DrawsEachClickWithTheImageOfItsGrade)
{
    struct Case
    {
        const char *name;
        bool anonymous;
        bool graded;
        bool correct;
        QColor colour;
    };
    // Anonymity outranks the grade, and the graded flag outranks the correct mark: a click marked
    // correct in an ungraded answer still gets the ungraded colour.
    const std::vector<Case> cases{
        {"anonymous, graded and correct", true, true, true, kAnonymous},
        {"anonymous, ungraded", true, false, false, kAnonymous},
        {"ungraded though marked correct", false, false, true, kUngraded},
        {"graded correct", false, true, true, kCorrect},
        {"graded incorrect", false, true, false, kIncorrect},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto question = makeQuestion(QSize(1000, 500), {{c.graded, {click(0.5, 0.25, c.correct)}}}, c.anonymous);
        viewer->setQuestionData(question.get());
        viewer->show();
        const QImage shot = viewer->grab().toImage();
        // The image's circle has radius 8 around the square's centre (252, 202).
        EXPECT_EQ(shot.pixelColor(252, 202), c.colour);
        // Points 6 px from the centre lie inside the circle of radius 8. The two checked at 10 px
        // lie outside it but inside the 24-px square, so they also show that the square's rim is
        // transparent.
        EXPECT_EQ(shot.pixelColor(252, 196), c.colour);
        EXPECT_EQ(shot.pixelColor(258, 202), c.colour);
        EXPECT_EQ(shot.pixelColor(252, 192), kImage);
        EXPECT_EQ(shot.pixelColor(262, 202), kImage);
    }

    // Clicks of every answer are drawn, in the record's order.
    auto question = makeQuestion(
        QSize(1000, 500), {{true, {click(0.1, 0.1, true), click(0.9, 0.4, false)}}, {false, {click(0.5, 0.45)}}});
    viewer->setQuestionData(question.get());
    const QImage shot = viewer->grab().toImage();
    // Both axes scale by the longer side, 500 px here, so (0.9, 0.4) lands 450 px right and 200 px
    // down. In a 1000 x 500 image the API y therefore ends at 0.5, not 1.
    EXPECT_EQ(shot.pixelColor(2 + 50, 77 + 50), kCorrect);
    EXPECT_EQ(shot.pixelColor(2 + 450, 77 + 200), kIncorrect);
    EXPECT_EQ(shot.pixelColor(2 + 250, 77 + 225), kUngraded);

    // Without answers only image, frame and areas.
    question->m_pollingResults->m_hasAnswers = false;
    // This is the centre of the first click, which the record still holds; clearing the flag alone
    // stops it from being drawn.
    EXPECT_EQ(pixel(viewer.get(), QPoint(52, 127)), kImage);
}

TEST_F(TargetViewerTest, CopiesStoredAreasReadOnlyAndPlacesThemAtEveryPaint)
{
    auto question = makeQuestion(QSize(1000, 500));
    storeArea(question.get(), QRectF(0.1, 0.1, 0.2, 0.1));
    storeArea(question.get(), QRectF(0.3, 0.3, 0, 0.1), QRect(7, 8, 9, 10));
    viewer->setQuestionData(question.get());
    // The copies exist as soon as the question is bound, before the viewer is first shown; only
    // their placement waits for a paint.
    ASSERT_EQ(viewer->getTargetAreaCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const clsVellTargetGradingArea *area = viewer->getTargetArea(i);
        EXPECT_EQ(area->parentWidget(), viewer.get());
        EXPECT_EQ(area->m_index, i);
        EXPECT_TRUE(area->m_isReadOnly);
        EXPECT_EQ(area->m_dragMode, clsVellTargetGradingArea::DRAG_NONE);
        // The viewer itself is not shown yet, so this holds only if the copy was shown explicitly.
        // A new child widget counts as hidden until then.
        EXPECT_FALSE(area->isHidden());
        EXPECT_NE(area, question->getTargetArea(i)) << "a copy, not the stored area";
    }

    viewer->show();
    // Placement happens while painting, so the geometry can only be checked after a grab.
    viewer->grab();
    EXPECT_EQ(viewer->getTargetArea(0)->geometry(), QRect(QPoint(52, 127), QPoint(151, 176)));
    EXPECT_EQ(viewer->getTargetArea(1)->geometry(), QRect(7, 8, 9, 10)) << "zero width: not moved";

    // The placement follows a resize: 1004 x 504 gives L = 1000 at (2, 2).
    viewer->resize(1004, 504);
    viewer->grab();
    // 2 + 0.1 * 1000 = 102 on both axes, with a size of 200 x 100.
    EXPECT_EQ(viewer->getTargetArea(0)->geometry(), QRect(QPoint(102, 102), QPoint(301, 201)));

    // A read-only copy ignores the mouse.
    clsVellTargetGradingArea *area = const_cast<clsVellTargetGradingArea *>(viewer->getTargetArea(0));
    QSignalSpy clicked(area, &clsVellTargetGradingArea::on_clicked);
    // A 40-px drag that starts and ends inside the area, which would move an editable one.
    sendMouse(area, QEvent::MouseButtonPress, QPoint(50, 50));
    sendMouse(area, QEvent::MouseMove, QPoint(90, 90));
    sendMouse(area, QEvent::MouseButtonRelease, QPoint(90, 90));
    EXPECT_EQ(area->geometry(), QRect(QPoint(102, 102), QPoint(301, 201)));
    EXPECT_EQ(clicked.count(), 0);

    // The grading changed: reload; then unbinding removes them.
    question->resetTargetGradeInfo(false);
    storeArea(question.get(), QRectF(0.5, 0.1, 0.1, 0.1));
    // Reloading takes two steps: the reset empties the viewer, then the copy reads the question
    // again and returns how many areas it took, 0 when no question is bound.
    viewer->resetTargetAreas();
    EXPECT_EQ(viewer->getTargetAreaCount(), 0);
    EXPECT_EQ(viewer->copyTargetAreas(), 1);
    EXPECT_EQ(viewer->getTargetArea(0)->m_apiRect, QRectF(0.5, 0.1, 0.1, 0.1));
    viewer->setQuestionData(nullptr);
    EXPECT_EQ(viewer->getTargetAreaCount(), 0);
    EXPECT_EQ(viewer->copyTargetAreas(), 0);
}

TEST_F(TargetViewerTest, HoverTintsAndAClickStartsGradingOnlyWhenEnabled)
{
    QWidget parent;
    viewer->setParent(&parent);
    parent.resize(504, 404);
    // Qt passes a mouse event that a widget ignores on to its parent, so a count of 0 shows that
    // the viewer accepts the release.
    EventCounter releasesAtParent(&parent, QEvent::MouseButtonRelease);

    auto question = makeQuestion(QSize(1000, 500));
    viewer->setQuestionData(question.get());
    viewer->show();
    parent.show();
    QSignalSpy clicked(viewer.get(), &clsVellTargetViewer::on_clicked);

    // Disabled: no tint, a click emits nothing and still goes no further.
    hover(QEvent::HoverEnter);
    EXPECT_EQ(pixel(viewer.get(), QPoint(100, 200)), kImage);
    sendMouse(viewer.get(), QEvent::MouseButtonRelease, QPoint(100, 200));
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(releasesAtParent.count(), 0);

    viewer->enableHover(true);
    // A move, not an enter: with hover enabled while the pointer is already inside, the tint must
    // not wait for the pointer to leave and come back.
    hover(QEvent::HoverMove);
    const QColor tinted = pixel(viewer.get(), QPoint(100, 200));
    EXPECT_NE(tinted, kImage);
    EXPECT_LT(tinted.blue(), kImage.blue()) << "the dark tint lies over the picture";
    sendMouse(viewer.get(), QEvent::MouseButtonRelease, QPoint(100, 200));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(releasesAtParent.count(), 0);

    hover(QEvent::HoverLeave);
    EXPECT_EQ(pixel(viewer.get(), QPoint(100, 200)), kImage);
    // The fixture's unique_ptr owns the viewer, but a Qt parent deletes its children too. Without
    // this the local parent would delete the viewer first and the fixture would delete it again.
    viewer->setParent(nullptr);
}

} // namespace
