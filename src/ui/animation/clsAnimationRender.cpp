/*
 * Supplies the base-image steps that painters share, so a base drawn ahead by baseImage matches
 * one drawn within a frame.
 */
#include "ui/animation/clsAnimationRender.h"

#include <QPainter>
#include <QSvgRenderer>

clsAnimationRender::~clsAnimationRender() = default;

QByteArray clsAnimationRender::renderKey() const
{
    return QByteArray();
}

QRect clsAnimationRender::effectiveBaseRect(QRect baseRect, QRect imageRect)
{
    // QRect's right edge is left + width - 1: a rectangle of width 0 at 0 has right -1 and is
    // replaced, while one pixel is enough to be kept.
    if (baseRect.left() > baseRect.right() || baseRect.top() > baseRect.bottom())
        return imageRect;
    return baseRect;
}

void clsAnimationRender::paintBase(QPainter &painter, QSvgRenderer *base, QRect baseRect)
{
    // Set even without a base, because clsAnimationRenderSonar relies on it for its circles.
    painter.setRenderHint(QPainter::Antialiasing);
    if (base)
        base->render(&painter, QRectF(baseRect));
}

QImage clsAnimationRender::baseImage(QSvgRenderer *base, QSize size, QRect baseRect)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintBase(painter, base, effectiveBaseRect(baseRect, image.rect()));
    return image;
}
