// The target question's correct-area widget (handles, drags bounded by the
// grader's image, the signals of a drag, JSON forms, copies) and the point
// widget that shows one student click by its grade.

#include "data/clsVellTargetGradingArea.h"
#include "data/clsVellTargetGradingPoint.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSvgRenderer>

#include <memory>
#include <vector>

namespace {

// A grader stand-in: an image rectangle and one solid-colour image per grade.
class TestGrader : public IVellTargetGrader
{
public:
    TestGrader()
    {
        const char *const colours[3] = {"#0000ff", "#00ff00", "#ff0000"};
        for (int i = 0; i < 3; ++i) {
            const QByteArray svg = QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='24' height='24'>"
                                              "<rect width='24' height='24' fill='")
                                   + colours[i] + "'/></svg>";
            renderers[i] = std::make_unique<QSvgRenderer>(svg);
        }
        resize(500, 500);
    }
    QRect getImageRect() const override { return imageRect; }
    QSvgRenderer *getPointRenderer(int grade) const override
    {
        return grade >= 0 && grade < 3 ? renderers[grade].get() : nullptr;
    }

    QRect imageRect = QRect(QPoint(100, 100), QPoint(399, 299)); // bounds (98, 98)-(401, 301)
    std::unique_ptr<QSvgRenderer> renderers[3];
};

// Sends mouse events to an area at points given in the grader's coordinates.
class Mouse
{
public:
    explicit Mouse(clsVellTargetGradingArea *area, Qt::MouseButton button = Qt::LeftButton)
        : m_area(area)
        , m_button(button)
    {
    }
    void press(QPoint p) { send(QEvent::MouseButtonPress, p, m_button, m_button); }
    void move(QPoint p) { send(QEvent::MouseMove, p, Qt::NoButton, m_button); }
    void release(QPoint p) { send(QEvent::MouseButtonRelease, p, m_button, Qt::NoButton); }

private:
    void send(QEvent::Type type, QPoint parentPoint, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        const QPointF local = parentPoint - m_area->pos();
        QMouseEvent event(type, local, m_area->mapToGlobal(local), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(m_area, &event);
    }
    clsVellTargetGradingArea *m_area;
    Qt::MouseButton m_button;
};

class TargetAreaTest : public ::testing::Test
{
protected:
    void SetUp() override { grader.show(); }
    clsVellTargetGradingArea *makeArea(QRect geometry)
    {
        auto *area = new clsVellTargetGradingArea(&grader, geometry);
        area->m_index = 5;
        area->show();
        return area;
    }
    TestGrader grader;
};

TEST_F(TargetAreaTest, HandlesFrameTheMoveRegionAndSmallAreasHaveNone)
{
    clsVellTargetGradingArea *area = makeArea(QRect(150, 150, 40, 30));
    EXPECT_TRUE(area->isVisible());
    const QRect expected[clsVellTargetGradingArea::HANDLE_COUNT] = {
        QRect(QPoint(4, 4), QPoint(35, 25)),   QRect(QPoint(4, 0), QPoint(35, 3)),
        QRect(QPoint(36, 0), QPoint(39, 3)),   QRect(QPoint(36, 4), QPoint(39, 25)),
        QRect(QPoint(36, 26), QPoint(39, 29)), QRect(QPoint(4, 26), QPoint(35, 29)),
        QRect(QPoint(0, 26), QPoint(3, 29)),   QRect(QPoint(0, 4), QPoint(3, 25)),
        QRect(QPoint(0, 0), QPoint(3, 3)),
    };
    for (int i = 0; i < clsVellTargetGradingArea::HANDLE_COUNT; ++i)
        EXPECT_EQ(area->m_handleRects[i], expected[i]) << "handle " << i;

    clsVellTargetGradingArea *narrow = makeArea(QRect(200, 200, 8, 30));
    EXPECT_EQ(narrow->m_handleRects[0], QRect(QPoint(0, 0), QPoint(7, 29)));
    for (int i = 1; i < clsVellTargetGradingArea::HANDLE_COUNT; ++i)
        EXPECT_TRUE(narrow->m_handleRects[i].isEmpty()) << "handle " << i;

    // A press on the very edge of the narrow area moves it.
    Mouse mouse(narrow);
    mouse.press(QPoint(200, 200));
    EXPECT_EQ(narrow->m_dragMode, clsVellTargetGradingArea::DRAG_MOVE);
    mouse.move(QPoint(210, 205));
    mouse.release(QPoint(210, 205));
    EXPECT_EQ(narrow->geometry(), QRect(210, 205, 8, 30));
    EXPECT_EQ(narrow->m_dragMode, clsVellTargetGradingArea::DRAG_NONE);
}

TEST_F(TargetAreaTest, EdgeDragsStopAtTheWidenedImageBounds)
{
    struct Case
    {
        const char *name;
        QPoint press; // grader coordinates
        QPoint to;
        QRect result;
    };
    // Area (150,150)-(189,179); bounds (98,98)-(401,301).
    const std::vector<Case> cases{
        {"right past R", {188, 160}, {600, 160}, QRect(QPoint(150, 150), QPoint(401, 179))},
        {"left past L", {151, 160}, {0, 160}, QRect(QPoint(98, 150), QPoint(189, 179))},
        {"top", {160, 151}, {160, 120}, QRect(QPoint(150, 119), QPoint(189, 179))},
        {"bottom past B", {160, 178}, {160, 900}, QRect(QPoint(150, 150), QPoint(189, 301))},
        {"top-left", {151, 151}, {141, 131}, QRect(QPoint(140, 130), QPoint(189, 179))},
        {"bottom-right", {188, 178}, {198, 198}, QRect(QPoint(150, 150), QPoint(199, 199))},
        {"top-right past both", {188, 151}, {900, -50}, QRect(QPoint(150, 98), QPoint(401, 179))},
        {"bottom-left", {151, 178}, {131, 188}, QRect(QPoint(130, 150), QPoint(189, 189))},
        {"left past the right edge", {151, 160}, {300, 160}, QRect(QPoint(189, 150), QPoint(189, 179))},
    };
    for (const Case &c : cases) {
        clsVellTargetGradingArea *area = makeArea(QRect(QPoint(150, 150), QPoint(189, 179)));
        Mouse mouse(area);
        mouse.press(c.press);
        mouse.move(c.to);
        mouse.release(c.to);
        EXPECT_EQ(area->geometry(), c.result) << c.name;
        delete area;
    }
}

TEST_F(TargetAreaTest, MovingKeepsTheSizeAndStopsAtTheBounds)
{
    clsVellTargetGradingArea *area = makeArea(QRect(QPoint(150, 150), QPoint(189, 179)));
    Mouse mouse(area);
    mouse.press(QPoint(170, 165));
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::SizeAllCursor);
    mouse.move(QPoint(1000, 165));
    EXPECT_EQ(area->geometry(), QRect(QPoint(362, 150), QPoint(401, 179)));
    mouse.move(QPoint(0, 0));
    EXPECT_EQ(area->geometry(), QRect(QPoint(98, 98), QPoint(137, 127)));
    mouse.release(QPoint(0, 0));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(TargetAreaTest, SignalsOfClicksAndDrags)
{
    clsVellTargetGradingArea *area = makeArea(QRect(QPoint(150, 150), QPoint(189, 179)));
    area->setAPIRect(QRectF(0.1, 0.1, 0.1, 0.1));
    ASSERT_FALSE(area->m_apiRectPending);
    QSignalSpy flux(area, &clsVellTargetGradingArea::on_positionSizeFlux);
    QSignalSpy changed(area, &clsVellTargetGradingArea::on_positionOrSizeChanged);
    QSignalSpy clicked(area, &clsVellTargetGradingArea::on_clicked);
    Mouse mouse(area);

    // A click without movement: one flux (from the release), one click.
    mouse.press(QPoint(170, 165));
    mouse.release(QPoint(170, 165));
    EXPECT_EQ(flux.count(), 1);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 5);
    EXPECT_TRUE(area->m_apiRectPending);

    // A drag that ends where it began: a flux per step, no change.
    flux.clear();
    clicked.clear();
    mouse.press(QPoint(188, 160));
    mouse.move(QPoint(200, 160));
    mouse.move(QPoint(210, 160));
    mouse.move(QPoint(188, 160));
    mouse.release(QPoint(188, 160));
    EXPECT_EQ(flux.count(), 4);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(changed.count(), 0);

    // A real change.
    mouse.press(QPoint(188, 160));
    mouse.move(QPoint(198, 160));
    mouse.release(QPoint(198, 160));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 5);
    EXPECT_EQ(area->width(), 50);

    // The flux slot marks the API rectangle stale and reports.
    area->m_apiRectPending = false;
    flux.clear();
    area->handleEmitFlux();
    EXPECT_TRUE(area->m_apiRectPending);
    EXPECT_EQ(flux.count(), 1);
}

TEST_F(TargetAreaTest, ReadOnlyAreasAndOtherButtonsAreIgnored)
{
    clsVellTargetGradingArea *area = makeArea(QRect(QPoint(150, 150), QPoint(189, 179)));
    QSignalSpy clicked(area, &clsVellTargetGradingArea::on_clicked);
    Mouse right(area, Qt::RightButton);
    right.press(QPoint(170, 165));
    right.move(QPoint(200, 200));
    right.release(QPoint(200, 200));

    area->m_isReadOnly = true;
    Mouse left(area);
    left.press(QPoint(170, 165));
    left.move(QPoint(200, 200));
    left.release(QPoint(200, 200));
    EXPECT_FALSE(area->processMousePos(QPoint(1, 1), true));

    EXPECT_EQ(area->geometry(), QRect(QPoint(150, 150), QPoint(189, 179)));
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(TargetAreaTest, ApiRectangleIsStoredOnlyWhilePendingAndContainsItsEdges)
{
    clsVellTargetGradingArea area(&grader, QRect(0, 0, 20, 20));
    EXPECT_TRUE(area.isHidden());
    EXPECT_TRUE(area.m_apiRectPending);
    area.setAPIRect(QRectF(0.25, 0.125, 0.5, 0.25));
    area.setAPIRect(QRectF(0, 0, 1, 1));
    EXPECT_EQ(area.m_apiRect, QRectF(0.25, 0.125, 0.5, 0.25));

    struct Case
    {
        QPointF p;
        bool inside;
    };
    const std::vector<Case> cases{{{0.5, 0.2}, true},   {{0.25, 0.125}, true},  {{0.75, 0.375}, true},
                                  {{0.75, 0.2}, true},  {{0.2499, 0.2}, false}, {{0.5, 0.3751}, false},
                                  {{0.76, 0.13}, false}};
    for (const Case &c : cases)
        EXPECT_EQ(area.apiContains(c.p), c.inside) << c.p.x() << "," << c.p.y();

    EXPECT_TRUE(area.contains(QPoint(19, 19)));
    EXPECT_FALSE(area.contains(QPoint(20, 5)));
}

TEST_F(TargetAreaTest, JsonFormsListTheFourCornersWithIndexZero)
{
    clsVellTargetGradingArea area(&grader, QRect(0, 0, 20, 20));
    area.setAPIRect(QRectF(0.25, 0.125, 0.5, 0.25));
    const QByteArray corners = R"([{"index":0,"x":0.25,"y":0.125},{"index":0,"x":0.75,"y":0.125},)"
                               R"({"index":0,"x":0.75,"y":0.375},{"index":0,"x":0.25,"y":0.375}])";
    EXPECT_EQ(QJsonDocument(area.getJson()).toJson(QJsonDocument::Compact),
              R"({"geometry":{"className":"VELL_Polygon","coordinates":)" + corners + "}}");
    EXPECT_EQ(QJsonDocument(area.getRegionJson()).toJson(QJsonDocument::Compact),
              R"({"coordinates":)" + corners + R"(,"shape":"RECTANGLE"})");

    // Plain double sums, not rounded.
    clsVellTargetGradingArea odd(&grader, QRect(0, 0, 20, 20));
    odd.setAPIRect(QRectF(0.1, 0.2, 0.2, 0.1));
    const QJsonArray array =
        odd.getJson().value(QStringLiteral("geometry")).toObject().value(QStringLiteral("coordinates")).toArray();
    ASSERT_EQ(array.size(), 4);
    EXPECT_EQ(array.at(2).toObject().value(QStringLiteral("x")).toDouble(), 0.1 + 0.2);
    EXPECT_EQ(array.at(2).toObject().value(QStringLiteral("y")).toDouble(), 0.2 + 0.1);
}

TEST_F(TargetAreaTest, CopiesTakeTheShapeButNotTheIndexAndAssignmentKeepsGeometry)
{
    clsVellTargetGradingArea *source = makeArea(QRect(120, 130, 30, 40));
    source->m_isReadOnly = true;
    source->m_dragMode = clsVellTargetGradingArea::DRAG_MOVE;
    source->setAPIRect(QRectF(0.1, 0.2, 0.3, 0.4));

    clsVellTargetGradingArea copy(*source);
    EXPECT_EQ(copy.parentWidget(), &grader);
    EXPECT_EQ(copy.geometry(), source->geometry());
    EXPECT_EQ(copy.m_index, -1);
    EXPECT_TRUE(copy.m_isReadOnly);
    EXPECT_EQ(copy.m_dragMode, clsVellTargetGradingArea::DRAG_MOVE);
    EXPECT_EQ(copy.m_apiRect, source->m_apiRect);
    EXPECT_FALSE(copy.m_apiRectPending);
    EXPECT_EQ(copy.m_fillBrushRO.color(), QColor(47, 188, 95, 77));
    EXPECT_EQ(copy.m_fillBrushRO.style(), Qt::SolidPattern);
    EXPECT_TRUE(copy.hasMouseTracking());
    EXPECT_EQ(source->m_fillBrush.color(), QColor(47, 188, 95, 77));
    EXPECT_EQ(source->m_fillBrushRO.style(), Qt::NoBrush) << "the rectangle constructor leaves it empty";

    clsVellTargetGradingArea target(&grader, QRect(1, 2, 16, 16));
    target.m_index = 3;
    target = *source;
    EXPECT_EQ(target.geometry(), QRect(1, 2, 16, 16));
    EXPECT_EQ(target.m_index, 3);
    EXPECT_TRUE(target.m_isReadOnly);
    EXPECT_EQ(target.m_apiRect, source->m_apiRect);
    EXPECT_FALSE(target.m_apiRectPending);
}

// ---- Points -----------------------------------------------------------------

class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

QColor centreColour(QWidget *widget)
{
    return widget->grab().toImage().pixelColor(12, 12);
}

TEST(TargetGradingPoint, IsPlacedOnlyAfterRenderValuesAndCentredOnTheClick)
{
    TestGrader grader;
    auto *point = new clsVellTargetGradingPoint(&grader);
    EXPECT_EQ(point->parentWidget(), &grader);
    EXPECT_EQ(point->size(), QSize(24, 24));
    EXPECT_EQ(point->m_renderers[1], grader.getPointRenderer(1));

    point->setGradeAndCenter(clsVellBarData::SELECTION_CORRECT, QPointF(0.5, 0.25));
    EXPECT_TRUE(point->isHidden()) << "no render values yet";

    point->setRenderValues(QPoint(10, 20), 400, 400);
    EXPECT_FALSE(point->isHidden());
    EXPECT_EQ(point->pos(), QPoint(198, 108));
    EXPECT_EQ(point->getRenderCenterPoint(), QPointF(210, 120));

    // Half-way values round away from zero: 0.03125 * 400 - 12 = 0.5.
    point->setCenterPoint(QPointF(0.03125, -0.03125));
    EXPECT_EQ(point->pos(), QPoint(10 + 1, 20 - 25));

    // A (0, 0) centre is placed when forced, skipped otherwise.
    point->setRenderValues(QPoint(0, 0), 100, 100);
    point->m_center = QPointF(0, 0);
    point->move(50, 50);
    point->applyRenderValues(false);
    EXPECT_EQ(point->pos(), QPoint(50, 50));
    point->applyRenderValues(true);
    EXPECT_EQ(point->pos(), QPoint(-12, -12));
}

TEST(TargetGradingPoint, GradeChoosesTheImageAndRepaintsOnlyWhenNeeded)
{
    TestGrader grader;
    grader.show();
    auto *point = new clsVellTargetGradingPoint(&grader);
    point->setRenderValues(QPoint(0, 0), 400, 400);
    point->setGradeAndCenter(clsVellBarData::SELECTION_UNGRADED, QPointF(0.5, 0.5));
    ASSERT_TRUE(point->isVisible());
    EXPECT_EQ(centreColour(point), QColor(0, 0, 255));

    EXPECT_TRUE(point->setGradeSelection(clsVellBarData::SELECTION_CORRECT));
    EXPECT_EQ(centreColour(point), QColor(0, 255, 0));
    EXPECT_TRUE(point->setGradeAndCenter(clsVellBarData::SELECTION_INCORRECT, QPointF(0.5, 0.5)));
    EXPECT_EQ(centreColour(point), QColor(255, 0, 0));
    EXPECT_FALSE(point->setGradeAndCenter(clsVellBarData::SELECTION_INCORRECT, QPointF(0.25, 0.5)));
    EXPECT_EQ(point->pos(), QPoint(88, 188));

    // A grade without an image draws nothing.
    point->setGradeSelection(clsVellBarData::SELECTION_NEUTRAL);
    QImage blank = point->grab().toImage();
    EXPECT_NE(blank.pixelColor(12, 12), QColor(255, 0, 0));

    PaintCounter counter;
    point->installEventFilter(&counter);
    point->setGradeSelection(clsVellBarData::SELECTION_CORRECT);
    QApplication::processEvents();
    counter.paints = 0;
    EXPECT_FALSE(point->setGradeSelection(clsVellBarData::SELECTION_CORRECT));
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0) << "same grade, no repaint";

    point->setGradeSelection(clsVellBarData::SELECTION_UNGRADED);
    QApplication::processEvents();
    counter.paints = 0;
    EXPECT_FALSE(point->setGradeSelection(clsVellBarData::SELECTION_UNGRADED));
    QApplication::processEvents();
    EXPECT_GE(counter.paints, 1) << "ungraded over ungraded repaints";
    point->removeEventFilter(&counter);
}

TEST(TargetGradingPoint, CopiesAndAssignmentCarryGradeCentreAndPlacement)
{
    TestGrader grader;
    grader.show();
    TestGrader otherGrader;
    clsVellTargetGradingArea area(&grader, QRect(0, 0, 20, 20));

    clsVellTargetGradingPoint source(&grader);
    source.setGradingArea(&area);
    source.setRenderValues(QPoint(10, 20), 400, 200);
    source.setGradeAndCenter(clsVellBarData::SELECTION_CORRECT, QPointF(0.5, 0.25));

    clsVellTargetGradingPoint copy(source);
    EXPECT_EQ(copy.parentWidget(), &grader);
    EXPECT_EQ(copy.m_grade, clsVellBarData::SELECTION_CORRECT);
    EXPECT_EQ(copy.m_center, QPointF(0.5, 0.25));
    EXPECT_EQ(copy.m_gradingArea, &area);
    EXPECT_EQ(copy.pos(), source.pos());
    EXPECT_EQ(copy.isVisible(), source.isVisible());

    clsVellTargetGradingPoint assigned(&otherGrader);
    assigned = source;
    EXPECT_EQ(assigned.parentWidget(), &grader);
    EXPECT_EQ(assigned.m_grader, &grader);
    EXPECT_EQ(assigned.m_renderers[1], otherGrader.getPointRenderer(1)) << "renderers stay";
    EXPECT_EQ(assigned.m_grade, clsVellBarData::SELECTION_CORRECT);
    EXPECT_EQ(assigned.m_center, QPointF(0.5, 0.25));
    EXPECT_EQ(assigned.pos(), QPoint(198, 58));
    EXPECT_TRUE(assigned.isVisible());

    clsVellTargetGradingPoint orphan(nullptr);
    EXPECT_EQ(orphan.m_renderers[0], nullptr);
    orphan.setGradingParent(&otherGrader);
    EXPECT_EQ(orphan.parentWidget(), &otherGrader);
}

} // namespace
