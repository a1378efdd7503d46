/*
 * Holds the type and id of a base; the operations themselves are left to subclasses.
 */
#include "implementations/QuorixInterface.h"

QuorixInterface::QuorixInterface(QObject *parent)
    : QObject(parent)
{
}

int QuorixInterface::getType() const
{
    return m_baseType;
}

int QuorixInterface::getId() const
{
    return m_baseId;
}

void QuorixInterface::setId(const int &id)
{
    m_baseId = id;
}
