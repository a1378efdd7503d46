#include "ui/toolbar/clsMouseTracker.h"

#include "util/postGatedCall.h"

#include <QCursor>

clsMouseTracker::clsMouseTracker()
    : QThread(nullptr)
{
}

clsMouseTracker::~clsMouseTracker()
{
    m_runEnd.joinAndTake(this);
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
        // The pointer is read where the screens live: this object's own
        // (GUI) thread. A tick posted after the tracker went is dropped.
        postGatedCall(this, [this] {
            if (!m_positionWanted || m_positionWanted())
                emit emitCursorUpdate(QCursor::pos());
        });
        QThread::msleep(static_cast<unsigned long>(m_pollIntervalMs.load()));
    }
    m_runEnd.publishWhenFinished(this);
}
