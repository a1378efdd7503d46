/*
 * Holds only the class's destructor, defaulted here outside the class body.
 */
#include "ui/clsAnimationData.h"

clsAnimationData::~clsAnimationData() = default;
