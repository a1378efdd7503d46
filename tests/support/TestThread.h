#pragma once
// A test's own QThread running one function, joined in a way the thread
// sanitizer sees. QThread::wait synchronises inside Qt Core, which is not
// built for the sanitizer, so without a hand-over of our own what the
// function wrote looks unordered with what the joining thread reads next.
// The thread stays a QThread: tests compare QThread::currentThread() with it.
// TestLoopThread is the same for a thread that runs its event loop, for
// objects moved to it.

#include <QThread>

#include <atomic>
#include <climits>
#include <functional>
#include <memory>
#include <utility>

class TestThread
{
public:
    explicit TestThread(std::function<void()> body)
        : m_thread(QThread::create([this, body = std::move(body)] {
            body();
            m_done.store(true, std::memory_order_release);
        }))
    {
    }
    ~TestThread() { join(); }
    TestThread(const TestThread &) = delete;
    TestThread &operator=(const TestThread &) = delete;

    void start() { m_thread->start(); }
    // True once the function returned and the thread ended; false when the
    // time ran out first.
    bool join(unsigned long timeoutMs = ULONG_MAX)
    {
        return m_thread->wait(timeoutMs) && m_done.load(std::memory_order_acquire);
    }
    QThread *thread() const { return m_thread.get(); }

private:
    std::atomic<bool> m_done{false};
    std::unique_ptr<QThread> m_thread;
};

class TestLoopThread : public QThread
{
public:
    ~TestLoopThread() override { join(); }

    // Ends the event loop; true once the thread ended (or never ran), false
    // when the time ran out first.
    bool join(unsigned long timeoutMs = ULONG_MAX)
    {
        if (!isRunning() && !isFinished())
            return true;
        quit();
        return wait(timeoutMs) && m_done.load(std::memory_order_acquire);
    }

protected:
    void run() override
    {
        m_done.store(false, std::memory_order_relaxed);
        QThread::run();
        m_done.store(true, std::memory_order_release);
    }

private:
    std::atomic<bool> m_done{false};
};
