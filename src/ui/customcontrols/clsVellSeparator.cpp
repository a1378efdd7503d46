/*
 * Paints one vertical line with the stored pen across the widget's full height, and offers the
 * stored width and height as its size hint.
 */
#include "ui/customcontrols/clsVellSeparator.h"

#include <QPaintEvent>
#include <QPainter>

clsVellSeparator::clsVellSeparator(QWidget *parent)
    : QWidget(parent)
{
}

void clsVellSeparator::setPen(QPen pen)
{
    m_pen = pen;
}

void clsVellSeparator::setWidth(int width)
{
    m_width = width;
    update();
}

void clsVellSeparator::setHeight(int height)
{
    m_height = height;
    update();
}

QSize clsVellSeparator::sizeHint() const
{
    return QSize(m_width, m_height);
}

void clsVellSeparator::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(m_pen);
    painter.setBrush(Qt::NoBrush);
    // Integer division: the line sits on whole coordinates.
    const int x = (width() - m_pen.width()) / 2;
    // At 5 by 9 with a pen of width 1, the line runs from (2, 0) to (2, 8).
    painter.drawLine(x, 0, x, height() - 1);
}
