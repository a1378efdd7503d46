#pragma once

#include <condition_variable>
#include <mutex>

// Wakes a thread that sleeps until data arrives: one mutex and one condition
// variable, shared by the producers and the sleeping consumer.
class IBaseDataEvents
{
public:
    virtual ~IBaseDataEvents() = default;

    // Takes the mutex, notifies one waiter, releases the mutex.
    virtual void inputReportReceived() = 0;

    std::mutex dataEventsMutex;
    std::condition_variable dataEventsCondition;

protected:
    IBaseDataEvents() = default;
    IBaseDataEvents(const IBaseDataEvents &) = delete;
    IBaseDataEvents &operator=(const IBaseDataEvents &) = delete;
};
