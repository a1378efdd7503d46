/*
 * Passes the parent to QObject; the signal bodies come from moc.
 */
#include "implementations/VoteEventsQtSignals.h"

VoteEventsQtSignals::VoteEventsQtSignals(QObject *parent)
    : QObject(parent)
{
}
