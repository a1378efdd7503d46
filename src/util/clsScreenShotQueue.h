#pragma once

#include <QList>
#include <QMutex>
#include <QObject>

#include "util/clsUPixmap.h"

// Hand-over of captured question images from the GUI thread to the question
// workers: a first-in, first-out list under one lock. Never blocks a reader;
// an empty queue yields a null picture at once.
class clsScreenShotQueue : public QObject
{
    Q_OBJECT

public:
    clsScreenShotQueue();

    bool enQueue(clsUPixmap pixmap);
    clsUPixmap deQueue();
    void clearQueue();

    // Readers may look at m_queue.size() as a hint; changes only under m_mutex.
    QMutex m_mutex;
    QList<clsUPixmap> m_queue;
};
