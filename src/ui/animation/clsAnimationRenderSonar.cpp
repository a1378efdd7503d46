/*
 * Looks up each ring's opacity and radius in a clsAnimationDataSonar and strokes it as an unfilled
 * circle over the base. The data must have been calculated beforehand; painting only reads it, so
 * several threads can draw different frames from it into their own images.
 */
#include "ui/animation/clsAnimationRenderSonar.h"

#include "ui/animation/clsAnimationDataSonar.h"

#include <QDebug>
#include <QPainter>
#include <QPen>

clsAnimationRenderSonar::clsAnimationRenderSonar(QColor penColor, double penWidth)
    : m_penColor(penColor)
    , m_penWidth(penWidth)
{
}

clsAnimationRenderSonar::~clsAnimationRenderSonar() = default;

QByteArray clsAnimationRenderSonar::renderKey() const
{
    // 17 significant digits tell any two doubles apart, so nearly equal widths or centres do not
    // share images. Without a set centre the key omits it, as it then follows from the image
    // rectangle.
    QByteArray key = QByteArray::number(m_penColor.rgba64(), 16) + ' ' + QByteArray::number(m_penWidth, 'g', 17);
    if (m_centre)
        key += ' ' + QByteArray::number(m_centre->x(), 'g', 17) + ',' + QByteArray::number(m_centre->y(), 'g', 17);
    return key;
}

bool clsAnimationRenderSonar::renderFrame(int frameIndex, QSvgRenderer *base, clsAnimationData *data,
                                          QPaintDevice &device, QRect imageRect, QRect baseRect)
{
    if (frameIndex < 0) {
        qWarning().noquote() << "Invalid frame index:" << frameIndex;
        return false;
    }
    // Null data or data of another kind casts to null and counts as 0 rings, so the call fails
    // before anything is painted.
    auto *sonar = qobject_cast<clsAnimationDataSonar *>(data);
    const int rings = sonar ? sonar->channelCount() : 0;
    if (rings <= 0) {
        qWarning().noquote() << "Invalid channel count for frame:" << frameIndex << "got:" << rings;
        return false;
    }

    QPainter painter(&device);
    paintBase(painter, base, baseRect);
    painter.setBrush(Qt::NoBrush);
    // The division is in whole numbers: an image 100 pixels wide spans 0 to 99, which puts the
    // centre at 49.
    const double cx = m_centre ? m_centre->x() : double((imageRect.left() + imageRect.right()) / 2);
    const double cy = m_centre ? m_centre->y() : double((imageRect.top() + imageRect.bottom()) / 2);
    for (int ring = 0; ring < rings; ++ring) {
        quint8 alpha = 0;
        float radius = 0.0f;
        if (!sonar->getFrameAlpha(frameIndex, ring, alpha) || !sonar->getFrameData(frameIndex, ring, radius)
            || alpha == 0)
            continue;
        QColor colour = m_penColor;
        // The table's opacity replaces the pen colour's own alpha rather than scaling it.
        colour.setAlpha(alpha);
        painter.setPen(QPen(colour, m_penWidth));
        const double r = radius;
        painter.drawEllipse(QRectF(cx - r, cy - r, 2 * r, 2 * r));
    }
    return true;
}
