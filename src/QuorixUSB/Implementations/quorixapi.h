#pragma once
// The USB base stack's facade: builds the stack's objects, runs its event
// loop, connect loop and device reader on threads of their own, and turns
// the base operations into protocol calls.

#include "QuorixUSB/Interfaces/IQuorixAPI.h"

#include <array>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class BaseDataEvents;
class BaseManagement;
class ConnectBase;
class DeviceIDHID;
class DeviceReader;
class EventLoop;
class HIDHIDAPI;
class IBaseManagementEvents;
class IRawData;
class ISettingsAPI;
class InputReportsParser;
class ProtocolQuorix;
class SleeperBoost;
class SpecificationCollectionQuorix5203C11Rev7;
class WriterBaseLoop;

class QuorixAPI : public IQuorixAPI
{
public:
    // The first-generation HID base the stack addresses.
    static constexpr unsigned short kBaseVendorId = 0x1881;
    static constexpr unsigned short kBaseProductId = 0x0150;
    static constexpr unsigned char kReportLength = 64;
    // What the base display shows once radio activity stopped.
    static constexpr const char *kIdleLine1 = "QuorixBox System";
    static constexpr const char *kIdleLine2 = "    USB Base    ";

    // Neither is owned; both must outlive the facade.
    QuorixAPI(IBaseManagementEvents *receiver, ISettingsAPI *settings);
    // Keeps only the reader and the parser (owned); protocol and connect loop
    // are not used. Without a protocol every base operation reports failure.
    QuorixAPI(ProtocolQuorix *protocol, ConnectBase *connectLoop, DeviceReader *reader, InputReportsParser *parser);
    // Ends and joins every thread the facade started, then releases the stack.
    ~QuorixAPI() override;
    QuorixAPI(const QuorixAPI &) = delete;
    QuorixAPI &operator=(const QuorixAPI &) = delete;

    void reInit() override;
    void run() override;
    // Tells the loops to end and waits for them; must not be called from one
    // of the facade's threads. The facade cannot run again afterwards.
    void stop() override;
    bool startVotes(IVoteSessionMutators *mutators, const BaseIdx &baseIdx) override;
    bool sendScreenshot(IVoteSessionMutators *mutators, const BaseIdx &baseIdx) override;
    bool stopVotes(IVoteSessionMutators *mutators, const BaseIdx &baseIdx) override;
    bool startCaptureBaseCode(IVoteSessionMutators *mutators, const BaseIdx &baseIdx) override;
    bool stopCaptureBaseCode() override;
    void printToScreenDevice(std::string text, const int &line) override;
    bool setInstructorRemoteId(std::string id) override;
    bool setWelcomeMessage(std::string text) override;
    bool changeFrequencies(unsigned char letter1, unsigned char letter2, std::string instructorId) override;
    void soundFrequencies(unsigned int duration, unsigned char letter1, unsigned char letter2) override;
    void startLogin(ClickerID id) override;
    void stopRFActivity() override;
    QString getBaseFirmwareVersion() override;

    // Thread bodies.
    void launchEventLoop();
    void launchConnect();
    void launchDeviceReader();
    void launchInputReportParser();
    void launchWriterLoop();

private:
    enum ThreadSlot { EventLoopSlot, ConnectSlot, ReaderSlot, ParserSlot, WriterSlot, SlotCount };

    void startInSlot(ThreadSlot slot, void (QuorixAPI::*body)());
    void handMutators(IVoteSessionMutators *mutators);
    void requestEnd();

    IBaseManagementEvents *m_receiver = nullptr; // not owned
    ISettingsAPI *m_settings = nullptr;          // not owned

    // In construction order; owned.
    std::unique_ptr<BaseManagement> m_manager;
    std::unique_ptr<SleeperBoost> m_sleeper;
    std::unique_ptr<DeviceIDHID> m_deviceId;
    std::unique_ptr<HIDHIDAPI> m_hid;
    std::unique_ptr<WriterBaseLoop> m_writerLoop;
    std::unique_ptr<SpecificationCollectionQuorix5203C11Rev7> m_commandTable;
    std::unique_ptr<ProtocolQuorix> m_protocol;
    std::unique_ptr<SleeperBoost> m_connectSleeper;
    std::unique_ptr<IRawData> m_rawData;
    std::unique_ptr<EventLoop> m_eventLoop;
    std::unique_ptr<BaseDataEvents> m_baseDataEvents;
    std::unique_ptr<DeviceReader> m_reader;
    std::unique_ptr<InputReportsParser> m_parser;
    std::unique_ptr<ConnectBase> m_connectLoop;

    std::array<std::unique_ptr<std::thread>, SlotCount> m_threads;
    // Threads a later run() took the slot from; they keep running and are
    // joined by stop() so nothing they use is released under them.
    std::vector<std::unique_ptr<std::thread>> m_replacedThreads;
    std::atomic<bool> m_ending{false};
};
