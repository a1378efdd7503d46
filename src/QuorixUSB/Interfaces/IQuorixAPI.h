#pragma once
// The single entry point of the USB base stack: builds its object graph,
// starts its threads and offers the base operations the Qt base interface
// forwards.

#include "QuorixUSB/Interfaces/ClickerID.h"
#include "interfaces/BaseIdx.h"

#include <QString>

#include <string>

class IVoteSessionMutators;
class IBaseManagementEvents;
class ISettingsAPI;

class IQuorixAPI
{
public:
    virtual ~IQuorixAPI() = default;

    virtual void reInit() = 0;
    virtual void run() = 0;
    virtual void stop() = 0;
    virtual bool startVotes(IVoteSessionMutators *mutators, const BaseIdx &baseIdx) = 0;
    virtual bool sendScreenshot(IVoteSessionMutators *mutators, const BaseIdx &baseIdx) = 0;
    virtual bool stopVotes(IVoteSessionMutators *mutators, const BaseIdx &baseIdx) = 0;
    virtual bool startCaptureBaseCode(IVoteSessionMutators *mutators, const BaseIdx &baseIdx) = 0;
    virtual bool stopCaptureBaseCode() = 0;
    virtual void printToScreenDevice(std::string text, const int &line) = 0;
    virtual bool setInstructorRemoteId(std::string id) = 0;
    virtual bool setWelcomeMessage(std::string text) = 0;
    virtual bool changeFrequencies(unsigned char letter1, unsigned char letter2, std::string instructorId) = 0;
    virtual void soundFrequencies(unsigned int duration, unsigned char letter1, unsigned char letter2) = 0;
    virtual void startLogin(ClickerID id) = 0;
    virtual void stopRFActivity() = 0;
    virtual QString getBaseFirmwareVersion() = 0;
};

// A new facade over the receiver and the settings; the caller owns it.
IQuorixAPI *getConcreteIQuorixAPI(IBaseManagementEvents *receiver, ISettingsAPI *settings);
