#include "api/implementations/BaseDataEvents.h"

void BaseDataEvents::notifyDataEvent()
{
    std::lock_guard<std::mutex> lock(dataEventsMutex);
    dataEventsCondition.notify_one();
}
