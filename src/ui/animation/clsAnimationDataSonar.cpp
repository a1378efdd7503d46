/*
 * Turns ring start delays into tables of radius and opacity, one row per ring and one entry per
 * frame. preCalculate must run before the tables are read: until then the frame count is 0 and
 * every frame index is refused. frameKey lets clsAnimator reuse images, while the two getters feed
 * clsAnimationRenderSonar.
 */
#include "ui/animation/clsAnimationDataSonar.h"

#include <QDebug>

#include <cmath>

clsAnimationDataSonar::clsAnimationDataSonar(float minRadius, float maxRadius, QList<float> dataStartOffsets)
    : m_minRadius(minRadius)
    , m_maxRadius(maxRadius)
    , m_radiusRange(maxRadius - minRadius)
    , m_dataStartOffsets(std::move(dataStartOffsets))
{
}

clsAnimationDataSonar::~clsAnimationDataSonar() = default;

bool clsAnimationDataSonar::preCalculate(int framesPerCycle, float durationSeconds)
{
    const int n = framesPerCycle;
    const float d = durationSeconds;
    m_radii.clear();
    m_alphas.clear();
    m_framesPerCycle = n;
    // A delayed ring is absent at the start of the first cycle. With delays of up to one cycle,
    // all rings run throughout the second, which can therefore repeat without a jump.
    m_frameCount = 2 * n;

    // Each ring's delay in frames.
    const int rings = channelCount();
    QList<int> offsets(rings, 0);
    // With 40 frames over 2 s, a delay of 0.5 s becomes 10 frames. Ring 0 keeps 0 whatever its
    // stored offset, and a duration of 0 or less leaves every ring undelayed.
    for (int k = 1; k < rings && d > 0.0f; ++k)
        offsets[k] = static_cast<int>(std::lround(m_dataStartOffsets[k] * static_cast<float>(n) / d));

    for (int k = 0; k < rings; ++k) {
        m_radii.append(QList<float>());
        m_alphas.append(QByteArray());
        m_radii[k].reserve(m_frameCount);
        m_alphas[k].reserve(m_frameCount);
        if (n > 0) {
            // Opacity 0 marks a frame in which the ring is absent; the painter skips it.
            m_radii[k].fill(0.0f, m_frameCount);
            m_alphas[k].fill('\0', m_frameCount);
        }
    }
    if (n <= 0)
        return true;

    for (int i = 0; i < m_frameCount; ++i) {
        const int phase = i % n;
        const float fraction = static_cast<float>(phase) / static_cast<float>(n);
        // Beyond 200 frames per cycle the logarithm turns negative near the
        // end of a cycle; the opacity is kept within a byte.
        const float logAlpha = std::log(200.0f - 200.0f * fraction) / 5.5f;
        const long alphaValue = std::lround(255.0 * static_cast<double>(logAlpha));
        const char alpha = static_cast<char>(static_cast<quint8>(qBound(0L, alphaValue, 255L)));
        // t runs from 1 to just under 8, so the radius starts at the minimum, grows ever more
        // slowly and can end about 4% of the range above the maximum. From 10 to 30 it is about 25
        // at half a cycle.
        const float t = d > 0.0f ? fraction * d * 7.0f / d + 1.0f : fraction * 7.0f + 1.0f;
        const float radius = m_minRadius + 0.5f * std::log(t) * m_radiusRange;
        for (int k = 0; k < rings; ++k) {
            // With a delay of 10 in 80 frames, entries 0 to 9 stay blank and the values for 80 to
            // 89 are dropped.
            const int frame = i + offsets[k];
            if (frame >= 0 && frame < m_frameCount) {
                m_alphas[k][frame] = alpha;
                m_radii[k][frame] = radius;
            }
        }
    }
    return true;
}

QByteArray clsAnimationDataSonar::frameKey(int frame) const
{
    QByteArray key;
    if (frame < 0 || frame >= m_frameCount)
        return key;
    for (int ring = 0; ring < m_radii.size(); ++ring) {
        const float radius = m_radii[ring][frame];
        key.append(m_alphas[ring][frame]);
        // The float's exact bytes go in, so only identical radii give equal keys.
        key.append(reinterpret_cast<const char *>(&radius), sizeof radius);
    }
    return key;
}

bool clsAnimationDataSonar::checkIndexes(int frame, int ring, const char *table) const
{
    if (frame < 0 || frame >= m_frameCount) {
        qWarning().noquote() << QStringLiteral("Out of range frame index(%1):").arg(QLatin1String(table)) << frame;
        return false;
    }
    if (ring < 0 || ring >= channelCount() || ring >= m_radii.size()) {
        qWarning().noquote() << QStringLiteral("Out of range channel index(%1):").arg(QLatin1String(table)) << ring;
        return false;
    }
    return true;
}

bool clsAnimationDataSonar::getFrameData(int frame, int ring, float &radius) const
{
    if (!checkIndexes(frame, ring, "r"))
        return false;
    radius = m_radii[ring][frame];
    return true;
}

bool clsAnimationDataSonar::getFrameAlpha(int frame, int ring, quint8 &alpha) const
{
    if (!checkIndexes(frame, ring, "alpha"))
        return false;
    alpha = static_cast<quint8>(m_alphas[ring][frame]);
    return true;
}
