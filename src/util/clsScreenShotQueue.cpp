#include "util/clsScreenShotQueue.h"

#include <QMutexLocker>

#include <utility>

clsScreenShotQueue::clsScreenShotQueue()
    : QObject(nullptr)
{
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
    if (m_queue.isEmpty())
        return clsUPixmap();
    return m_queue.takeFirst();
}

void clsScreenShotQueue::clearQueue()
{
    QMutexLocker locker(&m_mutex);
    m_queue.clear();
}
