#pragma once
// The protocol facade over the gateway: whether a base is connected,
// frequencies, the frequency check and the firmware version reach the
// gateway; every other operation reports success.

#include "QuorixUSB/Interfaces/IProtocol.h"

#include <mutex>

class ISleeper;
class ISpecificationCollection;
class ISettingsAPI;

class ProtocolQuorix : public IProtocol
{
public:
    // Buffer handed to the gateway for the firmware text.
    static constexpr int kFirmwareTextBytes = 128;

    ProtocolQuorix() = default;
    ProtocolQuorix(ISleeper *sleeper, ISpecificationCollection *specificationCollection, ISettingsAPI *settings);
    ~ProtocolQuorix() override = default;
    ProtocolQuorix(const ProtocolQuorix &) = delete;
    ProtocolQuorix &operator=(const ProtocolQuorix &) = delete;

    bool pingBasePlug() override;
    bool openBase() override;
    bool closeBase() override;
    bool resetBase() override;
    bool isDeviceConnectedAndReady() override;
    bool waitForDeviceConnectedAndReady() override;
    // Sleeps the time-out, then reports whether the gateway still holds a
    // base; the other arguments are not used.
    bool readDeviceTimeOut(ReportByte *report, int length, QuorixEventData *event, bool *timedOut,
                           int timeOutMs) override;
    bool setFrequencies(unsigned char letter1, unsigned char letter2, bool flag) override;
    bool soundFrequencies(unsigned char letter1, unsigned char letter2, unsigned int seconds) override;
    bool startVotes(IVoteConstants::VoteMode voteMode, int a, int b) override;
    bool prepareStopVotes() override;
    bool stopVotes(IVoteConstants::VoteMode voteMode, int a, int b) override;
    bool startLogin(const std::string &instructorRemoteId) override;
    bool stopLogin() override;
    bool getBaseFirmwareVersion(QString &version) override;
    bool PrintToScreenDevice(const std::string &text, uint16_t lineNumber) override;
    bool setSmartInstructorRemoteId(const std::string &id) override;
    bool setWelcomeMessage(const std::string &text) override;
    bool setInstructorRemoteId(const std::string &id) override;
    bool getInstructorRemoteId() override;
    bool clearInstructorRemoteId() override;
    bool stopRFActivity() override;
    bool queryBaseFirmwareVersion() override;
    bool clearBaseStatusInfo() override;

    bool setEnabledCapabilities();

private:
    ISleeper *m_sleeper = nullptr;                                                  // not owned
    [[maybe_unused]] ISpecificationCollection *m_specificationCollection = nullptr; // not owned
    [[maybe_unused]] ISettingsAPI *m_settings = nullptr;                            // not owned
    std::mutex m_mutex;
};
