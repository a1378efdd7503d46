#pragma once
// The resident memory of this process, read from /proc, for tests that show an
// answer's length does not grow it. Coarse by nature: a bound of tens of
// megabytes, never a timing. The peak counts, not only the memory at the end:
// the kernel's high-water mark is reset when the watch starts.
//
// A watch may carry a safety limit: past it (checked every few milliseconds on
// the thread that made the watch, while its event loop runs) the callback
// stops the source, so a failing case ends with its figure instead of taking
// the machine's memory.

#include <QTimer>
#include <QtGlobal>

#include <functional>

class ProcessMemoryWatch
{
public:
    explicit ProcessMemoryWatch(qint64 safetyLimitBytes = 0, std::function<void()> pastSafetyLimit = {});

    // The highest resident memory since the start, less the memory then.
    qint64 peakGrowthBytes() const;
    qint64 startBytes() const { return m_startBytes; }

    // VmRSS and VmHWM of this process; -1 when /proc cannot tell.
    static qint64 residentBytes();
    static qint64 peakResidentBytes();

private:
    void check();

    qint64 m_startBytes = 0;
    qint64 m_polledPeakBytes = 0;
    bool m_peakReset = false;
    qint64 m_safetyLimitBytes = 0;
    std::function<void()> m_pastSafetyLimit;
    QTimer m_poll;
};
