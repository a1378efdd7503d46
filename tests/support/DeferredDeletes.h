#pragma once
// Objects handed to deleteLater() are released by the event loop, which unit
// tests do not run. A released object may hand its own parts to deleteLater()
// in turn (a store its areas), hence two rounds.

#include <QCoreApplication>
#include <QEvent>

inline void flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
