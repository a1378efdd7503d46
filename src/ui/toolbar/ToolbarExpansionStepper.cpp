/*
 * Computes the successive widths of a toolbar's expansion or collapse. A start call sets
 * direction, target and first step; each advance() then takes the current width and answers the
 * next one, until Last ends the run.
 */
#include "ui/toolbar/ToolbarExpansionStepper.h"

#include <limits>

namespace {

// The step and the squared factor grow very fast; a window that cannot take
// the width it is given would otherwise drive them past int.
constexpr double ToolbarExpansionStepperMaxStep = std::numeric_limits<int>::max() / 4;

int ToolbarExpansionStepperAccelerated(int step, double factor)
{
    // Bounded while still a double, since converting a value outside int's range is undefined. The
    // sign survives, so a negative step stays negative.
    const double next = qBound(-ToolbarExpansionStepperMaxStep, double(step) * factor, ToolbarExpansionStepperMaxStep);
    return int(next); // truncates toward zero
}

} // namespace

ToolbarExpansionStepper::ToolbarExpansionStepper() = default;

ToolbarExpansionStepper::ToolbarExpansionStepper(const Config &config)
    : m_config(config)
{
}

void ToolbarExpansionStepper::startExpansion(int targetWidth)
{
    start(Direction::Expanding, targetWidth, m_config.expansionStepPx, m_config.expansionStepFactor);
}

void ToolbarExpansionStepper::startCollapse()
{
    start(Direction::Collapsing, m_config.collapsedWidthPx, m_config.collapseStepPx, m_config.collapseStepFactor);
}

void ToolbarExpansionStepper::start(Direction direction, int targetWidth, int step, double factor)
{
    m_direction = direction;
    m_targetWidth = targetWidth;
    m_step = step;
    m_stepFactor = factor;
    m_frame = 0;
    m_givenWidth = 0;
}

bool ToolbarExpansionStepper::hasReachedTarget(int width) const
{
    switch (m_direction) {
    case Direction::Expanding:
        return width >= m_targetWidth;
    case Direction::Collapsing:
        return width <= m_targetWidth;
    case Direction::None:
        break;
    }
    return false;
}

ToolbarExpansionStepper::Step ToolbarExpansionStepper::advance(int width)
{
    if (m_direction == Direction::None)
        return {Step::Idle, width};
    if (hasReachedTarget(width))
        return {Step::AtTarget, width};
    // Added in 64 bits, because width plus a large step could overflow int.
    const qint64 next = qint64(width) + m_step;
    // The last step is cut to the target: expanding from 390 by 20 towards 400 gives 410, so 400
    // is answered.
    const bool passes = m_direction == Direction::Expanding ? next >= m_targetWidth : next <= m_targetWidth;
    if (passes) {
        m_direction = Direction::None;
        m_givenWidth = 0;
        return {Step::Last, m_targetWidth};
    }
    // Takes effect on the next call. A step of 10 with factor 1.5 moves by 10, 15, then 33, as the
    // factor becomes 2.25.
    m_step = ToolbarExpansionStepperAccelerated(m_step, m_stepFactor);
    m_stepFactor *= m_stepFactor;
    m_givenWidth = int(next);
    return {Step::Grow, int(next)};
}

int ToolbarExpansionStepper::tickIntervalMs() const
{
    // Integer division drops the remainder: a basis of 1000 at 60 frames gives 16.
    return m_config.framesPerSecond > 0 ? m_config.frameBasisMs / m_config.framesPerSecond : 0;
}

void ToolbarExpansionStepper::advanceFrame()
{
    // A frame rate of 0 would divide by zero; the count then stays at 0.
    m_frame = m_config.framesPerSecond > 0 ? (m_frame + 1) % m_config.framesPerSecond : 0;
}
