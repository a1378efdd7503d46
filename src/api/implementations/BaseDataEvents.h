/*
 * Adds the notification to the mutex and condition variable it inherits.
 */
#pragma once

#include "api/implementations/IBaseDataEvents.h"

class BaseDataEvents : public IBaseDataEvents
{
public:
    BaseDataEvents() = default;

    void inputReportReceived() override;
};
