/*
 * Turns mouse presses, moves and releases on a small handle into begin, drag and end signals,
 * without resizing anything itself. m_dragging ties the handlers together: moves count only while
 * it is set, and hover leaves the cursor alone during a drag. Apart from that, the two chart slots
 * decide whether a right-edge handle paints a header band.
 */
#include "ui/customcontrols/clsVellSizeGripper.h"

#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>

#include <cmath>

const QColor clsVellSizeGripper::COLOR_HEADER_FILL = QColor(248, 248, 248);
const QColor clsVellSizeGripper::COLOR_HEADER_LINE = QColor(211, 211, 211);

namespace {
// Halves away from zero.
QPoint gripperGlobalPoint(const QMouseEvent *event)
{
    const QPointF p = event->globalPosition();
    return QPoint(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y())));
}
} // namespace

clsVellSizeGripper::clsVellSizeGripper(SizeGripperTypes::_GripperType gripperType, QWidget *parent)
    : QWidget(parent)
    , m_gripperType(gripperType)
{
    // Mouse tracking delivers moves without a pressed button too, which mouseMoveEvent() drops.
    // WA_Hover is needed for the hover events that event() handles.
    setAttribute(Qt::WA_MouseTracking);
    setAttribute(Qt::WA_Hover);
}

QSize clsVellSizeGripper::sizeHint() const
{
    return QSize(5, 5);
}

// Writes shape only when it returns true; callers must not read it otherwise.
bool clsVellSizeGripper::kindCursor(Qt::CursorShape &shape) const
{
    switch (m_gripperType) {
    case SizeGripperTypes::GRIPPER_RIGHT:
        shape = Qt::SizeHorCursor;
        return true;
    case SizeGripperTypes::GRIPPER_BOTTOM:
        shape = Qt::SizeVerCursor;
        return true;
    case SizeGripperTypes::GRIPPER_CORNER:
        shape = Qt::SizeFDiagCursor;
        return true;
    }
    return false;
}

void clsVellSizeGripper::mousePressEvent(QMouseEvent *event)
{
    m_dragging = true;
    Qt::CursorShape shape;
    // The grab keeps moves and the resize cursor with this widget when the pointer leaves the
    // small handle.
    if (kindCursor(shape))
        grabMouse(QCursor(shape));
    emit on_beginResizeDrag(m_gripperType);
    // The press point goes out as the first drag position, so a listener has a location before the
    // pointer moves.
    emit on_resizeDrag(m_gripperType, gripperGlobalPoint(event));
}

void clsVellSizeGripper::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        emit on_resizeDrag(m_gripperType, gripperGlobalPoint(event));
}

void clsVellSizeGripper::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    // Cleared before the signal, so isDragging() is already false in slots of on_endResizeDrag. A
    // release without a press handled here emits nothing.
    m_dragging = false;
    releaseMouse();
    emit on_endResizeDrag(m_gripperType, gripperGlobalPoint(event));
}

bool clsVellSizeGripper::event(QEvent *event)
{
    if (!m_dragging) {
        if (event->type() == QEvent::HoverEnter) {
            Qt::CursorShape shape;
            if (kindCursor(shape))
                setCursor(shape);
            else
                unsetCursor();
        } else if (event->type() == QEvent::HoverLeave) {
            unsetCursor();
        }
    }
    return QWidget::event(event);
}

void clsVellSizeGripper::handleChartTypeDisplayed(VellChartKinds::DISPLAY_t chartDisplayType)
{
    m_chartDisplayType = chartDisplayType;
    validateForExtraHeaderLine();
}

void clsVellSizeGripper::handleChartDisplayed(VellChartKinds::CHART_t chartType)
{
    m_chartType = chartType;
    validateForExtraHeaderLine();
}

void clsVellSizeGripper::validateForExtraHeaderLine()
{
    const bool show =
        m_chartDisplayType == VellChartKinds::DISPLAY_HORIZONTAL && m_chartType == VellChartKinds::CHART_BAR;
    // Both chart slots come through here, and a report that leaves the band as it was costs no
    // repaint.
    if (show == m_showHeaderBand)
        return;
    m_showHeaderBand = show;
    update();
}

void clsVellSizeGripper::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    if (m_gripperType != SizeGripperTypes::GRIPPER_RIGHT || !m_showHeaderBand)
        return;
    QPainter painter(this);
    const int w = width();
    const int bandBottom = MARGIN_TOPLINE + SIZE_HEADER_HEIGHT;
    painter.setPen(Qt::NoPen);
    // QRect's corner points are inclusive. With a width of 5 the fill covers x 0 to 2 and y 60 to
    // 95, and the two lines run from x 0 to 3 at y 60 and 96.
    painter.fillRect(QRect(QPoint(0, MARGIN_TOPLINE), QPoint(w - 3, bandBottom - 1)), COLOR_HEADER_FILL);
    painter.setPen(QPen(COLOR_HEADER_LINE, 1));
    painter.drawLine(0, MARGIN_TOPLINE, w - 2, MARGIN_TOPLINE);
    painter.drawLine(0, bandBottom, w - 2, bandBottom);
}
