#pragma once
// Per-frame values of a frame animation, calculated once before the frames
// are rendered.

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
    // Whether frames a and b hold the same values, so that a painter draws
    // them alike and one image serves both; false unless the kind of data
    // tells.
    virtual bool sameFrame(int a, int b) const;
};
