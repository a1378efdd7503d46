#include "QuorixUSB/Implementations/hidhidapi.h"

#include "QuorixUSB/Implementations/deviceidhid.h"
#include "QuorixUSB/gateway/QuorixGateway.h"
#include "QuorixUSB/station/quorix_hid_device.h"
#include "util/qxlog.h"

#include <hidapi/hidapi.h>

#include <QString>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t kHidQuizzingType = 2;

// One configuration entry carrying a text value.
void hidLogReturned(const char *call, bool ok)
{
    qCDebug(qxCategory).noquote() << QString("%1 returned %2").arg(QString::fromLatin1(call)).arg(ok ? 1 : 0);
}

bool hidQueueIsEmpty(HIDHIDAPI::HID_QUEUE *queue)
{
    std::lock_guard<std::mutex> guard(queue->mutex);
    return queue->head == nullptr;
}

// Caller holds the queue's mutex and the list is not empty.
HIDHIDAPI::HID_NODE_STRUCT *hidQueueTakeHead(HIDHIDAPI::HID_QUEUE *queue)
{
    HIDHIDAPI::HID_NODE_STRUCT *node = queue->head;
    queue->head = node->next;
    node->next = nullptr;
    return node;
}

} // namespace

HIDHIDAPI::HIDHIDAPI()
{
    hid_queue_create(&m_eventQueue);
    API_init();
}

HIDHIDAPI::HIDHIDAPI(DeviceIDHID *deviceID)
    : IHID(deviceID)
{
    hid_queue_create(&m_eventQueue);
    API_init();
}

HIDHIDAPI::~HIDHIDAPI()
{
    API_cleanup();
    m_device.reset();
    hid_queue_destroy(&m_eventQueue);
}

void HIDHIDAPI::defaultConstructor()
{
    m_device.reset();
    m_station = nullptr;
    if (hid_init() != 0)
        qCWarning(qxCategory) << "hid_init() failed";
}

// ---- Raw HID ----------------------------------------------------------------

bool HIDHIDAPI::isDeviceConnected(bool &found)
{
    found = false;
    QuorixStationInfo *list = quorix_station_enumerate();
    if (list) {
        found = true;
        qCDebug(qxCategory) << "Base found " << list->kind.kind;
        m_baseKind = list->kind.kind;
        m_stationDescriptor = list->descriptor;
        if (list->next)
            qCDebug(qxCategory) << "More than one Base found!";
    }
    quorix_station_enumerate_free(list);
    return true;
}

bool HIDHIDAPI::init()
{
    if (!m_deviceID)
        return false;
    qCDebug(qxCategory).noquote() << QString("deviceID->vendorID=%1, deviceID->productID=%2")
                                         .arg(m_deviceID->vendorId())
                                         .arg(m_deviceID->productId());
    std::unique_ptr<QuorixHidDevice> device =
        quorix_hid_provider()->openFirst(m_deviceID->vendorId(), m_deviceID->productId());
    m_device.reset();
    if (device)
        m_device = std::make_unique<QuorixHidInputQueue>(std::move(device));
    const bool ready = m_device != nullptr;
    qCDebug(qxCategory).noquote() << QString("ready=%1").arg(ready ? 1 : 0);
    return ready;
}

bool HIDHIDAPI::close()
{
    m_device.reset();
    return true;
}

bool HIDHIDAPI::deviceIsReady()
{
    return m_device != nullptr;
}

bool HIDHIDAPI::setNonBlocking()
{
    // The device is drained into our own input queue; non-blocking means
    // reads of that queue do not wait.
    if (!m_device)
        return false;
    m_nonBlocking = true;
    return true;
}

bool HIDHIDAPI::getInputReport(ReportByte *report)
{
    if (!m_device || !report)
        return false;
    int count;
    if (m_nonBlocking) {
        count = m_device->read(report, kReportBytes, 0);
    } else {
        do {
            count = m_device->read(report, kReportBytes, kBlockingReadRoundMs);
        } while (count == 0);
    }
    return count >= 0;
}

bool HIDHIDAPI::getInputReportTimeOut(ReportByte *, int, QuorixEventData *event, bool *gotEvent, int)
{
    if (!m_station)
        return false;
    QuorixEventData localEvent{};
    bool localGot = false;
    bool *got = gotEvent ? gotEvent : &localGot;
    *got = false;
    int count = 0;
    return hidProcessQueue(m_station, &m_eventQueue, kEventWaitMs, &count, event ? event : &localEvent, got) != -1;
}

bool HIDHIDAPI::sendOutputReport(ReportByte *report)
{
    return m_device && report && m_device->write(report, kReportBytes) >= 0;
}

bool HIDHIDAPI::setReportBufferPageSize(unsigned long size)
{
    m_reportBufferPageSize = size;
    const int depth = static_cast<int>(std::min<unsigned long>(size, INT_MAX));
    return hid_SetNumInputBuffers(m_device.get(), depth) == 0;
}

bool HIDHIDAPI::getReportBufferPageSize(unsigned long **size)
{
    if (!size || !*size)
        return false;
    int depth = 0;
    if (hid_GetNumInputBuffers(m_device.get(), &depth) != 0)
        return false;
    **size = static_cast<unsigned long>(depth);
    return true;
}

unsigned long HIDHIDAPI::maxReportBufferPageSize() const
{
    return kMaxReportBufferPageSize;
}

// ---- Station operations -------------------------------------------------------

bool HIDHIDAPI::quorixBaseOpen()
{
    return API_isGatewayConnected();
}

bool HIDHIDAPI::quorixBaseIsConnected()
{
    if (!m_station)
        return false;
    return quorix_station_is_connected(m_station);
}

bool HIDHIDAPI::quorixBaseClose()
{
    if (!m_station)
        return false;
    m_closing = true;
    const bool ok = storeStatus(quorix_station_close(m_station));
    // The driver has freed the handle.
    m_station = nullptr;
    hidLogReturned("quorix_station_close()", ok);
    m_closing = false;
    return ok;
}

bool HIDHIDAPI::quorixBaseEnterLogin(const unsigned char *instructorId)
{
    if (!m_station)
        return false;
    quorix_remote_id id{};
    if (instructorId) {
        std::memcpy(id.bytes, instructorId, sizeof id.bytes);
        qCDebug(qxCategory) << "quorixBaseEnterLogin" << id.bytes[0] << id.bytes[1] << id.bytes[2] << id.bytes[3];
    }
    const bool ok = storeStatus(quorix_state_enter_login(m_station, instructorId ? &id : nullptr));
    hidLogReturned("quorix_state_enter_login()", ok);
    return ok;
}

bool HIDHIDAPI::quorixBaseExitLogin()
{
    if (!m_station)
        return false;
    const bool ok = storeStatus(quorix_state_exit_login(m_station));
    hidLogReturned("quorix_state_exit_login()", ok);
    return ok;
}

bool HIDHIDAPI::quorixBaseStartVotes(IVoteConstants::VoteMode voteMode, int a, int b)
{
    if (!m_station)
        return false;
    if (voteMode == IVoteConstants::AN_QUIZ) {
        const bool ok = storeStatus(quorix_state_enter_quizzing(m_station, kHidQuizzingType, static_cast<uint32_t>(b),
                                                                static_cast<int32_t>(a)));
        hidLogReturned("quorix_state_enter_quizzing()", ok);
        return ok;
    }
    const bool ok = storeStatus(quorix_state_enter_voting(m_station, convertVoteMode(voteMode)));
    hidLogReturned("quorix_state_enter_voting()", ok);
    return ok;
}

bool HIDHIDAPI::quorixBaseStopVotes(IVoteConstants::VoteMode voteMode, int, int)
{
    if (!m_station)
        return false;
    if (voteMode == IVoteConstants::AN_QUIZ) {
        const bool ok = storeStatus(quorix_state_exit_quizzing(m_station));
        hidLogReturned("quorix_state_exit_quizzing()", ok);
        return ok;
    }
    const bool ok = storeStatus(quorix_state_exit_voting(m_station, nullptr, 0, nullptr, 0));
    hidLogReturned("quorix_state_exit_voting()", ok);
    return ok;
}

bool HIDHIDAPI::quorixBaseSetFrequencies(unsigned char letter1, unsigned char letter2, bool)
{
    if (!m_station)
        return false;
    QuorixConfigParam entry =
        quorix_config_param_set(QuorixConfigParamConsts[QUORIX_CONFIG_ROOMCODE],
                                std::string{static_cast<char>(letter1), static_cast<char>(letter2)});
    quorixBaseExitLogin();
    // Only the write decides: leaving login alone does not set a room code.
    const bool ok = storeStatus(quorix_config_set(m_station, &entry, 1));
    hidLogReturned("quorixBaseSetFrequencies(): quorix_config_set()", ok);
    return ok;
}

bool HIDHIDAPI::quorixBaseSoundFrequencies(unsigned char letter1, unsigned char letter2, unsigned int)
{
    if (!m_station)
        return false;
    quorix_status status = quorix_state_exit_login(m_station);
    storeStatus(status);
    if (status.code == 1) {
        const uint16_t word = static_cast<uint16_t>(letter2 * 256 + letter1);
        status = quorix_station_check_frequency(m_station, word);
        const bool ok = storeStatus(status);
        hidLogReturned("quorix_station_check_frequency()", ok);
        if (ok)
            return true;
    }
    qCWarning(qxCategory).noquote()
        << QString("Error (err=%1)").arg(QString::fromUtf8(quorix_error_get_message(status.err)));
    return false;
}

bool HIDHIDAPI::quorixBaseSetWelcomeMessageForRemote(const std::string &text)
{
    if (!m_station)
        return true;
    QuorixConfigParam entry = quorix_config_param_set(QuorixConfigParamConsts[QUORIX_CONFIG_WELCOME], text);
    const bool ok = storeStatus(quorix_config_set(m_station, &entry, 1));
    hidLogReturned("quorixBaseSetWelcomeMessageForRemote(): quorix_config_set()", ok);
    return true;
}

bool HIDHIDAPI::quorixBaseGetWelcomeMessageForRemote(std::string &text)
{
    if (!m_station)
        return false;
    QuorixConfigParam entry = quorix_config_param_set(QuorixConfigParamConsts[QUORIX_CONFIG_WELCOME], "");
    const bool ok = storeStatus(quorix_config_get(m_station, &entry, 1));
    hidLogReturned("quorixBaseGetWelcomeMessageForRemote(): quorix_config_get()", ok);
    text.assign(entry.value, strnlen(entry.value, sizeof entry.value));
    return ok;
}

bool HIDHIDAPI::quorixBaseSetFrontDisplay(const std::string &text, unsigned int lineNumber)
{
    if (!m_station)
        return false;
    if (lineNumber != 1 && lineNumber != 2)
        return false;
    QuorixConfigParam entry = quorix_config_param_set(
        QuorixConfigParamConsts[lineNumber == 1 ? QUORIX_CONFIG_LINE1 : QUORIX_CONFIG_LINE2], text);
    return storeStatus(quorix_config_set(m_station, &entry, 1));
}

bool HIDHIDAPI::quorixBaseSetFrontDisplay(const std::string &line1, const std::string &line2)
{
    if (!m_station)
        return false;
    QuorixConfigParam entries[2] = {quorix_config_param_set(QuorixConfigParamConsts[QUORIX_CONFIG_LINE1], line1),
                                    quorix_config_param_set(QuorixConfigParamConsts[QUORIX_CONFIG_LINE2], line2)};
    const bool ok = storeStatus(quorix_config_set(m_station, entries, 2));
    hidLogReturned("quorixBaseSetFrontDisplay(): quorix_config_set()", ok);
    return ok;
}

bool HIDHIDAPI::quorixBaseGetFrontDisplay(std::string &line1, std::string &line2)
{
    if (!m_station)
        return false;
    QuorixConfigParam entries[2] = {quorix_config_param_set(QuorixConfigParamConsts[QUORIX_CONFIG_LINE1], ""),
                                    quorix_config_param_set(QuorixConfigParamConsts[QUORIX_CONFIG_LINE2], "")};
    const bool ok = storeStatus(quorix_config_get(m_station, entries, 2));
    hidLogReturned("quorixBaseGetFrontDisplay(): quorix_config_get()", ok);
    line1.assign(entries[0].value, strnlen(entries[0].value, sizeof entries[0].value));
    line2.assign(entries[1].value, strnlen(entries[1].value, sizeof entries[1].value));
    return ok;
}

bool HIDHIDAPI::quorixBaseFirmwareVersion(unsigned int &version)
{
    version = 0;
    if (!m_station)
        return false;
    QuorixFirmwareRevision revision{};
    const bool ok = storeStatus(quorix_station_fw_rev_get(m_station, &revision));
    hidLogReturned("quorix_station_fw_rev_get()", ok);
    if (!ok)
        return false;
    if (revision.generation == 1) {
        version = 0x0505;
        return true;
    }
    if (revision.generation == 0) {
        version = (static_cast<unsigned int>(revision.revision[0]) << 8) | revision.revision[1];
        return true;
    }
    return false;
}

bool HIDHIDAPI::quorixBaseSetInstructorRemoteId(const std::string &text, unsigned int length)
{
    if (!m_station)
        return true;
    // The station has no instructor-id entry; the text goes where the
    // welcome operation writes.
    QuorixConfigParam entry = quorix_config_param_set(QuorixConfigParamConsts[QUORIX_CONFIG_WELCOME],
                                                      text.substr(0, std::min<size_t>(length, text.size())));
    const bool ok = storeStatus(quorix_config_set(m_station, &entry, 1));
    hidLogReturned("quorixBaseSetInstructorRemoteId(): quorix_config_set()", ok);
    return true;
}

int HIDHIDAPI::convertVoteMode(IVoteConstants::VoteMode voteMode)
{
    switch (voteMode) {
    case IVoteConstants::AN:
        return QUORIX_VOTING_MODE_ALPHANUMERIC;
    case IVoteConstants::NU:
        return QUORIX_VOTING_MODE_NUMERIC;
    default:
        return QUORIX_VOTING_MODE_MULTIPLE_CHOICE;
    }
}

// ---- Event queue --------------------------------------------------------------

void HIDHIDAPI::hid_queue_create(HID_QUEUE *queue)
{
    std::lock_guard<std::mutex> guard(queue->mutex);
    queue->head = nullptr;
}

void HIDHIDAPI::hid_queue_destroy(HID_QUEUE *queue)
{
    std::lock_guard<std::mutex> guard(queue->mutex);
    while (queue->head)
        delete hidQueueTakeHead(queue);
}

void HIDHIDAPI::hid_queue_put(HID_QUEUE *queue, HID_NODE_STRUCT *node)
{
    node->next = nullptr;
    std::lock_guard<std::mutex> guard(queue->mutex);
    if (!queue->head) {
        queue->head = node;
        queue->condition.notify_all();
        return;
    }
    HID_NODE_STRUCT *last = queue->head;
    while (last->next)
        last = last->next;
    last->next = node;
}

HIDHIDAPI::HID_NODE_STRUCT *HIDHIDAPI::hid_queue_get(HID_QUEUE *queue, uint32_t ms)
{
    std::unique_lock<std::mutex> lock(queue->mutex);
    if (ms == kWaitForever) {
        queue->condition.wait(lock, [queue] { return queue->head != nullptr; });
    } else if (ms != 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        if (!queue->condition.wait_until(lock, deadline, [queue] { return queue->head != nullptr; }))
            return nullptr;
    }
    if (!queue->head)
        return nullptr;
    return hidQueueTakeHead(queue);
}

void HIDHIDAPI::hidUsbBaseCallback(void *context, QuorixStationHandle_ *, const QuorixEventData *event)
{
    if (!context || !event)
        return;
    auto *node = new HID_NODE_STRUCT(); // zero-filled
    node->event = *event;
    hid_queue_put(static_cast<HID_QUEUE *>(context), node);
}

uint32_t HIDHIDAPI::hid_get_time_ms()
{
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
    return static_cast<uint32_t>(ms);
}

bool HIDHIDAPI::hidBaseIsConnected(QuorixStationHandle_ *station)
{
    return quorix_station_is_connected(station);
}

int HIDHIDAPI::hidProcessQueue(QuorixStationHandle_ *station, HID_QUEUE *queue, uint32_t timeOutMs, int *count,
                               QuorixEventData *event, bool *gotEvent)
{
    if (m_closing || !hidBaseIsConnected(station))
        return -1;
    const uint32_t start = timeOutMs != kWaitForever ? hid_get_time_ms() : 0;
    while (!*gotEvent) {
        if (hidQueueIsEmpty(queue) && !hidBaseIsConnected(station))
            break;
        HID_NODE_STRUCT *node = nullptr;
        if (timeOutMs == 0) {
            node = hid_queue_get(queue, 0);
            if (!node) {
                if (hidQueueIsEmpty(queue))
                    break;
                continue;
            }
        } else if (timeOutMs == kWaitForever) {
            node = hid_queue_get(queue, kWaitForever);
        } else {
            const uint32_t elapsed = hid_get_time_ms() - start; // wraps with the clock
            if (elapsed > timeOutMs)
                break;
            node = hid_queue_get(queue, timeOutMs - elapsed);
            if (!node)
                continue;
        }
        *gotEvent = true;
        *event = node->event;
        if (count
            && (node->event.event_type == QUORIX_EVENT_TYPE_STUDENT_VOTE_STRING
                || node->event.event_type == QUORIX_EVENT_TYPE_STUDENT_VIRT_KEY))
            ++*count;
        delete node;
    }
    return 0;
}

// ---- Station handle -------------------------------------------------------------

void HIDHIDAPI::setStation(QuorixStationHandle_ *station)
{
    m_station = station;
}

HIDHIDAPI::HID_QUEUE *HIDHIDAPI::eventQueue()
{
    return &m_eventQueue;
}

quorix_status HIDHIDAPI::lastStatus() const
{
    std::lock_guard<std::mutex> guard(m_statusMutex);
    return m_lastStatus;
}

const QuorixStationDescriptor &HIDHIDAPI::stationDescriptor() const
{
    return m_stationDescriptor;
}

bool HIDHIDAPI::storeStatus(quorix_status status)
{
    std::lock_guard<std::mutex> guard(m_statusMutex);
    m_lastStatus = status;
    return status.code == 1;
}
