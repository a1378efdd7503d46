#pragma once
// How the test cloud's waiting calls keep the application thread's events
// flowing while they wait.

#include <QCoreApplication>
#include <QThread>

#include <chrono>

namespace testcloud {

// Longest wait between two rounds of event processing.
inline constexpr std::chrono::milliseconds PUMP_SLICE{5};

// A wait on the application thread must process its events, or the client
// under test never gets to send what is waited for.
inline bool waitPumpsEvents()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace testcloud
