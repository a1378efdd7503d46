/*
 * Keeps the vote mode, frequency letters, welcome texts and instructor remote id in plain members,
 * which the getters return by value. The setters store their arguments unchecked. Scan time and
 * double-click time have no setter here, so they keep the values given at construction.
 */
#include "QuorixUSB/Implementations/settingsapi.h"

#include "util/qxlog.h"

const char *const SettingsAPI::kDefaultScreenLine1 = "QuorixBox System";
const char *const SettingsAPI::kDefaultRemoteWelcome = "WELCOME";

// The second screen line and the instructor remote id are not listed, so they start as empty
// strings.
SettingsAPI::SettingsAPI()
    : m_frequency1(kDefaultFrequencyLetter)
    , m_frequency2(kDefaultFrequencyLetter)
    , m_scanTime(kDefaultScanTime)
    , m_doubleClickTime(kDefaultDoubleClickTime)
    , m_welcomeScreenLine1(kDefaultScreenLine1)
    , m_welcomeRemote(kDefaultRemoteWelcome)
{
}

void SettingsAPI::setVoteMode(IVoteConstants::VoteMode voteMode)
{
    m_voteMode = voteMode;
}

void SettingsAPI::setFrequenciesInit(char letter1, char letter2)
{
    m_frequency1 = letter1;
    m_frequency2 = letter2;
}

void SettingsAPI::setWelcomeMessageScreenInit(const std::string &line1, const std::string &line2)
{
    m_welcomeScreenLine1 = line1;
    m_welcomeScreenLine2 = line2;
}

void SettingsAPI::setInstructorRemoteIdInit(const std::string &id)
{
    m_instructorRemoteId = id;
}

void SettingsAPI::setWelcomeMessageRemoteInit(const std::string &text)
{
    m_welcomeRemote = text;
}

IVoteConstants::VoteMode SettingsAPI::getVoteMode() const
{
    return m_voteMode;
}

// Numbers start at 1: after setFrequenciesInit('B', 'C'), 1 gives 'B' and 2 gives 'C', while 0 or
// 3 is logged and gives 'A'.
char SettingsAPI::getFrequencyInit(int frequencyNumber) const
{
    if (frequencyNumber == 1)
        return m_frequency1;
    if (frequencyNumber == 2)
        return m_frequency2;
    qCDebug(qxCategory) << "SettingsAPI::getFrequency(): Invalid frequencyNumber";
    return kDefaultFrequencyLetter;
}

std::string SettingsAPI::getWelcomeMessageScreenInit(int lineNumber) const
{
    if (lineNumber == 1)
        return m_welcomeScreenLine1;
    if (lineNumber == 2)
        return m_welcomeScreenLine2;
    qCDebug(qxCategory) << "SettingsAPI::getWelcomeMessageScreenInit(): Invalid lineNumber";
    return std::string();
}

std::string SettingsAPI::getInstructorRemoteIdInit() const
{
    return m_instructorRemoteId;
}

std::string SettingsAPI::getWelcomeMessageRemoteInit() const
{
    return m_welcomeRemote;
}

uint32_t SettingsAPI::getScanTime() const
{
    return m_scanTime;
}

uint32_t SettingsAPI::getDoubleClickTime() const
{
    return m_doubleClickTime;
}

// Each call allocates a separate object with default settings, and the caller owns it.
ISettingsAPI *getConcreteISettingsAPI()
{
    return new SettingsAPI();
}
