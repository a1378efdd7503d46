#include "QuorixUSB/Interfaces/IUSBSpecifications.h"

#include "QuorixUSB/Implementations/usbconversions.h"
#include "QuorixUSB/Implementations/writerbaseloop.h"

#include <cstring>

IUSBSpecifications::IUSBSpecifications(CommandType commandType, CommandValue commandValue,
                                       const std::string &description, IHID *hid, WriterBaseLoop *writerBaseLoop)
    : m_commandType(commandType)
    , m_commandValue(commandValue)
    , m_description(description)
    , m_hid(hid)
    , m_writerBaseLoop(writerBaseLoop)
{
}

bool IUSBSpecifications::sendCommand()
{
    const ReportByte zeros[kMaxSendDataBytes] = {};
    return forwardCommand(zeros, kMaxSendDataBytes);
}

bool IUSBSpecifications::sendCommand(const ReportByte *data, unsigned char length)
{
    if (!processOutputReportData(data, length))
        return false;
    return forwardCommand(data, length);
}

bool IUSBSpecifications::processOutputReportData(const ReportByte *, unsigned char length)
{
    return length <= kMaxSendDataBytes;
}

bool IUSBSpecifications::processInputReportData(const ReportByte *)
{
    return true;
}

bool IUSBSpecifications::forwardCommand(const ReportByte *data, unsigned char length)
{
    // Longer data would run past the report.
    if (length > kMaxForwardDataBytes || (length > 0 && !data))
        return false;
    ReportByte report[kReportBytes] = {};
    report[0] = 0; // report id
    report[1] = static_cast<ReportByte>(m_commandType & 0xFF);
    report[2] = static_cast<ReportByte>(m_commandValue & 0xFF);
    if (length > 0)
        std::memcpy(report + 3, data, length);
    BufferToOut(report, "The buffer to send:");
    if (!m_hid || !m_hid->deviceIsReady())
        return false;
    return forwardCommandQueued(report);
}

bool IUSBSpecifications::forwardCommandInstantaneous(ReportByte *report)
{
    return m_hid && m_hid->sendOutputReport(report);
}

bool IUSBSpecifications::forwardCommandQueued(ReportByte *report)
{
    return m_writerBaseLoop && m_writerBaseLoop->addCommandToQueue(report);
}
