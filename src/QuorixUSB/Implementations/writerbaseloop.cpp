/*
 * Hands output reports from calling threads to the transport through a mutex-guarded queue.
 * addCommandToQueue() copies a report and wakes run(), while executeCommand() drains the queue on
 * its caller's thread. The mutex stays held during sends and pauses, so queueing, counting and
 * stop requests wait until a drain ends.
 */
#include "QuorixUSB/Implementations/writerbaseloop.h"

#include "QuorixUSB/Implementations/usbconversions.h"
#include "QuorixUSB/Interfaces/ISleeper.h"
#include "QuorixUSB/Interfaces/IUSBSpecifications.h"
#include "util/qxlog.h"

#include <algorithm>
#include <memory>
#include <string>

WriterBaseLoop::WriterBaseLoop(IHID *hid, ISleeper *sleeper, uint8_t reportLength)
    : m_hid(hid)
    , m_sleeper(sleeper)
    , m_reportLength(reportLength)
{
}

void WriterBaseLoop::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // The condition is tested before waiting, so a report or stop request that came before
        // run() is not missed.
        m_condition.wait(lock, [this] { return !m_queue.empty() || m_stopRequested; });
        executeQueuedLocked();
        // Tested after the drain, so reports queued before the stop are still sent.
        if (m_stopRequested)
            return;
    }
}

void WriterBaseLoop::executeCommand()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    executeQueuedLocked();
}

// The caller must hold m_mutex; locking it again here would deadlock, as std::mutex is not
// recursive.
void WriterBaseLoop::executeQueuedLocked()
{
    while (!m_queue.empty()) {
        qCDebug(qxCategory) << "Writer:"
                            << "Size of stack =" << m_queue.size();
        for (size_t i = 0; i < m_queue.size(); ++i)
            BufferToOut(m_queue[i].data(), " " + std::to_string(i) + " Writer:");
        // Ownership moves to this local, which frees the report after the pause.
        auto report = m_queue.pop_front();
        qCDebug(qxCategory) << "Writer: sending output report";
        if (m_hid)
            m_hid->sendOutputReport(report->data()); // a failed send is not retried
        qCDebug(qxCategory) << "Writer: sent output report. Sleeping ...";
        if (m_sleeper)
            m_sleeper->midSleep();
        qCDebug(qxCategory) << "Writer: Sleeping done.";
    }
}

bool WriterBaseLoop::addCommandToQueue(const ReportByte *report)
{
    if (!report)
        return false;
    // The transport sends whole reports; a shorter copy is padded with zeros.
    auto copy = std::make_unique<Report>(std::max<size_t>(m_reportLength, IUSBSpecifications::kReportBytes), 0);
    // The caller's buffer must hold at least m_reportLength bytes; with a length of 8, exactly 8
    // are read.
    std::copy(report, report + m_reportLength, copy->begin());
    std::lock_guard<std::mutex> guard(m_mutex);
    m_queue.push_back(copy.release());
    m_condition.notify_one();
    return true;
}

void WriterBaseLoop::requestStop()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_stopRequested = true;
    m_condition.notify_all();
}

size_t WriterBaseLoop::queuedCount()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_queue.size();
}
