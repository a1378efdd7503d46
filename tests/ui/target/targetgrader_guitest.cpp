// The target grader: layout of the image, the points of the clicks, drawing,
// moving and deleting the one correct area with live regrading, and restoring
// an area from the question's stored grading.

#include "ui/target/TargetRig.h"

#include "data/clsVellTargetGradingArea.h"
#include "data/clsVellTargetGradingPoint.h"
#include "support/LogCapture.h"
#include "ui/customcontrols/clsVellTargetGrader.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <vector>

using namespace targetrig;

namespace {

// Every test starts with a new 500 x 500 grader that has no question. Questions stay owned by the
// test, so a test must deal with the binding when its question goes away.
class TargetGraderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grader = std::make_unique<clsVellTargetGrader>(nullptr);
        // The round size keeps the numbers simple: an 800 x 400 image is scaled by 500 / 800 =
        // 0.625 to 500 x 250.
        grader->resize(500, 500);
    }

    // Binds the question and shows the grader, as the results windows do.
    void start(clsQuestionResults *question)
    {
        grader->setQuestionData(question);
        grader->show();
    }

    // Collects the grades in point order, which follows the order of answers and of their clicks.
    // The tests below read 0 as ungraded, 1 as correct and 2 as incorrect.
    QList<int> grades() const
    {
        QList<int> out;
        for (int i = 0; i < grader->getPointCount(); ++i)
            out << grader->getPoint(i)->m_grade;
        return out;
    }

    // Members are destroyed in reverse order, so the rig that supplies the theme outlives the
    // grader.
    ToolbarRig rig;
    std::unique_ptr<clsVellTargetGrader> grader;
};

// No margin: the image fills the grader along one axis, centred along the other.
TEST_F(TargetGraderTest, LetterboxesTheImageAndPlacesThePoints)
{
    struct Case
    {
        const char *name;
        QSize image;
        QRect imageRect;
        // Both coordinates are fractions of the longer image side, not of width and height
        // separately. In the wide image (0.1, 0.3) gives x = 0.1 * 500 = 50 and y = 125 + 0.3 *
        // 500 = 275, where 125 is the empty band above the image.
        QPointF click;
        QPoint centre;
    };
    const std::vector<Case> cases{
        {"wide", {800, 400}, QRect(QPoint(0, 125), QPoint(499, 374)), {0.5, 0.25}, {250, 250}},
        {"tall", {400, 800}, QRect(QPoint(125, 0), QPoint(374, 499)), {0.25, 0.5}, {250, 250}},
        {"off-centre", {800, 400}, QRect(QPoint(0, 125), QPoint(499, 374)), {0.1, 0.3}, {50, 275}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto question = makeQuestion(c.image, {{false, {click(c.click.x(), c.click.y())}}});
        start(question.get());
        EXPECT_EQ(grader->getImageRect(), c.imageRect);
        EXPECT_DOUBLE_EQ(grader->getFitScale(), 0.625);
        EXPECT_DOUBLE_EQ(grader->getScaleX(), 500);
        EXPECT_DOUBLE_EQ(grader->getScaleY(), 500);

        ASSERT_EQ(grader->getPointCount(), 1);
        const clsVellTargetGradingPoint *point = grader->getPoint(0);
        EXPECT_TRUE(point->isVisible());
        // QRect::center() rounds towards the top left for even sizes. A 24 px point for a click at
        // 250 covers 238 to 261, whose center() is 249, so one pixel is added.
        EXPECT_EQ(point->geometry().center() + QPoint(1, 1), c.centre) << "24 x 24, centred on the click";
        EXPECT_EQ(point->m_grade, clsVellBarData::SELECTION_UNGRADED);

        const QImage shot = grader->grab().toImage();
        EXPECT_EQ(shot.pixelColor(c.centre), kUngraded);
        // The two opposite corners prove that the painted image really fills the calculated
        // rectangle, both end pixels included.
        EXPECT_EQ(shot.pixelColor(c.imageRect.topLeft()), kImage);
        EXPECT_EQ(shot.pixelColor(c.imageRect.bottomRight()), kImage);
        // The question is destroyed at the end of this pass while the grader lives on, so it is
        // unbound first.
        grader->setQuestionData(nullptr);
    }
}

TEST_F(TargetGraderTest, BindingMakesPointsOnceAndFollowsTheImageShape)
{
    auto wide = makeQuestion(QSize(800, 400), {{true, {click(0.2, 0.1), click(0.4, 0.2)}}, {false, {click(0.6, 0.3)}}});
    start(wide.get());
    EXPECT_EQ(grader->getQuestionData(), wide.get());
    // The first answer is stored as graded, yet its points show as ungraded: the grade comes from
    // the areas in the grader, not from the stored flag.
    EXPECT_EQ(grades(), QList<int>({0, 0, 0})) << "no area: ungraded";
    grader->setQuestionData(wide.get());
    EXPECT_EQ(grader->getPointCount(), 3) << "the same question again makes no more points";

    // Another image shape at the same widget size is laid out at once.
    auto tall = makeQuestion(QSize(400, 800), {{false, {click(0.25, 0.5)}}});
    grader->setQuestionData(tall.get());
    EXPECT_EQ(grader->getImageRect(), QRect(QPoint(125, 0), QPoint(374, 499)));
    ASSERT_EQ(grader->getPointCount(), 1);
    // The click lies at x = 125 + 0.25 * 500 = 250 and y = 0.5 * 500 = 250; half of the 24 px
    // point is taken off each.
    EXPECT_EQ(grader->getPoint(0)->geometry().topLeft(), QPoint(238, 238));

    // Anonymous results show no points, but an area can still be drawn.
    auto anonymous = makeQuestion(QSize(500, 500), {{true, {click(0.5, 0.5)}}}, true);
    grader->setQuestionData(anonymous.get());
    EXPECT_EQ(grader->getPointCount(), 0);
    drag(grader.get(), QPoint(100, 100), {}, QPoint(140, 140));
    EXPECT_EQ(grader->getTargetAreaCount(), 1);

    // The grader forgets a question it is told about, or one that is gone.
    grader->setQuestionResultsToNull(wide.get());
    // Naming a question other than the bound one leaves the binding alone.
    EXPECT_EQ(grader->getQuestionData(), anonymous.get());
    grader->setQuestionResultsToNull(anonymous.get());
    EXPECT_EQ(grader->getQuestionData(), nullptr);
    grader->setQuestionData(tall.get());
    tall.reset();
    EXPECT_EQ(grader->getQuestionData(), nullptr);
    // Paints once with no question bound, after the bound one was destroyed.
    grader->grab();
}

// A 500 x 500 image fills the grader: widget and image pixels coincide.
TEST_F(TargetGraderTest, DrawingSpansFromTheAnchorSquareToThePointer)
{
    struct Case
    {
        const char *name;
        QPoint press;
        QList<QPoint> through;
        QPoint release;
        // The area is the box around two 16 x 16 squares, one with its top left corner at the
        // press and one at the pointer. Going from (100, 100) to (134, 134) therefore ends at 134
        // + 15 = 149. It is worked out from the anchor each time, so crossing back over it leaves
        // nothing of the earlier extent. Moves outside the image are ignored, but a square begun
        // near the edge may reach beyond it, as 496 + 15 = 511 shows.
        QRect area;
    };
    const std::vector<Case> cases{
        {"a click", {100, 100}, {}, {100, 100}, QRect(QPoint(100, 100), QPoint(115, 115))},
        {"less than 8 px across", {100, 100}, {}, {105, 120}, QRect(QPoint(100, 100), QPoint(115, 115))},
        {"left and down", {100, 100}, {}, {90, 110}, QRect(QPoint(90, 100), QPoint(115, 125))},
        {"right and down", {100, 100}, {}, {134, 134}, QRect(QPoint(100, 100), QPoint(149, 149))},
        {"up and left", {100, 100}, {}, {60, 70}, QRect(QPoint(60, 70), QPoint(115, 115))},
        {"back across the anchor", {100, 100}, {{70, 130}}, {120, 130}, QRect(QPoint(100, 100), QPoint(135, 145))},
        {"pointer leaves the image", {100, 100}, {{130, 130}}, {600, 150}, QRect(QPoint(100, 100), QPoint(145, 145))},
        {"3 px inside the right edge", {496, 200}, {}, {496, 200}, QRect(QPoint(496, 200), QPoint(511, 215))},
    };
    auto question = makeQuestion(QSize(500, 500));
    start(question.get());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new spy for each case keeps the reset at the end of the previous pass out of the
        // count.
        QSignalSpy selected(grader.get(), &clsVellTargetGrader::on_selectedAreaChanged);
        drag(grader.get(), c.press, c.through, c.release);
        ASSERT_EQ(grader->getTargetAreaCount(), 1);
        const clsVellTargetGradingArea *area = grader->getTargetArea(0);
        EXPECT_EQ(area->geometry(), c.area);
        EXPECT_TRUE(area->isVisible());
        EXPECT_EQ(area->m_index, 0);
        EXPECT_FALSE(area->m_apiRectPending);
        // With widget and image pixels equal, dividing by 500 gives API units: a plain click at
        // (100, 100) becomes x = y = 0.2 with sides of 16 / 500 = 0.032.
        const QRectF expected(c.area.x() / 500.0, c.area.y() / 500.0, c.area.width() / 500.0, c.area.height() / 500.0);
        EXPECT_DOUBLE_EQ(area->m_apiRect.x(), expected.x());
        EXPECT_DOUBLE_EQ(area->m_apiRect.y(), expected.y());
        EXPECT_DOUBLE_EQ(area->m_apiRect.width(), expected.width());
        EXPECT_DOUBLE_EQ(area->m_apiRect.height(), expected.height());
        ASSERT_EQ(selected.count(), 1) << "a new area becomes the selected one";
        EXPECT_EQ(selected.at(0).at(0).toInt(), 0);
        // Only one area may exist at a time, so without this reset the next case's press would be
        // ignored.
        grader->resetAll();
    }
}

// The layout's inverse: drawn pixels become API units and come back to the
// same pixels, at any size.
TEST_F(TargetGraderTest, AreaApiRectangleSurvivesResizes)
{
    auto question = makeQuestion(QSize(800, 400));
    start(question.get());
    drag(grader.get(), QPoint(100, 150), {}, QPoint(134, 184));
    ASSERT_EQ(grader->getTargetAreaCount(), 1);
    clsVellTargetGradingArea *area = grader->getTargetArea(0);
    ASSERT_EQ(area->geometry(), QRect(QPoint(100, 150), QPoint(149, 199)));
    // The 50 x 50 area starts at (100, 150). The empty band is removed before dividing, so x = 100
    // / 500 = 0.2 and y = (150 - 125) / 500 = 0.05.
    EXPECT_DOUBLE_EQ(area->m_apiRect.x(), 0.2);
    EXPECT_DOUBLE_EQ(area->m_apiRect.y(), 0.05);
    EXPECT_DOUBLE_EQ(area->m_apiRect.width(), 0.1);
    EXPECT_DOUBLE_EQ(area->m_apiRect.height(), 0.1);

    grader->resize(1000, 1000);
    // At 1000 x 1000 the image is 500 high with a band of 250 above it, so the top is 250 + 0.05 *
    // 1000 = 300 and the side 0.1 * 1000 = 100.
    EXPECT_EQ(area->geometry(), QRect(QPoint(200, 300), QPoint(299, 399)));
    grader->resize(500, 500);
    // Returning to the exact first pixels shows that resizing accumulates no rounding error.
    EXPECT_EQ(area->geometry(), QRect(QPoint(100, 150), QPoint(149, 199)));
}

TEST_F(TargetGraderTest, PressesThatDrawNothing)
{
    auto question = makeQuestion(QSize(800, 400));
    start(question.get());
    struct Case
    {
        const char *name;
        // The image covers y from 125 to 374 here, so 124 misses it by a single pixel.
        QPoint press;
        Qt::MouseButton button;
        const char *warning;
    };
    const std::vector<Case> cases{
        {"right button", {100, 200}, Qt::RightButton, "ignoring, not left"},
        {"above the image", {100, 124}, Qt::LeftButton, "ignoring, not in imagerect"},
    };
    for (const Case &c : cases) {
        LogCapture log(LogCapture::Warnings);
        sendMouse(grader.get(), QEvent::MouseButtonPress, c.press, c.button);
        EXPECT_EQ(grader->getTargetAreaCount(), 0) << c.name;
        EXPECT_TRUE(log.anyContains(QString::fromLatin1(c.warning))) << c.name;
        // The release completes the click, so no held button carries over into the next case.
        sendMouse(grader.get(), QEvent::MouseButtonRelease, c.press, c.button);
    }

    // This click uses up the one allowed area. It is at the point where the right button drew
    // nothing, so there the button was the reason.
    drag(grader.get(), QPoint(100, 200), {}, QPoint(100, 200));
    LogCapture log(LogCapture::Warnings);
    // The point lies well inside the image, which leaves the area limit as the only ground for
    // refusing the press.
    drag(grader.get(), QPoint(300, 300), {}, QPoint(340, 340));
    EXPECT_EQ(grader->getTargetAreaCount(), 1);
    EXPECT_TRUE(log.has("mousePressEvent ignoring, already reached max area count 1"))
        << log.lines().join('\n').toStdString();
}

// Clicks at (0.2, 0.2) and (0.8, 0.8) of a 500 x 500 image: (100, 100) and (400, 400).
TEST_F(TargetGraderTest, RegradesLiveWhileTheAreaIsDrawnMovedAndDeleted)
{
    auto question = makeQuestion(QSize(500, 500), {{false, {click(0.2, 0.2)}}, {true, {click(0.8, 0.8)}}});
    start(question.get());
    QSignalSpy selected(grader.get(), &clsVellTargetGrader::on_selectedAreaChanged);

    // Graded during the drag, before the release.
    sendMouse(grader.get(), QEvent::MouseButtonPress, QPoint(80, 80));
    sendMouse(grader.get(), QEvent::MouseMove, QPoint(130, 130));
    // The area now spans 80 to 130 + 15 = 145 on both axes, which takes in (100, 100) but not
    // (400, 400).
    EXPECT_EQ(grades(), QList<int>({1, 2}));
    sendMouse(grader.get(), QEvent::MouseButtonRelease, QPoint(130, 130));
    QImage shot = grader->grab().toImage();
    EXPECT_EQ(shot.pixelColor(100, 100), kCorrect);
    EXPECT_EQ(shot.pixelColor(400, 400), kIncorrect);

    // Moving the area with the mouse; it stops 2 px beyond the image.
    clsVellTargetGradingArea *area = grader->getTargetArea(0);
    ASSERT_EQ(area->geometry(), QRect(QPoint(80, 80), QPoint(145, 145)));
    QSignalSpy changed(area, &clsVellTargetGradingArea::on_positionOrSizeChanged);
    sendToChild(area, QEvent::MouseButtonPress, QPoint(110, 110));
    sendToChild(area, QEvent::MouseMove, QPoint(430, 430));
    // The grip stays where the area was pressed, 30 px in from its corner, so the pointer at 430
    // puts the corner at 400.
    EXPECT_EQ(area->geometry(), QRect(QPoint(400, 400), QPoint(465, 465)));
    EXPECT_DOUBLE_EQ(area->m_apiRect.x(), 0.8) << "the API rectangle follows every step";
    // The second click lies exactly on the area's top left pixel and still counts as inside.
    EXPECT_EQ(grades(), QList<int>({2, 1}));
    sendToChild(area, QEvent::MouseMove, QPoint(1300, 110));
    // The right edge stops at 499 + 2 = 501, and the 66 px width puts the left edge at 436. The
    // height follows the pointer back to 80, so neither click is covered.
    EXPECT_EQ(area->geometry(), QRect(QPoint(436, 80), QPoint(501, 145)));
    EXPECT_EQ(grades(), QList<int>({2, 2}));
    sendToChild(area, QEvent::MouseButtonRelease, QPoint(1300, 110));
    // Two moves and a release make one change signal, whereas the API rectangle and the grades
    // were already up to date during the moves.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_DOUBLE_EQ(area->m_apiRect.x(), 436 / 500.0);
    EXPECT_EQ(selected.count(), 1) << "still the same selection";

    // Deleting the selected area: every point is ungraded again.
    grader->handleDeleteSelected();
    EXPECT_EQ(grader->getTargetAreaCount(), 0);
    ASSERT_EQ(selected.count(), 2);
    // An index of -1 stands for no selection.
    EXPECT_EQ(selected.at(1).at(0).toInt(), -1);
    // Deleting regrades at once, without waiting for a paint.
    EXPECT_EQ(grades(), QList<int>({0, 0}));
    shot = grader->grab().toImage();
    EXPECT_EQ(shot.pixelColor(100, 100), kUngraded);

    // Nothing selected: logged, nothing emitted.
    LogCapture log(LogCapture::Typed);
    grader->handleDeleteSelected();
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("invalid selection")));
    EXPECT_EQ(selected.count(), 2);
    // With no area left even index 0 is invalid; the call logs this and returns.
    grader->removeTargetArea(0);
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("out of range")));
}

TEST_F(TargetGraderTest, RestoresTheStoredAreaAndRegradesAtTheNextPaint)
{
    auto question = makeQuestion(QSize(500, 500), {{true, {click(0.3, 0.3)}}, {true, {click(0.9, 0.9)}}});
    clsVellTargetGradingArea stored(nullptr, QRect(0, 0, 16, 16));
    // The API rectangle decides where the restored area appears: 0.2 * 500 = 100 for the position
    // and the side. The 16 x 16 rectangle passed to the constructor plays no part in the result.
    stored.setAPIRect(QRectF(0.2, 0.2, 0.2, 0.2));
    stored.m_isReadOnly = true;
    question->updateTargetGradeInfoForResumedClass(&stored);

    start(question.get());
    QSignalSpy selected(grader.get(), &clsVellTargetGrader::on_selectedAreaChanged);
    EXPECT_EQ(grader->restoreFromQuestionData(), 1);
    EXPECT_TRUE(grader->isEnabled());
    ASSERT_EQ(grader->getTargetAreaCount(), 1);
    clsVellTargetGradingArea *area = grader->getTargetArea(0);
    // The grader edits a widget of its own, not the area held by the question, and as its parent
    // it also deletes that widget.
    EXPECT_NE(area, question->getTargetArea(0));
    EXPECT_EQ(area->parentWidget(), grader.get());
    EXPECT_EQ(area->geometry(), QRect(QPoint(100, 100), QPoint(199, 199)));
    EXPECT_FALSE(area->m_apiRectPending);
    EXPECT_FALSE(area->m_isReadOnly) << "editable in the editor";
    EXPECT_TRUE(area->isVisible());
    EXPECT_EQ(grades(), QList<int>({0, 0})) << "points made before the area";
    // Grabbing forces a paint, and the paint is what regrades the points after a restore.
    const QImage shot = grader->grab().toImage();
    EXPECT_EQ(grades(), QList<int>({1, 2}));
    EXPECT_EQ(shot.pixelColor(150, 150), kCorrect);
    EXPECT_EQ(shot.pixelColor(450, 450), kIncorrect);

    // Restoring again replaces rather than adds; the area can be dragged.
    EXPECT_EQ(grader->restoreFromQuestionData(), 1);
    ASSERT_EQ(grader->getTargetAreaCount(), 1);
    area = grader->getTargetArea(0);
    // The press is 1 px inside the right edge at 199, so the drag resizes instead of moving: that
    // edge follows by 50 px to 249 and the left one stays.
    drag(area, QPoint(198, 150), {}, QPoint(248, 150), true);
    EXPECT_EQ(area->geometry(), QRect(QPoint(100, 100), QPoint(249, 199)));
    // Restoring selects nothing, even when done twice; the one signal comes from pressing the
    // area.
    ASSERT_EQ(selected.count(), 1);

    // Reset: no area, no selection, and the next paint ungrades the points.
    grader->resetAll();
    EXPECT_EQ(grader->getTargetAreaCount(), 0);
    ASSERT_EQ(selected.count(), 2);
    EXPECT_EQ(selected.at(1).at(0).toInt(), -1);
    // Unlike deletion, a reset changes the grades only at the next paint, hence the grab before
    // reading them.
    grader->grab();
    EXPECT_EQ(grades(), QList<int>({0, 0}));

    // A question without stored areas restores none.
    question->resetTargetGradeInfo(false);
    EXPECT_EQ(grader->restoreFromQuestionData(), 0);
    EXPECT_EQ(grader->getTargetAreaCount(), 0);
}

} // namespace
