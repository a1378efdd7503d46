#pragma once

#include "util/TsanAnnotations.h"

#include <QThread>

// Orders one thread's writes before another thread's reads across a Qt
// queued call or a QThread::wait. Qt gives that order, but Debian's Qt is not
// built with the thread sanitizer, so the sanitizer cannot see it; a release
// before the hand-over and an acquire after it show it. Empty outside a
// sanitizer build.
class clsThreadHandOff
{
public:
    void publish() { TsanAnnotations::release(this); }
    void take() const { TsanAnnotations::acquire(this); }

    // The end of a QThread's run, for its destructor. Called last in run():
    // emitting finished() still reads the thread object on its own thread,
    // and a connection made last is served after those reads.
    void publishWhenFinished(QThread *thread)
    {
        QObject::connect(
            thread, &QThread::finished, thread, [this] { publish(); }, Qt::DirectConnection);
    }
    // From the destructor: waits also for a thread still emitting finished()
    // (isRunning() is already false then), and takes its end.
    void joinAndTake(QThread *thread)
    {
        thread->wait();
        take();
    }
};
