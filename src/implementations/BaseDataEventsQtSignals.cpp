/*
 * Hands the parent to QObject; a non-null parent owns this object.
 */
#include "implementations/BaseDataEventsQtSignals.h"

BaseDataEventsQtSignals::BaseDataEventsQtSignals(QObject *parent)
    : QObject(parent)
{
}
