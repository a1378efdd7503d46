#pragma once

#include <QThread>

#include <atomic>

// Orders one thread's writes before another thread's reads across a Qt
// queued call or a QThread::wait. Qt gives that order, but Debian's Qt is not
// built with the thread sanitizer, so the sanitizer cannot see it; a release
// before the hand-over and an acquire after it show it. Costs one atomic.
class clsThreadHandOff
{
public:
    void publish() { m_sequence.fetch_add(1, std::memory_order_release); }
    void take() const { (void)m_sequence.load(std::memory_order_acquire); }

    // The end of a QThread's run, for its destructor. Called last in run():
    // emitting finished() still reads the thread object on its own thread,
    // and a connection made last is served after those reads.
    void publishWhenFinished(QThread *thread)
    {
        QObject::connect(thread, &QThread::finished, thread, [this] { publish(); }, Qt::DirectConnection);
    }
    // From the destructor: waits also for a thread still emitting finished()
    // (isRunning() is already false then), and takes its end.
    void joinAndTake(QThread *thread)
    {
        thread->wait();
        take();
    }

private:
    std::atomic<unsigned> m_sequence{0};
};
