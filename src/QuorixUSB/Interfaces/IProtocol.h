/*
 * Declares, as pure virtual calls, what the layers above can ask of the base, from opening it and
 * reading its events to voting, login and display texts, with answers handed back as bool or
 * through output parameters.
 */
#pragma once
// The protocol facade of the USB layer. Success is reported as true.

#include "QuorixUSB/Interfaces/IHID.h"
#include "interfaces/IVoteConstants.h"

#include <QString>

#include <cstdint>
#include <string>

// Only a pointer to it appears below, so the full definition is not needed here.
struct QuorixEventData;

class IProtocol
{
public:
    virtual ~IProtocol() = default;

    virtual bool pingBasePlug() = 0;
    virtual bool openBase() = 0;
    virtual bool closeBase() = 0;
    virtual bool resetBase() = 0;
    virtual bool isDeviceConnectedAndReady() = 0;
    virtual bool waitForDeviceConnectedAndReady() = 0;
    // The end of the wait has an output of its own, timedOut, so an implementation can tell it
    // apart from a failed read.
    virtual bool readDeviceTimeOut(ReportByte *report, int length, QuorixEventData *event, bool *timedOut,
                                   int timeOutMs) = 0;
    virtual bool setFrequencies(unsigned char letter1, unsigned char letter2, bool flag) = 0;
    virtual bool soundFrequencies(unsigned char letter1, unsigned char letter2, unsigned int seconds) = 0;
    virtual bool startVotes(IVoteConstants::VoteMode voteMode, int a, int b) = 0;
    virtual bool prepareStopVotes() = 0;
    virtual bool stopVotes(IVoteConstants::VoteMode voteMode, int a, int b) = 0;
    virtual bool startLogin(const std::string &instructorRemoteId) = 0;
    virtual bool stopLogin() = 0;
    virtual bool getBaseFirmwareVersion(QString &version) = 0;
    virtual bool PrintToScreenDevice(const std::string &text, uint16_t lineNumber) = 0;
    virtual bool setSmartInstructorRemoteId(const std::string &id) = 0;
    virtual bool setWelcomeMessage(const std::string &text) = 0;
    virtual bool setInstructorRemoteId(const std::string &id) = 0;
    // Takes no output parameter, so the result can tell success but not the id itself.
    virtual bool getInstructorRemoteId() = 0;
    virtual bool clearInstructorRemoteId() = 0;
    virtual bool stopRFActivity() = 0;
    virtual bool queryBaseFirmwareVersion() = 0;
    virtual bool clearBaseStatusInfo() = 0;
};
