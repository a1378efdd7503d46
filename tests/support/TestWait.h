#pragma once
// Waiting in a test for what must happen.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

#include <functional>

// Bounds a wait for something that must happen: only a hang reaches it, so it
// is generous for a loaded machine.
inline constexpr int kWaitMs = 20000;
inline constexpr unsigned long kWaitPassSleepMs = 2;

// One pause of a wait that polls another thread's progress: a bare yield
// spins, and on two cores takes its share from the thread it waits for.
inline void pauseBetweenPasses()
{
    QThread::msleep(kWaitPassSleepMs);
}

// Runs this thread's events until the condition holds; false when the time
// ran out first. Deferred deletes are left to the caller. Between passes it
// sleeps a little: on two cores a spinning wait takes its share of the CPU
// from the threads it waits for.
inline bool waitUntil(const std::function<bool()> &condition, int timeoutMs = kWaitMs)
{
    QElapsedTimer timer;
    timer.start();
    for (bool first = true; !condition(); first = false) {
        if (timer.elapsed() > timeoutMs)
            return false;
        if (!first)
            pauseBetweenPasses();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}
