#include "ui/animation/clsAnimationRender.h"

clsAnimationRender::~clsAnimationRender() = default;
