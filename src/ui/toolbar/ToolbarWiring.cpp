/*
 * Connects or disconnects one signal and slot given as texts, and does nothing when either object
 * is null.
 */
#include "ui/toolbar/ToolbarWiring.h"

void ToolbarWiring::linkByName(bool connecting, QObject *sender, const char *signal, QObject *receiver,
                               const char *slot)
{
    if (!sender || !receiver)
        return;
    if (connecting)
        QObject::connect(sender, signal, receiver, slot);
    else
        QObject::disconnect(sender, signal, receiver, slot);
}
