#include "QuorixUSB/Implementations/protocolquorix.h"

#include "QuorixUSB/Implementations/usbclickerexception.h"
#include "QuorixUSB/Interfaces/ISleeper.h"
#include "QuorixUSB/gateway/QuorixGateway.h"
#include "util/qxlog.h"

#include <exception>

namespace {

constexpr unsigned int kProtocolMinSoundSeconds = 1;
constexpr unsigned int kProtocolMaxSoundSeconds = 30;

bool protocolIsFrequencyLetter(unsigned char letter)
{
    return letter >= 'A' && letter <= 'D';
}

void protocolLogUsbClickerException(const UsbClickerException &exception)
{
    qCWarning(qxCategory) << "Usb Clicker Protocol Exception catch" << exception.what();
}

void protocolLogUnknownException()
{
    qCWarning(qxCategory) << "catch(...)";
}

// Runs a gateway step; an exception from it is logged and gives false.
template <typename Step>
bool protocolGuarded(Step step)
{
    try {
        return step();
    } catch (const UsbClickerException &exception) {
        protocolLogUsbClickerException(exception);
    } catch (...) {
        protocolLogUnknownException();
    }
    return false;
}

} // namespace

ProtocolQuorix::ProtocolQuorix(ISleeper *sleeper, ISpecificationCollection *specificationCollection,
                               ISettingsAPI *settings)
    : m_sleeper(sleeper)
    , m_specificationCollection(specificationCollection)
    , m_settings(settings)
{
}

bool ProtocolQuorix::pingBasePlug()
{
    return protocolGuarded([] { return API_isGatewayConnected(); });
}

bool ProtocolQuorix::openBase()
{
    // Only waits for a running readDeviceTimeOut.
    std::lock_guard<std::mutex> guard(m_mutex);
    return true;
}

bool ProtocolQuorix::closeBase()
{
    return true;
}

bool ProtocolQuorix::resetBase()
{
    return true;
}

bool ProtocolQuorix::isDeviceConnectedAndReady()
{
    return true;
}

bool ProtocolQuorix::waitForDeviceConnectedAndReady()
{
    return true;
}

bool ProtocolQuorix::readDeviceTimeOut(ReportByte *, int, QuorixEventData *, bool *, int timeOutMs)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return protocolGuarded([this, timeOutMs] {
        if (m_sleeper && timeOutMs > 0)
            m_sleeper->sleep(static_cast<uint64_t>(timeOutMs), 'm');
        return API_isGatewayConnected();
    });
}

bool ProtocolQuorix::setFrequencies(unsigned char letter1, unsigned char letter2, bool)
{
    return protocolGuarded([letter1, letter2] {
        qCDebug(qxCategory) << "Frequencies: " << (letter1 - 32) << "\t" << letter2;
        if (!protocolIsFrequencyLetter(letter1) || !protocolIsFrequencyLetter(letter2)) {
            qCWarning(qxCategory) << "Invalid frequency values: ASCII received:" << letter1 << letter2;
            return false;
        }
        const char frequency[3] = {static_cast<char>(letter1), static_cast<char>(letter2), '\0'};
        API_setFrequency(frequency);
        return true;
    });
}

bool ProtocolQuorix::soundFrequencies(unsigned char letter1, unsigned char letter2, unsigned int seconds)
{
    return protocolGuarded([letter1, letter2, seconds] {
        qCDebug(qxCategory) << "Sounding frequencies: " << (letter1 - 32) << "&" << letter2 << "for" << seconds
                            << "seconds";
        if (!protocolIsFrequencyLetter(letter1) || !protocolIsFrequencyLetter(letter2)
            || seconds < kProtocolMinSoundSeconds || seconds > kProtocolMaxSoundSeconds) {
            qCWarning(qxCategory) << "Invalid frequency values or time value: ASCII received:" << letter1 << letter2
                                  << "time:" << seconds;
            return false;
        }
        // The gateway's check has no duration; its result comes through the
        // frequency callback.
        const char frequency[3] = {static_cast<char>(letter1), static_cast<char>(letter2), '\0'};
        API_checkFrequency(frequency);
        return true;
    });
}

bool ProtocolQuorix::startVotes(IVoteConstants::VoteMode, int, int)
{
    return true;
}

bool ProtocolQuorix::prepareStopVotes()
{
    return true;
}

bool ProtocolQuorix::stopVotes(IVoteConstants::VoteMode, int, int)
{
    return true;
}

bool ProtocolQuorix::startLogin(const std::string &)
{
    return true;
}

bool ProtocolQuorix::stopLogin()
{
    return true;
}

bool ProtocolQuorix::getBaseFirmwareVersion(QString &version)
{
    return protocolGuarded([&version] {
        char text[kFirmwareTextBytes] = {};
        API_getFirmwareVersion(text, sizeof text);
        text[sizeof text - 1] = '\0';
        version = QString::fromUtf8(text);
        return true;
    });
}

bool ProtocolQuorix::PrintToScreenDevice(const std::string &, uint16_t)
{
    return true;
}

bool ProtocolQuorix::setSmartInstructorRemoteId(const std::string &)
{
    return true;
}

bool ProtocolQuorix::setWelcomeMessage(const std::string &)
{
    return true;
}

bool ProtocolQuorix::setInstructorRemoteId(const std::string &)
{
    return true;
}

bool ProtocolQuorix::getInstructorRemoteId()
{
    return true;
}

bool ProtocolQuorix::clearInstructorRemoteId()
{
    return true;
}

bool ProtocolQuorix::stopRFActivity()
{
    return true;
}

bool ProtocolQuorix::queryBaseFirmwareVersion()
{
    return true;
}

bool ProtocolQuorix::clearBaseStatusInfo()
{
    return true;
}

bool ProtocolQuorix::setEnabledCapabilities()
{
    return true;
}
