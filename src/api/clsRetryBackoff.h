#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// Asks again for what a failed request should have brought: the first retry
// after the first delay, each later one after twice the delay before, never
// longer than the longest, until a success resets it. Lives on its owner's
// thread; the retry runs there from the event loop.
class clsRetryBackoff
{
public:
    clsRetryBackoff(QObject *owner, int firstDelayMs, int longestDelayMs);

    // Runs attempt after the current delay, replacing a retry still pending,
    // and doubles the delay for the next failure.
    void retryLater(std::function<void()> attempt);
    // The request succeeded: nothing is pending, the next failure waits the
    // first delay again.
    void reset();
    bool isPending() const { return m_timer.isActive(); }
    int nextDelayMs() const { return m_nextDelayMs; }

    // Tests shorten the delays.
    void setDelays(int firstDelayMs, int longestDelayMs);

private:
    QTimer m_timer;
    std::function<void()> m_attempt;
    int m_firstDelayMs;
    int m_longestDelayMs;
    int m_nextDelayMs;
};
