#pragma once
// The data-arrival signal seen as a Qt object. Arrivals are not forwarded.

#include "QuorixUSB/Interfaces/IBaseDataEvents.h"
#include "implementations/BaseDataEventsQtSignals.h"

class BaseDataEventsQt : public BaseDataEventsQtSignals, public IBaseDataEvents
{
    Q_OBJECT
public:
    BaseDataEventsQt();

    void inputReportReceived() override;
};
