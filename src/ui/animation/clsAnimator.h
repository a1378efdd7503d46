#pragma once
// A frame animation rendered once into images over an SVG base image and
// then drawn by frame index: the first cycle plays once, the second repeats.
// Its operations are the GUI thread's; renderFrames has worker threads draw
// frame images while it waits for them.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

class QImage;
class QPainter;
class QSvgRenderer;
class clsAnimationData;
class clsAnimationFrame;
class clsAnimationRender;

class clsAnimator : public QObject
{
    Q_OBJECT
public:
    clsAnimator(QObject *parent, float framesPerSecond, float durationSeconds, QString basePath, QSize frameSize);
    ~clsAnimator() override;

    // Renders every frame (earlier frames are released first); the number
    // rendered successfully, or -1 when the animator is not valid. data and
    // render stay their creator's.
    int renderFrames(clsAnimationData *data, clsAnimationRender *render);
    // Draws the frame for index with its top-left corner at (x, y).
    bool drawFrame(QPainter &painter, int index, int x, int y);
    // The frame used for index: the second cycle repeats after the first.
    int dataIndex(int index) const;
    // Releases the frames and takes a new base image; whether the animator
    // is valid now.
    bool setBase(QString path);
    void setBaseRenderRect(QRect rect);
    bool saveFrame(int index, QString path, const char *format, int quality);
    // Releases (deferred) every frame and the base renderer.
    void releaseFrames();

    bool isValid() const { return m_valid; }
    int frameCount() const { return m_frameCount; }
    int framesPerCycle() const { return m_framesPerCycle; }
    QSize frameSize() const { return m_frameSize; }
    QRect baseRenderRect() const { return m_baseRenderRect; }
    const QList<clsAnimationFrame *> &frames() const { return m_frames; }

private:
    void createBaseRenderer();
    // Draws the frames (for the frame indexes beside them) over the base, on
    // this thread and short-lived workers; returns once all are drawn.
    void drawFrames(const QList<clsAnimationFrame *> &frames, const QList<int> &indexes, const QImage &base,
                    clsAnimationData *data, clsAnimationRender *render);
    // What every frame of this animation shares (base image, frame size,
    // base rectangle, painter), the start of each frame's key; empty when
    // the painter does not tell what it draws with.
    QByteArray sharedFramesKey(const clsAnimationRender *render) const;

    float m_durationSeconds = 0.0f;
    float m_framesPerSecond = 0.0f;
    int m_cycles = 2;
    int m_framesPerCycle = 0;
    int m_frameCount = 0;
    QSize m_frameSize;
    QRect m_baseRenderRect;
    QString m_basePath;
    QSvgRenderer *m_baseRenderer = nullptr;
    bool m_valid = false;
    QList<clsAnimationFrame *> m_frames;
};
