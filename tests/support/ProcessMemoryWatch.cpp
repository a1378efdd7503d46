#include "support/ProcessMemoryWatch.h"

#include <QFile>
#include <QList>

#include <algorithm>

namespace {

constexpr int kPollMs = 10;

qint64 statusKilobytes(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':')) {
            const QList<QByteArray> parts = line.mid(field.size() + 1).simplified().split(' ');
            return parts.isEmpty() ? -1 : parts.first().toLongLong() * 1024;
        }
    }
    return -1;
}

} // namespace

ProcessMemoryWatch::ProcessMemoryWatch(qint64 safetyLimitBytes, std::function<void()> pastSafetyLimit)
    : m_safetyLimitBytes(safetyLimitBytes)
    , m_pastSafetyLimit(std::move(pastSafetyLimit))
{
    // Writing 5 resets the high-water mark to the memory resident now.
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    m_peakReset = clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
    m_startBytes = residentBytes();
    m_polledPeakBytes = m_startBytes;
    QObject::connect(&m_poll, &QTimer::timeout, [this] { check(); });
    m_poll.start(kPollMs);
}

qint64 ProcessMemoryWatch::residentBytes()
{
    return statusKilobytes("VmRSS");
}

qint64 ProcessMemoryWatch::peakResidentBytes()
{
    return statusKilobytes("VmHWM");
}

qint64 ProcessMemoryWatch::peakGrowthBytes() const
{
    const qint64 peak = std::max(m_polledPeakBytes, m_peakReset ? peakResidentBytes() : residentBytes());
    return peak - m_startBytes;
}

void ProcessMemoryWatch::check()
{
    m_polledPeakBytes = std::max(m_polledPeakBytes, residentBytes());
    if (m_safetyLimitBytes > 0 && m_pastSafetyLimit && m_polledPeakBytes - m_startBytes > m_safetyLimitBytes) {
        m_pastSafetyLimit();
        m_pastSafetyLimit = nullptr;
    }
}
