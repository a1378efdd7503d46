#pragma once
// One command of the first-generation base: builds its 64-byte output report
// (report id 0, command type, command value, data) and passes it on, to the
// writer loop or straight to the transport.

#include "QuorixUSB/Interfaces/IHID.h"

#include <cstdint>
#include <string>

class WriterBaseLoop;

using CommandType = int32_t;
using CommandValue = int32_t;

class IUSBSpecifications
{
public:
    // Size of a built report, report id included.
    static constexpr int kReportBytes = 64;
    // Data bytes a report can carry (after report id, type and value).
    static constexpr int kMaxForwardDataBytes = 61;
    // Data bytes sendCommand admits.
    static constexpr int kMaxSendDataBytes = 60;

    // Only for a table entry whose members are assigned at once.
    IUSBSpecifications() = default;
    IUSBSpecifications(CommandType commandType, CommandValue commandValue, const std::string &description, IHID *hid,
                       WriterBaseLoop *writerBaseLoop);
    virtual ~IUSBSpecifications() = default;
    IUSBSpecifications(const IUSBSpecifications &) = default;
    IUSBSpecifications &operator=(const IUSBSpecifications &) = default;

    // 60 zero data bytes.
    virtual bool sendCommand();
    virtual bool sendCommand(const ReportByte *data, unsigned char length);
    virtual bool processOutputReportData(const ReportByte *data, unsigned char length);
    virtual bool processInputReportData(const ReportByte *report);
    virtual bool forwardCommand(const ReportByte *data, unsigned char length);
    virtual bool forwardCommandInstantaneous(ReportByte *report);
    virtual bool forwardCommandQueued(ReportByte *report);

    CommandType getCommandType() const { return m_commandType; }
    CommandValue getCommandValue() const { return m_commandValue; }
    const std::string &getDescription() const { return m_description; }

protected:
    CommandType m_commandType = 0;
    CommandValue m_commandValue = 0;
    std::string m_description;
    IHID *m_hid = nullptr;                      // not owned
    WriterBaseLoop *m_writerBaseLoop = nullptr; // not owned
};
