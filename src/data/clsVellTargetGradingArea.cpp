/*
 * Shows a translucent rectangle with a dashed border that the user can move and resize with the
 * mouse. Each resize lays out the handles; a press picks one and records the starting geometry,
 * moves apply the pointer's offset to that geometry within the bounds, and the release reports the
 * result. The widget's geometry is in parent pixels, while m_apiRect holds separate coordinates
 * for answer checks and JSON. A drag doesn't compute those itself: it raises m_apiRectPending and
 * signals, and setAPIRect() then accepts the new rectangle.
 */
#include "data/clsVellTargetGradingArea.h"

#include "data/clsQuestionGrade.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHoverEvent>
#include <QJsonArray>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <climits>

// An alpha of 77 out of 255 is about 30 percent, so what lies under the area stays visible.
const QColor clsVellTargetGradingArea::COLOR_SELECTION_FILL = QColor(47, 188, 95, 77);
const QColor clsVellTargetGradingArea::COLOR_SELECTION_RO_FILL = QColor(47, 188, 95, 77);

namespace {

// Drag mode of each handle rectangle, in hit-test order.
constexpr int HANDLE_DRAG_MODE[clsVellTargetGradingArea::HANDLE_COUNT] = {
    clsVellTargetGradingArea::DRAG_MOVE,         clsVellTargetGradingArea::DRAG_TOP,
    clsVellTargetGradingArea::DRAG_TOP_RIGHT,    clsVellTargetGradingArea::DRAG_RIGHT,
    clsVellTargetGradingArea::DRAG_BOTTOM_RIGHT, clsVellTargetGradingArea::DRAG_BOTTOM,
    clsVellTargetGradingArea::DRAG_BOTTOM_LEFT,  clsVellTargetGradingArea::DRAG_LEFT,
    clsVellTargetGradingArea::DRAG_TOP_LEFT,
};

// How a handle looks under the pointer, by drag mode.
Qt::CursorShape cursorForDragMode(int dragMode)
{
    switch (dragMode) {
    case clsVellTargetGradingArea::DRAG_MOVE:
        return Qt::SizeAllCursor;
    case clsVellTargetGradingArea::DRAG_LEFT:
    case clsVellTargetGradingArea::DRAG_RIGHT:
        return Qt::SizeHorCursor;
    case clsVellTargetGradingArea::DRAG_TOP:
    case clsVellTargetGradingArea::DRAG_BOTTOM:
        return Qt::SizeVerCursor;
    case clsVellTargetGradingArea::DRAG_TOP_LEFT:
    case clsVellTargetGradingArea::DRAG_BOTTOM_RIGHT:
        return Qt::SizeFDiagCursor;
    // Left for the top right and bottom left corners. DRAG_NONE would land here too, so
    // applyHandleCursor() deals with it before calling.
    default:
        return Qt::SizeBDiagCursor;
    }
}

// The four carries functions break a drag mode down into the edges it moves. DRAG_TOP_LEFT is true
// for both left and top, so processMousePos() covers eight resize modes with four tests.
bool carriesLeft(int m)
{
    return m == clsVellTargetGradingArea::DRAG_LEFT || m == clsVellTargetGradingArea::DRAG_TOP_LEFT
           || m == clsVellTargetGradingArea::DRAG_BOTTOM_LEFT;
}
bool carriesRight(int m)
{
    return m == clsVellTargetGradingArea::DRAG_RIGHT || m == clsVellTargetGradingArea::DRAG_TOP_RIGHT
           || m == clsVellTargetGradingArea::DRAG_BOTTOM_RIGHT;
}
bool carriesTop(int m)
{
    return m == clsVellTargetGradingArea::DRAG_TOP || m == clsVellTargetGradingArea::DRAG_TOP_LEFT
           || m == clsVellTargetGradingArea::DRAG_TOP_RIGHT;
}
bool carriesBottom(int m)
{
    return m == clsVellTargetGradingArea::DRAG_BOTTOM || m == clsVellTargetGradingArea::DRAG_BOTTOM_LEFT
           || m == clsVellTargetGradingArea::DRAG_BOTTOM_RIGHT;
}

QPen borderPen()
{
    QPen pen(QBrush(Qt::black), 2.0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
    return pen;
}

} // namespace

clsVellTargetGradingArea::clsVellTargetGradingArea(QWidget *parent, QRect rect)
    : QWidget(parent)
    , m_fillBrush(COLOR_SELECTION_FILL, Qt::SolidPattern)
    , m_borderPen(borderPen())
{
    setGeometry(rect);
    setMouseTracking(true);
    // Makes Qt send the hover events that event() uses to show the handle cursors.
    setAttribute(Qt::WA_Hover, true);
    hide();
}

// Builds a new widget under the same parent and at the same place. Its index is -1, so its signals
// carry -1 until one is assigned, and signal connections are not taken over.
clsVellTargetGradingArea::clsVellTargetGradingArea(const clsVellTargetGradingArea &other)
    : QWidget(other.parentWidget())
    , m_fillBrush(COLOR_SELECTION_FILL, Qt::SolidPattern)
    , m_fillBrushRO(COLOR_SELECTION_RO_FILL, Qt::SolidPattern)
    , m_borderPen(borderPen())
    , m_dragMode(other.m_dragMode)
    , m_isReadOnly(other.m_isReadOnly)
    , m_index(-1)
    , m_apiRect(other.m_apiRect)
    , m_apiRectPending(other.m_apiRectPending)
{
    setGeometry(other.geometry());
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover, true);
}

clsVellTargetGradingArea &clsVellTargetGradingArea::operator=(const clsVellTargetGradingArea &other)
{
    if (this == &other)
        return *this;
    // Geometry, parent and m_index stay as they are: the area takes over the other's state but not
    // its place or identity.
    m_dragMode = other.m_dragMode;
    m_isReadOnly = other.m_isReadOnly;
    m_apiRect = other.m_apiRect;
    m_apiRectPending = other.m_apiRectPending;
    update();
    return *this;
}

clsVellTargetGradingArea::~clsVellTargetGradingArea()
{
    // Override cursors form a stack for the whole application. An area destroyed in the middle of
    // a move would otherwise leave its cursor on every window.
    if (m_overrideCursorSet)
        QGuiApplication::restoreOverrideCursor();
}

void clsVellTargetGradingArea::setAPIRect(QRectF rect)
{
    // Only the first call after a change counts. Later ones are ignored until a drag or
    // handleEmitFlux() raises the flag again, so a repeated call can't replace the stored
    // rectangle.
    if (!m_apiRectPending)
        return;
    m_apiRect = rect;
    m_apiRectPending = false;
}

// Takes API coordinates, whereas contains() takes parent pixels. With left 10 and width 20, x = 30
// is inside and 30.5 is not.
bool clsVellTargetGradingArea::apiContains(QPointF p) const
{
    // Edges count as inside, so a click on the border is correct.
    return p.x() >= m_apiRect.left() && p.x() <= m_apiRect.left() + m_apiRect.width() && p.y() >= m_apiRect.top()
           && p.y() <= m_apiRect.top() + m_apiRect.height();
}

bool clsVellTargetGradingArea::contains(QPoint p) const
{
    // geometry() is relative to the parent, so a position from this widget's own mouse events must
    // be mapped to the parent first.
    return geometry().contains(p);
}

QJsonArray clsVellTargetGradingArea::cornersJson() const
{
    const double x = m_apiRect.x();
    const double y = m_apiRect.y();
    const double w = m_apiRect.width();
    const double h = m_apiRect.height();
    // Runs from the top left corner through top right and bottom right to bottom left. The first
    // corner is not repeated at the end.
    const QPointF corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    QJsonArray array;
    for (const QPointF &corner : corners) {
        QJsonObject object;
        object.insert(clsQuestionGrade::TDCLGCO_INDEX, 0);
        object.insert(clsQuestionGrade::TDCLGCO_X, corner.x());
        object.insert(clsQuestionGrade::TDCLGCO_Y, corner.y());
        array.append(object);
    }
    return array;
}

QJsonObject clsVellTargetGradingArea::getJson() const
{
    QJsonObject geometryObject;
    geometryObject.insert(clsQuestionGrade::TDCLG_CLASS_NAME, clsQuestionGrade::TDCLG_CLASS_VALUE_POLYGON);
    geometryObject.insert(clsQuestionGrade::TDCLG_COORDINATES, cornersJson());
    QJsonObject object;
    object.insert(clsQuestionGrade::TDCL_GEOMETRY, geometryObject);
    return object;
}

// Gives the same corners as getJson(), but flat and labelled as a rectangle instead of nested as a
// polygon under a geometry object.
QJsonObject clsVellTargetGradingArea::getRegionJson() const
{
    QJsonObject object;
    object.insert(clsQuestionGrade::TDCLG_REGION_SHAPE, clsQuestionGrade::TDCLG_CLASS_VALUE_RECTANGLE);
    object.insert(clsQuestionGrade::TDCLG_COORDINATES, cornersJson());
    return object;
}

void clsVellTargetGradingArea::handleEmitFlux()
{
    // Raised before the signal, so that a directly connected receiver can already call
    // setAPIRect() from its slot.
    m_apiRectPending = true;
    emit on_positionSizeFlux(m_index);
}

void clsVellTargetGradingArea::layoutHandles(int w, int h)
{
    // Emptied first, so that an area that has become small keeps no border handles from its larger
    // size. An empty rectangle contains no point.
    for (QRect &r : m_handleRects)
        r = QRect();
    // Below 9 pixels nothing would be left between two borders of 4, so the whole area only moves.
    // At 9 the middle is exactly one pixel, from 4 to 4.
    if (w < 9 || h < 9) {
        m_handleRects[HANDLE_MOVE] = QRect(QPoint(0, 0), QPoint(w - 1, h - 1));
        return;
    }
    // Corner points are inclusive, hence the odd offsets. At a width of 100 the left border covers
    // 0 to 3, the middle 4 to 95 and the right border 96 to 99, without gap or overlap.
    m_handleRects[HANDLE_MOVE] = QRect(QPoint(4, 4), QPoint(w - 5, h - 5));
    m_handleRects[HANDLE_TOP] = QRect(QPoint(4, 0), QPoint(w - 5, 3));
    m_handleRects[HANDLE_TOP_RIGHT] = QRect(QPoint(w - 4, 0), QPoint(w - 1, 3));
    m_handleRects[HANDLE_RIGHT] = QRect(QPoint(w - 4, 4), QPoint(w - 1, h - 5));
    m_handleRects[HANDLE_BOTTOM_RIGHT] = QRect(QPoint(w - 4, h - 4), QPoint(w - 1, h - 1));
    m_handleRects[HANDLE_BOTTOM] = QRect(QPoint(4, h - 4), QPoint(w - 5, h - 1));
    m_handleRects[HANDLE_BOTTOM_LEFT] = QRect(QPoint(0, h - 4), QPoint(3, h - 1));
    m_handleRects[HANDLE_LEFT] = QRect(QPoint(0, 4), QPoint(3, h - 5));
    m_handleRects[HANDLE_TOP_LEFT] = QRect(QPoint(0, 0), QPoint(3, 3));
}

int clsVellTargetGradingArea::hitTest(QPoint p) const
{
    for (int i = 0; i < HANDLE_COUNT; ++i) {
        // The same index picks the rectangle and its drag mode, so the HANDLE_ constants and
        // HANDLE_DRAG_MODE must keep the same order.
        if (m_handleRects[i].contains(p))
            return HANDLE_DRAG_MODE[i];
    }
    return DRAG_NONE;
}

void clsVellTargetGradingArea::applyHandleCursor(int dragMode)
{
    if (dragMode == DRAG_NONE)
        unsetCursor();
    else
        setCursor(cursorForDragMode(dragMode));
}

QRect clsVellTargetGradingArea::dragBounds() const
{
    // The grader interface is not part of QWidget, hence the cast at run time. The image may be
    // overstepped by 2 pixels on each side: an image from 100 to 299 gives bounds from 98 to 301.
    if (auto *grader = dynamic_cast<IVellTargetGrader *>(parentWidget()))
        return grader->getImageRect().adjusted(-2, -2, 2, 2);
    // Outside a grader the parent's area bounds the drag.
    if (parentWidget())
        return parentWidget()->rect();
    // Without a parent the area is in effect unbounded.
    return QRect(QPoint(INT_MIN / 2, INT_MIN / 2), QPoint(INT_MAX / 2, INT_MAX / 2));
}

bool clsVellTargetGradingArea::processMousePos(QPoint p, bool setCursor)
{
    // The release passes false to drop the handle cursor, and this happens even when no drag is
    // under way.
    if (!setCursor)
        unsetCursor();
    if (m_isReadOnly || m_dragMode == DRAG_NONE)
        return false;

    const QRect bounds = dragBounds();
    // Positions in parent coordinates: the area itself moves during the drag.
    const QPoint delta = (geometry().topLeft() + p) - (m_pressGeometry.topLeft() + m_pressPos);
    // Each step starts from the geometry at the press, not the current one, so errors don't add
    // up. Pressed at x = 10 in an area at 50 that has since moved to 60, a pointer at local x = 15
    // gives 60 + 15 - (50 + 10) = 15, and so a new left of 65.
    QRect next = m_pressGeometry;

    if (m_dragMode == DRAG_MOVE) {
        int left = m_pressGeometry.left() + delta.x();
        int top = m_pressGeometry.top() + delta.y();
        if (left < bounds.left())
            left = bounds.left();
        // A move keeps the size and stops at the bounds. With a right bound of 301 and a width of
        // 50, a wanted left of 270 would end at 319, so left becomes 301 - 50 + 1 = 252.
        if (left + next.width() - 1 > bounds.right())
            left = bounds.right() - next.width() + 1;
        if (top < bounds.top())
            top = bounds.top();
        if (top + next.height() - 1 > bounds.bottom())
            top = bounds.bottom() - next.height() + 1;
        next.moveTo(left, top);
    } else {
        // Each carried edge follows the pointer within the bounds; an edge
        // dragged past the opposite one stops there (one pixel wide or high).
        if (carriesLeft(m_dragMode))
            next.setLeft(qMin(qMax(m_pressGeometry.left() + delta.x(), bounds.left()), next.right()));
        if (carriesRight(m_dragMode))
            next.setRight(qMax(qMin(m_pressGeometry.right() + delta.x(), bounds.right()), next.left()));
        // Setting one edge of a QRect leaves the opposite one in place, and no drag mode carries
        // two opposite edges, so the limit used here is still the one from the press.
        if (carriesTop(m_dragMode))
            next.setTop(qMin(qMax(m_pressGeometry.top() + delta.y(), bounds.top()), next.bottom()));
        if (carriesBottom(m_dragMode))
            next.setBottom(qMax(qMin(m_pressGeometry.bottom() + delta.y(), bounds.bottom()), next.top()));
    }
    // A changed size also leads to resizeEvent(), which lays out the handles anew. The signal
    // below goes out even when the geometry stayed the same.
    if (next != geometry())
        setGeometry(next);

    m_apiRectPending = true;
    emit on_positionSizeFlux(m_index);
    if (setCursor)
        applyHandleCursor(m_dragMode);
    return true;
}

void clsVellTargetGradingArea::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setPen(m_borderPen);
    painter.setBrush(m_isReadOnly ? m_fillBrushRO : m_fillBrush);
    painter.drawRect(QRect(QPoint(0, 0), QPoint(width() - 1, height() - 1)));
}

void clsVellTargetGradingArea::resizeEvent(QResizeEvent *event)
{
    layoutHandles(event->size().width(), event->size().height());
    QWidget::resizeEvent(event);
}

void clsVellTargetGradingArea::mousePressEvent(QMouseEvent *event)
{
    // A press of any button first drops the drag in hand; only a left press on a handle of an
    // editable area starts a new one.
    m_dragMode = DRAG_NONE;
    if (event->button() != Qt::LeftButton || m_isReadOnly) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    // The base for the whole drag, and what the release compares with to tell whether anything
    // changed.
    m_pressGeometry = geometry();
    const QPoint p = event->position().toPoint();
    m_dragMode = hitTest(p);
    if (m_dragMode == DRAG_NONE) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressPos = p;
    m_pressPosGlobal = event->globalPosition().toPoint();
    // The flag pairs one push with one pop. Only moving needs the override; resizing makes do with
    // the widget's own cursor.
    if (m_dragMode == DRAG_MOVE && !m_overrideCursorSet) {
        QGuiApplication::setOverrideCursor(Qt::SizeAllCursor);
        m_overrideCursorSet = true;
    }
}

void clsVellTargetGradingArea::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    // Outside a drag the base class gets the event and ignores it, which undoes the accept above
    // and lets the parent see the move.
    if (m_isReadOnly || !processMousePos(event->position().toPoint(), true))
        QWidget::mouseMoveEvent(event);
}

void clsVellTargetGradingArea::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Only the cursor this area pushed is popped.
    if (m_overrideCursorSet) {
        QGuiApplication::restoreOverrideCursor();
        m_overrideCursorSet = false;
    }
    if (!m_isReadOnly && m_dragMode != DRAG_NONE) {
        // Applies the final pointer position before the comparison, since the release may come at
        // a point that no move event reported.
        processMousePos(event->position().toPoint(), false);
        // Compares the end with the start, so a drag that returns to its starting place doesn't
        // count as a change.
        if (geometry() != m_pressGeometry) {
            m_apiRectPending = true;
            emit on_positionOrSizeChanged(m_index);
        }
        // Sent after every drag as well as after a plain click, and after the change signal if
        // there is one.
        emit on_clicked(m_index);
        m_dragMode = DRAG_NONE;
        return;
    }
    m_dragMode = DRAG_NONE;
    QWidget::mouseReleaseEvent(event);
}

bool clsVellTargetGradingArea::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        // A read-only area shows no handle cursors, as it can't be dragged.
        if (!m_isReadOnly)
            applyHandleCursor(hitTest(static_cast<QHoverEvent *>(event)->position().toPoint()));
        break;
    case QEvent::HoverLeave:
        unsetCursor();
        break;
    default:
        break;
    }
    // The switch only adds cursor handling. Without this call, painting, resizing and mouse events
    // would no longer reach their handlers.
    return QWidget::event(event);
}
