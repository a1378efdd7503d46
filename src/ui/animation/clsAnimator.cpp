#include "ui/animation/clsAnimator.h"

#include "ui/animation/clsAnimationData.h"
#include "ui/animation/clsAnimationFrame.h"
#include "ui/animation/clsAnimationRender.h"

#include <QDebug>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace {
// Render failures beyond this many are counted without a line each.
constexpr int kAnimatorFailureReportLimit = 11;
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
    m_valid = m_framesPerSecond > 0.0f && m_durationSeconds > 0.0f && m_framesPerCycle > 0 && !m_basePath.isEmpty() &&
              m_baseRenderer->isValid();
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

    // The base is the same in every frame: it is drawn once.
    const QImage base = clsAnimationRender::baseImage(m_baseRenderer, m_frameSize, m_baseRenderRect);
    int successes = 0;
    int failures = 0;
    for (int j = 0; j < m_frameCount; ++j) {
        auto *frame = new clsAnimationFrame(this, m_frameSize);
        const clsAnimationFrame *twin = renderedTwin(data, j);
        m_frames.append(frame);
        if (twin ? frame->renderAs(*twin) : frame->render(j, base, data, render, m_baseRenderRect)) {
            ++successes;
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

const clsAnimationFrame *clsAnimator::renderedTwin(const clsAnimationData *data, int index) const
{
    if (!data)
        return nullptr;
    for (int k = 0; k < index && k < m_frames.size(); ++k) {
        if (m_frames[k]->isRendered() && data->sameFrame(index, k))
            return m_frames[k];
    }
    return nullptr;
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
