#pragma once
// Paints one frame of a frame animation over its base image.

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>

class QPaintDevice;
class QPainter;
class QSvgRenderer;
class clsAnimationData;

class clsAnimationRender : public QObject
{
    Q_OBJECT
public:
    ~clsAnimationRender() override;

    // Paints frame frameIndex on device: the base image into baseRect, the
    // animation over imageRect. A null base means the device already holds
    // the base image (see baseImage). False when the frame cannot be painted.
    virtual bool renderFrame(int frameIndex, QSvgRenderer *base, clsAnimationData *data, QPaintDevice &device,
                             QRect imageRect, QRect baseRect) = 0;

    // What the painter draws with, as bytes: frames of the same key painted
    // with the same values over the same base are alike. Empty (the
    // default) when the kind of painter does not tell; its frames are drawn
    // each.
    virtual QByteArray renderKey() const;

    // The base image alone on a transparent image of size, drawn as a frame
    // draws it; an invalid baseRect means the whole image. Every frame of an
    // animation starts from it, so the SVG is drawn once, not once a frame.
    static QImage baseImage(QSvgRenderer *base, QSize size, QRect baseRect);
    // baseRect, or the image's rectangle when baseRect is invalid (left of
    // its left edge or above its top).
    static QRect effectiveBaseRect(QRect baseRect, QRect imageRect);

protected:
    // Turns antialiasing on and draws the base (when there is one).
    static void paintBase(QPainter &painter, QSvgRenderer *base, QRect baseRect);
};
