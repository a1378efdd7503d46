#pragma once

#include <QtGlobal>
#include <qnamespace.h>

#include <functional>

class QObject;

// When to re-open the class session's web socket after it closed with
// errors: the delays grow along the Fibonacci sequence (1, 2, 3, 5, 8 ... ms)
// and stop growing at the first value above GROWTH_LIMIT_MS (10946 ms). The
// sequence is reset only when a toolbar is built, so it keeps its position
// across successful re-opens and later classes.
//
// Both toolbars keep one each. Not locked: the toolbar calls it with its
// session start/stop mutex held, the mutex that also guards the counts.
class ToolbarReopenBackoff
{
public:
    // The delay grows while it is at most this.
    static constexpr int GROWTH_LIMIT_MS = 9999;
    // From this delay on a coarse timer is precise enough.
    static constexpr int COARSE_TIMER_FROM_MS = 2000;

    // What a session stop asked for.
    struct Reopen
    {
        bool scheduled = false; // false: no errors counted, an intended closure
        int delayMs = 0;
        int attempt = 0;
        int errorCount = 0;
    };

    ToolbarReopenBackoff();

    // The sequence's next delay in milliseconds.
    int advance();
    // Back to the start: the next advance() returns 1.
    void reset();
    int currentDelayMs() const { return m_current; }
    int previousDelayMs() const { return m_previous; }

    static Qt::TimerType timerTypeFor(int delayMs);

    // A socket error of the class session.
    void noteSocketError() { ++m_socketErrorCount; }
    // The class ended: its socket's errors ask for no re-open.
    void clearSocketErrors() { m_socketErrorCount = 0; }
    int socketErrorCount() const { return m_socketErrorCount; }
    int reopenAttemptCount() const { return m_reopenAttemptCount; }

    // The session stopped: with errors counted, schedules reopen once after
    // the next delay (on context's thread; dropped if context goes first).
    Reopen sessionStopped(QObject *context, std::function<void()> reopen);
    // The session started: true when errors had been counted (they are now
    // cleared and the network state should be declared normal).
    bool sessionStarted();

private:
    int m_previous = 0;
    int m_current = 1;
    int m_socketErrorCount = 0;
    int m_reopenAttemptCount = 0;
};
