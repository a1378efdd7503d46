#pragma once
// The width animation of a floating toolbar that expands from its round main
// button into a bar and collapses back, shared by the class and the event
// toolbar. On each tick of the toolbar's animation timer the width moves by
// a step that accelerates: after each step the step is multiplied by the
// factor (truncated toward zero) and the factor is squared. The step that
// would reach or pass the target ends the animation exactly at the target.
//
// The stepper only computes widths; the toolbar resizes itself, runs its
// lower-window and display-mode bookkeeping and keeps its animation state
// (expanding, collapsing, the pulse states). It also counts the timer's
// frames so the toolbar can act once a second. Each toolbar passes its own
// Config. GUI thread only.

#include <QtGlobal>

class ToolbarExpansionStepper
{
public:
    struct Config
    {
        int expansionStepPx = 50;
        double expansionStepFactor = 1.01;
        int collapseStepPx = -60; // negative: the width shrinks
        double collapseStepFactor = 1.012;
        int collapsedWidthPx = 60;
        // The tick interval is frameBasisMs / framesPerSecond (40 ms).
        int frameBasisMs = 1000;
        int framesPerSecond = 25;
    };

    enum class Direction { None, Expanding, Collapsing };

    struct Step
    {
        enum Kind {
            Idle,     // no animation was started
            AtTarget, // the width had already reached the target; nothing changes
            Grow,     // resize to width; the animation goes on
            Last,     // resize to width (the target); the animation has ended
        };
        Kind kind = Idle;
        int width = 0;
    };

    ToolbarExpansionStepper();
    explicit ToolbarExpansionStepper(const Config &config);

    const Config &config() const { return m_config; }

    // Start growing towards targetWidth, or shrinking to the collapsed width,
    // from whatever width the window has; either replaces a running
    // animation. Both restart the frame count.
    void startExpansion(int targetWidth);
    void startCollapse();
    // Forget the running animation (the toolbar finished it another way).
    void stop()
    {
        m_direction = Direction::None;
        m_givenWidth = 0;
    }

    // Whether width has reached the target in the running direction; false
    // when nothing runs.
    bool hasReachedTarget(int width) const;
    // One tick from the window's current width.
    Step advance(int width);
    // The width the next tick steps from: the one the last tick gave, or
    // `reported` (the window's) before the first. Between two ticks the window
    // system can report the size of an earlier request, even the full width a
    // mode change asked for just before the first step.
    int widthToStepFrom(int reported) const { return m_givenWidth > 0 ? m_givenWidth : reported; }

    Direction direction() const { return m_direction; }
    int targetWidth() const { return m_targetWidth; }
    int step() const { return m_step; }
    double stepFactor() const { return m_stepFactor; }

    // The animation timer's interval; 0 when no frame rate is set.
    int tickIntervalMs() const;
    // Frames count 0 .. framesPerSecond - 1, so frame 0 comes once a second.
    int frame() const { return m_frame; }
    bool isFirstFrameOfSecond() const { return m_frame == 0; }
    void advanceFrame();

private:
    void start(Direction direction, int targetWidth, int step, double factor);

    Config m_config;
    Direction m_direction = Direction::None;
    int m_targetWidth = 0;
    int m_step = 0;
    double m_stepFactor = 1.0;
    int m_frame = 0;
    int m_givenWidth = 0; // 0 until a tick of the running animation gave one
};
