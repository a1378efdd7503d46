#pragma once
// The base settings with their defaults. No lock: the setters run on the
// facade's callers.

#include "QuorixUSB/Interfaces/ISettingsAPI.h"

#include <cstdint>
#include <string>

class SettingsAPI : public ISettingsAPI
{
public:
    static constexpr char kDefaultFrequencyLetter = 'A';
    static constexpr uint32_t kDefaultScanTime = 3;
    static constexpr uint32_t kDefaultDoubleClickTime = 250;
    static const char *const kDefaultScreenLine1;   // "QuorixBox System"
    static const char *const kDefaultRemoteWelcome; // "WELCOME"

    SettingsAPI();
    ~SettingsAPI() override = default;

    void setVoteMode(IVoteConstants::VoteMode voteMode) override;
    void setFrequenciesInit(char letter1, char letter2) override;
    void setWelcomeMessageScreenInit(const std::string &line1, const std::string &line2) override;
    void setInstructorRemoteIdInit(const std::string &id) override;
    void setWelcomeMessageRemoteInit(const std::string &text) override;
    IVoteConstants::VoteMode getVoteMode() const override;
    char getFrequencyInit(int frequencyNumber) const override;
    std::string getWelcomeMessageScreenInit(int lineNumber) const override;
    std::string getInstructorRemoteIdInit() const override;
    std::string getWelcomeMessageRemoteInit() const override;
    uint32_t getScanTime() const override;
    uint32_t getDoubleClickTime() const override;

private:
    // Nothing sets a mode before the first poll; multiple choice is the
    // base's own default.
    IVoteConstants::VoteMode m_voteMode = IVoteConstants::MC;
    char m_frequency1;
    char m_frequency2;
    uint32_t m_scanTime;
    uint32_t m_doubleClickTime;
    std::string m_welcomeScreenLine1;
    std::string m_welcomeScreenLine2;
    std::string m_instructorRemoteId;
    std::string m_welcomeRemote;
};
