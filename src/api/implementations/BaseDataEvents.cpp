/*
 * Wakes one thread sleeping on dataEventsCondition, notifying while dataEventsMutex is held.
 */
#include "api/implementations/BaseDataEvents.h"

void BaseDataEvents::inputReportReceived()
{
    std::lock_guard<std::mutex> lock(dataEventsMutex);
    dataEventsCondition.notify_one();
}
