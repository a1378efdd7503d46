#include "ui/toolbar/ToolbarReopenBackoff.h"

#include "util/qxlog.h"

#include <QTimer>

#include <utility>

ToolbarReopenBackoff::ToolbarReopenBackoff()
{
    reset();
}

int ToolbarReopenBackoff::advance()
{
    if (m_current <= GROWTH_LIMIT_MS) {
        const int next = m_previous + m_current;
        m_previous = m_current;
        m_current = next;
    }
    return m_current;
}

void ToolbarReopenBackoff::reset()
{
    m_previous = 0;
    m_current = 1;
}

Qt::TimerType ToolbarReopenBackoff::timerTypeFor(int delayMs)
{
    return delayMs < COARSE_TIMER_FROM_MS ? Qt::PreciseTimer : Qt::CoarseTimer;
}

ToolbarReopenBackoff::Reopen ToolbarReopenBackoff::sessionStopped(QObject *context, std::function<void()> reopen)
{
    Reopen result;
    result.errorCount = m_socketErrorCount;
    if (m_socketErrorCount < 1) {
        qCDebug(qxCategory).noquote() << "handleSessionStartStop"
                                      << "no errors, assuming intentional closure";
        return result;
    }
    ++m_reopenAttemptCount;
    result.scheduled = true;
    result.attempt = m_reopenAttemptCount;
    result.delayMs = advance();
    qCDebug(qxCategory).noquote() << "attempting re-open of socket in, error count" << m_socketErrorCount << "attempt"
                                  << m_reopenAttemptCount << "delay" << result.delayMs;
    QTimer::singleShot(result.delayMs, timerTypeFor(result.delayMs), context, std::move(reopen));
    return result;
}

bool ToolbarReopenBackoff::sessionStarted()
{
    if (m_socketErrorCount <= 0)
        return false;
    qCCritical(qxCategory).noquote() << "handleSessionStartStop"
                                     << "resolved";
    m_socketErrorCount = 0;
    return true;
}
