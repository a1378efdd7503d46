/*
 * Measures how far a process's resident memory rises above its level at construction. The
 * constructor takes the baseline and starts a thread that samples VmRSS until the destructor stops
 * it. peakGrowthBytes() joins those samples with the kernel's own mark when that could be reset.
 */
#include "support/ProcessMemoryWatch.h"

#include <QFile>
#include <QList>

#include <algorithm>
#include <chrono>

namespace {

constexpr std::chrono::milliseconds kPollInterval(10);

} // namespace

ProcessMemoryWatch::ProcessMemoryWatch(qint64 safetyLimitBytes, std::function<void()> pastSafetyLimit, qint64 pid)
    : m_procFolder(pid > 0 ? QStringLiteral("/proc/%1/").arg(pid) : QStringLiteral("/proc/self/"))
    , m_safetyLimitBytes(safetyLimitBytes)
    , m_pastSafetyLimit(std::move(pastSafetyLimit))
{
    // Writing 5 resets the high-water mark to the memory resident now.
    QFile clearRefs(m_procFolder + QStringLiteral("clear_refs"));
    // Remembered because an unreset mark may still hold a peak from before the watch;
    // peakGrowthBytes() then uses the current VmRSS instead.
    m_peakReset = clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
    clearRefs.close();
    m_startBytes = residentBytes();
    m_polledPeakBytes = m_startBytes;
    // Started last, since watch() reads the baseline and the polled peak set above.
    m_thread = std::thread([this] { watch(); });
}

ProcessMemoryWatch::~ProcessMemoryWatch()
{
    {
        std::lock_guard lock(m_stopMutex);
        m_stop = true;
    }
    m_stopWake.notify_all();
    m_thread.join();
}

qint64 ProcessMemoryWatch::statusBytes(const QByteArray &field) const
{
    QFile status(m_procFolder + QStringLiteral("status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':')) {
            // The kernel gives kB: "VmRSS:   2048 kB" becomes "2048 kB", and 2048 * 1024 gives
            // 2097152 bytes.
            const QList<QByteArray> parts = line.mid(field.size() + 1).simplified().split(' ');
            return parts.isEmpty() ? -1 : parts.first().toLongLong() * 1024;
        }
    }
    return -1;
}

qint64 ProcessMemoryWatch::residentBytes() const
{
    return statusBytes("VmRSS");
}

qint64 ProcessMemoryWatch::peakResidentBytes() const
{
    return statusBytes("VmHWM");
}

qint64 ProcessMemoryWatch::peakGrowthBytes() const
{
    const qint64 now = m_peakReset ? peakResidentBytes() : residentBytes();
    // The polled peak is included because without the kernel's mark a rise that has already fallen
    // again shows only there.
    return std::max(m_polledPeakBytes.load(), now) - m_startBytes;
}

void ProcessMemoryWatch::watch()
{
    std::unique_lock lock(m_stopMutex);
    // Sleeps one interval without holding the mutex; setting m_stop wakes it at once instead of
    // after the full interval.
    while (!m_stopWake.wait_for(lock, kPollInterval, [this] { return m_stop; })) {
        // A failed read gives -1, which cannot lower the peak already seen.
        const qint64 peak = std::max(m_polledPeakBytes.load(), residentBytes());
        m_polledPeakBytes = peak;
        if (m_safetyLimitBytes > 0 && m_pastSafetyLimit && peak - m_startBytes > m_safetyLimitBytes) {
            // Runs with m_stopMutex held, so the destructor waits for the callback to return; the
            // callback must not destroy the watch.
            m_pastSafetyLimit();
            // The peak never falls, so without this the callback would run again at every poll.
            m_pastSafetyLimit = nullptr;
        }
    }
}
