#pragma once
// One rendered frame of a frame animation: an image that is drawn or saved.

#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;
class QSvgRenderer;
class clsAnimationData;
class clsAnimationRender;

class clsAnimationFrame : public QObject
{
    Q_OBJECT
public:
    clsAnimationFrame(QObject *parent, QSize size);
    ~clsAnimationFrame() override;

    // Renders frame index through render; an invalid baseRect means the
    // whole image. Returns whether the frame is rendered now.
    bool render(int index, QSvgRenderer *base, clsAnimationData *data, clsAnimationRender *render, QRect baseRect);
    // The same over baseImage, the base already drawn (clsAnimationRender::
    // baseImage with this frame's size and the same baseRect).
    bool render(int index, const QImage &baseImage, clsAnimationData *data, clsAnimationRender *render, QRect baseRect);
    // What that render draws, as an image of its own: any thread may call
    // it while nothing else uses data and render. A null image when the
    // render fails or the base is null.
    static QImage drawnOver(int index, const QImage &baseImage, clsAnimationData *data, clsAnimationRender *render,
                            QRect baseRect);
    // Takes the image of a frame drawn from the same values (of this
    // frame's size); whether this frame is rendered now.
    bool renderAs(const QImage &twin);
    // Draws the image with its top-left corner at (x, y); false (with a
    // warning) while not rendered.
    bool paint(QPainter &painter, int x, int y);
    bool save(QString path, const char *format, int quality);

    bool isRendered() const { return m_rendered; }
    const QImage &image() const { return m_image; }

private:
    QImage m_image;
    bool m_rendered = false;
};
