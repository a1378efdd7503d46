#pragma once
// Waiting in a test for what must happen.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <functional>

// Bounds a wait for something that must happen: only a hang reaches it, so it
// is generous for a loaded machine.
inline constexpr int kWaitMs = 20000;

// Runs this thread's events until the condition holds; false when the time
// ran out first. Deferred deletes are left to the caller.
inline bool waitUntil(const std::function<bool()> &condition, int timeoutMs = kWaitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}
