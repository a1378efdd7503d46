/*
 * Holds only the class's destructor, defaulted here outside the class body.
 */
#include "ui/clsAnimationRender.h"

clsAnimationRender::~clsAnimationRender() = default;
