/*
 * Moves pictures in at the tail and out at the head of one list under m_mutex; the gate adds a
 * second lock around its pointer back to the queue. Gate calls take m_lock first and m_mutex
 * second, an order any new method must keep.
 */
#include "util/clsScreenShotQueue.h"

#include <QMutexLocker>

#include <utility>

clsScreenShotQueue::clsScreenShotQueue()
    : QObject(nullptr)
{
    m_gate->m_queue = this;
}

clsScreenShotQueue::~clsScreenShotQueue()
{
    std::lock_guard<std::mutex> closing(m_gate->m_lock);
    m_gate->m_queue = nullptr;
}

bool clsScreenShotQueue::enQueue(clsUPixmap pixmap)
{
    QMutexLocker locker(&m_mutex);
    m_queue.append(std::move(pixmap));
    return true;
}

clsUPixmap clsScreenShotQueue::deQueue()
{
    QMutexLocker locker(&m_mutex);
    // takeFirst needs a non-empty list, so the check and the removal share one lock.
    if (m_queue.isEmpty())
        return clsUPixmap();
    return m_queue.takeFirst();
}

void clsScreenShotQueue::clearQueue()
{
    QMutexLocker locker(&m_mutex);
    m_queue.clear();
}

clsUPixmap clsScreenShotQueue::Gate::deQueue()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_queue ? m_queue->deQueue() : clsUPixmap();
}

int clsScreenShotQueue::Gate::count()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_queue)
        return 0;
    QMutexLocker locker(&m_queue->m_mutex);
    return static_cast<int>(m_queue->m_queue.size());
}
