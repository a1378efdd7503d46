#pragma once
// The HID transport object: raw 64-byte reports through the HID device seam
// (hidapi in the product) and the base station operations through the
// station driver, with an event queue of its own for station events.
// Creating one initialises the gateway; destroying it cleans the gateway up.

#include "QuorixUSB/Interfaces/IHID.h"
#include "QuorixUSB/station/quorix_station.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class QuorixHidInputQueue;

class HIDHIDAPI : public IHID
{
public:
    // One queued station event.
    struct HID_NODE_STRUCT
    {
        HID_NODE_STRUCT *next;
        QuorixEventData event;
    };
    // Station events in arrival order.
    struct HID_QUEUE
    {
        std::mutex mutex;
        std::condition_variable condition;
        HID_NODE_STRUCT *head = nullptr;
    };

    static constexpr int kReportBytes = 64;
    static constexpr unsigned long kMaxReportBufferPageSize = 8192;
    // hid_queue_get / hidProcessQueue: wait without limit.
    static constexpr uint32_t kWaitForever = 0xFFFFFFFFu;
    // getInputReportTimeOut waits this long for a queued station event.
    static constexpr uint32_t kEventWaitMs = 1;
    // How long a blocking getInputReport waits per round for a report.
    static constexpr int kBlockingReadRoundMs = 100;

    HIDHIDAPI();
    explicit HIDHIDAPI(DeviceIDHID *deviceID);
    ~HIDHIDAPI() override;

    // Clears both handles and initialises the HID library.
    void defaultConstructor();

    bool isDeviceConnected(bool &found) override;
    bool init() override;
    bool close() override;
    bool deviceIsReady() override;
    bool setNonBlocking() override;
    bool getInputReport(ReportByte *report) override;
    bool getInputReportTimeOut(ReportByte *report, int size, QuorixEventData *event, bool *gotEvent,
                               int timeOutMs) override;
    bool sendOutputReport(ReportByte *report) override;
    bool setReportBufferPageSize(unsigned long size) override;
    bool getReportBufferPageSize(unsigned long **size) override;
    unsigned long maxReportBufferPageSize() const override;
    bool quorixBaseOpen() override;
    bool quorixBaseIsConnected() override;
    bool quorixBaseClose() override;
    bool quorixBaseEnterLogin(const unsigned char *instructorId) override;
    bool quorixBaseExitLogin() override;
    bool quorixBaseStartVotes(IVoteConstants::VoteMode voteMode, int a, int b) override;
    bool quorixBaseStopVotes(IVoteConstants::VoteMode voteMode, int a, int b) override;
    bool quorixBaseSetFrequencies(unsigned char letter1, unsigned char letter2, bool flag) override;
    bool quorixBaseSoundFrequencies(unsigned char letter1, unsigned char letter2, unsigned int duration) override;
    bool quorixBaseSetWelcomeMessageForRemote(const std::string &text) override;
    bool quorixBaseGetWelcomeMessageForRemote(std::string &text) override;
    bool quorixBaseSetFrontDisplay(const std::string &text, unsigned int lineNumber) override;
    bool quorixBaseSetFrontDisplay(const std::string &line1, const std::string &line2) override;
    bool quorixBaseGetFrontDisplay(std::string &line1, std::string &line2) override;
    bool quorixBaseFirmwareVersion(unsigned int &version) override;
    virtual bool quorixBaseSetInstructorRemoteId(const std::string &text, unsigned int length);

    // 'h' -> 2 (alphanumeric), 'g' -> 1 (numeric), anything else 0.
    static int convertVoteMode(IVoteConstants::VoteMode voteMode);

    // ---- Event queue --------------------------------------------------------
    static void hid_queue_create(HID_QUEUE *queue);
    // Frees the nodes still queued.
    static void hid_queue_destroy(HID_QUEUE *queue);
    static void hid_queue_put(HID_QUEUE *queue, HID_NODE_STRUCT *node);
    // ms 0: no wait; kWaitForever: wait for a node; else wait up to ms.
    // Null when none arrived.
    static HID_NODE_STRUCT *hid_queue_get(HID_QUEUE *queue, uint32_t ms);
    // The station callback; context is a HID_QUEUE.
    static void hidUsbBaseCallback(void *context, QuorixStationHandle_ *station, const QuorixEventData *event);
    static uint32_t hid_get_time_ms();
    static bool hidBaseIsConnected(QuorixStationHandle_ *station);
    // Takes at most one event; -1 while closing or without a connected base,
    // else 0. count (may be null) counts student votes and keys.
    int hidProcessQueue(QuorixStationHandle_ *station, HID_QUEUE *queue, uint32_t timeOutMs, int *count,
                        QuorixEventData *event, bool *gotEvent);

    // ---- Station handle -----------------------------------------------------
    // The station this object drives (not owned until quorixBaseClose closes
    // it). Open it with hidUsbBaseCallback and eventQueue() to get its events.
    void setStation(QuorixStationHandle_ *station);
    HID_QUEUE *eventQueue();
    quorix_status lastStatus() const;
    const QuorixStationDescriptor &stationDescriptor() const;

private:
    bool storeStatus(quorix_status status);

    std::unique_ptr<QuorixHidInputQueue> m_device;
    bool m_nonBlocking = false;
    unsigned long m_reportBufferPageSize = 0;
    QuorixStationHandle_ *m_station = nullptr;
    QuorixStationDescriptor m_stationDescriptor{};
    mutable std::mutex m_statusMutex; // the last status is written from any caller's thread
    quorix_status m_lastStatus{};
    HID_QUEUE m_eventQueue;
    std::atomic<bool> m_closing{false};
};
