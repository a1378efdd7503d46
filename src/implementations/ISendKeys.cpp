/*
 * Default slots that write their own name to the debug log, which shows that a key was requested
 * even where no subclass posts one.
 */
#include "implementations/ISendKeys.h"

#include "util/qxlog.h"

ISendKeys::ISendKeys(QObject *parent)
    : QObject(parent)
{
}

void ISendKeys::sendLeft()
{
    qCDebug(qxCategory) << "sendLeft";
}

void ISendKeys::sendRight()
{
    qCDebug(qxCategory) << "sendRight";
}

void ISendKeys::sendPageUp()
{
    qCDebug(qxCategory) << "sendPageUp";
}

void ISendKeys::sendPageDown()
{
    qCDebug(qxCategory) << "sendPageDown";
}
