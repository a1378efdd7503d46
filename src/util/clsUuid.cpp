/*
 * Formats Qt's random UUID without the two enclosing braces, 36 characters instead of 38.
 */
#include "util/clsUuid.h"

#include <QUuid>

QString clsUuid::createUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}
