/*
 * Holds one image and a flag telling whether it shows a finished frame; paint and save refuse
 * while the flag is unset. The image is either drawn here through a clsAnimationRender or taken
 * over from elsewhere. clsAnimator uses the second way: its threads call drawnOver, and renderAs
 * hands the results to the frames after the threads are joined.
 */
#include "ui/animation/clsAnimationFrame.h"

#include "ui/animation/clsAnimationRender.h"

#include <QDebug>
#include <QPainter>

clsAnimationFrame::clsAnimationFrame(QObject *parent, QSize size)
    : QObject(parent)
    , m_image(size, QImage::Format_ARGB32_Premultiplied)
{
    // A QImage made from a size starts with undefined pixels, which would show wherever nothing is
    // painted.
    m_image.fill(Qt::transparent);
}

clsAnimationFrame::~clsAnimationFrame() = default;

bool clsAnimationFrame::render(int index, QSvgRenderer *base, clsAnimationData *data, clsAnimationRender *render,
                               QRect baseRect)
{
    // Cleared first, so that a failed attempt leaves paint and save refusing.
    m_rendered = false;
    if (!render || m_image.isNull())
        return false;
    const QRect imageRect = m_image.rect();
    m_rendered = render->renderFrame(index, base, data, m_image, imageRect,
                                     clsAnimationRender::effectiveBaseRect(baseRect, imageRect));
    return m_rendered;
}

bool clsAnimationFrame::render(int index, const QImage &baseImage, clsAnimationData *data, clsAnimationRender *render,
                               QRect baseRect)
{
    m_rendered = false;
    if (m_image.isNull() || baseImage.size() != m_image.size())
        return false;
    const QImage drawn = drawnOver(index, baseImage, data, render, baseRect);
    return !drawn.isNull() && renderAs(drawn);
}

QImage clsAnimationFrame::drawnOver(int index, const QImage &baseImage, clsAnimationData *data,
                                    clsAnimationRender *render, QRect baseRect)
{
    if (!render || baseImage.isNull())
        return QImage();
    // Painted on its own copy of the shared base.
    QImage image = baseImage;
    const QRect imageRect = image.rect();
    // The null renderer says that the base is already in the image. Painting detaches this copy,
    // so the shared base stays unchanged for the other frames.
    if (!render->renderFrame(index, nullptr, data, image, imageRect,
                             clsAnimationRender::effectiveBaseRect(baseRect, imageRect)))
        return QImage();
    return image;
}

bool clsAnimationFrame::renderAs(const QImage &twin)
{
    // On a size mismatch the old pixels stay but no longer count as rendered. On a match the pixel
    // data is shared with twin until one of the two is modified.
    m_rendered = !m_image.isNull() && twin.size() == m_image.size();
    if (m_rendered)
        m_image = twin;
    return m_rendered;
}

bool clsAnimationFrame::paint(QPainter &painter, int x, int y)
{
    if (!m_rendered) {
        qWarning().noquote() << "Cannot paint, not rendered";
        return false;
    }
    painter.drawImage(x, y, m_image);
    return true;
}

bool clsAnimationFrame::save(QString path, const char *format, int quality)
{
    if (!m_rendered) {
        qWarning().noquote() << "Cannot save, not rendered";
        return false;
    }
    return m_image.save(path, format, quality);
}
