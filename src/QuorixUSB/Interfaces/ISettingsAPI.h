#pragma once
// The base settings with their defaults: frequency letters, base display
// lines, instructor remote id, remote welcome text, vote mode, scan and
// double-click times.

#include "interfaces/IVoteConstants.h"

#include <cstdint>
#include <string>

class ISettingsAPI
{
public:
    // Virtual, unlike the older layer's habit: the factory hands out owners of
    // this interface.
    virtual ~ISettingsAPI() = default;

    virtual void setVoteMode(IVoteConstants::VoteMode voteMode) = 0;
    virtual void setFrequenciesInit(char letter1, char letter2) = 0;
    virtual void setWelcomeMessageScreenInit(const std::string &line1, const std::string &line2) = 0;
    virtual void setInstructorRemoteIdInit(const std::string &id) = 0;
    virtual void setWelcomeMessageRemoteInit(const std::string &text) = 0;
    virtual IVoteConstants::VoteMode getVoteMode() const = 0;
    // 1: letter 1, 2: letter 2, otherwise 'A'.
    virtual char getFrequencyInit(int frequencyNumber) const = 0;
    // 1: line 1, 2: line 2, otherwise empty.
    virtual std::string getWelcomeMessageScreenInit(int lineNumber) const = 0;
    virtual std::string getInstructorRemoteIdInit() const = 0;
    virtual std::string getWelcomeMessageRemoteInit() const = 0;
    virtual uint32_t getScanTime() const = 0;
    virtual uint32_t getDoubleClickTime() const = 0;
};

// A new SettingsAPI with the defaults; the caller owns it.
ISettingsAPI *getConcreteISettingsAPI();
