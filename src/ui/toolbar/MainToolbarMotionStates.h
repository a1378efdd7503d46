#pragma once

#include "ui/toolbar/MainToolbarMotion.h"

// The strip's height and the animation states the motion files share.

namespace {

constexpr int kMotionToolbarHeight = 60;

// Animation states besides expanding (1) and collapsing (2).
constexpr int kMotionPulseCollapsed = 10;
constexpr int kMotionPulsePoll = 11;
constexpr int kMotionPulseAttendance = 12;
constexpr int kMotionPulseQuiz = 13;

} // namespace
