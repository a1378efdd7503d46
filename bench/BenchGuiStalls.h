#pragma once

// What the GUI benchmarks share: the GUI thread's events run for a while, and
// every gap between ticks of a 1 ms timer on the GUI thread, from which the
// longest and the 99th-percentile stall (less the timer's 1 ms); the
// counters of a run and its registration as one real-time iteration.

#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <utility>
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

struct Stalls
{
    double max = 0;
    double p99 = 0;
};

// The GUI thread's stalls while work runs on it.
template <typename Work>
Stalls stallsDuring(Work &&work)
{
    GapProbe probe;
    probe.start();
    work();
    probe.stop();
    return Stalls{probe.max(), probe.p99()};
}

inline void setCounters(benchmark::State &state, std::initializer_list<std::pair<const char *, double>> counters)
{
    for (const auto &[name, value] : counters)
        state.counters[name] = value;
}

// One iteration per case, timed by the wall clock and shown in seconds: a
// case runs the GUI for seconds, and its counters are the figures.
inline void oncePerCase(benchmark::internal::Benchmark *bench)
{
    bench->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
}

} // namespace benchgui
