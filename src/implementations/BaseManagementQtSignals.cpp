/*
 * Hands the parent to QObject; a non-null parent owns this object.
 */
#include "implementations/BaseManagementQtSignals.h"

BaseManagementQtSignals::BaseManagementQtSignals(QObject *parent)
    : QObject(parent)
{
}
