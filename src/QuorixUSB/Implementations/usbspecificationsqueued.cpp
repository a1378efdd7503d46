#include "QuorixUSB/Implementations/usbspecificationsqueued.h"

#include "QuorixUSB/Implementations/writerbaseloop.h"

#include <QtGlobal>

bool USBSpecificationsQueued::forwardCommandEnd(ReportByte *report)
{
    qDebug("USBSpecificationsQueued::forwardCommand");
    // An entry made without arguments has no writer loop.
    return m_writerBaseLoop && m_writerBaseLoop->addCommandToQueue(report);
}
