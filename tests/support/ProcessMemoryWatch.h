#pragma once
// The resident memory of a process (this one, or a child such as the
// application an end-to-end case runs), read from /proc, for tests that show
// an answer's length does not grow it. Coarse by nature: a bound of tens of
// megabytes, never a timing. The peak counts, not only the memory at the end:
// the kernel's high-water mark is reset when the watch starts.
//
// A watch may carry a safety limit: past it (checked every few milliseconds
// on the watch's own thread, whatever the test's thread is doing) the
// callback, called on that thread, stops the source, so a failing case ends
// with its figure instead of taking the machine's memory.

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class ProcessMemoryWatch
{
public:
    // `pid` 0: this process.
    explicit ProcessMemoryWatch(qint64 safetyLimitBytes = 0, std::function<void()> pastSafetyLimit = {},
                                qint64 pid = 0);
    ~ProcessMemoryWatch(); // stops and joins the watch's thread
    ProcessMemoryWatch(const ProcessMemoryWatch &) = delete;
    ProcessMemoryWatch &operator=(const ProcessMemoryWatch &) = delete;

    // The highest resident memory since the start, less the memory then.
    qint64 peakGrowthBytes() const;
    qint64 startBytes() const { return m_startBytes; }

    // VmRSS and VmHWM of the process; -1 when /proc cannot tell.
    qint64 residentBytes() const;
    qint64 peakResidentBytes() const;

private:
    void watch();
    qint64 statusBytes(const QByteArray &field) const;

    const QString m_procFolder;
    qint64 m_startBytes = 0;
    bool m_peakReset = false;
    std::atomic<qint64> m_polledPeakBytes{0};
    const qint64 m_safetyLimitBytes;
    std::function<void()> m_pastSafetyLimit; // the watch thread's once started
    std::mutex m_stopMutex;
    std::condition_variable m_stopWake;
    bool m_stop = false; // guarded by m_stopMutex
    std::thread m_thread;
};
