/*
 * Declares the interface for opening and closing a device, exchanging reports and running base
 * station operations. The operations are pure virtual, and nearly all report their outcome as a
 * bool, with any further results written through pointers or references. The class itself stores
 * only a device pointer and a kind number.
 */
#pragma once
// The HID transport of the USB layer: raw 64-byte reports and the base
// station operations.

#include "interfaces/IVoteConstants.h"

#include <string>

// Forward declarations are enough because only pointers to these types appear here; code that uses
// their members needs the full definitions.
class DeviceIDHID;
struct QuorixEventData;

// One byte of a HID report.
using ReportByte = unsigned char;

class IHID
{
public:
    // Leaves m_deviceID null, so a derived class cannot assume that a device identity is present.
    IHID() = default;
    explicit IHID(DeviceIDHID *deviceID)
        : m_deviceID(deviceID)
    {
    }
    virtual ~IHID() = default;
    IHID(const IHID &) = delete;
    IHID &operator=(const IHID &) = delete;

    virtual bool isDeviceConnected(bool &found) = 0;
    virtual bool init() = 0;
    virtual bool close() = 0;
    virtual bool deviceIsReady() = 0;
    virtual bool setNonBlocking() = 0;
    // No size is passed, so the caller's buffer must be large enough for a whole report.
    virtual bool getInputReport(ReportByte *report) = 0;
    virtual bool getInputReportTimeOut(ReportByte *report, int size, QuorixEventData *event, bool *gotEvent,
                                       int timeOutMs) = 0;
    // report[0] is the report id; 64 bytes are written.
    virtual bool sendOutputReport(ReportByte *report) = 0;
    virtual bool setReportBufferPageSize(unsigned long size) = 0;
    virtual bool getReportBufferPageSize(unsigned long **size) = 0;
    virtual unsigned long maxReportBufferPageSize() const = 0;
    virtual bool quorixBaseOpen() = 0;
    virtual bool quorixBaseIsConnected() = 0;
    virtual bool quorixBaseClose() = 0;
    // instructorId: four bytes, or null.
    virtual bool quorixBaseEnterLogin(const unsigned char *instructorId) = 0;
    virtual bool quorixBaseExitLogin() = 0;
    virtual bool quorixBaseStartVotes(IVoteConstants::VoteMode voteMode, int a, int b) = 0;
    virtual bool quorixBaseStopVotes(IVoteConstants::VoteMode voteMode, int a, int b) = 0;
    virtual bool quorixBaseSetFrequencies(unsigned char letter1, unsigned char letter2, bool flag) = 0;
    virtual bool quorixBaseSoundFrequencies(unsigned char letter1, unsigned char letter2, unsigned int duration) = 0;
    virtual bool quorixBaseSetWelcomeMessageForRemote(const std::string &text) = 0;
    virtual bool quorixBaseGetWelcomeMessageForRemote(std::string &text) = 0;
    virtual bool quorixBaseSetFrontDisplay(const std::string &text, unsigned int lineNumber) = 0;
    // The second argument selects the overload: a string picks this two-line form, a number the
    // single-line form above.
    virtual bool quorixBaseSetFrontDisplay(const std::string &line1, const std::string &line2) = 0;
    virtual bool quorixBaseGetFrontDisplay(std::string &line1, std::string &line2) = 0;
    virtual bool quorixBaseFirmwareVersion(unsigned int &version) = 0;
    // Not virtual: it reads m_baseKind, which stays 0 until a derived class sets it.
    int getBaseKind() const { return m_baseKind; }

protected:
    // The destructor does not delete this, so the device identity must outlive its use here.
    DeviceIDHID *m_deviceID = nullptr; // not owned
    int m_baseKind = 0;
};
