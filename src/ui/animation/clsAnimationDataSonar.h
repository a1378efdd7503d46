#pragma once
// Two or more rings growing out of the centre and fading, one after the
// other: radius and opacity of every ring for every frame of two cycles.

#include "ui/animation/clsAnimationData.h"

#include <QByteArray>
#include <QList>

class clsAnimationDataSonar : public clsAnimationData
{
    Q_OBJECT
public:
    // One ring per start offset (seconds); the first ring always starts at 0.
    clsAnimationDataSonar(float minRadius, float maxRadius, QList<float> dataStartOffsets);
    ~clsAnimationDataSonar() override;

    bool preCalculate(int framesPerCycle, float durationSeconds) override;
    int framesPerCycle() const override { return m_framesPerCycle; }
    // Every ring's opacity and radius (in two cycles, the frames of the
    // first cycle's second part come again; so do other animations' frames).
    QByteArray frameKey(int frame) const override;

    // The stored value and true for a frame and ring within the tables;
    // false (with a warning) otherwise.
    bool getFrameData(int frame, int ring, float &radius) const;
    bool getFrameAlpha(int frame, int ring, quint8 &alpha) const;

    // Number of rings.
    int channelCount() const { return static_cast<int>(m_dataStartOffsets.size()); }

private:
    // Both tables have the same shape; table names the one read in the warning.
    bool checkIndexes(int frame, int ring, const char *table) const;

    float m_minRadius = 0.0f;
    float m_maxRadius = 0.0f;
    float m_radiusRange = 0.0f;
    QList<QList<float>> m_radii;
    QList<QByteArray> m_alphas;
    QList<float> m_dataStartOffsets;
    int m_framesPerCycle = 0;
    int m_frameCount = 0;
};
