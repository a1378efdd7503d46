#pragma once
// Paints a sonar frame: the base image, then every ring present in the frame
// as a circle around the image's centre (or the centre set) in one pen colour
// and width, with the ring's opacity.

#include "ui/animation/clsAnimationRender.h"

#include <QColor>
#include <QPointF>

#include <optional>

class clsAnimationRenderSonar : public clsAnimationRender
{
    Q_OBJECT
public:
    clsAnimationRenderSonar(QColor penColor, double penWidth);
    ~clsAnimationRenderSonar() override;

    bool renderFrame(int frameIndex, QSvgRenderer *base, clsAnimationData *data, QPaintDevice &device, QRect imageRect,
                     QRect baseRect) override;

    // The pen's colour and width, and the centre when one is set.
    QByteArray renderKey() const override;

    void setPenColor(QColor color) { m_penColor = color; }
    void setPenWidth(double width) { m_penWidth = width; }
    // The rings' centre in the frame, for a base whose picture is not
    // centred in it.
    void setCentre(QPointF centre) { m_centre = centre; }

private:
    QColor m_penColor;
    double m_penWidth = 1.0;
    std::optional<QPointF> m_centre;
};
