#pragma once
// A command entry that always sends through the writer loop.

#include "QuorixUSB/Interfaces/IUSBSpecifications.h"

class USBSpecificationsQueued : public IUSBSpecifications
{
public:
    USBSpecificationsQueued() = default;
    ~USBSpecificationsQueued() override = default;

    // Queues the report on the writer loop; false without one.
    virtual bool forwardCommandEnd(ReportByte *report);
};
