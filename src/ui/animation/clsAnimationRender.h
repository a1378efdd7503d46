#pragma once
// Paints one frame of a frame animation over its base image.

#include <QObject>
#include <QRect>

class QPaintDevice;
class QSvgRenderer;
class clsAnimationData;

class clsAnimationRender : public QObject
{
    Q_OBJECT
public:
    ~clsAnimationRender() override;

    // Paints frame frameIndex on device: the base image into baseRect, the
    // animation over imageRect. False when the frame cannot be painted.
    virtual bool renderFrame(int frameIndex, QSvgRenderer *base, clsAnimationData *data, QPaintDevice &device,
                             QRect imageRect, QRect baseRect) = 0;
};
