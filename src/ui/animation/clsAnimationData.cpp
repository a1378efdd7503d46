#include "ui/animation/clsAnimationData.h"

clsAnimationData::~clsAnimationData() = default;

bool clsAnimationData::sameFrame(int, int) const
{
    return false;
}
