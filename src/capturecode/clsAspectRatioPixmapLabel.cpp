/*
 * Keeps the original picture and gives the base label a copy scaled to the current size, made anew
 * from the original on a resize so that quality is not lost step by step.
 */
#include "capturecode/clsAspectRatioPixmapLabel.h"

#include <QResizeEvent>

#include <cmath>

clsAspectRatioPixmapLabel::clsAspectRatioPixmapLabel(QWidget *parent)
    : QLabel(parent)
{
    setScaledContents(false);
}

int clsAspectRatioPixmapLabel::heightForWidth(int width) const
{
    if (m_pixmap.isNull() || m_pixmap.width() == 0)
        return height();
    // Widened to 64 bits so the product cannot overflow before the division: width 160 with a
    // 1920x1080 picture gives 90.
    return int(qint64(width) * m_pixmap.height() / m_pixmap.width());
}

QSize clsAspectRatioPixmapLabel::sizeHint() const
{
    const int w = width();
    return QSize(w, heightForWidth(w));
}

QPixmap clsAspectRatioPixmapLabel::scaledPixmap() const
{
    const qreal ratio = devicePixelRatioF();
    // In device pixels: 160x110 at ratio 1.5 asks for 240x165, and setting the ratio on the result
    // brings it back to logical size.
    const QSize target(int(std::round(width() * ratio)), int(std::round(height() * ratio)));
    QPixmap scaled = m_pixmap.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    return scaled;
}

void clsAspectRatioPixmapLabel::setPixmap(const QPixmap &pixmap)
{
    m_pixmap = pixmap;
    QLabel::setPixmap(scaledPixmap());
}

void clsAspectRatioPixmapLabel::resizeEvent(QResizeEvent *event)
{
    if (!m_pixmap.isNull())
        QLabel::setPixmap(scaledPixmap());
    QLabel::resizeEvent(event);
}
