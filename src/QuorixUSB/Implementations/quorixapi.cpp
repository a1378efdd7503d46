#include "QuorixUSB/Implementations/quorixapi.h"

#include "QuorixUSB/Implementations/basemanagement.h"
#include "QuorixUSB/Implementations/connectbase.h"
#include "QuorixUSB/Implementations/deviceidhid.h"
#include "QuorixUSB/Implementations/devicereader.h"
#include "QuorixUSB/Implementations/eventloop.h"
#include "QuorixUSB/Implementations/hidhidapi.h"
#include "QuorixUSB/Implementations/inputreportsparser.h"
#include "QuorixUSB/Implementations/protocolquorix.h"
#include "QuorixUSB/Implementations/sleeperboost.h"
#include "QuorixUSB/Implementations/specificationcollectionquorix5203c11rev7.h"
#include "QuorixUSB/Implementations/writerbaseloop.h"
#include "QuorixUSB/Interfaces/BaseDataEvents.h"
#include "QuorixUSB/Interfaces/IRawData.h"
#include "QuorixUSB/Interfaces/ISettingsAPI.h"
#include "interfaces/IVoteSessionMutators.h"
#include "util/qxlog.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <utility>

namespace {

const char *const kQuorixApiNoMutatorsLine = "Trying to poll votes while iVoteSessionMutators is not initialized.";

bool quorixApiIsFrequencyLetter(unsigned char letter)
{
    return letter >= 'A' && letter <= 'D';
}

} // namespace

IQuorixAPI *getConcreteIQuorixAPI(IBaseManagementEvents *receiver, ISettingsAPI *settings)
{
    return new QuorixAPI(receiver, settings);
}

QuorixAPI::QuorixAPI(IBaseManagementEvents *receiver, ISettingsAPI *settings)
    : m_receiver(receiver)
    , m_settings(settings)
{
    m_manager = std::make_unique<BaseManagement>(m_receiver);
    m_sleeper = std::make_unique<SleeperBoost>();
    m_deviceId = std::make_unique<DeviceIDHID>(kBaseVendorId, kBaseProductId, nullptr);
    m_hid = std::make_unique<HIDHIDAPI>(m_deviceId.get());
    m_writerLoop = std::make_unique<WriterBaseLoop>(m_hid.get(), m_sleeper.get(), kReportLength);
    m_commandTable = std::make_unique<SpecificationCollectionQuorix5203C11Rev7>(m_hid.get(), m_writerLoop.get());
    m_protocol = std::make_unique<ProtocolQuorix>(m_sleeper.get(), m_commandTable.get(), m_settings);
    m_connectSleeper = std::make_unique<SleeperBoost>();
    m_rawData = std::make_unique<IRawData>();
    m_eventLoop = std::make_unique<EventLoop>();
    m_baseDataEvents = std::make_unique<BaseDataEvents>();
    m_reader =
        std::make_unique<DeviceReader>(m_protocol.get(), m_baseDataEvents.get(), m_manager.get(), m_rawData.get());
    m_parser = std::make_unique<InputReportsParser>(m_eventLoop.get(), m_rawData.get(), m_baseDataEvents.get(),
                                                    m_manager.get(), m_settings);
    m_connectLoop =
        std::make_unique<ConnectBase>(m_connectSleeper.get(), m_protocol.get(), m_manager.get(), m_parser.get());
}

QuorixAPI::QuorixAPI(ProtocolQuorix *, ConnectBase *, DeviceReader *reader, InputReportsParser *parser)
    : m_reader(reader)
    , m_parser(parser)
{
}

QuorixAPI::~QuorixAPI()
{
    stop();
    m_protocol.reset();
    m_connectSleeper.reset();
    m_rawData.reset();
    m_eventLoop.reset();
    m_writerLoop.reset();
    m_baseDataEvents.reset();
    m_reader.reset();
    m_parser.reset();
    m_connectLoop.reset();
    // Only now, with nothing left that points at them.
    m_commandTable.reset();
    m_hid.reset();
    m_deviceId.reset();
    m_sleeper.reset();
    m_manager.reset();
}

// ---------------------------------------------------------------------------
// Threads

void QuorixAPI::startInSlot(ThreadSlot slot, void (QuorixAPI::*body)())
{
    if (m_threads[slot])
        m_replacedThreads.push_back(std::move(m_threads[slot]));
    m_threads[slot] = std::make_unique<std::thread>(body, this);
}

void QuorixAPI::run()
{
    startInSlot(EventLoopSlot, &QuorixAPI::launchEventLoop);
    startInSlot(ConnectSlot, &QuorixAPI::launchConnect);
    startInSlot(ReaderSlot, &QuorixAPI::launchDeviceReader);
}

void QuorixAPI::launchEventLoop()
{
    if (!m_eventLoop)
        return;
    // An error of the io context must not take the process down with it.
    try {
        m_eventLoop->run();
    } catch (const std::exception &e) {
        qCWarning(qxCategory) << "EventLoop:" << e.what();
    }
}

void QuorixAPI::launchConnect()
{
    qCDebug(qxCategory) << "launchConnect()";
    if (m_connectLoop)
        m_connectLoop->connectLoop();
}

void QuorixAPI::launchDeviceReader()
{
    if (!m_reader)
        return;
    while (!m_ending.load())
        m_reader->readDevice();
}

void QuorixAPI::launchInputReportParser()
{
    if (m_parser)
        m_parser->listenWait();
}

void QuorixAPI::launchWriterLoop()
{
    qCDebug(qxCategory) << "Going to run writer thread";
    if (m_writerLoop)
        m_writerLoop->run();
}

// The loops have no exit of their own: each is told to end and every wait
// it may sleep in is woken.
void QuorixAPI::requestEnd()
{
    m_ending.store(true);
    if (m_eventLoop)
        m_eventLoop->getClickIoService().stop();
    if (m_connectLoop)
        m_connectLoop->stop();
    if (m_reader)
        m_reader->stop();
    if (m_manager)
        m_manager->stopWaiting();
    if (m_parser)
        m_parser->stopListening();
    if (m_writerLoop)
        m_writerLoop->requestStop();
}

void QuorixAPI::stop()
{
    const bool anyThread = !m_replacedThreads.empty()
                           || std::any_of(m_threads.begin(), m_threads.end(), [](const auto &t) { return bool(t); });
    if (!anyThread)
        return;
    requestEnd();
    for (auto &thread : m_threads) {
        if (thread && thread->joinable())
            thread->join();
        thread.reset();
    }
    for (auto &thread : m_replacedThreads) {
        if (thread->joinable())
            thread->join();
    }
    m_replacedThreads.clear();
}

// ---------------------------------------------------------------------------
// Base operations

void QuorixAPI::handMutators(IVoteSessionMutators *mutators)
{
    if (m_parser)
        m_parser->setVoteSessionMutators(mutators);
}

void QuorixAPI::reInit()
{
    handMutators(nullptr);
}

bool QuorixAPI::startVotes(IVoteSessionMutators *mutators, const BaseIdx &)
{
    if (!mutators) {
        qCDebug(qxCategory) << kQuorixApiNoMutatorsLine;
        return true;
    }
    handMutators(mutators);
    if (m_protocol)
        m_protocol->startVotes(mutators->getVoteMode(), mutators->getSppQuestionCount(), mutators->getSppQuizId());
    return true;
}

bool QuorixAPI::sendScreenshot(IVoteSessionMutators *, const BaseIdx &)
{
    return true;
}

bool QuorixAPI::stopVotes(IVoteSessionMutators *mutators, const BaseIdx &)
{
    if (!mutators) {
        const bool stopped = m_protocol && m_protocol->stopVotes(IVoteConstants::MC, 0, 0);
        qCDebug(qxCategory) << kQuorixApiNoMutatorsLine;
        return stopped;
    }
    handMutators(mutators);
    return m_protocol && m_protocol->stopVotes(mutators->getVoteMode(), 0, 0);
}

bool QuorixAPI::startCaptureBaseCode(IVoteSessionMutators *mutators, const BaseIdx &)
{
    if (mutators)
        handMutators(mutators);
    else
        qCDebug(qxCategory) << kQuorixApiNoMutatorsLine;
    return true;
}

bool QuorixAPI::stopCaptureBaseCode()
{
    return true;
}

void QuorixAPI::printToScreenDevice(std::string text, const int &line)
{
    if (m_protocol)
        m_protocol->PrintToScreenDevice(text, static_cast<uint16_t>(line));
}

bool QuorixAPI::setInstructorRemoteId(std::string id)
{
    if (m_settings)
        m_settings->setInstructorRemoteIdInit(id);
    if (m_parser)
        m_parser->setInstructorRemoteId(id);
    return m_protocol && m_protocol->setSmartInstructorRemoteId(id);
}

bool QuorixAPI::setWelcomeMessage(std::string text)
{
    if (m_settings)
        m_settings->setWelcomeMessageRemoteInit(text);
    return m_protocol && m_protocol->setWelcomeMessage(text);
}

bool QuorixAPI::changeFrequencies(unsigned char letter1, unsigned char letter2, std::string instructorId)
{
    if (!quorixApiIsFrequencyLetter(letter1) || !quorixApiIsFrequencyLetter(letter2))
        return false;
    if (m_settings)
        m_settings->setFrequenciesInit(static_cast<char>(letter1), static_cast<char>(letter2));
    if (!m_protocol || !m_protocol->setFrequencies(letter1, letter2, true))
        return false;
    return m_protocol->startLogin(instructorId);
}

void QuorixAPI::soundFrequencies(unsigned int duration, unsigned char letter1, unsigned char letter2)
{
    if (m_protocol && m_protocol->soundFrequencies(letter1, letter2, duration))
        qCDebug(qxCategory) << "Test frequencies sent successfully";
    else
        qCDebug(qxCategory) << "Test frequencies not sent";
}

void QuorixAPI::startLogin(ClickerID id)
{
    if (m_protocol && m_protocol->startLogin(id))
        qCDebug(qxCategory) << "Login started successfully";
    else
        qCDebug(qxCategory) << "Error on start login command";
}

void QuorixAPI::stopRFActivity()
{
    if (m_protocol && m_protocol->stopRFActivity())
        qCDebug(qxCategory) << "Stopped any RF activity";
    else
        qCDebug(qxCategory) << "Error stopping RF activities";
    if (!m_protocol)
        return;
    m_protocol->PrintToScreenDevice(kIdleLine1, 1);
    m_protocol->PrintToScreenDevice(kIdleLine2, 2);
}

QString QuorixAPI::getBaseFirmwareVersion()
{
    QString version;
    if (m_protocol)
        m_protocol->getBaseFirmwareVersion(version);
    return version;
}
