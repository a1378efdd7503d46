#include "ui/animation/clsAnimationData.h"

clsAnimationData::~clsAnimationData() = default;
