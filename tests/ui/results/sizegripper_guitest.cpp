/*
 * Feeds a clsVellSizeGripper hand-built mouse and hover events and chart reports, then checks its
 * drag signals, mouse grab, cursor, header band flag and painted pixels. Host supplies a shown
 * window with a gripper of a given numeric kind, and GripperRecorder turns the signals into text
 * so that a whole drag compares as one list. Mouse and hover events are delivered synchronously,
 * so their effects can be checked at once. Scheduled repaints need the event loop, so the last
 * test counts them with PaintCounter filters and waits.
 */
#include "support/TestWait.h"
#include "ui/customcontrols/VellChartKinds.h"
#include "ui/customcontrols/clsVellSizeGripper.h"

#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QHoverEvent>
#include <QImage>
#include <QMouseEvent>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include "PaintCounter.h"

#include <memory>

namespace {

using VellChartKinds::CHART_t;
using VellChartKinds::DISPLAY_t;

// Every drag signal of one gripper as "begin 0", "drag 0 x,y", "end 0 x,y".
class GripperRecorder
{
public:
    explicit GripperRecorder(clsVellSizeGripper *gripper)
    {
        auto where = [](QPoint p) { return QStringLiteral("%1,%2").arg(p.x()).arg(p.y()); };
        // The gripper is the context object while the lambdas capture the recorder, so the
        // connections last as long as the gripper. No drag signal may be emitted once the recorder
        // is gone.
        QObject::connect(gripper, &clsVellSizeGripper::on_beginResizeDrag, gripper,
                         [this](SizeGripperTypes::GRIPPER_t k) { lines << QStringLiteral("begin %1").arg(int(k)); });
        QObject::connect(gripper, &clsVellSizeGripper::on_resizeDrag, gripper,
                         [this, where](SizeGripperTypes::GRIPPER_t k, QPoint p) {
                             lines << QStringLiteral("drag %1 %2").arg(int(k)).arg(where(p));
                         });
        QObject::connect(gripper, &clsVellSizeGripper::on_endResizeDrag, gripper,
                         [this, where](SizeGripperTypes::GRIPPER_t k, QPoint p) {
                             lines << QStringLiteral("end %1 %2").arg(int(k)).arg(where(p));
                         });
    }
    QStringList lines;
};

void sendGripperMouse(QWidget *widget, QEvent::Type type, QPointF global)
{
    // Follows Qt's convention: a move has no changed button, and a release no longer lists the
    // released button as held. The local position stays at 2,2, so the points in the signals can
    // only come from the global one.
    const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(2, 2), global, changed, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void sendHover(QWidget *widget, QEvent::Type type)
{
    // The old position of -1,-1 lies outside the widget.
    QHoverEvent event(type, QPointF(2, 2), QPointF(2, 2), QPointF(-1, -1));
    QCoreApplication::sendEvent(widget, &event);
}

struct Host
{
    // Takes a plain number so that tests can also pass kinds such as 5 and 7, which get no cursor
    // or no mouse grab.
    explicit Host(int kind)
    {
        window.resize(100, 200);
        gripper = new clsVellSizeGripper(static_cast<SizeGripperTypes::_GripperType>(kind), &window);
        // The paint test samples fixed pixels, so its coordinates depend on this size of 12 by
        // 120.
        gripper->setGeometry(0, 0, 12, 120);
        // Only a visible widget can grab the mouse, which the drag test checks.
        window.show();
    }
    QWidget window;
    clsVellSizeGripper *gripper = nullptr;
};

TEST(SizeGripper, PressMovesAndReleaseReportRoundedGlobalPositionsForEveryKind)
{
    for (int kind : {0, 1, 2, 7}) {
        Host host(kind);
        GripperRecorder rec(host.gripper);

        // Nothing before a press.
        sendGripperMouse(host.gripper, QEvent::MouseMove, {5, 5});
        sendGripperMouse(host.gripper, QEvent::MouseButtonRelease, {5, 5});
        EXPECT_TRUE(rec.lines.isEmpty()) << kind;

        // Half values round away from zero: 100.5,200.4 becomes 101,200, then -3.5,7.6 becomes
        // -4,8, and 120.49,-0.5 becomes 120,-1. Truncation would give -3 and 0 for the negative
        // ones.
        sendGripperMouse(host.gripper, QEvent::MouseButtonPress, {100.5, 200.4});
        EXPECT_TRUE(host.gripper->isDragging());
        // Kinds 0 to 2 grab the mouse for the drag. Kind 7 drags and signals just the same, but
        // without a grab.
        EXPECT_EQ(QWidget::mouseGrabber(), kind <= 2 ? host.gripper : nullptr) << kind;
        sendGripperMouse(host.gripper, QEvent::MouseMove, {-3.5, 7.6});
        sendGripperMouse(host.gripper, QEvent::MouseButtonRelease, {120.49, -0.5});
        EXPECT_FALSE(host.gripper->isDragging());
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        // A move after the release must add nothing; the list below holds exactly four lines.
        sendGripperMouse(host.gripper, QEvent::MouseMove, {9, 9});

        const QString k = QString::number(kind);
        EXPECT_EQ(rec.lines,
                  QStringList({"begin " + k, "drag " + k + " 101,200", "drag " + k + " -4,8", "end " + k + " 120,-1"}))
            << kind;
    }
}

TEST(SizeGripper, HoverSetsTheKindsCursorExceptDuringADrag)
{
    struct Case
    {
        int kind;
        bool hasCursor;
        Qt::CursorShape shape;
    };
    // Kind 5 gets no cursor on hover, so its shape entry is not compared.
    const Case cases[] = {
        {0, true, Qt::SizeHorCursor},
        {1, true, Qt::SizeVerCursor},
        {2, true, Qt::SizeFDiagCursor},
        {5, false, Qt::ArrowCursor},
    };
    for (const Case &c : cases) {
        Host host(c.kind);
        clsVellSizeGripper *g = host.gripper;
        sendHover(g, QEvent::HoverEnter);
        // Qt sets this attribute in setCursor() and clears it in unsetCursor(), so it tells
        // whether the widget has a cursor of its own.
        EXPECT_EQ(g->testAttribute(Qt::WA_SetCursor), c.hasCursor) << c.kind;
        if (c.hasCursor) {
            EXPECT_EQ(g->cursor().shape(), c.shape) << c.kind;
        }
        sendHover(g, QEvent::HoverLeave);
        EXPECT_FALSE(g->testAttribute(Qt::WA_SetCursor)) << c.kind;
    }

    // During a drag neither leaving nor entering touches the cursor.
    Host host(0);
    clsVellSizeGripper *g = host.gripper;
    sendHover(g, QEvent::HoverEnter);
    sendGripperMouse(g, QEvent::MouseButtonPress, {1, 1});
    sendHover(g, QEvent::HoverLeave);
    EXPECT_TRUE(g->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(g->cursor().shape(), Qt::SizeHorCursor);
    sendGripperMouse(g, QEvent::MouseButtonRelease, {1, 1});
    // The ignored leave left the resize cursor in place. Clearing it by hand lets the next step
    // show that entering during a drag does not set one.
    g->unsetCursor();
    sendGripperMouse(g, QEvent::MouseButtonPress, {1, 1});
    sendHover(g, QEvent::HoverEnter);
    EXPECT_FALSE(g->testAttribute(Qt::WA_SetCursor));
    sendGripperMouse(g, QEvent::MouseButtonRelease, {1, 1});
}

TEST(SizeGripper, HeaderBandFollowsTheChartReports)
{
    clsVellSizeGripper gripper(SizeGripperTypes::GRIPPER_RIGHT, nullptr);
    EXPECT_FALSE(gripper.isHeaderBandShown());
    struct Report
    {
        bool display; // else a chart kind
        int value;
        bool shown;
    };
    // The reports add up: the gripper remembers the last display and the last chart, and shows the
    // band only for display 1 on chart 0. That is why chart 0 in the fifth entry brings the band
    // back without a new display report.
    const Report reports[] = {
        {true, 1, true},   // horizontal bars on the bar chart
        {false, 2, false}, // word cloud
        {true, 2, false},  // horizontal without top label
        {true, 1, false},  // still the word cloud
        {false, 0, true},  // back to the bar chart
        {true, 0, false},  // vertical bars
        {true, 3, false},  // target question
    };
    for (const Report &r : reports) {
        if (r.display)
            gripper.handleChartTypeDisplayed(static_cast<DISPLAY_t>(r.value));
        else
            gripper.handleChartDisplayed(static_cast<CHART_t>(r.value));
        EXPECT_EQ(gripper.isHeaderBandShown(), r.shown) << r.display << " " << r.value;
    }
}

TEST(SizeGripper, OnlyTheRightGripperPaintsTheBandAndOnlyWhenItChanges)
{
    const QColor fill(248, 248, 248);
    const QColor line(211, 211, 211);
    for (int kind : {0, 1, 2}) {
        Host host(kind);
        clsVellSizeGripper *g = host.gripper;
        // Both reports make the flag true for each kind, so a band missing from the image of kinds
        // 1 and 2 is due to the kind and not to the flag.
        g->handleChartTypeDisplayed(VellChartKinds::DISPLAY_HORIZONTAL);
        g->handleChartDisplayed(VellChartKinds::CHART_BAR);
        ASSERT_TRUE(g->isHeaderBandShown());
        const QImage image = g->grab().toImage();
        const bool paints = kind == 0;
        // The samples sit on both sides of the band's edges: line colour in rows 60 and 96, fill
        // in rows 61 and 95. Comparing with paints also demands that the other kinds do not show
        // these colours there.
        EXPECT_EQ(image.pixelColor(0, 60) == line, paints) << kind;
        EXPECT_EQ(image.pixelColor(9, 96) == line, paints) << kind;
        EXPECT_EQ(image.pixelColor(5, 61) == fill, paints) << kind;
        EXPECT_EQ(image.pixelColor(9, 95) == fill, paints) << kind;
        // Outside the band: the last column and above the top line.
        EXPECT_NE(image.pixelColor(11, 70), fill) << kind;
        EXPECT_NE(image.pixelColor(5, 59), fill) << kind;
    }

    // A report that leaves the flag as it is does not repaint; one that
    // changes it does. A sibling's repaint marks the end of pending updates.
    Host host(0);
    QWidget sibling(&host.window);
    // Kept clear of the gripper, which ends at column 11, so that updating the sibling does not
    // make the gripper repaint.
    sibling.setGeometry(50, 0, 20, 20);
    sibling.show();
    PaintCounter gripperPaints;
    PaintCounter siblingPaints;
    host.gripper->installEventFilter(&gripperPaints);
    sibling.installEventFilter(&siblingPaints);
    ASSERT_TRUE(waitUntil([&] { return gripperPaints.paints > 0 && siblingPaints.paints > 0; }));
    // The first show can paint more than once; let those settle first.
    const auto siblingRepainted = [&] {
        const int siblingBefore = siblingPaints.paints;
        // update() only schedules a paint, so the lambda has to wait until the counter has moved
        // past its earlier value.
        sibling.update();
        return waitUntil([&] { return siblingPaints.paints > siblingBefore; });
    };
    ASSERT_TRUE(siblingRepainted());

    // A new gripper shows no band, and a word cloud keeps it that way, so no repaint is due. The
    // count is taken before events run again, so a repaint scheduled by this report would still
    // raise it.
    host.gripper->handleChartDisplayed(VellChartKinds::CHART_WORD_CLOUD);
    const int before = gripperPaints.paints;
    ASSERT_TRUE(siblingRepainted());
    EXPECT_EQ(gripperPaints.paints, before);

    // With the word cloud remembered, this report alone leaves the flag false. The bar chart
    // report after it turns the flag on and has to cause the paint.
    host.gripper->handleChartTypeDisplayed(VellChartKinds::DISPLAY_HORIZONTAL);
    host.gripper->handleChartDisplayed(VellChartKinds::CHART_BAR);
    EXPECT_TRUE(waitUntil([&] { return gripperPaints.paints > before; }));
}

} // namespace
