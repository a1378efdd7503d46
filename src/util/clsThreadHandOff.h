#pragma once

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

private:
    std::atomic<unsigned> m_sequence{0};
};
