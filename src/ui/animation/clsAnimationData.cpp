/*
 * Default behaviour for kinds of data that give no frame key.
 */
#include "ui/animation/clsAnimationData.h"

clsAnimationData::~clsAnimationData() = default;

QByteArray clsAnimationData::frameKey(int) const
{
    return QByteArray();
}
