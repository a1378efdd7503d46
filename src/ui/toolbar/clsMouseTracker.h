#pragma once

#include "util/clsThreadHandOff.h"

#include <QPoint>
#include <QThread>

#include <atomic>
#include <functional>

// Reports the global mouse-pointer position at a fixed pace, whichever
// application the pointer is over. A thread of its own keeps the pace; the
// position is read and emitted on the thread this object lives on (the GUI
// thread, where it is made), never on the pacing thread.
class clsMouseTracker : public QThread
{
    Q_OBJECT

public:
    static constexpr int POLL_INTERVAL_MS = 500;

    clsMouseTracker();
    ~clsMouseTracker() override;

    // For tests; takes effect from the next pause.
    void setPollInterval(int ms) { m_pollIntervalMs = ms; }
    int pollInterval() const { return m_pollIntervalMs; }

    // Asked on this object's thread before each reading: reading the pointer
    // is a round trip to the display server, made only while the owner has a
    // use for the position. Unset, every tick reads it.
    void setPositionWanted(std::function<bool()> wanted) { m_positionWanted = std::move(wanted); }

    // The owner's stop: asks the loop to end and deletes the tracker once
    // its thread has finished (at once when it is not running).
    void stopAndDeleteLater();

signals:
    void emitCursorUpdate(QPoint pVarCursorPosition);

protected:
    void run() override;

private:
    std::atomic<int> m_pollIntervalMs{POLL_INTERVAL_MS};
    std::function<bool()> m_positionWanted; // this object's thread only
    // The end of run(), taken by the destructor (see clsThreadHandOff).
    clsThreadHandOff m_runEnd;
};
