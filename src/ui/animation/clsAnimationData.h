#pragma once
// Per-frame values of a frame animation, calculated once before the frames
// are rendered.

#include <QByteArray>
#include <QObject>

class clsAnimationData : public QObject
{
    Q_OBJECT
public:
    ~clsAnimationData() override;

public slots:
    // Fills the tables for framesPerCycle frames per cycle over a cycle of
    // durationSeconds; two cycles are kept.
    virtual bool preCalculate(int framesPerCycle, float durationSeconds) = 0;
    // Frames per cycle given to the last preCalculate; 0 before.
    virtual int framesPerCycle() const = 0;

public:
    // The values of a frame as bytes: frames with the same key are drawn
    // alike by a painter, so one image serves them all. Empty (the default)
    // when the kind of data does not tell; such frames are drawn each.
    virtual QByteArray frameKey(int frame) const;
};
