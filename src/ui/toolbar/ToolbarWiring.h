#pragma once
// Connections a toolbar makes and takes away again as one list: the same
// call connects or disconnects a pair, and a pair with a missing end (a
// window not built yet) is skipped, so one list serves both directions.

#include <QObject>

class ToolbarWiring
{
public:
    template <class Sender, class Signal, class Receiver, class Slot>
    static void link(bool connecting, Sender *sender, Signal signal, Receiver *receiver, Slot slot,
                     Qt::ConnectionType type = Qt::AutoConnection)
    {
        if (!sender || !receiver)
            return;
        if (connecting)
            QObject::connect(sender, signal, receiver, slot, type);
        else
            QObject::disconnect(sender, signal, receiver, slot);
    }

    // The same with SIGNAL() and SLOT() texts, for a slot reached with its
    // defaulted arguments or a signature the member pointers cannot name.
    static void linkByName(bool connecting, QObject *sender, const char *signal, QObject *receiver, const char *slot);

    ToolbarWiring() = delete;
};
