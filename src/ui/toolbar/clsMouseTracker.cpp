#include "ui/toolbar/clsMouseTracker.h"

#include <QCursor>

clsMouseTracker::clsMouseTracker()
    : QThread(nullptr)
{
}

clsMouseTracker::~clsMouseTracker()
{
    // A tracker whose thread is still emitting finished() (isRunning() is
    // already false then) goes only once it has ended.
    wait();
    m_runEnd.take();
}

void clsMouseTracker::stopAndDeleteLater()
{
    requestInterruption();
    // Connected before the check, so a thread that ends in between is still
    // caught; a second deleteLater is harmless.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    if (!isRunning())
        deleteLater();
}

void clsMouseTracker::run()
{
    while (!isInterruptionRequested()) {
        emit emitCursorUpdate(QCursor::pos());
        QThread::msleep(static_cast<unsigned long>(m_pollIntervalMs.load()));
    }
    // Emitting finished() still reads this object on this thread, for the
    // queued connections made before; connected last, this follows them.
    connect(this, &QThread::finished, this, [this] { m_runEnd.publish(); }, Qt::DirectConnection);
}
