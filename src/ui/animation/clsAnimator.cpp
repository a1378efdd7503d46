#include "ui/animation/clsAnimator.h"

#include "ui/animation/clsAnimationData.h"
#include "ui/animation/clsAnimationFrame.h"
#include "ui/animation/clsAnimationRender.h"

#include <QByteArray>
#include <QDebug>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <thread>
#include <vector>

namespace {
// Render failures beyond this many are counted without a line each.
constexpr int kAnimatorFailureReportLimit = 11;
// Threads that draw an animation's frames together, and the fewest frames
// worth a thread of their own.
constexpr int kAnimatorDrawingThreads = 4;
constexpr int kAnimatorFramesPerShare = 8;

// Rendered frames by the key of what they show. The toolbars' animations
// repeat frames, within an animation and from one toolbar to the other; an
// image is kept here only while a frame holds it too.
using FrameImages = QHash<QByteArray, QImage>;

FrameImages &sharedFrameImages()
{
    static FrameImages images;
    return images;
}

void dropUnheldImages(FrameImages &images)
{
    for (auto it = images.begin(); it != images.end();)
        it = it->isDetached() ? images.erase(it) : std::next(it);
}
} // namespace

clsAnimator::clsAnimator(QObject *parent, float framesPerSecond, float durationSeconds, QString basePath,
                         QSize frameSize)
    : QObject(parent)
    , m_durationSeconds(durationSeconds)
    , m_framesPerSecond(framesPerSecond)
    , m_cycles(2)
    , m_frameSize(frameSize)
    , m_baseRenderRect(QPoint(0, 0), frameSize)
    , m_basePath(std::move(basePath))
{
    createBaseRenderer();
    if (m_durationSeconds > 0.0f && m_framesPerSecond > 0.0f)
        m_framesPerCycle = static_cast<int>(std::trunc(m_durationSeconds * m_framesPerSecond));
    m_frameCount = m_framesPerCycle * m_cycles;
    m_valid = m_framesPerSecond > 0.0f && m_durationSeconds > 0.0f && m_framesPerCycle > 0 && !m_basePath.isEmpty()
              && m_baseRenderer->isValid();
}

clsAnimator::~clsAnimator()
{
    releaseFrames();
}

void clsAnimator::createBaseRenderer()
{
    m_baseRenderer = m_basePath.isEmpty() ? new QSvgRenderer() : new QSvgRenderer(m_basePath);
}

int clsAnimator::renderFrames(clsAnimationData *data, clsAnimationRender *render)
{
    if (!m_valid) {
        qWarning().noquote() << "Cannot render: data invalid";
        return -1;
    }
    releaseFrames();
    createBaseRenderer();

    qDebug().noquote() << "Precalculate" << m_frameCount << "over duration" << m_durationSeconds;
    if (data)
        data->preCalculate(m_framesPerCycle, m_durationSeconds);

    // Frames that show the same share one image: within this animation and,
    // over the application's own (resource) images, which do not change,
    // with other animators' frames.
    FrameImages ownImages;
    FrameImages &images = m_basePath.startsWith(QLatin1Char(':')) ? sharedFrameImages() : ownImages;
    dropUnheldImages(images);
    const QByteArray animationKey = sharedFramesKey(render);
    // Each frame is taken from a drawn image, from the frame of this animation
    // first showing the same, or drawn.
    QList<clsAnimationFrame *> toDraw;
    QList<int> drawnIndexes;
    QHash<QByteArray, clsAnimationFrame *> firstShowing;
    QList<QPair<clsAnimationFrame *, clsAnimationFrame *>> twins; // frame, frame it copies
    QList<QByteArray> keys;
    for (int j = 0; j < m_frameCount; ++j) {
        auto *frame = new clsAnimationFrame(this, m_frameSize);
        m_frames.append(frame);
        const QByteArray frameKey = animationKey.isEmpty() || !data ? QByteArray() : data->frameKey(j);
        const QByteArray key = frameKey.isEmpty() ? QByteArray() : animationKey + frameKey;
        keys.append(key);
        const auto drawn = key.isEmpty() ? images.constEnd() : images.constFind(key);
        if (drawn != images.constEnd()) {
            frame->renderAs(*drawn);
        } else if (clsAnimationFrame *first = key.isEmpty() ? nullptr : firstShowing.value(key)) {
            twins.append(qMakePair(frame, first));
        } else {
            if (!key.isEmpty())
                firstShowing.insert(key, frame);
            toDraw.append(frame);
            drawnIndexes.append(j);
        }
    }
    if (!toDraw.isEmpty()) {
        // The base is the same in every frame: it is drawn once.
        const QImage base = clsAnimationRender::baseImage(m_baseRenderer, m_frameSize, m_baseRenderRect);
        drawFrames(toDraw, drawnIndexes, base, data, render);
    }
    for (const auto &twin : std::as_const(twins)) {
        if (twin.second->isRendered())
            twin.first->renderAs(twin.second->image());
    }

    int successes = 0;
    int failures = 0;
    for (int j = 0; j < m_frameCount; ++j) {
        clsAnimationFrame *frame = m_frames.at(j);
        if (frame->isRendered()) {
            ++successes;
            if (!keys.at(j).isEmpty() && !images.contains(keys.at(j)))
                images.insert(keys.at(j), frame->image());
            continue;
        }
        ++failures;
        if (failures <= kAnimatorFailureReportLimit)
            qWarning().noquote() << "Render failed frame #" << j;
        if (failures == kAnimatorFailureReportLimit)
            qWarning().noquote() << "(maximum error report limit reached)";
    }

    if (successes != m_frameCount)
        qWarning().noquote() << "Not all frames rendered:" << m_frameCount << "expected, actual count =" << successes;
    else if (successes != m_frames.size())
        qWarning().noquote() << "Mismatch between successful count" << successes << "and list:" << m_frames.size();
    return successes;
}

void clsAnimator::drawFrames(const QList<clsAnimationFrame *> &frames, const QList<int> &indexes, const QImage &base,
                             clsAnimationData *data, clsAnimationRender *render)
{
    // Worker threads paint images of their own over the base, a share each,
    // while this thread paints its share; the frames take the images once
    // all are joined, and nothing else touches the data or the painter
    // meanwhile.
    const int count = int(frames.size());
    const int shares = std::clamp(std::min(QThread::idealThreadCount(), kAnimatorDrawingThreads), 1,
                                  std::max(1, count / kAnimatorFramesPerShare));
    std::vector<QImage> drawn(static_cast<size_t>(count));
    const QRect baseRect = m_baseRenderRect;
    const auto drawShare = [&](int share) {
        for (int k = share; k < count; k += shares)
            drawn[size_t(k)] = clsAnimationFrame::drawnOver(indexes.at(k), base, data, render, baseRect);
    };
    std::vector<std::thread> workers;
    workers.reserve(size_t(shares - 1));
    for (int share = 1; share < shares; ++share)
        workers.emplace_back(drawShare, share);
    drawShare(0);
    for (std::thread &worker : workers)
        worker.join();
    for (int k = 0; k < count; ++k) {
        if (!drawn[size_t(k)].isNull())
            frames.at(k)->renderAs(drawn[size_t(k)]);
    }
}

QByteArray clsAnimator::sharedFramesKey(const clsAnimationRender *render) const
{
    const QByteArray renderKey = render ? render->renderKey() : QByteArray();
    if (renderKey.isEmpty())
        return renderKey;
    const QRect baseRect = clsAnimationRender::effectiveBaseRect(m_baseRenderRect, QRect(QPoint(0, 0), m_frameSize));
    QByteArray key = m_basePath.toUtf8() + '|';
    for (int value :
         {m_frameSize.width(), m_frameSize.height(), baseRect.x(), baseRect.y(), baseRect.width(), baseRect.height()})
        key += QByteArray::number(value) + ',';
    return key + '|' + renderKey + '|';
}

int clsAnimator::dataIndex(int index) const
{
    if (index < m_framesPerCycle || m_framesPerCycle <= 0)
        return index;
    return m_framesPerCycle + index % m_framesPerCycle;
}

bool clsAnimator::drawFrame(QPainter &painter, int index, int x, int y)
{
    if (!m_valid) {
        qWarning().noquote() << "Cannot draw frame: data invalid";
        return false;
    }
    if (index < 0) {
        qWarning().noquote() << "Invalid frame index" << index << "(total frames:" << m_frameCount << ")";
        return false;
    }
    const int mapped = dataIndex(index);
    if (mapped < m_frames.size())
        return m_frames[mapped]->paint(painter, x, y);
    qWarning().noquote() << m_frames.size() << "/" << m_frameCount << " frames rendered; cannot render" << mapped;
    return false;
}

bool clsAnimator::setBase(QString path)
{
    releaseFrames();
    m_basePath = std::move(path);
    createBaseRenderer();
    m_valid = m_frameCount > 0 && !m_basePath.isEmpty() && m_baseRenderer->isValid();
    return m_valid;
}

void clsAnimator::setBaseRenderRect(QRect rect)
{
    qDebug().noquote() << "Using base render rect:" << rect;
    m_baseRenderRect = rect;
}

bool clsAnimator::saveFrame(int index, QString path, const char *format, int quality)
{
    if (!m_valid) {
        qWarning().noquote() << "Invalid animator instance";
        return false;
    }
    const int mapped = index < 0 ? -1 : dataIndex(index);
    if (mapped < 0 || mapped >= m_frames.size()) {
        qWarning().noquote() << "Invalid index:" << index;
        return false;
    }
    return m_frames[mapped]->save(path, format, quality);
}

void clsAnimator::releaseFrames()
{
    // A paint may still be drawing a frame: each goes when the event loop
    // next runs, also when the animator itself is going now.
    for (clsAnimationFrame *frame : std::as_const(m_frames)) {
        frame->setParent(nullptr);
        frame->deleteLater();
    }
    m_frames.clear();
    if (m_baseRenderer) {
        m_baseRenderer->deleteLater();
        m_baseRenderer = nullptr;
    }
}
