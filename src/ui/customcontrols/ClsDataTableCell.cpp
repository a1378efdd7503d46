/*
 * Paints one table cell and turns mouse, key and focus events into signals carrying the position
 * its owner gave it. The setters rebuild the accessible name or schedule a repaint according to
 * what they change, and a new text or role also asks the layout to measure again. m_role selects
 * between header and data behaviour throughout. The cell does not sort or move focus to a
 * neighbour itself; that is left to whoever receives the signals.
 */
#include "ui/customcontrols/ClsDataTableCell.h"

#include <QAccessible>
#include <QBrush>
#include <QColor>
#include <QFocusEvent>
#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QPolygon>

namespace {
// Text inset and the room the sort mark takes at a header's right edge.
constexpr int kDataCellPadX = 8;
constexpr int kDataCellPadY = 6;
// Together with kDataCellPadX this makes 24 pixels, the same distance from the right edge at which
// paintEvent ends a sorted header's text.
constexpr int kDataCellSortRoom = 16;

// Pairs an arrow key with the direction to report; keys not listed go on to QWidget.
struct DataCellKeyNav
{
    int key;
    ClsDataTableCell::NavDirection dir;
};
constexpr DataCellKeyNav kDataCellKeyNavs[] = {
    {Qt::Key_Up, ClsDataTableCell::NavUp},
    {Qt::Key_Down, ClsDataTableCell::NavDown},
    {Qt::Key_Left, ClsDataTableCell::NavLeft},
    {Qt::Key_Right, ClsDataTableCell::NavRight},
};
} // namespace

ClsDataTableCell::ClsDataTableCell(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_StyledBackground, false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void ClsDataTableCell::setCellRole(CellRole role)
{
    if (role == m_role)
        return;
    m_role = role;
    rebuildAccessibleName();
    // The role changes the font and the room for the sort mark, so the size hint changes with it.
    updateGeometry();
    update();
}

void ClsDataTableCell::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    rebuildAccessibleName();
    // A sort rewrites texts while focus stays where it is, so the focused cell reports its new
    // name. The name is rebuilt first, so that a screen reader asking for it gets the current one.
    if (hasFocus() && QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    updateGeometry();
    update();
}

void ClsDataTableCell::setColumnHeaderName(const QString &name)
{
    if (name == m_columnHeaderName)
        return;
    m_columnHeaderName = name;
    rebuildAccessibleName();
}

void ClsDataTableCell::setRow(int row)
{
    m_row = row;
    rebuildAccessibleName();
}

void ClsDataTableCell::setColumn(int column)
{
    m_column = column;
    rebuildAccessibleName();
}

void ClsDataTableCell::setIsAlternateRow(bool alternate)
{
    if (alternate == m_isAlternateRow)
        return;
    m_isAlternateRow = alternate;
    update();
}

// A data cell stores the mark but neither paints it nor mentions it in its name.
void ClsDataTableCell::setSortIndicator(Qt::SortOrder order)
{
    m_hasSortIndicator = true;
    m_sortOrder = order;
    rebuildAccessibleName();
    update();
}

void ClsDataTableCell::clearSortIndicator()
{
    if (!m_hasSortIndicator)
        return;
    m_hasSortIndicator = false;
    rebuildAccessibleName();
    update();
}

// A header "Name" becomes "Name column header, sorted ascending". A data cell "12" under "Count"
// becomes "12, column Count", and an empty one "empty, column Count", so that a blank cell is
// still spoken.
void ClsDataTableCell::rebuildAccessibleName()
{
    if (m_role == HeaderCell) {
        QString suffix;
        if (!m_hasSortIndicator)
            suffix = QStringLiteral(", press Enter to sort");
        else if (m_sortOrder == Qt::AscendingOrder)
            suffix = QStringLiteral(", sorted ascending");
        else
            suffix = QStringLiteral(", sorted descending");
        setAccessibleName(m_text + QStringLiteral(" column header") + suffix);
        setAccessibleDescription(QStringLiteral("Press Enter or Space to sort the table by this column."));
        return;
    }
    const QString base = m_text.isEmpty() ? QStringLiteral("empty") : m_text;
    setAccessibleName(m_columnHeaderName.isEmpty() ? base : base + QStringLiteral(", column ") + m_columnHeaderName);
    // Clears the sorting hint that an earlier header role would leave behind.
    setAccessibleDescription(QString());
}

QFont ClsDataTableCell::paintFont() const
{
    QFont f = font();
    if (m_role == HeaderCell) {
        f.setWeight(QFont::Bold);
        // A font sized in pixels reports a point size of -1, so the header font grows in whichever
        // unit is in use.
        if (f.pointSizeF() > 0)
            f.setPointSizeF(f.pointSizeF() + 1);
        else
            f.setPixelSize(f.pixelSize() + 1);
    }
    return f;
}

QSize ClsDataTableCell::sizeHint() const
{
    // Measured in the font the cell paints with: a header's is bolder and
    // larger than the widget's.
    const QFontMetrics metrics(paintFont());
    // An empty cell is measured as if it held "M". A text 40 pixels wide asks for 56 in a data
    // cell and 72 in a header.
    int w = metrics.horizontalAdvance(m_text.isEmpty() ? QStringLiteral("M") : m_text) + 2 * kDataCellPadX;
    if (m_role == HeaderCell)
        w += kDataCellSortRoom;
    return QSize(w, metrics.height() + 2 * kDataCellPadY);
}

QSize ClsDataTableCell::minimumSizeHint() const
{
    // Equal to the preferred size, so a layout won't squeeze the cell below its text.
    return sizeHint();
}

void ClsDataTableCell::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Focus is taken before the activation is emitted, so the table has recorded this header
        // by the time it sorts.
        setFocus(Qt::MouseFocusReason);
        if (m_role == HeaderCell) {
            emit on_headerActivated(m_column);
            event->accept();
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void ClsDataTableCell::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Key_Return is the main key and Key_Enter the keypad's. On a data cell these keys and Space
    // fall through to QWidget.
    if (m_role == HeaderCell && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        emit on_headerActivated(m_column);
        event->accept();
        return;
    }
    for (const DataCellKeyNav &nav : kDataCellKeyNavs) {
        if (nav.key == key) {
            emit on_navigateRequested(m_row, m_column, nav.dir);
            // Accepted even when there is no neighbour to move to, so an arrow key at the table's
            // edge doesn't reach the parent.
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

// Losing focus needs no override: QWidget's own handler repaints the widget, which removes the
// ring.
void ClsDataTableCell::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    emit on_cellFocused(m_row, m_column);
    update();
}

void ClsDataTableCell::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int w = width();
    const int h = height();
    const bool header = m_role == HeaderCell;

    // Background.
    QColor fill(0xFF, 0xFF, 0xFF);
    // Focus colour wins over the header's, and the header's over the alternate row's.
    if (hasFocus())
        fill = QColor(0xD6, 0xE4, 0xFF);
    else if (header)
        fill = QColor(0xD9, 0xDE, 0xE5);
    else if (m_isAlternateRow)
        fill = QColor(0xF2, 0xF4, 0xF7);
    painter.fillRect(rect(), fill);

    // Grid lines.
    if (header) {
        painter.setPen(QPen(QColor(0xC3, 0xC9, 0xD1), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(0, 0, w - 1, h - 1);
    } else {
        painter.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 1));
        painter.drawLine(0, h - 1, w - 1, h - 1);
    }

    // Focus ring.
    if (hasFocus()) {
        // The two-pixel pen straddles its path, so the ring starts at (1, 1) to stay inside the
        // cell.
        QPen ring(QColor(0x00, 0x66, 0xCC), 2);
        ring.setJoinStyle(Qt::MiterJoin);
        painter.setPen(ring);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(QPoint(1, 1), QPoint(w - 2, h - 2)));
    }

    // Font, text rectangle and sort mark.
    painter.setFont(paintFont());
    QRect textRect(QPoint(kDataCellPadX, kDataCellPadY), QPoint(w - 1 - kDataCellPadX, h - 1 - kDataCellPadY));
    if (header && m_hasSortIndicator) {
        // In a cell 100 wide and 30 high, r is 99 and c is 14: the mark spans x 81 to 91, and its
        // ascending tip is at y 11 above a base at 17.
        const int r = w - 1;
        const int c = (h - 1) / 2;
        QPolygon mark;
        if (m_sortOrder == Qt::AscendingOrder)
            mark << QPoint(r - 18, c + 3) << QPoint(r - 8, c + 3) << QPoint(r - 13, c - 3);
        else
            mark << QPoint(r - 18, c - 3) << QPoint(r - 8, c - 3) << QPoint(r - 13, c + 3);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
        painter.drawPolygon(mark);
        // At that width the text's right edge moves from 91 to 75, clear of the mark, so a centred
        // title shifts left while its column is sorted.
        textRect.setRight(r - 24);
    }

    // Text.
    painter.setPen(Qt::black);
    painter.drawText(textRect, Qt::AlignCenter, m_text);
}
