#pragma once

#include <QList>
#include <QMutex>
#include <QObject>

#include <memory>
#include <mutex>

#include "util/clsUPixmap.h"

// Hand-over of captured question images from the GUI thread to the question
// workers: a first-in, first-out list under one lock. Never blocks a reader;
// an empty queue yields a null picture at once.
//
// The queue lives and dies on the GUI thread (with its toolbar); a worker
// may outlive it on its own thread, so a worker reaches it only through its
// gate, which the destructor closes after any use under way has ended.
class clsScreenShotQueue : public QObject
{
    Q_OBJECT

public:
    clsScreenShotQueue();
    ~clsScreenShotQueue() override;

    bool enQueue(clsUPixmap pixmap);
    clsUPixmap deQueue();
    void clearQueue();

    // What another thread holds to reach the queue only while it lives.
    class Gate
    {
    public:
        // Any thread: the first picture, or a null one once the queue has gone.
        clsUPixmap deQueue();
        // Any thread: pictures waiting, 0 once the queue has gone.
        int count();

    private:
        friend class clsScreenShotQueue;
        std::mutex m_lock;
        clsScreenShotQueue *m_queue = nullptr;
    };
    // GUI thread, while the queue lives.
    std::shared_ptr<Gate> gate() const { return m_gate; }

    // Readers may look at m_queue.size() as a hint; changes only under m_mutex.
    QMutex m_mutex;
    QList<clsUPixmap> m_queue;

private:
    const std::shared_ptr<Gate> m_gate = std::make_shared<Gate>();
};
