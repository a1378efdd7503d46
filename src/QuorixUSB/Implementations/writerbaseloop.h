#pragma once
// The writer loop: sends queued output reports one at a time, first in first
// out, with the sleeper's mid pause after each.

#include "QuorixUSB/Interfaces/IHID.h"

#include <boost/ptr_container/ptr_deque.hpp>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

class ISleeper;

class WriterBaseLoop
{
public:
    // One owned copy of a queued report.
    using Report = std::vector<ReportByte>;

    WriterBaseLoop(IHID *hid, ISleeper *sleeper, uint8_t reportLength);
    // Frees the reports still queued.
    ~WriterBaseLoop() = default;
    WriterBaseLoop(const WriterBaseLoop &) = delete;
    WriterBaseLoop &operator=(const WriterBaseLoop &) = delete;

    // The writer thread's body: waits for reports and sends them. Returns only
    // after requestStop().
    void run();
    // Sends every queued report, in order.
    void executeCommand();
    // Queues a copy of report-length bytes of the report.
    bool addCommandToQueue(const ReportByte *report);

    // Lets run() return once the queue is empty (the product never stops the
    // writer; tests and shutdown do).
    void requestStop();
    size_t queuedCount();

private:
    void executeQueuedLocked();

    IHID *m_hid;         // not owned
    ISleeper *m_sleeper; // not owned
    uint8_t m_reportLength;
    boost::ptr_deque<Report> m_queue;
    std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_stopRequested = false;
};
