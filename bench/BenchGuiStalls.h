#pragma once

// What the GUI benchmarks share: the GUI thread's events run for a while, and
// every gap between ticks of a 1 ms timer on the GUI thread, from which the
// longest and the 99th-percentile stall (less the timer's 1 ms).

#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <vector>

namespace benchgui {

using Clock = std::chrono::steady_clock;

inline double msOf(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

inline void runEvents(int durationMs)
{
    QEventLoop loop;
    QTimer::singleShot(durationMs, &loop, &QEventLoop::quit);
    loop.exec();
}

class GapProbe
{
public:
    GapProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const auto now = Clock::now();
            m_gaps.push_back(msOf(now - m_last) - 1.0);
            m_last = now;
        });
    }
    void start()
    {
        m_gaps.clear();
        m_last = Clock::now();
        m_timer.start();
    }
    void stop()
    {
        m_timer.stop();
        m_gaps.push_back(msOf(Clock::now() - m_last) - 1.0);
        std::sort(m_gaps.begin(), m_gaps.end());
    }
    double max() const { return m_gaps.empty() ? 0.0 : std::max(0.0, m_gaps.back()); }
    double p99() const
    {
        return m_gaps.empty() ? 0.0 : std::max(0.0, m_gaps[std::min(m_gaps.size() - 1, m_gaps.size() * 99 / 100)]);
    }

private:
    QTimer m_timer;
    Clock::time_point m_last;
    std::vector<double> m_gaps;
};

} // namespace benchgui
