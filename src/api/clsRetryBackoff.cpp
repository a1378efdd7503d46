#include "api/clsRetryBackoff.h"

#include <algorithm>

clsRetryBackoff::clsRetryBackoff(QObject *owner, int firstDelayMs, int longestDelayMs)
    : m_timer(owner)
    , m_firstDelayMs(firstDelayMs)
    , m_longestDelayMs(longestDelayMs)
    , m_nextDelayMs(firstDelayMs)
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, owner, [this] {
        // Taken first: the attempt may fail at once and schedule the next.
        const std::function<void()> attempt = std::move(m_attempt);
        m_attempt = nullptr;
        if (attempt)
            attempt();
    });
}

void clsRetryBackoff::retryLater(std::function<void()> attempt)
{
    m_attempt = std::move(attempt);
    m_timer.start(m_nextDelayMs);
    m_nextDelayMs = std::min(m_longestDelayMs, m_nextDelayMs * 2);
}

void clsRetryBackoff::reset()
{
    m_timer.stop();
    m_attempt = nullptr;
    m_nextDelayMs = m_firstDelayMs;
}

void clsRetryBackoff::setDelays(int firstDelayMs, int longestDelayMs)
{
    m_firstDelayMs = firstDelayMs;
    m_longestDelayMs = longestDelayMs;
    m_nextDelayMs = firstDelayMs;
}
